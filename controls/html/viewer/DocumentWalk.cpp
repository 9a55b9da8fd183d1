/*
 * Walks the flow of a document through blocks and table cells. VisitInnerCells is the one place
 * that knows which sections hold cells: a block holds its MyCell, a table holds the cell of every
 * slot of every row. LeafAt and CollectText recurse through it. LeafAt descends to the innermost
 * section whose range [StartPos, StartPos + CharCount) holds a position. CollectText writes each
 * text section's characters at their document positions. FlowTops reads the tops of the body's
 * sections, looking through a lone body block.
 */
#include "controls/html/viewer/DocumentWalk.h"

#include <algorithm>

#include "controls/html/document/Block.h"
#include "controls/html/document/Section.h"
#include "controls/html/document/SectionList.h"
#include "controls/html/tables/TableLayout.h"

namespace {

// Calls Visit for each cell that S holds content in: a block's content, each
// cell of a table; nothing for a leaf of the flow. Stops at the first visit
// that answers true, and answers whether one did.
template <class TVisit>
bool VisitInnerCells(const TSectionBase& S, TVisit&& Visit)
{
  // A block visits only its own cell, and answers false when it has none.
  if (auto* B = dynamic_cast<const TBlock*>(&S))
    return B->MyCell && Visit(*B->MyCell);
  // Rows and their slots are visited in order; a slot with no cell object, or one whose Cell is
  // empty, is skipped.
  if (auto* Table = dynamic_cast<const ThtmlTable*>(&S))
    for (const auto& Row : Table->Rows)
      for (const TCellSlot& Slot : Row->Slots)
        if (Slot.Cell && Slot.Cell->Cell && Visit(*Slot.Cell->Cell))
          return true;
  return false;
}

bool HoldsCells(const TSectionBase& S)
{
  return dynamic_cast<const TBlock*>(&S) || dynamic_cast<const ThtmlTable*>(&S);
}

}  // namespace

const TSectionBase* LeafAt(const TCellBasic& Cell, int Pos)
{
  for (const auto& S : Cell.Sections) {
    // The range is half open: StartPos 10 with CharCount 5 holds 10 to 14, and a section with
    // CharCount 0 holds nothing.
    if (Pos < S->StartPos || Pos >= S->StartPos + S->CharCount)
      continue;
    const TSectionBase* Inner = nullptr;
    // The search stops at the first inner cell that yields a leaf; when none does, the section
    // itself is the innermost holder.
    VisitInnerCells(*S, [&](const TCellBasic& C) { return (Inner = LeafAt(C, Pos)) != nullptr; });
    return Inner ? Inner : S.get();
  }
  return nullptr;
}

void CollectText(const TCellBasic& Cell, std::u16string& Out)
{
  for (const auto& S : Cell.Sections) {
    if (HoldsCells(*S)) {
      VisitInnerCells(*S, [&](const TCellBasic& C) {
        CollectText(C, Out);
        return false;
      });
    } else if (auto* T = dynamic_cast<const TSection*>(S.get())) {
      // A text section with a negative start has no place in the document and adds nothing.
      if (T->StartPos < 0)
        continue;
      // Out only grows, and positions no section fills stay zero: 3 characters at StartPos 5 on an
      // empty Out resize it to 8, with 0 to 4 left zero.
      const std::size_t End = std::size_t(T->StartPos) + T->Text.size();
      if (Out.size() < End)
        Out.resize(End, u'\0');
      std::copy(T->Text.begin(), T->Text.end(), Out.begin() + T->StartPos);
    }
  }
}

std::vector<int> FlowTops(TSectionList& Doc)
{
  std::vector<int> Tops;
  const TCellBasic* Flow = &Doc;
  // When the whole flow is one block with a cell, the anchors are the sections inside that block
  // rather than the block itself.
  if (Doc.Sections.size() == 1)
    if (auto* Body = dynamic_cast<TBlock*>(Doc.Sections.front().get()); Body && Body->MyCell)
      Flow = Body->MyCell.get();
  for (const auto& S : Flow->Sections)
    if (Tops.empty() || S->TopY >= Tops.back())
      Tops.push_back(S->TopY);
  return Tops;
}
