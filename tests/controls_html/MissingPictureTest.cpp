// A picture that cannot be had keeps a sunken frame with the error picture
// and its alt text inside, and grows to hold them; with pictures switched
// off every picture shows the placeholder the same way.
#include <gtest/gtest.h>

#include "RenderSupport.h"
#include "controls/html/builder/HtmlBuilder.h"
#include "controls/html/document/ImageObj.h"
#include "controls/html/document/Section.h"
#include "controls/html/document/SectionList.h"
#include "controls/html/paint/DrawingHelpers.h"
#include "controls/html/paint/ViewerResources.h"
#include "platform/base/Utf.h"
#include "platform/classes/graphics/Bitmap.h"

namespace {

std::vector<TImageObj*> Pictures(TSectionList& Doc)
{
  std::vector<TImageObj*> Out;
  for (TSection* S : AllOf<TSection>(Doc))
    for (auto& I : S->Images.Items)
      Out.push_back(I.get());
  return Out;
}

int AltWidth(TSectionList& Doc, const std::string& Alt)
{
  const std::u16string W = UTF8Decode(Alt);
  std::vector<int> Ext(W.size());
  Doc.Fonts.TextExtents(AltTextFont(Doc.Fonts), W.data(), int(W.size()), Ext.data());
  return Ext.back();
}

bool AnyPixel(const TPixelImage& P, const TRect& R, std::uint32_t Colour)
{
  for (int Y = R.Top; Y < R.Bottom; ++Y)
    for (int X = R.Left; X < R.Right; ++X)
      if (At(P, X, Y) == Colour)
        return true;
  return false;
}

}  // namespace

TEST(MissingPictureTest, AMissingPictureGrowsToHoldItsAltText)
{
  auto Doc = MakeDocument();
  ParseHtmlIntoSections("<BODY><IMG src=\"none.png\" alt=\"abcd\"> <IMG src=\"none.png\">"
                        " <IMG src=\"none.png\" alt=\"abcd\" width=20 height=20>"
                        " <IMG src=\"none.png\" alt=\"a much longer text\" height=60>",
                        *Doc);
  Render(*Doc, 600);
  const auto P = Pictures(*Doc);
  ASSERT_EQ(P.size(), 4u);
  for (TImageObj* I : P) {
    EXPECT_TRUE(I->Missing);
    EXPECT_EQ(I->Image, static_cast<TPersistent*>(ErrorBitmap()));
  }
  EXPECT_EQ(P[0]->ImageWidth, AltWidth(*Doc, "abcd") + 26);
  EXPECT_EQ(P[0]->ImageHeight, 24);
  // Without alt text the frame still holds the error picture: 26 by 24.
  EXPECT_EQ(P[1]->ImageWidth, 26);
  EXPECT_EQ(P[1]->ImageHeight, 24);
  // Both sizes given: kept as written.
  EXPECT_EQ(P[2]->ImageWidth, 20);
  EXPECT_EQ(P[2]->ImageHeight, 20);
  // One size alone is not taken: the frame is as for none.
  EXPECT_EQ(P[3]->ImageWidth, AltWidth(*Doc, "a much longer text") + 26);
  EXPECT_EQ(P[3]->ImageHeight, 24);
}

// The alt text of a page in another code page is drawn as its characters.
TEST(MissingPictureTest, TheAltTextOfAPageInAnotherCodePageIsItsCharacters)
{
  auto Doc = MakeDocument();
  ParseHtmlIntoSections("<HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\"></HEAD>"
                        "<BODY><IMG src=\"none.png\" alt=\"caf\xe9\">",
                        *Doc);
  Render(*Doc, 300);
  const auto P = Pictures(*Doc);
  ASSERT_EQ(P.size(), 1u);
  EXPECT_EQ(P[0]->Alt(), "caf\xc3\xa9");
}

TEST(MissingPictureTest, TheFrameHoldsTheErrorPictureAndTheAltText)
{
  auto Doc = MakeDocument();
  ParseHtmlIntoSections("<BODY><IMG src=\"none.png\" alt=\"Logo\"><BR>"
                        "<IMG src=\"none.png\" alt=\"Small\" width=20 height=20>",
                        *Doc);
  const TRendered R = Render(*Doc, 300);
  const auto P = Pictures(*Doc);
  ASSERT_EQ(P.size(), 2u);
  const TRect Box{P[0]->DrawX, P[0]->DrawY, P[0]->DrawX + P[0]->ImageWidth, P[0]->DrawY + P[0]->ImageHeight};
  // The sunken frame: grey on the left and top, silver (a white page) on the right and bottom.
  EXPECT_EQ(At(R.Picture, Box.Left, Box.Top + 10), 0x808080u);
  EXPECT_EQ(At(R.Picture, Box.Left + 10, Box.Top), 0x808080u);
  EXPECT_EQ(At(R.Picture, Box.Right - 1, Box.Top + 10), 0xC0C0C0u);
  EXPECT_EQ(At(R.Picture, Box.Left + 10, Box.Bottom - 1), 0xC0C0C0u);
  // The error picture 4 pixels in: its red cross.
  EXPECT_TRUE(AnyPixel(R.Picture, {Box.Left + 4, Box.Top + 4, Box.Left + 20, Box.Top + 20}, 0xDC1E1Eu));
  // The alt text in black from 24 pixels right of the left edge, inside the box.
  EXPECT_TRUE(AnyPixel(R.Picture, {Box.Left + 24, Box.Top + 1, Box.Right - 1, Box.Bottom - 1}, 0x000000u));
  EXPECT_FALSE(AnyPixel(R.Picture, {Box.Left + 21, Box.Top + 1, Box.Left + 24, Box.Bottom - 1}, 0x000000u));
  // Smaller than 24 by 24: the frame without the picture.
  const TRect Small{P[1]->DrawX, P[1]->DrawY, P[1]->DrawX + 20, P[1]->DrawY + 20};
  EXPECT_EQ(At(R.Picture, Small.Left, Small.Top + 5), 0x808080u);
  EXPECT_FALSE(AnyPixel(R.Picture, {Small.Left + 1, Small.Top + 1, Small.Right - 1, Small.Bottom - 1}, 0xDC1E1Eu));
}

