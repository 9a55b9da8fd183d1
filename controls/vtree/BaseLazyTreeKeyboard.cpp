// The keyboard: navigation with selection extension, check boxes by the space
// bar, expanding and collapsing keys, help, the context-menu key, and the
// incremental search fed by typed characters.
#include <algorithm>

#include "controls/vtree/BaseLazyTree.h"
#include "controls/vtree/LazyTreeHeader.h"
#include "platform/base/Utf.h"
#include "platform/classes/Messages.h"
#include "platform/classes/forms/Application.h"
#include "platform/win/win.h"

namespace {

// Keyboard input for the tree. HandleKeyDown passes the key to the base handler and then to
// DoKeyAction, either of which can consume it. The key then goes to HandleNavigationKey for
// movement and selection, or to HandleOtherKey for commands. Keys that are not commands set
// tsIncrementalSearchPending, and the following character message is fed to IncrementalSearchStep.
// A space on a check box is pressed on key-down and released on key-up through tsKeyCheckPending;
// any other key in between releases it with false. Search state is the typed text, the last hit
// node and a timer that each step restarts.
constexpr WORD kNavigationKeys[] = {VK_BACK, VK_TAB, VK_PRIOR, VK_NEXT, VK_END, VK_HOME, VK_LEFT, VK_UP, VK_RIGHT,
                                    VK_DOWN};

bool IsNavigationKey(WORD Key)
{
  // A linear search over the ten navigation keys.
  return std::find(std::begin(kNavigationKeys), std::end(kNavigationKeys), Key) != std::end(kNavigationKeys);
}

// The character a key gives with Shift as held (Ctrl taken as released): the
// main keyboard's * + - / act as the numeric pad's keys. With Shift the main
// keyboard gives its shifted characters, of these four only * (on 8) and +
// (on =): Shift with minus or slash types _ or ?, which collapse nothing.
WORD NumericPadEquivalent(WORD Key, TShiftState Shift)
{
  // Gives the unshifted character of the key. The mask drops the dead-key flag that the function
  // sets in the high bits.
  UINT ch = MapVirtualKey(Key, MAPVK_VK_TO_CHAR) & 0x7FFF;
  bool numericPad = Key >= VK_MULTIPLY && Key <= VK_DIVIDE;  // Shift changes none of them
  if (Shift.Contains(ssShift) && !numericPad)
    ch = ch == '8' ? '*' : ch == '=' ? '+' : 0;
  switch (ch) {
    case '*': return VK_MULTIPLY;
    case '+': return VK_ADD;
    case '-': return VK_SUBTRACT;
    case '/': return VK_DIVIDE;
  }
  return Key;
}

}  // namespace

void TBaseLazyTree::SetIncrementalSearch(TLTIncrementalSearch Value)
{
  // Switching to isNone also ends any search in progress.
  if (Value == FIncrementalSearch)
    return;
  FIncrementalSearch = Value;
  if (Value == isNone)
    StopIncrementalSearch();
}

std::string TBaseLazyTree::SearchText() const
{
  std::string out;
  for (char32_t c : FTypedSearchText)
    AppendUtf8(out, c);
  return out;
}

int TBaseLazyTree::DoGetHelpContext(PLazyNode Node)
{
  int context = 0;
  // Without a handler the answer is 0 at once, and the controls' own help contexts are not
  // consulted.
  if (!OnGetHelpContext)
    return context;
  // The handler is asked for the node and then its ancestors, up to the first nonzero answer.
  for (PLazyNode n = Node; n && n != FRoot && context == 0; n = n->ParentNode)
    OnGetHelpContext(this, n, 0, context);
  // Failing that, the first nonzero help context of the tree or one of its parents is used.
  for (TControl* c = this; c && context == 0; c = c->Parent())
    context = int(c->HelpContext());
  return context;
}

bool TBaseLazyTree::HandleKeyDown(TMessage& Message)
{
  // The base handler may destroy the control. The token lets the method return without touching
  // it.
  TAliveToken alive = AliveToken();
  TCustomControl::WndProc(Message);  // OnKeyDown may clear the key
  if (!*alive)
    return true;
  auto& key = MessageAs<TWMKey>(Message);
  WORD code = key.CharCode;
  if (code == 0)
    return true;
  TShiftState shift = KeyDataToShiftState(key.KeyData);
  // The handler may consume the key or replace it with zero.
  if (!DoKeyAction(code, shift) || code == 0)
    return true;
  if (FStates.Contains(tsKeyCheckPending) && code != VK_SPACE) {
    ChangeStates({}, {tsKeyCheckPending});
    // Any key other than space ends a pending key check with false. A matching key-up instead
    // passes whether the pressed node is still focused.
    ReleasePressedCheck(false);
  }
  if (IsNavigationKey(code))
    HandleNavigationKey(code, shift);
  else
    HandleOtherKey(code, shift);
  return true;
}

