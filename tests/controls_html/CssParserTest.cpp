/*
 * Tests the style sheet parser by giving it sheets and checking the declarations it reports. A
 * recording sink stores each report as "selector|name=value", so a test compares the whole ordered
 * sequence, including how a shorthand splits into longhand properties. Most tests parse a complete
 * text through Sheet. The tests that drive ParseStyleSheet directly use a character source that
 * ends in NUL, then check the character the parser stopped on and how far it read. Style
 * attributes are checked through the properties they set, and the word helpers are tested on their
 * own.
 */
#include <gtest/gtest.h>

#include "Printers.h"
#include "TestFonts.h"
#include "controls/html/styles/CssParser.h"
#include "controls/html/styles/Properties.h"
#include "controls/html/styles/detail/CssWords.h"

namespace {

// Records every declaration as "selector|name=value".
class TRecordingCssSink : public TCssSink {
public:
  // Each call returns the counter as text and then advances it, so the first call gives "10", the
  // next "11", and so on.
  std::string NextSequence() override { return std::to_string(Sequence++); }
  // Every call is recorded in the order the parser makes it and always reports success, so a test
  // sees every declaration, duplicates included.
  bool AddModifyProp(const std::string& Selector, const std::string& PropName, const std::string& Value) override
  {
    Calls.push_back(Selector + "|" + PropName + "=" + Value);
    return true;
  }
  int Sequence = 10;
  std::vector<std::string> Calls;
};

// The characters of a text, then NUL for ever, as the tokenizer gives them.
class TNulSource : public TObject {
public:
  explicit TNulSource(std::string Text) : FText(std::move(Text)) {}
  // Past the end this returns NUL without advancing, so any number of further reads all see NUL
  // and the count stays at the text's length.
  char Next() { return FAt < FText.size() ? FText[FAt++] : '\0'; }
  char Peek() { return FAt < FText.size() ? FText[FAt] : '\0'; }
  // The count of characters taken by Next, which shows exactly where the parser stopped reading.
  std::size_t Reads() const { return FAt; }

private:
  std::string FText;
  std::size_t FAt = 0;
};

// Base is what relative url() references are resolved against; with the default empty base, a
// reference stays as written.
std::vector<std::string> Sheet(const std::string& Text, const std::string& Base = "")
{
  TRecordingCssSink Sink;
  ParseStyleSheetText(Sink, Text, Base);
  return Sink.Calls;
}

using Calls = std::vector<std::string>;

}  // namespace

// One to four values fill the sides clockwise from the top, and a missing side copies its
// opposite: "1px 2px 3px" gives left = right = 2px. Words after the fourth are dropped, and an
// empty value makes no call at all.
TEST(CssParserTest, BoxShorthands)
{
  struct Case {
    const char* Value;
    Calls Expected;
  } Cases[] = {
      {"1px", {"p|margin-top=1px", "p|margin-right=1px", "p|margin-bottom=1px", "p|margin-left=1px"}},
      {"1px 2px", {"p|margin-top=1px", "p|margin-right=2px", "p|margin-bottom=1px", "p|margin-left=2px"}},
      {"1px 2px 3px", {"p|margin-top=1px", "p|margin-right=2px", "p|margin-bottom=3px", "p|margin-left=2px"}},
      {"1px 2px 3px 4px", {"p|margin-top=1px", "p|margin-right=2px", "p|margin-bottom=3px", "p|margin-left=4px"}},
      {"1px 2px 3px 4px 5px",
       {"p|margin-top=1px", "p|margin-right=2px", "p|margin-bottom=3px", "p|margin-left=4px"}},
      {"", {}},
  };
  for (const Case& C : Cases)
    EXPECT_EQ(Sheet(std::string("p {margin: ") + C.Value + "}"), C.Expected) << C.Value;
  EXPECT_EQ(Sheet("td {border-color: red blue}"),
            (Calls{"td|border-top-color=red", "td|border-right-color=blue", "td|border-bottom-color=red",
                   "td|border-left-color=blue"}));
  // Values come back lower-cased, so "2PX" is reported as "2px"; only the first of the four calls
  // is checked.
  EXPECT_EQ(Sheet("td {padding:2PX}").front(), "td|padding-top=2px");
}

