/*
 * Checks the Office XP-style theme: its colour table under several system colour schemes and on a
 * low-colour display, how an item's flags map to a state row, its features and metrics, and the
 * pixels its drawing methods leave on a test canvas. Each fixture test starts from the classic
 * scheme at full colour on the headless display. UseScheme publishes a scheme the way the manager
 * does, so the theme has recomputed Colors() before T() reads it. Item builds the item records
 * that the state, colour and drawing calls take. The pixel tests fill a canvas, draw once, and
 * compare chosen points, or a silhouette of one colour, against the table's colours.
 */
#include <gtest/gtest.h>

#include "ThemeTestCanvas.h"
#include "controls/themes/TBWColors.h"
#include "controls/themes/TBWConsts.h"
#include "controls/themes/TBWOfficeXPTheme.h"
#include "controls/themes/TBWThemeManager.h"
#include "controls/themes/TBWThemeRegistry.h"
#include "platform/classes/graphics/Colors.h"
#include "platform/classes/graphics/CustomImageList.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/SysColors.h"

namespace {

class OfficeXPTheme : public ::testing::Test {
protected:
  // The headless display is selected before any scheme is published, so every test starts from
  // classic colours at full depth, whatever an earlier test left behind.
  void SetUp() override
  {
    THeadlessDisplay::Use();
    UseScheme(TSysColorScheme::Classic, false);
  }
  // Undoes each setting a test may change: low colour off, the classic scheme back, and the theme
  // manager freed, so the next test does not inherit them.
  void TearDown() override
  {
    SetLowColorDisplay(false);
    SelectSysColorScheme(TSysColorScheme::Classic);
    FreeThemeManager();
  }
  // The scheme as the manager publishes it, and the theme's colours after
  // the system-change notification.
  void UseScheme(TSysColorScheme Scheme, bool LowColor)
  {
    SelectSysColorScheme(Scheme);
    SetLowColorDisplay(LowColor);
    // Reads the scheme and low-colour flag just set into the system state, so the broadcast that
    // follows carries both to the theme.
    UpdateSystemState();
    BroadcastSystemChange();
  }
  // The table is read on every call, so values taken after a UseScheme reflect the new scheme, not
  // the one in place at SetUp.
  const TOfficeColorTable& T() { return Theme.Colors(); }
  // Built fresh for each test. GlyphsLiveWithTheThemes expects it to be the only live theme when
  // the test starts, with a glyph use count of 1.
  TTBWOfficeXPTheme Theme{"OfficeXP"};
};

// Only the fields these tests vary are set. The toolbar-style option is set exactly when the view
// kind carries a toolbar bit, so Item(VT_POPUPMENU, ...) has no item options and a submenu test
// must set them itself.
TTBWItemInfo Item(std::uint32_t ViewKind, bool Enabled, std::uint8_t HoverKind = HK_NONE, bool Pushed = false,
                  bool Checked = false, bool PopupParent = false)
{
  TTBWItemInfo info;
  info.ViewKind = ViewKind;
  info.ItemOptions = (ViewKind & VT_KINDMASK_TOOLBAR) ? IO_TOOLBARSTYLE : 0;
  info.Enabled = Enabled;
  info.HoverKind = HoverKind;
  info.Pushed = Pushed;
  info.Checked = Checked;
  info.IsPopupParent = PopupParent;
  return info;
}

TEST_F(OfficeXPTheme, ColoursUnderTheClassicScheme)
{
  // Toolbar rows are indexed by the state OfficeToolbarState returns. By StateLookup, 4 is the
  // hover row, 3 the pushed row and 7 the hovered, pushed popup parent.
  EXPECT_EQ(RgbOf(T().ToolbarColor), (TRgb{219, 216, 209}));
  EXPECT_EQ(RgbOf(T().PopupColor), (TRgb{249, 248, 247}));
  EXPECT_EQ(RgbOf(T().DockPanelColor), (TRgb{249, 248, 247}));
  EXPECT_EQ(RgbOf(T().MenuBarColor), (TRgb{212, 208, 200}));
  EXPECT_EQ(RgbOf(T().Toolbar[4].Fill), (TRgb{182, 189, 210}));
  EXPECT_EQ(RgbOf(T().PopupFrameColor), (TRgb{102, 102, 102}));
  EXPECT_EQ(RgbOf(T().Toolbar[3].Fill), (TRgb{133, 146, 181}));
  EXPECT_EQ(RgbOf(T().SeparatorColor), (TRgb{166, 166, 166}));
  EXPECT_EQ(RgbOf(T().GripColor), (TRgb{160, 160, 160}));
  EXPECT_EQ(RgbOf(T().ImageShadowColor), (TRgb{137, 142, 158}));
  EXPECT_EQ(RgbOf(T().StatusFrameColor), (TRgb{228, 226, 221}));
  // Menu hot is the toolbar hot row; the open submenu's parent keeps the
  // toolbar colour inside the popup frame colour.
  EXPECT_EQ(RgbOf(T().Menu[2].Fill), RgbOf(T().Toolbar[4].Fill));
  EXPECT_EQ(RgbOf(T().Toolbar[7].Fill), RgbOf(T().ToolbarColor));
  EXPECT_EQ(RgbOf(T().Toolbar[7].Frame), RgbOf(T().PopupFrameColor));
  // Every mixed entry is an RGB value; idle rows keep no fill.
  EXPECT_GE(T().Toolbar[0].Text, 0);
  EXPECT_EQ(T().Toolbar[0].Fill, clNone);
  EXPECT_EQ(T().Menu[1].Frame, clNone);
}

// Only three mixed values are pinned here. They show that the flat grey faces move the toolbar,
// popup and hover colours away from their classic values.
TEST_F(OfficeXPTheme, ColoursUnderTheFlatGreyScheme)
{
  UseScheme(TSysColorScheme::FlatGrey, false);
  EXPECT_EQ(RgbOf(T().ToolbarColor), (TRgb{202, 202, 202}));
  EXPECT_EQ(RgbOf(T().PopupColor), (TRgb{246, 246, 246}));
  EXPECT_EQ(RgbOf(T().Toolbar[4].Fill), (TRgb{173, 173, 209}));
}

// With low colour every entry is a system colour constant, not a mixed RGB value, so the
// comparisons use the constants directly rather than RgbOf.
TEST_F(OfficeXPTheme, LowColourUsesOnlySystemColours)
{
  UseScheme(TSysColorScheme::Classic, true);
  EXPECT_EQ(T().MenuBarColor, clBtnFace);
  EXPECT_EQ(T().ToolbarColor, clBtnFace);
  EXPECT_EQ(T().PopupColor, clWindow);
  EXPECT_EQ(T().PopupFrameColor, clBtnText);
  EXPECT_EQ(T().ToolbarInactive.CaptionText, clBtnHighlight);
  EXPECT_EQ(T().PanelInactive.CaptionText, clBtnText);
  // The rows are toolbar states 0 to 7 and the columns are Fill, Text and Frame. For example, row
  // 3 (pushed) fills with highlight and writes highlight text, while row 7 keeps the button face
  // framed in button text.
  const TColor toolbar[8][3] = {{clNone, clBtnText, clNone},
                                {clNone, clBtnShadow, clNone},
                                {clWindow, clWindowText, clHighlight},
                                {clHighlight, clHighlightText, clHighlight},
                                {clWindow, clWindowText, clHighlight},
                                {clWindow, clBtnShadow, clHighlight},
                                {clHighlight, clHighlightText, clHighlight},
                                {clBtnFace, clBtnText, clBtnText}};
  for (int s = 0; s < 8; ++s) {
    EXPECT_EQ(T().Toolbar[s].Fill, toolbar[s][0]) << s;
    EXPECT_EQ(T().Toolbar[s].Text, toolbar[s][1]) << s;
    EXPECT_EQ(T().Toolbar[s].Frame, toolbar[s][2]) << s;
  }
  EXPECT_EQ(T().Menu[0].Fill, clNone);
  EXPECT_EQ(T().Menu[1].Text, clGrayText);
  EXPECT_EQ(T().Menu[3].Frame, clHighlight);
  EXPECT_EQ(T().GripColor, clBtnText);
  EXPECT_EQ(T().ImageShadowColor, clBtnFace);
  EXPECT_EQ(T().SeparatorColor, clBtnShadow);
  EXPECT_EQ(T().StatusFrameColor, clBtnShadow);
}

TEST_F(OfficeXPTheme, DarkSchemeKeepsTextReadable)
{
  UseScheme(TSysColorScheme::Dark, false);
  // Menu text is pushed away from the popup colour until it contrasts.
  EXPECT_TRUE(HasContrast(T().Menu[0].Text, T().PopupColor, true, 180));
  // The idle toolbar text is checked against the toolbar colour in the same way as the menu text
  // against the popup colour.
  EXPECT_TRUE(HasContrast(T().Toolbar[0].Text, T().ToolbarColor, true, 180));
}

TEST_F(OfficeXPTheme, StateLookup)
{
  // A case gives the item flags and the row each lookup must return for them.
  struct TCase {
    bool Enabled;
    std::uint8_t Hover;
    bool Pushed, Checked, PopupParent;
    int ToolbarState, MenuState;
  } cases[] = {
      {true, HK_NONE, false, false, false, 0, 0},  {false, HK_NONE, false, false, false, 1, 1},
      {false, HK_DISABLED, false, false, false, 5, 3}, {true, HK_HOVER, false, false, false, 4, 2},
      {true, HK_NONE, true, false, false, 3, 0},   {true, HK_HOVER, true, false, true, 7, 2},
      {true, HK_NONE, false, true, false, 2, 0},   {true, HK_HOVER, false, true, false, 6, 2},
      {false, HK_NONE, true, true, true, 1, 1},
  };
  // The cases show the precedence: a disabled item gives toolbar 1 and menu 1 even when pushed,
  // checked and a popup parent. With HK_DISABLED it gives 5 and 3. The menu lookup ignores pushed
  // and checked: pushed alone gives menu 0, and checked with hover gives 2.
  for (const TCase& c : cases) {
    const TTBWItemInfo info = Item(VT_TOOLBAR, c.Enabled, c.Hover, c.Pushed, c.Checked, c.PopupParent);
    // The flags are streamed so a failure names its case.
    EXPECT_EQ(OfficeToolbarState(info), c.ToolbarState) << c.Enabled << int(c.Hover) << c.Pushed << c.Checked;
    EXPECT_EQ(OfficeMenuState(info), c.MenuState) << c.Enabled << int(c.Hover);
  }
}

TEST_F(OfficeXPTheme, ItemAndFaceColoursOnOpaqueToolbarsAndMenus)
{
  // On an opaque toolbar an idle item is filled with the toolbar colour and framed in button
  // shadow.
  const TTBWItemInfo idle = Item(VT_TOOLBAR | VT_ITEMSOPAQUE, true);
  EXPECT_EQ(Theme.GetItemFillColor(idle), T().ToolbarColor);
  EXPECT_EQ(OfficeItemColors(T(), idle).Frame, clBtnShadow);
  TTBWItemInfo checked = idle;
  // Copied from idle, so the checked flag is the only difference; the face frame becomes the
  // window frame colour.
  checked.Checked = 1;
  EXPECT_EQ(OfficeFaceColors(T(), checked).Frame, clWindowFrame);
  // Off opaque toolbars an idle item has no fill of its own: the view's colour.
  EXPECT_EQ(Theme.GetItemFillColor(Item(VT_TOOLBAR, true)), T().ToolbarColor);
  EXPECT_EQ(Theme.GetItemFillColor(Item(VT_POPUPMENU, true)), T().PopupColor);
  // Popup-menu items take the menu rows; a disabled selected one is framed.
  const TTBWItemInfo disabledSelected = Item(VT_POPUPMENU, false, HK_DISABLED);
  // Menu row 3 is the disabled selected state, so text and frame both come from that row.
  EXPECT_EQ(Theme.GetItemTextColor(disabledSelected), T().Menu[3].Text);
  EXPECT_EQ(OfficeItemColors(T(), disabledSelected).Frame, T().Menu[3].Frame);
}

TEST_F(OfficeXPTheme, IdentityAndMetrics)
{
  EXPECT_EQ(Theme.GetPopupShadowKind(), PST_OFFICEXP);
  // Among ids 0 to 9, only 1, 3 and 7 are reported as features.
  for (int id = 0; id < 10; ++id)
    EXPECT_EQ(Theme.HasFeature(id), id == 1 || id == 3 || id == 7) << id;
  // Pairs of metric id and expected value; id 11 is expected to read -1.
  const std::pair<int, int> metrics[] = {{10, 12}, {20, 8}, {21, 3}, {32, 5}, {33, 3}, {34, 3}, {35, 3}, {36, 2},
                                         {37, 2},  {50, 6}, {60, 1}, {61, 2}, {62, 2}, {65, 14}, {66, 1}, {11, -1}};
  for (auto [id, value] : metrics)
    EXPECT_EQ(Theme.GetMetric(id), value) << id;
  TPoint size;
  // A popup menu's frame is 1 pixel across and 2 down; a chevron popup's is 2 by 2.
  Theme.GetViewFrameSize(VT_POPUPMENU, size);
  EXPECT_EQ(size, TPoint(1, 2));
  Theme.GetViewFrameSize(VT_CHEVRONPOPUP, size);
  EXPECT_EQ(size, TPoint(2, 2));
  Theme.GetViewFrameSize(VT_TOOLBAR | VT_RESIZABLE, size);
  EXPECT_EQ(size, TPoint(2, 2)) << "a docked resizable toolbar keeps the docked frame";
  // A hot image lifts by a pixel, a checked one stays.
  EXPECT_EQ(Theme.GetImageShift(nullptr, Item(VT_TOOLBAR, true, HK_HOVER), nullptr), TPoint(-1, -1));
  EXPECT_EQ(Theme.GetImageShift(nullptr, Item(VT_TOOLBAR, true, HK_HOVER, false, true), nullptr), TPoint(0, 0));
}

TEST_F(OfficeXPTheme, PopupFrameJoinsTheOpenParentItem)
{
  // The popup (20, 20, 60, 50) lies over its item's last row or column; the
  // shared stretch of that line, one pixel shorter at each end, takes the
  // item's colour and the rest of the border stays whole. An item that only
  // abuts the popup keeps its own edge line between them: nothing to join.
  const TRect popup(20, 20, 60, 50);
  // For example, the item above (30, 11, 45, 21) overlaps the popup's top row y = 20 from x 30 to
  // 44. One pixel off each end leaves the joint (31, 20, 44, 21). The wider item is first clipped
  // to the popup's 20 to 60, then shortened to 21 to 59.
  const struct {
    const char* Where;
    TRect Item;
    TRect Joint;
  } cases[] = {
      {"item above", TRect(30, 11, 45, 21), TRect(31, 20, 44, 21)},
      {"item below", TRect(30, 49, 45, 60), TRect(31, 49, 44, 50)},
      {"item left", TRect(5, 25, 21, 40), TRect(20, 26, 21, 39)},
      {"item right", TRect(59, 25, 70, 40), TRect(59, 26, 60, 39)},
      {"item wider than the popup", TRect(10, 11, 70, 21), TRect(21, 20, 59, 21)},
      {"item abutting", TRect(30, 10, 45, 20), TRect()},
  };
  const TRgb frame = RgbOf(T().PopupFrameColor), joint = RgbOf(T().ToolbarColor);
  for (const auto& c : cases) {
    // A new black canvas for each case, so paint left by one case cannot satisfy the next.
    TThemeTestCanvas canvas(80, 60);
    canvas.Fill(clBlack);
    PopupFramePaintState state;
    state.ViewKind = VT_POPUPMENU;
    state.ParentRect = c.Item;
    Theme.DrawPopupFrame(canvas.Canvas(), popup, state);
    int wrong = 0;
    // Walks every pixel of the popup: the joint wants the toolbar colour, the rest of the border
    // the frame colour, and the inside the popup colour.
    for (int y = popup.Top; y < popup.Bottom; ++y)
      for (int x = popup.Left; x < popup.Right; ++x) {
        const bool border = x == popup.Left || x == popup.Right - 1 || y == popup.Top || y == popup.Bottom - 1;
        const bool shared = x >= c.Joint.Left && x < c.Joint.Right && y >= c.Joint.Top && y < c.Joint.Bottom;
        const TRgb want = shared ? joint : border ? frame : RgbOf(T().PopupColor);
        // Mismatches are counted rather than asserted one by one, so a broken case reports once
        // with its name.
        wrong += canvas.At(x, y) != want;
      }
    EXPECT_EQ(wrong, 0) << c.Where;
    // (35, 15) is above the popup, inside the "item above" rectangle, so the black fill must
    // survive there.
    EXPECT_EQ(canvas.At(35, 15), (TRgb{0, 0, 0})) << c.Where << ": the item itself is not painted here";
  }
}

TEST_F(OfficeXPTheme, MenuItemImageColumnAndSeparator)
{
  TThemeTestCanvas c(100, 20);
  c.Fill(clWindow);
  TTBWItemInfo item = Item(VT_POPUPMENU, true, HK_HOVER);
  // With a margin of 20, the image column runs to 22 in the toolbar colour. That is why (0, 10) is
  // toolbar-coloured while (50, 10) has the hot fill.
  item.PopupMargin = 20;
  Theme.DrawMenuItemFrame(c.Canvas(), TRect(0, 0, 100, 20), item);
  // The column (up to PopupMargin + 2) in the toolbar colour, then the hot
  // frame and fill across the item.
  EXPECT_EQ(c.At(0, 10), RgbOf(T().ToolbarColor));
  EXPECT_EQ(c.At(1, 0), RgbOf(T().Menu[2].Frame));
  EXPECT_EQ(c.At(50, 10), RgbOf(T().Menu[2].Fill));
  // The rightmost column keeps the background; the hot fill does not reach it.
  EXPECT_EQ(c.At(99, 10), RgbOf(clWindow));

  c.Fill(clWindow);
  TTBWItemInfo separator = Item(VT_POPUPMENU, true);
  separator.PopupMargin = 20;
  // Under the same margin, the separator keeps the column through x = 21. It leaves 22 to 28 as
  // background and draws its line from 29 to the right edge.
  Theme.DrawSeparatorLine(c.Canvas(), TRect(0, 0, 100, 9), separator, true, false);
  EXPECT_EQ(c.At(21, 1), RgbOf(T().ToolbarColor));
  EXPECT_EQ(c.At(22, 4), RgbOf(clWindow));
  EXPECT_EQ(c.At(28, 4), RgbOf(clWindow));
  EXPECT_EQ(c.At(29, 4), RgbOf(T().MenuSeparatorColor));
  EXPECT_EQ(c.At(99, 4), RgbOf(T().MenuSeparatorColor));
  // A disabled separator paints nothing.
  c.Fill(clWindow);
  // Only the enabled flag changes from the call above, so the unpainted middle shows that the
  // disabled state alone suppresses the line.
  separator.Enabled = 0;
  Theme.DrawSeparatorLine(c.Canvas(), TRect(0, 0, 100, 9), separator, true, false);
  EXPECT_EQ(c.At(50, 4), RgbOf(clWindow));
}

TEST_F(OfficeXPTheme, CheckGlyphAndDropdownArrowPixels)
{
  TThemeTestCanvas c(16, 16);
  c.Fill(clWindow);
  Theme.DrawCheckGlyph(c.Canvas(), TRect(0, 0, 16, 16), Item(VT_TOOLBAR, true, HK_NONE, false, true));
  const TRgb text = RgbOf(T().Toolbar[2].Text);
  // x0 = 6, y0 = 9: the stroke runs (4,7) -> (6,9) -> (10,5).
  for (TPoint p : {TPoint(4, 7), TPoint(5, 8), TPoint(6, 9), TPoint(8, 7), TPoint(10, 5)})
    EXPECT_EQ(c.At(p.x, p.y), text) << p.x << "," << p.y;
  // (11, 5) lies one pixel past the stroke's end at (10, 5) and must stay the background.
  EXPECT_EQ(c.At(11, 5), RgbOf(clWindow));

  c.Fill(clWindow);
  // The arrow is idle, so it uses toolbar row 0 text. Its top row spans x 6 to 10 at y = 7, then
  // narrows to x = 8 at y = 8 and 9; y = 10 below the tip stays clear.
  Theme.DrawDropdownArrow(c.Canvas(), TRect(0, 0, 16, 16), Item(VT_TOOLBAR, true));
  const TRgb arrow = RgbOf(T().Toolbar[0].Text);
  for (TPoint p : {TPoint(6, 7), TPoint(10, 7), TPoint(8, 8), TPoint(8, 9)})
    EXPECT_EQ(c.At(p.x, p.y), arrow) << p.x << "," << p.y;
  EXPECT_EQ(c.At(8, 10), RgbOf(clWindow));
}

TEST_F(OfficeXPTheme, GlyphsLiveWithTheThemes)
{
  // The fixture's Theme is the only user at first, and the shared list holds four glyphs.
  EXPECT_EQ(ThemeGlyphsUseCount(), 1);
  ASSERT_NE(ThemeGlyphs(), nullptr);
  EXPECT_EQ(ThemeGlyphs()->Count(), 4);
  {
    TTBWOfficeXPTheme second("OfficeXP");
    EXPECT_EQ(ThemeGlyphsUseCount(), 2);
  }
  // The second theme's destruction lowers the count, but the list stays because the fixture's
  // Theme still uses it.
  EXPECT_NE(ThemeGlyphs(), nullptr);
}

TEST_F(OfficeXPTheme, PanelCaptionBarFramesOnOrdinaryAndOnDarkFaces)
{
  const TColor panel = TColor(RGB(200, 220, 240));
  PanelCaptionState state;
  state.IsHorizontalCaption = 1;
  state.BorderSizeX = state.BorderSizeY = 2;
  state.ShowCaptionWhenDocked = 1;
  state.EffectiveColor = panel;
  // The small-caption height fixes where the caption strip ends. Its last face row is at 2 + h -
  // 2, just inside the 2-pixel border, and the line towards the client follows at 2 + h - 1.
  const int h = GetSystemMetrics(SM_CYSMCAPTION);
  {
    TThemeTestCanvas c(60, 50);
    Theme.DrawPanelCaptionBar(c.Canvas(), TRect(0, 0, 60, 50), state);
    // The outer pixel is the face and the next one the panel colour; the bottom corner (1, 48)
    // shows the rounding only on the caption side.
    EXPECT_EQ(c.At(0, 30), RgbOf(clBtnFace));
    EXPECT_EQ(c.At(1, 30), RgbOf(panel));
    // Rounded on the caption side only.
    EXPECT_EQ(c.At(1, 1), RgbOf(clBtnFace));
    EXPECT_EQ(c.At(58, 1), RgbOf(clBtnFace));
    EXPECT_EQ(c.At(1, 48), RgbOf(panel));
    // The strip, then its line towards the client.
    EXPECT_EQ(c.At(30, 2 + h - 2), RgbOf(clBtnFace));
    EXPECT_EQ(c.At(30, 2 + h - 1), RgbOf(panel));
  }
  // A face darker than 64: the frame in the panel's colour, then a
  // checkered ring of it and white, then the colour again.
  UseScheme(TSysColorScheme::Dark, false);
  TThemeTestCanvas c(60, 50);
  Theme.DrawPanelCaptionBar(c.Canvas(), TRect(0, 0, 60, 50), state);
  EXPECT_EQ(c.At(0, 30), RgbOf(panel));
  // Two vertically adjacent pixels of the ring must differ, and each must be either the panel
  // colour or white, which is the checkered pattern.
  const TRgb checker[2] = {c.At(1, 30), c.At(1, 31)};
  EXPECT_NE(checker[0], checker[1]);
  for (const TRgb& pixel : checker)
    EXPECT_TRUE(pixel == RgbOf(panel) || pixel == RgbOf(clWhite)) << pixel;
  EXPECT_EQ(c.At(1, 1), RgbOf(panel));
  EXPECT_EQ(c.At(2, 30), RgbOf(panel));
}

TEST_F(OfficeXPTheme, FloatingCloseButtonTakesTheStateOfItsWindow)
{
  FloatingPaintState state = FloatingToolbarState(TPoint(2, 2), 76, 30);
  // The button is visible and pressed. With an active caption its edge takes the pushed row's
  // frame (Toolbar[3]); with an inactive one it takes the inactive caption colour.
  state.CloseButtonState = CDBS_VISIBLE | CDBS_PRESSED;
  const TRect box = GetFloatingCloseButtonRect(state, true);
  struct {
    bool Active;
    TColor Edge;
  } cases[] = {{true, T().Toolbar[3].Frame}, {false, T().ToolbarInactive.Caption}};
  for (const auto& k : cases) {
    state.CaptionActive = k.Active;
    TThemeTestCanvas c(80, 52);
    Theme.DrawFloatingFrame(c.Canvas(), TRect(0, 0, 80, 52), state);
    EXPECT_EQ(c.At(box.Left, box.Top + 5), RgbOf(k.Edge)) << k.Active;
    // The window border at (0, 20) also follows the active state, so both the button and the
    // border are checked for each case.
    EXPECT_EQ(c.At(0, 20), RgbOf(k.Active ? T().ToolbarActive.Border : T().ToolbarInactive.Border));
  }
}

TEST_F(OfficeXPTheme, EditFieldLeavesItsButtonTheLastPixels)
{
  TTBWItemInfo info = Item(VT_TOOLBAR, true, HK_HOVER);
  EditFieldPaintState field;
  field.ButtonWidth = 13;
  field.Button.ButtonType = EBT_DROPDOWN;
  field.Button.State = BPS_HOT;
  TThemeTestCanvas c(60, 20);
  c.Fill(clBlack);
  // The field is 60 wide, so its last pixel is 59 and the 13-pixel button's frame line is at 59 -
  // 13 = 46. Its hot fill starts at 47.
  Theme.DrawEditField(c.Canvas(), TRect(0, 0, 60, 20), info, field);
  // Inside the one-pixel border: the field, then the button's hot frame.
  EXPECT_EQ(c.At(0, 10), RgbOf(T().Toolbar[4].Frame));
  EXPECT_EQ(c.At(40, 10), RgbOf(clWindow));
  EXPECT_EQ(c.At(59 - 13, 10), RgbOf(T().Toolbar[4].Frame));
  EXPECT_EQ(c.At(59 - 13 + 1, 3), RgbOf(T().Toolbar[4].Fill));
}

TEST_F(OfficeXPTheme, ScrollArrowAndCheckControls)
{
  TThemeTestCanvas c(20, 16);
  // Unpressed down arrow: a button-shadow corner at (0, 0) and a face inside.
  Theme.DrawScrollArrowButton(c.Canvas(), TRect(0, 0, 20, 16), SAB_DOWN, false);
  EXPECT_EQ(c.At(0, 0), RgbOf(clBtnShadow));
  EXPECT_EQ(c.At(3, 5), RgbOf(clBtnFace));
  // Twelve pixels across (three quarters of 16), pointing down.
  for (TPoint p : {TPoint(4, 5), TPoint(16, 5), TPoint(10, 11)})
    EXPECT_EQ(c.At(p.x, p.y), RgbOf(T().Toolbar[0].Text)) << p.x << "," << p.y;
  EXPECT_EQ(c.At(10, 12), RgbOf(clBtnFace));

  TThemeTestCanvas box(13, 13);
  box.Fill(clWhite);
  // Unchecked with state 0 returns 0 and leaves the white canvas untouched.
  EXPECT_EQ(Theme.DrawCheckControl(box.Canvas(), TRect(0, 0, 13, 13), false, 0, 3), 0);
  EXPECT_EQ(box.At(0, 0), RgbOf(clWhite));
  // A checked, hot checkbox returns 1 and paints with the hover row: its frame at the corner, the
  // check mark in its text colour and its fill inside.
  EXPECT_EQ(Theme.DrawCheckControl(box.Canvas(), TRect(0, 0, 13, 13), true, CCS_HOT, CCK_CHECKBOX), 1);
  EXPECT_EQ(box.At(0, 0), RgbOf(T().Toolbar[4].Frame));
  EXPECT_EQ(box.At(6, 7), RgbOf(T().Toolbar[4].Text));
  EXPECT_EQ(box.At(2, 10), RgbOf(T().Toolbar[4].Fill));
}

TEST_F(OfficeXPTheme, GlyphPatternsAndSubmenuTriangle)
{
  using Rows = std::vector<std::string>;
  // The chevron in the item's text colour, not moved when pushed.
  for (bool pushed : {false, true}) {
    TThemeTestCanvas c(16, 20);
    c.Fill(clWindow);
    const TTBWItemInfo item = Item(VT_TOOLBAR, true, HK_NONE, pushed);
    // The same silhouette and the same pixel (4, 4) for both pushed values show that the chevron
    // is not offset when pushed.
    Theme.DrawChevronGlyph(c.Canvas(), TRect(0, 0, 16, 20), item);
    const Rows chevron{"##..##..", ".##..##.", "..##..##", ".##..##.", "##..##.."};
    EXPECT_EQ(Silhouette(c, TRect(0, 0, 16, 20), Theme.GetItemTextColor(item)), chevron) << pushed;
    EXPECT_EQ(c.At(4, 4), RgbOf(Theme.GetItemTextColor(item))) << pushed;
  }
  // A submenu item: x = 100 - 2 * 13 / 3 - 1 = 91, y = 20 div 2.
  TThemeTestCanvas menu(100, 20);
  menu.Fill(clWindow);
  TTBWItemInfo submenu = Item(VT_POPUPMENU, true);
  submenu.ItemOptions = IO_SUBMENUITEM;
  Theme.DrawMenuItemFrame(menu.Canvas(), TRect(0, 0, 100, 20), submenu);
  const Rows triangle{"#...", "##..", "###.", "####", "###.", "##..", "#..."};
  // The silhouette is taken only over x 60 to 100, which holds the triangle alone, so the item's
  // text does not disturb it.
  EXPECT_EQ(Silhouette(menu, TRect(60, 0, 100, 20), Theme.GetItemTextColor(submenu)), triangle);
  EXPECT_EQ(menu.At(91, 7), RgbOf(Theme.GetItemTextColor(submenu)));
  EXPECT_EQ(menu.At(94, 10), RgbOf(Theme.GetItemTextColor(submenu)));

  // The 8 x 7 close cross of a panel caption bar.
  const Rows cross{"##....##", ".##..##.", "..####..", "...##...", "..####..", ".##..##.", "##....##"};
  // The cross is drawn in the idle toolbar text colour.
  EXPECT_EQ(PanelCloseGlyph(Theme, T().Toolbar[0].Text), cross);
}

TEST_F(OfficeXPTheme, SizeGripIsTheDefaultsOnTheFace)
{
  // 12 pixels: every group led by a shadow line, then a shadow and a light
  // line; a face corner closes it.
  TThemeTestCanvas c(12, 12);
  c.Fill(clWhite);
  // Part 3 is the one that draws the grip here.
  Theme.DrawStatusBarPart(c.Canvas(), TRect(0, 0, 12, 12), 3);
  for (TPoint p : {TPoint(10, 10), TPoint(9, 10), TPoint(7, 10), TPoint(6, 10)})
    EXPECT_EQ(c.At(p.x, p.y), RgbOf(clBtnShadow)) << p.x << "," << p.y;
  for (TPoint p : {TPoint(8, 10), TPoint(5, 10), TPoint(2, 10)})
    EXPECT_EQ(c.At(p.x, p.y), RgbOf(clBtnHighlight)) << p.x << "," << p.y;
  // The bottom-right corner and the bottom row's left end stay the face, not shadow or light.
  EXPECT_EQ(c.At(11, 11), RgbOf(clBtnFace));
  EXPECT_EQ(c.At(2, 11), RgbOf(clBtnFace));
}

TEST(OfficeXPThemeRegistration, RegistersUnderItsName)
{
  // Outside the fixture, so this test picks the display itself and clears the registry and the
  // manager at the end.
  THeadlessDisplay::Use();
  RegisterOfficeXPTheme();
  // The theme is looked up as "officexp" after registering it; the cast checks that the lookup
  // yields the Office XP class.
  TTBWTheme* theme = AcquireTheme("officexp");
  EXPECT_NE(dynamic_cast<TTBWOfficeXPTheme*>(theme), nullptr);
  ReleaseTheme(theme);
  // Once the only acquired theme is released, no theme holds the shared glyphs and the list is
  // gone.
  EXPECT_EQ(ThemeGlyphs(), nullptr);
  ClearThemeRegistry();
  FreeThemeManager();
}

}  // namespace
