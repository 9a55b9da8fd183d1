/*
 * Checks a lazy tree control's default options and colours and the side effects of its option
 * setters, then the shared free routines it relies on: pixel blending, text shortening, string
 * buffers, pointer sorting, check and utility image strips, and wheel scrolling. TreeFixture tests
 * get a ready Tree plus the NewTree, At and PaintToPicture helpers. Painting tests pick colours
 * whose bytes read the same in either order, render the tree and count matching pixels. Several
 * routine tests change process-wide state, such as shared image lists or system colours, and
 * restore it before they end.
 */
#include "TreeTestSupport.h"

#include "controls/vtree/AlphaBlend.h"
#include "controls/vtree/BufferedString.h"
#include "controls/vtree/LazyTreeHeader.h"
#include "controls/vtree/LazyTreeErrors.h"
#include "controls/vtree/LazyTreeUtils.h"
#include "controls/vtree/SharedResources.h"
#include "controls/vtree/TextShortening.h"
#include "controls/vtree/WheelScroll.h"
#include "platform/classes/graphics/CustomImageList.h"
#include "platform/classes/graphics/Font.h"
#include "platform/win/gdi/gdi.h"
#include "platform/classes/Messages.h"
#include "platform/win/win.h"

using OptionsTest = TreeFixture;

TEST_F(OptionsTest, ANewTreeHasItsDefaultOptionsAndColours)
{
  TCustomLazyTreeOptions* o = Tree->TreeOptions();
  // The option sets are compared as whole integers, so adding or removing any default flag changes
  // the expected value.
  EXPECT_EQ(o->PaintOptions().ToInteger(), 0x1B60u);
  EXPECT_EQ(o->AutoOptions().ToInteger(), 0x149u);
  EXPECT_EQ(o->MiscOptions().ToInteger(), 0x1A9u);
  EXPECT_TRUE(o->AnimationOptions().Empty());
  EXPECT_TRUE(o->SelectionOptions().Empty());
  EXPECT_EQ(std::uint32_t(Tree->Colors()->Color(DropMarkColor)), 0xFF00000Du);
  EXPECT_EQ(std::uint32_t(Tree->Colors()->Color(TreeLineColor)), 0xFF000010u);
  EXPECT_EQ(std::uint32_t(Tree->Colors()->Color(HotColor)), 0xFF000008u);
  EXPECT_EQ(std::uint32_t(Tree->Colors()->Color(GridLineColor)), 0xFF00000Fu);
  EXPECT_EQ(Tree->ScrollBarOptions()->ScrollBars(), ssBoth);
  EXPECT_EQ(Tree->ScrollBarOptions()->VerticalIncrement(), 20);
  EXPECT_EQ(Tree->Indent(), 18u);
  EXPECT_EQ(Tree->Margin(), 4);
  EXPECT_EQ(Tree->SelectionBlendFactor(), 128);
  for (TControlStyleFlag flag : {csCaptureMouse, csOpaque, csDisplayDragImage, csReflector})
    EXPECT_TRUE(Tree->ControlStyle().Contains(flag)) << int(flag);
  EXPECT_FALSE(Tree->ControlStyle().Contains(csSetCaption));
}

// Code that asks any control for the alignment of its content hears the
// tree's own Alignment (a plain control answers left).
TEST_F(OptionsTest, TheTreeAnswersItsAlignmentAsTheControlsAlignment)
{
  // The alignment is read through the base-class pointer, the way any code holding only a TControl
  // would ask.
  TControl* asControl = Tree;
  for (TAlignment a : {taRightJustify, taCenter, taLeftJustify}) {
    Tree->SetAlignment(a);
    EXPECT_EQ(asControl->GetControlsAlignment(), a);
  }
  TControl plain(nullptr);
  EXPECT_EQ(plain.GetControlsAlignment(), taLeftJustify);
}

