// The edit control's window procedure: the dispatch of the window messages,
// their handlers, the changes the user makes and the clipboard, over TEditData.
#include "platform/win/controls/Edit.h"

#include <algorithm>
#include <cstring>

#include "platform/base/Utf.h"
#include "platform/win/controls/EditData.h"
#include "platform/win/controls/EditHandlers.h"

using namespace controls;
using namespace controls::edit;

namespace {

// EditWndProc treats a null result as a window with no control data yet and passes such messages
// to DefWindowProc.
TEditData* EditOf(HWND hwnd) { return DataOf<TEditData>(hwnd); }

// Takes bytes SelMin to SelMax, whichever way the selection runs: with anchor 7 and caret 3 it
// takes bytes 3 to 6, four bytes.
std::string Selected(TEditData* e) { return e->Text.substr(std::size_t(e->SelMin()), std::size_t(e->SelMax() - e->SelMin())); }

void SetFontOf(TEditData* e, HFONT font, bool redraw)
{
  e->Font = font;
  // The metrics come first because Relayout, the format rect and the caret height all read
  // LineHeight.
  FontMetrics(font, e->LineHeight, e->AveChar);
  e->Relayout();
  if (e->Focused) {
    // A caret keeps the height it was created with, so a new font needs a new caret. Only the
    // focused control owns one.
    DestroyCaret();
    CreateCaret(e->Hwnd, nullptr, 1, e->LineHeight);
    ShowCaret(e->Hwnd);
  }
  e->ScrollCaretIntoView();
  e->UpdateScrollBars();
  e->PlaceCaret();
  // redraw is the low word of WM_SETFONT's lParam.
  if (redraw)
    e->Invalidate();
}

LRESULT OnSize(TEditData* e)
{
  // Layout comes first because the format rect and the wrap width follow the client size, and
  // scrolling then works on the new lines.
  e->Relayout();
  e->ScrollCaretIntoView();
  e->UpdateScrollBars();
  e->Invalidate();
  e->PlaceCaret();
  return 0;
}

LRESULT OnStyleChanged(TEditData* e, WPARAM wParam)
{
  HWND hwnd = e->Hwnd;
  if (wParam == WPARAM(GWL_STYLE)) {
    // The ES_MULTILINE bit from creation is kept, so a style change can never turn a single line
    // into a multi-line edit or back.
    e->Style = DWORD(GetWindowLongPtr(hwnd, GWL_STYLE)) | (e->Style & ES_MULTILINE);
    e->Relayout();
    e->Invalidate();
  } else if (wParam == WPARAM(GWL_EXSTYLE)) {
    // RightAligned only counts in AlignOffset when the style has neither ES_CENTER nor ES_RIGHT.
    e->RightAligned = GetWindowLongPtr(hwnd, GWL_EXSTYLE) & WS_EX_RIGHT;
    e->Relayout();
    e->Invalidate();
    e->PlaceCaret();
  }
  return 0;
}

LRESULT OnSetText(TEditData* e, LPARAM lParam)
{
  // A null lParam clears the text. Prepared normalises line ends and case, and stops at a zero
  // byte.
  std::string text = lParam ? e->Prepared(reinterpret_cast<const char*>(lParam)) : std::string();
  if (e->Limit < 0x7FFFFFFF)
    text.resize(CutAtCharBoundary(text, e->Limit).size());
  e->Text = text;
  // Caret, selection, scroll and undo are reset, since the old positions may not exist in the new
  // text.
  e->Anchor = e->Caret = 0;
  e->FirstLine = 0;
  e->XOffset = 0;
  e->CanUndo = false;
  e->TypingEnd = -1;
  e->Modified = false;
  e->Relayout();
  // A multi-line edit stays quiet when its whole text is set.
  Changed(e, !e->Multi());
  return TRUE;
}

LRESULT OnGetText(TEditData* e, WPARAM wParam, LPARAM lParam)
{
  // wParam is the buffer size including the terminating zero, so a zero-size buffer gets nothing.
  if (!lParam || wParam == 0)
    return 0;
  // One byte is kept for the terminator: with a buffer of 6 and the text "hello world", 5 bytes
  // are copied, byte 5 is set to 0, and 5 is returned.
  std::size_t n = CutAtCharBoundary(e->Text, wParam - 1).size();
  std::memcpy(reinterpret_cast<char*>(lParam), e->Text.data(), n);
  reinterpret_cast<char*>(lParam)[n] = 0;
  return LRESULT(n);
}

LRESULT OnGetDlgCode(TEditData* e)
{
  LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  // Enter and Tab then reach a multi-line edit instead of being taken by the dialog.
  if (e->Multi())
    code |= DLGC_WANTALLKEYS;
  return code;
}

LRESULT OnSetFocus(TEditData* e)
{
  HWND hwnd = e->Hwnd;
  // Focused is set first, because PlaceCaret does nothing while it is false.
  e->Focused = true;
  CreateCaret(hwnd, nullptr, 1, e->LineHeight);
  e->PlaceCaret();
  ShowCaret(hwnd);
  e->Invalidate();
  NotifyParent(hwnd, EN_SETFOCUS);
  return 0;
}

LRESULT OnKillFocus(TEditData* e)
{
  HWND hwnd = e->Hwnd;
  e->Focused = false;
  // Losing focus also ends any mouse drag selection.
  e->Tracking = false;
  DestroyCaret();
  e->Invalidate();
  NotifyParent(hwnd, EN_KILLFOCUS);
  return 0;
}

LRESULT OnUndo(TEditData* e)
{
  if (!e->CanUndo)
    return FALSE;
  e->Undo();
  Changed(e, true);
  return TRUE;
}

LRESULT EditMessage(TEditData* e, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace

namespace controls::edit {

bool ReadOnly(TEditData* e) { return GetWindowLongPtr(e->Hwnd, GWL_STYLE) & ES_READONLY; }

// After a change the user made: the parent hears EN_UPDATE before the
// control shows it and EN_CHANGE after.
void Changed(TEditData* e, bool notify)
{
  // The handle is kept because the parent's EN_UPDATE handler may destroy the window. After the
  // IsWindow check, e is no longer touched.
  HWND hwnd = e->Hwnd;
  e->ScrollCaretIntoView();
  e->UpdateScrollBars();
  if (notify)
    NotifyParent(hwnd, EN_UPDATE);
  if (!IsWindow(hwnd))
    return;
  e->Invalidate();
  e->PlaceCaret();
  if (notify)
    NotifyParent(hwnd, EN_CHANGE);
}

void UserReplace(TEditData* e, const std::string& text, bool typing)
{
  HWND hwnd = e->Hwnd;
  // Replace returns false when the limit cut the inserted text. EN_MAXTEXT then follows EN_CHANGE,
  // and only if the window still exists.
  bool complete = e->Replace(e->Prepared(text), true, typing);
  Changed(e, true);
  if (!complete && IsWindow(hwnd))
    NotifyParent(hwnd, EN_MAXTEXT);
}

void Copy(TEditData* e)
{
  // A password edit never copies, and neither does an empty selection.
  if (e->Password || e->SelMin() == e->SelMax())
    return;
  if (!OpenClipboard(e->Hwnd))
    return;
  EmptyClipboard();
  std::string text = Selected(e);
  // CF_TEXT needs a movable global block, one byte longer for the terminator. After a successful
  // SetClipboardData the clipboard owns the block, so it is only freed here when the lock fails.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  if (block) {
    if (char* p = static_cast<char*>(GlobalLock(block))) {
      std::memcpy(p, text.c_str(), text.size() + 1);
      GlobalUnlock(block);
      SetClipboardData(CF_TEXT, block);
    } else {
      GlobalFree(block);
    }
  }
  CloseClipboard();
}

void Paste(TEditData* e)
{
  if (ReadOnly(e) || !OpenClipboard(e->Hwnd))
    return;
  std::string text;
  if (HANDLE h = GetClipboardData(CF_TEXT)) {
    if (const char* p = static_cast<const char*>(GlobalLock(h))) {
      // The length is bounded by GlobalSize, so a block with no terminating zero is not read past
      // its end.
      std::size_t size = GlobalSize(h);
      text.assign(p, strnlen(p, size));
      GlobalUnlock(h);
    }
  }
  CloseClipboard();
  // When the clipboard has no CF_TEXT data, or only empty text, nothing changes.
  if (!text.empty())
    UserReplace(e, text, false);
}

void Clear(TEditData* e)
{
  if (ReadOnly(e) || e->SelMin() == e->SelMax())
    return;
  // Replacing the selection with nothing deletes it as one undoable change.
  UserReplace(e, std::string(), false);
}

}  // namespace controls::edit

LRESULT EditWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
  TEditData* e = EditOf(hwnd);
  // WM_NCCREATE comes before any data exists, so the data is created here.
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
    DWORD style = DWORD(cs->style);
    // A multi-line edit with a horizontal bar, and every single line, scrolls sideways.
    if ((style & ES_MULTILINE) && (style & WS_HSCROLL))
      style |= ES_AUTOHSCROLL;
    e = new TEditData(hwnd, style);
    e->RightAligned = cs->dwExStyle & WS_EX_RIGHT;
    SetDataOf(hwnd, e);
    // Values up to 0xFFFF in lpszName are resource ordinals, not strings.
    if (cs->lpszName && reinterpret_cast<std::uintptr_t>(cs->lpszName) > 0xFFFF)
      e->Text = e->Prepared(cs->lpszName);
    // The text lives here, not in the window record.
    return TRUE;
  }
  if (!e)
    return DefWindowProc(hwnd, msg, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    // The pointer is cleared before the delete, so any later message falls through to
    // DefWindowProc.
    SetDataOf(hwnd, nullptr);
    delete e;
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  return EditMessage(e, msg, wParam, lParam);
}

