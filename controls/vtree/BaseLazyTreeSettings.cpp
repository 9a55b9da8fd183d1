// Published settings of the engine and the side effects of option, colour and
// scroll-bar changes.
#include "controls/vtree/BaseLazyTree.h"
#include "controls/vtree/LazyTreeErrors.h"
#include "controls/vtree/LazyTreeHeader.h"
#include "platform/classes/Messages.h"
#include "platform/classes/forms/Form.h"
#include "platform/classes/menus/PopupMenu.h"
#include "controls/vtree/SharedResources.h"
#include "platform/classes/graphics/CustomImageList.h"

namespace {

// True while the component's state holds csLoading; the setters below use it to hold back redraws,
// bitmap rebuilds and node rebuilds until loading has finished.
bool FormLoading(const TComponent* C)
{
  return C->ComponentState().Contains(csLoading);
}

}  // namespace

void TBaseLazyTree::SetDefaultNodeHeight(unsigned Value)
{
  // A height of 0 becomes 18 and anything above 65535 is cut to 65535, so the value always fits
  // the 16-bit NodeHeight given to the root below; for example, 70000 is stored as 65535.
  if (Value == 0)
    Value = 18;
  if (Value > 65535)
    Value = 65535;
  if (Value == FDefaultNodeHeight)
    return;
  HaltCacheValidation();
  // The difference is taken in 64 bits so that a smaller height gives a negative step instead of
  // wrapping. For example, 24 to 18 gives -6, and the root's SubtreeHeight drops by 6.
  std::int64_t diff = std::int64_t(Value) - std::int64_t(FDefaultNodeHeight);
  FDefaultNodeHeight = Value;
  ChangeStates({tsNeedScale}, {});
  FRoot->SubtreeHeight = std::uint32_t(std::int64_t(FRoot->SubtreeHeight) + diff);
  FRoot->NodeHeight = std::uint16_t(Value);
  MarkCacheStale();
  // Cache validation, scroll bars, bringing the focused node into view and the repaint need a live
  // window outside an update and outside loading. Otherwise the cache is only marked stale.
  if (!IsUpdating() && HasWindow() && !FormLoading(this)) {
    RequestCacheValidation();
    UpdateScrollBars(true);
    if (FFocusedNode)
      BringNodeIntoView(FFocusedNode, HasSelectionOption(toCenterScrollIntoView), true);
    Invalidate();
  }
}

void TBaseLazyTree::SetIndent(unsigned Value)
{
  if (Value == FIndent)
    return;
  FIndent = Value;
  if (!FormLoading(this) && !IsUpdating() && HasWindow()) {
    UpdateScrollBars(true);
    Invalidate();
  }
}

void TBaseLazyTree::SetMargin(int Value)
{
  if (Value == FMargin)
    return;
  FMargin = Value;
  if (HasWindow() && !FormLoading(this))
    Invalidate();
}

void TBaseLazyTree::SetTextMargin(int Value)
{
  if (Value == FTextMargin)
    return;
  FTextMargin = Value;
  if (HasWindow() && !FormLoading(this))
    Invalidate();
}

void TBaseLazyTree::SetAnimationDuration(unsigned Value)
{
  // An unchanged duration leaves an animation switched on or off by hand.
  if (Value == FAnimationDuration)
    return;
  // A nonzero duration adds toAnimatedToggle to the animation options and zero removes it. For
  // example, 200 switches animated toggling on and a later 0 switches it off.
  FAnimationDuration = Value;
  TLTAnimationOptions a = FOptions->AnimationOptions();
  FOptions->SetAnimationOptions(Value ? a + toAnimatedToggle : a - toAnimatedToggle);
}

void TBaseLazyTree::SetAlignment(TAlignment Value)
{
  if (Value == FAlignment)
    return;
  FAlignment = Value;
  if (HasWindow() && !FormLoading(this))
    Invalidate();
}

