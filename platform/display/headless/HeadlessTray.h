// The headless screen's tray: the notification area's icons in the panel
// below the primary monitor's work area, at its right end, right to left in
// the order they came. They belong to the desktop: drawn under every
// window, and the pointer is on one where no window of ours lies over it and
// no window holds the capture. A screen without a panel has no tray.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/win/window/DisplayBackend.h"

class THeadlessTray {
public:
  using TKey = std::pair<HWND, UINT>;
  static constexpr int IconSide = 16;

  // The icon's pixels as the tray shows them (0x00RRGGBB over the black
  // desktop, IconSide x IconSide). Draws: call it outside the display's lock.
  static std::vector<uint32_t> Render(HICON icon);

  // The rest under the display's lock. Show answers whether the panel
  // holds the icon.
  bool Show(const TKey& key, std::vector<uint32_t> pixels, const std::vector<TDisplayMonitor>& monitors);
  void Remove(const TKey& key);
  bool IconRect(const TKey& key, const std::vector<TDisplayMonitor>& monitors, TRect& rect) const;
  // The icon whose square holds the point (windows not considered).
  std::optional<TKey> IconAt(const TPoint& at, const std::vector<TDisplayMonitor>& monitors) const;
  // The icons' pixels over what composes area (one pixel per point, rows
  // top-down).
  void Draw(const TRect& area, const std::vector<TDisplayMonitor>& monitors, std::vector<uint32_t>& out) const;

  // The icon the pointer is on, as the display last told it.
  std::optional<TKey> Hovered;

private:
  struct TIcon {
    TKey Key;
    std::vector<uint32_t> Pixels;
  };
  // The square of the index-th icon; false when the panel has no room.
  static bool Slot(std::size_t index, const std::vector<TDisplayMonitor>& monitors, TRect& rect);

  std::vector<TIcon> FIcons;
};
