/*
 * Lays out notification icons in the bottom panel of the first monitor, right to left in the order
 * they were shown, and renders each icon into a square of 0x00RRGGBB pixels with GDI. Show,
 * IconRect, IconAt and Draw all place icons through Slot, so hit tests and drawing agree. Removing
 * an icon moves every later one a slot to the right.
 */
#include "platform/display/headless/HeadlessTray.h"

#include <algorithm>

#include "platform/win/gdi/gdi.h"

namespace {

constexpr int TrayGap = 4;  // between icons, and after the last one

}  // namespace

std::vector<uint32_t> THeadlessTray::Render(HICON icon)
{
  std::vector<uint32_t> pixels(std::size_t(IconSide) * IconSide, 0);
  if (!icon)
    return pixels;
  BITMAPINFO info{};
  info.bmiHeader.biWidth = IconSide;
  // A negative height gives a top-down DIB, so rows match the pixel vector's order.
  info.bmiHeader.biHeight = -IconSide;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap && bits) {
    HGDIOBJ old = SelectObject(dc, bitmap);
    DrawIconEx(dc, 0, 0, icon, IconSide, IconSide, 0, nullptr, DI_NORMAL);
    // Pending GDI drawing is flushed before the bits are read; the alpha byte is dropped. A null
    // icon, or a DIB that could not be made, leaves the icon black.
    GdiFlush();
    const auto* drawn = static_cast<const uint32_t*>(bits);
    std::transform(drawn, drawn + pixels.size(), pixels.begin(), [](uint32_t p) { return p & 0xFFFFFF; });
    SelectObject(dc, old);
  }
  if (bitmap)
    DeleteObject(bitmap);
  DeleteDC(dc);
  return pixels;
}

bool THeadlessTray::Slot(std::size_t index, const std::vector<TDisplayMonitor>& monitors, TRect& rect)
{
  if (monitors.empty())
    return false;
  const TDisplayMonitor& primary = monitors.front();
  // The panel is the strip between the work area's bottom and the monitor's bottom. With a
  // 16-pixel IconSide on the default screen, slot 0 is (1004, 745, 1020, 761).
  TRect panel(primary.Bounds.Left, primary.WorkArea.Bottom, primary.Bounds.Right, primary.Bounds.Bottom);
  if (panel.Height() < IconSide)
    return false;
  int right = panel.Right - TrayGap - int(index) * (IconSide + TrayGap);
  // An index whose slot would pass the panel's left edge has no slot.
  if (right - IconSide < panel.Left)
    return false;
  int top = panel.Top + (panel.Height() - IconSide) / 2;
  rect = TRect(right - IconSide, top, right, top + IconSide);
  return true;
}

bool THeadlessTray::Show(const TKey& key, std::vector<uint32_t> pixels, const std::vector<TDisplayMonitor>& monitors)
{
  auto it = std::find_if(FIcons.begin(), FIcons.end(), [&](const TIcon& i) { return i.Key == key; });
  // Showing an existing key again replaces its pixels and keeps its slot.
  if (it == FIcons.end())
    it = FIcons.insert(FIcons.end(), TIcon{key, {}});
  it->Pixels = std::move(pixels);
  TRect unused;
  // The icon is kept even when it gets no slot, so it may appear once earlier icons are removed.
  return Slot(std::size_t(it - FIcons.begin()), monitors, unused);
}

void THeadlessTray::Remove(const TKey& key)
{
  FIcons.erase(std::remove_if(FIcons.begin(), FIcons.end(), [&](const TIcon& i) { return i.Key == key; }),
               FIcons.end());
  if (Hovered == key)
    Hovered.reset();
}

bool THeadlessTray::IconRect(const TKey& key, const std::vector<TDisplayMonitor>& monitors, TRect& rect) const
{
  auto it = std::find_if(FIcons.begin(), FIcons.end(), [&](const TIcon& i) { return i.Key == key; });
  return it != FIcons.end() && Slot(std::size_t(it - FIcons.begin()), monitors, rect);
}

std::optional<THeadlessTray::TKey> THeadlessTray::IconAt(const TPoint& at,
                                                         const std::vector<TDisplayMonitor>& monitors) const
{
  TRect r;
  // Later indexes lie further left, so the first index without a slot ends the search.
  for (std::size_t i = 0; i < FIcons.size() && Slot(i, monitors, r); ++i)
    if (r.Contains(at))
      return FIcons[i].Key;
  return std::nullopt;
}

void THeadlessTray::Draw(const TRect& area, const std::vector<TDisplayMonitor>& monitors,
                         std::vector<uint32_t>& out) const
{
  TRect r;
  for (std::size_t i = 0; i < FIcons.size() && Slot(i, monitors, r); ++i) {
    const std::vector<uint32_t>& pixels = FIcons[i].Pixels;
    TRect shown;
    // Icons whose pixel vector is shorter than a full square are skipped.
    if (pixels.size() < std::size_t(IconSide) * IconSide || !IntersectRect(&shown, &r, &area))
      continue;
    for (int y = shown.Top; y < shown.Bottom; ++y)
      for (int x = shown.Left; x < shown.Right; ++x)
        out[std::size_t(y - area.Top) * std::size_t(area.Width()) + std::size_t(x - area.Left)] =
            pixels[std::size_t(y - r.Top) * IconSide + std::size_t(x - r.Left)];
  }
}
