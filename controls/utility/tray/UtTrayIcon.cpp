/*
 * Puts one icon in the shell notification area and keeps one record, FData, that every call to
 * UtShellNotify sends as it stands. Each setter edits FData's fields and uFlags before it sends
 * NIM_ADD, NIM_MODIFY or NIM_DELETE. The area's callback messages reach the hidden utility
 * window's WndProc and then HandleCallback, which turns them into mouse methods that fire events,
 * open menus, or hide and restore the main form through SetVisibility. A balloon is shown by
 * modifying the icon with info text, and it is ended by sending an empty one, from a one-shot hide
 * timer or on the shell's timeout. An optional animation timer steps IconIndex through the image
 * list, and a hook on the main window turns a minimise into hiding when tvAutoHide is set.
 */
#include "controls/utility/tray/UtTrayIcon.h"

#include <cstring>

#include "controls/utility/UtUtilityWindow.h"
#include "controls/utility/UtUtils.h"
#include "controls/utility/tray/UtShellNotify.h"
#include "platform/base/Clock.h"
#include "platform/base/ModuleLoader.h"
#include "platform/base/ThreadId.h"
#include "platform/base/Utf.h"
#include "platform/classes/Hints.h"
#include "platform/classes/forms/Application.h"
#include "platform/classes/forms/CustomForm.h"
#include "platform/classes/forms/Timer.h"
#include "platform/classes/graphics/CustomImageList.h"
#include "platform/classes/graphics/Icon.h"
#include "platform/classes/menus/MenuItem.h"
#include "platform/classes/menus/PopupMenu.h"
#include "platform/win/win.h"

namespace {

// Full update, balloon fields included; used for adding the icon and for sending a balloon.
constexpr UINT FlagsAll = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_INFO;  // 0x17
// Update without NIF_INFO, so the shell does not show the last balloon again.
constexpr UINT FlagsNoInfo = NIF_MESSAGE | NIF_ICON | NIF_TIP;         // 7
constexpr std::uint32_t Shell5 = 0x00050000;

// Indexed by TBalloonType: 0 none, 1 error, 2 info, 3 warning.
const DWORD BalloonFlags[4] = {NIIF_NONE, NIIF_ERROR, NIIF_INFO, NIIF_WARNING};

// Copies at most Max bytes of Text into a field, cut at a character boundary.
template <std::size_t N>
void PutField(char (&Field)[N], const std::string& Text, std::size_t Max)
{
  std::string_view cut = Text.size() > Max ? WithoutPartialLastChar(std::string_view(Text).substr(0, Max)) : Text;
  // Zeroing the whole field first leaves a terminator, because callers pass a Max below N.
  std::memset(Field, 0, N);
  std::memcpy(Field, cut.data(), cut.size());
}

// Only CR LF pairs become " - ": "a\r\nb" gives "a - b", while a lone '\r' or '\n' is copied
// unchanged.
std::string ReplaceLineBreaks(const std::string& Text)
{
  std::string out;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') {
      out += " - ";
      ++i;
    } else {
      out += Text[i];
    }
  }
  return out;
}

// The icon's messages come from the notification area, not from input to
// this program's windows, so the keys and buttons the user holds are read
// as they are now, not as this thread last saw them.
TShiftState CurrentShiftState()
{
  // GetAsyncKeyState sets the sign bit of its result while a key is down, so a negative value
  // means held.
  static const struct {
    int Key;
    TShiftStateFlag Item;
  } keys[] = {{VK_SHIFT, ssShift},  {VK_MENU, ssAlt},     {VK_CONTROL, ssCtrl},
              {VK_LBUTTON, ssLeft}, {VK_RBUTTON, ssRight}, {VK_MBUTTON, ssMiddle}};
  TShiftState shift;
  for (const auto& k : keys)
    if (GetAsyncKeyState(k.Key) < 0)
      shift.Include(k.Item);
  return shift;
}

}  // namespace

