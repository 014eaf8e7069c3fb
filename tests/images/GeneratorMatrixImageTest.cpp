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
#include "support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr time_t kFileTime = 1700000000;

// A folder that exercises what users put on discs: names in many scripts and of every length a
// UDF name can hold, a deep tree, empty files and folders, sizes around the block size and,
// where asked, a sparse file large enough that its data needs several extents.
class RichFolder {
 public:
  RichFolder(const fs::path& root, bool withLargeSparseFile) : m_root(root) {
    for (const char* name : {"Résumé café.txt", "Zażółć gęślą jaźń.txt", "日本語のファイル名.txt",
                             "😀 smile.txt", "a", "Ελληνικά και русский.txt"}) {
      File(name, 777);
    }
    File(std::string(254, 'n'), 10);             // the longest 8-bit name: 254 characters
    std::string longWide;
    for (int i = 0; i < 127; ++i) longWide += "ł";  // the longest 16-bit name: 127 characters
    File(longWide, 11);
    fs::path deep = "deep";
    for (int level = 1; level <= 10; ++level) deep /= "level" + std::to_string(level);
    File((deep / "leaf.txt").string(), 5);
    fs::create_directories(m_root / "empty folder");
    for (int64_t size : {0, 1, 2047, 2048, 2049, 1024 * 1024 + 1}) File("sizes/" + std::to_string(size) + ".bin", size);
    if (withLargeSparseFile) Sparse("large/sparse.bin", (int64_t{3} << 29) + 12345);  // 1.5 GiB and a bit
  }

 private:
  void File(const std::string& relative, int64_t size) {
    const fs::path path = m_root / relative;
    fs::create_directories(path.parent_path());
    {
      std::ofstream out(path, std::ios::binary);
      for (int64_t offset = 0; offset < size; ++offset) out.put(static_cast<char>(offset * 7 + offset / 509 + 1));
    }
    SetTime(path);
  }

  void Sparse(const std::string& relative, int64_t size) {
    const fs::path path = m_root / relative;
    fs::create_directories(path.parent_path());
    const int descriptor = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(descriptor, 0);
    // Some data at the start, in the middle and at the end, so that misplaced extents show.
    for (int64_t at : {int64_t{0}, size / 2, size - 4096}) {
      std::vector<char> bytes(4096, static_cast<char>(0x40 + at % 61));
      ASSERT_EQ(pwrite(descriptor, bytes.data(), bytes.size(), at), static_cast<ssize_t>(bytes.size()));
    }
    ASSERT_EQ(ftruncate(descriptor, size), 0);
    close(descriptor);
    SetTime(path);
  }

  static void SetTime(const fs::path& path) {
    const timespec times[2] = {{kFileTime, 0}, {kFileTime, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
  }

  fs::path m_root;
};

struct MatrixCase {
  const char* name;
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
  const CommandResult diffUdfread = RunCommand("diff -r -x '*smile.txt' " + ShellQuote(source) + " " +
                                               ShellQuote(root / "byudfread"));
  EXPECT_EQ(diffUdfread.exitCode, 0) << diffUdfread.output;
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
