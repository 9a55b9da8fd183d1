// The floating frame's metrics, hit testing, painting, non-client presses and
// activation.
#include "controls/toolbar/TBFloatingWindowParent.h"

#include "controls/toolbar/TBCommon.h"
#include "controls/toolbar/TBDockableWindow.h"
#include "platform/classes/Messages.h"
#include "platform/classes/forms/Application.h"
#include "platform/win/win.h"

namespace {

// Height of a small caption. It is both the caption band's height and, through CloseBoxRect, the
// close box's width, so the box comes out square.
int SmallCaption() { return GetSystemMetrics(SM_CYSMCAPTION); }

// WM_PRINT callback handed to PaintWindowToDC. Data is the frame itself, and every part is painted
// into the supplied context rather than the window DC.
void FloatingFramePainter(HWND, HDC DC, void* Data)
{
  static_cast<TTBFloatingWindowParent*>(Data)->DrawNCArea(true, DC, nullptr, TTBFloatingWindowParent::rpAll);
}

}  // namespace

TTBFloatingWindowParent::TTBFloatingWindowParent(TComponent* AOwner) : TCustomForm(AOwner) {}

// Gives the form MDIParentOf returns for the parent form, but null while that form has no window
// handle, so callers only send or post to a form whose window exists.
TCustomForm* TTBFloatingWindowParent::MDIParentWithHandle() const
{
  TCustomForm* form = MDIParentOf(FParentForm);
  return form && form->HandleAllocated() ? form : nullptr;
}

// Border widths per side, with the small caption height added to the top only when the dockable
// window shows a caption. Example: frame size 3x3 and caption 15 give (3, 18, 3, 3). With no
// dockable window every side is zero.
TRect TTBFloatingWindowParent::NonClientSizes() const
{
  TPoint border(0, 0);
  if (FDockableWindow)
    FDockableWindow->FloatingFrameSize(border);
  int caption = FDockableWindow && FDockableWindow->ShowCaption() ? SmallCaption() : 0;
  return TRect(border.x, border.y + caption, border.x, border.y);
}

// The caption spans the frame's width whether it has a close box or not: a
// caption shortened by the missing box would leave a square at its end that
// nothing paints and no click reaches.
TRect TTBFloatingWindowParent::CaptionRect() const
{
  TRect nc = NonClientSizes();
  int width = Width() - nc.Left - nc.Right;
  // Subtracting the caption height again leaves top at the border height. The bottom stops one
  // pixel short of the band, the row DrawNCArea fills as the separator line. Example: border 3,
  // caption 15, width 100 gives (3, 3, 97, 17).
  int top = nc.Top - (FDockableWindow && FDockableWindow->ShowCaption() ? SmallCaption() : 0);
  return TRect(nc.Left, top, nc.Left + width, top + SmallCaption() - 1);
}

TRect TTBFloatingWindowParent::CloseBoxRect() const
{
  TRect r = CaptionRect();
  // The box takes the caption's last SmallCaption()-1 columns, matching its height. With the
  // caption above this gives (83, 3, 97, 17).
  r.Left = r.Right - SmallCaption() + 1;
  return r;
}

