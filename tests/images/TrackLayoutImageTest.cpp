#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/ExpectKernelReads.h"
#include "support/ErrorListLines.h"
#include "support/ImageReaders.h"
#include "support/SmallCompilation.h"
#include "support/TemporaryFolder.h"
#include "support/TestGeneratorHost.h"
#include "support/TestRecorder.h"
#include "udfgen/OpenGenerator.h"
#include "udfgen/RecorderList.h"
#include "vexaerr/CVexaErrorList.h"
#include "vexaerr/DiscMediaType.h"

// Sessions laid into the tracks that a BD-R's recorder reserves: the first on a blank disc in
// four reserved tracks, a further one into the open track that the first left. The recorder is
// a test recorder that keeps every reservation; the kernel's udf driver reads each session.
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kWindow = 64 * 1024;
constexpr int64_t kBlock = 2048;
constexpr uint32_t kBdCapacity = 12219392;
constexpr uint32_t kHostBdrLow = 6;
constexpr uint32_t kHostBegin = 0;
constexpr uint32_t kHostContinue = 1;
constexpr uint32_t kHostBdVideo = 4;
constexpr uint32_t kHostRevision201 = 2;
constexpr uint32_t kHostRevision260 = 5;
constexpr uint32_t kPseudoOverwriteCapability = 460;
// Bit 0: the disc is blank.
constexpr uint32_t kBlankMediumCapability = 238;
constexpr uint32_t kPseudoOverwritePreferred = 556;

struct GeneratorDeleter {
  void operator()(CGenerator* generator) const { delete generator; }
};

// Writes the chain where its items start, as a burner does, and tells the medium which blocks
// were written so that the open tracks move on.
bool WriteChain(const fs::path& path, CTransferItem* first, TestTrackMedium& medium) {
  std::FILE* file = std::fopen(path.c_str(), fs::exists(path) ? "r+b" : "w+b");
  if (!file) return false;
  int64_t position = 0;
  bool good = true;
  for (CTransferItem* item = first; item && good; item = item->GetNextItem()) {
    if (item->HasFixedStart()) position = int64_t{item->GetStartAddress()} * kBlock;
    if (item->Start() != 0) {
      good = false;
      break;
    }
    std::vector<uint8_t> window(kWindow);
    uint32_t count = 0;
    int64_t written = 0;
    std::fseek(file, static_cast<long>(position), SEEK_SET);
    while (item->Read(window.data(), kWindow, &count) == 0 && count > 0) {
      std::fwrite(window.data(), 1, count, file);
      written += count;
      if (count < kWindow) break;
    }
    item->End();
    for (TestTrackMedium::Track& track : medium.tracks) {
      const int64_t block = position / kBlock;
      if ((track.flags & TestTrackMedium::kOpen) && block >= track.start &&
          block < int64_t{track.start} + track.length)
        track.nextWritable = static_cast<uint32_t>(block + (written + kBlock - 1) / kBlock);
    }
    position += written;
  }
  std::fclose(file);
  return good;
}

struct Session {
  Session(uint32_t multiSessionMode, TestTrackMedium& medium, uint32_t specialMode = kHostBdrLow) {
    compilation->compilation.specialMode = specialMode;
    compilation->compilation.multiSessionMode = multiSessionMode;
    compilation->compilation.mediaMask = kMediumBdR;
    recorder.discTypeMask = kMediumBdR;
    recorder.capacitySecond = kBdCapacity;
    recorder.trackMedium = &medium;
    recorders.Add(&recorder);
    host.compilation = &compilation->compilation;
  }

  int Prepare() {
    ERRMyList()->RemoveAll();
    return generator->Prepare(nullptr, &host, 0, &recorders);
  }

  std::unique_ptr<SmallCompilation> compilation = SmallCompilation::Standard();
  TestRecorder recorder;
  RecorderList recorders;
  TestGeneratorHost host;
  std::unique_ptr<CGenerator, GeneratorDeleter> generator{OpenGenerator()};
};

// BD-R low is asked for by its mode; pseudo-overwrite is what a drive that offers it makes of
// any special mode on a BD-R: at 2.60 on a blank disc, or when the drive prefers it.
struct TwoSessionCase {
  const char* name;
  uint32_t specialMode;
  uint32_t revisionIndex;
  std::map<uint32_t, uint32_t> firstCapabilities;
  std::map<uint32_t, uint32_t> secondCapabilities;
};

void PrintTo(const TwoSessionCase& c, std::ostream* os) { *os << c.name; }

class TrackLayoutImage : public ::testing::TestWithParam<TwoSessionCase> {};

