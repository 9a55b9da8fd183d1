// The view while a menu is in use: the selection, submenus and their timers,
// keyboard navigation and accelerators, scrolling, and the menu outcome.
#include <algorithm>

#include "controls/toolbar/TBAccessible.h"
#include "controls/toolbar/TBCommon.h"
#include "controls/toolbar/TBConsts.h"
#include "controls/toolbar/TBCustomItem.h"
#include "controls/toolbar/TBItemViewer.h"
#include "controls/toolbar/TBPopupWindow.h"
#include "controls/toolbar/TBView.h"
#include "platform/base/CaseMap.h"
#include "platform/base/Utf.h"
#include "platform/classes/controls/WinControl.h"
#include "platform/win/win.h"

namespace {

// Repeat interval of the scroll timers while the mouse rests in an arrow band.
constexpr UINT ScrollRepeatMs = 100;

// Only what can be seen takes the keyboard: a button hidden behind the
// chevron is reached through the chevron's popup.
bool Selectable(TTBItemViewer* V)
{
  // Clipped viewers count as selectable, so keyboard moves can reach rows scrolled out of a tall
  // popup; ScrollSelectionIntoView then brings them back.
  return (V->Shown() || V->Clipped()) && V->Item()->Visible() && (V->Item()->ItemStyle() & tbsfCanSelect);
}

// Accelerators match whatever the case of either side, in every script: both
// go through the platform's case mapping (upper, then lower, so that letters
// with one upper-case form and two lower-case ones, as the Greek sigma, meet).
char32_t FoldCase(char32_t C)
{
  return UnicodeToLower(UnicodeToUpper(C));
}

// The first character the caption shows (a doubled "&" shows as one).
char32_t FirstCodePoint(const std::string& Text)
{
  // Returns 0 for a caption that shows no characters.
  std::string stripped = RemoveAccelMarks(Text);
  if (stripped.empty())
    return 0;
  std::size_t pos = 0;
  return DecodeUtf8Char(stripped, pos);
}

}  // namespace

