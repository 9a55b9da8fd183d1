/*
 * Keeps a tree of menu and toolbar items and tells the views that show them about each change.
 * Insert, Delete and Move keep each child's FParent in step with its parent's FItems, and send
 * tbic notifications, often bracketed by begin and end update pairs. NotifyChange first passes a
 * change up through inline groups and link parents, then hands it to the callbacks registered on
 * the item. Property setters report changes to the parent through ItemChanged, saying whether the
 * item must be resized. Shortcuts are looked up through LinkSubitems chains and clicked the way
 * opening the menus would. Option inheritance, image list tracking, action links and streaming
 * hooks fill in the rest.
 */
#include "controls/toolbar/TBCustomItem.h"

#include "controls/toolbar/TBConsts.h"
#include "controls/toolbar/TBDeferredActions.h"
#include "controls/toolbar/TBItemActionLink.h"
#include "controls/toolbar/TBItemViewer.h"
#include "platform/classes/Messages.h"
#include "platform/classes/ShiftState.h"
#include "platform/classes/actions/ActionClient.h"
#include "platform/classes/actions/CustomAction.h"
#include "platform/classes/controls/Control.h"
#include "platform/classes/forms/Application.h"
#include "platform/classes/graphics/CustomImageList.h"

namespace {

// A notification goes up through at most 11 levels of nested inline groups: a call at Depth 10
// still relays, and the call at Depth 11 does not.
constexpr int MaxRelayDepth = 10;
// Counts the LinkSubitems jumps along one search path, so a cycle of links ends after 25 jumps
// instead of recursing forever.
constexpr int MaxLinkHops = 25;
// Options whose change alters an item's size or look.
constexpr TTBItemOptions LayoutOptions = tboDefault | tboDropdownArrow | tboImageAboveCaption | tboNoRotation |
                                         tboSameWidth | tboToolbarStyle | tboToolbarSize;

// tboToolbarSize only counts together with tboToolbarStyle; a value holding tboToolbarSize alone
// comes back with it cleared.
TTBItemOptions NormalizeOptions(TTBItemOptions Value)
{
  return (Value & tboToolbarStyle) ? Value : TTBItemOptions(Value & ~tboToolbarSize);
}

[[noreturn]] void IndexError() { throw ETBItemError(STBToolbarIndexOutOfBounds); }

}  // namespace

TTBCustomItem::TTBCustomItem(TComponent* AOwner) : TComponent(AOwner) { AddDeferredActionUser(); }

// Children are freed from the back: each child's destructor removes itself from FItems through
// FParent->Remove, so the next index down is still valid.
TTBCustomItem::~TTBCustomItem()
{
  Destroying();
  RemoveDeferredActionUser(this);
  for (int i = Count() - 1; i >= 0; --i)
    delete FItems[size_t(i)];
  if (FParent)
    FParent->Remove(this);
  SetLinkSubitems(nullptr);
  // Iterates a copy, because SetLinkSubitems(nullptr) erases the caller from this item's
  // FLinkParents.
  for (TTBCustomItem* linkParent : std::vector<TTBCustomItem*>(FLinkParents))
    if (linkParent->FLinkSubitems == this)
      linkParent->SetLinkSubitems(nullptr);
  delete FActionLink;
  FActionLink = nullptr;
  delete FSubMenuImagesChangeLink;
  FSubMenuImagesChangeLink = nullptr;
  delete FImagesChangeLink;
  FImagesChangeLink = nullptr;
}

TTBCustomItem* TTBCustomItem::GetItem(int Index) const
{
  if (Index < 0 || Index >= Count())
    IndexError();
  return FItems[size_t(Index)];
}

bool TTBCustomItem::IsAncestorOrSelf(const TTBCustomItem* AItem) const
{
  for (const TTBCustomItem* p = this; p; p = p->FParent)
    if (p == AItem)
      return true;
  return false;
}

