/*
 * Builds a sample compilation with the UDF creator under several settings, writes the result to an
 * image file and checks it with outside readers. Both tests give all items one fixed time, run the
 * creator and create an empty image that FileReceiver then fills: one test writes the whole
 * composite from offset 0, the other writes each structure group at the position the composer gave
 * it. Both end in ExpectReadersFind, which writes the same items to a plain folder and compares
 * what the readers return with it.
 */
#include <gtest/gtest.h>

#include <sys/time.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/CreatorRun.h"
#include "support/ImageReaders.h"
#include "support/SampleCompilation.h"
#include "support/TemporaryFolder.h"
#include "udf/creator/Compose.h"
#include "udf/model/IDataReceiver.h"
#include "vexaerr/DiscMediaType.h"

namespace {

namespace fs = std::filesystem;

// Used both for the items that go into the image and for the files of the source folder, so that
// the two sides carry the same time.
constexpr std::time_t kFileTime = 1400000000;

// Writes from a byte offset of the image file on, leaving what lies elsewhere as it is.
class FileReceiver : public udf::IDataReceiver {
 public:
  // Opening for input and output keeps the present contents but fails when the file does not
  // exist, so the tests create an empty image first.
  explicit FileReceiver(const fs::path& path, int64_t offset = 0)
      : m_file(path, std::ios::binary | std::ios::in | std::ios::out) {
    m_file.seekp(offset);
  }
  bool Receive(const void* data, int64_t length) override {
    m_file.write(static_cast<const char*>(data), length);
    return m_file.good();
  }

