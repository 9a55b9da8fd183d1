// The chat conversation in a viewer in a real X11 window: it shows what the
// headless display renders, the wheel scrolls it, and a selection copied
// with Ctrl+C is read back by another program as text and as text/html. A
// page with a float, a form and a state image scrolled with the wheel and
// the keys shows what a whole repaint shows, its controls where their text is;
// a wide page moves sideways, its controls with it, with the arrow keys and
// the bar.
#include "X11TestSupport.h"

#include <cstdlib>
#include <functional>

#include "ChatDocument.h"
#include "ChatViewer.h"
#include "TestFonts.h"
#include "controls/html/document/Block.h"
#include "controls/html/document/ImageObj.h"
#include "controls/html/document/Section.h"
#include "controls/html/document/SectionList.h"
#include "controls/html/forms/DocumentForms.h"
#include "controls/html/forms/FormControl.h"
#include "controls/html/images/GIFImage.h"
#include "controls/html/viewer/HtmlView.h"
#include "controls/html/viewer/PaintPanel.h"
#include "platform/classes/classes.h"
#include "tests/support/GoldenImage.h"

namespace {

// Built from a compile-time directory holding the generated corpus.
const std::string SmileyDir = std::string(CORVANE_IMAGE_CORPUS_DIR) + "/smileys";
// X11 keysyms for left Shift, left Control and lower-case c.
constexpr unsigned long KeyShift = 0xFFE1, KeyControl = 0xFFE3, KeyC = 0x0063;

class ViewerX11Test : public X11Fixture {
protected:
  // A skipped fixture leaves Form null, which TearDown relies on.
  void SetUp() override
  {
    X11Fixture::SetUp();
    if (IsSkipped())
      return;
    Application()->Initialize();
    Form = TCustomForm::Create<TForm>(Application());
    // Keeps the form at the bounds set next, so screen positions in the tests are fixed.
    Form->SetPosition(poDesigned);
    Form->SetBounds(100, 80, 340, 240);
    Viewer = new THtmlView(Form, TestFonts());
    Viewer->SetParent(Form);
    Viewer->SetBounds(10, 10, 300, 200);
    ApplyChatViewerSettings(*Viewer, SmileyDir);
    Form->Show();
    // Pixels and input only reach the window once it is mapped and viewable.
    ASSERT_TRUE(PumpUntil([&] { return Viewable(XOf(Form->Handle())); }));
  }
  void TearDown() override
  {
    if (Form)
      Form->Free();
    X11Fixture::TearDown();
  }
  void LoadChat(int Messages)
  {
    TStringList Lines;
    Lines.SetText(ChatDocument(Messages));
    Viewer->LoadFromLines(Lines, "");
    // Gives loading, layout and painting time to finish before a test reads the screen.
    Pump(100);
  }
  // Screen coordinates of a document character position.
  TPoint ScreenOf(int Pos) { return ScreenPointOf(*Viewer, Pos); }
  // Document position of the first occurrence of Word, negative when it is absent.
  int PositionOf(const std::u16string& Word) { return DocumentPositionOf(Viewer->SectionList(), Word); }

  TCustomForm* Form = nullptr;
  THtmlView* Viewer = nullptr;
};

}  // namespace

