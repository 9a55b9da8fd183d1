// Which node and which part of it lies under a point.
#include <algorithm>

#include "controls/vtree/BaseLazyTree.h"
#include "controls/vtree/LazyTreeHeader.h"
#include "platform/classes/graphics/CustomImageList.h"

// Hit testing: HitTestAt first flags points outside the tree's area, then finds the node under the
// point and initializes it if needed. It also finds the column under the point, widening that
// column's cell across empty neighbours when columns span. The point is then made relative to the
// cell, and the right-to-left or left-to-right helper refines the position. The helpers move a
// running edge across indent, button, margin, check box, state icon and normal icon, each followed
// by 2 pixels. Whatever lies beyond that edge is placed against the label using DoGetNodeWidth and
// the column's alignment.
void TBaseLazyTree::HitTestAt(int X, int Y, bool Relative, TLTHitInfo& HitInfo)
{
  HitInfo = TLTHitInfo();
  int clientWidth = HasWindow() ? ClientWidth() : Width();
  int clientHeight = HasWindow() ? ClientHeight() : Height();
  // Outside flags are tested before scroll offsets are removed. A point counts as outside only
  // beyond the larger of the client size and the scroll range.
  if (X < 0)
    HitInfo.HitPositions += hpToLeft;
  else if (X > std::max(clientWidth, FRangeX))
    HitInfo.HitPositions += hpToRight;
  if (Y < 0)
    HitInfo.HitPositions += hpAbove;
  else if (Y > std::max(clientHeight, RangeY()))
    HitInfo.HitPositions += hpBelow;
  if (Relative) {
    X -= FOffsetX;
    Y -= FOffsetY;
  }
  // A point outside the tree gets only its outside flags, with no node or column.
  if (!HitInfo.HitPositions.Empty())
    return;
  HitInfo.HitNode = NodeAtOffset(Y, false);
  // The hit node is initialized, so its flags and check kind are valid for the tests below.
  if (HitInfo.HitNode && !HitInfo.HitNode->Has(nfInitialized))
    InitializeNode(HitInfo.HitNode);
  int cellWidth = std::max(clientWidth, FRangeX);
  TAlignment alignment = FAlignment;
  bool rightToLeft = UseRightToLeftReading();
  if (UseColumns()) {
    // The column is found also below the last node: a drop or a click there
    // still knows which column it is in.
    int left = 0, right = 0;
    const TLazyTreeColumns& columns = FHeader->Columns();
    HitInfo.HitColumn = columns.ColumnAtX(X, &left, &right);
    // HitColumn stays set even when there is no node, so a drop below the last node still knows
    // its column.
    if (HitInfo.HitColumn == InvalidColumn || !HitInfo.HitNode) {
      HitInfo.HitPositions += hpNowhere;
      return;
    }
    if (HasAutoOption(toAutoSpanColumns)) {
      // Empty neighbours lend their room: first to the left, then to the right.
      while (HitInfo.HitColumn >= 0 && DoGetCellIsEmpty(HitInfo.HitNode, HitInfo.HitColumn)) {
        TColumnIndex previous = columns.PreviousVisibleColumn(HitInfo.HitColumn);
        if (previous < 0)
          break;
        HitInfo.HitColumn = previous;
        left -= columns.Item(previous)->Width();
      }
      for (TColumnIndex next = columns.NextVisibleColumn(HitInfo.HitColumn);
           next >= 0 && DoGetCellIsEmpty(HitInfo.HitNode, next); next = columns.NextVisibleColumn(next))
        right += columns.Item(next)->Width();
    }
    cellWidth = right - left;
    // From here X is measured from the cell's left edge.
    X -= left;
    TLazyTreeColumn* column = columns.Item(HitInfo.HitColumn);
    alignment = column->Alignment();
    rightToLeft = column->UseRightToLeftReading();
  } else if (!HitInfo.HitNode) {
    HitInfo.HitPositions += hpNowhere;
    return;
  }
  HitInfo.HitPositions += hpOnItem;
  if (rightToLeft)
    HitPositionRightToLeft(HitInfo, X, cellWidth, alignment);
  else
    HitPositionLeftToRight(HitInfo, X, cellWidth, alignment);
}

