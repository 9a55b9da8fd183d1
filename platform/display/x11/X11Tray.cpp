/*
 * Puts icons into an XEmbed system tray owned by whoever holds the tray selection, with one X
 * window per icon, keyed by the Win32 window and id that own it. Show turns the icon into square
 * ARGB pixels, makes the window on first use through Make, asks the tray to dock it through Dock,
 * then paints it. OnEvent picks out events for icon windows and tracks embedding, size and losing
 * the tray, and it queues input as actions for the caller to run. TrayChanged docks undocked icons
 * again after the selection's owner changes. Paint scales the pixels with ScaledSquare to the
 * largest square that fits the size the tray gave.
 */
#include "platform/display/x11/X11Tray.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace x11 {

namespace {

// The system tray protocol's dock request opcode, sent in data.l[1] of the tray opcode message.
constexpr long SystemTrayRequestDock = 0;
// The mapped flag in _XEMBED_INFO, which asks the embedder to map the window once it holds it.
constexpr long XembedMapped = 1;
// XEmbed's embedded-notify message number, read from data.l[1] of an _XEMBED client message.
constexpr long XembedEmbeddedNotify = 0;
// The size of a tray icon when the tray does not say (what trays give).
constexpr int DefaultTraySide = 22;

}  // namespace

namespace x11_tray {

// A square ARGB picture (not premultiplied) resampled to size x size: each
// pixel of the result averages the source area it covers, weighted by
// coverage and alpha, so a 16-pixel icon grows to 22 without doubled rows.
std::vector<uint32_t> ScaledSquare(const std::vector<uint32_t>& pixels, int side, int size)
{
  // Zero-filled, so any result pixel that no opaque source covers stays fully transparent.
  std::vector<uint32_t> out(std::size_t(size) * std::size_t(size), 0);
  if (side <= 0 || size <= 0)
    return out;
  // Source pixels per result pixel. For example, with side 16 and size 22 the step is about 0.727,
  // so result column 1 spans source 0.727 to 1.455. It takes 0.273 of source pixel 0 and 0.455 of
  // source pixel 1.
  const double step = double(side) / double(size);
  for (int y = 0; y < size; ++y) {
    const double y0 = y * step, y1 = (y + 1) * step;
    for (int x = 0; x < size; ++x) {
      const double x0 = x * step, x1 = (x + 1) * step;
      double a = 0, r = 0, g = 0, b = 0, area = 0;
      // Starts at the source row holding y0 and stops at the row that reaches y1 or at the
      // picture's edge, whichever comes first.
      for (int sy = int(y0); sy < side && sy < y1; ++sy) {
        const double wy = std::min<double>(sy + 1, y1) - std::max<double>(sy, y0);
        for (int sx = int(x0); sx < side && sx < x1; ++sx) {
          const double w = wy * (std::min<double>(sx + 1, x1) - std::max<double>(sx, x0));
          if (w <= 0)
            continue;
          const uint32_t p = pixels[std::size_t(sy) * std::size_t(side) + std::size_t(sx)];
          // Colours are weighted by alpha as well as coverage, so transparent source pixels add
          // coverage but no colour, and edges do not darken.
          const double alpha = double(p >> 24) * w;
          a += alpha;
          r += double((p >> 16) & 0xFF) * alpha;
          g += double((p >> 8) & 0xFF) * alpha;
          b += double(p & 0xFF) * alpha;
          area += w;
        }
      }
      // Leaves the pixel transparent when nothing visible covered it. This also keeps the
      // divisions below from dividing by zero.
      if (a <= 0 || area <= 0)
        continue;
      auto channel = [](double v) { return uint32_t(std::clamp(std::lround(v), 0L, 255L)); };
      // Alpha is the mean over the covered area and colour is the alpha-weighted mean. For a pixel
      // half over opaque red and half over transparent pixels, alpha is lround(127.5) = 128 and
      // red stays 255.
      out[std::size_t(y) * std::size_t(size) + std::size_t(x)] =
          channel(a / area) << 24 | channel(r / a) << 16 | channel(g / a) << 8 | channel(b / a);
    }
  }
  return out;
}

}  // namespace x11_tray

// Icons whose windows went with a vanished tray have Win set to 0 by DestroyNotify and are skipped
// here.
TX11Tray::~TX11Tray()
{
  for (auto& [key, icon] : FIcons)
    if (icon.Win)
      XDestroyWindow(FCore.Dpy, icon.Win);
}

