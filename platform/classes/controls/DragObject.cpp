/*
 * Runs one drag at a time inside the process. DragInitControl takes a drag object from the source
 * control, or makes one that it owns, and stores it in the file-wide Drag state. It then gives the
 * mouse capture to a hidden popup window. CaptureProc turns mouse moves into DragTo, the left
 * release into DragDone(Started), and a right press, cancel mode or lost capture into
 * DragDone(false). DragTo finds the target by sending CM_DRAG with dmFindTarget to the windowed
 * control under the mouse. It then sends leave and enter when the target changes, and a move on
 * every call. DragDone clears the state before calling any handler, then drops or leaves and calls
 * the object's Finished.
 */
#include "platform/classes/controls/DragObject.h"

#include <cstdlib>
#include <memory>

#include "platform/base/ModuleLoader.h"
#include "platform/classes/controls/WinControl.h"
#include "platform/classes/forms/Screen.h"
#include "platform/win/win.h"

// The drag machinery reaches the controls' drag handlers through this.
struct TDragAccess {
  // Each member forwards to exactly one drag hook of the control it is given.
  static void Over(TControl* Target, TObject* Source, int X, int Y, TDragState State, bool& Accept)
  {
    Target->DragOver(Source, X, Y, State, Accept);
  }
  static void Drop(TControl* Target, TObject* Source, int X, int Y) { Target->DragDrop(Source, X, Y); }
  static void Start(TControl* Source, TDragObject*& Object) { Source->DoStartDrag(Object); }
  static void End(TControl* Source, TObject* Target, int X, int Y) { Source->DoEndDrag(Target, X, Y); }
  static void StartDock(TControl* Source, TDragDockObject*& Object) { Source->DoStartDock(Object); }
  static void EndDock(TControl* Source, TObject* Target, int X, int Y) { Source->DoEndDock(Target, X, Y); }
  static void Canceled(TControl* Source) { Source->DragCanceled(); }
};

namespace {

struct TDragRun {
  TControl* Control = nullptr;              // the source
  // Object points either here or at an object supplied by the source, which this file does not
  // own.
  std::unique_ptr<TDragObject> Owned;        // made here when the source gave none
  TDragObject* Object = nullptr;
  bool Started = false;                      // false while the threshold is not passed
  // In screen coordinates, as returned by GetCursorPos.
  TPoint StartPos;
  // Pixels per axis that the mouse must travel before the drag starts.
  int Threshold = 0;
  HWND Capture = nullptr;
};

// A non-null Control means a drag has been set up, whether or not it has started yet.
TDragRun Drag;

constexpr const char* CaptureClass = "CorvaneDragCapture";

LRESULT CaptureProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
  // DragDone resets Drag before it releases or destroys the capture window. The WM_CAPTURECHANGED
  // those calls cause therefore lands here and does not re-enter DragDone.
  if (!Drag.Control)
    return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
  case WM_MOUSEMOVE: {
    TPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    ClientToScreen(hwnd, &p);
    if (!Drag.Started) {
      // Either axis reaching the threshold starts the drag. Example: with threshold 4 and a start
      // at (100,100), a move to (103,97) is ignored, but a move to (104,100) starts the drag.
      if (std::abs(p.x - Drag.StartPos.x) < Drag.Threshold && std::abs(p.y - Drag.StartPos.y) < Drag.Threshold)
        return 0;
      Drag.Started = true;
    }
    DragTo(p);
    return 0;
  }
  case WM_LBUTTONUP:
    // A release before the threshold is passed counts as a cancel, not a drop.
    DragDone(Drag.Started);
    return 0;
  case WM_RBUTTONDOWN:
  case WM_CANCELMODE:
    DragDone(false);
    return 0;
  case WM_CAPTURECHANGED:
    // For this message, lParam is the window gaining the capture; losing the capture to any other
    // window cancels the drag.
    if (HWND(lParam) != hwnd)
      DragDone(false);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

HWND MakeCaptureWindow()
{
  // The class is registered once per process and reused for every later drag.
  static bool registered = false;
  if (!registered) {
    WNDCLASS wc;
    wc.lpfnWndProc = &CaptureProc;
    wc.hInstance = HInstance();
    wc.lpszClassName = CaptureClass;
    RegisterClass(&wc);
    registered = true;
  }
  // Without WS_VISIBLE and with zero size, this popup only serves to hold the capture.
  return CreateWindowEx(WS_EX_TOOLWINDOW, CaptureClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, HInstance(),
                        nullptr);
}

LRESULT SendDrag(TControl* Control, TDragMessage Kind, const TPoint& Pos)
{
  // The record lives on the stack and reaches the control as a pointer in LParam, so it is valid
  // only during Perform.
  TDragRec rec;
  rec.Pos = Pos;
  rec.Source = Drag.Object;
  rec.Target = Control;
  rec.Docking = dynamic_cast<TDragDockObject*>(Drag.Object) != nullptr;
  return Control->Perform(CM_DRAG, WPARAM(Kind), LPARAM(&rec));
}

// Sends a drag message to the target control; answers whether it accepts.
bool DragMessage(TDragMessage Kind)
{
  TDragObject* object = Drag.Object;
  TControl* target = object ? object->DragTarget() : nullptr;
  // With no target, the answer is "not accepted", so moving over empty space shows crNoDrop.
  if (!target)
    return false;
  return SendDrag(target, Kind, object->DragPos()) != 0;
}

// The control at Pos that takes the drag: the window under the mouse answers
// (a container names its child there, a control may name itself or another).
TControl* FindTarget(const TPoint& Pos)
{
  TWinControl* window = FindWinControlAtPoint(Pos);
  if (!window)
    return nullptr;
  // A zero result becomes a null pointer, which means no control takes the drag there.
  return reinterpret_cast<TControl*>(SendDrag(window, dmFindTarget, Pos));
}

}  // namespace

