// The tree's five option sets, its scroll-bar options and its fifteen colours.
// Each object belongs to one tree and tells it when a value that changes its
// look or behaviour moved.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "controls/vtree/LazyTreeTypes.h"
#include "platform/base/Types.h"

// The ordinals matter: the set masks, the integer defaults in TCustomLazyTreeOptions and the
// legacy-name table all rest on this order, in this enum and the four below.
enum TLTPaintOption {
  toHideFocusRect, toHideSelection, toHotTrack, toPopupMode, toShowBackground, toShowButtons, toShowDropmark,
  toShowHorzGridLines, toShowRoot, toShowTreeLines, toShowVertGridLines, toThemeAware, toUseBlendedImages,
  toGhostedIfUnfocused, toFullVertGridLines, toAlwaysHideSelection, toUseBlendedSelection
};
CORVANE_ENUM_RANGE(TLTPaintOption, 0, 31);
using TLTPaintOptions = Set<TLTPaintOption>;

// A single member, yet the set still reports its own notification number, 1.
enum TLTAnimationOption { toAnimatedToggle };
CORVANE_ENUM_RANGE(TLTAnimationOption, 0, 7);
using TLTAnimationOptions = Set<TLTAnimationOption>;

enum TLTAutoOption {
  toAutoDropExpand, toAutoExpand, toAutoScroll, toAutoScrollOnExpand, toAutoSort, toAutoSpanColumns,
  toAutoTristateTracking, toAutoHideButtons, toAutoDeleteMovedNodes, toDisableAutoscrollOnFocus,
  toAutoChangeScale, toAutoFreeOnCollapse
};
CORVANE_ENUM_RANGE(TLTAutoOption, 0, 15);
using TLTAutoOptions = Set<TLTAutoOption>;

enum TLTSelectionOption {
  toDisableDrawSelection, toExtendedFocus, toFullRowSelect, toLevelSelectConstraint, toMiddleClickSelect,
  toMultiSelect, toRightClickSelect, toSiblingSelectConstraint, toCenterScrollIntoView, toSimpleDrawSelection
};
CORVANE_ENUM_RANGE(TLTSelectionOption, 0, 15);
using TLTSelectionOptions = Set<TLTSelectionOption>;

enum TLTMiscOption {
  toAcceptOLEDrop, toCheckSupport, toEditable, toFullRepaintOnResize, toGridExtensions, toInitOnSave,
  toReportMode, toToggleOnDblClick, toWheelPanning, toReadOnly, toVariableNodeHeight, toFullRowDrag
};
CORVANE_ENUM_RANGE(TLTMiscOption, 0, 15);
using TLTMiscOptions = Set<TLTMiscOption>;

// Holds one tree's five option sets. Each setter ignores an equal value and otherwise calls the
// owner's OptionsChanged with the set's number and its old and new masks; a null owner only
// stores.
class TCustomLazyTreeOptions {
public:
  explicit TCustomLazyTreeOptions(TBaseLazyTree* Owner);
  virtual ~TCustomLazyTreeOptions() = default;

  TBaseLazyTree* Owner() const { return FOwner; }
  TLTPaintOptions PaintOptions() const { return FPaintOptions; }
  TLTAnimationOptions AnimationOptions() const { return FAnimationOptions; }
  TLTAutoOptions AutoOptions() const { return FAutoOptions; }
  TLTSelectionOptions SelectionOptions() const { return FSelectionOptions; }
  TLTMiscOptions MiscOptions() const { return FMiscOptions; }
  void SetPaintOptions(TLTPaintOptions Value);
  void SetAnimationOptions(TLTAnimationOptions Value);
  void SetAutoOptions(TLTAutoOptions Value);
  void SetSelectionOptions(TLTSelectionOptions Value);
  void SetMiscOptions(TLTMiscOptions Value);

  // Virtual, so a subclass can copy more; the base copies the five sets through the setters.
  virtual void Assign(const TCustomLazyTreeOptions& Source);
  // The stored "Options" property of old forms: every set is emptied and each
  // name "voX" switches on the member "toX".
  void ReadLegacyOptions(const std::vector<std::string>& Names);

private:
  TBaseLazyTree* FOwner;
  // The defaults are integer masks, read through the enum orders above; the animation and
  // selection sets start empty.
  TLTPaintOptions FPaintOptions = TLTPaintOptions::FromInteger(0x1B60);
  TLTAnimationOptions FAnimationOptions;
  TLTAutoOptions FAutoOptions = TLTAutoOptions::FromInteger(0x149);
  TLTSelectionOptions FSelectionOptions;
  TLTMiscOptions FMiscOptions = TLTMiscOptions::FromInteger(0x1A9);
};

enum TScrollBarStyle { sbmRegular, sbmFlat, sbm3D };
// Pixels of one scroll step, 1 to 10000.
using TLTScrollIncrement = int;

// One tree's scroll-bar settings: AlwaysVisible and ScrollBars notify the owner on change, while
// the increments and the style never do.
class TScrollBarOptions {
public:
  explicit TScrollBarOptions(TBaseLazyTree* Owner) : FOwner(Owner) {}

  bool AlwaysVisible() const { return FAlwaysVisible; }
  void SetAlwaysVisible(bool Value);
  TLTScrollIncrement HorizontalIncrement() const { return FHorizontalIncrement; }
  // Out-of-range increments are clamped, not rejected: 0 becomes 1 and 20000 becomes 10000.
  void SetHorizontalIncrement(TLTScrollIncrement Value) { FHorizontalIncrement = std::clamp(Value, 1, 10000); }
  TLTScrollIncrement VerticalIncrement() const { return FVerticalIncrement; }
  void SetVerticalIncrement(TLTScrollIncrement Value) { FVerticalIncrement = std::clamp(Value, 1, 10000); }
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value);
  TScrollBarStyle ScrollBarStyle() const { return FScrollBarStyle; }
  // Only the regular style exists; asking for another fails an assertion.
  void SetScrollBarStyle(TScrollBarStyle Value);
  void Assign(const TScrollBarOptions& Source);

private:
  TBaseLazyTree* FOwner;
  bool FAlwaysVisible = false;
  // Both increments default to 20 pixels per step.
  TLTScrollIncrement FHorizontalIncrement = 20;
  TLTScrollIncrement FVerticalIncrement = 20;
  TScrollStyle FScrollBars = ssBoth;
  TScrollBarStyle FScrollBarStyle = sbmRegular;
};

// Each value indexes FColors and the constructor's default list, so the 15 members must match the
// 15 array slots.
enum TLTColorIndex {
  DisabledColor, DropMarkColor, DropTargetColor, FocusedSelectionColor, GridLineColor, TreeLineColor,
  UnfocusedSelectionColor, BorderColor, HotColor, FocusedSelectionBorderColor, UnfocusedSelectionBorderColor,
  DropTargetBorderColor, SelectionRectangleBlendColor, SelectionRectangleBorderColor, HeaderHotColor
};

class TLTColors {
public:
  explicit TLTColors(TBaseLazyTree* Owner);

  TColor Color(TLTColorIndex Index) const { return FColors[Index]; }
  void SetColor(TLTColorIndex Index, TColor Value);
  // Copies all fifteen at once; repaints the owner unless it is updating.
  void Assign(const TLTColors& Source);

private:
  TBaseLazyTree* FOwner;
  std::array<TColor, 15> FColors;
};
