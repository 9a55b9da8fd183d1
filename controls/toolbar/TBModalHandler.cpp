/*
 * Runs a menu as a modal message loop on a window that holds the mouse capture. The handler's
 * constructor takes the capture, locks the foreground where the system offers that, and announces
 * the menu start; its destructor undoes these steps and replays a press that ended the loop. Run
 * builds a TMenuSession over the root view, which sends each message to key, character, timer or
 * mouse handling on the deepest open view or the viewer under the mouse. Before a message is
 * removed, the loop's end test peeks at it, so a press outside the menu stays queued and is then
 * taken and kept for ReplayPress. Run and the session share LastMousePos, and a ForceMouseReread
 * value in its x makes AfterMessage read the cursor again.
 */
#include "controls/toolbar/TBModalHandler.h"

#include "controls/toolbar/TBAccessible.h"
#include "controls/toolbar/TBCommon.h"
#include "controls/toolbar/TBCustomItem.h"
#include "controls/toolbar/TBItemViewer.h"
#include "controls/toolbar/TBPopupWindow.h"
#include "controls/toolbar/TBView.h"
#include "platform/classes/Hints.h"
#include "platform/classes/Messages.h"
#include "platform/classes/forms/AllocateHWnd.h"
#include "platform/classes/forms/Application.h"
#include "platform/win/win.h"
#include "platform/win/window/InputMethod.h"
#include "platform/win/window/ModalLoop.h"

namespace {

using TLockSetForegroundWindow = BOOL (*)(UINT);

// Bound once per process: absent, the foreground is simply not locked.
TLockSetForegroundWindow LockForeground()
{
  // The static lambda runs once, on first use. The export is looked up by name in the already
  // loaded user32, and a missing module or entry gives nullptr.
  static TLockSetForegroundWindow bound = [] {
    HMODULE user32 = GetModuleHandle("user32.dll");
    return user32 ? reinterpret_cast<TLockSetForegroundWindow>(GetProcAddress(user32, "LockSetForegroundWindow"))
                  : nullptr;
  }();
  return bound;
}

// GET_X_LPARAM and GET_Y_LPARAM keep the sign, so positions on monitors left of or above the
// primary come out negative.
TPoint MessagePos()
{
  DWORD pos = GetMessagePos();
  return TPoint(GET_X_LPARAM(LPARAM(pos)), GET_Y_LPARAM(LPARAM(pos)));
}

// The views of one running menu: the root and the chain of open submenus.
class TMenuSession {
public:
  TMenuSession(TTBView* Root, bool TrackRightButton) : FRoot(Root), FTrackRight(TrackRightButton) {}

  // False when the message ends the loop.
  bool Handle(MSG& Msg);
  // Whether a press still queued lies outside the menu (the loop ends and
  // leaves it for the window under it).
  bool PressOutside(const MSG& Msg);
  void AfterMessage();
  TTBView* Deepest();
  // The menu counts as over once the root view holds a pending outcome of any kind other than
  // tbmoNone.
  bool Ended() const { return FRoot->PendingOutcome().Kind != tbmoNone; }

private:
  void UpdateAllSelections(bool AllowNew);
  void MouseMoved();
  TTBItemViewer* ViewerUnderMouse();
  TTBView* ViewUnderMouse();
  bool TrackedButtonDown();
  void HandleKeyDown(MSG& Msg);
  void HandleChar(const MSG& Msg);

