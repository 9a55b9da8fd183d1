// Capture, keyboard focus and activation.
#include "platform/win/window/Input.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/win/window/DisplayBackend.h"
#include "platform/win/window/MessageQueue.h"
#include "platform/win/window/SystemInfo.h"
#include "platform/win/window/VirtualKeys.h"
#include "platform/win/window/WindowPos.h"
#include "platform/win/window/WindowTree.h"
#include "platform/win/window/detail/Core.h"

using namespace wincore;

namespace wincore {

// Does nothing when the process already has this state. Otherwise it records the state and sends
// WM_ACTIVATEAPP to each window that is a direct child of the desktop, in z-order. The handles are
// copied under the lock and sent to after it is let go.
void SendActivateApp(bool active)
{
  std::vector<HWND> tops;
  {
    std::lock_guard<std::recursive_mutex> cl(Core().Lock);
    if (Core().AppActive == active)
      return;
    Core().AppActive = active;
    for (TWnd* w : Core().Desktop->Children)
      tops.push_back(w->Handle);
  }
  for (HWND h : tops)
    SendMessage(h, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
}

// A child handle is raised to its top-level root, so activating a control activates its frame.
// Unknown or message-only windows answer null. The old window hears WM_NCACTIVATE and WM_ACTIVATE
// before Active changes. The new one is then raised, the display is told, and it hears the same
// two messages.
HWND ActivateWindow(HWND hwnd, bool click)
{
  TCore& core = Core();
  HWND old;
  {
    std::lock_guard<std::recursive_mutex> cl(core.Lock);
    old = ResolveLocal(core.Active) ? core.Active : nullptr;
    if (hwnd) {
      TWnd* w = ResolveLocal(hwnd);
      if (!w || w->MessageOnly)
        return nullptr;
      hwnd = RootOf(w)->Handle;
    }
    // Returns early only when the window is already active and the process is active too. For an
    // inactive process the same window goes through again, so WM_ACTIVATEAPP and the activation
    // messages repeat.
    if (old == hwnd && (!hwnd || core.AppActive))
      return old;
  }
  if (hwnd && HasHooks(WH_CBT)) {
    CBTACTIVATESTRUCT cbt{click ? TRUE : FALSE, old};
    // A nonzero answer from a CBT hook vetoes the activation before any message is sent.
    if (CallHooks(WH_CBT, HCBT_ACTIVATE, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(&cbt)))
      return nullptr;
  }
  if (old && old != hwnd) {
    SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    // The high word of wParam is 1 when the window is minimised.
    SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old) ? 1 : 0), reinterpret_cast<LPARAM>(hwnd));
  }
  {
    std::lock_guard<std::recursive_mutex> cl(core.Lock);
    core.Active = hwnd;
  }
  // Null deactivates: the focus is cleared and no WM_ACTIVATEAPP is sent here.
  if (!hwnd) {
    HWND focus = GetFocus();
    if (focus)
      SetFocus(nullptr);
    return old;
  }
  SendActivateApp(true);
  SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (TDisplayBackend* display = CurrentDisplayBackend())
    display->WindowActivated(hwnd);
  SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
  SendMessage(hwnd, WM_ACTIVATE, MAKEWPARAM(click ? WA_CLICKACTIVE : WA_ACTIVE, IsIconic(hwnd) ? 1 : 0),
              reinterpret_cast<LPARAM>(old));
  // Focus left behind in the window that lost activation goes.
  bool stale;
  {
    std::lock_guard<std::recursive_mutex> cl(core.Lock);
    TWnd* f = ResolveLocal(core.Focus);
    TWnd* w = ResolveLocal(hwnd);
    // Handles are re-resolved after the sends, because the handlers may have moved the focus or
    // activated another window. When Active is no longer hwnd, a nested activation won and its
    // focus is kept.
    stale = f && w && core.Active == hwnd && RootOf(f) != w;
  }
  if (stale)
    SetFocus(nullptr);
  return old;
}

// The owner of the leaving window is preferred. Otherwise the topmost usable top-level window that
// is not a tool window is chosen. Closing a dialog owned by a main window therefore activates the
// main window.
void ActivateOtherWindow(HWND leaving)
{
  HWND next = nullptr;
  {
    std::lock_guard<std::recursive_mutex> cl(Core().Lock);
    TWnd* w = ResolveLocal(leaving);
    // Excludes the leaving window itself and any window that is hidden, disabled, no-activate,
    // minimised or being destroyed.
    auto usable = [&](TWnd* c) {
      return c && c != w && (c->Style & WS_VISIBLE) && !(c->Style & WS_DISABLED) && !(c->ExStyle & WS_EX_NOACTIVATE) &&
             !(c->Style & WS_MINIMIZE) && !c->Destroying;
    };
    if (w && usable(w->Owner))
      next = w->Owner->Handle;
    else
      for (TWnd* c : Core().Desktop->Children)
        if (usable(c) && !(c->ExStyle & WS_EX_TOOLWINDOW)) {
          next = c->Handle;
          break;
        }
  }
  ActivateWindow(next, false);
  // No window of this program takes the activation: another program has it,
  // and this one hears that it is no longer the active one, as it hears it
  // again once one of its windows is activated.
  if (!next)
    SendActivateApp(false);
}

}  // namespace wincore

