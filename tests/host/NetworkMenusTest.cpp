// The networks' submenus on a real themed toolbar: the fixed items and what
// they do, the plug-in items and their procedures, connect-all and
// disconnect-all, and the submenus freed at shut-down.
#include "HostControls.h"

namespace {

// Fixture with two copies of the test network, a.net as network 0 and b.net as network 1, both
// started. The journals and tray indexes are cleared last, so each test sees only the calls its
// own clicks cause.
class NetworkMenus : public THostControls {
public:
  NetworkMenus()
  {
    PutChatLibrary();
    // The same plug-in is put under two names, and each copy is then controlled through its own
    // file name.
    Put("testnet.net", "a.net");
    Put("testnet.net", "b.net");
    Chat()->Reset();
    TTestNetworkModel first = TwoGroups("Net", psOnline);
    first.Author = "Me";
    Net("a.net")->SetModel(first);
    // The first network adds its own item while it starts.
    TTestHostCall item;
    item.Kind = TTestHostCall::AddNetworkMenuItem;
    item.Text = "Mon item";
    Net("a.net")->OnSlot("Start", item);
    Net("b.net")->SetModel(TwoGroups("Autre", psOnline));
    BoundStarted();
    Net("a.net")->ClearJournal();
    Net("b.net")->ClearJournal();
    Window.TrayIndexes.clear();
  }
  // Returns the first item whose caption matches, or nullptr when the network has no submenu or
  // nothing matches.
  TTBCustomItem* Item(int Network, const std::string& Caption)
  {
    TTBCustomItem* menu = Menus->NetworkMenu(Network);
    for (int i = 0; menu && i < menu->Count(); ++i)
      if (menu->Items(i)->Caption() == Caption)
        return menu->Items(i);
    return nullptr;
  }
  // An ASSERT inside a void helper ends only the helper when it fails, not the calling test.
  void Click(int Network, const std::string& Caption)
  {
    TTBCustomItem* item = Item(Network, Caption);
    ASSERT_NE(item, nullptr) << Caption;
    item->Click();
  }
  void SetStatus(const char* File, PresenceStatus Status)
  {
    TTestNetworkModel model = Net(File)->Model();
    model.Status = Status;
    Net(File)->SetModel(model);
  }
};

}  // namespace

TEST_F(NetworkMenus, EachNetworkHasItsSubmenuWithTheFixedItemsThenConfigureThenItsOwn)
{
  ASSERT_EQ(Toolbar->Items()->Count(), 2);
  TTBCustomItem* menu = Toolbar->Items()->Items(0);
  EXPECT_EQ(menu->Caption(), "Net");
  // Each submenu's Tag is its network's index.
  EXPECT_EQ(menu->Tag(), 0);
  EXPECT_EQ(Toolbar->Items()->Items(1)->Caption(), "Autre");
  EXPECT_EQ(Toolbar->Items()->Items(1)->Tag(), 1);
  EXPECT_EQ(menu->DisplayMode(), nbdmImageAndText);
  // Fixed items carry tag -1 and the plug-in's own item carries -2. The image order differs from
  // the caption order for Invisible and Ne pas déranger.
  struct Expected {
    const char* caption;
    int image;
    long tag;
  } items[] = {{"Déconnecter", 0, -1}, {"Connecter", 1, -1},       {"Loin", 2, -1}, {"Très loin", 3, -1},
               {"Ne pas déranger", 5, -1}, {"Invisible", 4, -1}, {"", -1, -1},   {"Infos...", 6, -1},
               {"Configurer...", 7, -1}, {"Mon item", -1, -2}};
  ASSERT_EQ(menu->Count(), int(std::size(items)));
  for (int i = 0; i < menu->Count(); ++i) {
    EXPECT_EQ(menu->Items(i)->Caption(), items[i].caption) << i;
    EXPECT_EQ(menu->Items(i)->ImageIndex(), items[i].image) << i;
    EXPECT_EQ(menu->Items(i)->Tag(), items[i].tag) << i;
  }
  // Index 6 has to be a real separator item, not just an item with an empty caption.
  EXPECT_NE(dynamic_cast<TTBSeparatorItem*>(menu->Items(6)), nullptr);
  EXPECT_TRUE(Logged("Creation du menu de Net", 0));
  EXPECT_TRUE(Logged("affichage du menu", 0));
}