// P is relative to the window's top-left corner. The caption is tested first, so it wins over the
// border band it overlaps. Outside the caption, a frame that is not resizable reports nothing.
int TTBFloatingWindowParent::HitTest(const TPoint& P) const
{
  if (!FDockableWindow)
    return HTNOWHERE;
  if (FDockableWindow->ShowCaption()) {
    TRect caption = CaptionRect();
    if (PtInRect(&caption, P)) {
      TRect box = CloseBoxRect();
      return FDockableWindow->CloseButton() && PtInRect(&box, P) ? HT_TB_CLOSE : HT_TB_CAPTION;
    }
  }
  if (!FDockableWindow->Resizable())
    return HTNOWHERE;
  TPoint border(0, 0);
  FDockableWindow->FloatingFrameSize(border);
  const int bw = border.x, bh = border.y, W = Width(), H = Height();
  const int x = P.x, y = P.y;
  // Edges are border-wide bands, but the right and bottom bands reach one pixel further inward.
  // Example: W=100, bw=3 makes left x 0..2 and right x 96..99.
  const bool left = x >= 0 && x < bw, right = x >= W - bw - 1 && x < W;
  const bool top = y >= 0 && y < bh, bottom = y >= H - bh - 1 && y < H;
  // Without corner handles, top and bottom are tested before left and right, so a corner resizes
  // in one direction only.
  if (!FDockableWindow->ResizeBehaviour().Contains(rbCornerHandles)) {
    if (top)
      return HTTOP;
    if (bottom)
      return HTBOTTOM;
    if (left)
      return HTLEFT;
    if (right)
      return HTRIGHT;
    return HTNOWHERE;
  }
  // Corner zones reach k pixels along each edge from the corner. Example: caption 15 and bw 3 give
  // k=17, so on a 100-high left edge y<17 is top-left and y>=83 is bottom-left.
  const int k = SmallCaption() - 1 + bw;
  if (left)
    return y < k ? HTTOPLEFT : y >= H - k ? HTBOTTOMLEFT : HTLEFT;
  if (right)
    return y < k ? HTTOPRIGHT : y >= H - k ? HTBOTTOMRIGHT : HTRIGHT;
  if (top)
    return x < k ? HTTOPLEFT : x >= W - k ? HTTOPRIGHT : HTTOP;
  if (bottom)
    return x < k ? HTBOTTOMLEFT : x >= W - k ? HTBOTTOMRIGHT : HTBOTTOM;
  return HTNOWHERE;
}

void TTBFloatingWindowParent::CreateParams(TCreateParams& Params)
{
  TCustomForm::CreateParams(Params);
  if (ComponentState().Contains(csDesigning)) {
    // At design time the inherited style is kept and only a border and sizing frame are added.
    Params.Style |= WS_BORDER | WS_THICKFRAME;
  } else {
    // Clearing these class styles stops the whole window being redrawn on every width or height
    // change.
    Params.WindowClass.style &= ~(CS_VREDRAW | CS_HREDRAW);
    // The style is replaced, not added to: a bordered popup, with a sizing frame only when the
    // dockable window is resizable.
    Params.Style = WS_POPUP | WS_BORDER;
    if (FDockableWindow && FDockableWindow->Resizable())
      Params.Style |= WS_THICKFRAME;
  }
  // Replaces any inherited extended style with the tool-window style alone.
  Params.ExStyle = WS_EX_TOOLWINDOW;
}

void TTBFloatingWindowParent::Notification(TComponent* AComponent, TOperation Operation)
{
  TCustomForm::Notification(AComponent, Operation);
  // Clears the parent form pointer when that form is freed, so the later handlers that test
  // FParentForm see null.
  if (Operation == opRemove && AComponent == FParentForm)
    FParentForm = nullptr;
}

void TTBFloatingWindowParent::RedrawNCArea(unsigned Parts)
{
  // Paints only while the window exists and is visible; DrawNCArea then fetches the window DC
  // itself.
  if (HandleAllocated() && IsWindowVisible(Handle()))
    DrawNCArea(false, nullptr, nullptr, Parts);
}

void TTBFloatingWindowParent::SetCloseBoxPressed(bool Value)
{
  // Unchanged values are skipped, so tracking the close box repaints only when the pressed state
  // flips.
  if (FCloseBoxPressed == Value)
    return;
  FCloseBoxPressed = Value;
  RedrawNCArea(rpCloseButton);
}

