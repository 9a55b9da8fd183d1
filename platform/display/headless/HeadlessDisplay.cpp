/*
 * Keeps each top-level window's pixels in memory and composes a screen from them, so tests can
 * drive a program with no real display. The window system calls the TDisplayBackend overrides to
 * create, resize, present, move, show, restack and shape framebuffers. Tests call the public
 * helpers to inject input, pump messages, run an idle script and read pixels back. All shared
 * state lives in TState behind one mutex, and the methods that notify the window system or run
 * test code release it first. Freed pixel buffers pass through TSparePixels for later windows, and
 * THeadlessTray lays out tray icons that are drawn under every window.
 */
#include "platform/display/headless/HeadlessDisplay.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include "platform/base/VirtualClock.h"
#include "platform/display/headless/HeadlessTray.h"
#include "platform/win/gdi/Blit.h"
#include "platform/win/window/Clipboard.h"
#include "platform/win/window/Input.h"
#include "platform/win/window/Messages.h"
#include "platform/win/window/Styles.h"
#include "platform/win/window/MessageQueue.h"
#include "platform/win/window/ModalLoop.h"
#include "platform/win/window/VirtualKeys.h"
#include "platform/win/window/WindowPos.h"
#include "platform/win/window/WindowTree.h"
#include "platform/win/gdi/Screenshot.h"
#include "platform/win/shell/ShellNotify.h"

namespace {

// One top-level window as the display sees it: its pixels, its place on the screen, and how it
// mixes with what lies beneath.
struct TFramebuffer {
  std::vector<uint32_t> Pixels;  // none while the window system let go of them
  // Screen coordinates; Pixels holds Width x Height entries, row by row, whenever it is not empty.
  TRect Rect;
  bool Visible = false;
  TDisplayLayering Layering;
  std::optional<TRegion> Shape;  // window coordinates
  std::string Title;
  // Counts every Present call, hidden or shown, for PresentCount.
  int Presents = 0;
};

// Pixels and Rect become a surface for the window system to draw into; rows are contiguous, so the
// stride is 4 bytes per pixel of width.
TSurface SurfaceOf(TFramebuffer& fb)
{
  TSurface s;
  // A window whose pixels were released gets a default TSurface rather than one pointing into an
  // empty vector.
  if (fb.Pixels.empty())
    return s;
  s.Bits = fb.Pixels.data();
  s.Width = fb.Rect.Width();
  s.Height = fb.Rect.Height();
  s.StrideBytes = s.Width * 4;
  return s;
}

// Pixel buffers of windows that went, for the next windows: a menu opened
// again (or its shadow) reuses memory already touched instead of the
// system's fresh pages. A few, and not large ones.
class TSparePixels {
public:
  // The limits apply to capacity, not size. The lower one, 64 KiB, is 16384 pixels, so a 100 x 100
  // window's buffer is dropped; so is anything over 4 MiB.
  void Keep(std::vector<uint32_t>&& Pixels)
  {
    const std::size_t bytes = Pixels.capacity() * sizeof(uint32_t);
    if (bytes < MinBytes || bytes > MaxBytes)
      return;
    // At four kept buffers, the oldest one makes room.
    if (FKept.size() == MaxKept)
      FKept.erase(FKept.begin());
    FKept.push_back(std::move(Pixels));
  }
  // The smallest kept buffer that holds Count pixels moves into Into.
  void Take(std::size_t Count, std::vector<uint32_t>& Into)
  {
    // Best fit: with kept capacities of 20000 and 70000 pixels and a Count of 18000, the 20000 one
    // is chosen.
    auto best = FKept.end();
    for (auto it = FKept.begin(); it != FKept.end(); ++it)
      if (it->capacity() >= Count && (best == FKept.end() || it->capacity() < best->capacity()))
        best = it;
    // A target that already holds enough keeps its own memory, and the kept buffers stay for
    // others.
    if (best == FKept.end() || Into.capacity() >= Count)
      return;
    Into = std::move(*best);
    FKept.erase(best);
  }

private:
  static constexpr std::size_t MaxKept = 4, MinBytes = 64 << 10, MaxBytes = 4 << 20;
  std::vector<std::vector<uint32_t>> FKept;
};

// A zero-sized window still gets one pixel, so its surface is never null.
void PlaceFramebuffer(TFramebuffer& fb, const TRect& r)
{
  fb.Rect = r;
  if (r.Width() <= 0 || r.Height() <= 0)
    fb.Rect = TRect(r.Left, r.Top, r.Left + 1, r.Top + 1);
}

// The pixels are reset to zero (black) in every case; assign reuses whatever capacity Take handed
// over or the vector already had.
void Allocate(TFramebuffer& fb, const TRect& r, TSparePixels& Spare)
{
  PlaceFramebuffer(fb, r);
  std::size_t count = std::size_t(fb.Rect.Width()) * std::size_t(fb.Rect.Height());
  Spare.Take(count, fb.Pixels);
  fb.Pixels.assign(count, 0);
}

}  // namespace

