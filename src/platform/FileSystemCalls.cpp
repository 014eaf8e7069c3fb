#include "platform/FileSystemCalls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/PathEncoding.h"
#include "platform/SystemError.h"

namespace platform {
namespace {

constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kOwnerOnlyFileMode = 0600;
// statfs's magic number of the FAT family, whose files end below 4 GiB.
constexpr long kFatMagic = 0x4d44;
constexpr mode_t kAnyWritePermission = S_IWUSR | S_IWGRP | S_IWOTH;
// Linux moves at most this much in one read or write call.
constexpr size_t kLargestTransfer = size_t{1} << 30;

bool Fail(uint32_t code) {
  SetLastError(code);
  return false;
}

bool FailFromErrno() {
  SetLastErrorFromErrno();
  return false;
}

std::optional<std::string> NativePath(const wchar_t* path) {
  if (!path) {
    SetLastError(kErrorInvalidParameter);
    return std::nullopt;
  }
  std::optional<std::string> native = PathToUtf8(path);
  if (!native) SetLastError(kErrorInvalidName);
  return native;
}

std::optional<int> OpenFlags(uint32_t access, uint32_t disposition, uint32_t flagsAndAttributes) {
  int flags = O_CLOEXEC;
  if (flagsAndAttributes & kFileFlagOpenReparsePoint) flags |= O_NOFOLLOW;
  bool reads = access & kGenericRead;
  bool writes = access & kGenericWrite;
  flags |= reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY;
  switch (disposition) {
    case kCreateNew: return flags | O_CREAT | O_EXCL;
    case kCreateAlways: return flags | O_CREAT | O_TRUNC;
    case kOpenExisting: return flags;
    case kOpenAlways: return flags | O_CREAT;
    case kTruncateExisting: return flags | O_TRUNC;
    default: return std::nullopt;
  }
}

void AdviseAccessPattern(int descriptor, uint32_t flagsAndAttributes) {
  if (flagsAndAttributes & kFileFlagSequentialScan) {
    posix_fadvise(descriptor, 0, 0, POSIX_FADV_SEQUENTIAL);
  } else if (flagsAndAttributes & kFileFlagRandomAccess) {
    posix_fadvise(descriptor, 0, 0, POSIX_FADV_RANDOM);
  }
}

// A descriptor opened without the access a transfer needs: POSIX calls it a bad descriptor, the
// callers expect an access error, as for any other refused access.
bool LacksAccess(int descriptor, int neededMode) {
  int flags = fcntl(descriptor, F_GETFL);
  if (flags == -1) return false;
  int mode = flags & O_ACCMODE;
  return mode != O_RDWR && mode != neededMode;
}

bool FailTransfer(int descriptor, int neededMode) {
  if (errno == EBADF && LacksAccess(descriptor, neededMode)) return Fail(kErrorAccessDenied);
  return FailFromErrno();
}

// Moves length bytes in pieces the system takes at once, taking interrupted calls up again;
// step(done, chunk) is one system call for the piece that starts done bytes in. A call that
// moves nothing ends the transfer early (the end of a file being read).
template <class Step>
bool TransferAll(FileHandle file, uint32_t length, uint32_t* moved, int neededMode, Step step) {
  uint32_t done = 0;
  if (moved) *moved = 0;
  while (done < length) {
    const ssize_t result = step(done, std::min<size_t>(length - done, kLargestTransfer));
    if (result == 0) break;
    if (result < 0) {
      if (errno == EINTR) continue;
      if (moved) *moved = done;
      return FailTransfer(file, neededMode);
    }
    done += static_cast<uint32_t>(result);
  }
  if (moved) *moved = done;
  return true;
}

// The platform's protocol for text answers: the length when it fits with its terminator, else
// the units needed including the terminator.
uint32_t DeliverText(const std::wstring& text, uint32_t bufferUnits, wchar_t* buffer) {
  if (text.size() >= bufferUnits || !buffer) return static_cast<uint32_t>(text.size() + 1);
  std::copy(text.begin(), text.end(), buffer);
  buffer[text.size()] = L'\0';
  return static_cast<uint32_t>(text.size());
}

std::optional<std::string> CurrentDirectoryBytes() {
  std::unique_ptr<char, decltype(&std::free)> folder(getcwd(nullptr, 0), &std::free);
  if (!folder) {
    SetLastErrorFromErrno();
    return std::nullopt;
  }
  return std::string(folder.get());
}

std::optional<std::wstring> WideFromNative(const std::string& native) {
  std::optional<std::wstring> wide = PathFromUtf8(native);
  if (!wide) SetLastError(kErrorNoUnicodeTranslation);
  return wide;
}

std::string JoinComponents(const std::vector<std::string>& components, bool trailingSeparator) {
  std::string joined;
  for (const std::string& component : components) joined += "/" + component;
  if (joined.empty() || trailingSeparator) joined += "/";
  return joined;
}

std::string AbsoluteWithoutDotComponents(const std::string& absolute) {
  std::vector<std::string> components;
  size_t start = 0;
  while (start <= absolute.size()) {
    size_t end = std::min(absolute.find('/', start), absolute.size());
    std::string component = absolute.substr(start, end - start);
    if (!component.empty() && component != ".") components.push_back(component);
    start = end + 1;
  }
  return JoinComponents(components, absolute.back() == '/');
}

}  // namespace

FileHandle CreateFileW(const wchar_t* path, uint32_t access, uint32_t /*shareMode*/,
                       uint32_t disposition, uint32_t flagsAndAttributes) {
  std::optional<std::string> native = NativePath(path);
  if (!native) return kInvalidFileHandle;
  std::optional<int> flags = OpenFlags(access, disposition, flagsAndAttributes);
  if (!flags) {
    SetLastError(kErrorInvalidParameter);
    return kInvalidFileHandle;
  }
  mode_t mode = flagsAndAttributes & kFileAttributeTemporary ? kOwnerOnlyFileMode : kNewFileMode;
  int descriptor;
  do {
    descriptor = open(native->c_str(), *flags, mode);
  } while (descriptor == -1 && errno == EINTR);
  if (descriptor == -1) {
    SetLastErrorFromErrno();
    return kInvalidFileHandle;
  }
  struct stat status;
  if (fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode)) {
    close(descriptor);
    SetLastError(kErrorAccessDenied);
    return kInvalidFileHandle;
  }
  AdviseAccessPattern(descriptor, flagsAndAttributes);
  // Direct transfers are asked for once the file is open: a file system that refuses them
  // (ramfs) would otherwise fail an open that has already created or emptied the file. Such a
  // file stays buffered, which serves the same aligned transfers.
  if (flagsAndAttributes & kFileFlagNoBuffering) {
    int status = fcntl(descriptor, F_GETFL);
    if (status != -1) fcntl(descriptor, F_SETFL, status | O_DIRECT);
  }
  return descriptor;
}