// Changes the selection and keeps submenus, timers, hover state and accessibility in step with it.
// When the same viewer is selected again, only the mouse-on state is refreshed.
void TTBView::SetSelectedViewer(TTBItemViewer* Viewer, bool ByMouse)
{
  TTBItemViewer* old = FSelected;
  if (Viewer != old) {
    // Selecting inside a submenu while the parent's selection has wandered off the open item puts
    // the parent back on that item and cancels its timers, so the submenu stays open.
    if (Viewer && FParentView && FParentView->FOpenViewer && FParentView->FSelected != FParentView->FOpenViewer) {
      FParentView->SetSelectedViewer(FParentView->FOpenViewer, false);
      FParentView->DisarmTimer(tiClose);
      FParentView->DisarmTimer(tiOpen);
    }
    if (FFlags & vfInMenuLoop) {
      // Keyboard moves, and any move on a toolbar, close a submenu that does not belong to the new
      // selection at once. Mouse moves in a popup only arm the close timer, so the submenu lingers
      // for the menu show delay.
      if (FIsToolbar || !ByMouse) {
        DisarmTimer(tiClose);
        if (Viewer != FOpenViewer)
          CloseSubmenus();
      } else if (FIsPopup && ByMouse && FOpenViewer && !TimerRunning(tiClose)) {
        ArmTimer(tiClose, UINT(MenuShowDelay()));
      }
    }
    EndCapture();
    if (old)
      old->SelectionLeft();
    FSelected = Viewer;
    FSelectedByMouse = ByMouse;
  }
  bool mouseOn = false;
  if (Viewer && FWindow && FWindow->HandleAllocated()) {
    DWORD pos = GetMessagePos();
    TPoint screen(GET_X_LPARAM(LPARAM(pos)), GET_Y_LPARAM(LPARAM(pos)));
    if (WindowFromPoint(screen) == FWindow->Handle()) {
      TPoint client = FWindow->ScreenToClient(screen);
      mouseOn = ViewerFromPoint(client) == Viewer;
      // While the mouse is captured, only the viewer's button part counts as being on it.
      if (mouseOn && FMouseCaptured) {
        TPoint local(client.x - Viewer->BoundsRect.Left, client.y - Viewer->BoundsRect.Top);
        mouseOn = Viewer->InButtonPart(local.x, local.y);
      }
    }
  }
  if (Viewer == old) {
    if (mouseOn != FMouseOnSelected) {
      FMouseOnSelected = mouseOn;
      if (Viewer && FMouseCaptured && (Viewer->Item()->ItemStyle() & tbsfRepaintOnHover))
        Viewer->RepaintViewer();
    }
    return;
  }
  FMouseOnSelected = mouseOn;
  if (old && (old->Item()->ItemStyle() & tbsfRepaintOnSelect))
    old->RepaintViewer();
  if (Viewer) {
    if (Viewer->Item()->ItemStyle() & tbsfRepaintOnSelect)
      Viewer->RepaintViewer();
    Viewer->SelectionEntered(old);
  }
  AnnounceFocus();
  if (!(FFlags & vfInMenuLoop))
    return;
  if (FIsPopup) {
    DisarmTimer(tiOpen);
    // In a popup, hovering a submenu item arms the open timer. Returning to the item whose submenu
    // is already open cancels the pending close instead.
    if (Viewer && ByMouse && (Viewer->Item()->ItemStyle() & tbsfOpensSubmenu)) {
      // Back onto the item whose submenu is open: it stays open.
      if (Viewer == FOpenViewer)
        DisarmTimer(tiClose);
      else
        ArmTimer(tiOpen, UINT(MenuShowDelay()));
    }
  } else if (Viewer) {
    // On a toolbar, mouse selection of a toolbar-style item in a view with a parent enters
    // drop-down mode. In that mode the submenu opens at once, except that keyboard selection of a
    // manual-open item leaves it shut.
    if (ByMouse && Viewer->UsesToolbarStyle() && FParentView)
      IncludeFlags(vfDropDownMode);
    if ((FFlags & vfDropDownMode) && (ByMouse || !(Viewer->Item()->ItemStyle() & tbsfManualOpen)))
      OpenSubmenu(!ByMouse);
  }
}

// Picks the viewer under the mouse, or keeps the current one, and drives the scroll timers from
// the mouse position.
void TTBView::TrackMousePosition(const TPoint* ScreenPoint, bool AllowNewSelection)
{
  EnsureLayout();
  TTBItemViewer* candidate = (FFlags & vfInMenuLoop) ? FSelected : nullptr;
  bool wasInWindow = FFlags & vfMouseInWindow;
  bool inWindow = false;
  TPoint client;
  if (ScreenPoint && FWindow && FWindow->HandleAllocated() && WindowFromPoint(*ScreenPoint) == FWindow->Handle()) {
    inWindow = true;
    IncludeFlags(vfMouseInWindow);
    // In a popup a pointer inside the window starts from no selection, so gaps between rows
    // deselect. A toolbar keeps its selection while the menu loop runs.
    if (FIsPopup)
      candidate = nullptr;
    client = FWindow->ScreenToClient(*ScreenPoint);
    if (AllowNewSelection || FSelected)
      if (TTBItemViewer* v = ViewerFromPoint(client))
        candidate = v;
  } else {
    ExcludeFlags(vfMouseInWindow);
  }
  if (FMouseCaptured)
    candidate = FSelected;
  // Leaving a popup with nothing captured and no submenu open clears its selection.
  if (FIsPopup && wasInWindow && !inWindow && !FMouseCaptured && !FOpenViewer)
    candidate = nullptr;
  SetSelectedViewer(candidate, true);
  if ((FFlags & vfInMenuLoop) && inWindow && FWindow) {
    int height = FWindow->ClientHeight();
    bool inClient = client.x >= 0 && client.y >= 0 && client.x < FWindow->ClientWidth() && client.y < height;
    if (inClient && FUpArrowShown && client.y < ScrollArrowBand) {
      DisarmTimer(tiScrollDown);
      // The timer is armed only when it is not already running, so constant mouse moves do not
      // keep restarting the repeat interval.
      if (!TimerRunning(tiScrollUp))
        ArmTimer(tiScrollUp, ScrollRepeatMs);
    } else if (inClient && FDownArrowShown && client.y >= height - ScrollArrowBand) {
      DisarmTimer(tiScrollUp);
      if (!TimerRunning(tiScrollDown))
        ArmTimer(tiScrollDown, ScrollRepeatMs);
    } else {
      DisarmTimer(tiScrollUp);
      DisarmTimer(tiScrollDown);
    }
  }
}

