/*
 * Paints through raw GDI calls. The helpers that select a brush or pen create it for one call,
 * restore the DC's previous object and then delete their own, so the caller's selections come back
 * unchanged. Colours pass through PlainColor before they reach GDI. DrawBorder cuts the band
 * between two rectangles into four side trapezoids (Band, Trapezoid, Thickness) and paints solid,
 * 3-D and double sides itself. It hands dashed and dotted sides to the pattern-run stroker. The
 * frame, form-control, text-wrapping and alt-text-font helpers share no state.
 */
#include "controls/html/paint/DrawingHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "controls/html/paint/PatternedBorder.h"
#include "controls/html/styles/StyleNumbers.h"

#include "platform/win/gdi/gdi.h"

// The high byte 0x02 marks a palette-relative colour and is cleared before ColorToRGB; the final
// mask keeps only the RGB bits, and clNone yields black (0).
COLORREF PlainColor(TColor Color)
{
  if (Color == clNone)
    return 0;
  if ((Color & 0xFF000000) == 0x02000000)
    Color &= 0x00FFFFFF;
  return ColorToRGB(Color) & 0x00FFFFFF;
}

TColor Darker(TColor Color)
{
  // Works on the resolved RGB, so system colours are darkened as their actual value: a channel of
  // 128 gives 96, and 255 gives 191.25, rounded to 191.
  const COLORREF C = PlainColor(Color);
  // Halves go to the even neighbour, as the class library rounds: 6 gives 4.
  auto Part = [&](int Shift) { return std::uint32_t(RoundToInt(((C >> Shift) & 0xFF) * 0.75)) << Shift; };
  return TColor(Part(0) | Part(8) | Part(16));
}

void FillSolid(HDC DC, const TRect& R, TColor Color)
{
  // Empty or inverted rectangles and clNone paint nothing, and the brush lives only for this one
  // FillRect.
  if (Color == clNone || R.Right <= R.Left || R.Bottom <= R.Top)
    return;
  HBRUSH Brush = CreateSolidBrush(PlainColor(Color));
  FillRect(DC, &R, Brush);
  DeleteObject(Brush);
}

void FillPolygon(HDC DC, const TPoint* Points, int Count, TColor Color)
{
  HBRUSH Brush = CreateSolidBrush(PlainColor(Color));
  // A null pen leaves the polygon without an outline, so only its interior is filled in Color.
  HPEN Pen = CreatePen(PS_NULL, 0, 0);
  HGDIOBJ OldBrush = SelectObject(DC, Brush);
  HGDIOBJ OldPen = SelectObject(DC, Pen);
  Polygon(DC, Points, Count);
  // The previous pen and brush go back into the DC before the new ones are deleted, since a GDI
  // object must not be deleted while it is selected.
  SelectObject(DC, OldPen);
  SelectObject(DC, OldBrush);
  DeleteObject(Pen);
  DeleteObject(Brush);
}

void SolidLine(HDC DC, int X1, int Y1, int X2, int Y2, TColor Color)
{
  HPEN Pen = CreatePen(PS_SOLID, 1, PlainColor(Color));
  HGDIOBJ Old = SelectObject(DC, Pen);
  MoveToEx(DC, X1, Y1, nullptr);
  LineTo(DC, X2, Y2);
  SelectObject(DC, Old);
  DeleteObject(Pen);
}

void WhiteFocusRect(HDC DC, const TRect& R)
{
  HBRUSH White = CreateSolidBrush(RGB(255, 255, 255));
  HGDIOBJ OldBrush = SelectObject(DC, White);
  const COLORREF OldText = SetTextColor(DC, RGB(0, 0, 0));
  // DrawFocusRect draws by XOR, so drawing the same rectangle twice removes the ring.
  DrawFocusRect(DC, &R);
  SetTextColor(DC, OldText);
  SelectObject(DC, OldBrush);
  DeleteObject(White);
}

