/*
 * Tests the list box control through its messages and through mouse and keyboard input simulated
 * on a headless display, checking selection, notices sent to the parent, scrolling, item geometry
 * and owner-drawn callbacks. MakeList builds a ten-item list and clears the recorded notices, so
 * each test's checks see only what its own actions caused. ClickItem turns an item index into a
 * click inside that item's row, then advances the clock so the next click is never taken as a
 * double click. Table-driven tests make a fresh list for each case and destroy it afterwards.
 */
#include "ControlTestSupport.h"

namespace {

class ListBoxTest : public TControlFixture {
public:
  // Ten items of 13 pixels in a 200 x 65 list: five show.
  HWND MakeList(DWORD style, int id = 1)
  {
    // LBS_NOINTEGRALHEIGHT keeps the requested 65-pixel height, so exactly 65 / 13 = 5 rows show,
    // which the scrolling checks rely on. LBS_NOTIFY is what makes the list send LBN_SELCHANGE and
    // LBN_DBLCLK to its parent.
    HWND l = Make("ListBox", style | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 10, 10, 200, 65, "", id);
    for (int i = 0; i < 10; ++i)
      SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("item " + std::to_string(i)).c_str()));
    // Clearing after the ten insertions drops whatever creating and filling the list recorded, so
    // the notice counts in the tests start from nothing.
    Notices.clear();
    return l;
  }
  std::vector<int> Selected(HWND l)
  {
    std::vector<int> out;
    // Asks LB_GETSEL for each index in turn; only a positive answer counts as selected, so the
    // result lists the selected indices in ascending order.
    for (int i = 0; i < SendMessage(l, LB_GETCOUNT, 0, 0); ++i)
      if (SendMessage(l, LB_GETSEL, i, 0) > 0)
        out.push_back(i);
    return out;
  }
  void ClickItem(HWND l, int i, bool shift = false, bool ctrl = false)
  {
    // Modifiers go down before the click and come up after it, in reverse order, so the control
    // sees them held during the button press.
    if (shift)
      Display->KeyDown(VK_SHIFT);
    if (ctrl)
      Display->KeyDown(VK_CONTROL);
    // Row i covers y = 13i to 13i + 12 in client coordinates, and y = 13i + 5 falls inside it;
    // item 3, for example, is clicked at y = 44.
    ClickAt(l, 20, i * 13 + 5);
    if (ctrl)
      Display->KeyUp(VK_CONTROL);
    if (shift)
      Display->KeyUp(VK_SHIFT);
    Pump();
    THeadlessDisplay::Advance(1000);  // no double click with the next one
  }
};

TEST_F(ListBoxTest, SortedInsertionIgnoresCaseAndKeepsArrivalOrderOfEquals)
{
  // No LBS_NOTIFY and a 100-pixel height: this test checks only ordering and lookups.
  HWND l = Make("ListBox", LBS_SORT | LBS_HASSTRINGS, 10, 10, 100, 100);
  for (const char* s : {"poire", "Abricot", "pomme", "abricot", "Été", "banane"})
    SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  std::vector<std::string> got;
  char buf[32];
  for (int i = 0; i < SendMessage(l, LB_GETCOUNT, 0, 0); ++i) {
    SendMessage(l, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buf));
    got.push_back(buf);
  }
  // Case is ignored, so "Abricot" and "abricot" compare equal and keep the order they were added
  // in; "Été" ends up last instead of among the words starting with e.
  EXPECT_EQ(got, (std::vector<std::string>{"Abricot", "abricot", "banane", "poire", "pomme", "Été"}));
  // With -1, LB_FINDSTRING searches from the start for a case-insensitive prefix, so "PO" first
  // matches "poire" at 3; a search that starts after index 3 next finds "pomme" at 4.
  EXPECT_EQ(SendMessage(l, LB_FINDSTRING, -1, reinterpret_cast<LPARAM>("PO")), 3);
  EXPECT_EQ(SendMessage(l, LB_FINDSTRING, 3, reinterpret_cast<LPARAM>("po")), 4);
  // LB_FINDSTRINGEXACT needs the whole string, still ignoring case, so "BANANE" finds 2 and the
  // bare prefix "ban" gives LB_ERR.
  EXPECT_EQ(SendMessage(l, LB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>("BANANE")), 2);
  EXPECT_EQ(SendMessage(l, LB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>("ban")), LB_ERR);
  // Length is counted in bytes: É and é take two bytes each and t takes one, so 2 + 1 + 2 = 5.
  EXPECT_EQ(SendMessage(l, LB_GETTEXTLEN, 5, 0), 5);  // UTF-8 bytes
  // Index 9 is past the six items, so LB_GETTEXT fails.
  EXPECT_EQ(SendMessage(l, LB_GETTEXT, 9, reinterpret_cast<LPARAM>(buf)), LB_ERR);
}

