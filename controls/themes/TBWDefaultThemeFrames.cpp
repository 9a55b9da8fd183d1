// The Default theme's painting of views and their frames: popup frames, dock
// backgrounds, docked-window frames, panel caption bars, floating frames and
// status bar parts.
#include "controls/themes/TBWColors.h"
#include "controls/themes/TBWConsts.h"
#include "controls/themes/TBWDefaultTheme.h"
#include "controls/themes/TBWDefaultThemeGlyphs.h"
#include "controls/themes/TBWDrawing.h"
#include "controls/themes/TBWGradients.h"
#include "controls/themes/TBWStockObjects.h"
#include "controls/themes/TBWThemeManager.h"
#include "controls/themes/TBWVisualStyles.h"
#include "controls/themes/detail/TBWThemeHelpers.h"
#include "controls/toolbar/TBCommon.h"
#include "platform/base/Utf.h"
#include "platform/classes/graphics/Canvas.h"

using namespace TBWDefault;
using namespace themes_detail;

namespace {

// Rows of the cross pattern that DrawPatternGlyph paints as a 7 by 7 glyph on a docked window's
// close button.
constexpr WORD FrameCloseCross[7] = {0x00, 0xCC, 0x78, 0x30, 0x78, 0xCC, 0x00};

int CloseButtonThemeState(std::uint32_t State)
{
  // Pressed wins over hot, so a state that has both CDBS_PRESSED and CDBS_HOT maps to TS_PRESSED,
  // and a state with neither maps to TS_NORMAL.
  return State & CDBS_PRESSED ? TS_PRESSED : State & CDBS_HOT ? TS_HOT : TS_NORMAL;
}

// The face of a small close button (a toolbar button of the visual styles,
// or plain: sunken while pressed, raised while the mouse is over it); answers
// where its glyph goes, moved by one while pressed.
TRect DrawCloseButtonFace(HDC DC, bool Styled, TRect R, std::uint32_t State)
{
  if (Styled) {
    DrawStyleBackground(ToolbarHandle(), DC, TP_BUTTON, CloseButtonThemeState(State), R);
  } else {
    // DrawEdge gets a copy so that R stays the full face for the glyph. In plain mode a button
    // that is neither pressed nor hot gets no edge at all.
    TRect edge = R;
    if (State & CDBS_PRESSED)
      DrawEdge(DC, &edge, BDR_SUNKENOUTER, BF_RECT);
    else if (State & CDBS_HOT)
      DrawEdge(DC, &edge, BDR_RAISEDINNER, BF_RECT);
  }
  // The one-pixel shift applies in both styled and plain mode.
  if (State & CDBS_PRESSED)
    OffsetRect(&R, 1, 1);
  return R;
}

// Selects the small-caption font for the life of the object.
class TSmallCaptionFont {
public:
  // The font that was selected before is kept in FOld and put back by the destructor, so the DC
  // leaves the painting call with its own font.
  explicit TSmallCaptionFont(HDC DC) : FDC(DC), FOld(SelectObject(DC, StockObjects().SmallCaptionFont)) {}
  ~TSmallCaptionFont() { SelectObject(FDC, FOld); }

private:
  HDC FDC;
  HGDIOBJ FOld;
};

std::string WindowText(HWND Window)
{
  // A null handle gives an empty string without any call to the window.
  if (!Window)
    return std::string();
  const int length = GetWindowTextLength(Window);
  // The buffer is one longer than the reported length to hold the terminator that GetWindowText
  // writes. It is then cut to the count that GetWindowText reports copied, which drops the
  // terminator and any shortfall if the text shrank between the two calls.
  std::string text(std::size_t(length) + 1, '\0');
  text.resize(std::size_t(GetWindowText(Window, text.data(), length + 1)));
  return text;
}

// The grip of a docked window's drag handle.
void DrawClassicGrip(HDC DC, const TRect& Grip)
{
  TRect r = Grip;
  // The edge is drawn on a copy because DrawEdge takes a non-const rectangle. The corner pixel is
  // then set from the original Grip.
  DrawEdge(DC, &r, BDR_RAISEDINNER, BF_RECT);
  SetPixel(DC, Grip.Left, Grip.Bottom - 1, ColorToRGB(clBtnHighlight));
}

}  // namespace

