// The header's settings, spring adjustment, split zone, drop position and stream.
#include "controls/vtree/LazyTreeHeader.h"

#include <algorithm>
#include <cmath>

#include "controls/vtree/BaseLazyTree.h"
#include "controls/vtree/LazyTreeErrors.h"
#include "platform/base/MulDiv.h"
#include "platform/base/ScopeGuard.h"
#include "controls/vtree/StreamFields.h"
#include "platform/base/Stream.h"
#include "platform/classes/graphics/CustomImageList.h"
#include "platform/classes/menus/PopupMenu.h"

namespace {

constexpr std::int32_t kHeaderStreamVersion = 3;
// Font names longer than this are taken as corrupt data.
constexpr std::int32_t kMaxFontName = 256;



}  // namespace

TLTHeader::TLTHeader() : FFont(std::make_unique<TFont>())
{
  // A moved column shows as a darkened, half-transparent copy.
  FDragImage.Transparency = 140;
  FDragImage.PreBlendBias = -50;
  FImageChangeLink.OnChange = TNotifyEvent(this, &TLTHeader::ImagesChanged);
}

void TLTHeader::SetFont(const TFont* Value)
{
  if (Value)
    FFont->Assign(const_cast<TFont*>(Value));
  FParentFont = false;
  Invalidate(NoColumn);
}

void TLTHeader::SetParentFont(bool Value)
{
  if (Value == FParentFont)
    return;
  FParentFont = Value;
  if (FParentFont)
    FollowTreeFont();
}

void TLTHeader::FollowTreeFont()
{
  if (!FParentFont || !FTree)
    return;
  FFont->Assign(FTree->Font());
  Invalidate(NoColumn);
}

void TLTHeader::ImagesChanged(TObject*)
{
  // A list changing while the tree goes has nothing left to show.
  if (FTree && !FTree->ComponentState().Contains(csDestroying))
    Invalidate(NoColumn);
}

void TLTHeader::Assign(const TLTHeader& Source)
{
  if (&Source == this)
    return;
  SetAutoSizeIndex(Source.FAutoSizeIndex);
  SetBackground(Source.FBackground);
  SetColumns(Source.FColumns);
  // Taking the columns clears the old ones, and with them the auto-size index.
  SetAutoSizeIndex(Source.FAutoSizeIndex);
  SetFont(Source.FFont.get());
  SetHeight(Source.FHeight);
  SetImages(Source.FImages);
  SetMainColumn(Source.FMainColumn);
  SetOptions(Source.FOptions);
  SetParentFont(Source.FParentFont);
  FPopupMenu = Source.FPopupMenu;
  if (FTree && FPopupMenu)
    FTree->FreeNotification(FPopupMenu);
  SetSortColumn(Source.FSortColumn);
  SetSortDirection(Source.FSortDirection);
  SetStyle(Source.FStyle);
}

TBiDiMode TLTHeader::ColumnsParentBiDiMode() const { return FTree ? FTree->BiDiMode() : bdLeftToRight; }

TColor TLTHeader::ColumnsParentColor() const { return FTree ? FTree->Color() : clWindow; }

int TLTHeader::ColumnsOffsetX() const { return FTree ? FTree->OffsetX() : 0; }

// Without a window no size handling runs: columns laid out before the tree
// is shown share out its Width as it stands.
int TLTHeader::ColumnsClientWidth() const
{
  if (FTree && !FTree->HandleAllocated())
    return FTree->Width();
  return FClientWidth;
}

TRect TLTHeader::ColumnsHeaderRect() const { return FTree ? FTree->HeaderRect() : TRect(); }

void TLTHeader::ColumnsStructureChanged()
{
  // With columns there is always a main column.
  if (FColumns.Count() > 0 && FMainColumn < 0) {
    FMainColumn = 0;
    if (FTree && !TreeLoading())
      FTree->MainColumnChanged();
  }
  ColumnChanged(NoColumn, true);
}

