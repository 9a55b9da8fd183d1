// The Default theme's painting of items: faces, captions, glyphs, arrows,
// images, popup items and separators.
#include "controls/themes/TBWColors.h"
#include "controls/themes/TBWConsts.h"
#include "controls/themes/TBWDefaultTheme.h"
#include "controls/themes/TBWDefaultThemeGlyphs.h"
#include "controls/themes/TBWDrawing.h"
#include "controls/themes/TBWImageStates.h"
#include "controls/themes/TBWThemeManager.h"
#include "controls/themes/TBWVisualStyles.h"
#include "controls/themes/detail/TBWThemeHelpers.h"
#include "controls/toolbar/TBImageList.h"
#include "platform/classes/graphics/Brush.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/classes/graphics/CustomImageList.h"
#include "platform/classes/graphics/Font.h"

using namespace TBWDefault;
using namespace themes_detail;

namespace {

// A glyph in one colour, or embossed: clBtnHighlight one pixel down and
// right, then clBtnShadow in place.
template <class Paint>
void PaintGlyph(bool Embossed, TColor Color, Paint paint)
{
  if (Embossed) {
    paint(1, clBtnHighlight);
    paint(0, clBtnShadow);
  } else {
    paint(0, Color);
  }
}

int ToolbarButtonState(const TTBWItemInfo& Info)
{
  const bool hot = IsHot(Info);
  // Disabled is checked first, so a disabled item never shows pressed or checked. A disabled item
  // with HoverKind HK_DISABLED reports TS_HOT, and then pushed beats checked.
  if (!Info.Enabled)
    return Info.HoverKind == HK_DISABLED ? TS_HOT : TS_DISABLED;
  if (Info.Pushed)
    return TS_PRESSED;
  if (Info.Checked)
    return hot ? TS_HOTCHECKED : TS_CHECKED;
  return hot ? TS_HOT : TS_NORMAL;
}

}  // namespace

void TTBWDefaultTheme::DrawViewBackground(TCanvas* Canvas, const TRect&, const TRect& ClipRect,
                                          const TRect& AreaRect, TColor Color, bool BackgroundPainted,
                                          std::uint32_t)
{
  // Nothing is drawn when the caller has already painted the background. Otherwise only the part
  // of AreaRect inside ClipRect is filled, and an empty overlap fills nothing.
  if (BackgroundPainted)
    return;
  TRect r;
  if (IntersectRect(&r, &ClipRect, &AreaRect))
    FillRectColor(Canvas->Handle(), r, Color);
}

void TTBWDefaultTheme::DrawItemFrame(TCanvas* Canvas, const TRect& R, const TTBWItemInfo& Info)
{
  if (IsRectEmpty(&R))
    return;
  HDC dc = Canvas->Handle();
  const bool hot = IsHot(Info);
  const bool active = Info.Enabled && (Info.Pushed || Info.Checked);
  const bool opaque = (Info.ViewKind & VT_ITEMSOPAQUE) != 0;
  const bool designing = (Info.ItemOptions & IO_DESIGNING) != 0;

  // Menu bars never take the styled path, even when visual styles are on.
  if (VisualStylesOn() && !IsMenuBar(Info.ViewKind)) {
    // ComboPart is added to TP_BUTTON, so each split part picks the toolbar part that follows
    // TP_BUTTON by that amount.
    const int part = TP_BUTTON + Info.ComboPart;
    if (opaque || designing) {
      // The item's outline on its own face, so the button stands out where
      // the toolbar draws its items opaque.
      HRGN region = nullptr;
      // The region is asked for the hot state whatever the item's state, and it is deleted as soon
      // as its box has been read. A failed call or a null region skips the outline.
      if (VisualStyles().GetThemeBackgroundRegion(ToolbarHandle(), dc, part, TS_HOT, &R, &region) >= 0 && region) {
        TRect box;
        GetRgnBox(region, &box);
        DeleteObject(region);
        // The right half of a split button reaches one pixel further left, over the left half's
        // edge.
        if (Info.ComboPart == CP_SPLITRIGHT)
          --box.Left;
        // In design mode on an opaque toolbar the box is only outlined, not filled.
        if (!(designing && opaque))
          FillRectColor(dc, box, FToolbarColor);
        FrameRectColor(dc, box, clBtnShadow, false);
      }
    }
    VisualStyles().DrawThemeBackground(ToolbarHandle(), dc, part, ToolbarButtonState(Info), &R, nullptr);
    return;
  }

  // Flat menu bar items get nothing but a highlight fill while active or hot.
  if (IsMenuBar(Info.ViewKind) && FlatMenusOn()) {
    if (active || hot)
      FillRectColor(dc, R, clHighlight);
    return;
  }

  TRect r = R;
  // Without visual styles the right half of a split button loses 2 pixels. arrowRect is taken
  // before the edges below shrink r.
  if (Info.ComboPart == CP_SPLITRIGHT && !VisualStylesOn())
    r.Right -= 2;
  const TRect arrowRect = r;
  if (FlatMenusOn() && (active || hot))
    FillRectColor(dc, r, FToolbarColor);
  if (opaque) {
    // On opaque toolbars only an idle hot, enabled item gets the full raised edge; every other
    // state gets the flat variant.
    if (hot && Info.Enabled && !Info.Pushed && !Info.Checked) {
      DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
    } else {
      // The left half of an idle split button is widened by one pixel on the right before its flat
      // edge is drawn.
      if (Info.ComboPart == CP_SPLITLEFT && !hot && !Info.Pushed)
        ++r.Right;
      DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST | BF_FLAT);
    }
    // A checked, enabled item that is not hot gets a dither of the toolbar colour and highlight
    // inside its edge.
    if (Info.Checked && Info.Enabled && !hot)
      FillRectDithered(dc, r, FToolbarColor, clBtnHighlight);
  } else if (active) {
    DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    if (Info.Checked && !Info.Pushed && !hot)
      FillRectDithered(dc, r, FToolbarColor, clBtnHighlight);
  } else if (hot || designing) {
    DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
  }
  // The right half of a split button always gets its arrow, placed in the rectangle as it was
  // before the edges.
  if (Info.ComboPart == CP_SPLITRIGHT)
    DrawDropdownArrow(Canvas, arrowRect, Info);
}

