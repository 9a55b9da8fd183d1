/*
 * Themed viewers for ordinary items and for separators. CalcSize measures an item from its image,
 * caption, arrows and the theme's metrics and margins. Paint fills a TTBWItemInfo from the item
 * and view state and then hands the theme the pieces one by one: the frame, the split or drop-down
 * arrow, the caption, the shortcut, and the image or check mark. Both share ResolvedLayout and
 * MeasureCaption, so painting places things where measuring made room for them. Views whose kind
 * includes the tool-box popup bits use toolbar size and style even inside a popup.
 */
#include "controls/themes/TBWViewers.h"

#include <algorithm>

#include "controls/themes/TBWConsts.h"
#include "controls/themes/TBWItems.h"
#include "controls/themes/TBWStockObjects.h"
#include "controls/themes/TBWTheme.h"
#include "controls/themes/TBWThemedControls.h"
#include "controls/toolbar/TBCommon.h"
#include "controls/toolbar/TBCustomItem.h"
#include "controls/toolbar/TBView.h"
#include "platform/classes/forms/Application.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/classes/graphics/CustomImageList.h"
#include "platform/classes/graphics/Font.h"

namespace {

// Every bit of VT_TOOLBOXPOPUP must be present, not just one of them.
bool InToolBoxPopup(TTBView* View) { return (ViewKindOf(View) & VT_TOOLBOXPOPUP) == VT_TOOLBOXPOPUP; }

// The metrics of the canvas's font, which the canvas puts on the context
// first (a changed font leaves the context's own there until then).
TEXTMETRICA MetricsOf(TCanvas* Canvas)
{
  Canvas->RequiredState({csHandleValid, csFontValid});
  TEXTMETRICA tm{};
  GetTextMetrics(Canvas->Handle(), &tm);
  return tm;
}

}  // namespace

std::uint8_t HoverKindOf(TTBView* View, bool IsSelected, bool Enabled)
{
  if (!IsSelected)
    return HK_NONE;
  if (Enabled)
    return HK_HOVER;
  // A disabled item selected from the keyboard shows the disabled hover; one under the mouse shows
  // none.
  return View->SelectedByMouse() ? HK_NONE : HK_DISABLED;
}

unsigned StateFlagsOf(const TTBWItemInfo& Info) { return ItemStateFlags(Info); }

int PopupMarginOf(TTBItemViewer* Viewer)
{
  // 16 by 16 when the viewer is not themed and has no image list.
  int w = 16, h = 16;
  if (auto* themed = dynamic_cast<TTBWItemViewer*>(Viewer)) {
    TSize size = themed->GetImageSize();
    w = size.cx;
    h = size.cy;
  } else if (TCustomImageList* images = Viewer->GetImageList()) {
    w = images->Width();
    h = images->Height();
  }
  TCanvas canvas;
  canvas.SetHandle(StockObjects().ColorDC);
  canvas.Font()->Assign(Viewer->View()->CaptionFont());
  const TEXTMETRICA tm = MetricsOf(&canvas);
  canvas.SetHandle(nullptr);
  ItemMarginSet margins;
  ActiveTheme().GetItemMargins(MID_MENUITEM, margins);
  const int v = margins.Top + margins.Bottom;
  // The row is the taller of a text line plus margins and an image plus margins, and the column
  // scales it by (v + w) / (v + h). With v 4, a 16 by 16 image and text 13 high, the row is
  // max(17, 20) = 20 and the column 20; a 24-pixel-wide image makes it 20 * 28 / 20 = 28.
  const int row = std::max<int>(tm.tmHeight + tm.tmExternalLeading + v, v + h);
  // A theme without vertical margins and an item without images would make
  // the column's proportion 0 / 0: the column is then as wide as the row.
  if (v + h == 0)
    return row;
  return row * (v + w) / (v + h);
}

TTBWItemViewer::TTBWItemViewer(TTBView* AView, TTBCustomItem* AItem, int AInlineDepth)
    : TTBItemViewer(AView, AItem, AInlineDepth)
{
}

bool TTBWItemViewer::UsesToolbarSize() { return TTBItemViewer::UsesToolbarSize() || InToolBoxPopup(View()); }

bool TTBWItemViewer::UsesToolbarStyle() { return TTBItemViewer::UsesToolbarStyle() || InToolBoxPopup(View()); }

