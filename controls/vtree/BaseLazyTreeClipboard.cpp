// Copy, cut and paste of nodes, the tree's own data format and the reading
// of tree data from a data object (a paste or a drop).
#include <cstring>

#include "controls/vtree/BaseLazyTree.h"
#include "controls/vtree/LazyTreeClipboardFormats.h"
#include "controls/vtree/LazyTreeDataObject.h"
#include "controls/vtree/LazyTreeErrors.h"
#include "controls/vtree/LazyTreeRegistry.h"
#include "platform/base/MemoryStream.h"
#include "platform/base/ScopeGuard.h"
#include "platform/win/ole/HGlobalStream.h"
#include "platform/win/ole/OleClipboard.h"
#include "platform/win/window/Clipboard.h"

namespace {

// A read-only stream over a block of clipboard memory.
class TOLEMemoryStream : public TCustomMemoryStream {
public:
  // Data must stay valid while the stream reads from it, because the stream is set over that
  // memory.
  TOLEMemoryStream(const void* Data, std::size_t Size) { SetPointer(const_cast<void*>(Data), Int64(Size)); }
  // Every write throws, so nothing that reads tree data can change the clipboard block it was
  // given.
  Integer Write(const void*, Integer) override
  {
    throw EStreamError("Impossible d'écrire dans un flux en lecture seule");
  }
};

// Tree data in a stream medium is read whole, up to this size.
constexpr std::size_t kMaxStreamData = std::size_t(1) << 30;

// Reads in 64 KiB pieces until a read fails or returns no bytes. For example, a 150000 byte stream
// takes reads of 65536, 65536 and 18928 bytes, then a fourth read that returns 0. Passing
// kMaxStreamData gives an empty result, which ReadTreeData turns into false.
std::vector<std::uint8_t> ReadWholeStream(IStream* Stream)
{
  std::vector<std::uint8_t> data;
  std::uint8_t chunk[65536];
  for (;;) {
    ULONG read = 0;
    HRESULT hr = Stream->Read(chunk, sizeof chunk, &read);
    if (FAILED(hr) || read == 0)
      break;
    if (data.size() + read > kMaxStreamData)
      return {};
    data.insert(data.end(), chunk, chunk + read);
  }
  return data;
}

}  // namespace

std::vector<FORMATETC> TBaseLazyTree::NativeClipboardFormats()
{
  // The tree's own formats come first, and the event handler may then append or change entries in
  // the same list.
  std::vector<FORMATETC> formats = TClipboardFormatList::FormatsOf(this, FClipboardFormats.get());
  DoGetUserClipboardFormats(formats);
  return formats;
}

void TBaseLazyTree::DoGetUserClipboardFormats(std::vector<FORMATETC>& Formats)
{
  if (OnGetUserClipboardFormats)
    OnGetUserClipboardFormats(this, Formats);
}

InterfacePtr<IDataObject> TBaseLazyTree::DoCreateDataObject()
{
  // Stays null unless an OnCreateDataObject handler supplies an object.
  IDataObject* object = nullptr;
  if (OnCreateDataObject)
    OnCreateDataObject(this, object);
  return InterfacePtr<IDataObject>(object);
}

void TBaseLazyTree::DataObjectGone(IDataObject* Object)
{
  // Only the object this tree last placed on the clipboard matters. Any other object going away
  // leaves the marks alone.
  if (Object != FClipboardObject)
    return;
  FClipboardObject = nullptr;
  // While the clipboard is being flushed or the tree is being destroyed, the marks and the repaint
  // are skipped.
  if (!FStates.Contains(tsClipboardFlushing) && !FDestroying) {
    ClearClipboardMarks();
    if (HasWindow())
      Invalidate();
  }
}

void TBaseLazyTree::MarkCutCopyNodes()
{
  // Disabled nodes get no mark, so a later cut does not remove them.
  for (PLazyNode n = FirstSelectedNode(); n; n = NextSelectedNode(n))
    if (!n->Has(nfDisabled))
      n->StateBits |= nfClipMarked;
}