void TTBWDefaultTheme::DrawPopupFrame(TCanvas* Canvas, const TRect& R, const PopupFramePaintState& State)
{
  HDC dc = Canvas->Handle();
  TRect r = R;
  const TColor menu = ThemeSystemState().MenuColor;
  // The view kind chooses one of three frames. List boxes get a window-frame ring and then
  // window-colour rings. Toolbox popups, and any popup while flat menus are off, get a raised
  // edge. Flat-menu popups get a shadow ring and then menu-colour rings.
  if ((State.ViewKind & VT_LISTBOX) == VT_LISTBOX) {
    FrameRectColor(dc, r, clWindowFrame, true);
    FrameRectColor(dc, r, clWindow, true);
    FrameRectColor(dc, r, clWindow, false);
  } else if ((State.ViewKind & VT_TOOLBOXPOPUP) == VT_TOOLBOXPOPUP || !FlatMenusOn()) {
    // BF_ADJUST moves r inside the edge, so the colour ring that follows lies just within it.
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    FrameRectColor(dc, r, (State.ViewKind & VT_TOOLBOXPOPUP) == VT_TOOLBOXPOPUP ? FToolbarColor : menu, false);
  } else {
    FrameRectColor(dc, r, clBtnShadow, true);
    FrameRectColor(dc, r, menu, true);
    FrameRectColor(dc, r, menu, false);
  }
}

void TTBWDefaultTheme::DrawDockBackground(TCanvas* Canvas, const TRect& ClientRect, const TRect& ClipRect, int Side)
{
  if (!VisualStylesOn())
    return;
  TRect r = ClientRect;
  // Docks on the left or right side pass the rebar background one extra row at the bottom.
  // ClipRect still limits what is actually drawn.
  if (Side == DS_LEFT || Side == DS_RIGHT)
    ++r.Bottom;
  DrawStyleBackground(RebarHandle(), Canvas->Handle(), 0, 0, r, &ClipRect);
}

void TTBWDefaultTheme::DrawDockableFrame(TCanvas* Canvas, const TRect& R, const WindowPaintState& State)
{
  if (IsRectEmpty(&R))
    return;
  HDC dc = Canvas->Handle();
  const bool vs = VisualStylesOn();
  // The whole rectangle is first filled with the canvas's current brush, and the border, grip and
  // button are drawn over it.
  Canvas->FillRect(R);
  if (State.BorderStyle == 1) {
    TRect r = R;
    if (vs) {
      const TColor face = TColor(ColorToRGB(State.EffectiveColor));
      // With visual styles the border is a two-colour 3D frame whose light side is the effective
      // colour shifted by +24 and whose dark side is that colour shifted by -32.
      DrawFrame3D(dc, r, ShiftColor(face, 24), ShiftColor(face, -32), true);
    } else {
      DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
    }
  }
  const int size = GetDragHandleSize(State);
  // A handle size of zero or less stops here, so no grip and no close button are drawn either.
  if (size <= 0)
    return;

  // The handle runs along the window's left side, or across its top when the
  // window stands in a vertical dock; the close button takes its first
  // (left side) or last (top) square.
  const bool vertical = State.IsVertical != 0;
  const bool closeShown = (State.CloseButtonState & CDBS_VISIBLE) != 0;
  // The frame geometry counts from the window's corner, which is R's.
  const TPoint b(R.Left + State.BorderSize.x, R.Top + State.BorderSize.y);
  const TRect close = Offset(GetDockedCloseButtonRect(State), R.Left, R.Top);
  // The close button's square is size pixels long, so showing the button moves the grip's span by
  // size. For example, with size 12 a window in a horizontal dock starts its grip at b.y + 12, and
  // in a vertical dock the grip's end moves back by 12.
  const int side = size - 1;
  int alongStart = vertical ? b.x : b.y;
  int alongEnd = vertical ? b.x + State.ClientWidth : b.y + State.ClientHeight;
  if (closeShown) {
    if (vertical)
      alongEnd -= side + 1;
    else
      alongStart += side + 1;
  }
  // Maps (across, width, start, end) to a rectangle. In a vertical dock the grip runs along x and
  // across is a y position; otherwise the grip runs along y and across is an x position.
  auto gripRect = [&](int across, int width, int start, int end) {
    return vertical ? TRect(start, across, end, across + width) : TRect(across, start, across + width, end);
  };

  if (vs) {
    const int length = alongEnd - alongStart;
    // The styled gripper is 6 pixels thick, centred across the handle. Its length is rounded down
    // to a multiple of 4, plus 2 (vertical) or 1, and it starts one pixel later when bit 2 of the
    // length is set. For example, length 50 in a horizontal dock gives start + 1 and a length of
    // 48 + 1 = 49, which ends exactly at alongEnd.
    const int start = alongStart + ((length & 2) ? 1 : 0);
    const int len = length / 4 * 4 + (vertical ? 2 : 1);
    const int across = (vertical ? b.y : b.x) + (size - 6) / 2;
    DrawStyleBackground(RebarHandle(), dc, vertical ? RP_GRIPPERVERT : RP_GRIPPER, 0,
                   gripRect(across, 6, start, std::min(start + len, alongEnd)));
  } else if (State.DragHandleStyle != dhNone) {
    // The row is chosen by whether the close button is shown, and the column is DragHandleStyle
    // used as an index. For example, close shown with style index 2 puts the grip 5 pixels in from
    // the border.
    static constexpr int Offsets[2][3] = {{2, 0, 2}, {3, 0, 5}};
    const int offset = Offsets[closeShown ? 1 : 0][State.DragHandleStyle];
    const int across = (vertical ? b.y : b.x) + offset;
    // Classic grips are 3 pixels thick and stop 2 pixels short of each end of the span.
    DrawClassicGrip(dc, gripRect(across, 3, alongStart + 2, alongEnd - 2));
    // A double handle adds a second 3-pixel grip right after the first.
    if (State.DragHandleStyle == dhDouble)
      DrawClassicGrip(dc, gripRect(across + 3, 3, alongStart + 2, alongEnd - 2));
  }

  if (closeShown) {
    TRect button = close;
    // The button face is cut by 1 pixel (styled) or 2 pixels (plain): at its bottom in a vertical
    // dock, at its right in a horizontal one.
    const int shorter = vs ? 1 : 2;
    if (vertical)
      button.Bottom -= shorter;
    else
      button.Right -= shorter;
    DrawPatternGlyph(dc, DrawCloseButtonFace(dc, vs, button, State.CloseButtonState), 7, 7, FrameCloseCross,
                     clBtnText);
  }
}

