#include <gtest/gtest.h>

#include "support/ErrorListLines.h"

#include <cstring>
#include <memory>
#include <vector>

#include "Ferrow/CTransferError.h"
#include "Ferrow/TransferItemThread.h"
#include "platform/SystemError.h"
#include "support/PatternItem.h"
#include "vexaerr/CVexaErrorList.h"

namespace {

class WorkerError : public CVexaError {
 public:
  explicit WorkerError(int32_t line) : CVexaError(L"PatternItem", line, -7) {}
  const wchar_t* GetSource() const override { return L"TEST"; }
};

// Reads windows of the given size until the item has delivered `expected` bytes or a read
// comes back short; answers what arrived.
std::vector<uint8_t> ReadAll(CTransferWriteItem& item, uint32_t window, uint64_t expected) {
  std::vector<uint8_t> received;
  std::vector<uint8_t> buffer(window);
  while (received.size() < expected) {
    uint32_t count = 0xDEAD;
    EXPECT_EQ(item.Read(buffer.data(), window, &count), 0);
    received.insert(received.end(), buffer.begin(), buffer.begin() + count);
    if (count < window) break;
  }
  return received;
}

struct HandOverCase {
  const char* name;
  uint64_t total;
  std::vector<uint32_t> pieces;
  uint32_t window;
};

class TransferHandOver : public ::testing::TestWithParam<HandOverCase> {
 protected:
  void SetUp() override { ERRMyList()->RemoveAll(); }
};

TEST_P(TransferHandOver, DeliversTheProducedBytesExactlyAndThenEnds) {
  const HandOverCase& param = GetParam();
  PatternItem item(param.total, param.pieces);
  ASSERT_EQ(item.Start(), 0);
  std::vector<uint8_t> received = ReadAll(item, param.window, param.total);
  EXPECT_EQ(received, PatternItem::Pattern(param.total));

  // After the last byte a read answers either an empty window (production was still ending)
  // or -1; never more bytes.
  std::vector<uint8_t> buffer(param.window);
  uint32_t count = 0;
  int after = item.Read(buffer.data(), param.window, &count);
  EXPECT_TRUE(after == -1 || (after == 0 && count == 0));
  EXPECT_EQ(item.End(), 0);
  EXPECT_EQ(item.Read(buffer.data(), param.window, &count), -1);
  EXPECT_FALSE(item.WriteWasStopped());
}

INSTANTIATE_TEST_SUITE_P(
    Windows, TransferHandOver,
    ::testing::Values(
        HandOverCase{"OneByteWindows", 5000, {1, 7, 2048, 300}, 1},
        HandOverCase{"SectorWindows", 2048 * 40 + 17, {2048, 1, 5000}, 2048},
        HandOverCase{"LargeWindowsWithSmallWrites", 3 * 65536 + 999, {3, 1000, 17}, 65536},
        HandOverCase{"WritesLargerThanTheWindow", 10 * 65536, {300000}, 65536},
        HandOverCase{"ExactMultipleOfTheWindow", 8 * 2048, {2048}, 2048},
        HandOverCase{"PartialOnlyWindow", 100, {100}, 65536},
        HandOverCase{"NothingProduced", 0, {1}, 2048}),
    [](const ::testing::TestParamInfo<HandOverCase>& info) { return info.param.name; });

class TransferWriteItemLifecycle : public ::testing::Test {
 protected:
  void SetUp() override { ERRMyList()->RemoveAll(); }
};

TEST_F(TransferWriteItemLifecycle, WorkerErrorsReachTheEndingThreadInOrder) {
  PatternItem item(3 * 2048, {2048});
  item.beforePiece = [](uint64_t offset) { ERRAdd(WorkerError(static_cast<int32_t>(offset / 2048) + 1)); };
  ERRAdd(WorkerError(100));
  ASSERT_EQ(item.Start(), 0);
  ReadAll(item, 2048, 3 * 2048);
  EXPECT_EQ(ErrorLines(*ERRMyList()), std::vector<int32_t>{100});
  item.End();
  EXPECT_EQ(ErrorLines(*ERRMyList()), (std::vector<int32_t>{100, 1, 2, 3, 4}));
}

TEST_F(TransferWriteItemLifecycle, EndInTheMiddleStopsTheWorkerAndReadsFailAfterwards) {
  PatternItem item(100 * 2048, {2048});
  ASSERT_EQ(item.Start(), 0);
  std::vector<uint8_t> buffer(2048);
  uint32_t count = 0;
  ASSERT_EQ(item.Read(buffer.data(), 2048, &count), 0);
  EXPECT_EQ(count, 2048u);
  EXPECT_EQ(item.End(), 0);
  EXPECT_TRUE(item.WriteWasStopped());
  EXPECT_EQ(item.Read(buffer.data(), 2048, &count), -1);
}

TEST_F(TransferWriteItemLifecycle, EndBeforeAnyReadWakesAWaitingWorker) {
  PatternItem item(4096, {4096});
  ASSERT_EQ(item.Start(), 0);
  EXPECT_EQ(item.End(), 0);
  EXPECT_TRUE(item.WriteWasStopped());
}

TEST_F(TransferWriteItemLifecycle, ZeroFillAnswersZerosAfterProductionEnds) {
  PatternItem item(10, {10});
  item.SetZeroFillAfterEnd(1);
  ASSERT_EQ(item.Start(), 0);
  std::vector<uint8_t> buffer(64, 0xAA);
  uint32_t count = 0;
  ASSERT_EQ(item.Read(buffer.data(), 64, &count), 0);
  EXPECT_EQ(count, 10u);
  item.End();
  std::fill(buffer.begin(), buffer.end(), 0xAA);
  ASSERT_EQ(item.Read(buffer.data(), 64, &count), 0);
  EXPECT_EQ(count, 64u);
  EXPECT_EQ(buffer, std::vector<uint8_t>(64, 0));
}

TEST_F(TransferWriteItemLifecycle, AReadOfZeroBytesLetsTheWorkerGoOn) {
  PatternItem item(4096, {4096});
  ASSERT_EQ(item.Start(), 0);
  uint32_t count = 77;
  std::vector<uint8_t> buffer(4096);
  ASSERT_EQ(item.Read(buffer.data(), 0, &count), 0);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(ReadAll(item, 4096, 4096), PatternItem::Pattern(4096));
  item.End();
}

TEST_F(TransferWriteItemLifecycle, ReadsFailBeforeStartAndWithoutABuffer) {
  PatternItem item(10, {10});
  uint8_t buffer[16];
  EXPECT_EQ(item.Read(buffer, 16, nullptr), -1);
  EXPECT_EQ(item.End(), 0);
  ASSERT_EQ(item.Start(), 0);
  EXPECT_EQ(item.Read(nullptr, 16, nullptr), -1);
  item.End();
}

TEST_F(TransferWriteItemLifecycle, ASecondStartWhileRunningIsRefusedAndARestartAfterEndWorks) {
  PatternItem item(2048, {2048});
  ASSERT_EQ(item.Start(), 0);
  EXPECT_EQ(item.Start(), -1);
  EXPECT_EQ(ReadAll(item, 2048, 2048), PatternItem::Pattern(2048));
  item.End();
  ASSERT_EQ(item.Start(), 0);
  EXPECT_EQ(ReadAll(item, 512, 2048), PatternItem::Pattern(2048));
  item.End();
}

TEST_F(TransferWriteItemLifecycle, DestroyingAStartedItemEndsItsWorker) {
  // One write far larger than the window keeps the worker inside Write, waiting for windows.
  struct LongWriteItem : CTransferWriteItem {
    std::vector<uint8_t> data = std::vector<uint8_t>(1 << 22, 0x5A);
    CTransferItem* GetNextItem() override { return nullptr; }
    int SetPreGap(uint32_t) override { return 0; }
    int GenerateData(uint32_t) override { return Write(data.data(), static_cast<uint32_t>(data.size())); }
  };
  auto item = std::make_unique<LongWriteItem>();
  ASSERT_EQ(item->Start(), 0);
  std::vector<uint8_t> buffer(65536);
  uint32_t count = 0;
  ASSERT_EQ(item->Read(buffer.data(), 65536, &count), 0);
  EXPECT_EQ(count, 65536u);
  item.reset();
}

TEST_F(TransferWriteItemLifecycle, AWorkerThatCannotStartFailsStartAndReadsDoNotWait) {
  struct UnstartableThread : TransferItemThread {
    using TransferItemThread::TransferItemThread;
    uint32_t StartThread(uint32_t) override { return platform::kErrorNotEnoughMemory; }
  };
  struct UnstartableItem : PatternItem {
    UnstartableItem() : PatternItem(10, {10}) {}
    std::unique_ptr<TransferItemThread> CreateWorkerThread() override {
      return std::make_unique<UnstartableThread>(this);
    }
  };
  UnstartableItem item;
  EXPECT_EQ(item.Start(), -1);
  uint8_t buffer[16];
  EXPECT_EQ(item.Read(buffer, 16, nullptr), -1);
  EXPECT_EQ(item.End(), 0);

  CErrorClone error;
  ASSERT_EQ(ERRMyList()->GetAt(error, 1), 1);
  EXPECT_STREQ(error.GetSource(), L"TRANSFER");
}

}  // namespace
