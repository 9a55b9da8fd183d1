// The notification-area icon against a recording shell: the exact calls the
// host's use makes, balloons and their hide timer, the mouse on the icon,
// and the icon coming back when the notification area restarts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/utility/tray/UtShellNotify.h"
#include "controls/utility/tray/UtTrayIcon.h"
#include "platform/classes/classes.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/win/win.h"

namespace {

struct TCall {
  DWORD Code;
  UINT Flags;
  HICON Icon;
  std::string Tip, Title, Text;
  DWORD InfoFlags;
  UINT Timeout;
};
std::vector<TCall> gCalls;

BOOL Record(DWORD code, NOTIFYICONDATA* d)
{
  gCalls.push_back({code, d->uFlags, d->hIcon, d->szTip, d->szInfoTitle, d->szInfo, d->dwInfoFlags, d->uTimeout});
  return TRUE;
}

class TMainWindow : public TForm {
public:
  explicit TMainWindow(TComponent* AOwner) : TForm(AOwner) {}
};

TMainWindow* MainWindow()
{
  static TMainWindow* main = [] {
    TMainWindow* form = nullptr;
    Application()->CreateForm(form);
    return form;
  }();
  return main;
}

class UtTrayIconTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    THeadlessDisplay::Use();
    THeadlessDisplay::UseVirtualClock();
    Application()->Initialize();
    SetUtShellNotifyProc(&Record);
    gCalls.clear();
    Images = new TImageList(nullptr);
    for (int i = 0; i < 4; ++i) {
      TBitmap image;
      image.SetSize(16, 16);
      image.Canvas()->Brush()->SetColor(TColor(0x101010 * (i + 1)));
      image.Canvas()->FillRect(TRect(0, 0, 16, 16));
      Images->AddMasked(&image, clFuchsia);
    }
  }
  void TearDown() override
  {
    delete Tray;
    delete Images;
    SetUtShellNotifyProc(nullptr);
  }
  // The icon as the host streams it.
  void MakeHostIcon()
  {
    Tray = new TUtTrayIcon(nullptr);
    Tray->SetIcons(Images);
    Tray->SetIconIndex(-1);
    Tray->SetSnap(true);
    Tray->SetVisibility({tvVisibleTaskBar, tvVisibleTaskList, tvRestoreDbClick, tvMinimizeDbClick});
    Tray->SetActive(true);
    gCalls.clear();
  }
  void Pump() { Application()->ProcessMessages(); }
  static std::vector<DWORD> Codes()
  {
    std::vector<DWORD> codes;
    for (auto& c : gCalls)
      codes.push_back(c.Code);
    return codes;
  }

  TImageList* Images = nullptr;
  TUtTrayIcon* Tray = nullptr;
};

