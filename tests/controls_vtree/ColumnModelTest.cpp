// Columns beyond positions: tracked indexes through removal, the auto-size
// and spring rules, and the column and collection streams with hostile input.
#include <gtest/gtest.h>

#include "controls/vtree/LazyTreeColumns.h"
#include "controls/vtree/LazyTreeErrors.h"
#include "platform/base/MemoryStream.h"

namespace {

struct FakeHost : ILazyColumnsHost {
  // The default client width of 300 is the base for the auto-size numbers: three columns at the
  // default width of 50 leave 300 - 50 - 50 = 200 for the target column.
  int ClientWidth = 300;
  bool AutoResize = false;
  TColumnIndex AutoSizeIndex = NoColumn;
  bool Loading = false;
  TBiDiMode BiDi = bdLeftToRight;
  TColor Colour = clWindow;
  int OffsetX = 0;
  // These counters and the two vectors record each host callback, so tests can check how many
  // notifications arrived and which column indexes they named.
  int StructureChanges = 0, Clears = 0;
  std::vector<TColumnIndex> Resized, Removed;
  int ColumnsClientWidth() const override { return ClientWidth; }
  bool ColumnsAutoResize() const override { return AutoResize; }
  TColumnIndex ColumnsAutoSizeIndex() const override { return AutoSizeIndex; }
  void ColumnResized(TColumnIndex Column) override { Resized.push_back(Column); }
  void ColumnRemoved(TColumnIndex Column) override { Removed.push_back(Column); }
  void ColumnsStructureChanged() override { ++StructureChanges; }
  void ColumnsCleared() override { ++Clears; }
  bool ColumnsLoading() const override { return Loading; }
  TBiDiMode ColumnsParentBiDiMode() const override { return BiDi; }
  TColor ColumnsParentColor() const override { return Colour; }
  int ColumnsOffsetX() const override { return OffsetX; }
  // The fixed header rectangle gives ColumnRect its top of 3 and bottom of 20 in the bounds test.
  TRect ColumnsHeaderRect() const override { return TRect(2, 3, 302, 20); }
};

// Lists the column index shown at each position, from left to right.
std::vector<TColumnIndex> Order(const TLazyTreeColumns& Columns) { return Columns.PositionArray(); }

// Collects widths in index order, not in position order, so hidden or moved columns still appear
// at their own index.
std::vector<int> Widths(const TLazyTreeColumns& Columns)
{
  std::vector<int> out;
  for (int i = 0; i < Columns.Count(); ++i)
    out.push_back(Columns.Item(i)->Width());
  return out;
}

// Writes one raw 32-bit value at the stream's current position, both to build older records by
// hand and to overwrite single fields of a saved stream.
void PutInt(TMemoryStream& S, std::int32_t V) { S.WriteValue<std::int32_t>(V); }

}  // namespace

TEST(ColumnModelTest, RemovalKeepsTrackedIndexesOnTheirColumns)
{
  FakeHost host;
  TLazyTreeColumns columns(&host);
  for (int i = 0; i < 4; ++i)
    columns.Add();
  columns.HoverIndex = 1;
  columns.DownIndex = 3;
  columns.ClickIndex = 0;
  // Deleting column 1 clears HoverIndex, which named it, moves DownIndex from 3 down to 2, and
  // leaves ClickIndex 0 alone because it lies below the removed index; the host hears of the
  // removal once.
  columns.Delete(1);
  EXPECT_EQ(columns.HoverIndex, NoColumn);
  EXPECT_EQ(columns.DownIndex, 2);
  EXPECT_EQ(columns.ClickIndex, 0);
  EXPECT_EQ(host.Removed, (std::vector<TColumnIndex>{1}));
}