// Only "Déconnecter" changes the submenu's image; the other status items
// leave it to the plug-in's next refresh.
TEST_F(NetworkMenus, StatusItemsSetTheStatusAndOnlyDisconnectChangesTheSubmenusImage)
{
  const int image = Menus->NetworkMenu(0)->ImageIndex();
  // Each status item's first call to the plug-in is SetStatus with its number, and the submenu's
  // image stays as it was.
  struct Case {
    const char* caption;
    const char* call;
  } cases[] = {{"Connecter", "SetStatus(1)"}, {"Loin", "SetStatus(2)"}, {"Très loin", "SetStatus(3)"},
               {"Ne pas déranger", "SetStatus(5)"}, {"Invisible", "SetStatus(4)"}};
  for (const Case& c : cases) {
    Net("a.net")->ClearJournal();
    Click(0, c.caption);
    std::vector<std::string> journal = Net("a.net")->Journal();
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front(), c.call) << c.caption;
    EXPECT_EQ(Menus->NetworkMenu(0)->ImageIndex(), image) << c.caption;
  }
  // This guard ensures the reported status differs from the current image; otherwise the check
  // after Déconnecter could not show the image changing.
  ASSERT_NE(Net("a.net")->Model().Status, image) << "the plug-in reports a status the image does not show";
  Click(0, "Déconnecter");
  // Déconnecter sets the image from the status the plug-in reports.
  EXPECT_EQ(Menus->NetworkMenu(0)->ImageIndex(), Net("a.net")->Model().Status);
  EXPECT_TRUE(Logged("Click sur connecter", 0));
  // A single tray update follows, reading connected (2).
  EXPECT_EQ(Window.TrayIndexes, (std::vector<int>{2}));
}

TEST_F(NetworkMenus, ConnectShowsTheWaitingTrayWhileMessagesWait)
{
  // A message waiting from b.net turns the tray after Connecter into the waiting image 3.
  TTestHostCall message;
  message.Kind = TTestHostCall::ReceiveMessage;
  message.Key = "0;0;0";
  message.Text = "bonjour";
  ASSERT_TRUE(Net("b.net")->CallHost(message));
  Click(0, "Connecter");
  EXPECT_EQ(Window.TrayIndexes.back(), 3);
}

TEST_F(NetworkMenus, DisconnectShowsOfflineOnlyWhenEveryNetworkIs)
{
  SetStatus("a.net", psOffline);
  Click(0, "Déconnecter");
  EXPECT_EQ(Net("a.net")->Journal().front(), "Disconnect");
  EXPECT_EQ(Menus->NetworkMenu(0)->ImageIndex(), psOffline);
  // No tray update is sent while b.net still reports being online.
  EXPECT_TRUE(Window.TrayIndexes.empty()) << "the second network is still connected";
  SetStatus("b.net", psOffline);
  Click(1, "Déconnecter");
  // Once both networks report offline, the disconnect sends offline (0).
  EXPECT_EQ(Window.TrayIndexes, (std::vector<int>{0}));
}

TEST_F(NetworkMenus, InfosAndConfigure)
{
  Click(0, "Infos...");
  // The dialog text joins the name, version and author, separated by CRLFs.
  EXPECT_EQ(Info.Texts, (std::vector<std::string>{"Plugin: Net\r\n\r\nVersion: 3\r\nAuteur: Me"}));
  Click(1, "Configurer...");
  EXPECT_EQ(Net("b.net")->Journal(), (std::vector<std::string>{"Configure"}));
  EXPECT_TRUE(Logged("Click sur Configurer...", 0));
}

