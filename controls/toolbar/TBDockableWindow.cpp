// The dockable window's properties, its change of parent (the single path of
// every dock, undock and float), its own sizing, floating frames and the
// visibility of floating windows.
#include "controls/toolbar/TBDockableWindow.h"

#include <algorithm>
#include <cstdio>

#include "controls/toolbar/TBCommon.h"
#include "controls/toolbar/TBDock.h"
#include "controls/toolbar/TBFloatingWindowParent.h"
#include "controls/toolbar/TBThreadHooks.h"
#include "platform/base/Exception.h"
#include "platform/base/Format.h"
#include "platform/base/ScopeGuard.h"
#include "platform/classes/Messages.h"
#include "platform/classes/components/Reader.h"
#include "platform/classes/components/Writer.h"
#include "platform/classes/forms/Application.h"
#include "platform/classes/menus/PopupMenu.h"
#include "platform/win/win.h"

namespace {

// Drops a window from a dock's lists without asking the window anything (it
// may be half destroyed), then lets the dock arrange the others.
void ForgetInDock(TTBDock* Dock, TTBCustomDockableWindow* Window)
{
  if (!Dock)
    return;
  // Stops the dock from notifying this window when the dock is removed, before the dock forgets
  // it.
  Dock->RemoveFreeNotification(Window);
  Dock->ForgetWindow(Window);
}

}  // namespace

TTBCustomDockableWindow::TTBCustomDockableWindow(TComponent* AOwner) : TCustomControl(AOwner)
{
  // Accepts child controls and double clicks; drops mouse capture and the opaque flag. Joining the
  // hooks here means every instance is a hook client from construction on.
  TControlStyle style = ControlStyle();
  style += csAcceptsControls;
  style += csClickEvents;
  style += csSetCaption;
  style += csDoubleClicks;
  style -= csCaptureMouse;
  style -= csOpaque;
  SetControlStyle(style);
  SetColor(clBtnFace);
  JoinDockHooks();
}

TTBCustomDockableWindow::~TTBCustomDockableWindow()
{
  // Hooks are left first, so no hook notification reaches the window during teardown. The last
  // dock is kept separately only when it differs from the current one, so no dock forgets the
  // window twice.
  LeaveDockHooks();
  TTBDock* current = FCurrentDock;
  TTBDock* last = FLastDock != current ? FLastDock : nullptr;
  FCurrentDock = FLastDock = FDefaultDock = nullptr;
  FDocked = FFloating = false;
  // The frame's back pointer is cleared before the frame is deleted. The base SetParent is used,
  // so the override's dock events and moves do not run.
  if (TTBFloatingWindowParent* frame = FFloatFrame) {
    FFloatFrame = nullptr;
    frame->FDockableWindow = nullptr;
    if (Parent() == frame)
      TCustomControl::SetParent(nullptr);
    delete frame;
  }
  if (current && Parent() == current)
    TCustomControl::SetParent(nullptr);
  ForgetInDock(current, this);
  ForgetInDock(last, this);
}

// Clears every reference that points at the dying dock. Docked becomes false only if that dock
// held the window.
void TTBCustomDockableWindow::DockDestroying(TTBDock* Dock)
{
  if (FCurrentDock == Dock) {
    FCurrentDock = nullptr;
    FDocked = false;
  }
  if (FLastDock == Dock)
    FLastDock = nullptr;
  if (FDefaultDock == Dock)
    FDefaultDock = nullptr;
}

// Properties

void TTBCustomDockableWindow::SetAutoResize(bool Value)
{
  if (FAutoResize == Value)
    return;
  FAutoResize = Value;
  // Only turning AutoResize on triggers a re-layout.
  if (Value)
    Arrange();
}

void TTBCustomDockableWindow::SetDockPos(int Value)
{
  if (FDockPos == Value)
    return;
  FDockPos = Value;
  // While docked, the dock re-lays out its rows with the new value; otherwise the value waits for
  // the next dock.
  if (FDocked)
    FCurrentDock->ArrangeWindows();
}

void TTBCustomDockableWindow::SetDockRow(int Value)
{
  if (FDockRow == Value)
    return;
  FDockRow = Value;
  if (FDocked)
    FCurrentDock->ArrangeWindows();
}

void TTBCustomDockableWindow::SetCurrentDock(TTBDock* Value)
{
  // Ignored while loading. Null means undock into the top form, and that throws when there is no
  // form.
  if (ComponentState().Contains(csLoading))
    return;
  if (Value) {
    SetParent(Value);
    return;
  }
  TCustomForm* form = TopForm();
  if (!form)
    throw EInvalidOperation(Format(STBNoParentWindow, Name().c_str()));
  SetParent(form);
}

