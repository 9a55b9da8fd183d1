/*
 * Checks how the style layer turns CSS text into pixels, points, colours and font objects. Each
 * conversion works at bases the caller passes: em and ex sizes, pixels per inch and, for box
 * values, the containing width and height. Property sets are filled by writing their Props array
 * directly. They are then read through the getters, through GetVMarginArray followed by one of the
 * Conv functions, or through GetFont. FontSizeConv reads the global default point size, so its
 * test sets that size first. The box value pool and the font memo are shared state, and their
 * tests check that a remembered result never serves differing inputs.
 */
#include <gtest/gtest.h>

#include "Printers.h"
#include "TestFonts.h"

#include <climits>

#include "controls/html/styles/ColorNames.h"
#include "controls/html/styles/FontMemo.h"
#include "controls/html/styles/Properties.h"
#include "controls/html/styles/StyleConversions.h"

TEST(StylePropertiesTest, LengthConv)
{
  // The call passes em 16, ex 8, 96 pixels per inch and -7 as the result for text that is no
  // length ("auto", "3q" and "1e3px" all give it). Relative turns a bare number into a multiple of
  // Base: "12" gives 12 alone, but 12 × 10 = 120 when Relative is set.
  struct Case {
    const char* Text;
    bool Relative;
    int Base;
    int Expected;
  } Cases[] = {
      {"1.5em", false, 0, 24}, {"50%", false, 300, 150}, {"2in", false, 0, 192}, {"3q", false, 0, -7},
      {"12", false, 10, 12},   {"12", true, 10, 120},    {"12pt", false, 0, 16}, {"2.54cm", false, 0, 96},
      {"10px", false, 0, 10},  {"1pc", false, 0, 16},    {"2ex", false, 0, 16},  {"auto", false, 0, -7},
      {" 4 px ", false, 0, 4}, {"2.5px", false, 0, 2},   {"3.5px", false, 0, 4}, {"-3px", false, 0, -3},
      {"1e3px", false, 0, -7},
  };
  // Points go through inches, so 12pt is 12/72 of 96 = 16 pixels, and 2.54cm is one inch, 96. Half
  // pixels round to even: 2.5px gives 2 and 3.5px gives 4.
  for (const Case& C : Cases)
    EXPECT_EQ(LengthConv(C.Text, C.Relative, C.Base, 16, 8, 96, -7), C.Expected) << C.Text;
  // The absolute units follow the resolution the caller's fonts have.
  EXPECT_EQ(LengthConv("1in", false, 0, 16, 8, 120, -7), 120);
  // At 144 pixels per inch, 12pt is 12/72 × 144 = 24.
  EXPECT_EQ(LengthConv("12pt", false, 0, 16, 8, 144, -7), 24);
}

TEST(StylePropertiesTest, FontSizeConv)
{
  // Keywords and unreadable sizes resolve against this global size. "small", "bogus" and the bare
  // number "16" all give 12, whatever the old size.
  SetDefPointSize(12);
  struct Case {
    const char* Text;
    // Old is the parent's size in points, and results are in points. "larger" scales 12 by 1.25 to
    // 15 and "smaller" by 0.75 to 9; 12px at 96 pixels per inch is 9 points.
    double Old, Expected;
  } Cases[] = {
      {"larger", 12, 15}, {"smaller", 12, 9}, {"x-large", 10, 24}, {"12px", 10, 9}, {"2em", 10, 20},
      {"50%", 10, 5},     {"1in", 10, 72},    {"small", 20, 12},   {"bogus", 20, 12}, {"16", 10, 12},
      // Sizes stay in range however they compound.
      {"99999999999999999999em", 12, MaxFontPoints}, {"-5pt", 12, 0},
  };
  for (const Case& C : Cases)
    EXPECT_DOUBLE_EQ(FontSizeConv(C.Text, C.Old, 96), C.Expected) << C.Text;
  // At 144 pixels per inch, 12 pixels are 12/144 × 72 = 6 points.
  EXPECT_DOUBLE_EQ(FontSizeConv("12px", 10, 144), 6);
}

