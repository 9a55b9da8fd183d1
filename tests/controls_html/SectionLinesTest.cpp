// The lines of a text section as they are painted and searched: floats
// painted with every line that reaches into the area, justification that
// painting and hit testing share, where pictures, panels and controls stand
// on their line, the markers of controls, and searching forwards and
// backwards through sections, cells and tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>

#include "RenderSupport.h"
#include "controls/html/builder/HtmlBuilder.h"
#include "controls/html/document/Block.h"
#include "controls/html/document/FontObj.h"
#include "controls/html/document/ImageObj.h"
#include "controls/html/document/Section.h"
#include "controls/html/document/SectionList.h"
#include "controls/html/forms/DocumentForms.h"
#include "controls/html/forms/FormControl.h"
#include "controls/html/forms/PanelObj.h"
#include "controls/html/forms/PanelWindow.h"
#include "controls/html/tables/TableBlock.h"
#include "controls/html/tables/TableLayout.h"

namespace {

constexpr std::uint32_t Red = 0xFF0000;

// The characters of every text section of Doc, "|" between sections.
std::u16string SectionTexts(TSectionList& Doc)
{
  std::u16string Out;
  for (TSection* S : AllOf<TSection>(Doc)) {
    if (!Out.empty())
      Out += u'|';
    for (int I = 0; I < S->CharCount; ++I)
      Out += S->Text[std::size_t(I)];
  }
  return Out;
}

TEST(SectionLinesTest, FinishingASectionCollapsesItsWhiteSpace)
{
  const struct {
    const char* Html;
    std::u16string Text;
  } Cases[] = {
      {"a  b", u"a b"},                                  // two breakable spaces keep one
      {"  a b  ", u"a b"},                               // leading and trailing spaces go
      {"a <BR> b", u"a|b"},                              // round a break; a longer section drops its break
      {"a<BR><BR>b", u"a|\x08|b"},                       // a section of one break keeps it
      {"<IMG SRC=none ALIGN=left> x", u"\x04x"},          // a space after a float
      {"<NOBR>a&nbsp; b</NOBR>", u"a\u00A0 b"},           // a no-break space is no space
  };
  for (const auto& C : Cases) {
    auto Doc = LaidOutPage(C.Html);
    EXPECT_EQ(SectionTexts(*Doc), C.Text) << C.Html;
  }
}

TEST(SectionLinesTest, AFloatIsPaintedWheneverItsLineReachesIntoTheArea)
{
  const TPictureFolder F{"corvane-float-reach", {{"tall.png", 40, 120, Red}}};
  auto Doc = LaidOutPage("<IMG SRC=tall.png ALIGN=left>one line beside the picture", &F);
  Doc->DoLogic(300, 400);
  const TSection* Text = FirstText(*Doc);
  ASSERT_EQ(Text->Lines.size(), 1u);
  ASSERT_LT(Text->Lines[0].BoxHeight(), 60);
  // Scrolled so that the line's text is above the window: the picture's
  // lower half still shows.
  Doc->YOff = 60;
  const TPixelImage Scrolled = PaintOnWhite(*Doc, 300, 100, {0, 0, 300, 100});
  EXPECT_EQ(At(Scrolled, 10, 10), Red);
  EXPECT_EQ(At(Scrolled, 10, 59), Red);
  // A strip below the line's text, repainted on its own.
  Doc->YOff = 0;
  const TPixelImage Strip = PaintOnWhite(*Doc, 300, 100, {0, 50, 300, 100});
  EXPECT_EQ(At(Strip, 10, 70), Red);
}

TEST(SectionLinesTest, PreformattedTextGoesBelowAFloat)
{
  const TPictureFolder F{"corvane-pre-float", {{"tall.png", 40, 120, Red}}};
  auto Doc = LaidOutPage("<IMG SRC=tall.png ALIGN=left><PRE>code</PRE>", &F);
  Doc->DoLogic(300, 400);
  const TImageObj& Float = *FirstText(*Doc)->Images.Items.at(0);
  const TSection* Pre = AllOf<TSection>(*Doc).back();
  ASSERT_TRUE(Pre->Preformatted);
  ASSERT_EQ(Pre->Lines.size(), 2u);
  EXPECT_EQ(Pre->Lines[0].CharsInLine, 0);
  EXPECT_EQ(Pre->TopY + Pre->Lines[0].BoxHeight(), Float.DrawY - Float.VSpaceT + Float.TotalHeight());
  EXPECT_EQ(Pre->Lines[1].PaintX, 0) << "at the left edge, below the float";
}

// Where the first ink of the character at Index lies on its painted line.
int InkStart(const TPixelImage& P, const TSection& S, const LineRec& L, int Index)
{
  int X = 0, Y = 0;
  EXPECT_TRUE(S.CaretPoint(S.StartPos + Index, X, Y));
  const int Row = L.PaintY + L.TextHeight - L.MaxDescent - 1;
  for (int C = X; C < P.Width; ++C)
    if (At(P, C, Row) != 0xFFFFFFu)
      return C;
  return -1;
}

TEST(SectionLinesTest, JustificationEndsAtAnInlinePictureAndHitTestingFollowsThePaint)
{
  const TPictureFolder F{"corvane-justify", {{"dot.png", 10, 10, Red}}};
  // Ten-pixel characters in 100 pixels: "a b", the picture and " c d " fill
  // 80 of the first line; its three spaces share 20.
  auto Doc = LaidOutPage("<P ALIGN=justify style=\"font-size:20px; width:100px\">a b<IMG SRC=dot.png> c d eeeee</P>",
                         &F);
  const TRendered R = Render(*Doc, 200, 100);
  TSection* Text = FirstText(*Doc);
  ASSERT_EQ(Text->Lines.size(), 2u);
  const LineRec& L = Text->Lines[0];
  EXPECT_EQ(L.SpaceCount, 3);
  EXPECT_EQ(L.SpareWidth, 20);
  // The space before the picture takes its share (7); those after it none.
  EXPECT_EQ(Text->LineTextWidth(L, 3), 37);
  EXPECT_EQ(Text->LineTextWidth(L, 6), 37 + 10 + 20);
  for (int Index : {2, 5, 7})
    EXPECT_EQ(InkStart(R.Picture, *Text, L, Index), L.PaintX + Text->LineTextWidth(L, Index)) << Index;
  EXPECT_EQ(Text->Lines[1].SpareWidth, 0) << "the last line is not stretched";
}

TEST(SectionLinesTest, PicturesAndControlsMakeRoomByTheirOwnRules)
{
  const TPictureFolder F{"corvane-line-room", {{"p40.png", 10, 40, Red}}};
  struct {
    const char* Object;
    bool Control;
  } Cases[] = {
      {"<IMG SRC=p40.png style=\"vertical-align:bottom\">", false},
      {"<TEXTAREA ROWS=4 style=\"vertical-align:bottom\"></TEXTAREA>", true},
  };
  for (const auto& C : Cases) {
    auto Doc = LaidOutPage(std::string("text ") + C.Object, &F);
    Doc->DoLogic(400, 400);
    const TSection* Text = FirstText(*Doc);
    const LineRec& L = Text->Lines.at(0);
    const int Height = Text->Images.Items.at(0)->TotalHeight();
    ASSERT_GT(Height, L.TextHeight) << C.Object;
    // A picture rests on the baseline, a control on the text's bottom.
    EXPECT_EQ(L.LeadAbove, Height - L.TextHeight + (C.Control ? 0 : L.MaxDescent)) << C.Object;
  }
}

TEST(SectionLinesTest, ALineOfOnePictureIsAsHighAsThePicture)
{
  const TPictureFolder F{"corvane-picture-line", {{"p30.png", 10, 30, Red}}};
  auto Doc = LaidOutPage("<IMG SRC=p30.png>", &F);
  Doc->DoLogic(400, 400);
  const LineRec& L = FirstText(*Doc)->Lines.at(0);
  EXPECT_EQ(L.TextHeight, 0);
  EXPECT_EQ(L.BoxHeight(), 30);
  // Centred on a line without text, the picture is centred on the font.
  auto Middle = LaidOutPage("<IMG SRC=p30.png ALIGN=middle>", &F);
  Middle->DoLogic(400, 400);
  const TSection* S = FirstText(*Middle);
  EXPECT_EQ(S->Lines.at(0).TextHeight, S->Fonts.Items.front()->FontHeight());
}

TEST(SectionLinesTest, ControlsStandInTheTextAsControlMarkers)
{
  auto Doc = LaidOutPage("a<INPUT TYPE=file NAME=f VALUE=/etc/passwd>b<INPUT TYPE=hidden NAME=h VALUE=1>c<IMG SRC=none>d");
  Doc->DoLogic(400, 400);
  const TSection* Text = FirstText(*Doc);
  std::u16string Seen;
  for (int P = Text->StartPos; P < Text->StartPos + Text->CharCount; ++P) {
    char16_t Ch = 0;
    ASSERT_TRUE(Text->CharAt(P, Ch));
    Seen += Ch;
  }
  // The file input is an edit and its browse button; a hidden one is nothing.
  EXPECT_EQ(Seen, std::u16string(u"a\x02\x02" u"bc\x04" u"d"));
  EXPECT_TRUE(Doc->InlineList.empty());
  // A page does not choose the file a form sends.
  ASSERT_FALSE(Doc->Forms->ControlList.empty());
  EXPECT_EQ(Doc->Forms->ControlList.front()->Value, "");
}

TEST(SectionLinesTest, AControlsStyleBorderIsAnInlineBoxRoundIt)
{
  auto Doc = LaidOutPage("before <INPUT NAME=n style=\"border:2px solid #0000FF\"> after");
  const TRendered R = Render(*Doc, 300, 60);
  ASSERT_EQ(Doc->InlineList.size(), 1u);
  const TSection* Text = FirstText(*Doc);
  const int Marker = Text->StartPos + 7;
  char16_t Ch = 0;
  ASSERT_TRUE(Doc->CharAt(Marker, Ch));
  ASSERT_EQ(Ch, u'\x02');
  EXPECT_EQ(Doc->InlineList[0].StartB, Marker);
  EXPECT_EQ(Doc->InlineList[0].EndB, Marker + 1);
  // The border shows just left of the control, not round the text after it.
  const TImageObj& Box = *Text->Images.Items.at(0);
  EXPECT_EQ(At(R.Picture, Box.DrawX - 1, Box.DrawY + 5), 0x0000FFu);
  const LineRec& L = Text->Lines.at(0);
  EXPECT_NE(At(R.Picture, L.PaintX + Text->LineTextWidth(L, L.CharsInLine) - 1, L.PaintY - 1), 0x0000FFu);
}

TEST(SectionLinesTest, APanelStandsOnTheFontOrOnTheTextsBottom)
{
  auto Doc = LaidOutPage("<SPAN style=\"font-size:20px\">text <PANEL NAME=m ALIGN=middle WIDTH=30 HEIGHT=10>"
                         " <PANEL NAME=b WIDTH=30 HEIGHT=10> <PANEL NAME=t ALIGN=top WIDTH=30 HEIGHT=10></SPAN>");
  Render(*Doc, 400, 100);
  const TSection* Text = FirstText(*Doc);
  const LineRec& L = Text->Lines.at(0);
  const TFontObj& Font = *Text->Fonts.GetFontObjAt(0);
  const int Baseline = L.PaintY + L.TextHeight - L.MaxDescent;
  std::vector<int> Tops;
  for (auto& Image : Text->Images.Items)
    Tops.push_back(PanelAsWindow(static_cast<TPanelObj&>(*Image).Panel)->Top());
  ASSERT_EQ(Tops.size(), 3u);
  EXPECT_EQ(Tops[0], Baseline + Font.Descent() - Font.FontHeight() / 2 - 5);
  EXPECT_EQ(Tops[1], L.PaintY + L.TextHeight - 10);
  EXPECT_EQ(Tops[2], L.PaintY);
}

TEST(SectionLinesTest, AnInlineBoxCoversThePictureItHolds)
{
  const TPictureFolder F{"corvane-box-picture", {{"p40.png", 10, 40, Red}}};
  auto Doc = LaidOutPage("<SPAN style=\"border:1px solid black; background-color:#00FF00\">ab<IMG SRC=p40.png>cd</SPAN>", &F);
  const TRendered R = Render(*Doc, 200, 80);
  const TSection* Text = FirstText(*Doc);
  const LineRec& L = Text->Lines.at(0);
  const TImageObj& Picture = *Text->Images.Items.at(0);
  ASSERT_LT(Picture.DrawY, L.PaintY);
  // Above the text, beside the picture, the box's background shows.
  EXPECT_EQ(At(R.Picture, L.PaintX + 1, Picture.DrawY + 1), 0x00FF00u);
}

TEST(SectionLinesTest, ALinkIsHitFromBelowTheTextsTopToItsBottom)
{
  auto Doc = LaidOutPage("<A HREF=x.htm>link</A>");
  Render(*Doc, 200, 60);
  const LineRec& L = FirstText(*Doc)->Lines.at(0);
  const struct {
    int Y;
    bool Hit;
  } Cases[] = {{L.PaintY, false}, {L.PaintY + 1, true}, {L.PaintY + L.TextHeight, true},
               {L.PaintY + L.TextHeight + 1, false}};
  for (const auto& C : Cases) {
    THitLink Hit;
    EXPECT_EQ(FirstText(*Doc)->HitLink(L.PaintX + 2, C.Y, Hit), C.Hit) << C.Y;
  }
}

TEST(SectionLinesTest, WhatLiesUnderAPointOfAPictureOrALine)
{
  const TPictureFolder F{"corvane-hit-picture", {{"p40.png", 40, 40, Red}}};
  auto Doc = LaidOutPage("<P><A HREF=map.cgi><IMG SRC=p40.png ISMAP ALT=\"a chart\" BORDER=0></A>"
                         "<INPUT TYPE=image SRC=p40.png NAME=go></P><P ALIGN=center>text</P>",
                         &F);
  Render(*Doc, 300, 150);
  const auto Texts = AllOf<TSection>(*Doc);
  TSection& Pictures = *Texts.at(0);
  const TImageObj& Map = *Pictures.Images.Items.at(0);
  THitLink Hit;
  ASSERT_TRUE(Pictures.HitLink(Map.DrawX + 10, Map.DrawY + 20, Hit));
  EXPECT_EQ(Hit.Flags, THitLink::HasTarget | THitLink::HasTitle);
  EXPECT_EQ(Hit.MapUrl, "map.cgi?10,20");
  EXPECT_EQ(Hit.Title, "a chart");
  const TImageObj& Input = *Pictures.Images.Items.at(1);
  THitLink InputHit;
  ASSERT_TRUE(Pictures.HitLink(Input.DrawX + 3, Input.DrawY + 4, InputHit));
  EXPECT_EQ(InputHit.Flags & THitLink::HasControl, THitLink::HasControl);
  EXPECT_EQ(InputHit.ControlX, 3);
  EXPECT_EQ(InputHit.ControlY, 4);
  // Left of a line: its first position, outside the text; below the last: none.
  TSection& Text = *Texts.at(1);
  const LineRec& L = Text.Lines.at(0);
  bool InText = true;
  int CX = 0, CY = 0, CH = 0;
  EXPECT_EQ(Text.CharIndexAt(Text.PaintLeft + 5, L.PaintY + 1, InText, CX, CY, CH), Text.StartPos);
  EXPECT_FALSE(InText);
  EXPECT_EQ(CH, L.TextHeight);
  EXPECT_EQ(Text.CharIndexAt(L.PaintX + 2, Text.TopY + Text.ContentHeight + 1, InText, CX, CY, CH), -1);
  EXPECT_EQ(Text.CharIndexAt(Text.PaintLeft - 1, L.PaintY + 1, InText, CX, CY, CH), -1);
}

TEST(SectionLinesTest, ACaretPointIsTheTopOfItsLineBox)
{
  // Lines 40 high around 15-pixel text: the point of a position is the top
  // of its line's box, above the leading, so that a view scrolled to it
  // shows the whole line.
  auto Doc = LaidOutPage("<DIV style=\"font-size:13px; line-height:40px; width:60px\">one two three four</DIV>");
  Render(*Doc, 300, 200);
  const TSection* Text = FirstText(*Doc);
  ASSERT_GE(Text->Lines.size(), 2u);
  const LineRec& Second = Text->Lines[1];
  ASSERT_GT(Second.LeadAbove, 0);
  int X = 0, Y = 0;
  ASSERT_TRUE(Text->CaretPoint(Text->StartPos, X, Y));
  EXPECT_EQ(Y, Text->TopY);
  ASSERT_TRUE(Text->CaretPoint(Text->StartPos + Second.Start + 1, X, Y));
  EXPECT_EQ(Y, Text->TopY + Text->Lines[0].BoxHeight());
}

TEST(SectionLinesTest, TheCaretStandsBeforeItsCharacterOrAfterTheLast)
{
  auto Doc = LaidOutPage("<P style=\"font-size:20px\">abcd efgh</P>");
  Render(*Doc, 300, 60);
  const TSection* Text = FirstText(*Doc);
  const LineRec& L = Text->Lines.at(0);
  const int Descent = L.PaintY + L.TextHeight - 1;  // under every glyph
  Doc->ShowCaret = true;
  for (int Pos : {0, 2, 5, Text->CharCount}) {
    Doc->CaretPos = Doc->SelStart = Doc->SelEnd = Text->StartPos + Pos;
    const TPixelImage P = PaintOnWhite(*Doc, 300, 60, {0, 0, 300, 60});
    const int X = L.PaintX + Text->LineTextWidth(L, Pos);
    EXPECT_EQ(At(P, X, Descent), 0u) << Pos;
    EXPECT_EQ(At(P, X + 3, Descent), 0xFFFFFFu) << Pos;
  }
}

// Where the first ink of column X lies from the top.
int FirstInkRow(const TPixelImage& P, int X)
{
  for (int Y = 0; Y < P.Height; ++Y)
    if (At(P, X, Y) != 0xFFFFFFu)
      return Y;
  return -1;
}

TEST(SectionLinesTest, SuperscriptRisesAndSubscriptSinksFromTheBaseline)
{
  auto Doc = LaidOutPage("<P style=\"font-size:30px; margin-top:40px\">a<SPAN style=\"vertical-align:super\">b</SPAN>"
                         "c<SPAN style=\"vertical-align:sub\">d</SPAN></P>");
  Render(*Doc, 300, 120);
  TSection* Text = FirstText(*Doc);
  const LineRec& L = Text->Lines.at(0);
  const TPixelImage P = PaintOnWhite(*Doc, 300, 120, {0, 0, 300, 120});
  auto Ink = [&](int I) { return FirstInkRow(P, L.PaintX + Text->LineTextWidth(L, I) + 2); };
  const TFontObj* Font = Text->Fonts.GetFontObjAt(1);
  ASSERT_EQ(Font->VertAlign, 9);
  EXPECT_EQ(Ink(1) - Ink(0), -Font->FontHeight() / 3) << "a third of the font's height up";
  EXPECT_EQ(Ink(3) - Ink(0), Font->Descent() / 2 + 1) << "half the descent and one down";
}

TEST(SectionLinesTest, PrintedTextStaysReadableOnPaper)
{
  auto Doc = LaidOutPage("<P style=\"font-size:20px\"><FONT COLOR=#F0E0FF>ab</FONT><FONT COLOR=#FF0000>cd</FONT></P>");
  Render(*Doc, 300, 60);
  const TSection* Text = FirstText(*Doc);
  const LineRec& L = Text->Lines.at(0);
  const int Row = L.PaintY + L.TextHeight / 2, Pale = L.PaintX + 2, RedX = L.PaintX + Text->LineTextWidth(L, 2) + 2;
  Doc->Printing = true;
  Doc->PageBottom = Doc->PageHeight = 10000;
  TPixelImage P = PaintOnWhite(*Doc, 300, 60, {0, 0, 300, 60});
  EXPECT_EQ(At(P, Pale, Row), 0xA0A0A0u) << "near-white text without backgrounds prints grey";
  EXPECT_EQ(At(P, RedX, Row), 0xFF0000u);
  Doc->MonochromePrinter = true;
  P = PaintOnWhite(*Doc, 300, 60, {0, 0, 300, 60});
  EXPECT_EQ(At(P, RedX, Row), 0u) << "a black-and-white printer prints it black";
}

TEST(SectionLinesTest, ClearValuesAndTheTextsCase)
{
  const struct {
    const char* Clear;
    int Mode;
  } Cases[] = {{"left", 1}, {"RIGHT", 2}, {"all", 3}, {"both", 3}, {"anything", 3}, {"none", 0}};
  for (const auto& C : Cases) {
    auto Doc = LaidOutPage(std::string("a<BR CLEAR=") + C.Clear + ">b");
    EXPECT_EQ(AllOf<TSection>(*Doc).back()->ClearMode, C.Mode) << C.Clear;
  }
  auto Doc = LaidOutPage("<SPAN style=\"text-transform:uppercase\">\xC3\xA9t\xC3\xA9</SPAN>");
  const TSection* Text = FirstText(*Doc);
  ASSERT_EQ(Text->CharCount, 3);
  char16_t Ch = 0;
  ASSERT_TRUE(Text->CharAt(Text->StartPos, Ch));
  EXPECT_EQ(Ch, u'\u00C9');
  // Small capitals: lower-case letters in the small font, the rest (here a
  // full stop) in the element's.
  auto Caps = LaidOutPage("<SPAN style=\"font-variant:small-caps\">ab.cd</SPAN>");
  const TSection* S = FirstText(*Caps);
  std::vector<int> Heights;
  for (int I = 0; I < S->CharCount; ++I)
    Heights.push_back(S->Fonts.GetFontObjAt(I)->FontHeight());
  EXPECT_LT(Heights[0], Heights[2]);
  EXPECT_EQ(Heights[0], Heights[1]);
  EXPECT_EQ(Heights[3], Heights[0]);
}

TEST(SectionLinesTest, SearchingForwardsAndBackwards)
{
  auto Doc = LaidOutPage("<P>One \xC3\xA9t\xC3\xA9 one</P><TABLE><TR><TD>cell one</TD><TD>cell two</TD></TR>"
                         "<TR><TD>one more</TD></TR></TABLE><P>last one</P>");
  Doc->DoLogic(400, 400);
  const TSection* First = FirstText(*Doc);
  // In one section: from a position on, or before it; with or without case.
  EXPECT_EQ(First->SearchForward(0, u"one", true), First->StartPos + 8);
  EXPECT_EQ(First->SearchForward(0, u"one", false), First->StartPos);
  EXPECT_EQ(First->SearchForward(First->StartPos + 1, u"one", false), First->StartPos + 8);
  EXPECT_EQ(First->SearchForward(0, u"\u00E9t\u00E9", false), First->StartPos + 4);
  EXPECT_EQ(First->SearchBackward(First->StartPos + 11, u"one", false), First->StartPos + 8);
  EXPECT_EQ(First->SearchBackward(First->StartPos + 10, u"one", false), First->StartPos) << "a match ends before From";
  EXPECT_EQ(First->SearchBackward(First->StartPos, u"one", false), -1);
  EXPECT_EQ(First->SearchForward(First->StartPos + First->CharCount, u"one", false), -1);
  // Through the document: the table's cells in row order, backwards from the last.
  const ThtmlTable& Table = *AllOf<ThtmlTable>(*Doc).at(0);
  auto TextAt = [&](int Pos, int Count) {
    std::u16string S;
    for (int I = 0; I < Count; ++I) {
      char16_t Ch = 0;
      Doc->CharAt(Pos + I, Ch);
      S += Ch;
    }
    return S;
  };
  const int InCell = Doc->SearchForward(First->StartPos + First->CharCount, u"one", false);
  EXPECT_EQ(TextAt(InCell - 5, 8), u"cell one");
  EXPECT_EQ(Table.SearchForward(InCell + 1, u"one", false), Table.SearchForward(InCell + 1, u"one m", false));
  const int Last = Doc->SearchBackward(1000, u"one", false);
  EXPECT_EQ(TextAt(Last - 5, 8), u"last one");
  const int InTable = Table.SearchBackward(1000, u"one", false);
  EXPECT_EQ(TextAt(InTable, 8), u"one more");
  EXPECT_EQ(Doc->SearchBackward(InCell, u"cell", false), InCell - 5);
  EXPECT_EQ(Doc->SearchBackward(InCell - 5, u"cell", false), -1);
}

TEST(SectionLinesTest, ATableMovesWithItsBlockAndTakesAListItemsFirstBaseline)
{
  auto Doc = LaidOutPage("<DIV style=\"position:relative; left:50px\"><TABLE CELLSPACING=0><TR><TD>xy</TD></TR>"
                         "</TABLE></DIV><UL><LI><TABLE><TR><TD>in an item</TD></TR></TABLE></LI></UL>");
  Render(*Doc, 300, 150);
  const auto Tables = AllOf<ThtmlTable>(*Doc);
  ASSERT_EQ(Tables.size(), 2u);
  const ThtmlTable& Moved = *Tables[0];
  const TSection& Cell = *static_cast<TSection*>(Moved.Rows.at(0)->Slots.at(0).Cell->Cell->Sections.at(0).get());
  const LineRec& L = Cell.Lines.at(0);
  EXPECT_GE(L.PaintX, 50) << "painted where the block moved it";
  bool InText = false;
  int CX = 0, CY = 0, CH = 0;
  EXPECT_EQ(Doc->CharIndexAt(L.PaintX + 12, L.PaintY + 2, InText, CX, CY, CH), Cell.StartPos + 1);
  // The list item's marker stands at the table's bottom.
  const ThtmlTable& InItem = *Tables[1];
  int Items = 0;
  for (TBlock* B : AllOf<TBlock>(*Doc))
    if (auto* LI = dynamic_cast<TBlockLI*>(B)) {
      ++Items;
      EXPECT_EQ(LI->FirstLineHt, InItem.PaintTop + InItem.ContentHeight);
    }
  EXPECT_EQ(Items, 1);
}

TEST(SectionLinesTest, AFloatInACellMakesTheRowTaller)
{
  const TPictureFolder F{"corvane-cell-float", {{"tall.png", 20, 90, Red}}};
  auto Doc = LaidOutPage("<TABLE CELLSPACING=0 CELLPADDING=0><TR><TD><IMG SRC=tall.png ALIGN=left HSPACE=0>x</TD>"
                         "<TD>y</TD></TR></TABLE>",
                         &F);
  Doc->DoLogic(300, 400);
  const auto Rows = TableRows(*Doc);
  ASSERT_EQ(Rows.size(), 1u);
  EXPECT_EQ(Rows[0].Bottom - Rows[0].Top, 90);
}

TEST(SectionLinesTest, ACellsPageBreaksAreItsRows)
{
  auto Doc = LaidOutPage("<TABLE><TR><TD>a</TD><TD style=\"page-break-before:always\">b</TD></TR>"
                         "<TR><TD style=\"page-break-inside:avoid\">c</TD></TR></TABLE>");
  const ThtmlTable& T = *AllOf<ThtmlTable>(*Doc).at(0);
  EXPECT_TRUE(T.Rows.at(0)->PageBreakBefore);
  EXPECT_FALSE(T.Rows.at(0)->AvoidBreakInside);
  EXPECT_TRUE(T.Rows.at(1)->AvoidBreakInside);
  EXPECT_FALSE(T.Rows.at(1)->PageBreakBefore);
}

}  // namespace

// Thousands of inline boxes on one unbroken line: each is found in the text
// and measured only as far as the area painted, so a line eight times as
// long paints in about eight times the time.
// Each box on a line measures the line up to its edges: measured past the
// painted area, this one unbroken line of boxes took minutes to paint.
TEST(SectionLinesTest, ManyInlineBoxesOnOneLinePaintInProportion)
{
  std::string Html = "<BODY>";
  for (int I = 0; I < 100000; ++I)
    Html += "<SPAN STYLE=\"border:1px solid\">x</SPAN>";
  auto Doc = MakeDocument();
  ParseHtmlIntoSections(Html, *Doc);
  Doc->DoLogic(300, 200);
  const TPixelImage Picture = PaintOnWhite(*Doc, 300, 200, TRect{0, 0, 300, 200});
  // The first box's left side stands at the line's start.
  const TSection* Text = FirstText(*Doc);
  ASSERT_FALSE(Text->Lines.empty());
  const int Y = Text->Lines[0].PaintY + 2;
  int Dark = 0;
  for (int X = 0; X < 40; ++X)
    Dark += At(Picture, X, Y) != 0xFFFFFFu;
  EXPECT_GT(Dark, 0);
}
