#include "host/TemporaryImageFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

std::string TemporaryPattern(const std::string& imagePath) {
  const size_t slash = imagePath.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : imagePath.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? imagePath : imagePath.substr(slash + 1);
  return folder + "." + name + ".udfgen-XXXXXX";
}

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

TemporaryImageFile::TemporaryImageFile(const std::string& imagePath)
    : m_imagePath(imagePath), m_temporaryPath(TemporaryPattern(imagePath)) {
  m_descriptor = mkostemp(m_temporaryPath.data(), O_CLOEXEC);
  if (m_descriptor < 0) {
    m_error = errno;
    m_temporaryPath.clear();
  }
}

TemporaryImageFile::~TemporaryImageFile() {
  if (m_descriptor >= 0) close(m_descriptor);
  if (!m_committed && !m_temporaryPath.empty()) unlink(m_temporaryPath.c_str());
}

bool TemporaryImageFile::WriteAt(const void* data, size_t length, uint64_t offset) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (length > 0) {
    const ssize_t written = pwrite(m_descriptor, bytes, length, static_cast<off_t>(offset));
    if (written < 0) {
      if (errno == EINTR) continue;
      return Failed();
    }
    bytes += written;
    length -= static_cast<size_t>(written);
    offset += static_cast<uint64_t>(written);
  }
  return true;
}

bool TemporaryImageFile::Commit(uint64_t size) {
  if (ftruncate(m_descriptor, static_cast<off_t>(size)) != 0 || fchmod(m_descriptor, NewFileMode()) != 0) {
    return Failed();
  }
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
