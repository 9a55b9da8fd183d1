// Position, size, z-order and visibility of windows; rectangles and mapping.
#include "platform/win/window/WindowPos.h"

#include <algorithm>
#include <functional>

#include "platform/base/LastError.h"
#include "platform/win/gdi/gdi.h"
#include "platform/win/window/DisplayBackend.h"
#include "platform/win/window/Input.h"
#include "platform/win/window/MessageQueue.h"
#include "platform/win/window/Painting.h"
#include "platform/win/window/SystemInfo.h"
#include "platform/win/window/WindowTree.h"
#include "platform/win/window/detail/Core.h"

using namespace wincore;

namespace wincore {

// These flags are added to the WINDOWPOS that WM_WINDOWPOSCHANGED carries, to say the client size
// or client origin did not change.
void ActivateOtherWindow(HWND leaving);
constexpr UINT SWP_NOCLIENTSIZE = 0x0800;
constexpr UINT SWP_NOCLIENTMOVE = 0x1000;

// The desktop rectangle is the starting value for the work area query. Frame thickness comes from
// the first of sizing frame, dialog frame or border that the style has.
void FillMinMaxInfo(TWnd* w, MINMAXINFO& mmi)
{
  TRect work = Core().Desktop->Rect;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  int fx = 0, fy = 0;
  if (w->Style & WS_THICKFRAME) {
    fx = GetSystemMetrics(SM_CXFRAME);
    fy = GetSystemMetrics(SM_CYFRAME);
  } else if (w->Style & WS_DLGFRAME) {
    fx = GetSystemMetrics(SM_CXDLGFRAME);
    fy = GetSystemMetrics(SM_CYDLGFRAME);
  } else if (w->Style & WS_BORDER) {
    fx = GetSystemMetrics(SM_CXBORDER);
    fy = GetSystemMetrics(SM_CYBORDER);
  }
  // The maximised size pushes the frame just past the work area. For a 1920x1040 work area at 0,0
  // with a 4-pixel frame, this gives 1928x1048 at -4,-4.
  mmi.ptMaxSize = TPoint(work.Width() + 2 * fx, work.Height() + 2 * fy);
  mmi.ptMaxPosition = TPoint(work.Left - fx, work.Top - fy);
  // A placement that set a maximised position maximises the window there.
  if (w->MaxPosition != TPoint(-1, -1))
    mmi.ptMaxPosition = w->MaxPosition;
  mmi.ptMinTrackSize = TPoint(GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK));
  mmi.ptMaxTrackSize = TPoint(GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK));
}

// Top-level windows in stacking order, for the display.
void Restack()
{
  std::vector<HWND> order;
  TDisplayBackend* display;
  {
    std::lock_guard<std::recursive_mutex> cl(Core().Lock);
    display = Core().Display.get();
    KeepDropShadowsBelow();
    for (TWnd* w : Core().Desktop->Children)
      if (w->HasSurface)
        order.push_back(w->Handle);
  }
  if (display)
    display->RestackWindows(order);
}