void TLTHeader::ColumnChanged(TColumnIndex Column, bool Layout)
{
  if (TreeLoading() || FReadingColumns)
    return;
  if (FOptions.Contains(hoAutoResize))
    FColumns.AutoSize(NoColumn);
  if (OnColumnChanged)
    OnColumnChanged(Column, Layout);
}

void TLTHeader::ColumnsCleared()
{
  if (FReadingColumns)
    return;
  bool hadMain = FMainColumn >= 0;
  FAutoSizeIndex = FMainColumn = FSortColumn = NoColumn;
  if (hadMain && FTree && !TreeLoading())
    FTree->MainColumnChanged();
}

void TLTHeader::SetBackground(TColor Value)
{
  if (Value == FBackground)
    return;
  FBackground = Value;
  Invalidate(NoColumn);
}

void TLTHeader::SetStyle(TLTHeaderStyle Value)
{
  if (Value == FStyle)
    return;
  FStyle = Value;
  if (!TreeLoading())
    Invalidate(NoColumn);
}

void TLTHeader::SetImages(TCustomImageList* Value)
{
  if (Value == FImages)
    return;
  // A list going away has unhooked the link itself.
  if (FImages && FImageChangeLink.Sender() == FImages)
    FImages->UnRegisterChanges(&FImageChangeLink);
  FImages = Value;
  if (FImages) {
    FImages->RegisterChanges(&FImageChangeLink);
    if (FTree)
      FTree->FreeNotification(FImages);
  }
  Invalidate(NoColumn);
}

void TLTHeader::SetPopupMenu(TPopupMenu* Value)
{
  FPopupMenu = Value;
  if (FTree && Value)
    FTree->FreeNotification(Value);
}

void TLTHeader::SetSortDirection(TSortDirection Value)
{
  if (Value == FSortDirection)
    return;
  FSortDirection = Value;
  Invalidate(FSortColumn);
  if (OnSortChanged)
    OnSortChanged();
}

TLTHeader::~TLTHeader()
{
  FDragImage.EndDrag();
  if (FImages && FImageChangeLink.Sender() == FImages)
    FImages->UnRegisterChanges(&FImageChangeLink);
  FColumns.SetHost(nullptr);
  FColumns.Clear();
}

void TLTHeader::SetOptions(TLTHeaderOptions Value)
{
  bool autoResizeChanged = Value.Contains(hoAutoResize) != FOptions.Contains(hoAutoResize);
  bool visibleChanged = Value.Contains(hoVisible) != FOptions.Contains(hoVisible);
  bool changed = Value != FOptions;
  bool autoResizeOn = autoResizeChanged && Value.Contains(hoAutoResize);
  FOptions = Value;
  if (FReadingColumns)
    return;
  bool live = FTree && FTree->HandleAllocated();
  if (autoResizeChanged && FColumns.Count() > 0) {
    FColumns.AutoSize(NoColumn);
    if (live) {
      FTree->UpdateScrollBars(true);
      if (autoResizeOn)
        FTree->Invalidate();
    }
  }
  if (TreeLoading() || !live || !changed)
    return;
  if (visibleChanged && OnLayoutChanged)
    OnLayoutChanged();
  // Images, sort glyphs, hot tracking, the band itself: what shows them is painted again.
  Invalidate(NoColumn);
  FTree->Invalidate();
}

void TLTHeader::SetHeight(int Value)
{
  if (Value == FHeight)
    return;
  FHeight = Value;
  if (!FReadingColumns && !TreeLoading() && OnLayoutChanged)
    OnLayoutChanged();
}

void TLTHeader::SetAutoSizeIndex(TColumnIndex Value)
{
  FAutoSizeIndex = Value;
  if (FOptions.Contains(hoAutoResize) && !FReadingColumns)
    FColumns.AutoSize(NoColumn);
}