namespace {

// Values 0 to 8 follow the style numbers given for TBorderStyles.
enum { BorderNone, BorderSolid, BorderInset, BorderOutset, BorderGroove, BorderRidge, BorderDashed, BorderDotted, BorderDouble };

// The trapezoid of side S between rectangles A (outer) and B (inner).
void Trapezoid(const TRect& A, const TRect& B, int S, TPoint P[4])
{
  // Each side runs diagonally from an outer corner to the matching inner corner, so the four
  // trapezoids together cover the band between A and B.
  switch (S) {
  case 0: P[0] = {A.Left, A.Top}; P[1] = {B.Left, B.Top}; P[2] = {B.Left, B.Bottom}; P[3] = {A.Left, A.Bottom}; break;
  case 1: P[0] = {A.Left, A.Top}; P[1] = {A.Right, A.Top}; P[2] = {B.Right, B.Top}; P[3] = {B.Left, B.Top}; break;
  case 2: P[0] = {A.Right, A.Top}; P[1] = {A.Right, A.Bottom}; P[2] = {B.Right, B.Bottom}; P[3] = {B.Right, B.Top}; break;
  default: P[0] = {A.Left, A.Bottom}; P[1] = {B.Left, B.Bottom}; P[2] = {B.Right, B.Bottom}; P[3] = {A.Right, A.Bottom}; break;
  }
}

int Thickness(const TRect& A, const TRect& B, int S)
{
  // Positive while B lies inside A on that side; zero or negative means the side has no band,
  // which Band paints as nothing.
  switch (S) {
  case 0: return B.Left - A.Left;
  case 1: return B.Top - A.Top;
  case 2: return A.Right - B.Right;
  default: return A.Bottom - B.Bottom;
  }
}

// One band of side S: a one-pixel band is a line along the side, wider ones
// are filled polygons.
void Band(HDC DC, const TRect& A, const TRect& B, int S, TColor Color)
{
  const int W = Thickness(A, B, S);
  if (W <= 0)
    return;
  // A one-pixel side is a strip along the full length of A's edge, corners included, so sides
  // painted later (right, then bottom) cover the shared corner pixels.
  if (W == 1) {
    switch (S) {
    case 0: FillSolid(DC, {A.Left, A.Top, A.Left + 1, A.Bottom}, Color); break;
    case 1: FillSolid(DC, {A.Left, A.Top, A.Right, A.Top + 1}, Color); break;
    case 2: FillSolid(DC, {A.Right - 1, A.Top, A.Right, A.Bottom}, Color); break;
    default: FillSolid(DC, {A.Left, A.Bottom - 1, A.Right, A.Bottom}, Color); break;
    }
    return;
  }
  TPoint P[4];
  Trapezoid(A, B, S, P);
  FillPolygon(DC, P, 4, Color);
}

}  // namespace

