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

// The kernel copies between files of one file system where both offsets lie alike within its
// batches, a pipe of the process's own moves the bytes where they do not, and across two file
// systems (a memory file system and the test folder's), where the kernel refuses its own copy.
// Every way must land the same bytes, and none may take bytes past a source's end for its own.
struct CopyCase {
  const char* name;
  uint64_t sourceOffset;
  uint64_t targetOffset;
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
  const CopyCase& copy = GetParam();
  // Longer than the buffer and the pipe, with a hole before the target's range.
  const std::string source = Pattern(2600 * 1024 + 13);
  WriteFileBytes(sourcePath, source);
  WriteFileBytes(m_folder.File("target"), std::string(10, 'x'));
  Descriptor from(sourcePath, O_RDONLY);
  Descriptor to(m_folder.File("target"), O_RDWR);
  ASSERT_GE(from.value, 0);
  ASSERT_GE(to.value, 0);

  const size_t length = source.size() - copy.sourceOffset;
  ASSERT_TRUE(::CopyAllAt(from.value, copy.sourceOffset, to.value, copy.targetOffset, length)) << std::strerror(errno);
  EXPECT_EQ(lseek(from.value, 0, SEEK_CUR), 0);
  EXPECT_EQ(lseek(to.value, 0, SEEK_CUR), 0);
  const std::string target = ReadFileBytes(m_folder.File("target"));
  ASSERT_EQ(target.size(), copy.targetOffset + length);
  EXPECT_EQ(target.substr(0, 10), std::string(10, 'x'));
  EXPECT_EQ(target.substr(10, copy.targetOffset - 10), std::string(copy.targetOffset - 10, '\0'));
  EXPECT_TRUE(target.substr(copy.targetOffset) == source.substr(copy.sourceOffset));
}

TEST_P(CopyAllAt, ASourceThatEndsEarlyAnswersNoData) {
  const std::string sourcePath = SourcePath();
  if (sourcePath.empty()) GTEST_SKIP() << "no memory file system to copy from";
  const CopyCase& copy = GetParam();
  const std::string source = Pattern(copy.sourceOffset + 100);
  WriteFileBytes(sourcePath, source);
  Descriptor from(sourcePath, O_RDONLY);
  Descriptor to(m_folder.File("target"), O_RDWR | O_CREAT);
  errno = 0;
  // The last page past the end reads as zeros: they must not pass for the file's bytes.
  EXPECT_FALSE(::CopyAllAt(from.value, copy.sourceOffset, to.value, copy.targetOffset, 160));
  EXPECT_EQ(errno, ENODATA);
  // What was there is copied all the same; the caller fails the image.
  const std::string target = ReadFileBytes(m_folder.File("target"));
  ASSERT_EQ(target.size(), copy.targetOffset + 100);
  EXPECT_TRUE(target.substr(copy.targetOffset) == source.substr(copy.sourceOffset));
}

INSTANTIATE_TEST_SUITE_P(Ways, CopyAllAt,
                         ::testing::Values(CopyCase{"InTheKernel", 0, 65536, false},
                                           CopyCase{"ThroughAPipe", 3, 4097, false},
                                           CopyCase{"ThroughAPipeInTheKernelsPlace", 0, 65536, true},
                                           CopyCase{"ThroughAPipeFromAnotherFileSystem", 3, 4097, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CopyAllAtFailure, AnUnreadableSourceAnswersTheSystemsError) {
  TemporaryFolder folder;
  Descriptor to(folder.File("target"), O_RDWR | O_CREAT);
  errno = 0;
  EXPECT_FALSE(::CopyAllAt(-1, 0, to.value, 0, 10));
  EXPECT_EQ(errno, EBADF);
}

// A copy that fails half-way leaves bytes in the thread's pipe; the next copy on the thread must
// not take them for its own.
TEST(CopyAllAtFailure, ACopyAfterAFailedOneLandsOnlyItsOwnBytes) {
  TemporaryFolder folder;
  const std::string first = Pattern(300 * 1024);
  const std::string second(5000, 's');
  WriteFileBytes(folder.File("first"), first);
  WriteFileBytes(folder.File("second"), second);
  WriteFileBytes(folder.File("read only"), "");
  Descriptor firstSource(folder.File("first"), O_RDONLY);
  Descriptor secondSource(folder.File("second"), O_RDONLY);
  Descriptor readOnly(folder.File("read only"), O_RDONLY);
  Descriptor target(folder.File("target"), O_RDWR | O_CREAT);
  errno = 0;
  EXPECT_FALSE(::CopyAllAt(firstSource.value, 0, readOnly.value, 2048, first.size()));
  EXPECT_EQ(errno, EBADF);
  ASSERT_TRUE(::CopyAllAt(secondSource.value, 0, target.value, 2048, second.size())) << std::strerror(errno);
  EXPECT_TRUE(ReadFileBytes(folder.File("target")).substr(2048) == second);
}

}  // namespace
