/*
 * Draws and lays out a status bar made of panels, each with a caption, an optional image and an
 * optional hosted child control. Setting a panel property goes through ChangedLayout and the
 * collection's Update to UpdatePanels, which runs LayoutPanels and then moves every hosted control
 * into its panel's rect. Painting asks PaintTheme for the current theme, or falls back to a plain
 * platform look, and draws the background, the frames, each panel's font, image and caption, and
 * the size grip, in that order. The bar and its panels share PanelRect, Shown, CachedSize and
 * FlushRight, which only LayoutPanels writes.
 */
#include "chatwin/widgets/TBWStatusBars.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "controls/themes/TBWConsts.h"
#include "controls/themes/TBWNexus.h"
#include "controls/themes/TBWTheme.h"
#include "controls/toolbar/TBMenuFont.h"
#include "platform/base/Exception.h"
#include "platform/base/MulDiv.h"
#include "platform/base/SysConsts.h"
#include "platform/classes/Messages.h"
#include "platform/classes/forms/CustomForm.h"
#include "platform/classes/graphics/Brush.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/classes/graphics/ChangeLink.h"
#include "platform/classes/graphics/CustomImageList.h"
#include "platform/classes/graphics/Font.h"
#include "platform/win/win.h"

namespace {

// Turns a status state word into theme item info: the StatusDisabled bit clears Enabled, and bits
// 8 to 11 pick the view kind (0 toolbar, 1 dock panel, 2 status bar). Any other value keeps the
// default-constructed kind.
TTBWItemInfo ItemInfoOf(WORD State)
{
  TTBWItemInfo info;
  info.Enabled = (State & StatusDisabled) == 0;
  switch ((State >> 8) & 0xF) {
  case 0:
    info.ViewKind = VT_KINDMASK_TOOLBAR;
    info.ItemOptions = IO_TOOLBARSTYLE;
    break;
  case 1: info.ViewKind = VT_DOCKPANEL; break;
  case 2: info.ViewKind = VT_STATUSBAR; break;
  default: break;
  }
  return info;
}

// A width the layout computed: the class library's overflow error when it
// leaves the integer range (panels of absurd sizes), never a wrapped value.
int CheckedSize(long long Value)
{
  // The sum is done in long long by the callers, so an overflow is seen here rather than wrapped,
  // e.g. 2147483000 + 1000 raises instead of going negative.
  if (Value > INT32_MAX || Value < INT32_MIN)
    throw EIntOverflow(SIntOverflow);
  return int(Value);
}

// The theme used while the program runs no theme layer: the platform's own
// status bar look (sunken panels, the size grip), text in the canvas font.
class TPlainStatusTheme : public TTBWTheme {
public:
  TPlainStatusTheme() : TTBWTheme("") {}