TEST(ColumnModelTest, NeighboursByPositionSkipHiddenColumnsAndStopAtTheEnds)
{
  TLazyTreeColumns columns;
  for (int i = 0; i < 4; ++i)
    columns.Add();
  // Moving column 0 to the last place shifts the others left, so the order becomes 1 2 3 0; the
  // hidden column 2 then lies between visible neighbours.
  columns.Item(0)->SetPosition(3);  // positions: 1 2 3 0
  columns.Item(2)->SetOptions(columns.Item(2)->Options() - coVisible);
  // The first and last visible columns are found by position: 1 is at place 0, and 0 is at place
  // 3.
  EXPECT_EQ(columns.FirstVisibleColumn(), 1);
  EXPECT_EQ(columns.LastVisibleColumn(), 0);
  // NextColumn ignores visibility and answers 2, while NextVisibleColumn skips hidden column 2 and
  // answers 3.
  EXPECT_EQ(columns.NextColumn(1), 2);
  EXPECT_EQ(columns.NextVisibleColumn(1), 3);
  EXPECT_EQ(columns.PreviousVisibleColumn(3), 1);
  // Stepping past either end, or starting from -1, answers InvalidColumn rather than wrapping
  // around.
  EXPECT_EQ(columns.NextColumn(0), InvalidColumn);
  EXPECT_EQ(columns.PreviousColumn(1), InvalidColumn);
  EXPECT_EQ(columns.NextColumn(-1), InvalidColumn);
}

TEST(ColumnModelTest, AutoSizeGivesTheRestOfTheClientToItsColumn)
{
  FakeHost host;
  TLazyTreeColumns columns(&host);
  for (int i = 0; i < 3; ++i)
    columns.Add();
  host.AutoResize = true;
  host.AutoSizeIndex = 1;
  // With three 50-pixel columns and target 1, the target gets 300 - 50 - 50 = 200.
  columns.AutoSize(NoColumn);
  EXPECT_EQ(Widths(columns), (std::vector<int>{50, 200, 50}));
  // Widening column 0 by 30 takes 30 from the target: 200 - 30 = 170.
  columns.Item(0)->SetWidth(80);  // left of the target: the target gives way
  EXPECT_EQ(Widths(columns), (std::vector<int>{80, 170, 50}));
  // The target's width is set by the rule, so an explicit 20 is overridden and it stays at 170.
  columns.Item(1)->SetWidth(20);  // the target's own width belongs to the rule
  EXPECT_EQ(columns.Item(1)->Width(), 170);
  // A column at or right of the target hands the rest to the next visible one.
  columns.Item(2)->SetWidth(100);
  EXPECT_EQ(columns.Item(2)->Width(), 100);
  host.ClientWidth = 100;  // never below the target's minimum
  // The rest would be 100 - 80 - 100 = -80, so the target is held at its minimum width of 10.
  columns.AutoSize(NoColumn);
  EXPECT_EQ(columns.Item(1)->Width(), 10);
}

TEST(ColumnModelTest, SpringSharesPixelsAndGivesThemBackWhenTheHeaderShrinks)
{
  TLazyTreeColumns columns;
  for (int i = 0; i < 3; ++i)
    columns.Add();
  for (int i : {0, 2})
    columns.Item(i)->SetOptions(columns.Item(i)->Options() + coAutoSpring);
  // Five pixels over two spring columns is 2.5 each: each grows by 2 and keeps 0.5 as SpringRest.
  columns.ApplySpring(5);
  EXPECT_EQ(Widths(columns), (std::vector<int>{52, 50, 52}));
  EXPECT_FLOAT_EQ(columns.Item(0)->SpringRest(), 0.5f);
  // One more pixel gives each column 0.5, which with the stored 0.5 makes a whole pixel: 52
  // becomes 53 and the rest returns to 0.
  columns.ApplySpring(1);
  EXPECT_EQ(Widths(columns), (std::vector<int>{53, 50, 53}));
  EXPECT_FLOAT_EQ(columns.Item(2)->SpringRest(), 0.f);
  // Growing and shrinking by the same amount must not drift.
  for (int round = 0; round < 10; ++round) {
    columns.ApplySpring(1);
    columns.ApplySpring(-1);
  }
  EXPECT_EQ(Widths(columns), (std::vector<int>{53, 50, 53}));
  // Shrinking by 6 takes 3 from each spring column, back to 50; column 1 has no spring and never
  // changes.
  columns.ApplySpring(-6);
  EXPECT_EQ(Widths(columns), (std::vector<int>{50, 50, 50}));
}

