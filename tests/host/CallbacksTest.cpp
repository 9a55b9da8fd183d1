/*
 * Tests the host's callbacks through a harness that loads a chat library and two copies of one
 * network plug-in. They call the host's IMessageInput and INetworkInput entry points and its
 * copy-data open-chat handler, then check what came out: the networks' and chat library's
 * journals, the window's console, menu items and balloons, and the log. The Callbacks fixture
 * builds its state in the constructor, and every test starts from it. Keys are strings of
 * ";"-separated fields: network, group, contact. Result runs a name callback into a ShortString
 * preset to "inchangé", so a callback that writes nothing can be told apart from one that writes
 * an empty name.
 */
#include <cstring>
#include <functional>
#include <thread>

#include "api/MessageInput.h"
#include "api/NetworkInput.h"
#include "api/OpenChat.h"
#include "platform/base/DateTime.h"
#include "platform/base/Format.h"
#include "platform/base/ModuleLoader.h"
#include "platform/base/SysConsts.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/win/window/Messages.h"
#include "tests/host/HostHarness.h"

namespace {

// Two networks and the chat library, whose IMessageInput plays the chat
// window's calls.
class Callbacks : public THostHarness {
public:
  Callbacks()
  {
    // The two network files are put in this order and get network indexes 0 and 1, which is how
    // the tests' keys "0;…" reach Alpha and "1;…" reach Beta.
    PutChatLibrary();
    Put("testnet.net", "a.net");
    Put("testnet.net", "b.net");
    Chat()->Reset();
    TTestNetworkModel a = OneGroup("Alpha", {});
    // 301 contacts make index 300 exist. Since 300 - 256 = 44, an index cut to 8 bits would reach
    // contact 44; the first test relies on this.
    a.Groups[0].Contacts.resize(301, {"quelqu'un", psOnline});
    a.Groups[0].Contacts[300].Name = "Trois cents";
    // Maps the address bob@alpha to contact 300's key, which the open-chat requests below resolve.
    a.Addresses["bob@alpha"] = "0;0;300";
    Net("a.net")->SetModel(a);
    Net("b.net")->SetModel(OneGroup("Beta", {"Bob"}));
    // Journals are cleared only after start-up, so calls made while loading never appear in a
    // test's expected journal.
    Started();
    Net("a.net")->ClearJournal();
    Chat()->ClearJournal();
  }
  // The host's IMessageInput as the chat library received it during Started; dereferencing assumes
  // the library was given one.
  IMessageInput& Input() { return *Chat()->Host(); }
  std::string Result(void (IMessageInput::*Slot)(ShortString*, const UserID*), const char* Key)
  {
    // The preset value that shows a refused or failed callback left the answer untouched.
    ShortString result("inchangé");
    UserID key(Key);
    (Input().*Slot)(&result, &key);
    return result.str();
  }
};

}  // namespace

TEST_F(Callbacks, MessageInputReachesTheNetworkOfTheKey)
{
  // Indexes are 32-bit all the way: contact 300 is not contact 44.
  EXPECT_EQ(Result(&IMessageInput::GetContactName, "0;0;300"), "Trois cents");
  UserID key("0;;0;300");  // runs of ";" count as one
  Input().SendToContact(&key, "salut");
  EXPECT_EQ(Net("a.net")->Journal(),
            (std::vector<std::string>{"GetContactName(0,300)", "SendToContact(0,300,salut)"}));
  // The network's name comes from the first field alone; the others may be anything.
  for (const char* key : {"1;9;9", "0;x;y", "1", "0;;"})
    EXPECT_EQ(Result(&IMessageInput::GetNetworkName, key), key[0] == '1' ? "Beta" : "Alpha") << key;
}