TEST_F(OptionsTest, LegacyOptionsReplaceEverySet)
{
  // Each legacy name lands in its own modern set, and every set is rewritten: the auto and misc
  // sets start non-empty by default but end up empty here.
  Tree->TreeOptions()->ReadLegacyOptions({"voMultiSelect", "voShowRoot"});
  EXPECT_EQ(Tree->TreeOptions()->SelectionOptions(), TLTSelectionOptions{toMultiSelect});
  EXPECT_EQ(Tree->TreeOptions()->PaintOptions(), TLTPaintOptions{toShowRoot});
  EXPECT_TRUE(Tree->TreeOptions()->AutoOptions().Empty());
  EXPECT_TRUE(Tree->TreeOptions()->MiscOptions().Empty());
}

// Scaling a form scales the default node height and the header font only
// under toAutoChangeScale, and not while the form is being read (unless the
// height was set then).
TEST_F(OptionsTest, AutoChangeScaleScalesTheNodeHeightAndTheHeader)
{
  // Each case lists whether toAutoChangeScale is on, whether the tree is loading, and the node
  // height and header font size expected after scaling by 2/1 from 18 and 8.
  struct TCase {
    bool AutoScale, Loading;
    unsigned Height;
    int FontSize;
  } cases[] = {{true, false, 36, 16}, {false, false, 18, 8}, {true, true, 18, 8}};
  for (const TCase& c : cases) {
    TBaseLazyTree* tree = NewTree();
    tree->Header().Font().SetSize(8);
    if (c.AutoScale)
      tree->TreeOptions()->SetAutoOptions(tree->TreeOptions()->AutoOptions() + toAutoChangeScale);
    if (c.Loading) {
      tree->Loading();
      // While loading, tsNeedScale is passed as the second ChangeStates set; the third case
      // expects no scaling (18 and 8).
      tree->ChangeStates({}, {tsNeedScale});
    }
    tree->ChangeScale(2, 1);
    EXPECT_EQ(tree->DefaultNodeHeight(), c.Height) << c.AutoScale << c.Loading;
    EXPECT_EQ(tree->Header().Font().Size(), c.FontSize) << c.AutoScale << c.Loading;
    // Loaded is called only for trees that called Loading, so none is left in the loading state.
    if (c.Loading)
      tree->Loaded();
  }
}

TEST_F(OptionsTest, OnlyRegularScrollBarsExist)
{
  // Asking for the flat style throws an assertion, and the style stays regular.
  EXPECT_THROW(Tree->ScrollBarOptions()->SetScrollBarStyle(sbmFlat), EAssertionFailed);
  EXPECT_EQ(Tree->ScrollBarOptions()->ScrollBarStyle(), sbmRegular);
}

// The expand buttons are framed in the tree-line colour, however that colour
// arrives: set alone or copied with the other fourteen.
TEST_F(OptionsTest, CopiedColoursReframeTheButtons)
{
  // With tree lines off, the tree-line colour can show only in the button frames; theme awareness
  // is removed for the picture as well.
  Tree->TreeOptions()->SetPaintOptions(Tree->TreeOptions()->PaintOptions() - toShowTreeLines - toThemeAware);
  // Node 0 gets one child, so it carries an expand button whose frame can be counted.
  Tree->SetNodeChildCount(nullptr, 1);
  Tree->SetNodeChildCount(At("0"), 1);
  auto framed = [&] {
    int count = 0;
    for (std::uint32_t p : PaintToPicture(Tree, 60, 40, ppBackground).Pixels)
      count += (p & 0xFFFFFF) == 0x00FF00u;  // the same in either byte order
    return count;
  };
  // ASSERT stops the test if green shows before the copy, which would make the later count
  // meaningless.
  ASSERT_EQ(framed(), 0);
  TBaseLazyTree* other = NewTree();
  other->Colors()->SetColor(TreeLineColor, TColor(0x00FF00));
  // Assign brings every colour of the other tree across, including its green tree-line colour.
  Tree->Colors()->Assign(*other->Colors());
  EXPECT_GT(framed(), 0);
}

