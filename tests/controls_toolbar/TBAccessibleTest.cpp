// The accessible objects of views and item viewers, asked the way a screen
// reader asks them, on real views in headless windows.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "controls/toolbar/TBAccessible.h"
#include "controls/toolbar/TBCustomItem.h"
#include "controls/toolbar/TBItemViewer.h"
#include "controls/toolbar/TBPopupWindow.h"
#include "controls/toolbar/TBView.h"
#include "TBToolbarHost.h"
#include "platform/base/Utf.h"
#include "platform/classes/controls/CustomControl.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/win/win.h"

namespace {

// An integer VARIANT, the form child ids take in IAccessible calls.
VARIANT I4(LONG Value)
{
  VARIANT v;
  v.vt = VT_I4;
  v.lVal = Value;
  return v;
}
// Passed as the child id when an object is asked about itself rather than one of its children.
const VARIANT Self = I4(CHILDID_SELF);

// Takes ownership of B: converts it from UTF-16 to UTF-8, frees it, and gives "" for null.
std::string Text(BSTR B)
{
  std::string s = B ? UTF8Encode(std::u16string_view(B, SysStringLen(B))) : std::string();
  SysFreeString(B);
  return s;
}

// EXPECT rather than ASSERT, since an ASSERT cannot return from a function with a value.
std::string NameOf(IAccessible* Object)
{
  BSTR name = nullptr;
  EXPECT_EQ(Object->get_accName(Self, &name), S_OK);
  return Text(name);
}

// A counted IAccessible of what an answer named.
IAccessible* AccessibleOf(IDispatch* Object)
{
  void* p = nullptr;
  // On null or a failed query the caller's IDispatch reference is left unreleased.
  if (!Object || FAILED(Object->QueryInterface(IID_IAccessible, &p)))
    return nullptr;
  // The query added its own reference, so releasing the dispatch one leaves the caller holding one
  // reference.
  Object->Release();
  return static_cast<IAccessible*>(p);
}

LRESULT FrameProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) { return DefWindowProc(hwnd, msg, w, l); }

class TBAccessibleTest : public ::testing::Test {
public:
  // A visible popup frame is made the active window because default actions are refused outside
  // the active window. The items are File (submenu), Hidden, Open, Check and Disabled, in that
  // order on Bar.
  void SetUp() override
  {
    Display = THeadlessDisplay::Use();
    THeadlessDisplay::UseVirtualClock();
    ASSERT_TRUE(AccessibilityAvailable());
    WNDCLASS wc{};
    wc.lpfnWndProc = FrameProc;
    wc.lpszClassName = "TBAccFrame";
    RegisterClass(&wc);
    Frame = CreateWindowEx(0, "TBAccFrame", "Frame", WS_POPUP | WS_VISIBLE, 100, 100, 400, 200, nullptr, nullptr,
                           nullptr, nullptr);
    SetActiveWindow(Frame);
    // Items that open submenus get no click handler; the others log their caption when clicked.
    auto add = [&](TTBCustomItem* item, const char* caption) {
      item->SetCaption(caption);
      if (!(item->ItemStyle() & tbsfOpensSubmenu))
        item->OnClick = TNotifyEvent(&Log, &TClickLog::Click);
      Bar.Add(item);
      return item;
    };
    File = static_cast<TTBSubmenuItem*>(add(new TTBSubmenuItem(nullptr), "&File"));
    auto* quit = new TTBItem(nullptr);
    quit->SetCaption("&Quit");
    File->Add(quit);
    Hidden = add(new TTBItem(nullptr), "Hidden");
    Hidden->SetVisible(false);
    // A name carries the shortcut text its caption shows after a TAB, not
    // the key the item answers to.
    Open = add(new TTBItem(nullptr), "&Open\tCtrl+O");
    Checked = add(new TTBItem(nullptr), "C&heck");
    Checked->SetShortCut(ShortCut('H', TShiftState{ssCtrl}));
    Checked->SetChecked(true);
    Disabled = add(new TTBItem(nullptr), "&Disabled");
    Disabled->SetEnabled(false);
    // The host window that shows the bar's view inside the frame.
    Host = new TToolbarHost(Frame);
  }

