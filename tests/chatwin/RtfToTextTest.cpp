#include <gtest/gtest.h>

#include <string>

#include "chatwin/RtfToText.h"
#include "platform/base/Exception.h"

namespace {

// name is used only to label a failure; input and expected are compared byte for byte.
struct RtfCase {
  const char* name;
  std::string input;
  std::string expected;
};

void ExpectConversions(std::initializer_list<RtfCase> cases)
{
  // EXPECT rather than ASSERT, so one wrong case does not hide the rest of the table.
  for (const auto& c : cases)
    EXPECT_EQ(RtfToText(c.input), c.expected) << c.name;
}

}  // namespace

TEST(RtfToText, TheTypicalMessage)
{
  // Signature, a font table, view and paragraph words, then the greeting with
  // two escapes, a paragraph mark and the source's own line end.
  const std::string message =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\viewkind4\\uc1\\pard\\lang1036\\f0\\fs20 "
      "Bonjour \\'e9t\\'e9\\par\r\n}";
  // \par becomes CR LF, and the source's own \r\n after it is dropped, so the text ends with a
  // single CR LF.
  EXPECT_EQ(RtfToText(message), "Bonjour \xC3\xA9t\xC3\xA9\r\n");
}

TEST(RtfToText, TextThatIsNotRtfComesBackUnchanged)
{
  // Only an exact lower-case "{\rtf1" start counts as RTF. Anything else, including empty input
  // and input shorter than the signature, comes back byte for byte.
  ExpectConversions({
      {"upper-case signature", "{\\RTF1\\fs20 x}", "{\\RTF1\\fs20 x}"},
      {"another version", "{\\rtf2 x}", "{\\rtf2 x}"},
      {"shorter than the signature", "{\\rtf", "{\\rtf"},
      {"empty", "", ""},
      {"plain text", "Salut \\par", "Salut \\par"},
      {"HTML", "<b>gras</b>", "<b>gras</b>"},
  });
}

TEST(RtfToText, UserTextIsKept)
{
  // The blank after a control word is consumed as its delimiter, so "\par y" gives CR LF then "y"
  // with no leading space. A missing closing brace still yields the text, and anything after the
  // document's closing brace is dropped.
  ExpectConversions({
      {"paragraph words", "{\\rtf1\\pard Hello\\par}", "Hello\r\n"},
      {"a paragraph word with parameter", "{\\rtf1\\parskip20 Hi}", "Hi"},
      {"a run ending in a semicolon", "{\\rtf1\\fs20 see you;}", "see you;"},
      {"escaped braces and backslash", "{\\rtf1\\fs20 a\\{b\\}c\\\\d\\par}", "a{b}c\\d\r\n"},
      {"a word in a group of its own", "{\\rtf1{abc}}", "abc"},
      {"a group with blanks", "{\\rtf1{ab cd}}", "ab cd"},
      {"the blank after a control word is its delimiter", "{\\rtf1\\fs20 x\\par y\\par}", "x\r\ny\r\n"},
      {"a closing brace missing", "{\\rtf1\\fs20 last word", "last word"},
      {"upper-case escapes", "{\\rtf1 \\'E9\\'e9}", "\xC3\xA9\xC3\xA9"},
      {"line and tab", "{\\rtf1 a\\line b\\tab c}", "a\r\nb\tc"},
      {"typographic quotes", "{\\rtf1 l\\rquote ami \\ldblquote x\\rdblquote}", "l\u2019ami \u201Cx\u201D"},
      {"source line ends are no text", "{\\rtf1 a\r\nb\nc}", "abc"},
      {"a backslash before a line end is a paragraph", "{\\rtf1 a\\\r\nb}", "a\r\nb"},
      {"text after the document's end", "{\\rtf1 a}b", "a"},
  });
}

TEST(RtfToText, CellsRowsPagesAndSectionsSeparateWords)
{
  // \cell gives a tab, while \row, \page and \sect give CR LF. Words are matched whole, so \cellx,
  // \rowd, \pagebb and \sectd add nothing.
  ExpectConversions({
      {"cells of a row", "{\\rtf1\\trowd\\cellx1000\\cellx2000 Field\\cell schar\\cell\\row}",
       "Field\tschar\t\r\n"},
      {"rows of a table", "{\\rtf1\\intbl One\\cell\\row\\intbl Two\\cell\\row Three}", "One\t\r\nTwo\t\r\nThree"},
      {"a page break", "{\\rtf1 One\\page Two}", "One\r\nTwo"},
      {"a section break", "{\\rtf1 One\\sect Two\\sectd Three}", "One\r\nTwoThree"},
      {"words that only begin alike carry no text", "{\\rtf1 a\\cellx100\\rowd\\pagebb b}", "ab"},
  });
}

