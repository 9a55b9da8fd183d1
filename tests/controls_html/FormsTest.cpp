// Forms: controls of the class library made from the elements, placed on the
// paint panel where their section paints and moving with the document; the
// exact submission pairs; typing, ticking, choosing and radio arrows driven
// by synthetic input; change events; reset; sizes; a rendered form.
#include <gtest/gtest.h>

#include "TestFonts.h"
#include "controls/html/builder/HtmlBuilder.h"
#include "controls/html/document/SectionList.h"
#include "controls/html/forms/DocumentForms.h"
#include "controls/html/forms/FormVariants.h"
#include "controls/html/forms/FormWidgets.h"
#include "controls/html/forms/PanelObj.h"
#include "controls/html/text/TextMeasure.h"
#include "platform/base/StringRoutines.h"
#include "platform/classes/classes.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/win/gdi/Screenshot.h"
#include "platform/win/win.h"
#include "tests/support/GoldenImage.h"

namespace {

// The paint panel: it paints the document, as the viewer's does.
class TDocumentPanel : public TPanel {
public:
  using TPanel::TPanel;
  // The document this panel paints, or null until Layout sets it; TearDown clears it before the
  // document is freed, and Paint checks it so a paint without a document draws only the
  // background.
  TSectionList* Doc = nullptr;

protected:
  // Paints the panel's own background first, then the whole client rectangle of the document onto
  // the panel's canvas, which is also where the document places its control windows.
  void Paint() override
  {
    TPanel::Paint();
    if (!Doc)
      return;
    const TRect All{0, 0, Width(), Height()};
    Doc->Draw(Canvas()->Handle(), All);
  }
};

// Each test gets a headless display with a virtual clock, a 360 by 300 form holding one document
// panel of the same size, and a new section list whose forms record every submission in Submitted.
class FormsTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // The display, the clock and the application are all set up before the form or any other
    // window is made.
    Display = THeadlessDisplay::Use();
    THeadlessDisplay::UseVirtualClock();
    THeadlessDisplay::Advance(5000);
    Application()->Initialize();
    Form = TCustomForm::Create<TForm>(Application());
    Form->SetBounds(0, 0, 360, 300);
    Panel = new TDocumentPanel(Form);
    Panel->SetParent(Form);
    Panel->SetBevelOuter(bvNone);
    Panel->SetColor(0xFFFFFF);
    Panel->SetBounds(0, 0, 360, 300);
    Form->Show();
    // Every test starts from a new document measured with the fixed test fonts; SetDefaults
    // supplies its base fonts, size and colours.
    Doc = std::make_unique<TSectionList>(TestFonts());
    Doc->SetDefaults("Times New Roman", "Courier New", 0, 12, 0xFF0000, 0x800080, 0x0000FF, 0xFFFFFF);
    // Giving the document the panel lets its forms put their control windows on the panel when the
    // document is drawn.
    Doc->PaintPanel = Panel;
    // Submissions are appended in order; LastPairs reads the newest one.
    Doc->Forms->OnSubmit = [this](const TFormSubmission& S) { Submitted.push_back(S); };
  }
  void TearDown() override
  {
    // The panel forgets the document before the document is freed, and the form, which owns the
    // panel, goes last, with a pump to finish its destruction.
    Panel->Doc = nullptr;
    Doc.reset();
    Form->Free();
    Application()->ProcessMessages();
  }

  // Builds the document, lays it out at Width and paints it, which places the controls.
  void Load(const std::string& Html, int Width = 360)
  {
    // Parses into the existing document without clearing it; tests that load a second page call
    // Doc->Clear() first.
    ParseHtmlIntoSections(Html, *Doc);
    Layout(Width);
  }
  void Layout(int Width)
  {
    // Lays out at Width against a view 300 high, then draws once into an off-screen bitmap of that
    // size; the pixels are thrown away, and only the placing of the controls done by the draw is
    // kept.
    Doc->DoLogic(Width, 300);
    Panel->Doc = Doc.get();
    HDC DC = CreateCompatibleDC(nullptr);
    HBITMAP Bitmap = CreateBitmap(Width, 300, 1, 32, nullptr);
    HGDIOBJ Old = SelectObject(DC, Bitmap);
    Doc->Draw(DC, {0, 0, Width, 300});
    SelectObject(DC, Old);
    DeleteObject(Bitmap);
    DeleteDC(DC);
    // The pump lets the moved control windows handle their messages before the test reads their
    // positions.
    Application()->ProcessMessages();
  }
  // A paint of the band [Top, Bottom) of the panel alone.
  void PaintOnly(int Top, int Bottom)
  {
    // No layout is done here and the bitmap is always 360 wide; only the clip band changes, so a
    // test can see which controls a partial paint places.
    HDC DC = CreateCompatibleDC(nullptr);
    HBITMAP Bitmap = CreateBitmap(360, 300, 1, 32, nullptr);
    HGDIOBJ Old = SelectObject(DC, Bitmap);
    Doc->Draw(DC, {0, Top, 360, Bottom});
    SelectObject(DC, Old);
    DeleteObject(Bitmap);
    DeleteDC(DC);
    Application()->ProcessMessages();
  }
  // Controls in document order; at() throws on an index past the end, so a wrong index fails the
  // test rather than reading beyond the list.
  TFormControlObj* Control(std::size_t I) { return Doc->Forms->ControlList.at(I); }
  template <class T> T* As(std::size_t I) { return dynamic_cast<T*>(Control(I)); }
  void Pump() { Application()->ProcessMessages(); }
  // The key goes to whatever window has focus, and the pump lets that window handle it before the
  // next step.
  void Key(BYTE Vk)
  {
    Display->PressKey(Vk);
    Pump();
  }
  // Clicks the centre of C; its client point is turned into screen coordinates because the display
  // takes screen positions.
  void ClickControl(TWinControl* C)
  {
    TPoint P(C->Width() / 2, C->Height() / 2);
    ClientToScreen(C->Handle(), &P);
    Display->Click(P.x, P.y);
    Pump();
  }
  // An empty vector both when nothing has been submitted and when the newest submission had no
  // pairs.
  std::vector<std::string> LastPairs() const
  {
    return Submitted.empty() ? std::vector<std::string>{} : Submitted.back().Pairs;
  }

  THeadlessDisplay* Display = nullptr;
  TForm* Form = nullptr;
  TDocumentPanel* Panel = nullptr;
  std::unique_ptr<TSectionList> Doc;
  std::vector<TFormSubmission> Submitted;
};

