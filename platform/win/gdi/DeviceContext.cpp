/*
 * Keeps every device context in one handle table and implements the GDI state, coordinate and
 * clipping calls over it. A surface DC draws straight into a caller-supplied surface through an
 * origin and a visible region, and can be refreshed when window geometry changes; a memory DC
 * draws into the bitmap selected into it. Drawing code reaches pixels through TDrawAccess, which
 * resolves the target surface, the clip in surface pixels and the logical-to-surface offset. It
 * brackets the access with BeginDraw/EndDraw or a mirror's BeforeAccess/AfterAccess. Clip regions
 * are stored in device coordinates, which differ from logical ones only by ViewportOrg minus
 * WindowOrg.
 */
#include "platform/win/gdi/DeviceContext.h"

#include <algorithm>
#include <utility>
#include <atomic>

#include "platform/win/gdi/Objects.h"
#include "platform/win/gdi/Palettes.h"
#include "platform/win/gdi/Regions.h"
#include "platform/win/gdi/SurfaceDC.h"
#include "platform/win/gdi/detail/DCData.h"
#include "platform/win/gdi/detail/PrintJob.h"

namespace gdi {

namespace {
// Read by PixelOf and GetDeviceCaps; set by SetLowColorDisplay.
std::atomic<bool> GLowColor{false};

// Handles and looked-up objects are set in pairs, so each handle field matches the object that
// drawing code uses.
void SelectDefaults(TDCState& s)
{
  s.PenHandle = GetStockObject(BLACK_PEN);
  s.Pen = Lookup<TGdiPen>(s.PenHandle);
  s.BrushHandle = GetStockObject(WHITE_BRUSH);
  s.Brush = Lookup<TGdiBrush>(s.BrushHandle);
  s.FontHandle = GetStockObject(SYSTEM_FONT);
  s.Font = Lookup<TGdiFont>(s.FontHandle);
  s.PaletteHandle = GetStockObject(DEFAULT_PALETTE);
  s.Palette = Lookup<TGdiPalette>(s.PaletteHandle);
}
}  // namespace

THandleTable<TDC>& DCs()
{
  // Never destroyed: a picture kept by a library for its whole life is
  // freed as the process ends, after every static table would be gone.
  static auto* table = new THandleTable<TDC>(0x44);
  return *table;
}

namespace {
// Plain table lookup with no generation check, so callers using it never run Refresh.
std::shared_ptr<TDC> Find(HDC dc) { return DCs().Get(reinterpret_cast<std::uintptr_t>(dc)); }
}  // namespace

std::shared_ptr<TDC> LookupDC(HDC dc)
{
  auto found = Find(dc);
  // One load and compare on the drawing path; the window system is asked
  // again only after a change of window geometry.
  if (found && found->Generation) {
    uint64_t now = found->Generation->load(std::memory_order_acquire);
    // The exchange records the generation as seen; of callers that load the same new generation,
    // only the first to exchange calls Refresh.
    if (found->Seen.exchange(now, std::memory_order_acq_rel) != now)
      found->Refresh(dc);
  }
  return found;
}

std::shared_ptr<TGdiBitmap> SelectedBitmap(const TDC& dc)
{
  return dc.Memory ? dc.S.Bitmap : nullptr;
}

// Effective clip in DC device coordinates. For a surface DC, the visible region, cut to the
// surface, is moved by -Origin so that (0,0) is the DC's origin. The selected clip, stored in
// these coordinates, is then intersected.
TRegion DeviceClip(const TDC& dc)
{
  TRegion visible;
  TPoint origin;
  if (dc.Memory) {
    visible = TRegion(TRect(0, 0, dc.S.Bitmap ? dc.S.Bitmap->Width : 0, dc.S.Bitmap ? dc.S.Bitmap->Height : 0));
  } else {
    visible = dc.Visible.Intersect(TRect(0, 0, dc.Surface.Width, dc.Surface.Height));
    origin = dc.Origin;
    visible.Offset(-origin.x, -origin.y);
  }
  if (dc.S.HasClip)
    visible = visible.Intersect(dc.S.Clip);
  return visible;
}

TDrawAccess::TDrawAccess(HDC dc, TMode mode) : TDrawAccess(dc, static_cast<const TRect*>(nullptr), mode) {}

TDrawAccess::TDrawAccess(HDC dc, const TRect* bounds, TMode mode) : FDC(LookupDC(dc)), FMode(mode)
{
  if (!FDC)
    return;
  TRegion visible;
  if (FDC->Memory) {
    FTargetBitmap = FDC->S.Bitmap;
    if (!FTargetBitmap)
      return;
    // A read-only call with bounds on a bitmap that isn't 32-bit converts only that area through
    // ReadArea, instead of opening the whole bitmap with BeginDraw.
    if (mode == ReadOnly && bounds && FTargetBitmap->BitsPixel != 32)
      ReadArea(*bounds);
    else
      Surface = FTargetBitmap->BeginDraw();
    // After ReadArea, Surface is just the converted area, so this rectangle covers only that area.
    visible = TRegion(TRect(0, 0, Surface.Width, Surface.Height));
  } else {
    Surface = FDC->Surface;
    DeviceOffset = FDC->Origin;
    visible = FDC->Visible.Intersect(TRect(0, 0, Surface.Width, Surface.Height));
  }
  if (FDC->S.HasClip) {
    TRegion clip = FDC->S.Clip;
    // DeviceOffset moves the DC-relative clip into surface pixels: the origin for a surface DC,
    // minus the area's corner after ReadArea, 0 otherwise.
    clip.Offset(DeviceOffset.x, DeviceOffset.y);
    visible = visible.Intersect(clip);
  }
  Clip = std::move(visible);
  // Logical point + Offset = surface pixel. Example: origin (100,50), ViewportOrg (0,0) and
  // WindowOrg (10,10) give Offset (90,40).
  Offset = DeviceOffset + FDC->S.ViewportOrg - FDC->S.WindowOrg;
  if (!FDC->Mirror || !Surface.Bits || Clip.IsEmpty())
    return;
  // The screen DC reaches the whole screen: fetching all of it for each
  // call made a dragged frame crawl.
  FReach = Clip.Bounds();
  if (bounds) {
    IntersectRect(FReach, FReach, ToSurface(*bounds));  // empty when they do not meet
    Clip = Clip.Intersect(FReach);
  }
  // FMirror stays null on an empty reach, so the destructor makes no AfterAccess without a
  // matching BeforeAccess.
  if (FReach.IsEmpty())
    return;
  FMirror = FDC->Mirror;
  FMirror->BeforeAccess(FReach);
}

void TDrawAccess::ReadArea(const TRect& bounds)
{
  // Logical to bitmap pixels, as Offset maps them for a memory DC.
  TPoint toBitmap = FDC->S.ViewportOrg - FDC->S.WindowOrg;
  TRect area(bounds.Left + toBitmap.x, bounds.Top + toBitmap.y, bounds.Right + toBitmap.x, bounds.Bottom + toBitmap.y);
  const TGdiBitmap& bitmap = *FTargetBitmap;
  if (!IntersectRect(area, area, TRect(0, 0, bitmap.Width, bitmap.Height))) {
    // Nothing of the bitmap is asked for: an empty area, not the whole
    // bitmap converted (every pixel read there reads as outside).
    FReadPixels.assign(1, 0);
    // FReadPixels, now one pixel long, is non-empty, which tells the destructor that no BeginDraw
    // was made; the surface is 0 × 0.
    Surface = TSurface{FReadPixels.data(), 0, 0, 0};
    return;
  }
  const int w = area.Width(), h = area.Height();
  FReadPixels.resize(std::size_t(w) * std::size_t(h));
  // Each row of the area is converted into w 32-bit pixels with no padding, so the stride is w *
  // 4.
  for (int y = 0; y < h; ++y)
    bitmap.ReadRow(area.Top + y, area.Left, w, FReadPixels.data() + std::size_t(y) * std::size_t(w));
  Surface = TSurface{FReadPixels.data(), w, h, w * 4};
  // Surface pixel (0,0) is bitmap pixel (area.Left, area.Top), so the constructor's offsets
  // subtract the corner.
  DeviceOffset = TPoint(-area.Left, -area.Top);
}

TDrawAccess::~TDrawAccess()
{
  // An empty FReadPixels means BeginDraw opened the bitmap; EndDraw is told whether writes may
  // have happened.
  if (FTargetBitmap && FReadPixels.empty())
    FTargetBitmap->EndDraw(FMode == ReadWrite);
  if (FMirror)
    FMirror->AfterAccess(FReach);
}

uint32_t TDrawAccess::PixelOf(COLORREF c) const
{
  COLORREF rgb = c & 0xFFFFFF;
  // A high byte of 1 marks a palette index in the low 16 bits; an index past the palette, or no
  // palette, gives black.
  if ((c & 0xFF000000) == 0x01000000) {  // an index into the selected palette
    auto& pal = FDC->S.Palette;
    UINT i = c & 0xFFFF;
    if (pal && i < pal->Entries.size())
      rgb = RGB(pal->Entries[i].peRed, pal->Entries[i].peGreen, pal->Entries[i].peBlue);
    else
      rgb = 0;
  }
  if (Mono()) {
    int sum = GetRValue(rgb) + GetGValue(rgb) + GetBValue(rgb);
    // The threshold is half of 3 × 255: RGB(128,128,127) sums to 383 and turns white,
    // RGB(127,127,128) sums to 382 and turns black.
    return sum >= 383 ? 0xFFFFFF : 0;
  }
  // Palette bitmaps map to the nearest entry of their own colour table.
  if (FTargetBitmap && FTargetBitmap->BitsPixel <= 8)
    return FTargetBitmap->PixelFromIndex(FTargetBitmap->NearestIndex(ToPixel(rgb)));
  // Only surface DCs snap to the nearest system colour in low-colour mode.
  if (!FDC->Memory && LowColorDisplay())
    rgb = GetNearestColor(nullptr, rgb);
  return ToPixel(rgb);
}

}  // namespace gdi

