// The toolbar: its parts (root item, chevron item, view), how it sizes itself
// in docks and floating, painting, and the mouse.
#include "controls/toolbar/TBToolbar.h"

#include <algorithm>

#include "controls/toolbar/TBAccessible.h"
#include "controls/toolbar/TBCommon.h"
#include "controls/toolbar/TBDock.h"
#include "controls/toolbar/TBMenuFont.h"
#include "platform/base/ScopeGuard.h"
#include "platform/classes/Messages.h"
#include "platform/classes/Hints.h"
#include "platform/classes/graphics/Brush.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/classes/graphics/Pen.h"
#include "platform/win/win.h"

namespace {

// The extent reserved for the chevron. It is the view's chevron extent, it is passed to every
// trial layout, and it is added to MinimumRowLength, so even the shortest row leaves room for it.
constexpr int ChevronSize = 12;

}  // namespace

// The toolbar view

TTBToolbarView::TTBToolbarView(TTBCustomToolbar* AToolbar, TTBCustomItem* ARootItem, bool AUsePriorityList)
    : TTBView(AToolbar, nullptr, ARootItem, AToolbar, true, false, AUsePriorityList), FToolbar(AToolbar)
{
  // The base made its viewers before the chevron item could be named.
  RecreateAllViewers();
}

void TTBToolbarView::SizeChanged(int AWidth, int AHeight)
{
  // The dock measures the row from the unshortened length (the items and the
  // view's margins), so that a toolbar longer than its row is shortened there
  // and shows its chevron.
  TRect margins;
  // Example: a natural content of 100 by 22 with margins of 2 on every side is stored as 104 by
  // 26.
  LayoutMargins(Axis(), margins);
  TPoint natural = NaturalSize();
  FToolbar->FNaturalContentSize =
      TPoint(natural.x + margins.Left + margins.Right, natural.y + margins.Top + margins.Bottom);
  // Only a toolbar that is auto-resizing, docked or floating follows its view's size; otherwise it
  // keeps the bounds it was given.
  if (FToolbar->AutoResize() || FToolbar->Docked() || FToolbar->Floating())
    FToolbar->ChangeSize(AWidth, AHeight);
}

void TTBToolbarView::ApplyLayout(TPoint& Size)
{
  // A layout of its own gives the toolbar its natural length again; a dock
  // arranging it imposes its length afresh (and keeps it across the
  // toolbar's own arrangement).
  FToolbar->SetCurrentLength(0);
  // The layout grows from the toolbar's minimum, so that its items are
  // centred across the whole row and align-end items reach the row's end.
  TPoint minimum(0, 0);
  if (FToolbar->Docked()) {
    TTBDock* dock = FToolbar->CurrentDock();
    // The row the dock placed it in, which may differ from the one it asked
    // for (rows close up when one empties).
    int thickness = dock->OtherRowExtent(FToolbar->ArrangedRow(), FToolbar);
    if (dock->IsVertical())
      minimum.x = thickness;
    else
      minimum.y = thickness;
  }
  if (FToolbar->FullSize()) {
    // The layout adds the far margin itself (only floating views have one):
    // with it the toolbar is the wrap offset long, not a margin longer.
    TRect margins;
    LayoutMargins(Axis(), margins);
    // Example: with a wrap limit of 300 and a far margin of 2, the minimum is 298, and the
    // layout's margin brings the length back to 300.
    if (Axis() == tbaVertical)
      minimum.y = std::max<LONG>(minimum.y, WrapLimit() - margins.Bottom);
    else
      minimum.x = std::max<LONG>(minimum.x, WrapLimit() - margins.Right);
  }
  Size = minimum;
  // While the base lays out, AlignControls skips Arrange, which would otherwise re-enter the
  // layout. The guard lowers the counter however ApplyLayout leaves.
  ++FToolbar->FDisableAlignArrange;
  ScopeExit unlock([this] { --FToolbar->FDisableAlignArrange; });
  TTBView::ApplyLayout(Size);
}

