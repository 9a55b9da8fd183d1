// The standard scroll bars of windows, and scrolling a window's pixels.
#include "platform/win/window/ScrollBars.h"

#include <algorithm>
#include <cstring>

#include "platform/win/controls/ControlConsts.h"
#include "platform/win/gdi/Edges.h"
#include "platform/win/gdi/gdi.h"
#include "platform/win/window/Hooks.h"
#include "platform/win/window/Input.h"
#include "platform/win/window/MessageQueue.h"
#include "platform/win/window/ModalLoop.h"
#include "platform/win/window/Painting.h"
#include "platform/win/window/SystemInfo.h"
#include "platform/win/window/Timers.h"
#include "platform/win/window/WindowPos.h"
#include "platform/win/window/WindowTree.h"
#include "platform/win/window/detail/Core.h"

using namespace wincore;

namespace {

using TBar = TWnd::TBar;

// Returns null for any code other than SB_HORZ and SB_VERT. Callers check the code before
// dereferencing.
TBar* BarOf(TWnd* w, int bar) { return bar == SB_HORZ ? &w->HBar : bar == SB_VERT ? &w->VBar : nullptr; }

// The parts of a bar, in window coordinates.
struct TBarGeometry {
  // When Shown is false, the rectangles and lengths are left at their defaults.
  bool Shown = false;
  bool Vertical = false;
  TRect Bar, Less, More, Track, Thumb;
  // TrackStart is the coordinate where the track begins along the bar's axis, and TrackLength is
  // the space between the arrows. ThumbLength stays 0 when no thumb is laid out.
  int TrackStart = 0, TrackLength = 0, ThumbLength = 0;
  // False both when the values leave nothing to scroll and when both arrows are disabled.
  bool Scrollable = false;
};

// Example: Min 0, Max 99 gives a range of 100. Page 100 is not scrollable, Page 50 is. Page 0
// means there is no page, so any range wider than one position scrolls.
bool Scrollable(const TBar& b) { return b.Max > b.Min && (b.Page == 0 || b.Max - b.Min + 1 > b.Page); }

// Lays out the arrows, track and thumb of a bar whose rectangle is set.
void LayOut(TBarGeometry& g, const TBar& b, int pos)
{
  bool vertical = g.Vertical;
  int length = vertical ? g.Bar.Height() : g.Bar.Width();
  int cross = vertical ? g.Bar.Width() : g.Bar.Height();
  // Each arrow is capped at half the bar, so on a very short bar the two arrows meet and the track
  // has zero length.
  int arrow = std::min(vertical ? GetSystemMetrics(SM_CYVSCROLL) : GetSystemMetrics(SM_CXHSCROLL), length / 2);
  if (vertical) {
    g.Less = TRect(g.Bar.Left, g.Bar.Top, g.Bar.Right, g.Bar.Top + arrow);
    g.More = TRect(g.Bar.Left, g.Bar.Bottom - arrow, g.Bar.Right, g.Bar.Bottom);
    g.Track = TRect(g.Bar.Left, g.Less.Bottom, g.Bar.Right, g.More.Top);
  } else {
    g.Less = TRect(g.Bar.Left, g.Bar.Top, g.Bar.Left + arrow, g.Bar.Bottom);
    g.More = TRect(g.Bar.Right - arrow, g.Bar.Top, g.Bar.Right, g.Bar.Bottom);
    g.Track = TRect(g.Less.Right, g.Bar.Top, g.More.Left, g.Bar.Bottom);
  }
  g.TrackStart = vertical ? g.Track.Top : g.Track.Left;
  g.TrackLength = std::max(0, length - 2 * arrow);
  g.Scrollable = Scrollable(b) && b.Disabled != ESB_DISABLE_BOTH;
  int minThumb = 8;
  // No thumb is laid out when there is nothing to scroll or when the track is shorter than the
  // minimum thumb.
  if (!g.Scrollable || g.TrackLength < minThumb)
    return;
  int range = b.Max - b.Min + 1;
  // The thumb is proportional to the page. Example: track 200, page 10, range 100 → 20 pixels,
  // never below 8. Without a page the thumb is square (the bar's thickness), capped by the track.
  g.ThumbLength = b.Page ? std::max(minThumb, int(long(g.TrackLength) * b.Page / range)) : std::min(cross, g.TrackLength);
  int span = range - std::max(b.Page, 1);
  // span is the number of steps the thumb can move. Example: range 100, page 10 → span 90. With
  // track 200 and thumb 20, position 45 → offset 180·45/90 = 90 pixels.
  int offset = span > 0 ? int(long(g.TrackLength - g.ThumbLength) * (std::clamp(pos, b.Min, b.Min + span) - b.Min) / span) : 0;
  int start = g.TrackStart + offset;
  g.Thumb = vertical ? TRect(g.Bar.Left, start, g.Bar.Right, start + g.ThumbLength)
                     : TRect(start, g.Bar.Top, start + g.ThumbLength, g.Bar.Bottom);
}

TBarGeometry Geometry(TWnd* w, bool vertical, int pos)
{
  TBarGeometry g;
  g.Vertical = vertical;
  DWORD style = w->Style;
  // No bar is shown when the style bit is missing or the window is minimised.
  if (!(style & (vertical ? WS_VSCROLL : WS_HSCROLL)) || (style & WS_MINIMIZE))
    return g;
  g.Shown = true;
  TRect client = w->Client;
  // Converts the client rectangle to window coordinates; the bars sit just outside it.
  OffsetRect(&client, -w->Rect.Left, -w->Rect.Top);
  int sx = GetSystemMetrics(SM_CXVSCROLL), sy = GetSystemMetrics(SM_CYHSCROLL);
  if (vertical) {
    // The vertical bar sits to the right of the client area, or to its left with
    // WS_EX_LEFTSCROLLBAR. The horizontal bar sits below it.
    int left = (w->ExStyle & WS_EX_LEFTSCROLLBAR) ? client.Left - sx : client.Right;
    g.Bar = TRect(left, client.Top, left + sx, client.Bottom);
  } else {
    g.Bar = TRect(client.Left, client.Bottom, client.Right, client.Bottom + sy);
  }
  LayOut(g, vertical ? w->VBar : w->HBar, pos);
  return g;
}

// Keeps the values within their rules: a page no larger than the range, a
// position within what the page leaves.
void Normalise(TBar& b)
{
  if (b.Max < b.Min)
    b.Max = b.Min;
  int range = b.Max - b.Min + 1;
  b.Page = std::clamp(b.Page, 0, range);
  // last is the highest position a full page allows. Example: Min 0, Max 99, Page 10 → last 90, so
  // a Pos of 95 becomes 90. Page 0 gives last = Max.
  int last = b.Max - std::max(b.Page - 1, 0);
  b.Pos = std::clamp(b.Pos, b.Min, std::max(b.Min, last));
  b.TrackPos = std::clamp(b.TrackPos, b.Min, std::max(b.Min, last));
}

void ShowBar(HWND hwnd, int bar, bool show)
{
  // SB_BOTH, or any other code, switches both style bits.
  DWORD bits = bar == SB_HORZ ? WS_HSCROLL : bar == SB_VERT ? WS_VSCROLL : (WS_HSCROLL | WS_VSCROLL);
  bool changed;
  {
    std::lock_guard<std::recursive_mutex> cl(Core().Lock);
    TWnd* w = ResolveLocal(hwnd);
    if (!w)
      return;
    DWORD style = show ? (w->Style | bits) : (w->Style & ~bits);
    changed = style != w->Style;
    w->Style = style;
  }
  // The frame is recomputed only when the style actually changed, and only after the lock is
  // released.
  if (changed)
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Arrows, track and thumb of one bar.
void PaintBar(HDC dc, const TBarGeometry& g, const TBar& values)
{
  // A bar that cannot scroll draws both arrows inactive, whatever its disabled flags say.
  UINT disabled = g.Scrollable ? values.Disabled : ESB_DISABLE_BOTH;
  TRect less = g.Less, more = g.More;
  DrawFrameControl(dc, &less, DFC_SCROLL,
                   (g.Vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | ((disabled & ESB_DISABLE_LTUP) ? DFCS_INACTIVE : 0));
  DrawFrameControl(dc, &more, DFC_SCROLL,
                   (g.Vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | ((disabled & ESB_DISABLE_RTDN) ? DFCS_INACTIVE : 0));
  TRect track = g.Track;
  FillRect(dc, &track, GetSysColorBrush(COLOR_SCROLLBAR));
  if (!g.Thumb.IsEmpty()) {
    TRect thumb = g.Thumb;
    DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  }
}

// RDW_FRAME brings the non-client area, where these bars are drawn, into the invalidation;
// children are left untouched.
void RedrawBars(HWND hwnd) { RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN); }

}  // namespace

int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw)
{
  if (bar == SB_CTL)
    return info && IsWindow(hwnd) ? int(SendMessage(hwnd, SBM_SETSCROLLINFO, WPARAM(redraw), reinterpret_cast<LPARAM>(info))) : 0;
  if (!info || (bar != SB_HORZ && bar != SB_VERT))
    return 0;
  bool scrollable, disableNoScroll, shown;
  int pos;
  {
    std::lock_guard<std::recursive_mutex> cl(Core().Lock);
    TWnd* w = ResolveLocal(hwnd);
    if (!w)
      return 0;
    TBar& b = *BarOf(w, bar);
    if (info->fMask & SIF_RANGE) {
      b.Min = info->nMin;
      b.Max = info->nMax;
    }
    if (info->fMask & SIF_PAGE)
      b.Page = int(std::min<UINT>(info->nPage, 0x7FFFFFFF));
    if (info->fMask & SIF_POS)
      b.Pos = info->nPos;
    // The flag is taken from each call's mask, so a call without SIF_DISABLENOSCROLL clears it.
    b.DisableNoScroll = info->fMask & SIF_DISABLENOSCROLL;
    Normalise(b);
    pos = b.Pos;
    scrollable = Scrollable(b);
    disableNoScroll = b.DisableNoScroll;
    shown = w->Style & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL);
  }
  // A bar with nothing to scroll goes away, or stays disabled when asked.
  if (!(info->fMask & (SIF_RANGE | SIF_PAGE)) || (scrollable == shown && !disableNoScroll)) {
    if (redraw)
      RedrawBars(hwnd);
    // Returns the position after Normalise, which may differ from the one passed in.
    return pos;
  }
  if (scrollable || disableNoScroll)
    ShowBar(hwnd, bar, true);
  else
    ShowBar(hwnd, bar, false);
  if (redraw)
    RedrawBars(hwnd);
  return pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info)
{
  if (bar == SB_CTL)
    return info && IsWindow(hwnd) ? BOOL(SendMessage(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info))) : FALSE;
  if (!info || (bar != SB_HORZ && bar != SB_VERT))
    return FALSE;
  std::lock_guard<std::recursive_mutex> cl(Core().Lock);
  TWnd* w = ResolveLocal(hwnd);
  if (!w)
    return FALSE;
  const TBar& b = *BarOf(w, bar);
  if (info->fMask & SIF_RANGE) {
    info->nMin = b.Min;
    info->nMax = b.Max;
  }
  if (info->fMask & SIF_PAGE)
    info->nPage = UINT(b.Page);
  if (info->fMask & SIF_POS)
    info->nPos = b.Pos;
  if (info->fMask & SIF_TRACKPOS)
    info->nTrackPos = b.TrackPos;
  // Only the fields named in fMask are written, and the result is TRUE when any SIF_ALL bit was
  // set.
  return (info->fMask & SIF_ALL) ? TRUE : FALSE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw)
{
  // The old position is read under a separate lock from the write, before it.
  int old = GetScrollPos(hwnd, bar);
  SCROLLINFO si;
  si.fMask = SIF_POS;
  si.nPos = pos;
  SetScrollInfo(hwnd, bar, &si, redraw);
  return old;
}

