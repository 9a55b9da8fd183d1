/*
 * Lays out an HTML table and serves hit tests, caret placement, search and source mapping over it.
 * Prepare turns the parsed rows into a rectangular grid of slots, adding fillers for column and
 * row spans. Measuring collects each column's minimum and maximum widths, and for MeasureColumns
 * its per-mille share, from the cells, narrowest spans first. SpreadFixed, FitNatural or
 * FitToWidth then turns those into ColWidth for the width on offer, and ComputeRowHeights lays the
 * cells out to find RowHeight. LayOut places every cell, and the remaining methods walk the same
 * grid using the positions recorded at the last layout. LayOut raises the document's
 * TableNestLevel and restores it on return, and its outermost call sets TableFinalPass for the
 * tables nested in its cells.
 */
#include "controls/html/tables/TableLayout.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "controls/html/document/SectionList.h"
#include "controls/html/layout/IndentManager.h"
#include "controls/html/parser/Attributes.h"
#include "controls/html/styles/ColorNames.h"
#include "platform/base/MulDiv.h"

namespace {

// MulDiv with rounding in 64 bits; a zero divisor gives 0 (the layout's
// proportional steps then do nothing instead of failing).
int MulDivZ(long long A, long long B, long long C)
{
  if (C == 0)
    return 0;
  const long long P = A * B;
  // Half of the divisor's magnitude is added away from zero before the division, so halves round
  // away from zero: MulDivZ(7, 1, 2) gives (7 + 1) / 2 = 4, and MulDivZ(-7, 1, 2) gives -4.
  const long long Half = (C > 0 ? C : -C) / 2;
  const long long R = (P >= 0) == (C > 0) ? (P + (P >= 0 ? Half : -Half)) / C : (P + (P >= 0 ? Half : -Half)) / C;
  // The clamp keeps the 64-bit result inside int range before the conversion.
  return int(std::clamp<long long>(R, -1000000000LL, 1000000000LL));
}

// Sums V[From] up to V[From + Count - 1], or to the end when Count is negative; a range running
// past the end stops at the vector's size, and the total is clamped as in MulDivZ.
int Sum(const std::vector<int>& V, int From = 0, int Count = -1)
{
  long long S = 0;
  const int End = Count < 0 ? int(V.size()) : std::min(int(V.size()), From + Count);
  for (int I = From; I < End; ++I)
    S += V[std::size_t(I)];
  return int(std::clamp<long long>(S, -1000000000LL, 1000000000LL));
}

}  // namespace

int RoundHalfEven(double V)
{
  // For example 2.5 gives 2 and 3.5 gives 4.
  return int(std::nearbyint(V));  // the default rounding mode rounds halves to even
}

ThtmlTable::ThtmlTable(TSectionList* ADocument, TAttributeList& Attributes) : TSectionBase(ADocument)
{
  for (int I = 0; I < Attributes.Count(); ++I) {
    const TAttribute* A = Attributes.Items(I);
    switch (A->Which) {
    case BorderSy:
      // An empty value, as in a bare BORDER, counts as 1; otherwise the number is kept within 0 to
      // 100.
      Border = A->Name.empty() ? 1 : std::clamp(A->Value, 0, 100);
      break;
    case CellPaddingSy:
      // Negative values are ignored; padding is capped at 50 and spacing at 40.
      if (A->Value >= 0)
        Padding = std::min(A->Value, 50);
      break;
    case CellSpacingSy:
      if (A->Value >= 0)
        Spacing = std::min(A->Value, 40);
      break;
    case BorderColorSy:
    case BorderColorLightSy:
    case BorderColorDarkSy: {
      TColor C;
      // BORDERCOLOR sets both the light and the dark colour, and the LIGHT and DARK forms set only
      // their own; a colour that cannot be read changes neither.
      if (!ColorFromString(A->Name, false, C))
        break;
      if (A->Which != BorderColorDarkSy)
        LightColor = C;
      if (A->Which != BorderColorLightSy)
        DarkColor = C;
      break;
    }
    default: break;
    }
  }
}