void TTBWDefaultTheme::DrawItemCaption(TCanvas* Canvas, const TRect& R, const TTBWItemInfo& Info,
                                       const std::string& Caption, UINT Format, bool Rotated)
{
  Canvas->RequiredState({csHandleValid, csFontValid});
  HDC dc = Canvas->Handle();
  TColor color = Canvas->Font()->Color();
  // A font colour of clNone lets the item's state choose the text colour.
  if (color == clNone)
    color = GetItemTextColor(Info);
  Canvas->Brush()->SetStyle(bsClear);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  TRect r = R;
  // Pushed or checked toolbar-style captions shift by one pixel, except on flat menu bars, which
  // show state by fill alone.
  if (Info.Enabled && IsToolbarStyle(Info) && (Info.Pushed || Info.Checked) &&
      !(IsMenuBar(Info.ViewKind) && FlatMenusOn()))
    OffsetRect(&r, 1, 1);
  // A disabled popup item with HoverKind HK_DISABLED is drawn in plain colour instead of embossed,
  // and so is every disabled item while visual styles are on.
  const bool keyboardSelectedPopupItem = !IsToolbarStyle(Info) && Info.HoverKind == HK_DISABLED;
  if (!Info.Enabled && !keyboardSelectedPopupItem && !VisualStylesOn())
    DrawEmbossedText(dc, Caption, r, Format, Rotated);
  else
    DrawTextIn(dc, Caption, r, Format, Rotated, color);
  SetBkMode(dc, oldMode);
  // The brush style is set to bsSolid at the end whatever it was before the call.
  Canvas->Brush()->SetStyle(bsSolid);
}

void TTBWDefaultTheme::DrawCheckGlyph(TCanvas* Canvas, const TRect& R, const TTBWItemInfo& Info)
{
  if (IsRectEmpty(&R))
    return;
  HDC dc = Canvas->Handle();
  // The mark is anchored one pixel left of and two pixels below the centre. For example, R of
  // (0,0,16,16) gives x=7, y=10, so the stroke runs from (5,8) down to (7,10) and up to (11,6).
  const int x = (R.Left + R.Right) / 2 - 1, y = (R.Top + R.Bottom) / 2 + 2;
  const TPoint mark[7] = {{x - 2, y - 2}, {x, y},         {x + 4, y - 4}, {x + 4, y - 3},
                          {x, y + 1},     {x - 2, y - 1}, {x - 2, y - 2}};
  PolylineColor(dc, mark, 6, Info.Enabled ? clBtnText : clGrayText);
  // A second stroke in clBtnHighlight is drawn beside the mark only while the item is enabled.
  if (Info.Enabled) {
    const TPoint light[5] = {{x - 3, y - 2}, {x - 3, y - 1}, {x, y + 2}, {x + 5, y - 3}, {x + 5, y - 5}};
    PolylineColor(dc, light, 4, clBtnHighlight);
  }
}

