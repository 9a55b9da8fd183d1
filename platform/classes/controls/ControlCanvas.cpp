/*
 * Keeps a control canvas's window context open across calls until the current message is done.
 * CreateHandle takes the context from the control on first use and records the canvas in a shared
 * list. FreeHandle gives the context back and takes the canvas off the list. FreeDeviceContexts
 * releases whatever remains.
 */
#include "platform/classes/controls/ControlCanvas.h"

#include <algorithm>
#include <vector>

#include "platform/classes/controls/WinControl.h"
#include "platform/win/win.h"

namespace {

// Canvases holding a window context until the current message is done.
std::vector<TControlCanvas*>& CanvasList()
{
  static std::vector<TControlCanvas*> list;
  return list;
}

}  // namespace

void FreeDeviceContexts()
{
  // Each FreeHandle erases its own canvas from the list, so releasing from the back drains it.
  auto& list = CanvasList();
  while (!list.empty())
    list.back()->FreeHandle();
}

// Releasing here also takes the canvas off the shared list, so FreeDeviceContexts never reaches a
// destroyed canvas.
TControlCanvas::~TControlCanvas()
{
  FreeHandle();
}

void TControlCanvas::SetControl(TControl* AControl)
{
  if (FControl == AControl)
    return;
  // The old context belongs to the previous control's window, so it is given back before the
  // control changes.
  FreeHandle();
  FControl = AControl;
}

void TControlCanvas::CreateHandle()
{
  if (!FControl)
    return;
  // The context is asked for only once; later calls reuse it until FreeHandle.
  if (!FDeviceContext) {
    FDeviceContext = FControl->GetDeviceContext(FWindowHandle);
    CanvasList().push_back(this);
  }
  SetHandle(FDeviceContext);
  UpdateTextFlags();
}

void TControlCanvas::FreeHandle()
{
  if (!FDeviceContext)
    return;
  // The canvas drops the handle before the context is released, so it never draws on a released
  // context.
  SetHandle(nullptr);
  ReleaseDC(FWindowHandle, FDeviceContext);
  FDeviceContext = nullptr;
  auto& list = CanvasList();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void TControlCanvas::UpdateTextFlags()
{
  if (FControl && FControl->UseRightToLeftReading())
    SetTextFlags(TextFlags() | ETO_RTLREADING);
  else
    SetTextFlags(TextFlags() & ~UINT(ETO_RTLREADING));
}
