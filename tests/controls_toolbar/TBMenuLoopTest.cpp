// Scripted menu sessions on the headless display with the virtual clock: the
// script plays the user whenever the menu loop would wait.
#include <gtest/gtest.h>

#include "TBScriptedUser.h"

#include <deque>
#include <functional>

#include "controls/toolbar/TBCommon.h"
#include "controls/toolbar/TBCustomItem.h"
#include "controls/toolbar/TBDeferredActions.h"
#include "controls/toolbar/TBItemViewer.h"
#include "controls/toolbar/TBPopupWindow.h"
#include "controls/toolbar/TBShowAnimation.h"
#include "controls/toolbar/TBView.h"
#include "TBToolbarHost.h"
#include "platform/classes/controls/CustomControl.h"
#include "platform/classes/forms/Application.h"
#include "platform/classes/forms/Form.h"
#include "platform/classes/forms/Screen.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/win/win.h"
#include "platform/win/window/InputMethod.h"

namespace {

// A plain window beside the menu that records the presses it gets.
std::vector<UINT> OtherWindowPresses;
LRESULT OtherWindowProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l)
{
  if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN)
    OtherWindowPresses.push_back(msg);
  return DefWindowProc(hwnd, msg, w, l);
}

// Each test fills Steps, and the scripted user plays them whenever the menu loop would wait. Run
// then blocks until the loop ends, so the code after Run sees the menu closed. A test whose loop
// ends before its last step fails in TearDown.
class TBMenuLoopTest : public ::testing::Test {
public:
  // Indexes into Root's children, and into the viewers of the top popup, in the order SetUp adds
  // them; reordering the add calls below breaks every test that uses them.
  enum { iOpen, iSave, iMore, iSeparator, iDisabled };

  void SetUp() override
  {
    // Timers fire only when a test calls Advance, so a delay can be checked one tick before and at
    // its end.
    Display = THeadlessDisplay::Use();
    THeadlessDisplay::UseVirtualClock();
    WNDCLASS wc{};
    wc.lpfnWndProc = OtherWindowProc;
    wc.lpszClassName = "TBMenuLoopOther";
    // The result is unchecked, so a class left registered by an earlier test is simply reused.
    RegisterClass(&wc);
    // The window the user works in: keys typed into the menu arrive through
    // its focus, and presses outside the menu land on it.
    Other = CreateWindowEx(0, "TBMenuLoopOther", "", WS_POPUP | WS_VISIBLE, 500, 400, 200, 150, nullptr, nullptr,
                           nullptr, nullptr);
    SetActiveWindow(Other);
    SetFocus(Other);
    // Cleared after the window exists, and the pump that follows delivers its activation messages,
    // so each test starts from an empty record.
    OtherWindowPresses.clear();
    THeadlessDisplay::PumpMessages();
    // Returns the item so a caller can keep it (More) or chain a setter (SetEnabled) on it.
    auto add = [&](TTBCustomItem* parent, TTBCustomItem* item, const char* caption) {
      item->SetCaption(caption);
      // A submenu item is clicked as its submenu opens: only the others log.
      if (!(item->ItemStyle() & tbsfOpensSubmenu))
        item->OnClick = TNotifyEvent(&Log, &TClickLog::Click);
      parent->Add(item);
      return item;
    };
    add(&Root, new TTBItem(nullptr), "&Open");
    add(&Root, new TTBItem(nullptr), "&Save");
    More = add(&Root, new TTBSubmenuItem(nullptr), "&More");
    add(&Root, new TTBSeparatorItem(nullptr), "");
    add(&Root, new TTBItem(nullptr), "&Disabled")->SetEnabled(false);
    add(More, new TTBItem(nullptr), "&Alpha");
    add(More, new TTBItem(nullptr), "&Beta");
    // From here on the scripted user drives the display; Detach in TearDown undoes this before the
    // window goes away.
    User.Attach(Display);
  }

