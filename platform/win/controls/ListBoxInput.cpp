// The list box's keyboard, mouse and scrolling: caret moves and the
// selection modes, type-ahead search, clicks and drags, the wheel and the
// scroll bars.
#include <algorithm>

#include "platform/base/Clock.h"
#include "platform/base/Utf.h"
#include "platform/win/controls/ListBoxData.h"
#include "platform/win/controls/ListBoxHandlers.h"

using namespace controls;
using namespace controls::listbox;

namespace {

// The caret moves to i by the user; the selection follows the mode.
void UserMove(TListBoxData* l, int i, bool shift, bool ctrl)
{
  if (l->Count() == 0)
    return;
  // A target past either end, as from Page Down near the bottom, stops at the first or last item.
  i = std::clamp(i, 0, l->Count() - 1);
  // In a no-selection list only the caret moves.
  if (l->NoSel()) {
    l->SetCaret(i, true);
    return;
  }
  if (!l->Multi()) {
    // The parent hears LBN_SELCHANGE only when the selected item actually changed.
    bool changed = l->Current != i;
    l->SetCurrent(i);
    l->SetCaret(i, true);
    if (changed)
      l->Notify(LBN_SELCHANGE);
    return;
  }
  if (l->Extended() && !ctrl) {
    // Without Shift the new item becomes the anchor, so the selection is that one item. With Shift
    // the range runs from the old anchor: anchor 3 and Shift+Down from 5 selects 3..6.
    int anchor = shift ? l->AnchorIndex : i;
    // The range from the anchor is the selection.
    l->ClearSelection();
    l->SelectRange(anchor, i, true);
    l->AnchorIndex = anchor;
    l->SetCaret(i, true);
    l->Notify(LBN_SELCHANGE);
    return;
  }
  l->SetCaret(i, true);  // multiple selection and Ctrl: the caret moves alone
}

void ToggleCaret(TListBoxData* l)
{
  int i = l->CaretIndex;
  if (!l->Multi() || !l->Valid(i) || l->NoSel())
    return;
  // Flips the caret item and makes it the anchor for later Shift ranges.
  l->SetSelectedFlag(i, !l->IsSelected(i));
  l->AnchorIndex = i;
  l->RedrawItem(i);
  l->Notify(LBN_SELCHANGE);
}

void TrackTo(TListBoxData* l, int i, bool outside)
{
  (void)outside;
  if (!l->Valid(i) || l->NoSel())
    return;
  if (!l->Multi()) {
    if (l->Current != i) {
      l->SetCurrent(i);
      // Marked so the parent hears LBN_SELCHANGE once, when tracking ends.
      l->SelChangedWhileTracking = true;
    }
    l->SetCaret(i, true);
    return;
  }
  if (l->Extended()) {
    // The range from the anchor follows the pointer.
    int a = l->AnchorIndex;
    int old = l->CaretIndex;
    if (old != i) {
      // The old range is undone and then the new one is applied, with TrackAdds choosing select or
      // deselect. With anchor 2, caret 6 and the pointer at 4, items 2..6 are cleared and 2..4
      // selected again.
      l->SelectRange(a, old, !l->TrackAdds);
      l->SelectRange(a, i, l->TrackAdds);
      l->SelChangedWhileTracking = true;
    }
    l->SetCaret(i, true);
  }
}

}  // namespace

namespace controls::listbox {

void OnKeyDown(TListBoxData* l, WPARAM vk)
{
  HWND hwnd = l->Hwnd;
  int caret = l->CaretIndex;
  // The owner sees each key first. An answer of -2 ends handling, 0 or more moves to that item,
  // and -1, also given when there is no target, falls through to the default keys.
  if (l->Style & LBS_WANTKEYBOARDINPUT) {
    HWND target = NotifyTarget(hwnd);
    LRESULT r = target ? SendMessage(target, WM_VKEYTOITEM, MAKEWPARAM(WORD(vk), WORD(caret)),
                                     reinterpret_cast<LPARAM>(hwnd))
                       : -1;
    if (!IsWindow(hwnd) || r == -2)
      return;
    if (r >= 0) {
      UserMove(l, int(r), false, false);
      return;
    }
  }
  bool shift = KeyIsDown(VK_SHIFT), ctrl = KeyIsDown(VK_CONTROL);
  // A page is one item fewer than the visible rows, so one row stays in view; 10 visible rows take
  // Page Down from 4 to 13. In columns a page is the whole visible count.
  int page = std::max(1, l->VisibleCount() - (l->Columns() ? 0 : 1));
  int rows = l->RowsPerColumn();
  int target = -1;
  switch (vk) {
    case VK_UP: target = caret - 1; break;
    case VK_DOWN: target = caret + 1; break;
    // In columns Left and Right jump one whole column of RowsPerColumn items.
    case VK_LEFT: target = l->Columns() ? caret - rows : caret - 1; break;
    case VK_RIGHT: target = l->Columns() ? caret + rows : caret + 1; break;
    case VK_PRIOR: target = caret - page; break;
    case VK_NEXT: target = caret + page; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = l->Count() - 1; break;
    case VK_SPACE:
      // Without Ctrl, Space in an extended list selects the caret item, or the anchor range with
      // Shift. Otherwise a multiple-selection list toggles the item.
      if (l->Extended() && !ctrl) {
        UserMove(l, caret, shift, false);
      } else if (l->Multi()) {
        ToggleCaret(l);
      }
      return;
    default: return;
  }
  if (l->Count() == 0)
    return;
  UserMove(l, target, shift, ctrl);
}

void OnChar(TListBoxData* l, WPARAM ch)
{
  HWND hwnd = l->Hwnd;
  // String-less owner lists pass each character to the owner. A negative answer drops the
  // character.
  if ((l->Style & LBS_WANTKEYBOARDINPUT) && !l->HasStrings()) {
    HWND target = NotifyTarget(hwnd);
    LRESULT r = target ? SendMessage(target, WM_CHARTOITEM, MAKEWPARAM(WORD(ch), WORD(l->CaretIndex)),
                                     reinterpret_cast<LPARAM>(hwnd))
                       : -1;
    if (!IsWindow(hwnd) || r < 0)
      return;
    UserMove(l, int(r), false, false);
    return;
  }
  if (ch < 0x20 || !l->HasStrings())
    return;
  if (ch == ' ' && l->Multi())
    return;  // Space toggles (WM_KEYDOWN)
  // Type-ahead: characters typed within two seconds of each other make a prefix.
  DWORD now = DWORD(GetTickCount64());
  // The unsigned subtraction keeps the two-second gap right across tick wraparound.
  if (now - l->SearchTime > 2000)
    l->Search.clear();
  l->SearchTime = now;
  std::string c;
  AppendUtf8(c, char32_t(ch));
  // Typing the same single character again leaves Search unchanged and searches for that character
  // alone. A longer prefix starts the search one item before the caret.
  bool repeat = l->Search == c;
  if (!repeat)
    l->Search += c;
  int from = (l->Search.size() > c.size()) ? l->CaretIndex - 1 : l->CaretIndex;
  int found = FindPrefix(l, from, repeat ? c : l->Search, false);
  if (found >= 0)
    UserMove(l, found, false, false);
}

void OnButtonDown(TListBoxData* l, TPoint pt, bool dbl)
{
  HWND hwnd = l->Hwnd;
  // Taking focus runs other code first, so the window is checked before l is used again.
  if (GetFocus() != hwnd)
    SetFocus(hwnd);
  if (!IsWindow(hwnd))
    return;
  bool outside;
  int i = l->ItemAt(pt, outside);
  // Clicks below the last item or outside the client do nothing.
  if (outside || !l->Valid(i))
    return;
  bool shift = KeyIsDown(VK_SHIFT), ctrl = KeyIsDown(VK_CONTROL);
  l->SelChangedWhileTracking = false;
  if (l->NoSel()) {
    l->SetCaret(i, true);
  } else if (!l->Multi()) {
    if (l->Current != i)
      l->SelChangedWhileTracking = true;
    l->SetCurrent(i);
    l->SetCaret(i, true);
  } else if (l->Extended()) {
    // Shift extends from the anchor and replaces the selection unless Ctrl is held too. Ctrl alone
    // flips the item, makes it the anchor and has a drag apply its new state. A plain click
    // selects only that item.
    if (shift) {
      if (!ctrl)
        l->ClearSelection();
      l->SelectRange(l->AnchorIndex, i, true);
      l->TrackAdds = true;
    } else if (ctrl) {
      l->SetSelectedFlag(i, !l->IsSelected(i));
      l->TrackAdds = l->IsSelected(i);
      l->AnchorIndex = i;
      l->RedrawItem(i);
    } else {
      l->ClearSelection();
      l->SetSelectedFlag(i, true);
      l->RedrawItem(i);
      l->AnchorIndex = i;
      l->TrackAdds = true;
    }
    l->SetCaret(i, true);
    l->SelChangedWhileTracking = true;
  } else {
    // In plain multiple selection each click flips one item.
    l->SetSelectedFlag(i, !l->IsSelected(i));
    l->RedrawItem(i);
    l->AnchorIndex = i;
    l->SetCaret(i, true);
    l->SelChangedWhileTracking = true;
  }
  // Capture keeps mouse moves coming after the pointer leaves the list, until release.
  l->Tracking = true;
  SetCapture(hwnd);
  if (dbl) {
    // A double click selects as a click does, then tells the parent.
    l->Tracking = false;
    ReleaseCapture();
    if (!IsWindow(hwnd))
      return;
    // LBN_SELCHANGE goes before LBN_DBLCLK, and each is sent only while the window still exists.
    if (l->SelChangedWhileTracking)
      l->Notify(LBN_SELCHANGE);
    if (IsWindow(hwnd))
      l->Notify(LBN_DBLCLK);
  }
}

void OnMouseMove(TListBoxData* l, TPoint pt)
{
  if (!l->Tracking)
    return;
  // Drags track only in single and extended lists; plain multiple-selection lists select by clicks
  // alone.
  if (!(l->Style & LBS_MULTIPLESEL) || l->Extended()) {
    TRect c = l->Client();
    // Outside the list it scrolls toward the pointer, one item per move.
    if (!l->Columns() && pt.y < 0 && l->Top > 0)
      l->SetTop(l->Top - 1);
    else if (!l->Columns() && pt.y >= c.Bottom && l->Top < l->LastTop())
      l->SetTop(l->Top + 1);
    bool outside;
    // x is held inside the client, so a pointer beside the list still maps to a row.
    int i = l->ItemAt(TPoint(std::clamp(pt.x, 0, std::max(0, c.Right - 1)), pt.y), outside);
    TrackTo(l, i, outside);
  }
}

void OnButtonUp(TListBoxData* l)
{
  if (!l->Tracking)
    return;
  l->Tracking = false;
  HWND hwnd = l->Hwnd;
  if (GetCapture() == hwnd)
    ReleaseCapture();
  if (IsWindow(hwnd) && l->SelChangedWhileTracking) {
    l->SelChangedWhileTracking = false;
    l->Notify(LBN_SELCHANGE);
  }
}

LRESULT OnCaptureChanged(TListBoxData* l, LPARAM lParam)
{
  HWND hwnd = l->Hwnd;
  // Losing capture to another window ends tracking as a release would, reporting any pending
  // change.
  if (l->Tracking && reinterpret_cast<HWND>(lParam) != hwnd) {
    l->Tracking = false;
    if (l->SelChangedWhileTracking) {
      l->SelChangedWhileTracking = false;
      l->Notify(LBN_SELCHANGE);
    }
  }
  return 0;
}

LRESULT OnMouseWheel(TListBoxData* l, WPARAM wParam)
{
  UINT lines = 3;
  SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  // Each whole WHEEL_DELTA notch scrolls the system's wheel lines, or one column in a multi-column
  // list. Part notches are dropped, so a delta of 60 scrolls nothing.
  int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
  if (l->Columns())
    l->SetTop(l->Top - notches * l->RowsPerColumn());
  else
    l->SetTop(l->Top - notches * int(lines));
  return 0;
}

void OnScroll(TListBoxData* l, bool vertical, WORD code, int thumb)
{
  if (vertical && !l->Columns()) {
    int page = std::max(1, l->VisibleCount() - 1);
    int top = l->Top;
    switch (code) {
      case SB_LINEUP: top -= 1; break;
      case SB_LINEDOWN: top += 1; break;
      case SB_PAGEUP: top -= page; break;
      case SB_PAGEDOWN: top += page; break;
      case SB_TOP: top = 0; break;
      // SB_BOTTOM asks for a Top past the end, and SetTop clamps it to LastTop.
      case SB_BOTTOM: top = l->Count(); break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: {
        SCROLLINFO si;
        si.fMask = SIF_TRACKPOS;
        GetScrollInfo(l->Hwnd, SB_VERT, &si);
        // While dragging, the bar's track position is read; the final position comes from the
        // message.
        top = code == SB_THUMBTRACK ? si.nTrackPos : thumb;
        break;
      }
      default: return;
    }
    l->SetTop(top);
    return;
  }
  if (l->Columns()) {
    int rows = l->RowsPerColumn();
    int col = l->Top / rows;
    int cols = std::max(1, l->Client().Width() / std::max(1, l->ColumnWidth));
    switch (code) {
      case SB_LINELEFT: col -= 1; break;
      case SB_LINERIGHT: col += 1; break;
      case SB_PAGELEFT: col -= cols; break;
      case SB_PAGERIGHT: col += cols; break;
      case SB_LEFT: col = 0; break;
      case SB_RIGHT: col = l->Count(); break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: {
        SCROLLINFO si;
        si.fMask = SIF_TRACKPOS;
        GetScrollInfo(l->Hwnd, SB_HORZ, &si);
        col = code == SB_THUMBTRACK ? si.nTrackPos : thumb;
        break;
      }
      default: return;
    }
    // The column index becomes the first item of that column.
    l->SetTop(std::max(0, col) * rows);
    return;
  }
  // Sideways scrolling works in pixels from the left, as the bar shows them, and ScrollFromLeft
  // maps back for right-anchored lists. A line is one average character width.
  int x = l->ScrolledFromLeft(), width = l->Client().Width();
  switch (code) {
    case SB_LINELEFT: x -= l->AveChar; break;
    case SB_LINERIGHT: x += l->AveChar; break;
    case SB_PAGELEFT: x -= width; break;
    case SB_PAGERIGHT: x += width; break;
    case SB_LEFT: x = 0; break;
    case SB_RIGHT: x = l->HorizontalExtent; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO si;
      si.fMask = SIF_TRACKPOS;
      GetScrollInfo(l->Hwnd, SB_HORZ, &si);
      x = code == SB_THUMBTRACK ? si.nTrackPos : thumb;
      break;
    }
    default: return;
  }
  x = std::clamp(x, 0, l->MaxXOffset());
  if (x != l->ScrolledFromLeft()) {
    l->ScrollFromLeft(x);
    l->UpdateScrollBars();
    l->Redraw();
  }
}

}  // namespace controls::listbox