void TTBCustomDockableWindow::SetDefaultDock(TTBDock* Value)
{
  if (FDefaultDock == Value)
    return;
  FDefaultDock = Value;
  // FreeNotification lets Notification clear FDefaultDock when the dock goes.
  if (Value)
    Value->FreeNotification(this);
}

void TTBCustomDockableWindow::SetLastDock(TTBDock* Value)
{
  // While UseLastDock is set and the window is docked, the last dock is forced to the current one.
  // Example: docked in A, SetLastDock(B) records A.
  if (FUseLastDock && FCurrentDock)
    Value = FCurrentDock;
  if (FLastDock == Value)
    return;
  // The old last dock loses membership unless the window sits in it right now.
  if (FLastDock && FLastDock != Parent())
    FLastDock->AddMember(this, false);
  FLastDock = Value;
  if (Value) {
    // Any non-null last dock also turns UseLastDock on.
    FUseLastDock = true;
    Value->FreeNotification(this);
    Value->AddMember(this, true);
  }
}

void TTBCustomDockableWindow::SetUseLastDock(bool Value)
{
  if (FUseLastDock == Value)
    return;
  FUseLastDock = Value;
  // Turning the flag off clears the last dock; turning it on records the current dock, or none.
  SetLastDock(Value ? FCurrentDock : nullptr);
}

void TTBCustomDockableWindow::SetHideWhenInactive(bool Value)
{
  if (FHideWhenInactive == Value)
    return;
  FHideWhenInactive = Value;
  RefreshVisibility();
}

void TTBCustomDockableWindow::SetCloseButton(bool Value)
{
  if (FCloseButton == Value)
    return;
  FCloseButton = Value;
  // The floating frame redraws its caption and close button.
  if (FFloating && FFloatFrame)
    FFloatFrame->RedrawNCArea(TTBFloatingWindowParent::rpCaption | TTBFloatingWindowParent::rpCloseButton);
}

void TTBCustomDockableWindow::SetCloseButtonWhenDocked(bool Value)
{
  if (FCloseButtonWhenDocked == Value)
    return;
  FCloseButtonWhenDocked = Value;
  if (FDocked)
    RefreshFrame();
}

void TTBCustomDockableWindow::SetFullSize(bool Value)
{
  if (FFullSize == Value)
    return;
  FFullSize = Value;
  if (FDocked)
    FCurrentDock->ArrangeWindows();
}

void TTBCustomDockableWindow::SetStretch(bool Value)
{
  if (FStretch == Value)
    return;
  FStretch = Value;
  if (FDocked)
    FCurrentDock->ArrangeWindows();
}

void TTBCustomDockableWindow::SetResizable(bool Value)
{
  if (FResizable == Value)
    return;
  FResizable = Value;
  // The frame's window is rebuilt so its border follows the flag, which FloatingFrameSize reads as
  // well.
  if (FFloating && FFloatFrame && FFloatFrame->HandleAllocated())
    FFloatFrame->RecreateWnd();
}

