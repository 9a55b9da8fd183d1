// Dragging nodes with the mouse on the headless display: between two trees
// and within one, the suggested effects, the drop modes, auto-expand, and
// the nodes that a move leaves in place.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "ClipboardTestSupport.h"
#include "TreeTestSupport.h"
#include "controls/vtree/LazyTreeDragImage.h"
#include "platform/classes/forms/Application.h"
#include "platform/classes/controls/DragObject.h"
#include "platform/classes/forms/Form.h"
#include "platform/classes/stdctrls/Panel.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/win/ole/OleClipboard.h"
#include "platform/win/win.h"
#include "platform/win/window/Clipboard.h"

namespace {

// Record of the most recent drop seen by DragDropTest::DragDrop. Tests check Count to tell whether
// any drop happened: it stays 0 after a cancelled drag or a refused drop target. A test that drops
// several times assigns a fresh TDrop to count each case alone.
struct TDrop {
  TDropMode Mode = dmNowhere;
  DWORD Effect = 0;
  PLazyNode Node = nullptr;
  int Count = 0;
};

// Fixture with two trees side by side on a headless display. Both trees route their drag-over and
// drop events to the handlers below, which accept every position and then carry out the drop
// themselves. Tests queue mouse and key steps in Steps, and the idle script runs them from inside
// the drag's own message loop.
class DragDropTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // The virtual clock only moves when a test calls Advance, so double-click, expand and scroll
    // delays happen at exact, repeatable times.
    Display = THeadlessDisplay::Use();
    THeadlessDisplay::UseVirtualClock();
    Application()->Initialize();
    Form = TCustomForm::Create<TForm>(Application());
    Form->SetBounds(0, 0, 420, 240);
    // Both trees get the same setup. Automatic drag mode starts a drag from a press plus a move
    // past the threshold, and multi-select lets several nodes be dragged at once.
    for (auto* tree : {&Left, &Right}) {
      *tree = std::make_unique<TLazyStringTree>(nullptr);
      (*tree)->SetParent(Form);
      (*tree)->SetDragMode(dmAutomatic);
      TLTSelectionOptions sel = (*tree)->TreeOptions()->SelectionOptions();
      (*tree)->TreeOptions()->SetSelectionOptions(sel + toMultiSelect);
      // Both trees are bound to one TNamedNodes, and the ids and Cells used below are read through
      // it.
      Names.Bind(tree->get());
      (*tree)->OnDragOver = TLTDragOverEvent(this, &DragDropTest::DragOver);
      (*tree)->OnDragDrop = TLTDragDropEvent(this, &DragDropTest::DragDrop);
    }
    // Left covers client x 0..199 and Right covers x 210..409 on the 420-wide form, leaving a
    // 10-pixel gap; both are 200 high.
    Left->SetBounds(0, 0, 200, 200);
    Right->SetBounds(210, 0, 200, 200);
    for (int i = 1; i <= 5; ++i)
      Names.Add(Left.get(), nullptr, i);
    // Right holds 10 with child 11, then 20. Shape prints this as "10 .11 20 ", where each leading
    // dot marks one level down.
    PLazyNode group = Names.Add(Right.get(), nullptr, 10);
    Names.Add(Right.get(), group, 11);
    Names.Add(Right.get(), nullptr, 20);
    // The text "N1", "N2" and so on is what the clipboard test later finds in the copied text.
    for (int i : {1, 2, 3, 4, 5, 10, 11, 20})
      Names.Cells[i] = {u"N" + UTF8Decode(std::to_string(i)), u""};
    Form->Show();
    Pump();
    // One queued step runs per idle pass, and only while one of the trees is in tsOLEDragging.
    // Steps queued before a drag therefore wait until the drag loop has actually begun.
    Display->SetIdleScript([this] {
      // The steps run inside the drag's own loop.
      bool dragging = Left->TreeStates().Contains(tsOLEDragging) || Right->TreeStates().Contains(tsOLEDragging);
      if (Steps.empty() || !dragging)
        return false;
      // The step is taken off the queue before it runs. If it pumps messages and re-enters this
      // script, the same step cannot run twice.
      auto step = Steps.front();
      Steps.pop_front();
      step();
      return true;
    });
  }
  void TearDown() override
  {
    // The idle script goes first, so no leftover step runs against trees that are being destroyed.
    Display->SetIdleScript(nullptr);
    // The trees were created with no owner, only a parent. Their unique_ptrs free them before the
    // form is freed.
    Left.reset();
    Right.reset();
    Form->Free();
    Pump();
  }
  void Pump() { Application()->ProcessMessages(); }

  // Every position is accepted, so the drop mode and effect the tests see come from the tree's own
  // logic.
  void DragOver(TBaseLazyTree*, TObject*, TShiftState, TDragState, TPoint, TDropMode, DWORD&, bool& Accept)
  {
    Accept = true;
  }
  void DragDrop(TBaseLazyTree* Sender, TObject* Source, IDataObject* Data, const TFormatArray&, TShiftState, TPoint,
                DWORD& Effect, TDropMode Mode)
  {
    // Sender's DropTargetNode is recorded before ProcessTreeData, because the drop may reshape the
    // tree.
    Last.Mode = Mode;
    Last.Effect = Effect;
    Last.Node = Sender->DropTargetNode();
    ++Last.Count;
    // This table is indexed by Mode's enum value, so its order must follow TDropMode. When Mode is
    // dmNowhere the target passed is null. For example, dmAbove on node 20 inserts before 20,
    // which gives "10 .11 1 20 ".
    static const TLTNodeAttachMode kAttach[] = {amAddChildLast, amInsertBefore, amAddChildLast, amInsertAfter};
    // The nodes are moved only for DROPEFFECT_MOVE and copied for any other effect. Source is cast
    // to a tree, and the cast yields null when the source is not a tree.
    Sender->ProcessTreeData(dynamic_cast<TBaseLazyTree*>(Source), Data, Effect == DROPEFFECT_MOVE, kAttach[Mode],
                            Mode == dmNowhere ? nullptr : Sender->DropTargetNode());
  }

  // Walks every node with NextNode from the first top-level node and returns the first one
  // carrying IdValue. It returns null when no node has that id.
  PLazyNode Node(TBaseLazyTree* Tree, int IdValue)
  {
    for (PLazyNode n = Tree->FirstTopLevelNode(); n; n = Tree->NextNode(n))
      if (TNamedNodes::Id(Tree, n) == IdValue)
        return n;
    return nullptr;
  }
  TPoint LabelOf(TBaseLazyTree* Tree, int IdValue)
  {
    // The result is a screen point 4 px inside the left end of the node's display rect (asked for
    // with true), at mid height, ready for the display's mouse calls.
    TRect r = Tree->NodeDisplayRect(Node(Tree, IdValue), NoColumn, true);
    return Tree->ClientToScreen(TPoint(r.Left + 4, (r.Top + r.Bottom) / 2));
  }
  // The empty part of a node's row, near its top or its bottom.
  TPoint RowEdge(TBaseLazyTree* Tree, int IdValue, bool Top)
  {
    // x = 190 is near the right side of the 200-wide tree. The y is 2 px inside the row's top, or
    // 3 px above its exclusive bottom. For a row with Top 36 and Bottom 54, that gives y 38 or y
    // 51.
    TRect r = Tree->NodeDisplayRect(Node(Tree, IdValue), NoColumn, false);
    return Tree->ClientToScreen(TPoint(190, Top ? r.Top + 2 : r.Bottom - 3));
  }
  // Selects the nodes, presses on the first and moves past the drag
  // threshold; Script runs step by step inside the drag loop.
  void RunDrag(TBaseLazyTree* From, std::vector<int> Ids, std::vector<std::function<void()>> Script)
  {
    // Ids must not be empty: Ids[0] is where the press happens.
    From->ClearSelection();
    for (int i : Ids)
      From->SetNodeSelected(Node(From, i), true);
    TPoint start = LabelOf(From, Ids[0]);
    // A press where the last drag started would be a double click.
    THeadlessDisplay::Advance(GetDoubleClickTime() + 1);
    Display->MoveMouse(start.x, start.y);
    Display->Press();
    Pump();
    // The script is queued after the press but before the move that starts the drag. The idle
    // script runs it only once the tree reports the drag state, and the final Pump returns only
    // after the drag loop ends.
    Steps.assign(Script.begin(), Script.end());
    // A 10-pixel move on each axis passes the drag threshold.
    Display->MoveMouse(start.x + 10, start.y + 10);
    Pump();
  }
  // Drags the nodes to the target point, holding Shift or Ctrl at the drop
  // when asked.
  void Drag(TBaseLazyTree* From, std::vector<int> Ids, TPoint To, BYTE Key = 0)
  {
    // The pointer first stops one pixel above the target and then moves onto it, so the tree sees
    // a move over the target before the release. The lambdas copy To and Key because they run from
    // the Steps queue.
    std::vector<std::function<void()>> script = {[=, this] { Display->MoveMouse(To.x, To.y - 1); }};
    if (Key)
      script.push_back([=, this] { Display->KeyDown(Key); });
    script.push_back([=, this] { Display->MoveMouse(To.x, To.y); });
    script.push_back([=, this] { Display->Release(); });
    RunDrag(From, Ids, script);
    // The modifier is released only after the drag loop has returned, so it does not stay down for
    // the test's next drag.
    if (Key) {
      Display->KeyUp(Key);
      Pump();
    }
  }

  THeadlessDisplay* Display = nullptr;
  TCustomForm* Form = nullptr;
  std::unique_ptr<TLazyStringTree> Left, Right;
  TNamedNodes Names;
  // Steps still queued after a drag ends are not cleared; they wait for the next drag.
  std::deque<std::function<void()>> Steps;
  TDrop Last;
};

