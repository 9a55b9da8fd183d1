// The tree driven by synthetic input on the headless display: clicks,
// double clicks, the wheel, keys and the incremental search, and the window
// messages that screen tools and dialogs send.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "HostLikeTree.h"
#include "TreeTestSupport.h"
#include "controls/vtree/LazyTreeHeader.h"
#include "controls/vtree/TreeViewQuery.h"
#include "platform/classes/forms/Application.h"
#include "platform/classes/forms/Form.h"
#include "platform/classes/forms/Screen.h"
#include "platform/classes/menus/PopupMenu.h"
#include "platform/classes/stdctrls/Panel.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/win/win.h"

namespace {

const char* const kSearchNames[] = {"bar", "baz", "cat"};

// What the owner saw; its handlers are bound as methods.
struct TRecorder {
  TBaseLazyTree* Tree = nullptr;
  PLazyNode FocusAtMouseDown = reinterpret_cast<PLazyNode>(1);
  PLazyNode FocusAtClick = nullptr;
  int DblClicks = 0;
  bool ExpandedAtDblClick = true;
  int Checked = 0;
  int Scrolls = 0;
  void MouseDown(TObject*, TMouseButton, TShiftState, int, int) { FocusAtMouseDown = Tree->FocusedNode(); }
  void Click(TObject*) { FocusAtClick = Tree->FocusedNode(); }
  void DblClick(TObject*)
  {
    ++DblClicks;
    ExpandedAtDblClick = Tree->HiddenRoot()->FirstChildNode->Has(nfExpanded);
  }
  void NodeChecked(TBaseLazyTree*, PLazyNode) { ++Checked; }
  void Scroll(TBaseLazyTree*, int, int) { ++Scrolls; }
  void Search(TBaseLazyTree*, PLazyNode n, const std::string& text, int& result)
  {
    result = std::string(kSearchNames[n->SiblingIndex]).rfind(text, 0) == 0 ? 0 : 1;
  }
};

class InputTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    Tree = std::make_unique<THostLikeTree>(nullptr);
    Stage.Open(TRect(0, 0, 300, 200), Tree.get(), TRect(0, 0, 300, 200));
    Display = Stage.Display;
    Form = Stage.Form;
    Form->Show();
    Application()->ProcessMessages();
    Rec.Tree = Tree.get();
  }
  void TearDown() override
  {
    Stage.Close(Tree.get());
    Tree.reset();
  }
  void Pump() { Application()->ProcessMessages(); }
  void Advance(unsigned ms)
  {
    THeadlessDisplay::Advance(ms);
    Pump();
  }
  PLazyNode Top(unsigned i)
  {
    PLazyNode n = Tree->HiddenRoot()->FirstChildNode;
    while (n && n->SiblingIndex != i)
      n = n->FollowingSibling;
    return n;
  }
  TPoint Screen(TPoint client) { return Tree->ClientToScreen(client); }
  TPoint LabelCentre(PLazyNode n)
  {
    TRect r = Tree->NodeDisplayRect(n, NoColumn, true);
    return TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  TPoint ButtonCentre(PLazyNode n)
  {
    TRect r = Tree->NodeDisplayRect(n, NoColumn, false);
    int level = int(Tree->NodeLevel(n));
    return TPoint(level * int(Tree->Indent()) + int(Tree->Indent()) / 2, (r.Top + r.Bottom) / 2);
  }
  // The first point of a node's row on its check box, found by hit testing
  // along the row (x -1 when there is none).
  TPoint CheckBoxOf(PLazyNode n)
  {
    TLTHitInfo hit;
    TPoint box(-1, LabelCentre(n).y);
    for (int x = 0; x < 120 && box.x < 0; ++x) {
      Tree->HitTestAt(x, box.y, true, hit);
      if (hit.HitPositions.Contains(hpOnCheckBox))
        box.x = x;
    }
    return box;
  }
  void ClickAt(TPoint client)
  {
    TPoint s = Screen(client);
    Display->Click(s.x, s.y);
    Pump();
  }
  void Key(BYTE vk, DWORD ch = 0)
  {
    Display->PressKey(vk, ch);
    Pump();
  }

  TInputStage Stage;
  THeadlessDisplay* Display = nullptr;
  TCustomForm* Form = nullptr;
  std::unique_ptr<THostLikeTree> Tree;
  TRecorder Rec;
};

TEST_F(InputTest, AClickFocusesAndSelectsAfterTheOwnersMouseDown)
{
  Tree->SetRootNodeCount(3);
  Tree->OnMouseDown = TMouseEvent(&Rec, &TRecorder::MouseDown);
  Tree->OnClick = TNotifyEvent(&Rec, &TRecorder::Click);
  ClickAt(LabelCentre(Top(1)));
  EXPECT_EQ(Rec.FocusAtMouseDown, nullptr);
  EXPECT_EQ(Tree->FocusedNode(), Top(1));
  EXPECT_EQ(Rec.FocusAtClick, Top(1));
  EXPECT_TRUE(Top(1)->Has(nfSelected));
  EXPECT_EQ(Tree->SelectedCount(), 1u);
  EXPECT_TRUE(Tree->Focused());
}

TEST_F(InputTest, AButtonClickTogglesWithoutMovingFocusOrSelection)
{
  Tree->SetRootNodeCount(2);
  Tree->SetNodeChildCount(Top(0), 2);
  ClickAt(LabelCentre(Top(1)));
  ClickAt(ButtonCentre(Top(0)));
  EXPECT_TRUE(Top(0)->Has(nfExpanded));
  EXPECT_EQ(Tree->FocusedNode(), Top(1));
  EXPECT_FALSE(Top(0)->Has(nfSelected));
}

TEST_F(InputTest, TheOwnersDoubleClickRunsBeforeTheToggle)
{
  Tree->SetRootNodeCount(2);
  Tree->SetNodeChildCount(Top(0), 2);
  Tree->TreeOptions()->SetMiscOptions(Tree->TreeOptions()->MiscOptions() + toToggleOnDblClick);
  Tree->OnDblClick = TNotifyEvent(&Rec, &TRecorder::DblClick);
  TPoint p = LabelCentre(Top(0));
  ClickAt(p);
  ClickAt(p);
  ASSERT_EQ(Rec.DblClicks, 1);
  EXPECT_FALSE(Rec.ExpandedAtDblClick);
  EXPECT_TRUE(Top(0)->Has(nfExpanded));
}

TEST_F(InputTest, ACheckClickCompletesOnlyOnTheSameRow)
{
  Tree->TreeOptions()->SetMiscOptions(Tree->TreeOptions()->MiscOptions() + toCheckSupport);
  Tree->SetRootNodeCount(2);
  Top(0)->CheckKind = ctCheckBox;
  Tree->OnChecked = TLTChangeEvent(&Rec, &TRecorder::NodeChecked);
  int& checked = Rec.Checked;
  TPoint box = CheckBoxOf(Top(0));
  ASSERT_GE(box.x, 0);
  TPoint s = Screen(box), other = Screen(LabelCentre(Top(1)));
  Display->MoveMouse(s.x, s.y);
  Display->Press();
  Pump();
  EXPECT_EQ(Top(0)->NodeCheckState, csUncheckedPressed);
  Display->MoveMouse(other.x, other.y);
  Display->Release();
  Pump();
  EXPECT_EQ(Top(0)->NodeCheckState, csUncheckedNormal);
  EXPECT_EQ(checked, 0);
  ClickAt(box);
  EXPECT_EQ(Top(0)->NodeCheckState, csCheckedNormal);
  EXPECT_EQ(checked, 1);
}

TEST_F(InputTest, TheWheelScrollsByTheSystemsLineCount)
{
  Tree->SetRootNodeCount(100);
  Tree->SetOffsetY(-500);
  TPoint s = Screen(TPoint(50, 50));
  Display->MoveMouse(s.x, s.y);
  Display->Wheel(120);
  Pump();
  UINT lines = 3;
  SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  EXPECT_EQ(Tree->OffsetY(), -500 + int(lines) * 18);
}

