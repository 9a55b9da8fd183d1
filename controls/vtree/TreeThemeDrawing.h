// The parts of the tree drawn by the visual styles while the tree uses them
// (tsUseThemes): the check images and the border.
#pragma once

#include "platform/base/Geometry.h"
#include "platform/base/Types.h"
#include "platform/win/gdi/GdiTypes.h"

// Draws check image Index (1-8 radio buttons, 9-20 check boxes, 21-24 push
// buttons: the states of the shared check image sets) into R; false when the
// theme cannot draw it.
bool DrawThemedCheckImage(HWND Window, HDC DC, const TRect& R, int Index);

// Draws the theme's field frame as the border between Outer and Inner (both
// in DC's coordinates); false when the theme has none.
bool DrawThemedBorder(HWND Window, HDC DC, const TRect& Outer, const TRect& Inner);
