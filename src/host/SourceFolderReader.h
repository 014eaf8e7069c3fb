#pragma once
#include <string>
#include <sys/stat.h>

#include "host/FolderContents.h"
#include "host/SourceRoot.h"

// Walks the source folder into compilation items without following any symbolic link and
// without opening anything but folders: links are left out (a link could lead out of the
// folder), and so are FIFOs, sockets and devices (reading one could wait for ever). Regular files
// and folders that this process may not read are errors, found before any image is written.
class SourceFolderReader {
 public:
  explicit SourceFolderReader(const SourceRoot& root);

  FolderContents Read();

 private:
  void ReadFolder(int descriptor, CHostFolderItem& folder, const std::string& relativePath);
  void AddEntry(int folderDescriptor, CHostFolderItem& folder, const std::string& name,
                const std::string& relativePath);
  void AddFolder(int folderDescriptor, CHostFolderItem& folder, const std::string& name,
                 const std::string& relativePath, const struct stat& status);
  void AddFile(int folderDescriptor, CHostFolderItem& folder, const std::string& name,
               const std::string& relativePath, const struct stat& status);
  void SkipLink(int folderDescriptor, const std::string& name, const std::string& relativePath);

  // The path as messages show it.
  std::string Shown(const std::string& relativePath) const;
  void Warn(const std::string& text) { m_contents.warnings.push_back(text); }
  void Fail(const std::string& relativePath, int error);
  // Whether this process may read the entry; asked of the system only when it could say no.
  bool MayRead(int folderDescriptor, const char* name, int access) const;

  const SourceRoot& m_root;
  FolderContents m_contents;
  CHostFileItem* m_lastFile = nullptr;
  bool m_readsEverything;
};
