/*
 * Turns what the HTML reader and parser produce into lines of text that tests can compare.
 * TRecordingSink answers each sink call by adding one line to Journal while Record is set, and
 * counts every call in Calls. SymbolStream drives a THtmlReader by hand, on a base property set
 * chosen by code page. It writes any lines the sink recorded before the description of the symbol
 * that was just read. ParseJournal runs the whole parser, with the sink's Stack pointed at the
 * reader's property stack so each opened element shows how its properties differ from its
 * parent's.
 */
#include "RecordingSink.h"

#include <cstdio>

#include "TestFonts.h"

#include "controls/html/parser/HtmlParser.h"
#include "controls/html/parser/MarkupTables.h"
#include "controls/html/styles/PropStack.h"
#include "controls/html/styles/Properties.h"
#include "controls/html/text/TokenObj.h"
#include "platform/base/Utf.h"

namespace {

// Start and end tags show their tag name, the other listed symbols have fixed names, and any other
// symbol shows its number.
std::string SymbolName(Symb Sy)
{
  if (IsStartTagSymbol(Sy))
    return "<" + TagNameOfStart(Sy) + ">";
  if (IsEndTagSymbol(Sy))
    return "</" + TagNameOfEnd(Sy) + ">";
  switch (Sy) {
  case TextSy: return "text";
  case CommandSy: return "unknown-tag";
  case EofSy: return "eof";
  case EolSy: return "eol";
  case TextAreaClosedSy: return "textarea-closed";
  case ScriptClosedSy: return "script-closed";
  default: return "symbol " + std::to_string(int(Sy));
  }
}

bool IsColorProp(int I)
{
  // Every index from piBorderTopColor to piBorderLeftColor counts as a colour, along with the
  // three named ones.
  return I == piColor || I == piBackgroundColor || I == piBorderColor || (I >= piBorderTopColor && I <= piBorderLeftColor);
}

std::string ValueText(int Index, const TPropValue& V)
{
  // The two sentinels are checked before the colour test, so IntNull on a colour property reads
  // IntNull, not hex.
  if (V.IsInteger() && V.AsInteger() == IntNull)
    return "IntNull";
  if (V.IsInteger() && V.AsInteger() == AutoParagraph)
    return "AutoParagraph";
  if (V.IsInteger() && IsColorProp(Index)) {
    char Buffer[16];
    // Colours print as eight hex digits: 0x0000FF becomes 0x000000FF.
    std::snprintf(Buffer, sizeof Buffer, "0x%08X", unsigned(V.AsInteger()));
    return Buffer;
  }
  return V.Dump();
}

std::string AttributesText(const TAttributeList& Attributes)
{
  std::string S;
  for (int I = 0; I < Attributes.Count(); ++I) {
    const TAttribute* A = Attributes.Items(I);
    S += " ";
    // An attribute the tables don't know is marked with a leading "?". A nonzero Value is added
    // after "#".
    if (A->Which == OtherAttribute)
      S += "?";
    S += A->WhichName + "=" + Quoted(A->Name);
    if (A->Value != 0)
      S += "#" + std::to_string(A->Value);
  }
  return S;
}

}  // namespace

namespace {

// Bytes of 8-bit text in an unknown code page are shown as escapes; wide
// text comes as UTF-8 and is shown as it is.
std::string Escaped(const std::string& Text, bool EscapeHighBytes)
{
  std::string S = "\"";
  for (unsigned char C : Text) {
    // Control bytes, quotes and backslashes are always escaped, so an entry stays on one line and
    // its quotes mark its ends. A tab, for example, becomes \x09.
    if (C < 32 || C == '"' || C == '\\' || (EscapeHighBytes && C >= 0x80)) {
      char Buffer[8];
      std::snprintf(Buffer, sizeof Buffer, "\\x%02X", C);
      S += Buffer;
    } else {
      S += char(C);
    }
  }
  return S + "\"";
}

}  // namespace

std::string Quoted(const std::string& Text)
{
  return Escaped(Text, true);
}

std::string Quoted(const std::u16string& Text)
{
  // Wide text is encoded to UTF-8 first, and its high bytes are kept as they are.
  return Escaped(UTF8Encode(Text), false);
}

std::string PositionRuns(const std::vector<int>& Positions)
{
  std::string S;
  // Consecutive positions join into ranges: {3,4,5,9} gives "3-5,9", and an empty list gives "".
  for (std::size_t I = 0; I < Positions.size();) {
    std::size_t J = I;
    while (J + 1 < Positions.size() && Positions[J + 1] == Positions[J] + 1)
      ++J;
    if (!S.empty())
      S += ",";
    S += std::to_string(Positions[I]);
    if (J > I)
      S += "-" + std::to_string(Positions[J]);
    I = J + 1;
  }
  return S;
}

std::string DescribeSymbol(const THtmlReader& R)
{
  if (R.Sy == TextSy)
    return "text " + Quoted(R.Token.Text()) + " @" + PositionRuns(R.Token.Positions());
  std::string S = SymbolName(R.Sy);
  // Only tags and unknown tags carry a position, heading number and attributes; other symbols show
  // their name alone.
  if (IsStartTagSymbol(R.Sy) || IsEndTagSymbol(R.Sy) || R.Sy == CommandSy) {
    S += " @" + std::to_string(R.TagPos);
    if (R.HeadingNumber)
      S += " h" + std::to_string(R.HeadingNumber);
    S += AttributesText(R.Attributes);
  }
  return S;
}

TRecordingSink::TRecordingSink()
{
  Styles.StyleDefaultSheet("Times New Roman", "Courier New", 10, 10, 1, true, 0x0000FF, 0x800080, 0xFF0000, 0, 12);
}