using namespace gdi;

HDC CreateSurfaceDC(const TSurface& surface, TPoint origin, const TRegion& visible, HWND window)
{
  auto dc = std::make_shared<TDC>();
  dc->Surface = surface;
  dc->Origin = origin;
  dc->Visible = visible;
  dc->Window = window;
  SelectDefaults(dc->S);
  return reinterpret_cast<HDC>(DCs().Add(dc));
}

void SetSurfaceDCGeometry(HDC h, const TSurface& surface, TPoint origin, const TRegion& visible)
{
  // Find is used so that setting geometry never runs the Refresh callback; memory DCs and unknown
  // handles are ignored.
  if (auto dc = Find(h); dc && !dc->Memory) {
    dc->Surface = surface;
    dc->Origin = origin;
    dc->Visible = visible;
  }
}

void SetSurfaceDCTracking(HDC h, const std::atomic<uint64_t>* generation, TSurfaceDCRefresh refresh)
{
  auto dc = Find(h);
  if (!dc || dc->Memory)
    return;
  // Tracking is active only with a refresh callback. Seen is primed with the current generation,
  // so the first LookupDC does not refresh at once.
  dc->Generation = refresh ? generation : nullptr;
  dc->Refresh = refresh;
  if (generation)
    dc->Seen.store(generation->load(std::memory_order_acquire), std::memory_order_release);
}

