// Conversation files: the page written word for word over two sessions, safe
// file names, and a rewrite that never damages what was saved before.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "chatwin/ConversationFile.h"
#include "chatwin/ConversationRescue.h"
#include "platform/base/Exception.h"
#include "platform/base/FileSystem.h"
#include "platform/base/StringList.h"
#include "platform/base/WholeFile.h"
#include "tests/fixtures/cdebug/CDebugWindow.h"
#include "tests/platform_base/TempFolder.h"
#include "tests/support/ScopedEnvironment.h"

namespace {

// Runs the test in a folder of its own, as the files go under the current one.
class ConversationFile : public ::testing::Test {
protected:
  void SetUp() override
  {
    FSaved = GetCurrentDir();
    ASSERT_TRUE(SetCurrentDir(Folder.Path()));
  }
  void TearDown() override { SetCurrentDir(FSaved); }

  // A chat window's document: 12 head lines, then one fragment per text.
  static TStringList Document(const std::vector<std::string>& fragments)
  {
    TStringList document;
    for (int i = 0; i < DocumentHeadLines; ++i)
      document.Add("head " + std::to_string(i));
    for (const std::string& line : fragments)
      document.Add(line);
    return document;
  }

  TTempFolder Folder;

private:
  std::string FSaved;
};

std::string Lines(const std::vector<std::string>& lines)
{
  std::string text;
  for (const std::string& line : lines)
    text += line + "\r\n";
  return text;
}

const std::string Skeleton =
    "<HTML>\r\n<HEAD>\r\n<META http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\r\n<TITLE>On ne devrait pas voir cela</TITLE>\r\n<STYLE type=\"text/css\">\r\n<!--\r\n"
    "div.Session {padding: 10px; color: black; border: 1px black solid; background-color: #CCCCAA}\r\n"
    "div.moi  {color: black; border: 1px black solid; background-color: #AACCAA}\r\n"
    "div.lui  {color: black; border: 1px black solid; background-color: #AAAACC}\r\n"
    "div.header {font-family: arial; font-size: 12px; color: white; border: 1px black inset; background-color: "
    "black}\r\n"
    "-->\r\n</STYLE>\r\n</HEAD>\r\n<BODY bgcolor=\"white\">\r\n";

}  // namespace

TEST_F(ConversationFile, TwoSessionsWordForWord)
{
  TCDebugWindow console;
  const TDateTime first = EncodeDate(2026, 12, 8) + EncodeTime(23, 31, 19, 0);
  SaveConversation("TestNet", "Bob", first, Document({"<BR>", "<DIV class=\"header\">", "Moi, x", "</DIV>"}));
  SaveConversation("TestNet", "Bob", EncodeDate(2026, 12, 9), Document({}));

  EXPECT_EQ(ReadWholeFile("TestNet/Bob.html"),
            Skeleton +
                Lines({"<DIV class=\"header\">", "Session du 08/12/2026 23:31:19", "</DIV>", "<DIV class=\"Session\">",
                       "<BR>", "<DIV class=\"header\">", "Moi, x", "</DIV>", "</DIV>"}) +
                Lines({"<DIV class=\"header\">", "Session du 09/12/2026", "</DIV>", "<DIV class=\"Session\">",
                       "</DIV>"}) +
                "</BODY>\r\n</HTML>\r\n");
  const TCDebugLine saving{"tessel.dll", 0, "dlgmsg; Enregistrement de la conversation"};
  const TCDebugLine saved{"tessel.dll", 0, "dlgmsg; Fin de l'enregistrement de la conversation"};
  EXPECT_EQ(console.Lines, (std::vector<TCDebugLine>{saving, saved, saving, saved}));
}