  // Only status panes get a 1-pixel margin on each side; every other element kind is reset to the
  // default margins.
  void GetItemMargins(int ElementKind, ItemMarginSet& Margins) override
  {
    Margins = ItemMarginSet();
    if (ElementKind == MID_STATUSPANE)
      Margins = {1, 1, 1, 1};
  }
  void DrawItemCaption(TCanvas* Canvas, const TRect& R, const TTBWItemInfo&, const std::string& Caption, UINT Format,
                       bool) override
  {
    // A copy is needed because DrawText takes a writable rect pointer while R is const.
    TRect r = R;
    // The caption is drawn in the canvas font: the bar's, with the panel's
    // settings and the state's colour.
    Canvas->RequiredState({csHandleValid, csFontValid});
    // RequiredState makes sure the canvas has a handle and its font selected before the raw GDI
    // calls use the DC.
    HDC dc = Canvas->Handle();
    // Transparent mode lets the background part drawn earlier show between the letters.
    SetBkMode(dc, TRANSPARENT);
    DrawText(dc, Caption.c_str(), int(Caption.size()), &r, Format);
  }
  void DrawItemImage(TCanvas* Canvas, const TRect& R, const TTBWItemInfo& Info, TCustomImageList* Images,
                     int Index) override
  {
    Images->Draw(Canvas, R.Left, R.Top, Index, Info.Enabled != 0);
  }
  // Part 0 is the whole bar's background, 1 and 2 a framed panel (2 when it touches the right
  // edge; both look alike here), 3 the size grip.
  void DrawStatusBarPart(TCanvas* Canvas, const TRect& R, int Part) override
  {
    TRect r = R;
    switch (Part) {
    case 0:
      Canvas->Brush()->SetColor(clBtnFace);
      Canvas->FillRect(R);
      break;
    case 1:
    case 2: DrawEdge(Canvas->Handle(), &r, BDR_SUNKENOUTER, BF_RECT); break;
    case 3: {
      // The grip is a square at the bottom-right corner, e.g. a 17-wide, 19-high rect gives a 17
      // by 17 grip flush with the bottom.
      const int side = std::min(r.Right - r.Left, r.Bottom - r.Top);
      TRect grip(r.Right - side, r.Bottom - side, r.Right, r.Bottom);
      DrawFrameControl(Canvas->Handle(), &grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
      break;
    }
    default: break;
    }
  }
};

}  // namespace

// Returns the current theme when one is set; otherwise the plain theme, created on first use and
// kept until the bar is destroyed.
TTBWTheme* TTBWCustomStatusBar::PaintTheme()
{
  if (TTBWTheme* theme = CurrentTheme())
    return theme;
  // Made on demand and freed with the bar: a theme object must not outlive
  // the module that holds its code.
  if (!FPlainTheme)
    FPlainTheme = std::make_unique<TPlainStatusTheme>();
  return FPlainTheme.get();
}

// Captions are always one vertically centred line; left alignment needs no flag. For example
// taCenter with twEndEllipsis gives DT_VCENTER, DT_SINGLELINE, DT_CENTER and DT_END_ELLIPSIS.
UINT StatusCaptionFormat(TAlignment Alignment, TTextTruncation Truncation)
{
  UINT format = DT_VCENTER | DT_SINGLELINE;
  if (Alignment == taRightJustify)
    format |= DT_RIGHT;
  else if (Alignment == taCenter)
    format |= DT_CENTER;
  if (Truncation == twEndEllipsis)
    format |= DT_END_ELLIPSIS;
  else if (Truncation == twPathEllipsis)
    format |= DT_PATH_ELLIPSIS;
  return format;
}

// These three wrappers let callers pass a state word instead of building a TTBWItemInfo
// themselves.
TColor StatusItemTextColor(TTBWTheme* Theme, WORD State) { return Theme->GetItemTextColor(ItemInfoOf(State)); }

void StatusPaintCaption(TTBWTheme* Theme, TCanvas* Canvas, const TRect& R, const std::string& Caption, UINT Format,
                        WORD State)
{
  Theme->DrawItemCaption(Canvas, R, ItemInfoOf(State), Caption, Format, false);
}

void StatusPaintImage(TTBWTheme* Theme, TCanvas* Canvas, const TRect& R, TCustomImageList* Images, int Index,
                      WORD State)
{
  Theme->DrawItemImage(Canvas, R, ItemInfoOf(State), Images, Index);
}

// ---------------------------------------------------------------- panels

TTBWStatusPanel::TTBWStatusPanel() : FFontSettings(std::make_unique<TFontSettings>())
{
  // Any change to the panel's font settings is routed to FontSettingsChanged through this handler.
  FFontSettings->OnChange = TNotifyEvent(this, &TTBWStatusPanel::FontSettingsChanged);
}

// The bar's free notification is removed last, so freeing the control afterwards no longer calls
// into the bar for a panel that is gone.
TTBWStatusPanel::~TTBWStatusPanel()
{
  // A hosted control outlives its panel: it comes to the front again.
  auto* win = dynamic_cast<TWinControl*>(FControl);
  if (win && win->HandleAllocated() && !win->ComponentState().Contains(csDestroying)) {
    win->BringToFront();
    win->Perform(CM_SHOWINGCHANGED, 0, 0);
  }
  if (FControl)
    if (TTBWCustomStatusBar* bar = StatusBar())
      FControl->RemoveFreeNotification(bar);
}

// Null when the panel is not in a collection; the setters check for this before touching the bar.
TTBWCustomStatusBar* TTBWStatusPanel::StatusBar() const
{
  auto* panels = static_cast<TTBWStatusPanels*>(Collection());
  return panels ? panels->StatusBar() : nullptr;
}

// Unlike most setters, this one does not skip an unchanged value; it always asks for a new layout.
void TTBWStatusPanel::SetAlignment(TAlignment Value)
{
  FAlignment = Value;
  ChangedLayout();
}

void TTBWStatusPanel::SetCaption(const std::string& Value)
{
  if (Value == FCaption)
    return;
  FCaption = Value;
  ChangedLayout();
}

// A control can be the bar itself or one of its ancestors; such a control is refused, because
// making it the bar's child would close a loop in the parent chain.
void TTBWStatusPanel::SetControl(TControl* Value)
{
  if (Value == FControl)
    return;
  TTBWCustomStatusBar* bar = StatusBar();
  TControl* previous = FControl;
  if (Value && bar) {
    for (TControl* c = bar; c; c = c->Parent())
      if (c == Value)
        throw EInvalidOperation("Can't insert own parent");
    // One control belongs to at most one panel: the panel that held it gives it up first. That
    // other panel cannot be this one, because Value differs from FControl.
    if (TTBWStatusPanel* other = bar->Panels()->FindPanel(Value))
      other->SetControl(nullptr);
  }
  FControl = Value;
  if (Value && bar) {
    // The free notification lets the bar's Notification clear FControl when the control is
    // destroyed.
    Value->SetParent(bar);
    Value->FreeNotification(bar);
  }
  ChangedLayout();
  // The control that was let go is told to recheck its showing state only after the new layout is
  // done.
  if (previous)
    previous->Perform(CM_SHOWINGCHANGED, 0, 0);
}

void TTBWStatusPanel::SetEnabled(bool Value)
{
  if (Value == FEnabled)
    return;
  FEnabled = Value;
  ChangedLayout();
}

void TTBWStatusPanel::SetFramed(bool Value)
{
  if (Value == FFramed)
    return;
  FFramed = Value;
  ChangedLayout();
}

void TTBWStatusPanel::SetHint(const std::string& Value)
{
  if (Value == FHint)
    return;
  FHint = Value;
  ChangedLayout();
}

void TTBWStatusPanel::SetTag(int Value)
{
  if (Value == FTag)
    return;
  FTag = Value;
  ChangedLayout();
}

// Without an image list the index changes nothing on screen, so no layout is asked for.
void TTBWStatusPanel::SetImageIndex(int Value)
{
  if (Value == FImageIndex)
    return;
  FImageIndex = Value;
  if (TTBWCustomStatusBar* bar = StatusBar(); bar && bar->Images())
    ChangedLayout();
}

void TTBWStatusPanel::SetMaxSize(int Value)
{
  if (Value == FMaxSize)
    return;
  FMaxSize = Value;
  ChangedLayout();
}

void TTBWStatusPanel::SetSize(int Value)
{
  if (Value == FSize)
    return;
  FSize = Value;
  ChangedLayout();
}

void TTBWStatusPanel::SetStretchPriority(TPercent Value)
{
  // Priorities are capped at 100, e.g. 150 is stored as 100; in the layout, 100 marks a panel that
  // is never dropped for lack of room.
  Value = std::min<TPercent>(Value, 100);
  if (Value == FStretchPriority)
    return;
  FStretchPriority = Value;
  ChangedLayout();
}

void TTBWStatusPanel::SetTextTruncation(TTextTruncation Value)
{
  FTextTruncation = Value;
  ChangedLayout();
}

void TTBWStatusPanel::SetViewPriority(TPercent Value)
{
  Value = std::min<TPercent>(Value, 100);
  if (Value == FViewPriority)
    return;
  FViewPriority = Value;
  ChangedLayout();
}

// Only the view priority and the hosted control are copied. The control is looked up by name among
// the components of the bar's owner, so the copy points to the same-named control there, or to
// none.
void TTBWStatusPanel::Assign(TPersistent* Source)
{
  auto* source = dynamic_cast<TTBWStatusPanel*>(Source);
  if (!source) {
    TCollectionItem::Assign(Source);
    return;
  }
  SetViewPriority(source->ViewPriority());
  TControl* control = nullptr;
  TTBWCustomStatusBar* bar = StatusBar();
  if (source->Control() && bar && bar->Owner())
    control = dynamic_cast<TControl*>(bar->Owner()->FindComponent(source->Control()->Name()));
  SetControl(control);
}

// Names the panel in editors: its caption, or else its control's name in brackets, or else the
// base name.
std::string TTBWStatusPanel::GetDisplayName() const
{
  if (!FCaption.empty())
    return FCaption;
  if (FControl)
    return "[ " + FControl->Name() + " ]";
  return TCollectionItem::GetDisplayName();
}

TTBWStatusPanels::TTBWStatusPanels(TTBWCustomStatusBar* Owner)
    : TCollection(CollectionItemClass<TTBWStatusPanel>()), FStatusBar(Owner)
{
}

// A linear search that returns the first panel hosting Control, or null; SetControl keeps this to
// at most one.
TTBWStatusPanel* TTBWStatusPanels::FindPanel(TControl* Control) const
{
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Control() == Control)
      return Items(i);
  return nullptr;
}

