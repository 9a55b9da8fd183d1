/*
 * Serves a tree's data to the clipboard or a drag through the OLE data-object calls. A request for
 * the tree-reference format gets the tree's token in a fresh global block. Any other format is
 * checked against the offered list, then answered from a medium stored by SetData if one exists,
 * else rendered by the tree. The tree is looked up through its token on every call, so once it is
 * gone only stored media can still be read. Format enumerators work on a copy of the list, and the
 * advise holder is made on the first DAdvise.
 */
#include "controls/vtree/LazyTreeDataObject.h"

#include <cstring>

#include "controls/vtree/BaseLazyTree.h"
#include "controls/vtree/LazyTreeClipboardFormats.h"
#include "controls/vtree/LazyTreeRegistry.h"
#include "platform/base/Exception.h"
#include "platform/win/window/Clipboard.h"

namespace {

// Formats match when every field agrees, except that the storage kinds only need to share one bit;
// the target device is compared by pointer only.
bool SameFormat(const FORMATETC& A, const FORMATETC& B)
{
  return A.cfFormat == B.cfFormat && A.ptd == B.ptd && A.dwAspect == B.dwAspect && A.lindex == B.lindex &&
         (A.tymed & B.tymed) != 0;
}

}  // namespace

TLTDataObject::TLTDataObject(TBaseLazyTree* Owner, bool ForClipboard)
    : FOwnerToken(Owner->TreeToken()), FForClipboard(ForClipboard), FFormats(Owner->NativeClipboardFormats())
{
}

TLTDataObject::~TLTDataObject()
{
  // The tree is told only while it still lives; stored media are released whether or not it does.
  if (TBaseLazyTree* tree = Owner())
    tree->DataObjectGone(this);
  for (auto& m : FMedia)
    ReleaseStgMedium(&m.second);
}

TBaseLazyTree* TLTDataObject::Owner() const { return LiveTreeOf(FOwnerToken); }

int TLTDataObject::FindFormat(const FORMATETC& Format) const
{
  for (std::size_t i = 0; i < FFormats.size(); ++i)
    if (SameFormat(FFormats[i], Format))
      return int(i);
  return -1;
}

STGMEDIUM* TLTDataObject::StoredMedium(CLIPFORMAT Format)
{
  for (auto& m : FMedia)
    if (m.first == Format)
      return &m.second;
  return nullptr;
}

// An HGLOBAL is copied when asked, otherwise shared with this object as its release object, so the
// receiver's release keeps the object, and with it the block, alive until then. Files are always
// copied, streams and storages are shared with an extra reference, and GDI and metafile handles
// can only be shared.
HRESULT TLTDataObject::MediumByReference(const STGMEDIUM& Source, STGMEDIUM& Target, bool Copy)
{
  STGMEDIUM result;
  result.tymed = Source.tymed;
  result.pUnkForRelease = Source.pUnkForRelease;
  switch (Source.tymed) {
    case TYMED_HGLOBAL:
      if (Copy) {
        STGMEDIUM copy;
        HRESULT hr = CopyStgMedium(&Source, &copy);
        if (FAILED(hr))
          return hr;
        result.hGlobal = copy.hGlobal;
        // The copy is ours alone: with the source's release object it would
        // never be freed, and that object would be held for nothing.
        result.pUnkForRelease = nullptr;
      } else {
        result.hGlobal = Source.hGlobal;
        result.pUnkForRelease = static_cast<IDataObject*>(this);
      }
      break;
    case TYMED_FILE: {
      STGMEDIUM copy;
      HRESULT hr = CopyStgMedium(&Source, &copy);
      if (FAILED(hr))
        return hr;
      result.lpszFileName = copy.lpszFileName;
      break;
    }
    case TYMED_ISTREAM:
      result.pstm = Source.pstm;
      if (result.pstm)
        result.pstm->AddRef();
      break;
    case TYMED_ISTORAGE:
      result.pstg = Source.pstg;
      if (result.pstg)
        result.pstg->AddRef();
      break;
    case TYMED_GDI:
    case TYMED_MFPICT:
    case TYMED_ENHMF:
      if (Copy)
        return DV_E_TYMED;
      result.hGlobal = Source.hGlobal;
      result.pUnkForRelease = static_cast<IDataObject*>(this);
      break;
    default:
      return DV_E_TYMED;
  }
  // One AddRef covers both cases: the source's own release object or this object.
  if (result.pUnkForRelease)
    result.pUnkForRelease->AddRef();
  Target = result;
  return S_OK;
}