TEST_F(ViewerX11Test, TheChatShowsAsTheHeadlessRender)
{
  LoadChat(3);
  // The smileys held on their first frame, as the headless render shows them.
  for (TImageObj* Image : Viewer->SectionList().AnimList)
    if (auto* Gif = dynamic_cast<TGIFImage*>(Image->Image)) {
      // Stopped on frame 1 so the comparison does not race the animation timer.
      Gif->SetAnimate(false);
      Gif->SetCurrentFrame(1);
    }
  // Repaints with the frozen frames.
  Viewer->PaintPanel()->Invalidate();
  TPixelImage Golden;
  ASSERT_TRUE(ReadPng(std::string(CORVANE_HTML_GOLDEN_DIR) + "/viewer-chat.png", Golden));
  TPaintPanel* Panel = Viewer->PaintPanel();
  // Sizes must match exactly, since pixels are compared by index.
  ASSERT_EQ(Golden.Width, Panel->Width());
  ASSERT_EQ(Golden.Height, Panel->Height());
  // The panel's place in the form's X window (which holds its frame too).
  const TPoint Origin = Panel->ClientToScreen(TPoint(0, 0));
  TRect Window;
  GetWindowRect(Form->Handle(), &Window);
  // Offset of the panel inside the form's window and the window width used as row stride.
  const int Dx = Origin.x - Window.Left, Dy = Origin.y - Window.Top, W = Window.Right - Window.Left;
  std::vector<uint32_t> Shown;
  EXPECT_TRUE(PumpUntil([&] {
    // Read again on each try until the server has drawn the repaint; an empty read leaves Shown
    // empty and the try fails.
    const std::vector<uint32_t> All = ServerPixels(XOf(Form->Handle()), W, Window.Bottom - Window.Top);
    Shown.clear();
    for (int Y = 0; Y < Golden.Height && !All.empty(); ++Y)
      for (int X = 0; X < Golden.Width; ++X)
        Shown.push_back(All[std::size_t((Y + Dy) * W + X + Dx)]);
    return Shown == Golden.Pixels;
  })) << "the X window differs from the headless render";
  if (Shown != Golden.Pixels) {
    TPixelImage Got{Golden.Width, Golden.Height, Shown};
    // The failed capture is written for inspection only when it has the golden image's size.
    if (Shown.size() == Golden.Pixels.size())
      WritePng(std::string(CORVANE_HTML_GOLDEN_DIR) + "/viewer-chat-x11-FAILED.png", Got);
  }
}

TEST_F(ViewerX11Test, TheWheelScrollsAndACopiedSelectionReachesAnotherProgram)
{
  LoadChat(40);
  const TPoint Middle = Viewer->PaintPanel()->ClientToScreen(TPoint(100, 100));
  // X buttons 4 and 5 are the wheel up and down.
  Click(Middle.x, Middle.y, 5);  // one wheel step down
  // The test expects one wheel step to scroll 48 pixels.
  ASSERT_TRUE(PumpUntil([&] { return Viewer->GetVScrollPos() == 48; })) << Viewer->GetVScrollPos();
  Click(Middle.x, Middle.y, 4);
  ASSERT_TRUE(PumpUntil([&] { return Viewer->GetVScrollPos() == 0; }));

  const int Salut = PositionOf(u"Salut"), Match = PositionOf(u"match");
  ASSERT_GE(Salut, 0);
  // Match + 5 is the end of "match", so the selection ends after that word.
  const TPoint From = ScreenOf(Salut), To = ScreenOf(Match + 5);
  Click(From.x, From.y);
  Pump(100);
  Key(KeyShift, true);
  // Shift-click extends the selection from the first click.
  Click(To.x, To.y);
  Key(KeyShift, false);
  ASSERT_TRUE(PumpUntil([&] { return Viewer->SelLength() > 0; }));
  EXPECT_EQ(Viewer->SelText(), u"Salut, tu as vu le match");
  Key(KeyControl, true);
  TypeKeySym(KeyC);
  Key(KeyControl, false);
  std::string Text, Html;
  // Reads the clipboard from a separate xclip process, so the text crosses the X selection
  // protocol.
  EXPECT_TRUE(PumpUntil([&] { return (Text = Run("xclip -o -selection clipboard 2>/dev/null")) == "Salut, tu as vu le match"; }))
      << Text;
  EXPECT_TRUE(PumpUntil([&] {
    Html = Run("xclip -o -selection clipboard -t text/html 2>/dev/null");
    // The HTML flavour must wrap exactly the selection in fragment markers.
    return Html.find("<!--StartFragment-->Salut, tu as vu le match<!--EndFragment-->") != std::string::npos;
  })) << Html;
}