TEST_F(InputTest, RightExpandsThenMovesToTheFirstChildAndLeftComesBack)
{
  Tree->SetRootNodeCount(2);
  Tree->SetNodeChildCount(Top(0), 2);
  ClickAt(LabelCentre(Top(0)));
  Key(VK_RIGHT);
  EXPECT_TRUE(Top(0)->Has(nfExpanded));
  EXPECT_EQ(Tree->FocusedNode(), Top(0));
  Key(VK_RIGHT);
  EXPECT_EQ(Tree->FocusedNode(), Top(0)->FirstChildNode);
  EXPECT_TRUE(Top(0)->FirstChildNode->Has(nfSelected));
  EXPECT_EQ(Tree->SelectedCount(), 1u);
  Key(VK_LEFT);
  EXPECT_EQ(Tree->FocusedNode(), Top(0));
  Key(VK_LEFT);
  EXPECT_FALSE(Top(0)->Has(nfExpanded));
}

TEST_F(InputTest, CtrlPageDownScrollsAPageWithoutMovingTheFocus)
{
  Tree->SetRootNodeCount(100);
  ClickAt(LabelCentre(Top(0)));
  Display->KeyDown(VK_CONTROL);
  Key(VK_NEXT);
  Display->KeyUp(VK_CONTROL);
  Pump();
  EXPECT_EQ(Tree->OffsetY(), -Tree->ClientHeight());
  EXPECT_EQ(Tree->FocusedNode(), Top(0));
}

TEST_F(InputTest, ShiftDownAboveTheAnchorShrinksTheSelection)
{
  Tree->TreeOptions()->SetSelectionOptions(Tree->TreeOptions()->SelectionOptions() + toMultiSelect);
  Tree->SetRootNodeCount(5);
  ClickAt(LabelCentre(Top(3)));
  Display->KeyDown(VK_SHIFT);
  Key(VK_UP);
  Key(VK_UP);
  EXPECT_EQ(Tree->SelectedCount(), 3u);
  Key(VK_DOWN);
  Display->KeyUp(VK_SHIFT);
  Pump();
  EXPECT_EQ(Tree->FocusedNode(), Top(2));
  EXPECT_FALSE(Top(1)->Has(nfSelected));
  EXPECT_TRUE(Top(2)->Has(nfSelected));
  EXPECT_TRUE(Top(3)->Has(nfSelected));
}

TEST_F(InputTest, ThePlusCharacterExpandsLikeTheNumericPad)
{
  Tree->SetRootNodeCount(1);
  Tree->SetNodeChildCount(Top(0), 2);
  ClickAt(LabelCentre(Top(0)));
  // Shift with the main keyboard's plus-equals key.
  Display->KeyDown(VK_SHIFT);
  Key(VK_OEM_PLUS, '+');
  Display->KeyUp(VK_SHIFT);
  Pump();
  EXPECT_TRUE(Top(0)->Has(nfExpanded));
}

// A begins-with search over bar, baz, cat.
class SearchTest : public InputTest {
protected:
  void SetUp() override
  {
    InputTest::SetUp();
    Tree->SetRootNodeCount(3);
    Tree->OnIncrementalSearch = TLTIncrementalSearchEvent(&Rec, &TRecorder::Search);
    Tree->SetIncrementalSearch(isAll);
    ClickAt(LabelCentre(Top(2)));
  }
  void Type(const std::string& text)
  {
    Display->TypeText(text);
    Pump();
  }
};

TEST_F(SearchTest, TypingStepsThroughMatches)
{
  Type("b");
  EXPECT_EQ(Tree->FocusedNode(), Top(0));
  Type("b");
  EXPECT_EQ(Tree->FocusedNode(), Top(1));
  EXPECT_EQ(Tree->SearchText(), "b");
}

TEST_F(SearchTest, ASecondLetterNarrowsAndKeepsTheText)
{
  Type("ba");
  EXPECT_EQ(Tree->FocusedNode(), Top(0));
  EXPECT_EQ(Tree->SearchText(), "ba");
  EXPECT_EQ(Tree->SelectedCount(), 1u);
}

TEST_F(SearchTest, TheTimeoutEndsTheSearch)
{
  Type("b");
  Advance(1001);
  EXPECT_EQ(Tree->SearchText(), "");
  EXPECT_FALSE(Tree->TreeStates().Contains(tsIncrementalSearching));
  Type("c");
  EXPECT_EQ(Tree->FocusedNode(), Top(2));
}

TEST_F(SearchTest, NoSearchModeChangesNothing)
{
  Tree->SetIncrementalSearch(isNone);
  Type("b");
  EXPECT_EQ(Tree->FocusedNode(), Top(2));
  EXPECT_FALSE(Tree->TreeStates().Contains(tsIncrementalSearching));
}

TEST_F(SearchTest, AMissBeepsAndKeepsTheFocus)
{
  int beeps = MessageBeepCount();
  Type("x");
  EXPECT_EQ(Tree->FocusedNode(), Top(2));
  EXPECT_EQ(MessageBeepCount(), beeps + 1);
}

TEST_F(SearchTest, ABackspaceAfterOneLetterOnlyRestartsTheTimer)
{
  Type("b");
  Advance(600);
  Key(VK_BACK, 8);
  EXPECT_EQ(Tree->FocusedNode(), Top(0));
  EXPECT_EQ(Tree->SearchText(), "b");
  Advance(600);  // 1200 ms after the letter, 600 after the backspace
  EXPECT_EQ(Tree->SearchText(), "b") << "the backspace restarted the timer";
  Advance(500);
  EXPECT_EQ(Tree->SearchText(), "");
}

// Where the search starts, which way it walks and which nodes it visits:
// bar, baz and cat, with a collapsed child of cat named bar as well. Steps
// are letters typed, or a digit that moves the focus to that top-level node.
TEST_F(SearchTest, StartDirectionAndWalkDecideTheNodeFound)
{
  struct TCase {
    TLTSearchStart Start;
    TLTSearchDirection Direction;
    TLTIncrementalSearch Walk;
    unsigned Focus;
    const char* Steps;
    const char* Found;
  } cases[] = {
      {ssFocusedNode, sdForward, isAll, 0, "b", "1"},
      {ssAlwaysStartOver, sdForward, isAll, 0, "b", "0"},
      {ssFocusedNode, sdBackward, isAll, 2, "b", "1"},
      {ssLastHit, sdForward, isVisibleOnly, 2, "b2b", "1"},
      {ssFocusedNode, sdForward, isVisibleOnly, 2, "b2b", "0"},
      {ssFocusedNode, sdForward, isAll, 2, "b", "2.0"},
      {ssFocusedNode, sdForward, isVisibleOnly, 2, "b", "0"},
  };
  Tree->SetNodeChildCount(Top(2), 1);
  for (const TCase& c : cases) {
    Advance(2000);  // the last search has ended
    Tree->SetExpanded(Top(2), false);
    Tree->SetIncrementalSearchStart(c.Start);
    Tree->SetIncrementalSearchDirection(c.Direction);
    Tree->SetIncrementalSearch(c.Walk);
    Tree->SetFocusedNode(Top(c.Focus));
    for (const char* p = c.Steps; *p; ++p) {
      if (*p >= '0' && *p <= '9')
        Tree->SetFocusedNode(Top(unsigned(*p - '0')));
      else
        Type(std::string(1, *p));
    }
    EXPECT_EQ(TTreeOwner::Name(Tree->FocusedNode()), c.Found) << c.Steps << " from " << c.Focus;
  }
}

// The right and the middle button select only under their options, and a
// move the owner refuses leaves focus and selection where they were.
TEST_F(InputTest, WhichPressesMoveTheFocus)
{
  struct TRefuser {
    bool Refuse = false;
    void FocusChanging(TBaseLazyTree*, PLazyNode, PLazyNode, TColumnIndex, TColumnIndex, bool& Allowed)
    {
      Allowed = !Refuse;
    }
  } refuser;
  Tree->OnFocusChanging = TLTFocusChangingEvent(&refuser, &TRefuser::FocusChanging);
  struct TCase {
    int Button;  // 0 left, 1 right, 2 middle
    TLTSelectionOptions Options;
    bool Refuse;
    bool Moves;
  } cases[] = {
      {0, {}, false, true}, {0, {}, true, false},
      {1, {}, false, false}, {1, {toRightClickSelect}, false, true},
      {2, {}, false, false}, {2, {toMiddleClickSelect}, false, true},
  };
  const TLTSelectionOptions base = Tree->TreeOptions()->SelectionOptions();
  Tree->SetRootNodeCount(5);
  for (const TCase& c : cases) {
    Advance(2000);  // no double click with the last case's press
    refuser.Refuse = false;
    Tree->SetFocusedNode(Top(0));
    Tree->ClearSelection();
    Tree->TreeOptions()->SetSelectionOptions(base + c.Options);
    refuser.Refuse = c.Refuse;
    TPoint at = Screen(LabelCentre(Top(3)));
    Display->Click(at.x, at.y, c.Button);
    Pump();
    EXPECT_EQ(Tree->FocusedNode(), c.Moves ? Top(3) : Top(0)) << "button " << c.Button << " refused " << c.Refuse;
    EXPECT_EQ(Top(3)->Has(nfSelected), c.Moves) << "button " << c.Button << " refused " << c.Refuse;
  }
  Tree->TreeOptions()->SetSelectionOptions(base);
  Tree->OnFocusChanging = {};
}

