// The painters of the parts of a cell: tree lines, expand button, check and
// state images, the drop mark and the rubber band.
#include <algorithm>

#include "controls/vtree/AlphaBlend.h"
#include "controls/vtree/BaseLazyTree.h"
#include "controls/vtree/SharedResources.h"
#include "controls/vtree/TreeThemeDrawing.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/classes/graphics/CustomImageList.h"
#include "platform/win/gdi/gdi.h"
#include "platform/win/win.h"

// One pixel high or wide, ends included, filled with the line pattern brush:
// the pattern's set bits take the background colour, its clear bits the line
// colour.
void TBaseLazyTree::DrawDottedHLine(HDC DC, int X1, int X2, int Y)
{
  // The ends may come in either order; e.g. X1 10 and X2 4 give the rect 4..11, seven pixels with
  // both ends included.
  TRect r(std::min(X1, X2), Y, std::max(X1, X2) + 1, Y + 1);
  FillRect(DC, &r, FDottedBrush);
}

// The vertical twin of DrawDottedHLine, with both ends included.
void TBaseLazyTree::DrawDottedVLine(HDC DC, int Y1, int Y2, int X)
{
  TRect r(X, std::min(Y1, Y2), X + 1, std::max(Y1, Y2) + 1);
  FillRect(DC, &r, FDottedBrush);
}

// Counts as enabled only when neither the node nor the tree is disabled; whether the node is the
// hot node is passed on as well.
int TBaseLazyTree::CheckImageIndex(PLazyNode Node)
{
  bool enabled = !Node->Has(nfDisabled) && Enabled();
  return CheckImageIndexOf(Node->CheckKind, TCheckState(Node->NodeCheckState), enabled, Node == FHotNode);
}

// Draws one level's line piece in the indent column that starts at X. The vertical line runs at
// the middle; the horizontal one runs from the middle to the side facing the content. E.g. Indent
// 18 and X 0: the vertical line is at 9, the horizontal one covers 9-17 left-to-right or 0-8
// right-to-left.
void TBaseLazyTree::PaintLineType(HDC DC, TLTLineType Type, int X, int Top, int Bottom, int Anchor, bool RightToLeft)
{
  int middle = X + int(FIndent) / 2;
  int right = RightToLeft ? X : X + int(FIndent);
  int hLeft = std::min(middle, right), hRight = std::max(middle, right);
  // Spans are half-open (y2 and hRight are exclusive), and an empty span draws nothing.
  auto vertical = [&](int x, int y1, int y2) {
    if (y2 > y1)
      DrawDottedVLine(DC, y1, y2 - 1, x);
  };
  auto horizontal = [&](int y) {
    if (hRight > hLeft)
      DrawDottedHLine(DC, hLeft, hRight - 1, y);
  };
  // ltLeft and ltLeftBottom use the column's outer edge: X, or X+Indent right-to-left.
  int edge = RightToLeft ? X + int(FIndent) : X;
  switch (Type) {
    case ltBottomRight:
      vertical(middle, Anchor, Bottom);
      horizontal(Anchor);
      break;
    case ltTopDown: vertical(middle, Top, Bottom); break;
    case ltTopDownRight:
      vertical(middle, Top, Bottom);
      horizontal(Anchor);
      break;
    case ltRight: horizontal(Anchor); break;
    case ltTopRight:
      vertical(middle, Top, Anchor);
      horizontal(Anchor);
      break;
    case ltLeft: vertical(edge, Top, Bottom); break;
    case ltLeftBottom:
      vertical(edge, Top, Bottom);
      // The bottom edge spans the whole indent column on the last pixel row.
      DrawDottedHLine(DC, X, X + int(FIndent) - 1, Bottom - 1);
      break;
    default: break;
  }
}

