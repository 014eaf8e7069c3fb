#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "host/TrackedImageFile.h"
#include "support/TemporaryFolder.h"

namespace {

constexpr uint64_t kSector = 2048;
constexpr uint64_t kBlocks = 20;

// Blocks 0-3 closed, 4-15 an open track written up to block 6, 16-19 the closed trailer.
std::vector<CSimulatedTracks::Track> Recorded() {
  return {{0, 4, 4, false}, {4, 12, 6, true}, {16, 4, 16, false}};
}

std::string EarlierImage() {
  std::string bytes(kBlocks * kSector, '\0');
  for (uint64_t block = 0; block < 6; ++block) bytes.replace(block * kSector, kSector, kSector, char('a' + block));
  for (uint64_t block = 16; block < kBlocks; ++block) bytes.replace(block * kSector, kSector, kSector, 't');
  return bytes;
}

struct Write {
  uint64_t offset;
  std::string bytes;
};

// A session writes anywhere on the medium, over recorded sectors and into the open track, and
// twice over the same sectors; unless it is committed, every byte is as it was before.
TEST(TrackedImageFile, PutsBackWhatAnUncommittedSessionWrote) {
  const std::vector<Write> writes{
      {15 * kSector, std::string(kSector, 'm')},                // a sector the next session rewrites
      {6 * kSector, std::string(3 * kSector, 'v')},             // the open track's unwritten part
      {5 * kSector + 100, std::string(kSector, 'x')},           // across its written end
      {3 * kSector, std::string(2 * kSector, 'y')},             // across two recorded tracks
      {15 * kSector, std::string(2 * kSector, 'z')},            // into the trailer, over a write
  };
  TemporaryFolder folder;
  const std::string image = folder.File("image.udf");
  for (bool commit : {false, true}) {
    WriteFileBytes(image, EarlierImage());
    std::string expected = EarlierImage();
    {
      TrackedImageFile file(image, kBlocks, Recorded());
      ASSERT_TRUE(file.IsOpen());
      for (const Write& write : writes) {
        ASSERT_TRUE(file.Output().WriteAt(write.bytes.data(), write.bytes.size(), write.offset));
        expected.replace(write.offset, write.bytes.size(), write.bytes);
      }
      EXPECT_EQ(ReadFileBytes(image), expected);
      if (commit) {
        ASSERT_TRUE(file.Commit(0));
      }
    }
    EXPECT_EQ(ReadFileBytes(image), commit ? expected : EarlierImage()) << commit;
  }
}

TEST(TrackedImageFile, PutsBackOnRequestAndRefusesWhatNoMediumHolds) {
  TemporaryFolder folder;
  const std::string image = folder.File("image.udf");
  WriteFileBytes(image, EarlierImage());
  {
    TrackedImageFile file(image, kBlocks, Recorded());
    ASSERT_TRUE(file.Output().WriteAt("new", 3, 7 * kSector));
    ASSERT_TRUE(file.Commit(0));
    // The session's record could not be kept: the session goes again.
    EXPECT_TRUE(file.Restore());
    // Beyond the medium's end.
    EXPECT_FALSE(file.Output().WriteAt("x", 1, kBlocks * kSector));
    EXPECT_EQ(file.Error(), ENOSPC);
  }
  EXPECT_EQ(ReadFileBytes(image), EarlierImage());
  // An image of another size is not the medium the tracks describe.
  TrackedImageFile other(image, kBlocks + 1, Recorded());
  EXPECT_FALSE(other.IsOpen());
  EXPECT_EQ(other.Error(), ESTALE);
  TrackedImageFile missing(folder.File("missing.udf"), kBlocks, Recorded());
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_EQ(missing.Error(), ENOENT);
}

}  // namespace
