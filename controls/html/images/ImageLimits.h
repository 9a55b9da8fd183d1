// The caps every image decoder of the viewer checks before it allocates, so
// that a hostile file costs bounded memory and time. SizeFits is what the
// drawing layer can hold (sides of at most 32768 pixels, 64 megapixels);
// PictureFits is what a decoder may make.
#pragma once

#include <cstdint>

namespace image_limits {

inline constexpr int MaxSide = 0x8000;
inline constexpr std::int64_t MaxPixels = std::int64_t(1) << 26;
// Every decoder (PNG, GIF, JPEG, BMP) refuses a picture of more pixels than
// this, from its header, before anything is allocated for its pixels. A chat
// window keeps its pictures for as long as the conversation is open, and a
// PNG of 65 KB may claim 64 megapixels: decoded and made ready for the
// screen that would cost over 400 MB for a moment and keep 276 MB.
inline constexpr std::int64_t MaxPicturePixels = std::int64_t(1) << 25;
// A GIF keeps at most this many frames; later frames are dropped.
inline constexpr int MaxFrames = 4096;
// All the frames of a GIF together decode at most this many pixels, and its
// strips (every composed frame, a screen each) hold at most as many; frames
// past either cap are dropped. The strips of a hostile file stay below
// 100 MiB of 24-bit pixels, while animations of a few hundred frames of
// modest size (200 frames of 480 x 270, 400 of 320 x 240) fit whole.
inline constexpr std::int64_t MaxAnimationPixels = MaxPicturePixels;
// Files read whole into memory by the loaders.
inline constexpr std::int64_t MaxFileBytes = std::int64_t(64) << 20;

inline bool SizeFits(std::int64_t Width, std::int64_t Height)
{
  return Width > 0 && Height > 0 && Width <= MaxSide && Height <= MaxSide && Width * Height <= MaxPixels;
}

// A picture a decoder may make: sides of at most 32768, at most 32 megapixels.
inline bool PictureFits(std::int64_t Width, std::int64_t Height)
{
  return SizeFits(Width, Height) && Width * Height <= MaxPicturePixels;
}

}  // namespace image_limits