  void TearDown() override
  {
    // Each step must have been consumed; a step left over means the loop returned before the
    // script expected it to.
    EXPECT_TRUE(Steps.empty()) << "the menu ended before the script did";
    User.Detach();
    DestroyWindow(Other);
    THeadlessDisplay::PumpMessages();
  }

  // Null when the window at P is not a toolbar popup, for instance once the menu has closed.
  static TTBPopupWindow* PopupUnder(TPoint P) { return dynamic_cast<TTBPopupWindow*>(FindControl(WindowFromPoint(P))); }

  // The screen point at the middle of a viewer of a popup.
  static TPoint Center(TTBPopupWindow* Popup, int Index)
  {
    // Midpoint of the viewer's client rectangle, moved to screen coordinates: a viewer at (3, 20,
    // 121, 40) gives client (62, 30), plus the popup's screen origin.
    const TRect& r = Popup->View()->Viewers(Index)->BoundsRect;
    return Popup->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  }

  // Blocks inside the menu loop until the script or the user ends the menu.
  void Run(TPoint At = TPoint(100, 100), bool TrackRight = false) { Root.PopupAtPoint(At.x, At.y, TrackRight, tbpaLeft); }

  THeadlessDisplay* Display = nullptr;
  HWND Other = nullptr;
  TTBRootItem Root{nullptr};
  TTBCustomItem* More = nullptr;
  TClickLog Log;
  TScriptedUser User;
  // References into the scripted user, so tests assign its steps and read whether it ran out
  // directly.
  std::deque<std::function<void()>>& Steps = User.Steps;
  bool& RanOut = User.RanOut;
};