TTBCustomItem* TTBToolbarView::ChevronItemForView() { return FToolbar->FChevronItem; }

TTBCustomItem* TTBToolbarView::TrailingItemsSource() { return FToolbar->FMDIButtonsItem; }

TTBCustomItem* TTBToolbarView::LeadingItem() { return FToolbar->FMDISystemMenuItem; }

// With SystemFont on, captions use the menu font. This is why a change to the control's own font
// relays out only when SystemFont is off.
TFont* TTBToolbarView::CaptionFont() { return FToolbar->FSystemFont ? MenuFont() : FToolbar->Font(); }

// Changed content has a new natural length: the length the dock imposed is
// dropped, and the dock imposes a new one when it arranges.
void TTBToolbarView::InvalidateLayout()
{
  FToolbar->SetCurrentLength(0);
  TTBView::InvalidateLayout();
}

// The toolbar

namespace {

// These are the default part factories for the public constructor; a derived toolbar passes its
// own through the protected constructor.
TTBChevronItem* NewPlainChevronItem(TTBCustomToolbar* Toolbar) { return new TTBChevronItem(Toolbar); }
TTBToolbarView* NewPlainView(TTBCustomToolbar* Toolbar, TTBCustomItem* RootItem, bool UsePriorityList)
{
  return new TTBToolbarView(Toolbar, RootItem, UsePriorityList);
}

}  // namespace

TTBCustomToolbar::TTBCustomToolbar(TComponent* AOwner)
    : TTBCustomToolbar(AOwner, TTBToolbarClasses{&NewPlainChevronItem, &NewPlainView})
{
}

TTBCustomToolbar::TTBCustomToolbar(TComponent* AOwner, const TTBToolbarClasses& Classes)
    : TTBCustomDockableWindow(AOwner)
{
  TControlStyle style = ControlStyle();
  style += csAcceptsControls;
  style += csActionClient;
  style -= csCaptureMouse;
  SetControlStyle(style);
  SetResizeBehaviour({});
  FItem = new TTBRootItem(this);
  FItem->SetRootParentComponent(this);
  FChevronItem = Classes.NewChevronItem(this);
  // The chevron's subitems are the root item's, so its submenu can list the toolbar's items.
  FChevronItem->SetLinkSubitems(FItem);
  // A priority list is used only at run time; at design time items keep their plain order.
  FView = Classes.NewView(this, FItem, !ComponentState().Contains(csDesigning));
  FView->SetFillColor(clBtnFace);
  SetColor(clBtnFace);
  SetBounds(Left(), Top(), 23, 22);
}

TTBCustomToolbar::~TTBCustomToolbar()
{
  // The notification is dropped while the buttons item can still be reached, before this toolbar
  // goes away.
  if (FMDIButtonsItem)
    FMDIButtonsItem->UnregisterNotification(TTBItemChangedProc(this, &TTBCustomToolbar::MDIButtonsChanged));
  if (FMenuBarHooked) {
    UninstallHookClient(&MenuBarKeyHookProc);
    FMenuBarHooked = false;
  }
  // With both flags cleared, RefreshShortCutMembership no longer counts this toolbar among the
  // shortcut hook's members.
  FMenuBar = FProcessShortCuts = false;
  RefreshShortCutMembership();
  // The view goes first because it refers to the chevron and root items. The chevron goes before
  // the root item it links to.
  delete FView;
  FView = nullptr;
  delete FChevronItem;
  FChevronItem = nullptr;
  delete FItem;
  FItem = nullptr;
}

void TTBCustomToolbar::SetChevronHint(const std::string& Value)
{
  FChevronItem->SetHint(Value);
  // The caption is the part of the hint before "|", with ampersands doubled so they show as text
  // rather than marking an accelerator. For example, "More Buttons|" gives "More Buttons".
  FChevronItem->SetCaption(DoubleAmpersands(GetShortHint(Value)));
}

