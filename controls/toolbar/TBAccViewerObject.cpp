// The accessible object of an item viewer (one item shown in one view), when
// a view's window can take actions, and the default action that a client
// requests, run later from the deferred-action window.
#include <cwctype>

#include "controls/toolbar/TBAccSupport.h"
#include "controls/toolbar/TBAccessible.h"
#include "controls/toolbar/TBCommon.h"
#include "controls/toolbar/TBCustomItem.h"
#include "controls/toolbar/TBItemViewer.h"
#include "controls/toolbar/TBView.h"
#include "platform/classes/controls/WinControl.h"

using namespace tbacc;

namespace {

// Answers accessibility queries for one item viewer by reading the viewer, its item and its view,
// and checks FViewer (directly or through CheckValid) before answering. AccWindowUsable and
// AccViewerCanTakeAction are the gates for any action. The view's window must exist, not be in
// design mode, be visible and be enabled all the way up its child chain. It must also be in a menu
// loop or lie inside the active window. accSelect and accDoDefaultAction select the viewer and
// then call PostDefaultAction with 0 or 1. HandleAccDefaultAction later receives that same flag
// and checks the gates again before acting, because the state may have changed in between.
bool InMenuLoop(TTBView* View) { return View->Flags() & vfInMenuLoop; }

// A counted reference to an object as IDispatch, or null.
template <class T>
IDispatch* Counted(T* Object)
{
  if (!Object)
    return nullptr;
  Object->AddRef();
  // The object is converted through IAccessible*, so the caller gets the IDispatch that
  // IAccessible derives from; the reference added above now belongs to the caller.
  return static_cast<IAccessible*>(Object);
}

// The submenu view this viewer has open, if any.
TTBView* OpenSubmenuView(TTBItemViewer* Viewer)
{
  TTBView* view = Viewer->View();
  // Only the view's open viewer owns the open submenu view; for any other viewer this is null even
  // when the view has a submenu open.
  return view->OpenViewer() == Viewer ? view->OpenViewerView() : nullptr;
}

// Shared by accSelect and accDoDefaultAction: the viewer becomes the view's selection and is
// scrolled into sight before any deferred action is posted.
void SelectAndShow(TTBItemViewer* Viewer)
{
  Viewer->View()->SetSelectedViewer(Viewer, false);
  Viewer->View()->ScrollSelectionIntoView();
}

}  // namespace

bool AccWindowUsable(TTBView* View)
{
  TWinControl* control = View->Window();
  HWND wnd = ViewWindow(View);
  // Design-time controls and hidden windows never accept accessible actions.
  if (!wnd || control->ComponentState().Contains(csDesigning) || !IsWindowVisible(wnd))
    return false;
  // The walk climbs parents only while the window has WS_CHILD, so it stops at the first top-level
  // window and never checks owners; any disabled window on the way blocks.
  for (HWND h = wnd; h; h = (GetWindowLong(h, GWL_STYLE) & WS_CHILD) ? GetParent(h) : nullptr)
    if (!IsWindowEnabled(h))
      return false;
  // During a menu loop the window need not be active.
  if (InMenuLoop(View))
    return true;
  HWND active = GetActiveWindow();
  if (!active)
    return false;
  // Otherwise the view's window or one of its ancestors must be the active window, so a toolbar on
  // an inactive form returns false.
  for (HWND h = wnd; h; h = GetParent(h))
    if (h == active)
      return true;
  return false;
}

bool AccViewerCanTakeAction(TTBItemViewer* Viewer)
{
  TTBCustomItem* item = Viewer->Item();
  // On top of the window gate, the viewer must be reachable and its item enabled and selectable;
  // get_accState reports the last two as STATE_SYSTEM_UNAVAILABLE.
  return Viewer->IsReachable() && item->Enabled() && (item->ItemStyle() & tbsfCanSelect) &&
         AccWindowUsable(Viewer->View());
}

