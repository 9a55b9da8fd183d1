/*
 * Keeps the notification-area icons in one process-wide table keyed by window and id, under one
 * mutex, and carries their state to the display backend, to each icon's tip window and to the
 * single balloon notice. Most calls copy what they need under the lock, then make window calls,
 * destroy icons and post callbacks after releasing it; BalloonEnded, called from a balloon window,
 * takes the lock itself. Each Shell_NotifyIcon call first drops icons whose window has gone. Input
 * from the display comes in through the InputNotifyIcon calls, which become the icon window's
 * callback message and pointer news for its tip.
 */
#include "platform/win/shell/ShellNotify.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "platform/base/Clock.h"
#include "platform/base/Utf.h"
#include "platform/win/gdi/Icons.h"
#include "platform/win/shell/BalloonWindow.h"
#include "platform/win/shell/NotifyIconTip.h"
#include "platform/win/window/DisplayBackend.h"
#include "platform/win/window/Input.h"
#include "platform/win/window/MessageQueue.h"
#include "platform/win/window/Messages.h"
#include "platform/win/window/VirtualKeys.h"
#include "platform/win/window/WindowTree.h"

namespace {

using TKey = std::pair<HWND, UINT>;

struct TIcon {
  TNotifyIconInfo Info;
  // Set only once NIF_MESSAGE arrives; until then no callback is posted.
  bool HasCallback = false;
  // The last press, for double clicks.
  int LastButton = -1;
  DWORD LastDown = 0;
  HWND Tip = nullptr;  // its tip window (NotifyIconTip.h)
};

// At most one balloon shows at a time; BalloonOwner means something only while Balloon is set.
struct TArea {
  std::mutex Lock;
  std::map<TKey, TIcon> Icons;
  HWND Balloon = nullptr;
  TKey BalloonOwner{nullptr, 0};
  // The balloon last taken away, still standing until its queue is read:
  // the next notice reuses it.
  HWND Retired = nullptr;
  TKey Focus{nullptr, 0};  // the icon NIM_SETFOCUS gave the keyboard focus
};

TArea& Area()
{
  // Never deleted, so the table is not destroyed when the process runs its static destructors.
  static auto* area = new TArea;
  return *area;
}

// At most size - 1 bytes of a field that may lack its terminator, cut at a
// UTF-8 character boundary.
std::string Field(const char* text, std::size_t size)
{
  std::size_t n = strnlen(text, size);
  // A terminator within the first size - 1 bytes keeps the text whole; with size 64, a 10-byte tip
  // gives 10 bytes, while 63 bytes or more give the first 63, less a trailing partial UTF-8
  // sequence.
  if (n < size - 1)
    return std::string(text, n);
  return std::string(WithoutPartialLastChar(std::string_view(text, size - 1)));
}

void Notify(HWND window, UINT message, UINT id, UINT event)
{
  // A message of 0 means the icon has no callback; id goes in wParam and the event in lParam.
  if (message)
    PostMessage(window, message, WPARAM(id), LPARAM(event));
}

void BalloonEnded(HWND balloon, UINT how)
{
  TKey owner;
  UINT message = 0;
  {
    std::lock_guard<std::mutex> lock(Area().Lock);
    TArea& a = Area();
    // Only the current balloon reports its end; one already hidden or replaced says nothing.
    if (a.Balloon != balloon)
      return;
    a.Balloon = nullptr;
    owner = a.BalloonOwner;
    auto it = a.Icons.find(owner);
    if (it == a.Icons.end())
      return;
    it->second.Info.BalloonShown = false;
    message = it->second.HasCallback ? it->second.Info.CallbackMessage : 0;
  }
  Notify(owner.first, message, owner.second, how);
}

// Closes the balloon on show when it belongs to key (or to anyone when
// key is null), telling its icon NIN_BALLOONHIDE.
void HideBalloon(const TKey* key)
{
  HWND balloon;
  TKey owner;
  UINT message = 0;
  {
    std::lock_guard<std::mutex> lock(Area().Lock);
    TArea& a = Area();
    // A null key hides whatever balloon shows.
    if (!a.Balloon || (key && a.BalloonOwner != *key))
      return;
    balloon = a.Balloon;
    owner = a.BalloonOwner;
    a.Balloon = nullptr;
    // The window is kept as Retired rather than closed: RetireBalloonWindow only posts its close,
    // so a notice following in the same turn of the loop can take it over.
    a.Retired = balloon;
    auto it = a.Icons.find(owner);
    if (it != a.Icons.end()) {
      it->second.Info.BalloonShown = false;
      message = it->second.HasCallback ? it->second.Info.CallbackMessage : 0;
    }
  }
  RetireBalloonWindow(balloon);
  Notify(owner.first, message, owner.second, NIN_BALLOONHIDE);
}

void ShowBalloon(const TKey& key)
{
  // The previous notice, of any icon, goes first, its icon told NIN_BALLOONHIDE; its window
  // becomes the retired one reused below.
  HideBalloon(nullptr);
  TNotifyIconInfo info;
  {
    std::lock_guard<std::mutex> lock(Area().Lock);
    auto it = Area().Icons.find(key);
    if (it == Area().Icons.end())
      return;
    info = it->second.Info;
  }
  TRect anchor;
  TDisplayBackend* display = CurrentDisplayBackend();
  // Without the icon's rectangle from the display, the balloon goes to the corner of the work
  // area.
  bool anchored = display && display->NotifyIconRect(key.first, key.second, anchor);
  HWND retired;
  {
    std::lock_guard<std::mutex> lock(Area().Lock);
    // Exchanged so only one call reuses the retired window; when RenewBalloonWindow refuses it
    // (another thread's window, or one already closed), a new window opens.
    retired = std::exchange(Area().Retired, nullptr);
  }
  // A notice that follows another updates its window in place.
  HWND balloon = RenewBalloonWindow(retired, info.BalloonTitle, info.BalloonText, info.BalloonFlags,
                                    info.BalloonTimeout, anchored ? &anchor : nullptr, &BalloonEnded)
                     ? retired
                     : OpenBalloonWindow(info.BalloonTitle, info.BalloonText, info.BalloonFlags,
                                         info.BalloonTimeout, anchored ? &anchor : nullptr, &BalloonEnded);
  if (!balloon)
    return;
  UINT message = 0;
  std::vector<HWND> tips;
  {
    std::lock_guard<std::mutex> lock(Area().Lock);
    auto it = Area().Icons.find(key);
    // The icon was deleted while the lock was free: the new notice goes at once, announced to no
    // one.
    if (it == Area().Icons.end()) {
      CloseBalloonWindow(balloon);
      return;
    }
    Area().Balloon = balloon;
    Area().BalloonOwner = key;
    it->second.Info.BalloonShown = true;
    message = it->second.HasCallback ? it->second.Info.CallbackMessage : 0;
    // Tips are collected under the lock and hidden after it, since hiding posts to each tip.
    for (auto& [other, icon] : Area().Icons)
      tips.push_back(icon.Tip);
  }
  // No tip beside a notice.
  for (HWND tip : tips)
    NotifyIconTipHide(tip);
  Notify(key.first, message, key.second, NIN_BALLOONSHOW);
}

// Icons whose window went are taken off the display.
void ForgetDeadWindows()
{
  std::vector<std::pair<TKey, HICON>> dead;
  std::vector<HWND> tips;
  {
    std::lock_guard<std::mutex> lock(Area().Lock);
    for (auto it = Area().Icons.begin(); it != Area().Icons.end();)
      if (!IsWindow(it->first.first)) {
        if (Area().Focus == it->first)
          Area().Focus = {nullptr, 0};
        dead.push_back({it->first, it->second.Info.Icon});
        tips.push_back(it->second.Tip);
        it = Area().Icons.erase(it);
      } else {
        ++it;
      }
  }
  for (auto& [key, icon] : dead) {
    // The icon is already erased, so HideBalloon finds no icon and posts no NIN_BALLOONHIDE to the
    // dead window.
    HideBalloon(&key);
    if (TDisplayBackend* display = CurrentDisplayBackend())
      display->RemoveNotifyIcon(key.first, key.second);
    if (icon)
      DestroyIcon(icon);
  }
  for (HWND tip : tips)
    DestroyNotifyIconTip(tip);
}

// The tip of the icon of (window, id); null when none.
HWND TipOf(HWND window, UINT id)
{
  std::lock_guard<std::mutex> lock(Area().Lock);
  auto it = Area().Icons.find({window, id});
  return it == Area().Icons.end() ? nullptr : it->second.Tip;
}

}  // namespace

