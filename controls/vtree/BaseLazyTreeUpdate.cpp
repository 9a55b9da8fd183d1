// Lifecycle of the tree, the update bracket, delayed change and structure
// notices with their timers, and the tree-state set.
#include <cstdlib>

#include "controls/vtree/BaseLazyTree.h"
#include "controls/vtree/LazyTreeClipboardFormats.h"
#include "controls/vtree/LazyTreeDragImage.h"
#include "controls/vtree/LazyTreeDragManager.h"
#include "controls/vtree/LazyTreeRegistry.h"
#include "controls/vtree/LazyTreeErrors.h"
#include "controls/vtree/LazyTreeHeader.h"
#include "controls/vtree/SharedResources.h"
#include "platform/base/MulDiv.h"
#include "platform/classes/forms/Application.h"
#include "platform/base/ScopeGuard.h"
#include "platform/classes/Messages.h"
#include "platform/win/gdi/gdi.h"
#include "platform/win/win.h"

TBaseLazyTree::TBaseLazyTree(TComponent* AOwner) : TCustomControl(AOwner)
{
  TreeUnitSetup();
  SetControlStyle(TControlStyle{csCaptureMouse, csOpaque, csClickEvents, csDoubleClicks, csDisplayDragImage, csReflector});
  SetBounds(0, 0, 200, 100);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
  FOptions = TBaseLazyTree::CreateOptions();
  FScrollBarOptions = std::make_unique<TScrollBarOptions>(this);
  FColors = std::make_unique<TLTColors>(this);
  FHeader = std::make_unique<TLTHeader>();
  // These header callbacks capture `this`; the destructor detaches the header from the tree before
  // anything else is torn down.
  FHeader->OnColumnResized = [this](TColumnIndex Column) { ColumnWidthChanged(Column); };
  FHeader->OnLayoutChanged = [this] { HeaderLayoutChanged(); };
  FHeader->OnColumnChanged = [this](TColumnIndex Column, bool Layout) { ColumnChanged(Column, Layout); };
  FHeader->OnSortChanged = [this] { SortChanged(); };
  FHeader->SetTree(this);
  FValidation = std::make_shared<TCacheValidation>();
  TWorkerThread::EnsureWorkerThread();
  FWorkerUser = true;

  // The root is raw calloc memory, so every field not set below starts at zero; the destructor
  // frees it with std::free.
  FRoot = static_cast<PLazyNode>(std::calloc(1, sizeof(TLazyNode)));
  if (!FRoot)
    throw std::bad_alloc();
  // The root's parent slot holds the tree itself, not a node, and its sibling links point back to
  // the root.
  FRoot->ParentNode = reinterpret_cast<PLazyNode>(this);
  FRoot->PriorSibling = FRoot->FollowingSibling = FRoot;
  FRoot->StateBits = nfInitialized | nfExpanded | nfHasChildren | nfVisible;
  FRoot->NodeHeight = std::uint16_t(FDefaultNodeHeight);
  FRoot->SubtreeHeight = FDefaultNodeHeight;
  FRoot->SubtreeCount = 1;
  FRoot->LineAlignment = 50;
  // The token registered here is given up in the destructor before the clipboard object and drag
  // manager are released.
  FTreeToken = RegisterLiveTree(this);
  FClipboardFormats = std::make_unique<TClipboardFormats>(this);
  for (const TClipboardFormatEntry& e : TClipboardFormatList::Entries())
    FClipboardFormats->Add(e.Description);
  FDragImage = std::make_unique<TLTDragImage>(this);
  FDragImage->Fade = true;
  FDragImage->Transparency = 200;
}

