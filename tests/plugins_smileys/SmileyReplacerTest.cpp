// Replacing smileys: the table's lines in the file's order, each over the text
// the earlier ones left, markup never searched again, and the message's kind
// respected.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "plugins/smileys/SmileyReplacer.h"

namespace {

const std::string Folder = "C:\\News\\";

std::string Img(const std::string& image) { return "<IMG src=\"C:\\News\\config/" + image + "\">"; }

TSmileyReplacer Replacer()
{
  // "-)" comes before ":-)", so it wins where both fit; ":\" and ":" would
  // have rewritten the "C:\" of every element already put in, had later
  // lines searched earlier results.
  return TSmileyReplacer({{":)", "smile.gif"},
                          {"-)", "nez.gif"},
                          {":-)", "smile2.gif"},
                          {":\\", "hesite.gif"},
                          {":)", "autre.gif"},
                          {";)", "clin.gif"},
                          {"<3", "coeur.gif"},
                          {"%%", ""},
                          {":", "colon.gif"},
                          {"8)", "lunettes.gif"}},
                         Folder);
}

struct TCase {
  const char* Name;
  MessageKind KindIn;
  std::string TextIn;
  MessageKind KindOut;
  std::string TextOut;
};

}  // namespace

TEST(SmileyReplacer, Cases)
{
  const TSmileyReplacer replacer = Replacer();
  const TCase cases[] = {
      {"one smiley", mkText, "a :) b", mkHtml, "a " + Img("smile.gif") + " b"},
      {"file order, markup untouched", mkText, ":-) :):\\:", mkHtml,
       Img("colon.gif") + Img("nez.gif") + " " + Img("smile.gif") + Img("hesite.gif") + Img("colon.gif")},
      {"plain text is escaped", mkText, "<img src=x onerror=1> & \"q\"", mkHtml,
       "&lt;img src=x onerror=1&gt; &amp; &quot;q&quot;"},
      {"a smiley with markup characters", mkText, "I <3 U", mkHtml, "I " + Img("coeur.gif") + " U"},
      {"CR is a line break", mkText, "a\r\nb", mkHtml, "a<BR>\nb"},
      {"short table line", mkText, "%%", mkHtml, Img("")},
      {"HTML: tags and references kept", mkHtml, "<a title=\":)\">;)&lt;)</a> &amp;:)", mkHtml,
       "<a title=\":)\">" + Img("clin.gif") + "&lt;)</a> &amp;" + Img("smile.gif")},
      {"HTML: a lone ampersand is text", mkHtml, "&:) <b", mkHtml, "&" + Img("smile.gif") + " <b"},
      // A "<" is markup only where the viewer reads it so: before a letter,
      // "/" or a closed "<!" declaration or comment. Anything else is text,
      // a comment or declaration left open too.
      {"HTML: a lone less-than is text", mkHtml, "1 < 2 ;)", mkHtml, "1 < 2 " + Img("clin.gif")},
      {"HTML: a less-than before a digit is text", mkHtml, "je t'aime <3 ;)", mkHtml,
       "je t'aime " + Img("coeur.gif") + " " + Img("clin.gif")},
      {"HTML: text before a tag", mkHtml, "<<b>;)</b> <", mkHtml, "<<b>" + Img("clin.gif") + "</b> <"},
      {"HTML: an end tag runs to its close", mkHtml, "</ ;) >;)", mkHtml, "</ ;) >" + Img("clin.gif")},
      {"HTML: a quoted value may hold a close", mkHtml, "<a title=\"x>;)\" b=5 %c='>'>;)", mkHtml,
       "<a title=\"x>;)\" b=5 %c='>'>" + Img("clin.gif")},
      {"HTML: a comment ends at its dashes", mkHtml, "<!-- ;) > ;) --->;)", mkHtml,
       "<!-- ;) > ;) --->" + Img("clin.gif")},
      {"HTML: a declaration", mkHtml, "<!DOCTYPE ;)>;)", mkHtml, "<!DOCTYPE ;)>" + Img("clin.gif")},
      {"HTML: a comment left open is text", mkHtml, "<!-- ;)", mkHtml, "<!-- " + Img("clin.gif")},
      {"HTML: a declaration left open is text", mkHtml, "<!x ;)", mkHtml, "<!x " + Img("clin.gif")},
      {"HTML: a tag left open takes the rest", mkHtml, "<a title=\";)", mkHtml, "<a title=\";)"},
      {"HTML: numeric references need no semicolon", mkHtml, "&#38) &#xB8) &#) 8)", mkHtml,
       "&#38) &#xB8) &#) " + Img("lunettes.gif")},
      {"RTF stays RTF", mkRtf, "{\\rtf1 :)}", mkRtf, "{\\rtf1 :)}"},
      {"unknown kind unchanged", 7, "<:)>", 7, "<:)>"},
  };
  for (const TCase& c : cases) {
    TReplacedMessage out = replacer.Replace(c.TextIn, c.KindIn);
    EXPECT_EQ(int(out.Kind), int(c.KindOut)) << c.Name;
    EXPECT_EQ(out.Text, c.TextOut) << c.Name;
  }
}

