/*
 * A list box control over the native LISTBOX window: its lines, item data, selection and top line
 * live in the window and are read and written by messages. TUtListBoxStrings is the string list
 * the control hands out as its items, and each of its calls goes to the window through the
 * control. When the window is destroyed while the control lives on, DestroyWnd copies lines, data,
 * top line and selection into a TStringList that CreateWnd puts back, so the setters that recreate
 * the window lose nothing. With AutoScroll on, WndProc follows added, inserted, deleted and reset
 * lines to keep the horizontal extent at the widest measured line. Owner drawing runs through
 * CNMeasureItem and CNDrawItem, which PaintToDC also drives to paint into a given context.
 */
#include "controls/utility/controls/UtListBox.h"

#include <algorithm>
#include <cmath>

#include "controls/utility/UtBitmapCells.h"
#include "platform/base/Exception.h"
#include "platform/base/Format.h"
#include "platform/base/ScopeGuard.h"
#include "platform/base/SysConsts.h"
#include "platform/classes/graphics/Brush.h"
#include "platform/classes/graphics/Colors.h"
#include "platform/classes/graphics/Font.h"
#include "platform/classes/stdctrls/ListBoxWindow.h"
#include "platform/win/win.h"

// The lines, kept by the window

int TUtListBoxStrings::GetCount() const
{
  return int(SendMessage(FListBox->Handle(), LB_GETCOUNT, 0, 0));
}

std::string TUtListBoxStrings::Get(int Index) const
{
  std::string text;
  // A failed read, as ReadListBoxLine reports it, raises the list index error instead of returning
  // empty text.
  if (!ReadListBoxLine(FListBox->Handle(), Index, text))
    Error(SListIndexError, Index);
  return text;
}

TObject* TUtListBoxStrings::GetObject(int Index) const
{
  // The index is checked first because the window's error value (-1) could also be a stored
  // pointer value.
  if (Index < 0 || Index >= GetCount())
    Error(SListIndexError, Index);
  return reinterpret_cast<TObject*>(FListBox->ReadItemData(Index));
}

void TUtListBoxStrings::PutObject(int Index, TObject* AObject)
{
  FListBox->WriteItemData(Index, reinterpret_cast<std::intptr_t>(AObject));
}

int TUtListBoxStrings::Add(const std::string& S)
{
  // The window's index for the new line is returned; in a sorted list it need not be the last one.
  return AddListBoxLine(FListBox->Handle(), S);
}

void TUtListBoxStrings::Insert(int Index, const std::string& S)
{
  InsertListBoxLine(FListBox->Handle(), Index, S);
}

void TUtListBoxStrings::Delete(int Index)
{
  FListBox->RemoveItem(Index);
}

void TUtListBoxStrings::Clear()
{
  FListBox->ClearAllItems();
}

void TUtListBoxStrings::SetUpdateState(bool Updating)
{
  // Redraw is off while updating; when it is switched back on, Refresh repaints what changed in
  // the meantime.
  SendMessage(FListBox->Handle(), WM_SETREDRAW, !Updating, 0);
  if (!Updating)
    FListBox->Refresh();
}

// The list box

TUtxCustomListBox::TUtxCustomListBox(TComponent* AOwner) : TUtWinControl(AOwner)
{
  FControlStyle = {csSetCaption, csDoubleClicks};
  FWidth = 121;
  FHeight = 97;
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false);
  // The items object talks to the window through this control for every line it reads or writes.
  FItems = std::make_unique<TUtListBoxStrings>(this);
  // The canvas is bound to the control here; CNDrawItem lends it each draw's context and takes it
  // back.
  FCanvas = std::make_unique<TControlCanvas>();
  FCanvas->SetControl(this);
}

TUtxCustomListBox::~TUtxCustomListBox()
{
  // Destroying marks the component as destroying first, so DestroyWnd sees DestroyingNow and does
  // not copy lines that would never be put back.
  Destroying();
  if (HandleAllocated())
    DestroyHandle();
  // The measuring context exists only once TextWidthInFont has been called.
  if (FMeasureDC)
    DeleteDC(FMeasureDC);
}