// Returns whether the view has an open submenu after the call, which includes one already open for
// the selection. Disabled items and items without a submenu open nothing.
bool TTBView::OpenSubmenu(bool SelectFirst)
{
  DisarmTimer(tiClose);
  DisarmTimer(tiOpen);
  if (FSelected != FOpenViewer) {
    CloseSubmenus();
    if (FSelected && FSelected->Item()->Enabled() && (FSelected->Item()->ItemStyle() & tbsfOpensSubmenu))
      FSelected->Item()->CreatePopup(this, FSelected, !FIsToolbar, SelectFirst, false, TPoint(0, 0), tbpaLeft);
  }
  return FOpenViewer != nullptr;
}

void TTBView::CloseSubmenus()
{
  // Closes from the deepest submenu upwards. The fields are cleared before the window is deleted,
  // so the view no longer refers to it while it is destroyed.
  if (FOpenViewerView)
    FOpenViewerView->CloseSubmenus();
  DisarmTimer(tiClose);
  TTBPopupWindow* window = FOpenViewerWindow;
  FOpenViewer = nullptr;
  FOpenViewerView = nullptr;
  FOpenViewerWindow = nullptr;
  delete window;
}

void TTBView::LeaveDropDownMode()
{
  if (FIsToolbar)
    ExcludeFlags(vfDropDownMode);
  CloseSubmenus();
}

void TTBView::HostTimer(UINT_PTR Id, UINT Ms, bool Arm)
{
  // Window timers live on popup windows only; elsewhere the bit alone records
  // that the kind is armed.
  if (!FIsPopup || !FWindow || !FWindow->HandleAllocated())
    return;
  if (Arm)
    SetTimer(FWindow->Handle(), Id, Ms, nullptr);
  else
    KillTimer(FWindow->Handle(), Id);
}

// Disarming first restarts a kind that is already armed. The running bit is recorded even when no
// window timer is created.
void TTBView::ArmTimer(TTBViewTimer Kind, UINT Milliseconds)
{
  DisarmTimer(Kind);
  FRunningTimers |= 1u << Kind;
  HostTimer(ViewTimerBaseID + Kind, Milliseconds, true);
}

void TTBView::DisarmTimer(TTBViewTimer Kind)
{
  // Only kinds up to 7 fit in the bit set, and an unarmed kind is left untouched.
  if (Kind > 7 || !(FRunningTimers & (1u << Kind)))
    return;
  FRunningTimers &= ~(1u << Kind);
  HostTimer(ViewTimerBaseID + Kind, 0, false);
}

void TTBView::DisarmAllTimers()
{
  for (TTBViewTimer kind : {tiOpen, tiClose, tiScrollUp, tiScrollDown})
    DisarmTimer(kind);
}

