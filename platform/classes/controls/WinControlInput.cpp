// Messages of a windowed control: the routing of mouse messages to graphic
// children, keys and the class library's key handling (shortcuts, dialog
// keys), focus and tab order, and the table of message handlers.
#include <algorithm>

#include "platform/base/StringRoutines.h"
#include "platform/base/SysConsts.h"
#include "platform/base/Format.h"
#include "platform/classes/ClassesConsts.h"
#include "platform/classes/controls/DragObject.h"
#include "platform/classes/controls/WinControl.h"
#include "platform/classes/forms/Application.h"
#include "platform/classes/forms/CustomForm.h"
#include "platform/classes/menus/PopupMenu.h"
#include "platform/win/controls/ControlConsts.h"
#include "platform/win/win.h"

namespace {

// The graphic control that holds the capture through its parent's window.
TControl* CaptureControl = nullptr;

}  // namespace

// The window holding the mouse capture names the control; when a graphic child of that control was
// recorded as CaptureControl, the child is answered instead. When FindControl finds no control for
// the capture window, the answer is null.
TControl* GetCaptureControl()
{
  TControl* result = FindControl(GetCapture());
  if (result && CaptureControl && CaptureControl->Parent() == result)
    result = CaptureControl;
  return result;
}

void SetCaptureControl(TControl* Control)
{
  // The old capture is always released and the record cleared first, so a null Control only
  // releases.
  ReleaseCapture();
  CaptureControl = nullptr;
  if (!Control)
    return;
  // A windowed control captures with its own window, which Handle() creates if needed. A graphic
  // control is recorded, and its parent's window captures for it. A graphic control without a
  // parent gets no capture at all.
  auto* win = dynamic_cast<TWinControl*>(Control);
  if (!win) {
    if (!Control->Parent())
      return;
    CaptureControl = Control;
    win = Control->Parent();
  }
  SetCapture(win->Handle());
}

void ForgetCaptureControl(TControl* Control)
{
  // The record is cleared only when it names this control. GetCaptureControl then answers the
  // control of the capture window itself.
  if (CaptureControl == Control)
    CaptureControl = nullptr;
}

TWinControl* FindWinControlAtPoint(const TPoint& Pos)
{
  // Walks up from the window under the screen point through its parent windows. Windows that
  // FindControl does not map to a TWinControl are passed over, and null comes back when none is
  // found.
  HWND hwnd = WindowFromPoint(Pos);
  while (hwnd) {
    if (auto* control = dynamic_cast<TWinControl*>(FindControl(hwnd)))
      return control;
    hwnd = GetParent(hwnd);
  }
  return nullptr;
}

TControl* FindDragTarget(const TPoint& Pos, bool AllowDisabled)
{
  TWinControl* window = FindWinControlAtPoint(Pos);
  if (!window)
    return nullptr;
  // Pos is in screen coordinates. Only graphic children are looked for (AllowWinControls defaults
  // to false), so a windowed child is found by FindWinControlAtPoint itself.
  TControl* control = window->ControlAtPos(window->ScreenToClient(Pos), AllowDisabled);
  return control ? control : window;
}

