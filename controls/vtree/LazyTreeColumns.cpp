// Column widths and limits, the position array and hit tests by x.
#include "controls/vtree/LazyTreeColumns.h"

#include <algorithm>

int TLazyTreeColumn::Index() const
{
  for (int i = 0; i < FOwner->Count(); ++i)
    if (FOwner->Item(i) == this)
      return i;
  return -1;
}

// Clamps to [FMinWidth, FMaxWidth] before comparing; e.g. with limits 10 and 100, a value of 150
// becomes 100. FLastWidth keeps the old width for RestoreLastWidth, and the owner stores the new
// width.
void TLazyTreeColumn::SetWidth(int Value)
{
  Value = std::clamp(Value, FMinWidth, FMaxWidth);
  if (Value == FWidth)
    return;
  FLastWidth = FWidth;
  FOwner->WidthChanged(this, Value);
}

// Goes through the owner so that the host can animate the change back to the earlier width.
void TLazyTreeColumn::RestoreLastWidth()
{
  FOwner->AnimatedResize(Index(), FLastWidth);
}

// Clamps the same way SetWidth does, so the host's animation is given the width the column will
// actually get; an invalid column or an unchanged width does nothing.
void TLazyTreeColumns::AnimatedResize(TColumnIndex Column, int NewWidth)
{
  if (!IsValidColumn(Column))
    return;
  TLazyTreeColumn* column = Item(Column);
  NewWidth = std::clamp(NewWidth, column->MinWidth(), column->MaxWidth());
  if (NewWidth == column->Width())
    return;
  if (FHost)
    FHost->ColumnAnimateResize(Column, column->Width(), NewWidth);
  column->SetWidth(NewWidth);
}

// Kept within [0, FMaxWidth], then the current width is applied again so that it respects the new
// limit.
void TLazyTreeColumn::SetMinWidth(int Value)
{
  FMinWidth = std::clamp(Value, 0, FMaxWidth);
  SetWidth(FWidth);
}

void TLazyTreeColumn::SetMaxWidth(int Value)
{
  // This platform counts as the NT family: no cap at 10000.
  FMaxWidth = std::max(Value, FMinWidth);
  // The width is applied again so it stays within the new maximum.
  SetWidth(FWidth);
}

void TLazyTreeColumn::SetOptions(TLTColumnOptions Value)
{
  if (Value == FOptions)
    return;
  // Only options that are newly set are acted on; clearing an option leaves the current bidi mode
  // and color as they are.
  TLTColumnOptions added = Value - FOptions;
  bool visibility = Value.Contains(coVisible) != FOptions.Contains(coVisible);
  FOptions = Value;
  // Following the tree again takes its value at once.
  if (ILazyColumnsHost* host = FOwner->Host()) {
    if (added.Contains(coParentBidiMode))
      FBiDiMode = host->ColumnsParentBiDiMode();
    if (added.Contains(coParentColor))
      FColor = host->ColumnsParentColor();
  }
  // A column that becomes a spring starts with no fractional remainder from ApplySpring.
  if (added.Contains(coAutoSpring))
    FSpringRest = 0;
  // Visibility changes the left edges of the columns placed after this one.
  if (visibility)
    FOwner->UpdatePositions();
  Changed(visibility);
}

// Copies the host's bidi mode and color into the fields whose parent option is set; without a host
// nothing changes.
void TLazyTreeColumn::TakeParentValues()
{
  ILazyColumnsHost* host = FOwner->Host();
  if (!host)
    return;
  if (FOptions.Contains(coParentBidiMode))
    Assign(FBiDiMode, host->ColumnsParentBiDiMode());
  if (FOptions.Contains(coParentColor))
    Assign(FColor, host->ColumnsParentColor());
}

int TLazyTreeColumn::AbsoluteLeft() const
{
  ILazyColumnsHost* host = FOwner->Host();
  return (host ? host->ColumnsOffsetX() : 0) + FLeft;
}

void TLazyTreeColumn::AbsoluteBounds(int& Left, int& Right) const
{
  Left = AbsoluteLeft();
  Right = Left + FWidth;
}