using Pairs = std::vector<std::string>;

}  // namespace

TEST_F(FormsTest, TypingThenSubmittingByButtonAndByEnter)
{
  // The form's action, target and enctype pass through as written, while the method attribute is
  // cut down as the assertion below states.
  Load("<form action=\"go.cgi\" method=\"postal\" target=t enctype=e>"
       "<input name=q value=ab><input type=submit name=s value=Send></form>");
  auto* Edit = As<TEditFormControlObj>(0);
  auto* Button = As<TButtonFormControlObj>(1);
  ASSERT_TRUE(Edit && Button);
  EXPECT_GT(Edit->Control()->Left(), 0) << "placed on the page by the paint";
  Edit->Control()->SetFocus();
  // End moves the caret past the preset ab, so the typed text is appended and the field reads
  // abcé.
  Key(VK_END);
  Display->TypeText("cé");
  Pump();
  // The submit button's click adds its own pair after the field's, in document order.
  ClickControl(Button->Control());
  ASSERT_EQ(Submitted.size(), 1u);
  EXPECT_EQ(Submitted[0].Pairs, (Pairs{"q=abcé", "s=Send"}));
  EXPECT_EQ(Submitted[0].Action, "go.cgi");
  EXPECT_EQ(Submitted[0].Method, "post") << "four characters at most";
  EXPECT_EQ(Submitted[0].Target, "t");
  EXPECT_EQ(Submitted[0].EncType, "e");
  // Enter in the field submits without the button's pair, and is not typed.
  Edit->Control()->SetFocus();
  Key(VK_RETURN);
  ASSERT_EQ(Submitted.size(), 2u);
  EXPECT_EQ(Submitted[1].Pairs, (Pairs{"q=abcé"}));
  EXPECT_EQ(Edit->Control()->Text(), "abcé");
  EXPECT_EQ(Submitted[1].Method, "post");
}

