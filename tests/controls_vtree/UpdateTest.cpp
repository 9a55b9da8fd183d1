/*
 * Tests of update brackets, accumulated and delayed notices, setter normalisation, Assign,
 * background copying, the popup lookup and read-only checks. Most run on a windowless tree from
 * TreeFixture. WindowedUpdateTest instead places the tree on a shown form. Results are read from
 * Owner's Journal and counters, from logs kept by local handler structs, and from pixels and
 * window state queried through the Win32 calls. The windowed tests run on the headless display's
 * virtual clock: Advance moves the clock and then pumps messages, so timer-driven notices can fire
 * only inside Advance.
 */
#include "TreeTestSupport.h"

#include <algorithm>

#include "controls/vtree/LazyTreeHeader.h"
#include "platform/classes/classes.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/win/gdi/Screenshot.h"
#include "platform/win/gdi/gdi.h"
#include "platform/win/win.h"

namespace {

using UpdateTest = TreeFixture;

// Records each OnStateChange call as an (Enter, Leave) pair, in call order.
struct TStateLog {
  std::vector<std::pair<TLazyTreeStates, TLazyTreeStates>> Calls;
  void Changed(TBaseLazyTree*, TLazyTreeStates Enter, TLazyTreeStates Leave) { Calls.push_back({Enter, Leave}); }
};

}  // namespace

TEST_F(UpdateTest, NestedBracketsReportBeginOnceAndEndOnce)
{
  for (int i = 0; i < 3; ++i)
    Tree->BeginUpdate();
  for (int i = 0; i < 3; ++i)
    Tree->EndUpdate();
  // Three begins and three ends give six lines. The first begin reports state 0, the last end
  // reports 4, and every nested begin and end between them reports 3.
  EXPECT_EQ(Owner.Journal, (std::vector<std::string>{"updating 0", "updating 3", "updating 3", "updating 3",
                                                      "updating 3", "updating 4"}));
  Owner.Clear();
  // An end with no open bracket still reports state 4, but the count stays at 0 instead of going
  // below it.
  Tree->EndUpdate();  // without a matching begin
  EXPECT_EQ(Tree->UpdateCount(), 0);
  EXPECT_EQ(Owner.Journal, std::vector<std::string>{"updating 4"});
}

TEST_F(UpdateTest, StructureChangesInsideABracketAccumulate)
{
  struct TCase {
    std::vector<TChangeReason> Reasons;
    const char* Delivered;
  } cases[] = {{{crChildAdded}, "structure 0 2"},
               {{crChildAdded, crChildAdded}, "structure 0 1"},
               {{crChildAdded, crChildDeleted, crChildAdded}, "structure 0 1"}};
  // The root gets one child, so At("0") exists for every case.
  Tree->SetNodeChildCount(nullptr, 1);
  for (const TCase& c : cases) {
    Owner.Clear();
    Tree->BeginUpdate();
    for (TChangeReason r : c.Reasons)
      Tree->StructureChange(At("0"), r);
    EXPECT_EQ(Owner.Count("structure"), 0);
    Tree->EndUpdate();
    EXPECT_EQ(Owner.Count("structure"), 1);
    // Index 1 relies on the BeginUpdate line "updating 0" being the only line before the notice.
    EXPECT_EQ(Owner.Journal[1], c.Delivered);
  }
}

TEST_F(UpdateTest, ChangeStatesReportsOnlyEffectiveChanges)
{
  TStateLog log;
  Tree->OnStateChange = TLTStateChangeEvent(&log, &TStateLog::Changed);
  // The first call sets tsScrolling and is logged. The second call is not logged: tsScrolling is
  // already set and tsEditing was never set.
  Tree->ChangeStates({tsScrolling}, {});
  Tree->ChangeStates({tsScrolling}, {tsEditing});  // nothing effective
  EXPECT_EQ(log.Calls.size(), 1u);
  // A state named to both enter and leave ends up unset, yet the call is still logged with tsHint
  // in Enter.
  Tree->ChangeStates({tsHint}, {tsHint});  // named in both: left
  EXPECT_FALSE(Tree->TreeStates().Contains(tsHint));
  EXPECT_EQ(log.Calls.size(), 2u);
  EXPECT_TRUE(log.Calls[1].first.Contains(tsHint));
}

