/*
 * Helpers shared by the toolbar code. They read system settings (menu delay, flat menus, keyboard
 * cues, sound scheme, input code page) and find monitor rectangles through user32 functions bound
 * by name. They handle "&" accelerator marks and rotated captions, and paint windows into a given
 * DC. They also flush queued messages, draw inverted drag frames, and keep lazily created TList
 * objects. Two results are cached in function statics for the whole process: the registry menu
 * delay and the resolved mouse-tracking function.
 */
#include "controls/toolbar/TBCommon.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/base/ModuleLoader.h"
#include "platform/base/RegistryApi.h"
#include "platform/base/Utf.h"
#include "platform/classes/Messages.h"
#include "platform/classes/controls/WinControl.h"

namespace {

// The whole string must be decimal digits with an optional sign: "400" parses, while "400ms" and
// the empty string fail and leave Value untouched.
bool ParseInteger(const std::string& Text, int& Value)
{
  if (Text.empty())
    return false;
  char* end = nullptr;
  long v = std::strtol(Text.c_str(), &end, 10);
  if (*end != '\0' || v < INT32_MIN || v > INT32_MAX)
    return false;
  Value = int(v);
  return true;
}

// A missing key or value counts as absent and gives 400, while any other read error gives 0. The
// zeroed 33-byte buffer read with a 32-byte limit always keeps a terminator.
int RegistryMenuShowDelay()
{
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return MenuShowDelayFromRegistryText(false, false, "");
  char buffer[33] = {};
  DWORD type = 0, size = 32;
  LSTATUS status = RegQueryValueEx(key, "MenuShowDelay", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(key);
  if (status == ERROR_FILE_NOT_FOUND)
    return MenuShowDelayFromRegistryText(false, false, "");
  if (status != ERROR_SUCCESS)
    return 0;
  return MenuShowDelayFromRegistryText(true, type == REG_SZ, std::string(buffer, strnlen(buffer, size)));
}

}  // namespace

// An absent value means 400. A value that is not a string, is longer than 32 bytes or is not an
// integer means 0. Negatives are clamped, so "-5" gives 0 and "250" gives 250.
int MenuShowDelayFromRegistryText(bool Exists, bool IsString, const std::string& Text)
{
  if (!Exists)
    return 400;
  int value = 0;
  if (!IsString || Text.size() > 32 || !ParseInteger(Text, value))
    return 0;
  return value < 0 ? 0 : value;
}

int MenuShowDelay()
{
  // Systems with a major version below 4 always use 400; SystemParametersInfo is preferred, and
  // the registry is read only when it fails.
  if (LOBYTE(LOWORD(GetVersion())) < 4)
    return 400;
  int delay = 0;
  if (SystemParametersInfo(SPI_GETMENUSHOWDELAY, 0, &delay, 0))
    return delay < 0 ? 0 : delay;
  // The registry is read once per process.
  static const int registryDelay = RegistryMenuShowDelay();
  return registryDelay;
}

bool IsNT51OrLater()
{
  DWORD v = GetVersion();
  int major = LOBYTE(LOWORD(v)), minor = HIBYTE(LOWORD(v));
  // The high bit of GetVersion marks the non-NT family. Otherwise 5.1 or later passes, so 6.0
  // gives true and 5.0 false.
  return (v & 0x80000000u) == 0 && (major > 5 || (major == 5 && minor >= 1));
}

bool FlatMenusEnabled()
{
  BOOL flat = FALSE;
  return IsNT51OrLater() && SystemParametersInfo(SPI_GETFLATMENU, 0, &flat, 0) && flat;
}

bool KeyboardCuesShown()
{
  BOOL shown = FALSE;
  // Cues count as shown wherever the setting cannot be read: before version 5 or when the query
  // fails.
  if (LOBYTE(LOWORD(GetVersion())) < 5 || !SystemParametersInfo(SPI_GETKEYBOARDCUES, 0, &shown, 0))
    return true;
  return shown != FALSE;
}

bool SoundSchemeHasSound(const std::string& EventName)
{
  DWORD v = GetVersion();
  // The non-NT family and versions up to 4 are assumed to have the sound.
  if ((v & 0x80000000u) != 0 || LOBYTE(LOWORD(v)) <= 4)
    return true;
  HKEY key = nullptr;
  std::string path = "AppEvents\\Schemes\\Apps\\.Default\\" + EventName + "\\.Current";
  if (RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return false;
  char buffer[9] = {};
  DWORD type = 0, size = sizeof(buffer);
  LSTATUS status = RegQueryValueEx(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(key);
  // The event has a sound when the key's default value is non-empty; ERROR_MORE_DATA means it is
  // longer than the buffer, so it is non-empty too. A missing key gives false.
  return status == ERROR_MORE_DATA || (status == ERROR_SUCCESS && size > 0 && buffer[0] != '\0');
}

int InputLocaleCodePage()
{
  char buffer[16] = {};
  // The low word of the keyboard layout handle is its language id, used here as the locale.
  LCID locale = LCID(uintptr_t(GetKeyboardLayout(0)) & 0xFFFF);
  if (GetLocaleInfo(locale, LOCALE_IDEFAULTANSICODEPAGE, buffer, sizeof(buffer)) == 0)
    return 0;
  int page = 0;
  // Zero means no usable code page: the lookup failed, the text was not a positive number, or the
  // system lacks that page.
  if (!ParseInteger(buffer, page) || page <= 0 || !IsValidCodePage(UINT(page)))
    return 0;
  return page;
}

bool ApplicationHasActiveWindow() { return GetActiveWindow() != nullptr; }

bool HasMultipleMonitors()
{
  int count = GetSystemMetrics(SM_CMONITORS);
  // A count of 0, for a system without the metric, means one monitor, just like 1.
  return count != 0 && count != 1;
}

namespace {

using TMonitorFromRect = HMONITOR (*)(const TRect*, DWORD);
using TMonitorFromPoint = HMONITOR (*)(TPoint, DWORD);
using TMonitorFromWindow = HMONITOR (*)(HWND, DWORD);
using TGetMonitorInfo = BOOL (*)(HMONITOR, MONITORINFO*);

TRect FallbackMonitorRect(bool WorkArea)
{
  TRect r;
  // Without a multi-monitor answer, the work area comes from SystemParametersInfo, or else the
  // primary screen's full size is used.
  if (WorkArea && SystemParametersInfo(SPI_GETWORKAREA, 0, &r, 0))
    return r;
  return TRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

template <class Find>
TRect MonitorRectOf(Find find, bool WorkArea)
{
  // The user32 functions are bound by name on each call and all four must be found; Find picks
  // which one locates the monitor.
  if (HasMultipleMonitors()) {
    auto fromRect = BindUser32<TMonitorFromRect>("MonitorFromRect");
    auto fromPoint = BindUser32<TMonitorFromPoint>("MonitorFromPoint");
    auto fromWindow = BindUser32<TMonitorFromWindow>("MonitorFromWindow");
    auto getInfo = BindUser32<TGetMonitorInfo>("GetMonitorInfoA");
    if (fromRect && fromPoint && fromWindow && getInfo) {
      HMONITOR monitor = find(fromRect, fromPoint);
      MONITORINFO info{};
      info.cbSize = sizeof(info);
      if (monitor && getInfo(monitor, &info))
        return WorkArea ? info.rcWork : info.rcMonitor;
    }
  }
  return FallbackMonitorRect(WorkArea);
}

}  // namespace

TRect MonitorRectOfRect(const TRect& R, bool WorkArea)
{
  // A rectangle that touches no monitor still maps to the nearest one.
  return MonitorRectOf([&](TMonitorFromRect f, TMonitorFromPoint) { return f(&R, MONITOR_DEFAULTTONEAREST); },
                       WorkArea);
}

TRect MonitorRectOfPoint(const TPoint& P, bool WorkArea)
{
  return MonitorRectOf([&](TMonitorFromRect, TMonitorFromPoint f) { return f(P, MONITOR_DEFAULTTONEAREST); },
                       WorkArea);
}

bool RequestMouseTracking(HWND Window, DWORD Flags)
{
  using TTrack = BOOL (*)(TRACKMOUSEEVENT*);
  // Resolved once per process: user32's TrackMouseEvent first, then comctl32's _TrackMouseEvent;
  // when neither exists every request returns false.
  static const TTrack track = [] {
    if (auto f = BindUser32<TTrack>("TrackMouseEvent"))
      return f;
    // The loader here shows no error box, so no error mode is needed.
    HMODULE comctl = LoadLibrary("comctl32.dll");
    return comctl ? reinterpret_cast<TTrack>(GetProcAddress(comctl, "_TrackMouseEvent")) : TTrack(nullptr);
  }();
  if (!track)
    return false;
  TRACKMOUSEEVENT tme{};
  tme.cbSize = sizeof(tme);
  tme.dwFlags = Flags;
  tme.hwndTrack = Window;
  // Zero asks for the system's default hover time.
  tme.dwHoverTime = 0;
  return track(&tme) != FALSE;
}

int TextHeightOnDC(HDC DC)
{
  TEXTMETRICA tm{};
  GetTextMetrics(DC, &tm);
  return tm.tmHeight;
}

int PlainTextWidth(HDC DC, const std::string& Text)
{
  TSize size;
  GetTextExtentPoint32(DC, Text.c_str(), int(Text.size()), &size);
  return size.cx;
}

int TextWidthOnDC(HDC DC, const std::string& Text, bool StripAccel)
{
  // Removing the marks first means "&&" is measured as one ampersand and a single "&" not at all.
  return PlainTextWidth(DC, StripAccel ? RemoveAccelMarks(Text) : Text);
}

// A single "&" is dropped and "&&" becomes "&", so "Save &As && Close" gives "Save As & Close"; a
// trailing lone "&" is dropped.
std::string RemoveAccelMarks(const std::string& Text)
{
  // UTF-8 trail bytes are never "&", so a plain byte scan is safe.
  std::string result;
  result.reserve(Text.size());
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == '&') {
      if (i + 1 < Text.size() && Text[i + 1] == '&')
        result += '&', ++i;
      continue;
    }
    result += Text[i];
  }
  return result;
}

// The inverse of RemoveAccelMarks: each "&" becomes "&&", so the text shows literally.
std::string DoubleAmpersands(const std::string& Text)
{
  std::string result;
  for (char c : Text) {
    result += c;
    if (c == '&')
      result += '&';
  }
  return result;
}

std::string TrimEllipsisOrColon(const std::string& Text)
{
  size_t n = Text.size();
  // A last byte above 0x7F belongs to a multi-byte character: leave it.
  if (n == 0 || static_cast<unsigned char>(Text[n - 1]) >= 0x80)
    return Text;
  // A colon is trimmed only when something precedes it, and "..." only when at least one byte
  // precedes it, so ":" and "..." stay as they are.
  if (n >= 2 && Text[n - 1] == ':')
    return Text.substr(0, n - 1);
  if (n >= 4 && Text.compare(n - 3, 3, "...") == 0)
    return Text.substr(0, n - 3);
  return Text;
}

namespace {

// The code point starting at byte I (advancing I past it).
char32_t DecodeAt(const std::string& Text, size_t& I)
{
  unsigned char c = Text[I];
  // The lead byte alone sets the count of trail bytes: below 0x80 none, below 0xE0 one, below 0xF0
  // two, else three; a string ending early stops the loop.
  int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
  char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
  ++I;
  for (int k = 0; k < extra && I < Text.size(); ++k, ++I)
    cp = (cp << 6) | (static_cast<unsigned char>(Text[I]) & 0x3F);
  return cp;
}

}  // namespace

// The character after the last single "&" wins, so "&a&&b&c" gives 'c'. "&&" is skipped, a
// trailing "&" ends the scan, and text without a mark gives 0.
char32_t AccelCharOf(const std::string& Text)
{
  char32_t result = 0;
  for (size_t i = 0; i < Text.size();) {
    if (Text[i] == '&') {
      if (i + 1 >= Text.size())
        break;
      if (Text[i + 1] == '&') {
        i += 2;
        continue;
      }
      ++i;
      result = DecodeAt(Text, i);
      continue;
    }
    ++i;
  }
  return result;
}

namespace {

int CountFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM Found)
{
  *reinterpret_cast<bool*>(Found) = true;
  return 0;
}

bool FontFaceExists(HDC DC, const std::string& Face)
{
  bool found = false;
  std::u16string face = UTF8Decode(Face);
  EnumFontsW(DC, face.c_str(), &CountFace, reinterpret_cast<LPARAM>(&found));
  return found;
}

}  // namespace

HFONT CreateVerticalFont(HDC DC)
{
  LOGFONTA log{};
  HGDIOBJ font = GetCurrentObject(DC, OBJ_FONT);
  if (!font || GetObject(font, sizeof(log), &log) == 0)
    return nullptr;
  // Escapement is in tenths of a degree, so 2700 turns the current font to 270 degrees and the
  // text runs top to bottom. TrueType is required because only such fonts rotate.
  log.lfEscapement = 2700;
  log.lfOrientation = 2700;
  log.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  if (std::strcmp(log.lfFaceName, "MS Sans Serif") == 0 || std::strcmp(log.lfFaceName, "Microsoft Sans Serif") == 0)
    std::strcpy(log.lfFaceName, "Arial");
  // A face that has a vertical companion ("@" and its name) writes downwards
  // with it.
  if (std::strlen(log.lfFaceName) < LF_FACESIZE - 1) {
    // The length check leaves room in LF_FACESIZE for the added "@" and the terminator.
    std::string vertical = std::string("@") + log.lfFaceName;
    if (FontFaceExists(DC, vertical))
      std::strcpy(log.lfFaceName, vertical.c_str());
  }
  return CreateFontIndirect(&log);
}

std::string FitRotatedCaption(HDC DC, const std::string& Text, int Height, UINT Format, int& AccelIndex)
{
  std::string text;
  AccelIndex = -1;
  // The marks are removed unless DT_NOPREFIX is set. AccelIndex becomes the byte offset, in the
  // result, of the character after the last single "&", so "E&xit" gives "Exit" with index 1.
  if (Format & DT_NOPREFIX) {
    text = Text;
  } else {
    for (size_t i = 0; i < Text.size(); ++i) {
      if (Text[i] == '&' && i + 1 < Text.size()) {
        if (Text[i + 1] != '&')
          AccelIndex = int(text.size());
        text += Text[++i];
        continue;
      }
      if (Text[i] != '&')
        text += Text[i];
    }
  }
  // Height is the room along the rotated text, so the ellipsis is fitted against it.
  if ((Format & DT_END_ELLIPSIS) && !text.empty() && PlainTextWidth(DC, text) > Height) {
    // Characters, not bytes, are dropped: a letter of several bytes is kept
    // or dropped whole, the first one always kept.
    auto previousBoundary = [&](size_t At) {
      do
        --At;
      while (At > 0 && (static_cast<unsigned char>(text[At]) & 0xC0) == 0x80);
      return At;
    };
    size_t first = 0;
    DecodeAt(text, first);
    size_t keep = first;
    // Below 3 pixels no fitting is tried and only the first character plus "..." remains.
    if (Height >= 3) {
      keep = text.size();
      while (keep > first && PlainTextWidth(DC, text.substr(0, keep) + "...") > Height)
        keep = previousBoundary(keep);
    }
    text = text.substr(0, keep) + "...";
    // An accelerator that falls in the cut-off part loses its underline.
    if (AccelIndex >= int(keep))
      AccelIndex = -1;
  }
  return text;
}

void DrawRotatedCaption(HDC DC, const std::string& Text, const TRect& R, UINT Format)
{
  if (Text.empty())
    return;
  HFONT vertical = CreateVerticalFont(DC);
  if (!vertical)
    return;
  HGDIOBJ oldFont = SelectObject(DC, vertical);
  TEXTMETRICA tm{};
  GetTextMetrics(DC, &tm);
  int accel = -1;
  std::string text = FitRotatedCaption(DC, Text, R.Height(), Format, accel);
  int textWidth = PlainTextWidth(DC, text);
  // The line's height is centered across the width. DT_CENTER centers the text along the height;
  // otherwise it starts at the top.
  int x = R.Left + (R.Width() - tm.tmHeight) / 2;
  int y = (Format & DT_CENTER) ? R.Top + (R.Height() - textWidth) / 2 : R.Top;
  UINT oldAlign = SetTextAlign(DC, TA_BOTTOM);
  // SaveDC comes after SetTextAlign, so the alignment and font are restored separately, in reverse
  // order of setting.
  int saved = SaveDC(DC);
  if (!(Format & DT_NOCLIP))
    IntersectClipRect(DC, R.Left, R.Top, R.Right, R.Bottom);
  TextOut(DC, x, y, text.c_str(), int(text.size()));
  if (accel >= 0 && !(Format & DT_HIDEPREFIX)) {
    size_t next = size_t(accel);
    DecodeAt(text, next);
    int before = PlainTextWidth(DC, text.substr(0, size_t(accel)));
    int width = PlainTextWidth(DC, text.substr(size_t(accel), next - size_t(accel)));
    HPEN pen = CreatePen(PS_SOLID, 1, GetTextColor(DC));
    HGDIOBJ oldPen = SelectObject(DC, pen);
    // The underline is drawn as a vertical line next to the accelerator character, spanning that
    // character's measured extent along the text.
    int lx = x + tm.tmDescent - 2;
    MoveToEx(DC, lx, y + before, nullptr);
    LineTo(DC, lx, y + before + width);
    SelectObject(DC, oldPen);
    DeleteObject(pen);
  }
  RestoreDC(DC, saved);
  SetTextAlign(DC, oldAlign);
  SelectObject(DC, oldFont);
  DeleteObject(vertical);
}

namespace {

// The class library keeps its paint handler for the control's own messages;
// printing its client area runs the same handler.
struct TPaintHandlerAccess : TWinControl {
  using TWinControl::PaintHandler;
};

}  // namespace

void PaintClientToDC(TWinControl* Control, TMessage& PrintClientMessage)
{
  // WM_PRINTCLIENT's DC is handed to the paint handler as WM_PAINT's wParam, so the handler paints
  // into it; SaveDC and RestoreDC keep the caller's DC state.
  HDC dc = HDC(PrintClientMessage.WParam);
  if (!Control || !dc)
    return;
  TMessage paint{};
  paint.Msg = WM_PAINT;
  paint.WParam = WPARAM(dc);
  int saved = SaveDC(dc);
  (Control->*&TPaintHandlerAccess::PaintHandler)(paint);
  RestoreDC(dc, saved);
}

void RepaintClientThroughBitmap(HWND Window)
{
  TRect client;
  GetClientRect(Window, &client);
  // An empty client area needs no painting.
  if (client.IsEmpty())
    return;
  HDC dc = GetDC(Window);
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, client.Width(), client.Height());
  HGDIOBJ old = SelectObject(memory, bitmap);
  // Erase and paint go into a memory bitmap and reach the screen in one BitBlt. ValidateRect then
  // clears the pending update so the window is not painted a second time.
  SendMessage(Window, WM_ERASEBKGND, WPARAM(memory), 0);
  SendMessage(Window, WM_PAINT, WPARAM(memory), 0);
  BitBlt(dc, 0, 0, client.Width(), client.Height(), memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(Window, dc);
  ValidateRect(Window, nullptr);
}

LRESULT PaintWindowToDC(HWND Window, HDC DC, LPARAM Flags, TTBFramePainter FramePainter, void* Data)
{
  // The return value is 1 on every path, including a window skipped as invisible.
  if ((Flags & PRF_CHECKVISIBLE) && !IsWindowVisible(Window))
    return 1;
  TRect windowRect, clientRect;
  GetWindowRect(Window, &windowRect);
  TPoint clientOrigin(0, 0);
  ClientToScreen(Window, &clientOrigin);
  GetClientRect(Window, &clientRect);
  // The client origin relative to the window: a window at (100,50) with its client origin at
  // (104,72) gives (4,22).
  TPoint offset(clientOrigin.x - windowRect.Left, clientOrigin.y - windowRect.Top);
  if ((Flags & PRF_NONCLIENT) && FramePainter) {
    int saved = SaveDC(DC);
    FramePainter(Window, DC, Data);
    RestoreDC(DC, saved);
  }
  if (Flags & PRF_CLIENT) {
    auto sendShifted = [&](UINT msg, LPARAM l) {
      int saved = SaveDC(DC);
      // With PRF_NONCLIENT the DC origin is the window's corner, so client drawing is shifted by
      // the offset; without it the DC is taken to start at the client origin.
      if (Flags & PRF_NONCLIENT)
        OffsetWindowOrgEx(DC, -offset.x, -offset.y, nullptr);
      IntersectClipRect(DC, 0, 0, clientRect.Right, clientRect.Bottom);
      SendMessage(Window, msg, WPARAM(DC), l);
      RestoreDC(DC, saved);
    };
    if (Flags & PRF_ERASEBKGND)
      sendShifted(WM_ERASEBKGND, 0);
    sendShifted(WM_PRINTCLIENT, Flags);
    auto printAt = [&](HWND child, LPARAM childFlags) {
      TRect r;
      GetWindowRect(child, &r);
      int saved = SaveDC(DC);
      // Each child is placed by its window rect relative to the parent's window rect and clipped
      // to its own size.
      int dx = r.Left - windowRect.Left, dy = r.Top - windowRect.Top;
      OffsetWindowOrgEx(DC, -dx, -dy, nullptr);
      IntersectClipRect(DC, 0, 0, r.Width(), r.Height());
      SendMessage(child, WM_PRINT, WPARAM(DC), childFlags);
      RestoreDC(DC, saved);
    };
    if (Flags & PRF_CHILDREN) {
      for (HWND child = GetWindow(Window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child))
          printAt(child, PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
    }
    if (Flags & PRF_OWNED) {
      std::vector<HWND> owned;
      // All of the thread's top-level windows are collected, and then only visible ones owned by
      // Window are printed.
      EnumThreadWindows(GetCurrentThreadId(), [](HWND h, LPARAM p) -> BOOL {
        auto* list = reinterpret_cast<std::vector<HWND>*>(p);
        list->push_back(h);
        return TRUE;
      }, LPARAM(&owned));
      for (HWND h : owned)
        if (h != Window && GetWindow(h, GW_OWNER) == Window && IsWindowVisible(h))
          printAt(h, Flags);
    }
  }
  return 1;
}

void ClipToNCUpdateRegion(HWND Window, HDC DC, HRGN Region)
{
  // The values 0 and 1 carry no real region; 1 in WM_NCPAINT means the whole window.
  if (uintptr_t(Region) <= 1)
    return;
  TRect r;
  GetWindowRect(Window, &r);
  // If the region cannot be selected, clipping falls back to the window's own size.
  if (SelectClipRgn(DC, Region) == ERROR) {
    IntersectClipRect(DC, 0, 0, r.Width(), r.Height());
    return;
  }
  // The region is in screen coordinates and is moved to the window DC's origin at the window's
  // top-left.
  OffsetClipRgn(DC, -r.Left, -r.Top);
}

void PumpPaintMessages()
{
  // A quit request comes through whatever range is asked for: taken here it
  // must be posted again, or the application would never close.
  MSG msg;
  while (PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(int(msg.wParam));
      break;
    }
    DispatchMessage(&msg);
  }
}

void FlushMessages(UINT First, UINT Last)
{
  MSG msg;
  // Matching messages are removed without being dispatched; a quit request is posted again, as in
  // PumpPaintMessages.
  while (PeekMessage(&msg, nullptr, First, Last, PM_REMOVE | PM_NOYIELD)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(int(msg.wParam));
      break;
    }
  }
}