// Each case is loaded into a cleared document inside its own form and submitted directly, with no
// button clicked, so only the fields' own pairs appear.
TEST_F(FormsTest, SubmissionPairsOfEveryKind)
{
  struct TCase {
    const char* Html;
    Pairs Expected;
  } Cases[] = {
      {"<input name=a value=1 disabled><input name=b value=2>", {"b=2"}},
      {"<input type=checkbox name=c checked><input type=checkbox name=d value=x>", {"c=on"}},
      {"<input type=hidden name=h value=\"v w\">", {"h=v w"}},
      {"<input type=password name=p value=secret>", {"p=secret"}},
      {"<select name=s><option value=1>one<option>two</select>", {"s=1"}},
      {"<select name=s><option>one<option selected> two </select>", {"s=two"}},
      {"<select name=m multiple><option selected>a<option>b<option selected value=C>c</select>", {"m=a", "m=C"}},
      {"<select name=l size=3><option>a<option>b<option>c</select>", {"l=a"}},
      {"<input type=radio name=r value=1 checked><input type=radio name=r value=2 checked>", {"r=2"}},
      {"<textarea name=t>x &amp; y\nz</textarea>", {"t=x & y\r\nz"}},
      {"<input type=file name=f value=preset>", {"f="}},  // a page does not choose the file
      {"<input name=\"\" value=\"\"><input type=reset><input type=button value=B>", {"="}},
  };
  for (const TCase& C : Cases) {
    Doc->Clear();
    Submitted.clear();
    Load(std::string("<form>") + C.Html + "</form>");
    // Guards the back() call below, so a case that made no form fails here with its markup in the
    // message.
    ASSERT_FALSE(Doc->Forms->FormList.empty()) << C.Html;
    Doc->Forms->FormList.back()->Submit();
    EXPECT_EQ(LastPairs(), C.Expected) << C.Html;
  }
}

// A page in windows-1252: its values show as the characters they are, and
// what it submits is in its own code page again.
TEST_F(FormsTest, APageInAnotherCodePageShowsItsValuesAndSubmitsInIt)
{
  // The META line sets the page's code page; the value, option, textarea and caption bytes are in
  // that code page, and the controls are expected to show them as UTF-8.
  Load("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">"
       "<form><input name=n value=\"caf\xe9\"><select name=s><option>\xe9t\xe9</select>"
       "<textarea name=t>\xe0 bient\xf4t</textarea><input type=submit name=b value=\"Envoy\xe9\"></form>");
  auto* Edit = As<TEditFormControlObj>(0);
  auto* Button = As<TButtonFormControlObj>(3);
  ASSERT_TRUE(Edit && Button);
  EXPECT_EQ(Edit->Control()->Text(), "caf\xc3\xa9");
  EXPECT_EQ(As<TComboFormControlObj>(1)->Combo()->Text(), "\xc3\xa9t\xc3\xa9");
  EXPECT_EQ(Button->Control()->Caption(), "Envoy\xc3\xa9");
  Edit->Control()->SetFocus();
  Key(VK_END);
  Display->TypeText("\xc3\xa8");  // typed: è
  Pump();
  ClickControl(Button->Control());
  // The typed UTF-8 character is sent back in the page's single-byte form, after the field's
  // original value; the select, textarea and button values are converted back the same way.
  EXPECT_EQ(LastPairs(), (Pairs{"n=caf\xe9\xe8", "s=\xe9t\xe9", "t=\xe0 bient\xf4t", "b=Envoy\xe9"}));
}

TEST_F(FormsTest, WithoutASubmitEventNothingHappens)
{
  // The field stands outside any form element, yet it still gets the first form in FormList, and
  // FormData reports its pairs even though Submit has no handler to call.
  Doc->Forms->OnSubmit = nullptr;
  Load("<input name=a value=1>");
  Doc->Forms->FormList[0]->Submit();  // no event: no effect, no fault
  EXPECT_EQ(Doc->Forms->FormData(), (std::vector<Pairs>{{"a=1"}}));
}

TEST_F(FormsTest, TickingChoosingAndResetRestores)
{
  Load("<form><input name=q value=start><input type=checkbox name=c value=on>"
       "<select name=s><option>one<option>two<option>three</select>"
       "<textarea name=t>orig</textarea><input type=reset></form>");
  // The five controls are expected in document order: edit, checkbox, select, textarea, reset
  // button.
  auto* Edit = As<TEditFormControlObj>(0);
  auto* Check = As<TCheckBoxFormControlObj>(1);
  auto* Combo = As<TComboFormControlObj>(2);
  auto* Text = As<TTextAreaFormControlObj>(3);
  auto* Reset = As<TButtonFormControlObj>(4);
  ASSERT_TRUE(Edit && Check && Combo && Text && Reset);
  Edit->Control()->SetFocus();
  Key(VK_END);
  // Typed after End, so the field becomes started; the click then ticks the checkbox.
  Display->TypeText("ed");
  ClickControl(Check->Control());
  Combo->Control()->SetFocus();
  // Two Down presses move the select from its first option to the third.
  Key(VK_DOWN);
  Key(VK_DOWN);
  Text->Control()->SetFocus();
  // The textarea's caret starts before its text, so new goes in front of orig.
  Display->TypeText("new ");
  Pump();
  Doc->Forms->FormList[0]->Submit();
  EXPECT_EQ(LastPairs(), (Pairs{"q=started", "c=on", "s=three", "t=new orig"}));
  ClickControl(Reset->Control());
  Doc->Forms->FormList[0]->Submit();
  // After reset every field has its loaded value again, and the unticked checkbox sends nothing.
  EXPECT_EQ(LastPairs(), (Pairs{"q=start", "s=one", "t=orig"}));
}