namespace {

// Unlinks w and reinserts it among its siblings. The topmost bit changes only for top-level
// windows, except HWND_NOTOPMOST, which clears it for any window.
void ApplyZOrder(TWnd* w, HWND after, UINT flags)
{
  TCore& core = Core();
  TWnd* parent = w->Parent;
  if (!parent)
    return;
  bool top = parent == core.Desktop;
  Unlink(w);
  if (after == HWND_TOPMOST) {
    if (top)
      w->ExStyle |= WS_EX_TOPMOST;
    // HWND_TOPMOST puts the window at the very front, ahead of any other topmost window.
    parent->Children.insert(parent->Children.begin(), w);
  } else if (after == HWND_NOTOPMOST) {
    w->ExStyle &= ~WS_EX_TOPMOST;
    LinkAt(parent, w, nullptr, false);
  } else if (after == HWND_BOTTOM) {
    if (top)
      w->ExStyle &= ~WS_EX_TOPMOST;
    // HWND_BOTTOM appends it at the back and, for a top-level window, drops topmost.
    parent->Children.push_back(w);
  } else if (after == HWND_TOP) {
    LinkAt(parent, w, nullptr, false);
  } else {
    TWnd* a = ResolveLocal(after);
    // A named sibling is used only if it shares the parent and is not w itself; otherwise the call
    // acts as HWND_TOP. Placing after a non-topmost top-level window drops topmost.
    if (a && a->Parent == parent && a != w) {
      if (top && !(a->ExStyle & WS_EX_TOPMOST))
        w->ExStyle &= ~WS_EX_TOPMOST;
      LinkAt(parent, w, a, false);
    } else {
      LinkAt(parent, w, nullptr, false);
    }
  }
  // Owned windows stay above their owner.
  if (top && !(flags & SWP_NOOWNERZORDER)) {
    std::vector<TWnd*> owned;
    for (TWnd* c : parent->Children)
      if (c->Owner == w)
        owned.push_back(c);
    // Each owned sibling is unlinked and inserted directly in front of w, so all of them end up
    // above their owner.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
      TWnd* o = *it;
      Unlink(o);
      auto& list = parent->Children;
      auto pos = std::find(list.begin(), list.end(), w);
      list.insert(pos, o);
    }
  }
}

}  // namespace
}  // namespace wincore

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
  TCore& core = Core();
  // From a foreign thread, the call is queued to the owner's thread without the flag, and the
  // result only says whether it was queued. On the owner's thread, the flag is ignored and the
  // call runs now.
  if (flags & SWP_ASYNCWINDOWPOS) {
    // Asked from another thread: the window's own thread does it, and the
    // caller does not wait for it.
    std::shared_ptr<TThread> owner;
    {
      std::lock_guard<std::recursive_mutex> cl(core.Lock);
      TWnd* w = ResolveLocal(hwnd);
      if (!w)
        return FALSE;
      owner = w->Thread;
    }
    if (owner.get() != &CurrentThread())
      return QueueTask(*owner, [=] { SetWindowPos(hwnd, insertAfter, x, y, cx, cy, flags & ~SWP_ASYNCWINDOWPOS); })
                 ? TRUE
                 : FALSE;
  }
  WINDOWPOS wp{hwnd, insertAfter, x, y, cx, cy, flags};
  {
    std::lock_guard<std::recursive_mutex> cl(core.Lock);
    TWnd* w = ResolveLocal(hwnd);
    // The desktop and message-only windows cannot be positioned.
    if (!w || w == core.Desktop || w->MessageOnly) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    // Ignored parts are filled with the current values, so the comparisons below see no change in
    // them.
    if (flags & SWP_NOMOVE) {
      wp.x = w->Rect.Left;
      wp.y = w->Rect.Top;
    }
    if (flags & SWP_NOSIZE) {
      wp.cx = w->Rect.Width();
      wp.cy = w->Rect.Height();
    }
    // Show or hide requests that would not change anything are dropped, so showing and hiding
    // below always mean real transitions.
    if ((flags & SWP_SHOWWINDOW) && (w->Style & WS_VISIBLE))
      wp.flags &= ~SWP_SHOWWINDOW;
    if ((flags & SWP_HIDEWINDOW) && !(w->Style & WS_VISIBLE))
      wp.flags &= ~SWP_HIDEWINDOW;
  }
  // The window procedure may edit wp here; negative sizes it leaves are then clamped to zero.
  if (!(wp.flags & SWP_NOSENDCHANGING))
    SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
  wp.cx = std::max(wp.cx, 0);
  wp.cy = std::max(wp.cy, 0);
  TRect oldRect, oldClient, newRect(wp.x, wp.y, wp.x + wp.cx, wp.y + wp.cy);
  bool moved, sized;
  {
    std::lock_guard<std::recursive_mutex> cl(core.Lock);
    TWnd* w = ResolveLocal(hwnd);
    if (!w)
      return FALSE;
    oldRect = w->Rect;
    oldClient = w->Client;
    moved = newRect.TopLeft() != oldRect.TopLeft();
    sized = newRect.Width() != oldRect.Width() || newRect.Height() != oldRect.Height();
  }
  TRect newClient = oldClient;
  // With wParam TRUE, the window procedure gets the new rectangle, the old rectangle and the old
  // client rectangle, and returns the new client rectangle in rgrc[0]. A pure move only shifts the
  // client: a move by (10,-5) moves it by (10,-5).
  if (sized || (wp.flags & SWP_FRAMECHANGED)) {
    NCCALCSIZE_PARAMS p;
    p.rgrc[0] = newRect;
    p.rgrc[1] = oldRect;
    p.rgrc[2] = oldClient;
    p.lppos = &wp;
    SendMessage(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&p));
    newClient = p.rgrc[0];
    newClient.Right = std::max(newClient.Right, newClient.Left);
    newClient.Bottom = std::max(newClient.Bottom, newClient.Top);
  } else if (moved) {
    OffsetRect(&newClient, newRect.Left - oldRect.Left, newRect.Top - oldRect.Top);
  }
  bool hiding = wp.flags & SWP_HIDEWINDOW;
  bool showing = wp.flags & SWP_SHOWWINDOW;
  bool topLevel;
  bool zChanged = false;
  bool visibleBefore, visibleAfter;
  {
    std::lock_guard<std::recursive_mutex> cl(core.Lock);
    TWnd* w = ResolveLocal(hwnd);
    if (!w)
      return FALSE;
    topLevel = IsTopLevel(w);
    // Visibility is that of the whole ancestor chain, taken before and after the style change.
    visibleBefore = IsVisibleChain(w);
    TRect oldScreen = ScreenWindowRect(w);
    w->Rect = newRect;
    w->Client = newClient;
    if (!(wp.flags & SWP_NOZORDER)) {
      // The sibling list is copied before the change and compared after, so a request that leaves
      // the order as it was does not count as a z-change.
      auto before = w->Parent->Children;
      ApplyZOrder(w, wp.hwndInsertAfter, wp.flags);
      zChanged = before != w->Parent->Children;
    }
    if (showing)
      w->Style |= WS_VISIBLE;
    if (hiding)
      w->Style &= ~WS_VISIBLE;
    visibleAfter = IsVisibleChain(w);
    TDisplayBackend* display = core.Display.get();
    if (topLevel && w->HasSurface && display) {
      if (sized) {
        // A resize reallocates the framebuffer and then releases the window's DCs; a move only
        // tells the display.
        w->Surface = display->ResizeFramebuffer(hwnd, ScreenWindowRect(w));
        ReleaseWindowDCs(w);
      } else if (moved) {
        display->MoveWindow(hwnd, ScreenWindowRect(w));
      }
      if (showing || (wp.flags & SWP_FRAMECHANGED))
        TellDisplayWindowState(w);
      // Pixels come back before the display shows the window, and go once
      // it no longer does (hidden, or minimised).
      if (showing)
        FollowPixelNeed(w);
      if (showing || hiding)
        display->ShowWindow(hwnd, showing);
      // The second call lets a hidden or minimised window give its pixels back once the display no
      // longer shows it.
      FollowPixelNeed(w);
    }
    bool changed = moved || sized || showing || hiding || zChanged || (wp.flags & SWP_FRAMECHANGED);
    // GeometryChanged also runs when only the client rectangle moved within the frame.
    if (changed || newClient != oldClient)
      GeometryChanged();
    if (!(wp.flags & SWP_NOREDRAW) && changed) {
      // A resize keeps what was drawn (anchored at the top-left corner) unless
      // the class asks for a full redraw in the direction that changed.
      UINT cls = w->Class ? w->Class->Style : 0;
      bool widthChanged = newClient.Width() != oldClient.Width();
      bool heightChanged = newClient.Height() != oldClient.Height();
      // A moved client origin inside the frame also forces a full redraw. A client going from
      // 200x100 to 300x100 without CS_HREDRAW exposes only the strip x 200..300, y 0..100.
      bool fullRedraw = ((cls & CS_HREDRAW) && widthChanged) || ((cls & CS_VREDRAW) && heightChanged) ||
                        (wp.flags & SWP_FRAMECHANGED) || newClient.Left - newRect.Left != oldClient.Left - oldRect.Left ||
                        newClient.Top - newRect.Top != oldClient.Top - oldRect.Top;
      // Both regions are in client coordinates.
      TRegion allClient(TRect(0, 0, newClient.Width(), newClient.Height()));
      TRegion exposed = fullRedraw ? allClient : allClient.Subtract(TRegion(TRect(0, 0, oldClient.Width(), oldClient.Height())));
      UINT redraw = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN;
      // For a top-level window, a plain move invalidates nothing. Showing it or changing its frame
      // redraws the whole client, and a resize redraws only the exposed part.
      if (topLevel) {
        if (visibleAfter && (showing || (wp.flags & SWP_FRAMECHANGED)))
          InvalidateTree(w, allClient, true, redraw);
        else if (visibleAfter && sized)
          InvalidateTree(w, exposed, true, redraw);
      } else if (w->Parent) {
        // A child is an area of its parent: whatever it covered or covers now is redrawn.
        (void)oldScreen;
        // Rect is in parent coordinates. The parent repaints the old area if the child was visible
        // before, and the new area if it is visible after.
        if (moved || hiding || showing || zChanged) {
          if (visibleBefore)
            InvalidateParentArea(w, oldRect);
          if (visibleAfter)
            InvalidateParentArea(w, newRect);
        } else if (sized || (wp.flags & SWP_FRAMECHANGED)) {
          // For a resize alone, the parent repaints the strip the child gave up, and the child
          // repaints its own exposed part.
          TRegion uncovered = TRegion(oldRect).Subtract(TRegion(newRect));
          if (visibleAfter && !uncovered.IsEmpty())
            InvalidateTree(w->Parent, uncovered, true, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
          if (visibleAfter)
            InvalidateTree(w, exposed, true, redraw);
        }
      }
    }
  }
  // Restacking happens outside the lock, and only for top-level z-changes.
  if (zChanged && topLevel)
    Restack();
  if (hiding) {
    HWND capture = GetCapture();
    bool active = GetActiveWindow() == hwnd;
    bool focusInside = false;
    {
      std::lock_guard<std::recursive_mutex> cl(core.Lock);
      TWnd* w = ResolveLocal(hwnd);
      TWnd* c = ResolveLocal(capture);
      if (!(w && c && IsDescendant(w, c)))
        capture = nullptr;
      TWnd* f = ResolveLocal(core.Focus);
      // Focus is cleared here only when the hidden window is not top-level.
      focusInside = w && f && IsDescendant(w, f) && !topLevel;
    }
    if (capture)
      ReleaseCapture();
    if (active)
      ActivateOtherWindow(hwnd);
    // Keys must not go on to a window nobody sees.
    if (focusInside)
      SetFocus(nullptr);
  }
  WINDOWPOS done = wp;
  done.x = newRect.Left;
  done.y = newRect.Top;
  done.cx = newRect.Width();
  done.cy = newRect.Height();
  // The reported flags describe what actually stayed the same, even if the caller did not pass
  // them.
  if (newClient.Width() == oldClient.Width() && newClient.Height() == oldClient.Height())
    done.flags |= SWP_NOCLIENTSIZE;
  if (newClient.TopLeft() == oldClient.TopLeft())
    done.flags |= SWP_NOCLIENTMOVE;
  if (!moved)
    done.flags |= SWP_NOMOVE;
  if (!sized)
    done.flags |= SWP_NOSIZE;
  SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
  // Unless SWP_NOACTIVATE is set, any call on a visible, enabled, activatable top-level window
  // activates it, including a plain move or BringWindowToTop.
  if (!(wp.flags & SWP_NOACTIVATE) && topLevel) {
    bool activate;
    {
      std::lock_guard<std::recursive_mutex> cl(core.Lock);
      TWnd* w = ResolveLocal(hwnd);
      activate = w && (w->Style & WS_VISIBLE) && !(w->ExStyle & WS_EX_NOACTIVATE) && !(w->Style & WS_DISABLED) &&
                 !(w->Style & WS_CHILD);
    }
    if (activate)
      SetActiveWindow(hwnd);
  }
  // Listeners hear only of visibility changes; the drop shadow follows any geometry, visibility or
  // z-change of a top-level window.
  if (showing || hiding)
    PublishWindowsChanged();
  if (topLevel && (moved || sized || showing || hiding || zChanged))
    FollowDropShadow(hwnd);
  return TRUE;
}