void TTBCustomToolbar::SetChevronMoveItems(bool Value)
{
  if (FChevronMoveItems == Value)
    return;
  FChevronMoveItems = Value;
  // Ordering by priority follows the same run-time-only rule as the constructor.
  FView->SetPriorityOrdering(Value && !ComponentState().Contains(csDesigning));
}

void TTBCustomToolbar::SetShrinkMode(TTBShrinkMode Value)
{
  if (FShrinkMode == Value)
    return;
  FShrinkMode = Value;
  // A floating toolbar is not rearranged: its wrap comes from FloatWrapWidth, and ChevronLimit is
  // 0 unless it is docked.
  if (Docked())
    CurrentDock()->ArrangeWindows();
  else if (!Floating())
    Arrange();
}

void TTBCustomToolbar::SetSystemFont(bool Value)
{
  if (FSystemFont == Value)
    return;
  FSystemFont = Value;
  // The layout is made stale before Arrange, so the arrangement measures with the new font.
  FView->InvalidateLayout();
  Arrange();
}

void TTBCustomToolbar::SetFloatWrapWidth(int Value)
{
  if (FFloatWrapWidth == Value)
    return;
  FFloatWrapWidth = Value;
  // Only a floating toolbar wraps at FloatWrapWidth, through WrapLimit(nullptr).
  if (Floating()) {
    UpdateViewLimits();
    Arrange();
  }
}

// Sizing

TTBViewAxis TTBCustomToolbar::OrientationFor(TTBDock* Dock, bool Floating) const
{
  // Floating overrides any dock; with no dock the toolbar lies horizontally.
  if (Floating)
    return tbaFloating;
  if (Dock && Dock->IsVertical())
    return tbaVertical;
  return tbaHorizontal;
}

int TTBCustomToolbar::WrapLimit(TTBDock* Dock)
{
  // A null dock means floating. Zero here, as in the other returns, means no wrapping.
  if (!Dock)
    return FFloatWrapWidth;
  if (FShrinkMode != tbsmWrap)
    return 0;
  TPoint frame(0, 0);
  DockedFrameSize(frame);
  // Example: a dock 500 wide with a bound line width of 2 and a frame width of 4 wraps at 494.
  if (Dock->IsVertical())
    return Dock->Height() - Dock->BoundLineHeight() - frame.y;
  return Dock->Width() - Dock->BoundLineWidth() - frame.x;
}

int TTBCustomToolbar::ChevronLimit(TTBDock* Dock, TTBViewAxis Orientation)
{
  // The chevron applies only in the dock the toolbar is in now, since CurrentLength is that dock's
  // imposed length.
  if (FShrinkMode != tbsmChevron || !Docked() || Dock != CurrentDock())
    return 0;
  TPoint frame(0, 0);
  DockedFrameSize(frame);
  // Example: an imposed length of 200 and a frame width of 6 give 194. A length of 0, the natural
  // length, gives 0, so nothing is shortened.
  return std::max(0, CurrentLength() - int(Orientation == tbaVertical ? frame.y : frame.x));
}

