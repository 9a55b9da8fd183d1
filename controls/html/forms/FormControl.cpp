#include "controls/html/forms/FormControl.h"

#include "controls/html/paint/DrawingHelpers.h"
#include "platform/base/Utf.h"

#include <algorithm>

#include "controls/html/document/FontObj.h"
#include "controls/html/document/ObjectStyle.h"
#include "controls/html/document/SectionList.h"
#include "controls/html/forms/DocumentForms.h"
#include "controls/html/parser/Attributes.h"
#include "controls/html/styles/Properties.h"
#include "controls/html/text/CodePageText.h"
#include "controls/html/text/TextMeasure.h"
#include "platform/base/IntConversions.h"
#include "platform/base/StringRoutines.h"
#include "platform/classes/controls/WinControl.h"
#include "platform/classes/graphics/Font.h"

TFormControlObj::TFormControlObj(TSectionList* ADocument, ThtmlForm* AForm, TAttributeList& A, TProperties& Props,
                                 int APos)
    : Document(ADocument), Form(AForm), Pos(APos)
{
  const auto ElementFont = Props.GetFont();
  Font = ElementFont->Desc();
  FontColor = ElementFont->Color;
  CodePage = Props.CodePage();
  for (int I = 0; I < A.Count(); ++I) {
    const TAttribute* At = A.Items(I);
    Attributes.emplace_back(At->WhichName, At->Name);
    switch (At->Which) {
    case NameSy: Name = At->Name; break;
    case ValueSy: Value = At->Name; break;
    case IDSy: ID = At->Name; break;
    case OnClickSy: OnClickText = At->Name; break;
    case OnFocusSy: OnFocusText = At->Name; break;
    case OnBlurSy: OnBlurText = At->Name; break;
    case OnChangeSy: OnChangeText = At->Name; break;
    case DisabledSy: Disabled = true; break;
    default: break;
    }
  }
  // An ID makes the control a named place of the document, as anchors are.
  if (!ID.empty())
    Document->IdNames.AddChPosObject(ID, Pos);
}

TFormControlObj::~TFormControlObj()
{
  if (FControl) {
    std::erase_if(Document->TabOrderList, [&](const auto& Entry) { return Entry.second == FControl.get(); });
    FControl->SetParent(nullptr);
    FControl->SetParentWindow(nullptr);
  }
}

void TFormControlObj::Adopt(TWinControl* Control)
{
  FControl.reset(Control);
  // The control shows its text in the element's font, the one its size was
  // measured with (a list cut short of its options otherwise).
  TFont* F = Control->Font();
  F->SetName(Font.Name);
  F->SetHeight(Font.Height);
  F->SetStyle(Font.Style);
  F->SetCharset(Font.CharSet);
  F->SetColor(FontColor);
  Control->SetBounds(ParkedLeft, 0, Control->Width(), Control->Height());
  Control->SetEnabled(!Disabled);
  Document->Forms->AttachWindow(Control);
  // A tab index puts the control into the document's tab order.
  for (auto& [AttrName, AttrValue] : Attributes)
    if (AttrName == "TABINDEX") {
      const int Index = StrToIntDef(Trim(AttrValue), 0);
      if (Index >= 1)
        Document->TabOrderList.emplace(TSectionList::TabOrderKey(Index, Document->TabOrderList.size()), Control);
    }
}

namespace {

// The pages whose 8-bit text is the layer's own (UTF-8): nothing to convert.
bool LayerPage(UINT CodePage)
{
  return CodePage == 0 || CodePage == 65001;
}

}  // namespace

std::string TFormControlObj::ToControl(const std::string& PageText) const
{
  return LayerPage(CodePage) ? PageText : WideStringToMultibyte(65001, MultibyteToWideString(CodePage, PageText));
}

std::string TFormControlObj::FromControl(const std::string& ControlText) const
{
  return LayerPage(CodePage) ? ControlText : WideStringToMultibyte(CodePage, MultibyteToWideString(65001, ControlText));
}

const std::string* TFormControlObj::Attribute(const char* UpperName) const
{
  for (auto& [AttrName, AttrValue] : Attributes)
    if (AttrName == UpperName)
      return &AttrValue;
  return nullptr;
}

int TFormControlObj::TextWidthOf(const std::u16string& S) const
{
  return TextWidth(Document->Fonts, Font, S.data(), int(S.size()));
}

int TFormControlObj::TextHeight() const
{
  return Document->Fonts.Metrics(Font).Height;
}

void TFormControlObj::ApplyStyle(TProperties& Props)
{
  Props.Font();  // sizes em and ex for the lengths below
  // The side margins the style gives become the spaces beside the control.
  auto Space = [&](int Index, int& Out) {
    const TObjectLength L = ObjectLength(Props, Index);
    if (L.Given && !L.IsAuto && !L.Percent)
      Out = std::clamp(L.Value, 0, 32767);
  };
  Space(piMarginLeft, HSpaceL);
  Space(piMarginRight, HSpaceR);
  // A width above 0 is taken; a percentage above 100 is no width at all.
  if (const TObjectLength W = ObjectLength(Props, piWidth); W.Given && !W.IsAuto && W.Value > 0) {
    if (W.Percent && W.Value > 100) {
      PercentWidth = false;
    } else {
      StyleWidth = std::min(W.Value, 32767);
      PercentWidth = W.Percent;
    }
  }
  if (const TObjectLength H = ObjectLength(Props, piHeight); H.Given && !H.IsAuto && !H.Percent && H.Value > 0)
    StyleHeight = std::min(H.Value, 32767);
  TAlignmentStyle A;
  if (Props.GetVertAlign(A))
    VertAlign = A == aTop ? TImageObj::AlignTop : A == aMiddle ? TImageObj::AlignMiddle
              : A == aBottom ? TImageObj::AlignBottom : TImageObj::AlignBaseline;
}