TEST(StylePropertiesTest, Colors)
{
  struct Case {
    const char* Text;
    bool NeedPound;
    // With NeedPound a bare hex string fails, as "ABC" shows; without it the same text reads as
    // #ABC. Hex and rgb() forms carry 0x02 in the high byte and red in the low byte, so #ABC gives
    // 0x02CCBBAA. rgb() clamps 300 to 255 and -5 to 0. Five hex digits read as if a zero led them:
    // blue 0x45, green 0x23, red 0x01.
    bool Ok;
    TColor Color;
  } Cases[] = {
      {"#ABC", true, true, 0x02CCBBAA},
      {"white", true, true, 0x00FFFFFF},
      {"rgb(100%,0,0)", true, true, 0x020000FF},
      {"rgb(300,-5,0)", true, true, 0x020000FF},
      {"rgb(30%, 0, 0)", true, true, 0x0200004C},  // 76.5 rounds to even
      {"ABC", true, false, 0},
      {"ABC", false, true, 0x02CCBBAA},
      {"transparent", true, true, clNone},
      {"hightlighttext", true, true, TColor(0xFF00000E)},
      {"highlighttext", true, false, 0},
      {"threedhighlight", true, true, TColor(0xFF000014)},
      {"threedlightshadow", true, true, TColor(0xFF000016)},
      {"AppWorkspace", true, true, TColor(0xFF00000C)},
      {" Grey ", true, true, 0x00808080},
      {"#1FFFFFFF", true, false, 0},  // more than six digits would be a sentinel
      {"rgb(1,2)", true, false, 0},
      {"#", true, false, 0},
      {"#12345", true, true, 0x02452301},
  };
  for (const Case& C : Cases) {
    TColor Color = 0;
    EXPECT_EQ(ColorFromString(C.Text, C.NeedPound, Color), C.Ok) << C.Text;
    if (C.Ok) {
      EXPECT_EQ(Color, C.Color) << C.Text;
    }
  }
  EXPECT_EQ(ColorNameCount(), 176);
  // The last colour read is remembered, but not across the two forms.
  TColor Color = 0;
  EXPECT_TRUE(ColorFromString("abc", false, Color));
  EXPECT_FALSE(ColorFromString("abc", true, Color));
}

TEST(StylePropertiesTest, BackgroundPosition)
{
  struct Case {
    const char* Position;
    TBackgroundPosKind XKind;
    int XValue;
    TBackgroundPosKind YKind;
    int YValue;
  } Cases[] = {
      {"top", bpCenter, 0, bpTop, 0},
      {"right 20%", bpRight, 0, bpPercent, 20},
      {"left", bpLeft, 0, bpCenter, 0},
      {"10px", bpLength, 10, bpCenter, 0},
      {"bottom left", bpLeft, 0, bpBottom, 0},
      {"10px right", bpRight, 0, bpLength, 10},
      {"top center", bpCenter, 0, bpTop, 0},
  };
  for (const Case& C : Cases) {
    // A fresh set per case, so no position carries over. One keyword fixes one axis and centres
    // the other, and a lone length is horizontal. A keyword pair works in either order; in "10px
    // right" the keyword takes X and the length takes Y.
    TProperties P(TestFonts());
    P.Props[piBackgroundPosition] = C.Position;
    TBackgroundPosRec R;
    P.GetBackgroundPos(16, 8, R);
    EXPECT_EQ(R.X.Kind, C.XKind) << C.Position;
    EXPECT_EQ(R.X.Value, C.XValue) << C.Position;
    EXPECT_EQ(R.Y.Kind, C.YKind) << C.Position;
    EXPECT_EQ(R.Y.Value, C.YValue) << C.Position;
  }
  // With no position given, both axes come back as lengths. repeat-x sets only the horizontal
  // repeat, and fixed attachment marks both axes.
  TProperties P(TestFonts());
  P.Props[piBackgroundRepeat] = "repeat-x";
  P.Props[piBackgroundAttachment] = "fixed";
  TBackgroundPosRec R;
  P.GetBackgroundPos(16, 8, R);
  EXPECT_EQ(R.X.Kind, bpLength);
  EXPECT_EQ(R.Y.Kind, bpLength);
  EXPECT_TRUE(R.X.Repeat);
  EXPECT_FALSE(R.Y.Repeat);
  EXPECT_TRUE(R.X.Fixed && R.Y.Fixed);
}