int GetScrollPos(HWND hwnd, int bar)
{
  SCROLLINFO si;
  si.fMask = SIF_POS;
  // A failed read yields 0.
  return GetScrollInfo(hwnd, bar, &si) ? si.nPos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw)
{
  SCROLLINFO si;
  si.fMask = SIF_RANGE;
  si.nMin = min;
  si.nMax = max;
  if (!IsWindow(hwnd))
    return FALSE;
  SetScrollInfo(hwnd, bar, &si, redraw);
  return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* min, int* max)
{
  SCROLLINFO si;
  si.fMask = SIF_RANGE;
  if (!GetScrollInfo(hwnd, bar, &si))
    return FALSE;
  if (min)
    *min = si.nMin;
  if (max)
    *max = si.nMax;
  return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show)
{
  if (bar == SB_CTL) {
    if (!IsWindow(hwnd))
      return FALSE;
    // For SB_CTL the control window itself is shown or hidden.
    ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
    return TRUE;
  }
  if (!IsWindow(hwnd) || bar < SB_HORZ || bar > SB_BOTH || bar == SB_CTL)
    return FALSE;
  ShowBar(hwnd, bar, show != FALSE);
  return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows)
{
  if (bar == UINT(SB_CTL))
    return IsWindow(hwnd) ? BOOL(SendMessage(hwnd, SBM_ENABLE_ARROWS, arrows, 0)) : FALSE;
  {
    std::lock_guard<std::recursive_mutex> cl(Core().Lock);
    TWnd* w = ResolveLocal(hwnd);
    if (!w || (bar != UINT(SB_HORZ) && bar != UINT(SB_VERT) && bar != UINT(SB_BOTH)))
      return FALSE;
    // Only the ESB_DISABLE bits are stored. SB_BOTH sets the flags on both bars, and the frame is
    // redrawn in every accepted case.
    if (bar != UINT(SB_VERT))
      w->HBar.Disabled = arrows & ESB_DISABLE_BOTH;
    if (bar != UINT(SB_HORZ))
      w->VBar.Disabled = arrows & ESB_DISABLE_BOTH;
  }
  RedrawBars(hwnd);
  return TRUE;
}

