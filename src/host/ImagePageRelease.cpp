#include "host/ImagePageRelease.h"

#include <fcntl.h>

ImagePageRelease::ImagePageRelease(int descriptor, const Distances& distances)
    : m_descriptor(descriptor), m_distances(distances) {}

void ImagePageRelease::Written(uint64_t offset, uint64_t length) {
  if (length == 0) return;
  if (m_pendingLength > 0 && offset != m_pendingOffset + m_pendingLength) ClosePending();
  if (m_pendingLength == 0) m_pendingOffset = offset;
  m_pendingLength += length;
  m_written += length;
  if (m_pendingLength >= m_distances.stretch) ClosePending();
  ReleaseBehind();
}

void ImagePageRelease::ClosePending() {
  if (m_pendingLength == 0) return;
  // Started now, the writeback runs while the next stretches are made, instead of all at once
  // when the dirty pages reach the kernel's limit and every write waits for it. An image no
  // larger than the lag is left to the kernel: it fits the cache beside its sources, and the
  // writeback would only be work that writing the same bytes with a copy never waits for.
  if (m_written >= m_distances.lag) {
    sync_file_range(m_descriptor, static_cast<off_t>(m_pendingOffset), static_cast<off_t>(m_pendingLength),
                    SYNC_FILE_RANGE_WRITE);
  }
  m_closed.push_back(Stretch{m_pendingOffset, m_pendingLength, m_written});
  m_pendingLength = 0;
}

void ImagePageRelease::ReleaseBehind() {
  Ask(m_closed, m_distances.lag, &m_askedOnce);
  Ask(m_askedOnce, 2 * m_distances.lag, nullptr);
}

void ImagePageRelease::Ask(std::deque<Stretch>& from, uint64_t lag, std::deque<Stretch>* then) {
  while (!from.empty() && m_written - from.front().closedAt >= lag) {
    const Stretch stretch = from.front();
    from.pop_front();
    // Drops the pages that reached the disc; those still under writeback stay until asked again.
    posix_fadvise(m_descriptor, static_cast<off_t>(stretch.offset), static_cast<off_t>(stretch.length),
                  POSIX_FADV_DONTNEED);
    if (then) then->push_back(stretch);
  }
}
