/*
 * Makes a UDF image with genisoimage from a folder of two files and sends it through each reader
 * helper. As the image does not come from the generator, a failure here points at a helper or an
 * installed tool.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "support/ImageReaders.h"
#include "support/TemporaryFolder.h"

namespace {

// The readers themselves, over an image that another producer made: a reader that cannot read
// a sound image would make every image test meaningless.
TEST(ImageReaders, ReadASoundImageOfAnotherProducer) {
  TemporaryFolder folder;
  const std::filesystem::path root(folder.Path());
  std::filesystem::path source = root / "source";
  std::filesystem::create_directories(source / "sub");
  std::ofstream(source / "a.txt") << "hello\n";
  std::ofstream(source / "sub" / "b.txt") << "world\n";
  std::filesystem::path image = root / "other.iso";
  CommandResult made = RunCommand("genisoimage -quiet -udf -o " + ShellQuote(image) + " " + ShellQuote(source));
  ASSERT_EQ(made.exitCode, 0) << made.output;

  CommandResult info = RunUdfinfo(image);
  EXPECT_TRUE(UdfinfoAccepts(info)) << info.output;
  // Both extractors share one signature, so the loop runs over their addresses and picks the
  // target by comparing them. Separate targets keep files of the first extraction from covering
  // for ones the second missed.
  for (auto extract : {&Extract7z, &ExtractUdfread}) {
    std::filesystem::path target = root / (extract == &Extract7z ? "by7z" : "byudfread");
    CommandResult extracted = extract(image, target);
    ASSERT_EQ(extracted.exitCode, 0) << extracted.output;
    CommandResult diff = DiffFolders(source, target);
    EXPECT_EQ(diff.exitCode, 0) << diff.output;
  }
  if (std::optional<CommandResult> listing = KernelRead(image, "udf")) {
    std::optional<CommandResult> expected = KernelRead(source);
    ASSERT_TRUE(expected);
    EXPECT_EQ(listing->exitCode, 0) << listing->output;
    EXPECT_EQ(listing->output, expected->output);
  }
}

}  // namespace
