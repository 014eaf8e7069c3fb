#pragma once
#include <ctime>
#include <filesystem>
#include <string>

#include "host/HostTestFolders.h"
#include "support/TemporaryFolder.h"

// The folder udfgen's image tests make images of: files large and small, an empty one, an empty
// folder, a deep one and names beyond ASCII, each with its own modification time.
inline std::string SamplePattern(size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  for (size_t index = 0; index < size; ++index) bytes[index] = static_cast<char>((index * 131 + seed) >> 3);
  return bytes;
}

inline void WriteSourceFile(const std::filesystem::path& path, const std::string& bytes, time_t modified) {
  std::filesystem::create_directories(path.parent_path());
  WriteFileBytes(path.string(), bytes);
  SetTimes(path.string(), modified, modified);
}

inline void MakeSampleFolder(const std::filesystem::path& root) {
  WriteSourceFile(root / "readme.txt", "A small sample folder.\n", 1400000000);
  WriteSourceFile(root / "data" / "block.bin", SamplePattern(70000, 1), 1500000000);
  WriteSourceFile(root / "data" / "large.bin", SamplePattern(3 * 1024 * 1024 + 5, 2), 1600000000);
  WriteSourceFile(root / "data" / "empty", "", 1300000000);
  WriteSourceFile(root / "naïve names" / "ünïcödé ĀŁΩЖ.txt", "ü\n", 1450000000);
  WriteSourceFile(root / "deep" / "a" / "b" / "c" / "d" / "leaf.txt", "leaf\n", 1550000000);
  std::filesystem::create_directories(root / "empty folder");
}