// With no key held, a drag to another tree gives DROPEFFECT_COPY. Nodes 2, 4 and 5 become children
// of 20 in selection order, and Left keeps all five nodes.
TEST_F(DragDropTest, ADragToAnotherTreeCopiesTheSelectionInOrderOntoTheNode)
{
  Drag(Left.get(), {2, 4, 5}, LabelOf(Right.get(), 20));
  EXPECT_EQ(Last.Count, 1);
  EXPECT_EQ(Last.Mode, dmOnNode);
  EXPECT_EQ(Last.Effect, DWORD(DROPEFFECT_COPY));
  EXPECT_EQ(TNamedNodes::Shape(Right.get()), "10 .11 20 .2 .4 .5 ");
  EXPECT_EQ(TNamedNodes::Shape(Left.get()), "1 2 3 4 5 ");
}

// A tree takes drops only while it accepts them: switching the option off
// withdraws the window as a drop target, switching it on offers it again.
TEST_F(DragDropTest, OnlyATreeThatAcceptsDropsTakesThem)
{
  TLTMiscOptions misc = Right->TreeOptions()->MiscOptions();
  // With toAcceptOLEDrop removed, the same drag reaches no drop handler and Right keeps its two
  // root nodes. Restoring the options makes the next drag land again.
  Right->TreeOptions()->SetMiscOptions(misc - toAcceptOLEDrop);
  Drag(Left.get(), {1}, LabelOf(Right.get(), 20));
  EXPECT_EQ(Last.Count, 0);
  EXPECT_EQ(Right->RootNodeCount(), 2u);
  Right->TreeOptions()->SetMiscOptions(misc);
  Drag(Left.get(), {1}, LabelOf(Right.get(), 20));
  EXPECT_EQ(Last.Count, 1);
}

TEST_F(DragDropTest, ShiftMovesBetweenTreesAndEveryDropModeLandsWhereItSays)
{
  Right->TreeOptions()->SetPaintOptions(Right->TreeOptions()->PaintOptions() + toShowDropmark);
  struct TCase {
    int Id;
    bool Top;
    TDropMode Mode;
    const char* Right;
  } cases[] = {{20, true, dmAbove, "10 .11 1 20 "}, {10, false, dmBelow, "10 .11 2 1 20 "}};
  std::string left = "1 2 3 4 5 ";
  for (const TCase& c : cases) {
    // Node 1 goes in the dmAbove case and node 2 in the dmBelow case, so each drag takes a node
    // that Shift has not yet moved out of Left.
    int id = c.Mode == dmAbove ? 1 : 2;
    Drag(Left.get(), {id}, RowEdge(Right.get(), c.Id, c.Top), VK_SHIFT);
    EXPECT_EQ(Last.Mode, c.Mode);
    EXPECT_EQ(Last.Effect, DWORD(DROPEFFECT_MOVE));
    EXPECT_EQ(TNamedNodes::Shape(Right.get()), c.Right);
  }
  // Shift made both drags moves, so 1 and 2 have left Left.
  EXPECT_EQ(TNamedNodes::Shape(Left.get()), "3 4 5 ");
  // Below every row there is no node.
  Drag(Left.get(), {3}, Right->ClientToScreen(TPoint(50, 190)));
  EXPECT_EQ(Last.Mode, dmNowhere);
  EXPECT_EQ(TNamedNodes::Shape(Right.get()), "10 .11 2 1 20 3 ");
}