TEST(RtfToText, DestinationsAreSkipped)
{
  // A destination's group is skipped along with any groups nested in it. \binN skips N raw bytes,
  // so braces and a backslash inside binary data do not change the nesting.
  ExpectConversions({
      {"font table", "{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}}Hi}", "Hi"},
      {"colour table", "{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;}Hi}", "Hi"},
      {"style sheet", "{\\rtf1{\\stylesheet{\\s0 Normal;}}x}", "x"},
      {"information group", "{\\rtf1{\\info{\\author Moi}}y}", "y"},
      {"optional destination", "{\\rtf1{\\*\\generator Riched20 10.0;}ok}", "ok"},
      {"unknown optional destination", "{\\rtf1{\\*\\zzz a{b}c}ok}", "ok"},
      // The picture's binary data holds braces and a backslash: they are data, not structure.
      {"binary data", "{\\rtf1{\\pict\\bin3 {}\\}ok}", "ok"},
  });
}

TEST(RtfToText, CharactersThroughCodePagesAndUnicode)
{
  ExpectConversions({
      {"default page 1252", "{\\rtf1 \\'80 \\'9c}", "\u20AC \u0153"},
      {"page of the document", "{\\rtf1\\ansi\\ansicpg1251 \\'c0\\'e1}", "\u0410\u0431"},
      {"double-byte page", "{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0}", "\u3042"},
      {"unknown page keeps 1252", "{\\rtf1\\ansicpg99999 \\'e9}", "\xC3\xA9"},
      {"unicode with its fallback", "{\\rtf1\\uc1\\u8364?}", "\u20AC"},
      {"a negative value", "{\\rtf1\\u-3913?}", "\uF0B7"},
      {"a surrogate pair", "{\\rtf1\\u55357?\\u56832?}", "\U0001F600"},
      {"a lone surrogate", "{\\rtf1\\u55357?x}", "\uFFFDx"},
      {"an escape as the fallback", "{\\rtf1\\u233\\'e9x}", "\xC3\xA9x"},
      {"two fallback characters", "{\\rtf1\\uc2\\u233ab c}", "\xC3\xA9 c"},
      {"no fallback", "{\\rtf1\\uc0\\u233 x}", "\xC3\xA9x"},
      {"the fallback count is per group", "{\\rtf1{\\uc0}\\u233?}", "\xC3\xA9"},
  });
}

