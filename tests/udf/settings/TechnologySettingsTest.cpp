#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/ErrorListLines.h"
#include "support/TestCompilation.h"
#include "support/TestRecorder.h"
#include "udf/settings/ReadTechnologySettings.h"
#include "udf/settings/TrackFillDriveQuirk.h"
#include "udf/settings/WildcardMatch.h"
#include "udf/model/udf_exception.h"
#include "vexaerr/CVexaErrorList.h"

namespace {

using namespace udf;

class TechnologySettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    ERRMyList()->RemoveAll();
    compilation.technologyEnabled = true;
    compilation.technologySettings.reliabilityRequested = 1;
  }
  void TearDown() override { ERRMyList()->RemoveAll(); }

  std::wstring FirstErrorLine() {
    CErrorClone entry;
    if (!ERRMyList()->GetAt(entry, 1)) return L"(no entry)";
    wchar_t text[512] = {};
    entry.GetDescriptionLine(0, text, 512);
    return text;
  }

  int32_t ReadExpectingFailure() {
    try {
      ReadTechnologySettings(options, &compilation, nullptr);
    } catch (const udf_exception& exception) {
      return exception.GetCode();
    }
    return 0;
  }

  TestCompilation compilation;
  CKVLOptions options;
};

TEST_F(TechnologySettingsTest, NothingIsReadWhenTheTechnologyIsOff) {
  compilation.technologyEnabled = false;
  ReadTechnologySettings(options, &compilation, nullptr);
  EXPECT_EQ(compilation.calls, std::vector<std::string>{"IsTechnologyEnabled"});
  EXPECT_EQ(options.revocationBlock, nullptr);
  EXPECT_EQ(options.reliabilityRequested, 1);
}

TEST_F(TechnologySettingsTest, OptionsComeFromTheCompilationInOrder) {
  uint32_t resultRecord[3] = {};
  auto* privateKey = reinterpret_cast<KVLDRMServices::IPrivateKey*>(0x1000);
  auto* publicKey = reinterpret_cast<KVLDRMServices::IPublicKey*>(0x2000);
  compilation.technologySettings.reliabilityRequested = 0;
  compilation.technologySettings.hasReliabilityFactor = 1;
  compilation.technologySettings.reliabilityFactor = 2.5;
  compilation.privateKey = privateKey;
  compilation.publicKey = publicKey;
  compilation.label = L"Archive 2024";
  compilation.password1 = L"first";
  compilation.password2 = L"second";
  compilation.resultRecord = resultRecord;

  ReadTechnologySettings(options, &compilation, nullptr);
  EXPECT_EQ(compilation.calls,
            (std::vector<std::string>{"IsTechnologyEnabled", "GetTechnologySettings", "GetKeys",
                                      "GetPassword2", "GetPassword1", "GetResultRecord"}));
  EXPECT_EQ(options.reliabilityRequested, 0);
  EXPECT_EQ(options.reliabilityFactor, 2.5);
  EXPECT_EQ(options.privateKey, privateKey);
  EXPECT_EQ(options.publicKey, publicKey);
  EXPECT_STREQ(options.label.GetString(), L"Archive 2024");
  EXPECT_EQ(options.password1.GetText(), L"first");
  EXPECT_EQ(options.password2.GetText(), L"second");
  EXPECT_EQ(options.hostResultRecord, resultRecord);
  EXPECT_EQ(options.trackFillMode, 0);
}

TEST_F(TechnologySettingsTest, TheRevocationBlockComesFromTheSetting) {
  ReadTechnologySettings(options, &compilation, nullptr);
  EXPECT_EQ(options.revocationBlock, kDefaultRevocationBlock.data());
  EXPECT_EQ(options.revocationLength, 34u);
  EXPECT_EQ(options.revocationReserved, 0u);

  const uint8_t other[20] = {};
  ReadTechnologySettings(options, &compilation, nullptr, RevocationBlockSetting{other, 20, 9});
  EXPECT_EQ(options.revocationBlock, other);
  EXPECT_EQ(options.revocationLength, 20u);
  EXPECT_EQ(options.revocationReserved, 9u);
}