// The owner's key action sees every key first: it may turn one key into
// another or take it away from the tree.
TEST_F(InputTest, TheKeyActionRewritesOrSwallowsAKey)
{
  struct TOwner {
    void KeyAction(TBaseLazyTree*, WORD& Key, TShiftState&, bool& DoDefault)
    {
      if (Key == VK_DOWN)
        Key = VK_END;
      DoDefault = Key != VK_HOME;
    }
  } owner;
  Tree->OnKeyAction = TLTKeyActionEvent(&owner, &TOwner::KeyAction);
  Tree->SetRootNodeCount(5);
  ClickAt(LabelCentre(Top(2)));
  Key(VK_DOWN);
  EXPECT_EQ(Tree->FocusedNode(), Top(4));
  Key(VK_HOME);
  EXPECT_EQ(Tree->FocusedNode(), Top(4));
  Tree->OnKeyAction = {};
}

// Space pressed on a check box, then a click on another node or another key
// before the release: the box shows its normal image again (at once for the
// key) and the release checks nothing.
TEST_F(InputTest, SpaceOnACheckBoxThenAClickOrAKeyBeforeTheReleaseChecksNothing)
{
  Tree->TreeOptions()->SetMiscOptions(Tree->TreeOptions()->MiscOptions() + toCheckSupport);
  Tree->SetRootNodeCount(2);
  Top(0)->CheckKind = ctCheckBox;
  Tree->OnChecked = TLTChangeEvent(&Rec, &TRecorder::NodeChecked);
  for (bool byKey : {false, true}) {
    Advance(2000);  // no double click with the last press
    ClickAt(LabelCentre(Top(0)));
    Display->KeyDown(VK_SPACE, ' ');
    Pump();
    EXPECT_EQ(Top(0)->NodeCheckState, csUncheckedPressed);
    if (byKey) {
      Key(VK_DOWN);
      EXPECT_EQ(Top(0)->NodeCheckState, csUncheckedNormal);
      EXPECT_EQ(Tree->PressedCheckNode(), nullptr);
    } else {
      ClickAt(LabelCentre(Top(1)));
    }
    EXPECT_EQ(Tree->FocusedNode(), Top(1)) << byKey;
    Display->KeyUp(VK_SPACE);
    Pump();
    EXPECT_EQ(Top(0)->NodeCheckState, csUncheckedNormal) << byKey;
    EXPECT_EQ(Rec.Checked, 0) << byKey;
  }
  // Pressed and released on the focused node, the space checks the box.
  Advance(2000);
  ClickAt(LabelCentre(Top(0)));
  Key(VK_SPACE, ' ');
  EXPECT_EQ(Top(0)->NodeCheckState, csCheckedNormal);
  EXPECT_EQ(Rec.Checked, 1);
}

// The text that screen tools read.
class TextTree : public THostLikeTree {
public:
  using THostLikeTree::THostLikeTree;
  std::string QueryNodeText(PLazyNode) override { return "Contact"; }
};

TEST_F(InputTest, TreeViewItemQueriesGuardTheirArguments)
{
  TextTree tree(nullptr);
  tree.SetRootNodeCount(2);
  PLazyNode node = tree.HiddenRoot()->FirstChildNode;
  char buffer[8];
  std::memset(buffer, '#', sizeof(buffer));
  TTreeViewItemA item{};
  item.mask = 0x1;  // text without the handle flag
  item.hItem = node;
  item.pszText = buffer;
  item.cchTextMax = 4;
  EXPECT_EQ(tree.Perform(0x110C, 0, LPARAM(&item)), 0);
  EXPECT_EQ(buffer[0], '#');
  item.mask = 0x11;
  EXPECT_EQ(tree.Perform(0x110C, 0, LPARAM(&item)), 1);
  EXPECT_STREQ(std::string(buffer, 4).c_str(), "Con");
  EXPECT_EQ(buffer[4], '#');
  // A buffer without room and a handle that is no node of this tree.
  std::memset(buffer, '#', sizeof(buffer));
  item.cchTextMax = 0;
  EXPECT_EQ(tree.Perform(0x110C, 0, LPARAM(&item)), 1);
  EXPECT_EQ(buffer[0], '#');
  int notANode[16] = {};
  item.hItem = reinterpret_cast<PLazyNode>(notANode);
  item.cchTextMax = 4;
  EXPECT_EQ(tree.Perform(0x110C, 0, LPARAM(&item)), 0);
  EXPECT_EQ(buffer[0], '#');
}

// A release in the column of the press is a column click; a press in one
// column released in another is none; a double click names its column. The
// focus goes to the clicked cell only under the extended focus, else to the
// main column.
TEST_F(InputTest, ColumnClicksAndTheColumnThatTakesTheFocus)
{
  struct TColumnRecorder {
    std::vector<std::string> Seen;
    void Click(TBaseLazyTree*, TColumnIndex Column, TShiftState Shift)
    {
      Seen.push_back("click " + std::to_string(Column) + (Shift.Contains(ssCtrl) ? " ctrl" : ""));
    }
    void DblClick(TBaseLazyTree*, TColumnIndex Column, TShiftState)
    {
      Seen.push_back("double " + std::to_string(Column));
    }
  } columns;
  for (int i = 0; i < 3; ++i)
    Tree->Header().Columns().Add()->SetWidth(90);
  Tree->Header().SetMainColumn(1);
  Tree->SetRootNodeCount(3);
  Tree->OnColumnClick = TLTColumnClickEvent(&columns, &TColumnRecorder::Click);
  Tree->OnColumnDblClick = TLTColumnDblClickEvent(&columns, &TColumnRecorder::DblClick);
  int row = LabelCentre(Top(1)).y;
  ClickAt(TPoint(220, row));
  EXPECT_EQ(columns.Seen, std::vector<std::string>{"click 2"});
  EXPECT_EQ(Tree->FocusedColumn(), 1) << "without the extended focus the main column has the focus";

  columns.Seen.clear();
  TPoint from = Screen(TPoint(40, row)), to = Screen(TPoint(130, row));
  Display->MoveMouse(from.x, from.y);
  Display->Press();
  Display->MoveMouse(to.x, to.y);
  Display->Release();
  Pump();
  EXPECT_TRUE(columns.Seen.empty()) << "released in another column";

  Advance(1000);  // no double click with the press before
  Display->KeyDown(VK_CONTROL);
  ClickAt(TPoint(40, row));
  Display->KeyUp(VK_CONTROL);
  ClickAt(TPoint(40, row));
  EXPECT_EQ(columns.Seen, (std::vector<std::string>{"click 0 ctrl", "double 0", "click 0"}));

  Tree->TreeOptions()->SetSelectionOptions(Tree->TreeOptions()->SelectionOptions() + toExtendedFocus);
  Advance(1000);
  ClickAt(TPoint(220, row));
  EXPECT_EQ(Tree->FocusedColumn(), 2);
}

TEST_F(InputTest, TreeViewNextItemCodes)
{
  Tree->SetRootNodeCount(2);
  Tree->SetNodeChildCount(Top(0), 1);
  Tree->SetExpanded(Top(0), true);
  PLazyNode child = Top(0)->FirstChildNode;
  auto next = [&](int code, PLazyNode n) { return PLazyNode(Tree->Perform(0x110A, WPARAM(code), LPARAM(n))); };
  EXPECT_EQ(next(0, nullptr), Top(0));
  EXPECT_EQ(next(1, Top(0)), Top(1));
  EXPECT_EQ(next(2, Top(1)), Top(0));
  EXPECT_EQ(next(3, Top(0)), nullptr);
  EXPECT_EQ(next(3, child), Top(0));
  EXPECT_EQ(next(4, Top(0)), child);
  EXPECT_EQ(next(5, nullptr), Top(0));
  EXPECT_EQ(next(6, Top(0)), child);
  EXPECT_EQ(next(7, Top(1)), child);
  EXPECT_EQ(next(10, nullptr), Top(1));
  EXPECT_EQ(next(11, Top(0)), nullptr);
}