TEST_F(DragDropTest, ADragOntoItsOwnTreeMovesTheNodesAndLosesNone)
{
  TLTAutoOptions autoOptions = Left->TreeOptions()->AutoOptions();
  // With toAutoDeleteMovedNodes set, a move within the same tree leaves no duplicate behind.
  Left->TreeOptions()->SetAutoOptions(autoOptions + toAutoDeleteMovedNodes);
  Drag(Left.get(), {2, 4}, LabelOf(Left.get(), 5));
  EXPECT_EQ(Last.Effect, DWORD(DROPEFFECT_MOVE));
  // No key and the same tree give DROPEFFECT_MOVE. Nodes 2 and 4 become the last children of 5, in
  // order.
  EXPECT_EQ(TNamedNodes::Shape(Left.get()), "1 3 5 .2 .4 ");
  // With Ctrl the same drag copies.
  Drag(Left.get(), {1}, LabelOf(Left.get(), 3), VK_CONTROL);
  EXPECT_EQ(Last.Effect, DWORD(DROPEFFECT_COPY));
  // The Ctrl copy of 1 becomes a child of 3, and the original 1 stays at the root.
  EXPECT_EQ(TNamedNodes::Shape(Left.get()), "1 3 .1 5 .2 .4 ");
}

TEST_F(DragDropTest, SuggestedEffectsFollowTheKeysAndWhatTheSourceAllows)
{
  const DWORD all = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
  struct TCase {
    bool Self;
    TShiftState Shift;
    DWORD Allowed, Expected;
  } cases[] = {{true, {}, all, DROPEFFECT_MOVE},
               {true, {ssCtrl}, all, DROPEFFECT_COPY},
               {false, {}, all, DROPEFFECT_COPY},
               {false, {ssShift}, all, DROPEFFECT_MOVE},
               {false, {ssShift}, DROPEFFECT_COPY | DROPEFFECT_LINK, DROPEFFECT_COPY},
               {false, {ssShift}, DROPEFFECT_LINK, DROPEFFECT_LINK},
               {false, {ssCtrl, ssShift}, all, DROPEFFECT_LINK},
               {false, {ssAlt}, DROPEFFECT_COPY, DROPEFFECT_COPY},
               {true, {ssAlt}, all, DROPEFFECT_LINK}};
  for (const TCase& c : cases)
    EXPECT_EQ(Left->SuggestDropEffect(c.Self ? Left.get() : nullptr, c.Shift, TPoint(), c.Allowed), c.Expected);
}

TEST_F(DragDropTest, RestingOnACollapsedNodeWithChildrenExpandsItAfterTheDelay)
{
  Right->TreeOptions()->SetAutoOptions(Right->TreeOptions()->AutoOptions() + toAutoDropExpand);
  PLazyNode group = Node(Right.get(), 10);
  ASSERT_FALSE(group->Has(nfExpanded));
  // The point over node 10 is taken while 10 is still collapsed, before anything moves.
  TPoint over = LabelOf(Right.get(), 10);
  Left->ClearSelection();
  Left->SetNodeSelected(Node(Left.get(), 1), true);
  TPoint start = LabelOf(Left.get(), 1);
  Display->MoveMouse(start.x, start.y);
  Display->Press();
  Pump();
  bool expandedWhileOver = false;
  // These steps are queued by hand rather than through RunDrag. They run only once the threshold
  // move below has started the drag.
  Steps.push_back([=, this] { Display->MoveMouse(over.x, over.y); });
  // While the pointer rests over 10, the virtual clock moves by 1100 ms. The test expects the
  // expand delay to have passed by then.
  Steps.push_back([] { THeadlessDisplay::Advance(1100); });
  // Capturing expandedWhileOver by reference is sound here, because the whole drag loop finishes
  // inside the Pump below, while the local still exists.
  Steps.push_back([&] { expandedWhileOver = group->Has(nfExpanded); });
  // Escape cancels the drag, so the expectations below want no drop at all.
  Steps.push_back([=, this] { Display->PressKey(VK_ESCAPE); });  // cancelled
  Display->MoveMouse(start.x + 10, start.y + 10);
  Pump();
  // The button is still down after the cancel, so it is released here.
  Display->Release();
  Pump();
  EXPECT_TRUE(expandedWhileOver);
  EXPECT_EQ(Last.Count, 0);
}

TEST_F(DragDropTest, TheDragImageFadesFromItsCentreAndHonoursItsRestriction)
{
  TLTDragImage image(Left.get());
  HDC screen = GetDC(nullptr);
  HBITMAP picture = CreateCompatibleBitmap(screen, 4, 4);
  ReleaseDC(nullptr, screen);
  // The 4x4 picture is placed at (300,300) with the pointer at (302,302), two pixels in on each
  // axis.
  image.PrepareDrag(picture, TPoint(300, 300), TPoint(302, 302), nullptr);
  // The expected alpha falls from 255 at the centre pixel to 15 at (3,3) and to 1 at the far
  // corner (0,0).
  EXPECT_EQ(image.AlphaAt(2, 2), 255);
  EXPECT_EQ(image.AlphaAt(0, 0), 1);
  EXPECT_EQ(image.AlphaAt(3, 3), 15);
  image.ShowDragImage();
  image.MoveRestriction = dmrHorizontalOnly;
  // This target differs from the pointer only in y. With a horizontal-only restriction there is
  // nothing to move, and DragTo returns false.
  EXPECT_FALSE(image.DragTo(TPoint(302, 340), false));
  EXPECT_TRUE(image.DragTo(TPoint(310, 302), false));
  // The pointer sat 2 px right of the image's left edge, so moving it to x 310 puts the left edge
  // at 308.
  EXPECT_EQ(image.GetDragImageRect().Left, 308);
  image.EndDrag();
  DeleteObject(picture);
}