// The top and bottom come from the host's header rect, the sides from FLeft and FWidth; the host's
// x offset is not added, unlike AbsoluteLeft.
TRect TLazyTreeColumn::ColumnRect() const
{
  ILazyColumnsHost* host = FOwner->Host();
  TRect r = host ? host->ColumnsHeaderRect() : TRect();
  r.Left = FLeft;
  r.Right = FLeft + FWidth;
  return r;
}

void TLazyTreeColumn::Changed(bool Layout)
{
  FOwner->ColumnChanged(this, Layout);
}

// Nothing is reported while an update is open or the host is loading.
void TLazyTreeColumns::ColumnChanged(TLazyTreeColumn* Column, bool Layout)
{
  if (FHost && FUpdateCount == 0 && !HostLoading())
    FHost->ColumnChanged(Column->Index(), Layout);
}

void TLazyTreeColumns::StructureChanged()
{
  if (FHost && FUpdateCount == 0)
    FHost->ColumnsStructureChanged();
}

void TLazyTreeColumn::SetPosition(unsigned Value)
{
  // A form being read sets the places one by one: they only make an order
  // once every column is there (the loaded step fixes them).
  if (FOwner->HostLoading()) {
    FPosition = Value;
    FOwner->FNeedPositionsFix = true;
    return;
  }
  // A place past the end moves the column to the last place.
  unsigned count = unsigned(FOwner->Count());
  if (Value >= count)
    Value = count - 1;
  if (Value != FPosition)
    FOwner->MovePosition(this, Value);
}

// The new column takes the last place. During loading the positions are marked for FixPositions,
// so UpdatePositions returns without assigning lefts until they are fixed.
TLazyTreeColumn* TLazyTreeColumns::Add()
{
  FItems.push_back(std::make_unique<TLazyTreeColumn>(this));
  TLazyTreeColumn* column = FItems.back().get();
  FPositionToIndex.push_back(Count() - 1);
  // Shown last, until the positions are fixed after loading.
  column->FPosition = unsigned(Count() - 1);
  if (HostLoading())
    FNeedPositionsFix = true;
  UpdatePositions();
  // Taken after the column has a place, so that any change notification can already find its
  // index.
  column->TakeParentValues();
  StructureChanged();
  return column;
}

// Removes the column, drops its entry from the position array and moves every higher index down by
// one so that the array still refers to the remaining items.
void TLazyTreeColumns::Delete(int Index)
{
  if (!IsValidColumn(Index))
    return;
  FItems.erase(FItems.begin() + Index);
  FPositionToIndex.erase(std::find(FPositionToIndex.begin(), FPositionToIndex.end(), Index));
  for (TColumnIndex& entry : FPositionToIndex)
    if (entry > Index)
      --entry;
  // Each tracked index is remapped the same way, and one that pointed at the removed column
  // becomes NoColumn.
  for (TColumnIndex* tracked : {&HoverIndex, &DownIndex, &TrackIndex, &ClickIndex, &DragIndex, &DropTarget})
    *tracked = RemovedIndex(*tracked, Index);
  // Forced, because the position array has changed even if an update is open.
  UpdatePositions(true);
  if (FHost)
    FHost->ColumnRemoved(Index);
  StructureChanged();
}

// Example: with column 1 removed, a tracked 3 becomes 2, a tracked 0 stays 0 and a tracked 1
// becomes NoColumn.
TColumnIndex RemovedIndex(TColumnIndex Tracked, TColumnIndex Removed)
{
  if (Tracked == Removed)
    return NoColumn;
  return Tracked > Removed ? Tracked - 1 : Tracked;
}

void TLazyTreeColumns::Clear()
{
  FItems.clear();
  FPositionToIndex.clear();
  HoverIndex = DownIndex = TrackIndex = ClickIndex = DragIndex = DropTarget = NoColumn;
  if (FHost)
    FHost->ColumnsCleared();
  StructureChanged();
}

// Moves the item from one index to another and renumbers the position entries to match. Example:
// From 1 to 3, entry 1 becomes 3 and entries 2 and 3 become 1 and 2; places do not change.
void TLazyTreeColumns::MoveIndex(int From, int To)
{
  if (!IsValidColumn(From) || !IsValidColumn(To) || From == To)
    return;
  auto item = std::move(FItems[std::size_t(From)]);
  FItems.erase(FItems.begin() + From);
  FItems.insert(FItems.begin() + To, std::move(item));
  for (TColumnIndex& entry : FPositionToIndex) {
    if (entry == From)
      entry = To;
    else if (From > To && entry >= To && entry < From)
      ++entry;
    else if (From < To && entry > From && entry <= To)
      --entry;
  }
  UpdatePositions(true);
  StructureChanged();
}