namespace {

// The panel's pixels as the server shows them.
std::vector<uint32_t> PanelOnServer(TCustomForm* Form, TPaintPanel* Panel, XWin Window, std::vector<uint32_t> (*Read)(XWin, int, int))
{
  // Crops the panel's rectangle out of a whole-window read through Read; an empty read gives an
  // empty result.
  const TPoint Origin = Panel->ClientToScreen(TPoint(0, 0));
  TRect R;
  GetWindowRect(Form->Handle(), &R);
  const int Dx = Origin.x - R.Left, Dy = Origin.y - R.Top, W = R.Right - R.Left;
  const std::vector<uint32_t> All = Read(Window, W, R.Bottom - R.Top);
  std::vector<uint32_t> Out;
  for (int Y = 0; Y < Panel->Height() && !All.empty(); ++Y)
    for (int X = 0; X < Panel->Width(); ++X)
      Out.push_back(All[std::size_t((Y + Dy) * W + X + Dx)]);
  return Out;
}

}  // namespace

TEST_F(ViewerX11Test, AFloatAFormAndAStateImageScrollWithTheWheelAndTheKeys)
{
  // Float image, a form with a text field and a submit button (the two controls checked below),
  // and an active state image.
  std::string Page = "<BODY><P><IMG SRC=\"s2.png\" ALIGN=left WIDTH=40 HEIGHT=60>Texte autour de l'image "
                     "flottante, assez long pour passer sur plusieurs lignes a cote d'elle.</P>"
                     "<FORM><P>Nom <INPUT NAME=nom VALUE=Alice> <INPUT TYPE=submit VALUE=Envoyer></P></FORM>"
                     "<P>Etat <IMG ACTIVE SRC=\"s1.gif\"> fin</P>";
  // Forty extra lines make the page tall enough to scroll.
  for (int I = 0; I < 40; ++I)
    Page += "<P>ligne " + std::to_string(I) + "</P>";
  Viewer->LoadFromString(Page + "</BODY>");
  Viewer->SetFocus();
  Pump(100);
  TPaintPanel* Panel = Viewer->PaintPanel();
  const auto& Controls = Viewer->SectionList().Forms->ControlList;
  ASSERT_EQ(Controls.size(), 2u);
  // When set, names a directory that receives screenshots of each step.
  const char* Shots = std::getenv("CORVANE_X11_SHOTS");
  int Shot = 0;
  // After each move: the server shows what a whole repaint of the same
  // place shows (no float, text or control left behind), and each control
  // stands where its text is, or off the page.
  auto Check = [&](const char* What) {
    Pump(200);
    const XWin W = XOf(Form->Handle());
    std::vector<uint32_t> Scrolled;
    ASSERT_TRUE(PumpUntil([&] {
      Scrolled = PanelOnServer(Form, Panel, W, &X11Fixture::ServerPixels);
      // Stable once two reads in a row agree and are not empty.
      return Scrolled == PanelOnServer(Form, Panel, W, &X11Fixture::ServerPixels) && !Scrolled.empty();
    }));
    if (Shots)
      WritePng(std::string(Shots) + "/scroll-" + std::to_string(Shot++) + ".png",
               TPixelImage{Panel->Width(), Panel->Height(), Scrolled});
    const int Pos = Viewer->GetVScrollPos();
    for (TFormControlObj* C : Controls) {
      TWinControl* Window = C->Control();
      // A control is in view when its vertical span overlaps [Pos, Pos + panel height).
      const bool InView = C->YPosition() + Window->Height() > Pos && C->YPosition() < Pos + Panel->Height();
      if (InView)
        EXPECT_EQ(Window->Top(), C->YPosition() - Pos) << What;
      else
        EXPECT_EQ(Window->Left(), TFormControlObj::ParkedLeft) << What;
    }
    // Forces a whole repaint of the same place to compare with what scrolling left on screen.
    Panel->Invalidate();
    std::vector<uint32_t> Whole;
    EXPECT_TRUE(PumpUntil([&] {
      Whole = PanelOnServer(Form, Panel, W, &X11Fixture::ServerPixels);
      return Whole == Scrolled;
    }, 3000)) << What << ": the scrolled view differs from a whole repaint";
    // Shot - 1 pairs this image with the scrolled shot written above.
    if (Shots && Whole != Scrolled && Whole.size() == Scrolled.size())
      WritePng(std::string(Shots) + "/scroll-" + std::to_string(Shot - 1) + "-whole.png",
               TPixelImage{Panel->Width(), Panel->Height(), Whole});
  };
  Check("loaded");
  const TPoint Middle = Panel->ClientToScreen(TPoint(150, 100));
  struct {
    const char* What;
    std::function<void()> Move;
  } Moves[] = {
      {"wheel down", [&] { Click(Middle.x, Middle.y, 5); }},
      {"line down", [&] { TypeKeySym(0xFF54); }},      // Down
      {"line down again", [&] { TypeKeySym(0xFF54); }},
      {"page down", [&] { TypeKeySym(0xFF56); }},      // Next
      {"line up", [&] { TypeKeySym(0xFF52); }},        // Up
      {"home", [&] { TypeKeySym(0xFF50); }},
      {"end", [&] { TypeKeySym(0xFF57); }},
      {"wheel up", [&] { Click(Middle.x, Middle.y, 4); }},
      {"home again", [&] { TypeKeySym(0xFF50); }},
      {"line down over the float", [&] { TypeKeySym(0xFF54); }},
  };
  // Moves run in order, each starting from where the last left the view.
  for (const auto& M : Moves) {
    M.Move();
    Check(M.What);
  }
  // The state image: hovered, pressed while the button is down on it,
  // hovered again when it comes up.
  TypeKeySym(0xFF50);
  // Home first so the state image is in view and its screen point below is valid.
  Pump(200);
  TImageObj* State = nullptr;
  // Walks nested cells depth first; if several images are active, the last one found is kept.
  std::function<void(TCellBasic&)> Find = [&](TCellBasic& Cell) {
    for (auto& S : Cell.Sections) {
      if (auto* B = dynamic_cast<TBlock*>(S.get()))
        Find(*B->MyCell);
      else if (auto* T = dynamic_cast<TSection*>(S.get()))
        for (auto& I : T->Images.Items)
          if (I->Active)
            State = I.get();
    }
  };
  Find(Viewer->SectionList());
  ASSERT_NE(State, nullptr);
  auto Frame = [&] {
    auto* Gif = dynamic_cast<TGIFImage*>(State->Image);
    // -1 when the state image is not a GIF.
    return Gif ? Gif->CurrentFrame() : -1;
  };
  // DrawY is in document coordinates, so the scroll position is subtracted; +3 lands inside the
  // image.
  const TPoint On = Panel->ClientToScreen(TPoint(State->DrawX + 3, State->DrawY - Viewer->GetVScrollPos() + 3));
  MoveTo(On.x, On.y);
  // Hover shows frame 2, a press frame 3, and release brings back frame 2.
  EXPECT_TRUE(PumpUntil([&] { return Frame() == 2; })) << Frame();
  Check("state image hovered");
  Button(1, true);
  EXPECT_TRUE(PumpUntil([&] { return Frame() == 3; })) << Frame();
  Check("state image pressed");
  Button(1, false);
  EXPECT_TRUE(PumpUntil([&] { return Frame() == 2; })) << Frame();
  Check("state image released");
}

