/*
 * Measures and paints the look shared by the notification area's windows. MeasureInfoWindow lays
 * out the optional icon and title line and the wrapped text on a memory DC and returns their
 * client rectangles and the window size. PaintInfoWindow fills the client area, measures again,
 * and draws into the rectangles it gets back. Both build their fonts from the current system
 * metrics on each call and delete them before returning.
 */
#include "platform/win/shell/InfoWindowLook.h"

#include <algorithm>

#include "platform/win/gdi/gdi.h"
#include "platform/win/window/window.h"

namespace {

constexpr int InfoIconSize = 16;

// A new font on each call, which the caller deletes: the status or message font of the current
// nonclient metrics, at weight 700 when bold.
HFONT InfoFont(const TInfoLook& look, bool bold)
{
  NONCLIENTMETRICS metrics;
  SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  LOGFONT font = look.StatusFont ? metrics.lfStatusFont : metrics.lfMessageFont;
  if (bold)
    font.lfWeight = 700;
  return CreateFontIndirect(&font);
}

}  // namespace

TInfoLayout MeasureInfoWindow(const TInfoLook& look)
{
  TInfoLayout l;
  const int margin = look.Margin;
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT bold = InfoFont(look, true), plain = InfoFont(look, false);
  // The title starts past the icon and a 6-pixel gap; margin 8 with an icon gives left = 8 + 16 +
  // 6 = 30.
  int left = margin + (look.Icon ? InfoIconSize + 6 : 0);
  // No title takes no width: a tip is as wide as its text.
  TRect title;
  if (!look.Title.empty()) {
    title = TRect(0, 0, InfoTextWidth, 0);
    HGDIOBJ old = SelectObject(dc, bold);
    DrawText(dc, look.Title.c_str(), int(look.Title.size()), &title, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
  }
  TRect text(0, 0, InfoTextWidth, 0);
  HGDIOBJ old = SelectObject(dc, plain);
  DrawText(dc, look.Text.c_str(), int(look.Text.size()), &text, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, old);
  DeleteObject(bold);
  DeleteObject(plain);
  DeleteDC(dc);
  // With neither title nor icon the head is 0 high and the text starts at the margin; margin 2, a
  // 13-pixel title and an icon give head 16 and text top 2 + 16 + 4 = 22.
  int headHeight = std::max(title.Height(), look.Icon ? InfoIconSize : 0);
  l.Title = TRect(left, margin, left + title.Width(), margin + headHeight);
  int textTop = margin + (headHeight ? headHeight + 4 : 0);
  l.Text = TRect(margin, textTop, margin + text.Width(), textTop + text.Height());
  int width = std::max(l.Title.Right, l.Text.Right) + margin;
  // The 2 covers the one-pixel WS_BORDER on each side, since Size is the whole window while the
  // rectangles are client coordinates.
  l.Size = TSize(width + 2, l.Text.Bottom + margin + 2);  // and the border
  return l;
}

void PaintInfoWindow(HDC dc, const TRect& client, const TInfoLook& look)
{
  FillRect(dc, &client, GetSysColorBrush(COLOR_INFOBK));
  TInfoLayout l = MeasureInfoWindow(look);
  if (look.Icon)
    DrawIconEx(dc, look.Margin, look.Margin, look.Icon, InfoIconSize, InfoIconSize, 0, nullptr, DI_NORMAL);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
  HFONT bold = InfoFont(look, true), plain = InfoFont(look, false);
  HGDIOBJ old = SelectObject(dc, bold);
  if (!look.Title.empty())
    DrawText(dc, look.Title.c_str(), int(look.Title.size()), &l.Title, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  SelectObject(dc, plain);
  DrawText(dc, look.Text.c_str(), int(look.Text.size()), &l.Text, DT_WORDBREAK | DT_NOPREFIX);
  // The old font goes back in before both are deleted, so neither is deleted while still selected.
  SelectObject(dc, old);
  DeleteObject(bold);
  DeleteObject(plain);
}
