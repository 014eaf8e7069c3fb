#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "support/ExpectKernelReads.h"
#include "support/ImageChainWriter.h"
#include "support/ImageReaders.h"
#include "support/SmallCompilation.h"
#include "support/TemporaryFolder.h"
#include "support/TestGeneratorHost.h"
#include "support/TestRecorder.h"
#include "support/UdfImageBytes.h"
#include "udfgen/OpenGenerator.h"
#include "vexaerr/CVexaErrorList.h"
#include "vexaerr/DiscMediaType.h"

namespace {

constexpr int64_t kBlock = 2048;
constexpr int32_t kLastOfFirstLayer = 999;
constexpr int32_t kFirstOfSecondLayer = 1000;

struct GeneratorDeleter {
  void operator()(CGenerator* generator) const { delete generator; }
};

// A dual-layer DVD-R in a drive that records with layer jumps and puts the layer break after
// block 999: an image file holds the second layer right behind the first.
TestRecorder LayerJumpDrive() {
  TestRecorder recorder;
  recorder.discTypeMask = kMediumDvdRDl;
  recorder.capabilities[471] = 1;
  recorder.capacitySecond = 4096;
  recorder.propertyAnswers[313] = 0;
  recorder.propertyPairs[313] = {kLastOfFirstLayer, kFirstOfSecondLayer};
  return recorder;
}

TEST(SecondLayerImage, TheStructuresContinueAtTheSecondLayerAndReadBackEqual) {
  TemporaryFolder folder;
  const std::filesystem::path root(folder.Path());
  std::unique_ptr<SmallCompilation> compilation = SmallCompilation::Standard();
  // Large enough that the layer break falls inside its data.
  const int64_t largeSize = 1500 * kBlock + 123;
  compilation->AddFile(compilation->dataFolder, L"large.bin", largeSize);
  compilation->AddFile(compilation->root.get(), L"behind.txt", 5000);
  compilation->WriteTo(root / "source");

  TestRecorder recorder = LayerJumpDrive();
  TestGeneratorHost host;
  host.compilation = &compilation->compilation;
  RecorderList recorders;
  recorders.Add(&recorder);
  std::unique_ptr<CGenerator, GeneratorDeleter> generator(OpenGenerator());
  ERRMyList()->RemoveAll();
  ASSERT_EQ(generator->Prepare(nullptr, &host, 0, &recorders), 0);
  const std::filesystem::path image = root / "image.udf";
  ASSERT_GT(WriteImageChain(generator->GetTransferItem(0), image), 0);

  // The layer break cuts the large file in two extents; the second begins the second layer.
  const ImageBytes bytes(image);
  const std::vector<int64_t> extents = bytes.DataBlocks(static_cast<uint64_t>(largeSize));
  ASSERT_EQ(extents.size(), 2u);
  EXPECT_LT(extents[0], kFirstOfSecondLayer);
  EXPECT_EQ(extents[1], kFirstOfSecondLayer);

  const CommandResult extracted = Extract7z(image, root / "by7z");
  ASSERT_EQ(extracted.exitCode, 0) << extracted.output;
  const CommandResult diff = DiffFolders(root / "source", root / "by7z");
  EXPECT_EQ(diff.exitCode, 0) << diff.output;
  ExpectKernelReads(image, root / "source", "");
}

}  // namespace

namespace {

// A later session on the same drive: the trailer carries the ECC blocks the drive remaps to the
// medium's anchor sectors, each holding the disc's recorded sectors around an anchor that names
// the sector it is remapped to.
TEST(SecondLayerImage, ALaterSessionsRemappedEccBlocksHoldTheAnchorOfTheirTarget) {
  constexpr int64_t kSessionStart = 6000;
  constexpr int64_t kCapacity = 40960;
  TemporaryFolder folder;
  const std::filesystem::path root(folder.Path());
  std::unique_ptr<SmallCompilation> compilation = SmallCompilation::Standard();
  TestRecorder recorder = LayerJumpDrive();
  recorder.sessionStart = static_cast<uint32_t>(kSessionStart);
  recorder.capacitySecond = kCapacity;
  // The layer break lies beyond this session's structures: nothing to split.
  recorder.propertyPairs[313] = {20479, 20480};
  TestGeneratorHost host;
  host.compilation = &compilation->compilation;
  RecorderList recorders;
  recorders.Add(&recorder);
  std::unique_ptr<CGenerator, GeneratorDeleter> generator(OpenGenerator());
  ERRMyList()->RemoveAll();
  ASSERT_EQ(generator->Prepare(nullptr, &host, 0, &recorders), 0);
  EXPECT_EQ(generator->GetTransferItem(0)->GetTrackCount(), 4u);
  const std::vector<std::pair<uint32_t, uint32_t>> reads = {
      {256, 16}, {(kCapacity - 257) / 16 * 16, 16}, {(kCapacity - 1) / 16 * 16, 16}};
  EXPECT_EQ(recorder.reads, reads);

  const std::filesystem::path image = root / "image.udf";
  ASSERT_GT(WriteImageChain(generator->GetTransferItem(0), image), 0);
  std::ifstream in(image, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  // Each target's ECC block: the recorded sectors, but the target's own block an anchor whose tag
  // location is the target.
  for (const int64_t target : {int64_t{256}, kCapacity - 257, kCapacity - 1}) {
    SCOPED_TRACE(target);
    const int64_t first = target - target % 16;
    bool found = false;
    for (size_t at = 0; !found && at + 16 * kBlock <= bytes.size(); at += kBlock) {
      const uint8_t* ecc = bytes.data() + at;
      bool matches = true;
      for (int64_t index = 0; matches && index < 16; ++index) {
        const uint8_t* block = ecc + index * kBlock;
        if (first + index == target) {
          uint16_t tag = 0;
          uint32_t location = 0;
          std::memcpy(&tag, block, 2);
          std::memcpy(&location, block + 12, 4);
          matches = tag == 2 && location == static_cast<uint32_t>(target);
        } else {
          const uint8_t expected = TestRecorder::SectorByte(static_cast<uint32_t>(first + index));
          matches = std::all_of(block, block + kBlock, [&](uint8_t b) { return b == expected; });
        }
      }
      found = matches;
    }
    EXPECT_TRUE(found);
  }
}

TEST(SecondLayerImage, ALaterSessionWhoseRecordedEccBlockCannotBeReadIsNotMade) {
  std::unique_ptr<SmallCompilation> compilation = SmallCompilation::Standard();
  TestRecorder recorder = LayerJumpDrive();
  recorder.sessionStart = 6000;
  recorder.capacitySecond = 40960;
  recorder.propertyPairs[313] = {20479, 20480};
  recorder.readAnswer = -3;
  TestGeneratorHost host;
  host.compilation = &compilation->compilation;
  RecorderList recorders;
  recorders.Add(&recorder);
  std::unique_ptr<CGenerator, GeneratorDeleter> generator(OpenGenerator());
  ERRMyList()->RemoveAll();
  EXPECT_NE(generator->Prepare(nullptr, &host, 0, &recorders), 0);
}

}  // namespace
