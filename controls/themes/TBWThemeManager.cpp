/*
 * Keeps a hidden window that hears system colour, display, theme and activation changes, refreshes
 * the shared theme state and forwards each change to registered listeners as TBWM_SYSCHANGE. The
 * manager is created on first use by TheManager and lives until FreeThemeManager.
 * UpdateSystemState rebuilds stock objects, colour depth, visual-style handles, toolbar and menu
 * colours in that order, because the colours read the toolbar theme handle just opened.
 * SetThemeOption changes the flat-menu or visual-style setting, rebuilds the state and broadcasts.
 */
#include "controls/themes/TBWThemeManager.h"

#include <algorithm>

#include "controls/themes/TBWConsts.h"
#include "controls/themes/TBWStockObjects.h"
#include "controls/themes/TBWVisualStyles.h"
#include "controls/themes/TBWGradients.h"
#include "platform/base/Exception.h"
#include "platform/classes/MessageDispatch.h"
#include "platform/classes/forms/AllocateHWnd.h"

namespace {

constexpr const char16_t* VisualStyleClasses[9] = {u"BUTTON", u"SCROLLBAR", u"REBAR",       u"TOOLBAR", u"WINDOW",
                                                   u"COMBOBOX", u"EXPLORERBAR", u"STATUS", u"SPIN"};
// Theme property ids passed to GetThemeColor for the toolbar's fill and text colours.
constexpr int TMT_FILLCOLOR_ = 3802, TMT_TEXTCOLOR_ = 3803;

class TTBWThemeManager {
public:
  TTBWThemeManager();
  ~TTBWThemeManager();

  void WndProc(TMessage& Message);
  void UpdateSystemState();
  void Broadcast(WPARAM SubCode);
  void OpenVisualStyleHandles();
  void CloseVisualStyleHandles();

  bool EnableVisualStyles = true;
  int FlatMenuStyle = 0;
  std::vector<TObject*> Notifications;
  HWND Window = nullptr;
  TThemeSystemState State;
};

// Created by TheManager and deleted by FreeThemeManager; RemoveThemeNotification looks at it
// directly so that it never creates it.
TTBWThemeManager* Manager = nullptr;

TTBWThemeManager& TheManager()
{
  if (!Manager) {
    Manager = new TTBWThemeManager;
    Manager->UpdateSystemState();
  }
  return *Manager;
}

bool IsNT51OrLater()
{
  OSVERSIONINFO info;
  if (!GetVersionEx(&info))
    return false;
  return info.dwPlatformId == VER_PLATFORM_WIN32_NT &&
         (info.dwMajorVersion > 5 || (info.dwMajorVersion == 5 && info.dwMinorVersion >= 1));
}

TTBWThemeManager::TTBWThemeManager()
{
  State.HotLightColor = GetSysColorBrush(COLOR_HOTLIGHT) ? TColor(0x8000001A) : clHighlight;
  // The window routes its messages to WndProc, so the manager must stay alive until DeallocateHWnd
  // in the destructor.
  Window = AllocateHWnd(TWndMethod(this, &TTBWThemeManager::WndProc));
}

TTBWThemeManager::~TTBWThemeManager()
{
  CloseVisualStyleHandles();
  if (Window)
    DeallocateHWnd(Window);
}

void TTBWThemeManager::WndProc(TMessage& Message)
{
  switch (Message.Msg) {
    case WM_SYSCOLORCHANGE:
    case WM_DISPLAYCHANGE:
    case WM_THEMECHANGED:
      UpdateSystemState();
      // Caches are cleared after the state is rebuilt, so listeners redraw from fresh objects.
      ClearDrawingCaches();
      if (!Notifications.empty())
        for (WPARAM code : {TSC_BEFOREVIEWCHANGE, TSC_VIEWCHANGE, TSC_AFTERVIEWCHANGE})
          Broadcast(code);
      break;
    case WM_ACTIVATEAPP:
      Broadcast(Message.WParam ? TSC_APPACTIVATE : TSC_APPDEACTIVATE);
      break;
    default:
      break;
  }
  // Every message, handled or not, still goes on to the default window procedure.
  Message.Result = DefWindowProc(Window, Message.Msg, Message.WParam, Message.LParam);
}

void TTBWThemeManager::Broadcast(WPARAM SubCode)
{
  // A listener may remove itself or others (a theme freed by a switch, a
  // control destroyed by a handler): walk a copy and skip whoever left.
  const std::vector<TObject*> snapshot = Notifications;
  for (TObject* listener : snapshot) {
    // A listener removed by an earlier handler in this pass gets no message.
    if (std::find(Notifications.begin(), Notifications.end(), listener) == Notifications.end())
      continue;
    TMessage message;
    message.Msg = TBWM_SYSCHANGE;
    message.WParam = SubCode;
    DispatchToObject(listener, message);
  }
}

void TTBWThemeManager::UpdateSystemState()
{
  RecreateStockObjects();
  HDC screen = GetDC(nullptr);
  // Bits per pixel times planes below 12 counts as low colour; e.g. an 8-bit palette display is
  // low, a 16-bit one is not.
  State.LowColorDisplay = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES) < 12;
  ReleaseDC(nullptr, screen);
  State.WhiteButtonFace = GetSysColor(COLOR_BTNFACE) == 0xFFFFFF;

