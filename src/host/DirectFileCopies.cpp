/*
 * Collects, for one lent window at a time, the reads whose bytes can be copied from file to file.
 * Lend opens a window, Defer notes reads that lie wholly inside it, and TakeBack closes it and
 * hands the notes over. All three share the window and the list under one mutex.
 */
#include "host/DirectFileCopies.h"

#include <functional>

void DirectFileCopies::Lend(const unsigned char* window, size_t length) {
  std::lock_guard lock(m_mutex);
  m_window = window;
  m_length = length;
  m_copies.clear();
}

bool DirectFileCopies::Defer(const void* buffer, size_t length, const std::shared_ptr<const SharedSourceFile>& source,
                             uint64_t sourceOffset) {
  if (length < kSmallestCopy || !source) return false;
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  std::lock_guard lock(m_mutex);
  // Pointers into different objects are ordered by std::less alone.
  const std::less<const unsigned char*> before;
  if (!m_window || before(bytes, m_window) || !before(bytes, m_window + m_length)) return false;
  const auto windowOffset = static_cast<size_t>(bytes - m_window);
  // Subtracting avoids the overflow that windowOffset + length could have; a read running past the
  // window's end is refused whole.
  if (length > m_length - windowOffset) return false;
  if (!m_copies.empty()) {
    Copy& last = m_copies.back();
    // Two 65536-byte reads that adjoin in both window and source become one copy of 131072.
    if (last.source == source && last.windowOffset + last.length == windowOffset &&
        last.sourceOffset + last.length == sourceOffset) {
      last.length += length;
      return true;
    }
  }
  m_copies.push_back(Copy{windowOffset, length, source, sourceOffset});
  return true;
}

std::vector<DirectFileCopies::Copy> DirectFileCopies::TakeBack(size_t filled) {
  std::lock_guard lock(m_mutex);
  m_window = nullptr;
  m_length = 0;
  std::vector<Copy> copies = std::move(m_copies);
  m_copies.clear();
  // The generator reports what it filled; a copy beyond it would write bytes it did not give.
  while (!copies.empty() && copies.back().windowOffset >= filled) copies.pop_back();
  // With filled = 100000, a copy of 65536 bytes at 65536 shrinks to 34464.
  if (!copies.empty() && copies.back().windowOffset + copies.back().length > filled) {
    copies.back().length = filled - copies.back().windowOffset;
  }
  return copies;
}