void TBaseLazyTree::HandleNavigationKey(WORD Key, TShiftState Shift)
{
  bool multi = HasSelectionOption(toMultiSelect);
  bool extend = Shift.Contains(ssShift) && multi && !FStates.Contains(tsEditing);
  bool toggleRange = extend && (Key == VK_PRIOR || Key == VK_NEXT || Key == VK_END || Key == VK_HOME);
  bool repaintAll = toggleRange || FSelectionCount > 1;
  bool gridExt = HasMiscOption(toGridExtensions);
  bool ctrl = Shift.Contains(ssCtrl);
  // The selection is kept when a modifier is held in multi-select, unless grid extensions are on
  // and Shift is missing. Back and Tab always clear it. Example: Ctrl+Down without grid extensions
  // moves the focus and leaves the selection alone.
  bool clearFirst = !(!Shift.Empty() && (!gridExt || Shift.Contains(ssShift)) && multi && Key != VK_BACK &&
                      Key != VK_TAB);
  PLazyNode oldFocus = FFocusedNode;
  if (!oldFocus && !Shift.Empty())
    oldFocus = FirstVisibleNode();
  // An anchor is needed for range work: the first selected node, or the first top-level node.
  if (!FSelectionAnchor)
    FSelectionAnchor = FSelectionCount > 0 ? FirstSelectedNode() : FirstTopLevelNode();
  PLazyNode before = FFocusedNode;
  int clientHeight = ClientHeight();
  auto focus = [&](PLazyNode n) {
    if (n)
      SetFocusedNode(n);
  };
  switch (Key) {
    case VK_BACK:
      if (FStates.Contains(tsIncrementalSearching)) {
        // During a search, Back only marks the search pending, so the following character message
        // deletes a typed character.
        ChangeStates({tsIncrementalSearchPending}, {});
        return;
      }
      if (FFocusedNode && FFocusedNode->ParentNode != FRoot)
        focus(FFocusedNode->ParentNode);
      break;
    case VK_TAB:
      // Walking cells needs columns; without them Tab moves nothing.
      if (HasSelectionOption(toExtendedFocus) && UseColumns() && FFocusedNode)
        TabToNextCell(Shift.Contains(ssShift));
      break;
    case VK_PRIOR:
    case VK_NEXT: {
      bool up = Key == VK_PRIOR;
      if (ctrl) {
        // Ctrl+Page Up/Down scroll by one client height without moving the focus.
        SetOffsetY(FOffsetY + (up ? clientHeight : -clientHeight));
        break;
      }
      PLazyNode n = FFocusedNode;
      if (!n) {
        n = up ? FirstVisibleNode() : LastVisibleDescendantOf(FRoot);
      } else {
        int sum = 0;
        // Nodes are walked until their heights reach the client height. With 20-pixel nodes and a
        // 100-pixel client, the focus moves five nodes.
        while (sum < clientHeight) {
          PLazyNode next = up ? PreviousVisibleNode(n) : NextVisibleNode(n);
          if (!next)
            break;
          sum += int(NodeHeightOf(next));
          n = next;
        }
      }
      focus(n);
      break;
    }
    case VK_HOME:
    case VK_END: {
      bool home = Key == VK_HOME;
      PLazyNode target = home ? FirstVisibleNode() : LastVisibleDescendantOf(FRoot);
      // With columns the target cell is the first (last) visible column the
      // owner lets the focus go to; when it allows none, the key does nothing.
      TColumnIndex column = NoColumn;
      if (UseColumns()) {
        const TLazyTreeColumns& columns = FHeader->Columns();
        column = home ? columns.FirstVisibleColumn() : columns.LastVisibleColumn();
        while (column != InvalidColumn && !DoFocusChanging(FFocusedNode, target, FFocusedColumn, column))
          column = home ? columns.NextVisibleColumn(column) : columns.PreviousVisibleColumn(column);
        if (column == InvalidColumn)
          return;
      }
      if (ctrl && !gridExt && !Shift.Contains(ssShift)) {
        if (target)
          BringNodeIntoView(target, HasSelectionOption(toCenterScrollIntoView),
                            !HasAutoOption(toDisableAutoscrollOnFocus));
        // Zero is the left edge; End asks for the far right of the scroll range.
        SetOffsetX(home ? 0 : -FRangeX);
        break;
      }
      if (!gridExt || ctrl)
        focus(target);
      if (gridExt && column != NoColumn && !HasSelectionOption(toFullRowSelect))
        SetFocusedColumn(column);
      break;
    }
    case VK_LEFT:
      if (ctrl) {
        // Ctrl+Left/Right scroll by one indent step instead of moving.
        SetOffsetX(FOffsetX + int(FIndent));
        break;
      }
      if (HasSelectionOption(toExtendedFocus) && gridExt && UseColumns()) {
        TColumnIndex previous = FHeader->Columns().PreviousVisibleColumn(FFocusedColumn);
        if (previous != InvalidColumn)
          SetFocusedColumn(previous);
      } else if (FFocusedNode) {
        // An expanded parent collapses first; only an unmodified Left does that.
        if (FFocusedNode->Has(nfExpanded) && FFocusedNode->Has(nfHasChildren) && Shift.Empty()) {
          ToggleExpansion(FFocusedNode);
        } else if (FFocusedNode->ParentNode != FRoot) {
          if (extend) {
            // Extending from a node with an earlier sibling toggles a range, which is done after
            // the move. Otherwise the node is dropped from the selection when its parent lies
            // after the anchor.
            if (FFocusedNode->PriorSibling)
              toggleRange = true;
            else if (FSelectionAnchor && CompareNodePositions(FFocusedNode->ParentNode, FSelectionAnchor) > 0)
              RemoveFromSelection(FFocusedNode);
          }
          focus(FFocusedNode->ParentNode);
        }
      } else {
        focus(FirstVisibleNode());
      }
      break;
    case VK_RIGHT:
      if (ctrl) {
        SetOffsetX(FOffsetX - int(FIndent));
        break;
      }
      if (HasSelectionOption(toExtendedFocus) && gridExt && UseColumns()) {
        TColumnIndex next = FHeader->Columns().NextVisibleColumn(FFocusedColumn);
        if (next != InvalidColumn)
          SetFocusedColumn(next);
      } else if (FFocusedNode) {
        if (!FFocusedNode->Has(nfExpanded) && FFocusedNode->Has(nfHasChildren) && Shift.Empty()) {
          ToggleExpansion(FFocusedNode);
        } else if (PLazyNode child = FirstVisibleChildOf(FFocusedNode)) {
          // Stepping into a child that lies before the anchor shrinks the selection by the node
          // that is left.
          if (extend && FSelectionAnchor && CompareNodePositions(child, FSelectionAnchor) < 0)
            RemoveFromSelection(FFocusedNode);
          focus(child);
        }
      } else {
        focus(FirstVisibleNode());
      }
      break;
    case VK_UP:
    case VK_DOWN: {
      bool up = Key == VK_UP;
      if (ctrl) {
        SetOffsetY(FOffsetY + (up ? int(FDefaultNodeHeight) : -int(FDefaultNodeHeight)));
        break;
      }
      PLazyNode target = FFocusedNode ? (up ? PreviousVisibleNode(FFocusedNode) : NextVisibleNode(FFocusedNode))
                                      : (up ? LastVisibleDescendantOf(FRoot) : FirstVisibleNode());
      if (target) {
        // An edit ends before the focus leaves its node; one that may not end
        // keeps the focus where it is.
        if (FStates.Contains(tsEditing) && !EndEditNode())
          return;
        if (extend && FFocusedNode && oldFocus && FSelectionAnchor) {
          int side = CompareNodePositions(oldFocus, FSelectionAnchor);
          // Moving back toward the anchor deselects the node being left, so the range shrinks
          // instead of growing.
          if ((up && side > 0) || (!up && side < 0))
            RemoveFromSelection(FFocusedNode);
        }
        // Assigned directly, so no focus-change event fires for the column.
        if (FFocusedColumn == NoColumn)
          FFocusedColumn = MainColumn();
        focus(target);
      } else if (FFocusedNode) {
        RepaintNode(FFocusedNode);
      }
      break;
    }
  }
  bool moved = FFocusedNode != before;
  bool forceSelect = false;
  // A key that did not move the focus and left a single selected node keeps that selection.
  if (clearFirst && !(!moved && FSelectionCount == 1)) {
    ClearSelection();
    forceSelect = true;
  }
  // An unmodified key makes the focused node the new anchor and records its level.
  if (Shift.Empty() && FFocusedNode) {
    FSelectionAnchor = FFocusedNode;
    FLastSelectionLevel = int(NodeLevel(FFocusedNode));
  }
  if (toggleRange && FFocusedNode)
    ToggleVisibleRange(oldFocus, FFocusedNode);
  // A node the focus reaches is selected if it is not already, within the selection constraints.
  if (FFocusedNode && (forceSelect || moved) && !FFocusedNode->Has(nfSelected)) {
    std::vector<PLazyNode> one{FFocusedNode};
    AddWithConstraints(one, false);
    Change(FFocusedNode);
    RepaintNode(FFocusedNode);
  }
  if (repaintAll)
    Invalidate();
}

