// The header driven by synthetic input on the headless display: clicks on
// columns, resizing by a column's edge within its limits, moving columns by
// drag and drop (before and after the target, dragged out, Escape), the drag
// picture following the mouse, and the header's place in the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <unistd.h>
#include <vector>

#include "TreeTestSupport.h"
#include "controls/vtree/LazyStringTree.h"
#include "controls/vtree/LazyTreeHeader.h"
#include "controls/vtree/SharedResources.h"
#include "platform/classes/forms/Application.h"
#include "tests/support/GoldenImage.h"
#include "platform/classes/forms/Form.h"
#include "platform/classes/forms/Screen.h"
#include "platform/classes/menus/PopupMenu.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/classes/graphics/CustomImageList.h"
#include "platform/visualstyles/VisualStyles.h"
#include "platform/base/MemoryStream.h"
#include "platform/win/gdi/Screenshot.h"
#include "platform/win/win.h"

namespace {

struct THeaderRecorder {
  std::vector<std::string> Events;
  void Click(TLTHeader*, TColumnIndex Column, TMouseButton Button, TShiftState, int, int)
  {
    Events.push_back("click " + std::to_string(Column) + (Button == mbLeft ? " left" : " other"));
  }
  void Resize(TLTHeader*, TColumnIndex Column) { Events.push_back("resize " + std::to_string(Column)); }
  void Dragged(TLTHeader*, TColumnIndex Column, int OldPosition)
  {
    Events.push_back("dragged " + std::to_string(Column) + " from " + std::to_string(OldPosition));
  }
  void DraggedOut(TLTHeader*, TColumnIndex Column, TPoint)
  {
    Events.push_back("dragged out " + std::to_string(Column));
  }
  void CellText(TBaseLazyTree*, PLazyNode Node, TColumnIndex Column, TLSTTextType, WideString& Text)
  {
    Text = UTF8Decode("c" + std::to_string(Column) + " n" + std::to_string(Node->SiblingIndex));
  }
};

class HeaderMouseTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    Tree = std::make_unique<TLazyStringTree>(nullptr);
    Stage.Open(TRect(40, 40, 440, 260), Tree.get(), TRect(10, 10, 370, 170));
    Display = Stage.Display;
    Form = Stage.Form;
    const char* captions[] = {"Nom", "Statut", "Groupe"};
    for (int i = 0; i < 3; ++i) {
      TLazyTreeColumn* column = Tree->Header().Columns().Add();
      column->SetWidth(80 + 10 * i);
      column->SetText(UTF8Decode(captions[i]));
    }
    Tree->Header().SetOptions(Tree->Header().Options() + hoVisible);
    Tree->OnGetText = TLSTGetTextEvent(&Rec, &THeaderRecorder::CellText);
    Tree->OnHeaderClick = TLTHeaderClickEvent(&Rec, &THeaderRecorder::Click);
    Tree->OnColumnResize = TLTHeaderNotifyEvent(&Rec, &THeaderRecorder::Resize);
    Tree->OnHeaderDragged = TLTHeaderDraggedEvent(&Rec, &THeaderRecorder::Dragged);
    Tree->OnHeaderDraggedOut = TLTHeaderDraggedOutEvent(&Rec, &THeaderRecorder::DraggedOut);
    Tree->SetRootNodeCount(4);
    Form->Show();
    Pump();
  }
  void TearDown() override
  {
    Stage.Close(Tree.get());
    Tree.reset();
  }
  void Pump() { Application()->ProcessMessages(); }
  TLazyTreeColumn* Column(int I) { return Tree->Header().Columns().Item(I); }
  // A point of the header: x in client coordinates, in the middle of its height.
  TPoint HeaderPoint(int X) { return Tree->ClientToScreen(TPoint(X, -Tree->Header().Height() / 2)); }
  int Middle(int I) { return Column(I)->Left() + Column(I)->Width() / 2; }
  void MoveTo(TPoint Screen)
  {
    Display->MoveMouse(Screen.x, Screen.y);
    Pump();
  }
  void Press(TPoint Screen)
  {
    // Apart from the press before, so that it is no double click.
    THeadlessDisplay::Advance(1000);
    MoveTo(Screen);
    Display->Press();
    Pump();
  }
  void Release()
  {
    Display->Release();
    Pump();
  }
  std::vector<unsigned> Positions()
  {
    return {Column(0)->Position(), Column(1)->Position(), Column(2)->Position()};
  }

  TInputStage Stage;
  THeadlessDisplay* Display = nullptr;
  TCustomForm* Form = nullptr;
  std::unique_ptr<TLazyStringTree> Tree;
  THeaderRecorder Rec;
};

}  // namespace

