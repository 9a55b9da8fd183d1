/*
 * Keeps the left and right indents that floats put on a layout, each a record with an X, a
 * vertical span Top..Bottom and an owner. A record applies at Y when Y lies in its span and it has
 * no owner or belongs to CurrentOwner. The queries take the widest applying indent on each side.
 * Records are added open-ended, with OpenBottom as their bottom.
 */
#include "controls/html/layout/IndentManager.h"

#include <algorithm>

void IndentManager::Clear()
{
  FLeft.clear();
  FRight.clear();
  CurrentOwner = nullptr;
}

void IndentManager::Reset(int LeftEdge, int RightEdge)
{
  FLeftEdge = LeftEdge;
  FRightEdge = RightEdge;
  CurrentOwner = nullptr;
}

bool IndentManager::Applies(const IndentRec& R, int Y) const
{
  return R.Top <= Y && R.Bottom > Y && (!R.Owner || R.Owner == CurrentOwner);
}

int IndentManager::LeftIndent(int Y) const
{
  const IndentRec* Widest = nullptr;
  for (const IndentRec& R : FLeft)
    if (Applies(R, Y) && (!Widest || R.X > Widest->X))
      Widest = &R;
  // The largest X wins: records of X 20 and 50 at Y give FLeftEdge + 50, and no record gives
  // FLeftEdge.
  return Widest ? FLeftEdge + Widest->X : FLeftEdge;
}

int IndentManager::RightSide(int Y) const
{
  const IndentRec* Nearest = nullptr;
  for (const IndentRec& R : FRight)
    if (Applies(R, Y) && (!Nearest || R.X < Nearest->X))
      Nearest = &R;
  return Nearest ? FLeftEdge + Nearest->X : FRightEdge;
}

int IndentManager::FloatsBottom() const
{
  int Result = 0;
  for (const auto* List : {&FLeft, &FRight})
    for (const IndentRec& R : *List)
      if (!R.Owner)
        Result = std::max(Result, R.Bottom);
  return Result;
}

void IndentManager::ClearPositions(int& Left, int& Right) const
{
  Left = Right = 0;
  for (const IndentRec& R : FLeft)
    if (!R.Owner)
      Left = std::max(Left, R.Bottom + 1);
  for (const IndentRec& R : FRight)
    if (!R.Owner)
      Right = std::max(Right, R.Bottom + 1);
}

int IndentManager::NextWiderY(int Y) const
{
  int Result = -1;
  for (const auto* List : {&FLeft, &FRight})
    for (const IndentRec& R : *List)
      // An open record's bottom is not known yet: no room is promised there.
      if (!R.Owner && R.Bottom > Y && R.Bottom < OpenBottom && (Result < 0 || R.Bottom < Result))
        Result = R.Bottom;
  // When no unowned, closed record ends below Y, Y itself is returned.
  return Result < 0 ? Y : Result;
}

int IndentManager::AddLeft(int X, int Top)
{
  FLeft.push_back({X, Top, OpenBottom, CurrentOwner});
  return int(FLeft.size()) - 1;
}

int IndentManager::AddRight(int X, int Top)
{
  FRight.push_back({X, Top, OpenBottom, CurrentOwner});
  return int(FRight.size()) - 1;
}

void IndentManager::DeleteLeft(int Index)
{
  // Out-of-range indexes are ignored. Deleting shifts later records down by one, so indexes
  // returned by AddLeft can go stale.
  if (Index >= 0 && Index < int(FLeft.size()))
    FLeft.erase(FLeft.begin() + Index);
}

void IndentManager::DeleteRight(int Index)
{
  if (Index >= 0 && Index < int(FRight.size()))
    FRight.erase(FRight.begin() + Index);
}