TEST_F(OptionsTest, SelectionConstraintsClearTheSelection)
{
  // Two root nodes exist, but each case selects only node 0, so whatever clears it comes from the
  // option change alone.
  Tree->SetNodeChildCount(nullptr, 2);
  struct TCase {
    TLTSelectionOptions Before, After;
    bool Clears;
  } cases[] = {{{}, {toMultiSelect}, true},
               {{toMultiSelect}, {}, true},
               {{toMultiSelect}, {toMultiSelect, toLevelSelectConstraint}, true},
               {{toMultiSelect, toLevelSelectConstraint}, {toMultiSelect}, false},
               {{}, {toSiblingSelectConstraint}, true},
               {{}, {toCenterScrollIntoView}, false}};
  for (const TCase& c : cases) {
    Tree->TreeOptions()->SetSelectionOptions(c.Before);
    Tree->SetNodeSelected(At("0"), true);
    Tree->TreeOptions()->SetSelectionOptions(c.After);
    EXPECT_EQ(Tree->SelectedCount() == 0, c.Clears);
    // The selection is reset here because a case that keeps its selection would otherwise carry it
    // into the next case.
    Tree->ClearSelection();
  }
}

TEST(SharedRoutines, RowBlendingFollowsItsFormula)
{
  struct TCase {
    std::uint8_t D, S;
    int Alpha, Bias;
    std::uint8_t Result;
  } cases[] = {{200, 100, 0, 0, 200}, {200, 100, 255, 0, 100}, {200, 100, 128, 0, 150}, {250, 250, 128, 20, 255}};
  for (const TCase& c : cases) {
    // Multiplying a byte by 0x01010101 repeats it in all four channels, so every channel is
    // checked at once.
    std::uint32_t s = c.S * 0x01010101u, d = c.D * 0x01010101u;
    BlendRowConstant(&s, &d, 1, c.Alpha, c.Bias);
    EXPECT_EQ(d, c.Result * 0x01010101u) << int(c.D) << " " << int(c.S) << " " << c.Alpha;
  }
  std::uint32_t pixel = 0x00000000;
  // Half of the 0xFF channel comes out as 0x7F, and the colour's low byte lands in the pixel's
  // third byte.
  BlendRowColor(&pixel, 1, 128, 0x0000FF);  // red
  EXPECT_EQ(pixel, 0x007F0000u);
}

TEST(SharedRoutines, BlendRectAddressesBottomUpRowsAndRejectsOtherDepths)
{
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  info.bmiHeader.biWidth = 2;
  info.bmiHeader.biHeight = 2;  // bottom-up
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  // The section is 2x2 at 32 bits, so p[0..1] is the first stored row and p[2..3] the second.
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // Only row 0 (the top row) is blended; in a bottom-up bitmap it is stored second, at p[2].
  BlendRect(nullptr, dc, TRect(0, 0, 2, 1), TPoint(), 0xFFFFFF, 255, bmConstantAlphaAndColor);
  auto* p = static_cast<std::uint32_t*>(bits);
  EXPECT_EQ(p[0], 0u) << "row 0 of a bottom-up bitmap is stored last";
  // White over black at alpha 255 gives 0xFEFEFE here, not 0xFFFFFF.
  EXPECT_EQ(p[2] & 0xFFFFFF, 0xFEFEFEu);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  // A 1-bit bitmap makes the DC's depth something other than 32, which BlendRect rejects with an
  // assertion.
  HBITMAP shallow = CreateBitmap(2, 2, 1, 1, nullptr);
  old = SelectObject(dc, shallow);
  EXPECT_THROW(BlendRect(nullptr, dc, TRect(0, 0, 1, 1), TPoint(), 0, 10, bmConstantAlphaAndColor), EAssertionFailed);
  SelectObject(dc, old);
  DeleteObject(shallow);
  DeleteDC(dc);
}

