// The view's bookkeeping: following the item tree and keeping the viewers.
#include "controls/toolbar/TBView.h"

#include <algorithm>

#include "controls/toolbar/TBConsts.h"
#include "controls/toolbar/TBCustomItem.h"
#include "controls/toolbar/TBItemViewer.h"
#include "controls/toolbar/TBMenuFont.h"
#include "controls/toolbar/TBPopupWindow.h"
#include "platform/classes/controls/WinControl.h"
#include "platform/win/win.h"

thread_local TPoint LastMousePos;

namespace {
// Caps how deep AddViewersForItem follows nested inline groups. Items at depth 0 to 10 get
// viewers. An item that would sit at depth 11 gets none and adds 0 to the count, so even a cycle
// of inline groups stops recursing.
constexpr int MaxInlineDepth = 10;
}

// FIsPopup is always the opposite of AIsToolbar. The view registers for the source item's change
// callbacks and its free notice before FollowSourceItem builds the first viewers.
TTBView::TTBView(TComponent* AOwner, TTBView* AParentView, TTBCustomItem* ASourceItem, TWinControl* AWindow,
                 bool AIsToolbar, bool ACustomizing, bool AUsePriorityList)
    : TComponent(AOwner),
      FFillColor(clDefault),
      FCustomizing(ACustomizing),
      FIsPopup(!AIsToolbar),
      FIsToolbar(AIsToolbar),
      FParentView(AParentView),
      FSourceItem(ASourceItem),
      FUsePriorityList(AUsePriorityList),
      FWindow(AWindow)
{
  if (FSourceItem) {
    FSourceItem->RegisterNotification(TTBItemChangedProc(this, &TTBView::OnSourceItemChange));
    FSourceItem->FreeNotification(this);
  }
  FollowSourceItem();
}

TTBView::~TTBView()
{
  // Submenus close before the viewers are deleted, because FOpenViewer points into FViewers. The
  // callbacks are unregistered so the items never call back into a freed view. FPriorityList holds
  // the same pointers as FViewers without owning them, so it is cleared and only FViewers' entries
  // are deleted.
  Destroying();
  ReleaseAccObject();
  CloseSubmenus();
  if (FParentView && FParentView->IsToolbar()) {
    FParentView->IncludeFlags(vfNoAnimation);
    if (FParentView->FOpenViewer)
      FParentView->FOpenViewer->RepaintViewer();
  }
  if (FSourceItem)
    FSourceItem->UnregisterNotification(TTBItemChangedProc(this, &TTBView::OnSourceItemChange));
  if (FShownItem)
    FShownItem->UnregisterNotification(TTBItemChangedProc(this, &TTBView::OnShownItemChange));
  FPriorityList.clear();
  FSelected = nullptr;
  for (TTBItemViewer* v : FViewers)
    delete v;
  FViewers.clear();
  if (FParentView)
    FParentView->AnnounceFocus();
}

void TTBView::Notification(TComponent* AComponent, TOperation Operation)
{
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove)
    return;
  if (AComponent == FSourceItem) {
    // The item is going: its callback list goes with it.
    FSourceItem = nullptr;
    FShownItem = nullptr;
    RebuildViewers();
    if (FParentView)
      FParentView->CloseSubmenus();
  } else if (AComponent == FShownItem) {
    FShownItem = nullptr;
    RebuildViewers();
  } else if (FOpenViewerWindow && AComponent == FOpenViewerWindow) {
    FOpenViewer = nullptr;
    FOpenViewerView = nullptr;
    FOpenViewerWindow = nullptr;
  } else if (AComponent == FChevronSourceView) {
    FChevronSourceView = nullptr;
  }
}

// The free notice lets Notification clear the pointer when the source view is destroyed.
void TTBView::SetChevronSourceView(TTBView* Value)
{
  FChevronSourceView = Value;
  if (Value)
    Value->FreeNotification(this);
}

void TTBView::SetOpenSubmenu(TTBItemViewer* Viewer, TTBView* View, TTBPopupWindow* Window)
{
  // The three are kept as one state, and Notification clears all three together when the window is
  // removed.
  FOpenViewer = Viewer;
  FOpenViewerView = View;
  FOpenViewerWindow = Window;
}

