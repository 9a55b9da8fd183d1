// The window messages of the tree beyond painting and sizing: input routing,
// focus, cancel mode, the dialog code, the context menu, clipboard commands,
// printing, timers of input, and the tree-view queries of screen tools.
#include <algorithm>
#include <cstring>

#include "controls/vtree/BaseLazyTree.h"
#include "controls/vtree/LazyTreeHeader.h"
#include "controls/vtree/TreeViewQuery.h"
#include "platform/base/AnsiStrings.h"
#include "platform/classes/Messages.h"
#include "platform/classes/forms/Screen.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/win/win.h"

namespace {

// The two answers to WM_GETDLGCODE; which one is returned depends only on FWantTabs.
constexpr LRESULT kDialogCode = 0x81, kDialogCodeWithTabs = 0x83;

}  // namespace

// The base answer for an item's text in the tree-view query is an empty string, so the caller's
// buffer gets only the terminator.
std::string TBaseLazyTree::QueryNodeText(PLazyNode)
{
  return {};
}

// Cancel mode and focus loss both use this: the four input timers are stopped and any incremental
// search is ended, so nothing started by input fires afterwards.
void TBaseLazyTree::StopInputTimers()
{
  for (UINT_PTR id : {kExpandTimer, kEditTimer, kHeaderTimer, kScrollTimer})
    StopTimer(id);
  StopIncrementalSearch();
}