TEST_F(UpdateTest, SettersNormaliseTheirValues)
{
  // 0 is replaced by 18, and a negative data size becomes -1.
  Tree->SetDefaultNodeHeight(0);
  EXPECT_EQ(Tree->DefaultNodeHeight(), 18u);
  Tree->SetNodeDataSize(-5);
  EXPECT_EQ(Tree->NodeDataSize(), -1);
  // An unchanged duration (a form storing the default) leaves the option alone.
  Tree->SetAnimationDuration(Tree->AnimationDuration());
  EXPECT_FALSE(Tree->TreeOptions()->AnimationOptions().Contains(toAnimatedToggle));
  Tree->SetAnimationDuration(0);
  EXPECT_FALSE(Tree->TreeOptions()->AnimationOptions().Contains(toAnimatedToggle));
  Tree->SetAnimationDuration(150);
  EXPECT_TRUE(Tree->TreeOptions()->AnimationOptions().Contains(toAnimatedToggle));
}

TEST_F(UpdateTest, AssigningATreeCopiesItsSettingsAndRootCountButNoNodes)
{
  TBaseLazyTree* source = NewTree();
  source->SetIndent(24);
  source->SetDefaultNodeHeight(22);
  source->TreeOptions()->SetSelectionOptions({toMultiSelect});
  source->Colors()->SetColor(TreeLineColor, 0x123456);
  source->SetNodeChildCount(nullptr, 3);
  source->SetNodeChildCount(At("0", source), 2);
  // The three root nodes are made again, so node 0 has no children and takes the copied default
  // height of 22.
  Tree->Assign(source);
  EXPECT_EQ(Tree->Indent(), 24u);
  EXPECT_EQ(Tree->DefaultNodeHeight(), 22u);
  EXPECT_TRUE(Tree->HasSelectionOption(toMultiSelect));
  EXPECT_EQ(Tree->Colors()->Color(TreeLineColor), 0x123456);
  EXPECT_EQ(Tree->RootNodeCount(), 3u);
  EXPECT_EQ(At("0")->ChildCount, 0u);
  EXPECT_EQ(At("0")->NodeHeight, 22);
}

TEST_F(UpdateTest, AssigningATreeCopiesTheHeaderAndTheInputSettings)
{
  TBaseLazyTree* source = NewTree();
  source->Header().Columns().Add()->SetWidth(70);
  source->Header().Columns().Add()->SetWidth(90);
  source->Header().SetOptions(source->Header().Options() + hoVisible);
  source->SetDefaultPasteMode(amInsertAfter);
  source->SetHotCursor(crHandPoint);
  source->SetHintMode(hmTooltip);
  source->SetHintAnimation(hatFade);
  source->SetDragImageKind(diMainColumnOnly);
  source->SetAutoScrollDelay(300);
  source->SetAutoScrollInterval(7);
  source->Font()->SetSize(14);
  source->SetShowHint(true);
  source->SetDragMode(dmAutomatic);
  // Two columns, the header options, the font and the hint, drag and scroll settings are all
  // expected on the target.
  Tree->Assign(source);
  ASSERT_EQ(Tree->Header().Columns().Count(), 2);
  EXPECT_EQ(Tree->Header().Columns().Item(1)->Width(), 90);
  EXPECT_TRUE(Tree->Header().Options().Contains(hoVisible));
  EXPECT_EQ(Tree->DefaultPasteMode(), amInsertAfter);
  EXPECT_EQ(Tree->HotCursor(), crHandPoint);
  EXPECT_EQ(Tree->HintMode(), hmTooltip);
  EXPECT_EQ(Tree->HintAnimation(), hatFade);
  EXPECT_EQ(Tree->DragImageKind(), diMainColumnOnly);
  EXPECT_EQ(Tree->AutoScrollDelay(), 300u);
  EXPECT_EQ(Tree->AutoScrollInterval(), 7u);
  EXPECT_EQ(Tree->Font()->Size(), 14);
  EXPECT_TRUE(Tree->ShowHint());
  EXPECT_EQ(Tree->DragMode(), dmAutomatic);
}

TEST_F(UpdateTest, APendingNoticeNeverNamesAFreedNode)
{
  // If the delivered notice named the freed node, StructureChange would fail the test.
  Owner.CheckFreed = true;
  Tree->SetNodeChildCount(nullptr, 2);
  Tree->SetNodeChildCount(At("1"), 2);
  Owner.Clear();
  Tree->BeginUpdate();
  // Deleting the node reports the deletion of its children for it, then
  // frees it: its parent (the root, nil) takes its place.
  Tree->RemoveNode(At("1"));
  Tree->EndUpdate();
  // The bracket delivers exactly one notice, and it names nil, the root.
  EXPECT_EQ(Owner.Count("structure -"), 1);
}

