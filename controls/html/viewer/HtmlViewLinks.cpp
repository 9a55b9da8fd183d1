// THtmlView: following links (a place in this document, another HTML file,
// a picture), file names from references, the visited list, the history and
// META refresh.
#include <algorithm>
#include <cstdlib>

#include "controls/html/document/FontObj.h"
#include "controls/html/document/SectionList.h"
#include "controls/html/url/UrlHelpers.h"
#include "controls/html/viewer/HtmlView.h"
#include "controls/html/viewer/PaintPanel.h"
#include "platform/base/Path.h"
#include "platform/base/StringRoutines.h"
#include "platform/base/Utf.h"
#include "platform/win/win.h"

namespace {

// A web or mail address: no file of this machine.
bool IsWebReference(const std::string& Ref)
{
  const std::string L = LowerCase(Trim(Ref));
  for (const char* Scheme : {"http://", "https://", "ftp://", "mailto:"})
    if (L.rfind(Scheme, 0) == 0)
      return true;
  return false;
}

// Any "scheme://" reference that is not a local file.
bool IsForeignReference(const std::string& Ref)
{
  const std::size_t At = Ref.find("://");
  return At != std::string::npos && At > 0 && LowerCase(Ref).find("file://") == std::string::npos;
}

}  // namespace

// False when no handler is set. A handler that leaves Handled false lets the viewer follow FURL
// itself.
bool THtmlView::HotSpotClickHandled()
{
  bool Handled = false;
  if (OnHotSpotClick)
    OnHotSpotClick(this, FURL, Handled);
  return Handled;
}

void THtmlView::PostHotSpotClick()
{
  // The click is followed later, when Dispatch receives this message and calls
  // ProcessHotSpotClick.
  PostMessage(Handle(), WM_HTML_HOTSPOTCLICK, 0, 0);
}

void THtmlView::ProcessHotSpotClick()
{
  // The handler's answer comes first; once it claims the click the viewer neither scrolls nor
  // loads.
  if (HotSpotClickHandled())
    return;
  // Taken before any scroll or load, so the history entry keeps the place the reader left.
  const int P = GetPosition();
  std::string S = FURL;
  // A link within this document: history and visited change only when the name was found.
  if (!S.empty() && S[0] == '#') {
    if (PositionTo(S)) {
      AddHistory(FCurrentFile, FTitle, FFileType, nullptr, P);
      AddVisited(FCurrentFile + S);
    }
    return;
  }
  // A web address is no file: loading it would only raise "Can't locate
  // file" out of the mouse handler. The viewer opens files only.
  if (IsForeignReference(S) || IsWebReference(S))
    return;
  std::string Dest;
  // "doc.htm#part" becomes S "doc.htm" and Dest "#part"; the fragment is put back after the file
  // name is expanded.
  if (const std::size_t Hash = S.find('#'); Hash != std::string::npos) {
    Dest = S.substr(Hash);
    S.erase(Hash);
  }
  S = HTMLExpandFilename(S);
  // Case is ignored, so ".Htm" opens as a document; the picture extensions open as an image, and
  // any other file is left alone.
  const std::string Ext = UpperCase(ExtractFileExt(S)).substr(0, 5);
  if (Ext != ".HTM" && Ext != ".HTML") {
    if (Ext == ".BMP" || Ext == ".GIF" || Ext == ".JPG" || Ext == ".JPEG" || Ext == ".PNG")
      OpenImageFile(S);
    return;
  }
  // Another file goes through OpenFile, which records the history itself. For this file only the
  // fragment matters, and an empty Dest makes PositionTo fail, so a bare link to the open file
  // does nothing.
  if (S != FCurrentFile) {
    OpenHtmlFile(S + Dest);
    AddVisited(S + Dest);
  } else if (PositionTo(Dest)) {
    AddHistory(FCurrentFile, FTitle, 0, nullptr, P);
    AddVisited(S + Dest);
  }
}

void THtmlView::OpenHtmlFile(const std::string& Name) { OpenFile(Name, 0); }
void THtmlView::OpenImageFile(const std::string& Name) { OpenFile(Name, 2); }

void THtmlView::OpenFile(const std::string& Name, int Type)
{
  // Nothing is loaded while processing or for an empty name.
  if (FProcessing || Name.empty())
    return;
  // The old file's name, title, place, type and form data are saved before LoadFromFile replaces
  // them, so they can go into its history entry.
  const std::string OldFile = FCurrentFile;
  const std::u16string OldTitle = FTitle;
  const int OldPos = GetPosition();
  const int OldType = FFileType;
  std::unique_ptr<TStringList> FormData = GetFormData();
  LoadFromFile(Name, Type);
  // Reloading the same file as the same type adds no entry.
  if (FCurrentFile != OldFile || FFileType != OldType)
    AddHistory(OldFile, OldTitle, OldType, std::move(FormData), OldPos);
}