  void TearDown() override
  {
    // The view goes before its host, and the host before the frame window.
    delete BarView;
    delete Host;
    DestroyWindow(Frame);
    THeadlessDisplay::PumpMessages();
  }

  // The bar as a toolbar (or menu bar) in the frame.
  TTBView* ShowBar(bool MenuBar)
  {
    // A view of Bar shown in Host; MenuBar adds menu bar traits, which changes its role and
    // keyboard shortcut.
    BarView = new TTBView(nullptr, nullptr, &Bar, Host, true, false, false);
    if (MenuBar)
      BarView->SetTraits(vtMenuBar);
    Host->View = BarView;
    BarView->EnsureLayout();
    // The host takes the view's natural size, known only once EnsureLayout has run.
    Host->SetBounds(10, 10, BarView->NaturalSize().x, BarView->NaturalSize().y);
    Host->Show();
    THeadlessDisplay::PumpMessages();
    return BarView;
  }

  IAccessible* ObjectOfViewer(TTBView* View, TTBCustomItem* Item)
  {
    // The caller gets its own reference to the viewer's object and must Release it.
    TTBItemViewerAccObject* object = View->FindViewerOfItem(Item)->AccObject();
    object->AddRef();
    return object;
  }

  THeadlessDisplay* Display = nullptr;
  HWND Frame = nullptr;
  TTBRootItem Bar{nullptr};
  TTBSubmenuItem* File = nullptr;
  TTBCustomItem *Hidden = nullptr, *Open = nullptr, *Checked = nullptr, *Disabled = nullptr;
  TToolbarHost* Host = nullptr;
  TTBView* BarView = nullptr;
  TClickLog Log;
};

TEST_F(TBAccessibleTest, ViewObjectAnswersForTheBarAndItsReachableItems)
{
  TTBView* view = ShowBar(true);
  IAccessible* object = view->AccObject();
  VARIANT role;
  ASSERT_EQ(object->get_accRole(Self, &role), S_OK);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_MENUBAR);
  BSTR shortcut = nullptr;
  ASSERT_EQ(object->get_accKeyboardShortcut(Self, &shortcut), S_OK);
  // A menu bar's shortcut is the Alt key's name alone.
  std::string alt = Text(shortcut);
  EXPECT_EQ(alt, AltKeyName());
  EXPECT_FALSE(alt.empty());

  LONG count = 0;
  ASSERT_EQ(object->get_accChildCount(&count), S_OK);
  // Four children: the hidden item is left out.
  EXPECT_EQ(count, 4) << "the hidden item counted as a child";
  IDispatch* child = nullptr;
  // Asking for the child Self gives the object itself; the Release that follows gives back the
  // reference that call added.
  ASSERT_EQ(object->get_accChild(Self, &child), S_OK);
  EXPECT_EQ(AccessibleOf(child), object);
  object->Release();
  const char* names[] = {"File", "Open", "Check", "Disabled"};
  // Children are numbered from 1 in item order, skipping hidden items.
  for (LONG n = 1; n <= 4; ++n) {
    ASSERT_EQ(object->get_accChild(I4(n), &child), S_OK);
    IAccessible* item = AccessibleOf(child);
    EXPECT_EQ(NameOf(item), names[n - 1]);
    item->Release();
  }
  // A number past the last child, a string child id, and a name asked of a child through its
  // parent are all refused with E_INVALIDARG.
  EXPECT_EQ(object->get_accChild(I4(5), &child), E_INVALIDARG);
  VARIANT text;
  text.vt = VT_BSTR;
  text.bstrVal = nullptr;
  EXPECT_EQ(object->get_accChild(text, &child), E_INVALIDARG);
  EXPECT_EQ(object->get_accName(I4(1), &shortcut), E_INVALIDARG);

  LONG l, t, w, h;
  // The view's location is the host window's screen rectangle.
  ASSERT_EQ(object->accLocation(&l, &t, &w, &h, Self), S_OK);
  TRect r;
  GetWindowRect(Host->Handle(), &r);
  EXPECT_EQ(TRect(l, t, l + w, t + h), r);
  EXPECT_EQ(object->accSelect(SELFLAG_TAKEFOCUS, Self), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(object->accDoDefaultAction(Self), S_FALSE);

  VARIANT end;
  // The last child is Disabled; stepping NEXT from the view itself finds nothing.
  ASSERT_EQ(object->accNavigate(NAVDIR_LASTCHILD, Self, &end), S_OK);
  ASSERT_EQ(end.vt, VT_DISPATCH);
  IAccessible* last = AccessibleOf(end.pdispVal);
  EXPECT_EQ(NameOf(last), "Disabled");
  last->Release();
  EXPECT_EQ(object->accNavigate(NAVDIR_NEXT, Self, &end), S_FALSE);

  // Hit tests: an item, the bar's empty end, and outside the bar.
  const TRect& b = view->FindViewerOfItem(Open)->BoundsRect;
  TPoint p = Host->ClientToScreen(TPoint(b.Left + 2, b.Top + 2));
  VARIANT hit;
  ASSERT_EQ(object->accHitTest(p.x, p.y, &hit), S_OK);
  ASSERT_EQ(hit.vt, VT_DISPATCH);
  IAccessible* hitItem = AccessibleOf(hit.pdispVal);
  EXPECT_EQ(NameOf(hitItem), "Open");
  hitItem->Release();
  // Five pixels left of the bar lies outside it, so the hit test answers S_FALSE.
  EXPECT_EQ(object->accHitTest(r.Left - 5, r.Top, &hit), S_FALSE);
}