TCursor TDragObject::GetDragCursor(bool Accepted, int, int)
{
  return Accepted ? crDrag : crNoDrop;
}

TCursor TDragControlObject::GetDragCursor(bool Accepted, int, int)
{
  return Accepted ? FControl->DragCursor() : crNoDrop;
}

void TDragControlObject::Finished(TObject* Target, int X, int Y, bool Accepted)
{
  // The cancel hook runs first. The end hook always runs, with a null target after a cancel.
  if (!Accepted)
    TDragAccess::Canceled(FControl);
  TDragAccess::End(FControl, Target, X, Y);
}

namespace {

// The screen place of a control's top-left corner (its window's frame included).
TPoint ScreenOrigin(TControl* Control)
{
  TPoint corner(Control->Left(), Control->Top());
  // Left and Top are relative to the parent's client area; a control without a parent keeps them
  // as they are.
  return Control->Parent() ? Control->Parent()->ClientToScreen(corner) : corner;
}

}  // namespace

TDragDockObject::TDragDockObject(TControl* AControl) : TDragControlObject(AControl)
{
  TPoint mouse;
  GetCursorPos(&mouse);
  TPoint origin = ScreenOrigin(AControl);
  // Example: mouse at (500,300) and control at (480,290) give a grip of (20,10). A later DragPos
  // of (600,400) then puts DockRect's corner at (580,390).
  FGrip = TPoint(mouse.x - origin.x, mouse.y - origin.y);
}

TRect TDragDockObject::DockRect() const
{
  TPoint topLeft(DragPos().x - FGrip.x, DragPos().y - FGrip.y);
  return TRect(topLeft.x, topLeft.y, topLeft.x + Control()->Width(), topLeft.y + Control()->Height());
}

void TDragDockObject::Finished(TObject* Target, int X, int Y, bool Accepted)
{
  if (!Accepted)
    TDragAccess::Canceled(Control());
  TDragAccess::EndDock(Control(), Target, X, Y);
}

TDragObject* ActiveDragObject()
{
  // Returns null until the threshold is passed, even though the object already exists.
  return Drag.Started ? Drag.Object : nullptr;
}

TControl* DragControl()
{
  return Drag.Control;
}

void DragInitControl(TControl* Control, bool Immediate, int Threshold)
{
  // A second start is ignored while a drag is set up.
  if (Drag.Control)
    return;
  TDragObject* object = nullptr;
  const bool docking = Control->DragKind() == dkDock;
  if (docking) {
    TDragDockObject* dock = nullptr;
    TDragAccess::StartDock(Control, dock);
    object = dock;
  } else {
    TDragAccess::Start(Control, object);
  }
  // The fallback object matches DragKind, so a docking source always gets a TDragDockObject.
  if (!object) {
    if (docking)
      Drag.Owned = std::make_unique<TDragDockObject>(Control);
    else
      Drag.Owned = std::make_unique<TDragControlObject>(Control);
    object = Drag.Owned.get();
  }
  Drag.Control = Control;
  Drag.Object = object;
  Drag.Started = Immediate;
  GetCursorPos(&Drag.StartPos);
  // The object starts at the press point, so DragPos and DockRect are valid before the first move.
  object->FDragPos = Drag.StartPos;
  // A negative value means the system threshold. A value of 0 starts the drag on the first move,
  // because no distance is below 0.
  Drag.Threshold = Threshold < 0 ? DragThreshold() : Threshold;
  Drag.Capture = MakeCaptureWindow();
  SetCapture(Drag.Capture);
  if (Immediate)
    DragTo(Drag.StartPos);
}

