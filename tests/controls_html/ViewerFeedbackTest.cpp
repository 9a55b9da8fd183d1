// What the viewer shows and reports of its own state, driven by synthetic
// input on the headless display: the progress of a load and of a new
// layout, the dummy caret, the pressed look of a state image, form controls
// after a scroll, and the options and picture switch reaching the document.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "ChatViewer.h"
#include "ViewerFixture.h"
#include "controls/html/document/ImageObj.h"
#include "controls/html/document/SectionList.h"
#include "controls/html/forms/DocumentForms.h"
#include "controls/html/forms/FormControl.h"
#include "controls/html/images/GIFImage.h"
#include "controls/html/viewer/HtmlView.h"
#include "controls/html/viewer/PaintPanel.h"
#include "platform/classes/classes.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/win/win.h"

namespace {

struct TProgressLog {
  std::vector<std::pair<TProgressStage, int>> Seen;
  void Progress(TObject*, TProgressStage Stage, int Percent) { Seen.emplace_back(Stage, Percent); }
  std::vector<int> Running() const
  {
    std::vector<int> R;
    for (auto [Stage, Percent] : Seen)
      if (Stage == psRunning)
        R.push_back(Percent);
    return R;
  }
};

class ViewerFeedbackTest : public ViewerFixture {
protected:
  void Load(const std::string& Html)
  {
    Viewer->LoadFromString(Html);
    Viewer->Repaint();
    Pump();
  }
  TPoint PanelToScreen(int X, int Y) { return Viewer->PaintPanel()->ClientToScreen(TPoint(X, Y)); }
  std::vector<uint32_t> PanelPixels()
  {
    std::vector<uint32_t> P;
    HWND Panel = Viewer->PaintPanel()->Handle();
    for (int Y = 0; Y < Viewer->PaintPanel()->Height(); ++Y)
      for (int X = 0; X < Viewer->PaintPanel()->Width(); ++X)
        P.push_back(Display->Pixel(Panel, X, Y));
    return P;
  }
};

// What the layout reports for a document of Count text sections: each
// fiftieth section once, at its share of the range from Base to 100.
std::vector<int> LayoutShares(int Count, int Base)
{
  std::vector<int> R;
  for (int Ordinal = 50; Ordinal <= Count; Ordinal += 50)
    R.push_back(Ordinal * (100 - Base) / Count + Base);
  return R;
}

}  // namespace

TEST_F(ViewerFeedbackTest, ProgressRunsThroughParsingAndLayoutToTheEnd)
{
  // Long enough to be laid out in one pass and to report while parsing.
  std::string Page = "<BODY>";
  for (int I = 0; I < 230; ++I)
    Page += "<P>ligne " + std::to_string(I) + " du document, assez longue pour compter.</P>\n";
  Page += "</BODY>";
  ASSERT_GE(Page.size(), 10000u);
  TProgressLog Log;
  Viewer->OnProgress = THtmlViewProgressEvent(&Log, &TProgressLog::Progress);
  Viewer->LoadFromString(Page);
  const int Count = Viewer->SectionList().TextSectionCount;
  ASSERT_EQ(Count, 230);
  ASSERT_GE(Log.Seen.size(), 2u);
  EXPECT_EQ(Log.Seen.front(), std::make_pair(psStarting, 0));
  EXPECT_EQ(Log.Seen.back(), std::make_pair(psEnding, 100));
  // Parsing reports its share (75 of the load) every 4096 characters, then
  // the layout reports from 75 up.
  const std::vector<int> Running = Log.Running();
  const std::size_t Parsing = Page.size() / 4096;
  ASSERT_EQ(Running.size(), Parsing + LayoutShares(Count, 75).size());
  for (std::size_t I = 0; I < Parsing; ++I)
    EXPECT_EQ(Running[I], int(75 * 4096 * (I + 1) / Page.size()));
  EXPECT_EQ(std::vector<int>(Running.begin() + std::ptrdiff_t(Parsing), Running.end()), LayoutShares(Count, 75));

  // A new layout of its own (the viewer resized) reports from 0.
  Log.Seen.clear();
  Viewer->SetBounds(10, 10, 280, 200);
  Pump();
  ASSERT_FALSE(Log.Seen.empty());
  EXPECT_EQ(Log.Seen.front(), std::make_pair(psStarting, 0));
  EXPECT_EQ(Log.Seen.back(), std::make_pair(psEnding, 100));
  EXPECT_EQ(Log.Running(), LayoutShares(Count, 0));
}

