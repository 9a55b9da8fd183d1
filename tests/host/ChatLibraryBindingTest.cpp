/*
 * Checks how the host binds the chat library that it copies in as tessel.so, through TDlgsManager
 * and THostCore. A missing file or a missing entry makes the manager's constructor throw with the
 * warning text and leave the module unloaded. A failing InitManager leaves the load count where it
 * was. A failed binding at start-up stops before any plug-in is loaded, and the shut-down still
 * runs whole. Unbinding keeps messages waiting, rebinding runs EndManager then InitManager again,
 * and a failing EndManager is logged while the library is still freed.
 */
#include <algorithm>

#include "host/DlgsManager.h"
#include "tests/host/HostHarness.h"

using ChatLibraryBinding = THostHarness;

TEST_F(ChatLibraryBinding, RefusesAnIncompleteLibraryWithItsTextAndUnloadsIt)
{
  struct Case {
    const char* built;  // nullptr: no file at all
    std::string text;
  } cases[] = {
      {nullptr, "Impossible de charger la Gestionnaire\r\nLe fichier tessel.so est manquant !"},
      {"faketessel_noupdatenick.so", "Impossible de charger la Gestionnaire\r\nLa procedure UpdateNick n'existe pas"},
      // Two entries missing: the first looked up is named.
      {"faketessel_noend.so", "Impossible de charger la Gestionnaire\r\nLa procedure EndManager n'existe pas"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Removing the copy first means the case without a built file really finds none, whatever an
    // earlier case put there.
    std::filesystem::remove(Folder + "tessel.so");
    if (c.built)
      PutChatLibrary(c.built);
    try {
      // Constructing must throw, so reaching the next line means the incomplete library was
      // accepted.
      TDlgsManager manager(ChatLibraryFileName);
      ADD_FAILURE() << "bound";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.text);
    }
    // GetModuleHandle gives null only once no load of the file remains, so this proves the refused
    // library was unloaded and not just left aside.
    EXPECT_EQ(GetModuleHandle((Folder + "tessel.so").c_str()), nullptr);
  }
}

TEST_F(ChatLibraryBinding, AFailingInitManagerLeavesNothingLoaded)
{
  PutChatLibrary();
  IFakeTesselControl* chat = Chat();
  chat->SetFailing("InitManager", true);
  HMODULE module = GetModuleHandle((Folder + "tessel.so").c_str());
  // Chat() has already loaded the module once through the harness, so the failed binding must
  // bring the count back to exactly this value.
  const int loads = GetModuleLoadCount(module);
  EXPECT_THROW(TDlgsManager manager(ChatLibraryFileName), Exception);
  EXPECT_EQ(GetModuleLoadCount(module), loads);
}

// The program ends once the warning is read: nothing is loaded or started
// for it, and the closing step still runs whole.
TEST_F(ChatLibraryBinding, AFailedBindingEndsTheStartUpBeforeAnyPlugIn)
{
  Put("testnet.net");
  Put("testmp.mp");
  THostCore& host = Host();
  // No chat library was put in the folder, so Start must report failure and the warning is the
  // missing-file text.
  EXPECT_FALSE(host.Start());
  const std::string text = "Impossible de charger la Gestionnaire\r\nLe fichier tessel.so est manquant !";
  EXPECT_EQ(Window.Warnings, std::vector<std::string>{text});
  EXPECT_TRUE(Logged(text, 1));
  // The console's last line is the connection step, which shows that no later start-up step
  // printed anything.
  EXPECT_EQ(Window.Console.back(), "Connexion avec le gestionnaire de fenêtre...");
  EXPECT_FALSE(host.ChatLibraryBound());
  EXPECT_EQ(host.NetworkCount(), 0);
  EXPECT_EQ(host.ProcessorCount(), 0);
  EXPECT_TRUE(Window.MenuCalls.empty());
  EXPECT_TRUE(Window.ProcessorLines.empty());
  EXPECT_EQ(GetModuleHandle((Folder + "testnet.net").c_str()), nullptr);
  EXPECT_EQ(GetModuleHandle((Folder + "testmp.mp").c_str()), nullptr);
  EXPECT_FALSE(Logged("Chargement des plug-in réseaux"));

  // The log is cleared so the comparison below sees only the shut-down's own lines.
  Debug.Lines.clear();
  host.Shutdown();
  const std::vector<std::string> closing{"Fermeture de la feuille...", "Liberation des plug-ins réseaux",
                                         "Liberation des plug-ins Messages", "Liberation du gestionnaire de message",
                                         "Déchargement terminé"};
  EXPECT_EQ(LogTexts(), closing);
  // Level 1 lines are the error lines, and the closing step must add none.
  EXPECT_TRUE(LogTexts("corvane.exe", 1).empty());
}

// Unbound from the Debug menu, the host keeps working: messages wait
// instead of being lost, and opening a contact or a nick change is a log line.
TEST_F(ChatLibraryBinding, WithoutTheLibraryMessagesWait)
{
  PutChatLibrary();
  Put("testnet.net");
  THostCore& host = Started();
  host.UnbindChatLibrary();
  // The message arrives while no manager is bound, so it can only be counted in the message list.
  host.ReceiveMessage(UserID("0;0;0"), 45000.0, "salut", mkText);
  EXPECT_EQ(host.MessageList().Count(UserID("0;0;0")), 1);
  // Opening a contact while unbound gives 0, and the message counted above stays waiting.
  EXPECT_EQ(host.OpenContact(UserID("0;0;0")), 0);
  host.UpdateNick(UserID("0;0;0"), ShortString("Bob"));
  EXPECT_TRUE(Logged("Gestionnaire de fenêtre non chargé : 0;0;0", 1));
}

TEST_F(ChatLibraryBinding, UnbindingAndRebindingRestartsTheManager)
{
  PutChatLibrary();
  IFakeTesselControl* chat = Chat();
  THostCore& host = Started();
  ASSERT_TRUE(host.ChatLibraryBound());
  EXPECT_NE(chat->Host(), nullptr);
  host.UnbindChatLibrary();
  EXPECT_FALSE(host.ChatLibraryBound());
  EXPECT_EQ(chat->Host(), nullptr);
  std::string failure;
  EXPECT_TRUE(host.BindChatLibrary(failure));
  // EndManager, called by the unbinding, comes between the two InitManager calls.
  EXPECT_EQ(chat->Journal(), (std::vector<std::string>{"InitManager", "EndManager", "InitManager"}));
  EXPECT_TRUE(Logged("Déchargement du gestionnaire de fenêtre", 0));
}

TEST_F(ChatLibraryBinding, AFailingEndManagerIsLoggedAndTheLibraryStillGoes)
{
  PutChatLibrary();
  IFakeTesselControl* chat = Chat();
  THostCore& host = Started();
  // The failure is set only after the start, so the first InitManager still succeeds.
  chat->SetFailing("EndManager", true);
  HMODULE module = GetModuleHandle((Folder + "tessel.so").c_str());
  host.UnbindChatLibrary();
  EXPECT_EQ(GetModuleLoadCount(module), 1);  // only the test's own load remains
  auto errors = LogTexts("corvane.exe", 1);
  // Asserting first keeps the two indexed reads below inside the vector.
  ASSERT_GE(errors.size(), 2u);
  EXPECT_EQ(errors[errors.size() - 2], "Gestionnaire de fenêtre - Unload");
  EXPECT_EQ(errors.back(), "Échec simulé de EndManager");
}