 private:
  std::fstream m_file;
};

// Takes each wide character as a whole code point, which needs a 32-bit wchar_t as on Linux; a
// surrogate half would be encoded by itself in three bytes.
std::string Utf8(const std::wstring& text) {
  std::string bytes;
  for (wchar_t character : text) {
    const auto code = static_cast<uint32_t>(character);
    if (code < 0x80) {
      bytes += static_cast<char>(code);
    } else if (code < 0x800) {
      // For example, 0xE9 gives 0xC0 | 3 = 0xC3 and then 0x80 | 0x29 = 0xA9.
      bytes += static_cast<char>(0xC0 | code >> 6);
      bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      bytes += static_cast<char>(0xE0 | code >> 12);
      bytes += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      bytes += static_cast<char>(0xF0 | code >> 18);
      bytes += static_cast<char>(0x80 | (code >> 12 & 0x3F));
      bytes += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      bytes += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return bytes;
}

// libudfread turns each half of a surrogate pair into three bytes of its own (CESU-8); the
// image holds the pair, as the kernel and 7-Zip read it. Names are put back into UTF-8 here.
std::string FromCesu8(const std::string& name) {
  std::string utf8;
  for (size_t i = 0; i < name.size(); ++i) {
    // The cast to unsigned matters where char is signed: 0xED would otherwise be negative and
    // match none of the constants below.
    const auto byte = [&](size_t at) { return static_cast<uint8_t>(name[at]); };
    // Six bytes must remain. ED A0..AF starts a high half (D800 to DBFF) and ED B0..BF a low half
    // (DC00 to DFFF); anything else is copied byte by byte, so plain UTF-8 comes out unchanged.
    const bool pair = i + 5 < name.size() && byte(i) == 0xED && (byte(i + 1) & 0xF0) == 0xA0 &&
                      byte(i + 3) == 0xED && (byte(i + 4) & 0xF0) == 0xB0;
    if (!pair) {
      utf8 += name[i];
      continue;
    }
    // For example, ED A0 BD ED B8 80 gives high D83D and low DE00, which join to 0x10000 + (0x3D
    // << 10) + 0x200 = 0x1F600, written as F0 9F 98 80.
    const uint32_t high = 0xD000 | (byte(i + 1) & 0x3F) << 6 | (byte(i + 2) & 0x3F);
    const uint32_t low = 0xD000 | (byte(i + 4) & 0x3F) << 6 | (byte(i + 5) & 0x3F);
    utf8 += Utf8(std::wstring(1, static_cast<wchar_t>(0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00))));
    // The loop's own increment adds the sixth byte.
    i += 5;
  }
  return utf8;
}

void NormaliseCesu8Names(const fs::path& folder) {
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    // The contents go first, while the folder still has the name that entry.path() holds; renaming
    // the folder before that would leave the path pointing nowhere.
    if (entry.is_directory()) NormaliseCesu8Names(entry.path());
    const std::string name = entry.path().filename().string();
    if (FromCesu8(name) != name) fs::rename(entry.path(), folder / FromCesu8(name));
  }
}

// The compilation's files on disk, with the items' data and time, for the readers' output to be
// compared with.
void WriteSourceFolder(const fs::path& folder, CompilationTestItem& directory) {
  fs::create_directories(folder);
  for (CFileSystemItem* child : directory.children) {
    auto* item = dynamic_cast<CompilationTestItem*>(child);
    const fs::path path = folder / Utf8(item->displayName);
    if (item->folder) {
      WriteSourceFolder(path, *item);
      continue;
    }
    std::string bytes(static_cast<size_t>(item->size), '\0');
    for (size_t offset = 0; offset < bytes.size(); ++offset) {
      bytes[offset] = static_cast<char>(CompilationTestItem::DataByte(static_cast<int64_t>(offset)));
    }
    std::ofstream(path, std::ios::binary) << bytes;
    // The stream above is a temporary, closed at the end of its statement, so no later write can
    // replace the time set here. Only files get it; folders keep the time of their creation.
    const timeval times[2] = {{kFileTime, 0}, {kFileTime, 0}};
    utimes(path.c_str(), times);
  }
}

// Sets the same moment, as local time, on the folder and everything below it. Each child must be a
// CompilationTestItem, since the cast is dereferenced unchecked.
void SetTimes(CompilationTestItem& directory) {
  const std::time_t time = kFileTime;
  localtime_r(&time, &directory.time);
  for (CFileSystemItem* child : directory.children) SetTimes(*dynamic_cast<CompilationTestItem*>(child));
}

void ExpectReadersFind(SampleCompilation& compilation, const fs::path& root, const fs::path& image);

struct ImageCase {
  const char* name;
  CreatorSetting setting;
};

void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.name; }

class CreatorImage : public testing::TestWithParam<ImageCase> {};

// Readers that no one here wrote find the compilation's folders and files, byte for byte, in the
// regions the creator built, laid one after the other.
TEST_P(CreatorImage, ReadsBackTheCompilation) {
  SampleCompilation compilation;
  SetTimes(*compilation.root);
  CreatorRun run(GetParam().setting);
  ASSERT_TRUE(run.Create(compilation.root.get(), compilation.ListA()));
  TemporaryFolder folder;
  const fs::path root(folder.Path());
  const fs::path image = root / "image.udf";
  std::ofstream(image, std::ios::binary).flush();
  {
    // The receiver lives in its own block so that its stream is flushed and closed before the
    // readers open the image.
    FileReceiver receiver(image);
    udf::CFSStructureComposite* composed = run.Compose();
    ASSERT_TRUE(composed->Write(run.tree, receiver, CreatorRun::kBlock));
  }
  ExpectReadersFind(compilation, root, image);
}

