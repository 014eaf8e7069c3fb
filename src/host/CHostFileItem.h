#pragma once
#include "host/CHostItem.h"

// A regular file of the source folder; the files form the compilation's data list in the order
// of the walk.
class CHostFileItem : public CHostItem {
 public:
  CHostFileItem(const SourceRoot* root, std::wstring relativePath, const struct stat& status);

  int64_t GetSize() override { return m_size; }
  int64_t GetDataSize() override { return m_size; }
  CFileItem* GetFileItem() override { return this; }
  CFileItem* GetNext() override { return m_next; }
  // A file the caller owns; one that cannot be opened answers the reason on every operation.
  PFile* OpenData() override;

  void SetNext(CHostFileItem* next) { m_next = next; }

 private:
  int64_t m_size;
  CHostFileItem* m_next = nullptr;
};
