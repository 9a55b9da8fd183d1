/*
 * Builds and sizes the block that wraps an HTML table, and the block that pairs a table with its
 * caption. The TTableBlock constructor reads the table's attributes and style into a width
 * (pixels, or per-mille when WidthPercent), a background, spaces and an optional raised frame.
 * FindWidth, OuterWidth and MeasureWidths turn these into the widths the table works with, and
 * they set the table's FixedWidth before each time they measure it. When there is a caption,
 * TTableAndCaptionBlock takes over the table's centring and float. Its FindWidth decides the
 * pair's width first and hands it to the table through PairWidth. In both classes LayOut places a
 * block that does not float between the floats beside it.
 */
#include "controls/html/tables/TableBlock.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "controls/html/document/ImageObj.h"
#include "controls/html/document/SectionList.h"
#include "controls/html/layout/IndentManager.h"
#include "controls/html/paint/DrawingHelpers.h"
#include "controls/html/parser/Attributes.h"
#include "controls/html/styles/ColorNames.h"
#include "controls/html/styles/Properties.h"
#include "controls/html/tables/TableCell.h"
#include "controls/html/tables/TableLayout.h"
#include "platform/base/StringRoutines.h"

namespace {

// Widths summed from style values stay in the range the layout works in.
int ClampLayoutWidth(long long V)
{
  // The clamp to plus or minus one billion keeps a sum of content, box and margins inside int when
  // it is narrowed back. For example, 2,000,000,000 becomes 1,000,000,000.
  return int(std::clamp<long long>(V, -1000000000LL, 1000000000LL));
}

// A box value the style gave (the cascade sets no flag for these): every
// element starts with IntNull, which no rule gives.
bool StyleGivesBoxValue(const TPropValue& V)
{
  // A string value, such as a percentage, always counts as given. A number counts only when it
  // differs from IntNull.
  return V.IsString() || (V.IsNumber() && V.AsInteger() != IntNull);
}

// ALIGN of a table: centre, or a float (a caption pair takes the table's).
void ReadTableAlign(TAttributeList& Attributes, int& Justify, std::uint8_t& Floating, bool StyleFloats)
{
  // Only CENTER, LEFT and RIGHT change anything, compared after trimming and upper-casing. CENTER
  // sets Justify to 2 in every case, while a float that already came from the style wins over LEFT
  // and RIGHT.
  if (const TAttribute* A = Attributes.Find(AlignSy)) {
    const std::string S = UpperCase(Trim(A->Name));
    if (S == "CENTER")
      Justify = 2;
    else if (S == "LEFT" && !StyleFloats)
      Floating = 5;
    else if (S == "RIGHT" && !StyleFloats)
      Floating = 6;
  }
}

}  // namespace