void ThtmlTable::Prepare()
{
  // Runs once per table; every later step relies on the grid it builds.
  if (Prepared)
    return;
  Prepared = true;
  const int R = int(Rows.size());
  long long Slots = 0;
  for (int r = 0; r < R; ++r) {
    TCellList& Row = *Rows[std::size_t(r)];
    // Walks each row from right to left, so the fillers inserted after slot i never shift the
    // slots still to be visited.
    for (int i = int(Row.Slots.size()) - 1; i >= 0; --i) {
      TCellSlot& Slot = Row.Slots[std::size_t(i)];
      TCellObj* Cell = Slot.Cell.get();
      if (!Cell)
        continue;
      // The order gives precedence: the cell's own colour, then the row's, then the table's
      // (applied below).
      if (Row.HasBackground && !Cell->HasBackground) {
        Cell->HasBackground = true;
        Cell->Background = Row.Background;
      }
      Cell->Init(Padding, Border > 0, Row.BackgroundImage, Row.BackgroundPos);
      // A cell with a pixel width sends the table through MeasureColumnsFixed and SpreadFixed when
      // the table has no width of its own.
      if (Cell->SpecWd > 0 && !Cell->WidthPercent)
        HasFixedCells = true;
      if (HasBackground && !Cell->HasBackground) {
        Cell->HasBackground = true;
        Cell->Background = BackgroundColor;
      }
      // Spans end at the last row, at the widest grid, and within the slot budget.
      Slot.ColSpan = std::clamp(Slot.ColSpan, 1, std::max(1, MaxColumns - i));
      Slot.RowSpan = std::clamp(Slot.RowSpan, 1, R - r);
      // If this cell would push the grid past MaxGridSlots, its row span shrinks to what is left,
      // never below 1: with 10 slots left and ColSpan 4 the row span becomes 2.
      if (Slots + (long long)Slot.ColSpan * Slot.RowSpan > MaxGridSlots)
        Slot.RowSpan = int(std::max<long long>(1, (MaxGridSlots - Slots) / Slot.ColSpan));
      Slots += (long long)Slot.ColSpan * Slot.RowSpan;
      Cell->ColSpan = Slot.ColSpan;
      Cell->RowSpan = Slot.RowSpan;
      // ColSpan - 1 fillers (ColSpan 0, no cell) follow the cell so that each column index has a
      // slot. They carry the cell's row span, so the pass below also places fillers under every
      // spanned column.
      if (Slot.ColSpan > 1) {
        std::vector<TCellSlot> Fillers(std::size_t(Slot.ColSpan - 1));
        for (TCellSlot& F : Fillers) {
          F.ColSpan = 0;
          F.RowSpan = Slot.RowSpan >= 2 ? Slot.RowSpan : 1;
        }
        Row.Slots.insert(Row.Slots.begin() + i + 1, std::make_move_iterator(Fillers.begin()),
                         std::make_move_iterator(Fillers.end()));
      }
    }
    // A row longer than MaxColumns loses its rightmost slots.
    if (int(Row.Slots.size()) > MaxColumns)
      Row.Slots.resize(std::size_t(MaxColumns));
  }
  // Counts the slots of the longest row.
  auto Widest = [&] {
    int N = 0;
    for (auto& Row : Rows)
      N = std::max(N, int(Row->Slots.size()));
    return N;
  };
  // Row spans: the rows below get fillers in the spanned column.
  ColumnCount = Widest();
  // Column by column, each slot spanning k rows gets a filler at the same column in the k - 1 rows
  // below; shorter rows are first padded with fillers up to that column. An insert at column c
  // shifts only slots at c and beyond, which are still to be visited, and inserted fillers have
  // RowSpan 0, so nothing cascades.
  for (int c = 0; c < ColumnCount; ++c)
    for (int r = 0; r < R; ++r) {
      auto& Row = Rows[std::size_t(r)]->Slots;
      if (c >= int(Row.size()))
        continue;
      TCellSlot& Slot = Row[std::size_t(c)];
      // The span is clamped again to the rows that remain below, and the cell's own copy follows.
      Slot.RowSpan = std::min(Slot.RowSpan, R - r);
      if (Slot.Cell)
        Slot.Cell->RowSpan = Slot.RowSpan;
      for (int k = 1; k < Slot.RowSpan; ++k) {
        auto& Below = Rows[std::size_t(r + k)]->Slots;
        while (int(Below.size()) < c) {
          TCellSlot F;
          F.ColSpan = F.RowSpan = 0;
          Below.push_back(std::move(F));
        }
        // A row already at MaxColumns takes no more fillers.
        if (int(Below.size()) >= MaxColumns)
          continue;
        TCellSlot F;
        F.ColSpan = F.RowSpan = 0;
        Below.insert(Below.begin() + c, std::move(F));
      }
    }
  ColumnCount = std::min(Widest(), MaxColumns);
  for (auto& Row : Rows)
    if (int(Row->Slots.size()) > ColumnCount)
      Row->Slots.resize(std::size_t(ColumnCount));
  // COL widths override the widths of the cells in their columns. HasFixedCells then becomes true
  // when any cell's width is not a percentage, and the specs are cleared after use.
  if (!ColumnSpecs.empty()) {
    bool AnyFixed = false;
    for (auto& Row : Rows)
      for (int c = 0; c < std::min(ColumnCount, int(Row->Slots.size())); ++c) {
        TCellObj* Cell = Row->Slots[std::size_t(c)].Cell.get();
        if (!Cell)
          continue;
        if (c < int(ColumnSpecs.size()) && ColumnSpecs[std::size_t(c)].Width > 0) {
          Cell->SpecWd = ColumnSpecs[std::size_t(c)].Width;
          Cell->WidthPercent = ColumnSpecs[std::size_t(c)].IsPercent;
        }
        if (!Cell->WidthPercent)
          AnyFixed = true;
      }
    HasFixedCells = AnyFixed;
    ColumnSpecs.clear();
  }
  // The per-column arrays are sized to the final column count and zeroed; the measuring and
  // fitting steps index them by column.
  ColWidth.assign(std::size_t(ColumnCount), 0);
  ColMax.assign(std::size_t(ColumnCount), 0);
  ColMin.assign(std::size_t(ColumnCount), 0);
  ColPermille.assign(std::size_t(ColumnCount), 0);
}

bool ThtmlTable::MeasuredThisCycle(int& TotalMin, int& TotalMax) const
{
  // Once per layout cycle: nested tables are measured by every level above them.
  if (!Document || MeasureStamp < 0 || MeasureStamp != Document->LayoutCycle)
    return false;
  TotalMin = MeasuredMin;
  TotalMax = MeasuredMax;
  return true;
}

std::vector<ThtmlTable::TMeasured> ThtmlTable::MeasureCells()
{
  std::vector<TMeasured> Result;
  for (int r = 0; r < int(Rows.size()); ++r) {
    auto& Row = Rows[std::size_t(r)]->Slots;
    for (int c = 0; c < int(Row.size()); ++c) {
      TCellObj* Cell = Row[std::size_t(c)].Cell.get();
      // Fillers have no cell and are skipped, so each spanning cell is measured once, at its first
      // column.
      if (!Cell || Row[std::size_t(c)].ColSpan <= 0)
        continue;
      int Min = 0, Max = 0;
      Cell->MinMax(Min, Max);
      // Min and Max are widened by the cell's padding and border plus the cell spacing, so column
      // sums include one spacing per column.
      const int D = Cell->HzSpace + Spacing;
      const int Span = std::min(Row[std::size_t(c)].ColSpan, ColumnCount - c);
      Result.push_back({r, c, Span, Min + D, Max + D, Cell});
    }
  }
  // Sorting by span lets single-column cells set the columns first, so wider spans are distributed
  // over columns that already hold widths; the stable sort keeps row order among equal spans.
  std::stable_sort(Result.begin(), Result.end(), [](const TMeasured& A, const TMeasured& B) { return A.Span < B.Span; });
  return Result;
}

