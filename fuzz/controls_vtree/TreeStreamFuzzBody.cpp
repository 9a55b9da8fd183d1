#include "fuzz/controls_vtree/TreeStreamFuzzBody.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "controls/vtree/BaseLazyTree.h"
#include "controls/vtree/LazyTreeErrors.h"
#include "controls/vtree/LazyTreeHeader.h"
#include "platform/base/MemoryStream.h"

namespace {

// The same bytes read as a header stream (with its columns): whatever is
// kept must be sound, and what is kept reads back equal.
void FuzzHeaderStream(const std::uint8_t* Data, std::size_t Size)
{
  TBaseLazyTree tree(nullptr);
  TMemoryStream input;
  if (Size)
    input.WriteBuffer(Data, Integer(Size));
  input.Seek(std::int64_t(0), soBeginning);
  TLazyTreeColumns& columns = tree.Header().Columns();
  try {
    tree.Header().LoadFromStream(&input);
  } catch (const ELazyTreeError&) {
  } catch (const EReadError&) {
  }
  std::vector<TColumnIndex> order = columns.PositionArray();
  std::sort(order.begin(), order.end());
  for (std::size_t i = 0; i < order.size(); ++i)
    if (order[i] != TColumnIndex(i))
      std::abort();
  for (int i = 0; i < columns.Count(); ++i) {
    TLazyTreeColumn* column = columns.Item(i);
    if (column->Width() < column->MinWidth() || column->Width() > column->MaxWidth())
      std::abort();
  }
  TMemoryStream output;
  tree.Header().SaveToStream(&output);
  output.Seek(std::int64_t(0), soBeginning);
  TBaseLazyTree again(nullptr);
  again.Header().LoadFromStream(&output);
  if (!again.Header().Columns().Equals(columns))
    std::abort();
}

// Recounts a subtree from its links and aborts where a stored count, height,
// index or hidden-children flag disagrees: every later walk, scroll range
// and deletion relies on them.
struct TStreamRecount {
  std::uint64_t Count = 0;
  std::uint64_t Height = 0;
};

TStreamRecount CheckBookkeeping(PLazyNode Node, bool IsRoot, unsigned DefaultHeight)
{
  TStreamRecount r{1, IsRoot ? DefaultHeight : Node->NodeHeight};
  std::uint32_t index = 0;
  PLazyNode prior = nullptr;
  bool anyShown = false;
  for (PLazyNode c = Node->FirstChildNode; c; c = c->FollowingSibling) {
    if (c->ParentNode != Node || c->PriorSibling != prior || c->SiblingIndex != index)
      std::abort();
    TStreamRecount sub = CheckBookkeeping(c, false, DefaultHeight);
    r.Count += sub.Count;
    if ((Node->StateBits & nfExpanded) && (c->StateBits & nfVisible))
      r.Height += sub.Height;
    anyShown |= (c->StateBits & nfVisible) != 0;
    prior = c;
    ++index;
  }
  if (Node->LastChildNode != prior || Node->ChildCount != index || Node->SubtreeCount != r.Count ||
      Node->SubtreeHeight != r.Height)
    std::abort();
  if (!IsRoot && index > 0 && ((Node->StateBits & nfChildrenHidden) != 0) == anyShown)
    std::abort();
  return r;
}

}  // namespace

void FuzzTreeStream(const std::uint8_t* Data, std::size_t Size)
{
  FuzzHeaderStream(Data, Size);
  TBaseLazyTree tree(nullptr);
  TMemoryStream input;
  if (Size)
    input.WriteBuffer(Data, Integer(Size));
  input.Seek(std::int64_t(0), soBeginning);
  try {
    tree.ReadTreeStream(&input);
  } catch (const ELazyTreeError&) {
  } catch (const EReadError&) {
  }
  CheckBookkeeping(tree.HiddenRoot(), true, tree.DefaultNodeHeight());
  // Every shown node is reached, and the counts agree with the walk.
  Cardinal shown = 0;
  for (PLazyNode n = tree.FirstVisibleNode(); n; n = tree.NextVisibleNode(n))
    ++shown;
  if (shown != tree.VisibleNodeCount())
    std::abort();
  TMemoryStream output;
  tree.WriteTreeStream(&output);
  output.Seek(std::int64_t(0), soBeginning);
  TBaseLazyTree again(nullptr);
  again.ReadTreeStream(&output);
  if (again.HiddenRoot()->SubtreeCount != tree.HiddenRoot()->SubtreeCount)
    std::abort();
}