void TRecordingSink::Line(const std::string& Text)
{
  // Calls is counted even when Record is off, so tests can count calls without keeping text.
  ++Calls;
  if (Record)
    Journal += Text + "\n";
}

void TRecordingSink::Progress(int Percent) { Line("progress " + std::to_string(Percent)); }
void TRecordingSink::AddIdName(const std::string& Name, int Position) { Line("id " + Quoted(Name) + " @" + std::to_string(Position)); }
void TRecordingSink::StartInlineBox(TProperties* Props, int Position) { Line("inline-box start " + Props->PropTag + " @" + std::to_string(Position)); }
void TRecordingSink::EndInlineBox(TProperties* Props, int Position) { Line("inline-box end " + Props->PropTag + " @" + std::to_string(Position)); }
void TRecordingSink::SetManyLinks(bool Value) { Line(std::string("many-links ") + (Value ? "yes" : "no")); }

void TRecordingSink::OpenElement(Symb Sy, TAttributeList& Attributes, TProperties* Props, int Position)
{
  // Without Record the line is not built, but the call is still counted as Line would count it.
  if (!Record) {
    ++Calls;
    return;
  }
  std::string S = "open " + SymbolName(Sy) + " @" + std::to_string(Position) + AttributesText(Attributes);
  // What the element's property set changed from its parent's.
  const TProperties* Parent = nullptr;
  // Props is looked for in the stack from the top, and the entry below it is taken as its parent.
  // Index 0 is never matched, so the bottom set shows no changes.
  if (Stack)
    for (int I = Stack->Count() - 1; I > 0; --I)
      if (Stack->Items(I) == Props)
        Parent = Stack->Items(I - 1);
  if (Parent) {
    std::string Changes;
    // Each property whose value differs from the parent's is listed with its new value. The code
    // page is compared on its own after them.
    for (int I = 0; I < PropCount; ++I)
      if (!(Props->Props[std::size_t(I)] == Parent->Props[std::size_t(I)]))
        Changes += " " + std::string(PropName(I)) + "=" + ValueText(I, Props->Props[std::size_t(I)]);
    if (Props->CodePage() != Parent->CodePage())
      Changes += " codepage=" + std::to_string(Props->CodePage());
    if (!Changes.empty())
      S += " |" + Changes;
  }
  Line(S);
}

bool TRecordingSink::CloseElement(Symb EndSy, int Position)
{
  Line("close " + SymbolName(EndSy) + " @" + std::to_string(Position));
  // Always reports the close as taken.
  return true;
}
void TRecordingSink::Text(const TokenObj& Token) { Line("text " + Quoted(Token.Text()) + " @" + PositionRuns(Token.Positions())); }
void TRecordingSink::LineEnd(int Position) { Line("line-end @" + std::to_string(Position)); }

bool TRecordingSink::StyleRule(const std::string& Selector, const std::string& PropName, const std::string& Value)
{
  Line("rule " + Quoted(Selector) + " " + PropName + "=" + Quoted(Value));
  // The rule is recorded, then handed to the base sink, whose answer is returned.
  return TDocumentSink::StyleRule(Selector, PropName, Value);
}

void TRecordingSink::Title(const std::u16string& Title) { Line("title " + Quoted(Title)); }
void TRecordingSink::Base(const std::string& Href, const std::string& Target) { Line("base " + Quoted(Href) + " " + Quoted(Target)); }
void TRecordingSink::Meta(const std::string& HttpEquiv, const std::string& Name, const std::string& Content)
{
  Line("meta " + Quoted(HttpEquiv) + " " + Quoted(Name) + " " + Quoted(Content));
}
void TRecordingSink::Link(const std::string& Rel, const std::string& Rev, const std::string& Href)
{
  Line("link " + Quoted(Rel) + " " + Quoted(Rev) + " " + Quoted(Href));
}
void TRecordingSink::Script(const std::string& Name, const std::string& Language, const std::string& Text)
{
  Line("script " + Quoted(Name) + " " + Quoted(Language) + " " + Quoted(Text));
}

std::string SymbolStream(const std::string& Text, UINT CodePage)
{
  TRecordingSink Sink;
  THtmlReader Reader(TestFonts());
  Reader.Start(Text, &Sink);
  auto* Base = new TProperties(TestFonts());
  Base->CopyDefault(*Sink.Styles.DefProp());
  // 65001 switches to UTF-8, and 1252 and 932 set char sets 0 and 128; any other code page keeps
  // the default sheet's setting.
  if (CodePage == 65001)
    Base->AssignUTF8();
  else if (CodePage == 1252)
    Base->AssignCharSet(0);
  else if (CodePage == 932)
    Base->AssignCharSet(128);
  Reader.PropStack.Add(Base);
  std::string Dump;
  // The first character is read before the first Next.
  Reader.GetCh();
  for (;;) {
    Reader.Next();
    // Lines the sink recorded while a symbol was read come before that symbol's description. The
    // loop ends after the eof line is written.
    if (!Sink.Journal.empty()) {
      Dump += Sink.Journal;
      Sink.Journal.clear();
    }
    Dump += DescribeSymbol(Reader) + "\n";
    if (Reader.Sy == EofSy)
      break;
  }
  return Dump;
}

std::string ParseJournal(const std::string& Text)
{
  TRecordingSink Sink;
  THtmlParser Parser(TestFonts());
  // Stack is set before Parse, so OpenElement can find each element's parent properties.
  Sink.Stack = &Parser.Reader.PropStack;
  Parser.Parse(Text, Sink);
  return Sink.Journal;
}
