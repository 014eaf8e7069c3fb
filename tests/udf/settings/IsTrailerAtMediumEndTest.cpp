#include <gtest/gtest.h>

#include "support/TestRecorder.h"
#include "udf/settings/GeneratorParameters.h"
#include "udf/settings/IsTrailerAtMediumEnd.h"

namespace {

TEST(IsTrailerAtMediumEnd, FollowsTheExactDiscType) {
  TestRecorder formatted;
  formatted.discStatusAnswer = 0;
  formatted.discStatus = 3;
  TestRecorder appendable;
  appendable.discStatusAnswer = 0;
  appendable.discStatus = 1;
  TestRecorder silent;
  silent.discStatus = 3;

  struct Case {
    const char* name;
    uint32_t discType;
    bool ljr;
    int64_t sessionStart;
    IRecorder* recorder;
    bool atEnd;
  } cases[] = {
      {"DVD+RW formatted for random writes", kMediumDvdPlusRw, false, 0, &formatted, true},
      {"DVD+RW appendable", kMediumDvdPlusRw, false, 0, &appendable, false},
      {"DVD+RW whose status is not known", kMediumDvdPlusRw, false, 0, &silent, false},
      {"DVD+RW without recorder", kMediumDvdPlusRw, false, 0, nullptr, false},
      {"DVD-RAM", kMediumDvdRam, false, 0, nullptr, true},
      {"BD-RE", kMediumBdRe, false, 0, nullptr, true},
      {"BD-RE DL", kMediumBdReDl, false, 0, nullptr, true},
      {"HD DVD-RAM", kMediumHdDvdRam, false, 0, nullptr, true},
      {"DVD-RW DL, layer jump, later session", kMediumDvdRwDl, true, 5000, nullptr, true},
      {"DVD-RW DL, layer jump, first session", kMediumDvdRwDl, true, 0, nullptr, false},
      {"DVD-RW DL without layer jump", kMediumDvdRwDl, false, 5000, nullptr, false},
      {"DVD-R", kMediumDvdR, false, 0, &formatted, false},
      {"DVD-RAM among other media", kMediumDvdRam | kMediumDvdR, false, 0, nullptr, false},
  };
  for (const Case& c : cases) {
    GeneratorParameters parameters{CPortableTime(0)};
    parameters.discTypeMask = c.discType;
    parameters.ljr = c.ljr;
    parameters.sessionStart = udf::SectorAddress(c.sessionStart);
    EXPECT_EQ(udf::IsTrailerAtMediumEnd(parameters, c.recorder), c.atEnd) << c.name;
  }
}

}  // namespace
