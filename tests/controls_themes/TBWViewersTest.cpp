/*
 * Tests the themed toolbar and menu item viewers against the recording "Test" theme. Each test
 * adds items to one shared root and puts them in toolbar or popup-menu views. It then either
 * measures an item through the measuring canvas or paints it and checks the theme calls kept in
 * TTestTheme::Calls(): their order, rectangles and item info. The fixture sets up the headless
 * display, built-in fonts, the theme scope and a 16 x 16 image list in that order, and tears down
 * views first. The last test checks that font settings scale a font by percentage and fire a
 * change event only when an assign alters something.
 */
#include <gtest/gtest.h>

#include <memory>

#include "controls/themes/TBWItems.h"
#include "controls/themes/TBWNexus.h"
#include "controls/themes/TBWThemeManager.h"
#include "controls/themes/TBWThemeRegistry.h"
#include "controls/themes/TBWViewers.h"
#include "controls/toolbar/TBCommon.h"
#include "controls/toolbar/TBImageList.h"
#include "controls/toolbar/TBMenuFont.h"
#include "controls/toolbar/TBView.h"
#include "controls/toolbar/TBPopupWindow.h"
#include "platform/classes/forms/Application.h"
#include "platform/classes/graphics/Bitmap.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/classes/graphics/Font.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/win/gdi/Text.h"
#include "MeasureCanvas.h"
#include "TBWTestTheme.h"

namespace {

class ThemedViewers : public ::testing::Test {
protected:
  void SetUp() override
  {
    THeadlessDisplay::Use();
    SetBuiltinFontOnly(true);
    Themes = std::make_unique<TTestThemeScope>(std::initializer_list<const char*>{"Test"});
    // A single 16 x 16 strip gives the list one image, so image index 0 is in range and index 5 is
    // not.
    TBitmap strip;
    strip.SetSize(16, 16);
    Images.SetImagesBitmap(&strip);
    Root.SetSubMenuImages(&Images);
  }
  void TearDown() override
  {
    // The views go first, then the theme scope, then the font switch is undone.
    Views.clear();
    Themes.reset();
    SetBuiltinFontOnly(false);
  }
  // Each call appends a new view over the shared root. The vector holds unique_ptrs, so a
  // reference returned earlier stays valid when the vector grows.
  TTBView& View(bool Toolbar, TTBViewAxis Axis = tbaHorizontal)
  {
    Views.push_back(std::make_unique<TTBView>(nullptr, nullptr, &Root, nullptr, Toolbar, false, false));
    Views.back()->SetAxis(Axis);
    return *Views.back();
  }
  // Ownership of each new item passes to the root through Add. The default ImageIndex of -1 leaves
  // the item without an image.
  template <class T = TTBWItem>
  T* Add(const char* Caption, int ImageIndex = -1)
  {
    auto* item = new T(nullptr);
    item->SetCaption(Caption);
    item->SetImageIndex(ImageIndex);
    // Toolbar buttons with an image show their caption only when asked to.
    item->SetDisplayMode(nbdmImageAndText);
    Root.Add(item);
    return item;
  }
  TSize Measure(TTBView& V, TTBCustomItem* Item) { return Canvas.Item(V, Item); }
  // Clearing the record first makes index 0 of Calls() the first call of this paint.
  void Paint(TTBView& V, TTBCustomItem* Item, const TRect& R, bool Selected, bool Pushed)
  {
    TTestTheme::Calls().clear();
    V.FindViewerOfItem(Item)->Paint(&Canvas.Canvas, R, Selected, Pushed, false);
  }

