#include "host/CHostFolderItem.h"

CFileSystemItem* CHostFolderItem::GetFirstChild() {
  return m_children.empty() ? nullptr : m_children.front().get();
}

CFileSystemItem* CHostFolderItem::GetNextChild(CFileSystemItem* child) {
  // The child reaches us through the virtual base, which only a dynamic cast can undo.
  auto* hostChild = dynamic_cast<CHostItem*>(child);
  return hostChild ? hostChild->NextSibling() : nullptr;
}

void CHostFolderItem::AddChild(std::unique_ptr<CHostItem> child) {
  if (!m_children.empty()) m_children.back()->SetNextSibling(child.get());
  m_children.push_back(std::move(child));
}
