// Where the document builder ends what a document leaves open: paragraphs
// and headings ended by block elements, list items that keep their style,
// paragraph tags in a row, cells and tables that take what opened in them
// along; and the fonts, preformatted text and names those ends touch.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "RenderSupport.h"
#include "controls/html/builder/HtmlBuilder.h"
#include "controls/html/document/Block.h"
#include "controls/html/document/FontObj.h"
#include "controls/html/document/Section.h"
#include "controls/html/document/SectionList.h"
#include "controls/html/parser/IDNameList.h"
#include "controls/html/tables/TableBlock.h"
#include "controls/html/tables/TableCell.h"
#include "controls/html/tables/TableLayout.h"

namespace {

// Every text section of a cell, in blocks and table cells too.
void CollectTexts(TCellBasic& Cell, std::vector<TSection*>& Out)
{
  for (auto& S : Cell.Sections) {
    if (auto* Text = dynamic_cast<TSection*>(S.get()))
      Out.push_back(Text);
    if (auto* Block = dynamic_cast<TBlock*>(S.get()))
      CollectTexts(*Block->MyCell, Out);
    if (auto* Table = dynamic_cast<ThtmlTable*>(S.get()))
      for (auto& Row : Table->Rows)
        for (auto& Slot : Row->Slots)
          if (Slot.Cell)
            CollectTexts(*Slot.Cell->Cell, Out);
  }
}

// The text section that holds Text (where, in At), or null.
TSection* SectionOf(TSectionList& Doc, const std::u16string& Text, std::size_t* At = nullptr)
{
  std::vector<TSection*> Texts;
  CollectTexts(Doc, Texts);
  for (TSection* S : Texts) {
    const std::u16string All = S->Text.substr(0, S->Text.size());
    if (const std::size_t I = All.find(Text); I != std::u16string::npos) {
      if (At)
        *At = I;
      return S;
    }
  }
  return nullptr;
}

// The font of Text.
const TMyFont& FontOf(TSectionList& Doc, const std::u16string& Text)
{
  static const TMyFont None;
  std::size_t At = 0;
  TSection* S = SectionOf(Doc, Text, &At);
  EXPECT_NE(S, nullptr) << "no section holds the text";
  return S ? *S->Fonts.GetFontObjAt(int(At))->Font : None;
}

int AlignmentOf(TSectionList& Doc, const std::u16string& Text)
{
  TSection* S = SectionOf(Doc, Text);
  EXPECT_NE(S, nullptr) << "no section holds the text";
  return S ? S->Alignment : 0;
}

std::unique_ptr<TSectionList> Built(const std::string& Html)
{
  auto Doc = MakeDocument();
  ParseHtmlIntoSections(Html, *Doc);
  return Doc;
}

constexpr int Left = 1, Centred = 2;

// Builds and lays out Html in a body; its "z" is in the body's 12-point
// regular text, aligned as given.
std::unique_ptr<TSectionList> ExpectPlainZ(const std::string& Html, int Alignment)
{
  auto Doc = Built("<BODY>" + Html);
  Doc->DoLogic(400, 400);
  const TMyFont& Z = FontOf(*Doc, u"z");
  EXPECT_EQ(Z.Height, -16) << Html;
  EXPECT_FALSE(Z.Style.Contains(fsBold)) << Html;
  EXPECT_EQ(AlignmentOf(*Doc, u"z"), Alignment) << Html;
  return Doc;
}

}  // namespace

TEST(BuilderEndsTest, ABlockElementEndsAParagraphOrHeadingWithItsProperties)
{
  // "z" follows the element that ended the paragraph or heading: it takes
  // the body's 12-point regular left-aligned text again.
  const char* Cases[] = {
      "<P ALIGN=center>a<UL><LI>b</UL>z",
      "<P ALIGN=center>a<DIV>z</DIV>",
      "<P ALIGN=center>a<TITLE>t</TITLE>z",
      "<P ALIGN=center>a<STYLE>b {color: red}</STYLE>z",
      "<P ALIGN=center>a<META NAME=m CONTENT=c>z",
      "<P ALIGN=center>a<BASE HREF=\"http://h/\">z",
      "<P ALIGN=center>a<LINK REL=next HREF=n.htm>z",
      "<P ALIGN=center>a<HEAD>z",
      "<H1>a<UL><LI>z</UL>",
      "<H1>a<HR>z",
      "<H1 ALIGN=center>a<H2>b</H2>z",
      "<H1><CENTER>a</H1>z",
      "<H1>a<BLOCKQUOTE>z</BLOCKQUOTE>",
  };
  for (const char* Html : Cases)
    ExpectPlainZ(Html, Left);
}

