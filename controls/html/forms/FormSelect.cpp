// SELECT: a list box (MULTIPLE, or SIZE above 1) or a drop-down list, with
// its options.
#include <algorithm>

#include "controls/html/document/SectionList.h"
#include "controls/html/forms/FormVariants.h"
#include "controls/html/forms/FormWidgets.h"
#include "controls/html/parser/Attributes.h"
#include "controls/html/text/CodePageText.h"
#include "platform/base/StringRoutines.h"
#include "platform/win/win.h"

// Options are collected here before ResetControl fills the windowed list from them. The shown text
// is kept as trimmed UTF-8, the control's own text, and an all-blank text becomes one space.
// Without a VALUE, the value is that text trimmed and converted back to the page's code page, so a
// blank option submits an empty value.
void TSelectFormControlObj::AddOption(const std::u16string& Text, const std::string* OptionValue, bool Selected,
                                      std::vector<std::pair<std::string, std::string>> OptionAttributes)
{
  TOptionObj O;
  O.Text = Trim(WideStringToMultibyte(65001, Text));
  if (O.Text.empty())
    O.Text.assign(1, ' ');
  // A VALUE is page text as written; the shown text is the control's.
  O.Value = OptionValue ? *OptionValue : FromControl(Trim(O.Text));
  O.Selected = Selected;
  O.Attributes = std::move(OptionAttributes);
  Options.push_back(std::move(O));
}

// The widest option text in pixels in the element's font, or 0 with no options; both SELECT kinds
// size their width from it.
int TSelectFormControlObj::WidestOption() const
{
  int W = 0;
  for (const TOptionObj& O : Options)
    W = std::max(W, TextWidthOf(MultibyteToWideString(65001, O.Text)));
  return W;
}

// --- list boxes

TListBoxFormControlObj::TListBoxFormControlObj(TSectionList* D, ThtmlForm* F, TAttributeList& A, TProperties& P,
                                               int Pos)
    : TSelectFormControlObj(D, F, A, P, Pos)
{
  // SIZE is taken only above 0 and is capped at 1000 rows; otherwise Rows keeps its initial value.
  Multiple = A.Find(MultipleSy) != nullptr;
  if (const TAttribute* S = A.Find(SizeSy); S && S->Value > 0)
    Rows = std::min(S->Value, 1000);
  auto* L = new TFormWidget<TListBox>(nullptr, this);
  // Without integral height the list keeps the height layout gives it instead of snapping to whole
  // rows.
  L->SetIntegralHeight(false);
  if (Multiple) {
    L->SetMultiSelect(true);
    L->SetExtendedSelect(true);
  }
  Adopt(L);
}

TListBox* TListBoxFormControlObj::List() const { return static_cast<TListBox*>(FControl.get()); }

// Rebuilds the items from Options. With MULTIPLE every selected option is selected; otherwise the
// last selected one wins. With none selected the first item is selected. Example: options A, B
// selected and C selected, single → item 2.
void TListBoxFormControlObj::ResetControl()
{
  TListBox* L = List();
  L->Items()->Clear();
  int LastSelected = -1;
  for (std::size_t I = 0; I < Options.size(); ++I)
    L->Items()->Add(Options[I].Text);
  for (std::size_t I = 0; I < Options.size(); ++I)
    if (Options[I].Selected) {
      if (Multiple)
        L->SetSelected(int(I), true);
      LastSelected = int(I);
    }
  if (!Multiple && LastSelected >= 0)
    L->SetItemIndex(LastSelected);
  if (LastSelected < 0 && !Options.empty()) {
    if (Multiple)
      L->SetSelected(0, true);
    else
      L->SetItemIndex(0);
  }
  // Scrolls back to the first item after the selection calls.
  L->SetTopIndex(0);
}

// Snapshot of each item's selection, taken on focus when there is on-change text, for CheckChanged
// on leaving.
void TListBoxFormControlObj::SaveOnEnter()
{
  TListBox* L = List();
  FSavedCount = L->Items()->Count();
  FSavedSelection.assign(std::size_t(FSavedCount), false);
  for (int I = 0; I < FSavedCount; ++I)
    FSavedSelection[std::size_t(I)] = L->Selected(I);
}

// Counts a change when the item count differs or any item's selection differs from the snapshot.
// It then re-snapshots before firing the change event, so the same change is not reported twice.
void TListBoxFormControlObj::CheckChanged()
{
  TListBox* L = List();
  bool Differs = L->Items()->Count() != FSavedCount;
  // Every item counts, however long the list.
  for (int I = 0; !Differs && I < FSavedCount; ++I)
    Differs = L->Selected(I) != FSavedSelection[std::size_t(I)];
  if (Differs) {
    SaveOnEnter();
    Changed();
  }
}