TEST_F(ListBoxTest, SingleSelectionByMouseAndKeys)
{
  HWND l = MakeList(WS_VSCROLL);
  SetFocus(l);
  // Focus alone gives exactly one notice, LBN_SETFOCUS, because MakeList cleared the earlier ones.
  EXPECT_EQ(Codes(l), (std::vector<WORD>{LBN_SETFOCUS}));
  ClickItem(l, 2);
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(Codes(l), (std::vector<WORD>{LBN_SELCHANGE}));
  // Down moves from 2 to 3. End goes to the last item, 9, and showing it makes the top index 10 -
  // 5 = 5.
  Key(VK_DOWN);
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 3);
  Key(VK_END);
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 9);
  EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 5);  // the selection scrolled into view
  EXPECT_EQ(GetScrollPos(l, SB_VERT), 5);
  // Page Up from 9, with five rows visible, lands on 5, the item at the top of the view at that
  // moment.
  Key(VK_PRIOR);
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 5);
  // Every item begins with "i", so the selection moves only because the search starts after the
  // current item.
  Display->TypeText("i");
  Pump();
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 6);  // type-ahead from the next item
  EXPECT_EQ(Count(LBN_SELCHANGE, l), 4);
  // Selection set by message is not announced.
  Notices.clear();
  EXPECT_EQ(SendMessage(l, LB_SETCURSEL, 1, 0), 1);
  // For -1 the message clears the selection yet still answers LB_ERR, and LB_GETCURSEL then
  // reports LB_ERR for "nothing selected".
  EXPECT_EQ(SendMessage(l, LB_SETCURSEL, WPARAM(-1), 0), LB_ERR);
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), LB_ERR);
  EXPECT_TRUE(Codes(l).empty());
  // Dragging moves a single selection with the pointer; one notice at release.
  THeadlessDisplay::Advance(1000);
  // Press on item 0 (y = 5) and release over item 3 (y = 44). The points are converted to screen
  // coordinates because they are passed to the display's MoveMouse.
  TPoint a(20, 5), b(20, 3 * 13 + 5);
  ClientToScreen(l, &a);
  ClientToScreen(l, &b);
  // Scrolling back to the top makes the client coordinates above map to items 0 and 3.
  SendMessage(l, LB_SETTOPINDEX, 0, 0);
  Display->MoveMouse(a.x, a.y);
  Display->Press();
  Pump();
  Display->MoveMouse(b.x, b.y);
  Pump();
  Display->Release();
  Pump();
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 3);
  // Only one LBN_SELCHANGE, even though the selection followed the pointer from 0 to 3.
  EXPECT_EQ(Count(LBN_SELCHANGE, l), 1);
  // A double click tells the parent.
  Notices.clear();
  // No clock advance separates these two clicks, so they form a double click.
  ClickAt(l, 20, 5);
  ClickAt(l, 20, 5);
  EXPECT_EQ(Count(LBN_DBLCLK, l), 1);
}

