/*
 * Holds the theme layer's shared GDI state as file-level singletons: the stock objects, the
 * optional functions bound from user32 and msimg32, and the drawing-cache records. Stock objects
 * and bindings are created on first access and may be freed and rebuilt at any time;
 * StopThemeDrawing tears everything down, after which each part comes back on its next use.
 */
#include "controls/themes/TBWStockObjects.h"

#include "controls/themes/TBWGradients.h"
#include "platform/base/ModuleLoader.h"

namespace {

TThemeStockObjects Stock;
bool StockCreated = false;

struct TLibraries {
  HMODULE User32 = nullptr;
  HMODULE Msimg32 = nullptr;
  bool Bound = false;
};
TLibraries Libraries;
TThemeOptionalFunctions BoundFunctions;

// Indexed by DrawingCache with no range check: callers must keep Index below DrawingCacheCount.
TDrawingCacheRecord Caches[DrawingCacheCount];

void CreateStockObjects()
{
  HDC screen = GetDC(nullptr);
  Stock.ColorBitmap = CreateCompatibleBitmap(screen, 8, 8);
  Stock.ColorDC = CreateCompatibleDC(screen);
  SelectObject(Stock.ColorDC, Stock.ColorBitmap);
  ReleaseDC(nullptr, screen);
  NONCLIENTMETRICS metrics;
  metrics.cbSize = 340;
  if (SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 340, &metrics, 0))
    Stock.SmallCaptionFont = CreateFontIndirect(&metrics.lfSmCaptionFont);
  else
    Stock.SmallCaptionFont = HFONT(GetStockObject(DEFAULT_GUI_FONT));
  // Set only once creation has run, so FreeStockObjects deletes nothing that was never made.
  StockCreated = true;
}

}  // namespace

TThemeStockObjects& StockObjects()
{
  if (!StockCreated)
    CreateStockObjects();
  return Stock;
}

void FreeStockObjects()
{
  if (!StockCreated)
    return;
  DeleteObject(Stock.SmallCaptionFont);
  DeleteDC(Stock.ColorDC);
  DeleteObject(Stock.ColorBitmap);
  // Resetting to nulls keeps a later StockObjects call from handing out deleted handles.
  Stock = TThemeStockObjects();
  StockCreated = false;
}

void RecreateStockObjects()
{
  FreeStockObjects();
  CreateStockObjects();
}

TThemeOptionalFunctions& OptionalFunctions()
{
  if (!Libraries.Bound)
    BindOptionalFunctions();
  return BoundFunctions;
}

void BindOptionalFunctions()
{
  // Unbinding first drops the library references of any earlier bind, so binding again does not
  // stack them.
  UnbindOptionalFunctions();
  Libraries.User32 = LoadLibrary("user32.dll");
  Libraries.Msimg32 = LoadLibrary("msimg32.dll");
  if (Libraries.User32)
    BoundFunctions.UpdateLayeredWindow =
        reinterpret_cast<TUpdateLayeredWindowProc>(GetProcAddress(Libraries.User32, "UpdateLayeredWindow"));
  if (Libraries.Msimg32) {
    BoundFunctions.AlphaBlend = reinterpret_cast<TAlphaBlendProc>(GetProcAddress(Libraries.Msimg32, "AlphaBlend"));
    BoundFunctions.GradientFill =
        reinterpret_cast<TGradientFillProc>(GetProcAddress(Libraries.Msimg32, "GradientFill"));
  }
  // Bound is set even when a library or function is missing; the matching entries simply stay
  // null.
  Libraries.Bound = true;
}

void UnbindOptionalFunctions()
{
  BoundFunctions = TThemeOptionalFunctions();
  if (Libraries.Msimg32)
    FreeLibrary(Libraries.Msimg32);
  if (Libraries.User32)
    FreeLibrary(Libraries.User32);
  Libraries = TLibraries();
}

TDrawingCacheRecord& DrawingCache(int Index) { return Caches[Index]; }

void ClearDrawingCaches()
{
  for (TDrawingCacheRecord& record : Caches) {
    // Keys of -1 mark the record as holding nothing, so the next lookup misses and rebuilds.
    record.Key1 = record.Key2 = -1;
    for (HGDIOBJ& object : record.Objects) {
      if (object)
        DeleteObject(object);
      object = nullptr;
    }
  }
}

void StopThemeDrawing()
{
  ClearDrawingCaches();
  FreeStockObjects();
  UnbindOptionalFunctions();
  ClearRampCache();
}