// One index per option, up to the smaller of the option and item counts. An unselected option
// gives an empty pair but still returns true, so the caller goes on to the next index.
bool TListBoxFormControlObj::SubmissionPair(int I, std::string& Pair) const
{
  if (I < 0 || I >= int(Options.size()) || I >= List()->Items()->Count())
    return false;
  Pair = List()->Selected(I) ? SubmitPair(Name, Options[std::size_t(I)].Value) : std::string();
  return true;
}

// Index 0 starts over: a multiple list is cleared, a single one goes back to its first item. Every
// option whose value matches, ignoring case, is then selected; in a single list the last match
// wins, and later indexes add to a multiple list.
void TListBoxFormControlObj::SetValue(int Index, const std::string& AValue)
{
  TListBox* L = List();
  if (Index == 0) {
    if (Multiple)
      L->ClearSelection();
    if (!Options.empty() && !Multiple)
      L->SetItemIndex(0);
  }
  for (std::size_t I = 0; I < Options.size(); ++I)
    if (SameText(Options[I].Value, AValue)) {
      if (Multiple)
        L->SetSelected(int(I), true);
      else
        L->SetItemIndex(int(I));
    }
}

void TListBoxFormControlObj::SetSizeFromCanvas()
{
  // Rows shown: SIZE, or the option count kept within 1..8. Example: 3 options, text height 16 →
  // 48 plus the edges.
  const int Shown = Rows > 0 ? Rows : std::max(1, std::min(8, int(Options.size())));
  Height = StyleHeight >= 10 ? StyleHeight : Shown * TextHeight() + FormEdgeWidth;
  // A percentage width gives a placeholder of 10, which FitToWidth replaces at layout.
  Width = StyleWidth >= 10 && !PercentWidth ? StyleWidth
        : PercentWidth                    ? 10
                                          : GetSystemMetrics(SM_CXVSCROLL) + WidestOption() + 10 + FormEdgeWidth;
  Width = std::min(Width, 32767);
  Height = std::min(Height, 32767);
}

// --- drop-down lists

TComboFormControlObj::TComboFormControlObj(TSectionList* D, ThtmlForm* F, TAttributeList& A, TProperties& P, int Pos)
    : TSelectFormControlObj(D, F, A, P, Pos)
{
  auto* C = new TFormWidget<TComboBox>(nullptr, this);
  C->SetStyle(csDropDownList);
  Adopt(C);
}

TComboBox* TComboFormControlObj::Combo() const { return static_cast<TComboBox*>(FControl.get()); }

// The last selected option wins, else the first item; with no options the index stays -1 and
// nothing is chosen.
void TComboFormControlObj::ResetControl()
{
  TComboBox* C = Combo();
  C->Items()->Clear();
  int Selected = -1;
  for (std::size_t I = 0; I < Options.size(); ++I) {
    C->Items()->Add(Options[I].Text);
    if (Options[I].Selected)
      Selected = int(I);
  }
  if (Selected < 0 && !Options.empty())
    Selected = 0;
  C->SetItemIndex(Selected);
}

void TComboFormControlObj::SaveOnEnter() { FSaved = Combo()->ItemIndex(); }

void TComboFormControlObj::CheckChanged() { ReportChange(Combo()->ItemIndex(), FSaved); }

// A single pair at index 0; it is empty when no item is chosen.
bool TComboFormControlObj::SubmissionPair(int I, std::string& Pair) const
{
  if (I != 0)
    return false;
  const int Index = Combo()->ItemIndex();
  Pair = Index >= 0 && Index < int(Options.size()) ? SubmitPair(Name, Options[std::size_t(Index)].Value) : std::string();
  return true;
}

// Index 0 resets to the first item; of the options matching without regard to case, the last one
// ends up chosen.
void TComboFormControlObj::SetValue(int Index, const std::string& AValue)
{
  if (Index == 0 && !Options.empty())
    Combo()->SetItemIndex(0);
  for (std::size_t I = 0; I < Options.size(); ++I)
    if (SameText(Options[I].Value, AValue))
      Combo()->SetItemIndex(int(I));
}

void TComboFormControlObj::SetSizeFromCanvas()
{
  // A style height above 9 is taken; otherwise the height is at least the control's own height and
  // the text height plus 8. The height is not clamped, unlike the width.
  Height = StyleHeight > 9 ? StyleHeight : std::max(FControl->Height(), TextHeight() + 8);
  Width = StyleWidth >= 10 && !PercentWidth ? StyleWidth
        : PercentWidth                    ? 10
                                          : GetSystemMetrics(SM_CXVSCROLL) + WidestOption() + 10 + FormEdgeWidth;
  Width = std::min(Width, 32767);
}