// The bits of the default block, least significant first: a root with two leaves, each with a
// 16-byte value, as the revocation tree reads it.
TEST_F(TechnologySettingsTest, TheDefaultRevocationBlockIsARootWithTwoLeaves) {
  size_t position = 0;
  auto bit = [&] {
    const int value = (kDefaultRevocationBlock[position / 8] >> (position % 8)) & 1;
    ++position;
    return value;
  };
  auto entry = [&] {
    std::vector<uint8_t> bytes(16);
    for (uint8_t& byte : bytes)
      for (int index = 0; index < 8; ++index) byte |= static_cast<uint8_t>(bit() << index);
    return bytes;
  };
  EXPECT_EQ((std::vector<int>{bit(), bit(), bit()}), (std::vector<int>{1, 1, 0}));
  EXPECT_EQ((std::vector<int>{bit(), bit(), bit()}), (std::vector<int>{0, 0, 1}));
  const std::vector<uint8_t> left = entry();
  EXPECT_EQ((std::vector<int>{bit(), bit(), bit()}), (std::vector<int>{0, 0, 1}));
  const std::vector<uint8_t> right = entry();
  EXPECT_NE(left, std::vector<uint8_t>(16));
  EXPECT_NE(left, right);
  while (position < 8 * kDefaultRevocationBlock.size()) EXPECT_EQ(bit(), 0) << position;
}

TEST_F(TechnologySettingsTest, KeysThatCannotBeHadEndThePrepare) {
  compilation.keysAvailable = false;
  EXPECT_EQ(ReadExpectingFailure(), -2);
  CErrorClone entry;
  ASSERT_EQ(ERRMyList()->GetAt(entry, 1), 1);
  EXPECT_STREQ(entry.GetSource(), L"UDF2");
  EXPECT_STREQ(entry.GetErrorFile(), L"KVLError");
  EXPECT_EQ(entry.GetLine(), 13);
  EXPECT_TRUE(entry.Fatal());
  EXPECT_EQ(entry.GetErrorIcon(), kVexaIconWarning);
  EXPECT_EQ(FirstErrorLine(),
            L"The compilation could not deliver the keys for signing the Kelvane structures.");
  EXPECT_EQ(ErrorLines(*ERRMyList()).size(), 1u);
}

TEST_F(TechnologySettingsTest, AReliabilityFactorMustBeAFiniteNumberInRange) {
  struct Case {
    double factor;
    bool accepted;
  } cases[] = {{0.0, true},
               {0.5, true},
               {kMaximumReliabilityFactor, true},
               {-0.5, false},
               {std::nextafter(kMaximumReliabilityFactor, 2 * kMaximumReliabilityFactor), false},
               {1e300, false},
               {std::numeric_limits<double>::infinity(), false},
               {-std::numeric_limits<double>::infinity(), false},
               {std::numeric_limits<double>::quiet_NaN(), false}};
  for (const Case& c : cases) {
    ERRMyList()->RemoveAll();
    compilation.technologySettings.hasReliabilityFactor = 1;
    compilation.technologySettings.reliabilityFactor = c.factor;
    options.reliabilityFactor = 0.0;
    EXPECT_EQ(ReadExpectingFailure(), c.accepted ? 0 : -2) << c.factor;
    if (c.accepted) {
      EXPECT_EQ(options.reliabilityFactor, c.factor);
      continue;
    }
    EXPECT_EQ(options.reliabilityFactor, 0.0) << c.factor;
    const std::wstring line = FirstErrorLine();
    EXPECT_EQ(line.find(L"The reliability factor "), 0u) << line;
    EXPECT_NE(line.find(L" of the compilation is not a number from 0 to 1000000."),
              std::wstring::npos)
        << line;
  }
}

TEST_F(TechnologySettingsTest, AFactorTheHostDoesNotSetIsZero) {
  compilation.technologySettings.hasReliabilityFactor = 0;
  compilation.technologySettings.reliabilityFactor = std::numeric_limits<double>::quiet_NaN();
  options.reliabilityFactor = 3.0;
  ReadTechnologySettings(options, &compilation, nullptr);
  EXPECT_EQ(options.reliabilityFactor, 0.0);
}

struct QuirkCase {
  const char* product;
  const char* vendor;
  const char* revision;
  int profileAnswer;
  uint32_t profile;
  int statusAnswer;
  uint32_t status;
  bool quirk;
};