TEST_F(UtTrayIconTest, TheHostsCallsGiveTheExactShellSequence)
{
  Tray = new TUtTrayIcon(nullptr);
  Tray->SetHint("Corvane|Messagerie instantanée");
  Tray->SetActive(true);
  ASSERT_EQ(Codes(), (std::vector<DWORD>{NIM_ADD, NIM_SETVERSION}));
  EXPECT_EQ(gCalls[0].Flags, 0x17u);
  EXPECT_EQ(gCalls[0].Tip, "Corvane");
  ASSERT_NE(gCalls[0].Icon, nullptr);
  EXPECT_EQ(gCalls[0].Icon, Application()->Icon()->Handle()) << "an empty icon takes the application's";
  EXPECT_EQ(Tray->NotifyData().uCallbackMessage, UINT(WM_USER + 1));

  Tray->SetIcons(Images);
  gCalls.clear();
  for (int index : {1, 0, 2, 3}) {
    Tray->SetIconIndex(index);
    EXPECT_EQ(Tray->IconIndex(), index);
  }
  ASSERT_EQ(Codes(), (std::vector<DWORD>{NIM_MODIFY, NIM_MODIFY, NIM_MODIFY, NIM_MODIFY}));
  for (auto& c : gCalls)
    EXPECT_EQ(c.Flags, 7u) << "an icon change repeats no balloon";
  EXPECT_NE(gCalls[0].Icon, gCalls[1].Icon);

  // The new-message notice: the previous balloon is cancelled first.
  gCalls.clear();
  Tray->ShowBalloonTip("Corvane", "Vous avez reçu un message.\r\n3 messages en total.", 2, 50000, true);
  ASSERT_EQ(Codes(), (std::vector<DWORD>{NIM_MODIFY, NIM_MODIFY}));
  EXPECT_EQ(gCalls[0].Flags, 0x17u);
  EXPECT_EQ(gCalls[0].Title, "");
  EXPECT_EQ(gCalls[0].Text, "");
  EXPECT_EQ(gCalls[0].InfoFlags, NIIF_NONE);
  EXPECT_EQ(gCalls[0].Timeout, 5000u);
  EXPECT_EQ(gCalls[1].Flags, 0x17u);
  EXPECT_EQ(gCalls[1].Title, "Corvane");
  EXPECT_EQ(gCalls[1].InfoFlags, NIIF_INFO);
  EXPECT_EQ(gCalls[1].Timeout, 50000u);
  EXPECT_FALSE(Tray->BalloonHideTimerRunning()) << "a long balloon is left to the shell";

  // The test menu's notice: no cancelling, 5000 ms, then ended by the hide timer.
  gCalls.clear();
  Tray->ShowBalloonTip("Corvane", "Vous avez recu un nouveau message", 2, 5000, false);
  ASSERT_EQ(Codes(), (std::vector<DWORD>{NIM_MODIFY}));
  EXPECT_EQ(gCalls[0].Timeout, 5000u);
  EXPECT_TRUE(Tray->BalloonHideTimerRunning());
  THeadlessDisplay::Advance(5000);
  Pump();
  ASSERT_EQ(Codes(), (std::vector<DWORD>{NIM_MODIFY, NIM_MODIFY}));
  EXPECT_EQ(gCalls[1].Text, "");
  EXPECT_FALSE(Tray->BalloonHideTimerRunning());
}

TEST_F(UtTrayIconTest, BalloonTypesTimersAndCuts)
{
  MakeHostIcon();
  struct TCase {
    int Type;
    std::string Title;
    int Delay;
    DWORD Flags;
    bool Timer;
  };
  const TCase cases[] = {
      {0, "T", 9999, NIIF_NONE, true},   {1, "T", 10000, NIIF_ERROR, false},
      {2, "T", 50000, NIIF_INFO, false}, {3, "", 3000, NIIF_WARNING, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Type);
    gCalls.clear();
    Tray->ShowBalloonTip(c.Title, "x", c.Type, c.Delay, false);
    EXPECT_EQ(gCalls.back().InfoFlags, c.Flags);
    EXPECT_EQ(Tray->BalloonHideTimerRunning(), c.Timer);
    THeadlessDisplay::Advance(10000);
    Pump();
  }
  Tray->ShowBalloonTip(std::string(100, 't'), std::string(400, 'm'), 2, 50000, false);
  EXPECT_EQ(gCalls.back().Title.size(), 63u);
  EXPECT_EQ(gCalls.back().Text.size(), 255u);

  // An index outside the list leaves the icon and answers -1.
  gCalls.clear();
  Tray->SetIconIndex(5);
  EXPECT_EQ(Tray->IconIndex(), -1);
  EXPECT_TRUE(gCalls.empty());

  // A long hint is cut to the tip field; it is sent on the next mouse move.
  Tray->SetHint(std::string(200, 'h'));
  SendMessage(Tray->WindowHandle(), TUtTrayIcon::CallbackMessage, 1, WM_MOUSEMOVE);
  ASSERT_FALSE(gCalls.empty());
  EXPECT_EQ(gCalls.back().Code, NIM_MODIFY);
  EXPECT_EQ(gCalls.back().Tip.size(), 127u);
}

// Shells before 5.0 take the older record, whose tip field holds 64 bytes
// with its terminator.
class TOldShellTrayIcon : public TUtTrayIcon {
public:
  using TUtTrayIcon::TUtTrayIcon;

protected:
  bool ShellHasBalloons() const override { return false; }
};