// Backend state shared by every method. Lock guards all of its fields, including while Compose
// reads them.
struct THeadlessDisplay::TState {
  mutable std::mutex Lock;
  std::vector<TDisplayMonitor> Monitors;
  // Keyed by the top-level window that the framebuffer was created for.
  std::map<HWND, TFramebuffer> Buffers;
  TSparePixels Spare;
  // Z-order with the topmost window first; Compose walks it backwards so that upper windows are
  // painted last.
  std::vector<HWND> Order;
  HCURSOR Cursor = nullptr;
  // The test's idle script; InIdle stops Idle from running it again while it is already running.
  std::function<bool()> Idle;
  bool InIdle = false;
  // Another program's clipboard contents by format name; emptied once the process takes ownership.
  std::map<std::string, std::vector<BYTE>> Foreign;
  bool ProcessOwnsClipboard = false;
  // What was drawn straight on the screen and no window has presented over
  // yet: pixels of the screen's bounds, and where they count.
  std::vector<uint32_t> Overlay;
  // The screen bounds the overlay was sized for; a change of monitors clears the overlay.
  TRect OverlayBounds;
  TRegion OverlayArea;
  // When false, only opaque layering is accepted, and SupportsLayeredWindows answers false.
  bool Composes = true;
  THeadlessTray Tray;

  TRect ScreenBounds() const;
  // What the screen shows in area: the windows bottom first, each through
  // its shape and layering, over a black desktop; then what was drawn on
  // the screen. One 0x00RRGGBB pixel per point, rows top-down.
  std::vector<uint32_t> Compose(const TRect& area) const;
  // A window presented (or showed, or moved) over this part of the screen.
  void Uncover(const TRegion& screenArea);
  TRegion ShownArea(const TFramebuffer& fb) const;
};

// The union of every monitor's bounds; the overlay's pixels are laid out over this rectangle.
TRect THeadlessDisplay::TState::ScreenBounds() const
{
  TRect all;
  for (const TDisplayMonitor& m : Monitors)
    UnionRect(&all, &all, &m.Bounds);
  return all;
}

// The part of the screen the window covers. A shape is kept in window coordinates, so it is moved
// to the window's screen origin and clipped to its rectangle.
TRegion THeadlessDisplay::TState::ShownArea(const TFramebuffer& fb) const
{
  TRegion shown(fb.Rect);
  if (fb.Shape) {
    TRegion shape = *fb.Shape;
    shape.Offset(fb.Rect.Left, fb.Rect.Top);
    shown = shown.Intersect(shape);
  }
  return shown;
}

namespace {

// One pixel of a window over what lies under it, as its layering says.
uint32_t Mix(uint32_t under, uint32_t pixel, const TDisplayLayering& l)
{
  // The colour key is compared on the low 24 bits only, so the pixel's top byte does not affect
  // the match.
  if (l.UseColorKey && (pixel & 0xFFFFFF) == l.ColorKey)
    return under;
  if (l.PerPixelAlpha)
    return BlendPixel(under, pixel, l.Alpha, true) & 0xFFFFFF;
  if (l.Alpha == 255)
    return pixel & 0xFFFFFF;
  return BlendPixel(under, pixel, l.Alpha, false) & 0xFFFFFF;
}

}  // namespace