TEST(TrackFillDriveQuirk, OnlyTheOneDriveWithABlankDvdPlusRw) {
  const QuirkCase cases[] = {
      {"DVDRAM GSA-H55N", "HL-DT-ST", "1.00", 0, 26, 0, 0, true},
      {"GSA-H55L", "HL-DT-ST  ", "1.00x", 0, 26, 0, 1, true},
      {"DVDRAM GSA-H55N", "HL-DT-ST", "1.01", 0, 26, 0, 0, false},
      {"DVDRAM GSA-H54N", "HL-DT-ST", "1.00", 0, 26, 0, 0, false},
      {"DVDRAM GSA-H55N", "HL-DT-S", "1.00", 0, 26, 0, 0, false},
      {"dvdram gsa-h55n", "HL-DT-ST", "1.00", 0, 26, 0, 0, false},
      {"DVDRAM GSA-H55N", "HL-DT-ST", "1.00", 0, 27, 0, 0, false},
      {"DVDRAM GSA-H55N", "HL-DT-ST", "1.00", -1, 26, 0, 0, false},
      {"DVDRAM GSA-H55N", "HL-DT-ST", "1.00", 0, 26, 0, 3, false},
      {"DVDRAM GSA-H55N", "HL-DT-ST", "1.00", 0, 26, -1, 0, false},
      {nullptr, "HL-DT-ST", "1.00", 0, 26, 0, 0, false},
      {"DVDRAM GSA-H55N", "HL-DT-ST", nullptr, 0, 26, 0, 0, false},
  };
  for (const QuirkCase& c : cases) {
    TestRecorder recorder;
    if (c.product) recorder.infoTexts[1] = c.product;
    recorder.infoTexts[35] = c.vendor;
    if (c.revision) recorder.infoTexts[21] = c.revision;
    recorder.profileAnswer = c.profileAnswer;
    recorder.profile = c.profile;
    recorder.discStatusAnswer = c.statusAnswer;
    recorder.discStatus = c.status;
    EXPECT_EQ(HasTrackFillDriveQuirk(&recorder), c.quirk)
        << (c.product ? c.product : "-") << " " << c.vendor << " "
        << (c.revision ? c.revision : "-");
  }
  EXPECT_FALSE(HasTrackFillDriveQuirk(nullptr));
}

TEST(TrackFillDriveQuirk, AsksProductVendorRevisionInThatOrder) {
  TestRecorder recorder;
  recorder.infoTexts = {{1, "GSA-H55N"}, {35, "HL-DT-ST"}, {21, "1.00"}};
  HasTrackFillDriveQuirk(&recorder);
  EXPECT_EQ(recorder.infoTextsAsked, (std::vector<uint32_t>{1, 35, 21}));
}

TEST_F(TechnologySettingsTest, TrackFillModeNeedsReliabilityAndTheQuirk) {
  TestRecorder recorder;
  recorder.infoTexts = {{1, "DVDRAM GSA-H55N"}, {35, "HL-DT-ST"}, {21, "1.00"}};
  recorder.profileAnswer = 0;
  recorder.profile = 26;
  recorder.discStatusAnswer = 0;
  ReadTechnologySettings(options, &compilation, &recorder);
  EXPECT_EQ(options.trackFillMode, 1);

  compilation.technologySettings.reliabilityRequested = 0;
  ReadTechnologySettings(options, &compilation, &recorder);
  EXPECT_EQ(options.trackFillMode, 0);
}

TEST(WildcardMatch, Patterns) {
  struct Case {
    const char* text;
    const char* pattern;
    bool match;
  } cases[] = {
      {"GSA-H55", "*GSA-H55*", true},
      {"GSA-H5", "*GSA-H55*", false},
      {"DVDRAM GSA-H55N", "*GSA-H55*", true},
      {"anything.at.all", "*.*", true},
      {"", "*.*", true},
      {"abc", "a?c", true},
      {"ac", "a?c", false},
      {"abc", "a*c", true},
      {"abc", "a*b", false},
      {"", "*?*", true},
      {"", "", true},
      {"x", "", false},
      {"", "x", false},
      {"abc", "abc", true},
      {"abc", "ABC", false},
      {"abcd", "*b*d", true},
      {"abc", "**c", true},
      {"ab", "a?*", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchesWildcard(c.text, c.pattern), c.match) << c.text << " ~ " << c.pattern;
  EXPECT_FALSE(MatchesWildcard(nullptr, "*"));
}

}  // namespace