TEST_F(TBMenuLoopTest, HoverOpensSubmenuAfterShowDelayAndClickRunsOnceMenusAreGone)
{
  // Must exceed 1 so that advancing by delay - 1 is a moment strictly before the timer is due.
  const int delay = MenuShowDelay();
  ASSERT_GT(delay, 1);
  TTBPopupWindow* top = nullptr;
  HWND topWnd = nullptr, subWnd = nullptr;
  Steps = {
      [&] {
        // (104, 104) lies inside the popup opened at (100, 100), past its 3-pixel frame.
        top = PopupUnder(TPoint(104, 104));
        ASSERT_NE(top, nullptr);
        topWnd = top->Handle();
        EXPECT_EQ(top->Left(), 100);
        EXPECT_EQ(top->Top(), 100);
        Display->MoveMouse(Center(top, iMore).x, Center(top, iMore).y);
      },
      [&] {
        EXPECT_EQ(top->View()->Selected(), top->View()->Viewers(iMore));
        EXPECT_TRUE(top->View()->TimerRunning(tiOpen));
        // One tick short of the show delay, so the submenu must still be closed in the next step.
        THeadlessDisplay::Advance(unsigned(delay - 1));
      },
      [&] {
        EXPECT_EQ(top->View()->OpenViewerView(), nullptr) << "opened before the delay";
        THeadlessDisplay::Advance(1);
      },
      [&] {
        TTBPopupWindow* sub = top->View()->OpenViewerWindow();
        ASSERT_NE(sub, nullptr) << "timer 9000 did not open the submenu";
        subWnd = sub->Handle();
        EXPECT_TRUE(IsWindowVisible(subWnd));
        // Beside its parent item, frames overlapping.
        const TRect& item = top->View()->Viewers(iMore)->BoundsRect;
        TPoint itemScreen = top->ClientToScreen(TPoint(item.Right, item.Top));
        // The submenu's 3-pixel frame overlaps the parent item by that much. An item whose right
        // edge is at screen x 220 puts the submenu's left edge at 217.
        EXPECT_EQ(sub->Left(), itemScreen.x - 3);
        EXPECT_EQ(sub->Top(), itemScreen.y - 3);
        EXPECT_NE(GetWindowLong(subWnd, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
        TPoint beta = Center(sub, 1);
        Display->MoveMouse(beta.x, beta.y);
      },
      [&] {
        Display->Press();
        Display->Release();
      },
  };
  Run();
  EXPECT_FALSE(RanOut);
  // The click is deferred: it runs only once messages are pumped after the loop has ended and
  // destroyed every popup.
  EXPECT_TRUE(Log.Clicked.empty()) << "the click ran inside the menu loop";
  EXPECT_FALSE(IsWindow(topWnd));
  EXPECT_FALSE(IsWindow(subWnd));
  THeadlessDisplay::PumpMessages();
  EXPECT_EQ(Log.Clicked, std::vector<std::string>{"&Beta"});
}

TEST_F(TBMenuLoopTest, LeavingAnOpenSubmenuClosesItOnlyAfterTheDelay)
{
  const int delay = MenuShowDelay();
  TTBPopupWindow* top = nullptr;
  Steps = {
      [&] {
        top = PopupUnder(TPoint(104, 104));
        ASSERT_NE(top, nullptr);
        Display->MoveMouse(Center(top, iMore).x, Center(top, iMore).y);
      },
      [&] { THeadlessDisplay::Advance(unsigned(delay)); },
      [&] {
        ASSERT_NE(top->View()->OpenViewerView(), nullptr);
        Display->MoveMouse(Center(top, iSave).x, Center(top, iSave).y);
      },
      [&] {
        // Leaving the item whose submenu is open starts the close timer rather than closing at
        // once.
        EXPECT_TRUE(top->View()->TimerRunning(tiClose));
        THeadlessDisplay::Advance(unsigned(delay - 1));
      },
      [&] {
        EXPECT_NE(top->View()->OpenViewerView(), nullptr) << "closed before the delay";
        // Back onto the open item: the submenu stays.
        Display->MoveMouse(Center(top, iMore).x, Center(top, iMore).y);
      },
      [&] { THeadlessDisplay::Advance(unsigned(2 * delay)); },
      [&] {
        EXPECT_NE(top->View()->OpenViewerView(), nullptr) << "coming back did not keep the submenu";
        Display->MoveMouse(Center(top, iOpen).x, Center(top, iOpen).y);
      },
      [&] { THeadlessDisplay::Advance(unsigned(delay)); },
      [&] {
        // Open has no submenu, so resting on it for a full delay lets the close timer run out.
        EXPECT_EQ(top->View()->OpenViewerView(), nullptr);
        Display->PressKey(VK_ESCAPE);
      },
  };
  Run();
  EXPECT_FALSE(RanOut);
  THeadlessDisplay::PumpMessages();
  EXPECT_TRUE(Log.Clicked.empty());
}

TEST_F(TBMenuLoopTest, KeyboardOpensSubmenuEscapeClosesOneLevelThenCancels)
{
  TTBPopupWindow* top = nullptr;
  Steps = {
      [&] {
        top = PopupUnder(TPoint(104, 104));
        ASSERT_NE(top, nullptr);
        // Three presses land on index 2, so the first Down selects Open from no selection.
        for (int i = 0; i < 3; ++i)
          Display->PressKey(VK_DOWN);
      },
      [&] {
        EXPECT_EQ(top->View()->Selected(), top->View()->Viewers(iMore));
        Display->PressKey(VK_RIGHT);
      },
      [&] {
        TTBView* sub = top->View()->OpenViewerView();
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->Selected(), sub->Viewers(0)) << "a submenu opened by key selects its first item";
        Display->PressKey(VK_ESCAPE);
      },
      [&] {
        EXPECT_EQ(top->View()->OpenViewerView(), nullptr);
        // The top popup still lies under the point, so Escape removed only the submenu level.
        EXPECT_EQ(PopupUnder(TPoint(104, 104)), top) << "Escape in a submenu closed the whole menu";
        Display->PressKey(VK_ESCAPE);
      },
  };
  Run();
  EXPECT_FALSE(RanOut);
  THeadlessDisplay::PumpMessages();
  EXPECT_TRUE(Log.Clicked.empty());
}

TEST_F(TBMenuLoopTest, KeysTheInputMethodTookMoveThroughTheMenuAsThemselves)
{
  Steps = {
      [&] {
        // Down twice while an input method composes, then Enter: Save runs.
        InputKeyToInputMethod(VK_DOWN);
        InputKey(VK_DOWN, false);
        InputKeyToInputMethod(VK_DOWN);
        InputKey(VK_DOWN, false);
        Display->PressKey(VK_RETURN);
      },
  };
  Run();
  EXPECT_FALSE(RanOut);
  THeadlessDisplay::PumpMessages();
  // Two Downs select Open and then Save, so the Enter from the script clicks Save, once the
  // deferred click is pumped.
  EXPECT_EQ(Log.Clicked, std::vector<std::string>{"&Save"});
}

// WM_PRINTCLIENT (what the show animation captures a popup with) draws what
// the popup shows on the screen, and leaves the DC as it found it.
TEST_F(TBMenuLoopTest, APopupPrintsItsClientAsItPaintsIt)
{
  Steps = {
      [&] {
        TTBPopupWindow* popup = PopupUnder(TPoint(104, 104));
        ASSERT_NE(popup, nullptr);
        // A selected item makes the compared picture include the highlight as well as plain items.
        Display->PressKey(VK_DOWN);
      },
      [&] {
        TTBPopupWindow* popup = PopupUnder(TPoint(104, 104));
        ASSERT_NE(popup, nullptr);
        // Lets the popup paint its current state before the screen pixels are read.
        THeadlessDisplay::PumpMessages();
        int w = popup->ClientWidth(), h = popup->ClientHeight();
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(dc, bitmap);
        // An unusual text colour and OPAQUE mode, so the checks after the print show whether the
        // popup left the DC changed.
        SetTextColor(dc, RGB(1, 2, 3));
        SetBkMode(dc, OPAQUE);
        // WM_PRINTCLIENT is sent with PRF_CLIENT only, so the background is erased by its own
        // message first.
        SendMessage(popup->Handle(), WM_ERASEBKGND, WPARAM(dc), 0);
        SendMessage(popup->Handle(), WM_PRINTCLIENT, WPARAM(dc), PRF_CLIENT);
        EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
        EXPECT_EQ(GetBkMode(dc), OPAQUE);
        TPoint origin = popup->ClientToScreen(TPoint(0, 0));
        int differ = 0;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            uint32_t shown = Display->ScreenPixel(origin.x + x, origin.y + y);
            // ScreenPixel packs red in bits 16 to 23 and RGB builds the reversed COLORREF order:
            // shown 0x00102030 compares with RGB(0x10, 0x20, 0x30).
            differ += GetPixel(dc, x, y) != RGB((shown >> 16) & 0xFF, (shown >> 8) & 0xFF, shown & 0xFF);
          }
        EXPECT_EQ(differ, 0) << "the printed client differs from the popup on the screen";
        // The old bitmap goes back into the DC before the bitmap is deleted.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        Display->PressKey(VK_ESCAPE);
      },
  };
  Run();
  EXPECT_FALSE(RanOut);
}

