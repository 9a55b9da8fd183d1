// The shell notification area on the headless display: icons kept per window
// and id, the callback messages of the mouse and of balloons, the balloon
// window closing after its time-out or on a click, and the icon's tip showing
// while the pointer rests on the icon in the screen's tray.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/win/win.h"

namespace {

constexpr UINT Callback = WM_USER + 1;
std::vector<std::pair<WPARAM, LPARAM>> gEvents;

LRESULT TrayProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
  if (msg == Callback)
    gEvents.push_back({wParam, lParam});
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

class ShellNotifyTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    Display = THeadlessDisplay::Use();
    THeadlessDisplay::UseVirtualClock();
    THeadlessDisplay::Advance(10000);
    WNDCLASS wc;
    wc.lpfnWndProc = &TrayProc;
    wc.lpszClassName = "TrayOwner";
    RegisterClass(&wc);
    Owner = CreateWindowEx(0, "TrayOwner", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    gEvents.clear();
  }
  void TearDown() override
  {
    NOTIFYICONDATA d = Data();
    Shell_NotifyIcon(NIM_DELETE, &d);
    DestroyWindow(Owner);
    THeadlessDisplay::PumpMessages();
  }
  NOTIFYICONDATA Data(UINT flags = NIF_MESSAGE | NIF_ICON | NIF_TIP)
  {
    NOTIFYICONDATA d;
    d.hWnd = Owner;
    d.uID = 1;
    d.uFlags = flags;
    d.uCallbackMessage = Callback;
    d.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    std::strcpy(d.szTip, "Corvane — en ligne");
    return d;
  }
  NOTIFYICONDATA Balloon(const char* title, const char* text, UINT timeout)
  {
    NOTIFYICONDATA d = Data(NIF_INFO);
    std::strcpy(d.szInfoTitle, title);
    std::strcpy(d.szInfo, text);
    d.uTimeout = timeout;
    d.dwInfoFlags = NIIF_INFO;
    return d;
  }
  bool Saw(LPARAM event) const
  {
    for (auto& e : gEvents)
      if (e.first == 1 && e.second == event)
        return true;
    return false;
  }

  // The middle of the icon in the screen's tray.
  TPoint IconCentre() const
  {
    TRect r;
    EXPECT_TRUE(Display->NotifyIconRect(Owner, 1, r));
    return TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  // The pointer comes onto the icon and rests there for the hover time.
  void RestOnIcon()
  {
    TPoint at = IconCentre();
    Display->MoveMouse(at.x, at.y);
    THeadlessDisplay::PumpMessages();
    THeadlessDisplay::Advance(400);
    THeadlessDisplay::PumpMessages();
  }
  static std::string TextOf(HWND hwnd)
  {
    char text[256] = {};
    GetWindowText(hwnd, text, sizeof text);
    return text;
  }
  void SetTip(const char* tip)
  {
    NOTIFYICONDATA d = Data(NIF_TIP);
    std::strcpy(d.szTip, tip);
    ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &d));
  }

  THeadlessDisplay* Display = nullptr;
  HWND Owner = nullptr;
};

TEST_F(ShellNotifyTest, IconsAreKeptPerWindowAndIdWithTheirTip)
{
  NOTIFYICONDATA d = Data();
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &d));
  EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &d)) << "added twice";
  TNotifyIconInfo info;
  ASSERT_TRUE(GetNotifyIconInfo(Owner, 1, info));
  EXPECT_EQ(info.Tip, "Corvane — en ligne");
  EXPECT_NE(info.Icon, nullptr);
  EXPECT_NE(info.Icon, d.hIcon) << "the area keeps its own copy";

  // A tip of the first layout stops at 63 bytes, never inside a character.
  NOTIFYICONDATA old = Data(NIF_TIP);
  old.cbSize = NOTIFYICONDATA_V1_SIZE;
  std::string tip(62, 'a');
  tip += "é and more";
  std::strcpy(old.szTip, tip.c_str());
  ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &old));
  GetNotifyIconInfo(Owner, 1, info);
  EXPECT_EQ(info.Tip, std::string(62, 'a'));

  d.uVersion = NOTIFYICON_VERSION;
  EXPECT_TRUE(Shell_NotifyIcon(NIM_SETVERSION, &d));
  NOTIFYICONDATA other = Data();
  other.uID = 2;
  EXPECT_FALSE(Shell_NotifyIcon(NIM_MODIFY, &other)) << "no such icon";
  EXPECT_FALSE(Shell_NotifyIcon(NIM_DELETE, &other));
  EXPECT_TRUE(Shell_NotifyIcon(NIM_DELETE, &d));
  EXPECT_FALSE(GetNotifyIconInfo(Owner, 1, info));
}

