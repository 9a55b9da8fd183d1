// The open-chat request from another program, and the plug-in menu items.
#include <cstring>

#include "api/OpenChat.h"
#include "host/HostCore.h"
#include "host/HostLog.h"
#include "platform/base/Exception.h"
#include "platform/base/Format.h"
#include "platform/base/ModuleLoader.h"
#include "platform/base/SysConsts.h"
#include "platform/win/window/Messages.h"

namespace {

// Logs a failure of the request at level 1 and raises it: the user hears of
// it from the application's error handling, as of any failed command.
[[noreturn]] void Refuse(const std::string& Place, const std::string& Failure)
{
  HostLog(1, Place + " : " + Failure);
  throw Exception(Failure);
}

}  // namespace

bool THostCore::HandleCopyData(const COPYDATASTRUCT& Data)
{
  // Any process may send this, with any tag: only a whole record is read.
  if (Data.cbData < sizeof(OpenChatRequest) || !Data.lpData) {
    HostLog(1, "Demande d'ouverture de conversation ignorée (format inconnu)");
    return false;
  }
  OpenChatRequest request;
  std::memcpy(&request, Data.lpData, sizeof request);
  const std::string name = request.Network.str();
  const int index = ProtocolIndex(name);
  INetwork* network = Network(index);
  if (!network) {
    HostLog(1, "ProtocolIndex(" + name + ") : aucun réseau chargé de ce nom");
    throw EListError(Format(SListIndexError, index));
  }
  // A plug-in that fails (or knows no such address) leaves the key empty: a
  // window for no contact would open, from which every send fails.
  UserID key;
  std::string failure;
  if (!RunGuarded([&] { network->AddressToUserID(&key, &request.Address); }, failure))
    Refuse("AddressToUserID", failure);
  if (key.empty())
    Refuse("AddressToUserID", "Le réseau " + name + " ne connaît pas l'adresse " + request.Address.str());
  if (!FManager)
    Refuse("NewMessageFromMe", "Gestionnaire de fenêtre non chargé");
  if (!RunGuarded([&] { FManager->NewMessageFromMe(&key); }, failure))
    Refuse("NewMessageFromMe", failure);
  return true;
}

void THostCore::AddNetworkMenuItem(int Tag, HMODULE Module, const char* ProcName, const std::string& Caption)
{
  auto proc = reinterpret_cast<TPlugItemProc>(GetProcAddress(Module, ProcName));
  if (!FParts.Menus || !FParts.Menus->AddPluginMenuItem(Tag, proc, Caption))
    AddConsoleLine("Erreur de creation de menu");
}

void THostCore::AddPopupItem(HMODULE Module, const char* ProcName, const std::string& Caption, bool Visible)
{
  auto proc = reinterpret_cast<TPlugItemProc>(GetProcAddress(Module, ProcName));
  if (FParts.Menus)
    FParts.Menus->AddPopupMenuItem(proc, Caption, Visible);
}