TEST(CssParserTest, ChatWindowHead)
{
  TRecordingCssSink Sink;
  // Line ends come folded to CR from the tokenizer.
  TNulSource Source(
      "\r<!--\r"
      "div.moi  {color: black; border: 1px black solid; background-color: #AACCAA}\r"
      "div.header {font-family: arial; font-size: 12px; color: white; border: 1px black inset; "
      "background-color: black}\r"
      "-->\r</STYLE>");
  // The parser is entered as if it had just read the ">" that ends the STYLE tag.
  char Ch = '>';
  // ParseStyleSheet pulls characters through the two callbacks and leaves in Ch the last character
  // it read.
  ParseStyleSheet(Sink, Ch, TCssGetChar(&Source, &TNulSource::Next), TCssGetChar(&Source, &TNulSource::Peek), "");
  EXPECT_EQ(Ch, '<');
  EXPECT_EQ(Source.Peek(), '/');  // the source stands on the "<" of the closing tag
  // The border shorthand splits its width over the four sides, but its colour and style come as
  // one property each; the hex colour is lower-cased, and the "<!--" and "-->" marks make no call.
  const Calls Expected = {
      "div.moi|color=black",
      "div.moi|border-top-width=1px",
      "div.moi|border-right-width=1px",
      "div.moi|border-bottom-width=1px",
      "div.moi|border-left-width=1px",
      "div.moi|border-color=black",
      "div.moi|border-style=solid",
      "div.moi|background-color=#aaccaa",
      "div.header|font-family=arial",
      "div.header|font-size=12px",
      "div.header|color=white",
      "div.header|border-top-width=1px",
      "div.header|border-right-width=1px",
      "div.header|border-bottom-width=1px",
      "div.header|border-left-width=1px",
      "div.header|border-color=black",
      "div.header|border-style=inset",
      "div.header|background-color=black",
  };
  EXPECT_EQ(Sink.Calls, Expected);
}

TEST(CssParserTest, FontAndOtherShorthands)
{
  // The font shorthand reports style, weight, size, the line height after the "/", and then the
  // family.
  EXPECT_EQ(Sheet("p {font: italic bold 12px/14px serif}"),
            (Calls{"p|font-style=italic", "p|font-weight=bold", "p|font-size=12px", "p|line-height=14px",
                   "p|font-family=serif"}));
  // The font shorthand keeps the quotes of a family; font-family loses them.
  EXPECT_EQ(Sheet("p {font: 12px 'Times New Roman', serif}"),
            (Calls{"p|font-size=12px", "p|font-family='times new roman',serif"}));
  EXPECT_EQ(Sheet("p {font-family: 'Arial'}"), (Calls{"p|font-family=arial"}));
  // The colour is reported first, then width and style, whatever order the words are written in.
  EXPECT_EQ(Sheet("p {border-top: 2px dotted rgb(1,2,3)}"),
            (Calls{"p|border-top-color=rgb(1,2,3)", "p|border-top-width=2px", "p|border-top-style=dotted"}));
  // Each background word is sorted into its own property by its kind, not by where it stands in
  // the value.
  EXPECT_EQ(Sheet("body {background: url(x.gif) #fff no-repeat fixed top left}"),
            (Calls{"body|background-image=url(x.gif)", "body|background-color=#fff",
                   "body|background-repeat=no-repeat", "body|background-attachment=fixed",
                   "body|background-position=top left "}));
  EXPECT_EQ(Sheet("body {background: none 50%}"),
            (Calls{"body|background-image=none", "body|background-position=50%"}));
  EXPECT_EQ(Sheet("ul {list-style: square url(dot.gif)}"),
            (Calls{"ul|list-style-type=square", "ul|list-style-image=url(dot.gif)"}));
}

TEST(CssParserTest, SelectorsAreNormalised)
{
  // A comma list gives one call per selector, each carrying the same declaration.
  EXPECT_EQ(Sheet("h1, h2 {color:red}"), (Calls{"h1|color=red", "h2|color=red"}));
  // A descendant chain is reported with the last element first, in lower case, followed by a
  // number and its ancestors.
  EXPECT_EQ(Sheet("div p a {color:red}"), (Calls{"a 210p div |color=red"}));
  EXPECT_EQ(Sheet("P.Note  SPAN {color:red} b i {x:y}"),
            (Calls{"span 110p.note |color=red", "i 111b |x=y"}));
  // Syntax it does not know ends the selector; the rest up to "{" is skipped.
  EXPECT_EQ(Sheet("ul > li {color:red}"), (Calls{"ul|color=red"}));
}

