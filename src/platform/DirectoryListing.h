#pragma once
// The entries of one folder, one at a time, with what a directory search reports of each.
#include <dirent.h>

#include <cstdint>
#include <string>

namespace platform {

struct FoundEntry {
  std::wstring name;
  // kFileAttributeDirectory, kFileAttributeReadOnly or kFileAttributeNormal.
  uint32_t attributes = 0;
  // Seconds since 1970 (UTC); the creation time only where the file system keeps one.
  bool hasCreationTime = false;
  int64_t creationTime = 0;
  int64_t lastAccessTime = 0;
  int64_t lastWriteTime = 0;
  uint64_t size = 0;
};

class DirectoryListing {
 public:
  DirectoryListing() = default;
  ~DirectoryListing();
  DirectoryListing(const DirectoryListing&) = delete;
  DirectoryListing& operator=(const DirectoryListing&) = delete;

  // Starts listing folder; false (with the last error set) when it cannot be read.
  bool Open(const wchar_t* folder);
  // The next entry, "." and ".." included; false at the end. Names that are not UTF-8 cannot be
  // spoken as wide text and are passed over. Symbolic links are reported as what they name.
  bool Next(FoundEntry* entry);
  bool IsOpen() const { return m_directory != nullptr; }

 private:
  DIR* m_directory = nullptr;
};

}  // namespace platform
