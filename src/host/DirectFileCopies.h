#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class SharedSourceFile;

// File data that the generator reads straight into the window the host lent it need not pass
// through that window at all: the read is noted instead, and the bytes go from the source file
// into the image inside the kernel when the window is written. This is the one copy that
// copying a file costs, where a read and a write cost two. The generator gives a file's bytes
// to a lent window only when it writes them unchanged into the image, so what it reads from
// there is never looked at; everything else it writes still goes through the window.
class DirectFileCopies {
 public:
  // Reads shorter than this go through the window: a copy of its own costs more than they do.
  static constexpr size_t kSmallestCopy = 64 * 1024;

  struct Copy {
    size_t windowOffset;
    size_t length;
    std::shared_ptr<const SharedSourceFile> source;
    uint64_t sourceOffset;
  };

  // The window of the generator's next read, until TakeBack.
  void Lend(const unsigned char* window, size_t length);
  // True when the read of length bytes into buffer is noted as a copy from the source file at
  // sourceOffset; false when the bytes must be read into the buffer after all.
  bool Defer(const void* buffer, size_t length, const std::shared_ptr<const SharedSourceFile>& source,
             uint64_t sourceOffset);
  // The copies noted for the window, in the order of its bytes, once the generator filled its
  // first `filled` bytes; no window is lent after it.
  std::vector<Copy> TakeBack(size_t filled);

 private:
  // The generator's worker notes the copies while the host's thread waits for the window.
  std::mutex m_mutex;
  const unsigned char* m_window = nullptr;
  size_t m_length = 0;
  std::vector<Copy> m_copies;
};
