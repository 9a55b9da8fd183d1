// The extended panel turns each control notification into an operation a
// subclass can override: each message reaches its own operation with its
// arguments unpacked, and the defaults keep the panel's ordinary handling.
#include <gtest/gtest.h>

#include <vector>

#include "chatwin/widgets/UtExExtCtrls.h"
#include "tests/chatwin/HeadlessApplication.h"

namespace {

// Each override appends one tag to Calls and then calls the base, so the panel's usual handling
// and events still run. WantKey, DoEraseBackground and FocusChanged call no base and give their
// own answer.
class TRecordingPanel : public TUtCustomPanel {
public:
  using TUtCustomPanel::TUtCustomPanel;
  // Tags in arrival order. The test clears the list before each message, so Calls[0] is the first
  // operation that message reached.
  std::vector<std::string> Calls;

protected:
  void VisibleChanged() override
  {
    Calls.push_back("visible");
    TUtCustomPanel::VisibleChanged();
  }
  void EnabledChanged() override
  {
    Calls.push_back("enabled");
    TUtCustomPanel::EnabledChanged();
  }
  void TextChanged() override
  {
    Calls.push_back("text");
    TUtCustomPanel::TextChanged();
  }
  void FontChanged() override
  {
    Calls.push_back("font");
    TUtCustomPanel::FontChanged();
  }
  void ColorChanged() override
  {
    Calls.push_back("colour");
    TUtCustomPanel::ColorChanged();
  }
  void ParentColorChanged() override
  {
    Calls.push_back("parent colour");
    TUtCustomPanel::ParentColorChanged();
  }
  void ParentFontChanged() override
  {
    Calls.push_back("parent font");
    TUtCustomPanel::ParentFontChanged();
  }
  void ParentShowHintChanged() override
  {
    Calls.push_back("parent show-hint");
    TUtCustomPanel::ParentShowHintChanged();
  }
  void CursorChanged() override
  {
    Calls.push_back("cursor");
    TUtCustomPanel::CursorChanged();
  }
  void ShowHintChanged() override
  {
    Calls.push_back("show-hint");
    TUtCustomPanel::ShowHintChanged();
  }
  void ShowingChanged() override
  {
    Calls.push_back("showing");
    TUtCustomPanel::ShowingChanged();
  }
  void MouseEnter(TControl* Control) override
  {
    // A null control logs "enter " with an empty name rather than dereferencing it.
    Calls.push_back("enter " + (Control ? Control->Name() : std::string()));
    TUtCustomPanel::MouseEnter(Control);
  }
  void MouseLeave(TControl* Control) override
  {
    Calls.push_back("leave " + (Control ? Control->Name() : std::string()));
    TUtCustomPanel::MouseLeave(Control);
  }
  bool HitTest(int X, int Y) override
  {
    // Logs the coordinates as the operation received them, after the message's LPARAM was unpacked
    // into X and Y.
    Calls.push_back("hit " + std::to_string(X) + "," + std::to_string(Y));
    return TUtCustomPanel::HitTest(X, Y);
  }
  bool HintShow(THintInfo& HintInfo) override
  {
    Calls.push_back("hint " + HintInfo.HintStr);
    return TUtCustomPanel::HintShow(HintInfo);
  }
  bool WantKey(int Key, TShiftState Shift) override
  {
    Calls.push_back("key " + std::to_string(Key) + (Shift.Contains(ssAlt) ? " alt" : ""));
    // Answers true without the base, so the test expects the message result 1 for a handled key.
    return true;
  }
  bool DoEraseBackground(TCanvas* Canvas, LPARAM) override
  {
    // Compares the canvas handle with FExpectedDC to show that the DC in the message's WPARAM is
    // the one wrapped in the canvas.
    Calls.push_back(Canvas->Handle() == FExpectedDC ? "erase" : "erase elsewhere");
    return true;
  }
  // Logs without calling the base; the test checks only that the control named in the message
  // arrives here.
  void FocusChanged(TControl* Focused) override { Calls.push_back("focus " + (Focused ? Focused->Name() : "")); }

public:
  // Set by the test just before WM_ERASEBKGND. While it stays null, a real DC logs "erase
  // elsewhere".
  HDC FExpectedDC = nullptr;
};

class ExtendedPanel : public ::testing::Test {
protected:
  // One headless application serves every test in the suite and is stopped once at the end.
  static void SetUpTestSuite() { StartHeadlessApplication(); }
  static void TearDownTestSuite() { StopHeadlessApplication(); }
};

}  // namespace

