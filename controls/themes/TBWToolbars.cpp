/*
 * A themed toolbar, its view and its chevron. The toolbar hands the base class factory functions
 * so the chevron and view it creates are the themed ones, registers itself as a theme client, and
 * keeps two derived values the theme reads: a view-kind bitmask and an effective colour.
 * Neighbours query both through TBWM messages answered in Dispatch. A theme change comes as a
 * before and an after notice, bracketed by BeginUpdate and EndUpdate, after which the layout,
 * colour and frame are recomputed. The non-client frame is painted in PaintDockedFrame and the
 * client background in EraseBackground, both through ActiveTheme.
 */
#include "controls/themes/TBWToolbars.h"

#include "controls/themes/TBWConsts.h"
#include "controls/themes/TBWDocks.h"
#include "controls/themes/TBWFloating.h"
#include "controls/themes/TBWItems.h"
#include "controls/themes/TBWNexus.h"
#include "controls/themes/TBWPopups.h"
#include "controls/themes/TBWTheme.h"
#include "controls/themes/TBWThemedControls.h"
#include "controls/themes/TBWViewers.h"
#include "controls/toolbar/TBCommon.h"
#include "controls/toolbar/TBDock.h"
#include "platform/classes/Messages.h"
#include "platform/classes/graphics/Brush.h"
#include "platform/classes/graphics/Canvas.h"

// The view and the chevron

void TTBWToolbarView::LayoutMargins(TTBViewAxis AAxis, TRect& Margins)
{
  // Only toolbar and dock-panel kinds get their floating bit set from the axis; any other kind the
  // owner answers is passed to the theme unchanged.
  std::uint32_t kind = ViewKindOfComponent(Owner());
  if (kind & (VT_KINDMASK_TOOLBAR | VT_DOCKPANEL)) {
    if (AAxis == tbaFloating)
      kind |= VT_FLOATING;
    else
      kind &= ~VT_FLOATING;
  }
  ItemMarginSet m;
  ActiveTheme().GetViewMargins(kind, m);
  // The four margins are carried in a TRect's fields, not as a rectangle.
  Margins = TRect(m.Left, m.Top, m.Right, m.Bottom);
}

TTBItemViewer* TTBWChevronItem::CreateViewer(TTBView* AView, int InlineDepth)
{
  return new TTBWChevronItemViewer(AView, this, InlineDepth);
}

TTBPopupWindow* TTBWChevronItem::NewPopupWindow(TTBView* ParentView, TTBCustomItem* ShownItem, bool Customizing)
{
  return NewThemedPopupWindow<TTBWChevronPopupWindow>(ParentView, ShownItem, Customizing);
}

void TTBWChevronItem::FitPopupPosition(TTBView* ParentView, TTBPopupWindow* PopupWindow, TTBPopupPlacement& Pl)
{
  FitPopupPositionOverlapping(this, ParentView, PopupWindow, Pl);
}

void TTBWChevronItemViewer::Paint(TCanvas* Canvas, const TRect& ClientAreaRect, bool IsSelected, bool IsPushed, bool)
{
  TTBWItemInfo info{};
  info.ViewKind = ViewKindOf(View());
  info.ItemOptions = IO_TOOLBARSTYLE;
  if (Item()->ComponentState().Contains(csDesigning))
    info.ItemOptions |= IO_DESIGNING;
  // While customizing, disabled items are painted as enabled.
  info.Enabled = Item()->Enabled() || View()->Customizing();
  info.Pushed = IsPushed;
  info.HoverKind = HoverKindOf(View(), IsSelected, info.Enabled);
  info.IsVertical = View()->Axis() == tbaVertical;
  ActiveTheme().DrawChevronGlyph(Canvas, ClientAreaRect, info);
}

// The toolbar

namespace {

TTBChevronItem* NewThemedChevronItem(TTBCustomToolbar* Toolbar) { return new TTBWChevronItem(Toolbar); }
TTBToolbarView* NewThemedView(TTBCustomToolbar* Toolbar, TTBCustomItem* RootItem, bool UsePriorityList)
{
  return new TTBWToolbarView(Toolbar, RootItem, UsePriorityList);
}

}  // namespace

