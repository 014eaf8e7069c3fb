#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelvane/CKVLFeatureReport.h"
#include "kelvane/FillTextPlaceholders.h"
#include "udf/model/GetErrorLibraryText.h"

using namespace udf;

namespace {

std::wstring LineOf(const IVexaError& error, uint32_t line) {
  wchar_t buffer[512];
  const uint32_t length = error.GetDescriptionLine(line, buffer, 512);
  EXPECT_EQ(length, std::wstring(buffer).size());
  return buffer;
}

std::wstring LibraryText(int number) { return GetErrorLibraryText(L"UDF2", number); }

struct CodesCase {
  uint8_t digest;
  uint8_t password;
  int accessLevel;
  double ratio;
  uint8_t signing;
  std::vector<int> codes;
};

class KVLFeatureReportCodes : public testing::TestWithParam<CodesCase> {};

TEST_P(KVLFeatureReportCodes, OneLinePerFeatureInFixedOrder) {
  const CodesCase c = GetParam();
  const CKVLFeatureReport report(c.digest, c.password, c.accessLevel, c.ratio, c.signing, nullptr);
  EXPECT_EQ(report.GetFeatureCodes(), c.codes);
  EXPECT_EQ(report.GetDescriptionLineCount(), c.codes.size());
  for (uint32_t line = 0; line < c.codes.size(); ++line) EXPECT_FALSE(LineOf(report, line).empty());
  EXPECT_EQ(LineOf(report, static_cast<uint32_t>(c.codes.size()) + 2), L"");
}

INSTANTIATE_TEST_SUITE_P(
    Features, KVLFeatureReportCodes,
    testing::Values(CodesCase{0, 0, 0, -1.0, 0, {-1}}, CodesCase{0, 0, 1, -1.0, 0, {-1, -6}},
                    CodesCase{1, 1, 2, 2.0, 1, {-1, -3, -2, -4, -5, -6}},
                    CodesCase{0, 0, 0, 0.0, 1, {-1, -5}}));

TEST(KVLFeatureReport, ReliabilityLevelFollowsTheRatio) {
  struct Case {
    double ratio;
    int level;
  };
  for (const Case c : {Case{7.0, -103}, Case{6.99, -102}, Case{3.5, -102}, Case{1.5, -101},
                       Case{1.49, -100}}) {
    EXPECT_EQ(CKVLFeatureReport::ReliabilityLevelText(c.ratio), c.level) << c.ratio;
  }
}

TEST(KVLFeatureReport, LinesCarryTheRatioAndTheLabel) {
  const CKVLFeatureReport report(0, 0, 0, 2.0, 1, L"Archive \u00e9t\u00e9");
  ASSERT_EQ(report.GetFeatureCodes(), (std::vector<int>{-1, -4, -5}));
  EXPECT_EQ(LineOf(report, 0), LibraryText(-1));
  const std::wstring reliability = LineOf(report, 1);
  EXPECT_NE(reliability.find(LibraryText(-101)), std::wstring::npos) << reliability;
  EXPECT_NE(reliability.find(L"2.00x"), std::wstring::npos) << reliability;
  EXPECT_EQ(LineOf(report, 2), LibraryText(-5) + L" (Archive \u00e9t\u00e9)");
  EXPECT_FALSE(report.Fatal());

  const CKVLFeatureReport unlabelled(0, 0, 0, -1.0, 1, nullptr);
  EXPECT_EQ(LineOf(unlabelled, 1), LibraryText(-5));
}

TEST(FillTextPlaceholders, FillsInOrderAndNeverReadsMissingValues) {
  struct Case {
    std::wstring text;
    std::vector<std::wstring> values;
    std::wstring expected;
  };
  const Case cases[] = {
      {L"a %ls b %s c", {L"1", L"2"}, L"a 1 b 2 c"},
      {L"%ls %ls %ls", {L"x"}, L"x  "},
      {L"100%% %d %n", {}, L"100% %d %n"},
      {L"end %", {}, L"end %"},
  };
  for (const Case& c : cases) {
    std::wstring out;
    if (c.values.size() == 2) {
      out = FillTextPlaceholders(c.text, {c.values[0], c.values[1]});
    } else if (c.values.size() == 1) {
      out = FillTextPlaceholders(c.text, {c.values[0]});
    } else {
      out = FillTextPlaceholders(c.text, {});
    }
    EXPECT_EQ(out, c.expected);
  }
}

}  // namespace