TBaseLazyTree::~TBaseLazyTree()
{
  // With FDestroying set, BeginUpdate, Change and StructureChange return at once and EndUpdate
  // only lowers the count, so teardown sends no notices.
  FDestroying = true;
  FHeader->SetTree(nullptr);
  if (FEditLink) {
    DoCancelEdit();
    FEditLink.reset();
  }
  // From here on a reference to this tree names nothing: a data object left
  // on the clipboard answers E_FAIL instead of reaching a freed tree.
  UnregisterLiveTree(FTreeToken);
  if (Application())
    if (auto* hint = dynamic_cast<TLazyTreeHintWindow*>(Application()->HintWindow()))
      hint->ForgetTree(this);
  FClipboardObject = nullptr;
  RegisterAsDropTarget(false);
  if (FOwnDragManager)
    FOwnDragManager->DetachOwner();
  FDragManager.Reset();
  if (FValidation)
    TWorkerThread::Halt(*FValidation);
  StopWheelPanning();
  // Pending notices are dropped unsent.
  FStates -= tsChangePending;
  FStates -= tsStructureChangePending;
  // Nodes go first, while the owner's handlers can still free their data.
  {
    TLTMiscOptions misc = FOptions->MiscOptions();
    // Read-only is lifted for good, as Loaded does around SetNodeChildCount, so the removal below
    // runs as it would for a writable tree.
    misc -= toReadOnly;
    FOptions->SetMiscOptions(misc);
  }
  RemoveChildren(FRoot, true);
  std::free(FRoot);
  FRoot = nullptr;
  if (FPlusBM)
    DeleteObject(FPlusBM);
  if (FMinusBM)
    DeleteObject(FMinusBM);
  if (FDottedBrush)
    DeleteObject(FDottedBrush);
  if (FBackground)
    DeleteObject(FBackground);
  // This release pairs with the EnsureWorkerThread call the constructor made when it set
  // FWorkerUser.
  if (FWorkerUser)
    TWorkerThread::ReleaseWorkerThread(FValidation);
}

std::unique_ptr<TCustomLazyTreeOptions> TBaseLazyTree::CreateOptions()
{
  return std::make_unique<TCustomLazyTreeOptions>(this);
}

void TBaseLazyTree::Loaded()
{
  TCustomControl::Loaded();
  // The child count stored while loading created no nodes. It is reset to 0 and set again so the
  // children are really made; for example, 10 becomes 0 and then 10 created children.
  if (FStates.Contains(tsNeedRootCountUpdate)) {
    ChangeStates({}, {tsNeedRootCountUpdate});
    Cardinal count = FRoot->ChildCount;
    if (count > 0) {
      TLTMiscOptions misc = FOptions->MiscOptions();
      bool readOnly = misc.Contains(toReadOnly);
      FOptions->SetMiscOptions(misc - toReadOnly);
      auto restore = ScopeExit([&] {
        if (readOnly)
          FOptions->SetMiscOptions(FOptions->MiscOptions() + toReadOnly);
      });
      FRoot->ChildCount = 0;
      BeginUpdate();
      // This guard is declared after `restore`, so EndUpdate runs before read-only is put back,
      // also on an exception.
      auto done = ScopeExit([&] { EndUpdate(); });
      SetNodeChildCount(FRoot, count);
    }
  }
  // The header's stored values were taken as they stood while loading.
  Updating();
  auto updated = ScopeExit([&] { Updated(); });
  FHeader->TreeLoaded();
  HeaderLayoutChanged();
  if (FHeader->Options().Contains(hoAutoResize))
    FHeader->Columns().AutoSize(NoColumn);
}

void TBaseLazyTree::ChangeScale(int M, int D)
{
  TCustomControl::ChangeScale(M, D);
  // Nothing is scaled when the ratio is 1, D is 0 or the option is off, and while loading only
  // when tsNeedScale is set. For example, M 144 and D 96 turn a height of 18 into 27.
  if (M == D || D == 0 || !HasAutoOption(toAutoChangeScale))
    return;
  if (ComponentState().Contains(csLoading) && !FStates.Contains(tsNeedScale))
    return;
  FDefaultNodeHeight = unsigned(MulDiv(int(FDefaultNodeHeight), M, D));
  FHeader->ChangeScale(M, D);
}

void TBaseLazyTree::ChangeStates(TLazyTreeStates Enter, TLazyTreeStates Leave)
{
  if (OnStateChange) {
    // Only states that would really change count. Entering tsUpdating while already updating, with
    // nothing left, calls no handler; a call still passes the full Enter and Leave sets.
    TLazyTreeStates effective = (Enter - FStates) + (FStates * Leave);
    if (!effective.Empty())
      OnStateChange(this, Enter, Leave);
  }
  FStates = (FStates + Enter) - Leave;
}

void TBaseLazyTree::BeginUpdate()
{
  if (FDestroying)
    return;
  // A nested begin reports usUpdate. Only the outermost one reports usBegin and switches redrawing
  // off, and only for a visible window.
  if (FUpdateCount > 0) {
    DoUpdating(usUpdate);
  } else {
    DoUpdating(usBegin);
    if (HasWindow() && Visible())
      SendMessage(Handle(), WM_SETREDRAW, FALSE, 0);
  }
  ++FUpdateCount;
  ChangeStates({tsUpdating}, {});
}

