#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/PatternItem.h"
#include "support/TestCompilation.h"
#include "support/TestGeneratorHost.h"
#include "udf/transfer/CISO9660Generator.h"
#include "udfgen/CTransferChainWriteItemImpl.h"

namespace {

// Stands in for the UDF item: answers prepare as scripted and logs the generator's calls.
class ScriptedItem : public CTransferChainWriteItemImpl {
 public:
  std::vector<int> prepareAnswers;
  std::vector<std::string> calls;
  std::vector<uint32_t> trackTotals;
  int securityAnswer = -1;

  int Prepare(CProgress*, ICompilation*, RecorderList*) {
    calls.push_back("Prepare");
    if (prepareAnswers.empty()) return 0;
    const int answer = prepareAnswers.front();
    prepareAnswers.erase(prepareAnswers.begin());
    return answer;
  }
  int Reset(uint32_t) {
    calls.push_back("Reset");
    return 0;
  }
  void SetTrackTotal(uint32_t total) { trackTotals.push_back(total); }
  void QueryCompilation(uint32_t) { calls.push_back("QueryCompilation"); }
  void Notify() { calls.push_back("Notify"); }
  int SetUpSecurity() { return securityAnswer; }

  int SetPreGap(uint32_t) override { return 0; }
  int GenerateData(uint32_t) override { return 0; }
};

using Generator = CISO9660Generator<ScriptedItem>;
using Calls = std::vector<std::string>;

void SetLengths(CTransferItem& item, uint32_t lengthCount, std::vector<uint32_t> words) {
  TrackInfoRecord record;
  InitTrackInfoRecord(&record);
  record.LengthCount = lengthCount;
  for (size_t index = 0; index < words.size(); ++index) record.Lengths[index] = words[index];
  item.SetTrackInfo(&record);
}

class CISO9660GeneratorTest : public testing::Test {
 protected:
  CISO9660GeneratorTest() {
    host.compilation = &compilation;
    secondary.items = {&secondaryItem};
  }

  int Prepare() { return generator.Prepare(nullptr, &host, 0, nullptr); }
  ScriptedItem& Item() { return generator.GetItem(); }

