/*
 * Shared helpers for themed controls that find things out by asking neighbours with messages
 * rather than by knowing their types. Ask sends a message through a control's WindowProc, or
 * through DispatchToObject for a plain component, and the colour and view-kind queries read WParam
 * and Result from the reply, falling back to the control's own colour or 0. The painting helpers
 * draw what lies behind a control by shifting the context's origin and replaying the parent's
 * erase, and they force frame recalculation or selective repaints after a theme change.
 */
#include "controls/themes/TBWThemedControls.h"

#include <algorithm>
#include <memory>

#include "controls/themes/TBWConsts.h"
#include "controls/themes/TBWDocks.h"
#include "controls/themes/TBWDrawing.h"
#include "controls/themes/TBWNexus.h"
#include "controls/themes/TBWTheme.h"
#include "controls/toolbar/TBCustomItem.h"
#include "controls/toolbar/TBItemViewer.h"
#include "controls/toolbar/TBView.h"
#include "platform/classes/controls/WinControl.h"
#include "platform/classes/forms/CustomForm.h"
#include "platform/classes/graphics/Colors.h"

TTBWTheme& ActiveTheme()
{
  if (TTBWTheme* theme = CurrentTheme())
    return *theme;
  // Built on first need and kept for the rest of the program; once CurrentTheme returns a theme,
  // this plain one is no longer handed out.
  static std::unique_ptr<TTBWTheme> plain;
  if (!plain)
    plain = std::make_unique<TTBWTheme>("");
  return *plain;
}

namespace {

// A message with zero parameters, handed to a control's window procedure or
// to a plain object's dispatch; answers the message as it came back.
TMessage Ask(TComponent* Component, UINT Msg)
{
  TMessage message;
  message.Msg = Msg;
  // Going through WindowProc lets any handler hooked into the control's message chain answer, not
  // only the class's own Dispatch.
  if (auto* control = dynamic_cast<TControl*>(Component))
    control->WindowProc()(message);
  else
    DispatchToObject(Component, message);
  return message;
}

}  // namespace

TColor GetEffectiveColor(TControl* Control)
{
  if (!Control)
    return clBtnFace;
  const TMessage message = Ask(Control, TBWM_GETEFFECTIVECOLOR);
  // A nonzero Result means the control answered and put its colour in WParam; TTBWToolbar, for
  // one, sets Result 1 and WParam to its effective colour.
  if (message.Result != 0)
    return TColor(message.WParam);
  if (auto* form = dynamic_cast<TCustomForm*>(Control); form && form->FormStyle() == fsMDIForm)
    return clBtnFace;
  return Control->Color();
}

std::uint32_t ViewKindOf(TTBView* View)
{
  return View && View->Window() ? ViewKindOfComponent(View->Window()) : 0;
}

std::uint32_t ViewKindOfComponent(TComponent* Component)
{
  return Component ? std::uint32_t(Ask(Component, TBWM_GETVIEWKIND).Result) : 0;
}

namespace {

// The MDI client window fills what the form's aligned controls (docks,
// status bars) leave of its client area.
TRect MDIClientRect(TCustomForm* Form)
{
  TRect r = Form->ClientRect();
  for (int i = 0; i < Form->ControlCount(); ++i) {
    TControl* c = Form->Controls(i);
    if (!c->Visible())
      continue;
    switch (c->Align()) {
    // Each visible aligned control pulls in one edge: a top dock at Top 0 that is 30 pixels high
    // moves Top to 30, and a status bar with Top 400 moves Bottom to 400. max and min keep the
    // tightest edge when several controls share a side.
    case alTop: r.Top = std::max(r.Top, c->Top() + c->Height()); break;
    case alBottom: r.Bottom = std::min(r.Bottom, c->Top()); break;
    case alLeft: r.Left = std::max(r.Left, c->Left() + c->Width()); break;
    case alRight: r.Right = std::min(r.Right, c->Left()); break;
    default: break;
    }
  }
  return r;
}

}  // namespace

TPoint ClientSizeOf(TControl* Control)
{
  TRect r = Control->ClientRect();
  if (auto* form = dynamic_cast<TCustomForm*>(Control);
      form && form->FormStyle() == fsMDIForm && !form->ComponentState().Contains(csDesigning))
    r = MDIClientRect(form);
  // Clamped at zero, so overlapping aligned controls never yield a negative size.
  return TPoint(std::max(0, r.Right - r.Left), std::max(0, r.Bottom - r.Top));
}

void UpdateWindowFrame(TWinControl* Control)
{
  Control->SetClientWidth(Control->ClientWidth());
  Control->SetClientHeight(Control->ClientHeight());
  // SWP_FRAMECHANGED makes the window recompute its non-client area; the other flags keep its
  // position, size, Z order and activation as they are.
  if (Control->HandleAllocated())
    SetWindowPos(Control->Handle(), nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  Control->Invalidate();
}

void RedrawFrame(TWinControl* Control)
{
  if (Control->HandleAllocated())
    RedrawWindow(Control->Handle(), nullptr, nullptr, RDW_FRAME | RDW_ERASE | RDW_INVALIDATE);
}

void PaintParentBackground(TControl* Control, HDC DC, const TRect& R)
{
  TWinControl* parent = Control->Parent();
  if (!parent) {
    FillRectColor(DC, R, clBtnFace);
    return;
  }
  // The control's client origin in the parent's client coordinates: for a control at (10, 5), the
  // origin moves by (10, 5), so the parent's pixel (10, 5) lands at the control's (0, 0).
  // OffsetWindowOrgEx adds to the current origin instead of replacing it.
  const TPoint origin = parent->ScreenToClient(Control->ClientOrigin());
  int saved = SaveDC(DC);
  OffsetWindowOrgEx(DC, origin.x, origin.y, nullptr);
  TMessage erase;
  erase.Msg = WM_ERASEBKGND;
  erase.WParam = WPARAM(DC);
  erase.LParam = LPARAM(DC);
  parent->WindowProc()(erase);
  RestoreDC(DC, saved);
  // A nonzero answer means the parent erased the area itself; otherwise a dock paints its
  // background, and any other parent is filled with its effective colour.
  if (erase.Result != 0)
    return;
  if (auto* dock = dynamic_cast<TTBDock*>(parent)) {
    PaintDockBackgroundBehind(dock, Control, DC, R);
    return;
  }
  FillRectColor(DC, R, GetEffectiveColor(parent));
}

void RepaintBackgroundAroundItems(TWinControl* Window, TTBView* View)
{
  if (!Window->HandleAllocated())
    return;
  HWND wnd = Window->Handle();
  std::vector<TRect> items;
  for (int i = 0; i < View->ViewerCount(); ++i) {
    TTBItemViewer* v = View->Viewers(i);
    // Only shown items with a non-empty rectangle count; control items are left out, so they are
    // repainted with the rest of the window.
    if (v->Shown() && !v->BoundsRect.IsEmpty() && !dynamic_cast<TTBControlItem*>(v->Item())) {
      InvalidateRect(wnd, &v->BoundsRect, TRUE);
      items.push_back(v->BoundsRect);
    }
  }
  // UpdateWindow repaints just the item rectangles now; then the whole window is invalidated and
  // the item rectangles validated, so the next paint covers only the background around them.
  UpdateWindow(wnd);
  InvalidateRect(wnd, nullptr, TRUE);
  for (const TRect& r : items)
    ValidateRect(wnd, &r);
}
