#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/CSimulatedRecorder.h"
#include "vexaerr/DiscMediaType.h"

namespace {

TEST(CSimulatedRecorder, AnswersWhatABlankMediumOfItsKindWould) {
  struct Case {
    const char* medium;
    uint32_t mask;
    uint64_t capacity;
    uint32_t profile;
    uint32_t status;
  };
  const Case cases[] = {
      {"dvd+r", kMediumDvdPlusR, 2295104, 0x1B, 0}, {"dvd-r", kMediumDvdR, 2298496, 0x11, 0},
      {"dvd+rw", kMediumDvdPlusRw, 2295104, 0x1A, 3}, {"dvd-ram", kMediumDvdRam, 2236704, 0x12, 3},
      {"dvd+r-dl", kMediumDvdPlusRDl, 4173824, 0x2B, 0}, {"cd-r", kMediumCdR, 359849, 0x09, 0},
      {"cd-rw", kMediumCdRw, 359849, 0x0A, 0}, {"dvd-rw", kMediumDvdRw, 2298496, 0x14, 0},
      {"bd-r", kMediumBdR, 12219392, 0x41, 0}, {"bd-re", kMediumBdRe, 12219392, 0x43, 3},
      {"bd-r-pow", kMediumBdR, 12219392, 0x41, 0},
      {"file", kMediumDvdRom, CSimulatedRecorder::kProvisionalFileCapacity, 0x10, 0},
  };
  for (const Case& c : cases) {
    const MediumProfile* medium = FindMedium(c.medium);
    ASSERT_NE(medium, nullptr) << c.medium;
    CSimulatedRecorder recorder(*medium);
    uint32_t type = 0, mask = 0, profile = 0, status = 99, start = 99;
    EXPECT_EQ(recorder.GetMediaType(&type, &mask), 0);
    EXPECT_EQ(mask, c.mask) << c.medium;
    uint64_t first = 0, second = 0;
    EXPECT_EQ(recorder.GetCapacity(&first, &second), 0);
    EXPECT_EQ(second, c.capacity) << c.medium;
    EXPECT_EQ(recorder.GetProfile(&profile, 1), 0);
    EXPECT_EQ(profile, c.profile) << c.medium;
    EXPECT_EQ(recorder.GetDiscStatus(&status, 0), 0);
    EXPECT_EQ(status, c.status) << c.medium;
    EXPECT_EQ(recorder.GetSessionStart(0, &start), 0);
    EXPECT_EQ(start, 0u);
  }
}

TEST(CSimulatedRecorder, HasNoCapabilityOfARealDrive) {
  CSimulatedRecorder recorder(DefaultMedium());
  EXPECT_EQ(recorder.QueryCapability(188, 2048, 0), 2048u);
  for (uint32_t id : {89u, 238u, 460u, 471u, 505u, 556u}) EXPECT_EQ(recorder.QueryCapability(id, 0, 0), 0u) << id;
  int32_t pair[2] = {};
  EXPECT_EQ(recorder.GetProperty(313, pair), CSimulatedRecorder::kNotSupported);
  uint64_t value = 0;
  EXPECT_EQ(recorder.GetValue(316, &value), CSimulatedRecorder::kNotSupported);
  EXPECT_EQ(recorder.CreateSessionObject(1), nullptr);
  char text[4] = {};
  EXPECT_EQ(recorder.GetInfoText(35, text, sizeof text), 0);
  EXPECT_STREQ(text, "udf");  // cut to the caller's buffer
  EXPECT_EQ(recorder.GetInfoText(99, text, sizeof text), -1);
}

// The pseudo-overwrite drive says so, and that it writes that way on a disc that holds sessions
// too; either drive tells a blank BD-R from one with sessions, and where the next one begins.
TEST(CSimulatedRecorder, ABdRDriveAnswersFromItsTracks) {
  const std::vector<CSimulatedTracks::Track> recorded{
      {0, 288, 288, false}, {288, 61097, 61385, false}, {61385, 12157751, 61536, true}, {12219136, 256, 12219136, false}};
  for (const char* name : {"bd-r", "bd-r-pow"}) {
    const bool pow = std::string(name) == "bd-r-pow";
    CSimulatedRecorder recorder(*FindMedium(name));
    EXPECT_EQ(recorder.QueryCapability(460, 0, 0), pow ? 1u : 0u) << name;
    EXPECT_EQ(recorder.QueryCapability(556, 0, 0), pow ? 1u : 0u) << name;
    EXPECT_EQ(recorder.QueryCapability(238, 0, 0) & 1, 1u) << name;
    ASSERT_TRUE(recorder.LoadTracks(recorded));
    EXPECT_EQ(recorder.QueryCapability(238, 0, 0) & 1, 0u) << name;
    uint32_t start = 0;
    EXPECT_EQ(recorder.GetSessionStart(0, &start), 0);
    EXPECT_EQ(start, 61536u) << name;
    EXPECT_EQ(recorder.Tracks()->Tracks(), recorded) << name;
  }
  CSimulatedRecorder dvd(DefaultMedium());
  EXPECT_FALSE(dvd.LoadTracks(recorded));
}

TEST(MediumProfile, NamesCompareWithoutCase) {
  EXPECT_EQ(FindMedium("DVD+R"), &DefaultMedium());
  EXPECT_EQ(FindMedium("dvd"), nullptr);
}

}  // namespace
