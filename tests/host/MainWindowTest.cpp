// The main window as the program makes it: its start-up console lines, the
// open-chat request delivered as WM_COPYDATA, its View and Debug commands, the
// style menu, the closing order, and a picture of it.
#include <cstring>

#include "api/OpenChat.h"
#include "platform/base/Format.h"
#include "platform/base/SysConsts.h"
#include "controls/themes/TBWAlignmentPanel.h"
#include "controls/themes/TBWDockablePanel.h"
#include "controls/themes/TBWLabel.h"
#include "controls/themes/TBWMultiDock.h"
#include "controls/themes/XTBItems.h"
#include "controls/themes/TBWNexus.h"
#include "controls/themes/XTBToolbars.h"
#include "controls/toolbar/TBCustomItem.h"
#include "controls/utility/controls/UtCheckListBox.h"
#include "controls/toolbar/TBPopupMenu.h"
#include "controls/utility/tray/UtTrayIcon.h"
#include "platform/classes/forms/Screen.h"
#include "platform/classes/stdctrls/Label.h"
#include "platform/win/window/Messages.h"
#include "tests/host/MainWindowHarness.h"

namespace {

// Fixture for the main window tests: each test calls PutProgram and then opens the window through
// the harness, whose destructor frees it again.
class MainWindow : public TMainWindowHarness {
protected:
  // A chat library, one network with the contact "bob" at 0;0;1, one processor.
  void PutProgram()
  {
    // The plug-ins are put before Open because the window loads them while it is made: the
    // start-up test sees the network count and the processor list filled as soon as Open returns.
    PutChatLibrary();
    Put("testnet.net");
    Put("testmp.mp");
    // The model is set after the network is put, and only bob gets an address. The open-chat cases
    // rely on this: "bob" resolves to 0;0;1 and "carole" is unknown to the network.
    TTestNetworkModel model = OneGroup("TestNet", {"alice", "bob"});
    model.Addresses["bob"] = "0;0;1";
    Net()->SetModel(model);
  }
  // Builds the open-chat record on the stack and sends it synchronously, so the record lives for
  // the whole call. Tag and Size default to a whole, valid request, and the cases pass other
  // values to probe how the receiver checks them.
  static LRESULT SendOpenChat(HWND Window, const std::string& Network, const std::string& Address,
                              ULONG_PTR Tag = OpenChatRequestTag, DWORD Size = sizeof(OpenChatRequest))
  {
    OpenChatRequest request;
    request.Network = ShortString(Network);
    request.Address = ShortString(Address);
    // The fields go in the order dwData, cbData, lpData. Size is the byte count the receiver sees,
    // so one byte short exercises the whole-record check.
    COPYDATASTRUCT data{Tag, Size, &request};
    // SendMessage returns the window procedure's result: the cases expect 1 for an opened chat and
    // 0 for a rejected request.
    return SendMessage(Window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
  }
  // Collects the captions of Parent's direct children in order. A separator appears as an empty
  // string, as in the first menu's list.
  std::vector<std::string> ItemCaptions(TTBCustomItem* Parent)
  {
    std::vector<std::string> captions;
    for (int i = 0; i < Parent->Count(); ++i)
      captions.push_back(Parent->Items(i)->Caption());
    return captions;
  }
};

// Each check below runs right after Open, with no Show, so everything it reads is set while the
// window is made.
TEST_F(MainWindow, StartUpWritesItsConsoleLinesInOrderAndFillsThePanels)
{
  PutProgram();
  TcorvaneMain& main = Open();
  EXPECT_EQ(main.Caption(), "Corvane 2.1");
  EXPECT_EQ(main.Width(), 564);
  EXPECT_EQ(main.Height(), 408);
  // Comparing the whole vector checks that the start-up steps wrote their lines in this order and
  // that nothing else reached the console.
  EXPECT_EQ(ConsoleLines(), (std::vector<std::string>{
                                "Windows XP détecté... Utilisations des packs d'images XP possible",
                                "Connexion avec le gestionnaire de fenêtre...",
                                "Chargement des plug-ins Réseaux...",
                                "Chargement des plug-ins Messages...",
                            }));
  // The chat library's first journal entry shows it was initialised before any other call reached
  // it.
  EXPECT_EQ(Chat()->Journal().front(), "InitManager");
  EXPECT_EQ(main.Core().NetworkCount(), 1);
  ASSERT_EQ(main.lstMsgProc()->Items()->Count(), 1);
  EXPECT_EQ(main.lstMsgProc()->Items()->Strings(0), "Préfixe de test");
  EXPECT_FALSE(main.lstMsgProc()->ItemChecked(0)) << "a processor starts unticked";

  // The last step: the style menu under the switcher's theme.
  EXPECT_EQ(main.mnuStyle()->Caption(), u"Default");
  EXPECT_EQ(ItemCaptions(main.mnuStyle()), (std::vector<std::string>{"Default", "OfficeXP", "Stripes"}));
  EXPECT_EQ(main.mnuPacks()->Caption(), u"Classique");
  // The tray image is set only when the window is shown, so IconIndex reads -1 until Show and 0
  // (offline) after it.
  EXPECT_EQ(main.TrayIcon()->IconIndex(), -1) << "no tray image before the window shows";
  main.Show();
  EXPECT_EQ(main.TrayIcon()->IconIndex(), 0);
}

TEST_F(MainWindow, MenuBarHoldsTheFormsItems)
{
  PutProgram();
  TcorvaneMain& main = Open();
  TTBCustomItem* bar = main.MenuBar()->Items();
  EXPECT_EQ(ItemCaptions(bar), (std::vector<std::string>{"Corvane", "Affichage", "Aide", "Debug"}));
  // The empty caption is the separator between the two connect items and "Quitter".
  EXPECT_EQ(ItemCaptions(bar->Items(0)), (std::vector<std::string>{"Se Connecter", "Se Déconnecter", "", "Quitter"}));
  EXPECT_EQ(ItemCaptions(bar->Items(1)),
            (std::vector<std::string>{"Réseaux", "Console", "Plug-Ins", "Afficher directement les messages"}));
  EXPECT_EQ(ItemCaptions(bar->Items(2)), (std::vector<std::string>{"Aide", "A Propos..."}));
  EXPECT_EQ(ItemCaptions(bar->Items(3)), (std::vector<std::string>{"tessel.dll", "Refresh", "TrayIcon"}));
  // The three view items and the library item start checked, matching their parts being shown or
  // bound. The direct-display item starts unchecked, which the view test relies on when its first
  // click turns direct display on.
  for (const char* checked : {"mnuNetWorks", "mnuConsole", "mnuPlugIns", "mnuGestMsg"})
    EXPECT_TRUE(main.MenuItem(checked)->Checked()) << checked;
  EXPECT_FALSE(main.MenuItem("chkDirect")->Checked());
  EXPECT_EQ(main.ConsolePanel()->Caption(), "Console");
  EXPECT_EQ(main.PluginPanel()->Caption(), "Plug-ins");
  EXPECT_EQ(main.DisplayPanel()->Caption(), "Affichage");
  EXPECT_EQ(main.TbNetWorks()->Caption(), "Réseaux");
}

// The window comes back from the tray (hidden, then shown again): the icon
// tells the state as it is, not "offline" over a connected network or
// waiting messages.
TEST_F(MainWindow, ShownAgainTheTrayIconTellsTheStateAsItIs)
{
  PutProgram();
  TcorvaneMain& main = Open();
  main.Show();
  // Tray is the expected icon index after the window comes back: 0 offline, 2 connected, 3
  // connected with a message waiting.
  struct TCase {
    const char* Name;
    PresenceStatus Status;
    bool MessageWaits;
    int Tray;
  } cases[] = {
      {"offline, nothing waits", psOffline, false, 0},
      {"connected, nothing waits", psOnline, false, 2},
      {"connected, a message waits", psOnline, true, 3},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Clearing the message list first keeps a message received in an earlier case from making a
    // later case read as waiting.
    main.Core().MessageList().Clear();
    // Copying the current model and changing only Status keeps the group and bob's address set in
    // PutProgram.
    TTestNetworkModel model = Net()->Model();
    model.Status = c.Status;
    Net()->SetModel(model);
    if (c.MessageWaits) {
      // The network calls into the host as if a message from bob's key had arrived, which puts it
      // in the core's message list.
      TTestHostCall message;
      message.Kind = TTestHostCall::ReceiveMessage;
      message.Key = "0;0;1";
      message.Text = "salut";
      ASSERT_TRUE(Net()->CallHost(message));
    }
    // Hiding and then showing replays the return from the tray, where the icon is worked out again
    // from the current state.
    main.Hide();
    main.Show();
    EXPECT_EQ(main.TrayIcon()->IconIndex(), c.Tray);
  }
}

// The window made as the program makes it (the application's main form): a
// double click on the tray icon hides a shown window and brings back a
// hidden one, whose icon then tells the state as it is (connected here).
TEST_F(MainWindow, ADoubleClickOnTheTrayIconHidesOrBringsBackTheWindow)
{
  PutProgram();
  TcorvaneMain* main = nullptr;
  // CreateForm makes the window the application's main form, which Open does not; the double-click
  // behaviour is checked on this path.
  Application()->CreateForm(main);
  // Storing the window in Main lets the harness free it at the end, just as after Open.
  Main = main;
  ASSERT_EQ(Application()->MainForm(), main);
  main->Show();
  THeadlessDisplay::PumpMessages();
  auto doubleClick = [&] {
    // Sends the tray icon's callback message the way a click on the icon arrives, with the mouse
    // message carried in lParam.
    SendMessage(main->TrayIcon()->WindowHandle(), TUtTrayIcon::CallbackMessage, 1, WM_LBUTTONDBLCLK);
    THeadlessDisplay::PumpMessages();
  };
  doubleClick();
  EXPECT_FALSE(IsWindowVisible(main->Handle()));
  EXPECT_TRUE(main->TrayIcon()->Active()) << "the icon stays to bring the window back";
  doubleClick();
  EXPECT_TRUE(IsWindowVisible(main->Handle()));
  // Coming back has to restore the window from minimised too, not only make it visible.
  EXPECT_FALSE(IsIconic(main->Handle()));
  EXPECT_EQ(main->TrayIcon()->IconIndex(), 2) << "the network is connected";
  doubleClick();
  EXPECT_FALSE(IsWindowVisible(main->Handle())) << "and hides it again";
}

// The record any process may send: only a whole open-chat record naming a
// loaded network exactly, and an address that network knows, opens a
// window; a request that fails is told by the application's error dialog.
TEST_F(MainWindow, OpenChatRecordThroughCopyDataOpensTheRightWindow)
{
  PutProgram();
  IFakeTesselControl* chat = Chat();
  TcorvaneMain& main = Open();
  // An unknown or mis-cased network name is expected to surface as the list-index error for -1, so
  // the expected text is built from the same resource string.
  const std::string noNetwork = Format(SListIndexError, -1);
  // Name matching is case-sensitive ("testnet" fails). A different tag still opens the chat, while
  // a record one byte short is refused with result 0 and no dialog. An unknown address gets its
  // own message naming the network and the address.
  struct TCase {
    const char* Network;
    const char* Address;
    ULONG_PTR Tag;
    DWORD Size;
    LRESULT Result;
    std::vector<std::string> Windows;
    std::vector<std::string> Dialogs;
  } cases[] = {
      {"TestNet", "bob", OpenChatRequestTag, sizeof(OpenChatRequest), 1, {"0;0;1"}, {}},
      {"testnet", "bob", OpenChatRequestTag, sizeof(OpenChatRequest), 0, {}, {noNetwork}},
      {"TestNet", "bob", 1, sizeof(OpenChatRequest), 1, {"0;0;1"}, {}},
      {"TestNet", "bob", OpenChatRequestTag, sizeof(OpenChatRequest) - 1, 0, {}, {}},
      {"Autre", "bob", OpenChatRequestTag, sizeof(OpenChatRequest), 0, {}, {noNetwork}},
      {"TestNet", "carole", OpenChatRequestTag, sizeof(OpenChatRequest), 0, {},
       {"Le réseau TestNet ne connaît pas l'adresse carole."}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Network) + " " + c.Address + " " + std::to_string(c.Tag) + " " +
                 std::to_string(c.Size));
    // Reset clears the fake library's windows, so OpenWindows lists only what the current case
    // opened.
    chat->Reset();
    LRESULT result = -1;
    // Sending inside DialogsShownBy answers any error dialog with Return and records its text, so
    // the modal loop ends and SendMessage can return its result.
    EXPECT_EQ(DialogsShownBy([&] { result = SendOpenChat(main.Handle(), c.Network, c.Address, c.Tag, c.Size); }),
              c.Dialogs);
    EXPECT_EQ(result, c.Result);
    EXPECT_EQ(chat->OpenWindows(), c.Windows);
  }
  // The failed lookup for "Autre" is also logged, carrying the name that was asked for.
  EXPECT_TRUE(Logged("ProtocolIndex(Autre) : aucun réseau chargé de ce nom", 1));
}

TEST_F(MainWindow, ClosingUnloadsInReverseOrderThenTheWindowGoes)
{
  PutProgram();
  ITestNetworkControl* net = Net();
  ITestProcessorControl* mp = Mp();
  IFakeTesselControl* chat = Chat();
  TcorvaneMain& main = Open();
  main.Show();
  // Clearing the debug log after start-up leaves only the closing lines to compare.
  Debug.Lines.clear();
  // "Quitter" closes the window, which runs the closing step.
  main.MenuItem("mnuQuit")->Click();
  EXPECT_FALSE(IsWindowVisible(main.Handle()));
  FreeWindow();
  // ShutdownLog(1) gives the lines expected when one network unloads. The form's destruction line
  // has to follow them, so the plug-ins unload before the window goes.
  std::vector<TCDebugLine> expected = ShutdownLog(1);
  expected.push_back({"corvane.exe", 0, "Destruction de la feuille"});
  EXPECT_EQ(Debug.Lines, expected);
  // No object made by either plug-in is left alive, and EndManager is the last call the chat
  // library sees.
  EXPECT_EQ(net->LiveObjects(), 0);
  EXPECT_EQ(mp->LiveObjects(), 0);
  EXPECT_EQ(chat->Journal().back(), "EndManager");
}

TEST_F(MainWindow, ViewItemsAndCloseButtonsShowAndHideTheirParts)
{
  PutProgram();
  TcorvaneMain& main = Open();
  main.Show();
  struct TCase {
    const char* Item;
    TControl* Part;
  } cases[] = {{"mnuNetWorks", main.TbNetWorks()},
               {"mnuConsole", main.ConsolePanel()},
               {"mnuPlugIns", main.PluginPanel()}};
  // For each part, two clicks toggle the item and the part together. Then the part's own close
  // request has to uncheck the item, and one more click shows the part again.
  for (const TCase& c : cases) {
    TTBCustomItem* item = main.MenuItem(c.Item);
    item->Click();
    EXPECT_FALSE(item->Checked()) << c.Item;
    EXPECT_FALSE(c.Part->Visible()) << c.Item;
    item->Click();
    EXPECT_TRUE(item->Checked()) << c.Item;
    EXPECT_TRUE(c.Part->Visible()) << c.Item;
    // The parts are dockable windows; RequestClose acts like their close button, and the pump
    // delivers the resulting messages before the checks.
    static_cast<TTBCustomDockableWindow*>(c.Part)->RequestClose();
    THeadlessDisplay::PumpMessages();
    EXPECT_FALSE(item->Checked()) << c.Item << ": its own close button unchecks it";
    EXPECT_FALSE(c.Part->Visible()) << c.Item;
    item->Click();
    EXPECT_TRUE(c.Part->Visible()) << c.Item;
  }
  // The direct-display item toggles a core flag rather than showing or hiding a part.
  main.MenuItem("chkDirect")->Click();
  EXPECT_TRUE(main.Core().DirectDisplay());
  main.MenuItem("chkDirect")->Click();
  EXPECT_FALSE(main.Core().DirectDisplay());
}

TEST_F(MainWindow, DebugItemsRebindTheLibraryAndShowTheBalloon)
{
  PutProgram();
  IFakeTesselControl* chat = Chat();
  TcorvaneMain& main = Open();
  TTBCustomItem* library = main.MenuItem("mnuGestMsg");
  // Clearing the journal drops start-up's InitManager, so it holds only the calls the two clicks
  // cause.
  chat->ClearJournal();
  // Unchecking ends the library, and checking binds it again, which gives EndManager followed by
  // InitManager.
  library->Click();
  EXPECT_FALSE(library->Checked());
  EXPECT_FALSE(main.Core().ChatLibraryBound());
  library->Click();
  EXPECT_TRUE(library->Checked());
  EXPECT_TRUE(main.Core().ChatLibraryBound());
  EXPECT_EQ(chat->Journal(), (std::vector<std::string>{"EndManager", "InitManager"}));

  // The balloon item fills the tray icon's notify data with a title, a text and the info icon
  // flag.
  main.MenuItem("mnuTrayIcon")->Click();
  const NOTIFYICONDATA& shown = main.TrayIcon()->NotifyData();
  EXPECT_STREQ(shown.szInfoTitle, "Corvane");
  EXPECT_STREQ(shown.szInfo, "Vous avez recu un nouveau message");
  EXPECT_EQ(shown.dwInfoFlags, DWORD(NIIF_INFO));
}

// A library that cannot be bound again from the Debug menu is reported by
// the application's error dialog and leaves the item unchecked.
TEST_F(MainWindow, ARebindingThatFailsIsReportedAndLeavesTheItemUnchecked)
{
  PutProgram();
  TcorvaneMain& main = Open();
  TTBCustomItem* library = main.MenuItem("mnuGestMsg");
  // The library is unbound first, so the next click tries to bind it again.
  library->Click();
  ASSERT_FALSE(main.Core().ChatLibraryBound());
  // Removing the library's file makes that bind fail.
  std::filesystem::remove(Folder + "tessel.so");
  // The failure text names the missing file, with a CRLF between its two sentences.
  EXPECT_EQ(DialogsShownBy([&] { library->Click(); }), std::vector<std::string>{"Impossible de charger la Gestionnaire\r\nLe fichier tessel.so est manquant !"});
  EXPECT_FALSE(library->Checked());
  EXPECT_FALSE(main.Core().ChatLibraryBound());
}

TEST_F(MainWindow, ProcessorHintIsTheDescriptionOfTheLineUnderTheMouse)
{
  PutProgram();
  TcorvaneMain& main = Open();
  main.Show();
  HWND list = main.lstMsgProc()->Handle();
  // A point near the top falls on the only line, and that line's description becomes the list's
  // hint.
  SendMessage(list, WM_MOUSEMOVE, 0, MAKELPARAM(20, 5));
  EXPECT_EQ(main.lstMsgProc()->Hint(), "Met un préfixe devant chaque message");
  // Two pixels above the bottom edge lies below the only line, so the hint is cleared.
  SendMessage(list, WM_MOUSEMOVE, 0, MAKELPARAM(20, main.lstMsgProc()->ClientHeight() - 2));
  EXPECT_EQ(main.lstMsgProc()->Hint(), "") << "below the last line";
}

TEST_F(MainWindow, StyleMenuSwitchesTheTheme)
{
  PutProgram();
  TcorvaneMain& main = Open();
  // Item 2 is Stripes, in the order the start-up test checks.
  main.mnuStyle()->Items(2)->Click();
  EXPECT_EQ(CurrentThemeName(), "Stripes");
  EXPECT_EQ(main.mnuStyle()->Caption(), u"Stripes");
}

// A picture for a person to look at: build/<preset>/bin/main-window.png.
TEST_F(MainWindow, RendersHeadlessToAPicture)
{
  PutProgram();
  TcorvaneMain& main = Open();
  main.Show();
  // Pumping before each shot lets pending paint messages draw the window first.
  THeadlessDisplay::PumpMessages();
  ASSERT_TRUE(Display->Screenshot(main.Handle(), BuiltFolder() + "main-window.png"));
  // Item 1 is OfficeXP, so the second picture shows the window under that theme.
  main.mnuStyle()->Items(1)->Click();
  THeadlessDisplay::PumpMessages();
  ASSERT_TRUE(Display->Screenshot(main.Handle(), BuiltFolder() + "main-window-officexp.png"));
}

}  // namespace

