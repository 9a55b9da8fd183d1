// The chevron item of a toolbar and its viewer: an edge while selected or
// pushed, and an 8 by 8 glyph (double arrow) along the toolbar's direction.
#include "controls/toolbar/TBCommon.h"
#include "controls/toolbar/TBMonoGlyph.h"
#include "controls/toolbar/TBToolbar.h"
#include "platform/classes/Hints.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/win/win.h"

namespace {

// Gives a toolbar its chevron: the item is flagged to open a submenu, and only on manual request.
// It draws itself through TTBChevronItemViewer, the viewer type that CreateViewer makes for each
// view. The toolbar's own view is the chevron's owner view. Paint draws the edge before the glyph,
// so the glyph stays on top of the edge.
constexpr TTBMonoGlyph HorizontalGlyph = {0xCC, 0x66, 0x33, 0x66, 0xCC, 0x00, 0x00, 0x00};
constexpr TTBMonoGlyph VerticalGlyph = {0x88, 0xD8, 0x70, 0x20, 0x88, 0xD8, 0x70, 0x20};

}  // namespace

TTBChevronItem::TTBChevronItem(TTBCustomToolbar* AToolbar) : TTBCustomItem(AToolbar), FToolbar(AToolbar)
{
  // The two flags are added to the style the base item already has rather than replacing it.
  SetItemStyle(TTBItemFlags(ItemStyle() | tbsfOpensSubmenu | tbsfManualOpen));
  SetHint(STBChevronHint);
  // Doubling every "&" keeps the hint text from being read as accelerator marks when the caption
  // is shown.
  SetCaption(DoubleAmpersands(GetShortHint(STBChevronHint)));
}

TTBView* TTBChevronItem::GetChevronOwnerView() { return FToolbar->View(); }

TTBItemViewer* TTBChevronItem::CreateViewer(TTBView* AView, int InlineDepth)
{
  return new TTBChevronItemViewer(AView, this, InlineDepth);
}

void TTBChevronItemViewer::Paint(TCanvas* Canvas, const TRect& ClientAreaRect, bool IsSelected, bool IsPushed,
                                 bool UseDisabledShadow)
{
  (void)UseDisabledShadow;
  HDC dc = Canvas->Handle();
  TRect r = ClientAreaRect;
  const bool enabled = Item()->Enabled();
  const bool designing = View()->ComponentState().Contains(csDesigning);
  // Edges appear only on enabled items. Pushed wins over selected, and the raised edge is left out
  // at design time.
  if (enabled) {
    if (IsPushed)
      DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
    else if (IsSelected && !designing)
      DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
  }
  const bool vertical = View()->Axis() == tbaVertical;
  // The glyph's top-left corner is placed 9 pixels in from the right edge on vertical toolbars, or
  // 2 in from the left otherwise.
  int left = vertical ? ClientAreaRect.Right - 9 : ClientAreaRect.Left + 2;
  int top = vertical ? ClientAreaRect.Top + 2 : ClientAreaRect.Top + 4;
  // Pushed shifts the glyph one pixel right and down, so a horizontal one moves from (Left+2,
  // Top+4) to (Left+3, Top+5).
  if (IsPushed) {
    ++left;
    ++top;
  }
  const TTBMonoGlyph& rows = vertical ? VerticalGlyph : HorizontalGlyph;
  if (enabled) {
    DrawMonoGlyph(dc, rows, left, top, GetSysColor(COLOR_BTNTEXT));
  } else {
    // Embossed: a highlight one pixel lower under the shadow.
    DrawMonoGlyph(dc, rows, left, top + 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawMonoGlyph(dc, rows, left, top, GetSysColor(COLOR_BTNSHADOW));
  }
}