class WindowedUpdateTest : public TreeFixture {
protected:
  void SetUp() override
  {
    TreeFixture::SetUp();
    // The virtual clock makes timers fire only when Advance moves it.
    THeadlessDisplay::UseVirtualClock();
    Application()->Initialize();
    Form = TCustomForm::Create<TForm>(Application());
    Form->SetBounds(0, 0, 300, 200);
    Tree->SetParent(Form);
    Tree->SetBounds(0, 0, 300, 200);
    Form->Show();
    Application()->ProcessMessages();
  }
  void TearDown() override
  {
    // The tree is detached before the trees are destroyed and the form is freed; this TearDown
    // does not call TreeFixture::TearDown.
    Tree->SetParent(nullptr);
    Trees.clear();
    Form->Free();
    Application()->ProcessMessages();
  }
  void Advance(unsigned ms)
  {
    THeadlessDisplay::Advance(ms);
    Application()->ProcessMessages();
  }
  TCustomForm* Form = nullptr;
};

// Worked timing with a 200 ms delay: selections happen at 0 and 100 ms. At 250 ms nothing has
// fired, since only 150 ms have passed since the last change. By 310 ms one notice, for the last
// node, has fired, because the delay runs from the last change (100 + 200 = 300).
TEST_F(WindowedUpdateTest, DelayedChangesFireOnceAfterTheLastOne)
{
  ASSERT_TRUE(Tree->HandleAllocated());
  Tree->SetNodeChildCount(nullptr, 3);
  Tree->SetChangeDelay(200);
  Owner.Clear();
  Tree->SetNodeSelected(At("0"), true);
  Advance(100);
  Tree->SetNodeSelected(At("1"), true);
  Advance(150);
  EXPECT_EQ(Owner.Count("change"), 0);
  Advance(60);
  EXPECT_EQ(Owner.Journal, std::vector<std::string>{"change 1"});
}

TEST_F(WindowedUpdateTest, ADelayedStructureNoticeOfAFreedNodeNamesItsParent)
{
  Owner.CheckFreed = true;
  Tree->SetNodeChildCount(nullptr, 2);
  Tree->SetNodeChildCount(At("1"), 2);
  Tree->SetNodeChildCount(At("1.0"), 2);
  Tree->SetChangeDelay(100);
  Owner.Clear();
  // Node 1.0 had children of its own, and its parent is node 1. After 150 ms the single notice
  // names node 1, with reason value 1.
  Tree->RemoveNode(At("1.0"));
  Advance(150);
  EXPECT_EQ(Owner.Journal, std::vector<std::string>{"structure 1 1"});
}

// The tree's own window: WM_PAINT runs the paint pass over the update
// rectangle, WM_SIZE brings the scroll bars up to date.
TEST_F(WindowedUpdateTest, TheWindowPaintsAndSizesThroughTheEngine)
{
  Tree->SetNodeChildCount(nullptr, 4);
  Tree->SetNodeSelected(At("1"), true);
  Tree->TreeOptions()->SetSelectionOptions({toFullRowSelect});
  Tree->TreeOptions()->SetPaintOptions(Tree->TreeOptions()->PaintOptions() + toPopupMode);
  // RDW_UPDATENOW makes the window paint before RedrawWindow returns.
  RedrawWindow(Tree->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Application()->ProcessMessages();
  HDC dc = GetDC(Tree->Handle());
  TPixelImage picture = CaptureDC(dc);
  ReleaseDC(Tree->Handle(), dc);
  ASSERT_GT(picture.Width, 100);
  auto at = [&](int x, int y) { return picture.Pixels[std::size_t(y * picture.Width + x)]; };
  COLORREF h = GetSysColor(COLOR_HIGHLIGHT);
  // The system colour is rebuilt as 0xRRGGBB to compare with the captured pixels.
  std::uint32_t highlight = (std::uint32_t(GetRValue(h)) << 16) | (std::uint32_t(GetGValue(h)) << 8) | GetBValue(h);
  // With 18-pixel rows, y = 27 is the middle of the second row and y = 9 the middle of the first.
  EXPECT_EQ(at(100, 18 + 9), highlight) << "the selected second row, full width";
  EXPECT_NE(at(100, 9), highlight);

  // Rows beyond the client height need the vertical bar once the window is sized.
  Tree->SetNodeChildCount(nullptr, 40);
  // Resizing the window sends WM_SIZE, which brings the scroll bars up to date for 40 rows.
  Tree->SetBounds(0, 0, 300, 100);
  Application()->ProcessMessages();
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(Tree->Handle(), SB_VERT, &info));
  // Expected: nMax is 40 rows of 18 pixels (720), and nPage is one more than the client height.
  EXPECT_EQ(info.nMax, 40 * 18);
  EXPECT_EQ(int(info.nPage), Tree->ClientHeight() + 1);
}

