/*
 * Unit tests for the HTML text helpers. They build byte collections with a position for each byte
 * and feed them to TokenObj under several code pages, checking the decoded UTF-16 text and the
 * position kept for each character. Further tests cover Japanese conversion to Shift-JIS,
 * wide-string search and trim, freeing by TFreeList, list-item labels and font-based text fitting.
 * The helpers CollectChars and TCounted supply input and count live objects; the tests share only
 * the TestFonts service.
 */
#include <gtest/gtest.h>

#include "TestFonts.h"
#include "controls/html/text/CharCollection.h"
#include "controls/html/text/CodePageText.h"
#include "controls/html/text/FreeList.h"
#include "controls/html/text/JapaneseText.h"
#include "controls/html/text/ListLabel.h"
#include "controls/html/text/TextMeasure.h"
#include "controls/html/text/TokenObj.h"
#include "controls/html/text/WideText.h"

namespace {

// Gives each byte the position FirstPosition plus its index, so "ab" with FirstPosition 5 records
// positions 5 and 6.
TCharCollection CollectChars(const std::string& Bytes, int FirstPosition = 0)
{
  TCharCollection C;
  for (std::size_t I = 0; I < Bytes.size(); ++I)
    C.Add(Bytes[I], FirstPosition + int(I));
  return C;
}

// Construction raises the referenced counter and destruction lowers it, so the counter equals the
// number of instances still alive.
class TCounted : public TObject {
public:
  explicit TCounted(int& Live) : FLive(Live) { ++FLive; }
  ~TCounted() override { --FLive; }

private:
  // The counter must outlive every instance; in the FreeList test it lives in the enclosing scope.
  int& FLive;
};

}  // namespace

// Capacity grows in steps of 50 past what is needed: 300 adds leave capacity 300, the 301st raises
// it to 350, and concatenating 49 more fills 350 exactly, so it grows to 400.
TEST(TextSupportTest, BuffersGrowBySteps)
{
  TCharCollection C = CollectChars(std::string(300, 'a'));
  EXPECT_EQ(C.Capacity(), 300);
  C.Add('b', 300);
  EXPECT_EQ(C.Capacity(), 350);
  EXPECT_EQ(C.Count(), 301);
  TCharCollection Other = CollectChars(std::string(49, 'c'));
  C.Concat(Other);  // 350 reached: the sum plus 50
  EXPECT_EQ(C.Count(), 350);
  EXPECT_EQ(C.Capacity(), 400);
  // Concatenated bytes keep their own positions, 0 to 48, so the last entry is 48 rather than 349.
  EXPECT_EQ(C.Positions()[349], 48);

  TokenObj T;
  for (int I = 0; I < 301; ++I)
    T.AddUnicodeChar(u'x', I);
  // TokenObj grows by the same 50-character steps.
  EXPECT_EQ(T.Capacity(), 350);
  EXPECT_EQ(T.Text().size(), 301u);
}

TEST(TextSupportTest, TokenPositionsFollowTheBytesOfEachCharacter)
{
  struct Case {
    UINT CodePage;
    std::string Bytes;
    std::u16string Text;
    std::vector<int> Positions;
  } Cases[] = {
      {932, "a\x82\xA0" "b", u"a\u3042b", {0, 1, 3}},
      {932, "\x88\x9F\x82\xA0", u"\u4E9C\u3042", {0, 2}},
      {65001, "\xC3\xA9x", u"\u00E9x", {0, 2}},
      {0, "\xF0\x9F\x98\x80!", u"\U0001F600!", {0, 0, 4}},
      {65001, "a\xFF" "b", u"a\uFFFDb", {0, 1, 2}},  // a stray byte keeps its place
      {1252, "\x80\xE9", u"\u20AC\u00E9", {0, 1}},
      // Vietnamese: letters that a mark may follow, and a mark after its letter.
      {1258, "x\xC2", u"x\u00C2", {0, 1}},
      {1258, "a\xEC" "b", u"a\u0301b", {0, 1, 2}},
  };
  // A multibyte character takes the position of its first byte. A character outside the 16-bit
  // range becomes two UTF-16 units that share one position, so three positions cover two
  // characters.
  for (const Case& C : Cases) {
    TokenObj T;
    T.AddString(CollectChars(C.Bytes), C.CodePage);
    EXPECT_EQ(T.Text(), C.Text) << C.CodePage;
    EXPECT_EQ(T.Positions(), C.Positions) << C.CodePage;
  }
}

// Code page 12345 is not a page the layer knows, so both directions use the layer's own encoding,
// UTF-8 here, while 1252 uses its own mapping.
TEST(TextSupportTest, UnknownCodePageReadsAsTheLayersOwn)
{
  EXPECT_EQ(MultibyteToWideString(12345, "\xC3\xA9t\xC3\xA9"), u"\u00E9t\u00E9");
  EXPECT_EQ(WideStringToMultibyte(12345, u"\u20AC"), "\xE2\x82\xAC");
  EXPECT_EQ(WideStringToMultibyte(1252, u"\u20AC"), "\x80");
  TokenObj T;
  T.AddString(CollectChars("\xC3\xA9"), 12345);
  EXPECT_EQ(T.Text(), u"\u00E9");
}

