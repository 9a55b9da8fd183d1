// Display events turned into messages when a thread asks for its next one:
// routing by capture and hit test, double clicks, activation by click, mouse
// leave and hover tracking, and the display's input entry points.
#include "platform/win/window/Input.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/win/window/DisplayBackend.h"
#include "platform/win/window/MessageQueue.h"
#include "platform/win/window/SystemInfo.h"
#include "platform/win/window/VirtualKeys.h"
#include "platform/win/window/WindowPos.h"
#include "platform/win/window/WindowTree.h"
#include "platform/win/window/detail/Core.h"
#include "platform/win/window/detail/InputMethodState.h"

using namespace wincore;

namespace {

// Stamps a display event with the time and a copy of the async key state, so that when it is
// cooked later its keys are as they were when it happened. It then appends the event to the shared
// raw queue and wakes every waiting thread. Once 4096 events are pending, the oldest one is
// dropped before the new one is added.
void PushRaw(TRawInput ev)
{
  TCore& core = Core();
  {
    std::lock_guard<std::recursive_mutex> cl(core.Lock);
    ev.Time = DWORD(NowMs());
    std::memcpy(ev.Keys, core.AsyncKeys, sizeof ev.Keys);
    // Nobody is taking input (no visible window): keep the newest events only.
    if (core.Raw.size() >= 4096)
      core.Raw.pop_front();
    core.Raw.push_back(ev);
  }
  // Called after the lock scope ends, so the wake does not happen under the core lock.
  WakeAll();
}

// Builds the MK_ flags of a mouse message from a key-state snapshot. Only the high bit (0x80, key
// down) of each entry counts. The toggle bit is ignored.
WPARAM MouseKeys(const BYTE* keys)
{
  WPARAM mk = 0;
  if (keys[VK_LBUTTON] & 0x80)
    mk |= MK_LBUTTON;
  if (keys[VK_RBUTTON] & 0x80)
    mk |= MK_RBUTTON;
  if (keys[VK_MBUTTON] & 0x80)
    mk |= MK_MBUTTON;
  if (keys[VK_SHIFT] & 0x80)
    mk |= MK_SHIFT;
  if (keys[VK_CONTROL] & 0x80)
    mk |= MK_CONTROL;
  return mk;
}

// Appends a cooked message, with its key snapshot, to the input list of the thread that owns
// target, then wakes that thread. A handle that no longer resolves drops the message. The owner is
// looked up under the core lock, and only the owner's mutex is held while pushing.
void Deliver(HWND target, const MSG& m, const BYTE* keys)
{
  std::shared_ptr<TThread> t;
  {
    std::lock_guard<std::recursive_mutex> cl(Core().Lock);
    TWnd* w = ResolveLocal(target);
    if (!w)
      return;
    t = w->Thread;
  }
  std::lock_guard<std::mutex> lock(t->M);
  TInputMsg im;
  im.Msg = m;
  std::memcpy(im.Keys, keys, sizeof im.Keys);
  t->Input.push_back(im);
  Wake(*t);
}

void PostLeave(HWND hwnd, bool nonClient)
{
  PostMessage(hwnd, nonClient ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
}

// Removes the hover timer of hwnd, if it has one, from its owner thread's timer list.
void StopHoverTimer(HWND hwnd)
{
  std::shared_ptr<TThread> t;
  {
    std::lock_guard<std::recursive_mutex> cl(Core().Lock);
    TWnd* w = ResolveLocal(hwnd);
    if (!w)
      return;
    t = w->Thread;
  }
  std::lock_guard<std::mutex> lock(t->M);
  t->Timers.erase(std::remove_if(t->Timers.begin(), t->Timers.end(),
                                 [&](const TTimer& x) { return x.Hwnd == hwnd && x.Id == HoverTimerId; }),
                  t->Timers.end());
}

// Restarts an existing hover timer of hwnd by moving its due time, or adds a new timer with that
// interval. Only the newly added timer wakes the thread.
void StartHoverTimer(HWND hwnd, DWORD time)
{
  std::shared_ptr<TThread> t;
  {
    std::lock_guard<std::recursive_mutex> cl(Core().Lock);
    TWnd* w = ResolveLocal(hwnd);
    if (!w)
      return;
    t = w->Thread;
  }
  std::lock_guard<std::mutex> lock(t->M);
  for (auto& timer : t->Timers)
    if (timer.Hwnd == hwnd && timer.Id == HoverTimerId) {
      timer.Due = NowMs() + time;
      return;
    }
  TTimer timer;
  timer.Hwnd = hwnd;
  timer.Id = HoverTimerId;
  timer.Interval = time;
  timer.Due = NowMs() + time;
  t->Timers.push_back(timer);
  Wake(*t);
}

// Mouse leave and hover tracking: the window under the pointer (and whether
// the pointer is in its client area) decides.
void UpdateTracking(HWND under, bool inClient)
{
  // Works on a copy of the track state, so the timer and leave calls below run without the core
  // lock.
  TMouseTrack track;
  {
    std::lock_guard<std::recursive_mutex> cl(Core().Lock);
    track = Core().Track;
  }
  if (!track.Hwnd)
    return;
  bool nonClient = track.Flags & TME_NONCLIENT;
  // The pointer is inside only when it is over the tracked window and in the part that was asked
  // for: the client area normally, or the frame with TME_NONCLIENT. For example, TME_NONCLIENT
  // tracking with the pointer in the client area gives inClient = nonClient = true, so inside is
  // false.
  bool inside = under == track.Hwnd && inClient != nonClient;
  if (!inside) {
    {
      std::lock_guard<std::recursive_mutex> cl(Core().Lock);
      // Leaving ends tracking completely, so one request yields at most one leave message.
      // Tracking again takes a new TrackMouseEvent call.
      Core().Track = {};
    }
    StopHoverTimer(track.Hwnd);
    if (track.Flags & TME_LEAVE)
      PostLeave(track.Hwnd, nonClient);
  } else if (track.Flags & TME_HOVER) {
    // While the pointer stays inside, each mouse event pushes the hover timer's due time forward
    // again.
    StartHoverTimer(track.Hwnd, track.HoverTime);
  }
}

// Indexed by ButtonIndex: 0 left, 1 right, 2 middle, matching vks in InputMouseButton. CookMouse
// adds 1 to get the up message and 2 to get the double-click message.
const UINT ButtonDown[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
const UINT NcButtonDown[3] = {WM_NCLBUTTONDOWN, WM_NCRBUTTONDOWN, WM_NCMBUTTONDOWN};

// Turns one raw mouse event into a message. Wheel events go to the capture window, else the focus
// window, else the active window. Other events are hit-tested. Capture overrides the target and
// counts as client. A disabled root beeps on a press and delivers nothing. A press on an inactive
// top-level root asks WM_MOUSEACTIVATE first. Double clicks are detected before delivery.
void CookMouse(const TRawInput& ev)
{
  TCore& core = Core();
  HWND capture;
  {
    std::lock_guard<std::recursive_mutex> cl(core.Lock);
    // A stale capture handle counts as no capture.
    capture = ResolveLocal(core.Capture) ? core.Capture : nullptr;
  }
  if (ev.Kind == TRawInput::Wheel) {
    HWND target;
    {
      std::lock_guard<std::recursive_mutex> cl(core.Lock);
      target = capture ? capture : (ResolveLocal(core.Focus) ? core.Focus : core.Active);
    }
    if (!target)
      return;
    MSG m;
    m.hwnd = target;
    m.message = WM_MOUSEWHEEL;
    // The delta goes through SHORT into the high word. The lParam carries screen coordinates, not
    // client ones.
    m.wParam = MAKEWPARAM(WORD(MouseKeys(ev.Keys)), WORD(SHORT(ev.Delta)));
    m.lParam = MAKELPARAM(WORD(SHORT(ev.Pt.x)), WORD(SHORT(ev.Pt.y)));
    m.time = ev.Time;
    m.pt = ev.Pt;
    Deliver(target, m, ev.Keys);
    return;
  }
  LRESULT hit = HTCLIENT;
  // An event from outside the display's windows skips hit testing, so under is null and any
  // tracking ends.
  HWND under = ev.Outside ? nullptr : HitTestTree(ev.Pt, &hit, nullptr);
  UpdateTracking(under, hit == HTCLIENT && !ev.Outside);
  HWND target = capture ? capture : under;
  // While captured, the window always gets client messages, even when the pointer is over a frame
  // or another window.
  if (capture)
    hit = HTCLIENT;
  if (!target)
    return;
  bool rootDisabled;
  UINT clsStyle = 0;
  HWND root;
  {
    std::lock_guard<std::recursive_mutex> cl(core.Lock);
    TWnd* w = ResolveLocal(target);
    if (!w)
      return;
    TWnd* r = RootOf(w);
    root = r->Handle;
    rootDisabled = (r->Style & WS_DISABLED) != 0;
    clsStyle = w->Class ? w->Class->Style : 0;
  }
  // A disabled root is ignored while a capture is set.
  if (rootDisabled && !capture)
    hit = HTERROR;
  bool client = hit == HTCLIENT;
  UINT msg;
  if (ev.Kind == TRawInput::MouseMove)
    msg = client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE;
  else
    msg = (client ? ButtonDown : NcButtonDown)[ev.ButtonIndex] + (ev.Down ? 0 : 1);
  if (!capture)
    SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(WORD(SHORT(hit)), WORD(msg)));
  if (hit == HTERROR) {
    if (ev.Kind == TRawInput::Button && ev.Down)
      MessageBeep(0);
    return;
  }
  if (ev.Kind == TRawInput::Button && ev.Down) {
    bool inactive;
    {
      std::lock_guard<std::recursive_mutex> cl(core.Lock);
      TWnd* r = ResolveLocal(root);
      // Only a press inside the display, whose root is a top-level window that is not already
      // active, goes through activation.
      inactive = r && core.Active != root && IsTopLevel(r) && !ev.Outside;
    }
    if (inactive) {
      LRESULT ma = SendMessage(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(root), MAKELPARAM(WORD(SHORT(hit)), WORD(msg)));
      // An answer of 0 counts as MA_ACTIVATE. A root with WS_EX_NOACTIVATE is not activated, but
      // its click still goes through unless an EAT answer was given.
      if (ma == 0)
        ma = MA_ACTIVATE;
      if (ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT) {
        bool canActivate;
        {
          std::lock_guard<std::recursive_mutex> cl(core.Lock);
          TWnd* r = ResolveLocal(root);
          canActivate = r && !(r->ExStyle & WS_EX_NOACTIVATE);
        }
        if (canActivate) {
          ActivateWindow(root, true);
        }
      }
      // An EAT answer swallows the click: no message is delivered and the double-click state is
      // left unchanged.
      if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT)
        return;
    }
    // Double clicks: the same button on the same window, soon enough and near enough.
    bool dbl = false;
    {
      std::lock_guard<std::recursive_mutex> cl(core.Lock);
      int dx = std::abs(ev.Pt.x - core.LastClickPt.x);
      int dy = std::abs(ev.Pt.y - core.LastClickPt.y);
      // Near means within half the double-click rectangle on each axis. For example, with
      // SM_CXDOUBLECLK = 4, the presses may be at most 2 pixels apart horizontally.
      bool near = dx <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 && dy <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
      // Unsigned DWORD subtraction gives the right gap even when the millisecond clock has wrapped
      // between the two presses.
      bool soon = ev.Time - core.LastClickTime <= GetDoubleClickTime();
      bool allowed = !client || (clsStyle & CS_DBLCLKS);
      // Client clicks need CS_DBLCLKS, while frame clicks always qualify. LastClickWasDouble makes
      // a third quick press start a new pair instead of being a second double click.
      dbl = allowed && !core.LastClickWasDouble && core.LastClickWnd == target && core.LastClickMsg == msg && near && soon;
      core.LastClickWnd = target;
      core.LastClickMsg = msg;
      core.LastClickTime = ev.Time;
      core.LastClickPt = ev.Pt;
      core.LastClickWasDouble = dbl;
    }
    if (dbl)
      msg += 2;
  }
  MSG m;
  m.hwnd = target;
  m.message = msg;
  m.time = ev.Time;
  m.pt = ev.Pt;
  // Client messages carry MK_ flags and client coordinates. Non-client messages carry the hit code
  // and screen coordinates.
  if (client) {
    TPoint p = ev.Pt;
    ScreenToClient(target, &p);
    m.wParam = MouseKeys(ev.Keys);
    m.lParam = MAKELPARAM(WORD(SHORT(p.x)), WORD(SHORT(p.y)));
  } else {
    m.wParam = WPARAM(hit);
    m.lParam = MAKELPARAM(WORD(SHORT(ev.Pt.x)), WORD(SHORT(ev.Pt.y)));
  }
  Deliver(target, m, ev.Keys);
}

// Key messages go to the focus window, or to the active window when nothing has focus. With no
// focus, every key becomes a system key message.
void CookKey(const TRawInput& ev)
{
  TCore& core = Core();
  HWND target;
  bool noFocus;
  {
    std::lock_guard<std::recursive_mutex> cl(core.Lock);
    noFocus = !ResolveLocal(core.Focus);
    target = noFocus ? (ResolveLocal(core.Active) ? core.Active : nullptr) : core.Focus;
  }
  if (ev.Vk == VK_PROCESSKEY && ev.Down)
    NoteProcessedKeyCooked(target, ev.Time);
  if (!target)
    return;
  bool alt = ev.Keys[VK_MENU] & 0x80;
  bool ctrl = ev.Keys[VK_CONTROL] & 0x80;
  // Alt without Ctrl, F10, or an Alt key itself makes WM_SYSKEY messages instead of WM_KEY ones.
  bool sys = (alt && !ctrl) || ev.Vk == VK_F10 || ev.Vk == VK_MENU || ev.Vk == VK_LMENU || ev.Vk == VK_RMENU || noFocus;
  MSG m;
  m.hwnd = target;
  m.message = ev.Down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  // Side-specific Alt, Shift and Ctrl keys are reported under their common codes.
  m.wParam = ev.Vk == VK_LMENU || ev.Vk == VK_RMENU ? VK_MENU
             : ev.Vk == VK_LSHIFT || ev.Vk == VK_RSHIFT ? VK_SHIFT
             : ev.Vk == VK_LCONTROL || ev.Vk == VK_RCONTROL ? VK_CONTROL
                                                            : ev.Vk;
  // The repeat count of 1 fills the low word and the low byte of the scan code goes in bits 16 to
  // 23. A release always sets the repeat bit, since the key was down before it.
  LPARAM l = 1 | (LPARAM(ev.Scan & 0xFF) << 16);
  if (ev.Extended)
    l |= KF_EXTENDED_BIT;
  if (alt)
    l |= KF_ALTDOWN_BIT;
  if (!ev.Down || ev.Repeat)
    l |= KF_REPEAT_BIT;
  if (!ev.Down)
    l |= KF_UP_BIT;
  m.lParam = LPARAM(DWORD(l));
  // The character rides along only on presses.
  m.lPrivate = ev.Down ? ev.Char : 0;
  m.time = ev.Time;
  m.pt = ev.Pt;
  Deliver(target, m, ev.Keys);
}

// Whether a retrieval of messages Lo..Hi (0, 0: every message) can take what
// an event of this kind becomes. A mouse event becomes a client or a
// non-client mouse message, decided only when it is cooked.
bool RangeTakesInputOf(TRawInput::TKind Kind, UINT Lo, UINT Hi)
{
  if (Lo == 0 && Hi == 0)
    return true;
  // The two inclusive ranges overlap when each one starts no later than the other ends. For
  // example, Lo = Hi = WM_KEYDOWN overlaps WM_KEYFIRST..WM_KEYLAST.
  auto overlaps = [&](UINT First, UINT Last) { return Lo <= Last && Hi >= First; };
  switch (Kind) {
    case TRawInput::Key:
      return overlaps(WM_KEYFIRST, WM_KEYLAST);
    case TRawInput::AppActivation:
      // An activation event is taken by a retrieval of any range.
      return true;
    default:
      return overlaps(WM_MOUSEFIRST, WM_MOUSELAST) || overlaps(WM_NCMOUSEMOVE, WM_NCMBUTTONDBLCLK);
  }
}

}  // namespace

