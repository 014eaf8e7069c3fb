#pragma once
#include "host/ImageOutput.h"
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>


// Writes windows into the image on a thread of its own, so that the generator's worker fills the
// next window while the last one goes to the file: the file's writes and the source's reads
// overlap instead of taking turns. A few windows circulate between the reader and this thread.
class ImageWriterThread {
 public:
  ImageWriterThread(ImageOutput image, size_t windowBytes, size_t windowCount);
  ImageWriterThread(const ImageWriterThread&) = delete;
  ImageWriterThread& operator=(const ImageWriterThread&) = delete;
  // Finishes the writes still queued.
  ~ImageWriterThread();

  // A free window, waiting until a write gives one back.
  unsigned char* TakeWindow();
  // Queues the first `length` bytes of a taken window for the image at `offset`.
  void Submit(unsigned char* window, size_t length, uint64_t offset);
  // Gives back a taken window that holds nothing to write.
  void GiveBack(unsigned char* window);
  // Waits for every queued write; false when one failed (the image's Error() says why). Later
  // writes are dropped once one failed.
  bool Drain();

 private:
  struct Job {
    unsigned char* window;
    size_t length;
    uint64_t offset;
  };
  void Run();

  ImageOutput m_image;
  std::vector<std::unique_ptr<unsigned char[]>> m_windows;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<unsigned char*> m_free;
  std::deque<Job> m_jobs;
  bool m_writing = false;
  bool m_failed = false;
  bool m_stopping = false;
  std::thread m_thread;
};
