#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

class TemporaryImageFile;

// Where the image's bytes go: a new image file, or the end of an earlier image that gets another
// session. Writes are positioned; the error is the errno of the last failure.
class ImageOutput {
 public:
  using Write = std::function<bool(const void* data, size_t length, uint64_t offset)>;
  using Error = std::function<int()>;
  // Copies length bytes of the source descriptor from sourceOffset into the image at offset.
  using Copy = std::function<bool(int source, uint64_t sourceOffset, size_t length, uint64_t offset)>;

  // A new image file; it must outlive the output.
  ImageOutput(TemporaryImageFile& file);  // NOLINT(google-explicit-constructor): the usual output
  // Without a copy, every byte of the image goes through Write.
  ImageOutput(Write write, Error error, Copy copy = nullptr)
      : m_write(std::move(write)), m_error(std::move(error)), m_copy(std::move(copy)) {}

  bool WriteAt(const void* data, size_t length, uint64_t offset) const { return m_write(data, length, offset); }
  bool CanCopy() const { return static_cast<bool>(m_copy); }
  bool CopyAt(int source, uint64_t sourceOffset, size_t length, uint64_t offset) const {
    return m_copy(source, sourceOffset, length, offset);
  }
  int LastError() const { return m_error(); }

 private:
  Write m_write;
  Error m_error;
  Copy m_copy;
};