void TTBCustomDockableWindow::SetShowCaption(bool Value)
{
  if (FShowCaption == Value)
    return;
  FShowCaption = Value;
  if (FFloating && FFloatFrame) {
    // SWP_FRAMECHANGED makes the frame recompute its non-client area; Arrange then sizes the
    // window to fit.
    if (FFloatFrame->HandleAllocated())
      SetWindowPos(FFloatFrame->Handle(), nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Arrange();
  }
}

void TTBCustomDockableWindow::SetBorderStyle(TBorderStyle Value)
{
  if (FBorderStyle == Value)
    return;
  FBorderStyle = Value;
  if (FDocked)
    RefreshFrame();
}

void TTBCustomDockableWindow::SetDragHandleStyle(TTBDragHandleStyle Value)
{
  if (FDragHandleStyle == Value)
    return;
  FDragHandleStyle = Value;
  if (FDocked)
    RefreshFrame();
}

void TTBCustomDockableWindow::SetFloatingMode(TTBFloatingMode Value)
{
  if (FFloatingMode == Value)
    return;
  FFloatingMode = Value;
  // Re-running ShowingChanged re-owns the frame and syncs its topmost state for the new mode.
  if (HandleAllocated())
    Perform(CM_SHOWINGCHANGED, 0, 0);
}

// State

TTBDockType TTBCustomDockableWindow::CurrentDockType() const
{
  // Floating wins over docked; a vertical dock reports left/right, a horizontal one top/bottom.
  if (FFloating)
    return dtFloating;
  if (FDocked)
    return FCurrentDock->IsVertical() ? dtLeftRight : dtTopBottom;
  return dtNotDocked;
}

TCustomForm* TTBCustomDockableWindow::TopForm() const
{
  // A floating frame is not a child of the form, so the frame's stored form is used. Otherwise it
  // uses the parent form, then the owner if that is a form, else null.
  if (FFloatFrame && Parent() == FFloatFrame)
    return FFloatFrame->FParentForm;
  if (TCustomForm* form = GetParentForm(const_cast<TTBCustomDockableWindow*>(this)))
    return form;
  return dynamic_cast<TCustomForm*>(Owner());
}


void TTBCustomDockableWindow::RefreshFrame()
{
  // Makes Windows recompute the non-client area (border, drag handle, close box) without moving or
  // restacking.
  if (HandleAllocated())
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TTBCustomDockableWindow::RepaintWhole()
{
  if (HandleAllocated())
    RedrawWindow(Handle(), nullptr, nullptr, RDW_FRAME | RDW_NOCHILDREN | RDW_ERASE | RDW_INVALIDATE);
}

// Sizing

void TTBCustomDockableWindow::EndArrange()
{
  // Pairs with BeginArrange. Only the outermost EndArrange runs Arrange, and only if a call was
  // deferred meanwhile.
  if (FArrangeLock > 0 && --FArrangeLock == 0 && FArrangePending)
    Arrange();
}

void TTBCustomDockableWindow::Arrange()
{
  // Deferred while arrange-locked, loading or without a parent. Loaded and EndArrange pick it up
  // later.
  if (FArrangeLock > 0 || ComponentState().Contains(csLoading) || !Parent()) {
    FArrangePending = true;
    return;
  }
  FArrangePending = false;
  TPoint size(0, 0);
  SizeForPlacement(true, CurrentDockType(), size, FCurrentDock, FFloating);
  // The computed size is applied only with AutoResize or when docked or floating; otherwise it is
  // only computed.
  if (FAutoResize || FDocked || FFloating)
    ChangeSize(size.x, size.y);
}

void TTBCustomDockableWindow::ChangeSize(int AWidth, int AHeight)
{
  // A docked window's size comes from the dock's layout, not from here.
  if (FDocked) {
    FCurrentDock->ArrangeWindows();
    return;
  }
  TPoint frame(0, 0);
  DockedFrameSize(frame);
  AWidth += frame.x;
  AHeight += frame.y;
  if (!FFloating) {
    // For a free window anchored on both opposite sides, the anchors keep that dimension.
    if (Anchors().Contains(akLeft) && Anchors().Contains(akRight))
      AWidth = Width();
    if (Anchors().Contains(akTop) && Anchors().Contains(akBottom))
      AHeight = Height();
  }
  // The bounds lock makes SetBounds skip BeforeResize and the designer's row placement for this
  // internal resize.
  ++FBoundsLock;
  ScopeExit unlock([this] { --FBoundsLock; });
  SetBounds(Left(), Top(), AWidth, AHeight);
}

void TTBCustomDockableWindow::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
  if (FFloating && FFloatFrame && !ComponentState().Contains(csDesigning)) {
    TTBFloatingWindowParent* frame = FFloatFrame;
    // The frame grows by the difference in client size. Example: the window asks for 120 wide
    // while the frame's client is 100, so the frame widens by 20.
    int dw = AWidth - frame->ClientWidth(), dh = AHeight - frame->ClientHeight();
    if (dw != 0 || dh != 0)
      frame->SetBounds(frame->Left(), frame->Top(), frame->Width() + dw, frame->Height() + dh);
    // While loading the window keeps the place read from the stream: Loaded
    // moves the frame there.
    if (!ComponentState().Contains(csLoading))
      ALeft = ATop = 0;
  }
  // BeforeResize runs only for size changes that do not come from ChangeSize or SetParent.
  if (FBoundsLock == 0 && (AWidth != Width() || AHeight != Height()))
    BeforeResize(AWidth, AHeight);
  // A designer moving a docked window asks for a row and a place in its
  // dock; the dock puts it there.
  if (FDocked && FBoundsLock == 0 && (ALeft != Left() || ATop != Top()) &&
      ComponentState().Contains(csDesigning) && !ComponentState().Contains(csLoading)) {
    const bool vertical = FCurrentDock->IsVertical();
    // The row comes from the window's centre across the dock. Example: on a vertical dock, ALeft
    // 40 with width 20 gives RowAt(50). The place comes from the coordinate along the dock.
    FDockRow = FCurrentDock->RowAt(vertical ? ALeft + Width() / 2 : ATop + Height() / 2);
    FDockPos = vertical ? ATop : ALeft;
    TCustomControl::SetBounds(Left(), Top(), AWidth, AHeight);
    FCurrentDock->ArrangeWindows();
    return;
  }
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

int TTBCustomDockableWindow::DragHandleSize() const
{
  static const int widths[2][3] = {{9, 0, 6}, {14, 14, 14}};
  // Rows are chosen by the docked close button and columns by the drag handle style, so
  // FDragHandleStyle must lie in 0..2.
  return widths[FCloseButtonWhenDocked ? 1 : 0][FDragHandleStyle];
}

void TTBCustomDockableWindow::DockedFrameSize(TPoint& Size)
{
  if (!FDocked) {
    Size = TPoint(0, 0);
    return;
  }
  // Four pixels on each axis, plus the drag handle along the dock's length when the dock allows
  // dragging. Example: a horizontal dock gives x = 4 + DragHandleSize(), y = 4.
  Size = TPoint(4, 4);
  if (FCurrentDock->AllowDrag()) {
    if (FCurrentDock->IsVertical())
      Size.y += DragHandleSize();
    else
      Size.x += DragHandleSize();
  }
}

// Dock must be non-null; the test checks its position against the allowed set.
bool TTBCustomDockableWindow::CanDockTo(TTBDock* Dock) { return FDockableTo.Contains(Dock->Position()); }

bool TTBCustomDockableWindow::HitsChildControl(const TPoint& P)
{
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* child = Controls(i);
    if (!child->Visible() || IgnoredChildControl(child))
      continue;
    // P is in client coordinates and each child's rectangle is half-open: the right and bottom
    // edges are outside.
    if (P.x >= child->Left() && P.x < child->Left() + child->Width() && P.y >= child->Top() &&
        P.y < child->Top() + child->Height())
      return true;
  }
  return false;
}

void TTBCustomDockableWindow::DockedCloseBox(bool Vertical, TRect& R)
{
  // A square with side DragHandleSize() - 3, at the top right on a vertical dock and near the top
  // left otherwise.
  int s = DragHandleSize() - 3;
  int left = Vertical ? ClientWidth() - s + 2 : 3, top = Vertical ? 3 : 2;
  R = TRect(left, top, left + s, top + s);
}

void TTBCustomDockableWindow::FloatingFrameSize(TPoint& Size)
{
  // The frame's border thickness follows Resizable: a sizing border or a fixed one.
  Size = FResizable ? TPoint(GetSystemMetrics(SM_CXSIZEFRAME), GetSystemMetrics(SM_CYSIZEFRAME))
                    : TPoint(GetSystemMetrics(SM_CXFIXEDFRAME), GetSystemMetrics(SM_CYFIXEDFRAME));
}

HPALETTE TTBCustomDockableWindow::GetPalette()
{
  return FDocked ? FCurrentDock->GetPalette() : nullptr;
}

bool TTBCustomDockableWindow::CanDrag() const
{
  return (FDocked && FCurrentDock->AllowDrag()) || FFloating;
}

// Docking and floating

void TTBCustomDockableWindow::ToggleDocking()
{
  if (FDocked) {
    // A double click undocks only when DblClickUndock is set and the dock mode allows floating.
    // The frame is then moved only if it lies fully off screen.
    if (FDblClickUndock && FDockMode == dmCanFloat) {
      MakeFloating(true);
      KeepFrameOnScreen(true);
    }
  } else if (FFloating) {
    if (FLastDock) {
      SetCurrentDock(FLastDock);
    } else if (FDefaultDock) {
      // Docking into the default dock starts at row 0 and place -8.
      FDockRow = 0;
      FDockPos = -8;
      SetCurrentDock(FDefaultDock);
    }
    // With neither dock there is nowhere to go: the window stays floating
    // rather than dropping into the form as a free child.
  }
}

// Creation is kept apart from setup, and the frame is created with no owner.
TTBFloatingWindowParent* TTBCustomDockableWindow::NewFloatingFrame() { return new TTBFloatingWindowParent(nullptr); }

TTBFloatingWindowParent* TTBCustomDockableWindow::CreateFloatingFrame(TCustomForm* ParentForm)
{
  auto* frame = NewFloatingFrame();
  // Deletes the frame if any later step throws; on success the caller owns it.
  OnFailure freeFrame([frame] { delete frame; });
  frame->FDockableWindow = this;
  frame->FParentForm = ParentForm;
  // The full address: eight hex digits would repeat on 64-bit systems.
  char name[64];
  // The precision is twice the pointer size, so 64-bit systems get 16 zero-padded digits.
  std::snprintf(name, sizeof name, "NBFloatingWindowParent_%.*llx", int(sizeof(void*) * 2),
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(frame)));
  frame->SetName(name);
  frame->SetText(Text());
  frame->SetBorderStyle(bsToolWindow);
  frame->SetShowHint(true);
  // The frame is sized so its client area matches the window's client area.
  TRect nc = frame->NonClientSizes();
  frame->SetBounds(frame->Left(), frame->Top(), ClientWidth() + nc.Left + nc.Right,
                   ClientHeight() + nc.Top + nc.Bottom);
  frame->SetVisible(true);
  return frame;
}

