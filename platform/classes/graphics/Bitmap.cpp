/*
 * Keeps the picture in a shared image record, so that bitmaps assigned to each other share pixels
 * until one of them changes. Changing, Unshare and SetImage decide when a bitmap takes its own
 * copy. HandleNeeded rebuilds the layer's bitmap from BMP data that Dormant kept, so readers of
 * the handle, the bits or the pixels call it first. Size and format changes rebuild the image
 * through CopyImage. Masks are made lazily from the transparent colour and dropped when the pixels
 * change. Streams and resources are read as BMP files or packed DIBs and adopted as a new image.
 */
#include "platform/classes/graphics/Bitmap.h"

#include <cstring>
#include <vector>

#include "platform/base/Exception.h"
#include "platform/base/Format.h"
#include "platform/base/Stream.h"
#include "platform/classes/ClassesConsts.h"
#include "platform/classes/graphics/BitmapCanvas.h"
#include "platform/classes/graphics/Brush.h"
#include "platform/classes/graphics/Colors.h"
#include "platform/classes/graphics/detail/BitmapImage.h"
#include "platform/win/gdi/gdi.h"

using namespace bitmap_detail;

CORVANE_DECLARE_EXCEPTION(EResNotFound, Exception);

namespace {
// The message for a resource that cannot be found; %s takes the resource name.
constexpr const char* SResNotFound = "Ressource %s introuvable";
// The largest side the drawing layer makes.
constexpr int MaxSide = 0x8000;
}  // namespace

// clDefault as the transparent colour means automatic: TransparentColor then reads it from the
// picture.
TBitmap::TBitmap() : FImage(std::make_shared<Image>()), FTransparentColor(clDefault) {}

TBitmap::~TBitmap() = default;

COLORREF TBitmap::FillColor() const
{
  // The fill for new pixels is the canvas brush's colour, or white while no canvas has been made
  // yet.
  return FCanvas ? ColorToRGB(FCanvas->Brush()->Color()) : RGB(255, 255, 255);
}

void TBitmap::SetImage(std::shared_ptr<Image> Value)
{
  // A null image means the copy or conversion that produced it failed.
  if (!Value)
    throw EOutOfResources(SOutOfResources);
  // The canvas may hold the old image's bitmap in its device context, so it lets go of it before
  // the image is swapped.
  if (FCanvas)
    FCanvas->FreeContext();
  FImage = std::move(Value);
}

void TBitmap::HandleNeeded()
{
  // Runs only for a dormant image, one with kept file data and no handle.
  if (!FImage->Handle && !FImage->DormantData.empty()) {
    HBITMAP handle = ReadBmpFile(FImage->DormantData.data(), FImage->DormantData.size());
    auto restored = AdoptBitmap(handle);
    // The restored fields are written into the existing record rather than replacing it, so every
    // bitmap sharing that record sees the handle come back.
    restored->PixelFormat = FImage->PixelFormat;
    restored->DDB = FImage->DDB;
    FImage->Handle = restored->Handle;
    FImage->Bits = restored->Bits;
    FImage->BottomUp = restored->BottomUp;
    // The handle is taken out of restored, so that only FImage holds it.
    restored->Handle = nullptr;
    FImage->DormantData.clear();
  }
}

std::shared_ptr<TBitmap::Image> TBitmap::CopyImage(int AWidth, int AHeight, TPixelFormat Format)
{
  HandleNeeded();
  // Each side must lie in 0..MaxSide; for example, 40000 × 10 throws EInvalidGraphic before
  // anything is copied.
  if (AWidth > MaxSide || AHeight > MaxSide || AWidth < 0 || AHeight < 0)
    throw EInvalidGraphic(SBitmapTooLarge);
  auto copy = CopyToNewImage(FImage.get(), AWidth, AHeight, Format, FillColor());
  // A mask given through SetMaskHandle is carried over only when the size is unchanged; a mask
  // made from the colour is not copied, because MaskHandle can make it again from the new pixels.
  if (copy && FImage->MaskHandle && !FImage->MaskFromColor && AWidth == FImage->Width && AHeight == FImage->Height)
    copy->MaskHandle = MakeColorMask(ReadPixels(FImage->MaskHandle, AWidth, AHeight), AWidth, AHeight,
                                     RGB(255, 255, 255));
  return copy;
}

