/*
 * A list item's marker is chosen here and drawn beside its first line. The constructor picks the
 * marker style from the list kind, nesting level and type letter, and a style's own
 * list-style-type wins over that. LayOut points the document's first-line pointer at FirstLineHt
 * around the block's layout. Paint then draws the marker at that height, left of the content.
 * Paint relies on a layout having run first: while FirstLineHt is 0, no marker is drawn.
 */
#include <algorithm>

#include "controls/html/document/Block.h"
#include "controls/html/document/ImageObj.h"
#include "controls/html/document/SectionList.h"
#include "controls/html/paint/DrawingHelpers.h"
#include "platform/win/gdi/gdi.h"

TBlockLI::TBlockLI(TSectionList* ADocument, TCellBasic* Parent, TProperties& Props, TAttributeList* Attributes,
                   const std::string& ATag, TListKind AKind, int ALevel, int ANumber, char ATypeChar, bool APlain)
    : TBlock(ADocument, Parent, Props, Attributes, ATag), ListKind(AKind), ListNumber(ANumber)
{
  switch (ListKind) {
  case Ordered:
    // Only 'A', 'I', 'a' and 'i' choose a style; any other letter gives decimal.
    ListStyle = ATypeChar == 'A'   ? lsUpperAlpha
                : ATypeChar == 'I' ? lsUpperRoman
                : ATypeChar == 'a' ? lsLowerAlpha
                : ATypeChar == 'i' ? lsLowerRoman
                                   : lsDecimal;
    break;
  case Unordered:
    // The level cycles through three markers: level 0 square, 1 disc, 2 circle, then 3 square
    // again (level 4 gives 4 % 3 = 1, a disc).
    ListStyle = APlain ? lsNone : ALevel % 3 == 0 ? lsSquare : ALevel % 3 == 1 ? lsDisc : lsCircle;
    break;
  case Outside:
    ListStyle = lsDisc;
    // A numeric left margin of 0 or IntNull becomes 16, the room that Paint's marker at CX - 16
    // needs.
    if (MargArrayO[piMarginLeft].IsNumber() &&
        (MargArrayO[piMarginLeft].AsInteger() == IntNull || MargArrayO[piMarginLeft].AsInteger() == 0))
      MargArrayO.Set(piMarginLeft, TPropValue(16));
    break;
  default:
    ListStyle = lsBlank;
    break;
  }
  // The lists' own entries say "blank"; anything else came from a style.
  if (const TListStyleType FromStyle = Props.GetListStyleType(); FromStyle != lsBlank)
    ListStyle = FromStyle;
  MarkerFont = Props.GetFont();
  if (const std::string Source = Props.GetListStyleImage(); !Source.empty())
    MarkerImage = std::make_unique<TImageObj>(ADocument, Source);
}

TBlockLI::~TBlockLI() = default;

std::string TBlockLI::MarkerLabel() const
{
  return ListItemLabel(ListNumber, ListStyle);
}

int TBlockLI::LayOut(int X, int& Pos, int& MaxWidth, IndentManager& IMgr, int AvailHeight, int Width, int Y)
{
  if (MarkerImage && Document->ShowImages) {
    MarkerImage->Measure(0, 0, nullptr);
    // A picture that cannot be had is no marker; one still coming (or
    // pictures switched off) leaves the list style's marker in its place.
    if (MarkerImage->Missing && !MarkerImage->Waiting)
      MarkerImage.reset();
  }
  // Zeroed first, so a layout that leaves it untouched shows no marker.
  FirstLineHt = 0;
  // The previous pointer is restored afterwards, so an enclosing item's pointer is back in place
  // once a nested item is laid out.
  int* Save = Document->FirstLineY;
  Document->FirstLineY = &FirstLineHt;
  const int Result = TBlock::LayOut(X, Pos, MaxWidth, IMgr, AvailHeight, Width, Y);
  Document->FirstLineY = Save;
  return Result;
}

int TBlockLI::Paint(HDC DC, const TRect& Clip, int X)
{
  const int Result = TBlock::Paint(DC, Clip, X);
  const bool Picture = MarkerImage && !MarkerImage->Missing && Document->ShowImages;
  if (DisplayNone || !Visible || ListKind == Definition ||
      (!Picture && (ListStyle == lsBlank || ListStyle == lsNone)))
    return Result;
  const int Y = FirstLineHt - Document->YOff;
  // Markers within 50 pixels of the clip are still drawn, since the marker may stick out above the
  // first line.
  if (FirstLineHt == 0 || Y < Clip.Top - 50 || Y > Clip.Bottom + 50)
    return Result;
  const int CX = ContentLeft + (Positioning == posRelative ? LeftP() : 0);
  if (Picture) {
    // Its left edge 16 pixels before the content, its bottom on the first line's baseline.
    MarkerImage->DrawPicture(DC, CX - 16, Y - MarkerImage->ImageHeight, MarkerImage->ImageWidth,
                             MarkerImage->ImageHeight);
    return Result;
  }
  const TColor Color = MarkerFont->Color;
  HBRUSH Brush = CreateSolidBrush(PlainColor(Color));
  HPEN Pen = CreatePen(PS_SOLID, 1, PlainColor(Color));
  HGDIOBJ OldPen = SelectObject(DC, Pen);
  // The shapes end on the baseline Y: the circle in a 7-pixel box from CX - 16, the disc and
  // square 5 pixels wide, one pixel above it.
  switch (ListStyle) {
  case lsCircle: {
    HGDIOBJ OldBrush = SelectObject(DC, GetStockObject(NULL_BRUSH));
    Ellipse(DC, CX - 16, Y - 7, CX - 9, Y);
    SelectObject(DC, OldBrush);
    break;
  }
  case lsDisc: {
    HGDIOBJ OldBrush = SelectObject(DC, Brush);
    Ellipse(DC, CX - 15, Y - 6, CX - 10, Y - 1);
    SelectObject(DC, OldBrush);
    break;
  }
  case lsSquare:
    FillSolid(DC, {CX - 15, Y - 6, CX - 10, Y - 1}, Color);
    break;
  // The label is widened char by char, and the last extent is taken as its width, so the text ends
  // 10 pixels before the content.
  default: {
    const std::string Label = MarkerLabel();
    const std::u16string Wide(Label.begin(), Label.end());
    const THtmlFontDesc Desc = MarkerFont->Desc();
    const THtmlTextMetrics M = Document->Fonts.Metrics(Desc);
    std::vector<int> Ext(Wide.size());
    Document->Fonts.TextExtents(Desc, Wide.data(), int(Wide.size()), Ext.data());
    const int W = Ext.empty() ? 0 : Ext.back();
    Document->Fonts.DrawText(DC, CX - 10 - W, Y - M.Ascent, Desc, Color, clNone, Wide.data(), int(Wide.size()));
    break;
  }
  }
  // The old pen goes back into the DC before the pen is deleted.
  SelectObject(DC, OldPen);
  DeleteObject(Pen);
  DeleteObject(Brush);
  return Result;
}