void TX11Tray::Make(TIcon& icon)
{
  Display* dpy = FCore.Dpy;
  Window manager = XGetSelectionOwner(dpy, FCore.A.TraySelection);
  std::vector<long> visual;
  // A 32-bit ARGB window is used only when the tray manager's visual property names the same
  // visual as the core's ARGB visual. Otherwise the icon falls back to the default visual with a
  // clip mask.
  icon.Argb = manager && FCore.ArgbVisual && FCore.GetLongs(manager, FCore.A.TrayVisual, XA_VISUALID, visual) &&
              !visual.empty() && VisualID(visual[0]) == XVisualIDFromVisual(FCore.ArgbVisual);
  XSetWindowAttributes attrs;
  // Crossings tell the icon's tip when the pointer comes and goes.
  attrs.event_mask = ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                     EnterWindowMask | LeaveWindowMask;
  attrs.border_pixel = 0;
  unsigned long mask = CWEventMask | CWBorderPixel;
  // A window of a visual other than its parent's needs a colormap of that visual, and its
  // background is set to transparent black.
  if (icon.Argb) {
    attrs.background_pixel = 0;
    attrs.colormap = FCore.ArgbColormap;
    mask |= CWBackPixel | CWColormap;
  } else {
    attrs.background_pixmap = ParentRelative;  // the tray's own background shows through
    mask |= CWBackPixmap;
  }
  const int side = PreferredSide(manager);
  // Created unmapped on the root. The tray reparents it when it docks.
  icon.Win = XCreateWindow(dpy, FCore.Root, 0, 0, unsigned(side), unsigned(side), 0, icon.Argb ? 32 : CopyFromParent,
                           InputOutput, icon.Argb ? FCore.ArgbVisual : CopyFromParent, mask, &attrs);
  icon.Width = icon.Height = side;
  // Trays lay their icons out by these hints (without them some give the
  // icon a width of one pixel); any size the tray gives is taken after.
  XSizeHints* hints = XAllocSizeHints();
  if (hints) {
    hints->flags = PMinSize | PBaseSize;
    hints->min_width = hints->min_height = side;
    hints->base_width = hints->base_height = side;
    XSetWMNormalHints(dpy, icon.Win, hints);
    XFree(hints);
  }
  // The XEmbed info gives protocol version 0 and the mapped flag.
  FCore.SetLongs(icon.Win, FCore.A.XembedInfo, FCore.A.XembedInfo, {0, XembedMapped});
  // The tip is also given as the window's name.
  FCore.SetUtf8(icon.Win, FCore.A.NetWmName, icon.Tip);
}

// Takes the tray's advertised icon size only within 8 to 256. Otherwise, or when there is no tray,
// it uses DefaultTraySide.
int TX11Tray::PreferredSide(Window manager)
{
  std::vector<long> size;
  if (manager && FCore.GetLongs(manager, FCore.Intern("_NET_SYSTEM_TRAY_ICON_SIZE"), XA_CARDINAL, size) &&
      !size.empty() && size[0] >= 8 && size[0] <= 256)
    return int(size[0]);
  return DefaultTraySide;
}

bool TX11Tray::Dock(TIcon& icon)
{
  Window manager = XGetSelectionOwner(FCore.Dpy, FCore.A.TraySelection);
  // Without a selection owner there is no tray to ask, and the icon stays undocked until
  // TrayChanged.
  if (!manager)
    return false;
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = manager;
  ev.xclient.message_type = FCore.A.TrayOpcode;
  ev.xclient.format = 32;
  // The dock request carries the last known server time, the opcode and the icon's window.
  ev.xclient.data.l[0] = long(FCore.LastTime);
  ev.xclient.data.l[1] = SystemTrayRequestDock;
  ev.xclient.data.l[2] = long(icon.Win);
  TErrorTrap trap(FCore.Dpy);
  XSendEvent(FCore.Dpy, manager, False, NoEventMask, &ev);
  // Docked only records that the request was sent without a trapped error. The XEmbed embedded
  // notify in OnEvent sets it again once the tray really holds the window.
  icon.Docked = !trap.Failed();
  return icon.Docked;
}