TEST_F(ListBoxTest, MultipleAndExtendedSelection)
{
  // Each case gives a style, a script of actions against the list, and the indices expected to be
  // selected afterwards. For example, toggling 1, 3 and then 1 again leaves {3}.
  struct TCase {
    const char* What;
    DWORD Style;
    std::function<void(ListBoxTest&, HWND)> Do;
    std::vector<int> Expected;
  } cases[] = {
      {"multiple: clicks toggle", LBS_MULTIPLESEL,
       [](ListBoxTest& t, HWND l) { t.ClickItem(l, 1); t.ClickItem(l, 3); t.ClickItem(l, 1); }, {3}},
      {"multiple: arrows move the caret, Space toggles", LBS_MULTIPLESEL,
       [](ListBoxTest& t, HWND l) { t.ClickItem(l, 0); t.Key(VK_DOWN); t.Key(VK_DOWN); t.Key(VK_SPACE); }, {0, 2}},
      {"extended: Shift+click selects the range", LBS_EXTENDEDSEL,
       [](ListBoxTest& t, HWND l) { t.ClickItem(l, 1); t.ClickItem(l, 3, true); }, {1, 2, 3}},
      {"extended: Ctrl+click adds", LBS_EXTENDEDSEL,
       [](ListBoxTest& t, HWND l) { t.ClickItem(l, 1); t.ClickItem(l, 3, false, true); }, {1, 3}},
      {"extended: a plain click starts over", LBS_EXTENDEDSEL,
       [](ListBoxTest& t, HWND l) { t.ClickItem(l, 1); t.ClickItem(l, 3, true); t.ClickItem(l, 4); }, {4}},
      {"extended: Shift+Down extends", LBS_EXTENDEDSEL,
       [](ListBoxTest& t, HWND l) { t.ClickItem(l, 2); t.Key(VK_DOWN, true); t.Key(VK_DOWN, true); }, {2, 3, 4}},
      {"extended: drag selects the range", LBS_EXTENDEDSEL,
       [](ListBoxTest& t, HWND l) {
         // Press on item 0 and release over item 2 (y = 31) with no modifier held; an extended
         // list selects 0 through 2.
         TPoint a(20, 5), b(20, 2 * 13 + 5);
         ClientToScreen(l, &a);
         ClientToScreen(l, &b);
         t.Display->MoveMouse(a.x, a.y);
         t.Display->Press();
         t.Pump();
         t.Display->MoveMouse(b.x, b.y);
         t.Pump();
         t.Display->Release();
         t.Pump();
       },
       {0, 1, 2}},
  };
  // The seven lists get distinct control ids, 10 to 16.
  int id = 10;
  for (auto& c : cases) {
    SCOPED_TRACE(c.What);
    HWND l = MakeList(c.Style, id++);
    // Focus and a pump come first so that the scripted input reaches this list.
    SetFocus(l);
    Pump();
    c.Do(*this, l);
    EXPECT_EQ(Selected(l), c.Expected);
    EXPECT_EQ(SendMessage(l, LB_GETSELCOUNT, 0, 0), LRESULT(c.Expected.size()));
    int items[10];
    // LB_GETSELITEMS gets room for all ten indices and returns how many it wrote, which must equal
    // the selected count.
    EXPECT_EQ(SendMessage(l, LB_GETSELITEMS, 10, reinterpret_cast<LPARAM>(items)), LRESULT(c.Expected.size()));
    EXPECT_GT(Count(LBN_SELCHANGE, l), 0);
    DestroyWindow(l);
    // Advancing the clock keeps the next case's first click from joining this case's last click
    // into a double click.
    THeadlessDisplay::Advance(1000);
  }
}

TEST_F(ListBoxTest, ItemsFromPointsRectanglesAndScrolling)
{
  HWND l = MakeList(WS_VSCROLL);
  // y = 27 lies in row 2 (26 to 38). The low word holds the item, and a high word of 0 means the
  // point is inside the client area.
  LRESULT hit = SendMessage(l, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 2 * 13 + 1));
  EXPECT_EQ(LOWORD(hit), 2);
  EXPECT_EQ(HIWORD(hit), 0);
  hit = SendMessage(l, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 200));
  EXPECT_EQ(HIWORD(hit), 1);  // outside the client area
  TRect r;
  SendMessage(l, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&r));
  // Item 3 starts at 3 * 13 = 39 and ends before 52.
  EXPECT_EQ(r.Top, 39);
  EXPECT_EQ(r.Bottom, 52);
  SendMessage(l, LB_SETTOPINDEX, 4, 0);
  EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 4);
  EXPECT_EQ(LOWORD(SendMessage(l, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 1))), 4);
  // A request for top index 9, with ten items and five rows, is clamped to 10 - 5 = 5.
  SendMessage(l, LB_SETTOPINDEX, 9, 0);
  EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 5);  // no further than a full last page
  // The bar's arrows scroll by one item.
  TRect client;
  GetClientRect(l, &client);
  // x = client.Right + 8 lands on the vertical bar beside the client area and y = 5 on its upper
  // arrow, so the top index goes from 5 to 4.
  ClickAt(l, client.Right + 8, 5);
  EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 4);
  // Deleting above the top keeps the caret and the selection on their items.
  SendMessage(l, LB_SETCURSEL, 6, 0);
  // Removing item 0 shifts item 6 down to index 5, and the selection moves with it.
  SendMessage(l, LB_DELETESTRING, 0, 0);
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 5);
  // The extent is stored as given, even though this list has no horizontal bar style.
  SendMessage(l, LB_SETHORIZONTALEXTENT, 300, 0);
  EXPECT_EQ(SendMessage(l, LB_GETHORIZONTALEXTENT, 0, 0), 300);
}