void TWinControl::WndProc(TMessage& Message)
{
  switch (Message.Msg) {
  case WM_SETFOCUS: {
    // When the parent form refuses to make this its focused control, the message goes no further,
    // neither to TControl::WndProc nor to the default handler.
    TCustomForm* form = GetParentForm(this);
    if (form && !form->SetFocusedControl(this))
      return;
    break;
  }
  case WM_KILLFOCUS:
    // While csFocusing is set, losing focus is swallowed here.
    if (FControlState.Contains(csFocusing))
      return;
    break;
  case WM_NCHITTEST: {
    // The hit test runs first. A transparent answer is then turned into HTCLIENT when an enabled
    // graphic child lies under the point, so mouse messages for that child still reach this
    // window.
    TControl::WndProc(Message);
    if (Message.Result == HTTRANSPARENT) {
      auto& hit = MessageAs<TWMNCHitTest>(Message);
      if (ControlAtPos(ScreenToClient(TPoint(hit.XPos, hit.YPos)), false))
        Message.Result = HTCLIENT;
    }
    return;
  }
  case WM_KEYDOWN:
  case WM_KEYUP:
  case WM_CHAR:
  case WM_SYSKEYDOWN:
  case WM_SYSKEYUP:
  case WM_SYSCHAR:
    // Key messages are dropped entirely while this control is being dragged.
    if (Dragging())
      return;
    break;
  case WM_CANCELMODE:
    // The graphic child holding the capture is told to cancel too; this control still handles the
    // message afterwards.
    if (GetCapture() == FHandle && CaptureControl && CaptureControl->Parent() == this)
      CaptureControl->Perform(WM_CANCELMODE, 0, 0);
    break;
  default:
    if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST && Message.Msg != WM_MOUSEWHEEL) {
      // A mouse message over a graphic child (or for the one holding the
      // capture) goes to that child, in its own coordinates.
      TControl* control = nullptr;
      auto& mouse = MessageAs<TWMMouse>(Message);
      // While this window holds the capture, only the recorded graphic child is chosen, and
      // ControlAtPos is not asked. A captured child therefore gets moves even outside its bounds.
      if (GetCapture() == FHandle) {
        if (CaptureControl && CaptureControl->Parent() == this)
          control = CaptureControl;
      } else {
        control = ControlAtPos(mouse.Pos(), false);
      }
      if (control) {
        // The point is shifted into the child's coordinates. For example, a click at (50, 30) over
        // a child at Left 40, Top 10 reaches it as (10, 20). The SHORT casts keep negative
        // offsets, which capture can produce.
        TPoint p(mouse.XPos - control->Left(), mouse.YPos - control->Top());
        TAliveToken alive = AliveToken();  // the child's handlers may free its parent too
        Message.Result =
            control->Perform(Message.Msg, Message.WParam, MAKELPARAM(WORD(SHORT(p.x)), WORD(SHORT(p.y))));
        // When the child returns 0, the original message still goes to DefWindowProc. This happens
        // only if this control survived the child's handlers and still has a window.
        if (*alive && Message.Result == 0 && FHandle)
          DefWindowProc(FHandle, Message.Msg, Message.WParam, Message.LParam);
        return;
      }
    }
  }
  TControl::WndProc(Message);
}