void DrawBorder(HDC DC, TRect Outer, TRect Inner, const TBorderColors& Colors, const TBorderStyles& Styles,
                TColor Background)
{
  // Far-off edges are clamped so that the polygon arithmetic stays small.
  Outer.Bottom = std::min(Outer.Bottom, 5000);
  Inner.Bottom = std::min(Inner.Bottom, 5000);
  Outer.Top = std::max(Outer.Top, -200);
  Inner.Top = std::max(Inner.Top, -200);
  bool Gaps = false;
  // Only dashed, dotted and double sides leave pixels of the band unpainted, so Background is laid
  // down only when one of them is present.
  for (int S : Styles)
    Gaps = Gaps || S == BorderDashed || S == BorderDotted || S == BorderDouble;
  if (Background != clNone && Gaps) {
    // The top and bottom strips span the full outer width, and the left and right strips fill only
    // the height between them, so the four do not overlap.
    FillSolid(DC, {Outer.Left, Outer.Top, Outer.Right, Inner.Top}, Background);
    FillSolid(DC, {Outer.Left, Inner.Bottom, Outer.Right, Outer.Bottom}, Background);
    FillSolid(DC, {Outer.Left, Inner.Top, Inner.Left, Inner.Bottom}, Background);
    FillSolid(DC, {Inner.Right, Inner.Top, Outer.Right, Inner.Bottom}, Background);
  }
  // The midline between Outer and Inner: with Outer.Left 10 and Inner.Left 15 its left is 12.
  // Groove and ridge split each side there, and pattern runs are stroked along it.
  const TRect Middle{(Outer.Left + Inner.Left) / 2, (Outer.Top + Inner.Top) / 2, (Outer.Right + Inner.Right) / 2,
                     (Outer.Bottom + Inner.Bottom) / 2};
  // A third of W, rounded to nearest: 2 gives 1, 4 gives 1, 5 gives 2.
  auto Third = [&](int W) { return W / 3 + (W % 3 == 2 ? 1 : 0); };
  // Outer is moved in and Inner moved out by a third, so a double side of width 5 becomes two
  // bands of 2 with a gap of 1, and one of width 2 becomes two touching bands of 1.
  const TRect OuterThird{Outer.Left + Third(Inner.Left - Outer.Left), Outer.Top + Third(Inner.Top - Outer.Top),
                         Outer.Right - Third(Outer.Right - Inner.Right),
                         Outer.Bottom - Third(Outer.Bottom - Inner.Bottom)};
  const TRect InnerThird{Inner.Left - Third(Inner.Left - Outer.Left), Inner.Top - Third(Inner.Top - Outer.Top),
                         Inner.Right + Third(Outer.Right - Inner.Right),
                         Inner.Bottom + Third(Outer.Bottom - Inner.Bottom)};
  for (int S = 0; S < 4; ++S) {
    const TColor C = Colors[std::size_t(S)];
    // Inset, outset, groove and ridge shade the left and top sides differently from the right and
    // bottom ones.
    const bool LeftTop = S == 0 || S == 1;
    switch (Styles[std::size_t(S)]) {
    case BorderSolid: Band(DC, Outer, Inner, S, C); break;
    case BorderInset: Band(DC, Outer, Inner, S, LeftTop ? Darker(C) : C); break;
    case BorderOutset: Band(DC, Outer, Inner, S, LeftTop ? C : Darker(C)); break;
    // The outer half is shaded as inset and the inner half as outset; ridge below swaps the two
    // halves.
    case BorderGroove:
      Band(DC, Outer, Middle, S, LeftTop ? Darker(C) : C);
      Band(DC, Middle, Inner, S, LeftTop ? C : Darker(C));
      break;
    case BorderRidge:
      Band(DC, Outer, Middle, S, LeftTop ? C : Darker(C));
      Band(DC, Middle, Inner, S, LeftTop ? Darker(C) : C);
      break;
    case BorderDashed:
    case BorderDotted:
      break;  // stroked below, side runs at a time
    case BorderDouble:
      Band(DC, Outer, OuterThird, S, C);
      Band(DC, InnerThird, Inner, S, C);
      break;
    default:
      break;
    }
  }
  // Each run from PatternRuns takes its width, dotted flag and colour from its FirstSide.
  const std::array<int, 4> Widths{Thickness(Outer, Inner, 0), Thickness(Outer, Inner, 1), Thickness(Outer, Inner, 2),
                                  Thickness(Outer, Inner, 3)};
  for (const TPatternRun& Run : PatternRuns(Colors, Styles, Widths))
    StrokePatternRun(DC, Outer, Middle, Run, Widths[std::size_t(Run.FirstSide)],
                     Styles[std::size_t(Run.FirstSide)] == BorderDotted, Colors[std::size_t(Run.FirstSide)]);
}

void FrameLines(HDC DC, int Left, int Top, bool Raised, TColor Light, TColor Dark, int Bottom, int Right)
{
  // Top is raised to at least -200 and Bottom lowered to at most 5000, as DrawBorder clamps.
  Top = std::max(Top, -200);
  Bottom = std::min(Bottom, 5000);
  const TColor TopLeft = Raised ? Light : Dark;
  const TColor BottomRight = Raised ? Dark : Light;
  // Lines leave out their end pixel: each edge runs one pixel further.
  SolidLine(DC, Left, Top, Right + 1, Top, TopLeft);
  SolidLine(DC, Left, Top, Left, Bottom + 1, TopLeft);
  // The right and bottom lines start one pixel in, so the top-right and bottom-left corner pixels
  // keep the top-left colour.
  SolidLine(DC, Right, Top + 1, Right, Bottom + 1, BottomRight);
  SolidLine(DC, Left + 1, Bottom, Right + 1, Bottom, BottomRight);
}

