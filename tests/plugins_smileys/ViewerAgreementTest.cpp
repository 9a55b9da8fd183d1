// The processor reads an HTML message as the chat window's viewer does: a
// smiley the viewer shows as text becomes a picture, one inside markup stays
// as it is. Checked against the viewer itself: its parser for where each
// character shown comes from, its document for what the user reads.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "controls/html/builder/HtmlBuilder.h"
#include "controls/html/document/SectionList.h"
#include "controls/html/parser/DocumentSink.h"
#include "controls/html/parser/HtmlParser.h"
#include "controls/html/styles/StyleList.h"
#include "controls/html/text/FixedFontService.h"
#include "controls/html/text/TokenObj.h"
#include "platform/base/Utf.h"
#include "plugins/smileys/HtmlMarkup.h"
#include "plugins/smileys/SmileyReplacer.h"

namespace {

const THtmlFontService& Fonts()
{
  static const TFixedFontService fonts;
  return fonts;
}

// A document that only notes where each character of text it is given
// stands in the source, as the chat window's viewer reads it: it hears no
// script, and what a TEXTAREA holds is shown as it is, markup and all, so
// it is no place for a picture.
class TShownPlaces : public TDocumentSink {
public:
  explicit TShownPlaces(std::size_t Size) : Shown(Size, false)
  {
    FStyles.StyleDefaultSheet("Times New Roman", "Courier New", 10, 10, 1, true, 0x0000FF, 0x800080, 0xFF0000, 0, 12);
  }

  TStyleList* StyleList() override { return &FStyles; }
  void AddIdName(const std::string&, int) override {}
  void StartInlineBox(TProperties*, int) override {}
  void EndInlineBox(TProperties*, int) override {}
  void SetManyLinks(bool) override {}
  void OpenElement(Symb Sy, TAttributeList&, TProperties*, int) override { FInTextArea |= Sy == TextAreaSy; }
  bool CloseElement(Symb Sy, int) override
  {
    FInTextArea &= Sy != TextAreaEndSy;
    return true;
  }
  bool HasScriptEvent() override { return false; }
  void Text(const TokenObj& Token) override
  {
    if (FInTextArea)
      return;
    for (int place : Token.Positions())
      if (place >= 0 && std::size_t(place) < Shown.size())
        Shown[std::size_t(place)] = true;
  }
  void LineEnd(int) override {}
  void Title(const std::u16string&) override {}
  void Base(const std::string&, const std::string&) override {}
  void Meta(const std::string&, const std::string&, const std::string&) override {}
  void Link(const std::string&, const std::string&, const std::string&) override {}
  void Script(const std::string&, const std::string&, const std::string&) override {}

  std::vector<bool> Shown;

private:
  TStyleList FStyles{Fonts()};
  bool FInTextArea = false;
};

// For each byte of Html, whether the viewer's parser reads it as text.
std::vector<bool> TextForTheViewer(const std::string& Html)
{
  TShownPlaces places(Html.size());
  THtmlParser parser(Fonts());
  parser.Parse(Html, places);
  return places.Shown;
}

// For each byte of Html, whether the processor looks for smileys there.
std::vector<bool> TextForTheProcessor(const std::string& Html)
{
  std::vector<bool> text(Html.size(), false);
  for (const TTextSpan& span : HtmlTextSpans(Html))
    for (std::size_t i = span.Start; i < span.End; ++i)
      text[i] = true;
  return text;
}

// What the user reads of a message: the chat window's viewer builds it and
// its text is copied whole.
std::string ShownText(const std::string& Html)
{
  TSectionList doc(Fonts());
  doc.SetDefaults("Times New Roman", "Courier New", 0, 12, 0xFF0000, 0x800080, 0x0000FF, 0xFFFFFF);
  doc.RestrictFiles = true;
  doc.LoadLinkedSheets = false;
  ParseHtmlIntoSections(Html, doc);
  doc.DoLogic(600, 249);
  doc.SelStart = 0;
  doc.SelEnd = INT_MAX;
  doc.CopySelection();
  return UTF8Encode(doc.CopyBuffer);
}

std::size_t Occurrences(const std::string& Text, const std::string& Piece)
{
  std::size_t count = 0;
  for (std::size_t at = Text.find(Piece); at != std::string::npos; at = Text.find(Piece, at + Piece.size()))
    ++count;
  return count;
}

std::string Img() { return "<IMG src=\"/n/config/smile.gif\">"; }

}  // namespace

