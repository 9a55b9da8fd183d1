#include "controls/themes/detail/TBWPanelDrag.h"

#include "controls/toolbar/TBCommon.h"
#include "platform/win/window/ModalLoop.h"

namespace {

// The line is two pixels thick: a ring of one pixel fills it.
const TSize LineRing(1, 1);

}  // namespace

TPanelDrag::TPanelDrag(HWND Window, bool ShowLine, const TRect& Line)
    : FWindow(Window), FScreen(GetDC(nullptr)), FShowLine(ShowLine), FLine(Line)
{
  SetCapture(Window);
  GetCursorPos(&FStart);
  if (FShowLine)
    DrawHalftoneDragFrame(FScreen, FLine, nullptr, LineRing, LineRing);
}

TPanelDrag::~TPanelDrag()
{
  End();
  ReleaseDC(nullptr, FScreen);
}

void TPanelDrag::MoveLine(const TRect& Line)
{
  if (!FShowLine)
    return;
  DrawHalftoneDragFrame(FScreen, Line, &FLine, LineRing, LineRing);
  FLine = Line;
}

void TPanelDrag::End()
{
  if (FEnded)
    return;
  FEnded = true;
  if (GetCapture() == FWindow)
    ReleaseCapture();
  if (FShowLine)
    DrawHalftoneDragFrame(FScreen, FLine, nullptr, LineRing, LineRing);
}

// The loop runs while the window holds the capture (a failed GetMessage or
// a WM_QUIT, posted again, end it as well). Escape ends it like a release;
// other key presses and releases are swallowed, and so are the other
// buttons; everything else goes on to its window.
void TPanelDrag::Run(const std::function<void(const TPoint&)>& Moved)
{
  TPoint last = FStart;
  TModalLoop loop(FWindow);
  MSG msg;
  while (loop.Next(msg)) {
    if (msg.message >= WM_RBUTTONDOWN && msg.message <= WM_MBUTTONDBLCLK)
      continue;  // the right and middle buttons
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
      if (msg.wParam == VK_ESCAPE) {
        End();
        return;
      }
      break;
    case WM_MOUSEMOVE: {
      TPoint p;
      GetCursorPos(&p);
      if (p != last) {
        last = p;
        Moved(p);
      }
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
      End();
      return;
    default:
      TranslateMessage(&msg);
      DispatchMessage(&msg);
      break;
    }
  }
  End();
}