std::unique_ptr<TUtListBoxStrings> TUtxCustomListBox::CreateItemStrings()
{
  return std::make_unique<TUtListBoxStrings>(this);
}

bool TUtxCustomListBox::DestroyingNow() const
{
  return ComponentState().Contains(csDestroying);
}

void TUtxCustomListBox::SetItems(TStrings* Value)
{
  FItems->Assign(Value);
}

void TUtxCustomListBox::CreateParams(TCreateParams& Params)
{
  TUtWinControl::CreateParams(Params);
  CreateSubClass(Params, "LISTBOX");
  // Indexed by the style's ordinal: 0 adds no owner-draw style, 2 variable owner draw, and 1, 3
  // and 4 fixed owner draw. LBS_HASSTRINGS is always added so the window keeps the text even when
  // it is owner drawn.
  static const DWORD styles[] = {0, LBS_OWNERDRAWFIXED, LBS_OWNERDRAWVARIABLE, LBS_OWNERDRAWFIXED,
                                 LBS_OWNERDRAWFIXED};
  Params.Style |= LBS_HASSTRINGS | styles[int(FStyle)];
  AddListBoxStyles(Params, {FMultiSelect, FExtendedSelect, FIntegralHeight, FSorted, FColumns, FTabWidth,
                            FBorderStyle == bsSingle, Ctl3D()});
}