// Needs an item without a parent and Index from 0 to Count inclusive. The item stays inserted even
// if a callback throws; the catch only keeps the begin and end update pair matched.
void TTBCustomItem::Insert(int Index, TTBCustomItem* AItem)
{
  if (AItem->FParent)
    throw ETBItemError(STBToolbarItemReinserted);
  if (Index < 0 || Index > Count())
    IndexError();
  // An item inside its own subtree would make every walk of the tree endless.
  if (IsAncestorOrSelf(AItem))
    throw ETBItemError(STBToolbarItemCircular);
  FItems.insert(FItems.begin() + Index, AItem);
  AItem->FParent = this;
  NotifyChange(tbicSubitemsBeginUpdate, -1, nullptr);
  try {
    NotifyChange(tbicInserted, Index, AItem);
    // Runs after FParent is set, so an item that inherits options takes them from its new parent.
    AItem->UpdateEffectiveOptions();
  } catch (...) {
    NotifyChange(tbicSubitemsEndUpdate, -1, nullptr);
    throw;
  }
  NotifyChange(tbicSubitemsEndUpdate, -1, nullptr);
}

// Listeners hear tbicDeleting while the child is still at Index. The child is unlinked but not
// freed; the caller owns it from then on.
void TTBCustomItem::Delete(int Index)
{
  if (Index < 0 || Index >= Count())
    IndexError();
  TTBCustomItem* child = FItems[size_t(Index)];
  NotifyChange(tbicDeleting, Index, child);
  child->FParent = nullptr;
  FItems.erase(FItems.begin() + Index);
}

int TTBCustomItem::IndexOf(TTBCustomItem* AItem) const
{
  for (int i = 0; i < Count(); ++i)
    if (FItems[size_t(i)] == AItem)
      return i;
  return -1;
}

void TTBCustomItem::Remove(TTBCustomItem* AItem)
{
  int i = IndexOf(AItem);
  if (i >= 0)
    Delete(i);
}

// NewIndex is checked against the count before the delete. That range equals the 0 to Count-1 that
// Insert allows once the child is out. The outer update pair makes the Delete and the Insert reach
// views as one batch.
void TTBCustomItem::Move(int CurIndex, int NewIndex)
{
  if (CurIndex == NewIndex)
    return;
  if (NewIndex < 0 || NewIndex >= Count())
    IndexError();
  TTBCustomItem* child = GetItem(CurIndex);
  NotifyChange(tbicSubitemsBeginUpdate, -1, nullptr);
  try {
    Delete(CurIndex);
    Insert(NewIndex, child);
  } catch (...) {
    NotifyChange(tbicSubitemsEndUpdate, -1, nullptr);
    throw;
  }
  NotifyChange(tbicSubitemsEndUpdate, -1, nullptr);
}

// Each child's destructor takes it out of FItems, so the list ends empty.
void TTBCustomItem::Clear()
{
  for (int i = Count() - 1; i >= 0; --i)
    delete FItems[size_t(i)];
}

// A live record just has its count raised. Records with Count 0, still waiting to be swept, are
// skipped, so registering again after unregistering adds a fresh record. The procedure is still
// called once per change whatever its count.
void TTBCustomItem::RegisterNotification(TTBItemChangedProc Notify)
{
  for (TNotification& n : FNotifyList)
    if (n.Count > 0 && n.Proc == Notify) {
      ++n.Count;
      return;
    }
  FNotifyList.push_back({Notify, 1});
}

void TTBCustomItem::UnregisterNotification(TTBItemChangedProc Notify)
{
  for (size_t i = 0; i < FNotifyList.size(); ++i) {
    TNotification& n = FNotifyList[i];
    if (n.Count > 0 && n.Proc == Notify) {
      // While a delivery runs, the record only drops to Count 0 and DeliverNotification sweeps it
      // later. An unknown procedure is ignored.
      if (--n.Count == 0 && FDelivering == 0)
        FNotifyList.erase(FNotifyList.begin() + long(i));
      return;
    }
  }
}

void TTBCustomItem::NotifyChange(TTBItemChangedAction Action, int Index, TTBCustomItem* Item)
{
  RelayNotification(this, this, 0, Action, Index, Item);
}

