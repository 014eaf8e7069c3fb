#pragma once
#include <cstdint>
#include <memory>

#include "portable/CBasicString.h"
#include "portable/FileStatusRecord.h"
#include "portable/PFile.h"

// Flags of a directory search.
constexpr uint32_t kDirEntryPreferShortNames = 2;
constexpr uint32_t kDirEntryFoldCapitals = 4;
constexpr uint32_t kDirEntryFoldCapitalsWithCreationTime = 8;

// An enumeration of the entries of one folder that match a name pattern ('*' any run of
// characters, '?' any one) and carry all the required and none of the excluded attributes.
class CDirEntry {
 public:
  CDirEntry(const wchar_t* folder, const wchar_t* pattern, uint32_t reserved, uint32_t required,
            uint32_t excluded, uint32_t flags);
  CDirEntry(const CDirEntry&) = delete;
  CDirEntry& operator=(const CDirEntry&) = delete;
  virtual ~CDirEntry();

  // 1 while the enumeration stands on an entry.
  virtual uint32_t IsValid();
  // The current entry's file, made on first request and owned by the enumeration.
  virtual PFile* GetFile();
  virtual FileStatusRecord GetStatus() = 0;
  virtual PFile* MakeFile();
  virtual PFile* GetCurrentFile();
  virtual void MoveNext();
  virtual void FindNext() = 0;

 protected:
  CBasicString<wchar_t> m_pattern;
  uint32_t m_reserved;
  uint32_t m_required;
  uint32_t m_excluded;
  uint32_t m_flags;
  uint32_t m_valid = 1;
  std::unique_ptr<PFile> m_currentFile;
  CBasicString<wchar_t> m_folder;
};
