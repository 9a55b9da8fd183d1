/*
 * Serves Windows-style resource look-ups from per-module entry tables registered at run time, and
 * builds bitmaps, icons and cursors from their bytes. RegisterResources maps a module to an array
 * of entries, each with a name, an extension that stands for its type, and a data pointer.
 * FindResource returns a pointer to the matching entry as the HRSRC, and LoadResource and
 * SizeofResource accept it only while it lies inside that module's array. One mutex guards every
 * access to the module map. The loaders run find, load and lock through Bytes and hand the span to
 * LoadImageData; LoadImage can also read the bytes from a file.
 */
#include "platform/win/gdi/Resources.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "platform/base/WholeFile.h"
#include "platform/win/gdi/Bitmaps.h"
#include "platform/win/gdi/BmpFormat.h"
#include "platform/win/gdi/Cursors.h"
#include "platform/win/gdi/Icons.h"
#include "platform/win/gdi/Objects.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/detail/GdiObjects.h"

using namespace gdi;

namespace {

// Entries is borrowed, not copied, so the array must outlive its registration.
struct TModuleResources {
  const TResourceEntry* Entries = nullptr;
  std::size_t Count = 0;
};

std::mutex& Lock()
{
  static std::mutex lock;
  return lock;
}
std::map<HMODULE, TModuleResources>& Modules()
{
  static std::map<HMODULE, TModuleResources> modules;
  return modules;
}

std::string Upper(std::string s)
{
  for (auto& c : s)
    c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool NameMatches(const TResourceEntry& e, LPCSTR name)
{
  // Integer names match the decimal text of the number, so id 101 matches an entry named "101";
  // string names compare without regard to case.
  if (IS_INTRESOURCE(name))
    return e.Name == std::to_string(reinterpret_cast<std::uintptr_t>(name));
  return Upper(e.Name) == Upper(name);
}

bool TypeMatches(const TResourceEntry& e, LPCSTR type)
{
  std::string ext = e.Extension;
  // A string type matches an extension equal to it, ignoring case, and "RCDATA" also takes every
  // entry that is not bmp, ico or cur; integer types compare against lower-case extensions only.
  if (!IS_INTRESOURCE(type))
    return Upper(ext) == Upper(type) || (Upper(type) == "RCDATA" && ext != "bmp" && ext != "ico" && ext != "cur");
  if (type == RT_BITMAP)
    return ext == "bmp";
  if (type == RT_GROUP_ICON || type == RT_ICON)
    return ext == "ico";
  if (type == RT_GROUP_CURSOR || type == RT_CURSOR)
    return ext == "cur";
  if (type == RT_RCDATA)
    return ext != "bmp" && ext != "ico" && ext != "cur";
  return false;
}

// The bytes of a named resource, or an empty span.
std::pair<const unsigned char*, std::size_t> Bytes(HMODULE module, LPCSTR name, LPCSTR type)
{
  // An unregistered module, or an unknown name or type, gives an empty span.
  HRSRC r = FindResource(module, name, type);
  if (!r)
    return {nullptr, 0};
  return {static_cast<const unsigned char*>(LockResource(LoadResource(module, r))), SizeofResource(module, r)};
}

std::vector<unsigned char> ReadFile(LPCSTR path)
{
  if (!path || IS_INTRESOURCE(path))
    return {};
  // The file layer refuses what is no regular file (a pipe would block).
  try {
    // The 64 MiB cap (64<<20 bytes) is passed to ReadWholeFile, and any exception it throws
    // becomes empty data.
    const std::string content = ReadWholeFile(path, std::size_t(64) << 20);
    return std::vector<unsigned char>(content.begin(), content.end());
  } catch (const std::exception&) {
    return {};
  }
}

// A device bitmap copy of a DIB section: monochrome for a two-colour black
// and white table, 32-bit otherwise.
HBITMAP ToDevice(HBITMAP dib)
{
  // The DIB is consumed: it is deleted and only the device copy remains. The choice between 1 and
  // 32 bpp rests on BitsPixel alone.
  auto b = Lookup<TGdiBitmap>(dib);
  if (!b)
    return nullptr;
  bool mono = b->BitsPixel == 1;
  HBITMAP out = CreateBitmap(b->Width, b->Height, 1, mono ? 1 : 32, nullptr);
  auto o = Lookup<TGdiBitmap>(out);
  for (int y = 0; y < b->Height; ++y)
    for (int x = 0; x < b->Width; ++x)
      o->SetPixelAt(x, y, b->PixelAt(x, y));
  DeleteObject(dib);
  return out;
}

void MapColors(HBITMAP bitmap, UINT flags)
{
  auto b = Lookup<TGdiBitmap>(bitmap);
  if (!b)
    return;
  // System colours arrive as COLORREF (0x00BBGGRR) and pixels as 0xRRGGBB, so swap flips red and
  // blue: 0x00FF8000 becomes 0x0080FF.
  auto swap = [](COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); };
  std::vector<std::pair<uint32_t, uint32_t>> map;
  // The top-left pixel is read before anything changes and is listed first, so it wins over the 3D
  // colours when they coincide.
  if (flags & LR_LOADTRANSPARENT)
    map.push_back({b->PixelAt(0, 0), swap(GetSysColor(COLOR_WINDOW))});
  if (flags & LR_LOADMAP3DCOLORS) {
    map.push_back({0x808080, swap(GetSysColor(COLOR_BTNSHADOW))});
    map.push_back({0xC0C0C0, swap(GetSysColor(COLOR_BTNFACE))});
    map.push_back({0xDFDFDF, swap(GetSysColor(COLOR_3DLIGHT))});
  }
  // Paletted bitmaps are recoloured through their table, which changes every pixel using a matched
  // entry without touching the pixel data.
  if (b->BitsPixel <= 8) {
    std::vector<RGBQUAD> colors = b->Colors();
    for (auto& q : colors) {
      uint32_t v = (uint32_t(q.rgbRed) << 16) | (uint32_t(q.rgbGreen) << 8) | q.rgbBlue;
      for (auto& [from, to] : map)
        if (v == from) {
          // RGBQUAD holds blue, green, red in that order, so the low byte of to goes into rgbBlue.
          q = RGBQUAD{BYTE(to), BYTE(to >> 8), BYTE(to >> 16), 0};
          break;
        }
    }
    b->SetColors(std::move(colors));
    return;
  }
  // Direct-colour bitmaps are scanned pixel by pixel, and the first matching pair wins.
  for (int y = 0; y < b->Height; ++y)
    for (int x = 0; x < b->Width; ++x)
      for (auto& [from, to] : map)
        if (b->PixelAt(x, y) == from) {
          b->SetPixelAt(x, y, to);
          break;
        }
}

HANDLE LoadImageData(const unsigned char* data, std::size_t size, UINT type, int width, UINT flags)
{
  // Returns null for missing data or an unsupported type.
  if (!data)
    return nullptr;
  if (type == IMAGE_BITMAP) {
    HBITMAP dib = ReadBmpFile(data, size);
    if (!dib)
      return nullptr;
    MapColors(dib, flags);
    // A bitmap stays a DIB section only with LR_CREATEDIBSECTION; otherwise ToDevice replaces the
    // DIB and deletes it.
    return (flags & LR_CREATEDIBSECTION) ? dib : ToDevice(dib);
  }
  if (type == IMAGE_ICON || type == IMAGE_CURSOR)
    return CreateIconFromFile(data, size, width > 0 ? width : (flags & LR_DEFAULTSIZE) ? 32 : 32);
  return nullptr;
}

}  // namespace