// With ForPrint the given DC is used; otherwise the window DC is fetched, clipped, and released at
// the end. Parts picks among border, caption and close box, and each block saves and restores the
// clip it changes.
void TTBFloatingWindowParent::DrawNCArea(bool ForPrint, HDC DC, HRGN Clip, unsigned Parts)
{
  if (!HandleAllocated() || !FDockableWindow)
    return;
  HWND wnd = Handle();
  HDC dc = ForPrint ? DC : GetWindowDC(wnd);
  if (!ForPrint)
    ClipToNCUpdateRegion(wnd, dc, Clip);
  TRect r(0, 0, Width(), Height());
  BOOL gradient = FALSE;
  // The gradient setting drives both DrawCaption's gradient flag and the colour filled around the
  // close box, so the two match.
  SystemParametersInfo(SPI_GETGRADIENTCAPTIONS, 0, &gradient, 0);
  const bool dimmed = FDockableWindow->CaptionDimmed();
  TPoint border(0, 0);
  FDockableWindow->FloatingFrameSize(border);
  // 1. Border.
  if (Parts & rpBorder) {
    TRect edge = r;
    DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
    int saved = SaveDC(dc);
    // The client area is excluded so only the band between the edge and the client is filled. The
    // fill is inset by the two pixels of the raised edge.
    ExcludeClipRect(dc, border.x, border.y, r.Right - border.x, r.Bottom - border.y);
    TRect inner = r;
    InflateRect(&inner, -2, -2);
    FillRect(dc, &inner, GetSysColorBrush(COLOR_BTNFACE));
    RestoreDC(dc, saved);
  }
  // 2. Caption, its separator line and the close box.
  if (FDockableWindow->ShowCaption()) {
    const bool closeButton = FDockableWindow->CloseButton();
    TRect caption = CaptionRect(), box = CloseBoxRect();
    int saved = SaveDC(dc);
    // While caption and box are painted together, the box area is clipped out of the caption
    // painting.
    if ((Parts & rpCaption) && (Parts & rpCloseButton) && closeButton)
      ExcludeClipRect(dc, box.Left, box.Top, box.Right, box.Bottom);
    if (Parts & rpCaption) {
      TRect text = caption;
      // Caption text ends at the close box, but the separator line below still spans the full
      // caption width.
      if (closeButton)
        text.Right = box.Left;
      // CaptionDimmed selects the inactive look; DC_ACTIVE is set only otherwise.
      UINT flags = DC_SMALLCAP | DC_TEXT | (dimmed ? 0 : DC_ACTIVE) | (gradient ? DC_GRADIENT : 0);
      DrawCaption(wnd, dc, &text, flags);
      TRect line(caption.Left, caption.Bottom, caption.Right, caption.Bottom + 1);
      FillRect(dc, &line, GetSysColorBrush(COLOR_BTNFACE));
    }
    RestoreDC(dc, saved);
    if (closeButton) {
      // The glyph sits 2 pixels in from the top, bottom and right; example (83, 3, 97, 17) gives
      // (83, 5, 95, 15). The ring around it gets the caption colour, clipped off the glyph.
      TRect inner = box;
      inner.Top += 2;
      inner.Bottom -= 2;
      inner.Right -= 2;
      if (Parts & rpCaption) {
        int index = gradient ? (dimmed ? COLOR_GRADIENTINACTIVECAPTION : COLOR_GRADIENTACTIVECAPTION)
                             : (dimmed ? COLOR_INACTIVECAPTION : COLOR_ACTIVECAPTION);
        int s2 = SaveDC(dc);
        ExcludeClipRect(dc, inner.Left, inner.Top, inner.Right, inner.Bottom);
        FillRect(dc, &box, GetSysColorBrush(index));
        RestoreDC(dc, s2);
      }
      if (Parts & rpCloseButton)
        DrawFrameControl(dc, &inner, DFC_CAPTION, DFCS_CAPTIONCLOSE | (FCloseBoxPressed ? DFCS_PUSHED : 0));
    }
  }
  // Only the DC fetched here is released; a print DC stays the caller's.
  if (!ForPrint)
    ReleaseDC(wnd, dc);
}

