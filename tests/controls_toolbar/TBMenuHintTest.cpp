// Hints inside a running menu: the menu loop takes every mouse message, so
// the hint of the item under the mouse comes through the application's hint
// machinery from the loop itself (after the usual pause), for an item that
// asks for it or in a view that shows hints (the chevron popup of a toolbar
// with ShowHint).
#include <gtest/gtest.h>

#include <string>

#include "controls/toolbar/TBItemViewer.h"
#include "controls/toolbar/TBPopupWindow.h"
#include "platform/classes/forms/HintWindow.h"
#include "TBHostFormTest.h"

namespace {

class TBMenuHintTest : public THostFormTest {
public:
  // The text of the hint window on the screen, empty when none shows.
  static std::string ShownHint()
  {
    std::string text;
    EnumThreadWindows(GetCurrentThreadId(), [](HWND h, LPARAM p) -> BOOL {
      auto* hint = dynamic_cast<THintWindow*>(FindControl(h));
      if (hint && IsWindowVisible(h))
        *reinterpret_cast<std::string*>(p) = hint->Caption();
      return TRUE;
    }, LPARAM(&text));
    return text;
  }
  static TPoint Center(TWinControl* Window, TTBItemViewer* Viewer)
  {
    const TRect& r = Viewer->BoundsRect;
    return Window->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  }
  static void Rest() { THeadlessDisplay::Advance(unsigned(Application()->HintPause() + 1)); }
};

TEST_F(TBMenuHintTest, AMenuItemAskingForItsHintShowsItAfterThePause)
{
  TTBCustomItem* fichier = Host->MenuBar->Items()->Items(0);
  TTBCustomItem* nouveau = fichier->Items(0);
  nouveau->SetHint("Créer|Crée une conversation");
  nouveau->SetOptions(tboShowHint);
  fichier->Items(1)->SetHint("Fermer");
  TTBView* bar = Host->MenuBar->View();
  auto popup = [&] { return bar->OpenViewerWindow(); };
  Steps = {
      [&] {
        ASSERT_NE(popup(), nullptr);
        TPoint p = Center(popup(), popup()->View()->Viewers(0));
        Display->MoveMouse(p.x, p.y);
      },
      [&] { Rest(); },
      [&] {
        EXPECT_EQ(ShownHint(), "Créer");
        // An item that does not ask for it shows none.
        TPoint p = Center(popup(), popup()->View()->Viewers(1));
        Display->MoveMouse(p.x, p.y);
      },
      [&] { Rest(); },
      [&] {
        EXPECT_EQ(ShownHint(), "");
        Display->PressKey(VK_ESCAPE);
      },
      [&] { Display->PressKey(VK_ESCAPE); },
  };
  TPoint f = Center(Host->MenuBar, bar->Viewers(0));
  Display->Click(f.x, f.y);
  Application()->ProcessMessages();
  EXPECT_FALSE(RanOut);
}

TEST_F(TBMenuHintTest, TheChevronPopupOfAToolbarWithHintsShowsTheButtonsHints)
{
  TTBToolbar* tools = Host->Tools;
  tools->SetShowHint(true);
  TTBView* view = tools->View();
  view->EnsureLayout();
  TTBItemViewer* chevron = view->FindViewerOfItem(tools->ChevronItem());
  ASSERT_TRUE(chevron->Shown());
  Steps = {
      [&] {
        TTBPopupWindow* popup = view->OpenViewerWindow();
        ASSERT_NE(popup, nullptr);
        TTBItemViewer* last = popup->View()->Viewers(THostLikeForm::ToolButtonCount - 1);
        ASSERT_TRUE(last->Shown());
        TPoint p = Center(popup, last);
        Display->MoveMouse(p.x, p.y);
      },
      [&] { Rest(); },
      [&] {
        EXPECT_EQ(ShownHint(), "Outil 9");
        Display->PressKey(VK_ESCAPE);
      },
      [&] { Display->PressKey(VK_ESCAPE); },
  };
  TPoint c = Center(tools, chevron);
  Display->Click(c.x, c.y);
  Application()->ProcessMessages();
  EXPECT_FALSE(RanOut);
  EXPECT_EQ(ShownHint(), "") << "the hint outlived its menu";
}

}  // namespace