  std::unique_ptr<TTestThemeScope> Themes;
  TTBImageList Images{nullptr};
  TTBRootItem Root{nullptr};
  TMeasureCanvas Canvas;
  // Owns every view made by View(); emptied in TearDown.
  std::vector<std::unique_ptr<TTBView>> Views;
};

TEST_F(ThemedViewers, ToolbarItemSizesFollowTheThemesMetrics)
{
  TTBView& bar = View(true);
  const TSize text = Canvas.Text("Abc");
  TTBWItem* plain = Add("Abc", 0);
  auto* split = Add<TTBWSubmenuItem>("Abc", 0);
  split->SetDropdownCombo(true);
  auto* arrow = Add<TTBWSubmenuItem>("Abc");
  arrow->SetOptions(tboDropdownArrow);
  auto* above = Add<TTBWSubmenuItem>("Abc", 0);
  above->SetOptions(tboDropdownArrow);
  above->SetLayout(tbwlGlyphTop);
  TTBWItem* wide = Add("Abc");
  wide->SetMinWidth(100);
  wide->SetMinHeight(30);

  // Caption, 4 of spacing, a 16-pixel image and one pixel more for a wide viewer.
  const int plainWidth = 6 + text.cx + 4 + 16 + 1;
  // The larger of the caption's height with 6 of margin and the 16-pixel image with 6 of margin.
  const int plainHeight = std::max<int>(6 + text.cy, 16 + 6);
  // The split combo adds an 11-pixel arrow part. An image-less dropdown adds 4 + 8 after the
  // caption. Glyph-top stacks the 16-pixel image over the caption. The minimum sizes override
  // everything. If "Abc" were 20 x 13, plain would be 6 + 20 + 4 + 16 + 1 = 47 wide and max(19,
  // 22) = 22 high.
  struct {
    TTBCustomItem* Item;
    TSize Expected;
  } cases[] = {
      {plain, {plainWidth, plainHeight}},
      {split, {plainWidth + 11, plainHeight}},
      {arrow, {6 + text.cx + 4 + 8, 6 + text.cy}},
      // The arrow beside the image, above the caption.
      {above, {std::max<int>({6 + text.cx + 4, 16 + 7, 8 + 16 + 9}), 6 + text.cy + 16}},
      {wide, {100, 30}},
  };
  for (auto& c : cases) {
    TSize size = Measure(bar, c.Item);
    EXPECT_EQ(size.cx, c.Expected.cx) << c.Item->Caption();
    EXPECT_EQ(size.cy, c.Expected.cy) << c.Item->Caption();
  }
}

TEST_F(ThemedViewers, VerticalToolbarCaptionsRunDownwards)
{
  TTBView& bar = View(true, tbaVertical);
  TTBWItem* item = Add("Abc");
  // Running downwards, the caption's width sets the height and the font's height sets the width.
  const int width = TextWidthOnDC(Canvas.Canvas.Handle(), "Abc", true);
  TSize size = Measure(bar, item);
  EXPECT_EQ(size.cy, 6 + width + 4);
  EXPECT_EQ(size.cx, 6 + Canvas.Metrics().tmHeight);
}

TEST_F(ThemedViewers, MenuItemSizesReserveTheImageColumnAndShortcut)
{
  // With no image list the image column is sized from the menu font.
  Root.SetSubMenuImages(nullptr);
  TTBView& menu = View(false);
  TTBWItem* plain = Add("Ouvrir");
  TTBWItem* shortcut = Add("Ouvrir\tCtrl+O");
  const TSize text = Canvas.Text("Ouvrir");
  const TEXTMETRICA tm = Canvas.Metrics();
  // Without an image list the row still holds a 16-pixel image.
  const int height = std::max<int>(text.cy + tm.tmExternalLeading, 16) + 2 + 2;
  // The image column of a list-less item is as wide as a text row with margins.
  const int column = tm.tmHeight + tm.tmExternalLeading + 4;
  // Caption, one pixel, the image column, margins of 2 and 2, and a square one row high at the
  // right.
  const int width = text.cx + 1 + column + 2 + 2 + height;
  EXPECT_EQ(PopupMarginOf(menu.FindViewerOfItem(plain)), column);
  TSize size = Measure(menu, plain);
  EXPECT_EQ(size.cx, width);
  EXPECT_EQ(size.cy, height);
  size = Measure(menu, shortcut);
  // The shortcut adds its own width plus the row height less 6.
  EXPECT_EQ(size.cx, width + Canvas.Text("Ctrl+O").cx + height - 6);

  // With the fonts of the system the context's own font is taller than the
  // menu font: the column still follows the menu font.
  SetBuiltinFontOnly(false);
  // Read again after the switch, so the expected column follows the system menu font.
  const TEXTMETRICA menuMetrics = Canvas.Metrics();
  EXPECT_EQ(PopupMarginOf(menu.FindViewerOfItem(plain)), menuMetrics.tmHeight + menuMetrics.tmExternalLeading + 4);
}

TEST_F(ThemedViewers, PopupMarginWithoutVerticalMarginsOrImagesIsTheRowHeight)
{
  // With the menu item margins at zero, the 4 that the previous test added to the column is gone.
  TTestTheme::Settings()["Test"].MenuItemMargins = ItemMarginSet{0, 0, 0, 0};
  Root.SetSubMenuImages(nullptr);
  TTBView& menu = View(false);
  TTBWItem* item = Add("Ouvrir");
  const TEXTMETRICA tm = Canvas.Metrics();
  EXPECT_EQ(PopupMarginOf(menu.FindViewerOfItem(item)), tm.tmHeight + tm.tmExternalLeading);
}

TEST_F(ThemedViewers, SplitItemPushedThroughItsArrowPaintsTwoParts)
{
  TTBView& bar = View(true);
  auto* split = Add<TTBWSubmenuItem>("Abc", 0);
  split->SetDropdownCombo(true);
  split->SetChecked(true);
  // Painted selected and pushed. The arrow part takes the push and the button part keeps the
  // check.
  Paint(bar, split, TRect(0, 0, 50, 22), true, true);
  auto& calls = TTestTheme::Calls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0].Op, "ItemFrame");
  // 50 - 39 = 11, the same arrow width the size test adds for a split item.
  EXPECT_EQ(calls[0].R, TRect(0, 0, 39, 22));
  EXPECT_EQ(calls[0].Info.ComboPart, CP_SPLITLEFT);
  EXPECT_EQ(calls[0].Info.Pushed, 0);
  EXPECT_EQ(calls[0].Info.Checked, 1);
  EXPECT_EQ(calls[0].Info.IsPopupParent, 1);
  EXPECT_EQ(calls[1].Op, "ItemFrame");
  EXPECT_EQ(calls[1].R, TRect(39, 0, 50, 22));
  EXPECT_EQ(calls[1].Info.ComboPart, CP_SPLITRIGHT);
  EXPECT_EQ(calls[1].Info.Pushed, 1);
  EXPECT_EQ(calls[1].Info.Checked, 0);
  // What follows sees the button part again.
  for (size_t i = 2; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].Info.ComboPart, CP_SPLITLEFT) << calls[i].Op;
    EXPECT_EQ(calls[i].Info.Checked, 1) << calls[i].Op;
  }
}