namespace wincore {

// A thread takes input when it owns a visible top-level window (a desktop child) or holds the
// capture. It reads the core without locking, and its caller here holds the core lock.
bool ThreadTakesInput(TThread& t)
{
  for (TWnd* w : Core().Desktop->Children)
    if (w->Thread.get() == &t && (w->Style & WS_VISIBLE))
      return true;
  TWnd* c = ResolveLocal(Core().Capture);
  return c && c->Thread.get() == &t;
}

// Pops and cooks the oldest raw event for the calling thread. It returns false when the queue is
// empty, when the thread takes no input, or when the front event cannot become a message in
// Lo..Hi. Only the front event is examined, so a filtered retrieval never reorders events: a mouse
// event at the front holds back keys queued after it.
bool CookNextRawInput(UINT Lo, UINT Hi)
{
  TRawInput ev;
  {
    std::lock_guard<std::recursive_mutex> cl(Core().Lock);
    if (Core().Raw.empty() || !ThreadTakesInput(CurrentThread()))
      return false;
    if (!RangeTakesInputOf(Core().Raw.front().Kind, Lo, Hi))
      return false;
    ev = Core().Raw.front();
    Core().Raw.pop_front();
  }
  switch (ev.Kind) {
    case TRawInput::Key:
      CookKey(ev);
      break;
    case TRawInput::AppActivation:
      if (ev.Down) {
        HWND target = nullptr;
        {
          std::lock_guard<std::recursive_mutex> cl(Core().Lock);
          // The first visible, activatable desktop child in Children order becomes active.
          for (TWnd* w : Core().Desktop->Children)
            if ((w->Style & WS_VISIBLE) && !(w->ExStyle & WS_EX_NOACTIVATE)) {
              target = w->Handle;
              break;
            }
        }
        // The window becomes active before WM_ACTIVATEAPP goes out, as in
        // ActivateWindow: whoever handles it finds the active window set.
        if (target)
          ActivateWindow(target, false);
        SendActivateApp(true);
      } else {
        ActivateWindow(nullptr, false);
        SendActivateApp(false);
      }
      break;
    default:
      CookMouse(ev);
      break;
  }
  return true;
}

}  // namespace wincore