TUtTrayIcon::TUtTrayIcon(TComponent* AOwner) : TUtComponent(AOwner), FIcon(std::make_unique<TIcon>())
{
  FIcon->OnChange = TNotifyEvent(this, &TUtTrayIcon::IconChanged);
  FWindow = AllocateUtilityWindow(TUtWndMethod(this, &TUtTrayIcon::WndProc));
  // Starts disabled; only ShowBalloonTip enables it, for a short balloon.
  FHideTimer = new TTimer(nullptr);
  FHideTimer->SetEnabled(false);
  FHideTimer->OnTimer = TNotifyEvent(this, &TUtTrayIcon::HideBalloonTimer);
  if (!Designing()) {
    // The entry is looked up at run time; where the export is absent, FRegisterServiceProcess
    // stays null and SetTaskListVisible only records the flag.
    FKernelLib = LoadLibrary("KERNEL32.DLL");
    if (FKernelLib)
      FRegisterServiceProcess =
          reinterpret_cast<TRegisterServiceProcess>(GetProcAddress(FKernelLib, "RegisterServiceProcess"));
  }
  // The registered id is compared in WndProc only when it is nonzero, so a failed registration
  // matches nothing.
  FTaskbarCreated = RegisterWindowMessage("TaskbarCreated");
}

TUtTrayIcon::~TUtTrayIcon()
{
  // Unhooked first, so the application no longer calls MainWindowHook on an object being
  // destroyed.
  HookMainWindow(false);
  // Freed before the icon is removed, so no animation tick can modify it during teardown.
  delete FAnimateTimer;
  FAnimateTimer = nullptr;
  // Only the icon goes: the task-list visibility is not touched on the way out.
  if (FActive)
    SendIcon(NIM_DELETE);
  FActive = false;
  FHideTimer->SetEnabled(false);
  delete FHideTimer;
  // Detached so that destroying FIcon cannot call back into ApplyIcon.
  FIcon->OnChange = nullptr;
  if (FWindow)
    DeallocateUtilityWindow(FWindow);
  if (FKernelLib)
    FreeLibrary(FKernelLib);
}

bool TUtTrayIcon::Designing() const
{
  return ComponentState().Contains(csDesigning);
}

bool TUtTrayIcon::ShellHasBalloons() const
{
  return ShellVersion() >= Shell5;
}

bool TUtTrayIcon::SendIcon(DWORD Code)
{
  return UtShellNotify(Code, &FData) != FALSE;
}

bool TUtTrayIcon::BalloonHideTimerRunning() const
{
  return FHideTimer->Enabled();
}

void TUtTrayIcon::SetActive(bool Value)
{
  if (!Designing())
    HookMainWindow(Value);
  // In design mode the icon is shown only with tvVisibleDesign; otherwise it is removed even while
  // Active is set to true.
  if (!Value || (Designing() && !FVisibility.Contains(tvVisibleDesign))) {
    SendIcon(NIM_DELETE);
  } else {
    FTaskBar = FindWindow("Shell_TrayWnd", nullptr);
    bool balloons = ShellHasBalloons();
    // The record size tells the shell which layout to read; the balloon fields and uVersion exist
    // only in the newer one.
    FData.cbSize = balloons ? NOTIFYICONDATA_V2_SIZE : NOTIFYICONDATA_V1_SIZE;
    if (balloons)
      FData.uVersion = NOTIFYICON_VERSION;
    FData.hWnd = FWindow;
    FData.uID = IconId;
    FData.uCallbackMessage = CallbackMessage;
    // Without an icon of its own the tray shows the application's.
    FData.hIcon = FIcon->Empty() ? Application()->Icon()->Handle() : FIcon->Handle();
    // The older layout holds a 64-byte tip.
    PutField(FData.szTip, GetShortHint(FHint), balloons ? 127 : 63);
    FLastHint = FHint;
    FData.uFlags = FlagsAll;
    TCustomForm* main = Application() ? Application()->MainForm() : nullptr;
    bool mainShown = main && main->Visible();
    // With tvAutoHideIcon and a visible main form, the add is left to
    // SetApplicationVisible(false), so the icon appears only while the application is hidden.
    if (!(FVisibility.Contains(tvAutoHideIcon) && mainShown))
      SendIcon(NIM_ADD);
    if (balloons)
      SendIcon(NIM_SETVERSION);
  }
  // Recorded even when the icon was not sent, so SetVisibility and the TaskbarCreated handler can
  // add it later.
  FActive = Value;
}