void ThtmlTable::MeasureColumnsFixed(int& TotalMin, int& TotalMax)
{
  if (MeasuredThisCycle(TotalMin, TotalMax))
    return;
  std::fill(ColMin.begin(), ColMin.end(), 0);
  std::fill(ColMax.begin(), ColMax.end(), 0);
  RowHeight.clear();
  for (TMeasured& M : MeasureCells()) {
    // Percentage widths play no part here; MeasureColumnsFixed does not record MeasuredMin,
    // MeasuredMax or MeasureStamp.
    const int W = M.Cell->WidthPercent ? 0 : M.Cell->SpecWd;
    if (M.Span == 1) {
      if (W > 0)
        M.Max = std::max(M.Min, W + M.Cell->HzSpace + Spacing);
      ColMin[std::size_t(M.Col)] = std::max(ColMin[std::size_t(M.Col)], M.Min);
      ColMax[std::size_t(M.Col)] = std::max(ColMax[std::size_t(M.Col)], M.Max);
      continue;
    }
    if (W > 0) {
      // For a spanning cell the pixel width raises both minimum and maximum to at least W, without
      // the added space.
      M.Min = std::max(M.Min, W);
      M.Max = std::max(M.Min, W);
    }
    // When the spanned columns' sum is short of the cell's need, all-zero columns give the whole
    // need to the first column; otherwise each grows in proportion to its value: columns 30 and 10
    // needing 60 get 15 and 5 more, giving 45 and 15.
    for (auto* Col : {&ColMin, &ColMax}) {
      const int Need = Col == &ColMin ? M.Min : M.Max;
      const int S = Sum(*Col, M.Col, M.Span);
      if (S >= Need)
        continue;
      if (S == 0) {
        (*Col)[std::size_t(M.Col)] = Need;
      } else {
        for (int i = M.Col; i < M.Col + M.Span; ++i)
          (*Col)[std::size_t(i)] += MulDivZ((*Col)[std::size_t(i)], Need - S, S);
      }
    }
  }
  TotalMin = Sum(ColMin);
  TotalMax = Sum(ColMax);
}

void ThtmlTable::MeasureColumns(int Width, int& TotalMin, int& TotalMax)
{
  if (MeasuredThisCycle(TotalMin, TotalMax))
    return;
  std::fill(ColMin.begin(), ColMin.end(), 0);
  std::fill(ColMax.begin(), ColMax.end(), 0);
  std::fill(ColPermille.begin(), ColPermille.end(), 0);
  RowHeight.clear();
  for (TMeasured& M : MeasureCells()) {
    int P = 0;
    // A pixel width becomes a share of Width, capped at 1000: 200 pixels of 800 gives 250. Without
    // a known Width it gives no share.
    if (M.Cell->WidthPercent)
      P = M.Cell->SpecWd;
    else if (M.Cell->SpecWd > 0 && Width > 0)
      P = std::min(1000, MulDivZ(M.Cell->SpecWd, 1000, Width));
    const std::size_t C = std::size_t(M.Col);
    if (M.Span == 1) {
      ColMax[C] = std::max(ColMax[C], M.Max);
      ColMin[C] = std::max(ColMin[C], M.Min);
      ColPermille[C] = std::max(ColPermille[C], P);
      continue;
    }
    // For a spanning cell: SM and Sm sum the spanned maxima and minima, Sp sums the shares already
    // held and Z counts the spanned columns with none.
    const int SM = Sum(ColMax, M.Col, M.Span), Sm = Sum(ColMin, M.Col, M.Span);
    int Sp = 0, Z = 0;
    for (int i = M.Col; i < M.Col + M.Span; ++i) {
      if (ColPermille[std::size_t(i)] > 0)
        Sp += ColPermille[std::size_t(i)];
      else
        ++Z;
    }
    const int Em = M.Min - Sm, EM = M.Max - SM;
    // With a share on the cell or its columns, fully shared columns are scaled up to the cell's
    // share, or the unshared ones split what is left: P 500 over columns holding 200 and nothing
    // gives the second column 300.
    if (P > 0 || Sp > 0) {
      const int A = Z > 0 ? std::max(0, (P - Sp) / Z) : 0;
      if (Z == 0 && Sp < P) {
        for (int i = M.Col; i < M.Col + M.Span; ++i)
          ColPermille[std::size_t(i)] = MulDivZ(ColPermille[std::size_t(i)], P, Sp);
      } else if (A > 0) {
        for (int i = M.Col; i < M.Col + M.Span; ++i)
          if (ColPermille[std::size_t(i)] == 0)
            ColPermille[std::size_t(i)] = A;
      }
      // The extra minimum goes by share over T when every column is shared or SM is 0, otherwise
      // by each column's maximum; the extra maximum always goes by share, so a column left without
      // a share gets none of it.
      const int T = std::max(Sp, P);
      if (Em > 0)
        for (int i = M.Col; i < M.Col + M.Span; ++i)
          ColMin[std::size_t(i)] += Z <= 0 || SM <= 0 ? MulDivZ(Em, ColPermille[std::size_t(i)], T)
                                                      : MulDivZ(Em, ColMax[std::size_t(i)], SM);
      if (EM > 0)
        for (int i = M.Col; i < M.Col + M.Span; ++i)
          ColMax[std::size_t(i)] += MulDivZ(EM, ColPermille[std::size_t(i)], T);
    } else {
      // Without any shares, a short span rescales its columns to the need in proportion to their
      // values, or evenly when they sum to 0; the rounding shortfall goes to the first column:
      // need 100 over 3 empty columns gives 34, 33, 33.
      for (auto* Col : {&ColMin, &ColMax}) {
        const int Need = Col == &ColMin ? M.Min : M.Max;
        const int S = Col == &ColMin ? Sm : SM;
        if (Need - S <= 0)
          continue;
        for (int i = M.Col; i < M.Col + M.Span; ++i)
          (*Col)[std::size_t(i)] = S == 0 ? Need / M.Span : MulDivZ(Need, (*Col)[std::size_t(i)], S);
        const int Short = Need - Sum(*Col, M.Col, M.Span);
        if (Short > 0)
          (*Col)[std::size_t(M.Col)] += Short;
      }
    }
  }
  // The totals are kept with the cycle stamp so that MeasuredThisCycle can return them without
  // measuring again.
  TotalMin = MeasuredMin = Sum(ColMin);
  TotalMax = MeasuredMax = Sum(ColMax);
  if (Document)
    MeasureStamp = Document->LayoutCycle;
}