// 8-bit text is UTF-8: a peer that writes its letters as they are, not as
// escapes, must see them come out unchanged, not read again in 1252.
TEST(RtfToText, LettersWrittenAsTheyAreStayAsTheyAre)
{
  // Valid UTF-8 passes through unchanged, even when a control word, a group or a source line end
  // splits a sequence. A sequence broken by text or an escape, or one that is not valid UTF-8, is
  // read byte by byte in the code page instead.
  ExpectConversions({
      {"a word", "{\\rtf1\\f0 caf\xC3\xA9}", "caf\xC3\xA9"},
      {"several letters and a euro", "{\\rtf1\\fs20 \xC3\xA7" "a va \xE2\x82\xAC\\par}", "\xC3\xA7" "a va \xE2\x82\xAC\r\n"},
      {"letters beside escapes", "{\\rtf1 \\'e9t\xC3\xA9 d\\'e9j\xC3\xA0}", "\xC3\xA9t\xC3\xA9 d\xC3\xA9j\xC3\xA0"},
      {"escapes of another page beside letters", "{\\rtf1\\ansicpg1251 \\'c0 \xC3\xA9}", "\u0410 \xC3\xA9"},
      {"letters beside unicode escapes", "{\\rtf1 \\u8364?\xE2\x82\xAC\\u233?}", "\u20AC\u20AC\xC3\xA9"},
      {"a letter as the fallback of a unicode escape", "{\\rtf1 \\u233\xC3\xA9t\xC3\xA9}", "\xC3\xA9t\xC3\xA9"},
      {"four-byte letters", "{\\rtf1 ok \xF0\x9F\x98\x80\xF0\x9F\x91\x8D}", "ok \U0001F600\U0001F44D"},
      {"a letter cut by a control word", "{\\rtf1 caf\xC3\\b \xA9\\b0 !}", "caf\xC3\xA9!"},
      {"a letter cut by a group", "{\\rtf1 caf\xC3{\\i}\xA9 {\\b \xE2\x82}\xAC}", "caf\xC3\xA9 \xE2\x82\xAC"},
      {"a letter cut by a source line end", "{\\rtf1 caf\xC3\r\n\xA9}", "caf\xC3\xA9"},
      // Bytes that are no UTF-8: a peer writing its code page raw.
      {"raw bytes of page 1252", "{\\rtf1 caf\xE9 na\xEFve \x80}", "caf\xC3\xA9 na\xC3\xAFve \u20AC"},
      {"raw bytes of the document's page", "{\\rtf1\\ansicpg1251 \xC0\xE1}", "\u0410\u0431"},
      {"raw bytes of a double-byte page", "{\\rtf1\\ansicpg932 \x82\xA0}", "\u3042"},
      {"a letter cut by text", "{\\rtf1 \xC3 \xA9}", "\u00C3 \u00A9"},
      {"a letter cut by an escape", "{\\rtf1 \xC3\\'a9}", "\u00C3\u00A9"},
      {"an overlong form", "{\\rtf1 \xC0\xAF}", "\u00C0\u00AF"},
      {"an encoded surrogate", "{\\rtf1 \xED\xA0\x80}", "\u00ED\u00A0\u20AC"},
      {"beyond the last character", "{\\rtf1 \xF4\x90\x80\x80}", "\u00F4\uFFFD\u20AC\u20AC"},
      {"a letter without its end", "{\\rtf1 \xE2\x82}", "\u00E2\u201A"},
      {"good and bad side by side", "{\\rtf1 \xC3\xA9\xE9\xC3\xA9}", "\xC3\xA9\xC3\xA9\xC3\xA9"},
  });
}

TEST(RtfToText, HostileInputEndsCleanly)
{
  // 100000 levels of nesting and 70000 characters of text must still convert whole. The text is
  // past 65535, so a 16-bit length would show up here.
  const std::string deep = "{\\rtf1" + std::string(100000, '{') + "x" + std::string(100000, '}') + "}";
  const std::string longText = "{\\rtf1 " + std::string(70000, 'a') + "}";
  ExpectConversions({
      {"truncated word", "{\\rtf1\\ans", ""},
      {"truncated escape", "{\\rtf1 a\\'e", "a"},
      {"escape without digits", "{\\rtf1 a\\'zzb}", "azzb"},
      {"a lone backslash at the end", "{\\rtf1 a\\", "a"},
      {"a huge parameter", "{\\rtf1\\fs99999999999999999999 x}", "x"},
      {"a huge fallback count", "{\\rtf1\\uc99999999999\\u233 abc}", "\xC3\xA9"},
      {"a huge binary count", "{\\rtf1\\bin99999999999 abc}", ""},
      {"a negative binary count", "{\\rtf1\\bin-5 abc}", "abc"},
      {"unbalanced closing braces", "{\\rtf1 a}}}}", "a"},
      {"deep nesting", deep, "x"},
      {"longer than 65535 characters", longText, std::string(70000, 'a')},
      {"zero bytes", std::string("{\\rtf1 a\0b}", 11), "ab"},
  });
}

TEST(RtfToText, LowerHexToInt)
{
  // Empty gives 0, and upper-case digits are accepted as well. 0x7FFFFFFF is the largest value;
  // anything above it, including a nine-digit string, raises EIntOverflow, and a non-hex digit
  // raises EConvertError.
  EXPECT_EQ(LowerHexToInt(""), 0);
  EXPECT_EQ(LowerHexToInt("e9"), 0xE9);
  EXPECT_EQ(LowerHexToInt("ff"), 255);
  EXPECT_EQ(LowerHexToInt("E9"), 0xE9);
  EXPECT_EQ(LowerHexToInt("7fffffff"), 0x7FFFFFFF);
  EXPECT_THROW(LowerHexToInt("80000000"), EIntOverflow);
  EXPECT_THROW(LowerHexToInt("123456789"), EIntOverflow);
  EXPECT_THROW(LowerHexToInt("g1"), EConvertError);
}