TEST_F(Callbacks, ASendAnswersWhetherTheNetworkTookIt)
{
  // The constructor clears only a.net's journal, so b.net's is cleared here before its journal is
  // compared.
  Net("b.net")->ClearJournal();
  Window.Console.clear();
  UserID key("1;0;0");
  // An empty text is still sent and answers true; the journal shows it reached network 1's contact
  // 0,0.
  EXPECT_TRUE(Input().SendToContact(&key, ""));
  EXPECT_EQ(Net("b.net")->Journal(), std::vector<std::string>{"SendToContact(0,0,)"});
  EXPECT_TRUE(Window.Console.empty());

  // No network behind the key, or a key that names none: not sent, and the
  // console says why (a network that fails: HostilePlugIn).
  struct Case {
    const char* key;
    std::string why;
  } cases[] = {
      {"5;0;0", Format(SListIndexError, 5)},
      {"x;1;2", Format(SInvalidInteger, "x")},
      {"1;0;$0", Format(SInvalidInteger, "$0")},
  };
  // Each key that cannot be sent writes two console lines (the key, then the reason) and logs the
  // reason exactly once.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Window.Console.clear();
    Debug.Lines.clear();
    key = UserID(c.key);
    EXPECT_FALSE(Input().SendToContact(&key, "perdu"));
    ASSERT_EQ(Window.Console.size(), 2u);
    EXPECT_EQ(Window.Console[0], std::string("Erreur d'envoi du message à ") + c.key);
    EXPECT_EQ(Window.Console[1], c.why);
    EXPECT_TRUE(Logged("SendToContact : " + c.why, 1));
  }

  // From another thread the answer cannot wait for the GUI thread: refused.
  key = UserID("1;0;0");
  // Preset to true so that only the other thread's refusal can make it false.
  bool sent = true;
  std::thread([&] { sent = Input().SendToContact(&key, "ailleurs"); }).join();
  EXPECT_FALSE(sent);
}

TEST_F(Callbacks, ABadKeyIsLoggedAndAnswersNothing)
{
  const std::string outside = "GetNetworkName : " + Format(SListIndexError, 5);
  struct Case {
    const char* key;
    std::string log;
  } cases[] = {
      {"x;1;2", "GetNetworkName : "},
      {"5;0;0", outside},
      {"", "GetNetworkName : "},
  };
  // Every bad key leaves the preset answer and yields exactly one log text from corvane.exe with
  // argument 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Debug.Lines.clear();
    EXPECT_EQ(Result(&IMessageInput::GetNetworkName, c.key), "inchangé");
    auto errors = LogTexts("corvane.exe", 1);
    ASSERT_EQ(errors.size(), 1u);
    // rfind at position 0 matches only at the start, so this is a prefix test: for the non-integer
    // and empty keys only the method-name prefix is fixed.
    EXPECT_EQ(errors[0].rfind(c.log, 0), 0u) << errors[0];
  }
}