void ThtmlTable::SpreadFixed(int W, bool Specified)
{
  int m = 0, M = 0;
  MeasureColumnsFixed(m, M);
  // Too narrow for the minima: the columns keep their minima and the table grows past W.
  if (W < m) {
    ColWidth = ColMin;
    return;
  }
  // With room for every maximum the columns take their maxima, unless Specified asks for exactly
  // W.
  if (W >= M && !Specified) {
    ColWidth = ColMax;
    return;
  }
  for (int i = 0; i < ColumnCount; ++i) {
    const std::size_t I = std::size_t(i);
    // Each column moves from its minimum toward its maximum by the same fraction: minima 50, 50,
    // maxima 150, 50 and W 150 give 100 and 50. When maxima equal minima the minima are scaled
    // instead.
    ColWidth[I] = M == m ? ColMin[I] + MulDivZ(ColMin[I], W - m, m)
                         : ColMin[I] + MulDivZ(ColMax[I] - ColMin[I], W - m, M - m);
  }
  // Rounding: one pass settles the difference a pixel at a time.
  int S = Sum(ColWidth);
  // A single pass changes each column by at most one pixel, and removes pixels only from columns
  // with slack.
  for (int i = 0; i < ColumnCount && S != W; ++i) {
    const std::size_t I = std::size_t(i);
    if (S < W) {
      ++ColWidth[I];
      ++S;
    } else if (ColMin[I] < ColMax[I] && ColWidth[I] > 0) {
      --ColWidth[I];
      --S;
    }
  }
}

void ThtmlTable::FitToWidth(int W)
{
  if (ColumnCount == 0)
    return;
  // Fixed marks shared columns pinned at their minimum; F counts unshared columns and S sums their
  // slack; P sums the shares of columns that got their full share.
  std::vector<bool> Fixed(std::size_t(ColumnCount), false);
  int F = 0, S = 0, P = 0;
  for (int i = 0; i < ColumnCount; ++i) {
    const std::size_t I = std::size_t(i);
    if (ColPermille[I] == 0) {
      ColWidth[I] = ColMin[I];
      ++F;
      S += std::max(0, ColMax[I] - ColMin[I]);
    } else {
      const int Share = MulDivZ(W, ColPermille[I], 1000);
      if (Share > ColMin[I]) {
        ColWidth[I] = Share;
        P += ColPermille[I];
      } else {
        ColWidth[I] = ColMin[I];
        Fixed[I] = true;
      }
    }
  }
  int D = Sum(ColWidth) - W;
  // The table is wider than the columns: the gap goes to unpinned shared columns by share when
  // every column is shared, by slack when the unshared slack is at least a quarter of the gap, and
  // otherwise evenly among the unshared columns.
  if (D < 0) {
    if (F == 0) {
      if (P > 0)
        for (int i = 0; i < ColumnCount; ++i)
          if (ColPermille[std::size_t(i)] > 0 && !Fixed[std::size_t(i)])
            ColWidth[std::size_t(i)] += MulDivZ(-D, ColPermille[std::size_t(i)], P);
    } else if (S > 0 && S >= -D / 4) {
      for (int i = 0; i < ColumnCount; ++i)
        if (ColPermille[std::size_t(i)] == 0)
          ColWidth[std::size_t(i)] += MulDivZ(-D, std::max(0, ColMax[std::size_t(i)] - ColMin[std::size_t(i)]), S);
    } else {
      for (int i = 0; i < ColumnCount; ++i)
        if (ColPermille[std::size_t(i)] == 0)
          ColWidth[std::size_t(i)] += -D / F;
    }
  } else if (D > 0) {
    // The columns overflow W. In up to four rounds, each shared column that a proportional cut
    // would push below its minimum is pinned there, its excess removed from D and its share from
    // P; the remainder is then cut by share.
    for (int Iter = 0; Iter < 4 && P > 0; ++Iter) {
      bool Any = false;
      for (int i = 0; i < ColumnCount; ++i) {
        const std::size_t I = std::size_t(i);
        if (ColPermille[I] == 0 || Fixed[I])
          continue;
        if (ColWidth[I] - MulDivZ(D, ColPermille[I], P) < ColMin[I]) {
          D -= ColWidth[I] - ColMin[I];
          P -= ColPermille[I];
          ColWidth[I] = ColMin[I];
          Fixed[I] = true;
          Any = true;
        }
      }
      if (!Any)
        break;
    }
    if (P > 0 && D > 0) {
      const int D0 = D, P0 = P;
      for (int i = 0; i < ColumnCount; ++i)
        if (ColPermille[std::size_t(i)] > 0 && !Fixed[std::size_t(i)])
          ColWidth[std::size_t(i)] -= MulDivZ(D0, ColPermille[std::size_t(i)], P0);
    }
  }
  // Any rounding excess comes off the first unpinned column, never below 0, and a shortfall goes
  // to column 0, so the columns end on W.
  const int Left = Sum(ColWidth) - W;
  if (Left > 0) {
    for (int i = 0; i < ColumnCount; ++i)
      if (!Fixed[std::size_t(i)]) {
        ColWidth[std::size_t(i)] = std::max(0, ColWidth[std::size_t(i)] - Left);
        break;
      }
  } else if (Left < 0) {
    ColWidth[0] -= Left;
  }
}