TEST_F(HeaderMouseTest, TheHeaderLiesAboveTheClientAndAnswersAsBorder)
{
  TPoint header = HeaderPoint(20), client = Tree->ClientToScreen(TPoint(20, 5));
  EXPECT_EQ(SendMessage(Tree->Handle(), WM_NCHITTEST, 0, MAKELPARAM(header.x, header.y)), HTBORDER);
  EXPECT_EQ(SendMessage(Tree->Handle(), WM_NCHITTEST, 0, MAKELPARAM(client.x, client.y)), HTCLIENT);
}

// The header spans the frame's inside, over the vertical scroll bar too: the
// band above the bar shows the header's background, never what was there
// before; right to left the columns still start at the client's left edge,
// beside the bar.
TEST_F(HeaderMouseTest, TheHeaderCoversTheBandAboveTheScrollBarInEitherDirection)
{
  Tree->TreeOptions()->SetPaintOptions(Tree->TreeOptions()->PaintOptions() - toThemeAware);
  for (TBiDiMode mode : {bdLeftToRight, bdRightToLeft}) {
    SCOPED_TRACE(int(mode));
    Tree->Header().SetBackground(clBtnFace);
    Tree->SetRootNodeCount(0);
    Tree->SetBiDiMode(mode);
    Pump();
    Tree->SetRootNodeCount(40);  // the vertical bar comes now
    Pump();
    ASSERT_TRUE(GetWindowLongPtr(Tree->Handle(), GWL_STYLE) & WS_VSCROLL);
    Tree->Header().SetBackground(TColor(0x0040C040));
    Pump();
    TPoint client = Tree->ClientToScreen(TPoint(0, 0));
    int bar = GetSystemMetrics(SM_CXVSCROLL);
    int barLeft = mode == bdRightToLeft ? client.x - bar : client.x + Tree->ClientWidth();
    int headerTop = client.y - Tree->Header().Height();
    int other = 0;
    for (std::uint32_t p : Display->ScreenImage(TRect(barLeft, headerTop, barLeft + bar, client.y)))
      other += p != 0x40C040u;  // the same in either byte order
    EXPECT_EQ(other, 0) << "the band above the bar is the header's background";
    // The first column's raised left edge (button highlight) lies at the client's left edge.
    EXPECT_EQ(Display->ScreenPixel(client.x, headerTop + 4), std::uint32_t(0xFFFFFF)) << "column 0 starts at the client";
  }
}

TEST_F(HeaderMouseTest, AClickOnOneColumnReportsItAPressMovedToAnotherDoesNot)
{
  Press(HeaderPoint(Middle(1)));
  EXPECT_EQ(Tree->Header().Columns().DownIndex, 1);
  Release();
  ASSERT_EQ(Rec.Events, (std::vector<std::string>{"click 1 left"}));
  EXPECT_EQ(Tree->Header().Columns().DownIndex, NoColumn);
  // Pressed on the first column, released on the third (within the drag threshold is not possible here).
  Tree->Header().SetOptions(Tree->Header().Options() - hoDrag);
  Rec.Events.clear();
  Press(HeaderPoint(Middle(0)));
  MoveTo(HeaderPoint(Middle(2)));
  Release();
  EXPECT_TRUE(Rec.Events.empty());
  EXPECT_EQ(Positions(), (std::vector<unsigned>{0, 1, 2}));
}