void TBaseLazyTree::EndUpdate()
{
  // The guard keeps an unmatched EndUpdate from wrapping the unsigned count; the count drops even
  // while destroying.
  if (FUpdateCount > 0)
    --FUpdateCount;
  if (FDestroying)
    return;
  // The work runs only at the outermost end and only when tsUpdating is set, which a bracket
  // raised directly on FUpdateCount (as SortWholeTree does) never sets.
  if (FUpdateCount == 0 && FStates.Contains(tsUpdating)) {
    if (FStates.Contains(tsUpdateHiddenChildrenNeeded)) {
      for (PLazyNode n = FRoot->FirstChildNode; n; n = NextNodeRaw(n))
        DetermineHiddenChildrenFlag(n);
      ChangeStates({}, {tsUpdateHiddenChildrenNeeded});
    }
    ChangeStates({}, {tsUpdating});
    CompactOwnSelection();
    RequestCacheValidation();
    // A bar shown or hidden while redrawing is off changed the frame unseen.
    bool barsChanged = false;
    if (HasWindow()) {
      const LONG_PTR bars = WS_HSCROLL | WS_VSCROLL;
      LONG_PTR before = GetWindowLongPtr(Handle(), GWL_STYLE) & bars;
      UpdateScrollBars(true);
      barsChanged = (GetWindowLongPtr(Handle(), GWL_STYLE) & bars) != before;
    }
    // The structure notice goes out before the change notice.
    if (FStates.Contains(tsStructureChangePending)) {
      PLazyNode node = FLastStructureChangeNode;
      TChangeReason reason = FLastStructureChangeReason;
      StopTimer(kStructureChangeTimer);
      ChangeStates({}, {tsStructureChangePending});
      FLastStructureChangeNode = nullptr;
      FLastStructureChangeReason = crIgnore;
      DoStructureChange(node, reason);
    }
    if (FStates.Contains(tsChangePending)) {
      PLazyNode node = FLastChangedNode;
      StopTimer(kChangeTimer);
      ChangeStates({}, {tsChangePending});
      FLastChangedNode = nullptr;
      DoChange(node);
    }
    // FUpdateCount is 0 here, so the sort's own guard asks for validation and a repaint when it
    // finishes.
    if (HasAutoOption(toAutoSort))
      SortWholeTree(FHeader->SortColumn(), FHeader->SortDirection(), true);
    if (HasWindow()) {
      SendMessage(Handle(), WM_SETREDRAW, TRUE, 0);
      Invalidate();
      if (barsChanged)
        RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
    }
  }
  // Every call made while not destroying reports something, usEnd once the count is 0, including
  // an unmatched call.
  DoUpdating(FUpdateCount == 0 ? usEnd : usUpdate);
}

void TBaseLazyTree::Change(PLazyNode Node)
{
  if (FDestroying)
    return;
  if (FStates.Contains(tsChangePending))
    StopTimer(kChangeTimer);
  else
    ChangeStates({tsChangePending}, {});
  // Only the last node is kept, and restarting the timer means each further change pushes the
  // notice back by another FChangeDelay.
  FLastChangedNode = Node;
  if (IsUpdating())
    return;
  // Without a window there is no timer to wait for: the notice goes out now.
  if (FChangeDelay <= 0 || FStates.Contains(tsSynchMode) || !HasWindow()) {
    FLastChangedNode = nullptr;
    ChangeStates({}, {tsChangePending});
    DoChange(Node);
  } else {
    SetTimer(Handle(), kChangeTimer, UINT(FChangeDelay), nullptr);
  }
}

void TBaseLazyTree::StructureChange(PLazyNode Node, TChangeReason Reason)
{
  if (FDestroying)
    return;
  if (FStates.Contains(tsStructureChangePending))
    StopTimer(kStructureChangeTimer);
  else
    ChangeStates({tsStructureChangePending}, {});
  FLastStructureChangeNode = Node;
  // The first reason is kept, and a second reason other than crIgnore makes it crAccumulated. For
  // example, crNodeMoved followed by crNodeMoved gives crAccumulated, while crNodeMoved followed
  // by crIgnore stays crNodeMoved.
  if (FLastStructureChangeReason == crIgnore)
    FLastStructureChangeReason = Reason;
  else if (Reason != crIgnore)
    FLastStructureChangeReason = crAccumulated;
  if (IsUpdating())
    return;
  if (FChangeDelay <= 0 || FStates.Contains(tsSynchMode) || !HasWindow()) {
    TChangeReason reason = FLastStructureChangeReason;
    PLazyNode node = FLastStructureChangeNode;
    ChangeStates({}, {tsStructureChangePending});
    FLastStructureChangeNode = nullptr;
    FLastStructureChangeReason = crIgnore;
    DoStructureChange(node, reason);
  } else {
    SetTimer(Handle(), kStructureChangeTimer, UINT(FChangeDelay), nullptr);
  }
}