TEST(ColumnModelTest, StreamRoundTripKeepsEveryValueAndTheWidthBeyondOldLimits)
{
  TLazyTreeColumns source;
  for (int i = 0; i < 3; ++i)
    source.Add();
  TLazyTreeColumn* wide = source.Item(0);
  // The maximum is raised before the width, so the width of 15000 is accepted and kept.
  wide->SetMaxWidth(20000);
  wide->SetWidth(15000);
  TLazyTreeColumn* narrow = source.Item(1);
  // A minimum of 0 lets the width of 5 stand below the usual minimum.
  narrow->SetMinWidth(0);
  narrow->SetWidth(5);
  narrow->SetText(u"Pr\u00e9nom \u4e2d");
  narrow->SetHint(u"hint");
  narrow->SetAlignment(taCenter);
  narrow->SetLayout(blGlyphTop);
  narrow->SetColor(0x123456);
  narrow->SetTag(-7);
  narrow->SetOptions(narrow->Options() + coAutoSpring - coDraggable);
  // Moving column 2 to place 0 makes the saved order 2 0 1.
  source.Item(2)->SetPosition(0);

  TMemoryStream stream;
  source.SaveToStream(&stream);
  stream.SetPosition(0);
  TLazyTreeColumns loaded;
  // The target already holds a column; the load replaces it, so Equals can match the three loaded
  // columns.
  loaded.Add()->SetText(u"old");
  // The second argument is the stream version, the same value the older-record test varies.
  loaded.LoadFromStream(&stream, 3);
  EXPECT_EQ(loaded.Item(0)->Width(), 15000);
  EXPECT_EQ(loaded.Item(1)->Width(), 5);
  EXPECT_TRUE(loaded.Equals(source));
  EXPECT_EQ(loaded.PositionArray(), (std::vector<TColumnIndex>{2, 0, 1}));
  // Lefts follow position: column 2 (width 50) comes first, so column 0 starts at 50 and column 1
  // at 50 + 15000.
  EXPECT_EQ(loaded.Item(0)->Left(), 50);
  EXPECT_EQ(loaded.Item(1)->Left(), 15050);
}

TEST(ColumnModelTest, OlderRecordsConvertTheirOptions)
{
  struct Case { int Version; std::uint32_t Stored, Loaded; };
  // Each case pairs a version with the options word written and the word expected after loading:
  // versions 0 and 1 map 0x7F to 0xEF, version 2 maps 0x1FF to 0xFF, and version 3 keeps 0x1FF as
  // it is.
  for (Case c : {Case{1, 0x7F, 0xEF}, Case{0, 0x7F, 0xEF}, Case{2, 0x1FF, 0xFF}, Case{3, 0x1FF, 0x1FF}}) {
    // One column as the older writers wrote it: fewer trailing fields.
    TMemoryStream stream;
    // Column count of the hand-built collection.
    PutInt(stream, 1);
    for (std::int32_t value : {0, 0, 50, 10, 10000, 0, -1, 0, 4, 4, 0})
      PutInt(stream, value);
    PutInt(stream, std::int32_t(c.Stored));
    if (c.Version >= 1) {
      PutInt(stream, 0);  // tag
      PutInt(stream, 0);  // alignment
    }
    // Only records of version 2 and later carry this extra field.
    if (c.Version >= 2)
      PutInt(stream, 0x00FFFFFF);
    PutInt(stream, 0);  // position array
    stream.SetPosition(0);
    TLazyTreeColumns columns;
    columns.LoadFromStream(&stream, c.Version);
    EXPECT_EQ(columns.Item(0)->Options().ToInteger(), c.Loaded) << "version " << c.Version;
  }
}

