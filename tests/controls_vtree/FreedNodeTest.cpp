// Nodes that go while the tree still holds them: a check box held down, the
// node being edited, the last incremental-search hit; and the edit that the
// structure operations end or cancel (clearing, resetting, sorting).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TreeTestSupport.h"
#include "controls/vtree/LazyStringTree.h"
#include "controls/vtree/LazyTreeEditLink.h"
#include "platform/classes/forms/Application.h"
#include "platform/classes/forms/Form.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/win/win.h"

namespace {

// A text tree of three top-level nodes is built, each with a check box and an int key in its user
// data. The tree's callbacks are routed to a log of event strings. Each test holds a node through
// a pressed check box, an edit, a search hit or a pending edit start, then frees it or sorts, and
// compares the log and the tree's pointers with what is expected. Freeing is done three ways from
// one table. A custom edit link lets a test refuse the end of an edit.
const char* const kNames[] = {"bar", "baz", "cat"};

// Names come from SiblingIndex modulo 3, so the nodes created at indices 0, 1 and 2 read "bar",
// "baz" and "cat" in both the text and the search callback.
struct TOwnerLog {
  std::vector<std::string> Events;
  std::vector<int> SortKeys;  // by sibling index at creation, for the comparison
  void GetText(TBaseLazyTree*, PLazyNode Node, TColumnIndex, TLSTTextType Type, WideString& Text)
  {
    if (Type == ttNormal)
      Text = UTF8Decode(kNames[Node->SiblingIndex % 3]);
  }
  void NewText(TBaseLazyTree*, PLazyNode, TColumnIndex, WideString Text)
  {
    Events.push_back("new text " + UTF8Encode(Text));
  }
  void Edited(TBaseLazyTree*, PLazyNode, TColumnIndex) { Events.push_back("edited"); }
  void Cancelled(TBaseLazyTree*, TColumnIndex) { Events.push_back("cancelled"); }
  void Checked(TBaseLazyTree*, PLazyNode) { Events.push_back("checked"); }
  void Search(TBaseLazyTree*, PLazyNode Node, const std::string& Text, int& Result)
  {
    // rfind(Text, 0) only looks for a match starting at position 0, so this is a prefix test: "b"
    // gives 0 for bar and baz and 1 for cat.
    Result = std::string(kNames[Node->SiblingIndex % 3]).rfind(Text, 0) == 0 ? 0 : 1;
  }
  // Descending by the data kept in the node: the reverse of the creation order.
  void Compare(TBaseLazyTree* Tree, PLazyNode A, PLazyNode B, TColumnIndex, int& Result)
  {
    // Plain key difference: keys 2 and 0 give 2 and keys 0 and 2 give -2, so the sign orders the
    // nodes by the stored int.
    Result = *Key(Tree, A) - *Key(Tree, B);
  }
  static int* Key(TBaseLazyTree* Tree, PLazyNode Node)
  {
    // The int sits UserDataOffset bytes past the node's start, in the room that
    // SetNodeDataSize(sizeof(int)) reserves in SetUp.
    return reinterpret_cast<int*>(reinterpret_cast<char*>(Node) + Tree->UserDataOffset());
  }
};

// An edit link whose end can be refused.
class TRefusingLink : public ILTEditLink {
public:
  // While false, EndEdit answers false and the edit stays open, which is how the sort test keeps
  // the tree unsorted.
  bool AcceptEnd = false;
  // Set by the first successful cancel or end; after that BeginEdit, CancelEdit and EndEdit all
  // answer false.
  bool Stopped = false;
  bool BeginEdit() override { return !Stopped; }
  bool CancelEdit() override
  {
    if (Stopped)
      return false;
    Stopped = true;
    return true;
  }
  bool EndEdit() override
  {
    if (Stopped || !AcceptEnd)
      return false;
    Stopped = true;
    return true;
  }
  bool PrepareEdit(TBaseLazyTree*, PLazyNode, TColumnIndex) override { return true; }
  TRect GetBounds() override { return TRect(); }
  void ProcessMessage(TMessage&) override {}
  void SetBounds(TRect) override {}
};

class FreedNodeTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    Tree = std::make_unique<TLazyStringTree>(nullptr);
    Stage.Open(TRect(40, 40, 360, 280), Tree.get(), TRect(0, 0, 300, 160));
    Display = Stage.Display;
    Tree->TreeOptions()->SetMiscOptions(Tree->TreeOptions()->MiscOptions() + toEditable + toCheckSupport);
    // Set before SetRootNodeCount so the nodes it creates carry room for the key.
    Tree->SetNodeDataSize(sizeof(int));
    Tree->OnGetText = TLSTGetTextEvent(&Log, &TOwnerLog::GetText);
    Tree->OnNewText = TLSTNewTextEvent(&Log, &TOwnerLog::NewText);
    Tree->OnEdited = TLTEditChangeEvent(&Log, &TOwnerLog::Edited);
    Tree->OnEditCancelled = TLTEditCancelEvent(&Log, &TOwnerLog::Cancelled);
    Tree->OnChecked = TLTChangeEvent(&Log, &TOwnerLog::Checked);
    Tree->OnIncrementalSearch = TLTIncrementalSearchEvent(&Log, &TOwnerLog::Search);
    Tree->SetRootNodeCount(3);
    // The key is the creation index, so KeysInOrder reads {0, 1, 2} until a sort moves nodes.
    for (PLazyNode n = Tree->HiddenRoot()->FirstChildNode; n; n = n->FollowingSibling) {
      *TOwnerLog::Key(Tree.get(), n) = int(n->SiblingIndex);
      n->CheckKind = ctCheckBox;
    }
    Stage.Form->Show();
    Pump();
  }
  void TearDown() override
  {
    Stage.Close(Tree.get());
    Tree.reset();
  }
  void Pump() { Application()->ProcessMessages(); }
  PLazyNode Node(unsigned I) { return TopLevelNode(Tree.get(), I); }
  void ClickOn(PLazyNode N)
  {
    THeadlessDisplay::Advance(1000);
    TRect r = Tree->NodeDisplayRect(N, NoColumn, true);
    TPoint s = Tree->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    Display->Click(s.x, s.y);
    Pump();
  }
  // Ch is the character passed with the key, 0 when none is given.
  void Key(BYTE Vk, DWORD Ch = 0)
  {
    Display->PressKey(Vk, Ch);
    Pump();
  }
  void StartEditing(unsigned I)
  {
    ClickOn(Node(I));
    Key(VK_F2);
    ASSERT_TRUE(Tree->IsEditing());
  }
  // The links that the owner hands out instead of the text tree's own editor.
  void UseRefusingLinks()
  {
    Tree->OnCreateEditor = TLTCreateEditorEvent(this, &FreedNodeTest::CreateEditor);
  }
  // The same shared pointer is kept in RefusingLink, so a test can change AcceptEnd on the link
  // the tree is using.
  void CreateEditor(TBaseLazyTree*, PLazyNode, TColumnIndex, std::shared_ptr<ILTEditLink>& Link)
  {
    Link = RefusingLink = std::make_shared<TRefusingLink>();
  }
  std::vector<unsigned> KeysInOrder()
  {
    std::vector<unsigned> keys;
    for (PLazyNode n = Tree->HiddenRoot()->FirstChildNode; n; n = n->FollowingSibling)
      keys.push_back(unsigned(*TOwnerLog::Key(Tree.get(), n)));
    return keys;
  }

  TInputStage Stage;
  THeadlessDisplay* Display = nullptr;
  std::unique_ptr<TLazyStringTree> Tree;
  TOwnerLog Log;
  std::shared_ptr<TRefusingLink> RefusingLink;
};

