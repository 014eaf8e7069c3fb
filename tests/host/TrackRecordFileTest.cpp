#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/TrackRecordFile.h"
#include "support/TemporaryFolder.h"

namespace {

using Track = CSimulatedTracks::Track;

TrackRecord FirstSession() {
  return {"bd-r", 12219392, 0xdb9c1353,
          {{0, 288, 288, false}, {288, 61097, 61385, false}, {61385, 12157751, 61536, true},
           {12219136, 256, 12219136, false}}};
}

// What is written is read back the same, and replaces a record written before as a whole.
TEST(TrackRecordFile, WrittenRecordReadsBackTheSame) {
  TemporaryFolder folder;
  const std::string path = folder.File("image.udf.tracks");
  EXPECT_EQ(TrackRecordPath(folder.File("image.udf")), path);
  TrackRecord written = FirstSession();
  ASSERT_EQ(WriteTrackRecord(path, written), "");
  written.tracks[2].nextWritable = 70000;
  ASSERT_EQ(WriteTrackRecord(path, written), "");
  EXPECT_FALSE(FileExists(path + ".new"));
  TrackRecord read;
  ASSERT_EQ(ReadTrackRecord(path, &read), "");
  EXPECT_EQ(read.medium, "bd-r");
  EXPECT_EQ(read.capacity, 12219392u);
  EXPECT_EQ(read.fingerprint, 0xdb9c1353u);
  EXPECT_EQ(read.tracks, written.tracks);
  EXPECT_NE(ReadTrackRecord(folder.File("missing.tracks"), &read).find("cannot read"), std::string::npos);
}

// A record that is cut, edited by hand into something no disc holds, or not ours at all is
// refused with the line that is wrong, and leaves the caller's record as it was.
TEST(TrackRecordFile, RefusesARecordThatNoDiscHolds) {
  const std::string good = FormatTrackRecord(FirstSession());
  const auto replaced = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    const char* name;
    std::string text;
    const char* problem;
  };
  const Case cases[] = {
      {"Empty", "", "not a record of tracks made by udfgen"},
      {"OtherHeader", replaced("udfgen tracks 1", "udfgen tracks 2"), "not a record of tracks"},
      {"CutShort", good.substr(0, good.find("track 288")), "the tracks end at 288, not at the capacity"},
      {"NoTracks", good.substr(0, good.find("track 0")), "cut short"},
      {"Gap", replaced("track 288 61097", "track 300 61085"), "line 6: the track starts at 300"},
      {"BeyondCapacity", replaced("track 12219136 256", "track 12219136 257"), "line 8: the track reaches beyond"},
      {"NextWritableOutside", replaced("61385 12157751 61536", "61385 12157751 61000"),
       "line 7: the next writable block lies outside the track"},
      {"UnknownState", replaced("61536 open", "61536 ajar"), "line 7: a track is open or closed, not 'ajar'"},
      {"NegativeNumber", replaced("track 0 288", "track -1 288"), "line 5: a track is 'track START"},
      {"TrailingWords", replaced("61536 open", "61536 open now"), "line 7: a track is"},
      {"HugeNumber", replaced("track 0 288", "track 0 99999999999999999999"), "line 5:"},
      {"BadFingerprint", replaced("db9c1353", "db9c135"), "line 4: 'fingerprint' and eight"},
      {"CapacityBeyond32Bits", replaced("capacity 12219392", "capacity 4294967296"), "line 3:"},
      {"TrackBeforeCapacity", replaced("capacity 12219392\n", ""), "unexpected 'track'"},
      {"TwoMedia", replaced("medium bd-r\n", "medium bd-r\nmedium bd-r\n"), "line 3: unexpected 'medium'"},
      {"EmptyLine", replaced("fingerprint", "\nfingerprint"), "line 4: an empty line"},
  };
  for (const Case& c : cases) {
    TrackRecord record = FirstSession();
    record.medium = "untouched";
    const std::string problem = ParseTrackRecord(c.text, &record);
    EXPECT_NE(problem.find(c.problem), std::string::npos) << c.name << ": " << problem;
    EXPECT_EQ(record.medium, "untouched") << c.name;
  }
  TrackRecord record;
  EXPECT_EQ(ParseTrackRecord(good, &record), "");
}

// The fingerprint follows the sectors through which a reader finds the last session: the
// anchors and the volume descriptors that the last one names, and nothing else.
TEST(TrackRecordFile, FingerprintFollowsTheSectorsThatLeadToTheLastSession) {
  TemporaryFolder folder;
  const std::string image = folder.File("image.udf");
  constexpr uint64_t kBlocks = 400;
  std::string bytes(kBlocks * 2048, '\0');
  // The last sector's anchor names a sequence at sector 40.
  bytes[(kBlocks - 1) * 2048] = 2;
  bytes[(kBlocks - 1) * 2048 + 20] = 40;
  WriteFileBytes(image, bytes);
  uint32_t before = 0;
  ASSERT_TRUE(ImageFingerprint(image, kBlocks, &before));
  struct Case {
    const char* name;
    uint64_t sector;
    bool counts;
  };
  const Case cases[] = {{"MultisessionInfo", 15, true}, {"Recognition", 16, true}, {"Anchor", 256, true},
                        {"LastAnchor", kBlocks - 1, true}, {"Sequence", 40, true}, {"SequenceEnd", 55, true},
                        {"FileData", 100, false}, {"BehindTheSequence", 56, false}};
  for (const Case& c : cases) {
    std::string changed = bytes;
    changed[c.sector * 2048 + 100] = 'x';
    WriteFileBytes(image, changed);
    uint32_t after = 0;
    ASSERT_TRUE(ImageFingerprint(image, kBlocks, &after)) << c.name;
    EXPECT_EQ(after != before, c.counts) << c.name;
  }
  uint32_t unread = 0;
  EXPECT_FALSE(ImageFingerprint(folder.File("missing.udf"), kBlocks, &unread));
  // An image cut short cannot be read where its record says it ends.
  EXPECT_FALSE(ImageFingerprint(image, kBlocks + 10, &unread));
}

}  // namespace