HRESULT TLTDataObject::GetData(FORMATETC* format, STGMEDIUM* medium)
{
  if (!format || !medium)
    return E_INVALIDARG;
  try {
    *medium = STGMEDIUM();
    TBaseLazyTree* tree = Owner();
    // The second test makes sure the reference format is registered (nonzero) before it is
    // compared.
    if (format->cfFormat == CF_LTREFERENCE && CF_LTREFERENCE) {
      // During a clipboard flush, or once the tree is gone, no reference is handed out.
      if (!tree || tree->TreeStates().Contains(tsClipboardFlushing))
        return E_FAIL;
      HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, TreeReferenceSize);
      if (!block)
        return E_OUTOFMEMORY;
      WriteTreeReference(static_cast<std::uint8_t*>(GlobalLock(block)), FOwnerToken);
      GlobalUnlock(block);
      medium->tymed = TYMED_HGLOBAL;
      medium->hGlobal = block;
      return S_OK;
    }
    HRESULT verdict = QueryGetData(format);
    if (verdict != S_OK)
      return verdict;
    int index = FindFormat(*format);
    if (index < 0)
      return DV_E_FORMATETC;
    // A stored medium is always lent, never copied, so a reader cannot change what later readers
    // get.
    if (STGMEDIUM* stored = StoredMedium(FFormats[std::size_t(index)].cfFormat); stored && stored->tymed != TYMED_NULL)
      return MediumByReference(*stored, *medium, false);
    if (!tree)
      return E_FAIL;
    HRESULT hr = tree->RenderOLEData(*format, *medium, FForClipboard);
    // A failed render is cleared so the caller never releases half-filled fields.
    if (FAILED(hr))
      *medium = STGMEDIUM();
    return hr;
  } catch (...) {
    *medium = STGMEDIUM();
    return E_FAIL;
  }
}

HRESULT TLTDataObject::GetDataHere(FORMATETC*, STGMEDIUM*) { return E_NOTIMPL; }

HRESULT TLTDataObject::QueryGetData(FORMATETC* format)
{
  if (!format)
    return E_INVALIDARG;
  // Among entries of the asked clipboard format, the verdict of the last one that mismatches is
  // kept; DV_E_FORMATETC stays only when no entry has that format.
  HRESULT verdict = DV_E_FORMATETC;
  for (const FORMATETC& f : FFormats) {
    if (f.cfFormat != format->cfFormat)
      continue;
    if ((f.tymed & format->tymed) == 0)
      verdict = DV_E_TYMED;
    else if (f.dwAspect != format->dwAspect)
      verdict = DV_E_DVASPECT;
    else if (f.lindex != format->lindex)
      verdict = DV_E_LINDEX;
    else
      return S_OK;
  }
  return verdict;
}

HRESULT TLTDataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* canonical)
{
  if (canonical)
    canonical->ptd = nullptr;
  return DATA_S_SAMEFORMATETC;
}