void TTBCustomDockableWindow::MakeFloating(bool Value)
{
  if (Value == FFloating)
    return;
  TCustomForm* top = TopForm();
  if (!top)
    throw EInvalidOperation(Format(STBNoParentWindow, Name().c_str()));
  // Unfloating, or any request in design mode, makes the window a child of the top form.
  if (!Value || ComponentState().Contains(csDesigning)) {
    SetParent(top);
    return;
  }
  // A new frame is made only when there is none or it belongs to another form. The old frame is
  // released here unless it still holds the window; in that case step 9 of SetParent releases it.
  if (!FFloatFrame || FFloatFrame->FParentForm != top) {
    TTBFloatingWindowParent* old = FFloatFrame;
    FFloatFrame = CreateFloatingFrame(top);
    if (old && old != Parent())
      old->Release();
  }
  // Lets Notification clear the frame's form pointer if the form goes first.
  top->FreeNotification(this);
  SetParent(FFloatFrame);
  // The size it has now: the change of parent gave it its floating size.
  SetBounds(0, 0, Width(), Height());
}

void TTBCustomDockableWindow::MoveFrameTo(const TRect& R)
{
  // The origin is remembered so UpdateFloatingList can restore it. The frame moves now only while
  // floating.
  FFrameOrigin = TPoint(R.Left, R.Top);
  if (FFloating && FFloatFrame)
    FFloatFrame->SetBounds(R.Left, R.Top, FFloatFrame->Width(), FFloatFrame->Height());
}

