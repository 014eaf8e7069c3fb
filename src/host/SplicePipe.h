#pragma once
#include <cstddef>
#include <cstdint>

// A pipe through which the kernel moves a file's cached pages into another file: the pages go
// into the pipe by reference and are copied once, into the target's pages. The pipe is made as
// large as the system allows an unprivileged process, since every filling of it lands across a
// target page where the two offsets do not lie alike within a page.
class SplicePipe {
 public:
  enum class Outcome { kCopied, kFailed, kRefused };

  SplicePipe();
  SplicePipe(const SplicePipe&) = delete;
  SplicePipe& operator=(const SplicePipe&) = delete;
  ~SplicePipe();

  bool IsOpen() const { return m_read >= 0; }
  // kRefused, with nothing written, where the kernel cannot splice between the two files;
  // kFailed with errno set at the first failure, ENODATA when the source ends before length
  // bytes (what was there is copied). Neither file's position moves.
  Outcome Copy(int source, uint64_t sourceOffset, int target, uint64_t targetOffset, size_t length);

 private:
  bool Drain(int target, int64_t* targetOffset, size_t length);
  // Bytes left in the pipe after a failure would be taken for the next copy's.
  void Reopen();
  void Open();
  void Close();

  int m_read = -1;
  int m_write = -1;
  size_t m_capacity = 0;
};
