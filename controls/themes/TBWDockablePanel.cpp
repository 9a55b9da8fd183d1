// The dockable panel's properties, sizes for each kind of place, limits and
// placement values. Its messages and frame painting are in
// TBWPanelMessages.cpp, the loops in TBWPanelResize.cpp and TBWSplitDrag.cpp.
#include "controls/themes/TBWDockablePanel.h"

#include <algorithm>
#include <vector>

#include "controls/themes/TBWConsts.h"
#include "controls/themes/TBWFloating.h"
#include "controls/themes/TBWMultiDock.h"
#include "controls/themes/TBWNexus.h"
#include "controls/themes/TBWPanelGeometry.h"
#include "controls/toolbar/TBDock.h"
#include "platform/base/ScopeGuard.h"
#include "platform/classes/graphics/Brush.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/classes/graphics/Pen.h"

namespace {

// Stored sizes never go beyond what a window can be; a settings store may
// hold anything.
constexpr int LargestStoredSize = 32767;

// For example, -5 loads as 0 and 40000 loads as 32767.
int StoredSize(int Value) { return std::clamp(Value, 0, LargestStoredSize); }

}  // namespace

TTBWDockablePanel::TTBWDockablePanel(TComponent* AOwner) : TTBCustomDockableWindow(AOwner)
{
  SetCloseButtonWhenDocked(true);
  SetDblClickUndock(false);
  {
    // FSelfSizing keeps BeforeResize from storing the initial 128 by 128 as a docked or floating
    // size. ScopeExit clears the flag even if SetBounds throws.
    FSelfSizing = true;
    ScopeExit done([this] { FSelfSizing = false; });
    SetBounds(Left(), Top(), 128, 128);
  }
  SetFullSize(true);
  // The colour is set to clNone and RecomputeColor is then called to derive the colour actually
  // used.
  SetColor(clNone);
  RecomputeColor();
  // The panel registers as a theme client here; the destructor unregisters it.
  AddThemeClient(this);
}

TTBWDockablePanel::~TTBWDockablePanel() { RemoveThemeClient(this); }

// Geometry

int TTBWDockablePanel::CaptionHeight() const { return GetSystemMetrics(SM_CYSMCAPTION); }

std::uint32_t TTBWDockablePanel::ViewKind() const
{
  std::uint32_t kind = Floating() ? VT_DOCKPANEL | VT_FLOATING | 1 : VT_DOCKPANEL | 1;
  if (Resizable())
    kind |= VT_RESIZABLE;
  return kind;
}

bool TTBWDockablePanel::IsCaptionVertical()
{
  // Floating panels always have a horizontal caption. dpcrAlwaysVert makes it vertical only while
  // docked, and the default rotation makes it vertical only in a horizontal dock.
  switch (FCaptionRotation) {
  case dpcrAlwaysHorz:
    return false;
  case dpcrAlwaysVert:
    return Docked();
  default:
    return Docked() && !CurrentDock()->IsVertical();
  }
}

TPoint TTBWDockablePanel::FrameSizeIn(TTBDock* Dock)
{
  if (!Dock)
    return TPoint(0, 0);
  // The frame is 4 pixels in each direction, plus the caption height on the axis the caption
  // occupies. For example, auto rotation in a horizontal dock with a 17-pixel caption gives (21,
  // 4).
  TPoint size(4, 4);
  if (FShowCaptionWhenDocked) {
    bool vertical = FCaptionRotation == dpcrAlwaysVert || (FCaptionRotation == dpcrAuto && !Dock->IsVertical());
    (vertical ? size.x : size.y) += CaptionHeight();
  }
  return size;
}

// A panel that is not docked gets a zero frame.
void TTBWDockablePanel::DockedFrameSize(TPoint& Size) { Size = FrameSizeIn(Docked() ? CurrentDock() : nullptr); }

bool TTBWDockablePanel::CanDockTo(TTBDock* Dock)
{
  if (!TTBCustomDockableWindow::CanDockTo(Dock))
    return false;
  // Multi docks count as dkMultiDock and every other dock as dkStandardDock; the kind must be in
  // FSupportedDocks.
  return FSupportedDocks.Contains(dynamic_cast<TTBWMultiDock*>(Dock) ? dkMultiDock : dkStandardDock);
}

