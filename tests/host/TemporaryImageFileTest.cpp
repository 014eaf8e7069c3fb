/*
 * Checks how TemporaryImageFile keeps an unfinished image apart from its final name: as a file
 * without a name where the file system allows it, otherwise as a hidden file in the same folder.
 * Tests write pieces, commit or let the object go, and then count the folder's entries to see what
 * is left. An opener passed to the constructor stands in for file systems that refuse unnamed
 * files.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "host/TemporaryImageFile.h"
#include "support/TemporaryFolder.h"

namespace {

// Directory iteration leaves out "." and "..", and an unnamed file has no entry, so it does not
// count.
size_t EntriesIn(const std::string& folder) {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// The mask can be read just by setting another, so it is set to 0 and put back at once. A mask of
// 022 gives 0644.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool FolderTakesUnnamedFiles(const std::string& folder) {
  const int descriptor = TemporaryImageFile::OpenUnnamed(folder);
  if (descriptor < 0) return false;
  close(descriptor);
  return true;
}

// Bytes 4 to 9 are never written and read as zeros, and Commit(20) extends the 14 written bytes by
// six more zeros. The explicit length 14 is needed because the literal holds zero bytes. A failed
// ASSERT leaves this helper but not the calling test.
void WriteAndCommit(TemporaryImageFile& file, const std::string& image) {
  ASSERT_TRUE(file.WriteAt("head", 4, 0));
  ASSERT_TRUE(file.WriteAt("tail", 4, 10));
  ASSERT_TRUE(file.Commit(20)) << std::strerror(file.Error());
  EXPECT_EQ(ReadFileBytes(image), std::string("head\0\0\0\0\0\0tail", 14) + std::string(6, '\0'));
  struct stat status {};
  ASSERT_EQ(stat(image.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, NewFileMode());
}

TEST(TemporaryImageFile, TheImageHasNoNameUntilItIsCommitted) {
  TemporaryFolder folder;
  if (!FolderTakesUnnamedFiles(folder.Path())) GTEST_SKIP() << "the file system takes no O_TMPFILE files";
  const std::string image = folder.File("out.udf");
  TemporaryImageFile file(image);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(file.TemporaryPath(), "");
  ASSERT_TRUE(file.WriteAt("half", 4, 0));
  EXPECT_EQ(EntriesIn(folder.Path()), 0u);
  WriteAndCommit(file, image);
  EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

// A link cannot take a name that is there; the earlier image is replaced all the same, and the
// name the file went through on the way is gone.
TEST(TemporaryImageFile, CommitReplacesAnEarlierImage) {
  TemporaryFolder folder;
  const std::string image = folder.File("out.udf");
  WriteFileBytes(image, "the old image");
  TemporaryImageFile file(image);
  ASSERT_TRUE(file.IsOpen());
  WriteAndCommit(file, image);
  EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

TEST(TemporaryImageFile, WithoutCommitTheEarlierImageStaysAndNothingElseRemains) {
  TemporaryFolder folder;
  WriteFileBytes(folder.File("out.udf"), "the old image");
  {
    TemporaryImageFile file(folder.File("out.udf"));
    ASSERT_TRUE(file.WriteAt("half", 4, 0));
  }
  // The 4 bytes written above never touched the earlier image, which is still the folder's single
  // entry.
  EXPECT_EQ(ReadFileBytes(folder.File("out.udf")), "the old image");
  EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

// How file systems without unnamed files answer O_TMPFILE.
template <int refusal>
int RefuseUnnamed(const std::string&) {
  errno = refusal;
  return -1;
}

class TemporaryImageFileRefused : public testing::TestWithParam<TemporaryImageFile::UnnamedOpener> {};

TEST_P(TemporaryImageFileRefused, TheImageIsAHiddenFileBesideItsName) {
  TemporaryFolder folder;
  const std::string image = folder.File("out.udf");
  TemporaryImageFile file(image, GetParam());
  ASSERT_TRUE(file.IsOpen());
  // rfind with position 0 tests for a prefix; what follows the prefix is left open.
  EXPECT_EQ(file.TemporaryPath().rfind(folder.File(".out.udf.udfgen-"), 0), 0u) << file.TemporaryPath();
  struct stat status {};
  ASSERT_EQ(stat(file.TemporaryPath().c_str(), &status), 0);
  // The hidden file is private to its owner until the commit, after which WriteAndCommit expects
  // the mode of an ordinary new file.
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_FALSE(FileExists(image));
  WriteAndCommit(file, image);
  EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

TEST_P(TemporaryImageFileRefused, WithoutCommitTheHiddenFileIsRemoved) {
  TemporaryFolder folder;
  {
    TemporaryImageFile file(folder.File("out.udf"), GetParam());
    ASSERT_TRUE(file.WriteAt("half", 4, 0));
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);
  }
  EXPECT_EQ(EntriesIn(folder.Path()), 0u);
}

INSTANTIATE_TEST_SUITE_P(Refusals, TemporaryImageFileRefused,
                         testing::Values(&RefuseUnnamed<EOPNOTSUPP>, &RefuseUnnamed<EISDIR>, &RefuseUnnamed<EINVAL>));

TEST(TemporaryImageFile, AFolderThatIsNotThereIsAnError) {
  // With the refusing opener, ENOENT shows that the error comes from the later attempt to make a
  // hidden file, not from the refusal.
  for (TemporaryImageFile::UnnamedOpener opener : {&TemporaryImageFile::OpenUnnamed, &RefuseUnnamed<EOPNOTSUPP>}) {
    TemporaryImageFile file("/nonexistent-folder/out.udf", opener);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Error(), ENOENT);
  }
}

}  // namespace
