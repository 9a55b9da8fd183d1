/*
 * Turns the attributes and style of table cells and rows into cell objects, and lays out and
 * paints a cell's content inside its padding and border. TCellObj's constructor reads the HTML
 * attributes first and then lets the style override width, height, background, padding, border and
 * vertical alignment. Init then fills in what the table and the row supply, and works out the
 * cell's total horizontal and vertical box, HzSpace and VrSpace. A non-final LayOutContent records
 * the content height, and a final one uses that height to place the content by VAlign. TCellList
 * gathers a row's cells and passes its height and page breaks on to them.
 */
#include "controls/html/tables/TableCell.h"

#include <algorithm>
#include <climits>
#include <exception>

#include "controls/html/document/SectionList.h"
#include "controls/html/paint/BackgroundTiles.h"
#include "controls/html/paint/DrawingHelpers.h"
#include "controls/html/parser/Attributes.h"
#include "controls/html/styles/ColorNames.h"
#include "platform/base/StringRoutines.h"
#include "platform/win/gdi/gdi.h"

namespace {

// A side of a cell's padding or border stays within the largest size a cell
// or a picture may take: far above what a page asks for, and low enough
// that the four sides of a cell and the table's sums of them cannot overflow.
constexpr int MaxCellSide = 32767;

}  // namespace

// A percentage becomes per-mille, so 25% gives 250. Percentages outside 1..100 and pixel values of
// 0 or less return false and leave Width and Percent untouched. Pixel values are capped at 32767.
bool ReadWidthAttribute(const std::string& Text, int Value, int& Width, bool& Percent)
{
  if (Text.find('%') != std::string::npos) {
    if (Value < 1 || Value > 100)
      return false;
    Width = Value * 10;
    Percent = true;
    return true;
  }
  if (Value <= 0)
    return false;
  Width = std::min(Value, 32767);
  Percent = false;
  return true;
}

bool ReadBgColorAttribute(const std::string& Text, TColor& Color)
{
  if (!ColorFromString(Text, false, Color))
    return false;
  Color |= 0x02000000;
  return true;
}

// Baseline counts as top. Any other word returns false and leaves Align unchanged.
bool ReadVAlign(const std::string& Text, TCellAlign& Align)
{
  const std::string S = LowerCase(Trim(Text));
  if (S == "top" || S == "baseline")
    Align = caTop;
  else if (S == "middle")
    Align = caMiddle;
  else if (S == "bottom")
    Align = caBottom;
  else
    return false;
  return true;
}

int TCell::LayOutCell(int X, int Y, int Width, int AvailHeight, int& MaxWidth, int& Pos)
{
  // The floats are cleared and reset to the cell's span before each layout, so floats from an
  // earlier layout do not narrow this one.
  Floats.Clear();
  Floats.Reset(X, X + Width);
  const int Height = DoLayout(X, Y, Width, AvailHeight, Floats, MaxWidth, Pos);
  // A float that reaches below the content makes the cell that tall. For example, content ending
  // at Y+100 and a float bottom at Y+140 give 140.
  return std::max(Height, Floats.FloatsBottom() - Y);
}

namespace {

// Narrows a DC's clipping to a rectangle for as long as it lives. R is in
// the DC's logical coordinates: a paint moves the window origin (to the
// repainted strip, and by the horizontal scroll), while a clip region
// stands on the device.
class TClipTo {
public:
  TClipTo(HDC ADC, const TRect& R) : DC(ADC), Saved(CreateRectRgn(0, 0, 0, 0))
  {
    // GetClipRgn returns 1 only when the DC has a clip region of its own. Otherwise the destructor
    // selects no region at all.
    HadClip = GetClipRgn(DC, Saved) == 1;
    // Each coordinate is clamped to plus or minus 32000.
    auto Lim = [](int V) { return std::clamp(V, -32000, 32000); };
    IntersectClipRect(DC, Lim(R.Left), Lim(R.Top), Lim(R.Right), Lim(R.Bottom));
  }
  ~TClipTo()
  {
    // The saved region is put back, since SelectClipRgn copies it, and only then is the handle
    // freed.
    SelectClipRgn(DC, HadClip ? Saved : nullptr);
    DeleteObject(Saved);
  }
  TClipTo(const TClipTo&) = delete;
  TClipTo& operator=(const TClipTo&) = delete;

private:
  HDC DC;
  HRGN Saved;
  bool HadClip = false;
};

}  // namespace