  TestCompilation compilation;
  TestGeneratorHost host;
  TestGeneratorHost secondary;
  PatternItem secondaryItem{0, {1}};
  Generator generator;
};

TEST_F(CISO9660GeneratorTest, ListsItsItemAloneWithoutSecondary) {
  EXPECT_EQ(generator.GetState(), 0);
  EXPECT_EQ(generator.GetTransferItem(0), nullptr);
  EXPECT_EQ(generator.GetTransferItem(1), &Item());

  ASSERT_EQ(Prepare(), 0);
  EXPECT_EQ(generator.GetState(), 1);
  EXPECT_EQ(generator.GetTransferItem(0), &Item());
  EXPECT_EQ(generator.GetTransferItem(1), nullptr);
  EXPECT_EQ(generator.GetDataTrack(), nullptr);
  EXPECT_EQ(Item().GetNextItem(), nullptr);
  EXPECT_EQ(generator.ForwardSecondary(1, 2, 3, 4, 5, 1), 0);
  EXPECT_EQ(generator.QuerySecondary(9), 0);
  EXPECT_EQ(generator.QuerySecondaryFlag(), 0);
}

TEST_F(CISO9660GeneratorTest, ChainsOrListsTheSecondaryItemApart) {
  host.secondaryHost = &secondary;
  ASSERT_EQ(Prepare(), 0);
  EXPECT_EQ(secondary.calls, Calls{"Prepare"});
  EXPECT_EQ(generator.GetState(), 1);
  EXPECT_EQ(Item().GetNextItem(), &secondaryItem);
  EXPECT_EQ(generator.GetTransferItem(0), &Item());
  EXPECT_EQ(generator.ForwardSecondary(1, 2, 3, 4, 5, 1), 7);

  host.separateTracks = 1;
  generator.Abort();
  Item().SetNextItem(nullptr);
  ASSERT_EQ(Prepare(), 0);
  EXPECT_EQ(generator.GetState(), 2);
  EXPECT_EQ(Item().GetNextItem(), nullptr);
  EXPECT_EQ(generator.GetTransferItem(0), &secondaryItem);
  EXPECT_EQ(generator.GetTransferItem(1), &Item());
  EXPECT_EQ(generator.GetTransferItem(2), nullptr);
  EXPECT_EQ(generator.ForwardSecondary(1, 2, 3, 4, 5, 0), 7);
  EXPECT_EQ(secondary.forwardedFlags, (std::vector<uint32_t>{0, 1}));
  EXPECT_EQ(generator.QuerySecondaryFlag(), 5);
}

TEST_F(CISO9660GeneratorTest, FailuresAbortAndReturnTheirCode) {
  struct Case {
    const char* what;
    bool compilation;
    int itemAnswer;
    int secondaryAnswer;
    int expected;
  } cases[] = {
      {"no compilation", false, 0, 0, -1},
      {"item fails", true, -4, 0, -4},
      {"secondary fails", true, 0, -9, -9},
  };
  for (const Case& c : cases) {
    Generator failing;
    TestGeneratorHost failingSecondary;
    failingSecondary.prepareAnswer = c.secondaryAnswer;
    TestGeneratorHost failingHost;
    failingHost.compilation = c.compilation ? &compilation : nullptr;
    failingHost.secondaryHost = &failingSecondary;
    failing.GetItem().prepareAnswers = {c.itemAnswer};

    EXPECT_EQ(failing.Prepare(nullptr, &failingHost, 0, nullptr), c.expected) << c.what;
    EXPECT_EQ(failing.GetState(), 1) << c.what;
    EXPECT_EQ(failing.GetItem().calls.back(), "Reset") << c.what;
    EXPECT_EQ(failingSecondary.calls.back(), "Abort") << c.what;
  }
  EXPECT_EQ(generator.Prepare(nullptr, nullptr, 0, nullptr), -1);
}

TEST_F(CISO9660GeneratorTest, PreparesAgainWithTotalsWhenTheHostAsks) {
  host.secondaryHost = &secondary;
  host.prepareWithTotals = 1;
  PatternItem hostFirst(0, {1});
  host.items = {&hostFirst};
  SetLengths(hostFirst, 1, {150, 1000, 0, 99});
  SetLengths(Item(), 2, {150, 30, 12, 500});

  ASSERT_EQ(Prepare(), 0);
  EXPECT_EQ(Item().calls, (Calls{"Prepare", "Reset", "Prepare"}));
  EXPECT_EQ(host.generatedLengths, std::vector<uint64_t>{42});
  EXPECT_EQ(Item().trackTotals, std::vector<uint32_t>{1150});
  EXPECT_EQ(Item().GetNextItem(), &secondaryItem);
}

TEST_F(CISO9660GeneratorTest, KeepsANamedCopyOfTheSecondaryDataTrack) {
  std::vector<std::wstring> log;
  TestDataTrack secondaryTrack(&log);
  secondary.dataTrack = &secondaryTrack;
  host.secondaryHost = &secondary;
  {
    Generator named;
    ASSERT_EQ(named.Prepare(nullptr, &host, 0, nullptr), 0);
    ASSERT_NE(named.GetDataTrack(), nullptr);
    EXPECT_NE(named.GetDataTrack(), &secondaryTrack);
    host.separateTracks = 1;
    named.Abort();
    ASSERT_EQ(named.Prepare(nullptr, &host, 0, nullptr), 0);
  }
  EXPECT_EQ(log, (std::vector<std::wstring>{L"SetTitleEx Data Track", L"deleted",
                                            L"SetTitle Data Track", L"deleted"}));
}

TEST_F(CISO9660GeneratorTest, PassesHostCallsOnToItemAndSecondary) {
  host.secondaryHost = &secondary;
  ASSERT_EQ(Prepare(), 0);
  generator.SetOption(12);
  generator.Notify();
  generator.Abort();
  EXPECT_EQ(generator.SetUpSecurity(), -1);
  EXPECT_EQ(Item().calls, (Calls{"Prepare", "QueryCompilation", "Notify", "Reset"}));
  EXPECT_EQ(secondary.optionsSet, std::vector<uint32_t>{12});
  EXPECT_EQ(secondary.calls, (Calls{"Prepare", "Abort"}));
  EXPECT_EQ(generator.GetState(), 1);
}

TEST_F(CISO9660GeneratorTest, SessionFormatFollowsTheFirstItem) {
  struct Case {
    uint32_t mode;
    int format;
  } cases[] = {{TRM_DATA_MODE1, 0}, {TRM_DATA_MODE2_2336, 32}, {TRM_ILLEGAL_MODE, 32}};
  ASSERT_EQ(Prepare(), 0);
  for (const Case& c : cases) {
    TrackInfoRecord record;
    InitTrackInfoRecord(&record);
    record.Mode = c.mode;
    Item().SetTrackInfo(&record);
    EXPECT_EQ(generator.GetSessionFormat(), c.format) << c.mode;
  }
  EXPECT_EQ(Generator().GetSessionFormat(), 255);
}

}  // namespace