// Children of an inline group appear in its parent's view, so the group's change goes on to its
// parent, and likewise through link parents that are inline groups. Ancestor becomes the item
// first relayed from and stays fixed above it, so callbacks learn which item changed. Ancestors
// hear the change before this item's own callbacks.
void TTBCustomItem::RelayNotification(TTBCustomItem* RelayRoot, TTBCustomItem* Ancestor, int Depth,
                                      TTBItemChangedAction Action, int Index, TTBCustomItem* Item)
{
  auto relayFrom = [&](TTBCustomItem* P) {
    if ((P->FItemStyle & tbsfInlineGroup) && P->FParent && Depth <= MaxRelayDepth) {
      TTBCustomItem* ancestor = Ancestor == RelayRoot ? P : Ancestor;
      P->FParent->RelayNotification(P->FParent, ancestor, Depth + 1, Action, Index, Item);
    }
  };
  relayFrom(this);
  // Iterates a copy because callbacks reached through the relay may change FLinkParents. The
  // parent is skipped since relayFrom(this) has already covered it.
  for (TTBCustomItem* p : std::vector<TTBCustomItem*>(FLinkParents))
    if (p != FParent)
      relayFrom(p);
  DeliverNotification(Ancestor, Action, Index, Item);
}

void TTBCustomItem::DeliverNotification(TTBCustomItem* Ancestor, TTBItemChangedAction Action, int Index,
                                        TTBCustomItem* Item)
{
  // Records are never removed while a delivery runs (only marked), so a
  // callback may unregister itself or any other without one being skipped.
  ++FDelivering;
  try {
    // Indexes and rereads size() on each pass, because a callback may register more records and
    // the vector may reallocate. Records added during a delivery are called in that same delivery.
    for (size_t i = 0; i < FNotifyList.size(); ++i) {
      if (FNotifyList[i].Count <= 0)
        continue;
      // Copies the procedure before calling it, since the record may move if the callback
      // registers another.
      TTBItemChangedProc proc = FNotifyList[i].Proc;
      proc(Ancestor, Ancestor != this, Action, Index, Item);
    }
  } catch (...) {
    --FDelivering;
    throw;
  }
  // Dead records are swept only when the outermost delivery ends. Nested deliveries arise when
  // callbacks cause further changes.
  if (--FDelivering == 0)
    std::erase_if(FNotifyList, [](const TNotification& n) { return n.Count <= 0; });
}

// The change goes to the parent's callbacks with this item as Item; an item without a parent
// reports nothing.
void TTBCustomItem::ItemChanged(bool Resize)
{
  if (FParent)
    FParent->NotifyChange(Resize ? tbicInvalidateAndResize : tbicInvalidate, -1, this);
}

void TTBCustomItem::FirePopup(TTBCustomItem* FromItem, bool FromLink)
{
  if (OnPopup)
    OnPopup(FromItem, FromLink);
  // A split button's popup only opens the menu; any other item counts opening it as a click.
  if (!(FItemStyle & tbsfSplitButton))
    Click();
}

TTBItemViewer* TTBCustomItem::CreateViewer(TTBView* AView, int InlineDepth)
{
  return new TTBItemViewer(AView, this, InlineDepth);
}

void TTBCustomItem::Click()
{
  if (!FEnabled)
    return;
  // AutoCheck toggles the item itself unless the action link already handles AutoCheck.
  if (FAutoCheck && (!FActionLink || !FActionLink->IsAutoCheckLinked()))
    SetChecked(!FChecked);
  TBasicAction* action = Action();
  // When OnClick is empty, there is no action, or OnClick is the action's own OnExecute, the link
  // executes the action at run time and returns, so the handler does not run twice. At design
  // time, or without a link, OnClick runs directly.
  if (!OnClick || !action || OnClick == action->OnExecute) {
    if (!ComponentState().Contains(csDesigning) && FActionLink) {
      FActionLink->Execute(this);
      return;
    }
  }
  if (OnClick)
    OnClick(this);
}

void TTBCustomItem::RefreshFromAction()
{
  if (FActionLink)
    FActionLink->Update();
}