TCellObj::TCellObj(TSectionList* ADocument, TAttributeList& Attributes, TProperties& Props, TCellAlign RowAlign)
    : Document(ADocument), VAlign(RowAlign), Cell(std::make_unique<TCell>(ADocument))
{
  // A cell whose properties carry no tag is treated as td.
  Cell->Tag = Props.PropTag.empty() ? "td" : Props.PropTag;
  for (int I = 0; I < Attributes.Count(); ++I) {
    const TAttribute* A = Attributes.Items(I);
    switch (A->Which) {
    // The OR puts the read first, so every BGCOLOR is tried, and an unreadable one keeps an
    // earlier true.
    case BgColorSy: HasBackground = ReadBgColorAttribute(A->Name, Background) || HasBackground; break;
    case BackgroundSy: BackgroundSource = Trim(A->Name); break;
    // Spans past these would only make the grid huge; the table cuts row
    // spans to the rows it has.
    case ColSpanSy: ColSpan = std::clamp(A->Value, 1, 1000); break;
    case RowSpanSy: RowSpan = std::clamp(A->Value, 1, 65534); break;
    case WidthSy: ReadWidthAttribute(A->Name, A->Value, SpecWd, WidthPercent); break;
    case HeightSy:
      // A percentage goes to SpecHtPercent (0..100) and a pixel value to SpecHt (0..32767). The
      // other field keeps its value.
      if (A->Name.find('%') != std::string::npos)
        SpecHtPercent = std::clamp(A->Value, 0, 100);
      else
        SpecHt = std::clamp(A->Value, 0, 32767);
      break;
    case VAlignSy: ReadVAlign(A->Name, VAlign); break;
    case NoWrapSy: NoWrap = true; break;
    default: break;
    }
  }
  // The style: box values against a reference of 100 pixels.
  TVMarginArray VM;
  // The style is read after the attributes, so the values it gives replace theirs.
  Props.GetVMarginArray(VM);
  TMarginArray M{};
  int Autos = 0;
  Props.GetFont();
  ConvMargArray(VM, 100, 100, Props.EmSize(), Props.ExSize(), Document->Fonts.PixelsPerInch(), M, Autos);
  if (IsGivenValue(M[piWidth]) && M[piWidth] > 0) {
    const TPropValue& W = VM[piWidth];
    // Against a reference of 100, a percentage width comes out as its percent, so 40% gives 40 and
    // SpecWd 400 per-mille. A percentage of 100 or more leaves the attribute's width.
    if (W.IsString() && W.AsString().find('%') != std::string::npos) {
      if (M[piWidth] < 100) {
        SpecWd = M[piWidth] * 10;
        WidthPercent = true;
      }
    } else {
      SpecWd = std::min(M[piWidth], 32767);
      WidthPercent = false;
    }
  }
  // A height from the style replaces HEIGHT and clears a percentage height.
  if (IsGivenValue(M[piHeight]) && M[piHeight] > 0) {
    SpecHt = std::min(M[piHeight], 32767);
    SpecHtPercent = 0;
  }
  const TColor Bg = Props.GetBackgroundColor();
  if (Bg != clNone) {
    HasBackground = true;
    Background = Bg;
  }
  // A background picture from the style replaces BACKGROUND and brings its position with it.
  if (std::string Url; Props.GetBackgroundImage(Url) && !Url.empty()) {
    BackgroundSource = Url;
    Props.GetBackgroundPos(Props.EmSize(), Props.ExSize(), BackgroundPos);
  }
  // Only sides that the style gave are set. A side still negative afterwards takes the table's
  // padding in Init.
  for (int S = 0; S < 4; ++S)
    if (IsGivenValue(M[std::size_t(piPaddingTop + S)]))
      Padding[std::size_t(S)] = std::clamp(M[std::size_t(piPaddingTop + S)], 0, MaxCellSide);
  // Border widths, colours and styles are taken only when the style gives a border. For the
  // colour, a side's own colour comes first, then border-color, and otherwise 0. A style outside
  // 0..8 becomes 0.
  HasStyleBorder = Props.HasBorderStyle();
  if (HasStyleBorder)
    for (int S = 0; S < 4; ++S) {
      const int W = M[std::size_t(piBorderTopWidth + S)];
      Border[std::size_t(S)] = IsGivenValue(W) ? std::clamp(W, 0, MaxCellSide) : 0;
      const int C = M[std::size_t(piBorderTopColor + S)];
      BorderColor[std::size_t(S)] = IsGivenValue(C) && C != int(clNone) ? TColor(C)
                                    : IsGivenValue(M[piBorderColor]) && M[piBorderColor] != int(clNone)
                                        ? TColor(M[piBorderColor])
                                        : TColor(0);
      const int St = M[std::size_t(piBorderTopStyle + S)];
      BorderStyle[std::size_t(S)] = St >= 0 && St <= 8 ? St : 0;
    }
  Props.GetPageBreaks(PageBreakBefore, PageBreakAfter, AvoidBreakInside);
  TAlignmentStyle A;
  // vertical-align overrides both VALIGN and the row's alignment, and any other value keeps them.
  if (Props.GetVertAlign(A)) {
    if (A == aTop)
      VAlign = caTop;
    else if (A == aMiddle)
      VAlign = caMiddle;
    else if (A == aBottom)
      VAlign = caBottom;
  }
}

