// The paint pass: rows painted one at a time into a row buffer and copied to
// the target, then the area below the last row.
#include <algorithm>
#include <cmath>

#include "controls/vtree/AlphaBlend.h"
#include "controls/vtree/BaseLazyTree.h"
#include "controls/vtree/LazyTreeHeader.h"
#include "controls/vtree/LazyTreeUtils.h"
#include "controls/vtree/NodeWalk.h"
#include "platform/base/ModuleLoader.h"
#include "platform/base/MulDiv.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/classes/graphics/Font.h"
#include "platform/classes/graphics/CustomImageList.h"
#include "platform/visualstyles/VisualStyles.h"
#include "platform/win/gdi/gdi.h"
#include "platform/win/win.h"

namespace {

// Width and height in pixels of the plus and minus button bitmaps. NodeVerticalAnchor also uses it
// as the image height when only buttons are shown, and PaintCell uses it to centre the button in
// an indent step.
constexpr int kButtonSize = 9;
// Colour that fills each button bitmap before its picture is drawn, and again before a theme glyph
// is drawn over it.
constexpr COLORREF kButtonKey = 0xFF00FF;

// A one-row 32-bit buffer that keeps its bitmap while the row height stays.
class TRowBuffer {
public:
  // The memory DC is made at once but holds no bitmap of this class until Resize is first called.
  // Callers draw only on the DC that Resize returns.
  TRowBuffer() : FDC(CreateCompatibleDC(nullptr)) {}
  // Puts the DC's own first bitmap back before deleting the row bitmap and the DC, because a
  // bitmap still selected into a DC is not deleted.
  ~TRowBuffer()
  {
    if (FOld)
      SelectObject(FDC, FOld);
    if (FBitmap)
      DeleteObject(FBitmap);
    DeleteDC(FDC);
  }
  // Makes a new DIB only when the size differs from the last call, so rows of equal height reuse
  // one bitmap. The negative biHeight makes the DIB top-down, so y 0 is the top row. Sizes below 1
  // are clamped to 1 pixel, but the requested size is what gets stored: Resize(0, 20) builds a 1 x
  // 20 bitmap and records width 0.
  HDC Resize(int Width, int Height)
  {
    if (Width != FWidth || Height != FHeight) {
      BITMAPINFO info{};
      info.bmiHeader.biWidth = std::max(1, Width);
      info.bmiHeader.biHeight = -std::max(1, Height);
      info.bmiHeader.biBitCount = 32;
      void* bits = nullptr;
      HBITMAP bitmap = CreateDIBSection(FDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
      // The bitmap selected before the first resize is kept only once, so the destructor can
      // reselect it.
      HGDIOBJ old = SelectObject(FDC, bitmap);
      if (!FOld)
        FOld = old;
      // The previous row bitmap is deleted only after the new one has replaced it in the DC.
      if (FBitmap)
        DeleteObject(FBitmap);
      FBitmap = bitmap;
      FWidth = Width;
      FHeight = Height;
    }
    return FDC;
  }
  HDC DC() const { return FDC; }

private:
  HDC FDC;
  HBITMAP FBitmap = nullptr;
  HGDIOBJ FOld = nullptr;
  int FWidth = 0, FHeight = 0;
};

// A 9 x 9 button picture of the library's resources, drawn at (0, 0).
void CopyButtonResource(HDC DC, const char* Name)
{
  // Loads the named bitmap from the module's resources. Without it the DC is left as it was, which
  // for PrepareButtonBitmaps is the key-colour fill.
  HBITMAP picture = static_cast<HBITMAP>(LoadImage(HInstance(), Name, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
  if (!picture)
    return;
  HDC source = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(source, picture);
  // Only the top-left 9 x 9 pixels of the resource are copied.
  BitBlt(DC, 0, 0, kButtonSize, kButtonSize, source, 0, 0, SRCCOPY);
  SelectObject(source, old);
  DeleteDC(source);
  DeleteObject(picture);
}

// (Indent - button) / 2, rounded to nearest with ties to even.
int HalfRoundedEven(int Value)
{
  // std::nearbyint rounds in the current rounding mode, which by default is to nearest with ties
  // to even. For example 9 / 2 = 4.5 gives 4, 11 / 2 = 5.5 gives 6, and -1 / 2 gives 0.
  return int(std::nearbyint(double(Value) / 2.0));
}

}  // namespace

// False when no window handle exists yet, so painting off-screen never counts as focused.
bool TBaseLazyTree::TreeFocused()
{
  return HasWindow() && GetFocus() == Handle();
}

// Returns the y inside the node's row that lines, images and the button are centred on, and sets
// ButtonY to the top of the 9-pixel button there. With naFromTop or naFromBottom, LineAlignment is
// a pixel distance from that edge. Otherwise it is a percentage of the free height. For height 20,
// a 16-pixel image list and 50%, the anchor is MulDiv(4, 50, 100) + 8 = 10 and ButtonY is 6.
int TBaseLazyTree::NodeVerticalAnchor(PLazyNode Node, int& ButtonY)
{
  int height = Node->NodeHeight;
  int anchor;
  switch (FNodeAlignment) {
    case naFromBottom: anchor = height - Node->LineAlignment; break;
    case naFromTop: anchor = Node->LineAlignment; break;
    default: {
      int imageHeight = 0;
      if (FImages)
        imageHeight = FImages->Height();
      else if (FStateImages)
        imageHeight = FStateImages->Height();
      else if (HasPaintOption(toShowButtons))
        imageHeight = kButtonSize;
      // Without any image height the percentage applies to the whole row: for height 20 at 50% the
      // anchor is 10.
      if (imageHeight)
        anchor = MulDiv(height - imageHeight, Node->LineAlignment, 100) + imageHeight / 2;
      else
        anchor = MulDiv(height, Node->LineAlignment, 100);
      break;
    }
  }
  ButtonY = anchor - kButtonSize / 2;
  return anchor;
}

// Fills LineImage with one entry per indent step: NodeLevel, plus one when the root is shown. It
// returns how many ancestors below FRoot are selected. The count is made before the tree-line
// check, so ppSelectedOnly painting gets it even when lines are off. Entries are left ltNone when
// lines are off.
int TBaseLazyTree::TreeLineImage(PLazyNode Node, std::vector<TLTLineType>& LineImage)
{
  int selected = 0;
  unsigned level = NodeLevel(Node);
  bool showRoot = HasPaintOption(toShowRoot);
  std::size_t levels = level + (showRoot ? 1 : 0);
  LineImage.assign(levels, ltNone);
  for (PLazyNode p = Node->ParentNode; p != FRoot; p = p->ParentNode)
    if (p->Has(nfSelected))
      ++selected;
  if (!HasPaintOption(toShowTreeLines) || levels == 0)
    return selected;
  // From the node's own level up to the top-level ancestor.
  std::size_t index = levels - 1;
  PLazyNode n = Node;
  if (level > 0) {
    LineImage[index] = HasShownFollowingSibling(n) ? ltTopDownRight : ltTopRight;
    n = n->ParentNode;
    // Stops at index 1 when the root is shown, because entry 0 is filled from the top-level
    // ancestor afterwards.
    while (index > (showRoot ? 1u : 0u) && n != FRoot && n->ParentNode != FRoot) {
      --index;
      LineImage[index] = HasShownFollowingSibling(n) ? ltTopDown : ltNone;
      n = n->ParentNode;
    }
  }
  if (showRoot) {
    // n is now the top-level ancestor (or the node itself).
    if (level == 0) {
      bool first = IsFirstShownChild(FRoot, Node), last = IsLastShownChild(FRoot, Node);
      // A top-level node gets a connector shape chosen by whether it is the first and/or last
      // shown child. A single top-level node gets ltRight only.
      LineImage[0] = first && last ? ltRight : last ? ltTopRight : first ? ltBottomRight : ltTopDownRight;
    } else {
      LineImage[0] = HasShownFollowingSibling(n) ? ltTopDown : ltNone;
    }
  }
  return selected;
}

// Rebuilds the plus and minus button bitmaps when Buttons is set, and the tree-line pattern brush
// when Lines is set. Each old handle is deleted before its replacement is made. PaintTreeArea
// calls this lazily when a handle is missing.
void TBaseLazyTree::PrepareButtonBitmaps(bool Buttons, bool Lines)
{
  if (Buttons) {
    // One pass per button bitmap. The plus flag decides the picture and theme glyph for each pass.
    for (HBITMAP* bm : {&FPlusBM, &FMinusBM}) {
      if (*bm)
        DeleteObject(*bm);
      bool plus = bm == &FPlusBM;
      BITMAPINFO info{};
      info.bmiHeader.biWidth = kButtonSize;
      info.bmiHeader.biHeight = -kButtonSize;
      info.bmiHeader.biBitCount = 32;
      void* bits = nullptr;
      HDC dc = CreateCompatibleDC(nullptr);
      *bm = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
      HGDIOBJ old = SelectObject(dc, *bm);
      TRect all(0, 0, kButtonSize, kButtonSize);
      FillSolid(dc, all, TColor(kButtonKey));
      COLORREF text = ColorToRGB(Font()->Color());
      if (FButtonStyle == bsTriangle) {
        HBRUSH brush = CreateSolidBrush(0);
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
        // Black filled triangles: the plus shape points right, the minus shape points down.
        TPoint minus[3] = {{0, 2}, {8, 2}, {4, 6}}, plusPts[3] = {{2, 0}, {6, 4}, {2, 8}};
        Polygon(dc, plus ? plusPts : minus, 3);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(brush);
      } else if (FButtonFillMode == fmShaded) {
        CopyButtonResource(dc, plus ? "LT_XPBUTTONPLUS" : "LT_XPBUTTONMINUS");
      } else {
        // A square outline in the tree-line colour, filled as the mode says,
        // with the bars in the font colour.
        if (FButtonFillMode == fmTreeColor)
          FillSolid(dc, all, Color());
        else if (FButtonFillMode == fmWindowColor)
          FillSolid(dc, all, clWindow);
        // The frame goes over the whole 9 x 9 square after the optional fill. The horizontal bar
        // runs from x 2 to 6 on row 4, and plus adds the vertical bar in column 4 from y 2 to 6.
        HBRUSH frame = CreateSolidBrush(ColorToRGB(FColors->Color(TreeLineColor)));
        FrameRect(dc, &all, frame);
        DeleteObject(frame);
        TRect bar(2, kButtonSize / 2, kButtonSize - 2, kButtonSize / 2 + 1);
        FillSolid(dc, bar, TColor(text));
        if (plus) {
          TRect vertical(kButtonSize / 2, 2, kButtonSize / 2 + 1, kButtonSize - 2);
          FillSolid(dc, vertical, TColor(text));
        }
      }
      // With visual styles the theme's tree-view glyphs replace the tree's own.
      if (FStates.Contains(tsUseThemes))
        if (HTHEME theme = OpenThemeData(HasWindow() ? Handle() : nullptr, u"TREEVIEW")) {
          FillSolid(dc, all, TColor(kButtonKey));
          DrawThemeBackground(theme, dc, TVP_GLYPH, plus ? GLPS_CLOSED : GLPS_OPENED, &all, nullptr);
          CloseThemeData(theme);
        }
      // The scratch DC is freed, but the bitmap stays owned by FPlusBM or FMinusBM.
      SelectObject(dc, old);
      DeleteDC(dc);
    }
  }
  if (Lines) {
    if (FDottedBrush)
      DeleteObject(FDottedBrush);
    // Eight rows of an 8 x 8 monochrome bitmap, one WORD each, since monochrome rows are
    // word-aligned. Alternating 0x55 and 0xAA gives a checkerboard of dots, and lsSolid gives all
    // zero bits.
    WORD pattern[8];
    for (int i = 0; i < 8; ++i)
      pattern[i] = FLineStyle == lsSolid ? 0 : (i % 2 ? 0xAA : 0x55);
    const void* bits = pattern;
    // A custom style lets DoGetLineStyle point bits at other pattern data, which CreateBitmap
    // reads immediately.
    if (FLineStyle == lsCustomStyle)
      DoGetLineStyle(bits);
    HBITMAP mono = CreateBitmap(8, 8, 1, 1, bits);
    // The brush keeps its own copy of the pattern, so the bitmap can be deleted straight after.
    FDottedBrush = CreatePatternBrush(mono);
    DeleteObject(mono);
  }
}

// Does nothing for an empty clip rectangle. Otherwise it hands PaintTreeArea every pass option
// except ppSelectedOnly and ppMainOnly.
void TBaseLazyTree::Paint()
{
  TRect update = Canvas()->ClipRect();
  if (update.IsEmpty())
    return;
  // Subtracting the offsets turns the client rectangle into tree coordinates: with FOffsetY -100,
  // client row 0 is row 100 of the tree.
  TRect window = update;
  OffsetRect(&window, -FOffsetX, -FOffsetY);
  PaintTreeArea(Canvas(), window, update.TopLeft(), ppBackground | ppColumnColor | ppFocusRect | ppSelection |
                                                        ppDropMark | ppGridLines);
}

// The tree keeps a copy of the picture: the caller may free its own at once.
void TBaseLazyTree::SetBackground(HBITMAP Value)
{
  // Clearing an already empty background neither invalidates nor copies.
  if (!Value && !FBackground)
    return;
  // The copy is taken before the old bitmap is deleted, so passing the current FBackground itself
  // still copies from a live bitmap.
  HBITMAP copy = CopyOfBitmap(Value);
  if (FBackground)
    DeleteObject(FBackground);
  FBackground = copy;
  if (HasWindow())
    Invalidate();
}

// Repaints only when the offset really changes.
void TBaseLazyTree::SetBackgroundOffset(int X, int Y)
{
  if (X == FBackgroundOffsetX && Y == FBackgroundOffsetY)
    return;
  FBackgroundOffsetX = X;
  FBackgroundOffsetY = Y;
  if (HasWindow())
    Invalidate();
}

// Tiles FBackground over R, shifted by Offset plus the stored background offset, so the picture
// stays fixed to content coordinates. Nothing is drawn when there is no usable bitmap.
void TBaseLazyTree::TileBackground(HDC DC, const TRect& R, TPoint Offset)
{
  BITMAP info{};
  if (!FBackground || !GetObject(FBackground, sizeof(info), &info) || info.bmWidth < 1 || info.bmHeight < 1)
    return;
  // bmHeight can be negative for top-down bitmaps, hence abs.
  int w = info.bmWidth, h = std::abs(int(info.bmHeight));
  // A modulo that stays non-negative for negative inputs: wrap(-3, 16) is 13.
  auto wrap = [](int v, int m) { return ((v % m) + m) % m; };
  HDC source = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(source, FBackground);
  for (int y = R.Top; y < R.Bottom;) {
    int sy = wrap(y + Offset.y + FBackgroundOffsetY, h);
    int th = std::min<int>(h - sy, R.Bottom - y);
    for (int x = R.Left; x < R.Right;) {
      int sx = wrap(x + Offset.x + FBackgroundOffsetX, w);
      // Each blit stops at the tile's edge or the area's edge. With w 16, R.Left 0 and a total
      // shift of 5, the first piece copies source x 5 to 15 into x 0 to 10, and the next starts at
      // x 11 from source x 0.
      int tw = std::min<int>(w - sx, R.Right - x);
      BitBlt(DC, x, y, tw, th, source, sx, sy, SRCCOPY);
      x += tw;
    }
    y += th;
  }
  SelectObject(source, old);
  DeleteDC(source);
}

// DoBeforeItemErase may change both the colour and the action. Any action other than eaColor or
// eaDefault leaves the row unpainted here, but DoAfterItemErase still runs.
void TBaseLazyTree::EraseRow(TLtPaintInfo& Info, const TRect& R)
{
  TColor color = Color();
  TItemEraseAction action = eaDefault;
  HDC dc = Info.Canvas->Handle();
  DoBeforeItemErase(Info.Canvas, Info.Node, R, color, action);
  if (action == eaColor) {
    FillSolid(dc, R, color);
  } else if (action == eaDefault) {
    if (FUseBackground) {
      // Buffer x plus the window's left edge is the content x.
      TileBackground(dc, R, Info.ContentOrigin);
    } else if (Info.Node->Has(nfSelected) && HasSelectionOption(toFullRowSelect) && (Info.PaintOptions & ppSelection)) {
      FillSolid(dc, R, Color());
      bool focused = TreeFocused() || HasPaintOption(toPopupMode);
      HBRUSH brush = CreateSolidBrush(
          ColorToRGB(FColors->Color(focused ? FocusedSelectionColor : UnfocusedSelectionColor)));
      HPEN pen = CreatePen(PS_SOLID, 1,
                           ColorToRGB(FColors->Color(focused ? FocusedSelectionBorderColor : UnfocusedSelectionBorderColor)));
      HGDIOBJ oldBrush = SelectObject(dc, brush), oldPen = SelectObject(dc, pen);
      // Leaves the row's last pixel line, where PaintCell draws the horizontal grid line, outside
      // the rounded rectangle.
      int bottom = R.Bottom - (HasPaintOption(toShowHorzGridLines) ? 1 : 0);
      RoundRect(dc, R.Left, R.Top, R.Right, bottom, FSelectionCurveRadius, FSelectionCurveRadius);
      SelectObject(dc, oldBrush);
      SelectObject(dc, oldPen);
      DeleteObject(brush);
      DeleteObject(pen);
    } else {
      FillSolid(dc, R, Color());
    }
  }
  DoAfterItemErase(Info.Canvas, Info.Node, R);
}

// Paints the column colour, then the selection or drop-target highlight and the focus rectangle
// for one cell. R is the content rectangle, narrowed here to the node's width.
void TBaseLazyTree::PaintCellSelection(TLtPaintInfo& Info, TRect R)
{
  HDC dc = Info.Canvas->Handle();
  if ((Info.PaintOptions & ppColumnColor) && Info.Column >= 0)
    FillSolid(dc, Info.CellRect, FHeader->Columns().Item(Info.Column)->Color());
  DoBeforeCellPaint(Info.Canvas, Info.Node, Info.Column, Info.CellRect);
  // When another column holds the focus and full-row selection is off, this cell gets its column
  // colour and the before-paint event only.
  if (Info.Column != FFocusedColumn && !HasSelectionOption(toFullRowSelect) && FFocusedColumn > NoColumn)
    return;
  if (!HasMiscOption(toGridExtensions) && Info.NodeWidth < R.Width()) {
    TAlignment a = Info.Alignment;
    if (a == taLeftJustify)
      R.Right = R.Left + Info.NodeWidth;
    else if (a == taRightJustify)
      R.Left = R.Right - Info.NodeWidth;
    else {
      // Centred case: for R width 100 and NodeWidth 40, the highlight spans R.Left + 30 to R.Left
      // + 70.
      R.Left += (R.Width() - Info.NodeWidth) / 2;
      R.Right = R.Left + Info.NodeWidth;
    }
  }
  bool focused = TreeFocused() || HasPaintOption(toPopupMode);
  if (Info.PaintOptions & ppSelection) {
    TColor fill = clNone, border = clNone;
    // The drop target's colours win over the selection colours. In modes other than dmOnNode they
    // are used only when the node is also selected.
    if (Info.Node == FDropTargetNode && (FDropMode == dmOnNode || Info.Node->Has(nfSelected))) {
      fill = FColors->Color(DropTargetColor);
      border = FColors->Color(DropTargetBorderColor);
    } else if (Info.Node->Has(nfSelected)) {
      fill = FColors->Color(focused ? FocusedSelectionColor : UnfocusedSelectionColor);
      border = FColors->Color(focused ? FocusedSelectionBorderColor : UnfocusedSelectionBorderColor);
    }
    TRect sel = (HasMiscOption(toGridExtensions) || HasSelectionOption(toFullRowSelect)) ? Info.CellRect : R;
    if (fill != clNone && !sel.IsEmpty()) {
      if (HasPaintOption(toUseBlendedSelection)) {
        TRect clipped;
        // The blended fill is clipped to the cell so it cannot tint neighbouring cells.
        IntersectRect(&clipped, &sel, &Info.CellRect);
        BlendRect(nullptr, dc, clipped, TPoint(), int(ColorToRGB(fill)), FSelectionBlendFactor,
                  bmConstantAlphaAndColor);
      } else {
        HBRUSH brush = CreateSolidBrush(ColorToRGB(fill));
        HPEN pen = CreatePen(PS_SOLID, 1, ColorToRGB(border));
        HGDIOBJ oldBrush = SelectObject(dc, brush), oldPen = SelectObject(dc, pen);
        RoundRect(dc, sel.Left, sel.Top, sel.Right, sel.Bottom, FSelectionCurveRadius, FSelectionCurveRadius);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(brush);
        DeleteObject(pen);
      }
    }
  }
  if ((Info.PaintOptions & ppFocusRect) && Info.Node == FFocusedNode && Info.Column == FFocusedColumn && focused) {
    TRect frame = HasMiscOption(toGridExtensions) ? Info.CellRect : R;
    // Text and background colours are fixed to white and black while the focus rectangle is drawn,
    // then restored so the cell's text keeps its own colours.
    COLORREF oldText = SetTextColor(dc, 0xFFFFFF), oldBk = SetBkColor(dc, 0);
    DrawFocusRect(dc, &frame);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBk);
  }
}

// Paints the rows in Window (tree coordinates) onto TargetCanvas at Target. Each visible node is
// drawn into a reused row buffer, which is then blitted, and the area below the last node is
// passed to PaintRemainingArea. tsPainting is set for the whole pass and cleared at the end.
void TBaseLazyTree::PaintTreeArea(TCanvas* TargetCanvas, TRect Window, TPoint Target, PaintPassOptions PaintOptions)
{
  ChangeStates({tsPainting}, {});
  DoBeforePaint(TargetCanvas);
  if (!FPlusBM)
    PrepareButtonBitmaps(true, false);
  if (!FDottedBrush)
    PrepareButtonBitmaps(false, true);
  // Popup mode paints as if the tree had the focus: its selection shows.
  bool focusedLook = TreeFocused() || HasPaintOption(toPopupMode);
  if (HasPaintOption(toAlwaysHideSelection) || (!focusedLook && HasPaintOption(toHideSelection)))
    PaintOptions &= std::uint8_t(~ppSelection);
  if (HasPaintOption(toHideFocusRect))
    PaintOptions &= std::uint8_t(~ppFocusRect);
  bool band = IsMouseSelecting();
  // The band rectangle is normalised because FNewSelRect can be dragged in any direction.
  TRect bandRect = band ? TRect(std::min(FNewSelRect.Left, FNewSelRect.Right), std::min(FNewSelRect.Top, FNewSelRect.Bottom),
                                std::max(FNewSelRect.Left, FNewSelRect.Right), std::max(FNewSelRect.Top, FNewSelRect.Bottom))
                         : TRect();
  band = band && !bandRect.IsEmpty();
  FUseBackground = (PaintOptions & ppBackground) && HasPaintOption(toShowBackground) && FBackground;
  HDC target = TargetCanvas->Handle();
  int width = Window.Width();
  int nodeTop = 0;
  PLazyNode node = NodeAtOffset(Window.Top, false, &nodeTop);
  // The first node may start above Window.Top. With Window.Top 100, node top 90 and Target.y 0,
  // rowTop is -10, so the row's top 10 pixels fall above the target.
  int rowTop = Target.y + nodeTop - Window.Top;
  int bottom = Target.y + Window.Height();
  // Row rectangles span at least the client width, even when the content is narrower.
  int contentWidth = std::max<int>(HasWindow() ? ClientWidth() : Width(), FRangeX);
  TRowBuffer buffer;
  TCanvas canvas;
  std::vector<TLTLineType> lines;
  bool rtl = UseRightToLeftReading();

  while (node && rowTop < bottom) {
    if (!node->Has(nfInitialized))
      InitializeNode(node);
    int height = int(NodeHeightOf(node));
    int selectedOnPath = TreeLineImage(node, lines);
    int levels = int(lines.size());
    // In ppSelectedOnly passes, rows that are not selected and have no selected ancestor are
    // skipped but still move rowTop down.
    bool paintRow = !(PaintOptions & ppSelectedOnly) || node->Has(nfSelected) || selectedOnPath > 0;
    if (paintRow && height > 0) {
      HDC dc = buffer.Resize(width, height);
      canvas.SetHandle(dc);
      // The brush origin follows content-coordinate parity so dotted patterns line up across rows
      // and scroll positions.
      SetBrushOrgEx(dc, Window.Left % 2, nodeTop % 2, nullptr);
      TLtPaintInfo info;
      info.Canvas = &canvas;
      info.Node = node;
      info.Column = NoColumn;
      info.RightToLeft = rtl;
      info.BrushOrigin = TPoint(Window.Left % 2, nodeTop % 2);
      info.ContentOrigin = TPoint(Window.Left, nodeTop);
      // Buffer coordinates: content x minus the window's left edge.
      TRect row(-Window.Left, 0, contentWidth - Window.Left, height);
      int buttonY = 0;
      int anchor = NodeVerticalAnchor(node, buttonY);
      // A true result from DoBeforeItemPaint means the owner painted the row. Erasing, cells and
      // the drop mark are then skipped, but the band and the blit still happen.
      if (!DoBeforeItemPaint(&canvas, node, row)) {
        info.PaintOptions = PaintOptions;
        EraseRow(info, row);
        if (UseColumns()) {
          const TLazyTreeColumns& columns = FHeader->Columns();
          std::vector<TColumnIndex> visible = columns.VisibleColumns();
          // The increment jumps to next, which the span step may move past several columns. A
          // continue before that step falls through to i + 1.
          for (std::size_t i = 0, next = 1; i < visible.size(); i = next, next = i + 1) {
            TLazyTreeColumn* column = columns.Item(visible[i]);
            TRect cell(column->Left() - Window.Left, 0, column->Left() + column->Width() - Window.Left, height);
            // Visible columns come left to right, so once a cell starts beyond the buffer no later
            // one can show.
            if (cell.Left >= width)
              break;
            if ((PaintOptions & ppMainOnly) && visible[i] != MainColumn())
              continue;
            // The cell span step: a cell may take in the columns after it.
            int cellWidth = column->Width();
            TColumnIndex after = DetermineNextColumn(node, visible[i], column->UseRightToLeftReading(), cellWidth);
            // When DetermineNextColumn returns a column that is not in the visible list, or a
            // negative index, next becomes the list size and this cell ends the row.
            next = after >= 0 ? std::size_t(std::find(visible.begin(), visible.end(), after) - visible.begin())
                              : visible.size();
            cell.Right = cell.Left + cellWidth;
            if (cell.Right <= 0)
              continue;
            info.Column = visible[i];
            info.RightToLeft = column->UseRightToLeftReading();
            info.Alignment = column->Alignment();
            info.CellRect = cell;
            // LastColumn is true when no later visible cell follows, which decides the vertical
            // grid line with hoAutoResize.
            PaintCell(info, row, levels, lines, anchor, buttonY, next >= visible.size());
          }
        } else {
          info.Column = NoColumn;
          info.RightToLeft = rtl;
          info.Alignment = FAlignment;
          info.CellRect = row;
          PaintCell(info, row, levels, lines, anchor, buttonY, true);
        }
        DoAfterItemPaint(&canvas, node, row);
        if (node == FDropTargetNode && HasPaintOption(toShowDropmark) && (PaintOptions & ppDropMark))
          PaintDropMark(info, row);
      }
      if (band) {
        TRect inRow = bandRect;
        // The band is moved into buffer coordinates of this row and painted over the finished row
        // before the copy.
        OffsetRect(&inRow, -Window.Left, -nodeTop);
        PaintBand(dc, inRow, 0, TRect(0, 0, width, height));
      }
      BitBlt(target, Target.x, rowTop, width, height, dc, 0, 0, SRCCOPY);
      // The canvas is detached before the buffer's bitmap can change or be freed.
      canvas.SetHandle(nullptr);
    }
    rowTop += height;
    nodeTop += height;
    node = NextVisibleNode(node);
  }
  // nodeTop is now the tree y just below the last node, which becomes the top of the remaining
  // area.
  if (rowTop < bottom)
    PaintRemainingArea(TargetCanvas, Window, TPoint(Target.x, rowTop), nodeTop, PaintOptions);
  DoAfterPaint(TargetCanvas);
  ChangeStates({}, {tsPainting});
}

// Paints one cell of Row. Info.PaintOptions is changed locally for editing and column colour and
// restored at the end, so one cell's changes never reach the next.
void TBaseLazyTree::PaintCell(TLtPaintInfo& Info, const TRect& Row, int Levels, const std::vector<TLTLineType>& Lines,
                              int Anchor, int ButtonY, bool LastColumn)
{
  PLazyNode node = Info.Node;
  HDC dc = Info.Canvas->Handle();
  std::uint8_t rowOptions = Info.PaintOptions;
  bool columns = UseColumns();
  bool isMain = Info.Column == MainColumn();
  bool rtl = Info.RightToLeft;
  if (Info.RightToLeft)
    ChangeBiDiModeAlignment(Info.Alignment);
  // The cell being edited shows no selection highlight.
  if (node == FFocusedNode && Info.Column == FFocusedColumn && FStates.Contains(tsEditing))
    Info.PaintOptions &= std::uint8_t(~ppSelection);
  if (!columns || (node->Has(nfSelected) && HasSelectionOption(toFullRowSelect) && (Info.PaintOptions & ppSelection)) ||
      FHeader->Columns().Item(Info.Column)->Options().Contains(coParentColor))
    Info.PaintOptions &= std::uint8_t(~ppColumnColor);
  int saved = 0;
  // With columns, drawing is clipped to the cell between SaveDC and RestoreDC, so spilling text or
  // images cannot reach other cells.
  if (columns) {
    saved = SaveDC(dc);
    IntersectClipRect(dc, Info.CellRect.Left, Info.CellRect.Top, Info.CellRect.Right, Info.CellRect.Bottom);
  }
  Info.NodeWidth = DoGetNodeWidth(node, Info.Column, Info.Canvas);
  Info.ContentRect = Info.CellRect;
  Info.CheckImage = Info.StateImage = Info.NormalImage = TLtImageInfo();
  // Only the main column is indented, by FIndent per level.
  int indentWidth = isMain ? Levels * int(FIndent) : 0;
  // Images from the reading start: check (main column only), state, normal.
  int start = FMargin + indentWidth;
  // Images are laid out from the reading start with a 2-pixel gap. With FMargin 4, Levels 2 and
  // FIndent 18, a 16-pixel image sits at offset 40 and the next one at 58. With right-to-left
  // reading the same offsets count from the right edge.
  auto place = [&](TLtImageInfo& image, TCustomImageList* list, int index, bool ghosted) {
    image.Index = index;
    image.Ghosted = ghosted;
    image.XPos = rtl ? Info.CellRect.Right - start - list->Width() : Info.CellRect.Left + start;
    image.YPos = Anchor - list->Height() / 2;
    start += list->Width() + 2;
  };
  bool ghosted = false;
  if (isMain && HasMiscOption(toCheckSupport) && CheckImages() && node->CheckKind != ctNone) {
    int index = CheckImageIndex(node);
    if (index >= 0)
      place(Info.CheckImage, CheckImages(), index, false);
  }
  if (FStateImages) {
    int index = DoGetImageIndex(node, ikState, Info.Column, ghosted);
    if (index >= 0)
      place(Info.StateImage, FStateImages, index, ghosted);
  }
  if (FImages) {
    int index = DoGetImageIndex(node, node->Has(nfSelected) ? ikSelected : ikNormal, Info.Column, ghosted);
    if (index >= 0)
      place(Info.NormalImage, FImages, index, ghosted);
  }
  // The content rectangle begins after the last placed image.
  if (rtl)
    Info.ContentRect.Right = Info.CellRect.Right - start;
  else
    Info.ContentRect.Left = Info.CellRect.Left + start;
  if (Info.PaintOptions & ppGridLines) {
    if (HasPaintOption(toShowHorzGridLines)) {
      // In lmBands mode the horizontal grid line leaves out the indent of the main column.
      int skip = isMain && FLineMode == lmBands ? indentWidth : 0;
      TRect line(Info.CellRect.Left + (rtl ? 0 : skip), Info.CellRect.Bottom - 1, Info.CellRect.Right - (rtl ? skip : 0),
                 Info.CellRect.Bottom);
      FillSolid(dc, line, FColors->Color(GridLineColor));
      Info.CellRect.Bottom--;
      Info.ContentRect.Bottom--;
    }
    // With hoAutoResize the last column gets no vertical line. An empty right-to-left cell skips
    // the line but still gives up its last pixel column.
    if (columns && HasPaintOption(toShowVertGridLines) && (!FHeader->Options().Contains(hoAutoResize) || !LastColumn)) {
      if (!(rtl && DoGetCellIsEmpty(node, Info.Column))) {
        TRect line(Info.CellRect.Right - 1, Info.CellRect.Top, Info.CellRect.Right, Row.Bottom);
        FillSolid(dc, line, FColors->Color(GridLineColor));
      }
      Info.CellRect.Right--;
      Info.ContentRect.Right--;
    }
  }
  PaintCellSelection(Info, Info.ContentRect);
  if (isMain) {
    if (HasPaintOption(toShowTreeLines))
      PaintTreeLines(Info, Levels, Lines, Anchor);
    if (HasPaintOption(toShowButtons) && node->Has(nfHasChildren) &&
        !(HasAutoOption(toAutoHideButtons) && node->Has(nfChildrenHidden))) {
      // Centres the button in the last indent step: with Levels 2 and FIndent 18, buttonX is 36 +
      // 4 - 18 = 22.
      int buttonX = Levels * int(FIndent) + HalfRoundedEven(int(FIndent) - kButtonSize) - int(FIndent);
      PaintButton(Info, buttonX, ButtonY);
    }
    if (Info.CheckImage.Index >= 0)
      PaintCheckImage(Info);
  }
  if (Info.StateImage.Index >= 0)
    PaintImage(Info, Info.StateImage, FStateImages, false);
  if (Info.NormalImage.Index >= 0)
    PaintImage(Info, Info.NormalImage, FImages, true);
  // Counts each cell that reaches this point, including cells whose text the editor covers.
  ++FPaintEventCount;
  // The editor shows the text of the cell it edits; every other cell paints its own.
  if (!(FStates.Contains(tsEditing) && node == FFocusedNode && Info.Column == FEditColumn))
    DoPaintNode(Info);
  DoAfterCellPaint(Info.Canvas, node, Info.Column, Info.CellRect);
  if (columns)
    RestoreDC(dc, saved);
  Info.PaintOptions = rowOptions;
}

// Paints the area between Top and Window.Bottom (tree coordinates) at TargetPt, through its own
// buffer: owner background, tiled picture, column colours or plain colour, then the selection
// band.
void TBaseLazyTree::PaintRemainingArea(TCanvas* Target, TRect Window, TPoint TargetPt, int Top, std::uint8_t Options)
{
  int height = Window.Bottom - Top;
  if (height <= 0)
    return;
  TRowBuffer buffer;
  HDC dc = buffer.Resize(Window.Width(), height);
  TCanvas canvas;
  canvas.SetHandle(dc);
  TRect area(0, 0, Window.Width(), height);
  TRect r(Window.Left, Top, Window.Right, Window.Bottom);
  // The owner is given the area in content coordinates: the buffer's origin
  // is moved so that what it paints there lands in the buffer.
  SetWindowOrgEx(dc, Window.Left, Top, nullptr);
  bool handled = DoPaintBackground(&canvas, r);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  if (!handled) {
    if (FUseBackground) {
      TileBackground(dc, area, TPoint(Window.Left, Top));
    } else if (UseColumns()) {
      // Each column's part in its colour, right of the last column the tree's.
      FillSolid(dc, area, Color());
      const TLazyTreeColumns& columns = FHeader->Columns();
      std::vector<TColumnIndex> visible = columns.VisibleColumns();
      // Vertical grid lines continue here only when both toShowVertGridLines and
      // toFullVertGridLines are set.
      bool lines = (Options & ppGridLines) && HasPaintOption(toShowVertGridLines) && HasPaintOption(toFullVertGridLines);
      for (std::size_t i = 0; i < visible.size(); ++i) {
        TLazyTreeColumn* column = columns.Item(visible[i]);
        TRect part(column->Left() - Window.Left, 0, column->Left() + column->Width() - Window.Left, height);
        // Columns entirely left or right of the buffer are skipped.
        if (part.Right <= 0 || part.Left >= area.Right)
          continue;
        FillSolid(dc, part, column->Options().Contains(coParentColor) ? Color() : column->Color());
        // As in PaintCell, the last visible column has no vertical line under hoAutoResize.
        if (lines && (i + 1 < visible.size() || !FHeader->Options().Contains(hoAutoResize)))
          FillSolid(dc, TRect(part.Right - 1, 0, part.Right, height), FColors->Color(GridLineColor));
      }
    } else {
      FillSolid(dc, area, Color());
    }
  }
  if (IsMouseSelecting()) {
    TRect band(std::min(FNewSelRect.Left, FNewSelRect.Right), std::min(FNewSelRect.Top, FNewSelRect.Bottom),
               std::max(FNewSelRect.Left, FNewSelRect.Right), std::max(FNewSelRect.Top, FNewSelRect.Bottom));
    // The normalised band is moved into this buffer's coordinates, the same way as for each row.
    OffsetRect(&band, -Window.Left, -Top);
    if (!band.IsEmpty())
      PaintBand(dc, band, 0, area);
  }
  BitBlt(Target->Handle(), TargetPt.x, TargetPt.y, Window.Width(), height, dc, 0, 0, SRCCOPY);
  canvas.SetHandle(nullptr);
}