TEST_F(ViewerFeedbackTest, TheDummyCaretIsALineWhereTheCaretStands)
{
  Load("<BODY>abc def ghi</BODY>");
  const std::vector<uint32_t> Plain = PanelPixels();
  const int W = Viewer->PaintPanel()->Width();
  // Where each click puts the caret, with and without the option.
  auto ClickAtChar = [&](int Pos) {
    ClickAt(ScreenPointOf(*Viewer, Pos));
    THeadlessDisplay::Advance(1000);
    Pump();
  };
  // The columns in which the picture differs from the plain text.
  auto ChangedColumns = [&] {
    const std::vector<uint32_t> Now = PanelPixels();
    std::set<int> Columns;
    for (std::size_t I = 0; I < Now.size(); ++I)
      if (Now[I] != Plain[I])
        Columns.insert(int(I) % W);
    return Columns;
  };
  ClickAtChar(4);
  EXPECT_EQ(Viewer->CaretPos(), 4);
  EXPECT_TRUE(ChangedColumns().empty()) << "no caret without htShowDummyCaret";

  Viewer->Sethtoptions(Viewer->htOptions() + htShowDummyCaret);
  Pump();
  int X = 0, Y = 0;
  ASSERT_TRUE(Viewer->SectionList().CaretPoint(4, X, Y));
  EXPECT_EQ(ChangedColumns(), std::set<int>{X}) << "one line, at the left of 'd'";
  ClickAtChar(8);
  ASSERT_TRUE(Viewer->SectionList().CaretPoint(8, X, Y));
  EXPECT_EQ(ChangedColumns(), std::set<int>{X}) << "the caret moved with the click";
  // A selection hides it.
  Viewer->SetSelection(0, 3);
  Pump();
  Viewer->SetSelection(8, 0);
  Viewer->Sethtoptions(Viewer->htOptions() - htShowDummyCaret);
  Pump();
  EXPECT_TRUE(ChangedColumns().empty());
}

TEST_F(ViewerFeedbackTest, AStateImageLooksPressedWhileTheLeftButtonIsDown)
{
  // Three frames: normal, hovered, pressed.
  Load("<BODY><P>x</P><IMG ACTIVE SRC=\"s1.gif\"></BODY>");
  const std::vector<TImageObj*>& Shown = Viewer->SectionList().ShownPictures;
  ASSERT_EQ(Shown.size(), 1u);
  TImageObj* Image = Shown.front();
  auto Frame = [&] { return dynamic_cast<TGIFImage*>(Image->Image)->CurrentFrame(); };
  ASSERT_EQ(Frame(), 1);
  const TPoint Over = PanelToScreen(Image->DrawX + 3, Image->DrawY - Viewer->GetVScrollPos() + 3);
  Display->MoveMouse(Over.x, Over.y);
  Pump();
  EXPECT_EQ(Frame(), 2) << "hovered";
  Display->Press();
  Pump();
  EXPECT_EQ(Frame(), 3) << "pressed";
  Display->Release();
  Pump();
  EXPECT_EQ(Frame(), 2) << "released";
  // A double click presses it again until the button comes up.
  Display->Click(Over.x, Over.y);
  Pump();
  Display->Press();
  Pump();
  EXPECT_EQ(Frame(), 3);
  Display->Release();
  Pump();
  EXPECT_EQ(Frame(), 2);
  THeadlessDisplay::Advance(1000);
  // With Shift held too.
  Display->KeyDown(VK_SHIFT);
  Display->Click(Over.x, Over.y);
  Display->KeyUp(VK_SHIFT);
  Pump();
  EXPECT_EQ(Frame(), 2);
  // The pressed look also follows the mouse back over the image.
  Display->Press();
  Display->MoveMouse(Over.x, Over.y + 60);
  Pump();
  Display->MoveMouse(Over.x, Over.y);
  Pump();
  EXPECT_EQ(Frame(), 3);
  Display->Release();
  Pump();
  // Once the mouse has left the panel, the hover timer takes the look back.
  EXPECT_TRUE(Viewer->HoverTimer()->Enabled());
  const TPoint Outside = Form->ClientToScreen(TPoint(Form->ClientWidth() - 5, Form->ClientHeight() - 5));
  Display->MoveMouse(Outside.x, Outside.y);
  Advance(250);
  EXPECT_EQ(Frame(), 1);
  EXPECT_FALSE(Viewer->HoverTimer()->Enabled());
}