TEST_F(FormsTest, RadioGroupsByNameWithArrowKeys)
{
  Load("<form><input type=radio name=r value=1><input type=radio name=r value=2 checked>"
       "<input type=radio name=R value=3><input type=radio name=other value=4 checked></form>");
  auto R = [&](std::size_t I) { return As<TRadioButtonFormControlObj>(I); };
  ASSERT_TRUE(R(0) && R(1) && R(2) && R(3));
  // Index of whichever of the four radios holds focus, or -1 if none does.
  auto Focused = [&]() -> int {
    for (std::size_t I = 0; I < 4; ++I)
      if (R(I)->Control()->Focused())
        return int(I);
    return -1;
  };
  // The last of the group ("r" and "R": names compare without case).
  R(2)->Control()->SetFocus();
  // Right and Down move forward in the group, Left and Up move back, and neither goes past an end.
  Key(VK_RIGHT);
  EXPECT_EQ(Focused(), 2) << "not past the last";
  Key(VK_LEFT);
  EXPECT_EQ(Focused(), 1);
  Key(VK_UP);
  EXPECT_EQ(Focused(), 0);
  Key(VK_UP);
  EXPECT_EQ(Focused(), 0) << "not before the first";
  Key(VK_DOWN);
  EXPECT_EQ(Focused(), 1);
  // A click checks one and clears the rest of its group only; every other
  // button of the group, checked before or not, leaves the Tab order.
  ClickControl(R(0)->Control());
  EXPECT_TRUE(R(0)->Widget()->FormChecked());
  EXPECT_FALSE(R(1)->Widget()->FormChecked());
  EXPECT_TRUE(R(3)->Widget()->FormChecked());
  EXPECT_TRUE(R(0)->Control()->TabStop());
  EXPECT_FALSE(R(1)->Control()->TabStop());
  EXPECT_FALSE(R(2)->Control()->TabStop()) << "never checked, still left out";
  EXPECT_TRUE(R(3)->Control()->TabStop());
  Doc->Forms->FormList[0]->Submit();
  // Only checked buttons send: the r group now sends 1, and the other group keeps its 4.
  EXPECT_EQ(LastPairs(), (Pairs{"r=1", "other=4"}));
}

