// The check list box as the host's processor panel uses it: lines added,
// clicks in and out of the check area, space, "+" and "-", ItemChecked read
// back; radio and grayed cases; state kept across re-creation; the states
// stored through a placement's settings store; a golden picture of every
// check state.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "StreamedState.h"

#include "controls/utility/UtBitmapCells.h"
#include "controls/utility/controls/UtCheckListBox.h"
#include "controls/utility/placement/UtFormPlacement.h"
#include "controls/utility/storage/UtMemoryAppStorage.h"
#include "platform/classes/classes.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/win/win.h"
#include "tests/support/GoldenImage.h"

namespace {

class UtCheckListBoxTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    Display = THeadlessDisplay::Use();
    THeadlessDisplay::UseVirtualClock();
    THeadlessDisplay::Advance(10000);
    SetBuiltinFontOnly(true);
    Application()->Initialize();
    Form = TCustomForm::Create<TForm>(nullptr);
    Form->SetBounds(0, 0, 300, 240);
    Box = new TUtxCheckListBox(Form);
    Box->SetName("lstMsgProc");
    Box->SetParent(Form);
    Box->SetBounds(10, 10, 200, 150);
    Form->Show();
    Pump();
  }
  void TearDown() override
  {
    Form->Free();
    Pump();
    SetBuiltinFontOnly(false);
  }
  void Pump() { Application()->ProcessMessages(); }
  void AddProcessors()
  {
    for (const char* name : {"Quenbyfx", "Smileys", "Liens", "Horodatage"})
      Box->Items()->Add(name);
  }
  // A press on line i at x pixels from its left edge.
  void ClickLine(int i, int x)
  {
    TRect r = Box->ItemBounds(i);
    TPoint p = Box->ClientToScreen(TPoint(r.Left + x, (r.Top + r.Bottom) / 2));
    Display->Click(p.x, p.y, 0);
    THeadlessDisplay::Advance(1000);  // no double click with the next one
    Pump();
  }
  void Key(BYTE vk, DWORD ch)
  {
    Box->SetFocus();
    Display->PressKey(vk, ch);
    Pump();
  }
  std::vector<TCheckBoxState> States()
  {
    std::vector<TCheckBoxState> s;
    for (int i = 0; i < Box->Items()->Count(); ++i)
      s.push_back(Box->ItemState(i));
    return s;
  }

  THeadlessDisplay* Display = nullptr;
  TCustomForm* Form = nullptr;
  TUtxCheckListBox* Box = nullptr;
};

