#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/HostTestFolders.h"
#include "host/TrackRecordFile.h"
#include "support/ExpectKernelReads.h"
#include "support/ImageReaders.h"
#include "support/TemporaryFolder.h"

// Sessions that udfgen lays into the tracks of a simulated BD-R: the image file is the whole
// disc, and the record of its tracks beside it (IMAGE.tracks) reopens the disc for a further
// session, which goes into the open track that the session before left.
namespace {

namespace fs = std::filesystem;

using Track = CSimulatedTracks::Track;

constexpr uint64_t kSector = 2048;
constexpr uint32_t kBdCapacity = 12219392;
constexpr uint32_t kEccBlock = 32;
// The first session's reservations on a blank 25 GB BD-R: the volume structure, half a percent
// of the disc for the metadata, the trailer at the disc's end.
constexpr uint32_t kDataTrackStart = 288 + 61097;
constexpr uint32_t kTrailerStart = kBdCapacity - 256;

CommandResult Udfgen(const std::string& arguments) {
  // Not quiet: the summary names where a session was added.
  return RunCommand("timeout 60 " + ShellQuote(UDFGEN_COMMAND) + " " + arguments);
}

void Put(const fs::path& path, size_t size, unsigned seed) {
  fs::create_directories(path.parent_path());
  std::string bytes(size, '\0');
  for (size_t index = 0; index < size; ++index) bytes[index] = static_cast<char>((index * 131 + seed) >> 3);
  WriteFileBytes(path.string(), bytes);
  SetTimes(path.string(), 1500000000 + seed, 1500000000 + seed);
}

TrackRecord ReadRecord(const fs::path& image) {
  TrackRecord record;
  EXPECT_EQ(ReadTrackRecord(TrackRecordPath(image.string()), &record), "");
  return record;
}

// udfinfo, told where a later session starts, reads it; the one partition reaches from the first
// session's data to the last's, so it holds the later volume structures, which udfinfo notes.
bool UdfinfoAcceptsSession(const fs::path& image, uint32_t start) {
  const CommandResult info =
      RunCommand("udfinfo --startblock=" + std::to_string(start) + " " + ShellQuote(image) + " 2>&1");
  std::string output = info.output;
  const std::string overlap = "udfinfo: Warning: Partition Space overlaps with other blocks\n";
  if (const size_t at = output.find(overlap); at != std::string::npos) output.erase(at, overlap.size());
  EXPECT_TRUE(UdfinfoAccepts({info.exitCode, output})) << info.output;
  return UdfinfoAccepts({info.exitCode, output});
}

struct TrackCase {
  const char* name;
  const char* options;
  // A drive with pseudo-overwrite writes the recognition sequence and anchor at the disc's start
  // again for each session, so every reader finds the last one there. On a plain BD-R those
  // sectors keep the first session's, and later sessions are read where they begin.
  bool startLeadsToLastSession;
};

void PrintTo(const TrackCase& c, std::ostream* os) { *os << c.name; }

class UdfgenTrackSession : public ::testing::TestWithParam<TrackCase> {
 protected:
  UdfgenTrackSession() : m_root(m_folder.Path()) {}

  fs::path Image() const { return m_root / "image.udf"; }

