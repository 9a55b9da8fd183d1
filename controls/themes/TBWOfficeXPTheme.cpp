/*
 * Draws toolbar items, menus, popup frames, docked frames and status bar parts in a flat look. The
 * palette is computed into FColors from whether the display is low-colour, and RecomputeColors
 * builds it again. Per-item colours are picked from it by OfficeItemColors and OfficeFaceColors
 * according to the item's state, and a fill of clNone falls back to the view's own colour from
 * GetViewColor. Chevrons and caption buttons reuse DrawItemFrame, and menu item frames reuse
 * DrawMenuImageHighlight and DrawEditBorder.
 */
#include "controls/themes/TBWOfficeXPTheme.h"

#include <algorithm>

#include "controls/themes/TBWColors.h"
#include "controls/themes/TBWConsts.h"
#include "controls/themes/TBWDefaultThemeGlyphs.h"
#include "controls/themes/TBWDrawing.h"
#include "controls/themes/TBWImageStates.h"
#include "controls/themes/TBWThemeManager.h"
#include "controls/themes/TBWThemeRegistry.h"
#include "controls/themes/detail/TBWThemeHelpers.h"
#include "controls/toolbar/TBCommon.h"
#include "controls/toolbar/TBImageList.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/classes/graphics/Brush.h"
#include "platform/classes/graphics/Colors.h"
#include "platform/classes/graphics/Font.h"

using namespace themes_detail;

namespace {

// 8 x 7 close cross of docked frames and caption bars.
constexpr WORD CloseCross[7] = {0xC3, 0x66, 0x3C, 0x18, 0x3C, 0x66, 0xC3};

// Every bit of VT_POPUPMENU must be set, not just one of them.
bool IsPopupMenuView(std::uint32_t ViewKind) { return (ViewKind & VT_POPUPMENU) == VT_POPUPMENU; }

}  // namespace

TTBWOfficeXPTheme::TTBWOfficeXPTheme(const std::string& Name) : TTBWTheme(Name) { RecomputeColors(); }

void TTBWOfficeXPTheme::RecomputeColors() { FColors = ComputeOfficeColors(ThemeSystemState().LowColorDisplay); }

// The (-1, -1) shift matches DrawItemImage, which draws a lifted image one pixel up and left over
// a shadow one pixel down and right.
TPoint TTBWOfficeXPTheme::GetImageShift(TCanvas*, const TTBWItemInfo& Info, TCustomImageList* ImageList)
{
  // A hot image lifts off its shadow, unless the framework's list draws its
  // own hot form.
  const bool lifted = Info.Enabled && Info.HoverKind != HK_NONE && !Info.Checked &&
                      (!Info.Pushed || Info.IsPopupParent);
  if (lifted && !dynamic_cast<TTBCustomImageList*>(ImageList))
    return TPoint(-1, -1);
  return TPoint(0, 0);
}

TColor TTBWOfficeXPTheme::GetItemFillColor(const TTBWItemInfo& Info)
{
  const TColor fill = OfficeItemColors(FColors, Info).Fill;
  // clNone means the state has no fill of its own, so the view's background shows.
  return fill == clNone ? GetViewColor(Info.ViewKind) : fill;
}

TColor TTBWOfficeXPTheme::GetItemTextColor(const TTBWItemInfo& Info) { return OfficeItemColors(FColors, Info).Text; }

TColor TTBWOfficeXPTheme::GetImageBackColor(const TTBWItemInfo& Info)
{
  const TColor fill = OfficeFaceColors(FColors, Info).Fill;
  return fill == clNone ? GetViewColor(Info.ViewKind) : fill;
}

void TTBWOfficeXPTheme::GetItemMargins(int ElementKind, ItemMarginSet& Margins)
{
  switch (ElementKind) {
    case MID_TOOLBARITEM: Margins = {2, 2, 2, 2}; break;
    case MID_MENUITEM: Margins = {1, 1, 3, 3}; break;
    case MID_STATUSPANE: Margins = {1, 3, 1, 1}; break;
    default: Margins = {}; break;
  }
}