// Searches depth first in pre-order: each child's own shortcut is tested before its subtree, and
// the first match wins. TopmostParent is the top-level child above the match, or null when the
// match is a direct child. The count starts at 1 when the top list itself is reached through a
// link.
TTBCustomItem* TTBCustomItem::FindShortCutItem(TShortCut AShortCut, TTBCustomItem*& TopmostParent)
{
  struct Search {
    TShortCut Key;
    TTBCustomItem* In(TTBCustomItem* Item, int Hops)
    {
      if (Item->FLinkSubitems) {
        // Hops is passed by value, so each branch gets its own 25 jumps.
        if (++Hops > MaxLinkHops)
          return nullptr;
        Item = Item->FLinkSubitems;
      }
      for (TTBCustomItem* child : std::vector<TTBCustomItem*>(Item->FItems)) {
        if (child->FShortCut == Key)
          return child;
        if (TTBCustomItem* found = In(child, Hops))
          return found;
      }
      return nullptr;
    }
  } search{AShortCut};
  TopmostParent = nullptr;
  TTBCustomItem* list = GetItemList();
  for (TTBCustomItem* child : std::vector<TTBCustomItem*>(list->FItems)) {
    if (child->FShortCut == AShortCut)
      return child;
    if (TTBCustomItem* found = search.In(child, list == this ? 0 : 1)) {
      TopmostParent = child;
      return found;
    }
  }
  return nullptr;
}

// Walks down from this item as opening each menu would. At each level it refreshes the children
// from their actions and fires the popups, which may rebuild children, then searches again from
// that level. A disabled item on the way ends the walk with false. An exception from a popup or
// the click goes to the application handler, and the key still counts as handled.
bool TTBCustomItem::IsShortCut(const TWMKey& Message)
{
  TShortCut key = ::ShortCut(Message.CharCode, KeyDataToShiftState(Message.KeyData));
  bool designing = ComponentState().Contains(csDesigning);
  // OnPopup handlers may change the tree under the search; a second miss
  // after a restart ends it, so handlers that keep doing so cannot loop it.
  for (int attempt = 0; attempt < 2; ++attempt) {
    TTBCustomItem* container = nullptr;
    if (!FindShortCutItem(key, container))
      return false;
    TTBCustomItem* current = this;
    for (;;) {
      if (!current->FEnabled)
        return false;
      if (!designing) {
        TTBCustomItem* list = current->GetItemList();
        for (TTBCustomItem* child : std::vector<TTBCustomItem*>(list->FItems))
          child->RefreshFromAction();
      }
      // Inline groups never open as menus, so no popup is fired for them.
      if (!(current->FItemStyle & tbsfInlineGroup)) {
        try {
          if (current->FLinkSubitems)
            current->FLinkSubitems->FirePopup(current, true);
          current->FirePopup(current, false);
        } catch (...) {
          Application()->HandleException(this);
        }
      }
      TTBCustomItem* next = nullptr;
      TTBCustomItem* match = current->FindShortCutItem(key, next);
      // The popups changed the tree and the match is gone, so the whole search runs again, at most
      // twice in all.
      if (!match)
        break;  // restart from the top
      if (next) {
        current = next;
        continue;
      }
      if (!match->FEnabled)
        return false;
      try {
        match->Click();
      } catch (...) {
        Application()->HandleException(this);
      }
      return true;
    }
  }
  return false;
}

TBasicAction* TTBCustomItem::Action() const { return FActionLink ? FActionLink->Action() : nullptr; }

// A null action drops the link. Otherwise the link is made once and reused, and the action's
// properties are taken with CheckDefaults true while the action is still loading. The free
// notification lets Notification clear the action when it is freed.
void TTBCustomItem::SetAction(TBasicAction* Value)
{
  if (!Value) {
    delete FActionLink;
    FActionLink = nullptr;
    return;
  }
  if (!FActionLink)
    FActionLink = NewActionLink();
  FActionLink->SetAction(Value);
  FActionLink->OnChange = TNotifyEvent(this, &TTBCustomItem::DoActionChange);
  ActionChange(Value, Value->ComponentState().Contains(csLoading));
  Value->FreeNotification(this);
}

TTBCustomItemActionLink* TTBCustomItem::NewActionLink() { return new TTBCustomItemActionLink(this); }

// Changes from anything but the current action are ignored.
void TTBCustomItem::DoActionChange(TObject* Sender)
{
  if (Sender == Action())
    ActionChange(Sender, false);
}

void TTBCustomItem::ActionChange(TObject* Sender, bool CheckDefaults)
{
  // Only a TCustomAction carries properties to take; other actions change nothing.
  if (auto* action = dynamic_cast<TCustomAction*>(Sender))
    TakeActionProperties(*this, *action, CheckDefaults);
}

void TTBCustomItem::Loaded()
{
  TComponent::Loaded();
  // Takes the action's properties again after streaming, with CheckDefaults true.
  if (TBasicAction* action = Action())
    ActionChange(action, true);
}

