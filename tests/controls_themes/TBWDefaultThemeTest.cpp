// The Default theme's colours, sizes, metrics and features on both paths, and
// the plain path on a system without the visual-style module.
#include <cstdlib>

#include "DefaultThemeFixture.h"
#include "controls/themes/TBWColors.h"
#include "controls/themes/TBWConsts.h"
#include "controls/themes/TBWThemeRegistry.h"
#include "controls/themes/detail/TBWThemeHelpers.h"

namespace {

// Reads a colour property of part 0, state 0 from a visual-style handle. The call must return a
// non-negative result, or the test fails; the colour starts at 0, so a failed read shows up as
// black in the comparisons.
COLORREF StyleColor(HTHEME theme, int property)
{
  COLORREF color = 0;
  EXPECT_GE(VisualStyles().GetThemeColor(theme, 0, 0, property, &color), 0);
  return color;
}

// On the plain path each view kind is mapped to its fill colour. The table also checks a kind with
// no named constant, which takes the toolbar colour, and kind 0, which falls to clBtnFace.
TEST_F(DefaultThemeTest, ColoursOnThePlainPath)
{
  SetPath(false);
  ASSERT_FALSE(Styled());
  EXPECT_EQ(Theme->ToolbarColor(), clBtnFace);
  EXPECT_EQ(Theme->ToolbarTextColor(), clBtnText);
  EXPECT_EQ(Theme->StatusBarColor(), clBtnFace);
  // A quarter of the face over the window colour, snapped to the screen.
  EXPECT_EQ(ColorToRGB(Theme->DockPanelColor()),
            ColorToRGB(NearestMixedColor(TColor(GetSysColor(COLOR_BTNFACE)), TColor(GetSysColor(COLOR_WINDOW)), 64)));

  // The popup and chevron popup views take the menu colour held in the theme system state, not a
  // theme-specific colour.
  const TColor menu = ThemeSystemState().MenuColor;
  const struct {
    std::uint32_t ViewKind;
    TColor Color;
  } views[] = {
      {VT_TOOLBAR, Theme->ToolbarColor()},
      {VT_MENUBAR | VT_FLOATING, Theme->ToolbarColor()},
      {VT_POPUPMENU, menu},
      {VT_LISTBOX, clWindow},
      {VT_TOOLBOXPOPUP, Theme->ToolbarColor()},
      {VT_CHEVRONPOPUP, menu},
      {0x2010, Theme->ToolbarColor()},
      {VT_DOCKPANEL | 3, Theme->DockPanelColor()},
      {VT_STATUSBAR, Theme->StatusBarColor()},
      {0, clBtnFace},
  };
  // Kinds are printed in hex on failure, so the flag bits of a failing row can be read.
  for (const auto& v : views)
    EXPECT_EQ(Theme->GetViewColor(v.ViewKind), v.Color) << std::hex << v.ViewKind;
}

// The scheme is selected first and the change message is sent afterwards; the expected value is
// read only after the theme manager window has handled that message.
TEST_F(DefaultThemeTest, DockPanelColourFollowsASchemeChange)
{
  SetPath(false);
  SelectSysColorScheme(TSysColorScheme::FlatGrey);
  SendMessage(ThemeManagerWindow(), WM_SYSCOLORCHANGE, 0, 0);
  // Face 192 and a white window: (192 * 64 + 255 * 191) shr 8 = 238.
  EXPECT_EQ(ColorToRGB(Theme->DockPanelColor()), RGB(238, 238, 238));
}

// Handles[3] is the handle the TP_BUTTON parts are queried on elsewhere in this file, and
// Handles[7] the one SP_PANE is queried on. Each theme colour is compared in RGB against the
// colour read from that handle.
TEST_F(DefaultThemeTest, ColoursOnTheStyledPathComeFromTheVisualStyles)
{
  SetPath(true);
  ASSERT_TRUE(Styled());
  const TThemeSystemState& system = ThemeSystemState();
  EXPECT_EQ(ColorToRGB(Theme->ToolbarColor()), StyleColor(system.Handles[3], TMT_FILLCOLOR));
  EXPECT_EQ(ColorToRGB(Theme->ToolbarTextColor()), StyleColor(system.Handles[3], TMT_TEXTCOLOR));
  EXPECT_EQ(ColorToRGB(Theme->StatusBarColor()), StyleColor(system.Handles[7], TMT_FILLCOLOR));
  // The dock panel mixes the styled toolbar colour, converted to RGB first, with the window colour
  // at weight 64 of 256.
  EXPECT_EQ(ColorToRGB(Theme->DockPanelColor()),
            ColorToRGB(NearestMixedColor(TColor(ColorToRGB(Theme->ToolbarColor())), TColor(GetSysColor(COLOR_WINDOW)), 64)));
  // Back on the plain path the theme hears the change and returns to the face.
  SetPath(false);
  EXPECT_EQ(Theme->ToolbarColor(), clBtnFace);
}

// The test passes when the brightness of each face differs from that of clBtnText by more than
// 100.
TEST_F(DefaultThemeTest, StyledCaptionsStayReadableUnderDarkSystemColours)
{
  // Captions are written in clBtnText on the styles' toolbar and status
  // faces: under dark system colours those faces must be dark as well.
  SetPath(true);
  ASSERT_TRUE(Styled());
  // The dark scheme is applied and then announced, in the same order as in the scheme-change test
  // above.
  SelectSysColorScheme(TSysColorScheme::Dark);
  SendMessage(ThemeManagerWindow(), WM_SYSCOLORCHANGE, 0, 0);
  const int text = themes_detail::Brightness(clBtnText);
  for (TColor face : {Theme->ToolbarColor(), Theme->StatusBarColor(), Theme->DockPanelColor()})
    EXPECT_GT(std::abs(themes_detail::Brightness(face) - text), 100) << std::hex << ColorToRGB(face);
}

TEST_F(DefaultThemeTest, ItemColoursByState)
{
  // Every expected value is computed inside the loop, after SetPath, so each path is checked
  // against its own view and toolbar colours.
  for (bool styled : {false, true}) {
    SetPath(styled);
    // The menu text colour is read after the path is set, so it comes from that path's system
    // state.
    const TColor menuText = ThemeSystemState().MenuTextColor;
    const std::uint32_t active = IO_APPACTIVE;
    const struct {
      TTBWItemInfo Info;
      TColor Text, Fill;
    } cases[] = {
        {Item(VT_POPUPMENU, active, false), clGrayText, Theme->GetViewColor(VT_POPUPMENU)},
        {Item(VT_POPUPMENU, active, true, HK_HOVER), clHighlightText,
         styled ? Theme->GetViewColor(VT_POPUPMENU) : TColor(clHighlight)},
        {Item(VT_POPUPMENU, active), menuText, Theme->GetViewColor(VT_POPUPMENU)},
        {Item(VT_MENUBAR, IO_TOOLBARSTYLE), clGrayText, Theme->ToolbarColor()},
        {Item(VT_MENUBAR, IO_TOOLBARSTYLE | active), clBtnText, Theme->ToolbarColor()},
        {Item(VT_TOOLBAR, IO_TOOLBARSTYLE, true, HK_HOVER), clBtnText, Theme->ToolbarColor()},
        {Item(VT_CHEVRONPOPUP, IO_TOOLBARSTYLE | active), clBtnText, Theme->GetViewColor(VT_CHEVRONPOPUP)},
    };
    for (const auto& c : cases) {
      EXPECT_EQ(Theme->GetItemTextColor(c.Info), c.Text) << styled << " " << std::hex << c.Info.ViewKind;
      EXPECT_EQ(Theme->GetItemFillColor(c.Info), c.Fill) << styled << " " << std::hex << c.Info.ViewKind;
    }
    // Images: a chevron popup and a hot popup item sit on the toolbar colour.
    EXPECT_EQ(Theme->GetImageBackColor(Item(VT_CHEVRONPOPUP, IO_TOOLBARSTYLE)), Theme->ToolbarColor());
    EXPECT_EQ(Theme->GetImageBackColor(Item(VT_POPUPMENU, 0, true, HK_HOVER)), Theme->ToolbarColor());
    EXPECT_EQ(Theme->GetImageBackColor(Item(VT_POPUPMENU, 0)), Theme->GetViewColor(VT_POPUPMENU));
    // A checked toolbar item shifts its image by (1, 1); a merely hovered one does not move it.
    EXPECT_EQ(Theme->GetImageShift(nullptr, Item(VT_TOOLBAR, 1, true, 0, false, true), nullptr), TPoint(1, 1));
    EXPECT_EQ(Theme->GetImageShift(nullptr, Item(VT_TOOLBAR, 1, true, HK_HOVER), nullptr), TPoint(0, 0));
  }
}

TEST_F(DefaultThemeTest, FrameSizesAndViewMargins)
{
  // Floating views take the system's fixed frame size, or the sizing frame size when they are also
  // resizable.
  const TPoint fixed(GetSystemMetrics(SM_CXFIXEDFRAME), GetSystemMetrics(SM_CYFIXEDFRAME));
  const TPoint sizing(GetSystemMetrics(SM_CXSIZEFRAME), GetSystemMetrics(SM_CYSIZEFRAME));
  const struct {
    std::uint32_t ViewKind;
    TPoint Size;
  } frames[] = {
      {VT_POPUPMENU, {3, 3}},        {VT_TOOLBOXPOPUP, {3, 3}},
      {VT_CHEVRONPOPUP, {3, 3}},     {VT_LISTBOX, {1, 1}},
      {VT_TOOLBAR | VT_RESIZABLE, {2, 2}}, {VT_MENUBAR | VT_ITEMSOPAQUE, {2, 2}},
      {VT_DOCKPANEL, {2, 2}},        {VT_TOOLBAR | VT_FLOATING, fixed},
      {VT_TOOLBAR | VT_FLOATING | VT_RESIZABLE, sizing}, {VT_DOCKPANEL | VT_FLOATING, fixed},
      {VT_STATUSBAR, {0, 0}},        {0, {0, 0}},
  };
  for (bool styled : {false, true}) {
    SetPath(styled);
    for (const auto& f : frames) {
      // The size starts at (-1, -1), so a kind the theme leaves unwritten cannot pass by accident.
      TPoint size(-1, -1);
      Theme->GetViewFrameSize(f.ViewKind, size);
      EXPECT_EQ(size, f.Size) << styled << " " << std::hex << f.ViewKind;
    }
    ItemMarginSet margins;
    Theme->GetViewMargins(VT_TOOLBAR | VT_FLOATING, margins);
    EXPECT_EQ((std::vector<int>{margins.Left, margins.Right, margins.Top, margins.Bottom}),
              (std::vector<int>{4, 4, 2, 1}));
    Theme->GetViewMargins(VT_TOOLBAR, margins);
    EXPECT_EQ(margins.Left + margins.Right + margins.Top + margins.Bottom, 0);
  }
}

// Each field is prefilled with -9 so that any margin the theme does not write shows up in the
// result. The values come back in the order Left, Right, Top, Bottom.
std::vector<int> Margins(TTBWTheme& theme, int kind)
{
  ItemMarginSet m{-9, -9, -9, -9};
  theme.GetItemMargins(kind, m);
  return {m.Left, m.Right, m.Top, m.Bottom};
}

TEST_F(DefaultThemeTest, ItemMarginsOnBothPaths)
{
  SetPath(false);
  EXPECT_EQ(Margins(*Theme, MID_TOOLBARITEM), (std::vector<int>{2, 2, 2, 2}));
  EXPECT_EQ(Margins(*Theme, MID_MENUITEM), (std::vector<int>{0, 0, 2, 2}));
  EXPECT_EQ(Margins(*Theme, MID_STATUSPANE), (std::vector<int>{1, 3, 1, 1}));
  // Kind 7 has no named constant here; its margins come back as zeros, not as the -9 fill.
  EXPECT_EQ(Margins(*Theme, 7), (std::vector<int>{0, 0, 0, 0}));

  SetPath(true);
  const TThemeSystemState& system = ThemeSystemState();
  MARGINS caption;
  // On the styled path the toolbar item margins equal the caption margins of the hot TP_BUTTON
  // part.
  ASSERT_GE(VisualStyles().GetThemeMargins(system.Handles[3], nullptr, TP_BUTTON, TS_HOT, TMT_CAPTIONMARGINS, nullptr,
                                           &caption),
            0);
  EXPECT_EQ(Margins(*Theme, MID_TOOLBARITEM),
            (std::vector<int>{caption.cxLeftWidth, caption.cxRightWidth, caption.cyTopHeight, caption.cyBottomHeight}));
  EXPECT_EQ(Margins(*Theme, MID_MENUITEM), (std::vector<int>{0, 0, 2, 2}));
  const RECT box{0, 0, 100, 100};
  RECT content;
  // The status pane margins are the insets of the content rectangle within a 0..100 box. For
  // example, a content rectangle of (2, 1, 97, 99) gives margins 2, 3, 1, 1.
  ASSERT_GE(VisualStyles().GetThemeBackgroundContentRect(system.Handles[7], nullptr, SP_PANE, 0, &box, &content), 0);
  EXPECT_EQ(Margins(*Theme, MID_STATUSPANE),
            (std::vector<int>{content.Left, 100 - content.Right, content.Top, 100 - content.Bottom}));
}

TEST_F(DefaultThemeTest, MetricsAndFeatures)
{
  // These metric ids give the same value on both paths; the unknown ids 0, 11 and 999 give -1.
  const std::pair<int, int> fixedMetrics[] = {{20, 8}, {21, 3}, {32, 1}, {33, 2}, {34, 2}, {35, -1}, {36, 2},
                                              {37, 4}, {50, 6}, {60, 2}, {61, 2}, {62, 1}, {65, 13}, {66, 0},
                                              {0, -1}, {11, -1}, {999, -1}};
  for (bool styled : {false, true}) {
    SetPath(styled);
    for (const auto& [id, value] : fixedMetrics)
      EXPECT_EQ(Theme->GetMetric(id), value) << styled << " id " << id;
    // Dock background painting is the only feature checked here, and it is reported only on the
    // styled path.
    EXPECT_EQ(Theme->HasFeature(TBF_PAINTDOCKBACKGROUND), styled);
    for (int id : {0, 1, 2, 6, 7, 99})
      EXPECT_FALSE(Theme->HasFeature(id)) << id;
    EXPECT_EQ(Theme->GetPopupShadowKind(), PST_WINDOWSXP);
  }
  SetPath(false);
  EXPECT_EQ(Theme->GetMetric(TMI_SPLITBTN_ARROWWIDTH), 11);
  SetPath(true);
  SIZE arrow;
  ASSERT_GE(VisualStyles().GetThemePartSize(ThemeSystemState().Handles[3], nullptr, TP_SPLITBUTTONDROPDOWN, TS_NORMAL,
                                            nullptr, TS_TRUE, &arrow),
            0);
  // On the styled path the split arrow width is the part's true size plus 2; on the plain path it
  // is a fixed 11.
  EXPECT_EQ(Theme->GetMetric(TMI_SPLITBTN_ARROWWIDTH), arrow.cx + 2);
}

TEST_F(DefaultThemeTest, WithoutTheVisualStyleModuleEverythingStaysPlain)
{
  // The library name points to a module that does not exist. The plain path is set before the
  // styled one, so asking for the styled path is a switch that has to load the module.
  SetVisualStyleLibraryName("no-visual-styles-here.dll");
  SetPath(false);
  SetPath(true);  // asked for, but the module cannot be loaded
  EXPECT_FALSE(Styled());
  EXPECT_FALSE(VisualStylesBound());
  // When the module cannot be loaded, every handle in the system state stays null.
  for (HTHEME handle : ThemeSystemState().Handles)
    EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(Theme->ToolbarColor(), clBtnFace);
  EXPECT_EQ(Theme->StatusBarColor(), clBtnFace);
  EXPECT_EQ(Theme->GetMetric(TMI_SPLITBTN_ARROWWIDTH), 11);
  EXPECT_FALSE(Theme->HasFeature(TBF_PAINTDOCKBACKGROUND));
  EXPECT_EQ(Margins(*Theme, MID_TOOLBARITEM), (std::vector<int>{2, 2, 2, 2}));
  // The plain painting: a dock gets no theme background, a hot toolbar item
  // its raised edge.
  Surface.Fill(0x123456);
  Theme->DrawDockBackground(&Canvas, TRect(0, 0, 40, 40), TRect(0, 0, 40, 40), DS_TOP);
  // The dock background leaves the fill colour in place, so nothing was painted.
  EXPECT_EQ(At(20, 20), 0x123456u);
  Theme->DrawItemFrame(&Canvas, TRect(0, 0, 20, 20), Item(VT_TOOLBAR, IO_TOOLBARSTYLE, true, HK_HOVER));
  // The raised edge has a light left column and a dark right column.
  EXPECT_EQ(At(0, 5), Pixel(clBtnHighlight));
  EXPECT_EQ(At(19, 5), Pixel(clBtnShadow));
}

TEST_F(DefaultThemeTest, RegisteredAsDefault)
{
  // The registry is cleared both before and after the test, so no registration leaks into other
  // tests. The theme is found under "default", acquired as "Default" and reports "Default";
  // acquire and release are called in pairs.
  ClearThemeRegistry();
  RegisterDefaultTheme();
  RegisterDefaultTheme();  // a second start-up changes nothing
  ASSERT_TRUE(ThemeExists("default"));
  TTBWTheme* theme = AcquireTheme("Default");
  EXPECT_NE(dynamic_cast<TTBWDefaultTheme*>(theme), nullptr);
  EXPECT_EQ(theme->Name(), "Default");
  ReleaseTheme(theme);
  ClearThemeRegistry();
}

}  // namespace