// From an item a screen reader steps to the nearest reachable item before or
// after it, over hidden ones, and hears there is nothing past the ends.
TEST_F(TBAccessibleTest, ItemsStepToTheirReachableNeighbours)
{
  TTBView* view = ShowBar(false);
  IAccessible* open = ObjectOfViewer(view, Open);
  IAccessible* file = ObjectOfViewer(view, File);
  auto nameAt = [](IAccessible* From, LONG Direction) {
    VARIANT to{};
    std::string name = "(none)";
    if (From->accNavigate(Direction, Self, &to) == S_OK && to.vt == VT_DISPATCH) {
      IAccessible* a = AccessibleOf(to.pdispVal);
      name = NameOf(a);
      a->Release();
    }
    return name;
  };
  // Stepping back from Open passes over Hidden to File; LEFT and RIGHT step like PREVIOUS and NEXT
  // on this toolbar.
  EXPECT_EQ(nameAt(open, NAVDIR_PREVIOUS), "File") << "over the hidden item";
  EXPECT_EQ(nameAt(open, NAVDIR_LEFT), "File");
  EXPECT_EQ(nameAt(open, NAVDIR_RIGHT), "Check");
  // Nothing lies above File on this bar, and with no submenu open it has no first child.
  EXPECT_EQ(nameAt(file, NAVDIR_UP), "(none)");
  EXPECT_EQ(nameAt(file, NAVDIR_FIRSTCHILD), "(none)") << "no submenu open";
  open->Release();
  file->Release();
}

TEST_F(TBAccessibleTest, RolesAndShortcutsOfToolbarAndPopupViews)
{
  TTBView* view = ShowBar(false);
  VARIANT role;
  ASSERT_EQ(view->AccObject()->get_accRole(Self, &role), S_OK);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_TOOLBAR);
  BSTR shortcut = nullptr;
  // A toolbar, unlike a menu bar, has no keyboard shortcut.
  EXPECT_EQ(view->AccObject()->get_accKeyboardShortcut(Self, &shortcut), S_FALSE);

  // A popup of the same items opened at (50,300).
  TTBPopupWindow* popup = Bar.CreatePopup(nullptr, nullptr, false, false, false, TPoint(50, 300), tbpaLeft);
  ASSERT_EQ(popup->View()->AccObject()->get_accRole(Self, &role), S_OK);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_MENUPOPUP);
  // An item with F as its accelerator: the letter alone in a popup, the Alt
  // key's name, "+" and the letter on a bar.
  IAccessible* inPopup = ObjectOfViewer(popup->View(), File);
  ASSERT_EQ(inPopup->get_accKeyboardShortcut(Self, &shortcut), S_OK);
  EXPECT_EQ(Text(shortcut), "f");
  IAccessible* onBar = ObjectOfViewer(view, File);
  ASSERT_EQ(onBar->get_accKeyboardShortcut(Self, &shortcut), S_OK);
  EXPECT_EQ(Text(shortcut), AltKeyName() + "+f");
  // A menu item with a shortcut is named with it; on a toolbar by its caption.
  IAccessible* open = ObjectOfViewer(popup->View(), Open);
  EXPECT_EQ(NameOf(open), "Open\tCtrl+O");
  IAccessible* openOnBar = ObjectOfViewer(view, Open);
  EXPECT_EQ(NameOf(openOnBar), "Open");
  for (IAccessible* o : {inPopup, onBar, open, openOnBar})
    o->Release();
  delete popup;
}