// FEffectiveColor takes the inherited colour before the constructor sets Color to clNone.
TTBWToolbar::TTBWToolbar(TComponent* AOwner)
    : TTBCustomToolbar(AOwner, TTBToolbarClasses{&NewThemedChevronItem, &NewThemedView}), FEffectiveColor(Color())
{
  AddThemeClient(this);
  // clNone makes UpdateEffectiveColor take the colour from the surroundings; without csOpaque the
  // parent's background shows through the toolbar.
  SetColor(clNone);
  TControlStyle style = ControlStyle();
  style -= csOpaque;
  SetControlStyle(style);
  SetDblClickUndock(false);
}

TTBWToolbar::~TTBWToolbar() { RemoveThemeClient(this); }

std::uint32_t TTBWToolbar::ViewKind()
{
  // A floating, resizable menu bar that is not on a form and has automatic transparency gives
  // VT_MENUBAR | VT_FLOATING | VT_RESIZABLE.
  std::uint32_t kind = MenuBar() ? VT_MENUBAR : VT_TOOLBAR;
  if (Floating())
    kind |= VT_FLOATING;
  // Docked or floating alike: the theme decides what the bit means where.
  if (Resizable())
    kind |= VT_RESIZABLE;
  // Automatic transparency makes items opaque only when the toolbar stands directly on a form.
  if (FItemTransparency == itDisable || (FItemTransparency == itAuto && StandsOnForm()))
    kind |= VT_ITEMSOPAQUE;
  return kind;
}

void TTBWToolbar::UpdateEffectiveColor()
{
  // An explicit colour wins, then the parent's effective colour when the toolbar stands on a form,
  // then the theme's colour for the current view kind; the result also becomes the view's fill
  // colour.
  if (Color() != clNone)
    FEffectiveColor = Color();
  else if (StandsOnForm() && Parent())
    FEffectiveColor = GetEffectiveColor(Parent());
  else
    FEffectiveColor = ActiveTheme().GetViewColor(ViewKind());
  View()->SetFillColor(FEffectiveColor);
}

void TTBWToolbar::TellChildrenColor()
{
  TMessage message;
  message.Msg = CM_PARENTCOLORCHANGED;
  // WParam 1 with the colour in LParam hands the children the effective colour, never clNone.
  message.WParam = 1;
  message.LParam = LPARAM(FEffectiveColor);
  Broadcast(message);
}

void TTBWToolbar::SetItemTransparency(TTBWItemTransparency Value)
{
  FItemTransparency = Value;
  Invalidate();
}

void TTBWToolbar::SetSnapDistance(int Value)
{
  // A negative distance is kept as 0 and passed on to the parent.
  FSnapDistance = Value < 0 ? 0 : Value;
  HandSnapDistance(Parent(), FSnapDistance);
}

void TTBWToolbar::SetParent(TWinControl* AParent)
{
  // The base call comes first so Parent and StandsOnForm already describe the new parent when the
  // colour is recomputed.
  TTBCustomToolbar::SetParent(AParent);
  // Docked, floating or on a form, the toolbar takes another colour.
  UpdateEffectiveColor();
  HandSnapDistance(Parent(), FSnapDistance);
}

TTBFloatingWindowParent* TTBWToolbar::NewFloatingFrame() { return new TTBWFloatingWindowParent(nullptr); }

void TTBWToolbar::FloatingFrameSize(TPoint& Size)
{
  // The floating bit is added because the size is for the floating frame even while the toolbar is
  // still docked.
  ActiveTheme().GetViewFrameSize(ViewKind() | VT_FLOATING, Size);
}

void TTBWToolbar::GetWindowPaintState(WindowPaintState& State)
{
  State = WindowPaintState();
  State.WindowHandle = HandleAllocated() ? Handle() : nullptr;
  State.ViewKind = ViewKind();
  TTBDock* dock = CurrentDock();
  State.IsVertical = dock && dock->IsVertical();
  State.AllowDrag = dock && dock->AllowDrag();
  State.DragHandleStyle = DragHandleStyle();
  State.ClientWidth = ClientWidth();
  State.ClientHeight = ClientHeight();
  // The close button shows only while docked with dragging allowed; pressed takes precedence over
  // hot.
  if (State.AllowDrag && CloseButtonWhenDocked()) {
    State.CloseButtonState = CDBS_VISIBLE;
    if (CloseBoxPressed())
      State.CloseButtonState |= CDBS_PRESSED;
    else if (CloseBoxHot())
      State.CloseButtonState |= CDBS_HOT;
  }
  State.BorderStyle = std::uint8_t(BorderStyle());
  // The same border size is later subtracted in ClipToDockedFrame, so painting and clipping agree.
  ActiveTheme().GetViewFrameSize(State.ViewKind, State.BorderSize);
  State.EffectiveColor = FEffectiveColor;
}