int TTBWOfficeXPTheme::GetPopupShadowKind() { return PST_OFFICEXP; }

void TTBWOfficeXPTheme::GetViewFrameSize(std::uint32_t ViewKind, TPoint& Size)
{
  // Popup menus get a one-pixel side border and other popups two. Floating toolbars and panels
  // take the system frame width less one, sizeable or fixed by VT_RESIZABLE; docked ones get 2,
  // and every other view gets none.
  if (ViewKind & VT_KINDMASK_POPUP) {
    Size = TPoint(IsPopupMenuView(ViewKind) ? 1 : 2, 2);
  } else if (ViewKind & (VT_KINDMASK_TOOLBAR | VT_DOCKPANEL)) {
    if (ViewKind & VT_FLOATING) {
      const bool sizeable = ViewKind & VT_RESIZABLE;
      Size = TPoint(GetSystemMetrics(sizeable ? SM_CXSIZEFRAME : SM_CXFIXEDFRAME) - 1,
                    GetSystemMetrics(sizeable ? SM_CYSIZEFRAME : SM_CYFIXEDFRAME) - 1);
    } else {
      Size = TPoint(2, 2);
    }
  } else {
    Size = TPoint(0, 0);
  }
}

TColor TTBWOfficeXPTheme::GetViewColor(std::uint32_t ViewKind)
{
  // The toolbar bits are tested before the popup and dock panel bits, so a view kind that carries
  // several of them is treated as a toolbar.
  if (ViewKind & VT_KINDMASK_TOOLBAR)
    return IsMenuBar(ViewKind) ? FColors.MenuBarColor : FColors.ToolbarColor;
  if (ViewKind & VT_KINDMASK_POPUP)
    return IsSingleControlPopup(ViewKind) ? clWindow : FColors.PopupColor;
  if (ViewKind & VT_DOCKPANEL)
    return FColors.DockPanelColor;
  return clBtnFace;
}

void TTBWOfficeXPTheme::DrawViewBackground(TCanvas* Canvas, const TRect&, const TRect& ClipRect,
                                           const TRect& AreaRect, TColor Color, bool BackgroundPainted,
                                           std::uint32_t)
{
  TRect r;
  // Only the overlap of the clip and the area is filled, and nothing is filled when a background
  // was already painted.
  if (!BackgroundPainted && IntersectRect(&r, &ClipRect, &AreaRect))
    FillRectColor(Canvas->Handle(), r, Color);
}

void TTBWOfficeXPTheme::DrawItemFrame(TCanvas* Canvas, const TRect& R, const TTBWItemInfo& Info)
{
  HDC dc = Canvas->Handle();
  TRect r = R;
  // The right part of a split item starts one pixel further left, so its frame lies over the left
  // part's last column.
  if (Info.ComboPart == CP_SPLITRIGHT)
    --r.Left;
  // At design time an unchecked item shows only an outline of shadow and face mixed, with no fill.
  if ((Info.ItemOptions & IO_DESIGNING) && !Info.Checked) {
    FrameRectColor(dc, r, NearestMixedColor(TColor(ColorToRGB(clBtnShadow)), TColor(ColorToRGB(clBtnFace)), 100),
                   false);
  } else {
    // The left part of a split item whose popup is open reaches one pixel further right, over the
    // right part's first column.
    if (Info.ComboPart == CP_SPLITLEFT && Info.IsPopupParent)
      ++r.Right;
    const TOfficeStateColors face = OfficeFaceColors(FColors, Info);
    FrameAndFill(dc, r, face.Frame, face.Fill);
  }
  if (Info.ComboPart == CP_SPLITRIGHT)
    DrawDropdownArrow(Canvas, R, Info);
}

void TTBWOfficeXPTheme::DrawItemCaption(TCanvas* Canvas, const TRect& R, const TTBWItemInfo& Info,
                                        const std::string& Caption, UINT Format, bool Rotated)
{
  TColor color = Canvas->Font()->Color();
  // A font colour of clNone leaves the colour to the item's state.
  if (color == clNone)
    color = GetItemTextColor(Info);
  DrawCaptionInColor(Canvas, R, color, Caption, Format, Rotated);
}