// A paragraph reads rules, tables, headings and preformatted text as its
// content: the text after them is still the paragraph's.
TEST(BuilderEndsTest, RulesTablesHeadingsAndPreformattedTextStayInAParagraph)
{
  const char* Cases[] = {
      "<P ALIGN=center>a<HR>z",
      "<P ALIGN=center>a<TABLE><TR><TD>b</TD></TR></TABLE>z",
      "<P ALIGN=center>a<H2>b</H2>z",
      "<P ALIGN=center>a<PRE>b</PRE>z",
      "<P ALIGN=MIDDLE>a</H2></PRE></TABLE>z",  // "middle" centres too
  };
  for (const char* Html : Cases) {
    auto Doc = ExpectPlainZ(Html, Centred);
    EXPECT_EQ(BodyBlocks(*Doc).size(), 1u) << Html << ": one paragraph holds it all";
  }
  // A table in a centred paragraph is centred.
  auto Doc = Built("<BODY><P ALIGN=center>a<TABLE><TR><TD>b</TD></TR></TABLE>z");
  const auto Tables = AllOf<TTableBlock>(*Doc);
  ASSERT_EQ(Tables.size(), 1u);
  EXPECT_EQ(Tables[0]->Justify, 2);
}

TEST(BuilderEndsTest, AHeadingReadsInlineContentParagraphsAndDivisions)
{
  auto Doc = Built("<BODY><H1>a<B>b</B><P>c</P><DIV>d</DIV>e</H1>f");
  Doc->DoLogic(400, 400);
  for (const char16_t* Text : {u"a", u"b", u"c", u"d", u"e"})
    EXPECT_EQ(FontOf(*Doc, Text).Height, -32) << "heading text " << char(Text[0]);
  EXPECT_EQ(FontOf(*Doc, u"f").Height, -16);
  // A CENTER right after the heading's tag centres the heading.
  auto Centre = Built("<BODY><H2><CENTER>a</CENTER>b</H2>c");
  Centre->DoLogic(400, 400);
  EXPECT_EQ(AlignmentOf(*Centre, u"a"), Centred);
  EXPECT_EQ(AlignmentOf(*Centre, u"c"), Left);
}

TEST(BuilderEndsTest, AListItemKeepsItsStyleToItsEnd)
{
  for (const char* Html : {"<STYLE>li {color: #FF0000}</STYLE><UL><LI>red<B>bold</B><LI>red too</UL>after",
                           "<UL><LI STYLE=\"color:#FF0000\">red<B>bold</B><LI STYLE=\"color:#FF0000\">red too</UL>after",
                           "<OL><LI STYLE=\"color:#FF0000\">red<B>bold</B><LI STYLE=\"color:#FF0000\">red too</OL>after"}) {
    auto Doc = Built(Html);
    Doc->DoLogic(400, 400);
    // Colours read as values: red is 0x0000FF.
    EXPECT_EQ(FontOf(*Doc, u"red").Color & 0xFFFFFF, 0x0000FFu) << Html;
    EXPECT_EQ(FontOf(*Doc, u"bold").Color & 0xFFFFFF, 0x0000FFu) << Html;
    EXPECT_EQ(FontOf(*Doc, u"red too").Color & 0xFFFFFF, 0x0000FFu) << Html;
    EXPECT_EQ(FontOf(*Doc, u"after").Color & 0xFFFFFF, 0x000000u) << Html;
  }
  // An item's style does not pass to the next item of its list.
  auto Doc = Built("<UL><LI STYLE=\"color:#FF0000\">red<LI>black</UL>");
  Doc->DoLogic(400, 400);
  EXPECT_EQ(FontOf(*Doc, u"black").Color & 0xFFFFFF, 0x000000u);
}

TEST(BuilderEndsTest, ParagraphTagsInARowAreOneParagraph)
{
  auto Two = Built("<BODY><P></P><P>text");
  EXPECT_EQ(BodyBlocks(*Two).size(), 1u);
  auto Classes = Built("<STYLE>p.a {margin-left: 10px} p.b {margin-left: 30px}</STYLE>"
                       "<BODY><P CLASS=a> <P CLASS=b ALIGN=center>text</P><P>next");
  Classes->DoLogic(400, 400);
  const auto Blocks = BodyBlocks(*Classes);
  ASSERT_EQ(Blocks.size(), 2u);
  EXPECT_EQ(Blocks[0]->MargArray[piMarginLeft], 30);
  EXPECT_EQ(AlignmentOf(*Classes, u"text"), Centred);
  EXPECT_EQ(AlignmentOf(*Classes, u"next"), Left);
}