void TTBCustomToolbar::UpdateViewLimits()
{
  // The limits are all worked out before any is set: setting one makes the
  // view's layout stale, which drops the length the dock imposed.
  TTBViewAxis axis = OrientationFor(CurrentDock(), Floating());
  auto setLimits = [this, axis](int Chevron, int Wrap) {
    // Each setter runs only when its value changes, so an unchanged limit does not make the layout
    // stale.
    if (FView->Axis() != axis)
      FView->SetAxis(axis);
    if (FView->ChevronExtent() != ChevronSize)
      FView->SetChevronExtent(ChevronSize);
    if (FView->ChevronPos() != Chevron)
      FView->SetChevronPos(Chevron);
    if (FView->WrapLimit() != Wrap)
      FView->SetWrapLimit(Wrap);
  };
  if (Docked() || Floating()) {
    TTBDock* dock = Floating() ? nullptr : CurrentDock();
    setLimits(ChevronLimit(dock, axis), WrapLimit(dock));
    return;
  }
  int chevron = 0, wrap = 0;
  // An auto-resizing toolbar not stretched by both its left and right anchors takes its natural
  // length with no limits. Otherwise it shortens to its own width; for example, a width of 300
  // with a frame width of 4 puts the chevron or wrap at 296.
  if (!(AutoResize() && !(Anchors().Contains(akLeft) && Anchors().Contains(akRight)))) {
    TPoint frame(0, 0);
    DockedFrameSize(frame);
    if (FShrinkMode == tbsmChevron)
      chevron = Width() - frame.x;
    else if (FShrinkMode == tbsmWrap)
      wrap = Width() - frame.x;
  }
  setLimits(chevron, wrap);
}

void TTBCustomToolbar::SizeForPlacement(bool Arranging, TTBDockType, TPoint& Size, TTBDock* Dock, bool Floating)
{
  // While arranging, the real layout runs with the current limits. Otherwise the size is measured
  // for the dock or floating state being asked about.
  if (Arranging) {
    UpdateViewLimits();
    FView->RecalcLayout(Size);
    return;
  }
  TTBViewAxis axis = OrientationFor(Dock, Floating);
  Size = TPoint(0, 0);
  TPoint natural;
  int lines = 1;
  FView->ComputeLayout(false, axis, WrapLimit(Floating ? nullptr : Dock), ChevronLimit(Dock, axis), ChevronSize,
                       natural, Size, lines);
  // The line count of the last such measure is kept for LastWrappedLines.
  FLastWrappedLines = lines;
}

void TTBCustomToolbar::NaturalContentSize(TPoint& Size)
{
  // A layout that runs here refreshes FNaturalContentSize through SizeChanged.
  FView->EnsureLayout();
  Size = FNaturalContentSize;
}

void TTBCustomToolbar::MinimumRowLength(int& Length)
{
  TTBItemViewer* top = FView->TopPriorityViewer();
  // With no viewer to keep, Length stays as the caller set it.
  if (!top)
    return;
  TPoint frame(0, 0);
  DockedFrameSize(frame);
  bool vertical = Docked() && CurrentDock()->IsVertical();
  // Example: a top-priority item 40 wide with a frame width of 6 gives 46 plus the chevron's 12,
  // so 58.
  Length = (vertical ? top->BoundsRect.Height() + frame.y : top->BoundsRect.Width() + frame.x) + ChevronSize;
}

bool TTBCustomToolbar::HitsChildControl(const TPoint& P)
{
  if (TTBCustomDockableWindow::HitsChildControl(P))
    return true;
  if (ComponentState().Contains(csDesigning))
    return false;
  TPoint screen = ClientToScreen(P);
  // A point over an item that does not pass its clicks counts as a child control for the inherited
  // handling; at design time only real child controls count.
  FView->TrackMousePosition(&screen, true);
  TTBItemViewer* selected = FView->Selected();
  return selected && !(selected->Item()->ItemStyle() & tbsfPassClicks);
}

void TTBCustomToolbar::AlignControls(TControl* AControl, TRect& Rect)
{
  (void)AControl, (void)Rect;
  // The count is held above zero only while ApplyLayout runs.
  if (FDisableAlignArrange == 0)
    Arrange();
}

void TTBCustomToolbar::InitiateAction()
{
  TTBCustomDockableWindow::InitiateAction();
  // Each shown item gets the chance to update its action, but only when UpdateActions is on.
  if (FUpdateActions)
    for (int i = 0; i < FView->ViewerCount(); ++i)
      FView->Viewers(i)->Item()->InitiateAction();
}

void TTBCustomToolbar::GetChildren(TGetChildProc Proc, TComponent* Root)
{
  // The items are listed before the inherited children, so streaming writes them first.
  FItem->GetChildren(Proc, Root);
  TTBCustomDockableWindow::GetChildren(Proc, Root);
}

