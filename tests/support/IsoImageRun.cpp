#include "support/IsoImageRun.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "iso9660/CISOTransferItem.h"

namespace {

bool AllZero(const uint8_t* bytes, size_t length) {
  static const uint8_t kZeros[4096] = {};
  for (size_t done = 0; done < length; done += sizeof kZeros) {
    const size_t step = std::min(sizeof kZeros, length - done);
    if (std::memcmp(bytes + done, kZeros, step) != 0) return false;
  }
  return true;
}

// Writes the buffers the reader fills on a thread of its own, so that reading the item and
// writing the file overlap, as a host's writer does.
class BufferWriter {
 public:
  explicit BufferWriter(int file) : m_file(file), m_thread([this] { Run(); }) {}
  ~BufferWriter() { Finish(); }

  std::vector<uint8_t>& Free() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_pending[m_next]; });
    return m_buffers[m_next];
  }
  void Submit(uint32_t count) {
    std::lock_guard lock(m_mutex);
    m_counts[m_next] = count;
    m_pending[m_next] = true;
    m_next ^= 1;
    m_changed.notify_all();
  }
  bool Finish() {
    {
      std::lock_guard lock(m_mutex);
      m_done = true;
      m_changed.notify_all();
    }
    if (m_thread.joinable()) m_thread.join();
    return !m_failed;
  }

 private:
  void Run() {
    size_t current = 0;
    for (;;) {
      std::unique_lock lock(m_mutex);
      m_changed.wait(lock, [&] { return m_pending[current] || m_done; });
      if (!m_pending[current]) return;
      lock.unlock();
      const uint8_t* data = m_buffers[current].data();
      const uint32_t count = m_counts[current];
      if (AllZero(data, count)) {
        ::lseek(m_file, count, SEEK_CUR);
      } else if (::write(m_file, data, count) != static_cast<ssize_t>(count)) {
        m_failed = true;
      }
      lock.lock();
      m_pending[current] = false;
      m_changed.notify_all();
      current ^= 1;
    }
  }

  int m_file;
  std::vector<uint8_t> m_buffers[2] = {std::vector<uint8_t>(1 << 20), std::vector<uint8_t>(1 << 20)};
  uint32_t m_counts[2] = {};
  bool m_pending[2] = {};
  size_t m_next = 0;
  bool m_done = false;
  bool m_failed = false;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::thread m_thread;
};

}  // namespace

int64_t StreamImageToFile(CISOTransferItem& item, const std::string& path) {
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (file < 0) return -1;
  const uint64_t expected = item.GetImageSize() / 2048 * item.GetStreamSectorSize();
  int64_t total = 0;
  bool failed = item.Start() != 0;
  {
    BufferWriter writer(file);
    while (!failed && static_cast<uint64_t>(total) < expected) {
      std::vector<uint8_t>& buffer = writer.Free();
      const auto length = static_cast<uint32_t>(std::min<uint64_t>(buffer.size(), expected - total));
      uint32_t count = 0;
      if (item.Read(buffer.data(), length, &count) != 0) {
        failed = true;
        break;
      }
      writer.Submit(count);
      total += count;
      if (count < length) break;
    }
    if (!writer.Finish()) failed = true;
  }
  item.End();
  if (::ftruncate(file, total) != 0) failed = true;
  ::close(file);
  return failed ? -1 : total;
}