TEST_F(ShellNotifyTest, TheMouseOnTheIconReachesItsWindowWithDoubleClicks)
{
  NOTIFYICONDATA d = Data();
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &d));
  InputNotifyIconMouse(Owner, 1, -1, false);
  InputNotifyIconMouse(Owner, 1, 0, true);
  InputNotifyIconMouse(Owner, 1, 0, false);
  THeadlessDisplay::Advance(100);
  InputNotifyIconMouse(Owner, 1, 0, true);
  InputNotifyIconMouse(Owner, 1, 0, false);
  THeadlessDisplay::Advance(1000);
  InputNotifyIconMouse(Owner, 1, 1, true);
  THeadlessDisplay::PumpMessages();
  std::vector<LPARAM> seen;
  for (auto& e : gEvents)
    seen.push_back(e.second);
  EXPECT_EQ(seen, (std::vector<LPARAM>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP,
                                      WM_RBUTTONDOWN}));
}

// NIM_SETFOCUS hands the area's keyboard focus to an icon; keys pressed there
// then reach that icon's window, when it speaks version 3.
TEST_F(ShellNotifyTest, KeysReachTheIconGivenTheFocus)
{
  NOTIFYICONDATA d = Data();
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &d));
  EXPECT_FALSE(InputNotifyIconKey(VK_RETURN, false)) << "no icon has the focus yet";
  NOTIFYICONDATA other = Data();
  other.uID = 2;
  EXPECT_FALSE(Shell_NotifyIcon(NIM_SETFOCUS, &other)) << "no such icon";
  ASSERT_TRUE(Shell_NotifyIcon(NIM_SETFOCUS, &d));
  TNotifyIconInfo info;
  ASSERT_TRUE(GetNotifyIconInfo(Owner, 1, info));
  EXPECT_TRUE(info.Focused);
  EXPECT_FALSE(InputNotifyIconKey(VK_RETURN, false)) << "the first version has no keyboard events";
  d.uVersion = NOTIFYICON_VERSION;
  ASSERT_TRUE(Shell_NotifyIcon(NIM_SETVERSION, &d));
  struct {
    BYTE vk;
    bool shift;
    bool served;
  } keys[] = {{VK_RETURN, false, true}, {VK_SPACE, false, true}, {VK_APPS, false, true},
              {VK_F10, true, true},     {VK_F10, false, false},  {'A', false, false}};
  for (auto& k : keys)
    EXPECT_EQ(InputNotifyIconKey(k.vk, k.shift), k.served) << int(k.vk);
  THeadlessDisplay::PumpMessages();
  std::vector<LPARAM> seen;
  for (auto& e : gEvents)
    seen.push_back(e.second);
  EXPECT_EQ(seen, (std::vector<LPARAM>{NIN_KEYSELECT, NIN_KEYSELECT, WM_CONTEXTMENU, WM_CONTEXTMENU}));
  // The focus goes with the icon.
  ASSERT_TRUE(Shell_NotifyIcon(NIM_DELETE, &d));
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &d));
  EXPECT_FALSE(InputNotifyIconKey(VK_RETURN, false));
}

