#include "controls/html/document/PaintBounds.h"

#include <algorithm>
#include <climits>

void TPaintBounds::Update(const TSmallOwnerList<TSectionBase>& Sections, std::size_t Count, std::size_t From)
{
  const std::size_t Runs = (Count + Run - 1) / Run;
  if (From > FCount || FFloor.size() != FReach.size())
    From = 0;
  const std::size_t FirstRun = From / Run;
  // A conversation grows by a few sections at a time: room for a quarter
  // more at most, not for as many again.
  if (Runs > FReach.capacity()) {
    FReach.reserve(Runs + Runs / 4 + 1);
    FFloor.reserve(Runs + Runs / 4 + 1);
  }
  FReach.resize(Runs);
  FFloor.resize(Runs);
  FCount = Count;
  for (std::size_t R = FirstRun; R < Runs; ++R) {
    int Reach = R ? FReach[R - 1] : INT_MIN;
    for (std::size_t I = R * Run, End = std::min(Count, I + Run); I < End; ++I)
      Reach = std::max(Reach, Sections[I]->PaintBottom);
    FReach[R] = Reach;
  }
  int Highest = INT_MAX;
  for (std::size_t R = Runs; R-- > FirstRun;) {
    for (std::size_t I = R * Run, End = std::min(Count, I + Run); I < End; ++I)
      Highest = std::min(Highest, Sections[I]->PaintTop);
    FFloor[R] = Highest;
  }
  // Content placed anew above what came before lowers the floor before it;
  // a floor left lower than needed only makes a paint look further.
  for (std::size_t R = std::min(FirstRun, Runs); R-- > 0 && FFloor[R] > Highest;)
    FFloor[R] = Highest;
}

void TPaintBounds::Clear()
{
  FReach.clear();
  FFloor.clear();
  FCount = 0;
}

std::pair<std::size_t, std::size_t> TPaintBounds::Range(std::size_t Count, int Top, int Bottom) const
{
  if (Count == 0 || FCount != Count || FReach.size() != (Count + Run - 1) / Run || FFloor.size() != FReach.size())
    return {0, Count};
  // The runs that end above the band, and those that start below it.
  const std::size_t First = std::size_t(std::upper_bound(FReach.begin(), FReach.end(), Top) - FReach.begin()) * Run;
  const std::size_t Last = std::size_t(std::lower_bound(FFloor.begin(), FFloor.end(), Bottom) - FFloor.begin()) * Run;
  return {std::min(First, Count), std::clamp(Last, std::min(First, Count), Count)};
}