bool TX11Tray::Show(HWND window, UINT id, HICON handle, const std::string& tip)
{
  // operator[] adds a default entry the first time a key is shown. Later calls reuse its window.
  TIcon& icon = FIcons[{window, id}];
  TCursorImage image;
  // Cleared first, so an icon whose image cannot be read is shown blank (Side 0 makes Paint draw
  // nothing).
  icon.Pixels.clear();
  icon.Side = 0;
  if (handle && GetCursorImage(handle, image) && image.Width > 0 && image.Height > 0 &&
      image.Pixels.size() >= std::size_t(image.Width) * std::size_t(image.Height)) {
    // Made square, centred: the tray gives a square.
    int side = std::max(image.Width, image.Height);
    icon.Pixels.assign(std::size_t(side) * std::size_t(side), 0);
    icon.Side = side;
    // Pads the shorter side equally. A 16x12 image gives side 16 with dy 2, so rows 2 to 13 hold
    // it.
    int dx = (side - image.Width) / 2, dy = (side - image.Height) / 2;
    for (int y = 0; y < image.Height; ++y)
      for (int x = 0; x < image.Width; ++x)
        icon.Pixels[std::size_t(y + dy) * std::size_t(side) + std::size_t(x + dx)] =
            image.Pixels[std::size_t(y) * std::size_t(image.Width) + std::size_t(x)];
  }
  icon.Tip = tip;
  // The window is made only once. A later Show only renames it with the new tip.
  if (!icon.Win)
    Make(icon);
  else
    FCore.SetUtf8(icon.Win, FCore.A.NetWmName, tip);
  if (!icon.Docked)
    Dock(icon);
  Paint(icon);
  // True only when the dock request went out, now or earlier.
  return icon.Docked;
}

void TX11Tray::Remove(HWND window, UINT id)
{
  auto it = FIcons.find({window, id});
  // Removing an unknown key does nothing.
  if (it == FIcons.end())
    return;
  if (it->second.Win)
    XDestroyWindow(FCore.Dpy, it->second.Win);
  FIcons.erase(it);
}

bool TX11Tray::IconRect(HWND window, UINT id, TRect& rect)
{
  auto it = FIcons.find({window, id});
  // Undocked icons have no place on screen, so this fails for them.
  if (it == FIcons.end() || !it->second.Docked)
    return false;
  XWindowAttributes attrs;
  TErrorTrap trap(FCore.Dpy);
  // The trap covers the case where the tray destroyed the window before this event was seen. An
  // unmapped icon also fails.
  if (!XGetWindowAttributes(FCore.Dpy, it->second.Win, &attrs) || attrs.map_state != IsViewable)
    return false;
  // The window's position in root coordinates plus its current size gives the rectangle.
  TPoint at = FCore.RootPosition(it->second.Win);
  rect = TRect(at.x, at.y, at.x + attrs.width, at.y + attrs.height);
  return true;
}

void TX11Tray::TrayChanged()
{
  Window manager = XGetSelectionOwner(FCore.Dpy, FCore.A.TraySelection);
  for (auto& [key, icon] : FIcons) {
    // With no tray every icon counts as undocked and keeps its window, hidden, for the next tray.
    if (!manager) {
      icon.Docked = false;
    } else if (!icon.Docked) {
      // A tray that went without handing the icon back took its window
      // with it: the new tray gets a new one.
      if (!icon.Win)
        Make(icon);
      Dock(icon);
    }
  }
}

void TX11Tray::Paint(TIcon& icon)
{
  Display* dpy = FCore.Dpy;
  // Clearing shows the window background: transparent black for ARGB, or the tray's own background
  // through ParentRelative.
  XClearWindow(dpy, icon.Win);
  int w = icon.Width, h = icon.Height;
  if (icon.Side == 0 || w <= 0 || h <= 0)
    return;
  // The largest square the tray's size holds, centred.
  int size = std::min(w, h);
  int left = (w - size) / 2, top = (h - size) / 2;
  const std::vector<uint32_t> scaled = x11_tray::ScaledSquare(icon.Pixels, icon.Side, size);
  Visual* visual = icon.Argb ? FCore.ArgbVisual : DefaultVisual(dpy, FCore.Screen);
  int depth = icon.Argb ? 32 : DefaultDepth(dpy, FCore.Screen);
  // Made without data, then given a zeroed buffer of bytes_per_line * size. XDestroyImage frees
  // that buffer with the image.
  XImage* image = XCreateImage(dpy, visual, unsigned(depth), ZPixmap, 0, nullptr, unsigned(size), unsigned(size), 32, 0);
  if (!image)
    return;
  image->data = static_cast<char*>(std::calloc(std::size_t(image->bytes_per_line) * std::size_t(size), 1));
  // Bytes per row of a 1-bit bitmap as XCreateBitmapFromData reads it, with rows padded to whole
  // bytes. A size of 22 needs 3 bytes.
  int stride = (size + 7) / 8;
  std::vector<char> mask(std::size_t(stride) * std::size_t(size), 0);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      uint32_t p = scaled[std::size_t(y) * std::size_t(size) + std::size_t(x)];
      int alpha = int(p >> 24);
      // Without ARGB, pixels go out opaque and transparency comes only from the clip mask. With
      // ARGB, the alpha goes into the pixel.
      XPutPixel(image, x, y, PixelFor(visual, depth, p & 0xFFFFFF, icon.Argb ? alpha : 255));
      // Pixels at least half opaque are kept by the mask. The bit for column x is bit x % 8 of
      // byte x / 8, the least significant bit first.
      if (alpha >= 128)
        mask[std::size_t(y) * std::size_t(stride) + std::size_t(x / 8)] |= char(1 << (x % 8));
    }
  GC gc = XCreateGC(dpy, icon.Win, 0, nullptr);
  Pixmap clip = 0;
  if (!icon.Argb) {
    clip = XCreateBitmapFromData(dpy, icon.Win, mask.data(), unsigned(size), unsigned(size));
    XSetClipMask(dpy, gc, clip);
    // The clip origin matches where the image is put, so mask bit (0,0) lines up with the square's
    // top-left.
    XSetClipOrigin(dpy, gc, left, top);
  }
  XPutImage(dpy, icon.Win, gc, image, 0, 0, left, top, unsigned(size), unsigned(size));
  XFreeGC(dpy, gc);
  if (clip)
    XFreePixmap(dpy, clip);
  XDestroyImage(image);
}