TEST_F(ShellNotifyTest, ABalloonClosesAfterItsTimeOutOrOnAClick)
{
  NOTIFYICONDATA d = Data();
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &d));
  NOTIFYICONDATA b = Balloon("Nouveau message", "Élodie vous a écrit", 3000);
  ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &b));
  HWND balloon = NotifyBalloonWindow();
  ASSERT_NE(balloon, nullptr);
  THeadlessDisplay::PumpMessages();
  EXPECT_TRUE(Saw(NIN_BALLOONSHOW));
  EXPECT_TRUE(Display->IsShown(balloon));
  EXPECT_TRUE(GetWindowLongPtr(balloon, GWL_EXSTYLE) & WS_EX_TOPMOST);
  // At the bottom-right corner of the work area, with no tray to point at.
  TRect r, work;
  GetWindowRect(balloon, &r);
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_LE(r.Right, work.Right);
  EXPECT_LE(r.Bottom, work.Bottom);
  EXPECT_GT(r.Right, work.Right - 20);
  EXPECT_GT(r.Bottom, work.Bottom - 20);

  // Three seconds are below what the shell keeps: ten.
  THeadlessDisplay::Advance(9000);
  THeadlessDisplay::PumpMessages();
  EXPECT_TRUE(IsWindow(balloon));
  THeadlessDisplay::Advance(1100);
  THeadlessDisplay::PumpMessages();
  EXPECT_FALSE(IsWindow(balloon));
  EXPECT_TRUE(Saw(NIN_BALLOONTIMEOUT));

  gEvents.clear();
  ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &b));
  balloon = NotifyBalloonWindow();
  THeadlessDisplay::PumpMessages();
  GetWindowRect(balloon, &r);
  Display->Click(r.Left + 10, r.Top + 10);
  THeadlessDisplay::PumpMessages();
  EXPECT_FALSE(IsWindow(balloon));
  EXPECT_TRUE(Saw(NIN_BALLOONUSERCLICK));
  EXPECT_FALSE(Saw(NIN_BALLOONTIMEOUT));
  EXPECT_EQ(GetActiveWindow() == balloon, false) << "a balloon never takes the focus";

  // An empty text takes the balloon away; deleting the icon does too.
  gEvents.clear();
  ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &b));
  NOTIFYICONDATA empty = Balloon("", "", 0);
  ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &empty));
  THeadlessDisplay::PumpMessages();
  EXPECT_EQ(NotifyBalloonWindow(), nullptr);
  EXPECT_TRUE(Saw(NIN_BALLOONHIDE));
}

// A program that takes its icon away as it ends runs no further turn of its
// loop: the notice's window, and what it holds, go with the icon.
TEST_F(ShellNotifyTest, DeletingTheIconClosesItsBalloonAtOnce)
{
  NOTIFYICONDATA d = Data();
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &d));
  NOTIFYICONDATA b = Balloon("Corvane", "Vous avez reçu un message.", 30000);
  ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &b));
  HWND balloon = NotifyBalloonWindow();
  ASSERT_TRUE(IsWindow(balloon));
  ASSERT_TRUE(Shell_NotifyIcon(NIM_DELETE, &d));
  EXPECT_FALSE(IsWindow(balloon));
  EXPECT_EQ(NotifyBalloonWindow(), nullptr);
}

// A burst renews the balloon many times in one turn of the loop and it is
// measured once: what it shows then has the size and place of the newest
// notice, as a balloon opened for that notice alone would.
TEST_F(ShellNotifyTest, ABurstOfNoticesInOneTurnEndsWithTheNewestNoticesSize)
{
  const std::string longText = "Vous avez reçu un message. Il est long, bien plus long que les autres, et il s'étend "
                               "sur plusieurs lignes de la bulle";
  struct TCase {
    std::vector<std::string> Texts;
  } cases[] = {
      {{"1 message", longText, "3 messages"}},
      {{"1 message", "2 messages", longText}},
      {{longText, "2 messages", longText, "4 messages"}},
  };
  NOTIFYICONDATA d = Data();
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &d));
  auto show = [&](const std::string& text) {
    NOTIFYICONDATA empty = Balloon("", "", 0);
    ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &empty));
    NOTIFYICONDATA b = Balloon("Corvane", text.c_str(), 30000);
    ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &b));
  };
  auto close = [&] {
    NOTIFYICONDATA empty = Balloon("", "", 0);
    ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &empty));
    THeadlessDisplay::PumpMessages();
    ASSERT_EQ(NotifyBalloonWindow(), nullptr);
  };
  for (const TCase& c : cases) {
    // The size of a balloon opened for the last text alone.
    show(c.Texts.back());
    THeadlessDisplay::PumpMessages();
    TRect alone;
    GetWindowRect(NotifyBalloonWindow(), &alone);
    close();
    // The burst: the first notice opens the window, the others take it over.
    for (const std::string& text : c.Texts)
      show(text);
    THeadlessDisplay::PumpMessages();
    ASSERT_NE(NotifyBalloonWindow(), nullptr);
    EXPECT_TRUE(Display->IsShown(NotifyBalloonWindow()));
    TRect shown;
    GetWindowRect(NotifyBalloonWindow(), &shown);
    EXPECT_EQ(shown, alone) << c.Texts.back();
    close();
  }
}

