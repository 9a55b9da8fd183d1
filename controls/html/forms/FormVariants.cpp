// The form control kinds except SELECT (FormSelect.cpp).
#include "controls/html/forms/FormVariants.h"
#include "platform/win/gdi/gdi.h"
#include "platform/base/Utf.h"
#include "controls/html/tables/CellBackground.h"
#include "controls/html/paint/DrawingHelpers.h"
#include "controls/html/forms/FormWidgets.h"

#include <algorithm>

#include "controls/html/document/SectionList.h"
#include "controls/html/forms/DocumentForms.h"
#include "controls/html/parser/Attributes.h"
#include "controls/html/text/CodePageText.h"
#include "platform/base/IntConversions.h"
#include "platform/base/StringRoutines.h"
#include "platform/win/win.h"

namespace {

// UTF-16 to UTF-8, the layer's own 8-bit text.
std::string Utf8(const std::u16string& S) { return WideStringToMultibyte(65001, S); }

}  // namespace

// --- windowed controls

void TFormRadioButton::SetFormChecked(bool Value)
{
  // Setting the same state again does nothing, so no events repeat. The tab stop follows the
  // check, so Tab enters a group at its checked button. Only checking fires Changed, and fires
  // Click only while clicks are enabled.
  if (FFormChecked == Value)
    return;
  FFormChecked = Value;
  SetTabStop(Value);
  // Without a window handle the check waits for CreateWnd.
  if (HandleAllocated())
    SendMessage(Handle(), BM_SETCHECK, Value, 0);
  if (!Value)
    return;
  Changed();
  if (!ClicksDisabled())
    Click();
}

void TFormRadioButton::CreateWnd()
{
  TRadioButton::CreateWnd();
  // Puts the check kept in FFormChecked into the newly created window.
  SendMessage(Handle(), BM_SETCHECK, FFormChecked, 0);
}

void TFormRadioButton::Dispatch(TMessage& Message)
{
  // Answering DLGC_WANTARROWS keeps the arrow keys for the control instead of letting dialog
  // navigation take them, so KeyDown and RadioKey receive them; the base reply is replaced, not
  // added to.
  if (Message.Msg == WM_GETDLGCODE) {
    Message.Result = DLGC_WANTARROWS;
    return;
  }
  TFormWidget::Dispatch(Message);
}

void TFormCheckBox::Dispatch(TMessage& Message)
{
  if (Message.Msg == WM_GETDLGCODE) {
    Message.Result = DLGC_WANTARROWS;
    return;
  }
  TFormWidget::Dispatch(Message);
}

// --- text and password fields

TEditFormControlObj::TEditFormControlObj(TSectionList* D, ThtmlForm* F, TAttributeList& A, TProperties& P, int Pos,
                                         bool Password)
    : TFormControlObj(D, F, A, P, Pos)
{
  auto* E = new TFormWidget<TEdit>(nullptr, this);
  // Created parked off the page; layout sets the real size. A MAXLENGTH above 0 caps what can be
  // typed.
  E->SetBounds(ParkedLeft, 0, 120, 20);
  if (const TAttribute* M = A.Find(MaxLengthSy); M && M->Value > 0)
    E->SetMaxLength(M->Value);
  if (Password)
    E->SetPasswordChar('*');
  // A numeric SIZE of 1 or more is taken as is. Otherwise a text holding both a comma and a space
  // gives the number before whichever comes first, or 20 if that is no number. Example: "20, 3" →
  // "20". The result is then kept within 1..1000.
  if (const TAttribute* S = A.Find(SizeSy)) {
    if (S->Value >= 1) {
      SizeInChars = S->Value;
    } else {
      // "20, 3": the number before the first comma or space.
      const std::string& T = S->Name;
      const auto Comma = T.find(','), Space = T.find(' ');
      if (Comma != std::string::npos && Space != std::string::npos)
        SizeInChars = StrToIntDef(Trim(T.substr(0, std::min(Comma, Space))), 20);
    }
    SizeInChars = std::clamp(SizeInChars, 1, 1000);
  }
  // ResetControl writes through Edit(), so the control must be adopted first.
  Adopt(E);
  ResetControl();
}

TEdit* TEditFormControlObj::Edit() const { return static_cast<TEdit*>(FControl.get()); }

void TEditFormControlObj::SetSizeFromCanvas()
{
  // Without a usable style width: the width of "0" times SizeInChars plus 20, e.g. 8 px × 20 →
  // 180.
  Width = StyleWidth >= 10 && !PercentWidth ? StyleWidth
        : PercentWidth                    ? 10
                                          : TextWidthOf(u"0") * SizeInChars + 20;
  // A style height can only enlarge the field beyond the text height plus 2 and the edges.
  Height = std::max(TextHeight() + 2 + FormEdgeWidth, StyleHeight);
  Width = std::min(Width, 32767);
}

// VALUE is page text, converted into the control's text.
void TEditFormControlObj::ResetControl() { Edit()->SetText(ToControl(Value)); }
// Both the snapshot and the comparison use the control's own text, so no conversion is needed
// here.
void TEditFormControlObj::SaveOnEnter() { FSaved = Edit()->Text(); }

void TEditFormControlObj::CheckChanged() { ReportChange(Edit()->Text(), FSaved); }

bool TEditFormControlObj::SubmissionPair(int I, std::string& Pair) const
{
  if (I != 0)
    return false;
  // The field's text is converted back to the page's code page for submission.
  Pair = SubmitPair(Name, FromControl(Edit()->Text()));
  return true;
}

void TEditFormControlObj::SetValue(int Index, const std::string& AValue)
{
  (void)Index;
  Edit()->SetText(ToControl(AValue));
}

bool TEditFormControlObj::KeyPress(char32_t& Key)
{
  // Zeroing the key and returning true keeps the base widget from handling Enter. The submit
  // carries no extra pair.
  if (Key != 13)
    return false;
  // Enter in a one-line field submits its form.
  Key = 0;
  Form->Submit();
  return true;
}

// --- buttons

TButtonFormControlObj::TButtonFormControlObj(TSectionList* D, ThtmlForm* F, TAttributeList& A, TProperties& P,
                                             int Pos, TKind AKind)
    : TFormControlObj(D, F, A, P, Pos), Kind(AKind)
{
  auto* B = new TFormWidget<TButton>(nullptr, this);
  std::string Caption;
  // The caption comes from VALUE or a default per kind. A file button keeps no value, name or ID
  // of its own; its click fills the linked field instead.
  switch (Kind) {
  case Submit: Caption = Value.empty() ? "Submit" : Value; break;
  case Reset: Caption = Value.empty() ? "Reset" : Value; break;
  case File:
    Caption = "Browse...";
    Value.clear();
    Name.clear();
    ID.clear();
    break;
  case Plain: Caption = Value.empty() ? "Button" : Value; break;
  }
  B->SetCaption(ToControl(Caption));
  Adopt(B);
}

void TButtonFormControlObj::SetSizeFromCanvas()
{
  const int TH = TextHeight();
  // A style height is taken only when it is at least the text height; otherwise the height is the
  // text height plus 8.
  Height = StyleHeight >= TH ? StyleHeight : TH + 8;
  if (StyleWidth >= 10 && !PercentWidth) {
    Width = StyleWidth;
  } else {
    const std::string Caption = FControl->Caption();
    std::u16string W = MultibyteToWideString(65001, Caption);
    // Caption width plus 20, capped at 32767.
    Width = std::min(TextWidthOf(W) + 20, 32767);
  }
}

