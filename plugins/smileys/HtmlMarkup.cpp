#include "plugins/smileys/HtmlMarkup.h"

#include <algorithm>

#include "platform/base/AsciiChars.h"

namespace {

constexpr std::size_t Never = std::string_view::npos;

// The viewer reads TAB as a blank and LF as CR.
bool IsBlank(char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n'; }

bool IsNameChar(char C) { return IsAsciiLetter(C) || IsAsciiDigit(C); }

char AsciiUpper(char C) { return C >= 'a' && C <= 'z' ? char(C - 32) : C; }

// Text against a name in capitals, case ignored.
bool SameAsUpper(std::string_view Text, std::string_view Upper)
{
  return Text.size() == Upper.size() &&
         std::equal(Text.begin(), Text.end(), Upper.begin(), [](char A, char B) { return AsciiUpper(A) == B; });
}

// The elements whose content the viewer does not read as markup and text:
// a TEXTAREA shows it as it is, a SCRIPT and a STYLE are read past (their
// content is code), and a TITLE's text goes to the document's title.
enum class TLiteral { None, TextArea, Script, Style, Title };

TLiteral LiteralContentOf(std::string_view UpperName)
{
  if (UpperName == "TEXTAREA")
    return TLiteral::TextArea;
  if (UpperName == "SCRIPT")
    return TLiteral::Script;
  if (UpperName == "STYLE")
    return TLiteral::Style;
  if (UpperName == "TITLE")
    return TLiteral::Title;
  return TLiteral::None;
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

// The length of the reference that starts at Text[0] ("&"); 0 when the "&" is text.
std::size_t ReferenceLength(std::string_view Text)
{
  return Text.size() > 1 && Text[1] == '#' ? NumericReferenceLength(Text) : NamedReferenceLength(Text);
}

// The viewer's reading of one message, character by character as it reads
// it. Positions handed around are those of the character the viewer holds
// next: Read has skipped the comments and declarations closed there, as the
// viewer does wherever it reads a "<" before "!" (in text, in a tag, in an
// attribute value).
class TViewerReading {
public:
  explicit TViewerReading(std::string_view Text) : FText(Text), FSize(Text.size()) {}

  std::vector<TTextSpan> TextSpans()
  {
    std::size_t at = Read(0);
    while (at < FSize) {
      const char c = FText[at];
      if (c == '<') {
        // A tag opens before "/" or a letter; any other "<" is text, the
        // one of a comment or declaration left open too.
        const std::size_t next = Read(at + 1);
        if (next < FSize && (FText[next] == '/' || IsAsciiLetter(FText[next]))) {
          FInTitle = false;
          at = AfterTag(next);
          continue;
        }
        AddText(at);
        at = next;
        continue;
      }
      if (c == '&') {
        const std::size_t length = ReferenceLength(FText.substr(at));
        if (length > 0) {
          at = Read(at + length);
          continue;
        }
      }
      AddText(at);
      at = Read(at + 1);
    }
    return std::move(FSpans);
  }

private:
  // From At, past every comment and declaration closed there.
  std::size_t Read(std::size_t At)
  {
    while (At + 1 < FSize && FText[At] == '<' && FText[At + 1] == '!') {
      const std::size_t end = FText.substr(At + 2, 2) == "--" ? CommentEnd(At + 4) : DeclarationEnd(At + 2);
      if (end == Never)
        return At;  // left open: its "<" is text, and reading goes on after it
      At = end;
    }
    return At;
  }

  std::size_t Next(std::size_t At) { return Read(At + 1); }

  // Next, where the viewer counts characters: it reads CR LF (LF CR) as one.
  std::size_t NextCharacter(std::size_t At)
  {
    const bool pair = At + 1 < FSize && ((FText[At] == '\r' && FText[At + 1] == '\n') ||
                                         (FText[At] == '\n' && FText[At + 1] == '\r'));
    return Read(At + (pair ? 2 : 1));
  }

  // From just after "<!--": the comment ends with "--", any further "-",
  // blanks, an optional "!" and then ">". Never when it is not closed.
  // Once a comment is known to have no end, none that starts later has one:
  // it is not looked for again, so that a message of "<!--" is read once.
  std::size_t CommentEnd(std::size_t From)
  {
    if (From >= FNoCommentEndFrom)
      return Never;
    for (std::size_t at = From;;) {
      at = FText.find('-', at);
      if (at == Never)
        break;
      ++at;
      if (at >= FSize || FText[at] != '-')
        continue;
      while (at < FSize && FText[at] == '-')
        ++at;
      while (at < FSize && IsBlank(FText[at]))
        ++at;
      if (at < FSize && FText[at] == '!')
        ++at;
      if (at < FSize && FText[at] == '>')
        return at + 1;
    }
    FNoCommentEndFrom = std::min(FNoCommentEndFrom, From);
    return Never;
  }

  // From just after "<!": a declaration, as a document type, runs to the next
  // ">". Never when there is none (and then no comment has an end either).
  std::size_t DeclarationEnd(std::size_t From)
  {
    if (From >= FNoDeclarationEndFrom)
      return Never;
    const std::size_t close = FText.find('>', From);
    if (close != Never)
      return close + 1;
    FNoDeclarationEndFrom = std::min(FNoDeclarationEndFrom, From);
    FNoCommentEndFrom = std::min(FNoCommentEndFrom, From);
    return Never;
  }

  std::size_t SkipBlanks(std::size_t At)
  {
    while (At < FSize && IsBlank(FText[At]))
      At = Next(At);
    return At;
  }

  // From the character after "<" ("/" or a letter): where reading goes on
  // after the tag and, for the elements whose content the viewer reads in
  // its own way, after that content too.
  std::size_t AfterTag(std::size_t At)
  {
    TLiteral content = TLiteral::None;
    const std::size_t end = TagEnd(At, content);
    switch (content) {
      case TLiteral::TextArea:
        return TextAreaEnd(Read(end));
      case TLiteral::Script:
        return ScriptEnd(end);
      case TLiteral::Style:
        return StyleSheetEnd(end);
      case TLiteral::Title:
        FInTitle = true;
        break;
      case TLiteral::None:
        break;
    }
    return Read(end);
  }

  // From the character after "<" ("/" or a letter): the name, the
  // attributes, then up to ">". Where the tag ends (the message's end when
  // it is never closed: an unclosed tag takes the rest). Content tells a
  // start tag whose content is not read as markup and text.
  std::size_t TagEnd(std::size_t At, TLiteral& Content)
  {
    const bool endTag = FText[At] == '/';
    if (endTag)
      At = Next(At);
    // The viewer keeps 255 characters of a name; an "H" before its level
    // ends there.
    std::size_t length = 0;
    bool heading = false;
    char name[9];  // enough to tell the names looked for (TEXTAREA is the longest)
    while (At < FSize && IsNameChar(FText[At]) && length < 255) {
      const char c = FText[At];
      if (length < sizeof name)
        name[length] = AsciiUpper(c);
      At = Next(At);
      ++length;
      heading = length == 1 && (c == 'H' || c == 'h');
      if (heading && At < FSize && FText[At] >= '1' && FText[At] <= '6')
        break;
    }
    Content = endTag || length > 8 ? TLiteral::None : LiteralContentOf(std::string_view(name, length));
    At = SkipBlanks(At);
    // A heading's level may stand apart from its "H".
    if (heading && At < FSize && FText[At] >= '1' && FText[At] <= '6')
      At = Next(At);
    for (;;) {
      At = SkipBlanks(At);
      if (At >= FSize || !IsAsciiLetter(FText[At]))
        break;
      while (At < FSize && (IsNameChar(FText[At]) || FText[At] == '-'))
        At = Next(At);
      At = SkipBlanks(At);
      if (At < FSize && FText[At] == '=')
        At = ValueEnd(SkipBlanks(Next(At)));
    }
    while (At < FSize && FText[At] != '>')
      At = Next(At);
    return At < FSize ? At + 1 : FSize;
  }

  // One attribute value, from its first character.
  std::size_t ValueEnd(std::size_t At)
  {
    if (At >= FSize)
      return At;
    const char first = FText[At];
    if (first == '"' || first == '\'') {
      At = Next(At);
      while (At < FSize && FText[At] != first)
        At = Next(At);
      return At < FSize ? Next(At) : At;
    }
    const bool numeric = first == '+' || first == '-' || IsAsciiDigit(first);
    while (At < FSize && !IsBlank(FText[At]) && FText[At] != '>' && !(numeric && FText[At] == '%'))
      At = Next(At);
    if (!numeric)
      return At;
    // A number's "%" may stand apart from it.
    At = SkipBlanks(At);
    return At < FSize && FText[At] == '%' ? Next(At) : At;
  }

  // From the first character of a TEXTAREA's content (the comments closed
  // just after its start tag skipped): the viewer shows what follows as it
  // is, markup and all, up to a word "</textarea" (any case) that a blank,
  // ">" or the message's end follows; that end tag runs to its ">". The
  // viewer looks at the text after "<" a word at a time: up to a blank or
  // ">", ten characters at most, and only a whole word can close. Comments
  // are not skipped inside, nor right after the end tag. Where reading goes
  // on (the message's end when the element is left open).
  std::size_t TextAreaEnd(std::size_t At)
  {
    static constexpr std::string_view closing = "</TEXTAREA";
    for (;;) {
      At = std::min(FText.find('<', At), FSize);
      if (At >= FSize)
        return FSize;
      std::size_t word = 1;
      while (At + word < FSize && !IsBlank(FText[At + word]) && FText[At + word] != '>' && word < 11)
        ++word;
      // Ten characters long, the word stopped at a blank, ">" or the end.
      const bool closes = word == closing.size() && SameAsUpper(FText.substr(At, word), closing);
      At += word;
      if (closes) {
        At = std::min(FText.find('>', At), FSize);
        return At < FSize ? At + 1 : FSize;
      }
    }
  }

  // From a SCRIPT start tag's end: the viewer reads past its content, up to
  // "</script" (any case) and six more characters at most before its ">".
  // As the chat window hears no script, comments inside are skipped and so
  // hide what they hold, a "</script>" too.
  std::size_t ScriptEnd(std::size_t At)
  {
    static constexpr std::string_view closing = "/SCRIPT";
    At = Read(At);
    while (At < FSize) {
      if (FText[At] != '<') {
        At = Next(At);
        continue;
      }
      At = Next(At);
      std::size_t matched = 0;
      while (matched < closing.size() && At < FSize && AsciiUpper(FText[At]) == closing[matched]) {
        At = Next(At);
        ++matched;
      }
      if (matched < closing.size())
        continue;  // the character that broke the match is looked at again
      for (int more = 0; more < 6 && At < FSize && FText[At] != '>'; ++more)
        At = NextCharacter(At);
      return At < FSize && FText[At] == '>' ? Next(At) : At;
    }
    return FSize;
  }

  // From a STYLE start tag's end: the viewer's style-sheet reader takes the
  // characters as they are (no comment skipped) up to the first "<", after
  // the marks that may lead a sheet (blanks, "!", "-", ">" and a "<" before
  // "!"); a "/*" comment is read whole unless a "<" cuts it short. Reading
  // goes on at that "<" (the message's end when there is none).
  std::size_t StyleSheetEnd(std::size_t At)
  {
    bool leading = true;
    while (At < FSize) {
      const std::size_t here = At;
      char c = FText[At++];
      if (c == '/' && At < FSize && FText[At] == '*') {
        // A comment, to its "*/"; a "<" inside ends the sheet as anywhere.
        const std::size_t cut = FText.find_first_of("<", At + 1);
        const std::size_t close = FText.find("*/", At + 1);
        if (close != Never && (cut == Never || close < cut)) {
          At = close + 2;
          continue;
        }
        if (cut == Never)
          return FSize;
        At = cut + 1;
        if (!leading || At >= FSize || FText[At] != '!')
          return cut;
        continue;
      }
      if (c == '<') {
        if (leading && At < FSize && FText[At] == '!')
          continue;
        return here;
      }
      if (!(IsBlank(c) || c == '!' || c == '-' || c == '>'))
        leading = false;
    }
    return FSize;
  }

  void AddText(std::size_t At)
  {
    if (FInTitle)
      return;
    if (!FSpans.empty() && FSpans.back().End == At)
      ++FSpans.back().End;
    else
      FSpans.push_back({At, At + 1});
  }

  std::string_view FText;
  std::size_t FSize;
  // Where a comment (a declaration) was found to have no end: none that
  // starts there or later has one.
  std::size_t FNoCommentEndFrom = Never;
  std::size_t FNoDeclarationEndFrom = Never;
  // Between a TITLE start tag and the next tag: the text read is the title's.
  bool FInTitle = false;
  std::vector<TTextSpan> FSpans;
};

}  // namespace

std::vector<TTextSpan> HtmlTextSpans(std::string_view Text) { return TViewerReading(Text).TextSpans(); }