TEST(SharedRoutines, ShorteningKeepsThePrefixOrTheSuffix)
{
  // At 7 pixels a character, 42 pixels hold six characters: three kept plus the three dots.
  auto fixedPitch = [](const std::u16string& s) { return int(s.size()) * 7; };
  EXPECT_EQ(ShortenText(fixedPitch, u"abcdef", 42), u"abc...");
  EXPECT_EQ(ShortenText(fixedPitch, u"abcdef", 42, 0, true), u"...def");
  // 20 pixels hold only two characters, fewer than one letter plus the dots, so nothing is
  // returned.
  EXPECT_EQ(ShortenText(fixedPitch, u"abcdef", 20), u"");
  EXPECT_EQ(ShortenText(fixedPitch, u"abcdef", 0), u"");
}

TEST(SharedRoutines, BuffersGrowInWholeSteps)
{
  TBufferedString b;
  b.Add(std::string(10000, 'x'));
  // 10000 bytes round up to three 4096-byte steps, 12288.
  EXPECT_EQ(b.BlockSize(), 12288u);
  TBufferedString exact;
  exact.Add(std::string(4094, 'x'));
  // 4094 bytes plus the two-byte line break fill 4096 exactly, and that is enough to take a second
  // step.
  exact.AddNewLine();
  EXPECT_EQ(exact.BlockSize(), 8192u) << "two bytes free grow the block";
  EXPECT_EQ(exact.AsString().size(), 4096u);
  // The wide buffer keeps four characters in hand before a line break.
  for (std::size_t text : {4092u, 4091u}) {
    TWideBufferedString wide;
    wide.Add(std::u16string(text, u'x'));
    wide.AddNewLine();
    EXPECT_EQ(wide.BlockSize(), text == 4092u ? 8192u : 4096u) << text << " characters before the line break";
  }
}

// Text spread over several storage chunks comes back whole and in order,
// with a head put in front afterwards.
TEST(SharedRoutines, BuffersKeepTheirTextAcrossChunks)
{
  TBufferedString b;
  std::string expected;
  // Pieces of 1 to 997 characters, plus a third of a chunk on every fiftieth one, push the text
  // across at least three chunk boundaries at uneven offsets.
  for (std::size_t i = 0; expected.size() < 3 * TBufferedString::ChunkSize; ++i) {
    std::string piece(i % 997 + (i % 50 == 0 ? TBufferedString::ChunkSize / 3 : 0), char('a' + i % 26));
    b.Add(piece);
    expected += piece;
    if (i % 7 == 0) {
      b.AddNewLine();
      expected += "\r\n";
    }
  }
  b.Prepend("head");
  // The size counts the four bytes of the prepended head.
  EXPECT_EQ(b.Size(), expected.size() + 4);
  EXPECT_TRUE(b.AsString() == "head" + expected);
}

TEST(SharedRoutines, PointersSortAscendingAsUnsignedValues)
{
  std::vector<void*> v;
  // The duplicate 0x10 and the value with its top bit set check that equal pointers are allowed
  // and that ordering is unsigned.
  for (std::uintptr_t x : {0x30u, 0x10u, 0xFFFFFFF0u, 0x20u, 0x10u})
    v.push_back(reinterpret_cast<void*>(x));
  // Both bounds are inclusive, so the last index is size - 1.
  SortPointers(v.data(), 0, std::ptrdiff_t(v.size()) - 1);
  EXPECT_TRUE(std::is_sorted(v.begin(), v.end(), [](void* a, void* b) {
    return reinterpret_cast<std::uintptr_t>(a) < reinterpret_cast<std::uintptr_t>(b);
  }));
  // NormalizeRect swaps the corners so that left <= right and top <= bottom.
  EXPECT_EQ(NormalizeRect(TRect(5, 9, 1, 2)), TRect(1, 2, 5, 9));
  EXPECT_EQ(PlatformColorOf(clNone), 0xFFFFFFFFu);
  EXPECT_EQ(PlatformColorOf(clDefault), 0xFF000000u);
}

