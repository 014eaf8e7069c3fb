/*
 * Runs random reads, writes and seeks on memory, patched and composed files and compares every
 * step with a model held in a vector. The memory and patched files share MemModel, which must take
 * each step the file takes or the two drift apart. The composed file has other rules for short
 * reads and seeks, so its test keeps its own bytes and position. Each test seeds its generator
 * with a constant, so a failing round and step come up again on the next run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "Ferrow/CMemPFile.h"
#include "Ferrow/CPatchPFile.h"
#include "Ferrow/ComposedPFile.h"
#include "Ferrow/ScriptedFile.h"
#include "platform/SystemError.h"

// Many random operations on each in-memory file, compared step by step with a plain vector and
// a position that follow the rules the files promise.
namespace {

using Bytes = std::vector<unsigned char>;

// Keeps the low byte of each draw. Every call advances the shared generator, so adding or moving
// one changes all the later steps of a run.
Bytes RandomBytes(std::mt19937& random, size_t length) {
  Bytes bytes(length);
  for (auto& byte : bytes) byte = static_cast<unsigned char>(random());
  return bytes;
}

// A memory file's rules: reads move by the whole length, writes grow the file, seeks stay in it.
struct MemModel {
  Bytes bytes;
  uint64_t position = 0;

  // Clears the whole output first, because the file is expected to zero what it can't fill. With
  // 10 bytes and the position at 8, a read of 5 gives 2 bytes and 3 zeros and leaves the position
  // at 13, past the end.
  uint32_t Read(Bytes& out, uint32_t length) {
    out.assign(length, 0);
    uint32_t count = 0;
    for (; count < length && position + count < bytes.size(); ++count) out[count] = bytes[position + count];
    position += length;
    return count;
  }
  void Write(const Bytes& data) {
    // Writing past the end fills the hole with zeros: 2 bytes at 13 in a file of 10 make it 15
    // long, with 10 to 12 zero. An empty write doesn't grow it.
    if (!data.empty() && bytes.size() < position + data.size()) bytes.resize(position + data.size(), 0);
    std::copy(data.begin(), data.end(), bytes.begin() + static_cast<int64_t>(position));
    position += data.size();
  }
  // Answers whether the seek is accepted; a refused one leaves the position alone. From the start,
  // the end itself can be reached, but a forward seek from the current position must land before
  // it: with 10 bytes and the position at 4, +5 is taken and +6 refused. A backward seek only has
  // to stay at 0 or above, so it may still land past the end after a long read.
  bool Seek(uint32_t origin, int64_t offset) {
    const int64_t size = static_cast<int64_t>(bytes.size());
    const int64_t at = static_cast<int64_t>(position);
    int64_t to = 0;
    if (origin == kSeekBegin && offset >= 0 && offset <= size) to = offset;
    else if (origin == kSeekEnd && offset <= 0 && offset >= -size) to = size + offset;
    else if (origin == kSeekCurrent && at + offset >= 0 && (offset <= 0 || at + offset < size)) to = at + offset;
    else return false;
    position = static_cast<uint64_t>(to);
    return true;
  }
};

// Draws kSeekBegin or one of the two values after it, so kSeekNone is left out.
uint32_t RandomOrigin(std::mt19937& random) { return kSeekBegin + random() % 3; }

// Reaches one step beyond the size both ways, so that refusals are drawn too: for size 10 the
// range is -11 to 11, and for size 0 it is -1 to 1.
int64_t RandomOffset(std::mt19937& random, size_t size) {
  return static_cast<int64_t>(random() % (2 * size + 3)) - static_cast<int64_t>(size) - 1;
}

// ASSERT macros need a void function and leave only that function, so after a failure here the
// calling test goes on.
void ExpectPosition(PFile& file, uint64_t expected) {
  uint64_t position = 0;
  ASSERT_EQ(file.GetPosition(&position), 0u);
  ASSERT_EQ(position, expected);
}

void ExpectRead(PFile& file, MemModel& model, uint32_t length) {
  Bytes buffer(length, 0xCC), expected;
  uint32_t read = 0;
  // Answers 0 even at or past the end, where only the count tells that bytes are lacking.
  ASSERT_EQ(file.Read(buffer.data(), length, &read), 0u);
  uint32_t count = model.Read(expected, length);
  ASSERT_EQ(read, count);
  // Compares the full length, so the zeros behind the count are checked as well.
  ASSERT_EQ(buffer, expected);
}

TEST(FileModel, MemoryFileFollowsTheVectorModel) {
  std::mt19937 random(1234);
  for (int round = 0; round < 20; ++round) {
    MemModel model;
    model.bytes = RandomBytes(random, random() % 300);
    CMemPFile file(model.bytes.data(), static_cast<uint32_t>(model.bytes.size()));
    for (int step = 0; step < 300; ++step) {
      SCOPED_TRACE(testing::Message() << "round " << round << " step " << step);
      switch (random() % 3) {
        case 0: ExpectRead(file, model, random() % 64); break;
        case 1: {
          Bytes data = RandomBytes(random, random() % 40);
          uint32_t written = 0;
          ASSERT_EQ(file.Write(data.data(), static_cast<uint32_t>(data.size()), &written), 0u);
          ASSERT_EQ(written, data.size());
          model.Write(data);
          break;
        }
        default: {
          uint32_t origin = RandomOrigin(random);
          int64_t offset = RandomOffset(random, model.bytes.size());
          // Compares only acceptance. Where the two ended up, also after a refusal, is checked by
          // ExpectPosition below.
          ASSERT_EQ(file.Seek(origin, offset) == 0, model.Seek(origin, offset));
        }
      }
      ExpectPosition(file, model.position);
      // Looks at the whole content after each step, so a stray change shows up in the step that
      // made it.
      ASSERT_EQ(Bytes(file.begin(), file.end()), model.bytes);
    }
  }
}

TEST(FileModel, PatchedFileReadsTheModelWithThePatchesLaidOver) {
  std::mt19937 random(99);
  for (int round = 0; round < 20; ++round) {
    Bytes base = RandomBytes(random, 1 + random() % 300);
    CMemPFile baseFile(base.data(), static_cast<uint32_t>(base.size()));
    CPatchPFile file(&baseFile);
    MemModel model;
    model.bytes = base;
    for (int patches = random() % 6; patches > 0; --patches) {
      // Can lie up to 19 bytes past the end; such a patch is accepted as well.
      uint64_t offset = random() % (base.size() + 20);
      Bytes bytes = RandomBytes(random, random() % 30);
      ASSERT_EQ(file.AddPatch(offset, bytes.data(), static_cast<uint32_t>(bytes.size())), 1);
      // A patch never makes the file longer: 10 bytes laid at 95 over a base of 100 change only 5.
      // Later patches win where they overlap.
      for (size_t i = 0; i < bytes.size() && offset + i < base.size(); ++i) model.bytes[offset + i] = bytes[i];
    }
    for (int step = 0; step < 200; ++step) {
      SCOPED_TRACE(testing::Message() << "round " << round << " step " << step);
      if (random() % 2) {
        ExpectRead(file, model, random() % 80);
      } else {
        uint32_t origin = RandomOrigin(random);
        int64_t offset = RandomOffset(random, base.size());
        ASSERT_EQ(file.Seek(origin, offset) == 0, model.Seek(origin, offset));
      }
      ExpectPosition(file, model.position);
    }
  }
}

TEST(FileModel, ComposedFileReadsItsPiecesAtTheirOffsetsWithZerosInTheGaps) {
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    // Scripted pieces can be placed past their end, so a piece longer than its file reads short.
    std::vector<std::unique_ptr<ScriptedFile>> files;
    ComposedPFile file;
    Bytes model;
    // Which bytes lie past the end of their piece's file.
    std::vector<bool> missing;
    // Pieces laid at random places, later ones over earlier ones, some longer than their file.
    for (int pieces = 1 + random() % 6; pieces > 0; --pieces) {
      Bytes bytes = RandomBytes(random, 1 + random() % 100);
      uint64_t start = random() % 300;
      // One piece in four covers its whole file and up to 19 bytes more; the others cover 1 byte
      // up to all of it. The size is never 0, so the shorthand for the file's own size isn't drawn
      // here.
      uint64_t size = random() % 4 == 0 ? bytes.size() + random() % 20 : 1 + random() % bytes.size();
      files.push_back(std::make_unique<ScriptedFile>(bytes));
      ASSERT_EQ(file.AddFile(files.back().get(), start, size), 0u);
      if (model.size() < start + size) {
        model.resize(start + size, 0);
        missing.resize(start + size, false);
      }
      // A later piece replaces both the byte and its mark, so a stretch that was missing counts as
      // present once a piece with real bytes covers it.
      for (uint64_t i = 0; i < size; ++i) {
        model[start + i] = i < bytes.size() ? bytes[i] : 0;
        missing[start + i] = i >= bytes.size();
      }
    }
    uint64_t size = 0;
    ASSERT_EQ(file.GetSize(&size), 0u);
    ASSERT_EQ(size, model.size());
    uint64_t position = 0;
    for (int step = 0; step < 200; ++step) {
      SCOPED_TRACE(testing::Message() << "round " << round << " step " << step);
      if (random() % 2) {
        uint32_t length = random() % 120;
        Bytes buffer(length, 0xCC);
        uint32_t read = 0;
        uint32_t answer = file.Read(buffer.data(), length, &read);
        // Cut off at the end and 0 beyond it: with 300 bytes and the position at 295, a request
        // for 20 counts 5.
        uint32_t count = position < model.size() ? static_cast<uint32_t>(std::min<uint64_t>(length, model.size() - position)) : 0;
        ASSERT_EQ(read, count);
        // The position may lie past the end, so it is capped before it becomes an iterator; the
        // count is then 0.
        ASSERT_TRUE(std::equal(buffer.begin(), buffer.begin() + count, model.begin() + static_cast<int64_t>(std::min<uint64_t>(position, model.size()))));
        // Unlike the memory file, this one leaves the buffer behind the count untouched.
        ASSERT_TRUE(std::all_of(buffer.begin() + count, buffer.end(), [](unsigned char b) { return b == 0xCC; }));
        const auto first = missing.begin() + static_cast<int64_t>(std::min<uint64_t>(position, model.size()));
        const bool cameShort = std::any_of(first, first + count, [](bool m) { return m; });
        // End of file is answered only if the bytes just read include some that a piece's file
        // lacked. A gap between pieces, or stopping at the end, answers 0.
        ASSERT_EQ(answer, cameShort ? static_cast<uint32_t>(platform::kErrorHandleEof) : 0u);
        // Moves by the count and not by the length, the other way from MemModel.
        position += count;
      } else {
        position = random() % (model.size() + 20);
        ASSERT_EQ(file.Seek(kSeekBegin, static_cast<int64_t>(position)), 0u);
      }
      ExpectPosition(file, position);
    }
  }
}

}  // namespace
