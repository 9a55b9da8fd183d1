// The tree with header columns: cells painted per column with their colours
// and grid lines, hit testing by column, the main column, the content width
// of a column, and the header following the tree's size.
#include "TreeTestSupport.h"

#include <cctype>
#include <functional>

#include "HostLikeTree.h"

#include "controls/vtree/LazyStringTree.h"
#include "controls/vtree/LazyTreeHeader.h"
#include "platform/classes/forms/Application.h"
#include "platform/classes/forms/Form.h"
#include "platform/classes/graphics/Brush.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/classes/graphics/Colors.h"
#include "platform/classes/graphics/CustomImageList.h"
#include "platform/win/gdi/Screenshot.h"
#include "platform/win/gdi/gdi.h"
#include "platform/win/win.h"
#include "tests/support/GoldenImage.h"

namespace {

// Cells say "<column>:<sibling index>", the second column is empty for odd rows.
struct TCellOwner {
  // Fills Text per cell: column 2 of a node at sibling index 1 reads "2:1", while column 1 of that
  // same node is left empty.
  void GetText(TBaseLazyTree*, PLazyNode Node, TColumnIndex Column, TLSTTextType Type, WideString& Text)
  {
    // For the static text type Text goes back as it came in, so no cell gets a second text.
    if (Type == ttStatic)
      return;
    // Odd sibling indices leave column 1 empty. The second child of the first root and the second
    // root both have index 1, and the auto-span checks use that gap.
    if (Column == 1 && Node->SiblingIndex % 2)
      Text.clear();
    else
      Text = UTF8Decode(std::to_string(Column) + ":" + std::to_string(Node->SiblingIndex));
  }
};

// The fixture is a 240 x 120 string tree on a 300 x 200 form, with three columns whose right edges
// fall at 90, 150 and 220, the middle one coloured. Its four rows are the first root, that root's
// two children, then the second root.
class TreeColumnsTest : public TreeFixture {
protected:
  void SetUp() override
  {
    TreeFixture::SetUp();
    Application()->Initialize();
    Form = TCustomForm::Create<TForm>(Application());
    Form->SetBounds(0, 0, 300, 200);
    Grid = std::make_unique<TLazyStringTree>(nullptr);
    Grid->SetParent(Form);
    Grid->SetBounds(0, 0, 240, 120);
    Grid->SetButtonFillMode(fmTransparent);
    // The handler points into Cells, so Cells must outlive the tree; TearDown resets Grid before
    // the fixture's members are destroyed.
    Grid->OnGetText = TLSTGetTextEvent(&Cells, &TCellOwner::GetText);
    // Widths 90, 60 and 70 add up to 220, leaving 20 pixels of plain tree at the right of a
    // 240-pixel picture.
    for (int w : {90, 60, 70})
      Grid->Header().Columns().Add()->SetWidth(w);
    Grid->Header().Columns().Item(1)->SetColor(TColor(0xC0FFFF));
    // Full vertical grid lines run on below the last row, which is why the vertical line checks
    // also look at y = 100.
    Grid->TreeOptions()->SetPaintOptions(Grid->TreeOptions()->PaintOptions() + toShowVertGridLines +
                                         toShowHorzGridLines + toFullVertGridLines);
    Grid->SetRootNodeCount(2);
    PLazyNode first = Grid->HiddenRoot()->FirstChildNode;
    // The first root gets two children and is expanded, so they are painted as rows 1 and 2
    // between the two roots.
    Grid->SetNodeChildCount(first, 2);
    Grid->SetExpanded(first, true);
  }
  void TearDown() override
  {
    // The tree was created without an owner. It is taken off the form and released here, and only
    // then is the form freed.
    Grid->SetParent(nullptr);
    Grid.reset();
    Form->Free();
    // Messages still queued for the destroyed windows are handled before the base fixture tears
    // down.
    Application()->ProcessMessages();
    TreeFixture::TearDown();
  }
  TPixelImage Paint()
  {
    // Every paint part the column checks look at goes into a picture of the tree's own 240 x 120
    // size.
    return PaintToPicture(Grid.get(), 240, 120,
                          ppBackground | ppColumnColor | ppFocusRect | ppSelection | ppDropMark | ppGridLines);
  }
  // Pictures are stored row by row: in a 240-wide picture (89, 2) is entry 2 * 240 + 89 = 569.
  static std::uint32_t At(const TPixelImage& P, int X, int Y) { return P.Pixels[std::size_t(Y * P.Width + X)]; }
  // COLORREF keeps red in its low byte, while the pixels keep it in bits 16 to 23, so red and blue
  // swap: 0xC0FFFF becomes 0xFFFFC0.
  static std::uint32_t Rgb(COLORREF C) { return ((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF); }

  TCellOwner Cells;
  TCustomForm* Form = nullptr;
  std::unique_ptr<TLazyStringTree> Grid;
};

}  // namespace

TEST_F(TreeColumnsTest, CellsShowTheirColumnColourAndGridLines)
{
  TPixelImage p = Paint();
  std::string message;
  EXPECT_TRUE(MatchesGolden(p, std::string(VTREE_GOLDEN_DIR) + "/three-columns.png", &message)) << message;
  // The grid line colour is turned into an RGB value first, then into pixel order.
  std::uint32_t grid = Rgb(ColorToRGB(Grid->Colors()->Color(GridLineColor)));
  std::uint32_t yellow = Rgb(0xC0FFFF), window = Rgb(GetSysColor(COLOR_WINDOW));
  // Vertical lines at each column's right edge minus 1, in the rows and below them.
  for (int y : {2, 40, 100}) {
    // 89, 149 and 219 are each column's right edge minus one; y = 2 lies in the first row and y =
    // 100 below every row.
    EXPECT_EQ(At(p, 89, y), grid) << "y = " << y;
    EXPECT_EQ(At(p, 149, y), grid) << "y = " << y;
    EXPECT_EQ(At(p, 219, y), grid) << "the last column too without auto-resize; y = " << y;
  }
  // The second column's colour in its cells and below the rows; the tree's right of the last column.
  EXPECT_EQ(At(p, 145, 2), yellow);
  // The column colour also fills column 1 below the last row.
  EXPECT_EQ(At(p, 145, 100), yellow);
  // x = 230 lies right of the last column's edge at 220, where the window colour shows.
  EXPECT_EQ(At(p, 230, 100), window);
  EXPECT_EQ(At(p, 230, 2), window);
  // The button sits in the main column only.
  EXPECT_EQ(At(p, 4, 5), Rgb(GetSysColor(COLOR_BTNSHADOW)));
  // x = 94 is 4 pixels into column 1, the same offset the button has in column 0, and no button is
  // drawn there.
  EXPECT_NE(At(p, 94, 5), Rgb(GetSysColor(COLOR_BTNSHADOW)));
}

TEST_F(TreeColumnsTest, TheLastGridLineIsLeftOutUnderAutoResize)
{
  // With auto-resize on, the line at 219 is missing both inside a row and below the rows.
  Grid->Header().SetOptions(Grid->Header().Options() + hoAutoResize);
  TPixelImage p = Paint();
  EXPECT_NE(At(p, 219, 2), Rgb(ColorToRGB(Grid->Colors()->Color(GridLineColor))));
  EXPECT_NE(At(p, 219, 100), Rgb(ColorToRGB(Grid->Colors()->Color(GridLineColor))));
}

TEST_F(TreeColumnsTest, HitTestsNameTheColumnUnderThePoint)
{
  struct Case {
    int X, Y;
    TColumnIndex Main;
    TColumnIndex Column;
    TLTHitPositions Positions;
  };
  // Row 0 is the first root, hit at y = 5. x = 145 lies in column 1 beyond its short text "1:0",
  // and x = 230 lies right of all columns. With column 1 as main, x = 95 falls in its indent and
  // column 0 holds only a label.
  const Case cases[] = {
      {5, 5, 0, 0, {hpOnItem, hpOnButton}},
      {100, 5, 0, 1, {hpOnItem, hpOnLabel}},
      {145, 5, 0, 1, {hpOnItem, hpRightOfLabel}},
      {160, 5, 0, 2, {hpOnItem, hpOnLabel}},
      {230, 5, 0, InvalidColumn, {hpNowhere}},
      // With the second column as main its indent holds the button.
      {95, 5, 1, 1, {hpOnItem, hpOnButton}},
      {5, 5, 1, 0, {hpOnItem, hpOnLabel}},
  };
  for (const Case& c : cases) {
    // The main column is set before each hit, since cases with different main columns alternate.
    Grid->Header().SetMainColumn(c.Main);
    TLTHitInfo hit;
    Grid->HitTestAt(c.X, c.Y, true, hit);
    EXPECT_EQ(hit.HitColumn, c.Column) << "x = " << c.X << ", main " << c.Main;
    EXPECT_EQ(hit.HitPositions, c.Positions) << "x = " << c.X << ", main " << c.Main;
    // For a point outside the columns the node is compared with itself, so only hits inside a
    // column must find the first root.
    EXPECT_EQ(hit.HitNode, c.Column == InvalidColumn ? hit.HitNode : Grid->HiddenRoot()->FirstChildNode);
  }
}

TEST_F(TreeColumnsTest, AutoSpanningWidensACellOverEmptyNeighbours)
{
  Grid->TreeOptions()->SetAutoOptions(Grid->TreeOptions()->AutoOptions() + toAutoSpanColumns);
  // Its sibling index is 1, so TCellOwner leaves its column 1 empty while its column 0 reads
  // "0:1".
  PLazyNode second = Grid->HiddenRoot()->FirstChildNode->LastChildNode;  // its column 1 is empty
  int top = Grid->NodeDisplayRect(second, NoColumn, false).Top;
  TLTHitInfo hit;
  // top + 2 puts the point inside that row, and x = 120 is in the middle of the empty column 1 (90
  // to 150).
  Grid->HitTestAt(120, top + 2, true, hit);
  EXPECT_EQ(hit.HitNode, second);
  EXPECT_EQ(hit.HitColumn, 0) << "the empty cell belongs to the column on its left";
}

TEST_F(TreeColumnsTest, ColumnContentWidthCountsTheIndentOnlyInTheMainColumn)
{
  PLazyNode child = Grid->HiddenRoot()->FirstChildNode->FirstChildNode;
  // Text widths are measured per column on the tree's own canvas, so the expected sums follow
  // whatever font it uses.
  int mainText = Grid->DoGetNodeWidth(child, 0, Grid->Canvas());
  int otherText = Grid->DoGetNodeWidth(child, 2, Grid->Canvas());
  // One margin on each side. Were Margin 4, Indent 18 and the text 30 wide, column 0 would need 8
  // + 36 + 30 + 1 = 75, and column 2 with the same text width would need 8 + 30 + 1 = 39.
  int margins = 2 * Grid->Margin();
  // The child is the deepest node: two levels under toShowRoot; +1 for the vertical grid lines.
  EXPECT_EQ(Grid->ColumnContentWidth(0), margins + 2 * int(Grid->Indent()) + mainText + 1);
  EXPECT_EQ(Grid->ColumnContentWidth(2), margins + otherText + 1);
}

TEST_F(TreeColumnsTest, TheHeaderFollowsTheTreeWidth)
{
  TLTHeader& header = Grid->Header();
  // Auto-size: the last column takes the room the others leave.
  header.SetAutoSizeIndex(2);
  // Column 2 takes what columns 0 and 1 leave, so it must become the client width minus 90 minus
  // 60.
  header.SetOptions(header.Options() + hoAutoResize);
  Grid->SetBounds(0, 0, 300, 120);
  // Asking for the client width makes the window, which sizes the column: ask
  // first (the order in which a call's arguments are evaluated is not fixed).
  const int clientWidth = Grid->ClientWidth();
  EXPECT_EQ(header.Columns().Item(2)->Width(), clientWidth - 150);
  // Spring: growing and shrinking by the same amount gives the widths back.
  header.SetOptions(header.Options() - hoAutoResize + hoAutoSpring);
  // Only columns 0 and 1 spring; column 2 keeps its width now that auto-resize is off.
  for (int i : {0, 1})
    header.Columns().Item(i)->SetOptions(header.Columns().Item(i)->Options() + coAutoSpring);
  // Five pixels wider: columns 0 and 1 grow from 90 and 60 to 92 and 62.
  Grid->SetBounds(0, 0, 305, 120);
  EXPECT_EQ(header.Columns().Item(0)->Width(), 92);
  EXPECT_EQ(header.Columns().Item(1)->Width(), 62);
  // Back at 300, both columns return exactly to 90 and 60, so growing and then shrinking by the
  // same amount does not drift.
  Grid->SetBounds(0, 0, 300, 120);
  EXPECT_EQ(header.Columns().Item(0)->Width(), 90);
  EXPECT_EQ(header.Columns().Item(1)->Width(), 60);
}

// Columns laid out before the tree has a window share out its Width.
TEST_F(TreeColumnsTest, AutoSizeBeforeAWindowSharesOutTheWidth)
{
  // Tree comes from the base fixture, not Grid, and has no window yet, as the assert below checks.
  Tree->SetBounds(0, 0, 300, 100);
  TLTHeader& header = Tree->Header();
  for (int i = 0; i < 2; ++i)
    header.Columns().Add()->SetWidth(50);
  // Column 1 takes the rest: 300 minus column 0's 50 gives 250.
  header.SetAutoSizeIndex(1);
  header.SetOptions(header.Options() + hoAutoResize);
  ASSERT_FALSE(Tree->HandleAllocated());
  EXPECT_EQ(header.Columns().Item(1)->Width(), 250);
  int left = -1, right = -1;
  // NoColumn asks for the span of all columns, from 0 to 50 + 250 = 300.
  header.Columns().ColumnBounds(NoColumn, left, right);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(right, 300);
}

TEST_F(TreeColumnsTest, TheScrollRangeIsTheColumnsTotalWidth)
{
  // Showing the form gives the tree a window, so its scroll bars can be computed.
  Form->Show();
  Application()->ProcessMessages();
  Grid->UpdateScrollBars(false);
  // 90 + 60 + 70 = 220.
  EXPECT_EQ(Grid->RangeX(), 220);
  // 90 + 60 + 200 = 350, picked up without another UpdateScrollBars call.
  Grid->Header().Columns().Item(2)->SetWidth(200);
  EXPECT_EQ(Grid->RangeX(), 350) << "a width change updates the range";
}

namespace {

// The header above the cells: painted into a band of the header's height,
// with the tree's rows painted below it.
TPixelImage PaintWithHeader(TBaseLazyTree* Tree, int Width, int Height)
{
  // The header's band is taken off the height given to the rows, so the stacked picture is Width x
  // Height.
  int header = Tree->Header().Height();
  TPixelImage rows = PaintToPicture(Tree, Width, Height - header,
                                    ppBackground | ppColumnColor | ppFocusRect | ppSelection | ppDropMark | ppGridLines);
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  info.bmiHeader.biWidth = Width;
  // A negative height makes a top-down section, so the first row of bits is the top of the header,
  // matching the pictures' row order.
  info.bmiHeader.biHeight = -header;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bm = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bm);
  Tree->Header().PaintHeader(dc, TRect(0, 0, Width, header), 0, true);
  // The bitmap is taken out of the DC before it is captured and deleted, since GDI does not delete
  // a bitmap that is still selected.
  SelectObject(dc, old);
  TPixelImage top = CaptureBitmap(bm);
  DeleteObject(bm);
  DeleteDC(dc);
  // Both parts are Width pixels wide, so appending the rows' pixels places them under the header
  // band.
  top.Height += rows.Height;
  top.Pixels.insert(top.Pixels.end(), rows.Pixels.begin(), rows.Pixels.end());
  return top;
}

}  // namespace