TEST_F(ThemedViewers, DropdownArrowIsPaintedAtTheEdgeAndTheCaptionMakesRoom)
{
  TTBView& bar = View(true);
  auto* item = Add<TTBWSubmenuItem>("Abc");
  item->SetOptions(tboDropdownArrow);
  Paint(bar, item, TRect(0, 0, 40, 22), true, false);
  EXPECT_EQ(TTestTheme::Ops(), (std::vector<std::string>{"ItemFrame", "DropdownArrow", "Caption"}));
  auto& calls = TTestTheme::Calls();
  EXPECT_EQ(calls[0].Info.ComboPart, CP_COMBO);
  EXPECT_EQ(calls[0].Info.HoverKind, HK_HOVER);
  // With 8 for the arrow and 3 of inset this is 29 to 37.
  EXPECT_EQ(calls[1].R, TRect(40 - 8 - 3, 0, 40 - 3, 22));
  // The caption is centred in the rest, inside a 2-pixel border.
  EXPECT_EQ(calls[2].R, TRect(2, 2, 40 - 8 - 2, 20));
  EXPECT_EQ(calls[2].Extra & (DT_CENTER | DT_VCENTER), UINT(DT_CENTER | DT_VCENTER));
}

TEST_F(ThemedViewers, GlyphTopStacksImageOverCaptionWithTheArrowBesideTheImage)
{
  TTBView& bar = View(true);
  auto* item = Add<TTBWSubmenuItem>("Abc", 0);
  item->SetOptions(tboDropdownArrow);
  item->SetLayout(tbwlGlyphTop);
  const int textHeight = Canvas.Text("Abc").cy;
  Paint(bar, item, TRect(0, 0, 40, 44), false, false);
  EXPECT_EQ(TTestTheme::Ops(), (std::vector<std::string>{"ItemFrame", "DropdownArrow", "Caption", "ItemImage"}));
  auto& calls = TTestTheme::Calls();
  // Image and arrow share a row centred above the caption; the frame keeps
  // its whole width, as the arrow takes no strip of its own.
  const int top = (44 - 16 - 2 - textHeight) / 2;
  EXPECT_EQ(calls[0].R, TRect(0, 0, 40, 44));
  EXPECT_EQ(calls[1].R, TRect(26, top, 34, top + 16));
  // The image moves left by half the arrow's width: 2 + (36 - 16) / 2 - 3.
  EXPECT_EQ(calls[3].R, TRect(9, top, 25, top + 16));
  // The caption is centred under the image row, across by its format.
  EXPECT_EQ(calls[2].R.Top, 19 + (42 - 19 - textHeight) / 2);
  EXPECT_EQ(calls[2].Extra & (DT_CENTER | DT_VCENTER), UINT(DT_CENTER));
}