void TCellObj::Init(int TablePadding, bool TableHasBorder, const std::string& RowPicture,
                    const TBackgroundPosRec& RowPosition)
{
  // The row's picture and its position are used only by a cell that has none of its own.
  if (BackgroundSource.empty() && !RowPicture.empty()) {
    BackgroundSource = RowPicture;
    BackgroundPos = RowPosition;
  }
  // The image object is made only once, and a later Init keeps it.
  if (!BackgroundSource.empty() && !BackgroundImage)
    BackgroundImage = std::make_unique<TImageObj>(Document, BackgroundSource);
  for (int& P : Padding)
    if (P < 0)
      P = TablePadding;
  // With a table border, every side of a cell without a style border is at least 1 pixel wide.
  if (TableHasBorder && !HasStyleBorder)
    for (int& B : Border)
      B = std::max(B, 1);
  // The arrays run top, right, bottom, left. For example, padding 2 and border 1 on every side
  // give HzSpace 6.
  HzSpace = Padding[3] + Border[3] + Border[1] + Padding[1];
  VrSpace = Padding[0] + Border[0] + Border[2] + Padding[2];
}

void TCellObj::MinMax(int& Min, int& Max)
{
  Cell->MeasureWidths(Min, Max);
  // With NOWRAP the minimum is as wide as the unbroken content.
  if (NoWrap)
    Min = Max;
}

int TCellObj::LayOutContent(int X, int Y, int Spacing, int AvailHeight, int& Pos, bool Final)
{
  DrawX = X;
  DrawY = Y;
  // Only the final layout aligns. Free is the row height left over after the earlier content
  // height, the spacing and the box. For example, Ht 100, ContentHt 40, Spacing 2 and VrSpace 8
  // give Free 50, which is 25 for middle and 50 for bottom.
  if (Final && !IsEmpty()) {
    const int Free = Ht - ContentHt - Spacing - VrSpace;
    YIndent = VAlign == caTop ? 0 : VAlign == caMiddle ? Free / 2 : Free;
    // Content taller than the row is never moved up.
    YIndent = std::max(0, YIndent);
  } else {
    YIndent = 0;
  }
  MeasureBackground();
  int MaxWidth = 0;
  const int Width = std::max(0, Wd - HzSpace - Spacing);
  // The content starts after the spacing, the left border and the padding, and below the top
  // border, padding and YIndent.
  const int Height = Cell->LayOutCell(X + Spacing + Padding[3] + Border[3], Y + Spacing + Padding[0] + Border[0] + YIndent,
                                      Width, AvailHeight, MaxWidth, Pos);
  // Only a non-final layout stores ContentHt, which the final layout reads back.
  if (!Final)
    ContentHt = Height;
  return Height;
}