bool TTBWToolbar::DockBackgroundOnToolbar()
{
  TTBDock* dock = CurrentDock();
  // Docked is tested first, so the dock is only asked for its background while the toolbar is
  // docked.
  return Docked() && dock->UsesBackground() && dock->BackgroundOnToolbars();
}

void TTBWToolbar::ClipToDockedFrame(HDC DC, HRGN Clip, const WindowPaintState& State, const TRect& WindowRect)
{
  ClipToNCUpdateRegion(Handle(), DC, Clip);
  TRect inner = WindowRect;
  // With a border of 2 by 2, a 100 by 30 window and a 9-pixel drag handle on a horizontal dock,
  // the rectangle left out is (11, 2, 98, 28), so only the frame and the drag handle repaint.
  InflateRect(&inner, -State.BorderSize.x, -State.BorderSize.y);
  (State.IsVertical ? inner.Top : inner.Left) += GetDragHandleSize(State);
  ExcludeClipRect(DC, inner.Left, inner.Top, inner.Right, inner.Bottom);
}

void TTBWToolbar::PaintDockedFrame(bool ForPrint, HDC DC, HRGN Clip)
{
  if (!Docked() || !HandleAllocated())
    return;
  TTBWTheme& theme = ActiveTheme();
  HWND wnd = Handle();
  // For printing the given context is used; otherwise the window context, which covers the
  // non-client area and is released at the end.
  HDC dc = ForPrint ? DC : GetWindowDC(wnd);
  // No context to paint on (the window is gone, or none was given).
  if (!dc)
    return;
  WindowPaintState state;
  GetWindowPaintState(state);
  TRect r;
  GetWindowRect(wnd, &r);
  // Moved to window-relative coordinates, with (0, 0) at the window's top-left.
  OffsetRect(&r, -r.Left, -r.Top);
  const int saved = SaveDC(dc);
  if (!ForPrint)
    ClipToDockedFrame(dc, Clip, state, r);
  TCanvas canvas;
  canvas.SetHandle(dc);
  TTBDock* dock = CurrentDock();
  // Three ways to lay the ground under the frame: the theme fills the non-client area itself, the
  // dock paints its background shifted to the toolbar, or the area is filled with the dock's
  // effective colour.
  if (theme.HasFeature(TBF_FILLNCAREA)) {
    canvas.Brush()->SetColor(FEffectiveColor);
  } else if (dock->UsesBackground()) {
    canvas.Brush()->SetColor(FEffectiveColor);
    // The window DC's (0, 0) is the toolbar's top-left in the dock.
    const int inDock = SaveDC(dc);
    // Saved and restored on its own, so the dock's origin shift does not reach the frame drawing
    // that follows.
    SetWindowOrgEx(dc, Left(), Top(), nullptr);
    dock->DrawBackground(dc, TRect(Left(), Top(), Left() + Width(), Top() + Height()));
    RestoreDC(dc, inDock);
    // A clear brush leaves the dock background showing through the frame of a toolbar without its
    // own colour.
    if (Color() == clNone && dock->BackgroundOnToolbars())
      canvas.Brush()->SetStyle(bsClear);
  } else {
    HBRUSH fill = CreateSolidBrush(ColorToRGB(GetEffectiveColor(dock)));
    FillRect(dc, &r, fill);
    DeleteObject(fill);
    canvas.Brush()->SetColor(FEffectiveColor);
  }
  theme.DrawDockableFrame(&canvas, r, state);
  canvas.SetHandle(nullptr);
  RestoreDC(dc, saved);
  if (!ForPrint)
    ReleaseDC(wnd, dc);
}