// TME_QUERY reports the current tracking. TME_CANCEL clears the requested bits when hwnd is the
// tracked window, and clears all tracking once no leave or hover bit remains. Otherwise tracking
// starts only if the pointer is already in the requested part; if it is not, the leave message is
// posted at once.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track)
{
  if (!track || track->cbSize < sizeof(TRACKMOUSEEVENT))
    return FALSE;
  TCore& core = Core();
  if (track->dwFlags & TME_QUERY) {
    std::lock_guard<std::recursive_mutex> cl(core.Lock);
    track->dwFlags = core.Track.Flags;
    track->hwndTrack = core.Track.Hwnd;
    track->dwHoverTime = core.Track.HoverTime;
    return TRUE;
  }
  HWND hwnd = track->hwndTrack;
  if (track->dwFlags & TME_CANCEL) {
    {
      std::lock_guard<std::recursive_mutex> cl(core.Lock);
      if (core.Track.Hwnd == hwnd)
        core.Track.Flags &= ~(track->dwFlags & (TME_LEAVE | TME_HOVER));
      if (!(core.Track.Flags & (TME_LEAVE | TME_HOVER)))
        core.Track = {};
    }
    // The hover timer of hwnd is stopped whether or not hwnd was the tracked window.
    if (track->dwFlags & TME_HOVER)
      StopHoverTimer(hwnd);
    return TRUE;
  }
  bool inside;
  bool nonClient = track->dwFlags & TME_NONCLIENT;
  DWORD hover = track->dwHoverTime == HOVER_DEFAULT ? 400 : track->dwHoverTime;
  {
    std::lock_guard<std::recursive_mutex> cl(core.Lock);
    TWnd* w = ResolveLocal(hwnd);
    if (!w)
      return FALSE;
    TPoint pt = core.CursorPos;
    // A pointer over a window whose parent chain is not visible counts as outside.
    bool inWindow = IsVisibleChain(w) && ContainsScreenPoint(w, pt);
    bool inClient = ScreenClientRect(w).Contains(pt);
    inside = inWindow && inClient != nonClient;
    if (inside) {
      core.Track.Hwnd = hwnd;
      // Only the three tracking bits are stored, so TME_CANCEL and TME_QUERY never persist.
      core.Track.Flags = track->dwFlags & (TME_LEAVE | TME_HOVER | TME_NONCLIENT);
      core.Track.HoverTime = hover;
    }
  }
  if (!inside) {
    // Asked for a window the pointer is not over: it has left already.
    if (track->dwFlags & TME_LEAVE)
      PostLeave(hwnd, nonClient);
    return TRUE;
  }
  if (track->dwFlags & TME_HOVER)
    StartHoverTimer(hwnd, hover);
  return TRUE;
}