TPersistent* TTBWStatusPanels::GetOwner() const { return FStatusBar; }

// Any change in the collection lays out the whole bar again.
void TTBWStatusPanels::Update(TCollectionItem*) { FStatusBar->UpdatePanels(); }

// ---------------------------------------------------------------- the bar

TTBWCustomStatusBar::TTBWCustomStatusBar(TComponent* AOwner) : TCustomControl(AOwner)
{
  // csAcceptsControls lets controls be dropped on the bar, and CMControlListChange then gives each
  // one a panel.
  SetControlStyle(TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks});
  FPanels = new TTBWStatusPanels(this);
  FImageChangeLink = new TChangeLink;
  FImageChangeLink->OnChange = TNotifyEvent(this, &TTBWCustomStatusBar::ImageListChange);
  SetBounds(Left(), Top(), 150, 22);
  SetAlign(alBottom);
  SetDoubleBuffered(true);
  // Registration with the theme layer; the destructor undoes it before anything else is freed.
  AddThemeClient(this);
}

// The order matters: theme client removal first, then the plain theme, then the image link, and
// the panels last.
TTBWCustomStatusBar::~TTBWCustomStatusBar()
{
  RemoveThemeClient(this);
  FPlainTheme.reset();
  delete FImageChangeLink;
  TTBWStatusPanels* panels = FPanels;
  FPanels = nullptr;  // the panels' changes no longer reach a bar going away
  delete panels;
}

