// Files recorded in interleaved mode: their records carry the unit and gap, and their data lies
// in units a period apart, the other members of the group filling the gaps.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "iso9660/CISOTransferItem.h"
#include "portable/CPortableFile.h"
#include "support/ErrorEntries.h"
#include "support/ImageReaders.h"
#include "support/IsoFolderCompilation.h"
#include "support/IsoImageRun.h"
#include "support/TemporaryFolder.h"
#include "udfgen/CDummyProgress.h"
#include "vexaerr/CVexaErrorList.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kSector = 2048;

std::string Content(size_t size, int seed) {
  std::string bytes(size, '\0');
  for (size_t offset = 0; offset < size; ++offset) bytes[offset] = static_cast<char>(offset / kSector * 13 + seed);
  return bytes;
}

uint32_t Little32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

struct Record {
  uint32_t extent;
  uint32_t length;
  uint8_t unit;
  uint8_t gap;
};

// The root directory's file records of a plain image, by identifier.
std::map<std::string, Record> RootRecords(const std::string& image) {
  const std::string primary = image.substr(16 * kSector, kSector);
  const uint32_t start = Little32(primary, 156 + 2), length = Little32(primary, 156 + 10);
  const std::string directory = image.substr(uint64_t{start} * kSector, length);
  std::map<std::string, Record> records;
  for (size_t at = 0; at < directory.size();) {
    const auto size = static_cast<uint8_t>(directory[at]);
    if (size == 0) {
      at = (at / kSector + 1) * kSector;
      continue;
    }
    const auto nameLength = static_cast<uint8_t>(directory[at + 32]);
    const std::string name = directory.substr(at + 33, nameLength);
    if (name != std::string(1, '\0') && name != std::string(1, '\1')) {
      records[name] = {Little32(directory, at + 2), Little32(directory, at + 10), static_cast<uint8_t>(directory[at + 26]),
                       static_cast<uint8_t>(directory[at + 27])};
    }
    at += size;
  }
  return records;
}

// A file's bytes as a reader of interleaved records gathers them: a unit of blocks, then the gap
// skipped, until the length is read.
std::string GatherInterleaved(const std::string& image, const Record& record) {
  std::string data;
  const uint32_t period = record.unit ? record.unit + record.gap : 0;
  for (uint64_t block = 0; data.size() < record.length; ++block) {
    const uint64_t sector = period ? record.extent + block / record.unit * period + block % record.unit
                                   : record.extent + block;
    data += image.substr(sector * kSector, std::min<size_t>(kSector, record.length - data.size()));
  }
  return data;
}

class ISOInterleaveTest : public ::testing::Test {
 protected:
  // Three files of one group (unit 2 sectors, gap 4: three members), one more of a second group
  // that the items end before it fills, and a file in one run between them.
  void SetUp() override {
    ERRMyList()->RemoveAll();
    fs::create_directories(Folder());
    const std::pair<const char*, size_t> files[] = {
        {"a.bin", 5 * kSector + 100}, {"b.bin", 3 * kSector}, {"c.bin", 7000}, {"d.txt", 3000}, {"e.bin", 4 * kSector + 1}};
    int seed = 1;
    for (const auto& [name, size] : files) {
      m_contents[name] = Content(size, seed++);
      std::ofstream(Folder() / name, std::ios::binary) << m_contents[name];
    }
  }
  fs::path Folder() const { return fs::path(m_temporary.Path()) / "tree"; }
  std::string ImagePath() const { return (fs::path(m_temporary.Path()) / "image.iso").string(); }
  IsoFolderCompilation& Compilation(const IsoImageOptions& options = {}) {
    m_compilation = std::make_unique<IsoFolderCompilation>(Folder(), options);
    for (const char* name : {"a.bin", "b.bin", "c.bin"}) Interleave(name, 2 * kSector, 4 * kSector);
    Interleave("e.bin", 2 * kSector, 2 * kSector);
    return *m_compilation;
  }
  IsoFolderItem& File(const std::string& name) {
    for (IsoFolderItem* file : m_compilation->Files()) {
      if (file->Utf8Name() == name) return *file;
    }
    throw std::runtime_error("no file " + name);
  }
  void Interleave(const std::string& name, int unit, int gap) {
    File(name).interleaveUnit = unit;
    File(name).interleaveGap = gap;
  }
  std::string MakeImage(CISOTransferItem& item) {
    if (item.Init(&m_progress, m_compilation.get(), nullptr) != 0) return "<layout failed>";
    if (StreamImageToFile(item, ImagePath()) <= 0) return "<stream failed>";
    return ReadFileBytes(ImagePath());
  }