void TUtTrayIcon::SetIcon(TIcon* Value)
{
  // One modify for the copy, whether or not the copy reports a change.
  FIcon->OnChange = nullptr;
  FIcon->Assign(Value);
  FIcon->OnChange = TNotifyEvent(this, &TUtTrayIcon::IconChanged);
  ApplyIcon();
}

void TUtTrayIcon::IconChanged(TObject*)
{
  ApplyIcon();
}

// Sends with whatever uFlags the last caller left; a caller that must not repeat a balloon sets
// FlagsNoInfo first.
void TUtTrayIcon::ApplyIcon()
{
  FData.hIcon = FIcon->Handle();
  if (FActive)
    SendIcon(NIM_MODIFY);
}

void TUtTrayIcon::SetIconIndex(int Value)
{
  FIconIndex = Value;
  // An index outside the list, or no list at all, gives -1, so the next animation tick starts
  // again at image 0.
  if (FIcons && Value >= 0 && Value < FIcons->Count()) {
    TIcon image;
    FIcons->GetIcon(Value, &image);
    // No balloon is repeated by this modify.
    FData.uFlags = FlagsNoInfo;
    FIcon->OnChange = nullptr;
    FIcon->Assign(&image);
    FIcon->OnChange = TNotifyEvent(this, &TUtTrayIcon::IconChanged);
    ApplyIcon();
  } else {
    FIconIndex = -1;
  }
}

void TUtTrayIcon::SetIcons(TCustomImageList* Value)
{
  // The free notification is registered once per list, and Notification clears FIcons when that
  // list is destroyed.
  if (FIcons == Value)
    return;
  if (FIcons)
    FIcons->RemoveFreeNotification(this);
  FIcons = Value;
  if (FIcons)
    FIcons->FreeNotification(this);
}

// The old menu is released before the new one is registered, so setting the same menu again leaves
// one registration.
void TUtTrayIcon::SetPopupMenu(TPopupMenu* Value)
{
  if (FPopupMenu)
    FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = Value;
  if (Value)
    Value->FreeNotification(this);
}

void TUtTrayIcon::SetDropDownMenu(TPopupMenu* Value)
{
  if (FDropDownMenu)
    FDropDownMenu->RemoveFreeNotification(this);
  FDropDownMenu = Value;
  if (Value)
    Value->FreeNotification(this);
}

void TUtTrayIcon::Notification(TComponent* AComponent, TOperation Operation)
{
  TUtComponent::Notification(AComponent, Operation);
  // Each pointer is checked on its own, since one component may fill more than one role.
  if (Operation != opRemove)
    return;
  if (AComponent == FIcons)
    FIcons = nullptr;
  if (AComponent == FPopupMenu)
    FPopupMenu = nullptr;
  if (AComponent == FDropDownMenu)
    FDropDownMenu = nullptr;
}

void TUtTrayIcon::Loaded()
{
  TUtComponent::Loaded();
}

// The hint is only stored; it reaches the tip on the next SetActive(true) or on a mouse move, when
// it differs from FLastHint.
void TUtTrayIcon::SetHint(const std::string& Value)
{
  FHint = ShellHasBalloons() ? Value : ReplaceLineBreaks(Value);
}

void TUtTrayIcon::SendEmptyBalloon()
{
  ShowBalloonTip("", "", btNone, 5000, false);
}

void TUtTrayIcon::ShowBalloonTip(const std::string& Title, const std::string& Text, int BalloonType, int Delay,
                                 bool CancelPrevious)
{
  if (!ShellHasBalloons())
    return;
  // The hide timer belongs to the notice it was started for: one that
  // follows (a long one above all) is not ended by it.
  FHideTimer->SetEnabled(false);
  FBalloonStart = GetTickCount64();
  // Whole seconds are kept for NIN_BALLOONTIMEOUT: a Delay of 3500 gives 3.
  FBalloonDelaySeconds = Delay / 1000;
  FData.uFlags = NIF_INFO;
  // Clearing the old balloon first sends an empty one with NIF_INFO, before the new text goes in.
  if (CancelPrevious)
    SendEmptyBalloon();
  PutField(FData.szInfoTitle, Title, 63);
  PutField(FData.szInfo, Text, 255);
  FData.uFlags = FlagsAll;
  FData.uTimeout = UINT(Delay);
  // Any type outside 0 to 3 falls back to no icon: type 7 gives NIIF_NONE.
  FData.dwInfoFlags = BalloonFlags[BalloonType >= 0 && BalloonType <= 3 ? BalloonType : 0];
  SendIcon(NIM_MODIFY);
  // Only a balloon under ten seconds with both title and text gets the hide timer; a Delay of 3000
  // ends it after 3000 ms, and a Delay of 0 or less sets a 1 ms interval.
  if (Delay < 10000 && !Title.empty() && !Text.empty()) {
    FHideTimer->SetInterval(unsigned(Delay > 0 ? Delay : 1));
    FHideTimer->SetEnabled(true);
  }
  if (OnBalloonShow)
    OnBalloonShow(this);
}