// An unknown handle leaves the capture as it was and answers null. The display hears of the change
// before the old window hears WM_CAPTURECHANGED.
HWND SetCapture(HWND hwnd)
{
  HWND old;
  TDisplayBackend* display;
  {
    std::lock_guard<std::recursive_mutex> cl(Core().Lock);
    if (hwnd && !ResolveLocal(hwnd))
      return nullptr;
    old = ResolveLocal(Core().Capture) ? Core().Capture : nullptr;
    Core().Capture = hwnd;
    display = Core().Display.get();
  }
  if (display)
    display->CaptureChanged(hwnd);
  if (old && old != hwnd)
    SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old;
}

// Always answers TRUE. The display and the old window are told only when a live capture existed.
BOOL ReleaseCapture()
{
  HWND old;
  TDisplayBackend* display;
  {
    std::lock_guard<std::recursive_mutex> cl(Core().Lock);
    old = ResolveLocal(Core().Capture) ? Core().Capture : nullptr;
    Core().Capture = nullptr;
    display = Core().Display.get();
  }
  if (old) {
    if (display)
      display->CaptureChanged(nullptr);
    SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  }
  return TRUE;
}

HWND GetCapture()
{
  std::lock_guard<std::recursive_mutex> cl(Core().Lock);
  return ResolveLocal(Core().Capture) ? Core().Capture : nullptr;
}

// Refuses a window with any disabled ancestor up to the desktop. Answers the previous focus.
HWND SetFocus(HWND hwnd)
{
  TCore& core = Core();
  HWND old;
  HWND root = nullptr;
  {
    std::lock_guard<std::recursive_mutex> cl(core.Lock);
    old = ResolveLocal(core.Focus) ? core.Focus : nullptr;
    if (hwnd) {
      TWnd* w = ResolveLocal(hwnd);
      if (!w || w->MessageOnly)
        return nullptr;
      // A window in a disabled or hidden chain cannot take the focus.
      for (TWnd* x = w; x && x != core.Desktop; x = x->Parent)
        if (x->Style & WS_DISABLED)
          return nullptr;
      root = RootOf(w)->Handle;
    }
    if (old == hwnd)
      return old;
  }
  if (hwnd && HasHooks(WH_CBT) &&
      CallHooks(WH_CBT, HCBT_SETFOCUS, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(old)))
    return nullptr;
  if (root && GetActiveWindow() != root) {
    // Activating the root first may let its WM_ACTIVATE handler set the focus. If it already went
    // to hwnd, nothing more is sent; otherwise old is read again.
    ActivateWindow(root, false);
    std::lock_guard<std::recursive_mutex> cl(core.Lock);
    if (core.Focus == hwnd)
      return old;
    old = ResolveLocal(core.Focus) ? core.Focus : nullptr;
  }
  {
    std::lock_guard<std::recursive_mutex> cl(core.Lock);
    core.Focus = hwnd;
  }
  if (old)
    SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  // The WM_KILLFOCUS handler may have moved the focus elsewhere, so WM_SETFOCUS goes only if hwnd
  // still has it.
  if (hwnd && GetFocus() == hwnd)
    SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus()
{
  std::lock_guard<std::recursive_mutex> cl(Core().Lock);
  return ResolveLocal(Core().Focus) ? Core().Focus : nullptr;
}

HWND SetActiveWindow(HWND hwnd) { return ActivateWindow(hwnd, false); }

HWND GetActiveWindow()
{
  std::lock_guard<std::recursive_mutex> cl(Core().Lock);
  return ResolveLocal(Core().Active) ? Core().Active : nullptr;
}

// Only checks that the handle is a window of this process; ForegroundLocked is not consulted.
BOOL SetForegroundWindow(HWND hwnd)
{
  {
    std::lock_guard<std::recursive_mutex> cl(Core().Lock);
    if (!ResolveLocal(hwnd))
      return FALSE;
  }
  ActivateWindow(hwnd, false);
  return TRUE;
}

HWND GetForegroundWindow()
{
  std::lock_guard<std::recursive_mutex> cl(Core().Lock);
  // Null while the process is not active, even when Active names a live window.
  return Core().AppActive && ResolveLocal(Core().Active) ? Core().Active : nullptr;
}

BOOL LockSetForegroundWindow(UINT lockCode)
{
  // Any other code is refused without recording anything.
  if (lockCode != LSFW_LOCK && lockCode != LSFW_UNLOCK)
    return FALSE;
  // Only other programs would be kept from taking the foreground; this process
  // records the request and its own activation goes on.
  std::lock_guard<std::recursive_mutex> cl(Core().Lock);
  Core().ForegroundLocked = lockCode == LSFW_LOCK;
  return TRUE;
}
