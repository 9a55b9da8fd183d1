/*
 * Builds and drives one submenu per network on the network toolbar, plus the plug-ins' items on
 * the tray popup. Each network submenu carries its network index in its Tag. NetworkMenu finds a
 * submenu by scanning the toolbar's items, and a click finds its network through the parent
 * submenu's Tag (NetworkOfItem). Attach must run before clicks can reach a network: OnNetworkOf
 * does nothing while the core is null. Calls into plug-ins run under RunGuarded, and failures are
 * logged rather than passed on.
 */
#include "host/NetworkMenus.h"

#include "controls/themes/TBWItems.h"
#include "controls/toolbar/TBPopupMenu.h"
#include "host/HostCore.h"
#include "host/HostLog.h"
#include "platform/base/PCharRoutines.h"

namespace {

// The tray shows the real state: waiting messages first, then connected.
int ConnectedTrayIndex(THostCore& Core)
{
  // Example: with 2 waiting messages the index is 3; with none it is 2.
  return Core.MessageList().Total() > 0 ? 3 : 2;
}

}  // namespace

TPlugItem::TPlugItem(TComponent* AOwner) : TXTBCustomItem(AOwner) {}

TNetworkMenus::TNetworkMenus(TComponent* Toolbar, TTBCustomItem* ToolbarItems, TTBPopupMenu* Popup,
                             TObject* MainWindow)
    : FToolbar(Toolbar), FToolbarItems(ToolbarItems), FPopup(Popup), FMainWindow(MainWindow)
{
}

void TNetworkMenus::Attach(THostCore* Core, ITrayIcon* Tray, IInfoDialog* Info)
{
  // Until Attach runs, network clicks do nothing and the tray is never updated.
  FCore = Core;
  FTray = Tray;
  FInfo = Info;
}

TTBCustomItem* TNetworkMenus::NetworkMenu(int Index) const
{
  // Returns the first direct item whose Tag equals Index, or null when there is no toolbar item
  // list or no match.
  for (int i = 0; FToolbarItems && i < FToolbarItems->Count(); ++i)
    if (FToolbarItems->Items(i)->Tag() == Index)
      return FToolbarItems->Items(i);
  return nullptr;
}

void TNetworkMenus::AddNetworkMenu(int Index, const std::string& Caption)
{
  auto* subMenu = new TTBWSubmenuItem(FToolbar);
  // If any step throws before the Add, the new submenu is deleted and the exception rethrown, so
  // no half-built menu stays on the toolbar.
  try {
    subMenu->SetCaption(Caption);
    subMenu->SetImageIndex(0);
    subMenu->SetTag(Index);
    CreateSubMenu(subMenu);
    subMenu->SetDisplayMode(nbdmImageAndText);
    FToolbarItems->Add(subMenu);
  } catch (...) {
    delete subMenu;
    throw;
  }
}

TTBCustomItem* TNetworkMenus::NewFixedItem(const char* Caption, int Image, void (TNetworkMenus::*Click)(TObject*))
{
  auto* item = new TTBWCustomItem(FToolbar);
  item->SetCaption(Caption);
  item->SetImageIndex(Image);
  // The item's own Tag is FixedItemTag. Its network is read from the parent submenu's Tag, not
  // from the item.
  item->SetTag(FixedItemTag);
  item->OnClick = TNotifyEvent(this, Click);
  return item;
}

void TNetworkMenus::CreateSubMenu(TTBCustomItem* SubMenu)
{
  HostLog(0, "Creation du menu de " + SubMenu->Caption());
  std::string failure;
  // All items are created before any is added, so a failure while creating them adds none. The
  // failure is logged with the submenu's caption.
  if (!RunGuarded([&] {
        // "Ne pas déranger" comes before "Invisible" although their images
        // are 5 and 4: the menu follows how often people choose them.
        TTBCustomItem* items[] = {
            NewFixedItem("Déconnecter", 0, &TNetworkMenus::DisconnectClick),
            NewFixedItem("Connecter", 1, &TNetworkMenus::ConnectClick),
            NewFixedItem("Loin", 2, &TNetworkMenus::AwayClick),
            NewFixedItem("Très loin", 3, &TNetworkMenus::NotAvailableClick),
            NewFixedItem("Ne pas déranger", 5, &TNetworkMenus::DoNotDisturbClick),
            NewFixedItem("Invisible", 4, &TNetworkMenus::InvisibleClick),
            new TTBWSeparatorItem(FToolbar),
            NewFixedItem("Infos...", 6, &TNetworkMenus::mnuInfosNetWorkClick),
        };
        // The separator does not go through NewFixedItem, so it gets the fixed tag here.
        items[6]->SetTag(FixedItemTag);
        HostLog(0, "affichage du menu");
        for (TTBCustomItem* item : items)
          SubMenu->Add(item);
      }, failure))
    HostLog(1, "CreateSubMenu(" + SubMenu->Caption() + ")");
}

void TNetworkMenus::AddConfigureItem(int Index)
{
  TTBCustomItem* subMenu = NetworkMenu(Index);
  if (!subMenu)
    return;
  // Added after "Infos...", with image 7.
  subMenu->Add(NewFixedItem("Configurer...", 7, &TNetworkMenus::ConfigureClick));
}

void TNetworkMenus::RemoveNetworkMenu(int Index)
{
  // The submenu goes with every item in it, the plug-in's included.
  delete NetworkMenu(Index);
}

