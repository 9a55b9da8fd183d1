// How the document builder reads lists, tables, BODY, preformatted text and
// text files: the numbers and markers of list items, the alignment cells
// take from their kind and their column, what stands between cells, how
// deep tables nest, and what BODY keeps of the text before it.
#include <gtest/gtest.h>

#include <string>

#include "RenderSupport.h"
#include "controls/html/builder/HtmlBuilder.h"
#include "controls/html/document/Block.h"
#include "controls/html/document/FontObj.h"
#include "controls/html/document/Section.h"
#include "controls/html/document/SectionList.h"
#include "controls/html/forms/DocumentForms.h"
#include "controls/html/forms/FormVariants.h"
#include "controls/html/tables/TableBlock.h"
#include "controls/html/tables/TableLayout.h"

namespace {

std::unique_ptr<TSectionList> LaidOut(const std::string& Html)
{
  auto Doc = MakeDocument();
  ParseHtmlIntoSections(Html, *Doc);
  Doc->DoLogic(400, 400);
  return Doc;
}

// The text section holding Text, anywhere in the document.
TSection* Holding(TSectionList& Doc, const std::u16string& Text)
{
  for (TSection* S : AllOf<TSection>(Doc))
    if (std::u16string(S->Text.substr(0, S->Text.size())).find(Text) != std::u16string::npos)
      return S;
  return nullptr;
}

// Whether Text stands in the body's own flow (not in a block or cell).
bool InBody(TSectionList& Doc, const std::u16string& Text)
{
  auto* Body = static_cast<TBlock*>(Doc.Sections.front().get());
  for (auto& S : Body->MyCell->Sections)
    if (S.get() == Holding(Doc, Text))
      return true;
  return false;
}

constexpr int LeftAligned = 1, CentreAligned = 2, RightAligned = 3;

}  // namespace

TEST(BuilderRulesTest, ListItemsTakeTheirNumbersAndMarkers)
{
  auto Doc = LaidOut("<BODY><OL START=0><LI>a<LI>b</OL><OL><LI VALUE=5>c<LI>d</OL>"
                   "<UL TYPE=None><LI>e</UL><UL PLAIN><LI>f</UL><OL TYPE=a><LI>g<LI>h</OL>");
  const auto Items = AllOf<TBlockLI>(*Doc);
  ASSERT_EQ(Items.size(), 8u);
  EXPECT_EQ(Items[0]->ListNumber, 0);  // START=0 counts
  EXPECT_EQ(Items[1]->ListNumber, 1);
  EXPECT_EQ(Items[2]->ListNumber, 5);
  EXPECT_EQ(Items[3]->ListNumber, 6);  // numbering goes on from VALUE
  EXPECT_EQ(Items[4]->ListStyle, lsNone);
  EXPECT_EQ(Items[5]->ListStyle, lsNone);
  EXPECT_EQ(Items[7]->MarkerLabel(), "b.");

  // A nested list is part of its item; the item's text goes on after it.
  auto Nested = LaidOut("<BODY><UL><LI>a<UL><LI>b</UL>c</UL>z");
  const auto Two = AllOf<TBlockLI>(*Nested);
  ASSERT_EQ(Two.size(), 2u);
  bool CInItem = false;
  for (auto& S : Two[0]->MyCell->Sections)
    CInItem = CInItem || S.get() == Holding(*Nested, u"c");
  EXPECT_TRUE(CInItem);
  EXPECT_TRUE(InBody(*Nested, u"z"));
}

TEST(BuilderRulesTest, CellsTakeTheAlignmentOfTheirKindAndColumn)
{
  struct {
    const char* Html;
    const char16_t* Text;
    int Alignment;
  } Cases[] = {
      {"<TABLE><TR><TH>h<TD>d</TABLE>", u"h", CentreAligned},
      {"<TABLE><TR><TH>h<TD>d</TABLE>", u"d", LeftAligned},
      {"<TABLE><TR><TH ALIGN=left>h</TABLE>", u"h", LeftAligned},
      // An ALIGN that names no alignment leaves the cell its kind's.
      {"<TABLE><TR><TH ALIGN=top>h</TABLE>", u"h", CentreAligned},
      {"<TABLE><COL ALIGN=right><TR><TD ALIGN=top>x</TABLE>", u"x", RightAligned},
      {"<TABLE><COL ALIGN=right><COL><TR><TD>x<TD>y</TABLE>", u"x", RightAligned},
      {"<TABLE><COL ALIGN=right><COL><TR><TD>x<TD>y</TABLE>", u"y", LeftAligned},
      {"<TABLE><COLGROUP ALIGN=center><COL SPAN=2></COLGROUP><TR><TD>x<TD>y</TABLE>", u"y", CentreAligned},
      // A COL after the first cell has no effect.
      {"<TABLE><TR><TD>x</TD><COL ALIGN=right><TR><TD>y</TABLE>", u"y", LeftAligned},
  };
  for (const auto& C : Cases) {
    auto Doc = LaidOut(std::string("<BODY>") + C.Html);
    TSection* S = Holding(*Doc, C.Text);
    ASSERT_NE(S, nullptr) << C.Html;
    EXPECT_EQ(S->Alignment, C.Alignment) << C.Html;
  }
}