namespace {

LRESULT EditMessage(TEditData* e, UINT msg, WPARAM wParam, LPARAM lParam)
{
  switch (msg) {
    // The window.
    case WM_CREATE:
      e->Relayout();
      e->UpdateScrollBars();
      return 0;
    case WM_SIZE: return OnSize(e);
    case WM_STYLECHANGED: return OnStyleChanged(e, wParam);
    case WM_PAINT:
      controls::edit::Paint(e);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // painted with the parent's brush in WM_PAINT
    case WM_ENABLE:
      e->Invalidate();
      return 0;
    case WM_GETDLGCODE: return OnGetDlgCode(e);

    // Text and font.
    case WM_SETTEXT: return OnSetText(e, lParam);
    case WM_GETTEXT: return OnGetText(e, wParam, lParam);
    // The length in bytes of the stored UTF-8 text.
    case WM_GETTEXTLENGTH: return e->Length();
    case WM_SETFONT:
      SetFontOf(e, reinterpret_cast<HFONT>(wParam), LOWORD(std::uintptr_t(lParam)) != 0);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(e->Font);

    // Focus, keyboard and mouse.
    case WM_SETFOCUS: return OnSetFocus(e);
    case WM_KILLFOCUS: return OnKillFocus(e);
    case WM_KEYDOWN:
      OnKeyDown(e, wParam);
      return 0;
    case WM_CHAR:
      OnChar(e, char32_t(wParam));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
      OnMouse(e, msg, lParam);
      return 0;
    case WM_CAPTURECHANGED:
      e->Tracking = false;
      return 0;

    // Scrolling.
    case WM_MOUSEWHEEL: return OnMouseWheel(e, wParam);
    case WM_VSCROLL:
    case WM_HSCROLL:
      // The high word is read as signed because it carries the thumb position.
      return OnScrollBar(e, msg == WM_VSCROLL, LOWORD(wParam), SHORT(HIWORD(wParam)));

    // The clipboard and undo.
    case WM_CUT:
      // On a read-only edit a cut does nothing at all, not even the copy.
      if (!ReadOnly(e)) {
        Copy(e);
        Clear(e);
      }
      return 0;
    case WM_COPY: Copy(e); return 0;
    case WM_PASTE: Paste(e); return 0;
    case WM_CLEAR: Clear(e); return 0;
    case WM_UNDO:
    case EM_UNDO: return OnUndo(e);

    // Every other message is handled by EditControlMessage.
    default: return EditControlMessage(e, msg, wParam, lParam);
  }
}

}  // namespace