struct TAccessibleStateCase {
  const char* What;
  // Index into the test's items array.
  int Item;  // 0 File, 1 Open, 2 Check, 3 Disabled
  bool Select, InLoop, Pressed;
  LONG Want;
};

TEST_F(TBAccessibleTest, ItemStatesAndDefaultActions)
{
  TTBView* view = ShowBar(false);
  TTBCustomItem* items[] = {File, Open, Checked, Disabled};
  constexpr LONG focusable = STATE_SYSTEM_FOCUSABLE;
  const TAccessibleStateCase cases[] = {
      {"plain item", 1, false, false, false, focusable},
      {"submenu item", 0, false, false, false, focusable | STATE_SYSTEM_HASPOPUP},
      {"checked item", 2, false, false, false, focusable | STATE_SYSTEM_CHECKED},
      {"disabled item", 3, false, false, false, focusable | STATE_SYSTEM_UNAVAILABLE},
      {"selected outside a loop", 1, true, false, false, focusable | STATE_SYSTEM_HOTTRACKED},
      {"selected in the loop", 1, true, true, false,
       focusable | STATE_SYSTEM_HOTTRACKED | STATE_SYSTEM_FOCUSED},
  };
  for (const TAccessibleStateCase& c : cases) {
    SCOPED_TRACE(c.What);
    // Each case either selects its item's viewer or clears the selection, and may enter the menu
    // loop; the loop flag is cleared again after each case.
    view->SetSelectedViewer(c.Select ? view->FindViewerOfItem(items[c.Item]) : nullptr, false);
    if (c.InLoop)
      view->IncludeFlags(vfInMenuLoop);
    IAccessible* object = ObjectOfViewer(view, items[c.Item]);
    VARIANT state;
    ASSERT_EQ(object->get_accState(Self, &state), S_OK);
    EXPECT_EQ(state.lVal, c.Want);
    VARIANT focus;
    // The object reports focus only when its item is selected inside the menu loop.
    EXPECT_EQ(object->get_accFocus(&focus), c.Select && c.InLoop ? S_OK : S_FALSE);
    object->Release();
    view->ExcludeFlags(vfInMenuLoop);
  }
  view->SetSelectedViewer(nullptr, false);

  // Outside the active window nothing can take an action.
  IAccessible* open = ObjectOfViewer(view, Open);
  BSTR action = nullptr;
  ASSERT_EQ(open->get_accDefaultAction(Self, &action), S_OK);
  EXPECT_EQ(Text(action), "Press");
  // With no active window, Open has no default action, refuses it and stops being focusable.
  SetActiveWindow(nullptr);
  EXPECT_EQ(open->get_accDefaultAction(Self, &action), S_FALSE);
  EXPECT_EQ(open->accDoDefaultAction(Self), E_FAIL);
  VARIANT state;
  open->get_accState(Self, &state);
  EXPECT_FALSE(state.lVal & STATE_SYSTEM_FOCUSABLE);
  open->Release();
  SetActiveWindow(Frame);
  IAccessible* file = ObjectOfViewer(view, File);
  // A submenu item's default action is "Open" rather than "Press".
  ASSERT_EQ(file->get_accDefaultAction(Self, &action), S_OK);
  EXPECT_EQ(Text(action), "Open");
  IAccessible* disabled = ObjectOfViewer(view, Disabled);
  EXPECT_EQ(disabled->get_accDefaultAction(Self, &action), S_FALSE);
  EXPECT_EQ(disabled->accDoDefaultAction(Self), E_FAIL);
  // A disabled item cannot take focus or selection.
  EXPECT_EQ(disabled->accSelect(SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION, Self), E_INVALIDARG);
  file->Release();
  disabled->Release();
}

