#include "host/SessionAppendFile.h"
#include "host/CopyAllAt.h"
#include "host/OpenImageForSession.h"
#include "host/WriteAllAt.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

SessionAppendFile::SessionAppendFile(const std::string& imagePath, uint64_t oldSize) : m_oldSize(oldSize) {
  m_descriptor = OpenImageForSession(imagePath, O_WRONLY, oldSize, &m_error);
}

SessionAppendFile::~SessionAppendFile() {
  if (m_descriptor < 0) return;
  if (!m_committed) {
    // Cut back to the earlier sessions, durably, before anyone reads the image again.
    if (ftruncate(m_descriptor, static_cast<off_t>(m_oldSize)) == 0) fsync(m_descriptor);
  }
  close(m_descriptor);
}

ImageOutput SessionAppendFile::Output() {
  return ImageOutput([this](const void* data, size_t length, uint64_t offset) { return WriteAt(data, length, offset); },
                     [this] { return m_error; },
                     [this](int source, uint64_t sourceOffset, size_t length, uint64_t offset) {
                       return CopyAt(source, sourceOffset, length, offset);
                     });
}

bool SessionAppendFile::WriteAt(const void* data, size_t length, uint64_t offset) {
  return WriteAllAt(m_descriptor, data, length, offset + m_oldSize) || Failed();
}

bool SessionAppendFile::CopyAt(int source, uint64_t sourceOffset, size_t length, uint64_t offset) {
  return CopyAllAt(source, sourceOffset, m_descriptor, offset + m_oldSize, length) || Failed();
}

bool SessionAppendFile::Commit(uint64_t sessionBytes) {
  if (ftruncate(m_descriptor, static_cast<off_t>(m_oldSize + sessionBytes)) != 0 || fsync(m_descriptor) != 0) {
    return Failed();
  }
  m_committed = true;
  return true;
}

bool SessionAppendFile::Failed() {
  m_error = errno;
  return false;
}