void TBaseLazyTree::PaintTreeLines(TLtPaintInfo& Info, int Levels, const std::vector<TLTLineType>& Lines, int Anchor)
{
  HDC dc = Info.Canvas->Handle();
  // Lines must hold at least Levels entries; only the first Levels are copied, and the band mode
  // may rewrite them.
  std::vector<TLTLineType> types(Lines.begin(), Lines.begin() + Levels);
  // The lines take the node's whole height, the row's grid line included, so
  // that they run on unbroken into the next row.
  int bottom = Info.CellRect.Top + int(Info.Node->NodeHeight);
  TColor color = FColors->Color(TreeLineColor);
  if (FLineMode == lmBands && (Info.PaintOptions & ppGridLines)) {
    // Bands: the line types become vertical strips with a bottom edge.
    for (int i = Levels - 1; i >= 0; --i) {
      if (Info.Node->Has(nfExpanded)) {
        types[std::size_t(i)] = ltLeft;
        continue;
      }
      TLTLineType t = types[std::size_t(i)];
      if (t == ltNone || t == ltTopDown) {
        TLTLineType deeper = i + 1 < Levels ? types[std::size_t(i + 1)] : ltNone;
        types[std::size_t(i)] = (deeper != ltNone && deeper != ltTopRight) ? ltLeft : deeper;
      } else if (t != ltLeft && t != ltLeftBottom) {
        types[std::size_t(i)] = ltLeftBottom;
      }
    }
    // Bands take the grid-line colour and end one pixel higher.
    color = FColors->Color(GridLineColor);
    bottom -= 1;
  }
  // The text and background colours feed the pattern brush; both are restored at the end.
  COLORREF oldText = SetTextColor(dc, ColorToRGB(color));
  COLORREF oldBk = SetBkColor(dc, ColorToRGB(Color()));
  // Anchoring the brush at Info.BrushOrigin keeps the dots of neighbouring cells in step.
  SetBrushOrgEx(dc, Info.BrushOrigin.x, Info.BrushOrigin.y, nullptr);
  for (int i = 0; i < Levels; ++i) {
    // Level i's column: Left + Indent*i, or Right - Indent*(i+1) right-to-left. E.g. Indent 18 and
    // Left 0 put level 2 at 36.
    int x = Info.RightToLeft ? Info.CellRect.Right - int(FIndent) * (i + 1) : Info.CellRect.Left + int(FIndent) * i;
    PaintLineType(dc, types[std::size_t(i)], x, Info.CellRect.Top, bottom, Anchor, Info.RightToLeft);
  }
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBk);
}

// Draws the 9 x 9 plus or minus bitmap (minus when expanded), mirrored from the right edge in
// right-to-left mode; a missing bitmap draws nothing.
void TBaseLazyTree::PaintButton(TLtPaintInfo& Info, int ButtonX, int ButtonY)
{
  HBITMAP bitmap = Info.Node->Has(nfExpanded) ? FMinusBM : FPlusBM;
  if (!bitmap)
    return;
  HDC dc = Info.Canvas->Handle();
  // A memory DC holds the bitmap, and the old object is selected back before the DC is deleted;
  // TransparentBlt leaves out the pixels in its key colour.
  HDC source = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(source, bitmap);
  int x = Info.RightToLeft ? Info.CellRect.Right - ButtonX - 9 : Info.CellRect.Left + ButtonX;
  TransparentBlt(dc, x, Info.CellRect.Top + ButtonY, 9, 9, source, 0, 0, 9, 9, 0xFF00FF);
  SelectObject(source, old);
  DeleteDC(source);
}

void TBaseLazyTree::PaintCheckImage(TLtPaintInfo& Info)
{
  // The themed path serves the built-in kinds; if the theme drawing fails, the image-list path
  // below runs.
  if (FStates.Contains(tsUseThemes) && FCheckImageKind != ckCustom) {
    // The index numbers the theme's button states: the theme draws the box
    // into a 17 x 16 cell one pixel left of the image place.
    HDC dc = Info.Canvas->Handle();
    int x = Info.CheckImage.XPos - 1, y = Info.CheckImage.YPos;
    TRect cell(x, y, x + 17, y + 16);
    if (DrawThemedCheckImage(HasWindow() ? Handle() : nullptr, dc, cell, Info.CheckImage.Index)) {
      // Indices from 21 up also get image 4 of the shared utility list drawn over the box.
      if (Info.CheckImage.Index >= 21) {
        TCustomImageList* utilities = SharedUtilityImages();
        ImageList_DrawEx(utilities->Handle(), 4, dc, x, y, 0, 0, CLR_NONE, CLR_DEFAULT, ILD_TRANSPARENT);
      }
      return;
    }
  }
  TCustomImageList* list = CheckImages();
  if (!list || !list->Count())
    return;
  // Uses the list's own blend colour, with clDefault and clNone mapped to the image-list
  // constants; a selected, non-ghosted node takes the focused selection colour (also in popup
  // mode) or the unfocused one.
  COLORREF blend = list->BlendColor() == clDefault ? CLR_DEFAULT
                   : list->BlendColor() == clNone  ? CLR_NONE
                                                   : ColorToRGB(list->BlendColor());
  if (Info.Node->Has(nfSelected) && !Info.CheckImage.Ghosted)
    blend = ColorToRGB(FColors->Color(TreeFocused() || HasPaintOption(toPopupMode) ? FocusedSelectionColor
                                                                                     : UnfocusedSelectionColor));
  ImageList_DrawEx(list->Handle(), Info.CheckImage.Index, Info.Canvas->Handle(), Info.CheckImage.XPos,
                   Info.CheckImage.YPos, 0, 0, ImageList_GetBkColor(list->Handle()), blend, ILD_TRANSPARENT);
}