void TWinControl::Dispatch(TMessage& Message)
{
  // Messages not listed here fall through to TControl::Dispatch.
  switch (Message.Msg) {
  case WM_PAINT: WMPaint(Message); return;
  case WM_ERASEBKGND: WMEraseBkgnd(Message); return;
  case WM_SIZE: WMSize(Message); return;
  case WM_MOVE: WMMove(Message); return;
  case WM_WINDOWPOSCHANGED: WMWindowPosChanged(Message); return;
  case WM_COMMAND: WMCommand(Message); return;
  case WM_NOTIFY: WMNotify(Message); return;
  case WM_DRAWITEM: WMDrawItem(Message); return;
  case WM_MEASUREITEM: WMMeasureItem(Message); return;
  case WM_DELETEITEM: WMDeleteItem(Message); return;
  case WM_COMPAREITEM: WMCompareItem(Message); return;
  case WM_HSCROLL:
  case WM_VSCROLL: WMScroll(Message); return;
  case WM_SETCURSOR: WMSetCursor(Message); return;
  case WM_CONTEXTMENU: WMContextMenu(Message); return;
  case WM_KEYDOWN:
  case WM_SYSKEYDOWN: WMKeyDown(Message); return;
  case WM_KEYUP:
  case WM_SYSKEYUP: WMKeyUp(Message); return;
  case WM_CHAR: WMChar(Message); return;
  case WM_NCDESTROY: WMNCDestroy(Message); return;
  case WM_SYSCOLORCHANGE: WMSysColorChange(Message); return;
  case WM_NCCALCSIZE: WMNCCalcSize(Message); return;
  case WM_NCPAINT: WMNCPaint(Message); return;
  case WM_SETFOCUS:
  // Focus messages go straight to the default handler, past TControl::Dispatch.
  case WM_KILLFOCUS: DefaultHandler(Message); return;
  case CN_KEYDOWN:
  case CN_SYSKEYDOWN: CNKeyDown(Message); return;
  case CN_CHAR:
  case CN_SYSCHAR: CNChar(Message); return;
  case CM_ENABLEDCHANGED: CMEnabledChanged(Message); return;
  case CM_VISIBLECHANGED: CMVisibleChanged(Message); return;
  case CM_SHOWINGCHANGED: CMShowingChanged(Message); return;
  case CM_FONTCHANGED: CMFontChanged(Message); return;
  case CM_COLORCHANGED: CMColorChanged(Message); return;
  case CM_SHOWHINTCHANGED: CMShowHintChanged(Message); return;
  case CM_BIDIMODECHANGED: CMBiDiModeChanged(Message); return;
  case CM_ENTER: CMEnter(Message); return;
  case CM_EXIT: CMExit(Message); return;
  case CM_RECREATEWND: CMRecreateWnd(Message); return;
  case CM_INVALIDATE: CMInvalidate(Message); return;
  case CM_CHILDKEY: CMChildKey(Message); return;
  case CM_DRAG:
    // For CM_DRAG, LParam points at a TDragRec; a docking drag is handled apart from an ordinary
    // drag.
    if (reinterpret_cast<TDragRec*>(Message.LParam)->Docking) {
      CMDockDrag(Message);
      return;
    }
    if (Message.WParam == WPARAM(dmFindTarget)) {
      // The child control under the point takes the drag, else this one.
      auto* rec = reinterpret_cast<TDragRec*>(Message.LParam);
      TControl* child = ControlAtPos(ScreenToClient(rec->Pos), false);
      // The target is returned as a pointer cast to LRESULT.
      Message.Result = LRESULT(child ? child : this);
      return;
    }
    TControl::Dispatch(Message);
    return;
  case CM_DIALOGKEY:
  case CM_DIALOGCHAR:
  case CM_FOCUSCHANGED:
  case CM_SYSCOLORCHANGE:
    // These go to the children until one answers nonzero.
    Broadcast(Message);
    return;
  default: TControl::Dispatch(Message);
  }
}

// Keys

bool TWinControl::DoKeyDown(TMessage& Message)
{
  auto& key = MessageAs<TWMKey>(Message);
  TCustomForm* form = GetParentForm(this);
  // A form with KeyPreview sees the key first, unless this control is the form; a true answer
  // means the key was taken. KeyDown may change CharCode, and the new code is written back so
  // DefaultHandler sees it. A code of 0 consumes the key, and WMKeyDown then skips the default
  // handler.
  if (form && static_cast<TWinControl*>(form) != this && form->KeyPreview() && form->DoKeyDown(Message))
    return true;
  if (!FControlStyle.Contains(csNoStdEvents)) {
    WORD code = key.CharCode;
    KeyDown(code, KeyDataToShiftState(key.KeyData));
    key.CharCode = code;
    if (code == 0)
      return true;
  }
  return false;
}

bool TWinControl::DoKeyUp(TMessage& Message)
{
  auto& key = MessageAs<TWMKey>(Message);
  TCustomForm* form = GetParentForm(this);
  if (form && static_cast<TWinControl*>(form) != this && form->KeyPreview() && form->DoKeyUp(Message))
    return true;
  if (!FControlStyle.Contains(csNoStdEvents)) {
    WORD code = key.CharCode;
    KeyUp(code, KeyDataToShiftState(key.KeyData));
    key.CharCode = code;
    if (code == 0)
      return true;
  }
  return false;
}

bool TWinControl::DoKeyPress(TMessage& Message)
{
  TCustomForm* form = GetParentForm(this);
  if (form && static_cast<TWinControl*>(form) != this && form->KeyPreview() && form->DoKeyPress(Message))
    return true;
  if (!FControlStyle.Contains(csNoStdEvents)) {
    // The character travels in WParam; the handler may replace it, or set it to 0 to consume it.
    char32_t ch = char32_t(Message.WParam);
    KeyPress(ch);
    Message.WParam = WPARAM(ch);
    if (ch == 0)
      return true;
  }
  return false;
}

