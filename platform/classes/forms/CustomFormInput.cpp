// A form's activation, focus and keys (shortcuts, dialog keys), the actions
// it offers its controls, and its table of message handlers.
#include "platform/classes/forms/CustomForm.h"

#include <algorithm>
#include <functional>

#include "platform/classes/ClassesConsts.h"
#include "platform/classes/actions/BasicAction.h"
#include "platform/classes/actions/CustomActionList.h"
#include "platform/classes/controls/DragObject.h"
#include "platform/classes/forms/Application.h"
#include "platform/classes/forms/Screen.h"
#include "platform/classes/graphics/Colors.h"
#include "platform/classes/graphics/Font.h"
#include "platform/classes/menus/MainMenu.h"
#include "platform/classes/menus/MenuItem.h"
#include "platform/win/controls/ControlConsts.h"
#include "platform/win/win.h"

// Activation and focus

void TCustomForm::SetActive(bool Value)
{
  // Only activation does anything here. A form that becomes active with no active control takes
  // the one FindNextControl finds from the start, makes itself the screen's active form, and moves
  // the focus to that control's window, or to its own.
  FActive = Value;
  if (Value) {
    if (!FActiveControl)
      FActiveControl = FindNextControl(nullptr, true, true, false);
    Screen()->SetActiveCustomForm(this);
    SetWindowFocus();
  }
}

void TCustomForm::WMActivate(TMessage& Message)
{
  // The low word of wParam holds the new state; every state other than WA_INACTIVE counts as
  // active.
  bool active = LOWORD(Message.WParam) != WA_INACTIVE;
  // The default handling runs first. CM_ACTIVATE or CM_DEACTIVATE follows only on a real change,
  // so a repeated WM_ACTIVATE raises no second Activate or Deactivate.
  DefaultHandler(Message);
  if (active != FActive) {
    SetActive(active);
    Perform(active ? CM_ACTIVATE : CM_DEACTIVATE, 0, 0);
  }
}

void TCustomForm::SetWindowFocus()
{
  // When there is no window handle, the focus stays where it is.
  HWND focus = FActiveControl ? FActiveControl->Handle() : Handle();
  if (focus)
    ::SetFocus(focus);
}

void TCustomForm::SetActiveControl(TWinControl* Control)
{
  if (FActiveControl == Control)
    return;
  // A control is accepted only if it is not the form itself, lies on this form, and can take
  // focus; focusability is not asked while loading. Null clears the active control without any
  // check.
  if (Control && !(static_cast<TWinControl*>(this) != Control && GetParentForm(Control) == this &&
                   (ComponentState().Contains(csLoading) || Control->CanFocus())))
    throw EInvalidOperation(SCannotFocus);
  FActiveControl = Control;
  // While the form is loading or inactive, the choice is only recorded, and SetActive focuses it
  // later.
  if (!ComponentState().Contains(csLoading) && FActive)
    SetWindowFocus();
}

void TCustomForm::FocusControl(TWinControl* Control)
{
  // The state is read before the call. An inactive form then asks for focus itself, which throws
  // when the form is hidden or disabled.
  bool wasActive = FActive;
  SetActiveControl(Control);
  if (!wasActive)
    SetFocus();
}

void TCustomForm::SetFocus()
{
  if (FActive)
    return;
  if (!FVisible || !FEnabled)
    throw EInvalidOperation(SCannotFocus);
  SetWindowFocus();
}

void TCustomForm::DefocusControl(TWinControl* Control, bool Removing)
{
  // When a removed control contains the focused chain, the chain is cut back to its parent, so it
  // never points into the removed subtree. The active control is cleared in either case.
  if (Removing && Control->ContainsControl(FFocusedControl))
    FFocusedControl = Control->Parent();
  if (Control->ContainsControl(FActiveControl))
    FActiveControl = nullptr;
}