void SetSurfaceDCMirror(HDC h, std::shared_ptr<TSurfaceMirror> mirror)
{
  if (auto dc = LookupDC(h); dc && !dc->Memory)
    dc->Mirror = std::move(mirror);
}

HWND WindowFromDC(HDC h)
{
  auto dc = LookupDC(h);
  return dc ? dc->Window : nullptr;
}

void DeleteSurfaceDC(HDC h)
{
  // Only surface DCs are removed here; memory DCs go through DeleteDC, which also releases their
  // bitmap.
  if (auto dc = Find(h); dc && !dc->Memory)
    DCs().Remove(reinterpret_cast<std::uintptr_t>(h));
}

bool GetDCSurface(HDC h, TSurface& surface, TPoint& origin)
{
  auto dc = LookupDC(h);
  if (!dc)
    return false;
  if (dc->Memory) {
    if (!dc->S.Bitmap)
      return false;
    // BeginDraw and EndDraw are paired here only to obtain the bitmap's surface; true is returned
    // only for a 32-bit bitmap.
    surface = dc->S.Bitmap->BeginDraw();
    dc->S.Bitmap->EndDraw();
    origin = {};
    return dc->S.Bitmap->BitsPixel == 32;
  }
  surface = dc->Surface;
  origin = dc->Origin;
  return true;
}