bool ReadFileAt(FileHandle file, void* buffer, uint32_t length, uint64_t offset, uint32_t* read) {
  auto* destination = static_cast<unsigned char*>(buffer);
  return TransferAll(file, length, read, O_RDONLY, [&](uint32_t done, size_t chunk) {
    return ::pread(file, destination + done, chunk, static_cast<off_t>(offset + done));
  });
}

bool WriteFileAt(FileHandle file, const void* buffer, uint32_t length, uint64_t offset,
                 uint32_t* written) {
  const auto* source = static_cast<const unsigned char*>(buffer);
  return TransferAll(file, length, written, O_WRONLY, [&](uint32_t done, size_t chunk) {
    return ::pwrite(file, source + done, chunk, static_cast<off_t>(offset + done));
  });
}

bool SetFileSize(FileHandle file, uint64_t size) {
  if (LacksAccess(file, O_WRONLY)) return Fail(kErrorAccessDenied);
  int result;
  do {
    result = ftruncate(file, static_cast<off_t>(size));
  } while (result != 0 && errno == EINTR);
  return result == 0 || FailFromErrno();
}

bool IsUnbufferedHandle(FileHandle file) {
  int status = fcntl(file, F_GETFL);
  return status != -1 && (status & O_DIRECT);
}

uint32_t GetUnbufferedAlignment(FileHandle file) {
  struct statx status;
  if (statx(file, "", AT_EMPTY_PATH, STATX_DIOALIGN, &status) != 0) return 0;
  if (!(status.stx_mask & STATX_DIOALIGN)) return 0;
  return status.stx_dio_offset_align;
}