TEST_F(HeaderMouseTest, DraggingAColumnEdgeResizesItWithinItsLimits)
{
  Column(0)->SetMaxWidth(120);
  struct Case {
    int X, Width;
  };
  // The first column's right edge is at 80; its left edge at 0.
  const Case cases[] = {{130, 120}, {50, 50}, {3, 10}, {95, 95}};
  Press(HeaderPoint(80));
  EXPECT_TRUE(Tree->Header().States().Contains(hsTrackPending));
  for (const Case& c : cases) {
    MoveTo(HeaderPoint(c.X));
    EXPECT_EQ(Column(0)->Width(), c.Width) << "x = " << c.X;
  }
  Release();
  EXPECT_TRUE(Tree->Header().States().Empty());
  EXPECT_EQ(Rec.Events.front(), "resize 0");
  EXPECT_EQ(Column(1)->Left(), 95) << "the next column follows the edge";
  EXPECT_EQ(std::count(Rec.Events.begin(), Rec.Events.end(), std::string("click 0 left")), 0)
      << "a resize is no click";
}

// Hovering a column's right edge (from 3 pixels left of it to 4 right of it)
// shows the split cursor, only while the header lets columns be resized and
// the column is resizable; the owner has the last word.
TEST_F(HeaderMouseTest, HoveringAResizableEdgeShowsTheSplitCursor)
{
  struct Owner {
    HCURSOR Given = nullptr;
    void Cursor(TLTHeader*, HCURSOR& C) { C = Given ? Given : C; }
  } owner;
  Tree->OnGetHeaderCursor = TLTGetHeaderCursorEvent(&owner, &Owner::Cursor);
  HCURSOR split = Screen()->Cursors(crHeaderSplit), hand = Screen()->Cursors(crHandPoint);
  enum { Resize = 1, Resizable = 2, OwnerHand = 4 };
  const struct {
    int X, Flags;
    HCURSOR Expected;
  } cases[] = {
      {80, Resize | Resizable, split},   {78, Resize | Resizable, split}, {84, Resize | Resizable, split},
      {77, Resize | Resizable, nullptr}, {40, Resize | Resizable, nullptr}, {80, Resizable, nullptr},
      {80, Resize, nullptr},             {80, Resize | Resizable | OwnerHand, hand},
  };
  // Between cases the pointer rests over the client area with the standard arrow.
  HCURSOR arrow = Screen()->Cursors(crDefault);
  for (const auto& c : cases) {
    MoveTo(Tree->ClientToScreen(TPoint(40, 40)));
    ::SetCursor(arrow);
    auto options = Tree->Header().Options();
    Tree->Header().SetOptions(c.Flags & Resize ? options + hoColumnResize : options - hoColumnResize);
    TLTColumnOptions columnOptions = Column(0)->Options();
    Column(0)->SetOptions(c.Flags & Resizable ? columnOptions + coResizable : columnOptions - coResizable);
    owner.Given = c.Flags & OwnerHand ? hand : nullptr;
    MoveTo(HeaderPoint(c.X));
    EXPECT_EQ(GetCursor(), c.Expected ? c.Expected : arrow) << "x = " << c.X << ", flags " << c.Flags;
  }
}

