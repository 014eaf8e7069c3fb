#include "vexaerr/WorkerThread.h"

#include <chrono>
#include <system_error>

#include "platform/KernelObject.h"
#include "platform/SystemError.h"
#include "platform/ThreadId.h"

namespace {
thread_local WorkerThread* t_worker = nullptr;
}

WorkerThread::WorkerThread(void* parameter) : m_parameter(parameter) {}

WorkerThread::~WorkerThread() {
  if (m_thread.joinable()) m_thread.join();
}

uint32_t WorkerThread::StartThread(uint32_t) {
  std::lock_guard lock(m_mutex);
  if (m_running) return platform::kErrorBusy;
  if (m_thread.joinable()) m_thread.join();
  m_running = true;
  try {
    m_thread = std::thread(&WorkerThread::Body, this);
  } catch (const std::system_error& failure) {
    m_running = false;
    return platform::SystemErrorFromErrno(failure.code().value());
  }
  return 0;
}

void WorkerThread::Notify() {}

uint32_t WorkerThread::GetExitValue() {
  std::lock_guard lock(m_mutex);
  return m_exitValue;
}

const wchar_t* WorkerThread::GetName() { return L""; }

uint32_t WorkerThread::WaitForThreadEnd(uint32_t timeoutMs, bool) {
  std::unique_lock lock(m_mutex);
  auto ended = [this] { return !m_running; };
  if (timeoutMs == platform::kInfinite) {
    m_ended.wait(lock, ended);
  } else if (!m_ended.wait_for(lock, std::chrono::milliseconds(timeoutMs), ended)) {
    return platform::kErrorWaitTimeout;
  }
  lock.unlock();
  if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
  return 0;
}

uint32_t WorkerThread::GetThreadId() const {
  std::lock_guard lock(m_mutex);
  return m_threadId;
}

void WorkerThread::Body() {
  {
    std::lock_guard lock(m_mutex);
    m_threadId = platform::GetCurrentThreadId();
  }
  uint32_t exitValue = Run();
  std::lock_guard lock(m_mutex);
  m_exitValue = exitValue;
  m_running = false;
  m_ended.notify_all();
}

void RegisterWorkerThread(WorkerThread* worker) { t_worker = worker; }

void UnRegisterWorkerThread(WorkerThread* worker) {
  if (t_worker == worker) t_worker = nullptr;
}

CVexaErrorList* CurrentWorkerErrorList() { return t_worker ? &t_worker->GetErrorList() : nullptr; }

const wchar_t* CurrentWorkerThreadName() { return t_worker ? t_worker->GetName() : L""; }