void TCellObj::Paint(HDC DC, const TRect& Clip, int X, int Y, int Spacing, bool TableBorder, TColor Light, TColor Dark)
{
  const TRect Box{X + Spacing, Y + Spacing, X + Wd, Y + Ht};
  // A cell lying wholly outside the clip rectangle draws nothing.
  if (Box.Right <= Clip.Left || Box.Left >= Clip.Right || Box.Bottom <= Clip.Top || Box.Top >= Clip.Bottom)
    return;
  const TRect Pad{Box.Left + Border[3], Box.Top + Border[0], Box.Right - Border[1], Box.Bottom - Border[2]};
  if (HasBackground) {
    TRect Fill = Pad;
    // With a table border the fill reaches one pixel further left and up. With a style border it
    // reaches one pixel further right or down on each side that has a border.
    if (TableBorder) {
      Fill.Left -= 1;
      Fill.Top -= 1;
    }
    if (HasStyleBorder) {
      Fill.Right += Border[1] > 0 ? 1 : 0;
      Fill.Bottom += Border[2] > 0 ? 1 : 0;
    }
    FillSolid(DC, Fill, Background);
  }
  if (BackgroundImage && !BackgroundImage->Missing && Document->ShowImages) {
    try {
      DrawTiledBackground(DC, Pad, Clip, *BackgroundImage, BackgroundPos);
    } catch (const std::exception&) {
      BackgroundImage.reset();  // the cell paints on without its picture
    }
  }
  // The content is drawn only when the cell lies within 200 pixels of the clip vertically.
  if (!IsEmpty() && Box.Bottom > Clip.Top - 200 && Box.Top < Clip.Bottom + 200) {
    // The content is clipped to the cell; what fails to paint costs only itself.
    const TClipTo CellClip(DC, Box);
    try {
      Cell->Draw(DC, Clip, Box.Left + Padding[3] + Border[3], Box.Top);
    } catch (const std::exception&) {
    }
  }
  if (HasStyleBorder) {
    // When all four sides are 1 pixel wide, share one colour and have style 1, a single FrameRect
    // draws them. Anything else goes to the general border painter.
    if (Border[0] == 1 && Border[1] == 1 && Border[2] == 1 && Border[3] == 1 && BorderColor[0] == BorderColor[1] &&
        BorderColor[0] == BorderColor[2] && BorderColor[0] == BorderColor[3] && BorderStyle[0] == BorderStyle[1] &&
        BorderStyle[0] == BorderStyle[2] && BorderStyle[0] == BorderStyle[3] && BorderStyle[0] == 1) {
      HBRUSH Brush = CreateSolidBrush(PlainColor(BorderColor[0]));
      FrameRect(DC, &Box, Brush);
      DeleteObject(Brush);
    } else {
      // The painter's sides run left, top, right, bottom.
      const TBorderColors C{BorderColor[3], BorderColor[0], BorderColor[1], BorderColor[2]};
      const TBorderStyles S{BorderStyle[3], BorderStyle[0], BorderStyle[1], BorderStyle[2]};
      ::DrawBorder(DC, Box, Pad, C, S, clNone);
    }
  } else if (TableBorder && !IsEmpty()) {
    // A sunken frame in the table's colours, drawn only where it can be
    // seen: a cell may be far taller or wider than the screen.
    const int Top = std::max(Box.Top, Clip.Top - 1), Bottom = std::min(Box.Bottom, Clip.Bottom + 1);
    const int Left = std::max(Box.Left, Clip.Left - 1), Right = std::min(Box.Right, Clip.Right + 1);
    // A side is drawn only when its line lies within a pixel of the clip. The top and left sides
    // are dark, and the right and bottom sides are light.
    if (Box.Top >= Clip.Top - 1 && Box.Top <= Clip.Bottom)
      SolidLine(DC, Left, Box.Top, std::min(Box.Right - 1, Right), Box.Top, Dark);
    if (Box.Left >= Clip.Left - 1 && Box.Left <= Clip.Right)
      SolidLine(DC, Box.Left, Top, Box.Left, std::min(Box.Bottom - 1, Bottom), Dark);
    if (Box.Right - 1 >= Clip.Left - 1 && Box.Right - 1 <= Clip.Right)
      SolidLine(DC, Box.Right - 1, Top, Box.Right - 1, Bottom, Light);
    if (Box.Bottom - 1 >= Clip.Top - 1 && Box.Bottom - 1 <= Clip.Bottom)
      SolidLine(DC, Left, Box.Bottom - 1, Right, Box.Bottom - 1, Light);
  }
}