// A plug-in whose failures leave its module.
class NetworkMenusHostile : public THostControls {
public:
  // Uses the leaky plug-in with one network, whose slots can be made to fail one at a time.
  NetworkMenusHostile()
  {
    PutChatLibrary();
    Put("testnet_leaky.net");
    Net("testnet_leaky.net")->SetModel(TwoGroups("Net", psOnline));
    BoundStarted();
  }
};

TEST_F(NetworkMenusHostile, InfosOfAPlugInFailingOnOneAnswerShowNoDialog)
{
  // Each slot fails for one click on "Infos..." (item 7) and is restored right after, so every
  // pass fails only the slot it names.
  for (const char* slot : {"GetVersion", "GetAuthor"}) {
    Info.Texts.clear();
    Net("testnet_leaky.net")->SetFailing(slot, true);
    TTBCustomItem* menu = Menus->NetworkMenu(0);
    ASSERT_NE(menu, nullptr);
    menu->Items(7)->Click();
    Net("testnet_leaky.net")->SetFailing(slot, false);
    // A failing slot suppresses the dialog and is logged instead.
    EXPECT_TRUE(Info.Texts.empty()) << slot << ": not a part of the dialog";
    EXPECT_TRUE(Logged(std::string("Infos : Échec simulé de ") + slot, 1));
  }
}

TEST_F(NetworkMenus, PlugInItemsCallTheirProcedureAndUnknownTagsOrProceduresAreHandled)
{
  Click(0, "Mon item");
  EXPECT_EQ(Net("a.net")->Journal(), (std::vector<std::string>{"TestProc"}));

  // Tag 7 names neither loaded network, since only 0 and 1 exist, so the host writes an error to
  // the console.
  TTestHostCall item;
  item.Kind = TTestHostCall::AddNetworkMenuItem;
  item.Tag = 7;
  item.Text = "Perdu";
  ASSERT_TRUE(Net("b.net")->CallHost(item));
  EXPECT_EQ(Window.Console.back(), "Erreur de creation de menu");

  // Tag 1 is b.net, but the procedure name exists nowhere; the item is still created, and clicking
  // it calls nothing.
  item.Tag = 1;
  item.ProcName = "NoSuchExport";
  item.Text = "Sans procédure";
  ASSERT_TRUE(Net("b.net")->CallHost(item));
  Click(1, "Sans procédure");  // does nothing
  EXPECT_EQ(Item(1, "Sans procédure")->Tag(), PluginItemTag);
}

TEST_F(NetworkMenus, ShutDownFreesEverySubmenu)
{
  // Shutdown removes both submenus from the toolbar and logs each removal.
  Core->Shutdown();
  EXPECT_EQ(Toolbar->Items()->Count(), 0);
  EXPECT_TRUE(Logged("Effacement du menuItem n°1", 0));
}

// A plug-in's status refresh: each submenu shows what its network reports,
// and the tray says "connected" only when a network is.
TEST_F(NetworkMenus, ARefreshOfTheStatusesShowsEachNetworksAndConnectedOnlyWhenOneIs)
{
  // The tray list holds 2 when either network is not offline, and stays empty, with no update at
  // all, when both are offline.
  struct Case {
    PresenceStatus a, b;
    std::vector<int> tray;
  } cases[] = {{psOffline, psOffline, {}}, {psOffline, psAway, {2}}, {psInvisible, psOffline, {2}}};
  TTestHostCall refresh;
  refresh.Kind = TTestHostCall::RefreshStatus;
  for (const Case& c : cases) {
    // Packs both statuses into one trace number as tens and units; for example, statuses 1 and 3
    // give 13.
    SCOPED_TRACE(int(c.a) * 10 + int(c.b));
    SetStatus("a.net", c.a);
    SetStatus("b.net", c.b);
    Window.TrayIndexes.clear();
    // The refresh comes from b.net alone, yet both submenus take their network's status.
    ASSERT_TRUE(Net("b.net")->CallHost(refresh));
    EXPECT_EQ(Menus->NetworkMenu(0)->ImageIndex(), c.a);
    EXPECT_EQ(Menus->NetworkMenu(1)->ImageIndex(), c.b);
    EXPECT_EQ(Window.TrayIndexes, c.tray);
  }
}
