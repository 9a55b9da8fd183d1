// The dock's properties, membership, row queries, painting of its bound lines
// and background, and the relay of menu keys. The arrangement itself is in
// TBDockArrange.cpp.
#include "controls/toolbar/TBDock.h"

#include <algorithm>

#include "controls/toolbar/TBCommon.h"
#include "controls/toolbar/TBDockableWindow.h"
#include "platform/base/Exception.h"
#include "platform/base/ScopeGuard.h"
#include "platform/classes/Messages.h"
#include "platform/classes/graphics/Brush.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/classes/graphics/Pen.h"
#include "platform/win/win.h"

// The style lets windows be dropped in as child controls and lets menu events reach the dock.
// Dropping csOpaque marks it as not filling its whole client area. The alTop alignment matches
// FPosition's default of dpTop.
TTBDock::TTBDock(TComponent* AOwner) : TCustomControl(AOwner)
{
  TControlStyle style = ControlStyle();
  style += csAcceptsControls;
  style += csMenuEvents;
  style -= csCaptureMouse;
  style -= csClickEvents;
  style -= csOpaque;
  SetControlStyle(style);
  SetColor(clBtnFace);
  SetAlign(alTop);
}

TTBDock::~TTBDock()
{
  // The background would otherwise keep calling BackgroundChanged on a dock that no longer exists.
  if (FBackground)
    FBackground->UnregisterChanges(TNotifyEvent(this, &TTBDock::BackgroundChanged));
  // The windows docked here are destroyed with the dock's children, after
  // this destructor: they must no longer reach a dock that is half gone.
  std::vector<TTBCustomDockableWindow*> windows = FMemberList;
  // Floating members are not children of the dock, and docked children may not be members, so both
  // sources are gathered.
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* w = dynamic_cast<TTBCustomDockableWindow*>(Controls(i)))
      windows.push_back(w);
  // The lists are emptied before any window is told, so a window that calls back into the dock
  // during DockDestroying finds no members.
  FMemberList.clear();
  FShownList.clear();
  for (TTBCustomDockableWindow* w : windows)
    w->DockDestroying(this);
}

void TTBDock::SetAllowDrag(bool Value)
{
  if (FAllowDrag == Value)
    return;
  FAllowDrag = Value;
  // Only child windows are refreshed, so floating members keep their frames.
  RefreshChildFrames();
}

void TTBDock::RefreshChildFrames()
{
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* window = dynamic_cast<TTBCustomDockableWindow*>(Controls(i)))
      window->RefreshFrame();
}

void TTBDock::SetBackground(TTBBasicBackground* Value)
{
  if (FBackground == Value)
    return;
  // The dock stops listening to the old background and stops being told when it is freed.
  // FreeNotification on the new one lets Notification clear FBackground if it is freed first.
  if (FBackground) {
    FBackground->UnregisterChanges(TNotifyEvent(this, &TTBDock::BackgroundChanged));
    FBackground->RemoveFreeNotification(this);
  }
  FBackground = Value;
  if (FBackground) {
    FBackground->FreeNotification(this);
    FBackground->RegisterChanges(TNotifyEvent(this, &TTBDock::BackgroundChanged));
  }
  InvalidateDockAndWindows();
}

void TTBDock::BackgroundChanged(TObject*) { InvalidateDockAndWindows(); }

void TTBDock::SetBackgroundOnToolbars(bool Value)
{
  if (FBackgroundOnToolbars == Value)
    return;
  FBackgroundOnToolbars = Value;
  InvalidateDockAndWindows();
}

void TTBDock::SetBoundLines(TTBDockBoundLines Value)
{
  if (FBoundLines == Value)
    return;
  FBoundLines = Value;
  // Each line takes one pixel. For example, {blTop, blBottom} gives a width share of 0 and a
  // height share of 2; ArrangeWindows subtracts these shares from the row length and adds them
  // back to the dock's thickness.
  FBoundLineWidth = int(Value.Contains(blLeft)) + int(Value.Contains(blRight));
  FBoundLineHeight = int(Value.Contains(blTop)) + int(Value.Contains(blBottom));
  // SWP_FRAMECHANGED makes Windows send WM_NCCALCSIZE again, so WMNCCalcSize reserves the pixels
  // for the new set of lines.
  if (HandleAllocated())
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ArrangeWindows();
}

void TTBDock::SetFixAlign(bool Value)
{
  if (FFixAlign == Value)
    return;
  FFixAlign = Value;
  ArrangeWindows();
}