void TUtTrayIcon::HideBalloonTimer(TObject*)
{
  FHideTimer->SetEnabled(false);
  SendEmptyBalloon();
}

// The utility window

void TUtTrayIcon::WndProc(TMessage& Message)
{
  try {
    // A result of 1 agrees to end the session.
    if (Message.Msg == WM_QUERYENDSESSION) {
      Message.Result = 1;
    } else if (Message.Msg == WM_ENDSESSION) {
      // A cancelled end of session (wParam false) leaves the icon in place:
      // the program goes on running and Active still says it is there.
      if (Message.WParam) {
        // SetActive(false) removes the icon and unhooks the main window, then the saved flag is
        // put back so Active still reads true.
        bool active = FActive;
        SetActive(false);
        FActive = active;
      }
    } else if (FTaskbarCreated && Message.Msg == FTaskbarCreated) {
      // The notification area started again: the icon has to be added anew.
      if (FActive)
        SetActive(true);
      // The message is still passed to DefWindowProc after the icon has been added again.
      Message.Result = DefWindowProc(FWindow, Message.Msg, Message.WParam, Message.LParam);
    } else if (Message.Msg == CallbackMessage) {
      HandleCallback(Message);
    } else {
      Message.Result = DefWindowProc(FWindow, Message.Msg, Message.WParam, Message.LParam);
    }
  } catch (...) {
    // Any exception goes to the application's handler, so none leaves the window procedure.
    if (Application())
      Application()->HandleException(this);
  }
}

void TUtTrayIcon::HandleCallback(TMessage& Message)
{
  // The callback carries no coordinates, so the screen position of the cursor is read when the
  // message is handled.
  TPoint pos;
  GetCursorPos(&pos);
  TShiftState shift = CurrentShiftState();
  // LParam holds the mouse or notification code of the event.
  switch (UINT(Message.LParam)) {
  case WM_MOUSEMOVE: MouseMove(shift, pos.x, pos.y); break;
  case WM_LBUTTONDOWN: MouseDown(mbLeft, shift, pos.x, pos.y); break;
  case WM_RBUTTONDOWN: MouseDown(mbRight, shift, pos.x, pos.y); break;
  case WM_MBUTTONDOWN: MouseDown(mbMiddle, shift, pos.x, pos.y); break;
  case WM_LBUTTONUP: MouseUp(mbLeft, shift, pos.x, pos.y); break;
  case WM_RBUTTONUP:
  // A keyboard selection of the icon counts as a right-button release, so it opens the popup menu.
  case NIN_KEYSELECT: MouseUp(mbRight, shift, pos.x, pos.y); break;
  case WM_MBUTTONUP: MouseUp(mbMiddle, shift, pos.x, pos.y); break;
  case WM_LBUTTONDBLCLK: DblClick(mbLeft, shift, pos.x, pos.y); break;
  case WM_RBUTTONDBLCLK: DblClick(mbRight, shift, pos.x, pos.y); break;
  case WM_MBUTTONDBLCLK: DblClick(mbMiddle, shift, pos.x, pos.y); break;
  // Exceptions from the balloon handlers are swallowed, and Result is set to 1 in every case.
  case NIN_BALLOONHIDE:
    try {
      if (OnBalloonHide)
        OnBalloonHide(this);
    } catch (...) {
    }
    Message.Result = 1;
    break;
  case NIN_BALLOONTIMEOUT: {
    // Cleared only once the elapsed whole seconds exceed the stored delay: with a delay of 3, a
    // timeout after 2.5 s gives 2 and leaves the balloon, while one after 4.2 s gives 4 and clears
    // it.
    std::uint64_t seconds = (GetTickCount64() - FBalloonStart) / 1000;
    if (seconds > std::uint64_t(FBalloonDelaySeconds < 0 ? 0 : FBalloonDelaySeconds))
      SendEmptyBalloon();
    Message.Result = 1;
    break;
  }
  case NIN_BALLOONUSERCLICK:
    try {
      if (OnBalloonClick)
        OnBalloonClick(this);
    } catch (...) {
    }
    Message.Result = 1;
    SendEmptyBalloon();
    break;
  }
}