void TButtonFormControlObj::Clicked()
{
  // The object-click event goes first, before the kind's own action.
  TFormControlObj::Clicked();
  switch (Kind) {
  case Submit:
    // A named submit button adds its own pair, its VALUE or else its caption converted to page
    // text, as the extra pair; a disabled one does not submit.
    if (!Disabled) {
      std::vector<std::string> Extra;
      if (!Name.empty())
        Extra.push_back(SubmitPair(Name, Value.empty() ? FromControl(FControl->Caption()) : Value));
      Form->Submit(&Extra);
    }
    break;
  case Reset: Form->Reset(); break;
  case File:
    // Works only when Linked is an edit field and a browse handler exists. The handler gets the
    // field's current text and may change it, and the result is written back.
    if (auto* E = dynamic_cast<TEditFormControlObj*>(Linked); E && Document->Forms->OnFileBrowse) {
      std::string FileName = E->Edit()->Text();
      Document->Forms->OnFileBrowse(E, FileName);
      E->Edit()->SetText(FileName);
    }
    break;
  case Plain: break;
  }
}

// --- check boxes

TCheckBoxFormControlObj::TCheckBoxFormControlObj(TSectionList* D, ThtmlForm* F, TAttributeList& A, TProperties& P,
                                                 int Pos)
    : TFormControlObj(D, F, A, P, Pos)
{
  // With no VALUE the check box submits "on".
  if (Value.empty())
    Value = "on";
  InitiallyChecked = A.Find(CheckedSy) != nullptr;
  auto* C = new TFormCheckBox(nullptr, this);
  C->SetBounds(ParkedLeft, 0, 13, 13);
  // Fixed 13×13 size; the style does not resize it.
  Width = Height = 13;
  Adopt(C);
  ResetControl();
}

TFormCheckBox* TCheckBoxFormControlObj::Box() const { return static_cast<TFormCheckBox*>(FControl.get()); }
void TCheckBoxFormControlObj::ResetControl() { Box()->SetChecked(InitiallyChecked); }
void TCheckBoxFormControlObj::SaveOnEnter() { FSaved = Box()->Checked(); }
void TCheckBoxFormControlObj::ClearChoice() { Box()->SetChecked(false); }

void TCheckBoxFormControlObj::CheckChanged() { ReportChange(Box()->Checked(), FSaved); }

bool TCheckBoxFormControlObj::SubmissionPair(int I, std::string& Pair) const
{
  if (I != 0)
    return false;
  // An unchecked box gives an empty pair but still returns true.
  Pair = Box()->Checked() ? SubmitPair(Name, Value) : std::string();
  return true;
}

void TCheckBoxFormControlObj::SetValue(int Index, const std::string& AValue)
{
  (void)Index;
  // A value that does not match leaves the box as it is; ClearChoice is what unchecks it.
  if (SameText(AValue, Value))
    Box()->SetChecked(true);
}

// --- radio buttons

TRadioButtonFormControlObj::TRadioButtonFormControlObj(TSectionList* D, ThtmlForm* F, TAttributeList& A,
                                                       TProperties& P, int Pos)
    : TFormControlObj(D, F, A, P, Pos)
{
  InitiallyChecked = A.Find(CheckedSy) != nullptr;
  auto* R = new TFormRadioButton(nullptr, this);
  // Clicks stay disabled while the initial check is set, so construction fires no click event.
  R->SetClicksDisabled(true);
  // Above 100 DPI the button is 16×16, otherwise 13×14; DrawFocusMark uses the same split.
  const bool Large = D->Fonts.PixelsPerInch() > 100;
  Width = Large ? 16 : 13;
  Height = Large ? 16 : 14;
  R->SetBounds(ParkedLeft, 0, Width, Height);
  R->SetTabStop(true);
  Adopt(R);
  ResetControl();
  R->SetClicksDisabled(false);
}

TFormRadioButton* TRadioButtonFormControlObj::Widget() const
{
  return static_cast<TFormRadioButton*>(FControl.get());
}

TWinControl* TRadioButtonFormControlObj::TheControl() const { return FControl.get(); }

// Sets the initial check without a click event; an initially checked button then has the form
// clear the others of its group.
void TRadioButtonFormControlObj::ResetControl()
{
  Widget()->SetClicksDisabled(true);
  Widget()->SetFormChecked(InitiallyChecked);
  Widget()->SetClicksDisabled(false);
  if (InitiallyChecked)
    Form->RadioClicked(this);
}