TEST_F(TBAccessibleTest, DefaultActionClicksTheItemOnceTheClientHasItsAnswer)
{
  TTBView* view = ShowBar(false);
  IAccessible* open = ObjectOfViewer(view, Open);
  // S_OK comes back before the click runs; the click waits for messages, pumped here up to five
  // times.
  ASSERT_EQ(open->accDoDefaultAction(Self), S_OK);
  EXPECT_TRUE(Log.Clicked.empty()) << "the action ran inside the client's call";
  for (int i = 0; i < 5 && Log.Clicked.empty(); ++i)
    THeadlessDisplay::PumpMessages();
  EXPECT_EQ(Log.Clicked, (std::vector<std::string>{"&Open\tCtrl+O"}));
  // The click leaves the view out of the menu loop.
  EXPECT_FALSE(view->Flags() & vfInMenuLoop);
  open->Release();
}

// Every method of a view's or viewer's object, with the answer it gave.
std::vector<HRESULT> AskEverything(IAccessible* O)
{
  // Twenty-one calls in fixed order; the index printed by a failing check counts in this order.
  std::vector<HRESULT> r;
  IDispatch* d = nullptr;
  LONG n = 0, l = 0, t = 0, w = 0, h = 0;
  BSTR s = nullptr;
  VARIANT v;
  // Frees any BSTR the call returned, so each text call starts with s null.
  auto text = [&](HRESULT hr) {
    SysFreeString(s);
    s = nullptr;
    r.push_back(hr);
  };
  r.push_back(O->get_accParent(&d));
  r.push_back(O->get_accChildCount(&n));
  r.push_back(O->get_accChild(Self, &d));
  text(O->get_accName(Self, &s));
  text(O->get_accValue(Self, &s));
  text(O->get_accDescription(Self, &s));
  r.push_back(O->get_accRole(Self, &v));
  r.push_back(O->get_accState(Self, &v));
  text(O->get_accHelp(Self, &s));
  text(O->get_accHelpTopic(&s, Self, &n));
  text(O->get_accKeyboardShortcut(Self, &s));
  r.push_back(O->get_accFocus(&v));
  r.push_back(O->get_accSelection(&v));
  text(O->get_accDefaultAction(Self, &s));
  r.push_back(O->accSelect(SELFLAG_TAKEFOCUS, Self));
  r.push_back(O->accLocation(&l, &t, &w, &h, Self));
  r.push_back(O->accNavigate(NAVDIR_NEXT, Self, &v));
  r.push_back(O->accHitTest(0, 0, &v));
  r.push_back(O->accDoDefaultAction(Self));
  r.push_back(O->put_accName(Self, nullptr));
  r.push_back(O->put_accValue(Self, nullptr));
  return r;
}

TEST_F(TBAccessibleTest, ObjectsKeptPastTheirViewAnswerEFailFromEveryMethod)
{
  TTBView* view = ShowBar(true);
  IAccessible* viewObject = view->AccObject();
  viewObject->AddRef();
  IAccessible* itemObject = ObjectOfViewer(view, Open);
  // One view object and one viewer object are alive while references to them are held.
  EXPECT_EQ(LiveViewAccObjects(), 1);
  EXPECT_EQ(LiveViewerAccObjects(), 1);
  // After the view is deleted the held objects still exist, but every method of each answers
  // E_FAIL; the final releases bring both counts to zero.
  delete BarView;
  BarView = nullptr;
  Host->View = nullptr;
  for (IAccessible* o : {viewObject, itemObject}) {
    std::vector<HRESULT> answers = AskEverything(o);
    ASSERT_EQ(answers.size(), 21u);
    for (size_t i = 0; i < answers.size(); ++i)
      EXPECT_EQ(answers[i], E_FAIL) << "method " << i << " of the " << (o == viewObject ? "view" : "item");
  }
  viewObject->Release();
  itemObject->Release();
  EXPECT_EQ(LiveViewAccObjects(), 0);
  EXPECT_EQ(LiveViewerAccObjects(), 0);
}