uint32_t GetPageSize() {
  long page = sysconf(_SC_PAGESIZE);
  return page > 0 ? static_cast<uint32_t>(page) : 4096;
}

bool ReadFile(FileHandle file, void* buffer, uint32_t length, uint32_t* read) {
  auto* destination = static_cast<unsigned char*>(buffer);
  return TransferAll(file, length, read, O_RDONLY, [&](uint32_t done, size_t chunk) {
    return ::read(file, destination + done, chunk);
  });
}

bool WriteFile(FileHandle file, const void* buffer, uint32_t length, uint32_t* written) {
  const auto* source = static_cast<const unsigned char*>(buffer);
  return TransferAll(file, length, written, O_WRONLY, [&](uint32_t done, size_t chunk) {
    return ::write(file, source + done, chunk);
  });
}

bool SetFilePointerEx(FileHandle file, int64_t distance, int64_t* newPosition,
                      uint32_t moveMethod) {
  int whence;
  switch (moveMethod) {
    case kFileBegin: whence = SEEK_SET; break;
    case kFileCurrent: whence = SEEK_CUR; break;
    case kFileEnd: whence = SEEK_END; break;
    default: return Fail(kErrorInvalidParameter);
  }
  if (whence == SEEK_SET && distance < 0) return Fail(kErrorNegativeSeek);
  off_t position = lseek(file, distance, whence);
  if (position < 0) {
    // With a valid origin, lseek refuses only a target before the start with EINVAL.
    if (errno == EINVAL) return Fail(kErrorNegativeSeek);
    return FailFromErrno();
  }
  if (newPosition) *newPosition = position;
  return true;
}

bool SetEndOfFile(FileHandle file) {
  if (LacksAccess(file, O_WRONLY)) return Fail(kErrorAccessDenied);
  off_t position = lseek(file, 0, SEEK_CUR);
  if (position < 0) return FailFromErrno();
  int result;
  do {
    result = ftruncate(file, position);
  } while (result != 0 && errno == EINTR);
  return result == 0 || FailFromErrno();
}

bool GetFileSizeEx(FileHandle file, uint64_t* size) {
  struct stat status;
  if (fstat(file, &status) != 0) return FailFromErrno();
  *size = static_cast<uint64_t>(status.st_size);
  return true;
}

bool CloseHandle(FileHandle file) {
  // EINTR: Linux has released the descriptor already; a retry could close another file's.
  if (close(file) != 0 && errno != EINTR) return FailFromErrno();
  return true;
}

bool DeleteFileW(const wchar_t* path) {
  std::optional<std::string> native = NativePath(path);
  if (!native) return false;
  return unlink(native->c_str()) == 0 || FailFromErrno();
}

uint32_t GetFileAttributesW(const wchar_t* path) {
  std::optional<std::string> native = NativePath(path);
  if (!native) return kInvalidFileAttributes;
  struct stat status;
  if (stat(native->c_str(), &status) != 0) {
    SetLastErrorFromErrno();
    return kInvalidFileAttributes;
  }
  uint32_t attributes = 0;
  if (S_ISDIR(status.st_mode)) attributes |= kFileAttributeDirectory;
  if ((status.st_mode & kAnyWritePermission) == 0) attributes |= kFileAttributeReadOnly;
  return attributes ? attributes : kFileAttributeNormal;
}

bool SetFileAttributesW(const wchar_t* path, uint32_t attributes) {
  std::optional<std::string> native = NativePath(path);
  if (!native) return false;
  struct stat status;
  if (stat(native->c_str(), &status) != 0) return FailFromErrno();
  mode_t permissions = status.st_mode & 07777;
  if (attributes & kFileAttributeReadOnly) {
    permissions &= ~kAnyWritePermission;
  } else if ((permissions & kAnyWritePermission) == 0) {
    permissions |= S_IWUSR;
  }
  return chmod(native->c_str(), permissions) == 0 || FailFromErrno();
}

