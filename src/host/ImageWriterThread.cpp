/*
 * A fixed set of windows circulates: one is taken from the free list, filled, submitted as a job,
 * written by the background thread and put back on the list. One mutex guards the list, the queue
 * and the flags, and one condition variable announces their changes. The lock is dropped during
 * the file's writes, so that windows can be taken and queued meanwhile.
 */
#include "host/ImageWriterThread.h"

#include <cerrno>
#include <cstring>

#include "host/ErrorListText.h"
#include "host/SharedSourceFile.h"
#include "host/TemporaryImageFile.h"

namespace {

std::string CopyProblem(const SharedSourceFile& source, int error) {
  const std::string path = ToUtf8(source.Path());
  // The generator took the file's size when it laid the image out; the bytes are missing now.
  if (error == ENODATA) return path + " became shorter while the image was written";
  return "cannot copy " + path + " into the image: " + std::strerror(error);
}

}  // namespace

ImageWriterThread::ImageWriterThread(ImageOutput image, size_t windowBytes, size_t windowCount)
    : m_image(std::move(image)) {
  for (size_t index = 0; index < windowCount; ++index) {
    m_windows.emplace_back(new unsigned char[windowBytes]);
    m_free.push_back(m_windows.back().get());
  }
  // Started last, because Run uses the members set up before it.
  m_thread = std::thread(&ImageWriterThread::Run, this);
}

ImageWriterThread::~ImageWriterThread() {
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_changed.notify_all();
  m_thread.join();
}

unsigned char* ImageWriterThread::TakeWindow() {
  std::unique_lock lock(m_mutex);
  m_changed.wait(lock, [this] { return !m_free.empty(); });
  unsigned char* window = m_free.back();
  m_free.pop_back();
  return window;
}

void ImageWriterThread::Submit(unsigned char* window, size_t length, uint64_t offset,
                               std::vector<DirectFileCopies::Copy> copies) {
  {
    std::lock_guard lock(m_mutex);
    m_jobs.push_back({window, length, offset, std::move(copies)});
  }
  // Wakes every waiter, because TakeWindow, Drain and Run wait on the same variable for different
  // conditions.
  m_changed.notify_all();
}

void ImageWriterThread::GiveBack(unsigned char* window) {
  {
    std::lock_guard lock(m_mutex);
    m_free.push_back(window);
  }
  m_changed.notify_all();
}

bool ImageWriterThread::Drain() {
  std::unique_lock lock(m_mutex);
  // The job being written has already left the queue, so an empty queue alone does not mean that
  // its bytes are out.
  m_changed.wait(lock, [this] { return m_jobs.empty() && !m_writing; });
  return !m_failed;
}

void ImageWriterThread::Run() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_changed.wait(lock, [this] { return !m_jobs.empty() || m_stopping; });
    // Stopping counts only once the queue is empty, which is how the destructor's join finishes
    // the queued writes.
    if (m_jobs.empty()) return;
    const Job job = std::move(m_jobs.front());
    m_jobs.pop_front();
    m_writing = true;
    // After a failure the jobs still pass through here unwritten, so that their windows return and
    // TakeWindow does not wait forever.
    const bool skip = m_failed;
    lock.unlock();
    const bool written = skip || WriteJob(job);
    lock.lock();
    m_failed = m_failed || !written;
    m_writing = false;
    m_free.push_back(job.window);
    m_changed.notify_all();
  }
}

// The stretches between the copies come from the window, in the order of the image's bytes.
bool ImageWriterThread::WriteJob(const Job& job) {
  // With a length of 100 and a copy of 20 at 40, bytes 0 to 39 are written, 20 are copied, then 60
  // to 99 are written; the copies must be in ascending order without overlap.
  size_t done = 0;
  for (const DirectFileCopies::Copy& copy : job.copies) {
    if (copy.windowOffset > done && !m_image.WriteAt(job.window + done, copy.windowOffset - done, job.offset + done)) {
      return false;
    }
    if (!m_image.CopyAt(copy.source->Descriptor(), copy.sourceOffset, copy.length, job.offset + copy.windowOffset)) {
      // Read only after Drain, which waits for this thread under the lock.
      m_sourceProblem = CopyProblem(*copy.source, m_image.LastError());
      return false;
    }
    done = copy.windowOffset + copy.length;
  }
  return done == job.length || m_image.WriteAt(job.window + done, job.length - done, job.offset + done);
}