void TTBView::TimerExpired(TTBViewTimer Kind)
{
  switch (Kind) {
  // Whatever submenu is open closes, and the selection's submenu opens.
  case tiOpen:
    DisarmTimer(tiOpen);
    CloseSubmenus();
    OpenSubmenu(false);
    break;
  case tiClose:
    DisarmTimer(tiClose);
    CloseSubmenus();
    break;
  // Window timers repeat, so scrolling continues each interval until the arrow disappears, which
  // disarms the timer.
  case tiScrollUp:
    if (FUpArrowShown)
      ScrollByViewer(false);
    else
      DisarmTimer(tiScrollUp);
    break;
  case tiScrollDown:
    if (FDownArrowShown)
      ScrollByViewer(true);
    else
      DisarmTimer(tiScrollDown);
    break;
  }
}

void TTBView::BeginCapture()
{
  FMouseCaptured = true;
}

// The selected viewer is repainted because its pushed look depends on the capture.
void TTBView::EndCapture()
{
  if (!FMouseCaptured)
    return;
  FMouseCaptured = false;
  LastMousePos.x = ForceMouseReread;
  if (FSelected)
    FSelected->RepaintViewer();
}

// Raises an accessibility focus event. The child id is the selection's 1-based position among
// reachable viewers: with A reachable, B unreachable and C selected, C is child 2. Without a
// reachable selection the parent announces its own, and the root announces its client with id 0.
void TTBView::AnnounceFocus()
{
  if (!(FFlags & vfInMenuLoop) || !(RootView()->FFlags & vfInMenuLoop) || !FWindow || !FWindow->HandleAllocated() ||
      !IsWindowVisible(FWindow->Handle()))
    return;
  if (FSelected && FSelected->IsReachable()) {
    int child = 1;
    for (TTBItemViewer* v : FViewers) {
      if (v == FSelected)
        break;
      if (v->IsReachable())
        ++child;
    }
    CallNotifyWinEvent(EVENT_OBJECT_FOCUS, FWindow->Handle(), OBJID_CLIENT, child);
  } else if (FParentView) {
    FParentView->AnnounceFocus();
  } else {
    CallNotifyWinEvent(EVENT_OBJECT_FOCUS, FWindow->Handle(), OBJID_CLIENT, 0);
  }
}

void TTBView::ShowAccelerators(bool Show)
{
  // With hidden accelerators, hiding gives way to the system's keyboard-cue setting.
  if (!Show && (FTraits & vtHiddenAccels))
    Show = KeyboardCuesShown();
  if (Show == bool(FFlags & vfAccelsShown))
    return;
  if (Show)
    IncludeFlags(vfAccelsShown);
  else
    ExcludeFlags(vfAccelsShown);
  // Only viewers whose caption has an accelerator are repainted, since nothing else changes.
  if (FWindow && FWindow->HandleAllocated() && IsWindowVisible(FWindow->Handle()))
    for (TTBItemViewer* v : FViewers)
      if (v->ShowsCaption() && AccelCharOf(v->CaptionWithoutShortcut()) != 0)
        v->RepaintViewer();
}

// Steps with wraparound. An absent or unknown Current starts at the first viewer going forward or
// the last going back. At most n steps are taken, so the result can be Current itself, or null if
// nothing is selectable.
TTBItemViewer* TTBView::NextSelectable(TTBItemViewer* Current, bool Forward)
{
  EnsureLayout();
  int n = int(FViewers.size());
  if (n == 0)
    return nullptr;
  int start = ViewerIndex(Current);
  int i = start;
  for (int step = 0; step < n; ++step) {
    if (i < 0)
      i = Forward ? 0 : n - 1;
    else
      i = Forward ? (i + 1) % n : (i + n - 1) % n;
    if (Selectable(FViewers[size_t(i)]))
      return FViewers[size_t(i)];
  }
  return nullptr;
}

// Returns the first selectable viewer not marked to skip initial selection, else the first
// selectable one, else null.
TTBItemViewer* TTBView::InitialSelection()
{
  EnsureLayout();
  TTBItemViewer* first = nullptr;
  for (TTBItemViewer* v : FViewers) {
    if (!Selectable(v))
      continue;
    if (!first)
      first = v;
    if (!(v->Item()->ItemStyle() & tbsfSkipInitialSelect))
      return v;
  }
  return first;
}