// A reference as a local path, as the chat's documents write them: back
// slashes are folder separators, a file URL names a path from the root
// ("file:///tmp/x"), and a name that starts with one "\" is below
// ServerRoot when there is one. Names and the document's base both go
// through it, so that a base written as a file URL still names its folder.
std::string THtmlView::LocalPath(const std::string& Reference) const
{
  std::string S = Trim(Reference);
  const bool FileUrl = LowerCase(S).rfind("file://", 0) == 0;
  if (FileUrl)
    S.erase(0, 7);
  S = ReferenceToFileName(S);
  // With FServerRoot "C:\root", "\docs\a.htm" becomes "C:\root\docs\a.htm"; "\\host\share" keeps
  // its two back slashes and gets no root.
  if (!FileUrl && !FServerRoot.empty() && S.size() >= 1 && S[0] == '\\' && (S.size() < 2 || S[1] != '\\'))
    S = FServerRoot + S;
  std::replace(S.begin(), S.end(), '\\', '/');
  return S;
}

std::string THtmlView::HTMLExpandFilename(const std::string& Name)
{
  if (IsForeignReference(Name) && Name.find("://") > 0)
    return Name;
  const std::string S = LocalPath(Name);
  if (S.empty())
    return S;
  if (S[0] == '/')
    return ExpandFileName(S);
  if (S.size() >= 2 && S[1] == ':')
    return S;  // a drive letter names no place here
  // A document whose base is "DosPath" names its files as they are.
  if (CompareText(FBase, "DosPath") == 0)
    return S;
  if (!FBase.empty())
    return ExpandFileName(ExtractFilePath(LocalPath(FBase)) + S);
  if (!FCurrentFile.empty())
    return ExpandFileName(ExtractFilePath(FCurrentFile) + S);
  return ExpandFileName(S);
}

// The full form of a link's reference compared with Ref, case ignored.
bool THtmlView::SameReference(TFontObj* Link, const std::string& Ref)
{
  const std::string& Url = Link->UrlTarget().URL;
  if (Url.empty())
    return false;
  std::string Full;
  // A fragment alone belongs to the current file: "#top" in "/d/x.htm" gives "/d/x.htm#top", the
  // form AddVisited is given.
  if (Url[0] == '#')
    Full = FCurrentFile + Url;
  else if (IsWebReference(Url) || IsForeignReference(Url))
    Full = Url;
  else {
    const std::size_t Hash = Url.find('#');
    // Only the file part is expanded; "a.htm#p" becomes the expanded "a.htm" followed by "#p".
    Full = HTMLExpandFilename(Url.substr(0, Hash)) + (Hash == std::string::npos ? "" : Url.substr(Hash));
  }
  return CompareText(Full, Ref) == 0;
}

void THtmlView::AddVisited(const std::string& Ref)
{
  // A maximum of 0 turns the visited list off.
  if (FVisitedMaxCount == 0)
    return;
  // The list holds each reference once, newest at index 0. A new one marks its matching links; one
  // already there is only moved to the front.
  const int I = FVisited->IndexOf(Ref);
  if (I == 0)
    return;
  if (I < 0) {
    for (TFontObj* Link : FSectionList->LinkList)
      if (SameReference(Link, Ref))
        Link->SetVisited(true);
  } else {
    FVisited->Delete(I);
  }
  FVisited->Insert(0, Ref);
  // The oldest entries go once the maximum is passed.
  while (FVisited->Count() > FVisitedMaxCount)
    FVisited->Delete(FVisited->Count() - 1);
}

void THtmlView::CheckVisitedLinks()
{
  if (FVisitedMaxCount == 0)
    return;
  // Each remembered reference is compared with each link, so the work grows with both counts.
  for (int I = 0; I < FVisited->Count(); ++I)
    for (TFontObj* Link : FSectionList->LinkList)
      if (SameReference(Link, FVisited->Strings(I)))
        Link->SetVisited(true);
}

void THtmlView::SetVisitedMaxCount(int Value)
{
  // A negative maximum counts as 0.
  Value = std::max(0, Value);
  if (Value == FVisitedMaxCount)
    return;
  FVisitedMaxCount = Value;
  // A smaller nonzero maximum keeps the newest entries. Zero forgets them all, unmarks every link
  // and repaints.
  if (Value > 0) {
    while (FVisited->Count() > Value)
      FVisited->Delete(FVisited->Count() - 1);
    return;
  }
  FVisited->Clear();
  for (TFontObj* Link : FSectionList->LinkList)
    Link->SetVisited(false);
  FPaintPanel->Invalidate();
}