void TWinControl::KeyDown(WORD& Key, TShiftState Shift)
{
  if (OnKeyDown)
    OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(WORD& Key, TShiftState Shift)
{
  if (OnKeyUp)
    OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char32_t& Key)
{
  if (OnKeyPress)
    OnKeyPress(this, Key);
}

void TWinControl::WMKeyDown(TMessage& Message)
{
  if (!DoKeyDown(Message))
    DefaultHandler(Message);
}

void TWinControl::WMKeyUp(TMessage& Message)
{
  if (!DoKeyUp(Message))
    DefaultHandler(Message);
}

void TWinControl::WMChar(TMessage& Message)
{
  if (!DoKeyPress(Message))
    DefaultHandler(Message);
}

bool TWinControl::IsMenuKey(TMessage& Message)
{
  auto& key = MessageAs<TWMKey>(Message);
  // Shortcuts are tried in order, and the first one that claims the key wins. The order is: the
  // popup menus of this control and each ancestor, then the parent form, then the application
  // window's hooks, then the application's own shortcuts.
  for (TWinControl* control = this; control; control = control->Parent()) {
    TPopupMenu* popup = control->PopupMenu();
    if (popup && popup->IsShortCut(key))
      return true;
  }
  TCustomForm* form = GetParentForm(this);
  if (form && form->IsShortCut(Message))
    return true;
  if (!Application())
    return false;
  // Components hooked into the application window (toolbars) run the
  // shortcuts of their items here.
  if (SendMessage(Application()->Handle(), CM_APPKEYDOWN, Message.WParam, Message.LParam) != 0)
    return true;
  return Application()->IsShortCut(Message);
}

void TWinControl::CNKeyDown(TMessage& Message)
{
  auto& key = MessageAs<TWMKey>(Message);
  // Result 1 marks the key as taken, so each early return below counts as handled.
  Message.Result = 1;
  if (IsMenuKey(Message))
    return;
  // CM_CHILDKEY climbs the parent chain through CMChildKey, and any nonzero answer takes the key.
  if (Perform(CM_CHILDKEY, key.CharCode, LPARAM(this)) != 0)
    return;
  // Tab, the arrows, Return, Escape and Cancel are dialog keys unless the control asks for them.
  // It asks through CM_WANTSPECIALKEY or through the matching bit of its WM_GETDLGCODE answer. For
  // example, VK_TAB on a control whose dialog code lacks DLGC_WANTTAB goes to the form as
  // CM_DIALOGKEY, which the form's Dispatch broadcasts. Other keys keep mask 0 and skip this step.
  LRESULT mask = 0;
  switch (key.CharCode) {
  case VK_TAB: mask = DLGC_WANTTAB; break;
  case VK_LEFT:
  case VK_RIGHT:
  case VK_UP:
  case VK_DOWN: mask = DLGC_WANTARROWS; break;
  case VK_RETURN:
  case VK_ESCAPE:
  case VK_CANCEL: mask = DLGC_WANTALLKEYS; break;
  }
  if (mask != 0 && Perform(CM_WANTSPECIALKEY, key.CharCode, 0) == 0 &&
      (Perform(WM_GETDLGCODE, 0, 0) & mask) == 0) {
    if (TCustomForm* form = GetParentForm(this); form && form->Perform(CM_DIALOGKEY, key.CharCode, key.KeyData) != 0)
      return;
  }
  // Result 0 reports that the key was not taken here.
  Message.Result = 0;
}

void TWinControl::CNChar(TMessage& Message)
{
  Message.Result = 1;
  // Characters go to the form as CM_DIALOGCHAR only when the control's dialog code lacks
  // DLGC_WANTCHARS.
  if ((Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS) == 0) {
    if (TCustomForm* form = GetParentForm(this);
        form && form->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam) != 0)
      return;
  }
  Message.Result = 0;
}

void TWinControl::CMChildKey(TMessage& Message)
{
  // At the top of the chain there is no parent, and Result is left as it came.
  if (FParent)
    Message.Result = FParent->Perform(CM_CHILDKEY, Message.WParam, Message.LParam);
}

