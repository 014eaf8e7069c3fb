/*
 * Drives transfer items through two small concrete classes, one that can hold a successor and one
 * that cannot, and checks what their base classes answer. The cases cover track info, mode
 * classes, the start address, type queries, names and chain appending. Chain links are compared by
 * address, so each member is a stack object that lives to the end of its test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "udfgen/CTransferChainWriteItemImpl.h"
#include "udfgen/TrackInfoRecord.h"

namespace {

// Leaves GetNextItem, AppendItem and the name and track info calls to the base class, so that the
// tests see its behaviour. The two overrides only answer 0.
class ChainMember : public CTransferChainWriteItemImpl {
 public:
  int SetPreGap(uint32_t) override { return 0; }
  int GenerateData(uint32_t) override { return 0; }
};

// Can stand in a chain as a successor but answers null for its own, since it derives from
// CTransferWriteItem and not from the chain class.
class Unchainable : public CTransferWriteItem {
 public:
  CTransferItem* GetNextItem() override { return nullptr; }
  int SetPreGap(uint32_t) override { return 0; }
  int GenerateData(uint32_t) override { return 0; }
};

TEST(TrackInfoRecord, StartsUnsetAndDescribesOneDataTrack) {
  ChainMember item;
  TrackInfoRecord record;
  // The fill is neither 0 nor a default, so the values checked next must have been written by
  // GetTrackInfo.
  std::memset(&record, 0xEE, sizeof record);
  ASSERT_EQ(item.GetTrackInfo(&record), 0);
  EXPECT_EQ(record.Size, 512u);
  EXPECT_EQ(record.Mode, TRM_ILLEGAL_MODE);
  EXPECT_EQ(record.SecondMode, TRM_ILLEGAL_MODE);
  EXPECT_EQ(record.LengthCount, 0u);
  EXPECT_EQ(item.GetTrackInfo(nullptr), -1);

  // Both lengths need more than 32 bits and the record keeps the low half: 0x1'0000'0150 is read
  // back as 0x150.
  FillSingleTrackInfo(&record, 0x1'0000'0150ull, 0x2'0000'1234ull);
  item.SetTrackInfo(&record);
  TrackInfoRecord copy;
  item.GetTrackInfo(&copy);
  const auto* bytes = reinterpret_cast<const uint8_t*>(&copy);
  // Read by raw offset, which pins the byte layout as well as the value.
  EXPECT_EQ(bytes[5], 4);
  EXPECT_EQ(copy.Mode, TRM_DATA_MODE1);
  EXPECT_EQ(copy.LengthCount, 1u);
  EXPECT_EQ(copy.Lengths[0], 0x150u);
  EXPECT_EQ(copy.Lengths[1], 0x1234u);
}

TEST(TrackInfoRecord, ModeClassesFoldToAudioDataOrOther) {
  struct Case {
    uint32_t mode;
    int expected;
  } cases[] = {{TRM_DATA_MODE1, 1},  {TRM_AUDIO_NOPRE, 0},    {TRM_DATA_MODE2_FORM1_SUB, 2},
               {TRM_DATA_MODE2_2336, 2}, {TRM_ULTRARAW96_MODE1, 1}, {TRM_ILLEGAL_MODE, 2},
               {19, 2},              {0xFFFFFFFF, 2}};
  for (const Case& c : cases) EXPECT_EQ(GetTrackModeClass(c.mode), c.expected) << c.mode;
  // The table is indexed by mode, so each entry has to stay at the index equal to its id.
  for (uint32_t mode = 0; mode < 19; ++mode) EXPECT_EQ(kTrackModes[mode].id, mode);
}

TEST(CTransferItem, StartAddressIsUnsetUntilGiven) {
  ChainMember item;
  EXPECT_EQ(item.HasStartAddress(), 0);
  // Address 0 counts as given, so "unset" has to be told apart from zero.
  item.SetStartAddress(0);
  EXPECT_EQ(item.HasStartAddress(), 1);
  EXPECT_EQ(item.GetStartAddress(), 0u);
  EXPECT_EQ(item.DescribeSector(0, nullptr, 0, nullptr), -3);
  EXPECT_EQ(item.QueryPair(), (std::pair<uint32_t, uint32_t>{3, 0}));
}

TEST(CTransferItem, TypeQueriesAnswerZeroWhenNeitherIsOverridden) {
  ChainMember item;
  EXPECT_EQ(item.IsKindOf(5), 0);
  EXPECT_EQ(item.IsType(1), 0);

  struct Typed : ChainMember {
    int IsType(uint32_t id) override { return id == 5; }
  } typed;
  // Only IsType is overridden, so IsKindOf has to reach it to answer 1 for 5.
  EXPECT_EQ(typed.IsKindOf(5), 1);
  EXPECT_EQ(typed.IsKindOf(6), 0);
}

TEST(CTransferWriteItem, KeepsTheFirst159CharactersOfAName) {
  ChainMember item;
  std::wstring longName(200, L'x');
  // Index 158 is the 159th character, the last one kept; cutting one too early would lose the 'y'.
  longName[158] = L'y';
  item.SetName(longName.c_str());
  EXPECT_EQ(std::wstring(item.GetName()), longName.substr(0, 159));
  ChainMember source;
  source.SetName(L"Track 1");
  item.SetNameFrom(&source);
  EXPECT_STREQ(item.GetName(), L"Track 1");
  item.SetNameFrom(nullptr);
  EXPECT_STREQ(item.GetName(), L"Track 1");
  EXPECT_STREQ(item.GetTypeName(), L"CTransferItem");
}

TEST(CTransferChainWriteItem, AppendsAfterTheLastChainableMember) {
  ChainMember first, second, third, fourth;
  EXPECT_EQ(first.AppendItem(&second), 1);
  // Called on the head each time: the walk along the links has to find second and hang third
  // behind it.
  EXPECT_EQ(first.AppendItem(&third), 1);
  EXPECT_EQ(first.AppendItem(&fourth), 1);
  EXPECT_EQ(first.GetNextItem(), &second);
  EXPECT_EQ(second.GetNextItem(), &third);
  EXPECT_EQ(third.GetNextItem(), &fourth);
  EXPECT_EQ(fourth.GetNextItem(), nullptr);
}

TEST(CTransferChainWriteItem, AnUnchainableMemberIsPassedOverAndLoopsAreRefused) {
  ChainMember first, last;
  Unchainable plain;
  // The append finds no place behind plain, so it takes over the link of first and plain drops out
  // of the chain.
  first.SetNextItem(&plain);
  EXPECT_EQ(first.AppendItem(&last), 1);
  EXPECT_EQ(first.GetNextItem(), &last);

  // An item already in the chain is refused with 0. Linking it again would close a loop, and a
  // walk to the end would not finish.
  EXPECT_EQ(first.AppendItem(&first), 0);
  EXPECT_EQ(first.AppendItem(&last), 0);
  EXPECT_EQ(last.GetNextItem(), nullptr);
}

}  // namespace
