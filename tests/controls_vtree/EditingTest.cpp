// In-place editing of the text tree through synthetic input: starting by F2
// and by a click on the focused node, Enter, Escape, focus loss with and
// without accepting the change, every character kept, the editor's bounds
// and its width following the text.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "TreeTestSupport.h"
#include "controls/vtree/LazyStringTree.h"
#include "controls/vtree/LazyTreeErrors.h"
#include "controls/vtree/LazyTreeHeader.h"
#include "controls/vtree/StringEditLink.h"
#include "platform/classes/forms/Application.h"
#include "platform/classes/forms/Form.h"
#include "platform/classes/graphics/Font.h"
#include "platform/classes/stdctrls/Edit.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/win/gdi/Screenshot.h"
#include "platform/win/win.h"
#include "tests/support/GoldenImage.h"

namespace {

struct TEditRecorder {
  std::vector<std::string> Events;
  void GetText(TBaseLazyTree*, PLazyNode Node, TColumnIndex, TLSTTextType Type, WideString& Text)
  {
    if (Type == ttNormal)
      Text = UTF8Decode("Contact " + std::to_string(Node->SiblingIndex));
  }
  void NewText(TBaseLazyTree*, PLazyNode, TColumnIndex, WideString Text)
  {
    Events.push_back("new text " + UTF8Encode(Text));
  }
  void Edited(TBaseLazyTree*, PLazyNode, TColumnIndex) { Events.push_back("edited"); }
  void Cancelled(TBaseLazyTree*, TColumnIndex) { Events.push_back("cancelled"); }
};

class EditingTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    Tree = std::make_unique<TLazyStringTree>(nullptr);
    Stage.Open(TRect(40, 40, 360, 280), Tree.get(), TRect(0, 0, 300, 160));
    Display = Stage.Display;
    Form = Stage.Form;
    Other = new TEdit(Form);
    Other->SetParent(Form);
    Other->SetBounds(0, 170, 100, 22);
    Tree->TreeOptions()->SetMiscOptions(Tree->TreeOptions()->MiscOptions() + toEditable);
    Tree->OnGetText = TLSTGetTextEvent(&Rec, &TEditRecorder::GetText);
    Tree->OnNewText = TLSTNewTextEvent(&Rec, &TEditRecorder::NewText);
    Tree->OnEdited = TLTEditChangeEvent(&Rec, &TEditRecorder::Edited);
    Tree->OnEditCancelled = TLTEditCancelEvent(&Rec, &TEditRecorder::Cancelled);
    Tree->SetRootNodeCount(3);
    Form->Show();
    Pump();
  }
  void TearDown() override
  {
    Stage.Close(Tree.get());
    Tree.reset();
  }
  void Pump() { Application()->ProcessMessages(); }
  PLazyNode Node(unsigned I) { return TopLevelNode(Tree.get(), I); }
  void ClickAt(TPoint Client)
  {
    THeadlessDisplay::Advance(1000);
    TPoint s = Tree->ClientToScreen(Client);
    Display->Click(s.x, s.y);
    Pump();
  }
  TPoint LabelOf(PLazyNode N)
  {
    TRect r = Tree->NodeDisplayRect(N, NoColumn, true);
    return TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  void Key(BYTE Vk)
  {
    Display->PressKey(Vk);
    Pump();
  }
  TLTEdit* Editor() { return static_cast<TStringEditLink*>(Tree->EditLink())->Edit(); }
  // Focuses the second node and starts editing it with F2.
  void StartByF2()
  {
    ClickAt(LabelOf(Node(1)));
    Key(VK_F2);
    ASSERT_TRUE(Tree->IsEditing());
  }

  TInputStage Stage;
  THeadlessDisplay* Display = nullptr;
  TCustomForm* Form = nullptr;
  std::unique_ptr<TLazyStringTree> Tree;
  TEdit* Other = nullptr;
  TEditRecorder Rec;
};

}  // namespace