TEST(ColumnModelTest, CorruptCollectionStreamsAreRefused)
{
  TLazyTreeColumns good;
  good.Add();
  good.Add();
  TMemoryStream saved;
  good.SaveToStream(&saved);
  const std::int64_t size = saved.Size();
  // The last eight bytes hold the two 32-bit position entries of the two columns.
  const std::int64_t positionsAt = size - 8;
  struct Case { const char* What; std::int64_t At; std::int32_t Value; };
  // Each case overwrites one 32-bit value at a byte offset: 4 follows the count at offset 0, and
  // the position cases target the first and second position entries.
  for (Case c : {Case{"text length beyond the data", 4, 0x7FFFFFF0}, Case{"negative text length", 4, -3},
                 Case{"count beyond the data", 0, 1 << 28}, Case{"position out of range", positionsAt, 2},
                 Case{"duplicate position", positionsAt + 4, 0}, Case{"layout ordinal", 4 + 8 + 4 * 5, 9}}) {
    TMemoryStream stream;
    // Rewinds the saved stream, because the copy reads from its current position and the previous
    // case left it at the end.
    saved.SetPosition(0);
    // Each case starts from a fresh copy, so a corruption never carries over into the next case.
    stream.CopyFrom(&saved, size);
    stream.SetPosition(c.At);
    PutInt(stream, c.Value);
    stream.SetPosition(0);
    TLazyTreeColumns columns;
    EXPECT_THROW(columns.LoadFromStream(&stream, 3), ELazyTreeError) << c.What;
    // A refused load must still end its update, and whatever it leaves behind must map every
    // position to a valid column.
    EXPECT_FALSE(columns.Updating()) << c.What;
    for (TColumnIndex p = 0; p < columns.Count(); ++p)
      EXPECT_TRUE(columns.IsValidColumn(columns.ColumnFromPosition(unsigned(p)))) << c.What;
  }
}

TEST(ColumnModelTest, ColumnsFollowTheTreesDirectionAndColourThroughTheirParentOptions)
{
  FakeHost host;
  host.BiDi = bdRightToLeft;
  host.Colour = TColor(0x0000FF);
  TLazyTreeColumns columns(&host);
  TLazyTreeColumn* column = columns.Add();
  // A new column takes the host's direction and colour while it keeps the parent options.
  EXPECT_EQ(column->BiDiMode(), bdRightToLeft);
  EXPECT_EQ(column->Color(), TColor(0x0000FF));
  // An own value stops the following; setting the option again takes the tree's value again.
  column->SetColor(TColor(0x00FF00));
  column->SetBiDiMode(bdLeftToRight);
  EXPECT_FALSE(column->Options().Contains(coParentColor));
  EXPECT_FALSE(column->Options().Contains(coParentBidiMode));
  host.Colour = TColor(0x123456);
  host.BiDi = bdRightToLeftReadingOnly;
  // Adding the options back pulls the host's current values at once, not the ones the column had
  // before.
  column->SetOptions(column->Options() + coParentColor + coParentBidiMode);
  EXPECT_EQ(column->Color(), TColor(0x123456));
  EXPECT_EQ(column->BiDiMode(), bdRightToLeftReadingOnly);
  // A change of the tree's values reaches only the columns that follow them.
  TLazyTreeColumn* own = columns.Add();
  own->SetColor(TColor(0x00FF00));
  host.Colour = TColor(0x654321);
  // TakeParentValues refreshes only columns that still carry coParentColor; the column with its
  // own green keeps it.
  column->TakeParentValues();
  own->TakeParentValues();
  EXPECT_EQ(column->Color(), TColor(0x654321));
  EXPECT_EQ(own->Color(), TColor(0x00FF00));
}