// The argument is ignored; every memory DC starts with the stock bitmap selected.
HDC CreateCompatibleDC(HDC)
{
  auto dc = std::make_shared<TDC>();
  dc->Memory = true;
  SelectDefaults(dc->S);
  dc->S.BitmapHandle = StockBitmap();
  dc->S.Bitmap = Lookup<TGdiBitmap>(dc->S.BitmapHandle);
  return reinterpret_cast<HDC>(DCs().Add(dc));
}

BOOL DeleteDC(HDC h)
{
  auto dc = LookupDC(h);
  // Window and screen DCs go back to the window system (ReleaseDC), never here.
  if (!dc || !dc->Memory)
    return FALSE;
  // The selected bitmap is free to go into another DC again.
  auto release = [&](TDCState& s) {
    // Clears SelectedInto only when it still names this DC, for the current state and for each
    // saved state.
    if (s.Bitmap && s.Bitmap->SelectedInto == h)
      s.Bitmap->SelectedInto = nullptr;
  };
  release(dc->S);
  for (auto& s : dc->Saved)
    release(s);
  DCs().Remove(reinterpret_cast<std::uintptr_t>(h));
  return TRUE;
}

int SaveDC(HDC h)
{
  auto dc = LookupDC(h);
  if (!dc)
    return 0;
  dc->Saved.push_back(dc->S);
  // Returns the new stack depth, starting at 1, which RestoreDC accepts as a level.
  return int(dc->Saved.size());
}

BOOL RestoreDC(HDC h, int saved)
{
  auto dc = LookupDC(h);
  if (!dc)
    return FALSE;
  int count = int(dc->Saved.size());
  // Negative values count back from the top: with 3 saved, -1 gives 3 and -3 gives 1. Restoring
  // level 2 drops levels 2 and 3.
  int level = saved < 0 ? count + 1 + saved : saved;
  if (level < 1 || level > count)
    return FALSE;
  TDCState state = dc->Saved[level - 1];
  dc->Saved.resize(level - 1);
  // Selection ownership follows the bitmap change, so DeleteDC and later restores see the restored
  // bitmap as selected here.
  if (dc->Memory && state.Bitmap != dc->S.Bitmap) {
    if (dc->S.Bitmap && dc->S.Bitmap->SelectedInto == h)
      dc->S.Bitmap->SelectedInto = nullptr;
    if (state.Bitmap)
      state.Bitmap->SelectedInto = h;
  }
  dc->S = std::move(state);
  return TRUE;
}