void TTBItemViewer::HandleAccDefaultAction(int Flag)
{
  // Flag 1 is posted by accDoDefaultAction and needs the full action check; flag 0 is posted by
  // accSelect and needs only a usable window.
  if (Flag == 1 ? !AccViewerCanTakeAction(this) : !AccWindowUsable(FView))
    return;
  SelectAndShow(this);
  // Inside a menu loop, flag 1 activates the selected viewer; flag 0 stops at the selection made
  // above.
  if (FView->Flags() & vfInMenuLoop) {
    if (Flag == 1)
      FView->ActivateSelected(false);
  } else if (!FView->ParentView() && !GetCapture()) {
    // Outside a loop, a menu loop is started only for a top-level view while no window holds the
    // mouse capture; flag 1 also activates the selection, flag 0 only starts the loop.
    FView->RunToolbarMenuLoop(Flag == 1 ? TTBMenuLoopOptions(tbmlActivateSelected | tbmlFromAccessibility)
                                        : tbmlFromAccessibility);
  }
}

HRESULT TTBItemViewerAccObject::get_accParent(IDispatch** Parent)
{
  // The output is cleared first, so every failure leaves the caller with null. E_UNEXPECTED means
  // the view has no accessible object.
  return Guarded([&]() -> HRESULT {
    if (!Parent)
      return E_POINTER;
    *Parent = nullptr;
    if (!FViewer)
      return E_FAIL;
    *Parent = Counted(FViewer->View()->AccObject());
    return *Parent ? S_OK : E_UNEXPECTED;
  });
}

HRESULT TTBItemViewerAccObject::get_accChildCount(LONG* Count)
{
  if (!Count)
    return E_POINTER;
  *Count = 0;
  if (!FViewer)
    return E_FAIL;
  *Count = FViewer->View()->OpenViewer() == FViewer ? 1 : 0;
  return S_OK;
}

HRESULT TTBItemViewerAccObject::get_accChild(VARIANT Child, IDispatch** Object)
{
  return Guarded([&]() -> HRESULT {
    if (!Object)
      return E_POINTER;
    *Object = nullptr;
    if (!FViewer)
      return E_FAIL;
    if (Child.vt != VT_I4)
      return E_INVALIDARG;
    // Only CHILDID_SELF (this object) and child 1 (the open submenu's object) are valid; any other
    // id, or 1 with no open submenu, gives E_INVALIDARG.
    if (Child.lVal == CHILDID_SELF) {
      *Object = Counted(this);
      return S_OK;
    }
    TTBView* submenu = Child.lVal == 1 ? OpenSubmenuView(FViewer) : nullptr;
    if (!submenu)
      return E_INVALIDARG;
    *Object = Counted(submenu->AccObject());
    return *Object ? S_OK : E_UNEXPECTED;
  });
}

HRESULT TTBItemViewerAccObject::get_accName(VARIANT Child, BSTR* Name)
{
  return Guarded([&]() -> HRESULT {
    NoText(Name);
    if (HRESULT hr = CheckValid(FViewer, Child); FAILED(hr))
      return hr;
    // Accelerator marks are stripped. Outside toolbar style a tab and the shortcut text follow, so
    // "&Open" with shortcut "Ctrl+O" gives "Open\tCtrl+O".
    std::string name = RemoveAccelMarks(FViewer->CaptionWithoutShortcut());
    if (!FViewer->UsesToolbarStyle())
      if (std::string shortcut = FViewer->Item()->GetShortCutText(); !shortcut.empty())
        name += "\t" + shortcut;
    return AnswerText(Name, name);
  });
}

HRESULT TTBItemViewerAccObject::get_accValue(VARIANT Child, BSTR* Value)
{
  return Guarded([&]() -> HRESULT {
    NoText(Value);
    if (HRESULT hr = CheckValid(FViewer, Child); FAILED(hr))
      return hr;
    std::u16string text;
    bool has = FViewer->GetAccText(text);
    if (!Value)
      return E_POINTER;
    *Value = has ? SysAllocStringLen(text.data(), UINT(text.size())) : SysAllocStringLen(nullptr, 0);
    return has ? S_OK : S_FALSE;
  });
}

