// The extended control layer's routing: each message it answers reaches the
// one operation meant for it, with its arguments unpacked, and the
// operation's answer becomes the message's result; what it does not answer
// gets the ordinary handling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/utility/controls/UtExControls.h"
#include "platform/classes/classes.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/win/win.h"

namespace {

// Notes every operation of the layer it is handed, instead of the default
// handling, so that a message routed elsewhere (or nowhere) shows.
class TRoutedControl : public TUtExWinControl, public IUtEditNotifyEvents {
public:
  using TUtExWinControl::TUtExWinControl;
  // Every operation reached, in call order, as one readable line; the tests clear it before each
  // dispatch so that only that message's calls are compared.
  std::vector<std::string> Calls;
  // Which compares the unpacked control and window against these two, so a pointer or handle read
  // from the wrong parameter shows as "unknown" in the note.
  TControl* Other = nullptr;
  HWND OtherWindow = nullptr;
  // The note says "dc" only when the canvas handed to the operation wraps this handle.
  HDC EraseDC = nullptr;

protected:
  // Returning true makes the answer 1; an LParam of 0x20000000 with key 'x' is expected to note
  // "DialogChar 120 alt x".
  bool HandleDialogChar(int Key, TShiftState Shift, const std::u16string& KeyText) override
  {
    Note("DialogChar " + std::to_string(Key) + (Shift.Contains(ssAlt) ? " alt " : " ") +
         std::string(KeyText.begin(), KeyText.end()));
    return true;
  }
  void HandleDialogCode(TDialogCodes& Codes) override
  {
    Note("DialogCode");
    // Replaces the set with dcWantTab alone, leaving out dcNative, so the expected answer is
    // DLGC_WANTTAB and nothing from the platform.
    Codes = TDialogCodes{dcWantTab};
  }
  // Notes the raw LParam, so an erase with WParam dc and LParam 7 gives "EraseBackground dc 7" and
  // a result of 1.
  bool HandleEraseBackground(TCanvas* Canvas, LPARAM Param) override
  {
    Note(std::string("EraseBackground ") + (Canvas->Handle() == EraseDC ? "dc " : "other dc ") +
         std::to_string(Param));
    return true;
  }
  void HandleVisibleChanged() override { Note("VisibleChanged"); }
  void HandleEnabledChanged() override { Note("EnabledChanged"); }
  void HandleTextChanged() override { Note("TextChanged"); }
  void HandleFontChanged() override { Note("FontChanged"); }
  void HandleColorChanged() override { Note("ColorChanged"); }
  void HandleParentFontChanged() override { Note("ParentFontChanged"); }
  void HandleParentColorChanged() override { Note("ParentColorChanged"); }
  void HandleParentShowHintChanged() override { Note("ParentShowHintChanged"); }
  bool HandleHintShow(THintInfo& HintInfo) override
  {
    Note("HintShow " + HintInfo.HintStr);
    return true;
  }
  // Both are printed as int, so the Y built from WORD(-4) must come out as -4; unpacked unsigned
  // it would print 65532.
  bool HandleHitTest(int X, int Y) override
  {
    Note("HitTest " + std::to_string(X) + "," + std::to_string(Y));
    return true;
  }
  void HandleMouseEnter(TControl* Control) override { Note("MouseEnter " + Which(Control)); }
  void HandleMouseLeave(TControl* Control) override { Note("MouseLeave " + Which(Control)); }
  void HandleCursorChanged() override { Note("CursorChanged"); }
  void HandleShowingChanged() override { Note("ShowingChanged"); }
  void HandleShowHintChanged() override { Note("ShowHintChanged"); }
  // Both list operations note the Inserting flag, so the table can tell which one each message
  // reached and with which flag.
  void HandleControlListChanging(TControl* Control, bool Inserting) override
  {
    Note("ControlListChanging " + Which(Control) + (Inserting ? " inserting" : " removing"));
  }
  void HandleControlListChanged(TControl* Control, bool Inserting) override
  {
    Note("ControlListChanged " + Which(Control) + (Inserting ? " inserting" : " removing"));
  }
  void HandleFocusChanged(TControl* Control) override { Note("FocusChanged " + Which(Control)); }
  // Focus messages carry a window handle, not a control, so the HWND overload of Which is used.
  void HandleFocusGained(HWND Previous) override { Note("FocusGained " + Which(Previous)); }
  void HandleFocusLost(HWND Next) override { Note("FocusLost " + Which(Next)); }
  void HandleResize() override { Note("Resize"); }
  void HandlePaste() override { Note("Paste"); }
  void HandleCopy() override { Note("Copy"); }
  void HandleCut() override { Note("Cut"); }
  void HandleUndo() override { Note("Undo"); }
  void HandleClear() override { Note("Clear"); }

private:
  void Note(std::string Call) { Calls.push_back(std::move(Call)); }
  std::string Which(TControl* Control) const { return Control == Other ? "other" : "unknown control"; }
  std::string Which(HWND Window) const { return Window == OtherWindow ? "other" : "unknown window"; }
};

class UtExControlsTest : public ::testing::Test {
protected:
  // Builds a form holding two routed controls side by side; only Control is dispatched to, while
  // Other serves as the argument the messages carry.
  void SetUp() override
  {
    // The headless display is chosen before the application initialises, so every window made
    // afterwards belongs to it.
    THeadlessDisplay::Use();
    Application()->Initialize();
    Form = TCustomForm::Create<TForm>(nullptr);
    Form->SetBounds(0, 0, 300, 200);
    Control = new TRoutedControl(Form);
    Control->SetParent(Form);
    Control->SetBounds(10, 10, 100, 80);
    Other = new TRoutedControl(Form);
    Other->SetParent(Form);
    Other->SetBounds(150, 10, 100, 80);
    Form->Show();
    // Delivers the messages raised by showing, so that their calls land in Calls before it is
    // cleared.
    Application()->ProcessMessages();
    Control->Other = Other;
    // Read after showing, when Other has its window; WM_SETFOCUS and WM_KILLFOCUS carry this
    // handle.
    Control->OtherWindow = Other->Handle();
    // Drops the notes from construction and showing, so that each test starts with an empty log.
    Control->Calls.clear();
  }
  // Both controls were created with the form as owner and are not freed separately.
  void TearDown() override { Form->Free(); }