// The common-controls name of the same function: one address under both names.
BOOL _TrackMouseEvent(TRACKMOUSEEVENT* track) __attribute__((alias("TrackMouseEvent")));

// A clipped point is clamped inside the clip rectangle, whose right and bottom edges are
// exclusive. The std::max call keeps the bounds ordered for an empty rectangle. For example, clip
// (0, 0, 100, 50) and point (150, -5) give (99, 0).
void InputMouseMove(TPoint p)
{
  {
    std::lock_guard<std::recursive_mutex> cl(Core().Lock);
    if (Core().CursorClipped) {
      const TRect& r = Core().CursorClip;
      p.x = std::clamp(p.x, r.Left, std::max(r.Left, r.Right - 1));
      p.y = std::clamp(p.y, r.Top, std::max(r.Top, r.Bottom - 1));
    }
    Core().CursorPos = p;
  }
  TRawInput ev;
  ev.Kind = TRawInput::MouseMove;
  ev.Pt = p;
  PushRaw(ev);
}

void InputMouseButton(int button, bool down)
{
  if (button < 0 || button > 2)
    return;
  static const BYTE vks[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
  TRawInput ev;
  {
    std::lock_guard<std::recursive_mutex> cl(Core().Lock);
    // Mouse buttons store only the down bit and clear the toggle bit. Keys in InputKey keep their
    // toggle bit.
    Core().AsyncKeys[vks[button]] = down ? 0x80 : 0;
    ev.Pt = Core().CursorPos;
  }
  ev.Kind = TRawInput::Button;
  ev.ButtonIndex = button;
  ev.Down = down;
  PushRaw(ev);
}

void InputMouseWheel(int delta)
{
  TRawInput ev;
  {
    std::lock_guard<std::recursive_mutex> cl(Core().Lock);
    ev.Pt = Core().CursorPos;
  }
  ev.Kind = TRawInput::Wheel;
  ev.Delta = delta;
  PushRaw(ev);
}

// Updates the async key state before queueing. Repeat is set when a press arrives while the key is
// already down.
void InputKey(BYTE vk, bool down, DWORD character, WORD scanCode, bool extended)
{
  TRawInput ev;
  {
    std::lock_guard<std::recursive_mutex> cl(Core().Lock);
    BYTE* keys = Core().AsyncKeys;
    ev.Repeat = down && (keys[vk] & 0x80);
    auto set = [&](BYTE k) {
      if (down && !(keys[k] & 0x80))
        keys[k] ^= 1;  // the toggle flips on each press
      // For example, from 0x00 a press gives 0x81, the release gives 0x01, and the next press
      // gives 0x80. Repeated presses do not flip the toggle because the key is already down.
      keys[k] = BYTE((keys[k] & 1) | (down ? 0x80 : 0));
    };
    set(vk);
    // The side-specific keys move their common key too.
    if (vk == VK_LSHIFT || vk == VK_RSHIFT)
      set(VK_SHIFT);
    if (vk == VK_LCONTROL || vk == VK_RCONTROL)
      set(VK_CONTROL);
    if (vk == VK_LMENU || vk == VK_RMENU)
      set(VK_MENU);
    ev.Pt = Core().CursorPos;
  }
  ev.Kind = TRawInput::Key;
  ev.Vk = vk;
  ev.Down = down;
  ev.Char = character;
  ev.Scan = scanCode;
  ev.Extended = extended;
  PushRaw(ev);
}

void InputAppActivation(bool active)
{
  TRawInput ev;
  ev.Kind = TRawInput::AppActivation;
  ev.Down = active;
  PushRaw(ev);
}

// A move reported by the display is applied on the owner's thread as a SetWindowPos that keeps the
// z-order and activation. Windows that are not top-level are ignored.
void InputWindowMoved(HWND hwnd, const TRect& r)
{
  std::shared_ptr<TThread> owner;
  {
    std::lock_guard<std::recursive_mutex> cl(Core().Lock);
    TWnd* w = ResolveLocal(hwnd);
    if (!w || !IsTopLevel(w))
      return;
    owner = w->Thread;
  }
  QueueTask(*owner, [hwnd, r] {
    SetWindowPos(hwnd, nullptr, r.Left, r.Top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  });
}

void InputCloseRequest(HWND hwnd)
{
  std::lock_guard<std::recursive_mutex> cl(Core().Lock);
  TWnd* w = ResolveLocal(hwnd);
  // The close request is posted as SC_CLOSE, so it goes through WM_SYSCOMMAND and its CBT hook
  // instead of closing the window directly.
  if (w && IsTopLevel(w))
    PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void InputWindowActivated(HWND hwnd)
{
  std::shared_ptr<TThread> owner;
  {
    std::lock_guard<std::recursive_mutex> cl(Core().Lock);
    TWnd* w = ResolveLocal(hwnd);
    if (!w || !IsTopLevel(w))
      return;
    owner = w->Thread;
  }
  // The task looks the window up again when it runs, so a window destroyed or hidden in between is
  // skipped.
  QueueTask(*owner, [hwnd] {
    HWND target = hwnd;
    {
      std::lock_guard<std::recursive_mutex> cl(Core().Lock);
      TWnd* w = ResolveLocal(hwnd);
      if (!w || !(w->Style & WS_VISIBLE))
        return;
      // A window disabled by a modal one passes the activation to it.
      if (w->Style & WS_DISABLED) {
        target = nullptr;
        // A disabled window hands activation to the first visible, enabled, activatable desktop
        // window it owns. If there is none, nothing is activated.
        for (TWnd* c : Core().Desktop->Children)
          if (c->Owner == w && (c->Style & WS_VISIBLE) && !(c->Style & WS_DISABLED) &&
              !(c->ExStyle & WS_EX_NOACTIVATE)) {
            target = c->Handle;
            break;
          }
        if (!target)
          return;
      }
    }
    ActivateWindow(target, false);
  });
}

void InputMouseOutside(TPoint p, int button, bool down)
{
  static const BYTE vks[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
  TRawInput ev;
  {
    std::lock_guard<std::recursive_mutex> cl(Core().Lock);
    Core().CursorPos = p;
    if (button >= 0 && button <= 2)
      Core().AsyncKeys[vks[button]] = down ? 0x80 : 0;
  }
  // A button index outside 0..2 turns the event into a move. Outside makes CookMouse skip hit
  // testing.
  ev.Kind = button >= 0 && button <= 2 ? TRawInput::Button : TRawInput::MouseMove;
  ev.ButtonIndex = button >= 0 && button <= 2 ? button : 0;
  ev.Down = down;
  ev.Pt = p;
  ev.Outside = true;
  PushRaw(ev);
}

void InputCaptureLost()
{
  HWND capture;
  std::shared_ptr<TThread> owner;
  {
    std::lock_guard<std::recursive_mutex> cl(Core().Lock);
    TWnd* w = ResolveLocal(Core().Capture);
    if (!w)
      return;
    capture = w->Handle;
    owner = w->Thread;
  }
  // The task checks that the same window still holds the capture when it runs, so a capture taken
  // again meanwhile is not released.
  QueueTask(*owner, [capture] {
    if (GetCapture() != capture)
      return;
    ReleaseCapture();
    // A loop that holds the capture looks at it when its next message comes:
    // give it one.
    PostMessage(capture, WM_NULL, 0, 0);
  });
}

void InputDisplayChanged()
{
  TDisplayBackend* display = CurrentDisplayBackend();
  if (!display)
    return;
  auto monitors = display->Monitors();
  if (monitors.empty())
    return;
  // The desktop window and its client area take the bounds of the first monitor in the list. The
  // broadcast packs that width and height, each cut to 16 bits.
  TRect screen = monitors.front().Bounds;
  {
    std::lock_guard<std::recursive_mutex> cl(Core().Lock);
    Core().Desktop->Rect = Core().Desktop->Client = screen;
  }
  PostMessage(HWND_BROADCAST, WM_DISPLAYCHANGE, 32, MAKELPARAM(WORD(screen.Width()), WORD(screen.Height())));
}