TEST(StylePropertiesTest, BorderWidthsFollowTheirStyles)
{
  // Width IntNull means no width was given; with a visible style it becomes 4, as medium does.
  // Style none forces 0, even for thick.
  struct Case {
    TPropValue Width;
    const char* Style;
    int Expected;
  } Cases[] = {{"thick", "none", 0}, {"thick", "solid", 6}, {IntNull, "solid", 4},
               {"medium", "inset", 4}, {"thin", "dashed", 2}, {"3px", "double", 3}};
  for (const Case& C : Cases) {
    TProperties P(TestFonts());
    P.Props[piBorderLeftWidth] = C.Width;
    P.Props[piBorderLeftStyle] = C.Style;
    TVMarginArray VM;
    TMarginArray M{};
    int Autos = 0;
    // GetVMarginArray copies the box values out of Props. ConvMargArray then turns them into
    // pixels against width 400, height 300, em 16, ex 8 and 96 pixels per inch, and counts the
    // auto values in Autos.
    P.GetVMarginArray(VM);
    ConvMargArray(VM, 400, 300, 16, 8, 96, M, Autos);
    EXPECT_EQ(M[piBorderLeftWidth], C.Expected) << C.Style;
    // The converted array keeps the border style as the number of its enum value.
    EXPECT_EQ(M[piBorderLeftStyle], int(BorderStyleFromString(C.Style)));
  }
}

TEST(StylePropertiesTest, BoxValuesToPixels)
{
  TProperties P(TestFonts());
  P.Props[piMarginLeft] = "auto";
  P.Props[piMarginRight] = "10%";
  P.Props[piWidth] = "auto";
  P.Props[piPaddingTop] = "2px";
  P.Props[piPaddingBottom] = "3px";
  P.Props[piHeight] = "50%";
  P.Props[piMarginTop] = AutoParagraph;
  P.Props[piMarginBottom] = "1em";
  TVMarginArray VM;
  TMarginArray M{};
  int Autos = 0;
  P.GetVMarginArray(VM);
  ConvMargArray(VM, 400, 300, 16, 8, 96, M, Autos);
  // Two autos are counted, the left margin and the width. The right margin's 10% of the 400 width
  // gives 40.
  EXPECT_EQ(Autos, 2);
  EXPECT_EQ(M[piMarginLeft], Auto);
  EXPECT_EQ(M[piMarginRight], 40);
  EXPECT_EQ(M[piHeight], 150 - 5);  // a percentage height loses the vertical padding
  EXPECT_EQ(M[piBackgroundColor], clNone);
  bool TopAuto = false, BottomAuto = false;
  // The vertical margins are converted separately. AutoParagraph becomes 14 and raises TopAuto,
  // while 1em is 16 and leaves BottomAuto false.
  ConvVertMargins(VM, 400, 16, 8, 96, M, TopAuto, BottomAuto);
  EXPECT_EQ(M[piMarginTop], 14);
  EXPECT_TRUE(TopAuto);
  EXPECT_EQ(M[piMarginBottom], 16);
  EXPECT_FALSE(BottomAuto);
  // Padding that was never set stays -1 in the converted array.
  ConvPaddingArray(VM, 16, 8, 96, M);
  EXPECT_EQ(M[piPaddingTop], 2);
  EXPECT_EQ(M[piPaddingLeft], -1);
  // A cell's margins and sizes, at the resolution given; a size that is no
  // length is Auto.
  TProperties Cell(TestFonts());
  Cell.Props[piMarginTop] = "12pt";
  Cell.Props[piMarginLeft] = "1em";
  Cell.Props[piWidth] = "50%";
  Cell.Props[piHeight] = "auto";
  Cell.GetVMarginArray(VM);
  // 12pt is a sixth of an inch, so it scales with the resolution: 16 at 96 and 32 at 192. 1em
  // stays at the given em size, and 50% of 400 stays 200.
  for (int PixelsPerInch : {96, 192}) {
    ConvCellMargins(VM, 400, 300, 16, 8, PixelsPerInch, M);
    EXPECT_EQ(M[piMarginTop], PixelsPerInch / 6) << PixelsPerInch;
    EXPECT_EQ(M[piMarginLeft], 16) << PixelsPerInch;
    EXPECT_EQ(M[piWidth], 200) << PixelsPerInch;
    EXPECT_EQ(M[piHeight], Auto) << PixelsPerInch;
  }
}

