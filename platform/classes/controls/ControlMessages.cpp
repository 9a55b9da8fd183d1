// A control's messages: Perform and the window procedure chain, the table
// of handlers, the default handling of text, and the mouse (clicks, double
// clicks, capture, the context menu, the wheel).
#include "platform/classes/controls/Control.h"

#include <cstring>

#include "platform/base/AnsiStrings.h"
#include "platform/base/Format.h"
#include "platform/base/Utf.h"
#include "platform/classes/menus/Hotkeys.h"
#include "platform/classes/ClassesConsts.h"
#include "platform/classes/actions/BasicAction.h"
#include "platform/classes/actions/ActionLink.h"
#include "platform/classes/controls/DragObject.h"
#include "platform/classes/controls/WinControl.h"
#include "platform/classes/forms/Application.h"
#include "platform/classes/forms/CustomForm.h"
#include "platform/classes/forms/Screen.h"
#include "platform/classes/graphics/Colors.h"
#include "platform/classes/graphics/Font.h"
#include "platform/classes/menus/PopupMenu.h"
#include "platform/win/win.h"

namespace {

// The key and button flags of a mouse message are in the low word of WParam.
TShiftState MouseShift(const TMessage& Message)
{
  return KeysToShiftState(WORD(Message.WParam));
}

}  // namespace

// Result starts at 0, so a message no handler answers returns 0. A replaced WindowProc takes the
// place of WndProc entirely.
LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam)
{
  TMessage message;
  message.Msg = Msg;
  message.WParam = WParam;
  message.LParam = LParam;
  message.Result = 0;
  if (FWindowProc)
    FWindowProc(message);
  else
    WndProc(message);
  return message.Result;
}

void TControl::WndProc(TMessage& Message)
{
  // Keys first go to the form; when WantChildKey answers true, the control never sees them.
  if (Message.Msg >= WM_KEYFIRST && Message.Msg <= WM_KEYLAST) {
    TCustomForm* form = GetParentForm(this);
    if (form && form->WantChildKey(this, Message))
      return;
  } else if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST) {
    // Each button's double-click number lies the same distance above its press. Without
    // csDoubleClicks, subtracting that distance makes the double click a second press, e.g.
    // WM_RBUTTONDBLCLK (0x0206) becomes WM_RBUTTONDOWN (0x0204).
    if (!FControlStyle.Contains(csDoubleClicks)) {
      switch (Message.Msg) {
      case WM_LBUTTONDBLCLK:
      case WM_RBUTTONDBLCLK:
      case WM_MBUTTONDBLCLK:
        Message.Msg -= WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
        break;
      }
    }
    switch (Message.Msg) {
    case WM_MOUSEMOVE:
      if (Application())
        Application()->HintMouseMessage(this, Message);
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // An automatic drag swallows the press: no capture, csClicked or OnMouseDown follows.
      if (FDragMode == dmAutomatic) {
        BeginAutoDrag();
        return;
      }
      // WMCancelMode reads this flag to decide whether to send a release.
      FControlState.Include(csLButtonDown);
      break;
    case WM_LBUTTONUP:
      FControlState.Exclude(csLButtonDown);
      break;
    }
  }
  Dispatch(Message);
}

void TControl::Dispatch(TMessage& Message)
{
  switch (Message.Msg) {
  case WM_LBUTTONDOWN: WMLButtonDown(Message); return;
  case WM_LBUTTONDBLCLK: WMLButtonDblClk(Message); return;
  case WM_LBUTTONUP: WMLButtonUp(Message); return;
  case WM_RBUTTONDOWN: WMRButtonDown(Message); return;
  case WM_RBUTTONDBLCLK: WMRButtonDblClk(Message); return;
  case WM_RBUTTONUP: WMRButtonUp(Message); return;
  case WM_MBUTTONDOWN:
  case WM_MBUTTONDBLCLK: WMMButtonDown(Message); return;
  case WM_MBUTTONUP: WMMButtonUp(Message); return;
  case WM_MOUSEMOVE: WMMouseMove(Message); return;
  case WM_CONTEXTMENU: WMContextMenu(Message); return;
  case WM_CANCELMODE: WMCancelMode(Message); return;
  // The parent form's MouseWheelHandler gets the turn first, unless the control is the form.
  // Default handling runs only when nothing answered nonzero.
  case WM_MOUSEWHEEL: {
    TCustomForm* form = GetParentForm(this);
    if (form && static_cast<TControl*>(form) != this)
      form->MouseWheelHandler(Message);
    else
      Message.Result = Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
    if (Message.Result == 0)
      DefaultHandler(Message);
    return;
  }
  case CM_MOUSEWHEEL: CMMouseWheel(Message); return;
  case CM_HITTEST: CMHitTest(Message); return;
  case CM_VISIBLECHANGED: CMVisibleChanged(Message); return;
  case CM_ENABLEDCHANGED: CMEnabledChanged(Message); return;
  case CM_FONTCHANGED: CMFontChanged(Message); return;
  case CM_COLORCHANGED: CMColorChanged(Message); return;
  case CM_PARENTFONTCHANGED: CMParentFontChanged(Message); return;
  case CM_PARENTCOLORCHANGED: CMParentColorChanged(Message); return;
  case CM_PARENTSHOWHINTCHANGED: CMParentShowHintChanged(Message); return;
  case CM_BIDIMODECHANGED: CMBiDiModeChanged(Message); return;
  case CM_PARENTBIDIMODECHANGED: CMParentBiDiModeChanged(Message); return;
  case CM_HINTSHOW: CMHintShow(Message); return;
  case CM_DRAG: CMDrag(Message); return;
  case CM_MOUSEENTER:
  case CM_MOUSELEAVE:
    // The parent hears of it too, with the control in LParam.
    if (FParent && Message.LParam == 0)
      FParent->Perform(Message.Msg, 0, LPARAM(this));
    return;
  default: TMessageDispatcher::Dispatch(Message);
  }
}