namespace {
// FALSE for an unknown handle, otherwise TRUE after running f on the DC.
template <class F>
BOOL WithDC(HDC h, F f)
{
  auto dc = LookupDC(h);
  if (!dc)
    return FALSE;
  f(*dc);
  return TRUE;
}

BOOL SetPointState(HDC h, TPoint TDCState::*field, TPoint value, TPoint* old)
{
  return WithDC(h, [&](TDC& dc) {
    if (old)
      *old = dc.S.*field;
    dc.S.*field = value;
  });
}
}  // namespace

BOOL SetWindowOrgEx(HDC h, int x, int y, TPoint* old) { return SetPointState(h, &TDCState::WindowOrg, {x, y}, old); }
BOOL GetWindowOrgEx(HDC h, TPoint* org) { return WithDC(h, [&](TDC& dc) { if (org) *org = dc.S.WindowOrg; }); }
BOOL OffsetWindowOrgEx(HDC h, int dx, int dy, TPoint* old)
{
  return WithDC(h, [&](TDC& dc) {
    if (old)
      *old = dc.S.WindowOrg;
    dc.S.WindowOrg = dc.S.WindowOrg + TPoint(dx, dy);
  });
}
BOOL SetViewportOrgEx(HDC h, int x, int y, TPoint* old) { return SetPointState(h, &TDCState::ViewportOrg, {x, y}, old); }
BOOL GetViewportOrgEx(HDC h, TPoint* org) { return WithDC(h, [&](TDC& dc) { if (org) *org = dc.S.ViewportOrg; }); }
BOOL OffsetViewportOrgEx(HDC h, int dx, int dy, TPoint* old)
{
  return WithDC(h, [&](TDC& dc) {
    if (old)
      *old = dc.S.ViewportOrg;
    dc.S.ViewportOrg = dc.S.ViewportOrg + TPoint(dx, dy);
  });
}
BOOL SetBrushOrgEx(HDC h, int x, int y, TPoint* old) { return SetPointState(h, &TDCState::BrushOrg, {x, y}, old); }
BOOL GetBrushOrgEx(HDC h, TPoint* org) { return WithDC(h, [&](TDC& dc) { if (org) *org = dc.S.BrushOrg; }); }
BOOL GetCurrentPositionEx(HDC h, TPoint* pos) { return WithDC(h, [&](TDC& dc) { if (pos) *pos = dc.S.CurrentPos; }); }

BOOL LPtoDP(HDC h, TPoint* points, int count)
{
  return WithDC(h, [&](TDC& dc) {
    // Only origins are applied, with no scaling, since MM_TEXT is the only mode SetMapMode takes.
    // A null array changes nothing but still returns TRUE.
    for (int i = 0; points && i < count; ++i)
      points[i] = points[i] - dc.S.WindowOrg + dc.S.ViewportOrg;
  });
}

BOOL DPtoLP(HDC h, TPoint* points, int count)
{
  return WithDC(h, [&](TDC& dc) {
    for (int i = 0; points && i < count; ++i)
      points[i] = points[i] - dc.S.ViewportOrg + dc.S.WindowOrg;
  });
}

int SetMapMode(HDC h, int mode)
{
  auto dc = LookupDC(h);
  // Any other mode is refused with 0 and the current mode kept.
  if (!dc || mode != MM_TEXT)
    return 0;
  return std::exchange(dc->S.MapMode, mode);
}
int GetMapMode(HDC h)
{
  auto dc = LookupDC(h);
  return dc ? dc->S.MapMode : 0;
}

namespace {
// Returns the previous value, or failure for an unknown handle.
template <class T>
T Exchange(HDC h, T TDCState::*field, T value, T failure)
{
  auto dc = LookupDC(h);
  if (!dc)
    return failure;
  return std::exchange(dc->S.*field, value);
}
template <class T>
T Read(HDC h, T TDCState::*field, T failure)
{
  auto dc = LookupDC(h);
  return dc ? dc->S.*field : failure;
}
}  // namespace

