#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "host/CopyAllAt.h"
#include "support/TemporaryFolder.h"

namespace {

std::string Pattern(size_t length) {
  std::string bytes(length, '\0');
  for (size_t index = 0; index < length; ++index) bytes[index] = static_cast<char>(index * 7 + index / 251);
  return bytes;
}

struct Descriptor {
  explicit Descriptor(const std::string& path, int flags) : value(open(path.c_str(), flags | O_CLOEXEC, 0600)) {}
  ~Descriptor() {
    if (value >= 0) close(value);
  }
  int value;
};

// The kernel copies between files of one file system; across two (a memory file system and the
// test folder's), where it refuses, the bytes go through a buffer. Both must land alike.
struct CopyCase {
  const char* name;
  bool acrossFileSystems;
};

class CopyAllAt : public ::testing::TestWithParam<CopyCase> {
 protected:
  std::string SourcePath() {
    if (!GetParam().acrossFileSystems) return m_folder.File("source");
    if (access("/dev/shm", W_OK) != 0) return {};
    m_sharedMemoryFile = "/dev/shm/udfgen-copy-test-" + std::to_string(getpid());
    return m_sharedMemoryFile;
  }
  void TearDown() override {
    if (!m_sharedMemoryFile.empty()) unlink(m_sharedMemoryFile.c_str());
  }

  TemporaryFolder m_folder;
  std::string m_sharedMemoryFile;
};

TEST_P(CopyAllAt, CopiesTheRangeToTheOffsetAndMovesNeitherPosition) {
  const std::string sourcePath = SourcePath();
  if (sourcePath.empty()) GTEST_SKIP() << "no memory file system to copy from";
  const std::string source = Pattern(700 * 1024 + 13);
  WriteFileBytes(sourcePath, source);
  WriteFileBytes(m_folder.File("target"), std::string(10, 'x'));
  Descriptor from(sourcePath, O_RDONLY);
  Descriptor to(m_folder.File("target"), O_RDWR);
  ASSERT_GE(from.value, 0);
  ASSERT_GE(to.value, 0);

  // Odd offsets on both sides, longer than the buffer, and a hole before the target's range.
  ASSERT_TRUE(::CopyAllAt(from.value, 3, to.value, 4097, source.size() - 3)) << std::strerror(errno);
  EXPECT_EQ(lseek(from.value, 0, SEEK_CUR), 0);
  EXPECT_EQ(lseek(to.value, 0, SEEK_CUR), 0);
  const std::string target = ReadFileBytes(m_folder.File("target"));
  ASSERT_EQ(target.size(), 4097 + source.size() - 3);
  EXPECT_EQ(target.substr(0, 10), std::string(10, 'x'));
  EXPECT_EQ(target.substr(10, 4087), std::string(4087, '\0'));
  EXPECT_TRUE(target.substr(4097) == source.substr(3));
}

TEST_P(CopyAllAt, ASourceThatEndsEarlyAnswersNoData) {
  const std::string sourcePath = SourcePath();
  if (sourcePath.empty()) GTEST_SKIP() << "no memory file system to copy from";
  WriteFileBytes(sourcePath, Pattern(100));
  Descriptor from(sourcePath, O_RDONLY);
  Descriptor to(m_folder.File("target"), O_RDWR | O_CREAT);
  errno = 0;
  EXPECT_FALSE(::CopyAllAt(from.value, 40, to.value, 0, 100));
  EXPECT_EQ(errno, ENODATA);
  // What was there is copied all the same; the caller fails the image.
  EXPECT_EQ(ReadFileBytes(m_folder.File("target")), Pattern(100).substr(40));
}

INSTANTIATE_TEST_SUITE_P(FileSystems, CopyAllAt,
                         ::testing::Values(CopyCase{"OneFileSystem", false}, CopyCase{"TwoFileSystems", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CopyAllAtFailure, AnUnreadableSourceAnswersTheSystemsError) {
  TemporaryFolder folder;
  Descriptor to(folder.File("target"), O_RDWR | O_CREAT);
  errno = 0;
  EXPECT_FALSE(::CopyAllAt(-1, 0, to.value, 0, 10));
  EXPECT_EQ(errno, EBADF);
}

}  // namespace