// A new-message notice that follows a short notice stays its own time: the
// short one's hide timer does not end it.
TEST_F(UtTrayIconTest, ALaterNoticeIsNotEndedByTheHideTimerOfAnEarlierOne)
{
  MakeHostIcon();
  Tray->ShowBalloonTip("Corvane", "Vous avez recu un nouveau message", 2, 5000, false);
  THeadlessDisplay::Advance(2000);
  Pump();
  Tray->ShowBalloonTip("Corvane", "Élodie vous a écrit", 2, 50000, true);
  EXPECT_FALSE(Tray->BalloonHideTimerRunning());
  gCalls.clear();
  THeadlessDisplay::Advance(4000);
  Pump();
  EXPECT_TRUE(gCalls.empty()) << "the later notice was taken away after " << gCalls.size() << " call(s)";
}

TEST_F(UtTrayIconTest, TheOlderRecordGetsATipItsFieldHolds)
{
  Tray = new TOldShellTrayIcon(nullptr);
  // 62 bytes, then a two-byte character across the 63-byte limit.
  Tray->SetHint(std::string(62, 'h') + "é et la suite");
  Tray->SetActive(true);
  ASSERT_EQ(Codes(), (std::vector<DWORD>{NIM_ADD})) << "no version call for the older shell";
  EXPECT_EQ(gCalls[0].Tip, std::string(62, 'h')) << "cut at a character boundary";
  Tray->SetHint(std::string(200, 'h'));
  SendMessage(Tray->WindowHandle(), TUtTrayIcon::CallbackMessage, 1, WM_MOUSEMOVE);
  EXPECT_EQ(gCalls.back().Tip.size(), 63u);
}

// The older shell has no balloons: a notice sends nothing, and the tip
// loses its line breaks.
TEST_F(UtTrayIconTest, TheOlderShellShowsNoBalloonAndJoinsTheTipsLines)
{
  Tray = new TOldShellTrayIcon(nullptr);
  Tray->SetActive(true);
  gCalls.clear();
  Tray->ShowBalloonTip("Corvane", "Vous avez recu un nouveau message", 2, 5000, true);
  EXPECT_TRUE(gCalls.empty());
  EXPECT_FALSE(Tray->BalloonHideTimerRunning());
  Tray->SetHint("Corvane\r\n2 messages\r\nen attente");
  EXPECT_EQ(Tray->Hint(), "Corvane - 2 messages - en attente");
}

struct TMenuLog {
  std::vector<std::string> Lines;
  void Item(TObject* Sender) { Lines.push_back("click " + static_cast<TMenuItem*>(Sender)->Caption()); }
  void Down(TObject*, TMouseButton, TShiftState, int, int) { Lines.push_back("down"); }
  void Up(TObject*, TMouseButton, TShiftState, int, int) { Lines.push_back("up"); }
  void Click(TObject*, TMouseButton, TShiftState, int, int) { Lines.push_back("click"); }
};
TMenuLog* gMenuLog = nullptr;

TMenuItem* PresentNothing(TPopupMenu* Menu, int X, int Y, UINT)
{
  gMenuLog->Lines.push_back(Menu->Name() + " at " + std::to_string(X) + "," + std::to_string(Y));
  return nullptr;
}

// The drop-down menu opens on the left press, the popup menu on the right
// release (and on the keyboard's select), both where the cursor is; a left
// double click clicks the popup menu's default item.
TEST_F(UtTrayIconTest, TheMenusOpenAtTheCursorAndADoubleClickRunsTheDefaultItem)
{
  MakeHostIcon();
  Tray->SetVisibility({tvVisibleTaskBar, tvVisibleTaskList});
  TMenuLog log;
  gMenuLog = &log;
  TPopupMenuPresenter saved = TPopupMenu::Presenter();
  TPopupMenu::SetPresenter(&PresentNothing);
  TPopupMenu popup(nullptr), dropDown(nullptr);
  popup.SetName("popup");
  dropDown.SetName("dropDown");
  for (const char* caption : {"Ouvrir", "Quitter"}) {
    auto* item = new TMenuItem(&popup);
    item->SetCaption(caption);
    item->OnClick = TNotifyEvent(&log, &TMenuLog::Item);
    popup.Items()->Add(item);
  }
  popup.Items()->Items(1)->SetDefault(true);
  Tray->SetPopupMenu(&popup);
  Tray->SetDropDownMenu(&dropDown);
  Tray->OnMouseDown = TMouseEvent(&log, &TMenuLog::Down);
  Tray->OnMouseUp = TMouseEvent(&log, &TMenuLog::Up);
  Tray->OnClick = TMouseEvent(&log, &TMenuLog::Click);
  SetCursorPos(300, 400);

  struct TCase {
    UINT Event;
    std::vector<std::string> Expected;
  };
  const TCase cases[] = {
      {WM_LBUTTONDOWN, {"down", "dropDown at 300,400"}},
      {WM_RBUTTONDOWN, {"down"}},
      {WM_RBUTTONUP, {"popup at 300,400", "up", "click"}},
      {NIN_KEYSELECT, {"popup at 300,400", "up", "click"}},
      {WM_LBUTTONUP, {"up", "click"}},
      {WM_LBUTTONDBLCLK, {"click Quitter"}},
      {WM_RBUTTONDBLCLK, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Event);
    log.Lines.clear();
    SendMessage(Tray->WindowHandle(), TUtTrayIcon::CallbackMessage, 1, LPARAM(c.Event));
    EXPECT_EQ(log.Lines, c.Expected);
  }
  Tray->SetPopupMenu(nullptr);
  Tray->SetDropDownMenu(nullptr);
  TPopupMenu::SetPresenter(saved);
  gMenuLog = nullptr;
}