TEST_F(HeaderMouseTest, ADroppedColumnLandsBeforeOrAfterItsTarget)
{
  struct Case {
    int TargetX;  // client x over the third column
    std::vector<unsigned> Positions;
  };
  const Case cases[] = {
      {Middle(2) + 20, {2, 0, 1}},  // right half of the third column
      {Middle(2) - 20, {1, 0, 2}},  // left half
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 3; ++i)
      Column(i)->SetPosition(unsigned(i));
    Rec.Events.clear();
    Press(HeaderPoint(Middle(0)));
    MoveTo(HeaderPoint(Middle(0) + 10));
    ASSERT_TRUE(Tree->Header().States().Contains(hsDragging));
    MoveTo(HeaderPoint(c.TargetX));
    EXPECT_EQ(Tree->Header().Columns().DropTarget, 2);
    Release();
    EXPECT_EQ(Positions(), c.Positions) << "x = " << c.TargetX;
    EXPECT_EQ(Rec.Events, (std::vector<std::string>{"dragged 0 from 0"}));
    EXPECT_FALSE(Tree->Header().DragImage().Prepared());
  }
}

TEST_F(HeaderMouseTest, EscapeOrADropOutsideTheTreeLeavesThePositions)
{
  Press(HeaderPoint(Middle(0)));
  MoveTo(HeaderPoint(Middle(2)));
  ASSERT_TRUE(Tree->Header().States().Contains(hsDragging));
  Display->PressKey(VK_ESCAPE);
  Pump();
  EXPECT_TRUE(Tree->Header().States().Empty());
  EXPECT_EQ(Tree->Header().Columns().DropTarget, NoColumn);
  Release();
  EXPECT_EQ(Positions(), (std::vector<unsigned>{0, 1, 2}));
  EXPECT_TRUE(Rec.Events.empty());

  Press(HeaderPoint(Middle(0)));
  MoveTo(HeaderPoint(Middle(2)));
  TRect window;
  GetWindowRect(Tree->Handle(), &window);
  MoveTo(TPoint(window.Right + 40, window.Top + 5));
  Release();
  EXPECT_EQ(Positions(), (std::vector<unsigned>{0, 1, 2}));
  EXPECT_EQ(Rec.Events, (std::vector<std::string>{"dragged out 0"}));
}

TEST_F(HeaderMouseTest, TheDragPictureFollowsTheMouse)
{
  Tree->Header().SetOptions(Tree->Header().Options() + hoShowSortGlyphs);
  Tree->Header().SetSortColumn(0);
  Press(HeaderPoint(Middle(0)));
  MoveTo(HeaderPoint(Middle(0) + 10));
  TLTDragImage& picture = Tree->Header().DragImage();
  ASSERT_TRUE(picture.Visible());
  TPoint start = picture.ImagePosition();
  MoveTo(HeaderPoint(Middle(1) + 25));
  TPoint after = picture.ImagePosition();
  EXPECT_EQ(after.x - start.x, Middle(1) + 25 - (Middle(0) + 10)) << "the picture goes the way the mouse went";
  EXPECT_EQ(after.y, start.y);
  // Restricted to the horizontal: a move down leaves the picture's height.
  Tree->Header().DragImage().MoveRestriction = dmrHorizontalOnly;
  TPoint p = HeaderPoint(Middle(1) + 25);
  MoveTo(TPoint(p.x, p.y + 30));
  EXPECT_EQ(picture.ImagePosition().y, start.y);

  TRect area = Form->BoundsRect();
  std::vector<uint32_t> pixels = Display->ScreenImage(area);
  TPixelImage shot{area.Width(), area.Height(), pixels};
  std::string message;
  EXPECT_TRUE(MatchesGolden(shot, std::string(VTREE_GOLDEN_DIR) + "/header-drag.png", &message)) << message;
  // The picture is darker than the header's face where it covers the client area.
  TRect r = picture.GetDragImageRect();
  uint32_t over = Display->ScreenPixel(r.Left + 2, r.Bottom - 3);
  EXPECT_NE(over, Display->ScreenPixel(r.Left + 2, r.Bottom + 40));
  Release();
}

