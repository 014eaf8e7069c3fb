#include "host/SourceFolderReader.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <optional>
#include <thread>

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

SourceFolderReader::SourceFolderReader(const SourceRoot& root, unsigned threads)
    : m_root(root), m_threadCount(std::max(threads, 1u)), m_readsEverything(ReadsEverything()) {}

unsigned SourceFolderReader::DefaultThreadCount() {
  // Beyond a few threads the system's own locks, not the waiting, limit the walk.
  return std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
}

FolderContents SourceFolderReader::Read() {
  struct stat status {};
  if (fstat(m_root.Descriptor(), &status) != 0) {
    m_contents.errors.push_back("cannot read " + Shown("") + ": " + std::strerror(errno));
    return std::move(m_contents);
  }
  m_contents.root = std::make_unique<CHostFolderItem>(&m_root, L"", status);
  FolderTask& root = AddTask(*m_contents.root, "");
  std::vector<std::jthread> helpers = StartHelpers();
  RunWorker();
  helpers.clear();
  Assemble(root);
  return std::move(m_contents);
}

std::vector<std::jthread> SourceFolderReader::StartHelpers() {
  std::vector<std::jthread> helpers;
  try {
    helpers.reserve(m_threadCount - 1);
    while (helpers.size() + 1 < m_threadCount) helpers.emplace_back(&SourceFolderReader::RunWorker, this);
  } catch (const std::exception&) {
    // Fewer helpers only make the walk slower: the calling thread alone walks the whole folder.
  }
  return helpers;
}

void SourceFolderReader::RunWorker() {
  // Each worker fills an arena of its own, so that storing a path takes no lock.
  PathArena paths;
  while (FolderTask* task = NextTask()) {
    task->paths = &paths;
    // A large folder takes a while to walk; an interrupted run need not finish it.
    if (InterruptSignal() == 0) ReadFolder(*task);
    FinishTask();
  }
  KeepPaths(std::move(paths));
}

void SourceFolderReader::KeepPaths(PathArena&& paths) {
  std::lock_guard lock(m_mutex);
  m_contents.paths.Absorb(std::move(paths));
}

// The next folder to read, or null once every folder is read.
SourceFolderReader::FolderTask* SourceFolderReader::NextTask() {
  std::unique_lock lock(m_mutex);
  m_changed.wait(lock, [this] { return !m_waiting.empty() || m_busy == 0; });
  if (m_waiting.empty()) return nullptr;
  FolderTask* task = m_waiting.front();
  m_waiting.pop_front();
  ++m_busy;
  return task;
}

void SourceFolderReader::FinishTask() {
  std::lock_guard lock(m_mutex);
  if (--m_busy == 0 && m_waiting.empty()) m_changed.notify_all();
}

SourceFolderReader::FolderTask& SourceFolderReader::AddTask(CHostFolderItem& folder, std::string relativePath) {
  FolderTask* task;
  {
    std::lock_guard lock(m_mutex);
    task = &m_tasks.emplace_back(FolderTask{&folder, std::move(relativePath), nullptr, {}, {}});
    m_waiting.push_back(task);
  }
  m_changed.notify_one();
  return *task;
}

void SourceFolderReader::ReadFolder(FolderTask& task) {
  if (task.relativePath.empty()) return ListFolder(task, m_root.Descriptor());
  const int descriptor = m_root.OpenFolder(task.relativePath);
  if (descriptor < 0) return Fail(task, task.relativePath, errno);
  // The entries inside are looked up through the folder, which takes search permission too.
  if (MayRead(descriptor, ".", X_OK)) {
    ListFolder(task, descriptor);
  } else {
    Fail(task, task.relativePath, errno);
  }
  close(descriptor);
}

void SourceFolderReader::ListFolder(FolderTask& task, int descriptor) {
  std::optional<std::vector<std::string>> names = ListNames(descriptor);
  if (!names) return Fail(task, task.relativePath, errno);
  for (const std::string& name : *names) {
    if (InterruptSignal() != 0) return;
    AddEntry(task, descriptor, name);
  }
}