TEST_F(TBMenuLoopTest, AcceleratorsOpenTheSubmenuAndClickItsItem)
{
  Steps = {
      [&] { Display->TypeText("m"); },
      [&] { Display->TypeText("b"); },
  };
  Run();
  EXPECT_FALSE(RanOut);
  MSG leftover;
  // Each typed character was taken by the loop, not left for the window with the focus.
  EXPECT_FALSE(PeekMessage(&leftover, nullptr, WM_CHAR, WM_CHAR, PM_NOREMOVE)) << "typed characters left queued";
  THeadlessDisplay::PumpMessages();
  EXPECT_EQ(Log.Clicked, std::vector<std::string>{"&Beta"});
}

TEST_F(TBMenuLoopTest, PressOutsideEndsTheMenuAndReachesTheWindowUnderIt)
{
  TTBPopupWindow* top = nullptr;
  HWND topWnd = nullptr;
  Steps = {
      [&] {
        top = PopupUnder(TPoint(104, 104));
        ASSERT_NE(top, nullptr);
        topWnd = top->Handle();
        // (550, 450) lies inside the other window at (500, 400), size 200 by 150.
        Display->MoveMouse(550, 450);
      },
      [&] { Display->Press(); },
  };
  Run();
  EXPECT_FALSE(RanOut);
  EXPECT_FALSE(IsWindow(topWnd));
  // The press ended the menu, but it reaches the window under it only once messages are pumped
  // after Run.
  EXPECT_TRUE(OtherWindowPresses.empty());
  Display->Release();
  THeadlessDisplay::PumpMessages();
  EXPECT_EQ(OtherWindowPresses, std::vector<UINT>{WM_LBUTTONDOWN});
  EXPECT_TRUE(Log.Clicked.empty());
}