HRESULT TTBItemViewerAccObject::get_accDescription(VARIANT, BSTR* Description)
{
  // No description exists: S_FALSE while the viewer lives, E_FAIL once FViewer is gone; the help
  // getters below follow the same rule.
  return NoText(Description, FViewer ? S_FALSE : E_FAIL);
}

HRESULT TTBItemViewerAccObject::get_accRole(VARIANT Child, VARIANT* Role)
{
  return Guarded([&]() -> HRESULT {
    if (!Role)
      return E_POINTER;
    VariantInit(Role);
    if (HRESULT hr = CheckValid(FViewer, Child); FAILED(hr))
      return hr;
    SetI4(Role, FViewer->GetAccRole());
    return S_OK;
  });
}

HRESULT TTBItemViewerAccObject::get_accState(VARIANT Child, VARIANT* State)
{
  return Guarded([&]() -> HRESULT {
    if (!State)
      return E_POINTER;
    VariantInit(State);
    if (HRESULT hr = CheckValid(FViewer, Child); FAILED(hr))
      return hr;
    TTBView* view = FViewer->View();
    TTBCustomItem* item = FViewer->Item();
    LONG state = 0;
    // Only the selected viewer is hot-tracked. It is focused only in a menu loop, matching
    // get_accFocus, and pressed only while the mouse is on it and captured.
    if (view->Selected() == FViewer) {
      state |= STATE_SYSTEM_HOTTRACKED;
      if (InMenuLoop(view))
        state |= STATE_SYSTEM_FOCUSED;
      if (view->MouseOnSelected() && view->MouseCaptured())
        state |= STATE_SYSTEM_PRESSED;
    }
    if (item->ItemStyle() & tbsfOpensSubmenu)
      state |= STATE_SYSTEM_HASPOPUP;
    // Shown or clipped both count as on screen; focusable also needs a usable window, while a
    // viewer that is neither shown nor clipped is invisible.
    if (FViewer->Shown() || FViewer->Clipped()) {
      if (AccWindowUsable(view))
        state |= STATE_SYSTEM_FOCUSABLE;
    } else {
      state |= STATE_SYSTEM_INVISIBLE;
    }
    if (!item->Enabled() || !(item->ItemStyle() & tbsfCanSelect))
      state |= STATE_SYSTEM_UNAVAILABLE;
    if (item->Checked())
      state |= STATE_SYSTEM_CHECKED;
    SetI4(State, state);
    return S_OK;
  });
}

HRESULT TTBItemViewerAccObject::get_accHelp(VARIANT, BSTR* Help) { return NoText(Help, FViewer ? S_FALSE : E_FAIL); }

HRESULT TTBItemViewerAccObject::get_accHelpTopic(BSTR* HelpFile, VARIANT, LONG* Topic)
{
  if (Topic)
    *Topic = 0;
  return NoText(HelpFile, FViewer ? S_FALSE : E_FAIL);
}

HRESULT TTBItemViewerAccObject::get_accKeyboardShortcut(VARIANT Child, BSTR* Shortcut)
{
  return Guarded([&]() -> HRESULT {
    NoText(Shortcut);
    if (HRESULT hr = CheckValid(FViewer, Child); FAILED(hr))
      return hr;
    // Without a shown caption there is no accelerator, so S_FALSE is returned.
    char32_t accel = FViewer->ShowsCaption() ? AccelCharOf(FViewer->CaptionWithoutShortcut()) : 0;
    if (!accel)
      return S_FALSE;
    std::string key;
    AppendUtf8(key, char32_t(std::towlower(wint_t(accel))));
    // Popup views report only the lowercased key; other views prefix the Alt key name, so "&File"
    // on a menu bar gives AltKeyName() followed by "+f".
    return AnswerText(Shortcut, FViewer->View()->IsPopup() ? key : AltKeyName() + "+" + key);
  });
}