void THtmlView::AddHistory(const std::string& OldFile, const std::u16string& OldTitle, int OldType,
                           std::unique_ptr<TStringList> FormData, int OldPos)
{
  // No entry when history is off, nothing is loaded, or the file, type and place are all
  // unchanged.
  if (FHistoryMaxCount < 1 || FCurrentFile.empty() ||
      (OldFile == FCurrentFile && OldType == FFileType && OldPos == GetPosition()))
    return;
  // The entry at FHistoryIndex is rewritten with the state being left, and the entries in front of
  // it are dropped. From index 2, entries 0 and 1 go and the rewritten entry becomes index 0.
  if (FHistory->Count() > 0 && !OldFile.empty()) {
    const int I = FHistoryIndex;
    FHistory->SetStrings(I, OldFile);
    PositionObj& Entry = *FPositionHistory[std::size_t(I)];
    Entry.SavedPos = OldPos;
    Entry.FileType = static_cast<unsigned char>(OldType);
    // Form data is kept only when the reader leaves for another file.
    if (OldFile != FCurrentFile)
      Entry.FormData = std::move(FormData);
    FTitleHistory->SetStrings(I, UTF8Encode(OldTitle));
    for (int J = 0; J < I; ++J) {
      FHistory->Delete(0);
      FTitleHistory->Delete(0);
      FPositionHistory.erase(FPositionHistory.begin());
    }
  }
  // The document now shown becomes the current entry, at the front.
  FHistoryIndex = 0;
  auto Entry = std::make_unique<PositionObj>();
  Entry->SavedPos = GetPosition();
  Entry->FileType = static_cast<unsigned char>(FFileType);
  FHistory->Insert(0, FCurrentFile);
  FTitleHistory->Insert(0, UTF8Encode(FTitle));
  FPositionHistory.insert(FPositionHistory.begin(), std::move(Entry));
  // One entry was added, so deleting the one at index FHistoryMaxCount brings the count back to
  // the limit; lowering the limit clears the history first.
  if (FHistory->Count() > FHistoryMaxCount) {
    FHistory->Delete(FHistoryMaxCount);
    FTitleHistory->Delete(FHistoryMaxCount);
    FPositionHistory.erase(FPositionHistory.begin() + FHistoryMaxCount);
  }
  if (OnHistoryChange)
    OnHistoryChange(this);
}

void THtmlView::ClearHistory()
{
  // The event fires only when entries were removed.
  const bool Had = FHistory->Count() > 0;
  FHistory->Clear();
  FTitleHistory->Clear();
  FPositionHistory.clear();
  FHistoryIndex = 0;
  if (Had && OnHistoryChange)
    OnHistoryChange(this);
}

void THtmlView::SetHistoryMaxCount(int Value)
{
  if (Value < 0 || Value == FHistoryMaxCount)
    return;
  // A lower limit clears the whole history; a higher one keeps it.
  if (Value < FHistoryMaxCount)
    ClearHistory();
  FHistoryMaxCount = Value;
}

void THtmlView::MetaReceived(const std::string& HttpEq, const std::string& Name, const std::string& Content)
{
  if (OnMeta)
    OnMeta(this, HttpEq, Name, Content);
  // OnMeta sees every META; only "refresh" (case ignored) is parsed, and only when OnMetaRefresh
  // is set.
  if (!OnMetaRefresh || CompareText(HttpEq, "refresh") != 0)
    return;
  const std::size_t Semi = Content.find(';');
  const std::string Number = Trim(Content.substr(0, Semi));
  int Delay = -1;
  // "5; url=next.htm" gives Delay 5 and FRefreshURL "next.htm". "0" becomes a delay of 1.
  // Non-digits or more than nine digits, which could overflow int, leave the fields unchanged.
  if (!Number.empty() && Number.size() <= 9 && std::all_of(Number.begin(), Number.end(), [](char C) { return C >= '0' && C <= '9'; }))
    Delay = std::atoi(Number.c_str());
  if (Delay < 0)
    return;
  FRefreshDelay = std::max(1, Delay);
  const std::string Lower = LowerCase(Content);
  const std::size_t Url = Lower.find("url=");
  // The URL is found in the lower-cased copy but taken from Content, so its case is kept; without
  // "url=" it is empty.
  FRefreshURL = Url == std::string::npos ? std::string() : Trim(Content.substr(Url + 4));
}

void THtmlView::FormSubmitReceived(const std::string& Action, const std::string& Target, const std::string& EncType,
                                   const std::string& Method, std::unique_ptr<TStringList> Results)
{
  if (!OnFormSubmit)
    return;
  // Dispatch hands these fields to OnFormSubmit when the posted message arrives and moves the
  // results out, so they are delivered once. A second submission made before then replaces the
  // first.
  FSubmission.Action = Action;
  FSubmission.Target = Target;
  FSubmission.EncType = EncType;
  FSubmission.Method = Method;
  FSubmission.Results = std::move(Results);
  PostMessage(Handle(), WM_HTML_FORMSUBMIT, 0, 0);
}