  TemporaryFolder m_temporary;
  std::unique_ptr<IsoFolderCompilation> m_compilation;
  std::map<std::string, std::string> m_contents;
  CDummyProgress m_progress;
};

TEST_F(ISOInterleaveTest, MembersLieInUnitsAPeriodApartAndReadBackWhole) {
  Compilation();
  CISOTransferItem item;
  const std::string image = MakeImage(item);
  ASSERT_GE(image.size(), 600u * kSector) << image.substr(0, 40);
  const std::map<std::string, Record> records = RootRecords(image);
  struct Expected {
    const char* name;
    uint8_t unit, gap;
    uint32_t offset;  // sectors from the first member's start
  } cases[] = {{"A.BIN;1", 2, 4, 0}, {"B.BIN;1", 2, 4, 2}, {"C.BIN;1", 2, 4, 4}, {"E.BIN;1", 2, 2, 0}, {"D.TXT;1", 0, 0, 0}};
  const uint32_t groupStart = records.at("A.BIN;1").extent;
  for (const Expected& each : cases) {
    SCOPED_TRACE(each.name);
    const Record& record = records.at(each.name);
    EXPECT_EQ(record.unit, each.unit);
    EXPECT_EQ(record.gap, each.gap);
    if (each.gap == 4) {
      EXPECT_EQ(record.extent, groupStart + each.offset);
    }
    std::string name = each.name;
    for (char& letter : name) letter = static_cast<char>(std::tolower(letter));
    EXPECT_EQ(GatherInterleaved(image, record), m_contents.at(name.substr(0, name.size() - 2)));
  }
  // The first group ends with a's last unit: sectors 12-13 of the run; d follows it.
  EXPECT_GE(records.at("D.TXT;1").extent, groupStart + 14);
}