// Shared box values keep their recent conversions: every width, font and
// resolution must still get its own pixels, and a block that changes a value
// must not see (or spoil) the conversions of the set it left.
TEST(StylePropertiesTest, SharedBoxValuesConvertPerBases)
{
  TVMarginArray VM;
  VM[piMarginRight] = "10%";
  VM[piPaddingLeft] = "2em";
  VM[piBorderTopWidth] = "thin";
  VM[piBorderTopStyle] = 1;
  VM[piWidth] = "5000000px";  // beyond the bound kept for layout arithmetic
  VM[piHeight] = "50%";
  // A and B assign equal values, so the pool keeps one shared set for both.
  TBoxValuePool Pool;
  TBoxValues A, B;
  A.Assign(VM, Pool);
  B.Assign(VM, Pool);
  EXPECT_EQ(Pool.Count(), 1u);
  // Each case changes one base from the first case, the last giving a zero width. A conversion
  // remembered for one case must not answer for another.
  const TBoxBases Cases[] = {{400, 300, 16, 8, 96}, {600, 300, 16, 8, 96}, {400, 100, 16, 8, 96},
                             {400, 300, 20, 10, 96}, {400, 300, 16, 8, 120}, {0, 400, 16, 8, 96}};
  // Round 1 converts through B the same bases A already converted, so B's results must still match
  // plain ConvMargArray.
  for (int Round = 0; Round < 2; ++Round)
    for (const TBoxBases& Bases : Cases) {
      TMarginArray Expected{}, Got{};
      // Autos starts at -1 so that a match shows Convert wrote the count.
      int ExpectedAutos = 0, Autos = -1;
      ConvMargArray(VM, Bases.BaseWidth, Bases.BaseHeight, Bases.EmSize, Bases.ExSize, Bases.PixelsPerInch, Expected,
                    ExpectedAutos);
      // Convert bounds the 5000000px width to 1000000 and keeps the top margin the caller wrote.
      Expected[piWidth] = 1000000;
      Expected[piMarginTop] = 7;
      Expected[piMarginBottom] = 1000000;
      Got[piMarginTop] = 7;
      Got[piMarginBottom] = 99999999;  // the vertical margins stay the caller's, bounded
      (Round == 0 ? A : B).Convert(Bases, Got, Autos);
      EXPECT_EQ(Got, Expected) << Bases.BaseWidth << " " << Bases.BaseHeight << " " << Bases.EmSize;
      EXPECT_EQ(Autos, ExpectedAutos);
    }
  // Setting a value in B moves B off the shared set. A still gives 2em = 32, while B gives 1.
  B.Set(piPaddingLeft, TPropValue("1px"));
  TMarginArray MA{}, MB{};
  int Autos = 0;
  A.Convert(Cases[0], MA, Autos);
  B.Convert(Cases[0], MB, Autos);
  EXPECT_EQ(MA[piPaddingLeft], 32);
  EXPECT_EQ(MB[piPaddingLeft], 1);
}

TEST(StylePropertiesTest, InheritanceFromSpanAndDiv)
{
  // A span passes its left margin and background colour down; a div passes neither. Border style
  // never passes, and colour passes from both.
  for (const char* ParentTag : {"span", "div"}) {
    TProperties Parent(TestFonts());
    Parent.PropTag = ParentTag;
    Parent.Props[piMarginLeft] = 10;
    Parent.Props[piBorderStyle] = "solid";
    Parent.Props[piColor] = 0x123456;
    Parent.Props[piBackgroundColor] = 0x00FF00;
    TProperties Child(TestFonts());
    Child.Inherit(Parent);
    const bool Span = std::string(ParentTag) == "span";
    EXPECT_EQ(Child.Props[piMarginLeft], Span ? TPropValue(10) : TPropValue(IntNull)) << ParentTag;
    EXPECT_TRUE(Child.Props[piBorderStyle].IsEmpty()) << ParentTag;
    EXPECT_EQ(Child.Props[piColor], TPropValue(0x123456));
    EXPECT_EQ(Child.Props[piBackgroundColor].IsEmpty(), !Span) << ParentTag;
  }
}

TEST(StylePropertiesTest, ResetAndInheritLeavesWhatResetThenInheritDo)
{
  for (const char* ParentTag : {"span", "div"}) {
    TProperties Parent(TestFonts());
    // Every property gets a distinct value, 1000 plus its index, so a value taken from the wrong
    // slot shows.
    Parent.PropTag = ParentTag;
    Parent.PropTitle = "titre";
    for (int I = 0; I < PropCount; ++I)
      Parent.Props[std::size_t(I)] = 1000 + I;
    // The reference is a fresh set that only inherits.
    TProperties Expected(TestFonts());
    Expected.Inherit(Parent);
    // A set used before: every value and flag of its old element goes.
    TProperties Reused(TestFonts());
    for (int I = 0; I < PropCount; ++I)
      Reused.AssignFromAttribute(I, TPropValue("old"));
    Reused.PropClass = "old";
    // The class is cleared, while the title is the parent's.
    Reused.ResetAndInherit(Parent);
    for (int I = 0; I < PropCount; ++I)
      EXPECT_EQ(Reused.Props[std::size_t(I)], Expected.Props[std::size_t(I)]) << ParentTag << " " << PropName(I);
    EXPECT_EQ(Reused.ExplicitFlags, Expected.ExplicitFlags) << ParentTag;
    EXPECT_EQ(Reused.PropClass, "");
    EXPECT_EQ(Reused.PropTitle, "titre");
  }
}