// Searches in this order: explicit accelerators on enabled items, then on disabled ones, then
// first letters of captions without an accelerator, enabled then disabled. A space never matches a
// first letter. Each search starts after Current and wraps around.
TTBItemViewer* TTBView::FindByAccelerator(TTBItemViewer* Current, char32_t Char, bool RequirePrimary,
                                          bool& IsOnlyMatch)
{
  EnsureLayout();
  IsOnlyMatch = false;
  int n = int(FViewers.size());
  int start = ViewerIndex(Current);
  char32_t wanted = FoldCase(Char);
  auto matches = [&](TTBItemViewer* v, bool primary, bool enabled) {
    if (!Selectable(v) || v->Item()->Enabled() != enabled || !v->ShowsCaption())
      return false;
    std::string caption = v->CaptionWithoutShortcut();
    char32_t accel = AccelCharOf(caption);
    if (primary)
      return accel != 0 && FoldCase(accel) == wanted;
    return accel == 0 && Char != ' ' && FoldCase(FirstCodePoint(caption)) == wanted;
  };
  auto search = [&](bool primary, bool enabled, int from) -> int {
    for (int step = 1; step <= n; ++step) {
      // Example: with n = 5, a from of -1 and step 1 gives 0; a from of 3 and step 3 gives 1.
      int i = ((from < 0 ? -1 : from) + step + n) % n;
      if (matches(FViewers[size_t(i)], primary, enabled))
        return i;
    }
    return -1;
  };
  for (bool primary : {true, false}) {
    if (!primary && RequirePrimary)
      break;
    for (bool enabled : {true, false}) {
      int found = search(primary, enabled, start);
      if (found < 0)
        continue;
      // A disabled match always counts as the only one. For an enabled match, searching again from
      // it comes back to itself only when no other enabled viewer matches the same way. Example:
      // "&Open" and "&Options" with 'o' report false.
      if (!enabled)
        IsOnlyMatch = true;
      else
        IsOnlyMatch = search(primary, true, found) == found;
      return FViewers[size_t(found)];
    }
  }
  return nullptr;
}

void TTBView::MoveSelection(bool Forward)
{
  SetSelectedViewer(NextSelectable(FSelected, Forward), false);
  ScrollSelectionIntoView();
}

// Split buttons never open their submenu here. Other items open one if they can, otherwise
// selectable items execute, and every other case cancels the menu.
void TTBView::ActivateSelected(bool GivePriority)
{
  TTBItemViewer* v = FSelected;
  if (v && v->Item()->Enabled()) {
    TTBItemFlags style = v->Item()->ItemStyle();
    if (!(style & tbsfSplitButton) && OpenSubmenu(true))
      return;
    if (style & tbsfCanSelect) {
      v->ExecuteItem(GivePriority);
      return;
    }
  }
  FinishCancel();
}

// Each outcome is stored on the root view, replacing any earlier one.
void TTBView::FinishCancel() { RootView()->FPendingOutcome = TTBMenuOutcome{tbmoCancel, nullptr, 0, 0}; }

void TTBView::FinishWithClick(TTBItemViewer* Viewer)
{
  // The last field is 1 when the clicked viewer belongs to a popup view.
  RootView()->FPendingOutcome = TTBMenuOutcome{tbmoClick, Viewer->Item(), 0, Viewer->View()->IsPopup() ? 1 : 0};
}

void TTBView::FinishWithHelp(int HelpContext)
{
  RootView()->FPendingOutcome = TTBMenuOutcome{tbmoHelp, nullptr, HelpContext, 0};
}

void TTBView::FinishWithSystemMenu(HWND Window, int Key)
{
  RootView()->FPendingOutcome = TTBMenuOutcome{tbmoSystemMenu, Window, 0, Key};
}

