/*
 * Cuts the drop shadow of one or two rectangles into vertical and horizontal strips and fills
 * their alpha pixels. CutShadow decides each strip's rectangle and which of its ends get a rounded
 * corner. FillShadowAlpha turns one strip into pixels that fade across its thickness, with
 * CornerLengths and FillCorner rounding the flagged ends. ShadowSize and ChooseShadowStyle pick
 * the thickness and drawing style from the display's colour depth and the blending functions
 * available.
 */
#include "controls/themes/TBWShadowShapes.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "controls/themes/TBWDwords.h"

namespace {

bool Empty(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }

TShadowPiece Vert(int L, int T, int R, int B, BYTE Edges) { return {true, TRect{L, T, R, B}, Edges}; }
TShadowPiece Horz(int L, int T, int R, int B, BYTE Edges) { return {false, TRect{L, T, R, B}, Edges}; }

uint32_t AlphaPixel(int Alpha) { return uint32_t(Alpha) << 24; }

// Which corner a block of the strip is: the shift of (x, y) puts the centre
// of the rounding at the strip's inner corner.
enum class TCorner { HorzLeft, HorzRightOrVertBottom, VertTop };

void FillCorner(uint32_t* Pixels, int Stride, int Left, int Top, int W, int H, TCorner Corner)
{
  if (W <= 0 || H <= 0)
    return;
  // Every corner block is scaled against its longer side, so a block cut short by CornerLengths
  // still fades over the full thickness.
  const int m = std::max(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      int dx, dy;
      switch (Corner) {
      case TCorner::HorzLeft:
        dx = std::abs(x - m + 1);
        dy = std::abs(y + m - H);
        break;
      case TCorner::HorzRightOrVertBottom:
        dx = std::abs(x + m - W);
        dy = std::abs(y + m - H);
        break;
      default:
        dx = std::abs(x + m - W);
        dy = std::abs(y - m + 1);
        break;
      }
      // A weighted distance from the rounding centre, fading alpha from 255 down to 0; e.g. W = H
      // = 4, HorzLeft: (3, 0) gives dx = dy = 0, e = 0, alpha 255; (0, 3) gives dx = dy = 3, e = 9
      // * 128 / 4 = 288, alpha 0.
      const int e = ((std::max(dx, dy) + dx + dy) * 128) / m;
      Pixels[size_t(Top + y) * size_t(Stride) + size_t(Left + x)] = AlphaPixel(e > 254 ? 0 : 255 - e);
    }
}

// Corner lengths along a strip of the given length whose corners are Thick long.
std::pair<int, int> CornerLengths(int Length, int Thick, BYTE Edges)
{
  int c1 = (Edges & ShadowFirstEnd) ? Thick : 0, c2 = (Edges & ShadowSecondEnd) ? Thick : 0;
  // A strip too short for both corners splits its length between them; e.g. Length 5, Thick 4,
  // both ends: c1 = c2 = 2, leaving one straight pixel.
  if (Length < c1 + c2) {
    if (c1 && c2)
      c1 = c2 = Length / 2;
    else if (c1)
      c1 = Length;
    else
      c2 = Length;
  }
  return {c1, c2};
}

}  // namespace