int TTBWItemViewer::GetAccRole()
{
  auto* item = dynamic_cast<TTBWCustomItem*>(Item());
  // Tool-box popup items that open a submenu report their own role; all others keep the base role.
  if (item && item->ToolBoxPopup() && (item->ItemStyle() & tbsfOpensSubmenu))
    return 58;  // a drop-down grid button
  return TTBItemViewer::GetAccRole();
}

int TTBWItemViewer::GetItemElementKind() { return UsesToolbarStyle() ? MID_TOOLBARITEM : MID_MENUITEM; }

bool TTBWItemViewer::HasImage()
{
  if (Item()->ImageIndex() < 0)
    return false;
  const TTBItemDisplayMode mode = Item()->DisplayMode();
  // Needs an image index; the text-only-in-menus mode shows the image only in toolbar style.
  return mode == nbdmDefault || mode == nbdmImageAndText || (mode == nbdmTextOnlyInMenus && UsesToolbarStyle());
}

TSize TTBWItemViewer::GetImageSize()
{
  TCustomImageList* images = GetImageList();
  return images ? TSize(images->Width(), images->Height()) : TSize(0, 0);
}

UINT TTBWItemViewer::GetCaptionFormat()
{
  // The prefix is hidden only when keyboard cues are off, the view hides accelerators and they
  // have not been shown yet.
  if (!KeyboardCuesShown() && (View()->Traits() & vtHiddenAccels) && !(View()->Flags() & vfAccelsShown))
    return DT_HIDEPREFIX;
  return 0;
}

void TTBWItemViewer::ApplyItemFont(TFont* Font, unsigned StateFlags)
{
  // Bold for the default item comes first, then the item's font settings, then OnAdjustFont, so
  // the handler sees the final font.
  if (Item()->EffectiveOptions() & tboDefault)
    Font->SetStyle(Font->Style() + fsBold);
  if (auto* item = dynamic_cast<TTBWCustomItem*>(Item())) {
    ApplyFontSettings(*item->FontSettings(), Font);
    if (item->OnAdjustFont)
      item->OnAdjustFont(item, this, Font, int(StateFlags));
  }
}

void TTBWItemViewer::MeasureCaption(TCanvas* Canvas, const std::string& Caption, TPoint& Size, unsigned StateFlags,
                                    bool Rotated, UINT Format)
{
  Size = TPoint(0, 0);
  // An empty caption measures 0 by 0 without touching the canvas.
  if (Caption.empty())
    return;
  Canvas->Font()->Assign(View()->CaptionFont());
  ApplyItemFont(Canvas->Font(), StateFlags);
  // Measured on the context itself: it must carry the item's font (a font
  // change leaves the context with the system font until the canvas selects
  // its own again).
  Canvas->RequiredState({csHandleValid, csFontValid});
  HDC dc = Canvas->Handle();
  if (Rotated) {
    HFONT vertical = CreateVerticalFont(dc);
    // When no vertical font can be made, the current font is measured instead.
    HGDIOBJ old = vertical ? SelectObject(dc, vertical) : nullptr;
    TEXTMETRICA tm{};
    GetTextMetrics(dc, &tm);
    // Rotated text runs downwards: the font's height becomes the width and the text's length the
    // height.
    Size = TPoint(tm.tmHeight, TextWidthOnDC(dc, Caption, true));
    if (vertical) {
      SelectObject(dc, old);
      DeleteObject(vertical);
    }
    return;
  }
  TRect r(0, 0, 1, 0);
  // DT_CALCRECT grows the 1-pixel-wide rectangle to the text's extent without drawing anything.
  DrawText(dc, Caption.c_str(), int(Caption.size()), &r, Format | DT_CALCRECT);
  Size = TPoint(r.Width(), r.Height());
}

TTBWItemViewer::TResolvedLayout TTBWItemViewer::ResolvedLayout(bool& Explicit)
{
  auto* item = dynamic_cast<TTBWCustomItem*>(Item());
  const TTBWItemLayout layout = item ? item->Layout() : tbwlAuto;
  const bool imageAbove = Item()->EffectiveOptions() & tboImageAboveCaption;
  // Only an item's own layout or image-above option counts as explicit; a vertical axis alone
  // picks GlyphTop but keeps captions rotated.
  Explicit = layout != tbwlAuto || imageAbove;
  if (layout == tbwlGlyphLeft)
    return GlyphLeft;
  if (layout == tbwlGlyphTop || imageAbove || View()->Axis() == tbaVertical)
    return GlyphTop;
  return GlyphLeft;
}