void TBaseLazyTree::HitPositionLeftToRight(TLTHitInfo& HitInfo, int X, int ColumnRight, TAlignment Alignment)
{
  PLazyNode node = HitInfo.HitNode;
  bool isMain = HitInfo.HitColumn == MainColumn();
  bool ghosted;
  int offset = 0;
  // Indent example: FIndent 18, a node at level 1 and toShowRoot give an offset of 36.
  if (isMain)
    offset = int(FIndent) * int(NodeLevel(node) + (HasPaintOption(toShowRoot) ? 1 : 0));
  if (X < offset) {
    // The button occupies the last indent step, X from 18 to 35 in the example above.
    if (HasPaintOption(toShowButtons) && node->Has(nfHasChildren) && X >= offset - int(FIndent))
      HitInfo.HitPositions += hpOnButton;
    return;
  }
  // In report mode, other columns report only hpOnItem.
  if (!isMain && HasMiscOption(toReportMode))
    return;
  offset += FMargin;
  // The check box counts only where a node shows one.
  bool showsCheck = isMain && HasMiscOption(toCheckSupport) && CheckImages() && node->CheckKind != ctNone;
  if (showsCheck) {
    offset += CheckImages()->Width() + 2;
    if (X < offset) {
      // A check box hit replaces the flags with exactly hpOnItem and hpOnCheckBox.
      HitInfo.HitPositions = TLTHitPositions{hpOnItem, hpOnCheckBox};
      return;
    }
  } else if (isMain && X < offset) {
    return;
  }
  if (FStateImages && DoGetImageIndex(node, ikState, HitInfo.HitColumn, ghosted) >= 0) {
    offset += FStateImages->Width() + 2;
    if (X < offset) {
      HitInfo.HitPositions += hpOnStateIcon;
      return;
    }
  }
  if (FImages && DoGetImageIndex(node, ikNormal, HitInfo.HitColumn, ghosted) >= 0) {
    offset += FImages->Width() + 2;
    if (X < offset) {
      HitInfo.HitPositions += hpOnNormalIcon;
      return;
    }
  }
  int width = DoGetNodeWidth(node, HitInfo.HitColumn, Canvas());
  // When the label cannot fit in the remaining room, any point past the icons counts as on the
  // label.
  if (ColumnRight - offset < width) {
    HitInfo.HitPositions += hpOnLabel;
    return;
  }
  switch (Alignment) {
    case taRightJustify:
      HitInfo.HitPositions += X < ColumnRight - width ? hpLeftOfLabel : hpOnLabel;
      break;
    case taCenter: {
      // Centred example: offset 40, column right 200 and label width 60 give a start of 90, so X
      // from 90 to 149 is on the label.
      int start = (offset + ColumnRight - width) / 2;
      HitInfo.HitPositions += X < start ? hpLeftOfLabel : X < start + width ? hpOnLabel : hpRightOfLabel;
      break;
    }
    default:
      HitInfo.HitPositions += X < offset + width ? hpOnLabel : hpRightOfLabel;
      break;
  }
}

void TBaseLazyTree::HitPositionRightToLeft(TLTHitInfo& HitInfo, int X, int ColumnRight, TAlignment Alignment)
{
  PLazyNode node = HitInfo.HitNode;
  bool isMain = HitInfo.HitColumn == MainColumn();
  bool ghosted;
  // Mirrored: the indent is taken off the right edge, and later parts are measured leftward from
  // there.
  if (isMain)
    ColumnRight -= int(FIndent) * int(NodeLevel(node) + (HasPaintOption(toShowRoot) ? 1 : 0));
  if (X >= ColumnRight) {
    // The button lies within one indent step to the right of the shrunken edge.
    if (HasPaintOption(toShowButtons) && node->Has(nfHasChildren) && X <= ColumnRight + int(FIndent))
      HitInfo.HitPositions += hpOnButton;
    return;
  }
  if (!isMain && HasMiscOption(toReportMode))
    return;
  ColumnRight -= FMargin;
  bool showsCheck = isMain && HasMiscOption(toCheckSupport) && CheckImages() && node->CheckKind != ctNone;
  if (showsCheck) {
    ColumnRight -= CheckImages()->Width() + 2;
    if (X > ColumnRight) {
      HitInfo.HitPositions = TLTHitPositions{hpOnItem, hpOnCheckBox};
      return;
    }
  } else if (isMain && X > ColumnRight) {
    return;
  }
  if (FStateImages && DoGetImageIndex(node, ikState, HitInfo.HitColumn, ghosted) >= 0) {
    ColumnRight -= FStateImages->Width() + 2;
    if (X > ColumnRight) {
      HitInfo.HitPositions += hpOnStateIcon;
      return;
    }
  }
  if (FImages && DoGetImageIndex(node, ikNormal, HitInfo.HitColumn, ghosted) >= 0) {
    ColumnRight -= FImages->Width() + 2;
    if (X > ColumnRight) {
      HitInfo.HitPositions += hpOnNormalIcon;
      return;
    }
  }
  int width = DoGetNodeWidth(node, HitInfo.HitColumn, Canvas());
  if (ColumnRight < width) {
    HitInfo.HitPositions += hpOnLabel;
    return;
  }
  // The alignment is mirrored for right-to-left reading.
  ChangeBiDiModeAlignment(Alignment);
  ColumnRight -= width;
  switch (Alignment) {
    case taRightJustify:
      HitInfo.HitPositions += X < ColumnRight ? hpLeftOfLabel : hpOnLabel;
      break;
    case taCenter: {
      // The alignment is mirrored above; the label is centred in the room left after its own width
      // is removed.
      int start = ColumnRight / 2;
      HitInfo.HitPositions += X < start ? hpLeftOfLabel : X < start + width ? hpOnLabel : hpRightOfLabel;
      break;
    }
    default:
      HitInfo.HitPositions += X > width ? hpRightOfLabel : hpOnLabel;
      break;
  }
}
