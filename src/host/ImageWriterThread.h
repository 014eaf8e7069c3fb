#pragma once
#include "host/DirectFileCopies.h"
#include "host/ImageOutput.h"
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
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
  // Queues the first `length` bytes of a taken window for the image at `offset`; the stretches
  // of it that copies cover come from their source files instead, which the output must be able
  // to copy from.
  void Submit(unsigned char* window, size_t length, uint64_t offset, std::vector<DirectFileCopies::Copy> copies = {});
  // Gives back a taken window that holds nothing to write.
  void GiveBack(unsigned char* window);
  // Waits for every queued write; false when one failed (the image's Error() says why, unless
  // SourceProblem does). Later writes are dropped once one failed.
  bool Drain();
  // Why the data of a source file could not be copied into the image; empty when it could.
  const std::string& SourceProblem() const { return m_sourceProblem; }

 private:
  struct Job {
    unsigned char* window;
    size_t length;
    uint64_t offset;
    std::vector<DirectFileCopies::Copy> copies;
  };
  void Run();
  bool WriteJob(const Job& job);

  ImageOutput m_image;
  std::vector<std::unique_ptr<unsigned char[]>> m_windows;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<unsigned char*> m_free;
  std::deque<Job> m_jobs;
  bool m_writing = false;
  bool m_failed = false;
  bool m_stopping = false;
  std::string m_sourceProblem;
  std::thread m_thread;
};