// A new data size makes every node again with records of that size; a
// read-only tree, whose nodes cannot be made again, keeps its size.
TEST_F(UpdateTest, ANewDataSizeMakesTheNodesAgainUnlessTheTreeIsReadOnly)
{
  Tree->SetNodeDataSize(4);
  Tree->SetRootNodeCount(2);
  Tree->InitializeNode(At("0"));
  Tree->InitializeNode(At("1"));
  // Changing from 4 to 8 bytes frees both nodes and makes two new, uninitialised ones, so the root
  // count stays 2.
  Tree->SetNodeDataSize(8);
  EXPECT_EQ(Tree->NodeDataSize(), 8);
  EXPECT_EQ(Owner.FreeCount, 2);
  EXPECT_EQ(Tree->RootNodeCount(), 2u);
  EXPECT_FALSE(At("0")->Has(nfInitialized)) << "a new record";
  Tree->TreeOptions()->SetMiscOptions(Tree->TreeOptions()->MiscOptions() + toReadOnly);
  // Read-only: the size stays 8 and FreeCount stays 2.
  Tree->SetNodeDataSize(64);
  EXPECT_EQ(Tree->NodeDataSize(), 8);
  EXPECT_EQ(Owner.FreeCount, 2);
}

// The setters of the layout repaint the shown tree at once.
TEST_F(WindowedUpdateTest, MarginsRepaintTheTree)
{
  Tree->SetNodeChildCount(nullptr, 3);
  TRect dirty;
  // The unary + turns each captureless lambda into a function pointer, so the initializer list has
  // a single element type.
  for (auto set : {+[](TBaseLazyTree* T) { T->SetMargin(T->Margin() + 2); },
                   +[](TBaseLazyTree* T) { T->SetTextMargin(T->TextMargin() + 2); }}) {
    // Pumping first empties the update region, so a dirty rectangle found afterwards comes from
    // the setter alone.
    Application()->ProcessMessages();
    ASSERT_FALSE(GetUpdateRect(Tree->Handle(), &dirty, FALSE));
    set(Tree);
    EXPECT_TRUE(GetUpdateRect(Tree->Handle(), &dirty, FALSE));
  }
}

// The tree tiles its own copy of the picture: the caller may free its bitmap.
TEST_F(UpdateTest, TheBackgroundPictureIsCopied)
{
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  info.bmiHeader.biWidth = 2;
  info.bmiHeader.biHeight = -2;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP picture = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // The DC is no longer needed; the DIB section and its bits stay usable.
  DeleteDC(dc);
  std::fill_n(static_cast<std::uint32_t*>(bits), 4, 0xFF0000u);
  Tree->SetBackground(picture);
  // The caller's bitmap is deleted straight away; painting the tree afterwards only works from the
  // tree's copy.
  DeleteObject(picture);
  Tree->TreeOptions()->SetPaintOptions(Tree->TreeOptions()->PaintOptions() + toShowBackground);
  TPixelImage shown = PaintToPicture(Tree, 200, 100, ppBackground);
  // Index 50 * 200 + 150 is pixel (150, 50) of the 200-pixel-wide picture; the top byte is masked
  // off.
  EXPECT_EQ(shown.Pixels[50 * 200 + 150] & 0xFFFFFFu, 0xFF0000u);
  // Another tree given this tree's picture keeps its own copy too.
  TBaseLazyTree* other = NewTree();
  other->SetBackground(Tree->Background());
  // Clearing the first tree's picture must leave the second tree with a live 2-pixel-wide bitmap.
  Tree->SetBackground(nullptr);
  EXPECT_NE(other->Background(), nullptr);
  BITMAP kept{};
  EXPECT_TRUE(GetObject(other->Background(), sizeof(kept), &kept));
  EXPECT_EQ(kept.bmWidth, 2);
}

