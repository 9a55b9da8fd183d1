// The view's layout: which viewers show, their sizes, the chevron, lines and
// wrapping, alignment, and scrolling in tall popups.
#include <algorithm>

#include "controls/toolbar/TBCustomItem.h"
#include "controls/toolbar/TBItemViewer.h"
#include "controls/toolbar/TBView.h"
#include "platform/classes/controls/WinControl.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/classes/graphics/Font.h"
#include "platform/win/win.h"

namespace {

// Scratch state for one viewer during a single layout pass. Rect starts as the measured size at
// the origin and later becomes the placed rectangle. OffEdge marks a viewer hidden by the chevron,
// LineBreak a separator turned into a wrap strip, Clipped a viewer scrolled out of a tall popup,
// and SameWidth a viewer that shares the widest width. These values reach the viewers only when
// the layout is asked to move controls.
struct TViewerWork {
  TRect Rect;
  bool Show = false;
  bool OffEdge = false;
  bool LineBreak = false;
  bool Clipped = false;
  bool SameWidth = false;
};

// Cross-axis thickness of the strip that a separator becomes when it starts a new line.
constexpr int LineBreakThickness = 6;
// Reported as NaturalSize when the layout comes out empty in either direction, and then used as
// the floor for TotalSize.
constexpr int MinWidth = 23, MinHeight = 22;

bool IsSeparator(TTBItemViewer* V) { return V->Item()->ItemStyle() & tbsfIsSeparator; }

// A canvas on the screen DC, given back when the layout is done.
class TScreenCanvas {
public:
  // Measuring uses the screen DC, so sizes can be computed before the view's window has a handle;
  // the caption font is copied onto the canvas.
  explicit TScreenCanvas(TFont* Font) : FDC(GetDC(nullptr))
  {
    FCanvas.SetHandle(FDC);
    FCanvas.Font()->Assign(Font);
  }
  ~TScreenCanvas()
  {
    // The canvas lets go of the handle before the DC is released, so it never holds a released DC.
    FCanvas.SetHandle(nullptr);
    ReleaseDC(nullptr, FDC);
  }
  TCanvas* Canvas() { return &FCanvas; }

private:
  HDC FDC;
  TCanvas FCanvas;
};

}  // namespace