void TTBView::FollowSourceItem()
{
  // The shown item is the source item's item list. When it is unchanged, nothing is rebuilt.
  TTBCustomItem* shown = FSourceItem ? FSourceItem->GetItemList() : nullptr;
  if (shown == FShownItem)
    return;
  CloseSubmenus();
  if (FShownItem) {
    FShownItem->UnregisterNotification(TTBItemChangedProc(this, &TTBView::OnShownItemChange));
    // The free notice is dropped only for a separate list object. When the list is the source item
    // itself, removing it would drop the notice the constructor registered.
    if (FShownItem != FSourceItem)
      FShownItem->RemoveFreeNotification(this);
  }
  FShownItem = shown;
  if (FShownItem) {
    FShownItem->RegisterNotification(TTBItemChangedProc(this, &TTBView::OnShownItemChange));
    if (FShownItem != FSourceItem)
      FShownItem->FreeNotification(this);
  }
  RebuildViewers();
  // Outside design time each item refreshes from its action. This walks a copy, since a refresh
  // may fire change callbacks that rebuild FViewers.
  if (!ComponentState().Contains(csDesigning))
    for (TTBItemViewer* v : std::vector<TTBItemViewer*>(FViewers))
      v->Item()->RefreshFromAction();
}

void TTBView::OnSourceItemChange(TTBCustomItem*, bool, TTBItemChangedAction Action, int, TTBCustomItem*)
{
  if (Action == tbicSubitemsChanged)
    FollowSourceItem();
  else if (Action == tbicSubMenuImagesChanged && FShownItem != FSourceItem)
    InvalidateLayoutChain();
}

bool TTBView::IsLoadingSource() const
{
  // Counts as loading while the item or its owner is still being streamed in.
  return FSourceItem && (FSourceItem->ComponentState().Contains(csLoading) ||
                         (FSourceItem->Owner() && FSourceItem->Owner()->ComponentState().Contains(csLoading)));
}

void TTBView::ValidateDeferred()
{
  // Layout waits while an update is open or the source is loading. EndUpdate calls this again when
  // the lock drops back to 0.
  if (FUpdateLock > 0 || IsLoadingSource())
    return;
  EnsureLayout();
}

void TTBView::OnShownItemChange(TTBCustomItem* Ancestor, bool, TTBItemChangedAction Action, int,
                                TTBCustomItem* Item)
{
  // Each action adjusts only the viewers it touches. A name change returns without touching layout
  // at all.
  switch (Action) {
  case tbicInserted:
    InvalidateLayout();
    InsertViewersForNewItem(Ancestor, Item);
    break;
  case tbicDeleting:
    InvalidateLayout();
    RemoveViewersOfItem(Item);
    break;
  case tbicSubitemsChanged:
    RebuildViewers();
    break;
  case tbicSubitemsBeginUpdate:
    BeginUpdate();
    break;
  case tbicSubitemsEndUpdate:
    EndUpdate();
    break;
  case tbicInvalidate:
    // Only repaints the item's viewers; the layout stays valid.
    for (TTBItemViewer* v : FViewers)
      if (v->Item() == Item)
        InvalidateViewer(v);
    break;
  case tbicInvalidateAndResize:
    InvalidateLayout();
    break;
  case tbicRecreateItemViewers:
    InvalidateLayout();
    RecreateViewersOfItem(Item);
    break;
  case tbicNameChanged:
    return;
  case tbicSubMenuImagesChanged:
    InvalidateLayoutChain();
    break;
  }
  // Without a source item nothing defers the layout, so it is computed now.
  if (!FSourceItem) {
    EnsureLayout();
    return;
  }
  ValidateDeferred();
}

void TTBView::InvalidateLayoutChain()
{
  // Walks this view and then each open submenu's view down the chain.
  for (TTBView* v = this; v; v = v->FOpenViewerView)
    v->InvalidateLayout();
}

void TTBView::EndUpdate()
{
  if (--FUpdateLock == 0)
    ValidateDeferred();
}