// Markup left open or never markup at all, as a contact may type it: each
// ":-)" the viewer shows as text becomes a picture, the others stay.
TEST(ViewerAgreement, SmileysShownAsTextBecomePictures)
{
  const TSmileyReplacer replacer({{":-)", "smile.gif"}}, "/n/");
  struct TCase {
    std::string In;
    std::string Out;
  };
  const TCase cases[] = {
      // Comments and declarations left open are text from their "<".
      {"<!-- :-)", "<!-- " + Img()},
      {"<!--->:-)", "<!--->" + Img()},
      {"<B>:-)<!-- :-)", "<B>" + Img() + "<!-- " + Img()},
      {"<!-- :-) -- x :-)", "<!-- " + Img() + " -- x " + Img()},
      {"<!DOCTYPE :-)", "<!DOCTYPE " + Img()},
      {"<! :-) <!-- :-)", "<! " + Img() + " <!-- " + Img()},
      // ... and what follows them is read as usual: tags stay tags.
      {"<!-- <b title=\":-)\">:-)</b>", "<!-- <b title=\":-)\">" + Img() + "</b>"},
      // Closed ones are markup, wherever they stand.
      {"<!-- :-) -->:-)", "<!-- :-) -->" + Img()},
      {"<!-- :-) --!>:-)", "<!-- :-) --!>" + Img()},
      {"<!-- :-) -- >:-)", "<!-- :-) -- >" + Img()},
      {"<!DOCTYPE :-)>:-)", "<!DOCTYPE :-)>" + Img()},
      {"<b<!-- > -->>:-)", "<b<!-- > -->>" + Img()},
      {"<b title=\"<!-- \" -->\">:-)", "<b title=\"<!-- \" -->\">" + Img()},
      // A tag left open takes the rest of the message.
      {"<a b=\":-)", "<a b=\":-)"},
      {"<a b=:-) :-)", "<a b=:-) :-)"},
      {"</ :-)", "</ :-)"},
      // A "<" that opens nothing is text.
      {"<? :-) ?>", "<? " + Img() + " ?>"},
      {"<:-)", "<" + Img()},
      {"< b>:-)", "< b>" + Img()},
      {"<<!-- -->b>:-)", "<<!-- -->b>" + Img()},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.In);
    const std::string out = replacer.Replace(c.In, mkHtml).Text;
    EXPECT_EQ(out, c.Out);
    // The viewer: as many pictures as smileys it showed, none left as text.
    EXPECT_EQ(Occurrences(out, "smile.gif"), Occurrences(ShownText(c.In), ":-)")) << ShownText(c.In);
    EXPECT_EQ(ShownText(out).find(":-)"), std::string::npos) << ShownText(out);
  }
}

// The content of a TEXTAREA is shown as it is (a picture put there would
// show as code), a SCRIPT's and a STYLE's are read past as code, a TITLE's
// text is the title: no smiley is replaced in them. Where each ends is the
// viewer's: a TEXTAREA at a whole word "</textarea", a SCRIPT at
// "</script" (comments inside hide one), a STYLE at its sheet's first "<".
TEST(ViewerAgreement, ContentNotReadAsTextKeepsItsSmileys)
{
  const TSmileyReplacer replacer({{":-)", "smile.gif"}}, "/n/");
  struct TCase {
    std::string In;
    std::string Out;
  };
  const TCase cases[] = {
      {"<textarea>:-)</textarea>:-)", "<textarea>:-)</textarea>" + Img()},
      {"<TEXTAREA rows=2><b>:-)</b>\r\n:-)</TextArea >:-)", "<TEXTAREA rows=2><b>:-)</b>\r\n:-)</TextArea >" + Img()},
      {"<textarea>:-)</textareax>:-)", "<textarea>:-)</textareax>:-)"},
      {"<textarea>:-)<</textarea>:-)", "<textarea>:-)<</textarea>:-)"},
      {"<textarea><!-- </textarea> -->:-)</textarea>:-)", "<textarea><!-- </textarea> -->:-)</textarea>" + Img()},
      {"<textarea>:-)</textarea><!-- :-) -->", "<textarea>:-)</textarea><!-- " + Img() + " -->"},
      {"<script>if (a<b) s = ':-)';</script>:-)", "<script>if (a<b) s = ':-)';</script>" + Img()},
      {"<script><!-- </script> :-) --></script>:-)", "<script><!-- </script> :-) --></script>" + Img()},
      {"<script>:-)</scripting is over>:-)", "<script>:-)</scripting is over>" + Img()},
      {"<script>:-)", "<script>:-)"},
      {"<style>p { content: ':-)' }</style>:-)", "<style>p { content: ':-)' }</style>" + Img()},
      {"<style><!-- /* :-) */ p {} --></style>:-)", "<style><!-- /* :-) */ p {} --></style>" + Img()},
      {"<style>p {} :-)<b>:-)", "<style>p {} :-)<b>" + Img()},
      {"<style>/* :-)<b> */:-)", "<style>/* :-)<b> */" + Img()},
      {"<title>:-)</title>:-)", "<title>:-)</title>" + Img()},
      {"<title>:-) < :-)<b>:-)", "<title>:-) < :-)<b>" + Img()},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.In);
    EXPECT_EQ(replacer.Replace(c.In, mkHtml).Text, c.Out);
  }
}

// Random messages of markup pieces, left open or not: every character the
// viewer's parser reads as text is text for the processor, and nothing else
// is (blanks aside, which the viewer folds).
TEST(ViewerAgreement, TextIsWhereTheViewerReadsText)
{
  const char* const pieces[] = {"<",  "<",     "!",        "-",  "--",        ">",    ">",         "a",     "b",
                                "h",  "3",     " ",        "\r\n", "\t",        "\"",   "'",         "=",     ":)",
                                "?",  "/",     "%",        "+1", "<!--",      "-->",  "<!",        "<b",    "<a t=\"",
                                "x",  "<h 4",  "<!DOCTYPE", "--!", "<a t='", "<a b=-5 %",
                                "<textarea>", "</textarea", "</TEXTAREA>", "</textareax", "<script>", "</script>",
                                "</SCRIPTx", "<style>", "</style>", "{", "}", "/*", "*/", "<title>", "</title>"};
  std::mt19937 random(61);
  for (int round = 0; round < 4000; ++round) {
    std::string html;
    for (std::size_t count = random() % 24; count > 0; --count)
      html += pieces[random() % std::size(pieces)];
    const std::vector<bool> viewer = TextForTheViewer(html);
    const std::vector<bool> processor = TextForTheProcessor(html);
    for (std::size_t i = 0; i < html.size(); ++i) {
      const char c = html[i];
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
        continue;
      ASSERT_EQ(processor[i], viewer[i]) << "at " << i << " of \"" << html << "\"";
    }
  }
}
