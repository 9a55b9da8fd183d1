// The look the notification area's windows share, that of the layer's tip
// windows: the info colours inside a one-pixel border (the window's
// WS_BORDER), an optional icon and bold title on the first line, and the
// text wrapped below. The balloon notice and the icon's tip both draw with
// it, so they cannot drift apart.
#pragma once

#include <string>

#include "platform/base/Geometry.h"
#include "platform/win/window/WindowTypes.h"

struct TInfoLook {
  std::string Title;     // bold, on one line; empty: none
  std::string Text;      // wrapped at InfoTextWidth
  HICON Icon = nullptr;  // 16 x 16 before the title; null: none
  int Margin = 8;        // between the border and what it holds
  // The status line's font (that of tips and hints) rather than the
  // message font of notices.
  bool StatusFont = false;
};

// The widest a line of text runs before it wraps.
constexpr int InfoTextWidth = 260;

// Where the title and the text go inside the window, and the window's size
// (border included).
struct TInfoLayout {
  TRect Title;
  TRect Text;
  TSize Size;
};
TInfoLayout MeasureInfoWindow(const TInfoLook& look);
// Paints the whole client area (the window's WM_PAINT, between BeginPaint
// and EndPaint).
void PaintInfoWindow(HDC dc, const TRect& client, const TInfoLook& look);