void TTBCustomItem::SetCaption(const std::string& Value)
{
  if (FCaption == Value)
    return;
  FCaption = Value;
  ItemChanged(true);
}

// Checking an item unchecks the others in its group; unchecking touches no sibling, so this cannot
// recurse.
void TTBCustomItem::SetChecked(bool Value)
{
  if (FChecked == Value)
    return;
  FChecked = Value;
  ItemChanged(false);
  if (Value)
    UncheckGroupSiblings();
}

void TTBCustomItem::UncheckGroupSiblings()
{
  // Group index 0 means no group.
  if (FGroupIndex == 0 || !FParent)
    return;
  for (TTBCustomItem* sibling : std::vector<TTBCustomItem*>(FParent->FItems))
    if (sibling != this && sibling->FGroupIndex == FGroupIndex)
      sibling->SetChecked(false);
}

void TTBCustomItem::SetDisplayMode(TTBItemDisplayMode Value)
{
  if (FDisplayMode == Value)
    return;
  FDisplayMode = Value;
  ItemChanged(true);
}

void TTBCustomItem::SetEnabled(bool Value)
{
  if (FEnabled == Value)
    return;
  FEnabled = Value;
  AfterEnabledChange();
}

// A checked item that joins a group unchecks that group's other members.
void TTBCustomItem::SetGroupIndex(int Value)
{
  if (FGroupIndex == Value)
    return;
  FGroupIndex = Value;
  if (FChecked)
    UncheckGroupSiblings();
}

void TTBCustomItem::SetImageIndex(int Value)
{
  if (FImageIndex == Value)
    return;
  // Every negative index hides the image, so the room for it changes only
  // when the image appears or disappears.
  bool resize = (FImageIndex >= 0) != (Value >= 0);
  FImageIndex = Value;
  ItemChanged(resize);
}

void TTBCustomItem::SetVisible(bool Value)
{
  if (FVisible == Value)
    return;
  FVisible = Value;
  ItemChanged(true);
}

// Reports a size change when either list is missing or their sizes differ; 16x16 to 16x16 reports
// none. The old list is unregistered, the link is freed when no new list is given and made once
// otherwise, and the new list's size is recorded so ImageListChanged can compare later.
bool TTBCustomItem::SwapImageList(TCustomImageList* Value, TCustomImageList*& Field, TTBImageChangeLink*& Link,
                                  void (TTBCustomItem::*OnChange)(TObject*))
{
  TCustomImageList* old = Field;
  bool sizeChanged = !old || !Value || old->Width() != Value->Width() || old->Height() != Value->Height();
  if (old) {
    if (Link)
      old->UnRegisterChanges(Link);
    old->RemoveFreeNotification(this);
  }
  Field = Value;
  if (!Value) {
    delete Link;
    Link = nullptr;
    return sizeChanged;
  }
  if (!Link) {
    Link = new TTBImageChangeLink;
    Link->OnChange = TNotifyEvent(this, OnChange);
  }
  Link->FLastWidth = Value->Width();
  Link->FLastHeight = Value->Height();
  Value->RegisterChanges(Link);
  Value->FreeNotification(this);
  return sizeChanged;
}

// Does not unregister from the list, since it is already being freed.
bool TTBCustomItem::ForgetImageList(TCustomImageList*& Field, TTBImageChangeLink*& Link)
{
  Field = nullptr;
  delete Link;
  Link = nullptr;
  return true;
}

void TTBCustomItem::SetImages(TCustomImageList* Value)
{
  if (FImages == Value)
    return;
  ItemChanged(SwapImageList(Value, FImages, FImagesChangeLink, &TTBCustomItem::ImageListChanged));
}

// Submenu images affect the children's views rather than this item's size, so the item's own
// callbacks hear of it.
void TTBCustomItem::SetSubMenuImages(TCustomImageList* Value)
{
  if (FSubMenuImages == Value)
    return;
  SwapImageList(Value, FSubMenuImages, FSubMenuImagesChangeLink, &TTBCustomItem::SubMenuImageListChanged);
  NotifyChange(tbicSubMenuImagesChanged, -1, nullptr);
}

