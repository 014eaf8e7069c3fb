#include "host/CHostFolderItem.h"

CHostFolderItem::~CHostFolderItem() {
  // One child at a time: letting each child destroy the next would nest as deep as the folder
  // has children.
  std::unique_ptr<CHostItem> child = std::move(m_firstChild);
  while (child) child = child->TakeNextSibling();
}

CFileSystemItem* CHostFolderItem::GetNextChild(CFileSystemItem* child) {
  // The child reaches us through the virtual base, which only a dynamic cast can undo.
  auto* hostChild = dynamic_cast<CHostItem*>(child);
  return hostChild ? hostChild->NextSibling() : nullptr;
}

void CHostFolderItem::AddChild(std::unique_ptr<CHostItem> child) {
  CHostItem* added = child.get();
  if (m_lastChild) {
    m_lastChild->SetNextSibling(std::move(child));
  } else {
    m_firstChild = std::move(child);
  }
  m_lastChild = added;
  ++m_childCount;
}