// Takes the column's entry out of the position array and inserts it at NewPosition, moving the
// columns in between by one place.
void TLazyTreeColumns::MovePosition(TLazyTreeColumn* Column, unsigned NewPosition)
{
  TColumnIndex index = Column->Index();
  auto at = std::find(FPositionToIndex.begin(), FPositionToIndex.end(), index);
  FPositionToIndex.erase(at);
  FPositionToIndex.insert(FPositionToIndex.begin() + NewPosition, index);
  UpdatePositions();
  ColumnChanged(Column, true);
}

TColumnIndex TLazyTreeColumns::ColumnFromPosition(unsigned Position) const
{
  return Position < FPositionToIndex.size() ? FPositionToIndex[Position] : NoColumn;
}

// Gives each column its place and left edge in place order; hidden columns get a left edge but add
// no width. Example: widths 50, 30 hidden, 80 give lefts 0, 50, 50. Does nothing while a positions
// fix is pending, or during an update unless forced.
void TLazyTreeColumns::UpdatePositions(bool Force)
{
  if (FNeedPositionsFix || (Updating() && !Force))
    return;
  int left = 0;
  for (std::size_t p = 0; p < FPositionToIndex.size(); ++p) {
    TLazyTreeColumn* column = Item(FPositionToIndex[p]);
    column->FPosition = unsigned(p);
    column->FLeft = left;
    if (column->Visible())
      left += column->FWidth;
  }
}

// X is measured from the first column's left edge, without the host's offset. Returns the first
// visible column, in place order, whose right edge is beyond X; this relies on the left edges
// increasing. X past the total width gives InvalidColumn.
TColumnIndex TLazyTreeColumns::ColumnAtX(int X, int* Left, int* Right) const
{
  if (X < 0)
    return InvalidColumn;
  for (TColumnIndex index : FPositionToIndex) {
    const TLazyTreeColumn* column = Item(index);
    if (!column->Visible())
      continue;
    int right = column->FLeft + column->FWidth;
    if (X < right) {
      if (Left)
        *Left = column->FLeft;
      if (Right)
        *Right = right;
      return index;
    }
  }
  return InvalidColumn;
}

// Each column claims its stored place if that place is in range and still free. Columns that
// cannot claim one fill the gaps in index order. Example: count 3 with places {2,2,7} gives order
// {1,2,0}. Claimed places plus unplaced columns always add up to count, so every gap is filled.
void TLazyTreeColumns::FixPositions()
{
  const std::size_t count = FItems.size();
  std::vector<TColumnIndex> order(count, NoColumn);
  std::vector<TColumnIndex> unplaced;
  for (std::size_t index = 0; index < count; ++index) {
    unsigned position = FItems[index]->FPosition;
    if (position < count && order[position] == NoColumn)
      order[position] = TColumnIndex(index);
    else
      unplaced.push_back(TColumnIndex(index));
  }
  auto next = unplaced.begin();
  for (TColumnIndex& entry : order)
    if (entry == NoColumn)
      entry = *next++;
  FPositionToIndex = std::move(order);
  FNeedPositionsFix = false;
  UpdatePositions(true);
}

// Positions must name each index exactly once; each column's FPosition is set from its slot before
// the left edges are worked out again.
void TLazyTreeColumns::AdoptPositions(std::vector<TColumnIndex> Positions)
{
  FPositionToIndex = std::move(Positions);
  for (std::size_t p = 0; p < FPositionToIndex.size(); ++p)
    Item(FPositionToIndex[p])->FPosition = unsigned(p);
  UpdatePositions(true);
}

// An invalid column stands for the whole client width, from 0 to the host's client width, or 0
// without a host.
void TLazyTreeColumns::ColumnBounds(TColumnIndex Column, int& Left, int& Right) const
{
  if (!IsValidColumn(Column)) {
    Left = 0;
    Right = FHost ? FHost->ColumnsClientWidth() : 0;
    return;
  }
  Left = Item(Column)->FLeft;
  Right = Left + Item(Column)->FWidth;
}

