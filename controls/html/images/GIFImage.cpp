/*
 * Turns a GIF into a TGIFImage and plays its animation. GifStreamToImage decodes with TGif into
 * strips, which are bitmaps that each hold FFramesPerStrip frames side by side, plus a frame list
 * of disposal, position and delay. Both live in FDecoded, which every copy made from the image
 * shares. Frame numbers are 1-based: SetAnimate or StartAnimationAt starts the clock,
 * StepAnimation advances once the current delay has passed and invalidates the rectangle DrawFrame
 * last drew, and DrawFrame paints the current frame's cell. MakeStill crops the first strip to one
 * frame for a still picture.
 */
#include "controls/html/images/GIFImage.h"

#include <algorithm>

#include "controls/html/images/DisplayState.h"
#include "controls/html/images/Gif.h"
#include "platform/base/Clock.h"
#include "platform/base/FileStream.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/win/gdi/gdi.h"
#include "platform/win/window/Painting.h"

TgfFrameList::~TgfFrameList()
{
  // The list owns its frames and deletes each one.
  for (int i = Count() - 1; i >= 0; --i)
    delete Items(i);
}

TGIFImage::TGIFImage() : FDecoded(std::make_shared<TDecoded>()) {}

// A copy shares the decoded strips and frames with Source but takes only the fields listed here;
// the playback position is not copied.
TGIFImage::TGIFImage(TGIFImage* Source)
    : FAnimated(Source->FAnimated),
      FImageWidth(Source->FImageWidth),
      FImageHeight(Source->FImageHeight),
      FNumFrames(Source->FNumFrames),
      FNumIterations(Source->FNumIterations),
      FTransparent(Source->FTransparent),
      FVisible(Source->FVisible),
      FDecoded(Source->FDecoded),
      FFramesPerStrip(Source->FFramesPerStrip),
      FIsCopy(true)
{
  if (FAnimated)
    FLastDisposal = 2;
}

TGIFImage::~TGIFImage() = default;

void TGIFImage::DrawFrame(TCanvas* Canvas, int X, int Y, int Wid, int Ht)
{
  // The rectangle is kept so StepAnimation can invalidate the area this frame covered.
  FLastRect = TRect(X, Y, X + Wid, Y + Ht);
  SetStretchBltMode(Canvas->Handle(), COLORONCOLOR);
  const auto& strips = FDecoded->Strips;
  if (FVisible && FNumFrames > 0 && !strips.empty()) {
    Canvas->SetCopyMode(SRCCOPY);
    // Frame n lies in strip (n-1)/FramesPerStrip, at cell (n-1)%FramesPerStrip. With 4 frames per
    // strip, frame 6 is cell 1 of strip 1, so the source runs from x = FImageWidth to x =
    // 2*FImageWidth.
    const int strip = (FCurrentFrame - 1) / FFramesPerStrip, cell = (FCurrentFrame - 1) % FFramesPerStrip;
    const TRect source(cell * FImageWidth, 0, (cell + 1) * FImageWidth, FImageHeight);
    DrawStripPart(strips[std::size_t(strip)].get(), Canvas, FLastRect, source);
  }
}

void TGIFImage::StartAnimationAt(DWORD Since)
{
  if (FAnimate)
    return;
  SetAnimate(true);
  // This overrides the time SetAnimate set, so the first delay counts from Since.
  if (FNumFrames > 1)
    FLastTime = Since;
}

void TGIFImage::SetAnimate(bool Value)
{
  if (Value == FAnimate)
    return;
  FAnimate = Value;
  if (Value && FNumFrames > 1) {
    // The current frame's delay, at least 1 ms, decides when StepAnimation may first advance.
    FCurrentInterval = DWORD(std::max(1, FDecoded->Frames.Items(FCurrentFrame - 1)->frDelay));
    FLastTime = timeGetTime();
  }
}

void TGIFImage::SetCurrentFrame(int Value)
{
  if (Value == FCurrentFrame || FNumFrames == 0)
    return;
  // The disposal of the frame being left is recorded; an animated image then forces it to 2.
  FLastDisposal = FDecoded->Frames.Items(FCurrentFrame - 1)->frDisposalMethod;
  // Out-of-range values wrap: anything above the frame count goes to 1, and zero or below goes to
  // the last frame.
  if (Value > FNumFrames)
    FCurrentFrame = 1;
  else if (Value <= 0)
    FCurrentFrame = FNumFrames;
  else
    FCurrentFrame = Value;
  if (FAnimated)
    FLastDisposal = 2;
}

