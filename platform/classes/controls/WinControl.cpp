/*
 * Implements the windowed control. Children are kept in separate lists: graphic controls in
 * FControls, and windowed controls in FWinControls and FTabList. Controls indexes graphic children
 * first. Adding or removing a child wraps the list change in
 * CM_CONTROLLISTCHANGING/CM_CONTROLLISTCHANGE and CM_CONTROLCHANGE, and a new child is brought
 * into step with the parent's colour, font, hint and bidi mode. While a window exists, SetBounds
 * only moves it; the size, move and position handlers read the result back through UpdateBounds.
 * Notifications from child windows are reflected to the owning child as Msg+CN_BASE. Cursor and
 * context-menu handling ask ControlAtPos, so graphic children also get their say.
 */
#include "platform/classes/controls/WinControl.h"

#include <algorithm>

#include "platform/classes/ClassesConsts.h"
#include "platform/classes/forms/Application.h"
#include "platform/classes/forms/CustomForm.h"
#include "platform/classes/forms/Screen.h"
#include "platform/classes/graphics/Brush.h"
#include "platform/classes/graphics/Colors.h"
#include "platform/classes/graphics/Font.h"
#include "platform/win/controls/ControlConsts.h"
#include "platform/win/win.h"

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner)
{
  FBrush = std::make_unique<TBrush>();
  // CMColorChanged keeps this brush in step with FColor afterwards.
  FBrush->SetColor(FColor);
}

TWinControl::~TWinControl()
{
  Destroying();
  if (FParent)
    RemoveFocus(true);
  if (FHandle)
    DestroyWindowHandle();
  // The children go with their parent (those owned elsewhere too).
  while (ControlCount() > 0) {
    // Children go from the last index down, so windowed children go first. Clearing FParent makes
    // a windowed child's destructor skip RemoveFocus.
    TControl* child = Controls(ControlCount() - 1);
    Remove(child);
    child->FParent = nullptr;
    delete child;
  }
  SetParent(nullptr);
}

// Children

TControl* TWinControl::Controls(int Index) const
{
  int graphic = int(FControls.size());
  if (Index < 0 || Index >= ControlCount())
    throw EListError(Format(SListIndexError, Index));
  // Example: with 2 graphic and 3 windowed children, indexes 0–1 are graphic, 2–4 map to
  // FWinControls[0..2], and 5 throws EListError.
  return Index < graphic ? FControls[std::size_t(Index)] : FWinControls[std::size_t(Index - graphic)];
}

void TWinControl::Insert(TControl* AControl)
{
  if (auto* win = dynamic_cast<TWinControl*>(AControl)) {
    // Appending makes the new windowed child last in tab order and topmost for ControlAtPos, which
    // searches from the end.
    FWinControls.push_back(win);
    FTabList.push_back(win);
  } else {
    FControls.push_back(AControl);
  }
  AControl->FParent = this;
}

void TWinControl::Remove(TControl* AControl)
{
  // By pointer only: a control being destroyed is no longer its derived class.
  auto drop = [AControl](auto& list) {
    auto it = std::find(list.begin(), list.end(), AControl);
    if (it != list.end())
      list.erase(it);
  };
  // A list that lacks the control is left unchanged.
  drop(FControls);
  drop(FWinControls);
  drop(FTabList);
  AControl->FParent = nullptr;
}

void TWinControl::InsertControl(TControl* AControl)
{
  // A container that takes only some kinds of children refuses the others
  // before anything changes.
  AControl->ValidateContainer(this);
  // An LParam of 1 marks an insertion; RemoveControl sends 0.
  Perform(CM_CONTROLLISTCHANGING, WPARAM(AControl), 1);
  Insert(AControl);
  Perform(CM_CONTROLLISTCHANGE, WPARAM(AControl), 1);
  // While the control is being read, passing on parent properties and aligning are skipped.
  if (!AControl->ComponentState().Contains(csReading)) {
    AControl->Perform(CM_PARENTCOLORCHANGED, 0, 0);
    AControl->Perform(CM_PARENTFONTCHANGED, 0, 0);
    AControl->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
    AControl->Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
    if (auto* win = dynamic_cast<TWinControl*>(AControl)) {
      win->Perform(CM_PARENTCTL3DCHANGED, 0, 0);
      win->UpdateControlState();
    } else if (FHandle) {
      AControl->Invalidate();
    }
    AlignControl(AControl);
  }
  Perform(CM_CONTROLCHANGE, WPARAM(AControl), 1);
}