void TTBWDockablePanel::SizeForPlacement(bool, TTBDockType DockType, TPoint& Size, TTBDock* Dock, bool Floating)
{
  if (Floating || DockType == dtFloating || (!Dock && DockType != dtNotDocked)) {
    const TPoint frame = FrameSizeIn(Docked() ? CurrentDock() : nullptr);
    // A zero floating size is seeded on first use and stored in the field. In a dock that runs
    // along the dimension, it comes from the current size less the frame; otherwise it comes from
    // the docked size.
    if (FFloatingWidth == 0)
      FFloatingWidth = Docked() && !CurrentDock()->IsVertical() ? Width() - frame.x : FDockedWidth;
    if (FFloatingHeight == 0)
      FFloatingHeight = Docked() && CurrentDock()->IsVertical() ? Height() - frame.y : FDockedHeight;
    Size = TPoint(FFloatingWidth, FFloatingHeight);
    return;
  }
  // A panel with no dock that is not floating keeps its current size.
  if (!Dock) {
    Size = TPoint(Width(), Height());
    return;
  }
  const TPoint frame = FrameSizeIn(Dock);
  // A docked panel keeps its own size across the dock and fills the dock's client length. For
  // example, a horizontal dock 400 pixels wide with a frame.x of 21 gives a width of 379.
  if (Dock->IsVertical())
    Size = TPoint(FDockedWidth, Dock->ClientHeight() - frame.y);
  else
    Size = TPoint(Dock->ClientWidth() - frame.x, FDockedHeight);
}

void TTBWDockablePanel::NaturalContentSize(TPoint& Size)
{
  SizeForPlacement(false, CurrentDockType(), Size, CurrentDock(), Floating());
}

void TTBWDockablePanel::DockedCloseBox(bool Vertical, TRect& R)
{
  TPoint frame(0, 0);
  DockedFrameSize(frame);
  // The close box is computed from the client size, which is the window size less the docked
  // frame.
  R = PanelCloseBox(Vertical, IsCaptionVertical(), Width() - frame.x, Height() - frame.y, CaptionHeight());
}

void TTBWDockablePanel::FloatingSizeBounds(int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight)
{
  MinWidth = FMinClientWidth;
  MinHeight = FMinClientHeight;
  MaxWidth = FMaxClientWidth;
  MaxHeight = FMaxClientHeight;
}

void TTBWDockablePanel::FloatingFrameSize(TPoint& Size)
{
  Size = TPoint(0, 0);
  if (TTBWTheme* theme = CurrentTheme())
    theme->GetViewFrameSize(ViewKind() | VT_FLOATING, Size);
}

void TTBWDockablePanel::ConstrainedResize(int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight)
{
  // The base limits come first. Each positive client limit then replaces the matching limit, with
  // the frame added; a zero limit leaves the base value.
  TTBCustomDockableWindow::ConstrainedResize(MinWidth, MinHeight, MaxWidth, MaxHeight);
  TPoint frame(0, 0);
  DockedFrameSize(frame);
  if (FMinClientWidth > 0)
    MinWidth = FMinClientWidth + frame.x;
  if (FMinClientHeight > 0)
    MinHeight = FMinClientHeight + frame.y;
  if (FMaxClientWidth > 0)
    MaxWidth = FMaxClientWidth + frame.x;
  if (FMaxClientHeight > 0)
    MaxHeight = FMaxClientHeight + frame.y;
}

void TTBWDockablePanel::SizeLimits(int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight)
{
  // All four limits start at zero before the base class and the client limits are applied.
  MinWidth = MinHeight = MaxWidth = MaxHeight = 0;
  ConstrainedResize(MinWidth, MinHeight, MaxWidth, MaxHeight);
}

// A size the panel is given from outside becomes the size it keeps for that
// kind of place, stored as given (the setters' limits are not applied).
void TTBWDockablePanel::BeforeResize(int NewWidth, int NewHeight)
{
  // Sizes the panel sets itself, in the constructor and through SetBoundsSelf, are not stored.
  if (FSelfSizing)
    return;
  TPoint frame(0, 0);
  // The frame is zero while floating, so the whole new size is stored as the floating size.
  DockedFrameSize(frame);
  const int w = NewWidth - frame.x;
  const int h = NewHeight - frame.y;
  if (Floating()) {
    FFloatingWidth = w;
    FFloatingHeight = h;
  } else if (Docked()) {
    // In a vertical dock only the width is kept, because the height is filled from the dock (and
    // the reverse in a horizontal dock).
    if (CurrentDock()->IsVertical())
      FDockedWidth = w;
    else
      FDockedHeight = h;
  }
}

