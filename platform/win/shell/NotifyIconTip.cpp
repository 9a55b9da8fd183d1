#include "platform/win/shell/NotifyIconTip.h"

#include <algorithm>
#include <mutex>

#include "platform/win/gdi/gdi.h"
#include "platform/win/shell/InfoWindowLook.h"
#include "platform/win/shell/ShellNotify.h"
#include "platform/win/window/window.h"

namespace {

const char* const TipClass = "CorvaneNotifyIconTip";
// The room around the text, as the hint window leaves it.
constexpr int TipMargin = 2;
// Below the arrow cursor, as hints are placed.
constexpr int TipBelowPointer = 20;
constexpr UINT_PTR TipHoverTimer = 1;
// What the calls of the header post, from any thread, to the tip's own.
constexpr UINT TipPointerMessage = WM_USER + 1;  // lParam: the screen point
constexpr UINT TipLeftMessage = WM_USER + 2;
constexpr UINT TipPressedMessage = WM_USER + 3;
constexpr UINT TipTextMessage = WM_USER + 4;
constexpr UINT TipHideMessage = WM_USER + 5;

struct TTip {
  HWND Owner = nullptr;
  UINT Id = 0;
  TInfoLook Look;
  bool Resting = false;  // the hover time runs
  TRect HoverRect;       // where the pointer may stray meanwhile
  bool Shown = false;
  bool Pressed = false;  // pressed on: no tip until the pointer leaves
  TPoint ShownAt;        // the pointer when the tip showed
};

std::mutex gShownLock;
HWND gShownTip = nullptr;

void MarkShown(HWND tip, bool shown)
{
  std::lock_guard<std::mutex> lock(gShownLock);
  if (shown)
    gShownTip = tip;
  else if (gShownTip == tip)
    gShownTip = nullptr;
}

UINT HoverSetting(UINT what, UINT fallback)
{
  UINT value = 0;
  return SystemParametersInfo(what, 0, &value, 0) && value ? value : fallback;
}

// Near the pointer on its monitor, never under it (the pointer would leave
// the icon for the tip): below the arrow when there is room, else above,
// as over a tray at the bottom of the screen.
TPoint PlaceTip(const TSize& size, const TPoint& pointer)
{
  TRect screen(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  MONITORINFO info;
  if (GetMonitorInfo(MonitorFromPoint(pointer, MONITOR_DEFAULTTONEAREST), &info))
    screen = info.rcMonitor;
  int x = std::clamp(pointer.x, screen.Left, std::max(screen.Left, screen.Right - size.cx));
  int y = pointer.y + TipBelowPointer;
  if (y + size.cy > screen.Bottom)
    y = std::max(screen.Top, pointer.y - 2 - size.cy);
  return TPoint(x, y);
}

void LayOutTip(HWND hwnd, TTip& t, UINT showFlag)
{
  TSize size = MeasureInfoWindow(t.Look).Size;
  TPoint at = PlaceTip(size, t.ShownAt);
  // The window's text is the tip, for tests and screen readers.
  SetWindowText(hwnd, t.Look.Text.c_str());
  SetWindowPos(hwnd, HWND_TOPMOST, at.x, at.y, size.cx, size.cy, SWP_NOACTIVATE | showFlag);
  InvalidateRect(hwnd, nullptr, FALSE);
}

void StopResting(HWND hwnd, TTip& t)
{
  if (t.Resting)
    KillTimer(hwnd, TipHoverTimer);
  t.Resting = false;
}

void HideTip(HWND hwnd, TTip& t)
{
  StopResting(hwnd, t);
  if (!t.Shown)
    return;
  t.Shown = false;
  MarkShown(hwnd, false);
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
}

// The hover time ended with the pointer still on the icon.
void ShowTip(HWND hwnd, TTip& t)
{
  TNotifyIconInfo info;
  if (!GetNotifyIconInfo(t.Owner, t.Id, info) || info.Tip.empty() || NotifyBalloonWindow())
    return;
  t.Look.Text = info.Tip;
  GetCursorPos(&t.ShownAt);
  t.Shown = true;
  MarkShown(hwnd, true);
  LayOutTip(hwnd, t, SWP_SHOWWINDOW);
}

void PointerAt(HWND hwnd, TTip& t, const TPoint& at)
{
  if (t.Pressed || t.Shown || (t.Resting && t.HoverRect.Contains(at)))
    return;
  // A pointer that moves off the hover rectangle has not rested yet.
  int w = int(HoverSetting(SPI_GETMOUSEHOVERWIDTH, 4)), h = int(HoverSetting(SPI_GETMOUSEHOVERHEIGHT, 4));
  t.HoverRect = TRect(at.x - w / 2, at.y - h / 2, at.x + w / 2 + 1, at.y + h / 2 + 1);
  t.Resting = true;
  SetTimer(hwnd, TipHoverTimer, HoverSetting(SPI_GETMOUSEHOVERTIME, 400), nullptr);
}

// The icon's tip changed while it shows.
void FollowText(HWND hwnd, TTip& t)
{
  TNotifyIconInfo info;
  if (!GetNotifyIconInfo(t.Owner, t.Id, info) || info.Tip.empty()) {
    HideTip(hwnd, t);
    return;
  }
  if (info.Tip == t.Look.Text)
    return;
  t.Look.Text = info.Tip;
  LayOutTip(hwnd, t, 0);
}

LRESULT TipProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
  auto* t = reinterpret_cast<TTip*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  if (!t && msg != WM_NCCREATE)
    return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
      SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
      break;
    }
    case WM_NCHITTEST:
      // The mouse passes through to what lies under the tip.
      return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      TRect client;
      GetClientRect(hwnd, &client);
      PaintInfoWindow(dc, client, t->Look);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_TIMER:
      if (wParam != TipHoverTimer)
        break;
      StopResting(hwnd, *t);
      ShowTip(hwnd, *t);
      return 0;
    case TipPointerMessage:
      PointerAt(hwnd, *t, TPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      return 0;
    case TipLeftMessage:
      t->Pressed = false;
      HideTip(hwnd, *t);
      return 0;
    case TipPressedMessage:
      t->Pressed = true;
      HideTip(hwnd, *t);
      return 0;
    case TipHideMessage:
      HideTip(hwnd, *t);
      return 0;
    case TipTextMessage:
      if (t->Shown)
        FollowText(hwnd, *t);
      return 0;
    case WM_NCDESTROY:
      MarkShown(hwnd, false);
      SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
      delete t;
      break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void RegisterTipClass()
{
  WNDCLASS existing;
  if (GetClassInfo(nullptr, TipClass, &existing))
    return;
  WNDCLASS wc;
  wc.lpfnWndProc = &TipProc;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = TipClass;
  RegisterClass(&wc);
}

void PostToTip(HWND tip, UINT message, LPARAM lParam = 0)
{
  if (tip)
    PostMessage(tip, message, 0, lParam);
}

}  // namespace

HWND MakeNotifyIconTip(HWND owner, UINT id)
{
  RegisterTipClass();
  auto* t = new TTip;
  t->Owner = owner;
  t->Id = id;
  t->Look.Margin = TipMargin;
  t->Look.StatusFont = true;
  HWND hwnd = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, TipClass, "", WS_POPUP | WS_BORDER,
                             0, 0, 0, 0, nullptr, nullptr, nullptr, t);
  if (!hwnd)
    delete t;
  return hwnd;
}

void DestroyNotifyIconTip(HWND tip)
{
  // The window may belong to another thread: its own thread destroys it.
  if (IsWindow(tip))
    SendMessage(tip, WM_CLOSE, 0, 0);
}

void NotifyIconTipPointerAt(HWND tip, TPoint at) { PostToTip(tip, TipPointerMessage, MAKELPARAM(WORD(at.x), WORD(at.y))); }
void NotifyIconTipPointerLeft(HWND tip) { PostToTip(tip, TipLeftMessage); }
void NotifyIconTipPressed(HWND tip) { PostToTip(tip, TipPressedMessage); }
void NotifyIconTipTextChanged(HWND tip) { PostToTip(tip, TipTextMessage); }
void NotifyIconTipHide(HWND tip) { PostToTip(tip, TipHideMessage); }

HWND ShownNotifyIconTip()
{
  std::lock_guard<std::mutex> lock(gShownLock);
  return gShownTip;
}
