// The header's rules without a window: clamping, removal, the split zone,
// the drop position, spring through the header, and its stream.
#include <gtest/gtest.h>

#include "controls/vtree/LazyStringTree.h"
#include "controls/vtree/LazyTreeErrors.h"
#include "controls/vtree/LazyTreeHeader.h"
#include "platform/classes/Messages.h"
#include "platform/classes/graphics/ImageList.h"
#include "platform/base/MemoryStream.h"

namespace {

// Appends default columns with no width, text or options set.
void AddColumns(TLTHeader& Header, int Count)
{
  for (int i = 0; i < Count; ++i)
    Header.Columns().Add();
}

}  // namespace

TEST(HeaderModelTest, MainAndSortColumnsStayWithinTheColumns)
{
  TLTHeader header;
  // An empty header names no main column.
  EXPECT_EQ(header.MainColumn(), NoColumn);
  AddColumns(header, 3);
  // A sort column past the last index is clamped to the last: 7 becomes 2 with three columns.
  header.SetSortColumn(7);
  EXPECT_EQ(header.SortColumn(), 2);
  // A negative index clears the sort column instead of clamping it to 0.
  header.SetSortColumn(-5);
  EXPECT_EQ(header.SortColumn(), NoColumn);
  header.SetMainColumn(9);
  EXPECT_EQ(header.MainColumn(), 2);
  header.SetSortColumn(2);
  header.Columns().Delete(2);  // the main column leaves: the first remaining one takes over
  EXPECT_EQ(header.MainColumn(), 0);
  // Deleting the sort column clears it rather than handing it to another column.
  EXPECT_EQ(header.SortColumn(), NoColumn);
}

TEST(HeaderModelTest, SplitZoneLiesAroundEachRightEdge)
{
  TLTHeader header;
  AddColumns(header, 2);
  struct Case { int X; TColumnIndex Column; };
  // With the default width of 50 the first right edge is at 50: x from 48 to 54 hits column 0, 47
  // and 55 miss, and 98 lies in the zone of column 1's edge at 100.
  for (Case c : {Case{48, 0}, Case{54, 0}, Case{47, NoColumn}, Case{55, NoColumn}, Case{98, 1}}) {
    EXPECT_EQ(header.SplitZoneColumn(c.X, 100), c.Column) << "x = " << c.X;
    // The hit test also stores its answer, NoColumn included, in TrackIndex.
    EXPECT_EQ(header.Columns().TrackIndex, c.Column) << "x = " << c.X;
  }
  // A fixed column in the zone ends the walk.
  header.Columns().Item(1)->SetOptions(header.Columns().Item(1)->Options() - coResizable);
  // Taking coResizable from column 1 turns the same hit at 98 into NoColumn.
  EXPECT_EQ(header.SplitZoneColumn(98, 100), NoColumn);
}

TEST(HeaderModelTest, DropPositionDependsOnTheSideAndTheDirection)
{
  TLTHeader header;
  AddColumns(header, 4);
  struct Case { TColumnIndex Dragged, Target; bool Before; unsigned Position; };
  // Moving right, "after" takes the target's position (0 onto 2 gives 2) and "before" the one
  // below it (1); moving left, "before" takes the target's position (3 onto 1 gives 1) and "after"
  // the next (2).
  for (Case c : {Case{0, 2, false, 2}, Case{0, 2, true, 1}, Case{3, 1, true, 1}, Case{3, 1, false, 2},
                 Case{1, 0, true, 0}})
    EXPECT_EQ(header.DropPosition(c.Dragged, c.Target, c.Before), c.Position)
        << c.Dragged << " on " << c.Target << (c.Before ? " before" : " after");
}

TEST(HeaderModelTest, SpringFollowsTheHeaderWidthBothWays)
{
  TLTHeader header;
  AddColumns(header, 2);
  for (int i = 0; i < 2; ++i)
    header.Columns().Item(i)->SetOptions(header.Columns().Item(i)->Options() + coAutoSpring);
  // The header option is needed besides each column's coAutoSpring.
  header.SetOptions(header.Options() + hoAutoSpring);
  header.AdjustSpring(400);  // the first width only sets the reference
  EXPECT_EQ(header.Columns().Item(0)->Width(), 50);
  header.AdjustSpring(405);
  // The two steps add 6 pixels in all, spread over two spring columns, so column 0 ends 3 wider at
  // 53.
  header.AdjustSpring(406);
  EXPECT_EQ(header.Columns().Item(0)->Width(), 53);
  header.AdjustSpring(399);
  // Shrinking back by 6 in two steps returns both columns to exactly 50.
  header.AdjustSpring(400);
  EXPECT_EQ(header.Columns().Item(0)->Width(), 50);
  EXPECT_EQ(header.Columns().Item(1)->Width(), 50);
}

