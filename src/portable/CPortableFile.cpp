#include "portable/CPortableFile.h"

#include <new>
#include <string_view>

#include "platform/FileSystemCalls.h"
#include "portable/CPortableBaseWinPFile.h"
#include "portable/CPortableUnBufWinPFile.h"
#include "portable/CPortableWinPFile.h"
#include "portable/CWindowsDirEntry.h"
#include "portable/DirectorySearch.h"
#include "portable/IPortableFileErrorSink.h"
#include "portable/PathNames.h"

uint32_t MapPortableOpenMode(uint32_t openMode) {
  switch (openMode & ~(kPortableOpenUnbuffered | kPortableOpenPrivateNew)) {
    case kPortableOpenRead: return kWinOpenRead;
    case kPortableOpenWrite: return kWinOpenWrite;
    case kPortableOpenReadWrite: return kWinOpenReadWrite;
    default: return 0;
  }
}

CPortableFile::CPortableFile(const wchar_t* path, uint32_t openMode) { SetPath(path, openMode); }

CPortableFile::~CPortableFile() = default;

CPortableFile& CPortableFile::operator=(const CPortableFile& other) {
  if (this != &other) {
    m_path = other.m_path;
    m_openMode = other.m_openMode;
    m_implementation.reset();
  }
  return *this;
}

void CPortableFile::SetPath(const wchar_t* path, uint32_t openMode) {
  m_path = MakeFullPathName(path);
  m_openMode = openMode;
  m_implementation.reset();
}

PFile* CPortableFile::CreateImplementation() {
  if (m_implementation) return m_implementation.get();
  try {
    uint32_t mode = MapPortableOpenMode(m_openMode);
    if (m_openMode & kPortableOpenUnbuffered) {
      uint32_t flags =
          m_openMode & kPortableOpenPrivateNew ? CPortableUnBufWinPFile::kFlagPrivateNew : 0;
      m_implementation = std::make_unique<CPortableUnBufWinPFile>(m_path.GetString(), mode, flags,
                                                                   GetPortableFileErrorSink());
    } else {
      m_implementation =
          std::make_unique<CPortableWinPFile>(m_path.GetString(), mode, GetPortableFileErrorSink());
    }
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return m_implementation.get();
}

PFile* CPortableFile::Clone() {
  PFile* file = CreateImplementation();
  return file ? file->Clone() : nullptr;
}

uint32_t CPortableFile::Write(const void* buffer, uint32_t length, uint32_t* written) {
  PFile* file = CreateImplementation();
  return file ? file->Write(buffer, length, written) : kFileErrorUnsupported;
}

uint32_t CPortableFile::Read(void* buffer, uint32_t length, uint32_t* read) {
  PFile* file = CreateImplementation();
  return file ? file->Read(buffer, length, read) : kFileErrorUnsupported;
}

uint32_t CPortableFile::GetLastError() { return GetImplementationError(); }

uint32_t CPortableFile::GetPosition(uint64_t* position) {
  PFile* file = CreateImplementation();
  return file ? file->GetPosition(position) : kFileErrorUnsupported;
}

uint32_t CPortableFile::Seek(uint32_t origin, int64_t offset) {
  PFile* file = CreateImplementation();
  return file ? file->Seek(origin, offset) : kFileErrorUnsupported;
}

uint32_t CPortableFile::Close() {
  PFile* file = CreateImplementation();
  return file ? file->Close() : kFileErrorUnsupported;
}

const wchar_t* CPortableFile::GetPath() {
  PFile* file = CreateImplementation();
  return file ? file->GetPath() : m_path.GetString();
}

uint32_t CPortableFile::GetSize(uint64_t* size) {
  PFile* file = CreateImplementation();
  return file ? file->GetSize(size) : kFileErrorUnsupported;
}

uint32_t CPortableFile::Truncate() {
  PFile* file = CreateImplementation();
  return file ? file->Truncate() : kFileErrorUnsupported;
}

uint32_t CPortableFile::Delete() {
  PFile* file = CreateImplementation();
  return file ? file->Delete() : kFileErrorUnsupported;
}

VolumeInfoRecord CPortableFile::GetVolumeInfo() {
  PFile* file = CreateImplementation();
  return file ? file->GetVolumeInfo() : PFile::GetVolumeInfo();
}

uint32_t CPortableFile::SetOpenMode(uint32_t openMode) {
  m_openMode = openMode;
  m_implementation.reset();
  return 0;
}

uint32_t CPortableFile::GetImplementationError() {
  PFile* file = CreateImplementation();
  return file ? file->GetLastError() : kFileErrorUnsupported;
}

int CPortableFile::GetAttributes(uint32_t* attributes) const {
  if (!attributes) return 0;
  uint32_t found = platform::GetFileAttributesW(m_path.GetString());
  if (found == platform::kInvalidFileAttributes) return 0;
  *attributes = found;
  return 1;
}

int CPortableFile::SetAttributes(uint32_t attributes) const {
  return platform::SetFileAttributesW(m_path.GetString(), attributes) ? 1 : 0;
}

int CPortableFile::IsDirectory() const {
  uint32_t attributes = 0;
  return GetAttributes(&attributes) && (attributes & platform::kFileAttributeDirectory) ? 1 : 0;
}

int CPortableFile::Exists() const { return platform::PathEntryExists(m_path.GetString()) ? 1 : 0; }

CDirEntry* CPortableFile::CreateDirEntry(const wchar_t* pattern, uint32_t reserved,
                                         uint32_t required, uint32_t excluded,
                                         uint32_t flags) const {
  try {
    return new CWindowsDirEntry(m_path.GetString(), pattern, reserved, required, excluded, flags);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

int CPortableFile::GetStatus(FileStatusRecord* status) const {
  if (!status) return 0;
  std::unique_ptr<CDirEntry> search(OpenDirSearch(m_path.GetString(), 0, 0, 0, 0));
  if (!search) return 0;
  // The name is searched as a pattern; only the entry of exactly this name is this path's.
  CBasicString<wchar_t> name = GetPathComponent(m_path.GetString(),
                                                CountPathComponents(m_path.GetString()) - 1);
  for (; search->IsValid(); search->MoveNext()) {
    FileStatusRecord found = search->GetStatus();
    if (std::wstring_view(found.name.GetString()) == std::wstring_view(name.GetString())) {
      *status = found;
      return 1;
    }
  }
  return 0;
}

uint32_t CPortableFile::GetSize32() {
  uint64_t size = 0;
  return GetSize(&size) == 0 ? static_cast<uint32_t>(size) : 0xFFFFFFFF;
}