TTableBlock::TTableBlock(TSectionList* ADocument, TCellBasic* Parent, TProperties& Props, TAttributeList& Attributes,
                         ThtmlTable* ATable)
    : TBlock(ADocument, Parent, Props, &Attributes, "table"), Table(ATable)
{
  // The content cell's section list now owns ATable through the unique_ptr.
  MyCell->Sections.push_back(std::unique_ptr<TSectionBase>(ATable));
  // Floating holds what the TBlock constructor left, which comes from the style. It is captured
  // before ReadTableAlign may change it, so that ALIGN=LEFT or RIGHT is ignored when the style
  // already floats the table.
  const bool StyleFloats = Floating != 0;
  ReadTableAlign(Attributes, Justify, Floating, StyleFloats);
  for (int I = 0; I < Attributes.Count(); ++I) {
    const TAttribute* A = Attributes.Items(I);
    switch (A->Which) {
    // The OR puts the read first, so every BGCOLOR is tried, and an unreadable one keeps an
    // earlier true.
    case BgColorSy: HasBgColor = ReadBgColorAttribute(A->Name, BgColor) || HasBgColor; break;
    // Values that are rejected leave WidthAttr and WidthPercent as they were. For example,
    // WIDTH=50% gives 500 per-mille.
    case WidthSy: ReadWidthAttribute(A->Name, A->Value, WidthAttr, WidthPercent); break;
    // A percentage height is rebuilt as text from the number, so HEIGHT=80% becomes "80%". A pixel
    // height is capped at 32767.
    case HeightSy:
      // A height of the style (own or from a sheet) wins over the attribute.
      if (!StyleGivesBoxValue(Props.Props[piHeight]) && A->Value > 0)
        MargArrayO.Set(piHeight, A->Name.find('%') != std::string::npos ? TPropValue(std::to_string(A->Value) + "%")
                                                                         : TPropValue(std::min(A->Value, 32767)));
      break;
    case BackgroundSy:
      // Tiled from the top left corner, unless the style gives a picture.
      if (!BGImage() && !Trim(A->Name).empty())
        Extras().BGImage = std::make_unique<TImageObj>(ADocument, Trim(A->Name));
      break;
    // HSPACE and VSPACE use the absolute value, capped at 40 and 200 pixels. FindWidth uses them
    // as margins only for a floating table.
    case HSpaceSy: HSpace = std::min(40, std::abs(A->Value)); break;
    case VSpaceSy: VSpace = std::min(200, std::abs(A->Value)); break;
    default: break;
    }
  }
  // A style width: a percentage in per-mille, pixels including border and padding.
  const TPropValue& W = MargArrayO[piWidth];
  // A string width is either a percentage or a length that has already been converted into
  // MargArray. atoi reads the leading digits of the percentage, and the per-mille result is capped
  // at 1000, so "75%" gives 750 and "150%" gives 1000.
  if (W.IsString() && !W.AsString().empty()) {
    const std::string S = Trim(W.AsString());
    if (S.find('%') != std::string::npos) {
      const int Pct = std::atoi(S.c_str());
      if (Pct > 0) {
        WidthAttr = std::min(1000, Pct * 10);
        WidthPercent = true;
      }
    } else if (MargArray[piWidth] > 0 && IsGivenValue(MargArray[piWidth])) {
      // A pixel width from the style replaces any WIDTH attribute. A percentage that parses to 0
      // or less leaves the attribute's width in place.
      WidthAttr = MargArray[piWidth];
      WidthPercent = false;
    }
  } else if (W.IsNumber() && IsGivenValue(W.AsInteger()) && W.AsInteger() > 0) {
    // A numeric style width counts only when it is given and positive.
    WidthAttr = W.AsInteger();
    WidthPercent = false;
  }
  // The block lays out its content width itself.
  MargArrayO.Set(piWidth, TPropValue());
  // BORDER without a style border: a raised frame of that width.
  bool StyleBorder = false;
  // A border style that the style gave on any of the four sides counts as a style border.
  for (int S = 0; S < 4; ++S)
    StyleBorder = StyleBorder || StyleGivesBoxValue(Props.Props[std::size_t(piBorderTopStyle + S)]);
  // The HTML frame is used only when BORDER is positive and the style sets no border style, either
  // per side or through the explicit flag. Each side then takes BORDER as its width, and
  // HtmlBorder switches DrawBorder to the raised frame.
  if (Table->Border > 0 && !StyleBorder && !Props.ExplicitFlags[piBorderStyle]) {
    HtmlBorder = true;
    HasBorderStyle = true;
    for (int S = 0; S < 4; ++S) {
      MargArrayO.Set(std::size_t(piBorderTopWidth + S), TPropValue(Table->Border));
      MargArrayO.Set(std::size_t(piBorderTopStyle + S), TPropValue(3));  // outset
    }
  }
  // A floating table whose z-value is still 0 gets 1. TTableAndCaptionBlock moves this onto the
  // pair and sets the table's z-value back to 0.
  if (Floating && ZValue() == 0)
    SetZValue(1);
  // The box values are converted against a width of 400 until a real width is known. The caption
  // pair's FindWidth converts them again against its own W.
  ConvertBox(400);
}

void TTableBlock::ConvertBox(int W)
{
  int Autos = 0;
  // Top and Bottom are read from MargArray before the conversion overwrites it.
  const int Top = MargArray[piMarginTop], Bottom = MargArray[piMarginBottom];
  TMarginArray Converted{};
  ConvMargArray(MargArrayO, W, 0, EmSize, ExSize, Document->Fonts.PixelsPerInch(), Converted, Autos);
  Converted[piMarginTop] = Top;
  Converted[piMarginBottom] = Bottom;
  // Padding and border values that the style did not give become 0, so that sums such as
  // BoxPaddingLeft stay plain numbers.
  for (int I = piPaddingTop; I <= piBorderLeftWidth; ++I)
    if (!IsGivenValue(Converted[std::size_t(I)]))
      Converted[std::size_t(I)] = 0;
  MargArray.Take(Converted);
}