// Keys are written in decimal: a field in another notation names no contact
// (Bob is 1;0;0, and "$1" or "0x1" read as hexadecimal would find him).
TEST_F(Callbacks, AKeyFieldThatIsNotDecimalIsAConversionError)
{
  struct Case {
    void (IMessageInput::*slot)(ShortString*, const UserID*);
    const char* name;
    const char* key;
    const char* field;
  } cases[] = {
      {&IMessageInput::GetContactName, "GetContactName", "1;0;$0", "$0"},
      {&IMessageInput::GetContactName, "GetContactName", "1;0x0;0", "0x0"},
      {&IMessageInput::GetNetworkName, "GetNetworkName", "$1;0;0", "$1"},
      {&IMessageInput::GetNetworkName, "GetNetworkName", "0X1;0;0", "0X1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Debug.Lines.clear();
    // The answer stays "inchangé" and the single log line names the method and the exact field
    // that failed to convert.
    EXPECT_EQ(Result(c.slot, c.key), "inchangé");
    EXPECT_EQ(LogTexts("corvane.exe", 1),
              std::vector<std::string>{std::string(c.name) + " : " + Format(SInvalidInteger, c.field)});
  }
  // Signs and blanks stay as the class library reads them.
  EXPECT_EQ(Result(&IMessageInput::GetContactName, "1;0;-0"), "Bob");
}

TEST_F(Callbacks, EachExportCallGivesAnObjectOfItsOwn)
{
  TMessageInput first;
  TMessageInput second;
  // Each TMessageInput holds its own HostInput, so resetting the first must leave the second able
  // to write to the console.
  EXPECT_NE(first.HostInput.Get(), second.HostInput.Get());
  first.HostInput.Reset();
  second.HostInput->AddLog("encore là");
  EXPECT_EQ(Window.Console.back(), "encore là");
}

// The chat window echoes what the user wrote: it waits as the user's own
// text, stamped with the time it was written, as plain text.
TEST_F(Callbacks, AnOwnMessageCarriesTheTimeItWasWrittenAndThePlainKind)
{
  const UserID key("1;0;0");
  // The stored time must fall between these two readings, which proves it was taken during
  // ShowOwnMessage.
  const TDateTime before = Now();
  Input().ShowOwnMessage(&key, "moi");
  const TDateTime after = Now();
  TmessageList& pending = Host().MessageList();
  ASSERT_EQ(pending.Count(key), 1);
  EXPECT_EQ(pending.GetText(0, key), "moi");
  EXPECT_TRUE(pending.GetOwn(0, key));
  EXPECT_EQ(pending.GetKind(0, key), mkText);
  EXPECT_GE(pending.GetTime(0, key), before);
  EXPECT_LE(pending.GetTime(0, key), after);
}

TEST_F(Callbacks, NickChangesAreRelayedToTheLibrary)
{
  // The nick change from network 1 is logged on two relay hops and reaches the chat library once,
  // with the caller's key.
  Net("b.net")->CallHost({TTestHostCall::UpdateNick, "1;0;0", "Bobby"});
  EXPECT_EQ(LogTexts("UpdateNick"), (std::vector<std::string>{"Corvane -> Main / Bobby", "main -> tessel / Bobby"}));
  EXPECT_EQ(Chat()->Journal(), std::vector<std::string>{"UpdateNick(1;0;0,Bobby)"});
}

TEST_F(Callbacks, ANickUpdateWithoutKeyOrNicknameIsRefused)
{
  // Loads the host module and its exported factory directly, so UpdateNick can be called with null
  // arguments that a test network call would not pass.
  HMODULE host = LoadLibrary("corvane");
  auto create = reinterpret_cast<TCreateNetworkInput>(GetProcAddress(host, "CreateNetworkInput"));
  ASSERT_NE(create, nullptr);
  INetworkInput* input = nullptr;
  create(&input);
  ASSERT_NE(input, nullptr);
  const UserID key("1;0;0");
  const ShortString nick("Bobby");
  // A null nickname and a null key are each refused with one log line of their own; neither
  // reaches the chat library.
  input->UpdateNick(&key, nullptr);
  input->UpdateNick(nullptr, &nick);
  input->Release();
  FreeLibrary(host);
  EXPECT_TRUE(Chat()->Journal().empty());
  EXPECT_TRUE(LogTexts("UpdateNick").empty());
  EXPECT_TRUE(Logged("UpdateNick : pseudo absent, appel refusé", 1));
  EXPECT_TRUE(Logged("UpdateNick : clé absente, appel refusé", 1));
}

TEST_F(Callbacks, PlugInMenuItemsGoToTheirNetworkOrReportAnError)
{
  ITestNetworkControl* b = Net("b.net");
  TTestHostCall call{TTestHostCall::AddNetworkMenuItem, "", "Mon article"};
  // All three calls answer true, yet only two window items are expected. Item 0 has menu 1 and a
  // procedure; item 1 is visible with menu -1 and no procedure.
  ASSERT_TRUE(b->CallHost(call));
  call.Tag = 7;
  ASSERT_TRUE(b->CallHost(call));
  call.Kind = TTestHostCall::AddVisiblePopupItem;
  call.ProcName = "Inexistante";
  ASSERT_TRUE(b->CallHost(call));

  ASSERT_EQ(Window.Items.size(), 2u);
  EXPECT_EQ(Window.Items[0].Menu, 1);
  EXPECT_EQ(Window.Items[0].Caption, "Mon article");
  ASSERT_NE(Window.Items[0].Proc, nullptr);
  // The item calls the plug-in's exported procedure with what the host gives it.
  Window.Items[0].Proc(nullptr, nullptr);
  // The item's procedure ran inside network b's plug-in, whose journal ends with the procedure's
  // name.
  EXPECT_EQ(b->Journal().back(), "TestProc");
  EXPECT_EQ(Window.Console.back(), "Erreur de creation de menu");
  EXPECT_EQ(Window.Items[1].Menu, -1);
  EXPECT_EQ(Window.Items[1].Proc, nullptr);
  EXPECT_TRUE(Window.Items[1].Visible);
}

TEST_F(Callbacks, OpenChatReadsAWholeRequestWhateverItsTag)
{
  OpenChatRequest request;
  request.Network = ShortString("Alpha");
  request.Address = ShortString("bob@alpha");
  struct Case {
    const char* name;
    ULONG_PTR tag;
    DWORD size;
    bool handled;
  } cases[] = {
      {"whole request", OpenChatRequestTag, sizeof request, true},
      {"any other tag", 1, sizeof request, true},
      {"no tag", 0, sizeof request, true},
      {"short record", OpenChatRequestTag, sizeof request - 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Chat()->ClearJournal();
    COPYDATASTRUCT data;
    data.dwData = c.tag;
    // The tag is ignored, but the size must cover the whole request: the case one byte short is
    // not handled and calls nothing.
    data.cbData = c.size;
    data.lpData = &request;
    EXPECT_EQ(Host().HandleCopyData(data), c.handled);
    // a.net's address map turns bob@alpha into key 0;0;300, for which the library is asked to open
    // a message from the user.
    EXPECT_EQ(Chat()->Journal(), c.handled ? std::vector<std::string>{"NewMessageFromMe(0;0;300)"}
                                           : std::vector<std::string>{});
  }
}

// A request that cannot be served opens no window and fails with the reason,
// which the main window leaves to the application's error handling; the log
// says it too.
TEST_F(Callbacks, AnOpenChatRequestThatFailsOpensNothingAndRaises)
{
  struct Case {
    const char* name;
    const char* network;
    const char* address;
    std::function<void()> prepare;
    std::string failure;
    std::string log;
  } cases[] = {
      {"no loaded network of that name", "Gamma", "bob@alpha", [] {}, Format(SListIndexError, -1),
       "ProtocolIndex(Gamma) : aucun réseau chargé de ce nom"},
      {"a name differing in case", "alpha", "bob@alpha", [] {}, Format(SListIndexError, -1),
       "ProtocolIndex(alpha) : aucun réseau chargé de ce nom"},
      {"an address the network does not know", "Alpha", "personne", [] {},
       "Le réseau Alpha ne connaît pas l'adresse personne", "AddressToUserID : "},
      {"a lookup that fails in the plug-in", "Alpha", "bob@alpha",
       [this] { Net("a.net")->SetFailing("AddressToUserID", true); },
       "Le réseau Alpha ne connaît pas l'adresse bob@alpha", "AddressToUserID : "},
      {"a library that fails", "Alpha", "bob@alpha", [this] { Chat()->SetFailing("NewMessageFromMe", true); },
       "Échec simulé de NewMessageFromMe", "NewMessageFromMe : Échec simulé de NewMessageFromMe"},
      {"no chat library", "Alpha", "bob@alpha", [this] { Host().UnbindChatLibrary(); },
       "Gestionnaire de fenêtre non chargé", "NewMessageFromMe : Gestionnaire de fenêtre non chargé"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case arms its failure before the request. The failing flags are cleared again at the
    // end of the loop, so one case's failure does not leak into the next.
    c.prepare();
    Chat()->ClearJournal();
    Debug.Lines.clear();
    OpenChatRequest request;
    request.Network = ShortString(c.network);
    request.Address = ShortString(c.address);
    COPYDATASTRUCT data{OpenChatRequestTag, sizeof request, &request};
    std::string raised;
    // HandleCopyData raises; only the exception's message is kept, to compare with the expected
    // reason.
    try {
      Host().HandleCopyData(data);
    } catch (const Exception& e) {
      raised = e.Message();
    }
    EXPECT_EQ(raised, c.failure);
    EXPECT_TRUE(Chat()->OpenWindows().empty());
    const std::vector<std::string> errors = LogTexts("corvane.exe", 1);
    ASSERT_EQ(errors.size(), 1u);
    // Again a prefix test, since the log line may carry more after the fixed start.
    EXPECT_EQ(errors[0].rfind(c.log, 0), 0u) << errors[0];
    Net("a.net")->SetFailing("AddressToUserID", false);
    Chat()->SetFailing("NewMessageFromMe", false);
  }
}

using OpenChat = THostHarness;

TEST_F(OpenChat, OfTwoNetworksOfOneNameTheFirstLoadedGetsTheRequest)
{
  PutChatLibrary();
  Put("testnet.net", "a.net");
  Put("testnet.net", "b.net");
  // Both networks get the same name "Pareil" but different keys for "bob", so the window's key
  // shows which network answered.
  for (const char* file : {"a.net", "b.net"}) {
    TTestNetworkModel model = OneGroup("Pareil", {"Bob"});
    model.Addresses["bob"] = std::string(file) == "a.net" ? "0;0;0" : "1;0;0";
    Net(file)->SetModel(model);
  }
  Started();
  Net("a.net")->ClearJournal();
  Net("b.net")->ClearJournal();
  OpenChatRequest request;
  request.Network = ShortString("Pareil");
  request.Address = ShortString("bob");
  COPYDATASTRUCT data;
  data.dwData = OpenChatRequestTag;
  data.cbData = sizeof request;
  data.lpData = &request;
  EXPECT_TRUE(Host().HandleCopyData(data));
  EXPECT_EQ(Chat()->OpenWindows(), std::vector<std::string>{"0;0;0"});
  // Only the first-loaded network is asked to resolve the address; b.net's empty journal shows it
  // was never consulted.
  EXPECT_EQ(Net("a.net")->Journal(), std::vector<std::string>{"AddressToUserID(bob)"});
  EXPECT_TRUE(Net("b.net")->Journal().empty());
}

// A plug-in that calls the host from a thread of its own: nothing of the
// host runs on that thread (no window is made there); the calls run on the
// GUI thread in their order once it pumps, and calls whose answer is read at
// once are refused with a log line.
TEST_F(Callbacks, CallsFromAPlugInsOwnThreadRunOnTheGuiThread)
{
  TTestHostCall message;
  message.Kind = TTestHostCall::ReceiveMessage;
  message.Key = "0;0;300";
  message.Text = "depuis un fil";
  TTestHostCall line;
  line.Kind = TTestHostCall::AddLog;
  line.Text = "ligne du fil";
  ShortString name("inchangé");
  const std::size_t balloons = Window.Balloons.size();
  std::thread plugin([&] {
    Net("a.net")->CallHost(message);
    Net("a.net")->CallHost(line);
    const UserID key("1;0;0");
    Input().GetNetworkName(&name, &key);
  });
  // After join nothing has run yet: no message is pending and the log line is not on the console.
  plugin.join();
  EXPECT_EQ(Host().MessageList().Total(), 0);
  // The console may be empty or hold earlier lines; it only must not end with the thread's line.
  EXPECT_TRUE(Window.Console.empty() || Window.Console.back() != "ligne du fil");
  // A call refused off the GUI thread empties the answer instead of leaving the preset "inchangé".
  EXPECT_EQ(name.str(), "");

  // Pumping runs the queued calls in order: the message is stored and raises one balloon, then the
  // log line reaches the console.
  THeadlessDisplay::PumpMessages();
  EXPECT_EQ(Host().MessageList().GetText(0, UserID("0;0;300")), "depuis un fil");
  EXPECT_EQ(Window.Balloons.size(), balloons + 1);
  EXPECT_EQ(Window.Console.back(), "ligne du fil");
  EXPECT_TRUE(Logged("GetNetworkName : appel refusé hors du fil principal", 1));
}
