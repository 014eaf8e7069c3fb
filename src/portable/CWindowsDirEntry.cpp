/*
 * Walks one folder and stops at the entries that fit a name pattern and two attribute masks. The
 * constructor already calls FindNext, so a new object either stands on its first match or is
 * invalid. FindNext draws candidates from FindEntry, which reads the listing and fills m_record,
 * then filters them and adjusts the spelling of the name. GetStatus and MakeFile work from that
 * record.
 */
#include "portable/CWindowsDirEntry.h"

#include <fcntl.h>
#include <unistd.h>

#include <cwctype>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "platform/FileSystemCalls.h"
#include "platform/PathEncoding.h"
#include "portable/CPortableFile.h"
#include "portable/CPortableInvalidFile.h"
#include "portable/PathNames.h"

// A null or empty pattern matches every name; letters are compared with their case.
bool MatchesNamePattern(const wchar_t* pattern, const wchar_t* name) {
  if (!pattern || !*pattern) return true;
  // Greedy match with one point to go back to: the last star seen.
  const wchar_t* star = nullptr;
  const wchar_t* resume = nullptr;
  while (*name) {
    if (*pattern == L'*') {
      star = pattern++;
      resume = name;
    } else if (*pattern == L'?' || *pattern == *name) {
      ++pattern;
      ++name;
    } else if (star) {
      // Lets the last star take one more character and tries the rest again. For "*ab" and "aab",
      // the b fails against the second a, the star takes the first a, and "ab" then matches.
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == L'*') ++pattern;
  return *pattern == 0;
}

CWindowsDirEntry::CWindowsDirEntry(const wchar_t* folder, const wchar_t* pattern,
                                   uint32_t reserved, uint32_t required, uint32_t excluded,
                                   uint32_t flags)
    : CDirEntry(folder, pattern, reserved, required, excluded, flags) {
  FindNext();
}

CWindowsDirEntry::~CWindowsDirEntry() = default;

FileStatusRecord CWindowsDirEntry::GetStatus() { return m_record; }

uint32_t CWindowsDirEntry::FindEntry(CBasicString<wchar_t>* shortName, bool* noCreationTime) {
  if (shortName) *shortName = CBasicString<wchar_t>();
  // The folder is opened on the first call only; later calls go on where the listing stopped.
  if (!m_searchStarted) {
    m_searchStarted = true;
    m_listing.Open(m_folder.GetString());
  }
  // A fresh record keeps the found mark of the previous entry from surviving when the listing runs
  // out.
  m_record = FileStatusRecord();
  platform::FoundEntry entry;
  while (m_listing.Next(&entry)) {
    if (!MatchesNamePattern(m_pattern.GetString(), entry.name.c_str())) continue;
    m_record.name = CBasicString<wchar_t>(entry.name.c_str());
    m_record.attributes = entry.attributes;
    // The last access time fills in for a missing creation time, and noCreationTime tells the
    // caller so.
    m_record.creationTime.SetTime(entry.hasCreationTime ? entry.creationTime
                                                        : entry.lastAccessTime);
    m_record.lastAccessTime.SetTime(entry.lastAccessTime);
    m_record.lastWriteTime.SetTime(entry.lastWriteTime);
    m_record.size = entry.attributes & platform::kFileAttributeDirectory
                        ? FileStatusRecord::kFolderSize
                        : entry.size;
    m_record.found = 1;
    if (noCreationTime) *noCreationTime = !entry.hasCreationTime;
    break;
  }
  return m_record.found;
}

void CWindowsDirEntry::FindNext() {
  // Once the listing has ended, the entry stays invalid and further calls change nothing.
  if (!m_valid) return;
  for (;;) {
    CBasicString<wchar_t> shortName;
    bool noCreationTime = false;
    m_valid = FindEntry(&shortName, &noCreationTime);
    if (!m_valid) return;
    std::wstring_view name = m_record.name.GetString();
    if (name == L"." || name == L"..") continue;
    // All required bits must be set, while a single excluded bit is enough to drop the entry:
    // required 0x3 rejects attributes 0x1.
    if ((m_record.attributes & m_required) != m_required) continue;
    if (m_record.attributes & m_excluded) continue;
    if (m_flags & kDirEntryPreferShortNames) ChooseShortName(shortName);
    if (m_flags & kDirEntryFoldCapitals) FoldNameCase(noCreationTime);
    return;
  }
}

void CWindowsDirEntry::ChooseShortName(const CBasicString<wchar_t>& shortName) {
  bool keepLong;
  // In a multi-byte locale the long name is kept if it can really be opened; elsewhere it is kept
  // if it holds none of the listed characters.
  if (IsMultiByteLocale()) {
    keepLong = IsEntryUnopenable(m_record.attributes, m_record.name.GetString()) == 0;
  } else {
    keepLong = std::wstring_view(m_record.name.GetString()).find_first_of(L"*\\?:") ==
               std::wstring_view::npos;
  }
  // An entry without a short name keeps its long one, even if that was found unsuitable.
  if (!keepLong && shortName.GetLength()) m_record.name = shortName;
}

uint32_t CWindowsDirEntry::IsEntryUnopenable(uint32_t attributes, const wchar_t* name) {
  CBasicString<wchar_t> full = JoinPath(true, {m_folder.GetString(), name});
  std::optional<std::string> native = platform::PathToUtf8(full.GetString());
  // A path that can't be put into UTF-8 can't be passed to open, so it counts as unopenable.
  if (!native) return 1;
  bool folder = attributes & platform::kFileAttributeDirectory;
  // Opening the folder itself tells what entering it would, without moving the process (and
  // every other thread) to another current folder.
  int descriptor = open(native->c_str(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
  if (descriptor == -1) return 1;
  close(descriptor);
  return 0;
}

void CWindowsDirEntry::FoldNameCase(bool noCreationTime) {
  // Entries without a creation time go on to the folding. The others do so only if the second flag
  // is set and the locale is not multi-byte.
  if (!noCreationTime && (!(m_flags & kDirEntryFoldCapitalsWithCreationTime) || IsMultiByteLocale())) {
    return;
  }
  std::wstring name = m_record.name.GetString();
  if (name.empty()) return;
  // One lower-case letter leaves the whole name as it is: "README.TXT" becomes "Readme.txt", but
  // "ReadMe" stays.
  for (wchar_t unit : name) {
    if (static_cast<wchar_t>(std::towupper(unit)) != unit) return;
  }
  for (size_t index = 1; index < name.size(); ++index) {
    name[index] = static_cast<wchar_t>(std::towlower(name[index]));
  }
  m_record.name = CBasicString<wchar_t>(name.c_str());
}

// The entry keeps ownership of the file it returns, so the pointer is good only while the entry
// holds it. An invalid entry gives a CPortableInvalidFile; null means that memory ran out.
PFile* CWindowsDirEntry::MakeFile() {
  if (m_currentFile) return m_currentFile.get();
  try {
    if (m_valid) {
      CBasicString<wchar_t> path = JoinPath(true, {m_folder.GetString(), m_record.name.GetString()});
      m_currentFile = std::make_unique<CPortableFile>(path.GetString(), kPortableOpenReadWrite);
    } else {
      m_currentFile = std::make_unique<CPortableInvalidFile>();
    }
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return m_currentFile.get();
}