// Places a clipboard data object of the tree and marks the selection for
// the pending copy or cut.
static bool PlaceOnClipboard(TBaseLazyTree* Tree, IDataObject*& Current)
{
  InterfacePtr<IDataObject> object(new TLTDataObject(Tree, true));
  // FClipboardObject is changed only after OLE accepts the object, so a refused placement keeps
  // the previous one.
  if (OleSetClipboard(object.Get()) != S_OK)
    return false;
  Current = object.Get();
  return true;
}

void TBaseLazyTree::CopySelection()
{
  if (FSelectionCount == 0 || !PlaceOnClipboard(this, FClipboardObject))
    return;
  MarkCutCopyNodes();
  // Copy and cut exclude each other: setting one pending state clears the other.
  ChangeStates({tsCopyPending}, {tsCutPending});
  if (HasWindow())
    Invalidate();
}

void TBaseLazyTree::CutSelection()
{
  // A read-only tree can still copy but never cut, since a cut later deletes nodes.
  if (FSelectionCount == 0 || HasMiscOption(toReadOnly) || !PlaceOnClipboard(this, FClipboardObject))
    return;
  MarkCutCopyNodes();
  ChangeStates({tsCutPending}, {tsCopyPending});
  if (HasWindow())
    Invalidate();
}

bool TBaseLazyTree::PasteClipboard()
{
  if (HasMiscOption(toReadOnly))
    return false;
  IDataObject* raw = nullptr;
  // A clipboard that cannot be opened raises an error rather than returning false.
  if (FAILED(OleGetClipboard(&raw)) || !raw)
    RaiseTreeError(hcTFClipboardFailed);
  InterfacePtr<IDataObject> data = InterfacePtr<IDataObject>::Adopt(raw);
  TBaseLazyTree* source = TreeFromDataObject(data.Get());
  // Nodes are moved instead of read back only when the data comes from a tree with a cut pending.
  bool result = ProcessTreeData(source, data.Get(), source && source->FStates.Contains(tsCutPending),
                                FDefaultPasteMode, FFocusedNode);
  if (source) {
    // For a cut within this tree, the nodes have already been moved, so only the state is cleared.
    // For another tree, RemoveCutNodes deletes its marked nodes, and it does nothing when that
    // tree holds a copy.
    if (source == this)
      ChangeStates({}, {tsCutPending});
    else
      source->RemoveCutNodes();
  }
  return result;
}

void TBaseLazyTree::RemoveCutNodes()
{
  if (!FStates.Contains(tsCutPending))
    return;
  // The marked nodes are collected before any removal, so deleting them does not disturb the
  // search.
  std::vector<PLazyNode> marked = NodesWith(nfClipMarked, true);
  BeginUpdate();
  auto done = ScopeExit([&] { EndUpdate(); });
  for (PLazyNode n : marked)
    RemoveNode(n, true);
  ChangeStates({}, {tsCutPending});
}

void TBaseLazyTree::ClearClipboardMarks()
{
  if (!FStates.Contains(tsCopyPending) && !FStates.Contains(tsCutPending))
    return;
  // Walks every node below the root, not only the visible or selected ones, because marks may sit
  // on nodes that have since been collapsed or deselected.
  for (PLazyNode n = FRoot->FirstChildNode; n; n = NextNodeRaw(n))
    n->StateBits &= ~nfClipMarked;
  ChangeStates({}, {tsCopyPending, tsCutPending});
}

void TBaseLazyTree::RemoveSelectedNodes()
{
  if (FSelectionCount == 0 || HasMiscOption(toReadOnly))
    return;
  std::vector<PLazyNode> nodes = SortedSelection(true);
  BeginUpdate();
  auto done = ScopeExit([&] { EndUpdate(); });
  // Removes from last to first and reindexes a node's siblings only once per run of siblings, at
  // the run's first node. For example, with a selection of A1, A2 (parent P) and B1 (parent Q), B1
  // reindexes, A2 does not, and A1 does.
  for (std::size_t i = nodes.size(); i-- > 0;) {
    bool reindex = i == 0 || nodes[i - 1]->ParentNode != nodes[i]->ParentNode;
    RemoveNode(nodes[i], reindex);
  }
}