int TTableBlock::OuterWidth(int W)
{
  const int BP = BoxPaddingLeft() + BoxPaddingRight();
  int Result;
  // FixedWidth is reset on every call and set only in the branches that decide a width, so a table
  // of natural width measures freely.
  Table->FixedWidth = 0;
  // The cases are checked in order: the pair's width, then a per-mille share of W less the margins
  // and the box, then a pixel width less the box, and otherwise the natural width. For example,
  // W=800, 500 per-mille, margins 10+10 and BP 4 give 400-20-4 = 376.
  if (InCaptionPair && PairWidth > 0) {
    Result = PairWidth - BP;
    Table->FixedWidth = std::max(0, Result);
  } else if (WidthAttr > 0 && WidthPercent) {
    Result = int((long long)W * WidthAttr / 1000) - ValueOrZero(MargArray[piMarginLeft]) - ValueOrZero(MargArray[piMarginRight]) - BP;
    Table->FixedWidth = std::max(0, Result);
  } else if (WidthAttr > 0) {
    Result = WidthAttr - BP;
    Table->FixedWidth = std::max(0, Result);
  } else {
    int Min = 0, Max = 0;
    Table->MeasureWidths(Min, Max);
    const int Room = W - ValueOrZero(MargArray[piMarginLeft]) - ValueOrZero(MargArray[piMarginRight]) - BP;
    // The maximum is used when it fits the room; otherwise the room is used, but never less than
    // the minimum. For example, Min 200, Max 900 and Room 600 give 600.
    Result = Max <= Room ? Max : std::max(Min, Room);
  }
  // The table is measured again after FixedWidth is set, so the result never falls below the
  // minimum the content needs.
  int Min = 0, Max = 0;
  Table->MeasureWidths(Min, Max);
  return std::max(Min, Result);
}

int TTableBlock::FindWidth(int W, int AutoCount)
{
  (void)AutoCount;
  auto ML = MargArray[piMarginLeft];
  auto MR = MargArray[piMarginRight];
  // In a pair the margins belong to the pair. Otherwise margins that are not given count as 0, and
  // a float whose margins are 0 takes HSPACE at its sides and VSPACE above and below.
  if (InCaptionPair) {
    ML = MR = 0;
  } else {
    if (!IsGivenValue(ML)) ML = 0;
    if (!IsGivenValue(MR)) MR = 0;
    if (Floating) {
      if (ML == 0) ML = HSpace;
      if (MR == 0) MR = HSpace;
      if (MargArray[piMarginTop] == 0) MargArray[piMarginTop] = VSpace;
      if (MargArray[piMarginBottom] == 0) MargArray[piMarginBottom] = VSpace;
    }
  }
  // BGCOLOR is used only when the style gave no background colour or gave clNone.
  if (!IsGivenValue(MargArray[piBackgroundColor]) || MargArray[piBackgroundColor] == int(clNone)) {
    if (HasBgColor)
      MargArray[piBackgroundColor] = int(BgColor);
  }
  // The cells take the table's colour, unless a picture lies under them.
  const int Bg = MargArray[piBackgroundColor];
  Table->HasBackground = IsGivenValue(Bg) && Bg != int(clNone) && !BGImage();
  Table->BackgroundColor = Table->HasBackground ? TColor(Bg) : 0;
  const int Height = MargArray[piHeight];
  // HeightSpec is the content height: the given height less the vertical padding and borders. For
  // example, 300 with padding 5+5 and borders 2+2 gives 286. A value of 0 means no height.
  Table->HeightSpec = IsGivenValue(Height) && Height > 0 ? Height - MargArray[piPaddingTop] - MargArray[piPaddingBottom] -
                                                        MargArray[piBorderTopWidth] - MargArray[piBorderBottomWidth]
                                                  : 0;
  const int Result = OuterWidth(W);
  if (!InCaptionPair && ML == 0 && MR == 0 && (Justify == 2 || Justify == 3)) {
    const int Spare = std::max(0, W - Result - BoxPaddingLeft() - BoxPaddingRight());
    ML = Justify == 2 ? Spare / 2 : Spare;
  }
  return Result;
}