TEST(MissingPictureTest, WithPicturesOffEveryPictureShowsThePlaceholder)
{
  TPictureFolder Folder("missing-off", {{"blue.png", 30, 30, 0x0000FF}});
  auto Doc = MakeDocument();
  Folder.AllowIn(*Doc);
  Doc->ShowImages = false;
  ParseHtmlIntoSections("<BODY><IMG src=\"blue.png\" alt=\"blue\">", *Doc);
  const TRendered R = Render(*Doc, 300);
  const auto P = Pictures(*Doc);
  ASSERT_EQ(P.size(), 1u);
  EXPECT_TRUE(P[0]->Missing);
  EXPECT_EQ(P[0]->Image, static_cast<TPersistent*>(DefBitmap()));
  EXPECT_EQ(Doc->DecodeCount, 0);  // the file was not read
  // The placeholder's sky, 4 pixels into the frame.
  const TRect Box{P[0]->DrawX, P[0]->DrawY, P[0]->DrawX + P[0]->ImageWidth, P[0]->DrawY + P[0]->ImageHeight};
  EXPECT_TRUE(AnyPixel(R.Picture, {Box.Left + 4, Box.Top + 4, Box.Left + 20, Box.Top + 20}, 0x96C8F0u));
  EXPECT_FALSE(AnyPixel(R.Picture, {0, 0, 300, R.Height}, 0x0000FFu));
}

// A GIF whose logical screen is 0 wide or high is an empty picture, not a
// missing one: it takes the size it declares (or the one the page gives),
// shows nothing and no frame, also as a background or a list marker.
TEST(MissingPictureTest, AGifOfAnEmptyScreenIsAnEmptyPicture)
{
  // One red pixel as a frame, on a screen of W x H; two frames when animated.
  auto Gif = [](int W, int H, bool Animated) {
    std::string B = "GIF89a";
    B += {char(W), char(W >> 8), char(H), char(H >> 8), char(0x80), 0, 0};
    B += {char(0), char(0), char(0), char(255), char(0), char(0)};
    const std::string Frame = {char(0x2C), 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, char(0x4C), 1, 0};
    const std::string Delay = {char(0x21), char(0xF9), 4, 0, 5, 0, 0, 0};
    B += Animated ? Delay + Frame + Delay + Frame : Frame;
    return B + char(0x3B);
  };
  auto Doc = MakeDocument();
  Doc->OnImageRequest = [&](const std::string& Source, std::string& Data) {
    Data = Source == "wide0.gif" ? Gif(0, 40, false) : Source == "high0.gif" ? Gif(40, 0, false) : Gif(0, 0, true);
    return TSectionList::TImageAnswer::Data;
  };
  ParseHtmlIntoSections("<BODY><UL style=\"list-style-image: url(wide0.gif)\"><LI>"
                        "<IMG src=\"wide0.gif\"> <IMG src=\"high0.gif\"> <IMG src=\"none0.gif\">"
                        " <IMG src=\"none0.gif\" width=30 height=20> <A href=\"x\"><IMG src=\"high0.gif\"></A></UL>"
                        "<DIV style=\"background-image: url(none0.gif); height:40px\">&nbsp;</DIV>"
                        "<TABLE><TR><TD background=\"wide0.gif\">&nbsp;</TD></TR></TABLE>",
                        *Doc);
  const TRendered R = Render(*Doc, 300);
  const auto P = Pictures(*Doc);
  ASSERT_EQ(P.size(), 5u);
  struct {
    int Width, Height;
  } Sizes[] = {{0, 40}, {40, 0}, {0, 0}, {30, 20}, {40, 0}};
  for (std::size_t I = 0; I < P.size(); ++I) {
    SCOPED_TRACE(I);
    EXPECT_FALSE(P[I]->Missing);
    EXPECT_EQ(P[I]->ImageWidth, Sizes[I].Width);
    EXPECT_EQ(P[I]->ImageHeight, Sizes[I].Height);
  }
  // Nothing red, and no sunken frame: only the text's black and the link's
  // frame round its empty picture show on the white page.
  EXPECT_FALSE(AnyPixel(R.Picture, {0, 0, 300, R.Height}, 0xFF0000u));
  EXPECT_FALSE(AnyPixel(R.Picture, {0, 0, 300, R.Height}, 0x808080u));
}