// Paint order: tray icons, then each shown window from the bottom up, then the overlay. Where a
// window overlaps an icon it covers it, and overlay pixels cover everything. Areas no one has
// painted stay 0, which is black.
std::vector<uint32_t> THeadlessDisplay::TState::Compose(const TRect& area) const
{
  int width = std::max(area.Width(), 0);
  std::vector<uint32_t> out(std::size_t(width) * std::size_t(std::max(area.Height(), 0)), 0);
  if (out.empty())
    return out;
  auto at = [&](int x, int y) -> uint32_t& {
    return out[std::size_t(y - area.Top) * std::size_t(width) + std::size_t(x - area.Left)];
  };
  // The tray draws first, so every window is mixed over the icons.
  Tray.Draw(area, Monitors, out);
  for (auto it = Order.rbegin(); it != Order.rend(); ++it) {
    auto found = Buffers.find(*it);
    // Windows that are hidden, have released their pixels, or are in Order without a buffer are
    // not drawn.
    if (found == Buffers.end() || !found->second.Visible || found->second.Pixels.empty())
      continue;
    const TFramebuffer& fb = found->second;
    int stride = fb.Rect.Width();
    TRegion shown = ShownArea(fb).Intersect(area);
    for (const TRect& r : shown.Rects())
      for (int y = r.Top; y < r.Bottom; ++y) {
        // The row pointer is shifted back by Left so that it can be indexed by screen x: with
        // Rect.Left 100 and x 103, row[103] reads column 3 of that row.
        const uint32_t* row = fb.Pixels.data() + std::ptrdiff_t(y - fb.Rect.Top) * stride - fb.Rect.Left;
        for (int x = r.Left; x < r.Right; ++x)
          at(x, y) = Mix(at(x, y), row[x], fb.Layering);
      }
  }
  // Overlay pixels replace what is underneath outright, with no blending, in screen coordinates
  // relative to OverlayBounds.
  TRegion drawn = OverlayArea.Intersect(area);
  for (const TRect& r : drawn.Rects())
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x)
        at(x, y) = Overlay[std::size_t(y - OverlayBounds.Top) * std::size_t(OverlayBounds.Width()) +
                           std::size_t(x - OverlayBounds.Left)] & 0xFFFFFF;
  return out;
}

// Screen-drawn pixels stay until some window shows over them; from then on the window's own pixels
// are composed there.
void THeadlessDisplay::TState::Uncover(const TRegion& screenArea)
{
  if (!OverlayArea.IsEmpty())
    OverlayArea = OverlayArea.Subtract(screenArea);
}

// The default screen is a single 1024 x 768 monitor whose work area ends at 738, which leaves a
// 30-pixel panel at the bottom for the tray.
THeadlessDisplay::THeadlessDisplay() : FState(std::make_unique<TState>())
{
  TDisplayMonitor m;
  m.Bounds = TRect(0, 0, 1024, 768);
  m.WorkArea = TRect(0, 0, 1024, 738);
  FState->Monitors.push_back(m);
}

THeadlessDisplay::~THeadlessDisplay() = default;

void RegisterHeadlessDisplay()
{
  RegisterDisplayBackend("headless", [] { return std::unique_ptr<TDisplayBackend>(new THeadlessDisplay); });
}

namespace {
// Loading the library makes the back end available, even to a program that
// names none of its functions.
struct TAutoRegister {
  TAutoRegister() { RegisterHeadlessDisplay(); }
} gAutoRegister;
}  // namespace

// Registers the back end, then answers the current headless back end if one is already selected;
// otherwise it selects "headless" and answers that one.
THeadlessDisplay* THeadlessDisplay::Use()
{
  RegisterHeadlessDisplay();
  if (auto* current = Current())
    return current;
  SelectDisplayBackend("headless");
  return Current();
}

// Null when no back end is selected or the selected one is not a THeadlessDisplay.
THeadlessDisplay* THeadlessDisplay::Current() { return dynamic_cast<THeadlessDisplay*>(CurrentDisplayBackend()); }

void THeadlessDisplay::SetMonitors(const std::vector<TDisplayMonitor>& monitors)
{
  {
    std::lock_guard<std::mutex> lock(FState->Lock);
    // An empty list is ignored, so there is always at least one monitor for the screen bounds and
    // the tray.
    if (monitors.empty())
      return;
    FState->Monitors = monitors;
  }
  // The notification is sent outside the lock, and only when this instance is the display in use.
  if (Current() == this)
    InputDisplayChanged();
}

std::optional<THeadlessTray::TKey> THeadlessDisplay::TrayIconUnder(TPoint at) const
{
  std::optional<THeadlessTray::TKey> icon;
  {
    std::lock_guard<std::mutex> lock(FState->Lock);
    // Only the tray lookup needs the lock; the window system queries below run without it.
    icon = FState->Tray.IconAt(at, FState->Monitors);
  }
  // Asked only over an icon, so that other moves cost no hit test.
  if (icon && (GetCapture() || WindowFromPoint(at)))
    icon.reset();
  return icon;
}