void RegisterResources(HMODULE module, const TResourceEntry* entries, std::size_t count)
{
  std::lock_guard<std::mutex> guard(Lock());
  // Registering a module again replaces its previous table.
  Modules()[module] = {entries, count};
}

void UnregisterResources(HMODULE module)
{
  std::lock_guard<std::mutex> guard(Lock());
  // Afterwards, HRSRC values from this module fail EntryOf and load as null.
  Modules().erase(module);
}

HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type)
{
  if (!name || !type)
    return nullptr;
  std::lock_guard<std::mutex> guard(Lock());
  auto it = Modules().find(module);
  if (it == Modules().end())
    return nullptr;
  // The first matching entry in table order wins; the lock ends on return, so later calls check
  // the handle again.
  for (std::size_t i = 0; i < it->second.Count; ++i) {
    const TResourceEntry& e = it->second.Entries[i];
    if (NameMatches(e, name) && TypeMatches(e, type))
      return reinterpret_cast<HRSRC>(const_cast<TResourceEntry*>(&e));
  }
  return nullptr;
}

namespace {
// A resource handle is valid when it points at an entry of a registered module.
const TResourceEntry* EntryOf(HMODULE module, HRSRC r)
{
  std::lock_guard<std::mutex> guard(Lock());
  auto it = Modules().find(module);
  if (it == Modules().end() || !r)
    return nullptr;
  const auto* e = reinterpret_cast<const TResourceEntry*>(r);
  // The range check rejects a pointer that does not lie in this module's current entry array.
  if (e < it->second.Entries || e >= it->second.Entries + it->second.Count)
    return nullptr;
  return e;
}
}  // namespace

