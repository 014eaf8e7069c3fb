/*
 * Runs the udfgen command on one varied folder for each pairing of UDF revision and medium, then
 * has several independent readers read the image back. Each case builds its own source in a
 * temporary folder, so cases share no files. The image must be made before any reader can run, so
 * a failed command ends the case, while most later mismatches are recorded and the next reader
 * still gets its turn.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/ImageReaders.h"
#include "support/RichFolder.h"
#include "support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

struct MatrixCase {
  // Becomes the last part of the test's name, where the framework accepts only letters, digits and
  // underscores; the dots and plus signs of the other fields could not stand there.
  const char* name;
  // Revision and medium go into the shell command unquoted, so they must hold no spaces or shell
  // characters.
  const char* revision;
  const char* medium;
  bool largeSparseFile;
};

class GeneratorMatrixImage : public ::testing::TestWithParam<MatrixCase> {};

TEST_P(GeneratorMatrixImage, ReadersNoOneHereWroteReadTheFolderBack) {
  const MatrixCase& c = GetParam();
  TemporaryFolder folder;
  const fs::path root(folder.Path());
  const fs::path source = root / "source";
  // Creating this object fills the source folder, so it must come before the command that reads
  // it.
  RichFolder rich(source, c.largeSparseFile);
  const fs::path image = root / "image.udf";

  const CommandResult made = RunCommand(ShellQuote(UDFGEN_COMMAND) + " --quiet --revision " + c.revision +
                                        " --medium " + c.medium + " -o " + ShellQuote(image) + " " + ShellQuote(source));
  ASSERT_EQ(made.exitCode, 0) << made.output;

  const CommandResult info = RunUdfinfo(image);
  EXPECT_TRUE(UdfinfoAccepts(info)) << info.output;
  const CommandResult by7z = Extract7z(image, root / "by7z");
  ASSERT_EQ(by7z.exitCode, 0) << by7z.output;
  const CommandResult diff7z = DiffFolders(source, root / "by7z");
  EXPECT_EQ(diff7z.exitCode, 0) << diff7z.output;
  // libudfread spells characters above U+FFFF in CESU-8, which no other reader does; the others
  // cover that name, and libudfread checks the rest byte for byte.
  const CommandResult byUdfread = ExtractUdfread(image, root / "byudfread");
  EXPECT_EQ(byUdfread.exitCode, 0) << byUdfread.output;
  // The pattern is in single quotes so that diff gets it rather than the shell expanding it; diff
  // matches it against base names at every depth.
  const CommandResult diffUdfread = RunCommand("diff -r -x '*smile.txt' " + ShellQuote(source) + " " +
                                               ShellQuote(root / "byudfread"));
  EXPECT_EQ(diffUdfread.exitCode, 0) << diffUdfread.output;
  // An empty result means no kernel listing was made, and the case then rests on the other
  // readers.
  if (std::optional<CommandResult> listing = KernelRead(image, "udf")) {
    const std::optional<CommandResult> expected = KernelRead(source);
    ASSERT_TRUE(expected);
    EXPECT_EQ(listing->exitCode, 0) << listing->output;
    EXPECT_EQ(listing->output, expected->output);
  }
}

INSTANTIATE_TEST_SUITE_P(
    RevisionsAndMedia, GeneratorMatrixImage,
    ::testing::Values(MatrixCase{"Udf102Dvd", "1.02", "dvd+r", false}, MatrixCase{"Udf102Bd", "1.02", "bd-r", false},
                      MatrixCase{"Udf150Dvd", "1.50", "dvd+r", false}, MatrixCase{"Udf150Bd", "1.50", "bd-r", false},
                      MatrixCase{"Udf200Dvd", "2.00", "dvd+r", false}, MatrixCase{"Udf200Bd", "2.00", "bd-r", false},
                      MatrixCase{"Udf201Dvd", "2.01", "dvd+r", true}, MatrixCase{"Udf201Bd", "2.01", "bd-r", false},
                      MatrixCase{"Udf250Dvd", "2.50", "dvd+r", false}, MatrixCase{"Udf250Bd", "2.50", "bd-r", false},
                      MatrixCase{"Udf260Dvd", "2.60", "dvd+r", false}, MatrixCase{"Udf260Bd", "2.60", "bd-r", true}),
    [](const ::testing::TestParamInfo<MatrixCase>& info) { return std::string(info.param.name); });

}  // namespace
