/*
 * Checks a file that holds no data, only a size and a position. Reads give zeros and writes are
 * counted and dropped, neither of them moving the position nor minding the size. Seek sets the
 * position, Truncate copies it into the size, and a clone carries both.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Ferrow/NullPFile.h"

namespace {

TEST(NullPFile, ReadsZerosOfAnyLengthAndSwallowsWritesWithoutMoving) {
  NullPFile file(100);
  std::vector<unsigned char> buffer(4096, 0xCC);
  uint32_t count = 0;
  EXPECT_EQ(file.Read(buffer.data(), 4096, &count), 0u);
  EXPECT_EQ(count, 4096u);
  EXPECT_EQ(buffer, std::vector<unsigned char>(4096, 0));
  EXPECT_EQ(file.Write(buffer.data(), 12, &count), 0u);
  EXPECT_EQ(count, 12u);
  // Starts at 1, so the 0 expected next has to be stored by the call.
  uint64_t position = 1, size = 0;
  EXPECT_EQ(file.GetPosition(&position), 0u);
  EXPECT_EQ(position, 0u);
  EXPECT_EQ(file.GetSize(&size), 0u);
  EXPECT_EQ(size, 100u);
  EXPECT_EQ(file.Read(nullptr, 1, &count), 0xFFFFFFFFu);
  EXPECT_EQ(file.GetPosition(nullptr), 0xFFFFFFFFu);
}

TEST(NullPFile, SeeksFromEachOriginAreUnchecked) {
  struct Case {
    uint32_t origin;
    int64_t offset;
    uint32_t answer;
    uint64_t to;
  };
  // Each case starts at 10 in a file of 100. An offset from the end is subtracted, 100 - 30 = 70,
  // and 500 is accepted although it lies past the end. The unknown origin 4 fails and leaves the
  // position at 10.
  const Case cases[] = {
      {kSeekNone, 30, 0, 10},  {kSeekBegin, 30, 0, 30},   {kSeekBegin, 500, 0, 500},
      {kSeekEnd, 30, 0, 70},   {kSeekCurrent, 5, 0, 15},  {kSeekCurrent, -4, 0, 6},
      {4, 1, 0xFFFFFFFF, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.origin << " by " << c.offset);
    NullPFile file(100);
    file.Seek(kSeekBegin, 10);
    EXPECT_EQ(file.Seek(c.origin, c.offset), c.answer);
    uint64_t position = 0;
    file.GetPosition(&position);
    EXPECT_EQ(position, c.to);
  }
}

TEST(NullPFile, TruncateEndsTheFileAtThePositionAndCloneCopiesBoth) {
  NullPFile file(100);
  file.Seek(kSeekBegin, 40);
  EXPECT_EQ(file.Truncate(), 0u);
  // Cloned after the cut, so the 40s expected below differ from the size of 100 and the position
  // of 0 that a new file has.
  std::unique_ptr<PFile> clone(file.Clone());
  ASSERT_TRUE(clone);
  uint64_t size = 0, position = 0;
  clone->GetSize(&size);
  clone->GetPosition(&position);
  EXPECT_EQ(size, 40u);
  EXPECT_EQ(position, 40u);
  EXPECT_STREQ(file.GetPath(), L"NULLFILE");
  EXPECT_EQ(file.Close(), 0u);
  EXPECT_EQ(file.Delete(), 0u);
  EXPECT_EQ(file.GetLastError(), 0u);
}

}  // namespace
