/*
 * Implements a drop-down-list combo box as a field window plus a "ComboLBox" popup list that holds
 * the items. Its state, TComboData, is attached to the window when WM_NCCREATE arrives and freed
 * when WM_NCDESTROY arrives. Most CB_ messages pass through ToList as the matching LB_ messages.
 * Dropping the list runs DropDown's own modal loop, with the mouse captured, until a choice or a
 * cancel. The loop ends in Close, which tells the parent. The window always stays as tall as its
 * field, and any other height asked for is kept as the dropped list's height.
 */
#include "platform/win/controls/ComboBox.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/base/Clock.h"
#include "platform/base/Utf.h"
#include "platform/win/controls/ControlSupport.h"
#include "platform/win/window/ModalLoop.h"

using namespace controls;

namespace {

struct TComboData {
  HWND Hwnd = nullptr;
  HWND List = nullptr;
  HFONT Font = nullptr;
  // Defaults until Measure reads the font. FieldHeight is always ItemHeight + 8 after Measure.
  int ItemHeight = 13;
  int FieldHeight = 21;
  // The height asked for at creation or by a resize, used as the space for the dropped list
  // including the field.
  int DropHeight = 100;
  // Zero means the list is as wide as the control. CB_GETDROPPEDWIDTH and DroppedRect take the
  // larger of the two.
  int DroppedWidth = 0;
  bool Dropped = false;
  bool Focused = false;
  bool ExtendedUI = false;
  DWORD ListScroll = 0;  // WS_VSCROLL when asked: the dropped list's, never the field's
  std::string Search;
  // The type-ahead prefix and the tick of its last key. A gap of over 2 seconds starts a new
  // prefix.
  DWORD SearchTime = 0;
};

TComboData* ComboOf(HWND hwnd) { return DataOf<TComboData>(hwnd); }

LRESULT ToList(TComboData* c, UINT msg, WPARAM w = 0, LPARAM l = 0) { return SendMessage(c->List, msg, w, l); }

int Count(TComboData* c) { return int(ToList(c, LB_GETCOUNT)); }
// LB_GETCURSEL gives LB_ERR (-1) when nothing is selected, and callers test for a value below
// zero.
int Current(TComboData* c) { return int(ToList(c, LB_GETCURSEL)); }

std::string ItemText(TComboData* c, int i)
{
  LRESULT n = ToList(c, LB_GETTEXTLEN, WPARAM(i));
  // LB_GETTEXTLEN returns LB_ERR for an index out of range, which gives an empty string.
  if (n < 0)
    return std::string();
  // One extra byte for the terminator LB_GETTEXT writes. It is cut off again by the resize.
  std::string s(std::size_t(n) + 1, '\0');
  ToList(c, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(s.data()));
  s.resize(std::size_t(n));
  return s;
}

TRect ButtonRect(TComboData* c)
{
  TRect r;
  GetClientRect(c->Hwnd, &r);
  InflateRect(&r, -2, -2);
  // The button is one scroll-bar width at the right, inside the 2-pixel border. If the control is
  // narrower than that, the button takes the whole inset width: a client 10 wide gives 2 to 8.
  r.Left = std::max(r.Left, r.Right - GetSystemMetrics(SM_CXVSCROLL));
  return r;
}

void Paint(TComboData* c)
{
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(c->Hwnd, &ps);
  if (!dc)
    return;
  HGDIOBJ oldFont = SelectObject(dc, ControlFont(c->Font));
  bool enabled = IsWindowEnabled(c->Hwnd);
  TRect r;
  GetClientRect(c->Hwnd, &r);
  HBRUSH brush = ControlBrush(c->Hwnd, dc, WM_CTLCOLORLISTBOX);
  // The text colour is read after ControlBrush, so it holds whatever colour that call left on the
  // dc.
  COLORREF text = GetTextColor(dc);
  FillRect(dc, &r, enabled ? brush : GetSysColorBrush(COLOR_3DFACE));
  TRect edge = r;
  DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
  TRect button = ButtonRect(c);
  DrawFrameControl(dc, &button, DFC_SCROLL,
                   DFCS_SCROLLCOMBOBOX | (c->Dropped ? (DFCS_PUSHED | DFCS_FLAT) : 0) | (enabled ? 0 : DFCS_INACTIVE));
  TRect field(r.Left + 3, r.Top + 3, button.Left - 1, r.Bottom - 3);
  // The selected text shows highlighted only while the field has focus and the list is closed.
  bool highlight = c->Focused && !c->Dropped;
  if (highlight)
    FillRect(dc, &field, GetSysColorBrush(COLOR_HIGHLIGHT));
  int cur = Current(c);
  if (cur >= 0) {
    std::string s = ItemText(c, cur);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, !enabled ? GetSysColor(COLOR_GRAYTEXT) : highlight ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
    TRect t = field;
    t.Left += 2;
    DrawTextA(dc, s.data(), int(s.size()), &t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
  if (highlight && !HideFocus(c->Hwnd)) {
    // DrawFocusRect draws its dotted pattern with the dc's text and background colours, so they
    // are fixed here after the highlight colours above.
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    DrawFocusRect(dc, &field);
  }
  SelectObject(dc, oldFont);
  EndPaint(c->Hwnd, &ps);
}

void SelectByUser(TComboData* c, int i)
{
  int n = Count(c);
  if (n == 0)
    return;
  // Out-of-range targets stop at the ends. With 5 items, 7 becomes 4 and -2 becomes 0. An empty
  // list does nothing.
  i = std::clamp(i, 0, n - 1);
  // The parent gets CBN_SELCHANGE only when the selection really moves.
  if (i == Current(c))
    return;
  ToList(c, LB_SETCURSEL, WPARAM(i));
  InvalidateRect(c->Hwnd, nullptr, FALSE);
  NotifyParent(c->Hwnd, CBN_SELCHANGE);
}

TRect DroppedRect(TComboData* c)
{
  TRect w;
  GetWindowRect(c->Hwnd, &w);
  int width = std::max(w.Width(), c->DroppedWidth);
  // An empty list is sized as if it had one item.
  int n = std::max(1, Count(c));
  // The list gets the drop height less the field, but never less than one item. The list's height
  // is then 2 more than that, for its border. With DropHeight 100, FieldHeight 21, ItemHeight 13
  // and 3 items, that gives min(79, 39) + 2 = 41.
  int room = std::max(c->ItemHeight, c->DropHeight - c->FieldHeight);
  int height = std::min(room, n * c->ItemHeight) + 2;
  TRect r(w.Left, w.Bottom, w.Left + width, w.Bottom + height);
  MONITORINFO mi;
  // If the list would pass below its monitor's work area, it opens above the field instead.
  if (GetMonitorInfo(MonitorFromPoint(w.TopLeft(), MONITOR_DEFAULTTONEAREST), &mi) && r.Bottom > mi.rcWork.Bottom)
    r = TRect(w.Left, w.Top - height, w.Left + width, w.Top);
  return r;
}

void Close(TComboData* c, bool accept, int before)
{
  HWND hwnd = c->Hwnd;
  c->Dropped = false;
  ShowWindow(c->List, SW_HIDE);
  if (GetCapture() == hwnd)
    ReleaseCapture();
  InvalidateRect(hwnd, nullptr, FALSE);
  // On cancel, the selection goes back to what it was before the drop, since moving over items
  // changed it.
  if (!accept)
    ToList(c, LB_SETCURSEL, WPARAM(before));
  NotifyParent(hwnd, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
  // The parent may destroy the combo box while handling a notification, so each later step first
  // checks that the window still exists.
  if (!IsWindow(hwnd))
    return;
  NotifyParent(hwnd, CBN_CLOSEUP);
  // CBN_SELCHANGE is sent once, at close, and only when an accepted choice differs from the
  // starting one.
  if (IsWindow(hwnd) && accept && Current(c) != before)
    NotifyParent(hwnd, CBN_SELCHANGE);
}

// The list is dropped: a loop of its own follows the mouse over it until a
// choice, a press elsewhere or a key ends it.
void DropDown(TComboData* c)
{
  HWND hwnd = c->Hwnd;
  if (c->Dropped)
    return;
  // The parent may fill the list or destroy the control in CBN_DROPDOWN. So the window is checked
  // again, and the size and selection are read only after.
  NotifyParent(hwnd, CBN_DROPDOWN);
  if (!IsWindow(hwnd))
    return;
  int before = Current(c);
  TRect r = DroppedRect(c);
  // Topmost and not activated, so focus and keys stay with the field.
  SetWindowPos(c->List, HWND_TOPMOST, r.Left, r.Top, r.Width(), r.Height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // Scrolls so the selected item is the first one seen.
  if (before >= 0)
    ToList(c, LB_SETTOPINDEX, WPARAM(before));
  c->Dropped = true;
  InvalidateRect(hwnd, nullptr, FALSE);
  UpdateWindow(c->List);
  // With capture, mouse messages come to the field wherever the pointer is. msg.pt holds screen
  // coordinates.
  SetCapture(hwnd);
  bool accept = false, done = false;
  bool movedSincePress = false;
  TModalLoop loop(hwnd, NoMessageFilter, [&] { return done; });
  MSG msg;
  while (loop.Next(msg)) {
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
      TRect listRect, listClient;
      GetWindowRect(c->List, &listRect);
      TPoint pt = msg.pt;
      ScreenToClient(c->List, &pt);
      GetClientRect(c->List, &listClient);
      bool inClient = listClient.Contains(pt);
      // The wheel scrolls the list without changing the selection.
      if (msg.message == WM_MOUSEWHEEL) {
        SendMessage(c->List, WM_MOUSEWHEEL, msg.wParam, msg.lParam);
        continue;
      }
      if (msg.message == WM_MOUSEMOVE) {
        if (inClient) {
          movedSincePress = true;
          // A nonzero high word from LB_ITEMFROMPOINT means the point lies below the last item.
          // Moving over items selects them as the pointer goes.
          LRESULT hit = ToList(c, LB_ITEMFROMPOINT, 0, MAKELPARAM(WORD(pt.x), WORD(pt.y)));
          if (!HIWORD(std::uintptr_t(hit)) && LOWORD(std::uintptr_t(hit)) != Current(c)) {
            ToList(c, LB_SETCURSEL, LOWORD(std::uintptr_t(hit)));
            UpdateWindow(c->List);
          }
        }
        continue;
      }
      bool down = msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK;
      // A press on the list's frame, such as its scroll bar, goes to the list as a non-client
      // press so it can track the scroll. Capture is taken back afterwards so the drop goes on.
      if (down && listRect.Contains(msg.pt) && !inClient) {
        // The list's scroll bar tracks as usual, then the drop goes on.
        LRESULT hit = SendMessage(c->List, WM_NCHITTEST, 0, MAKELPARAM(WORD(msg.pt.x), WORD(msg.pt.y)));
        SendMessage(c->List, WM_NCLBUTTONDOWN, WPARAM(hit), MAKELPARAM(WORD(msg.pt.x), WORD(msg.pt.y)));
        if (IsWindow(hwnd) && c->Dropped)
          SetCapture(hwnd);
        continue;
      }
      if (down && !inClient) {
        // A press elsewhere (the field included) closes the list unchanged.
        done = true;
        break;
      }
      // Releasing over an item chooses it and ends the drop as accepted.
      if (msg.message == WM_LBUTTONUP && inClient) {
        LRESULT hit = ToList(c, LB_ITEMFROMPOINT, 0, MAKELPARAM(WORD(pt.x), WORD(pt.y)));
        if (!HIWORD(std::uintptr_t(hit))) {
          ToList(c, LB_SETCURSEL, LOWORD(std::uintptr_t(hit)));
          accept = true;
          done = true;
        }
        continue;
      }
      if (msg.message == WM_LBUTTONUP && movedSincePress) {
        continue;
      }
      continue;
    }
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
      int cur = Current(c), n = Count(c);
      switch (msg.wParam) {
        case VK_UP:
        case VK_DOWN:
          // Alt+Up or Alt+Down closes the list and keeps the current item.
          if (KeyIsDown(VK_MENU)) {
            accept = true;
            done = true;
            break;
          }
          if (n)
            ToList(c, LB_SETCURSEL, WPARAM(std::clamp(cur + (msg.wParam == VK_DOWN ? 1 : -1), 0, n - 1)));
          break;
        case VK_HOME: if (n) ToList(c, LB_SETCURSEL, 0); break;
        case VK_END: if (n) ToList(c, LB_SETCURSEL, WPARAM(n - 1)); break;
        case VK_RETURN:
        case VK_F4: accept = true; done = true; break;
        case VK_ESCAPE: done = true; break;
        default: break;
      }
      continue;
    }
    // Key-ups and characters are swallowed so that they reach no other window while the list is
    // open. Other messages, such as paints, are dispatched as usual.
    if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP || msg.message == WM_CHAR || msg.message == WM_SYSCHAR)
      continue;
    DispatchMessage(&msg);
  }
  // Close runs only if the control survived the loop.
  if (IsWindow(hwnd))
    Close(c, accept, before);
}

void TypeAhead(TComboData* c, WPARAM ch)
{
  DWORD now = DWORD(GetTickCount64());
  // The subtraction is unsigned, so it stays correct when the truncated tick count wraps.
  if (now - c->SearchTime > 2000)
    c->Search.clear();
  c->SearchTime = now;
  std::string s;
  AppendUtf8(s, char32_t(ch));
  // Typing the same single character again does not grow the prefix. Instead it moves on to the
  // next item starting with that character.
  bool repeat = c->Search == s;
  if (!repeat)
    c->Search += s;
  // A longer prefix searches from just before the current item so that item can match again. A new
  // or repeated character searches after it. With "Apple", "Apricot" and "Banana" and no
  // selection, 'a' selects Apple, another 'a' selects Apricot, and 'p' then keeps Apricot for
  // "ap".
  int start = c->Search.size() > s.size() ? Current(c) - 1 : Current(c);
  LRESULT found = ToList(c, LB_FINDSTRING, WPARAM(start), reinterpret_cast<LPARAM>((repeat ? s : c->Search).c_str()));
  if (found >= 0)
    SelectByUser(c, int(found));
}

LRESULT ComboMessage(TComboData* c, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace

LRESULT ComboBoxWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
  TComboData* c = ComboOf(hwnd);
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
    // Only the drop-down list is offered: an editable or always-open combo
    // box, or an owner-drawn one, is refused rather than shown wrongly.
    if ((cs->style & 3) != CBS_DROPDOWNLIST || (cs->style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)))
      return FALSE;
    c = new TComboData;
    c->Hwnd = hwnd;
    // The creation height becomes the dropped height. WM_CREATE then shrinks the window to its
    // field.
    c->DropHeight = std::max(cs->cy, 0);
    c->ListScroll = cs->style & WS_VSCROLL;
    SetDataOf(hwnd, c);
    // The scroll bar asked for belongs to the dropped list: on the field's
    // own frame it would stand beside the button as a stray bar.
    SetWindowLongPtr(hwnd, GWL_STYLE, GetWindowLongPtr(hwnd, GWL_STYLE) & ~LONG_PTR(WS_VSCROLL | WS_HSCROLL));
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  if (!c)
    return DefWindowProc(hwnd, msg, wParam, lParam);
  // WM_NCDESTROY is the last message, so the data is detached and freed here. Any later message
  // reaches DefWindowProc through the null check above.
  if (msg == WM_NCDESTROY) {
    SetDataOf(hwnd, nullptr);
    delete c;
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  return ComboMessage(c, msg, wParam, lParam);
}

namespace {

void Measure(TComboData* c)
{
  int ave;
  FontMetrics(c->Font, c->ItemHeight, ave);
  // The field is 8 pixels taller than an item, for example 13 + 8 = 21.
  c->FieldHeight = c->ItemHeight + 8;
}

LRESULT ComboMessage(TComboData* c, UINT msg, WPARAM wParam, LPARAM lParam)
{
  HWND hwnd = c->Hwnd;
  switch (msg) {
    case WM_CREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
      Measure(c);
      DWORD listStyle = WS_POPUP | WS_BORDER | c->ListScroll | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT |
                        ((cs->style & CBS_SORT) ? LBS_SORT : 0) | ((cs->style & CBS_DISABLENOSCROLL) ? LBS_DISABLENOSCROLL : 0);
      // The list is an owned popup, so it can extend beyond the parent dialog. Without it the
      // control cannot be created, and returning -1 fails the creation.
      c->List = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "ComboLBox", "", listStyle, 0, 0, 10, 10, hwnd,
                               nullptr, nullptr, nullptr);
      if (!c->List)
        return -1;
      TRect w;
      GetWindowRect(hwnd, &w);
      // Asking for exactly FieldHeight passes WM_WINDOWPOSCHANGING without touching DropHeight.
      SetWindowPos(hwnd, nullptr, 0, 0, w.Width(), c->FieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_STYLECHANGING:
      // A later style change cannot put a scroll bar on the field either.
      if (wParam == WPARAM(GWL_STYLE) && lParam)
        reinterpret_cast<STYLESTRUCT*>(lParam)->styleNew &= ~DWORD(WS_VSCROLL | WS_HSCROLL);
      return 0;
    case WM_DESTROY:
      if (c->List)
        DestroyWindow(c->List);
      c->List = nullptr;
      return 0;
    case WM_WINDOWPOSCHANGING: {
      // The height asked for is the dropped height; the control keeps its field's.
      auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
      // For example, a resize to 150 keeps the control 21 tall and makes the list's space 150.
      if (wp && !(wp->flags & SWP_NOSIZE) && wp->cy != c->FieldHeight) {
        c->DropHeight = wp->cy;
        wp->cy = c->FieldHeight;
      }
      return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    case WM_PAINT:
      Paint(c);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_CTLCOLORLISTBOX:
      return reinterpret_cast<LRESULT>(ControlBrush(hwnd, reinterpret_cast<HDC>(wParam), WM_CTLCOLORLISTBOX));
    case WM_SETFONT:
      c->Font = reinterpret_cast<HFONT>(wParam);
      Measure(c);
      SendMessage(c->List, WM_SETFONT, wParam, lParam);
      {
        TRect w;
        GetWindowRect(hwnd, &w);
        // DropHeight is saved and restored around the resize to the new field height, so a font
        // change keeps it.
        int drop = c->DropHeight;
        SetWindowPos(hwnd, nullptr, 0, 0, w.Width(), c->FieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        c->DropHeight = drop;
      }
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(c->Font);
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
      c->Focused = true;
      InvalidateRect(hwnd, nullptr, FALSE);
      NotifyParent(hwnd, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      c->Focused = false;
      InvalidateRect(hwnd, nullptr, FALSE);
      NotifyParent(hwnd, CBN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (GetFocus() != hwnd)
        SetFocus(hwnd);
      // Taking focus sends notifications that may destroy the control, so it drops only if the
      // window still exists.
      if (IsWindow(hwnd))
        DropDown(c);
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      bool alt = KeyIsDown(VK_MENU);
      // F4, Alt+Up, Alt+Down, or Down with the extended UI opens the list instead of moving the
      // selection.
      if (wParam == VK_F4 || (alt && (wParam == VK_DOWN || wParam == VK_UP)) ||
          (c->ExtendedUI && wParam == VK_DOWN)) {
        DropDown(c);
        return 0;
      }
      if (msg == WM_SYSKEYDOWN)
        return DefWindowProc(hwnd, msg, wParam, lParam);
      // A page is one item fewer than the drop height holds, and at least one item. 100 / 13 = 7
      // gives 6.
      int cur = Current(c), page = std::max(1, c->DropHeight / std::max(1, c->ItemHeight) - 1);
      switch (wParam) {
        // With nothing selected, Up and Down both select item 0.
        case VK_UP: case VK_LEFT: SelectByUser(c, cur < 0 ? 0 : cur - 1); break;
        case VK_DOWN: case VK_RIGHT: SelectByUser(c, cur + 1); break;
        case VK_PRIOR: SelectByUser(c, cur - page); break;
        case VK_NEXT: SelectByUser(c, cur + page); break;
        case VK_HOME: SelectByUser(c, 0); break;
        case VK_END: SelectByUser(c, Count(c) - 1); break;
        default: break;
      }
      return 0;
    }
    case WM_CHAR:
      // Control characters such as Tab, Enter and Backspace are not searched for.
      if (wParam >= 0x20)
        TypeAhead(c, wParam);
      return 0;
    case WM_MOUSEWHEEL: {
      int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
      // A turn up by one notch (delta +120) moves the selection one item up, and partial turns do
      // nothing.
      if (notches)
        SelectByUser(c, Current(c) - notches);
      return 0;
    }
    case WM_GETTEXT: {
      if (!lParam || wParam == 0)
        return 0;
      int cur = Current(c);
      std::string s = cur >= 0 ? ItemText(c, cur) : std::string();
      // wParam is the buffer size including the terminator. Longer text is cut to wParam - 1
      // bytes, and the count copied is returned.
      std::size_t n = std::min<std::size_t>(wParam - 1, s.size());
      std::memcpy(reinterpret_cast<char*>(lParam), s.data(), n);
      reinterpret_cast<char*>(lParam)[n] = 0;
      return LRESULT(n);
    }
    case WM_GETTEXTLENGTH: {
      int cur = Current(c);
      return cur >= 0 ? ToList(c, LB_GETTEXTLEN, WPARAM(cur)) : 0;
    }
    case WM_SETTEXT: {
      // A drop-down list shows only its items: the text selects the item equal to it.
      LRESULT found = ToList(c, LB_FINDSTRINGEXACT, WPARAM(-1), lParam);
      if (found < 0)
        return CB_ERR;
      ToList(c, LB_SETCURSEL, WPARAM(found));
      InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
    }
    case CB_ADDSTRING: return ToList(c, LB_ADDSTRING, 0, lParam);
    case CB_INSERTSTRING: return ToList(c, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: {
      LRESULT r = ToList(c, LB_DELETESTRING, wParam, 0);
      InvalidateRect(hwnd, nullptr, FALSE);
      return r;
    }
    case CB_RESETCONTENT:
      ToList(c, LB_RESETCONTENT);
      InvalidateRect(hwnd, nullptr, FALSE);
      return CB_OKAY;
    case CB_GETCOUNT: return ToList(c, LB_GETCOUNT);
    case CB_GETCURSEL: return ToList(c, LB_GETCURSEL);
    case CB_SETCURSEL: {
      LRESULT r = ToList(c, LB_SETCURSEL, wParam);
      InvalidateRect(hwnd, nullptr, FALSE);
      return r;
    }
    case CB_GETLBTEXT: return ToList(c, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN: return ToList(c, LB_GETTEXTLEN, wParam);
    case CB_FINDSTRING: return ToList(c, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT: return ToList(c, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_SELECTSTRING: {
      LRESULT found = ToList(c, LB_FINDSTRING, wParam, lParam);
      if (found >= 0) {
        ToList(c, LB_SETCURSEL, WPARAM(found));
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return found;
    }
    case CB_GETITEMDATA: return ToList(c, LB_GETITEMDATA, wParam);
    case CB_SETITEMDATA: return ToList(c, LB_SETITEMDATA, wParam, lParam) == LB_ERR ? CB_ERR : CB_OKAY;
    case CB_SETITEMHEIGHT:
      if (int(wParam) == -1) {
        // Index -1 sets the field: an item height of 15 makes the field 23, and DropHeight
        // survives the resize as in WM_SETFONT.
        c->FieldHeight = std::max(1, int(LOWORD(std::uintptr_t(lParam)))) + 8;
        TRect w;
        GetWindowRect(hwnd, &w);
        int drop = c->DropHeight;
        SetWindowPos(hwnd, nullptr, 0, 0, w.Width(), c->FieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        c->DropHeight = drop;
        return CB_OKAY;
      }
      c->ItemHeight = std::max(1, int(LOWORD(std::uintptr_t(lParam))));
      return ToList(c, LB_SETITEMHEIGHT, 0, lParam) == LB_ERR ? CB_ERR : CB_OKAY;
    // For the field this returns FieldHeight - 8, the reverse of CB_SETITEMHEIGHT with -1.
    case CB_GETITEMHEIGHT: return int(wParam) == -1 ? c->FieldHeight - 8 : ToList(c, LB_GETITEMHEIGHT, 0);
    case CB_SHOWDROPDOWN:
      // Opening runs the whole modal drop, so this returns only after the list has closed again.
      if (wParam && !c->Dropped)
        DropDown(c);
      return TRUE;
    case CB_GETDROPPEDSTATE: return c->Dropped;
    case CB_GETDROPPEDCONTROLRECT:
      if (lParam)
        *reinterpret_cast<TRect*>(lParam) = DroppedRect(c);
      return TRUE;
    case CB_SETDROPPEDWIDTH: c->DroppedWidth = int(wParam); return c->DroppedWidth;
    case CB_GETDROPPEDWIDTH: {
      TRect w;
      GetWindowRect(hwnd, &w);
      // Never narrower than the control itself.
      return std::max(w.Width(), c->DroppedWidth);
    }
    case CB_SETEXTENDEDUI: c->ExtendedUI = wParam != 0; return CB_OKAY;
    case CB_GETEXTENDEDUI: return c->ExtendedUI;
    case CB_GETTOPINDEX: return ToList(c, LB_GETTOPINDEX);
    case CB_SETTOPINDEX: return ToList(c, LB_SETTOPINDEX, wParam) == LB_ERR ? CB_ERR : CB_OKAY;
    case CB_GETHORIZONTALEXTENT: return ToList(c, LB_GETHORIZONTALEXTENT);
    case CB_SETHORIZONTALEXTENT: ToList(c, LB_SETHORIZONTALEXTENT, wParam); return 0;
    case CB_LIMITTEXT:
    case CB_GETEDITSEL:
    case CB_SETEDITSEL: return CB_ERR;  // a drop-down list has no edit field
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace
