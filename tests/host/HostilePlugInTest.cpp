// Plug-ins written carelessly or with ill will: the host logs and goes on.
#include "api/MessageInput.h"
#include "api/OpenChat.h"
#include "platform/base/Exception.h"
#include "platform/win/window/Messages.h"
#include "tests/host/HostHarness.h"

namespace {

// Each name is a plug-in slot. The callback test hands every name to OnSlot, so each slot calls
// back into the host.
const char* const Slots[] = {"Configure",       "Connect",          "Disconnect",     "Start",
                             "BuildGroupMenu",  "BuildContactMenu", "GetStatus",      "GetName",
                             "GetAuthor",       "GetVersion",       "GetContactCount", "GetGroupCount",
                             "GetContactName",  "GetGroupName",     "GetContactStatus", "SendToContact",
                             "SetStatus",       "SetIndex",         "SetModule",      "AddressToUserID"};

// Fixture shared by the three tests. DriveEveryPath is run once the hostile network is
// misbehaving. ExpectStillWorking checks afterwards that the well-behaved network still works and
// that unloading finishes.
class HostilePlugIn : public THostHarness {
public:
  // Everything a running host does with its networks, through its own paths
  // and through the chat library's interface.
  void DriveEveryPath()
  {
    THostCore& host = Host();
    host.RefreshStatus();
    host.RefreshContacts();
    // "0;0;0" addresses the first network put in each test, which is the hostile or oversized one.
    host.ReceiveMessage(UserID("0;0;0"), 45000, "salut", mkText);
    host.OpenContact(UserID("0;0;0"));
    // The chat library's interface is only driven when Chat()->Host() gives one back.
    if (IMessageInput* input = Chat()->Host()) {
      UserID key("0;0;0");
      ShortString result;
      input->SendToContact(&key, "réponse");
      input->GetContactName(&result, &key);
      input->GetNetworkName(&result, &key);
      input->ShowOwnMessage(&key, "moi");
    }
    OpenChatRequest request;
    // The request names network 0 by its listed name, or by an empty name when no network is
    // listed.
    request.Network = ShortString(host.NetworkNames().empty() ? "" : host.NetworkNames()[0]);
    request.Address = ShortString("quelqu'un");
    // The request travels by pointer. cbData is the size of the whole struct, and the tag tells
    // HandleCopyData which kind of request it is.
    COPYDATASTRUCT data;
    data.dwData = OpenChatRequestTag;
    data.cbData = sizeof request;
    data.lpData = &request;
    // The network knows no such address (or fails): the request is refused
    // with the reason, which the window's error handling shows.
    EXPECT_THROW(host.HandleCopyData(data), Exception);
  }

  // The host still works for a well-behaved network beside the hostile one.
  void ExpectStillWorking()
  {
    // Clearing the debug lines and the chat journal first means the checks below only see what
    // happens from here on.
    Debug.Lines.clear();
    Chat()->ClearJournal();
    // With direct display on, the received message is expected to open its chat window at once, so
    // OpenWindows must list it.
    Host().SetDirectDisplay(true);
    Host().ReceiveMessage(UserID("1;0;0"), 45000, "toujours là", mkText);
    const std::vector<std::string> open = Chat()->OpenWindows();
    EXPECT_NE(std::find(open.begin(), open.end(), "1;0;0"), open.end());
    // Unloading runs here, and the log line checked next must follow it.
    Host().Shutdown();
    EXPECT_TRUE(Logged("Déchargement terminé", 0));
  }
};

}  // namespace

TEST_F(HostilePlugIn, ThrowingFromEverySlot)
{
  PutChatLibrary();
  // The leaky variant lets failures out of the plug-in instead of catching them. It is put first
  // so it takes index 0.
  Put("testnet_leaky.net", "a.net");
  Put("testnet.net", "b.net");
  Net("b.net")->SetModel(OneGroup("Sage", {"Bob"}));
  ITestNetworkControl* hostile = Net("a.net");
  hostile->SetModel(OneGroup("Hostile", {"X"}));
  Started();
  ASSERT_EQ(Host().NetworkCount(), 2);
  // Failing is switched on only after loading, so every failure hits the running paths rather than
  // the loader.
  hostile->SetFailingAll(true);
  DriveEveryPath();
  // Each failure is logged under the host path it hit, followed by the slot's failure text.
  EXPECT_TRUE(Logged("RefreshStatus : Échec simulé de GetStatus", 1));
  EXPECT_TRUE(Logged("RefreshContacts : Échec simulé de GetGroupCount", 1));
  EXPECT_TRUE(Logged("SendToContact : Échec simulé de SendToContact", 1));
  // The chat window learns that the text did not go, and the console says why.
  UserID key("0;0;0");
  // The console is emptied so that only the two lines of this send remain to compare.
  Window.Console.clear();
  EXPECT_FALSE(Chat()->Host()->SendToContact(&key, "réponse"));
  EXPECT_EQ(Window.Console,
            (std::vector<std::string>{"Erreur d'envoi du message à 0;0;0", "Échec simulé de SendToContact"}));
  EXPECT_TRUE(Logged("AddressToUserID : Échec simulé de AddressToUserID", 1));
  ExpectStillWorking();
  // After Shutdown, no object made by the hostile plug-in may still be alive.
  EXPECT_EQ(hostile->LiveObjects(), 0);
}