TEST(BuilderRulesTest, WhatStandsAroundATable)
{
  // Text between cells goes before the table, into the cell that holds it;
  // single spaces there make no section.
  auto Stray = LaidOut("<BODY><TABLE> <TR> stray <TD>x</TD> </TR> </TABLE>");
  EXPECT_TRUE(InBody(*Stray, u"stray"));
  EXPECT_EQ(AllOf<TSection>(*Stray).size(), 2u);
  // An enclosing CENTER or right alignment places the table.
  EXPECT_EQ(AllOf<TTableBlock>(*LaidOut("<BODY><CENTER><TABLE><TR><TD>x</TABLE></CENTER>"))[0]->Justify, 2);
  EXPECT_EQ(AllOf<TTableBlock>(*LaidOut("<BODY><DIV ALIGN=right><TABLE><TR><TD>x</TABLE></DIV>"))[0]->Justify, 3);
  // CAPTION ALIGN=bottom puts the caption below.
  auto Caption = LaidOut("<BODY><TABLE><CAPTION ALIGN=bottom>c</CAPTION><TR><TD>x</TABLE>");
  const auto Pairs = AllOf<TTableAndCaptionBlock>(*Caption);
  ASSERT_EQ(Pairs.size(), 1u);
  EXPECT_FALSE(Pairs[0]->CaptionOnTop);
  // Ten tables nest; an eleventh tag is read past, its text stays in the
  // tenth table's cell, and the text after the tables is the body's.
  std::string Deep = "<BODY>";
  for (int I = 0; I < 11; ++I)
    Deep += "<TABLE><TR><TD>t" + std::to_string(I);
  for (int I = 0; I < 11; ++I)
    Deep += "</TD></TR></TABLE>";
  auto Doc = LaidOut(Deep + "after");
  EXPECT_EQ(AllOf<ThtmlTable>(*Doc).size(), 10u);
  EXPECT_EQ(Holding(*Doc, u"t9"), Holding(*Doc, u"t10"));
  EXPECT_TRUE(InBody(*Doc, u"after"));
}

TEST(BuilderRulesTest, BodyDropsTheTextBeforeItOrIsIgnored)
{
  auto Honoured = LaidOut("lost<BODY TEXT=red>kept");
  EXPECT_EQ(Holding(*Honoured, u"lost"), nullptr);
  const TSection* Kept = Holding(*Honoured, u"kept");
  ASSERT_NE(Kept, nullptr);
  EXPECT_EQ(Kept->Fonts.Items.at(0)->Font->Color & 0xFFFFFF, 0x0000FFu);
  // After a paragraph the BODY tag is ignored, its style and class too (a
  // chat message's BODY would reach every later message).
  auto Ignored = LaidOut("<STYLE>body.big {font-size: 40px}</STYLE><P>a</P>"
                         "<BODY TEXT=red CLASS=big STYLE=\"color: #FF0000\">b");
  const TMyFont& B = *Holding(*Ignored, u"b")->Fonts.Items.at(0)->Font;
  EXPECT_EQ(B.Color & 0xFFFFFF, 0u);
  EXPECT_EQ(B.Height, -16);
}

TEST(BuilderRulesTest, PreformattedParagraphsFontSizesAndTextFiles)
{
  // FONT SIZE inside PRE reads the preformatted table: 7 is 30 points.
  auto Sized = LaidOut("<BODY><PRE><FONT SIZE=7>x</FONT>y</PRE>");
  EXPECT_EQ(Holding(*Sized, u"x")->Fonts.Items.at(0)->Font->Height, -40);
  // P inside PRE is a paragraph of preformatted lines.
  auto Para = LaidOut("<BODY><PRE>a<P>b</P>c</PRE>d");
  for (const char16_t* T : {u"a", u"b", u"c"})
    EXPECT_TRUE(Holding(*Para, T)->Preformatted);
  EXPECT_FALSE(Holding(*Para, u"d")->Preformatted);
  // NOBR's WBR is a space that may break.
  EXPECT_NE(Holding(*LaidOut("<BODY><NOBR>aaa<WBR>bbb</NOBR>"), u"aaa bbb"), nullptr);
  // A text file shows its markup as it stands.
  auto Text = MakeDocument();
  ParseTextIntoSections("a<b>c\r\nd&amp;", *Text);
  EXPECT_NE(Holding(*Text, u"a<b>c"), nullptr);
  EXPECT_NE(Holding(*Text, u"d&amp;"), nullptr);
}

TEST(BuilderRulesTest, FormsAndOptions)
{
  // FORM end ends the form: a control after it joins a form of its own.
  auto Forms = LaidOut("<BODY><FORM><INPUT NAME=a></FORM><INPUT NAME=b><FORM><INPUT NAME=c></FORM>");
  EXPECT_EQ(Forms->Forms->FormList.size(), 3u);
  auto Select = LaidOut("<BODY><SELECT><OPTION>  one  <OPTION SELECTED VALUE=v>two</SELECT>after");
  ASSERT_EQ(Select->Forms->ControlList.size(), 1u);
  auto* List = dynamic_cast<TSelectFormControlObj*>(Select->Forms->ControlList[0]);
  ASSERT_NE(List, nullptr);
  ASSERT_EQ(List->Options.size(), 2u);
  EXPECT_EQ(List->Options[0].Text, "one");
  EXPECT_FALSE(List->Options[0].Selected);
  EXPECT_TRUE(List->Options[1].Selected);
  EXPECT_EQ(List->Options[1].Value, "v");
  EXPECT_NE(Holding(*Select, u"after"), nullptr);
}