namespace {

// "Se Connecter" reaches every network; the network a person tries the
// program with answers with a message, shown at once with direct display.
TEST_F(MainWindow, ConnectAllReachesTheNetworksAndTheirMessagesArrive)
{
  PutChatLibrary();
  // The trial network is put under the usual network file name, with no processor beside it.
  Put("testnet_try.net", "testnet.net");
  IFakeTesselControl* chat = Chat();
  TcorvaneMain& main = Open();
  // Direct display is turned on before connecting, so the network's answer opens a chat window at
  // once.
  main.MenuItem("chkDirect")->Click();
  chat->ClearJournal();
  main.MenuItem("mnuConnectAll")->Click();
  EXPECT_EQ(main.Core().Network(0)->GetStatus(), psOnline);
  ASSERT_EQ(chat->OpenWindows(), (std::vector<std::string>{"0;0;1"}));
  const std::vector<std::string> journal = chat->Journal();
  // Only the start and end of the NewMessage entry are matched, since the test does not fix its
  // middle field.
  EXPECT_TRUE(std::any_of(journal.begin(), journal.end(), [](const std::string& line) {
    return line.starts_with("NewMessage(0;0;1,") && line.ends_with(",Bonjour ! Tu me réponds ? :),0)");
  }));
  main.MenuItem("mnuDisconnectAll")->Click();
  EXPECT_EQ(main.Core().Network(0)->GetStatus(), psOffline);
}

}  // namespace

TEST_F(MainWindow, TheDisplayPanelsLabelsAndTheTrayPopupCarryTheirTexts)
{
  PutProgram();
  TcorvaneMain& main = Open();
  main.Show();
  // The themed labels, each over its submenu's bar, inside the layout panel.
  TWinControl* panel = main.DisplayPanel();
  // The display panel holds a single child, the client-aligned layout panel.
  ASSERT_EQ(panel->ControlCount(), 1);
  auto* layout = dynamic_cast<TTBWAlignmentPanel*>(panel->Controls(0));
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->Align(), alClient);
  std::vector<std::string> labels;
  // Each themed label has to be followed directly by the toolbar it heads, and that toolbar has to
  // start below the label's bottom edge.
  for (int i = 0; i < layout->ControlCount(); ++i)
    if (auto* label = dynamic_cast<TTBWLabel*>(layout->Controls(i))) {
      labels.push_back(label->Caption());
      ASSERT_LT(i + 1, layout->ControlCount());
      auto* bar = dynamic_cast<TXTBToolbar*>(layout->Controls(i + 1));
      ASSERT_NE(bar, nullptr) << label->Caption();
      EXPECT_GE(bar->Top(), label->Top() + label->Height()) << label->Caption();
      EXPECT_GT(label->Height(), 0);
    }
  EXPECT_EQ(labels, (std::vector<std::string>{"Style des fenêtres", "Images:"}));
  // The style and pack submenus belong to the toolbars at positions 1 and 3, each right after its
  // label.
  EXPECT_EQ(main.mnuStyle()->Parent(), dynamic_cast<TXTBToolbar*>(layout->Controls(1))->Items());
  EXPECT_EQ(main.mnuPacks()->Parent(), dynamic_cast<TXTBToolbar*>(layout->Controls(3))->Items());

  // The tray icon's popup holds one item, the one that restores the window.
  auto* tray = dynamic_cast<TTBPopupMenu*>(main.TrayIcon()->PopupMenu());
  ASSERT_NE(tray, nullptr);
  EXPECT_EQ(ItemCaptions(tray->Items()), std::vector<std::string>{"Restaurer"});
}

