#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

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
  if (std::optional<CommandResult> listing = KernelRead(image, "udf")) {
    const std::optional<CommandResult> expected = KernelRead(root / "source");
    ASSERT_TRUE(expected);
    EXPECT_EQ(listing->exitCode, 0) << listing->output;
    EXPECT_EQ(listing->output, expected->output);
  }
}

}  // namespace
