// The tree's side of hints: whether and where a hint or tooltip shows, the
// pause before it, the kind of animation, and the animation loop shared by
// hints and animated toggling.
#include <algorithm>

#include "controls/vtree/BaseLazyTree.h"
#include "controls/vtree/LazyTreeHeader.h"
#include "controls/vtree/LazyTreeHintWindow.h"
#include "platform/base/Utf.h"
#include "platform/classes/Hints.h"
#include "platform/classes/Messages.h"
#include "platform/classes/forms/Application.h"
#include "platform/classes/forms/Form.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/win/win.h"

// Hints and tooltips for the tree: a hint-show message goes to HandleHintShow. HandleHintShow
// decides whether a hint shows at all, which text it shows and which rectangle keeps it valid.
// Column hints, cut-off node texts and per-node hints are routed to the tree's own hint window.
// That window gets its node, column and text through FHintData. HandleHintMessage removes the show
// pause for tooltips and returns the message result. The tsHint state records whether the last
// request was shown.
std::string TBaseLazyTree::HintTextOf(PLazyNode Node, TColumnIndex, bool Tooltip)
{
  // Only tooltips show the node's own text. For a plain hint the text is empty here.
  return Tooltip ? QueryNodeText(Node) : std::string();
}

void TBaseLazyTree::ApplyTooltipFont(TCanvas* Canvas, PLazyNode, TColumnIndex)
{
  Canvas->SetFont(Font());
}

bool TBaseLazyTree::OverHeaderWithHints(TPoint P) const
{
  return UseColumns() && FHeader->Options().Contains(hoShowHint) && FHeader->InHeader(P);
}

THintAnimationType TBaseLazyTree::AnimationKind()
{
  // An explicit setting wins. Otherwise the system's tooltip animation and fade flags choose
  // between none, fade and slide.
  if (FHintAnimation != hatSystemDefault)
    return FHintAnimation;
  BOOL animation = FALSE, fade = FALSE;
  SystemParametersInfo(SPI_GETTOOLTIPANIMATION, 0, &animation, 0);
  if (!animation)
    return hatNone;
  SystemParametersInfo(SPI_GETTOOLTIPFADE, 0, &fade, 0);
  // Blending needs no special processor support here, so a fade stays a fade.
  return fade ? hatFade : hatSlide;
}