// The image-list packs and the console's XP line need the NT family, 5.1 or
// later. This platform reports 5.1; the rule holds for the others too.
TEST(IsWindowsXP, TheNTFamilyFromVersion51On)
{
  // Only the NT platform at 5.1 or later passes, so 5.0 and 4.9 fail, and the other platform fails
  // even at 5.1.
  struct TCase {
    DWORD Platform, Major, Minor;
    bool Expected;
  } cases[] = {
      {VER_PLATFORM_WIN32_NT, 5, 1, true},  {VER_PLATFORM_WIN32_NT, 5, 2, true},
      {VER_PLATFORM_WIN32_NT, 6, 0, true},  {VER_PLATFORM_WIN32_NT, 5, 0, false},
      {VER_PLATFORM_WIN32_NT, 4, 9, false}, {VER_PLATFORM_WIN32_WINDOWS, 5, 1, false},
  };
  for (const TCase& c : cases) {
    OSVERSIONINFO info{};
    info.dwPlatformId = c.Platform;
    info.dwMajorVersion = c.Major;
    info.dwMinorVersion = c.Minor;
    EXPECT_EQ(IsWindowsXPVersion(info), c.Expected) << c.Platform << " " << c.Major << "." << c.Minor;
  }
  // The running platform reports 5.1, so the live check passes as well.
  EXPECT_TRUE(IsWindowsXP());
}