void TTBView::RebuildViewers(TTBCustomItem* Leaving)
{
  CloseSubmenus();
  FSelected = nullptr;
  InvalidateLayout();
  FPriorityList.clear();
  for (TTBItemViewer* v : FViewers)
    delete v;
  FViewers.clear();
  // Viewers go in this order: leading item, shown children, trailing items (except Leaving),
  // chevron. Only the shown children join the priority list. Example: no leading item, 3 plain
  // children, 1 trailing item and a chevron give 5 viewers with FTrailingInternal 2.
  FLeadingInternal = FTrailingInternal = 0;
  if (TTBCustomItem* leading = LeadingItem())
    FLeadingInternal += AddViewersForItem(int(FViewers.size()), leading, false, false, 0);
  if (FShownItem)
    for (int i = 0; i < FShownItem->Count(); ++i)
      AddViewersForItem(int(FViewers.size()), FShownItem->GetItem(i), false, true, 0);
  if (TTBCustomItem* trailing = TrailingItemsSource())
    for (int i = 0; i < trailing->Count(); ++i)
      if (trailing->GetItem(i) != Leaving)
        FTrailingInternal += AddViewersForItem(int(FViewers.size()), trailing->GetItem(i), false, false, 0);
  if (TTBCustomItem* chevron = ChevronItemForView())
    FTrailingInternal += AddViewersForItem(int(FViewers.size()), chevron, false, false, 0);
}

int TTBView::AddViewersForItem(int Index, TTBCustomItem* AItem, bool ToFront, bool ToPriorityList, int Depth)
{
  // Returns how many viewers were inserted. Inline children follow their group at Depth+1.
  // Example: a group with 2 children inserted at 4 occupies 4, 5 and 6, and the call returns 3.
  // While customizing, a group stays one viewer.
  if (Depth > MaxInlineDepth)
    return 0;
  TTBItemViewer* viewer = AItem->CreateViewer(this, Depth);
  FViewers.insert(FViewers.begin() + Index, viewer);
  if (ToPriorityList && FUsePriorityList) {
    if (ToFront)
      FPriorityList.insert(FPriorityList.begin(), viewer);
    else
      FPriorityList.push_back(viewer);
  }
  int added = 1;
  if (!FCustomizing && (AItem->ItemStyle() & tbsfInlineGroup)) {
    TTBCustomItem* list = AItem->GetItemList();
    for (int i = 0; i < list->Count(); ++i)
      added += AddViewersForItem(Index + added, list->GetItem(i), ToFront, ToPriorityList, Depth + 1);
  }
  return added;
}

void TTBView::InsertViewersForNewItem(TTBCustomItem* Ancestor, TTBCustomItem* Item)
{
  // By default a new viewer goes at the end of the whole view. Its range is every viewer, at depth
  // 0.
  int insertAt = int(FViewers.size());
  int depth = 0;
  int rangeStart = 0, rangeEnd = int(FViewers.size());
  if (Ancestor != FShownItem) {
    // A notice relayed from an inline group: find the group's viewer whose
    // range does not hold the item yet.
    int groupIndex = -1;
    // The same group may have several viewers. The notice fills the first one whose range, the
    // following viewers deeper than the group, lacks the item.
    for (int i = 0; i < int(FViewers.size()); ++i) {
      if (FViewers[size_t(i)]->Item() != Ancestor)
        continue;
      int d = FViewers[size_t(i)]->InlineDepth() + 1;
      int end = i + 1;
      bool holdsItem = false;
      while (end < int(FViewers.size()) && FViewers[size_t(end)]->InlineDepth() >= d) {
        if (FViewers[size_t(end)]->Item() == Item && FViewers[size_t(end)]->InlineDepth() == d)
          holdsItem = true;
        ++end;
      }
      if (holdsItem)
        continue;
      groupIndex = i;
      depth = d;
      rangeStart = i + 1;
      rangeEnd = end;
      break;
    }
    if (groupIndex < 0)
      return;
    insertAt = rangeEnd;
  }
  // A top-level item stays ahead of the trailing internal viewers. Example: with 5 viewers and
  // FTrailingInternal 2, it goes at 3.
  if (insertAt >= int(FViewers.size()) - FTrailingInternal && Ancestor == FShownItem)
    insertAt = int(FViewers.size()) - FTrailingInternal;
  TTBCustomItem* parent = Item->Parent();
  if (parent) {
    int index = parent->IndexOf(Item);
    // When the item has a next sibling, the new viewer goes just before that sibling's viewer at
    // the same depth within the range.
    if (index >= 0 && index < parent->Count() - 1) {
      TTBCustomItem* next = parent->GetItem(index + 1);
      for (int i = rangeStart; i < rangeEnd && i < int(FViewers.size()); ++i)
        if (FViewers[size_t(i)]->Item() == next && FViewers[size_t(i)]->InlineDepth() == depth) {
          insertAt = i;
          break;
        }
    }
  }
  // Items still loading go to the back of the priority order, keeping stream order.
  bool toFront = FNewViewersFirst && !Item->ComponentState().Contains(csLoading);
  AddViewersForItem(insertAt, Item, toFront, true, depth);
}