void ThtmlTable::FitNatural(int m, int M, int W)
{
  if (ColumnCount == 0)
    return;
  const int P = Sum(ColPermille);
  // With shares summing to at most 1000, the code first finds the narrowest width that honours
  // them.
  if ((P > 0 && P <= 1000) || FixedWidth > 0) {
    int N = 0, Q = 0;
    for (int i = 0; i < ColumnCount; ++i) {
      const std::size_t I = std::size_t(i);
      if (ColPermille[I] > 0)
        N = std::max(N, MulDivZ(ColMax[I], 1000, ColPermille[I]));
      else
        Q += ColMax[I];
    }
    // B fits the unshared maxima Q into the share left over: Q 300 with P 400 gives 500. When
    // shares take all 1000, unshared content makes B 30000.
    const int B = P < 1000 ? MulDivZ(Q, 1000, 1000 - P) : Q <= 0 ? 0 : 30000;
    int X = std::max(N, B);
    // If that width fits, the table takes it, or W when it has a fixed width; shared columns get
    // exactly their share and unshared ones split the rest by their maxima.
    if (W >= X) {
      if (FixedWidth > 0)
        X = W;
      const int Rest = MulDivZ(X, 1000 - P, 1000);
      for (int i = 0; i < ColumnCount; ++i) {
        const std::size_t I = std::size_t(i);
        ColWidth[I] = ColPermille[I] > 0 ? MulDivZ(X, ColPermille[I], 1000) : Q <= 0 ? 0 : MulDivZ(Rest, ColMax[I], Q);
      }
      return;
    }
    // Previous starts above any room and forces Room to shrink each round, so the loop ends.
    long long Previous = 268435455;
    for (;;) {
      bool AnyPermille = false;
      long long S = 0, T = 0;
      for (int i = 0; i < ColumnCount; ++i) {
        const std::size_t I = std::size_t(i);
        // A share that cannot hold its column's minimum at W is dropped.
        if (ColPermille[I] > 0 && MulDivZ(W, ColPermille[I], 1000) < ColMin[I])
          ColPermille[I] = 0;
        if (ColPermille[I] > 0) {
          AnyPermille = true;
          T += MulDivZ(W, ColPermille[I], 1000);
        } else {
          S += ColMin[I];
        }
      }
      if (!AnyPermille)
        break;
      // If unshared minima plus shares overflow W, the shares are scaled into the room left; with
      // no room all shares are dropped.
      if (W < S + T) {
        long long Room = W - S;
        if (Room >= Previous)
          Room = Previous - 1;
        Previous = Room;
        if (Room <= 0 || T <= 0) {
          std::fill(ColPermille.begin(), ColPermille.end(), 0);
          break;
        }
        for (int& Pm : ColPermille)
          if (Pm > 0)
            Pm = MulDivZ(Pm, Room, T);
        continue;
      }
      // Shares that fit become both minimum and maximum of their columns, and m and M are
      // recomputed for the spread below.
      for (int i = 0; i < ColumnCount; ++i) {
        const std::size_t I = std::size_t(i);
        if (ColPermille[I] > 0)
          ColMin[I] = ColMax[I] = MulDivZ(W, ColPermille[I], 1000);
      }
      m = Sum(ColMin);
      M = Sum(ColMax);
      break;
    }
  }
  // Columns spread linearly from minimum to maximum; when the two totals are equal, W - m is split
  // evenly.
  if (M == m) {
    for (int i = 0; i < ColumnCount; ++i)
      ColWidth[std::size_t(i)] = ColMin[std::size_t(i)] + (W - m) / ColumnCount;
  } else {
    for (int i = 0; i < ColumnCount; ++i) {
      const std::size_t I = std::size_t(i);
      ColWidth[I] = ColMin[I] + MulDivZ(ColMax[I] - ColMin[I], W - m, M - m);
    }
  }
  // The rounding remainder goes to the column with the most slack, or column 0 when the totals are
  // equal.
  const int Rest = W - Sum(ColWidth);
  if (Rest != 0) {
    int Best = 0;
    if (M != m)
      for (int i = 1; i < ColumnCount; ++i)
        if (ColMax[std::size_t(i)] - ColMin[std::size_t(i)] > ColMax[std::size_t(Best)] - ColMin[std::size_t(Best)])
          Best = i;
    ColWidth[std::size_t(Best)] += Rest;
  }
}

// Sets each real cell's width to its spanned columns but lays out only cells spanning Span rows,
// in a non-final pass at ContentY. Returns the tallest content plus vertical space; pixel heights
// raise the result, and percentage heights raise only Specified, which ends at least as large as
// the result.
int ThtmlTable::LayOutRowCells(int R, int Span, int PercentBase, int& Pos, int& Specified, bool& HasSpec)
{
  int Result = 0;
  auto& Row = Rows[std::size_t(R)]->Slots;
  int X = PaintLeftX;
  for (int c = 0; c < int(Row.size()); ++c) {
    const int ColX = X;
    X += c < ColumnCount ? ColWidth[std::size_t(c)] : 0;
    TCellSlot& Slot = Row[std::size_t(c)];
    if (!Slot.Cell || Slot.ColSpan <= 0)
      continue;
    TCellObj& Cell = *Slot.Cell;
    Cell.Wd = Sum(ColWidth, c, Slot.ColSpan);
    if (Slot.RowSpan != Span)
      continue;
    // A percentage height is taken of PercentBase: 25 of 400 gives 100.
    const int Spec = Cell.SpecHt > 0 ? Cell.SpecHt : Cell.SpecHtPercent > 0 ? MulDivZ(Cell.SpecHtPercent, PercentBase, 100) : 0;
    Cell.LayOutContent(ColX, ContentY, Spacing, std::max(0, Spec - Cell.VrSpace), Pos, false);
    Result = std::max(Result, Cell.ContentHt + Cell.VrSpace);
    if (Cell.SpecHt > 0) {
      Result = std::max(Result, std::max(Cell.ContentHt, Cell.SpecHt));
      HasSpec = true;
    } else if (Cell.SpecHtPercent > 0) {
      Specified = std::max(Specified, Spec);
      HasSpec = true;
    }
  }
  Specified = std::max(Specified, Result);
  return Result;
}