void TTBFloatingWindowParent::WMNCLButtonDown(TMessage& Message)
{
  TTBCustomDockableWindow* window = FDockableWindow;
  int code = int(Message.WParam);
  if (!window) {
    TCustomForm::Dispatch(Message);
    return;
  }
  // The eight sizing codes run consecutively from HTLEFT to HTBOTTOMRIGHT, so code - HTLEFT hands
  // the resize loop 0..7 in that order.
  if (code >= HTLEFT && code <= HTBOTTOMRIGHT) {
    if (window->Resizable())
      window->RunResizeLoop(code - HTLEFT);
    return;
  }
  if (code == HT_TB_CLOSE) {
    TRect box = CloseBoxRect();
    // The window-relative box is shifted by the frame's position into screen coordinates.
    // SetCloseBoxPressed is passed as the pressed-state callback, and a true result asks the
    // window to close.
    OffsetRect(&box, Left(), Top());
    if (TTBCustomDockableWindow::TrackButton(Handle(), box,
                                             Method<void(bool)>(this, &TTBFloatingWindowParent::SetCloseBoxPressed)))
      window->RequestClose();
    return;
  }
  if (code == HT_TB_CAPTION) {
    // A non-client press carries screen coordinates in LParam. The drag starts from that point
    // converted into the dockable window's client coordinates.
    TPoint p(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
    ::ScreenToClient(window->Handle(), &p);
    window->RunDragLoop(p.x, p.y);
    return;
  }
  TCustomForm::Dispatch(Message);
}

// The form's caption looks active while the tool window is, and the form
// keeps the activation: a frame that gets it hands it on.
void TTBFloatingWindowParent::WMActivate(TMessage& Message)
{
  TCustomForm* form = MDIParentWithHandle();
  bool active = LOWORD(Message.WParam) != WA_INACTIVE;
  if (form)
    SendMessage(form->Handle(), WM_NCACTIVATE, active ? 1 : 0, 0);
  if (!active)
    return;
  // A hidden frame does not keep activation and passes it to whatever NextActivatableWindow finds.
  if (!IsWindowVisible(Handle())) {
    if (HWND next = NextActivatableWindow(Handle()))
      SetActiveWindow(next);
  } else if (form && HWND(Message.LParam) != form->Handle()) {
    SetActiveWindow(form->Handle());
  }
}

void TTBFloatingWindowParent::WMMouseActivate(TMessage& Message)
{
  // Clicks never activate the frame, they only raise it. The owning form is activated instead only
  // when floating on top of the parent form with ActivateParent set and the frame not already
  // active.
  Message.Result = MA_NOACTIVATE;
  SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  TTBCustomDockableWindow* window = FDockableWindow;
  TCustomForm* mdiParent = MDIParentOf(FParentForm);
  if (!window || window->FloatingMode() != fmOnTopOfParentForm || !window->ActivateParent() || !mdiParent ||
      GetActiveWindow() == Handle())
    return;
  if (mdiParent->HandleAllocated())
    SetActiveWindow(mdiParent->Handle());
  // A child of a multiple-document form comes up with its main form.
  if (FParentForm != mdiParent && FParentForm->HandleAllocated())
    SetWindowPos(FParentForm->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TTBFloatingWindowParent::Dispatch(TMessage& Message)
{
  switch (Message.Msg) {
  case WM_GETMINMAXINFO: {
    TCustomForm::Dispatch(Message);
    // Default handling runs first, so these limits override it: while resizing, any size from 1x1
    // up to 32767 is allowed.
    auto* info = reinterpret_cast<MINMAXINFO*>(Message.LParam);
    info->ptMinTrackSize = TPoint(1, 1);
    info->ptMaxTrackSize = TPoint(32767, 32767);
    return;
  }
  case CM_SHOWINGCHANGED:
    // Visibility needs both Showing and FShouldShow; the window is shown or hidden in place
    // without moving, sizing, reordering or activating, and default handling is skipped.
    if (HandleAllocated())
      SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                       (Showing() && FShouldShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    return;
  case CM_DIALOGKEY:
    // Plain Escape, with Shift, Ctrl and Alt all up (GetKeyState is negative while a key is down),
    // returns focus to the parent form and marks the key handled.
    if (Message.WParam == VK_ESCAPE && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0 &&
        GetKeyState(VK_MENU) >= 0 && FParentForm) {
      FParentForm->SetFocus();
      Message.Result = 1;
      return;
    }
    TCustomForm::Dispatch(Message);
    return;
  case CM_TEXTCHANGED:
    TCustomForm::Dispatch(Message);
    // The caption draws the window text, so it is repainted after the text changes.
    RedrawNCArea(rpCaption);
    return;
  case WM_NCCALCSIZE: {
    // The client rectangle is the proposed window rectangle shrunk by NonClientSizes on each side.
    auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam);
    TRect nc = NonClientSizes();
    TRect& r = params->rgrc[0];
    r.Left += nc.Left;
    r.Top += nc.Top;
    r.Right -= nc.Right;
    r.Bottom -= nc.Bottom;
    Message.Result = 0;
    return;
  }
  case WM_NCPAINT:
    // WParam carries the region to repaint.
    DrawNCArea(false, nullptr, HRGN(Message.WParam), rpAll);
    return;
  case WM_PRINT:
    Message.Result = PaintWindowToDC(Handle(), HDC(Message.WParam), Message.LParam, &FloatingFramePainter, this);
    return;
  case WM_PRINTCLIENT:
    PaintClientToDC(this, Message);
    return;
  case WM_NCHITTEST: {
    // Only non-client answers from default handling are reworked. Example: frame at (200,100) with
    // nc (3,18,3,3): screen (210,110) becomes (10,10), above the offset client, and HitTest
    // reports the caption.
    TCustomForm::Dispatch(Message);
    if (Message.Result == HTCLIENT)
      return;
    TPoint p(GET_X_LPARAM(Message.LParam) - Left(), GET_Y_LPARAM(Message.LParam) - Top());
    TRect client = ClientRect();
    TRect nc = NonClientSizes();
    OffsetRect(&client, nc.Left, nc.Top);
    Message.Result = PtInRect(&client, p) ? HTCLIENT : HitTest(p);
    return;
  }
  case WM_NCLBUTTONDOWN:
    WMNCLButtonDown(Message);
    return;
  case WM_NCLBUTTONDBLCLK:
    // A double-click on the caption toggles between floating and docked.
    if (Message.WParam == WPARAM(HT_TB_CAPTION) && FDockableWindow)
      FDockableWindow->ToggleDocking();
    return;
  case WM_NCRBUTTONUP:
    // A right-button release on the frame becomes a context-menu request on the dockable window,
    // carrying the screen point from LParam.
    if (FDockableWindow && FDockableWindow->HandleAllocated())
      SendMessage(FDockableWindow->Handle(), WM_CONTEXTMENU, WPARAM(FDockableWindow->Handle()), Message.LParam);
    return;
  case WM_MOVE:
    TCustomForm::Dispatch(Message);
    // OnMove is raised only while the dockable window's FMoveEventLock is zero.
    if (FDockableWindow && FDockableWindow->FMoveEventLock == 0 && FDockableWindow->OnMove)
      FDockableWindow->OnMove(FDockableWindow);
    return;
  case WM_CLOSE:
    // The frame never closes by itself: the owning form gets the request
    // (posted: closing that form may free this frame).
    if (ComponentState().Contains(csDesigning))
      break;
    if (TCustomForm* form = MDIParentWithHandle())
      PostMessage(form->Handle(), WM_CLOSE, 0, 0);
    return;
  case WM_ACTIVATE:
    // At design time activation messages fall through to default form handling.
    if (ComponentState().Contains(csDesigning))
      break;
    WMActivate(Message);
    return;
  case WM_MOUSEACTIVATE:
    if (ComponentState().Contains(csDesigning))
      break;
    WMMouseActivate(Message);
    return;
  default:
    break;
  }
  TCustomForm::Dispatch(Message);
}