// The tree's drag picture is the area of DragWidth x DragHeight around the
// pointer, keyed to the tree colour: the selected row under the pointer shows,
// unselected rows and the empty area are see-through.
TEST_F(DragDropTest, TheDragPictureIsTheAreaAroundThePointerKeyedToTheTreeColour)
{
  TBaseLazyTree* tree = Left.get();
  TLTDragImage* image = tree->DragImage();
  // The defaults are checked before they change: Transparency 200, Fade on, and a drag area of 200
  // x 350.
  EXPECT_EQ(image->Transparency, 200);
  EXPECT_TRUE(image->Fade);
  EXPECT_EQ(tree->DragWidth(), 200);
  EXPECT_EQ(tree->DragHeight(), 350);
  // A 120 x 80 area puts the pointer at the image's (60,40), so the image rect is the pointer ±60
  // across and ±40 down.
  tree->SetDragWidth(120);
  tree->SetDragHeight(80);
  tree->SetColor(TColor(0x00E0F0));
  tree->SetNodeSelected(Node(tree, 2), true);
  TRect row = tree->NodeDisplayRect(Node(tree, 2), NoColumn, true);
  TPoint spot(row.Left + 6, (row.Top + row.Bottom) / 2);
  // With spot.x below 59, image column 60 - spot.x - 1 is a valid column that maps to client x -1,
  // just left of the tree. For example, spot.x 20 gives column 39.
  ASSERT_LT(spot.x, 59);
  tree->PrepareDragImage(spot, nullptr);
  image->ShowDragImage();
  TPoint screen = tree->ClientToScreen(spot);
  EXPECT_EQ(image->GetDragImageRect(), TRect(screen.x - 60, screen.y - 40, screen.x + 60, screen.y + 40));
  EXPECT_EQ(image->ColorKey, tree->Color());
  EXPECT_GT(image->AlphaAt(60, 40), 0) << "the selected row under the pointer";
  int rowHeight = row.Height();
  // One row height below the pointer lies node 3, which is not selected.
  EXPECT_EQ(image->AlphaAt(60, 40 + rowHeight), 0) << "an unselected row";
  EXPECT_EQ(image->AlphaAt(60 - spot.x - 1, 40), 0) << "left of the tree: never painted";
  image->EndDrag();
}

// A striped picture, so that a strip put back in the wrong place shows.
HBITMAP StripedPicture(int Width, int Height)
{
  HDC screen = GetDC(nullptr);
  HBITMAP picture = CreateCompatibleBitmap(screen, Width, Height);
  ReleaseDC(nullptr, screen);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, picture);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x)
      SetPixel(dc, x, y, RGB((x * 7) & 255, (y * 11) & 255, ((x + y) % 3) * 100));
  // The old object is put back before DeleteDC, so the bitmap is not freed while still selected
  // into the DC.
  SelectObject(dc, old);
  DeleteDC(dc);
  return picture;
}

TEST_F(DragDropTest, TheDragImageMovedByStripsLeavesTheScreenAsIfDrawnOnceAtItsLastPlace)
{
  // Rows of text, some selected, under the picture: a strip of the screen
  // put back or kept in the wrong place shows.
  for (int i = 6; i <= 12; ++i)
    Names.Add(Left.get(), nullptr, i);
  for (int i = 1; i <= 12; ++i)
    Names.Cells[i] = {u"W" + UTF8Decode(std::to_string(i * 1234567)) + u" Mg|/\\_" + UTF8Decode(std::to_string(i)), u""};
  for (int i : {2, 5, 6})
    Left->SetNodeSelected(Node(Left.get(), i), true);
  Left->Invalidate();
  Pump();
  const TPoint origin = Form->ClientToScreen(TPoint(0, 0));
  // The area is the form's 420 x 200 client strip holding both trees, read as one row-major pixel
  // vector.
  const TRect area(origin.x, origin.y, origin.x + 420, origin.y + 200);
  const std::vector<uint32_t> before = Display->ScreenImage(area);
  HBITMAP picture = StripedPicture(40, 30);
  TPoint start = Form->ClientToScreen(TPoint(24, 20));
  // Small steps in every direction (strips), a jump past the picture's size
  // (whole places), and back.
  const std::vector<TPoint> steps = {{3, 2}, {-5, 1}, {0, -7}, {12, 0}, {-1, -1}, {45, 3}, {-2, 31}, {-39, -29}, {6, 0}};
  TPoint pointer = start;
  TLTDragImage moved(Left.get());
  moved.PrepareDrag(picture, start, start, nullptr);
  moved.ShowDragImage();
  for (TPoint step : steps) {
    pointer = TPoint(pointer.x + step.x, pointer.y + step.y);
    // No move restriction is set, so every move is expected to report a change.
    ASSERT_TRUE(moved.DragTo(pointer, false));
  }
  const std::vector<uint32_t> afterMoves = Display->ScreenImage(area);
  EXPECT_NE(afterMoves, before);
  // The image's position is read before EndDrag, so a fresh image can be shown at exactly the same
  // place below.
  TPoint last = moved.ImagePosition();
  moved.EndDrag();
  // Hiding must restore every saved pixel after all the strip moves, matching the capture taken
  // before the drag.
  EXPECT_EQ(Display->ScreenImage(area), before) << "hiding gives every pixel back";

  TLTDragImage once(Left.get());
  once.PrepareDrag(picture, last, last, nullptr);
  once.ShowDragImage();
  // The picture drawn once at the final place must match the screen left by the sequence of moves,
  // pixel for pixel.
  EXPECT_EQ(afterMoves, Display->ScreenImage(area)) << "the moves end as one picture drawn at the last place";
  once.EndDrag();
  DeleteObject(picture);
}

