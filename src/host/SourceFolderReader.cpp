#include "host/SourceFolderReader.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "host/Interruption.h"
#include "platform/PathEncoding.h"

namespace {

// The names of a folder's entries, sorted bytewise so that the same folder always makes the
// same image; nullopt with errno set when the folder cannot be listed.
std::optional<std::vector<std::string>> ListNames(int descriptor) {
  const int listing = dup(descriptor);
  DIR* folder = listing >= 0 ? fdopendir(listing) : nullptr;
  if (!folder) {
    const int error = errno;
    if (listing >= 0) close(listing);
    errno = error;
    return std::nullopt;
  }
  std::vector<std::string> names;
  errno = 0;
  while (const dirent* entry = readdir(folder)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) names.emplace_back(entry->d_name);
    errno = 0;
  }
  const int error = errno;
  closedir(folder);
  if (error != 0) {
    errno = error;
    return std::nullopt;
  }
  std::ranges::sort(names);
  return names;
}

std::string Joined(const std::string& relativePath, const std::string& name) {
  return relativePath.empty() ? name : relativePath + "/" + name;
}

const char* KindOfSpecialFile(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  return "not a regular file";
}

std::string LinkTarget(int folderDescriptor, const std::string& name) {
  std::string target(4096, '\0');
  const ssize_t length = readlinkat(folderDescriptor, name.c_str(), target.data(), target.size());
  target.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return target;
}

// Root, and whoever else holds one of the two capabilities, reads every file and searches every
// folder whatever their modes say.
bool ReadsEverything() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  const uint32_t readAnything = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
  return (data[0].effective & readAnything) != 0;
}

}  // namespace

SourceFolderReader::SourceFolderReader(const SourceRoot& root) : m_root(root), m_readsEverything(ReadsEverything()) {}

FolderContents SourceFolderReader::Read() {
  struct stat status {};
  if (fstat(m_root.Descriptor(), &status) != 0) {
    Fail("", errno);
    return std::move(m_contents);
  }
  m_contents.root = std::make_unique<CHostFolderItem>(&m_root, std::wstring(), status);
  ReadFolder(m_root.Descriptor(), *m_contents.root, "");
  return std::move(m_contents);
}

void SourceFolderReader::ReadFolder(int descriptor, CHostFolderItem& folder, const std::string& relativePath) {
  std::optional<std::vector<std::string>> names = ListNames(descriptor);
  if (!names) return Fail(relativePath, errno);
  for (const std::string& name : *names) {
    // A large folder takes a while to walk; an interrupted run need not finish it.
    if (InterruptSignal() != 0) return;
    AddEntry(descriptor, folder, name, Joined(relativePath, name));
  }
}

void SourceFolderReader::AddEntry(int folderDescriptor, CHostFolderItem& folder, const std::string& name,
                                  const std::string& relativePath) {
  struct stat status {};
  if (fstatat(folderDescriptor, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return Fail(relativePath, errno);
  if (S_ISLNK(status.st_mode)) return SkipLink(folderDescriptor, name, relativePath);
  if (S_ISDIR(status.st_mode)) return AddFolder(folderDescriptor, folder, name, relativePath, status);
  if (S_ISREG(status.st_mode)) return AddFile(folderDescriptor, folder, name, relativePath, status);
  Warn("skipping " + Shown(relativePath) + ": " + KindOfSpecialFile(status.st_mode) + " is not a regular file");
}

void SourceFolderReader::AddFolder(int folderDescriptor, CHostFolderItem& folder, const std::string& name,
                                   const std::string& relativePath, const struct stat& status) {
  std::optional<std::wstring> widePath = platform::PathFromUtf8(relativePath);
  if (!widePath) return Warn("skipping " + Shown(relativePath) + ": its name is not valid UTF-8");
  const int descriptor = openat(folderDescriptor, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (descriptor < 0) return Fail(relativePath, errno);
  auto child = std::make_unique<CHostFolderItem>(&m_root, std::move(*widePath), status);
  // The entries inside are looked up through the folder, which takes search permission too.
  if (!MayRead(descriptor, ".", X_OK)) {
    Fail(relativePath, errno);
  } else {
    ReadFolder(descriptor, *child, relativePath);
  }
  close(descriptor);
  ++m_contents.folderCount;
  folder.AddChild(std::move(child));
}

void SourceFolderReader::AddFile(int folderDescriptor, CHostFolderItem& folder, const std::string& name,
                                 const std::string& relativePath, const struct stat& status) {
  std::optional<std::wstring> widePath = platform::PathFromUtf8(relativePath);
  if (!widePath) return Warn("skipping " + Shown(relativePath) + ": its name is not valid UTF-8");
  if (!MayRead(folderDescriptor, name.c_str(), R_OK)) return Fail(relativePath, errno);
  auto file = std::make_unique<CHostFileItem>(&m_root, std::move(*widePath), status, m_contents.fileCount);
  CHostFileItem* added = file.get();
  folder.AddChild(std::move(file));
  if (m_lastFile) {
    m_lastFile->SetNext(added);
  } else {
    m_contents.firstFile = added;
  }
  m_lastFile = added;
  ++m_contents.fileCount;
  m_contents.dataBytes += static_cast<uint64_t>(status.st_size);
}

void SourceFolderReader::SkipLink(int folderDescriptor, const std::string& name, const std::string& relativePath) {
  Warn("skipping symbolic link " + Shown(relativePath) + " -> " + LinkTarget(folderDescriptor, name) +
       ": links are not recorded, and are never followed");
}

std::string SourceFolderReader::Shown(const std::string& relativePath) const {
  return relativePath.empty() ? m_root.Path() : m_root.Path() + "/" + relativePath;
}

void SourceFolderReader::Fail(const std::string& relativePath, int error) {
  m_contents.errors.push_back("cannot read " + Shown(relativePath) + ": " + std::strerror(error));
}

bool SourceFolderReader::MayRead(int folderDescriptor, const char* name, int access) const {
  return m_readsEverything || faccessat(folderDescriptor, name, access, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0;
}