void TBitmap::Unshare()
{
  HandleNeeded();
  // A use count of 1 or less means no other bitmap shares the image, so there is nothing to copy.
  if (FImage.use_count() <= 1)
    return;
  // The picture as it is: redrawn into a table of the format's own, a
  // palette picture would come back with its colours moved to that table's.
  auto copy = DuplicateImage(FImage.get());
  // CopyImage is the fallback when an exact duplicate cannot be made.
  SetImage(copy ? copy : CopyImage(FImage->Width, FImage->Height, FImage->PixelFormat));
}

void TBitmap::Changing(TObject*)
{
  // Runs before anything draws on the pixels. Kept file data would describe the old pixels, so it
  // is dropped.
  Unshare();
  FImage->DormantData.clear();
}

void TBitmap::Changed(TObject* Sender)
{
  // Once the pixels change, a mask derived from the colour is stale. A mask set by SetMaskHandle
  // stays.
  if (FImage->MaskFromColor && FImage->MaskHandle) {
    DeleteObject(FImage->MaskHandle);
    FImage->MaskHandle = nullptr;
    FImage->MaskFromColor = false;
  }
  TGraphic::Changed(Sender);
}

void TBitmap::Assign(TPersistent* Source)
{
  if (!Source) {
    // Assigning null empties the bitmap.
    SetImage(std::make_shared<Image>());
    Changed(this);
    return;
  }
  auto* source = dynamic_cast<TBitmap*>(Source);
  if (!source) {
    // Other graphics are handled by the base class.
    TGraphic::Assign(Source);
    return;
  }
  if (source == this)
    return;
  // The pixels are shared until either bitmap changes; neither may hold
  // them in a context meanwhile.
  if (source->FCanvas)
    source->FCanvas->FreeContext();
  // The transparency settings travel with the shared pixels.
  SetImage(source->FImage);
  FTransparent = source->FTransparent;
  FTransparentColor = source->FTransparentColor;
  FTransparentMode = source->FTransparentMode;
  Changed(this);
}

bool TBitmap::Empty() const
{
  return FImage->Width == 0 || FImage->Height == 0;
}

int TBitmap::Width() const
{
  return FImage->Width;
}

int TBitmap::Height() const
{
  return FImage->Height;
}

void TBitmap::SetWidth(int Value)
{
  SetSize(Value, FImage->Height);
}

void TBitmap::SetHeight(int Value)
{
  SetSize(FImage->Width, Value);
}

void TBitmap::SetSize(int AWidth, int AHeight)
{
  // Negative sides are treated as 0. A request for the same size does nothing.
  if (AWidth < 0)
    AWidth = 0;
  if (AHeight < 0)
    AHeight = 0;
  if (AWidth == FImage->Width && AHeight == FImage->Height)
    return;
  TPixelFormat format = FImage->PixelFormat;
  bool ddb = FImage->DDB;
  auto image = CopyImage(AWidth, AHeight, format);
  // A side of 0 yields an empty picture; the old pixel format and device-bitmap flag are written
  // back, so the bitmap keeps them when it grows again.
  if (image && (AWidth == 0 || AHeight == 0)) {
    image->PixelFormat = format;
    image->DDB = ddb;
  }
  SetImage(image);
  Changed(this);
}

TCanvas* TBitmap::Canvas()
{
  // Made on first use. Its change events are wired to Changing and Changed, so drawing on a shared
  // bitmap first unshares it and then drops a mask derived from the colour.
  if (!FCanvas) {
    FCanvas = std::make_unique<TBitmapCanvas>(this);
    FCanvas->OnChanging = TNotifyEvent(this, &TBitmap::Changing);
    FCanvas->OnChange = TNotifyEvent(this, &TBitmap::Changed);
  }
  return FCanvas.get();
}

HBITMAP TBitmap::Handle()
{
  HandleNeeded();
  return FImage->Handle;
}

void TBitmap::SetHandle(HBITMAP Value)
{
  // Setting the current handle again does nothing. Null empties the bitmap; otherwise the bitmap
  // adopts the handle.
  if (Value && Value == FImage->Handle)
    return;
  SetImage(Value ? AdoptBitmap(Value) : std::make_shared<Image>());
  Changed(this);
}

bool TBitmap::HandleAllocated() const
{
  return FImage->Handle != nullptr;
}

HBITMAP TBitmap::ReleaseHandle()
{
  // The image is unshared first, so the handle given away is never one that other bitmaps still
  // hold.
  Unshare();
  if (FCanvas)
    FCanvas->FreeContext();
  // The handle and the bits are cleared from the record before it is replaced, so the empty image
  // that follows holds nothing of what the caller now owns.
  HBITMAP handle = FImage->Handle;
  FImage->Handle = nullptr;
  FImage->Bits = nullptr;
  SetImage(std::make_shared<Image>());
  return handle;
}