TEST_F(InputTest, DialogCodeStateMessageAndErase)
{
  EXPECT_EQ(Tree->Perform(WM_GETDLGCODE, 0, 0), 129);
  Tree->SetWantTabs(true);
  EXPECT_EQ(Tree->Perform(WM_GETDLGCODE, 0, 0), 131);
  Tree->Perform(TreeStateMessage, 4, 0);
  EXPECT_TRUE(Tree->TreeStates().Contains(tsValidating));
  Tree->Perform(TreeStateMessage, 2, 4);
  EXPECT_TRUE(Tree->TreeStates().Contains(tsUseCache));
  EXPECT_FALSE(Tree->TreeStates().Contains(tsValidating));
  EXPECT_EQ(Tree->Perform(WM_ERASEBKGND, 0, 0), 1);
}

TEST_F(InputTest, OffsetsClampAndAnUnchangedOffsetFiresNoScroll)
{
  Tree->SetRootNodeCount(100);
  Tree->OnScroll = TLTScrollEvent(&Rec, &TRecorder::Scroll);
  int& scrolls = Rec.Scrolls;
  EXPECT_TRUE(Tree->DoSetOffsetXY(TPoint(50, -100000), suoAll));
  EXPECT_EQ(Tree->OffsetX(), 0);
  EXPECT_EQ(Tree->OffsetY(), Tree->ClientHeight() - Tree->RangeY());
  EXPECT_FALSE(Tree->DoSetOffsetXY(TPoint(Tree->OffsetX(), Tree->OffsetY()), suoAll));
  EXPECT_EQ(scrolls, 1);
}

TEST_F(InputTest, ScrollBarCodes)
{
  Tree->SetRootNodeCount(100);
  struct Case { WORD code; int expected; } cases[] = {
      {SB_LINEDOWN, -20}, {SB_PAGEDOWN, -20 - Tree->ClientHeight()}, {SB_LINEUP, -Tree->ClientHeight()},
      {SB_TOP, 0}, {SB_BOTTOM, Tree->ClientHeight() - Tree->RangeY()}, {SB_PAGEUP, 2 * Tree->ClientHeight() - Tree->RangeY()}};
  for (const Case& c : cases) {
    EXPECT_EQ(Tree->Perform(WM_VSCROLL, c.code, 0), 0);
    EXPECT_EQ(Tree->OffsetY(), c.expected) << c.code;
  }
}

TEST_F(InputTest, PanningDeadZoneAndCursorNames)
{
  Tree->SetRootNodeCount(100);  // taller, not wider
  Tree->TreeOptions()->SetMiscOptions(Tree->TreeOptions()->MiscOptions() + toWheelPanning);
  Tree->StartWheelPanning(TPoint(100, 100));
  EXPECT_EQ(Tree->AutoScrollSidesAt(TPoint(108, 92)), 0u);
  EXPECT_EQ(Tree->AutoScrollSidesAt(TPoint(100, 80)), asUp);
  EXPECT_EQ(Tree->AutoScrollSidesAt(TPoint(109, 109)), asRight | asDown);
  EXPECT_STREQ(Tree->PanningCursorName(TPoint(105, 105)), "LT_MOVENS");
  EXPECT_STREQ(Tree->PanningCursorName(TPoint(100, 120)), "LT_MOVES");
  EXPECT_STREQ(Tree->PanningCursorName(TPoint(91, 91)), "LT_MOVEN");
  Tree->StopWheelPanning();
  EXPECT_FALSE(Tree->TreeStates().Contains(tsWheelPanning));
}

TEST_F(InputTest, PanningScrollsTowardTheMouseEachTick)
{
  Tree->SetRootNodeCount(100);
  Tree->SetOffsetY(-400);
  Tree->StartWheelPanning(TPoint(100, 100));
  TPoint s = Screen(TPoint(100, 80));
  SetCursorPos(s.x, s.y);
  Tree->AutoScrollSidesAt(TPoint(100, 80));
  Tree->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(100, 80));
  Advance(20);
  EXPECT_EQ(Tree->OffsetY(), -400 + 12);
  Tree->StopWheelPanning();
}

// The presenter of popup menus in these tests: records where a menu opened.
std::vector<TPoint> gMenusShown;
TMenuItem* RecordMenu(TPopupMenu*, int X, int Y, UINT)
{
  gMenusShown.emplace_back(X, Y);
  return nullptr;
}

TEST_F(InputTest, ARightClickShowsThePopupMenuOnceThroughTheContextMenuMessage)
{
  Tree->SetRootNodeCount(3);
  TPopupMenu menu(nullptr);
  Tree->SetPopupMenu(&menu);
  TPopupMenuPresenter saved = TPopupMenu::Presenter();
  TPopupMenu::SetPresenter(&RecordMenu);
  gMenusShown.clear();
  TPoint p = LabelCentre(Top(1));
  ClickAt(p);
  Display->Click(Screen(p).x, Screen(p).y, 1);
  Pump();
  ASSERT_EQ(gMenusShown.size(), 1u);
  EXPECT_EQ(gMenusShown[0], Screen(p));
  // The message itself drops the pending clear and edit before the menu.
  Tree->ChangeStates({tsClearPending, tsEditPending}, {});
  Tree->Perform(WM_CONTEXTMENU, WPARAM(Tree->Handle()), MAKELPARAM(Screen(p).x, Screen(p).y));
  EXPECT_EQ(gMenusShown.size(), 2u);
  EXPECT_FALSE(Tree->TreeStates().Contains(tsClearPending));
  EXPECT_FALSE(Tree->TreeStates().Contains(tsEditPending));
  TPopupMenu::SetPresenter(saved);
  Tree->SetPopupMenu(nullptr);
}

TEST_F(InputTest, TheCursorIsTheHotCursorOverAHotNodeAsTheOwnerLeavesIt)
{
  Tree->SetRootNodeCount(3);
  TLTPaintOptions paint = Tree->TreeOptions()->PaintOptions();
  paint += toHotTrack;
  Tree->TreeOptions()->SetPaintOptions(paint);
  Tree->SetHotCursor(crHandPoint);
  Tree->SetCursor(crIBeam);
  struct TOwner {
    TCursor Seen = crNone;
    TCursor Give = crNone;
    void GetCursor(TBaseLazyTree*, TCursor& c)
    {
      Seen = c;
      if (Give != crNone)
        c = Give;
    }
  } owner;
  Tree->OnGetCursor = TLTGetCursorEvent(&owner, &TOwner::GetCursor);
  auto setCursor = [&] { return Tree->Perform(WM_SETCURSOR, WPARAM(Tree->Handle()), HTCLIENT); };

  TPoint p = Screen(LabelCentre(Top(1)));
  Display->MoveMouse(p.x, p.y);
  Pump();
  ASSERT_EQ(Tree->HotNode(), Top(1));
  EXPECT_EQ(setCursor(), 1);
  EXPECT_EQ(owner.Seen, crHandPoint);
  EXPECT_EQ(GetCursor(), ::Screen()->Cursors(crHandPoint));

  // Without hot tracking the control's own cursor is offered.
  paint -= toHotTrack;
  Tree->TreeOptions()->SetPaintOptions(paint);
  owner.Give = crCross;
  EXPECT_EQ(setCursor(), 1);
  EXPECT_EQ(owner.Seen, crIBeam);
  EXPECT_EQ(GetCursor(), ::Screen()->Cursors(crCross));
  Tree->OnGetCursor = {};
}

TEST_F(InputTest, PrintingAHiddenTreeWithTheVisibilityCheckDrawsNothing)
{
  Tree->SetRootNodeCount(3);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 300, 200);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, 300, 200};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &all, red);
  Tree->Hide();
  Pump();
  Tree->Perform(WM_PRINT, WPARAM(dc), PRF_CHECKVISIBLE | PRF_CLIENT);
  EXPECT_EQ(GetPixel(dc, 150, 100), RGB(255, 0, 0));
  Tree->Show();
  Pump();
  Tree->Perform(WM_PRINT, WPARAM(dc), PRF_CHECKVISIBLE | PRF_CLIENT);
  EXPECT_NE(GetPixel(dc, 150, 100), RGB(255, 0, 0));  // the tree's background
  SelectObject(dc, old);
  DeleteObject(red);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

