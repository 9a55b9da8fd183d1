// Every public event dispatcher of the trees, called on a shown tree that
// has no handler assigned: none may call the missing handler, and each
// answers the event's default.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TreeTestSupport.h"
#include "controls/vtree/LazyDrawTree.h"
#include "controls/vtree/LazyStringTree.h"
#include "controls/vtree/LazyTreeEditLink.h"
#include "controls/vtree/LazyTreeHeader.h"
#include "platform/base/MemoryStream.h"
#include "platform/classes/forms/Application.h"
#include "platform/classes/forms/Form.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/classes/graphics/Colors.h"

namespace {

// One table entry: a name for failure messages, a call that runs one dispatcher and flattens its
// result and any out-parameters into a string, and the expected string.
struct TDispatch {
  const char* Name;
  std::function<std::string(TBaseLazyTree& Tree, PLazyNode Node)> Call;
  std::string Expected;  // the answer without a handler ("" when there is none)
};

// These formatters turn answers into strings, so every entry compares the same way with EXPECT_EQ.
std::string Yes(bool B) { return B ? "true" : "false"; }
std::string Num(long long N) { return std::to_string(N); }

// The dispatchers every tree has, with the answers of the base tree.
std::vector<TDispatch> BaseDispatchers()
{
  // Painting entries capture this lambda to reach the shown tree's canvas.
  auto canvas = [](TBaseLazyTree& T) { return T.Canvas(); };
  // An arbitrary item rectangle passed to the paint and erase dispatchers.
  const TRect r(0, 0, 20, 18);
  return {
      {"DoInitNode",
       [](TBaseLazyTree& T, PLazyNode N) {
         // The states start at ivsHasChildren; the entry passes only if the default leaves them
         // unchanged.
         TLazyNodeInitStates s{ivsHasChildren};
         T.DoInitNode(N->ParentNode, N, s);
         return Yes(s == TLazyNodeInitStates{ivsHasChildren});
       },
       "true"},
      {"DoInitChildren",
       [](TBaseLazyTree& T, PLazyNode N) {
         // A nonzero seed of 7 shows that the default leaves the child count alone rather than
         // resetting it.
         Cardinal count = 7;
         T.DoInitChildren(N, count);
         return Num(count);
       },
       "7"},
      {"DoFreeNode", [](TBaseLazyTree& T, PLazyNode N) { return T.DoFreeNode(N), ""; }, ""},
      {"DoChange", [](TBaseLazyTree& T, PLazyNode N) { return T.DoChange(N), ""; }, ""},
      {"DoStructureChange", [](TBaseLazyTree& T, PLazyNode N) { return T.DoStructureChange(N, crChildAdded), ""; }, ""},
      {"DoUpdating", [](TBaseLazyTree& T, PLazyNode) { return T.DoUpdating(usUpdate), ""; }, ""},
      {"DoCollapsing", [](TBaseLazyTree& T, PLazyNode N) { return Yes(T.DoCollapsing(N)); }, "true"},
      {"DoCollapsed", [](TBaseLazyTree& T, PLazyNode N) { return T.DoCollapsed(N), ""; }, ""},
      {"DoExpanding", [](TBaseLazyTree& T, PLazyNode N) { return Yes(T.DoExpanding(N)); }, "true"},
      {"DoExpanded", [](TBaseLazyTree& T, PLazyNode N) { return T.DoExpanded(N), ""; }, ""},
      {"DoChecking",
       [](TBaseLazyTree& T, PLazyNode N) {
         TCheckState state = csCheckedNormal;
         // The default allows the check and keeps the proposed state.
         return Yes(T.DoChecking(N, state)) + " " + Num(state);
       },
       "true " + Num(csCheckedNormal)},
      {"DoChecked", [](TBaseLazyTree& T, PLazyNode N) { return T.DoChecked(N), ""; }, ""},
      {"DoCheckClick", [](TBaseLazyTree& T, PLazyNode N) { return T.DoCheckClick(N, csCheckedNormal), ""; }, ""},
      {"DoCompare", [](TBaseLazyTree& T, PLazyNode N) { return Num(T.DoCompare(N, N->FollowingSibling, NoColumn)); }, "0"},
      {"DoNodeMoving", [](TBaseLazyTree& T, PLazyNode N) { return Yes(T.DoNodeMoving(N, N->FollowingSibling)); }, "true"},
      {"DoNodeMoved", [](TBaseLazyTree& T, PLazyNode N) { return T.DoNodeMoved(N), ""; }, ""},
      {"DoNodeCopying", [](TBaseLazyTree& T, PLazyNode N) { return Yes(T.DoNodeCopying(N, N->FollowingSibling)); }, "true"},
      {"DoNodeCopied", [](TBaseLazyTree& T, PLazyNode N) { return T.DoNodeCopied(N), ""; }, ""},
      {"DoSaveUserData",
       [](TBaseLazyTree& T, PLazyNode N) {
         TMemoryStream s;
         T.DoSaveUserData(N, &s);
         // A size of 0 means that nothing is written without a handler.
         return Num(s.Size());
       },
       "0"},
      {"DoLoadUserData",
       [](TBaseLazyTree& T, PLazyNode N) {
         TMemoryStream s;
         T.DoLoadUserData(N, &s);
         // A position of 0 means that nothing is read without a handler.
         return Num(s.Position());
       },
       "0"},
      {"DoFocusChanging",
       [](TBaseLazyTree& T, PLazyNode N) { return Yes(T.DoFocusChanging(nullptr, N, NoColumn, NoColumn)); }, "true"},
      {"DoFocusChange", [](TBaseLazyTree& T, PLazyNode N) { return T.DoFocusChange(N, NoColumn), ""; }, ""},
      {"DoReset", [](TBaseLazyTree& T, PLazyNode N) { return T.DoReset(N), ""; }, ""},
      {"DoGetImageIndex",
       [](TBaseLazyTree& T, PLazyNode N) {
         // Ghosted is seeded true so the default can be seen to clear it; -1 stands for no image.
         bool ghosted = true;
         int index = T.DoGetImageIndex(N, ikNormal, NoColumn, ghosted);
         return Num(index) + " " + Yes(ghosted);
       },
       "-1 false"},
      {"DoGetNodeDataSize", [](TBaseLazyTree& T, PLazyNode) { return Num(T.DoGetNodeDataSize()); }, "0"},
      {"DoMeasureItem",
       [canvas](TBaseLazyTree& T, PLazyNode N) {
         // The seeded height of 23 must come back unchanged.
         int height = 23;
         T.DoMeasureItem(canvas(T), N, height);
         return Num(height);
       },
       "23"},
      {"DoGetCellIsEmpty", [](TBaseLazyTree& T, PLazyNode N) { return Yes(T.DoGetCellIsEmpty(N, NoColumn)); }, "true"},
      {"DoGetPopupMenu",
       [](TBaseLazyTree& T, PLazyNode N) { return Yes(T.DoGetPopupMenu(N, NoColumn, TPoint(2, 2)) == nullptr); }, "true"},
      {"DoPopupMenu", [](TBaseLazyTree& T, PLazyNode N) { return T.DoPopupMenu(N, NoColumn, TPoint(2, 2)), ""; }, ""},
      {"DoFocusNode", [](TBaseLazyTree& T, PLazyNode N) { return Yes(T.DoFocusNode(N, true)); }, "true"},
      {"DoHotChange", [](TBaseLazyTree& T, PLazyNode N) { return T.DoHotChange(nullptr, N), ""; }, ""},
      {"DoGetCursor",
       [](TBaseLazyTree& T, PLazyNode) {
         // The proposed cursor is kept when no handler changes it.
         TCursor cursor = crIBeam;
         T.DoGetCursor(cursor);
         return Num(cursor);
       },
       Num(crIBeam)},
      {"DoBeforePaint", [canvas](TBaseLazyTree& T, PLazyNode) { return T.DoBeforePaint(canvas(T)), ""; }, ""},
      {"DoAfterPaint", [canvas](TBaseLazyTree& T, PLazyNode) { return T.DoAfterPaint(canvas(T)), ""; }, ""},
      {"DoBeforeItemPaint",
       [canvas, r](TBaseLazyTree& T, PLazyNode N) { return Yes(T.DoBeforeItemPaint(canvas(T), N, r)); }, "false"},
      {"DoAfterItemPaint", [canvas, r](TBaseLazyTree& T, PLazyNode N) { return T.DoAfterItemPaint(canvas(T), N, r), ""; },
       ""},
      {"DoBeforeItemErase",
       [canvas, r](TBaseLazyTree& T, PLazyNode N) {
         // The seeded colour and erase action must both come back unchanged.
         TColor color = clRed;
         TItemEraseAction action = eaDefault;
         T.DoBeforeItemErase(canvas(T), N, r, color, action);
         return Num(color) + " " + Num(action);
       },
       Num(clRed) + " " + Num(eaDefault)},
      {"DoAfterItemErase", [canvas, r](TBaseLazyTree& T, PLazyNode N) { return T.DoAfterItemErase(canvas(T), N, r), ""; },
       ""},
      {"DoBeforeCellPaint",
       [canvas, r](TBaseLazyTree& T, PLazyNode N) { return T.DoBeforeCellPaint(canvas(T), N, NoColumn, r), ""; }, ""},
      {"DoAfterCellPaint",
       [canvas, r](TBaseLazyTree& T, PLazyNode N) { return T.DoAfterCellPaint(canvas(T), N, NoColumn, r), ""; }, ""},
      {"DoPaintBackground", [canvas, r](TBaseLazyTree& T, PLazyNode) { return Yes(T.DoPaintBackground(canvas(T), r)); },
       "false"},
      {"DoGetLineStyle",
       [](TBaseLazyTree& T, PLazyNode) {
         // Without a handler the line-style pointer stays null.
         const void* bits = nullptr;
         T.DoGetLineStyle(bits);
         return Yes(bits == nullptr);
       },
       "true"},
      {"DoScroll", [](TBaseLazyTree& T, PLazyNode) { return T.DoScroll(0, 0), ""; }, ""},
      {"DoDragAllowed", [](TBaseLazyTree& T, PLazyNode N) { return Yes(T.DoDragAllowed(N, NoColumn)); }, "false"},
      {"DoGetHelpContext", [](TBaseLazyTree& T, PLazyNode N) { return Num(T.DoGetHelpContext(N)); }, "0"},
      {"DoKeyAction",
       [](TBaseLazyTree& T, PLazyNode) {
         WORD key = VK_DOWN;
         TShiftState shift;
         // The key is allowed, and VK_DOWN comes back unchanged.
         return Yes(T.DoKeyAction(key, shift)) + " " + Num(key);
       },
       "true " + Num(VK_DOWN)},
      {"DoColumnClick", [](TBaseLazyTree& T, PLazyNode) { return T.DoColumnClick(0, {}), ""; }, ""},
      {"DoColumnDblClick", [](TBaseLazyTree& T, PLazyNode) { return T.DoColumnDblClick(0, {}), ""; }, ""},
      {"DoHeaderClick", [](TBaseLazyTree& T, PLazyNode) { return T.DoHeaderClick(0, mbLeft, {}, 1, 1), ""; }, ""},
      {"DoHeaderDblClick", [](TBaseLazyTree& T, PLazyNode) { return T.DoHeaderDblClick(0, mbLeft, {}, 1, 1), ""; }, ""},
      {"DoHeaderMouseDown", [](TBaseLazyTree& T, PLazyNode) { return T.DoHeaderMouseDown(mbLeft, {}, 1, 1), ""; }, ""},
      {"DoHeaderMouseUp", [](TBaseLazyTree& T, PLazyNode) { return T.DoHeaderMouseUp(mbLeft, {}, 1, 1), ""; }, ""},
      {"DoHeaderMouseMove", [](TBaseLazyTree& T, PLazyNode) { return T.DoHeaderMouseMove({}, 1, 1), ""; }, ""},
      {"DoHeaderDragging", [](TBaseLazyTree& T, PLazyNode) { return Yes(T.DoHeaderDragging(0)); }, "true"},
      {"DoHeaderDragged", [](TBaseLazyTree& T, PLazyNode) { return T.DoHeaderDragged(0, 1), ""; }, ""},
      {"DoHeaderDraggedOut", [](TBaseLazyTree& T, PLazyNode) { return T.DoHeaderDraggedOut(0, TPoint(1, 1)), ""; }, ""},
      {"DoGetHeaderCursor",
       [](TBaseLazyTree& T, PLazyNode) {
         // Without a handler the header cursor stays null.
         HCURSOR cursor = nullptr;
         T.DoGetHeaderCursor(cursor);
         return Yes(cursor == nullptr);
       },
       "true"},
      {"DoColumnResize", [](TBaseLazyTree& T, PLazyNode) { return T.DoColumnResize(0), ""; }, ""},
      {"DoHeaderDraw",
       [canvas, r](TBaseLazyTree& T, PLazyNode) {
         // Drawing uses column 0, which exists only because Show adds a column before the table
         // runs.
         return T.DoHeaderDraw(canvas(T), T.Header().Columns().Item(0), r, false, false, dmmNone), "";
       },
       ""},
      {"DoHeaderDrawQueryElements",
       [](TBaseLazyTree& T, PLazyNode) {
         THeaderPaintInfo info;
         // The requested elements must come back exactly as given.
         THeaderPaintElements elements{hpeText};
         T.DoHeaderDrawQueryElements(info, elements);
         return Yes(elements == THeaderPaintElements{hpeText});
       },
       "true"},
      {"DoAdvancedHeaderDraw",
       [](TBaseLazyTree& T, PLazyNode) {
         THeaderPaintInfo info;
         return T.DoAdvancedHeaderDraw(info, {}), "";
       },
       ""},
      {"DoCanEdit", [](TBaseLazyTree& T, PLazyNode N) { return Yes(T.DoCanEdit(N, 0)); }, "false"},
      {"DoCreateDataObject", [](TBaseLazyTree& T, PLazyNode) { return Yes(!T.DoCreateDataObject()); }, "true"},
      {"DoGetUserClipboardFormats",
       [](TBaseLazyTree& T, PLazyNode) {
         // The two placeholder entries must remain: the default neither adds formats nor removes
         // them.
         std::vector<FORMATETC> formats(2);
         T.DoGetUserClipboardFormats(formats);
         return Num(formats.size());
       },
       "2"},
      {"DoCreateDragManager", [](TBaseLazyTree& T, PLazyNode) { return Yes(T.DoCreateDragManager() == nullptr); }, "true"},
      {"DoDragOver",
       [](TBaseLazyTree& T, PLazyNode) {
         DWORD effect = DROPEFFECT_COPY;
         // Without a handler the drop is refused and the proposed effect is left as
         // DROPEFFECT_COPY.
         bool accept = T.DoDragOver(nullptr, {}, dsDragMove, TPoint(2, 2), dmOnNode, effect);
         return Yes(accept) + " " + Num(effect);
       },
       "false " + Num(DROPEFFECT_COPY)},
      {"DoDragDropEvent",
       [](TBaseLazyTree& T, PLazyNode) {
         DWORD effect = DROPEFFECT_COPY;
         T.DoDragDropEvent(nullptr, nullptr, {}, {}, TPoint(2, 2), effect, dmOnNode);
         // The drop effect comes back unchanged without a handler.
         return Num(effect);
       },
       Num(DROPEFFECT_COPY)},
  };
}

class DispatcherDefaultsTest : public ::testing::Test {
protected:
  // Shows Tree with three top-level nodes and one column; answers its first node.
  PLazyNode Show(TBaseLazyTree* Tree)
  {
    Stage.Open(TRect(0, 0, 320, 240), Tree, TRect(0, 0, 300, 200));
    Stage.Form->Show();
    // The column gives the column-based dispatchers, such as header drawing and column 0 cells, a
    // real column to work on.
    Tree->Header().Columns().Add()->SetWidth(120);
    Tree->SetRootNodeCount(3);
    // Pending messages are handled before any dispatcher runs.
    Application()->ProcessMessages();
    // The first top-level node has a following sibling, which the compare, move and copy entries
    // pass as their second node.
    return TopLevelNode(Tree, 0);
  }
  // Every entry runs in table order on the same tree and node, and the entry's name goes into the
  // failure message.
  void Run(TBaseLazyTree* Tree, const std::vector<TDispatch>& Table)
  {
    PLazyNode node = Show(Tree);
    for (const TDispatch& d : Table)
      EXPECT_EQ(d.Call(*Tree, node), d.Expected) << d.Name;
    Stage.Close(Tree);
  }

