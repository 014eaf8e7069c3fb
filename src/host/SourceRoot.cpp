#include "host/SourceRoot.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/PathEncoding.h"

namespace {

constexpr int kReadFlags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
constexpr int kFolderFlags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_DIRECTORY;
constexpr off_t kReadAheadBytes = 128 * 1024;

int OpenBeneath(int folder, const char* relativePath, int flags) {
  open_how how{};
  how.flags = static_cast<uint64_t>(flags);
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
  const long descriptor = syscall(SYS_openat2, folder, relativePath, &how, sizeof how);
  // Kernels before 5.6 lack openat2; the last component is still never a link there.
  if (descriptor < 0 && errno == ENOSYS) return openat(folder, relativePath, flags);
  return static_cast<int>(descriptor);
}

}  // namespace

SourceRoot::SourceRoot(const std::string& folder) {
  m_descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (m_descriptor < 0) {
    m_openError = errno;
    return;
  }
  std::unique_ptr<char, decltype(&std::free)> resolved(realpath(folder.c_str(), nullptr), &std::free);
  m_path = resolved ? resolved.get() : folder;
  m_widePath = platform::PathFromUtf8(m_path).value_or(std::wstring(m_path.begin(), m_path.end()));
}

SourceRoot::~SourceRoot() {
  if (m_descriptor >= 0) close(m_descriptor);
}

SourceRoot::OpenedFile SourceRoot::OpenFile(const std::string& relativePath) const {
  const int descriptor = OpenBeneath(m_descriptor, relativePath.c_str(), kReadFlags);
  if (descriptor < 0) return {-1, errno};
  struct stat status {};
  const int error = fstat(descriptor, &status) != 0 ? errno : S_ISREG(status.st_mode) ? 0 : EINVAL;
  if (error != 0) {
    close(descriptor);
    return {-1, error};
  }
  // The kernel's own read-ahead already covers a small file whole; a call for each of a
  // folder's many small files would cost more than it could save.
  if (status.st_size > kReadAheadBytes) posix_fadvise(descriptor, 0, 0, POSIX_FADV_SEQUENTIAL);
  return {descriptor, 0, static_cast<uint64_t>(status.st_size)};
}

int SourceRoot::OpenFolder(const std::string& relativePath) const {
  return OpenBeneath(m_descriptor, relativePath.empty() ? "." : relativePath.c_str(), kFolderFlags);
}