void ThtmlTable::ComputeRowHeights(int AvailHeight, int& Pos)
{
  const int R = int(Rows.size());
  // Hp is the table's requested height less one spacing; the rows are stretched to reach it.
  const int Hp = AvailHeight - Spacing;
  std::vector<int> C(std::size_t(R), 0), Sp(std::size_t(R), 0);
  std::vector<bool> Flag(std::size_t(R), false);
  const int PercentBase = std::max(0, Hp - R * Spacing);
  int MaxSpan = 1;
  for (auto& Row : Rows)
    for (auto& Slot : Row->Slots)
      if (Slot.Cell)
        MaxSpan = std::max(MaxSpan, Slot.RowSpan);
  // Spans are handled from shortest to longest, so single rows are measured first and longer spans
  // then add only what they still need.
  for (int s = 1; s <= MaxSpan; ++s) {
    for (int r = 0; r + s <= R; ++r) {
      bool Any = s == 1;
      for (auto& Slot : Rows[std::size_t(r)]->Slots)
        Any = Any || (Slot.Cell && Slot.RowSpan == s);
      if (!Any)
        continue;
      int Spec = 0;
      bool HasSpec = false;
      const int Result = LayOutRowCells(r, s, PercentBase, Pos, Spec, HasSpec);
      const int c = Result + Spacing, sp = Spec + Spacing;
      if (s == 1) {
        C[std::size_t(r)] = c;
        Sp[std::size_t(r)] = sp;
        Flag[std::size_t(r)] = HasSpec;
      } else if (c > Spacing) {
        for (int k = r; k < r + s; ++k)
          Flag[std::size_t(k)] = Flag[std::size_t(k)] || HasSpec;
        for (auto* V : {&C, &Sp}) {
          const int Need = V == &C ? c : sp;
          const int Have = Sum(*V, r, s);
          if (Have >= Need)
            continue;
          // A span needing more than its rows hold spreads the difference evenly, with the
          // remainder in the last row: 31 over 3 rows gives 10, 10 and 11.
          for (int k = r; k < r + s; ++k)
            (*V)[std::size_t(k)] += (Need - Have) / s;
          (*V)[std::size_t(r + s - 1)] += (Need - Have) % s;
        }
      }
    }
  }
  const int sC = Sum(C), sS = Sum(Sp);
  const int u = int(std::count(Flag.begin(), Flag.end(), false));
  RowHeight = C;
  // Content heights stand when there are no rows or the content already reaches Hp, as it always
  // does when no height was asked for.
  if (R == 0 || sC >= Hp)
    return;
  if (sS < Hp) {
    // When every row has a height, the specified heights are scaled to Hp and the last row takes
    // the rounding remainder.
    if (u == 0) {
      int Used = 0;
      for (int r = 0; r < R; ++r) {
        RowHeight[std::size_t(r)] = r == R - 1 ? Hp - Used : RoundHalfEven(double(Sp[std::size_t(r)]) * Hp / std::max(1, sS));
        Used += RowHeight[std::size_t(r)];
      }
    } else {
      RowHeight = Sp;
      // Otherwise the specified heights stand and the rows without one share the rest: 100 over 2
      // rows gives 50 each, the last of them taking any remainder.
      const int Extra = Hp - sS;
      int Seen = 0;
      for (int r = 0; r < R; ++r)
        if (!Flag[std::size_t(r)]) {
          ++Seen;
          RowHeight[std::size_t(r)] += Extra / u + (Seen == u ? Extra % u : 0);
        }
    }
  } else {
    int Used = 0;
    for (int r = 0; r < R; ++r) {
      const std::size_t I = std::size_t(r);
      // The content fills less than Hp but the specified heights exceed it: each row gets its
      // content height plus part of its spec-over-content gap, scaled so the total is Hp.
      RowHeight[I] = r == R - 1 ? Hp - Used
                                : C[I] + RoundHalfEven(double(Sp[I] - C[I]) * (Hp - sC) / std::max(1, sS - sC));
      Used += RowHeight[I];
    }
  }
}

void ThtmlTable::MeasureWidths(int& Min, int& Max)
{
  Prepare();
  // Min and Max include one cell spacing and are never below the table's fixed width.
  if (!HasFixedCells || FixedWidth > 0)
    MeasureColumns(FixedWidth, Min, Max);
  else
    MeasureColumnsFixed(Min, Max);
  Min = std::max(Min + Spacing, FixedWidth);
  Max = std::max(Max + Spacing, FixedWidth);
}