TEST(StylePropertiesTest, RememberedFontsServeOnlyEqualFontValues)
{
  TFontMemo Memo;
  auto Make = [&](TColor Color, int CharSet) {
    auto P = std::make_unique<TProperties>(TestFonts());
    P->SetFontMemo(&Memo);
    P->Props[piFontFamily] = "serif";
    P->Props[piFontSize] = 12.0;
    P->Props[piColor] = Color;
    P->AssignCharSet(CharSet);
    return P;
  };
  // First stays alive, so the address of its font can be compared with later ones.
  auto First = Make(0x0000FF, 0);
  const TMyFont& Font = First->Font();
  // The same values take the font realised first, with its em size.
  auto Same = Make(0x0000FF, 0);
  EXPECT_EQ(&Same->Font(), &Font);
  EXPECT_EQ(Same->EmSize(), First->EmSize());
  // Any font value that differs makes a font of its own.
  auto OtherColor = Make(0x00FF00, 0);
  EXPECT_NE(&OtherColor->Font(), &Font);
  EXPECT_EQ(OtherColor->Font().Color, 0x00FF00);
  auto OtherSet = Make(0x0000FF, 204);
  EXPECT_EQ(OtherSet->Font().CharSet, 204);
  // Clearing the memo forgets the realised fonts, so equal values build a new font.
  Memo.Clear();
  EXPECT_NE(&Make(0x0000FF, 0)->Font(), &Font);
}

TEST(StylePropertiesTest, CharacterSetsAndCodePages)
{
  struct Case {
    int CS;
    BYTE CharSet;
    UINT CodePage;
  } Cases[] = {{31, 238, 28592}, {0, 0, 1252}, {204, 204, 1251}, {128, 128, 932}, {1, 1, 0}, {238, 238, 1250}};
  for (const Case& C : Cases) {
    TProperties P(TestFonts());
    // Each code maps to a charset and a code page. Code 31 becomes charset 238, and charset 1 has
    // code page 0.
    P.AssignCharSet(C.CS);
    EXPECT_EQ(P.CharSet(), C.CharSet) << C.CS;
    EXPECT_EQ(P.CodePage(), C.CodePage) << C.CS;
  }
  TProperties P(TestFonts());
  // AssignUTF8 sets the UTF-8 code page, 65001.
  P.AssignUTF8();
  EXPECT_EQ(P.CodePage(), 65001u);
}

TEST(StylePropertiesTest, AssignByNameReadsKeywordsAndColors)
{
  TProperties P(TestFonts());
  // An unreadable colour falls back per property: 0 for color, clNone for background-color.
  P.AssignByName("color", "bogus");
  EXPECT_EQ(P.Props[piColor], TPropValue(0));
  P.AssignByName("background-color", "bogus");
  EXPECT_EQ(P.Props[piBackgroundColor], TPropValue(clNone));
  // border-color sets the colour of each side; only the left one is checked here.
  P.AssignByName("border-color", "red");
  EXPECT_EQ(P.Props[piBorderLeftColor], TPropValue(0x000000FF));
  P.AssignByName("border-top-style", "dotted");
  EXPECT_EQ(P.Props[piBorderStyle], TPropValue("dotted"));
  // A later none on one side leaves the dotted border style in place.
  P.AssignByName("border-left-style", "none");
  EXPECT_EQ(P.Props[piBorderStyle], TPropValue("dotted"));
  P.AssignByName("visibility", "hidden");
  EXPECT_EQ(P.GetVisibility(), viHidden);
  P.AssignByName("text-transform", "uppercase");
  EXPECT_EQ(P.GetTextTransform(), txUpper);
  P.AssignByName("font-variant", "bogus");
  EXPECT_EQ(P.GetFontVariant(), "normal");
  P.AssignByName("Color", "red");  // names are compared exactly
  EXPECT_EQ(P.Props[piColor], TPropValue(0));
}