// Tab and Shift+Tab: through the visible columns of the focused node, then
// on in the next (previous) visible node, to the first cell the owner lets
// the focus go to. The walk stops at the last (first) node.
void TBaseLazyTree::TabToNextCell(bool Backward)
{
  const TLazyTreeColumns& columns = FHeader->Columns();
  PLazyNode node = FFocusedNode;
  TColumnIndex column = FFocusedColumn;
  for (bool first = true;; first = false) {
    // No focused column yet: the walk starts at the node's own first (last) cell.
    if (first && column < 0)
      column = Backward ? columns.LastVisibleColumn() : columns.FirstVisibleColumn();
    else
      column = Backward ? columns.PreviousVisibleColumn(column) : columns.NextVisibleColumn(column);
    if (column == InvalidColumn) {
      node = Backward ? PreviousVisibleNode(node) : NextVisibleNode(node);
      if (!node)
        return;
      column = Backward ? columns.LastVisibleColumn() : columns.FirstVisibleColumn();
      if (column == InvalidColumn)
        return;
    }
    // A refused cell is skipped and the walk continues to the next one.
    if (!DoFocusChanging(FFocusedNode, node, FFocusedColumn, column))
      continue;
    TColumnIndex oldColumn = FFocusedColumn;
    SetFocusedColumn(column);
    SetFocusedNode(node);
    // Focus landed on the target, so any edit in progress is cancelled.
    if (FFocusedNode == node) {
      if (FStates.Contains(tsEditing))
        CancelEditNode();
    } else {
      FFocusedColumn = oldColumn;  // the node kept the focus: so does its column
    }
    return;
  }
}

