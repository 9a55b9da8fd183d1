// Per-thread queues: posting, retrieving and dispatching messages.
#include "platform/win/window/MessageQueue.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "platform/win/window/CrossProcess.h"
#include "platform/win/window/DefWindowProc.h"
#include "platform/win/window/DisplayBackend.h"
#include "platform/win/window/Input.h"
#include "platform/win/window/VirtualKeys.h"
#include "platform/win/window/WindowTree.h"
#include "platform/win/window/detail/Core.h"
#include "platform/win/window/detail/InputMethodState.h"

using namespace wincore;

namespace {

// A zero pair (lo = hi = 0) is the "no filter" case and admits every message. Otherwise both
// bounds are inclusive, so lo = WM_KEYFIRST and hi = WM_KEYLAST admits both ends. A pair with lo >
// hi admits nothing.
bool InRange(UINT m, UINT lo, UINT hi)
{
  if (lo == 0 && hi == 0)
    return true;
  return m >= lo && m <= hi;
}

// Core().Lock held.
bool WindowMatches(HWND msgHwnd, HWND filter)
{
  // A null filter accepts every message, thread messages with no window included.
  if (!filter)
    return true;
  // The filter value -1 selects only messages that carry no window, that is, thread messages.
  if (filter == reinterpret_cast<HWND>(-1))
    return msgHwnd == nullptr;
  if (msgHwnd == filter)
    return true;
  // Otherwise a message also matches when IsDescendant holds for the filter's window and the
  // message's window. A handle that does not resolve locally never matches here.
  TWnd* f = ResolveLocal(filter);
  TWnd* m = ResolveLocal(msgHwnd);
  return f && m && IsDescendant(f, m);
}

// The keyboard and mouse hooks see an input message as it leaves the queue;
// a hook that answers nonzero discards it.
bool InputHookRefuses(const MSG& m, bool remove)
{
  // HC_NOREMOVE tells the hook that the message stays queued, because this is only a peek.
  int code = remove ? HC_ACTION : HC_NOREMOVE;
  if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST && HasHooks(WH_KEYBOARD))
    return CallHooks(WH_KEYBOARD, code, m.wParam, m.lParam) != 0;
  bool mouse = (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) ||
               (m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCMBUTTONDBLCLK);
  if (mouse && HasHooks(WH_MOUSE)) {
    MOUSEHOOKSTRUCT hs;
    hs.pt = m.pt;
    hs.hwnd = m.hwnd;
    // For non-client mouse messages wParam carries the hit-test code; client-area messages report
    // HTCLIENT.
    hs.wHitTestCode = m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCMBUTTONDBLCLK ? UINT(m.wParam) : UINT(HTCLIENT);
    // The struct lives on this stack frame, so the pointer the hook receives is valid only for the
    // duration of the call.
    return CallHooks(WH_MOUSE, code, m.message, reinterpret_cast<LPARAM>(&hs)) != 0;
  }
  return false;
}