// A failing mouse event reaches the application's exception handler; a
// failing balloon event is swallowed.
TEST_F(UtTrayIconTest, ExceptionsOfTheEventsStayInTheIconsWindow)
{
  MakeHostIcon();
  struct THandlers {
    int Reported = 0;
    void Report(TObject*, Exception*) { ++Reported; }
    void Fail(TObject*, TMouseButton, TShiftState, int, int) { throw Exception("échec"); }
    void FailBalloon(TObject*) { throw Exception("échec"); }
  } h;
  TExceptionEvent saved = Application()->OnException;
  Application()->OnException = TExceptionEvent(&h, &THandlers::Report);
  Tray->OnClick = TMouseEvent(&h, &THandlers::Fail);
  Tray->OnBalloonClick = TNotifyEvent(&h, &THandlers::FailBalloon);
  Tray->OnBalloonHide = TNotifyEvent(&h, &THandlers::FailBalloon);
  SendMessage(Tray->WindowHandle(), TUtTrayIcon::CallbackMessage, 1, WM_LBUTTONUP);
  EXPECT_EQ(h.Reported, 1);
  EXPECT_EQ(SendMessage(Tray->WindowHandle(), TUtTrayIcon::CallbackMessage, 1, NIN_BALLOONUSERCLICK), 1);
  EXPECT_EQ(SendMessage(Tray->WindowHandle(), TUtTrayIcon::CallbackMessage, 1, NIN_BALLOONHIDE), 1);
  EXPECT_EQ(h.Reported, 1);
  Application()->OnException = saved;
}

// While the icon is being read from its form, hiding the application only
// tells the application not to show its main form.
TEST_F(UtTrayIconTest, AVisibilityReadWithTheFormDecidesWhetherTheMainFormShows)
{
  Tray = new TUtTrayIcon(nullptr);
  Tray->Loading();
  Tray->SetVisibility({tvVisibleTaskList});
  EXPECT_FALSE(Application()->ShowMainForm());
  Tray->SetVisibility({tvVisibleTaskBar, tvVisibleTaskList});
  EXPECT_TRUE(Application()->ShowMainForm());
  static_cast<TComponent*>(Tray)->Loaded();
}

TEST_F(UtTrayIconTest, BalloonCallbacks)
{
  MakeHostIcon();
  int clicks = 0;
  struct TCounter {
    int* N;
    void Hit(TObject*) { ++*N; }
  } counter{&clicks};
  Tray->OnBalloonClick = TNotifyEvent(&counter, &TCounter::Hit);
  Tray->ShowBalloonTip("T", "x", 2, 20000, false);
  gCalls.clear();
  // The shell's time-out before the balloon's own delay leaves it.
  EXPECT_EQ(SendMessage(Tray->WindowHandle(), TUtTrayIcon::CallbackMessage, 1, NIN_BALLOONTIMEOUT), 1);
  EXPECT_TRUE(gCalls.empty());
  THeadlessDisplay::Advance(21000);
  SendMessage(Tray->WindowHandle(), TUtTrayIcon::CallbackMessage, 1, NIN_BALLOONTIMEOUT);
  ASSERT_EQ(gCalls.size(), 1u);
  EXPECT_EQ(gCalls[0].Text, "");
  gCalls.clear();
  EXPECT_EQ(SendMessage(Tray->WindowHandle(), TUtTrayIcon::CallbackMessage, 1, NIN_BALLOONUSERCLICK), 1);
  EXPECT_EQ(clicks, 1);
  ASSERT_EQ(gCalls.size(), 1u);
  EXPECT_EQ(gCalls[0].Text, "");
  EXPECT_EQ(SendMessage(Tray->WindowHandle(), WM_QUERYENDSESSION, 0, 0), 1);
}