void TTableBlock::MeasureWidths(int& Min, int& Max)
{
  const int BP = BoxPaddingLeft() + BoxPaddingRight();
  // The margins count as for any block (against a width of 0, auto as 0),
  // so that a cell holding the table makes room for them; in a caption
  // pair the table has none.
  long long Margins = 0;
  if (!InCaptionPair) {
    TMarginArray M{};
    int Autos = 0;
    MargArrayO.Convert({0, 400, EmSize, ExSize, Document->Fonts.PixelsPerInch()}, M, Autos);
    Margins = (long long)ValueOrZero(M[piMarginLeft]) + ValueOrZero(M[piMarginRight]);
  }
  auto Outer = [&](int Content) { return ClampLayoutWidth((long long)Content + BP + Margins); };
  // A pixel WIDTH fixes both ends. For example, WIDTH 300, BP 4, no margins and a content minimum
  // of 250 give FixedWidth 296, and Min = Max = 300.
  if (WidthAttr > 0 && !WidthPercent) {
    Table->FixedWidth = std::max(0, WidthAttr - BP);
    Table->MeasureWidths(Min, Max);
    Min = Max = Outer(std::max(Min, Table->FixedWidth));
    return;
  }
  // With a percentage width or no width, FixedWidth is cleared so the table reports its natural
  // range.
  Table->FixedWidth = 0;
  Table->MeasureWidths(Min, Max);
  Min = Outer(Min);
  Max = Outer(Max);
}

void TTableBlock::DrawBorder(HDC DC, const TRect& Border, const TRect& Padding)
{
  if (!HtmlBorder) {
    TBlock::DrawBorder(DC, Border, Padding);
    return;
  }
  // Raised: light on the left and top, dark on the right and bottom.
  const int W = Table->Border;
  for (int I = 0; I < W; ++I) {
    const int L = Border.Left + I, T = Border.Top + I, R = Border.Right - 1 - I, B = Border.Bottom - 1 - I;
    SolidLine(DC, L, T, R, T, Table->LightColor);
    SolidLine(DC, L, T, L, B, Table->LightColor);
    SolidLine(DC, R, T, R, B + 1, Table->DarkColor);
    SolidLine(DC, L, B, R + 1, B, Table->DarkColor);
  }
}

void TTableBlock::RegisterTables()
{
  // A table with display none is left out of the document's TableList.
  if (!DisplayNone)
    Document->TableList.push_back(Table);
}

TTableAndCaptionBlock::TTableAndCaptionBlock(TSectionList* ADocument, TCellBasic* Parent, TProperties& Props,
                                             TTableBlock* ATableBlock)
    : TBlock(ADocument, Parent, Props, nullptr, "tablecaption"), TableBlock(ATableBlock)
{
  // The pair stands where the table would: it takes over the table's
  // centring or float, and the table floats no more inside it.
  Justify = TableBlock->Justify;
  Floating = TableBlock->Floating;
  if (Floating && ZValue() == 0)
    SetZValue(1);
  // From here on, OuterWidth takes PairWidth, and FindWidth and LayOut leave the table's own
  // margins and float placement to the pair.
  TableBlock->InCaptionPair = true;
  TableBlock->Floating = 0;
  TableBlock->SetZValue(0);
  HasBorderStyle = false;
  // The pair's margins, padding and borders become 0 and its background is cleared. The pair
  // therefore adds no box of its own around the table and caption.
  for (int I = piMarginTop; I <= piBorderLeftWidth; ++I)
    MargArrayO.Set(std::size_t(I), TPropValue(0));
  MargArrayO.Set(piBackgroundColor, TPropValue());
}

void TTableAndCaptionBlock::Assemble()
{
  // CaptionOnTop puts the caption before or after the table, and the section list takes ownership
  // of both blocks.
  MyCell->Sections.clear();
  if (CaptionBlock && CaptionOnTop)
    MyCell->Sections.push_back(std::unique_ptr<TSectionBase>(CaptionBlock));
  MyCell->Sections.push_back(std::unique_ptr<TSectionBase>(TableBlock));
  if (CaptionBlock && !CaptionOnTop)
    MyCell->Sections.push_back(std::unique_ptr<TSectionBase>(CaptionBlock));
  ForgetPaintOrder();
}

