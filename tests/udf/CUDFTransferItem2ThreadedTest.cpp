#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/SmallCompilation.h"
#include "support/TestRecorder.h"
#include "udf/CUDFTransferItem2.h"
#include "udf/UDFSessionState.h"
#include "udfgen/RecorderList.h"
#include "vexaerr/CVexaErrorList.h"

namespace {

constexpr uint32_t kDvdPlusRw = 0x8;
constexpr uint32_t kWindow = 2048;

// Reads the rest of a started item; the bytes it gave.
uint64_t ReadToEnd(CTransferItem& item) {
  std::vector<uint8_t> window(64 * 1024);
  uint64_t total = 0;
  uint32_t count = 0;
  while (item.Read(window.data(), static_cast<uint32_t>(window.size()), &count) == 0 && count > 0) {
    total += count;
    if (count < window.size()) break;
  }
  return total;
}

// Items that a release or a new layout finds running: their workers are writing structures that
// are about to go.
class ReleasingRunningItems : public testing::Test {
 protected:
  ReleasingRunningItems() : tree(SmallCompilation::Standard()) {
    recorder.discTypeMask = kDvdPlusRw;
    recorder.capacitySecond = 100000;
    recorder.discStatusAnswer = 0;
    recorder.discStatus = 3;
    recorders.Add(&recorder);
    EXPECT_EQ(item.Prepare(nullptr, &tree->compilation, &recorders), 0);
    partial = item.GetNextItem();
  }
  ~ReleasingRunningItems() override { ERRMyList()->RemoveAll(); }

  // Starts the item and takes its first window, so that its worker waits for the next.
  void StartAndReadOneWindow(CTransferItem& started) {
    ASSERT_EQ(started.Start(), 0);
    std::vector<uint8_t> window(kWindow);
    uint32_t count = 0;
    ASSERT_EQ(started.Read(window.data(), kWindow, &count), 0);
    ASSERT_EQ(count, kWindow);
  }

  std::unique_ptr<SmallCompilation> tree;
  TestRecorder recorder;
  RecorderList recorders;
  udf::CUDFTransferItem2 item;
  CTransferItem* partial = nullptr;
};

TEST_F(ReleasingRunningItems, ResetEndsEveryStartedItemFirst) {
  ASSERT_NE(partial, nullptr);
  StartAndReadOneWindow(item);
  StartAndReadOneWindow(*partial);
  item.Reset(0);

  std::vector<uint8_t> window(kWindow);
  uint32_t count = 0;
  EXPECT_EQ(item.Read(window.data(), kWindow, &count), -1);
  EXPECT_EQ(partial->Read(window.data(), kWindow, &count), -1);
  // What a released item serves: nothing.
  ASSERT_EQ(partial->Start(), 0);
  EXPECT_EQ(ReadToEnd(*partial), 0u);
  EXPECT_EQ(partial->End(), 0);
}

TEST_F(ReleasingRunningItems, ANewStartAddressEndsTheTransferAndServesTheNewLayout) {
  StartAndReadOneWindow(item);
  const std::vector<std::string>& calls = tree->compilation.calls;
  const auto reads = [&calls] { return std::count(calls.begin(), calls.end(), "GetRevisionIndex"); };
  ASSERT_EQ(reads(), 1);
  item.SetStartAddress(500);
  EXPECT_EQ(reads(), 2);
  ASSERT_NE(item.GetSessionState().rootComposite, nullptr);

  TrackInfoRecord record;
  item.GetTrackInfo(&record);
  ASSERT_EQ(item.Start(), 0);
  EXPECT_EQ(ReadToEnd(item), uint64_t{record.Lengths[1]} * kWindow);
  EXPECT_EQ(item.End(), 0);
}

}  // namespace