TEST_F(TBMenuLoopTest, ReleaseOfTheOpeningRightClickDoesNotCloseTheMenu)
{
  TTBPopupWindow* top = nullptr;
  Steps = {
      [&] {
        top = PopupUnder(TPoint(104, 104));
        ASSERT_NE(top, nullptr);
        // The right button was pressed at the point the menu opened at.
        Display->Release(1);
      },
      [&] {
        EXPECT_EQ(PopupUnder(TPoint(104, 104)), top) << "the first button-up closed the menu";
        Display->MoveMouse(800, 600);
      },
      [&] {
        Display->Press(1);
      },
  };
  // The right button goes down before the menu opens and is pumped, so its release arrives inside
  // the loop as the first button-up.
  Display->MoveMouse(99, 99);
  Display->Press(1);
  THeadlessDisplay::PumpMessages();
  Run(TPoint(100, 100), true);
  // Balances the right press that ended the menu, so no button stays down for later tests.
  Display->Release(1);
  EXPECT_FALSE(RanOut);
  THeadlessDisplay::PumpMessages();
  EXPECT_TRUE(Log.Clicked.empty());
}

TEST_F(TBMenuLoopTest, QuitPostedDuringTheMenuEndsItAndIsPostedAgain)
{
  // The loop ends on WM_QUIT and posts it again, so the application's own loop still sees the exit
  // code 7.
  Steps = {[&] { PostQuitMessage(7); }};
  Run();
  EXPECT_FALSE(RanOut);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, UINT(WM_QUIT));
  EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(TBMenuLoopTest, ClosePostedToThePopupIsIgnored)
{
  TTBPopupWindow* top = nullptr;
  Steps = {
      [&] {
        top = PopupUnder(TPoint(104, 104));
        ASSERT_NE(top, nullptr);
        // Sent synchronously, so any reaction to it has happened by the next step.
        SendMessage(top->Handle(), WM_CLOSE, 0, 0);
      },
      [&] {
        EXPECT_TRUE(IsWindowVisible(top->Handle()));
        // Frame of 3 on each side: the view's size plus 6.
        TRect window, client;
        GetWindowRect(top->Handle(), &window);
        GetClientRect(top->Handle(), &client);
        // A 3-pixel frame on each side: a client 120 wide gives a window 126 wide.
        EXPECT_EQ(window.Width(), client.Width() + 6);
        EXPECT_EQ(window.Height(), client.Height() + 6);
        Display->PressKey(VK_ESCAPE);
      },
  };
  Run();
  EXPECT_FALSE(RanOut);
}

TEST_F(TBMenuLoopTest, ItemDestroyedBeforeItsDeferredClickRunsNothing)
{
  TTBCustomItem* save = Root.Items(iSave);
  // The accelerator of "&Save" clicks it, and the click waits in the deferred queue as one action.
  Steps = {[&] { Display->TypeText("s"); }};
  Run();
  EXPECT_EQ(PendingDeferredActionCount(), 1);
  // Deleting the item drops its pending click, so pumping runs nothing and the queue empties.
  delete save;
  THeadlessDisplay::PumpMessages();
  EXPECT_TRUE(Log.Clicked.empty());
  EXPECT_EQ(PendingDeferredActionCount(), 0);
}