TEST_F(ThemedViewers, AlwaysSelectFirstOpensWithTheFirstItemSelected)
{
  // The application is initialised before CreatePopup builds a popup window.
  Application()->Initialize();
  TTBWSubmenuItem sub(nullptr);
  for (const char* caption : {"Un", "Deux"}) {
    auto* item = new TTBWItem(nullptr);
    item->SetCaption(caption);
    sub.Add(item);
  }
  // Only when the option is on does the new popup's view start with a selection, and then it is
  // the first item.
  for (bool always : {false, true}) {
    sub.SetAlwaysSelectFirst(always);
    // The window is released at the end of each pass, before the next option is tried.
    std::unique_ptr<TTBPopupWindow> window(
        sub.CreatePopup(nullptr, nullptr, false, false, false, TPoint(100, 100), tbpaLeft));
    TTBItemViewer* selected = window->View()->Selected();
    EXPECT_EQ(selected ? selected->Item() : nullptr, always ? sub.Items(0) : nullptr) << always;
  }
}

TEST_F(ThemedViewers, ImageIndexBeyondTheListPaintsNeitherImageNorCheck)
{
  TTBView& bar = View(true);
  // The list holds one image, so index 5 is beyond it.
  TTBWItem* item = Add("Abc", 5);
  item->SetChecked(true);
  Paint(bar, item, TRect(0, 0, 50, 22), false, false);
  // The check has no image to frame, so only frame and caption are painted.
  EXPECT_EQ(TTestTheme::Ops(), (std::vector<std::string>{"ItemFrame", "Caption"}));
}

TEST_F(ThemedViewers, MenuItemPaintsFrameCaptionShortcutThenCheck)
{
  Root.SetSubMenuImages(nullptr);
  TTBView& menu = View(false);
  TTBWItem* item = Add("Ouvrir\tCtrl+O");
  item->SetChecked(true);
  Paint(menu, item, TRect(0, 0, 120, 20), false, false);
  EXPECT_EQ(TTestTheme::Ops(), (std::vector<std::string>{"MenuItemFrame", "Caption", "Caption", "CheckGlyph"}));
  auto& calls = TTestTheme::Calls();
  const int column = PopupMarginOf(menu.FindViewerOfItem(item));
  EXPECT_EQ(calls[1].Text, "Ouvrir");
  // One pixel of border, the image column, then 2 of gap.
  EXPECT_EQ(calls[1].R.Left, 1 + column + 2);
  EXPECT_EQ(calls[2].Text, "Ctrl+O");
  // The shortcut starts its width and one row height (margins inside) before
  // the right edge and runs to it; its width is taken in the item's font,
  // whatever font the caption's drawing left on the context.
  Canvas.Canvas.RequiredState({csHandleValid, csFontValid});
  const int width = TextWidthOnDC(Canvas.Canvas.Handle(), "Ctrl+O", true);
  // E.g. a 40-pixel shortcut in a 20-high row starts at 120 - 16 - 40 = 64.
  EXPECT_EQ(calls[2].R.Left, 120 - (20 - 4) - width);
  EXPECT_EQ(calls[2].R.Right, 120);
  // The check sits in the image column: as wide as the item is high.
  EXPECT_EQ(calls[3].R, TRect(0, 2, 20, 18));

  // The fonts of the system, where the context's own font is wider than the
  // menu font.
  SetBuiltinFontOnly(false);
  Paint(menu, item, TRect(0, 0, 120, 20), false, false);
  // The font state is refreshed before measuring, so the width comes from the newly selected
  // system font.
  Canvas.Canvas.RequiredState({csHandleValid, csFontValid});
  const int systemWidth = TextWidthOnDC(Canvas.Canvas.Handle(), "Ctrl+O", true);
  ASSERT_EQ(calls[2].Text, "Ctrl+O");
  EXPECT_EQ(calls[2].R.Left, 120 - (20 - 4) - systemWidth);
}