TEST_F(UtCheckListBoxTest, TheProcessorPanelTicksWithMouseAndKeys)
{
  AddProcessors();
  ASSERT_EQ(Box->Items()->Count(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(Box->ItemChecked(i));
    EXPECT_TRUE(Box->ItemEnabled(i));
  }
  EXPECT_EQ(Box->Items()->Strings(2), "Liens");
  try {
    Box->ItemChecked(4);
    ADD_FAILURE() << "no error for an index past the end";
  } catch (const EStringListError& e) {
    EXPECT_NE(std::string(e.Message()).find("(4)"), std::string::npos) << e.Message();
  }

  int clickChecks = 0;
  struct TCounter {
    int* N;
    void Hit(TObject*) { ++*N; }
  } counter{&clickChecks};
  Box->OnClickCheck = TNotifyEvent(&counter, &TCounter::Hit);

  ClickLine(1, 5);  // inside the check area
  EXPECT_TRUE(Box->ItemChecked(1));
  ClickLine(1, Box->CheckAreaWidth() + 10);  // on the text
  EXPECT_TRUE(Box->ItemChecked(1));
  EXPECT_EQ(Box->ItemIndex(), 1);
  Key(VK_SPACE, ' ');
  EXPECT_FALSE(Box->ItemChecked(1));
  EXPECT_EQ(clickChecks, 2);

  Key(VK_ADD, '+');
  EXPECT_EQ(States(), std::vector<TCheckBoxState>(4, cbChecked));
  Box->SetItemEnabled(3, false);
  Key(VK_SUBTRACT, '-');
  EXPECT_EQ(States(), (std::vector<TCheckBoxState>{cbUnchecked, cbUnchecked, cbUnchecked, cbChecked}));
  ClickLine(3, 5);  // a disabled line does not change
  EXPECT_TRUE(Box->ItemChecked(3));
  EXPECT_EQ(clickChecks, 4);

  // Below the last line there is no line.
  TRect last = Box->ItemBounds(3);
  EXPECT_EQ(Box->ItemIndexAtPoint(TPoint(5, last.Bottom + 3), true), -1);
  EXPECT_EQ(Box->ItemIndexAtPoint(TPoint(5, last.Bottom + 3), false), 4);
  EXPECT_EQ(Box->ItemIndexAtPoint(TPoint(-3, 5), false), -1);
  EXPECT_EQ(Box->ItemIndexAtPoint(TPoint(5, (last.Top + last.Bottom) / 2), true), 3);
}

// A line past the end is refused with the list's own message, naming the
// index, by every per-line state; the lines stay as they were.
TEST_F(UtCheckListBoxTest, ALinePastTheEndIsRefusedNamingItsIndex)
{
  AddProcessors();
  const std::vector<std::pair<const char*, std::function<void()>>> uses = {
      {"ItemChecked", [&] { (void)Box->ItemChecked(4); }},
      {"ItemState", [&] { (void)Box->ItemState(4); }},
      {"ItemEnabled", [&] { (void)Box->ItemEnabled(4); }},
      {"SetItemChecked", [&] { Box->SetItemChecked(4, true); }},
  };
  for (const auto& [name, use] : uses) {
    try {
      use();
      ADD_FAILURE() << name << " accepted line 4";
    } catch (const EStringListError& e) {
      EXPECT_EQ(std::string(e.Message()), "Indice de liste hors limites (4)") << name;
    }
  }
  EXPECT_EQ(States(), std::vector<TCheckBoxState>(4, cbUnchecked));
}

TEST_F(UtCheckListBoxTest, GrayedCycleAndRadioChoice)
{
  AddProcessors();
  Box->SetAllowGrayed(true);
  std::vector<TCheckBoxState> seen;
  for (int i = 0; i < 3; ++i) {
    Box->CycleItemState(0);
    seen.push_back(Box->ItemState(0));
  }
  EXPECT_EQ(seen, (std::vector<TCheckBoxState>{cbGrayed, cbChecked, cbUnchecked}));

  Box->SetCheckKind(ckRadioButtons);
  EXPECT_FALSE(Box->AllowGrayed());
  EXPECT_EQ(Box->CheckedIndex(), 0) << "with none checked, line 0 is chosen";
  ClickLine(0, 5);
  EXPECT_TRUE(Box->ItemChecked(0)) << "the checked radio line stays checked";
  ClickLine(2, 5);
  EXPECT_EQ(States(), (std::vector<TCheckBoxState>{cbUnchecked, cbUnchecked, cbChecked, cbUnchecked}));
  int clickChecks = 0;
  struct TCounter {
    int* N;
    void Hit(TObject*) { ++*N; }
  } counter{&clickChecks};
  Box->OnClickCheck = TNotifyEvent(&counter, &TCounter::Hit);
  Key(VK_ADD, '+');
  Key(VK_SUBTRACT, '-');
  EXPECT_EQ(Box->CheckedIndex(), 2);
  EXPECT_EQ(clickChecks, 2);
}

TEST_F(UtCheckListBoxTest, StateTextAndDataSurviveRecreation)
{
  AddProcessors();
  Box->Items()->SetObjects(2, reinterpret_cast<TObject*>(std::intptr_t(77)));
  Box->SetItemState(0, cbGrayed);
  Box->SetItemChecked(2, true);
  Box->SetItemEnabled(3, false);
  Box->SetItemIndex(2);
  Box->SetSorted(true);  // a new window: the lines come back sorted, each with its state
  ASSERT_EQ(Box->Items()->Count(), 4);
  EXPECT_EQ(Box->Items()->Strings(0), "Horodatage");
  EXPECT_EQ(Box->Items()->Strings(1), "Liens");
  EXPECT_EQ(Box->Items()->Objects(1), reinterpret_cast<TObject*>(std::intptr_t(77)));
  EXPECT_EQ(States(), (std::vector<TCheckBoxState>{cbUnchecked, cbChecked, cbGrayed, cbUnchecked}));
  EXPECT_FALSE(Box->ItemEnabled(0));
  EXPECT_TRUE(Box->ItemEnabled(1));
  EXPECT_EQ(Box->ItemIndex(), 2);
  Box->SetStyle(lbOwnerDrawVariable);  // and again, in the same order
  EXPECT_EQ(States(), (std::vector<TCheckBoxState>{cbUnchecked, cbChecked, cbGrayed, cbUnchecked}));
  EXPECT_EQ(Box->Items()->Strings(3), "Smileys");
  // Ctl3D off trades the client edge for a plain border in a new window.
  EXPECT_TRUE(GetWindowLong(Box->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  Box->SetCtl3D(false);
  EXPECT_FALSE(GetWindowLong(Box->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  EXPECT_TRUE(GetWindowLong(Box->Handle(), GWL_STYLE) & WS_BORDER);
  EXPECT_EQ(States(), (std::vector<TCheckBoxState>{cbUnchecked, cbChecked, cbGrayed, cbUnchecked}));
  // Lines longer than any fixed buffer come back whole.
  std::string longLine(10000, 'w');
  Box->Items()->Add(longLine);
  EXPECT_EQ(Box->Items()->Strings(4), longLine);
  EXPECT_GE(Box->HorizontalExtent(), Box->Canvas()->TextWidth(longLine));
  Box->Items()->Delete(4);
  EXPECT_LT(Box->HorizontalExtent(), 1000) << "deleting the widest line measures again";
}

// Exchange and Move carry each line's state and enabled flag with its text;
// a line exchanged with itself stays as it was; a bad index is the list index error.
TEST_F(UtCheckListBoxTest, ExchangeAndMoveCarryTheStatesWithTheLines)
{
  AddProcessors();
  Box->SetItemState(0, cbChecked);
  Box->SetItemEnabled(2, false);
  TStrings* items = Box->Items();
  items->Exchange(0, 2);
  EXPECT_EQ(items->Strings(0), "Liens");
  EXPECT_EQ(items->Strings(2), "Quenbyfx");
  EXPECT_EQ(States(), (std::vector<TCheckBoxState>{cbUnchecked, cbUnchecked, cbChecked, cbUnchecked}));
  EXPECT_FALSE(Box->ItemEnabled(0));
  EXPECT_TRUE(Box->ItemEnabled(2));

  // The last line too: it has no line after it to stand in for it.
  Box->SetItemState(3, cbGrayed);
  for (int i : {2, 3})
    items->Exchange(i, i);
  ASSERT_EQ(items->Count(), 4);
  EXPECT_EQ(items->Strings(2), "Quenbyfx");
  EXPECT_EQ(items->Strings(3), "Horodatage");
  EXPECT_EQ(States(), (std::vector<TCheckBoxState>{cbUnchecked, cbUnchecked, cbChecked, cbGrayed}));

  items->Move(2, 0);
  EXPECT_EQ(items->Strings(0), "Quenbyfx");
  EXPECT_EQ(Box->ItemState(0), cbChecked);
  EXPECT_FALSE(Box->ItemEnabled(1));
  EXPECT_THROW(items->Exchange(0, 4), EStringListError);
  EXPECT_THROW(items->Move(-1, 0), EStringListError);
  EXPECT_EQ(items->Count(), 4);
}

TEST_F(UtCheckListBoxTest, StatesGoThroughThePlacementsStore)
{
  AddProcessors();
  auto* store = new TUtMemoryAppStorage(Form);
  auto* placement = new TUtFormPlacement(Form);
  placement->SetAppStorage(store);
  placement->SetAppStoragePath("Panneau");
  Box->SetIniStorage(placement);
  Box->SetItemChecked(1, true);
  Box->SetItemState(3, cbGrayed);
  placement->StoreAll();
  std::string base = TUtCustomAppStorage::JoinPaths({"Panneau", "TFormlstMsgProc"});
  EXPECT_EQ(store->ReadInteger(base + "\\Count", -1), 4);
  EXPECT_EQ(store->ReadInteger(base + "\\Item3", -1), 2);

  Box->SetAllItemStates(cbUnchecked, false);
  // A stored count above the lines restores only the lines; a number that
  // is no check state is left out.
  store->WriteInteger(base + "\\Count", 9);
  store->WriteInteger(base + "\\Item0", 5);
  placement->LoadAll();
  EXPECT_EQ(States(), (std::vector<TCheckBoxState>{cbUnchecked, cbChecked, cbUnchecked, cbGrayed}));
  // A smaller count leaves the lines after it as they are.
  store->WriteInteger(base + "\\Count", 1);
  store->WriteInteger(base + "\\Item0", 1);
  placement->LoadAll();
  EXPECT_EQ(States(), (std::vector<TCheckBoxState>{cbChecked, cbChecked, cbUnchecked, cbGrayed}));

  // Without a name the store is not touched.
  store->DeleteTree("Panneau");
  Box->SetName("");
  placement->StoreAll();
  EXPECT_FALSE(store->ValueExists(base + "\\Count"));
  Box->SetIniStorage(nullptr);
}

// A radio list brings back the stored choice: the checked line 0 refuses
// to be unchecked on its own, yet the stored choice of line 1 takes its
// check away; reading stops at the first line stored as checked.
TEST_F(UtCheckListBoxTest, ARadioListBringsBackItsStoredChoice)
{
  AddProcessors();
  Box->SetCheckKind(ckRadioButtons);
  auto* store = new TUtMemoryAppStorage(Form);
  auto* placement = new TUtFormPlacement(Form);
  placement->SetAppStorage(store);
  Box->SetIniStorage(placement);
  Box->SetItemState(1, cbChecked);
  placement->StoreAll();
  Box->SetItemState(0, cbChecked);

  const std::string base = "TFormlstMsgProc";
  store->WriteInteger(base + "\\Item2", 1);  // a second choice, never read
  placement->LoadAll();
  EXPECT_EQ(States(), (std::vector<TCheckBoxState>{cbUnchecked, cbChecked, cbUnchecked, cbUnchecked}));
  Box->SetIniStorage(nullptr);
}

// With automatic dragging a press on a selected line of a multiple
// selection starts a drag instead of selecting; released without a drop it
// was a click after all and selects that line alone.
TEST_F(UtCheckListBoxTest, AClickThatStartedNoDragStillSelects)
{
  AddProcessors();
  Box->SetMultiSelect(true);
  Box->SetDragMode(dmAutomatic);
  for (int i : {0, 2})
    Box->Perform(LB_SETSEL, TRUE, i);
  ASSERT_EQ(Box->SelCount(), 2);
  ClickLine(2, Box->CheckAreaWidth() + 20);
  EXPECT_FALSE(Box->Dragging());
  EXPECT_EQ(Box->SelCount(), 1);
  EXPECT_TRUE(Box->Selected(2));

  Box->SetMultiSelect(false);
  ClickLine(1, Box->CheckAreaWidth() + 20);
  EXPECT_FALSE(Box->Dragging());
  EXPECT_EQ(Box->ItemIndex(), 1);
}

TEST_F(UtCheckListBoxTest, LinesAndStatesGoThroughTheFormStream)
{
  AddProcessors();
  Box->SetAllowGrayed(true);
  Box->SetItemChecked(1, true);
  Box->SetItemState(2, cbGrayed);
  Box->SetItemEnabled(3, false);
  std::string bytes = WrittenState(Box);
  EXPECT_NE(bytes.find("InternalVersion"), std::string::npos);

  auto* copy = new TUtxCheckListBox(Form);
  copy->SetParent(Form);
  copy->Items()->Add("effacée à la lecture");
  int notified = 0;
  struct TCounter {
    int* N;
    void Hit(TObject*, int) { ++*N; }
  } counter{&notified};
  copy->OnStateChange = TChangeStateEvent(&counter, &TCounter::Hit);
  ReadState(copy, bytes);
  ASSERT_EQ(copy->Items()->Count(), 4);
  EXPECT_EQ(copy->Items()->Strings(3), "Horodatage");
  std::vector<TCheckBoxState> states;
  for (int i = 0; i < 4; ++i)
    states.push_back(copy->ItemState(i));
  EXPECT_EQ(states, (std::vector<TCheckBoxState>{cbUnchecked, cbChecked, cbGrayed, cbUnchecked}));
  EXPECT_FALSE(copy->ItemEnabled(3));
  EXPECT_EQ(notified, 0) << "reading a stream does not notify";

  // Against an ancestor holding the same lines (text compared without case)
  // nothing is written; one state apart, the lines are.
  auto* ancestor = new TUtxCheckListBox(Form);
  ancestor->SetParent(Form);
  for (int i = 0; i < 4; ++i) {
    ancestor->Items()->Add(UpperCase(Box->Items()->Strings(i)));
    ancestor->SetItemState(i, Box->ItemState(i));
    ancestor->SetItemEnabled(i, Box->ItemEnabled(i));
  }
  std::string same = WrittenState(Box, ancestor);
  EXPECT_EQ(same.find("Strings"), std::string::npos);
  EXPECT_EQ(same.find("InternalVersion"), std::string::npos);
  ancestor->SetItemState(2, cbChecked);
  EXPECT_NE(WrittenState(Box, ancestor).find("Strings"), std::string::npos);
  ancestor->Items()->Delete(3);
  EXPECT_NE(WrittenState(Box, ancestor).find("Strings"), std::string::npos) << "lists of another length";
}

// Streams of older versions: a checked flag before the enabled flag, and
// from version 1 an integer state after them.
TEST_F(UtCheckListBoxTest, OlderStreamLayoutsAndHostileStatesAreRead)
{
  struct TLine {
    std::string Text;
    bool Checked;
    bool Enabled;
    int State;
  };
  auto make = [](int version, const std::vector<TLine>& lines) {
    TMemoryStream stream;
    TWriter w(&stream);
    if (version >= 0) {
      w.WriteStr("InternalVersion");
      w.WriteInteger(version);
    }
    w.WriteStr("Strings");
    w.WriteListBegin();
    for (const TLine& line : lines) {
      w.WriteString(line.Text);
      if (version < TUtxCheckListBox::StreamVersion) {
        w.WriteBoolean(line.Checked);
        w.WriteBoolean(line.Enabled);
        if (version > 0)
          w.WriteInteger(line.State);
      } else {
        w.WriteInteger(line.State);
        w.WriteBoolean(line.Enabled);
      }
    }
    w.WriteListEnd();
    w.WriteListEnd();  // end of the properties
    return std::string(static_cast<const char*>(stream.Memory()), std::size_t(stream.Size()));
  };
  auto states = [&] {
    std::vector<std::pair<TCheckBoxState, bool>> s;
    for (int i = 0; i < Box->Items()->Count(); ++i)
      s.push_back({Box->ItemState(i), Box->ItemEnabled(i)});
    return s;
  };
  using S = std::vector<std::pair<TCheckBoxState, bool>>;
  ReadState(Box, make(-1, {{"a", true, true, 0}, {"b", false, false, 0}}));
  EXPECT_EQ(states(), (S{{cbChecked, true}, {cbUnchecked, false}})) << "without a version";
  ReadState(Box, make(201, {{"a", true, true, 2}, {"b", false, true, 0}}));
  EXPECT_EQ(states(), (S{{cbGrayed, true}, {cbUnchecked, true}})) << "version 201";
  // A number that is no check state is left out.
  ReadState(Box, make(202, {{"a", false, true, 7}, {"b", false, true, -3}, {"c", false, true, 1}}));
  EXPECT_EQ(states(), (S{{cbUnchecked, true}, {cbUnchecked, true}, {cbChecked, true}}));

  // In radio mode each checked line unchecks the others: the last one stays.
  Box->SetCheckKind(ckRadioButtons);
  ReadState(Box, make(202, {{"a", false, true, 0}, {"b", false, true, 1}, {"c", false, true, 1}}));
  EXPECT_EQ(Box->CheckedIndex(), 2);
  ReadState(Box, make(202, {{"a", false, true, 0}, {"b", false, true, 0}}));
  EXPECT_EQ(Box->CheckedIndex(), 0) << "with none checked, line 0";

  // Every truncation of a stream is a read error, never a crash.
  std::string whole = make(202, {{"Quenbyfx", false, true, 1}});
  for (std::size_t n = 0; n < whole.size(); ++n)
    EXPECT_THROW(ReadState(Box, whole.substr(0, n)), EReadError) << n;
}

// The pixels of a rectangle of the box's client area as it shows now.
std::vector<uint32_t> AreaPixels(TUtxCheckListBox* Box, const TRect& R)
{
  HDC dc = GetDC(Box->Handle());
  TPixelImage image = CaptureDC(dc);
  ReleaseDC(Box->Handle(), dc);
  std::vector<uint32_t> pixels;
  for (int y = R.Top; y < R.Bottom; ++y)
    for (int x = R.Left; x < R.Right; ++x)
      pixels.push_back(image.Pixels[std::size_t(y * image.Width + x)]);
  return pixels;
}

// The columns of a rectangle that hold anything but the window colour,
// moved by Shift.
std::vector<int> InkColumns(TUtxCheckListBox* Box, const TRect& R, int Shift = 0)
{
  std::vector<uint32_t> pixels = AreaPixels(Box, R);
  std::vector<int> columns;
  for (int x = 0; x < R.Width(); ++x)
    for (int y = 0; y < R.Height(); ++y)
      if (pixels[std::size_t(y * R.Width() + x)] != 0xFFFFFF) {
        columns.push_back(R.Left + x + Shift);
        break;
      }
  return columns;
}

// Right to left, the check area, the click that ticks and the text go to
// the right edge: the line is the left-to-right one moved over.
TEST_F(UtCheckListBoxTest, ARightToLeftListHasItsCheckAreaAndTextOnTheRight)
{
  AddProcessors();
  Box->SetItemChecked(1, true);
  Pump();
  const TRect line = Box->ItemBounds(1);
  const int area = Box->CheckAreaWidth();
  const TRect leftArea(line.Left, line.Top, line.Left + area, line.Bottom);
  const TRect rightArea(line.Right - area, line.Top, line.Right, line.Bottom);
  const TRect middle(line.Left + area, line.Top, line.Right - area, line.Bottom);
  std::vector<uint32_t> checkPicture = AreaPixels(Box, leftArea);
  const int textWidth = Box->Canvas()->TextWidth("Smileys");
  // The text went 2 pixels in from the check area; it comes 2 pixels in from the other side.
  const int textShift = (line.Right - area - 2 - textWidth) - (line.Left + area + 2);
  std::vector<int> text = InkColumns(Box, middle, textShift);
  ASSERT_FALSE(text.empty());

  Box->SetBiDiMode(bdRightToLeft);
  Pump();
  EXPECT_EQ(AreaPixels(Box, rightArea), checkPicture);
  EXPECT_TRUE(InkColumns(Box, leftArea).empty());
  EXPECT_EQ(InkColumns(Box, middle), text);

  // A state change repaints the check area where it now is.
  Box->SetItemChecked(3, true);
  TRect third = Box->ItemBounds(3);
  EXPECT_EQ(AreaPixels(Box, TRect(third.Right - area, third.Top, third.Right, third.Bottom)), checkPicture);

  // A click ticks on the right, not on the left any more.
  ClickLine(2, line.Width() - 5);
  EXPECT_TRUE(Box->ItemChecked(2));
  ClickLine(2, 5);
  EXPECT_TRUE(Box->ItemChecked(2));
  EXPECT_EQ(Box->ItemIndex(), 2);
}

// A line longer than the list is read by scrolling sideways: a press in the
// scroll bar beside its thumb moves the lines, check areas included. Right
// to left, the list shows where the lines start (their right end) and comes
// back there when the widest line goes.
TEST_F(UtCheckListBoxTest, ALongLineScrollsIntoViewEitherWay)
{
  const std::string tail = " avec un nom bien plus long que le panneau";
  for (const char* name : {"Quenbyfx", "Smileys", "Liens"})
    Box->Items()->Add(name);
  Box->Items()->Add("Horodatage" + tail);
  Box->Items()->Add("Horodatage" + tail + tail);
  Pump();
  const int width = Box->ClientWidth(), area = Box->CheckAreaWidth();
  // The check areas of line 1 (line 0 carries the focus rectangle).
  const TRect line1 = Box->ItemBounds(1);
  const TRect firstCheck(0, line1.Top, area, line1.Bottom);
  const TRect lastCheck(width - area, line1.Top, width, line1.Bottom);
  // A press in the horizontal scroll bar, between its thumb and the arrow on
  // the side given.
  auto pressScrollBar = [&](bool right) {
    TPoint p = Box->ClientToScreen(TPoint(right ? width - 24 : 24, Box->ClientHeight() + 6));
    Display->Click(p.x, p.y, 0);
    THeadlessDisplay::Advance(1000);
    Pump();
  };
  ASSERT_FALSE(InkColumns(Box, firstCheck).empty());
  pressScrollBar(true);
  EXPECT_LT(Box->ItemBounds(0).Left, 0);
  EXPECT_TRUE(InkColumns(Box, firstCheck).empty()) << "the check areas scroll with the lines";
  EXPECT_EQ(Box->ItemBounds(0).Right, Box->HorizontalExtent() + Box->ItemBounds(0).Left);

  Box->SetBiDiMode(bdRightToLeft);
  Box->Items()->Delete(4);  // the extent measured again: back to where the lines start
  Box->Items()->Add("Horodatage" + tail + tail);
  Pump();
  EXPECT_EQ(Box->ItemBounds(0).Right, width);
  EXPECT_FALSE(InkColumns(Box, lastCheck).empty());
  pressScrollBar(false);
  EXPECT_GT(Box->ItemBounds(0).Right, width);
  EXPECT_TRUE(InkColumns(Box, lastCheck).empty());
  Box->Items()->Delete(4);
  Pump();
  EXPECT_EQ(Box->ItemBounds(0).Right, width);
  EXPECT_FALSE(InkColumns(Box, lastCheck).empty());
}

// Space ticks the current line and is used up (the list's type-ahead would
// jump to the line starting with a space); "+" and "-" tick every enabled
// line and still reach the list (it selects the line starting with "+").
TEST_F(UtCheckListBoxTest, SpaceIsUsedUpPlusAndMinusGoOn)
{
  for (const char* name : {"Quenbyfx", " Smileys", "+Liens"})
    Box->Items()->Add(name);
  Box->SetItemIndex(0);
  Key(VK_SPACE, ' ');
  EXPECT_TRUE(Box->ItemChecked(0));
  EXPECT_EQ(Box->ItemIndex(), 0);
  THeadlessDisplay::Advance(3000);  // a new type-ahead
  Key(VK_ADD, '+');
  EXPECT_EQ(States(), std::vector<TCheckBoxState>(3, cbChecked));
  EXPECT_EQ(Box->ItemIndex(), 2);
}

// The line height is the taller of the text (every character of the code
// page) and a check image, measured again when the font changes; a fixed
// owner-drawn list keeps a taller height of its own.
TEST_F(UtCheckListBoxTest, LineHeightFollowsTheFontAndTheCheckImages)
{
  SetBuiltinFontOnly(false);
  Box->Font()->SetSize(7);
  AddProcessors();
  auto expected = [&] { return std::max(TallestTextHeight(Box->Canvas()), 13); };
  EXPECT_EQ(Box->ItemBounds(1).Top, expected());
  Box->Font()->SetSize(22);
  Pump();
  EXPECT_GT(expected(), 13);
  EXPECT_EQ(Box->ItemHeight(), expected());
  EXPECT_EQ(Box->ItemBounds(1).Top, expected());
  Box->Font()->SetSize(7);
  Box->SetItemHeight(40);
  Box->SetStyle(lbOwnerDrawFixed);
  EXPECT_EQ(Box->ItemBounds(1).Top, 40);
}

// Given the lines of another check list box, the list takes their states,
// enabled flags and objects too.
TEST_F(UtCheckListBoxTest, TheLinesOfAnotherCheckListBoxBringTheirStates)
{
  AddProcessors();
  Box->SetItemState(1, cbGrayed);
  Box->SetItemEnabled(2, false);
  Box->Items()->SetObjects(3, reinterpret_cast<TObject*>(std::intptr_t(5)));
  auto* other = new TUtxCheckListBox(Form);
  other->SetParent(Form);
  other->Items()->Add("remplacée");
  other->SetItems(Box->Items());
  ASSERT_EQ(other->Items()->Count(), 4);
  EXPECT_EQ(other->ItemState(1), cbGrayed);
  EXPECT_FALSE(other->ItemEnabled(2));
  EXPECT_EQ(other->Items()->Objects(3), reinterpret_cast<TObject*>(std::intptr_t(5)));
}

// Standard lines are always drawn by the list itself; the handler draws the
// lines of an owner-drawn style, beside the check area.
TEST_F(UtCheckListBoxTest, StandardLinesLeaveOutTheDrawHandler)
{
  AddProcessors();
  struct TLog {
    std::vector<TRect> Rects;
    void Drawn(TWinControl*, int, TRect Rect, TOwnerDrawState) { Rects.push_back(Rect); }
  } log;
  Box->SetOnDrawItem(TDrawItemEvent(&log, &TLog::Drawn));
  Box->Invalidate();
  Pump();
  EXPECT_TRUE(log.Rects.empty());
  Box->SetStyle(lbOwnerDrawFixed);
  Box->Invalidate();
  Pump();
  ASSERT_FALSE(log.Rects.empty());
  EXPECT_EQ(log.Rects[0].Left, Box->CheckAreaWidth());
}

// A form laid out right to left takes its list along (ParentBiDiMode).
TEST_F(UtCheckListBoxTest, AFormLaidOutRightToLeftTakesItsListAlong)
{
  AddProcessors();
  EXPECT_TRUE(Box->ParentBiDiMode());
  Form->SetBiDiMode(bdRightToLeft);
  Pump();
  EXPECT_EQ(Box->BiDiMode(), bdRightToLeft);
  ClickLine(1, Box->ItemBounds(1).Width() - 4);
  EXPECT_TRUE(Box->ItemChecked(1));
}

// With GraySelection the selected line turns button-face while another
// control has the focus, and back to the highlight with the focus.
TEST_F(UtCheckListBoxTest, AGraySelectionOutOfFocus)
{
  AddProcessors();
  auto* other = new TButton(Form);
  other->SetParent(Form);
  other->SetBounds(220, 10, 60, 20);
  Box->SetItemIndex(1);
  Box->SetGraySelection(true);
  auto pixelOfLine = [&] {
    TRect r = Box->ItemBounds(1);
    return Display->Pixel(Box->Handle(), r.Right - 3, (r.Top + r.Bottom) / 2);
  };
  auto rgb = [](TColor c) {
    uint32_t v = uint32_t(ColorToRGB(c));
    return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
  };
  other->SetFocus();
  Pump();
  EXPECT_EQ(pixelOfLine(), rgb(clBtnFace));
  Box->SetFocus();
  Pump();
  EXPECT_EQ(pixelOfLine(), rgb(clHighlight));
}

TEST_F(UtCheckListBoxTest, CheckImageCells)
{
  EXPECT_EQ(TUtxCheckListBox::CheckImageCell(cbChecked, ckCheckMarks, false), 16);
  EXPECT_EQ(TUtxCheckListBox::CheckImageCell(cbGrayed, ckCheckBoxes, true), 2);
  EXPECT_EQ(TUtxCheckListBox::CheckImageCell(cbUnchecked, ckRadioButtons, true), 6);
}

TEST_F(UtCheckListBoxTest, EveryCheckStateMatchesTheGoldenPicture)
{
  const char* names[] = {"Coché", "Non coché", "Grisé", "Inactif coché", "Inactif", "Inactif grisé"};
  const TCheckBoxState states[] = {cbChecked, cbUnchecked, cbGrayed, cbChecked, cbUnchecked, cbGrayed};
  std::vector<TPixelImage> parts;
  for (TCheckKind kind : {ckCheckBoxes, ckRadioButtons, ckCheckMarks}) {
    Box->Items()->Clear();
    Box->SetCheckKind(ckCheckBoxes);
    Box->SetAllowGrayed(true);
    for (int i = 0; i < 6; ++i) {
      Box->Items()->Add(names[i]);
      Box->SetItemState(i, states[i]);
      Box->SetItemEnabled(i, i < 3);
    }
    // In radio mode one line stays checked and the others read unchecked.
    Box->SetCheckKind(kind);
    Box->SetItemIndex(-1);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Painting into a context measures every line at the stored item height.
    const int rows = 6 * 16;
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 200, rows);
    HGDIOBJ old = SelectObject(dc, bitmap);
    Box->SetBounds(10, 10, 200, rows);
    Box->Perform(WM_PAINT, WPARAM(dc), 0);
    SelectObject(dc, old);
    parts.push_back(CaptureBitmap(bitmap));
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
  }
  TPixelImage sheet;
  sheet.Width = parts[0].Width;
  for (auto& p : parts) {
    sheet.Height += p.Height;
    sheet.Pixels.insert(sheet.Pixels.end(), p.Pixels.begin(), p.Pixels.end());
  }
  std::string message;
  EXPECT_TRUE(MatchesGolden(sheet, std::string(UTILITY_GOLDEN_DIR) + "/check-list-box.png", &message)) << message;
}

}  // namespace