void TRadioButtonFormControlObj::SaveOnEnter() { FSaved = Widget()->FormChecked(); }

void TRadioButtonFormControlObj::CheckChanged() { ReportChange(Widget()->FormChecked(), FSaved); }

bool TRadioButtonFormControlObj::SubmissionPair(int I, std::string& Pair) const
{
  if (I != 0)
    return false;
  Pair = Widget()->FormChecked() ? SubmitPair(Name, Value) : std::string();
  return true;
}

void TRadioButtonFormControlObj::SetValue(int Index, const std::string& AValue)
{
  (void)Index;
  // A matching value checks this button and clears the rest of its group.
  if (SameText(AValue, Value)) {
    Widget()->SetFormChecked(true);
    Form->RadioClicked(this);
  }
}

void TRadioButtonFormControlObj::Clicked()
{
  // The group is cleared before the click event, so handlers see the final state.
  Form->RadioClicked(this);
  TFormControlObj::Clicked();
}

bool TRadioButtonFormControlObj::KeyDown(WORD& Key, TShiftState Shift)
{
  // Arrow keys handled by the group are zeroed. Other keys also go to the viewer's key handler,
  // then to the base widget.
  if (Form->RadioKey(this, Key)) {
    Key = 0;
    return true;
  }
  if (Document->OnViewerKeyDown)
    Document->OnViewerKeyDown(Key, Shift);
  return false;
}

// --- image inputs

TImageFormControlObj::TImageFormControlObj(TSectionList* D, ThtmlForm* F, TAttributeList& A, TProperties& P, int Pos)
    : TFormControlObj(D, F, A, P, Pos)
{
  // A 1×1 button kept off the page stands in for the image input to take focus; the picture itself
  // shows the image.
  auto* B = new TFormWidget<TButton>(nullptr, this);
  B->SetBounds(ParkedLeft, 0, 1, 1);
  Adopt(B);
}

int TImageFormControlObj::YPosition() const
{
  // The picture's drawn y when there is one, so jumps to the ID land on the image.
  return Picture ? Picture->DrawY : YValue;
}

void TImageFormControlObj::ApplyStyle(TProperties& Props)
{
  TFormControlObj::ApplyStyle(Props);
  if (Picture)
    Picture->ApplyStyle(Props);
}

// The click point is kept only while Submit runs and reset to -1 afterwards, so a submit started
// some other way sends no coordinates. Disabled inputs ignore clicks.
void TImageFormControlObj::ImageClicked(int X, int Y)
{
  if (Disabled)
    return;
  if (TWinControl* Proxy = TheControl(); Proxy && Proxy->CanFocus())
    Proxy->SetFocus();
  FX = X;
  FY = Y;
  Form->Submit();
  FX = FY = -1;
}

bool TImageFormControlObj::SubmissionPair(int I, std::string& Pair) const
{
  // Two pairs, x at index 0 and y at 1, each prefixed with "name." when there is a name. Example:
  // name "map", click (12, 7) → "map.x=12", "map.y=7". There are none without a stored click.
  if (FX < 0 || I > 1)
    return false;
  const std::string Prefix = Name.empty() ? std::string() : Name + ".";
  Pair = Prefix + (I == 0 ? "x=" + std::to_string(FX) : "y=" + std::to_string(FY));
  if (I == 1)
    FX = FY = -1;  // a click is sent once
  return true;
}

// --- hidden inputs

bool THiddenFormControlObj::SubmissionPair(int I, std::string& Pair) const
{
  if (I != 0)
    return false;
  // The VALUE as read from the page, with no conversion.
  Pair = SubmitPair(Name, Value);
  return true;
}

// --- text areas

