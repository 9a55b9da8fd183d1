// Painting of a laid-out text section: its lines, run by run, with the
// selection in inverse colours, inline images, floats deferred to the
// document's draw list, the caret and justification.
#include <algorithm>

#include "controls/html/document/Section.h"
#include "controls/html/document/SectionList.h"
#include "controls/html/forms/PanelObj.h"
#include "controls/html/paint/DrawingHelpers.h"
#include "platform/win/gdi/gdi.h"

namespace {

bool IsSpace(char16_t C) { return C == u' ' || C == 0xA0; }

// The extra pixels justification gives the Index-th space of a line.
int SpaceExtra(const LineRec& L, int Index)
{
  if (L.SpaceCount <= 0 || Index >= L.SpaceCount)
    return 0;
  return L.SpareWidth / L.SpaceCount + (Index < L.SpareWidth % L.SpaceCount ? 1 : 0);
}

// An inline picture ends the justification of its line: the spaces after it
// keep their width (a panel or a control leaves it on).
bool EndsJustification(const TImageObj* Image)
{
  return Image && !Image->Floating() && !dynamic_cast<const TPanelObj*>(Image);
}

}  // namespace

int TSection::LineTextWidth(const LineRec& Line, int Count) const
{
  int W = RunWidth(Line.Start, Count);
  if (Line.SpaceCount > 0) {
    int Spaces = 0;
    for (int I = Line.Start; I < Line.Start + Count; ++I) {
      const char16_t C = Text[std::size_t(I)];
      if (C == ImgPanMark && EndsJustification(Images.FindImage(I)))
        break;
      if (IsSpace(C))
        W += SpaceExtra(Line, Spaces++);
    }
  }
  return W;
}

void TSection::PaintInlineBoxes(HDC DC, const LineRec& Line, int End, int ClipRight)
{
  Document->ConvertInlineList();
  // Boxes are drawn up to the first character past the clip: each box
  // measures the line up to its edges, and on a long unbroken line of many
  // boxes (a hostile text) measuring all of it made a paint take minutes.
  int Used = 0;
  End = std::min(End, Line.Start + FitCount(Line.Start, End - Line.Start, std::max(0, ClipRight - Line.PaintX), Used) + 1);
  // A box that ends with its line's unpainted trailing space closes on that
  // line: it goes on only when it ends after the line's last character.
  const int LineFirst = StartPos + Line.Start, LineEnd = StartPos + End;
  const int LineLast = StartPos + Line.Start + Line.CharsInLine;
  const int YOff = Document->YOff;
  const TImageObj::TLineSpot Spot = LineSpot(Line);
  for (const TInlineRec& R : Document->InlineList) {
    if (R.StartB >= LineEnd || R.EndB <= LineFirst)
      continue;
    const bool OpenStart = R.StartB < LineFirst, OpenEnd = R.EndB > LineLast;
    const int From = std::max(R.StartB, LineFirst) - StartPos, To = std::min(R.EndB, LineEnd) - StartPos;
    TRect Content{Line.PaintX + LineTextWidth(Line, From - Line.Start), Line.PaintY - YOff,
                  Line.PaintX + LineTextWidth(Line, To - Line.Start), Line.PaintY + Line.TextHeight - YOff};
    // A box grows to cover the pictures and controls it holds on the line.
    for (int I = From; I < To; ++I) {
      const char16_t C = Text[std::size_t(I)];
      if (C != ImgPanMark && C != FmCtlMark)
        continue;
      if (const TImageObj* Image = Images.FindImage(I); Image && !Image->Floating()) {
        const int Top = Image->TopOnLine(Spot, Fonts.GetFontObjAt(I)) - YOff;
        Content.Top = std::min(Content.Top, Top);
        Content.Bottom = std::max(Content.Bottom, Top + Image->ClientHeight);
      }
    }
    // A box that goes on past this line has no side there.
    const int Left = OpenStart ? 0 : R.Border[0], Right = OpenEnd ? 0 : R.Border[2];
    FillSolid(DC, Content, R.Background);
    const TRect Border{Content.Left - Left, Content.Top - R.Border[1], Content.Right + Right,
                       Content.Bottom + R.Border[3]};
    TBorderColors Colors;
    TBorderStyles Styles;
    for (int S = 0; S < 4; ++S) {
      Colors[std::size_t(S)] = R.BorderColor[S];
      Styles[std::size_t(S)] = (S == 0 && OpenStart) || (S == 2 && OpenEnd) ? 0 : R.BorderStyle[S];
    }
    ::DrawBorder(DC, Border, Content, Colors, Styles, clNone);
  }
}

TImageObj::TLineSpot TSection::LineSpot(const LineRec& Line)
{
  const int TextBottom = Line.PaintY + Line.TextHeight;
  return {Line.PaintY, TextBottom - Line.MaxDescent, TextBottom};
}

int TSection::LineReach(const LineRec& Line, int LineTop) const
{
  // A line reaches down to the bottom of its box, or of the floats it placed,
  // which it paints: a float whose line has scrolled away still shows.
  int Bottom = LineTop + Line.BoxHeight();
  const auto& Items = Images.Items;
  if (Items.empty())
    return Bottom;
  const auto* It = std::lower_bound(Items.begin(), Items.end(), Line.Start,
                                    [](const std::unique_ptr<TImageObj>& I, int P) { return I->Pos < P; });
  for (; It != Items.end() && (*It)->Pos < Line.Start + Line.CharsInLine; ++It)
    if ((*It)->Floating())
      Bottom = std::max(Bottom, (*It)->DrawY - (*It)->VSpaceT + (*It)->TotalHeight());
  return Bottom;
}