bool TTBWDockablePanel::CanAutoSize(int&, int&) { return true; }

void TTBWDockablePanel::AdjustClientRect(TRect& Rect)
{
  TTBCustomDockableWindow::AdjustClientRect(Rect);
  // The client area shrinks by FBorderSize on every side; SetBorderSize realigns so this takes
  // effect.
  InflateRect(&Rect, -FBorderSize, -FBorderSize);
}

TTBWMultiDock* TTBWDockablePanel::CurrentMultiDock() const
{
  return Docked() ? dynamic_cast<TTBWMultiDock*>(CurrentDock()) : nullptr;
}

bool TTBWDockablePanel::IsSplitEdge(int Side) const
{
  TTBWMultiDock* dock = CurrentMultiDock();
  if (!dock || !HandleAllocated())
    return false;
  const bool vertical = dock->IsVertical();
  const bool nearSide = vertical ? Side == psTop : Side == psLeft;
  const bool farSide = vertical ? Side == psBottom : Side == psRight;
  if (!nearSide && !farSide)
    return false;
  // The near edge is a split edge for every window except the first in arranged order.
  if (nearSide)
    return ArrangedPos() > 0;
  // Not the last of the shown windows in the order they are arranged.
  std::vector<TTBCustomDockableWindow*> shown;
  for (int i = 0; i < dock->VisibleWindowCount(); ++i)
    shown.push_back(dock->VisibleWindows(i));
  // stable_sort keeps the dock's own order among windows with equal ArrangedPos.
  std::stable_sort(shown.begin(), shown.end(), [](auto* a, auto* b) { return a->ArrangedPos() < b->ArrangedPos(); });
  return !shown.empty() && shown.back() != this;
}

// Properties