TEST_F(EditingTest, F2OpensTheEditorOverTheTextAndEnterCommitsEveryCharacter)
{
  StartByF2();
  TLTEdit* editor = Editor();
  EXPECT_TRUE(editor->Visible());
  EXPECT_EQ(editor->Text(), "Contact 1");
  EXPECT_TRUE(editor->Focused());
  // Over the node's text, as high as its row, the whole text selected.
  TRect text = Tree->NodeDisplayRect(Node(1), NoColumn, true, true);
  EXPECT_EQ(editor->BoundsRect(), TRect(text.Left, text.Top, std::max(text.Right, text.Left + 30), text.Bottom));
  TRect area = Form->BoundsRect();
  TPixelImage shot{area.Width(), area.Height(), Display->ScreenImage(area)};
  std::string message;
  EXPECT_TRUE(MatchesGolden(shot, std::string(VTREE_GOLDEN_DIR) + "/editing.png", &message)) << message;

  Display->TypeText("Zoé 中文");
  Pump();
  Key(VK_RETURN);
  EXPECT_FALSE(Tree->IsEditing());
  EXPECT_EQ(Rec.Events, (std::vector<std::string>{"new text Zoé 中文", "edited"}));
  EXPECT_TRUE(Tree->Focused());
}

TEST_F(EditingTest, EscapeAndAnUnchangedEnterGiveNoNewText)
{
  StartByF2();
  Display->TypeText("x");
  Pump();
  Key(VK_ESCAPE);
  EXPECT_FALSE(Tree->IsEditing());
  EXPECT_EQ(Rec.Events, (std::vector<std::string>{"cancelled"}));
  Rec.Events.clear();
  Key(VK_F2);
  ASSERT_TRUE(Tree->IsEditing());
  Key(VK_RETURN);
  EXPECT_EQ(Rec.Events, (std::vector<std::string>{"edited"}));
}

TEST_F(EditingTest, AClickOnTheFocusedNodeStartsEditingAfterTheDelay)
{
  Tree->SetEditDelay(500);
  ClickAt(LabelOf(Node(2)));
  EXPECT_FALSE(Tree->IsEditing());
  ClickAt(LabelOf(Node(2)));
  EXPECT_TRUE(Tree->TreeStates().Contains(tsEditPending));
  THeadlessDisplay::Advance(400);
  Pump();
  EXPECT_FALSE(Tree->IsEditing());
  THeadlessDisplay::Advance(200);
  Pump();
  EXPECT_TRUE(Tree->IsEditing());
  EXPECT_EQ(Editor()->Text(), "Contact 2");
}

TEST_F(EditingTest, LeavingTheEditorCommitsOnlyWhenChangesAreAccepted)
{
  struct Case {
    bool Accept;
    std::vector<std::string> Events;
  };
  const Case cases[] = {{true, {"new text y", "edited"}}, {false, {"cancelled"}}};
  for (const Case& c : cases) {
    TLTStringOptions options = Tree->StringOptions();
    Tree->SetStringOptions(c.Accept ? options + toAutoAcceptEditChange : options - toAutoAcceptEditChange);
    Rec.Events.clear();
    StartByF2();
    Display->TypeText("y");
    Pump();
    THeadlessDisplay::Advance(1000);
    TPoint s = Other->ClientToScreen(TPoint(5, 5));
    Display->Click(s.x, s.y);
    Pump();
    EXPECT_FALSE(Tree->IsEditing()) << "accept " << c.Accept;
    EXPECT_EQ(Rec.Events, c.Events) << "accept " << c.Accept;
  }
}

TEST_F(EditingTest, TheEditorKeepsItsBoundsAndFollowsTheText)
{
  StartByF2();
  auto* link = static_cast<TStringEditLink*>(Tree->EditLink());
  TLTEdit* editor = Editor();
  link->SetBounds(TRect(-5, 20, 5, 38));
  EXPECT_EQ(editor->BoundsRect(), TRect(0, 20, 30, 38)) << "no left below 0, at least 30 wide";
  link->SetBounds(TRect(250, 20, 900, 38));
  EXPECT_EQ(editor->BoundsRect(), TRect(250, 20, Tree->ClientWidth(), 38)) << "no further than the client";
  link->SetBounds(TRect(60, 20, 70, 38));
  int narrow = editor->Width();
  Display->TypeText(" avec un nom bien plus long");
  Pump();
  EXPECT_GT(editor->Width(), narrow);
  EXPECT_LE(editor->BoundsRect().Right, Tree->ClientWidth());
  EXPECT_EQ(editor->Left(), 60) << "left-aligned text grows to the right";
}