TShadowPieces CutShadow(TRect P, TRect R, int S)
{
  TShadowPieces pieces;
  const bool parentEmpty = Empty(P), popupEmpty = Empty(R);
  if (parentEmpty && popupEmpty)
    return pieces;
  // With one rectangle empty, the other casts a plain shadow: a strip down its right side and a
  // strip along its bottom, both offset by S.
  if (parentEmpty || popupEmpty) {
    const TRect& X = parentEmpty ? R : P;
    pieces[ShadowV1] = Vert(X.Right, X.Top + S, X.Right + S, X.Bottom, ShadowFirstEnd);
    pieces[ShadowH1] = Horz(X.Left + S, X.Bottom, X.Right + S, X.Bottom + S, ShadowFirstEnd | ShadowSecondEnd);
    return pieces;
  }
  // The rows overlap by more than two pixels on each side, so the rectangles cannot be stacked.
  if (R.Top + 2 < P.Bottom && P.Top < R.Bottom - 2) {
    // Overlapping rows: only rectangles side by side share an outline.
    const bool popupRight = R.Left + 2 >= P.Right, popupLeft = P.Left >= R.Right - 2;
    // Overlapping without sitting side by side: no outline is shared and every piece stays empty.
    if (!popupRight && !popupLeft)
      return pieces;
    // After the swap, P is always the left rectangle and R the right one.
    if (!popupRight)
      std::swap(P, R);
    if (P.Top + S < R.Top)
      pieces[ShadowV1] = Vert(P.Right, P.Top + S, P.Right + S, R.Top, ShadowFirstEnd);
    pieces[ShadowV2] = Vert(R.Right, R.Top + S, R.Right + S, R.Bottom + S, ShadowFirstEnd | ShadowSecondEnd);
    pieces[ShadowH1] = Horz(P.Left + S, P.Bottom, P.Right, P.Bottom + S, ShadowFirstEnd);
    if (R.Bottom < P.Bottom)
      pieces[ShadowV3] = Vert(P.Right, R.Bottom, P.Right + S, P.Bottom + S, ShadowFirstEnd | ShadowSecondEnd);
    // When R reaches below P's shadow, its bottom strip rounds its left end; otherwise it starts
    // at R.Left and joins P's shadow with no rounded end.
    pieces[ShadowH2] = P.Bottom + S < R.Bottom ? Horz(R.Left + S, R.Bottom, R.Right, R.Bottom + S, ShadowFirstEnd)
                                               : Horz(R.Left, R.Bottom, R.Right, R.Bottom + S, 0);
    return pieces;
  }
  // Stacked: P is the upper one.
  if (R.Top < P.Top)
    std::swap(P, R);
  // Stacked: P's bottom strip only shows where R does not cover it, and is left out once R starts
  // within S of P's left edge.
  if (P.Left + S < R.Left)
    pieces[ShadowH1] = Horz(P.Left + S, P.Bottom, R.Left, P.Bottom + S, ShadowFirstEnd);
  pieces[ShadowH2] = Horz(R.Left + S, R.Bottom, R.Right + S, R.Bottom + S, ShadowFirstEnd | ShadowSecondEnd);
  pieces[ShadowV1] = Vert(P.Right, P.Top + S, P.Right + S, P.Bottom, ShadowFirstEnd);
  if (R.Right < P.Right)
    pieces[ShadowH3] = Horz(R.Right, P.Bottom, P.Right + S, P.Bottom + S, ShadowFirstEnd | ShadowSecondEnd);
  pieces[ShadowV2] = P.Right + S < R.Right ? Vert(R.Right, R.Top + S, R.Right + S, R.Bottom, ShadowFirstEnd)
                                           : Vert(R.Right, R.Top + 1, R.Right + S, R.Bottom, 0);
  return pieces;
}

int ShadowSize(int Size, bool LowColor, bool HaveUpdateLayeredWindow, bool HaveAlphaBlend)
{
  // The shadow is halved on a low-colour display or when neither blending function exists.
  return (LowColor || (!HaveUpdateLayeredWindow && !HaveAlphaBlend)) ? Size / 2 : Size;
}

TShadowStyle ChooseShadowStyle(bool LowColor, bool HaveUpdateLayeredWindow, bool HaveAlphaBlend)
{
  // Solid whenever alpha blending is unavailable or colours are few; otherwise Layered if
  // UpdateLayeredWindow exists, else Blended.
  if (LowColor || !HaveAlphaBlend)
    return TShadowStyle::Solid;
  return HaveUpdateLayeredWindow ? TShadowStyle::Layered : TShadowStyle::Blended;
}

void FillShadowAlpha(uint32_t* Pixels, int Width, int Height, bool Vertical, BYTE Edges)
{
  if (Width <= 0 || Height <= 0)
    return;
  if (!Vertical) {
    const auto [c1, c2] = CornerLengths(Width, Height, Edges);
    FillCorner(Pixels, Width, 0, 0, c1, Height, TCorner::HorzLeft);
    for (int y = 0; y < Height; ++y)
      FillDwords(Pixels + size_t(y) * size_t(Width) + size_t(c1), Width - c1 - c2, AlphaPixel(255 - y * 256 / Height));
    FillCorner(Pixels, Width, Width - c2, 0, c2, Height, TCorner::HorzRightOrVertBottom);
  } else {
    const auto [c1, c2] = CornerLengths(Height, Width, Edges);
    FillCorner(Pixels, Width, 0, 0, Width, c1, TCorner::VertTop);
    for (int y = c1; y < Height - c2; ++y)
      for (int x = 0; x < Width; ++x)
        Pixels[size_t(y) * size_t(Width) + size_t(x)] = AlphaPixel(255 - x * 256 / Width);
    FillCorner(Pixels, Width, 0, Height - c2, Width, c2, TCorner::HorzRightOrVertBottom);
  }
}
