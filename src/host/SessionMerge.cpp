#include "host/SessionMerge.h"

#include <sys/stat.h>

#include <string>

#include "host/CRecordedFileItem.h"

namespace {

class Merger {
 public:
  Merger(FolderContents& contents, const SourceRoot& root) : m_contents(contents), m_root(root) {}

  void Merge(const RecordedNode& earlier, CHostFolderItem& folder) {
    for (const RecordedNode& child : earlier.children) {
      CHostItem* present = Find(folder, child.name);
      auto* presentFolder = dynamic_cast<CHostFolderItem*>(present);
      if (present && !(child.folder && presentFolder)) continue;
      if (presentFolder) {
        Merge(child, *presentFolder);
        continue;
      }
      folder.AddChild(Kept(child, PathOf(folder, child.name)));
    }
  }

  uint64_t keptFiles = 0;

 private:
  static CHostItem* Find(CHostFolderItem& folder, const std::wstring& name) {
    for (CHostItem* child = folder.FirstChild(); child; child = child->NextSibling()) {
      if (child->EntryName() == name) return child;
    }
    return nullptr;
  }

  const wchar_t* PathOf(const CHostFolderItem& folder, const std::wstring& name) {
    const std::wstring_view parent = folder.RelativePath();
    return m_contents.paths.Store(parent.empty() ? name : std::wstring(parent) + L"/" + name);
  }

  std::unique_ptr<CHostItem> Kept(const RecordedNode& node, const wchar_t* path) {
    if (!node.folder) {
      ++keptFiles;
      return std::make_unique<CRecordedFileItem>(&m_root, path, node);
    }
    struct stat status {};
    status.st_mtim.tv_sec = status.st_atim.tv_sec = status.st_ctim.tv_sec = node.modified;
    auto folder = std::make_unique<CHostFolderItem>(&m_root, path, status);
    ++m_contents.folderCount;
    Merge(node, *folder);
    return folder;
  }

  FolderContents& m_contents;
  const SourceRoot& m_root;
};

}  // namespace

uint64_t MergeEarlierSession(const RecordedNode& earlierRoot, FolderContents& contents,
                             const SourceRoot& root) {
  Merger merger(contents, root);
  merger.Merge(earlierRoot, *contents.root);
  return merger.keptFiles;
}
