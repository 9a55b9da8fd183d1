// Docking of controls through the class library's drag: the dragged
// control's side (OnStartDock, OnEndDock) and the dock site's (finding
// itself under the mouse, accepting, taking the control).
#include "platform/classes/Messages.h"
#include "platform/classes/controls/Control.h"
#include "platform/classes/controls/DragObject.h"
#include "platform/classes/controls/WinControl.h"

void TControl::DoStartDock(TDragDockObject*& DragObject)
{
  if (OnStartDock)
    OnStartDock(this, DragObject);
}

void TControl::DoEndDock(TObject* Target, int X, int Y)
{
  if (OnEndDock)
    OnEndDock(this, Target, X, Y);
}

namespace {

// A control cannot dock into itself nor into one of its own children.
bool IsWithin(const TControl* Control, const TControl* Ancestor)
{
  for (; Control; Control = Control->Parent())
    if (Control == Ancestor)
      return true;
  return false;
}

}  // namespace

void TWinControl::CMDockDrag(TMessage& Message)
{
  auto* rec = reinterpret_cast<TDragRec*>(Message.LParam);
  auto* source = static_cast<TDragDockObject*>(rec->Source);
  const TPoint p = ScreenToClient(rec->Pos);
  switch (TDragMessage(Message.WParam)) {
  case dmFindTarget:
    // This site, unless it is the dragged control or inside it; else the
    // nearest site among the parents.
    if (FDockSite && !IsWithin(this, source->Control()))
      Message.Result = LRESULT(this);
    else
      Message.Result = FParent ? FParent->Perform(CM_DRAG, Message.WParam, Message.LParam) : 0;
    return;
  case dmDragEnter:
  case dmDragLeave:
  case dmDragMove: {
    const auto kind = TDragMessage(Message.WParam);
    const TDragState state = kind == dmDragEnter ? dsDragEnter : kind == dmDragLeave ? dsDragLeave : dsDragMove;
    bool accept = true;
    DockOver(source, p.x, p.y, state, accept);
    Message.Result = accept ? 1 : 0;
    return;
  }
  case dmDragDrop:
    DockDrop(source, p.x, p.y);
    Message.Result = 1;
    return;
  default:
    Message.Result = 0;
  }
}

void TWinControl::DockOver(TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept)
{
  if (OnDockOver)
    OnDockOver(this, Source, X, Y, State, Accept);
}

void TWinControl::DockDrop(TDragDockObject* Source, int X, int Y)
{
  // The control lands where it was let go, keeping its size.
  TControl* control = Source->Control();
  const TRect place = Source->DockRect();
  const TPoint topLeft = ScreenToClient(TPoint(place.Left, place.Top));
  if (control->Parent() != this)
    control->SetParent(this);
  control->SetBounds(topLeft.x, topLeft.y, place.Right - place.Left, place.Bottom - place.Top);
  if (OnDockDrop)
    OnDockDrop(this, Source, X, Y);
}