TEST_F(FormsTest, FormRadioButtonCheckedSetToItsValueDoesNothing)
{
  Load("<input type=radio name=r value=1 onclick=\"clicked\">");
  auto* R = As<TRadioButtonFormControlObj>(0);
  int Clicks = 0;
  Doc->Forms->OnObjectClick = [&](TFormControlObj*, const std::string& S) { Clicks += S == "clicked"; };
  // Unchecking a button that is already unchecked fires no click and leaves the window unchecked.
  R->Widget()->SetFormChecked(false);
  EXPECT_EQ(Clicks, 0);
  EXPECT_EQ(SendMessage(R->Control()->Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  // Checking it fires the onclick text once, checks the window and puts the button back in the Tab
  // order.
  R->Widget()->SetFormChecked(true);
  EXPECT_EQ(Clicks, 1);
  EXPECT_TRUE(R->Control()->TabStop());
  EXPECT_EQ(SendMessage(R->Control()->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
  // A second check is no change, so the count stays at one.
  R->Widget()->SetFormChecked(true);
  EXPECT_EQ(Clicks, 1);
  // The radio's window asks for the arrow keys, and for nothing else.
  EXPECT_EQ(R->Control()->Perform(WM_GETDLGCODE, 0, 0), LRESULT(DLGC_WANTARROWS));
}

TEST_F(FormsTest, ChangeFocusAndBlurEvents)
{
  Load("<input name=a onchange=changed onfocus=in onblur=out><input name=b>"
       "<select name=s multiple onchange=listchanged><option>x<option>y</select>");
  std::vector<std::string> Heard;
  // Each recorder prefixes the event's text with its kind, so an event with an empty text shows as
  // the bare kind, for example blur followed by a space.
  auto Recorder = [&](const char* Kind) {
    return [&Heard, Kind](TFormControlObj*, const std::string& S) { Heard.push_back(Kind + S); };
  };
  Doc->Forms->OnObjectChange = Recorder("change ");
  Doc->Forms->OnObjectFocus = Recorder("focus ");
  Doc->Forms->OnObjectBlur = Recorder("blur ");
  TFormControlObj* Notified = nullptr;
  Doc->Forms->OnControlFocus = [&](TFormControlObj* C) { Notified = C; };
  // Focusing the first field notifies OnControlFocus with that control and marks it Focused.
  Control(0)->Control()->SetFocus();
  EXPECT_EQ(Notified, Control(0));
  EXPECT_TRUE(Control(0)->Focused);
  // Leaving the field unchanged fires its focus and blur texts only.
  Control(1)->Control()->SetFocus();  // left without a change
  EXPECT_EQ(Heard, (Pairs{"focus in", "blur out"}));
  // Focus needs an on-focus text; blur fires with an empty one too.
  Control(0)->Control()->SetFocus();
  Display->TypeText("z");
  Pump();
  Control(1)->Control()->SetFocus();
  // Going back from b fires b's empty blur, then a's focus; leaving a after typing fires its
  // change before its blur.
  EXPECT_EQ(Heard, (Pairs{"focus in", "blur out", "blur ", "focus in", "change changed", "blur out"}));
  EXPECT_FALSE(Control(0)->Focused);
  // A list: its selection is compared item by item.
  Heard.clear();
  auto* List = As<TListBoxFormControlObj>(2);
  List->Control()->SetFocus();
  List->List()->SetSelected(1, true);
  Control(1)->Control()->SetFocus();
  // The list has no focus text, so gaining focus is silent; leaving b gives an empty blur, then
  // the changed selection fires the list's change before its own empty blur.
  EXPECT_EQ(Heard, (Pairs{"blur ", "change listchanged", "blur "}));
}

TEST_F(FormsTest, ClickEventsFireWithOrWithoutAnOnClickText)
{
  Load("<input type=button name=b value=Go><input type=checkbox name=c onclick=\"tick()\">");
  std::vector<std::string> Heard;
  Doc->Forms->OnObjectClick = [&](TFormControlObj* C, const std::string& S) { Heard.push_back(C->Name + ":" + S); };
  ClickControl(Control(0)->TheControl());
  ClickControl(Control(1)->TheControl());
  // Each entry is the control's Name and its click text, which is empty for the button that has no
  // onclick.
  EXPECT_EQ(Heard, (Pairs{"b:", "c:tick()"}));
}

TEST_F(FormsTest, ControlsMoveWithTheDocumentAndAreNotRemade)
{
  std::string Html = "<p>Top line</p>";
  for (int I = 0; I < 6; ++I)
    Html += "<p>Field <input name=f" + std::to_string(I) + "></p>";
  Load(Html);
  TWinControl* Third = Control(2)->Control();
  const int Left = Third->Left(), Top = Third->Top();
  // YPosition is the control's position in the document, and with no scroll it equals its window's
  // Top.
  EXPECT_EQ(Control(2)->YPosition(), Top);
  Doc->SetYOffset(30);
  Layout(360);
  // Scrolling by 30 moves the window up by exactly 30, and its Left stays the same.
  EXPECT_EQ(Third->Top(), Top - 30);
  EXPECT_EQ(Third->Left(), Left);
  // A narrower page: the same windows, moved.
  Doc->SetYOffset(0);
  // The panel's child count is taken before narrowing the page.
  const std::size_t Children = std::size_t(Panel->ControlCount());
  Layout(120);
  // The same window object and the same number of children after a layout at 120: the controls are
  // moved, not made again.
  EXPECT_EQ(Control(2)->Control(), Third);
  EXPECT_EQ(std::size_t(Panel->ControlCount()), Children);
}

TEST_F(FormsTest, AfterAScrollWhatThePaintDidNotPlaceLeavesThePage)
{
  // The box is a panel element beside the top field; forty lines push the bottom field below the
  // first 300 pixels.
  std::string Html = "<p><input name=top> <panel name=box></p>";
  for (int I = 0; I < 40; ++I)
    Html += "<p>line " + std::to_string(I) + "</p>";
  Html += "<p><input name=bottom></p>";
  Load(Html);
  TWinControl* Top = Control(0)->Control();
  TWinControl* Bottom = Control(1)->Control();
  ASSERT_EQ(Doc->Forms->PanelList.size(), 1u);
  TWinControl* Box = PanelAsWindow(Doc->Forms->PanelList[0]->Panel);
  EXPECT_TRUE(Box->Visible());
  // ParkedLeft is the left position of a window the paint has not placed on the page.
  ASSERT_NE(Top->Left(), TFormControlObj::ParkedLeft);
  ASSERT_EQ(Bottom->Left(), TFormControlObj::ParkedLeft) << "never painted yet";
  // A paint that does not follow a scroll leaves the windows where they are.
  PaintOnly(0, 40);
  EXPECT_NE(Top->Left(), TFormControlObj::ParkedLeft);
  // Scrolled to the end: the paint places the bottom field, and the top one,
  // which no paint placed since, leaves the page instead of staying over the text.
  Doc->SetYOffset(Doc->DocHeight - 300);
  PaintOnly(0, 300);
  EXPECT_EQ(Top->Left(), TFormControlObj::ParkedLeft);
  EXPECT_FALSE(Box->Visible()) << "a panel the paint did not place is hidden";
  EXPECT_NE(Bottom->Left(), TFormControlObj::ParkedLeft);
  // On the page a control's Top is its document position less the scroll offset.
  EXPECT_EQ(Bottom->Top(), Control(1)->YPosition() - Doc->YOff);
  // Two paints after one scroll: what either placed stays.
  Doc->SetYOffset(0);
  // The view is painted in two bands after a single scroll; the top field placed by the first band
  // is not parked by the second.
  PaintOnly(0, 40);
  PaintOnly(40, 300);
  EXPECT_NE(Top->Left(), TFormControlObj::ParkedLeft);
  EXPECT_TRUE(Box->Visible()) << "shown again where it is placed";
}

// A panel's window belongs to the paint panel: a NAME another panel of the
// page holds already is refused there and stays the element's own.
TEST_F(FormsTest, APanelNameTakenOnThePageIsTheElementsOnly)
{
  // Three panels, the second with a name the first already holds.
  Load("<panel name=p1><panel name=p1><panel name=p2>");
  const auto& Panels = Doc->Forms->PanelList;
  ASSERT_EQ(Panels.size(), 3u);
  for (TPanelObj* P : Panels)
    EXPECT_EQ(PanelAsWindow(P->Panel)->Owner(), Panel);
  EXPECT_EQ(PanelAsWindow(Panels[0]->Panel)->Name(), "p1");
  EXPECT_EQ(PanelAsWindow(Panels[1]->Panel)->Name(), "");
  // The duplicate keeps p1 as its element's Name while its window is left unnamed.
  EXPECT_EQ(Panels[1]->Name, "p1");
  EXPECT_EQ(PanelAsWindow(Panels[2]->Panel)->Name(), "p2");
}

TEST_F(FormsTest, SizesFromTheFontAndTheStyle)
{
  Load("<input size=10><input size=\"7, 2\"><input size=\"x, y\"><input size=\"4\" style=\"width: 80px\">"
       "<input type=checkbox><input type=radio><textarea rows=2 cols=4></textarea>"
       "<input type=submit value=Go><input size=2000000000>");
  const THtmlFontDesc& F = Control(0)->Font;
  // The width of the digit zero in the control's font is the unit of SIZE: a field is zero times
  // size plus 20, so size 10 is ten zeros plus 20.
  const int Zero = TextWidth(TestFonts(), F, u"0", 1);
  EXPECT_EQ(Control(0)->Width, Zero * 10 + 20);
  // A SIZE of "7, 2" uses only the number before the comma.
  EXPECT_EQ(Control(1)->Width, Zero * 7 + 20);
  EXPECT_EQ(Control(2)->Width, Zero * 20 + 20) << "no number before the comma and the space: 20";
  // A CSS width overrides SIZE.
  EXPECT_EQ(Control(3)->Width, 80);
  // Checkbox and radio sizes do not depend on the font: 13 by 13 and 13 by 14.
  EXPECT_EQ(Control(4)->Width, 13);
  EXPECT_EQ(Control(4)->Height, 13);
  EXPECT_EQ(Control(5)->Width, 13);
  EXPECT_EQ(Control(5)->Height, 14);
  const int H = TestFonts().Metrics(F).Height;
  // A textarea is its rows times the font height plus 5 plus 4, so two rows give 2H + 9.
  EXPECT_EQ(Control(6)->Height, H * 2 + 5 + 4);
  // A submit button is one line plus 8 high and its caption plus 20 wide.
  EXPECT_EQ(Control(7)->Height, H + 8);
  EXPECT_EQ(Control(7)->Width, TextWidth(TestFonts(), F, u"Go", 2) + 20);
  EXPECT_LE(Control(8)->Width, 32767) << "a huge SIZE is bounded";
}

// The controls show the element's font, the one their sizes are measured with.
TEST_F(FormsTest, ControlsShowTheElementsFont)
{
  const std::string Style = " style=\"font-family: 'Courier New'; font-size: 20px; font-style: italic; color: red\"";
  Load("<input name=a" + Style + "><input type=submit" + Style + "><select name=s" + Style + "><option>un</select>"
       "<textarea name=t" + Style + "></textarea>");
  for (std::size_t I = 0; I < 4; ++I) {
    // Four controls (edit, submit, select, textarea) are checked against the same style.
    const TFont* F = Control(I)->Control()->Font();
    EXPECT_EQ(F->Name(), Control(I)->Font.Name) << I;
    EXPECT_TRUE(SameText(F->Name(), "Courier New")) << I;
    // A 20px size shows as a font height of -20.
    EXPECT_EQ(F->Height(), -20) << I;
    EXPECT_TRUE(F->Style().Contains(fsItalic)) << I;
    // Only the low three bytes of the colour are compared.
    EXPECT_EQ(F->Color() & 0xFFFFFF, 0x0000FF) << I;
  }
}

TEST_F(FormsTest, StyleMarginsAreSpacesAndAPercentageWidthKeepsItsShare)
{
  Load("<input style=\"margin-left: 5px; margin-right: 6px\">"
       "<select style=\"margin-left: 4px\"><option>a</select>"
       "<textarea style=\"margin-right: 8px\"></textarea>"
       "<p><input style=\"width: 50%; margin-left: 10px\"></p>"
       "<p><input style=\"width: 100%; margin-left: 10px; margin-right: 10px\"></p>");
  // Left and right margins become the control's horizontal spaces.
  EXPECT_EQ(Control(0)->HSpaceL, 5);
  EXPECT_EQ(Control(0)->HSpaceR, 6);
  EXPECT_EQ(Control(1)->HSpaceL, 4);
  EXPECT_EQ(Control(2)->HSpaceR, 8);
  // The spaces stand beside the control on the page.
  const int Gap = Control(1)->Control()->Left() - (Control(0)->Control()->Left() + Control(0)->Width);
  EXPECT_EQ(Gap, 6 + 4);
  // Half of the line (the body's margins are 10 on each side of 360), and
  // all of it less the spaces; the shares stay through every layout.
  const int Line = 360 - 2 * 10;
  // The second pass runs after another Layout, showing that the share is kept rather than replaced
  // by the first width worked out.
  for (int Pass = 0; Pass < 2; ++Pass) {
    EXPECT_EQ(Control(3)->Width, Line / 2) << Pass;
    EXPECT_EQ(Control(4)->Width, Line - 20) << Pass;
    EXPECT_EQ(Control(3)->Control()->Width(), Line / 2) << Pass;
    Layout(360);
  }
}

TEST_F(FormsTest, APercentageWidthControlSetsNoMinimumInATable)
{
  // A control sized by its share of the line does not hold its cell open:
  // the table narrows with the page and the control with it.
  Load("<table border=1 width=100%><tr><td><input style=\"width: 90%\"></td></tr></table>", 360);
  // The control's width at 360, to compare after the page narrows.
  const int Wide = Control(0)->Width;
  Layout(120);
  EXPECT_LT(Control(0)->Width, Wide);
  // At 120 the control is narrower and fits within the page.
  EXPECT_LE(Control(0)->Width, 120);
}

TEST_F(FormsTest, ImageInputSendsTheClickOnce)
{
  Load("<form><input type=image name=map src=none.gif><input type=hidden name=h value=1></form>");
  auto* Image = As<TImageFormControlObj>(0);
  // The image input still gets a Picture with a source that does not exist.
  ASSERT_TRUE(Image && Image->Picture);
  // A click at (12, 7) submits at once, with name.x and name.y first and the other fields after.
  Image->ImageClicked(12, 7);
  EXPECT_EQ(LastPairs(), (Pairs{"map.x=12", "map.y=7", "h=1"}));
  Doc->Forms->FormList[0]->Submit();
  // A later plain submit does not repeat the coordinates.
  EXPECT_EQ(LastPairs(), (Pairs{"h=1"}));
  Doc->Clear();
  Load("<form><input type=image src=none.gif></form>");
  As<TImageFormControlObj>(0)->ImageClicked(3, 4);
  // With no name the coordinates are sent as plain x and y.
  EXPECT_EQ(LastPairs(), (Pairs{"x=3", "y=4"}));
}

TEST_F(FormsTest, HardWrapSendsTheLinesAsShown)
{
  for (const char* Wrap : {"hard", "soft"}) {
    Doc->Clear();
    Load(std::string("<form><textarea name=t cols=3 wrap=") + Wrap + ">alpha beta</textarea></form>");
    auto* T = As<TTextAreaFormControlObj>(0);
    ASSERT_TRUE(T);
    // The window is narrowed after layout so the text wraps inside it; only hard wrap sends that
    // break, as CRLF after the space that ends the first line.
    T->Control()->SetBounds(0, 0, 70, 80);  // two words do not fit on one line
    Doc->Forms->FormList[0]->Submit();
    const std::string Expected = std::string(Wrap) == "hard" ? "t=alpha \r\nbeta" : "t=alpha beta";
    EXPECT_EQ(LastPairs(), (Pairs{Expected})) << Wrap;
  }
}

TEST_F(FormsTest, AFileInputHandsItsEditToTheBrowseEvent)
{
  // A file input gives two controls in order: the edit, then the browse button.
  Load("<input type=file name=up>");
  auto* Edit = As<TEditFormControlObj>(0);
  auto* Browse = As<TButtonFormControlObj>(1);
  ASSERT_TRUE(Edit && Browse);
  EXPECT_EQ(Browse->Control()->Caption(), "Browse...");
  // The handler gets the edit's text by reference and its change becomes the edit's text; the edit
  // starts empty here, so only the appended part shows.
  Doc->Forms->OnFileBrowse = [](TFormControlObj*, std::string& Name) { Name += "/chosen.txt"; };
  ClickControl(Browse->Control());
  EXPECT_EQ(Edit->Edit()->Text(), "/chosen.txt");
}

TEST_F(FormsTest, AFormWithEveryKind)
{
  Load("<form><p>Nom <input name=n value=\"Jean\"> Code <input type=password name=p value=abc size=6></p>"
       "<p><input type=checkbox name=c checked> case <input type=radio name=r checked> un "
       "<input type=radio name=r> deux <input type=hidden name=h value=1></p>"
       "<p><select name=s><option>rouge<option>vert</select> "
       "<select name=l size=3 multiple><option selected>a<option>b<option selected>c</select> "
       "<textarea name=t rows=3 cols=10>Bonjour</textarea></p>"
       "<p><input type=submit value=Envoyer> <input type=reset value=Effacer> <input type=button value=Autre> "
       "<input type=file name=f> <input type=image name=i src=none.gif alt=img width=24 height=24></p></form>",
       340);
  // The whole form and its children are redrawn at once, so the panel and every control window are
  // painted before the capture.
  Panel->Invalidate();
  RedrawWindow(Form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  HDC DC = GetDC(Panel->Handle());
  TPixelImage Picture = CaptureDC(DC);
  ReleaseDC(Panel->Handle(), DC);
  ASSERT_GE(Picture.Width, 340);
  ASSERT_GE(Picture.Height, 230);
  // Only the top-left 340 by 230 area is compared, copied row by row out of the wider capture.
  TPixelImage Part;
  Part.Width = 340;
  Part.Height = 230;
  for (int Y = 0; Y < Part.Height; ++Y)
    for (int X = 0; X < Part.Width; ++X)
      Part.Pixels.push_back(Picture.Pixels[std::size_t(Y * Picture.Width + X)]);
  const std::string Path = std::string(CORVANE_HTML_GOLDEN_DIR) + "/form-controls.png";
  // With CORVANE_UPDATE_GOLDENS set, the golden is rewritten from this run before the comparison,
  // which then compares the picture with itself.
  if (std::getenv("CORVANE_UPDATE_GOLDENS"))
    WritePng(Path, Part);
  std::string Message;
  EXPECT_TRUE(MatchesGolden(Part, Path, &Message)) << Message;
  // Every control sits on the page, and none overlaps the next on its line.
  TWinControl* Previous = nullptr;
  for (TFormControlObj* C : Doc->Forms->ControlList) {
    if (C->IsHidden())
      continue;
    TWinControl* W = C->Control();
    EXPECT_GE(W->Left(), 0) << C->Name;
    if (Previous && Previous->Top() == W->Top()) {
      EXPECT_GE(W->Left(), Previous->Left() + Previous->Width()) << C->Name;
    }
    Previous = W;
  }
}

TEST_F(FormsTest, TabIndexesOrderTheControlsByNumber)
{
  // Numbers of any width compare as numbers, not as text.
  Load("<input name=a tabindex=100000><input name=b tabindex=99999><input name=c tabindex=2>"
       "<input name=d tabindex=99999>");
  // Tab orders of the four fields, compared below.
  const int A = Control(0)->Control()->TabOrder(), B = Control(1)->Control()->TabOrder();
  const int C = Control(2)->Control()->TabOrder(), D = Control(3)->Control()->TabOrder();
  EXPECT_LT(C, B);
  EXPECT_LT(B, D) << "equal indexes keep document order";
  EXPECT_LT(D, A);
}