TTextAreaFormControlObj::TTextAreaFormControlObj(TSectionList* D, ThtmlForm* F, TAttributeList& A, TProperties& P,
                                                 int Pos)
    : TFormControlObj(D, F, A, P, Pos)
{
  // ROWS and COLS are taken above 0 and capped at 1000.
  if (const TAttribute* R = A.Find(RowsSy); R && R->Value > 0)
    Rows = std::min(R->Value, 1000);
  if (const TAttribute* C = A.Find(ColsSy); C && C->Value > 0)
    Cols = std::min(C->Value, 1000);
  if (const TAttribute* W = A.Find(WrapSy)) {
    const std::string S = LowerCase(Trim(W->Name));
    // "off" and "hard" are matched after trimming and without regard to case; any other WRAP value
    // means soft.
    Wrap = S == "off" ? Off : S == "hard" ? Hard : Soft;
  }
  auto* M = new TFormWidget<TMemo>(nullptr, this);
  // Without wrap both scroll bars show; with wrap only the vertical one, and lines wrap.
  M->SetScrollBars(Wrap == Off ? ssBoth : ssVertical);
  M->SetWordWrap(Wrap != Off);
  Adopt(M);
}

TMemo* TTextAreaFormControlObj::Memo() const { return static_cast<TMemo*>(FControl.get()); }

// Content arrives in pieces while the element is read and builds up as UTF-8 with CR LF line ends.
// DoneAdding shows it, and a reset restores it.
void TTextAreaFormControlObj::AddText(const std::u16string& Text) { InitialText += Utf8(Text); }
void TTextAreaFormControlObj::AddLineEnd() { InitialText += "\r\n"; }
void TTextAreaFormControlObj::DoneAdding() { ResetControl(); }
void TTextAreaFormControlObj::ResetControl() { Memo()->SetText(InitialText); }
void TTextAreaFormControlObj::SaveOnEnter() { FSaved = Memo()->Text(); }

void TTextAreaFormControlObj::CheckChanged() { ReportChange(Memo()->Text(), FSaved); }

void TTextAreaFormControlObj::SetValue(int Index, const std::string& AValue)
{
  (void)Index;
  // Unlike InitialText, a set value is page text and is converted.
  Memo()->SetText(ToControl(AValue));
}

void TTextAreaFormControlObj::SetSizeFromCanvas()
{
  const int Bar = GetSystemMetrics(SM_CXVSCROLL);
  // Example: text height 16, 4 rows → 69 plus the edges; the width is the width of "s" times Cols
  // plus the edges and a scroll bar.
  Height = StyleHeight >= 10 ? StyleHeight : TextHeight() * Rows + 5 + FormEdgeWidth;
  Width = StyleWidth >= 10 && !PercentWidth ? StyleWidth
        : PercentWidth                    ? 50
                                          : TextWidthOf(u"s") * Cols + 5 + FormEdgeWidth + Bar;
}

bool TTextAreaFormControlObj::SubmissionPair(int I, std::string& Pair) const
{
  if (I != 0)
    return false;
  // Soft and off wrapping send the text as typed.
  if (Wrap != Hard) {
    Pair = SubmitPair(Name, FromControl(Memo()->Text()));
    return true;
  }
  // The lines as the control shows them.
  TMemo* M = Memo();
  const std::string All = M->Text();
  // Hard wrapping sends the lines as the control breaks them, with CR LF at every break, wrapped
  // ones included. Each line start comes from EM_LINEINDEX, and its length from EM_LINELENGTH at
  // that start. A start outside the text ends the loop.
  const int Count = int(M->Perform(EM_GETLINECOUNT, 0, 0));
  std::string Joined;
  for (int L = 0; L < Count; ++L) {
    const int Start = int(M->Perform(EM_LINEINDEX, WPARAM(L), 0));
    const int Length = int(M->Perform(EM_LINELENGTH, WPARAM(Start), 0));
    if (Start < 0 || std::size_t(Start) > All.size())
      break;
    if (L > 0)
      Joined += "\r\n";
    Joined += All.substr(std::size_t(Start), std::size_t(std::max(0, Length)));
  }
  Pair = SubmitPair(Name, FromControl(Joined));
  return true;
}

// --- focus marks, backgrounds and printed pictures of buttons and boxes