// A double click on a column's right edge slides the edge to the widest
// content in 32 steps of 1 ms; the width ends exact and the old one is kept.
TEST_F(HeaderMouseTest, ADoubleClickOnAnEdgeAnimatesTheColumnToItsContent)
{
  Tree->Header().SetOptions(Tree->Header().Options() + hoDblClickResize);
  const int widest = std::max(Column(0)->MinWidth(), Tree->ColumnContentWidth(0));
  ASSERT_NE(widest, Column(0)->Width());
  TPoint edge = HeaderPoint(Column(0)->Width() - 1);
  Press(edge);
  Release();
  const DWORD before = GetTickCount();
  Display->Press();
  Pump();
  Display->Release();
  Pump();
  EXPECT_EQ(Column(0)->Width(), widest);
  EXPECT_EQ(Column(0)->LastWidth(), 80);
  EXPECT_GE(GetTickCount() - before, 32u) << "32 steps of 1 ms";
  // Back to the last width the same way; an unchanged width takes no step.
  Column(0)->RestoreLastWidth();
  EXPECT_EQ(Column(0)->Width(), 80);
  const DWORD still = GetTickCount();
  Tree->Header().Columns().AnimatedResize(0, 80);
  EXPECT_EQ(GetTickCount(), still);
}

namespace {

// The colour a visual-style header part fills its middle with.
std::uint32_t ThemeFill(int Part, int State)
{
  HBITMAP bitmap = nullptr;
  std::uint32_t* bits = nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biWidth = 20;
  info.bmiHeader.biHeight = -20;
  info.bmiHeader.biBitCount = 32;
  HDC dc = CreateCompatibleDC(nullptr);
  bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  HTHEME theme = OpenThemeData(nullptr, u"HEADER");
  TRect r(0, 0, 20, 20);
  DrawThemeBackground(theme, dc, Part, State, &r, nullptr);
  CloseThemeData(theme);
  GdiFlush();
  std::uint32_t fill = bits[10 * 20 + 8] & 0xFFFFFF;
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return fill;
}

// The darkest colour of a utility image (the sort glyphs are one colour on a transparent ground).
std::uint32_t GlyphColour(int Index)
{
  TCustomImageList* utilities = SharedUtilityImages();
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  info.bmiHeader.biWidth = 16;
  info.bmiHeader.biHeight = -16;
  info.bmiHeader.biBitCount = 32;
  std::uint32_t* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  for (int i = 0; i < 256; ++i)
    bits[i] = 0xFFFFFF;
  ImageList_Draw(utilities->Handle(), Index, dc, 0, 0, ILD_TRANSPARENT);
  GdiFlush();
  std::uint32_t colour = bits[8 * 16 + 8] & 0xFFFFFF;
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return colour;
}

}  // namespace