// Keeps the text in FText for controls without a window. Other messages leave Result as it was.
void TControl::DefaultHandler(TMessage& Message)
{
  switch (Message.Msg) {
  case WM_GETTEXT: {
    char* buffer = reinterpret_cast<char*>(Message.LParam);
    std::size_t size = std::size_t(Message.WParam);
    if (!buffer || size == 0) {
      Message.Result = 0;
      return;
    }
    // The copy is cut to fit size - 1 bytes, leaving room for the terminator. With size 1, n is 0:
    // the buffer gets only the terminator and Result is 0.
    std::size_t n = CutAtCharBoundary(FText, size - 1).size();
    std::memcpy(buffer, FText.data(), n);
    buffer[n] = '\0';
    Message.Result = LRESULT(n);
    return;
  }
  // A length in bytes, without the terminator.
  case WM_GETTEXTLENGTH:
    Message.Result = LRESULT(FText.size());
    return;
  case WM_SETTEXT:
    // A null text clears FText.
    FText = Message.LParam ? reinterpret_cast<const char*>(Message.LParam) : "";
    Message.Result = 1;
    return;
  }
}

// Each form on the way from this control to the top is told, not just the nearest.
void TControl::SendCancelMode(TControl* Sender)
{
  TControl* control = this;
  while (control) {
    if (auto* form = dynamic_cast<TCustomForm*>(control))
      form->SendCancelMode(Sender);
    control = static_cast<TControl*>(control->FParent);
  }
}

void TControl::DoMouseDown(TMessage& Message, TMouseButton Button, TShiftState Shift)
{
  if (FControlStyle.Contains(csNoStdEvents))
    return;
  auto& mouse = MessageAs<TWMMouse>(Message);
  MouseDown(Button, MouseShift(Message) + Shift, mouse.XPos, mouse.YPos);
}

void TControl::DoMouseUp(TMessage& Message, TMouseButton Button)
{
  if (FControlStyle.Contains(csNoStdEvents))
    return;
  auto& mouse = MessageAs<TWMMouse>(Message);
  MouseUp(Button, MouseShift(Message), mouse.XPos, mouse.YPos);
}

// The default handling and the events below may run user handlers that free
// the control: once it is gone, nothing more is done with it.

void TControl::WMLButtonDown(TMessage& Message)
{
  // The token is taken before the first call that can run user code.
  TAliveToken alive = AliveToken();
  SendCancelMode(this);
  DefaultHandler(Message);
  if (!*alive)
    return;
  // Capture makes the release reach this control even when the mouse has left it.
  if (FControlStyle.Contains(csCaptureMouse))
    SetMouseCapture(true);
  // csClicked marks the press that WMLButtonUp may turn into Click.
  if (FControlStyle.Contains(csClickEvents))
    FControlState.Include(csClicked);
  DoMouseDown(Message, mbLeft, {});
}

void TControl::WMLButtonDblClk(TMessage& Message)
{
  TAliveToken alive = AliveToken();
  SendCancelMode(this);
  DefaultHandler(Message);
  if (!*alive)
    return;
  if (FControlStyle.Contains(csCaptureMouse))
    SetMouseCapture(true);
  if (FControlStyle.Contains(csClickEvents))
    DblClick();
  // DblClick runs OnDblClick, which may free the control.
  if (!*alive)
    return;
  DoMouseDown(Message, mbLeft, {ssDouble});
}