uint32_t GetFullPathNameW(const wchar_t* path, uint32_t bufferUnits, wchar_t* buffer) {
  std::optional<std::string> native = NativePath(path);
  if (!native) return 0;
  if (native->empty()) {
    SetLastError(kErrorInvalidName);
    return 0;
  }
  if (native->front() != '/') {
    std::optional<std::string> folder = CurrentDirectoryBytes();
    if (!folder) return 0;
    *native = *folder + "/" + *native;
  }
  std::optional<std::wstring> full = WideFromNative(AbsoluteWithoutDotComponents(*native));
  return full ? DeliverText(*full, bufferUnits, buffer) : 0;
}

bool SetCurrentDirectoryW(const wchar_t* path) {
  std::optional<std::string> native = NativePath(path);
  if (!native) return false;
  return chdir(native->c_str()) == 0 || FailFromErrno();
}

uint32_t GetCurrentDirectoryW(uint32_t bufferUnits, wchar_t* buffer) {
  std::optional<std::string> folder = CurrentDirectoryBytes();
  if (!folder) return 0;
  std::optional<std::wstring> wide = WideFromNative(*folder);
  return wide ? DeliverText(*wide, bufferUnits, buffer) : 0;
}

namespace {

// The path itself, or the nearest folder above it that exists: volumes are asked about files
// that are yet to be made.
std::string NearestExistingPath(std::string native) {
  struct stat status;
  while (!native.empty() && stat(native.c_str(), &status) != 0) {
    size_t separator = native.find_last_of('/');
    if (separator == std::string::npos) return ".";
    native.resize(separator == 0 ? 1 : separator);
  }
  return native.empty() ? "." : native;
}

}  // namespace

std::wstring CreatePrivateFolder(const wchar_t* pathTemplate) {
  std::optional<std::string> native = NativePath(pathTemplate);
  if (!native) return {};
  if (!mkdtemp(native->data())) {
    SetLastErrorFromErrno();
    return {};
  }
  std::optional<std::wstring> wide = WideFromNative(*native);
  if (!wide) rmdir(native->c_str());
  return wide.value_or(std::wstring());
}

bool RemoveDirectoryW(const wchar_t* path) {
  std::optional<std::string> native = NativePath(path);
  if (!native) return false;
  return rmdir(native->c_str()) == 0 || FailFromErrno();
}

bool GetDiskFreeSpaceExW(const wchar_t* path, uint64_t* freeBytesAvailable) {
  std::optional<std::string> native = NativePath(path);
  if (!native) return false;
  struct statvfs volume;
  if (statvfs(NearestExistingPath(*native).c_str(), &volume) != 0) return FailFromErrno();
  *freeBytesAvailable = static_cast<uint64_t>(volume.f_bavail) * volume.f_frsize;
  return true;
}

bool GetVolumeMaxFileSize(const wchar_t* path, uint64_t* largest) {
  std::optional<std::string> native = NativePath(path);
  if (!native) return false;
  std::string existing = NearestExistingPath(*native);
  struct statfs volume;
  if (statfs(existing.c_str(), &volume) != 0) return FailFromErrno();
  if (volume.f_type == kFatMagic) {
    *largest = 0xFFFFFFFF;
    return true;
  }
  long bits = pathconf(existing.c_str(), _PC_FILESIZEBITS);
  *largest = bits >= 64 || bits <= 0 ? 0x7FFFFFFFFFFFFFFF : (uint64_t{1} << (bits - 1)) - 1;
  return true;
}

std::wstring GetTempPathW() {
  const char* variable = std::getenv("TMPDIR");
  std::string folder = variable && *variable == '/' ? variable : "/tmp";
  if (folder.back() != '/') folder += '/';
  return PathFromUtf8(folder).value_or(L"/tmp/");
}

bool PathEntryExists(const wchar_t* path) {
  std::optional<std::string> native = NativePath(path);
  if (!native) return false;
  struct stat status;
  return lstat(native->c_str(), &status) == 0 || FailFromErrno();
}

}  // namespace platform
