// The window of a TWinControl: its class, creation and re-creation, and the
// procedure that hands its messages to the control.
#include <cstring>

#include "platform/base/Format.h"
#include "platform/base/LastError.h"
#include "platform/base/ModuleLoader.h"
#include "platform/base/ScopeGuard.h"
#include "platform/classes/ClassesConsts.h"
#include "platform/classes/controls/ControlCanvas.h"
#include "platform/classes/controls/WinControl.h"
#include "platform/classes/forms/Application.h"
#include "platform/classes/forms/CustomForm.h"
#include "platform/classes/graphics/Brush.h"
#include "platform/classes/graphics/Font.h"
#include "platform/win/win.h"

namespace {

// The control whose window CreateWindowEx is making: its first message ties
// the window to it.
thread_local TWinControl* CreationControl = nullptr;
// Name of the window property that holds the owning control; StdWndProc and FindControl read it,
// and WMNCDestroy removes it.
constexpr const char* ControlProp = "CorvaneControl";

// Installed on each control's window after its first message. It wraps the message in a TMessage,
// runs it through MainWndProc and returns the Result that the handlers set. A window without the
// property falls back to DefWindowProc.
LRESULT StdWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
  auto* control = static_cast<TWinControl*>(GetProp(hwnd, ControlProp));
  if (!control)
    return DefWindowProc(hwnd, msg, wParam, lParam);
  TMessage message;
  message.Msg = msg;
  message.WParam = wParam;
  message.LParam = lParam;
  control->MainWndProc(message);
  return message.Result;
}

}  // namespace

// Class procedure for every class that CreateWnd registers. It runs on the window's first message,
// while CreateWindowEx is still working, so FHandle is set before any creation message reaches the
// control. This first message is then passed on through StdWndProc too. A window of such a class
// made without a pending control only gets DefWindowProc.
LRESULT ControlInitWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
  TWinControl* control = CreationControl;
  if (!control)
    return DefWindowProc(hwnd, msg, wParam, lParam);
  // Cleared first so that a window made while this message is handled is not tied to the same
  // control.
  CreationControl = nullptr;
  control->FHandle = hwnd;
  SetProp(hwnd, ControlProp, control);
  SetWindowLongPtr(hwnd, GWLP_WNDPROC, LONG_PTR(&StdWndProc));
  return StdWndProc(hwnd, msg, wParam, lParam);
}

// Answers nullptr for a null or destroyed handle, and for a live window that no control made.
TControl* FindControl(HWND Handle)
{
  if (!Handle || !IsWindow(Handle))
    return nullptr;
  return static_cast<TWinControl*>(GetProp(Handle, ControlProp));
}

// FWindowProc, when set, takes the place of WndProc. Device contexts are freed on both the normal
// and the exception path.
void TWinControl::MainWndProc(TMessage& Message)
{
  // A handler run by the message may free the control: after it, only the
  // token is looked at.
  TAliveToken alive = AliveToken();
  try {
    if (FWindowProc)
      FWindowProc(Message);
    else
      WndProc(Message);
  } catch (...) {
    FreeDeviceContexts();
    if (Application())
      Application()->HandleException(*alive ? this : nullptr);
    return;
  }
  FreeDeviceContexts();
}

// Builds the parameters from scratch. WndParent comes from the parent control's Handle(), which
// may create the parent's window first. The class procedure DefWindowProc set here becomes
// FDefWndProc; the class itself is registered with ControlInitWndProc. A class name longer than
// the buffer is cut.
void TWinControl::CreateParams(TCreateParams& Params)
{
  Params = TCreateParams();
  Params.Caption = FText.c_str();
  Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (FControlStyle.Contains(csAcceptsControls)) {
    Params.Style |= WS_CLIPCHILDREN;
    Params.ExStyle |= WS_EX_CONTROLPARENT;
  }
  if (!FEnabled)
    Params.Style |= WS_DISABLED;
  if (FTabStop)
    Params.Style |= WS_TABSTOP;
  Params.ExStyle |= BiDiExStyle();
  Params.X = FLeft;
  Params.Y = FTop;
  Params.Width = FWidth;
  Params.Height = FHeight;
  Params.WndParent = FParent ? FParent->Handle() : FParentWindow;
  Params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  Params.WindowClass.lpfnWndProc = &DefWindowProc;
  Params.WindowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  Params.WindowClass.hbrBackground = nullptr;
  Params.WindowClass.hInstance = HInstance();
  std::string name = ClassName();
  std::strncpy(Params.WinClassName, name.c_str(), sizeof(Params.WinClassName) - 1);
}

