#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "vexaerr/CVexaErrorList.h"

// The base of every worker thread. Each worker owns its error list: what the thread raises
// while registered lands there and stays readable after the thread has ended, whatever id the
// system gives the next thread.
class WorkerThread {
 public:
  explicit WorkerThread(void* parameter = nullptr);
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;
  // Waits for a running thread before the object goes.
  virtual ~WorkerThread();

  // Starts Run on a new thread; 0, or the system error that kept the thread from starting
  // (kErrorBusy when it runs already).
  virtual uint32_t StartThread(uint32_t flags = 0xFFFFFFFF);
  virtual void Notify();
  virtual uint32_t GetExitValue();
  virtual const wchar_t* GetName();
  virtual uint32_t Run() = 0;

  // 0 when the thread has ended (or never started), kErrorWaitTimeout when the time ran out.
  uint32_t WaitForThreadEnd(uint32_t timeoutMs = 0xFFFFFFFF, bool pumpWindowMessages = false);
  // The kernel id the thread ran under, 0 before it started.
  uint32_t GetThreadId() const;
  CVexaErrorList& GetErrorList() { return m_errors; }
  void* GetParameter() const { return m_parameter; }

 private:
  void Body();

  void* m_parameter;
  CVexaErrorList m_errors;
  std::thread m_thread;
  mutable std::mutex m_mutex;
  std::condition_variable m_ended;
  bool m_running = false;
  uint32_t m_threadId = 0;
  uint32_t m_exitValue = 0;
};

// Makes the calling thread's errors go to worker's list until it unregisters.
void RegisterWorkerThread(WorkerThread* worker);
void UnRegisterWorkerThread(WorkerThread* worker);

// The registered worker's list and name on the calling thread (null and "" when none).
CVexaErrorList* CurrentWorkerErrorList();
const wchar_t* CurrentWorkerThreadName();