void TControl::WMLButtonUp(TMessage& Message)
{
  TAliveToken alive = AliveToken();
  DefaultHandler(Message);
  if (!*alive)
    return;
  if (FControlStyle.Contains(csCaptureMouse))
    SetMouseCapture(false);
  // Click needs both a press recorded here and a release inside the client area. With a client
  // area of 0,0 to 100,20, a release at (100,10) is outside, because PtInRect excludes the right
  // edge. It still reaches MouseUp.
  if (FControlState.Contains(csClicked)) {
    FControlState.Exclude(csClicked);
    auto& mouse = MessageAs<TWMMouse>(Message);
    TRect client = ClientRect();
    if (PtInRect(&client, mouse.Pos()))
      Click();
    if (!*alive)
      return;
  }
  DoMouseUp(Message, mbLeft);
}

void TControl::WMRButtonDown(TMessage& Message)
{
  TAliveToken alive = AliveToken();
  DefaultHandler(Message);
  // The right and middle buttons neither capture nor click; they only raise the mouse events.
  if (*alive)
    DoMouseDown(Message, mbRight, {});
}

void TControl::WMRButtonDblClk(TMessage& Message)
{
  TAliveToken alive = AliveToken();
  DefaultHandler(Message);
  if (*alive)
    DoMouseDown(Message, mbRight, {ssDouble});
}

void TControl::WMRButtonUp(TMessage& Message)
{
  TAliveToken alive = AliveToken();
  DefaultHandler(Message);
  if (*alive)
    DoMouseUp(Message, mbRight);
}

void TControl::WMMButtonDown(TMessage& Message)
{
  TAliveToken alive = AliveToken();
  DefaultHandler(Message);
  if (*alive)
    DoMouseDown(Message, mbMiddle, Message.Msg == WM_MBUTTONDBLCLK ? TShiftState{ssDouble} : TShiftState{});
}

void TControl::WMMButtonUp(TMessage& Message)
{
  TAliveToken alive = AliveToken();
  DefaultHandler(Message);
  if (*alive)
    DoMouseUp(Message, mbMiddle);
}

void TControl::WMMouseMove(TMessage& Message)
{
  TAliveToken alive = AliveToken();
  DefaultHandler(Message);
  if (*alive && !FControlStyle.Contains(csNoStdEvents)) {
    auto& mouse = MessageAs<TWMMouse>(Message);
    MouseMove(MouseShift(Message), mouse.XPos, mouse.YPos);
  }
}

void TControl::WMCancelMode(TMessage& Message)
{
  DefaultHandler(Message);
  // When the control holds the capture and the left button is down, a release is sent where the
  // cursor is. WMLButtonUp then frees the capture and may click. Casting to WORD packs negative
  // positions into 16 bits, so x = -5 becomes 0xFFFB.
  if (MouseCapture()) {
    SetMouseCapture(false);
    if (FControlState.Contains(csLButtonDown)) {
      // The press ends here: the control sees a release where the mouse is.
      TPoint p;
      GetCursorPos(&p);
      p = ScreenToClient(p);
      Perform(WM_LBUTTONUP, 0, MAKELPARAM(WORD(p.x), WORD(p.y)));
    }
  } else {
    // Without capture, a remembered press is forgotten silently.
    FControlState.Exclude(csLButtonDown);
  }
}

void TControl::WMContextMenu(TMessage& Message)
{
  // A nonzero Result means the message was already handled.
  if (Message.Result != 0)
    return;
  auto& menu = MessageAs<TWMContextMenu>(Message);
  TPoint pt(menu.XPos, menu.YPos);
  // (-1, -1) marks a menu asked for from the keyboard; the menu then opens at the client area's
  // top-left corner on screen.
  bool fromKeyboard = pt.x == -1 && pt.y == -1;
  TPoint local = pt;
  if (!fromKeyboard) {
    local = ScreenToClient(pt);
    TRect client = ClientRect();
    // A click outside the client area, on the frame for instance, gets the default handling.
    if (!PtInRect(&client, local)) {
      DefaultHandler(Message);
      return;
    }
  }
  bool handled = false;
  DoContextPopup(local, handled);
  Message.Result = handled;
  if (handled)
    return;
  TPopupMenu* popup = GetPopupMenu();
  if (popup && popup->AutoPopup()) {
    // Pending modes on the forms are cancelled before the menu takes over the mouse.
    SendCancelMode(nullptr);
    popup->SetPopupComponent(this);
    if (fromKeyboard)
      pt = ClientToScreen(TPoint(0, 0));
    popup->Popup(pt.x, pt.y);
    Message.Result = 1;
  }
  if (Message.Result == 0)
    DefaultHandler(Message);
}

void TControl::DoContextPopup(TPoint MousePos, bool& Handled)
{
  if (OnContextPopup)
    OnContextPopup(this, MousePos, Handled);
}