void TTBWDefaultTheme::DrawChevronGlyph(TCanvas* Canvas, const TRect& R, const TTBWItemInfo& Info)
{
  if (IsRectEmpty(&R))
    return;
  // The item's frame is drawn first, so the chevron lies on top of it.
  DrawItemFrame(Canvas, R, Info);
  HDC dc = Canvas->Handle();
  TRect box = ChevronGlyphBox(R, Info.IsVertical);
  // A pushed item shifts the chevron one pixel down and right, and both embossed passes follow
  // that shift.
  if (Info.Pushed)
    OffsetRect(&box, 1, 1);
  PaintGlyph(!Info.Enabled, clBtnText, [&](int shift, TColor color) {
    TRect b = box;
    OffsetRect(&b, shift, shift);
    DrawChevronPattern(dc, b, Info.IsVertical, color);
  });
}

void TTBWDefaultTheme::DrawDropdownArrow(TCanvas* Canvas, const TRect& R, const TTBWItemInfo& Info)
{
  if (IsRectEmpty(&R))
    return;
  HDC dc = Canvas->Handle();
  int x = (R.Left + R.Right) / 2, y = (R.Top + R.Bottom) / 2 - 1;
  // Pushed or checked items shift the arrow by one pixel, except in the right half of a split
  // button.
  if ((Info.Pushed || Info.Checked) && Info.ComboPart != CP_SPLITRIGHT)
    ++x, ++y;
  // Toolbar-style items use the menu text colour; others use clBtnText.
  const TColor color = IsToolbarStyle(Info) ? ThemeSystemState().MenuTextColor : TColor(clBtnText);
  PaintGlyph(!Info.Enabled, color, [&](int s, TColor c) {
    // A vertical item gets a left-pointing triangle; otherwise the triangle points down. For
    // example, R of (0,0,10,10) gives x=5, y=4 and the points (3,4), (7,4), (5,6).
    if (Info.IsVertical)
      FilledTriangle(dc, {{x + s, y + 2 + s}, {x + s, y - 2 + s}, {x - 2 + s, y + s}}, c);
    else
      FilledTriangle(dc, {{x - 2 + s, y + s}, {x + 2 + s, y + s}, {x + s, y + 2 + s}}, c);
  });
}

void TTBWDefaultTheme::DrawMenuImageHighlight(TCanvas* Canvas, const TRect& R, const TTBWItemInfo& Info)
{
  // Draws only while the item is hot.
  if (IsHot(Info))
    FillRectColor(Canvas->Handle(), R, clHighlight);
}

void TTBWDefaultTheme::DrawMenuItemFrame(TCanvas* Canvas, const TRect& R, const TTBWItemInfo& Info)
{
  if (IsRectEmpty(&R))
    return;
  HDC dc = Canvas->Handle();
  const int w = GetSystemMetrics(SM_CXMENUCHECK);
  // An item has an image column when it has an image or is checked.
  const bool imageColumn = Info.ImageWidth > 0 || Info.Checked;
  const bool split = (Info.ItemOptions & IO_COMBO) != 0;
  const bool hotTracked = Info.HoverKind != HK_NONE;
  const bool hot = IsHot(Info);

  TRect selection = R;
  // The selection starts past the image margin and the image-to-text spacing.
  selection.Left = R.Left + GetMetric(TMI_MENU_IMGTEXTSPACE) + Info.PopupMargin;
  // An enabled split item leaves its last w pixels, the menu-check width, out of the selection for
  // the arrow part.
  if (split && Info.Enabled)
    selection.Right = R.Right - w;
  DrawMenuImageHighlight(Canvas, selection, Info);

  if (split) {
    TRect arrow(R.Right - w, R.Top, R.Right, R.Bottom);
    // An enabled, hot-tracked split item gets a sunken box around its arrow part. Otherwise only a
    // one-pixel divider is drawn, moved one pixel left, sunken while hot and etched when not.
    if (Info.Enabled && hotTracked) {
      DrawEdge(dc, &arrow, BDR_SUNKENOUTER, BF_RECT);
    } else {
      --arrow.Left;
      DrawEdge(dc, &arrow, hot ? BDR_SUNKENOUTER : EDGE_ETCHED, BF_LEFT);
    }
  }

  if (Info.ItemOptions & IO_SUBMENUITEM) {
    // Centred on the item's own rectangle (its middle row).
    const int x = R.Right - 2 * w / 3 - 2, y = (R.Top + R.Bottom) / 2;
    // Hovered, enabled items that are not split use the highlight text colour; all others use the
    // menu text colour.
    const TColor color =
        Info.Enabled && hotTracked && !split ? TColor(clHighlightText) : ThemeSystemState().MenuTextColor;
    // The arrow is embossed when disabled, unless HoverKind is HK_DISABLED. It points right, 3
    // pixels wide and 7 tall.
    PaintGlyph(!Info.Enabled && Info.HoverKind != HK_DISABLED, color, [&](int s, TColor c) {
      FilledTriangle(dc, {{x + s, y - 3 + s}, {x + s, y + 3 + s}, {x + 3 + s, y + s}}, c);
    });
  }

  // The image column is framed like a toolbar button when the item is enabled and hovered or
  // checked. With flat menus it is filled with the toolbar colour first.
  if (Info.Enabled && imageColumn && (hotTracked || Info.Checked)) {
    const TRect image(R.Left, R.Top, R.Left + Info.PopupMargin, R.Bottom);
    if (FlatMenusOn())
      FillRectColor(dc, image, FToolbarColor);
    DrawItemFrame(Canvas, image, Info);
  }
}