void TTBDock::SetPosition(TTBDockPosition Value)
{
  if (FPosition == Value)
    return;
  // Windows already arranged along one axis would be left in the wrong places.
  if (ControlCount() != 0)
    throw EInvalidOperation(STBDockCannotChangePosition);
  FPosition = Value;
  static const TAlign aligns[] = {alTop, alBottom, alLeft, alRight};
  // The array is indexed by the enumerator's value, so its order has to follow TTBDockPosition's.
  SetAlign(aligns[Value]);
}

void TTBDock::SetParent(TWinControl* AParent)
{
  if (dynamic_cast<TTBCustomDockableWindow*>(AParent) || dynamic_cast<TTBDock*>(AParent))
    throw EInvalidOperation(STBDockParentNotAllowed);
  TCustomControl::SetParent(AParent);
}

void TTBDock::EndUpdate()
{
  // Only the call that brings the lock back to zero arranges, and only if a request arrived while
  // locked. For example, after two BeginUpdate calls and one ArrangeWindows call, the first
  // EndUpdate goes 2→1 and does nothing; the second goes 1→0 and arranges. Extra calls at zero are
  // ignored.
  if (FArrangeLock > 0 && --FArrangeLock == 0 && FArrangePending)
    ArrangeWindows();
}

void TTBDock::EndArrangeRun()
{
  if (FArrangeLock > 0)
    --FArrangeLock;
  FArrangePending = false;
  FStoreArrangedPositions = false;
}

void TTBDock::SetArrangedPlace(TTBCustomDockableWindow* Window, int Row, int Pos)
{
  Window->FArrangedRow = Row;
  Window->FArrangedPos = Pos;
}

void TTBDock::SetWantedPlace(TTBCustomDockableWindow* Window, int Row, int Pos)
{
  Window->FDockRow = Row;
  Window->FDockPos = Pos;
}

void TTBDock::SetImposedLength(TTBCustomDockableWindow* Window, int Length) { Window->FCurrentLength = Length; }

void TTBDock::PlaceWindow(TTBCustomDockableWindow* Window, int ALeft, int ATop, int AWidth, int AHeight)
{
  // The raised lock marks the bounds as the dock's, not the window's own choice. ScopeExit lowers
  // it even if SetBounds throws.
  ++Window->FBoundsLock;
  ScopeExit unlock([Window] { --Window->FBoundsLock; });
  Window->SetBounds(ALeft, ATop, AWidth, AHeight);
}

bool TTBDock::ShownInDock(TTBCustomDockableWindow* Window) const
{
  // A form being designed shows its docked windows whether Visible or not.
  return Window->Parent() == this && (Window->Visible() || Designing());
}

bool TTBDock::HasVisibleWindows() const
{
  return std::any_of(FMemberList.begin(), FMemberList.end(), [this](auto* w) { return ShownInDock(w); });
}

bool TTBDock::IsMember(TTBCustomDockableWindow* Window) const
{
  return std::find(FMemberList.begin(), FMemberList.end(), Window) != FMemberList.end();
}

// A bottom or right dock keeps its far edge still. For example, with Top 400, Height 30 and a new
// height of 60, Top becomes 370. Under alClient or alCustom the parent sizes the dock, so nothing
// is done. Any other alignment keeps the top-left corner.
void TTBDock::ChangeSize(int NewWidth, int NewHeight)
{
  int left = Left(), top = Top();
  switch (Align()) {
  case alBottom:
    top += Height() - NewHeight;
    break;
  case alRight:
    left += Width() - NewWidth;
    break;
  case alClient:
  case alCustom:
    return;
  default:
    break;
  }
  SetBounds(left, top, NewWidth, NewHeight);
}

// The thickness is the largest width (vertical dock) or height of the shown windows in the row; a
// negative row has none. HasFullSize is overwritten for each such window, so it reports the last
// one in member order.
int TTBDock::RowThickness(int Row, bool* HasFullSize) const
{
  if (HasFullSize)
    *HasFullSize = false;
  if (Row < 0)
    return 0;
  int result = 0;
  for (TTBCustomDockableWindow* w : FMemberList) {
    if (!ShownInDock(w) || w->FArrangedRow != Row)
      continue;
    result = std::max(result, IsVertical() ? w->Width() : w->Height());
    if (HasFullSize)
      *HasFullSize = w->FFullSize;
  }
  return result;
}