TEST(CssParserTest, CommentsAtRulesAndMarksAreSkipped)
{
  // Comments are skipped, an @media block is skipped up to its matching brace even with braces
  // nested inside, and @import is skipped up to its ";".
  EXPECT_EQ(Sheet("/* c */ p{color:red} @media print { p {color:blue} { } } @import url(x.css); div{x:y}"),
            (Calls{"p|color=red", "div|x=y"}));
  EXPECT_EQ(Sheet("/* a **/ p{color:red}"), (Calls{"p|color=red"}));
  // A comment inside a value, and two comments back to back, are skipped without breaking the
  // declarations around them.
  EXPECT_EQ(Sheet("p{color:/**/red}/*x*//*y*/b{x:y}"), (Calls{"p|color=red", "b|x=y"}));
  EXPECT_EQ(Sheet("<!-- p {color: red} -->"), (Calls{"p|color=red"}));
  // Empty declarations and a lone "!" make no call, and spaces around the ":" are dropped.
  EXPECT_EQ(Sheet("p {color: red; ; ! ; margin-top : 2px}"), (Calls{"p|color=red", "p|margin-top=2px"}));
  EXPECT_EQ(Sheet("p {color = red}"), (Calls{"p|color=red"}));  // "=" serves as ":"
  EXPECT_EQ(Sheet("p {a: \"x;y\"}"), (Calls{"p|a=\"x"}));  // a value ends at ";" even in quotes
}

TEST(CssParserTest, AFileSheetsByteOrderMarkIsNoSelector)
{
  // The three leading bytes are the UTF-8 byte order mark a file may start with, and they are not
  // read as part of the first selector.
  EXPECT_EQ(Sheet("\xEF\xBB\xBFp {color:red} b {x:y}"), (Calls{"p|color=red", "b|x=y"}));
}

TEST(CssParserTest, SheetsEndAtTheEndOfTheText)
{
  // A STYLE element that ends the document: the reader's NUL ends the sheet
  // wherever it comes.
  for (const char* Text : {"p {color: red", "p {color", "p", "/* open", "@media x { p {", "p, ", ""}) {
    TRecordingCssSink Sink;
    TNulSource Source(Text);
    char Ch = '>';
    ParseStyleSheet(Sink, Ch, TCssGetChar(&Source, &TNulSource::Next), TCssGetChar(&Source, &TNulSource::Peek), "");
    // Each text stops short inside a rule, a comment, an at-rule or a selector list, yet the
    // parser returns on the NUL rather than reading on.
    EXPECT_EQ(Ch, '\0') << Text;
  }
  // An empty sheet stops on the "<" of its closing tag.
  TRecordingCssSink Sink;
  TNulSource Source("</style>after");
  char Ch = '>';
  ParseStyleSheet(Sink, Ch, TCssGetChar(&Source, &TNulSource::Next), TCssGetChar(&Source, &TNulSource::Peek), "");
  EXPECT_EQ(Ch, '<');
  // Only the "<" has been taken, so the rest of the closing tag is left for whoever reads next.
  EXPECT_EQ(Source.Reads(), 1u);
  EXPECT_TRUE(Sink.Calls.empty());
}

TEST(CssParserTest, UrlsMadeAbsoluteAgainstTheSheetsBase)
{
  EXPECT_EQ(Sheet("p {background: url(../i.gif)}", "http://h/d/"),
            (Calls{"p|background-image=url(http://h/i.gif)"}));
  // Against a base with backslashes, the quotes are dropped and the reference's slashes become
  // backslashes.
  EXPECT_EQ(Sheet("p {background-image: url('img/a.gif')}", "C:\\site\\"),
            (Calls{"p|background-image=url(C:\\site\\img\\a.gif)"}));
  // A reference that already has its own scheme and host is left unchanged.
  EXPECT_EQ(Sheet("p {background-image: url(http://x/a.gif)}", "http://h/d/"),
            (Calls{"p|background-image=url(http://x/a.gif)"}));
  EXPECT_EQ(Sheet("p {background-image: url(a.gif)}"), (Calls{"p|background-image=url(a.gif)"}));
  // A file name with a drive or a server of its own takes no base.
  EXPECT_EQ(Sheet("p {background-image: url(d:/pics/a.gif)}", "C:\\site\\"),
            (Calls{"p|background-image=url(d:\\pics\\a.gif)"}));
  // A reference that starts with "//" becomes a "\\" server path.
  EXPECT_EQ(Sheet("p {background-image: url(//server/a.gif)}", "C:\\site\\"),
            (Calls{"p|background-image=url(\\\\server\\a.gif)"}));
}

