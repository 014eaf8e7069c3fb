#pragma once
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A folder that exercises what users put on discs: names in many scripts and of every length a
// UDF name can hold, a deep tree, empty files and folders, sizes around the block size and,
// where asked, a sparse file large enough that its data needs several extents.
class RichFolder {
 public:
  // Every file and folder is modified at this time.
  static constexpr time_t kFileTime = 1700000000;

  RichFolder(const std::filesystem::path& root, bool withLargeSparseFile) : m_root(root) {
    for (const char* name : {"Résumé café.txt", "Zażółć gęślą jaźń.txt", "日本語のファイル名.txt",
                             "😀 smile.txt", "a", "Ελληνικά και русский.txt"}) {
      File(name, 777);
    }
    File(std::string(254, 'n'), 10);             // the longest 8-bit name: 254 characters
    std::string longWide;
    for (int i = 0; i < 127; ++i) longWide += "ł";  // the longest 16-bit name: 127 characters
    File(longWide, 11);
    std::filesystem::path deep = "deep";
    for (int level = 1; level <= 10; ++level) deep /= "level" + std::to_string(level);
    File((deep / "leaf.txt").string(), 5);
    std::filesystem::create_directories(m_root / "empty folder");
    for (int64_t size : {0, 1, 2047, 2048, 2049, 1024 * 1024 + 1}) File("sizes/" + std::to_string(size) + ".bin", size);
    if (withLargeSparseFile) Sparse("large/sparse.bin", (int64_t{3} << 29) + 12345);  // 1.5 GiB and a bit
  }

 private:
  void File(const std::string& relative, int64_t size) {
    const std::filesystem::path path = m_root / relative;
    std::filesystem::create_directories(path.parent_path());
    {
      std::ofstream out(path, std::ios::binary);
      for (int64_t offset = 0; offset < size; ++offset) out.put(static_cast<char>(offset * 7 + offset / 509 + 1));
    }
    SetTime(path);
  }

  void Sparse(const std::string& relative, int64_t size) {
    const std::filesystem::path path = m_root / relative;
    std::filesystem::create_directories(path.parent_path());
    const int descriptor = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(descriptor, 0);
    // Some data at the start, in the middle and at the end, so that misplaced extents show.
    for (int64_t at : {int64_t{0}, size / 2, size - 4096}) {
      std::vector<char> bytes(4096, static_cast<char>(0x40 + at % 61));
      ASSERT_EQ(pwrite(descriptor, bytes.data(), bytes.size(), at), static_cast<ssize_t>(bytes.size()));
    }
    ASSERT_EQ(ftruncate(descriptor, size), 0);
    close(descriptor);
    SetTime(path);
  }

  static void SetTime(const std::filesystem::path& path) {
    const timespec times[2] = {{kFileTime, 0}, {kFileTime, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
  }

  std::filesystem::path m_root;
};
