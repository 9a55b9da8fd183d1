#include "platform/win/window/InputMethod.h"

#include <algorithm>
#include <deque>
#include <mutex>

#include "platform/win/window/Input.h"
#include "platform/win/window/Messages.h"
#include "platform/win/window/VirtualKeys.h"
#include "platform/win/window/detail/InputMethodState.h"

namespace {

// Keys the input method took, in order, from the display until their
// message is made, then until their message is handled. Bounded: messages
// dropped on their way (their window went) cannot make them grow.
constexpr std::size_t MaxKept = 64;

struct TProcessedKey {
  HWND Window;
  DWORD Time;
  BYTE Vk;
};

std::mutex Lock;
std::deque<BYTE> Reported;
std::deque<TProcessedKey> Queued;

thread_local HWND CurrentWindow = nullptr;
thread_local BYTE CurrentVk = 0;

template <class T>
void PushBounded(std::deque<T>& List, const T& Value)
{
  List.push_back(Value);
  if (List.size() > MaxKept)
    List.pop_front();
}

}  // namespace

void InputKeyToInputMethod(BYTE vk, WORD scanCode, bool extended)
{
  {
    std::lock_guard<std::mutex> lock(Lock);
    PushBounded(Reported, vk);
  }
  InputKey(VK_PROCESSKEY, true, 0, scanCode, extended);
}

UINT ImmGetVirtualKey(HWND hwnd)
{
  return hwnd && CurrentVk && CurrentWindow == hwnd ? CurrentVk : VK_PROCESSKEY;
}

namespace wincore {

void NoteProcessedKeyCooked(HWND target, DWORD time)
{
  std::lock_guard<std::mutex> lock(Lock);
  if (Reported.empty())
    return;
  BYTE vk = Reported.front();
  Reported.pop_front();
  if (target)
    PushBounded(Queued, TProcessedKey{target, time, vk});
}

void NoteKeyRetrieved(const MSG& msg)
{
  CurrentWindow = nullptr;
  CurrentVk = 0;
  if (msg.wParam != VK_PROCESSKEY || (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN))
    return;
  std::lock_guard<std::mutex> lock(Lock);
  auto it = std::find_if(Queued.begin(), Queued.end(),
                         [&](const TProcessedKey& k) { return k.Window == msg.hwnd && k.Time == msg.time; });
  if (it == Queued.end())
    return;
  CurrentWindow = it->Window;
  CurrentVk = it->Vk;
  Queued.erase(it);
}

}  // namespace wincore