TEST(SharedRoutines, CheckImageIndicesFollowTheVisualStyleStates)
{
  struct TCase {
    std::uint8_t Kind;
    TCheckState State;
    bool Enabled, Hot;
    int Index;
  } cases[] = {{3, csCheckedNormal, true, true, 6},     {3, csCheckedNormal, false, false, 8},
               {1, csMixedPressed, true, false, 19},    {2, csUncheckedNormal, true, false, 9},
               {2, csUncheckedNormal, true, true, 10},  {1, csCheckedPressed, false, true, 16},
               {4, csUncheckedPressed, true, false, 23}, {0, csCheckedNormal, true, false, -1}};
  for (const TCase& c : cases)
    EXPECT_EQ(CheckImageIndexOf(c.Kind, c.State, c.Enabled, c.Hot), c.Index) << int(c.Kind) << " " << int(c.State);
}

TEST(SharedRoutines, TheCheckStripsHoldTwentyFiveSixteenPixelImages)
{
  // The shared strips are requested only after TreeUnitSetup has run.
  TreeUnitSetup();
  for (TCheckImageKind kind : {ckLightCheck, ckDarkCheck, ckLightTick, ckDarkTick, ckFlat, ckXP}) {
    TCustomImageList* list = SharedCheckImages(kind);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Count(), 25) << int(kind);
    EXPECT_EQ(list->Width(), 16);
  }
  for (TCheckImageKind kind : {ckSystem, ckSystemFlat}) {
    TCustomImageList* list = SharedCheckImages(kind);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Count(), 25);
    EXPECT_EQ(list->Width(), GetSystemMetrics(SM_CXMENUCHECK) + 3);
    // A checked box draws a frame and a mark; image 0 draws nothing.
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biWidth = 32;
    // A negative height makes the section top-down, so pixel i is row i / 32, column i % 32.
    info.bmiHeader.biHeight = -32;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bm = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bm);
    auto inked = [&](int index) {
      TRect all(0, 0, 32, 32);
      FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      ImageList_Draw(list->Handle(), index, dc, 0, 0, ILD_TRANSPARENT);
      int n = 0;
      for (int i = 0; i < 32 * 32; ++i)
        n += (static_cast<std::uint32_t*>(bits)[i] & 0xFFFFFF) != 0xFFFFFF;
      return n;
    };
    EXPECT_EQ(inked(0), 0);
    EXPECT_GT(inked(13), 20);
    SelectObject(dc, old);
    DeleteObject(bm);
    DeleteDC(dc);
  }
  TCustomImageList missing(nullptr);
  try {
    // An image list with no owner is asked for an unknown strip name; the call must throw, and the
    // message must name the strip.
    LoadImageStrip(&missing, "X", false);
    FAIL() << "no assertion";
  } catch (const EAssertionFailed& e) {
    EXPECT_NE(std::string(e.Message()).find("Internal image \"X\" is missing or corrupt."), std::string::npos);
  }
}

// The utility strip is drawn in the classic grey: it shows in the current
// shadow colour, and again after the system colours change.
TEST(SharedRoutines, TheUtilityImagesFollowTheSystemColours)
{
  TreeUnitSetup();
  auto greyPixel = [] {
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biWidth = 16;
    info.bmiHeader.biHeight = -16;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bm = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bm);
    // Image 3 (the ascending sort glyph) is grey at (8, 10).
    ImageList_Draw(SharedUtilityImages()->Handle(), 3, dc, 0, 0, ILD_NORMAL);
    // The section is top-down and 16 pixels wide, so row 10, column 8 is index 10 * 16 + 8.
    std::uint32_t px = static_cast<std::uint32_t*>(bits)[10 * 16 + 8] & 0xFFFFFF;
    SelectObject(dc, old);
    DeleteObject(bm);
    DeleteDC(dc);
    return px;
  };
  // A COLORREF keeps red in its low byte while a DIB pixel keeps blue there; swapping red and blue
  // lets the two be compared.
  auto rgb = [](COLORREF c) { return std::uint32_t(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF)); };
  EXPECT_EQ(greyPixel(), rgb(GetSysColor(COLOR_BTNSHADOW)));
  const INT index = COLOR_BTNSHADOW;
  const COLORREF saved = GetSysColor(COLOR_BTNSHADOW), changed = RGB(0x33, 0x66, 0x99);
  // This changes the colour for the whole system, so the saved value is put back further down.
  SetSysColors(1, &index, &changed);
  TBaseLazyTree tree(nullptr);
  // Any tree receiving the message rebuilds the shared strip, as the next read through
  // SharedUtilityImages shows.
  tree.Perform(CM_SYSCOLORCHANGE, 0, 0);
  EXPECT_EQ(greyPixel(), rgb(changed));
  SetSysColors(1, &index, &saved);
  // The message is sent again so the shared strip matches the restored colour for later tests.
  tree.Perform(CM_SYSCOLORCHANGE, 0, 0);
  EXPECT_EQ(greyPixel(), rgb(saved));
}

