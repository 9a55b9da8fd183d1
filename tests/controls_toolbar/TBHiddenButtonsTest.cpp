// The buttons a toolbar hides behind its chevron: the keyboard never reaches
// them on the bar, a click in the chevron's popup brings the clicked one
// forward, and the popup shows what the bar hides as the bar is now.
#include "controls/toolbar/TBPopupWindow.h"
#include "TBHostFormTest.h"

namespace {

class TBHiddenButtonsTest : public THostFormTest {
public:
  TTBView* View() { return Host->Tools->View(); }
  TTBCustomItem* Button(int Index) { return Host->Tools->Items()->Items(Index); }

  TPoint CenterOf(TTBItemViewer* Viewer)
  {
    const TRect& r = Viewer->BoundsRect;
    return Viewer->View()->Window()->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  }

  int HiddenCount()
  {
    int hidden = 0;
    for (int i = 0; i < THostLikeForm::ToolButtonCount; ++i)
      hidden += View()->FindViewerOfItem(Button(i))->HiddenByChevron();
    return hidden;
  }
};

TEST_F(TBHiddenButtonsTest, KeysNeverSelectAButtonBehindTheChevron)
{
  // The last button (hidden) has an accelerator of its own.
  Button(THostLikeForm::ToolButtonCount - 1)->SetCaption("&Zoom");
  THeadlessDisplay::PumpMessages();
  ASSERT_TRUE(View()->FindViewerOfItem(Button(THostLikeForm::ToolButtonCount - 1))->HiddenByChevron());
  ASSERT_GT(HiddenCount(), 1);

  std::vector<TTBItemViewer*> selections;
  std::vector<std::function<void()>> keys = {
      [&] { Display->PressKey(VK_END); },
      [&] { Display->PressKey(VK_HOME); },
      [&] { Display->PressKey(VK_LEFT); },
      [&] { Display->PressKey(VK_RIGHT); },
      [&] { Display->TypeText("z"); },
  };
  for (int i = 0; i < THostLikeForm::ToolButtonCount + 1; ++i)
    keys.push_back([&] { Display->PressKey(VK_TAB); });
  for (auto& key : keys)
    Steps.push_back([&, key] {
      selections.push_back(View()->Selected());
      key();
    });
  Steps.push_back([&] {
    selections.push_back(View()->Selected());
    Display->PressKey(VK_ESCAPE);
  });
  View()->SetSelectedViewer(View()->InitialSelection(), false);
  View()->RunToolbarMenuLoop(0);
  EXPECT_FALSE(RanOut);
  THeadlessDisplay::PumpMessages();

  ASSERT_EQ(selections.size(), keys.size() + 1);
  for (size_t i = 0; i < selections.size(); ++i) {
    ASSERT_NE(selections[i], nullptr) << "after key " << i;
    EXPECT_TRUE(selections[i]->Shown()) << "key " << i << " selected " << selections[i]->Item()->Caption()
                                        << ", which the chevron hides";
  }
  // End went to the last thing the bar shows: the chevron, not a button
  // hidden before it.
  EXPECT_EQ(selections[1], View()->FindViewerOfItem(Host->Tools->ChevronItem()));
  EXPECT_TRUE(Log.Clicked.empty()) << "the accelerator of a hidden button ran it";
}

TEST_F(TBHiddenButtonsTest, AClickInTheChevronPopupBringsTheClickedButtonForward)
{
  TTBToolbar* tools = Host->Tools;
  const int last = THostLikeForm::ToolButtonCount - 1;
  ASSERT_TRUE(View()->FindViewerOfItem(Button(last))->HiddenByChevron());
  TTBItemViewer* chevron = View()->FindViewerOfItem(tools->ChevronItem());

  Steps = {
      [&] {
        TTBPopupWindow* popup = View()->OpenViewerWindow();
        ASSERT_NE(popup, nullptr) << "pressing the chevron did not open its popup";
        TTBItemViewer* inPopup = popup->View()->FindViewerOfItem(Button(last));
        ASSERT_TRUE(inPopup->Shown());
        TPoint at = CenterOf(inPopup);
        Display->MoveMouse(at.x, at.y);
        Display->Press();
        Display->Release();
      },
  };
  TPoint at = CenterOf(chevron);
  Display->MoveMouse(at.x, at.y);
  Display->Press();
  THeadlessDisplay::PumpMessages();
  Display->Release();
  THeadlessDisplay::PumpMessages();
  EXPECT_FALSE(RanOut);
  ASSERT_EQ(Log.Clicked, std::vector<std::string>{"Outil 9"});

  // The clicked button now goes last behind the chevron, and the shortest row
  // the bar accepts is measured from it, never from the chevron.
  TTBItemViewer* clicked = View()->FindViewerOfItem(Button(last));
  EXPECT_TRUE(clicked->Shown());
  EXPECT_EQ(View()->TopPriorityViewer(), clicked);
  TPoint frame(0, 0);
  tools->DockedFrameSize(frame);
  int length = 0;
  tools->MinimumRowLength(length);
  EXPECT_EQ(length, clicked->BoundsRect.Width() + frame.x + 12);
}

TEST_F(TBHiddenButtonsTest, TheChevronPopupFollowsTheBarAsItIsNow)
{
  TTBToolbar* tools = Host->Tools;
  TTBItemViewer* chevron = View()->FindViewerOfItem(tools->ChevronItem());
  TTBPopupWindow* popup =
      tools->ChevronItem()->CreatePopup(View(), chevron, false, false, false, TPoint(0, 0), tbpaLeft);
  ASSERT_EQ(View()->OpenViewerWindow(), popup);
  const int hiddenBefore = HiddenCount();

  // While the bar's layout waits (updating), a shown button goes: the popup
  // laid out now must not show the button that came back onto the bar.
  View()->BeginUpdate();
  Button(0)->SetVisible(false);
  popup->View()->InvalidateLayout();
  popup->View()->EnsureLayout();
  EXPECT_LT(HiddenCount(), hiddenBefore) << "the bar made no room";
  for (int i = 1; i < THostLikeForm::ToolButtonCount; ++i)
    EXPECT_EQ(popup->View()->FindViewerOfItem(Button(i))->Shown(),
              View()->FindViewerOfItem(Button(i))->HiddenByChevron())
        << Button(i)->Caption();
  View()->EndUpdate();
  View()->CloseSubmenus();
}

}  // namespace
