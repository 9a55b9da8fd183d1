/*
 * Implements the OLE drag source and drop target callbacks for a lazy tree. On the source side,
 * QueryContinueDrag chooses between continuing, cancelling and dropping from the key state. On the
 * target side, DragEnter, DragOver, DragLeave and Drop pass each call first to the shell
 * drop-target helper when it is active, then to the owner tree's OLE handlers. DragEnter stores
 * the data object, the drop-target flag and the source tree for the calls that follow, and
 * DragLeave or Drop clears them. The destructor tells the owner through DragManagerGone.
 */
#include "controls/vtree/LazyTreeDragManager.h"

#include "controls/vtree/BaseLazyTree.h"
#include "controls/vtree/LazyTreeDataObject.h"
#include "platform/win/window/Input.h"
#include "platform/win/window/Painting.h"
#include "platform/win/window/SystemInfo.h"

TLTDragManager::TLTDragManager(TBaseLazyTree* Owner) : FOwner(Owner)
{
  void* helper = nullptr;
  // If the helper cannot be created, FDropTargetHelper stays unset.
  if (SUCCEEDED(CoCreateInstance(CLSID_DragDropHelper, nullptr, CLSCTX_INPROC_SERVER, IDropTargetHelper::IID, &helper)))
    FDropTargetHelper = InterfacePtr<IDropTargetHelper>::Adopt(static_cast<IDropTargetHelper*>(helper));
}

TLTDragManager::~TLTDragManager()
{
  if (FOwner)
    FOwner->DragManagerGone(this);
}

void TLTDragManager::ForceDragLeave()
{
  if (HelperActive())
    FDropTargetHelper->DragLeave();
}

IDataObject* TLTDragManager::GetDataObject()
{
  InterfacePtr<IDataObject> result = FDataObject;
  if (!result && FOwner) {
    result = FOwner->DoCreateDataObject();
    if (!result)
      result = new TLTDataObject(FOwner, false);
  }
  return result.Detach();
}

HRESULT TLTDragManager::QueryContinueDrag(BOOL escapePressed, DWORD keyState)
{
  // Escape, or both buttons held together, cancels the drag. With no mouse button held, the drag
  // drops. For example, keyState MK_LBUTTON alone continues the drag.
  if (escapePressed || ((keyState & MK_LBUTTON) && (keyState & MK_RBUTTON)))
    return DRAGDROP_S_CANCEL;
  if (!(keyState & (MK_LBUTTON | MK_RBUTTON)))
    return DRAGDROP_S_DROP;
  return S_OK;
}

HRESULT TLTDragManager::GiveFeedback(DWORD) { return DRAGDROP_S_USEDEFAULTCURSORS; }

HRESULT TLTDragManager::DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect)
{
  if (!FOwner || !effect)
    return E_UNEXPECTED;
  FDataObject = data;
  FIsDropTarget = true;
  BOOL full = FALSE;
  // When full-window dragging is off, the call below releases any window-update lock.
  SystemParametersInfo(SPI_GETDRAGFULLWINDOWS, 0, &full, 0);
  FFullDragging = full != FALSE;
  if (!FFullDragging)
    LockWindowUpdate(nullptr);
  if (HelperActive()) {
    POINT p = point;
    FDropTargetHelper->DragEnter(FOwner->Handle(), data, &p, *effect);
  }
  // Kept so that each DragOver can pass the same source tree to OLEDragOver.
  FDragSource = TBaseLazyTree::TreeFromDataObject(data);
  return FOwner->OLEDragEnter(keyState, point, *effect);
}

HRESULT TLTDragManager::DragOver(DWORD keyState, POINTL point, DWORD* effect)
{
  if (!FOwner || !effect)
    return E_UNEXPECTED;
  if (HelperActive()) {
    POINT p = point;
    FDropTargetHelper->DragOver(&p, *effect);
  }
  // Every move reports dsDragMove. The owner's handler sets *effect.
  return FOwner->OLEDragOver(FDragSource, keyState, dsDragMove, point, *effect);
}

HRESULT TLTDragManager::DragLeave()
{
  if (HelperActive())
    FDropTargetHelper->DragLeave();
  if (FOwner)
    FOwner->OLEDragLeave();
  FIsDropTarget = false;
  FDragSource = nullptr;
  FDataObject.Reset();
  return S_OK;
}

HRESULT TLTDragManager::Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect)
{
  if (!FOwner || !effect)
    return E_UNEXPECTED;
  if (HelperActive()) {
    POINT p = point;
    FDropTargetHelper->Drop(data, &p, *effect);
  }
  // The owner's result is returned only after the per-drag state has been cleared.
  HRESULT result = FOwner->OLEDrop(data, keyState, point, *effect);
  // The drag is over for this target: nothing of it is kept.
  FIsDropTarget = false;
  FDragSource = nullptr;
  FDataObject.Reset();
  return result;
}