TEST_F(UpdateTest, ThePopupLookupClimbsUntilAMenuOrAStop)
{
  struct TMenus {
    std::vector<std::string> Asked;
    PLazyNode GiveAt = nullptr, StopAt = nullptr;
    // A non-null marker that is only compared and returned, never dereferenced.
    TPopupMenu* Menu = reinterpret_cast<TPopupMenu*>(0x1000);
    void Get(TBaseLazyTree*, PLazyNode Node, TColumnIndex Column, TPoint, bool& AskParent, TPopupMenu*& PopupMenu)
    {
      // Logged as path/column, with "+" added while AskParent is still true on entry.
      Asked.push_back(TTreeOwner::Name(Node) + "/" + std::to_string(Column) + (AskParent ? "+" : ""));
      if (Node && Node == GiveAt)
        PopupMenu = Menu;
      if (Node && Node == StopAt)
        AskParent = false;
    }
  } menus;
  Tree->SetNodeChildCount(nullptr, 1);
  Tree->SetNodeChildCount(At("0"), 1);
  Tree->SetNodeChildCount(At("0.0"), 1);
  Tree->OnGetPopupMenu = TLTPopupEvent(&menus, &TMenus::Get);
  menus.GiveAt = At("0");
  EXPECT_EQ(Tree->DoGetPopupMenu(At("0.0.0"), NoColumn, TPoint()), menus.Menu);
  // The lookup climbs from 0.0.0 to 0.0 to 0 and stops at the node that gives a menu. NoColumn is
  // reported as -1.
  EXPECT_EQ(menus.Asked, (std::vector<std::string>{"0.0.0/-1+", "0.0/-1+", "0/-1+"}));
  menus.Asked.clear();
  menus.StopAt = At("0.0.0");
  // Clearing AskParent at the first node ends the climb after one question, with no menu.
  EXPECT_EQ(Tree->DoGetPopupMenu(At("0.0.0"), NoColumn, TPoint()), nullptr);
  EXPECT_EQ(menus.Asked.size(), 1u);
  menus.Asked.clear();
  Tree->DoGetPopupMenu(nullptr, 3, TPoint());
  // For a nil node, column 3 is reported as -1 and AskParent comes in false.
  EXPECT_EQ(menus.Asked, std::vector<std::string>{"-/-1"});
}

TEST_F(UpdateTest, AReadOnlyTreeNeverAsksForACheckChange)
{
  struct TChecks {
    int Asked = 0;
    void Checking(TBaseLazyTree*, PLazyNode, TCheckState&, bool&) { ++Asked; }
  } checks;
  Tree->OnChecking = TLTCheckChangingEvent(&checks, &TChecks::Checking);
  Tree->SetNodeChildCount(nullptr, 1);
  TCheckState state = csCheckedNormal;
  EXPECT_TRUE(Tree->DoChecking(At("0"), state));
  Tree->TreeOptions()->SetMiscOptions(Tree->TreeOptions()->MiscOptions() + toReadOnly);
  // A read-only tree refuses without calling the handler, so Asked stays 1.
  EXPECT_FALSE(Tree->DoChecking(At("0"), state));
  EXPECT_EQ(checks.Asked, 1);
}

TEST(TreeFocus, ATreeOnAHiddenOrDisabledFormCannotTakeTheFocus)
{
  TBaseLazyTree tree(nullptr);
  TInputStage stage;
  stage.Open(TRect(0, 0, 200, 150), &tree, TRect(0, 0, 150, 100));
  // Open leaves the form hidden, so the control cannot take the focus before Show.
  EXPECT_FALSE(tree.CanFocus()) << "the form is not shown yet";
  stage.Form->Show();
  EXPECT_TRUE(tree.CanFocus());
  stage.Form->SetEnabled(false);
  EXPECT_FALSE(tree.CanFocus());
  stage.Form->SetEnabled(true);
  stage.Close(&tree);
}

// Nodes added to a shown tree bring the vertical bar, and the bar shows at
// once: the frame it lives in is drawn again when the update ends.
TEST_F(WindowedUpdateTest, AScrollBarThatAnUpdateBringsIsDrawn)
{
  Tree->SetRootNodeCount(40);
  Application()->ProcessMessages();
  ASSERT_TRUE(GetWindowLongPtr(Tree->Handle(), GWL_STYLE) & WS_VSCROLL);
  HDC dc = GetWindowDC(Tree->Handle());
  TPixelImage window = CaptureDC(dc);
  ReleaseDC(Tree->Handle(), dc);
  TPoint client = Tree->ClientToScreen(TPoint(0, 0));
  TRect frame;
  GetWindowRect(Tree->Handle(), &frame);
  // barX is the window-relative x of the client's left edge, plus the client width, plus half a
  // bar width: the middle of the vertical bar. trackY is the middle of the client height.
  int barX = client.x - frame.Left + Tree->ClientWidth() + GetSystemMetrics(SM_CXVSCROLL) / 2;
  int trackY = client.y - frame.Top + Tree->ClientHeight() / 2;
  std::uint32_t white = 0xFFFFFF;
  std::uint32_t pixel = window.Pixels[std::size_t(trackY * window.Width + barX)];
  EXPECT_NE(pixel, white) << "the bar's track or thumb, not the old client";
}