void TTBCustomDockableWindow::KeepFrameOnScreen(bool OnlyIfFullyOff)
{
  if (!FFloating || !FFloatFrame)
    return;
  TTBFloatingWindowParent* frame = FFloatFrame;
  TRect r(frame->Left(), frame->Top(), frame->Left() + frame->Width(), frame->Top() + frame->Height());
  TRect work = MonitorRectOfRect(r, true), common;
  if (OnlyIfFullyOff && IntersectRect(&common, &r, &work))
    return;
  // Right and bottom are pulled in first and left and top last. Example: a frame 300 tall on a
  // 200-tall work area ends with its top on the work area's top edge.
  if (r.Right > work.Right)
    OffsetRect(&r, work.Right - r.Right, 0);
  if (r.Bottom > work.Bottom)
    OffsetRect(&r, 0, work.Bottom - r.Bottom);
  if (r.Left < work.Left)
    OffsetRect(&r, work.Left - r.Left, 0);
  if (r.Top < work.Top)
    OffsetRect(&r, 0, work.Top - r.Top);
  frame->SetBounds(r.Left, r.Top, frame->Width(), frame->Height());
}

void TTBCustomDockableWindow::RequestClose()
{
  bool canClose = true;
  // OnCloseQuery can veto by clearing canClose; otherwise the window hides and OnClose follows.
  if (OnCloseQuery)
    OnCloseQuery(this, canClose);
  if (!canClose)
    return;
  Hide();
  if (OnClose)
    OnClose(this);
}

void TTBCustomDockableWindow::NotifyHiddenDockChange(bool Floating, TTBDock* DockingTo)
{
  // Suppressed during destruction.
  if (OnDockChangingHidden && !ComponentState().Contains(csDestroying))
    OnDockChangingHidden(this, Floating, DockingTo);
}

