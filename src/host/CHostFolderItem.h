/*
 * Holds a folder's children as a singly linked chain: the folder owns the first child and each
 * child owns the next. Walking starts at the first child and asks for each successor in turn.
 */
#pragma once
#include <cstddef>
#include <memory>

#include "host/CHostItem.h"

// A folder of the source folder, or the source folder itself; its children in the order added.
class CHostFolderItem : public CHostItem {
 public:
  using CHostItem::CHostItem;
  // A copy would claim the same chain of children.
  CHostFolderItem(const CHostFolderItem&) = delete;
  CHostFolderItem& operator=(const CHostFolderItem&) = delete;
  ~CHostFolderItem() override;

  int64_t GetSize() override { return 0; }
  int64_t GetDataSize() override { return 0; }
  CFileSystemItem* GetFirstChild() override { return m_firstChild.get(); }
  CFileSystemItem* GetNextChild(CFileSystemItem* child) override;
  CFileItem* GetFileItem() override { return nullptr; }
  PFile* OpenData() override { return nullptr; }

  void AddChild(std::unique_ptr<CHostItem> child);
  size_t ChildCount() const { return m_childCount; }
  CHostItem* FirstChild() const { return m_firstChild.get(); }

 private:
  std::unique_ptr<CHostItem> m_firstChild;
  // Not owning; it lets a child be appended without walking the chain, and is null while the
  // folder is empty.
  CHostItem* m_lastChild = nullptr;
  size_t m_childCount = 0;
};