bool TNetworkMenus::AddPluginMenuItem(int Tag, TPlugItemProc Proc, const std::string& Caption)
{
  TTBCustomItem* subMenu = NetworkMenu(Tag);
  // A negative Tag, or one with no matching submenu, is refused with false and nothing is created.
  if (Tag < 0 || !subMenu)
    return false;
  auto* item = new TPlugItem(FToolbar);
  item->SetCaption(SystemTextToWide(Caption));
  item->SetTag(PluginItemTag);
  item->PluginProc = Proc;
  item->OnClick = TNotifyEvent(this, &TNetworkMenus::PlugItemClick);
  subMenu->Add(item);
  return true;
}

void TNetworkMenus::AddPopupMenuItem(TPlugItemProc Proc, const std::string& Caption, bool Visible)
{
  if (!FPopup)
    return;
  auto* item = new TPlugItem(FPopup);
  item->SetCaption(SystemTextToWide(Caption));
  item->SetTag(PluginItemTag);
  item->PluginProc = Proc;
  item->OnClick = TNotifyEvent(this, &TNetworkMenus::PlugItemClick);
  // Visibility is only set when Visible is true; false leaves the item's default.
  if (Visible)
    item->SetVisible(true);
  FPopup->Items()->Add(item);
}

void TNetworkMenus::SetNetworkImage(int Index, int Image)
{
  if (TTBCustomItem* subMenu = NetworkMenu(Index))
    subMenu->SetImageIndex(Image);
}

void TNetworkMenus::ClearPopup()
{
  if (FPopup)
    FPopup->Items()->Clear();
}

void TNetworkMenus::LinkPopupToNetwork(int Index)
{
  if (FPopup)
    FPopup->SetLinkSubitems(NetworkMenu(Index));
}

void TNetworkMenus::UnlinkPopup()
{
  if (FPopup)
    FPopup->SetLinkSubitems(nullptr);
}

int TNetworkMenus::NetworkOfItem(TObject* Sender) const
{
  auto* item = dynamic_cast<TTBCustomItem*>(Sender);
  TTBCustomItem* subMenu = item ? item->Parent() : nullptr;
  // -1 when the sender is not a menu item, has no parent, or its parent's Tag is negative.
  return subMenu && subMenu->Tag() >= 0 ? int(subMenu->Tag()) : -1;
}

template <class F>
void TNetworkMenus::OnNetworkOf(TObject* Sender, const char* Place, F&& Body)
{
  const int index = NetworkOfItem(Sender);
  INetwork* network = FCore ? FCore->Network(index) : nullptr;
  if (!network)
    return;
  std::string failure;
  if (!RunGuarded([&] { Body(index, *network); }, failure))
    HostLog(1, std::string(Place) + " : " + failure);
}

void TNetworkMenus::SetStatusOf(TObject* Sender, std::int32_t Status)
{
  // The submenu's image is left to the plug-in's next refresh.
  OnNetworkOf(Sender, "SetStatus", [&](int, INetwork& network) { network.SetStatus(Status); });
}

void TNetworkMenus::ConnectClick(TObject* Sender)
{
  HostLog(0, "Click sur connecter");
  OnNetworkOf(Sender, "SetStatus", [&](int, INetwork& network) {
    // Status 1 is requested. The tray changes only if the network reports psOnline right away.
    network.SetStatus(1);
    if (network.GetStatus() == psOnline && FTray)
      FTray->SetIconIndex(ConnectedTrayIndex(*FCore));
  });
}

void TNetworkMenus::DisconnectClick(TObject* Sender)
{
  OnNetworkOf(Sender, "Disconnect", [&](int index, INetwork& network) {
    network.Disconnect();
    // The status the network now reports is used directly as the submenu's image index.
    SetNetworkImage(index, network.GetStatus());
  });
  // Offline only when no network is connected any more.
  if (FCore && FTray && !FCore->AnyNetworkConnected())
    FTray->SetIconIndex(0);
}

void TNetworkMenus::mnuInfosNetWorkClick(TObject* Sender)
{
  std::string text;
  // A plug-in that fails on one of its answers shows no dialog at all
  // rather than a part of one.
  OnNetworkOf(Sender, "Infos", [&](int, INetwork& network) {
    std::string built = "Plugin: " + StrPas(network.GetName()) + "\r\n\r\n";
    built += "Version: " + std::to_string(network.GetVersion()) + "\r\n";
    built += "Auteur: " + StrPas(network.GetAuthor());
    // The text is built in a local string and moved out only once all three answers have come
    // back. A failure therefore leaves it empty, and no dialog is shown.
    text = std::move(built);
  });
  if (!text.empty() && FInfo)
    FInfo->ShowInformation(text);
}

void TNetworkMenus::ConfigureClick(TObject* Sender)
{
  HostLog(0, "Click sur Configurer...");
  OnNetworkOf(Sender, "Configure", [](int, INetwork& network) { network.Configure(); });
}

void TNetworkMenus::PlugItemClick(TObject* Sender)
{
  auto* item = dynamic_cast<TPlugItem*>(Sender);
  if (!item || !item->PluginProc)
    return;
  // Plug-ins written for the host rely on receiving the main window and the
  // item, as the host's own event handlers do.
  std::string failure;
  // The plug-in gets the main window and the clicked item; a throw is logged under
  // "PlugItemClick".
  if (!RunGuarded([&] { item->PluginProc(FMainWindow, item); }, failure))
    HostLog(1, "PlugItemClick : " + failure);
}
