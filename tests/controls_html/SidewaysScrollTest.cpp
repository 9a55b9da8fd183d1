// A page wider than the view, moved sideways: every painter (blocks with
// their background and border, rules, list markers, inline boxes, table
// cells, floats, relatively and absolutely positioned boxes, form controls,
// panels) draws where the horizontal scroll puts it, in a whole paint and in
// a strip, and the mouse finds what is drawn under it. The sideways position
// after a resize, a jump to a name and a new load.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "RenderSupport.h"
#include "ViewerFixture.h"
#include "controls/html/builder/HtmlBuilder.h"
#include "controls/html/document/SectionList.h"
#include "controls/html/forms/DocumentForms.h"
#include "controls/html/forms/FormControl.h"
#include "controls/html/forms/PanelObj.h"
#include "controls/html/viewer/HtmlView.h"
#include "controls/html/viewer/PaintPanel.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/win/win.h"

namespace {

// Something of every painter, the whole 560 pixels wide.
const std::string WidePage =
    "<DIV style=\"width:520px; background-color:#C0FFC0; border:3px solid #800000; padding:4px\">"
    "<IMG SRC=\"s2.png\" ALIGN=left WIDTH=40 HEIGHT=30>bloc <SPAN style=\"border:1px solid #0000FF; "
    "background-color:#FFFF00\">boite</SPAN> texte</DIV>"
    "<TABLE BORDER=1 WIDTH=500><TR><TD BGCOLOR=\"#FFC0C0\">cellule</TD><TD>deux</TD></TR></TABLE>"
    "<HR><UL><LI>puce</LI></UL><OL><LI>un</LI></OL>"
    "<DIV style=\"position:relative; left:20px; top:4px; width:300px; background-color:#C0C0FF\">relatif "
    "<IMG SRC=\"s2.png\" ALIGN=right WIDTH=20 HEIGHT=20></DIV>"
    "<DIV style=\"position:absolute; left:380px; top:150px; width:60px; border:2px solid #008000; "
    "background-color:#FF8000\">absolu</DIV>";

// The pixels of Shifted that are not those of Whole Shift pixels to the right.
int PixelsNotShiftedBy(const TPixelImage& Whole, const TPixelImage& Shifted, int Shift)
{
  int Wrong = 0;
  for (int Y = 0; Y < Whole.Height; ++Y)
    for (int X = 0; X + Shift < Whole.Width; ++X)
      if (At(Shifted, X, Y) != At(Whole, X + Shift, Y))
        ++Wrong;
  return Wrong;
}

int NonWhite(const TPixelImage& P)
{
  int N = 0;
  for (std::uint32_t C : P.Pixels)
    N += (C & 0xFFFFFF) != 0xFFFFFF;
  return N;
}

}  // namespace

TEST(SidewaysScrollTest, EveryPainterFollowsTheDocumentsLeftEdge)
{
  auto Doc = MakeDocument();
  ParseHtmlIntoSections("<BODY>" + WidePage, *Doc);
  const int W = 560;
  const TRendered Whole = Render(*Doc, W);
  ASSERT_GT(NonWhite(Whole.Picture), 5000);
  const int H = Whole.Picture.Height;
  for (int Shift : {30, 1, 200}) {
    const TPixelImage Shifted = PaintOnWhite(*Doc, W, H, {0, 0, W, H}, -Shift);
    EXPECT_EQ(PixelsNotShiftedBy(Whole.Picture, Shifted, Shift), 0) << Shift;
    // A strip painted alone shows what the whole paint shows there.
    const TPixelImage Strip = PaintOnWhite(*Doc, W, H, {100, 20, 300, H - 10}, -Shift);
    int Wrong = 0;
    for (int Y = 20; Y < H - 10; ++Y)
      for (int X = 100; X < 300; ++X)
        Wrong += At(Strip, X, Y) != At(Shifted, X, Y);
    EXPECT_EQ(Wrong, 0) << Shift;
  }
}

namespace {

struct TClicks {
  std::string Src;
  void HotSpotClick(TObject*, const std::string& ASrc, bool& Handled)
  {
    Src = ASrc;
    Handled = true;
  }
};

class SidewaysViewerTest : public ViewerFixture {
protected:
  void SetUp() override
  {
    ViewerFixture::SetUp();
    Viewer->SetScrollBars(ssBoth);
    Viewer->LoadFromString("<BODY BACKGROUND=\"s1.gif\"><P>Un texte avant le <A HREF=\"cible.htm\" style=\"color:#00C000\">ok</A> et "
                           "<INPUT NAME=nom VALUE=Alice> <PANEL NAME=boite></P>" +
                           WidePage + "<P><A NAME=bas>bas</A></P></BODY>");
    Viewer->SetFocus();
    Pump();
  }
  TPixelImage PanelPixels()
  {
    TPaintPanel* Panel = Viewer->PaintPanel();
    TPixelImage P{Panel->Width(), Panel->Height(), {}};
    for (int Y = 0; Y < P.Height; ++Y)
      for (int X = 0; X < P.Width; ++X)
        P.Pixels.push_back(Display->Pixel(Panel->Handle(), X, Y) & 0xFFFFFF);
    return P;
  }
  void Key(BYTE Vk)
  {
    Display->PressKey(Vk);
    Pump();
  }
};

}  // namespace

