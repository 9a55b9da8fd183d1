// The placement of a header cell's caption, glyph and sort glyph. Divisions
// by 2 round toward zero, as integer division does.
#include "controls/vtree/HeaderCellLayout.h"

#include <algorithm>

THeaderCellLayout LayoutHeaderCell(const THeaderCellInput& In)
{
  THeaderCellLayout out;
  // A part counts as present when either its width or its height is positive.
  bool caption = In.TextWidth > 0 || In.TextHeight > 0;
  bool glyph = In.GlyphWidth > 0 || In.GlyphHeight > 0;
  bool sort = In.SortWidth > 0 || In.SortHeight > 0;
  if (!caption && !glyph && !sort)
    return out;
  out.Computed = true;

  const int W = In.Rect.Width(), H = In.Rect.Height();
  const int gw = In.GlyphWidth, gh = In.GlyphHeight, sw = In.SortWidth, sh = In.SortHeight;
  // The caption gets 2 extra pixels of width, and `sp` is the spacing only when there is a
  // caption.
  const int tw = caption ? In.TextWidth + 2 : 0, th = caption ? In.TextHeight : 0;
  const int sp = caption ? In.Spacing : 0, spacing = In.Spacing;
  const bool rtl = In.RightToLeft;
  const bool side = In.Layout == blGlyphLeft || In.Layout == blGlyphRight;
  TAlignment alignment = In.Alignment;
  if (rtl)
    ChangeBiDiModeAlignment(alignment);

  int glyphX = 0, glyphY = 0, textX = 0, textY = 0, sortX = 0;
  // The sort glyph is always centred vertically; for example, H 20 and sh 8 give 6.
  const int sortY = (H - sh) / 2;

  // A sort glyph alone is centred horizontally as well.
  if (sort && !glyph && !caption) {
    sortX = (W - sw) / 2;
  } else {
    if (side || !glyph) {
      glyphY = (H - gh) / 2;
      textY = (H - th) / 2;
    } else {
      // Glyph and caption are stacked and centred as one block. For example, H 30, gh 16, th 10
      // and sp 2 give a = 1; with the glyph on top, glyphY is 1 and textY is 19.
      int a = (H - gh - th - sp) / 2;
      if (In.Layout == blGlyphTop) {
        glyphY = a;
        textY = a + gh + sp;
      } else {
        textY = a;
        glyphY = a + th + sp;
      }
    }

    if (alignment == taLeftJustify) {
      int m = In.Margin;
      // Left-justified right-to-left captions put the sort glyph at the margin first.
      if (rtl && sort) {
        sortX = m;
        m += sw + spacing;
      }
      if (side) {
        if (In.Layout == blGlyphLeft && glyph) {
          glyphX = m;
          m += gw + spacing;
        }
        textX = m;
        m += sp + tw;
        if (In.Layout == blGlyphRight && glyph) {
          glyphX = m;
          m += gw + spacing;
        }
      } else {
        textX = m;
        if (!glyph) {
          m += tw + sp;
        } else {
          // The glyph is centred, but never left of the caption's start.
          glyphX = std::max((W - gw) / 2, m);
          m = std::max(textX + tw + sp, glyphX + gw + spacing);
        }
      }
      if (!rtl && sort)
        sortX = m;
    } else if (alignment == taCenter) {
      if (side) {
        int b = (W - gw - sp - tw) / 2;
        if (In.Layout == blGlyphLeft && glyph) {
          glyphX = b;
          b += sp + gw;
        }
        textX = b;
        if (In.Layout == blGlyphRight && glyph)
          glyphX = b + sp + tw;
      } else {
        int shift = sort ? sw / 2 : 0;
        glyphX = (W - gw) / 2 - shift;
        textX = (W - tw) / 2 - shift;
      }
      int lo = textX, hi = textX + tw;
      if (glyph) {
        lo = std::min(glyphX, textX);
        hi = std::max(glyphX + gw, textX + tw);
      }
      // The sort glyph sits beside the span of caption and glyph: to its left for right-to-left,
      // otherwise to its right.
      sortX = rtl ? lo - spacing - sw : hi + spacing;
    } else {
      int r = W - In.Margin;
      if (!rtl && sort) {
        sortX = r - sw;
        r = sortX - spacing;
      }
      if (side) {
        if (In.Layout == blGlyphRight && glyph) {
          glyphX = r - gw;
          r = glyphX - spacing;
        }
        textX = r - tw;
        r -= tw + sp;
        if (In.Layout == blGlyphLeft && glyph) {
          glyphX = r - gw;
          r = glyphX - spacing;
        }
      } else {
        textX = r - tw;
        if (!glyph) {
          r = textX - sp;
        } else {
          glyphX = (W - gw) / 2;
          // A centred glyph that would reach into the space on the right is pulled left of it.
          if (r < glyphX + gw + spacing)
            glyphX = r - gw - spacing;
          r = std::min(textX - sp, glyphX - spacing);
        }
      }
      if (rtl && sort)
        sortX = r - sw;
    }
  }

  // Keep everything inside the margins: the sort glyph first, then the
  // glyph, and the caption gets what room is left.
  int L = In.Margin, R = W - In.Margin;
  // For example, W 100, margin 4, sw 10 and sortX 95 give sortX 86 and R = 86 minus the spacing.
  if (sort) {
    if (!rtl) {
      if (sortX + sw > R)
        sortX = R - sw;
      R = sortX - spacing;
    }
    if (sortX < In.Margin)
      sortX = In.Margin;
    if (rtl)
      L = sortX + sw + spacing;
  }
  if (glyph) {
    if (glyphX + gw > R) {
      glyphX = R - gw;
      if (In.Layout == blGlyphRight)
        R = glyphX - spacing;
    }
    if (glyphX < L) {
      glyphX = L;
      if (In.Layout == blGlyphLeft)
        L = glyphX + gw + spacing;
    }
  }
  int left = In.Rect.Left, top = In.Rect.Top;
  // The caption is trimmed to L..R, so it can end up with zero or negative width when the glyphs
  // take the room.
  out.Caption = TRect(left + std::max(textX, L), top + textY, left + std::min(textX + tw, R), top + textY + th);
  out.Glyph = TPoint(left + glyphX, top + glyphY);
  out.Sort = TPoint(left + sortX, top + sortY);
  return out;
}
