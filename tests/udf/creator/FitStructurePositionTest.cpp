#include <gtest/gtest.h>

#include "support/TestRecorder.h"
#include "udf/creator/SplitForSecondLayer.h"

namespace {

constexpr int64_t kBlock = 2048;

TEST(FitStructurePosition, MovesTheGapAndTheSecondLayersPaddingUntilTheFirstLayerEndsAtItsBreak) {
  struct Case {
    const char* name;
    int64_t aBlocks;
    int64_t gapBlocks;
    bool fits;
    int64_t gapAfter;
    int64_t deltaAfter;
    size_t queries;
  } cases[] = {
      // The first layer holds blocks 0 to 999 of the session.
      {"the first answer already agrees", 900, 100, true, 100, 0, 0},
      {"a gap larger than needed: the surplus opens the second layer", 900, 130, true, 100, 30, 0},
      {"a gap too small grows by twice the lack, then the surplus moves", 900, 60, true, 100, 40, 1},
      {"the first part alone longer than the first layer", 1001, 0, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestRecorder recorder;
    recorder.propertyAnswers[313] = 0;
    recorder.propertyPairs[313] = {999, 1000};
    udf::LayerBreak layerBreak{999, 1000};
    int64_t gap = c.gapBlocks * kBlock;
    int64_t delta = -1;
    EXPECT_EQ(udf::FitStructurePosition(&recorder, c.aBlocks * kBlock, 500 * kBlock, kBlock, 0,
                                        &layerBreak, &gap, &delta),
              c.fits);
    if (c.fits) {
      EXPECT_EQ(gap, c.gapAfter * kBlock);
      EXPECT_EQ(delta, c.deltaAfter * kBlock);
    }
    EXPECT_EQ(recorder.propertyQueries.size(), c.queries);
  }
}

TEST(FitStructurePosition, ADriveThatStopsNamingALayerBreakEndsTheFitting) {
  TestRecorder recorder;
  recorder.propertyAnswers[313] = -1086;
  udf::LayerBreak layerBreak{999, 1000};
  int64_t gap = 10 * kBlock;
  int64_t delta = 0;
  EXPECT_FALSE(udf::FitStructurePosition(&recorder, 900 * kBlock, 500 * kBlock, kBlock, 0,
                                         &layerBreak, &gap, &delta));
}

}  // namespace