// Global because the WinEvent callback carries no pointer to the test.
std::vector<std::pair<HWND, LONG>> FocusEvents;
void RecordFocus(HWINEVENTHOOK, DWORD, HWND Wnd, LONG ObjectId, LONG ChildId, DWORD, DWORD)
{
  // Only focus events on client objects are kept, with their window and child id.
  if (ObjectId == OBJID_CLIENT)
    FocusEvents.push_back({Wnd, ChildId});
}

TEST_F(TBAccessibleTest, FocusEventsNameTheChildThatTheWindowsObjectHands)
{
  FocusEvents.clear();
  // An out-of-context hook on focus events alone, removed before the events are read.
  HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, &RecordFocus, 0, 0,
                                       WINEVENT_OUTOFCONTEXT);
  ASSERT_NE(hook, nullptr);
  TTBPopupWindow* popup = Bar.CreatePopup(nullptr, nullptr, false, true, false, TPoint(50, 300), tbpaLeft);
  TTBView* view = popup->View();
  // Two selection moves, with the pump that follows, give at least three focus events.
  view->MoveSelection(true);
  view->MoveSelection(true);
  THeadlessDisplay::PumpMessages();
  UnhookWinEvent(hook);
  ASSERT_GE(FocusEvents.size(), 3u);
  // What a screen reader does with a focus event: it asks the window for
  // its client object, then that object for the child.
  std::vector<std::string> named;
  for (auto [wnd, childId] : FocusEvents) {
    ASSERT_EQ(wnd, popup->Handle());
    void* p = nullptr;
    // What a screen reader does: the window's client object comes through WM_GETOBJECT, and must
    // be the view's own object.
    ASSERT_EQ(AccessibleObjectFromWindow(wnd, DWORD(OBJID_CLIENT), IID_IAccessible, &p), S_OK);
    auto* object = static_cast<IAccessible*>(p);
    EXPECT_EQ(object, static_cast<IAccessible*>(view->AccObject())) << "WM_GETOBJECT did not answer the view";
    IDispatch* child = nullptr;
    ASSERT_EQ(object->get_accChild(I4(childId), &child), S_OK);
    IAccessible* item = AccessibleOf(child);
    named.push_back(NameOf(item));
    item->Release();
    object->Release();
  }
  // The hidden second item has no child number: the first three events name
  // File, Open and Check.
  EXPECT_EQ(named[0], "File");
  EXPECT_EQ(named[1], "Open\tCtrl+O");
  EXPECT_EQ(named[2], "Check");
  delete popup;
}

// Objects the simulated client still holds a reference to.
std::set<IUnknown*> ClientHeld;
HRESULT CutClient(IUnknown* Object, DWORD)
{
  // The client's connection goes, and with it the reference it held.
  if (ClientHeld.erase(Object))
    Object->Release();
  return S_OK;
}

TEST_F(TBAccessibleTest, EndOfProgramDisconnectsObjectsThatFreeThemselvesMeanwhile)
{
  TTBView* view = ShowBar(true);
  IAccessible* viewObject = view->AccObject();
  viewObject->AddRef();
  IAccessible* itemObject = ObjectOfViewer(view, File);
  // The client holds the two references taken above, and nothing else does once the view is
  // deleted.
  ClientHeld = {viewObject, itemObject};
  delete BarView;
  BarView = nullptr;
  Host->View = nullptr;
  SetAccDisconnectProc(&CutClient);
  // Each live object is disconnected through CutClient, whose release frees the object during the
  // loop; both live counts end at zero.
  DisconnectAccessibleObjects();
  SetAccDisconnectProc(nullptr);
  EXPECT_TRUE(ClientHeld.empty());
  EXPECT_EQ(LiveViewAccObjects(), 0);
  EXPECT_EQ(LiveViewerAccObjects(), 0);
}

}  // namespace