void TWinControl::RemoveControl(TControl* AControl)
{
  // CM_CONTROLCHANGE is sent before anything changes on removal, and after everything on
  // insertion.
  Perform(CM_CONTROLCHANGE, WPARAM(AControl), 0);
  bool windowed = std::find(FWinControls.begin(), FWinControls.end(), AControl) != FWinControls.end();
  if (windowed) {
    auto* win = static_cast<TWinControl*>(AControl);
    win->RemoveFocus(true);
    win->DestroyHandle();
  } else if (FHandle) {
    // The area is invalidated while the control still reports its old place.
    AControl->InvalidateControl(AControl->Visible(), false);
  }
  Remove(AControl);
  Perform(CM_CONTROLLISTCHANGE, WPARAM(AControl), 0);
  Realign();
}

bool TWinControl::ContainsControl(TControl* Control) const
{
  // Also true when Control is this control itself; a null Control gives false.
  while (Control && Control != this)
    Control = Control->Parent();
  return Control != nullptr;
}

TControl* TWinControl::ControlAtPos(const TPoint& Pos, bool AllowDisabled, bool AllowWinControls)
{
  auto hits = [&](TControl* control) {
    // Pos is in this control's client coordinates. Example: Pos (50,40) over a child at (30,30) is
    // tested as (20,10) in the child.
    TPoint p(Pos.x - control->Left(), Pos.y - control->Top());
    TRect client = control->ClientRect();
    return PtInRect(client, p) && control->Visible() && (control->Enabled() || AllowDisabled) &&
           control->Perform(CM_HITTEST, 0, MAKELPARAM(WORD(p.x), WORD(p.y))) != 0;
  };
  // Windowed children are tried first and each list from its last entry, so the topmost control
  // that answers CM_HITTEST wins.
  if (AllowWinControls)
    for (auto it = FWinControls.rbegin(); it != FWinControls.rend(); ++it)
      if (hits(*it))
        return *it;
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
    if (hits(*it))
      return *it;
  return nullptr;
}

TControl* TWinControl::FindChildControl(const std::string& ControlName) const
{
  for (int i = 0; i < ControlCount(); ++i)
    if (CompareText(Controls(i)->Name(), ControlName) == 0)
      return Controls(i);
  return nullptr;
}

void TWinControl::Broadcast(TMessage& Message)
{
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* child = Controls(i);
    if (child->FWindowProc)
      child->FWindowProc(Message);
    else
      child->WndProc(Message);
    // The first child to set a nonzero Result ends the broadcast, and later children do not see
    // it.
    if (Message.Result != 0)
      return;
  }
}

void TWinControl::NotifyControls(UINT Msg)
{
  TMessage message;
  message.Msg = Msg;
  Broadcast(message);
}

void TWinControl::MoveGraphicControl(TControl* Control, bool TopMost)
{
  auto it = std::find(FControls.begin(), FControls.end(), Control);
  // Only graphic children are moved here; any other control is ignored.
  if (it == FControls.end())
    return;
  FControls.erase(it);
  if (TopMost)
    FControls.push_back(Control);
  else
    FControls.insert(FControls.begin(), Control);
}

void TWinControl::SetZOrder(bool TopMost)
{
  if (FParent) {
    auto& list = FParent->FWinControls;
    auto it = std::find(list.begin(), list.end(), this);
    if (it != list.end()) {
      list.erase(it);
      if (TopMost)
        list.push_back(this);
      else
        list.insert(list.begin(), this);
    }
  }
  // A window of its own brought to the top is brought to the front: the
  // window system activates it (on a desktop, through the window manager).
  // Child windows and a window sent to the back are only restacked.
  const UINT activation = TopMost && !FParent && !ParentWindow() ? 0 : SWP_NOACTIVATE;
  if (FHandle)
    SetWindowPos(FHandle, TopMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | activation);
}

void TWinControl::GetChildren(TGetChildProc Proc, TComponent* Root)
{
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* child = Controls(i);
    // Only children owned by Root are passed to Proc.
    if (child->Owner() == Root)
      Proc(child);
  }
}

void TWinControl::SetChildOrder(TComponent* Child, int Order)
{
  auto* control = dynamic_cast<TWinControl*>(Child);
  if (!control)
    return;
  auto it = std::find(FTabList.begin(), FTabList.end(), control);
  if (it == FTabList.end())
    return;
  // Only windowed children found in the tab list are reordered, through SetTabOrder.
  control->SetTabOrder(Order);
}

void TWinControl::Notification(TComponent* AComponent, TOperation Operation)
{
  TControl::Notification(AComponent, Operation);
}

// Bounds

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
  if (!CheckNewSize(AWidth, AHeight))
    return;
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight)
    return;
  // While a window exists and is not minimized, the fields are left alone here; the size and move
  // handlers read them back through UpdateBounds.
  if (FHandle && !IsIconic(FHandle)) {
    SetWindowPos(FHandle, nullptr, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
  }
  UpdateAnchorRules();
  RequestAlign();
}