// Bases the class on an existing one, looking in the system classes first and then the program's
// instance, but keeps the program's instance. That class's procedure later becomes FDefWndProc, so
// unhandled messages reach it. Shared, own or parent device-context styles and the global style
// are removed.
void TWinControl::CreateSubClass(TCreateParams& Params, const char* ControlClassName)
{
  if (!ControlClassName)
    return;
  HINSTANCE saved = Params.WindowClass.hInstance;
  WNDCLASS wc;
  if (!GetClassInfo(nullptr, ControlClassName, &wc) && !GetClassInfo(saved, ControlClassName, &wc))
    throw EInvalidOperation(SWindowClass);
  Params.WindowClass = wc;
  Params.WindowClass.hInstance = saved;
  constexpr UINT off = CS_OWNDC | CS_CLASSDC | CS_PARENTDC | CS_GLOBALCLASS;
  Params.WindowClass.style = (Params.WindowClass.style & ~off) | CS_VREDRAW | CS_HREDRAW;
}

void TWinControl::CreateWnd()
{
  TCreateParams params;
  CreateParams(params);
  // A child window with no parent is allowed only while its owner is being read; the owner's
  // window then serves as parent.
  if (!params.WndParent && (params.Style & WS_CHILD)) {
    auto* owner = dynamic_cast<TWinControl*>(Owner());
    if (owner && owner->ComponentState().Contains(csReading))
      params.WndParent = owner->Handle();
    else
      throw EInvalidOperation(Format(SParentRequired, Name()));
  }
  FDefWndProc = params.WindowClass.lpfnWndProc;
  WNDCLASS registered;
  bool classRegistered = GetClassInfo(params.WindowClass.hInstance, params.WinClassName, &registered);
  // A class of this name registered with another procedure is unregistered and registered again.
  if (!classRegistered || registered.lpfnWndProc != &ControlInitWndProc) {
    if (classRegistered)
      UnregisterClass(params.WinClassName, params.WindowClass.hInstance);
    WNDCLASS wc = params.WindowClass;
    wc.lpfnWndProc = &ControlInitWndProc;
    wc.lpszClassName = params.WinClassName;
    if (!RegisterClass(&wc))
      throw EInvalidOperation(SWindowClass);
  }
  // ScopeExit clears CreationControl even if creation throws or the window never receives a
  // message.
  CreationControl = this;
  {
    ScopeExit creating([&] { CreationControl = nullptr; });
    CreateWindowHandle(params);
  }
  if (!FHandle)
    throw EInvalidOperation(SWindowCreate);
  // A child window with id 0 gets the low 31 bits of its handle as id; for example, handle
  // 0x1A0B2C gives id 0x1A0B2C.
  if ((GetWindowLongPtr(FHandle, GWL_STYLE) & WS_CHILD) && GetWindowLongPtr(FHandle, GWL_ID) == 0)
    SetWindowLongPtr(FHandle, GWL_ID, LONG_PTR(std::uintptr_t(FHandle) & 0x7FFFFFFF));
  // The window now holds the text; DestroyWnd reads it back into FText.
  FText.clear();
  UpdateBounds();
  Perform(WM_SETFONT, WPARAM(FFont->Handle()), 1);
  if (FAutoSize)
    AdjustSize();
}

// FHandle is normally set already by ControlInitWndProc. On failure it is left as it was, and
// CreateWnd checks it.
void TWinControl::CreateWindowHandle(const TCreateParams& Params)
{
  HWND made = CreateWindowEx(Params.ExStyle, Params.WinClassName, Params.Caption ? Params.Caption : "",
                             Params.Style, Params.X, Params.Y, Params.Width, Params.Height, Params.WndParent,
                             nullptr, Params.WindowClass.hInstance, Params.Param);
  if (made)
    FHandle = made;
}