int ThtmlTable::LayOut(int X, int& Pos, int& MaxWidth, IndentManager& IMgr, int AvailHeight, int Width, int Y)
{
  TSectionList& Doc = *Document;
  ++Doc.TableNestLevel;
  struct TLevel {
    TSectionList& D;
    // Restores the nesting level on every return path.
    ~TLevel() { --D.TableNestLevel; }
  } Level{Doc};
  NestLevel = Doc.TableNestLevel;
  (void)AvailHeight;
  StartPos = Pos;
  PaintTop = TopY = Y;
  // A list item waiting for its first baseline gets the table's bottom, not
  // the first line of one of its cells.
  struct TBaselineSlot {
    TSectionList& D;
    int* Slot;
    // Puts the document's first-line pointer back when the layout ends; it is held only while
    // waiting at 0 and is null during the layout, so no cell line claims it.
    ~TBaselineSlot()
    {
      if (Slot)
        D.FirstLineY = Slot;
    }
  } Baseline{Doc, Doc.FirstLineY && *Doc.FirstLineY == 0 ? Doc.FirstLineY : nullptr};
  if (Baseline.Slot)
    Doc.FirstLineY = nullptr;
  Prepare();
  // Between the floats at this height.
  const int Left = std::max(X, IMgr.LeftIndent(Y));
  const int Right = std::min(X + Width, IMgr.RightSide(Y));
  PaintLeftX = GridLeft = Left + OffsetLeft;
  LaidOutX = X;
  // The grid width leaves out one spacing; TotalWidth adds it back.
  const int GridWidth = (FixedWidth > 0 ? FixedWidth : std::max(0, Right - Left)) - Spacing;
  if (FixedWidth == 0 && HasFixedCells) {
    SpreadFixed(GridWidth, false);
  } else {
    int m = 0, M = 0;
    MeasureColumns(GridWidth, m, M);
    // If the minima do not fit, the table takes its minima and grows past the room.
    if (m >= GridWidth)
      ColWidth = ColMin;
    else if (FixedWidth == 0)
      FitNatural(m, M, GridWidth);
    else
      FitToWidth(GridWidth);
  }
  TotalWidth = Spacing + Sum(ColWidth);
  ContentY = Y;
  // The row-height pass lays cells out with a copy of Pos, so the real Pos moves only in the final
  // pass.
  int Scratch = Pos;
  // Row heights are computed on the first layout and again in every final pass for tables nested
  // no more than four deep.
  if (RowHeight.size() != Rows.size() || (Doc.TableFinalPass && NestLevel <= 4))
    ComputeRowHeights(HeightSpec, Scratch);
  ContentHeight = Sum(RowHeight) + Spacing;

  const bool Outermost = NestLevel == 1;
  // The outermost table lays its cells out in final passes, and tables nested in them see the
  // flag; a nested table laid out before that, inside an outer row-height pass, only records where
  // its cells go.
  if (Outermost)
    Doc.TableFinalPass = true;
  int RowY = Y;
  for (int r = 0; r < int(Rows.size()); ++r) {
    TCellList& Row = *Rows[std::size_t(r)];
    Row.RowHeight = RowHeight[std::size_t(r)];
    Row.SpanHeight = 0;
    int ColX = PaintLeftX;
    for (int c = 0; c < int(Row.Slots.size()); ++c) {
      const int ThisX = ColX;
      ColX += ColWidth[std::size_t(c)];
      TCellSlot& Slot = Row.Slots[std::size_t(c)];
      if (!Slot.Cell || Slot.ColSpan <= 0)
        continue;
      TCellObj& Cell = *Slot.Cell;
      Cell.Wd = Sum(ColWidth, c, Slot.ColSpan);
      Cell.Ht = Sum(RowHeight, r, Slot.RowSpan);
      Row.SpanHeight = std::max(Row.SpanHeight, Cell.Ht);
      if (Doc.TableFinalPass)
        Cell.LayOutContent(ThisX, RowY, Spacing, Cell.Ht, Pos, true);
      else {
        Cell.DrawX = ThisX;
        Cell.DrawY = RowY;
      }
    }
    RowY += Row.RowHeight;
  }
  if (Outermost)
    Doc.TableFinalPass = false;
  if (Pos == StartPos)
    Pos = Scratch;  // the cells were laid out before the final pass only
  CharCount = Pos - StartPos;
  MaxWidth = TotalWidth;
  BottomY = Y + ContentHeight;
  PaintBottom = BottomY;
  // A waiting list item gets the table's bottom as its baseline.
  if (Baseline.Slot)
    *Baseline.Slot = PaintTop + ContentHeight;
  return ContentHeight;
}

int ThtmlTable::Paint(HDC DC, const TRect& Clip, int X)
{
  // The grid moves with the x it is painted at (a block's relative position).
  PaintLeftX = GridLeft + X - LaidOutX;
  const int YOff = Document->YOff;
  const int Top = PaintTop - YOff;
  // A table outside the clip paints nothing but still reports its bottom.
  if (Top + ContentHeight <= Clip.Top || Top >= Clip.Bottom || PaintLeftX + TotalWidth <= Clip.Left ||
      PaintLeftX >= Clip.Right)
    return PaintTop + ContentHeight;
  PaintTopY = Top;
  int RowY = PaintTop;
  for (std::size_t R = 0; R < Rows.size(); ++R) {
    auto& Row = Rows[R];
    // When printing, painting stops at the first row that belongs to a later page.
    if (Document->Printing && PageEndsBefore(*Row, RowY, R == 0))
      break;
    // A row's painted extent includes cells spanning down from it.
    const int Bottom = RowY + std::max(Row->RowHeight, Row->SpanHeight) + Spacing;
    if (Bottom - YOff > Clip.Top && RowY - YOff < Clip.Bottom) {
      int ColX = PaintLeftX;
      for (int c = 0; c < int(Row->Slots.size()); ++c) {
        TCellSlot& Slot = Row->Slots[std::size_t(c)];
        if (Slot.Cell && Slot.ColSpan > 0)
          Slot.Cell->Paint(DC, Clip, ColX, RowY - YOff, Spacing, Border > 0, LightColor, DarkColor);
        ColX += ColWidth[std::size_t(c)];
      }
    }
    if (Document->Printing && Row->PageBreakAfter)
      Document->EndPageAt(RowY + Row->RowHeight + Spacing / 2);
    RowY += Row->RowHeight;
  }
  return PaintTop + ContentHeight;
}

