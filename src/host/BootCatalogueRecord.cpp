/*
 * Checks where a boot catalogue is to go in the image and builds the record for it. Make splits
 * the path, walks the tree to the folder, refuses a name that is already taken there, and makes up
 * a file status from that of the folder. It answers either the record or a text that says why the
 * path was refused.
 */
#include "host/BootCatalogueRecord.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "host/IsoName.h"
#include "platform/PathEncoding.h"

namespace {

// Empty parts are kept so that Make can refuse them: 'a//b' gives 'a', an empty part and 'b'. Even
// an empty path gives one component, so the result is never empty and its back() can be used.
std::vector<std::wstring> Components(const std::wstring& path) {
  std::vector<std::wstring> components;
  size_t begin = 0;
  for (;;) {
    const size_t slash = path.find(L'/', begin);
    components.push_back(path.substr(begin, slash == std::wstring::npos ? std::wstring::npos : slash - begin));
    if (slash == std::wstring::npos) return components;
    begin = slash + 1;
  }
}

CHostFolderItem* SubFolder(CHostFolderItem& folder, const std::wstring& name) {
  for (CHostItem* child = folder.FirstChild(); child; child = child->NextSibling()) {
    // A child with a file item is not a folder, so a file of the same name does not end the
    // search.
    if (child->GetFileItem() || child->EntryName() != name) continue;
    return dynamic_cast<CHostFolderItem*>(child);
  }
  return nullptr;
}

// Two records of one name would hide one of them; the ISO 9660 name is compared too, which
// folds case and cuts long names.
const CHostItem* Namesake(CHostFolderItem& folder, const std::wstring& name) {
  // The catalogue is a file, so its name is converted as one; each child is converted according to
  // its own kind.
  const std::string isoName = MakeIsoName(name, false);
  for (CHostItem* child = folder.FirstChild(); child; child = child->NextSibling()) {
    const bool childIsFolder = child->GetFileItem() == nullptr;
    if (child->EntryName() == name || MakeIsoName(child->EntryName(), childIsFolder) == isoName) return child;
  }
  return nullptr;
}

}  // namespace

std::variant<std::unique_ptr<BootCatalogueRecord>, std::string> BootCatalogueRecord::Make(const std::string& path,
                                                                                          const SourceRoot& root,
                                                                                          CHostFolderItem& tree) {
  const std::string refused = "--boot-catalog '" + path + "': ";
  const std::optional<std::wstring> wide = platform::PathFromUtf8(path);
  if (!wide) return refused + "not a path of UTF-8 text";
  const std::vector<std::wstring> components = Components(*wide);
  for (const std::wstring& component : components) {
    if (component.empty() || component == L"." || component == L"..") {
      return refused + "not a path inside the image (components separated by one '/', no '.' or '..', "
                       "no leading or trailing '/')";
    }
  }
  CHostFolderItem* folder = &tree;
  // Stops before the last component, which is the catalogue's own name: 'a/b/boot.cat' walks two
  // folders, 'boot.cat' none.
  for (size_t index = 0; index + 1 < components.size(); ++index) {
    folder = SubFolder(*folder, components[index]);
    if (!folder) return refused + "its folder is not in the source folder";
  }
  if (const CHostItem* taken = Namesake(*folder, components.back())) {
    return refused + "clashes with " + platform::PathToUtf8(taken->RelativePath()).value_or("an entry") +
           " of the source folder";
  }
  // The catalogue is made, not read: it takes the times of its folder, and is read-only.
  const size_t slash = path.rfind('/');
  const std::string folderPath = slash == std::string::npos ? "." : path.substr(0, slash);
  struct stat status {};
  // The path is taken relative to the root's descriptor, with '.' for the root itself. If the last
  // component is a symbolic link, its own status is read and not that of its target.
  if (fstatat(root.Descriptor(), folderPath.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    return refused + "cannot read its folder: " + std::strerror(errno);
  }
  // Type, permissions and size are replaced to describe a regular file; the remaining fields stay
  // those of the folder.
  status.st_mode = S_IFREG | S_IRUSR | S_IRGRP | S_IROTH;
  status.st_size = kCatalogueBytes;
  std::unique_ptr<BootCatalogueRecord> record(new BootCatalogueRecord(*wide, folder));
  // The record is built first because the item is given the path stored in it.
  record->m_item = std::make_unique<CHostFileItem>(&root, record->m_relativePath.c_str(), status);
  return record;
}
