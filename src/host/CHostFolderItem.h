#pragma once
#include <memory>
#include <vector>

#include "host/CHostItem.h"

// A folder of the source folder, or the source folder itself; its children in the order added.
class CHostFolderItem : public CHostItem {
 public:
  using CHostItem::CHostItem;

  int64_t GetSize() override { return 0; }
  int64_t GetDataSize() override { return 0; }
  CFileSystemItem* GetFirstChild() override;
  CFileSystemItem* GetNextChild(CFileSystemItem* child) override;
  CFileItem* GetFileItem() override { return nullptr; }
  PFile* OpenData() override { return nullptr; }

  void AddChild(std::unique_ptr<CHostItem> child);
  size_t ChildCount() const { return m_children.size(); }
  CHostItem& Child(size_t index) const { return *m_children[index]; }

 private:
  std::vector<std::unique_ptr<CHostItem>> m_children;
};
