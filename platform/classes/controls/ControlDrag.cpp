// A control's side of the class library's drag and drop.
#include "platform/classes/controls/Control.h"
#include "platform/classes/controls/DragObject.h"
#include "platform/classes/Messages.h"

// Any drag already under way, by this or another control, makes this a no-op. Otherwise
// DragInitControl gets Immediate and Threshold unchanged.
void TControl::BeginDrag(bool Immediate, int Threshold)
{
  if (DragControl())
    return;
  DragInitControl(this, Immediate, Threshold);
}

// Only a drag this control started can be ended through it; otherwise nothing happens.
void TControl::EndDrag(bool Drop)
{
  if (DragControl() == this)
    DragDone(Drop);
}

bool TControl::Dragging() const
{
  return DragControl() == this;
}

void TControl::DoStartDrag(TDragObject*& DragObject)
{
  if (OnStartDrag)
    OnStartDrag(this, DragObject);
}

void TControl::DoEndDrag(TObject* Target, int X, int Y)
{
  if (OnEndDrag)
    OnEndDrag(this, Target, X, Y);
}

// Without OnDragOver the control refuses every drop. With a handler, Accept starts true, so a
// handler that leaves it alone accepts.
void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept)
{
  Accept = false;
  if (OnDragOver) {
    Accept = true;
    OnDragOver(this, Source, X, Y, State, Accept);
  }
}

void TControl::DragDrop(TObject* Source, int X, int Y)
{
  if (OnDragDrop)
    OnDragDrop(this, Source, X, Y);
}

void TControl::CMDrag(TMessage& Message)
{
  auto* rec = reinterpret_cast<TDragRec*>(Message.LParam);
  if (rec->Docking) {
    // Only a windowed control can be a dock site.
    Message.Result = 0;
    return;
  }
  TDragObject* object = rec->Source;
  // Handlers see the dragged control, or the drag object when it has none.
  TControl* dragged = object ? object->SourceControl() : nullptr;
  // With no drag object at all, source is null.
  TObject* source = dragged ? static_cast<TObject*>(dragged) : object;
  TPoint p = ScreenToClient(rec->Pos);
  switch (TDragMessage(Message.WParam)) {
  case dmDragEnter:
  case dmDragLeave:
  case dmDragMove: {
    TDragMessage kind = TDragMessage(Message.WParam);
    TDragState state = kind == dmDragEnter ? dsDragEnter : kind == dmDragLeave ? dsDragLeave : dsDragMove;
    bool accept = false;
    // DragOver sets Accept itself, so the false start only matters for an override that leaves it
    // alone.
    DragOver(source, p.x, p.y, state, accept);
    Message.Result = accept ? 1 : 0;
    return;
  }
  case dmDragDrop:
    DragDrop(source, p.x, p.y);
    Message.Result = 1;
    return;
  // A non-docking drag stops at the first control asked, windowed or not.
  case dmFindTarget:
    Message.Result = LRESULT(this);
    return;
  default:
    Message.Result = 0;
  }
}
