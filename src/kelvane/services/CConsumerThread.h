#pragma once
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/KernelSemaphore.h"

class CConsumerMailbox;

// A thread object whose Run is the thread body; its end can be polled and awaited.
class CConsumerThread {
 public:
  explicit CConsumerThread(CConsumerMailbox* mailbox);
  // Waits for a started thread: the thread still touches this object as it signals its end.
  ~CConsumerThread();
  CConsumerThread(const CConsumerThread&) = delete;
  CConsumerThread& operator=(const CConsumerThread&) = delete;

  // 1 when the thread was started, 0 when the system refused (the object is then unchanged).
  int Start();
  int IsFinished();
  // Waits for the end of Run and for the thread itself; 1.
  int WaitUntilFinished();
  int SetFinished();

  // The base body: takes one byte after another until the first empty reply; 1.
  virtual uint32_t Run();

 protected:
  CConsumerMailbox* Mailbox() const { return m_mailbox; }
  // Joins a started thread; derived objects call it before they free what Run uses.
  void WaitForThread();

 private:
  CConsumerMailbox* m_mailbox;
  platform::KernelSemaphore m_completion{0, 1};
  uint32_t m_finished = 0;
  std::mutex m_guard;
  std::thread m_thread;
};