void TFormControlObj::FitToWidth(int LineWidth)
{
  // Its share of the line, within what the line leaves beside its spaces.
  if (PercentWidth && StyleWidth > 0 && FControl) {
    const long long Share = (long long)StyleWidth * LineWidth / 100;
    Width = int(std::max<long long>(10, std::min<long long>(Share, (long long)LineWidth - HSpaceL - HSpaceR)));
  }
}

std::unique_ptr<TImageObj> TFormControlObj::MakeBox()
{
  if (IsHidden())
    return nullptr;
  return std::make_unique<TControlBox>(Document, this);
}

void TFormControlObj::Place(int X, int Y)
{
  Shown = true;
  if (TWinControl* C = TheControl())
    if (C->Left() != X || C->Top() != Y || C->Width() != Width || C->Height() != Height)
      C->SetBounds(X, Y, Width, Height);
}

void TFormControlObj::Park()
{
  if (TWinControl* C = TheControl(); C && C->Left() != ParkedLeft)
    C->SetBounds(ParkedLeft, C->Top(), C->Width(), C->Height());
}

void TFormControlObj::FocusGained()
{
  Focused = true;
  if (Document->PaintPanel)
    Document->PaintPanel->Invalidate();
  TDocumentForms& F = *Document->Forms;
  if (F.OnControlFocus)
    F.OnControlFocus(this);
  if (F.OnObjectFocus && !OnFocusText.empty())
    F.OnObjectFocus(this, OnFocusText);
  if (!OnChangeText.empty())
    SaveOnEnter();
}

void TFormControlObj::FocusLost()
{
  Focused = false;
  if (!OnChangeText.empty())
    CheckChanged();
  TDocumentForms& F = *Document->Forms;
  if (F.OnObjectBlur)
    F.OnObjectBlur(this, OnBlurText);
  if (Document->PaintPanel)
    Document->PaintPanel->Invalidate();
}

void TFormControlObj::Clicked()
{
  TDocumentForms& F = *Document->Forms;
  if (F.OnObjectClick)
    F.OnObjectClick(this, OnClickText);
}

void TFormControlObj::Changed()
{
  TDocumentForms& F = *Document->Forms;
  if (F.OnObjectChange)
    F.OnObjectChange(this, OnChangeText);
}

// --- the section's box

TControlBox::TControlBox(TSectionList* ADocument, TFormControlObj* AControl)
    : TImageObj(ADocument, std::string()), Control(AControl)
{
  Align = AControl->VertAlign;
  HSpaceL = AControl->HSpaceL;
  HSpaceR = AControl->HSpaceR;
  // A control sized by its share of the line sets no minimum width.
  PercentWidth = AControl->PercentWidth;
  Requested = true;  // no picture to obtain
}

TControlBox::~TControlBox() = default;

void TControlBox::Measure(int AvailHeight, int AvailWidth, const TFontObj* Font)
{
  (void)AvailHeight;
  (void)Font;
  if (AvailWidth > 0)
    Control->FitToWidth(AvailWidth);
  ClientWidth = ImageWidth = Control->Width;
  ClientHeight = ImageHeight = Control->Height;
}

int TControlBox::TopOnLine(const TLineSpot& Line, const TFontObj* Font) const
{
  (void)Font;
  switch (Align) {
  case AlignTop: return Line.TextTop;
  case AlignMiddle: return Line.TextBottom - (Line.TextBottom - Line.TextTop + ClientHeight) / 2;
  case AlignBottom: return Line.TextBottom - ClientHeight;
  default: return Line.Baseline - ClientHeight;
  }
}

void TControlBox::LaidOutAt(int Y)
{
  TImageObj::LaidOutAt(Y);
  // A printed page lays the document out again; the control stays where the
  // screen has it.
  if (!Document->Printing)
    Control->YValue = Y;
}

void TControlBox::DrawAt(HDC DC, int X, int Y, const TFontObj* Font)
{
  (void)Font;
  DrawX = X;
  DrawY = Y;
  Control->YValue = Y;
  const int SY = Y - Document->YOff;
  if (Document->Printing) {
    Control->Shown = true;  // the window stays where it is
    Control->PrintInto(DC, X, SY);
    return;
  }
  Control->Placing();
  // A window is not drawn through the DC: it takes the horizontal scroll off itself.
  Control->Place(X - Document->XOff, SY);
  if (Control->Focused)
    Control->DrawFocusMark(DC, X, SY);
}

void TFormControlObj::PrintInto(HDC DC, int X, int Y) const
{
  TWinControl* C = TheControl();
  if (!C || Width <= 0 || Height <= 0)
    return;
  FormControlFrame(DC, X, Y, X + Width, Y + Height, false, true, false);
  const std::u16string Text = UTF8Decode(C->Text());
  if (Text.empty())
    return;
  const TRect Inside{X + 3, Y + 2, X + Width - 3, Y + Height - 2};
  const int H = Document->Fonts.Metrics(Font).Height;
  Document->Fonts.DrawText(DC, Inside.Left, Y + std::max(2, (Height - H) / 2), Font, 0, clNone, Text.data(),
                           int(Text.size()), &Inside);
}