void TBaseLazyTree::HandleOtherKey(WORD Key, TShiftState Shift)
{
  // Main-keyboard * + - / are handled as their numeric-pad keys from here on.
  Key = NumericPadEquivalent(Key, Shift);
  bool ctrl = Shift.Contains(ssCtrl), shiftKey = Shift.Contains(ssShift);
  bool searching = FStates.Contains(tsIncrementalSearching);
  switch (Key) {
    case VK_ESCAPE:
      if (IsMouseSelecting()) {
        // Escape first abandons a mouse selection rectangle, and only otherwise cancels an edit.
        ChangeStates({}, {tsDrawSelPending, tsDrawSelecting});
        Invalidate();
      } else if (FStates.Contains(tsEditing)) {
        CancelEditNode();
      }
      return;
    case VK_SPACE:
      if (HasMiscOption(toCheckSupport) && FFocusedNode && FFocusedNode->CheckKind != ctNone) {
        // The check box is only pressed here; key-up releases it.
        if (PressCheckBox(FFocusedNode))
          ChangeStates({tsKeyCheckPending}, {});
        return;
      }
      break;
    case 'A':
      if (ctrl) {
        SelectAllNodes(true);
        return;
      }
      break;
    case VK_APPS:
      if (FFocusedNode) {
        // Half way into the node's content, which is at most as wide as its cell.
        TRect r = NodeDisplayRect(FFocusedNode, FFocusedColumn, true);
        int width = DoGetNodeWidth(FFocusedNode, FFocusedColumn, Canvas());
        const TLazyTreeColumns& columns = FHeader->Columns();
        // Example: content starting at x 50, 160 wide, in a 100-wide column gives a menu point at
        // x 100.
        width = std::min(width, columns.IsValidColumn(FFocusedColumn) ? columns.Item(FFocusedColumn)->Width()
                                                                      : ClientWidth());
        DoPopupMenu(FFocusedNode, FFocusedColumn, TPoint(r.Left + width / 2, (r.Top + r.Bottom) / 2));
      }
      return;
    case VK_MULTIPLY:
    case VK_ADD:
    case VK_SUBTRACT:
    case VK_DIVIDE:
      // During a search these keys fall through to the end and become typed search characters.
      if (searching)
        break;
      if (Key == VK_MULTIPLY) {
        if (FFocusedNode)
          ExpandSubtree(FFocusedNode);
      } else if (Key == VK_DIVIDE) {
        if (FFocusedNode)
          CollapseSubtree(FFocusedNode);
      } else if (ctrl && shiftKey) {
        if (Key == VK_ADD)
          ExpandSubtree(nullptr);
        else
          CollapseSubtree(nullptr);
      } else if (ctrl) {
        // Ctrl alone sizes the columns: to their contents, or back.
        if (Key == VK_ADD)
          FHeader->AutoFitColumns(true);
        else
          FHeader->RestoreColumns();
      } else if (FFocusedNode && FFocusedNode->Has(nfHasChildren) &&
                 FFocusedNode->Has(nfExpanded) == (Key == VK_SUBTRACT)) {
        ToggleExpansion(FFocusedNode);
      }
      return;
    case VK_F1:
      if (OnGetHelpContext) {
        int context = DoGetHelpContext(FFocusedNode);
        if (context != 0 && Application())
          Application()->HelpContext(context);
      }
      return;
    case VK_F2:
      if (Shift.Empty() && FFocusedNode && DoCanEdit(FFocusedNode, FFocusedColumn)) {
        FEditColumn = FFocusedColumn;
        DoEdit();
      }
      return;
  }
  // Any other key without Alt or Ctrl marks the search pending, so its character message feeds the
  // search.
  if (Shift.Contains(ssAlt) || ctrl || Key < 32)
    return;
  ChangeStates({tsIncrementalSearchPending}, {});
}

