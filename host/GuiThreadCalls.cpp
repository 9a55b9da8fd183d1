#include "host/GuiThreadCalls.h"

#include <chrono>
#include <deque>
#include <mutex>

#include "platform/base/ThreadId.h"
#include "platform/classes/Messages.h"
#include "platform/classes/controls/ControlTypes.h"
#include "platform/classes/forms/AllocateHWnd.h"
#include "platform/win/window/MessageQueue.h"
#include "platform/win/window/Timers.h"
#include "platform/win/window/window.h"

namespace {

// A plug-in's thread that calls without end must not fill the memory.
constexpr std::size_t MaxWaitingCalls = 10000;
// Nor hold the window: the calls run a slice of this long at a time, and
// what else the window has to do goes on between two slices.
constexpr auto SliceLength = std::chrono::milliseconds(10);
constexpr UINT WM_RUNGUICALLS = WM_USER + 0x3C1;
constexpr UINT_PTR NextSliceTimer = 1;

// Lives as long as the process: a plug-in's thread may call at any moment,
// also after the host ended.
class TGuiThreadCalls {
public:
  void Attach()
  {
    Detach();
    HWND window = AllocateHWnd(TWndMethod(this, &TGuiThreadCalls::WndProc));
    std::lock_guard<std::mutex> lock(FLock);
    FWindow = window;
    FThread = GetCurrentThreadId();
    FWakePending = false;
  }
  void Detach()
  {
    HWND window;
    {
      std::lock_guard<std::mutex> lock(FLock);
      window = FWindow;
      FWindow = nullptr;
      FThread = 0;
      FCalls.clear();
    }
    if (window)
      DeallocateHWnd(window);
  }
  bool OnGuiThread()
  {
    std::lock_guard<std::mutex> lock(FLock);
    return FThread == 0 || FThread == GetCurrentThreadId();
  }
  bool Post(std::function<void()> Call)
  {
    std::lock_guard<std::mutex> lock(FLock);
    if (!FWindow || FCalls.size() >= MaxWaitingCalls)
      return false;
    FCalls.push_back(std::move(Call));
    // One wake-up at a time: the window runs the calls queued by then, a
    // slice at a time.
    if (!FWakePending)
      FWakePending = PostMessage(FWindow, WM_RUNGUICALLS, 0, 0) != FALSE;
    return true;
  }

private:
  void WndProc(TMessage& Message)
  {
    const HWND window = WindowOf();
    if (Message.Msg == WM_TIMER && Message.WParam == NextSliceTimer)
      KillTimer(window, NextSliceTimer);
    else if (Message.Msg != WM_RUNGUICALLS) {
      Message.Result = DefWindowProc(window, Message.Msg, Message.WParam, Message.LParam);
      return;
    }
    RunSlice(window);
  }

  // Whether calls wait for Window (FLock held). When none do, the wake-up is
  // over; a call that detached took the window and the calls with it.
  bool CallsWait(HWND Window)
  {
    if (FWindow != Window)
      return false;
    if (FCalls.empty()) {
      FWakePending = false;
      return false;
    }
    return true;
  }

  void RunSlice(HWND Window)
  {
    const auto end = std::chrono::steady_clock::now() + SliceLength;
    do {
      std::function<void()> call;
      {
        std::lock_guard<std::mutex> lock(FLock);
        if (!CallsWait(Window))
          return;
        call = std::move(FCalls.front());
        FCalls.pop_front();
      }
      call();
    } while (std::chrono::steady_clock::now() < end);
    {
      std::lock_guard<std::mutex> lock(FLock);
      if (!CallsWait(Window))
        return;
    }
    // The rest waits for the next slice. Posted messages come before input
    // and painting, a timer after them: while input or painting waits, the
    // next slice comes with a timer; otherwise it is posted (behind the
    // requests posted meanwhile).
    const bool windowWaits = (GetQueueStatus(QS_INPUT | QS_PAINT) & (QS_INPUT | QS_PAINT)) != 0;
    if (!windowWaits && PostMessage(Window, WM_RUNGUICALLS, 0, 0))
      return;
    if (SetTimer(Window, NextSliceTimer, USER_TIMER_MINIMUM, nullptr))
      return;
    // Neither way open: the next call of the plug-in wakes the window again.
    std::lock_guard<std::mutex> lock(FLock);
    FWakePending = false;
  }

  HWND WindowOf()
  {
    std::lock_guard<std::mutex> lock(FLock);
    return FWindow;
  }

  std::mutex FLock;
  HWND FWindow = nullptr;
  DWORD FThread = 0;
  // A wake-up message or the next slice's timer is on its way.
  bool FWakePending = false;
  std::deque<std::function<void()>> FCalls;
};

TGuiThreadCalls& Calls()
{
  static auto* calls = new TGuiThreadCalls;
  return *calls;
}

}  // namespace

void AttachGuiThreadCalls() { Calls().Attach(); }

void DetachGuiThreadCalls() { Calls().Detach(); }

bool OnGuiThread() { return Calls().OnGuiThread(); }

bool PostToGuiThread(std::function<void()> Call) { return Calls().Post(std::move(Call)); }
