#include "controls/html/document/MapItem.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "controls/html/parser/Attributes.h"
#include "controls/html/parser/UrlTarget.h"
#include "platform/base/StringRoutines.h"
#include "platform/win/gdi/gdi.h"

TMapItem::~TMapItem()
{
  for (TArea& A : Areas)
    if (A.Region)
      DeleteObject(A.Region);
}

namespace {

// Coordinates are kept within this bound, far past any picture's size, so
// that the regions built from them never overflow.
constexpr long CoordBound = 1000000;

}  // namespace

std::vector<int> ParseCoords(const std::string& Value)
{
  std::vector<int> Numbers;
  const std::string S = Trim(Value);
  std::size_t I = 0;
  auto Separator = [](char C) { return C == ',' || C == ' ' || C == '\t' || C == '\r' || C == '\n'; };
  while (I < S.size() && Numbers.size() < 301) {
    std::size_t J = I;
    while (J < S.size() && !Separator(S[J]))
      ++J;
    const std::string Token = S.substr(I, std::min<std::size_t>(J - I, 20));
    if (Token.empty())
      break;
    // A number past the bound stands for the far side of any picture.
    char* End = nullptr;
    const long V = std::strtol(Token.c_str(), &End, 10);
    Numbers.push_back(End != Token.c_str() && *End == 0 ? int(std::clamp(V, -CoordBound, CoordBound)) : 0);
    I = J;
    while (I < S.size() && Separator(S[I]))
      ++I;
  }
  return Numbers;
}

void TMapItem::AddArea(const TAttributeList& Attributes)
{
  enum { Rect, Circle, Poly } Shape = Rect;
  TArea Area;
  std::vector<int> Coords;
  for (int I = 0; I < Attributes.Count(); ++I) {
    const TAttribute* A = Attributes.Items(I);
    switch (A->Which) {
    case HrefSy: Area.Href = A->Name; break;
    case NoHrefSy: Area.Href.clear(); break;
    case TargetSy: Area.Target = A->Name; break;
    case TitleSy: Area.Title = A->Name; break;
    case ShapeSy: {
      const std::string S = LowerCase(A->Name).substr(0, 4);
      Shape = S == "circ" ? Circle : S == "poly" ? Poly : Rect;
      break;
    }
    case CoordsSy: Coords = ParseCoords(A->Name); break;
    default: break;
    }
  }
  const std::size_t N = Coords.size();
  if (Shape == Rect && N >= 4)
    Area.Region = CreateRectRgn(Coords[0], Coords[1], Coords[2] + 1, Coords[3] + 1);
  else if (Shape == Circle && N >= 3) {
    Area.Circle = true;
    Area.CX = Coords[0];
    Area.CY = Coords[1];
    Area.Radius = Coords[2];
  }
  else if (Shape == Poly && N >= 6) {
    for (std::size_t I = 0; I + 1 < N; I += 2)
      Area.Polygon.push_back({Coords[I], Coords[I + 1]});
  }
  if (Area.Region || Area.Circle || !Area.Polygon.empty())
    Areas.push_back(std::move(Area));
}

bool TMapItem::LinkAt(int X, int Y, TUrlTarget& Link, std::string& Title) const
{
  for (const TArea& A : Areas) {
    if (!A.Holds(X, Y))
      continue;
    if (A.Href.empty())
      return false;
    Link.Assign(A.Href, A.Target);
    Title = A.Title;
    return true;
  }
  return false;
}

bool InPolygon(const std::vector<TPoint>& Points, int X, int Y)
{
  // The row of the pixel crosses each edge that spans it (its upper end in,
  // its lower end out) at the first pixel at or right of the crossing; the
  // pixel is in when the edges crossed at or left of it wind round it.
  const std::size_t Count = Points.size();
  int Winding = 0;
  for (std::size_t I = 0; I < Count; ++I) {
    TPoint A = Points[I], B = Points[(I + 1) % Count];
    if (A.y == B.y)
      continue;
    const int Direction = B.y > A.y ? 1 : -1;
    if (A.y > B.y)
      std::swap(A, B);
    if (Y < A.y || Y >= B.y)
      continue;
    // First pixel at or right of x = A.x + (Y - A.y) (B.x - A.x) / (B.y - A.y):
    // the ceiling of Num / Den, Den above 0.
    const std::int64_t Den = std::int64_t(B.y) - A.y;
    const std::int64_t Num = std::int64_t(A.x) * Den + (std::int64_t(Y) - A.y) * (std::int64_t(B.x) - A.x);
    const std::int64_t First = Num / Den + (Num % Den > 0 ? 1 : 0);
    if (First <= X)
      Winding += Direction;
  }
  return Winding != 0;
}

bool TMapItem::TArea::Holds(int X, int Y) const
{
  if (!Polygon.empty())
    return InPolygon(Polygon, X, Y);
  if (!Circle)
    return PtInRegion(Region, X, Y);
  // In doubled units from the square's centre (CX + 1/2, CY + 1/2), whose
  // side is |2 Radius + 1| (a negative radius turns the square over). The
  // coordinates are at most a million, so the squares stay far inside 64 bits.
  const std::int64_t Side = std::llabs(2 * std::int64_t(Radius) + 1);
  const std::int64_t DX = 2 * (std::int64_t(X) - CX), DY = 2 * (std::int64_t(Y) - CY);
  if (std::llabs(DX) > Side || std::llabs(DY) > Side)
    return false;
  return DX * DX + DY * DY <= Side * Side;
}