void TTBWToolbar::EraseBackground(TMessage& Message)
{
  HDC dc = HDC(Message.WParam);
  const TRect client = ClientRect();
  bool painted = false;
  // Only a toolbar without its own colour gets something painted behind it; painted tells the
  // theme the background is already there.
  if (Color() == clNone) {
    if (DockBackgroundOnToolbar() && !ActiveTheme().HasFeature(TBF_DOCKBACKGROUNDNOTBEHINDTOOLBARS)) {
      PaintDockBackgroundBehind(CurrentDock(), this, dc, client);
      painted = true;
    } else if (StandsOnForm()) {
      PaintParentBackground(this, dc, client);
      painted = true;
    }
  }
  TCanvas canvas;
  canvas.SetHandle(dc);
  // The toolbar's bounds in its dock, or an empty rectangle when it is not docked.
  const TRect inDock = Docked() ? BoundsRect() : TRect();
  ActiveTheme().DrawViewBackground(&canvas, inDock, client, client, FEffectiveColor, painted, ViewKind());
  canvas.SetHandle(nullptr);
  // Result 1 reports the background as erased.
  Message.Result = 1;
}

void TTBWToolbar::ThemeChanged(WPARAM SubCode)
{
  switch (SubCode) {
  case TSC_BEFOREVIEWCHANGE:
    // Paired with the EndUpdate in the after-change case.
    BeginUpdate();
    break;
  case TSC_AFTERVIEWCHANGE:
    // The new theme measures items and frames differently.
    View()->InvalidateLayout();
    EndUpdate();
    UpdateEffectiveColor();
    // A floating toolbar's frame belongs to its floating window, so that window is re-framed
    // instead of the toolbar.
    if (Floating() && FloatFrame())
      UpdateWindowFrame(FloatFrame());
    else
      UpdateWindowFrame(this);
    Invalidate();
    Arrange();
    TellChildrenColor();
    break;
  case TSC_APPACTIVATE:
  case TSC_APPDEACTIVATE:
    // Only menu bars repaint when the application's activation changes.
    if (MenuBar())
      Invalidate();
    break;
  default:
    break;
  }
}

void TTBWToolbar::Dispatch(TMessage& Message)
{
  switch (Message.Msg) {
  case TBWM_GETVIEWKIND:
    Message.Result = LRESULT(ViewKind());
    return;
  case TBWM_GETEFFECTIVECOLOR:
    // Answers GetEffectiveColor: the colour in WParam, with Result 1 marking the answer as given.
    Message.WParam = WPARAM(FEffectiveColor);
    Message.Result = 1;
    return;
  case TBWM_THEMECHANGE:
    ThemeChanged(Message.WParam);
    return;
  case CM_COLORCHANGED:
    TTBCustomToolbar::Dispatch(Message);
    UpdateEffectiveColor();
    if (Docked() && HandleAllocated())
      RedrawWindow(Handle(), nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    TellChildrenColor();
    Invalidate();
    return;
  case CM_PARENTCOLORCHANGED:
    // Only a transparent toolbar standing on a form follows its parent's colour; a notice that
    // came without a colour (WParam 0) is given the toolbar's effective colour before the base
    // passes it to the children.
    if (StandsOnForm() && Color() == clNone) {
      UpdateEffectiveColor();
      if (Message.WParam == 0) {
        Message.WParam = 1;
        Message.LParam = LPARAM(FEffectiveColor);
      }
    }
    TTBCustomToolbar::Dispatch(Message);
    Invalidate();
    return;
  case CM_CONTROLCHANGE:
    TTBCustomToolbar::Dispatch(Message);
    // When LParam is nonzero, the control in WParam is sent the effective colour, so a child added
    // to a toolbar without its own colour matches it.
    if (Message.LParam != 0 && Color() == clNone)
      reinterpret_cast<TControl*>(Message.WParam)->Perform(CM_PARENTCOLORCHANGED, 1, LPARAM(FEffectiveColor));
    return;
  case WM_ERASEBKGND:
    EraseBackground(Message);
    return;
  case WM_SIZE: {
    TTBCustomToolbar::Dispatch(Message);
    auto* dock = dynamic_cast<TTBWDock*>(CurrentDock());
    // Skipped while the dock is resizing; otherwise the background around the items is repainted
    // and the items keep their pixels.
    if (Docked() && dock && dock->UsesBackground() && dock->BackgroundOnToolbars() && !dock->Resizing())
      RepaintBackgroundAroundItems(this, View());
    return;
  }
  default:
    TTBCustomToolbar::Dispatch(Message);
  }
}
