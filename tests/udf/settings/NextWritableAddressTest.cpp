#include <gtest/gtest.h>

#include "support/TestCompilation.h"
#include "support/TestRecorder.h"
#include "udf/settings/CBDRUsedSpace.h"
#include "udf/settings/CFakedNWA.h"

namespace {

TEST(CFakedNWA, AnswersTheCompilationsAddressUnsigned) {
  TestCompilation compilation;
  compilation.nextWritableAddress = 0xFFFFFFF0;
  CFakedNWA provider(&compilation);
  EXPECT_EQ(provider.GetNextWritableAddress().GetSector(), 0xFFFFFFF0);
  compilation.nextWritableAddress = 1000;
  EXPECT_EQ(provider.GetNextWritableAddress().GetSector(), 1000);
}

TEST(CBDRUsedSpace, UsedBlocksAreCapacityLessRemainingAndAMargin) {
  struct Case {
    uint64_t capacity;
    uint32_t remaining;
    int64_t used;
  } cases[] = {{12219392, 12219392, 0},
               {12219392, 12219392 - 5000, 5128},
               {1000, 2000, 0},
               {0x1FFFFFFFF, 0, int64_t{0xFFFFFFFF} + 128}};
  for (const Case& c : cases) {
    TestRecorder recorder;
    recorder.capacitySecond = c.capacity;
    recorder.capabilities[505] = c.remaining;
    CBDRUsedSpace provider(&recorder, nullptr);
    EXPECT_EQ(provider.GetUsedBlocks(), c.used) << c.capacity;
  }
}

TEST(CBDRUsedSpace, ReadsTheImagesBlocksAtEveryCall) {
  TestRecorder recorder;
  recorder.capacitySecond = 10000;
  recorder.capabilities[505] = 9000;
  int64_t imageBlocks = 0;
  CBDRUsedSpace provider(&recorder, &imageBlocks);
  imageBlocks = 4000;
  EXPECT_EQ(provider.GetNextWritableAddress().GetSector(), 4000 + 1128);

  int64_t alone = 300;
  EXPECT_EQ(CBDRUsedSpace(nullptr, &alone).GetNextWritableAddress().GetSector(), 300);
}

}  // namespace