// With visual styles the header's background, its normal, hot and pressed
// columns are the style's header parts, the sort glyph is the style's, and a
// hot caption keeps the font colour; without them the classic faces show.
TEST_F(HeaderMouseTest, WithVisualStylesTheThemeDrawsTheHeader)
{
  Tree->Header().SetOptions(Tree->Header().Options() + hoHotTrack + hoShowSortGlyphs);
  Tree->Header().SetSortColumn(1);
  Tree->Colors()->SetColor(HeaderHotColor, TColor(0x0000FF));
  ASSERT_TRUE(Tree->TreeStates().Contains(tsUseThemes));
  const int top = -Tree->Header().Height();
  auto pixel = [&](int X, int Y) {
    TPoint s = Tree->ClientToScreen(TPoint(X, top + Y));
    return Display->ScreenPixel(s.x, s.y) & 0xFFFFFF;
  };
  // Whether a pixel of a column's face has the colour (red: a strongly red
  // pixel of the smoothed caption text).
  auto columnHas = [&](int Index, std::uint32_t Colour) {
    for (int x = Column(Index)->Left(); x < Column(Index)->Left() + Column(Index)->Width(); ++x)
      for (int y = 0; y < Tree->Header().Height(); ++y) {
        std::uint32_t p = pixel(x, y);
        if (p == Colour || (Colour == 0xFF0000 && (p >> 16) > 0xE0 && ((p >> 8) & 0xFF) < 0x30 && (p & 0xFF) < 0x30))
          return true;
      }
    return false;
  };
  MoveTo(HeaderPoint(Middle(0)));
  ASSERT_EQ(Tree->Header().Columns().HoverIndex, 0);
  EXPECT_EQ(pixel(Column(1)->Left() + 70, 2), ThemeFill(HP_HEADERITEM, HIS_NORMAL));
  EXPECT_EQ(pixel(Column(0)->Left() + 70, 2), ThemeFill(HP_HEADERITEM, HIS_HOT));
  EXPECT_FALSE(columnHas(0, 0xFF0000)) << "a hot caption keeps the font colour under visual styles";
  Press(HeaderPoint(Middle(2)));
  ASSERT_EQ(Tree->Header().Columns().DownIndex, 2);
  EXPECT_EQ(pixel(Column(2)->Left() + 85, 2), ThemeFill(HP_HEADERITEM, HIS_PRESSED));
  EXPECT_EQ(pixel(Column(2)->Left() + Column(2)->Width() + 20, 2), ThemeFill(HP_HEADERITEMRIGHT, HIS_NORMAL));
  EXPECT_TRUE(columnHas(1, GlyphColour(5))) << "the style's ascending sort glyph";
  Release();

  // The classic look: raised faces, the plain sort glyph, the hot caption in the header hot colour.
  Tree->TreeOptions()->SetPaintOptions(Tree->TreeOptions()->PaintOptions() - toThemeAware);
  MoveTo(HeaderPoint(Middle(0) + 1));
  ASSERT_EQ(Tree->Header().Columns().HoverIndex, 0);
  auto rgb = [](COLORREF C) { return std::uint32_t(((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF)); };
  EXPECT_EQ(pixel(Column(1)->Left() + 70, 0), rgb(GetSysColor(COLOR_BTNHIGHLIGHT))) << "the raised edge";
  EXPECT_EQ(pixel(Column(1)->Left() + 70, 5), rgb(GetSysColor(COLOR_BTNFACE)));
  EXPECT_TRUE(columnHas(1, GlyphColour(3)));
  EXPECT_TRUE(columnHas(0, 0xFF0000)) << "the hot caption in the header hot colour";
}

namespace {

struct TShownMenu {
  TPopupMenu* Menu = nullptr;
  TPoint At;
  TComponent* Component = nullptr;
};
TShownMenu gHeaderMenu;
TMenuItem* RecordHeaderMenu(TPopupMenu* Menu, int X, int Y, UINT)
{
  gHeaderMenu = {Menu, TPoint(X, Y), Menu->PopupComponent()};
  return nullptr;
}

}  // namespace

// A right click in the header shows the header's menu at the click, for the
// tree, after the click reached the column.
TEST_F(HeaderMouseTest, ARightClickInTheHeaderShowsItsMenuAtTheClick)
{
  TPopupMenu menu(nullptr);
  Tree->Header().SetPopupMenu(&menu);
  TPopupMenuPresenter saved = TPopupMenu::Presenter();
  TPopupMenu::SetPresenter(&RecordHeaderMenu);
  gHeaderMenu = {};
  TPoint at = HeaderPoint(Middle(1));
  MoveTo(at);
  Display->Click(at.x, at.y, 1);
  Pump();
  TPopupMenu::SetPresenter(saved);
  Tree->Header().SetPopupMenu(nullptr);
  EXPECT_EQ(gHeaderMenu.Menu, &menu);
  EXPECT_EQ(gHeaderMenu.At, at);
  EXPECT_EQ(gHeaderMenu.Component, Tree.get());
  EXPECT_EQ(Rec.Events, (std::vector<std::string>{"click 1 other"}));
}

// A header read from a stream takes its stored visibility and height into
// the live tree's frame.
TEST_F(HeaderMouseTest, AHeaderReadFromAStreamTakesItsRoomInTheFrame)
{
  int shown = Tree->ClientHeight(), room = Tree->Header().Height();
  struct TCase {
    bool Visible;
    int Height;
  } cases[] = {{false, room}, {true, room + 13}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Visible);
    TMemoryStream stream;
    Tree->Header().SetOptions(c.Visible ? Tree->Header().Options() + hoVisible : Tree->Header().Options() - hoVisible);
    Tree->Header().SetHeight(c.Height);
    Tree->Header().SaveToStream(&stream);
    Tree->Header().SetOptions(Tree->Header().Options() + hoVisible);
    Tree->Header().SetHeight(room);
    Pump();
    ASSERT_EQ(Tree->ClientHeight(), shown);
    stream.SetPosition(0);
    Tree->Header().LoadFromStream(&stream);
    Pump();
    EXPECT_EQ(Tree->ClientHeight(), shown + room - (c.Visible ? c.Height : 0));
  }
}