TBitmapHandleType TBitmap::HandleType() const
{
  return FImage->DDB ? bhDDB : bhDIB;
}

void TBitmap::SetHandleType(TBitmapHandleType Value)
{
  // A DIB is made by DIBNeeded; a device bitmap is made by converting to pfDevice.
  if (Value == HandleType())
    return;
  if (Value == bhDIB)
    DIBNeeded();
  else
    SetPixelFormat(pfDevice);
}

void TBitmap::DIBNeeded()
{
  HandleNeeded();
  if (!FImage->DDB)
    return;
  // A device bitmap becomes a 1-bit DIB when it is monochrome, and a 32-bit DIB otherwise.
  TPixelFormat format = FImage->BitCount == 1 ? pf1bit : pf32bit;
  // An empty image has no pixels to convert, so only its flags change, on an unshared record.
  if (Empty()) {
    Unshare();
    FImage->DDB = false;
    FImage->PixelFormat = format;
    return;
  }
  SetImage(CopyImage(FImage->Width, FImage->Height, format));
}

TPixelFormat TBitmap::PixelFormat() const
{
  return FImage->PixelFormat;
}

void TBitmap::SetPixelFormat(TPixelFormat Value)
{
  // pfCustom names no format that can be made.
  if (Value == pfCustom)
    throw EInvalidGraphic(SInvalidPixelFormat);
  // The same format is kept as it is, except that pfDevice on an image that is not a device bitmap
  // still gets converted.
  if (Value == FImage->PixelFormat && (Value != pfDevice || FImage->DDB))
    return;
  // With no pixels, only the record's format, kind and bit count change, with Changing and Changed
  // around the change.
  if (Empty()) {
    Changing(this);
    FImage->PixelFormat = Value;
    FImage->DDB = Value == pfDevice;
    FImage->BitCount = PixelFormatBitCount(Value);
    Changed(this);
    return;
  }
  SetImage(CopyImage(FImage->Width, FImage->Height, Value));
  Changed(this);
}

bool TBitmap::Monochrome() const
{
  return FImage->PixelFormat == pf1bit;
}

void TBitmap::SetMonochrome(bool Value)
{
  // Turning monochrome off goes to pfDevice, not to the format the bitmap had before.
  if (Value != Monochrome())
    SetPixelFormat(Value ? pf1bit : pfDevice);
}

void* TBitmap::ScanLine(int Row)
{
  // Changing runs before the range check, so even a rejected row unshares the image.
  Changing(this);
  if (Row < 0 || Row >= FImage->Height)
    throw EInvalidGraphic(SScanLine);
  // The rows can be written only in a DIB, so a device bitmap is converted here.
  DIBNeeded();
  // The caller may write through the pointer: a mask made from the colour is
  // stale. (OnChange is the caller's to raise once its rows are written.)
  if (FImage->MaskFromColor && FImage->MaskHandle) {
    DeleteObject(FImage->MaskHandle);
    FImage->MaskHandle = nullptr;
    FImage->MaskFromColor = false;
  }
  // GdiFlush makes pending drawing land in the bits before the caller reads them.
  GdiFlush();
  // Row counts from the top; a bitmap read from a BMP file stores its rows from the bottom.
  const int stored = FImage->BottomUp ? FImage->Height - 1 - Row : Row;
  return static_cast<std::uint8_t*>(FImage->Bits) +
         std::size_t(stored) * std::size_t(BytesPerScanline(FImage->Width, FImage->BitCount));
}

HPALETTE TBitmap::Palette() const
{
  return FImage->Palette;
}

void TBitmap::SetPalette(HPALETTE Value)
{
  // The bitmap takes the new palette and deletes the one it had; passing the current palette again
  // does nothing.
  if (Value == FImage->Palette)
    return;
  Unshare();
  if (FImage->Palette)
    DeleteObject(FImage->Palette);
  FImage->Palette = Value;
  Changed(this);
}