TEST(StylePropertiesTest, FontFromProperties)
{
  TProperties P(TestFonts());
  P.Props[piFontFamily] = "'Bogus', serif";
  P.Props[piFontSize] = 12.0;
  P.Props[piFontWeight] = "600";
  P.Props[piFontStyle] = "oblique";
  P.Props[piTextDecoration] = "line-through";
  P.Props[piLetterSpacing] = "0.5em";
  // The family list resolves to Times New Roman. Weight 600 counts as bold and 599 does not,
  // oblique gives italic, and a 0.5em letter spacing is 8 extra pixels at em 16.
  std::unique_ptr<TMyFont> Font = P.GetFont();
  EXPECT_EQ(Font->Name, "Times New Roman");
  EXPECT_EQ(Font->Height, -16);  // 12 points at 96 pixels per inch
  EXPECT_TRUE(Font->Style.Contains(fsBold));
  EXPECT_TRUE(Font->Style.Contains(fsItalic));
  EXPECT_TRUE(Font->Style.Contains(fsStrikeOut));
  EXPECT_EQ(P.EmSize(), 16);
  EXPECT_EQ(P.ExSize(), 8);
  EXPECT_EQ(Font->CharExtra, 8);
  P.Props[piFontWeight] = "599";
  ThtFontInfo Info;
  P.GetFontInfo(Info);
  EXPECT_FALSE(Info.Style.Contains(fsBold));
  // A size no screen shows is realised at the largest one.
  TProperties Huge(TestFonts());
  Huge.Props[piFontSize] = "1e300";
  Huge.Props[piLetterSpacing] = "99999999em";
  std::unique_ptr<TMyFont> Big = Huge.GetFont();
  // The height stops at -13333, and the letter spacing saturates at INT_MAX.
  EXPECT_EQ(Big->Height, -13333);
  EXPECT_GT(Big->tmHeight, 13333);
  EXPECT_EQ(Big->CharExtra, INT_MAX);
}

TEST(StylePropertiesTest, KeywordGetters)
{
  TProperties P(TestFonts());
  P.Props[piVerticalAlign] = "text-top";
  P.Props[piFloat] = "right";
  P.Props[piClear] = "both";
  P.Props[piZIndex] = "-3";
  P.Props[piLineHeight] = "1.5";
  P.Props[piTextIndent] = "10%";
  P.Props[piListStyleType] = "upper-roman";
  P.Props[piBackgroundImage] = "url('a b.gif')";
  TAlignmentStyle Align = aNone;
  // text-top counts as top alignment.
  EXPECT_TRUE(P.GetVertAlign(Align));
  EXPECT_EQ(Align, aTop);
  EXPECT_TRUE(P.GetFloat(Align));
  EXPECT_EQ(Align, aRight);
  TClearAttrType Clear = clrNone;
  EXPECT_TRUE(P.GetClear(Clear));
  EXPECT_EQ(Clear, clAll);
  EXPECT_EQ(P.GetZIndex(), -3);
  // A bare line height multiplies the given height: 1.5 × 20 = 30.
  EXPECT_EQ(P.GetLineHeight(20), 30);
  bool Percent = false;
  // A percentage indent comes back as its number, with Percent raised.
  EXPECT_EQ(P.GetTextIndent(Percent), 10);
  EXPECT_TRUE(Percent);
  EXPECT_EQ(P.GetListStyleType(), lsUpperRoman);
  std::string Image;
  // The quotes around the url are stripped, and the space inside is kept.
  EXPECT_TRUE(P.GetBackgroundImage(Image));
  EXPECT_EQ(Image, "a b.gif");
  EXPECT_EQ(AlignmentFromString("AbsMiddle"), aMiddle);
  EXPECT_EQ(AlignmentFromString("bogus"), aNone);
  // Colours count only where the element set them itself.
  P.Props[piBackgroundColor] = TColor(0x00FF00);
  P.Props[piColor] = TColor(0x0000FF);
  EXPECT_EQ(P.GetBackgroundColor(), clNone) << "inherited";
  EXPECT_EQ(P.GetExplicitForegroundColor(), clNone);
  // SetFontBG likewise takes the background only when its explicit flag is set.
  P.SetFontBG();
  EXPECT_EQ(P.FontBG(), clNone);
  P.ExplicitFlags[piBackgroundColor] = P.ExplicitFlags[piColor] = true;
  EXPECT_EQ(P.GetBackgroundColor(), TColor(0x00FF00));
  EXPECT_EQ(P.GetExplicitForegroundColor(), TColor(0x0000FF));
  P.SetFontBG();
  EXPECT_EQ(P.FontBG(), TColor(0x00FF00));
}