TEST_F(ListBoxTest, OwnerDrawnListsAskTheParent)
{
  std::vector<UINT> measured, drawn, deleted;
  int compares = 0;
  // Each handler records what the list sends it, sets r as the message's result, and returns true.
  On(WM_MEASUREITEM, [&](UINT, WPARAM, LPARAM l, LRESULT& r) {
    auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
    EXPECT_EQ(mi->CtlType, ODT_LISTBOX);
    measured.push_back(mi->itemID);
    // Heights differ per item: 10 plus the item's index at the time it is measured.
    mi->itemHeight = 10 + mi->itemID;
    r = TRUE;
    return true;
  });
  On(WM_DRAWITEM, [&](UINT, WPARAM, LPARAM l, LRESULT& r) {
    auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(l);
    drawn.push_back(UINT(di->itemData));
    if (di->itemState & ODS_SELECTED)
      drawn.push_back(1000 + di->itemID);
    r = TRUE;
    return true;
  });
  On(WM_DELETEITEM, [&](UINT, WPARAM, LPARAM l, LRESULT& r) {
    deleted.push_back(UINT(reinterpret_cast<DELETEITEMSTRUCT*>(l)->itemData));
    r = TRUE;
    return true;
  });
  On(WM_COMPAREITEM, [&](UINT, WPARAM, LPARAM l, LRESULT& r) {
    auto* ci = reinterpret_cast<COMPAREITEMSTRUCT*>(l);
    ++compares;
    // With no LBS_HASSTRINGS the list keeps no text, so items are ordered by their item data, the
    // LPARAM passed to LB_ADDSTRING.
    r = ci->itemData1 < ci->itemData2 ? -1 : ci->itemData1 > ci->itemData2 ? 1 : 0;
    return true;
  });
  HWND l = Make("ListBox", LBS_OWNERDRAWVARIABLE | LBS_SORT | LBS_NOINTEGRALHEIGHT, 10, 10, 100, 100);
  // Added as 30, 10, 20; sorting through WM_COMPAREITEM puts them in the order 10, 20, 30.
  for (LPARAM data : {30, 10, 20})
    SendMessage(l, LB_ADDSTRING, 0, data);
  EXPECT_GT(compares, 0);
  EXPECT_EQ(SendMessage(l, LB_GETITEMDATA, 0, 0), 10);
  EXPECT_EQ(SendMessage(l, LB_GETITEMDATA, 2, 0), 30);
  EXPECT_EQ(measured.size(), 3u);
  EXPECT_EQ(SendMessage(l, LB_FINDSTRING, -1, 20), 1);  // without texts, by item data
  TRect r;
  SendMessage(l, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
  // The item rectangle is exactly as tall as the height reported for item 1.
  EXPECT_EQ(r.Height(), int(SendMessage(l, LB_GETITEMHEIGHT, 1, 0)));
  SendMessage(l, LB_SETCURSEL, 1, 0);
  drawn.clear();
  RedrawWindow(l, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  // Items are drawn in order of their data, and the selected item 1 adds the marker 1001 straight
  // after its own entry.
  EXPECT_EQ(drawn, (std::vector<UINT>{10, 20, 1001, 30}));
  SendMessage(l, LB_DELETESTRING, 2, 0);
  // Deleting index 2 reports data 30 once. Destroying the list then reports the remaining items,
  // 20 and then 10.
  EXPECT_EQ(deleted, (std::vector<UINT>{30}));
  DestroyWindow(l);
  EXPECT_EQ(deleted, (std::vector<UINT>{30, 20, 10}));
}

TEST_F(ListBoxTest, KeyboardInputCanBeTakenByTheParent)
{
  On(WM_VKEYTOITEM, [&](UINT, WPARAM w, LPARAM, LRESULT& r) {
    r = LOWORD(w) == VK_DOWN ? 7 : -2;  // Down jumps to item 7, everything else is eaten
    return true;
  });
  // LBS_WANTKEYBOARDINPUT makes the list ask its parent through WM_VKEYTOITEM before it acts on a
  // key.
  HWND l = MakeList(LBS_WANTKEYBOARDINPUT);
  SetFocus(l);
  Key(VK_DOWN);
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 7);
  // Home gets -2 back from the parent, so the list does nothing and the selection stays at 7.
  Key(VK_HOME);
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 7);
}