void TBaseLazyTree::PaintImage(TLtPaintInfo& Info, TLtImageInfo& Image, TCustomImageList* List, bool DoOverlay)
{
  HDC dc = Info.Canvas->Handle();
  bool cut = Info.Node->Has(nfClipMarked) && FStates.Contains(tsCutPending);
  bool withFocus = TreeFocused() || HasPaintOption(toGhostedIfUnfocused);
  bool ghosted = false;
  // A negative overlay index means no overlay; without DoOverlay the node is not even asked.
  int overlay = DoOverlay ? DoGetImageIndex(Info.Node, ikOverlay, Info.Column, ghosted) : -1;
  // Disabled node or tree: the list's disabled drawing, with the DC's text colour put back
  // afterwards.
  if (Info.Node->Has(nfDisabled) || !Enabled()) {
    COLORREF text = GetTextColor(dc);
    if (overlay >= 0)
      List->DrawOverlay(Info.Canvas, Image.XPos, Image.YPos, Image.Index, overlay, false);
    else
      List->Draw(Info.Canvas, Image.XPos, Image.YPos, Image.Index, false);
    SetTextColor(dc, text);
    return;
  }
  UINT style = ILD_TRANSPARENT;
  if (overlay >= 0)
    style |= INDEXTOOVERLAYMASK(UINT(overlay + 1));
  bool selected = Info.Node->Has(nfSelected);
  // Half-blended only with toUseBlendedImages and focus (or toGhostedIfUnfocused), and then for
  // ghosted images, selected ones outside full-row or grid selection, and nodes waiting to be cut.
  if (HasPaintOption(toUseBlendedImages) && withFocus &&
      (Image.Ghosted || (selected && !HasSelectionOption(toFullRowSelect) && !HasMiscOption(toGridExtensions)) || cut))
    style |= ILD_BLEND50;
  if (List->ImageType() == itMask)
    style |= ILD_MASK;
  // A selected image (not ghosted) is tinted with the system's highlight, as
  // the selection around it, also while it waits to be cut; the others, and
  // ghosted ones, fade into the tree's colour.
  COLORREF blend = selected && !Image.Ghosted ? CLR_DEFAULT : ColorToRGB(Color());
  ImageList_DrawEx(List->Handle(), Image.Index, dc, Image.XPos, Image.YPos, 0, 0, ImageList_GetBkColor(List->Handle()),
                   blend, style);
}

void TBaseLazyTree::PaintDropMark(TLtPaintInfo& Info, const TRect& R)
{
  // Draws only for dmAbove or dmBelow: a bar along R's top or bottom edge, inset 2 pixels, with
  // triangular ends pointing into the row; the mark below is a little deeper.
  if (FDropMode != dmAbove && FDropMode != dmBelow)
    return;
  HDC dc = Info.Canvas->Handle();
  int L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom;
  std::vector<TPoint> points;
  if (FDropMode == dmAbove)
    points = {{L + 2, T}, {Rt - 2, T}, {Rt - 2, T + 6}, {Rt - 6, T + 2}, {L + 6, T + 2}, {L + 2, T + 6}};
  else
    points = {{L + 2, B - 1}, {Rt - 2, B - 1}, {Rt - 2, B - 8}, {Rt - 7, B - 3}, {L + 7, B - 3}, {L + 2, B - 8}};
  HBRUSH brush = CreateSolidBrush(ColorToRGB(FColors->Color(DropMarkColor)));
  // With the null pen the polygon is filled without an outline; the brush is deselected before it
  // is deleted.
  HGDIOBJ oldBrush = SelectObject(dc, brush), oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  Polygon(dc, points.data(), int(points.size()));
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
}

void TBaseLazyTree::PaintBand(HDC DC, TRect Band, int ShiftX, TRect Target)
{
  // The dotted band inverts what lies under it (drawn as a focus rectangle);
  // the blended one (also the look of visual styles) is tinted and framed.
  if (FDrawSelectionMode != smBlendedRectangle && !FStates.Contains(tsUseThemes)) {
    COLORREF oldText = SetTextColor(DC, 0xFFFFFF), oldBk = SetBkColor(DC, 0);
    DrawFocusRect(DC, &Band);
    SetTextColor(DC, oldText);
    SetBkColor(DC, oldBk);
    return;
  }
  // Target is compared after moving it by ShiftX, and the overlap is tinted at that place moved
  // back by ShiftX; the frame then covers the whole band.
  OffsetRect(&Target, ShiftX, 0);
  TRect overlap;
  if (IntersectRect(&overlap, &Band, &Target)) {
    OffsetRect(&overlap, -ShiftX, 0);
    BlendRect(nullptr, DC, overlap, TPoint(), int(ColorToRGB(FColors->Color(SelectionRectangleBlendColor))),
              FSelectionBlendFactor, bmConstantAlphaAndColor);
  }
  HBRUSH frame = CreateSolidBrush(ColorToRGB(FColors->Color(SelectionRectangleBorderColor)));
  FrameRect(DC, &Band, frame);
  DeleteObject(frame);
}