TEST_F(HostilePlugIn, EmptyAndHugeTexts)
{
  PutChatLibrary();
  Put("testnet.net", "a.net");
  Put("testnet.net", "b.net");
  Put("testnet.net", "c.net");
  Net("b.net")->SetModel(OneGroup("Sage", {"Bob"}));
  // The 64 KiB text is far longer than any ShortString can carry.
  const std::string huge(65536, 'n');
  TTestNetworkModel big = OneGroup(huge, {huge});
  big.Author = huge;
  big.Groups[0].Name = huge;
  Net("a.net")->SetModel(big);
  TTestNetworkModel empty = OneGroup("", {""});
  // c.net gives null text pointers. The host must read them as empty names, as NetworkNames()[2]
  // shows.
  empty.NullTexts = true;
  Net("c.net")->SetModel(empty);
  Started();
  ASSERT_EQ(Host().NetworkCount(), 3);
  // The host keeps the full network name, while the interface call below cuts it to 255
  // characters.
  EXPECT_EQ(Host().NetworkNames()[0], huge);
  EXPECT_EQ(Host().NetworkNames()[2], "");
  EXPECT_EQ(Window.Menus[0].second, huge);
  ShortString result;
  UserID key("0;0;0");
  Chat()->Host()->GetNetworkName(&result, &key);
  EXPECT_EQ(result.str(), std::string(255, 'n'));
  key = UserID("2;0;0");
  Chat()->Host()->GetContactName(&result, &key);
  EXPECT_EQ(result.str(), "");
  DriveEveryPath();
  // The request named network 0 by a 64 KiB name, which no request can carry.
  const auto errors = LogTexts("corvane.exe", 1);
  // The logged error is cut to 255 characters. "ProtocolIndex(" is 14 characters, so the expected
  // line ends after 241 'n's.
  EXPECT_NE(std::find(errors.begin(), errors.end(), ("ProtocolIndex(" + std::string(255, 'n')).substr(0, 255)),
            errors.end());
  key = UserID("1;0;0");
  Host().ReceiveMessage(key, 1, std::string(65536, 'm').c_str(), mkText);
  ExpectStillWorking();
}

TEST_F(HostilePlugIn, CallingBackIntoTheHostFromEverySlot)
{
  PutChatLibrary();
  Put("testnet.net", "a.net");
  Put("testnet.net", "b.net");
  Put("testmp.mp");
  Net("b.net")->SetModel(OneGroup("Sage", {"Bob"}));
  ITestNetworkControl* hostile = Net("a.net");
  hostile->SetModel(OneGroup("Rappels", {"X", "Y"}));
  const TTestHostCall calls[] = {
      {TTestHostCall::ReceiveMessage, "0;0;1", "rappel"},
      {TTestHostCall::AddLog, "", "journal"},
      {TTestHostCall::RefreshStatus},
      {TTestHostCall::RefreshContacts},
      {TTestHostCall::UpdateNick, "0;0;1", "X2"},
      {TTestHostCall::AddNetworkMenuItem, "", "article"},
      {TTestHostCall::AddPopupItem, "", "surgissant"},
  };
  // Twenty slots times seven calls gives 140 callbacks wired before start-up.
  for (const char* slot : Slots)
    for (const TTestHostCall& call : calls)
      hostile->OnSlot(slot, call);
  Started();
  ASSERT_EQ(Host().NetworkCount(), 2);
  // Ticking the first processor's line puts the message processor into the message path.
  Window.ProcessorLines[0].second = true;
  DriveEveryPath();
  // Nesting is bounded: a plug-in cannot drive the host into endless recursion.
  EXPECT_TRUE(Logged("RefreshContacts : appel refusé, trop d'appels imbriqués", 1) ||
              Logged("ReceiveMessage : appel refusé, trop d'appels imbriqués", 1));
  // Even with nested calls refused, the ReceiveMessage callbacks still stored messages for
  // "0;0;1".
  EXPECT_GT(Host().MessageList().Count(UserID("0;0;1")), 0);
  ExpectStillWorking();
}