namespace wincore {

void PaintScrollBars(HWND hwnd, HDC dc)
{
  TBarGeometry bars[2];
  TBar values[2];
  bool bothShown;
  TRect box;
  bool grip;
  {
    std::lock_guard<std::recursive_mutex> cl(Core().Lock);
    TWnd* w = ResolveLocal(hwnd);
    if (!w)
      return;
    // Geometry and copies of the values are taken under the lock, and the drawing happens after it
    // is released.
    bars[0] = Geometry(w, false, w->HBar.Pos);
    bars[1] = Geometry(w, true, w->VBar.Pos);
    values[0] = w->HBar;
    values[1] = w->VBar;
    bothShown = bars[0].Shown && bars[1].Shown;
    // The box is the corner where the two bars meet; it is used only when both bars are shown.
    box = TRect(bars[1].Bar.Left, bars[0].Bar.Top, bars[1].Bar.Right, bars[0].Bar.Bottom);
    // The size grip is drawn only on a sizable frame whose vertical bar is on the right.
    grip = (w->Style & WS_THICKFRAME) && !(w->ExStyle & WS_EX_LEFTSCROLLBAR);
  }
  for (int i = 0; i < 2; ++i)
    if (bars[i].Shown)
      PaintBar(dc, bars[i], values[i]);
  if (bothShown) {
    if (grip)
      DrawFrameControl(dc, &box, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    else
      FillRect(dc, &box, GetSysColorBrush(COLOR_3DFACE));
  }
}

}  // namespace wincore

namespace {

// Where a tracked bar lives: a window's frame bar or a scroll bar control.
// Its values are read again after every step (the receiver moves them).
class TTrackedBar {
public:
  virtual ~TTrackedBar() = default;
  // False when the bar went away.
  virtual bool Read(TBarGeometry& g, TBar& values, TPoint& origin) = 0;
  // pos is meaningful only for the thumb codes; the other codes are sent with 0.
  virtual void Send(WORD code, int pos) = 0;
  virtual void SetTrackPos(int pos) = 0;
};

// Follows a press on a scroll bar until release: arrows and page areas repeat
// while held over, the thumb is dragged (SB_THUMBTRACK, then SB_THUMBPOSITION);
// SB_ENDSCROLL closes every press.
void RunTrack(HWND hwnd, bool vertical, TPoint screen, TTrackedBar& bar)
{
  enum TPart { None, Less, More, PageLess, PageMore, Thumb } part = None;
  TPoint origin;
  TBarGeometry g;
  TBar values;
  // A press on a bar that is hidden or has nothing to scroll starts no tracking.
  if (!bar.Read(g, values, origin) || !g.Shown || !g.Scrollable)
    return;
  // Converts a screen point into the coordinates the geometry from Read uses.
  auto local = [&](TPoint p) { return TPoint(p.x - origin.x, p.y - origin.y); };
  auto partAt = [&](TPoint p) {
    // A press on a disabled arrow maps to None, so it ends without capture or any message.
    if (g.Less.Contains(p))
      return (values.Disabled & ESB_DISABLE_LTUP) ? None : Less;
    if (g.More.Contains(p))
      return (values.Disabled & ESB_DISABLE_RTDN) ? None : More;
    if (g.Thumb.Contains(p))
      return Thumb;
    if (g.Track.Contains(p)) {
      int at = vertical ? p.y : p.x;
      int thumbStart = vertical ? g.Thumb.Top : g.Thumb.Left;
      // A track press before the thumb pages back; one after it pages forward.
      return at < thumbStart ? PageLess : PageMore;
    }
    return None;
  };
  part = partAt(local(screen));
  if (part == None)
    return;
  // For a thumb press this code is never sent, because the thumb path reports positions instead.
  WORD code = part == Less ? SB_LINEUP : part == More ? SB_LINEDOWN : part == PageLess ? SB_PAGEUP : SB_PAGEDOWN;
  constexpr UINT_PTR RepeatTimer = 0xFFF0;
  // The distance between the pointer and the thumb's leading edge, kept for the whole drag so the
  // thumb does not jump.
  int grab = (vertical ? screen.y - origin.y - g.Thumb.Top : screen.x - origin.x - g.Thumb.Left);
  int trackPos = values.Pos;
  // Capture keeps moves and the release outside the bar flowing into this loop.
  SetCapture(hwnd);
  if (part != Thumb) {
    bar.Send(code, 0);
    // The first repeat comes after 350 ms; each later one is rearmed at 50 ms.
    SetTimer(hwnd, RepeatTimer, 350, nullptr);
  } else {
    // A press with no move must not report where an earlier drag ended.
    bar.SetTrackPos(trackPos);
  }
  bool over = true;
  TModalLoop loop(hwnd, MSGF_SCROLLBAR);
  MSG msg;
  while (loop.Next(msg)) {
    if (msg.message == WM_LBUTTONUP)
      break;
    if (msg.message == WM_MOUSEMOVE) {
      TPoint p = local(msg.pt);
      if (part == Thumb) {
        // The thumb follows the pointer where it was grabbed.
        int span = values.Max - values.Min + 1 - std::max(values.Page, 1);
        int room = g.TrackLength - g.ThumbLength;
        int at = (vertical ? p.y : p.x) - grab - g.TrackStart;
        // The pixel offset maps back to a position with rounding. Example: room 180, span 90, at
        // 91 → Min + (8190 + 90)/180 = Min + 46.
        int pos = room > 0 ? values.Min + int((long(std::clamp(at, 0, room)) * span + room / 2) / room) : values.Min;
        // Only actual changes are reported, so moves within one step send nothing.
        if (pos != trackPos) {
          trackPos = pos;
          bar.SetTrackPos(pos);
          bar.Send(SB_THUMBTRACK, pos);
        }
      } else {
        // For arrows and pages, leaving the pressed part pauses the repeats, and returning resumes
        // them.
        over = partAt(p) == part;
      }
      continue;
    }
    if (msg.message == WM_TIMER && msg.hwnd == hwnd && msg.wParam == RepeatTimer) {
      SetTimer(hwnd, RepeatTimer, 50, nullptr);
      // The values are read again because the receiver moves the position, which moves the thumb;
      // if the bar is gone, the tracking stops.
      if (!bar.Read(g, values, origin))
        break;
      // A page press stops once the thumb reaches the pointer.
      TPoint cursor;
      GetCursorPos(&cursor);
      // Arrows repeat while the pointer is over them. A page press also needs the pointer over the
      // same part, so once the thumb reaches the pointer, partAt returns Thumb and the repeats
      // stop.
      if (over && (part == Less || part == More || partAt(local(cursor)) == part))
        bar.Send(code, 0);
      continue;
    }
    // Keyboard messages are swallowed while tracking; everything else is dispatched.
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST)
      continue;
    DispatchMessage(&msg);
  }
  KillTimer(hwnd, RepeatTimer);
  if (GetCapture() == hwnd)
    ReleaseCapture();
  // If a handler destroyed the window, no closing notifications are sent.
  if (!IsWindow(hwnd))
    return;
  if (part == Thumb)
    bar.Send(SB_THUMBPOSITION, trackPos);
  // Checked again because the SB_THUMBPOSITION handler may have destroyed the window.
  if (IsWindow(hwnd))
    bar.Send(SB_ENDSCROLL, 0);
}

// A frame bar: values in the window record, messages to the window itself.
class TFrameBar : public TTrackedBar {
public:
  TFrameBar(HWND hwnd, bool vertical) : FWnd(hwnd), FVertical(vertical) {}
  bool Read(TBarGeometry& g, TBar& values, TPoint& origin) override
  {
    std::lock_guard<std::recursive_mutex> cl(Core().Lock);
    TWnd* w = ResolveLocal(FWnd);
    if (!w)
      return false;
    values = FVertical ? w->VBar : w->HBar;
    // Geometry follows Pos rather than TrackPos, so the thumb's reported place comes from the
    // receiver's answers.
    g = Geometry(w, FVertical, values.Pos);
    // The geometry is in window coordinates, so the origin is the window's top-left corner on
    // screen.
    origin = ScreenWindowRect(w).TopLeft();
    return true;
  }
  void Send(WORD code, int pos) override
  {
    // The position travels in the high word of wParam, truncated to 16 bits.
    SendMessage(FWnd, FVertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, WORD(pos)), 0);
  }
  void SetTrackPos(int pos) override
  {
    std::lock_guard<std::recursive_mutex> cl(Core().Lock);
    if (TWnd* w = ResolveLocal(FWnd))
      (FVertical ? w->VBar : w->HBar).TrackPos = pos;
  }

private:
  HWND FWnd;
  bool FVertical;
};