bool ThtmlTable::PageEndsBefore(const TCellList& Row, int RowY, bool FirstRow)
{
  TSectionList& Doc = *Document;
  const int Half = Spacing / 2;
  // True ends painting of this table on the current page; a page-ending row is repainted on the
  // next.
  if (RowY >= Doc.PageBottom)
    return true;  // on a later page
  const bool AtPageTop = RowY <= Doc.YOff;
  const bool Crosses = RowY + Row.RowHeight > Doc.PageBottom;
  const bool Fits = Row.RowHeight <= Doc.PageHeight;
  // Break-before rows and avoid-break rows that cross the page bottom but fit one page start a new
  // page, unless already at the page top, which would leave a page empty.
  if (!AtPageTop && (Row.PageBreakBefore || (Row.AvoidBreakInside && Crosses && Fits))) {
    Doc.EndPageAt(RowY + Half);
    return true;
  }
  // A row that begins in the lowest third of the page goes whole to the next.
  if (!AtPageTop && Crosses && Fits && RowY - Doc.YOff >= Doc.PageHeight * 2 / 3) {
    Doc.EndPageAt(RowY + (FirstRow ? 0 : Half));
    return true;
  }
  return false;
}

TCellObj* ThtmlTable::CellAt(int X, int Y) const
{
  // Outside the table's laid-out rows or painted width nothing is hit.
  if (Y < TopY || Y >= BottomY || X < PaintLeftX || X > PaintLeftX + TotalWidth)
    return nullptr;
  // Columns from where the grid was painted, rows from where they were laid out.
  for (auto& Row : Rows) {
    int Left = PaintLeftX;
    for (std::size_t c = 0; c < Row->Slots.size(); ++c) {
      const TCellSlot& Slot = Row->Slots[c];
      if (TCellObj* C = Slot.Cell.get();
          C && Slot.ColSpan > 0 && X >= Left && X < Left + C->Wd && Y >= C->DrawY && Y < C->DrawY + C->Ht)
        return C;
      Left += c < ColWidth.size() ? ColWidth[c] : 0;
    }
  }
  return nullptr;
}

bool ThtmlTable::HitLink(int X, int Y, THitLink& Hit)
{
  TCellObj* C = CellAt(X, Y);
  // The hit test goes to the cell under the point.
  return C && C->Cell->HitLink(X, Y, Hit);
}

TImageObj* ThtmlTable::HitImage(int X, int Y)
{
  TCellObj* C = CellAt(X, Y);
  return C ? C->Cell->HitImage(X, Y) : nullptr;
}

int ThtmlTable::CharIndexAt(int X, int Y, bool& InText, int& CaretX, int& CaretY, int& CaretHeight)
{
  InText = false;
  TCellObj* C = CellAt(X, Y);
  // Outside any cell the result is -1, with InText false.
  return C ? C->Cell->CharIndexAt(X, Y, InText, CaretX, CaretY, CaretHeight) : -1;
}

bool ThtmlTable::CaretPoint(int Pos, int& X, int& Y) const
{
  // The end position is allowed so the caret can sit after the last character; the first cell that
  // places it wins.
  if (Pos < StartPos || Pos > StartPos + CharCount)
    return false;
  for (auto& Row : Rows)
    for (auto& Slot : Row->Slots)
      if (Slot.Cell && Slot.Cell->Cell->CaretPoint(Pos, X, Y))
        return true;
  return false;
}

bool ThtmlTable::CharAt(int Pos, char16_t& Ch) const
{
  // Unlike CaretPoint, the end position is excluded since no character follows it.
  if (Pos < StartPos || Pos >= StartPos + CharCount)
    return false;
  for (auto& Row : Rows)
    for (auto& Slot : Row->Slots)
      if (Slot.Cell && Slot.Cell->Cell->CharAt(Pos, Ch))
        return true;
  return false;
}

int ThtmlTable::SearchForward(int From, const std::u16string& What, bool MatchCase) const
{
  // Cells are searched in row order and the first match is returned; SearchBackward walks them in
  // reverse.
  for (auto& Row : Rows)
    for (auto& Slot : Row->Slots)
      if (Slot.Cell)
        if (const int At = Slot.Cell->Cell->SearchForward(From, What, MatchCase); At >= 0)
          return At;
  return -1;
}

int ThtmlTable::SearchBackward(int From, const std::u16string& What, bool MatchCase) const
{
  for (auto R = Rows.rbegin(); R != Rows.rend(); ++R)
    for (auto S = (*R)->Slots.rbegin(); S != (*R)->Slots.rend(); ++S)
      if (S->Cell)
        if (const int At = S->Cell->Cell->SearchBackward(From, What, MatchCase); At >= 0)
          return At;
  return -1;
}

int ThtmlTable::DocToSource(int Pos) const
{
  // The first cell that maps the position gives the source offset.
  for (auto& Row : Rows)
    for (auto& Slot : Row->Slots)
      if (Slot.Cell)
        if (const int S = Slot.Cell->Cell->DocToSource(Pos); S >= 0)
          return S;
  return -1;
}

int ThtmlTable::SourceToDoc(int Source, bool TowardsPrevious) const
{
  // Toward the previous position the cells are tried from last to first, otherwise from first to
  // last.
  if (TowardsPrevious) {
    for (auto R = Rows.rbegin(); R != Rows.rend(); ++R)
      for (auto S = (*R)->Slots.rbegin(); S != (*R)->Slots.rend(); ++S)
        if (S->Cell)
          if (const int P = S->Cell->Cell->SourceToDoc(Source, true); P >= 0)
            return P;
    return -1;
  }
  for (auto& Row : Rows)
    for (auto& Slot : Row->Slots)
      if (Slot.Cell)
        if (const int P = Slot.Cell->Cell->SourceToDoc(Source, false); P >= 0)
          return P;
  return -1;
}

void ThtmlTable::CopySelection()
{
  // Each cell adds its own selected text.
  for (auto& Row : Rows)
    for (auto& Slot : Row->Slots)
      if (Slot.Cell)
        Slot.Cell->Cell->CopySelection();
}
