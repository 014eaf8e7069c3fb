#include <gtest/gtest.h>

#include <thread>

#include "Ferrow/Semaphore.h"
#include "platform/SystemError.h"
#include "portable/CriticalSection.h"
#include "portable/SingleLock.h"

namespace {

// Counts what a SingleLock does to its object; Lock answers what the test asks.
class CountingObject : public SyncObject {
 public:
  explicit CountingObject(int32_t lockAnswer) : m_lockAnswer(lockAnswer) {}
  int32_t Lock(uint32_t timeout) override {
    ++locks;
    lastTimeout = timeout;
    return m_lockAnswer;
  }
  int32_t Unlock() override {
    ++unlocks;
    return 1;
  }
  int locks = 0;
  int unlocks = 0;
  uint32_t lastTimeout = 0;

 private:
  int32_t m_lockAnswer;
};

TEST(SingleLock, LocksWithoutLimitAndUnlocksOnlyWhatItLocked) {
  CountingObject lockable(1);
  { SingleLock lock(&lockable); }
  EXPECT_EQ(lockable.locks, 1);
  EXPECT_EQ(lockable.lastTimeout, 0xFFFFFFFFu);
  EXPECT_EQ(lockable.unlocks, 1);

  CountingObject refusing(0);
  { SingleLock lock(&refusing); }
  EXPECT_EQ(refusing.locks, 1);
  EXPECT_EQ(refusing.unlocks, 0);

  SingleLock overNothing(nullptr);
}

TEST(CriticalSection, IsRecursiveAndIgnoresTheTimeOut) {
  CriticalSection section;
  EXPECT_EQ(section.Lock(0), 1);
  EXPECT_EQ(section.Lock(0), 1);
  EXPECT_EQ(section.Unlock(), 1);
  EXPECT_EQ(section.Unlock(), 1);
  {
    SingleLock outer(&section);
    SingleLock inner(&section);
  }
  bool entered = false;
  std::thread other([&] {
    SingleLock lock(&section);
    entered = true;
  });
  other.join();
  EXPECT_TRUE(entered);
}

TEST(Semaphore, TakesCountsAndRefusesReleasesPastItsMaximum) {
  Semaphore semaphore(0, 1);
  EXPECT_EQ(semaphore.Lock(0), 0);
  EXPECT_EQ(semaphore.Unlock(), 1);
  platform::SetLastError(0);
  EXPECT_EQ(semaphore.Unlock(), 0);
  EXPECT_EQ(platform::GetLastError(), platform::kErrorTooManyPosts);
  EXPECT_EQ(semaphore.Lock(0), 1);
  EXPECT_EQ(semaphore.Lock(10), 0);

  Semaphore three(2, 3);
  EXPECT_EQ(three.Lock(0), 1);
  EXPECT_EQ(three.Lock(0), 1);
  EXPECT_EQ(three.Lock(0), 0);
}

}  // namespace