  TTBView* FRoot;
  bool FTrackRight;
  // Cleared on each tracked press and handed by reference to the viewer's MouseDown and then
  // MouseUp, so the release learns what the press recorded.
  bool FMouseDownOnMenu = false;
};

// With no submenu open, the root itself is the deepest view.
TTBView* TMenuSession::Deepest()
{
  TTBView* v = FRoot;
  while (v->OpenViewerView())
    v = v->OpenViewerView();
  return v;
}

bool TMenuSession::TrackedButtonDown()
{
  // GetKeyState is negative while the key is down; the right button counts only when the session
  // tracks it.
  return GetKeyState(VK_LBUTTON) < 0 || (FTrackRight && GetKeyState(VK_RBUTTON) < 0);
}

// A view holding the mouse capture tracks alone, and every other view in the chain keeps its
// selection unchanged.
void TMenuSession::UpdateAllSelections(bool AllowNew)
{
  for (TTBView* v = FRoot; v; v = v->OpenViewerView())
    if (v->MouseCaptured()) {
      v->TrackMousePosition(&LastMousePos, AllowNew);
      return;
    }
  // From the deepest up, so a submenu keeps its parent's selection in step.
  std::vector<TTBView*> chain;
  for (TTBView* v = FRoot; v; v = v->OpenViewerView())
    chain.push_back(v);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    (*it)->TrackMousePosition(&LastMousePos, AllowNew);
}

// A capturing view answers with its selection wherever the mouse is. Otherwise the views are
// searched from the root, and the search stops at the first view the mouse is inside, even when
// its selection is not under the mouse, so no deeper view is tested.
TTBItemViewer* TMenuSession::ViewerUnderMouse()
{
  for (TTBView* v = FRoot; v; v = v->OpenViewerView())
    if (v->MouseCaptured())
      return v->Selected();
  for (TTBView* v = FRoot; v; v = v->OpenViewerView()) {
    if (v->Selected() && v->MouseOnSelected())
      return v->Selected();
    if (v->Flags() & vfMouseInWindow)
      return nullptr;
  }
  return nullptr;
}

TTBView* TMenuSession::ViewUnderMouse()
{
  for (TTBView* v = FRoot; v; v = v->OpenViewerView())
    if (v->Flags() & vfMouseInWindow)
      return v;
  return nullptr;
}

// Selections are refreshed first; the cursor then comes from the deepest view's selected viewer,
// and it falls back to the arrow when nothing is selected or the viewer supplies none.
void TMenuSession::MouseMoved()
{
  UpdateAllSelections(true);
  TTBView* deepest = Deepest();
  TTBItemViewer* selected = deepest->Selected();
  HCURSOR cursor = nullptr;
  if (selected) {
    bool wantsHint = (deepest->Traits() & vtShowHints) || (selected->Item()->EffectiveOptions() & tboShowHint);
    if (wantsHint && !deepest->MouseCaptured() && deepest->Window()) {
      // The loop takes the mouse messages the hint machinery would see: it is
      // told of the move over the view's window itself, so that the hint
      // shows after its pause as over any control.
      TWinControl* window = deepest->Window();
      window->Update();
      TPoint client = window->ScreenToClient(LastMousePos);
      TMessage move{};
      move.Msg = WM_MOUSEMOVE;
      move.LParam = MAKELPARAM(WORD(SHORT(client.x)), WORD(SHORT(client.y)));
      Application()->HintMouseMessage(window, move);
    } else {
      Application()->CancelHint();
    }
    // CursorAt takes viewer-local coordinates and may leave cursor null.
    selected->CursorAt(selected->ScreenToViewer(LastMousePos), cursor);
  }
  SetCursor(cursor ? cursor : LoadCursor(nullptr, IDC_ARROW));
}

// Only left or right presses are tested. A press on a popup belonging to this menu stays inside.
// On a toolbar root's client area, a right press stays inside; a left press ends the loop only
// when no viewer lies under it or the item has tbsfPassClicks.
bool TMenuSession::PressOutside(const MSG& Msg)
{
  bool left = Msg.message == WM_LBUTTONDOWN || Msg.message == WM_LBUTTONDBLCLK;
  if (!left && Msg.message != WM_RBUTTONDOWN && Msg.message != WM_RBUTTONDBLCLK)
    return false;
  TPoint pt(Msg.pt.x, Msg.pt.y);
  HWND under = WindowFromPoint(pt);
  if (auto* popup = dynamic_cast<TTBPopupWindow*>(FindControl(under)))
    if (popup->View() && FRoot->ContainsView(popup->View()))
      return false;
  TWinControl* rootWindow = FRoot->Window();
  if (FRoot->IsToolbar() && rootWindow && rootWindow->HandleAllocated()) {
    TPoint client = rootWindow->ScreenToClient(pt);
    TRect area(0, 0, rootWindow->ClientWidth(), rootWindow->ClientHeight());
    if (under == rootWindow->Handle() && area.Contains(client)) {
      if (!left)
        return false;
      // Selections are brought up to the press point now, so ViewerUnderMouse answers for where
      // the press will land.
      LastMousePos = pt;
      UpdateAllSelections(true);
      TTBItemViewer* v = ViewerUnderMouse();
      return !v || (v->Item()->ItemStyle() & tbsfPassClicks);
    }
  }
  return true;
}

// While a tracked button is held, keys other than F1 are ignored.
void TMenuSession::HandleKeyDown(MSG& Msg)
{
  Application()->CancelHint();
  WORD key = WORD(Msg.wParam);
  if (TrackedButtonDown() && key != VK_F1)
    return;
  // A key the input method took still moves through the menu as itself.
  if (key == VK_PROCESSKEY)
    key = WORD(ImmGetVirtualKey(Msg.hwnd));
  TShiftState shift = KeyDataToShiftState(std::int32_t(Msg.lParam));
  TTBView* view = Deepest();
  if (view->Selected())
    view->Selected()->PreviewKey(key, shift);
  if (key != 0)
    view->HandleMenuKey(key, shift);
  // Translation happens only while the menu stays open, so the characters a key yields reach
  // HandleChar as WM_CHAR in a later round.
  if (!Ended() && key != 0)
    TranslateMessage(&Msg);
}

// Characters are ignored while a tracked button is held.
void TMenuSession::HandleChar(const MSG& Msg)
{
  if (TrackedButtonDown())
    return;
  char32_t ch = char32_t(Msg.wParam);
  TTBView* view = Deepest();
  bool only = false;
  // The search starts after the current selection. A unique match is activated at once; otherwise
  // it is only selected, so pressing the same key again moves on to the next match.
  if (TTBItemViewer* match = view->FindByAccelerator(view->Selected(), ch, false, only)) {
    view->SetSelectedViewer(match, false);
    view->ScrollSelectionIntoView();
    if (only)
      view->ActivateSelected(true);
    return;
  }
  // Space or hyphen with no match on a non-popup root passes the menu over to the active window's
  // system menu; any other unmatched character beeps.
  if ((ch == ' ' || ch == '-') && view == FRoot && !FRoot->IsPopup() && GetActiveWindow())
    FRoot->FinishWithSystemMenu(GetActiveWindow(), int(ch));
  else
    MessageBeep(0);
}

// Every branch returns true except a button release that ends the menu.
bool TMenuSession::Handle(MSG& Msg)
{
  TPoint pt(Msg.pt.x, Msg.pt.y);
  switch (Msg.message) {
  // Messages in this group are swallowed, so nothing beneath the menu acts on them.
  case 0x004D:
  case WM_CONTEXTMENU:
  case 0x0118:
  case WM_RBUTTONDBLCLK:
  case WM_MBUTTONDOWN:
  case WM_MBUTTONUP:
  case WM_MBUTTONDBLCLK:
    return true;
  case WM_KEYDOWN:
  case WM_SYSKEYDOWN:
    HandleKeyDown(Msg);
    return true;
  case WM_CHAR:
  case WM_SYSCHAR:
    HandleChar(Msg);
    return true;
  case WM_TIMER:
    // Timers in the views' ID range go to the popup view whose window got them; any other timer is
    // dispatched normally.
    if (Msg.wParam >= ViewTimerBaseID && Msg.wParam <= ViewTimerBaseID + tiScrollDown)
      if (auto* popup = dynamic_cast<TTBPopupWindow*>(FindControl(Msg.hwnd)))
        if (popup->View()) {
          popup->View()->TimerExpired(TTBViewTimer(Msg.wParam - ViewTimerBaseID));
          return true;
        }
    DispatchMessage(&Msg);
    return true;
  case WM_MOUSEMOVE:
    // Selections are recomputed only when the position changed, but the viewer under the mouse
    // gets MouseMove for every message.
    if (pt != LastMousePos) {
      LastMousePos = pt;
      MouseMoved();
    }
    if (TTBItemViewer* v = ViewerUnderMouse()) {
      TPoint local = v->ScreenToViewer(pt);
      v->MouseMove(local.x, local.y);
    }
    return true;
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK:
  case WM_RBUTTONDOWN: {
    if (Msg.message == WM_RBUTTONDOWN && !FTrackRight)
      return true;
    Application()->CancelHint();
    FMouseDownOnMenu = false;
    // A fresh press inside the loop makes the next release a real one.
    FRoot->ExcludeFlags(vfIgnoreFirstButtonUp);
    LastMousePos = pt;
    UpdateAllSelections(true);
    if (TTBItemViewer* v = ViewerUnderMouse()) {
      TPoint local = v->ScreenToViewer(pt);
      TShiftState shift = KeysToShiftState(WORD(Msg.wParam));
      if (Msg.message == WM_LBUTTONDBLCLK)
        shift.Include(ssDouble);
      v->MouseDown(shift, local.x, local.y, FMouseDownOnMenu);
    }
    LastMousePos = MessagePos();
    return true;
  }
  case WM_LBUTTONUP:
  case WM_RBUTTONUP: {
    if (Msg.message == WM_RBUTTONUP && !FTrackRight)
      return true;
    LastMousePos = pt;
    // AllowNew is false, so a release does not select an item the mouse only now reached.
    UpdateAllSelections(false);
    if (TTBItemViewer* v = ViewerUnderMouse()) {
      TPoint local = v->ScreenToViewer(pt);
      v->MouseUp(local.x, local.y, FMouseDownOnMenu);
      return true;
    }
    TTBView* under = ViewUnderMouse();
    // A release over any view other than a toolbar root keeps the menu open; a release outside
    // every view, or over a toolbar root with no viewer under it, ends the menu.
    if (under && (under != FRoot || !FRoot->IsToolbar()))
      return true;
    // The release of the right click that opened a popup menu is not a
    // choice: only a later release outside ends the menu.
    if (FRoot->Flags() & vfIgnoreFirstButtonUp) {
      FRoot->ExcludeFlags(vfIgnoreFirstButtonUp);
      return true;
    }
    return false;
  }
  case WM_MOUSEWHEEL:
    if (TTBItemViewer* v = ViewerUnderMouse()) {
      TPoint local = v->ScreenToViewer(pt);
      // The high word of wParam is the signed wheel delta.
      v->MouseWheel(short(HIWORD(Msg.wParam)), local.x, local.y);
    }
    return true;
  default:
    // Other key messages, such as key releases, are swallowed; anything else is dispatched.
    if (Msg.message >= WM_KEYFIRST && Msg.message <= WM_KEYLAST) {
      Application()->CancelHint();
      return true;
    }
    DispatchMessage(&Msg);
    return true;
  }
}

void TMenuSession::AfterMessage()
{
  if (LastMousePos.x == ForceMouseReread) {
    GetCursorPos(&LastMousePos);
    MouseMoved();
  }
  // Each later view in the chain overwrites the text, so the hint is that of the deepest selected
  // item, or empty when nothing is selected.
  std::string hint;
  for (TTBView* v = FRoot; v; v = v->OpenViewerView())
    if (v->Selected())
      hint = GetLongHint(v->Selected()->Item()->Hint());
  Application()->SetHint(hint);
}

}  // namespace