int TTableAndCaptionBlock::FindWidth(int W, int AutoCount)
{
  (void)AutoCount;
  MargArray[piMarginLeft] = MargArray[piMarginRight] = 0;
  // PairWidth is cleared first, so that the table's OuterWidth works out its own width instead of
  // reusing the last pair width.
  TableBlock->PairWidth = 0;
  TableBlock->ConvertBox(W);
  // The table's borders and padding are added back, and the caption's minimum may widen the pair.
  // For example, a table of 300 and a caption needing 350 give 350.
  const int TableWidth = TableBlock->OuterWidth(W) + TableBlock->MargArray[piBorderLeftWidth] +
                         TableBlock->MargArray[piBorderRightWidth] + TableBlock->MargArray[piPaddingLeft] +
                         TableBlock->MargArray[piPaddingRight];
  int CapMin = 0, CapMax = 0;
  if (CaptionBlock)
    CaptionBlock->MeasureWidths(CapMin, CapMax);
  const int Result = std::max(TableWidth, CapMin);
  // The table then takes the pair's width through OuterWidth.
  TableBlock->PairWidth = Result;
  // Centring gives half the spare room as the left margin, and right alignment gives all of it.
  // For example, W=800 and Result=500 give 150 or 300.
  if (Justify == 2 || Justify == 3) {
    const int Spare = std::max(0, W - Result);
    MargArray[piMarginLeft] = Justify == 2 ? Spare / 2 : Spare;
  }
  return Result;
}

void TTableAndCaptionBlock::MeasureWidths(int& Min, int& Max)
{
  // Each end of the range is the larger of the table's and the caption's.
  TableBlock->MeasureWidths(Min, Max);
  if (CaptionBlock) {
    int CMin = 0, CMax = 0;
    CaptionBlock->MeasureWidths(CMin, CMax);
    Min = std::max(Min, CMin);
    Max = std::max(Max, CMax);
  }
}

int TTableAndCaptionBlock::SourceToDoc(int Source, bool TowardsPrevious) const
{
  // A hidden pair maps no source position, so it returns -1.
  if (DisplayNone)
    return -1;
  const TSectionBase* First = TowardsPrevious ? static_cast<const TSectionBase*>(TableBlock) : CaptionBlock;
  const TSectionBase* Second = TowardsPrevious ? static_cast<const TSectionBase*>(CaptionBlock) : TableBlock;
  // The first block whose mapping is 0 or more wins, and a missing caption is skipped.
  for (const TSectionBase* S : {First, Second})
    if (S)
      if (const int Pos = S->SourceToDoc(Source, TowardsPrevious); Pos >= 0)
        return Pos;
  return -1;
}

namespace {

// The room between the floats at Y: the block starts right of a left float
// and ends left of a right one.
int LayOutBetweenFloats(TBlock& Block, int& OffsetLeft, int X, int& Pos, int& MaxWidth, IndentManager& IMgr,
                        int AvailHeight, int Width, int Y)
{
  // Floating 5 or 6 and absolute positioning lay out at X unchanged, with OffsetLeft 0.
  OffsetLeft = 0;
  if (Block.Floating == 5 || Block.Floating == 6 || Block.Positioning == posAbsolute)
    return Block.TBlock::LayOut(X, Pos, MaxWidth, IMgr, AvailHeight, Width, Y);
  // For example, X=0 and Width=800, with a left float reaching 200 and a right float starting at
  // 700, give NewX 200, NewWidth 500 and OffsetLeft 200.
  const int NewX = std::max(X, IMgr.LeftIndent(Y));
  const int NewWidth = std::max(0, std::min(X + Width, IMgr.RightSide(Y)) - NewX);
  OffsetLeft = NewX - X;
  // The base LayOut is named explicitly, because a virtual call would come back to the override
  // that called this function.
  return Block.TBlock::LayOut(NewX, Pos, MaxWidth, IMgr, AvailHeight, NewWidth, Y);
}

}  // namespace

int TTableBlock::LayOut(int X, int& Pos, int& MaxWidth, IndentManager& IMgr, int AvailHeight, int Width, int Y)
{
  if (InCaptionPair)  // the pair was placed already
    return TBlock::LayOut(X, Pos, MaxWidth, IMgr, AvailHeight, Width, Y);
  return LayOutBetweenFloats(*this, OffsetLeft, X, Pos, MaxWidth, IMgr, AvailHeight, Width, Y);
}

int TTableAndCaptionBlock::LayOut(int X, int& Pos, int& MaxWidth, IndentManager& IMgr, int AvailHeight, int Width,
                                  int Y)
{
  // The pair is placed as a lone table would be, and the table inside it then takes the
  // InCaptionPair branch.
  return LayOutBetweenFloats(*this, OffsetLeft, X, Pos, MaxWidth, IMgr, AvailHeight, Width, Y);
}