  // Old handles are closed before new ones open, so a theme switch never leaves both sets alive.
  CloseVisualStyleHandles();
  OpenVisualStyleHandles();

  State.ToolbarColor = clBtnFace;
  State.ToolbarTextColor = clBtnText;
  if (State.VisualStylesActive) {
    COLORREF color;
    if (VisualStyles().GetThemeColor(State.ToolbarTheme(), 0, 0, TMT_FILLCOLOR_, &color) >= 0)
      State.ToolbarColor = TColor(color);
    if (VisualStyles().GetThemeColor(State.ToolbarTheme(), 0, 0, TMT_TEXTCOLOR_, &color) >= 0)
      State.ToolbarTextColor = TColor(color);
  }

  BOOL systemFlatMenus = FALSE;
  if (IsNT51OrLater())
    SystemParametersInfo(SPI_GETFLATMENU, 0, &systemFlatMenus, 0);
  if (systemFlatMenus) {
    // With system flat menus, style 1 turns them off; without them, only style 2 turns them on.
    // Flat menus on a system that has them take the system menu colours, non-flat ones the
    // toolbar's.
    State.FlatMenus = FlatMenuStyle != 1;
    State.MenuColor = State.FlatMenus ? clMenu : State.ToolbarColor;
    State.MenuTextColor = State.FlatMenus ? clMenuText : State.ToolbarTextColor;
  } else {
    State.FlatMenus = FlatMenuStyle == 2;
    State.MenuColor = State.FlatMenus ? clWindow : clMenu;
    State.MenuTextColor = State.FlatMenus ? clWindowText : clMenuText;
  }
}

void TTBWThemeManager::OpenVisualStyleHandles()
{
  State.VisualStylesActive = false;
  if (!IsNT51OrLater() || !EnableVisualStyles)
    return;
  BindVisualStyles();
  // Visual styles count as active only when the library binds and ThemesUsable agrees.
  State.VisualStylesActive = ThemesUsable();
  if (!State.VisualStylesActive)
    return;
  try {
    for (int i = 0; i < 9; ++i)
      State.Handles[i] = VisualStyles().OpenThemeData(Window, VisualStyleClasses[i]);
  } catch (...) {
    // A failure leaves classic painting: no handle stays open.
    CloseVisualStyleHandles();
  }
}

void TTBWThemeManager::CloseVisualStyleHandles()
{
  // Handles are closed only while styles are active; the catch in OpenVisualStyleHandles relies on
  // the flag still being set so that the handles already opened are closed.
  if (State.VisualStylesActive) {
    for (HTHEME& handle : State.Handles) {
      if (handle && VisualStyles().CloseThemeData)
        VisualStyles().CloseThemeData(handle);
      handle = nullptr;
    }
  }
  State.VisualStylesActive = false;
  UnbindVisualStyles();
}

}  // namespace

const TThemeSystemState& ThemeSystemState() { return TheManager().State; }

void AddThemeNotification(TObject* Object) { TheManager().Notifications.push_back(Object); }

void RemoveThemeNotification(TObject* Object)
{
  // Without a manager there is no list to remove from.
  if (!Manager)
    return;
  auto& list = Manager->Notifications;
  auto it = std::find(list.begin(), list.end(), Object);
  if (it != list.end())
    list.erase(it);
}

void SetThemeOption(int Kind, int Value)
{
  TTBWThemeManager& manager = TheManager();
  bool changed = false;
  if (Kind == 1 && manager.FlatMenuStyle != Value) {
    manager.FlatMenuStyle = Value;
    changed = true;
  } else if (Kind == 2 && manager.EnableVisualStyles != (Value == 0)) {
    manager.EnableVisualStyles = Value == 0;
    changed = true;
  }
  if (changed) {
    manager.UpdateSystemState();
    BroadcastSystemChange();
  }
}

int GetThemeOption(int Kind)
{
  TTBWThemeManager& manager = TheManager();
  switch (Kind) {
    case 1: return manager.FlatMenuStyle;
    // A disabled setting always reads back as 2, whatever non-zero value was set.
    case 2: return manager.EnableVisualStyles ? 0 : 2;
    default: return -1;
  }
}

void UpdateSystemState() { TheManager().UpdateSystemState(); }

void BroadcastSystemChange()
{
  TTBWThemeManager& manager = TheManager();
  if (manager.Notifications.empty())
    return;
  // The same three-phase broadcast as a system change, skipped when nobody listens.
  for (WPARAM code : {TSC_BEFOREVIEWCHANGE, TSC_VIEWCHANGE, TSC_AFTERVIEWCHANGE})
    manager.Broadcast(code);
}

void BroadcastThemeNotification(WPARAM SubCode) { TheManager().Broadcast(SubCode); }

HWND ThemeManagerWindow() { return TheManager().Window; }

void FreeThemeManager()
{
  // The destructor closes theme handles and frees the window; the next TheManager call builds a
  // new manager with an empty listener list.
  delete Manager;
  Manager = nullptr;
}