void TBaseLazyTree::SetButtonStyle(TLTButtonStyle Value)
{
  if (Value == FButtonStyle)
    return;
  FButtonStyle = Value;
  if (!FormLoading(this)) {
    // Button style and fill mode rebuild with (true, false), line style with (false, true). All
    // three rebuild even without a window while not loading; only the repaint needs the window.
    PrepareButtonBitmaps(true, false);
    if (HasWindow())
      Invalidate();
  }
}

void TBaseLazyTree::SetButtonFillMode(TLTButtonFillMode Value)
{
  if (Value == FButtonFillMode)
    return;
  FButtonFillMode = Value;
  if (!FormLoading(this)) {
    PrepareButtonBitmaps(true, false);
    if (HasWindow())
      Invalidate();
  }
}

void TBaseLazyTree::SetLineStyle(TLTLineStyle Value)
{
  if (Value == FLineStyle)
    return;
  FLineStyle = Value;
  if (!FormLoading(this)) {
    PrepareButtonBitmaps(false, true);
    if (HasWindow())
      Invalidate();
  }
}

void TBaseLazyTree::SetLineMode(TLTLineMode Value)
{
  if (Value == FLineMode)
    return;
  FLineMode = Value;
  if (HasWindow() && !FormLoading(this))
    Invalidate();
}

void TBaseLazyTree::SetNodeAlignment(TLTNodeAlignment Value)
{
  if (Value == FNodeAlignment)
    return;
  FNodeAlignment = Value;
  if (HasWindow() && !FormLoading(this))
    Invalidate();
}

void TBaseLazyTree::SetSelectionCurveRadius(int Value)
{
  if (Value == FSelectionCurveRadius)
    return;
  FSelectionCurveRadius = Value;
  if (HasWindow() && !FormLoading(this))
    Invalidate();
}

void TBaseLazyTree::SetCheckImageKind(TCheckImageKind Value)
{
  if (Value == FCheckImageKind)
    return;
  FCheckImageKind = Value;
  // Unlike the other look setters, the check image kind also waits for an update to end before it
  // repaints.
  if (HasWindow() && !IsUpdating() && !FormLoading(this))
    Invalidate();
}

TCustomImageList* TBaseLazyTree::CheckImages() const
{
  // With ckCustom the tree's own list is returned as it stands, which is null when none was set;
  // every other kind comes from SharedCheckImages.
  if (FCheckImageKind == ckCustom)
    return FCustomCheckImages;
  return SharedCheckImages(FCheckImageKind);
}

void TBaseLazyTree::ReplaceImageList(TCustomImageList*& Field, TCustomImageList* Value, TChangeLink& Link)
{
  // This is shared by the three image setters. Field is the member being replaced and Link is its
  // change link, so each list slot keeps its own registration.
  if (Value == Field)
    return;
  // A list in use tells the tree when it goes, so that no freed list is drawn.
  if (Field && !UsesImageList(Field, &Field))
    RemoveFreeNotification(Field);
  // The link leaves the old list before the field changes, so the old list no longer calls
  // ImageListChange on this tree.
  if (Link.Sender())
    Link.Sender()->UnRegisterChanges(&Link);
  Field = Value;
  if (Value) {
    FreeNotification(Value);
    // A change of the pictures in the list shows at once.
    Link.OnChange = TNotifyEvent(this, &TBaseLazyTree::ImageListChange);
    Value->RegisterChanges(&Link);
  }
  if (HasWindow())
    Invalidate();
}

void TBaseLazyTree::ImageListChange(TObject*)
{
  if (!FDestroying && HasWindow())
    Invalidate();
}

bool TBaseLazyTree::UsesImageList(TCustomImageList* List, TCustomImageList* const* Except) const
{
  // Except skips the slot being replaced. If FImages and FStateImages both hold list L, replacing
  // FImages finds L still in FStateImages, so its free notification stays.
  for (TCustomImageList* const* field : {&FImages, &FStateImages, &FCustomCheckImages})
    if (field != Except && *field == List)
      return true;
  return FHeader && FHeader->Images() == List;
}

