// Placement of a header cell's caption, glyph and sort glyph for each
// alignment, reading direction and glyph place, and the margin clamps.
#include <gtest/gtest.h>

#include "controls/vtree/HeaderCellLayout.h"

namespace {

struct TLayoutCase {
  const char* Name;
  THeaderCellInput In;
  TRect Caption;
  TPoint Glyph;
  TPoint Sort;
};

// Builds a layout input whose glyph and sort glyph are square (height equals width); the defaults
// give left-placed glyphs and left-to-right reading.
THeaderCellInput Cell(TRect R, int Tw, int Gw, int Sw, TAlignment A, TLTGlyphLayout L = blGlyphLeft, bool Rtl = false)
{
  THeaderCellInput in;
  in.Rect = R;
  in.TextWidth = Tw;
  // A caption of width zero gets height zero as well, so the "sort glyph alone" case has no
  // caption at all, not an empty one.
  in.TextHeight = Tw ? 13 : 0;
  in.GlyphWidth = in.GlyphHeight = Gw;
  in.SortWidth = in.SortHeight = Sw;
  in.Alignment = A;
  in.Layout = L;
  in.RightToLeft = Rtl;
  return in;
}

}  // namespace

TEST(HeaderCellLayout, PlacesCaptionGlyphAndSortGlyph)
{
  // A 100 x 17 column shrunk by 2 gives the 96 x 13 rectangle at (2, 2).
  const TRect cell(2, 2, 98, 15), narrow(2, 2, 42, 15);
  // Worked numbers for the left case: the caption spans 6 to 38 for a 30-wide text, and the sort
  // glyph starts 4 past it at 42; right aligned, the sort glyph sits at 94 - 16 = 78 with the
  // caption ending 4 before it at 74; narrow, the sort glyph is pulled to 42 - 4 - 16 = 22 and the
  // caption is cut to end at 18.
  const TLayoutCase cases[] = {
      {"left, sort after the caption", Cell(cell, 30, 0, 16, taLeftJustify), {6, 2, 38, 15}, {2, 2}, {42, 1}},
      {"right, sort at the margin", Cell(cell, 30, 0, 16, taRightJustify), {42, 2, 74, 15}, {2, 2}, {78, 1}},
      {"centre, sort after the caption", Cell(cell, 30, 0, 16, taCenter), {32, 2, 64, 15}, {2, 2}, {68, 1}},
      {"narrow: sort pulled in, caption cut", Cell(narrow, 30, 0, 16, taLeftJustify), {6, 2, 18, 15}, {2, 2}, {22, 1}},
      {"sort glyph alone is centred", Cell(cell, 0, 0, 16, taLeftJustify), {2, 2, 94, 2}, {2, 2}, {42, 1}},
      {"right to left mirrors the alignment", Cell(cell, 30, 0, 16, taLeftJustify, blGlyphLeft, true),
       {62, 2, 94, 15}, {2, 2}, {42, 1}},
      {"glyph left of the caption", Cell(cell, 30, 16, 0, taLeftJustify), {26, 2, 58, 15}, {6, 1}, {30, 2}},
      {"glyph above a centred caption", Cell(TRect(0, 0, 100, 40), 30, 16, 0, taCenter, blGlyphTop),
       {34, 23, 66, 36}, {42, 3}, {70, 12}},
      {"glyph below a centred caption", Cell(TRect(0, 0, 100, 40), 30, 16, 0, taCenter, blGlyphBottom),
       {34, 3, 66, 16}, {42, 20}, {0, 0}},
      {"glyph right of the caption", Cell(cell, 30, 16, 0, taLeftJustify, blGlyphRight), {6, 2, 38, 15}, {42, 1},
       {0, 0}},
      {"right: glyph left of the caption", Cell(cell, 30, 16, 0, taRightJustify), {62, 2, 94, 15}, {42, 1}, {0, 0}},
      {"narrow: glyph pulled in, caption cut before it", Cell(narrow, 30, 16, 0, taLeftJustify, blGlyphRight),
       {6, 2, 18, 15}, {22, 1}, {0, 0}},
  };
  // Placeholders such as {2, 2} or {0, 0} stand in a case for a part it does not have; the checks
  // below skip them.
  for (const TLayoutCase& c : cases) {
    // Names the failing case in any assertion message from this iteration.
    SCOPED_TRACE(c.Name);
    THeaderCellLayout got = LayoutHeaderCell(c.In);
    // Stops at the first case that computed nothing, before its positions are compared.
    ASSERT_TRUE(got.Computed);
    // Each part is compared only when the input has it, by its nonzero width.
    if (c.In.TextWidth) {
      EXPECT_EQ(got.Caption, c.Caption);
    }
    if (c.In.GlyphWidth) {
      EXPECT_EQ(got.Glyph, c.Glyph);
    }
    if (c.In.SortWidth) {
      EXPECT_EQ(got.Sort, c.Sort);
    }
  }
}

TEST(HeaderCellLayout, NothingToPlaceWithoutCaptionOrGlyphs)
{
  // With no caption, glyph or sort glyph, nothing is computed.
  EXPECT_FALSE(LayoutHeaderCell(Cell(TRect(2, 2, 98, 15), 0, 0, 0, taLeftJustify)).Computed);
}
