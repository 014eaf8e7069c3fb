#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/SmallCompilation.h"
#include "support/TestRecorder.h"
#include "udf/transfer/CUDFTransferItem2.h"
#include "udf/transfer/UDFSessionState.h"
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

// The items of one chain share the layout's serialisation progress, so a host runs one at a
// time; each is found running here in turn.
TEST_F(ReleasingRunningItems, ResetEndsTheStartedItemFirst) {
  for (int member = 0; member < 2; ++member) {
    if (member > 0) {
      ASSERT_EQ(item.Prepare(nullptr, &tree->compilation, &recorders), 0);
    }
    ASSERT_NE(partial, nullptr);
    CTransferItem& running = member == 0 ? static_cast<CTransferItem&>(item) : *partial;
    StartAndReadOneWindow(running);
    item.Reset(0);

    std::vector<uint8_t> window(kWindow);
    uint32_t count = 0;
    EXPECT_EQ(running.Read(window.data(), kWindow, &count), -1) << member;
    // What a released item serves: nothing.
    ASSERT_EQ(running.Start(), 0) << member;
    EXPECT_EQ(ReadToEnd(running), 0u) << member;
    EXPECT_EQ(running.End(), 0) << member;
  }
}

TEST_F(ReleasingRunningItems, ANewStartAddressEndsTheTransferAndServesTheNewLayout) {
  StartAndReadOneWindow(item);
  const std::vector<std::string>& calls = tree->compilation.calls;
  const auto reads = [&calls] {
    return std::count(calls.begin(), calls.end(), "GetRevisionIndex");
  };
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
