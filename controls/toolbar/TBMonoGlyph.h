// Small monochrome glyphs the framework draws itself (the chevron's arrows,
// the docked close box's cross): eight rows of eight pixels, one byte a row
// with the high bit leftmost. Set bits take the colour; the rest of the
// rectangle keeps what lies beneath.
#pragma once

#include "platform/win/win.h"

using TTBMonoGlyph = BYTE[8];

inline void DrawMonoGlyph(HDC DC, const TTBMonoGlyph& Rows, int Left, int Top, COLORREF Color)
{
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (Rows[y] & (0x80 >> x))
        SetPixel(DC, Left + x, Top + y, Color);
}