// Resizes only when the size differs from the last one recorded: 16x16 to 24x24 resizes, while new
// content at the same size only repaints.
void TTBCustomItem::ImageListChanged(TObject*)
{
  if (!FImages || !FImagesChangeLink)
    return;
  bool resize = FImages->Width() != FImagesChangeLink->FLastWidth || FImages->Height() != FImagesChangeLink->FLastHeight;
  FImagesChangeLink->FLastWidth = FImages->Width();
  FImagesChangeLink->FLastHeight = FImages->Height();
  ItemChanged(resize);
}

void TTBCustomItem::SubMenuImageListChanged(TObject*)
{
  if (!FSubMenuImages || !FSubMenuImagesChangeLink)
    return;
  FSubMenuImagesChangeLink->FLastWidth = FSubMenuImages->Width();
  FSubMenuImagesChangeLink->FLastHeight = FSubMenuImages->Height();
  NotifyChange(tbicSubMenuImagesChanged, -1, nullptr);
}

void TTBCustomItem::SetInheritOptions(bool Value)
{
  if (FInheritOptions == Value)
    return;
  FInheritOptions = Value;
  UpdateEffectiveOptions();
}

void TTBCustomItem::SetMaskOptions(TTBItemOptions Value)
{
  if (FMaskOptions == Value)
    return;
  FMaskOptions = Value;
  UpdateEffectiveOptions();
}

void TTBCustomItem::SetOptions(TTBItemOptions Value)
{
  // Normalized before the comparison, so a value that normalizes to the current options changes
  // nothing.
  Value = NormalizeOptions(Value);
  if (FOptions == Value)
    return;
  FOptions = Value;
  UpdateEffectiveOptions();
}

// Effective options are the parent's effective options without tboDefault, minus MaskOptions, OR
// the item's own options, then normalized. For example, a parent with tboToolbarStyle|tboDefault
// and an empty mask and options gives tboToolbarStyle. Only layout options trigger a resize.
// Inheriting children are updated in turn, and the walk stops where nothing changes.
void TTBCustomItem::UpdateEffectiveOptions()
{
  TTBItemOptions inherited = (FInheritOptions && FParent) ? TTBItemOptions(FParent->FEffectiveOptions & ~tboDefault) : 0;
  TTBItemOptions value = NormalizeOptions(TTBItemOptions((inherited & ~FMaskOptions) | FOptions));
  if (value == FEffectiveOptions)
    return;
  TTBItemOptions changed = value ^ FEffectiveOptions;
  FEffectiveOptions = value;
  if (changed & LayoutOptions)
    ItemChanged(true);
  for (TTBCustomItem* child : std::vector<TTBCustomItem*>(FItems))
    if (child->FInheritOptions)
      child->UpdateEffectiveOptions();
}

void TTBCustomItem::SetLinkSubitems(TTBCustomItem* Value)
{
  // Linking an item to itself counts as no link.
  if (Value == this)
    Value = nullptr;
  if (FLinkSubitems == Value)
    return;
  if (FLinkSubitems) {
    std::erase(FLinkSubitems->FLinkParents, this);
    FLinkSubitems->RemoveFreeNotification(this);
  }
  FLinkSubitems = Value;
  if (Value) {
    Value->FLinkParents.push_back(this);
    Value->FreeNotification(this);
  }
  // The children this item shows have changed, so its own callbacks are told.
  NotifyChange(tbicSubitemsChanged, -1, nullptr);
}

// Clears each reference to a component that is being freed: the first matching link parent, the
// action, either image list, and the linked item.
void TTBCustomItem::Notification(TComponent* AComponent, TOperation Operation)
{
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove)
    return;
  for (auto it = FLinkParents.begin(); it != FLinkParents.end(); ++it)
    if (static_cast<TComponent*>(*it) == AComponent) {
      FLinkParents.erase(it);
      break;
    }
  if (AComponent == Action())
    SetAction(nullptr);
  // A list being freed is only a component by now: let go of it without
  // calling into it.
  if (AComponent == FImages)
    ItemChanged(ForgetImageList(FImages, FImagesChangeLink));
  if (AComponent == FSubMenuImages) {
    ForgetImageList(FSubMenuImages, FSubMenuImagesChangeLink);
    NotifyChange(tbicSubMenuImagesChanged, -1, nullptr);
  }
  if (AComponent == FLinkSubitems)
    SetLinkSubitems(nullptr);
}