void TTBWCustomStatusBar::SetImages(TCustomImageList* Value)
{
  if (SetLinkedImages(this, FImages, Value, FImageChangeLink))
    Invalidate();
}

void TTBWCustomStatusBar::ImageListChange(TObject*) { Invalidate(); }

// Switching simple mode only repaints, because the panel layout stays valid underneath it.
void TTBWCustomStatusBar::SetSimplePanel(bool Value)
{
  if (Value == FSimplePanel)
    return;
  FSimplePanel = Value;
  Invalidate();
}

void TTBWCustomStatusBar::SetSimpleText(const std::string& Value)
{
  if (Value == FSimpleText)
    return;
  FSimpleText = Value;
  Invalidate();
}

void TTBWCustomStatusBar::SetSizeGrip(bool Value)
{
  if (Value == FSizeGrip)
    return;
  FSizeGrip = Value;
  Invalidate();
}

// The font changes the panels' sizes and content, so a new layout is needed and not just a
// repaint.
void TTBWCustomStatusBar::SetUseSystemFont(bool Value)
{
  if (Value == FUseSystemFont)
    return;
  FUseSystemFont = Value;
  UpdatePanels();
}

void TTBWCustomStatusBar::CreateParams(TCreateParams& Params)
{
  TCustomControl::CreateParams(Params);
  // The paint covers everything: no full redraw on every size change.
  Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

// While loading, the layout waits for Loaded, which runs it once with all properties set.
void TTBWCustomStatusBar::CreateWnd()
{
  TCustomControl::CreateWnd();
  if (!ComponentState().Contains(csLoading))
    UpdatePanels();
}

void TTBWCustomStatusBar::Loaded()
{
  TCustomControl::Loaded();
  UpdatePanels();
}

// The layout is done before the base Resize, so resize handlers see panels placed for the new
// size.
void TTBWCustomStatusBar::Resize()
{
  UpdatePanels();
  Invalidate();
  TCustomControl::Resize();
}

void TTBWCustomStatusBar::AlignControls(TControl* AControl, TRect&)
{
  // The panels place the children; the usual alignment would undo it.
  if (FPanels && (FPanels->Count() > 0 || dynamic_cast<TWinControl*>(AControl))) {
    Invalidate();
    UpdatePanels();
  }
}

void TTBWCustomStatusBar::FontChanged(TObject* Sender)
{
  TCustomControl::FontChanged(Sender);
  UpdatePanels();
  Invalidate();
}

// With the system font, the bar keeps its height and font when scaled, and only its top moves,
// e.g. Top 100 with M=144, D=96 becomes 150. D of 0 is skipped.
void TTBWCustomStatusBar::ChangeScale(int M, int D)
{
  if (!FUseSystemFont) {
    TCustomControl::ChangeScale(M, D);
    return;
  }
  if (M != D && D != 0)
    SetTop(MulDiv(Top(), M, D));
}

void TTBWCustomStatusBar::Notification(TComponent* AComponent, TOperation Operation)
{
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != opRemove)
    return;
  // FControl is cleared directly rather than through SetControl, which would call into the control
  // being destroyed.
  if (AComponent == FImages)
    SetImages(nullptr);
  if (FPanels)
    for (int i = 0; i < FPanels->Count(); ++i)
      if (FPanels->Items(i)->Control() == AComponent) {
        FPanels->Items(i)->FControl = nullptr;
        FPanels->Items(i)->ChangedLayout();
      }
}