// The key table on one fixed tree: 30 top-level nodes; node 0 has 0.0 and
// 0.1, and 0.0 has 0.0.0 and 0.0.1. Multi-selection is on and a typed
// character searches (every node matches, so a step goes to the next node).
class KeyTableTest : public InputTest {
protected:
  struct TOwner {
    THostLikeTree* Tree = nullptr;
    std::string Asked;
    TPopupMenu* Menu = nullptr;
    void Popup(TBaseLazyTree*, PLazyNode Node, TColumnIndex, TPoint, bool& AskParent, TPopupMenu*& PopupMenu)
    {
      Asked += " popup " + TTreeOwner::Name(Node);
      AskParent = false;
      PopupMenu = Menu;
    }
    void Help(TBaseLazyTree*, PLazyNode Node, TColumnIndex, int& Context)
    {
      Asked += " help " + TTreeOwner::Name(Node);
      Context = Node->ParentNode == Tree->HiddenRoot() ? 7 : 0;
    }
  };

  void Build(const std::string& Expanded)
  {
    Tree->ClearTree();
    Tree->SetRootNodeCount(30);
    Tree->SetNodeChildCount(Path("0"), 2);
    Tree->SetNodeChildCount(Path("0.0"), 2);
    for (std::size_t from = 0; from < Expanded.size();) {
      std::size_t comma = Expanded.find(',', from);
      std::string one = Expanded.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
      if (!one.empty())
        Tree->SetExpanded(Path(one), true);
      from = comma == std::string::npos ? Expanded.size() : comma + 1;
    }
  }
  PLazyNode Path(const std::string& P)
  {
    PLazyNode n = Tree->HiddenRoot();
    for (std::size_t from = 0; from < P.size();) {
      std::size_t dot = P.find('.', from);
      unsigned index = unsigned(std::stoul(P.substr(from, dot - from)));
      n = n->FirstChildNode;
      while (n && n->SiblingIndex != index)
        n = n->FollowingSibling;
      from = dot == std::string::npos ? P.size() : dot + 1;
    }
    return n;
  }
  // Focus, expanded nodes, the node at the top of the client area and the
  // number of selected nodes.
  std::string Summary()
  {
    std::string expanded;
    for (PLazyNode n = Tree->FirstTopLevelNodeRaw(); n; n = Tree->NextNodeRaw(n))
      if (n->Has(nfExpanded))
        expanded += (expanded.empty() ? "" : ",") + TTreeOwner::Name(n);
    return "focus " + TTreeOwner::Name(Tree->FocusedNode()) + "; expanded " + (expanded.empty() ? "-" : expanded) +
           "; top " + TTreeOwner::Name(Tree->TopNode()) + "; selected " +
           std::to_string(Tree->SelectedCount());
  }
  // Presses Vk (typing Character) with the modifiers of Mods ("C" Ctrl, "S" Shift).
  void Press(BYTE Vk, DWORD Character, const std::string& Mods)
  {
    for (char m : Mods)
      Display->KeyDown(m == 'C' ? VK_CONTROL : VK_SHIFT);
    Key(Vk, Character);
    for (char m : Mods)
      Display->KeyUp(m == 'C' ? VK_CONTROL : VK_SHIFT);
    Pump();
  }
};

TEST_F(KeyTableTest, EachKeyMovesFocusSelectionExpansionAndOffsetAsItShould)
{
  TOwner owner;
  owner.Tree = Tree.get();
  Tree->OnGetHelpContext = TLTHelpContextEvent(&owner, &TOwner::Help);
  Tree->OnGetPopupMenu = TLTPopupEvent(&owner, &TOwner::Popup);
  Tree->TreeOptions()->SetSelectionOptions(Tree->TreeOptions()->SelectionOptions() + toMultiSelect);
  Tree->SetIncrementalSearch(isAll);
  Tree->SetWantTabs(true);
  Tree->SetBorderStyle(bsNone);  // the page keys' offsets below are for a frameless client area
  Pump();
  const int rows = Tree->ClientHeight() / 18;  // whole rows the client area shows
  ASSERT_EQ(rows, 11);
  struct TCase {
    const char* Expanded;  // before the key
    const char* Focus;
    BYTE Vk;
    DWORD Character;
    const char* Mods;
    const char* Expected;
    const char* Asked = "";
  } cases[] = {
      {"", "20", VK_HOME, 0, "", "focus 0; expanded -; top 0; selected 1"},
      {"", "3", VK_END, 0, "", "focus 29; expanded -; top 18; selected 1"},
      // Twelve rows of 18 pixels first reach the client height of 200.
      {"", "25", VK_PRIOR, 0, "", "focus 13; expanded -; top 13; selected 1"},
      {"", "25", VK_HOME, 0, "C", "focus 25; expanded -; top 0; selected 1"},
      {"", "3", VK_END, 0, "C", "focus 3; expanded -; top 18; selected 1"},
      // Shift with Home or End toggles the range from the anchor.
      {"", "5", VK_END, 0, "S", "focus 29; expanded -; top 18; selected 25"},
      {"", "5", VK_HOME, 0, "S", "focus 0; expanded -; top 0; selected 6"},
      {"0", "0", VK_SUBTRACT, '-', "", "focus 0; expanded -; top 0; selected 1"},
      {"", "0", VK_SUBTRACT, '-', "", "focus 0; expanded -; top 0; selected 1"},
      {"0,0.0", "5", VK_SUBTRACT, '-', "CS", "focus 5; expanded -; top 0; selected 1"},
      {"", "0", VK_MULTIPLY, '*', "", "focus 0; expanded 0,0.0; top 0; selected 1"},
      {"", "5", VK_ADD, '+', "CS", "focus 5; expanded 0,0.0; top 0; selected 1"},
      {"0,0.0", "0", VK_DIVIDE, '/', "", "focus 0; expanded -; top 0; selected 1"},
      {"0,0.0", "0.0.1", VK_BACK, 8, "", "focus 0.0; expanded 0,0.0; top 0; selected 1"},
      {"", "3", VK_BACK, 8, "", "focus 3; expanded -; top 0; selected 1"},
      // Without columns there are no cells for Tab to walk.
      {"", "3", VK_TAB, 9, "", "focus 3; expanded -; top 0; selected 1"},
      // Without a check box the space is a search step.
      {"", "3", VK_SPACE, ' ', "", "focus 4; expanded -; top 0; selected 1"},
      {"0,0.0", "0.0.1", VK_F1, 0, "", "focus 0.0.1; expanded 0,0.0; top 0; selected 1", " help 0.0.1 help 0.0 help 0"},
      {"", "3", VK_APPS, 0, "", "focus 3; expanded -; top 0; selected 1", " popup 3"},
  };
  Tree->SetFocus();
  for (const TCase& c : cases) {
    Build(c.Expanded);
    Tree->SetFocusedNode(Path(c.Focus));
    Tree->SetNodeSelected(Path(c.Focus), true);
    owner.Asked.clear();
    Press(c.Vk, c.Character, c.Mods);
    std::string name = std::string(c.Mods) + " key " + std::to_string(c.Vk) + " from " + c.Focus;
    EXPECT_EQ(Summary(), c.Expected) << name;
    EXPECT_EQ(owner.Asked, c.Asked) << name;
    Advance(2000);  // any search ends
  }
  // The context-menu key opens the node's menu half the label right of its
  // left edge, at its middle.
  TPopupMenu menu(nullptr);
  owner.Menu = &menu;
  TPopupMenuPresenter saved = TPopupMenu::Presenter();
  TPopupMenu::SetPresenter(&RecordMenu);
  gMenusShown.clear();
  Tree->SetFocusedNode(Path("3"));
  Press(VK_APPS, 0, "");
  TPopupMenu::SetPresenter(saved);
  ASSERT_EQ(gMenusShown.size(), 1u);
  EXPECT_EQ(gMenusShown[0], Screen(LabelCentre(Path("3"))));
  Tree->OnGetHelpContext = {};
  Tree->OnGetPopupMenu = {};
}

