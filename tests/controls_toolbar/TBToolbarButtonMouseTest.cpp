// Toolbar buttons under the mouse on the host-like form: a button is clicked
// when released on it; a split button opens its submenu from its arrow part
// and is clicked from its button part; a double click on a drop-down button
// runs the default item of its submenu, and a second press on the open
// button closes the menu.
#include <gtest/gtest.h>

#include "controls/toolbar/TBItemViewer.h"
#include "controls/toolbar/TBPopupWindow.h"
#include "TBHostFormTest.h"
#include "TBTestParts.h"

namespace {

class TBToolbarButtonMouseTest : public THostFormTest {
public:
  TTBView* Tools() { return Host->Tools->View(); }
  // A point on the toolbar's item Index, X pixels into it (its middle when X < 0).
  TPoint PointOn(int Index, int X = -1)
  {
    const TRect& r = Tools()->FindViewerOfItem(Host->Tools->Items()->Items(Index))->BoundsRect;
    return Host->Tools->ClientToScreen(TPoint(X < 0 ? (r.Left + r.Right) / 2 : r.Left + X, (r.Top + r.Bottom) / 2));
  }
  // Presses at P; the steps play while the toolbar's menu loop runs.
  void PressAt(TPoint P, std::deque<std::function<void()>> Then)
  {
    Display->MoveMouse(P.x, P.y);
    THeadlessDisplay::PumpMessages();
    Steps = std::move(Then);
    Display->Press();
    THeadlessDisplay::PumpMessages();
    THeadlessDisplay::Advance(2000);  // no double click with the next press
  }
  TTBCustomItem* AddItem(TTBCustomItem* Item, const char* Caption, TTBCustomItem* Parent)
  {
    Item->SetCaption(Caption);
    Item->OnClick = TNotifyEvent(&Log, &TItemClickLog::Click);
    Parent->Add(Item);
    return Item;
  }
};

TEST_F(TBToolbarButtonMouseTest, AButtonIsClickedOnlyWhenReleasedOnIt)
{
  TPoint on = PointOn(1);
  PressAt(on, {[&] { Display->Release(); }});
  EXPECT_EQ(Log.Clicked, std::vector<std::string>{"Outil 2"});

  Log.Clicked.clear();
  PressAt(on, {[&] { Display->MoveMouse(on.x, on.y + 80); }, [&] { Display->Release(); }});
  EXPECT_TRUE(Log.Clicked.empty());
  EXPECT_FALSE(Tools()->Flags() & vfInMenuLoop);
  EXPECT_FALSE(RanOut);
}

TEST_F(TBToolbarButtonMouseTest, SplitAndDropDownButtons)
{
  TTBRootItem* root = Host->Tools->Items();
  auto* split = new TSplitButtonItem;
  AddItem(new TTBItem(nullptr), "Enfant", split);
  AddItem(split, "Partagé", root);
  root->Move(root->Count() - 1, 0);
  auto* drop = new TTBSubmenuItem(nullptr);
  drop->SetOptions(tboDropdownArrow);
  AddItem(new TTBItem(nullptr), "Premier", drop);
  AddItem(new TTBItem(nullptr), "Défaut", drop)->SetOptions(tboDefault);
  AddItem(drop, "Menu", root)->OnClick = nullptr;  // opening the submenu clicks it
  root->Move(root->Count() - 1, 1);
  Host->Form->SetBounds(50, 100, 900, 160);  // room for every button
  THeadlessDisplay::PumpMessages();
  const int splitWidth = Tools()->FindViewerOfItem(split)->BoundsRect.Width();

  // The button part of the split button is clicked on release.
  PressAt(PointOn(0, 4), {[&] { Display->Release(); }});
  EXPECT_EQ(Log.Clicked, std::vector<std::string>{"Partagé"});

  // Its arrow part opens the submenu and clicks nothing.
  Log.Clicked.clear();
  bool opened = false;
  PressAt(PointOn(0, splitWidth - 4), {[&] {
                                         opened = Tools()->OpenViewerWindow() != nullptr;
                                         Display->Release();
                                       },
                                       [&] { Display->PressKey(VK_ESCAPE); },
                                       [&] { Display->PressKey(VK_ESCAPE); }});
  EXPECT_TRUE(opened);
  EXPECT_TRUE(Log.Clicked.empty());

  // A double click on a drop-down button runs its submenu's default item.
  PressAt(PointOn(1), {[&] { Display->Release(); }, [&] { Display->Press(); }, [&] { Display->Release(); }});
  EXPECT_EQ(Log.Clicked, std::vector<std::string>{"Défaut"});
  EXPECT_FALSE(Tools()->Flags() & vfInMenuLoop);

  // A second, slower press on the open drop-down button closes the menu.
  Log.Clicked.clear();
  opened = false;
  PressAt(PointOn(1), {[&] { Display->Release(); },
                       [&] {
                         THeadlessDisplay::Advance(2000);
                         opened = Tools()->OpenViewerWindow() != nullptr;
                         Display->Press();
                       },
                       [&] { Display->Release(); }});
  EXPECT_TRUE(opened);
  EXPECT_FALSE(Tools()->Flags() & vfInMenuLoop);
  EXPECT_EQ(Tools()->OpenViewerWindow(), nullptr);
  EXPECT_TRUE(Log.Clicked.empty());
  EXPECT_FALSE(RanOut);
}

}  // namespace

namespace {

// A disabled button ends the toolbar's menu loop on a press, and on a
// release after a press that began on another button; nothing is clicked.
TEST_F(TBToolbarButtonMouseTest, ADisabledButtonEndsTheLoopAndIsNotClicked)
{
  Host->Tools->Items()->Items(0)->SetEnabled(false);
  THeadlessDisplay::PumpMessages();
  // The press ends the loop at once: it never waits for the user.
  bool waited = false;
  PressAt(PointOn(0), {[&] {
                         waited = true;
                         Display->Release();
                       }});
  EXPECT_FALSE(waited);
  Steps.clear();
  Display->Release();
  THeadlessDisplay::PumpMessages();
  EXPECT_TRUE(Log.Clicked.empty());

  TPoint disabled = PointOn(0);
  PressAt(PointOn(1), {[&] { Display->MoveMouse(disabled.x, disabled.y); }, [&] { Display->Release(); }});
  EXPECT_TRUE(Log.Clicked.empty());
  EXPECT_FALSE(Tools()->Flags() & vfInMenuLoop);
  EXPECT_FALSE(RanOut);
}

}  // namespace
