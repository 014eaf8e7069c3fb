#include "host/OpenImageForSession.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

int OpenImageForSession(const std::string& imagePath, int accessFlags, uint64_t expectedBytes, int* error) {
  const int descriptor = open(imagePath.c_str(), accessFlags | O_CLOEXEC);
  if (descriptor < 0) {
    *error = errno;
    return -1;
  }
  struct stat status {};
  // Another run adding a session at the same time would write over this one's.
  if (flock(descriptor, LOCK_EX | LOCK_NB) != 0 || fstat(descriptor, &status) != 0) {
    *error = errno;
  } else if (static_cast<uint64_t>(status.st_size) != expectedBytes) {
    // The image changed since it was read: the session would not follow what was read.
    *error = ESTALE;
  } else {
    return descriptor;
  }
  close(descriptor);
  return -1;
}
