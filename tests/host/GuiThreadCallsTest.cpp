// Calls handed to the GUI thread by a plug-in's own thread run in slices:
// however many wait, the window handles its input, its painting and the
// requests posted to it between two slices, and every call still runs, in
// its order.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "host/GuiThreadCalls.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/win/win.h"

namespace {

constexpr UINT WM_PROBEREQUEST = WM_USER + 1;

// What the probe window handled, with the number of calls run by then.
struct TSeen {
  UINT Msg;
  int CallsRun;
};
std::vector<TSeen> Seen;
int CallsRun = 0;

LRESULT ProbeProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam)
{
  switch (Msg) {
    case WM_PROBEREQUEST:
    case WM_KEYDOWN:
      Seen.push_back({Msg, CallsRun});
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(Window, &paint);
      EndPaint(Window, &paint);
      Seen.push_back({Msg, CallsRun});
      return 0;
    }
    default:
      return DefWindowProc(Window, Msg, WParam, LParam);
  }
}

bool SawAll(const std::vector<UINT>& Msgs)
{
  for (UINT msg : Msgs) {
    bool seen = false;
    for (const TSeen& s : Seen)
      seen = seen || s.Msg == msg;
    if (!seen)
      return false;
  }
  return true;
}

}  // namespace

TEST(GuiThreadCalls, CallsWithoutEndLeaveTheWindowItsInputPaintingAndRequests)
{
  THeadlessDisplay* display = THeadlessDisplay::Use();
  WNDCLASS wc{};
  wc.lpfnWndProc = ProbeProc;
  wc.lpszClassName = "TGuiCallsProbe";
  static const ATOM atom = RegisterClass(&wc);
  ASSERT_NE(atom, 0);
  HWND probe = CreateWindowEx(0, "TGuiCallsProbe", "Sonde", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100,
                              nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(probe, nullptr);
  SetForegroundWindow(probe);
  SetFocus(probe);
  THeadlessDisplay::PumpMessages();
  Seen.clear();
  CallsRun = 0;
  AttachGuiThreadCalls();

  // A plug-in's thread hands over 60 calls of 2 ms each: over 120 ms of work.
  constexpr int Calls = 60;
  std::vector<int> order;
  std::thread plugin([&] {
    for (int i = 0; i < Calls; ++i)
      EXPECT_TRUE(PostToGuiThread([&order, i] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        order.push_back(i);
        ++CallsRun;
      }));
  });
  plugin.join();
  // Meanwhile the window gets a request, a key and something to paint.
  PostMessage(probe, WM_PROBEREQUEST, 0, 0);
  display->PressKey('A', 'a');
  InvalidateRect(probe, nullptr, TRUE);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while ((CallsRun < Calls || !SawAll({WM_PROBEREQUEST, WM_KEYDOWN, WM_PAINT})) &&
         std::chrono::steady_clock::now() < deadline) {
    THeadlessDisplay::PumpMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::vector<int> expected(Calls);
  for (int i = 0; i < Calls; ++i)
    expected[std::size_t(i)] = i;
  EXPECT_EQ(order, expected);
  ASSERT_TRUE(SawAll({WM_PROBEREQUEST, WM_KEYDOWN, WM_PAINT}));
  // Each was handled long before the calls were all done (a slice runs a
  // handful of them), not after them.
  for (const TSeen& s : Seen)
    EXPECT_LT(s.CallsRun, Calls / 2) << "message " << s.Msg;

  DetachGuiThreadCalls();
  DestroyWindow(probe);
}