// Fills PanelRect, Shown, CachedSize and FlushRight for every panel. Panels are hidden by priority
// until they fit, spare width is handed out by stretch priority, and the rest is placed left to
// right in collection order.
void TTBWCustomStatusBar::LayoutPanels()
{
  if (!FPanels || FPanels->Count() == 0)
    return;
  PaintTheme()->GetItemMargins(MID_STATUSPANE, FMargins);
  TRect area = ClientRect();
  area.Top += 2;
  const int width = area.Right - area.Left;

  std::vector<TTBWStatusPanel*> work;
  long long total = 0;
  for (int i = 0; i < FPanels->Count(); ++i) {
    TTBWStatusPanel* p = FPanels->Items(i);
    p->FlushRight = false;
    // A view priority of 0 always hides the panel, whatever room is left.
    if (p->ViewPriority() == 0) {
      p->Shown = false;
      continue;
    }
    p->Shown = true;
    p->CachedSize = p->Size();
    total += p->Size();
    work.push_back(p);
  }
  // Sorted by descending view priority, keeping collection order between equal ones, so the
  // lowest-priority panel is at the back.
  std::stable_sort(work.begin(), work.end(),
                   [](auto* a, auto* b) { return a->ViewPriority() > b->ViewPriority(); });
  // Panels are dropped from the back while too wide, but the first panel and any panel of priority
  // 100 always stay. For example, width 300 with A(200, prio 100), C(100, prio 80), B(150, prio
  // 50) gives a total of 450; B is dropped, the total is 300, and the loop stops.
  while (total > width && work.size() >= 2 && work.back()->ViewPriority() < 100) {
    work.back()->Shown = false;
    total -= work.back()->Size();
    work.pop_back();
  }

  long long spare = width - total;
  if (spare > 0) {
    // Only panels with a stretch priority take spare width, the highest priority first (taken from
    // the back of an ascending sort).
    std::erase_if(work, [](auto* p) { return p->StretchPriority() == 0; });
    std::stable_sort(work.begin(), work.end(),
                     [](auto* a, auto* b) { return a->StretchPriority() < b->StretchPriority(); });
    while (!work.empty() && spare > 0) {
      TTBWStatusPanel* p = work.back();
      const long long grown = p->CachedSize + spare;
      // A panel stops at MaxSize only when it is below it and the spare would pass it; otherwise,
      // including MaxSize at or below its size, it takes all that is left. For example, with spare
      // 100, P(50, max 80) grows to 80 (leaving 70), and then Q(40, max 0) grows to 110.
      if (p->CachedSize < p->MaxSize() && p->MaxSize() < grown) {
        spare -= p->MaxSize() - p->CachedSize;
        p->CachedSize = p->MaxSize();
      } else {
        p->CachedSize = CheckedSize(grown);
        spare = 0;
      }
      work.pop_back();
    }
  }

  int pos = 0;
  for (int i = 0; i < FPanels->Count(); ++i) {
    TTBWStatusPanel* p = FPanels->Items(i);
    // A panel that starts at or past the right edge is hidden; the one before it may still spill
    // past the edge.
    if (pos >= width)
      p->Shown = false;
    if (!p->Shown) {
      p->PanelRect = TRect();
      continue;
    }
    const int right = CheckedSize(static_cast<long long>(pos) + p->CachedSize);
    p->PanelRect = TRect(pos, area.Top, right, area.Bottom);
    pos = right;
    // FlushRight marks the panel whose right edge lands exactly on the width; Paint frames it with
    // part 2.
    p->FlushRight = pos == width;
  }
}