void TBaseLazyTree::HandleKeyUp(TMessage& Message)
{
  TAliveToken alive = AliveToken();
  TCustomControl::WndProc(Message);
  if (!*alive)
    return;
  auto& key = MessageAs<TWMKey>(Message);
  if (key.CharCode == VK_SPACE && FStates.Contains(tsKeyCheckPending)) {
    ChangeStates({}, {tsKeyCheckPending});
    // The click completes only if the pressed node still has the focus.
    ReleasePressedCheck(FPressedCheckNode == FFocusedNode);
  }
}

void TBaseLazyTree::HandleChar(TMessage& Message)
{
  if (FStates.Contains(tsIncrementalSearchPending)) {
    // The flag is cleared first, so each key feeds the search exactly one character.
    ChangeStates({}, {tsIncrementalSearchPending});
    IncrementalSearchStep(char32_t(Message.WParam));
  }
  TCustomControl::WndProc(Message);
}

void TBaseLazyTree::StopIncrementalSearch()
{
  // Stopping clears the typed text and the last hit, so the next search starts fresh.
  if (HasWindow())
    KillTimer(Handle(), kSearchTimer);
  ChangeStates({}, {tsIncrementalSearching, tsIncrementalSearchPending});
  FTypedSearchText.clear();
  FSearchHitNode = nullptr;
}

TBaseLazyTree::TSearchText::TSearchText(const std::u32string& Typed)
{
  for (char32_t c : Typed)
    AppendUtf8(Utf8, c);
  // The handler receives the UTF-8 form; the wide form is built along with it.
  Wide = UTF8Decode(Utf8);
}

int TBaseLazyTree::DoIncrementalSearch(PLazyNode Node, const TSearchText& Text)
{
  int result = 0;  // without a handler every node matches
  if (OnIncrementalSearch)
    OnIncrementalSearch(this, Node, Text.Utf8, result);
  return result;
}