// Returns true when the message is fully handled here. False lets it go on past this dispatcher,
// which several cases return on purpose after doing their own part (mouse leave, cancel mode,
// print, window destruction).
bool TBaseLazyTree::DispatchInputMessage(TMessage& Message)
{
  switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
      HandleButtonMessage(Message);
      return true;
    case WM_MOUSEMOVE:
      HandleMouseMove(Message);
      return true;
    case CM_MOUSELEAVE:
      // The leave is handled only when LParam is zero; either way false is returned, so the
      // message continues.
      if (Message.LParam == 0)
        HandleMouseLeave();
      return false;
    case WM_MOUSEWHEEL:
      HandleMouseWheel(Message);
      return true;
    case WM_KEYDOWN:
      return HandleKeyDown(Message);
    case WM_KEYUP:
      HandleKeyUp(Message);
      return true;
    case WM_CHAR:
      HandleChar(Message);
      return true;
    case WM_GETDLGCODE:
      Message.Result = FWantTabs ? kDialogCodeWithTabs : kDialogCode;
      return true;
    case WM_HSCROLL:
    case WM_VSCROLL:
      HandleScrollMessage(Message, Message.Msg == WM_HSCROLL);
      return true;
    case WM_TIMER:
      // The timer id picks the action; an id not listed here returns false and goes on unhandled.
      switch (Message.WParam) {
        case kScrollTimer: AutoScrollTimerElapsed(); return true;
        case kSearchTimer: StopIncrementalSearch(); return true;
        case kEditTimer: DoEdit(); return true;
        case kExpandTimer: AutoExpandTimerElapsed(); return true;
        // The header timer is only stopped here.
        case kHeaderTimer: StopTimer(UINT_PTR(Message.WParam)); return true;
      }
      return false;
    case CM_DRAG:
      LibDragMessage(Message);
      return true;
    case WM_CANCELMODE:
      // Cancel mode drops every pending or running mouse action (clearing, band drawing, edits,
      // drag starts, search) but leaves focus and selection as they are.
      StopInputTimers();
      ChangeStates({}, {tsClearPending, tsDrawSelPending, tsDrawSelecting, tsEditPending, tsIncrementalSearching,
                        tsOLEDragPending, tsLibDragPending});
      return false;
    case WM_SETFOCUS: {
      TCustomControl::WndProc(Message);
      // Repainted unless nothing is selected and the ghosted-when-unfocused look is on.
      if (!(FSelectionCount == 0 && HasPaintOption(toGhostedIfUnfocused)))
        Invalidate();
      return true;
    }
    case WM_KILLFOCUS: {
      // The token is taken before the class handling because the focus handlers there can destroy
      // the tree; if they do, nothing of it may be touched afterwards.
      TAliveToken alive = AliveToken();
      TCustomControl::WndProc(Message);
      if (!*alive)
        return true;
      StopWheelPanning();
      StopInputTimers();
      ChangeStates({}, {tsEditPending, tsIncrementalSearching, tsLeftButtonDown, tsMiddleButtonDown,
                        tsOLEDragPending, tsRightButtonDown, tsScrolling, tsScrollPending, tsLibDragPending});
      // With nothing selected and the ghosted option on, only the focused row changes its look, so
      // only that row is repainted; otherwise the whole client area is.
      if (FSelectionCount == 0 && HasPaintOption(toGhostedIfUnfocused)) {
        if (FFocusedNode)
          RepaintNode(FFocusedNode);
      } else if (HasWindow()) {
        Invalidate();
      }
      return true;
    }
    case WM_CONTEXTMENU:
      ChangeStates({}, {tsClearPending, tsEditPending, tsOLEDragPending, tsLibDragPending});
      // When the tree has already shown its own menu (DoPopupMenu sets this state), the class
      // library does not get to show another.
      if (!FStates.Contains(tsPopupMenuShown))
        TCustomControl::WndProc(Message);
      return true;
    case WM_CUT:
      CutSelection();
      return true;
    case WM_COPY:
      CopySelection();
      return true;
    case WM_PASTE:
      PasteClipboard();
      return true;
    case WM_PRINTCLIENT:
      // Printing is skipped only when PRF_CHECKVISIBLE is asked and the window is hidden; the
      // message counts as handled either way.
      if (!((Message.LParam & PRF_CHECKVISIBLE) && !IsWindowVisible(Handle()))) {
        TCanvas canvas;
        canvas.SetHandle(HDC(Message.WParam));
        TRect r = ClientRect();
        // The tree area is taken at the current scroll position: with FOffsetX = -40, FOffsetY = 0
        // and a 300 by 200 client, the window rectangle is (40, 0, 340, 200), drawn at the DC's
        // origin.
        TRect window(-FOffsetX, -FOffsetY, -FOffsetX + r.Right, -FOffsetY + r.Bottom);
        // A printed copy leaves out the column colours.
        PaintTreeArea(&canvas, window, TPoint(0, 0), ppBackground | ppFocusRect | ppSelection | ppDropMark | ppGridLines);
        // The canvas is detached before it goes out of scope because the DC belongs to the sender.
        canvas.SetHandle(nullptr);
      }
      return true;
    case WM_SETCURSOR:
      return HandleSetCursor(Message);
    case WM_NCHITTEST: {
      TCustomControl::WndProc(Message);
      // The header answers as border, so that it gets the non-client mouse messages.
      TPoint p(short(Message.LParamLo()), short(Message.LParamHi()));
      ::ScreenToClient(Handle(), &p);
      if (!ComponentState().Contains(csDesigning) && FHeader->InHeader(p))
        Message.Result = HTBORDER;
      return true;
    }
    case WM_PRINT:
      // Skipped for an invisible window when asked; otherwise the header goes
      // into the DC and the default handling prints the frame and asks for
      // the client (WM_PRINTCLIENT).
      if ((Message.LParam & PRF_CHECKVISIBLE) && !IsWindowVisible(Handle())) {
        Message.Result = 0;
        return true;
      }
      if (TRect header = HeaderRectInWindow(); !header.IsEmpty())
        FHeader->PaintHeader(HDC(Message.WParam), header, HeaderColumnsShift(), Enabled());
      return false;
    case WM_NCDESTROY:
      // The worker and the notice timers end with the window; the line brush
      // is made again with the next window.
      HaltCacheValidation();
      StopTimer(kChangeTimer);
      StopTimer(kStructureChangeTimer);
      RegisterAsDropTarget(false);
      if (FDottedBrush) {
        DeleteObject(FDottedBrush);
        FDottedBrush = nullptr;
      }
      // A running hint animation must not go on for a tree that is going.
      if (FStates.Contains(tsHint))
        SetHintWindowGone(true);
      return false;
    case CM_HINTSHOW:
    case CM_HINTSHOWPAUSE:
      HandleHintMessage(Message);
      return true;
    case 0xB7D0:
      Message.Result = 1;
      return true;
    case TVM_GETITEMRECT:
    case TVM_GETNEXTITEM:
    case TVM_GETITEMA:
      HandleTreeViewMessage(Message);
      return true;
  }
  return false;
}

// Applies to WM_SETCURSOR sent for the tree's own window outside design time while wheel panning
// or wheel scrolling runs; returning true with Result 1 ends the message there.
bool TBaseLazyTree::KeepPanningCursor(TMessage& Message)
{
  if (Message.Msg != WM_SETCURSOR || HWND(Message.WParam) != Handle() || ComponentState().Contains(csDesigning) ||
      !(FStates.Contains(tsWheelPanning) || FStates.Contains(tsWheelScrolling)))
    return false;
  // The panning cursor stays; nothing else (the header's neither) may replace it.
  MessageBeep(0);
  Message.Result = 1;
  return true;
}

bool TBaseLazyTree::HandleSetCursor(TMessage& Message)
{
  if (HWND(Message.WParam) != Handle() || ComponentState().Contains(csDesigning))
    return false;
  // When a cursor is set for the whole screen, the message is left to others.
  if (Screen()->Cursor() != crDefault)
    return false;
  // With hot tracking on and a node under the mouse, the hot cursor is offered, otherwise the
  // control's cursor; DoGetCursor can still change either.
  TCursor cursor = HasPaintOption(toHotTrack) && FHotNode ? FHotCursor : Cursor();
  DoGetCursor(cursor);
  ::SetCursor(Screen()->Cursors(cursor));
  Message.Result = 1;
  return true;
}