int TSection::Paint(HDC DC, const TRect& Clip, int X)
{
  PaintLeft = X;
  const int YOff = Document->YOff;
  if (CharCount == 0 || PaintBottom - YOff <= Clip.Top || PaintTop - YOff >= Clip.Bottom)
    return PaintTop + ContentHeight;
  const int SelS = Document->SelStart - StartPos, SelE = Document->SelEnd - StartPos;
  const THtmlFontService& FS = Document->Fonts;
  int Y = PaintTop;
  for (LineRec& Line : Lines) {
    const int LineTop = Y;
    Y += Line.BoxHeight();
    // A printed page never cuts a line: the page ends above it instead.
    if (Document->Printing && !Document->LineOnPage(LineTop, Line.BoxHeight()))
      break;
    if (LineReach(Line, LineTop) - YOff <= Clip.Top || LineTop - YOff >= Clip.Bottom)
      continue;
    Line.PaintY = LineTop + Line.LeadAbove;
    Line.PaintX = X + Line.OffsetX;
    const TImageObj::TLineSpot Spot = LineSpot(Line);
    const int Baseline = Spot.Baseline;
    int PX = Line.PaintX;
    int Spaces = 0;
    bool Justified = Line.SpaceCount > 0;
    int End = Line.Start + Line.CharsInLine;
    // Trailing spaces and a line break are not painted.
    if (!Preformatted)
      while (End > Line.Start && (Text[std::size_t(End) - 1] == u' ' || Text[std::size_t(End) - 1] == BrkMark))
        --End;
    if (!Document->InlineList.empty())
      PaintInlineBoxes(DC, Line, End, Clip.Right);
    for (int I = Line.Start; I < End;) {
      const char16_t C = Text[std::size_t(I)];
      TFontObj* F = Fonts.GetFontObjAt(I);
      if (C == ImgPanMark || C == FmCtlMark) {
        if (TImageObj* Image = Images.FindImage(I)) {
          if (Image->Floating()) {
            Document->DrawList.push_back({Image, F, Image->IndentX, Image->DrawY});
          } else {
            Image->DrawAt(DC, PX + Image->HSpaceL, Image->TopOnLine(Spot, F), F);
            PX += Image->TotalWidth();
            if (EndsJustification(Image))
              Justified = false;
          }
        }
        ++I;
        continue;
      }
      if (C == BrkMark) {
        ++I;
        continue;
      }
      // A run ends at a font change, a marker, a selection edge or (when
      // justified) after a space.
      int N = std::min(End - I, Fonts.GetFontCountAt(I, CharCount));
      int K = 0;
      while (K < N) {
        const char16_t D = Text[std::size_t(I + K)];
        if (D == ImgPanMark || D == BrkMark || D == FmCtlMark)
          break;
        if (K > 0 && (I + K == SelS || I + K == SelE))
          break;
        ++K;
        if (Justified && IsSpace(D))
          break;
      }
      const bool Selected = I >= SelS && I < SelE;
      const THtmlFontDesc Desc = F->Font->Desc();
      TColor Color = Document->Printing ? Document->PrintTextColor(F->Font->Color) : F->Font->Color;
      TColor Back = F->Font->bgColor;
      if (Selected) {
        const TColor Text = Back != clNone ? Back : TColor(PlainColor(Color) ^ 0xFFFFFF);
        Back = Color;
        Color = Text;
      }
      int Shift = 0;
      if (F->VertAlign == 9) Shift = -F->FontHeight() / 3;
      else if (F->VertAlign == 8) Shift = F->Descent() / 2 + 1;
      const int TopOfCell = Baseline - F->Ascent() + Shift - YOff;
      // Preformatted runs stay within their line's text; with clipped runs
      // each stays within its own width too.
      const TRect LineClip{Clip.Left, std::max(Clip.Top, Line.PaintY - YOff), Clip.Right,
                           std::min(Clip.Bottom, Line.PaintY + Line.TextHeight - YOff)};
      TRect RunClip = LineClip;
      if (ClippedTextRuns) {
        RunClip.Left = std::max(Clip.Left, PX);
        RunClip.Right = std::min(Clip.Right, PX + RunWidth(I, K));
      }
      FS.DrawText(DC, PX, TopOfCell, Desc, Color, Back, WideText(I, K), K,
                  ClippedTextRuns ? &RunClip : Preformatted ? &LineClip : nullptr);
      if (Document->ShowCaret && Document->CaretPos == StartPos + I && !Selected)
        SolidLine(DC, PX, TopOfCell, PX, TopOfCell + F->FontHeight(), Color);
      const int RunX = PX;
      PX += RunWidth(I, K);
      if (Justified && IsSpace(Text[std::size_t(I + K - 1)]))
        PX += SpaceExtra(Line, Spaces++);
      if (F->Focused)
        WhiteFocusRect(DC, {RunX, Baseline + F->Descent() - F->FontHeight() - YOff, PX + 1,
                                Baseline + F->Descent() - YOff});
      I += std::max(K, 1);
    }
    if (Document->ShowCaret && Document->CaretPos == StartPos + CharCount && &Line == &Lines.back() &&
        SelS == SelE) {
      const TFontObj* F = Fonts.GetFontObjAt(CharCount - 1);
      SolidLine(DC, PX, Line.PaintY - YOff, PX, Line.PaintY + Line.TextHeight - YOff, F->Font->Color);
    }
  }
  return PaintTop + ContentHeight;
}
