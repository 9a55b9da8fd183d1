#include "controls/html/builder/CellManager.h"

#include <algorithm>

#include "controls/html/tables/TableCell.h"
#include "controls/html/tables/TableLayout.h"

namespace {

// A cell spans at most this many rows here: a larger ROWSPAN costs rows of
// marks and takes nothing more from the rows a table really has.
constexpr int MaxMarkedRows = 1000;

}  // namespace

std::string& TCellManager::RowAt(int Row)
{
  if (int(FRows.size()) <= Row)
    FRows.resize(std::size_t(Row + 1));
  std::string& S = FRows[std::size_t(Row)];
  if (S.empty())
    S.assign(FTable.ColumnSpecs.size(), 'o');
  return S;
}

int TCellManager::FindColNum(int Row)
{
  const std::string& S = RowAt(Row);
  return int(std::min(S.find('o'), S.size()));
}

void TCellManager::AddCell(int Row, TCellObj& Cell)
{
  const std::size_t Col = std::size_t(FindColNum(Row));
  const std::string& First = RowAt(Row);
  for (int K = 1; K < Cell.ColSpan; ++K)
    if (Col + std::size_t(K) < First.size() && First[Col + std::size_t(K)] == 'x') {
      Cell.ColSpan = K;
      break;
    }
  const std::size_t End = std::min<std::size_t>(Col + std::size_t(std::max(Cell.ColSpan, 1)), ThtmlTable::MaxColumns);
  for (int R = 0; R < std::min(Cell.RowSpan, MaxMarkedRows); ++R) {
    std::string& S = RowAt(Row + R);
    if (S.size() < End)
      S.resize(End, 'o');
    for (std::size_t C = Col; C < End; ++C)
      S[C] = 'x';
  }
}
