/*
 * Lays scripted files into one composed file and compares what it reads, writes and reports with a
 * plain vector built from the same list of pieces. Composition adds the pieces in list order and
 * Model computes the expected bytes; a failure is scripted on one piece after the adding and
 * before the call under test. Reads fill gaps with zeros, while writes stop at them. Most checks
 * look at the answer, the byte count and the position together, since a call can fail after moving
 * part of the bytes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Ferrow/CMemPFile.h"
#include "Ferrow/ComposedPFile.h"
#include "Ferrow/NullPFile.h"
#include "Ferrow/ScriptedFile.h"
#include "platform/SystemError.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Describes one AddFile call. The range and the file's real length are kept apart so that a range
// can outrun its file: {0, 10, 4, 1} covers 10 bytes, of which the file supplies 4.
struct Piece {
  uint64_t start;
  uint64_t size;     // 0: the file's own size
  size_t fileBytes;  // the bytes the piece's file really holds
  unsigned seed;
};

// The composed file's bytes as a plain vector: each piece's own bytes at its start, zeros in
// gaps and where a piece's file holds less than its range.
Bytes Model(const std::vector<Piece>& pieces) {
  Bytes bytes;
  for (const Piece& piece : pieces) {
    uint64_t size = piece.size ? piece.size : piece.fileBytes;
    // Grows only, so a piece laid inside an earlier one doesn't shorten the result. The zeros
    // added before a later start become the gap: {10, 10} then {30, 5} gives 20 and then 35 bytes,
    // with 20 to 29 left zero.
    if (bytes.size() < piece.start + size) bytes.resize(piece.start + size, 0);
    Bytes own = Counting(piece.fileBytes, piece.seed);
    for (uint64_t i = 0; i < size; ++i) bytes[piece.start + i] = i < own.size() ? own[i] : 0;
  }
  return bytes;
}

// Owns the files that the composed file is given as raw pointers. They sit behind unique_ptr, so
// growing the vector doesn't move them, and they are declared before composed, so they are
// destroyed after it.
struct Composition {
  explicit Composition(const std::vector<Piece>& pieces) {
    for (const Piece& piece : pieces) {
      files.push_back(std::make_unique<ScriptedFile>(Counting(piece.fileBytes, piece.seed)));
      EXPECT_EQ(composed.AddFile(files.back().get(), piece.start, piece.size), 0u);
    }
  }
  std::vector<std::unique_ptr<ScriptedFile>> files;
  ComposedPFile composed;
};

TEST(ComposedPFile, ReadsMatchTheModelAcrossPiecesGapsAndShortPieces) {
  const std::vector<Piece> twoPieces = {{0, 512, 512, 1}, {512, 1024, 1024, 2}};
  const std::vector<Piece> withGaps = {{10, 10, 10, 1}, {30, 5, 5, 2}, {40, 10, 10, 3}};
  const std::vector<Piece> shortPiece = {{0, 10, 4, 1}, {10, 10, 10, 2}};
  struct Case {
    const char* name;
    std::vector<Piece> pieces;
    uint64_t position;
    uint32_t length;
    uint32_t answer;
    uint32_t count;
  };
  // The two pieces end at 512 + 1024 = 1536, so 100 bytes asked at 1500 come to 36. A range that
  // outruns its file still counts in full: shortPiece gives 20 bytes, zeros at 4 to 9, and yet
  // answers end of file. A read from 10 doesn't touch that range and answers 0.
  const Case cases[] = {
      {"across two pieces", twoPieces, 500, 100, 0, 100},
      {"inside one piece", twoPieces, 600, 50, 0, 50},
      {"up to the end", twoPieces, 1500, 100, 0, 36},
      {"at the end", twoPieces, 1536, 10, 0, 0},
      {"past the end", twoPieces, 4000, 10, 0, 0},
      {"leading gap", withGaps, 0, 15, 0, 15},
      {"through every gap", withGaps, 5, 45, 0, 45},
      {"inside a gap", withGaps, 21, 5, 0, 5},
      {"short piece", shortPiece, 0, 20, platform::kErrorHandleEof, 20},
      {"after the short part", shortPiece, 2, 18, platform::kErrorHandleEof, 18},
      {"short piece not reached", shortPiece, 10, 10, 0, 10},
      {"nothing asked", twoPieces, 3, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Composition composition(c.pieces);
    ComposedPFile& file = composition.composed;
    ASSERT_EQ(file.Seek(kSeekBegin, static_cast<int64_t>(c.position)), 0u);
    // The four extra bytes stand guard behind the request. Bytes past the count, there and inside
    // the request, must keep 0xCC.
    Bytes buffer(c.length + 4, 0xCC);
    // Starts at a value no case expects, so a count of 0 must really have been stored.
    uint32_t read = 99;
    EXPECT_EQ(file.Read(buffer.data(), c.length, &read), c.answer);
    EXPECT_EQ(read, c.count);
    Bytes model = Model(c.pieces);
    Bytes expected(c.length + 4, 0xCC);
    for (uint32_t i = 0; i < c.count; ++i) expected[i] = model[c.position + i];
    EXPECT_EQ(buffer, expected);
    uint64_t position = 0;
    file.GetPosition(&position);
    // The position moves by the bytes delivered, not by those asked for: a read at 4000 stays at
    // 4000.
    EXPECT_EQ(position, c.position + c.count);
  }
}

TEST(ComposedPFile, APieceErrorStopsTheReadAndIsAnsweredAsItIs) {
  struct Case {
    const char* name;
    void (*script)(ScriptedFile&);
    uint32_t answer;
  };
  const Case cases[] = {
      {"read", [](ScriptedFile& f) { f.readError = platform::kErrorReadFault; }, platform::kErrorReadFault},
      {"seek", [](ScriptedFile& f) { f.seekError = platform::kErrorSeek; }, platform::kErrorSeek},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Composition composition({{0, 8, 8, 1}, {8, 8, 8, 2}, {16, 8, 8, 3}});
    // The middle piece fails, so the 8 bytes of the first are already delivered and must be
    // counted, and the position has to stop at 8, where the failing piece begins.
    c.script(*composition.files[1]);
    Bytes buffer(24, 0xCC);
    uint32_t read = 0;
    EXPECT_EQ(composition.composed.Read(buffer.data(), 24, &read), c.answer);
    EXPECT_EQ(read, 8u);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 8), Counting(8, 1));
    uint64_t position = 0;
    composition.composed.GetPosition(&position);
    EXPECT_EQ(position, 8u);
  }
}

TEST(ComposedPFile, APieceClaimingMoreThanItsRangeDoesNotShiftLaterBytes) {
  Composition composition({{0, 4, 4, 1}, {4, 4, 4, 2}});
  // The first piece will claim 7 bytes for a read of 4. Moving on by the claim would put the
  // second piece's bytes at 7 instead of 4.
  composition.files[0]->claimExtra = 3;
  Bytes buffer(8);
  uint32_t read = 0;
  EXPECT_EQ(composition.composed.Read(buffer.data(), 8, &read), 0u);
  EXPECT_EQ(read, 8u);
  EXPECT_EQ(buffer, Model({{0, 4, 4, 1}, {4, 4, 4, 2}}));
}

TEST(ComposedPFile, WritesGoThroughToThePiecesAndStopWhereNoPieceHoldsTheBytes) {
  struct Case {
    const char* name;
    uint64_t position;
    uint32_t length;
    uint32_t answer;
    uint32_t written;
  };
  // The pieces hold 0 to 7 and 12 to 15. From 6 only 2 bytes fit before the gap, from 14 only 2
  // before the end, and from 9 none; the rest is refused and the file doesn't grow.
  const Case cases[] = {
      {"across two pieces", 2, 6, 0, 6},
      {"into the gap", 6, 6, kFileErrorUnsupported, 2},
      {"past the end", 14, 4, kFileErrorUnsupported, 2},
      {"starting in the gap", 9, 2, kFileErrorUnsupported, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Composition composition({{0, 4, 4, 0}, {4, 4, 4, 0}, {12, 4, 4, 0}});
    ComposedPFile& file = composition.composed;
    file.Seek(kSeekBegin, static_cast<int64_t>(c.position));
    Bytes data(c.length, 0xEE);
    uint32_t written = 99;
    EXPECT_EQ(file.Write(data.data(), c.length, &written), c.answer);
    EXPECT_EQ(written, c.written);
    Bytes buffer(16);
    uint32_t read = 0;
    // The write moved the position, so the check has to go back to 0 before it reads all 16 bytes.
    file.Seek(kSeekBegin, 0);
    file.Read(buffer.data(), 16, &read);
    Bytes expected = Model({{0, 4, 4, 0}, {4, 4, 4, 0}, {12, 4, 4, 0}});
    for (uint32_t i = 0; i < c.written; ++i) expected[c.position + i] = 0xEE;
    EXPECT_EQ(buffer, expected);
  }
}

TEST(ComposedPFile, APieceThatTakesLessOrFailsStopsTheWrite) {
  Composition composition({{0, 4, 4, 0}, {4, 4, 4, 0}});
  // The second piece takes 3 of its 4 bytes, which makes 4 + 3 = 7 in all. A short write without
  // an error of its own is answered as a full disk.
  composition.files[1]->writeShortBy = 1;
  Bytes data(8, 0xEE);
  uint32_t written = 0;
  EXPECT_EQ(composition.composed.Write(data.data(), 8, &written), platform::kErrorDiskFull);
  EXPECT_EQ(written, 7u);
  // Now the first piece fails with a code of its own. It is passed on unchanged, and the second
  // piece, still set to write short, has no say.
  composition.files[0]->writeError = platform::kErrorWriteFault;
  composition.composed.Seek(kSeekBegin, 0);
  EXPECT_EQ(composition.composed.Write(data.data(), 8, &written), platform::kErrorWriteFault);
  EXPECT_EQ(written, 0u);
}

TEST(ComposedPFile, SeeksFromEachOriginAndTheSizeFollowTheLastRange) {
  struct Case {
    uint32_t origin;
    int64_t offset;
    uint32_t answer;
    uint64_t to;
  };
  // Each case starts at 100 in a file of 1536 bytes. An offset from the end is subtracted, so 36
  // leads to 1500. kSeekNone succeeds without moving, a target past the end is accepted, and the
  // unknown origin 5 is refused with the position kept.
  const Case cases[] = {
      {kSeekNone, 7, 0, 100},     {kSeekBegin, 7, 0, 7},      {kSeekBegin, 5000, 0, 5000},
      {kSeekEnd, 36, 0, 1500},    {kSeekEnd, 0, 0, 1536},     {kSeekCurrent, -40, 0, 60},
      {kSeekCurrent, 40, 0, 140}, {5, 0, kFileErrorUnsupported, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.origin << " by " << c.offset);
    Composition composition({{0, 512, 512, 1}, {512, 1024, 1024, 2}});
    composition.composed.Seek(kSeekBegin, 100);
    EXPECT_EQ(composition.composed.Seek(c.origin, c.offset), c.answer);
    uint64_t position = 0;
    EXPECT_EQ(composition.composed.GetPosition(&position), 0u);
    EXPECT_EQ(position, c.to);
  }
  // The size is the end of the last range, 1000 + 24 = 1024, so the gap from 512 to 999 counts
  // although no file holds it.
  Composition composition({{0, 512, 512, 1}, {1000, 24, 24, 2}});
  uint64_t size = 0;
  EXPECT_EQ(composition.composed.GetSize(&size), 0u);
  EXPECT_EQ(size, 1024u);

  // With no range there is no end to measure from, so size, seeks from the end and truncation are
  // refused.
  ComposedPFile empty;
  EXPECT_EQ(empty.GetSize(&size), kFileErrorUnsupported);
  EXPECT_EQ(empty.Seek(kSeekEnd, 0), kFileErrorUnsupported);
  EXPECT_EQ(empty.Truncate(), kFileErrorUnsupported);
}

TEST(ComposedPFile, AddingTakesTheFileSizeRefusesBadRangesAndPassesSizeErrors) {
  ScriptedFile piece(Counting(300));
  ComposedPFile file;
  // A size of 0 stands for the file's own 300 bytes, so the next append begins at 300 and ends at
  // 400.
  EXPECT_EQ(file.AppendFile(&piece, 0), 0u);
  EXPECT_EQ(file.AppendFile(&piece, 100), 0u);
  uint64_t size = 0;
  file.GetSize(&size);
  EXPECT_EQ(size, 400u);
  // The second range shows the file from its start again, not its continuation.
  Bytes buffer(400);
  uint32_t read = 0;
  EXPECT_EQ(file.Read(buffer.data(), 400, &read), 0u);
  Bytes expected = Counting(300);
  expected.insert(expected.end(), expected.begin(), expected.begin() + 100);
  EXPECT_EQ(buffer, expected);

  ScriptedFile failing(Counting(4));
  // Size 0 makes the append ask the file for its size, so that error comes back and no range is
  // added.
  failing.sizeError = platform::kErrorAccessDenied;
  EXPECT_EQ(file.AppendFile(&failing, 0), platform::kErrorAccessDenied);
  EXPECT_EQ(file.AddFile(nullptr, 0, 4), kFileErrorUnsupported);
  // 2^64 - 1 plus 4 would wrap round to 3.
  EXPECT_EQ(file.AddFile(&piece, ~uint64_t{0}, 4), kFileErrorUnsupported);
  // 2^62 + 3 * 2^61 is 5 * 2^61, which fits in 64 unsigned bits but lies above 2^63 - 1, the
  // largest signed offset.
  EXPECT_EQ(file.AddFile(&piece, uint64_t{1} << 62, uint64_t{3} << 61), kFileErrorUnsupported);
  file.GetSize(&size);
  EXPECT_EQ(size, 400u);
}

TEST(ComposedPFile, APieceLaidIntoAnotherLeavesTheRestAtItsOwnOffsets) {
  ScriptedFile outer(Counting(20, 1));
  ScriptedFile inner(Counting(10, 100));
  ComposedPFile file;
  ASSERT_EQ(file.AddFile(&outer, 0, 20), 0u);
  // Splits the outer range into 0 to 4 and 15 to 19. The tail has to go on reading the outer file
  // at 15, not from its start.
  ASSERT_EQ(file.AddFile(&inner, 5, 10), 0u);
  Bytes expected = Counting(20, 1);
  for (int i = 0; i < 10; ++i) expected[5 + i] = static_cast<unsigned char>(100 + i);
  Bytes buffer(20);
  uint32_t read = 0;
  EXPECT_EQ(file.Read(buffer.data(), 20, &read), 0u);
  EXPECT_EQ(buffer, expected);
  // Adding the outer file again at its own place makes it one entry again.
  ASSERT_EQ(file.AddFile(&outer, 0, 20), 0u);
  EXPECT_EQ(file.size(), 1u);
}

TEST(ComposedPFile, TruncateCloseLastErrorAndClone) {
  Composition composition({{0, 8, 8, 1}, {8, 8, 8, 2}, {16, 8, 8, 3}});
  ComposedPFile& file = composition.composed;
  composition.files[1]->lastError = platform::kErrorNotReady;
  composition.files[2]->lastError = platform::kErrorGenFailure;
  // The first piece has no error, so the next one in file order answers, ahead of the third.
  EXPECT_EQ(file.GetLastError(), platform::kErrorNotReady);
  // Closing stops at the first failure: the first piece has been closed once and the third isn't
  // reached.
  composition.files[1]->closeError = platform::kErrorInvalidHandle;
  EXPECT_EQ(file.Close(), platform::kErrorInvalidHandle);
  EXPECT_EQ(composition.files[0]->closes, 1);
  EXPECT_EQ(composition.files[2]->closes, 0);

  // Taken before the cut and owned by the caller. It must keep its own ranges, so it still has 24
  // bytes when the original has 12.
  std::unique_ptr<PFile> clone(file.Clone());
  // Position 12 lies inside the second piece, so the cut has to shorten that range and drop the
  // third.
  file.Seek(kSeekBegin, 12);
  EXPECT_EQ(file.Truncate(), 0u);
  uint64_t size = 0;
  file.GetSize(&size);
  EXPECT_EQ(size, 12u);
  ASSERT_TRUE(clone);
  clone->GetSize(&size);
  EXPECT_EQ(size, 24u);
  EXPECT_STREQ(file.GetPath(), L"COMPOSEDFILE");
  EXPECT_EQ(file.Delete(), kFileErrorUnsupported);
}

// The synthetic disk the boot image builder makes: a record, a zero gap and the boot file.
TEST(ComposedPFile, ARecordAGapAndAFileReadAsOneDisk) {
  Bytes record(512, 0x55);
  CMemPFile recordFile(record.data(), 512);
  // 31 blocks of zeros after the record put the boot file at 32 * 512 = 16384.
  NullPFile gap(31 * 512);
  ScriptedFile boot(Counting(4096, 9));
  ComposedPFile disk;
  ASSERT_EQ(disk.AppendFile(&recordFile, 0), 0u);
  ASSERT_EQ(disk.AppendFile(&gap, 0), 0u);
  ASSERT_EQ(disk.AppendFile(&boot, 0), 0u);
  Bytes image;
  // 700 doesn't divide the borders at 512 and 16384, so some blocks span two pieces. The loop ends
  // on a read that succeeds with 0 bytes.
  Bytes block(700);
  uint32_t read = 0;
  while (disk.Read(block.data(), 700, &read) == 0 && read) image.insert(image.end(), block.begin(), block.begin() + read);
  Bytes expected = record;
  expected.resize(32 * 512, 0);
  Bytes bootBytes = Counting(4096, 9);
  expected.insert(expected.end(), bootBytes.begin(), bootBytes.end());
  EXPECT_EQ(image, expected);
}

}  // namespace