// Every field is copied whatever fMask says, so the SCROLLINFO must have all of them set. nPage is
// capped as in SetScrollInfo.
TBar BarFromInfo(const SCROLLINFO& si, UINT disabled)
{
  TBar b;
  b.Min = si.nMin;
  b.Max = si.nMax;
  b.Page = int(std::min<UINT>(si.nPage, 0x7FFFFFFF));
  b.Pos = si.nPos;
  b.TrackPos = si.nTrackPos;
  b.Disabled = disabled;
  return b;
}

// A scroll bar control: values through SBM_GETSCROLLINFO, messages to the
// window that hears the control, with the control's handle.
class TControlBar : public TTrackedBar {
public:
  TControlBar(HWND control, const TRect& rect, bool vertical, HWND notify, TScrollBarControlRead read,
              void (*setTrack)(HWND, int))
      : FControl(control), FRect(rect), FVertical(vertical), FNotify(notify), FRead(read), FSetTrack(setTrack)
  {
  }
  // A control that is gone, or a read callback that fails, ends the tracking.
  bool Read(TBarGeometry& g, TBar& values, TPoint& origin) override
  {
    if (!IsWindow(FControl))
      return false;
    SCROLLINFO si;
    UINT disabled = 0;
    if (!FRead(FControl, si, disabled))
      return false;
    values = BarFromInfo(si, disabled);
    g = TBarGeometry();
    g.Shown = true;
    g.Vertical = FVertical;
    g.Bar = FRect;
    LayOut(g, values, values.Pos);
    origin = TPoint(0, 0);
    // The origin is the control's client origin on screen, so FRect is taken in the control's
    // client coordinates.
    ClientToScreen(FControl, &origin);
    return true;
  }
  void Send(WORD code, int pos) override
  {
    // Without a notify window nothing is reported. lParam carries the control's handle.
    if (FNotify)
      SendMessage(FNotify, FVertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, WORD(pos)),
                  reinterpret_cast<LPARAM>(FControl));
  }
  void SetTrackPos(int pos) override
  {
    if (FSetTrack && IsWindow(FControl))
      FSetTrack(FControl, pos);
  }