void TTBWCustomStatusBar::UpdatePanels()
{
  // FUpdating guards against the reentry explained below; it is reset on every exit, including
  // through an exception.
  if (!FPanels || FUpdating)
    return;
  // Placing a control realigns the bar, which would come back here.
  FUpdating = true;
  try {
    Invalidate();
    LayoutPanels();
    for (int i = 0; i < FPanels->Count(); ++i) {
      TTBWStatusPanel* p = FPanels->Items(i);
      if (!p->Control())
        continue;
      TRect r;
      // A hidden panel's control gets a default-constructed rect, like the hidden panel's
      // PanelRect.
      if (p->Shown) {
        r = p->PanelRect;
        // The same margin inset that AdjustContentRect applies when painting, so a control fits
        // where a caption would be drawn.
        if (p->Framed()) {
          r.Left += FMargins.Left;
          r.Right -= FMargins.Right;
          r.Top += FMargins.Top;
          r.Bottom -= FMargins.Bottom;
        }
      }
      p->Control()->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    }
  } catch (...) {
    FUpdating = false;
    throw;
  }
  FUpdating = false;
}

// P is in client coordinates; the result is the first shown panel whose rect contains it, or null.
TTBWStatusPanel* TTBWCustomStatusBar::GetPanelAt(TPoint P)
{
  if (!FPanels)
    return nullptr;
  for (int i = 0; i < FPanels->Count(); ++i) {
    TTBWStatusPanel* p = FPanels->Items(i);
    if (p->Shown && PtInRect(p->PanelRect, P))
      return p;
  }
  return nullptr;
}

// The grip shows only when it is enabled, the parent form is in its normal state, and the bar's
// bottom-right corner is exactly the form's client bottom-right corner in screen coordinates.
bool TTBWCustomStatusBar::IsSizeGripVisible()
{
  if (!FSizeGrip || !Parent())
    return false;
  TCustomForm* form = GetParentForm(this);
  if (!form || form->WindowState() != wsNormal)
    return false;
  const TPoint barCorner = ClientToScreen(TPoint(Width(), Height()));
  const TRect formClient = form->ClientRect();
  return barCorner == form->ClientToScreen(TPoint(formClient.Right, formClient.Bottom));
}

// A strip at the right edge as wide as a vertical scroll bar, from 3 pixels below the top.
TRect TTBWCustomStatusBar::GetGripRect()
{
  TRect r = ClientRect();
  r.Top += 3;
  r.Left = r.Right - GetSystemMetrics(SM_CXVSCROLL);
  return r;
}

// The event handler runs after the margins, so its changes win.
void TTBWCustomStatusBar::AdjustContentRect(TTBWStatusPanel* Panel, TRect& Rect)
{
  if (Panel->Framed()) {
    Rect.Left += FMargins.Left;
    Rect.Right -= FMargins.Right;
    Rect.Top += FMargins.Top;
    Rect.Bottom -= FMargins.Bottom;
  }
  if (OnAdjustContentRect)
    OnAdjustContentRect(this, Panel, Rect);
}

void TTBWCustomStatusBar::DoPanelFont(TTBWStatusPanel* Panel, TFont* Font)
{
  if (OnPanelFont)
    OnPanelFont(this, Panel, Font);
}

void TTBWCustomStatusBar::DoPanelClick(TTBWStatusPanel* Panel)
{
  if (OnPanelClick)
    OnPanelClick(this, Panel);
}

void TTBWCustomStatusBar::DoPanelDblClick(TTBWStatusPanel* Panel)
{
  if (OnPanelDblClick)
    OnPanelDblClick(this, Panel);
}

// Uses where the cursor is at the time of the click, read from the system and not from the
// message.
TTBWStatusPanel* TTBWCustomStatusBar::PanelUnderCursor()
{
  TPoint cursor;
  GetCursorPos(&cursor);
  return GetPanelAt(ScreenToClient(cursor));
}

