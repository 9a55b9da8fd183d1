// TMapItem: a client-side image map (MAP): named areas, each a region built
// from an AREA's SHAPE and COORDS, with the area's HREF, TARGET and TITLE.
// An image with USEMAP asks it which link lies under a point of the image.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Object.h"
#include "platform/win/gdi/GdiTypes.h"

class TAttributeList;
class TUrlTarget;

class TMapItem : public TObject {
public:
  TMapItem() = default;
  ~TMapItem() override;
  TMapItem(const TMapItem&) = delete;
  TMapItem& operator=(const TMapItem&) = delete;

  std::string MapName;
  // The areas in order: HREF, shape, TARGET and TITLE of each.
  struct TArea {
    std::string Href, Target, Title;
    HRGN Region = nullptr;  // a rectangle
    // A circle holds the pixels its elliptic region would: those whose
    // centres lie in the circle inscribed in the square from (CX - Radius,
    // CY - Radius) to (CX + Radius + 1, CY + Radius + 1). It is kept as
    // numbers: the region of a radius far past any picture would hold a
    // row for every pixel of its height.
    bool Circle = false;
    int CX = 0, CY = 0, Radius = 0;
    // A polygon holds the pixels its winding polygon region would (see
    // InPolygon); it is kept as its points for the same reason.
    std::vector<TPoint> Polygon;
    bool Holds(int X, int Y) const;
  };
  std::vector<TArea> Areas;

  // Adds the area of one AREA element when its shape can be built.
  void AddArea(const TAttributeList& Attributes);
  // The first area holding (X, Y) decides: true with its link and title when
  // it has an HREF; false when it has none or no area holds the point.
  bool LinkAt(int X, int Y, TUrlTarget& Link, std::string& Title) const;
};

// Whether pixel (X, Y) is one a winding polygon region of Points holds: its
// top-left corner inside, left and top edges in, right and bottom edges out.
bool InPolygon(const std::vector<TPoint>& Points, int X, int Y);

// The numbers of a COORDS value: tokens up to a comma or blank, at most 20
// characters each, 0 for what is not a number, clamped to +-1000000; at
// most 301 numbers.
std::vector<int> ParseCoords(const std::string& Value);