// Focus and tab order

void TWinControl::SetTabStop(bool Value)
{
  if (FTabStop == Value)
    return;
  FTabStop = Value;
  // A live window's WS_TABSTOP style is kept in step with the field. CM_TABSTOPCHANGED is sent
  // even when there is no window.
  if (FHandle) {
    LONG_PTR style = GetWindowLongPtr(FHandle, GWL_STYLE);
    SetWindowLongPtr(FHandle, GWL_STYLE, Value ? (style | WS_TABSTOP) : (style & ~LONG_PTR(WS_TABSTOP)));
  }
  Perform(CM_TABSTOPCHANGED, 0, 0);
}

int TWinControl::TabOrder() const
{
  // The position in the parent's tab list, or -1 when there is no parent or this control is not
  // listed.
  if (!FParent)
    return -1;
  const auto& list = FParent->FTabList;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : int(it - list.begin());
}

void TWinControl::SetTabOrder(int Value)
{
  if (!FParent)
    return;
  auto& list = FParent->FTabList;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end())
    return;
  // The index counts after removal, and any value out of range puts the control last. For example,
  // with three controls and this one at 0, Value 5 becomes 2, so the control goes to the end.
  list.erase(it);
  if (Value < 0 || Value > int(list.size()))
    Value = int(list.size());
  list.insert(list.begin() + Value, this);
}

bool TWinControl::CanFocus()
{
  // Without a parent form the answer is false. Otherwise every control from this one up to, but
  // not including, the form must be visible and enabled.
  TCustomForm* form = GetParentForm(this);
  if (!form)
    return false;
  for (TWinControl* control = this; control != static_cast<TWinControl*>(form); control = control->FParent)
    if (!control->FVisible || !control->FEnabled)
      return false;
  return true;
}

bool TWinControl::Focused()
{
  // The focus is compared with this window; without a window the answer is false, and no window is
  // created.
  return FHandle && GetFocus() == FHandle;
}

void TWinControl::SetFocus()
{
  // With a parent form, the form moves the focus. Without one, but with a parent window, Windows
  // is asked directly, and Handle() may create the window. Otherwise ValidParentForm is called.
  TCustomForm* form = GetParentForm(this);
  if (form)
    form->FocusControl(this);
  else if (FParentWindow)
    ::SetFocus(Handle());
  else
    ValidParentForm(this);
}

void TWinControl::RemoveFocus(bool Removing)
{
  if (TCustomForm* form = GetParentForm(this))
    form->DefocusControl(this, Removing);
}

void TWinControl::DoEnter()
{
  if (OnEnter)
    OnEnter(this);
}

void TWinControl::DoExit()
{
  if (OnExit)
    OnExit(this);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List)
{
  // The walk is depth first: each child is followed by its own tab list. It iterates over a copy,
  // so changes to FTabList during the walk cannot invalidate it.
  for (TWinControl* control : std::vector<TWinControl*>(FTabList)) {
    List.push_back(control);
    control->GetTabOrderList(List);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent)
{
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty())
    return nullptr;
  int count = int(list.size());
  auto found = std::find(list.begin(), list.end(), CurControl);
  // When CurControl is not in the list, the start is set one step before the first candidate.
  // Going forward it is count-1, so index 0 is tried first; going backward it is 0, so count-1 is
  // tried first.
  int start = found == list.end() ? (GoForward ? count - 1 : 0) : int(found - list.begin());
  int i = start;
  // Each entry is tried once, wrapping around, with the start itself last. For example, with count
  // 4 and start 2 going forward, the order is 3, 0, 1, 2.
  do {
    if (GoForward) {
      if (++i == count)
        i = 0;
    } else {
      if (i == 0)
        i = count;
      --i;
    }
    TWinControl* candidate = list[std::size_t(i)];
    if (candidate->CanFocus() && (!CheckTabStop || candidate->TabStop()) &&
        (!CheckParent || candidate->Parent() == this))
      return candidate;
  } while (i != start);
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop)
{
  // When tab stops are not checked, only direct children of this control are candidates.
  if (TWinControl* next = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop))
    next->SetFocus();
}