TEST_P(TrackLayoutImage, TwoSessionsOnABdRAreReadByTheKernel) {
  const TwoSessionCase& c = GetParam();
  TemporaryFolder folder;
  const fs::path root(folder.Path());
  const fs::path image = root / "image.udf";
  TestTrackMedium medium = TestTrackMedium::Blank(kBdCapacity);

  Session first(kHostBegin, medium, c.specialMode);
  first.compilation->compilation.revisionIndex = c.revisionIndex;
  first.recorder.capabilities = c.firstCapabilities;
  first.compilation->AddFile(first.compilation->dataFolder, L"large.bin", 3 * 1024 * 1024 + 5);
  first.compilation->WriteTo(root / "first");
  ASSERT_EQ(first.Prepare(), 0);
  // The volume structure track from block 0, half a percent of the disc for the metadata, the
  // trailer (its 256 blocks of reserve sequence and anchors) at the disc's end.
  const std::vector<std::string> reservations{"ReserveTrack 0 0 288", "ReserveTrack 0 1 61097",
                                              "ReserveTrack 1 2 256"};
  EXPECT_EQ(medium.calls, reservations);
  ASSERT_TRUE(WriteChain(image, first.generator->GetTransferItem(0), medium));
  ExpectKernelReads(image, root / "first", "");
  first.generator.reset();
  // The recorder held the session object while the layout lived, and was told when it went.
  ASSERT_EQ(first.recorder.propertiesSet.size(), 2u);
  EXPECT_EQ(first.recorder.propertiesSet[0].first, 319u);
  EXPECT_NE(first.recorder.propertiesSet[0].second, nullptr);
  EXPECT_EQ(first.recorder.propertiesSet[1], (std::pair<uint32_t, void*>{319, nullptr}));
  ASSERT_EQ(medium.tracks.size(), 4u);
  const uint32_t dataWritten = medium.tracks[2].nextWritable;
  EXPECT_GT(dataWritten, 61385u);

  Session second(kHostContinue, medium, c.specialMode);
  second.compilation->compilation.revisionIndex = c.revisionIndex;
  second.recorder.sessionStart = dataWritten;
  second.recorder.capabilities = c.secondCapabilities;
  second.compilation->AddFile(second.compilation->root.get(), L"second.txt", 5000);
  second.compilation->WriteTo(root / "second");
  medium.calls.clear();
  ASSERT_EQ(second.Prepare(), 0) << ::testing::PrintToString(ErrorLines(*ERRMyList()));
  // The written part of the data track and the metadata reserve become one closed track.
  ASSERT_EQ(medium.calls.size(), 1u);
  EXPECT_EQ(medium.calls[0].rfind("ReserveTrack 0 2 ", 0), 0u) << medium.calls[0];
  ASSERT_TRUE(WriteChain(image, second.generator->GetTransferItem(0), medium));
  ExpectKernelReads(image, root / "second", "session=" + std::to_string(dataWritten));
  // The recognition sequence and anchor at the disc's start now lead to the latest session.
  ExpectKernelReads(image, root / "second", "");
}

INSTANTIATE_TEST_SUITE_P(
    Modes, TrackLayoutImage,
    ::testing::Values(TwoSessionCase{"BdrLow", kHostBdrLow, kHostRevision201, {}, {{kPseudoOverwriteCapability, 1}}},
                      TwoSessionCase{"PseudoOverwrite", kHostBdVideo, kHostRevision260,
                                     {{kPseudoOverwriteCapability, 1}, {kBlankMediumCapability, 1}},
                                     {{kPseudoOverwriteCapability, 1}, {kPseudoOverwritePreferred, 1}}}),
    [](const ::testing::TestParamInfo<TwoSessionCase>& info) { return std::string(info.param.name); });

struct CodeCase {
  const char* name;
  int refusedReservation;
  int setPropertyAnswer;
  uint32_t trackLength;
  bool sessionObject;
  int expected;
};

void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }

class TrackLayoutCode : public ::testing::TestWithParam<CodeCase> {};

// The recorder's answers end the prepare with the generator's codes: -4 when the image does not
// fit the tracks, -2 otherwise, both reported at the composer's line.
TEST_P(TrackLayoutCode, RecorderAnswersEndThePrepare) {
  const CodeCase& c = GetParam();
  TestTrackMedium medium = TestTrackMedium::Blank(c.trackLength);
  medium.refusedReservation = c.refusedReservation;
  Session session(kHostBegin, medium);
  session.recorder.capacitySecond = c.trackLength;
  session.recorder.setPropertyAnswer = c.setPropertyAnswer;
  if (!c.sessionObject) session.recorder.trackMedium = nullptr;
  EXPECT_EQ(session.Prepare(), c.expected);
  const std::vector<int32_t> lines = ErrorLines(*ERRMyList());
  EXPECT_NE(std::find(lines.begin(), lines.end(), 469), lines.end());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, TrackLayoutCode,
    ::testing::Values(CodeCase{"ReservationRefused", 1, 0, kBdCapacity, true, -2},
                      CodeCase{"SessionObjectRefused", -1, -1, kBdCapacity, true, -2},
                      CodeCase{"NoSessionObject", -1, 0, kBdCapacity, false, -2},
                      CodeCase{"DataBeyondTrailer", -1, 0, 600, true, -4}),
    [](const ::testing::TestParamInfo<CodeCase>& info) { return std::string(info.param.name); });

}  // namespace
