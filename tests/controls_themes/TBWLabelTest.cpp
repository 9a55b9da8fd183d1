// Panel objects, labels and the alignment panel: auto-height with each
// wrapping mode and margin, hover entered and left (the shared timer on the
// virtual clock), the parent's background, embossed disabled text, and the
// alignment panel's layout and content size.
#include <gtest/gtest.h>

#include <unistd.h>

#include "TBWPanelTestSupport.h"
#include "controls/themes/TBWAlignmentPanel.h"
#include "controls/themes/TBWLabel.h"
#include "platform/classes/forms/Timer.h"
#include "platform/classes/graphics/Font.h"
#include "platform/classes/stdctrls/Panel.h"

namespace {

// Counts measurements and hover events.
class TCountingLabel : public TTBWLabel {
public:
  using TTBWLabel::TTBWLabel;
  // Counts calls to MeasureTextHeight; tests reset it just before the step they measure.
  int Measures = 0;
  // When set, enter and leave events are appended here as "enter Name" / "leave Name" before the
  // base handlers run.
  std::vector<std::string>* Log = nullptr;

protected:
  void MeasureTextHeight(TCanvas* Canvas, int& Height) override
  {
    ++Measures;
    TTBWLabel::MeasureTextHeight(Canvas, Height);
  }
  void MouseEntered() override
  {
    if (Log)
      Log->push_back("enter " + Name());
    TTBWLabel::MouseEntered();
  }
  void MouseLeft() override
  {
    if (Log)
      Log->push_back("leave " + Name());
    TTBWLabel::MouseLeft();
  }
};

class LabelTest : public ::testing::Test, public TPanelFixture {
protected:
  // The form is shown and its pending messages handled before any label is added or the mouse is
  // moved.
  LabelTest()
  {
    Form->Show();
    THeadlessDisplay::PumpMessages();
  }
  // The label is created with the form as owner and the given parent, and is logging into Log. The
  // caption is set last, after the width and parent are in place.
  TCountingLabel* AddLabel(TWinControl* Parent, const std::string& Name, const std::string& Caption, int X, int Y,
                           int Width)
  {
    auto* label = new TCountingLabel(Form);
    label->SetName(Name);
    label->SetBounds(X, Y, Width, label->Height());
    label->SetParent(Parent);
    label->SetCaption(Caption);
    label->Log = &Log;
    return label;
  }
  // The height of one line of the form's font.
  int LineHeight()
  {
    // Measured on a screen DC with the form's font, the same font the labels use, so expected
    // heights follow the platform's metrics.
    HDC dc = GetDC(nullptr);
    TCanvas canvas;
    canvas.SetHandle(dc);
    canvas.SetFont(Form->Font());
    const int h = canvas.TextHeight("Ag");
    canvas.SetHandle(nullptr);
    ReleaseDC(nullptr, dc);
    return h;
  }
  int WidthOf(const std::string& Text)
  {
    HDC dc = GetDC(nullptr);
    TCanvas canvas;
    canvas.SetHandle(dc);
    canvas.SetFont(Form->Font());
    const int w = canvas.TextWidth(Text);
    canvas.SetHandle(nullptr);
    ReleaseDC(nullptr, dc);
    return w;
  }
  // Takes client coordinates of Control, converts them to screen coordinates for the headless
  // mouse, then delivers the resulting messages.
  void MoveTo(TControl* Control, int X, int Y)
  {
    const TPoint p = Control->ClientToScreen(TPoint(X, Y));
    Display->MoveMouse(p.x, p.y);
    THeadlessDisplay::PumpMessages();
  }
  std::vector<std::string> Log;
};

struct HeightCase {
  const char* Name;
  const char* Caption;
  TTextWrapping Wrapping;
  int WordsPerLineWidth;  // the label is as wide as this many "word " pieces
  int MarginTop, MarginBottom;
  bool Underline;
  int Lines;  // expected lines of text
};

// Each HeightCase builds one label and compares its height with lines * line height, plus both
// margins and one row for an underline.
class LabelHeightTable : public LabelTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(LabelHeightTable, FitsItsText)
{
  const HeightCase& c = GetParam();
  auto* label = AddLabel(Form, "L", "", 10, 10, 10);
  label->SetWrapping(c.Wrapping);
  label->Margins()->SetTop(c.MarginTop);
  label->Margins()->SetBottom(c.MarginBottom);
  label->SetUnderline(c.Underline);
  // The width fits WordsPerLineWidth words plus 2 pixels. For 2: "word" + "word " + 2 holds "word
  // word" but not a third word.
  label->SetWidth(WidthOf("word") + (c.WordsPerLineWidth - 1) * WidthOf("word ") + 2);
  label->SetCaption(c.Caption);
  EXPECT_EQ(label->Height(), c.Lines * LineHeight() + c.MarginTop + c.MarginBottom + (c.Underline ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(
    Label, LabelHeightTable,
    ::testing::Values(HeightCase{"EmptyKeepsOneLine", "", twWrap, 1, 0, 0, false, 1},
                      HeightCase{"LoneAmpersandKeepsOneLine", "&", twWrap, 1, 0, 0, false, 1},
                      HeightCase{"WrapsAWordPerLine", "word word word", twWrap, 1, 0, 0, false, 3},
                      HeightCase{"WrapsTwoWordsPerLine", "word word word", twWrap, 2, 0, 0, false, 2},
                      HeightCase{"NoWrappingIsOneLine", "word word word", twNone, 1, 0, 0, false, 1},
                      HeightCase{"EllipsisIsOneLine", "word word word", twEndEllipsis, 1, 0, 0, false, 1},
                      HeightCase{"PathEllipsisIsOneLine", "word/word/word", twPathEllipsis, 1, 0, 0, false, 1},
                      HeightCase{"MarginsAddToTheHeight", "word word", twWrap, 1, 3, 5, false, 2},
                      HeightCase{"UnderlineTakesOneRow", "word", twWrap, 1, 0, 0, true, 1}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(LabelTest, ANarrowedLabelGrowsAtOnce)
{
  auto* holder = new TTBWAlignmentPanel(Form);
  holder->SetBounds(10, 10, 300, 100);
  holder->SetParent(Form);
  auto* label = AddLabel(holder, "L", "word word word", 0, 0, 300);
  label->SetAlign(alTop);
  EXPECT_EQ(label->Height(), LineHeight());
  // The label fills the holder's width through alTop. Narrowing the holder to one word must
  // re-wrap to three lines at once, with no message pumping in between.
  holder->SetWidth(WidthOf("word") + 2);
  EXPECT_EQ(label->Width(), WidthOf("word") + 2);
  EXPECT_EQ(label->Height(), 3 * LineHeight());
}

TEST_F(LabelTest, AnAmpersandShownAsACharacterTakesItsRoomInTheWrapping)
{
  // "a&b" without prefixes is three characters: with the width of "a&b"
  // minus one pixel it needs a second line only when measured as shown.
  auto* label = AddLabel(Form, "L", "", 10, 10, 10);
  // Accelerator prefixes are off, so the ampersand is drawn and measured as a character. The
  // width, one pixel short of the whole caption, forces a second line.
  label->SetShowAccelChar(false);
  label->SetWidth(WidthOf("wor& word") - 1);
  label->SetCaption("wor& word");
  EXPECT_EQ(label->Height(), 2 * LineHeight());
}

TEST_F(LabelTest, AssigningMarginsCopiesThemAndMeasuresOnce)
{
  auto* a = AddLabel(Form, "A", "text", 10, 10, 100);
  auto* b = AddLabel(Form, "B", "text", 10, 60, 100);
  a->Margins()->SetLeft(1);
  a->Margins()->SetTop(2);
  a->Margins()->SetRight(3);
  a->Margins()->SetBottom(4);
  b->Measures = 0;
  // Assigning copies the four values and measures once. The height gains top 2 plus bottom 4, so
  // one line + 6.
  b->SetMargins(a->Margins());
  EXPECT_EQ(b->Measures, 1);
  EXPECT_EQ(TRect(b->Margins()->Left(), b->Margins()->Top(), b->Margins()->Right(), b->Margins()->Bottom()),
            TRect(1, 2, 3, 4));
  EXPECT_EQ(b->Height(), LineHeight() + 6);
}

// Hover is shared among panel objects: moving directly from A to B must close A before opening B,
// and the shared hovered object ends up as B.
TEST_F(LabelTest, MovingStraightOntoAnotherLabelLeavesTheFirstBeforeEnteringTheSecond)
{
  auto* a = AddLabel(Form, "A", "first", 10, 10, 80);
  auto* b = AddLabel(Form, "B", "second", 90, 10, 80);
  MoveTo(a, 5, 5);
  MoveTo(b, 5, 5);
  EXPECT_EQ(Log, (std::vector<std::string>{"enter A", "leave A", "enter B"}));
  EXPECT_EQ(TTBWPanelObject::HoveredObject(), b);
}

TEST_F(LabelTest, LeavingWithoutAFurtherMessageIsNoticedByTheTimer)
{
  auto* a = AddLabel(Form, "A", "first", 10, 10, 80);
  MoveTo(a, 5, 5);
  ASSERT_TRUE(a->Hovered());
  ASSERT_TRUE(TTBWPanelObject::HoverTimer()->Enabled());
  // The form hears the move, the label does not.
  MoveTo(Form, 300, 300);
  EXPECT_TRUE(a->Hovered());
  // On the virtual clock, 124 ms is not enough for the hover timer to notice the mouse left; one
  // more millisecond, 125 in all, is. Then the label leaves, the timer stops and nothing is
  // hovered.
  THeadlessDisplay::Advance(124);
  THeadlessDisplay::PumpMessages();
  EXPECT_TRUE(a->Hovered());
  THeadlessDisplay::Advance(1);
  THeadlessDisplay::PumpMessages();
  EXPECT_FALSE(a->Hovered());
  EXPECT_EQ(Log, (std::vector<std::string>{"enter A", "leave A"}));
  EXPECT_FALSE(TTBWPanelObject::HoverTimer()->Enabled());
  EXPECT_EQ(TTBWPanelObject::HoveredObject(), nullptr);
}

// A press captures the mouse: dragging off the label leaves it with the
// move itself, before the timer could notice, and the release still clicks
// only over the label.
TEST_F(LabelTest, DraggingOffAPressedLabelLeavesItAtOnce)
{
  // TClickCounter is a local object whose method is bound as the label's click handler.
  auto* a = AddLabel(Form, "A", "first", 10, 10, 80);
  struct TClickCounter {
    int Count = 0;
    void Clicked(TObject*) { ++Count; }
  } counter;
  a->OnClick = TNotifyEvent(&counter, &TClickCounter::Clicked);
  MoveTo(a, 5, 5);
  Display->Press();
  THeadlessDisplay::PumpMessages();
  // Captured by the press, the label gets the move off itself and leaves at once, without waiting
  // for the timer.
  MoveTo(Form, 300, 300);
  EXPECT_FALSE(a->Hovered());
  EXPECT_EQ(Log, (std::vector<std::string>{"enter A", "leave A"}));
  Display->Release();
  THeadlessDisplay::PumpMessages();
  // Released off the label, the press gives no click; a fresh press and release over the label
  // gives exactly one.
  EXPECT_EQ(counter.Count, 0);
  MoveTo(a, 5, 5);
  Display->Press();
  Display->Release();
  THeadlessDisplay::PumpMessages();
  EXPECT_EQ(counter.Count, 1);
}

TEST_F(LabelTest, DisablingTheHoveredObjectLeavesIt)
{
  auto* a = AddLabel(Form, "A", "first", 10, 10, 80);
  MoveTo(a, 5, 5);
  // Disabling alone, with no mouse move, must log the leave and clear the shared hovered object.
  a->SetEnabled(false);
  EXPECT_FALSE(a->Hovered());
  EXPECT_EQ(Log, (std::vector<std::string>{"enter A", "leave A"}));
  EXPECT_EQ(TTBWPanelObject::HoveredObject(), nullptr);
}

// The hover timer is shared and exists only while labels exist. Deleting the hovered label clears
// the hover and stops the timer; deleting the last one frees it.
TEST_F(LabelTest, TheTimerLivesWithThePanelObjects)
{
  auto* a = AddLabel(Form, "A", "first", 10, 10, 80);
  auto* b = AddLabel(Form, "B", "second", 90, 10, 80);
  MoveTo(b, 5, 5);
  ASSERT_NE(TTBWPanelObject::HoverTimer(), nullptr);
  delete b;
  EXPECT_EQ(TTBWPanelObject::HoveredObject(), nullptr);
  EXPECT_FALSE(TTBWPanelObject::HoverTimer()->Enabled());
  delete a;
  EXPECT_EQ(TTBWPanelObject::HoverTimer(), nullptr);
}

TEST_F(LabelTest, TheAcceleratorFocusesTheFocusControl)
{
  auto* label = AddLabel(Form, "L", "&Nom", 10, 10, 80);
  auto* target = new TTBWAlignmentPanel(Form);
  target->SetBounds(10, 40, 50, 20);
  target->SetParent(Form);
  target->SetTabStop(true);
  label->SetFocusControl(target);
  // CM_DIALOGCHAR returns 1 and focuses the target for the accelerator letter of "&Nom", 'n', and
  // 0 for any other letter.
  EXPECT_EQ(label->Perform(CM_DIALOGCHAR, 'n', 0), 1);
  EXPECT_TRUE(target->Focused());
  EXPECT_EQ(label->Perform(CM_DIALOGCHAR, 'x', 0), 0);
  label->SetShowAccelChar(false);
  // With accelerator characters off, the same letter no longer matches.
  EXPECT_EQ(label->Perform(CM_DIALOGCHAR, 'n', 0), 0);
  // Deleting the focus control clears the label's reference to it.
  delete target;
  EXPECT_EQ(label->FocusControl(), nullptr);
}

TEST_F(LabelTest, AlignmentPanelLaysItsChildrenOutInsideItsMargins)
{
  auto* panel = new TTBWAlignmentPanel(Form);
  panel->SetBounds(10, 10, 200, 150);
  panel->SetParent(Form);
  panel->Margins()->SetLeft(4);
  panel->Margins()->SetTop(6);
  panel->Margins()->SetRight(8);
  panel->Margins()->SetBottom(10);
  auto* top = AddLabel(panel, "Top", "title", 0, 0, 50);
  top->SetAlign(alTop);
  auto* bottom = new TPanel(Form);
  bottom->SetHeight(20);
  bottom->SetParent(panel);
  bottom->SetAlign(alBottom);
  auto* client = new TPanel(Form);
  client->Constraints()->SetMinHeight(30);
  client->Constraints()->SetMinWidth(40);
  client->SetParent(panel);
  client->SetAlign(alClient);
  const int lh = LineHeight();
  // Margins 4, 6, 8, 10 leave x from 4 to 200 - 8 = 192 and y from 6 to 150 - 10 = 140. The bottom
  // panel takes 120..140 and the client fills between the title and 120.
  EXPECT_EQ(top->BoundsRect(), TRect(4, 6, 192, 6 + lh));
  EXPECT_EQ(bottom->BoundsRect(), TRect(4, 120, 192, 140));
  EXPECT_EQ(client->BoundsRect(), TRect(4, 6 + lh, 192, 120));
  // Content size adds the margins to the sizes the children need, using the client's minimum
  // constraints. Height: 6 + 10 + lh + 20 + 30; width: 4 + 8 + 40.
  EXPECT_EQ(panel->ContentHeight(), 6 + 10 + lh + 20 + 30);
  EXPECT_EQ(panel->ContentWidth(), 4 + 8 + 40);
  // A hidden child takes no room; a changed margin moves the children at once.
  bottom->Hide();
  EXPECT_EQ(panel->ContentHeight(), 6 + 10 + lh + 30);
  panel->Margins()->SetTop(0);
  EXPECT_EQ(top->Top(), 0);
}

// The picture: a docked panel holding an alignment panel with labels, one
// underlined, one disabled, and a coloured panel object.
TEST_F(LabelTest, LabelsOnAPanelShowTheirParentsBackground)
{
  auto* dock = AddDock(dpLeft);
  auto* host = AddPanel(dock, "Affichage");
  host->SetDockedWidth(180);
  auto* panel = new TTBWAlignmentPanel(Form);
  panel->SetParent(host);
  panel->SetAlign(alClient);
  panel->Margins()->SetLeft(6);
  panel->Margins()->SetTop(6);
  panel->Margins()->SetRight(6);
  auto* title = AddLabel(panel, "Title", "Affichage des &contacts", 0, 0, 100);
  title->SetAlign(alTop);
  title->SetUnderline(true);
  title->SetUnderlineColor(TColor(0x000000C0));
  auto* body = AddLabel(panel, "Body", "Un texte assez long pour passer à la ligne plusieurs fois", 0, 0, 100);
  body->SetAlign(alTop);
  body->Margins()->SetTop(4);
  auto* off = AddLabel(panel, "Off", "Désactivé", 0, 0, 100);
  off->SetAlign(alTop);
  off->SetEnabled(false);
  auto* swatch = new TTBWAlignmentPanel(Form);
  swatch->SetParent(panel);
  swatch->SetAlign(alTop);
  swatch->SetHeight(16);
  swatch->SetColor(TColor(0x0080C0F0));
  // Forces every child to be erased and painted now, so the pixel reads below see finished
  // pictures.
  RedrawWindow(Form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  THeadlessDisplay::PumpMessages();
  // A screenshot is written only when PANEL_PICTURE_DIR is set; the file name carries the process
  // id.
  if (const char* dir = std::getenv("PANEL_PICTURE_DIR")) {
    EXPECT_TRUE(Display->Screenshot(Form->Handle(), std::string(dir) + "/labels-" + std::to_string(getpid()) + ".png"));
  }

  // Reads a pixel in a control's client coordinates through that control's own window DC.
  auto pixel = [](TWinControl* Control, int X, int Y) {
    HDC dc = GetDC(Control->Handle());
    COLORREF c = GetPixel(dc, X, Y);
    ReleaseDC(Control->Handle(), dc);
    return c;
  };
  const COLORREF panelColor = ColorToRGB(Theme->PanelColor);
  // Near the title's right edge, away from the text, the label shows the panel colour rather than
  // a background of its own.
  EXPECT_EQ(pixel(title, title->Width() - 2, 1), panelColor);
  EXPECT_EQ(pixel(panel, 2, 2), panelColor);
  EXPECT_EQ(pixel(swatch, 3, 3), ColorToRGB(TColor(0x0080C0F0)));
  // The underline occupies the title's bottom row in the underline colour.
  EXPECT_EQ(pixel(title, 3, title->Height() - 1), ColorToRGB(TColor(0x000000C0)));
  // Embossed: highlight and shadow, no text colour.
  int highlight = 0, shadow = 0, black = 0;
  // Each pixel of the disabled label is counted as highlight, shadow or black; embossing must give
  // some of the first two and none of the last.
  for (int y = 0; y < off->Height(); ++y)
    for (int x = 0; x < off->Width(); ++x) {
      const COLORREF c = pixel(off, x, y);
      highlight += c == ColorToRGB(clBtnHighlight);
      shadow += c == ColorToRGB(clBtnShadow);
      black += c == 0;
    }
  EXPECT_GT(highlight, 0);
  EXPECT_GT(shadow, 0);
  EXPECT_EQ(black, 0);
}

}  // namespace

// A mirrored layout puts a left-aligned caption at the right edge and a
// right-aligned one at the left; reading right to left alone keeps the side.
TEST_F(LabelTest, AMirroredLabelShowsItsCaptionOnTheOtherSide)
{
  struct TCase {
    TBiDiMode Mode;
    TAlignment Alignment;
    bool RightHalf;
  };
  const TCase cases[] = {
      {bdLeftToRight, taLeftJustify, false},         {bdRightToLeft, taLeftJustify, true},
      {bdRightToLeft, taRightJustify, false},        {bdRightToLeftReadingOnly, taLeftJustify, false},
      {bdRightToLeftNoAlign, taRightJustify, true},
  };
  auto* label = AddLabel(Form, "Sens", "Texte", 10, 10, 200);
  label->SetWrapping(twNone);
  // SCOPED_TRACE reports the case index. Repaint draws the new mode and alignment before the
  // window DC is read.
  for (const TCase& c : cases) {
    SCOPED_TRACE(int(&c - cases));
    label->SetBiDiMode(c.Mode);
    label->SetAlignment(c.Alignment);
    label->Repaint();
    HDC dc = GetDC(label->Handle());
    int first = -1, last = -1;
    // Columns are scanned left to right and each stops at its first black pixel, giving the first
    // and last columns that hold any text.
    for (int x = 0; x < label->Width(); ++x)
      for (int y = 0; y < label->Height(); ++y)
        if (GetPixel(dc, x, y) == 0) {
          first = first < 0 ? x : first;
          last = x;
          break;
        }
    ReleaseDC(label->Handle(), dc);
    ASSERT_GE(first, 0);
    if (c.RightHalf)
      EXPECT_GT(first, label->Width() / 2);
    else
      EXPECT_LT(last, label->Width() / 2);
  }
}

// A label or an alignment panel dragged with DragKind dkDock tells its
// start and end: dropped on a dock site it moves there and the end names
// the site; let go anywhere else it stays and the end names no target.
TEST_F(LabelTest, LabelAndAlignmentPanelTellTheirDocking)
{
  // Collects the OnStartDock and OnEndDock calls as text, naming the sender at start and either
  // the target with its coordinates or "none" at the end.
  struct TDockLog {
    std::string Text;
    void Start(TObject* sender, TDragDockObject*&) { Text += static_cast<TComponent*>(sender)->Name() + " start;"; }
    void End(TObject*, TObject* target, int x, int y)
    {
      Text += target ? "end " + static_cast<TComponent*>(target)->Name() + " " + std::to_string(x) + "," +
                           std::to_string(y) + ";"
                     : "end none;";
    }
  };
  auto* site = new TPanel(Form);
  site->SetName("Site");
  site->SetBounds(10, 150, 200, 80);
  site->SetParent(Form);
  site->SetDockSite(true);
  TControl* objects[] = {AddLabel(Form, "Label", "dock", 10, 10, 60), new TTBWAlignmentPanel(Form)};
  objects[1]->SetName("AlignPanel");
  objects[1]->SetBounds(100, 10, 60, 30);
  objects[1]->SetParent(Form);
  for (TControl* object : objects) {
    SCOPED_TRACE(object->Name());
    // The off-site drop runs first, so the object is still on the form at its original place when
    // the on-site drop starts.
    for (bool onSite : {false, true}) {
      TDockLog log;
      object->SetDragMode(dmAutomatic);
      object->SetDragKind(dkDock);
      object->OnStartDock = TStartDockEvent(&log, &TDockLog::Start);
      object->OnEndDock = TEndDockEvent(&log, &TDockLog::End);
      const TRect before = object->BoundsRect();
      MoveTo(object, 5, 5);
      Display->Press();
      THeadlessDisplay::PumpMessages();
      // Pressed at (5, 5) and moved to (40, 5), the mouse travels 35 pixels, enough to start the
      // drag.
      MoveTo(object, 40, 5);  // past the threshold
      if (onSite)
        MoveTo(site, 20, 30);
      else
        MoveTo(Form, 250, 100);
      Display->Release();
      THeadlessDisplay::PumpMessages();
      EXPECT_FALSE(object->Dragging());
      if (onSite) {
        EXPECT_EQ(log.Text, object->Name() + " start;end Site 20,30;");
        EXPECT_EQ(object->Parent(), site);
        // Dropped at (20, 30) in the site while held at (5, 5), the object lands at (15, 25) and
        // keeps its size; OnEndDock reports the site coordinates 20,30.
        EXPECT_EQ(object->BoundsRect(), TRect(15, 25, 15 + before.Width(), 25 + before.Height()));
      } else {
        EXPECT_EQ(log.Text, object->Name() + " start;end none;");
        EXPECT_EQ(object->Parent(), Form);
        EXPECT_EQ(object->BoundsRect(), before);
      }
    }
  }
}