TColor TBitmap::TransparentColor()
{
  // The order of choice is a fixed colour, then white for a monochrome bitmap, then clDefault for
  // an empty one, and otherwise a pixel of the picture.
  if (FTransparentColor != clDefault)
    return FTransparentColor;
  if (Monochrome())
    return clWhite;
  if (Empty())
    return clDefault;
  HandleNeeded();
  // The bottom-left pixel, read without drawing on the bitmap.
  std::vector<std::uint32_t> row(std::size_t(FImage->Width));
  BITMAPINFO info{};
  info.bmiHeader.biWidth = FImage->Width;
  info.bmiHeader.biHeight = FImage->Height;  // bottom-up: scan 0 is the bottom row
  info.bmiHeader.biBitCount = 32;
  GetDIBits(nullptr, FImage->Handle, 0, 1, row.data(), &info, DIB_RGB_COLORS);
  std::uint32_t p = row[0];
  // The 32-bit pixel is read as 0x00RRGGBB; the shifts rebuild it as a COLORREF.
  return TColor(RGB(BYTE(p >> 16), BYTE(p >> 8), BYTE(p)));
}

void TBitmap::SetTransparentColor(TColor Value)
{
  if (Value == FTransparentColor)
    return;
  // Setting clDefault switches back to the automatic mode; any other colour fixes it.
  FTransparentMode = Value == clDefault ? tmAuto : tmFixed;
  FTransparentColor = Value;
  Changed(this);
}

void TBitmap::SetTransparentMode(TTransparentMode Value)
{
  if (Value == FTransparentMode)
    return;
  if (Value == tmAuto)
    SetTransparentColor(clDefault);
  else
    SetTransparentColor(TransparentColor());
}

HBITMAP TBitmap::MaskHandle()
{
  HandleNeeded();
  // The mask is made lazily. Its colour is compared as RGB only, since the mask of 0xFFFFFF drops
  // the top byte, and it is marked as made from the colour so that the next pixel change drops it.
  if (!FImage->MaskHandle && !Empty()) {
    FImage->MaskHandle = MakeColorMask(ReadPixels(FImage->Handle, FImage->Width, FImage->Height), FImage->Width,
                                       FImage->Height, ColorToRGB(TransparentColor()) & 0xFFFFFF);
    FImage->MaskFromColor = true;
  }
  return FImage->MaskHandle;
}

void TBitmap::SetMaskHandle(HBITMAP Value)
{
  Unshare();
  // The bitmap takes ownership of Value and deletes its previous mask, unless that mask is the
  // same handle.
  if (FImage->MaskHandle && FImage->MaskHandle != Value)
    DeleteObject(FImage->MaskHandle);
  FImage->MaskHandle = Value;
  FImage->MaskFromColor = false;
  TGraphic::Changed(this);
}

HBITMAP TBitmap::ReleaseMaskHandle()
{
  // Our own image first: a mask made on a shared one would stay with the
  // other holders, and the copy would have none to give.
  Unshare();
  // MaskHandle makes the mask when there is none. The caller then owns it, and the bitmap forgets
  // it.
  HBITMAP mask = MaskHandle();
  FImage->MaskHandle = nullptr;
  FImage->MaskFromColor = false;
  return mask;
}

void TBitmap::Mask(TColor TransparentColor)
{
  if (Empty())
    return;
  HandleNeeded();
  int w = FImage->Width, h = FImage->Height;
  // The bitmap's own pixels are replaced by the mask of the colour, so afterwards it is a
  // monochrome picture.
  HBITMAP mask = MakeColorMask(ReadPixels(FImage->Handle, w, h), w, h, ColorToRGB(TransparentColor) & 0xFFFFFF);
  if (!mask)
    throw EOutOfResources(SOutOfResources);
  SetImage(AdoptBitmap(mask));
  Changed(this);
}

void TBitmap::Dormant()
{
  if (Empty() || !FImage->Handle)
    return;
  Unshare();
  if (FCanvas)
    FCanvas->FreeContext();
  // 16-bit pictures are saved as 24 bits. If writing fails, the bitmap stays as it was, with its
  // handle.
  int bits = FImage->BitCount == 16 ? 24 : FImage->BitCount;
  std::vector<std::uint8_t> data = WriteBmpFile(FImage->Handle, bits);
  if (data.empty())
    return;
  FImage->DormantData = std::move(data);
  DeleteObject(FImage->Handle);
  FImage->Handle = nullptr;
  FImage->Bits = nullptr;
}

void TBitmap::FreeImage()
{
  Unshare();
  FImage->DormantData.clear();
}