TEST_F(ConversationFile, NamesFromOutsideStayInTheirFolder)
{
  const struct {
    const char* Name;
    const char* Part;
  } cases[] = {
      {"Bob", "Bob"},
      {"Zoé l'ami", "Zoé l'ami"},
      {"a_b", "a_b"},
      {"a/b", "a%2Fb"},
      {"a%2Fb", "a%252Fb"},
      {"../../x", "%2E%2E%2F.%2E%2Fx"},
      {"..", "%2E%2E"},
      {"a..b", "a.%2Eb"},
      {".cache", "%2Ecache"},
      {"a\\b/c", "a%5Cb%2Fc"},
      {"tab\there\x7f", "tab%09here%7F"},
      {"", "%"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ConversationNamePart(c.Name), c.Part) << c.Name;

  // A long name is cut at a character boundary, short enough for the file
  // system; two long names alike in their first part still differ.
  std::string accents;
  for (int i = 0; i < 127; ++i)
    accents += "é";
  const std::string longPart = ConversationNamePart(accents + "a");
  EXPECT_LE(longPart.size(), 200u);
  EXPECT_EQ(longPart.compare(0, 180, accents, 0, 180), 0);
  EXPECT_NE(longPart, ConversationNamePart(accents + "b"));

  SaveConversation("../Réseau\\x", "../../x", EncodeDate(2026, 1, 2), Document({}));
  EXPECT_TRUE(FileExists(Folder.Path() + "%2E%2E%2FRéseau%5Cx/%2E%2E%2F.%2E%2Fx.html"));
}

// A file whose lines end otherwise (edited elsewhere) still takes the session
// just before its last two lines, and comes back with CR LF.
TEST_F(ConversationFile, AFileWithAnyLineEndTakesTheSessionBeforeItsLastTwoLines)
{
  ASSERT_TRUE(CreateDir("TestNet"));
  for (const std::string end : {"\n", "\r", "\r\n"}) {
    WriteWholeFile("TestNet/Bob.html", "<HTML>" + end + "<BODY>" + end + "avant" + end + "</BODY>" + end + "</HTML>");
    SaveConversation("TestNet", "Bob", EncodeDate(2026, 1, 2), Document({"m"}));
    EXPECT_EQ(ReadWholeFile("TestNet/Bob.html"),
              Lines({"<HTML>", "<BODY>", "avant", "<DIV class=\"header\">", "Session du 02/01/2026", "</DIV>",
                     "<DIV class=\"Session\">", "m", "</DIV>", "</BODY>", "</HTML>"}))
        << int(end[0]);
  }
}

// Names that differ only by a character the file system refuses keep their
// conversations apart.
TEST_F(ConversationFile, NicknamesAlikeOnceMadeSafeKeepFilesOfTheirOwn)
{
  SaveConversation("TestNet", "a/b", EncodeDate(2026, 1, 2), Document({"pour a/b"}));
  SaveConversation("TestNet", "a_b", EncodeDate(2026, 1, 2), Document({"pour a_b"}));
  SaveConversation("TestNet", "a%2Fb", EncodeDate(2026, 1, 2), Document({"pour a%2Fb"}));
  const std::string slash = ReadWholeFile(ConversationFilePath("TestNet", "a/b"));
  const std::string underscore = ReadWholeFile(ConversationFilePath("TestNet", "a_b"));
  const std::string percent = ReadWholeFile(ConversationFilePath("TestNet", "a%2Fb"));
  EXPECT_NE(slash.find("pour a/b"), std::string::npos);
  EXPECT_EQ(slash.find("pour a_b"), std::string::npos);
  EXPECT_EQ(slash.find("pour a%2Fb"), std::string::npos);
  EXPECT_EQ(underscore.find("pour a/b"), std::string::npos);
  EXPECT_EQ(percent.find("pour a/b"), std::string::npos);
}

// A save killed halfway left its hidden temporary file; the next save of the
// same conversation takes it away, and leaves another conversation's alone.
TEST_F(ConversationFile, TheNextSaveRemovesWhatAKilledSaveLeft)
{
  SaveConversation("TestNet", "Bob", EncodeDate(2026, 1, 2), Document({}));
  const pid_t gone = ::fork();
  ASSERT_GE(gone, 0);
  if (gone == 0)
    ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string dead = std::to_string(gone);
  const std::string mine = std::to_string(::getpid());
  Folder.Write("TestNet/.Bob.html." + dead + "-3.tmp", "moitié");
  Folder.Write("TestNet/.Alice.html." + dead + "-4.tmp", "autre");
  Folder.Write("TestNet/.Bob.html." + mine + "-999999.tmp", "en cours");
  SaveConversation("TestNet", "Bob", EncodeDate(2026, 1, 3), Document({}));
  EXPECT_FALSE(FileExists("TestNet/.Bob.html." + dead + "-3.tmp"));
  EXPECT_TRUE(FileExists("TestNet/.Alice.html." + dead + "-4.tmp"));
  // A process still running may be writing it.
  EXPECT_TRUE(FileExists("TestNet/.Bob.html." + mine + "-999999.tmp"));
}

TEST_F(ConversationFile, TheRewriteReplacesTheFileWhole)
{
  SaveConversation("TestNet", "Bob", EncodeDate(2026, 1, 2), Document({"un"}));
  const std::string before = ReadWholeFile("TestNet/Bob.html");
  // A second name for the saved file: a rewrite in place would change it too.
  ASSERT_EQ(::link("TestNet/Bob.html", "kept.html"), 0);
  SaveConversation("TestNet", "Bob", EncodeDate(2026, 1, 3), Document({"deux"}));
  EXPECT_EQ(ReadWholeFile("kept.html"), before);
  EXPECT_NE(ReadWholeFile("TestNet/Bob.html"), before);
}

// A file the save refuses stays as it is, and the session goes beside it:
// the next session too, and on to the next name when that one is refused.
TEST_F(ConversationFile, ARefusedFileIsLeftAloneAndTheSessionGoesBesideIt)
{
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* refusal;
  } cases[] = {
      {"one line", [&] { Folder.Write("TestNet/Bob.html", "une ligne"); }, " n'est pas une conversation"},
      {"pipe", [] { ASSERT_EQ(::mkfifo("TestNet/Bob.html", 0600), 0); }, " n'est pas un fichier ordinaire"},
      {"folder", [] { ASSERT_TRUE(CreateDir("TestNet/Bob.html")); }, " n'est pas un fichier ordinaire"},
      {"too big",
       [&] {
         Folder.Write("TestNet/Bob.html", "");
         std::filesystem::resize_file("TestNet/Bob.html", (std::uintmax_t(256) << 20) + 1);  // sparse
       },
       " est trop grand"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all("TestNet");
    ASSERT_TRUE(CreateDir("TestNet"));
    c.make();
    const auto before = std::filesystem::status("TestNet/Bob.html").type();
    TConversationSave saved = SaveConversation("TestNet", "Bob", EncodeDate(2026, 1, 2), Document({"un"}));
    EXPECT_EQ(saved.Path, "TestNet/Bob%%2.html");
    EXPECT_EQ(saved.Refusal, std::string("Le fichier TestNet/Bob.html") + c.refusal);
    saved = SaveConversation("TestNet", "Bob", EncodeDate(2026, 1, 3), Document({"deux"}));
    EXPECT_EQ(saved.Path, "TestNet/Bob%%2.html");
    EXPECT_EQ(std::filesystem::status("TestNet/Bob.html").type(), before);
    const std::string beside = ReadWholeFile("TestNet/Bob%%2.html");
    EXPECT_EQ(beside.rfind(Skeleton, 0), 0u);
    EXPECT_LT(beside.find("\r\nun\r\n"), beside.find("\r\ndeux\r\n"));
  }
  EXPECT_EQ(std::filesystem::file_size("TestNet/Bob.html"), (std::uintmax_t(256) << 20) + 1);
  Folder.Write("TestNet/Bob%%2.html", "pas une conversation");
  EXPECT_EQ(SaveConversation("TestNet", "Bob", EncodeDate(2026, 1, 4), Document({})).Path, "TestNet/Bob%%3.html");
  EXPECT_EQ(ReadWholeFile("TestNet/Bob%%2.html"), "pas une conversation");
}

// The file declares UTF-8: a byte sequence that is not (from a processor)
// is saved as the replacement character.
TEST_F(ConversationFile, WhatIsNotUtf8IsSavedAsReplacementCharacters)
{
  SaveConversation("TestNet", "Bob", EncodeDate(2026, 1, 2), Document({"a\xFF\xC3" "b \xC3\xA9t\xC3\xA9"}));
  EXPECT_NE(ReadWholeFile("TestNet/Bob.html").find("\r\na\xEF\xBF\xBD\xEF\xBF\xBD" "b \xC3\xA9t\xC3\xA9\r\n"),
            std::string::npos);
}

// A program killed at any moment of a save leaves the file as it was before
// that save or as the save made it: a child saves sessions one after the
// other and is killed at a random moment, many times over.
TEST_F(ConversationFile, AKillDuringASaveLeavesTheOldFileOrTheNewOne)
{
  const TStringList document = Document({"<DIV class=\"lui\">", "Bonjour, une ligne assez longue " +
                                                                     std::string(4000, 'x'),
                                         "</DIV>"});
  const std::vector<std::string> session = SessionBlock(EncodeDate(2026, 1, 2), document);
  // The file after N whole saves.
  auto after = [&](int Saves) {
    std::vector<std::string> lines = ConversationSkeleton();
    for (int n = 0; n < Saves; ++n)
      lines.insert(lines.end() - 2, session.begin(), session.end());
    return Lines(lines);
  };
  std::srand(unsigned(::getpid()));
  int saves = 0;
  for (int round = 0; round < 40; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;)
        SaveConversation("TestNet", "Bob", EncodeDate(2026, 1, 2), document);
    }
    ::usleep(useconds_t(std::rand() % 20000));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    if (!FileExists("TestNet/Bob.html"))
      continue;  // killed before its first save ended
    const std::string content = ReadWholeFile("TestNet/Bob.html");
    // The child saved on from the count it found: the file holds whole saves only.
    bool whole = false;
    for (int n = saves; n <= saves + 2000 && !whole; ++n)
      if (content.size() == after(n).size()) {
        whole = content == after(n);
        saves = n;
      }
    ASSERT_TRUE(whole) << "round " << round << ": a broken file of " << content.size() << " bytes";
    // Start the next round from a small file again.
    if (saves > 50) {
      std::filesystem::remove("TestNet/Bob.html");
      saves = 0;
    }
  }
}

// The last place for a conversation no save took: the desktop's data folder
// of the user, an XDG_DATA_HOME that is no absolute path being ignored.
TEST(ConversationRescue, TheFolderIsTheUsersDataFolder)
{
  struct Case {
    const char* data;
    const char* home;
    std::string folder;  // empty: none can be found
  } const cases[] = {
      {"/srv/donnees", "/home/u", "/srv/donnees/corvane/conversations/"},
      {"relatif", "/home/u", "/home/u/.local/share/corvane/conversations/"},
      {nullptr, "/home/u", "/home/u/.local/share/corvane/conversations/"},
      {nullptr, nullptr, ""},
  };
  TScopedEnvironment data("XDG_DATA_HOME", nullptr);
  TScopedEnvironment home("HOME", nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    data.Set(c.data);
    home.Set(c.home);
    if (c.folder.empty())
      EXPECT_THROW(ConversationRescueFolder(), Exception);
    else
      EXPECT_EQ(ConversationRescueFolder(), c.folder);
  }
}