// Either the given window is used or a hidden one is allocated whose messages go to default
// handling; FCreatedWnd marks the allocated one for release in the destructor.
TTBModalHandler::TTBModalHandler(HWND ExistingWindow)
{
  TLockSetForegroundWindow lock = LockForeground();
  LastMousePos = MessagePos();
  if (ExistingWindow) {
    FWnd = ExistingWindow;
  } else {
    FWnd = AllocateHWnd(TWndMethod(this, &TTBModalHandler::WndProc));
    FCreatedWnd = true;
  }
  if (lock)
    lock(LSFW_LOCK);
  SetCapture(FWnd);
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  // FInitialized is set last, so the destructor sends the end event only after the start event was
  // sent.
  CallNotifyWinEvent(EVENT_SYSTEM_MENUSTART, FWnd, OBJID_CLIENT, 0);
  FInitialized = true;
}

TTBModalHandler::~TTBModalHandler()
{
  if (TLockSetForegroundWindow lock = LockForeground())
    lock(LSFW_UNLOCK);
  // The capture is released only if this window still holds it, and before ReplayPress posts the
  // kept press.
  if (FWnd && GetCapture() == FWnd)
    ReleaseCapture();
  ReplayPress();
  if (FInitialized)
    CallNotifyWinEvent(EVENT_SYSTEM_MENUEND, FWnd, OBJID_CLIENT, 0);
  if (FCreatedWnd)
    DeallocateHWnd(FWnd);
}