void TBitmap::Draw(TCanvas* ACanvas, const TRect& Rect)
{
  if (Empty())
    return;
  HDC dest = ACanvas->Handle();
  HDC source = Canvas()->Handle();
  int w = FImage->Width, h = FImage->Height;
  int dw = Rect.Right - Rect.Left, dh = Rect.Bottom - Rect.Top;
  if (!Transparent()) {
    // Without transparency, the picture is stretched into the rectangle with the destination
    // canvas's copy mode.
    StretchBlt(dest, Rect.Left, Rect.Top, dw, dh, source, 0, 0, w, h, ACanvas->CopyMode());
    return;
  }
  // Through the mask: dest ^= image; dest &= mask (white where transparent);
  // dest ^= image. Transparent pixels come back as they were, the others take
  // the image.
  HDC maskDC = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(maskDC, MaskHandle());
  // When the monochrome mask is blitted to a colour target, its 1 bits take the background colour
  // and its 0 bits the text colour; white and black make the mask all ones or all zeros for
  // SRCAND.
  COLORREF oldText = SetTextColor(dest, RGB(0, 0, 0));
  COLORREF oldBack = SetBkColor(dest, RGB(255, 255, 255));
  StretchBlt(dest, Rect.Left, Rect.Top, dw, dh, source, 0, 0, w, h, SRCINVERT);
  StretchBlt(dest, Rect.Left, Rect.Top, dw, dh, maskDC, 0, 0, w, h, SRCAND);
  StretchBlt(dest, Rect.Left, Rect.Top, dw, dh, source, 0, 0, w, h, SRCINVERT);
  SetTextColor(dest, oldText);
  SetBkColor(dest, oldBack);
  SelectObject(maskDC, old);
  DeleteDC(maskDC);
}

void TBitmap::LoadFromStream(TStream* Stream)
{
  Int64 remaining = Stream->Size() - Stream->Position();
  BITMAPFILEHEADER header;
  // The stream must hold at least a whole file header, whose type field must be the BMP type.
  if (remaining < Int64(sizeof(header)))
    throw EInvalidGraphic(SInvalidBitmap);
  Stream->ReadBuffer(&header, sizeof(header));
  if (header.bfType != 0x4D42)
    throw EInvalidGraphic(SInvalidBitmap);
  // Exactly the file's length, so that what follows it in the stream stays
  // for the next reader; a header without a length takes the rest.
  Int64 size = header.bfSize >= sizeof(header) && header.bfSize <= remaining ? Int64(header.bfSize) : remaining;
  std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
  std::memcpy(data.data(), &header, sizeof(header));
  Stream->ReadBuffer(data.data() + sizeof(header), Integer(size - Int64(sizeof(header))));
  HBITMAP handle = ReadBmpFile(data.data(), data.size());
  if (!handle)
    throw EInvalidGraphic(SInvalidBitmap);
  SetImage(AdoptBitmap(handle));
  Changed(this);
}

void TBitmap::SaveToStream(TStream* Stream)
{
  // An empty bitmap writes nothing at all to the stream.
  if (Empty())
    return;
  HandleNeeded();
  int bits = FImage->BitCount == 16 ? 24 : FImage->BitCount;
  std::vector<std::uint8_t> data = WriteBmpFile(FImage->Handle, bits);
  if (data.empty())
    throw EInvalidGraphic(SInvalidBitmap);
  Stream->WriteBuffer(data.data(), Integer(data.size()));
}

void TBitmap::LoadFromResourceName(HINSTANCE Instance, const std::string& ResName)
{
  HRSRC resource = FindResource(Instance, ResName.c_str(), RT_BITMAP);
  HGLOBAL loaded = resource ? LoadResource(Instance, resource) : nullptr;
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data)
    throw EResNotFound(Format(SResNotFound, ResName));
  std::size_t size = SizeofResource(Instance, resource);
  // A bitmap resource may hold a whole BMP file; otherwise it is read as a packed DIB with no file
  // header.
  HBITMAP handle = IsBmpFile(data, size) ? ReadBmpFile(data, size) : ReadPackedDib(data, size);
  if (!handle)
    throw EInvalidGraphic(SInvalidBitmap);
  SetImage(AdoptBitmap(handle));
  Changed(this);
}

int PixelFormatBitCount(TPixelFormat Format)
{
  switch (Format) {
  case pf1bit:
    return 1;
  case pf4bit:
    return 4;
  case pf8bit:
    return 8;
  case pf15bit:
  // A 15-bit picture is stored in 16 bits per pixel, the same as a 16-bit one.
  case pf16bit:
    return 16;
  case pf24bit:
    return 24;
  default:
    return 32;
  }
}