void TGIFImage::StepAnimation(HWND Window)
{
  if (!FAnimate || FNumFrames == 0)
    return;
  const DWORD now = timeGetTime();
  // Unsigned difference: the clock may wrap between two steps.
  if (DWORD(now - FLastTime) < FCurrentInterval)
    return;
  FLastTime = now;
  if (FCurrentFrame == FNumFrames) {
    // At the last frame, playback stops on that frame once the loops done reach a positive
    // iteration count; a count of 0 plays forever.
    if (FNumIterations > 0 && FNumIterations <= FCurrentLoop) {
      FAnimate = false;
      return;
    }
    ++FCurrentLoop;
  }
  FLastDisposal = FDecoded->Frames.Items(FCurrentFrame - 1)->frDisposalMethod;
  // The frame number wraps 1-based: with 3 frames, frame 3 is followed by frame 1.
  FCurrentFrame = FCurrentFrame % FNumFrames + 1;
  if (Window)
    InvalidateRect(Window, &FLastRect, TRUE);
  FCurrentInterval = DWORD(std::max(1, FDecoded->Frames.Items(FCurrentFrame - 1)->frDelay));
}

void TGIFImage::MakeStill()
{
  if (FStillBitmap)
    return;
  if (FDecoded->Strips.empty()) {
    FStillBitmap = std::make_unique<TBitmap>();  // an empty picture: nothing to show
    return;
  }
  ThtBitmap* first = FDecoded->Strips.front().get();
  auto still = std::make_unique<TBitmap>();
  still->Assign(first);
  // Cutting the width to one frame keeps only the first cell of the strip.
  still->SetWidth(FImageWidth);
  still->SetTransparent(false);
  if (first->HtTransparent() && first->HtMask()) {
    auto mask = std::make_unique<TBitmap>();
    mask->Assign(first->HtMask());
    mask->SetWidth(FImageWidth);
    FStillMask = std::move(mask);
  }
  FStillBitmap = std::move(still);
}

TBitmap* TGIFImage::StillBitmap()
{
  MakeStill();
  return FStillBitmap.get();
}

TBitmap* TGIFImage::StillMask()
{
  if (!FTransparent)
    return nullptr;
  MakeStill();
  return FStillMask.get();
}

TGIFImage* GifStreamToImage(bool& NonAnimated, TStream* Stream)
{
  NonAnimated = true;
  try {
    TGif gif;
    gif.LoadGif(Stream);
    auto image = std::make_unique<TGIFImage>();
    image->FNumFrames = gif.ImageCount();
    image->FAnimated = image->FNumFrames > 1;
    NonAnimated = image->FNumFrames < 2;
    image->FImageWidth = gif.ScreenWidth();
    image->FImageHeight = gif.ScreenHeight();
    const int loops = gif.LoopCount();
    // A negative loop count plays once, 0 means no limit for StepAnimation, and n plays n + 1
    // times, so 2 gives 3.
    image->FNumIterations = loops < 0 ? 1 : loops == 0 ? 0 : loops + 1;
    image->FTransparent = gif.AnyTransparent();

    image->FFramesPerStrip = gif.FramesPerStrip();
    auto decoded = std::make_shared<TGIFImage::TDecoded>();
    for (TGif::TStrip& strip : gif.BuildStrips()) {
      auto htStrip = std::make_unique<ThtBitmap>();
      htStrip->Assign(strip.Bitmap.get());
      htStrip->SetHtTransparent(strip.Mask != nullptr);
      // The strip takes over the mask, and it is marked transparent exactly when a mask came back.
      htStrip->SetHtMask(strip.Mask.release());
      htStrip->SetPalette(CopyPalette(ThePalette()));
      decoded->Strips.push_back(std::move(htStrip));
    }

    for (int i = 0; i < gif.ImageCount(); ++i) {
      auto* frame = new TgfFrame;
      frame->frDisposalMethod = BYTE(gif.FrameDisposal(i));
      frame->frLeft = gif.FrameLeft(i);
      frame->frTop = gif.FrameTop(i);
      frame->frWidth = gif.FrameWidth(i);
      frame->frHeight = gif.FrameHeight(i);
      // Delays are scaled by 10 and compared with timeGetTime differences, so they count
      // milliseconds. The minimum is 30: a delay of 5 gives 50, while 0 or 2 give 30.
      frame->frDelay = std::max(30, gif.FrameDelay(i) * 10);
      decoded->Frames.Add(frame);
    }
    image->FDecoded = std::move(decoded);
    if (image->FAnimated)
      image->FLastDisposal = 2;
    return image.release();
  } catch (...) {
    NonAnimated = true;
    return nullptr;
  }
}

TGIFImage* GifFileToImage(bool& NonAnimated, const std::string& FileName)
{
  NonAnimated = true;
  try {
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    return GifStreamToImage(NonAnimated, &stream);
  } catch (...) {
    // A file that cannot be opened gives nullptr, with NonAnimated already set to true.
    return nullptr;
  }
}
