/*
 * Runs the host core's start-up, its shut-down, its plug-in lookups and its status refreshes.
 * Start binds the chat library before any plug-in is loaded and stops if binding fails. Shutdown
 * runs each closing step under its own guard, releasing networks last to first, then processors,
 * pending messages and the library. Every call into a plug-in goes through RunGuarded or Guard, so
 * a failing plug-in costs a log line instead of unwinding its caller.
 */
#include "host/HostCore.h"

#include "host/CallbackObjects.h"
#include "host/HostLog.h"
#include "platform/win/window/SystemInfo.h"

namespace {

void LogMain(const std::string& Text)
{
  HostLog(0, Text, "main");
}

}  // namespace

// Needs the NT family and at least 5.1: version 5.1 or 6.0 gives true, 5.0 gives false.
bool IsWindowsXPVersion(const OSVERSIONINFO& Info)
{
  return Info.dwPlatformId == VER_PLATFORM_WIN32_NT &&
         (Info.dwMajorVersion > 5 || (Info.dwMajorVersion == 5 && Info.dwMinorVersion > 0));
}

bool IsWindowsXP()
{
  OSVERSIONINFO info{};
  info.dwOSVersionInfoSize = sizeof info;
  // If GetVersionEx fails, the answer is false rather than a guess.
  return GetVersionEx(&info) && IsWindowsXPVersion(info);
}

THostCore::THostCore(const THostParts& Parts, std::string ChatLibrary)
    : FParts(Parts), FChatLibrary(std::move(ChatLibrary))
{
  RegisterHostCore(this);
}

THostCore::~THostCore()
{
  // The core is unregistered only after Shutdown, so it stays registered while plug-ins are
  // released.
  if (!FShutDown)
    Shutdown();
  UnregisterHostCore(this);
}

void THostCore::AddConsoleLine(const std::string& Line)
{
  if (FParts.Console)
    FParts.Console->AddConsoleLine(Line);
}

bool THostCore::Start()
{
  std::string failure;
  // The guarded body returns normally when binding fails, so started alone would be true; bound
  // tells the two cases apart.
  bool bound = false;
  const bool started = RunGuarded([&] {
    if (IsWindowsXP())
      AddConsoleLine("Windows XP détecté... Utilisations des packs d'images XP possible");
    AddConsoleLine("Connexion avec le gestionnaire de fenêtre...");
    if (!BindChatLibrary(failure))
      return;
    bound = true;
    AddConsoleLine("Chargement des plug-ins Réseaux...");
    LoadNetworks();
    AddConsoleLine("Chargement des plug-ins Messages...");
    LoadMessageProcessors();
  }, failure);
  if (started && bound)
    return true;
  // The program ends once the warning is read: no plug-in is loaded or
  // started for a chat library that could not be bound. The lists stay, so
  // the closing step runs as after any start-up. The failure goes to the
  // warning and the log, not to the console.
  if (FParts.Warnings)
    FParts.Warnings->ShowWarning(failure);
  HostLog(1, failure);
  return false;
}

bool THostCore::BindChatLibrary(std::string& Failure)
{
  // An already bound library is kept, and binding again reports success.
  if (FManager)
    return true;
  return RunGuarded([&] { FManager = std::make_unique<TDlgsManager>(FChatLibrary); }, Failure);
}

void THostCore::UnbindChatLibrary()
{
  // Moving the manager out first leaves FManager null while Unload runs, so ChatLibraryBound is
  // already false and a second call finds nothing to unload.
  if (auto manager = std::move(FManager))
    manager->Unload();
}

void THostCore::Shutdown()
{
  FShutDown = true;
  // Each step in its own handler: one failure must not leave plug-ins or the
  // chat library loaded.
  auto step = [](auto&& body) {
    std::string failure;
    if (!RunGuarded(body, failure))
      HostLog(1, "Erreur lors de la destruction: " + failure);
  };
  step([&] {
    HostLog(0, "Fermeture de la feuille...");
    HostLog(0, "Liberation des plug-ins réseaux");
    AddConsoleLine("Déchargement des plug-ins...");
  });
  step([&] { FreeNetworks(); });
  step([&] {
    LogMain("Libration du Stringlist Protocols1");
    FNetworkNames.clear();
  });
  step([&] {
    HostLog(0, "Liberation des plug-ins Messages");
    FreeProcessors();
  });
  step([&] {
    HostLog(0, "Liberation du gestionnaire de message");
    FMessageList.Clear();
  });
  step([&] {
    if (!FManager)
      return;
    HostLog(0, "(Unload)Liberation du gestionnaire de fenêtre");
    UnbindChatLibrary();
    HostLog(0, "(Free)Liberation du gestionnaire de fenêtre");
  });
  HostLog(0, "Déchargement terminé");
}

