// Client-side image maps: how an AREA's COORDS are read, which shapes need
// how many numbers, and which area answers for a point.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "RenderSupport.h"
#include "controls/html/builder/HtmlBuilder.h"
#include "controls/html/document/MapItem.h"
#include "controls/html/document/SectionList.h"
#include "controls/html/parser/UrlTarget.h"
#include "platform/win/gdi/gdi.h"

namespace {

// The link at each point of a map made of Areas ("" where none answers).
std::vector<std::string> LinksAt(const std::string& Areas, const std::vector<std::pair<int, int>>& Points)
{
  auto Doc = MakeDocument();
  ParseHtmlIntoSections("<MAP NAME=m>" + Areas + "</MAP>", *Doc);
  std::vector<std::string> Out;
  TMapItem* Map = Doc->FindMap("M");
  EXPECT_NE(Map, nullptr) << Areas;
  for (auto [X, Y] : Points) {
    TUrlTarget Link;
    std::string Title;
    Out.push_back(Map && Map->LinkAt(X, Y, Link, Title) ? Link.URL : "");
  }
  return Out;
}

using TLinks = std::vector<std::string>;

}  // namespace

TEST(MapItemTest, CoordinatesAndShapes)
{
  // Commas and blanks mixed; the rectangle takes both corners in.
  EXPECT_EQ(LinksAt("<AREA COORDS=\"10,20 30, 40\" HREF=r>", {{10, 20}, {30, 40}, {31, 40}, {9, 20}}),
            (TLinks{"r", "r", "", ""}));
  // A token that is no number counts 0.
  EXPECT_EQ(LinksAt("<AREA COORDS=\"a,5,10,20\" HREF=r>", {{0, 5}, {10, 20}}), (TLinks{"r", "r"}));
  // A circle of radius 10 round 50, 50 covers x from 40 to 60.
  EXPECT_EQ(LinksAt("<AREA SHAPE=CIRCLE COORDS=\"50,50,10\" HREF=c>", {{40, 50}, {60, 50}, {39, 50}, {61, 50}}),
            (TLinks{"c", "c", "", ""}));
  // A number past the bound is clamped to it, not read as 0: this area covers
  // the whole picture.
  EXPECT_EQ(LinksAt("<AREA COORDS=\"0,0,2000000,99999999999999999999\" HREF=r>", {{0, 0}, {32000, 32000}}),
            (TLinks{"r", "r"}));
  EXPECT_EQ(ParseCoords("2000000, -2000000 1000000,-1000000,1e3"),
            (std::vector<int>{1000000, -1000000, 1000000, -1000000, 0}));
  std::string Many;
  for (int I = 0; I < 400; ++I)
    Many += "7,";
  EXPECT_EQ(ParseCoords(Many).size(), 301u) << "at most 301 numbers";
  // Seven numbers make a triangle; the seventh is left out.
  EXPECT_EQ(LinksAt("<AREA SHAPE=polygon COORDS=\"0,0,40,0,0,40,90\" HREF=p>", {{5, 5}, {35, 35}}),
            (TLinks{"p", ""}));
}

// A circle holds the pixels its elliptic region (the square from X - R, Y - R
// to X + R + 1, Y + R + 1) holds, whatever the radius, and hostile numbers
// overflow nothing.
TEST(MapItemTest, ACircleHoldsWhatItsEllipticRegionHolds)
{
  for (auto [X, Y, R] : {std::tuple{20, 20, 0}, {20, 20, 1}, {20, 20, 7}, {21, 19, 12}, {20, 20, -6}}) {
    auto Doc = MakeDocument();
    const std::string Coords = std::to_string(X) + "," + std::to_string(Y) + "," + std::to_string(R);
    ParseHtmlIntoSections("<MAP NAME=m><AREA SHAPE=circle COORDS=\"" + Coords + "\" HREF=c></MAP>", *Doc);
    TMapItem* Map = Doc->FindMap("M");
    ASSERT_NE(Map, nullptr);
    HRGN Region = CreateEllipticRgn(X - R, Y - R, X + R + 1, Y + R + 1);
    for (int PY = 0; PY <= 40; ++PY)
      for (int PX = 0; PX <= 40; ++PX) {
        TUrlTarget Link;
        std::string Title;
        ASSERT_EQ(Map->LinkAt(PX, PY, Link, Title), bool(PtInRegion(Region, PX, PY)))
            << Coords << " at " << PX << "," << PY;
      }
    DeleteObject(Region);
  }
  // A radius past the side of any picture is not cut.
  EXPECT_EQ(LinksAt("<AREA SHAPE=circle COORDS=\"0,0,30000\" HREF=c>",
                    {{20000, 0}, {0, 29999}, {0, 30000}, {0, 30001}, {21213, 21213}, {21214, 21214}}),
            (TLinks{"c", "c", "c", "", "c", ""}));
  constexpr int Low = std::numeric_limits<int>::min(), High = std::numeric_limits<int>::max();
  EXPECT_EQ(LinksAt("<AREA SHAPE=circle COORDS=\"99999999999,5,99999999999\" HREF=c>",
                    {{0, 5}, {32767, 32767}, {Low, High}, {High, Low}}),
            (TLinks{"c", "c", "", ""}));
  EXPECT_EQ(LinksAt("<AREA SHAPE=circle COORDS=\"-99999999999,-99999999999,-99999999999\" HREF=c>",
                    {{0, 0}, {Low, Low}}),
            (TLinks{"", ""}));
}

