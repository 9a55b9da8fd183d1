// The utility library's tray icon on the x11 display with a tray running
// (the test plays it): the icon docks, its balloon opens and closes after
// its own time-out, double clicks on the icon send a minimised main form to
// the tray and bring it back, a right click opens the icon's menu, and the
// icon comes back in a tray that starts after another went.
#include "UtTrayPlayer.h"
#include "X11ScreenPeek.h"
#include "X11TestSupport.h"
#include "controls/utility/tray/UtTrayIcon.h"
#include "platform/classes/classes.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

class UtX11TrayIconTest : public X11Fixture {};

TEST_F(UtX11TrayIconTest, TheIconDocksItsBalloonTimesOutAndADoubleClickRestoresTheForm)
{
  TTrayPlayer tray(900, 700);
  ASSERT_TRUE(tray.Started());
  Application()->Initialize();
  TForm* main = nullptr;
  Application()->CreateForm(main);
  ASSERT_EQ(Application()->MainForm(), main);
  main->SetPosition(poDesigned);
  main->SetBounds(200, 150, 320, 200);
  main->Show();
  ASSERT_TRUE(PumpUntil([&] { return Viewable(XOf(main->Handle())); }));

  // As the host sets it up.
  auto* icon = new TUtTrayIcon(nullptr);
  icon->SetHint("Corvane|Messagerie instantanée");
  icon->SetSnap(true);
  icon->SetVisibility({tvVisibleTaskBar, tvVisibleTaskList, tvRestoreDbClick, tvMinimizeDbClick});
  icon->SetActive(true);
  ASSERT_TRUE(PumpUntil([&] { return tray.Docked(); })) << "no dock request";
  ASSERT_TRUE(PumpUntil([&] { return Viewable(tray.Icon()); }));

  // The host's notice of 5 s: the icon's own timer closes it (the layer
  // would keep it 10 s at least).
  icon->ShowBalloonTip("Corvane", "Vous avez reçu un nouveau message", 2, 5000, false);
  HWND balloon = NotifyBalloonWindow();
  ASSERT_NE(balloon, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return Viewable(XOf(balloon)); }));
  auto opened = std::chrono::steady_clock::now();
  ASSERT_TRUE(PumpUntil([&] { return NotifyBalloonWindow() != balloon; }));
  auto shown = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - opened);
  EXPECT_GE(shown.count(), 4500);
  EXPECT_LT(shown.count(), 9500) << "closed by the icon's time-out, not the layer's";

  // The user minimises the main form; a double click sends it to the tray,
  // the next one brings it back, restored.
  ShowWindow(main->Handle(), SW_MINIMIZE);
  ASSERT_TRUE(PumpUntil([&] { return IsIconic(main->Handle()) != FALSE; }));
  auto doubleClick = [&] {
    Click(tray.IconCenterX(), tray.IconCenterY());
    Click(tray.IconCenterX(), tray.IconCenterY());
  };
  doubleClick();
  ASSERT_TRUE(PumpUntil([&] { return !icon->ApplicationVisible() && !IsWindowVisible(main->Handle()); }));
  Pump(700);  // the next press starts a new double click
  doubleClick();
  EXPECT_TRUE(PumpUntil([&] {
    return icon->ApplicationVisible() && Viewable(XOf(main->Handle())) && !IsIconic(main->Handle());
  }));
  EXPECT_EQ(main->WindowState(), wsNormal);

  delete icon;
  main->Free();
  Pump(30);
}

// A right click on the docked icon opens its popup menu at the pointer, and
// a click on an item runs it.
TEST_F(UtX11TrayIconTest, ARightClickOnTheIconOpensItsMenuAtThePointer)
{
  TTrayPlayer tray(900, 700);
  ASSERT_TRUE(tray.Started());
  Application()->Initialize();
  std::atomic<int> opened{0};
  struct TItems {
    std::atomic<int>* Opened;
    void Open(TObject*) { ++*Opened; }
  } items{&opened};
  TPopupMenu menu(nullptr);
  for (const char* caption : {"Ouvrir Corvane", "Quitter"}) {
    auto* item = new TMenuItem(&menu);
    item->SetCaption(caption);
    menu.Items()->Add(item);
  }
  menu.Items()->Items(0)->OnClick = TNotifyEvent(&items, &TItems::Open);
  auto* icon = new TUtTrayIcon(nullptr);
  icon->SetPopupMenu(&menu);
  icon->SetActive(true);
  ASSERT_TRUE(PumpUntil([&] { return tray.Docked(); })) << "no dock request";
  ASSERT_TRUE(PumpUntil([&] { return Viewable(tray.Icon()); }));

  const std::vector<XWin> before = ShownOverrideRedirect(X, {});
  TRect shownAt;
  std::atomic<bool> done{false};
  std::thread user([&] {
    Click(tray.IconCenterX(), tray.IconCenterY(), 3);
    std::vector<XWin> shown;
    if (WaitUntil([&] { return !(shown = ShownOverrideRedirect(X, before)).empty(); }, 10000)) {
      shownAt = ScreenRectOf(X, shown.front());
      Click(shownAt.Left + 20, shownAt.Top + 10);
    }
    done = true;
  });
  PumpUntil([&] { return done.load() && opened.load() > 0; }, 15000);
  user.join();
  EXPECT_EQ(opened.load(), 1) << "the first item did not run";
  EXPECT_FALSE(shownAt.IsEmpty()) << "no menu came on the screen";
  EXPECT_LE(std::abs(shownAt.Left - tray.IconCenterX()), 2);
  EXPECT_TRUE(shownAt.Top == tray.IconCenterY() || shownAt.Bottom == tray.IconCenterY())
      << "the menu is not at the pointer: " << shownAt.Left << "," << shownAt.Top;
  EXPECT_TRUE(PumpUntil([&] { return ShownOverrideRedirect(X, before).empty(); }, 5000)) << "the menu stayed";

  delete icon;
  Pump(30);
}

// A tray that goes away takes the embedded icon's window with it; when the
// next tray starts, the icon that is still active is there again.
TEST_F(UtX11TrayIconTest, AnActiveIconComesBackInTheNextTray)
{
  auto first = std::make_unique<TTrayPlayer>(900, 700);
  ASSERT_TRUE(first->Started());
  Application()->Initialize();
  auto* icon = new TUtTrayIcon(nullptr);
  icon->SetHint("Corvane");
  icon->SetActive(true);
  ASSERT_TRUE(PumpUntil([&] { return first->Docked(); })) << "no dock request";
  ASSERT_TRUE(PumpUntil([&] { return Viewable(first->Icon()); }));

  first.reset();
  Pump(100);
  TTrayPlayer next(600, 650);
  ASSERT_TRUE(next.Started());
  ASSERT_TRUE(PumpUntil([&] { return next.Docked(); })) << "the icon did not ask the new tray to dock";
  EXPECT_TRUE(PumpUntil([&] { return Viewable(next.Icon()); })) << "the icon is not shown in the new tray";
  EXPECT_TRUE(icon->Active());

  delete icon;
  Pump(30);
}

}  // namespace
