// ThtmlForm (submit, reset, values, radio groups) and TDocumentForms.
#include <algorithm>

#include "controls/html/document/SectionList.h"
#include "controls/html/forms/DocumentForms.h"
#include "controls/html/forms/FormControl.h"
#include "controls/html/forms/FormVariants.h"
#include "controls/html/forms/PanelObj.h"
#include "controls/html/forms/FormWidgets.h"
#include "controls/html/parser/Attributes.h"
#include "platform/base/StringRoutines.h"
#include "platform/classes/controls/WinControl.h"
#include "platform/win/win.h"

// Reads the form's attributes once. A null list leaves Method, Action, Target and EncType at their
// defaults.
ThtmlForm::ThtmlForm(TSectionList* ADocument, TAttributeList* Attributes) : Document(ADocument)
{
  if (!Attributes)
    return;
  // Method keeps at most its first four characters, so "POSTX" becomes "POST".
  if (const TAttribute* M = Attributes->Find(MethodSy))
    Method = M->Name.substr(0, 4);
  if (const TAttribute* A = Attributes->Find(ActionSy))
    Action = A->Name;
  if (const TAttribute* T = Attributes->Find(TargetSy))
    Target = T->Name;
  if (const TAttribute* E = Attributes->Find(EncTypeSy))
    EncType = E->Name;
}

ThtmlForm::~ThtmlForm() = default;

TFormControlObj* ThtmlForm::AddControl(std::unique_ptr<TFormControlObj> Control)
{
  // Only controls that are not hidden are counted, so hidden inputs and image inputs leave
  // NonHiddenCount unchanged.
  if (!Control->IsHidden())
    ++NonHiddenCount;
  Controls.push_back(std::move(Control));
  return Controls.back().get();
}

void ThtmlForm::Submit(const std::vector<std::string>* Extra)
{
  TDocumentForms& F = *Document->Forms;
  // Without an OnSubmit handler nothing is gathered at all. Disabled controls add no pairs, and
  // the Extra pairs follow all the controls' own.
  if (!F.OnSubmit)
    return;
  TFormSubmission S{Action, Method, EncType, Target, {}};
  for (auto& C : Controls) {
    if (C->Disabled)
      continue;
    std::string Pair;
    // A control yields its pairs by index until SubmissionPair returns false. An empty pair is
    // skipped without ending the loop, so a control may answer true for an index and still send
    // nothing.
    for (int I = 0; C->SubmissionPair(I, Pair); ++I)
      if (!Pair.empty())
        S.Pairs.push_back(Pair);
  }
  if (Extra)
    for (const std::string& P : *Extra)
      if (!P.empty())
        S.Pairs.push_back(P);
  F.OnSubmit(S);
}

void ThtmlForm::Reset()
{
  for (auto& C : Controls)
    C->ResetControl();
}

// Gathers pairs the way Submit does, but disabled controls are included here.
std::vector<std::string> ThtmlForm::Values() const
{
  std::vector<std::string> Result;
  for (auto& C : Controls) {
    std::string Pair;
    for (int I = 0; C->SubmissionPair(I, Pair); ++I)
      if (!Pair.empty())
        Result.push_back(Pair);
  }
  return Result;
}

void ThtmlForm::SizeAll()
{
  for (auto& C : Controls)
    C->SetSizeFromCanvas();
}

// Unchecks every other radio button of this form whose name matches ignoring case. Buttons of
// other forms and the clicked button itself are left as they are.
void ThtmlForm::RadioClicked(TFormControlObj* Button)
{
  for (auto& C : Controls) {
    auto* R = dynamic_cast<TRadioButtonFormControlObj*>(C.get());
    if (!R || R == Button || !SameText(R->Name, Button->Name))
      continue;
    R->Widget()->SetFormChecked(false);
    // Also one that was not checked: Tab reaches the group at its checked button only.
    R->Widget()->SetTabStop(false);
    R->CheckChanged();
  }
}