// An end of session that another program cancelled leaves the icon; one that
// goes through removes it, and the icon still counts as active.
TEST_F(UtTrayIconTest, OnlyAnEndOfSessionThatGoesThroughRemovesTheIcon)
{
  MakeHostIcon();
  gCalls.clear();
  SendMessage(Tray->WindowHandle(), WM_ENDSESSION, FALSE, 0);
  EXPECT_TRUE(gCalls.empty());
  EXPECT_TRUE(Tray->Active());
  SendMessage(Tray->WindowHandle(), WM_ENDSESSION, TRUE, 0);
  ASSERT_EQ(gCalls.size(), 1u);
  EXPECT_EQ(gCalls[0].Code, DWORD(NIM_DELETE));
  EXPECT_TRUE(Tray->Active());
}

TEST_F(UtTrayIconTest, ADoubleClickMinimisesAndRestoresTheMainForm)
{
  TMainWindow* main = MainWindow();
  main->Show();
  Pump();
  MakeHostIcon();
  SendMessage(Tray->WindowHandle(), TUtTrayIcon::CallbackMessage, 1, WM_LBUTTONDBLCLK);
  Pump();
  EXPECT_FALSE(Tray->ApplicationVisible());
  EXPECT_FALSE(IsWindowVisible(main->Handle()));

  SendMessage(Tray->WindowHandle(), TUtTrayIcon::CallbackMessage, 1, WM_LBUTTONDBLCLK);
  Pump();
  EXPECT_TRUE(Tray->ApplicationVisible());
  EXPECT_TRUE(IsWindowVisible(main->Handle()));
  EXPECT_FALSE(IsIconic(main->Handle()));

  // A minimised form comes back restored.
  ShowWindow(main->Handle(), SW_MINIMIZE);
  SendMessage(Tray->WindowHandle(), TUtTrayIcon::CallbackMessage, 1, WM_LBUTTONDBLCLK);
  SendMessage(Tray->WindowHandle(), TUtTrayIcon::CallbackMessage, 1, WM_LBUTTONDBLCLK);
  Pump();
  EXPECT_TRUE(IsWindowVisible(main->Handle()));
  EXPECT_FALSE(IsIconic(main->Handle()));

  // With OnDblClick assigned the handler alone runs.
  int dbl = 0;
  struct TCounter {
    int* N;
    void Hit(TObject*, TMouseButton, TShiftState, int, int) { ++*N; }
  } counter{&dbl};
  Tray->OnDblClick = TMouseEvent(&counter, &TCounter::Hit);
  SendMessage(Tray->WindowHandle(), TUtTrayIcon::CallbackMessage, 1, WM_LBUTTONDBLCLK);
  EXPECT_EQ(dbl, 1);
  EXPECT_TRUE(Tray->ApplicationVisible());
}

TEST_F(UtTrayIconTest, ARestartedNotificationAreaGetsTheIconBack)
{
  MakeHostIcon();
  Tray->SetIconIndex(1);
  gCalls.clear();
  PostMessage(Tray->WindowHandle(), RegisterWindowMessage("TaskbarCreated"), 0, 0);
  Pump();
  ASSERT_EQ(Codes(), (std::vector<DWORD>{NIM_ADD, NIM_SETVERSION}));
  EXPECT_EQ(gCalls[0].Icon, Tray->Icon()->Handle());

  Tray->SetActive(false);
  gCalls.clear();
  PostMessage(Tray->WindowHandle(), RegisterWindowMessage("TaskbarCreated"), 0, 0);
  Pump();
  EXPECT_TRUE(gCalls.empty()) << "an inactive icon stays away";
}