HRESULT TTBItemViewerAccObject::get_accFocus(VARIANT* Child)
{
  if (!Child)
    return E_POINTER;
  VariantInit(Child);
  if (!FViewer)
    return E_FAIL;
  TTBView* view = FViewer->View();
  // Reports itself only under the same condition that sets STATE_SYSTEM_FOCUSED in get_accState;
  // otherwise S_FALSE with an empty VARIANT.
  if (InMenuLoop(view) && view->Selected() == FViewer) {
    SetI4(Child, CHILDID_SELF);
    return S_OK;
  }
  return S_FALSE;
}

HRESULT TTBItemViewerAccObject::get_accSelection(VARIANT* Children)
{
  if (!Children)
    return E_POINTER;
  VariantInit(Children);
  // No selection is ever reported.
  return FViewer ? S_FALSE : E_FAIL;
}

HRESULT TTBItemViewerAccObject::get_accDefaultAction(VARIANT Child, BSTR* Action)
{
  return Guarded([&]() -> HRESULT {
    NoText(Action);
    if (HRESULT hr = CheckValid(FViewer, Child); FAILED(hr))
      return hr;
    if (!AccViewerCanTakeAction(FViewer))
      return S_FALSE;
    TTBView* view = FViewer->View();
    // Order matters: an open viewer says "Close" even when its item opens submenus, then "Open",
    // then "Execute" in popups and menu bars, else "Press".
    const char* action = view->OpenViewer() == FViewer                      ? "Close"
                         : (FViewer->Item()->ItemStyle() & tbsfOpensSubmenu) ? "Open"
                         : (view->IsPopup() || (view->Traits() & vtMenuBar)) ? "Execute"
                                                                               : "Press";
    return AnswerText(Action, action);
  });
}

HRESULT TTBItemViewerAccObject::accSelect(LONG Flags, VARIANT Child)
{
  return Guarded([&]() -> HRESULT {
    if (HRESULT hr = CheckValid(FViewer, Child); FAILED(hr))
      return hr;
    // Only SELFLAG_TAKEFOCUS alone is accepted; combinations with other flags are rejected.
    if (Flags != SELFLAG_TAKEFOCUS)
      return E_INVALIDARG;
    TTBView* view = FViewer->View();
    if (!AccWindowUsable(view) || !(FViewer->Shown() || FViewer->Clipped()))
      return E_FAIL;
    SelectAndShow(FViewer);
    // In a top-level view outside a menu loop, flag 0 makes HandleAccDefaultAction start a loop
    // later without activating anything.
    if (!InMenuLoop(view) && !view->ParentView())
      FViewer->PostDefaultAction(0);
    return S_OK;
  });
}

HRESULT TTBItemViewerAccObject::accLocation(LONG* Left, LONG* Top, LONG* Width, LONG* Height, VARIANT Child)
{
  return Guarded([&]() -> HRESULT {
    if (!Left || !Top || !Width || !Height)
      return E_POINTER;
    *Left = *Top = *Width = *Height = 0;
    if (HRESULT hr = CheckValid(FViewer, Child); FAILED(hr))
      return hr;
    HWND wnd = ViewWindow(FViewer->View());
    if (!wnd)
      return E_FAIL;
    TPoint origin(0, 0);
    // BoundsRect is in the view window's client coordinates; adding the client origin gives screen
    // coordinates, so Left 10 with origin x 200 reports 210.
    ClientToScreen(wnd, &origin);
    const TRect& b = FViewer->BoundsRect;
    *Left = b.Left + origin.x;
    *Top = b.Top + origin.y;
    *Width = b.Width();
    *Height = b.Height();
    return S_OK;
  });
}

