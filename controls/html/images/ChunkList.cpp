/*
 * Reads PNG chunks from a stream into a list that owns them, and maps four-character chunk types
 * to the factory functions that make chunk objects. ChunkClasses holds one registry, built on
 * first use. ReadChunk looks a type up there, falls back to a plain TChunk for unknown ancillary
 * types, and creates each chunk through TChunkList::Add, which passes the list to the factory.
 * RemoveChunk, Clear and the list's destructor delete chunks, so a pointer taken from the list is
 * valid only while its chunk stays in it.
 */
#include "controls/html/images/ChunkList.h"

#include <algorithm>
#include <cstring>

#include "controls/html/images/ChunkIDAT.h"
#include "controls/html/images/PngChunks.h"
#include "controls/html/images/PngCrc.h"
#include "controls/html/images/PngErrors.h"
#include "platform/base/Stream.h"

// Only the first four characters are read, so Type must hold at least four.
TChunkType MakeChunkType(const char* Type)
{
  return TChunkType{Type[0], Type[1], Type[2], Type[3]};
}

TChunkClasses& ChunkClasses()
{
  // The lambda runs once, on the first call. Later calls return the same registry, so a type added
  // to it afterwards through Add is seen by every later lookup.
  static TChunkClasses classes = [] {
    TChunkClasses c;
    c.Add(MakeChunkType("IEND"), &TChunkIEND::Create);
    c.Add(MakeChunkType("IHDR"), &TChunkIHDR::Create);
    c.Add(MakeChunkType("gAMA"), &TChunkGAMA::Create);
    c.Add(MakeChunkType("IDAT"), &TChunkIDAT::Create);
    c.Add(MakeChunkType("PLTE"), &TChunkPLTE::Create);
    c.Add(MakeChunkType("tEXt"), &TChunkTEXT::Create);
    c.Add(MakeChunkType("tRNS"), &TChunkTRNS::Create);
    // A tIME chunk has no class of its own: a plain chunk keeps its bytes.
    c.Add(MakeChunkType("tIME"), &TChunk::Create);
    return c;
  }();
  return classes;
}

void TChunkClasses::Add(const TChunkType& Type, TChunkClass Class)
{
  FList.push_back({Type, Class});
}

int TChunkClasses::IndexOfClass(TChunkClass Class) const
{
  for (std::size_t i = 0; i < FList.size(); ++i)
    if (FList[i].Class == Class)
      return int(i);
  return -1;
}

// A linear search that returns the first match, so if a type were added twice the earlier class
// would win.
int TChunkClasses::IndexOfType(const TChunkType& Type) const
{
  for (std::size_t i = 0; i < FList.size(); ++i)
    if (FList[i].Type == Type)
      return int(i);
  return -1;
}

const TChunkClassInfo& TChunkClasses::Item(int Index) const
{
  if (Index < 0 || Index >= Count())
    RaisePNGError(SPngClassIndex);
  return FList[std::size_t(Index)];
}

TChunkList::~TChunkList()
{
  Clear();
}

TChunk* TChunkList::Item(int Index) const
{
  if (Index < 0 || Index >= Count())
    RaisePNGError(SPngChunkIndex);
  return FList[std::size_t(Index)];
}

int TChunkList::IndexOfClass(TChunkClass Class) const
{
  for (std::size_t i = 0; i < FList.size(); ++i)
    if (FList[i]->ChunkClass() == Class)
      return int(i);
  return -1;
}

TChunk* TChunkList::FindChunk(TChunkClass Class) const
{
  int i = IndexOfClass(Class);
  return i < 0 ? nullptr : FList[std::size_t(i)];
}

TChunk* TChunkList::Add(TChunkClass Class)
{
  TChunk* chunk = Class(this);
  FList.push_back(chunk);
  return chunk;
}

// The chunk is taken out before it is put back, so NewIndex is its final position: with A B C,
// Move(0, 2) gives B C A.
void TChunkList::Move(int CurIndex, int NewIndex)
{
  if (CurIndex < 0 || CurIndex >= Count() || NewIndex < 0 || NewIndex >= Count())
    RaisePNGError(SPngChunkIndex);
  TChunk* chunk = FList[std::size_t(CurIndex)];
  FList.erase(FList.begin() + CurIndex);
  FList.insert(FList.begin() + NewIndex, chunk);
}

void TChunkList::RemoveChunk(TChunk* Chunk)
{
  auto it = std::find(FList.begin(), FList.end(), Chunk);
  if (it == FList.end())
    RaisePNGError(SPngChunkNotInList);
  FList.erase(it);
  delete Chunk;
}

// Each chunk is popped before it is deleted, so the list never holds a pointer that was already
// freed.
void TChunkList::Clear()
{
  while (!FList.empty()) {
    TChunk* chunk = FList.back();
    FList.pop_back();
    delete chunk;
  }
}

TChunk* TChunkList::ReadChunk(TStream* Stream)
{
  std::uint8_t head[8];
  Stream->ReadBuffer(head, 8);
  // The header is four bytes of big-endian length followed by four type bytes.
  const std::uint32_t length = ReadBigEndian32(head);
  const TChunkType type = MakeChunkType(reinterpret_cast<const char*>(head + 4));
  // The length is checked against what the stream still holds before
  // anything is allocated for it.
  const Int64 remaining = Stream->Size() - Stream->Position();
  // Lengths above 0x7FFFFFFF are refused, and the data plus its four CRC bytes must fit in what is
  // left: with 100 bytes remaining, a length of 97 fails.
  if (length > 0x7FFFFFFFu || Int64(length) + 4 > remaining)
    RaisePNGError(SPngCorruptedData);

  const int index = ChunkClasses().IndexOfType(type);
  // An unregistered type is refused when bit 5 of its first byte is clear, which in PNG terms
  // marks an upper-case, critical chunk. An unregistered type with that bit set is kept as a plain
  // TChunk.
  if (index < 0 && !(type[0] & 0x20))
    RaisePNGError(SPngCriticalChunk);
  TChunkClass cls = index < 0 ? &TChunk::Create : ChunkClasses().Item(index).Class;

  std::vector<std::uint8_t> data(length);
  if (length)
    Stream->ReadBuffer(data.data(), Integer(length));
  std::uint8_t crc[4];
  Stream->ReadBuffer(crc, 4);
  // The CRC stored after the data is compared with one computed over the type bytes and the data
  // together.
  if (ReadBigEndian32(crc) != ChunkCrc(type.data(), data.data(), length))
    RaisePNGError(SPngCorruptedData);
  // A second or later IDAT joins the first one's data once its CRC holds: a
  // failed load keeps the chunks read so far, never bytes that failed.
  if (TChunk* first = cls == &TChunkIDAT::Create ? FindChunk(cls) : nullptr) {
    first->Data().insert(first->Data().end(), data.begin(), data.end());
    return first;
  }
  // The new chunk is given the type as read, so a plain TChunk still reports its own type.
  TChunk* chunk = Add(cls);
  chunk->SetChunkType(type);
  chunk->Data() = std::move(data);
  return chunk;
}