// No reader here gathers interleaved data, so the test above reads the bytes itself. pycdlib
// keeps each record's fields as written; isoinfo -l lists every file with its size and extent
// (not its unit or gap).
// pycdlib, 7-Zip and bsdtar read an interleaved file as one run from its extent (its bytes come
// out mixed with the other members'), xorriso refuses the whole image ("interleaved mode"), and
// the kernel lists interleaved files with size 0 (fs/isofs/inode.c). All read the other files.
TEST_F(ISOInterleaveTest, ReadersSeeTheInterleaveFields) {
  Compilation();
  CISOTransferItem item;
  ASSERT_GT(MakeImage(item).size(), 0u);
  const std::string script =
      "import pycdlib\n"
      "iso = pycdlib.PyCdlib(); iso.open('" + ImagePath() + "')\n"
      "for name in ['A.BIN;1', 'B.BIN;1', 'C.BIN;1', 'D.TXT;1', 'E.BIN;1']:\n"
      "    record = iso.get_record(iso_path='/' + name)\n"
      "    print(name, record.file_unit_size, record.interleave_gap_size)\n";
  const std::string scriptPath = (fs::path(m_temporary.Path()) / "fields.py").string();
  std::ofstream(scriptPath) << script;
  EXPECT_EQ(RunCommand("/usr/bin/python3 " + ShellQuote(scriptPath)).output,
            "A.BIN;1 2 4\nB.BIN;1 2 4\nC.BIN;1 2 4\nD.TXT;1 0 0\nE.BIN;1 2 2\n");

  const std::string listing = RunCommand("isoinfo -l -i " + ShellQuote(ImagePath())).output;
  for (const char* name : {"A.BIN;1", "B.BIN;1", "C.BIN;1", "D.TXT;1", "E.BIN;1"}) {
    EXPECT_NE(listing.find(name), std::string::npos) << listing;
  }
  const CommandResult xorriso = RunCommand("xorriso -indev " + ShellQuote(ImagePath()) + " -find /");
  EXPECT_NE(xorriso.exitCode, 0);
  EXPECT_NE(xorriso.output.find("interleaved mode"), std::string::npos) << xorriso.output;
  const fs::path sevenZip = fs::path(m_temporary.Path()) / "7z", bsdtar = fs::path(m_temporary.Path()) / "bsdtar";
  fs::create_directories(bsdtar);
  RunCommand("7z x -y -o" + ShellQuote(sevenZip) + " " + ShellQuote(ImagePath()));
  RunCommand("bsdtar -xf " + ShellQuote(ImagePath()) + " -C " + ShellQuote(bsdtar));
  for (const fs::path& folder : {sevenZip, bsdtar}) {
    EXPECT_EQ(ReadFileBytes((folder / "D.TXT").string()), m_contents.at("d.txt")) << folder;
    EXPECT_EQ(fs::file_size(folder / "A.BIN"), m_contents.at("a.bin").size()) << folder;
  }

  std::optional<CommandResult> read = KernelRead(ImagePath(), "iso9660");
  if (!read) GTEST_SKIP() << "kernel-read is not installed";
  EXPECT_EQ(read->exitCode, 0) << read->output;
  for (const char* name : {"a.bin", "b.bin", "c.bin", "e.bin"}) {
    EXPECT_NE(read->output.find(std::string("t ./") + name + " 0 "), std::string::npos) << read->output;
  }
  EXPECT_NE(read->output.find("t ./d.txt 3000 "), std::string::npos) << read->output;
  EXPECT_NE(read->output.find("Interleaved files not (yet) supported"), std::string::npos) << read->output;
}

// With CD-ROM XA every member's own sectors carry its file number, and only its last one the
// end-of-file submode; the sectors between its units belong to the other members.
TEST_F(ISOInterleaveTest, XaSubHeadersFollowEachMembersUnits) {
  IsoImageOptions options;
  options.xa = true;
  IsoFolderCompilation& compilation = Compilation(options);
  const std::pair<const char*, uint8_t> numbers[] = {{"a.bin", 1}, {"b.bin", 2}, {"c.bin", 3}};
  for (const auto& [name, number] : numbers) File(name).xaFileNumber = number;
  CISOTransferItem item;
  ASSERT_EQ(item.Init(&m_progress, &compilation, nullptr), 0);
  auto* map = const_cast<ISO9660SubHeaderMap*>(item.GetSubHeaderMap());
  const auto start = static_cast<int32_t>(File("a.bin").GetStartSector());
  // a: units at 0-1, 6-7, 12-13 (its 6 sectors); b: 2-3, 8; c: 4-5 (its 4 sectors: 4-5, 10-11).
  struct Case {
    int32_t offset;
    uint8_t file, submode;
  } cases[] = {{0, 1, 0x08}, {1, 1, 0x08}, {2, 2, 0x08}, {4, 3, 0x08}, {6, 1, 0x08},
               {8, 2, 0x88}, {10, 3, 0x08}, {11, 3, 0x88}, {12, 1, 0x08}, {13, 1, 0x88}};
  for (const Case& each : cases) {
    SCOPED_TRACE(each.offset);
    const std::array<uint8_t, 8> header = map->GetSubHeader(start + each.offset);
    EXPECT_EQ(header[0], each.file);
    EXPECT_EQ(header[2], each.submode);
  }
}

