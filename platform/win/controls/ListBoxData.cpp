/*
 * Holds the state of one list box and keeps it consistent. It stores the items, or for no-data
 * lists only a count and selection flags, along with the selection, the caret and anchor indices,
 * the top item and the sideways scroll. Geometry methods turn indices into client rectangles and
 * back for three layouts: fixed-height rows, owner-measured variable rows and columns of
 * RowsPerColumn items. Inserts and deletes shift Current, CaretIndex and AnchorIndex so they keep
 * naming the same items. Vertical scrolling goes through SetTop, which clamps to LastTop before it
 * updates the bars and redraws. The owner is asked through WM_MEASUREITEM, WM_COMPAREITEM and
 * WM_DELETEITEM, sent to NotifyTarget.
 */
#include "platform/win/controls/ListBoxData.h"

#include <algorithm>

namespace controls {

TListBoxData::TListBoxData(HWND hwnd, DWORD style) : Hwnd(hwnd), Style(style)
{
  // Owner-draw lists without texts cannot sort by text: they sort through
  // WM_COMPAREITEM. No-data lists need fixed heights.
  if (Style & LBS_OWNERDRAWVARIABLE)
    Style &= ~LBS_OWNERDRAWFIXED;
  // UpdateScrollBars only touches the bars recorded here from the creation style.
  HadVScroll = style & WS_VSCROLL;
  HadHScroll = style & WS_HSCROLL;
  FontMetrics(Font, ItemHeight, AveChar);
  // Columns start sixteen average character widths wide, e.g. 96 pixels when AveChar is 6.
  ColumnWidth = AveChar * 16;
}

bool TListBoxData::IsSelected(int i) const
{
  if (!Valid(i))
    return false;
  // In a single-selection list only Current counts as selected, and the items' Selected flags are
  // not read.
  if (!Multi())
    return i == Current;
  // The no-data flags grow only on first write, so an index past the vector's end reads as
  // unselected.
  if (NoData())
    return std::size_t(i) < NoDataSelected.size() && NoDataSelected[std::size_t(i)];
  return Items[std::size_t(i)].Selected;
}

void TListBoxData::SetSelectedFlag(int i, bool on)
{
  if (!Valid(i) || !Multi())
    return;
  if (NoData()) {
    // On first write the flags grow to the whole count, and the new entries start unselected.
    if (NoDataSelected.size() < std::size_t(NoDataCount))
      NoDataSelected.resize(std::size_t(NoDataCount), 0);
    NoDataSelected[std::size_t(i)] = on;
  } else {
    Items[std::size_t(i)].Selected = on;
  }
}

int TListBoxData::HeightOf(int i) const
{
  // Variable lists use each item's measured height and the other layouts use ItemHeight, never
  // less than 1 pixel either way.
  if (Variable() && Valid(i))
    return std::max(1, Items[std::size_t(i)].Height);
  return std::max(1, ItemHeight);
}

TRect TListBoxData::Client() const
{
  TRect r;
  GetClientRect(Hwnd, &r);
  return r;
}

// Counts the whole rows that fit the client height, at least one. For example, a 100-pixel client
// with 13-pixel items gives 7 rows.
int TListBoxData::RowsPerColumn() const { return std::max(1, Client().Height() / std::max(1, ItemHeight)); }

int TListBoxData::VisibleCount() const
{
  TRect c = Client();
  if (Columns())
    return RowsPerColumn() * std::max(1, c.Width() / std::max(1, ColumnWidth));
  if (!Variable())
    return std::max(1, c.Height() / std::max(1, ItemHeight));
  // Counts items from Top until the next one would overflow the client. A first item taller than
  // the client still counts as one.
  int h = 0, n = 0;
  for (int i = Top; i < Count(); ++i) {
    h += HeightOf(i);
    if (h > c.Height())
      break;
    ++n;
  }
  return std::max(1, n);
}

bool TListBoxData::ItemRect(int i, TRect& r) const
{
  // Index 0 of an empty list still gets the first row's rectangle.
  if (!Valid(i) && !(i == 0 && Count() == 0))
    return false;
  TRect c = Client();
  if (Columns()) {
    int rows = RowsPerColumn();
    // Columns count from the one holding Top. With 7 rows, Top 14 and i 23, col is 3 - 2 = 1 and
    // row is 2. An item left of the view gets a negative column.
    int col = (i / rows) - (Top / rows);
    int row = i % rows;
    r = TRect(col * ColumnWidth, row * ItemHeight, (col + 1) * ColumnWidth, (row + 1) * ItemHeight);
    return true;
  }
  int y = 0;
  if (Variable()) {
    // Items above Top get negative offsets, made from the sum of the heights between them and Top.
    if (i >= Top)
      for (int k = Top; k < i; ++k)
        y += HeightOf(k);
    else
      for (int k = i; k < Top; ++k)
        y -= HeightOf(k);
  } else {
    y = (i - Top) * ItemHeight;
  }
  r = TRect(0, y, c.Right, y + HeightOf(i));
  // Owner-drawn rows are at least as wide as the horizontal extent and shift left by the sideways
  // scroll, so they can start left of the client.
  if (OwnerDraw()) {
    // The owner draws the whole width of the lines, scrolled sideways.
    r.Right = std::max(c.Right, HorizontalExtent);
    OffsetRect(&r, -ScrolledFromLeft(), 0);
  }
  return true;
}

bool TListBoxData::RightAnchored() const
{
  return OwnerDraw() && !Columns() && (GetWindowLongPtr(Hwnd, GWL_EXSTYLE) & WS_EX_RIGHT);
}

int TListBoxData::MaxXOffset() const { return std::max(0, HorizontalExtent - Client().Width()); }

int TListBoxData::ScrolledFromLeft() const
{
  int x = std::clamp(XOffset, 0, MaxXOffset());
  // With an extent of 500 and a 300-pixel client, MaxXOffset is 200, so a right-anchored XOffset
  // of 50 is 150 from the left. ScrollFromLeft does the inverse.
  return RightAnchored() ? MaxXOffset() - x : x;
}

void TListBoxData::ScrollFromLeft(int x)
{
  x = std::clamp(x, 0, MaxXOffset());
  XOffset = RightAnchored() ? MaxXOffset() - x : x;
}

int TListBoxData::ItemAt(TPoint pt, bool& outside) const
{
  TRect c = Client();
  outside = !c.Contains(pt);
  // An empty list answers index 0, and outside then only tells whether pt lies in the client.
  if (Count() == 0)
    return 0;
  if (Columns()) {
    int rows = RowsPerColumn();
    int col = std::max(0, pt.x) / std::max(1, ColumnWidth);
    int row = std::clamp(pt.y / std::max(1, ItemHeight), 0, rows - 1);
    // The column under x is counted from the first visible column. Past the last item the answer
    // is the last item, marked outside.
    int i = (Top / rows + col) * rows + row;
    if (i >= Count()) {
      outside = true;
      i = Count() - 1;
    }
    return i;
  }
  int y = 0, i = Top;
  // Above the client the answer is the item just above Top, so a drag upward can reach it.
  if (pt.y < 0) {
    outside = true;
    return std::max(0, Top - 1);
  }
  for (; i < Count(); ++i) {
    int h = HeightOf(i);
    if (pt.y < y + h)
      return i;
    y += h;
  }
  outside = true;
  return Count() - 1;
}

int TListBoxData::LastTop() const
{
  int n = Count();
  if (n == 0)
    return 0;
  if (Columns()) {
    int rows = RowsPerColumn();
    int cols = std::max(1, Client().Width() / std::max(1, ColumnWidth));
    // Top may go only as far as puts the last column in the rightmost visible one. For example, 50
    // items in 7 rows make 8 columns; with 3 visible, Top is 35.
    int totalCols = (n + rows - 1) / rows;
    return std::max(0, totalCols - cols) * rows;
  }
  if (!Variable())
    return std::max(0, n - std::max(1, Client().Height() / std::max(1, ItemHeight)));
  int h = 0, height = Client().Height();
  // Heights are summed from the end. The first item that overflows puts Top at the item after it,
  // so the last items fill the client. If every item fits, Top is 0.
  for (int i = n - 1; i >= 0; --i) {
    h += HeightOf(i);
    if (h > height)
      return std::min(n - 1, i + 1);
  }
  return 0;
}

void TListBoxData::Measure(int i)
{
  if (!Variable() || !Valid(i))
    return;
  MEASUREITEMSTRUCT mi;
  mi.CtlType = ODT_LISTBOX;
  mi.CtlID = UINT(GetWindowLongPtr(Hwnd, GWL_ID));
  mi.itemID = UINT(i);
  // The owner starts from ItemHeight and may change itemHeight. The client width goes in
  // itemWidth.
  mi.itemHeight = UINT(ItemHeight);
  mi.itemWidth = UINT(Client().Width());
  mi.itemData = HasStrings() ? Items[std::size_t(i)].Data : Items[std::size_t(i)].Data;
  if (HWND target = NotifyTarget(Hwnd))
    SendMessage(target, WM_MEASUREITEM, mi.CtlID, reinterpret_cast<LPARAM>(&mi));
  // The index is checked again because the sent message runs the owner's code first. The stored
  // height is kept within 1..255.
  if (Valid(i))
    Items[std::size_t(i)].Height = std::clamp(int(mi.itemHeight), 1, 255);
}

int TListBoxData::SortedPlace(const std::string& text, ULONG_PTR data)
{
  // After the last item not greater than the new one, so equal items keep
  // the order they came in.
  int lo = 0, hi = int(Items.size());
  // A binary search finds the first item greater than the new one. Text lists compare without
  // case; otherwise the owner compares, with itemID2 -1 standing for the new item. With no owner
  // every item compares equal, so the new item goes last.
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    int cmp;
    if (HasStrings()) {
      cmp = CompareTextNoCase(Items[std::size_t(mid)].Text, text);
    } else {
      COMPAREITEMSTRUCT ci;
      ci.CtlType = ODT_LISTBOX;
      ci.CtlID = UINT(GetWindowLongPtr(Hwnd, GWL_ID));
      ci.hwndItem = Hwnd;
      ci.itemID1 = UINT(mid);
      ci.itemData1 = Items[std::size_t(mid)].Data;
      ci.itemID2 = UINT(-1);
      ci.itemData2 = data;
      ci.dwLocaleId = 0x040C;
      HWND target = NotifyTarget(Hwnd);
      cmp = target ? int(SendMessage(target, WM_COMPAREITEM, ci.CtlID, reinterpret_cast<LPARAM>(&ci))) : 0;
    }
    if (cmp <= 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

int TListBoxData::Insert(int at, const std::string& text, ULONG_PTR data)
{
  // No-data lists keep no item storage, so they refuse inserts.
  if (NoData())
    return int(LB_ERR);
  if (Items.size() >= 0x7FFFFFF)
    return int(LB_ERRSPACE);
  // Any out-of-range position, -1 included, appends.
  if (at < 0 || at > int(Items.size()))
    at = int(Items.size());
  TListItem item;
  if (HasStrings())
    item.Text = text;
  else
    item.Data = data;
  Items.insert(Items.begin() + at, std::move(item));
  // Indices at or after the insert point move up one so they keep naming the same items. A Current
  // of -1 never moves, and the caret and anchor stay at 0 for a first item.
  if (Current >= at)
    ++Current;
  if (CaretIndex >= at && Count() > 1)
    ++CaretIndex;
  if (AnchorIndex >= at && Count() > 1)
    ++AnchorIndex;
  Measure(at);
  return at;
}

void TListBoxData::SendDeleteItem(int i)
{
  if (NoData() || !Valid(i))
    return;
  ULONG_PTR data = Items[std::size_t(i)].Data;
  // An item that is not owner-drawn gets WM_DELETEITEM only if it carries a nonzero data value.
  if (!OwnerDraw() && data == 0)
    return;
  DELETEITEMSTRUCT di;
  di.CtlType = ODT_LISTBOX;
  di.CtlID = UINT(GetWindowLongPtr(Hwnd, GWL_ID));
  di.itemID = UINT(i);
  di.hwndItem = Hwnd;
  di.itemData = data;
  if (HWND target = NotifyTarget(Hwnd))
    SendMessage(target, WM_DELETEITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
}

int TListBoxData::Delete(int i)
{
  if (!Valid(i) || NoData())
    return int(LB_ERR);
  SendDeleteItem(i);
  // The owner's handler may have changed the list, so the index is checked again before erasing.
  if (!Valid(i))
    return int(LB_ERR);
  Items.erase(Items.begin() + i);
  // Deleting the selected item leaves no selection, and later indices shift down.
  if (Current == i)
    Current = -1;
  else if (Current > i)
    --Current;
  // The caret and anchor follow later items down. They step back one when they sat on a deleted
  // last item, never going below 0.
  if (CaretIndex > i || (CaretIndex == i && CaretIndex >= Count()))
    CaretIndex = std::max(0, CaretIndex - 1);
  if (AnchorIndex > i || (AnchorIndex == i && AnchorIndex >= Count()))
    AnchorIndex = std::max(0, AnchorIndex - 1);
  // Fewer items can lower LastTop, so Top is clamped again.
  Top = std::clamp(Top, 0, LastTop());
  return Count();
}

void TListBoxData::Reset()
{
  for (int i = Count() - 1; i >= 0; --i)
    SendDeleteItem(i);
  Items.clear();
  NoDataCount = 0;
  NoDataSelected.clear();
  Current = -1;
  CaretIndex = AnchorIndex = Top = 0;
  XOffset = 0;
}

void TListBoxData::RedrawItem(int i)
{
  TRect r;
  if (ItemRect(i, r))
    InvalidateRect(Hwnd, &r, TRUE);
}

void TListBoxData::SetCurrent(int i)
{
  if (!Valid(i))
    i = -1;
  if (Current == i)
    return;
  // The old selection, the old caret and the new item are invalidated. Selecting also puts the
  // caret and anchor on i, while clearing with -1 leaves them where they are.
  RedrawItem(Current);
  Current = i;
  if (i >= 0) {
    RedrawItem(CaretIndex);
    CaretIndex = AnchorIndex = i;
  }
  RedrawItem(i);
}

void TListBoxData::SelectRange(int a, int b, bool on)
{
  // The ends may come in either order and are cut to the list. Only items whose state actually
  // changes are redrawn.
  if (a > b)
    std::swap(a, b);
  a = std::max(a, 0);
  b = std::min(b, Count() - 1);
  for (int i = a; i <= b; ++i)
    if (IsSelected(i) != on) {
      SetSelectedFlag(i, on);
      RedrawItem(i);
    }
}

void TListBoxData::ClearSelection() { SelectRange(0, Count() - 1, false); }

void TListBoxData::SetCaret(int i, bool scroll)
{
  if (!Valid(i))
    return;
  if (CaretIndex != i) {
    RedrawItem(CaretIndex);
    CaretIndex = i;
    RedrawItem(i);
  }
  if (scroll)
    MakeVisible(i);
}

bool TListBoxData::MakeVisible(int i)
{
  if (!Valid(i))
    return false;
  int top = Top;
  if (Columns()) {
    int rows = RowsPerColumn();
    int cols = std::max(1, Client().Width() / std::max(1, ColumnWidth));
    int col = i / rows, first = Top / rows;
    // Scrolls by whole columns so the item's column becomes the first or the last visible one.
    if (col < first)
      top = col * rows;
    else if (col >= first + cols)
      top = (col - cols + 1) * rows;
  } else if (i < Top) {
    top = i;
  } else if (Variable()) {
    int h = 0, height = Client().Height();
    // Heights are summed from i back to Top. Once they overflow, Top becomes the item after the
    // overflow, which leaves i at the bottom.
    for (int k = i; k >= Top; --k) {
      h += HeightOf(k);
      if (h > height) {
        top = std::min(i, k + 1);
        break;
      }
    }
  } else if (i >= Top + VisibleCount()) {
    // The item becomes the last whole visible row.
    top = i - VisibleCount() + 1;
  }
  if (top == Top)
    return false;
  SetTop(top);
  return true;
}

void TListBoxData::SetTop(int top)
{
  top = std::clamp(top, 0, LastTop());
  // Top is rounded down to the start of a column, e.g. 17 becomes 14 with 7 rows.
  if (Columns())
    top -= top % RowsPerColumn();
  if (top == Top)
    return;
  Top = top;
  UpdateScrollBars();
  Redraw();
}

void TListBoxData::UpdateScrollBars()
{
  if (Columns()) {
    // A multi-column list scrolls only sideways, by columns. The range is the column count minus
    // one and the page is the number of visible columns.
    if (!HadHScroll)
      return;
    int rows = RowsPerColumn();
    int cols = std::max(1, Client().Width() / std::max(1, ColumnWidth));
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | ((Style & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0);
    si.nMin = 0;
    si.nMax = std::max(0, (Count() + rows - 1) / rows - 1);
    si.nPage = UINT(cols);
    si.nPos = Top / rows;
    SetScrollInfo(Hwnd, SB_HORZ, &si, TRUE);
    return;
  }
  if (HadVScroll) {
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | ((Style & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0);
    si.nMin = 0;
    si.nMax = std::max(0, Count() - 1);
    // A page of as many items as fit; a variable list counts from the top.
    si.nPage = UINT(Count() == 0 ? 1 : Variable() ? std::max(1, LastTop() == 0 ? Count() : VisibleCount()) : std::max(1, Client().Height() / std::max(1, ItemHeight)));
    si.nPos = Top;
    SetScrollInfo(Hwnd, SB_VERT, &si, TRUE);
  }
  if (HadHScroll) {
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | ((Style & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0);
    si.nMin = 0;
    si.nMax = std::max(0, HorizontalExtent - 1);
    si.nPage = UINT(std::max(1, Client().Width()));
    // XOffset is clamped here too, because the extent or the client width may have shrunk.
    XOffset = std::clamp(XOffset, 0, MaxXOffset());
    si.nPos = ScrolledFromLeft();
    SetScrollInfo(Hwnd, SB_HORZ, &si, TRUE);
  }
}

void TListBoxData::Notify(WORD code)
{
  // Focus notices always go to the parent; every other code needs LBS_NOTIFY.
  if (code == LBN_SETFOCUS || code == LBN_KILLFOCUS || (Style & LBS_NOTIFY))
    NotifyParent(Hwnd, code);
}

}  // namespace controls
