#pragma once
#include <cstdint>
#include <string_view>

#include "portable/CBasicString.h"
#include "portable/CPortableTime.h"

// What a directory search tells of one entry.
struct FileStatusRecord {
  static constexpr uint64_t kFolderSize = ~uint64_t{0};

  CBasicString<wchar_t> name;
  uint32_t attributes = 0;
  CPortableTime creationTime;
  CPortableTime lastAccessTime;
  CPortableTime lastWriteTime;
  // kFolderSize for a folder.
  uint64_t size = 0;
  uint32_t found = 0;

  bool operator==(const FileStatusRecord& other) const {
    return std::wstring_view(name.GetString()) == std::wstring_view(other.name.GetString()) &&
           attributes == other.attributes &&
           creationTime.GetTime() == other.creationTime.GetTime() &&
           lastAccessTime.GetTime() == other.lastAccessTime.GetTime() &&
           lastWriteTime.GetTime() == other.lastWriteTime.GetTime() && size == other.size &&
           found == other.found;
  }
};