// Finds one message in fixed priority order: posted, then input, then the quit flag, then
// painting, then timers. It fills *out and returns true. With PM_REMOVE the message is consumed
// from its source; without it, queues and flags stay as they were.
bool Retrieve(TThread& t, MSG* out, HWND filter, UINT lo, UINT hi, UINT flags)
{
  bool remove = flags & PM_REMOVE;
  // Sent messages are delivered before anything is looked at. PM_QS_SENDMESSAGE asks for that
  // alone, so the call then reports that nothing was retrieved.
  ProcessSentMessages(t);
  if (flags & PM_QS_SENDMESSAGE)
    return false;
  bool found = false;
  bool input = false;
  // The key state recorded with an input message. It reaches t.Keys only when that message is
  // removed.
  BYTE keys[256];
  TCore& core = Core();
  // 1. Posted messages, 2. input, turned into messages one display event at
  // a time (turning one may post messages, so posted ones are looked at again).
  for (;;) {
    {
      // The tree is only looked at when a window filter asks for descendants.
      std::unique_lock<std::recursive_mutex> cl(core.Lock, std::defer_lock);
      // The core lock is taken before t.M, the same order the timer step uses further down.
      if (filter)
        cl.lock();
      std::lock_guard<std::mutex> lock(t.M);
      for (auto it = t.Posted.begin(); it != t.Posted.end(); ++it) {
        // A posted WM_QUIT passes any range filter, but it must still match the window filter.
        if ((it->message == WM_QUIT || InRange(it->message, lo, hi)) && WindowMatches(it->hwnd, filter)) {
          *out = *it;
          // The loop breaks right after erasing, because the erased iterator must not be advanced.
          if (remove)
            t.Posted.erase(it);
          found = true;
          break;
        }
      }
      if (!found)
        for (auto it = t.Input.begin(); it != t.Input.end(); ++it) {
          if (InRange(it->Msg.message, lo, hi) && WindowMatches(it->Msg.hwnd, filter)) {
            *out = it->Msg;
            std::copy(std::begin(it->Keys), std::end(it->Keys), keys);
            if (remove)
              t.Input.erase(it);
            found = input = true;
            break;
          }
        }
    }
    // The hook is called after both locks are released, because hook code runs inside this call.
    if (found && input && InputHookRefuses(*out, remove)) {
      // A keyboard or mouse hook ate it: it is gone, look again.
      if (!remove) {
        // A peek left the refused message queued. It is found again by time, id and window and
        // dropped, so the next look does not hand it out again.
        std::lock_guard<std::mutex> lock(t.M);
        for (auto it = t.Input.begin(); it != t.Input.end(); ++it)
          if (it->Msg.time == out->time && it->Msg.message == out->message && it->Msg.hwnd == out->hwnd) {
            t.Input.erase(it);
            break;
          }
      }
      found = input = false;
      continue;
    }
    // The loop goes round only while CookNextRawInput turns another raw display event into queued
    // input. After that the search falls through to the quit flag, painting and timers.
    if (found || !CookNextRawInput(lo, hi))
      break;
    // Cooking input may have sent messages to this thread, and those are delivered before the
    // queues are scanned again.
    ProcessSentMessages(t);
  }
  // 3. The quit request.
  if (!found) {
    std::lock_guard<std::mutex> lock(t.M);
    // The quit flag is looked at only after posted and input messages, so messages queued before
    // PostQuitMessage are handed out first.
    if (t.Quit) {
      *out = MSG{};
      out->message = WM_QUIT;
      out->wParam = WPARAM(t.QuitCode);
      // A peek leaves the flag set, so the next GetMessage still ends with WM_QUIT.
      if (remove)
        t.Quit = false;
      found = true;
    }
  }
  // 4. Painting.
  if (!found && InRange(WM_PAINT, lo, hi)) {
    std::lock_guard<std::recursive_mutex> cl(core.Lock);
    TWnd* f = filter && filter != reinterpret_cast<HWND>(-1) ? ResolveLocal(filter) : nullptr;
    // A thread-only filter (-1) never gets WM_PAINT, and neither does a filter handle that does
    // not resolve locally. A null filter lets FindWindowToPaint pick any window of the thread.
    if (filter != reinterpret_cast<HWND>(-1) && (!filter || f)) {
      if (TWnd* p = FindWindowToPaint(t, f)) {
        *out = MSG{};
        out->hwnd = p->Handle;
        out->message = WM_PAINT;
        found = true;
      }
    }
  }
  // 5. Timers, the lowest priority.
  if (!found && (InRange(WM_TIMER, lo, hi) || InRange(WM_MOUSEHOVER, lo, hi) || InRange(WM_SYSTIMER, lo, hi))) {
    std::uint64_t now = NowMs();
    std::lock_guard<std::recursive_mutex> cl(core.Lock);
    std::lock_guard<std::mutex> lock(t.M);
    for (auto& timer : t.Timers) {
      if (timer.Id == HoverTimerId) {
        if (timer.Due > now || !WindowMatches(timer.Hwnd, filter) || !InRange(WM_MOUSEHOVER, lo, hi))
          continue;
        // The pointer rested on the tracked window: one WM_MOUSEHOVER, then tracking of hover ends.
        *out = MSG{};
        out->hwnd = timer.Hwnd;
        bool nonClient = core.Track.Flags & TME_NONCLIENT;
        out->message = nonClient ? WM_NCMOUSEHOVER : WM_MOUSEHOVER;
        TPoint p = core.CursorPos;
        // The hover point is in client coordinates unless tracking is non-client. Example: cursor
        // at (300,200) and client origin at (100,50) give lParam (200,150).
        if (TWnd* w = ResolveLocal(timer.Hwnd); w && !nonClient) {
          TPoint o = ClientOriginOnScreen(w);
          p = TPoint(p.x - o.x, p.y - o.y);
        }
        out->lParam = MAKELPARAM(WORD(SHORT(p.x)), WORD(SHORT(p.y)));
        if (remove) {
          // The hover timer is one-shot: it is erased by address, and the break right after keeps
          // the range-for from touching the invalidated iterator.
          t.Timers.erase(std::find_if(t.Timers.begin(), t.Timers.end(), [&](const TTimer& x) { return &x == &timer; }));
          core.Track.Flags &= ~TME_HOVER;
        }
        found = true;
        break;
      }
      if (timer.Id == CaretTimerId) {
        if (timer.Due > now || !WindowMatches(timer.Hwnd, filter) || !InRange(WM_SYSTIMER, lo, hi))
          continue;
        *out = MSG{};
        out->hwnd = timer.Hwnd;
        out->message = WM_SYSTIMER;
        out->wParam = timer.Id;
        // The next due time counts from now, not from the old due time, so missed ticks do not
        // pile up. Example: due 1000, interval 500, retrieved at 1730 → next due 2230, one message
        // rather than two.
        if (remove)
          timer.Due = now + timer.Interval;
        found = true;
        break;
      }
      if (timer.Due <= now && WindowMatches(timer.Hwnd, filter) && InRange(WM_TIMER, lo, hi)) {
        *out = MSG{};
        out->hwnd = timer.Hwnd;
        out->message = WM_TIMER;
        out->wParam = timer.Id;
        // DispatchMessage checks this procedure against the live timers before calling it.
        out->lParam = reinterpret_cast<LPARAM>(timer.Proc);
        if (remove)
          timer.Due = now + timer.Interval;
        found = true;
        break;
      }
    }
  }
  if (!found)
    return false;
  // Messages made up here get the current time and cursor position; posted and input messages keep
  // the values they were stamped with.
  if (out->message == WM_PAINT || out->message == WM_TIMER || out->message == WM_SYSTIMER ||
      out->message == WM_MOUSEHOVER || out->message == WM_NCMOUSEHOVER || out->message == WM_QUIT) {
    out->time = DWORD(NowMs());
    std::lock_guard<std::recursive_mutex> cl(core.Lock);
    out->pt = core.CursorPos;
  }
  if (remove) {
    // GetMessageTime and GetMessagePos report these values, and they move forward only when a
    // message is removed.
    t.LastTime = out->time;
    t.LastPos = out->pt;
    if (input) {
      // The thread's view of key state advances only when an input message is actually removed.
      std::copy(std::begin(keys), std::end(keys), t.Keys);
      if (out->message >= WM_KEYFIRST && out->message <= WM_KEYLAST)
        NoteKeyRetrieved(*out);
    }
  }
  // The hook gets a writable pointer to *out, so whatever it writes there is what the caller
  // receives.
  if (HasHooks(WH_GETMESSAGE))
    CallHooks(WH_GETMESSAGE, HC_ACTION, remove ? PM_REMOVE : PM_NOREMOVE, reinterpret_cast<LPARAM>(out));
  return true;
}