void TWinControl::UpdateBounds()
{
  TRect r;
  GetWindowRect(FHandle, &r);
  if (GetWindowLongPtr(FHandle, GWL_STYLE) & WS_CHILD) {
    if (HWND parent = GetParent(FHandle)) {
      // Example: a window at screen (110,220)-(210,270) inside a parent whose client origin is
      // (100,200) becomes (10,20)-(110,70), giving width 100 and height 50.
      TPoint corners[2] = {TPoint(r.Left, r.Top), TPoint(r.Right, r.Bottom)};
      ::ScreenToClient(parent, &corners[0]);
      ::ScreenToClient(parent, &corners[1]);
      r = TRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
    }
  }
  bool changed = r.Left != FLeft || r.Top != FTop || r.Width() != FWidth || r.Height() != FHeight;
  FLeft = r.Left;
  FTop = r.Top;
  FWidth = r.Width();
  FHeight = r.Height();
  // Anchors and alignment are redone only on a real change.
  if (changed) {
    UpdateAnchorRules();
    RequestAlign();
  }
}

TRect TWinControl::ClientRect()
{
  TRect r;
  ::GetClientRect(Handle(), &r);
  return r;
}

TPoint TWinControl::ClientOrigin()
{
  TPoint p(0, 0);
  ::ClientToScreen(Handle(), &p);
  return p;
}

void TWinControl::WMSize(TMessage& Message)
{
  // Bounds are read first so that Realign places children within the new size; the Resize event
  // waits until loading ends.
  UpdateBounds();
  DefaultHandler(Message);
  Realign();
  if (!ComponentState().Contains(csLoading))
    Resize();
}

void TWinControl::WMMove(TMessage& Message)
{
  DefaultHandler(Message);
  UpdateBounds();
}

void TWinControl::WMWindowPosChanged(TMessage& Message)
{
  // While the handle is being destroyed, bounds are not read back from the window.
  if (!FControlState.Contains(csDestroyingHandle) && FHandle)
    UpdateBounds();
  DefaultHandler(Message);
}

void TWinControl::SetBorderWidth(int Value)
{
  if (FBorderWidth == Value)
    return;
  FBorderWidth = Value < 0 ? 0 : Value;
  FrameChanged();
}

void TWinControl::SetCtl3D(bool Value)
{
  if (FCtl3D == Value)
    return;
  FCtl3D = Value;
  // An explicit value stops the control from following its parent.
  FParentCtl3D = false;
  Perform(CM_CTL3DCHANGED, 0, 0);
}

// Component messages

void TWinControl::CMEnabledChanged(TMessage&)
{
  // A disabled or hidden control gives up the focus before it stops taking input.
  if (!FEnabled && FParent)
    RemoveFocus(false);
  if (FHandle)
    EnableWindow(FHandle, FEnabled);
}

void TWinControl::CMVisibleChanged(TMessage&)
{
  if (!FVisible && FParent)
    RemoveFocus(false);
  UpdateControlState();
}

void TWinControl::CMFontChanged(TMessage& Message)
{
  TControl::CMFontChanged(Message);
  if (FHandle)
    Perform(WM_SETFONT, WPARAM(FFont->Handle()), 0);
  NotifyControls(CM_PARENTFONTCHANGED);
}

void TWinControl::CMColorChanged(TMessage& Message)
{
  TControl::CMColorChanged(Message);
  FBrush->SetColor(FColor);
  NotifyControls(CM_PARENTCOLORCHANGED);
}

void TWinControl::CMShowHintChanged(TMessage&)
{
  NotifyControls(CM_PARENTSHOWHINTCHANGED);
}

void TWinControl::CMInvalidate(TMessage& Message)
{
  if (FHandle) {
    // A WParam of 1 passes the request up the parent chain without repainting each parent. Only
    // the control whose own WParam is 0 invalidates its window, erasing the background unless it
    // is csOpaque.
    if (FParent)
      FParent->Perform(CM_INVALIDATE, 1, 0);
    if (Message.WParam == 0)
      InvalidateRect(FHandle, nullptr, !FControlStyle.Contains(csOpaque));
  }
}

void TWinControl::WMSysColorChange(TMessage& Message)
{
  NotifyControls(CM_SYSCOLORCHANGE);
  DefaultHandler(Message);
}

// Notifications of children, reflected to them as CN_ messages.

