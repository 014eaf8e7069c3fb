#pragma once
#include <string>

#include "portable/CPortableFile.h"
#include "support/TestFileItem.h"
#include "udfgen/IStrollingString.h"

// A host item whose data is a file on disk, with the size the item claims for it. It counts how
// often its data file is opened.
class DiskFileItem : public TestFileItem {
 public:
  DiskFileItem(std::wstring path, int64_t claimedSize) : m_path(std::move(path)) { size = claimedSize; }

  int opens = 0;

  PFile* OpenData() override {
    ++opens;
    return new CPortableFile(m_path.c_str(), kPortableOpenRead);
  }
  void GetPath(IStrollingString* path, uint32_t) override { path->Append(m_path.c_str()); }
  const std::wstring& Path() const { return m_path; }

 private:
  std::wstring m_path;
};