TEST(SharedRoutines, TheWheelsPageSettingScrollsOnePage)
{
  struct TCase {
    int Delta;
    UINT Lines;
    int Pixels;
  } cases[] = {{120, 3, 54}, {-240, 3, -108}, {120, WheelPageScroll, 300}, {-120, WheelPageScroll, -300},
               {60, 3, 18}, {120, 0, 0}};
  for (const TCase& c : cases)
    EXPECT_EQ(WheelScrollPixels(c.Delta, c.Lines, 18, 300), c.Pixels) << c.Delta << " " << c.Lines;
}

// Which selection a tree without the focus paints: the unfocused colour, none
// when the selection hides, the focused colour in popup mode (which paints as
// if the tree had the focus, so a selection hidden while unfocused shows).
TEST_F(OptionsTest, TheSelectionShowsAsTheHidingAndPopupOptionsSay)
{
  Tree->SetNodeChildCount(nullptr, 2);
  Tree->SetNodeSelected(At("0"), true);
  const TColor focused(0xFF00FF), unfocused(0x00FF00);  // the same in either byte order
  for (TLTColorIndex i : {FocusedSelectionColor, FocusedSelectionBorderColor})
    Tree->Colors()->SetColor(i, focused);
  for (TLTColorIndex i : {UnfocusedSelectionColor, UnfocusedSelectionBorderColor})
    Tree->Colors()->SetColor(i, unfocused);
  // Full-row selection makes the selected row wide enough that its colour is sure to show in the
  // picture.
  TLTSelectionOptions rows = Tree->TreeOptions()->SelectionOptions() + toFullRowSelect;
  Tree->TreeOptions()->SetSelectionOptions(rows);
  const TLTPaintOptions base = Tree->TreeOptions()->PaintOptions() - toThemeAware;
  struct TCase {
    TLTPaintOptions Options;
    std::uint32_t Shown;  // 0: no selection
  } cases[] = {{{}, 0x00FF00},
               {{toHideSelection}, 0},
               {{toAlwaysHideSelection}, 0},
               {{toPopupMode}, 0xFF00FF},
               {{toPopupMode, toHideSelection}, 0xFF00FF},
               {{toPopupMode, toAlwaysHideSelection}, 0}};
  for (const TCase& c : cases) {
    Tree->TreeOptions()->SetPaintOptions(base + c.Options);
    int shownFocused = 0, shownUnfocused = 0;
    // Only the background and selection are painted, so the focus-state colours can come only from
    // the selection.
    for (std::uint32_t p : PaintToPicture(Tree, 60, 40, ppBackground | ppSelection).Pixels) {
      shownFocused += (p & 0xFFFFFF) == 0xFF00FFu;
      shownUnfocused += (p & 0xFFFFFF) == 0x00FF00u;
    }
    SCOPED_TRACE(c.Options.ToInteger());
    // Each case expects at most one of the two colours; Shown 0 means neither may appear.
    EXPECT_EQ(shownFocused > 0, c.Shown == 0xFF00FF);
    EXPECT_EQ(shownUnfocused > 0, c.Shown == 0x00FF00);
  }
}