// Result stays 0 for any request that cannot be answered: a missing structure, an unknown or stale
// node handle, or an unsupported kind.
void TBaseLazyTree::HandleTreeViewMessage(TMessage& Message)
{
  Message.Result = 0;
  // A handle from outside is used only when it names a live node of this tree.
  auto live = [&](PLazyNode candidate) -> PLazyNode {
    if (!candidate)
      return nullptr;
    // Each check walks the nodes from the first top-level one until it meets the candidate.
    for (PLazyNode n = FirstTopLevelNodeRaw(); n; n = NextNodeRaw(n))
      if (n == candidate)
        return n;
    return nullptr;
  };
  switch (Message.Msg) {
    case TVM_GETITEMRECT: {
      auto* rect = reinterpret_cast<TRect*>(Message.LParam);
      if (!rect)
        return;
      PLazyNode node;
      // By the tree-view convention the caller passes the item handle in the first bytes of the
      // rectangle, so it is read out before the rectangle is overwritten.
      std::memcpy(&node, rect, sizeof(node));
      node = live(node);
      // A node that is only partly on screen gets no rectangle; WParam is passed on as the third
      // argument of NodeDisplayRect.
      if (!node || !IsNodeFullyVisible(node))
        return;
      *rect = NodeDisplayRect(node, MainColumn(), Message.WParam != 0);
      Message.Result = 1;
      return;
    }
    case TVM_GETNEXTITEM: {
      PLazyNode node = live(reinterpret_cast<PLazyNode>(Message.LParam));
      PLazyNode answer = nullptr;
      // A code outside 0 to 10 leaves the answer null, and so does any code that needs a node when
      // the handle is not a live one.
      switch (Message.WParam) {
        case 0: answer = FirstTopLevelNode(); break;
        case 1: answer = node ? NextSiblingNode(node) : nullptr; break;
        case 2: answer = node ? PreviousSiblingNode(node) : nullptr; break;
        // A top-level node's parent is the hidden root, which is reported as no parent.
        case 3: answer = node && node->ParentNode != FRoot ? node->ParentNode : nullptr; break;
        case 4: answer = node ? FirstChildOf(node) : nullptr; break;
        case 5: answer = FirstVisibleNode(); break;
        case 6: answer = node ? NextVisibleNode(node) : nullptr; break;
        case 7: answer = node ? PreviousVisibleNode(node) : nullptr; break;
        case 8: answer = FDropTargetNode; break;
        case 9: answer = FFocusedNode; break;
        case 10: answer = LastVisibleDescendantOf(FRoot); break;
      }
      Message.Result = LRESULT(answer);
      return;
    }
    case TVM_GETITEMA: {
      auto* item = reinterpret_cast<TTreeViewItemA*>(Message.LParam);
      if (!item || !(item->mask & TVIF_HANDLE))
        return;
      PLazyNode node = live(item->hItem);
      if (!node)
        return;
      bool ghosted = false;
      if (item->mask & TVIF_CHILDREN)
        item->cChildren = int(node->ChildCount);
      if (item->mask & TVIF_IMAGE)
        item->iImage = DoGetImageIndex(node, ikNormal, NoColumn, ghosted);
      if (item->mask & TVIF_SELECTEDIMAGE)
        item->iSelectedImage = DoGetImageIndex(node, ikSelected, NoColumn, ghosted);
      // Each node flag goes to a fixed bit: focus 1, selection 2, clip mark 4, drop target 8,
      // expanded 0x20.
      if (item->mask & TVIF_STATE) {
        UINT state = 0;
        if (node == FFocusedNode)
          state |= 1;
        if (node->Has(nfSelected))
          state |= 2;
        if (node->Has(nfClipMarked))
          state |= 4;
        if (node == FDropTargetNode)
          state |= 8;
        if (node->Has(nfExpanded))
          state |= 0x20;
        // Image indices are stored plus one, so an index of -1 becomes 0; a state index of 2 puts
        // 3 into bits 12 to 15.
        state |= UINT(DoGetImageIndex(node, ikState, NoColumn, ghosted) + 1) << 12;
        state |= UINT(DoGetImageIndex(node, ikOverlay, NoColumn, ghosted) + 1) << 8;
        // The mask names bits 0 to 3, 5 and 8 to 15, the ones this branch writes.
        item->stateMask = 0xFF2F;
        item->state = state;
      }
      if ((item->mask & TVIF_TEXT) && item->pszText && item->cchTextMax >= 1) {
        std::string text = QueryNodeText(node);
        // At most cchTextMax - 1 bytes are copied, cut so that no character is split, which leaves
        // room for the terminator; with a cchTextMax of 1 the buffer gets only the terminator.
        std::size_t n = CutAtCharBoundary(text, std::size_t(item->cchTextMax - 1)).size();
        std::memcpy(item->pszText, text.data(), n);
        item->pszText[n] = '\0';
      }
      Message.Result = 1;
      return;
    }
  }
}