bool TBaseLazyTree::HandleHintShow(THintInfo& Info)
{
  TPoint p = Info.CursorPos;
  // While the cursor stays inside the rectangle the last hint was shown for, no new hint is
  // raised.
  if (PtInRect(&FHintValidRect, p))
    return false;
  FHintValidRect = TRect();
  TLTHitInfo hit;
  HitTestAt(p.x, p.y, true, hit);
  bool showIt;
  // During an edit, hints are shown only for nodes other than the edited one. Otherwise the tree
  // needs the focus, and its form must be focused or the application active.
  if (FStates.Contains(tsEditing)) {
    showIt = hit.HitNode != FFocusedNode;
  } else {
    showIt = TreeFocused();
    TCustomForm* form = GetParentForm(this);
    if (showIt && form)
      showIt = form->Focused() || Application()->Active();
  }
  if (MouseCapture() || !ShowHint() || FStates.Contains(tsDrawSelecting) || FStates.Contains(tsScrolling) ||
      FStates.Contains(tsOLEDragging) || FStates.Contains(tsLibDragging) || !FHeader->States().Empty() || !showIt)
    return false;
  // A non-empty placeholder. The hint window fills in the real text from FHintData.
  Info.HintStr.assign(1, ' ');
  bool ownWindow = false;
  if (OverHeaderWithHints(p)) {
    // A column's hint: valid over the whole header, shown below it.
    Info.CursorRect = HeaderRectInClient();
    // The hint is kept at or below the client area's top, so it sits under the header rather than
    // over it.
    Info.HintPos.y = std::max(Info.HintPos.y, ClientToScreen(TPoint(0, 0)).y);
    TColumnIndex column = FHeader->ColumnAtHeaderPoint(TPoint(p.x, p.y + FHeader->Height()));
    // No column hint while the left button is down, as during a column drag or resize.
    if (!FHeader->Columns().IsValidColumn(column) || GetKeyState(VK_LBUTTON) < 0)
      return false;
    TLazyTreeColumn* item = FHeader->Columns().Item(column);
    FHintData.DefaultHint = UTF8Encode(item->Hint());
    if (FHintData.DefaultHint.empty())
      return false;
    hit.HitNode = nullptr;
    hit.HitColumn = column;
    ownWindow = true;
  } else if (FHintMode == hmDefault) {
    Info.HintStr = GetShortHint(Hint());
  } else if (hit.HitNode && hit.HitColumn >= NoColumn) {
    if (OwnerDrawsHints()) {
      // Owner-drawn hints size themselves; an empty size suppresses the hint.
      FHintData.HintRect = DoGetHintSize(hit.HitNode, hit.HitColumn);
      if (IsRectEmpty(&FHintData.HintRect))
        return false;
    }
    TRect client = ClientRect();
    // The cell of the hit column: a text cut by a narrow column is cut there,
    // not at the client's edge.
    int cellLeft = 0, cellRight = client.Right;
    const TLazyTreeColumns& columns = FHeader->Columns();
    if (columns.IsValidColumn(hit.HitColumn)) {
      cellLeft = FOffsetX + columns.Item(hit.HitColumn)->Left();
      cellRight = cellLeft + columns.Item(hit.HitColumn)->Width();
      if (HasAutoOption(toAutoSpanColumns))
        for (TColumnIndex next = columns.NextVisibleColumn(hit.HitColumn);
             next >= 0 && DoGetCellIsEmpty(hit.HitNode, next); next = columns.NextVisibleColumn(next))
          cellRight += columns.Item(next)->Width();
    }
    FHintData.DefaultHint.clear();
    TRect nodeRect = NodeDisplayRect(hit.HitNode, hit.HitColumn, false);
    if (FHintMode == hmTooltip) {
      TRect shown;
      if (hit.HitNode->Has(nfMultiline)) {
        shown = nodeRect;
      } else {
        TRect text = NodeDisplayRect(hit.HitNode, hit.HitColumn, true, true);
        // With the text spanning x 120 to 230 and a cell ending at 200 inside a 300-wide client,
        // the text is cut, so the tooltip shows.
        bool cut = text.Right > std::min(cellRight, client.Right) || text.Left < std::max(cellLeft, 0);
        // A tooltip needs the cursor on the text, inside the cell, and text that is actually cut.
        if (!PtInRect(&text, p) || p.x < cellLeft || p.x >= cellRight || !cut)
          return false;
        shown = text;
      }
      Info.HintPos = ClientToScreen(TPoint(shown.Left, shown.Top));
      Info.CursorRect = shown;
    } else {
      // A hint in hmHint mode is valid over the whole cell width and is placed 2 pixels below the
      // node.
      nodeRect.Left = cellLeft;
      nodeRect.Right = cellRight;
      Info.CursorRect = nodeRect;
      Info.HintPos.y = std::max(Info.HintPos.y, ClientToScreen(TPoint(0, nodeRect.Bottom)).y + 2);
    }
    ownWindow = true;
  } else if (FHintMode == hmHintAndDefault) {
    FHintData.DefaultHint = GetShortHint(Hint());
    if (FHintData.DefaultHint.empty())
      return false;
    ownWindow = true;
  } else {
    return false;
  }
  if (ownWindow) {
    Info.HintWindowClass = &TLazyTreeHintWindow::Make;
    FHintData.Tree = this;
    FHintData.Node = hit.HitNode;
    FHintData.Column = hit.HitColumn;
    // The valid rectangle stops the same hint being raised again until the cursor leaves it.
    FHintValidRect = Info.CursorRect;
    Info.HintData = &FHintData;
  }
  return true;
}

void TBaseLazyTree::HandleHintMessage(TMessage& Message)
{
  if (Message.Msg == CM_HINTSHOWPAUSE) {
    auto& pause = reinterpret_cast<TCMHintShowPause&>(Message);
    TPoint cursor;
    GetCursorPos(&cursor);
    // A tooltip shows at once, and so does the next column hint while the mouse stays on the header.
    bool headerAgain = HintWindowGone() && OverHeaderWithHints(ScreenToClient(cursor));
    if ((FHintMode == hmTooltip || headerAgain) && pause.Pause)
      *pause.Pause = 0;
    return;
  }
  auto& show = reinterpret_cast<TCMHintShow&>(Message);
  bool shown = show.HintInfo && HandleHintShow(*show.HintInfo);
  // Result 0 lets the hint show and 1 suppresses it.
  Message.Result = shown ? 0 : 1;
  if (shown)
    ChangeStates({tsHint}, {});
  else
    ChangeStates({}, {tsHint});
}
