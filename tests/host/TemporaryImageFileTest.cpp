#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "host/TemporaryImageFile.h"
#include "support/TemporaryFolder.h"

namespace {

size_t EntriesIn(const std::string& folder) {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(TemporaryImageFile, CommitRenamesAHiddenFileToTheImagesName) {
  TemporaryFolder folder;
  const std::string image = folder.File("out.udf");
  TemporaryImageFile file(image);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(file.TemporaryPath().rfind(folder.File(".out.udf.udfgen-"), 0), 0u) << file.TemporaryPath();
  struct stat status {};
  ASSERT_EQ(stat(file.TemporaryPath().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_FALSE(FileExists(image));

  ASSERT_TRUE(file.WriteAt("head", 4, 0));
  ASSERT_TRUE(file.WriteAt("tail", 4, 10));
  ASSERT_TRUE(file.Commit(20));
  EXPECT_EQ(ReadFileBytes(image), std::string("head\0\0\0\0\0\0tail", 14) + std::string(6, '\0'));
  ASSERT_EQ(stat(image.c_str(), &status), 0);
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(status.st_mode & 0777, 0666u & ~mask);
  EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

TEST(TemporaryImageFile, WithoutCommitNothingRemains) {
  TemporaryFolder folder;
  WriteFileBytes(folder.File("out.udf"), "the old image");
  {
    TemporaryImageFile file(folder.File("out.udf"));
    ASSERT_TRUE(file.WriteAt("half", 4, 0));
  }
  EXPECT_EQ(ReadFileBytes(folder.File("out.udf")), "the old image");
  EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

TEST(TemporaryImageFile, AFolderThatIsNotThereIsAnError) {
  TemporaryImageFile file("/nonexistent-folder/out.udf");
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.Error(), ENOENT);
}

}  // namespace