TEST_F(TBMenuLoopTest, KeysAreIgnoredWhileTheLeftButtonIsDown)
{
  TTBPopupWindow* top = nullptr;
  Steps = {
      [&] {
        top = PopupUnder(TPoint(104, 104));
        ASSERT_NE(top, nullptr);
        // A press on the separator selects nothing, so the menu stays open with the left button
        // held.
        TPoint separator = Center(top, iSeparator);
        Display->MoveMouse(separator.x, separator.y);
        Display->Press();
      },
      [&] { Display->PressKey(VK_ESCAPE); },
      [&] {
        EXPECT_EQ(PopupUnder(TPoint(104, 104)), top) << "Escape with the button down closed the menu";
        // Releasing over the separator clicks nothing, so the second Escape is what ends the menu.
        Display->Release();
      },
      [&] { Display->PressKey(VK_ESCAPE); },
  };
  Run();
  EXPECT_FALSE(RanOut);
}

// Click always throws; Report records the message of each exception handed to the application's
// OnException.
struct TThrowingClick {
  void Click(TObject*) { throw Exception("click failed"); }
  void Report(TObject*, Exception* E) { Reported.push_back(E->Message()); }
  std::vector<std::string> Reported;
};

TEST_F(TBMenuLoopTest, AFailingClickGoesToTheApplicationAndLaterClicksStillRun)
{
  TThrowingClick thrower;
  Root.Items(iOpen)->OnClick = TNotifyEvent(&thrower, &TThrowingClick::Click);
  // Restored below so later tests get the application's own exception handler back.
  TExceptionEvent saved = Application()->OnException;
  Application()->OnException = TExceptionEvent(&thrower, &TThrowingClick::Report);
  Steps = {[&] { Display->TypeText("o"); }};
  Run();
  // A second click queued behind the failing one.
  PostDeferredClick(Root.Items(iSave));
  THeadlessDisplay::PumpMessages();
  Application()->OnException = saved;
  EXPECT_EQ(thrower.Reported, std::vector<std::string>{"click failed"});
  // Open's OnClick now throws instead of logging, so only Save appears in the log.
  EXPECT_EQ(Log.Clicked, std::vector<std::string>{"&Save"});
}