// Handled keys are set to 0, and unhandled ones return unchanged. Left and Right move along a
// horizontal toolbar, or open and close submenus where the menu runs vertically. Up and Down move
// within a column, or open the submenu on a horizontal toolbar.
void TTBView::HandleMenuKey(WORD& Key, TShiftState Shift)
{
  TTBView* toolbar = ToolbarViewAbove();
  bool toolbarVertical = toolbar && toolbar->Axis() == tbaVertical;
  switch (Key) {
  case VK_TAB:
    MoveSelection(!Shift.Contains(ssShift));
    break;
  case VK_RETURN:
    ActivateSelected(true);
    break;
  case VK_ESCAPE:
    if (FParentView)
      FParentView->LeaveDropDownMode();
    else
      FinishCancel();
    break;
  case VK_MENU:
  case VK_F10:
    FinishCancel();
    break;
  case VK_HOME:
  case VK_END:
    SetSelectedViewer(NextSelectable(nullptr, Key == VK_HOME), false);
    ScrollSelectionIntoView();
    break;
  case VK_LEFT:
  case VK_RIGHT:
    if (this == toolbar && toolbarVertical)
      OpenSubmenu(true);
    if (Key == VK_LEFT) {
      if ((!toolbar || toolbarVertical) && FParentView)
        FParentView->LeaveDropDownMode();
      if (this == toolbar || (toolbar && toolbar == FParentView))
        toolbar->MoveSelection(false);
      else if (FParentView)
        FParentView->CloseSubmenus();
    } else if ((this == toolbar || !OpenSubmenu(true)) && toolbar && !toolbarVertical) {
      toolbar->MoveSelection(true);
    }
    break;
  case VK_UP:
  case VK_DOWN:
    if (this != toolbar || toolbarVertical)
      MoveSelection(Key == VK_DOWN);
    else
      OpenSubmenu(true);
    break;
  case VK_F1:
    // Walks up the chain of views to the first selection with a nonzero help context.
    for (TTBView* v = this; v; v = v->FParentView)
      if (v->FSelected && v->FSelected->Item()->HelpContext() != 0) {
        FinishWithHelp(v->FSelected->Item()->HelpContext());
        break;
      }
    break;
  default:
    return;
  }
  Key = 0;
}

// Scrolls by the smallest amount that brings the nearest clipped non-separator fully clear of the
// arrow band. Going down, a bottom of 310 with a limit of 300 gives 310 + band - 300, and the
// smallest such value wins. Going up, the amount is negative and the one closest to zero wins. The
// new layout clamps the position.
void TTBView::ScrollByViewer(bool Down)
{
  EnsureLayout();
  int amount = 0;
  bool found = false;
  for (TTBItemViewer* v : FViewers) {
    if (!v->Clipped() || (v->Item()->ItemStyle() & tbsfIsSeparator))
      continue;
    if (Down && v->BoundsRect.Bottom > FHeightLimit - ScrollArrowBand) {
      int a = v->BoundsRect.Bottom + ScrollArrowBand - FHeightLimit;
      if (!found || a < amount)
        amount = a;
      found = true;
    } else if (!Down && v->BoundsRect.Top < ScrollArrowBand) {
      int a = v->BoundsRect.Top - ScrollArrowBand;
      if (!found || a > amount)
        amount = a;
      found = true;
    }
  }
  if (!found)
    return;
  FScrollPosition += amount;
  FLayoutValid = false;
  EnsureLayout();
}

void TTBView::ScrollSelectionIntoView()
{
  if (!FSelected || !FSelected->Clipped())
    return;
  const TRect& r = FSelected->BoundsRect;
  // Shifts just enough for the selection to clear the arrow band. The layout that follows clamps
  // FScrollPosition to its valid range.
  if (r.Top <= ScrollArrowBand - 1)
    FScrollPosition -= ScrollArrowBand - r.Top;
  else if (r.Bottom > FHeightLimit - ScrollArrowBand)
    FScrollPosition += r.Bottom + ScrollArrowBand - FHeightLimit;
  FLayoutValid = false;
  EnsureLayout();
}