HRESULT TTBItemViewerAccObject::accNavigate(LONG Direction, VARIANT Start, VARIANT* End)
{
  return Guarded([&]() -> HRESULT {
    if (!End)
      return E_POINTER;
    VariantInit(End);
    if (HRESULT hr = CheckValid(FViewer, Start); FAILED(hr))
      return hr;
    TTBView* view = FViewer->View();
    IDispatch* object = nullptr;
    // First and last child both give the open submenu's object, since that is the only child.
    if (Direction == NAVDIR_FIRSTCHILD || Direction == NAVDIR_LASTCHILD) {
      TTBView* submenu = OpenSubmenuView(FViewer);
      if (!submenu)
        return S_FALSE;
      object = Counted(submenu->AccObject());
    } else {
      // Up, left and previous step back; down, right and next step forward; any other direction
      // has step 0 and gives S_FALSE.
      int step = (Direction == NAVDIR_UP || Direction == NAVDIR_LEFT || Direction == NAVDIR_PREVIOUS) ? -1
                 : (Direction == NAVDIR_DOWN || Direction == NAVDIR_RIGHT || Direction == NAVDIR_NEXT) ? 1
                                                                                                      : 0;
      if (!step)
        return S_FALSE;
      int i = view->ViewerIndex(FViewer);
      if (i < 0)
        return S_FALSE;
      // Unreachable viewers are skipped: from index 3 with viewer 4 unreachable, next gives 5;
      // running past either end gives S_FALSE.
      for (i += step; i >= 0 && i < view->ViewerCount(); i += step)
        if (view->Viewers(i)->IsReachable())
          break;
      if (i < 0 || i >= view->ViewerCount())
        return S_FALSE;
      object = Counted(view->Viewers(i)->AccObject());
    }
    if (!object)
      return E_UNEXPECTED;
    // The reference taken by Counted passes into the VARIANT.
    SetDispatch(End, object);
    return S_OK;
  });
}

HRESULT TTBItemViewerAccObject::accHitTest(LONG X, LONG Y, VARIANT* Child)
{
  return Guarded([&]() -> HRESULT {
    if (!Child)
      return E_POINTER;
    VariantInit(Child);
    if (!FViewer)
      return E_FAIL;
    HWND wnd = ViewWindow(FViewer->View());
    TPoint p(X, Y);
    // The screen point is converted into the view window's client coordinates and tested against
    // BoundsRect; a miss gives S_FALSE and an empty VARIANT.
    if (!wnd || !ScreenToClient(wnd, &p) || !FViewer->BoundsRect.Contains(p))
      return S_FALSE;
    SetI4(Child, CHILDID_SELF);
    return S_OK;
  });
}

HRESULT TTBItemViewerAccObject::accDoDefaultAction(VARIANT Child)
{
  return Guarded([&]() -> HRESULT {
    if (HRESULT hr = CheckValid(FViewer, Child); FAILED(hr))
      return hr;
    if (!AccViewerCanTakeAction(FViewer))
      return E_FAIL;
    TTBView* view = FViewer->View();
    // For the open viewer the action closes its drop-down, and in a non-popup menu loop also ends
    // the loop.
    if (view->OpenViewer() == FViewer) {
      view->LeaveDropDownMode();
      if (InMenuLoop(view) && !view->IsPopup())
        view->FinishCancel();
    } else {
      SelectAndShow(FViewer);
      // The action runs later through HandleAccDefaultAction, so S_OK here only means it was
      // queued.
      FViewer->PostDefaultAction(1);
    }
    return S_OK;
  });
}

// Names and values cannot be set: S_FALSE while the viewer lives, E_FAIL once it is gone.
HRESULT TTBItemViewerAccObject::put_accName(VARIANT, BSTR) { return FViewer ? S_FALSE : E_FAIL; }

HRESULT TTBItemViewerAccObject::put_accValue(VARIANT, BSTR) { return FViewer ? S_FALSE : E_FAIL; }