void TBaseLazyTree::SetImages(TCustomImageList* Value)
{
  ReplaceImageList(FImages, Value, FImagesLink);
}

void TBaseLazyTree::SetStateImages(TCustomImageList* Value)
{
  ReplaceImageList(FStateImages, Value, FStateImagesLink);
}

void TBaseLazyTree::SetCustomCheckImages(TCustomImageList* Value)
{
  ReplaceImageList(FCustomCheckImages, Value, FCustomCheckImagesLink);
}

void TBaseLazyTree::Notification(TComponent* AComponent, TOperation Operation)
{
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != opRemove || !AComponent)
    return;
  bool forgot = false;
  // The loop does not stop at the first match, because one list may fill several slots and each
  // must be cleared.
  for (TCustomImageList** field : {&FImages, &FStateImages, &FCustomCheckImages})
    if (*field && static_cast<TComponent*>(*field) == AComponent) {
      *field = nullptr;
      forgot = true;
    }
  // A tree set to ckCustom whose custom list is now gone falls back to ckLightCheck, so
  // CheckImages does not hand out a null custom list.
  if (forgot && !FCustomCheckImages && FCheckImageKind == ckCustom)
    FCheckImageKind = ckLightCheck;
  // The header's image list and popup menu are dropped the same way, through the header's setters.
  if (FHeader && FHeader->Images() && static_cast<TComponent*>(FHeader->Images()) == AComponent) {
    FHeader->SetImages(nullptr);
    forgot = true;
  }
  if (FHeader && FHeader->PopupMenu() && static_cast<TComponent*>(FHeader->PopupMenu()) == AComponent) {
    FHeader->SetPopupMenu(nullptr);
    forgot = true;
  }
  if (forgot && !FDestroying && HasWindow())
    Invalidate();
}

void TBaseLazyTree::SetNodeDataSize(int Value)
{
  // Every value below -1 is stored as -1, so -5 and -1 are the same setting.
  if (Value < -1)
    Value = -1;
  if (Value == FNodeDataSize)
    return;
  // Nodes of a read-only tree cannot be made again: records of the old size
  // would be read and written as the new size.
  if (ReadOnly() && FRoot->FirstChildNode)
    return;
  FNodeDataSize = Value;
  if (!FormLoading(this) && !ComponentState().Contains(csDesigning)) {
    // Every node is made again with records of the new size.
    Cardinal count = FRoot->ChildCount;
    // The root count is read before ClearTree so that the same number of root nodes comes back. A
    // tree with 5 roots is cleared and then gets 5 again.
    ClearTree();
    SetRootNodeCount(count);
  }
}

void TBaseLazyTree::SetFocusedNode(PLazyNode Value)
{
  // Focusing the root counts as focusing nothing. DoFocusChange fires only when DoFocusNode
  // reports that the focus moved.
  if (Value == FRoot)
    Value = nullptr;
  if (Value == FFocusedNode)
    return;
  if (DoFocusNode(Value, true))
    DoFocusChange(FFocusedNode, FFocusedColumn);
}

void TBaseLazyTree::SetFocusedColumn(TColumnIndex Value)
{
  if (Value == FFocusedColumn)
    return;
  // DoFocusChanging gets the same node as old and new, so only the column move can be vetoed;
  // after a veto nothing changes.
  if (!DoFocusChanging(FFocusedNode, FFocusedNode, FFocusedColumn, Value))
    return;
  // The editor belongs to the old cell.
  CancelEditNode();
  FFocusedColumn = Value;
  if (FFocusedNode) {
    // Scrolling needs a window, but the repaint and the change event run either way. The last
    // argument is off under toDisableAutoscrollOnFocus.
    if (HasWindow())
      BringNodeIntoView(FFocusedNode, HasSelectionOption(toCenterScrollIntoView),
                        !HasAutoOption(toDisableAutoscrollOnFocus));
    RepaintNode(FFocusedNode);
  }
  DoFocusChange(FFocusedNode, FFocusedColumn);
}