// MoveWindow never changes z-order or activation; repaint FALSE adds SWP_NOREDRAW.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// The return value is the visibility before the call, except for SW_HIDE, which returns FALSE only
// when the window was already hidden.
BOOL ShowWindow(HWND hwnd, int command)
{
  TCore& core = Core();
  bool wasVisible, topLevel, minimized, maximized, restoreToMaximized;
  TRect normal;
  {
    std::lock_guard<std::recursive_mutex> cl(core.Lock);
    TWnd* w = ResolveLocal(hwnd);
    if (!w || w->MessageOnly)
      return FALSE;
    wasVisible = (w->Style & WS_VISIBLE) != 0;
    topLevel = IsTopLevel(w);
    minimized = w->Style & WS_MINIMIZE;
    maximized = w->Style & WS_MAXIMIZE;
    restoreToMaximized = w->RestoreToMaximized;
    normal = w->NormalRect;
  }
  // A window minimised from maximised goes back to maximised.
  if (command == SW_RESTORE && minimized && restoreToMaximized)
    command = SW_MAXIMIZE;
  // A child is never activated by being shown, and keeps its place among its
  // siblings: children stay in creation order, which is also their tab and
  // radio-group order.
  UINT noActivate = topLevel ? 0 : SWP_NOACTIVATE | SWP_NOZORDER;
  switch (command) {
    case SW_HIDE:
      if (!wasVisible)
        return FALSE;
      SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
      SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return TRUE;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE: {
      // A vetoing hook returns the previous visibility and changes nothing.
      if (HasHooks(WH_CBT) && CallHooks(WH_CBT, HCBT_MINMAX, reinterpret_cast<WPARAM>(hwnd), command))
        return wasVisible;
      {
        std::lock_guard<std::recursive_mutex> cl(core.Lock);
        TWnd* w = ResolveLocal(hwnd);
        if (!w)
          return FALSE;
        // NormalRect is saved only from the normal state. RestoreToMaximized is recorded only on
        // entry into minimised, so a second minimise keeps it.
        if (!minimized && !maximized)
          w->NormalRect = w->Rect;
        if (!minimized)
          w->RestoreToMaximized = maximized;
        w->Style = (w->Style | WS_MINIMIZE) & ~WS_MAXIMIZE;
      }
      if (!wasVisible)
        SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
      bool active = GetActiveWindow() == hwnd;
      // Minimising keeps the rectangle. The frame-changed flag forces the frame to be recalculated
      // and redrawn. Only SW_MINIMIZE passes activation on to another window.
      SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
      if (active && command == SW_MINIMIZE)
        ActivateOtherWindow(hwnd);
      return wasVisible;
    }
    case SW_MAXIMIZE: {
      if (HasHooks(WH_CBT) && CallHooks(WH_CBT, HCBT_MINMAX, reinterpret_cast<WPARAM>(hwnd), command))
        return wasVisible;
      MINMAXINFO mmi;
      {
        std::lock_guard<std::recursive_mutex> cl(core.Lock);
        TWnd* w = ResolveLocal(hwnd);
        if (!w)
          return FALSE;
        FillMinMaxInfo(w, mmi);
      }
      // The window procedure may adjust the maximised size and position before they are applied.
      SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
      {
        std::lock_guard<std::recursive_mutex> cl(core.Lock);
        TWnd* w = ResolveLocal(hwnd);
        if (!w)
          return FALSE;
        if (!minimized && !maximized)
          w->NormalRect = w->Rect;
        w->Style = (w->Style | WS_MAXIMIZE) & ~WS_MINIMIZE;
      }
      if (!wasVisible)
        SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
      SetWindowPos(hwnd, HWND_TOP, mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxSize.x, mmi.ptMaxSize.y,
                   SWP_SHOWWINDOW | SWP_FRAMECHANGED | noActivate);
      return wasVisible;
    }
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
      // The restore path uses the NormalRect captured at the top of the call. A window in the
      // normal state falls through to SW_SHOW.
      if (minimized || maximized) {
        if (HasHooks(WH_CBT) && CallHooks(WH_CBT, HCBT_MINMAX, reinterpret_cast<WPARAM>(hwnd), command))
          return wasVisible;
        {
          std::lock_guard<std::recursive_mutex> cl(core.Lock);
          TWnd* w = ResolveLocal(hwnd);
          if (!w)
            return FALSE;
          w->Style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        }
        if (!wasVisible)
          SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
        SetWindowPos(hwnd, HWND_TOP, normal.Left, normal.Top, normal.Width(), normal.Height(),
                     SWP_SHOWWINDOW | SWP_FRAMECHANGED | noActivate);
        return wasVisible;
      }
      [[fallthrough]];
    case SW_SHOW:
      if (!wasVisible)
        SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
      // SW_SHOW raises and, for a top-level window, activates.
      SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | noActivate);
      return wasVisible;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
      if (!wasVisible)
        SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
      // SW_SHOWNOACTIVATE raises without activating; SW_SHOWNA changes neither z-order nor
      // activation.
      SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0,
                   SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | noActivate |
                       (command == SW_SHOWNA ? SWP_NOZORDER : 0));
      return wasVisible;
    default:
      // Unknown commands change nothing.
      return wasVisible;
  }
}

