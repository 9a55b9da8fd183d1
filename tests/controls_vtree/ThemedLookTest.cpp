// The tree with visual styles: the theme's expand glyphs, check boxes and
// border take the place of the tree's own; the shaded buttons are the
// pictures of the resources; a printed copy leaves out the column colours.
#include "TreeTestSupport.h"

#include "HostLikeTree.h"

#include "controls/vtree/LazyTreeHeader.h"
#include "platform/classes/graphics/CustomImageList.h"
#include "platform/classes/forms/Application.h"
#include "platform/classes/forms/Form.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/visualstyles/VisualStyles.h"
#include "platform/win/gdi/gdi.h"
#include "platform/win/win.h"
#include "tests/support/GoldenImage.h"

namespace {

std::uint32_t Rgb(COLORREF C)
{
  return ((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF);
}

std::uint32_t PixelAt(const TPixelImage& P, int X, int Y)
{
  return P.Pixels[std::size_t(Y * P.Width + X)];
}

// The theme's part drawn over the window colour into a picture of R's size.
TPixelImage ThemePart(LPCWSTR ClassName, int Part, int State, const TRect& R)
{
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  info.bmiHeader.biWidth = R.Width();
  info.bmiHeader.biHeight = -R.Height();
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bm = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bm);
  TRect all(0, 0, R.Width(), R.Height());
  HBRUSH window = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
  FillRect(dc, &all, window);
  DeleteObject(window);
  HTHEME theme = OpenThemeData(nullptr, ClassName);
  EXPECT_NE(theme, nullptr);
  DrawThemeBackground(theme, dc, Part, State, &all, nullptr);
  CloseThemeData(theme);
  TPixelImage picture;
  picture.Width = R.Width();
  picture.Height = R.Height();
  picture.Pixels.assign(static_cast<std::uint32_t*>(bits), static_cast<std::uint32_t*>(bits) + all.Width() * all.Height());
  for (std::uint32_t& px : picture.Pixels)
    px &= 0xFFFFFF;
  SelectObject(dc, old);
  DeleteObject(bm);
  DeleteDC(dc);
  return picture;
}

// The pixels of R of a picture.
TPixelImage Cut(const TPixelImage& P, const TRect& R)
{
  TPixelImage part;
  part.Width = R.Width();
  part.Height = R.Height();
  for (int y = R.Top; y < R.Bottom; ++y)
    for (int x = R.Left; x < R.Right; ++x)
      part.Pixels.push_back(PixelAt(P, x, y) & 0xFFFFFF);
  return part;
}

class ThemedLookTest : public TreeFixture {
protected:
  void SetUp() override
  {
    TreeFixture::SetUp();
    States = NewStatusImages();
    Host = NewPaintedHostTree(States.get());
    BuildContactList(Host.get());
    // Networks checked, groups mixed, contacts unchecked.
    for (PLazyNode n = Host->FirstTopLevelNode(); n; n = Host->NextNode(n)) {
      unsigned level = Host->NodeLevel(n);
      n->CheckKind = level == 1 ? ctTriStateCheckBox : ctCheckBox;
      n->NodeCheckState = level == 0 ? csCheckedNormal : level == 1 ? csMixedNormal : csUncheckedNormal;
    }
  }
  void TearDown() override
  {
    Host.reset();
    TreeFixture::TearDown();
  }
  // What a window gives the tree while the visual styles are on.
  void UseThemes()
  {
    Host->ChangeStates({tsUseThemes}, {});
    Host->PrepareButtonBitmaps(true, false);
  }
  TPixelImage Paint() { return PaintToPicture(Host.get(), 180, 150, ppBackground | ppSelection | ppGridLines); }

  std::unique_ptr<THostLikeTree> Host;
  std::unique_ptr<TCustomImageList> States;
};

}  // namespace

TEST_F(ThemedLookTest, TheThemesGlyphsAndCheckBoxesReplaceTheTreesOwn)
{
  UseThemes();
  TPixelImage p = Paint();
  std::string message, golden = VTREE_GOLDEN_DIR;
  golden += "/themed-contacts.png";
  EXPECT_TRUE(MatchesGolden(p, golden, &message)) << message;
  // Row 0, an expanded network: the button at (4, 5), the check box's cell
  // of 17 x 16 one pixel left of the image place (Margin + Indent = 22, top 1).
  PLazyNode network = Host->FirstTopLevelNode();
  ASSERT_TRUE(network->Has(nfExpanded));
  TRect button(4, 5, 13, 14);
  EXPECT_EQ(Cut(p, button), ThemePart(u"TREEVIEW", TVP_GLYPH, GLPS_OPENED, button));
  TRect check(21, 1, 38, 17);
  EXPECT_EQ(Cut(p, check), ThemePart(u"BUTTON", BP_CHECKBOX, CBS_CHECKEDNORMAL, check));
  // Row 1, a group: the mixed box of a tri-state node.
  TRect mixed(39, 19, 56, 35);
  EXPECT_EQ(Cut(p, mixed), ThemePart(u"BUTTON", BP_CHECKBOX, CBS_MIXEDNORMAL, mixed));
}