// An ASSERT here leaves only this function, so when one extraction fails, the remaining readers
// are not tried.
void ExpectReadersFind(SampleCompilation& compilation, const fs::path& root, const fs::path& image) {
  const fs::path source = root / "source";
  WriteSourceFolder(source, *compilation.root);

  CommandResult info = RunUdfinfo(image);
  EXPECT_TRUE(UdfinfoAccepts(info)) << info.output;
  for (auto extract : {&Extract7z, &ExtractUdfread}) {
    const fs::path target = root / (extract == &Extract7z ? "by7z" : "byudfread");
    CommandResult extracted = extract(image, target);
    ASSERT_EQ(extracted.exitCode, 0) << extracted.output;
    if (extract == &ExtractUdfread) NormaliseCesu8Names(target);
    CommandResult diff = DiffFolders(source, target);
    EXPECT_EQ(diff.exitCode, 0) << diff.output;
  }
  // Without a result from KernelRead this comparison is skipped and the test rests on the other
  // readers.
  if (std::optional<CommandResult> listing = KernelRead(image, "udf")) {
    std::optional<CommandResult> expected = KernelRead(source);
    ASSERT_TRUE(expected);
    EXPECT_EQ(listing->exitCode, 0) << listing->output;
    EXPECT_EQ(listing->output, expected->output);
  }
}

// The layout composer puts the same regions into tracks; each structure group is written where
// the composer placed its first structure.
TEST_P(CreatorImage, ReadsBackTheComposedCompilation) {
  SampleCompilation compilation;
  SetTimes(*compilation.root);
  CreatorRun run(GetParam().setting);
  ASSERT_TRUE(run.Create(compilation.root.get(), compilation.ListA()));
  auto* fileSystem = new udf::CFSStructureComposite(&run.tree, L"UDF File System", &run.serialisationProgress);
  std::vector<udf::StructureGroup> groups;
  std::vector<udf::IFSStructureUDF*> regions;
  udf::Compose(fileSystem, &run.serialisationProgress, &run.tree, &run.tree, &run.parameters, nullptr,
               nullptr, &run.result, nullptr, &groups, &regions);
  // Comes before the first GetPosition call, whose answers decide where each group is written.
  ASSERT_TRUE(run.result.fixation->Fixate());
  TemporaryFolder folder;
  const fs::path root(folder.Path());
  const fs::path image = root / "image.udf";
  std::ofstream(image, std::ios::binary).flush();
  for (const udf::StructureGroup& group : groups) {
    // A group must not be empty, as its first structure gives the byte offset. The others follow
    // through the same receiver, each starting where the one before it ended.
    FileReceiver receiver(image, run.tree.GetPosition(group.structures.front()));
    for (udf::IFSStructureUDF* structure : group.structures) {
      ASSERT_TRUE(structure->Write(run.tree, receiver, CreatorRun::kBlock));
    }
  }
  ExpectReadersFind(compilation, root, image);
}

// Each setting runs through both tests. The case name becomes part of the test's name, so it must
// be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Revisions, CreatorImage,
    testing::Values(ImageCase{"Udf102Cd", {udf::kUdf102, udf::kPartitionPhysical, kMediumCdR}},
                    ImageCase{"Udf150Dvd", {udf::kUdf150, udf::kPartitionPhysical, kMediumDvdPlusR}},
                    ImageCase{"Udf200Dvd", {udf::kUdf200, udf::kPartitionPhysical, kMediumDvdR}},
                    ImageCase{"Udf201Bd", {udf::kUdf201, udf::kPartitionPhysical, kMediumBdR}},
                    ImageCase{"Udf250Metadata", {udf::kUdf250, udf::kPartitionPhysical, kMediumDvdPlusR}},
                    ImageCase{"Udf260MetadataMirror",
                              {udf::kUdf260, udf::kPartitionPhysical, kMediumBdR, udf::kModeNone, true}},
                    ImageCase{"Udf250Overwritable",
                              {udf::kUdf250, udf::kPartitionPhysical, kMediumDvdRam, udf::kModeDVDMinusVR, false, 10000}},
                    ImageCase{"Udf250BdVideoSpanningTheMedium",
                              {udf::kUdf250, udf::kPartitionPhysical, kMediumBdRe, udf::kModeBD_VIDEO, false, 20000}}),
    [](const testing::TestParamInfo<ImageCase>& info) { return std::string(info.param.name); });

}  // namespace
