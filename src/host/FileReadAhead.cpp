#include "host/FileReadAhead.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <new>

#include "host/CHostFileItem.h"
#include "host/SourceRoot.h"

namespace {

// nullopt when the file ends before size: it shrank after it was opened.
std::optional<std::vector<unsigned char>> ReadExactly(int descriptor, uint64_t size) {
  std::vector<unsigned char> content(size);
  uint64_t got = 0;
  while (got < size) {
    const ssize_t read = ::read(descriptor, content.data() + got, size - got);
    if (read < 0 && errno == EINTR) continue;
    if (read <= 0) return std::nullopt;
    got += static_cast<uint64_t>(read);
  }
  return content;
}

// The whole file, opened as the ordinary path opens it; nullopt when it cannot be opened or read,
// or grew beyond what the walk found, since then only the ordinary path gives the answers the
// generator would get without a read-ahead.
std::optional<std::vector<unsigned char>> ReadWhole(const CHostFileItem& file) {
  const SourceRoot::OpenedFile opened = file.OpenSource();
  if (opened.descriptor < 0) return std::nullopt;
  std::optional<std::vector<unsigned char>> content;
  try {
    if (opened.size <= file.WalkSize()) content = ReadExactly(opened.descriptor, opened.size);
  } catch (const std::bad_alloc&) {
    // The ordinary path reads in the generator's chunks and needs no room for the whole file.
  }
  close(opened.descriptor);
  return content;
}

}  // namespace

FileReadAhead::FileReadAhead(SourceRoot& root, const CHostFileItem* firstFile, const Limits& limits)
    : m_root(root),
      m_limits(limits),
      m_windowStart(firstFile ? firstFile->DataListIndex() : 0),
      m_next(firstFile),
      m_nextToRead(m_windowStart) {
  StartWorkers();
  m_root.SetReadAhead(this);
}

FileReadAhead::~FileReadAhead() {
  m_root.SetReadAhead(nullptr);
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_work.notify_all();
  for (std::thread& worker : m_workers) worker.join();
}

std::optional<std::vector<unsigned char>> FileReadAhead::Take(const CHostFileItem& file) {
  std::unique_lock lock(m_mutex);
  const uint64_t index = file.DataListIndex();
  if (index < m_windowStart) return std::nullopt;
  if (index >= m_windowStart + m_window.size()) {
    MoveOnAfter(file);
    return std::nullopt;
  }
  if (SlotAt(index)->file != &file) return std::nullopt;
  DropBefore(index);
  // Waiting for the worker already reading the file costs no more than opening it a second time.
  m_finished.wait(lock, [&] {
    const Slot* slot = SlotAt(index);
    return !slot || slot->state != State::kReading;
  });
  Slot* slot = SlotAt(index);
  std::optional<std::vector<unsigned char>> content;
  if (slot && slot->state == State::kRead) content = std::move(slot->content);
  DropBefore(index + 1);
  const bool wakeWorkers = RunningLow();
  lock.unlock();
  if (wakeWorkers) m_work.notify_all();
  return content;
}

void FileReadAhead::AwaitIdle() {
  std::unique_lock lock(m_mutex);
  if (m_workers.empty()) return;
  // Workers left asleep above the low-water mark would never reach idle.
  m_work.notify_all();
  m_finished.wait(lock, [&] { return Idle(); });
}

void FileReadAhead::StartWorkers() {
  try {
    m_workers.reserve(m_limits.workers);
    while (m_workers.size() < m_limits.workers) m_workers.emplace_back(&FileReadAhead::Work, this);
  } catch (const std::exception&) {
    // Fewer workers read less ahead; with none every file takes the ordinary path.
  }
}

void FileReadAhead::Work() {
  std::unique_lock lock(m_mutex);
  while (!m_stopping) {
    Refill();
    Slot* slot = NextToRead();
    if (!slot) {
      // What was queued last may all have been left to the ordinary path: no read ends to say so.
      m_finished.notify_all();
      ++m_sleeping;
      m_work.wait(lock);
      --m_sleeping;
      continue;
    }
    slot->state = State::kReading;
    const CHostFileItem& file = *slot->file;
    const uint64_t index = m_nextToRead++;
    ++m_reading;
    lock.unlock();
    // Told only now, with the lock free, so that a woken waiter does not block on it at once.
    m_finished.notify_all();
    std::optional<std::vector<unsigned char>> content = ReadWhole(file);
    lock.lock();
    --m_reading;
    Finish(index, std::move(content));
  }
  m_finished.notify_all();
}

void FileReadAhead::Refill() {
  while (CanRefill()) {
    const CHostFileItem& file = *m_next;
    const bool small = IsSmall(file);
    const uint64_t reserved = small ? file.WalkSize() : 0;
    m_window.push_back(Slot{&file, reserved, small ? State::kQueued : State::kLeftToOrdinaryPath, {}});
    m_reservedBytes += reserved;
    m_next = file.NextFile();
  }
}

bool FileReadAhead::CanRefill() const {
  if (!m_next || m_window.size() >= m_limits.filesAhead) return false;
  return !IsSmall(*m_next) || m_reservedBytes + m_next->WalkSize() <= m_limits.bytesAhead;
}

// Waking a worker for every file taken would cost the generator's thread a wake-up per file, so
// sleeping workers are woken only once the files they took lead the generator by no more than
// half the window, and there is something to read. A full window of files not yet read is no
// lead: a worker that falls behind must not leave the others asleep.
bool FileReadAhead::RunningLow() {
  if (m_sleeping == 0) return false;
  const uint64_t lead = m_nextToRead > m_windowStart ? m_nextToRead - m_windowStart : 0;
  return lead <= m_limits.filesAhead / 2 && (NextToRead() || CanRefill());
}

bool FileReadAhead::IsSmall(const CHostFileItem& file) const {
  return file.WalkSize() <= std::min(m_limits.largestFile, m_limits.bytesAhead);
}

FileReadAhead::Slot* FileReadAhead::NextToRead() {
  m_nextToRead = std::max(m_nextToRead, m_windowStart);
  for (; m_nextToRead < m_windowStart + m_window.size(); ++m_nextToRead) {
    Slot& slot = m_window[m_nextToRead - m_windowStart];
    if (slot.state == State::kQueued) return &slot;
  }
  return nullptr;
}

FileReadAhead::Slot* FileReadAhead::SlotAt(uint64_t index) {
  if (index < m_windowStart || index - m_windowStart >= m_window.size()) return nullptr;
  return &m_window[index - m_windowStart];
}

void FileReadAhead::Finish(uint64_t index, std::optional<std::vector<unsigned char>> content) {
  // A file the generator went past while it was read is not wanted any more.
  if (Slot* slot = SlotAt(index)) {
    slot->state = content ? State::kRead : State::kLeftToOrdinaryPath;
    if (content) slot->content = std::move(*content);
  }
}

void FileReadAhead::DropBefore(uint64_t index) {
  while (!m_window.empty() && m_windowStart < index) {
    m_reservedBytes -= m_window.front().reserved;
    m_window.pop_front();
    ++m_windowStart;
  }
}

void FileReadAhead::MoveOnAfter(const CHostFileItem& file) {
  m_window.clear();
  m_reservedBytes = 0;
  m_windowStart = file.DataListIndex() + 1;
  m_next = file.NextFile();
  m_work.notify_all();
}

bool FileReadAhead::Idle() {
  return m_reading == 0 && !CanRefill() && NextToRead() == nullptr;
}