TEST(ColumnModelTest, WhileLoadingPositionsAreStoredAndWidthsNotifyNobody)
{
  FakeHost host;
  host.Loading = true;
  host.AutoResize = true;
  TLazyTreeColumns columns(&host);
  for (int i = 0; i < 4; ++i)
    columns.Add();
  // A form lists the places one by one; some name a place that is not free yet.
  struct Stored { int Column; unsigned Position; };
  // Column 1 asks for place 2, which column 0 already named, and column 3 asks for place 9, which
  // does not exist for four columns.
  for (Stored s : {Stored{0, 2}, Stored{1, 2}, Stored{2, 0}, Stored{3, 9}})
    columns.Item(s.Column)->SetPosition(s.Position);
  EXPECT_TRUE(columns.PositionsNeedFixing());
  EXPECT_EQ(Order(columns), (std::vector<TColumnIndex>{0, 1, 2, 3})) << "nothing moves before loading ends";
  // A width change while loading does not notify the host, even with AutoResize on.
  columns.Item(1)->SetWidth(70);
  EXPECT_TRUE(host.Resized.empty());
  host.Loading = false;
  // Place 2 goes to column 0 and place 0 to column 2; the free places 1 and 3 go to columns 1 and
  // 3 in index order.
  columns.FixPositions();
  // Column 0 keeps place 2, column 2 place 0; the two without a free place take the rest in index order.
  EXPECT_EQ(Order(columns), (std::vector<TColumnIndex>{2, 1, 0, 3}));
  EXPECT_FALSE(columns.PositionsNeedFixing());
  EXPECT_EQ(columns.Item(0)->Position(), 2u);
  // Column 0 now sits after column 2 (50) and column 1 (70), so its Left is 120.
  EXPECT_EQ(columns.Item(0)->Left(), 50 + 70);
}

TEST(ColumnModelTest, BoundsAndRectanglesOfAColumn)
{
  FakeHost host;
  host.OffsetX = -30;
  TLazyTreeColumns columns(&host);
  for (int i = 0; i < 3; ++i)
    columns.Add();
  columns.Item(1)->SetWidth(80);
  int left = 0, right = 0;
  // Absolute bounds include the host's OffsetX: column 2 starts at 50 + 80 = 130, and 130 - 30 =
  // 100.
  columns.Item(2)->AbsoluteBounds(left, right);
  EXPECT_EQ(columns.Item(2)->AbsoluteLeft(), 100);
  EXPECT_EQ(left, 100);
  EXPECT_EQ(right, 150);
  // ColumnRect takes its top and bottom from the header rectangle but its left and right from the
  // column (50 to 130), without the offset.
  EXPECT_EQ(columns.Item(1)->ColumnRect(), TRect(50, 3, 130, 20));
  columns.ColumnBounds(1, left, right);
  EXPECT_EQ(left, 50);
  EXPECT_EQ(right, 130);
  // NoColumn answers the whole client width, from 0 to 300.
  columns.ColumnBounds(NoColumn, left, right);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(right, 300);
}

TEST(ColumnModelTest, StructureChangesReachTheHostOncePerChangeOrUpdate)
{
  FakeHost host;
  TLazyTreeColumns columns(&host);
  columns.Add();
  columns.Add();
  columns.MoveIndex(0, 1);
  columns.Delete(0);
  // Two adds, one move and one delete give one notification each, four in all.
  EXPECT_EQ(host.StructureChanges, 4);
  columns.BeginUpdate();
  for (int i = 0; i < 5; ++i)
    columns.Add();
  EXPECT_EQ(host.StructureChanges, 4);
  // The five adds made inside the update are reported as a single notification when it ends.
  columns.EndUpdate();
  EXPECT_EQ(host.StructureChanges, 5);
  columns.Clear();
  // Clear reports both a clear and one structure change.
  EXPECT_EQ(host.Clears, 1);
  EXPECT_EQ(host.StructureChanges, 6);
}

TEST(ColumnModelTest, TheDisplayNameIsTheCaptionWhileItFitsEightBits)
{
  TLazyTreeColumns columns;
  // A first column is added so the tested column has index 1, which the fallback name "Column 1"
  // uses.
  columns.Add();
  TLazyTreeColumn* column = columns.Add();
  struct Case { const char16_t* Text; const char16_t* Shown; };
  // Text whose characters all lie at or below U+00FF is shown as it is; one character above that,
  // U+0100 or a CJK character, switches to the fallback name.
  for (Case c : {Case{u"Statut", u"Statut"}, Case{u"\u00e9t\u00e9 \u00ff", u"\u00e9t\u00e9 \u00ff"},
                 Case{u"Nom \u0100", u"Column 1"}, Case{u"\u4e2d", u"Column 1"}}) {
    column->SetText(c.Text);
    EXPECT_EQ(column->DisplayName(), c.Shown);
  }
}