// The row thicknesses are summed until they pass Offset; empty rows are skipped. For example, with
// rows of 26 and 30, Offset 40 gives row 1 and Offset 60 gives 2. A dock with no members returns
// 0.
int TTBDock::RowAt(int Offset) const
{
  int highest = HighestRow(true), sum = 0;
  for (int row = 0; row <= highest; ++row) {
    const int thickness = RowThickness(row);
    if (thickness == 0)
      continue;
    sum += thickness;
    if (sum > Offset)
      return row;
  }
  return highest + 1;
}

// Hidden members count too. The result is -1 when there are no members.
int TTBDock::HighestRow(bool Arranged) const
{
  int result = -1;
  for (TTBCustomDockableWindow* w : FMemberList)
    result = std::max(result, Arranged ? w->FArrangedRow : w->FDockRow);
  return result;
}

// FLastRowExtent is the content thickness that ArrangeWindows recorded, so the result reflects the
// last arrangement.
int TTBDock::OtherRowExtent(int Row, TTBCustomDockableWindow* Except) const
{
  if (Row < 0)
    return 0;
  int result = 0;
  for (TTBCustomDockableWindow* w : FMemberList)
    if (w != Except && ShownInDock(w) && w->FArrangedRow == Row)
      result = std::max(result, w->FLastRowExtent);
  return result;
}

void TTBDock::CommitArrangedPositions()
{
  for (TTBCustomDockableWindow* w : FMemberList) {
    w->FDockRow = w->FArrangedRow;
    w->FDockPos = w->FArrangedPos;
  }
}

// Adding a window twice or removing an absent one leaves the list as it is. UpdateShownEntry runs
// either way, so the shown list follows membership.
void TTBDock::AddMember(TTBCustomDockableWindow* Window, bool Add)
{
  auto it = std::find(FMemberList.begin(), FMemberList.end(), Window);
  if (Add && it == FMemberList.end()) {
    FMemberList.push_back(Window);
    Window->FreeNotification(this);
  } else if (!Add && it != FMemberList.end()) {
    FMemberList.erase(it);
  }
  UpdateShownEntry(Window, false);
}

void TTBDock::SetDraggedWindow(TTBCustomDockableWindow* Value)
{
  FDraggedWindow = Value;
  if (Value)
    Value->FreeNotification(this);
}

void TTBDock::ForgetWindow(TTBCustomDockableWindow* Window)
{
  // Notification matches by address only, so the window is not queried. No arrangement happens
  // while the dock itself is being destroyed.
  Notification(Window, opRemove);
  if (!ComponentState().Contains(csDestroying))
    ArrangeWindows();
}

void TTBDock::UpdateShownEntry(TTBCustomDockableWindow* Window, bool ForceRemove)
{
  bool wanted = !ForceRemove && IsMember(Window) && ShownInDock(Window);
  auto it = std::find(FShownList.begin(), FShownList.end(), Window);
  bool present = it != FShownList.end();
  // When the shown list is already right, nothing happens: no arrangement and no
  // OnInsertRemoveBar.
  if (wanted == present)
    return;
  if (wanted) {
    FShownList.push_back(Window);
    // Sorting uses the wanted row and position, not the arranged ones.
    SortedByRowAndPos(FShownList);
  } else {
    FShownList.erase(it);
  }
  ArrangeWindows();
  if (OnInsertRemoveBar)
    OnInsertRemoveBar(this, wanted, Window);
}

void TTBDock::SortedByRowAndPos(std::vector<TTBCustomDockableWindow*>& List) const
{
  // Stable: windows wanting the same place keep their order.
  std::stable_sort(List.begin(), List.end(), [](auto* a, auto* b) {
    return a->FDockRow != b->FDockRow ? a->FDockRow < b->FDockRow : a->FDockPos < b->FDockPos;
  });
}

void TTBDock::InvalidateDockAndWindows()
{
  Invalidate();
  for (TTBCustomDockableWindow* w : FMemberList)
    if (ShownInDock(w))
      w->RepaintWhole();
}

bool TTBDock::RelayMenuMessage(TMessage& Message)
{
  // Iterating over a copy keeps the loop valid if a dispatched message changes membership. The
  // first member to set a non-zero Result ends the relay.
  for (TTBCustomDockableWindow* w : std::vector(FMemberList)) {
    if (!w->ControlStyle().Contains(csMenuEvents) || !w->Floating() || !w->Showing() || !w->Enabled())
      continue;
    w->Dispatch(Message);
    if (Message.Result != 0)
      return true;
  }
  return false;
}

void TTBDock::DrawBackground(HDC DC, const TRect& DrawRect)
{
  if (FBackground)
    FBackground->Draw(DC, DrawRect);
}

bool TTBDock::UsesBackground() { return FBackground && FBackground->UsesTBBackground(); }