// Without SWP_NOACTIVATE, this also activates a visible top-level window.
BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL GetWindowRect(HWND hwnd, TRect* rect)
{
  std::lock_guard<std::recursive_mutex> cl(Core().Lock);
  TWnd* w = ResolveLocal(hwnd);
  if (!w || !rect)
    return FALSE;
  *rect = ScreenWindowRect(w);
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, TRect* rect)
{
  std::lock_guard<std::recursive_mutex> cl(Core().Lock);
  TWnd* w = ResolveLocal(hwnd);
  if (!w || !rect)
    return FALSE;
  // A minimised window reports an empty client rectangle; otherwise the origin is 0,0 and the size
  // is that of the client.
  if (w->Style & WS_MINIMIZE)
    *rect = TRect();
  else
    *rect = TRect(0, 0, w->Client.Width(), w->Client.Height());
  return TRUE;
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement)
{
  std::lock_guard<std::recursive_mutex> cl(Core().Lock);
  TWnd* w = ResolveLocal(hwnd);
  if (!w || !placement)
    return FALSE;
  // The restore-to-maximised flag is reported only while the window is minimised.
  placement->flags = (w->Style & WS_MINIMIZE) && w->RestoreToMaximized ? WPF_RESTORETOMAXIMIZED : 0;
  placement->showCmd = (w->Style & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                       : (w->Style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                       : (w->Style & WS_VISIBLE) ? SW_SHOWNORMAL : SW_HIDE;
  placement->ptMinPosition = w->MinPosition;
  placement->ptMaxPosition = w->MaxPosition;
  // While minimised or maximised the saved normal rectangle is reported; otherwise the current
  // one.
  placement->rcNormalPosition = (w->Style & (WS_MINIMIZE | WS_MAXIMIZE)) ? w->NormalRect : w->Rect;
  return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement)
{
  if (!placement || !IsWindow(hwnd))
    return FALSE;
  {
    std::lock_guard<std::recursive_mutex> cl(Core().Lock);
    if (TWnd* w = ResolveLocal(hwnd)) {
      // The normal rectangle and maximised position are always overwritten; the minimised position
      // only with WPF_SETMINPOSITION. FillMinMaxInfo then uses this maximised position unless it
      // is (-1,-1).
      w->NormalRect = placement->rcNormalPosition;
      if (placement->flags & WPF_SETMINPOSITION)
        w->MinPosition = placement->ptMinPosition;
      w->MaxPosition = placement->ptMaxPosition;
    }
  }
  // The rectangle is applied directly only when the window is in the normal state; otherwise a
  // later restore uses NormalRect.
  if (!IsIconic(hwnd) && !IsZoomed(hwnd)) {
    const TRect& r = placement->rcNormalPosition;
    SetWindowPos(hwnd, nullptr, r.Left, r.Top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ShowWindow(hwnd, int(placement->showCmd));
  // This is applied after ShowWindow, which sets RestoreToMaximized from the prior state on
  // minimising. Minimising a normal window sets it false, and the flag then makes it true.
  if ((placement->flags & WPF_RESTORETOMAXIMIZED) && IsIconic(hwnd)) {
    std::lock_guard<std::recursive_mutex> cl(Core().Lock);
    if (TWnd* w = ResolveLocal(hwnd))
      w->RestoreToMaximized = true;
  }
  return TRUE;
}

// The third argument is ignored. The frame is measured on a 100x100 probe. If the probe's client
// came out as (4,27,96,96), a rectangle (0,0,200,100) would become (-4,-27,204,104).
BOOL AdjustWindowRectEx(TRect* rect, DWORD style, BOOL, DWORD exStyle)
{
  if (!rect)
    return FALSE;
  TRect probe(0, 0, 100, 100);
  TRect client = DefaultClientRect(style, exStyle, probe, (style & WS_CHILD) != 0);
  rect->Left -= client.Left - probe.Left;
  rect->Top -= client.Top - probe.Top;
  rect->Right += probe.Right - client.Right;
  rect->Bottom += probe.Bottom - client.Bottom;
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, TPoint* point)
{
  std::lock_guard<std::recursive_mutex> cl(Core().Lock);
  TWnd* w = ResolveLocal(hwnd);
  if (!w || !point)
    return FALSE;
  TPoint o = ClientOriginOnScreen(w);
  point->x += o.x;
  point->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, TPoint* point)
{
  std::lock_guard<std::recursive_mutex> cl(Core().Lock);
  TWnd* w = ResolveLocal(hwnd);
  if (!w || !point)
    return FALSE;
  TPoint o = ClientOriginOnScreen(w);
  point->x -= o.x;
  point->y -= o.y;
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, TPoint* points, UINT count)
{
  std::lock_guard<std::recursive_mutex> cl(Core().Lock);
  TPoint a, b;
  // A null or desktop handle keeps the default-constructed TPoint as its origin.
  if (from && from != GetDesktopWindow()) {
    TWnd* w = ResolveLocal(from);
    if (!w)
      return 0;
    a = ClientOriginOnScreen(w);
  }
  if (to && to != GetDesktopWindow()) {
    TWnd* w = ResolveLocal(to);
    if (!w)
      return 0;
    b = ClientOriginOnScreen(w);
  }
  int dx = a.x - b.x, dy = a.y - b.y;
  // A null points array with a nonzero count moves nothing, but the offset is still returned.
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  // dx goes in the low word and dy in the high word, each cut to 16 bits. An unknown handle
  // returns 0, which is also the result when both offsets are zero.
  return MAKELONG(WORD(SHORT(dx)), WORD(SHORT(dy)));
}