void TLTHeader::SetMainColumn(TColumnIndex Value)
{
  // A form being read stores the value as it stands; the tree's loaded step clamps it.
  if (TreeLoading()) {
    FMainColumn = Value;
    return;
  }
  Value = FColumns.Count() == 0 ? NoColumn : std::clamp(Value, 0, FColumns.Count() - 1);
  if (Value == FMainColumn)
    return;
  FMainColumn = Value;
  if (FTree)
    FTree->MainColumnChanged();
}

void TLTHeader::UpdateMainColumn()
{
  if (FColumns.Count() > 0)
    FMainColumn = std::clamp(FMainColumn, 0, FColumns.Count() - 1);
}

void TLTHeader::TreeLoaded()
{
  FColumns.FixPositions();
  UpdateMainColumn();
  // A sort column stored past the columns read names none.
  FSortColumn = std::clamp(FSortColumn, NoColumn, FColumns.Count() - 1);
}

void TLTHeader::ChangeScale(int M, int D)
{
  FFont->SetSize(MulDiv(FFont->Size(), M, D));
}

bool TLTHeader::TreeLoading() const
{
  return FTree && FTree->ComponentState().Contains(csLoading);
}

void TLTHeader::SetSortColumn(TColumnIndex Value)
{
  // The columns a form lists may come after it: kept as stored until loaded.
  if (TreeLoading()) {
    FSortColumn = Value;
    return;
  }
  Value = std::clamp(Value, NoColumn, FColumns.Count() - 1);
  if (Value == FSortColumn)
    return;
  Invalidate(FSortColumn);
  FSortColumn = Value;
  Invalidate(FSortColumn);
  if (OnSortChanged)
    OnSortChanged();
}

void TLTHeader::ColumnRemoved(TColumnIndex Column)
{
  FAutoSizeIndex = RemovedIndex(FAutoSizeIndex, Column);
  FSortColumn = RemovedIndex(FSortColumn, Column);
  if (FMainColumn != Column) {
    FMainColumn = RemovedIndex(FMainColumn, Column);
    return;
  }
  // A removed main column hands over to the first remaining one, which is a change of main column.
  FMainColumn = InvalidColumn;
  SetMainColumn(0);
}

void TLTHeader::AdjustSpring(int HeaderWidth)
{
  // Remembered first: a width changed below may resize the tree, which comes back here.
  int previous = FSpringWidth;
  FSpringWidth = HeaderWidth;
  if (FOptions.Contains(hoAutoSpring) && previous >= 0)
    FColumns.ApplySpring(float(HeaderWidth - previous));
}

TColumnIndex TLTHeader::SplitZoneColumn(int X, int Origin)
{
  FColumns.TrackIndex = NoColumn;
  std::vector<TColumnIndex> visible = FColumns.VisibleColumns();
  int right = Origin;
  for (auto it = visible.rbegin(); it != visible.rend(); ++it) {
    TLazyTreeColumn* column = FColumns.Item(*it);
    if (X > right - 3 && X < right + 5) {
      if (!column->Options().Contains(coResizable))
        return NoColumn;
      FColumns.TrackIndex = *it;
      return *it;
    }
    right -= column->Width();
  }
  return NoColumn;
}

unsigned TLTHeader::DropPosition(TColumnIndex Dragged, TColumnIndex Target, bool Before) const
{
  unsigned from = FColumns.Item(Dragged)->Position(), at = FColumns.Item(Target)->Position();
  if (Before)
    return from < at ? (at > 0 ? at - 1 : 0) : at;
  return from < at ? at : at + 1;
}