void TBaseLazyTree::StopTimer(UINT_PTR Id)
{
  if (HasWindow())
    KillTimer(Handle(), Id);
}

void TBaseLazyTree::WndProc(TMessage& Message)
{
  if (KeepPanningCursor(Message))
    return;
  // The header sees every message first; one it handled goes no further.
  if (FHeader && FHeader->HandleMessage(Message))
    return;
  if ((Message.Msg == WM_NCLBUTTONDOWN || Message.Msg == WM_NCMBUTTONDOWN || Message.Msg == WM_NCRBUTTONDOWN) &&
      !Focused() && CanFocus())
    SetFocus();
  if (DispatchInputMessage(Message) || DispatchLookMessage(Message))
    return;
  switch (Message.Msg) {
    case WM_TIMER:
      if (Message.WParam == kChangeTimer) {
        // Window timers repeat, so each one is killed when it fires to make the delayed notice go
        // out once.
        StopTimer(kChangeTimer);
        if (FStates.Contains(tsChangePending)) {
          PLazyNode node = FLastChangedNode;
          FLastChangedNode = nullptr;
          ChangeStates({}, {tsChangePending});
          DoChange(node);
        }
        return;
      }
      if (Message.WParam == kStructureChangeTimer) {
        StopTimer(kStructureChangeTimer);
        if (FStates.Contains(tsStructureChangePending)) {
          PLazyNode node = FLastStructureChangeNode;
          TChangeReason reason = FLastStructureChangeReason;
          FLastStructureChangeNode = nullptr;
          FLastStructureChangeReason = crIgnore;
          ChangeStates({}, {tsStructureChangePending});
          DoStructureChange(node, reason);
        }
        return;
      }
      break;
    case TreeStateMessage: {
      // Bits of the first parameter are entered, of the second left.
      static constexpr TLazyTreeState kBits[] = {tsStopValidation, tsUseCache, tsValidating, tsValidationNeeded};
      // For example, a WParam of 5 enters tsStopValidation and tsValidating. AdoptFinishedCache
      // runs even when no bit is set.
      TLazyTreeStates enter, leave;
      for (unsigned i = 0; i < 4; ++i) {
        if (Message.WParam & (1u << i))
          enter += kBits[i];
        if (Message.LParam & (1u << i))
          leave += kBits[i];
      }
      if (!enter.Empty() || !leave.Empty())
        ChangeStates(enter, leave);
      AdoptFinishedCache();
      return;
    }
    case WM_ERASEBKGND:
      // Reporting the background as erased keeps the default erase from painting under the tree.
      Message.Result = 1;
      return;
    case WM_NCCALCSIZE:
      WMNCCalcSizeWithHeader(Message);
      return;
    case WM_NCPAINT:
      WMNCPaintFrame(Message);
      return;
    case CM_CTL3DCHANGED:
      CMCtl3DChanged(Message);
      return;
  }
  TCustomControl::WndProc(Message);
}

void TBaseLazyTree::Resize()
{
  TCustomControl::Resize();
  // A size that arrives while the window is made, or while the tree's own
  // sizing steps change the scroll bars, is not handled again.
  if (!HasWindow() || FStates.Contains(tsSizing) || FStates.Contains(tsWindowCreating) || ClientHeight() < 1)
    return;
  ChangeStates({tsSizing}, {});
  auto sized = ScopeExit([&] { ChangeStates({}, {tsSizing}); });
  // A scroll bar that the update shows or hides changes the client width
  // again; that size is not handled on its own, so the header takes it here
  // (a few rounds at most, should the bars keep turning each other over).
  for (int round = 0; round < 3; ++round) {
    // Stop once a round leaves the client width unchanged.
    int width = ClientWidth();
    HeaderClientWidthChanged();
    UpdateScrollBars(true);
    if (ClientWidth() == width)
      break;
  }
  // Without columns the editor's width follows the tree's.
  if (FStates.Contains(tsEditing) && !UseColumns())
    UpdateEditBounds();
}