TEST_F(TBMenuLoopTest, ToolbarMenuLoopDropsDownMovesAlongTheBarAndClicks)
{
  TTBRootItem bar(nullptr);
  auto addMenu = [&](const char* caption, const char* child) {
    auto* menu = new TTBSubmenuItem(nullptr);
    menu->SetCaption(caption);
    auto* item = new TTBItem(nullptr);
    item->SetCaption(child);
    item->OnClick = TNotifyEvent(&Log, &TClickLog::Click);
    menu->Add(item);
    bar.Add(menu);
  };
  addMenu("&File", "&Quit");
  addMenu("&Edit", "&Copy");
  TToolbarHost host(Other);
  TTBView view(nullptr, nullptr, &bar, &host, true, false, false);
  host.View = &view;
  view.EnsureLayout();
  // The host takes the view's natural size, so every item viewer is laid out inside it.
  host.SetBounds(10, 10, view.NaturalSize().x, view.NaturalSize().y);
  host.Show();
  THeadlessDisplay::PumpMessages();
  auto itemScreenRect = [&](int index) {
    const TRect& r = view.Viewers(index)->BoundsRect;
    TPoint tl = host.ClientToScreen(TPoint(r.Left, r.Top));
    return TRect(tl.x, tl.y, tl.x + r.Width(), tl.y + r.Height());
  };
  Steps = {
      [&] {
        TTBPopupWindow* drop = view.OpenViewerWindow();
        ASSERT_NE(drop, nullptr) << "activating the selected menu did not drop it down";
        EXPECT_TRUE(view.Flags() & vfDropDownMode);
        TRect item = itemScreenRect(0);
        EXPECT_EQ(drop->Left(), item.Left);
        // A drop-down opens below its bar item, left edges aligned.
        EXPECT_EQ(drop->Top(), item.Bottom);
        Display->PressKey(VK_RIGHT);
      },
      [&] {
        EXPECT_EQ(view.Selected(), view.Viewers(1));
        TTBPopupWindow* drop = view.OpenViewerWindow();
        ASSERT_NE(drop, nullptr) << "the next menu of the bar did not drop down";
        EXPECT_EQ(drop->Left(), itemScreenRect(1).Left);
        Display->PressKey(VK_RETURN);
      },
  };
  // File is selected first so that tbmlActivateSelected drops it down at once.
  view.SetSelectedViewer(view.Viewers(0), false);
  view.RunToolbarMenuLoop(tbmlActivateSelected);
  EXPECT_FALSE(RanOut);
  // After the loop the view has left menu-loop mode, closed its drop-down and cleared its
  // selection.
  EXPECT_FALSE(view.Flags() & vfInMenuLoop);
  EXPECT_EQ(view.OpenViewerWindow(), nullptr);
  EXPECT_EQ(view.Selected(), nullptr);
  THeadlessDisplay::PumpMessages();
  // Enter in Edit's drop-down clicks its only item, "&Copy", after the pump.
  EXPECT_EQ(Log.Clicked, std::vector<std::string>{"&Copy"});
}

}  // namespace

// F1 on an item without help context gives the help of the submenu item
// above it, once the menu has closed; a form with the help caption button asks
// for it as a popup.
struct THelpLog {
  // Each (command, data) pair OnHelp receives, in order; returning true reports the help as
  // handled.
  std::vector<std::pair<UINT, ULONG_PTR>> Asked;
  bool Help(UINT Command, ULONG_PTR Data)
  {
    Asked.emplace_back(Command, Data);
    return true;
  }
};

TEST_F(TBMenuLoopTest, F1EndsTheMenuWithTheHelpOfTheNearestItemThatHasOne)
{
  struct TCase {
    TBorderIcons Icons;
    UINT Command;
  } cases[] = {
      {TBorderIcons{biSystemMenu, biHelp}, HELP_CONTEXTPOPUP},
      {TBorderIcons{biSystemMenu, biMinimize, biMaximize}, HELP_CONTEXT},
  };
  // Only More has a help context, so F1 on Alpha, which has none, must reach 42 through its
  // parent.
  More->SetHelpContext(42);
  THelpLog help;
  Application()->OnHelp = THelpEvent(&help, &THelpLog::Help);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Command);
    TCustomForm* form = TCustomForm::Create<TForm>(nullptr);
    form->SetBorderIcons(c.Icons);
    form->SetBounds(300, 300, 200, 100);
    form->Show();
    SetActiveWindow(form->Handle());
    SetFocus(form->Handle());
    THeadlessDisplay::PumpMessages();
    // The help command depends on the border icons of the active form, so this form must be the
    // active one.
    ASSERT_EQ(Screen()->ActiveCustomForm(), form);
    help.Asked.clear();
    Steps = {
        [&] { Display->TypeText("m"); },
        [&] { Display->PressKey(VK_F1); },
    };
    Run();
    EXPECT_FALSE(RanOut);
    THeadlessDisplay::PumpMessages();
    // Exactly one request, made after the menu closed: a popup request with the help caption
    // button, a plain context one without.
    EXPECT_EQ(help.Asked, (std::vector<std::pair<UINT, ULONG_PTR>>{{c.Command, 42}}));
    EXPECT_TRUE(Log.Clicked.empty());
    // Freed each round so the next case's form becomes the active one.
    form->Free();
  }
  // Cleared so no later request writes into this test's log after it goes out of scope.
  Application()->OnHelp = {};
}
