#pragma once
// The file calls of the platform the generator was first written for, on POSIX descriptors.
// Each keeps that platform's contract: true (or a valid handle) on success; on failure the call
// leaves the reason as the last error (SystemError.h) in that platform's numbering, so callers
// store and compare the same codes everywhere (2 file not found, 5 access denied, 112 disk full,
// 123 a name that cannot be spelt on this system, 131 a seek before the start of the file).
//
// Names are wide text and reach the kernel as UTF-8 (PathEncoding.h). POSIX has no share modes:
// the share argument is accepted and files are not locked against other openers.
#include <cstdint>
#include <string>

namespace platform {

using FileHandle = int;
constexpr FileHandle kInvalidFileHandle = -1;

constexpr uint32_t kGenericRead = 0x80000000;
constexpr uint32_t kGenericWrite = 0x40000000;
constexpr uint32_t kFileShareNone = 0;
constexpr uint32_t kFileShareRead = 1;

enum CreationDisposition : uint32_t {
  kCreateNew = 1,
  kCreateAlways = 2,
  kOpenExisting = 3,
  kOpenAlways = 4,
  kTruncateExisting = 5,
};

constexpr uint32_t kFileAttributeReadOnly = 0x1;
constexpr uint32_t kFileAttributeDirectory = 0x10;
constexpr uint32_t kFileAttributeNormal = 0x80;
// A scratch file: created for its owner alone (mode 0600), whatever the umask would allow.
constexpr uint32_t kFileAttributeTemporary = 0x100;
// A symbolic link in the file's place is refused rather than followed.
constexpr uint32_t kFileFlagOpenReparsePoint = 0x00200000;
// Transfers bypass the page cache (O_DIRECT): whole sectors at sector offsets from aligned memory.
// Where the file system refuses that (tmpfs), the file is opened buffered instead, which accepts
// the same transfers; IsUnbufferedHandle tells which one was given.
constexpr uint32_t kFileFlagNoBuffering = 0x20000000;
constexpr uint32_t kFileFlagSequentialScan = 0x08000000;
constexpr uint32_t kFileFlagRandomAccess = 0x10000000;
constexpr uint32_t kInvalidFileAttributes = 0xFFFFFFFF;

enum MoveMethod : uint32_t { kFileBegin = 0, kFileCurrent = 1, kFileEnd = 2 };

// Opens or creates a file; new files get mode 0666 less the umask. A folder cannot be opened as
// a file (kErrorAccessDenied). The sequential and random flags become access hints.
FileHandle CreateFileW(const wchar_t* path, uint32_t access, uint32_t shareMode,
                       uint32_t disposition, uint32_t flagsAndAttributes);

// Transfers the whole length at the handle's position unless the file ends (reading) or the call
// fails; the count tells how far it got either way. A handle opened without the needed access
// answers kErrorAccessDenied.
bool ReadFile(FileHandle file, void* buffer, uint32_t length, uint32_t* read);
bool WriteFile(FileHandle file, const void* buffer, uint32_t length, uint32_t* written);

// Moves the handle's position; a target before the start fails with kErrorNegativeSeek and leaves
// the position. newPosition may be null.
bool SetFilePointerEx(FileHandle file, int64_t distance, int64_t* newPosition, uint32_t moveMethod);
// The file ends at the handle's position, cut or extended with zeros.
bool SetEndOfFile(FileHandle file);
bool GetFileSizeEx(FileHandle file, uint64_t* size);
// The descriptor is released whatever close answers (Linux never keeps it), so a failure is a
// report about the file's data, not a handle that is still open.
bool CloseHandle(FileHandle file);

bool DeleteFileW(const wchar_t* path);

// Transfers at an absolute offset, leaving the handle's position alone; the same answers as
// ReadFile and WriteFile.
bool ReadFileAt(FileHandle file, void* buffer, uint32_t length, uint64_t offset, uint32_t* read);
bool WriteFileAt(FileHandle file, const void* buffer, uint32_t length, uint64_t offset,
                 uint32_t* written);
// The file is cut or extended with zeros to size.
bool SetFileSize(FileHandle file, uint64_t size);
// Whether the handle bypasses the page cache (kFileFlagNoBuffering was granted).
bool IsUnbufferedHandle(FileHandle file);
// The offset alignment (bytes) that unbuffered transfers on this file need; 0 when the system
// does not tell.
uint32_t GetUnbufferedAlignment(FileHandle file);
uint32_t GetPageSize();

// A new folder of a unique name that only its owner can enter (mode 0700), made from a template
// that ends in six X characters, which are replaced; the folder's path, or empty on failure.
std::wstring CreatePrivateFolder(const wchar_t* pathTemplate);
// Removes an empty folder.
bool RemoveDirectoryW(const wchar_t* path);
// The bytes available to an unprivileged caller on the volume of the path (the nearest existing
// folder above it when it does not exist yet).
bool GetDiskFreeSpaceExW(const wchar_t* path, uint64_t* freeBytesAvailable);
// The largest file the volume of the path can hold; false when the volume cannot be asked.
bool GetVolumeMaxFileSize(const wchar_t* path, uint64_t* largest);
// The folder for scratch files (TMPDIR, else /tmp), with a trailing separator.
std::wstring GetTempPathW();

// kFileAttributeDirectory, kFileAttributeReadOnly (no write permission for anyone) or
// kFileAttributeNormal; kInvalidFileAttributes on failure.
uint32_t GetFileAttributesW(const wchar_t* path);
// Only the read-only attribute has a counterpart here: it takes every write permission away, its
// absence gives the owner write permission back.
bool SetFileAttributesW(const wchar_t* path, uint32_t attributes);

// The absolute form of a path: the current folder before a relative one, "." components and
// repeated separators dropped. ".." stays as it is: after a symbolic link it does not lead to the
// text's parent, and the full name must name the file the kernel would open. Answers the length
// written (without the terminator), the units needed (with it) when bufferUnits is too small, or
// 0 on failure. The file need not exist.
uint32_t GetFullPathNameW(const wchar_t* path, uint32_t bufferUnits, wchar_t* buffer);
bool SetCurrentDirectoryW(const wchar_t* path);
// The current folder, with the same answers.
uint32_t GetCurrentDirectoryW(uint32_t bufferUnits, wchar_t* buffer);

// Whether a directory entry of that name exists, asked with lstat: a dangling symbolic link
// counts, and no character of the name is taken as a pattern.
bool PathEntryExists(const wchar_t* path);

}  // namespace platform