void TTBWItemViewer::CalcSize(TCanvas* Canvas, int& AWidth, int& AHeight)
{
  TTBWTheme& theme = ActiveTheme();
  const bool toolbarStyle = UsesToolbarStyle();
  const bool vertical = View()->Axis() == tbaVertical;
  TSize image = GetImageSize();
  // A zero or negative dimension drops the whole image from the measurement.
  if (image.cx <= 0 || image.cy <= 0)
    image = TSize(0, 0);
  bool explicitLayout = false;
  const TResolvedLayout layout = ResolvedLayout(explicitLayout);

  bool rotated = vertical && toolbarStyle;
  TPoint text(0, 0);
  std::string caption;
  if (ShowsCaption()) {
    caption = CaptionWithoutShortcut();
    if (explicitLayout)
      rotated = false;
    MeasureCaption(Canvas, caption, text, 0, rotated, rotated || !toolbarStyle ? DT_SINGLELINE : 0);
  } else {
    rotated = false;
  }

  const TTBItemFlags style = Item()->ItemStyle();
  if (toolbarStyle) {
    // Toolbar style starts at 6 by 6 and adds the caption plus 4 along its direction. For a 40 by
    // 13 caption and a 16 by 16 image on the left: width 6 + 40 + 4 + 16 = 66, height max(23, 22)
    // = 23.
    AWidth = AHeight = 6;
    if (!caption.empty()) {
      AWidth += text.x;
      AHeight += text.y;
      (rotated ? AHeight : AWidth) += 4;
    }
    if (HasImage() && image.cx > 0) {
      if (layout == GlyphLeft) {
        AWidth += image.cx + (FWide ? 1 : 0);
        AHeight = std::max<int>(AHeight, image.cy + 6);
      } else {
        AHeight += image.cy;
        // With the image on top its height adds up, and the width is at least the image plus 7.
        AWidth = std::max<int>(AWidth, image.cx + 7);
      }
    }
    if (style & tbsfOpensSubmenu) {
      if (style & tbsfSplitButton) {
        AWidth += theme.GetMetric(TMI_SPLITBTN_ARROWWIDTH);
      } else if (Item()->EffectiveOptions() & tboDropdownArrow) {
        const int arrow = theme.GetMetric(TMI_DROPDOWN_ARROWWIDTH);
        // For an arrow beside the image on a horizontal view, with an 8-pixel arrow and a 16-pixel
        // image, the width is at least 8 + 16 + 9 = 33.
        if (layout == GlyphTop && image.cx != 0 && !rotated) {
          // The arrow sits beside the image, above the caption.
          if (vertical)
            AHeight = std::max<int>(AHeight, arrow + image.cy + 9);
          else
            AWidth = std::max<int>(AWidth, arrow + image.cx + 9);
        } else {
          (vertical ? AHeight : AWidth) += arrow;
        }
      }
    }
  } else {
    text.y += MetricsOf(Canvas).tmExternalLeading;
    AWidth = text.x;
    // A menu row is at least 16 high when there is no image.
    AHeight = std::max<int>(text.y, image.cy == 0 ? 16 : image.cy);
    ItemMarginSet margins;
    theme.GetItemMargins(MID_MENUITEM, margins);
    AWidth += margins.Left + margins.Right;
    AHeight += margins.Top + margins.Bottom;
    // The width adds the image-to-text gap, the popup margin and both caption margins; a shortcut
    // adds its width plus the row height less 6, and a square one row high closes the row.
    AWidth += theme.GetMetric(TMI_MENU_IMGTEXTSPACE) + PopupMarginOf(this) + theme.GetMetric(TMI_MENU_LCAPTIONMARGIN) +
              theme.GetMetric(TMI_MENU_RCAPTIONMARGIN);
    const std::string shortcut = ShortcutText();
    if (!shortcut.empty())
      AWidth += TextWidthOnDC(Canvas->Handle(), shortcut, true) + AHeight - 6;
    AWidth += AHeight;
  }
  if (auto* item = dynamic_cast<TTBWCustomItem*>(Item())) {
    // The item's minimums only raise the size.
    AWidth = std::max(AWidth, item->MinWidth());
    AHeight = std::max(AHeight, item->MinHeight());
  }
}