namespace {

// The table applied as the newsreader's users know it: line after line, each
// smiley replaced left to right in the text the earlier lines left (never in
// markup put in), until the budget is spent.
std::string LineByLine(const std::vector<TSmiley>& Table, const std::string& Text)
{
  std::vector<std::pair<bool, std::string>> pieces{{false, Text}};  // markup?, text
  int budget = TSmileyReplacer::MaxReplacementsPerMessage;
  for (const TSmiley& smiley : Table) {
    std::vector<std::pair<bool, std::string>> next;
    for (auto& [markup, text] : pieces) {
      if (markup) {
        next.emplace_back(true, text);
        continue;
      }
      std::size_t done = 0;
      for (std::size_t at; budget > 0 && (at = text.find(smiley.Text, done)) != std::string::npos;) {
        next.emplace_back(false, text.substr(done, at - done));
        next.emplace_back(true, Img(smiley.Image));
        done = at + smiley.Text.size();
        --budget;
      }
      next.emplace_back(false, text.substr(done));
    }
    pieces = std::move(next);
  }
  std::string out;
  for (const auto& piece : pieces)
    out += piece.second;
  return out;
}

}  // namespace

TEST(SmileyReplacer, TheEarlierLineWinsWhereSmileysOverlap)
{
  // "ab" takes its place first, "bc" then finds only the second "bc", and
  // "abc", longer, finds nothing left.
  const std::vector<TSmiley> table = {{"ab", "X"}, {"bc", "Y"}, {"abc", "Z"}, {"c", "W"}};
  EXPECT_EQ(TSmileyReplacer(table, Folder).Replace("abcbc", mkText).Text, Img("X") + Img("W") + Img("Y"));

  // Any table, any text: the same as the table applied line by line.
  std::mt19937 random(45);
  const char alphabet[] = "ab:)";
  auto word = [&](std::size_t length) {
    std::string w;
    for (std::size_t i = 0; i < length; ++i)
      w += alphabet[random() % 4];
    return w;
  };
  for (int round = 0; round < 3000; ++round) {
    std::vector<TSmiley> randomTable;
    for (std::size_t line = 0, lines = 1 + random() % 6; line < lines; ++line)
      randomTable.push_back({word(1 + random() % 4), std::to_string(line) + ".gif"});
    const TSmileyReplacer replacer(randomTable, Folder);
    const std::string text = word(round % 50 == 0 ? 400 : random() % 40);
    ASSERT_EQ(replacer.Replace(text, mkText).Text, LineByLine(randomTable, text)) << text;
  }
}

TEST(SmileyReplacer, SourcesFromOutsideCannotLeaveTheAttribute)
{
  TSmileyReplacer replacer({{":)", "a\" onerror=\"x.gif"}}, "/data/<b>&/");
  EXPECT_EQ(replacer.Replace(":)", mkText).Text,
            "<IMG src=\"/data/&lt;b&gt;&amp;/config/a&quot; onerror=&quot;x.gif\">");
}

TEST(SmileyReplacer, RepeatedSmileysAreCapped)
{
  const TSmileyReplacer replacer = Replacer();
  std::string text;
  for (int i = 0; i < 150; ++i)
    text += ";)";
  std::string expected;
  for (int i = 0; i < TSmileyReplacer::MaxReplacementsPerMessage; ++i)
    expected += Img("clin.gif");
  for (int i = TSmileyReplacer::MaxReplacementsPerMessage; i < 150; ++i)
    expected += ";)";
  EXPECT_EQ(replacer.Replace(text, mkText).Text, expected);
}

TEST(SmileyReplacer, AnEmptyTableOnlyEscapes)
{
  TSmileyReplacer replacer({}, "");
  EXPECT_EQ(replacer.Replace("a<b :)", mkText).Text, "a&lt;b :)");
  EXPECT_EQ(replacer.Replace("", mkText).Text, "");
}

// A megabyte of markup left open is read once (a comment or declaration
// looked for its end again at each "<" would take minutes): what the viewer
// shows as text gets its smileys, an unclosed tag takes the rest, and so
// does the content of an element the viewer does not read as text.
TEST(SmileyReplacer, MarkupLeftOpenIsReadOnce)
{
  const TSmileyReplacer replacer = Replacer();
  struct TCase {
    const char* Piece;
    bool Text;
  };
  for (const TCase c : {TCase{"<!--", true}, TCase{"<!", true}, TCase{"<!-- -- ", true}, TCase{"<!DOCTYPE ", true},
                        TCase{"<!--<!", true}, TCase{"<a title=\"", false}, TCase{"</", false},
                        TCase{"<textarea>", false}, TCase{"<script>", false}, TCase{"<style>", false},
                        TCase{"<textarea></textarea>", true}, TCase{"<script></script>", true},
                        TCase{"<style></style>", true}}) {
    std::string text = ";)";
    while (text.size() < (1u << 20))
      text += c.Piece;
    const std::string body = text.substr(2);
    text += ";)";
    const std::string out = replacer.Replace(text, mkHtml).Text;
    // Compared whole, but a megabyte is not printed: its end tells.
    EXPECT_TRUE(out == Img("clin.gif") + body + (c.Text ? Img("clin.gif") : ";)"))
        << c.Piece << ": ..." << out.substr(out.size() - std::min<std::size_t>(out.size(), 60));
  }
}