// From a click on node 2 of 5, Shift with keys and clicks: every range runs
// from node 2, however often the selection turns over under it. Node 3 shows
// three children in the cases that say so.
TEST_F(KeyTableTest, ShiftRangesKeepTheirAnchor)
{
  Tree->TreeOptions()->SetSelectionOptions(Tree->TreeOptions()->SelectionOptions() + toMultiSelect);
  Tree->SetFocus();
  struct TCase {
    const char* Steps;  // each with Shift held: a key, or "ClickN" on node N, with Ctrl too as "CtrlClickN"
    const char* Selected;
    bool Children = false;
  } cases[] = {
      {"End Home End", "2 3 4"},
      {"End Home", "0 1 2"},
      {"Home End Home", "0 1 2"},
      {"Home Home", "0 1 2"},  // the focus stays: nothing toggles
      {"End Click2", "2"},
      {"Next Prior Next", "2 3 4"},
      {"Down Down Home", "0 1 2"},
      {"End Up Up Home", "0 1 2"},
      {"Down Down Down Left", "2 3", true},
      {"Click4 Home End", "2 3 4"},
      {"Home Click4", "2 3 4"},
      {"Click0 End", "2 3 4"},
      {"Home CtrlClick4", "0 1 2 3 4"},
  };
  const std::map<std::string, BYTE> keys = {{"End", VK_END}, {"Home", VK_HOME}, {"Up", VK_UP}, {"Down", VK_DOWN},
                                            {"Next", VK_NEXT}, {"Prior", VK_PRIOR}, {"Left", VK_LEFT}};
  for (const TCase& c : cases) {
    Advance(2000);  // no double click with the last case's press
    Tree->ClearTree();
    Tree->SetRootNodeCount(5);
    if (c.Children) {
      Tree->SetNodeChildCount(Top(3), 3);
      Tree->SetExpanded(Top(3), true);
    }
    ClickAt(LabelCentre(Top(2)));
    std::istringstream steps(c.Steps);
    for (std::string step; steps >> step;) {
      bool ctrl = step.rfind("Ctrl", 0) == 0;
      if (ctrl)
        step = step.substr(4);
      if (step.rfind("Click", 0) == 0) {
        Advance(2000);  // a click of its own, not the second of a double click
        Display->KeyDown(VK_SHIFT);
        if (ctrl)
          Display->KeyDown(VK_CONTROL);
        ClickAt(LabelCentre(Top(unsigned(std::stoul(step.substr(5))))));
        if (ctrl)
          Display->KeyUp(VK_CONTROL);
        Display->KeyUp(VK_SHIFT);
        Pump();
      } else {
        Press(keys.at(step), 0, "S");
      }
    }
    std::string selected;
    for (PLazyNode n = Tree->FirstTopLevelNodeRaw(); n; n = Tree->NextNodeRaw(n))
      if (n->Has(nfSelected))
        selected += (selected.empty() ? "" : " ") + TTreeOwner::Name(n);
    EXPECT_EQ(selected, c.Selected) << c.Steps;
    EXPECT_EQ(Tree->SelectedCount(), unsigned(std::count(selected.begin(), selected.end(), ' ') + 1)) << c.Steps;
    EXPECT_EQ(Tree->SelectionAnchor(), Top(2)) << c.Steps;
  }
}

// A Shift key without an anchor ranges from the first node: from nothing
// focused, Shift+End selects every node.
TEST_F(KeyTableTest, AShiftKeyWithoutAnAnchorStartsAtTheFirstNode)
{
  Tree->TreeOptions()->SetSelectionOptions(Tree->TreeOptions()->SelectionOptions() + toMultiSelect);
  Tree->SetFocus();
  Tree->ClearTree();
  Tree->SetRootNodeCount(5);
  ASSERT_EQ(Tree->SelectionAnchor(), nullptr);
  Press(VK_END, 0, "S");
  EXPECT_EQ(Tree->SelectionAnchor(), Top(0));
  EXPECT_EQ(Tree->FocusedNode(), Top(4));
  EXPECT_EQ(Tree->SelectedCount(), 5u);
}

// With columns and the extended focus, Tab, Home, End, Left and Right walk
// cells; the owner's refusal skips a cell.
TEST_F(KeyTableTest, KeysWalkTheCellsOfAGrid)
{
  struct TRefuser {
    TColumnIndex Refused = InvalidColumn;
    void FocusChanging(TBaseLazyTree*, PLazyNode, PLazyNode, TColumnIndex, TColumnIndex NewColumn, bool& Allowed)
    {
      Allowed = NewColumn != Refused;
    }
  } refuser;
  Tree->OnFocusChanging = TLTFocusChangingEvent(&refuser, &TRefuser::FocusChanging);
  for (int i = 0; i < 3; ++i)
    Tree->Header().Columns().Add()->SetWidth(90);
  Tree->TreeOptions()->SetSelectionOptions(Tree->TreeOptions()->SelectionOptions() + toExtendedFocus);
  Tree->SetWantTabs(true);  // else the form takes Tab to move between controls
  Build("0");
  Tree->SetFocus();
  Tree->SetFocusedNode(Path("3"));
  Tree->SetFocusedColumn(0);
  auto cell = [&] {
    return TTreeOwner::Name(Tree->FocusedNode()) + " col " + std::to_string(Tree->FocusedColumn()) + " selected " +
           std::to_string(Tree->SelectedCount());
  };
  Press(VK_TAB, 9, "");
  EXPECT_EQ(cell(), "3 col 1 selected 1");
  refuser.Refused = 2;
  Press(VK_TAB, 9, "");
  EXPECT_EQ(cell(), "4 col 0 selected 1") << "the refused cell is skipped";
  Press(VK_TAB, 9, "S");
  EXPECT_EQ(cell(), "3 col 1 selected 1") << "back to the previous node's last allowed cell";
  refuser.Refused = InvalidColumn;
  Tree->SetFocusedNode(Path("29"));
  Tree->SetFocusedColumn(2);
  Press(VK_TAB, 9, "");
  EXPECT_EQ(cell(), "29 col 2 selected 1") << "the walk stops after the last cell";

  // Under the grid extensions Home and End change the column, not the node;
  // with Ctrl they move both.
  Tree->TreeOptions()->SetMiscOptions(Tree->TreeOptions()->MiscOptions() + toGridExtensions);
  Tree->SetFocusedNode(Path("5"));
  Press(VK_HOME, 0, "");
  EXPECT_EQ(cell(), "5 col 0 selected 1");
  refuser.Refused = 2;
  Press(VK_END, 0, "");
  EXPECT_EQ(cell(), "5 col 1 selected 1");
  refuser.Refused = InvalidColumn;
  Press(VK_END, 0, "C");
  EXPECT_EQ(cell(), "29 col 2 selected 1");
  Press(VK_LEFT, 0, "");
  EXPECT_EQ(cell(), "29 col 1 selected 1");
  Tree->SetFocusedNode(Path("0"));
  Press(VK_RIGHT, 0, "");
  EXPECT_EQ(cell(), "0 col 2 selected 1");
  EXPECT_TRUE(Path("0")->Has(nfExpanded)) << "a column step does not collapse";
  Tree->OnFocusChanging = {};
}

}  // namespace

// A tri-state parent follows its children through the check click: the owner
// hears of the parent's change as of the child's.
TEST_F(InputTest, ATriStateParentFollowsItsChildrenAndReportsIt)
{
  struct TChecks {
    std::vector<std::string> Seen;
    void Checked(TBaseLazyTree*, PLazyNode Node) { Seen.push_back(TTreeOwner::Name(Node)); }
  } checks;
  Tree->TreeOptions()->SetMiscOptions(Tree->TreeOptions()->MiscOptions() + toCheckSupport);
  Tree->SetRootNodeCount(1);
  PLazyNode parent = Top(0);
  Tree->SetNodeChildCount(parent, 2);
  parent->CheckKind = ctTriStateCheckBox;
  for (PLazyNode child = parent->FirstChildNode; child; child = child->FollowingSibling)
    child->CheckKind = ctCheckBox;
  Tree->OnChecked = TLTChangeEvent(&checks, &TChecks::Checked);
  PLazyNode first = parent->FirstChildNode, second = first->FollowingSibling;
  Tree->DoCheckClick(first, csCheckedNormal);
  EXPECT_EQ(parent->NodeCheckState, csMixedNormal);
  Tree->DoCheckClick(second, csCheckedNormal);
  EXPECT_EQ(parent->NodeCheckState, csCheckedNormal);
  EXPECT_EQ(checks.Seen, (std::vector<std::string>{"0", "0.0", "0", "0.1"}));
}

// A tree on a hidden or disabled form takes no focus.
TEST_F(InputTest, NoFocusOnAHiddenOrDisabledForm)
{
  EXPECT_TRUE(Tree->CanFocus());
  Form->SetEnabled(false);
  EXPECT_FALSE(Tree->CanFocus());
  Form->SetEnabled(true);
  Form->Hide();
  Pump();
  EXPECT_FALSE(Tree->CanFocus());
}

