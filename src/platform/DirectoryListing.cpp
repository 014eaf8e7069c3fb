#include "platform/DirectoryListing.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <optional>

#include "platform/FileSystemCalls.h"
#include "platform/PathEncoding.h"
#include "platform/SystemError.h"

namespace platform {

DirectoryListing::~DirectoryListing() {
  if (m_directory) closedir(m_directory);
}

bool DirectoryListing::Open(const wchar_t* folder) {
  if (m_directory) closedir(m_directory);
  m_directory = nullptr;
  std::optional<std::string> native = folder ? PathToUtf8(folder) : std::nullopt;
  if (!native) {
    SetLastError(kErrorInvalidName);
    return false;
  }
  m_directory = opendir(native->empty() ? "." : native->c_str());
  if (!m_directory) SetLastErrorFromErrno();
  return m_directory != nullptr;
}

bool DirectoryListing::Next(FoundEntry* entry) {
  if (!m_directory) return false;
  while (const dirent* found = readdir(m_directory)) {
    std::optional<std::wstring> name = PathFromUtf8(found->d_name);
    if (!name) continue;
    struct statx status;
    int flags = AT_STATX_SYNC_AS_STAT;
    if (statx(dirfd(m_directory), found->d_name, flags, STATX_BASIC_STATS | STATX_BTIME,
              &status) != 0 &&
        statx(dirfd(m_directory), found->d_name, flags | AT_SYMLINK_NOFOLLOW,
              STATX_BASIC_STATS | STATX_BTIME, &status) != 0) {
      continue;
    }
    *entry = FoundEntry();
    entry->name = *name;
    bool folder = S_ISDIR(status.stx_mode);
    if (folder) entry->attributes |= kFileAttributeDirectory;
    if ((status.stx_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
      entry->attributes |= kFileAttributeReadOnly;
    }
    if (!entry->attributes) entry->attributes = kFileAttributeNormal;
    entry->hasCreationTime = status.stx_mask & STATX_BTIME;
    entry->creationTime = status.stx_btime.tv_sec;
    entry->lastAccessTime = status.stx_atime.tv_sec;
    entry->lastWriteTime = status.stx_mtime.tv_sec;
    entry->size = status.stx_size;
    return true;
  }
  return false;
}

}  // namespace platform