void TControl::CMMouseWheel(TMessage& Message)
{
  // The first control up the parent chain whose DoMouseWheel handles the turn sets Result to 1. If
  // none does, Result is 0.
  auto& wheel = MessageAs<TWMMouseWheel>(Message);
  Message.Result = 0;
  if (DoMouseWheel(KeysToShiftState(wheel.Keys), wheel.WheelDelta, TPoint(wheel.XPos, wheel.YPos)))
    Message.Result = 1;
  else if (FParent)
    Message.Result = FParent->Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
}

bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
  bool handled = false;
  if (OnMouseWheel)
    OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
  // The up and down events are asked only when OnMouseWheel left the turn unhandled, and only by
  // the sign: -120 asks OnMouseWheelDown, and 0 asks neither.
  if (!handled && WheelDelta < 0 && OnMouseWheelDown)
    OnMouseWheelDown(this, Shift, MousePos, handled);
  else if (!handled && WheelDelta > 0 && OnMouseWheelUp)
    OnMouseWheelUp(this, Shift, MousePos, handled);
  return handled;
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
  if (OnMouseDown)
    OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y)
{
  if (OnMouseMove)
    OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
  if (OnMouseUp)
    OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::Click()
{
  // Its own handler when it differs from the action's, else the action.
  TBasicAction* action = Action();
  // OnClick runs instead of the action only when it differs from the action's OnExecute. When they
  // are the same, or there is no OnClick, the link executes the action. With no action, OnClick
  // runs alone.
  if (OnClick && action && !(OnClick == action->OnExecute))
    OnClick(this);
  else if (FActionLink && action)
    FActionLink->Execute(this);
  else if (OnClick)
    OnClick(this);
}

void TControl::DblClick()
{
  if (OnDblClick)
    OnDblClick(this);
}

bool TControl::MouseCapture() const
{
  // The capture is one shared holder; this control has it only when GetCaptureControl names it.
  return GetCaptureControl() == this;
}

void TControl::SetMouseCapture(bool Value)
{
  // The early return keeps SetMouseCapture(false) from clearing a capture held by another control.
  if (MouseCapture() == Value)
    return;
  SetCaptureControl(Value ? this : nullptr);
}

void TControl::CMVisibleChanged(TMessage&)
{
  // The control repaints where it stands. It is painted as opaque only when shown and styled
  // csOpaque.
  InvalidateControl(true, FVisible && FControlStyle.Contains(csOpaque));
}

void TControl::CMParentFontChanged(TMessage& Message)
{
  if (!FParentFont || !FParent)
    return;
  // A nonzero WParam means the font comes in LParam; otherwise the parent's own font is used.
  TFont* source = Message.WParam ? reinterpret_cast<TFont*>(Message.LParam) : FParent->Font();
  FFont->Assign(source);
  // The flag is set again, so the control keeps following its parent whatever the assignment's
  // change handling did.
  FParentFont = true;
}

void TControl::CMParentColorChanged(TMessage& Message)
{
  if (!FParentColor || !FParent)
    return;
  TColor color = Message.WParam ? TColor(Message.LParam) : FParent->Color();
  SetColor(color);
  // The flag is restored after SetColor, so the control still follows the parent.
  FParentColor = true;
}

void TControl::CMParentShowHintChanged(TMessage&)
{
  if (!FParentShowHint || !FParent)
    return;
  SetShowHint(FParent->ShowHint());
  // The flag is restored after SetShowHint, so the control still follows the parent.
  FParentShowHint = true;
}

void TControl::CMHintShow(TMessage& Message)
{
  // Nothing to add: the hint is the control's own Hint (short part).
  Message.Result = 0;
}

// The control under the mouse, its capture and the forms.

TCustomForm* GetParentForm(TControl* Control)
{
  // Only the topmost parent is checked. A control whose chain ends in something that is not a form
  // gets null, even with a form in between.
  while (Control && Control->Parent())
    Control = static_cast<TControl*>(Control->Parent());
  return dynamic_cast<TCustomForm*>(Control);
}

TCustomForm* ValidParentForm(TControl* Control)
{
  TCustomForm* form = GetParentForm(Control);
  // A null control is named by an empty string in the message.
  if (!form)
    throw EInvalidOperation(Format(SNoParentForm, Control ? Control->Name() : std::string()));
  return form;
}

bool IsAccel(WORD VK, const std::string& Str)
{
  // The character is encoded as UTF-8 and compared with the hotkey without regard to case. A text
  // without a hotkey never matches.
  std::string key;
  AppendUtf8(key, char32_t(VK));
  std::string hotkey = GetHotkey(Str);
  return !hotkey.empty() && AnsiSameText(key, hotkey);
}

int DragThreshold()
{
  // Only the horizontal drag distance is used.
  return GetSystemMetrics(SM_CXDRAG);
}