// A sector of the group is its owner's by the units; one between units belongs to no file.
TEST_F(ISOInterleaveTest, SectorsOfAGroupAreDescribedByTheirOwner) {
  Compilation();
  CISOTransferItem item;
  ASSERT_EQ(item.Init(&m_progress, m_compilation.get(), nullptr), 0);
  const uint32_t start = File("a.bin").GetStartSector();
  // a: 0-1, 6-7, 12-13; b: 2-3, 8; c: 4-5, 10-11; nothing at 9; d follows at 14.
  struct Case {
    uint32_t offset;
    const char* owner;  // null: no file
    uint32_t sectors;
  } cases[] = {{0, "a.bin", 6}, {3, "b.bin", 3}, {7, "a.bin", 6}, {9, nullptr, 0}, {11, "c.bin", 4}, {14, "d.txt", 2}};
  for (const Case& each : cases) {
    SCOPED_TRACE(each.offset);
    wchar_t text[512] = {};
    uint32_t sectors = 0;
    const int result = item.DescribeSector(start + each.offset, text, 512, &sectors);
    if (!each.owner) {
      EXPECT_EQ(result, -1);
      continue;
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(sectors, each.sectors);
    EXPECT_EQ(std::wstring(text), (Folder() / each.owner).wstring());
  }
  item.End();
}

// A target file holds file data, not the image: an interleaved member's data goes there whole.
TEST_F(ISOInterleaveTest, ATargetFileTakesAMembersDataWhole) {
  Compilation();
  File("a.bin").copy = 1;
  File("d.txt").copy = 1;
  CISOTransferItem item;
  ASSERT_EQ(item.Init(&m_progress, m_compilation.get(), nullptr), 0);
  const std::string path = (fs::path(m_temporary.Path()) / "target.bin").string();
  std::ofstream(path, std::ios::binary).close();
  CPortableFile target(std::wstring(path.begin(), path.end()).c_str(), kPortableOpenReadWrite);
  uint64_t position = 0;
  uint32_t reached = 0;
  ASSERT_EQ(item.WriteToPFile(&m_progress, &target, &position, 0, &reached), 1);
  target.Close();
  auto padded = [](std::string bytes) { return bytes.append((kSector - bytes.size() % kSector) % kSector, '\0'); };
  EXPECT_EQ(ReadFileBytes(path), padded(m_contents.at("a.bin")) + padded(m_contents.at("d.txt")));
  EXPECT_EQ(position, 6u * kSector + 2 * kSector);
}

// Each refusal names the file and leaves no group behind: the next layout of the mended
// compilation places the groups as if the failed one had never run.
TEST_F(ISOInterleaveTest, GroupsTheRecordsCannotDescribeAreRefused) {
  struct Case {
    const char* what;
    int unit, gap;
    uint32_t dataState;
    int32_t code;
    const wchar_t* text;
  } cases[] = {
      {"a unit of part of a sector", 3000, 6000, CFileItem::kNewData, -20, L"not whole sectors"},
      {"more than 16 members", 2048, 16 * 2048, CFileItem::kNewData, -7, nullptr},
      {"a unit of more than 255 sectors", 256 * 2048, 256 * 2048, CFileItem::kNewData, -20, L"255 sectors"},
      {"a fixed start", 2048, 2048, CFileItem::kNewDataAtRequiredStart, -20, L"fixed start"},
  };
  CISOTransferItem reference;
  Compilation();
  const std::string expected = MakeImage(reference);
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    ERRMyList()->RemoveAll();
    Compilation();
    Interleave("c.bin", each.unit, each.gap);
    File("c.bin").dataState = each.dataState;
    File("c.bin").fixedStart = 1000;
    CISOTransferItem item;
    EXPECT_EQ(item.Init(&m_progress, m_compilation.get(), nullptr), each.code);
    bool named = false, told = each.text == nullptr;
    for (const ErrorEntry& entry : ErrorEntries(*ERRMyList())) {
      const std::wstring said = entry.text + entry.detail;
      named |= said.find(L"C.BIN") != std::wstring::npos || said.find(L"c.bin") != std::wstring::npos;
      told |= each.text && said.find(each.text) != std::wstring::npos;
    }
    EXPECT_TRUE(named);
    EXPECT_TRUE(told);

    Interleave("c.bin", 2 * kSector, 4 * kSector);
    File("c.bin").dataState = CFileItem::kNewData;
    EXPECT_EQ(MakeImage(item), expected);
  }
}

}  // namespace
