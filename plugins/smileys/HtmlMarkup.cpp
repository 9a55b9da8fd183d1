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

bool IsHexDigit(char C) { return IsAsciiDigit(C) || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F'); }

// A numeric reference: "&#" and decimal digits, or "&#x" and hexadecimal
// ones, then an optional ";". 0 when no digit of the right kind follows.
std::size_t NumericReferenceLength(std::string_view Text)
{
  const bool hex = Text.size() > 2 && (Text[2] == 'x' || Text[2] == 'X');
  std::size_t i = hex ? 3 : 2;
  const std::size_t digits = i;
  while (i < Text.size() && (hex ? IsHexDigit(Text[i]) : IsAsciiDigit(Text[i])))
    ++i;
  if (i == digits)
    return 0;
  return i < Text.size() && Text[i] == ';' ? i + 1 : i;
}

// "&", a name of letters and digits, and ";" (a name the viewer does not
// know shows as written, and a smiley may not be cut out of it).
std::size_t NamedReferenceLength(std::string_view Text)
{
  std::size_t i = 1;
  while (i < Text.size() && i < 40 && IsNameChar(Text[i]))
    ++i;
  if (i > 1 && i < Text.size() && Text[i] == ';')
    return i + 1;
  return 0;
}

std::size_t ReferenceLength(std::string_view Text)
{
  return Text.size() > 1 && Text[1] == '#' ? NumericReferenceLength(Text) : NamedReferenceLength(Text);
}

// From just after "<!--": the comment ends with "--", any further "-",
// blanks, an optional "!" and then ">"; an unclosed one takes the rest.
std::size_t CommentEnd(std::string_view Text, std::size_t At)
{
  for (;;) {
    At = Text.find('-', At);
    if (At == Never)
      return Text.size();
    ++At;
    if (At >= Text.size() || Text[At] != '-')
      continue;
    while (At < Text.size() && Text[At] == '-')
      ++At;
    At = SkipBlanks(Text, At);
    if (At < Text.size() && Text[At] == '!')
      ++At;
    if (At < Text.size() && Text[At] == '>')
      return At + 1;
  }
}

std::size_t LessThanMarkupLength(std::string_view Text, std::size_t At)
{
  if (At + 1 >= Text.size())
    return 0;
  const char next = Text[At + 1];
  std::size_t end;
  if (next == '/')
    end = TagEnd(Text, At + 2);
  else if (IsAsciiLetter(next))
    end = TagEnd(Text, At + 1);
  else if (next != '!')
    return 0;
  else if (Text.substr(At + 2, 2) == "--")
    end = CommentEnd(Text, At + 4);
  else {
    // A declaration, as a document type, runs to the next ">".
    const std::size_t close = Text.find('>', At + 2);
    end = close == Never ? Text.size() : close + 1;
  }
  return end - At;
}

}  // namespace

std::size_t HtmlMarkupLength(std::string_view Text, std::size_t At)
{
  if (At >= Text.size())
    return 0;
  return Text[At] == '<' ? LessThanMarkupLength(Text, At) : ReferenceLength(Text.substr(At));
}
