#pragma once
#include <cstdint>
#include <string>

#include "host/ImageOutput.h"

// An earlier image that gets a new session after its end, as a write-once disc would. Nothing
// before the old end is ever written; unless the session is committed, the image is cut back to
// its old size, so a failed or interrupted run leaves the earlier sessions as they were.
class SessionAppendFile {
 public:
  // Opens the image for writing when it still has exactly oldSize bytes; check IsOpen.
  SessionAppendFile(const std::string& imagePath, uint64_t oldSize);
  SessionAppendFile(const SessionAppendFile&) = delete;
  SessionAppendFile& operator=(const SessionAppendFile&) = delete;
  ~SessionAppendFile();

  bool IsOpen() const { return m_descriptor >= 0; }
  // The errno of the last failure.
  int Error() const { return m_error; }
  // Writes at offsets counted from the old end.
  ImageOutput Output();
  // Ends the image after the session's bytes and makes them durable.
  bool Commit(uint64_t sessionBytes);

 private:
  bool WriteAt(const void* data, size_t length, uint64_t offset);
  bool CopyAt(int source, uint64_t sourceOffset, size_t length, uint64_t offset);
  bool Failed();

  int m_descriptor = -1;
  int m_error = 0;
  uint64_t m_oldSize;
  bool m_committed = false;
};