// Each way of freeing the middle node.
struct TFreeWay {
  const char* Name;
  std::function<void(TBaseLazyTree*, PLazyNode)> Free;
};

// RemoveNode frees node 1 alone, ClearTree frees every node, and lowering the count to 1 frees
// nodes 1 and 2; node 1 goes in each case.
const TFreeWay kFreeWays[] = {
    {"RemoveNode", [](TBaseLazyTree* T, PLazyNode N) { T->RemoveNode(N); }},
    {"ClearTree", [](TBaseLazyTree* T, PLazyNode) { T->ClearTree(); }},
    {"LowerCount", [](TBaseLazyTree* T, PLazyNode) { T->SetRootNodeCount(1); }},
};

TEST_F(FreedNodeTest, AHeldCheckBoxWhoseNodeGoesIsForgotten)
{
  for (const TFreeWay& way : kFreeWays) {
    SCOPED_TRACE(way.Name);
    // Each pass starts with fresh nodes, because the previous pass ends with ClearTree, and new
    // nodes are given their check boxes again below.
    Tree->SetRootNodeCount(3);
    for (PLazyNode n = Tree->HiddenRoot()->FirstChildNode; n; n = n->FollowingSibling)
      n->CheckKind = ctCheckBox;
    ClickOn(Node(1));
    // Only the key-down is sent, so node 1's check box stays pressed until the KeyUp after the
    // free.
    Display->KeyDown(VK_SPACE, ' ');
    Pump();
    ASSERT_EQ(Tree->PressedCheckNode(), Node(1));
    way.Free(Tree.get(), Node(1));
    EXPECT_EQ(Tree->PressedCheckNode(), nullptr);
    Display->KeyUp(VK_SPACE);
    Pump();
    EXPECT_TRUE(Log.Events.empty()) << "a released check of a freed node clicks nothing";
    Tree->ClearTree();
  }
}