void TTBWOfficeXPTheme::DrawCheckGlyph(TCanvas* Canvas, const TRect& R, const TTBWItemInfo& Info)
{
  // The tick is anchored two pixels left of and one below the middle: for R = (0, 0, 16, 16), x0 =
  // 6 and y0 = 9, so the stroke runs from (4, 7) down to (6, 9) and up to (10, 5).
  const int x0 = (R.Left + R.Right) / 2 - 2, y0 = (R.Top + R.Bottom) / 2 + 1;
  const TPoint tick[7] = {{x0 - 2, y0 - 2}, {x0, y0},     {x0 + 4, y0 - 4}, {x0 + 4, y0 - 3},
                          {x0, y0 + 1},     {x0 - 2, y0 - 1}, {x0 - 2, y0 - 2}};
  PolylineColor(Canvas->Handle(), tick, 6, OfficeFaceColors(FColors, Info).Text);
}

void TTBWOfficeXPTheme::DrawChevronGlyph(TCanvas* Canvas, const TRect& R, const TTBWItemInfo& Info)
{
  DrawItemFrame(Canvas, R, Info);
  const TColor color = GetItemTextColor(Info);
  TBWDefault::DrawChevronPattern(Canvas->Handle(), TBWDefault::ChevronGlyphBox(R, Info.IsVertical), Info.IsVertical,
                                 color);
}

void TTBWOfficeXPTheme::DrawDropdownArrow(TCanvas* Canvas, const TRect& R, const TTBWItemInfo& Info)
{
  const int x = (R.Left + R.Right) / 2, y = (R.Top + R.Bottom) / 2;
  const TColor color = GetItemTextColor(Info);
  // Vertical items get a triangle pointing left and others one pointing down, both around the
  // middle: for a middle of (8, 8), the downward one spans (6, 7), (10, 7) and (8, 9).
  if (Info.IsVertical)
    FilledTriangle(Canvas->Handle(), {{x, y + 1}, {x, y - 3}, {x - 2, y - 1}}, color);
  else
    FilledTriangle(Canvas->Handle(), {{x - 2, y - 1}, {x + 2, y - 1}, {x, y + 1}}, color);
}

void TTBWOfficeXPTheme::DrawEditBorder(TCanvas* Canvas, const TRect& R, const TTBWItemInfo& Info)
{
  const TOfficeStateColors c = OfficeItemColors(FColors, Info);
  FrameAndFill(Canvas->Handle(), R, c.Frame, c.Fill);
}

void TTBWOfficeXPTheme::DrawItemImage(TCanvas* Canvas, const TRect& R, const TTBWItemInfo& Info,
                                      TCustomImageList* ImageList, int ImageIndex)
{
  if (!ImageList)
    return;
  const bool hot = Info.HoverKind != HK_NONE;
  // The framework's own image lists draw their state forms themselves.
  if (auto* own = dynamic_cast<TTBCustomImageList*>(ImageList)) {
    own->DrawImageState(Canvas, R.Left, R.Top, ImageIndex, Info.Enabled, hot, Info.Checked);
    return;
  }
  const int back = Brightness(GetImageBackColor(Info));
  const TThemeSystemState& system = ThemeSystemState();
  // Disabled images become a flat silhouette. Hot, unchecked images that are unpushed or open a
  // popup sit one pixel up and left over a shadow. Idle images on a background of brightness 64 or
  // more, outside low-colour and white-face displays, are tinted toward clWindow. The rest go to
  // DrawImageContrasting, with its flag set when the background is darker than 64.
  if (!Info.Enabled) {
    DrawImageSilhouette(Canvas, R, ImageList, ImageIndex, FColors.Toolbar[1].Text);
  } else if (hot && !Info.Checked && (!Info.Pushed || Info.IsPopupParent)) {
    DrawImageMaskSilhouette(Canvas, Offset(R, 1, 1), ImageList, ImageIndex, FColors.ImageShadowColor);
    DrawImageContrasting(Canvas, Offset(R, -1, -1), ImageList, ImageIndex, false);
  } else if (!hot && !Info.Checked && !Info.Pushed && back >= 64 && !system.LowColorDisplay &&
             !system.WhiteButtonFace) {
    DrawImageTinted(Canvas, R, ImageList, ImageIndex, clWindow, 178);
  } else {
    DrawImageContrasting(Canvas, R, ImageList, ImageIndex, back < 64);
  }
}

