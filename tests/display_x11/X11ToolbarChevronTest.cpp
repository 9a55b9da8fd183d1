// The host-like form's toolbar, too long for its row, in a real window under
// XTest input: keys walk only the buttons the bar shows, and a button chosen
// in the chevron's popup comes onto the bar. With CORVANE_TEST_SCREENSHOTS
// naming a folder, the screen at each step is written there as PNG files.
#include "X11HostFormFixture.h"

#include <X11/keysym.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "controls/toolbar/TBPopupWindow.h"

namespace {

class X11ToolbarChevronTest : public X11HostFormFixture {
protected:
  TTBView* View() { return Host->Tools->View(); }
  TTBCustomItem* ToolButton(int Index) { return Host->Tools->Items()->Items(Index); }

  // The screen around the form, written when screenshots are asked for.
  static void Snapshot(const char* Name)
  {
    const char* folder = std::getenv("CORVANE_TEST_SCREENSHOTS");
    if (!folder || !*folder)
      return;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    TPixelImage image;
    image.Width = 560;
    image.Height = 320;
    image.Pixels = ServerPixels(Root(), image.Width, image.Height);
    WritePng(std::string(folder) + "/" + Name + ".png", image);
  }
};

TEST_F(X11ToolbarChevronTest, KeysWalkTheShownButtonsAndTheChevronBringsAHiddenOneOntoTheBar)
{
  const int last = THostLikeForm::ToolButtonCount - 1;
  int lastShown = -1;
  for (int i = 0; i < THostLikeForm::ToolButtonCount; ++i)
    if (View()->FindViewerOfItem(ToolButton(i))->Shown())
      lastShown = i;
  ASSERT_GE(lastShown, 1);
  ASSERT_TRUE(View()->FindViewerOfItem(ToolButton(last))->HiddenByChevron());
  Snapshot("chevron-0-form");

  // Tab around the bar (more times than it has buttons), End (the chevron),
  // Left and Enter: the last button the bar shows runs, not one behind the
  // chevron.
  std::atomic<bool> ended{false};
  bool looped = false;
  std::thread keys([&] {
    looped = WaitUntil(&PointerGrabbedElsewhere);
    for (int i = 0; i < THostLikeForm::ToolButtonCount + 2; ++i)
      TypeKeySym(XK_Tab);
    TypeKeySym(XK_End);
    TypeKeySym(XK_Left);
    Snapshot("chevron-1-the-last-shown-button-selected");
    TypeKeySym(XK_Return);
    while (!WaitUntil([&] { return ended.load(); }, 3000))
      TypeKeySym(XK_Escape);
  });
  View()->SetSelectedViewer(View()->InitialSelection(), false);
  View()->RunToolbarMenuLoop(0);
  ended = true;
  keys.join();
  ASSERT_TRUE(looped) << "the toolbar's menu loop did not take the pointer";
  ASSERT_TRUE(PumpUntil([&] { return !Log.Clicked.empty(); }));
  EXPECT_EQ(Log.Clicked, std::vector<std::string>{ToolButton(lastShown)->Caption()});
  Log.Clicked.clear();

  // The chevron's popup shows the hidden buttons; the last of its row is
  // clicked, runs, and takes a place on the bar.
  const TRect& c = View()->FindViewerOfItem(Host->Tools->ChevronItem())->BoundsRect;
  TPoint chevron = Host->Tools->ClientToScreen(TPoint((c.Left + c.Right) / 2, (c.Top + c.Bottom) / 2));
  bool sawPopup = false;
  std::thread mouse([&] {
    Click(chevron.x, chevron.y);
    TRect popup;
    sawPopup = WaitUntil([&] {
      std::vector<TRect> popups = ShownPopupRects();
      if (popups.size() != 1)
        return false;
      popup = popups[0];
      return true;
    });
    if (!sawPopup)
      return;
    // The popup may slide in: click once the screen no longer changes.
    std::vector<uint32_t> previous;
    WaitUntil([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      std::vector<uint32_t> now = ServerPixels(Root(), popup.Right, popup.Bottom);
      bool still = !now.empty() && now == previous;
      previous = std::move(now);
      return still;
    });
    Snapshot("chevron-2-popup-shows-the-hidden-buttons");
    Click(popup.Right - 12, (popup.Top + popup.Bottom) / 2);
  });
  bool clicked = PumpUntil([&] { return !Log.Clicked.empty(); });
  mouse.join();
  ASSERT_TRUE(sawPopup) << "the chevron opened no popup";
  ASSERT_TRUE(clicked) << "the click in the popup ran nothing";
  EXPECT_EQ(Log.Clicked, std::vector<std::string>{ToolButton(last)->Caption()});
  ASSERT_TRUE(PumpUntil([&] { return GetCapture() == nullptr; }));
  TTBItemViewer* promoted = View()->FindViewerOfItem(ToolButton(last));
  EXPECT_TRUE(promoted->Shown()) << "the chosen button did not come onto the bar";
  EXPECT_EQ(View()->TopPriorityViewer(), promoted);
  Pump(200);
  Snapshot("chevron-3-the-chosen-button-is-on-the-bar");
}

}  // namespace