// An owner-drawn list wider than its window: the owner is handed lines as
// wide as the extent and moved by the sideways scroll, so scrolling shows
// the rest of a long line. Laid out right to left, the list starts at the
// right end of its lines and keeps that end in view when they widen.
TEST_F(ListBoxTest, OwnerDrawnLinesScrollSideways)
{
  std::vector<TRect> drawn;
  On(WM_DRAWITEM, [&](UINT, WPARAM, LPARAM l, LRESULT& r) {
    drawn.push_back(reinterpret_cast<DRAWITEMSTRUCT*>(l)->rcItem);
    r = TRUE;
    return true;
  });
  struct Case {
    const char* Name;
    DWORD ExStyle;
    int StartLeft;   // the line's left edge before any scroll
    int ScrollPos;   // the scroll bar's position then
  };
  // Right to left starts scrolled to the far end: the line's left edge sits at -200, with the 200
  // extra pixels off to the left, and the bar position is 200.
  for (const Case& c : {Case{"left to right", 0, 0, 0}, Case{"right to left", WS_EX_RIGHT, -200, 200}}) {
    SCOPED_TRACE(c.Name);
    HWND l = Make("ListBox", LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | WS_HSCROLL, 10, 10, 100,
                  60, "", 1, c.ExStyle);
    SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("une"));
    TRect client;
    GetClientRect(l, &client);
    // The extent is 200 wider than the client, which is how far the line can scroll.
    const int extent = client.Width() + 200;
    SendMessage(l, LB_SETHORIZONTALEXTENT, WPARAM(extent), 0);
    auto lineRect = [&] {
      TRect r;
      SendMessage(l, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
      return r;
    };
    EXPECT_EQ(lineRect().Left, c.StartLeft);
    EXPECT_EQ(lineRect().Width(), extent);
    EXPECT_EQ(GetScrollPos(l, SB_HORZ), c.ScrollPos);
    SendMessage(l, WM_HSCROLL, SB_LINERIGHT, 0);
    const int moved = lineRect().Left;
    // From the start, one line to the right takes the edge below 0. In the right-to-left case the
    // bar is already at its maximum, so the edge stays at -200 or less.
    EXPECT_LT(moved, c.ScrollPos == 0 ? 0 : -199);
    // The bar position equals how far the line's left edge lies left of the client.
    EXPECT_EQ(GetScrollPos(l, SB_HORZ), -moved);
    drawn.clear();
    RedrawWindow(l, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_EQ(drawn.size(), 1u);
    // The owner is handed the same rectangle that LB_GETITEMRECT reports: scrolled, and as wide as
    // the extent.
    EXPECT_EQ(drawn[0], lineRect());
    // Wider lines: the left end stays in view, or the right one.
    SendMessage(l, WM_HSCROLL, c.ScrollPos == 0 ? SB_LEFT : SB_RIGHT, 0);
    // After returning to each direction's starting end, widening by 50 keeps the left edge at 0
    // for left to right. For right to left the right end stays in view, so the edge moves to -(200
    // + 50) = -250.
    SendMessage(l, LB_SETHORIZONTALEXTENT, WPARAM(extent + 50), 0);
    EXPECT_EQ(lineRect().Left, c.ScrollPos == 0 ? 0 : -250);
    DestroyWindow(l);
  }
}

}  // namespace