bool TCustomForm::SetFocusedControl(TWinControl* Control)
{
  // Every call takes a new number. An exit or enter handler that moves the focus again raises
  // FFocusCount, and this call then returns false, leaving the rest to the newer call.
  int count = ++FFocusCount;
  FActiveControl = Control != this ? Control : nullptr;
  Screen()->SetFocusedControl(this, Control);
  // Leave the controls that do not contain the new one (innermost first),
  // then enter those that do (outermost first).
  while (FFocusedControl && !FFocusedControl->ContainsControl(Control)) {
    TWinControl* leaving = FFocusedControl;
    FFocusedControl = leaving->Parent();
    leaving->Perform(CM_EXIT, 0, 0);
    if (count != FFocusCount)
      return false;
  }
  // For example, moving from Edit1 in Panel1 to Edit2 in Panel2: the loop above leaves Edit1, then
  // Panel1, and stops at the form, which contains Edit2. This loop enters Panel2, then Edit2.
  while (FFocusedControl != Control) {
    TWinControl* entering = Control;
    // Climbs from the target up to the child of the current focused control; when the chain is
    // empty, it climbs to the topmost parent.
    while (entering->Parent() != FFocusedControl && entering->Parent())
      entering = entering->Parent();
    FFocusedControl = entering;
    entering->Perform(CM_ENTER, 0, 0);
    if (count != FFocusCount)
      return false;
    if (!FFocusedControl)
      break;
  }
  // The change is announced only after every exit and enter has gone through.
  Perform(CM_FOCUSCHANGED, 0, LPARAM(Control));
  return true;
}

bool TCustomForm::IsShortCut(TMessage& Message)
{
  auto& key = MessageAs<TWMKey>(Message);
  bool handled = false;
  // The form's OnShortCut comes first, then its main menu, then the actions; each later one runs
  // only if the key is still unhandled.
  if (OnShortCut)
    OnShortCut(key, handled);
  if (!handled && FMenu)
    handled = FMenu->IsShortCut(key);
  if (!handled)
    handled = DispatchActionShortCut(this, key);
  return handled;
}

void TCustomForm::MouseWheelHandler(TMessage& Message)
{
  // The result of that control's wheel handling becomes the message's result.
  if (FFocusedControl)
    Message.Result = FFocusedControl->Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
  else
    Message.Result = Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
}

void TCustomForm::UpdateActions()
{
  if (!FShowing)
    return;
  InitiateAction();
  if (FMenu)
    for (int i = 0; i < FMenu->Items()->Count(); ++i)
      if (FMenu->Items()->Items(i)->Visible())
        FMenu->Items()->Items(i)->InitiateAction();
  struct TWalk {
    static void Clients(TWinControl* container)
    {
      // Walks the controls depth first. Hidden controls and everything inside them are skipped,
      // and a windowed control's children are visited only while it is showing.
      for (int i = 0; i < container->ControlCount(); ++i) {
        TControl* control = container->Controls(i);
        if (!control->Visible())
          continue;
        control->InitiateAction();
        if (auto* win = dynamic_cast<TWinControl*>(control); win && win->Showing())
          Clients(win);
      }
    }
  };
  TWalk::Clients(this);
}

bool TCustomForm::DoExecuteAction(TBasicAction* Action, bool Update)
{
  if (!FShowing || !Action)
    return false;
  // Returns true once the action accepts the control as its target; that control is then updated
  // or executed, depending on Update.
  auto offer = [&](TControl* control) {
    if (!control || !Action->HandlesTarget(control))
      return false;
    if (Update)
      Action->UpdateTarget(control);
    else
      Action->ExecuteTarget(control);
    return true;
  };
  std::function<bool(TWinControl*)> clients = [&](TWinControl* container) {
    if (!container->Showing())
      return false;
    for (int i = 0; i < container->ControlCount(); ++i) {
      TControl* control = container->Controls(i);
      if ((control->Visible() && offer(control)) ||
          (dynamic_cast<TWinControl*>(control) && clients(static_cast<TWinControl*>(control))))
        return true;
    }
    return false;
  };
  // The active control is offered the action first, then the form, then its controls depth first.
  // The first one that accepts ends the search, and Dispatch sets the result to 1.
  return offer(FActiveControl) || offer(this) || clients(this);
}

void TCustomForm::SendCancelMode(TControl* Sender)
{
  if (FActive && FActiveControl)
    FActiveControl->Perform(CM_CANCELMODE, 0, LPARAM(Sender));
}

void TCustomForm::CMDialogKey(TMessage& Message)
{
  auto& key = MessageAs<TWMKey>(Message);
  // GetKeyState is negative while the key is held down, so dialog keys are handled only when Alt
  // is up.
  if (GetKeyState(VK_MENU) >= 0) {
    switch (key.CharCode) {
    case VK_TAB:
      if (GetKeyState(VK_CONTROL) >= 0) {
        // Tab moves forward and Shift+Tab backward through the form's tab order. With Ctrl held,
        // the key goes on to the controls.
        SelectNext(FActiveControl, GetKeyState(VK_SHIFT) >= 0, true);
        Message.Result = 1;
        return;
      }
      break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      // The arrows move within the active control's parent, with false as the last argument where
      // Tab passes true. An arrow is never broadcast, even when it moves nothing.
      if (FActiveControl && FActiveControl->Parent()) {
        FActiveControl->Parent()->SelectNext(FActiveControl, key.CharCode == VK_RIGHT || key.CharCode == VK_DOWN,
                                             false);
        Message.Result = 1;
      }
      return;
    }
  }
  // Any key the form does not take is offered to its controls.
  Broadcast(Message);
}