// Waits until something arrives after `seen`, or the next timer is due.
void WaitForWork(TThread& t, std::uint64_t seen)
{
  // When the display backend's Idle returns true, the wait ends without blocking.
  if (TDisplayBackend* display = CurrentDisplayBackend())
    if (display->Idle())
      return;
  // The next timer due time is computed once, before the loop.
  std::uint64_t due = NextTimerDue(t);
  std::unique_lock<std::mutex> lock(t.M);
  // A change in WakeSeq means something arrived after `seen` was read. Re-testing it after each
  // wake also absorbs spurious wakeups, and a thread that is no longer Alive stops waiting.
  while (t.WakeSeq == seen && t.Alive) {
    t.Waiting = true;
    // With virtual time, or with no timer pending, the wait has no timeout and lasts until a
    // notify.
    if (due != UINT64_MAX && !TimeIsVirtual()) {
      std::uint64_t now = NowMs();
      if (due <= now) {
        t.Waiting = false;
        return;
      }
      t.Cv.wait_for(lock, std::chrono::milliseconds(due - now));
    } else {
      t.Cv.wait(lock);
    }
    t.Waiting = false;
    // A due timer ends the wait so that Retrieve can produce its message.
    if (due != UINT64_MAX && !TimeIsVirtual() && NowMs() >= due)
      return;
  }
}

