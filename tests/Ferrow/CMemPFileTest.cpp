#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Ferrow/CMemPFile.h"
#include "Ferrow/ScriptedFile.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Contents(CMemPFile& file) { return Bytes(file.begin(), file.end()); }

CMemPFile FileOf(const Bytes& bytes) { return CMemPFile(bytes.data(), static_cast<uint32_t>(bytes.size())); }

TEST(CMemPFile, TypedWritesFollowTheByteOrderFlag) {
  struct Case {
    const char* name;
    int (*write)(CMemPFile&);
    Bytes expected;
  };
  const Case cases[] = {
      {"u16 big", [](CMemPFile& f) { return f.WriteUInt16(0x4142, true); }, {0x41, 0x42}},
      {"u16 little", [](CMemPFile& f) { return f.WriteUInt16(0x4142, false); }, {0x42, 0x41}},
      {"u32 big", [](CMemPFile& f) { return f.WriteUInt32(0x01020304, true); }, {1, 2, 3, 4}},
      {"u32 little", [](CMemPFile& f) { return f.WriteUInt32(0x01020304, false); }, {4, 3, 2, 1}},
      {"u64 big", [](CMemPFile& f) { return f.WriteUInt64(0x0102030405060708, true); }, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"u64 little", [](CMemPFile& f) { return f.WriteUInt64(0x0102030405060708, false); }, {8, 7, 6, 5, 4, 3, 2, 1}},
      {"byte", [](CMemPFile& f) { return f.WriteByte(0xAB); }, {0xAB}},
      {"string", [](CMemPFile& f) { return f.WriteString("FAT"); }, {'F', 'A', 'T'}},
      {"fill u16", [](CMemPFile& f) { return f.FillUInt16(0x55AA, 2, true); }, {0x55, 0xAA, 0x55, 0xAA}},
      {"fill u32", [](CMemPFile& f) { return f.FillUInt32(7, 1, false); }, {7, 0, 0, 0}},
      {"fill u64 none", [](CMemPFile& f) { return f.FillUInt64(7, 0, false); }, {}},
      {"fill byte", [](CMemPFile& f) { return f.FillByte(0xEE, 3); }, {0xEE, 0xEE, 0xEE}},
      {"fill bits", [](CMemPFile& f) { return f.FillBits(0b10, 2, 4); }, {0xAA}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMemPFile file(nullptr, 0);
    EXPECT_EQ(c.write(file), 1);
    EXPECT_EQ(Contents(file), c.expected);
    EXPECT_EQ(file.GetOffset(), c.expected.size());
  }
}

TEST(CMemPFile, WritesOverwriteAndGrowWithZeros) {
  CMemPFile file = FileOf({1, 2, 3, 4});
  ASSERT_EQ(file.SetOffset(2), 1);
  uint32_t written = 0;
  EXPECT_EQ(file.Write("\x09\x09\x09", 3, &written), 0u);
  EXPECT_EQ(written, 3u);
  EXPECT_EQ(Contents(file), (Bytes{1, 2, 9, 9, 9}));
  // A position past the end: the bytes between read as zeros.
  EXPECT_EQ(file.SetOffset(7), 0);
  EXPECT_EQ(file.WriteByte(5), 1);
  EXPECT_EQ(Contents(file), (Bytes{1, 2, 9, 9, 9, 0, 0, 5}));
}

TEST(CMemPFile, AWriteThatWouldPassFourGibibytesFailsWithoutGrowing) {
  CMemPFile file = FileOf({1, 2});
  file.SetOffset(CMemPFile::kMaximumSize);
  uint32_t written = 99;
  EXPECT_EQ(file.Write("x", 1, &written), 1u);
  EXPECT_EQ(written, 0u);
  file.SetOffset(uint64_t{1} << 40);
  EXPECT_EQ(file.WriteByte(1), 0);
  EXPECT_EQ(file.SetSize(CMemPFile::kMaximumSize + 1), 0);
  EXPECT_EQ(Contents(file), (Bytes{1, 2}));
}

TEST(CMemPFile, ReadsZeroFillCountWhatExistsAndMoveByTheWholeLength) {
  struct Case {
    uint64_t position;
    uint32_t length;
    Bytes expected;
    uint32_t count;
    uint64_t positionAfter;
  };
  const Case cases[] = {
      {0, 10, {1, 2, 3, 4, 0, 0, 0, 0, 0, 0}, 4, 10},
      {1, 2, {2, 3}, 2, 3},
      {3, 3, {4, 0, 0}, 1, 6},
      {4, 2, {0, 0}, 0, 6},
      {9, 2, {0, 0}, 0, 11},
      {2, 0, {}, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    CMemPFile file = FileOf({1, 2, 3, 4});
    file.SetOffset(c.position);
    Bytes buffer(c.length, 0xCC);
    uint32_t read = 99;
    EXPECT_EQ(file.Read(buffer.data(), c.length, &read), 0u);
    EXPECT_EQ(buffer, c.expected);
    EXPECT_EQ(read, c.count);
    EXPECT_EQ(file.GetOffset(), c.positionAfter);
  }
}

TEST(CMemPFile, SeeksFromEachOriginStayWithinTheFile) {
  constexpr uint64_t kUnmoved = 99;
  struct Case {
    uint32_t origin;
    uint64_t from;
    int64_t offset;
    uint32_t answer;
    uint64_t to;
  };
  const Case cases[] = {
      {kSeekNone, 3, 5, 0, 3},
      {kSeekBegin, 3, 0, 0, 0},
      {kSeekBegin, 3, 10, 0, 10},
      {kSeekBegin, 3, 11, kFileErrorUnsupported, kUnmoved},
      {kSeekBegin, 3, -1, kFileErrorUnsupported, kUnmoved},
      {kSeekEnd, 3, 0, 0, 10},
      {kSeekEnd, 3, -10, 0, 0},
      {kSeekEnd, 3, -11, kFileErrorUnsupported, kUnmoved},
      {kSeekEnd, 3, 1, kFileErrorUnsupported, kUnmoved},
      {kSeekCurrent, 3, -3, 0, 0},
      {kSeekCurrent, 3, -4, kFileErrorUnsupported, kUnmoved},
      {kSeekCurrent, 3, 6, 0, 9},
      // Moving forward must stay strictly below the size.
      {kSeekCurrent, 9, 1, kFileErrorUnsupported, kUnmoved},
      {kSeekCurrent, 3, INT64_MAX, kFileErrorUnsupported, kUnmoved},
      {kSeekCurrent, 3, INT64_MIN, kFileErrorUnsupported, kUnmoved},
      // Past the end after a read: moving back is allowed.
      {kSeekCurrent, 15, -2, 0, 13},
      {kSeekCurrent, 15, 0, 0, 15},
      {4, 3, 0, kFileErrorUnsupported, kUnmoved},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.origin << " from " << c.from << " by " << c.offset);
    CMemPFile file = FileOf(Bytes(10, 7));
    file.SetOffset(c.from);
    EXPECT_EQ(file.Seek(c.origin, c.offset), c.answer);
    uint64_t position = 0;
    EXPECT_EQ(file.GetPosition(&position), 0u);
    EXPECT_EQ(position, c.to == kUnmoved ? c.from : c.to);
  }
}

TEST(CMemPFile, BitsAreWrittenMostSignificantFirst) {
  CMemPFile file(nullptr, 0);
  file.WriteBits(1, 1);
  file.WriteBits(0, 1);
  file.WriteBits(1, 1);
  EXPECT_TRUE(file.empty());
  EXPECT_EQ(file.FlushBits(), 1);
  EXPECT_EQ(Contents(file), (Bytes{0xA0}));

  CMemPFile wide(nullptr, 0);
  EXPECT_EQ(wide.WriteBits(0xABC, 12), 1);
  EXPECT_EQ(wide.WriteBits(0xD, 4), 1);
  EXPECT_EQ(wide.WriteBits(0xFF, 0), 1);
  EXPECT_EQ(Contents(wide), (Bytes{0xAB, 0xCD}));
  // Bits above the 64 of the value are zero.
  CMemPFile overWide(nullptr, 0);
  EXPECT_EQ(overWide.WriteBits(~uint64_t{0}, 72), 1);
  EXPECT_EQ(Contents(overWide), (Bytes{0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(CMemPFile, AFlushKeepsTheLowBitsOfTheStoredByteAndASeekFlushes) {
  CMemPFile file = FileOf({0x0F, 0x3C});
  file.WriteBits(0b11, 2);
  EXPECT_EQ(file.Seek(kSeekBegin, 1), 0u);
  EXPECT_EQ(Contents(file), (Bytes{0xCF, 0x3C}));
  file.WriteBits(1, 1);
  file.ResetBitIndex();
  EXPECT_EQ(file.FlushBits(), 1);
  EXPECT_EQ(Contents(file), (Bytes{0xCF, 0x3C}));
}

TEST(CMemPFile, BitReadsWalkTheBytesAndAnswerZeroAtTheEnd) {
  CMemPFile file = FileOf({0xA5, 0x0F});
  EXPECT_EQ(file.ReadBit(), 1);
  EXPECT_EQ(file.ReadBits(3), 0b010u);
  EXPECT_EQ(file.ReadBits(8), 0x50u);
  EXPECT_EQ(file.GetOffset(), 1u);
  EXPECT_EQ(file.ReadBits(4), 0xFu);
  EXPECT_EQ(file.GetOffset(), 2u);
  EXPECT_EQ(file.ReadBit(), 0);
  EXPECT_EQ(file.GetOffset(), 2u);
}

TEST(CMemPFile, ACopyOfASourceTakesItWholeAndLeavesItsPosition) {
  ScriptedFile source(Counting(2500));
  source.position = 77;
  CMemPFile copy(&source);
  EXPECT_EQ(copy.GetLastError(), 0u);
  EXPECT_EQ(Contents(copy), source.bytes);
  EXPECT_EQ(copy.GetOffset(), 0u);
  EXPECT_EQ(source.position, 77u);
}

TEST(CMemPFile, ASourceThatCannotBeReadWholeGivesAFailedStatus) {
  struct Case {
    const char* name;
    void (*script)(ScriptedFile&);
  };
  const Case cases[] = {
      {"failed before", [](ScriptedFile& f) { f.lastError = 5; }},
      {"read fails", [](ScriptedFile& f) { f.readError = 30; }},
      {"seek fails", [](ScriptedFile& f) { f.seekError = 25; }},
      {"position fails", [](ScriptedFile& f) { f.positionError = 6; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedFile source(Counting(100));
    c.script(source);
    CMemPFile copy(&source);
    EXPECT_EQ(copy.GetLastError(), 0xFFFFFFFFu);
  }
  CMemPFile none(static_cast<PFile*>(nullptr));
  EXPECT_EQ(none.GetLastError(), 0xFFFFFFFFu);
  EXPECT_TRUE(none.empty());
}

TEST(CMemPFile, ACopyOfASourceClaimingMoreThanItsPieceTakesOnlyThePiece) {
  ScriptedFile source(Counting(10));
  source.claimExtra = 5000;
  CMemPFile copy(&source);
  EXPECT_EQ(copy.size(), 1024u);
}

TEST(CMemPFile, CloneCopiesTheBytesAndStartsAtZero) {
  CMemPFile file = FileOf({1, 2, 3});
  file.SetOffset(2);
  std::unique_ptr<PFile> clone(file.Clone());
  ASSERT_TRUE(clone);
  file.SetOffset(0);
  file.WriteByte(9);
  unsigned char buffer[3];
  uint32_t read = 0;
  EXPECT_EQ(clone->Read(buffer, 3, &read), 0u);
  EXPECT_EQ(Bytes(buffer, buffer + read), (Bytes{1, 2, 3}));
}

TEST(CMemPFile, TheRemainingOperationsAnswerAsAMemoryFileShould) {
  CMemPFile file = FileOf({1, 2, 3});
  uint64_t size = 0;
  EXPECT_EQ(file.GetSize(&size), 0u);
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(file.GetSize(nullptr), 0xFFFFFFFFu);
  EXPECT_EQ(file.GetPosition(nullptr), 0xFFFFFFFFu);
  EXPECT_EQ(file.Truncate(), 0xFFFFFFFFu);
  EXPECT_EQ(file.Close(), 0u);
  EXPECT_EQ(file.Delete(), 0u);
  EXPECT_STREQ(file.GetPath(), L"MemPFile");
  EXPECT_EQ(file.GetVolumeInfo().kind, 3u);
  EXPECT_EQ(file.SetSize(5), 1);
  EXPECT_EQ(Contents(file), (Bytes{1, 2, 3, 0, 0}));
  // SetData with nothing leaves the bytes; with bytes it replaces them.
  EXPECT_EQ(file.SetData(nullptr, 4), 0);
  EXPECT_EQ(file.size(), 5u);
  EXPECT_EQ(file.SetData("\x07", 1), 0);
  EXPECT_EQ(Contents(file), (Bytes{7}));
  file.SetOffset(1);
  file.WriteBits(1, 3);
  file.RemoveAll();
  EXPECT_TRUE(file.empty());
  EXPECT_EQ(file.GetOffset(), 0u);
  EXPECT_EQ(file.FlushBits(), 1);
  EXPECT_TRUE(file.empty());
}

}  // namespace