bool TTBWItemViewer::InButtonPart(int X, int)
{
  const TTBItemFlags style = Item()->ItemStyle();
  // A plain item is all button unless it opens a submenu; a split item is button left of its
  // arrow, so a 40-wide item with a 12-pixel arrow takes X below 28.
  if (!(style & tbsfSplitButton))
    return !(style & tbsfOpensSubmenu);
  const int arrow =
      UsesToolbarStyle() ? ActiveTheme().GetMetric(TMI_SPLITBTN_ARROWWIDTH) : GetSystemMetrics(SM_CXMENUCHECK);
  return X < BoundsRect.Width() - arrow;
}

void TTBWItemViewer::MouseUp(int X, int Y, bool MouseWasDownOnMenu)
{
  TTBItemViewer::MouseUp(X, Y, MouseWasDownOnMenu);
  // A release over the item clicks it even when the press began elsewhere
  // (on the menu bar, then dragged into a tool-box popup). A release away
  // from the item is no click.
  TTBView* view = View();
  // Enabled, a plain item or the button part of one, selected by the mouse, and the mouse still
  // over it.
  if (Item()->Enabled() && (!(Item()->ItemStyle() & tbsfOpensSubmenu) || InButtonPart(X, Y)) &&
      view->SelectedByMouse() && view->Selected() == this && view->MouseOnSelected())
    ExecuteItem(true);
}

void TTBWItemViewer::PaintItemPart(TCanvas* Canvas, const TRect& R, const TTBWItemInfo& Info, TItemPart Part)
{
  TTBWTheme& theme = ActiveTheme();
  switch (Part) {
    case ipItemFrame:
      theme.DrawItemFrame(Canvas, R, Info);
      break;
    case ipDropdownArrow:
      theme.DrawDropdownArrow(Canvas, R, Info);
      break;
    case ipMenuItemFrame:
      theme.DrawMenuItemFrame(Canvas, R, Info);
      break;
  }
}

TRect TTBWItemViewer::PlaceToolbarCaption(const TRect& Area, TPoint TextSize, int ImageBeside, UINT& Format)
{
  // Centred: across the area by the theme's text flags, along the image's
  // side by hand (the area there is taller or wider than the text).
  TRect r = Area;
  Format |= DT_CENTER | DT_VCENTER;
  if (ImageBeside == 1) {
    // The image on the left: text 30 wide in a 50-wide area starts 10 pixels in, and DT_VCENTER
    // keeps the other axis centred.
    r.Left += (r.Width() - TextSize.x) / 2;
    r.Right = r.Left + TextSize.x;
    Format &= ~UINT(DT_CENTER);
  } else if (ImageBeside == 2) {
    r.Top += (r.Height() - TextSize.y) / 2;
    r.Bottom = r.Top + TextSize.y;
    Format &= ~UINT(DT_VCENTER);
  }
  return r;
}

void TTBWItemViewer::DrawCaption(TCanvas* Canvas, const TRect&, const TRect& TextRect, const std::string& Text,
                                 UINT Format, bool Rotated, const TTBWItemInfo& Info, bool)
{
  ActiveTheme().DrawItemCaption(Canvas, TextRect, Info, Text, Format, Rotated);
}

void TTBWItemViewer::DrawImage(TCanvas* Canvas, const TRect& ImageRect, const TTBWItemInfo& Info)
{
  TCustomImageList* images = GetImageList();
  const int index = Item()->ImageIndex();
  if (!images || index < 0 || index >= images->Count())
    return;
  TTBWTheme& theme = ActiveTheme();
  theme.DrawItemImage(Canvas, ImageRect, Info, images, index);
  auto* item = dynamic_cast<TTBWCustomItem*>(Item());
  if (item && item->OnDrawImage)
    item->OnDrawImage(item, this, Canvas, ImageRect, theme.GetImageShift(Canvas, Info, images),
                      int(StateFlagsOf(Info)));
}