BOOL Shell_NotifyIcon(DWORD message, NOTIFYICONDATA* data)
{
  // Anything smaller than the first layout is refused; V2 size and above also carries the longer
  // tip and the balloon fields.
  if (!data || data->cbSize < NOTIFYICONDATA_V1_SIZE)
    return FALSE;
  ForgetDeadWindows();
  bool full = data->cbSize >= NOTIFYICONDATA_V2_SIZE;
  TKey key{data->hWnd, data->uID};
  TArea& a = Area();
  if (message == NIM_DELETE) {
    HICON icon;
    HWND tip;
    {
      std::lock_guard<std::mutex> lock(a.Lock);
      auto it = a.Icons.find(key);
      if (it == a.Icons.end())
        return FALSE;
      icon = it->second.Info.Icon;
      tip = it->second.Tip;
    }
    // Hidden while the icon is still in the table, so it is told NIN_BALLOONHIDE.
    HideBalloon(&key);
    // The icon goes for good: its notice's window goes now, not at a next
    // turn of the loop that may never come when the program is ending.
    HWND retired;
    {
      std::lock_guard<std::mutex> lock(a.Lock);
      retired = std::exchange(a.Retired, nullptr);
    }
    if (retired)
      CloseBalloonWindow(retired);
    {
      std::lock_guard<std::mutex> lock(a.Lock);
      a.Icons.erase(key);
      if (a.Focus == key)
        a.Focus = {nullptr, 0};
    }
    if (TDisplayBackend* display = CurrentDisplayBackend())
      display->RemoveNotifyIcon(key.first, key.second);
    if (icon)
      DestroyIcon(icon);
    DestroyNotifyIconTip(tip);
    return TRUE;
  }
  if (message == NIM_SETFOCUS) {
    std::lock_guard<std::mutex> lock(a.Lock);
    if (a.Icons.find(key) == a.Icons.end())
      return FALSE;
    a.Focus = key;
    return TRUE;
  }
  if (message != NIM_ADD && message != NIM_MODIFY && message != NIM_SETVERSION)
    return FALSE;
  if (message == NIM_ADD && !IsWindow(data->hWnd))
    return FALSE;
  HICON newIcon = (data->uFlags & NIF_ICON) && data->hIcon ? CopyIcon(data->hIcon) : nullptr;
  HICON oldIcon = nullptr;
  bool balloonChange = false, balloonOn = false, shownChanged = false, tipChanged = false;
  HWND tip = nullptr;
  HICON shownIcon;
  std::string shownTip;
  {
    std::lock_guard<std::mutex> lock(a.Lock);
    auto it = a.Icons.find(key);
    // NIM_ADD needs the key absent, NIM_MODIFY and NIM_SETVERSION need it present; a refused call
    // frees the icon copy it made.
    if ((message == NIM_ADD) == (it != a.Icons.end())) {
      if (newIcon)
        DestroyIcon(newIcon);
      return FALSE;
    }
    if (message == NIM_SETVERSION) {
      if (data->uVersion > NOTIFYICON_VERSION + 1)
        return FALSE;
      it->second.Info.Version = data->uVersion;
      return TRUE;
    }
    // Creates the entry for NIM_ADD; for NIM_MODIFY it is the one found.
    TIcon& icon = a.Icons[key];
    if (data->uFlags & NIF_MESSAGE) {
      icon.Info.CallbackMessage = data->uCallbackMessage;
      icon.HasCallback = true;
    }
    if (data->uFlags & NIF_ICON) {
      oldIcon = icon.Info.Icon;
      icon.Info.Icon = newIcon;
      shownChanged = true;
    }
    if (data->uFlags & NIF_TIP) {
      // Callers below the V2 size have a 64-byte tip field.
      std::string text = Field(data->szTip, full ? sizeof data->szTip : 64);
      tipChanged = text != icon.Info.Tip;
      icon.Info.Tip = std::move(text);
      shownChanged = true;
    }
    if (full && (data->uFlags & NIF_INFO)) {
      balloonChange = true;
      icon.Info.BalloonTitle = Field(data->szInfoTitle, sizeof data->szInfoTitle);
      icon.Info.BalloonText = Field(data->szInfo, sizeof data->szInfo);
      icon.Info.BalloonFlags = data->dwInfoFlags;
      // The shell keeps a notice between ten and thirty seconds.
      icon.Info.BalloonTimeout = std::min<UINT>(std::max<UINT>(data->uTimeout, 10000), 30000);
      // Empty notice text hides the notice rather than showing one; the timeout was clamped so 0
      // becomes 10000 and 45000 becomes 30000.
      balloonOn = !icon.Info.BalloonText.empty();
    }
    // NIM_ADD always reaches the display, even without NIF_ICON or NIF_TIP.
    shownChanged = shownChanged || message == NIM_ADD;
    shownIcon = icon.Info.Icon;
    shownTip = icon.Info.Tip;
    tip = icon.Tip;
  }
  if (oldIcon)
    DestroyIcon(oldIcon);
  if (message == NIM_ADD) {
    // Made on the adding thread, which runs the loop its pointer news is
    // handled in.
    HWND made = MakeNotifyIconTip(key.first, key.second);
    {
      std::lock_guard<std::mutex> lock(a.Lock);
      auto it = a.Icons.find(key);
      // The tip window was made outside the lock; it is kept only when the icon still exists
      // without a tip, otherwise it is closed. After a swap, made is null and the close does
      // nothing.
      if (it != a.Icons.end() && !it->second.Tip)
        std::swap(it->second.Tip, made);
    }
    DestroyNotifyIconTip(made);
  } else if (tipChanged) {
    // Only a changed tip is sent on, which a shown tip window follows.
    NotifyIconTipTextChanged(tip);
  }
  if (shownChanged)
    if (TDisplayBackend* display = CurrentDisplayBackend())
      display->ShowNotifyIcon(key.first, key.second, shownIcon, shownTip);
  // A notice already showing for this icon is shown again with the new text.
  if (balloonChange) {
    if (balloonOn)
      ShowBalloon(key);
    else
      HideBalloon(&key);
  }
  return TRUE;
}