HRGN CreateEmptyRegion() { return CreateRectRgn(0, 0, 0, 0); }

namespace {

HRGN RingRegion(const TRect& R, TSize Size)
{
  HRGN outer = CreateRectRgn(R.Left, R.Top, R.Right, R.Bottom);
  // The ring is Size.cx thick on the left and right and Size.cy thick on the top and bottom.
  HRGN inner = CreateRectRgn(R.Left + Size.cx, R.Top + Size.cy, R.Right - Size.cx, R.Bottom - Size.cy);
  CombineRgn(outer, outer, inner, RGN_DIFF);
  DeleteObject(inner);
  return outer;
}

void InvertRegion(HDC DC, HRGN Region, HBRUSH Brush)
{
  int saved = SaveDC(DC);
  ExtSelectClipRgn(DC, Region, RGN_AND);
  TRect box;
  GetRgnBox(Region, &box);
  HGDIOBJ old = SelectObject(DC, Brush);
  // PatBlt covers the region's bounding box, but the clip limits the inversion to the region
  // itself.
  PatBlt(DC, box.Left, box.Top, box.Width(), box.Height(), PATINVERT);
  SelectObject(DC, old);
  RestoreDC(DC, saved);
}

}  // namespace

void DrawInvertFrame(HDC DC, const TRect& NewRect, const TRect* OldRect, HBRUSH NewBrush, HBRUSH OldBrush,
                     TSize NewSize, TSize OldSize)
{
  HRGN ring = RingRegion(NewRect, NewSize);
  // A null OldBrush means the same brush. XOR of the two rings then erases the old frame and draws
  // the new one in one pass, leaving their overlap inverted twice, that is unchanged.
  if (OldRect && (!OldBrush || OldBrush == NewBrush)) {
    HRGN old = RingRegion(*OldRect, OldSize);
    CombineRgn(ring, ring, old, RGN_XOR);
    DeleteObject(old);
    InvertRegion(DC, ring, NewBrush);
  } else {
    // With different brushes, the old ring is inverted with its own brush before the new ring is
    // drawn.
    if (OldRect) {
      HRGN old = RingRegion(*OldRect, OldSize);
      InvertRegion(DC, old, OldBrush);
      DeleteObject(old);
    }
    InvertRegion(DC, ring, NewBrush);
  }
  DeleteObject(ring);
}