HRESULT TBaseLazyTree::RenderOLEData(const FORMATETC& FormatEtcIn, STGMEDIUM& Medium, bool ForClipboard)
{
  // The check of CF_LAZYTREE on its own keeps an unregistered format (id 0) from matching a
  // request for format 0. Every other format goes to OnRenderOLEData, which gives E_FAIL when
  // there is no handler.
  if (FormatEtcIn.cfFormat == CF_LAZYTREE && CF_LAZYTREE && (FormatEtcIn.tymed & (TYMED_HGLOBAL | TYMED_ISTREAM)))
    return RenderTreeData(FormatEtcIn, Medium, ForClipboard);
  HRESULT result = E_FAIL;
  if (OnRenderOLEData)
    OnRenderOLEData(this, FormatEtcIn, Medium, ForClipboard, result);
  return result;
}

HRESULT TBaseLazyTree::RenderTreeData(const FORMATETC& FormatEtcIn, STGMEDIUM& Medium, bool ForClipboard)
{
  // A node written with its subtree: a marked or selected descendant would come twice.
  std::vector<PLazyNode> nodes = ForClipboard ? SortedClipMarked(true) : SortedSelection(true);
  TMemoryStream data;
  for (PLazyNode n : nodes)
    WriteNodeChunk(&data, n);
  std::size_t size = std::size_t(data.Size());
  // A stream is preferred when the request allows both media. The stream owns its memory and is
  // rewound so that the reader starts at the first chunk.
  if (FormatEtcIn.tymed & TYMED_ISTREAM) {
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream)))
      return E_OUTOFMEMORY;
    ULONG written = 0;
    if (size)
      stream->Write(data.Memory(), ULONG(size), &written);
    stream->Seek(0, STREAM_SEEK_SET, nullptr);
    Medium.tymed = TYMED_ISTREAM;
    Medium.pstm = stream;
    Medium.pUnkForRelease = nullptr;
    return S_OK;
  }
  // An HGLOBAL holds a 4-byte little-endian length followed by the chunks. For example, 300 bytes
  // of data give the prefix 2C 01 00 00 in a 304-byte block. The size limit keeps size + 4 within
  // 32 bits.
  if (size == 0 || size > 0xFFFFFFFFu - 4)
    return E_FAIL;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, size + 4);
  if (!block)
    return E_OUTOFMEMORY;
  auto* p = static_cast<std::uint8_t*>(GlobalLock(block));
  for (int i = 0; i < 4; ++i)
    p[i] = std::uint8_t(size >> (8 * i));
  std::memcpy(p + 4, data.Memory(), size);
  GlobalUnlock(block);
  Medium.tymed = TYMED_HGLOBAL;
  Medium.hGlobal = block;
  Medium.pUnkForRelease = nullptr;
  return S_OK;
}

TBaseLazyTree* TBaseLazyTree::TreeFromDataObject(IDataObject* DataObject)
{
  // Gives null when the reference format is unregistered, not offered or unreadable. The medium is
  // released in every case once GetData succeeds.
  if (!DataObject || !CF_LTREFERENCE)
    return nullptr;
  FORMATETC format;
  format.cfFormat = CF_LTREFERENCE;
  format.tymed = TYMED_HGLOBAL;
  STGMEDIUM medium;
  if (DataObject->GetData(&format, &medium) != S_OK)
    return nullptr;
  TBaseLazyTree* tree = nullptr;
  if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) {
    std::size_t size = GlobalSize(medium.hGlobal);
    if (const void* p = GlobalLock(medium.hGlobal)) {
      tree = TreeOfReference(static_cast<const std::uint8_t*>(p), size);
      GlobalUnlock(medium.hGlobal);
    }
  }
  ReleaseStgMedium(&medium);
  return tree;
}