TEST_F(EditingTest, EndingOrCancellingTwiceAnswersFalseTheSecondTime)
{
  StartByF2();
  std::shared_ptr<TStringEditLink> link = static_cast<TStringEditLink*>(Tree->EditLink())->shared_from_this();
  EXPECT_TRUE(Tree->CancelEditNode());
  EXPECT_TRUE(link->Stopped());
  EXPECT_FALSE(link->CancelEdit());
  EXPECT_FALSE(link->EndEdit());
  EXPECT_FALSE(Tree->IsEditing());
}

TEST_F(EditingTest, AnOwnerThatGivesNoEditorIsAnError)
{
  struct TNoEditor {
    void Create(TBaseLazyTree*, PLazyNode, TColumnIndex, std::shared_ptr<ILTEditLink>&) {}
  } owner;
  Tree->OnCreateEditor = TLTCreateEditorEvent(&owner, &TNoEditor::Create);
  Tree->SetFocusedNode(Node(0));
  EXPECT_THROW(Tree->EditNode(Node(0), NoColumn), ELazyTreeError);
  EXPECT_FALSE(Tree->IsEditing());
}

TEST_F(EditingTest, EnterBreaksTheLineOfAMultiLineNodeAndCtrlEnterCommits)
{
  Node(1)->StateBits |= nfMultiline;
  StartByF2();
  Display->TypeText("x");
  Key(VK_RETURN);
  ASSERT_TRUE(Tree->IsEditing()) << "Enter alone is a line break in a multi-line node";
  Display->TypeText("y");
  Pump();
  Display->KeyDown(VK_CONTROL);
  Key(VK_RETURN);
  Display->KeyUp(VK_CONTROL);
  Pump();
  EXPECT_FALSE(Tree->IsEditing());
  ASSERT_EQ(Rec.Events.size(), 2u);
  EXPECT_NE(Rec.Events[0].find("x\r\ny"), std::string::npos) << Rec.Events[0];
  EXPECT_EQ(Rec.Events[1], "edited");
  EXPECT_TRUE(Tree->Focused());
}