void TTBView::FreeViewer(int Index)
{
  // Selection and open submenu are cleared before the delete, so neither keeps a freed pointer.
  TTBItemViewer* viewer = FViewers[size_t(Index)];
  if (viewer == FSelected)
    FSelected = nullptr;
  if (viewer == FOpenViewer)
    CloseSubmenus();
  std::erase(FPriorityList, viewer);
  FViewers.erase(FViewers.begin() + Index);
  delete viewer;
}

void TTBView::RemoveViewersOfItem(TTBCustomItem* Item)
{
  // Walks backwards, so erasing at i and after never shifts the viewers still to visit.
  for (int i = int(FViewers.size()) - 1; i >= 0; --i) {
    if (i >= int(FViewers.size()) || FViewers[size_t(i)]->Item() != Item)
      continue;
    int depth = FViewers[size_t(i)]->InlineDepth();
    // What is shown inline below the item goes with it.
    while (i + 1 < int(FViewers.size()) && FViewers[size_t(i + 1)]->InlineDepth() > depth)
      FreeViewer(i + 1);
    FreeViewer(i);
  }
}

void TTBView::RecreateViewersOfItem(TTBCustomItem* Item)
{
  // Replaces the viewer in place, keeping its depth and its priority position. Inline viewers
  // beneath it keep theirs.
  for (size_t i = 0; i < FViewers.size(); ++i) {
    TTBItemViewer* old = FViewers[i];
    if (old->Item() != Item)
      continue;
    if (old == FSelected)
      FSelected = nullptr;
    if (old == FOpenViewer)
      CloseSubmenus();
    TTBItemViewer* replacement = Item->CreateViewer(this, old->InlineDepth());
    FViewers[i] = replacement;
    std::replace(FPriorityList.begin(), FPriorityList.end(), old, replacement);
    delete old;
  }
}

TFont* TTBView::CaptionFont() { return MenuFont(); }

void TTBView::LayoutMargins(TTBViewAxis AAxis, TRect& Margins)
{
  Margins = AAxis == tbaFloating ? TRect(4, 2, 4, 1) : TRect();
}

void TTBView::InvalidateLayout()
{
  // Only the first invalidation repaints the window; the layout is rebuilt by the next
  // EnsureLayout.
  if (!FLayoutValid)
    return;
  FLayoutValid = false;
  if (FWindow && FWindow->HandleAllocated())
    InvalidateRect(FWindow->Handle(), nullptr, TRUE);
}

void TTBView::EnsureLayout()
{
  if (FLayoutValid)
    return;
  TPoint size;
  RecalcLayout(size);
}

void TTBView::RecalcLayout(TPoint& Size)
{
  // Starting from 0 by 0 asks ApplyLayout for the natural size.
  Size = TPoint(0, 0);
  ApplyLayout(Size);
}

