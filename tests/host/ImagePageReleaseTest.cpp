#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "host/ImagePageRelease.h"
#include "support/TemporaryFolder.h"

namespace {

constexpr ImagePageRelease::Distances kSmallDistances{4096, 16384};

class ImagePageReleaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_path = m_folder.File("image");
    m_descriptor = open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(m_descriptor, 0);
  }
  void TearDown() override { close(m_descriptor); }

  void Write(ImagePageRelease& release, const std::string& bytes, uint64_t offset) {
    ASSERT_EQ(pwrite(m_descriptor, bytes.data(), bytes.size(), static_cast<off_t>(offset)),
              static_cast<ssize_t>(bytes.size()));
    release.Written(offset, bytes.size());
  }

  // How many of the first pages of the file are in the page cache.
  size_t ResidentPages(size_t pages) {
    const long pageSize = sysconf(_SC_PAGESIZE);
    void* mapped = mmap(nullptr, pages * pageSize, PROT_READ, MAP_SHARED, m_descriptor, 0);
    EXPECT_NE(mapped, MAP_FAILED);
    if (mapped == MAP_FAILED) return pages;
    std::vector<unsigned char> resident(pages);
    EXPECT_EQ(mincore(mapped, pages * pageSize, resident.data()), 0);
    munmap(mapped, pages * pageSize);
    size_t count = 0;
    for (const unsigned char page : resident) count += page & 1;
    return count;
  }

  TemporaryFolder m_folder;
  std::string m_path;
  int m_descriptor = -1;
};

// Writes that go back, skip ahead and end inside a page, each past the distances many times over.
TEST_F(ImagePageReleaseTest, NothingWrittenIsLostWhileThePagesAreDropped) {
  ImagePageRelease release(m_descriptor, kSmallDistances);
  std::string expected(200000, '\0');
  auto write = [&](uint64_t offset, size_t length, char fill) {
    const std::string bytes(length, fill);
    expected.replace(offset, length, bytes);
    Write(release, bytes, offset);
  };
  for (uint64_t offset = 0; offset < 100000; offset += 1000) write(offset, 1000, static_cast<char>('a' + offset / 1000 % 26));
  write(2048, 300, 'X');
  write(150000, 50000, 'Y');
  write(120000, 7777, 'Z');
  EXPECT_EQ(ReadFileBytes(m_path), expected);
}

// The writeback is only started while writing; the test waits for it, so that the pages are clean
// when the writes have moved on far enough for them to be dropped.
TEST_F(ImagePageReleaseTest, PagesFarBehindTheWritesLeaveThePageCache) {
  struct statfs fileSystem {};
  ASSERT_EQ(fstatfs(m_descriptor, &fileSystem), 0);
  if (fileSystem.f_type == TMPFS_MAGIC) GTEST_SKIP() << "the pages of a tmpfs file are its only copy";
  ImagePageRelease release(m_descriptor, kSmallDistances);
  Write(release, std::string(16384, 'a'), 0);
  ASSERT_EQ(fdatasync(m_descriptor), 0);
  EXPECT_EQ(ResidentPages(4), 4u);
  Write(release, std::string(16384, 'b'), 16384);
  EXPECT_EQ(ResidentPages(4), 0u);
  EXPECT_EQ(ReadFileBytes(m_path), std::string(16384, 'a') + std::string(16384, 'b'));
}

}  // namespace