void TTBCustomItem::GetChildren(TGetChildProc Proc, TComponent*)
{
  for (TTBCustomItem* child : std::vector<TTBCustomItem*>(FItems))
    Proc(child);
}

// A child not found is ignored; an Order outside the range makes Move throw.
void TTBCustomItem::SetChildOrder(TComponent* Child, int Order)
{
  for (int i = 0; i < Count(); ++i)
    if (static_cast<TComponent*>(FItems[size_t(i)]) == Child) {
      Move(i, Order);
      return;
    }
}

std::string TTBCustomItem::GetShortCutText() const
{
  // Text after the first TAB: "Open\tCtrl+O" gives "Ctrl+O".
  size_t tab = FCaption.find('\t');
  return tab == std::string::npos ? std::string() : FCaption.substr(tab + 1);
}

// Children of a root that belongs to a toolbar or popup menu report that component, so streaming
// stores them under it; deeper items report their parent item.
TComponent* TTBCustomItem::GetParentComponent() const
{
  if (FParent && FParent->FParentComponent)
    return FParent->FParentComponent;
  return FParent;
}

// Always detaches first; a value that is neither an item nor an ITBItems holder leaves the item
// without a parent.
void TTBCustomItem::SetParentComponent(TComponent* Value)
{
  if (FParent)
    FParent->Remove(this);
  if (auto* item = dynamic_cast<TTBCustomItem*>(Value))
    item->Add(this);
  else if (auto* container = dynamic_cast<ITBItems*>(Value))
    container->GetItems()->Add(this);
}

void TTBCustomItem::SetRootParentComponent(TComponent* Value) { FParentComponent = Value; }

void TTBCustomItem::SetName(const std::string& NewName)
{
  if (Name() == NewName)
    return;
  TComponent::SetName(NewName);
  if (FParent)
    FParent->NotifyChange(tbicNameChanged, -1, this);
}

// Subclasses.

TTBSubmenuItem::TTBSubmenuItem(TComponent* AOwner) : TTBCustomItem(AOwner)
{
  SetItemStyle(ItemStyle() | tbsfOpensSubmenu);
}

TTBGroupItem::TTBGroupItem(TComponent* AOwner) : TTBCustomItem(AOwner)
{
  SetItemStyle(TTBItemFlags((ItemStyle() | tbsfInlineGroup) & ~tbsfCanSelect));
}

TTBSeparatorItem::TTBSeparatorItem(TComponent* AOwner) : TTBCustomItem(AOwner)
{
  SetItemStyle(TTBItemFlags((ItemStyle() & ~(tbsfCanSelect | tbsfRepaintOnSelect | tbsfRepaintOnHover)) |
                            tbsfIsSeparator | tbsfPassClicks));
}

TTBItemViewer* TTBSeparatorItem::CreateViewer(TTBView* AView, int InlineDepth)
{
  return new TTBSeparatorItemViewer(AView, this, InlineDepth);
}

void TTBSeparatorItem::SetBlank(bool Value)
{
  if (FBlank == Value)
    return;
  FBlank = Value;
  ItemChanged(false);
}

TTBControlItem::TTBControlItem(TComponent* AOwner) : TTBCustomItem(AOwner)
{
  SetItemStyle(TTBItemFlags((ItemStyle() & ~tbsfCanSelect) | tbsfPassClicks));
}

TTBControlItem::TTBControlItem(TComponent* AOwner, TControl* AControl) : TTBControlItem(AOwner)
{
  SetControl(AControl);
}

TTBControlItem::~TTBControlItem()
{
  // Controls marked csAncestor are not freed. FControl is cleared before the delete, so the
  // removal notice the control sends while being freed finds no match in Notification.
  if (FControl && !FControl->ComponentState().Contains(csAncestor)) {
    TControl* control = FControl;
    FControl = nullptr;
    delete control;
  }
}

void TTBControlItem::SetControl(TControl* Value)
{
  if (FControl == Value)
    return;
  FControl = Value;
  if (Value)
    Value->FreeNotification(this);
  ItemChanged(true);
}

void TTBControlItem::Notification(TComponent* AComponent, TOperation Operation)
{
  TTBCustomItem::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FControl)
    SetControl(nullptr);
}