bool GetNotifyIconInfo(HWND window, UINT id, TNotifyIconInfo& info)
{
  std::lock_guard<std::mutex> lock(Area().Lock);
  auto it = Area().Icons.find({window, id});
  if (it == Area().Icons.end())
    return false;
  info = it->second.Info;
  // Focus is kept in the area, not per icon, so it is worked out on each copy.
  info.Focused = Area().Focus == it->first;
  return true;
}

HWND NotifyBalloonWindow()
{
  std::lock_guard<std::mutex> lock(Area().Lock);
  return Area().Balloon;
}

HWND NotifyIconTipWindow() { return ShownNotifyIconTip(); }

void InputNotifyIconMouse(HWND window, UINT id, int button, bool down)
{
  static const UINT downs[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  UINT event;
  UINT message;
  HWND tip;
  bool hasCallback;
  {
    std::lock_guard<std::mutex> lock(Area().Lock);
    auto it = Area().Icons.find({window, id});
    // A negative button is a move; 0, 1 and 2 are left, right and middle; higher buttons are
    // ignored.
    if (it == Area().Icons.end() || button > 2)
      return;
    TIcon& icon = it->second;
    tip = icon.Tip;
    hasCallback = icon.HasCallback;
    message = icon.Info.CallbackMessage;
    if (button < 0) {
      event = WM_MOUSEMOVE;
    } else if (!down) {
      // In the Windows message numbers, the button's up message is its down plus 1 and its double
      // click is down plus 2.
      event = downs[button] + 1;
    } else {
      DWORD now = GetTickCount();
      // A second left press within the double-click time gives WM_LBUTTONDBLCLK and resets
      // LastButton, so a third press is a plain down; the unsigned difference stays right across a
      // tick-count wrap.
      bool dbl = icon.LastButton == button && now - icon.LastDown <= GetDoubleClickTime();
      event = downs[button] + (dbl ? 2 : 0);
      icon.LastButton = dbl ? -1 : button;
      icon.LastDown = now;
    }
  }
  // The tip hears of the pointer whether the icon's window does or not.
  if (button < 0) {
    TPoint at;
    GetCursorPos(&at);
    NotifyIconTipPointerAt(tip, at);
  } else if (down) {
    NotifyIconTipPressed(tip);
  }
  // The tip has already been told, whether or not the icon has a callback.
  if (hasCallback)
    Notify(window, message, id, event);
}

void InputNotifyIconPointer(HWND window, UINT id, bool inside)
{
  HWND tip = TipOf(window, id);
  if (inside) {
    TPoint at;
    GetCursorPos(&at);
    NotifyIconTipPointerAt(tip, at);
  } else {
    NotifyIconTipPointerLeft(tip);
  }
}

bool InputNotifyIconKey(BYTE vk, bool shift)
{
  TKey key;
  UINT message, event;
  {
    std::lock_guard<std::mutex> lock(Area().Lock);
    TArea& a = Area();
    auto it = a.Icons.find(a.Focus);
    // Keys reach only the icon NIM_SETFOCUS chose, when it has a callback and a version of at
    // least NOTIFYICON_VERSION; false leaves the key unused.
    if (it == a.Icons.end() || !it->second.HasCallback || it->second.Info.Version < NOTIFYICON_VERSION)
      return false;
    if (vk == VK_RETURN || vk == VK_SPACE)
      event = NIN_KEYSELECT;
    else if (vk == VK_APPS || (vk == VK_F10 && shift))
      event = WM_CONTEXTMENU;
    else
      return false;
    key = it->first;
    message = it->second.Info.CallbackMessage;
  }
  Notify(key.first, message, key.second, event);
  return true;
}
