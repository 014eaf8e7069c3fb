#include "host/ImageWriterThread.h"

#include "host/TemporaryImageFile.h"

ImageWriterThread::ImageWriterThread(ImageOutput image, size_t windowBytes, size_t windowCount)
    : m_image(std::move(image)) {
  for (size_t index = 0; index < windowCount; ++index) {
    m_windows.emplace_back(new unsigned char[windowBytes]);
    m_free.push_back(m_windows.back().get());
  }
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

void ImageWriterThread::Submit(unsigned char* window, size_t length, uint64_t offset) {
  {
    std::lock_guard lock(m_mutex);
    m_jobs.push_back({window, length, offset});
  }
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
  m_changed.wait(lock, [this] { return m_jobs.empty() && !m_writing; });
  return !m_failed;
}

void ImageWriterThread::Run() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_changed.wait(lock, [this] { return !m_jobs.empty() || m_stopping; });
    if (m_jobs.empty()) return;
    const Job job = m_jobs.front();
    m_jobs.pop_front();
    m_writing = true;
    const bool skip = m_failed;
    lock.unlock();
    const bool written = skip || m_image.WriteAt(job.window, job.length, job.offset);
    lock.lock();
    m_failed = m_failed || !written;
    m_writing = false;
    m_free.push_back(job.window);
    m_changed.notify_all();
  }
}