COLORREF SetTextColor(HDC h, COLORREF c) { return Exchange<COLORREF>(h, &TDCState::TextColor, c, CLR_INVALID); }
COLORREF GetTextColor(HDC h) { return Read<COLORREF>(h, &TDCState::TextColor, CLR_INVALID); }
COLORREF SetBkColor(HDC h, COLORREF c) { return Exchange<COLORREF>(h, &TDCState::BkColor, c, CLR_INVALID); }
COLORREF GetBkColor(HDC h) { return Read<COLORREF>(h, &TDCState::BkColor, CLR_INVALID); }
COLORREF SetDCBrushColor(HDC h, COLORREF c) { return Exchange<COLORREF>(h, &TDCState::DCBrushColor, c, CLR_INVALID); }
COLORREF SetDCPenColor(HDC h, COLORREF c) { return Exchange<COLORREF>(h, &TDCState::DCPenColor, c, CLR_INVALID); }
int SetBkMode(HDC h, int mode)
{
  // Invalid modes return 0 before the DC is looked up and leave its state as it was.
  if (mode != TRANSPARENT && mode != OPAQUE)
    return 0;
  return Exchange<int>(h, &TDCState::BkMode, mode, 0);
}
int GetBkMode(HDC h) { return Read<int>(h, &TDCState::BkMode, 0); }
int SetROP2(HDC h, int mode)
{
  if (mode < R2_BLACK || mode > R2_WHITE)
    return 0;
  return Exchange<int>(h, &TDCState::Rop2, mode, 0);
}
int GetROP2(HDC h) { return Read<int>(h, &TDCState::Rop2, 0); }
UINT SetTextAlign(HDC h, UINT align) { return Exchange<UINT>(h, &TDCState::TextAlign, align, GDI_ERROR); }
UINT GetTextAlign(HDC h) { return Read<UINT>(h, &TDCState::TextAlign, GDI_ERROR); }
int SetStretchBltMode(HDC h, int mode)
{
  if (mode < BLACKONWHITE || mode > HALFTONE)
    return 0;
  return Exchange<int>(h, &TDCState::StretchMode, mode, 0);
}
int GetStretchBltMode(HDC h) { return Read<int>(h, &TDCState::StretchMode, 0); }
int SetPolyFillMode(HDC h, int mode)
{
  if (mode != ALTERNATE && mode != WINDING)
    return 0;
  return Exchange<int>(h, &TDCState::PolyFillMode, mode, 0);
}
int GetPolyFillMode(HDC h) { return Read<int>(h, &TDCState::PolyFillMode, 0); }
// int(0x80000000) is INT_MIN, returned for an unknown handle.
int SetTextCharacterExtra(HDC h, int extra) { return Exchange<int>(h, &TDCState::CharExtra, extra, int(0x80000000)); }
int GetTextCharacterExtra(HDC h) { return Read<int>(h, &TDCState::CharExtra, int(0x80000000)); }

BOOL SetTextJustification(HDC h, int breakExtra, int breakCount)
{
  return WithDC(h, [&](TDC& dc) {
    // A break count of 0 or less turns justification off by clearing both fields.
    dc.S.JustBreakExtra = breakCount > 0 ? breakExtra : 0;
    dc.S.JustBreakCount = breakCount > 0 ? breakCount : 0;
  });
}

void SetLowColorDisplay(bool lowColor) { GLowColor = lowColor; }
bool LowColorDisplay() { return GLowColor; }

namespace {
std::atomic<int> GScreenPixelsPerInch{96};
}

bool SetScreenPixelsPerInch(int ppi)
{
  // Values outside 48..480 are refused and the previous value kept.
  if (ppi < 48 || ppi > 480)
    return false;
  GScreenPixelsPerInch = ppi;
  return true;
}

int ScreenPixelsPerInch() { return GScreenPixelsPerInch; }