void TTBWDockablePanel::SetBoundsSelf(int ALeft, int ATop, int AWidth, int AHeight)
{
  // The previous flag is restored instead of cleared, so a call made while FSelfSizing is already
  // set leaves it set.
  const bool was = FSelfSizing;
  FSelfSizing = true;
  ScopeExit done([this, was] { FSelfSizing = was; });
  SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TTBWDockablePanel::SetBorderSize(int Value)
{
  if (FBorderSize == Value)
    return;
  FBorderSize = Value;
  Realign();
}

void TTBWDockablePanel::SetCaptionRotation(TDPCaptionRotation Value)
{
  if (FCaptionRotation == Value)
    return;
  FCaptionRotation = Value;
  // Rotation affects only the docked frame, so a floating or undocked panel is not refreshed.
  if (Docked())
    RefreshFrame();
}

void TTBWDockablePanel::SetShowCaptionWhenDocked(bool Value)
{
  if (FShowCaptionWhenDocked == Value)
    return;
  FShowCaptionWhenDocked = Value;
  if (Docked())
    RefreshFrame();
}

void TTBWDockablePanel::SetDockedWidth(int Value)
{
  // The docked width cannot go below the minimum client width. It changes the bounds only in a
  // vertical dock, where the width is the panel's own.
  Value = std::max(Value, FMinClientWidth);
  if (FDockedWidth == Value)
    return;
  FDockedWidth = Value;
  if (Docked() && CurrentDock()->IsVertical()) {
    TPoint frame(0, 0);
    DockedFrameSize(frame);
    SetBoundsSelf(Left(), Top(), Value + frame.x, Height());
  }
}

void TTBWDockablePanel::SetDockedHeight(int Value)
{
  Value = std::max(Value, FMinClientHeight);
  if (FDockedHeight == Value)
    return;
  FDockedHeight = Value;
  if (Docked() && !CurrentDock()->IsVertical()) {
    TPoint frame(0, 0);
    DockedFrameSize(frame);
    SetBoundsSelf(Left(), Top(), Width(), Value + frame.y);
  }
}

void TTBWDockablePanel::SetFloatingWidth(int Value)
{
  Value = std::max(Value, 0);
  // The minimum client width is enforced only while floating. The value is applied to the window
  // width as is, with no frame added.
  if (Floating())
    Value = std::max(Value, FMinClientWidth);
  if (FFloatingWidth == Value)
    return;
  FFloatingWidth = Value;
  if (Floating())
    SetBoundsSelf(Left(), Top(), Value, Height());
}

void TTBWDockablePanel::SetFloatingHeight(int Value)
{
  Value = std::max(Value, 0);
  if (Floating())
    Value = std::max(Value, FMinClientHeight);
  if (FFloatingHeight == Value)
    return;
  FFloatingHeight = Value;
  if (Floating())
    SetBoundsSelf(Left(), Top(), Width(), Value);
}

void TTBWDockablePanel::SetSnapDistance(int Value)
{
  // A negative distance becomes 0, and the value is handed to the current parent.
  FSnapDistance = std::max(Value, 0);
  HandSnapDistance(Parent(), FSnapDistance);
}

void TTBWDockablePanel::SetParent(TWinControl* AParent)
{
  TTBCustomDockableWindow::SetParent(AParent);
  // Reparenting hands the same snap distance to the new parent.
  HandSnapDistance(Parent(), FSnapDistance);
}

TTBFloatingWindowParent* TTBWDockablePanel::NewFloatingFrame() { return new TTBWFloatingWindowParent(nullptr); }

void TTBWDockablePanel::SetSplitWidth(int Value)
{
  Value = std::max(Value, 0);
  if (FSplitWidth == Value)
    return;
  FSplitWidth = Value;
  // The split width matters only in a horizontal multi dock, so only there is the dock
  // re-arranged.
  if (TTBWMultiDock* dock = CurrentMultiDock(); dock && !dock->IsVertical())
    dock->ArrangeWindows();
}

void TTBWDockablePanel::SetSplitHeight(int Value)
{
  Value = std::max(Value, 0);
  if (FSplitHeight == Value)
    return;
  FSplitHeight = Value;
  // The split height matters only in a vertical multi dock, so only there is the dock re-arranged.
  if (TTBWMultiDock* dock = CurrentMultiDock(); dock && dock->IsVertical())
    dock->ArrangeWindows();
}

// Placement values

namespace {

// The key order matches the field order used by both loading and saving.
constexpr const char* PlacementNames[6] = {"DPDockedWidth",    "DPDockedHeight", "DPFloatingWidth",
                                           "DPFloatingHeight", "DPSplitWidth",   "DPSplitHeight"};

}  // namespace

// Stored values go straight into the fields, as the panel saved them; only a
// number no window could have (a store edited by hand or damaged) is brought
// back within 0..32767.
void TTBWDockablePanel::LoadPlacementValues(const TTBPlacementValueAccess& Access)
{
  // Without an integer accessor nothing is loaded and the fields keep their values.
  if (!Access.Integer)
    return;
  int* const fields[6] = {&FDockedWidth, &FDockedHeight, &FFloatingWidth, &FFloatingHeight, &FSplitWidth, &FSplitHeight};
  // Each field's current value is passed as the default for a key that is missing.
  for (int i = 0; i < 6; ++i)
    *fields[i] = StoredSize(Access.Integer(Name(), PlacementNames[i], *fields[i]));
}

void TTBWDockablePanel::SavePlacementValues(const TTBPlacementValueAccess& Access)
{
  if (!Access.Integer)
    return;
  const int values[6] = {FDockedWidth, FDockedHeight, FFloatingWidth, FFloatingHeight, FSplitWidth, FSplitHeight};
  // Values are saved exactly as held, without clamping.
  for (int i = 0; i < 6; ++i)
    Access.Integer(Name(), PlacementNames[i], values[i]);
}

// Painting of the client area: the background comes from WM_ERASEBKGND; at
// design time the client area is outlined.
void TTBWDockablePanel::Paint()
{
  if (!ComponentState().Contains(csDesigning))
    return;
  TCanvas* canvas = Canvas();
  // The outline is a dotted shadow-colour rectangle with a clear brush, so the client area is not
  // filled.
  canvas->Pen()->SetColor(clBtnShadow);
  canvas->Pen()->SetStyle(psDot);
  canvas->Brush()->SetStyle(bsClear);
  canvas->Rectangle(ClientRect());
}
