#include <algorithm>
#include <functional>
#include <sys/stat.h>

#include "tests/host/HostHarness.h"

// Plug-ins load once the chat library is bound.
class Loader : public THostHarness {
public:
  Loader() { PutChatLibrary(); }
};

TEST_F(Loader, LoadsANetworkInTheOrderItsSlotsExpect)
{
  Put("testnet.net");
  ITestNetworkControl* net = Net();
  net->SetModel(OneGroup("Réseau test", {"Bob"}));
  THostCore& host = Started();

  ASSERT_EQ(host.NetworkCount(), 1);
  EXPECT_EQ(host.NetworkNames(), std::vector<std::string>{"Réseau test"});
  EXPECT_EQ(net->Journal(), (std::vector<std::string>{"CreateNetwork", "GetName", "GetName", "SetIndex(0)",
                                                      "SetModule(own)", "Start"}));
  EXPECT_EQ(Window.MenuCalls, (std::vector<std::string>{"AddNetworkMenu(0)", "AddConfigureItem(0)"}));
  ASSERT_EQ(Window.Menus.size(), 1u);
  EXPECT_EQ(Window.Menus[0].second, "Réseau test");
  EXPECT_EQ(Window.RootCount, 1);
  EXPECT_EQ(Window.Console, (std::vector<std::string>{"Windows XP détecté... Utilisations des packs d'images XP possible",
                                                      "Connexion avec le gestionnaire de fenêtre...",
                                                      "Chargement des plug-ins Réseaux...",
                                                      "Chargement des plug-ins Messages..."}));
  EXPECT_TRUE(Logged("Chargement des plug-in réseaux", 0));
  EXPECT_TRUE(Logged("Chargement des plug-ins messages", 0));
}

