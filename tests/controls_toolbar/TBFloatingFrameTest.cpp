// The floating frame as a user meets it: a caption without a close box that
// is caption to its end, and activation that stays with the form the tool
// window belongs to (the main form of a multiple-document child).
#include <gtest/gtest.h>

#include <cstdlib>

#include "TBDockTestSupport.h"
#include "controls/toolbar/TBFloatingWindowParent.h"
#include "platform/classes/stdctrls/Edit.h"
#include "platform/win/win.h"

namespace {

class TBFloatingFrameTest : public ::testing::Test, public TDockFixture {
public:
  void SetUp() override
  {
    Display = THeadlessDisplay::Current();
    Form->Show();
    Dock = AddDock(dpTop, true);
    Bar = AddBar(Dock, 0, 0);
    Bar->SetText("Outils");
  }

  // A second form, shown above the first.
  TCustomForm* OtherForm()
  {
    if (!Other) {
      Other = TCustomForm::Create<TForm>(nullptr);
      Other->SetBounds(600, 100, 200, 150);
      Other->Show();
    }
    return Other;
  }
  void TearDown() override
  {
    if (Other)
      Other->Free();
  }

  THeadlessDisplay* Display = nullptr;
  TTBDock* Dock = nullptr;
  TFakeBar* Bar = nullptr;
  TCustomForm* Other = nullptr;
};

int Channel(uint32_t Pixel, int Shift) { return int((Pixel >> Shift) & 0xFF); }

bool Near(uint32_t Pixel, COLORREF Color)
{
  // Screen pixels are 0x00RRGGBB, colours 0x00BBGGRR.
  return std::abs(Channel(Pixel, 16) - GetRValue(Color)) <= 8 && std::abs(Channel(Pixel, 8) - GetGValue(Color)) <= 8 &&
         std::abs(Channel(Pixel, 0) - GetBValue(Color)) <= 8;
}

TEST_F(TBFloatingFrameTest, ACaptionWithoutACloseBoxIsCaptionToItsEnd)
{
  Bar->SetCloseButton(false);
  Bar->MakeFloating(true);
  Bar->MoveFrameTo(TRect(300, 300, 300, 300));
  THeadlessDisplay::PumpMessages();
  TTBFloatingWindowParent* frame = Bar->FloatFrame();
  ASSERT_TRUE(IsWindowVisible(frame->Handle()));
  TRect window;
  GetWindowRect(frame->Handle(), &window);
  TPoint border(0, 0);
  Bar->FloatingFrameSize(border);
  const int band = GetSystemMetrics(SM_CYSMCAPTION) - 1;
  const int right = window.Width() - border.x;  // the caption's end: the right border
  EXPECT_EQ(frame->CaptionRect().Right, right);

  // Where a close box would be: painted in the caption's colour (the end of
  // its gradient), and a press there takes the caption.
  const int y = border.y + band / 2;
  for (int x : {right - 1, right - band / 2}) {
    SCOPED_TRACE(x);
    const uint32_t pixel = Display->ScreenPixel(window.Left + x, window.Top + y);
    EXPECT_NE(pixel, 0u) << "an unpainted square";
    if (x == right - 1) {
      EXPECT_TRUE(Near(pixel, GetSysColor(COLOR_GRADIENTACTIVECAPTION))) << std::hex << pixel;
    }
    EXPECT_EQ(SendMessage(frame->Handle(), WM_NCHITTEST, 0, MAKELPARAM(window.Left + x, window.Top + y)),
              LRESULT(HT_TB_CAPTION));
  }
  // The separator line under the caption runs to its end too.
  EXPECT_TRUE(Near(Display->ScreenPixel(window.Left + right - 1, window.Top + border.y + band),
                   GetSysColor(COLOR_BTNFACE)));

  // With the close box back, the end of the caption is the box again.
  Bar->SetCloseButton(true);
  EXPECT_EQ(SendMessage(frame->Handle(), WM_NCHITTEST, 0, MAKELPARAM(window.Left + right - 4, window.Top + y)),
            LRESULT(HT_TB_CLOSE));
}

// A frame that keeps the activation it is given, as one does while its form
// cannot take it: hiding it must hand the activation on.
class TKeepingFrame : public TTBFloatingWindowParent {
public:
  using TTBFloatingWindowParent::TTBFloatingWindowParent;
  void Dispatch(TMessage& Message) override
  {
    if (Message.Msg == WM_ACTIVATE)
      return;
    TTBFloatingWindowParent::Dispatch(Message);
  }
};

class TKeepingBar : public TFakeBar {
public:
  using TFakeBar::TFakeBar;

protected:
  TTBFloatingWindowParent* NewFloatingFrame() override { return new TKeepingFrame(nullptr); }
};

TEST_F(TBFloatingFrameTest, HidingTheActiveToolWindowHandsTheActivationToTheNextWindow)
{
  auto* bar = new TKeepingBar(Form);
  bar->SetCurrentDock(Dock);
  bar->MakeFloating(true);
  TCustomForm* other = OtherForm();
  THeadlessDisplay::PumpMessages();
  HWND frame = bar->FloatFrame()->Handle();
  SetActiveWindow(frame);
  ASSERT_EQ(GetActiveWindow(), frame);
  // The next window is the first one in front that can take it: the other
  // form, not the frame's owner behind it.
  ASSERT_EQ(NextActivatableWindow(frame), other->Handle());
  bar->Hide();
  EXPECT_FALSE(IsWindowVisible(frame));
  EXPECT_EQ(GetActiveWindow(), other->Handle());
}

TEST_F(TBFloatingFrameTest, NextActivatableWindowSkipsHiddenDisabledAndTopmostWindowsFirst)
{
  TCustomForm* other = OtherForm();
  SetWindowPos(other->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(NextActivatableWindow(nullptr), Form->Handle()) << "a window that is not topmost comes first";
  EnableWindow(Form->Handle(), FALSE);
  EXPECT_EQ(NextActivatableWindow(nullptr), other->Handle()) << "else a topmost one";
  EXPECT_EQ(NextActivatableWindow(other->Handle()), nullptr);
  EnableWindow(Form->Handle(), TRUE);
  Form->Hide();
  EXPECT_EQ(NextActivatableWindow(nullptr), other->Handle());
  EXPECT_NE(NextActivatableWindow(nullptr), Application()->Handle());
}

TEST_F(TBFloatingFrameTest, AHiddenFrameThatIsActivatedPassesTheActivationOn)
{
  Bar->MakeFloating(true);
  TCustomForm* other = OtherForm();
  Display->SetAppActive(false);
  THeadlessDisplay::PumpMessages();
  HWND frame = Bar->FloatFrame()->Handle();
  ASSERT_FALSE(IsWindowVisible(frame)) << "hidden while the application is inactive";
  SendMessage(frame, WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(GetActiveWindow(), other->Handle());
  Display->SetAppActive(true);
  THeadlessDisplay::PumpMessages();
}

// The last caption look each window was told to take.
std::vector<std::pair<HWND, WPARAM>> gCaptionLooks;
LRESULT RecordCaptionLooks(int Code, WPARAM W, LPARAM L)
{
  const auto* sent = reinterpret_cast<const CWPSTRUCT*>(L);
  if (sent->message == WM_NCACTIVATE)
    gCaptionLooks.push_back({sent->hwnd, sent->wParam});
  return CallNextHookEx(nullptr, Code, W, L);
}
bool CaptionLooksActive(HWND Window)
{
  for (auto it = gCaptionLooks.rbegin(); it != gCaptionLooks.rend(); ++it)
    if (it->first == Window)
      return it->second != 0;
  return false;
}

// Working in a tool window leaves its form the active one: a click in it does
// not take the activation, the form's caption stays active while the tool
// window has the keyboard, and Escape from a control inside it returns to the
// form.
TEST_F(TBFloatingFrameTest, TheFormStaysActiveWhileTheToolWindowIsUsed)
{
  auto* edit = new TEdit(Bar);
  edit->SetParent(Bar);
  edit->SetBounds(2, 2, 40, 16);
  Bar->MakeFloating(true);
  Bar->MoveFrameTo(TRect(300, 250, 300, 250));
  THeadlessDisplay::PumpMessages();
  HWND frame = Bar->FloatFrame()->Handle();
  SetActiveWindow(Form->Handle());
  TRect bar;
  GetWindowRect(Bar->Handle(), &bar);
  THeadlessDisplay::Advance(1000);
  Display->Click(bar.Right - 4, bar.Bottom - 4);
  Application()->ProcessMessages();
  EXPECT_EQ(GetActiveWindow(), Form->Handle());

  gCaptionLooks.clear();
  HHOOK hook = SetWindowsHookEx(WH_CALLWNDPROC, RecordCaptionLooks, nullptr, GetCurrentThreadId());
  edit->SetFocus();
  Application()->ProcessMessages();
  UnhookWindowsHookEx(hook);
  ASSERT_EQ(GetActiveWindow(), frame);
  EXPECT_TRUE(CaptionLooksActive(Form->Handle()));
  Display->PressKey(VK_ESCAPE);
  Application()->ProcessMessages();
  EXPECT_EQ(GetActiveWindow(), Form->Handle());
  EXPECT_NE(GetFocus(), edit->Handle());
}

// A frame joins the windows its form owns just above the last of them, so a
// window between them (another program's, another form) stays in front.
TEST_F(TBFloatingFrameTest, ANewlyOwnedFrameGoesJustAboveTheLastWindowItsFormOwns)
{
  Bar->MakeFloating(true);
  THeadlessDisplay::PumpMessages();
  HWND first = Bar->FloatFrame()->Handle();
  ASSERT_EQ(GetWindow(first, GW_OWNER), Form->Handle());
  TCustomForm* other = OtherForm();
  SetWindowPos(other->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  auto* second = AddBar(Dock, 0, 100);
  second->MakeFloating(true);
  THeadlessDisplay::PumpMessages();
  HWND frame = second->FloatFrame()->Handle();
  EXPECT_EQ(GetWindow(frame, GW_OWNER), Form->Handle());
  EXPECT_EQ(GetWindow(frame, GW_HWNDNEXT), first);
  EXPECT_EQ(GetWindow(other->Handle(), GW_HWNDNEXT), frame) << "the other form stays in front";
}

// The tool windows of a multiple-document child belong to the main form:
// owned by it, hidden with it, closing it, keeping its caption active.
TEST_F(TBFloatingFrameTest, AChildOfAMultipleDocumentFormFloatsForItsMainForm)
{
  TForm* main = nullptr;
  Application()->CreateForm(main);
  ASSERT_EQ(Application()->MainForm(), main);
  main->SetFormStyle(fsMDIForm);
  main->SetBounds(50, 50, 600, 400);
  main->Show();
  Form->SetFormStyle(fsMDIChild);
  Bar->MakeFloating(true);
  THeadlessDisplay::PumpMessages();
  TTBFloatingWindowParent* frame = Bar->FloatFrame();
  EXPECT_EQ(GetWindow(frame->Handle(), GW_OWNER), main->Handle());
  EXPECT_EQ(MDIParentOf(Form), main);
  EXPECT_TRUE(IsWindowVisible(frame->Handle()));

  main->Hide();
  Bar->RefreshVisibility();
  EXPECT_FALSE(IsWindowVisible(frame->Handle())) << "hidden with the main form";
  main->Show();
  Bar->RefreshVisibility();
  EXPECT_TRUE(IsWindowVisible(frame->Handle()));

  struct TCloseProbe {
    TObject* Asked = nullptr;
    void Query(TObject* Sender, bool& CanClose)
    {
      Asked = Sender;
      CanClose = false;
    }
  } probe;
  main->OnCloseQuery = TCloseQueryEvent(&probe, &TCloseProbe::Query);
  SendMessage(frame->Handle(), WM_CLOSE, 0, 0);
  Application()->ProcessMessages();
  EXPECT_EQ(probe.Asked, main) << "the main form is asked to close";
  main->OnCloseQuery = TCloseQueryEvent();
  Form->SetFormStyle(fsNormal);
  main->Free();
}

}  // namespace