void TCellObj::MeasureBackground()
{
  if (!BackgroundImage || !Document->ShowImages)
    return;
  BackgroundImage->Measure(0, 0, nullptr);
  // A picture that cannot be had is dropped; the cell still paints.
  if (BackgroundImage->Missing && !BackgroundImage->Waiting)
    BackgroundImage.reset();
}

TCellList::TCellList(TAttributeList* Attributes, TProperties* Props)
{
  if (Attributes)
    for (int I = 0; I < Attributes->Count(); ++I) {
      const TAttribute* A = Attributes->Items(I);
      switch (A->Which) {
      case BgColorSy: HasBackground = ReadBgColorAttribute(A->Name, Background) || HasBackground; break;
      case BackgroundSy: BackgroundImage = Trim(A->Name); break;
      case HeightSy:
        if (A->Name.find('%') != std::string::npos)
          HeightPercent = std::clamp(A->Value, 0, 100);
        else
          HeightSpec = std::clamp(A->Value, 0, 32767);
        break;
      case VAlignSy: ReadVAlign(A->Name, VAlign); break;
      default: break;
      }
    }
  // The style is read after the attributes, so its colour and picture replace BGCOLOR and
  // BACKGROUND.
  if (Props) {
    const TColor Bg = Props->GetBackgroundColor();
    if (Bg != clNone) {
      HasBackground = true;
      Background = Bg;
    }
    if (std::string Url; Props->GetBackgroundImage(Url) && !Url.empty()) {
      BackgroundImage = Url;
      Props->GetBackgroundPos(Props->EmSize(), Props->ExSize(), BackgroundPos);
    }
    Props->GetPageBreaks(PageBreakBefore, PageBreakAfter, AvoidBreakInside);
  }
}

void TCellList::AddCell(std::unique_ptr<TCellObj> Cell)
{
  // A null cell still takes a slot, with the slot's default spans.
  TCellSlot Slot;
  if (Cell) {
    Slot.ColSpan = Cell->ColSpan;
    Slot.RowSpan = Cell->RowSpan;
    // A cell's page breaks are its row's.
    PageBreakBefore = PageBreakBefore || Cell->PageBreakBefore;
    PageBreakAfter = PageBreakAfter || Cell->PageBreakAfter;
    AvoidBreakInside = AvoidBreakInside || Cell->AvoidBreakInside;
    // A pixel height on the row raises each cell's height to at least that value. A percentage on
    // the row is used only when there is no pixel height. For example, row 50 and cell 30 give 50.
    if (HeightSpec > 0)
      Cell->SpecHt = std::max(HeightSpec, Cell->SpecHt);
    else if (HeightPercent > 0)
      Cell->SpecHtPercent = std::max(HeightPercent, Cell->SpecHtPercent);
  }
  Slot.Cell = std::move(Cell);
  Slots.push_back(std::move(Slot));
}

bool CellBackground(const TCellObj* Cell, TColor& Color)
{
  // A null cell, or a cell without a background colour, gives false and leaves Color as it was.
  if (!Cell || !Cell->HasBackground)
    return false;
  Color = Cell->Background;
  return true;
}