TEST_F(SidewaysViewerTest, TheArrowKeysMoveThePageItsWindowsAndWhatTheMouseFinds)
{
  ASSERT_TRUE(Viewer->HScrollBar()->Visible());
  ASSERT_EQ(Viewer->HScrollPos(), 0);
  const TPixelImage Before = PanelPixels();
  const auto& Controls = Viewer->SectionList().Forms->ControlList;
  ASSERT_EQ(Controls.size(), 1u);
  ASSERT_EQ(Viewer->SectionList().Forms->PanelList.size(), 1u);
  TWinControl* Field = Controls[0]->Control();
  TWinControl* Box = PanelAsWindow(Viewer->SectionList().Forms->PanelList[0]->Panel);
  const int FieldLeft = Field->Left(), BoxLeft = Box->Left();
  ASSERT_NE(FieldLeft, TFormControlObj::ParkedLeft);

  Key(VK_RIGHT);
  Key(VK_RIGHT);
  ASSERT_EQ(Viewer->HScrollPos(), 30);
  const TPixelImage After = PanelPixels();
  EXPECT_EQ(PixelsNotShiftedBy(Before, After, 30), 0);
  EXPECT_EQ(Field->Left(), FieldLeft - 30);
  EXPECT_EQ(Box->Left(), BoxLeft - 30);

  // A strip repainted alone shows what was there: the table's row, whose
  // cells clip their content, and a band over the rest.
  const std::vector<TRowSpan> Rows = TableRows(Viewer->SectionList());
  ASSERT_EQ(Rows.size(), 1u);
  ASSERT_LT(Rows[0].Bottom, After.Height) << "the table is in view";
  for (const TRect& Strip : {TRect{0, Rows[0].Top, After.Width, Rows[0].Bottom}, TRect{0, 40, After.Width, 120}}) {
    InvalidateRect(Viewer->PaintPanel()->Handle(), &Strip, FALSE);
    Viewer->PaintPanel()->Update();
    EXPECT_EQ(PanelPixels().Pixels, After.Pixels) << Strip.Top;
  }

  // Back where it started.
  Key(VK_LEFT);
  Key(VK_LEFT);
  EXPECT_EQ(PanelPixels().Pixels, Before.Pixels);
  EXPECT_EQ(Field->Left(), FieldLeft);

  Key(VK_RIGHT);
  Key(VK_RIGHT);
  // The link is clicked where it is drawn: its first green pixel.
  int LinkX = -1, LinkY = -1;
  for (int Y = 0; Y < After.Height && LinkX < 0; ++Y)
    for (int X = 0; X < After.Width && LinkX < 0; ++X)
      if (At(After, X, Y) == 0x00C000u) {
        LinkX = X;
        LinkY = Y;
      }
  ASSERT_GE(LinkX, 0) << "the link is in view";
  TClicks Clicks;
  Viewer->OnHotSpotClick = THotSpotClickEvent(&Clicks, &TClicks::HotSpotClick);
  const TPoint P = Viewer->PaintPanel()->ClientToScreen(TPoint(LinkX + 1, LinkY + 1));
  Display->Click(P.x, P.y);
  Pump();
  EXPECT_EQ(Clicks.Src, "cible.htm");
}

// The sideways position is kept where the vertical one is and goes back to
// the left edge where the view goes to a new place: within the range after
// a resize, 0 at a named place and at a new document, kept by a reload of
// the same reference.
TEST_F(SidewaysViewerTest, ThePositionGoesBackToTheLeftWhereTheViewGoesElsewhere)
{
  auto ScrolledRight = [&] {
    Viewer->SetHScrollPos(120);
    Pump();
    return Viewer->HScrollPos() == 120;
  };
  // At the right end; wider, the view has less to go.
  Viewer->SetHScrollPos(100000);
  Pump();
  const int End = Viewer->HScrollPos();
  Viewer->SetBounds(10, 10, 400, 200);
  Pump();
  const int Room = Viewer->HScrollMax() - Viewer->PaintPanel()->Width();
  ASSERT_LT(Room, End);
  EXPECT_EQ(Viewer->HScrollPos(), std::max(0, Room)) << "within the range after a resize";

  Viewer->SetBounds(10, 10, 300, 200);
  Pump();
  ASSERT_TRUE(ScrolledRight());
  EXPECT_TRUE(Viewer->PositionTo("#bas"));
  EXPECT_EQ(Viewer->HScrollPos(), 0) << "at a named place";

  const std::string Page = "<BODY><DIV style=\"width:700px\">large</DIV></BODY>";
  ASSERT_TRUE(ScrolledRight());
  Viewer->LoadFromString(Page, "page.htm");
  Pump();
  EXPECT_EQ(Viewer->HScrollPos(), 0) << "another reference";
  ASSERT_TRUE(ScrolledRight());
  Viewer->LoadFromString(Page, "page.htm");
  Pump();
  EXPECT_EQ(Viewer->HScrollPos(), 120) << "a reload of the same reference";
  Viewer->LoadFromString(Page, "");
  Pump();
  EXPECT_EQ(Viewer->HScrollPos(), 0) << "a document without a reference";
}

// The bar's arrow steps stop where the page's right edge meets the panel's,
// and move the page as far.
TEST_F(SidewaysViewerTest, TheBarStopsAtThePagesRightEdge)
{
  Viewer->SetBounds(10, 10, 390, 250);
  Pump();
  TScrollBar* Bar = Viewer->HScrollBar();
  const int End = Viewer->HScrollMax() - Viewer->PaintPanel()->Width();
  const TPixelImage Before = PanelPixels();
  ASSERT_EQ(Viewer->HScrollPos(), 0);
  ASSERT_GT(End, 0);
  ASSERT_LT(End, Before.Width - 100) << "the two pictures share a wide strip";
  const TPoint Arrow = Bar->ClientToScreen(TPoint(Bar->Width() - 4, Bar->Height() / 2));
  for (int I = 0; I < End / Bar->SmallChange() + 3; ++I) {
    Display->Click(Arrow.x, Arrow.y);
    Pump();
  }
  EXPECT_EQ(Viewer->HScrollPos(), End);
  EXPECT_EQ(PixelsNotShiftedBy(Before, PanelPixels(), End), 0);
}
