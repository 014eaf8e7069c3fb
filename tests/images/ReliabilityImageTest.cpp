/*
 * Makes an image with reliability data through the generator, checks it with outside readers, then
 * recomputes its packets from the parity stored in it. The generator runs in a fixed order:
 * Prepare, SetUpSecurity, then writing the first transfer item to a file. From there on the test
 * works on the file's bytes alone, without asking the generator where anything lies.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/ImageChainWriter.h"
#include "support/ImageReaders.h"
#include "support/ReliabilityReader.h"
#include "support/SmallCompilation.h"
#include "support/TemporaryFolder.h"
#include "support/TestGeneratorHost.h"
#include "udfgen/OpenGenerator.h"
#include "vexaerr/CVexaErrorList.h"

namespace {

using namespace reliability_reader;


Bytes ReadAll(const std::filesystem::path& path) {
  // A file that cannot be opened gives empty bytes, not an error.
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// OpenGenerator hands out a raw pointer that the test has to delete; this lets a unique_ptr do it
// when an assertion returns early.
struct GeneratorDeleter {
  void operator()(CGenerator* generator) const { delete generator; }
};

// A technology image of the standard folder and 3 MiB more, with reliability data sized by a
// factor of 1.8: what the image leaves of 1.8 times its file data, in parity groups.
TEST(ReliabilityImage, EveryDamagedPacketIsRebuiltFromTheImagesOwnMapAndParity) {
  TemporaryFolder folder;
  std::unique_ptr<SmallCompilation> made = SmallCompilation::Standard();
  // The 5 bytes beyond 3 MiB make the file end inside a block.
  CompilationTestItem* large = made->AddFile(made->dataFolder, L"large.bin", 3 * 1024 * 1024 + 5);
  large->SetKVLDigestFlag(1);
  TestCompilation& compilation = made->compilation;
  compilation.technologyEnabled = true;
  compilation.technologySettings.reliabilityRequested = 1;
  compilation.technologySettings.hasReliabilityFactor = 1;
  compilation.technologySettings.reliabilityFactor = 1.8;
  const std::filesystem::path root(folder.Path());
  made->WriteTo(root / "source");
  TestGeneratorHost host;
  host.compilation = &compilation;
  RecorderList recorders;
  ERRMyList()->RemoveAll();
  std::unique_ptr<CGenerator, GeneratorDeleter> generator(OpenGenerator());
  ASSERT_EQ(generator->Prepare(nullptr, &host, 0, &recorders), 0);
  ASSERT_EQ(generator->SetUpSecurity(), 0);
  const std::filesystem::path imagePath = root / "image.udf";
  ASSERT_GT(WriteImageChain(generator->GetTransferItem(0), imagePath), 0);

  const CommandResult info = RunUdfinfo(imagePath);
  EXPECT_TRUE(UdfinfoAccepts(info)) << info.output;
  const CommandResult extracted = Extract7z(imagePath, root / "by7z");
  ASSERT_EQ(extracted.exitCode, 0) << extracted.output;
  EXPECT_EQ(ReadAll(root / "by7z" / "data" / "large.bin"),
            ReadAll(root / "source" / "data" / "large.bin"));

  if (std::optional<CommandResult> listing = KernelRead(imagePath, "udf")) {
    const std::optional<CommandResult> expected = KernelRead(root / "source");
    ASSERT_TRUE(expected);
    EXPECT_EQ(listing->exitCode, 0) << listing->output;
    EXPECT_EQ(listing->output, expected->output);
  }

  const Bytes image = ReadAll(imagePath);
  const Reliability reliability = ReadReliability(image);
  // Without rows the loops at the end would pass having compared nothing.
  ASSERT_GT(reliability.rowCount, 0u);
  EXPECT_EQ(reliability.flags, 0) << "parity groups, not copies";
  EXPECT_TRUE(MirrorEqualsMap(image, reliability));
  // The packet size is worked out from the image, and 0 means that none fits; the loops below
  // cannot run with that.
  const size_t packet = ParityPacketSize(image, reliability);
  ASSERT_NE(packet, 0u) << "no packet size makes the parity hold";
  for (const Row& row : reliability.rows) {
    for (uint64_t member : row.members) {
      // The image itself is never damaged: each member is treated as lost in turn, computed again
      // from its row and compared with the packet still in place. The first mismatch ends the
      // test.
      ASSERT_EQ(Rebuilt(image, row, packet, member), Packet(image, member, packet)) << "packet " << member;
    }
  }
}

}  // namespace