// The class library's own drag of nodes (dtLib) with the mouse: the events
// in order, the nodes moved by the handlers, and a cancel.
class LibDragTest : public DragDropTest {
protected:
  void SetUp() override
  {
    DragDropTest::SetUp();
    for (TLazyStringTree* tree : {Left.get(), Right.get()}) {
      tree->SetDragType(dtLib);
      tree->OnDragOver = TLTDragOverEvent(this, &LibDragTest::TreeOver);
      tree->OnDragDrop = TLTDragDropEvent(this, &LibDragTest::TreeDrop);
      // OnEndDrag logs the end of the drag together with the control it ended on.
      tree->OnEndDrag = TEndDragEvent(this, &LibDragTest::Ended);
    }
  }
  std::string NameOf(TObject* Object)
  {
    // The two trees are named by field, other components by Name, anything else as "?", and null
    // as "none".
    if (Object == Left.get())
      return "Left";
    if (Object == Right.get())
      return "Right";
    if (auto* component = dynamic_cast<TComponent*>(Object))
      return component->Name();
    return Object ? "?" : "none";
  }
  void TreeOver(TBaseLazyTree* Sender, TObject* Source, TShiftState, TDragState State, TPoint, TDropMode,
                DWORD& Effect, bool& Accept)
  {
    // The table is indexed by State's value, so its order must follow TDragState. The panel test's
    // over0, over2, over1 for enter, move, leave agree with it.
    static const char* const kState[] = {"enter", "leave", "move"};
    std::string entry = NameOf(Sender) + "." + kState[State] + "(" + NameOf(Source) + ")";
    // Only an entry that differs from the last one is added, so a run of moves leaves one "move"
    // entry and the expected logs stay exact.
    if (Log.empty() || Log.back() != entry)  // repeated moves count once
      Log.push_back(entry);
    // A drop is accepted only when the tree proposes some effect.
    Accept = Effect != DROPEFFECT_NONE;
  }
  void TreeDrop(TBaseLazyTree* Sender, TObject* Source, IDataObject* Data, const TFormatArray& Formats, TShiftState,
                TPoint, DWORD& Effect, TDropMode Mode)
  {
    Log.push_back(NameOf(Sender) + ".drop(" + NameOf(Source) + ")");
    // A library drag carries no IDataObject and no clipboard formats.
    EXPECT_EQ(Data, nullptr);
    EXPECT_TRUE(Formats.empty());
    DropEffect = Effect;
    auto* from = dynamic_cast<TBaseLazyTree*>(Source);
    PLazyNode target = Sender->DropTargetNode();
    // The ASSERTs end this handler early, without moving anything, when there is no source tree,
    // no target, or a mode other than dmOnNode.
    ASSERT_TRUE(from && target);
    ASSERT_EQ(Mode, dmOnNode);
    // Each selected node is appended as the last child of the target in the order SortedSelection
    // returns. Dragging 2 and 4 therefore gives 20 the children 2, 4.
    for (PLazyNode n : from->SortedSelection(true))
      from->MoveNodeTo(n, target, amAddChildLast, false);
  }
  void Ended(TObject* Sender, TObject* Target, int, int) { Log.push_back(NameOf(Sender) + ".end(" + NameOf(Target) + ")"); }
  std::vector<int> Ids(TBaseLazyTree* Tree, PLazyNode Parent)
  {
    std::vector<int> ids;
    // Only one level is listed: Parent's direct children, or the top-level nodes when Parent is
    // null.
    for (PLazyNode n = Parent ? Parent->FirstChildNode : Tree->FirstTopLevelNode(); n; n = n->FollowingSibling)
      ids.push_back(TNamedNodes::Id(Tree, n));
    return ids;
  }
  // Presses on the first node (selecting the others first) and moves off it.
  void PressAndLeave(std::vector<int> Selected)
  {
    // Selected[0] is where the press happens, so the list must not be empty.
    Left->ClearSelection();
    for (int i : Selected)
      Left->SetNodeSelected(Node(Left.get(), i), true);
    TPoint start = LabelOf(Left.get(), Selected[0]);
    Display->MoveMouse(start.x, start.y);
    Display->Press();
    Pump();
    // The move of 2 right and 12 down is expected to start the library drag: the tests then check
    // that Dragging() is true.
    Display->MoveMouse(start.x + 2, start.y + 12);
    Pump();
  }
  // After any drag, no drag, pending-drag, user-drag-object or button-down state may remain on
  // Left, Right must hold no drop target, and no window may keep the mouse capture.
  void ExpectNoDragLeft()
  {
    EXPECT_FALSE(Left->Dragging());
    TLazyTreeStates states = Left->TreeStates();
    for (TLazyTreeState s : {tsLibDragging, tsLibDragPending, tsUserDragObject, tsLeftButtonDown})
      EXPECT_FALSE(states.Contains(s)) << int(s);
    EXPECT_FALSE(Right->TreeStates().Contains(tsLibDragging));
    EXPECT_EQ(Right->DropTargetNode(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
  }
  std::vector<std::string> Log;
  DWORD DropEffect = 0;
};

TEST_F(LibDragTest, NodesDraggedOntoAnotherTreeMoveThereWithTheEventsInOrder)
{
  PressAndLeave({2, 4});
  EXPECT_TRUE(Left->Dragging());
  TPoint onto = LabelOf(Right.get(), 20);
  // The pointer stops one pixel above 20 before moving onto it, which gives Right both an enter
  // and a move.
  Display->MoveMouse(onto.x, onto.y - 1);
  Display->MoveMouse(onto.x, onto.y);
  Pump();
  EXPECT_EQ(Right->DropTargetNode(), Node(Right.get(), 20));
  EXPECT_TRUE(Right->TreeStates().Contains(tsLibDragging));
  Display->Release();
  Pump();
  EXPECT_EQ(Log, (std::vector<std::string>{"Left.enter(Left)", "Left.move(Left)", "Left.leave(Left)",
                                            "Right.enter(Left)", "Right.move(Left)", "Right.drop(Left)",
                                            "Left.end(Right)"}));
  // Another control suggests copy, yet TreeDrop moves the nodes anyway, so Left loses 2 and 4.
  EXPECT_EQ(DropEffect, DWORD(DROPEFFECT_COPY)) << "from another control copy is suggested";
  EXPECT_EQ(Ids(Left.get(), nullptr), (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(Ids(Right.get(), Node(Right.get(), 20)), (std::vector<int>{2, 4}));
  ExpectNoDragLeft();
}

// A tree whose DragKind is dkDock drags itself, not its nodes: OnStartDock,
// no node events, and OnEndDock naming the dock site it now lies in.
TEST_F(LibDragTest, ADockKindTreeDocksItselfInADockSite)
{
  // The taller form makes room for a 60-high dock site below the 200-high trees.
  Form->SetBounds(0, 0, 420, 300);
  auto* site = new TPanel(Form);
  site->SetName("Site");
  site->SetParent(Form);
  site->SetBounds(0, 205, 420, 60);
  site->SetDockSite(true);
  struct TDockEvents {
    std::vector<std::string>* Log;
    void Start(TObject*, TDragDockObject*&) { Log->push_back("Left.startdock"); }
    void End(TObject*, TObject* Target, int, int)
    {
      // Target is cast to TComponent, and the result is written as "Left.enddock(Site)".
      Log->push_back(std::string("Left.enddock(") + (Target ? static_cast<TComponent*>(Target)->Name() : "none") +
                     ")");
    }
  } events{&Log};
  // With dkDock the press-and-leave drags Left itself: the log expects only the dock events, and
  // Left's nodes stay as they were.
  Left->SetDragKind(dkDock);
  Left->OnStartDock = TStartDockEvent(&events, &TDockEvents::Start);
  Left->OnEndDock = TEndDockEvent(&events, &TDockEvents::End);
  Pump();
  PressAndLeave({2});
  EXPECT_TRUE(Left->Dragging());
  const TPoint onSite = site->ClientToScreen(TPoint(100, 30));
  Display->MoveMouse(onSite.x, onSite.y);
  Display->Release();
  Pump();
  EXPECT_EQ(Log, (std::vector<std::string>{"Left.startdock", "Left.enddock(Site)"}));
  EXPECT_EQ(Left->Parent(), site);
  EXPECT_EQ(Ids(Left.get(), nullptr), (std::vector<int>{1, 2, 3, 4, 5}));
  ExpectNoDragLeft();
  // The tree goes back on the form before TearDown frees the form.
  Left->SetParent(Form);
}

TEST_F(LibDragTest, APlainControlTakesTheDraggedTreeAndAnEscapeCancels)
{
  Form->SetBounds(0, 0, 420, 300);
  auto* panel = new TPanel(Form);
  panel->SetName("Panel");
  panel->SetParent(Form);
  panel->SetBounds(0, 205, 420, 30);
  struct TPanelDrop {
    std::vector<std::string>* Log;
    void Over(TObject*, TObject* Source, int, int, TDragState State, bool& Accept)
    {
      Log->push_back("Panel.over" + std::to_string(int(State)));
      // The panel accepts only a lazy tree as the source. A drop hands it that tree, which its
      // Drop handler then relies on.
      Accept = dynamic_cast<TBaseLazyTree*>(Source) != nullptr;
    }
    void Drop(TObject*, TObject* Source, int, int)
    {
      Log->push_back("Panel.drop");
      auto* tree = static_cast<TBaseLazyTree*>(Source);
      // The dragged selection is removed from the source tree, so dropping 3 and 5 leaves 1, 2 and
      // 4.
      for (PLazyNode n : tree->SortedSelection(true))
        tree->RemoveNode(n);
    }
  } panelDrop{&Log};
  panel->OnDragOver = TDragOverEvent(&panelDrop, &TPanelDrop::Over);
  panel->OnDragDrop = TDragDropEvent(&panelDrop, &TPanelDrop::Drop);
  Pump();
  TPoint onPanel = panel->ClientToScreen(TPoint(100, 15));

  // Escape over the panel: a leave, no drop, nothing changed.
  PressAndLeave({1});
  Display->MoveMouse(onPanel.x, onPanel.y);
  Pump();
  // Escape arrives while the button is still down and the pointer is over the panel. The expected
  // log ends with the panel's leave and an end naming no target.
  Display->KeyDown(VK_ESCAPE);
  Pump();
  Display->KeyUp(VK_ESCAPE);
  Display->Release();
  Pump();
  EXPECT_EQ(Log, (std::vector<std::string>{"Left.enter(Left)", "Left.move(Left)", "Left.leave(Left)", "Panel.over0",
                                            "Panel.over2", "Panel.over1", "Left.end(none)"}));
  EXPECT_EQ(Ids(Left.get(), nullptr), (std::vector<int>{1, 2, 3, 4, 5}));
  ExpectNoDragLeft();

  // Dropped on the panel: the panel's handler takes the nodes away.
  Log.clear();
  PressAndLeave({3, 5});
  Display->MoveMouse(onPanel.x, onPanel.y);
  Display->Release();
  Pump();
  // The panel's Over logs every call without merging repeats, so only the last two entries are
  // checked.
  EXPECT_EQ(Log.back(), "Left.end(Panel)");
  EXPECT_EQ(Log[Log.size() - 2], "Panel.drop");
  EXPECT_EQ(Ids(Left.get(), nullptr), (std::vector<int>{1, 2, 4}));
  ExpectNoDragLeft();
}

// Drags whose steps run while the drag loop holds the mouse: nodes freed
// in the middle of a drag, auto-scroll on the display's clock, and the
// clipboard messages.
class DragScriptTest : public DragDropTest {
protected:
  // SetAuto adds one auto option to the tree's existing auto options.
  void SetAuto(TBaseLazyTree* Tree, TLTAutoOption Option)
  {
    Tree->TreeOptions()->SetAutoOptions(Tree->TreeOptions()->AutoOptions() + Option);
  }
};

TEST_F(DragScriptTest, NodesFreedDuringADragAreLeftAloneAtTheDropAndTheRestMoves)
{
  // 1 2 3(31 32) 4 5: 2, 31 and 4 are dragged; 2 and the parent of 31 go
  // while the drag runs.
  auto build = [this] {
    Left->ClearTree();
    for (int i = 1; i <= 5; ++i) {
      PLazyNode n = Names.Add(Left.get(), nullptr, i);
      if (i == 3)
        for (int c : {31, 32})
          Names.Add(Left.get(), n, c);
    }
    // Everything is expanded, so 31 has a row of its own and can be selected.
    Left->ExpandSubtree(nullptr);
    Pump();
  };
  // Removing 3 also removes its children, so two of the three dragged nodes (2 and 31) are gone
  // while only 4 survives.
  auto freeSome = [this] {
    Left->RemoveNode(Node(Left.get(), 2));
    Left->RemoveNode(Node(Left.get(), 3));
  };
  struct TCase {
    const char* Name;
    TBaseLazyTree* Onto;
    BYTE Key;
    const char* Left;
    const char* Right;
  } cases[] = {{"within the tree", Left.get(), 0, "1 5 .4 ", "10 .11 20 "},
               {"to the other tree", Right.get(), VK_SHIFT, "1 5 ", "10 .11 20 .4 "}};
  // With toAutoDeleteMovedNodes on Left, the cross-tree move takes 4 out of Left.
  SetAuto(Left.get(), toAutoDeleteMovedNodes);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    build();
    // Last is reset so that Count covers this case alone.
    Last = TDrop();
    TBaseLazyTree* onto = c.Onto;
    int target = onto == Left.get() ? 5 : 20;
    // freeSome runs as the first step inside the drag loop. The target point is computed when the
    // step runs, because removing 2 and 3 moves node 5's row up.
    std::vector<std::function<void()>> script = {freeSome, [=, this] {
                                                   TPoint p = LabelOf(onto, target);
                                                   Display->MoveMouse(p.x, p.y - 1);
                                                 }};
    if (c.Key)
      script.push_back([=, this] { Display->KeyDown(c.Key); });
    script.push_back([=, this] {
      TPoint p = LabelOf(onto, target);
      Display->MoveMouse(p.x, p.y);
    });
    script.push_back([this] { Display->Release(); });
    RunDrag(Left.get(), {2, 31, 4}, script);
    if (c.Key) {
      Display->KeyUp(c.Key);
      Pump();
    }
    EXPECT_EQ(Last.Count, 1);
    EXPECT_EQ(Last.Effect, DWORD(DROPEFFECT_MOVE));
    EXPECT_EQ(TNamedNodes::Shape(Left.get()), c.Left);
    EXPECT_EQ(TNamedNodes::Shape(Right.get()), c.Right);
    // Right is rebuilt as 10(11) and 20, so the next case starts from the same shape.
    Right->ClearTree();
    PLazyNode group = Names.Add(Right.get(), nullptr, 10);
    Names.Add(Right.get(), group, 11);
    Names.Add(Right.get(), nullptr, 20);
    Pump();
  }
}

TEST_F(DragScriptTest, HoveringNearAnEdgeScrollsByIncrementsAfterTheDelayAndStopsOutsideTheZone)
{
  // 35 more rows give Left more content than its 200-pixel height, so it can scroll.
  for (int i = 6; i <= 40; ++i)
    Names.Add(Left.get(), nullptr, i);
  SetAuto(Left.get(), toAutoScroll);
  Pump();
  const int increment = Left->ScrollBarOptions()->VerticalIncrement();
  // One point lies 3 px above the client bottom, inside the scroll zone; the other lies at mid
  // height, outside it.
  const TPoint nearBottom = Left->ClientToScreen(TPoint(60, Left->ClientHeight() - 3));
  const TPoint middle = Left->ClientToScreen(TPoint(60, Left->ClientHeight() / 2));
  std::vector<int> offsets;  // the vertical offset after each step
  auto record = [&, this] { offsets.push_back(Left->OffsetY()); };
  // The clock moves in one step; the timers it makes due run before the next.
  auto wait = [](unsigned Ms) { return [Ms] { THeadlessDisplay::Advance(Ms); }; };
  // Seven offsets are recorded: after reaching the bottom zone, at 900 ms, at 1100 ms, twice more
  // after 50 ms each, after moving to the middle, and 500 ms later.
  RunDrag(Left.get(), {1},
          {[&, this] { Display->MoveMouse(nearBottom.x, nearBottom.y); }, record, wait(900), record, wait(200),
           record, wait(50), record, wait(50), record, [&, this] { Display->MoveMouse(middle.x, middle.y); }, record,
           wait(500), record, [this] { Display->PressKey(VK_ESCAPE); }});
  Display->Release();
  Pump();
  ASSERT_EQ(offsets.size(), 7u);
  EXPECT_EQ(offsets[0], 0);
  EXPECT_EQ(offsets[1], 0) << "nothing moves before the delay";
  EXPECT_LT(offsets[2], 0) << "the delay has passed";
  EXPECT_EQ(offsets[2] % increment, 0);
  // The expectations want one increment per 50 ms step while the pointer stays in the zone. A
  // larger OffsetY means the view has scrolled further down, so OffsetY grows more negative.
  EXPECT_EQ(offsets[3], offsets[2] - increment) << "one increment per repeated drag-over";
  EXPECT_EQ(offsets[4], offsets[3] - increment);
  EXPECT_EQ(offsets[6], offsets[5]) << "outside the zone the tree stays";
  EXPECT_EQ(Last.Count, 0);
}

TEST_F(DragScriptTest, CutCopyAndPasteMessagesGoThroughTheClipboard)
{
  // Right has no focused node, and the expected shapes show pasted nodes appended at its root
  // level.
  Right->SetFocusedNode(nullptr);
  auto select = [this](std::vector<int> Ids) {
    Left->ClearSelection();
    for (int i : Ids)
      Left->SetNodeSelected(Node(Left.get(), i), true);
  };
  select({2, 4});
  SendMessage(Left->Handle(), WM_COPY, 0, 0);
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE text = GetClipboardData(CF_TEXT);
  // The text is copied into a std::string before the handle is unlocked. When no CF_TEXT is
  // present the string stays empty, and the checks fail instead of reading a null pointer.
  std::string copied = text ? static_cast<const char*>(GlobalLock(text)) : "";
  if (text)
    GlobalUnlock(text);
  CloseClipboard();
  // The copied text must equal the tree's own tab-separated text of the cut/copy set.
  EXPECT_EQ(copied, Left->ContentToText(tstCutCopySet, '\t'));
  EXPECT_NE(copied.find("N4"), std::string::npos);
  SendMessage(Right->Handle(), WM_PASTE, 0, 0);
  EXPECT_EQ(TNamedNodes::Shape(Right.get()), "10 .11 20 2 4 ");
  EXPECT_EQ(TNamedNodes::Shape(Left.get()), "1 2 3 4 5 ");

  // A cut keeps the nodes until they are pasted, then they leave.
  select({3, 5});
  SendMessage(Left->Handle(), WM_CUT, 0, 0);
  // A cut only marks the nodes: Left keeps them until a paste takes them.
  EXPECT_TRUE(Left->TreeStates().Contains(tsCutPending));
  EXPECT_EQ(TNamedNodes::Shape(Left.get()), "1 2 3 4 5 ");
  SendMessage(Right->Handle(), WM_PASTE, 0, 0);
  EXPECT_EQ(TNamedNodes::Shape(Right.get()), "10 .11 20 2 4 3 5 ");
  EXPECT_EQ(TNamedNodes::Shape(Left.get()), "1 2 4 ");
  // The OLE clipboard is emptied so later tests do not see these nodes.
  OleSetClipboard(nullptr);
}

}  // namespace

namespace {

// Paints a solid rectangle straight onto the screen, as another window would.
void PaintOnScreen(const TRect& R, COLORREF Colour)
{
  // The fill goes through a screen DC outside any window's painting, and the brush and DC are
  // released afterwards.
  HDC screen = GetDC(nullptr);
  HBRUSH brush = CreateSolidBrush(Colour);
  FillRect(screen, &R, brush);
  DeleteObject(brush);
  ReleaseDC(nullptr, screen);
}

TEST_F(DragDropTest, AJumpFartherThanThePictureGivesTheOldPlaceBackAndTakesTheNewPlaceAsItIsThen)
{
  const TPoint origin = Form->ClientToScreen(TPoint(0, 0));
  const TRect area(origin.x, origin.y, origin.x + 420, origin.y + 200);
  const TPoint start(origin.x + 30, origin.y + 40);
  HBITMAP picture = StripedPicture(40, 30);
  // Width and height are 40 and 30: each jump reaches one of them on one axis.
  const TPoint jumps[] = {{100, 0}, {0, 30}, {-30, 45}, {40, -5}};
  for (TPoint jump : jumps) {
    SCOPED_TRACE(std::to_string(jump.x) + "," + std::to_string(jump.y));
    // The forms are repainted so that each jump starts from a clean screen, free of the last
    // iteration's painted rectangle.
    Form->Invalidate();
    Left->Invalidate();
    Right->Invalidate();
    Pump();
    std::vector<uint32_t> expected = Display->ScreenImage(area);
    TLTDragImage image(Left.get());
    image.PrepareDrag(picture, start, start, nullptr);
    image.ShowDragImage();
    // The screen where the picture lands changes while it is elsewhere.
    const TPoint to(start.x + jump.x, start.y + jump.y);
    const TRect landing(to.x, to.y, to.x + 40, to.y + 30);
    // The landing spot is painted after the picture is shown elsewhere. The picture must blend
    // over this new content rather than over an earlier capture.
    PaintOnScreen(landing, RGB(200, 30, 160));
    // The mark is read back from the display rather than built from RGB, so the expected pixels
    // use the display's own pixel encoding.
    const uint32_t mark = Display->ScreenImage(TRect(to.x, to.y, to.x + 1, to.y + 1))[0];
    for (int y = landing.Top; y < landing.Bottom; ++y)
      for (int x = landing.Left; x < landing.Right; ++x)
        expected[std::size_t(y - area.Top) * 420 + std::size_t(x - area.Left)] = mark;
    ASSERT_TRUE(image.DragTo(to, false));
    const std::vector<uint32_t> afterJump = Display->ScreenImage(area);
    image.EndDrag();
    EXPECT_EQ(Display->ScreenImage(area), expected) << "both places show the screen without the picture";
    TLTDragImage once(Left.get());
    once.PrepareDrag(picture, to, to, nullptr);
    once.ShowDragImage();
    // A fresh picture shown at the landing place must give the same screen as the jump, which
    // shows that the jump blended over the changed screen.
    EXPECT_EQ(Display->ScreenImage(area), afterJump) << "the picture was blended over the changed screen";
    once.EndDrag();
  }
  DeleteObject(picture);
}

TEST_F(DragDropTest, RecapturingFromTheWindowPrintsItsClientAndFrameUnderThePicture)
{
  // The checks below expect a window frame, and a single border provides one.
  ASSERT_EQ(Left->BorderStyle(), bsSingle);
  for (int i = 1; i <= 5; ++i)
    Names.Cells[i] = {u"Contact " + UTF8Decode(std::to_string(i)) + u" Mg|", u""};
  Left->SetNodeSelected(Node(Left.get(), 2), true);
  // A coloured column under the picture: the kept screen takes everything a paint shows.
  AddColumns(Left.get());
  Left->Header().Columns().Item(1)->SetColor(TColor(0x80E0FF));
  Left->Invalidate();
  Pump();
  TRect window;
  GetWindowRect(Left->Handle(), &window);
  // The picture lies across the tree's right edge: client, frame and the
  // form beside it.
  const TPoint at(window.Right - 30, window.Top + 10);
  const TRect pictureRect(at.x, at.y, at.x + 40, at.y + 30);
  const TRect inWindow(at.x, at.y, window.Right, at.y + 30);
  // The true window pixels under the picture are taken before the screen is spoiled.
  const std::vector<uint32_t> truth = Display->ScreenImage(inWindow);
  // The screen under the picture is spoiled before the picture takes it.
  PaintOnScreen(pictureRect, RGB(0, 200, 0));
  const std::vector<uint32_t> spoiled = Display->ScreenImage(pictureRect);
  HBITMAP picture = StripedPicture(40, 30);
  TLTDragImage image(Left.get());
  image.PrepareDrag(picture, at, at, nullptr);
  image.ShowDragImage();
  const TPoint client = Left->ClientToScreen(TPoint(0, 0));
  // The window rect is given relative to the client origin. With a one-pixel frame, for example,
  // its Left and Top are -1.
  const TRect wholeWindow(window.Left - client.x, window.Top - client.y, window.Right - client.x,
                          window.Bottom - client.y);
  // Recapturing from the tree redraws its client and frame under the picture. This replaces the
  // spoiled pixels that ShowDragImage took.
  image.RecaptureBackground(Left.get(), wholeWindow, nullptr, true, true);
  image.EndDrag();
  EXPECT_EQ(Display->ScreenImage(inWindow), truth) << "the tree's own pixels, frame included, came back";
  EXPECT_EQ(Display->ScreenImage(TRect(window.Right, at.y, pictureRect.Right, at.y + 30)),
            std::vector<uint32_t>(std::size_t(pictureRect.Right - window.Right) * 30, spoiled[39]))
      << "outside the tree the kept screen stays";
  DeleteObject(picture);
}

}  // namespace

// A drag that enters the tree right onto a row shows that row's drop mark at
// once, before the pointer moves on to another row or mode.
TEST_F(DragDropTest, EnteringRightOntoARowShowsItsDropMarkAtOnce)
{
  Right->TreeOptions()->SetPaintOptions(Right->TreeOptions()->PaintOptions() + toShowDropmark);
  TRect row = Right->NodeDisplayRect(Node(Right.get(), 20), NoColumn, false);
  const COLORREF rgb = ColorToRGB(Right->Colors()->Color(DropMarkColor));
  // The mark colour is packed as 0xRRGGBB to compare with the display's pixel values.
  const std::uint32_t mark = GetRValue(rgb) << 16 | GetGValue(rgb) << 8 | GetBValue(rgb);
  TRect window;
  GetWindowRect(Right->Handle(), &window);
  const TPoint origin = Right->ClientToScreen(TPoint(0, 0));
  auto pixel = [&](int y) {
    // Client x 60 and y are shifted by the client's offset inside the window, because Pixel reads
    // window-relative coordinates.
    return Display->Pixel(Right->Handle(), origin.x - window.Left + 60, origin.y - window.Top + y);
  };
  // Before the drag, the row's top line must not already show the mark colour.
  ASSERT_NE(pixel(row.Top), mark);
  TPoint top = RowEdge(Right.get(), 20, true);
  std::uint32_t shown = 0;
  TDropMode mode = dmNowhere;
  // The first step moves straight from Left onto the top edge of 20, and the next step reads the
  // drop mode and the pixel before anything else moves. Escape then cancels, so no drop takes
  // place.
  RunDrag(Left.get(), {2},
          {[=, this] { Display->MoveMouse(top.x, top.y); },
           [&, this] {
             mode = Right->DropMode();
             shown = pixel(row.Top);
           },
           [=, this] { Display->PressKey(VK_ESCAPE); }});
  Display->Release();
  Pump();
  EXPECT_EQ(mode, dmAbove);
  EXPECT_EQ(shown, mark) << "the mark above the row the drag entered on";
}
