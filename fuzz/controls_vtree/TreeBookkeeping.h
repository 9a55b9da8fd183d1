#pragma once
// A recount of a subtree from its links alone, compared with every node's
// stored count, height, index and hidden-children flag: every later walk,
// scroll range and deletion relies on them. The stream fuzzer and the
// random-operation tests share it.
#include <functional>
#include <string>

#include "controls/vtree/LazyTreeTypes.h"

using TNodeNamer = std::function<std::string(PLazyNode)>;

// Returns the disagreements found under Root (the tree's hidden root), each
// naming its node through NameOf and ending in "; "; empty when all agree.
std::string FindBookkeepingProblems(PLazyNode Root, unsigned DefaultHeight, const TNodeNamer& NameOf);
