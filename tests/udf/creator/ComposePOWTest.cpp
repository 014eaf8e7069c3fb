/*
 * Runs udf::ComposePOW against a simulated track medium and checks its answer code, the track
 * reservations it asks for and the places it gives the structures. Composition holds the image,
 * medium, recorder and session object of one call; a test first sets the medium's tracks or its
 * refusals, then calls Compose() and reads the results from the same object. A first session has
 * to start on one blank open track, while a further session has to find room in the tracks an
 * earlier one left. The refusals go through a parameterized table, and the rounding of the
 * metadata reserve is checked by itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "portable/CTextError.h"
#include "support/CreatedRegions.h"
#include "support/ErrorListLines.h"
#include "support/TestRecorder.h"
#include "udf/creator/ComposePOW.h"
#include "udf/creator/PowTrackUsage.h"
#include "udf/model/StructureBlocks.h"
#include "vexaerr/CVexaErrorList.h"
#include "vexaerr/DiscMediaType.h"

namespace {

using udf::kPowComposed;
using udf::kPowNoCapacity;
using udf::kPowNoTracks;
using udf::kPowNotUsable;
using udf::kPowRefused;

constexpr int64_t kBlock = CreatedRegions::kBlock;
// In blocks. Half a percent of it is 61096.96, hence the 61097 blocks of metadata track below, and
// a trailer of 288 blocks at its end starts at 12219104.
constexpr uint32_t kBdCapacity = 12219392;
constexpr uint32_t kOpen = TestTrackMedium::kOpen;

// The 0 before the capacity is the session start.
RegionSettings BdrLow(int64_t capacity = kBdCapacity) {
  return {kMediumBdR, udf::kModeBD_VIDEO_BDR_LOW, udf::kUdf250, udf::kPartitionPhysical, 0,
          capacity};
}

// The recorder keeps the address of the medium member, so a test changes the medium by assigning
// to that member and never by putting another object in its place.
struct Composition {
  explicit Composition(uint32_t multiSessionMode, int64_t capacity = kBdCapacity)
      : image(BdrLow(capacity)) {
    image.parameters.multiSessionMode = multiSessionMode;
    recorder.trackMedium = &medium;
  }

  // Clears the shared error list first, so that entries found afterwards come from this call
  // alone. The drive may be null, which one test uses. The tree is passed for two parameters, so
  // positions are written and read in the same place.
  int Compose(IRecorder* drive) {
    ERRMyList()->RemoveAll();
    return udf::ComposePOW(image.fileSystem, &image.progress, &image.tree, &image.tree,
                           &image.parameters, &image.result, &sessionObject, drive, &image.groups,
                           &image.regions);
  }
  int Compose() { return Compose(&recorder); }

  // Valid once the structure has a position in the tree, so the tests ask after composing.
  int64_t Block(const udf::IFSStructureUDF* structure) const {
    return udf::GetStructureBlock(*structure, image.tree, kBlock);
  }
  int64_t Blocks(const udf::IFSStructureUDF* structure) const {
    return udf::GetStructureBlockCount(*structure, image.tree, kBlock);
  }

  // Writes each group as its first structure's name and block, then fixedStart and includeFlag as
  // two digits: "Trailer @12219104 10" has a fixed start but is not included. A group must hold at
  // least one structure, because front() is read unchecked.
  std::vector<std::wstring> Groups() const {
    std::vector<std::wstring> places;
    for (const udf::StructureGroup& group : image.groups) {
      const udf::IFSStructureUDF* first = group.structures.front();
      places.push_back(first->GetName() + L" @" + std::to_wstring(Block(first)) + L" " +
                       std::to_wstring(group.fixedStart) + std::to_wstring(group.includeFlag));
    }
    return places;
  }

  CreatedRegions image;
  TestTrackMedium medium;
  TestRecorder recorder;
  // Filled by ComposePOW through its address. The first-session test compares it with the pointer
  // the recorder was given.
  std::unique_ptr<ISessionObject> sessionObject;
};

// What the first session reserves on a blank BD-R: the volume structure track from block 0, half
// a percent of the medium for the metadata, the trailer at the medium's end; the data go between.
TEST(ComposePOW, FirstSessionReservesFourTracksOnABlankMedium) {
  Composition c(udf::kMultiSessionBegin);
  // Assigning keeps the address that the recorder already holds.
  c.medium = TestTrackMedium::Blank(kBdCapacity);
  ASSERT_EQ(c.Compose(), kPowComposed);

  // 288 blocks of volume structure; 16 reserve blocks, a padding to the ECC block and 256 anchors.
  const std::vector<std::string> reservations{"ReserveTrack 0 0 288", "ReserveTrack 0 1 61097",
                                              "ReserveTrack 1 2 288"};
  EXPECT_EQ(c.medium.calls, reservations);
  EXPECT_EQ(c.medium.refreshes, 1);
  // The metadata track ends at 288 + 61097 = 61385, where the data track begins. No reservation is
  // made for the data: they get what lies between this block and the trailer.
  const int64_t a2 = 288 + 61097;
  const int64_t a3 = kBdCapacity - 288;
  const std::vector<std::wstring> groups{
      L"Volume Structure Track @0 01", L"Meta Data Track @288 11",
      L"Data Track @" + std::to_wstring(a2) + L" 11", L"Trailer @" + std::to_wstring(a3) + L" 11"};
  // Only the first group has no fixed start; the other three must begin at the start of their own
  // tracks.
  EXPECT_EQ(c.Groups(), groups);
  ASSERT_EQ(c.image.regions.size(), 4u);
  EXPECT_EQ(c.image.regions[3]->GetName(), L"Trailer Track");
  EXPECT_EQ(c.Block(c.image.fileSystem), 0);
  // The file system spans the whole medium, not just the blocks that the groups write.
  EXPECT_EQ(c.Blocks(c.image.fileSystem), kBdCapacity);
  // The recorder is given the session object it is to write the tracks with.
  ASSERT_EQ(c.recorder.propertiesSet.size(), 1u);
  EXPECT_EQ(c.recorder.propertiesSet[0].first, 319u);
  EXPECT_EQ(c.recorder.propertiesSet[0].second, c.sessionObject.get());
}

// One row of the table: the medium and the recorder's behaviour going in, the answer code and the
// number of reservation calls coming out.
struct RefusalCase {
  const char* name;
  uint32_t multiSessionMode;
  // The medium before the session.
  std::vector<TestTrackMedium::Track> tracks;
  // Counted from 0, with -1 for no refusal. The refused call is still recorded, so refusing number
  // 1 gives two calls.
  int refusedReservation;
  // 0 leaves the medium's answer to a reservation as asked. With -5 composing stops after the
  // first call, since the track is not where it was wanted.
  int32_t answerShift;
  // What the recorder answers when handed the session object. That happens after the reservations,
  // so a refusal here still leaves three of them made.
  int setPropertyAnswer;
  int expected;
  // The reservations the recorder saw: none where the answers were wrong from the start.
  size_t reservations;
};

// Without this, googletest would print a failing parameter as raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class ComposePOWRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ComposePOWRefusal, AnswersTheCodeAndReservesNoMoreThanItMust) {
  const RefusalCase& p = GetParam();
  Composition c(p.multiSessionMode);
  // Replaces the track list only; the pointer from recorder to medium stays valid.
  c.medium.tracks = p.tracks;
  c.medium.refusedReservation = p.refusedReservation;
  c.medium.answerShift = p.answerShift;
  c.recorder.setPropertyAnswer = p.setPropertyAnswer;
  EXPECT_EQ(c.Compose(), p.expected);
  // Reservations change the medium, so a medium that is unfit from the start must be turned down
  // with no call at all.
  EXPECT_EQ(c.medium.calls.size(), p.reservations);
}

// A track is given as start, length, next writable block and state. In a closed, full track the
// next writable block equals its end, as in {288, 61097, 61385, 0}; the open data track below has
// 61500 - 61385 = 115 blocks written.
const TestTrackMedium::Track kBlank{0, kBdCapacity, 0, kOpen};
// A BD-R after a first session: volume structure, metadata, data (open) and trailer tracks.
const std::vector<TestTrackMedium::Track> kAfterFirstSession{
    {0, 288, 288, 0}, {288, 61097, 61385, 0}, {61385, 12157719, 61500, kOpen},
    {12219104, 288, 12219392, 0}};

// Keeps the first three tracks and swaps the trailer track, so that just the last track decides
// the outcome.
std::vector<TestTrackMedium::Track> WithLast(TestTrackMedium::Track last) {
  std::vector<TestTrackMedium::Track> tracks = kAfterFirstSession;
  tracks.back() = last;
  return tracks;
}

// The limits are tried one block off: a next writable block or a track end one past the allowed
// value, and a last track of 255 blocks, too short for the 256 anchors. A medium of 700 blocks
// gets all three reservations and fails only when the data do not fit before the trailer.
// DataTrackTooShort has 61400 - 61350 = 50 blocks left. The names become test names, so they must
// be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Answers, ComposePOWRefusal,
    ::testing::Values(
        RefusalCase{"SingleSession", udf::kMultiSessionNone, {kBlank}, -1, 0, 0, kPowNotUsable, 0},
        RefusalCase{"FirstSessionOnTwoTracks", udf::kMultiSessionBegin, kAfterFirstSession, -1, 0,
                    0, kPowNotUsable, 0},
        RefusalCase{"FirstSessionOnWrittenTrack", udf::kMultiSessionBegin,
                    {{0, kBdCapacity, 100, kOpen}}, -1, 0, 0, kPowNotUsable, 0},
        RefusalCase{"NextWritableBeyondTrack", udf::kMultiSessionBegin,
                    {{0, kBdCapacity, kBdCapacity + 1, kOpen}}, -1, 0, 0, kPowNotUsable, 0},
        RefusalCase{"TrackBeyondCapacity", udf::kMultiSessionBegin,
                    {{0, kBdCapacity + 1, 0, kOpen}}, -1, 0, 0, kPowNotUsable, 0},
        RefusalCase{"VolumeStructureRefused", udf::kMultiSessionBegin, {kBlank}, 0, 0, 0,
                    kPowRefused, 1},
        RefusalCase{"MetadataRefused", udf::kMultiSessionBegin, {kBlank}, 1, 0, 0, kPowRefused, 2},
        RefusalCase{"TrailerRefused", udf::kMultiSessionBegin, {kBlank}, 2, 0, 0, kPowRefused, 3},
        RefusalCase{"ReservationAnsweredElsewhere", udf::kMultiSessionBegin, {kBlank}, -1, -5, 0,
                    kPowRefused, 1},
        RefusalCase{"SessionObjectRefused", udf::kMultiSessionBegin, {kBlank}, -1, 0, -1,
                    kPowRefused, 3},
        RefusalCase{"DataBeyondTrailer", udf::kMultiSessionBegin, {{0, 700, 0, kOpen}}, -1, 0, 0,
                    kPowNoCapacity, 3},
        RefusalCase{"NextSessionOnOneTrack", udf::kMultiSessionContinue, {kBlank}, -1, 0, 0,
                    kPowNoTracks, 0},
        RefusalCase{"LastTrackOpen", udf::kMultiSessionContinue,
                    WithLast({12219104, 288, 12219104, kOpen}), -1, 0, 0, kPowNoTracks, 0},
        RefusalCase{"LastTrackOf255Blocks", udf::kMultiSessionContinue,
                    WithLast({12219137, 255, 12219392, 0}), -1, 0, 0, kPowNoTracks, 0},
        // Without the last track's start the trailer would go to block 0.
        RefusalCase{"LastTrackUnreadable", udf::kMultiSessionContinue,
                    WithLast({12219104, 0xFFFFFFFF - 12219104, 0, 0}), -1, 0, 0, kPowNoTracks, 0},
        RefusalCase{"NoOpenTrack", udf::kMultiSessionContinue,
                    {{0, 61385, 61385, 0}, {61385, 12158007, 12219392, 0}}, -1, 0, 0, kPowNoTracks,
                    0},
        RefusalCase{"OpenTrackFull", udf::kMultiSessionContinue,
                    {{0, 61385, 61385, kOpen}, {61385, 12158007, 12219392, 0}}, -1, 0, 0,
                    kPowNoTracks, 0},
        RefusalCase{"DataTrackTooShort", udf::kMultiSessionContinue,
                    {{0, 61400, 61350, kOpen}, {61400, 12157992, 12219392, 0}}, -1, 0, 0,
                    kPowNoCapacity, 0},
        RefusalCase{"MetadataRoomRefused", udf::kMultiSessionContinue, kAfterFirstSession, 0, 0, 0,
                    kPowRefused, 1}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// A further session on a medium with one open track: the written part of the data track and the
// metadata reserve become a closed track, the new volume structure follows the old data directly
// and the new data begin in the track after the reserve.
TEST(ComposePOW, NextSessionCutsTheMetadataRoomOutOfTheOnlyOpenTrack) {
  Composition c(udf::kMultiSessionContinue);
  c.medium.tracks = kAfterFirstSession;
  // Adds the sectors at blocks 15, 16 and 256, which give the last three groups. Without this call
  // four groups remain, as in the test with two open tracks.
  c.image.AddMultisessionSectors();
  ASSERT_EQ(c.Compose(), kPowComposed);

  // Everything that must fit in front of the data: the volume structure and the three regions
  // after it. It is the lower limit of the metadata reserve.
  const int64_t need1 = 288 + c.Blocks(c.image.result.sparingSection) +
                        c.Blocks(c.image.result.beforeMetadata) + c.Blocks(c.image.result.metadata);
  // Blocks still writable in the open track: its end, 12219104, less the next writable block
  // 61500.
  const int64_t free2 = 61385 + 12157719 - 61500;
  ASSERT_EQ(c.image.groups.size(), 7u);
  const int64_t need2 = c.Blocks(c.image.groups[2].structures.front());
  // The reserved track starts at 61385, so it has to cover the 115 blocks already written as well
  // as the new reserve. The percentage is taken from what the data leave free.
  const int64_t reserved = 61500 - 61385 + udf::HalfPercentReserve(free2 - need2, need1);
  EXPECT_EQ(c.medium.calls, std::vector<std::string>{"ReserveTrack 0 2 " + std::to_string(reserved)});
  const int64_t dataStart = 61385 + reserved;
  const std::vector<std::wstring> groups{
      L"Volume Structure Track @61500 11", L"Meta Data Track @61788 11",
      L"Data Track @" + std::to_wstring(dataStart) + L" 11", L"Trailer @12219104 10",
      L"Volume Recognition Sequence @16 10", L"Anchor Volume Descriptor Pointer @256 10",
      L"Virtual Multisession Info Sector @15 10"};
  EXPECT_EQ(c.Groups(), groups);
  EXPECT_TRUE(c.image.regions.empty());

  // The track usage table, as the log shows it.
  ASSERT_EQ(ErrorLines(*ERRMyList()), std::vector<int32_t>{1159});
  uint64_t position = 0;
  ERRMyList()->GetHeadPosition(&position);
  const CErrorClone* table = ERRMyList()->GetNextPosition(&position);
  wchar_t line[256] = {};
  table->GetDescriptionLine(1, 1, line, 256);
  // The -1 and the zeros show that no open track was found for the metadata alone, which is why
  // room was cut from the data track.
  EXPECT_EQ(std::wstring(line), L"Meta Data Track: # -1 |       0|       0|       0");
}

// Both open tracks have 299000 free blocks: 300000 - 1000 and 600000 - 301000. With a track for
// each part nothing needs to be reserved, and the trailer goes to the start of the closed last
// track.
TEST(ComposePOW, OfTwoEqualOpenTracksTheLowerTakesTheDataAndTheOtherTheMetadata) {
  Composition c(udf::kMultiSessionContinue);
  c.medium.tracks = {{0, 300000, 1000, kOpen},
                     {300000, 300000, 301000, kOpen},
                     {600000, 300, 600300, 0}};
  ASSERT_EQ(c.Compose(), kPowComposed);
  EXPECT_TRUE(c.medium.calls.empty());
  const std::vector<std::wstring> groups{L"Volume Structure Track @301000 11",
                                         L"Meta Data Track @301288 11", L"Data Track @1000 11",
                                         L"Trailer @600000 10"};
  EXPECT_EQ(c.Groups(), groups);
}

TEST(ComposePOW, WithoutARecorderOrSessionObjectNothingIsLaidOut) {
  Composition c(udf::kMultiSessionBegin);
  c.medium = TestTrackMedium::Blank(kBdCapacity);
  EXPECT_EQ(c.Compose(nullptr), kPowNotUsable);
  // The drive is present now but has no medium to offer, and the answer must be the same as for a
  // null drive.
  c.recorder.trackMedium = nullptr;
  EXPECT_EQ(c.Compose(), kPowNotUsable);
  EXPECT_TRUE(c.image.groups.empty());
}

TEST(HalfPercentReserve, RoundsToTheNearestBlockButKeepsTheMinimum) {
  struct Case {
    int64_t x, minimum, expected;
  };
  // 12219392 / 200 = 61096.96 rounds up to 61097. 100 gives exactly one half and rounds up to 1,
  // while 99 gives 0.495 and becomes 0. A larger minimum replaces the result, even for 0 blocks.
  for (const Case& c : {Case{12219392, 9, 61097}, Case{12219392, 70000, 70000}, Case{100, 0, 1},
                        Case{99, 0, 0}, Case{0, 5, 5}}) {
    EXPECT_EQ(udf::HalfPercentReserve(c.x, c.minimum), c.expected) << c.x << " " << c.minimum;
  }
}

}  // namespace
