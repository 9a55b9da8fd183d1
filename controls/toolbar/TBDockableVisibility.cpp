// When a dockable window shows: a floating one only while its form can be
// seen (and, unless asked otherwise, while the application is active), in a
// frame owned by its form, kept topmost with it; activation passed on when
// an active window hides. The shared hooks tell floating windows of
// activation, owner moves and owners being destroyed.
#include <algorithm>

#include "controls/toolbar/TBCommon.h"
#include "controls/toolbar/TBDock.h"
#include "controls/toolbar/TBDockableWindow.h"
#include "controls/toolbar/TBFloatingWindowParent.h"
#include "controls/toolbar/TBThreadHooks.h"
#include "platform/classes/forms/Application.h"
#include "platform/classes/forms/CustomForm.h"
#include "platform/win/win.h"

namespace {

// Function-local static list shared by every dockable window, holding those that are currently
// floating. UpdateFloatingList checks for the window before adding it, so the list holds no
// duplicates.
std::vector<TTBCustomDockableWindow*>& FloatingList()
{
  static std::vector<TTBCustomDockableWindow*> list;
  return list;
}

// Translates the shared hook kinds into the class's own codes for DockWindowHookProc. For position
// changes and window destruction, the handle of the affected window goes in WParam. Any other kind
// is ignored.
void DockHookClient(THookProcKind Kind, HWND Wnd, WPARAM WParam, LPARAM LParam)
{
  switch (Kind) {
  case hnActivateAppSent:
    TTBCustomDockableWindow::DockWindowHookProc(TTBCustomDockableWindow::hnActivateAppSent, WParam, LParam);
    break;
  case hnPosChangedSent:
    TTBCustomDockableWindow::DockWindowHookProc(TTBCustomDockableWindow::hnPosChangedSent, WPARAM(Wnd), LParam);
    break;
  case hnWindowDestroying:
    TTBCustomDockableWindow::DockWindowHookProc(TTBCustomDockableWindow::hnWindowDestroying, WPARAM(Wnd), 0);
    break;
  default:
    break;
  }
}

// The notifications this client asks the shared hooks for: the three kinds DockHookClient
// translates.
constexpr THookProcKinds DockHookKinds =
    HookKindBit(hnActivateAppSent) | HookKindBit(hnPosChangedSent) | HookKindBit(hnWindowDestroying);

bool IsTopmost(HWND Window) { return (GetWindowLongPtr(Window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

// An owned window stays in front of the windows its owner already owns: the
// frame goes just above the last of them (only among topmost windows when
// the frame is topmost).
void PlaceAboveLastOwnedWindow(HWND Frame, HWND Owner)
{
  // Topmost windows come first in the z-order. A topmost frame therefore looks only at the run of
  // topmost windows at the top and stops at the first window that is not topmost.
  const bool topmost = IsTopmost(Frame);
  HWND last = nullptr;
  // Walks the z-order from the top and remembers the lowest window, other than the frame, that
  // Owner owns.
  for (HWND w = GetWindow(Frame, GW_HWNDFIRST); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (topmost && !IsTopmost(w))
      break;
    if (w != Frame && GetWindow(w, GW_OWNER) == Owner)
      last = w;
  }
  // If Owner owns nothing else, the frame keeps its place.
  if (!last)
    return;
  // Inserting the frame after the window just above `last` puts the frame directly above `last`.
  // If `last` is the first window, HWND_TOP is used instead.
  HWND above = GetWindow(last, GW_HWNDPREV);
  if (above == Frame)
    return;
  SetWindowPos(Frame, above ? above : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace

// For an MDI child whose application main form is an MDI frame, returns that main form; otherwise
// returns Form itself, including null.
TCustomForm* MDIParentOf(TCustomForm* Form)
{
  if (Form && Form->FormStyle() == fsMDIChild && Application())
    if (TCustomForm* main = Application()->MainForm(); main && main->FormStyle() == fsMDIForm)
      return main;
  return Form;
}

// Picks the window to activate when Except hides. It scans the calling thread's windows, skipping
// Except, the application window and any hidden or disabled window. It returns the first
// non-topmost window found, else the first topmost one, else null.
HWND NextActivatableWindow(HWND Except)
{
  struct TSearch {
    HWND Except, AppWindow, First = nullptr, FirstTopmost = nullptr;
  } search{Except, Application() ? Application()->Handle() : nullptr};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND Window, LPARAM Data) -> BOOL {
        auto& s = *reinterpret_cast<TSearch*>(Data);
        if (Window == s.Except || Window == s.AppWindow || !IsWindowVisible(Window) || !IsWindowEnabled(Window))
          return TRUE;
        // The first usable non-topmost window ends the search at once.
        if (!IsTopmost(Window)) {
          s.First = Window;
          return FALSE;
        }
        if (!s.FirstTopmost)
          s.FirstTopmost = Window;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.First ? search.First : search.FirstTopmost;
}

// Registers the shared hook client for this window's lifetime. The third argument passes whether
// the component is in design mode.
void TTBCustomDockableWindow::JoinDockHooks()
{
  InstallHookClient(&DockHookClient, DockHookKinds, ComponentState().Contains(csDesigning));
}

void TTBCustomDockableWindow::LeaveDockHooks()
{
  // Also drops this window from the floating list, so DockWindowHookProc never reaches it after
  // this call.
  UninstallHookClient(&DockHookClient);
  auto& floating = FloatingList();
  floating.erase(std::remove(floating.begin(), floating.end(), this), floating.end());
}

const std::vector<TTBCustomDockableWindow*>& TTBCustomDockableWindow::FloatingWindows() { return FloatingList(); }

// Brings the shared list in line with FFloating. While floating, it also moves the frame back to
// FFrameOrigin (set by MoveFrameTo) and keeps the frame's size.
void TTBCustomDockableWindow::UpdateFloatingList()
{
  auto& list = FloatingList();
  auto it = std::find(list.begin(), list.end(), this);
  if (FFloating) {
    if (it == list.end())
      list.push_back(this);
    if (FFloatFrame)
      FFloatFrame->SetBounds(FFrameOrigin.x, FFrameOrigin.y, FFloatFrame->Width(), FFloatFrame->Height());
  } else if (it != list.end()) {
    list.erase(it);
  }
}

// The checks run in this order: not showing or hide-locked (SetParent holds FHideLock while
// moving) means hidden; docked, free, or designing means shown. In fmOnTopOfParentForm mode, the
// form, its MDI parent, and their handles must exist and be visible and not minimized.
bool TTBCustomDockableWindow::ShouldBeVisible()
{
  if (!Showing() || FHideLock != 0)
    return false;
  if (!FFloating || ComponentState().Contains(csDesigning))
    return true;
  if (FFloatingMode == fmOnTopOfParentForm) {
    TCustomForm* top = TopForm();
    if (!top)
      return false;
    TCustomForm* mdiParent = MDIParentOf(top);
    if (!top->HandleAllocated() || !mdiParent->HandleAllocated())
      return false;
    // A minimized application window hides every floating window that follows its parent form.
    if (Application() && IsIconic(Application()->Handle()))
      return false;
    if (!top->Visible() || IsIconic(top->Handle()))
      return false;
    if (mdiParent != top && (!mdiParent->Visible() || IsIconic(mdiParent->Handle())))
      return false;
  }
  // This test applies in both floating modes: with HideWhenInactive set, no active window in the
  // application means hidden.
  if (FHideWhenInactive && !ApplicationHasActiveWindow())
    return false;
  return true;
}

void TTBCustomDockableWindow::RefreshVisibility()
{
  // A floating window that stays visible while the application is inactive gets a dimmed caption
  // instead. Only the caption is redrawn, and only when the flag changes.
  bool dimmed = FFloating && !FHideWhenInactive && !ApplicationHasActiveWindow();
  if (dimmed != FCaptionDimmed) {
    FCaptionDimmed = dimmed;
    if (FFloatFrame && !ComponentState().Contains(csDesigning))
      FFloatFrame->RedrawNCArea(TTBFloatingWindowParent::rpCaption);
  }
  if (!HandleAllocated())
    return;
  bool shown = (GetWindowLongPtr(WindowHandle(), GWL_STYLE) & WS_VISIBLE) != 0;
  bool frameShown = FFloatFrame && FFloatFrame->ShouldShow();
  bool wanted = ShouldBeVisible();
  // Sends CM_SHOWINGCHANGED, which Dispatch routes to ShowingChanged, only on a mismatch. Example:
  // the window is visible, the application is minimized, and ShouldBeVisible is false; shown !=
  // wanted, so it is hidden.
  if (shown != wanted || (FFloating && frameShown != wanted))
    Perform(CM_SHOWINGCHANGED, 0, 0);
}

void TTBCustomDockableWindow::ShowingChanged()
{
  const bool show = ShouldBeVisible();
  // The top-level window that shows this one: its floating frame, or itself.
  HWND shown = HandleAllocated() ? WindowHandle() : nullptr;
  if (FFloating && FFloatFrame && Parent() == FFloatFrame && FFloatFrame->HandleAllocated())
    shown = FFloatFrame->Handle();
  const HWND active = GetActiveWindow();
  // The window counts as active whether activation sits on its frame or on the window itself.
  const bool wasActive = active && (active == shown || (HandleAllocated() && active == WindowHandle()));
  // Chosen before the window hides: the platform's own choice would move its
  // pick to the front first.
  const HWND next = !show && wasActive ? NextActivatableWindow(shown) : nullptr;
  // The frame is shown or hidden before the window's own style changes.
  if (FFloating)
    ShowFloatingFrame(show);
  if (HandleAllocated())
    SetWindowPos(WindowHandle(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  // The picked window may have been destroyed while this one was hiding.
  if (next && IsWindow(next))
    SetActiveWindow(next);
}

// Acts only while this window sits in its own frame. On showing, the frame's owner becomes the
// application window (fmOnTopOfAllForms) or the form from MDIParentOf (otherwise). Ownership is
// changed, and the frame restacked above the owner's other windows, only when the owner differs.
// Hiding skips all of this and only clears the frame's flag.
void TTBCustomDockableWindow::ShowFloatingFrame(bool Show)
{
  TTBFloatingWindowParent* frame = FFloatFrame;
  if (!frame || Parent() != frame)
    return;
  if (Show) {
    HWND owner = nullptr;
    if (FFloatingMode == fmOnTopOfAllForms) {
      owner = Application()->Handle();
    } else if (TCustomForm* form = MDIParentOf(TopForm()); form && form->HandleAllocated()) {
      owner = form->Handle();
    }
    HWND frameWnd = frame->Handle();
    if (owner && HWND(GetWindowLongPtr(frameWnd, GWLP_HWNDPARENT)) != owner) {
      SetWindowLongPtr(frameWnd, GWLP_HWNDPARENT, LONG_PTR(owner));
      if (FFloatingMode == fmOnTopOfParentForm)
        PlaceAboveLastOwnedWindow(frameWnd, owner);
    }
    SyncTopmost();
  }
  frame->SetShouldShow(Show);
  frame->Perform(CM_SHOWINGCHANGED, 0, 0);
}

// The frame is topmost in fmOnTopOfAllForms mode while the window is enabled. Otherwise it copies
// its owner's topmost state, and with no owner it is not topmost. SetWindowPos runs only when the
// state must change.
void TTBCustomDockableWindow::SyncTopmost()
{
  TTBFloatingWindowParent* frame = FFloatFrame;
  if (!frame || !frame->HandleAllocated())
    return;
  HWND wnd = frame->Handle();
  bool wanted = false;
  if (FFloatingMode == fmOnTopOfAllForms)
    wanted = Enabled();
  else if (HWND owner = HWND(GetWindowLongPtr(wnd, GWLP_HWNDPARENT)))
    wanted = IsTopmost(owner);
  if (wanted != IsTopmost(wnd))
    SetWindowPos(wnd, wanted ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
}

void TTBCustomDockableWindow::DockWindowHookProc(int Code, WPARAM WParam, LPARAM LParam)
{
  // Iterates over a copy, because RefreshVisibility can add windows to or remove them from the
  // live list. stillFloating skips any window removed by an earlier step of the loop.
  std::vector<TTBCustomDockableWindow*> list = FloatingList();
  auto stillFloating = [](TTBCustomDockableWindow* w) {
    const auto& live = FloatingList();
    return std::find(live.begin(), live.end(), w) != live.end();
  };
  for (TTBCustomDockableWindow* w : list) {
    if (!stillFloating(w))
      continue;
    switch (Code) {
    case hnActivateAppSent:
      w->RefreshVisibility();
      break;
    case hnPosChangedSent: {
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(LParam);
      // Only fmOnTopOfParentForm windows react, and only to showing, hiding or frame changes.
      // Plain moves and resizes are ignored.
      if (w->FFloatingMode != fmOnTopOfParentForm || !w->HandleAllocated() ||
          !(pos->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED)))
        break;
      TCustomForm* top = w->TopForm();
      // Reacts when the window that changed is the top form itself or an ancestor that contains
      // the top form.
      if (top && top->HandleAllocated() && (HWND(WParam) == top->Handle() || IsChild(HWND(WParam), top->Handle())))
        w->RefreshVisibility();
      break;
    }
    case hnWindowDestroying:
      if (w->FFloatFrame && w->FFloatFrame->HandleAllocated()) {
        HWND frame = w->FFloatFrame->Handle();
        // Windows destroys owned windows along with their owner, so a frame owned by the dying
        // window is handed to the application window first.
        if (HWND(GetWindowLongPtr(frame, GWLP_HWNDPARENT)) == HWND(WParam))
          SetWindowLongPtr(frame, GWLP_HWNDPARENT, LONG_PTR(Application()->Handle()));
      }
      break;
    }
  }
}