TEST_F(UtTrayIconTest, DestructionRemovesTheIconAndLeavesTheTaskListAlone)
{
  MakeHostIcon();
  delete Tray;
  Tray = nullptr;
  ASSERT_FALSE(gCalls.empty());
  EXPECT_EQ(gCalls.back().Code, NIM_DELETE);
}

// The window comes back as the user left it: maximised stays maximised.
TEST_F(UtTrayIconTest, AMaximisedMainFormComesBackMaximised)
{
  TMainWindow* main = MainWindow();
  main->Show();
  ShowWindow(main->Handle(), SW_MAXIMIZE);
  Pump();
  MakeHostIcon();
  SendMessage(Tray->WindowHandle(), TUtTrayIcon::CallbackMessage, 1, WM_LBUTTONDBLCLK);
  Pump();
  EXPECT_FALSE(IsWindowVisible(main->Handle()));
  SendMessage(Tray->WindowHandle(), TUtTrayIcon::CallbackMessage, 1, WM_LBUTTONDBLCLK);
  Pump();
  EXPECT_TRUE(IsWindowVisible(main->Handle()));
  EXPECT_TRUE(IsZoomed(main->Handle()));
  ShowWindow(main->Handle(), SW_RESTORE);
  Pump();
}

// A single click hides and restores with the click flags; minimising the
// main form hides the application with tvAutoHide; with tvAutoHideIcon the
// icon shows only while the application is hidden.
TEST_F(UtTrayIconTest, ClicksTheMinimiseCommandAndTheIconThatHidesWithTheWindow)
{
  TMainWindow* main = MainWindow();
  main->Show();
  Pump();
  MakeHostIcon();
  Tray->SetVisibility({tvVisibleTaskBar, tvMinimizeClick, tvRestoreClick});
  int clicks = 0;
  struct TCounter {
    int* N;
    void Hit(TObject*, TMouseButton Button, TShiftState, int, int) { *N += Button == mbLeft; }
  } counter{&clicks};
  Tray->OnClick = TMouseEvent(&counter, &TCounter::Hit);
  SendMessage(Tray->WindowHandle(), TUtTrayIcon::CallbackMessage, 1, WM_LBUTTONUP);
  Pump();
  EXPECT_FALSE(Tray->ApplicationVisible());
  EXPECT_FALSE(IsWindowVisible(main->Handle()));
  SendMessage(Tray->WindowHandle(), TUtTrayIcon::CallbackMessage, 1, WM_LBUTTONUP);
  Pump();
  EXPECT_TRUE(Tray->ApplicationVisible());
  EXPECT_TRUE(IsWindowVisible(main->Handle()));
  EXPECT_EQ(clicks, 2);

  Tray->SetVisibility({tvVisibleTaskBar, tvAutoHide, tvAutoHideIcon, tvRestoreDbClick});
  gCalls.clear();
  Tray->SetActive(true);
  EXPECT_EQ(Codes(), (std::vector<DWORD>{NIM_SETVERSION})) << "no icon while the window shows";
  gCalls.clear();
  SendMessage(main->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  Pump();
  EXPECT_FALSE(Tray->ApplicationVisible());
  EXPECT_FALSE(IsWindowVisible(main->Handle()));
  ASSERT_FALSE(gCalls.empty());
  EXPECT_EQ(gCalls.front().Code, DWORD(NIM_ADD));
  gCalls.clear();
  SendMessage(Tray->WindowHandle(), TUtTrayIcon::CallbackMessage, 1, WM_LBUTTONDBLCLK);
  Pump();
  EXPECT_TRUE(IsWindowVisible(main->Handle()));
  EXPECT_FALSE(IsIconic(main->Handle()));
  ASSERT_FALSE(gCalls.empty());
  EXPECT_EQ(gCalls.front().Code, DWORD(NIM_DELETE));
}

// The animation steps through the image list from a negative index, wraps,
// reports each frame, and stops with the icon inactive.
TEST_F(UtTrayIconTest, TheAnimationStepsThroughTheImages)
{
  MakeHostIcon();
  std::vector<int> frames;
  struct TFrames {
    std::vector<int>* Log;
    void Frame(TObject*, int Index) { Log->push_back(Index); }
  } recorder{&frames};
  Tray->OnAnimate = TAnimateEvent(&recorder, &TFrames::Frame);
  Tray->SetDelay(250);
  Tray->SetAnimated(true);
  for (int i = 0; i < 5; ++i) {
    THeadlessDisplay::Advance(250);
    Pump();
  }
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 0}));
  EXPECT_EQ(Tray->IconIndex(), 0);
  Tray->SetActive(false);
  THeadlessDisplay::Advance(1000);
  Pump();
  EXPECT_EQ(frames.size(), 5u) << "no frame while inactive";
  Tray->SetAnimated(false);
}