TEST_F(ViewerX11Test, TheArrowKeysAndTheBarMoveAWidePageSideways)
{
  // Both bars, so the 560-pixel block and 500-pixel table give a horizontal bar in the 300-pixel
  // viewer.
  Viewer->SetScrollBars(ssBoth);
  Viewer->LoadFromString("<BODY><DIV style=\"width:560px; background-color:#C0FFC0; border:3px solid #800000\">"
                         "<IMG SRC=\"s2.png\" ALIGN=left WIDTH=40 HEIGHT=30>bloc flottant</DIV><HR>"
                         "<TABLE BORDER=1 WIDTH=500><TR><TD BGCOLOR=\"#FFC0C0\">cellule</TD><TD>deux</TD></TR></TABLE>"
                         "<P>Nom <INPUT NAME=nom VALUE=Alice></P></BODY>");
  Viewer->SetFocus();
  Pump(100);
  ASSERT_TRUE(Viewer->HScrollBar()->Visible());
  TPaintPanel* Panel = Viewer->PaintPanel();
  const XWin W = XOf(Form->Handle());
  std::vector<uint32_t> Before;
  ASSERT_TRUE(PumpUntil([&] {
    Before = PanelOnServer(Form, Panel, W, &X11Fixture::ServerPixels);
    // Waits for two agreeing, non-empty reads before taking the reference picture.
    return !Before.empty() && Before == PanelOnServer(Form, Panel, W, &X11Fixture::ServerPixels);
  }));
  TWinControl* Field = Viewer->SectionList().Forms->ControlList.at(0)->Control();
  const int FieldLeft = Field->Left();
  // What the server shows once the page has moved Shift pixels to the left.
  const int PW = Panel->Width(), PH = Panel->Height();
  // Compares each column X now shown with column X + Shift before; the newly exposed strip on the
  // right is not checked.
  auto ShowsShiftedBy = [&](int Shift) {
    const std::vector<uint32_t> Now = PanelOnServer(Form, Panel, W, &X11Fixture::ServerPixels);
    if (Now.size() != Before.size())
      return false;
    for (int Y = 0; Y < PH; ++Y)
      for (int X = 0; X + Shift < PW; ++X)
        if (Now[std::size_t(Y * PW + X)] != Before[std::size_t(Y * PW + X + Shift)])
          return false;
    return true;
  };
  TypeKeySym(0xFF53);  // Right
  TypeKeySym(0xFF53);
  // The test expects each Right key to move 15 pixels, so two reach 30.
  ASSERT_TRUE(PumpUntil([&] { return Viewer->HScrollPos() == 30; })) << Viewer->HScrollPos();
  EXPECT_TRUE(PumpUntil([&] { return ShowsShiftedBy(30); })) << "the keys";
  // The form control must move with the page.
  EXPECT_EQ(Field->Left(), FieldLeft - 30);
  // The bar's right arrow moves one step more.
  TScrollBar* Bar = Viewer->HScrollBar();
  // A point 4 pixels from the bar's right end, inside its right arrow.
  const TPoint Arrow = Bar->ClientToScreen(TPoint(Bar->Width() - 4, Bar->Height() / 2));
  Click(Arrow.x, Arrow.y);
  // One arrow click adds another 15 pixels.
  ASSERT_TRUE(PumpUntil([&] { return Viewer->HScrollPos() == 45; })) << Viewer->HScrollPos();
  EXPECT_TRUE(PumpUntil([&] { return ShowsShiftedBy(45); })) << "the bar";
  EXPECT_EQ(Field->Left(), FieldLeft - 45);
  // Writes the reference and final pictures when a screenshot directory is given.
  if (const char* Shots = std::getenv("CORVANE_X11_SHOTS")) {
    WritePng(std::string(Shots) + "/sideways-0.png", TPixelImage{PW, PH, Before});
    WritePng(std::string(Shots) + "/sideways-45.png",
             TPixelImage{PW, PH, PanelOnServer(Form, Panel, W, &X11Fixture::ServerPixels)});
  }
}