// A polygon holds the pixels its winding polygon region holds, and one that
// reaches far past any picture costs no more than a small one: a chat
// message of a few such areas used to build regions of a row per pixel of
// their two million rows each, gigabytes in all.
TEST(MapItemTest, APolygonHoldsWhatItsRegionHolds)
{
  const char* Polygons[] = {
      "2,3,30,9,12,35",                          // a triangle
      "0,0,40,0,40,40,20,10,0,40",               // concave, with a horizontal edge
      "20,0,26,38,2,12,38,12,14,38",             // a star crossing itself: its centre is in
      "5,5,35,5,35,35,5,35,5,5,35,5",            // a point repeated, an edge drawn twice
      "-10,-10,50,-10,20,20",                    // partly outside the picture
      "40,40,0,40,0,0,40,0",                     // drawn the other way round
  };
  for (const char* Coords : Polygons) {
    auto Doc = MakeDocument();
    ParseHtmlIntoSections(std::string("<MAP NAME=m><AREA SHAPE=poly COORDS=\"") + Coords + "\" HREF=p></MAP>", *Doc);
    TMapItem* Map = Doc->FindMap("M");
    ASSERT_NE(Map, nullptr);
    const std::vector<int> N = ParseCoords(Coords);
    std::vector<TPoint> Points;
    for (std::size_t I = 0; I + 1 < N.size(); I += 2)
      Points.push_back({N[I], N[I + 1]});
    HRGN Region = CreatePolygonRgn(Points.data(), int(Points.size()), WINDING);
    for (int PY = -12; PY <= 42; ++PY)
      for (int PX = -12; PX <= 52; ++PX) {
        TUrlTarget Link;
        std::string Title;
        ASSERT_EQ(Map->LinkAt(PX, PY, Link, Title), bool(PtInRegion(Region, PX, PY)))
            << Coords << " at " << PX << "," << PY;
      }
    DeleteObject(Region);
  }

  // Built as regions of a row per pixel, these areas took gigabytes and
  // minutes; as points they cost nothing.
  std::string Huge = "<MAP NAME=m>";
  for (int I = 0; I < 200; ++I)
    Huge += "<AREA SHAPE=poly COORDS=\"-1000000,-1000000,1000000,-999999,999999,1000000,-1000000,999999\" HREF=h>";
  auto Doc = MakeDocument();
  ParseHtmlIntoSections(Huge + "</MAP>", *Doc);
  TUrlTarget Link;
  std::string Title;
  ASSERT_TRUE(Doc->FindMap("M")->LinkAt(30000, 20, Link, Title));
  EXPECT_EQ(Link.URL, "h");
}

TEST(MapItemTest, TooFewNumbersAddNoArea)
{
  for (const char* Area : {"<AREA SHAPE=rect COORDS=\"0,0,10\" HREF=x>", "<AREA SHAPE=circ COORDS=\"5,5\" HREF=x>",
                           "<AREA SHAPE=poly COORDS=\"0,0,9,0,9\" HREF=x>"}) {
    auto Doc = MakeDocument();
    ParseHtmlIntoSections(std::string("<MAP NAME=m>") + Area + "</MAP>", *Doc);
    ASSERT_NE(Doc->FindMap("M"), nullptr);
    EXPECT_TRUE(Doc->FindMap("M")->Areas.empty()) << Area;
  }
}

TEST(MapItemTest, TheFirstAreaUnderThePointAnswers)
{
  // An area without a link hides the areas below it; NOHREF then HREF keeps the link.
  EXPECT_EQ(LinksAt("<AREA COORDS=\"0,0,10,10\" NOHREF><AREA COORDS=\"0,0,50,50\" HREF=under>", {{5, 5}, {20, 20}}),
            (TLinks{"", "under"}));
  EXPECT_EQ(LinksAt("<AREA COORDS=\"0,0,10,10\" NOHREF HREF=kept>", {{5, 5}}), (TLinks{"kept"}));
  // The link carries the area's target and title.
  auto Doc = MakeDocument();
  ParseHtmlIntoSections("<MAP NAME=m><AREA COORDS=\"0,0,10,10\" HREF=a.htm TARGET=side TITLE=\"Aide\"></MAP>", *Doc);
  TUrlTarget Link;
  std::string Title;
  ASSERT_TRUE(Doc->FindMap("M")->LinkAt(1, 1, Link, Title));
  EXPECT_EQ(Link.Target, "side");
  EXPECT_EQ(Title, "Aide");
}