// On the real notification area of the headless screen: the pointer resting
// on the icon shows the short part of the hint as its tip; a new hint is
// sent with the next move over the icon, and the tip on show follows it.
TEST_F(UtTrayIconTest, TheHintShowsAsTheTipOfTheIconThePointerRestsOn)
{
  SetUtShellNotifyProc(nullptr);
  THeadlessDisplay* display = THeadlessDisplay::Current();
  Tray = new TUtTrayIcon(nullptr);
  Tray->SetHint("Corvane|Messagerie instantanée");
  Tray->SetActive(true);
  TRect icon;
  ASSERT_TRUE(display->NotifyIconRect(Tray->WindowHandle(), 1, icon));
  const int x = icon.Left + 8, y = icon.Top + 8;
  auto tipText = [] {
    char text[128] = {};
    GetWindowText(NotifyIconTipWindow(), text, sizeof text);
    return std::string(text);
  };

  display->MoveMouse(x, y);
  Pump();
  THeadlessDisplay::Advance(400);
  Pump();
  ASSERT_NE(NotifyIconTipWindow(), nullptr);
  EXPECT_EQ(tipText(), "Corvane");

  Tray->SetHint("Corvane - 2 nouveaux messages|Messagerie instantanée");
  Pump();
  EXPECT_EQ(tipText(), "Corvane") << "the hint goes with the next move over the icon";
  display->MoveMouse(x + 1, y);
  Pump();
  EXPECT_EQ(tipText(), "Corvane - 2 nouveaux messages");

  display->MoveMouse(300, 300);
  Pump();
  EXPECT_EQ(NotifyIconTipWindow(), nullptr);
  delete Tray;
  Tray = nullptr;
  Pump();
}

// Changing the icon of a shown icon sends it once.
TEST_F(UtTrayIconTest, ANewIconIsSentOnce)
{
  MakeHostIcon();
  TIcon icon;
  Images->GetIcon(2, &icon);
  Tray->SetIcon(&icon);
  ASSERT_EQ(Codes(), (std::vector<DWORD>{NIM_MODIFY}));
  EXPECT_EQ(gCalls[0].Icon, Tray->Icon()->Handle());
}

struct TPressLog {
  TShiftState Shift;
  int Presses = 0;
  void Down(TObject*, TMouseButton, TShiftState State, int, int) { Shift = State, ++Presses; }
};

// The icon's messages come from the notification area: a press on it with
// Shift held says so, although no window of the program saw the keys.
TEST_F(UtTrayIconTest, APressOnTheIconCarriesTheKeysAndButtonsHeld)
{
  SetUtShellNotifyProc(nullptr);
  THeadlessDisplay* display = THeadlessDisplay::Current();
  Tray = new TUtTrayIcon(nullptr);
  Tray->SetActive(true);
  TPressLog log;
  Tray->OnMouseDown = TMouseEvent(&log, &TPressLog::Down);
  TRect icon;
  ASSERT_TRUE(display->NotifyIconRect(Tray->WindowHandle(), 1, icon));
  display->KeyDown(VK_SHIFT);
  display->MoveMouse(icon.Left + 4, icon.Top + 4);
  display->Press();
  Pump();
  display->Release();
  display->KeyUp(VK_SHIFT);
  Pump();
  EXPECT_EQ(log.Presses, 1);
  EXPECT_TRUE(log.Shift.Contains(ssLeft));
  EXPECT_TRUE(log.Shift.Contains(ssShift));
  EXPECT_FALSE(log.Shift.Contains(ssCtrl));
  delete Tray;
  Tray = nullptr;
  Pump();
}

}  // namespace