TEST(TextSupportTest, EucJpToShiftJis)
{
  struct Case {
    std::string Euc, Sjis;
  } Cases[] = {
      {"\xA4\xA2", "\x82\xA0"},
      {"\xB0\xA1", "\x88\x9F"},
      {"\xA5\xA2", "\x83\x41"},
      {"\xA5\xE0", "\x83\x80"},
      {"\xDF\xA1", "\xE0\x40"},  // kanji rows 63 and 64 land on lead byte 0xE0
      {"\xE0\xFE", "\xE0\xFC"},
      {"\xF4\xA6", "\xEA\xA4"},
      {"ab\xA4\xA2" "c", "ab\x82\xA0" "c"},
      {"\x8E\xB1", "\xB1"},             // half-width katakana
      {"\x8F\xB0\xA1x", "\x81\xAC" "x"},  // JIS X 0212: the geta mark
  };
  // ASCII bytes around converted sequences pass through unchanged.
  for (const Case& C : Cases)
    EXPECT_EQ(EucJpToShiftJis(C.Euc), C.Sjis);
}

TEST(TextSupportTest, Iso2022JpToShiftJis)
{
  // Escape sequences only switch character sets and add no bytes to the output.
  EXPECT_EQ(Iso2022JpToShiftJis("a\x1B$B\x24\x22\x5F\x21\x1B(Bz"), "a\x82\xA0\xE0\x40z");
  EXPECT_EQ(Iso2022JpToShiftJis("\x1B$@\x30\x21\x1B(Jx"), "\x88\x9Fx");
  // The converted text reads as Shift-JIS.
  EXPECT_EQ(MultibyteToWideString(932, Iso2022JpToShiftJis("\x1B$B\x24\x22\x1B(B")), u"\u3042");
}

TEST(TextSupportTest, WideSearchAndTrim)
{
  // WidePos gives a 1-based index, with 0 for no match, an empty needle or a needle longer than
  // the text; the scans give 0-based indexes or npos.
  EXPECT_EQ(WidePos(u"lo", u"hello"), 4);
  EXPECT_EQ(WidePos(u"", u"hello"), 0);
  EXPECT_EQ(WidePos(u"hello!", u"hello"), 0);
  EXPECT_EQ(WideStrScan(u"a.b.c", u'.'), 1u);
  EXPECT_EQ(WideStrRScan(u"a.b.c", u'.'), 3u);
  EXPECT_EQ(WideStrScan(u"abc", u'.'), std::u16string::npos);
  EXPECT_EQ(WideTrim(u"   "), u"");
  EXPECT_EQ(WideTrim(u"\t x y\r\n"), u"x y");
}

TEST(TextSupportTest, FreeListFreesWhatItHolds)
{
  int Live = 0;
  {
    TFreeList List;
    for (int I = 0; I < 3; ++I)
      List.Add(new TCounted(Live));
    // Removes and destroys only the object at index 1. Clear destroys the rest, and the list's
    // destructor frees the object added afterwards.
    List.DeleteAndFree(1);
    EXPECT_EQ(Live, 2);
    EXPECT_EQ(List.Count(), 2);
    List.Clear();
    EXPECT_EQ(Live, 0);
    List.Add(new TCounted(Live));
  }
  EXPECT_EQ(Live, 0);
}

TEST(TextSupportTest, ListLabels)
{
  struct Case {
    int Number;
    TListStyleType Style;
    const char* Label;
  } Cases[] = {
      {23, lsLowerRoman, "xx."}, {20, lsUpperRoman, "XX."}, {27, lsLowerAlpha, "z."}, {1, lsUpperAlpha, "A."},
      {4, lsLowerRoman, "iv."},     {7, lsDecimal, "7."},
      // Numbers below 1 have no letter or numeral: decimal.
      {0, lsLowerAlpha, "0."},      {0, lsLowerRoman, "0."}, {-3, lsUpperAlpha, "-3."},
  };
  // Labels end in a period; numbers below 1 fall back to decimal and keep their sign.
  for (const Case& C : Cases)
    EXPECT_EQ(ListItemLabel(C.Number, C.Style), C.Label) << C.Number;
}

TEST(TextSupportTest, FittingText)
{
  const THtmlFontService& Fonts = TestFonts();
  THtmlFontDesc Font{"Arial", -10, {}, DEFAULT_CHARSET};  // 5 pixels a character
  const std::u16string Text = u"abcdef";
  EXPECT_EQ(TextWidth(Fonts, Font, Text.data(), 4), 20);
  int Width = -1;
  // At 5 pixels a character, a limit of 17 fits 3 characters (15 pixels) because a fourth would
  // reach 20. A limit of 0 fits none, and 100 fits all 6 at 30 pixels.
  EXPECT_EQ(FitText(Fonts, Font, Text.data(), 6, 17, Width), 3);
  EXPECT_EQ(Width, 15);
  EXPECT_EQ(FitText(Fonts, Font, Text.data(), 6, 0, Width), 0);
  EXPECT_EQ(Width, 0);
  EXPECT_EQ(FitText(Fonts, Font, Text.data(), 6, 100, Width), 6);
  EXPECT_EQ(Width, 30);
}