TTBItemViewer* TTBView::ViewerFromPoint(const TPoint& P)
{
  // The layout comes first so bounds are current. The first shown viewer containing P wins.
  EnsureLayout();
  for (TTBItemViewer* v : FViewers)
    if (v->Shown() && v->BoundsRect.Contains(P))
      return v;
  return nullptr;
}

TTBItemViewer* TTBView::FindViewerOfItem(TTBCustomItem* AItem)
{
  for (TTBItemViewer* v : FViewers)
    if (v->Item() == AItem)
      return v;
  // Unlike ViewerIndex, which answers -1, a missing viewer throws.
  throw ETBItemError(STBViewerNotFound);
}

int TTBView::ViewerIndex(TTBItemViewer* Viewer) const
{
  if (!Viewer)
    return -1;
  auto it = std::find(FViewers.begin(), FViewers.end(), Viewer);
  return it == FViewers.end() ? -1 : int(it - FViewers.begin());
}

void TTBView::PromoteViewer(TTBItemViewer* Viewer)
{
  // A chevron popup forwards to the toolbar it mirrors, matching by index past each view's leading
  // viewers. Example: index 3 here with 1 leading viewer and 0 in the source gives source index 2.
  if (FChevronSourceView) {
    int index = ViewerIndex(Viewer);
    int sourceIndex = index - FLeadingInternal + FChevronSourceView->FLeadingInternal;
    if (index >= 0 && sourceIndex >= 0 && sourceIndex < int(FChevronSourceView->FViewers.size()))
      FChevronSourceView->PromoteViewer(FChevronSourceView->FViewers[size_t(sourceIndex)]);
  } else if (FUsePriorityList && Viewer &&
             std::find(FPriorityList.begin(), FPriorityList.end(), Viewer) != FPriorityList.end()) {
    // The chevron and the other internal viewers are never in the order: the
    // chevron opened for a click in its popup must not become what a dock
    // keeps of the toolbar last.
    std::erase(FPriorityList, Viewer);
    FPriorityList.insert(FPriorityList.begin(), Viewer);
    // A promoted viewer hidden by the chevron needs a new layout to show.
    if (!FLayoutValid || Viewer->HiddenByChevron()) {
      FLayoutValid = false;
      EnsureLayout();
    }
  }
  // Promotion climbs the chain, so each parent's open viewer also moves to the front.
  if (FParentView && FParentView->FOpenViewer)
    FParentView->PromoteViewer(FParentView->FOpenViewer);
}

TTBItemViewer* TTBView::TopPriorityViewer()
{
  EnsureLayout();
  // Answers the first shown viewer that is not a separator.
  const std::vector<TTBItemViewer*>& order = FUsePriorityList ? FPriorityList : FViewers;
  for (TTBItemViewer* v : order)
    if (v->Shown() && !(v->Item()->ItemStyle() & tbsfIsSeparator))
      return v;
  return nullptr;
}

void TTBView::CollectHiddenControls(std::vector<TWinControl*>& List)
{
  // Only viewers hidden by the chevron count, and only if their item wraps a window control.
  for (TTBItemViewer* v : FViewers)
    if (v->HiddenByChevron())
      if (auto* item = dynamic_cast<TTBControlItem*>(v->Item()))
        if (auto* control = dynamic_cast<TWinControl*>(item->Control()))
          List.push_back(control);
}

void TTBView::SetPriorityOrdering(bool Value)
{
  if (FUsePriorityList == Value)
    return;
  FUsePriorityList = Value;
  // The priority list is filled only while viewers are added, so it is rebuilt from scratch.
  RebuildViewers();
}

bool TTBView::ContainsView(TTBView* AView)
{
  // True when AView is this view or any view below it.
  for (TTBView* v = AView; v; v = v->FParentView)
    if (v == this)
      return true;
  return false;
}

TTBView* TTBView::RootView()
{
  TTBView* v = this;
  while (v->FParentView)
    v = v->FParentView;
  return v;
}

TTBView* TTBView::ToolbarViewAbove()
{
  // The nearest toolbar view, counting this one.
  for (TTBView* v = this; v; v = v->FParentView)
    if (v->FIsToolbar)
      return v;
  return nullptr;
}