void TTBWOfficeXPTheme::DrawCaptionButton(TCanvas* Canvas, const TRect& R, const ButtonPaintState& State,
                                          int ButtonKind)
{
  // The button is drawn as an item in its state, and the glyph sits one pixel above the middle.
  const TTBWItemInfo info = CaptionButtonItemInfo(State);
  DrawItemFrame(Canvas, R, info);
  DrawThemeGlyph(Canvas->Handle(), Offset(R, 0, -1), GlyphOfCaptionButton(ButtonKind), GetItemTextColor(info));
}

void TTBWOfficeXPTheme::DrawMenuItemFrame(TCanvas* Canvas, const TRect& R, const TTBWItemInfo& Info)
{
  HDC dc = Canvas->Handle();
  // The menu check width places both the combo split line and the submenu arrow from the right
  // edge.
  const int w = GetSystemMetrics(SM_CXMENUCHECK);
  const TOfficeStateColors c = OfficeItemColors(FColors, Info);
  DrawMenuImageHighlight(Canvas, R, Info);
  if (Info.ItemOptions & IO_COMBO) {
    // The split line takes the text colour when disabled, the frame colour when hovered, and the
    // separator colour otherwise.
    const TColor line = !Info.Enabled ? c.Text : Info.HoverKind == HK_HOVER ? c.Frame : FColors.MenuSeparatorColor;
    const int x = R.Right - w - 1;
    DrawLineColor(dc, x, R.Top + 1, x, R.Bottom - 1, line);
  }
  if (Info.ItemOptions & IO_SUBMENUITEM) {
    // Items paint from a top of 0, where this is the item's middle.
    const int x = R.Right - 2 * w / 3 - 1, y = (R.Top + R.Bottom) / 2;
    FilledTriangle(dc, {{x, y - 3}, {x, y + 3}, {x + 3, y}}, c.Text);
  }
  // A checked, enabled item gets a framed box over its image column, inset by 2 at the left and 1
  // at top and bottom.
  if (Info.Enabled && Info.Checked) {
    const TOfficeStateColors face = OfficeFaceColors(FColors, Info);
    FrameAndFill(dc, TRect(R.Left + 2, R.Top + 1, R.Left + Info.PopupMargin, R.Bottom - 1), face.Frame, face.Fill);
  }
}

void TTBWOfficeXPTheme::DrawMenuImageHighlight(TCanvas* Canvas, const TRect& R, const TTBWItemInfo& Info)
{
  TRect r = R;
  // Outside tool box popups, the image column plus 2 pixels takes the toolbar colour, and the
  // item's border is inset by a pixel at each side.
  if (!IsToolBoxPopup(Info.ViewKind)) {
    FillRectColor(Canvas->Handle(), TRect(R.Left, R.Top, R.Left + Info.PopupMargin + 2, R.Bottom),
                  FColors.ToolbarColor);
    ++r.Left;
    --r.Right;
  }
  DrawEditBorder(Canvas, r, Info);
}

