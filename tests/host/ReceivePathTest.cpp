/*
 * Tests the host's receive path: a message arriving under a key goes through the ticked message
 * processors in load order, then is either handed to the chat library's open window or queued in
 * the message list, with the tray image and a balloon. ReceivePath starts a host with the chat
 * library, one test network and three processors. Each test then drives Host().ReceiveMessage,
 * OpenContact or ShowOwnMessage. It checks the chat library's journal, the queue counts, the tray
 * index, the balloons and the debug lines. Scenarios reuses one fixture for every row, so each row
 * first resets the shared state.
 */
#include <sstream>

#include "tests/host/HostHarness.h"

namespace {

// A host with the chat library, one network and three processors in load
// order: "[a] ", a processor that fails, "[b] ".
class ReceivePath : public THostHarness {
public:
  ReceivePath()
  {
    // Files are put and the test modules set up before Started(), so the host finds them at
    // start-up; the journal is cleared after it, so tests see only their own calls.
    PutChatLibrary();
    Put("testnet.net");
    Put("testmp.mp", "1a.mp");
    Put("testmp_leaky.mp", "2fails.mp");
    Put("testmp.mp", "3b.mp");
    Chat()->Reset();
    Mp("1a.mp")->SetPrefix("[a] ");
    Mp("2fails.mp")->SetFailing("Process", true);
    Mp("3b.mp")->SetPrefix("[b] ");
    Net()->SetModel(OneGroup("TestNet", {"Bob", "Alice"}));
    Started();
    Chat()->ClearJournal();
  }
  // Index is the zero-based position in the window's processor list, so 0 is "1a.mp", 1 the
  // failing one and 2 "3b.mp"; the flag takes effect on the next ReceiveMessage.
  void Tick(int Index, bool Ticked) { Window.ProcessorLines[std::size_t(Index)].second = Ticked; }
  // rfind from position 0 is a prefix test, so "NewMessageFromMe(0;0;1)" is left out because it
  // lacks the "(" right after "NewMessage".
  std::vector<std::string> NewMessages()
  {
    std::vector<std::string> lines;
    for (const std::string& line : Chat()->Journal())
      if (line.rfind("NewMessage(", 0) == 0)
        lines.push_back(line);
    return lines;
  }
};

}  // namespace

TEST_F(ReceivePath, Scenarios)
{
  // A leading "-" in key marks the user's own message; refuseWindows makes the chat library fail
  // to open a window even when direct display asks for one.
  struct Case {
    const char* name;
    const char* key;
    std::vector<bool> ticked;
    bool windowOpen;
    bool direct;
    bool refuseWindows;
    std::vector<std::string> shown;  // NewMessage calls
    int queued;                      // messages pending for 0;0;1 afterwards
    int tray;                        // last tray index, -1 untouched
  } cases[] = {
      {"no processor, window open", "0;0;1", {false, false, false}, true, false, false,
       {"NewMessage(0;0;1,45000.5,salut,0)"}, 0, 2},
      {"the chain: each on the previous one's output", "0;0;1", {true, false, true}, true, false, false,
       {"NewMessage(0;0;1,45000.5,[b] [a] salut,0)"}, 0, 2},
      {"a failing processor is passed over", "0;0;1", {true, true, true}, true, false, false,
       {"NewMessage(0;0;1,45000.5,[b] [a] salut,0)"}, 0, 2},
      {"own message to an open window", "-0;0;1", {false, false, false}, true, false, false,
       {"NewMessage(-0;0;1,45000.5,salut,0)"}, 0, 2},
      {"window closed: queued", "0;0;1", {true, false, false}, false, false, false, {}, 1, 3},
      {"own message, window closed: queued under the window's key", "-0;0;1", {false, false, false}, false,
       false, false, {}, 1, 3},
      {"direct display opens the window", "0;0;1", {false, false, false}, false, true, false,
       {"NewMessage(0;0;1,45000.5,salut,0)"}, 0, 2},
      {"a window the library failed to open: queued, not lost", "0;0;1", {false, false, false}, false, true, true,
       {"NewMessage(0;0;1,45000.5,salut,0)"}, 1, 3},
  };
  // The fixture is built once for all rows, so the queue, the library, the tray, the balloons and
  // the log are reset before each row.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Host().MessageList().Clear();
    Chat()->Reset();
    Window.TrayIndexes.clear();
    Window.Balloons.clear();
    Debug.Lines.clear();
    for (int i = 0; i < 3; ++i)
      Tick(i, c.ticked[std::size_t(i)]);
    if (c.windowOpen)
      Host().OpenContact(UserID("0;0;1"));
    Chat()->SetRefuseWindows(c.refuseWindows);
    Chat()->ClearJournal();
    Host().SetDirectDisplay(c.direct);
    // Cleared again because OpenContact above may already have set a tray index, and tray must
    // compare only what the receive itself did.
    Window.TrayIndexes.clear();

    // In the expected journal lines the time shows as 45000.5 and mkText as the last field 0.
    Host().ReceiveMessage(UserID(c.key), 45000.5, "salut", mkText);

    EXPECT_EQ(NewMessages(), c.shown);
    EXPECT_EQ(Host().MessageList().Count(UserID("0;0;1")), c.queued);
    EXPECT_EQ(Window.IconIndex(), c.tray);
    // The open test always asks for the window's key, without the mark.
    EXPECT_EQ(Chat()->Journal().front(), "MessageIsOpen(0;0;1)");
    // A balloon comes only when the message was queued; its text counts every pending message,
    // here 1.
    if (c.queued) {
      ASSERT_EQ(Window.Balloons.size(), 1u);
      EXPECT_EQ(Window.Balloons[0].Title, "Corvane");
      EXPECT_EQ(Window.Balloons[0].Text, "Vous avez reçu un message.\r\n1 messages en total.");
      EXPECT_EQ(Window.Balloons[0].Type, TTrayBalloon::Info);
      EXPECT_EQ(Window.Balloons[0].Timeout, 50000u);
      EXPECT_TRUE(Window.Balloons[0].Cancel);
    } else {
      EXPECT_TRUE(Window.Balloons.empty());
    }
    // Expected only in rows where the failing second processor is ticked.
    EXPECT_EQ(Logged("Receivemessage userID: " + std::string(c.key), 1), c.ticked[1]);
    // The input line of the third processor is logged at level 3 in every row, ticked or not.
    EXPECT_TRUE(Logged("Message Avant transformation processeur n°2:", 3));
  }
}