void TTBWCustomStatusBar::Click()
{
  TCustomControl::Click();
  if (TTBWStatusPanel* p = PanelUnderCursor())
    DoPanelClick(p);
}

void TTBWCustomStatusBar::DblClick()
{
  TCustomControl::DblClick();
  if (TTBWStatusPanel* p = PanelUnderCursor())
    DoPanelDblClick(p);
}

// The font is set in layers: the menu font or the bar font, then the theme colour for the state,
// then the panel's own settings, and last the event, which has the final say.
void TTBWCustomStatusBar::SelectPanelFont(TTBWStatusPanel* Panel, bool Enabled)
{
  TCanvas* canvas = Canvas();
  canvas->SetFont(FUseSystemFont && MenuFont() ? MenuFont() : Font());
  canvas->Font()->SetColor(StatusItemTextColor(PaintTheme(), Enabled ? 0 : StatusDisabled));
  if (Panel) {
    ApplyFontSettings(*Panel->FontSettings(), canvas->Font());
    DoPanelFont(Panel, canvas->Font());
  }
}

// The last parameter is unused. The rect gets a 1-pixel inset on each side, and the image is
// centred vertically, e.g. a rect from 2 to 20 with a 16-pixel image gives top 3.
void TTBWCustomStatusBar::DrawPanel(TRect Rect, TTBWStatusPanel* Panel, bool)
{
  TTBWTheme* theme = PaintTheme();
  Rect.Left += 1;
  Rect.Right -= 1;
  const WORD disabled = Panel->Enabled() ? 0 : StatusDisabled;
  if (Panel->ImageIndex() >= 0 && FImages) {
    const int w = FImages->Width(), h = FImages->Height();
    const int top = Rect.Top + (Rect.Bottom - Rect.Top - h) / 2;
    TRect image;
    switch (Panel->Alignment()) {
    // Right-aligned: the image sits at the right edge and the text ends 4 pixels before it.
    case taRightJustify:
      image = TRect(Rect.Right - w, top, Rect.Right, top + h);
      Rect.Right = image.Left - 4;
      break;
    // Centred: the text rect is not narrowed, so a centred caption is drawn over the centred
    // image.
    case taCenter: {
      const int left = Rect.Left + (Rect.Right - Rect.Left - w) / 2;
      image = TRect(left, top, left + w, top + h);
      break;
    }
    default:
      image = TRect(Rect.Left, top, Rect.Left + w, top + h);
      Rect.Left = image.Right + 4;
      break;
    }
    // Enabled images are drawn straight from the list; disabled ones go through the theme.
    if (Panel->Enabled())
      FImages->Draw(Canvas(), image.Left, image.Top, Panel->ImageIndex(), true);
    else
      StatusPaintImage(theme, Canvas(), image, FImages, Panel->ImageIndex(), StatusDisabled);
  }
  Canvas()->Brush()->SetStyle(bsClear);
  StatusPaintCaption(theme, Canvas(), Rect, Panel->Caption(),
                     StatusCaptionFormat(Panel->Alignment(), Panel->TextTruncation()),
                     WORD(disabled | StatusViewStatusBar));
}

void TTBWCustomStatusBar::Paint()
{
  // Paints in order: background, each visible panel, or the simple text, then the grip on top of
  // them.
  TTBWTheme* theme = PaintTheme();
  TCanvas* canvas = Canvas();
  const TRect client = ClientRect();
  theme->DrawStatusBarPart(canvas, client, 0);
  const TRect clip = canvas->ClipRect();
  if (!FSimplePanel) {
    for (int i = 0; i < FPanels->Count(); ++i) {
      TTBWStatusPanel* p = FPanels->Items(i);
      TRect visible;
      // Panels outside the clip rect are skipped, so a partial repaint only redraws what was
      // invalidated.
      if (!p->Shown || !IntersectRect(visible, p->PanelRect, clip))
        continue;
      if (p->Framed())
        theme->DrawStatusBarPart(canvas, p->PanelRect, p->FlushRight ? 2 : 1);
      SelectPanelFont(p, p->Enabled());
      TRect content = p->PanelRect;
      AdjustContentRect(p, content);
      DrawPanel(content, p, i == FPanels->Count() - 1);
    }
  } else if (!FSimpleText.empty()) {
    // Simple mode draws only SimpleText, with no panel or panel font, inset 4 pixels on each side
    // and 2 from the top.
    SelectPanelFont(nullptr, Enabled());
    canvas->Brush()->SetStyle(bsClear);
    TRect r = client;
    r.Top += 2;
    r.Left += 4;
    r.Right -= 4;
    StatusPaintCaption(theme, canvas, r, FSimpleText, DT_VCENTER | DT_SINGLELINE,
                       WORD((Enabled() ? 0 : StatusDisabled) | StatusViewStatusBar));
  }
  if (IsSizeGripVisible())
    theme->DrawStatusBarPart(canvas, GetGripRect(), 3);
}