HGLOBAL LoadResource(HMODULE module, HRSRC r)
{
  const TResourceEntry* e = EntryOf(module, r);
  return e ? const_cast<unsigned char*>(e->Data) : nullptr;
}

// Resource data is already in memory, so locking returns the pointer unchanged.
void* LockResource(HGLOBAL data) { return data; }

DWORD SizeofResource(HMODULE module, HRSRC r)
{
  const TResourceEntry* e = EntryOf(module, r);
  return e ? DWORD(e->Size) : 0;
}

// Nothing is released; the entries stay with whoever registered them.
BOOL FreeResource(HGLOBAL) { return FALSE; }

HBITMAP LoadBitmap(HINSTANCE module, LPCSTR name)
{
  auto [data, size] = Bytes(module, name, RT_BITMAP);
  // No flags are passed, so the result is a device bitmap copy.
  return static_cast<HBITMAP>(LoadImageData(data, size, IMAGE_BITMAP, 0, 0));
}

HCURSOR LoadCursor(HINSTANCE module, LPCSTR name)
{
  // Without a module, integer ids select built-in standard cursors and string names give null.
  if (!module)
    return IS_INTRESOURCE(name) ? StandardCursor(WORD(reinterpret_cast<std::uintptr_t>(name))) : nullptr;
  auto [data, size] = Bytes(module, name, RT_GROUP_CURSOR);
  if (!data)  // some modules keep cursors as icons
    std::tie(data, size) = Bytes(module, name, RT_GROUP_ICON);
  // Cursors from modules are always built at size 32.
  return data ? CreateIconFromFile(data, size, 32) : nullptr;
}

HICON LoadIcon(HINSTANCE module, LPCSTR name)
{
  if (!module)
    return IS_INTRESOURCE(name) ? StandardIcon(WORD(reinterpret_cast<std::uintptr_t>(name))) : nullptr;
  auto [data, size] = Bytes(module, name, RT_GROUP_ICON);
  return data ? CreateIconFromFile(data, size, 32) : nullptr;
}

HANDLE LoadImage(HINSTANCE module, LPCSTR name, UINT type, int width, int, UINT flags)
{
  // With LR_LOADFROMFILE, name is a path and module is ignored.
  if (flags & LR_LOADFROMFILE) {
    std::vector<unsigned char> data = ReadFile(name);
    return LoadImageData(data.data(), data.size(), type, width, flags);
  }
  // Without a module only standard cursors and icons are available, so bitmaps give null.
  if (!module) {
    if (type == IMAGE_CURSOR)
      return LoadCursor(nullptr, name);
    if (type == IMAGE_ICON)
      return LoadIcon(nullptr, name);
    return nullptr;
  }
  // Any type other than bitmap or icon searches group cursors, and LoadImageData then rejects
  // types it does not handle.
  LPCSTR rt = type == IMAGE_BITMAP ? RT_BITMAP : type == IMAGE_ICON ? RT_GROUP_ICON : RT_GROUP_CURSOR;
  auto [data, size] = Bytes(module, name, rt);
  return LoadImageData(data, size, type, width, flags);
}