void TTBCustomDockableWindow::SetFloatingState(TWinControl* NewParent)
{
  // All three flags come from the parent's type alone. Any other parent, or none, means neither
  // docked nor floating.
  FCurrentDock = dynamic_cast<TTBDock*>(NewParent);
  FDocked = FCurrentDock != nullptr;
  FFloating = dynamic_cast<TTBFloatingWindowParent*>(NewParent) != nullptr;
}

void TTBCustomDockableWindow::SetParent(TWinControl* AParent)
{
  TWinControl* oldParent = Parent();
  // 2. The same parent only refreshes the state.
  if (AParent == oldParent) {
    SetFloatingState(AParent);
    UpdateFloatingList();
    return;
  }
  // 1.
  auto* oldDock = dynamic_cast<TTBDock*>(oldParent);
  // oldDock and newDock are null when the parent is not a dock.
  auto* newDock = dynamic_cast<TTBDock*>(AParent);
  const bool toFloating = dynamic_cast<TTBFloatingWindowParent*>(AParent) != nullptr;
  const bool destroying = ComponentState().Contains(csDestroying);
  // 3.
  if (!destroying && AParent) {
    // These events run before anything changes. They are skipped while destroying or when the
    // window is only removed from a parent.
    if (OnDockChanging)
      OnDockChanging(this, toFloating, newDock);
    if (OnRecreating)
      OnRecreating(this);
  }
  // 4. Hidden while it moves.
  ++FHideLock;
  ++FMoveEventLock;
  {
    ScopeExit showAgain([this] {
      --FMoveEventLock;
      --FHideLock;
      RefreshVisibility();
    });
    RefreshVisibility();
    // 5.
    if (oldDock)
      oldDock->BeginUpdate();
    if (newDock)
      newDock->BeginUpdate();
    ++FBoundsLock;
    ScopeExit unlockDocks([=, this] {
      --FBoundsLock;
      if (newDock)
        newDock->EndUpdate();
      if (oldDock)
        oldDock->EndUpdate();
    });
    // 6.
    if (AParent)
      NotifyHiddenDockChange(toFloating, newDock);
    // 7.
    BeginArrange();
    ScopeExit endArrange([this] { EndArrange(); });
    FCurrentLength = 0;
    if (oldDock) {
      // The old dock drops the window's membership unless it is the remembered last dock, which
      // keeps it.
      if (!(FUseLastDock && FLastDock == oldDock))
        oldDock->AddMember(this, false);
      oldDock->UpdateShownEntry(this, true);
    }
    // 8. The window keeps its handle, and so its child windows.
    try {
      if (AParent) {
        // SetFloatingState runs before SWP_FRAMECHANGED, so the WM_NCCALCSIZE this sends sees the
        // new docked and floating flags.
        HWND handle = WindowHandle();
        SetWindowHandle(nullptr);
        TCustomControl::SetParent(nullptr);
        SetFloatingState(AParent);
        SetWindowHandle(handle);
        if (handle) {
          ::SetParent(handle, AParent->Handle());
          SetWindowPos(handle, nullptr, 0, 0, 0, 0,
                       SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        TCustomControl::SetParent(AParent);
      } else {
        TCustomControl::SetParent(nullptr);
        SetFloatingState(nullptr);
      }
      FArrangedRow = -1;
    } catch (...) {
      // On failure, the flags are re-derived from whatever parent the window now has before the
      // exception propagates.
      SetFloatingState(Parent());
      throw;
    }
    // 9. A frame left behind goes (a live drag keeps it until the drag ends).
    if (!FLiveDragActive)
      if (auto* oldFrame = dynamic_cast<TTBFloatingWindowParent*>(oldParent)) {
        if (FFloatFrame == oldFrame)
          FFloatFrame = nullptr;
        oldFrame->FDockableWindow = nullptr;
        oldFrame->Release();
      }
    // 10.
    if (newDock) {
      // During a live drag, or without UseLastDock, the new dock gets plain membership; otherwise
      // it becomes the remembered last dock.
      if (!FUseLastDock || FLiveDragActive) {
        newDock->AddMember(this, true);
      } else {
        SetLastDock(newDock);
        newDock->UpdateShownEntry(this, false);
      }
    }
    UpdateFloatingList();
    Arrange();
    // 11. Cleanup in reverse order (the guards).
  }
  // 12.
  if (AParent && FMoveEventLock == 0 && OnMove)
    OnMove(this);
  if (!destroying && AParent) {
    if (OnRecreated)
      OnRecreated(this);
    if (OnDockChanged)
      OnDockChanged(this);
  }
}

// Notifications and input

void TTBCustomDockableWindow::DefineProperties(TFiler* Filer)
{
  TCustomControl::DefineProperties(Filer);
  TComponent* root = Filer->Root() ? Filer->Root() : this;
  // The flag is written only when the root is not in design mode. WriteSavedAtRunTime always
  // writes true, so a stream saved at design time leaves FSavedAtRunTime unset.
  Filer->DefineProperty("SavedAtRunTime", TReaderProc(this, &TTBCustomDockableWindow::ReadSavedAtRunTime),
                        TWriterProc(this, &TTBCustomDockableWindow::WriteSavedAtRunTime),
                        !root->ComponentState().Contains(csDesigning));
}

void TTBCustomDockableWindow::ReadSavedAtRunTime(TReader* Reader) { FSavedAtRunTime = Reader->ReadBoolean(); }

void TTBCustomDockableWindow::WriteSavedAtRunTime(TWriter* Writer) { Writer->WriteBoolean(true); }

void TTBCustomDockableWindow::Loaded()
{
  TCustomControl::Loaded();
  if (!ComponentState().Contains(csDesigning) && FFloating && FFloatFrame && Parent() == FFloatFrame) {
    // A form designed with a floating window holds the window's place in the
    // form's client coordinates: its frame goes there on the screen.
    TRect r = BoundsRect();
    if (!FSavedAtRunTime) {
      if (TCustomForm* top = TopForm()) {
        const TPoint origin = top->ClientToScreen(TPoint(0, 0));
        OffsetRect(&r, origin.x, origin.y);
      }
      MoveFrameTo(r);
    }
    // Whatever was read, the window fills its frame from the frame's origin.
    SetBounds(0, 0, r.Width(), r.Height());
    if (!FSavedAtRunTime)
      KeepFrameOnScreen(false);
  }
  // Arrange here runs any layout that was deferred while loading.
  LoadedHook();
  Arrange();
}

void TTBCustomDockableWindow::Notification(TComponent* AComponent, TOperation Operation)
{
  TCustomControl::Notification(AComponent, Operation);
  // Only removals matter. Every pointer that names the removed component is cleared, including the
  // frame's form and any extra dock forms.
  if (Operation != opRemove)
    return;
  if (static_cast<TComponent*>(FDefaultDock) == AComponent)
    FDefaultDock = nullptr;
  if (static_cast<TComponent*>(FLastDock) == AComponent)
    FLastDock = nullptr;
  if (static_cast<TComponent*>(FCurrentDock) == AComponent) {
    FCurrentDock = nullptr;
    FDocked = false;
  }
  if (static_cast<TComponent*>(FFloatFrame) == AComponent)
    FFloatFrame = nullptr;
  if (FFloatFrame && static_cast<TComponent*>(FFloatFrame->FParentForm) == AComponent)
    FFloatFrame->FParentForm = nullptr;
  FExtraDockForms.erase(std::remove(FExtraDockForms.begin(), FExtraDockForms.end(), AComponent),
                        FExtraDockForms.end());
}

void TTBCustomDockableWindow::AddDockForm(TCustomForm* Form)
{
  // Null and duplicate forms are ignored; each added form sends a removal notice to this window.
  if (!Form || std::find(FExtraDockForms.begin(), FExtraDockForms.end(), Form) != FExtraDockForms.end())
    return;
  FExtraDockForms.push_back(Form);
  Form->FreeNotification(this);
}

void TTBCustomDockableWindow::RemoveDockForm(TCustomForm* Form)
{
  auto it = std::find(FExtraDockForms.begin(), FExtraDockForms.end(), Form);
  if (it == FExtraDockForms.end())
    return;
  FExtraDockForms.erase(it);
  Form->RemoveFreeNotification(this);
}

// A floating window reports no parent, matching GetParentComponent below.
bool TTBCustomDockableWindow::HasParent() const { return !FFloating && TCustomControl::HasParent(); }

// A floating window is written as a component of its form, not as a child of
// the frame, which the form does not own.
TComponent* TTBCustomDockableWindow::GetParentComponent() const
{
  return FFloating ? nullptr : TCustomControl::GetParentComponent();
}

bool TTBCustomDockableWindow::PaletteChanged(bool Foreground)
{
  bool changed = TCustomControl::PaletteChanged(Foreground);
  // A background palette change repaints the whole window, frame included.
  if (changed && !Foreground)
    RepaintWhole();
  return changed;
}

void TTBCustomDockableWindow::CreateParams(TCreateParams& Params)
{
  TCustomControl::CreateParams(Params);
  // At run time, resizing does not force a full redraw; design mode keeps the class defaults.
  if (!ComponentState().Contains(csDesigning))
    Params.WindowClass.style &= ~(CS_VREDRAW | CS_HREDRAW);
}

void TTBCustomDockableWindow::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
  TCustomControl::MouseDown(Button, Shift, X, Y);
  // Only left presses on a draggable window, away from its child controls, start a drag or a
  // toggle.
  if (Button != mbLeft || !CanDrag() || HitsChildControl(TPoint(X, Y)))
    return;
  if (Shift.Contains(ssDouble)) {
    ToggleDocking();
  } else {
    RunDragLoop(X, Y);
    // Runs MouseUp with -1, -1 once the drag loop returns.
    MouseUp(mbLeft, TShiftState(), -1, -1);
  }
}

void TTBCustomDockableWindow::SetCloseBoxPressed(bool Value)
{
  if (FCloseBoxPressed == Value)
    return;
  FCloseBoxPressed = Value;
  // A floating window redraws only the frame's close button; a docked one repaints itself whole.
  if (FFloating && FFloatFrame)
    FFloatFrame->RedrawNCArea(TTBFloatingWindowParent::rpCloseButton);
  else if (FDocked)
    RepaintWhole();
}

// The control's own handling covers the client area and the keyboard form;
// a press on the frame (the drag handle, the floating caption) offers the
// window's own menu here.
void TTBCustomDockableWindow::ContextMenuMessage(TMessage& Message)
{
  TCustomControl::Dispatch(Message);
  // A nonzero result means the base handling already dealt with the message.
  if (Message.Result != 0 || ComponentState().Contains(csDesigning))
    return;
  TPoint screen(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
  // The keyboard form went through the same steps in the control's handling:
  // asking again would only repeat OnContextPopup.
  if (screen.x == -1 && screen.y == -1)
    return;
  TPoint local = ScreenToClient(screen);
  TRect client = ClientRect();
  // Points in the client area were already handled by the base handling.
  if (PtInRect(&client, local))
    return;
  bool handled = false;
  DoContextPopup(local, handled);
  if (handled) {
    Message.Result = 1;
    return;
  }
  TPopupMenu* popup = GetPopupMenu();
  if (!popup || !popup->AutoPopup())
    return;
  // Cancels any pending mouse mode before the menu takes input.
  SendCancelMode(nullptr);
  popup->SetPopupComponent(this);
  popup->Popup(screen.x, screen.y);
  Message.Result = 1;
}

void TTBCustomDockableWindow::Dispatch(TMessage& Message)
{
  // Docked frame messages get the first chance and stop dispatch when handled.
  if (DockedFrameMessage(Message))
    return;
  switch (Message.Msg) {
  case CM_SHOWINGCHANGED:
    ShowingChanged();
    return;
  case CM_TEXTCHANGED:
    TCustomControl::Dispatch(Message);
    if (FFloating && FFloatFrame)
      FFloatFrame->SetText(Text());
    return;
  case CM_VISIBLECHANGED:
    // The dock rearranges its row before the window shows or hides in it.
    if (FDocked && !ComponentState().Contains(csDesigning))
      FCurrentDock->UpdateShownEntry(this, false);
    TCustomControl::Dispatch(Message);
    if (OnVisibleChanged)
      OnVisibleChanged(this);
    return;
  case CM_COLORCHANGED:
    TCustomControl::Dispatch(Message);
    RepaintWhole();
    return;
  case WM_ENABLE:
    TCustomControl::Dispatch(Message);
    // In fmOnTopOfAllForms mode, the enabled state decides whether the frame is topmost.
    if (FFloatingMode == fmOnTopOfAllForms)
      SyncTopmost();
    return;
  case WM_NCRBUTTONUP:
    // Non-client mouse messages carry screen coordinates, which WM_CONTEXTMENU expects, so the
    // press on the frame becomes a context menu request.
    SendMessage(Handle(), WM_CONTEXTMENU, WPARAM(Handle()), Message.LParam);
    return;
  case WM_CONTEXTMENU:
    ContextMenuMessage(Message);
    return;
  default:
    TCustomControl::Dispatch(Message);
  }
}