void TBaseLazyTree::SetDropTarget(PLazyNode Node, TDropMode Mode)
{
  // There is no early return for the same node, so calling again with only a new mode still
  // repaints it. A null node always gets dmNowhere.
  PLazyNode old = FDropTargetNode;
  FDropTargetNode = Node;
  FDropMode = Node ? Mode : dmNowhere;
  if (old)
    RepaintNode(old);
  if (Node)
    RepaintNode(Node);
}

void TBaseLazyTree::SetHotNode(PLazyNode Node)
{
  if (Node == FHotNode)
    return;
  PLazyNode old = FHotNode;
  FHotNode = Node;
  // DoHotChange is called on every change; the old and new hot nodes are repainted only under
  // toCheckSupport.
  DoHotChange(old, Node);
  if (HasMiscOption(toCheckSupport)) {
    if (old)
      RepaintNode(old);
    if (Node)
      RepaintNode(Node);
  }
}

void TBaseLazyTree::OptionsChanged(int Which, std::uint32_t OldBits, std::uint32_t NewBits)
{
  // The XOR leaves set only the bits that flipped. For example, old 0101 and new 0011 give 0110,
  // so only bits 1 and 2 count as changed. Which picks the group: 0 paint, 2 auto, 3 selection and
  // 4 misc; any other value does nothing.
  std::uint32_t changed = OldBits ^ NewBits;
  bool repaint = HasWindow() && !ComponentState().Contains(csLoading);
  switch (Which) {
    case 0:  // paint
      if (changed & (1u << toThemeAware)) {
        UpdateThemeState();
        PrepareButtonBitmaps(true, false);
        if (repaint)
          RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOERASE);
      } else if (repaint) {
        Invalidate();
      }
      break;
    case 2:  // auto
      if ((changed & (1u << toAutoSpanColumns)) && repaint)
        Invalidate();
      break;
    case 3:  // selection
      // toMultiSelect clears the selection when it flips either way. The two constraints clear it
      // only when they are switched on, since changed & NewBits keeps only bits that went from 0
      // to 1.
      if ((changed & (1u << toMultiSelect)) || ((changed & NewBits) & (1u << toLevelSelectConstraint)) ||
          ((changed & NewBits) & (1u << toSiblingSelectConstraint)))
        ClearSelection();
      // Turning extended focus off with a focused column above 0 goes through SetFocusedColumn, so
      // its veto, editor cancel and scrolling apply. The assignment after it then forces the main
      // column whenever extended focus is off, even while loading or without a window.
      if ((changed & (1u << toExtendedFocus)) && !(NewBits & (1u << toExtendedFocus)) && FFocusedColumn > 0 &&
          HasWindow()) {
        SetFocusedColumn(MainColumn());
        Invalidate();
      }
      if (!(NewBits & (1u << toExtendedFocus)))
        FFocusedColumn = MainColumn();
      break;
    case 4:  // misc
      if ((changed & (1u << toCheckSupport)) && repaint)
        Invalidate();
      if (changed & (1u << toAcceptOLEDrop))
        RegisterAsDropTarget((NewBits & (1u << toAcceptOLEDrop)) != 0);
      if ((changed & (1u << toFullRepaintOnResize)) && !ComponentState().Contains(csDesigning))
        RecreateWindowIfShown();
      break;
    default:
      break;
  }
}

void TBaseLazyTree::ColorsChanged(TLTColorIndex Index)
{
  // The tree line colour rebuilds the bitmaps even during an update or without a window. Only the
  // redraw waits for both.
  if (Index == TreeLineColor)
    PrepareButtonBitmaps(true, false);
  if (!HasWindow() || IsUpdating())
    return;
  // RDW_FRAME redraws the non-client frame where the border is drawn, and RDW_NOCHILDREN keeps
  // child windows out.
  if (Index == BorderColor)
    RedrawWindow(Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOERASE | RDW_NOCHILDREN);
  else
    Invalidate();
}