// With an automatic drag mode the tree starts its drags itself: the owner
// still hears the press, and a caller's threshold holds the drag back.
TEST_F(InputTest, AnAutomaticDragStillReportsThePressAndWaitsForItsThreshold)
{
  Tree->SetRootNodeCount(3);
  Tree->SetDragMode(dmAutomatic);
  Tree->OnMouseDown = TMouseEvent(&Rec, &TRecorder::MouseDown);
  TPoint p = Screen(LabelCentre(Top(1)));
  Display->MoveMouse(p.x, p.y);
  Display->Press();
  Pump();
  EXPECT_EQ(Rec.FocusAtMouseDown, nullptr) << "OnMouseDown ran, before the tree's own handling";
  EXPECT_TRUE(Tree->TreeStates().Contains(tsOLEDragPending));
  Display->Release();
  Pump();
  EXPECT_FALSE(Tree->TreeStates().Contains(tsOLEDragPending));
  Tree->BeginDrag(false, 30);
  Tree->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(LabelCentre(Top(1)).x + 10, LabelCentre(Top(1)).y + 10));
  EXPECT_TRUE(Tree->TreeStates().Contains(tsOLEDragPending)) << "10 pixels are below the threshold of 30";
  Tree->Perform(WM_CANCELMODE, 0, 0);
}

// A change of the pictures of an image list in use shows at once.
TEST_F(InputTest, AChangedImageListRepaintsTheTree)
{
  auto images = NewStatusImages();
  Tree->SetStateImages(images.get());
  Tree->SetRootNodeCount(3);
  Pump();
  TRect dirty;
  ASSERT_FALSE(GetUpdateRect(Tree->Handle(), &dirty, FALSE));
  images->Change();
  EXPECT_TRUE(GetUpdateRect(Tree->Handle(), &dirty, FALSE));
  Pump();
  images.reset();
  EXPECT_EQ(Tree->StateImages(), nullptr);
}

// Setting the focused column scrolls the focused node back into view.
TEST_F(InputTest, ANewFocusedColumnBringsTheFocusedNodeIntoView)
{
  for (int i = 0; i < 2; ++i)
    Tree->Header().Columns().Add()->SetWidth(100);
  Tree->SetRootNodeCount(40);
  Tree->SetFocusedNode(Top(30));
  Tree->SetOffsetY(0);
  Tree->SetFocusedColumn(1);
  TRect r = Tree->NodeDisplayRect(Top(30), NoColumn, false);
  EXPECT_GE(r.Top, 0);
  EXPECT_LE(r.Bottom, Tree->ClientHeight());
}

// Up and Down, and the start of a rubber band, give a focused column of -1
// the main column.
TEST_F(InputTest, KeysAndTheBandGiveTheFocusToTheMainColumn)
{
  for (int i = 0; i < 3; ++i)
    Tree->Header().Columns().Add()->SetWidth(90);
  Tree->Header().SetMainColumn(2);
  Tree->SetRootNodeCount(6);
  Tree->TreeOptions()->SetSelectionOptions(Tree->TreeOptions()->SelectionOptions() + toMultiSelect);
  Tree->SetFocus();
  Key(VK_DOWN);
  EXPECT_EQ(Tree->FocusedColumn(), 2);
  Tree->SetFocusedColumn(NoColumn);
  ASSERT_EQ(Tree->FocusedColumn(), NoColumn);
  // A press beside the labels and a move past the drag threshold start the band.
  TPoint from = Screen(TPoint(60, 100)), to = Screen(TPoint(120, 10));
  Display->MoveMouse(from.x, from.y);
  Display->Press();
  Display->MoveMouse(to.x, to.y);
  Pump();
  EXPECT_TRUE(Tree->TreeStates().Contains(tsDrawSelecting));
  EXPECT_EQ(Tree->FocusedColumn(), 2);
  Display->Release();
  Pump();
}

// A press below the rows and a move past the drag threshold start the band
// only while drawing a selection is allowed.
TEST_F(InputTest, TheBandStartsOnlyWhileDrawingASelectionIsAllowed)
{
  Tree->SetRootNodeCount(6);
  Tree->SetFocus();
  for (bool disabled : {false, true}) {
    TLTSelectionOptions options{toMultiSelect};
    Tree->TreeOptions()->SetSelectionOptions(disabled ? options + toDisableDrawSelection : options);
    TPoint from = Screen(TPoint(150, 150)), to = Screen(TPoint(10, 10));
    Display->MoveMouse(from.x, from.y);
    Display->Press();
    Display->MoveMouse(to.x, to.y);
    Pump();
    EXPECT_EQ(Tree->TreeStates().Contains(tsDrawSelecting), !disabled) << "disabled " << disabled;
    EXPECT_EQ(Tree->SelectedCount() > 0, !disabled) << "disabled " << disabled;
    Display->Release();
    Pump();
    Tree->ClearSelection();
  }
}

// Scrolling sideways repaints the header also without a horizontal scroll
// bar; with a background picture the child windows move with the rows.
TEST_F(InputTest, ScrollingRepaintsTheHeaderAndMovesChildrenOverAPicture)
{
  Tree->ScrollBarOptions()->SetScrollBars(ssVertical);
  Tree->Header().SetOptions(Tree->Header().Options() + hoVisible);
  for (int i = 0; i < 4; ++i)
    Tree->Header().Columns().Add()->SetWidth(150);
  Tree->SetRootNodeCount(40);
  Pump();
  TPoint header = Tree->ClientToScreen(TPoint(0, -5));
  TRect strip(header.x, header.y, header.x + 300, header.y + 1);
  std::vector<uint32_t> before = Display->ScreenImage(strip);
  Tree->SetOffsetX(-50);
  Pump();
  EXPECT_NE(Display->ScreenImage(strip), before) << "the header's columns moved with the rows";

  auto* child = new TPanel(Tree.get());
  child->SetParent(Tree.get());
  child->SetBounds(10, 60, 40, 20);
  HBITMAP picture = CreateBitmap(8, 8, 1, 32, nullptr);
  Tree->SetBackground(picture);
  Tree->TreeOptions()->SetPaintOptions(Tree->TreeOptions()->PaintOptions() + toShowBackground);
  Tree->SetOffsetY(-40);
  EXPECT_EQ(child->Top(), 20);
  Tree->TreeOptions()->SetPaintOptions(Tree->TreeOptions()->PaintOptions() - toShowBackground);
  Tree->SetOffsetY(0);
  EXPECT_EQ(child->Top(), 20) << "without the picture the contents scroll and the children stay";
  Tree->SetBackground(nullptr);
  DeleteObject(picture);
  delete child;
}

// Auto-scroll waits while the header is busy, and its delay counts from the
// first request: stopping does not start it again.
TEST_F(InputTest, AutoScrollWaitsForTheHeaderAndKeepsItsStartTime)
{
  Tree->TreeOptions()->SetAutoOptions(Tree->TreeOptions()->AutoOptions() + toAutoScroll);
  Tree->SetBounds(0, 0, 250, 120);  // wholly inside the form
  Tree->SetRootNodeCount(40);
  Tree->ChangeStates({tsDrawSelPending}, {});
  TPoint nearBottom(50, Tree->ClientHeight() - 5);
  EXPECT_EQ(Tree->AutoScrollSidesAt(nearBottom), 0u) << "the delay runs first";
  Advance(1000);
  EXPECT_EQ(Tree->AutoScrollSidesAt(nearBottom), asDown);
  Tree->Perform(WM_CANCELMODE, 0, 0);
  Tree->ChangeStates({tsDrawSelPending}, {});
  EXPECT_EQ(Tree->AutoScrollSidesAt(nearBottom), asDown) << "the start time stays";

  for (int i = 0; i < 2; ++i)
    Tree->Header().Columns().Add()->SetWidth(150);
  Tree->Header().SetOptions(Tree->Header().Options() + hoVisible);
  Pump();
  // A press on the first column's right edge makes the header busy.
  TPoint edge = Screen(TPoint(149, -5));
  Display->MoveMouse(edge.x, edge.y);
  Display->Press();
  Pump();
  ASSERT_FALSE(Tree->Header().States().Empty());
  EXPECT_FALSE(Tree->CanAutoScroll());
  Display->Release();
  Pump();
  Tree->ChangeStates({}, {tsDrawSelPending});
}