private:
  HWND FControl;
  TRect FRect;
  bool FVertical;
  HWND FNotify;
  TScrollBarControlRead FRead;
  void (*FSetTrack)(HWND, int);
};

}  // namespace

namespace wincore {

void TrackScrollBar(HWND hwnd, bool vertical, TPoint screen)
{
  TFrameBar bar(hwnd, vertical);
  RunTrack(hwnd, vertical, screen, bar);
}

}  // namespace wincore

// Lays out and paints exactly like a frame bar, from the given values as they are, without
// normalising them.
void DrawScrollBarControl(HDC dc, const TRect& rect, bool vertical, const SCROLLINFO& values, UINT disabledArrows)
{
  TBarGeometry g;
  g.Shown = true;
  g.Vertical = vertical;
  g.Bar = rect;
  TBar b = BarFromInfo(values, disabledArrows);
  LayOut(g, b, b.Pos);
  PaintBar(dc, g, b);
}

void TrackScrollBarControl(HWND control, const TRect& rect, bool vertical, TPoint screenPoint, HWND notify,
                           TScrollBarControlRead read, void (*setTrackPos)(HWND, int))
{
  // Without a read callback no tracking happens. Capture and the modal loop belong to the control.
  if (!read)
    return;
  TControlBar bar(control, rect, vertical, notify, read, setTrackPos);
  RunTrack(control, vertical, screenPoint, bar);
}