TEST(HeaderModelTest, StreamRoundTripsAndRefusesALongFontName)
{
  TLTHeader source;
  AddColumns(source, 3);
  source.Columns().Item(1)->SetText(u"Statut");
  source.SetOptions(source.Options() + hoVisible + hoShowSortGlyphs);
  source.SetStyle(hsXPStyle);
  source.SetHeight(21);
  source.SetSortColumn(1);
  source.SetSortDirection(sdDescending);
  source.SetMainColumn(2);
  source.Font().SetName("Sans");
  TMemoryStream stream;
  source.SaveToStream(&stream);

  stream.SetPosition(0);
  TLTHeader loaded;
  loaded.LoadFromStream(&stream);
  // Loading reads exactly the bytes the save wrote, no more and no fewer.
  EXPECT_EQ(stream.Position(), stream.Size());
  EXPECT_TRUE(loaded.Columns().Equals(source.Columns()));
  EXPECT_EQ(loaded.Options(), source.Options());
  EXPECT_EQ(loaded.Style(), hsXPStyle);
  EXPECT_EQ(loaded.Height(), 21);
  EXPECT_EQ(loaded.SortColumn(), 1);
  EXPECT_EQ(loaded.SortDirection(), sdDescending);
  EXPECT_EQ(loaded.MainColumn(), 2);
  EXPECT_EQ(loaded.Font().Name(), "Sans");

  // The font name length sits after the columns and seven values.
  TMemoryStream columnsOnly;
  source.Columns().SaveToStream(&columnsOnly);
  // The offset is computed from the columns' own stream size, so the overwrite lands on the font
  // name length whatever the columns hold.
  stream.SetPosition(8 + columnsOnly.Size() + 7 * 4);
  // The largest 32-bit length for the font name makes the load refuse the stream.
  stream.WriteValue<std::int32_t>(0x7FFFFFFF);
  stream.SetPosition(0);
  TLTHeader refused;
  TLTHeaderOptions before = refused.Options();
  EXPECT_THROW(refused.LoadFromStream(&stream), ELazyTreeError);
  // The refused load leaves the header's options as they were.
  EXPECT_EQ(refused.Options(), before);
}

TEST(HeaderModelTest, ColumnsAlwaysHaveAMainColumnAndClearingForgetsTheIndexes)
{
  TLTHeader header;
  // The first column added becomes the main one without a call to SetMainColumn.
  header.Columns().Add();
  EXPECT_EQ(header.MainColumn(), 0) << "the first column becomes the main one";
  AddColumns(header, 2);
  header.SetMainColumn(2);
  header.SetSortColumn(1);
  header.SetAutoSizeIndex(1);
  // Clearing the columns resets the main, sort and auto-size indexes to NoColumn.
  header.Columns().Clear();
  EXPECT_EQ(header.MainColumn(), NoColumn);
  EXPECT_EQ(header.SortColumn(), NoColumn);
  EXPECT_EQ(header.AutoSizeIndex(), NoColumn);
  AddColumns(header, 3);
  // New columns bring back a main column, but not the sort column.
  EXPECT_EQ(header.MainColumn(), 0);
  EXPECT_EQ(header.SortColumn(), NoColumn) << "a cleared sort column does not come back with new columns";
}

TEST(HeaderModelTest, AssignTakesEveryPublishedValue)
{
  TLTHeader source, copy;
  AddColumns(source, 3);
  source.Columns().Item(0)->SetText(u"Nom");
  // Moving column 2 to position 0 checks that positions travel with the columns in Assign.
  source.Columns().Item(2)->SetPosition(0);
  source.SetAutoSizeIndex(2);
  source.SetBackground(TColor(0x336699));
  source.Font().SetName("Serif");
  source.Font().SetSize(13);
  source.SetHeight(24);
  source.SetMainColumn(1);
  source.SetOptions(source.Options() + hoVisible + hoHotTrack);
  source.SetSortColumn(2);
  source.SetSortDirection(sdDescending);
  source.SetStyle(hsPlates);
  copy.Assign(source);
  EXPECT_TRUE(copy.Columns().Equals(source.Columns()));
  EXPECT_EQ(copy.AutoSizeIndex(), 2);
  EXPECT_EQ(copy.Background(), TColor(0x336699));
  EXPECT_EQ(copy.Font().Name(), "Serif");
  EXPECT_EQ(copy.Font().Size(), 13);
  EXPECT_EQ(copy.Height(), 24);
  EXPECT_EQ(copy.MainColumn(), 1);
  EXPECT_EQ(copy.Options(), source.Options());
  // The copy takes the source's font values but its ParentFont stays off.
  EXPECT_FALSE(copy.ParentFont());
  EXPECT_EQ(copy.SortColumn(), 2);
  EXPECT_EQ(copy.SortDirection(), sdDescending);
  EXPECT_EQ(copy.Style(), hsPlates);
}