// GetMessage reads this before Retrieve. A post that lands between a failed Retrieve and the wait
// changes WakeSeq, so WaitForWork returns at once instead of missing it.
std::uint64_t CurrentSeq(TThread& t)
{
  std::lock_guard<std::mutex> lock(t.M);
  return t.WakeSeq;
}

}  // namespace

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
  // A null window makes this a thread message to the calling thread.
  if (!hwnd)
    return PostThreadMessage(CurrentThreadId(), msg, wParam, lParam);
  MSG m;
  m.message = msg;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = DWORD(NowMs());
  // Targets are collected under the core lock, and the posting happens after that lock is
  // released.
  std::vector<std::pair<HWND, std::shared_ptr<TThread>>> targets;
  {
    std::lock_guard<std::recursive_mutex> cl(Core().Lock);
    m.pt = Core().CursorPos;
    if (hwnd == HWND_BROADCAST) {
      // A broadcast goes to each top-level child of the desktop under its own handle.
      for (TWnd* w : Core().Desktop->Children)
        targets.emplace_back(w->Handle, w->Thread);
    } else {
      TWnd* w = ResolveLocal(hwnd);
      // A window that is being destroyed refuses new posts.
      if (!w || w->Destroying)
        return FALSE;
      targets.emplace_back(hwnd, w->Thread);
    }
  }
  bool ok = true;
  for (auto& [h, t] : targets) {
    m.hwnd = h;
    // PostTo is evaluated before `&& ok`, so one failure does not stop delivery to the remaining
    // targets; it only makes the result FALSE.
    ok = PostTo(*t, m) && ok;
  }
  return ok;
}

BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam)
{
  std::shared_ptr<TThread> t;
  MSG m;
  {
    std::lock_guard<std::recursive_mutex> cl(Core().Lock);
    auto it = Core().Threads.find(threadId);
    if (it == Core().Threads.end())
      return FALSE;
    t = it->second;
    m.pt = Core().CursorPos;
  }
  m.message = msg;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = DWORD(NowMs());
  return PostTo(*t, m);
}

void PostQuitMessage(int exitCode)
{
  TThread& t = CurrentThread();
  std::lock_guard<std::mutex> lock(t.M);
  // The quit request is a flag rather than a queue entry, so a second call only replaces the exit
  // code.
  t.Quit = true;
  t.QuitCode = exitCode;
  Wake(t);
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags)
{
  MSG m;
  if (!Retrieve(CurrentThread(), &m, hwnd, filterMin, filterMax, removeFlags))
    return FALSE;
  // A null msg still retrieves the message, and with PM_REMOVE still consumes it.
  if (msg)
    *msg = m;
  return TRUE;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax)
{
  // An invalid window filter returns -1 without waiting; null and -1 are accepted as filters.
  if (hwnd && hwnd != reinterpret_cast<HWND>(-1) && !IsWindow(hwnd))
    return -1;
  TThread& t = CurrentThread();
  MSG m;
  for (;;) {
    std::uint64_t seen = CurrentSeq(t);
    if (Retrieve(t, &m, hwnd, filterMin, filterMax, PM_REMOVE))
      break;
    WaitForWork(t, seen);
  }
  if (msg)
    *msg = m;
  // Returns FALSE only for WM_QUIT, after the message has been removed.
  return m.message == WM_QUIT ? FALSE : TRUE;
}

BOOL WaitMessage()
{
  TThread& t = CurrentThread();
  std::uint64_t seen = CurrentSeq(t);
  ProcessSentMessages(t);
  MSG m;
  // When a message is already available, this returns at once and leaves the message queued.
  if (Retrieve(t, &m, nullptr, 0, 0, PM_NOREMOVE))
    return TRUE;
  WaitForWork(t, seen);
  return TRUE;
}