TEST_F(FreedNodeTest, FreeingTheEditedNodeCancelsTheEdit)
{
  for (const TFreeWay& way : kFreeWays) {
    SCOPED_TRACE(way.Name);
    Tree->SetRootNodeCount(3);
    Log.Events.clear();
    StartEditing(1);
    Display->TypeText("x");
    Pump();
    way.Free(Tree.get(), Node(1));
    EXPECT_FALSE(Tree->IsEditing());
    EXPECT_EQ(Log.Events, std::vector<std::string>{"cancelled"});
    // Nothing is left to end: the typed text never reaches the freed node.
    EXPECT_TRUE(Tree->EndEditNode());
    EXPECT_EQ(Log.Events, std::vector<std::string>{"cancelled"});
    Tree->ClearTree();
  }
}

TEST_F(FreedNodeTest, AnEditOfAnotherNodeOutlivesTheFreedOne)
{
  StartEditing(0);
  Tree->RemoveNode(Node(2));
  EXPECT_TRUE(Tree->IsEditing());
  EXPECT_TRUE(Log.Events.empty());
}

TEST_F(FreedNodeTest, TheLastSearchHitIsForgottenWhenItsNodeGoes)
{
  Tree->SetIncrementalSearch(isAll);
  Tree->SetIncrementalSearchStart(ssLastHit);
  ClickOn(Node(2));
  // Starting from cat, "b" lands on bar, the first node whose name starts with it, making bar both
  // focused and the last hit.
  Display->TypeText("b");
  Pump();
  PLazyNode bar = Node(0);
  ASSERT_EQ(Tree->FocusedNode(), bar);
  ASSERT_EQ(Tree->SearchHitNode(), bar);
  Tree->RemoveNode(bar, false);  // baz and cat keep their indices (and names)
  EXPECT_EQ(Tree->SearchHitNode(), nullptr);
  // The search text becomes "ba", and with no last hit left the search starts again from the top.
  Display->TypeText("a");
  Pump();
  EXPECT_EQ(Tree->FocusedNode(), Node(1)) << "the search starts again from the first node: baz";
}

TEST_F(FreedNodeTest, ClearingAndResettingCancelTheEdit)
{
  StartEditing(1);
  Tree->ResetNode(Node(1));
  EXPECT_FALSE(Tree->IsEditing());
  EXPECT_EQ(Log.Events, std::vector<std::string>{"cancelled"});
  Log.Events.clear();
  StartEditing(2);
  Tree->ClearTree();
  EXPECT_FALSE(Tree->IsEditing());
  EXPECT_EQ(Log.Events, std::vector<std::string>{"cancelled"});
}

TEST_F(FreedNodeTest, SortingEndsTheEditOrSortsNothingWhenTheEndIsRefused)
{
  Tree->OnCompareNodes = TLTCompareEvent(&Log, &TOwnerLog::Compare);
  UseRefusingLinks();
  StartEditing(1);
  // The refusing link answers false to EndEdit, so the sort must leave the order and the edit as
  // they were.
  Tree->SortChildren(nullptr, NoColumn, sdDescending);
  EXPECT_TRUE(Tree->IsEditing());
  EXPECT_EQ(KeysInOrder(), (std::vector<unsigned>{0, 1, 2})) << "a refused end sorts nothing";
  RefusingLink->AcceptEnd = true;
  // Now EndEdit succeeds, the log gets "edited", and the keys end up reversed as {2, 1, 0}.
  Tree->SortChildren(nullptr, NoColumn, sdDescending);
  EXPECT_FALSE(Tree->IsEditing());
  EXPECT_EQ(Log.Events, std::vector<std::string>{"edited"});
  EXPECT_EQ(KeysInOrder(), (std::vector<unsigned>{2, 1, 0}));
}

TEST_F(FreedNodeTest, SortingDropsAPendingEditStart)
{
  ClickOn(Node(1));
  ClickOn(Node(1));  // a click on the focused node: the edit starts after the delay
  ASSERT_TRUE(Tree->TreeStates().Contains(tsEditPending));
  // The sort must clear tsEditPending, otherwise the delayed start would open an editor on a moved
  // node.
  Tree->SortChildren(nullptr, NoColumn, sdAscending);
  EXPECT_FALSE(Tree->TreeStates().Contains(tsEditPending));
  // 1500 ms is well past the delay of the earlier pending start, so any timer still armed would
  // have fired by the next pump.
  THeadlessDisplay::Advance(1500);
  Pump();
  EXPECT_FALSE(Tree->IsEditing());
}

}  // namespace