void TBaseLazyTree::ScrollBarSettingsChanged()
{
  // The check uses csLoading of the component itself rather than FormLoading, with the same
  // effect.
  if (HasWindow() && !ComponentState().Contains(csLoading))
    UpdateScrollBars(true);
}

// A tree on a disabled or hidden form cannot take the focus, whatever its own state.
bool TBaseLazyTree::CanFocus()
{
  bool result = TCustomControl::CanFocus();
  if (result && !ComponentState().Contains(csDesigning))
    if (TCustomForm* form = GetParentForm(this))
      result = form->Enabled() && form->Visible();
  return result;
}

void TBaseLazyTree::Assign(TPersistent* Source)
{
  auto* tree = dynamic_cast<TBaseLazyTree*>(Source);
  // A source that is not a tree, or a target with toReadOnly, is handed to the base class
  // unchanged.
  if (!tree || HasMiscOption(toReadOnly)) {
    TCustomControl::Assign(Source);
    return;
  }
  // The order of the published settings; the class library here has no
  // input-method settings and no parent direction, so those are not copied.
  SetAlign(tree->Align());
  SetAnchors(tree->Anchors());
  SetAutoScrollDelay(tree->FAutoScrollDelay);
  SetAutoScrollInterval(tree->FAutoScrollInterval);
  SetAutoSize(tree->AutoSize());
  SetBackground(tree->FBackground);
  SetBackgroundOffset(tree->FBackgroundOffsetX, tree->FBackgroundOffsetY);
  SetBevelEdges(tree->BevelEdges());
  SetBevelInner(tree->BevelInner());
  SetBevelKind(tree->BevelKind());
  SetBevelOuter(tree->BevelOuter());
  SetBevelWidth(tree->BevelWidth());
  SetBiDiMode(tree->BiDiMode());
  SetBorderStyle(tree->FBorderStyle);
  SetBorderWidth(tree->BorderWidth());
  SetChangeDelay(tree->FChangeDelay);
  SetCheckImageKind(tree->FCheckImageKind);
  SetColor(tree->Color());
  FColors->Assign(*tree->FColors);
  Constraints()->Assign(tree->Constraints());
  SetCtl3D(tree->Ctl3D());
  SetDefaultNodeHeight(tree->FDefaultNodeHeight);
  SetDefaultPasteMode(tree->FDefaultPasteMode);
  SetDragCursor(tree->DragCursor());
  SetDragImageKind(tree->FDragImageKind);
  SetDragKind(tree->DragKind());
  SetDragMode(tree->DragMode());
  SetEnabled(tree->Enabled());
  SetFont(tree->Font());
  FHeader->Assign(*tree->FHeader);
  SetHintAnimation(tree->FHintAnimation);
  SetHintMode(tree->FHintMode);
  SetHotCursor(tree->FHotCursor);
  SetImages(tree->FImages);
  SetIndent(tree->FIndent);
  SetMargin(tree->FMargin);
  SetNodeAlignment(tree->FNodeAlignment);
  // Each setter runs its own side effects in this order. SetNodeDataSize may rebuild the nodes
  // with this tree's old root count, before SetRootNodeCount sets the source's count.
  SetNodeDataSize(tree->FNodeDataSize);
  FOptions->Assign(*tree->FOptions);
  SetParentColor(tree->ParentColor());
  SetParentCtl3D(tree->ParentCtl3D());
  SetParentFont(tree->ParentFont());
  SetParentShowHint(tree->ParentShowHint());
  SetPopupMenu(tree->PopupMenu());
  SetRootNodeCount(tree->RootNodeCount());
  FScrollBarOptions->Assign(*tree->FScrollBarOptions);
  SetShowHint(tree->ShowHint());
  SetStateImages(tree->FStateImages);
  SetTabOrder(tree->TabOrder());
  SetTabStop(tree->TabStop());
  SetVisible(tree->Visible());
  SetSelectionCurveRadius(tree->FSelectionCurveRadius);
  SetSelectionBlendFactor(tree->FSelectionBlendFactor);
}