void TTBWDefaultTheme::DrawPanelCaptionBar(TCanvas* Canvas, const TRect& R, const PanelCaptionState& State)
{
  if (IsRectEmpty(&R))
    return;
  HDC dc = Canvas->Handle();
  const bool vs = VisualStylesOn();
  // h is the small-caption height. It is both the caption strip's thickness and the close button's
  // length along the strip.
  const int h = GetSystemMetrics(SM_CYSMCAPTION);
  const bool horizontal = State.IsHorizontalCaption != 0;
  const bool captionShown = State.ShowCaptionWhenDocked != 0;
  TRect r = R;
  FrameRectColor(dc, r, FToolbarColor, true);
  TRect client = r;
  // The caption takes h pixels off the top (horizontal) or the left (vertical), so the
  // window-colour ring surrounds only the client part.
  if (captionShown) {
    if (horizontal)
      client.Top += h;
    else
      client.Left += h;
  }
  FrameRectColor(dc, client, clWindow, false);
  if (!captionShown)
    return;

  TRect strip = horizontal ? TRect(r.Left, r.Top, r.Right, r.Top + h) : TRect(r.Left, r.Top, r.Left + h, r.Bottom);
  // BF_ADJUST leaves strip inside the raised edge, so the button and text areas carved from it sit
  // within the edge.
  DrawEdge(dc, &strip, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
  // With visual styles the fill is a gradient from the toolbar colour shifted +12 to the same
  // colour shifted -12, running in the caption's direction. Otherwise it is a flat toolbar-colour
  // fill.
  auto fillCaption = [&](const TRect& area) {
    if (vs)
      GradientFillRect(dc, area, ShiftColor(TColor(ColorToRGB(FToolbarColor)), 12),
                       ShiftColor(TColor(ColorToRGB(FToolbarColor)), -12), horizontal);
    else
      FillRectColor(dc, area, FToolbarColor);
  };

  TRect text = strip;
  if (State.CloseButtonState & CDBS_VISIBLE) {
    // The button is the last h pixels of the strip: at the right end of a horizontal caption, at
    // the bottom of a vertical one. The text area ends where the button begins.
    TRect button = horizontal ? TRect(strip.Right - h, strip.Top, strip.Right, strip.Bottom)
                              : TRect(strip.Left, strip.Bottom - h, strip.Right, strip.Bottom);
    if (horizontal)
      text.Right = button.Left;
    else
      text.Bottom = button.Top;
    // The caption background behind the button is filled first, so a plain face that draws no edge
    // still shows the caption colour.
    fillCaption(button);
    InflateRect(&button, -1, -1);
    // One pixel shorter on the side that faces the panel's client.
    if (horizontal)
      --button.Bottom;
    else
      --button.Right;
    TRect glyph = DrawCloseButtonFace(dc, vs, button, State.CloseButtonState);
    // The cross is drawn 2 pixels inside the face rectangle, which DrawCloseButtonFace has already
    // moved by one while pressed.
    InflateRect(&glyph, -2, -2);
    DrawPanelCloseCross(dc, glyph, clBtnText);
  }
  // The text area is filled even when the caption turns out to be empty.
  fillCaption(text);

  // The caption text is the panel window's own text.
  const std::string caption = WindowText(State.WindowHandle);
  if (caption.empty())
    return;
  // The text gets 2 pixels of padding at both ends of its run direction only.
  if (horizontal)
    InflateRect(&text, -2, 0);
  else
    InflateRect(&text, 0, -2);
  // The font is restored when this scope ends, after the background mode has been put back.
  TSmallCaptionFont font(dc);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  // !horizontal asks for rotated text in a vertical caption. Long captions end in an ellipsis, and
  // DT_NOPREFIX shows an ampersand as is.
  DrawTextIn(dc, caption, text, DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER, !horizontal, clBtnText);
  SetBkMode(dc, oldMode);
}

void TTBWDefaultTheme::DrawFloatingFrame(TCanvas* Canvas, const TRect& R, const FloatingPaintState& State)
{
  if (IsRectEmpty(&R))
    return;
  HDC dc = Canvas->Handle();
  const bool active = State.CaptionActive != 0;
  const bool closeShown = (State.CloseButtonState & CDBS_VISIBLE) != 0;
  const TPoint b = State.BorderSize;
  const int h = GetSystemMetrics(SM_CYSMCAPTION);
  // The caption geometry counts from the window's corner, which is R's.
  const TRect caption = Offset(GetFloatingCaptionRect(State, true, false), R.Left, R.Top);
  const TRect closeBox = Offset(GetFloatingCloseButtonRect(State, true), R.Left, R.Top);
  // A null caption becomes an empty string, which skips the styled text step.
  const std::string text = State.Caption ? State.Caption : "";

  // On the styled path each part is painted only if its WRP_ bit is set in RedrawParts. The
  // function then returns without running the classic code.
  if (VisualStylesOn()) {
    const int frameState = active ? FS_ACTIVE : FS_INACTIVE;
    if (State.RedrawParts & WRP_BORDER) {
      // top is where the side frames begin: below the top border and, when the caption is shown,
      // below h more. The small-caption part covers everything above it, so with no caption it is
      // just the top border.
      const int top = R.Top + b.y + (State.ShowCaption ? h : 0);
      DrawStyleBackground(WindowHandle(), dc, WP_SMALLFRAMEBOTTOM, frameState, TRect(R.Left, R.Bottom - b.y, R.Right, R.Bottom));
      DrawStyleBackground(WindowHandle(), dc, WP_SMALLCAPTION, active ? CS_ACTIVE : CS_INACTIVE,
                     TRect(R.Left, R.Top, R.Right, top));
      DrawStyleBackground(WindowHandle(), dc, WP_SMALLFRAMELEFT, frameState, TRect(R.Left, top, R.Left + b.x, R.Bottom - b.y));
      DrawStyleBackground(WindowHandle(), dc, WP_SMALLFRAMERIGHT, frameState,
                     TRect(R.Right - b.x, top, R.Right, R.Bottom - b.y));
    }
    if (State.ShowCaption && (State.RedrawParts & WRP_CAPTION) && !text.empty()) {
      // Asked with closeShown, the text rectangle stops short of the close button. It is then
      // padded by 2 pixels on the left and right.
      TRect textRect = Offset(GetFloatingCaptionRect(State, true, closeShown), R.Left, R.Top);
      InflateRect(&textRect, -2, 0);
      TSmallCaptionFont font(dc);
      const int oldMode = SetBkMode(dc, TRANSPARENT);
      DrawTextIn(dc, text, textRect, DT_HIDEPREFIX | DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER, false,
                 active ? clCaptionText : clInactiveCaptionText);
      SetBkMode(dc, oldMode);
    }
    if (State.ShowCaption && closeShown && (State.RedrawParts & WRP_CLOSEBTN)) {
      TRect button = closeBox;
      // The styled close button is drawn 2 pixels inside its box on every side.
      InflateRect(&button, -2, -2);
      DrawStyleBackground(WindowHandle(), dc, WP_SMALLCLOSEBUTTON, CloseButtonThemeState(State.CloseButtonState), button);
    }
    return;
  }

  if (State.RedrawParts & WRP_BORDER) {
    const int saved = SaveDC(dc);
    // Clipping out the client interior confines DrawEdge with BF_MIDDLE to the border band. SaveDC
    // and RestoreDC give the previous clip region back.
    ExcludeClipRect(dc, R.Left + b.x, R.Top + b.y, R.Right - b.x, R.Bottom - b.y);
    TRect edge = R;
    DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    RestoreDC(dc, saved);
  }
  if (!State.ShowCaption)
    return;
  // gradient stays FALSE if the query fails.
  BOOL gradient = FALSE;
  SystemParametersInfo(SPI_GETGRADIENTCAPTIONS, 0, &gradient, 0);
  if (State.RedrawParts & WRP_CAPTION) {
    // The caption spans the whole strip (its gradient and its text laid out
    // on the full width) and is cut around the close box, which paints its
    // own background.
    const UINT flags = DC_SMALLCAP | DC_TEXT | (active ? DC_ACTIVE : 0) | (gradient ? DC_GRADIENT : 0);
    {
      TSmallCaptionFont font(dc);
      const int saved = SaveDC(dc);
      if (closeShown)
        ExcludeClipRect(dc, closeBox.Left, closeBox.Top, closeBox.Right, closeBox.Bottom);
      DrawCaptionText(dc, &caption, UTF8Decode(text), flags);
      RestoreDC(dc, saved);
    }
    // A one-pixel row just below the caption is painted in the button-face colour.
    FillRectColor(dc, TRect(caption.Left, caption.Bottom, caption.Right, caption.Bottom + 1), clBtnFace);
  }
  if (closeShown) {
    // inner is the box less 2 pixels at the top, bottom and right; its left edge is unchanged.
    TRect inner = closeBox;
    inner.Top += 2;
    inner.Bottom -= 2;
    inner.Right -= 2;
    if (State.RedrawParts & WRP_CAPTION) {
      // With gradients on, the band between the box and inner takes the second gradient colour;
      // otherwise it takes the plain caption colour. inner is clipped out so the button is not
      // overdrawn.
      const TColor back = gradient ? (active ? clGradientActiveCaption : clGradientInactiveCaption)
                                   : (active ? clActiveCaption : clInactiveCaption);
      const int saved = SaveDC(dc);
      ExcludeClipRect(dc, inner.Left, inner.Top, inner.Right, inner.Bottom);
      FillRectColor(dc, closeBox, back);
      RestoreDC(dc, saved);
    }
    // The classic close button shows only a pushed look; the hot state does not change it.
    if (State.RedrawParts & WRP_CLOSEBTN)
      DrawFrameControl(dc, &inner, DFC_CAPTION,
                       DFCS_CAPTIONCLOSE | (State.CloseButtonState & CDBS_PRESSED ? DFCS_PUSHED : 0));
  }
}

void TTBWDefaultTheme::DrawStatusBarPart(TCanvas* Canvas, const TRect& R, int Part)
{
  if (IsRectEmpty(&R))
    return;
  HDC dc = Canvas->Handle();
  if (VisualStylesOn()) {
    // Part indices 0 to 3 choose a status-bar style part (index 0 passes part 0). Any other index
    // draws nothing on either path.
    static constexpr int Parts[4] = {0, SP_PANE, SP_GRIPPERPANE, SP_GRIPPER};
    if (Part >= 0 && Part <= 3)
      DrawStyleBackground(StatusHandle(), dc, Parts[Part], 0, R);
    return;
  }
  switch (Part) {
    case 0: FillRectColor(dc, R, FStatusBarColor); break;
    case 1:
    case 2: {
      TRect r = R;
      // Part 1 is drawn 2 pixels narrower on the right; part 2 keeps its full width.
      if (Part == 1)
        r.Right -= 2;
      DrawFrame3D(dc, r, clBtnShadow, clBtnHighlight, true);
      break;
    }
    case 3: DrawSizeGrip(dc, R, FStatusBarColor); break;
    default: break;
  }
}