// Tracks which tray icon the pointer hovers over. Leaving an icon sends pointer-out, and entering
// a different one sends pointer-in. A move over an icon reaches the window system as a move
// outside its windows and reaches the icon as a mouse message with button -1.
void THeadlessDisplay::MoveMouse(int x, int y)
{
  TPoint at(x, y);
  std::optional<THeadlessTray::TKey> icon = TrayIconUnder(at), was;
  {
    std::lock_guard<std::mutex> lock(FState->Lock);
    // The new hover is stored under the lock, and the old one is read back in the same step.
    was = std::exchange(FState->Tray.Hovered, icon);
  }
  if (was && was != icon)
    InputNotifyIconPointer(was->first, was->second, false);
  if (!icon) {
    InputMouseMove(at);
    return;
  }
  // The panel is no window of ours, as another program's window is not.
  InputMouseOutside(at);
  if (was != icon)
    InputNotifyIconPointer(icon->first, icon->second, true);
  InputNotifyIconMouse(icon->first, icon->second, -1, false);
}

void THeadlessDisplay::Press(int button) { PressOrRelease(button, true); }
void THeadlessDisplay::Release(int button) { PressOrRelease(button, false); }

// Buttons outside 0 to 2 always go to the window system, even when the pointer is over an icon.
void THeadlessDisplay::PressOrRelease(int button, bool down)
{
  TPoint at;
  // Presses act at the current pointer position, so Click moves the pointer first.
  GetCursorPos(&at);
  std::optional<THeadlessTray::TKey> icon = TrayIconUnder(at);
  if (!icon || button < 0 || button > 2) {
    InputMouseButton(button, down);
    return;
  }
  InputMouseOutside(at, button, down);
  InputNotifyIconMouse(icon->first, icon->second, button, down);
}

void THeadlessDisplay::Click(int x, int y, int button)
{
  TPoint now;
  GetCursorPos(&now);
  // No move is sent when the pointer is already there, so a second click at the same spot adds no
  // mouse-move message.
  if (now != TPoint(x, y))
    MoveMouse(x, y);
  Press(button);
  Release(button);
}

void THeadlessDisplay::Wheel(int delta) { InputMouseWheel(delta); }
void THeadlessDisplay::KeyDown(BYTE vk, DWORD character) { InputKey(vk, true, character); }
void THeadlessDisplay::KeyUp(BYTE vk) { InputKey(vk, false); }

void THeadlessDisplay::PressKey(BYTE vk, DWORD character)
{
  KeyDown(vk, character);
  KeyUp(vk);
}

// Decodes UTF-8 one code point at a time and presses a key for each. For "é" (C3 A9), the lead
// byte C3 gives n = 2 and C3 & 1F = 3, and then (3 << 6) | 29 = E9.
void THeadlessDisplay::TypeText(const std::string& utf8)
{
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    // Continuation bytes, and lead bytes of F8 and above, give n = 1 and are sent as their own
    // value.
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    // A sequence cut short by the end of the string also falls back to that single byte.
    if (i + std::size_t(n) > utf8.size())
      n = 1;
    char32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (int k = 1; k < n; ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + std::size_t(k)]) & 0x3F);
    i += std::size_t(n);
    BYTE vk = 0;
    bool shift = false;
    if (cp >= 'a' && cp <= 'z') {
      vk = BYTE(cp - 'a' + 'A');
    } else if (cp >= 'A' && cp <= 'Z') {
      vk = BYTE(cp);
      shift = true;
    } else if (cp >= '0' && cp <= '9') {
      vk = BYTE(cp);
    } else if (cp == ' ') {
      vk = VK_SPACE;
    } else if (cp == '\r' || cp == '\n') {
      vk = VK_RETURN;
      cp = '\r';
    } else if (cp == '\t') {
      vk = VK_TAB;
    } else {
      // Punctuation and every other character go as VK_PACKET carrying the code point, with no
      // Shift.
      vk = VK_PACKET;
    }
    if (shift)
      KeyDown(VK_SHIFT);
    PressKey(vk, DWORD(cp));
    if (shift)
      KeyUp(VK_SHIFT);
  }
}

void THeadlessDisplay::SetAppActive(bool active) { InputAppActivation(active); }

void THeadlessDisplay::UseVirtualClock()
{
  if (!VirtualClockEnabled())
    EnableVirtualClock();
}

void THeadlessDisplay::Advance(unsigned milliseconds) { AdvanceVirtualClock(milliseconds); }