void TLTHeader::SaveToStream(TStream* Stream) const
{
  Stream->WriteValue<std::int32_t>(-1);
  Stream->WriteValue<std::int32_t>(kHeaderStreamVersion);
  FColumns.SaveToStream(Stream);
  for (std::int32_t value : {FAutoSizeIndex, std::int32_t(FBackground), FHeight, std::int32_t(FOptions.ToInteger()),
                             std::int32_t(FStyle), std::int32_t(FFont->Color()), FFont->Height()})
    Stream->WriteValue<std::int32_t>(value);
  const std::string& name = FFont->Name();
  Stream->WriteValue<std::int32_t>(std::int32_t(name.size()));
  Stream->WriteBuffer(name.data(), Integer(name.size()));
  Stream->WriteValue<std::int32_t>(std::int32_t(FFont->Pitch()));
  Stream->WriteValue<std::int32_t>(std::int32_t(FFont->Style().ToInteger()));
  Stream->WriteValue<std::int32_t>(FMainColumn);
  Stream->WriteValue<std::int32_t>(FSortColumn);
  Stream->WriteValue<std::int32_t>(std::int32_t(FSortDirection));
}

void TLTHeader::ReadColumnsProperty(TReader* Reader)
{
  FReadingColumns = true;
  ScopeExit leave([&] { FReadingColumns = false; });
  FColumns.ReadFormProperty(Reader);
}

void TLTHeader::LoadFromStream(TStream* Stream)
{
  TLTHeaderOptions saved = FOptions;
  FReadingColumns = true;
  FOptions = TLTHeaderOptions();
  bool loaded = false;
  ScopeExit leave([&] {
    FReadingColumns = false;
    if (!loaded)
      FOptions = saved;
  });
  int version = -1;
  std::int32_t first = ReadStreamInt(Stream);
  if (first < 0)
    version = ReadStreamInt(Stream);
  else
    Stream->Seek(Int64(-4), soCurrent);
  FColumns.LoadFromStream(Stream, version);
  TColumnIndex autoSize = ReadStreamInt(Stream);
  TColor background = ReadStreamInt(Stream);
  int height = ReadStreamInt(Stream);
  auto options = TLTHeaderOptions::FromInteger(std::uint32_t(ReadStreamInt(Stream)) & 0xFFF);
  auto style = TLTHeaderStyle(ReadStreamOrdinal(Stream, hsXPStyle));
  TColor fontColor = ReadStreamInt(Stream);
  int fontHeight = ReadStreamInt(Stream);
  std::int32_t nameLength = ReadStreamInt(Stream);
  if (nameLength < 0 || nameLength > kMaxFontName || nameLength > Stream->Size() - Stream->Position())
    RaiseTreeError(hcTFCorruptStream2);
  std::string name(std::size_t(nameLength), '\0');
  Stream->ReadBuffer(name.data(), nameLength);
  auto pitch = TFontPitch(ReadStreamOrdinal(Stream, fpFixed));
  auto fontStyle = TFontStyles::FromInteger(std::uint32_t(ReadStreamInt(Stream)) & 0xF);
  TColumnIndex mainColumn = FMainColumn, sortColumn = FSortColumn;
  TSortDirection direction = FSortDirection;
  if (version > 0) {
    mainColumn = ReadStreamInt(Stream);
    sortColumn = ReadStreamInt(Stream);
    direction = TSortDirection(ReadStreamOrdinal(Stream, sdDescending));
  }

  FAutoSizeIndex = autoSize;
  FBackground = background;
  bool heightChanged = height != FHeight;
  FHeight = height;
  FStyle = style;
  FFont->SetColor(fontColor);
  FFont->SetHeight(fontHeight);
  FFont->SetName(name);
  FFont->SetPitch(pitch);
  FFont->SetStyle(fontStyle);
  FReadingColumns = false;
  // Set from the emptied options, so that auto-sizing runs for the columns
  // just read and a header stored shown takes its band.
  SetOptions(options);
  loaded = true;
  // The setter saw no change for a header that was shown and is stored
  // hidden, nor for a shown header of another height: its room in the
  // frame is recalculated here.
  bool hidden = saved.Contains(hoVisible) && !FOptions.Contains(hoVisible);
  if ((hidden || (heightChanged && FOptions.Contains(hoVisible))) && !TreeLoading() && OnLayoutChanged)
    OnLayoutChanged();
  SetMainColumn(mainColumn);
  SetSortColumn(sortColumn);
  FSortDirection = direction;
}
