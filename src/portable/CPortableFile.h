#pragma once
#include <cstdint>
#include <memory>

#include "portable/CBasicString.h"
#include "portable/FileStatusRecord.h"
#include "portable/PFile.h"

class CDirEntry;

// Open modes of a portable file.
constexpr uint32_t kPortableOpenRead = 1;
// Creates the file or empties it.
constexpr uint32_t kPortableOpenWrite = 2;
constexpr uint32_t kPortableOpenReadWrite = 4;
constexpr uint32_t kPortableOpenUnbuffered = 8;
// With kPortableOpenUnbuffered: the file is created anew for its owner alone (mode 0600); a name
// that exists or a symbolic link in its place is refused. For scratch files.
constexpr uint32_t kPortableOpenPrivateNew = 0x10;

// The disk file's mode for a portable mode, the unbuffered and private flags ignored: read, write, read and
// write; 0 for every other value, which the disk file refuses when it opens.
uint32_t MapPortableOpenMode(uint32_t openMode);

// The file that callers create for a path on disk. It keeps the full path name and the open
// mode, and makes its disk file on first use; until then no file is touched, so a bad path
// shows as the first operation's error.
class CPortableFile : public PFile {
 public:
  CPortableFile(const wchar_t* path, uint32_t openMode);
  CPortableFile(const CPortableFile&) = delete;
  // Takes the other's path and mode; this file's disk file is closed and dropped.
  CPortableFile& operator=(const CPortableFile& other);
  ~CPortableFile() override;

  // Drops the disk file (closing it); the next use makes one for the new path.
  void SetPath(const wchar_t* path, uint32_t openMode);

  // Each forwards to the disk file; without one they answer kFileErrorUnsupported, a null clone,
  // the stored path and an unknown volume.
  PFile* Clone() override;
  uint32_t Write(const void* buffer, uint32_t length, uint32_t* written) override;
  uint32_t Read(void* buffer, uint32_t length, uint32_t* read) override;
  // The disk file's last error (GetImplementationError).
  uint32_t GetLastError() override;
  uint32_t GetPosition(uint64_t* position) override;
  uint32_t Seek(uint32_t origin, int64_t offset) override;
  uint32_t Close() override;
  const wchar_t* GetPath() override;
  uint32_t GetSize(uint64_t* size) override;
  uint32_t Truncate() override;
  uint32_t Delete() override;
  VolumeInfoRecord GetVolumeInfo() override;

  // Closes the file; the next use opens it in the new mode. Answers 0.
  virtual uint32_t SetOpenMode(uint32_t openMode);
  // kFileErrorUnsupported when no disk file could be made.
  virtual uint32_t GetImplementationError();

  const wchar_t* GetPathData() const { return m_path.GetString(); }
  // 1 with the path's file attributes stored, 0 when they cannot be read.
  int GetAttributes(uint32_t* attributes) const;
  // 1 on success.
  int SetAttributes(uint32_t attributes) const;
  int IsDirectory() const;
  // 1 when a directory entry of the path's name exists (a dangling symbolic link included).
  // Asked of the entry itself: nothing is enumerated and the current folder never changes.
  int Exists() const;
  // A search over the entries of this path's folder; null when it cannot be made.
  CDirEntry* CreateDirEntry(const wchar_t* pattern, uint32_t reserved, uint32_t required,
                            uint32_t excluded, uint32_t flags) const;
  // 1 with the record of the path's entry, 0 when there is none.
  int GetStatus(FileStatusRecord* status) const;
  CBasicString<wchar_t> GetPathString() const { return m_path; }
  uint32_t GetOpenMode() const { return m_openMode; }
  // The low 32 bits of the size, 0xFFFFFFFF when it cannot be asked.
  uint32_t GetSize32();

 private:
  PFile* CreateImplementation();

  CBasicString<wchar_t> m_path;
  uint32_t m_openMode = 0;
  std::unique_ptr<PFile> m_implementation;
};
