#include "host/TrackedImageFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ranges>

#include "host/OpenImageForSession.h"
#include "host/WriteAllAt.h"

namespace {

constexpr uint64_t kSector = 2048;
constexpr size_t kZeroChunk = 1 << 20;

// The bytes of a track that hold something: all of a closed track, the written part of an open one.
std::pair<uint64_t, uint64_t> RecordedBytes(const CSimulatedTracks::Track& track) {
  const uint64_t end = track.open ? track.nextWritable : uint64_t{track.start} + track.length;
  return {uint64_t{track.start} * kSector, end * kSector};
}

}  // namespace

TrackedImageFile::TrackedImageFile(const std::string& imagePath, uint64_t blocks,
                                   std::vector<CSimulatedTracks::Track> recorded)
    : m_bytes(blocks * kSector), m_recorded(std::move(recorded)) {
  m_descriptor = OpenImageForSession(imagePath, O_RDWR, m_bytes, &m_error);
}

TrackedImageFile::~TrackedImageFile() {
  if (m_descriptor < 0) return;
  if (!m_committed) Restore();
  close(m_descriptor);
}

ImageOutput TrackedImageFile::Output() {
  return ImageOutput([this](const void* data, size_t length, uint64_t offset) { return WriteAt(data, length, offset); },
                     [this] { return m_error; });
}

bool TrackedImageFile::WriteAt(const void* data, size_t length, uint64_t offset) {
  if (offset > m_bytes || length > m_bytes - offset) {
    // The medium ends there; a drive would refuse the write.
    m_error = ENOSPC;
    return false;
  }
  if (!KeepRecorded(offset, offset + length)) return false;
  return WriteAllAt(m_descriptor, data, length, offset) || Failed();
}

bool TrackedImageFile::KeepRecorded(uint64_t first, uint64_t end) {
  // The tracks follow each other, so their recorded parts come in order.
  uint64_t cursor = first;
  for (const CSimulatedTracks::Track& track : m_recorded) {
    const auto [from, to] = RecordedBytes(track);
    if (to <= cursor || from >= to) continue;
    if (from >= end) break;
    // What lies between lands on blocks that no session wrote: they were zeros.
    if (from > cursor) m_blankWritten.emplace_back(cursor, from - cursor);
    const uint64_t start = std::max(cursor, from);
    const uint64_t stop = std::min(end, to);
    std::vector<unsigned char> bytes(stop - start);
    if (!ReadAt(bytes.data(), bytes.size(), start)) return false;
    m_kept.emplace_back(start, std::move(bytes));
    cursor = stop;
  }
  if (cursor < end) m_blankWritten.emplace_back(cursor, end - cursor);
  return true;
}

bool TrackedImageFile::ReadAt(void* data, size_t length, uint64_t offset) {
  auto* bytes = static_cast<unsigned char*>(data);
  while (length > 0) {
    const ssize_t got = pread(m_descriptor, bytes, length, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      m_error = got == 0 ? EIO : errno;
      return false;
    }
    bytes += got;
    length -= static_cast<size_t>(got);
    offset += static_cast<uint64_t>(got);
  }
  return true;
}

bool TrackedImageFile::Commit(uint64_t) {
  if (fsync(m_descriptor) != 0) return Failed();
  m_committed = true;
  return true;
}

bool TrackedImageFile::Restore() {
  bool restored = true;
  const std::vector<unsigned char> zeros(kZeroChunk);
  for (const auto& [offset, length] : m_blankWritten) {
    // A hole is what an unwritten block was; zeros where the file system cannot punch one.
    if (fallocate(m_descriptor, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, static_cast<off_t>(offset),
                  static_cast<off_t>(length)) == 0)
      continue;
    for (uint64_t done = 0; done < length; done += kZeroChunk) {
      const size_t part = static_cast<size_t>(std::min<uint64_t>(kZeroChunk, length - done));
      restored = WriteAllAt(m_descriptor, zeros.data(), part, offset + done) && restored;
    }
  }
  // Latest first, so that a range written twice ends with what was there before the session.
  for (const auto& [offset, bytes] : std::views::reverse(m_kept)) {
    restored = WriteAllAt(m_descriptor, bytes.data(), bytes.size(), offset) && restored;
  }
  restored = fsync(m_descriptor) == 0 && restored;
  m_kept.clear();
  m_blankWritten.clear();
  // Once put back, there is nothing left to put back when the file is closed.
  m_committed = true;
  return restored;
}

bool TrackedImageFile::Failed() {
  m_error = errno;
  return false;
}