void DrawHalftoneDragFrame(HDC DC, const TRect& NewRect, const TRect* OldRect, TSize NewSize, TSize OldSize)
{
  static const WORD rows[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
  HBITMAP pattern = CreateBitmap(8, 8, 1, 1, rows);
  HBRUSH brush = CreatePatternBrush(pattern);
  // A null OldBrush sends DrawInvertFrame down its single-pass path.
  DrawInvertFrame(DC, NewRect, OldRect, brush, nullptr, NewSize, OldSize);
  DeleteObject(brush);
  DeleteObject(pattern);
}

void SortList(TList* List, TTBListSortCompare Compare, void* UserData)
{
  if (!List || List->Count() < 2)
    return;
  // The pointers are copied, stable-sorted and written back, so items that compare equal keep
  // their order; Compare returns a negative value for "less".
  std::vector<void*> items(List->List(), List->List() + List->Count());
  std::stable_sort(items.begin(), items.end(),
                   [&](void* a, void* b) { return Compare(a, b, UserData) < 0; });
  for (int i = 0; i < int(items.size()); ++i)
    List->SetItems(i, items[size_t(i)]);
}

bool AddToListOnce(TList*& List, void* Item)
{
  // The list is created on first use; an item already present is not added again and false is
  // returned.
  if (!List)
    List = new TList;
  if (List->IndexOf(Item) >= 0)
    return false;
  List->Add(Item);
  return true;
}

bool InsertAtFrontOnce(TList*& List, void* Item)
{
  if (!List)
    List = new TList;
  if (List->IndexOf(Item) >= 0)
    return false;
  List->Insert(0, Item);
  return true;
}

void RemoveFromListAndFree(TList*& List, void* Item)
{
  if (!List)
    return;
  List->Remove(Item);
  // An emptied list is deleted and nulled, matching the lazy creation in AddToListOnce and
  // InsertAtFrontOnce.
  if (List->Count() == 0) {
    delete List;
    List = nullptr;
  }
}

int DivideAwayFromZero(int A, int B)
{
  // B must not be zero. The quotient truncates toward zero and is then pushed one step away from
  // zero when there is a remainder, so 7/2 gives 4, -7/2 gives -4 and 6/2 gives 3.
  int q = A / B;
  if (A % B != 0)
    q += ((A < 0) != (B < 0)) ? -1 : 1;
  return q;
}
