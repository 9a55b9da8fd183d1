// THtmlView: the selection as text and as HTML, copying it to the clipboard
// (so another program can paste either) and finding text.
#include <algorithm>
#include <cstdio>

#include <cstring>

#include "controls/html/document/SectionList.h"
#include "controls/html/viewer/DocumentWalk.h"
#include "controls/html/viewer/HtmlView.h"
#include "controls/html/viewer/PaintPanel.h"
#include "platform/base/CaseMap.h"
#include "platform/base/Utf.h"
#include "platform/win/win.h"

namespace {

HGLOBAL BlockOf(const void* Data, std::size_t Size)
{
  // Movable global memory, as the clipboard takes. Returns nullptr when allocation fails.
  HGLOBAL Block = GlobalAlloc(GMEM_MOVEABLE, Size);
  if (!Block)
    return nullptr;
  if (void* P = GlobalLock(Block)) {
    std::memcpy(P, Data, Size);
    GlobalUnlock(Block);
  }
  return Block;
}

}  // namespace

// An "HTML Format" block: the header with the offsets of the document and
// of the fragment, then the document around the fragment.
std::string HtmlClipboardBlock(const std::string& Fragment)
{
  const std::string Before = "<html><body>\r\n<!--StartFragment-->";
  const std::string After = "<!--EndFragment-->\r\n</body></html>";
  const char* Layout = "Version:0.9\r\nStartHTML:%010zu\r\nEndHTML:%010zu\r\nStartFragment:%010zu\r\nEndFragment:%010zu\r\n";
  char Header[160];
  // The header is first formatted with zeros only to learn its length. Each offset is padded to
  // ten digits, so the real header below has the same length and StartHTML is correct.
  const std::size_t HeaderSize = std::size_t(std::snprintf(Header, sizeof Header, Layout, std::size_t(0), std::size_t(0),
                                                           std::size_t(0), std::size_t(0)));
  const std::size_t StartHtml = HeaderSize, StartFragment = StartHtml + Before.size(),
                    EndFragment = StartFragment + Fragment.size(), EndHtml = EndFragment + After.size();
  std::snprintf(Header, sizeof Header, Layout, StartHtml, EndHtml, StartFragment, EndFragment);
  return std::string(Header) + Before + Fragment + After;
}

int THtmlView::SelStart() const { return FSectionList->SelStart; }

int THtmlView::SelLength() const
{
  const TSectionList& Doc = *FSectionList;
  // An empty or reversed selection has length 0.
  return Doc.SelEnd > Doc.SelStart ? Doc.SelEnd - Doc.SelStart : 0;
}

void THtmlView::SetSelection(int Start, int Length)
{
  TSectionList& Doc = *FSectionList;
  // Negative values are clamped to 0; the caret goes to the selection's end.
  Doc.SelStart = std::max(0, Start);
  Doc.SelEnd = Doc.SelStart + std::max(0, Length);
  SetCaret(Doc.SelEnd);
  FPaintPanel->Invalidate();
}

void THtmlView::SelectAll()
{
  std::u16string Text;
  // The whole text is collected only to learn its length.
  CollectText(*FSectionList, Text);
  SetSelection(0, int(Text.size()));
}

std::u16string THtmlView::SelText()
{
  TSectionList& Doc = *FSectionList;
  // CopyBuffer is scratch space of the document: cleared before, so no earlier text leaks in, and
  // after, so nothing is left in it.
  Doc.CopyBuffer.clear();
  if (Doc.SelEnd > Doc.SelStart)
    Doc.CopySelection();
  std::u16string Result = std::move(Doc.CopyBuffer);
  Doc.CopyBuffer.clear();
  return Result;
}

std::string THtmlView::SelHtml()
{
  TSectionList& Doc = *FSectionList;
  if (Doc.SelEnd <= Doc.SelStart)
    return std::string();
  int From = Doc.DocToSource(Doc.SelStart);
  // The last selected character is mapped, and 1 is added below. When mapping fails or the file
  // type is not 0, the plain text is returned as UTF-8.
  int To = Doc.DocToSource(Doc.SelEnd - 1);
  if (From < 0 || To < 0 || FFileType != 0)
    return UTF8Encode(SelText());
  const std::string& Src = DocumentSource();
  std::size_t A = std::min(std::size_t(From), Src.size()), B = std::min(std::size_t(To) + 1, Src.size());
  if (B < A)
    std::swap(A, B);
  // A UTF-8 character is taken whole.
  while (B < Src.size() && (static_cast<unsigned char>(Src[B]) & 0xC0) == 0x80)
    ++B;
  // An entity cut at its end is taken whole.
  if (std::size_t Amp = Src.rfind('&', B); Amp != std::string::npos && Amp >= A && Src.find(';', Amp) != std::string::npos &&
                                            Src.find(';', Amp) - Amp < 12 && Src.find(';', Amp) >= B)
    B = Src.find(';', Amp) + 1;
  return Src.substr(A, B - A);
}

void THtmlView::CopyToClipboard()
{
  const std::u16string Text = SelText();
  if (Text.empty())
    return;
  if (!OpenClipboard(Handle()))
    return;
  EmptyClipboard();
  // The size counts the closing null character.
  if (HGLOBAL T = BlockOf(Text.c_str(), (Text.size() + 1) * sizeof(char16_t)))
    SetClipboardData(CF_UNICODETEXT, T);
  // The HTML form is added even when the plain text is all that could be mapped.
  const std::string Html = HtmlClipboardBlock(SelHtml());
  if (HGLOBAL H = BlockOf(Html.c_str(), Html.size() + 1))
    SetClipboardData(RegisterClipboardFormat("HTML Format"), H);
  CloseClipboard();
}

bool THtmlView::Find(const std::u16string& S, bool MatchCase, bool Backwards)
{
  if (S.empty())
    return false;
  // The sections search their own text (a match never spans two of them);
  // without case they compare lower-cased text, so the searched text is
  // lowered by the same mapping.
  std::u16string Needle = S;
  if (!MatchCase)
    CharLowerBuffW(reinterpret_cast<LPWSTR>(Needle.data()), DWORD(Needle.size()));
  TSectionList& Doc = *FSectionList;
  const bool Selected = Doc.SelEnd > Doc.SelStart;
  // A forward search starts after the selection and a backward one at its start, so calling Find
  // again steps to the next match.
  const int At = Backwards ? Doc.SearchBackward(Selected ? Doc.SelStart : std::max(0, FCaretPos), Needle, MatchCase)
                           : Doc.SearchForward(Selected ? Doc.SelEnd : std::max(0, FCaretPos), Needle, MatchCase);
  if (At < 0)
    return false;
  SetSelection(At, int(Needle.size()));
  int X = 0, Y = 0;
  // The view moves only when the match is off screen or within 20 pixels of the bottom. It then
  // centres the match: Y 1000 with a panel 400 high scrolls to 800.
  if (Doc.PositionPoint(At, X, Y) && (Y < GetVScrollPos() || Y + 20 > GetVScrollPos() + PanelHeight()))
    SetVScrollPos(Y - PanelHeight() / 2);
  return true;
}
