/*
 * Pure arithmetic for a docked panel's frame, working only on the values passed in, with no shared
 * state. It places the close box, sorts a screen point into resize edge, split edge, client,
 * caption or close button, and works out a new length while an edge is dragged. PanelHitTest calls
 * PanelEdgeHitTest first, so edges win over every other answer. A docked resize chains three
 * steps: DockedResizeLength turns pointer travel into a raw length, ClampDockedLength limits it,
 * and PlaceMovingEdge applies it to the starting rectangle.
 */
#include "controls/themes/TBWPanelGeometry.h"

TRect PanelCloseBox(bool InVerticalDock, bool CaptionVertical, int ClientWidth, int ClientHeight, int CaptionHeight)
{
  const int side = CaptionHeight - 1;
  // A vertical dock or a horizontal caption puts the box at the right end of the top bar;
  // otherwise it sits at the bottom of the left bar. Example: CaptionHeight 16 and ClientWidth 100
  // give side 15, left 87 and box (87,2)-(102,17).
  if (InVerticalDock || !CaptionVertical) {
    const int left = ClientWidth - CaptionHeight + 3;
    return TRect(left, 2, left + side, 2 + side);
  }
  const int top = ClientHeight - CaptionHeight + 3;
  return TRect(2, top, 2 + side, top + side);
}

int PanelEdgeHitTest(const TPanelHitInput& In, bool AnyEdge)
{
  const TRect& W = In.Window;
  const TPoint& P = In.Point;
  const int g = PanelResizeGrip;
  // 1. The edge facing the inside of the form resizes.
  if (In.Resizable || AnyEdge) {
    switch (In.Dock) {
    case dpTop:
      // With a grip of 2 and Bottom 200, rows from 198 down to the bottom resize a panel docked at
      // the top.
      if (P.y >= W.Bottom - g)
        return HTBOTTOM;
      break;
    case dpBottom:
      if (P.y <= W.Top + g)
        return HTTOP;
      break;
    case dpLeft:
      if (P.x >= W.Right - g)
        return HTRIGHT;
      break;
    case dpRight:
      if (P.x <= W.Left + g)
        return HTLEFT;
      break;
    }
  }
  // 2. Edges shared with a neighbour in a multi-dock split.
  if (P.x >= W.Right - g && In.Splits[psRight])
    return HT_SPLIT_RIGHT;
  if (P.y >= W.Bottom - g && In.Splits[psBottom])
    return HT_SPLIT_BOTTOM;
  if (P.x <= W.Left + g && In.Splits[psLeft])
    return HT_SPLIT_LEFT;
  if (P.y <= W.Top + g && In.Splits[psTop])
    return HT_SPLIT_TOP;
  return 0;
}

int PanelHitTest(const TPanelHitInput& In)
{
  if (const int edge = PanelEdgeHitTest(In, false))
    return edge;
  if (In.InClient)
    return HTCLIENT;
  // 3. Inside the two-pixel ring: the caption bar and its close button.
  TRect W = In.Window;
  // Once the two-pixel ring is removed, a point left in that ring returns 0, as does any point
  // when the caption is hidden.
  InflateRect(&W, -2, -2);
  const TPoint& P = In.Point;
  if (!PtInRect(&W, P) || !In.CaptionShown)
    return 0;
  int band = 0;
  if (In.CloseButton)
    band = In.CaptionVertical ? In.CaptionHeight - 4 : In.CaptionHeight + 4;
  const bool onClose = In.CaptionVertical ? P.y >= W.Bottom - band && P.x < W.Left + band
                                          : P.x >= W.Right - band && P.y < W.Top + band;
  return onClose ? HT_TB_CLOSE : HT_TB_BORDER;
}

int DockedResizeLength(int Edge, const TRect& Initial, const TPoint& Start, const TPoint& Cursor)
{
  switch (Edge) {
  case HTLEFT:
    // Example: width 100, start x 500 and cursor x 480 give 100 + 20 + 1 = 121.
    return Initial.Width() + (Start.x - Cursor.x) + 1;
  case HTRIGHT:
    return Initial.Width() + (Cursor.x - Start.x);
  case HTTOP:
    return Initial.Height() + (Start.y - Cursor.y) + 1;
  default:
    return Initial.Height() + (Cursor.y - Start.y);
  }
}

TRect PlaceMovingEdge(int Edge, const TRect& Initial, int Length)
{
  // The edge opposite the moving one stays where it was.
  TRect r = Initial;
  switch (Edge) {
  case HTLEFT:
    r.Left = r.Right - Length;
    break;
  case HTRIGHT:
    r.Right = r.Left + Length;
    break;
  case HTTOP:
    r.Top = r.Bottom - Length;
    break;
  default:
    r.Bottom = r.Top + Length;
    break;
  }
  return r;
}

int ClampDockedLength(int Size, int Room, int NonClient, int MinClient, int MaxClient)
{
  // Example: Size 500, Room 400, NonClient 10, MinClient 50 and MaxClient 0 give 368, then client
  // 358. That passes the minimum, and MaxClient 0 is not above the minimum, so the result is 368.
  // The minimum is applied after the room cap, so it can push the result past Room-32.
  if (Size > Room - 32)
    Size = Room - 32;
  int client = Size - NonClient;
  if (client < MinClient)
    client = MinClient;
  else if (MaxClient > MinClient && client > MaxClient)
    client = MaxClient;
  return client + NonClient;
}