void SourceFolderReader::AddEntry(FolderTask& task, int folderDescriptor, const std::string& name) {
  const std::string relativePath = Joined(task.relativePath, name);
  struct stat status {};
  if (fstatat(folderDescriptor, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    return Fail(task, relativePath, errno);
  }
  if (S_ISLNK(status.st_mode)) return SkipLink(task, folderDescriptor, name, relativePath);
  if (S_ISDIR(status.st_mode)) return AddFolder(task, relativePath, status);
  if (S_ISREG(status.st_mode)) return AddFile(task, folderDescriptor, name, relativePath, status);
  Warn(task, "skipping " + Shown(relativePath) + ": " + KindOfSpecialFile(status.st_mode) + " is not a regular file");
}

void SourceFolderReader::AddFolder(FolderTask& task, const std::string& relativePath, const struct stat& status) {
  std::optional<std::wstring> widePath = platform::PathFromUtf8(relativePath);
  if (!widePath) return Warn(task, "skipping " + Shown(relativePath) + ": its name is not valid UTF-8");
  auto child = std::make_unique<CHostFolderItem>(&m_root, task.paths->Store(*widePath), status);
  CHostFolderItem& added = *child;
  task.folder->AddChild(std::move(child));
  task.subfolders.push_back(&AddTask(added, relativePath));
}

void SourceFolderReader::AddFile(FolderTask& task, int folderDescriptor, const std::string& name,
                                 const std::string& relativePath, const struct stat& status) {
  std::optional<std::wstring> widePath = platform::PathFromUtf8(relativePath);
  if (!widePath) return Warn(task, "skipping " + Shown(relativePath) + ": its name is not valid UTF-8");
  if (!MayRead(folderDescriptor, name.c_str(), R_OK)) return Fail(task, relativePath, errno);
  task.folder->AddChild(std::make_unique<CHostFileItem>(&m_root, task.paths->Store(*widePath), status));
}

void SourceFolderReader::SkipLink(FolderTask& task, int folderDescriptor, const std::string& name,
                                  const std::string& relativePath) {
  Warn(task, "skipping symbolic link " + Shown(relativePath) + " -> " + LinkTarget(folderDescriptor, name) +
                 ": links are not recorded, and are never followed");
}

void SourceFolderReader::Assemble(FolderTask& task) {
  auto message = task.messages.begin();
  auto subfolder = task.subfolders.begin();
  const auto emitUpTo = [&](size_t position) {
    for (; message != task.messages.end() && message->position <= position; ++message) {
      (message->error ? m_contents.errors : m_contents.warnings).push_back(std::move(message->text));
    }
  };
  size_t index = 0;
  for (CHostItem* child = task.folder->FirstChild(); child; child = child->NextSibling(), ++index) {
    emitUpTo(index);
    if (auto* file = dynamic_cast<CHostFileItem*>(child)) {
      AddToDataList(*file);
    } else {
      ++m_contents.folderCount;
      Assemble(**subfolder++);
    }
  }
  emitUpTo(task.folder->ChildCount());
}

void SourceFolderReader::AddToDataList(CHostFileItem& file) {
  if (m_lastFile) {
    m_lastFile->SetNext(&file);
  } else {
    m_contents.firstFile = &file;
  }
  m_lastFile = &file;
  file.SetDataListIndex(m_contents.fileCount++);
  m_contents.dataBytes += static_cast<uint64_t>(file.GetDataSize());
}

std::string SourceFolderReader::Shown(const std::string& relativePath) const {
  return relativePath.empty() ? m_root.Path() : m_root.Path() + "/" + relativePath;
}

void SourceFolderReader::Warn(FolderTask& task, std::string text) {
  task.messages.push_back({task.folder->ChildCount(), false, std::move(text)});
}

void SourceFolderReader::Fail(FolderTask& task, const std::string& relativePath, int error) {
  task.messages.push_back({task.folder->ChildCount(), true, "cannot read " + Shown(relativePath) + ": " + std::strerror(error)});
}

bool SourceFolderReader::MayRead(int folderDescriptor, const char* name, int access) const {
  return m_readsEverything || faccessat(folderDescriptor, name, access, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0;
}