// The right edge of the last visible column in place order; 0 if no column is visible.
int TLazyTreeColumns::TotalWidth() const
{
  int total = 0;
  for (TColumnIndex index : FPositionToIndex)
    if (Item(index)->Visible())
      total = Item(index)->FLeft + Item(index)->FWidth;
  return total;
}

std::vector<TColumnIndex> TLazyTreeColumns::VisibleColumns() const
{
  std::vector<TColumnIndex> out;
  for (TColumnIndex index : FPositionToIndex)
    if (Item(index)->Visible())
      out.push_back(index);
  return out;
}

// Setting a value directly stops the column from following the tree's bidi mode.
void TLazyTreeColumn::SetBiDiMode(TBiDiMode Value)
{
  FOptions = FOptions - coParentBidiMode;
  Assign(FBiDiMode, Value);
}

void TLazyTreeColumn::SetColor(TColor Value)
{
  FOptions = FOptions - coParentColor;
  Assign(FColor, Value);
}

// If any character of the text is above 0xFF, "Column " followed by the index is returned instead
// of the text.
WideString TLazyTreeColumn::DisplayName() const
{
  for (char16_t c : FText)
    if (c > 0xFF) {
      std::string name = "Column " + std::to_string(Index());
      return WideString(name.begin(), name.end());
    }
  return FText;
}

// Compares the stored fields including FPosition; FLeft, FLastWidth and FSpringRest are not
// compared.
bool TLazyTreeColumn::Equals(const TLazyTreeColumn& Other) const
{
  return FAlignment == Other.FAlignment && FBiDiMode == Other.FBiDiMode && FColor == Other.FColor &&
         FHint == Other.FHint && FImageIndex == Other.FImageIndex && FLayout == Other.FLayout &&
         FMargin == Other.FMargin && FMaxWidth == Other.FMaxWidth && FMinWidth == Other.FMinWidth &&
         FOptions == Other.FOptions && FPosition == Other.FPosition && FSpacing == Other.FSpacing &&
         FStyle == Other.FStyle && FTag == Other.FTag && FText == Other.FText && FWidth == Other.FWidth;
}

void TLazyTreeColumn::Assign(const TLazyTreeColumn& Other)
{
  FAlignment = Other.FAlignment;
  FBiDiMode = Other.FBiDiMode;
  FColor = Other.FColor;
  FHint = Other.FHint;
  FImageIndex = Other.FImageIndex;
  FLayout = Other.FLayout;
  FMargin = Other.FMargin;
  FSpacing = Other.FSpacing;
  FStyle = Other.FStyle;
  FTag = Other.FTag;
  FText = Other.FText;
  FOptions = Other.FOptions;
  // The limits are copied before the width, so SetWidth clamps against the new limits and not the
  // old ones.
  FMaxWidth = Other.FMaxWidth;
  FMinWidth = Other.FMinWidth;
  SetWidth(Other.FWidth);
}

void TLazyTreeColumns::WidthChanged(TLazyTreeColumn* Column, int NewWidth)
{
  TColumnIndex index = Column->Index();
  // When auto-resizing is on, the width of the host's auto-size column is not stored here;
  // AutoSize computes it.
  bool autoResize = FHost && FHost->ColumnsAutoResize();
  // The auto-size column's width belongs to the auto-size rule.
  if (!(autoResize && index == FHost->ColumnsAutoSizeIndex())) {
    Column->FWidth = NewWidth;
    UpdatePositions();
  }
  // During an update, without a host or while loading, the width is stored but no auto-size runs
  // and nothing is reported.
  if (Updating() || !FHost || HostLoading())
    return;
  if (autoResize)
    AutoSize(index);
  FHost->ColumnResized(index);
}

void TLazyTreeColumns::EndUpdate()
{
  if (FUpdateCount > 0 && --FUpdateCount == 0) {
    UpdatePositions();
    StructureChanged();
  }
}