void TTBDock::Loaded()
{
  TCustomControl::Loaded();
  ArrangeWindows();
}

void TTBDock::Notification(TComponent* AComponent, TOperation Operation)
{
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != opRemove)
    return;
  if (AComponent == FBackground)
    FBackground = nullptr;
  // A dragged window has left the member list when it went to another dock
  // or floated; it is compared by address too.
  if (FDraggedWindow && static_cast<TComponent*>(FDraggedWindow) == AComponent)
    FDraggedWindow = nullptr;
  // The cast through void* avoids a dynamic_cast on a window that may be partly destroyed. The
  // pointer is only compared, never dereferenced.
  auto* window = static_cast<TTBCustomDockableWindow*>(static_cast<void*>(AComponent));
  auto drop = [window](std::vector<TTBCustomDockableWindow*>& list) {
    auto it = std::find(list.begin(), list.end(), window);
    if (it != list.end())
      list.erase(it);
  };
  // Compared by address: the window may already be partly destroyed.
  for (TTBCustomDockableWindow* w : FMemberList)
    if (static_cast<TComponent*>(w) == AComponent) {
      window = w;
      drop(FMemberList);
      drop(FShownList);
      break;
    }
}

void TTBDock::AlignControls(TControl*, TRect&) { ArrangeWindows(); }

void TTBDock::CreateParams(TCreateParams& Params)
{
  TCustomControl::CreateParams(Params);
  // Arranging resizes the dock often; its rows stay where they are, so a
  // resize need not repaint it all (the designer keeps the full redraw).
  if (!Designing())
    Params.WindowClass.style &= ~(CS_VREDRAW | CS_HREDRAW);
}

void TTBDock::Paint()
{
  // An empty dock is invisible on a form being designed: its outline shows it.
  if (!Designing())
    return;
  TRect r = ClientRect();
  Canvas()->Pen()->SetColor(clBtnShadow);
  Canvas()->Pen()->SetStyle(psDot);
  Canvas()->Brush()->SetStyle(bsClear);
  Canvas()->Rectangle(r.Left, r.Top, r.Right, r.Bottom);
}

HPALETTE TTBDock::GetPalette() { return UsesBackground() ? FBackground->GetPalette() : nullptr; }

void TTBDock::WMNCCalcSize(TMessage& Message)
{
  // The default calculation runs first; then one pixel is taken from the client rectangle per
  // bound line, matching BoundLineWidth and BoundLineHeight.
  TCustomControl::Dispatch(Message);
  auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam);
  TRect& r = params->rgrc[0];
  if (FBoundLines.Contains(blTop))
    ++r.Top;
  if (FBoundLines.Contains(blBottom))
    --r.Bottom;
  if (FBoundLines.Contains(blLeft))
    ++r.Left;
  if (FBoundLines.Contains(blRight))
    --r.Right;
}

void TTBDock::DrawDockNCArea(bool ForPrint, HDC DC, HRGN Clip)
{
  if (!HandleAllocated())
    return;
  HWND wnd = Handle();
  // When printing, the caller's DC is used. Otherwise the window DC is clipped to the non-client
  // update region.
  HDC dc = ForPrint ? DC : GetWindowDC(wnd);
  if (!ForPrint)
    ClipToNCUpdateRegion(wnd, dc, Clip);
  TRect r;
  GetWindowRect(wnd, &r);
  // r is the whole window in window coordinates. The client rectangle is moved into the same
  // coordinates: a window at screen (100,50) with its client origin at (101,51) gives a client
  // offset of (1,1).
  OffsetRect(&r, -r.Left, -r.Top);
  TRect client = ClientRect();
  TPoint origin = ClientOrigin();
  TRect wr;
  GetWindowRect(wnd, &wr);
  OffsetRect(&client, origin.x - wr.Left, origin.y - wr.Top);
  // An empty dock outside the designer shows no lines.
  if (!FBoundLines.Empty() && (Designing() || HasVisibleWindows())) {
    HBRUSH shadow = GetSysColorBrush(COLOR_BTNSHADOW), highlight = GetSysColorBrush(COLOR_BTNHIGHLIGHT);
    auto line = [dc](int l, int t, int rr, int b, HBRUSH brush) {
      TRect lr(l, t, rr, b);
      FillRect(dc, &lr, brush);
    };
    // After each line r shrinks, so the next line starts inside it. Top and left lines use the
    // shadow colour, bottom and right the highlight.
    if (FBoundLines.Contains(blTop)) {
      line(r.Left, r.Top, r.Right, r.Top + 1, shadow);
      ++r.Top;
    }
    if (FBoundLines.Contains(blLeft)) {
      line(r.Left, r.Top, r.Left + 1, r.Bottom, shadow);
      ++r.Left;
    }
    if (FBoundLines.Contains(blBottom)) {
      line(r.Left, r.Bottom - 1, r.Right, r.Bottom, highlight);
      --r.Bottom;
    }
    if (FBoundLines.Contains(blRight)) {
      line(r.Right - 1, r.Top, r.Right, r.Bottom, highlight);
      --r.Right;
    }
  }
  // Whatever non-client area remains is filled with the dock's Color. Excluding the client
  // rectangle keeps its painting intact.
  if (!EqualRect(&r, &client)) {
    int saved = SaveDC(dc);
    ExcludeClipRect(dc, client.Left, client.Top, client.Right, client.Bottom);
    HBRUSH brush = CreateSolidBrush(ColorToRGB(Color()));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    RestoreDC(dc, saved);
  }
  if (!ForPrint)
    ReleaseDC(wnd, dc);
}