TEST_F(ShellNotifyTest, ANoticeThatFollowsAnotherTakesItsWindowOverInPlace)
{
  NOTIFYICONDATA d = Data();
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &d));
  NOTIFYICONDATA first = Balloon("Corvane", "1 message", 30000);
  ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &first));
  HWND balloon = NotifyBalloonWindow();
  THeadlessDisplay::PumpMessages();
  TRect before;
  GetWindowRect(balloon, &before);

  // As a burst does: the previous notice cancelled, then the next one, with
  // a longer text; and a second later, so that the time-out starts again.
  THeadlessDisplay::Advance(9000);
  gEvents.clear();
  NOTIFYICONDATA empty = Balloon("", "", 0);
  ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &empty));
  NOTIFYICONDATA second = Balloon("Corvane", "Vous avez reçu un message. 2 messages en total, et encore un peu", 30000);
  second.uTimeout = 10000;
  ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &second));
  THeadlessDisplay::PumpMessages();
  EXPECT_EQ(NotifyBalloonWindow(), balloon);
  EXPECT_TRUE(IsWindow(balloon));
  EXPECT_TRUE(Display->IsShown(balloon));
  ASSERT_EQ(gEvents.size(), 2u);
  EXPECT_EQ(gEvents[0].second, LPARAM(NIN_BALLOONHIDE));
  EXPECT_EQ(gEvents[1].second, LPARAM(NIN_BALLOONSHOW));
  TRect after;
  GetWindowRect(balloon, &after);
  EXPECT_GT(after.Height(), before.Height()) << "the longer text wraps: the window grew";
  EXPECT_LE(after.Bottom, before.Bottom);

  THeadlessDisplay::Advance(9000);
  THeadlessDisplay::PumpMessages();
  EXPECT_TRUE(IsWindow(balloon)) << "the time-out counts from the newest notice";
  THeadlessDisplay::Advance(1100);
  THeadlessDisplay::PumpMessages();
  EXPECT_FALSE(IsWindow(balloon));
  EXPECT_TRUE(Saw(NIN_BALLOONTIMEOUT));

  // A notice taken away with none after it closes its window.
  ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &first));
  balloon = NotifyBalloonWindow();
  ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &empty));
  THeadlessDisplay::PumpMessages();
  EXPECT_FALSE(IsWindow(balloon));
  EXPECT_EQ(NotifyBalloonWindow(), nullptr);
}

// The pointer resting on the icon for the hover time shows its tip near the
// pointer, as the platform's other tip windows look; the tip follows a new
// text while it shows and goes when the pointer leaves. The icon's mouse
// messages stay what they were.
TEST_F(ShellNotifyTest, TheTipShowsWhileThePointerRestsOnTheIcon)
{
  NOTIFYICONDATA d = Data();
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &d));
  const TPoint at = IconCentre();
  TRect work;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_GE(at.y, work.Bottom) << "the tray is in the panel below the work area";
  EXPECT_NE(Display->ScreenPixel(at.x, at.y), 0u) << "the icon shows in the tray";

  Display->MoveMouse(at.x, at.y);
  THeadlessDisplay::PumpMessages();
  THeadlessDisplay::Advance(399);
  THeadlessDisplay::PumpMessages();
  EXPECT_EQ(NotifyIconTipWindow(), nullptr) << "shown before the hover time";
  THeadlessDisplay::Advance(1);
  THeadlessDisplay::PumpMessages();
  HWND tip = NotifyIconTipWindow();
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(Display->IsShown(tip));
  EXPECT_EQ(TextOf(tip), "Corvane — en ligne");
  EXPECT_TRUE(GetWindowLongPtr(tip, GWL_EXSTYLE) & WS_EX_TOPMOST);
  TRect r;
  GetWindowRect(tip, &r);
  EXPECT_FALSE(r.Contains(at)) << "the tip covers the pointer";
  EXPECT_LE(r.Left, at.x + 2);
  EXPECT_GE(r.Right, at.x - 2);
  EXPECT_GE(r.Bottom, at.y - 40) << "far from the pointer";
  EXPECT_LT(r.Bottom, at.y);
  EXPECT_GE(r.Top, 0);
  EXPECT_LE(r.Right, 1024);
  const COLORREF info = GetSysColor(COLOR_INFOBK);
  EXPECT_EQ(Display->ScreenPixel(r.Left + 1, r.Top + 1), uint32_t(GetRValue(info) << 16 | GetGValue(info) << 8 | GetBValue(info)))
      << "not in the info colours of the other tip windows";
  EXPECT_EQ(GetActiveWindow() == tip, false);

  // Moves on the icon leave it where it is; a new text shows in it.
  Display->MoveMouse(at.x + 3, at.y + 1);
  SetTip("Corvane — absent, 2 nouveaux messages");
  THeadlessDisplay::PumpMessages();
  EXPECT_EQ(NotifyIconTipWindow(), tip);
  EXPECT_EQ(TextOf(tip), "Corvane — absent, 2 nouveaux messages");
  TRect wider;
  GetWindowRect(tip, &wider);
  EXPECT_GT(wider.Width(), r.Width()) << "the tip did not take the new text's size";

  // The pointer leaves for the bare desktop: the tip goes.
  Display->MoveMouse(400, 300);
  THeadlessDisplay::PumpMessages();
  EXPECT_EQ(NotifyIconTipWindow(), nullptr);
  EXPECT_FALSE(Display->IsShown(tip));

  std::vector<LPARAM> seen;
  for (auto& e : gEvents)
    seen.push_back(e.second);
  EXPECT_EQ(seen, (std::vector<LPARAM>{WM_MOUSEMOVE, WM_MOUSEMOVE})) << "the icon's own messages changed";
}