void TTBCustomToolbar::SetChildOrder(TComponent* Child, int Order)
{
  // Items are ordered within the root item; other components are ordered by the base.
  if (dynamic_cast<TTBCustomItem*>(Child))
    FItem->SetChildOrder(Child, Order);
  else
    TTBCustomDockableWindow::SetChildOrder(Child, Order);
}

// Painting and the mouse

void TTBCustomToolbar::Paint()
{
  // At design time a toolbar that is neither docked nor floating gets a dotted outline, so an
  // empty one stays visible.
  if (ComponentState().Contains(csDesigning) && !Docked() && !Floating()) {
    TRect r = ClientRect();
    Canvas()->Pen()->SetColor(clBtnShadow);
    Canvas()->Pen()->SetStyle(psDot);
    Canvas()->Brush()->SetStyle(bsClear);
    Canvas()->Rectangle(r.Left, r.Top, r.Right, r.Bottom);
  }
  FView->PaintAllViewers(Canvas());
}

void TTBCustomToolbar::MouseMove(TShiftState Shift, int X, int Y)
{
  TTBCustomDockableWindow::MouseMove(Shift, X, Y);
  if (ComponentState().Contains(csDesigning))
    return;
  TPoint screen = ClientToScreen(TPoint(X, Y));
  FView->TrackMousePosition(&screen, true);
  TTBItemViewer* selected = FView->Selected();
  // The toolbar's hint becomes the item's hint, or is cleared when there is no item or the item
  // keeps its long hint for menus.
  if (selected && !(selected->Item()->EffectiveOptions() & tboLongHintInMenuOnly))
    SetHint(selected->Item()->Hint());
  else
    SetHint("");
  if (selected)
    selected->MouseMove(X - selected->BoundsRect.Left, Y - selected->BoundsRect.Top);
  // WM_MOUSELEAVE is requested so that the selection clears once the mouse leaves.
  if (HandleAllocated())
    RequestMouseTracking(Handle(), TME_LEAVE);
}

void TTBCustomToolbar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
  // The parent is remembered before the inherited call, so a drag during that call can be
  // detected.
  TWinControl* parent = Parent();
  TTBCustomDockableWindow::MouseDown(Button, Shift, X, Y);
  // The inherited handling may have dragged the toolbar somewhere else.
  if (Button != mbLeft || Parent() != parent || ComponentState().Contains(csDesigning))
    return;
  TPoint screen = ClientToScreen(TPoint(X, Y));
  FView->TrackMousePosition(&screen, true);
  TTBItemViewer* selected = FView->Selected();
  if (!selected || (selected->Item()->ItemStyle() & tbsfPassClicks))
    return;
  // During the menu loop WM_MOUSELEAVE does not clear the selection; the guard restores the flag
  // when the loop returns.
  FIgnoreMouseLeave = true;
  ScopeExit restore([this] { FIgnoreMouseLeave = false; });
  FView->RunToolbarMenuLoop(tbmlMouseDown);
}

void TTBCustomToolbar::ClearSelectionUnlessCaptured()
{
  // The selection is kept while the view holds the mouse or runs a menu loop.
  if (!FView->MouseCaptured() && !(FView->Flags() & vfInMenuLoop))
    FView->SetSelectedViewer(nullptr, false);
}

void TTBCustomToolbar::DoContextPopup(TPoint MousePos, bool& Handled)
{
  ClearSelectionUnlessCaptured();
  TTBCustomDockableWindow::DoContextPopup(MousePos, Handled);
}

// Messages