bool TBaseLazyTree::ProcessTreeData(TBaseLazyTree* SourceTree, IDataObject* DataObject, bool Optimized,
                                    TLTNodeAttachMode Mode, PLazyNode Target)
{
  if (!DataObject || HasMiscOption(toReadOnly) || !CF_LAZYTREE)
    return false;
  FORMATETC format;
  format.cfFormat = CF_LAZYTREE;
  format.tymed = TYMED_HGLOBAL | TYMED_ISTREAM;
  // Asks for either medium first, then for HGLOBAL alone, then for a stream alone.
  if (DataObject->QueryGetData(&format) != S_OK) {
    format.tymed = TYMED_HGLOBAL;
    if (DataObject->QueryGetData(&format) != S_OK) {
      format.tymed = TYMED_ISTREAM;
      if (DataObject->QueryGetData(&format) != S_OK)
        return false;
    }
  }
  BeginUpdate();
  auto done = ScopeExit([&] { EndUpdate(); });
  if (!Target)
    Target = FRoot;
  // The root has no siblings, so inserting before or after it means adding as its first or last
  // child.
  if (Target == FRoot) {
    if (Mode == amInsertBefore)
      Mode = amAddChildFirst;
    else if (Mode == amInsertAfter)
      Mode = amAddChildLast;
  }

  if (Optimized && SourceTree) {
    std::vector<PLazyNode> nodes =
        SourceTree->FStates.Contains(tsOLEDragging) ? SourceTree->DragSelection() : SourceTree->SortedClipMarked(true);
    // The order of the loop keeps the source order. For nodes a, b, c with amInsertAfter T, the
    // loop goes in reverse: c, then b, then a are each put right after T, giving T a b c. With
    // amInsertBefore, the loop goes forward and gives a b c T.
    bool forward = Mode == amInsertBefore || Mode == amAddChildLast;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      PLazyNode n = nodes[forward ? i : nodes.size() - 1 - i];
      // A node cannot be moved into itself or below itself, so such a node is skipped. The result
      // is still true.
      if (Target == n || HasAncestor(Target, n))
        continue;
      // A node moved here is no longer the source's to delete after the drag.
      SourceTree->ForgetDraggedNode(n);
      SourceTree->MoveNodeTo(n, Target, Mode, false);
    }
    return true;
  }

  // Data from this same tree counts as a copy, and data from elsewhere counts as an addition.
  TChangeReason reason = SourceTree == this ? crNodeCopied : crNodeAdded;
  STGMEDIUM medium;
  if (FAILED(DataObject->GetData(&format, &medium)))
    return false;
  auto release = ScopeExit([&] { ReleaseStgMedium(&medium); });
  if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) {
    std::size_t blockSize = GlobalSize(medium.hGlobal);
    const auto* p = static_cast<const std::uint8_t*>(GlobalLock(medium.hGlobal));
    if (!p)
      return false;
    auto unlock = ScopeExit([&] { GlobalUnlock(medium.hGlobal); });
    if (blockSize < 4)
      return false;
    std::uint32_t length = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                           std::uint32_t(p[3]) << 24;
    // The length comes from whoever wrote the block: it must fit in the block.
    if (length > blockSize - 4)
      return false;
    return ReadTreeData(p + 4, length, Target, Mode, reason);
  }
  if (medium.tymed == TYMED_ISTREAM && medium.pstm) {
    std::vector<std::uint8_t> data = ReadWholeStream(medium.pstm);
    return ReadTreeData(data.data(), data.size(), Target, Mode, reason);
  }
  return false;
}

// Each chunk becomes a node with its subtree. It returns true only if at least one node survives
// the DoNodeCopying check.
bool TBaseLazyTree::ReadTreeData(const std::uint8_t* Data, std::size_t Size, PLazyNode Target,
                                 TLTNodeAttachMode Mode, TChangeReason Reason)
{
  if (Size == 0)
    return false;
  TOLEMemoryStream stream(Data, Size);
  std::int64_t limit = std::int64_t(Size);
  PLazyNode previous = nullptr;
  bool inserted = false;
  while (stream.Position() < limit) {
    PLazyNode node = AllocateNode();
    // The nodes keep their order: the first lands where Mode says, each next
    // one right after the last one kept.
    if (previous)
      InternalConnectNode(node, previous, this, amInsertAfter);
    else
      InternalConnectNode(node, Target, this, Mode);
    try {
      AddNodesFromStream(&stream, 2, node, limit);
    } catch (...) {
      // A corrupt chunk leaves no half-read node behind.
      RemoveNode(node, true);
      throw;
    }
    PLazyNode reported = node;
    // A node refused by the handler is removed again, and the change is reported for its parent,
    // or for null when that parent is the root.
    if (DoNodeCopying(node, Target == FRoot ? nullptr : Target)) {
      DoNodeCopied(node);
      previous = node;
      inserted = true;
    } else {
      reported = node->ParentNode == FRoot ? nullptr : node->ParentNode;
      RemoveNode(node, true);
    }
    StructureChange(reported, Reason);
  }
  return inserted;
}