void THostCore::FreeNetworks()
{
  if (FNetworks.empty())
    return;
  LogMain("Y a des plugins : " + std::to_string(FNetworks.size()));
  while (!FNetworks.empty()) {
    // The network's position in the list is also the index of its submenu, so removing from the
    // back keeps the remaining menu indexes valid.
    const int index = int(FNetworks.size()) - 1;
    std::string failure;
    // Out of the list before it goes: a plug-in calling back while it is
    // released finds the networks that remain.
    std::unique_ptr<TNetwork> holder = std::move(FNetworks.back());
    FNetworks.pop_back();
    if (!RunGuarded([&] {
          LogMain("Effacement du menuItem n°" + std::to_string(index));
          if (FParts.Menus)
            FParts.Menus->RemoveNetworkMenu(index);
          LogMain("Liberation du plug-in");
        }, failure))
      HostLog(1, "Erreur lors de la destruction: " + failure);
    // The plug-in is released even when removing its menu failed.
    holder.reset();
  }
}

void THostCore::FreeProcessors()
{
  while (!FMsgProcs.empty()) {
    std::unique_ptr<TMessageProcessor> holder = std::move(FMsgProcs.back());
    FMsgProcs.pop_back();
    holder.reset();
  }
}

INetwork* THostCore::Network(int Index) const
{
  // Out-of-range indexes give null: with 3 networks, index 3 or -1 returns null.
  return Index >= 0 && Index < NetworkCount() ? FNetworks[std::size_t(Index)]->Network.Get() : nullptr;
}

HMODULE THostCore::NetworkModule(int Index) const
{
  return Index >= 0 && Index < NetworkCount() ? FNetworks[std::size_t(Index)]->Module : nullptr;
}

IMessageProcessor* THostCore::Processor(int Index) const
{
  return Index >= 0 && Index < ProcessorCount() ? FMsgProcs[std::size_t(Index)]->Processor.Get() : nullptr;
}

int THostCore::ProtocolIndex(const std::string& Name) const
{
  // The loop stops at the shorter of the two lists, so a name whose network is gone is never
  // returned.
  for (std::size_t i = 0; i < FNetworkNames.size() && i < FNetworks.size(); ++i)
    if (FNetworkNames[i] == Name)
      return int(i);
  return -1;
}

bool THostCore::EnterCallback(const char* Name)
{
  // Depth counts up to MaxCallbackDepth: with 8, the ninth nested call is refused. The depth rises
  // only when true is returned, so LeaveCallback must follow only a successful entry.
  if (FCallbackDepth >= MaxCallbackDepth) {
    HostLog(1, std::string(Name) + " : appel refusé, trop d'appels imbriqués");
    return false;
  }
  ++FCallbackDepth;
  return true;
}

void THostCore::RefreshStatus()
{
  // A plug-in that refreshes from inside GetStatus would otherwise never end.
  if (FRefreshing)
    return;
  FRefreshing = true;
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } reset{FRefreshing};
  if (FParts.Tree)
    Guard("RefreshStatus", [&] { FParts.Tree->ReinitNodes(); });
  for (int i = 0; i < NetworkCount(); ++i) {
    PresenceStatus status = psOffline;
    // If GetStatus fails, that network leaves its menu image and the tray unchanged.
    if (!Guard("RefreshStatus", [&] {
          if (INetwork* network = Network(i))
            status = network->GetStatus();
        }))
      continue;
    // The network's image follows what it reports, offline included.
    if (FParts.Menus)
      Guard("RefreshStatus", [&] { FParts.Menus->SetNetworkImage(i, status); });
    // The waiting image stays while messages wait.
    if (status != psOffline && FParts.Tray)
      FParts.Tray->SetIconIndex(FMessageList.Total() > 0 ? 3 : 2);
  }
}

bool THostCore::AnyNetworkConnected()
{
  for (int i = 0; i < NetworkCount(); ++i) {
    bool connected = false;
    Guard("GetStatus", [&] {
      if (INetwork* network = Network(i))
        connected = network->GetStatus() != psOffline;
    });
    if (connected)
      return true;
  }
  return false;
}

int THostCore::TrayStateIndex()
{
  // Waiting messages take precedence: one message with every network offline still gives 3.
  return FMessageList.Total() > 0 ? 3 : AnyNetworkConnected() ? 2 : 0;
}

void THostCore::RefreshContacts()
{
  AddConsoleLine("Actualisation des contacts...");
  HostLog(0, "Actualisation des contacts");
  for (int i = 0; i < NetworkCount(); ++i) {
    Guard("RefreshContacts", [&] {
      INetwork* network = Network(i);
      // A missing network counts as having 0 groups, and a negative count is clamped to 0 before
      // it reaches the tree.
      const int groups = network ? network->GetGroupCount() : 0;
      if (FParts.Tree)
        FParts.Tree->SetChildCount(i, groups < 0 ? 0 : groups);
    });
  }
  AddConsoleLine("OK");
  AddConsoleLine("Actualisation des fenêtres...");
}
