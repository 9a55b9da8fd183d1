/*
 * Keeps one module-wide nexus that owns the current theme and a list of client objects, and tells
 * those clients of theme changes by dispatching TBWM_THEMECHANGE to each. CreateThemeNexus must
 * come first: without a nexus, the client and name functions return -1, false or an empty name, or
 * do nothing. A system change message reaching the nexus is passed on with an LParam of 0, while
 * SetCurrentThemeName sends its three notices with 1.
 */
#include "controls/themes/TBWNexus.h"

#include <algorithm>
#include <vector>

#include "controls/themes/TBWColorNames.h"
#include "controls/themes/TBWConsts.h"
#include "controls/themes/TBWTheme.h"
#include "controls/themes/TBWThemeManager.h"
#include "controls/themes/TBWThemeRegistry.h"

namespace {

class TTBWNexus : public TObject, public TMessageDispatcher {
public:
  // The destructor undoes both steps: it unregisters, then releases the theme.
  explicit TTBWNexus(const std::string& ThemeName)
  {
    Current = AcquireTheme(ThemeName);
    AddThemeNotification(this);
  }
  ~TTBWNexus() override
  {
    RemoveThemeNotification(this);
    if (Current)
      ReleaseTheme(Current);
  }

  void Broadcast(WPARAM SubCode, LPARAM LParam)
  {
    // Clients may leave while they hear the notice: walk a copy and skip
    // whoever left since.
    const std::vector<TObject*> snapshot = Clients;
    for (TObject* client : snapshot) {
      if (std::find(Clients.begin(), Clients.end(), client) == Clients.end())
        continue;
      TMessage message;
      message.Msg = TBWM_THEMECHANGE;
      message.WParam = SubCode;
      message.LParam = LParam;
      DispatchToObject(client, message);
    }
  }

  void Dispatch(TMessage& Message) override
  {
    if (Message.Msg == TBWM_SYSCHANGE)
      Broadcast(Message.WParam, 0);
    TMessageDispatcher::Dispatch(Message);
  }

  TTBWTheme* Current = nullptr;
  std::vector<TObject*> Clients;
};

TTBWNexus* ThemeNexus = nullptr;

}  // namespace

TTBWTheme* CurrentTheme() { return ThemeNexus ? ThemeNexus->Current : nullptr; }

void CreateThemeNexus(const std::string& ThemeName)
{
  // A second call replaces the nexus, releasing the old theme and colour names first.
  FreeThemeNexus();
  ThemeNexus = new TTBWNexus(ThemeName);
  AddThemeColorName(&ThemeSystemState().HotLightColor, "clHotLight");
}

void FreeThemeNexus()
{
  if (ThemeNexus)
    ClearThemeColorNames();
  delete ThemeNexus;
  ThemeNexus = nullptr;
}

// Returns the client's index, and a client already listed keeps its place: adding B to [A, B]
// gives 1, and adding C then gives 2.
int AddThemeClient(TObject* Component)
{
  if (!ThemeNexus)
    return -1;
  auto& clients = ThemeNexus->Clients;
  auto it = std::find(clients.begin(), clients.end(), Component);
  if (it != clients.end())
    return int(it - clients.begin());
  clients.push_back(Component);
  return int(clients.size()) - 1;
}

void RemoveThemeClient(TObject* Component)
{
  if (!ThemeNexus)
    return;
  auto& clients = ThemeNexus->Clients;
  auto it = std::find(clients.begin(), clients.end(), Component);
  if (it != clients.end())
    clients.erase(it);
}

bool SetCurrentThemeName(const std::string& Name)
{
  // An unknown name is refused before the current theme is released, so that theme stays.
  if (!ThemeNexus || !ThemeExists(Name))
    return false;
  if (ThemeNexus->Current)
    ReleaseTheme(ThemeNexus->Current);
  ThemeNexus->Current = AcquireTheme(Name);
  for (WPARAM code : {TSC_BEFOREVIEWCHANGE, TSC_VIEWCHANGE, TSC_AFTERVIEWCHANGE})
    ThemeNexus->Broadcast(code, 1);
  return true;
}

std::string CurrentThemeName() { return ThemeNexus && ThemeNexus->Current ? ThemeNexus->Current->Name() : std::string(); }