TEST_F(ReceivePath, TheBalloonCountsEveryPendingMessage)
{
  // Three messages under two keys: the balloon counts all 3, not the 2 of the last contact.
  Host().ReceiveMessage(UserID("0;0;0"), 1, "un", mkText);
  Host().ReceiveMessage(UserID("0;0;1"), 2, "deux", mkText);
  Host().ReceiveMessage(UserID("0;0;0"), 3, "trois", mkText);
  EXPECT_EQ(Window.Balloons.back().Text, "Vous avez reçu un message.\r\n3 messages en total.");
  // The waiting image stays although the network is online.
  EXPECT_EQ(Window.IconIndex(), 3);
  EXPECT_EQ(Window.Images[0], psOnline);
}

TEST_F(ReceivePath, OpeningAContactReplaysItsMessagesInOrderAndForgetsOnlyWhatWasShown)
{
  Host().ReceiveMessage(UserID("0;0;1"), 45000.25, "un", mkText);
  Host().ShowOwnMessage(UserID("0;0;1"), "moi");
  Host().ReceiveMessage(UserID("0;0;1"), 45000.75, "trois", mkHtml);
  // Index 1 is the own message, the second one queued; its time is set by the host, so it is read
  // back for the expected line.
  const TDateTime ownTime = Host().MessageList().GetTime(1, UserID("0;0;1"));

  // The library fails to open the window: nothing is forgotten.
  Chat()->SetRefuseWindows(true);
  Chat()->ClearJournal();
  // With the window refused, OpenContact answers 0 shown and all 3 stay queued, so the tray keeps
  // the waiting image 3.
  EXPECT_EQ(Host().OpenContact(UserID("0;0;1")), 0);
  EXPECT_EQ(Host().MessageList().Count(UserID("0;0;1")), 3);
  EXPECT_EQ(Window.IconIndex(), 3);

  Chat()->SetRefuseWindows(false);
  Chat()->ClearJournal();
  EXPECT_EQ(Host().OpenContact(UserID("0;0;1")), 3);
  std::ostringstream own;
  // 17 digits so the streamed time matches the journal's text of the same double exactly.
  own.precision(17);
  own << "NewMessage(-0;0;1," << ownTime << ",moi,0)";
  // mkHtml shows as kind 2.
  EXPECT_EQ(NewMessages(), (std::vector<std::string>{"NewMessage(0;0;1,45000.25,un,0)", own.str(),
                                                     "NewMessage(0;0;1,45000.75,trois,2)"}));
  EXPECT_FALSE(Host().MessageList().HasMessages(UserID("0;0;1")));
  EXPECT_EQ(Window.IconIndex(), 2);
  EXPECT_TRUE(Logged("Node2UserID: 0;0;1", 0));
}

