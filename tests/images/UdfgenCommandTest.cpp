/*
 * Runs the udfgen program as a child process and judges it from outside: by its exit code, by the
 * text it prints, and by whether independent readers get the source files back out of the image.
 * Successful runs go through ExpectReadersAccept, which compares the extracted trees with the
 * source folder as it stands at that moment. A test that adds something the image must not hold
 * therefore deletes it between the run and that comparison. Tests of refused runs look at what is
 * left on disk and tell a failed run (exit code 1) from a bad command line (2).
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/HostTestFolders.h"
#include "images/SampleSourceFolder.h"
#include "support/ImageReaders.h"
#include "support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

// udfgen run as a user runs it, with both output streams; a minute is far more than any of these
// images takes, and a run that waits on a FIFO must not stall the suite.
CommandResult Udfgen(const std::string& arguments) {
  // When the minute is up, timeout exits with 124, so a hanging run fails the exit code checks.
  // The arguments go into the shell line as they are; callers must quote paths themselves.
  return RunCommand("timeout 60 " + ShellQuote(UDFGEN_COMMAND) + " " + arguments);
}

bool Mentions(const CommandResult& result, const std::string& text) {
  return result.output.find(text) != std::string::npos;
}

// Looks at the direct entries of the folder only, so a caller must pass the very folder that would
// hold the image.
std::vector<std::string> TemporaryImagesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().find(".udfgen-") != std::string::npos) names.push_back(entry.path());
  }
  return names;
}

// GoogleTest builds a new fixture object for each test, so no test sees the source folder or image
// of another.
class UdfgenCommand : public ::testing::Test {
 protected:
  UdfgenCommand() : m_root(m_folder.Path()) {}

  // Only names the path; a test must create the folder itself. The last part, "source", is also
  // the volume label that the revision test expects.
  fs::path Source() const { return m_root / "source"; }
  fs::path Image() const { return m_root / "image.udf"; }

  // Each value other than kAllReaders leaves out one reader; 7z and udfinfo look at the image in
  // every case.
  enum Readers { kAllReaders, kWithoutKernel, kWithoutUdfread };

  // The image read back by every reader that can read it: the kernel's driver takes two seconds
  // and is left out where it adds nothing; libudfread does not join surrogate pairs.
  void ExpectReadersAccept(const fs::path& image, Readers readers = kAllReaders) {
    const CommandResult info = RunUdfinfo(image);
    EXPECT_TRUE(UdfinfoAccepts(info)) << info.output;
    // Both functions have the same type, so comparing the pointer tells which reader the loop is
    // at.
    for (auto extract : {&Extract7z, &ExtractUdfread}) {
      if (extract == &ExtractUdfread && readers == kWithoutUdfread) continue;
      const fs::path target = m_root / (extract == &Extract7z ? "by7z" : "byudfread");
      // Files of an earlier extraction would show up as differences.
      fs::remove_all(target);
      const CommandResult extracted = extract(image, target);
      // A failed ASSERT leaves only this helper, not the test that called it, so the caller's next
      // statements still run.
      ASSERT_EQ(extracted.exitCode, 0) << extracted.output;
      const CommandResult diff = DiffFolders(Source(), target);
      EXPECT_EQ(diff.exitCode, 0) << diff.output;
    }
    if (readers == kWithoutKernel) return;
    // Without a value from KernelRead this check is skipped. Otherwise the source folder is listed
    // the same way, and the two texts must be equal.
    if (std::optional<CommandResult> listing = KernelRead(image, "udf")) {
      const std::optional<CommandResult> expected = KernelRead(Source());
      ASSERT_TRUE(expected);
      EXPECT_EQ(listing->exitCode, 0) << listing->output;
      EXPECT_EQ(listing->output, expected->output);
    }
  }

  // Must stay declared before m_root: members are initialised in the order of declaration, and
  // m_root takes its value from this one.
  TemporaryFolder m_folder;
  fs::path m_root;
};

class UdfgenRevision : public UdfgenCommand, public ::testing::WithParamInterface<const char*> {};

TEST_P(UdfgenRevision, MakesAnImageThatTheReadersAccept) {
  MakeSampleFolder(Source());
  const CommandResult made = Udfgen("--revision " + std::string(GetParam()) + " " + ShellQuote(Source()) + " -o " +
                                    ShellQuote(Image()));
  ASSERT_EQ(made.exitCode, 0) << made.output;
  // The counts are those of MakeSampleFolder; a file or folder added there changes this text.
  EXPECT_TRUE(Mentions(made, "udfgen: wrote " + Image().string() + ": 6 files, 8 folders")) << made.output;
  ExpectReadersAccept(Image());
  const CommandResult info = RunUdfinfo(Image());
  EXPECT_TRUE(Mentions(info, "udfwriterev=" + std::string(GetParam()))) << info.output;
  // The run sets no label, so the name of the source folder is expected as the label.
  EXPECT_TRUE(Mentions(info, "label=source")) << info.output;
}

INSTANTIATE_TEST_SUITE_P(Revisions, UdfgenRevision, ::testing::Values("1.02", "1.50", "2.00", "2.01", "2.50", "2.60"),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so "1.02" becomes "Udf102".
                           std::string name = std::string("Udf") + info.param;
                           std::erase(name, '.');
                           return name;
                         });

struct MediumCase {
  // Serves both as the value of --medium and as the base of the test's name.
  const char* name;
  // Blocks of the medium when the image spans it (its trailer at the medium's end), else 0.
  uint64_t spannedBlocks;
};

class UdfgenMedium : public UdfgenCommand, public ::testing::WithParamInterface<MediumCase> {};

TEST_P(UdfgenMedium, LaysTheImageOutForTheMedium) {
  MakeSampleFolder(Source());
  const CommandResult made = Udfgen("--dump --medium " + std::string(GetParam().name) + " " + ShellQuote(Source()) +
                                    " -o " + ShellQuote(Image()));
  ASSERT_EQ(made.exitCode, 0) << made.output;
  // The division rounds down, so the remainder is checked on its own in the next line. For dvd+rw,
  // 2295104 blocks mean a file of exactly 4700372992 bytes.
  const uint64_t imageBlocks = fs::file_size(Image()) / 2048;
  EXPECT_EQ(fs::file_size(Image()) % 2048, 0u);
  // A zero skips only this size check; the reader checks below still apply.
  if (GetParam().spannedBlocks) {
    EXPECT_EQ(imageBlocks, GetParam().spannedBlocks);
  }
  const size_t capacity = made.output.find("Total Capacity: ");
  ASSERT_NE(capacity, std::string::npos) << made.output;
  // Only for the "file" medium is the printed capacity expected to equal the image's own size.
  if (std::string(GetParam().name) == "file") {
    // 16 is the length of "Total Capacity: "; stoull then stops at the first character that is no
    // digit.
    EXPECT_EQ(std::stoull(made.output.substr(capacity + 16)), imageBlocks);
  }
  ExpectReadersAccept(Image());
}

INSTANTIATE_TEST_SUITE_P(Media, UdfgenMedium,
                         ::testing::Values(MediumCase{"dvd-r", 0}, MediumCase{"dvd+rw", 2295104},
                                           MediumCase{"dvd-ram", 2236704}, MediumCase{"dvd+r-dl", 0},
                                           MediumCase{"cd-r", 0}, MediumCase{"bd-r", 0},
                                           MediumCase{"bd-re", 12219392}, MediumCase{"file", 0}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           // Turns "dvd+rw" into "dvd_rw". Names must stay distinct afterwards: a
                           // case "dvd+r" would become "dvd_r", which "dvd-r" already uses.
                           std::ranges::replace_if(name, [](char c) { return c < 'a' || c > 'z'; }, '_');
                           return name;
                         });

class UdfgenSpecialMode : public UdfgenCommand, public ::testing::WithParamInterface<const char*> {};

TEST_P(UdfgenSpecialMode, MakesAnImageThatTheReadersAccept) {
  MakeSampleFolder(Source());
  const CommandResult made = Udfgen("--special-mode " + std::string(GetParam()) + " " + ShellQuote(Source()) +
                                    " -o " + ShellQuote(Image()));
  ASSERT_EQ(made.exitCode, 0) << made.output;
  ExpectReadersAccept(Image());
}

// With no name function given, GoogleTest numbers these tests from 0 to 3 in this order.
INSTANTIATE_TEST_SUITE_P(SpecialModes, UdfgenSpecialMode,
                         ::testing::Values("DVDPlusVR", "DVDMinusVR", "BD_VIDEO", "HDDVDVideoVR"));

TEST_F(UdfgenCommand, NamesBeyondTheBasicPlaneKeepTheirCharacters) {
  // Both symbols lie above U+FFFF and need two UTF-16 units; U+1D11E, for one, becomes D834 DD1E.
  // One stands in a folder name and one in a file name, so both kinds of entry are covered.
  WriteSourceFile(Source() / "clef 𝄞" / "🎵 notes.txt", "notes\n", 1450000000);
  const CommandResult made = Udfgen(ShellQuote(Source()) + " -o " + ShellQuote(Image()));
  ASSERT_EQ(made.exitCode, 0) << made.output;
  ExpectReadersAccept(Image(), kWithoutUdfread);
}

TEST_F(UdfgenCommand, AFifoIsSkippedWithAWarningInsteadOfBeingRead) {
  MakeSampleFolder(Source());
  // Opening a FIFO for reading blocks while nobody writes to it, so a run that tried would end at
  // the time limit.
  MakeFifo((Source() / "fifo").string());
  const CommandResult made = Udfgen(ShellQuote(Source()) + " -o " + ShellQuote(Image()));
  ASSERT_EQ(made.exitCode, 0) << made.output;
  EXPECT_TRUE(Mentions(made, "udfgen: warning: skipping " + Source().string() + "/fifo: a FIFO is not a regular file"))
      << made.output;
  fs::remove(Source() / "fifo");
  ExpectReadersAccept(Image(), kWithoutKernel);
}

TEST_F(UdfgenCommand, LinksOutOfTheFolderAreNotFollowed) {
  MakeSampleFolder(Source());
  // One link leads to a file and sits at the top, the other leads to a folder and sits one level
  // down, so both kinds and depths are covered.
  MakeLink("/etc/passwd", (Source() / "passwd").string());
  MakeLink("/etc", (Source() / "data" / "etc").string());
  const CommandResult made = Udfgen(ShellQuote(Source()) + " -o " + ShellQuote(Image()));
  ASSERT_EQ(made.exitCode, 0) << made.output;
  EXPECT_TRUE(Mentions(made, "udfgen: warning: skipping symbolic link " + Source().string() + "/passwd -> /etc/passwd"))
      << made.output;
  EXPECT_TRUE(Mentions(made, "skipping symbolic link " + Source().string() + "/data/etc -> /etc")) << made.output;
  // Removing a symbolic link deletes the link itself and leaves its target alone.
  fs::remove(Source() / "passwd");
  fs::remove(Source() / "data" / "etc");
  ExpectReadersAccept(Image(), kWithoutKernel);
}

TEST_F(UdfgenCommand, AnImageInsideTheSourceFolderIsRefused) {
  MakeSampleFolder(Source());
  // The image lies one folder below the source, so comparing its parent folder with the source
  // folder would not be enough to notice it.
  const fs::path inside = Source() / "data" / "image.udf";
  const CommandResult made = Udfgen(ShellQuote(Source()) + " -o " + ShellQuote(inside));
  EXPECT_EQ(made.exitCode, 1) << made.output;
  EXPECT_TRUE(Mentions(made, "udfgen: error: the image " + inside.string() + " would lie inside the source folder " +
                                 Source().string()))
      << made.output;
  EXPECT_FALSE(fs::exists(inside));
  EXPECT_TRUE(TemporaryImagesIn(Source() / "data").empty());
}

// Root reads any file; without the two capabilities that let it, file modes count for it too.
TEST_F(UdfgenCommand, AFileThatCannotBeReadIsNamedAndFailsTheRun) {
  if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "setpriv (util-linux) is not installed";
  MakeSampleFolder(Source());
  WriteSourceFile(Source() / "data" / "secret.txt", "secret", 1400000000);
  ASSERT_EQ(chmod((Source() / "data" / "secret.txt").c_str(), 0), 0);
  // An image already in place must survive a failed run byte for byte, which is checked at the
  // end.
  WriteFileBytes(Image().string(), "an earlier image");
  // Udfgen() does not fit here because setpriv has to come first, so that timeout and udfgen both
  // inherit the reduced rights. For root, a newly executed program gets its capabilities from the
  // inheritable and the bounding set together, so both must lose them.
  const CommandResult made = RunCommand(
      "setpriv --inh-caps=-dac_override,-dac_read_search --bounding-set=-dac_override,-dac_read_search timeout 60 " +
      ShellQuote(UDFGEN_COMMAND) + " " + ShellQuote(Source()) + " -o " + ShellQuote(Image()));
  EXPECT_EQ(made.exitCode, 1) << made.output;
  EXPECT_TRUE(Mentions(made, "udfgen: error: cannot read " + Source().string() + "/data/secret.txt: Permission denied"))
      << made.output;
  EXPECT_TRUE(Mentions(made, "udfgen: error: no image written")) << made.output;
  EXPECT_EQ(ReadFileBytes(Image().string()), "an earlier image");
  EXPECT_TRUE(TemporaryImagesIn(m_root).empty());
}

// Sparse files: the layout is refused long before a byte of them would be read.
TEST_F(UdfgenCommand, AFolderLargerThanTheMediumIsRefused) {
  fs::create_directories(Source());
  // Each file of 400 MiB would fit on the 702.8 MiB medium; only their sum of 800 MiB does not.
  // This sets the case apart from the single oversized file below.
  for (const char* name : {"one.bin", "two.bin"}) {
    WriteFileBytes((Source() / name).string(), "");
    fs::resize_file(Source() / name, 400u << 20);
  }
  const CommandResult made = Udfgen("--medium cd-r " + ShellQuote(Source()) + " -o " + ShellQuote(Image()));
  EXPECT_EQ(made.exitCode, 1) << made.output;
  EXPECT_TRUE(Mentions(made, "udfgen: error: Not enough capacity for the file system")) << made.output;
  EXPECT_TRUE(Mentions(made, "udfgen: error: the folder (2 files, 800.0 MiB of data) does not fit on the cd-r medium "
                             "(359849 blocks (702.8 MiB)); choose a larger one with --medium"))
      << made.output;
  EXPECT_FALSE(fs::exists(Image()));
  EXPECT_TRUE(TemporaryImagesIn(m_root).empty());
}

TEST_F(UdfgenCommand, AFileLargerThanTheMediumIsNamed) {
  fs::create_directories(Source() / "videos");
  WriteFileBytes((Source() / "videos" / "huge.bin").string(), "");
  // 800 MiB are 409600 blocks of 2048 bytes, more than the 359849 of a cd-r, so this file alone is
  // too large and the message must give its path relative to the source folder.
  fs::resize_file(Source() / "videos" / "huge.bin", 800u << 20);
  const CommandResult made = Udfgen("--medium cd-r " + ShellQuote(Source()) + " -o " + ShellQuote(Image()));
  EXPECT_EQ(made.exitCode, 1) << made.output;
  EXPECT_TRUE(Mentions(made, "udfgen: error: UDF creator: the data item \"videos/huge.bin\" does not fit on the medium."))
      << made.output;
  EXPECT_FALSE(Mentions(made, "Internal error")) << made.output;
  EXPECT_FALSE(fs::exists(Image()));
}

// Near a process or cgroup limit the system refuses threads. A helper that cannot start leaves
// its share of the work to the threads that did; a run that cannot go on at all says so and
// leaves nothing behind, instead of aborting.
TEST_F(UdfgenCommand, ThreadsTheSystemRefusesNeitherAbortTheRunNorLoseFiles) {
  MakeSampleFolder(Source());
  // The two variables stand before timeout, so it hands them on to udfgen. The mode is not quoted
  // and must be a plain word.
  const auto refusingThreads = [&](const std::string& mode) {
    return RunCommand("UDFGEN_FAIL_THREAD_STARTS=" + mode + " LD_PRELOAD=" + ShellQuote(FAILING_THREAD_START) +
                      " timeout 60 " + ShellQuote(UDFGEN_COMMAND) + " " + ShellQuote(Source()) + " -o " +
                      ShellQuote(Image()));
  };
  const CommandResult firstRefused = refusingThreads("first");
  ASSERT_EQ(firstRefused.exitCode, 0) << firstRefused.output;
  ExpectReadersAccept(Image(), kWithoutKernel);

  // Without this the image of the first run would still be there and the check below could not
  // show that the second wrote none.
  fs::remove(Image());
  const CommandResult allRefused = refusingThreads("all");
  EXPECT_EQ(allRefused.exitCode, 1) << allRefused.output;
  EXPECT_TRUE(Mentions(allRefused, "udfgen: error: no image written")) << allRefused.output;
  EXPECT_FALSE(fs::exists(Image()));
  EXPECT_TRUE(TemporaryImagesIn(m_root).empty());
}

TEST_F(UdfgenCommand, ABadCommandLineSaysWhatIsWrongAndExitsWithTwo) {
  // The source folder is never created in this test, so the answer has to come from the options
  // before the folder is looked at.
  const CommandResult made = Udfgen("--revision 3.00 " + ShellQuote(Source()) + " -o " + ShellQuote(Image()));
  EXPECT_EQ(made.exitCode, 2);
  // Compares the whole output, so one extra line fails the test.
  EXPECT_EQ(made.output,
            "udfgen: --revision: unknown value '3.00' (expected one of 1.02, 1.50, 2.00, 2.01, 2.50, 2.60)\n"
            "Try 'udfgen --help' for more information.\n");
  const CommandResult help = Udfgen("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(Mentions(help, "Usage: udfgen [OPTIONS] SOURCE-FOLDER -o IMAGE")) << help.output;
  // A missing source folder is a failed run, not a usage error, hence 1 and not 2.
  const CommandResult missing = Udfgen(ShellQuote(m_root / "nothing") + " -o " + ShellQuote(Image()));
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_TRUE(Mentions(missing, "udfgen: error: cannot read the source folder " + (m_root / "nothing").string() +
                                    ": No such file or directory"))
      << missing.output;
}

}  // namespace