DWORD GetQueueStatus(UINT flags)
{
  TThread& t = CurrentThread();
  UINT status = 0;
  {
    std::lock_guard<std::mutex> lock(t.M);
    if (!t.Posted.empty())
      status |= QS_POSTMESSAGE;
    if (!t.Sent.empty())
      status |= QS_SENDMESSAGE;
    // Every input message that is neither a key nor a mouse move is counted as a mouse button.
    for (auto& i : t.Input)
      status |= i.Msg.message >= WM_KEYFIRST && i.Msg.message <= WM_KEYLAST
                    ? QS_KEY
                    : (i.Msg.message == WM_MOUSEMOVE || i.Msg.message == WM_NCMOUSEMOVE ? QS_MOUSEMOVE : QS_MOUSEBUTTON);
    std::uint64_t now = NowMs();
    for (auto& timer : t.Timers)
      if (timer.Due <= now)
        status |= QS_TIMER;
  }
  {
    std::lock_guard<std::recursive_mutex> cl(Core().Lock);
    if (t.NeedPaint > 0)
      status |= QS_PAINT;
    // Pending raw display events count as QS_INPUT only for a thread that ThreadTakesInput
    // accepts.
    if (!Core().Raw.empty() && ThreadTakesInput(t))
      status |= QS_INPUT;
  }
  status &= flags;
  // Both words carry the same status after the mask: a message kind that is present counts as both
  // present and new.
  return MAKELONG(WORD(status), WORD(status));
}

DWORD GetMessagePos()
{
  TThread& t = CurrentThread();
  // Each coordinate is truncated to a signed 16-bit value, with x in the low word.
  return MAKELONG(WORD(SHORT(t.LastPos.x)), WORD(SHORT(t.LastPos.y)));
}

LONG GetMessageTime() { return LONG(CurrentThread().LastTime); }

UINT RegisterWindowMessage(LPCSTR name)
{
  // A null or empty name gets 0.
  if (!name || !*name)
    return 0;
  std::string key(name);
  // Lowercasing the key makes registration case-insensitive, so "MyMsg" and "MYMSG" get the same
  // id.
  for (char& c : key)
    c = char(std::tolower(static_cast<unsigned char>(c)));
  std::lock_guard<std::recursive_mutex> cl(Core().Lock);
  auto& map = Core().RegisteredMessages;
  auto it = map.find(key);
  if (it != map.end())
    return it->second;
  // Once the counter has passed 0xFFFF, new names get 0; names already registered still return
  // their id.
  if (Core().NextMessage > 0xFFFF)
    return 0;
  UINT id = Core().NextMessage++;
  map.emplace(key, id);
  return id;
}

LRESULT DispatchMessage(const MSG* msg)
{
  if (!msg)
    return 0;
  // A WM_TIMER with a zero lParam is not handled here and goes to the window procedure like any
  // other message.
  if (msg->message == WM_TIMER && msg->lParam) {
    // Only a procedure that a live timer of this thread was set with is
    // called: a posted WM_TIMER must not make us jump to any address.
    TIMERPROC proc = nullptr;
    TThread& t = CurrentThread();
    {
      std::lock_guard<std::mutex> lock(t.M);
      for (auto& timer : t.Timers)
        if (timer.Hwnd == msg->hwnd && timer.Id == msg->wParam &&
            reinterpret_cast<LPARAM>(timer.Proc) == msg->lParam)
          proc = timer.Proc;
    }
    if (proc)
      proc(msg->hwnd, WM_TIMER, msg->wParam, DWORD(NowMs()));
    // A timer message handled this way always returns 0, whether or not a matching procedure was
    // found.
    return 0;
  }
  if (!msg->hwnd)
    return 0;
  WNDPROC proc;
  {
    TThread& me = CurrentThread();
    std::lock_guard<std::recursive_mutex> cl(Core().Lock);
    TWnd* w = ResolveLocal(msg->hwnd);
    // Messages for windows of other threads are not dispatched.
    if (!w || w->Thread.get() != &me)
      return 0;
    proc = w->WndProc;
  }
  // The procedure is read under the lock and called after the lock is released, so window
  // procedures can reenter the core. A window with no procedure goes to DefWindowProc.
  return proc ? proc(msg->hwnd, msg->message, msg->wParam, msg->lParam)
              : DefWindowProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}