// A size that arrives while the tree handles one already changes nothing;
// a later one lets the auto-size column take the room again.
TEST_F(InputTest, ASizeDuringTheTreesOwnSizingIsLeftAlone)
{
  for (int i = 0; i < 2; ++i)
    Tree->Header().Columns().Add()->SetWidth(100);
  Tree->Header().SetAutoSizeIndex(1);
  Tree->Header().SetOptions(Tree->Header().Options() + hoAutoResize);
  Tree->SetBounds(0, 0, 250, 120);
  Pump();
  int width = Tree->Header().Columns().Item(1)->Width();
  EXPECT_EQ(width, Tree->ClientWidth() - 100);
  Tree->ChangeStates({tsSizing}, {});
  Tree->SetBounds(0, 0, 200, 120);
  EXPECT_EQ(Tree->Header().Columns().Item(1)->Width(), width);
  Tree->ChangeStates({}, {tsSizing});
  Tree->SetBounds(0, 0, 210, 120);
  EXPECT_EQ(Tree->Header().Columns().Item(1)->Width(), Tree->ClientWidth() - 100);
}

// Ctrl with the numeric pad's Add fits the columns to their contents; Ctrl
// with Subtract gives them their widths back.
TEST_F(InputTest, CtrlPlusAndMinusFitAndRestoreTheColumns)
{
  for (int i = 0; i < 2; ++i)
    Tree->Header().Columns().Add()->SetWidth(150);
  Tree->SetRootNodeCount(3);
  Tree->SetFocus();
  int fitted = Tree->ColumnContentWidth(0);
  ASSERT_NE(fitted, 150);
  Display->KeyDown(VK_CONTROL);
  Key(VK_ADD, '+');
  EXPECT_EQ(Tree->Header().Columns().Item(0)->Width(), fitted);
  Key(VK_SUBTRACT, '-');
  Display->KeyUp(VK_CONTROL);
  Pump();
  EXPECT_EQ(Tree->Header().Columns().Item(0)->Width(), 150);
}

// What a press leaves pending is settled by the release or the next move:
// a press on one node of a multi-selection keeps only it on release, Alt
// takes the label away from a press, a band waits for the drag threshold,
// a refused check press shows nothing, and a middle press that moved ends
// panning with its release.
TEST_F(InputTest, PendingPressesSettleOnReleaseOrMove)
{
  struct TOwner {
    bool AllowCheck = false;
    void DragAllowed(TBaseLazyTree*, PLazyNode, TColumnIndex, bool& Allowed) { Allowed = true; }
    void Checking(TBaseLazyTree*, PLazyNode, TCheckState&, bool& Allowed) { Allowed = AllowCheck; }
  } owner;
  Tree->SetRootNodeCount(60);
  Tree->TreeOptions()->SetSelectionOptions(Tree->TreeOptions()->SelectionOptions() + toMultiSelect);
  Tree->OnDragAllowed = TLTDragAllowedEvent(&owner, &TOwner::DragAllowed);
  for (unsigned i = 0; i < 3; ++i)
    Tree->SetNodeSelected(Top(i), true);
  TPoint p = Screen(LabelCentre(Top(1)));
  Display->MoveMouse(p.x, p.y);
  Display->Press();
  Pump();
  EXPECT_EQ(Tree->SelectedCount(), 3u) << "the selection waits for the release";
  Display->Release();
  Pump();
  EXPECT_EQ(Tree->SelectedCount(), 1u);
  EXPECT_TRUE(Top(1)->Has(nfSelected));

  Advance(1000);
  Display->KeyDown(VK_MENU);
  ClickAt(LabelCentre(Top(4)));
  Display->KeyUp(VK_MENU);
  Pump();
  EXPECT_EQ(Tree->FocusedNode(), Top(1)) << "with Alt the label is no label";

  Advance(1000);
  TPoint empty = Screen(TPoint(250, 30));
  Display->MoveMouse(empty.x, empty.y);
  Display->Press();
  Display->MoveMouse(empty.x + 2, empty.y + 2);
  Pump();
  EXPECT_TRUE(Tree->TreeStates().Contains(tsDrawSelPending));
  EXPECT_FALSE(Tree->TreeStates().Contains(tsDrawSelecting)) << "within the drag threshold";
  Display->MoveMouse(empty.x - 40, empty.y + 40);
  Pump();
  EXPECT_TRUE(Tree->TreeStates().Contains(tsDrawSelecting));
  Display->Release();
  Pump();

  Tree->TreeOptions()->SetMiscOptions(Tree->TreeOptions()->MiscOptions() + toCheckSupport);
  Top(5)->CheckKind = ctCheckBox;
  Tree->OnChecking = TLTCheckChangingEvent(&owner, &TOwner::Checking);
  TPoint box = CheckBoxOf(Top(5));
  ASSERT_GE(box.x, 0);
  Advance(1000);
  TPoint s = Screen(box);
  Display->MoveMouse(s.x, s.y);
  Display->Press();
  Pump();
  EXPECT_EQ(Top(5)->NodeCheckState, csUncheckedNormal) << "a refused press shows no pressed box";
  Display->Release();
  Pump();
  EXPECT_EQ(Top(5)->NodeCheckState, csUncheckedNormal);

  Tree->TreeOptions()->SetMiscOptions(Tree->TreeOptions()->MiscOptions() + toWheelPanning);
  Advance(1000);
  TPoint anchor = Screen(TPoint(100, 80));
  Display->MoveMouse(anchor.x, anchor.y);
  Display->Press(2);
  Pump();
  ASSERT_TRUE(Tree->TreeStates().Contains(tsWheelScrolling));
  Display->MoveMouse(anchor.x, anchor.y + 30);
  Pump();
  Display->Release(2);
  Pump();
  EXPECT_FALSE(Tree->TreeStates().Contains(tsWheelPanning));
  EXPECT_FALSE(Tree->TreeStates().Contains(tsWheelScrolling));
  EXPECT_EQ(Tree->PanningWindow(), nullptr);
}

// Ctrl toggles one node and makes it the anchor, Shift selects the range from
// the anchor alone, Ctrl+Shift adds it; with a drag possible, Ctrl on a
// selected node waits for the release to take it out.
TEST_F(InputTest, ModifierClicksToggleExtendAndAddRanges)
{
  Tree->SetRootNodeCount(10);
  Tree->TreeOptions()->SetSelectionOptions(Tree->TreeOptions()->SelectionOptions() + toMultiSelect);
  ClickAt(LabelCentre(Top(2)));
  EXPECT_EQ(Tree->SelectedCount(), 1u);
  Advance(1000);
  // Ctrl adds and removes one node; the node becomes the anchor.
  Display->KeyDown(VK_CONTROL);
  ClickAt(LabelCentre(Top(5)));
  Advance(1000);
  EXPECT_EQ(Tree->SelectedCount(), 2u);
  ClickAt(LabelCentre(Top(2)));
  Advance(1000);
  Display->KeyUp(VK_CONTROL);
  Pump();
  EXPECT_EQ(Tree->SelectedCount(), 1u);
  EXPECT_TRUE(Top(5)->Has(nfSelected));
  EXPECT_EQ(Tree->SelectionAnchor(), Top(2));
  // Shift from the anchor 2 to 7: 2..7 alone.
  Display->KeyDown(VK_SHIFT);
  ClickAt(LabelCentre(Top(7)));
  Advance(1000);
  Display->KeyUp(VK_SHIFT);
  Pump();
  EXPECT_EQ(Tree->SelectedCount(), 6u);
  EXPECT_FALSE(Top(1)->Has(nfSelected));
  // Ctrl+Shift adds a range from the anchor, keeping what is selected.
  Display->KeyDown(VK_CONTROL);
  Display->KeyDown(VK_SHIFT);
  ClickAt(LabelCentre(Top(0)));
  Advance(1000);
  Display->KeyUp(VK_SHIFT);
  Display->KeyUp(VK_CONTROL);
  Pump();
  EXPECT_EQ(Tree->SelectedCount(), 8u);
  // With an automatic drag, Ctrl on a selected node toggles on release.
  Tree->SetDragMode(dmAutomatic);
  Display->KeyDown(VK_CONTROL);
  TPoint p = Screen(LabelCentre(Top(4)));
  Display->MoveMouse(p.x, p.y);
  Display->Press();
  Pump();
  EXPECT_TRUE(Tree->TreeStates().Contains(tsToggleFocusedSelection));
  EXPECT_TRUE(Top(4)->Has(nfSelected));
  EXPECT_TRUE(Tree->Dragging()) << "an OLE drag is pending";
  Display->Release();
  Pump();
  Display->KeyUp(VK_CONTROL);
  Pump();
  EXPECT_FALSE(Top(4)->Has(nfSelected));
  EXPECT_FALSE(Tree->Dragging());
}
