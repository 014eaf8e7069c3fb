#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/ImagePageRelease.h"

// The image while it is being written, so that no half image ever carries the image's name.
// Where the file system allows it the file has no name at all until it is complete (O_TMPFILE in
// the image's folder): however the run ends, a kill or a power cut included, nothing is left
// behind. Elsewhere it is a hidden file beside the image's name, created with O_EXCL and mode
// 0600 and removed in every case but a kill. Either way it takes the image's name only when the
// image is complete.
class TemporaryImageFile {
 public:
  // Opens a file without a name in folder, as open(2) answers; the system's O_TMPFILE unless a
  // caller gives another (a test that plays a file system without it).
  using UnnamedOpener = int (*)(const std::string& folder);
  static int OpenUnnamed(const std::string& folder);

  explicit TemporaryImageFile(const std::string& imagePath, UnnamedOpener openUnnamed = &OpenUnnamed);
  TemporaryImageFile(const TemporaryImageFile&) = delete;
  TemporaryImageFile& operator=(const TemporaryImageFile&) = delete;
  ~TemporaryImageFile();

  bool IsOpen() const { return m_descriptor >= 0; }
  // The errno of the last failure.
  int Error() const { return m_error; }
  // The hidden file's path; empty while the file has no name.
  const std::string& TemporaryPath() const { return m_temporaryPath; }

  // Written from one thread at a time.
  bool WriteAt(const void* data, size_t length, uint64_t offset);
  // Copies length bytes of the source descriptor from sourceOffset to offset.
  bool CopyAt(int source, uint64_t sourceOffset, size_t length, uint64_t offset);
  // Ends the file at size (a gap before a last fixed-start item stays a hole), gives it the mode
  // a new file gets, and gives it the image's name in place of any file of that name.
  bool Commit(uint64_t size);

 private:
  bool OpenNamed();
  bool LinkUnderTemporaryName();
  bool Failed();

  std::string m_imagePath;
  std::string m_temporaryPath;
  int m_descriptor = -1;
  int m_error = 0;
  bool m_committed = false;
  // For the descriptor once it is open; no write succeeds before, so none reaches it.
  ImagePageRelease m_pageRelease{-1};
};