// Each broken plug-in costs console lines, word for word, and nothing else:
// the good plug-in beside it still loads, and nothing of the broken one stays.
TEST_F(Loader, RefusesEachBrokenPlugInWithItsText)
{
  struct Case {
    const char* name;
    std::function<void(Loader&)> put;
    std::vector<std::string> lines;
  } cases[] = {
      {"not a module", [](Loader& t) { t.PutFile("abimé.net", "ceci n'est pas un module"); },
       {"Erreur avec le fichier abimé.net", "Impossible de charger la DLL"}},
      {"no entry", [](Loader& t) { t.Put("testnet_nocreate.net"); },
       {"Erreur avec le fichier testnet_nocreate.net", "Ce n'est pas un plugin Réseaux Corvane 2.1"}},
      {"entry gives nothing",
       [](Loader& t) {
         t.Put("testnet.net", "vide.net");
         t.Net("vide.net")->SetFailing("CreateNetwork", true);
       },
       {"Erreur avec le fichier vide.net", "Le plug-in n'a pas pu être initialisé"}},
      {"failure let out of GetName",
       [](Loader& t) {
         t.Put("testnet_leaky.net", "nom.net");
         t.Net("nom.net")->SetFailing("GetName", true);
       },
       {"Erreur avec le fichier nom.net", "Échec simulé de GetName"}},
      {"a named pipe", [](Loader& t) { ASSERT_EQ(::mkfifo((t.Folder + "tuyau.net").c_str(), 0600), 0); },
       {"Erreur avec le fichier tuyau.net", "Impossible de charger la DLL"}},
      {"processor not a module", [](Loader& t) { t.PutFile("abimé.mp", "rien"); },
       {"Plug-in Message impossible à charger"}},
      {"processor a named pipe", [](Loader& t) { ASSERT_EQ(::mkfifo((t.Folder + "tuyau.mp").c_str(), 0600), 0); },
       {"Plug-in Message impossible à charger"}},
      {"processor without entry", [](Loader& t) { t.Put("testmp_nocreate.mp"); },
       {"Plug-in Message impossible à charger"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh host and folder per case.
    Core.reset();
    Window = TWindowRecorder();
    for (auto& entry : std::filesystem::directory_iterator(Folder))
      std::filesystem::remove(entry.path());
    PutChatLibrary();
    Put("testnet.net", "zz_bon.net");
    Put("testmp.mp", "zz_bon.mp");
    c.put(*this);
    THostCore& host = Started();

    // From the network plug-ins' heading on (the lines before it say how
    // the start-up went).
    const std::string heading = "Chargement des plug-ins Réseaux...";
    std::vector<std::string> plugInLines(std::find(Window.Console.begin(), Window.Console.end(), heading),
                                         Window.Console.end());
    std::vector<std::string> expected{heading};
    const bool network = c.lines.size() == 2;
    if (network) {
      expected.insert(expected.end(), c.lines.begin(), c.lines.end());
      expected.push_back("Chargement des plug-ins Messages...");
    } else {
      expected.push_back("Chargement des plug-ins Messages...");
      expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    }
    EXPECT_EQ(plugInLines, expected);
    // The good ones still load, and the refused network left no submenu,
    // name or list entry behind: indexes stay parallel.
    EXPECT_EQ(host.NetworkCount(), 1);
    EXPECT_EQ(host.NetworkNames().size(), 1u);
    EXPECT_EQ(Window.Menus.size(), 1u);
    EXPECT_EQ(Window.Menus[0].first, 0);
    EXPECT_EQ(Window.RootCount, 1);
    EXPECT_EQ(host.ProcessorCount(), 1);
    EXPECT_EQ(Window.ProcessorLines.size(), 1u);
  }
}

TEST_F(Loader, ANetworkThatFailsBeforeItsNameIsListedIsReleasedAndTheNextTakesItsIndex)
{
  Put("testnet_leaky.net", "a.net");
  Put("testnet.net", "b.net");
  ITestNetworkControl* broken = Net("a.net");
  ITestNetworkControl* good = Net("b.net");
  // The second GetName, for the list of names, comes after the holder and
  // its submenu are in place.
  broken->SetFailing("GetName#2", true);
  THostCore& host = Started();

  EXPECT_EQ(broken->LiveObjects(), 0);
  EXPECT_EQ(Window.MenuCalls, (std::vector<std::string>{"AddNetworkMenu(0)", "RemoveNetworkMenu(0)",
                                                        "AddNetworkMenu(0)", "AddConfigureItem(0)"}));
  std::vector<std::string> journal = good->Journal();
  EXPECT_NE(std::find(journal.begin(), journal.end(), "SetIndex(0)"), journal.end());
  EXPECT_EQ(host.NetworkCount(), 1);
  EXPECT_EQ(host.NetworkNames(), std::vector<std::string>{"TestNet"});
}

// Once the holder, its name and its submenu are in place, a failing step
// (let out of the plug-in, or caught inside it) costs the console lines and
// the network stays, with its submenu and its index.
TEST_F(Loader, AStartThatFailsKeepsTheNetwork)
{
  // Each variant under a name of its own: a module stays loaded by name.
  const std::pair<const char*, const char*> variants[] = {{"testnet_leaky.net", "a_fuit.net"},
                                                          {"testnet_startfails.net", "a_echoue.net"}};
  for (const auto& [variant, name] : variants) {
    SCOPED_TRACE(variant);
    Core.reset();
    Window = TWindowRecorder();
    for (auto& entry : std::filesystem::directory_iterator(Folder))
      std::filesystem::remove(entry.path());
    PutChatLibrary();
    Put(variant, name);
    Put("testnet.net", "b.net");
    Net(name)->SetFailing("Start", true);
    THostCore& host = Started();

    EXPECT_EQ(host.NetworkCount(), 2);
    EXPECT_EQ(host.NetworkNames().size(), 2u);
    EXPECT_EQ(Window.MenuCalls, (std::vector<std::string>{"AddNetworkMenu(0)", "AddConfigureItem(0)",
                                                          "AddNetworkMenu(1)", "AddConfigureItem(1)"}));
    EXPECT_EQ(Window.RootCount, 2);
    const bool leaked = std::string(variant) == "testnet_leaky.net";
    const std::vector<std::string> failureLines{"Erreur avec le fichier " + std::string(name),
                                                "Échec simulé de Start"};
    EXPECT_EQ(std::search(Window.Console.begin(), Window.Console.end(), failureLines.begin(), failureLines.end()) !=
                  Window.Console.end(),
              leaked);
    if (!leaked) {
      EXPECT_TRUE(Logged("Start : Échec simulé de Start", 1));
    }
  }
}

TEST_F(Loader, ProcessorsGetUntickedLinesInSearchOrder)
{
  Put("testmp.mp", "a.mp");
  Put("testmp.mp", "b.mp");
  THostCore& host = Started();
  ASSERT_EQ(host.ProcessorCount(), 2);
  EXPECT_EQ(Window.ProcessorLines,
            (std::vector<std::pair<std::string, bool>>{{"Préfixe de test", false}, {"Préfixe de test", false}}));
}

TEST_F(Loader, WithoutAnyPlugInTheToolbarTreeAndPanelStayEmpty)
{
  THostCore& host = Started();
  EXPECT_EQ(host.NetworkCount(), 0);
  EXPECT_EQ(host.ProcessorCount(), 0);
  EXPECT_EQ(Window.RootCount, 0);
  EXPECT_TRUE(Window.MenuCalls.empty());
  EXPECT_TRUE(Window.ProcessorLines.empty());
}

// Any failure of the start-up itself (not of one plug-in) is the warning
// that ends the program, and nothing is loaded after it.
TEST_F(Loader, AFailingStartUpStepIsWarnedAndLoadsNothingMore)
{
  Put("testnet.net");
  Put("testmp.mp");
  Window.FailRootCount = true;
  EXPECT_FALSE(Host().Start());
  EXPECT_EQ(Window.Warnings, std::vector<std::string>{"Échec simulé de l'arbre"});
  EXPECT_TRUE(Logged("Échec simulé de l'arbre", 1));
  EXPECT_EQ(Window.Console.back(), "Chargement des plug-ins Réseaux...");
  EXPECT_EQ(Host().ProcessorCount(), 0);
}
