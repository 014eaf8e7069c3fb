#include "host/TemporaryImageFile.h"
#include "host/CopyAllAt.h"
#include "host/WriteAllAt.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <random>

namespace {

constexpr int kLinkAttempts = 100;

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The hidden name beside the image, with mkstemp's six placeholder characters at its end.
std::string TemporaryPattern(const std::string& imagePath) {
  const size_t slash = imagePath.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : imagePath.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? imagePath : imagePath.substr(slash + 1);
  return folder + "." + name + ".udfgen-XXXXXX";
}

void FillPlaceholders(std::string& pattern, std::mt19937& random) {
  static constexpr char kCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::uniform_int_distribution<size_t> pick(0, sizeof kCharacters - 2);
  for (size_t index = pattern.size() - 6; index < pattern.size(); ++index) pattern[index] = kCharacters[pick(random)];
}

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// A name for the open file: through its /proc link, which needs no privilege, or where /proc is
// not mounted through AT_EMPTY_PATH, which needs CAP_DAC_READ_SEARCH.
int LinkDescriptor(int descriptor, const std::string& path) {
  const std::string procLink = "/proc/self/fd/" + std::to_string(descriptor);
  if (linkat(AT_FDCWD, procLink.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  if (errno != ENOENT || access("/proc/self/fd", F_OK) == 0) return -1;
  return linkat(descriptor, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH);
}

}  // namespace

int TemporaryImageFile::OpenUnnamed(const std::string& folder) {
  return open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
}

TemporaryImageFile::TemporaryImageFile(const std::string& imagePath, UnnamedOpener openUnnamed)
    : m_imagePath(imagePath) {
  m_descriptor = openUnnamed(FolderOf(imagePath));
  // File systems without unnamed files refuse them in several ways (EOPNOTSUPP, EISDIR from
  // kernels that do not know the flag, EINVAL); any other reason fails the named file as well,
  // and is then told by its own errno.
  if (m_descriptor < 0) OpenNamed();
  m_pageRelease = ImagePageRelease(m_descriptor);
}

TemporaryImageFile::~TemporaryImageFile() {
  if (m_descriptor >= 0) close(m_descriptor);
  if (!m_committed && !m_temporaryPath.empty()) unlink(m_temporaryPath.c_str());
}

bool TemporaryImageFile::OpenNamed() {
  m_temporaryPath = TemporaryPattern(m_imagePath);
  m_descriptor = mkostemp(m_temporaryPath.data(), O_CLOEXEC);
  if (m_descriptor >= 0) return true;
  m_temporaryPath.clear();
  return Failed();
}

bool TemporaryImageFile::WriteAt(const void* data, size_t length, uint64_t offset) {
  if (!WriteAllAt(m_descriptor, data, length, offset)) return Failed();
  m_pageRelease.Written(offset, length);
  return true;
}

bool TemporaryImageFile::CopyAt(int source, uint64_t sourceOffset, size_t length, uint64_t offset) {
  if (!CopyAllAt(source, sourceOffset, m_descriptor, offset, length)) return Failed();
  m_pageRelease.Written(offset, length);
  return true;
}

// A link cannot replace a name: the unnamed file is linked under a fresh hidden name first, and
// renamed over the image's name like a named temporary file.
bool TemporaryImageFile::LinkUnderTemporaryName() {
  std::mt19937 random(std::random_device{}());
  std::string path = TemporaryPattern(m_imagePath);
  for (int attempt = 0; attempt < kLinkAttempts; ++attempt) {
    FillPlaceholders(path, random);
    if (LinkDescriptor(m_descriptor, path) == 0) {
      m_temporaryPath = path;
      return true;
    }
    if (errno != EEXIST) return Failed();
  }
  return Failed();
}

bool TemporaryImageFile::Commit(uint64_t size) {
  if (ftruncate(m_descriptor, static_cast<off_t>(size)) != 0 || fchmod(m_descriptor, NewFileMode()) != 0) {
    return Failed();
  }
  if (m_temporaryPath.empty() && !LinkUnderTemporaryName()) return false;
  const int closed = close(m_descriptor);
  m_descriptor = -1;
  // A close that fails may have lost written data (NFS, quotas): the image is not complete.
  if (closed != 0 || rename(m_temporaryPath.c_str(), m_imagePath.c_str()) != 0) return Failed();
  m_committed = true;
  return true;
}

bool TemporaryImageFile::Failed() {
  m_error = errno;
  return false;
}