PLazyNode TBaseLazyTree::SearchWalkFirst(bool Forward)
{
  switch (FIncrementalSearch) {
    case isVisibleOnly: return Forward ? FirstVisibleNode() : LastVisibleDescendantOf(FRoot);
    case isInitializedOnly: {
      // Initialized-only walks use the raw order and skip every node without nfInitialized.
      PLazyNode n = Forward ? FirstTopLevelNodeRaw() : LastDescendantOfRaw(FRoot);
      while (n && !n->Has(nfInitialized))
        n = Forward ? NextNodeRaw(n) : PreviousNodeRaw(n);
      return n;
    }
    default: return Forward ? FirstTopLevelNode() : LastDescendantOf(FRoot);
  }
}

PLazyNode TBaseLazyTree::SearchWalkNext(PLazyNode Node, bool Forward)
{
  switch (FIncrementalSearch) {
    case isVisibleOnly: return Forward ? NextVisibleNode(Node) : PreviousVisibleNode(Node);
    case isInitializedOnly:
      do
        Node = Forward ? NextNodeRaw(Node) : PreviousNodeRaw(Node);
      while (Node && !Node->Has(nfInitialized));
      return Node;
    default: return Forward ? NextNode(Node) : PreviousNode(Node);
  }
}

void TBaseLazyTree::IncrementalSearchStep(char32_t Character)
{
  if (HasWindow())
    KillTimer(Handle(), kSearchTimer);
  // The timer was killed above and is not restarted while searching is off.
  if (FIncrementalSearch == isNone)
    return;
  ChangeStates({tsIncrementalSearching}, {});
  bool backspace = Character == 8;
  // Backspace with one or no typed character changes nothing; it only restarts the timer.
  if (!backspace || FTypedSearchText.size() > 1) {
    PLazyNode start = nullptr;
    if (FSearchStart == ssLastHit)
      start = FSearchHitNode;
    else if (FSearchStart == ssFocusedNode)
      start = FFocusedNode;
    // A start the current mode would not visit is dropped, and the walk begins at the tree's first
    // node.
    if (start && FIncrementalSearch == isInitializedOnly && !start->Has(nfInitialized))
      start = nullptr;
    if (start && FIncrementalSearch == isVisibleOnly && !IsNodeVisible(start))
      start = nullptr;
    // Backspace searches against the configured direction: forward becomes backward.
    bool forward = (FSearchDirection == sdForward) != backspace;
    std::u32string doubled = FTypedSearchText + Character;
    // Retyping the single character cycles instead of extending the text. Example: after "a",
    // typing a again when the start does not match "aa" keeps "a" and searches on from the node
    // after the start.
    bool repeat = !backspace && FTypedSearchText.size() == 1 && FTypedSearchText[0] == Character &&
                  (!start || DoIncrementalSearch(start, TSearchText(doubled)) != 0);
    PLazyNode origin = start;
    PLazyNode run = start;
    // An advanced walk begins after the start; otherwise the start itself is tested first, so a
    // longer text can still match it.
    bool advanced = FTypedSearchText.empty() || !start || repeat || backspace;
    if (advanced) {
      run = start ? SearchWalkNext(start, forward) : nullptr;
      if (!run)
        run = SearchWalkFirst(forward);
    }
    std::u32string text;
    if (repeat) {
      text = FTypedSearchText;
    } else if (backspace) {
      // The character is removed even when the search then finds nothing.
      FTypedSearchText.pop_back();
      text = FTypedSearchText;
    } else {
      text = doubled;
    }
    const TSearchText search(text);
    PLazyNode hit = nullptr;
    bool first = true;
    for (PLazyNode n = run; n; first = false) {
      // Without advancing, coming back round to the start ends the walk.
      if (!first && n == origin && origin && !advanced)
        break;
      // When advancing, the start is not tested again.
      if (n == origin && advanced && origin)
        break;
      if (DoIncrementalSearch(n, search) == 0) {
        hit = n;
        break;
      }
      n = SearchWalkNext(n, forward);
      if (!n)
        n = SearchWalkFirst(forward);
      if (n == run && !origin)
        break;  // a full round without a start
    }
    if (hit) {
      ClearSelection();
      FTypedSearchText = text;
      FSearchHitNode = hit;
      SetFocusedNode(hit);
      SetNodeSelected(hit, true);
    } else if (!origin || DoIncrementalSearch(origin, search) != 0) {
      MessageBeep(0);
    }
  }
  // Each step restarts the timer with FSearchTimeout.
  if (HasWindow())
    SetTimer(Handle(), kSearchTimer, FSearchTimeout, nullptr);
}