void TTBWDefaultTheme::DrawItemImage(TCanvas* Canvas, const TRect& R, const TTBWItemInfo& Info,
                                     TCustomImageList* ImageList, int ImageIndex)
{
  if (IsRectEmpty(&R))
    return;
  if (!ImageList)
    return;
  TRect r = R;
  // Pushed or checked images shift one pixel down and right.
  if (Info.Pushed || Info.Checked)
    OffsetRect(&r, 1, 1);
  const bool hot = IsHot(Info);
  // Image lists of type TTBCustomImageList draw every state themselves, and the rest of this
  // method is skipped for them.
  if (auto* framework = dynamic_cast<TTBCustomImageList*>(ImageList)) {
    framework->DrawImageState(Canvas, r.Left, r.Top, ImageIndex, Info.Enabled, hot, Info.Checked);
    return;
  }
  const bool popupItem = IsPopupMenuItem(Info);
  // The effects below apply only to popup items while flat menus are on, or to other items while
  // visual styles are on. Everything else uses the list's own enabled or disabled drawing.
  if (!((popupItem && FlatMenusOn()) || (!popupItem && VisualStylesOn()))) {
    ImageList->Draw(Canvas, r.Left, r.Top, ImageIndex, Info.Enabled);
    return;
  }
  const int back = Brightness(GetImageBackColor(Info));
  const TThemeSystemState& system = ThemeSystemState();
  if (!Info.Enabled) {
    // The shaded disabled form: the face darkened by the image's brightness.
    DrawImageWashed(Canvas, r, ImageList, ImageIndex, 0);
  } else if (!Info.Checked && !Info.Pushed && !hot && (back >= 100 || popupItem) && !system.WhiteButtonFace &&
             !system.LowColorDisplay) {
    DrawImageTinted(Canvas, r, ImageList, ImageIndex, clWindow, 178);
  } else {
    // The contrasting flag is set only for dark backgrounds (brightness under 100) outside popups.
    DrawImageContrasting(Canvas, r, ImageList, ImageIndex, back < 100 && !popupItem);
  }
}

void TTBWDefaultTheme::DrawSeparatorLine(TCanvas* Canvas, const TRect& R, const TTBWItemInfo& Info,
                                         bool Horizontal, bool LineBreak)
{
  if (IsRectEmpty(&R))
    return;
  // A disabled separator draws nothing.
  if (!Info.Enabled)
    return;
  HDC dc = Canvas->Handle();
  if (VisualStylesOn() && !IsPopupMenuView(Info.ViewKind)) {
    VisualStyles().DrawThemeBackground(ToolbarHandle(), dc, Horizontal ? TP_SEPARATORVERT : TP_SEPARATOR,
                                       TS_NORMAL, &R, nullptr);
    return;
  }
  // The ends are inset only at a line break: by 1 in floating views and by 4 otherwise.
  const int inset = LineBreak ? (Info.ViewKind & VT_FLOATING ? 1 : 4) : 0;
  if (Horizontal) {
    // The line is a 2-pixel band centred on R. For example, Top 0 and Bottom 8 give rows 3 to 5.
    const int y = (R.Top + R.Bottom) / 2 - 1;
    // Horizontal separators in popup-style views are always inset 12 pixels at each end, line
    // break or not.
    const int ends = IsToolbarStyle(Info) ? inset : 12;
    TRect line(R.Left + ends, y, R.Right - ends, y + 2);
    DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
  } else {
    const int x = (R.Left + R.Right) / 2 - 1;
    TRect line(x, R.Top + inset, x + 2, R.Bottom - inset);
    DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
  }
}