TEST_F(ExtendedPanel, EachNotificationReachesItsOperation)
{
  TCustomForm* form = TCustomForm::Create<TForm>(nullptr);
  auto* panel = new TRecordingPanel(form);
  panel->SetName("Panel");
  panel->SetParent(form);
  panel->SetBounds(0, 0, 100, 50);
  form->Show();
  // The form is shown and its messages processed before any Perform, so the panel receives the
  // messages as a shown child.
  Application()->ProcessMessages();
  int entered = 0;
  struct TCounter {
    int* Count;
    void Heard(TObject*) { ++*Count; }
  } counter{&entered};
  // Enter and leave both bump the same counter. After one CM_MOUSEENTER and one CM_MOUSELEAVE it
  // reads 2, which shows the overrides' base calls still fire the panel's events.
  panel->OnMouseEnterControl = TNotifyEvent(&counter, &TCounter::Heard);
  panel->OnMouseLeaveControl = TNotifyEvent(&counter, &TCounter::Heard);

  const struct {
    UINT Msg;
    const char* Call;
  } simple[] = {
      {CM_VISIBLECHANGED, "visible"},       {CM_ENABLEDCHANGED, "enabled"},
      {CM_TEXTCHANGED, "text"},             {CM_FONTCHANGED, "font"},
      {CM_COLORCHANGED, "colour"},          {CM_PARENTCOLORCHANGED, "parent colour"},
      {CM_PARENTFONTCHANGED, "parent font"}, {CM_PARENTSHOWHINTCHANGED, "parent show-hint"},
      {CM_CURSORCHANGED, "cursor"},         {CM_SHOWHINTCHANGED, "show-hint"},
      {CM_SHOWINGCHANGED, "showing"},
  };
  // Only the first tag is compared, since default handling may add more; the message number goes
  // into the failure text in hex.
  for (const auto& s : simple) {
    panel->Calls.clear();
    panel->Perform(s.Msg, 0, 0);
    // The default handling may bring more (a parent's font becomes the panel's).
    ASSERT_FALSE(panel->Calls.empty()) << std::hex << s.Msg;
    EXPECT_EQ(panel->Calls[0], s.Call) << std::hex << s.Msg;
  }

  panel->Calls.clear();
  // The LPARAM carries the control pointer, so passing the panel itself logs "enter Panel".
  panel->Perform(CM_MOUSEENTER, 0, LPARAM(panel));
  panel->Perform(CM_MOUSELEAVE, 0, LPARAM(panel));
  EXPECT_EQ(panel->Calls, (std::vector<std::string>{"enter Panel", "leave Panel"}));
  EXPECT_EQ(entered, 2);

  // The point travels as two signed 16-bit values; the default answers as
  // the panel does.
  panel->Calls.clear();
  // WORD(-3) is 0xFFFD in the low word. Read back as signed 16-bit it gives -3, and 7 comes from
  // the high word, so the log reads "hit -3,7".
  EXPECT_EQ(panel->Perform(CM_HITTEST, 0, MAKELPARAM(WORD(-3), 7)), 1);
  EXPECT_EQ(panel->Calls, std::vector<std::string>{"hit -3,7"});

  panel->Calls.clear();
  THintInfo hint;
  hint.HintStr = "aide";
  // The message carries a pointer to the hint info, and the override reads HintStr before handing
  // it on.
  panel->Perform(CM_HINTSHOW, 0, LPARAM(&hint));
  EXPECT_EQ(panel->Calls, std::vector<std::string>{"hint aide"});

  // The key and the shift state of its key data; true when handled.
  panel->Calls.clear();
  // 'S' is 83. The key data given makes Shift contain ssAlt, as the expected " alt" shows.
  EXPECT_EQ(panel->Perform(CM_DIALOGCHAR, 'S', 0x20000000), 1);
  EXPECT_EQ(panel->Calls, std::vector<std::string>{"key 83 alt"});

  panel->Calls.clear();
  HDC dc = GetDC(panel->Handle());
  panel->FExpectedDC = dc;
  EXPECT_EQ(panel->Perform(WM_ERASEBKGND, WPARAM(dc), 0), 1);
  // The DC is released only after Perform has returned, so the override compared a live handle.
  ReleaseDC(panel->Handle(), dc);
  EXPECT_EQ(panel->Calls, std::vector<std::string>{"erase"});

  // After the usual handling, with the control the message names.
  form->SetName("Fiche");
  panel->Calls.clear();
  panel->Perform(CM_FOCUSCHANGED, 0, LPARAM(form));
  EXPECT_EQ(panel->Calls, std::vector<std::string>{"focus Fiche"});
  form->Free();
}
