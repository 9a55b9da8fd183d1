// Marks and colours of what stands in the text: a focused radio button,
// check box or linked picture shows a focus rectangle on the page, a radio
// button takes its cell's background, and a control aligned to the bottom
// rests on the text's bottom, below one on the baseline.
#include <gtest/gtest.h>

#include "../platform_classes/ClassesTestSupport.h"
#include "ChatViewer.h"
#include "RenderSupport.h"
#include "TestFonts.h"
#include "ViewerFixture.h"
#include "controls/html/document/FontObj.h"
#include "controls/html/document/ImageObj.h"
#include "controls/html/document/LinkFocusControl.h"
#include "controls/html/document/Section.h"
#include "controls/html/document/SectionList.h"
#include "controls/html/forms/DocumentForms.h"
#include "controls/html/forms/FormControl.h"
#include "controls/html/viewer/HtmlView.h"
#include "controls/html/viewer/PaintPanel.h"
#include "platform/classes/classes.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/win/win.h"

namespace {

// System colours are first turned into RGB, then the top byte is dropped, so results compare with
// plain 0xBBGGRR values.
std::uint32_t PlainColorOf(TColor C) { return std::uint32_t(ColorToRGB(C)) & 0xFFFFFF; }

class FocusMarksTest : public ViewerFixture {
protected:
  // Each test reloads the viewer with its own page, then pumps so that what follows checks the
  // page as the viewer has handled it.
  void Load(const std::string& Page)
  {
    Viewer->LoadFromString(Page);
    Pump();
  }
  // at() stops the test with an exception if the page made fewer controls than expected.
  TFormControlObj* Control(std::size_t I) { return Viewer->SectionList().Forms->ControlList.at(I); }
  // Pixels are read from the paint panel's window through the display, not from the control's own
  // window.
  std::uint32_t PanelPixel(int X, int Y) { return Display->Pixel(Viewer->PaintPanel()->Handle(), X, Y) & 0xFFFFFF; }
  // Whether any pixel of the row from X1 to X2 is not white.
  bool RowMarked(int X1, int X2, int Y)
  {
    // X2 is inclusive, so the row's last pixel is checked too.
    for (int X = X1; X <= X2; ++X)
      if (PanelPixel(X, Y) != 0xFFFFFF)
        return true;
    return false;
  }
};

}  // namespace

TEST_F(FocusMarksTest, AFocusedRadioButtonOrCheckBoxHasAFocusRectangle)
{
  struct {
    const char* Type;
    // Offsets are relative to the control window's Left and Top; the radio button's rectangle
    // starts one row higher than the check box's.
    TRect Offsets;  // the rectangle round the control's top left
  } Cases[] = {{"radio", {-3, -2, 16, 17}}, {"checkbox", {-3, -3, 16, 16}}};
  for (const auto& C : Cases) {
    // The empty first paragraph and the left margin keep the control clear of the panel's top and
    // left edges, so the negative offsets land inside the panel.
    Load(std::string("<BODY><P>&nbsp;</P><P style=\"margin-left:30px\"><INPUT type=") + C.Type + " name=a></P>");
    TWinControl* W = Control(0)->TheControl();
    const int X = W->Left(), Y = W->Top();
    // Before focus the top row of the rectangle must be unmarked, so the mark seen after focus
    // comes from focusing alone.
    EXPECT_FALSE(RowMarked(X + C.Offsets.Left, X + C.Offsets.Right - 1, Y + C.Offsets.Top)) << C.Type;
    W->SetFocus();
    Pump();
    ASSERT_TRUE(Control(0)->Focused) << C.Type;
    EXPECT_TRUE(RowMarked(X + C.Offsets.Left, X + C.Offsets.Right - 1, Y + C.Offsets.Top)) << C.Type;
    EXPECT_TRUE(RowMarked(X + C.Offsets.Left, X + C.Offsets.Right - 1, Y + C.Offsets.Bottom - 1)) << C.Type;
    // Nothing outside the rectangle.
    EXPECT_FALSE(RowMarked(X + C.Offsets.Left, X + C.Offsets.Right - 1, Y + C.Offsets.Top - 1)) << C.Type;
  }
}

TEST_F(FocusMarksTest, AFocusedLinkedPictureHasAFocusRectangle)
{
  Load("<BODY><P>&nbsp;</P><A href=\"next.html\"><IMG src=\"none.png\" alt=\"go\"></A>");
  TSectionList& Doc = Viewer->SectionList();
  ASSERT_FALSE(Doc.LinkList.empty());
  TImageObj* Image = nullptr;
  for (TSection* S : AllOf<TSection>(Doc))
    if (!S->Images.Items.empty())
      Image = S->Images.Items[0].get();
  ASSERT_NE(Image, nullptr);
  // DrawY is in document coordinates, and subtracting the scroll offset YOff gives the panel row
  // where the picture is drawn.
  const int X = Image->DrawX, Y = Image->DrawY - Doc.YOff;
  auto Row = [&] {
    std::vector<std::uint32_t> Pixels;
    for (int I = 0; I < Image->ClientWidth; ++I)
      Pixels.push_back(PanelPixel(X + I, Y));
    return Pixels;
  };
  const auto Before = Row();
  // The link takes focus through the tab control of its focus owner, not through a window of the
  // picture itself.
  ThtTabcontrol* Proxy = Doc.LinkList[0]->FocusOwner(Doc)->TabControl();
  ASSERT_NE(Proxy, nullptr);
  Proxy->SetFocus();
  Pump();
  ASSERT_TRUE(Doc.LinkList[0]->Focused);
  // Any change in the picture's top row counts as the focus mark, whatever colour it is drawn in.
  EXPECT_NE(Row(), Before);
}

TEST_F(FocusMarksTest, ARadioButtonTakesItsCellsBackground)
{
  Load("<BODY><TABLE><TR><TD bgcolor=\"#FFFF00\"><INPUT type=radio name=a></TD>"
       "<TD><INPUT type=radio name=a></TD></TR></TABLE><INPUT type=radio name=b>");
  EXPECT_EQ(PlainColorOf(Control(0)->TheControl()->Color()), 0x00FFFFu);  // yellow
  EXPECT_EQ(PlainColorOf(Control(1)->TheControl()->Color()), 0xFFFFFFu);  // the page's white
  EXPECT_EQ(PlainColorOf(Control(2)->TheControl()->Color()), 0xFFFFFFu);
}

TEST_F(FocusMarksTest, BottomAlignmentRestsOnTheTextsBottomBaselineOnTheBaseline)
{
  Load("<BODY>text <INPUT type=checkbox style=\"vertical-align:bottom\"> and "
       "<INPUT type=checkbox> and <INPUT type=checkbox style=\"vertical-align:baseline\"> end");
  // YValue is each control's vertical place in the laid-out text, so the three values can be
  // compared directly.
  const int Bottom = Control(0)->YValue, Plain = Control(1)->YValue, Baseline = Control(2)->YValue;
  EXPECT_EQ(Plain, Baseline);
  const TSection* S = AllOf<TSection>(Viewer->SectionList()).front();
  const int Descent = S->Fonts.Items.front()->Descent();
  ASSERT_GT(Descent, 0);
  // A bottom-aligned control sits lower than a baseline one by exactly the text font's descent.
  EXPECT_EQ(Bottom, Baseline + Descent);
}
