#include "portable/CDirEntry.h"

CDirEntry::CDirEntry(const wchar_t* folder, const wchar_t* pattern, uint32_t reserved,
                     uint32_t required, uint32_t excluded, uint32_t flags)
    : m_pattern(pattern ? pattern : L""),
      m_reserved(reserved),
      m_required(required),
      m_excluded(excluded),
      m_flags(flags),
      m_folder(folder ? folder : L"") {}

CDirEntry::~CDirEntry() = default;

uint32_t CDirEntry::IsValid() { return m_valid; }

PFile* CDirEntry::GetFile() { return MakeFile(); }

PFile* CDirEntry::MakeFile() { return m_currentFile.get(); }

PFile* CDirEntry::GetCurrentFile() { return m_currentFile.get(); }

void CDirEntry::MoveNext() {
  if (!m_valid) return;
  m_currentFile.reset();
  FindNext();
}