void TTBWItemViewer::Paint(TCanvas* Canvas, const TRect& ClientAreaRect, bool IsSelected, bool IsPushed, bool)
{
  TTBWTheme& theme = ActiveTheme();
  TTBView* view = View();
  TTBCustomItem* item = Item();
  const bool toolbarStyle = UsesToolbarStyle();
  const TTBItemFlags style = item->ItemStyle();
  const bool opensSubmenu = style & tbsfOpensSubmenu;
  const bool split = style & tbsfSplitButton;
  const bool vertical = view->Axis() == tbaVertical;
  // A split item pushed without the mouse held on it is pushed through its
  // arrow: its submenu is open.
  const bool arrowPushed = split && IsPushed && !view->MouseCaptured();
  if (arrowPushed)
    IsPushed = false;
  TSize image = GetImageSize();
  const bool imageShown = HasImage() && image.cx > 0 && image.cy > 0;
  if (!imageShown)
    image = TSize(0, 0);

  TTBWItemInfo info{};
  info.ViewKind = ViewKindOf(view);
  if (toolbarStyle)
    info.ItemOptions |= IO_TOOLBARSTYLE;
  if (opensSubmenu)
    info.ItemOptions |= IO_SUBMENUITEM;
  if (split)
    info.ItemOptions |= IO_COMBO;
  if (item->ComponentState().Contains(csDesigning))
    info.ItemOptions |= IO_DESIGNING;
  if (Application()->Active())
    info.ItemOptions |= IO_APPACTIVE;
  info.Enabled = item->Enabled() || view->Customizing();
  info.Pushed = IsPushed;
  info.Checked = item->Checked();
  info.ImageShown = imageShown;
  info.ImageWidth = image.cx;
  info.ImageHeight = image.cy;
  info.HoverKind = HoverKindOf(view, IsSelected, info.Enabled);
  // Only in toolbar style; a split item counts as popup parent only through its arrow.
  info.IsPopupParent =
      toolbarStyle && (view->OpenViewerView() || opensSubmenu) && (split ? arrowPushed : IsPushed);
  // Split items always paint as horizontal.
  info.IsVertical = vertical && !split;
  info.PopupMargin = PopupMarginOf(this);

  bool explicitLayout = false;
  const TResolvedLayout layout = ResolvedLayout(explicitLayout);
  const bool hasArrow = opensSubmenu && (split || (item->EffectiveOptions() & tboDropdownArrow));
  // The image area is drawn for a shown image or, in menus, for the check mark of a checked item.
  const bool drawCheck = imageShown || (!toolbarStyle && item->Checked());

  Canvas->Font()->Assign(view->CaptionFont());
  Canvas->Font()->SetColor(theme.GetItemTextColor(info));
  ApplyItemFont(Canvas->Font(), StateFlagsOf(info));
  // Kept after the font adjustments, so drawCaption can restore it whatever the theme's calls
  // leave on the canvas.
  const TColor textColor = Canvas->Font()->Color();

  UINT format = GetCaptionFormat();
  bool rotated = vertical && toolbarStyle;
  std::string caption;
  TPoint text(0, 0);
  const bool showsCaption = ShowsCaption();
  if (showsCaption) {
    caption = CaptionWithoutShortcut();
    if (explicitLayout)
      rotated = false;
    if (rotated || !toolbarStyle)
      format |= DT_SINGLELINE;
    MeasureCaption(Canvas, caption, text, StateFlagsOf(info), rotated, format);
  } else {
    rotated = false;
  }
  const bool arrowBesideImage = hasArrow && !split && toolbarStyle && layout == GlyphTop && explicitLayout &&
                                image.cx > 0 && !rotated && text.x > 0;

  TRect R = ClientAreaRect;
  ItemMarginSet margins;
  if (toolbarStyle) {
    const int m20 = theme.GetMetric(TMI_DROPDOWN_ARROWWIDTH);
    const int m21 = theme.GetMetric(TMI_DROPDOWN_ARROWMARGIN);
    TRect arrowRect;
    if (hasArrow) {
      info.ComboPart = CP_COMBO;
      if (split) {
        info.ComboPart = CP_SPLITLEFT;
        const int right = R.Right;
        // The split arrow's width is cut from the right of R, so the main frame below covers only
        // the left part.
        R.Right -= theme.GetMetric(TMI_SPLITBTN_ARROWWIDTH);
        arrowRect = TRect(R.Right, R.Top, right, R.Bottom);
      } else if (arrowBesideImage) {
        // With R from 0 to 40, an 8-pixel arrow and a 16-pixel image, the arrow's right edge is (8
        // + 16 + 2 + 0 + 40 + 2) / 2 = 34 and its left 26.
        arrowRect.Right = (m20 + image.cx + 2 + R.Left + R.Right + 2) / 2;
        arrowRect.Left = arrowRect.Right - m20;
        arrowRect.Top = (R.Top + R.Bottom - image.cy - 2 - text.y) / 2;
        arrowRect.Bottom = arrowRect.Top + image.cy;
      } else if (!vertical) {
        // To the right, inset by the arrow margin, over the item's full height from 0.
        arrowRect = TRect(R.Right - m20 - m21, 0, R.Right - m21, R.Bottom);
      } else {
        arrowRect = TRect(0, R.Bottom - m20 - m21, R.Right, R.Bottom - m21);
      }
    }
    PaintItemPart(Canvas, R, info, ipItemFrame);
    if (split) {
      // The right part is painted with the arrow's pushed state and never checked; the left part's
      // state is put back afterwards.
      info.Pushed = arrowPushed;
      info.Checked = 0;
      info.ComboPart = CP_SPLITRIGHT;
      PaintItemPart(Canvas, arrowRect, info, ipItemFrame);
      info.ComboPart = CP_SPLITLEFT;
      info.Pushed = IsPushed;
      info.Checked = item->Checked();
    } else if (hasArrow) {
      PaintItemPart(Canvas, arrowRect, info, ipDropdownArrow);
      if (!arrowBesideImage)
        (vertical ? R.Bottom : R.Right) -= m20;
    }
    // Caption and image keep 2 pixels off the frame on every side.
    InflateRect(&R, -2, -2);
  } else {
    theme.GetItemMargins(MID_MENUITEM, margins);
    PaintItemPart(Canvas, R, info, ipMenuItemFrame);
    R.Left += margins.Left;
    R.Right -= margins.Right;
    R.Top += margins.Top;
    R.Bottom -= margins.Bottom;
  }

  const TEXTMETRICA tm = MetricsOf(Canvas);
  // A menu row exactly one text line high: the text sits one pixel higher.
  auto menuTextRect = [&](int Left) {
    TRect r = R;
    r.Left = Left;
    if (R.Height() - (tm.tmHeight + tm.tmExternalLeading) == margins.Bottom)
      --r.Bottom;
    r.Top += tm.tmExternalLeading;
    return r;
  };
  auto drawCaption = [&](const TRect& TextRect, const std::string& Text, UINT Format, bool Rotated, bool Shortcut) {
    Canvas->Font()->SetColor(textColor);
    DrawCaption(Canvas, ClientAreaRect, TextRect, Text, Format, Rotated, info, Shortcut);
  };

  if (showsCaption) {
    TRect textRect = R;
    UINT captionFormat = format;
    if (toolbarStyle) {
      int imageBeside = 0;
      if (imageShown && layout == GlyphLeft) {
        // The caption starts 3 pixels after an image on the left, or 1 below an image on top, 4
        // when rotated.
        textRect.Left += image.cx + 3;
        imageBeside = 1;
      } else if (imageShown) {
        textRect.Top += image.cy + 1 + (rotated ? 3 : 0);
        imageBeside = 2;
      }
      textRect = PlaceToolbarCaption(textRect, text, imageBeside, captionFormat);
    } else {
      captionFormat |= DT_VCENTER;
      // A menu caption starts after the image-to-text gap, the popup margin and the left caption
      // margin, and is exactly as wide as its text.
      textRect = menuTextRect(R.Left + theme.GetMetric(TMI_MENU_IMGTEXTSPACE) + info.PopupMargin +
                              theme.GetMetric(TMI_MENU_LCAPTIONMARGIN));
      textRect.Right = textRect.Left + text.x;
    }
    drawCaption(textRect, caption, captionFormat, rotated, false);
  }

  const std::string shortcut = ShortcutText();
  if (!toolbarStyle && !shortcut.empty()) {
    // Measured in the item's font: the caption's drawing may have left any
    // font on the context, or none.
    Canvas->Font()->SetColor(textColor);
    Canvas->RequiredState({csHandleValid, csFontValid});
    const int width = TextWidthOnDC(Canvas->Handle(), shortcut, true);
    // The shortcut ends one row height before the right edge, leaving the square CalcSize added at
    // the end of the row.
    drawCaption(menuTextRect(R.Right - R.Height() - width), shortcut, format | DT_VCENTER, false, true);
  }

  if (drawCheck) {
    TRect imageRect = R;
    if (toolbarStyle) {
      if (arrowBesideImage)
        OffsetRect(&imageRect, (1 - theme.GetMetric(TMI_DROPDOWN_ARROWWIDTH)) / 2, 0);
      if (layout == GlyphLeft) {
        imageRect.Right = imageRect.Left + image.cx + 2;
      } else {
        // Centres image and caption together: R from 2 to 38 with a 16-pixel image and text 13
        // high puts the image's top at (2 + 38 - 16 - 2 - 13) / 2 = 4.
        imageRect.Top = (imageRect.Top + imageRect.Bottom - image.cy - 2 - text.y) / 2;
        imageRect.Bottom = imageRect.Top + image.cy;
      }
    } else {
      // In menus the image column is a square as high as the item.
      imageRect.Right = imageRect.Left + ClientAreaRect.Height();
    }
    if (imageShown) {
      imageRect.Left += (imageRect.Width() - image.cx) / 2;
      imageRect.Top += (imageRect.Height() - image.cy) / 2;
      imageRect.Right = imageRect.Left + image.cx;
      imageRect.Bottom = imageRect.Top + image.cy;
      DrawImage(Canvas, imageRect, info);
    } else if (!toolbarStyle && item->Checked()) {
      // Without an image, a checked menu item gets the theme's check glyph instead.
      theme.DrawCheckGlyph(Canvas, imageRect, info);
    }
  }
}