// A second quick press on a column is a double click on it (the double-click
// flag in the shift state); the header's mouse moves are reported in header
// coordinates, and the hover ends once the pointer has left the header.
TEST_F(HeaderMouseTest, DoubleClicksMovesAndTheHoverOfTheHeader)
{
  struct TOwner {
    std::vector<std::string> Events;
    void DblClick(TLTHeader*, TColumnIndex Column, TMouseButton Button, TShiftState Shift, int, int)
    {
      Events.push_back("double " + std::to_string(Column) + (Button == mbLeft ? " left" : " other") +
                       (Shift.Contains(ssDouble) ? " flagged" : ""));
    }
    void Move(TLTHeader*, TShiftState, int X, int Y)
    {
      Events.push_back("move " + std::to_string(X) + "," + std::to_string(Y));
    }
  } owner;
  Tree->OnHeaderDblClick = TLTHeaderClickEvent(&owner, &TOwner::DblClick);
  Tree->OnHeaderMouseMove = TLTHeaderMouseMoveEvent(&owner, &TOwner::Move);
  MoveTo(Tree->ClientToScreen(TPoint(Middle(1), 5)));
  owner.Events.clear();
  MoveTo(HeaderPoint(Middle(1)));
  ASSERT_FALSE(owner.Events.empty());
  EXPECT_EQ(owner.Events.back(),
            "move " + std::to_string(Middle(1)) + "," + std::to_string(Tree->Header().Height() - Tree->Header().Height() / 2));
  EXPECT_EQ(Tree->Header().Columns().HoverIndex, 1);
  owner.Events.clear();
  Press(HeaderPoint(Middle(1)));
  Release();
  Display->Press();
  Pump();
  Release();
  EXPECT_EQ(std::count(owner.Events.begin(), owner.Events.end(), std::string("double 1 left flagged")), 1);
  MoveTo(Tree->ClientToScreen(TPoint(Middle(1), 40)));
  THeadlessDisplay::Advance(60);
  Pump();
  EXPECT_EQ(Tree->Header().Columns().HoverIndex, NoColumn);
}

// hoRestrictDrag keeps a dragged column's picture on the header's line.
TEST_F(HeaderMouseTest, RestrictedDragsMoveTheColumnPictureSidewaysOnly)
{
  for (bool restricted : {true, false}) {
    SCOPED_TRACE(restricted);
    auto options = Tree->Header().Options();
    Tree->Header().SetOptions(restricted ? options + hoRestrictDrag : options - hoRestrictDrag);
    Press(HeaderPoint(Middle(0)));
    MoveTo(HeaderPoint(Middle(0) + 10));
    TLTDragImage& picture = Tree->Header().DragImage();
    ASSERT_TRUE(picture.Visible());
    TPoint start = picture.ImagePosition(), p = HeaderPoint(Middle(0) + 30);
    MoveTo(TPoint(p.x, p.y + 30));
    EXPECT_EQ(picture.ImagePosition().x - start.x, 20);
    EXPECT_EQ(picture.ImagePosition().y - start.y, restricted ? 0 : 30);
    Release();
  }
}