void TTBWOfficeXPTheme::DrawPopupFrame(TCanvas* Canvas, const TRect& R, const PopupFramePaintState& State)
{
  HDC dc = Canvas->Handle();
  TRect inner = R;
  FrameRectColor(dc, inner, FColors.PopupFrameColor, true);
  FillRectColor(dc, inner, FColors.PopupColor);
  // A popup is placed over its open item's last row or column (this theme
  // overlaps them), so that line is both the item's edge and the popup's
  // border. Inside the item's own frame it takes the item's colour, so the
  // two read as one shape.
  const TRect& p = State.ParentRect;
  // Without a parent rectangle of positive size, no joint is drawn.
  if (p.Right <= p.Left || p.Bottom <= p.Top)
    return;
  const int left = std::max(p.Left, R.Left) + 1, right = std::min(p.Right, R.Right) - 1;
  const int top = std::max(p.Top, R.Top) + 1, bottom = std::min(p.Bottom, R.Bottom) - 1;
  TRect joint;
  // The joint spans the overlap of the two rectangles, less a pixel at each end. Example: parent
  // (10, 0, 60, 21) and popup (10, 20, 110, 200) meet on row 20, giving (11, 20, 59, 21).
  if (p.Bottom - 1 == R.Top)
    joint = TRect(left, R.Top, right, R.Top + 1);
  else if (p.Top == R.Bottom - 1)
    joint = TRect(left, R.Bottom - 1, right, R.Bottom);
  else if (p.Right - 1 == R.Left)
    joint = TRect(R.Left, top, R.Left + 1, bottom);
  else if (p.Left == R.Right - 1)
    joint = TRect(R.Right - 1, top, R.Right, bottom);
  if (joint.Right > joint.Left && joint.Bottom > joint.Top)
    FillRectColor(dc, joint, FColors.ToolbarColor);
}

void TTBWOfficeXPTheme::DrawSeparatorLine(TCanvas* Canvas, const TRect& R, const TTBWItemInfo& Info,
                                          bool Horizontal, bool)
{
  if (!Info.Enabled)
    return;
  HDC dc = Canvas->Handle();
  if (!Horizontal) {
    const int x = (R.Left + R.Right) / 2;
    FillRectColor(dc, TRect(x, R.Top, x + 1, R.Bottom), FColors.SeparatorColor);
    return;
  }
  const int y = (R.Top + R.Bottom) / 2;
  // In popup menus the image column keeps the toolbar colour, and the line starts 9 pixels past
  // the margin.
  if (IsPopupMenuItem(Info)) {
    FillRectColor(dc, TRect(R.Left, R.Top, R.Left + Info.PopupMargin + 2, R.Bottom), FColors.ToolbarColor);
    FillRectColor(dc, TRect(R.Left + Info.PopupMargin + 9, y, R.Right, y + 1), FColors.MenuSeparatorColor);
  } else {
    FillRectColor(dc, TRect(R.Left, y, R.Right, y + 1), FColors.SeparatorColor);
  }
}

void TTBWOfficeXPTheme::DrawCloseBox(HDC DC, const TRect& R, std::uint32_t CloseButtonState)
{
  // A press wins over hover, and the state picks row 3, 4 or 0 of the toolbar colours.
  const int state = (CloseButtonState & CDBS_PRESSED) ? 3 : (CloseButtonState & CDBS_HOT) ? 4 : 0;
  const TOfficeStateColors& c = FColors.Toolbar[state];
  FrameAndFill(DC, R, c.Frame, c.Fill);
  DrawPatternGlyph(DC, R, 8, 7, CloseCross, c.Text);
}