int THeadlessDisplay::PumpMessages()
{
  // Counts only messages that were dispatched; it returns as soon as the queue has none ready.
  int handled = 0;
  // A WM_QUIT is not ours to eat: the loop above us must see it.
  TModalLoop loop = TModalLoop::QueuedOnly();
  MSG msg;
  while (loop.Next(msg)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    ++handled;
  }
  return handled;
}

void THeadlessDisplay::SetIdleScript(std::function<bool()> script)
{
  std::lock_guard<std::mutex> lock(FState->Lock);
  FState->Idle = std::move(script);
}

HCURSOR THeadlessDisplay::Cursor() const
{
  std::lock_guard<std::mutex> lock(FState->Lock);
  return FState->Cursor;
}

int THeadlessDisplay::PresentCount(HWND topLevel) const
{
  std::lock_guard<std::mutex> lock(FState->Lock);
  auto it = FState->Buffers.find(topLevel);
  return it == FState->Buffers.end() ? 0 : it->second.Presents;
}

std::size_t THeadlessDisplay::PixelBytes(HWND topLevel) const
{
  std::lock_guard<std::mutex> lock(FState->Lock);
  auto it = FState->Buffers.find(topLevel);
  // Capacity rather than size, so this shows memory that is still held; it reads 0 after
  // ReleasePixels.
  return it == FState->Buffers.end() ? 0 : it->second.Pixels.capacity() * sizeof(uint32_t);
}

bool THeadlessDisplay::IsShown(HWND topLevel) const
{
  std::lock_guard<std::mutex> lock(FState->Lock);
  auto it = FState->Buffers.find(topLevel);
  return it != FState->Buffers.end() && it->second.Visible;
}

// Maps a point in a child window to the root's framebuffer: with the child at screen (110, 220),
// the root at (100, 200) and x = 5, fx is 15.
uint32_t THeadlessDisplay::Pixel(HWND hwnd, int x, int y) const
{
  HWND root = GetAncestor(hwnd, GA_ROOT);
  TRect wr, rr;
  // Both rectangles are read before the lock is taken.
  if (!GetWindowRect(hwnd, &wr) || !GetWindowRect(root, &rr))
    return 0;
  int fx = wr.Left - rr.Left + x, fy = wr.Top - rr.Top + y;
  std::lock_guard<std::mutex> lock(FState->Lock);
  auto it = FState->Buffers.find(root);
  if (it == FState->Buffers.end())
    return 0;
  const TFramebuffer& fb = it->second;
  // Points outside the root's buffer, and windows without pixels, read 0.
  if (fb.Pixels.empty() || fx < 0 || fy < 0 || fx >= fb.Rect.Width() || fy >= fb.Rect.Height())
    return 0;
  return fb.Pixels[std::size_t(fy) * std::size_t(fb.Rect.Width()) + std::size_t(fx)] & 0xFFFFFF;
}

bool THeadlessDisplay::Screenshot(HWND hwnd, const std::string& path) const
{
  HWND root = GetAncestor(hwnd, GA_ROOT);
  TRect wr, rr;
  if (!GetWindowRect(hwnd, &wr) || !GetWindowRect(root, &rr))
    return false;
  TPixelImage image;
  {
    std::lock_guard<std::mutex> lock(FState->Lock);
    auto it = FState->Buffers.find(root);
    if (it == FState->Buffers.end() || it->second.Pixels.empty())
      return false;
    const TFramebuffer& fb = it->second;
    // The window's rectangle in root framebuffer coordinates, clipped to the buffer; with no
    // overlap, no file is written.
    TRect area = wr;
    OffsetRect(&area, -rr.Left, -rr.Top);
    TRect bounds(0, 0, fb.Rect.Width(), fb.Rect.Height());
    if (!IntersectRect(&area, &area, &bounds))
      return false;
    image.Width = area.Width();
    image.Height = area.Height();
    image.Pixels.reserve(std::size_t(image.Width) * std::size_t(image.Height));
    for (int y = area.Top; y < area.Bottom; ++y)
      for (int x = area.Left; x < area.Right; ++x)
        image.Pixels.push_back(fb.Pixels[std::size_t(y) * std::size_t(fb.Rect.Width()) + std::size_t(x)] & 0xFFFFFF);
  }
  // The PNG is written after the lock is released.
  return WritePng(path, image);
}

void THeadlessDisplay::SetForeignClipboard(const std::map<std::string, std::vector<BYTE>>& contents)
{
  {
    std::lock_guard<std::mutex> lock(FState->Lock);
    FState->Foreign = contents;
    // Another program now holds the clipboard; the process is told so after the lock is released.
    FState->ProcessOwnsClipboard = false;
  }
  InputClipboardTaken();
}

