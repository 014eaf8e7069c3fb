#pragma once
#include <memory>
#include <string>
#include <variant>

#include "host/CHostFileItem.h"
#include "host/CHostFolderItem.h"
#include "host/SourceRoot.h"

// The name the boot catalogue is listed under in the ISO 9660 side: a file item in a folder of
// the source tree that only the ISO writer sees, so that the UDF side keeps exactly the source
// folder's files and no file's data shifts for it.
class BootCatalogueRecord {
 public:
  static constexpr int64_t kCatalogueBytes = 2048;

  // The record at `path` (a path inside the image, "/" between its components), or the reason
  // it cannot be made: its folder must be one of the tree's and its name free there, in both
  // name spaces.
  static std::variant<std::unique_ptr<BootCatalogueRecord>, std::string> Make(const std::string& path,
                                                                              const SourceRoot& root,
                                                                              CHostFolderItem& tree);

  CHostFolderItem* Folder() const { return m_folder; }
  CHostFileItem* Item() const { return m_item.get(); }

 private:
  BootCatalogueRecord(std::wstring relativePath, CHostFolderItem* folder) : m_relativePath(std::move(relativePath)),
                                                                            m_folder(folder) {}

  // Before the item, which points into it.
  std::wstring m_relativePath;
  CHostFolderItem* m_folder;
  std::unique_ptr<CHostFileItem> m_item;
};
