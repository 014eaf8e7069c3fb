#pragma once
#include "platform/DirectoryListing.h"
#include "portable/CDirEntry.h"

// The directory search over the system's folders. Construction stands on the first accepted
// entry ("." and ".." are never accepted).
class CWindowsDirEntry : public CDirEntry {
 public:
  CWindowsDirEntry(const wchar_t* folder, const wchar_t* pattern, uint32_t reserved,
                   uint32_t required, uint32_t excluded, uint32_t flags);
  ~CWindowsDirEntry() override;

  FileStatusRecord GetStatus() override;
  // A portable file (read and write) on the current entry; the invalid file when there is none.
  PFile* MakeFile() override;
  void FindNext() override;

  // The next entry matching the pattern into the record; its found flag is the answer. This
  // system keeps no short names: shortName comes back empty.
  uint32_t FindEntry(CBasicString<wchar_t>* shortName, bool* noCreationTime);
  void ChooseShortName(const CBasicString<wchar_t>& shortName);
  // 1 when the entry cannot be opened: a folder that cannot be listed, a file that cannot be
  // read. Asked without changing the process's current folder.
  uint32_t IsEntryUnopenable(uint32_t attributes, const wchar_t* name);
  // An all-capital name becomes a capital and small letters: README.TXT is Readme.txt.
  void FoldNameCase(bool noCreationTime);

 private:
  platform::DirectoryListing m_listing;
  bool m_searchStarted = false;
  FileStatusRecord m_record;
};

// Whether name matches pattern: '*' any run of characters, '?' any one, every other character
// itself; an empty pattern matches every name.
bool MatchesNamePattern(const wchar_t* pattern, const wchar_t* name);