void TCustomForm::WMSysCommand(TMessage& Message)
{
  // The system uses the low four bits of a system command, so they are masked off before
  // comparing.
  WPARAM command = Message.WParam & 0xFFF0;
  if (Application() && Application()->MainForm() == this &&
      (command == SC_MINIMIZE || (command == SC_RESTORE && IsIconic(FHandle)))) {
    // The main form minimises and restores the application through the
    // application window's procedure, so that its main-window hooks see the
    // command first (a notification-area icon hides the program there).
    if (HWND app = Application()->Handle()) {
      Message.Result = SendMessage(app, WM_SYSCOMMAND, Message.WParam, Message.LParam);
    } else if (command == SC_MINIMIZE) {
      Application()->Minimize();
    } else {
      Application()->Restore();
    }
    return;
  }
  // Alt, F10 and Alt+letter on a form without a main menu: the application
  // window's hooks (menu-bar toolbars) may take them; Alt+space is the
  // window menu.
  if (command == SC_KEYMENU && Message.LParam != ' ' && !FMenu && Application()) {
    // A reply other than 0 means the application window took the key, and the default menu
    // handling is skipped.
    if (SendMessage(Application()->Handle(), CM_APPSYSCOMMAND, 0, LPARAM(&Message)) != 0) {
      Message.Result = 1;
      return;
    }
  }
  DefaultHandler(Message);
}

void TCustomForm::WMGetMinMaxInfo(TMessage& Message)
{
  DefaultHandler(Message);
  auto* info = reinterpret_cast<MINMAXINFO*>(Message.LParam);
  if (!info)
    return;
  // A constraint of 0 or less leaves the system's limit in place. A MinWidth of 200, for example,
  // keeps the user from dragging the form narrower than 200 pixels.
  if (Constraints()->MinWidth() > 0)
    info->ptMinTrackSize.x = Constraints()->MinWidth();
  if (Constraints()->MinHeight() > 0)
    info->ptMinTrackSize.y = Constraints()->MinHeight();
  if (Constraints()->MaxWidth() > 0)
    info->ptMaxTrackSize.x = Constraints()->MaxWidth();
  if (Constraints()->MaxHeight() > 0)
    info->ptMaxTrackSize.y = Constraints()->MaxHeight();
}

void TCustomForm::Dispatch(TMessage& Message)
{
  switch (Message.Msg) {
  case WM_CLOSE: WMClose(Message); return;
  case WM_ACTIVATE: WMActivate(Message); return;
  case WM_SYSCOMMAND: WMSysCommand(Message); return;
  case WM_GETMINMAXINFO: WMGetMinMaxInfo(Message); return;
  case WM_SIZE:
    // The state the window was put in by the user or the system is the one
    // the form comes back in when it is hidden and shown again.
    if (FHandle && IsWindowVisible(FHandle))
      FWindowState = Message.WParam == SIZE_MINIMIZED   ? wsMinimized
                     : Message.WParam == SIZE_MAXIMIZED ? wsMaximized
                                                        : wsNormal;
    // Falls through to TWinControl::Dispatch at the end.
    break;
  case WM_PAINT:
    // A minimised form gets the default dispatch without csCustomPaint.
    if (FHandle && IsIconic(FHandle))
      break;
    FControlState.Include(csCustomPaint);
    TWinControl::Dispatch(Message);
    FControlState.Exclude(csCustomPaint);
    return;
  case CM_SHOWINGCHANGED: CMShowingChanged(Message); return;
  case CM_DIALOGKEY: CMDialogKey(Message); return;
  case CM_RELEASE: CMRelease(Message); return;
  case CM_ACTIVATE: Activate(); return;
  case CM_ACTIONEXECUTE:
  case CM_ACTIONUPDATE:
    // LParam carries the action. CM_ACTIONUPDATE asks for an update, and CM_ACTIONEXECUTE for
    // execution.
    if (DoExecuteAction(reinterpret_cast<TBasicAction*>(Message.LParam), Message.Msg == CM_ACTIONUPDATE))
      Message.Result = 1;
    return;
  case CM_DEACTIVATE: Deactivate(); return;
  }
  TWinControl::Dispatch(Message);
}