void TTBWOfficeXPTheme::DrawDockableFrame(TCanvas* Canvas, const TRect& R, const WindowPaintState& State)
{
  HDC dc = Canvas->Handle();
  const TColor brush = Canvas->Brush()->Color();
  if (State.BorderStyle == 1) {
    const int face = Brightness(clBtnFace);
    // The cut-corner outline is used on a full-colour display whose button face brightness lies in
    // 50 .. 254, and always for a menu bar; other cases get a checkered one-pixel edge.
    if ((!ThemeSystemState().LowColorDisplay && face >= 50 && face <= 254) || IsMenuBar(State.ViewKind)) {
      // A one-pixel inset outline with each corner cut by a pixel.
      const int l = R.Left + 1, t = R.Top + 1, r = R.Right - 2, b = R.Bottom - 2;
      const TPoint outline[8] = {{l + 1, t}, {r - 1, t}, {r, t + 1}, {r, b - 1},
                                 {r - 1, b}, {l + 1, b}, {l, b - 1}, {l, t + 1}};
      PolygonColors(dc, outline, 7, brush, brush);
    } else {
      HBRUSH checker = DitherBrush(FColors.ToolbarColor, FColors.Toolbar[1].Text);
      const TRect edges[4] = {{R.Left, R.Top, R.Right, R.Top + 1},
                              {R.Left, R.Bottom - 1, R.Right, R.Bottom},
                              {R.Left, R.Top + 1, R.Left + 1, R.Bottom - 1},
                              {R.Right - 1, R.Top + 1, R.Right, R.Bottom - 1}};
      for (const TRect& e : edges)
        FillRect(dc, &e, checker);
      // The brush from DitherBrush is deleted here once the four edges are filled.
      DeleteObject(checker);
      FillRectColor(dc, TRect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1), brush);
    }
  } else {
    FillRectColor(dc, R, brush);
  }
  if (!State.AllowDrag)
    return;
  const bool closeShown = State.CloseButtonState & CDBS_VISIBLE;
  TRect close = Offset(GetDockedCloseButtonRect(State), R.Left, R.Top);
  const int side = close.Right - close.Left;
  int across = 0;
  // This sets the grip's offset across the handle: 5 when a close box is shown, else 2 for a
  // double and 1 for a single handle style.
  switch (State.DragHandleStyle) {
    case dhDouble: across = closeShown ? 5 : 2; break;
    case dhSingle: across = closeShown ? 5 : 1; break;
    default: across = 0; break;
  }
  if (GetDragHandleSize(State) > 0) {
    // 3-pixel dashes across the handle, every second pixel along it.
    if (State.IsVertical) {
      const int y = R.Top + State.BorderSize.y + across;
      // Along a vertical dock the dashes run across the top and stop short of the close box at the
      // right. With R.Left 0, R.Right 100, border 2 and no close box, they fall at x 5, 7, .. 93.
      const int start = R.Left + State.BorderSize.x, end = R.Right - State.BorderSize.x - (closeShown ? side : 0);
      for (int x = start + 3; x < end - 3; x += 2)
        FillRectColor(dc, TRect(x, y, x + 1, y + 3), FColors.GripColor);
    } else {
      const int x = R.Left + State.BorderSize.x + across;
      // Otherwise the close box sits at the top, so the dashes start below it.
      const int start = R.Top + State.BorderSize.y + (closeShown ? side : 0), end = R.Bottom - State.BorderSize.y;
      for (int y = start + 3; y < end - 3; y += 2)
        FillRectColor(dc, TRect(x, y, x + 3, y + 1), FColors.GripColor);
    }
  }
  if (closeShown)
    DrawCloseBox(dc, close, State.CloseButtonState);
}

void TTBWOfficeXPTheme::DrawStatusBarPart(TCanvas* Canvas, const TRect& R, int Part)
{
  HDC dc = Canvas->Handle();
  // Part 0 is the fill, parts 1 and 2 are framed panes (part 1 two pixels narrower at the right),
  // and part 3 is the size grip; other parts draw nothing.
  switch (Part) {
    case 0: FillRectColor(dc, R, clBtnFace); break;
    case 1:
    case 2: {
      TRect r = R;
      if (Part == 1)
        r.Right -= 2;
      FrameRectColor(dc, r, FColors.StatusFrameColor, false);
      break;
    }
    case 3: TBWDefault::DrawSizeGrip(dc, R, clBtnFace); break;
    default: break;
  }
}

int TTBWOfficeXPTheme::GetMetric(int Id)
{
  // Ids not listed return -1.
  switch (Id) {
    case 10: return 12;
    case 20: return 8;
    case 21: return 3;
    case 32: return 5;
    case 33: return 3;
    case 34: return 3;
    case 35: return 3;
    case 36: return 2;
    case 37: return 2;
    case 50: return 6;
    case 60: return 1;
    case 61: return 2;
    case 62: return 2;
    case 65: return 14;
    case 66: return 1;
    default: return -1;
  }
}

bool TTBWOfficeXPTheme::HasFeature(int Id) { return Id == 1 || Id == 3 || Id == 7; }

void RegisterOfficeXPTheme() { RegisterTheme("OfficeXP", ThemeClassOf<TTBWOfficeXPTheme>); }