bool TX11Tray::OnEvent(const XEvent& ev, TActions& actions)
{
  // The event is returned as handled (true) only when it names one of the icon windows. Input is
  // not delivered here but queued in actions, with the key copied into each lambda.
  for (auto& [key, icon] : FIcons) {
    if (icon.Win != ev.xany.window)
      continue;
    HWND window = key.first;
    UINT id = key.second;
    switch (ev.type) {
      case Expose:
        // A nonzero count means more exposures follow. The icon is painted once, on the last one.
        if (ev.xexpose.count == 0)
          Paint(icon);
        break;
      case ConfigureNotify:
        // The size the tray gives: the icon follows it.
        if (ev.xconfigure.width != icon.Width || ev.xconfigure.height != icon.Height) {
          icon.Width = ev.xconfigure.width;
          icon.Height = ev.xconfigure.height;
          Paint(icon);
        }
        break;
      case DestroyNotify:
        // Destroyed with the tray that embedded it (one that neither kept
        // it in its save-set nor gave it back): made again for the next tray.
        icon.Win = 0;
        icon.Docked = false;
        break;
      case ReparentNotify:
        // A reparent to the root means the tray gave the window back. A reparent to any other
        // window is a tray embedding it, and the code ignores that here.
        if (ev.xreparent.parent == FCore.Root) {
          // The tray went and handed the icon back: it waits hidden for the next one.
          icon.Docked = false;
          XUnmapWindow(FCore.Dpy, icon.Win);
        }
        break;
      case ClientMessage:
        // data.l[1] holds the XEmbed message number.
        if (ev.xclient.message_type == FCore.A.Xembed && ev.xclient.data.l[1] == XembedEmbeddedNotify) {
          // Embedded: the window's size is the tray's from now on.
          icon.Docked = true;
          XWindowAttributes attrs;
          // The size is read now because the tray may have resized the window while embedding it.
          if (XGetWindowAttributes(FCore.Dpy, icon.Win, &attrs)) {
            icon.Width = attrs.width;
            icon.Height = attrs.height;
          }
          Paint(icon);
        }
        break;
      case ButtonPress:
      case ButtonRelease: {
        int button = ButtonIndex(ev.xbutton.button);
        // Buttons that ButtonIndex does not map are not passed on.
        if (button < 0)
          break;
        TPoint at(ev.xbutton.x_root, ev.xbutton.y_root);
        bool down = ev.type == ButtonPress;
        actions.push_back([=] {
          // The pointer is first reported outside the program's windows, then the icon gets the
          // button with its down or up state.
          InputMouseOutside(at);
          InputNotifyIconMouse(window, id, button, down);
        });
        break;
      }
      case MotionNotify: {
        TPoint at(ev.xmotion.x_root, ev.xmotion.y_root);
        actions.push_back([=] {
          InputMouseOutside(at);
          // Button -1 reports a plain move over the icon.
          InputNotifyIconMouse(window, id, -1, false);
        });
        break;
      }
      case EnterNotify: {
        TPoint at(ev.xcrossing.x_root, ev.xcrossing.y_root);
        actions.push_back([=] {
          InputMouseOutside(at);
          InputNotifyIconPointer(window, id, true);
        });
        break;
      }
      case LeaveNotify:
        actions.push_back([=] { InputNotifyIconPointer(window, id, false); });
        break;
      default:
        break;
    }
    return true;
  }
  return false;
}

}  // namespace x11
