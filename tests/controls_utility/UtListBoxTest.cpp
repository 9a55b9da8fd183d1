// The owner-drawn list box and the message layer under it: painting into a
// given context, and the dialog codes and dialog characters a descendant
// may change. (Lines, points, extent and re-creation are shown on the check
// list box, which derives from it.)
#include <gtest/gtest.h>

#include "controls/utility/controls/UtListBox.h"
#include "platform/classes/classes.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/win/win.h"

namespace {

// A list box whose descendant changes its dialog codes.
class TCodedListBox : public TUtxCustomListBox {
public:
  using TUtxCustomListBox::TUtxCustomListBox;
  bool Override = false;
  TDialogCodes Include, Exclude;

protected:
  void HandleDialogCode(TDialogCodes& Codes) override
  {
    if (!Override)
      return;
    for (TDialogCode c : {dcWantAllKeys, dcWantArrows, dcWantTab, dcWantChars, dcButton, dcNative}) {
      if (Include.Contains(c))
        Codes.Include(c);
      if (Exclude.Contains(c))
        Codes.Exclude(c);
    }
  }
};

// A child that notes the key data of the dialog characters it is handed.
class TDialogCharSpy : public TControl {
public:
  using TControl::TControl;
  std::vector<LPARAM> KeyData;
  void Dispatch(TMessage& Message) override
  {
    if (Message.Msg == CM_DIALOGCHAR)
      KeyData.push_back(Message.LParam);
    TControl::Dispatch(Message);
  }
};

class UtListBoxTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    THeadlessDisplay::Use();
    SetBuiltinFontOnly(true);
    Application()->Initialize();
    Form = TCustomForm::Create<TForm>(nullptr);
    Form->SetBounds(0, 0, 300, 240);
    Box = new TCodedListBox(Form);
    Box->SetParent(Form);
    Box->SetBounds(10, 10, 200, 150);
    Form->Show();
    Application()->ProcessMessages();
  }
  void TearDown() override
  {
    Form->Free();
    Application()->ProcessMessages();
    SetBuiltinFontOnly(false);
  }
  TCustomForm* Form = nullptr;
  TCodedListBox* Box = nullptr;
};

// Painting into a context draws the visible lines through the owner
// drawing; an empty list still paints one (empty) row.
TEST_F(UtListBoxTest, PaintingIntoAContextDrawsEachVisibleLine)
{
  struct TDrawLog {
    std::vector<std::pair<int, TRect>> Calls;
    void Drawn(TWinControl*, int Index, TRect Rect, TOwnerDrawState) { Calls.push_back({Index, Rect}); }
  } log;
  Box->SetStyle(lbOwnerDrawFixed);
  Box->SetOnDrawItem(TDrawItemEvent(&log, &TDrawLog::Drawn));
  HDC dc = CreateCompatibleDC(nullptr);
  Box->Perform(WM_PAINT, WPARAM(dc), 0);
  ASSERT_EQ(log.Calls.size(), 1u);
  EXPECT_EQ(log.Calls[0].first, 0);
  EXPECT_EQ(log.Calls[0].second, TRect(0, 0, Box->Width(), 16));

  log.Calls.clear();
  for (const char* s : {"un", "deux"})
    Box->Items()->Add(s);
  Box->Perform(WM_PAINT, WPARAM(dc), 0);
  ASSERT_EQ(log.Calls.size(), 2u);
  EXPECT_EQ(log.Calls[1].first, 1);
  EXPECT_EQ(log.Calls[1].second, TRect(0, 16, Box->Width(), 32));
  DeleteDC(dc);
}

// Columns share the width: (Width + Columns - 3) div Columns each, again
// after a resize; a list in columns has no horizontal extent of its own.
TEST_F(UtListBoxTest, ColumnsShareTheWidth)
{
  Box->SetAutoScroll(true);
  for (int i = 0; i < 40; ++i)
    Box->Items()->Add("ligne " + std::to_string(i));
  Box->SetColumns(2);
  EXPECT_FALSE(Box->AutoScroll());
  int rows = 0;
  while (Box->ItemBounds(rows).Left == 0)
    ++rows;
  EXPECT_EQ(Box->ItemBounds(rows).Left, (200 + 2 - 3) / 2);
  Box->SetColumns(3);
  EXPECT_EQ(Box->ItemBounds(rows).Left, (200 + 3 - 3) / 3);
  Box->SetBounds(10, 10, 161, 150);
  Application()->ProcessMessages();
  EXPECT_EQ(Box->ItemBounds(rows).Left, (161 + 3 - 3) / 3);
  Box->SetColumns(0);
  EXPECT_TRUE(Box->AutoScroll());
}

struct CodeCase {
  const char* Name;
  TDialogCodes Include, Exclude;
  bool SameAsPlain;   // the platform's answer stands
  LRESULT Expected;   // else the answer is exactly these bits (a list box
                      // of its own wants the arrows and characters)
};

class UtListBoxCodes : public UtListBoxTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(UtListBoxCodes, DialogCodes)
{
  const LRESULT plain = SendMessage(Box->Handle(), WM_GETDLGCODE, 0, 0);
  Box->Override = true;
  Box->Include = GetParam().Include;
  Box->Exclude = GetParam().Exclude;
  const LRESULT answer = SendMessage(Box->Handle(), WM_GETDLGCODE, 0, 0);
  if (GetParam().SameAsPlain) {
    EXPECT_EQ(answer, plain);
  } else {
    EXPECT_EQ(answer, GetParam().Expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layer, UtListBoxCodes,
    ::testing::Values(CodeCase{"Nothing", {}, {}, true, 0}, CodeCase{"WantTabKeepingNative", {dcWantTab}, {}, true, 0},
                      CodeCase{"WantTabWithoutNative", {dcWantTab}, {dcNative}, false,
                               DLGC_WANTTAB | DLGC_WANTARROWS | DLGC_WANTCHARS},
                      CodeCase{"OnlyTheSet", {dcButton, dcWantChars}, {dcNative, dcWantArrows}, false,
                               DLGC_BUTTON | DLGC_WANTCHARS}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(UtListBoxTest, DialogCharactersPassOnlyTheAltFlag)
{
  auto* spy = new TDialogCharSpy(Form);
  spy->SetParent(Box);
  Box->Perform(CM_DIALOGCHAR, 'x', 0x20000001);
  Box->Perform(CM_DIALOGCHAR, 'x', 0x00000001);
  EXPECT_EQ(spy->KeyData, (std::vector<LPARAM>{0x20000000, 0}));
}

}  // namespace