TEST(BuilderEndsTest, ItemsOutsideAnyList)
{
  // P ends an item that no list holds; DD and DT outside a list are
  // definition items (no marker, no indent of their own).
  auto Doc = Built("<BODY><LI>item<P>paragraph</P><DD>definition");
  Doc->DoLogic(400, 400);
  const auto Blocks = BodyBlocks(*Doc);
  ASSERT_EQ(Blocks.size(), 3u);
  auto* Item = dynamic_cast<TBlockLI*>(Blocks[0]);
  auto* Definition = dynamic_cast<TBlockLI*>(Blocks[2]);
  ASSERT_TRUE(Item && Definition);
  EXPECT_EQ(Item->ListKind, TBlockLI::Outside);
  EXPECT_EQ(Blocks[1]->MyCell->Tag, "p");
  EXPECT_EQ(Definition->ListKind, TBlockLI::Definition);
  // Inside a list, P is a paragraph of the item.
  auto InList = Built("<BODY><UL><LI>item<P>paragraph</P></UL>");
  ASSERT_EQ(BodyBlocks(*InList).size(), 1u);
}

TEST(BuilderEndsTest, ContainersTakeTheDroppableMarginOfTheirLastBlock)
{
  struct {
    const char* Html;
    bool Taken;
  } Cases[] = {
      {"<FORM><P>text</P></FORM>after", true},
      {"<DIV><P>text</P></DIV>after", true},
      {"<UL><LI><P>text</P></UL>after", true},  // looked for inside the item
      {"<DIV><P>text</P><DIV STYLE=\"float:left\">f</DIV></DIV>after", true},  // past a float
      {"<DIV><P>text</P>more</DIV>after", false},
  };
  for (const auto& C : Cases) {
    auto Doc = Built(std::string("<BODY>") + C.Html);
    Doc->DoLogic(400, 400);
    TBlock* Container = BodyBlocks(*Doc).at(0);
    TBlock* Paragraph = nullptr;
    for (TBlock* B : AllOf<TBlock>(*Doc))
      if (B->MyCell->Tag == "p")
        Paragraph = B;
    ASSERT_NE(Paragraph, nullptr) << C.Html;
    if (C.Taken) {
      EXPECT_EQ(Paragraph->MargArray[piMarginBottom], 0) << C.Html;
      EXPECT_EQ(Container->MargArray[piMarginBottom], 14) << C.Html;
    } else {
      EXPECT_NE(Paragraph->MargArray[piMarginBottom], 0) << C.Html;
    }
  }
}

