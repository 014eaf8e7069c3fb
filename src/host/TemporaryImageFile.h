#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The image while it is being written: a hidden file beside the image's final name, created with
// O_EXCL and mode 0600, renamed to the final name only when the image is complete and removed in
// every other case, so that no half image ever carries the name.
class TemporaryImageFile {
 public:
  explicit TemporaryImageFile(const std::string& imagePath);
  TemporaryImageFile(const TemporaryImageFile&) = delete;
  TemporaryImageFile& operator=(const TemporaryImageFile&) = delete;
  ~TemporaryImageFile();

  bool IsOpen() const { return m_descriptor >= 0; }
  // The errno of the last failure.
  int Error() const { return m_error; }
  const std::string& TemporaryPath() const { return m_temporaryPath; }

  bool WriteAt(const void* data, size_t length, uint64_t offset);
  // Ends the file at size (a gap before a last fixed-start item stays a hole), gives it the mode
  // a new file gets, and renames it to the image's name.
  bool Commit(uint64_t size);

 private:
  bool Failed();

  std::string m_imagePath;
  std::string m_temporaryPath;
  int m_descriptor = -1;
  int m_error = 0;
  bool m_committed = false;
};