bool THeadlessDisplay::ClipboardOwnedByProcess() const
{
  std::lock_guard<std::mutex> lock(FState->Lock);
  return FState->ProcessOwnsClipboard;
}

std::string THeadlessDisplay::Name() const { return "headless"; }

std::vector<TDisplayMonitor> THeadlessDisplay::Monitors()
{
  std::lock_guard<std::mutex> lock(FState->Lock);
  return FState->Monitors;
}

TSurface THeadlessDisplay::CreateFramebuffer(HWND window, const TRect& screenRect, bool withPixels)
{
  std::lock_guard<std::mutex> lock(FState->Lock);
  // operator[] creates the entry when it is new. The window goes to the front of Order, the top,
  // until RestackWindows says otherwise.
  TFramebuffer& fb = FState->Buffers[window];
  if (withPixels)
    Allocate(fb, screenRect, FState->Spare);
  else
    PlaceFramebuffer(fb, screenRect);
  FState->Order.insert(FState->Order.begin(), window);
  return SurfaceOf(fb);
}

TSurface THeadlessDisplay::ResizeFramebuffer(HWND window, const TRect& screenRect)
{
  std::lock_guard<std::mutex> lock(FState->Lock);
  TFramebuffer& fb = FState->Buffers[window];
  // A window without pixels only moves its rectangle, and the returned surface is empty.
  if (fb.Pixels.empty()) {
    PlaceFramebuffer(fb, screenRect);
    return TSurface();
  }
  // The old buffer is moved out so that its pixels can be copied into the new one, and only after
  // that is it given to Spare.
  TFramebuffer old = std::move(fb);
  Allocate(fb, screenRect, FState->Spare);
  // What still fits stays where it was.
  int w = std::min(old.Rect.Width(), fb.Rect.Width()), h = std::min(old.Rect.Height(), fb.Rect.Height());
  for (int y = 0; y < h && !old.Pixels.empty(); ++y)
    std::copy_n(old.Pixels.begin() + std::ptrdiff_t(y) * old.Rect.Width(), w,
                fb.Pixels.begin() + std::ptrdiff_t(y) * fb.Rect.Width());
  fb.Visible = old.Visible;
  fb.Layering = old.Layering;
  fb.Shape = std::move(old.Shape);
  fb.Title = old.Title;
  fb.Presents = old.Presents;
  FState->Spare.Keep(std::move(old.Pixels));
  return SurfaceOf(fb);
}

void THeadlessDisplay::DestroyFramebuffer(HWND window)
{
  std::lock_guard<std::mutex> lock(FState->Lock);
  if (auto it = FState->Buffers.find(window); it != FState->Buffers.end()) {
    // The pixels may serve a later window; every entry of the window is also removed from Order.
    FState->Spare.Keep(std::move(it->second.Pixels));
    FState->Buffers.erase(it);
  }
  auto& order = FState->Order;
  order.erase(std::remove(order.begin(), order.end(), window), order.end());
}

bool THeadlessDisplay::ReleasePixels(HWND window)
{
  std::lock_guard<std::mutex> lock(FState->Lock);
  auto it = FState->Buffers.find(window);
  if (it == FState->Buffers.end())
    return false;
  // Given back, not kept for other windows: the point is to hold nothing.
  std::vector<uint32_t>().swap(it->second.Pixels);
  return true;
}

TSurface THeadlessDisplay::RestorePixels(HWND window)
{
  std::lock_guard<std::mutex> lock(FState->Lock);
  auto it = FState->Buffers.find(window);
  if (it == FState->Buffers.end())
    return TSurface();
  TFramebuffer& fb = it->second;
  // The pixels come back black at the current rectangle; what was drawn before the release is not
  // restored.
  if (fb.Pixels.empty())
    Allocate(fb, fb.Rect, FState->Spare);
  return SurfaceOf(fb);
}

void THeadlessDisplay::Present(HWND window, const TRegion& changed)
{
  std::lock_guard<std::mutex> lock(FState->Lock);
  auto it = FState->Buffers.find(window);
  if (it == FState->Buffers.end())
    return;
  TFramebuffer& fb = it->second;
  // Presents is counted even while the window is hidden, but only a shown window uncovers
  // screen-drawn pixels.
  fb.Presents++;
  if (fb.Visible) {
    TRegion area = changed;
    // The changed region arrives in window coordinates and is moved to the screen before it is
    // clipped to the shown area.
    area.Offset(fb.Rect.Left, fb.Rect.Top);
    FState->Uncover(area.Intersect(FState->ShownArea(fb)));
  }
}

