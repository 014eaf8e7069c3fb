#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Ferrow/CPatchPFile.h"
#include "Ferrow/ScriptedFile.h"

namespace {

using Bytes = std::vector<unsigned char>;

struct PatchBytes {
  uint64_t offset;
  Bytes bytes;
};

// The base's bytes with the patches laid over in order, cut to [position, position + length).
Bytes Expected(Bytes bytes, const std::vector<PatchBytes>& patches, uint64_t position, uint32_t length) {
  for (const PatchBytes& patch : patches) {
    for (size_t i = 0; i < patch.bytes.size(); ++i) {
      if (patch.offset + i < bytes.size()) bytes[patch.offset + i] = patch.bytes[i];
    }
  }
  Bytes window(length, 0);
  for (uint32_t i = 0; i < length && position + i < bytes.size(); ++i) window[i] = bytes[position + i];
  return window;
}

TEST(CPatchPFile, ReadsShowThePatchesWhereTheyOverlapTheBytesRead) {
  const std::vector<PatchBytes> tenToThirteen = {{10, {0xA0, 0xA1, 0xA2, 0xA3}}};
  const std::vector<PatchBytes> overlapping = {{10, {0xA0, 0xA1, 0xA2, 0xA3}}, {12, {0xB0, 0xB1, 0xB2}}};
  struct Case {
    const char* name;
    size_t baseLength;
    std::vector<PatchBytes> patches;
    uint64_t position;
    uint32_t length;
    uint32_t count;
  };
  const Case cases[] = {
      {"patch at the read's end", 64, tenToThirteen, 8, 4, 4},
      {"before the patch", 64, tenToThirteen, 0, 8, 8},
      {"patch at the read's start", 64, tenToThirteen, 12, 4, 4},
      {"patch in the middle", 64, tenToThirteen, 5, 20, 20},
      {"read inside the patch", 64, tenToThirteen, 11, 2, 2},
      {"right after the patch", 64, tenToThirteen, 14, 4, 4},
      {"later patch wins", 64, overlapping, 8, 10, 10},
      {"base ends inside the patch", 11, tenToThirteen, 8, 8, 3},
      {"base ends before the patch", 9, tenToThirteen, 8, 8, 1},
      {"at the base's end", 64, tenToThirteen, 64, 8, 0},
      {"zero-length patch", 64, {{10, {}}}, 8, 4, 4},
      {"patch past the base", 64, {{100, {1, 2}}}, 60, 8, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedFile base(Counting(c.baseLength));
    CPatchPFile file(&base);
    for (const PatchBytes& patch : c.patches) {
      ASSERT_EQ(file.AddPatch(patch.offset, patch.bytes.data(), static_cast<uint32_t>(patch.bytes.size())), 1);
    }
    ASSERT_EQ(file.Seek(kSeekBegin, static_cast<int64_t>(c.position)), 0u);
    Bytes buffer(c.length, 0xCC);
    uint32_t read = 0;
    EXPECT_EQ(file.Read(buffer.data(), c.length, &read), 0u);
    EXPECT_EQ(read, c.count);
    Bytes expected = Expected(Counting(c.baseLength), c.patches, c.position, c.length);
    // The base leaves what it did not deliver as it was.
    for (uint32_t i = read; i < c.length; ++i) expected[i] = 0xCC;
    EXPECT_EQ(buffer, expected);
    uint64_t position = 0;
    EXPECT_EQ(file.GetPosition(&position), 0u);
    EXPECT_EQ(position, c.position + c.count);
  }
}

TEST(CPatchPFile, TheBaseErrorsArePassedOnUnchanged) {
  struct Case {
    const char* name;
    void (*script)(ScriptedFile&);
    uint32_t (*call)(CPatchPFile&);
    uint32_t answer;
  };
  auto read = [](CPatchPFile& f) {
    unsigned char buffer[8];
    uint32_t count = 0;
    return f.Read(buffer, 8, &count);
  };
  const Case cases[] = {
      {"read", [](ScriptedFile& f) { f.readError = 30; }, read, 30},
      {"position before a read", [](ScriptedFile& f) { f.positionError = 6; }, read, 6},
      {"seek", [](ScriptedFile& f) { f.seekError = 131; }, [](CPatchPFile& f) { return f.Seek(kSeekBegin, 1); }, 131},
      {"size", [](ScriptedFile& f) { f.sizeError = 2; },
       [](CPatchPFile& f) {
         uint64_t size = 0;
         return f.GetSize(&size);
       },
       2},
      {"close", [](ScriptedFile& f) { f.closeError = 6; }, [](CPatchPFile& f) { return f.Close(); }, 6},
      {"truncate", [](ScriptedFile& f) { f.truncateError = 5; }, [](CPatchPFile& f) { return f.Truncate(); }, 5},
      {"last error", [](ScriptedFile& f) { f.lastError = 21; }, [](CPatchPFile& f) { return f.GetLastError(); }, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedFile base(Counting(64));
    c.script(base);
    CPatchPFile file(&base);
    file.AddPatch(0, "xyz", 3);
    EXPECT_EQ(c.call(file), c.answer);
  }
}

TEST(CPatchPFile, ABaseClaimingMoreThanAskedGetsNoPatchBytesBeyondTheBuffer) {
  ScriptedFile base(Counting(64));
  base.claimExtra = 100;
  CPatchPFile file(&base);
  Bytes patch(64, 0xEE);
  ASSERT_EQ(file.AddPatch(0, patch.data(), 64), 1);
  Bytes buffer(12, 0xCC);
  uint32_t read = 0;
  EXPECT_EQ(file.Read(buffer.data(), 4, &read), 0u);
  EXPECT_EQ(buffer, (Bytes{0xEE, 0xEE, 0xEE, 0xEE, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC}));
}

TEST(CPatchPFile, PatchesThatCannotBeHeldAreRefused) {
  ScriptedFile base(Counting(16));
  CPatchPFile file(&base);
  EXPECT_EQ(file.AddPatch(0, nullptr, 4), 0);
  EXPECT_EQ(file.AddPatch(~uint64_t{0} - 2, "abcd", 4), 0);
  EXPECT_EQ(file.AddPatch(~uint64_t{0} - 4, "abcd", 4), 1);
  Bytes buffer(16);
  uint32_t read = 0;
  EXPECT_EQ(file.Read(buffer.data(), 16, &read), 0u);
  EXPECT_EQ(buffer, Counting(16));
}

TEST(CPatchPFile, IsReadOnlyAndWithoutABaseAnswersUnsupported) {
  ScriptedFile base(Counting(16));
  CPatchPFile file(&base);
  uint32_t written = 7;
  EXPECT_EQ(file.Write("ab", 2, &written), 0xFFFFFFFFu);
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(file.Delete(), 0xFFFFFFFFu);
  EXPECT_STREQ(file.GetPath(), L"/scripted");

  CPatchPFile none(nullptr);
  unsigned char buffer[2];
  uint32_t read = 0;
  uint64_t value = 0;
  EXPECT_EQ(none.Read(buffer, 2, &read), 0xFFFFFFFFu);
  EXPECT_EQ(none.GetPosition(&value), 0xFFFFFFFFu);
  EXPECT_EQ(none.Seek(kSeekBegin, 0), 0xFFFFFFFFu);
  EXPECT_EQ(none.GetSize(&value), 0xFFFFFFFFu);
  EXPECT_EQ(none.Close(), 0xFFFFFFFFu);
  EXPECT_EQ(none.GetLastError(), 0xFFFFFFFFu);
  EXPECT_STREQ(none.GetPath(), L"?");
  EXPECT_EQ(none.Clone(), nullptr);
}

TEST(CPatchPFile, ACloneOwnsItsCloneOfTheBaseAndCopiesOfThePatches) {
  auto base = std::make_unique<ScriptedFile>(Counting(16));
  std::unique_ptr<PFile> clone;
  {
    CPatchPFile file(base.get());
    file.AddPatch(2, "\x01\x02", 2);
    clone.reset(file.Clone());
  }
  base.reset();
  ASSERT_TRUE(clone);
  Bytes buffer(4);
  uint32_t read = 0;
  EXPECT_EQ(clone->Read(buffer.data(), 4, &read), 0u);
  EXPECT_EQ(buffer, (Bytes{0, 1, 1, 2}));

  ScriptedFile uncloneable(Counting(4));
  uncloneable.cloneable = false;
  CPatchPFile file(&uncloneable);
  EXPECT_EQ(file.Clone(), nullptr);
}

}  // namespace