void TUtTrayIcon::MouseMove(TShiftState Shift, int X, int Y)
{
  if (FHint != FLastHint) {
    FLastHint = FHint;
    // The tip limit follows the layout chosen in SetActive: 127 bytes for the newer record and 63
    // for the older.
    PutField(FData.szTip, GetShortHint(FHint), FData.cbSize >= NOTIFYICONDATA_V2_SIZE ? 127 : 63);
    FData.uFlags = FlagsNoInfo;
    if (FActive)
      SendIcon(NIM_MODIFY);
  }
  if (OnMouseMove)
    OnMouseMove(this, Shift, X, Y);
}

void TUtTrayIcon::PopupAt(TPopupMenu* Menu, int X, int Y)
{
  // The utility window is brought to the foreground before the menu opens, and a WM_NULL is posted
  // after it, so that a click elsewhere closes the menu.
  SetForegroundWindow(FWindow);
  Menu->Popup(X, Y);
  PostMessage(FWindow, WM_NULL, 0, 0);
}

void TUtTrayIcon::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
  if (OnMouseDown)
    OnMouseDown(this, Button, Shift, X, Y);
  // The drop-down menu opens on the left press, after OnMouseDown has run.
  if (Button == mbLeft && FDropDownMenu)
    PopupAt(FDropDownMenu, X, Y);
}

void TUtTrayIcon::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
  if (Button == mbRight && FPopupMenu)
    PopupAt(FPopupMenu, X, Y);
  if (Button == mbLeft) {
    TTrayVisibilities v = FVisibility;
    // A left release hides a visible application with tvMinimizeClick, or shows a hidden one with
    // tvRestoreClick.
    if (FApplicationVisible && v.Contains(tvMinimizeClick))
      SetVisibility(v.Exclude(tvVisibleTaskBar));
    else if (!FApplicationVisible && v.Contains(tvRestoreClick))
      SetVisibility(v.Include(tvVisibleTaskBar));
  }
  if (OnMouseUp)
    OnMouseUp(this, Button, Shift, X, Y);
  // OnClick fires after OnMouseUp, for every button.
  if (OnClick)
    OnClick(this, Button, Shift, X, Y);
}

void TUtTrayIcon::DblClick(TMouseButton Button, TShiftState Shift, int X, int Y)
{
  // An assigned OnDblClick replaces all default handling: no default menu item runs and visibility
  // does not change.
  if (OnDblClick) {
    OnDblClick(this, Button, Shift, X, Y);
    return;
  }
  if (Button != mbLeft)
    return;
  // Only the first item marked Default among the top-level items is clicked.
  if (FPopupMenu)
    for (int i = 0; i < FPopupMenu->Items()->Count(); ++i)
      if (TMenuItem* item = FPopupMenu->Items()->Items(i); item->Default()) {
        item->Click();
        break;
      }
  TTrayVisibilities v = FVisibility;
  if (FApplicationVisible && v.Contains(tvMinimizeDbClick))
    SetVisibility(v.Exclude(tvVisibleTaskBar));
  else if (!FApplicationVisible && v.Contains(tvRestoreDbClick))
    SetVisibility(v.Include(tvVisibleTaskBar));
}

// Visibility

void TUtTrayIcon::SetVisibility(TTrayVisibilities Value)
{
  // Every dependent setting is applied again from the new set: task list, task bar, the icon's
  // presence (design and auto-hide rules) and the animation timer.
  FVisibility = Value;
  SetTaskListVisible(Value.Contains(tvVisibleTaskList));
  SetApplicationVisible(Value.Contains(tvVisibleTaskBar));
  SetActive(FActive);
  SetAnimated(FAnimated);
}