// This is the frame callback for PaintWindowToDC; it draws into the print DC without clipping.
static void DockFramePainter(HWND, HDC DC, void* Data)
{
  static_cast<TTBDock*>(Data)->DrawDockNCArea(true, DC, nullptr);
}

void TTBDock::DrawBackgroundAligned(TWinControl* Control, HDC DC)
{
  DrawBackgroundAt(DC, Control->ClientRect(), Control->ClientOrigin());
}

void TTBDock::DrawBackgroundAt(HDC DC, const TRect& R, const TPoint& ScreenOrigin)
{
  // shift is where the DC's origin lies relative to the parent's client origin. For example, with
  // the parent at screen (0,100) and ScreenOrigin (0,130), shift is (0,30), and R (0,0,200,26)
  // becomes (0,30,200,56) in the parent's terms. Without a parent, shift is zero.
  TPoint parentOrigin = Parent() ? Parent()->ClientOrigin() : ScreenOrigin;
  const TPoint shift(ScreenOrigin.x - parentOrigin.x, ScreenOrigin.y - parentOrigin.y);
  TRect aligned = R;
  OffsetRect(&aligned, shift.x, shift.y);
  int saved = SaveDC(DC);
  // The clip is set in the DC's own coordinates, before the origin moves. RestoreDC undoes both
  // the clip and the origin change.
  IntersectClipRect(DC, R.Left, R.Top, R.Right, R.Bottom);
  OffsetWindowOrgEx(DC, shift.x, shift.y, nullptr);
  DrawBackground(DC, aligned);
  RestoreDC(DC, saved);
}

void TTBDock::WMEraseBkgnd(TMessage& Message)
{
  if (!UsesBackground()) {
    TCustomControl::Dispatch(Message);
    return;
  }
  DrawBackgroundAligned(this, HDC(Message.WParam));
  // A non-zero result tells Windows the background is erased.
  Message.Result = 1;
}

void TTBDock::Dispatch(TMessage& Message)
{
  switch (Message.Msg) {
  case WM_NCCALCSIZE:
    WMNCCalcSize(Message);
    return;
  case WM_NCPAINT:
    DrawDockNCArea(false, nullptr, HRGN(Message.WParam));
    return;
  case WM_PRINT:
    // DockFramePainter supplies the bound lines and the frame fill for the printed copy.
    Message.Result = PaintWindowToDC(Handle(), HDC(Message.WParam), Message.LParam, &DockFramePainter, this);
    return;
  case WM_PRINTCLIENT:
    PaintClientToDC(this, Message);
    return;
  case WM_ERASEBKGND:
    WMEraseBkgnd(Message);
    return;
  case WM_MOVE:
    TCustomControl::Dispatch(Message);
    // The background is aligned to the parent, so a move changes what should show under the dock
    // and its windows.
    if (UsesBackground())
      InvalidateDockAndWindows();
    return;
  case CM_SYSCOLORCHANGE:
    TCustomControl::Dispatch(Message);
    if (FBackground)
      FBackground->SysColorChanged();
    return;
  case CM_DIALOGKEY:
  case CM_DIALOGCHAR:
    // The base handling runs only when no floating member answered.
    if (RelayMenuMessage(Message))
      return;
    TCustomControl::Dispatch(Message);
    return;
  case WM_SYSCOMMAND:
    // Only the floating members answer the key menu: no member, no answer.
    RelayMenuMessage(Message);
    return;
  default:
    TCustomControl::Dispatch(Message);
  }
}