TEST_F(ThemedLookTest, ACustomCheckListIsDrawnEvenWithThemes)
{
  auto custom = NewStatusImages();
  Host->SetCustomCheckImages(custom.get());
  Host->SetCheckImageKind(ckCustom);
  UseThemes();
  TPixelImage p = Paint();
  // The custom list's image for a checked box (index 13 is past its three
  // images, so the cell keeps the row's colour) instead of the theme's box.
  TRect check(21, 1, 38, 17);
  EXPECT_NE(Cut(p, check), ThemePart(u"BUTTON", BP_CHECKBOX, CBS_CHECKEDNORMAL, check));
  for (std::uint32_t px : Cut(p, TRect(22, 1, 38, 17)).Pixels)
    EXPECT_EQ(px, Rgb(GetSysColor(COLOR_WINDOW)));
}

TEST_F(ThemedLookTest, ShadedButtonsAreTheShadedPictures)
{
  Host->SetButtonFillMode(fmShaded);
  PLazyNode network = Host->FirstTopLevelNode();
  TPixelImage expanded = Paint();
  Host->ToggleExpansion(network);
  TPixelImage collapsed = Paint();
  // The pictures' frame, their lightest shade at the top, the bars in black:
  // the vertical bar only on the plus picture.
  for (const TPixelImage* p : {&expanded, &collapsed}) {
    EXPECT_EQ(PixelAt(*p, 4, 5), 0x7898B5u);
    EXPECT_EQ(PixelAt(*p, 5, 6), 0xF9F9F9u);
    EXPECT_EQ(PixelAt(*p, 6, 9), 0u);
  }
  EXPECT_NE(PixelAt(expanded, 8, 7), 0u);
  EXPECT_EQ(PixelAt(collapsed, 8, 7), 0u);
}

TEST_F(ThemedLookTest, AWindowWithAClientEdgeTakesTheThemesBorder)
{
  TInputStage stage;
  auto tree = std::make_unique<THostLikeTree>(nullptr);
  stage.Open(TRect(0, 0, 300, 220), tree.get(), TRect(10, 10, 190, 160));
  stage.Form->Show();
  Application()->ProcessMessages();
  ASSERT_TRUE(tree->TreeStates().Contains(tsUseThemes));
  TPoint origin(0, 0);
  ClientToScreen(stage.Form->Handle(), &origin);
  auto pixel = [&](int X, int Y) {
    TPoint s(origin.x + 10 + X, origin.y + 10 + Y);
    return stage.Display->ScreenImage(TRect(s.x, s.y, s.x + 1, s.y + 1))[0] & 0xFFFFFF;
  };
  HTHEME theme = OpenThemeData(nullptr, u"EDIT");
  COLORREF border = 0;
  GetThemeColor(theme, EP_EDITTEXT, ETS_NORMAL, TMT_BORDERCOLOR, &border);
  CloseThemeData(theme);
  EXPECT_EQ(pixel(0, 0), Rgb(border));
  EXPECT_EQ(pixel(1, 1), Rgb(GetSysColor(COLOR_WINDOW)));
  // Without the visual styles the platform's sunken edge stays.
  tree->TreeOptions()->SetPaintOptions(tree->TreeOptions()->PaintOptions() - toThemeAware);
  Application()->ProcessMessages();
  EXPECT_EQ(pixel(0, 0), Rgb(GetSysColor(COLOR_BTNSHADOW)));
  stage.Close(tree.get());
}

// A printed copy of the client area paints everything but the column
// colours; the window shows them.
TEST_F(ThemedLookTest, APrintedCopyLeavesOutTheColumnColours)
{
  TInputStage stage;
  auto tree = std::make_unique<THostLikeTree>(nullptr);
  stage.Open(TRect(0, 0, 300, 220), tree.get(), TRect(0, 0, 200, 150));
  TLTHeader& header = tree->Header();
  header.Columns().Add()->SetWidth(80);
  TLazyTreeColumn* coloured = header.Columns().Add();
  coloured->SetWidth(80);
  coloured->SetOptions(coloured->Options() - coParentColor);
  coloured->SetColor(TColor(0x40C0F0));
  BuildContactList(tree.get());
  stage.Form->Show();
  Application()->ProcessMessages();
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  info.bmiHeader.biWidth = tree->ClientWidth();
  info.bmiHeader.biHeight = -tree->ClientHeight();
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bm = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bm);
  tree->Perform(WM_PRINTCLIENT, WPARAM(dc), PRF_CLIENT);
  std::uint32_t printed = static_cast<std::uint32_t*>(bits)[5 * tree->ClientWidth() + 120] & 0xFFFFFF;
  SelectObject(dc, old);
  DeleteObject(bm);
  DeleteDC(dc);
  EXPECT_EQ(printed, Rgb(GetSysColor(COLOR_WINDOW)));
  TPoint p = tree->ClientToScreen(TPoint(120, 5));
  EXPECT_EQ(stage.Display->ScreenImage(TRect(p.x, p.y, p.x + 1, p.y + 1))[0] & 0xFFFFFF, Rgb(0x40C0F0));
  stage.Close(tree.get());
}