void TUtxCustomListBox::CreateWnd()
{
  // The bounds held before creation are set again on the new window, so it keeps the control's
  // size rather than one the window may have settled on when it was created.
  int w = FWidth, h = FHeight;
  TUtWinControl::CreateWnd();
  SetWindowPos(WindowHandle(), nullptr, FLeft, FTop, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
  if (FTabWidth != 0)
    SendMessage(WindowHandle(), LB_SETTABSTOPS, 1, LPARAM(&FTabWidth));
  UpdateColumnWidth();
  if (FSaveItems) {
    // Every saved line goes back with its data, whatever it is.
    for (int i = 0; i < FSaveItems->Count(); ++i) {
      int index = FItems->Add(FSaveItems->Strings(i));
      WriteItemData(index, reinterpret_cast<std::intptr_t>(FSaveItems->Objects(i)));
    }
    // Top line and selection are set after the lines, so their indexes exist. They are positions,
    // not lines: after SetSorted(true) re-created a window of three lines with the third selected,
    // the third line of the sorted list is selected.
    SetTopIndex(FSaveTopIndex);
    SetItemIndex(FSaveItemIndex);
    // Dropped so that a later CreateWnd does not add the lines a second time.
    FSaveItems.reset();
  }
  LinesRestored();
}

void TUtxCustomListBox::DestroyWnd()
{
  int count = FItems->Count();
  // Nothing is saved for an empty list or a control being destroyed.
  if (count > 0 && !DestroyingNow()) {
    FSaveItems = std::make_unique<TStringList>();
    for (int i = 0; i < count; ++i)
      FSaveItems->AddObject(FItems->Strings(i), reinterpret_cast<TObject*>(ReadItemData(i)));
    FSaveTopIndex = TopIndex();
    FSaveItemIndex = ItemIndex();
  }
  TUtWinControl::DestroyWnd();
}

// Item data

std::intptr_t TUtxCustomListBox::ReadItemData(int Index)
{
  return std::intptr_t(SendMessage(Handle(), LB_GETITEMDATA, WPARAM(Index), 0));
}

void TUtxCustomListBox::WriteItemData(int Index, std::intptr_t Value)
{
  SendMessage(Handle(), LB_SETITEMDATA, WPARAM(Index), LPARAM(Value));
}

void TUtxCustomListBox::ClearAllItems()
{
  SendMessage(Handle(), LB_RESETCONTENT, 0, 0);
}

void TUtxCustomListBox::RemoveItem(int Index)
{
  SendMessage(Handle(), LB_DELETESTRING, WPARAM(Index), 0);
}

// Properties

int TUtxCustomListBox::ItemHeight()
{
  if (HandleAllocated() && FStyle == lbStandard) {
    TRect r;
    SendMessage(WindowHandle(), LB_GETITEMRECT, 0, LPARAM(&r));
    return r.Height();
  }
  return FItemHeight;
}

void TUtxCustomListBox::SetItemHeight(int Value)
{
  // Zero and negative heights are ignored. A new height re-creates the window so CNMeasureItem
  // hands it out again.
  if (Value > 0 && Value != FItemHeight) {
    FItemHeight = Value;
    RecreateWnd();
  }
}

// Each of these values is a creation style of the window, so a real change re-creates it, and the
// lines survive through DestroyWnd and CreateWnd.
#define UT_RECREATING_SETTER(Name, Field, Type) \
  void TUtxCustomListBox::Set##Name(Type Value) \
  {                                             \
    if (Field != Value) {                       \
      Field = Value;                            \
      RecreateWnd();                            \
    }                                           \
  }
UT_RECREATING_SETTER(Style, FStyle, TListBoxStyle)
UT_RECREATING_SETTER(BorderStyle, FBorderStyle, TBorderStyle)
UT_RECREATING_SETTER(IntegralHeight, FIntegralHeight, bool)
UT_RECREATING_SETTER(MultiSelect, FMultiSelect, bool)
UT_RECREATING_SETTER(Sorted, FSorted, bool)
UT_RECREATING_SETTER(ExtendedSelect, FExtendedSelect, bool)
#undef UT_RECREATING_SETTER

void TUtxCustomListBox::SetTabWidth(int Value)
{
  // Negative widths become 0, and 0 means no tab stops: CreateWnd sends none and lines are
  // measured and painted as plain text.
  Value = std::max(Value, 0);
  if (FTabWidth != Value) {
    FTabWidth = Value;
    RecreateWnd();
  }
}

void TUtxCustomListBox::SetColumns(int Value)
{
  if (FColumns == Value)
    return;
  // Between one column count and another only the column width changes. Turning columns on or off
  // changes the window's style, so the window must be re-created.
  if (FColumns != 0 && Value != 0) {
    FColumns = Value;
    if (HandleAllocated())
      UpdateColumnWidth();
  } else {
    FColumns = Value;
    RecreateWnd();
  }
}

void TUtxCustomListBox::UpdateColumnWidth()
{
  if (FColumns > 0 && HandleAllocated())
    SendMessage(WindowHandle(), LB_SETCOLUMNWIDTH, WPARAM((FWidth + FColumns - 3) / FColumns), 0);
}

void TUtxCustomListBox::SetGraySelection(bool Value)
{
  if (FGraySelection != Value) {
    FGraySelection = Value;
    // A focused list draws its selection in highlight colours regardless (CNDrawItem), so only an
    // unfocused one needs repainting.
    if (!Focused())
      Invalidate();
  }
}

// A change of what decides the line widths: back to where the lines start
// (their right end when they run right to left), and the extent measured
// again (or dropped).
void TUtxCustomListBox::ScrollToLeftEnd()
{
  if (HandleAllocated())
    SendMessage(WindowHandle(), WM_HSCROLL, UseRightToLeftAlignment() ? SB_BOTTOM : SB_TOP, 0);
}

void TUtxCustomListBox::SetAutoScroll(bool Value)
{
  if (AutoScroll() == Value)
    return;
  FAutoScroll = Value;
  // The view goes back to the start of the lines whether the extent is about to grow or to drop.
  ScrollToLeftEnd();
  if (HandleAllocated()) {
    if (AutoScroll()) {
      RecomputeHorizontalExtent();
    } else {
      // An extent of 0 removes the horizontal scroll range.
      FMaxItemWidth = 0;
      SendHorizontalExtent();
    }
  }
}

void TUtxCustomListBox::SetOnDrawItem(TDrawItemEvent Value)
{
  // Only going from set to unset or back matters: MeasureItemWidth asks OnGetItemWidth only while
  // both handlers are set.
  bool changed = bool(FOnDrawItem) != bool(Value);
  FOnDrawItem = Value;
  if (changed && HandleAllocated()) {
    ScrollToLeftEnd();
    if (AutoScroll())
      RecomputeHorizontalExtent();
  }
}

void TUtxCustomListBox::SetOnGetItemWidth(TGetItemWidthEvent Value)
{
  bool changed = bool(FOnGetItemWidth) != bool(Value);
  FOnGetItemWidth = Value;
  if (changed && HandleAllocated()) {
    ScrollToLeftEnd();
    if (AutoScroll())
      RecomputeHorizontalExtent();
  }
}

int TUtxCustomListBox::ItemIndex()
{
  return int(SendMessage(Handle(), LB_GETCURSEL, 0, 0));
}

void TUtxCustomListBox::SetItemIndex(int Value)
{
  if (ItemIndex() != Value)
    SendMessage(Handle(), LB_SETCURSEL, WPARAM(Value), 0);
}

int TUtxCustomListBox::TopIndex()
{
  return int(SendMessage(Handle(), LB_GETTOPINDEX, 0, 0));
}

void TUtxCustomListBox::SetTopIndex(int Value)
{
  if (TopIndex() != Value)
    SendMessage(Handle(), LB_SETTOPINDEX, WPARAM(Value), 0);
}

int TUtxCustomListBox::SelCount()
{
  return int(SendMessage(Handle(), LB_GETSELCOUNT, 0, 0));
}

bool TUtxCustomListBox::Selected(int Index)
{
  LRESULT result = SendMessage(Handle(), LB_GETSEL, WPARAM(Index), 0);
  // LB_GETSEL answers a bad index with a negative error value, which becomes the list index error.
  if (result < 0)
    throw EStringListError(Format(SListIndexError, Index));
  return result != 0;
}

TRect TUtxCustomListBox::ItemBounds(int Index)
{
  return ListBoxLineRect(Handle(), Index, FItems->Count());
}

int TUtxCustomListBox::ItemIndexAtPoint(TPoint Pos, bool Existing)
{
  return ListBoxLineAt(Handle(), ClientRect(), Pos, FItems->Count(), Existing);
}

// Widths and the horizontal extent

int TUtxCustomListBox::TabStopPixels()
{
  // Dialog units to pixels, approximated by the width of "0": with "0" 8 pixels wide and a tab
  // width of 8, a stop falls every 8 * 8 / 4 = 16 pixels, rounded to the nearest pixel.
  return int(std::nearbyint(double(FCanvas->TextWidth("0")) * FTabWidth / 4.0));
}

// Measures in the control's font through a memory context of its own, so no window or canvas
// handle is needed. The previous font is selected back afterwards.
int TUtxCustomListBox::TextWidthInFont(const std::string& Text)
{
  if (!FMeasureDC)
    FMeasureDC = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(FMeasureDC, Font()->Handle());
  TSize size{};
  GetTextExtentPoint32A(FMeasureDC, Text.c_str(), int(Text.size()), &size);
  SelectObject(FMeasureDC, old);
  return size.cx;
}

int TUtxCustomListBox::MeasureItemWidth(int Index, const std::string& Text)
{
  // Lines measured while the control is being destroyed count as 0 wide.
  if (DestroyingNow())
    return 0;
  // Only an owner-drawn list with both handlers set lets the handler decide, starting from 0.
  if (FStyle != lbStandard && FOnGetItemWidth && FOnDrawItem) {
    int width = 0;
    FOnGetItemWidth(this, Index, width);
    return width;
  }
  // One "x" is added to the text, so a line measures one character wider than its text.
  std::string text = Text + "x";
  if (FTabWidth == 0)
    return TextWidthInFont(text);
  int stop = TabStopPixels();
  // The low word of the tabbed extent is the width.
  return LOWORD(GetTabbedTextExtentA(FCanvas->Handle(), text.c_str(), int(text.size()), 1, &stop));
}

void TUtxCustomListBox::SendHorizontalExtent()
{
  SendMessage(WindowHandle(), LB_SETHORIZONTALEXTENT, WPARAM(FMaxItemWidth), 0);
}

void TUtxCustomListBox::RecomputeHorizontalExtent()
{
  // An empty list gives an extent of 0.
  int widest = 0;
  for (int i = 0; i < FItems->Count(); ++i)
    widest = std::max(widest, MeasureItemWidth(i, FItems->Strings(i)));
  FMaxItemWidth = widest;
  SendHorizontalExtent();
}

void TUtxCustomListBox::HandleResize()
{
  UpdateColumnWidth();
}

void TUtxCustomListBox::HandleFocusGained(HWND)
{
  // Focus changes the colour of selected lines when GraySelection is on (CNDrawItem), so a list
  // with more than one selected line is redrawn on both gaining and losing focus.
  if (FGraySelection && FMultiSelect && SelCount() > 1)
    Invalidate();
}

void TUtxCustomListBox::HandleFocusLost(HWND)
{
  if (FGraySelection && FMultiSelect && SelCount() > 1)
    Invalidate();
}

// Messages

void TUtxCustomListBox::WndProc(TMessage& Message)
{
  // These cases keep FMaxItemWidth and the window's extent in step only while AutoScroll is on and
  // the window exists.
  if (AutoScroll() && HandleAllocated()) {
    switch (Message.Msg) {
    case WM_SETFONT:
      // The window takes the new font first; the canvas then follows it, and every line is
      // measured again in it.
      TUtWinControl::WndProc(Message);
      if (!DestroyingNow()) {
        FCanvas->SetFont(Font());
        RecomputeHorizontalExtent();
      }
      return;
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
      TUtWinControl::WndProc(Message);
      // Only a wider line changes the extent the window already has.
      if (Message.Result >= 0) {
        int width = MeasureItemWidth(int(Message.Result), reinterpret_cast<const char*>(Message.LParam));
        if (width > FMaxItemWidth) {
          FMaxItemWidth = width;
          SendHorizontalExtent();
        }
      }
      return;
    case LB_DELETESTRING: {
      int index = int(Message.WParam);
      // A bad index goes to the window untouched, and so does a line narrower than the extent,
      // which cannot be the widest. A line as wide as the extent may be the only one that wide, so
      // the view is scrolled back and the extent is measured again from the lines that remain.
      if (index < 0 || index >= FItems->Count() || MeasureItemWidth(index, FItems->Strings(index)) < FMaxItemWidth) {
        TUtWinControl::WndProc(Message);
      } else {
        ScrollToLeftEnd();
        TUtWinControl::WndProc(Message);
        RecomputeHorizontalExtent();
      }
      return;
    }
    case LB_RESETCONTENT:
      // The extent is dropped and the view scrolled back before the lines go, since none will be
      // left to measure.
      FMaxItemWidth = 0;
      SendHorizontalExtent();
      ScrollToLeftEnd();
      TUtWinControl::WndProc(Message);
      return;
    }
  }
  // The list decides itself where an automatic drag may start (a press on
  // a child control is the child's).
  if ((Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) && DragMode() == dmAutomatic &&
      !Dragging() && !ComponentState().Contains(csDesigning) &&
      !ControlAtPos(MessageAs<TWMMouse>(Message).Pos(), false)) {
    FControlState.Include(csLButtonDown);
    // The press goes to Dispatch directly, which decides whether a drag begins.
    Dispatch(Message);
    return;
  }
  TUtWinControl::WndProc(Message);
}

void TUtxCustomListBox::Dispatch(TMessage& Message)
{
  switch (Message.Msg) {
  case CN_COMMAND:
    switch (HIWORD(Message.WParam)) {
    case LBN_SELCHANGE:
      // A selection change reports Changed before Click.
      Changed();
      Click();
      break;
    case LBN_DBLCLK: DblClick(); break;
    }
    return;
  case CN_DRAWITEM: CNDrawItem(Message); return;
  case CN_MEASUREITEM: CNMeasureItem(Message); return;
  case CM_CTL3DCHANGED:
    // The single border is a client edge or a plain border by Ctl3D: only a
    // new window takes the other one.
    if (FBorderStyle == bsSingle)
      RecreateWnd();
    break;
  case WM_PAINT:
    // A WM_PAINT carrying a context in WParam is painted into that context by PaintToDC, not by
    // the window.
    if (Message.WParam) {
      PaintToDC(reinterpret_cast<HDC>(Message.WParam));
      return;
    }
    break;
  case WM_LBUTTONDOWN:
    if (DragMode() == dmAutomatic) {
      auto& mouse = MessageAs<TWMMouse>(Message);
      bool shift = mouse.Keys & MK_SHIFT, ctrl = mouse.Keys & MK_CONTROL;
      // In a multiple selection, unless Shift is held without Ctrl, a press on an already selected
      // line starts the drag without passing the press on, so the whole selection stays and is
      // dragged. Ctrl with a press on a selected line drags too.
      if (FMultiSelect && !(shift && !ctrl)) {
        int item = ItemIndexAtPoint(mouse.Pos(), true);
        if (item >= 0 && Selected(item)) {
          BeginDrag(false);
          return;
        }
      }
      TUtWinControl::Dispatch(Message);
      // Otherwise the press selects first, and a drag follows unless Ctrl or Shift was only
      // editing a multiple selection.
      if (!(FMultiSelect && (ctrl || shift)))
        BeginDrag(false);
      return;
    }
    break;
  }
  TUtWinControl::Dispatch(Message);
}

// The press that started the drag was kept from the list (a press on a
// selected line of a multiple selection); when no drop followed it was a
// plain click after all, and the list gets it now: a press and a release at
// the cursor, straight to the list's own handling so no drag starts again.
void TUtxCustomListBox::DoEndDrag(TObject* Target, int X, int Y)
{
  if (!Target && HandleAllocated()) {
    TPoint p;
    GetCursorPos(&p);
    p = ScreenToClient(p);
    TMessage press;
    press.Msg = WM_LBUTTONDOWN;
    // Each coordinate is packed as a 16-bit signed word, as the mouse messages carry it.
    press.LParam = MAKELPARAM(WORD(SHORT(p.x)), WORD(SHORT(p.y)));
    DefaultHandler(press);
    TMessage release = press;
    release.Msg = WM_LBUTTONUP;
    release.Result = 0;
    DefaultHandler(release);
  }
  TUtWinControl::DoEndDrag(Target, X, Y);
}

void TUtxCustomListBox::CNDrawItem(TMessage& Message)
{
  // Nothing is drawn while the control is being destroyed.
  if (DestroyingNow())
    return;
  auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
  TOwnerDrawState state = TOwnerDrawState::FromInteger(item->itemState & 0xFFFF);
  FCanvas->SetHandle(item->hDC);
  // The canvas only borrows the context and gives it back on every way out of this method.
  ScopeExit lent([&] { FCanvas->SetHandle(nullptr); });
  FCanvas->SetFont(Font());
  FCanvas->SetBrush(Brush());
  int index = int(item->itemID);
  if (index >= 0 && state.Contains(odSelected)) {
    // Highlight colours are used at design time, without GraySelection, or with focus. Otherwise
    // the selection uses the button face, and the text colour changes only when the font's colour
    // matches that face and would vanish against it.
    if (ComponentState().Contains(csDesigning) || !FGraySelection || Focused()) {
      FCanvas->Brush()->SetColor(clHighlight);
      FCanvas->Font()->SetColor(clHighlightText);
    } else {
      FCanvas->Brush()->SetColor(clBtnFace);
      if (ColorToRGB(Font()->Color()) == ColorToRGB(clBtnFace))
        FCanvas->Font()->SetColor(clBtnText);
    }
  }
  // A negative item id (-1, as the window sends it for an empty list) gets only its rectangle
  // filled.
  if (index < 0)
    FCanvas->FillRect(item->rcItem);
  else
    PaintItem(index, item->rcItem, state);
  // The focus rectangle goes on top of the finished line.
  if (state.Contains(odFocused))
    ::DrawFocusRect(item->hDC, &item->rcItem);
  Message.Result = 1;
}

void TUtxCustomListBox::CNMeasureItem(TMessage& Message)
{
  auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
  // A fixed style uses FItemHeight; a variable one lets OnMeasureItem change it per line.
  int height = FItemHeight;
  if (FStyle == lbOwnerDrawVariable)
    MeasureItemHeight(int(item->itemID), height);
  item->itemHeight = UINT(height);
  Message.Result = 1;
}

void TUtxCustomListBox::MeasureItemHeight(int Index, int& Height)
{
  if (OnMeasureItem)
    OnMeasureItem(this, Index, Height);
}

void TUtxCustomListBox::PaintItem(int Index, TRect Rect, TOwnerDrawState State)
{
  // A draw handler replaces all of the default painting, including the background fill.
  if (FOnDrawItem) {
    FOnDrawItem(this, Index, Rect, State);
    return;
  }
  FCanvas->FillRect(Rect);
  // An index past the lines (PaintToDC asks for one on an empty list) gets only the background.
  if (Index >= FItems->Count())
    return;
  FCanvas->UpdateTextFlags();
  int h = TallestTextHeight(FCanvas.get());
  // The text is centred vertically but never starts above the line: a line from 0 to 16 with text
  // 13 high gives y = (0 + 16 - 13) / 2 = 1.
  int y = std::max(Rect.Top, (Rect.Top + Rect.Bottom - h) / 2);
  std::string text = FItems->Strings(Index);
  // 2 pixels in from the edge the line starts at: the right one in a mirrored layout.
  const bool mirrored = UseRightToLeftAlignment();
  if (FTabWidth == 0) {
    // Mirrored, the text ends 2 pixels before the right edge.
    int x = mirrored ? Rect.Right - 2 - FCanvas->TextWidth(text) : Rect.Left + 2;
    FCanvas->TextOut(x, y, text);
  } else {
    int stop = TabStopPixels();
    FCanvas->RequiredState({csHandleValid, csFontValid, csBrushValid});
    HDC dc = FCanvas->Handle();
    int x = Rect.Left + 2;
    if (mirrored) {
      // The tab stops count from the text's own start, so the width does not depend on where it goes.
      DWORD extent = GetTabbedTextExtentA(dc, text.c_str(), int(text.size()), 1, &stop);
      x = Rect.Right - 2 - int(LOWORD(extent));
    }
    // Passing x as the tab origin counts the stops from the text's own start.
    TabbedTextOutA(dc, x, y, text.c_str(), int(text.size()), 1, &stop, x);
  }
}

// Painting every visible line into a given context, as the window would.
void TUtxCustomListBox::PaintToDC(HDC DC)
{
  int count = FItems->Count();
  int y = 0;
  for (int i = TopIndex(); y < FHeight; ++i) {
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_LISTBOX;
    measure.itemID = UINT(i);
    measure.itemWidth = UINT(FWidth);
    measure.itemHeight = UINT(FItemHeight);
    // Only existing lines have item data to pass on.
    if (i < count)
      measure.itemData = ULONG_PTR(ReadItemData(i));
    UtExDispatch(this, CN_MEASUREITEM, 0, LPARAM(&measure));
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_LISTBOX;
    draw.itemID = UINT(i);
    draw.itemAction = ODA_DRAWENTIRE;
    draw.hDC = DC;
    draw.rcItem = TRect(0, y, int(measure.itemWidth), y + int(measure.itemHeight));
    draw.hwndItem = WindowHandle();
    UtExDispatch(this, CN_DRAWITEM, 0, LPARAM(&draw));
    y += int(measure.itemHeight);
    if (i + 1 >= count)
      break;
  }
}
