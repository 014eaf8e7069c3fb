/*
 * Checks that a worker keeps the errors of its thread in its own list, and that it can be started,
 * awaited and started again. RaisingWorker registers itself inside Run, so ERRAdd on that thread
 * fills the worker's list until it unregisters. Gate blocks its Run on a semaphore, which lets the
 * test decide when the thread ends.
 */
#include <gtest/gtest.h>

#include "support/ErrorListLines.h"

#include <vector>

#include "vexaerr/CVexaError.h"
#include "platform/KernelSemaphore.h"
#include "platform/SystemError.h"
#include "vexaerr/WorkerThread.h"

namespace {

class NumberedError : public CVexaError {
 public:
  explicit NumberedError(int32_t line) : CVexaError(L"Worker", line, -1) {}
  const wchar_t* GetSource() const override { return L"TEST"; }
};

// Raises `count` errors while registered, as a worker body does.
class RaisingWorker : public WorkerThread {
 public:
  RaisingWorker(int32_t first, int32_t count) : m_first(first), m_count(count) {}
  // The wait has to be in this destructor: once the base destructor runs, the members that Run
  // uses are already gone.
  ~RaisingWorker() override { WaitForThreadEnd(); }
  uint32_t Run() override {
    RegisterWorkerThread(this);
    for (int32_t line = m_first; line < m_first + m_count; ++line) ERRAdd(NumberedError(line));
    UnRegisterWorkerThread(this);
    ERRAdd(NumberedError(-1));  // after unregistering: the thread's own list, not the worker's
    return 42;
  }

 private:
  int32_t m_first;
  int32_t m_count;
};

TEST(WorkerThread, EachWorkerKeepsItsOwnErrorsAfterItsThreadEnded) {
  // Many short threads in a row: the kernel hands out the same ids again, the lists stay apart.
  std::vector<std::unique_ptr<RaisingWorker>> workers;
  for (int32_t index = 0; index < 20; ++index) {
    workers.push_back(std::make_unique<RaisingWorker>(index * 10, 3));
    ASSERT_EQ(workers.back()->StartThread(), 0u);
    ASSERT_EQ(workers.back()->WaitForThreadEnd(), 0u);
  }
  for (int32_t index = 0; index < 20; ++index) {
    EXPECT_EQ(ErrorLines(workers[index]->GetErrorList()),
              (std::vector<int32_t>{index * 10, index * 10 + 1, index * 10 + 2}));
    EXPECT_EQ(workers[index]->GetExitValue(), 42u);
    EXPECT_NE(workers[index]->GetThreadId(), 0u);
  }
}

TEST(WorkerThread, AStartWhileRunningIsRefusedAndARestartAfterTheEndWorks) {
  class Gate : public WorkerThread {
   public:
    ~Gate() override { WaitForThreadEnd(); }
    uint32_t Run() override {
      open.Wait(platform::kInfinite);
      return ++runs;
    }
    // Starts closed, and each Release lets one Run through.
    platform::KernelSemaphore open{0, 1};
    int runs = 0;
  } gate;
  ASSERT_EQ(gate.StartThread(), 0u);
  EXPECT_NE(gate.StartThread(), 0u);
  EXPECT_EQ(gate.WaitForThreadEnd(10), platform::kErrorWaitTimeout);
  gate.open.Release(1);
  EXPECT_EQ(gate.WaitForThreadEnd(), 0u);
  ASSERT_EQ(gate.StartThread(), 0u);
  gate.open.Release(1);
  EXPECT_EQ(gate.WaitForThreadEnd(), 0u);
  // The counter lives in the object and carries over between threads: 2 means that the refused
  // start never reached Run.
  EXPECT_EQ(gate.GetExitValue(), 2u);
}

}  // namespace