// File names are told apart by case: a url() reference keeps its own, and
// only the rest of the value is lower-cased.
TEST(CssParserTest, UrlReferencesKeepTheirCase)
{
  // The selector and the property name are lower-cased, but the url() text keeps its case.
  EXPECT_EQ(Sheet("P {BACKGROUND-IMAGE: URL(Img/Back.PNG)}"), (Calls{"p|background-image=url(Img/Back.PNG)"}));
  // Without a base, the quotes inside url() are kept, while the other words of the value are
  // lower-cased.
  EXPECT_EQ(Sheet("p {background: URL('Back.png') RED No-Repeat}"),
            (Calls{"p|background-image=url('Back.png')", "p|background-color=red",
                   "p|background-repeat=no-repeat"}));
  EXPECT_EQ(Sheet("UL {LIST-STYLE: Square url(Dot.GIF)}"),
            (Calls{"ul|list-style-type=square", "ul|list-style-image=url(Dot.GIF)"}));
  EXPECT_EQ(Sheet("p {background-image: url(Img/A.gif)}", "http://H/D/"),
            (Calls{"p|background-image=url(http://H/D/Img/A.gif)"}));
  // Two references in one value, and one left open to the end of the value.
  EXPECT_EQ(Sheet("p {X-Y: url(A.gif) MID url(B.gif)}"), (Calls{"p|x-y=url(A.gif) mid url(B.gif)"}));
  EXPECT_EQ(Sheet("p {x: url(Open.GIF}"), (Calls{"p|x=url(Open.GIF"}));
  // A style attribute follows the same case rule; red is stored as the colour number 0x000000FF,
  // not as text.
  TProperties P(TestFonts());
  ParseStyleAttribute("BACKGROUND-IMAGE: url(Back.png); LIST-STYLE: url(Dot.GIF) Circle; COLOR: Red", P);
  EXPECT_EQ(P.Props[piBackgroundImage], TPropValue("url(Back.png)"));
  EXPECT_EQ(P.Props[piListStyleImage], TPropValue("url(Dot.GIF)"));
  EXPECT_EQ(P.Props[piListStyleType], TPropValue("circle"));
  EXPECT_EQ(P.Props[piColor], TPropValue(0x000000FF));
}

TEST(CssParserTest, StyleAttribute)
{
  TProperties P(TestFonts());
  // Declarations are separated by ";" with or without spaces, and the font shorthand keeps the
  // family's quotes, giving "'arial'".
  ParseStyleAttribute("COLOR: Red; margin: 1px 2px;font: italic 10pt 'Arial' ; border:1px solid; bogus", P);
  EXPECT_EQ(P.Props[piColor], TPropValue(0x000000FF));
  EXPECT_EQ(P.Props[piMarginTop], TPropValue("1px"));
  EXPECT_EQ(P.Props[piMarginLeft], TPropValue("2px"));
  EXPECT_EQ(P.Props[piFontStyle], TPropValue("italic"));
  EXPECT_EQ(P.Props[piFontSize], TPropValue("10pt"));
  EXPECT_EQ(P.Props[piFontFamily], TPropValue("'arial'"));
  EXPECT_EQ(P.Props[piBorderLeftWidth], TPropValue("1px"));
  EXPECT_EQ(P.Props[piBorderStyle], TPropValue("solid"));
  TProperties Q(TestFonts());
  // "=" works as ":", font-family loses its quotes, empty declarations are skipped, and "width:"
  // with nothing after it stores an empty value.
  ParseStyleAttribute("font-family=\"x y\";;;width:", Q);
  EXPECT_EQ(Q.Props[piFontFamily], TPropValue("x y"));
  EXPECT_EQ(Q.Props[piWidth], TPropValue(""));
}

TEST(CssParserTest, Words)
{
  using namespace CssWords;
  // Runs of spaces separate words, and the second argument caps how many words are kept, as the
  // four-of-five case below shows.
  EXPECT_EQ(SplitWords("  a   b  ", 7), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(SplitWords("'a b' c", 7), (std::vector<std::string>{"'a b'", "c"}));
  // Words joined by a comma become one word, with the spaces after the comma dropped.
  EXPECT_EQ(SplitWords("x, y z", 7), (std::vector<std::string>{"x,y", "z"}));
  EXPECT_EQ(SplitWords("1 2 3 4 5", 4).size(), 4u);
  std::string V = "a url(x) rgb(1,2,3) b";
  // Each group ending in ")" is cut out and returned, and its place in the value is left as spaces
  // around the remaining words.
  EXPECT_EQ(ExtractGroups(V, 7), (std::vector<std::string>{"url(x)", "rgb(1,2,3)"}));
  EXPECT_EQ(V, "a   b");
  std::string W = ") url(x)";
  // A ")" that comes before any group opens gives no group at all.
  EXPECT_TRUE(ExtractGroups(W, 7).empty());
  EXPECT_EQ(RemoveQuotes("'a'"), "a");
  // Quotes are removed only when both ends have the same quote, and a lone quote character is left
  // as it is.
  EXPECT_EQ(RemoveQuotes("'a\""), "'a\"");
  EXPECT_EQ(RemoveQuotes("'"), "'");
}