void TTBModalHandler::WndProc(TMessage& Message)
{
  Message.Result = DefWindowProc(FWnd, Message.Msg, Message.WParam, Message.LParam);
}

// MouseDown passes a press at the current message position to the root's selected viewer, and
// ActivateSelected opens the selection. Either step can end the menu before the loop starts.
void TTBModalHandler::Run(TTBView* RootView, bool MouseDown, bool ActivateSelected, bool FromAccessibility,
                          bool TrackRightButton)
{
  TMenuSession session(RootView, TrackRightButton);
  // The outcome is reset so that Ended reads only what this run decides.
  RootView->PendingOutcome() = TTBMenuOutcome();
  RootView->EnsureLayout();
  RootView->SetCaptureWnd(FWnd);
  // The destructor of TExit performs the cleanup on every return, including the early ones.
  struct TExit {
    TTBView* Root;
    ~TExit()
    {
      Root->EndCapture();
      Root->SetCaptureWnd(nullptr);
      Application()->SetHint("");
      // Characters typed into the menu must not reach the window below it.
      FlushMessages(WM_CHAR, WM_DEADCHAR);
      FlushMessages(WM_SYSCHAR, WM_SYSDEADCHAR);
      FlushMessages(0x004D, 0x004D);
    }
  } exit{RootView};

  if (MouseDown) {
    if (TTBItemViewer* v = RootView->Selected()) {
      TPoint local = v->ScreenToViewer(MessagePos());
      bool downOnMenu = false;
      v->MouseDown(TShiftState(), local.x, local.y, downOnMenu);
    }
    if (session.Ended())
      return;
  }
  if (ActivateSelected) {
    RootView->ActivateSelected(!FromAccessibility);
    if (session.Ended())
      return;
  }
  bool pressedOutside = false;
  MSG press{};
  // Each round looks at what is queued before it is taken, so a press
  // outside the menu can be left where it is.
  auto ended = [&] {
    MSG peeked;
    // With nothing queued, the lambda waits for a message only while this window still holds the
    // capture.
    if (!PeekMessage(&peeked, nullptr, 0, 0, PM_NOREMOVE)) {
      if (GetCapture() != FWnd)
        return false;
      WaitMessage();
      if (!PeekMessage(&peeked, nullptr, 0, 0, PM_NOREMOVE))
        return false;
    }
    pressedOutside = session.PressOutside(peeked);
    press = peeked;
    return pressedOutside || session.Ended();
  };
  TModalLoop loop(FWnd, NoMessageFilter, ended);
  MSG msg;
  while (loop.Next(msg)) {
    if (!session.Handle(msg) || session.Ended())
      break;
    session.AfterMessage();
    if (session.Ended())
      break;
  }
  if (pressedOutside) {
    // The press was addressed to the capture; it goes again to the window
    // under it once the capture is given back.
    MSG taken;
    // Only a message of the same kind as the peeked press is removed and kept.
    if (PeekMessage(&taken, nullptr, press.message, press.message, PM_REMOVE)) {
      FReplay = taken;
      FHasReplay = true;
    }
  }
}