// Once nothing waits, the tray says "connected" only when a network is.
TEST_F(ReceivePath, AfterTheReplayTheTrayShowsWhetherANetworkIsConnected)
{
  // Carried across both rounds, so the second round uses contacts 2 and 3, whose windows were
  // never opened; hence four contacts in the model.
  int contact = 0;
  for (PresenceStatus status : {psOffline, psAway}) {
    SCOPED_TRACE(int(status));
    Net()->SetModel(OneGroup("TestNet", {"Bob", "Alice", "Carl", "Dora"}, status));
    // Contacts whose windows are still closed.
    const UserID first("0;0;" + std::to_string(contact++)), second("0;0;" + std::to_string(contact++));
    Host().ReceiveMessage(first, 45000.25, "un", mkText);
    Host().ReceiveMessage(second, 45000.5, "deux", mkText);
    ASSERT_EQ(Host().OpenContact(first), 1);
    EXPECT_EQ(Window.IconIndex(), 3) << "a message still waits";
    ASSERT_EQ(Host().OpenContact(second), 1);
    // Offline gives tray index 0 and away gives 2.
    EXPECT_EQ(Window.IconIndex(), status == psOffline ? 0 : 2);
  }
}

TEST_F(ReceivePath, WithNothingPendingOpeningAContactOpensAnEmptyWindow)
{
  // Nothing is replayed, so 0 is answered and the window is opened through NewMessageFromMe alone.
  EXPECT_EQ(Host().OpenContact(UserID("0;0;1")), 0);
  EXPECT_EQ(Chat()->Journal(), std::vector<std::string>{"NewMessageFromMe(0;0;1)"});
}

TEST_F(ReceivePath, AnOwnMessageIsNeverCutToAnotherKey)
{
  // 255 characters is refused with a level-1 log line and nothing is queued; 254 is the longest
  // key accepted.
  Host().ShowOwnMessage(UserID(std::string(255, '7')), "x");
  EXPECT_TRUE(Host().MessageList().Count() == 0);
  EXPECT_TRUE(Logged("ShowOwnMessage : clé trop longue, message refusé", 1));
  Host().ShowOwnMessage(UserID(std::string(254, '7')), "x");
  EXPECT_EQ(Host().MessageList().Count(UserID(std::string(254, '7'))), 1);
}

// The path's own lines, from the arrival to where the message went: each
// processor's input, the final text, then shown or queued.
TEST_F(ReceivePath, ItsLogLinesSayWhereTheMessageWent)
{
  // Only the first processor is ticked; the later ones still log their input, which stays "[a]
  // salut".
  Tick(0, true);
  auto expected = [](const char* Where) {
    return std::vector<TCDebugLine>{
        {"corvane.exe", 0, "Réception d'un message"},
        {"corvane.exe", 3, "Message Avant transformation processeur n°0:"},
        {"corvane.exe", 3, "salut"},
        {"corvane.exe", 3, "Message Avant transformation processeur n°1:"},
        {"corvane.exe", 3, "[a] salut"},
        {"corvane.exe", 3, "Message Avant transformation processeur n°2:"},
        {"corvane.exe", 3, "[a] salut"},
        {"corvane.exe", 3, "Message final :"},
        {"corvane.exe", 3, "[a] salut"},
        {"corvane.exe", 0, Where},
    };
  };
  // Capped at 10 so that later "corvane.exe" lines, such as those of OpenContact, do not enter the
  // comparison.
  auto pathLines = [&] {
    std::vector<TCDebugLine> lines;
    for (const TCDebugLine& line : Debug.Lines)
      if (line.Source == "corvane.exe" && lines.size() < 10)
        lines.push_back(line);
    return lines;
  };

  Debug.Lines.clear();
  Host().ReceiveMessage(UserID("0;0;1"), 45000.5, "salut", mkText);
  EXPECT_EQ(pathLines(), expected("Envoi dans le gestionnaire de message"));

  // With the window open, the second receive is shown directly instead of queued.
  Host().OpenContact(UserID("0;0;1"));
  Debug.Lines.clear();
  Host().ReceiveMessage(UserID("0;0;1"), 45000.5, "salut", mkText);
  EXPECT_EQ(pathLines(), expected("Envoi directe sur ecran"));
}

// Each ticked processor gets the key as it came (an own message keeps its
// "-"), the kind and the previous one's text; an unticked one is not asked.
TEST_F(ReceivePath, TickedProcessorsGetTheKeyAsItCameAndTheTextSoFar)
{
  // The failing processor stays unticked, so its journal must stay empty; mkHtml reaches each
  // processor as 2.
  Tick(0, true);
  Tick(2, true);
  for (const std::string key : {"0;0;1", "-0;0;1"}) {
    SCOPED_TRACE(key);
    for (const char* mp : {"1a.mp", "2fails.mp", "3b.mp"})
      Mp(mp)->ClearJournal();
    Host().ReceiveMessage(UserID(key), 45000.5, "salut", mkHtml);
    EXPECT_EQ(Mp("1a.mp")->Journal(), std::vector<std::string>{"Process(" + key + ",2,salut)"});
    EXPECT_TRUE(Mp("2fails.mp")->Journal().empty());
    EXPECT_EQ(Mp("3b.mp")->Journal(), std::vector<std::string>{"Process(" + key + ",2,[a] salut)"});
  }
}
