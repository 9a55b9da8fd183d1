// THtmlView: construction, properties, loading and the new-document step.
#include "controls/html/viewer/HtmlView.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "controls/html/builder/HtmlBuilder.h"
#include "controls/html/document/FontObj.h"
#include "controls/html/document/SectionList.h"
#include "controls/html/forms/DocumentForms.h"
#include "controls/html/images/BitmapCache.h"
#include "controls/html/images/GIFImage.h"
#include "controls/html/paint/ViewerResources.h"
#include "controls/html/viewer/PaintPanel.h"
#include "controls/html/viewer/ScrollBar32.h"
#include "platform/base/Exception.h"
#include "platform/base/FileSystem.h"
#include "platform/base/FreedMemory.h"
#include "platform/base/MemoryStream.h"
#include "platform/base/Stream.h"
#include "platform/base/StringRoutines.h"
#include "platform/base/Utf.h"
#include "platform/classes/forms/Screen.h"
#include "platform/classes/forms/Timer.h"
#include "platform/classes/graphics/Bitmap.h"
#include "platform/classes/stdctrls/Panel.h"
#include "platform/win/win.h"

namespace {

// Turns the flag on for the scope and off at its end, also on an exception.
class TFlagScope {
public:
  // The destructor writes false rather than the value found at construction, so an inner scope on
  // the same flag also turns it off for the outer one.
  explicit TFlagScope(bool& AFlag) : Flag(AFlag) { Flag = true; }
  ~TFlagScope() { Flag = false; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

private:
  bool& Flag;
};

// The whole of a stream the program answered, from its start.
std::string StreamBytes(TMemoryStream& Stream)
{
  // The string is sized from the stream's Size, with a negative size taken as 0. Reading starts
  // from position 0 wherever the program left the stream, and the string is then cut to the count
  // Read returned, so a short read leaves no trailing zeros.
  std::string Data(std::size_t(std::max<Int64>(0, Stream.Size())), '\0');
  Stream.SetPosition(0);
  Data.resize(std::size_t(std::max(0, Stream.Read(Data.data(), Integer(Data.size())))));
  return Data;
}

// The split is at the first '#': "page.htm#top" gives Name "page.htm" and Dest "top", "#top" gives
// an empty Name, and a reference with no '#' gives an empty Dest.
void SplitReference(const std::string& Reference, std::string& Name, std::string& Dest)
{
  const std::size_t Hash = Reference.find('#');
  Name = Reference.substr(0, Hash);
  Dest = Hash == std::string::npos ? std::string() : Reference.substr(Hash + 1);
}

}  // namespace

THtmlView::THtmlView(TComponent* AOwner, const THtmlFontService& Fonts) : TWinControl(AOwner), FFonts(Fonts)
{
  // FCreating is true while the child controls and the document are built, and is turned off again
  // as the constructor's last step.
  FCreating = true;
  RegisterViewerCursors();
  SetBounds(Left(), Top(), 150, 150);
  SetTabStop(true);

  FBorderPanel = new TPanel(this);
  FBorderPanel->SetBevelInner(bvNone);
  FBorderPanel->SetBevelOuter(bvNone);
  FBorderPanel->SetCtl3D(false);  // a single border is then one dark pixel
  FBorderPanel->SetParent(this);
  FBorderPanel->SetAlign(alClient);

  FPaintPanel = new TPaintPanel(this, this);
  FPaintPanel->SetParent(this);
  // The panel is inset by one pixel on each side of the 150 by 150 control set above.
  FPaintPanel->SetBounds(1, 1, 148, 148);

  FVScrollBar = new T32ScrollBar(this, this);
  FVScrollBar->SetSmallChange(16);
  FVScrollBar->SetVisible(false);
  FVScrollBar->SetTabStop(false);
  FVScrollBar->SetParent(this);
  FScrollBarWidth = FVScrollBar->Width();

  FHScrollBar = new TScrollBar(this);
  FHScrollBar->SetKind(sbHorizontal);
  FHScrollBar->SetSmallChange(15);
  FHScrollBar->SetVisible(false);
  FHScrollBar->SetTabStop(false);
  FHScrollBar->OnScroll = TScrollEvent(this, &THtmlView::HScroll);
  FHScrollBar->SetParent(this);

  // The document reports through the callbacks below, and each of them calls back into this view.
  FSectionList = std::make_unique<TSectionList>(Fonts);
  TSectionList& Doc = *FSectionList;
  Doc.ShowImages = true;
  Doc.PaintPanel = FPaintPanel;
  Doc.OnProgress = [this](int Percent) { Progress(psRunning, Percent); };
  Doc.ViewerExpandName = [this](const std::string& Name) { return HTMLExpandFilename(Name); };
  Doc.OnLinkFocus = [this](TFontObj* Link) { ControlEnter(Link); };
  Doc.OnFollowLink = [this](const TUrlTarget& Target) {
    SetHotSpot(Target.URL, Target.Target);
    PostHotSpotClick();
  };
  Doc.OnViewerKeyDown = [this](WORD& Key, TShiftState Shift) { LinkFocusKey(Key, Shift); };
  Doc.OnBackgroundChange = [this] { FPaintPanel->SetColor(FSectionList->Background); };
  Doc.OnMeta = [this](const std::string& HttpEq, const std::string& Name, const std::string& Content) {
    MetaReceived(HttpEq, Name, Content);
  };
  Doc.OnLink = [this](const std::string& Rel, const std::string& Rev, const std::string& Href) {
    if (OnLink)
      OnLink(this, Rel, Rev, Href);
  };
  // A null stream fails the request. The FWaitStream marker also fails it, since it means the data
  // is not ready. Any other stream's bytes are copied out.
  Doc.OnStreamRequest = [this](const std::string& Href, std::string& Data) {
    TMemoryStream* Stream = nullptr;
    if (OnhtStreamRequest)
      OnhtStreamRequest(this, Href, Stream);
    if (!Stream || Stream == FWaitStream.get())
      return false;
    Data = StreamBytes(*Stream);
    return true;
  };
  // Handlers hand back this stream to mean "wait"; the code only compares its address. It is made
  // after the lambda that compares against it, which runs only on later requests.
  FWaitStream = std::make_unique<TMemoryStream>();
  InstallDocumentEvents();

  SetDefBackground(clBtnFace);
  // No cache exists yet, so this only stores the count; InitLoad makes the cache with that limit.
  SetImageCacheCount(5);
  Sethtoptions(FOptions);

  FHistory = std::make_unique<TStringList>();
  FTitleHistory = std::make_unique<TStringList>();
  FVisited = std::make_unique<TStringList>();
  FHoverTimer = new TTimer(this);
  FHoverTimer->SetEnabled(false);
  // In milliseconds: the hover timer fires every 200 ms once enabled.
  FHoverTimer->SetInterval(200);
  FHoverTimer->OnTimer = TNotifyEvent(this, &THtmlView::HoverTimerTick);
  FAnimationTimer = new TTimer(this);
  FAnimationTimer->SetEnabled(false);
  FAnimationTimer->OnTimer = TNotifyEvent(this, &THtmlView::AnimationTick);
  FCreating = false;
}

THtmlView::~THtmlView()
{
  // The document lets go of its cache entries and its links' focus proxies
  // (children of the paint panel, which still exists) before the cache goes.
  if (!FBackgroundName.empty() && FBackgroundFetched)
    FSectionList->ReleaseImage(FBackgroundName);
  // The build refers to the document's objects, so it is freed before the document is cleared.
  FBuild.reset();
  FSectionList->Clear();
  // The document is detached from the cache before the document and then the cache are destroyed.
  FSectionList->SetImageCache(nullptr);
  FSectionList.reset();
  FImageCache.reset();
}

// --- properties

bool THtmlView::ViewImages() const { return FSectionList->ShowImages; }

void THtmlView::SetViewImages(bool Value)
{
  // No change, or a load under way, leaves the setting as it is.
  if (Value == FSectionList->ShowImages || FProcessing)
    return;
  const TCursor OldCursor = Screen()->Cursor();
  // The hourglass and the processing state are undone on both paths, normal and exception, and the
  // exception is passed on.
  Screen()->SetCursor(crHourGlass);
  SetProcessing(true);
  try {
    FSectionList->ShowImages = Value;
    if (!FSectionList->Sections.empty()) {
      // The background picture, not fetched while images were off.
      if (!FBackgroundImage)
        FBackgroundFetched = false;
      TBitmap *Image = nullptr, *Mask = nullptr;
      BackgroundBitmap(Image, Mask);
      // The scroll position is saved and set again around the re-layout, because picture sizes
      // change the document's heights.
      const int P = GetPosition();
      FormatDocument();
      SetPosition(P);
      Invalidate();
    }
  } catch (...) {
    Screen()->SetCursor(OldCursor);
    SetProcessing(false);
    throw;
  }
  Screen()->SetCursor(OldCursor);
  SetProcessing(false);
}

void THtmlView::SetDefBackground(TColor Value)
{
  // While processing, the colour is not changed at all; it is not stored for later either.
  if (FProcessing)
    return;
  FBackground = Value;
  FSectionList->Background = Value;
  FPaintPanel->SetColor(Value);
  FPaintPanel->Invalidate();
}

void THtmlView::SetBorderStyle(THTMLBorderStyle Value)
{
  if (Value == FBorderStyle)
    return;
  FBorderStyle = Value;
  UpdateBorder();
}

void THtmlView::SetDefPreFontName(const std::string& Value)
{
  // The name is replaced only when it differs other than in case, so "courier" over "Courier"
  // keeps the old spelling. InitLoad reads it, so it takes effect from the next load.
  if (CompareText(Value, FPreFontName) != 0)
    FPreFontName = Value;
}

void THtmlView::SetImageCacheCount(int Value)
{
  // The count is clamped to 0 to 20, so 25 becomes 20. The cache's limit follows only once the
  // cache exists.
  Value = std::min(20, std::max(0, Value));
  if (Value == FImageCacheCount)
    return;
  FImageCacheCount = Value;
  if (FImageCache)
    FImageCache->SetCacheLimit(Value);
}

void THtmlView::SetNoSelect(bool Value)
{
  if (Value == FNoSelect)
    return;
  FNoSelect = Value;
  // Turning selection off clears any current selection; turning it back on changes nothing shown.
  if (Value) {
    FSectionList->SelStart = FSectionList->SelEnd = -1;
    FPaintPanel->Invalidate();
  }
}

void THtmlView::SetScrollBars(TScrollStyle Value)
{
  if (Value == FScrollBars)
    return;
  FScrollBars = Value;
  // While the component is loading, or before its window exists, the style is only stored; the
  // next format uses it.
  if (ComponentState().Contains(csLoading) || !HandleAllocated())
    return;
  SetProcessing(true);
  try {
    FormatDocument();
  } catch (...) {
    SetProcessing(false);
    throw;
  }
  SetProcessing(false);
  Invalidate();
  FPaintPanel->Invalidate();
}

void THtmlView::SetServerRoot(const std::string& Value)
{
  // One trailing separator goes, in either form a root may be written.
  std::string S = Trim(Value);
  // Only one separator is dropped: "root//" becomes "root/".
  if (!S.empty() && (S.back() == '\\' || S.back() == '/'))
    S.pop_back();
  FServerRoot = S;
}

void THtmlView::SetPrintScale(double Value)
{
  // The scale is clamped to 0.25 to 4.0, so 10 becomes 4.0.
  FPrintScale = std::clamp(Value, 0.25, 4.0);
}

void THtmlView::Sethtoptions(THtmlViewOptions Value)
{
  FOptions = Value;
  TSectionList& Doc = *FSectionList;
  Doc.Styles.SetLinksActive(Value.Contains(htOverLinksActive));
  // Either print-background option turns on the same document flag.
  Doc.PrintBackground = Value.Contains(htPrintTableBackground) || Value.Contains(htPrintBackground);
  Doc.PrintMonoBlack = Value.Contains(htPrintMonochromeBlack);
  // The panel repaints only when the dummy-caret option actually changes.
  if (Doc.ShowCaret != Value.Contains(htShowDummyCaret)) {
    Doc.ShowCaret = Value.Contains(htShowDummyCaret);
    FPaintPanel->Invalidate();
  }
}

void THtmlView::SetCaret(int Pos)
{
  FCaretPos = Pos;
  FSectionList->CaretPos = Pos;
}

// --- processing and progress

void THtmlView::SetProcessing(bool Value)
{
  // Only real changes are reported, and never while the component itself is loading.
  if (FProcessing == Value)
    return;
  FProcessing = Value;
  if (OnProcessing && !ComponentState().Contains(csLoading))
    OnProcessing(this, Value);
}

// Whether Body returns or throws, progress ends at psEnding 100 and processing is turned off. An
// exception is then passed on.
void THtmlView::RunProcessing(const std::function<void()>& Body)
{
  SetProcessing(true);
  try {
    Body();
  } catch (...) {
    Progress(psEnding, 100);
    SetProcessing(false);
    throw;
  }
  Progress(psEnding, 100);
  SetProcessing(false);
}

void THtmlView::Progress(TProgressStage Stage, int Percent)
{
  if (OnProgress)
    OnProgress(this, Stage, Percent);
}

// --- loading

void THtmlView::LoadFromLines(const TStrings& Strings, const std::string& Reference)
{
  if (FProcessing)
    return;  // a load during a load is ignored
  // The lines' text is made once and kept as the source.
  LoadSource(Strings.Text(), Reference, false);
  // The line count is the base AppendLines reads on from. It is set only by an HTML load with no
  // reference, because text loads make no build and InitLoad resets the count to -1.
  if (FBuild && Reference.empty())
    FLinesShown = Strings.Count();
  // FRefreshDelay is cleared at the start of every load, so a positive value here came from the
  // document just loaded.
  if (FRefreshDelay > 0 && OnMetaRefresh)
    OnMetaRefresh(this, FRefreshDelay, FRefreshURL);
}

THtmlView::TLoadSettings THtmlView::LoadSettings() const
{
  // These are the settings a build is made under. CanReadOnDocument compares them with
  // FBuildSettings, so a read-on only continues a build made under identical settings.
  return {FFontName,
          FPreFontName,
          FMarginWidth,
          FMarginHeight,
          FCharSet,
          FFontSize,
          FOptions.Contains(htNoLinkUnderline),
          FOptions.Contains(htOverLinksActive),
          FSectionList->ShowImages,
          FOverColor,
          FVisitedColor,
          FHotSpotColor,
          FFontColor,
          FBackground,
          OnInclude,
          OnScript,
          OnBitmapRequest,
          OnImageRequest};
}

void THtmlView::AppendLines(const TStrings& Strings)
{
  if (FProcessing)
    return;  // as a load during a load
  // When the lines cannot be read on, the whole list is loaded again as a new document.
  if (!ReadOnLines(Strings)) {
    LoadFromLines(Strings, "");
    return;
  }
  if (FRefreshDelay > 0 && OnMetaRefresh)
    OnMetaRefresh(this, FRefreshDelay, FRefreshURL);
}

bool THtmlView::CanReadOnDocument() const
{
  const TSectionList& Doc = *FSectionList;
  // The events a load reports, and its progress, are those of a whole load.
  if (!FBuild || OnParseBegin || OnParseEnd || OnSoundRequest || OnProgress || Doc.LayoutFaults != FBuildFaults ||
      !(LoadSettings() == FBuildSettings))
    return false;
  // Form controls and panels are windows that the paint moves: a new load
  // makes them again, parked out of sight until painted.
  return Doc.Forms->ControlList.empty() && Doc.Forms->PanelList.empty();
}

void THtmlView::ShowReadOn()
{
  TSectionList& Doc = *FSectionList;
  // A load starts with no selection, caret or hovered link.
  SetCaret(0);
  FSelAnchor = -1;
  Doc.SelStart = Doc.SelEnd = -1;
  Doc.MouseLeave();
  // DoneLoading(true) formats the document as one that has grown by an append.
  DoneLoading(true);
  // The faults are recorded after this layout, so only later faults block the next read-on.
  FBuildFaults = Doc.LayoutFaults;
  CheckVisitedLinks();
  ScrollTo(0);
  SetHScrollPos(0);
  FPaintPanel->Invalidate();
}

bool THtmlView::ReadOnLines(const TStrings& Strings)
{
  if (FLinesShown < 0 || Strings.Count() < FLinesShown || !CanReadOnDocument())
    return false;
  // The added text is sized first: a large message is held once here, not
  // in a string grown by doubling.
  std::vector<std::string> Added;
  std::size_t Size = 0;
  for (int I = FLinesShown; I < Strings.Count(); ++I) {
    Added.push_back(Strings.Strings(I));
    // Each line counts 2 more for its "\r\n", so the single reserve below holds the whole text.
    Size += Added.back().size() + 2;
  }
  std::string More;
  More.reserve(Size);
  for (std::string& Line : Added) {
    More += Line;
    More += "\r\n";
    // Each line's copy is freed as soon as it is appended, so the separate copies shrink while
    // More grows.
    std::string().swap(Line);
  }
  // With no new text this answers false, and AppendLines then loads all the lines again.
  if (More.empty())
    return false;
  bool Read = false;
  RunProcessing([&] {
    TFlagScope Busy(FBusy);
    // If the build declines the text, Read stays false and the caller loads the whole list
    // instead.
    if (!FBuild->ReadOn(More))
      return;
    Read = true;
    FLinesShown = Strings.Count();
    // Held by the build, the source grew with what the reader read on.
    if (!FSourceInBuild)
      FDocumentSource += More;
    ShowReadOn();
  });
  // What a large message took on its way in goes back to the system at the
  // next idle moment.
  NoteLargeRelease(More.capacity());
  return Read;
}

void THtmlView::ShowAppendOnlyText(std::shared_ptr<const TAppendOnlyText> Text)
{
  if (FProcessing || !Text)
    return;  // as a load during a load
  // The shared text is borrowed only when no OnParseBegin handler could rewrite it.
  if (!ReadOnAppended(*Text)) {
    if (OnParseBegin)
      LoadSource(Text->Str(), "", false);  // the event may change the source: a copy
    else
      LoadSource(std::string(), "", false, std::move(Text));
    // The revision and size recorded here are the ones ReadOnAppended later checks against.
    if (FSharedSource) {
      FSharedRevision = FSharedSource->Revision();
      FSharedShown = FSharedSource->Size();
    }
  }
  if (FRefreshDelay > 0 && OnMetaRefresh)
    OnMetaRefresh(this, FRefreshDelay, FRefreshURL);
}

bool THtmlView::ReadOnAppended(const TAppendOnlyText& Text)
{
  // Nothing appended reloads, as AppendLines does with no line added.
  if (FSharedSource.get() != &Text || Text.Revision() != FSharedRevision || Text.Size() <= FSharedShown ||
      !CanReadOnDocument())
    return false;
  bool Read = false;
  RunProcessing([&] {
    TFlagScope Busy(FBusy);
    // The whole text is handed over, not just the part added since FSharedShown.
    if (!FBuild->ReadOnTo(Text.Str()))
      return;
    Read = true;
    FSharedShown = Text.Size();
    ShowReadOn();
  });
  return Read;
}

void THtmlView::LoadFromStream(TStream& Stream, const std::string& Reference)
{
  std::string Source;
  // Only what lies between the current position and the end is read; a short read shrinks the
  // string to what came.
  const Int64 Left = Stream.Size() - Stream.Position();
  if (Left > 0) {
    Source.resize(std::size_t(Left));
    Source.resize(std::size_t(Stream.Read(Source.data(), Integer(Left))));
  }
  LoadFromString(Source, Reference, false);
}

const std::string& THtmlView::DocumentSource() const
{
  // The source is in one place at a time: the owner's shared text, the build, or FDocumentSource.
  if (FSharedSource)
    return FSharedSource->Str();
  return FSourceInBuild ? *FBuild->GivenText() : FDocumentSource;
}

void THtmlView::ReleaseBuild()
{
  // The source is copied back into FDocumentSource before the shared text or the build is dropped,
  // so DocumentSource still answers afterwards.
  if (FSharedSource) {
    FDocumentSource = FSharedSource->Str();
    FSharedSource.reset();
  } else if (FSourceInBuild) {
    FDocumentSource = *FBuild->GivenText();
  }
  FSourceInBuild = false;
  FBuild.reset();
}

void THtmlView::ForgetSource()
{
  // Not taken back from the build or the owner's text: it is replaced.
  FSharedSource.reset();
  FSourceInBuild = false;
  // Swapping with an empty string frees the capacity as well as the text.
  std::string().swap(FDocumentSource);
}

void THtmlView::LoadFromString(const std::string& Source, const std::string& Reference, bool AsText)
{
  // The source is copied before the load starts: the one shown now may be
  // handed in again, and it lives in the build, which the load frees.
  LoadSource(Source, Reference, AsText);
}

void THtmlView::LoadSource(std::string Source, const std::string& Reference, bool AsText,
                           std::shared_ptr<const TAppendOnlyText> Shared)
{
  if (FProcessing)
    return;  // a load during a load is ignored
  RunProcessing([&] {
    FRefreshDelay = 0;
    std::string Name, Dest;
    SplitReference(Reference, Name, Dest);
    TFlagScope Busy(FBusy);
    const std::string OldFile = FCurrentFile;
    // An empty reference leaves no current file, and so always scrolls to the top below.
    FCurrentFile = Name.empty() ? std::string() : HTMLExpandFilename(Name);
    FFileType = AsText ? 1 : 0;
    FSectionList->ProgressBase = 75;
    Progress(psStarting, 0);
    // ForgetSource comes before InitLoad, so the ReleaseBuild inside InitLoad drops the old build
    // without copying its source back.
    ForgetSource();
    InitLoad();
    SetCaret(0);
    FSelAnchor = -1;
    // Before the new document, the handler is called with an empty source and Terminate true.
    if (OnSoundRequest)
      OnSoundRequest(this, "", 0, true);
    FDocumentSource = std::move(Source);
    // The handler may rewrite FDocumentSource in place before it is parsed.
    if (OnParseBegin)
      OnParseBegin(this, FDocumentSource);
    if (AsText) {
      // A text load makes no build, so FBuild stays null and read-ons are refused until the next
      // HTML load.
      ParseTextIntoSections(FDocumentSource, *FSectionList);
    } else {
      FBuild = std::make_unique<THtmlDocumentBuild>(*FSectionList);
      FBuildSettings = LoadSettings();
      ++FWholeParses;
      if (Shared) {
        // Read where its owner holds it.
        FSharedSource = std::move(Shared);
        FBuild->ParseBorrowed(FSharedSource->Str());
      } else {
        // The build keeps the source: it is handed over, not copied.
        FBuild->Parse(std::move(FDocumentSource));
        FDocumentSource.clear();
        FSourceInBuild = true;
      }
    }
    DoneLoading();
    // The fault count is taken after DoneLoading's layout, as the base for CanReadOnDocument.
    FBuildFaults = FSectionList->LayoutFaults;
    CheckVisitedLinks();
    // If there is no destination, or it is not found, the view goes to the top only for an unnamed
    // load or a different file; reloading the same file keeps the scroll.
    if (Dest.empty() || !PositionTo(Dest))
      if (FCurrentFile.empty() || FCurrentFile != OldFile) {
        ScrollTo(0);
        SetHScrollPos(0);
      }
    FPaintPanel->Invalidate();
  });
}

void THtmlView::LoadFromFile(const std::string& FileName, int AFileType)
{
  if (FProcessing)
    return;
  const TCursor OldCursor = Screen()->Cursor();
  Screen()->SetCursor(crHourGlass);
  try {
    RunProcessing([&] {
      FRefreshDelay = 0;
      std::string Name, Dest;
      SplitReference(FileName, Name, Dest);
      const std::string Expanded = HTMLExpandFilename(Name);
      std::string Data;
      // The file is checked and read before any state changes, so a missing file throws and leaves
      // the current document shown.
      if (Name.empty() || !FileExists(Expanded))
        throw EInOutError("Can't locate file: " + Name, 2);
      // File type 2 is a picture: its bytes are not read here, and the document below only refers
      // to it through an img tag.
      if (AFileType != 2) {
        std::ifstream In(Expanded, std::ios::binary);
        if (!In)
          throw EInOutError("Can't locate file: " + Name, 2);
        std::ostringstream All;
        All << In.rdbuf();
        Data = All.str();
      }
      TFlagScope Busy(FBusy);
      FSectionList->ProgressBase = 75;
      Progress(psStarting, 0);
      ForgetSource();
      InitLoad();
      SetCaret(0);
      FSelAnchor = -1;
      const std::string OldFile = FCurrentFile;
      FCurrentFile = Expanded;
      FFileType = AFileType;
      FDocumentSource = std::move(Data);
      if (OnParseBegin)
        OnParseBegin(this, FDocumentSource);
      // What was parsed is laid out and shown even when parsing failed.
      auto Finish = [&] {
        DoneLoading();
        CheckVisitedLinks();
        if (Dest.empty() || !PositionTo(Dest))
          if (FCurrentFile != OldFile) {
            ScrollTo(0);
            SetHScrollPos(0);
          }
      };
      try {
        if (AFileType == 0) {
          if (OnSoundRequest)
            OnSoundRequest(this, "", 0, true);
          ++FWholeParses;
          ParseHtmlIntoSections(FDocumentSource, *FSectionList);
        } else if (AFileType == 1) {
          ParseTextIntoSections(FDocumentSource, *FSectionList);
        } else {
          ParseHtmlIntoSections("<img src=\"" + Expanded + "\">", *FSectionList);
        }
      } catch (...) {
        Finish();
        throw;
      }
      Finish();
      FPaintPanel->Invalidate();
    });
  } catch (...) {
    Screen()->SetCursor(OldCursor);
    throw;
  }
  Screen()->SetCursor(OldCursor);
  // The refresh event is raised only after a load that did not throw, and after the cursor is
  // restored.
  if (FRefreshDelay > 0 && OnMetaRefresh)
    OnMetaRefresh(this, FRefreshDelay, FRefreshURL);
}

void THtmlView::InitLoad()
{
  TSectionList& Doc = *FSectionList;
  // The cache is made on the first load and kept for every later one; FOwnsCache lets Clear empty
  // it.
  if (!FImageCache) {
    FImageCache = std::make_unique<TStringBitmapList>();
    FImageCache->SetSorted(true);
    FImageCache->SetCacheLimit(FImageCacheCount);
    FOwnsCache = true;
    Doc.SetImageCache(FImageCache.get());
  }
  // The old background's cache entry is released under the name it was fetched by.
  if (FBackgroundFetched && !FBackgroundName.empty())
    Doc.ReleaseImage(FBackgroundName);
  FBackgroundFetched = false;
  FBackgroundName.clear();
  FBackgroundImage = FBackgroundMask = nullptr;
  FWideBackground.Forget();
  FAnimationTimer->SetEnabled(false);
  // The build refers to the document's objects: it goes first.
  ReleaseBuild();
  // -1 marks that there are no lines for AppendLines to read on from.
  FLinesShown = -1;
  Doc.Clear();
  // The cache is aged after the old document has been cleared.
  FImageCache->AgeCache();
  Doc.MarginWidth = FMarginWidth;
  Doc.MarginHeight = FMarginHeight;
  // The document keeps the preformatted face as a short string of 32 bytes.
  const std::string PreFontName(CutAtCharBoundary(FPreFontName, 32));
  Doc.Styles.StyleDefaultSheet(FFontName, PreFontName, FMarginWidth, FMarginHeight, FCharSet,
                               !FOptions.Contains(htNoLinkUnderline), FOverColor, FVisitedColor, FHotSpotColor,
                               FFontColor, FFontSize);
  Doc.Styles.SetLinksActive(FOptions.Contains(htOverLinksActive));
  Doc.Background = FBackground;
  Doc.SelStart = Doc.SelEnd = -1;
  InstallParserEvents();
}

void THtmlView::InstallParserEvents()
{
  TSectionList& Doc = *FSectionList;
  Doc.OnInclude = OnInclude;
  Doc.EventSender = this;
  Doc.OnScript = nullptr;
  // Each handler is installed only if the view's event is set at load time, and the lambda checks
  // it again, since it may be cleared later.
  if (OnScript)
    Doc.OnScript = [this](const std::string& Name, const std::string& Language, const std::string& Text) {
      if (OnScript)
        OnScript(this, Name, Language, Text);
    };
  Doc.OnSoundRequest = nullptr;
  if (OnSoundRequest)
    Doc.OnSoundRequest = [this](const std::string& Source, int Loop, bool Terminate) {
      if (OnSoundRequest)
        OnSoundRequest(this, Source, Loop, Terminate);
    };
  Doc.OnBitmapRequest = nullptr;
  if (OnBitmapRequest)
    Doc.OnBitmapRequest = [this](const std::string& Source, TColor& Color) -> TBitmap* {
      TBitmap* Bitmap = nullptr;
      // The colour starts as clNone, so a handler that sets no colour leaves clNone.
      Color = clNone;
      if (OnBitmapRequest)
        OnBitmapRequest(this, Source, Bitmap, Color);
      return Bitmap;
    };
  Doc.OnImageRequest = nullptr;
  if (OnImageRequest)
    Doc.OnImageRequest = [this](const std::string& Source, std::string& Data) {
      TMemoryStream* Stream = nullptr;
      if (OnImageRequest)
        OnImageRequest(this, Source, Stream);
      // A null stream answers None, the wait marker answers Wait, and any other stream answers its
      // bytes.
      if (!Stream)
        return TSectionList::TImageAnswer::None;
      if (Stream == FWaitStream.get())
        return TSectionList::TImageAnswer::Wait;
      Data = StreamBytes(*Stream);
      return TSectionList::TImageAnswer::Data;
    };
}

bool THtmlView::InsertImage(const std::string& SRC, TMemoryStream* Stream)
{
  TSectionList& Doc = *FSectionList;
  // A null stream or the wait marker supplies empty data.
  const std::string Data = Stream && Stream != FWaitStream.get() ? StreamBytes(*Stream) : std::string();
  // Whether SRC is the background is decided before the picture is supplied, by comparing cache
  // keys of the two names.
  const bool Background = !Doc.BackgroundImage.empty() &&
                          TStringBitmapList::Key(Doc.PictureName(Doc.BackgroundImage)) == TStringBitmapList::Key(SRC);
  if (!Doc.SupplyPicture(SRC, Data))
    return false;
  // Clearing the flag makes the next BackgroundBitmap fetch the newly supplied picture.
  if (Background)
    FBackgroundFetched = false;
  if (FBusy || FProcessing)
    return true;  // the layout under way measures the images anew
  Reformat();
  FPaintPanel->Invalidate();
  return true;
}

void THtmlView::DoneLoading(bool AfterAppend)
{
  TSectionList& Doc = *FSectionList;
  FTitle = Doc.Title;
  FBase = Doc.BaseUrl;
  FBaseTarget = Doc.BaseTarget;
  // Title, base and target are copied before OnParseEnd, so the handler can read them.
  if (OnParseEnd)
    OnParseEnd(this);
  TFlagScope Busy(FBusy);
  FPaintPanel->SetColor(Doc.Background);
  BackgroundPosition = PlacementOf(Doc.BackgroundPos);
  TBitmap *Image = nullptr, *Mask = nullptr;
  // The background is fetched before formatting, so the layout is done with it in place.
  BackgroundBitmap(Image, Mask);
  FormatDocument(AfterAppend);
}

void THtmlView::BackgroundBitmap(TBitmap*& Image, TBitmap*& Mask)
{
  TSectionList& Doc = *FSectionList;
  // The fetch happens at most once until FBackgroundFetched is cleared; calls in between return
  // the stored pointers.
  if (!FBackgroundFetched) {
    FBackgroundFetched = true;
    FWideBackground.Forget();
    // Asked for, cached and released under its picture name.
    FBackgroundName = Doc.BackgroundImage.empty() ? std::string() : Doc.PictureName(Doc.BackgroundImage);
    // A name that is already pending is not asked for again.
    if (!FBackgroundName.empty() && Doc.ShowImages && !Doc.IsPending(FBackgroundName)) {
      int Transparent = 0;
      TBitmap* M = nullptr;
      bool FromCache = false, Waiting = false;
      TPersistent* Picture = Doc.GetTheBitmap(FBackgroundName, Transparent, M, FromCache, Waiting);
      // A picture that is not ready is recorded as pending under its name.
      if (Waiting)
        Doc.AddPending(FBackgroundName, nullptr);
      // A GIF gives its still frame, with a mask only if it is transparent. A bitmap uses the mask
      // that GetTheBitmap returned.
      if (auto* Gif = dynamic_cast<TGIFImage*>(Picture)) {
        FBackgroundImage = Gif->StillBitmap();
        FBackgroundMask = Gif->IsTransparent() ? Gif->StillMask() : nullptr;
      } else if (auto* Bmp = dynamic_cast<TBitmap*>(Picture)) {
        FBackgroundImage = Bmp;
        FBackgroundMask = M;
      } else if (Picture) {
        Doc.ReleaseImage(FBackgroundName);  // a kind of picture a background cannot use
      }
      if (!Picture)
        FBackgroundFetched = true;
    }
  }
  Image = FBackgroundImage;
  Mask = FBackgroundMask;
}

void THtmlView::Clear()
{
  // Clear does nothing while a load is under way.
  if (FProcessing)
    return;
  FHoverTimer->SetEnabled(false);
  FAnimationTimer->SetEnabled(false);
  TSectionList& Doc = *FSectionList;
  if (FBackgroundFetched && !FBackgroundName.empty())
    Doc.ReleaseImage(FBackgroundName);
  FBackgroundFetched = false;
  FBackgroundName.clear();
  FBackgroundImage = FBackgroundMask = nullptr;
  FWideBackground.Forget();
  ReleaseBuild();
  FLinesShown = -1;
  Doc.Clear();
  // The cache is emptied only if this view made it.
  if (FOwnsCache && FImageCache)
    FImageCache->Clear();
  // InitLoad sets up the default styles and parser events again for the empty document.
  InitLoad();
  FBase.clear();
  FBaseTarget.clear();
  FTitle.clear();
  FMaxVertical = 0;
  FScrollWidth = 0;
  Doc.SetYOffset(0);
  FVScrollBar->SetParams32(0, FVScrollBar->Page32(), 0, 0);
  FVScrollBar->SetVisible(false);
  FVScrollBar->SetHeight(FPaintPanel->Height());
  FHScrollBar->SetVisible(false);
  SetCaret(0);
  FSelAnchor = -1;
  if (OnSoundRequest)
    OnSoundRequest(this, "", 0, true);
  Invalidate();
  FPaintPanel->Invalidate();
}

void THtmlView::UpdateAnimationTimer()
{
  const TSectionList& Doc = *FSectionList;
  // The timer runs only while the document asks for it with a positive interval, and it takes that
  // interval each time.
  if (Doc.TimerEnabled && Doc.TimerInterval > 0) {
    FAnimationTimer->SetInterval(unsigned(Doc.TimerInterval));
    FAnimationTimer->SetEnabled(true);
  } else {
    FAnimationTimer->SetEnabled(false);
  }
}

// Steps the pictures the last paint showed, then paints again; the next
// paint decides whether the timer goes on.
void THtmlView::AnimationTick(TObject*)
{
  TSectionList& Doc = *FSectionList;
  // No tick runs during a load or a layout; the timer stays as it is until a later tick.
  if (FBusy || FProcessing)
    return;
  Doc.TimerTick();
  UpdateAnimationTimer();
  FPaintPanel->Invalidate();
}