// Resizes one column so the visible columns fill the client width. The target is the host's
// auto-size column, or the last index; if the changed column sits at or after it, the next visible
// column after the changed one is used instead.
void TLazyTreeColumns::AutoSize(TColumnIndex Changed, bool Force)
{
  if (Count() == 0)
    return;
  TColumnIndex target = FHost ? FHost->ColumnsAutoSizeIndex() : NoColumn;
  if (!IsValidColumn(target))
    target = Count() - 1;
  if (IsValidColumn(Changed) && Item(Changed)->Position() >= Item(target)->Position()) {
    target = NextVisibleColumn(Changed);
    if (!IsValidColumn(target))
      return;
  }
  int available = FHost ? FHost->ColumnsClientWidth() : 0;
  for (TColumnIndex index : VisibleColumns())
    if (index != target)
      available -= Item(index)->Width();
  TLazyTreeColumn* column = Item(target);
  // Example: client width 500 and other visible widths 120 and 80 leave 300, which is then
  // clamped; the minimum wins if the space is smaller, even when it is negative.
  int width = std::max(column->MinWidth(), std::min(column->MaxWidth(), available));
  if (width == column->FWidth && !Force)
    return;
  column->FWidth = width;
  UpdatePositions();
  if (FHost)
    FHost->ColumnResized(target);
}

// Splits Delta evenly across the columns that have coAutoSpring. Each column carries its
// fractional part over to the next call. Example: Delta 5 with two springs gives 2.5 each: first 2
// with 0.5 left over, then 3 on the next equal call.
void TLazyTreeColumns::ApplySpring(float Delta)
{
  if (Delta == 0)
    return;
  std::vector<TLazyTreeColumn*> springs;
  for (auto& column : FItems)
    if (column->Options().Contains(coAutoSpring))
      springs.push_back(column.get());
  if (springs.empty())
    return;
  float share = Delta / float(springs.size());
  for (TLazyTreeColumn* column : springs) {
    float owed = column->FSpringRest + share;
    int whole = int(owed);  // toward zero, whichever the sign
    column->FSpringRest = owed - float(whole);
    if (whole != 0)
      column->SetWidth(column->Width() + whole);
  }
}

TColumnIndex TLazyTreeColumns::FirstVisibleColumn() const
{
  std::vector<TColumnIndex> visible = VisibleColumns();
  return visible.empty() ? InvalidColumn : visible.front();
}

TColumnIndex TLazyTreeColumns::LastVisibleColumn() const
{
  std::vector<TColumnIndex> visible = VisibleColumns();
  return visible.empty() ? InvalidColumn : visible.back();
}

TColumnIndex TLazyTreeColumns::NextColumn(TColumnIndex Column) const
{
  if (!IsValidColumn(Column))
    return InvalidColumn;
  unsigned next = Item(Column)->Position() + 1;
  return next < FPositionToIndex.size() ? FPositionToIndex[next] : InvalidColumn;
}

TColumnIndex TLazyTreeColumns::PreviousColumn(TColumnIndex Column) const
{
  if (!IsValidColumn(Column) || Item(Column)->Position() == 0)
    return InvalidColumn;
  return FPositionToIndex[Item(Column)->Position() - 1];
}

// Walks forward in place order past hidden columns; an invalid start or no visible column after it
// gives InvalidColumn.
TColumnIndex TLazyTreeColumns::NextVisibleColumn(TColumnIndex Column) const
{
  do
    Column = NextColumn(Column);
  while (IsValidColumn(Column) && !Item(Column)->Visible());
  return Column;
}

TColumnIndex TLazyTreeColumns::PreviousVisibleColumn(TColumnIndex Column) const
{
  do
    Column = PreviousColumn(Column);
  while (IsValidColumn(Column) && !Item(Column)->Visible());
  return Column;
}

// Items are compared pairwise by index, and the position arrays must also be equal.
bool TLazyTreeColumns::Equals(const TLazyTreeColumns& Other) const
{
  if (Count() != Other.Count() || FPositionToIndex != Other.FPositionToIndex)
    return false;
  for (int i = 0; i < Count(); ++i)
    if (!Item(i)->Equals(*Other.Item(i)))
      return false;
  return true;
}

void TLazyTreeColumns::Assign(const TLazyTreeColumns& Other)
{
  // Needed because Clear would destroy the items that are about to be copied.
  if (&Other == this)
    return;
  BeginUpdate();
  Clear();
  for (int i = 0; i < Other.Count(); ++i)
    Add()->Assign(*Other.Item(i));
  // Copied once every column exists, since the array refers to indices that must all be valid.
  AdoptPositions(Other.FPositionToIndex);
  EndUpdate();
}