  TInputStage Stage;
};

}  // namespace

TEST_F(DispatcherDefaultsTest, TheBaseTreeAnswersEveryEventsDefaultWithoutHandlers)
{
  std::vector<TDispatch> table = BaseDispatchers();
  // Node width, incremental search and editor creation are added only here, because the text and
  // owner-drawn trees answer them differently or not through this table.
  table.push_back({"DoGetNodeWidth",
                   [](TBaseLazyTree& T, PLazyNode N) { return Num(T.DoGetNodeWidth(N, NoColumn, T.Canvas())); }, "0"});
  table.push_back({"DoIncrementalSearch",
                   [](TBaseLazyTree& T, PLazyNode N) {
                     // Searching for "zz" answers 0 without a handler.
                     return Num(T.DoIncrementalSearch(N, TBaseLazyTree::TSearchText(U"zz")));
                   },
                   "0"});
  // Without a handler no editor is created.
  table.push_back({"DoCreateEditor", [](TBaseLazyTree& T, PLazyNode N) { return Yes(!T.DoCreateEditor(N, 0)); }, "true"});
  auto tree = std::make_unique<TBaseLazyTree>(nullptr);
  Run(tree.get(), table);
}

TEST_F(DispatcherDefaultsTest, TheTextTreeAnswersEveryEventsDefaultWithoutHandlers)
{
  auto tree = std::make_unique<TLazyStringTree>(nullptr);
  // The static_cast reaches the text tree's own dispatchers; it holds because the tree under test
  // is a TLazyStringTree.
  auto text = [](TBaseLazyTree& T) -> TCustomLazyStringTree& { return static_cast<TCustomLazyStringTree&>(T); };
  std::vector<TDispatch> table = BaseDispatchers();
  table.push_back({"DoGetText",
                   [text](TBaseLazyTree& T, PLazyNode N) {
                     // The text is seeded "Node" and must come back unchanged, since no handler
                     // replaces it.
                     WideString s = u"Node";
                     text(T).DoGetText(N, 0, ttNormal, s);
                     return UTF8Encode(s);
                   },
                   "Node"});
  table.push_back({"DoGetHint",
                   [text](TBaseLazyTree& T, PLazyNode N) {
                     WideString s = u"hint";
                     text(T).DoGetHint(N, 0, ttNormal, s);
                     return UTF8Encode(s);
                   },
                   "hint"});
  table.push_back({"DoPaintText",
                   [text](TBaseLazyTree& T, PLazyNode N) { return text(T).DoPaintText(N, T.Canvas(), 0, ttNormal), ""; },
                   ""});
  table.push_back({"DoNewText", [text](TBaseLazyTree& T, PLazyNode N) { return text(T).DoNewText(N, 0, u"x"), ""; }, ""});
  // Without a handler the tree shortens the text itself.
  table.push_back({"DoShortenString",
                   [text](TBaseLazyTree& T, PLazyNode N) {
                     // The 21-character text is shortened to fit 60 pixels; the answer is accepted
                     // when it is shorter than 21, longer than 3 and ends with "...".
                     WideString s = text(T).DoShortenString(T.Canvas(), N, 0, u"Bonjour tout le monde", 60, false);
                     return Yes(s.size() > 3 && s.size() < 21 && s.ends_with(u"..."));
                   },
                   "true"});
  // A cell shows the default text ("Node") when nobody gives one: not empty.
  for (TDispatch& d : table)
    if (d.Name == std::string("DoGetCellIsEmpty"))
      d.Expected = "false";
  Run(tree.get(), table);
}

