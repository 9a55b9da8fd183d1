#include "plugins/smileys/HtmlMarkup.h"

#include "platform/base/AsciiChars.h"

namespace {

constexpr std::size_t Never = std::string_view::npos;

// The viewer reads TAB as a blank and LF as CR.
bool IsBlank(char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n'; }

bool IsNameChar(char C) { return IsAsciiLetter(C) || IsAsciiDigit(C); }

std::size_t SkipBlanks(std::string_view Text, std::size_t At)
{
  while (At < Text.size() && IsBlank(Text[At]))
    ++At;
  return At;
}

// One attribute value, from its first character.
std::size_t ValueEnd(std::string_view Text, std::size_t At)
{
  const char first = Text[At];
  if (first == '"' || first == '\'') {
    const std::size_t close = Text.find(first, At + 1);
    return close == Never ? Text.size() : close + 1;
  }
  const bool numeric = first == '+' || first == '-' || IsAsciiDigit(first);
  while (At < Text.size() && !IsBlank(Text[At]) && Text[At] != '>' && !(numeric && Text[At] == '%'))
    ++At;
  if (!numeric)
    return At;
  // A number's "%" may stand apart from it.
  At = SkipBlanks(Text, At);
  return At < Text.size() && Text[At] == '%' ? At + 1 : At;
}

// From the tag's name: the name, the attributes, then up to ">" (or the end
// of the message: an unclosed tag takes the rest).
std::size_t TagEnd(std::string_view Text, std::size_t At)
{
  const std::size_t name = At;
  while (At < Text.size() && IsNameChar(Text[At]))
    ++At;
  const bool heading = At - name == 1 && (Text[name] == 'H' || Text[name] == 'h');
  At = SkipBlanks(Text, At);
  // A heading's level may stand apart from its "H".
  if (heading && At < Text.size() && Text[At] >= '1' && Text[At] <= '6')
    ++At;
  for (;;) {
    At = SkipBlanks(Text, At);
    if (At >= Text.size() || !IsAsciiLetter(Text[At]))
      break;
    while (At < Text.size() && (IsNameChar(Text[At]) || Text[At] == '-'))
      ++At;
    At = SkipBlanks(Text, At);
    if (At < Text.size() && Text[At] == '=') {
      At = SkipBlanks(Text, At + 1);
      if (At < Text.size())
        At = ValueEnd(Text, At);
    }
  }
  const std::size_t close = Text.find('>', At);
  return close == Never ? Text.size() : close + 1;
}

// "&", an optional "#", a name or number, and ";".
std::size_t ReferenceLength(std::string_view Text)
{
  std::size_t i = 1;
  if (i < Text.size() && Text[i] == '#')
    ++i;
  const std::size_t nameStart = i;
  while (i < Text.size() && i < 40 && IsNameChar(Text[i]))
    ++i;
  if (i > nameStart && i < Text.size() && Text[i] == ';')
    return i + 1;
  return 0;
}

}  // namespace

THtmlMarkupReader::THtmlMarkupReader(std::string_view Text)
    : FText(Text), FNoCommentEndFrom(Never), FLastClose(Text.rfind('>'))
{
}

std::size_t THtmlMarkupReader::MarkupLength(std::size_t At)
{
  if (At >= FText.size())
    return 0;
  return FText[At] == '<' ? LessThanMarkup(At) : ReferenceLength(FText.substr(At));
}

std::size_t THtmlMarkupReader::LessThanMarkup(std::size_t At)
{
  if (At + 1 >= FText.size())
    return 0;
  const char next = FText[At + 1];
  if (next == '/')
    return TagEnd(FText, At + 2) - At;
  if (IsAsciiLetter(next))
    return TagEnd(FText, At + 1) - At;
  if (next != '!')
    return 0;
  // A comment or a declaration that is never closed leaves its "<" as text.
  std::size_t end;
  if (FText.substr(At + 2, 2) == "--")
    end = CommentEnd(At + 4);
  else
    end = FLastClose != Never && FLastClose > At ? FText.find('>', At + 2) + 1 : Never;
  return end == Never ? 0 : end - At;
}

// From just after "<!--": the comment ends with "--", any further "-",
// blanks, an optional "!" and then ">". Never when it is not closed.
std::size_t THtmlMarkupReader::CommentEnd(std::size_t At)
{
  if (At >= FNoCommentEndFrom)
    return Never;
  const std::size_t from = At;
  for (;;) {
    At = FText.find('-', At);
    if (At == Never) {
      FNoCommentEndFrom = from;
      return Never;
    }
    ++At;
    if (At >= FText.size() || FText[At] != '-')
      continue;
    while (At < FText.size() && FText[At] == '-')
      ++At;
    At = SkipBlanks(FText, At);
    if (At < FText.size() && FText[At] == '!')
      ++At;
    if (At < FText.size() && FText[At] == '>')
      return At + 1;
  }
}