void FormControlFrame(HDC DC, int Left, int Top, int Right, int Bottom, bool Filled, bool CheckMonochrome, bool Raised)
{
  // A device counts as monochrome only with one bit per pixel in a single plane.
  const bool Mono = CheckMonochrome && GetDeviceCaps(DC, BITSPIXEL) == 1 && GetDeviceCaps(DC, PLANES) == 1;
  // The face stops one pixel short of Right and Bottom; the strips drawn next cover that edge.
  FillSolid(DC, {Left, Top, Right - 1, Bottom - 1}, Filled && !Mono ? TColor(clBtnFace) : TColor(0xFFFFFF));
  const int Pen = Mono ? 1 : 2;
  const TColor Light = Mono ? TColor(0) : TColor(0xC0C0C0);
  const TColor Dark = Mono ? TColor(0) : TColor(clBtnShadow);
  const TColor TopLeft = Raised ? Light : Dark, BottomRight = Raised ? Dark : Light;
  // A pen of Pen pixels inside the rectangle's edges.
  FillSolid(DC, {Left, Top, Right, Top + Pen}, TopLeft);
  FillSolid(DC, {Left, Top, Left + Pen, Bottom}, TopLeft);
  // The right and bottom strips start Pen pixels in, so with Pen 2 and Top 0 the right strip
  // begins at y 2, and the top-left colour owns both off-diagonal corners.
  FillSolid(DC, {Right - Pen, Top + Pen, Right, Bottom}, BottomRight);
  FillSolid(DC, {Left + Pen, Bottom - Pen, Right, Bottom}, BottomRight);
}

void WrapText(HDC DC, const THtmlFontService& Fonts, const THtmlFontDesc& Font, TColor Color, const TRect& R,
              const std::u16string& Text)
{
  if (Text.empty() || R.Right <= R.Left)
    return;
  // At least 1, so Y always advances and the loop ends even when the font reports zero height.
  const int LineHeight = std::max(1, Fonts.Metrics(Font).Height);
  std::vector<int> Ext(Text.size());
  // The Width lambda reads Ext[i] as the width of the first i + 1 characters: with Ext 5, 10, 14,
  // Width(1, 3) is 14 - 5 = 9.
  Fonts.TextExtents(Font, Text.data(), int(Text.size()), Ext.data());
  auto Width = [&](std::size_t From, std::size_t To) {
    return To <= From ? 0 : Ext[To - 1] - (From ? Ext[From - 1] : 0);
  };
  const int RoomWidth = R.Right - R.Left;
  int Y = R.Top;
  std::size_t LineStart = 0;
  while (LineStart < Text.size() && Y + LineHeight <= R.Bottom) {
    // Whole words while they fit; a word wider than the room goes alone.
    std::size_t LineEnd = Text.find(u' ', LineStart);
    LineEnd = LineEnd == std::u16string::npos ? Text.size() : LineEnd;
    // Each further word is measured from LineStart together with the spaces before it, and the
    // line stops before the first word that would pass RoomWidth.
    while (LineEnd < Text.size()) {
      std::size_t Next = Text.find(u' ', LineEnd + 1);
      Next = Next == std::u16string::npos ? Text.size() : Next;
      if (Width(LineStart, Next) > RoomWidth)
        break;
      LineEnd = Next;
    }
    // R is passed as the clip, so a lone word wider than the room is cut at R's right edge.
    Fonts.DrawText(DC, R.Left, Y, Font, Color, clNone, Text.data() + LineStart, int(LineEnd - LineStart), &R);
    Y += LineHeight;
    LineStart = LineEnd;
    // Spaces at a break are dropped, so the next line starts at its first word.
    while (LineStart < Text.size() && Text[LineStart] == u' ')
      ++LineStart;
  }
}

THtmlFontDesc AltTextFont(const THtmlFontService& Fonts)
{
  // Eight points at the fonts' resolution, rounded as the platform's MulDiv.
  const int Pixels = (8 * Fonts.PixelsPerInch() + 36) / 72;
  // At 96 pixels per inch this is (768 + 36) / 72 = 11 pixels, passed as a negative height.
  return THtmlFontDesc{"Arial", -Pixels, {}, DEFAULT_CHARSET, 0};
}