HRESULT TLTDataObject::SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release)
{
  if (!format || !medium)
    return E_INVALIDARG;
  // The new medium is made first, so a copy that fails leaves the old data in place.
  STGMEDIUM taken;
  if (release) {
    // With release true the caller's medium, handle and release object included, is taken over as
    // it is.
    taken = *medium;
  } else {
    HRESULT hr = MediumByReference(*medium, taken, true);
    if (FAILED(hr))
      return hr;
    if (taken.pUnkForRelease &&
        CanonicalUnknown(taken.pUnkForRelease) == CanonicalUnknown(static_cast<IDataObject*>(this))) {
      // Holding ourselves would keep us alive forever.
      taken.pUnkForRelease->Release();
      taken.pUnkForRelease = nullptr;
    }
  }
  // A new format is appended to the offered list together with its medium. A listed format without
  // a stored medium, such as one the tree renders, gets one added. A stored one is replaced, and
  // the old medium is released only after the new one is in place.
  if (FindFormat(*format) < 0) {
    FFormats.push_back(*format);
    FMedia.emplace_back(format->cfFormat, taken);
  } else if (STGMEDIUM* stored = StoredMedium(format->cfFormat)) {
    STGMEDIUM old = *stored;
    *stored = taken;
    ReleaseStgMedium(&old);
  } else {
    FMedia.emplace_back(format->cfFormat, taken);
  }
  if (FAdviseHolder)
    FAdviseHolder->SendOnDataChange(this, 0, 0);
  return S_OK;
}

HRESULT TLTDataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator)
{
  if (!enumerator)
    return E_INVALIDARG;
  *enumerator = nullptr;
  if (direction != DATADIR_GET)
    return OLE_S_USEREG;
  // The enumerator gets its own copy of the list, so later SetData calls do not change a running
  // enumeration.
  auto* e = new TEnumFormatEtc(FFormats);
  e->AddRef();
  *enumerator = e;
  return S_OK;
}

HRESULT TEnumFormatEtc::Next(ULONG count, FORMATETC* records, ULONG* fetched)
{
  if (fetched)
    *fetched = 0;
  if (!records && count > 0)
    return E_POINTER;
  ULONG delivered = 0;
  // For example, a request for 3 records with 2 left delivers 2 and answers S_OK.
  while (delivered < count && FIndex < FFormats.size())
    records[delivered++] = FFormats[FIndex++];
  if (fetched)
    *fetched = delivered;
  return delivered > 0 ? S_OK : S_FALSE;
}

HRESULT TEnumFormatEtc::Skip(ULONG count)
{
  // The constructor clamps FIndex to the size, so this subtraction never wraps.
  if (count > FFormats.size() - FIndex)
    return S_FALSE;
  FIndex += count;
  return S_OK;
}

HRESULT TEnumFormatEtc::Reset()
{
  FIndex = 0;
  return S_OK;
}

HRESULT TEnumFormatEtc::Clone(IEnumFORMATETC** clone)
{
  if (!clone)
    return E_POINTER;
  *clone = nullptr;
  try {
    // The clone starts at the same position as this enumerator.
    auto* copy = new TEnumFormatEtc(FFormats, FIndex);
    copy->AddRef();
    *clone = copy;
  } catch (...) {
    return E_FAIL;
  }
  return S_OK;
}

HRESULT TLTDataObject::DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection)
{
  if (!FAdviseHolder) {
    IDataAdviseHolder* holder = nullptr;
    HRESULT hr = CreateDataAdviseHolder(&holder);
    if (FAILED(hr))
      return hr;
    FAdviseHolder = InterfacePtr<IDataAdviseHolder>::Adopt(holder);
  }
  return FAdviseHolder->Advise(this, format, flags, sink, connection);
}

HRESULT TLTDataObject::DUnadvise(DWORD connection)
{
  // Without a holder no connection was ever made.
  return FAdviseHolder ? FAdviseHolder->Unadvise(connection) : E_NOTIMPL;
}

HRESULT TLTDataObject::EnumDAdvise(IEnumSTATDATA** enumerator)
{
  return FAdviseHolder ? FAdviseHolder->EnumAdvise(enumerator) : OLE_E_ADVISENOTSUPPORTED;
}
