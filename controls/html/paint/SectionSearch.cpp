// Finding text in a text section, forwards from a position or backwards
// before it. Without MatchCase the section's text is lower-cased as the
// caller lower-cased what it looks for, by the same Unicode mapping.
#include <algorithm>

#include "controls/html/document/Section.h"
#include "platform/base/CaseMap.h"

namespace {

// Characters [0, Count) of S as searched: lower-cased unless the case matters.
std::u16string SearchedText(const TSection& S, int Count, bool MatchCase)
{
  std::u16string Text(std::size_t(Count), u'\0');
  for (int I = 0; I < Count; ++I)
    Text[std::size_t(I)] = S.Text[std::size_t(I)];
  if (!MatchCase && !Text.empty())
    CharLowerBuffW(reinterpret_cast<LPWSTR>(Text.data()), DWORD(Text.size()));
  return Text;
}

}  // namespace

int TSection::SearchForward(int From, const std::u16string& What, bool MatchCase) const
{
  if (CharCount == 0 || What.empty() || From >= StartPos + CharCount)
    return -1;
  const std::u16string Text = SearchedText(*this, CharCount, MatchCase);
  const std::size_t At = Text.find(What, std::size_t(std::max(0, From - StartPos)));
  return At == std::u16string::npos ? -1 : StartPos + int(At);
}

int TSection::SearchBackward(int From, const std::u16string& What, bool MatchCase) const
{
  if (CharCount == 0 || What.empty() || From <= StartPos)
    return -1;
  // Only the text before From: a match ends at From at the latest.
  const int Before = std::min(CharCount, From - StartPos);
  const std::u16string Text = SearchedText(*this, Before, MatchCase);
  const std::size_t At = Text.rfind(What);
  return At == std::u16string::npos ? -1 : StartPos + int(At);
}
