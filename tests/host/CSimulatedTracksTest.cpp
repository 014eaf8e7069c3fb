/*
 * Pins down how a simulated recorder keeps its track table, where a track is given as start,
 * length, next writable block and whether it is the open one. One test changes the table through
 * the session object and reads it back through recorder.Tracks(), so both have to act on the same
 * state. The others build a table directly, or ask several media for a session object.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/CSimulatedRecorder.h"
#include "host/CSimulatedTracks.h"
#include "udfgen/ISessionObject.h"

namespace {

using Track = CSimulatedTracks::Track;

// A blank BD-R through the generator's eyes: reservations split its one open track, writing
// moves the open track's next writable block.
TEST(CSimulatedTracks, ReservationsSplitTheOpenTrackAsOnABdR) {
  const MediumProfile* bdr = FindMedium("bd-r");
  ASSERT_NE(bdr, nullptr);
  CSimulatedRecorder recorder(*bdr);
  std::unique_ptr<ISessionObject> session(recorder.CreateSessionObject(1));
  ASSERT_NE(session, nullptr);
  uint32_t next = 0, last = 0, flags = 0;
  ASSERT_EQ(session->GetTrackCount(), 1u);
  session->GetTrackFlags(&flags, 0);
  EXPECT_EQ(flags, 0x40u);
  // A reservation from the front answers the first block after the new track and that track's last
  // block: 288 blocks from block 0 give 288 and 287.
  EXPECT_EQ(session->ReserveTrack(0, 0, 288, &next, &last), 0);
  EXPECT_EQ(next, 288u);
  EXPECT_EQ(last, 287u);
  EXPECT_EQ(session->ReserveTrack(0, 1, 61097, &next, &last), 0);
  // With fromEnd set, the 256 blocks come off the tail and the open track stays at index 2. It
  // then ends where the tail track starts, at 61385 + 12157751 = 12219136.
  EXPECT_EQ(session->ReserveTrack(1, 2, 256, &next, &last), 0);
  EXPECT_EQ(next, 12219136u);
  EXPECT_EQ(last, 12219135u);
  recorder.Tracks()->Written(61385, 40);
  // The tracks split off the front have their next writable block at their end, the tail track at
  // its start. Writing 40 blocks moves the open track's to 61425.
  const std::vector<Track> expected{{0, 288, 288, false},
                                    {288, 61097, 61385, false},
                                    {61385, 12157751, 61425, true},
                                    {12219136, 256, 12219136, false}};
  EXPECT_EQ(recorder.Tracks()->Tracks(), expected);
  session->GetTrackFlags(&flags, 3);
  EXPECT_EQ(flags, 0u);
  // A track the medium does not have has no next writable block.
  EXPECT_EQ(session->GetNextWritableAddress(4), 0xFFFFFFFFu);
}

TEST(CSimulatedTracks, RefusesWhatADriveWouldRefuse) {
  struct Case {
    const char* name;
    uint32_t fromEnd;
    uint32_t track;
    uint32_t blocks;
  };
  const Case cases[] = {
      {"ClosedTrack", 0, 0, 10},        {"NoSuchTrack", 0, 5, 10},
      {"WholeTrack", 0, 1, 1000},       {"NoBlocks", 1, 1, 0},
      {"FewerThanWritten", 0, 1, 50},   {"TailOverWrittenBlocks", 1, 1, 950},
  };
  for (const Case& c : cases) {
    // The open track runs from 100 to 1100 and is written up to 200, leaving 900 blocks: a tail of
    // 950 would cut into written ones.
    CSimulatedTracks medium(std::vector<Track>{{0, 100, 100, false}, {100, 1000, 200, true}});
    const std::vector<Track> before = medium.Tracks();
    uint32_t next = 0, last = 0;
    EXPECT_EQ(medium.Reserve(c.fromEnd, c.track, c.blocks, &next, &last), CSimulatedTracks::kRefused)
        << c.name;
    EXPECT_EQ(medium.Tracks(), before) << c.name;
  }
}

// The next session's volume structure goes where the generator puts it: into the open track with
// the second most free blocks, or into the only one; the last track, the trailer's, never counts.
TEST(CSimulatedTracks, NextSessionStartsWhereTheGeneratorPutsTheVolumeStructure) {
  struct Case {
    const char* name;
    std::vector<Track> tracks;
    uint32_t start;
    bool blank;
  };
  // Free blocks are start + length - next writable. In SecondMostFree the open tracks have 380 and
  // 300 left, so the answer is 600; at 300 each the higher track is taken.
  const Case cases[] = {
      {"Blank", {{0, 1000, 0, true}}, 0, true},
      {"BlankButWritten", {{0, 1000, 10, true}}, 0, false},
      {"OneOpenTrack", {{0, 100, 100, false}, {100, 800, 150, true}, {900, 100, 900, false}}, 150, false},
      {"SecondMostFree",
       {{0, 100, 100, false}, {100, 400, 120, true}, {500, 400, 600, true}, {900, 100, 900, false}},
       600, false},
      {"EqualFreeTakesTheLowerAsData",
       {{0, 100, 100, false}, {100, 400, 200, true}, {500, 400, 600, true}, {900, 100, 900, false}},
       600, false},
      {"FullOpenTrackIsPassedOver",
       {{0, 100, 100, false}, {100, 400, 500, true}, {500, 400, 510, true}, {900, 100, 900, false}},
       510, false},
      {"OnlyTheTrailerIsOpen", {{0, 900, 900, false}, {900, 100, 900, true}}, 0, false},
  };
  for (const Case& c : cases) {
    CSimulatedTracks medium(c.tracks);
    EXPECT_EQ(medium.NextSessionStart(), c.start) << c.name;
    EXPECT_EQ(medium.IsBlank(), c.blank) << c.name;
  }
}

TEST(CSimulatedTracks, OnlyABdRHasTracks) {
  for (const char* name : {"dvd+r", "bd-re", "file"}) {
    CSimulatedRecorder recorder(*FindMedium(name));
    EXPECT_EQ(recorder.CreateSessionObject(1), nullptr) << name;
  }
}

}  // namespace