void DragTo(const TPoint& Pos)
{
  TDragObject* object = Drag.Object;
  if (!object)
    return;
  TControl* target = FindTarget(Pos);
  // Handlers can end the drag during any message, so the state is checked again after every send.
  if (!Drag.Object)
    return;
  if (target != object->FDragTarget) {
    // The leave still goes to the old target, because DragMessage reads FDragTarget before it is
    // changed below.
    DragMessage(dmDragLeave);
    if (!Drag.Object)
      return;
    object->FDragTarget = target;
    // Graphic targets have no window of their own, so their handle stays null.
    object->FDragHandle = nullptr;
    if (auto* win = dynamic_cast<TWinControl*>(target))
      object->FDragHandle = win->Handle();
    object->FDragPos = Pos;
    if (target)
      object->FDragTargetPos = target->ScreenToClient(Pos);
    DragMessage(dmDragEnter);
    if (!Drag.Object)
      return;
  }
  object->FDragPos = Pos;
  if (object->FDragTarget)
    object->FDragTargetPos = object->FDragTarget->ScreenToClient(Pos);
  // The answer to the move on each call picks the cursor to show.
  bool accepted = DragMessage(dmDragMove);
  if (Screen())
    ::SetCursor(Screen()->Cursors(object->GetDragCursor(accepted, Pos.x, Pos.y)));
}

void DragDone(bool Drop)
{
  TDragObject* object = Drag.Object;
  if (!object)
    return;
  TControl* source = Drag.Control;
  // Moving the owned object into a local keeps it alive through Finished, after Drag has been
  // reset; it is freed on return.
  std::unique_ptr<TDragObject> owned = std::move(Drag.Owned);
  HWND capture = Drag.Capture;
  // The state is cleared first: handlers below may start another drag.
  Drag = TDragRun();
  bool accepted = false;
  TControl* target = object->FDragTarget;
  TPoint pos = object->FDragTargetPos;
  if (target) {
    Drag.Object = object;  // the target's handlers see the drag still running
    // When Drop is false, the target is not asked and gets a leave instead.
    accepted = Drop && DragMessage(dmDragMove);
    if (accepted) {
      // FDropped or FCancelling is set before the message, so the target's handlers can read it.
      object->FDropped = true;
      DragMessage(dmDragDrop);
    } else {
      object->FCancelling = true;
      DragMessage(dmDragLeave);
    }
    Drag.Object = nullptr;
  }
  if (capture) {
    // The capture is released only if this window still holds it.
    if (GetCapture() == capture)
      ReleaseCapture();
    DestroyWindow(capture);
  }
  (void)source;
  object->Finished(accepted ? target : nullptr, pos.x, pos.y, accepted);
}

void CancelDrag()
{
  if (Drag.Object)
    DragDone(false);
}

bool DragKeyMessage(UINT Message, WPARAM Key)
{
  if (!Drag.Object || (Message != WM_KEYDOWN && Message != WM_KEYUP && Message != WM_SYSKEYDOWN &&
                       Message != WM_SYSKEYUP))
    return false;
  bool down = Message == WM_KEYDOWN || Message == WM_SYSKEYDOWN;
  // Escape is consumed on both key down and key up, but cancels only on key down.
  if (Key == VK_ESCAPE) {
    if (down)
      DragDone(false);
    return true;
  }
  // Before the threshold is passed, modifier keys are not consumed.
  if ((Key == VK_SHIFT || Key == VK_CONTROL || Key == VK_MENU) && Drag.Started) {
    TPoint p;
    GetCursorPos(&p);
    DragTo(p);
    return true;
  }
  return false;
}

void DragControlDestroyed(TControl* Control)
{
  if (!Drag.Object)
    return;
  // Only the state is reset: no leave and no Finished are sent, and an object made here is freed
  // by the reset.
  if (Drag.Control == Control) {
    // The source is gone: the drag ends without telling it.
    HWND capture = Drag.Capture;
    Drag = TDragRun();
    if (capture)
      DestroyWindow(capture);
    return;
  }
  // The target is forgotten. The next DragTo then sees a change of target, and the leave it sends
  // has no target to reach.
  if (Drag.Object->FDragTarget == Control)
    Drag.Object->FDragTarget = nullptr;
}