void TUtTrayIcon::SetTaskListVisible(bool Value)
{
  if (FTaskListVisible == Value)
    return;
  FTaskListVisible = Value;
  // Systems without the entry keep only the flag.
  if (!Designing() && FRegisterServiceProcess)
    FRegisterServiceProcess(GetCurrentProcessId(), Value ? 0 : 1);
}

void TUtTrayIcon::SetApplicationVisible(bool Value)
{
  FApplicationVisible = Value;
  TApplication* app = Application();
  if (Designing() || !app)
    return;
  // While the form file is still loading, only whether the main form is shown at start is set.
  if (ComponentState().Contains(csLoading)) {
    app->SetShowMainForm(Value);
    return;
  }
  TCustomForm* main = app->MainForm();
  if (!Value) {
    if (main) {
      // The main form carries the task-bar button here, so it stands for the
      // application window: the application minimises (a maximised form is
      // restored maximised later), then the form hides, minimised or not.
      if (!IsIconic(main->Handle())) {
        // With FSnap, the application no longer shows its main form by itself, so the minimise
        // only hides it.
        if (FSnap)
          app->SetShowMainForm(false);
        app->Minimize();
      }
      main->Hide();
    }
    // In auto-hide mode the icon exists only while the application is hidden: it is added here and
    // removed on restore.
    if (FVisibility.Contains(tvAutoHideIcon) && FActive)
      SendIcon(NIM_ADD);
  } else {
    if (main) {
      // Shown first: the form comes back in the state it was hidden in, and
      // only a minimised one is restored (restoring a hidden window would
      // show it before the form knows).
      main->Show();
      app->Restore();
      SetForegroundWindow(main->Handle());
    }
    if (FVisibility.Contains(tvAutoHideIcon) && FActive)
      SendIcon(NIM_DELETE);
  }
}

// The main window's minimise command hides the application when asked to.
bool TUtTrayIcon::MainWindowHook(TMessage& Message)
{
  // The low four bits of the command are masked off before it is compared with SC_MINIMIZE.
  if (Message.Msg == WM_SYSCOMMAND && (Message.WParam & 0xFFF0) == SC_MINIMIZE && FVisibility.Contains(tvAutoHide) &&
      FActive)
    SetVisibility(TTrayVisibilities(FVisibility).Exclude(tvVisibleTaskBar));
  // The hook returns false, so the application still handles the minimise itself.
  return false;
}

void TUtTrayIcon::HookMainWindow(bool Value)
{
  // The stored flag prevents the same hook from being registered twice; without an application
  // nothing changes.
  if (Value == FMainWindowHooked || !Application())
    return;
  if (Value)
    Application()->HookMainWindow(TWindowHook(this, &TUtTrayIcon::MainWindowHook));
  else
    Application()->UnhookMainWindow(TWindowHook(this, &TUtTrayIcon::MainWindowHook));
  FMainWindowHooked = Value;
}

// Animation

void TUtTrayIcon::SetAnimated(bool Value)
{
  FAnimated = Value;
  // In design mode without tvVisibleDesign, only the flag is stored and no timer is made.
  if (Designing() && !FVisibility.Contains(tvVisibleDesign))
    return;
  if (Value) {
    if (!FAnimateTimer) {
      FAnimateTimer = new TTimer(nullptr);
      FAnimateTimer->OnTimer = TNotifyEvent(this, &TUtTrayIcon::AnimateTimer);
    }
    FAnimateTimer->SetInterval(FDelay);
    FAnimateTimer->SetEnabled(true);
  } else {
    // Turning animation off frees the timer; turning it on again creates a new one with the
    // current FDelay.
    delete FAnimateTimer;
    FAnimateTimer = nullptr;
  }
}

void TUtTrayIcon::SetDelay(unsigned Value)
{
  FDelay = Value;
  // A running animation takes the new interval at once; otherwise the value waits for SetAnimated.
  if (FAnimateTimer)
    FAnimateTimer->SetInterval(Value);
}

void TUtTrayIcon::AnimateTimer(TObject*)
{
  if (!FActive || !FIcons || FIcons->Count() == 0)
    return;
  // Steps forward and wraps at the end of the list: with 4 images, index 3 goes to 0, and -1 goes
  // to 0.
  SetIconIndex(FIconIndex < 0 ? 0 : (FIconIndex + 1) % FIcons->Count());
  if (OnAnimate)
    OnAnimate(this, FIconIndex);
}