// Does nothing if a window exists.
void TWinControl::CreateHandle()
{
  if (FHandle)
    return;
  CreateWnd();
  if (FParent) {
    // Keep the window's place among its siblings' windows.
    HWND after = HWND_TOP;
    const auto& siblings = FParent->FWinControls;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
      if (siblings[i] != this)
        continue;
      for (std::size_t j = i + 1; j < siblings.size(); ++j) {
        if (siblings[j]->HandleAllocated()) {
          after = siblings[j]->FHandle;
          break;
        }
      }
      break;
    }
    // Inserting after a window places this one just below it. With siblings [A, B, C], creating B
    // while C has a window puts B below C; with no later sibling window, B goes on top.
    SetWindowPos(FHandle, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  for (int i = 0; i < ControlCount(); ++i)
    Controls(i)->UpdateAnchorRules();
  Realign();
}

// The parent's window is made first, so CreateParams finds its handle.
HWND TWinControl::Handle()
{
  if (!FHandle) {
    if (FParent)
      FParent->HandleNeeded();
    CreateHandle();
  }
  return FHandle;
}

// Ignored while the control has a parent control. Moving from one parent window to another moves
// the live window. Otherwise the handle is destroyed, and UpdateControlState creates it again if
// the control is to show.
void TWinControl::SetParentWindow(HWND Value)
{
  if (FParent || FParentWindow == Value)
    return;
  if (FHandle && FParentWindow && Value) {
    FParentWindow = Value;
    ::SetParent(FHandle, Value);
  } else {
    DestroyHandle();
    FParentWindow = Value;
  }
  UpdateControlState();
}

void TWinControl::DestroyWnd()
{
  // Saves the window's text so that the next CreateParams caption restores it.
  FText = Text();
  FreeDeviceContexts();
  DestroyWindowHandle();
}

void TWinControl::DestroyWindowHandle()
{
  // The flag is set during DestroyWindow so that the messages sent then can tell the window is
  // going.
  FControlState.Include(csDestroyingHandle);
  HWND doomed = FHandle;
  DestroyWindow(doomed);
  FControlState.Exclude(csDestroyingHandle);
  FHandle = nullptr;
  FShowing = false;
}

void TWinControl::DestroyHandle()
{
  if (!FHandle)
    return;
  // Children's windows are destroyed before this one.
  for (TWinControl* child : FWinControls)
    child->DestroyHandle();
  DestroyWnd();
}

void TWinControl::RecreateWnd()
{
  if (FHandle)
    Perform(CM_RECREATEWND, 0, 0);
}

// DestroyHandle followed by UpdateControlState creates the window again when it should show. Focus
// is restored only if a new window exists.
void TWinControl::CMRecreateWnd(TMessage&)
{
  bool wasFocused = Focused();
  DestroyHandle();
  UpdateControlState();
  if (wasFocused && FHandle)
    ::SetFocus(FHandle);
}

void TWinControl::WMNCDestroy(TMessage& Message)
{
  // This is the window's last message. Removing the property afterwards sends any later message
  // straight to DefWindowProc.
  DefaultHandler(Message);
  if (FHandle)
    RemoveProp(FHandle, ControlProp);
  FHandle = nullptr;
  FShowing = false;
}

void TWinControl::UpdateShowing()
{
  // A form being designed shows its controls whether Visible or not, so that
  // they can be worked on; a control that asks not to be seen then stays hidden.
  bool show = FVisible || (ComponentState().Contains(csDesigning) && !ControlStyle().Contains(csNoDesignVisible));
  // Creates this window before recursing, so each child finds its parent's handle.
  if (show) {
    if (!FHandle)
      CreateHandle();
    for (std::size_t i = 0; i < FWinControls.size(); ++i)
      FWinControls[i]->UpdateShowing();
  }
  if (!show) {
    // What lies inside a hidden control is not showing either (its windows
    // hide with this one's).
    struct THide {
      static void Children(TWinControl* control)
      {
        for (TWinControl* child : control->FWinControls) {
          child->FShowing = false;
          Children(child);
        }
      }
    };
    THide::Children(this);
  }
  // Changes only for a window whose state differs; if CM_SHOWINGCHANGED throws, OnFailure restores
  // the old value.
  if (FHandle && FShowing != show) {
    FShowing = show;
    OnFailure showing([&] { FShowing = !show; });
    Perform(CM_SHOWINGCHANGED, 0, 0);
  }
}

// Climbs to the top control and stops if any ancestor is not showing. The control updates only
// when the top control sits in a foreign window or is a form.
void TWinControl::UpdateControlState()
{
  TWinControl* control = this;
  while (control->FParent) {
    control = control->FParent;
    if (!control->Showing())
      return;
  }
  if (control->FParentWindow || dynamic_cast<TCustomForm*>(control))
    UpdateShowing();
}

void TWinControl::CMShowingChanged(TMessage&)
{
  constexpr UINT flags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
  // Shows or hides the window without moving, sizing, reordering or activating it.
  SetWindowPos(FHandle, nullptr, 0, 0, 0, 0, flags | (FShowing ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

HDC TWinControl::GetDeviceContext(HWND& WindowHandle)
{
  // Handle() may create the window.
  WindowHandle = Handle();
  return GetDC(WindowHandle);
}

void TWinControl::DefaultHandler(TMessage& Message)
{
  if (!FHandle) {
    TControl::DefaultHandler(Message);
    return;
  }
  UINT msg = Message.Msg;
  // The parent sees the context menu first; a nonzero result means it handled the menu.
  if (msg == WM_CONTEXTMENU && FParent) {
    Message.Result = FParent->Perform(msg, Message.WParam, Message.LParam);
    if (Message.Result != 0)
      return;
  }
  if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) {
    // Colour requests go back to the child window named in LParam, offset by CN_BASE, so the child
    // chooses its own colours.
    Message.Result = SendMessage(HWND(Message.LParam), CN_BASE + msg, Message.WParam, Message.LParam);
    return;
  }
  if (msg >= CN_CTLCOLORMSGBOX && msg <= CN_CTLCOLORSTATIC) {
    // Colours the device context from the font and brush; the brush handle returned paints the
    // background.
    HDC dc = HDC(Message.WParam);
    SetTextColor(dc, ColorToRGB(FFont->Color()));
    SetBkColor(dc, ColorToRGB(FBrush->Color()));
    Message.Result = LRESULT(FBrush->Handle());
    return;
  }
  Message.Result = CallWindowProc(FDefWndProc ? FDefWndProc : &DefWindowProc, FHandle, msg, Message.WParam,
                                  Message.LParam);
}