void TTBWCustomStatusBar::CMControlListChange(TMessage& Message)
{
  if (ComponentState().Contains(csLoading) || !FPanels)
    return;
  auto* control = reinterpret_cast<TControl*>(Message.WParam);
  // A non-zero LParam marks an insertion; zero marks a removal.
  if (Message.LParam != 0) {
    // A windowed control dropped on the bar gets a panel of its own.
    if (dynamic_cast<TWinControl*>(control) && !FPanels->FindPanel(control))
      FPanels->Add()->SetControl(control);
  } else if (TTBWStatusPanel* p = FPanels->FindPanel(control)) {
    // FControl is cleared before the panel is freed, so the panel's destructor does not reach the
    // leaving control.
    p->FControl = nullptr;
    control->RemoveFreeNotification(this);
    delete p;
  }
}

void TTBWCustomStatusBar::CMHintShow(TMessage& Message)
{
  auto& hint = reinterpret_cast<TCMHintShow&>(Message);
  // The hint text and its cursor rect come from the panel under the cursor, so moving to another
  // panel shows that panel's hint.
  if (TTBWStatusPanel* p = GetPanelAt(hint.HintInfo->CursorPos)) {
    hint.HintInfo->HintStr = p->Hint();
    hint.HintInfo->CursorRect = p->PanelRect;
  }
  hint.Result = 0;
}

void TTBWCustomStatusBar::WMNCHitTest(TMessage& Message)
{
  // The hit-test message carries screen coordinates, so they are turned into client coordinates
  // before the grip test.
  const TPoint p = ScreenToClient(TPoint(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)));
  if (IsSizeGripVisible() && PtInRect(GetGripRect(), p))
    Message.Result = HTBOTTOMRIGHT;
  else
    TCustomControl::Dispatch(Message);
}

void TTBWCustomStatusBar::Dispatch(TMessage& Message)
{
  switch (Message.Msg) {
  // A theme change can change margins and colours, so the bar is laid out and painted again.
  case TBWM_THEMECHANGE:
    UpdatePanels();
    Invalidate();
    return;
  case CM_CONTROLLISTCHANGE:
    // The base handles the list change first, so the control is already in or out of the child
    // list when panels are made or freed.
    TCustomControl::Dispatch(Message);
    CMControlListChange(Message);
    return;
  case CM_HINTSHOW:
    CMHintShow(Message);
    return;
  case CM_VISIBLECHANGED:
    // When the bar is shown, its top moves to the parent's client height before the base handles
    // the message.
    if (FFixAlign && Message.WParam && Parent())
      SetTop(Parent()->ClientHeight());
    break;
  case WM_NCHITTEST: WMNCHitTest(Message); return;
  case WM_NCLBUTTONDOWN:
    // The grip answers as the form's corner: pressing it sizes the form
    // (the platform sizes by itself only a window with a sizing frame), a
    // form that can be sized.
    if (Message.WParam == HTBOTTOMRIGHT && IsSizeGripVisible())
      if (TCustomForm* form = GetParentForm(this);
          form && (GetWindowLongPtr(form->Handle(), GWL_STYLE) & WS_THICKFRAME)) {
        // Starts a system sizing loop from the form's bottom-right corner, passing the original
        // cursor point.
        SendMessage(form->Handle(), WM_SYSCOMMAND, SC_SIZE | WMSZ_BOTTOMRIGHT, Message.LParam);
        return;
      }
    break;
  // No erase is done: Paint fills the whole client area with part 0.
  case WM_ERASEBKGND: Message.Result = 1; return;
  default: break;
  }
  TCustomControl::Dispatch(Message);
}