  TemporaryFolder m_folder;
  fs::path m_root;
};

// Three sessions: the first in four tracks reserved on a blank disc, each further one in the
// open track, whose written part with the room for the new metadata becomes a closed track.
// Every session keeps the files of the one before and adds its own.
TEST_P(UdfgenTrackSession, EachSessionGoesIntoTheOpenTrack) {
  const TrackCase& c = GetParam();
  const fs::path all = m_root / "all";
  // Where each session begins.
  std::vector<uint32_t> starts{0};
  TrackRecord previous;
  for (unsigned session = 0; session < 3; ++session) {
    SCOPED_TRACE("session " + std::to_string(session + 1));
    const fs::path folder = m_root / ("session" + std::to_string(session));
    for (const fs::path& target : {folder, all}) {
      Put(target / ("added " + std::to_string(session)) / "data.bin", 200000 + session * 70000, session);
      Put(target / ("note " + std::to_string(session) + ".txt"), 30 + session, session + 10);
    }
    const std::string arguments = std::string(c.options) + " " + ShellQuote(folder) + " -o " + ShellQuote(Image());
    const CommandResult made = Udfgen(session == 0 ? arguments : "--add-session " + arguments);
    ASSERT_EQ(made.exitCode, 0) << made.output;
    // The image file is the whole disc.
    EXPECT_EQ(fs::file_size(Image()), uint64_t{kBdCapacity} * kSector);
    const TrackRecord record = ReadRecord(Image());
    EXPECT_EQ(record.capacity, kBdCapacity);
    // Closed tracks up to the open one, the open one, the trailer's.
    ASSERT_EQ(record.tracks.size(), 4u + session);
    const Track& open = record.tracks[2 + session];
    const Track& trailer = record.tracks.back();
    EXPECT_EQ(trailer, (Track{kTrailerStart, 256, kTrailerStart, false}));
    EXPECT_TRUE(open.open);
    EXPECT_EQ(open.start + open.length, kTrailerStart);
    EXPECT_GT(open.nextWritable, open.start);
    EXPECT_EQ(open.nextWritable % kEccBlock, 0u);
    for (size_t track = 0; track + 1 < record.tracks.size(); ++track) {
      if (&record.tracks[track] != &open) {
        EXPECT_FALSE(record.tracks[track].open) << track;
      }
    }
    if (session == 0) {
      EXPECT_EQ(record.tracks[0], (Track{0, 288, 288, false}));
      EXPECT_EQ(record.tracks[1], (Track{288, 61097, 61385, false}));
      EXPECT_EQ(open.start, kDataTrackStart);
    } else {
      // The open track before was cut behind its written part and the room for the new
      // volume structure and metadata, which begin where the earlier session's data end.
      const Track& before = previous.tracks[1 + session];
      const Track& cut = record.tracks[1 + session];
      EXPECT_EQ(cut.start, before.start);
      EXPECT_FALSE(cut.open);
      EXPECT_GT(cut.start + cut.length, before.nextWritable);
      EXPECT_NE(made.output.find("added a session to " + Image().string() + " at sector " +
                                 std::to_string(before.nextWritable)),
                std::string::npos)
          << made.output;
    }
    previous = record;
    starts.push_back(open.nextWritable);
    ExpectKernelReads(Image(), all, "session=" + std::to_string(starts[session]));
  }
  // On a plain BD-R the first session is still read where it begins; with pseudo-overwrite the
  // disc's start leads to the last session only.
  if (c.startLeadsToLastSession) {
    ExpectKernelReads(Image(), all, "");
  } else {
    ExpectKernelReads(Image(), m_root / "session0", "");
  }
  EXPECT_TRUE(UdfinfoAcceptsSession(Image(), starts[2]));
  const fs::path extracted = m_root / "7z";
  const CommandResult sevenZip = Extract7z(Image(), extracted);
  EXPECT_EQ(sevenZip.exitCode, 0) << sevenZip.output;
  // 7-Zip reads the volume that the anchor at sector 256 names.
  const CommandResult diff = DiffFolders(c.startLeadsToLastSession ? all : m_root / "session0", extracted);
  EXPECT_EQ(diff.exitCode, 0) << diff.output;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, UdfgenTrackSession,
    ::testing::Values(TrackCase{"BdrLow", "--special-mode BD_VIDEO_BDR_LOW --medium bd-r", false},
                      TrackCase{"PseudoOverwrite", "--medium bd-r-pow", true},
                      TrackCase{"PseudoOverwriteBdVideo", "--special-mode BD_VIDEO --medium bd-r-pow", true}),
    [](const ::testing::TestParamInfo<TrackCase>& info) { return std::string(info.param.name); });

// An image whose record of tracks is missing, damaged or belongs to another state of the disc,
// an image cut short, and options that do not fit the disc are refused before anything is
// written: the image and its record stay as they were.
TEST(UdfgenTrackSessionRefusal, SaysWhatIsWrongAndLeavesTheDiscAsItWas) {
  TemporaryFolder temporary;
  const fs::path root(temporary.Path());
  const fs::path first = root / "first";
  const fs::path second = root / "second";
  Put(first / "first.bin", 100000, 1);
  Put(second / "second.bin", 5000, 2);
  const std::string bdrLow = "--special-mode BD_VIDEO_BDR_LOW --medium bd-r ";
  const fs::path otherImage = root / "other.udf";
  Put(root / "otherFolder" / "other.txt", 10, 3);
  ASSERT_EQ(Udfgen(bdrLow + ShellQuote(root / "otherFolder") + " -o " + ShellQuote(otherImage)).exitCode, 0);

  struct Case {
    const char* name;
    // Spoils the image or its record; the image is made afresh for each case.
    std::function<void(const fs::path& image, const fs::path& record)> spoil;
    std::string options;
    std::string says;
  };
  const Case cases[] = {
      {"NoRecord", [](const fs::path&, const fs::path& record) { fs::remove(record); }, bdrLow,
       "has no record of its tracks (" },
      {"DamagedRecord",
       [](const fs::path&, const fs::path& record) {
         std::string text = ReadFileBytes(record.string());
         text.replace(text.find(" open"), 5, " ajar");
         WriteFileBytes(record.string(), text);
       },
       bdrLow, ".tracks: line 7: a track is open or closed, not 'ajar'"},
      {"AnotherImagesRecord",
       [&otherImage](const fs::path&, const fs::path& record) {
         fs::copy_file(TrackRecordPath(otherImage.string()), record, fs::copy_options::overwrite_existing);
       },
       bdrLow, "does not belong to the image as it is"},
      {"ChangedAnchor",
       [](const fs::path& image, const fs::path&) {
         std::string bytes(kSector, 'x');
         const int descriptor = open(image.c_str(), O_WRONLY);
         ASSERT_GE(descriptor, 0);
         ASSERT_EQ(pwrite(descriptor, bytes.data(), bytes.size(), static_cast<off_t>((kBdCapacity - 1) * kSector)),
                   static_cast<ssize_t>(kSector));
         close(descriptor);
       },
       bdrLow, "does not belong to the image as it is"},
      {"CutImage", [](const fs::path& image, const fs::path&) { fs::resize_file(image, 1000 * kSector); }, bdrLow,
       "but the image holds 2048000 bytes: it was cut or changed"},
      {"FullDisc",
       [](const fs::path&, const fs::path& record) {
         TrackRecord full;
         ASSERT_EQ(ReadTrackRecord(record.string(), &full), "");
         full.tracks[2].nextWritable = full.tracks[2].start + full.tracks[2].length;
         ASSERT_EQ(WriteTrackRecord(record.string(), full), "");
       },
       bdrLow, "no open track with room left"},
      {"OtherMedium", [](const fs::path&, const fs::path&) {}, "--medium bd-r-pow ",
       "was made for --medium bd-r; add the session with --medium bd-r"},
      {"WithoutTracks", [](const fs::path&, const fs::path&) {}, "--medium bd-r ",
       "is a BD-R image laid out in tracks (" + (root / "image.udf.tracks").string() +
           "); add the session with --special-mode BD_VIDEO_BDR_LOW --medium bd-r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path image = root / "image.udf";
    const fs::path record = TrackRecordPath(image.string());
    ASSERT_EQ(Udfgen(bdrLow + ShellQuote(first) + " -o " + ShellQuote(image)).exitCode, 0);
    c.spoil(image, record);
    const uint64_t size = fs::file_size(image);
    uint32_t fingerprint = 0;
    ASSERT_TRUE(ImageFingerprint(image.string(), std::min<uint64_t>(size / kSector, kBdCapacity), &fingerprint));
    const std::string recordBefore = fs::exists(record) ? ReadFileBytes(record.string()) : "";

    const CommandResult refused =
        Udfgen("--add-session " + c.options + ShellQuote(second) + " -o " + ShellQuote(image));
    EXPECT_EQ(refused.exitCode, 1) << refused.output;
    EXPECT_NE(refused.output.find(c.says), std::string::npos) << refused.output;
    EXPECT_EQ(fs::file_size(image), size);
    uint32_t after = 0;
    ASSERT_TRUE(ImageFingerprint(image.string(), std::min<uint64_t>(size / kSector, kBdCapacity), &after));
    EXPECT_EQ(after, fingerprint);
    EXPECT_EQ(fs::exists(record) ? ReadFileBytes(record.string()) : "", recordBefore);
  }
}

std::string ReadSectors(const fs::path& image, uint64_t first, uint64_t count) {
  std::string bytes(count * kSector, '\0');
  const int descriptor = open(image.c_str(), O_RDONLY);
  EXPECT_GE(descriptor, 0);
  EXPECT_EQ(pread(descriptor, bytes.data(), bytes.size(), static_cast<off_t>(first * kSector)),
            static_cast<ssize_t>(bytes.size()));
  close(descriptor);
  return bytes;
}

// A session that is written but whose record of tracks cannot be kept would leave a disc that
// no further session could follow: it is taken back, sector for sector, and the disc takes the
// next session as if the failed one had never been tried.
TEST(UdfgenTrackSessionRefusal, ASessionWithoutItsRecordIsTakenBack) {
  TemporaryFolder temporary;
  const fs::path root(temporary.Path());
  const fs::path image = root / "image.udf";
  const fs::path record = TrackRecordPath(image.string());
  for (const char* folder : {"first", "both"}) Put(root / folder / "first.bin", 100000, 1);
  for (const char* folder : {"second", "both"}) Put(root / folder / "second.bin", 300000, 2);
  const std::string pow = "--medium bd-r-pow ";
  ASSERT_EQ(Udfgen(pow + ShellQuote(root / "first") + " -o " + ShellQuote(image)).exitCode, 0);
  const TrackRecord before = ReadRecord(image);
  const Track open = before.tracks[2];
  // The sectors a further session writes: the multisession sectors and anchor at the disc's
  // start, the open track behind its written part, the trailer.
  const auto written = [&] {
    return ReadSectors(image, 0, 300) + ReadSectors(image, open.nextWritable - 50, 1000) +
           ReadSectors(image, kTrailerStart, 256);
  };
  const std::string sectorsBefore = written();
  const std::string recordBefore = ReadFileBytes(record.string());

  // The record's new version cannot be made.
  fs::create_directory(record.string() + ".new");
  const std::string add = "--add-session " + pow + ShellQuote(root / "second") + " -o " + ShellQuote(image);
  const CommandResult failed = Udfgen(add);
  EXPECT_EQ(failed.exitCode, 1) << failed.output;
  EXPECT_NE(failed.output.find("cannot write " + record.string()), std::string::npos) << failed.output;
  EXPECT_EQ(written(), sectorsBefore);
  EXPECT_EQ(ReadFileBytes(record.string()), recordBefore);
  ExpectKernelReads(image, root / "first", "");

  fs::remove(record.string() + ".new");
  const CommandResult added = Udfgen(add);
  ASSERT_EQ(added.exitCode, 0) << added.output;
  ExpectKernelReads(image, root / "both", "");
}

struct RevisionCase {
  const char* revision;
  const char* accessType;
};

void PrintTo(const RevisionCase& c, std::ostream* os) { *os << c.revision; }

class PseudoOverwriteRevision : public ::testing::TestWithParam<RevisionCase> {};

// The drive with pseudo-overwrite makes any revision's first session in its own mode; the disc is
// pseudo-overwritable where the revision knows that access type (2.60), read-only before.
TEST_P(PseudoOverwriteRevision, FirstSessionIsReadByEveryReader) {
  const RevisionCase& c = GetParam();
  TemporaryFolder temporary;
  const fs::path root(temporary.Path());
  const fs::path source = root / "source";
  const fs::path image = root / "image.udf";
  Put(source / "a" / "file.bin", 150000, 1);
  Put(source / "note.txt", 20, 2);
  const CommandResult made = Udfgen("--dump --medium bd-r-pow --revision " + std::string(c.revision) + " " +
                                    ShellQuote(source) + " -o " + ShellQuote(image));
  ASSERT_EQ(made.exitCode, 0) << made.output;
  EXPECT_NE(made.output.find("UDF Special Mode: PseudoOverWrite"), std::string::npos) << made.output;
  const CommandResult info = RunUdfinfo(image);
  EXPECT_TRUE(UdfinfoAccepts(info)) << info.output;
  EXPECT_NE(info.output.find("accesstype=" + std::string(c.accessType) + "\n"), std::string::npos) << info.output;
  const CommandResult extracted = Extract7z(image, root / "7z");
  EXPECT_EQ(extracted.exitCode, 0) << extracted.output;
  EXPECT_EQ(DiffFolders(source, root / "7z").exitCode, 0);
  ExpectKernelReads(image, source, "");
}

INSTANTIATE_TEST_SUITE_P(Revisions, PseudoOverwriteRevision,
                         ::testing::Values(RevisionCase{"1.02", "readonly"}, RevisionCase{"1.50", "readonly"},
                                           RevisionCase{"2.00", "readonly"}, RevisionCase{"2.01", "readonly"},
                                           RevisionCase{"2.50", "readonly"},
                                           RevisionCase{"2.60", "pseudo-overwritable"}),
                         [](const ::testing::TestParamInfo<RevisionCase>& info) {
                           std::string name = std::string("Udf") + info.param.revision;
                           name.erase(name.find('.'), 1);
                           return name;
                         });

// An image made again at the same name replaces the disc: its record of tracks goes with the
// old image when the new one is not laid out in tracks, and is made anew when it is.
TEST(UdfgenTrackSessionRefusal, ANewImageReplacesTheRecordOfTheOld) {
  TemporaryFolder temporary;
  const fs::path root(temporary.Path());
  const fs::path image = root / "image.udf";
  const fs::path record = TrackRecordPath(image.string());
  Put(root / "source" / "file.bin", 5000, 1);
  const std::string made = ShellQuote(root / "source") + " -o " + ShellQuote(image);
  ASSERT_EQ(Udfgen("--medium bd-r-pow " + made).exitCode, 0);
  ASSERT_TRUE(fs::exists(record));
  ASSERT_EQ(Udfgen("--special-mode BD_VIDEO_BDR_LOW --medium bd-r " + made).exitCode, 0);
  EXPECT_EQ(ReadRecord(image).medium, "bd-r");
  ASSERT_EQ(Udfgen("--medium bd-r " + made).exitCode, 0);
  EXPECT_FALSE(fs::exists(record));
}

}  // namespace
