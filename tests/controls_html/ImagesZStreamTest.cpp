/*
 * Tests the zlib stream wrappers: TZCompressionStream deflates what is written to it into an
 * underlying stream and completes that stream when destroyed. TZDecompressionStream inflates from
 * its underlying stream on Read. The tests round-trip data at every level and at sizes around the
 * 64 KiB buffer, and count the writes and progress events that buffer exchanges cause. They also
 * check the forward-only seek rules and feed corrupt, dictionary-bound, truncated and
 * trailing-junk input.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "ImageTestSupport.h"
#include "controls/html/images/ByteViewStream.h"
#include "controls/html/images/ZCompressionStream.h"
#include "controls/html/images/ZDecompressionStream.h"
#include "platform/base/MemoryStream.h"

namespace {

// A memory stream that records the size of every write.
class TRecordingStream : public TMemoryStream {
public:
  // Stores each Count before passing the write on unchanged, so a test can see how the compressor
  // sizes its writes.
  Integer Write(const void* Buffer, Integer Count) override
  {
    Writes.push_back(Count);
    return TMemoryStream::Write(Buffer, Count);
  }
  std::vector<Integer> Writes;
};

// Rewinds Packed, reads up to Room bytes through a decompression stream and trims the result to
// what Read returned; Room must exceed the expected size for a short or long result to show.
TBytes Inflated(TMemoryStream& Packed, std::size_t Room)
{
  Packed.SetPosition(0);
  TZDecompressionStream z(&Packed);
  TBytes out(Room);
  out.resize(std::size_t(z.Read(out.data(), Integer(out.size()))));
  return out;
}

}  // namespace

TEST(ImagesZStreamTest, AnEmptyCompressionStreamStillWritesACompleteStream)
{
  TMemoryStream packed;
  // Constructing and destroying with nothing written must still emit a complete stream, which
  // inflates to nothing.
  delete new TZCompressionStream(TCompressionLevel::clDefault, &packed);
  const auto* p = static_cast<const std::uint8_t*>(packed.Memory());
  EXPECT_EQ(TBytes(p, p + packed.Size()), (TBytes{0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}));
  EXPECT_TRUE(Inflated(packed, 16).empty());
}

TEST(ImagesZStreamTest, RoundTripsAtEveryLevelAndSize)
{
  std::mt19937 random(7);
  // 65535, 65536 and 65537 fall on either side of the 64 KiB buffer.
  for (std::size_t size : {0u, 1u, 65535u, 65536u, 65537u, 200000u})
    for (auto level : {TCompressionLevel::clNone, TCompressionLevel::clFastest, TCompressionLevel::clDefault,
                       TCompressionLevel::clMax}) {
      TBytes data(size);
      for (auto& b : data)
        b = std::uint8_t(random() % 7);  // compressible, not trivially
      TMemoryStream packed;
      {
        TZCompressionStream z(level, &packed);
        if (size)
          z.WriteBuffer(data.data(), Integer(size));
      }
      EXPECT_EQ(Inflated(packed, size + 10), data) << size << " bytes at level " << int(level);
    }
}

TEST(ImagesZStreamTest, WritesWholeBuffersWhileCompressingAndTheRestAtTheEnd)
{
  std::mt19937 random(3);
  TBytes data(200000);
  for (auto& b : data)
    b = std::uint8_t(random());
  TRecordingStream packed;
  TZCompressionStream* z = new TZCompressionStream(TCompressionLevel::clNone, &packed);
  z->WriteBuffer(data.data(), Integer(data.size()));
  const std::vector<Integer> whileWriting = packed.Writes;
  delete z;
  // Random bytes at clNone barely shrink, so 200000 bytes fill three whole 65536-byte buffers
  // during WriteBuffer; the remainder goes out only in the destructor, adding more writes.
  ASSERT_EQ(whileWriting.size(), 3u);
  for (Integer n : whileWriting)
    EXPECT_EQ(n, 65536);
  EXPECT_GT(packed.Writes.size(), whileWriting.size());
  EXPECT_EQ(Inflated(packed, data.size() + 1), data);
}

TEST(ImagesZStreamTest, Seeks)
{
  TBytes data(10000);
  for (std::size_t i = 0; i < data.size(); ++i)
    data[i] = std::uint8_t(i * 7);
  TMemoryStream packed;
  packed.WriteBuffer("junk!", 5);  // the compressed data starts at 5
  {
    TZCompressionStream z(TCompressionLevel::clDefault, &packed);
    z.WriteBuffer(data.data(), Integer(data.size()));
  }
  packed.SetPosition(5);
  TZDecompressionStream z(&packed);
  std::uint8_t buffer[100];
  ASSERT_EQ(z.Read(buffer, 100), 100);
  EXPECT_EQ(z.Seek(Int64(10), soCurrent), 110);  // forward: read and discarded
  ASSERT_EQ(z.Read(buffer, 1), 1);
  EXPECT_EQ(buffer[0], data[110]);
  EXPECT_THROW(z.Seek(Int64(111), soBeginning), EZDecompressionError);  // to where it is: refused
  EXPECT_THROW(z.Seek(Int64(-1), soCurrent), EZDecompressionError);
  EXPECT_THROW(z.Seek(Int64(0), soEnd), EZDecompressionError);
  EXPECT_THROW(z.Seek(Int64(3), soBeginning), EZDecompressionError);
  // Back to the start of the compressed data, not of the source.
  EXPECT_EQ(z.Seek(Int64(0), soBeginning), 0);
  ASSERT_EQ(z.Read(buffer, 3), 3);
  EXPECT_EQ(TBytes(buffer, buffer + 3), TBytes(data.begin(), data.begin() + 3));
  try {
    z.Write(buffer, 1);
    FAIL();
  } catch (const EZDecompressionError& e) {
    EXPECT_STREQ(e.what(), "Invalid ZStream operation!");
  }
}

TEST(ImagesZStreamTest, BadAndShortData)
{
  struct Case {
    const char* Name;
    TBytes Data;
    const char* Error;  // null: no error
    std::size_t Delivered;
  } cases[] = {
      {"corrupt", {0x78, 0x9C, 0xFF, 0xFF, 0xFF, 0xFF}, "data error", 0},
      {"bad header", {0x12, 0x34, 0x00}, "data error", 0},
      // A preset dictionary is never available: refused, not waited for forever.
      {"dictionary", {0x78, 0xBB, 0x00, 0x00, 0x00, 0x01, 0x03, 0x00}, "need dictionary", 0},
      {"ends early", image_test::Deflate(TBytes(5000, 'a')), nullptr, 5000},
  };
  // Dropping the last 6 bytes removes zlib's 4-byte checksum and two bytes of the deflate data, so
  // the output falls short without an error.
  cases[3].Data.resize(cases[3].Data.size() - 6);
  for (Case& c : cases) {
    TByteViewStream source(c.Data.data(), c.Data.size());
    TZDecompressionStream z(&source);
    TBytes out(6000);
    if (c.Error) {
      try {
        z.Read(out.data(), Integer(out.size()));
        ADD_FAILURE() << c.Name;
      } catch (const EZDecompressionError& e) {
        EXPECT_STREQ(e.what(), c.Error) << c.Name;
      }
    } else {
      // A short stream returns what it could inflate: less than asked and no more than the 5000
      // bytes encoded.
      const Integer got = z.Read(out.data(), Integer(out.size()));
      EXPECT_LT(got, 6000) << c.Name;
      EXPECT_LE(std::size_t(got), c.Delivered) << c.Name;
    }
  }
}

TEST(ImagesZStreamTest, BytesAfterTheEndOfTheDataEndReading)
{
  TBytes data = image_test::Deflate(TBytes(300, 'x'));
  data.insert(data.end(), 100000, 0xAB);
  TByteViewStream source(data.data(), data.size());
  TZDecompressionStream z(&source);
  TBytes out(1000);
  // Reading stops at the end of the deflate data: 300 bytes, then 0, and the 100000 trailing bytes
  // are never returned.
  EXPECT_EQ(z.Read(out.data(), 1000), 300);
  EXPECT_EQ(z.Read(out.data(), 1000), 0);
}

namespace {

// Counts OnProgress calls.
struct TProgressCount {
  int Calls = 0;
  void Count(TObject*) { ++Calls; }
};

}  // namespace

// The progress event follows every exchange of the 64 KiB buffer with the
// underlying stream: each whole buffer written while compressing (not the
// rest written at the end), each piece read while inflating.
TEST(ImagesZStreamTest, ProgressFollowsEachBufferExchange)
{
  TBytes data(200000);
  for (std::size_t i = 0; i < data.size(); ++i)
    data[i] = std::uint8_t(i * 131 + (i >> 7));
  TMemoryStream packed;
  TProgressCount writing;
  {
    TZCompressionStream z(TCompressionLevel::clNone, &packed);
    z.OnProgress = TNotifyEvent(&writing, &TProgressCount::Count);
    z.WriteBuffer(data.data(), Integer(data.size()));
    // Seek(0, soCurrent) reports the uncompressed bytes taken in, not the compressed bytes
    // written.
    EXPECT_EQ(z.Seek(Int64(0), soCurrent), 200000);  // the bytes taken in
  }
  // Three calls for the three full buffers; the partial buffer written at destruction raises none.
  EXPECT_EQ(writing.Calls, 3);
  ASSERT_GT(packed.Size(), 3 * 65536);
  ASSERT_LE(packed.Size(), 4 * 65536);
  packed.SetPosition(0);
  TProgressCount reading;
  TZDecompressionStream z(&packed);
  z.OnProgress = TNotifyEvent(&reading, &TProgressCount::Count);
  TBytes out(300000);
  EXPECT_EQ(z.Read(out.data(), Integer(out.size())), 200000);
  // The compressed size lies between three and four buffers, so it is read in three full pieces
  // and one partial, one call each.
  EXPECT_EQ(reading.Calls, 4);
}