TEST_F(ThemedViewers, AdjustFontAndDrawImageEventsSeeTheStateFlags)
{
  TTBView& bar = View(true);
  TTBWItem* item = Add("Abc", 0);
  // A disabled item, painted unselected: both events see flags of 1.
  item->SetEnabled(false);
  struct TSpy {
    unsigned FontFlags = 0, ImageFlags = 0;
    TRect ImageRect;
    void AdjustFont(TTBCustomItem*, TTBItemViewer*, TFont* Font, int Flags)
    {
      FontFlags = unsigned(Flags);
      // Adding italic makes a font change visible to whatever draws the caption afterwards.
      Font->SetStyle(Font->Style() + fsItalic);
    }
    void DrawImage(TTBCustomItem*, TTBItemViewer*, TCanvas*, TRect R, TPoint, int Flags)
    {
      ImageRect = R;
      ImageFlags = unsigned(Flags);
    }
  } spy;
  item->OnAdjustFont = TAdjustFontEvent(&spy, &TSpy::AdjustFont);
  item->OnDrawImage = TDrawImageEvent(&spy, &TSpy::DrawImage);
  Paint(bar, item, TRect(0, 0, 50, 22), false, false);
  EXPECT_EQ(spy.FontFlags, 1u);
  EXPECT_EQ(spy.ImageFlags, 1u);
  // Centred in the image column of a glyph-left item: 2 + (18 - 16) / 2.
  EXPECT_EQ(spy.ImageRect, TRect(3, 3, 19, 19));
}

TEST_F(ThemedViewers, SeparatorSizes)
{
  // The theme gives toolbar separators 6 pixels.
  TTestTheme::Settings()["Test"].Metrics[TMI_TLBR_SEPARATORSIZE] = 6;
  TTBView& bar = View(true);
  TTBView& menu = View(false);
  auto* themed = Add<TTBWSeparatorItem>("");
  auto* fixed = Add<TTBWSeparatorItem>("");
  fixed->SetSize(5);
  auto* none = Add<TTBWSeparatorItem>("");
  none->SetSize(0);
  auto* negative = Add<TTBWSeparatorItem>("");
  negative->SetSize(-5);
  // A negative size is stored as -1, the same as a separator with no size of its own.
  EXPECT_EQ(negative->Size(), -1);

  EXPECT_EQ(Measure(bar, themed).cx, 6);
  EXPECT_EQ(Measure(bar, fixed).cx, 5);
  EXPECT_EQ(Measure(bar, fixed).cy, 5);
  // In a menu a fixed size sets only the height; the width stays 0.
  EXPECT_EQ(Measure(menu, fixed).cx, 0);
  EXPECT_EQ(Measure(menu, fixed).cy, 5);
  EXPECT_EQ(Measure(bar, none).cx, 0);
  // No theme size for menus: the framework's own (two thirds of a text line).
  EXPECT_EQ(Measure(menu, themed).cy, DivideAwayFromZero(Canvas.Metrics().tmHeight * 2, 3));

  // A zero-size separator makes no theme call.
  Paint(bar, none, TRect(0, 0, 0, 0), false, false);
  EXPECT_TRUE(TTestTheme::Calls().empty());
  Paint(menu, themed, TRect(0, 0, 80, 8), false, false);
  ASSERT_EQ(TTestTheme::Calls().size(), 1u);
  EXPECT_EQ(TTestTheme::Calls()[0].Extra, 1) << "a popup's separator runs across";
  Paint(bar, themed, TRect(0, 0, 6, 22), false, false);
  EXPECT_EQ(TTestTheme::Calls()[0].Extra, 0) << "a toolbar's separator stands upright";
}

TEST(ThemedFontSettings, SizeIsAPercentageAndAssignFiresOnce)
{
  THeadlessDisplay::Use();
  TFontSettings settings;
  // The size is a percentage of the font's own size: 150 of 9 points is 13.5, rounded to 14.
  settings.SetSize(150);
  // Bold forced on and italic forced off, overriding the font's italic.
  settings.SetBold(tsTrue);
  settings.SetItalic(tsFalse);
  TFont font;
  font.SetSize(9);
  font.SetStyle(TFontStyles{fsItalic});
  ApplyFontSettings(settings, &font);
  EXPECT_EQ(font.Size(), 14);
  EXPECT_TRUE(font.Style().Contains(fsBold));
  EXPECT_FALSE(font.Style().Contains(fsItalic));

  struct TCounter {
    int Count = 0;
    void Changed(TObject*) { ++Count; }
  } counter;
  TFontSettings copy;
  copy.OnChange = TNotifyEvent(&counter, &TCounter::Changed);
  copy.Assign(&settings);
  EXPECT_EQ(counter.Count, 1);
  // Assigning equal settings a second time raises no change event.
  copy.Assign(&settings);
  EXPECT_EQ(counter.Count, 1) << "nothing differed";
  EXPECT_EQ(copy.Size(), 150);
}

}  // namespace