// After any scroll, a form control that no paint places leaves the page,
// and one that stays in view moves with the text.
TEST_F(ViewerFeedbackTest, FormControlsFollowTheTextWhenTheDocumentScrolls)
{
  std::string Page = "<BODY><P>haut</P><INPUT NAME=nom VALUE=Alice>";
  for (int I = 0; I < 60; ++I)
    Page += "<P>ligne " + std::to_string(I) + "</P>";
  Load(Page + "</BODY>");
  TWinControl* Edit = Viewer->SectionList().Forms->ControlList.front()->TheControl();
  ASSERT_NE(Edit, nullptr);
  const int Top = Edit->Top();
  ASSERT_GE(Edit->Left(), 0);
  ASSERT_GT(Top, 0);
  auto Parked = [&] { return Edit->Left() == TFormControlObj::ParkedLeft; };

  struct TScroll {
    const char* What;
    std::function<void()> Do;
  };
  const TPoint Middle = PanelToScreen(100, 100);
  const std::vector<TScroll> Scrolls{
      {"End", [&] { Display->PressKey(VK_END); }},
      {"Page down", [&] { Display->PressKey(VK_NEXT); }},
      {"wheel",
       [&] {
         Display->MoveMouse(Middle.x, Middle.y);
         for (int Step = 0; Step < 3; ++Step)
           Display->Wheel(-WHEEL_DELTA);
       }},
      {"ScrollTo", [&] { Viewer->ScrollTo(400); }},
  };
  for (const TScroll& S : Scrolls) {
    SCOPED_TRACE(S.What);
    Viewer->ScrollTo(0);
    Pump();
    ASSERT_EQ(Edit->Top(), Top);
    ASSERT_FALSE(Parked());
    Viewer->SetFocus();
    S.Do();
    Pump();
    ASSERT_GT(Viewer->GetVScrollPos(), Top + Edit->Height());
    EXPECT_TRUE(Parked()) << "left at " << Edit->Left() << "," << Edit->Top();
  }
  // A line down: the control moves up with its line.
  Viewer->ScrollTo(0);
  Pump();
  Viewer->SetFocus();
  Display->PressKey(VK_DOWN);
  Pump();
  EXPECT_FALSE(Parked());
  EXPECT_EQ(Edit->Top(), Top - 16);
  // A repaint of the whole viewer puts it back where its line is.
  Viewer->Repaint();
  Pump();
  EXPECT_EQ(Edit->Top(), Top - 16);
  EXPECT_FALSE(Parked());
}

TEST_F(ViewerFeedbackTest, OptionsAndThePictureSwitchReachTheDocument)
{
  TSectionList& Doc = Viewer->SectionList();
  struct TCase {
    THtmlViewOptions Options;
    bool LinksActive, PrintBackground, PrintMonoBlack, ShowCaret;
  };
  for (const TCase& C : {TCase{{}, false, false, false, false},
                         TCase{{htPrintTableBackground}, false, true, false, false},
                         TCase{{htPrintBackground, htPrintMonochromeBlack}, false, true, true, false},
                         TCase{{htOverLinksActive, htShowDummyCaret}, true, false, false, true}}) {
    Viewer->Sethtoptions(C.Options);
    EXPECT_EQ(Doc.Styles.LinksActive(), C.LinksActive);
    EXPECT_EQ(Doc.PrintBackground, C.PrintBackground);
    EXPECT_EQ(Doc.PrintMonoBlack, C.PrintMonoBlack);
    EXPECT_EQ(Doc.ShowCaret, C.ShowCaret);
  }

  // A page loaded with pictures off gets its background picture when they
  // come on.
  Viewer->SetViewImages(false);
  Load("<BODY BACKGROUND=\"s1.gif\"><P>texte</P></BODY>");
  TBitmap *Image = nullptr, *Mask = nullptr;
  Viewer->BackgroundBitmap(Image, Mask);
  EXPECT_EQ(Image, nullptr);
  Viewer->SetViewImages(true);
  Viewer->BackgroundBitmap(Image, Mask);
  EXPECT_NE(Image, nullptr);
}
