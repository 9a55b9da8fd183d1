// TCellManager: which columns of each row of a table its cells take (spans
// included), so that a cell finds the column whose specification (COL,
// COLGROUP) it takes.
#pragma once

#include <string>
#include <vector>

class TCellObj;
class ThtmlTable;

class TCellManager {
public:
  // Rows start with one free column per column specification of Table.
  explicit TCellManager(const ThtmlTable& Table) : FTable(Table) {}
  // The first free column of Row: past the columns when all are taken.
  int FindColNum(int Row);
  // Marks the rows and columns Cell spans from its column in Row as taken,
  // making the rows that are missing; a column taken from above cuts the
  // cell's column span short.
  void AddCell(int Row, TCellObj& Cell);

private:
  std::string& RowAt(int Row);
  const ThtmlTable& FTable;
  std::vector<std::string> FRows;  // one character per column: 'o' free, 'x' taken
};