// An edit does not outlive what it edits: a new focused column cancels it,
// Up and Down end it before the focus moves, a starting drag cancels it.
TEST_F(EditingTest, TheEditEndsOrIsCancelledWhenTheTreeMovesOn)
{
  struct TCase {
    const char* Name;
    std::function<void(TLazyStringTree*)> Act;
    const char* Event;
    unsigned FocusAfter;
  } cases[] = {
      {"focused column", [](TLazyStringTree* T) { T->SetFocusedColumn(0); }, "cancelled", 1},
      {"down", [](TLazyStringTree* T) { T->Perform(WM_KEYDOWN, VK_DOWN, 0); }, "edited", 2},
      {"up", [](TLazyStringTree* T) { T->Perform(WM_KEYDOWN, VK_UP, 0); }, "edited", 0},
      {"drag", [](TLazyStringTree* T) { T->BeginDrag(true); }, "cancelled", 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Tree->SetFocusedColumn(NoColumn);
    StartByF2();
    Rec.Events.clear();
    c.Act(Tree.get());
    Pump();
    EXPECT_FALSE(Tree->IsEditing());
    EXPECT_EQ(Rec.Events, std::vector<std::string>{c.Event});
    EXPECT_EQ(Tree->FocusedNode(), Node(c.FocusAfter));
  }
}

// Without columns the editor follows a resize of the tree.
TEST_F(EditingTest, ANarrowerTreeNarrowsTheEditor)
{
  StartByF2();
  Tree->SetBounds(0, 0, 60, 160);
  Pump();
  EXPECT_LE(Editor()->BoundsRect().Right, Tree->ClientWidth());
}

// With visual styles the editor has the sunken client edge and its text
// inset by 3 pixels; without, a plain border and an inset of 2. Either way
// the text line sits where the cell's text was.
TEST_F(EditingTest, TheEditorsEdgeAndInsetFollowTheVisualStyles)
{
  for (bool themed : {true, false}) {
    SCOPED_TRACE(themed ? "visual styles" : "classic");
    TLTPaintOptions paint = Tree->TreeOptions()->PaintOptions();
    Tree->TreeOptions()->SetPaintOptions(themed ? paint + toThemeAware : paint - toThemeAware);
    ASSERT_EQ(Tree->TreeStates().Contains(tsUseThemes), themed);
    StartByF2();
    HWND edit = Editor()->Handle();
    LONG style = GetWindowLong(edit, GWL_STYLE), exStyle = GetWindowLong(edit, GWL_EXSTYLE);
    EXPECT_EQ((exStyle & WS_EX_CLIENTEDGE) != 0, themed);
    EXPECT_EQ((style & WS_BORDER) != 0, !themed);
    TRect format;
    SendMessage(edit, EM_GETRECT, 0, LPARAM(&format));
    TRect client;
    ::GetClientRect(edit, &client);
    int d = themed ? 3 : 2;
    EXPECT_EQ(format.Left, client.Left - (d - Tree->TextMargin()));
    EXPECT_EQ(format.Right, client.Right + (d - Tree->TextMargin()));
    // Moved down so that the box's text is where the cell's text was.
    TRect text;
    WideString caption;
    TFont font;
    Tree->GetTextInfo(Node(1), NoColumn, &font, text, caption);
    EXPECT_EQ(format.Top, client.Top - d + (text.Top - Editor()->Top()));
    Key(VK_ESCAPE);
  }
}

// The keys the editor keeps for itself or turns into others: it wants every
// key, drops Tab and Escape characters, and a single-line editor takes Up and
// Down as Left and Right.
TEST_F(EditingTest, TheEditorWantsEveryKeyAndTurnsUpAndDownIntoLeftAndRight)
{
  StartByF2();
  HWND edit = Editor()->Handle();
  EXPECT_EQ(SendMessage(edit, WM_GETDLGCODE, 0, 0) & 7, 7);
  SendMessage(edit, WM_CHAR, 9, 0);
  SendMessage(edit, WM_CHAR, 27, 0);
  EXPECT_EQ(Editor()->Text(), "Contact 1");
  EXPECT_TRUE(Tree->IsEditing()) << "an Escape character is no Escape key";
  SendMessage(edit, EM_SETSEL, 3, 3);
  auto caret = [&] {
    DWORD start = 0, end = 0;
    SendMessage(edit, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    return int(end);
  };
  Key(VK_UP);
  EXPECT_EQ(caret(), 2);
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(caret(), 4);
}

// Right-aligned text keeps its right edge: the editor grows to the left.
TEST_F(EditingTest, ARightAlignedEditorGrowsToTheLeft)
{
  Tree->SetAlignment(taRightJustify);
  StartByF2();
  auto* link = static_cast<TStringEditLink*>(Tree->EditLink());
  link->SetBounds(TRect(200, 20, 240, 38));
  TLTEdit* editor = Editor();
  int right = editor->BoundsRect().Right;
  Display->TypeText(" avec un nom bien plus long");
  Pump();
  EXPECT_EQ(editor->BoundsRect().Right, right);
  EXPECT_LT(editor->Left(), 200);
  EXPECT_GE(editor->Left(), 0);
}

// An editor whose window goes while it is open (the tree's window is made
// again) keeps what was typed when changes are accepted.
TEST_F(EditingTest, AnEditorDestroyedWithTypedTextHandsItOn)
{
  StartByF2();
  Display->TypeText("z");
  Pump();
  Tree->SetBiDiMode(bdRightToLeft);  // the tree's window, and the editor's with it, are made again
  Pump();
  ASSERT_FALSE(Rec.Events.empty());
  EXPECT_EQ(Rec.Events.front(), "new text z");
  Tree->CancelEditNode();
  Pump();
  EXPECT_FALSE(Tree->IsEditing());
}

// The editor reads in the direction of the cell it edits: the column's, or
// the tree's without columns; a right-to-left box shows its text at its
// right edge.
TEST_F(EditingTest, TheEditorTakesTheReadingDirectionOfItsColumn)
{
  struct TCase {
    int Columns;
    TBiDiMode TreeMode;
    TColumnIndex Column;
    TBiDiMode Expected;
  };
  const TCase cases[] = {
      {0, bdRightToLeft, NoColumn, bdRightToLeft},
      {2, bdLeftToRight, 1, bdRightToLeft},
      {2, bdLeftToRight, 0, bdLeftToRight},
      {2, bdRightToLeft, 0, bdLeftToRight},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(int(&c - cases));
    Tree->Header().Columns().Clear();
    Tree->SetBiDiMode(c.TreeMode);
    for (int i = 0; i < c.Columns; ++i)
      Tree->Header().Columns().Add()->SetWidth(140);
    // Column 1 reads right to left, column 0 left to right whatever the tree says.
    if (c.Columns > 0) {
      Tree->Header().Columns().Item(0)->SetBiDiMode(bdLeftToRight);
      Tree->Header().Columns().Item(1)->SetBiDiMode(bdRightToLeft);
    }
    Pump();
    ASSERT_TRUE(Tree->EditNode(Node(1), c.Column));
    Pump();
    TLTEdit* editor = Editor();
    EXPECT_EQ(editor->BiDiMode(), c.Expected);
    bool rtl = c.Expected != bdLeftToRight;
    EXPECT_EQ((GetWindowLongPtr(editor->Handle(), GWL_EXSTYLE) & WS_EX_RTLREADING) != 0, rtl);
    // In a box wider than its text, the first character sits at the side the reading starts from.
    static_cast<TStringEditLink*>(Tree->EditLink())->SetBounds(TRect(10, 20, 130, 38));
    int first = short(LOWORD(SendMessage(editor->Handle(), EM_POSFROMCHAR, 0, 0)));
    if (rtl)
      EXPECT_GT(first, editor->ClientWidth() / 2);
    else
      EXPECT_LT(first, 5);
    Tree->CancelEditNode();
    Pump();
  }
}

// Only the cell being edited leaves its text to the editor: editing another
// column than the focused one keeps the focused column's text on screen.
TEST_F(EditingTest, OnlyTheEditedCellLeavesItsTextToTheEditor)
{
  for (int i = 0; i < 2; ++i)
    Tree->Header().Columns().Add()->SetWidth(140);
  Tree->Header().SetOptions(Tree->Header().Options() + hoVisible);
  Pump();
  TRect cell0 = Tree->NodeDisplayRect(Node(1), 0, false);
  cell0.Right -= 2;  // clear of a grid line
  TPoint origin = Tree->ClientToScreen(TPoint(0, 0));
  auto darkPixels = [&] {
    Pump();
    TRect area(origin.x + cell0.Left, origin.y + cell0.Top, origin.x + cell0.Right, origin.y + cell0.Bottom);
    int n = 0;
    for (std::uint32_t p : Display->ScreenImage(area))
      n += (p & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && ((p >> 16) & 0xFF) < 0x80;
    return n;
  };
  Tree->SetFocusedNode(Node(1));
  Tree->SetFocusedColumn(0);
  int before = darkPixels();
  ASSERT_GT(before, 0);
  ASSERT_TRUE(Tree->EditNode(Node(1), 1));
  ASSERT_EQ(Tree->FocusedColumn(), 0);
  int during = darkPixels();
  Display->Screenshot(Form->Handle(), ::testing::TempDir() + "edited_column1.png");
  EXPECT_GT(during, 0) << "column 0 keeps its text while column 1 is edited";
  Tree->CancelEditNode();
}
