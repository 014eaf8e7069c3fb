#include "host/SharedSourceFile.h"

#include <unistd.h>

#include <cerrno>

SharedSourceFile::~SharedSourceFile() { Close(); }

int SharedSourceFile::Close() {
  if (m_descriptor < 0) return 0;
  const int closed = close(m_descriptor);
  m_descriptor = -1;
  return closed == 0 ? 0 : errno;
}