// The separator viewer

bool TTBWSeparatorItemViewer::UsesToolbarSize()
{
  return TTBSeparatorItemViewer::UsesToolbarSize() || InToolBoxPopup(View());
}

bool TTBWSeparatorItemViewer::UsesToolbarStyle()
{
  return TTBSeparatorItemViewer::UsesToolbarStyle() || InToolBoxPopup(View());
}

void TTBWSeparatorItemViewer::CalcSize(TCanvas* Canvas, int& AWidth, int& AHeight)
{
  auto* separator = dynamic_cast<TTBWSeparatorItem*>(Item());
  // -1 marks a separator without a size of its own; a set size is the height, and the width in
  // toolbar style only, 0 in menus.
  const int size = separator ? separator->Size() : -1;
  const bool toolbarStyle = UsesToolbarStyle();
  if (size >= 0) {
    AWidth = toolbarStyle ? size : 0;
    AHeight = size;
    return;
  }
  const int themed = ActiveTheme().GetMetric(toolbarStyle ? TMI_TLBR_SEPARATORSIZE : TMI_MENU_SEPARATORSIZE);
  // A negative theme metric leaves the size to the base viewer.
  if (themed < 0) {
    TTBSeparatorItemViewer::CalcSize(Canvas, AWidth, AHeight);
    return;
  }
  AWidth = AHeight = themed;
}