TEST(HeaderModelTest, ParentFontFollowsTheTreesFontAndAnOwnFontEndsIt)
{
  TLazyStringTree tree(nullptr);
  TLTHeader& header = tree.Header();
  tree.Font()->SetName("Courier New");
  // By default the header keeps its own font when the tree's font changes.
  EXPECT_NE(header.Font().Name(), "Courier New");
  header.SetParentFont(true);
  // Turning ParentFont on copies the tree's font at once.
  EXPECT_EQ(header.Font().Name(), "Courier New");
  tree.Font()->SetSize(15);
  EXPECT_EQ(header.Font().Size(), 15) << "a change of the tree's font reaches the header";
  TFont own;
  own.SetName("Arial");
  // Setting a font of the header's own turns ParentFont off, so later tree font changes no longer
  // reach it.
  header.SetFont(&own);
  EXPECT_FALSE(header.ParentFont());
  tree.Font()->SetSize(9);
  EXPECT_EQ(header.Font().Name(), "Arial");
  EXPECT_NE(header.Font().Size(), 9);
}

TEST(HeaderModelTest, ColumnsFollowTheTreesDirectionAndColourWhenTheyChange)
{
  TLazyStringTree tree(nullptr);
  tree.SetColor(TColor(0x00AA00));
  TLTHeader& header = tree.Header();
  AddColumns(header, 2);
  // A column added after the tree's colour was set still takes that colour.
  EXPECT_EQ(header.Columns().Item(0)->Color(), TColor(0x00AA00));
  // Giving column 1 its own direction keeps it from following the tree's direction below.
  header.Columns().Item(1)->SetBiDiMode(bdLeftToRight);
  tree.SetBiDiMode(bdRightToLeft);
  tree.SetColor(TColor(0x0000AA));
  EXPECT_EQ(header.Columns().Item(0)->BiDiMode(), bdRightToLeft);
  EXPECT_EQ(header.Columns().Item(0)->Color(), TColor(0x0000AA));
  EXPECT_EQ(header.Columns().Item(1)->BiDiMode(), bdLeftToRight) << "a column with its own direction keeps it";
  // Without coParentBidiMode column 0 keeps the right-to-left direction it already has.
  header.Columns().Item(0)->SetOptions(header.Columns().Item(0)->Options() - coParentBidiMode);
  tree.SetBiDiMode(bdLeftToRight);
  EXPECT_EQ(header.Columns().Item(0)->BiDiMode(), bdRightToLeft);
}

TEST(HeaderModelTest, WhileTheTreeLoadsIndexesAndPlacesWaitForTheColumns)
{
  TLazyStringTree tree(nullptr);
  TLTHeader& header = tree.Header();
  tree.Loading();
  // A form may list the header's values before its columns.
  header.SetSortColumn(2);
  header.SetMainColumn(1);
  AddColumns(header, 3);
  header.Columns().Item(0)->SetPosition(2);
  header.Columns().Item(2)->SetPosition(0);
  EXPECT_EQ(header.SortColumn(), 2);
  tree.Loaded();
  EXPECT_EQ(header.SortColumn(), 2);
  EXPECT_EQ(header.MainColumn(), 1);
  // Indexes in position order: column 2 at position 0, column 1 at 1, column 0 at 2.
  EXPECT_EQ(header.Columns().PositionArray(), (std::vector<TColumnIndex>{2, 1, 0}));
  // Column 0 starts after columns 2 and 1, 50 pixels each, so at 100.
  EXPECT_EQ(header.Columns().Item(0)->Left(), 100);

  // A sort column stored past the columns read names none after loading.
  TLazyStringTree other(nullptr);
  other.Loading();
  other.Header().SetSortColumn(5);
  AddColumns(other.Header(), 2);
  other.Loaded();
  // After loading, the stored 5 is clamped against the two columns read and becomes 1, the last
  // index.
  EXPECT_EQ(other.Header().SortColumn(), 1);
}

// A stream without the marker holds the columns and the fields up to the
// font's style: nothing after them is read.
TEST(HeaderModelTest, AStreamWithoutTheMarkerEndsAtTheFontStyle)
{
  TMemoryStream stream;
  const char name[] = "Serif";
  // The 5 written last here matches the length of the five-byte name that follows.
  for (std::int32_t value : {0, 2, 0x00C0C0C0, 24, std::int32_t(1u << hoVisible), std::int32_t(hsPlates), 0x80, -13, 5})
    stream.WriteValue<std::int32_t>(value);
  // The name goes in as five raw bytes with no terminator.
  stream.WriteBuffer(name, 5);
  for (std::int32_t value : {std::int32_t(fpFixed), 1, 99, 99, 99})
    stream.WriteValue<std::int32_t>(value);
  stream.SetPosition(0);
  TLTHeader header;
  header.LoadFromStream(&stream);
  // The three trailing 99 values stay unread.
  EXPECT_EQ(stream.Position(), stream.Size() - 3 * 4);
  EXPECT_EQ(header.Columns().Count(), 0);
  EXPECT_EQ(header.Options(), TLTHeaderOptions{hoVisible});
  EXPECT_EQ(header.Style(), hsPlates);
  EXPECT_EQ(header.Height(), 24);
  EXPECT_EQ(header.Font().Name(), "Serif");
  EXPECT_EQ(header.Font().Height(), -13);
  // The sort column and direction stay at their defaults, NoColumn and ascending.
  EXPECT_EQ(header.SortColumn(), NoColumn);
  EXPECT_EQ(header.SortDirection(), sdAscending);
}