// Lays out every viewer for the given axis, wrap limit and chevron position, and writes
// NaturalSize, TotalSize (its incoming value is a minimum) and LineCount. Results are stored on
// viewers, and controls are moved, only when MoveControls is true. Otherwise the pass only
// measures and leaves the viewers as they are. Returns true when any stored rectangle, shown state
// or flags value changed, which can only happen with MoveControls.
bool TTBView::ComputeLayout(bool MoveControls, TTBViewAxis AAxis, int AWrapLimit, int AChevronPos, int AChevronExtent,
                            TPoint& NaturalSize, TPoint& TotalSize, int& LineCount)
{
  // FAxis is switched to the axis being computed for the whole pass, so anything called during
  // measuring sees that axis. AxisRestore puts the old value back on every return path.
  TTBViewAxis savedAxis = FAxis;
  FAxis = AAxis;
  struct AxisRestore {
    TTBViewAxis& Field;
    TTBViewAxis Value;
    ~AxisRestore() { Field = Value; }
  } restoreAxis{FAxis, savedAxis};

  const bool vertical = AAxis == tbaVertical;
  const int n = int(FViewers.size());
  std::vector<TViewerWork> work(static_cast<size_t>(n));
  // The chevron's own viewer is never shown by the visibility rules; it is placed at the end, and
  // only if the chevron actually hid something.
  TTBCustomItem* chevronItem = ChevronItemForView();
  LineCount = 1;
  HWND host = FWindow && FWindow->HandleAllocated() ? FWindow->Handle() : nullptr;
  (void)host;

  auto isControl = [](TTBItemViewer* v) { return dynamic_cast<TTBControlItem*>(v->Item()) != nullptr; };
  auto mainLen = [&](const TRect& r) { return vertical ? r.Height() : r.Width(); };

  // 1. Which viewers show. A chevron popup shows what its toolbar hides, so
  // the toolbar's layout is settled first.
  if (FChevronSourceView)
    FChevronSourceView->EnsureLayout();
  // Starting as true hides a separator that would be the first shown viewer, and it also collapses
  // runs of separators to one. A shown control resets it.
  bool prevSeparator = true;
  for (int i = 0; i < n; ++i) {
    TTBItemViewer* v = FViewers[size_t(i)];
    TTBCustomItem* item = v->Item();
    if (chevronItem && item == chevronItem)
      continue;
    if (FChevronSourceView) {
      if (isControl(v))
        continue;
      // Matches this popup's viewer to the source toolbar's viewer by skipping each view's leading
      // internal viewers. Example: with FLeadingInternal of 1 here and 0 in the source, i = 3
      // gives si = 2.
      int si = i - FLeadingInternal + FChevronSourceView->FLeadingInternal;
      if (si < 0 || si >= int(FChevronSourceView->FViewers.size()))
        continue;
      TTBItemViewer* sv = FChevronSourceView->FViewers[size_t(si)];
      // Only what the toolbar hid behind its chevron appears here. Separators stay candidates so
      // groups remain divided, and the run rule below still applies to them.
      if (!sv->HiddenByChevron() && !IsSeparator(v))
        continue;
    }
    if (auto* ci = dynamic_cast<TTBControlItem*>(item)) {
      TControl* c = ci->Control();
      // A control shows only when its parent is this view's window and it is visible, or when it
      // is being designed.
      work[size_t(i)].Show = c && c->Parent() == FWindow &&
                             (c->Visible() || c->ComponentState().Contains(csDesigning));
      prevSeparator = false;
      continue;
    }
    // Inline-group items take no place of their own except while customizing.
    bool show = ((item->ItemStyle() & tbsfInlineGroup) && !FCustomizing) ? false : item->Visible();
    if (show && IsSeparator(v) && prevSeparator)
      show = false;
    work[size_t(i)].Show = show;
    if (show)
      prevSeparator = IsSeparator(v);
  }
  // Walks back from the end, skipping hidden viewers, and hides shown separators until it reaches
  // the first shown non-separator.
  auto hideTrailingSeparators = [&] {
    for (int i = n - 1; i >= 0; --i) {
      if (!work[size_t(i)].Show)
        continue;
      if (!IsSeparator(FViewers[size_t(i)]))
        break;
      work[size_t(i)].Show = false;
    }
  };
  // 2. Trailing separators.
  hideTrailingSeparators();

  // 3. Measuring.
  TScreenCanvas screen(CaptionFont());
  // The screen DC lives until the function returns, so every measurement below uses the same
  // canvas.
  TCanvas* canvas = screen.Canvas();
  int sameWidth = 0;
  for (int i = 0; i < n; ++i) {
    TViewerWork& w = work[size_t(i)];
    TTBItemViewer* v = FViewers[size_t(i)];
    if (!w.Show)
      continue;
    if (auto* ci = dynamic_cast<TTBControlItem*>(v->Item())) {
      w.Rect = TRect(0, 0, ci->Control()->Width(), ci->Control()->Height());
      continue;
    }
    // Default items are measured in bold. The style is restored after each viewer so that the bold
    // face does not carry over to the next one.
    TFontStyles oldStyle = canvas->Font()->Style();
    if (v->Item()->EffectiveOptions() & tboDefault)
      canvas->Font()->SetStyle(oldStyle + fsBold);
    int width = 0, height = 0;
    // With MoveControls the item's viewers are recreated in place, and FViewers[i] is read again
    // because the old pointer has been replaced. Without it, a throwaway viewer is measured and
    // deleted, so a measuring pass leaves the viewer list unchanged.
    if (v->Item()->NeedsViewerRecreate(v)) {
      if (MoveControls) {
        RecreateViewersOfItem(v->Item());
        v = FViewers[size_t(i)];
        v->CalcSize(canvas, width, height);
      } else {
        TTBItemViewer* temp = v->Item()->CreateViewer(this, 0);
        temp->CalcSize(canvas, width, height);
        delete temp;
      }
    } else {
      v->CalcSize(canvas, width, height);
    }
    canvas->Font()->SetStyle(oldStyle);
    w.Rect = TRect(0, 0, width, height);
    // All viewers that join the same width end up as wide as the widest. Example: widths 40 and 55
    // both become 55. Only Right changes, because the rectangles are still at the origin.
    if (v->JoinsSameWidth()) {
      w.SameWidth = true;
      sameWidth = std::max(sameWidth, width);
    }
  }
  for (TViewerWork& w : work)
    if (w.SameWidth)
      w.Rect.Right = w.Rect.Left + sameWidth;

  // 4. Natural size along the main axis.
  auto mainSum = [&] {
    int sum = 0;
    for (int i = 0; i < n; ++i)
      if (work[size_t(i)].Show)
        sum += mainLen(work[size_t(i)].Rect);
    return sum;
  };
  // Length along the main axis before the chevron hides anything and without margins. NaturalSize
  // keeps this value.
  int naturalMain = mainSum();

  // 5. The chevron hides the lowest-priority viewers that do not fit.
  bool chevronRan = false, chevronEnabled = false;
  int chevronPos = AChevronPos;
  // The chevron acts only for a positive position shorter than the natural length. Subtracting the
  // extent leaves room for the chevron button itself. Example: position 200, extent 12 and natural
  // length 260 hide viewers until the sum is at most 188.
  if (chevronItem && AChevronPos > 0 && AChevronPos < naturalMain) {
    chevronRan = true;
    chevronPos -= AChevronExtent;
    int sum = naturalMain;
    // Hiding a viewer can leave a separator first or next to another separator. This hides such
    // separators and takes their length off the running sum.
    auto reapplySeparatorRule = [&] {
      bool prev = true;
      for (int i = 0; i < n; ++i) {
        TViewerWork& w = work[size_t(i)];
        if (!w.Show)
          continue;
        TTBItemViewer* v = FViewers[size_t(i)];
        if (isControl(v)) {
          prev = false;
          continue;
        }
        if (IsSeparator(v) && prev) {
          w.Show = false;
          sum -= mainLen(w.Rect);
          continue;
        }
        prev = IsSeparator(v);
      }
    };
    // The loop stops once the viewers fit, or when fewer than two shown non-separators remain, so
    // the last shown non-separator is never hidden.
    while (sum > chevronPos) {
      int nonSeparators = 0, lastShown = -1;
      for (int i = 0; i < n; ++i)
        if (work[size_t(i)].Show) {
          lastShown = i;
          if (!IsSeparator(FViewers[size_t(i)]))
            ++nonSeparators;
        }
      if (nonSeparators < 2)
        break;
      // A shown separator at the end is given up first, before any real item.
      if (lastShown >= 0 && IsSeparator(FViewers[size_t(lastShown)])) {
        work[size_t(lastShown)].Show = false;
        sum -= mainLen(work[size_t(lastShown)].Rect);
      } else {
        int victim = -1;
        // With a priority list, the victim is the entry nearest the list's end that is still shown
        // and not a separator. Without one, it is the last such viewer. OffEdge later becomes the
        // viewer's hidden-by-chevron state, which the chevron popup reads.
        if (FUsePriorityList) {
          for (int k = int(FPriorityList.size()) - 1; k >= 0 && victim < 0; --k) {
            int i = ViewerIndex(FPriorityList[size_t(k)]);
            if (i >= 0 && work[size_t(i)].Show && !IsSeparator(FViewers[size_t(i)]))
              victim = i;
          }
        } else {
          for (int i = n - 1; i >= 0 && victim < 0; --i)
            if (work[size_t(i)].Show && !IsSeparator(FViewers[size_t(i)]))
              victim = i;
        }
        if (victim < 0)
          break;
        work[size_t(victim)].Show = false;
        work[size_t(victim)].OffEdge = true;
        sum -= mainLen(work[size_t(victim)].Rect);
        // The chevron popup skips controls, so the chevron is enabled only when at least one
        // non-control viewer went behind it.
        if (!isControl(FViewers[size_t(victim)]))
          chevronEnabled = true;
      }
      reapplySeparatorRule();
    }
  }

  // 6. Trailing separators again; across the main axis, the largest viewer.
  hideTrailingSeparators();
  // Cross size is the largest shown viewer after the chevron step, while the main size stays the
  // pre-chevron length.
  int naturalCross = 0;
  for (int i = 0; i < n; ++i)
    if (work[size_t(i)].Show)
      naturalCross = std::max(naturalCross, int(vertical ? work[size_t(i)].Rect.Width() : work[size_t(i)].Rect.Height()));
  NaturalSize = vertical ? TPoint(naturalCross, naturalMain) : TPoint(naturalMain, naturalCross);

  // 7. Margins and the wrap limit.
  TRect margins;
  LayoutMargins(AAxis, margins);
  int wrapLimit = AWrapLimit;
  // The trailing margin comes off the limit, with a floor of 1, so a positive limit stays
  // positive. A limit of zero or less means no wrapping.
  if (wrapLimit > 0)
    wrapLimit = std::max(1, wrapLimit - (vertical ? margins.Bottom : margins.Right));
  int marginMain = vertical ? margins.Top : margins.Left;
  int marginCross = vertical ? margins.Left : margins.Top;
  int curMain = marginMain, curCross = marginCross;
  // TotalSize comes in as the smallest size the caller wants (a toolbar's
  // row thickness, a full-size toolbar's length): lines are centred across
  // it, align-end items reach its end, and the chevron is as thick as it.
  auto totalMain = [&]() -> LONG& { return vertical ? TotalSize.y : TotalSize.x; };

  // 8. Placing, line by line. Coordinates are kept as (main, cross) and
  // turned into rectangles when stored.
  auto setRect = [&](TViewerWork& w, int main, int cross, int mainLength, int crossLength) {
    w.Rect = vertical ? Bounds(cross, main, crossLength, mainLength) : Bounds(main, cross, mainLength, crossLength);
  };
  auto lenMain = [&](const TViewerWork& w) { return vertical ? w.Rect.Height() : w.Rect.Width(); };
  auto lenCross = [&](const TViewerWork& w) { return vertical ? w.Rect.Width() : w.Rect.Height(); };
  auto posMain = [&](const TViewerWork& w) { return vertical ? w.Rect.Top : w.Rect.Left; };
  auto posCross = [&](const TViewerWork& w) { return vertical ? w.Rect.Left : w.Rect.Top; };
  // How far the placed viewers reach, apart from the size given.
  TPoint placed(0, 0);
  // TotalSize never shrinks below the caller's minimum. placed records only what viewers reach,
  // and a new block of menu rows starts below it.
  auto growTotal = [&](const TRect& r) {
    TotalSize.x = std::max(TotalSize.x, r.Right);
    TotalSize.y = std::max(TotalSize.y, r.Bottom);
    placed.x = std::max(placed.x, r.Right);
    placed.y = std::max(placed.y, r.Bottom);
  };

  // wrappedSinceBreak is set when a line wrapped at an ordinary item. The next separator then
  // forces a break unless its item keeps the line.
  bool anyWrap = false, wrappedSinceBreak = false;
  int lineStart = marginCross, lineCross = 0;
  bool prevToolbarSized = false;
  bool firstPlaced = true;
  std::vector<int> lineMembers;

  // Aligns the current line's members across the axis and shifts align-end items. Once any wrap
  // has happened, the main total is at least the wrap limit, except in chevron popups and floating
  // views.
  auto finishLine = [&](bool lastLine) {
    if (anyWrap && !FChevronSourceView && AAxis != tbaFloating)
      totalMain() = std::max<LONG>(totalMain(), wrapLimit);
    int lineThickness = lineCross;
    // A toolbar's only line is centred across the caller's row thickness rather than across its
    // own tallest item.
    if (FIsToolbar && lastLine && !anyWrap && AAxis != tbaFloating)
      lineThickness = vertical ? TotalSize.x : TotalSize.y;
    for (int i : lineMembers) {
      TViewerWork& w = work[size_t(i)];
      TTBItemViewer* v = FViewers[size_t(i)];
      if (w.LineBreak)
        continue;
      bool toolbarSized = FIsToolbar || (v->Item()->EffectiveOptions() & tboToolbarSize);
      if (FIsToolbar) {
        // Separators and fill-line items stretch across the whole line. Other items are centred: a
        // thickness of 24 and an item of 16 give an offset of 4.
        if (IsSeparator(v) || (v->Item()->ItemStyle() & tbsfFillLine))
          setRect(w, posMain(w), lineStart, lenMain(w), lineThickness);
        else
          setRect(w, posMain(w), lineStart + (lineThickness - lenCross(w)) / 2, lenMain(w), lenCross(w));
      } else if (FIsPopup && !toolbarSized) {
        setRect(w, posMain(w), posCross(w), lenMain(w), lenCross(w));
      }
      (void)toolbarSized;
    }
    // Items from the first align-end one to the end of the line move to the end.
    int firstAlignEnd = -1;
    for (size_t k = 0; k < lineMembers.size(); ++k)
      if (FViewers[size_t(lineMembers[k])]->Item()->ItemStyle() & tbsfAlignEnd) {
        firstAlignEnd = int(k);
        break;
      }
    if (firstAlignEnd >= 0 && !lineMembers.empty()) {
      const TViewerWork& last = work[size_t(lineMembers.back())];
      // A view that wraps at nothing (a popup, a toolbar in chevron mode) has
      // no end to move to: the shift comes out negative and nothing moves.
      int endAt = std::min<int>(wrapLimit, totalMain());
      // Example: endAt 300 and the last member ending at 250 give a shift of 50, applied to each
      // member from the first align-end one onwards.
      int shift = endAt - (posMain(last) + lenMain(last));
      if (shift > 0)
        for (size_t k = size_t(firstAlignEnd); k < lineMembers.size(); ++k) {
          TViewerWork& w = work[size_t(lineMembers[k])];
          setRect(w, posMain(w) + shift, posCross(w), lenMain(w), lenCross(w));
        }
    }
    lineMembers.clear();
  };

  for (int i = 0; i < n; ++i) {
    TViewerWork& w = work[size_t(i)];
    if (!w.Show)
      continue;
    TTBItemViewer* v = FViewers[size_t(i)];
    bool toolbarSized = FIsToolbar || (v->Item()->EffectiveOptions() & tboToolbarSize);
    // Going from toolbar-sized items to a menu row closes the line and starts a new block below
    // everything placed so far.
    if (!firstPlaced && prevToolbarSized && !toolbarSized) {
      finishLine(false);
      curMain = marginMain;
      curCross = vertical ? placed.x : placed.y;
      lineStart = curCross;
      lineCross = 0;
    }
    firstPlaced = false;
    int len = lenMain(w);
    // Wrapping is considered only after the first item on a line, so an item longer than the limit
    // still gets a line to itself.
    if (wrapLimit > 0 && curMain > marginMain) {
      bool separator = IsSeparator(v);
      if (separator) {
        // The group after the separator, up to the next one.
        int groupEnd = curMain + len;
        for (int j = i + 1; j < n; ++j) {
          if (!work[size_t(j)].Show)
            continue;
          if (IsSeparator(FViewers[size_t(j)]))
            break;
          groupEnd += lenMain(work[size_t(j)]);
        }
        if ((wrappedSinceBreak && !(v->Item()->ItemStyle() & tbsfKeepLine)) || groupEnd > wrapLimit) {
          ++LineCount;
          anyWrap = true;
          finishLine(false);
          curCross = lineStart + lineCross;
          // The strip is not added to lineMembers, so finishLine leaves it alone. On toolbars it
          // is stretched to the full length later.
          w.LineBreak = true;
          w.Rect = vertical ? Bounds(curCross, 0, LineBreakThickness, len) : Bounds(0, curCross, len, LineBreakThickness);
          growTotal(w.Rect);
          curCross += LineBreakThickness;
          curMain = marginMain;
          lineStart = curCross;
          lineCross = 0;
          wrappedSinceBreak = false;
          prevToolbarSized = toolbarSized;
          continue;
        }
      } else if (curMain + len > wrapLimit) {
        ++LineCount;
        anyWrap = true;
        wrappedSinceBreak = true;
        finishLine(false);
        curMain = marginMain;
        curCross = lineStart + lineCross;
        lineStart = curCross;
        lineCross = 0;
      }
    }
    lineCross = std::max(lineCross, lenCross(w));
    // Positions are clamped at zero so that no rectangle starts before the view's origin.
    setRect(w, std::max(curMain, 0), std::max(curCross, 0), len, lenCross(w));
    lineMembers.push_back(i);
    growTotal(w.Rect);
    // Toolbar-sized items, and every item on a vertical axis, advance along the line. Menu rows
    // each close their own line and stack below.
    if (toolbarSized || vertical) {
      curMain += lenMain(w);
    } else {
      // Menu rows stack downwards, one row each.
      finishLine(false);
      curCross += w.Rect.Height();
      lineStart = curCross;
      lineCross = 0;
    }
    prevToolbarSized = toolbarSized;
  }
  // A popup's menu rows all take the widest width.
  if (FIsPopup) {
    // The widest right edge among shown menu rows is found first. Then every shown row that is not
    // a line break and not toolbar-sized is extended to reach it.
    int widest = 0;
    for (int i = 0; i < n; ++i)
      if (work[size_t(i)].Show && !(FIsToolbar || (FViewers[size_t(i)]->Item()->EffectiveOptions() & tboToolbarSize)))
        widest = std::max<int>(widest, work[size_t(i)].Rect.Right);
    for (int i = 0; i < n; ++i) {
      TViewerWork& w = work[size_t(i)];
      if (w.Show && !w.LineBreak && !(FViewers[size_t(i)]->Item()->EffectiveOptions() & tboToolbarSize))
        w.Rect.Right = std::max<LONG>(w.Rect.Right, widest);
    }
  }
  finishLine(true);

  // 9. Margins, the vertical mirror, and scrolling of tall popups.
  TotalSize.x += margins.Right;
  TotalSize.y += margins.Bottom;
  // Mirrors each shown rectangle across the total width. Example: width 30 and a rectangle from 4
  // to 20 becomes 10 to 26.
  if (vertical)
    for (TViewerWork& w : work)
      if (w.Show) {
        int width = w.Rect.Width();
        w.Rect.Left = TotalSize.x - w.Rect.Right;
        w.Rect.Right = w.Rect.Left + width;
      }
  // FScrollPosition is clamped to [0, total - limit]. Example: total 500, limit 300 and position
  // 250 become 200, which shows the up arrow only. Shown viewers move up by the position, and any
  // that reaches within 19 of a shown arrow's edge is hidden and marked Clipped. The reported
  // height becomes the limit.
  if (FHeightLimit > 0 && FHeightLimit < TotalSize.y) {
    FScrollPosition = std::clamp(FScrollPosition, 0, int(TotalSize.y) - FHeightLimit);
    FUpArrowShown = FScrollPosition > 0;
    FDownArrowShown = FScrollPosition < int(TotalSize.y) - FHeightLimit;
    for (TViewerWork& w : work) {
      if (!w.Show)
        continue;
      OffsetRect(&w.Rect, 0, -FScrollPosition);
      if ((FUpArrowShown && w.Rect.Top < 19) || (FDownArrowShown && w.Rect.Bottom > FHeightLimit - 19)) {
        w.Show = false;
        w.Clipped = true;
      }
    }
    TotalSize.y = FHeightLimit;
  } else {
    FScrollPosition = 0;
    FUpArrowShown = FDownArrowShown = false;
  }

  // 10. Controls, line-break strips and the chevron.
  for (int i = 0; i < n; ++i) {
    TViewerWork& w = work[size_t(i)];
    TTBItemViewer* v = FViewers[size_t(i)];
    if (MoveControls)
      if (auto* ci = dynamic_cast<TTBControlItem*>(v->Item()); ci && ci->Control()) {
        TControl* c = ci->Control();
        // A shown control gets its rectangle. One behind the chevron or scrolled out keeps its
        // size and is moved to the window's far client corner, outside the client area.
        if (w.Show && c->BoundsRect() != w.Rect)
          c->SetBoundsRect(w.Rect);
        else if ((w.OffEdge || w.Clipped) && FWindow)
          c->SetBounds(FWindow->ClientWidth(), FWindow->ClientHeight(), c->Width(), c->Height());
      }
    // A toolbar's line-break strip spans the whole total length, not only the separator's own
    // length.
    if (FIsToolbar && w.Show && w.LineBreak) {
      if (vertical)
        w.Rect.Top = 0, w.Rect.Bottom = TotalSize.y;
      else
        w.Rect.Left = 0, w.Rect.Right = TotalSize.x;
    }
  }
  // The chevron viewer is expected to be last. It sits at the reserved position, or at the end of
  // the total if that is further, and spans the full cross thickness.
  if (chevronRan) {
    if (MoveControls)
      chevronItem->SetEnabled(chevronEnabled);
    int last = n - 1;
    if (last >= 0 && FViewers[size_t(last)]->Item() == chevronItem) {
      TViewerWork& w = work[size_t(last)];
      int at = std::max<int>(chevronPos, totalMain());
      w.Show = true;
      w.Rect = vertical ? Bounds(0, at, TotalSize.x, AChevronExtent) : Bounds(at, 0, AChevronExtent, TotalSize.y);
    }
  }

  // 11. Storing, and the smallest size a view reports.
  bool changed = false;
  if (MoveControls)
    for (int i = 0; i < n; ++i) {
      TViewerWork& w = work[size_t(i)];
      TTBItemViewer* v = FViewers[size_t(i)];
      // Only the line-break bit of the flags is replaced; the other bits are kept.
      BYTE flags = BYTE((v->FViewerFlags & ~TTBItemViewer::LineBreakFlag) | (w.LineBreak ? TTBItemViewer::LineBreakFlag : 0));
      // The comparison is made before the values are overwritten, so changed reflects this pass
      // only.
      if (v->BoundsRect != w.Rect || v->FShown != w.Show || v->FViewerFlags != flags)
        changed = true;
      v->BoundsRect = w.Rect;
      v->FShown = w.Show;
      v->FHiddenByChevron = w.OffEdge;
      v->FClipped = w.Clipped;
      v->FViewerFlags = flags;
    }
  if (NaturalSize.x == 0 || NaturalSize.y == 0) {
    NaturalSize = TPoint(MinWidth, MinHeight);
    TotalSize.x = std::max<LONG>(TotalSize.x, MinWidth);
    TotalSize.y = std::max<LONG>(TotalSize.y, MinHeight);
  }
  return changed;
}

// Lays out with the view's own stored axis, wrap limit and chevron settings, and stores the result
// on the viewers. Natural size and line count are cached, and the layout is marked valid. When
// something changed outside design time, the pending invalid region is dropped before the resize,
// because RepaintAfterLayout redraws the window through a bitmap. At design time the window is
// simply invalidated with erase instead.
void TTBView::ApplyLayout(TPoint& Size)
{
  int lines = 1;
  TPoint natural;
  bool changed = ComputeLayout(true, FAxis, FWrapLimit, FChevronPos, FChevronExtent, natural, Size, lines);
  FNaturalSize = natural;
  FLineCount = lines;
  FLayoutValid = true;
  bool designing = ComponentState().Contains(csDesigning);
  if (changed && !designing && FWindow && FWindow->HandleAllocated())
    ValidateRect(FWindow->Handle(), nullptr);
  SizeChanged(Size.x, Size.y);
  if (changed && FWindow && FWindow->HandleAllocated()) {
    if (designing)
      InvalidateRect(FWindow->Handle(), nullptr, TRUE);
    else
      RepaintAfterLayout();
  }
}