// Keys outside 37 to 40 return false so the caller handles them. A button that is not found in its
// own group also returns false.
bool ThtmlForm::RadioKey(TFormControlObj* Button, WORD Key)
{
  if (Key < 37 || Key > 40)
    return false;
  std::vector<TRadioButtonFormControlObj*> Group;
  int Here = -1;
  for (auto& C : Controls)
    if (auto* R = dynamic_cast<TRadioButtonFormControlObj*>(C.get()); R && SameText(R->Name, Button->Name)) {
      if (R == Button)
        Here = int(Group.size());
      Group.push_back(R);
    }
  if (Here < 0)
    return false;
  // Keys 37 and 38 step to the previous button of the group and 39 and 40 to the next, stopping at
  // the ends. In a group of three, a back key at index 0 stays at 0. The key counts as handled
  // even when no button takes the focus.
  const int Next = Key == 37 || Key == 38 ? std::max(0, Here - 1) : std::min(int(Group.size()) - 1, Here + 1);
  if (TWinControl* W = Group[std::size_t(Next)]->TheControl(); W && W->CanFocus())
    W->SetFocus();
  return true;
}

// --- the document's forms

TDocumentForms::TDocumentForms(TSectionList& ADocument) : Document(ADocument) {}

// Clear releases forms, controls and panels before the hidden host window is destroyed.
TDocumentForms::~TDocumentForms()
{
  Clear();
  if (FHost)
    DestroyWindow(static_cast<HWND>(FHost));
}

// Controls go onto the paint panel when there is one. Otherwise they go onto a 1 by 1 popup
// "Static" window created on first need. If that window cannot be created, the control gets no
// parent.
void TDocumentForms::AttachWindow(TWinControl* Control)
{
  if (Document.PaintPanel) {
    Control->SetParent(Document.PaintPanel);
    return;
  }
  if (!FHost)
    FHost = CreateWindowEx(0, "Static", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  if (FHost)
    Control->SetParentWindow(static_cast<HWND>(FHost));
}

ThtmlForm* TDocumentForms::NewForm(TAttributeList* Attributes)
{
  FormList.push_back(std::make_unique<ThtmlForm>(&Document, Attributes));
  return FormList.back().get();
}

void TDocumentForms::SizeAll()
{
  for (auto& F : FormList)
    F->SizeAll();
}

// Marks every control as unplaced. The next EndPaint parks those that this paint does not place
// again.
void TDocumentForms::RequestReposition()
{
  FRepositionWanted = true;
  for (TFormControlObj* C : ControlList)
    C->Shown = false;
}

// Does nothing while the paint panel is missing or not showing. Controls the last paint did not
// show are moved off view through Park.
void TDocumentForms::RepositionControls()
{
  TWinControl* Panel = Document.PaintPanel;
  if (ControlList.empty() || !Panel || !Panel->Showing())
    return;
  for (TFormControlObj* C : ControlList)
    if (!C->Shown)
      C->Park();
}

void TDocumentForms::BeginPaint()
{
  for (TPanelObj* P : PanelList)
    P->Shown = false;
}

// Acts only after RequestReposition. It parks unplaced controls and hides the panels that
// BeginPaint marked and this paint did not reach, then clears the request.
void TDocumentForms::EndPaint()
{
  if (!FRepositionWanted)
    return;
  RepositionControls();
  for (TPanelObj* P : PanelList)
    if (!P->Shown)
      P->Hide();
  FRepositionWanted = false;
}

std::vector<std::vector<std::string>> TDocumentForms::FormData() const
{
  std::vector<std::vector<std::string>> Result;
  for (auto& F : FormList)
    Result.push_back(F->Values());
  return Result;
}

void TDocumentForms::Clear()
{
  // ControlList is cleared first, so it holds no pointers into the controls that the forms own and
  // destroy next.
  ControlList.clear();
  FormList.clear();
  PanelList.clear();
}