int GetDeviceCaps(HDC h, int index)
{
  auto dc = LookupDC(h);
  if (!dc)
    return 0;
  // Printer DCs answer from their print job instead.
  if (dc->Printer)
    return PrinterDeviceCaps(*dc->Printer, index);
  bool low = LowColorDisplay();
  int width = dc->Memory ? (dc->S.Bitmap ? dc->S.Bitmap->Width : 0) : dc->Surface.Width;
  int height = dc->Memory ? (dc->S.Bitmap ? dc->S.Bitmap->Height : 0) : dc->Surface.Height;
  switch (index) {
  case DRIVERVERSION: return 0x4000;
  case TECHNOLOGY: return DT_RASDISPLAY;
  case HORZRES: case DESKTOPHORZRES: return width;
  case VERTRES: case DESKTOPVERTRES: return height;
  // A width of 1920 pixels gives 1920 × 254 / 960 = 508 mm, which is 20 inches.
  case HORZSIZE: return width * 254 / 960;   // millimetres at 96 pixels per inch
  case VERTSIZE: return height * 254 / 960;
  case BITSPIXEL: return low ? 8 : 32;
  case PLANES: return 1;
  case NUMCOLORS: return low ? 20 : -1;
  case NUMBRUSHES: case NUMPENS: return -1;
  case RASTERCAPS: return RC_BITBLT | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB | (low ? RC_PALETTE : 0);
  case ASPECTX: case ASPECTY: return 36;
  case LOGPIXELSX: case LOGPIXELSY: return ScreenPixelsPerInch();
  case SIZEPALETTE: return low ? 256 : 0;
  case NUMRESERVED: return low ? 20 : 0;
  case COLORRES: return low ? 18 : 24;
  default: return 0;
  }
}

HGDIOBJ GetCurrentObject(HDC h, UINT type)
{
  auto dc = LookupDC(h);
  if (!dc)
    return nullptr;
  switch (type) {
  case OBJ_PEN: return dc->S.PenHandle;
  case OBJ_BRUSH: return dc->S.BrushHandle;
  case OBJ_FONT: return dc->S.FontHandle;
  case OBJ_PAL: return dc->S.PaletteHandle;
  case OBJ_BITMAP: return dc->S.BitmapHandle;
  default: return nullptr;
  }
}

// Always succeeds without doing any work.
BOOL GdiFlush() { return TRUE; }

// Clipping -------------------------------------------------------------------

namespace {
int RegionKind(const TRegion& r) { return r.IsEmpty() ? NULLREGION : r.IsRect() ? SIMPLEREGION : COMPLEXREGION; }

// The clip region in device coordinates as the combining calls see it: the
// whole device when none is selected.
TRegion CurrentClipOrAll(const TDC& dc)
{
  if (dc.S.HasClip)
    return dc.S.Clip;
  return TRegion(TRect(-0x4000000, -0x4000000, 0x4000000, 0x4000000));
}

TRect LogicalToDevice(const TDC& dc, TRect r)
{
  TPoint d = dc.S.ViewportOrg - dc.S.WindowOrg;
  // Reversed rectangles are normalized first, so (30,10,20,0) is treated as (20,0,30,10).
  if (r.Left > r.Right)
    std::swap(r.Left, r.Right);
  if (r.Top > r.Bottom)
    std::swap(r.Top, r.Bottom);
  return {r.Left + d.x, r.Top + d.y, r.Right + d.x, r.Bottom + d.y};
}
}  // namespace

int SelectClipRgn(HDC h, HRGN rgn) { return ExtSelectClipRgn(h, rgn, RGN_COPY); }