void TTBModalHandler::ReplayPress()
{
  // The flag is cleared first, so a press is replayed at most once.
  if (!FHasReplay)
    return;
  FHasReplay = false;
  POINT pt = FReplay.pt;
  HWND target = WindowFromPoint(pt);
  if (!target)
    return;
  // Truncating to SHORT keeps negative coordinates within the 16-bit halves.
  LPARAM screen = MAKELPARAM(WORD(SHORT(pt.x)), WORD(SHORT(pt.y)));
  LRESULT hit = SendMessage(target, WM_NCHITTEST, 0, screen);
  // A client hit gets the message with client coordinates. A frame hit gets the non-client
  // counterpart with the hit code in wParam; the two message ranges are laid out alike, so
  // WM_RBUTTONDOWN - WM_LBUTTONDOWN + WM_NCLBUTTONDOWN gives WM_NCRBUTTONDOWN. HTNOWHERE and
  // HTERROR get nothing.
  if (hit == HTCLIENT) {
    POINT client = pt;
    ScreenToClient(target, &client);
    PostMessage(target, FReplay.message, FReplay.wParam, MAKELPARAM(WORD(SHORT(client.x)), WORD(SHORT(client.y))));
  } else if (hit != HTNOWHERE && hit != HTERROR) {
    PostMessage(target, FReplay.message - WM_LBUTTONDOWN + WM_NCLBUTTONDOWN, WPARAM(hit), screen);
  }
}