void TTBWSeparatorItemViewer::Paint(TCanvas* Canvas, const TRect& ClientAreaRect, bool, bool IsPushed, bool)
{
  auto* separator = dynamic_cast<TTBWSeparatorItem*>(Item());
  // A size of 0 draws nothing.
  if (separator && separator->Size() == 0)
    return;
  TTBView* view = View();
  const bool toolbarStyle = UsesToolbarStyle();
  const bool vertical = view->Axis() == tbaVertical;
  TTBWItemInfo info{};
  info.ViewKind = ViewKindOf(view);
  if (toolbarStyle)
    info.ItemOptions |= IO_TOOLBARSTYLE;
  if (Item()->ComponentState().Contains(csDesigning))
    info.ItemOptions |= IO_DESIGNING;
  auto* plain = dynamic_cast<TTBSeparatorItem*>(Item());
  // A blank separator is passed to the theme as disabled.
  info.Enabled = !(plain && plain->Blank());
  info.Pushed = IsPushed;
  info.IsVertical = vertical;
  if (!toolbarStyle)
    info.PopupMargin = PopupMarginOf(this);
  const bool lineBreak = IsLineBreak();
  // The line is horizontal when exactly one of line break and vertical axis holds, or in any
  // popup; an ordinary separator on a horizontal toolbar gets a vertical line. In chevron popups
  // only line breaks are horizontal.
  bool horizontal = lineBreak != vertical || view->IsPopup();
  if (info.ViewKind == VT_CHEVRONPOPUP)
    horizontal = horizontal && lineBreak;
  ActiveTheme().DrawSeparatorLine(Canvas, ClientAreaRect, info, horizontal, lineBreak);
}
