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

  // A new image file; it must outlive the output.
  ImageOutput(TemporaryImageFile& file);  // NOLINT(google-explicit-constructor): the usual output
  ImageOutput(Write write, Error error) : m_write(std::move(write)), m_error(std::move(error)) {}

  bool WriteAt(const void* data, size_t length, uint64_t offset) const { return m_write(data, length, offset); }
  int LastError() const { return m_error(); }

 private:
  Write m_write;
  Error m_error;
};