// What takes the tip away, or keeps it from showing.
TEST_F(ShellNotifyTest, TheTipGoesOnAClickAnEmptyTextABalloonAndTheIconsRemoval)
{
  struct TCase {
    const char* What;
    std::function<void()> Act;
  };
  const TCase cases[] = {
      {"a click", [this] { Display->Press(); Display->Release(); }},
      {"an empty tip", [this] { SetTip(""); }},
      {"a balloon",
       [this] {
         NOTIFYICONDATA b = Balloon("Corvane", "Vous avez reçu un message.", 30000);
         ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &b));
       }},
      {"the icon removed",
       [this] {
         NOTIFYICONDATA d = Data();
         ASSERT_TRUE(Shell_NotifyIcon(NIM_DELETE, &d));
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    NOTIFYICONDATA d = Data();
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &d));
    RestOnIcon();
    HWND tip = NotifyIconTipWindow();
    ASSERT_NE(tip, nullptr);
    c.Act();
    THeadlessDisplay::PumpMessages();
    EXPECT_EQ(NotifyIconTipWindow(), nullptr);
    EXPECT_FALSE(IsWindow(tip) && Display->IsShown(tip));
    // The pointer stays on the icon and rests again: no tip comes back.
    TPoint at;
    GetCursorPos(&at);
    Display->MoveMouse(at.x - 5, at.y);
    THeadlessDisplay::PumpMessages();
    THeadlessDisplay::Advance(1000);
    THeadlessDisplay::PumpMessages();
    EXPECT_EQ(NotifyIconTipWindow(), nullptr);
    Display->MoveMouse(400, 300);
    NOTIFYICONDATA empty = Balloon("", "", 0);
    Shell_NotifyIcon(NIM_MODIFY, &empty);
    Shell_NotifyIcon(NIM_DELETE, &d);
    THeadlessDisplay::PumpMessages();
  }

  // After a click the tip comes again once the pointer left and came back.
  NOTIFYICONDATA d = Data();
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &d));
  RestOnIcon();
  TPoint at = IconCentre();
  Display->Click(at.x, at.y);
  THeadlessDisplay::PumpMessages();
  Display->MoveMouse(400, 300);
  RestOnIcon();
  EXPECT_NE(NotifyIconTipWindow(), nullptr);
}

// A pointer that only passes over the icon never rested on it; one held by
// a window's capture (an open menu) is not on the icon at all.
TEST_F(ShellNotifyTest, NoTipForAPointerPassingOverOrCapturedElsewhere)
{
  NOTIFYICONDATA d = Data();
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &d));
  TRect r;
  ASSERT_TRUE(Display->NotifyIconRect(Owner, 1, r));
  for (int x = r.Left; x < r.Right; x += 5) {
    Display->MoveMouse(x, r.Top + 8);
    THeadlessDisplay::PumpMessages();
    THeadlessDisplay::Advance(300);
    THeadlessDisplay::PumpMessages();
  }
  EXPECT_EQ(NotifyIconTipWindow(), nullptr) << "shown to a pointer that kept moving";

  Display->MoveMouse(400, 300);
  SetCapture(Owner);
  RestOnIcon();
  EXPECT_EQ(NotifyIconTipWindow(), nullptr) << "shown while a window held the capture";
  ReleaseCapture();
}

}  // namespace