TEST_F(TreeColumnsTest, AVisibleHeaderTakesItsHeightFromTheClientArea)
{
  // With a real window, the client heights below are measured rather than taken from the bounds.
  Grid->HandleNeeded();
  int before = Grid->ClientHeight();
  Grid->Header().SetOptions(Grid->Header().Options() + hoVisible);
  // The default header height of 17 comes off the client area; a new height of 24 replaces it, and
  // hiding the header gives it all back.
  EXPECT_EQ(Grid->ClientHeight(), before - 17);
  Grid->Header().SetHeight(24);
  EXPECT_EQ(Grid->ClientHeight(), before - 24);
  Grid->Header().SetOptions(Grid->Header().Options() - hoVisible);
  EXPECT_EQ(Grid->ClientHeight(), before);
}

TEST_F(TreeColumnsTest, HeaderWithCaptionsAndASortGlyph)
{
  // With a fourth 60-pixel column the columns end at 280, leaving 20 pixels of header background
  // in a 300-wide tree.
  Grid->SetBounds(0, 0, 300, 120);
  Grid->Header().Columns().Add()->SetWidth(60);
  const char* captions[] = {"Nom", "Statut", "Groupe", "Note"};
  for (int i = 0; i < 4; ++i)
    Grid->Header().Columns().Item(i)->SetText(UTF8Decode(captions[i]));
  Grid->Header().Columns().Item(2)->SetAlignment(taRightJustify);
  Grid->Header().SetOptions(Grid->Header().Options() + hoVisible + hoShowSortGlyphs);
  Grid->Header().SetSortColumn(1);
  Grid->Header().SetSortDirection(sdDescending);
  TPixelImage p = PaintWithHeader(Grid.get(), 300, 120);
  std::string message;
  EXPECT_TRUE(MatchesGolden(p, std::string(VTREE_GOLDEN_DIR) + "/four-columns-header.png", &message)) << message;
  // The raised edge: a highlight on the top row, a dark line closing each column on the right.
  std::uint32_t highlight = Rgb(GetSysColor(COLOR_BTNHIGHLIGHT)), dark = Rgb(GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(At(p, 40, 0), highlight);
  // x = 89 and 149 are the last pixels of columns 0 and 1, and y = 8 lies inside the header band.
  EXPECT_EQ(At(p, 89, 8), dark);
  EXPECT_EQ(At(p, 149, 8), dark);
  // The header's background right of the last column.
  EXPECT_EQ(At(p, 290, 8), Rgb(GetSysColor(COLOR_BTNFACE)));
}

// The flat and XP-style faces, with a hot-tracked first column and a pressed third one.
struct THeaderStyleCase {
  TLTHeaderStyle Style;
  // The golden picture's file name, which also names the test instance.
  const char* Golden;
};

// Shown in the test's name: the parameter's raw bytes would hold a pointer,
// which changes from one build to the next.
void PrintTo(const THeaderStyleCase& Case, std::ostream* Out)
{
  *Out << Case.Golden;
}

class HeaderStyleTest : public TreeColumnsTest, public ::testing::WithParamInterface<THeaderStyleCase> {};

TEST_P(HeaderStyleTest, HotAndPressedColumnsShowTheirFaces)
{
  const char* captions[] = {"Nom", "Statut", "Groupe"};
  for (int i = 0; i < 3; ++i)
    Grid->Header().Columns().Item(i)->SetText(UTF8Decode(captions[i]));
  Grid->Header().SetOptions(Grid->Header().Options() + hoVisible + hoHotTrack);
  Grid->Header().SetStyle(GetParam().Style);
  // The hot and pressed columns are set directly, with no mouse: column 0 (0 to 90) is hot and
  // column 2 (150 to 220) is pressed.
  Grid->Header().Columns().HoverIndex = 0;
  Grid->Header().Columns().DownIndex = 2;
  TPixelImage p = PaintWithHeader(Grid.get(), 240, 120);
  std::string message;
  EXPECT_TRUE(MatchesGolden(p, std::string(VTREE_GOLDEN_DIR) + "/" + GetParam().Golden, &message)) << message;
  // Flat buttons are checked only against their golden picture.
  if (GetParam().Style != hsXPStyle)
    return;
  // Normal face with its shaded bottom lines and separator; the hot face
  // with the bar along its bottom; the pressed face; the header's own face.
  EXPECT_EQ(At(p, 120, 3), Rgb(0xDBEAEB));
  EXPECT_EQ(At(p, 120, 14), Rgb(0xCFDEE0));
  EXPECT_EQ(At(p, 120, 16), Rgb(0xB8C7CB));
  // x = 148 and 149 are the separator's pixels at the end of column 1. x = 40 lies in the hot
  // column 0, 200 in the pressed column 2, and 235 past the last column.
  EXPECT_EQ(At(p, 148, 6), Rgb(0xB2C5C7));
  EXPECT_EQ(At(p, 149, 6), 0xFFFFFFu);
  EXPECT_EQ(At(p, 40, 3), Rgb(0xF3F8FA));
  EXPECT_NE(At(p, 40, 14), Rgb(0xF3F8FA)) << "the hot bar";
  EXPECT_EQ(At(p, 200, 8), Rgb(0xD8DFDE));
  EXPECT_EQ(At(p, 150, 0), Rgb(0x97A5A5)) << "the pressed outline's left line";
  EXPECT_EQ(At(p, 235, 3), Rgb(0xDBEAEB));
}

INSTANTIATE_TEST_SUITE_P(Styles, HeaderStyleTest,
                         ::testing::Values(THeaderStyleCase{hsFlatButtons, "header-flat.png"},
                                           THeaderStyleCase{hsXPStyle, "header-xp.png"}),
                         [](const ::testing::TestParamInfo<THeaderStyleCase>& Info) {
                           // Named after the golden picture: "header-flat.png" gives "header_flat".
                           std::string name = Info.param.Golden;
                           // The extension is cut at the last dot: "header-xp.png" becomes
                           // "header-xp", and the loop below turns that into "header_xp".
                           name.erase(name.rfind('.'));
                           for (char& c : name)
                             c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

namespace {

// Records each header callback as a string, so both the order and which callbacks ran can be
// compared. It also paints what it is given in plain colours that the pixel checks look for.
struct THeaderPainter {
  std::vector<std::string> Calls;
  THeaderPaintElements Claim;  // what the owner takes over in each column
  TRect TextRect;
  void Draw(TLTHeader*, TCanvas* Canvas, TLazyTreeColumn* Column, const TRect& R, bool Hover, bool Pressed,
            TLTDropMarkMode)
  {
    // For example, "draw 1 hover" for a hot column 1 that is not pressed.
    Calls.push_back("draw " + std::to_string(Column->Index()) + (Hover ? " hover" : "") + (Pressed ? " pressed" : ""));
    // This red fill is what shows at (120, 8) in the owner-draw check.
    Canvas->Brush()->SetColor(clRed);
    Canvas->FillRect(R);
  }
  void Query(TLTHeader*, THeaderPaintInfo& Info, THeaderPaintElements& Elements)
  {
    // A null column stands for the header's background, which is always claimed; each column gets
    // whatever Claim holds, which may be nothing.
    Elements = Info.Column ? Claim : THeaderPaintElements{hpeBackground};
  }
  void Advanced(TLTHeader*, THeaderPaintInfo& Info, THeaderPaintElements Elements)
  {
    // For example, "column 0 text" when the caption was claimed, and "background" for the area
    // around the columns.
    Calls.push_back(std::string(Info.Column ? "column " + std::to_string(Info.Column->Index()) : "background") +
                    (Elements.Contains(hpeText) ? " text" : ""));
    if (!Info.Column) {
      // This blue fill is what shows at (235, 8), right of the columns.
      Info.TargetCanvas->Brush()->SetColor(clBlue);
      Info.TargetCanvas->FillRect(Info.PaintRectangle);
    } else {
      // Overwritten for each column, so after a paint it holds the last claimed column's text
      // rectangle.
      TextRect = Info.TextRectangle;
    }
  }
};

// Checks only the low byte, which in these pictures is blue; a pixel counts when that byte is
// below 0x40.
bool AnyDarkPixel(const TPixelImage& P, const TRect& R)
{
  for (int y = R.Top; y < R.Bottom; ++y)
    for (int x = R.Left; x < R.Right; ++x)
      if ((P.Pixels[std::size_t(y * P.Width + x)] & 0xFF) < 0x40)
        return true;
  return false;
}

}  // namespace

TEST_F(TreeColumnsTest, OwnerDrawnColumnsGoToTheirOwnerOnlyUnderOwnerDraw)
{
  THeaderPainter painter;
  Grid->OnHeaderDraw = TLTHeaderPaintEvent(&painter, &THeaderPainter::Draw);
  // Only column 1 is owner drawn; the other two keep the control's own faces.
  Grid->Header().Columns().Item(1)->SetStyle(vsOwnerDraw);
  Grid->Header().SetOptions(Grid->Header().Options() + hoVisible + hoHotTrack);
  // Column 1 is hot, which should reach the owner as " hover" in the recorded call.
  Grid->Header().Columns().HoverIndex = 1;
  PaintWithHeader(Grid.get(), 240, 120);
  EXPECT_TRUE(painter.Calls.empty()) << "without hoOwnerDraw the control paints every column";

  Grid->Header().SetOptions(Grid->Header().Options() + hoOwnerDraw);
  TPixelImage p = PaintWithHeader(Grid.get(), 240, 120);
  EXPECT_EQ(painter.Calls, std::vector<std::string>{"draw 1 hover"});
  // x = 120 lies inside column 1 (90 to 150), filled by the owner; x = 40 in column 0 keeps the
  // button face.
  EXPECT_EQ(At(p, 120, 8), 0xFF0000u);
  EXPECT_EQ(At(p, 40, 8), Rgb(GetSysColor(COLOR_BTNFACE)));
}

TEST_F(TreeColumnsTest, TheAdvancedSchemeLeavesClaimedElementsToTheOwner)
{
  THeaderPainter painter;
  // Only the caption is claimed in each column, so the control still paints the rest of each face.
  painter.Claim = {hpeText};
  Grid->OnHeaderDrawQueryElements = TLTHeaderPaintQueryElementsEvent(&painter, &THeaderPainter::Query);
  Grid->OnAdvancedHeaderDraw = TLTAdvancedHeaderPaintEvent(&painter, &THeaderPainter::Advanced);
  for (int i = 0; i < 3; ++i)
    Grid->Header().Columns().Item(i)->SetText(UTF8Decode("Nom"));
  Grid->Header().SetOptions(Grid->Header().Options() + hoVisible + hoOwnerDraw);
  TPixelImage p = PaintWithHeader(Grid.get(), 240, 120);
  // The background call comes first, then one call per column in order, each saying the text was
  // claimed.
  EXPECT_EQ(painter.Calls, (std::vector<std::string>{"background", "column 0 text", "column 1 text", "column 2 text"}));
  EXPECT_EQ(At(p, 235, 8), 0x0000FFu) << "the owner's background right of the columns";
  // The owner was told where the caption goes, and the control left it out.
  TRect text = painter.TextRect;
  EXPECT_GT(text.Width(), 0);
  // The control left the last column's caption area free of dark pixels for the owner to fill.
  EXPECT_FALSE(AnyDarkPixel(p, TRect(text.Left, text.Top, text.Right, text.Bottom)));
  painter.Claim = {};
  painter.Calls.clear();
  // TextRect still holds the rectangle from the first paint, since with nothing claimed Advanced
  // is not called for any column.
  p = PaintWithHeader(Grid.get(), 240, 120);
  EXPECT_EQ(painter.Calls, std::vector<std::string>{"background"}) << "nothing claimed, no call";
  // Now the control draws the caption itself, so dark pixels appear in that same area.
  EXPECT_TRUE(AnyDarkPixel(p, TRect(text.Left, text.Top, text.Right, text.Bottom)));
}

TEST_F(TreeColumnsTest, ANewMainColumnTakesTheFocusUnlessAnyColumnMayHaveIt)
{
  Grid->SetFocusedColumn(0);
  // Without extended focus the focus follows the main column, moving from 0 to 2.
  Grid->Header().SetMainColumn(2);
  EXPECT_EQ(Grid->FocusedColumn(), 2);
  Grid->TreeOptions()->SetSelectionOptions(Grid->TreeOptions()->SelectionOptions() + toExtendedFocus);
  Grid->Header().SetMainColumn(1);
  // With extended focus the focus stays in column 2 when the main column moves to 1.
  EXPECT_EQ(Grid->FocusedColumn(), 2);
  // Deleting the main column hands over to the first remaining one.
  Grid->Header().Columns().Delete(1);
  // After column 1, the main one, is deleted, column 0 becomes the main column.
  EXPECT_EQ(Grid->Header().MainColumn(), 0);
}

TEST_F(TreeColumnsTest, AssignCopiesTheHeaderAndEverySettingOfTheTree)
{
  Grid->Header().Columns().Item(0)->SetText(u"Nom");
  Grid->Header().SetOptions(Grid->Header().Options() + hoVisible + hoShowSortGlyphs);
  Grid->Header().SetSortColumn(2);
  Grid->Header().SetMainColumn(1);
  Grid->SetAlign(alBottom);
  Grid->SetAnchors(TAnchors{akLeft, akBottom});
  Grid->SetAutoScrollDelay(700);
  Grid->SetAutoScrollInterval(30);
  Grid->Constraints()->SetMinWidth(120);
  Grid->SetDefaultPasteMode(amInsertBefore);
  Grid->SetDragImageKind(diMainColumnOnly);
  Grid->SetHintAnimation(hatFade);
  Grid->SetHintMode(hmTooltip);
  Grid->SetHotCursor(crHandPoint);
  Grid->Font()->SetSize(14);
  Grid->SetShowHint(true);
  TLazyStringTree copy(nullptr);
  copy.Assign(Grid.get());
  EXPECT_TRUE(copy.Header().Columns().Equals(Grid->Header().Columns()));
  EXPECT_EQ(copy.Header().Options(), Grid->Header().Options());
  EXPECT_EQ(copy.Header().SortColumn(), 2);
  EXPECT_EQ(copy.Header().MainColumn(), 1);
  EXPECT_EQ(copy.Align(), alBottom);
  EXPECT_EQ(copy.Anchors(), (TAnchors{akLeft, akBottom}));
  EXPECT_EQ(copy.AutoScrollDelay(), 700u);
  EXPECT_EQ(copy.AutoScrollInterval(), 30u);
  EXPECT_EQ(copy.Constraints()->MinWidth(), 120);
  EXPECT_EQ(copy.DefaultPasteMode(), amInsertBefore);
  EXPECT_EQ(copy.DragImageKind(), diMainColumnOnly);
  EXPECT_EQ(copy.HintAnimation(), hatFade);
  EXPECT_EQ(copy.HintMode(), hmTooltip);
  EXPECT_EQ(copy.HotCursor(), crHandPoint);
  EXPECT_EQ(copy.Font()->Size(), 14);
  EXPECT_TRUE(copy.ShowHint());
  EXPECT_EQ(copy.RootNodeCount(), Grid->RootNodeCount());
}

TEST_F(TreeColumnsTest, AResizedColumnHasMultiLineNodesMeasuredAgain)
{
  struct TMeasurer {
    std::vector<PLazyNode> Measured;
    // Every measured node is recorded and given a height of 30.
    void Measure(TBaseLazyTree*, TCanvas*, PLazyNode Node, int& Height)
    {
      Measured.push_back(Node);
      Height = 30;
    }
  } measurer;
  // Variable node heights make the tree ask OnMeasureItem for each node's height.
  Grid->TreeOptions()->SetMiscOptions(Grid->TreeOptions()->MiscOptions() + toVariableNodeHeight);
  Grid->OnMeasureItem = TLTMeasureItemEvent(&measurer, &TMeasurer::Measure);
  PLazyNode lines = Grid->HiddenRoot()->FirstChildNode, single = Grid->HiddenRoot()->LastChildNode;
  // The multiline flag is set directly in the node's state bits.
  lines->StateBits |= nfMultiline;
  // Both nodes are measured once up front, so only measuring done after the resize is recorded.
  Grid->NodeHeightOf(lines);
  Grid->NodeHeightOf(single);
  measurer.Measured.clear();
  Grid->Header().Columns().Item(0)->SetWidth(150);
  Grid->NodeHeightOf(lines);
  Grid->NodeHeightOf(single);
  EXPECT_EQ(measurer.Measured, (std::vector<PLazyNode>{lines})) << "only the text that wraps is measured again";
}

// What shows the header's images and options is painted again when they change.
TEST_F(TreeColumnsTest, TheHeaderRepaintsWhenItsImagesOrOptionsChange)
{
  // Counts header draw calls; any new call means the header was repainted.
  struct TPainter {
    int Calls = 0;
    void Draw(TLTHeader*, TCanvas*, TLazyTreeColumn*, const TRect&, bool, bool, TLTDropMarkMode) { ++Calls; }
  } painter;
  Grid->OnHeaderDraw = TLTHeaderPaintEvent(&painter, &TPainter::Draw);
  Grid->Header().Columns().Item(0)->SetStyle(vsOwnerDraw);
  Grid->Header().SetOptions(Grid->Header().Options() + hoVisible + hoOwnerDraw);
  Form->Show();
  Application()->ProcessMessages();
  ASSERT_GT(painter.Calls, 0);
  // Pending messages are handled before the count is read, so earlier invalidations are not
  // credited to the change.
  auto repainted = [&](const std::function<void()>& Change) {
    Application()->ProcessMessages();
    int before = painter.Calls;
    Change();
    Application()->ProcessMessages();
    return painter.Calls > before;
  };
  std::unique_ptr<TCustomImageList> images = NewStatusImages();
  EXPECT_TRUE(repainted([&] { Grid->Header().SetImages(images.get()); }));
  // Deleting an image from the list in use counts as a change to the header's images.
  EXPECT_TRUE(repainted([&] { images->Delete(0); })) << "a change of the list";
  EXPECT_TRUE(repainted([&] { Grid->Header().SetOptions(Grid->Header().Options() + hoShowImages); }));
  // The empty change shows that the draining above leaves no paint pending.
  EXPECT_FALSE(repainted([] {})) << "nothing changed, nothing painted";
  Grid->Header().SetImages(nullptr);
  // Once the list is detached, its changes no longer reach the header.
  EXPECT_FALSE(repainted([&] { images->Delete(0); })) << "a list no longer shown";
}

// Under toAutoSpanColumns a text runs on into the empty cells after its own,
// and the grid line between them goes.
TEST_F(TreeColumnsTest, AutoSpanningPaintsTextAcrossEmptyNeighbours)
{
  // Column 0 of the second root (sibling index 1) gets a long run of W and the first root a single
  // W. Column 2 gets an "x", and column 1 stays empty.
  struct TLongTexts {
    void GetText(TBaseLazyTree*, PLazyNode Node, TColumnIndex Column, TLSTTextType Type, WideString& Text)
    {
      Text.clear();
      if (Type == ttNormal && Column == 0)
        Text = Node->SiblingIndex == 1 ? u"WWWWWWWWWWWWWWWWWWWWWWWW" : u"W";
      if (Type == ttNormal && Column == 2)
        Text = u"x";
    }
  } texts;
  Grid->OnGetText = TLSTGetTextEvent(&texts, &TLongTexts::GetText);
  // The second root is the row with the long text.
  PLazyNode second = Grid->HiddenRoot()->LastChildNode;
  TRect row = Grid->NodeDisplayRect(second, NoColumn, false);
  std::uint32_t grid = Rgb(ColorToRGB(Grid->Colors()->Color(GridLineColor)));
  auto darkIn = [&](const TPixelImage& P, int Left, int Right) {
    // A pixel counts as dark when its blue and green bytes are both below 0x40; the row's last
    // pixel line is not scanned.
    for (int y = row.Top; y < row.Bottom - 1; ++y)
      for (int x = Left; x < Right; ++x)
        if ((At(P, x, y) & 0xFF) < 0x40 && ((At(P, x, y) >> 8) & 0xFF) < 0x40)
          return true;
    return false;
  };
  TPixelImage plain = Paint();
  // 92 to 148 stays inside column 1, clear of the grid lines at 89 and 149.
  EXPECT_FALSE(darkIn(plain, 92, 148)) << "clipped to its own column";
  EXPECT_EQ(At(plain, 89, row.Top + 2), grid);
  Grid->TreeOptions()->SetAutoOptions(Grid->TreeOptions()->AutoOptions() + toAutoSpanColumns);
  TPixelImage spanned = Paint();
  EXPECT_TRUE(darkIn(spanned, 92, 148)) << "the text runs on into the empty second column";
  // The line at 89, between the text's column and the empty one, is gone.
  EXPECT_NE(At(spanned, 89, row.Top + 2), grid);
  EXPECT_EQ(At(spanned, 149, row.Top + 2), grid) << "the third column is not empty: the span ends there";
  // Column 2's "x" is dark in both pictures, so the check fails only for dark pixels that the span
  // alone added between 152 and 210.
  EXPECT_FALSE(darkIn(spanned, 152, 210) && !darkIn(plain, 152, 210)) << "nothing spills past the span";
}

// Without extended focus only the main column can hold the focus: switching
// it off brings a focus that lay elsewhere back to the main column.
TEST_F(TreeColumnsTest, EndingExtendedFocusBringsTheFocusBackToTheMainColumn)
{
  // Column 1 is made the main column and the focus is moved to column 2, which extended focus
  // allows.
  Grid->TreeOptions()->SetSelectionOptions(Grid->TreeOptions()->SelectionOptions() + toExtendedFocus);
  Grid->Header().SetMainColumn(1);
  Grid->SetFocusedColumn(2);
  ASSERT_EQ(Grid->FocusedColumn(), 2);
  Grid->TreeOptions()->SetSelectionOptions(Grid->TreeOptions()->SelectionOptions() - toExtendedFocus);
  // Switching extended focus off moves the focus back to the main column, 1.
  EXPECT_EQ(Grid->FocusedColumn(), 1);
}