namespace {

// Copies the pixels of moved, each from the place dx, dy before it, through
// a scratch copy: the region's rectangles come top first and left first, so
// copying in place would let a later rectangle read pixels an earlier one
// already overwrote whenever the scroll goes down or right.
void MovePixels(TSurface& s, const TRegion& moved, int dx, int dy)
{
  std::vector<TRect> rects = moved.Rects();
  std::size_t pixels = 0;
  for (const TRect& r : rects)
    pixels += std::size_t(r.Width()) * std::size_t(r.Height());
  std::vector<uint32_t> scratch;
  // The scratch buffer is sized once for all the rectangles, so the inserts below do not
  // reallocate.
  scratch.reserve(pixels);
  for (const TRect& r : rects)
    for (int y = r.Top; y < r.Bottom; ++y) {
      // The source is offset by (-dx, -dy). Example: with dy = 10, destination row 50 reads row
      // 40.
      const uint32_t* from = s.Row(y - dy) + r.Left - dx;
      scratch.insert(scratch.end(), from, from + r.Width());
    }
  const uint32_t* next = scratch.data();
  for (const TRect& r : rects)
    for (int y = r.Top; y < r.Bottom; ++y) {
      // Four bytes per pixel, matching the uint32_t rows.
      std::memcpy(s.Row(y) + r.Left, next, std::size_t(r.Width()) * 4);
      next += r.Width();
    }
}

}  // namespace