void TTBCustomToolbar::Dispatch(TMessage& Message)
{
  // Control insertions and removals are handled first and consume the message.
  if (ControlMessage(Message))
    return;
  switch (Message.Msg) {
  case CM_HINTSHOW:
    HintShow(Message);
    return;
  case WM_GETOBJECT:
    if (!AnswerAccessibleObject(FView, Message))
      TTBCustomDockableWindow::Dispatch(Message);
    return;
  case WM_SYSCOMMAND:
    if (!SysCommandMessage(Message))
      TTBCustomDockableWindow::Dispatch(Message);
    return;
  case CM_DIALOGKEY:
    // On a menu bar, Alt shows the underlined accelerators before the base handles the key.
    if (FMenuBar && Message.WParam == VK_MENU)
      FView->ShowAccelerators(true);
    TTBCustomDockableWindow::Dispatch(Message);
    return;
  case CM_DIALOGCHAR:
    // A toolbar that is not a menu bar opens an item by its accelerator here; a Result of 1 marks
    // the character as handled.
    if (!FMenuBar && Enabled() && Showing() && Message.WParam != 0 && OpenByKeyboard(char32_t(Message.WParam), true)) {
      Message.Result = 1;
      return;
    }
    TTBCustomDockableWindow::Dispatch(Message);
    return;
  case CM_COLORCHANGED:
    TTBCustomDockableWindow::Dispatch(Message);
    // The view's fill follows the control's colour so that painting matches.
    FView->SetFillColor(Color());
    Invalidate();
    return;
  case CM_FONTCHANGED:
    TTBCustomDockableWindow::Dispatch(Message);
    if (!FSystemFont) {
      FView->InvalidateLayout();
      Arrange();
    }
    return;
  case CM_WININICHANGE:
    TTBCustomDockableWindow::Dispatch(Message);
    // A change to the system metrics can change the menu font, so the font is refreshed and the
    // toolbar relaid out.
    if (Message.WParam == SPI_SETNONCLIENTMETRICS) {
      RefreshMenuFont();
      FView->InvalidateLayout();
      Arrange();
    }
    return;
  case CM_SHOWHINTCHANGED:
    TTBCustomDockableWindow::Dispatch(Message);
    // Only the vtShowHints bit changes; the other traits are kept.
    FView->SetTraits(ShowHint() ? TTBViewTraits(FView->Traits() | vtShowHints)
                                : TTBViewTraits(FView->Traits() & ~vtShowHints));
    return;
  case WM_SETCURSOR:
    // Only the cursor over this toolbar's own client area is checked against items.
    if (!ComponentState().Contains(csDesigning) && HWND(Message.WParam) == WindowHandle() &&
        LOWORD(Message.LParam) == HTCLIENT) {
      TPoint cursor;
      GetCursorPos(&cursor);
      FView->TrackMousePosition(&cursor, true);
      if (TTBItemViewer* selected = FView->Selected()) {
        TPoint p = ScreenToClient(cursor);
        HCURSOR shape = nullptr;
        // The viewer is given a point in its own coordinates. If it gives no cursor, the base sets
        // one.
        selected->CursorAt(TPoint(p.x - selected->BoundsRect.Left, p.y - selected->BoundsRect.Top), shape);
        if (shape) {
          ::SetCursor(shape);
          Message.Result = 1;
          return;
        }
      }
    }
    TTBCustomDockableWindow::Dispatch(Message);
    return;
  case CM_MOUSELEAVE:
    TTBCustomDockableWindow::Dispatch(Message);
    // When the mouse leaves or moves to the frame, the selection is cleared unless the view holds
    // the mouse.
    ClearSelectionUnlessCaptured();
    return;
  case WM_MOUSELEAVE:
    TTBCustomDockableWindow::Dispatch(Message);
    if (!FIgnoreMouseLeave)
      ClearSelectionUnlessCaptured();
    return;
  case WM_NCMOUSEMOVE:
    TTBCustomDockableWindow::Dispatch(Message);
    // Over the frame no item is under the mouse, so its hint is dropped.
    SetHint("");
    ClearSelectionUnlessCaptured();
    return;
  default:
    TTBCustomDockableWindow::Dispatch(Message);
  }
}