TEST_F(DispatcherDefaultsTest, TheOwnerDrawnTreeAnswersEveryEventsDefaultWithoutHandlers)
{
  auto tree = std::make_unique<TLazyDrawTree>(nullptr);
  auto drawn = [](TBaseLazyTree& T) -> TCustomLazyDrawTree& { return static_cast<TCustomLazyDrawTree&>(T); };
  std::vector<TDispatch> table = BaseDispatchers();
  table.push_back({"DoGetNodeWidth",
                   [](TBaseLazyTree& T, PLazyNode N) { return Num(T.DoGetNodeWidth(N, 0, T.Canvas())); },
                   Num(2 * tree->TextMargin())});
  table.push_back({"DoPaintNode",
                   [](TBaseLazyTree& T, PLazyNode N) {
                     TLtPaintInfo info;
                     info.Canvas = T.Canvas();
                     info.Node = N;
                     return T.DoPaintNode(info), "";
                   },
                   ""});
  table.push_back({"DoGetHintSize",
                   [drawn](TBaseLazyTree& T, PLazyNode N) {
                     TRect size = drawn(T).DoGetHintSize(N, 0);
                     // Without a handler the hint size is an empty rectangle.
                     return Yes(IsRectEmpty(&size));
                   },
                   "true"});
  table.push_back({"DoDrawHint",
                   [drawn](TBaseLazyTree& T, PLazyNode N) {
                     return drawn(T).DoDrawHint(T.Canvas(), N, TRect(0, 0, 10, 10), 0), "";
                   },
                   ""});
  // The owner-drawn tree runs the shared base table plus its own four entries.
  Run(tree.get(), table);
}
