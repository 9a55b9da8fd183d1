/*
 * Breaks CSS value text into parts for further reading: SplitWords cuts a value into at most Max
 * blank-separated words while keeping quoted text and comma lists whole, ExtractGroups pulls out
 * url() and rgb() groups, and RemoveQuotes and LowerCaseOutsideUrls tidy single values.
 */
#include "controls/html/styles/detail/CssWords.h"

#include <algorithm>

#include "platform/base/StringRoutines.h"

namespace CssWords {

std::vector<std::string> SplitWords(std::string_view Value, std::size_t Max)
{
  std::string S = Trim(Value);
  // Every run of blanks becomes one, and a blank after a comma goes, so that
  // "Arial, serif" stays one word.
  std::string Collapsed;
  Collapsed.reserve(S.size());
  for (char C : S) {
    if (C == ' ' && !Collapsed.empty() && (Collapsed.back() == ' ' || Collapsed.back() == ','))
      continue;
    Collapsed += C;
  }

  std::vector<std::string> Words;
  // A word with a slash after its first character becomes two: "12px/1.5" gives "12px" and "/1.5",
  // each pushed only while fewer than Max words are held.
  auto AddWord = [&](std::string Word) {
    std::size_t Slash = Word.find('/', 1);
    if (Slash != std::string::npos && Words.size() < Max) {
      Words.push_back(Word.substr(0, Slash));
      Word.erase(0, Slash);
    }
    if (Words.size() < Max)
      Words.push_back(std::move(Word));
  };
  std::string Word;
  char Quote = 0;
  for (char C : Collapsed) {
    // Blanks inside quotes don't split a word, and the quote characters stay in it.
    if (Quote) {
      if (C == Quote)
        Quote = 0;
    } else if (C == '"' || C == '\'') {
      Quote = C;
    } else if (C == ' ') {
      AddWord(std::move(Word));
      Word.clear();
      if (Words.size() >= Max)
        return Words;
      continue;
    }
    Word += C;
  }
  if (!Word.empty())
    AddWord(std::move(Word));
  return Words;
}

std::vector<std::string> ExtractGroups(std::string& Value, std::size_t Max)
{
  std::vector<std::string> Groups;
  while (Groups.size() < Max) {
    // Every url( group goes before any rgb( group; Close is the first ')' anywhere, so a ')' ahead
    // of the group ends the search.
    std::size_t Open = Value.find("url(");
    if (Open == std::string::npos)
      Open = Value.find("rgb(");
    std::size_t Close = Value.find(')');
    if (Open == std::string::npos || Close == std::string::npos || Close < Open)
      break;
    Groups.push_back(Value.substr(Open, Close - Open + 1));
    Value.erase(Open, Close - Open + 1);
  }
  return Groups;
}

std::string RemoveQuotes(std::string_view Value)
{
  if (Value.size() > 1 && (Value.front() == '"' || Value.front() == '\'') && Value.back() == Value.front())
    return std::string(Value.substr(1, Value.size() - 2));
  return std::string(Value);
}

std::string LowerCaseOutsideUrls(std::string_view Value)
{
  std::string S = LowerCase(Value);
  for (std::size_t Open = S.find("url("); Open != std::string::npos; Open = S.find("url(", Open)) {
    Open += 4;
    const std::size_t Close = std::min(S.find(')', Open), S.size());
    // The text between url( and the next ')' (or the end) is copied back from Value, so a URL
    // keeps its case.
    S.replace(Open, Close - Open, Value.substr(Open, Close - Open));
    Open = Close;
  }
  return S;
}

}  // namespace CssWords
