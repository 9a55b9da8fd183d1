// TPaintBounds: which of a block's sections a paint must visit, however many
// the block holds. The content, in flow order, is cut into runs of Run
// sections: Reach[r] is the lowest bottom painted by the runs up to r, Floor[r]
// the highest top painted from run r on. Both only grow with r, so the runs a
// band of the page needs are found by bisection; a section painted far from
// its place in the flow (a relative shift, a float reaching down) widens the
// runs around it instead of being missed. A run's worth of sections more to
// look at costs a paint far less than two numbers per section would cost a
// long conversation.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "controls/html/document/SectionBase.h"
#include "controls/html/document/SmallOwnerList.h"

class TPaintBounds {
public:
  static constexpr std::size_t Run = 16;

  // Brings the bounds up to date with the first Count of Sections after a
  // layout that placed section From on anew (0: everything).
  void Update(const TSmallOwnerList<TSectionBase>& Sections, std::size_t Count, std::size_t From);
  void Clear();
  // The sections [first, second) of Count that may paint in the document
  // rows [Top, Bottom): all of them when the bounds do not cover Count.
  std::pair<std::size_t, std::size_t> Range(std::size_t Count, int Top, int Bottom) const;

private:
  std::vector<int> FReach, FFloor;
  std::size_t FCount = 0;  // the sections they cover
};