TEST(BuilderEndsTest, CellsRowsAndTablesEndWhatOpenedInThem)
{
  auto Doc = Built("<BODY><TABLE><TR><TD><FONT COLOR=\"#FF0000\">red<TD>cell</TR>"
                   "<TR><TD><B>bold</TABLE>after");
  Doc->DoLogic(400, 400);
  EXPECT_EQ(FontOf(*Doc, u"red").Color & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(FontOf(*Doc, u"cell").Color & 0xFFFFFF, 0x000000u);
  EXPECT_TRUE(FontOf(*Doc, u"bold").Style.Contains(fsBold));
  EXPECT_FALSE(FontOf(*Doc, u"after").Style.Contains(fsBold));
  EXPECT_EQ(AlignmentOf(*Doc, u"after"), Left);
}

TEST(BuilderEndsTest, FontSizesFollowTheDefaultSizeAndBaseFontStays)
{
  auto Doc = MakeDocument();
  Doc->SetDefaults("Times New Roman", "Courier New", 0, 9, 0xFF0000, 0x800080, 0x0000FF, 0xFFFFFF);
  ParseHtmlIntoSections("<BODY><FONT SIZE=3>three</FONT> <FONT SIZE=7>seven</FONT>", *Doc);
  Doc->DoLogic(400, 400);
  EXPECT_EQ(FontOf(*Doc, u"three").Height, -12);  // 9 points at 96 pixels per inch
  EXPECT_EQ(FontOf(*Doc, u"seven").Height, -36);  // 36 x 9 / 12 = 27 points

  auto Base = Built("<BODY><BASEFONT SIZE=5 COLOR=\"#FF0000\">big <FONT SIZE=-1>smaller</FONT>");
  Base->DoLogic(400, 400);
  EXPECT_EQ(FontOf(*Base, u"big").Height, -24);  // 18 points
  EXPECT_EQ(FontOf(*Base, u"big").Color & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(FontOf(*Base, u"smaller").Height, -19);  // size 4 from the base 5: 14 points
}

TEST(BuilderEndsTest, FontCharsetReadsItsTextInThatCharacterSet)
{
  // The chat window's pages read UTF-8.
  auto Doc = Built("<BODY><FONT CHARSET=\"windows-1251\">\xCF\xF0\xE8</FONT>\xC3\xA9t\xC3\xA9");
  Doc->DoLogic(400, 400);
  EXPECT_NE(SectionOf(*Doc, u"\u041F\u0440\u0438\u00E9t\u00E9"), nullptr);
}

TEST(BuilderEndsTest, PreformattedTextKeepsItsLinesAndFont)
{
  auto Doc = Built("<BODY><PRE>a  b<BR>\nc   d <TT>e</TT><H1>f</H1><UL><LI>g</PRE>after");
  Doc->DoLogic(400, 400);
  TSection* First = SectionOf(*Doc, u"a  b");
  TSection* Second = SectionOf(*Doc, u"c   d");
  ASSERT_TRUE(First && Second);
  EXPECT_TRUE(First->Preformatted);
  EXPECT_TRUE(Second->Preformatted) << "the line after BR is preformatted too";
  EXPECT_EQ(Second->Text, u"c   d efg") << "the line end after BR belongs to it; block tags are passed over";
  EXPECT_EQ(Second->Fonts.Items.size(), 1u) << "TT changes nothing inside PRE";
  EXPECT_FALSE(SectionOf(*Doc, u"after")->Preformatted);

  // A text file is one preformatted block in the preformatted font.
  auto Text = MakeDocument();
  ParseTextIntoSections("line one\r\nline two", *Text);
  Text->DoLogic(400, 400);
  EXPECT_EQ(FontOf(*Text, u"line one").Name, First->Fonts.Items.at(0)->Font->Name);
  EXPECT_EQ(FontOf(*Text, u"line one").Height, First->Fonts.Items.at(0)->Font->Height);
}

TEST(BuilderEndsTest, NamesLoseTheirHashAndTheLaterOneCounts)
{
  auto Doc = Built("<BODY><A NAME=\"#top\">top</A><P>one<A NAME=\"twice\">a</A><P>two<A NAME=\"twice\">b</A>");
  Doc->DoLogic(400, 400);
  int Index = 0;
  ASSERT_TRUE(Doc->IdNames.Find("top", Index));
  ASSERT_TRUE(Doc->IdNames.Find("TWICE", Index));
  EXPECT_EQ(Doc->IdNames.Count(), 2);
  EXPECT_EQ(Doc->IdNames.IDObject(Index)->YPosition(), SectionOf(*Doc, u"two")->TopY);
  EXPECT_GT(SectionOf(*Doc, u"two")->TopY, SectionOf(*Doc, u"one")->TopY);
}

// A name after the last text names the end of the document, not its top.
TEST(BuilderEndsTest, ANameAfterTheLastTextNamesTheEnd)
{
  auto Doc = Built("<BODY><P>one<P>two</P><A NAME=end></A>");
  Doc->DoLogic(400, 400);
  int Index = 0;
  ASSERT_TRUE(Doc->IdNames.Find("END", Index));
  EXPECT_GT(Doc->IdNames.IDObject(Index)->YPosition(), SectionOf(*Doc, u"two")->TopY);
}

// Inside a MAP only its areas count: other tags are passed over (a BR breaks
// no line, a B makes nothing bold), and the third ends the map and is read.
TEST(BuilderEndsTest, TagsInsideAMapArePassedOver)
{
  auto Doc = Built("<BODY><P>one<MAP NAME=m><BR><B><AREA COORDS=\"0,0,5,5\" HREF=a.htm></MAP>two");
  Doc->DoLogic(400, 400);
  ASSERT_NE(Doc->FindMap("M"), nullptr);
  EXPECT_NE(SectionOf(*Doc, u"onetwo"), nullptr) << "no line break";
  EXPECT_FALSE(FontOf(*Doc, u"two").Style.Contains(fsBold));

  Doc = Built("<BODY><P>one<MAP NAME=m><BR><I><B>two</B>three");
  Doc->DoLogic(400, 400);
  EXPECT_EQ(Doc->FindMap("M"), nullptr) << "a map without its end is dropped";
  EXPECT_NE(SectionOf(*Doc, u"onetwothree"), nullptr);
  EXPECT_TRUE(FontOf(*Doc, u"two").Style.Contains(fsBold)) << "the third tag is read";
  EXPECT_FALSE(FontOf(*Doc, u"two").Style.Contains(fsItalic));
  EXPECT_FALSE(FontOf(*Doc, u"three").Style.Contains(fsBold));

  // Unknown tags and a SCRIPT are symbols of the map too.
  Doc = Built("<BODY><P>one<MAP NAME=m><FOO></BR><SCRIPT>s()</SCRIPT>two");
  EXPECT_EQ(Doc->FindMap("M"), nullptr);
  EXPECT_NE(SectionOf(*Doc, u"onetwo"), nullptr);
}

TEST(BuilderEndsTest, ASelectEndedByAnotherTagTakesItsOptionsEntriesAlong)
{
  auto Doc = Built("<BODY><P><SELECT><OPTION>a<OPTION>b<P>after");
  Doc->DoLogic(400, 400);
  EXPECT_EQ(FontOf(*Doc, u"after").Height, -16);
  EXPECT_EQ(FontOf(*Doc, u"after").Name, "Times New Roman");
}

TEST(BuilderEndsTest, AListEndTagRightAfterAListEndsItAtOnce)
{
  auto Doc = Built("<BODY><UL></OL>after<UL><LI>one<UL></UL>still one</UL>body");
  Doc->DoLogic(400, 400);
  auto* Body = static_cast<TBlock*>(Doc->Sections.front().get());
  auto InBody = [&](const std::u16string& Text) {
    for (auto& S : Body->MyCell->Sections)
      if (S.get() == SectionOf(*Doc, Text))
        return true;
    return false;
  };
  EXPECT_TRUE(InBody(u"after"));
  EXPECT_FALSE(InBody(u"still one")) << "the empty nested list's end tag is spent on it";
  EXPECT_TRUE(InBody(u"body"));

  // Another list's end tag ends the empty list and is read on: it ends the
  // list around it.
  Doc = Built("<BODY><OL><LI>one<UL></OL>body");
  Doc->DoLogic(400, 400);
  Body = static_cast<TBlock*>(Doc->Sections.front().get());
  EXPECT_TRUE(InBody(u"body"));
}

// A bordered inline element is a box that ends with it: one read past (in a
// MAP or preformatted text) makes none, and one the property stack forgets
// (nested past its depth) ends there, so no box runs round every line after.
TEST(BuilderEndsTest, InlineBoxesEndWithTheirElements)
{
  for (const char* Html : {"<BODY>a<MAP NAME=m><SPAN STYLE=\"border:1px solid\">b</MAP>c<P>d",
                           "<BODY><PRE>a<TT STYLE=\"border:1px solid\">b</TT>c</PRE>d"})
    EXPECT_TRUE(Built(Html)->InlineList.empty()) << Html;
  std::string Nested = "<BODY>";
  for (int I = 0; I < 300; ++I)
    Nested += "<SPAN STYLE=\"border:1px solid\">x";
  auto Doc = Built(Nested);
  ASSERT_EQ(Doc->InlineList.size(), 300u);
  EXPECT_NE(Doc->InlineList.front().SourceEnd, TInlineRec::InlineOpen) << "the oldest box ends where it is forgotten";
  EXPECT_EQ(Doc->InlineList.back().SourceEnd, TInlineRec::InlineOpen);
}

// Elements left open pile up (a conversation whose messages each leave a DIV
// open): an item or an end tag after thousands of them costs what one costs
// after a few, so a text eight times as long takes about eight times as long.
// Every end tag and list item looks for its element among those left open;
// with all of them searched, this text took minutes, and its layout holds.
TEST(BuilderEndsTest, ElementsLeftOpenKeepTheCostInProportionToTheText)
{
  constexpr int N = 100000;
  std::string Html;
  for (int I = 0; I < N; ++I)
    Html += "<DIV>";
  for (int I = 0; I < N; ++I)
    Html += "<LI></UL>";
  auto Doc = Built(Html + "z");
  EXPECT_GT(Doc->DoLogic(300, 200), 0);
}