// Returns NULLREGION, SIMPLEREGION or COMPLEXREGION for what was left to paint, or 0 when the
// window is not found. Pixels move only where both their source and their destination were
// visible. Example: area rows 0..100, dy = 20 → rows 20..100 are moved and rows 0..20 become
// invalid.
int ScrollWindowEx(HWND hwnd, int dx, int dy, const TRect* scroll, const TRect* clip, HRGN update, TRect* updateRect,
                   UINT flags)
{
  TRegion invalid;
  TRegion presented;  // framebuffer coordinates
  std::vector<HWND> children;
  {
    std::lock_guard<std::recursive_mutex> cl(Core().Lock);
    TWnd* w = ResolveLocal(hwnd);
    if (!w)
      return 0;
    TRect client(0, 0, w->Client.Width(), w->Client.Height());
    TRect area = client;
    if (scroll)
      IntersectRect(&area, &area, scroll);
    if (clip)
      IntersectRect(&area, &area, clip);
    TRegion areaRgn(area);
    // What the window itself shows now, in client coordinates. Children are
    // left out whatever the window's style: their pixels are theirs, and they
    // either stay where they are or are moved and repainted.
    TRegion visible = VisibleRegion(w, false, true, (w->Style & WS_CLIPSIBLINGS) != 0);
    TWnd* root = RootOf(w);
    TPoint origin = ScreenClientRect(w).TopLeft();
    TPoint fb = root ? ScreenWindowRect(root).TopLeft() : TPoint();
    visible.Offset(fb.x - origin.x, fb.y - origin.y);
    TRegion source = areaRgn.Intersect(visible);
    TRegion moved = source;
    moved.Offset(dx, dy);
    moved = moved.Intersect(source);
    // Pixels are moved only for a nonzero scroll, and only when the root has a surface with
    // pixels.
    if ((dx || dy) && root && root->HasSurface && root->Surface.Bits && !moved.IsEmpty()) {
      presented = moved;
      presented.Offset(origin.x - fb.x, origin.y - fb.y);
      MovePixels(root->Surface, presented, dx, dy);
    }
    // Whatever did not receive pixels from a place that showed them is
    // uncovered (areas hidden under children or other windows included).
    invalid = areaRgn.Subtract(moved);
    // A pending update region moves with the pixels.
    TRegion pending = w->Update.Intersect(areaRgn);
    if (!pending.IsEmpty()) {
      TRegion shifted = pending;
      shifted.Offset(dx, dy);
      // Example: pending rows 10..20 with dy = 5 become rows 15..25, and any part that moves
      // outside the area is dropped.
      w->Update = w->Update.Subtract(pending).Union(shifted.Intersect(areaRgn));
      // Keeps the thread's paint count in step with the changed update region.
      UpdatePaintCount(w);
    }
    if (flags & SW_SCROLLCHILDREN)
      for (TWnd* c : w->Children) {
        TRect overlap;
        // Without a scroll rectangle every child moves; with one, only the children that overlap
        // it.
        if (!scroll || IntersectRect(&overlap, &c->Rect, scroll)) {
          children.push_back(c->Handle);
          // Where a child was and where it goes both need painting.
          if (c->Style & WS_VISIBLE) {
            TRegion covered(c->Rect);
            TRect after = c->Rect;
            OffsetRect(&after, dx, dy);
            invalid = invalid.Union(covered.Union(TRegion(after)).Intersect(client));
          }
        }
      }
  }
  // Presented after the lock is released; the region is empty when nothing moved.
  Present(hwnd, presented);
  for (HWND c : children) {
    TRect r;
    GetWindowRect(c, &r);
    TPoint p(r.Left, r.Top);
    ScreenToClient(hwnd, &p);
    // SWP_NOREDRAW is used because the old and new places of each child are already in the invalid
    // region.
    SetWindowPos(c, nullptr, p.x + dx, p.y + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  }
  if (update)
    SetRegionOf(update, invalid);
  if (updateRect)
    *updateRect = invalid.Bounds();
  if (flags & SW_INVALIDATE) {
    // Children that moved are repainted whole; children that stayed keep their
    // pixels unless the window paints over them (no WS_CLIPCHILDREN).
    HRGN rgn = CreateRegionFrom(invalid);
    RedrawWindow(hwnd, nullptr, rgn,
                 RDW_INVALIDATE | ((flags & SW_ERASE) ? RDW_ERASE : 0) | ((flags & SW_SCROLLCHILDREN) ? RDW_ALLCHILDREN : 0));
    DeleteObject(rgn);
  }
  return invalid.IsEmpty() ? NULLREGION : invalid.IsRect() ? SIMPLEREGION : COMPLEXREGION;
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const TRect* scroll, const TRect* clip)
{
  // Children move only when the whole client area scrolls, and the uncovered parts are always
  // invalidated and erased.
  UINT flags = SW_INVALIDATE | SW_ERASE | (scroll ? 0 : SW_SCROLLCHILDREN);
  // ScrollWindowEx returns 0 only for an unknown window; the region kinds are nonzero, so every
  // other case gives TRUE.
  return ScrollWindowEx(hwnd, dx, dy, scroll, clip, nullptr, nullptr, flags) != 0 ? TRUE : FALSE;
}
