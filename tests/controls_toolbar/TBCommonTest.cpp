/*
 * Unit tests for the toolbar's shared helpers. The plain ones cover the menu show delay read from
 * registry text, accelerator ampersands, caption trimming, rounding division, stable list sorting
 * and once-only list membership. The rest use GDI calls, several against the headless display:
 * creating the vertical font, fitting and drawing rotated captions, pumping paint messages,
 * inverted drag frames, and sound scheme lookups through a temporary registry file.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "controls/toolbar/TBCommon.h"
#include "platform/base/RegistryStore.h"
#include "platform/classes/graphics/Bitmap.h"
#include "platform/classes/graphics/Brush.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/display/headless/HeadlessDisplay.h"

TEST(TBCommon, MenuShowDelayFromRegistryText)
{
  // Thirty-three digits are rejected (0), not parsed. A missing value gives the default 400, and
  // non-numeric, negative or non-string values all give 0.
  const std::string tooLong(33, '1');
  struct Case {
    bool exists, isString;
    const char* text;
    int expected;
  } cases[] = {
      {false, false, "", 400}, {true, true, "abc", 0}, {true, true, "-5", 0},
      {true, true, "250", 250}, {true, false, "250", 0}, {true, true, tooLong.c_str(), 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MenuShowDelayFromRegistryText(c.exists, c.isString, c.text), c.expected) << c.text;
}

TEST(TBCommon, AccelMarks)
{
  EXPECT_EQ(AccelCharOf("&File"), U'F');
  // "&&" is a literal ampersand, so only the single "&" before x marks a character.
  EXPECT_EQ(AccelCharOf("a&&b&x"), U'x');
  EXPECT_EQ(AccelCharOf("a&&b"), 0u);
  // The marked character is decoded from UTF-8: the two bytes after "&" form the one code point
  // U+00C9.
  EXPECT_EQ(AccelCharOf("&\xC3\x89" "diter"), U'\u00C9');
  EXPECT_EQ(AccelCharOf("trailing&"), 0u);
  // Each doubled ampersand becomes one literal "&", and a lone one is dropped.
  EXPECT_EQ(RemoveAccelMarks("&&A&b"), "&Ab");
  EXPECT_EQ(DoubleAmpersands("a&b"), "a&&b");
}

TEST(TBCommon, TrimEllipsisOrColon)
{
  EXPECT_EQ(TrimEllipsisOrColon("Options..."), "Options");
  EXPECT_EQ(TrimEllipsisOrColon("Name:"), "Name");
  // A string made only of the suffix is left whole.
  EXPECT_EQ(TrimEllipsisOrColon(":"), ":");
  EXPECT_EQ(TrimEllipsisOrColon("..."), "...");
  // Only one suffix goes: the colon is trimmed and the ellipsis before it stays.
  EXPECT_EQ(TrimEllipsisOrColon("a...:"), "a...");
}

TEST(TBCommon, DivideAwayFromZero)
{
  // 26/3 is 8.67, which rounds away from zero to 9 (and -26/3 to -9); an exact 27/3 stays 9.
  EXPECT_EQ(DivideAwayFromZero(26, 3), 9);
  EXPECT_EQ(DivideAwayFromZero(-26, 3), -9);
  EXPECT_EQ(DivideAwayFromZero(27, 3), 9);
  EXPECT_EQ(DivideAwayFromZero(0, 3), 0);
}

TEST(TBCommon, SortListKeepsTheOrderOfEqualKeys)
{
  struct Entry {
    int key, id;
  } entries[] = {{2, 0}, {1, 1}, {2, 2}, {1, 3}, {2, 4}};
  TList list;
  for (Entry& e : entries)
    list.Add(&e);
  // The comparison is the key difference. A stable sort puts the key-1 entries in insertion order
  // (ids 1, 3), then the key-2 entries (0, 2, 4).
  auto compare = [](void* a, void* b, void*) { return static_cast<Entry*>(a)->key - static_cast<Entry*>(b)->key; };
  SortList(&list, compare, nullptr);
  int ids[5];
  for (int i = 0; i < 5; ++i)
    ids[i] = static_cast<Entry*>(list[i])->id;
  EXPECT_EQ(std::vector<int>(ids, ids + 5), (std::vector<int>{1, 3, 0, 2, 4}));
}

TEST(TBCommon, ListHelpers)
{
  // The list pointer starts null, and the helpers create the list on the first add.
  TList* list = nullptr;
  int a = 0, b = 0;
  EXPECT_TRUE(AddToListOnce(list, &a));
  // A second add of the same pointer is refused.
  EXPECT_FALSE(AddToListOnce(list, &a));
  EXPECT_TRUE(InsertAtFrontOnce(list, &b));
  // b is placed ahead of a, at index 0.
  EXPECT_EQ(list->Items(0), &b);
  RemoveFromListAndFree(list, &a);
  RemoveFromListAndFree(list, &b);
  // Removing the last item sets the caller's pointer back to nullptr.
  EXPECT_EQ(list, nullptr);
}

namespace {

// The face name, escapement and precision of the vertical font made from a
// DC whose font has the given face.
LOGFONTA VerticalFontOf(const char* Face)
{
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, Face);
  // CreateVerticalFont works from the font currently selected into the DC, so the face must be
  // selected first.
  HGDIOBJ old = SelectObject(dc, font);
  HFONT vertical = CreateVerticalFont(dc);
  LOGFONTA log{};
  // If no font is made, log stays zeroed and the face checks fail.
  if (vertical)
    GetObject(vertical, sizeof(log), &log);
  // The old font is restored before the created font is deleted while still selected.
  SelectObject(dc, old);
  DeleteObject(vertical);
  DeleteObject(font);
  DeleteDC(dc);
  return log;
}

}  // namespace

TEST(TBCommon, TheVerticalFontRunsDownwardsInItsOwnFace)
{
  for (const char* face : {"Arial", "Courier New"}) {
    LOGFONTA log = VerticalFontOf(face);
    // 2700 tenths of a degree is 270°, text running downwards.
    EXPECT_EQ(log.lfEscapement, 2700) << face;
    EXPECT_EQ(log.lfOrientation, 2700) << face;
    EXPECT_EQ(log.lfOutPrecision, OUT_TT_ONLY_PRECIS) << face;
    // No "@" companion of these faces is installed: the face stays.
    EXPECT_STREQ(log.lfFaceName, face);
  }
  // The raster faces that cannot turn become the turning face they stand for.
  EXPECT_STREQ(VerticalFontOf("MS Sans Serif").lfFaceName, "Arial");
  EXPECT_STREQ(VerticalFontOf("Microsoft Sans Serif").lfFaceName, "Arial");
}

TEST(TBCommon, RotatedCaptionsEllipsisedInTinyRectangles)
{
  HDC dc = CreateCompatibleDC(nullptr);
  // accel receives the index of the marked character within the returned text.
  int accel = 0;
  // Below 3 pixels only the first character is kept; at 3 the text loses
  // characters until it fits or one is left (none fits here).
  EXPECT_EQ(FitRotatedCaption(dc, "&Options", 2, DT_END_ELLIPSIS, accel), "O...");
  EXPECT_EQ(accel, 0);
  EXPECT_EQ(FitRotatedCaption(dc, "Opt&ions", 3, DT_END_ELLIPSIS, accel), "O...");
  // The "i" after "Opt" is cut away, yet accel reports -1 instead of 0.
  EXPECT_EQ(accel, -1) << "the cut accelerator is still marked";
  EXPECT_EQ(FitRotatedCaption(dc, "Opt&ions", 1000, DT_END_ELLIPSIS, accel), "Options");
  EXPECT_EQ(accel, 3);
  // A caption that starts with a letter of two bytes keeps that letter whole.
  EXPECT_EQ(FitRotatedCaption(dc, "\xC3\x89t\xC3\xA9", 2, DT_END_ELLIPSIS, accel), "\xC3\x89...");
  EXPECT_EQ(FitRotatedCaption(dc, "&\xC3\x89t\xC3\xA9", 3, DT_END_ELLIPSIS, accel), "\xC3\x89...");
  EXPECT_EQ(accel, 0);
  DeleteDC(dc);
}

TEST(TBCommon, PumpingPaintMessagesKeepsAQuitRequest)
{
  THeadlessDisplay::Use();
  // The quit request carries 3 in wParam, so the check below proves this same request survived the
  // pump.
  PostQuitMessage(3);
  PumpPaintMessages();
  MSG msg{};
  ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit request was swallowed";
  EXPECT_EQ(msg.wParam, 3u);
}

TEST(TBCommon, AMovedInvertedFrameLeavesNoTrail)
{
  THeadlessDisplay::Use();
  TBitmap bitmap;
  bitmap.SetSize(60, 60);
  TCanvas* canvas = bitmap.Canvas();
  canvas->Brush()->SetColor(TColor(0xFFFFFF));
  // The canvas is all white before any frame is drawn.
  canvas->FillRect(TRect(0, 0, 60, 60));
  const HBRUSH invert = HBRUSH(GetStockObject(WHITE_BRUSH));
  const TRect a(10, 10, 40, 40), b(15, 15, 45, 45);
  // Inverting with the white brush turns the 3-pixel ring black; (11,20) lies in a's left ring (x
  // 10..12), and (20,20) lies inside it.
  DrawInvertFrame(canvas->Handle(), a, nullptr, invert, nullptr, TSize(3, 3), TSize(3, 3));
  EXPECT_EQ(canvas->Pixels(11, 20), TColor(0)) << "the frame is drawn";
  EXPECT_EQ(canvas->Pixels(20, 20), TColor(0xFFFFFF)) << "only its ring";
  // Passing &a as the previous frame inverts a's ring back. (43,30) lies only in b's right ring (x
  // 42..44). (16,38) is in both rings and stays black as part of the new one.
  DrawInvertFrame(canvas->Handle(), b, &a, invert, nullptr, TSize(3, 3), TSize(3, 3));
  EXPECT_EQ(canvas->Pixels(11, 20), TColor(0xFFFFFF)) << "the old ring is left behind";
  EXPECT_EQ(canvas->Pixels(43, 30), TColor(0)) << "the new ring is missing";
  EXPECT_EQ(canvas->Pixels(16, 38), TColor(0)) << "where both rings meet";
  // With another brush the old ring is taken away with its own brush first.
  DrawInvertFrame(canvas->Handle(), a, &b, HBRUSH(GetStockObject(BLACK_BRUSH)), invert, TSize(3, 3), TSize(3, 3));
  EXPECT_EQ(canvas->Pixels(43, 30), TColor(0xFFFFFF));
}

TEST(TBCommon, MenuSoundsFollowTheUsersSoundScheme)
{
  // The process id keeps concurrent runs from sharing one file.
  const std::string file = "/tmp/tb_sound_scheme_" + std::to_string(getpid()) + ".reg";
  const std::string events = "[HKEY_CURRENT_USER\\AppEvents\\Schemes\\Apps\\.Default\\";
  // In this file MenuPopup has an empty default value and MenuCommand names a wave file.
  std::ofstream(file) << "REGEDIT4\n"
                      << events << "MenuPopup\\.Current]\n@=\"\"\n"
                      << events << "MenuCommand\\.Current]\n@=\"ding.wav\"\n";
  SetRegistryFile(file);
  EXPECT_FALSE(SoundSchemeHasSound("MenuPopup")) << "an empty sound";
  EXPECT_TRUE(SoundSchemeHasSound("MenuCommand"));
  EXPECT_FALSE(SoundSchemeHasSound("SystemExclamation")) << "no such event";
  // An empty path takes the registry off the file before the file is deleted.
  SetRegistryFile("");
  std::remove(file.c_str());
}

TEST(TBCommon, TheAcceleratorOfARotatedCaptionIsMarkedBelowItsCharacter)
{
  THeadlessDisplay::Use();
  // The same caption with and without its mark differs by the mark's line
  // only: one pixel wide, below the baseline, as long as the character.
  auto draw = [](const char* Text) {
    TBitmap bitmap;
    bitmap.SetSize(30, 120);
    bitmap.Canvas()->Brush()->SetColor(TColor(0xFFFFFF));
    bitmap.Canvas()->FillRect(TRect(0, 0, 30, 120));
    HDC dc = bitmap.Canvas()->Handle();
    SetTextColor(dc, 0);
    SetBkMode(dc, TRANSPARENT);
    DrawRotatedCaption(dc, Text, TRect(5, 10, 25, 110), 0);
    // DrawRotatedCaption must restore the alignment it changes.
    EXPECT_EQ(GetTextAlign(dc), UINT(TA_TOP)) << "the alignment is left changed";
    std::vector<TColor> pixels;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 30; ++x)
        pixels.push_back(bitmap.Canvas()->Pixels(x, y));
    return pixels;
  };
  const std::vector<TColor> marked = draw("&Ab"), plain = draw("Ab");
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT vertical = CreateVerticalFont(dc);
  HGDIOBJ old = SelectObject(dc, vertical);
  TEXTMETRICA tm{};
  GetTextMetrics(dc, &tm);
  // The caption rect spans x 5..25 (20 wide), and the text is centred across it. With tmHeight 16
  // and tmDescent 3, the line sits at 5 + 2 + 3 - 2 = 8. Rotated, the width of "A" is its vertical
  // extent.
  const int lineX = 5 + (20 - tm.tmHeight) / 2 + tm.tmDescent - 2, charWidth = PlainTextWidth(dc, "A");
  SelectObject(dc, old);
  DeleteObject(vertical);
  DeleteDC(dc);
  std::vector<TPoint> differ, expected;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 30; ++x)
      if (marked[size_t(y * 30 + x)] != plain[size_t(y * 30 + x)])
        differ.push_back(TPoint(x, y));
  // The expected mark starts at the rect's top (y = 10) and runs one character long.
  for (int y = 10; y < 10 + charWidth; ++y)
    expected.push_back(TPoint(lineX, y));
  EXPECT_EQ(differ, expected);
}
