#pragma once
#include "host/CHostItem.h"
#include "host/SourceRoot.h"

// A regular file of the source folder; the files form the compilation's data list in the order
// of the walk.
class CHostFileItem : public CHostItem {
 public:
  CHostFileItem(const SourceRoot* root, const wchar_t* relativePath, const struct stat& status);

  int64_t GetSize() override { return m_size; }
  int64_t GetDataSize() override { return m_size; }
  CFileItem* GetFileItem() override { return this; }
  CFileItem* GetNext() override { return m_next; }
  // A file the caller owns; one that cannot be opened answers the reason on every operation.
  // The content the read-ahead prepared is taken when there is some.
  PFile* OpenData() override;

  void SetNext(CHostFileItem* next) { m_next = next; }
  // The file's place in the data list, counted from 0. Kept in 32 bits, where it costs no room: the
  // read-ahead checks the item it finds at a place too, so past 2^32 files, which no memory holds
  // anyway, files would only take the ordinary path.
  void SetDataListIndex(uint64_t index) { m_dataListIndex = static_cast<uint32_t>(index); }

  // Read-only views for the read-ahead's workers, which must not call the generator's interface.
  const CHostFileItem* NextFile() const { return m_next; }
  uint64_t DataListIndex() const { return m_dataListIndex; }
  // The size the walk found.
  uint64_t WalkSize() const { return static_cast<uint64_t>(m_size); }
  // The file opened beneath the source folder, as every reader of its data opens it.
  SourceRoot::OpenedFile OpenSource() const;

 private:
  uint32_t m_dataListIndex = 0;
  int64_t m_size;
  CHostFileItem* m_next = nullptr;
};