int ExtSelectClipRgn(HDC h, HRGN rgn, int mode)
{
  auto dc = LookupDC(h);
  if (!dc)
    return ERROR;
  const TRegion* r = RegionOf(rgn);
  // A null or unknown region only clears the clip, and only with RGN_COPY.
  if (!r) {
    if (mode != RGN_COPY)
      return ERROR;
    dc->S.HasClip = false;  // a null region removes the clip
    dc->S.Clip.Clear();
    return RegionKind(DeviceClip(*dc));
  }
  TRegion clip;
  // The region is taken in device coordinates as given, not offset by either origin.
  switch (mode) {
  case RGN_COPY: clip = *r; break;
  case RGN_AND: clip = CurrentClipOrAll(*dc).Intersect(*r); break;
  // With no clip selected the union is the whole device, whatever the region holds.
  case RGN_OR: clip = dc->S.HasClip ? dc->S.Clip.Union(*r) : CurrentClipOrAll(*dc); break;
  case RGN_XOR: clip = CurrentClipOrAll(*dc).Xor(*r); break;
  case RGN_DIFF: clip = CurrentClipOrAll(*dc).Subtract(*r); break;
  default: return ERROR;
  }
  dc->S.Clip = std::move(clip);
  dc->S.HasClip = true;
  // The result describes the effective clip from DeviceClip, not only the stored region.
  return RegionKind(DeviceClip(*dc));
}

int IntersectClipRect(HDC h, int left, int top, int right, int bottom)
{
  auto dc = LookupDC(h);
  if (!dc)
    return ERROR;
  // Example: WindowOrg (10,0) and ViewportOrg (0,0) turn logical (20,0,30,10) into device
  // (10,0,20,10).
  dc->S.Clip = CurrentClipOrAll(*dc).Intersect(LogicalToDevice(*dc, {left, top, right, bottom}));
  dc->S.HasClip = true;
  return RegionKind(DeviceClip(*dc));
}

int ExcludeClipRect(HDC h, int left, int top, int right, int bottom)
{
  auto dc = LookupDC(h);
  if (!dc)
    return ERROR;
  dc->S.Clip = CurrentClipOrAll(*dc).Subtract(TRegion(LogicalToDevice(*dc, {left, top, right, bottom})));
  dc->S.HasClip = true;
  return RegionKind(DeviceClip(*dc));
}

int OffsetClipRgn(HDC h, int dx, int dy)
{
  auto dc = LookupDC(h);
  if (!dc)
    return ERROR;
  // dx and dy are device units; with no clip selected nothing changes.
  if (dc->S.HasClip)
    dc->S.Clip.Offset(dx, dy);
  return RegionKind(DeviceClip(*dc));
}

int GetClipRgn(HDC h, HRGN rgn)
{
  auto dc = LookupDC(h);
  if (!dc || !RegionOf(rgn))
    return -1;
  // 0 means no clip is selected and rgn is left as it was; 1 means the clip was copied into rgn;
  // -1 is a bad DC or region.
  if (!dc->S.HasClip)
    return 0;
  SetRegionOf(rgn, dc->S.Clip);
  return 1;
}

int GetClipBox(HDC h, TRect* rect)
{
  auto dc = LookupDC(h);
  if (!dc || !rect)
    return ERROR;
  TRegion clip = DeviceClip(*dc);
  TRect b = clip.Bounds();
  if (!clip.IsEmpty()) {
    // The bounds move back to logical coordinates; an empty region's rectangle is left unshifted.
    TPoint d = dc->S.WindowOrg - dc->S.ViewportOrg;
    OffsetRect(&b, d.x, d.y);
  }
  *rect = b;
  return RegionKind(clip);
}

BOOL RectVisible(HDC h, const TRect* rect)
{
  auto dc = LookupDC(h);
  if (!dc || !rect)
    return FALSE;
  return DeviceClip(*dc).Intersects(LogicalToDevice(*dc, *rect)) ? TRUE : FALSE;
}

BOOL PtVisible(HDC h, int x, int y)
{
  auto dc = LookupDC(h);
  if (!dc)
    return FALSE;
  // The point goes from logical to DC device coordinates, the same mapping as LPtoDP.
  return DeviceClip(*dc).Contains(TPoint(x, y) - dc->S.WindowOrg + dc->S.ViewportOrg) ? TRUE : FALSE;
}