namespace FormVariantsDetail {

// A focus rectangle drawn with a white brush, relative to (X, Y).
void FocusMark(HDC DC, int X, int Y, const TRect& Offsets)
{
  // The offsets are relative on all four sides. Example: {-3, -3, 16, 16} at (100, 50) → (97, 47,
  // 116, 66).
  WhiteFocusRect(DC, {X + Offsets.Left, Y + Offsets.Top, X + Offsets.Right, Y + Offsets.Bottom});
}

}  // namespace FormVariantsDetail

void TButtonFormControlObj::PrintInto(HDC DC, int X, int Y) const
{
  // A raised frame; the caption is then centred in it, with at least 2 px margin, clipped to the
  // inside.
  FormControlFrame(DC, X, Y, X + Width, Y + Height, true, true, true);
  const std::u16string Text = UTF8Decode(TheControl() ? TheControl()->Text() : std::string());
  if (Text.empty())
    return;
  std::vector<int> Ext(Text.size());
  Document->Fonts.TextExtents(Font, Text.data(), int(Text.size()), Ext.data());
  const int H = Document->Fonts.Metrics(Font).Height;
  const TRect Inside{X + 2, Y + 2, X + Width - 2, Y + Height - 2};
  // The last extent is taken as the whole caption's width.
  Document->Fonts.DrawText(DC, X + std::max(2, (Width - Ext.back()) / 2), Y + std::max(2, (Height - H) / 2), Font, 0,
                           clNone, Text.data(), int(Text.size()), &Inside);
}

void TCheckBoxFormControlObj::DrawFocusMark(HDC DC, int X, int Y) const
{
  FormVariantsDetail::FocusMark(DC, X, Y, {-3, -3, 16, 16});
}

void TCheckBoxFormControlObj::PrintInto(HDC DC, int X, int Y) const
{
  // The tick is two strokes, doubled 1 px lower: from (3, 6) down to (5, 8), then up to (10, 3).
  FormControlFrame(DC, X, Y, X + Width, Y + Height, false, true, false);
  if (!Box()->Checked())
    return;
  // The tick: two strokes from the lower middle.
  for (int D = 0; D < 2; ++D) {
    SolidLine(DC, X + 3, Y + 6 + D, X + 5, Y + 8 + D, 0);
    SolidLine(DC, X + 5, Y + 8 + D, X + 10, Y + 3 + D, 0);
  }
}

void TRadioButtonFormControlObj::Placing()
{
  // The colour of the cell it stands in, or the document's background; it is set only when it
  // differs, to avoid needless repaints.
  TColor Back = Document->Background;
  CellBackground(Cell, Back);
  if (TWinControl* C = TheControl(); C && C->Color() != Back)
    C->SetColor(Back);
}

void TRadioButtonFormControlObj::DrawFocusMark(HDC DC, int X, int Y) const
{
  if (Document->Fonts.PixelsPerInch() > 100)
    FormVariantsDetail::FocusMark(DC, X, Y, {-2, -2, 18, 18});
  else
    FormVariantsDetail::FocusMark(DC, X, Y, {-3, -2, 16, 17});
}

void TRadioButtonFormControlObj::PrintInto(HDC DC, int X, int Y) const
{
  // A sunken ring, and the dot when checked.
  HPEN Pen = CreatePen(PS_SOLID, 1, PlainColor(clBtnShadow));
  HGDIOBJ OldPen = SelectObject(DC, Pen);
  HGDIOBJ OldBrush = SelectObject(DC, GetStockObject(WHITE_BRUSH));
  Ellipse(DC, X, Y, X + Width - 1, Y + Height - 1);
  if (Widget()->FormChecked()) {
    SelectObject(DC, GetStockObject(BLACK_BRUSH));
    Ellipse(DC, X + 4, Y + 4, X + Width - 5, Y + Height - 5);
  }
  SelectObject(DC, OldBrush);
  SelectObject(DC, OldPen);
  DeleteObject(Pen);
}