bool TWinControl::DoControlMsg(HWND ControlHandle, TMessage& Message)
{
  TControl* control = FindControl(ControlHandle);
  if (!control)
    return false;
  // The child's answer becomes the result of the original message.
  Message.Result = control->Perform(Message.Msg + CN_BASE, Message.WParam, Message.LParam);
  return true;
}

void TWinControl::WMCommand(TMessage& Message)
{
  if (!DoControlMsg(HWND(Message.LParam), Message))
    DefaultHandler(Message);
}

void TWinControl::WMNotify(TMessage& Message)
{
  struct NotifyHead {
    // Matches the first member of the system NMHDR header.
    HWND hwndFrom;
  };
  auto* head = reinterpret_cast<NotifyHead*>(Message.LParam);
  if (!head || !DoControlMsg(head->hwndFrom, Message))
    DefaultHandler(Message);
}

void TWinControl::WMDrawItem(TMessage& Message)
{
  auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
  // Menu items have no child window, so they go to the default handler.
  if (!item || item->CtlType == ODT_MENU || !DoControlMsg(item->hwndItem, Message))
    DefaultHandler(Message);
}

namespace {

// The child with the control id, or the one whose window is being made
// (a list box measures its items before CreateWindowEx returns).
HWND ChildByID(TWinControl* parent, UINT id)
{
  for (int i = 0; i < parent->ControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(parent->Controls(i));
    if (child && child->HandleAllocated() && UINT(GetWindowLongPtr(child->Handle(), GWL_ID)) == id)
      return child->Handle();
  }
  return nullptr;
}

}  // namespace

void TWinControl::WMMeasureItem(TMessage& Message)
{
  auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
  HWND child = item && item->CtlType != ODT_MENU ? ChildByID(this, item->CtlID) : nullptr;
  // If several children match, the last one in FWinControls, the most recently added, is taken.
  if (!child && item && item->CtlType != ODT_MENU) {
    // During creation the id is not set yet: the newest child window is the one.
    for (TWinControl* c : FWinControls)
      if (c->HandleAllocated() && GetWindowLongPtr(c->FHandle, GWL_ID) == 0)
        child = c->FHandle;
  }
  if (!child || !DoControlMsg(child, Message))
    DefaultHandler(Message);
}

void TWinControl::WMDeleteItem(TMessage& Message)
{
  auto* item = reinterpret_cast<DELETEITEMSTRUCT*>(Message.LParam);
  if (!item || !DoControlMsg(item->hwndItem, Message))
    DefaultHandler(Message);
}

void TWinControl::WMCompareItem(TMessage& Message)
{
  auto* item = reinterpret_cast<COMPAREITEMSTRUCT*>(Message.LParam);
  if (!item || !DoControlMsg(item->hwndItem, Message))
    DefaultHandler(Message);
}

void TWinControl::WMScroll(TMessage& Message)
{
  // An LParam of 0 means the window's own scroll bar, which has no child to reflect to.
  if (!Message.LParam || !DoControlMsg(HWND(Message.LParam), Message))
    DefaultHandler(Message);
}

void TWinControl::WMSetCursor(TMessage& Message)
{
  auto& set = MessageAs<TWMSetCursor>(Message);
  if (set.CursorWnd == FHandle && set.HitTest == HTCLIENT) {
    // A screen-wide cursor wins. Otherwise the graphic child under the mouse, then the control's
    // own Cursor, is tried.
    TCursor cursor = Screen() ? Screen()->Cursor() : crDefault;
    if (cursor == crDefault) {
      TPoint p;
      GetCursorPos(&p);
      if (TControl* control = ControlAtPos(ScreenToClient(p), false))
        cursor = control->Cursor();
      if (cursor == crDefault)
        cursor = Cursor();
    }
    // If everything is still crDefault, the default handler picks the cursor.
    if (cursor != crDefault && Screen()) {
      ::SetCursor(Screen()->Cursors(cursor));
      Message.Result = 1;
      return;
    }
  }
  DefaultHandler(Message);
}

void TWinControl::WMContextMenu(TMessage& Message)
{
  // A nonzero result means a child already showed its menu.
  if (Message.Result != 0)
    return;
  auto& menu = MessageAs<TWMContextMenu>(Message);
  // (-1,-1) marks a menu opened from the keyboard, which has no point to look up.
  if (!(menu.XPos == -1 && menu.YPos == -1) && FHandle) {
    TPoint p = ScreenToClient(TPoint(menu.XPos, menu.YPos));
    if (TControl* control = ControlAtPos(p, false)) {
      Message.Result = control->Perform(WM_CONTEXTMENU, Message.WParam, Message.LParam);
      // A child answering zero leaves the menu to this control.
      if (Message.Result != 0)
        return;
    }
  }
  TControl::WMContextMenu(Message);
}
