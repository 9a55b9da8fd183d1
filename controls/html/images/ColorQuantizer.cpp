/*
 * Reduces the colours of an image to a palette with an octree. Each colour walks down one level
 * per bit, from the highest bit, to a leaf at depth ColorBits that sums every colour reaching it.
 * Whenever the leaves outnumber MaxColors, MergeNodes folds the children of one deepest inner node
 * into that node. FillColorTable then averages each leaf into a palette entry.
 */
#include "controls/html/images/ColorQuantizer.h"

#include "controls/html/images/DIBAccess.h"

// ColorBits is clamped to 1..8; it is the tree depth and so keeps every FReducible index within
// the array.
TColorQuantizer::TColorQuantizer(int MaxColors, int ColorBits)
    : FMaxColors(MaxColors), FColorBits(ColorBits < 1 ? 1 : ColorBits > 8 ? 8 : ColorBits)
{
}

void TColorQuantizer::AccumulateImage(TDIB* Image, int Width, int Height)
{
  for (int y = 0; y < Height; ++y) {
    // Rows are read as three bytes per pixel, in blue, green, red order.
    const auto* p = static_cast<const BYTE*>(Image->RowPointer(y));
    for (int x = 0; x < Width; ++x, p += 3)
      InsertColor(p[2], p[1], p[0]);
  }
}

void TColorQuantizer::InsertColor(BYTE Red, BYTE Green, BYTE Blue)
{
  Insert(FTree, Red, Green, Blue, 0);
  while (FLeafCount > FMaxColors)
    MergeNodes();
}

void TColorQuantizer::Insert(std::unique_ptr<TOctreeNode>& Node, BYTE Red, BYTE Green, BYTE Blue, int Level)
{
  if (!Node) {
    Node = std::make_unique<TOctreeNode>();
    if (Level == FColorBits) {
      Node->IsLeaf = true;
      ++FLeafCount;
    } else {
      Node->Next = FReducible[Level];
      FReducible[Level] = Node.get();
    }
  }
  if (Node->IsLeaf) {
    ++Node->PixelCount;
    Node->RedSum += Red;
    Node->GreenSum += Green;
    Node->BlueSum += Blue;
    return;
  }
  const int shift = 7 - Level;
  const int mask = 0x80 >> Level;
  // One bit of each channel at this level forms the child index, with red highest: at level 0, red
  // 0xC0, green 0x40 and blue 0x80 give bits 1,0,1, which is index 5.
  const int index = (((Red & mask) >> shift) << 2) | (((Green & mask) >> shift) << 1) | ((Blue & mask) >> shift);
  Insert(Node->Child[index], Red, Green, Blue, Level + 1);
}

void TColorQuantizer::MergeNodes()
{
  // The search starts at the deepest inner level; if it reaches 0, the root itself is used.
  int level = FColorBits - 1;
  while (level > 0 && !FReducible[level])
    --level;
  TOctreeNode* node = FReducible[level];
  if (!node)
    return;
  FReducible[level] = node->Next;
  DWORD red = 0, green = 0, blue = 0;
  int children = 0;
  for (auto& child : node->Child) {
    if (!child)
      continue;
    red += child->RedSum;
    green += child->GreenSum;
    blue += child->BlueSum;
    node->PixelCount += child->PixelCount;
    child.reset();
    ++children;
  }
  node->RedSum = red;
  node->GreenSum = green;
  node->BlueSum = blue;
  node->IsLeaf = true;
  // The merged children become one leaf: merging three leaves lowers the count by two.
  FLeafCount -= children - 1;
}

void TColorQuantizer::Fill(const TOctreeNode* Node, std::vector<PALETTEENTRY>& Table)
{
  if (!Node)
    return;
  if (Node->IsLeaf) {
    if (Node->PixelCount == 0)
      Table.push_back(PALETTEENTRY{0, 0, 0, 0});
    else
      Table.push_back(PALETTEENTRY{BYTE(Node->RedSum / Node->PixelCount), BYTE(Node->GreenSum / Node->PixelCount),
                                   BYTE(Node->BlueSum / Node->PixelCount), 0});
    return;
  }
  for (const auto& child : Node->Child)
    Fill(child.get(), Table);
}

std::vector<PALETTEENTRY> TColorQuantizer::FillColorTable() const
{
  std::vector<PALETTEENTRY> table;
  Fill(FTree.get(), table);
  return table;
}