  TCustomForm* Form = nullptr;
  TRoutedControl* Control = nullptr;
  TRoutedControl* Other = nullptr;
};

TEST_F(UtExControlsTest, EachMessageReachesItsOperation)
{
  // A memory context with no window behind it, passed as the erase message's WParam.
  HDC dc = CreateCompatibleDC(nullptr);
  Control->EraseDC = dc;
  // Passed by address in LParam; the operation reads HintStr through it.
  THintInfo hint;
  hint.HintStr = "Astuce";
  // Mouse and focus messages carry Other in LParam, the control list messages in WParam.
  const auto other = LPARAM(Other);
  const auto otherWindow = WPARAM(Other->Handle());
  // Message names the case in failure output; Calls and Result are what a single dispatch must
  // produce.
  struct Case {
    const char* Message;
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
    std::vector<std::string> Calls;
    LRESULT Result;
  } cases[] = {
      {"CM_DIALOGCHAR", CM_DIALOGCHAR, 'x', 0x20000000, {"DialogChar 120 alt x"}, 1},
      {"CM_PARENTFONTCHANGED", CM_PARENTFONTCHANGED, 0, 0, {"ParentFontChanged"}, 0},
      {"CM_PARENTCOLORCHANGED", CM_PARENTCOLORCHANGED, 0, 0, {"ParentColorChanged"}, 0},
      {"CM_VISIBLECHANGED", CM_VISIBLECHANGED, 0, 0, {"VisibleChanged"}, 0},
      {"CM_ENABLEDCHANGED", CM_ENABLEDCHANGED, 0, 0, {"EnabledChanged"}, 0},
      {"CM_COLORCHANGED", CM_COLORCHANGED, 0, 0, {"ColorChanged"}, 0},
      {"CM_FONTCHANGED", CM_FONTCHANGED, 0, 0, {"FontChanged"}, 0},
      {"CM_TEXTCHANGED", CM_TEXTCHANGED, 0, 0, {"TextChanged"}, 0},
      {"CM_PARENTSHOWHINTCHANGED", CM_PARENTSHOWHINTCHANGED, 0, 0, {"ParentShowHintChanged"}, 0},
      // The two halves are signed.
      {"CM_HITTEST", CM_HITTEST, 0, LPARAM(MAKELONG(WORD(3), WORD(-4))), {"HitTest 3,-4"}, 1},
      {"CM_MOUSEENTER", CM_MOUSEENTER, 0, other, {"MouseEnter other"}, 0},
      {"CM_MOUSELEAVE", CM_MOUSELEAVE, 0, other, {"MouseLeave other"}, 0},
      {"CM_HINTSHOW", CM_HINTSHOW, 0, LPARAM(&hint), {"HintShow Astuce"}, 1},
      {"CM_FOCUSCHANGED", CM_FOCUSCHANGED, 0, other, {"FocusChanged other"}, 0},
      {"WM_SIZE", WM_SIZE, SIZE_RESTORED, MAKELPARAM(100, 80), {"Resize"}, 0},
      {"WM_SETFOCUS", WM_SETFOCUS, otherWindow, 0, {"FocusGained other"}, 0},
      {"WM_KILLFOCUS", WM_KILLFOCUS, otherWindow, 0, {"FocusLost other"}, 0},
      {"WM_ERASEBKGND", WM_ERASEBKGND, WPARAM(dc), 7, {"EraseBackground dc 7"}, 1},
      // Without the native member the answer is the set alone.
      {"WM_GETDLGCODE", WM_GETDLGCODE, 0, 0, {"DialogCode"}, DLGC_WANTTAB},
      {"CM_CURSORCHANGED", CM_CURSORCHANGED, 0, 0, {"CursorChanged"}, 0},
      {"CM_SHOWINGCHANGED", CM_SHOWINGCHANGED, 0, 0, {"ShowingChanged"}, 0},
      {"CM_SHOWHINTCHANGED", CM_SHOWHINTCHANGED, 0, 0, {"ShowHintChanged"}, 0},
      // A control list change is announced before an insertion and after a
      // removal; the control change the other way round.
      {"CM_CONTROLLISTCHANGE inserting", CM_CONTROLLISTCHANGE, WPARAM(other), 1,
       {"ControlListChanging other inserting"}, 0},
      {"CM_CONTROLLISTCHANGE removing", CM_CONTROLLISTCHANGE, WPARAM(other), 0,
       {"ControlListChanged other removing"}, 0},
      {"CM_CONTROLCHANGE inserting", CM_CONTROLCHANGE, WPARAM(other), 1, {"ControlListChanged other inserting"},
       0},
      {"CM_CONTROLCHANGE removing", CM_CONTROLCHANGE, WPARAM(other), 0, {"ControlListChanging other removing"},
       0},
      {"WM_CUT", WM_CUT, 0, 0, {"Cut"}, 0},
      {"WM_COPY", WM_COPY, 0, 0, {"Copy"}, 0},
      {"WM_PASTE", WM_PASTE, 0, 0, {"Paste"}, 0},
      {"WM_CLEAR", WM_CLEAR, 0, 0, {"Clear"}, 0},
      {"WM_UNDO", WM_UNDO, 0, 0, {"Undo"}, 0},
  };
  for (const Case& c : cases) {
    // Cleared per case so that a message reaching more than one operation shows as extra entries.
    Control->Calls.clear();
    // Dispatches straight through the layer, not through a window, so the returned value is
    // exactly the layer's answer.
    const LRESULT result = UtExDispatch(Control, c.Msg, c.WParam, c.LParam);
    EXPECT_EQ(Control->Calls, c.Calls) << c.Message;
    EXPECT_EQ(result, c.Result) << c.Message;
  }
  DeleteDC(dc);
}

// What the layer does not answer gets the ordinary handling, result included.
TEST_F(UtExControlsTest, OtherMessagesGetTheOrdinaryHandling)
{
  // Setting the text may raise a notification of its own; clearing afterwards keeps it out of the
  // check below.
  Control->SetText("Bonjour");
  Control->Calls.clear();
  // "Bonjour" has seven characters, answered by the ordinary handling while no operation is noted.
  EXPECT_EQ(UtExDispatch(Control, WM_GETTEXTLENGTH, 0, 0), 7);
  EXPECT_TRUE(Control->Calls.empty());
}

// A control that frees itself while the ordinary handling of its focus or
// dialog-code message runs.
class TFreedOnFocus : public TUtExWinControl {
public:
  using TUtExWinControl::TUtExWinControl;
  // Points into the test's own vector, which outlives the control that deletes itself.
  std::vector<std::string>* Calls = nullptr;
  // Intercepts only the two focus messages and WM_GETDLGCODE: it notes "freed", deletes the
  // control and returns without touching any member; every other message goes to the inherited
  // handler.
  void DefaultHandler(TMessage& Message) override
  {
    if (Message.Msg == WM_SETFOCUS || Message.Msg == WM_KILLFOCUS || Message.Msg == WM_GETDLGCODE) {
      Calls->push_back("freed");
      delete this;
      return;
    }
    TUtExWinControl::DefaultHandler(Message);
  }

protected:
  // Each of these would add its name; the test expects none, so none may run before or after the
  // default handling frees the control.
  void HandleFocusGained(HWND) override { Calls->push_back("FocusGained"); }
  void HandleFocusLost(HWND) override { Calls->push_back("FocusLost"); }
  void HandleDialogCode(TDialogCodes&) override { Calls->push_back("DialogCode"); }
};

TEST_F(UtExControlsTest, AControlFreedByItsFocusMessageHearsNothingMore)
{
  // A fresh control for each message, since every dispatch of these three deletes the one it was
  // given.
  for (UINT msg : {WM_SETFOCUS, WM_KILLFOCUS, WM_GETDLGCODE}) {
    std::vector<std::string> calls;
    auto* control = new TFreedOnFocus(Form);
    control->Calls = &calls;
    // WParam 0 carries no other window; the answer is not checked, only that nothing runs after
    // the control is gone.
    UtExDispatch(control, msg, 0, 0);
    EXPECT_EQ(calls, std::vector<std::string>{"freed"}) << msg;
  }
}

}  // namespace