void THeadlessDisplay::MoveWindow(HWND window, const TRect& screenRect)
{
  std::lock_guard<std::mutex> lock(FState->Lock);
  auto it = FState->Buffers.find(window);
  if (it == FState->Buffers.end())
    return;
  // Only the position changes; the size stays the buffer's own, since ResizeFramebuffer handles
  // sizes.
  it->second.Rect = TRect(screenRect.Left, screenRect.Top, screenRect.Left + it->second.Rect.Width(),
                          screenRect.Top + it->second.Rect.Height());
  if (it->second.Visible)
    FState->Uncover(FState->ShownArea(it->second));
}

void THeadlessDisplay::ShowWindow(HWND window, bool visible)
{
  std::lock_guard<std::mutex> lock(FState->Lock);
  auto it = FState->Buffers.find(window);
  if (it == FState->Buffers.end())
    return;
  it->second.Visible = visible;
  // Hiding a window does not bring back overlay pixels that it uncovered earlier.
  if (visible)
    FState->Uncover(FState->ShownArea(it->second));
}

void THeadlessDisplay::RestackWindows(const std::vector<HWND>& topFirst)
{
  std::lock_guard<std::mutex> lock(FState->Lock);
  // Replaces the whole order; windows left out of it are no longer composed.
  FState->Order = topFirst;
}

void THeadlessDisplay::SetWindowShape(HWND window, const TRegion* shape)
{
  std::lock_guard<std::mutex> lock(FState->Lock);
  auto it = FState->Buffers.find(window);
  if (it == FState->Buffers.end())
    return;
  // The shape is copied and is in window coordinates; null removes it, so the whole rectangle
  // shows.
  if (shape)
    it->second.Shape = *shape;
  else
    it->second.Shape.reset();
}

void THeadlessDisplay::SetWindowTitle(HWND window, const std::string& title)
{
  std::lock_guard<std::mutex> lock(FState->Lock);
  auto it = FState->Buffers.find(window);
  if (it != FState->Buffers.end())
    it->second.Title = title;
}

bool THeadlessDisplay::SetWindowAlpha(HWND window, BYTE alpha)
{
  // Only Alpha is set; the other layering fields keep TDisplayLayering's defaults.
  TDisplayLayering layering;
  layering.Alpha = alpha;
  return SetWindowLayering(window, layering);
}

bool THeadlessDisplay::SetWindowLayering(HWND window, const TDisplayLayering& layering)
{
  std::lock_guard<std::mutex> lock(FState->Lock);
  auto it = FState->Buffers.find(window);
  if (it == FState->Buffers.end())
    return false;
  // Opaque layering is accepted even on a screen that cannot compose; anything else is refused
  // there, and the window keeps its old layering.
  bool opaque = layering.Alpha == 255 && !layering.UseColorKey && !layering.PerPixelAlpha;
  if (!opaque && !FState->Composes)
    return false;
  it->second.Layering = layering;
  return true;
}

// The screen is composed here, so every kind of layering shows (unless a
// test plays a screen that cannot).
bool THeadlessDisplay::SupportsLayeredWindows() const
{
  std::lock_guard<std::mutex> lock(FState->Lock);
  return FState->Composes;
}

void THeadlessDisplay::SetLayeredWindowsSupported(bool supported)
{
  std::lock_guard<std::mutex> lock(FState->Lock);
  FState->Composes = supported;
}

bool THeadlessDisplay::ReadScreen(const TRect& area, const TSurface& into)
{
  // The target must be exactly the area's size.
  if (!into.Bits || into.Width != area.Width() || into.Height != area.Height())
    return false;
  std::vector<uint32_t> pixels;
  {
    std::lock_guard<std::mutex> lock(FState->Lock);
    pixels = FState->Compose(area);
  }
  // Copies row by row through Row(y), so a surface whose stride differs from its width is filled
  // correctly.
  for (int y = 0; y < into.Height; ++y)
    std::copy_n(pixels.begin() + std::ptrdiff_t(y) * into.Width, into.Width, into.Row(y));
  return true;
}

bool THeadlessDisplay::DrawOnScreen(const TRect& area, const TSurface& pixels)
{
  // Requires the source surface to be exactly the area's size; returns true even when the area
  // misses the screen.
  if (!pixels.Bits || pixels.Width != area.Width() || pixels.Height != area.Height())
    return false;
  std::lock_guard<std::mutex> lock(FState->Lock);
  TState& s = *FState;
  TRect bounds = s.ScreenBounds();
  // When the screen bounds change, for example after SetMonitors, the overlay is resized and
  // everything drawn before is dropped.
  if (s.OverlayBounds != bounds) {
    s.OverlayBounds = bounds;
    s.Overlay.assign(std::size_t(bounds.Width()) * std::size_t(bounds.Height()), 0);
    s.OverlayArea = TRegion();
  }
  TRect r;
  if (!IntersectRect(&r, &area, &bounds))
    return true;  // off every monitor: nothing shows it, as on a real screen
  // Only the part of the area on the screen is copied. With area (-10, 0, 20, 10) on a screen
  // starting at 0, source column 10 lands on screen column 0.
  for (int y = r.Top; y < r.Bottom; ++y)
    std::copy_n(pixels.Row(y - area.Top) + (r.Left - area.Left), r.Width(),
                s.Overlay.begin() + std::ptrdiff_t(y - bounds.Top) * bounds.Width() + (r.Left - bounds.Left));
  s.OverlayArea = s.OverlayArea.Union(TRegion(r));
  return true;
}

uint32_t THeadlessDisplay::ScreenPixel(int x, int y) const
{
  std::lock_guard<std::mutex> lock(FState->Lock);
  // A 1 x 1 area never composes an empty vector, so index 0 always exists.
  return FState->Compose(TRect(x, y, x + 1, y + 1))[0];
}

std::vector<uint32_t> THeadlessDisplay::ScreenImage(const TRect& area) const
{
  std::lock_guard<std::mutex> lock(FState->Lock);
  return FState->Compose(area);
}

void THeadlessDisplay::ShowCursor(HCURSOR cursor)
{
  std::lock_guard<std::mutex> lock(FState->Lock);
  FState->Cursor = cursor;
}

void THeadlessDisplay::WarpPointer(TPoint) {}

bool THeadlessDisplay::ShowNotifyIcon(HWND window, UINT id, HICON icon, const std::string&)
{
  // The icon is rendered with GDI before the lock is taken; the tip is not used. Answers whether
  // the icon has a slot in the panel.
  std::vector<uint32_t> pixels = THeadlessTray::Render(icon);
  std::lock_guard<std::mutex> lock(FState->Lock);
  return FState->Tray.Show({window, id}, std::move(pixels), FState->Monitors);
}

void THeadlessDisplay::RemoveNotifyIcon(HWND window, UINT id)
{
  std::lock_guard<std::mutex> lock(FState->Lock);
  FState->Tray.Remove({window, id});
}

bool THeadlessDisplay::NotifyIconRect(HWND window, UINT id, TRect& rect)
{
  std::lock_guard<std::mutex> lock(FState->Lock);
  return FState->Tray.IconRect({window, id}, FState->Monitors, rect);
}

void THeadlessDisplay::CaptureChanged(HWND) {}

// Runs the test's script once, outside the lock, so the script can call back into this display. A
// nested Idle, reached while the script is pumping messages, answers false.
bool THeadlessDisplay::Idle()
{
  std::function<bool()> script;
  {
    std::lock_guard<std::mutex> lock(FState->Lock);
    if (!FState->Idle || FState->InIdle)
      return false;
    // The script is copied so that it can run while SetIdleScript replaces it.
    script = FState->Idle;
    FState->InIdle = true;
  }
  bool did = script();
  std::lock_guard<std::mutex> lock(FState->Lock);
  FState->InIdle = false;
  return did;
}

void THeadlessDisplay::ClipboardOwned(bool owned)
{
  std::lock_guard<std::mutex> lock(FState->Lock);
  FState->ProcessOwnsClipboard = owned;
  // Owning the clipboard clears the foreign contents, so FetchForeignClipboard then finds nothing.
  if (owned)
    FState->Foreign.clear();
}

std::vector<std::string> THeadlessDisplay::ForeignClipboardFormats()
{
  std::lock_guard<std::mutex> lock(FState->Lock);
  std::vector<std::string> names;
  // Names come out in sorted order, as std::map keeps them.
  for (auto& [name, data] : FState->Foreign)
    names.push_back(name);
  return names;
}

bool THeadlessDisplay::FetchForeignClipboard(const std::string& format, std::vector<BYTE>& data)
{
  std::lock_guard<std::mutex> lock(FState->Lock);
  auto it = FState->Foreign.find(format);
  if (it == FState->Foreign.end())
    return false;
  data = it->second;
  return true;
}
