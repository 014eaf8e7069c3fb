#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "iso9660/CISOTransferItem.h"
#include "support/ErrorEntries.h"
#include "support/ImageReaders.h"
#include "support/IsoFolderCompilation.h"
#include "support/IsoImageRun.h"
#include "support/TemporaryFolder.h"
#include "support/TestRecorder.h"
#include "udfgen/CDummyProgress.h"
#include "udfgen/RecorderList.h"
#include "vexaerr/CVexaErrorList.h"

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& path, size_t size) {
  std::ofstream out(path, std::ios::binary);
  out << std::string(size, 'x');
}

// A folder of three small files and one subfolder, laid out by a fresh item per test.
class CISOTransferItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ERRMyList()->RemoveAll();
    fs::create_directories(Folder() / "sub");
    WriteFile(Folder() / "a.txt", 3000);
    WriteFile(Folder() / "b.txt", 10);
    WriteFile(Folder() / "sub" / "c.txt", 5000);
  }
  fs::path Folder() const { return fs::path(m_temporary.Path()) / "tree"; }
  IsoFolderCompilation& Compilation(const IsoImageOptions& options = {}) {
    m_compilation = std::make_unique<IsoFolderCompilation>(Folder(), options);
    return *m_compilation;
  }
  IsoFolderItem& File(const std::string& name) {
    for (IsoFolderItem* file : m_compilation->Files()) {
      if (file->Utf8Name() == name) return *file;
    }
    throw std::runtime_error("no file " + name);
  }
  std::vector<ErrorEntry> Errors() const { return ErrorEntries(*ERRMyList()); }
  bool HasError(int32_t code) const {
    for (const ErrorEntry& entry : Errors()) {
      if (entry.code == code) return true;
    }
    return false;
  }
  std::string Listing(const std::string& image, const std::string& flags) {
    return RunCommand("isoinfo " + flags + " -i " + ShellQuote(image)).output;
  }

  TemporaryFolder m_temporary;
  std::unique_ptr<IsoFolderCompilation> m_compilation;
  CDummyProgress m_progress;
};

TEST_F(CISOTransferItemTest, ACompilationWithoutTheIsoOptionIsRefusedUntouched) {
  IsoFolderCompilation& compilation = Compilation();
  compilation.options.clear();
  CISOTransferItem item;
  EXPECT_EQ(item.Init(&m_progress, &compilation, nullptr), -1);
  EXPECT_FALSE(item.IsInitialised());
  EXPECT_TRUE(Errors().empty());
}

// No recorder list, an empty one and a recorder of 32 KiB blocks: none crashes; only the
// recorder's block size aligns the volume (600 sectors, to 16 sectors: 608).
TEST_F(CISOTransferItemTest, RecorderListsOfEveryShapeLayOutTheImage) {
  TestRecorder recorder;
  recorder.capabilities[188] = 32768;
  RecorderList empty, one;
  one.push_back(&recorder);
  struct Case {
    RecorderList* recorders;
    uint64_t sectors;
  } cases[] = {{nullptr, 600}, {&empty, 600}, {&one, 608}};
  for (const Case& each : cases) {
    CISOTransferItem item;
    ASSERT_EQ(item.Init(&m_progress, &Compilation(), each.recorders), 0);
    EXPECT_EQ(item.GetImageSize() / 2048, each.sectors);
  }
}

TEST_F(CISOTransferItemTest, InterleavedFilesAreRefusedWhenTheImageIsLaidOut) {
  struct Case {
    int unit, gap;
    int32_t code;
  } cases[] = {{2048, 2048, -20}, {2048, 16 * 2048, -7}};
  for (const Case& each : cases) {
    ERRMyList()->RemoveAll();
    IsoFolderCompilation& compilation = Compilation();
    File("b.txt").interleaveUnit = each.unit;
    File("b.txt").interleaveGap = each.gap;
    CISOTransferItem item;
    EXPECT_EQ(item.Init(&m_progress, &compilation, nullptr), each.code);
    EXPECT_FALSE(item.IsInitialised());
    EXPECT_TRUE(HasError(-6)) << "the prepare-failed error follows";
  }
  EXPECT_EQ(Errors()[1].detail, L"  B.TXT") << "the group-overflow error names the file";
}

TEST_F(CISOTransferItemTest, Form2DataIsRefusedWhenTheImageIsLaidOut) {
  IsoFolderCompilation& compilation = Compilation({false, false, true});
  File("a.txt").form2 = 1;
  CISOTransferItem item;
  EXPECT_EQ(item.Init(&m_progress, &compilation, nullptr), -20);
  bool told = false;
  for (const ErrorEntry& entry : Errors()) told |= entry.text.find(L"Mode 2 Form 2") != std::wstring::npos;
  EXPECT_TRUE(told);
}

TEST_F(CISOTransferItemTest, AnEnhancedDescriptorFollowsThePrimaryOne) {
  struct Enhanced : IsoFolderCompilation {
    using IsoFolderCompilation::IsoFolderCompilation;
    void FillJolietVolumeInfo(JolietVolumeInfo* info) override { info->wantsEnhanced = 1; }
  } compilation(Folder(), {});
  CISOTransferItem item;
  ASSERT_EQ(item.Init(&m_progress, &compilation, nullptr), 0);
  const std::string image = m_temporary.File("enhanced.iso");
  ASSERT_GT(StreamImageToFile(item, image), 0);
  const std::string bytes = ReadFileBytes(image);
  EXPECT_EQ(bytes.substr(17 * 2048, 7), std::string("\x02" "CD001" "\x02", 7));
  EXPECT_EQ(bytes.substr(18 * 2048, 7), std::string("\xFF" "CD001" "\x01", 7));
  // Its tree records the names as 8-bit text of the Joliet names, without versions.
  const CommandResult listing = RunCommand("isoinfo -l -i " + ShellQuote(image));
  EXPECT_NE(listing.output.find("a.txt"), std::string::npos) << listing.output;
}

// A fixed start is checked where it finally lies: inside the meta data, beyond the sector limit
// or over another file's data, the layout fails and names the file.
TEST_F(CISOTransferItemTest, FixedStartsAreCheckedAgainstTheFinalLayout) {
  CISOTransferItem probe;
  ASSERT_EQ(probe.Init(&m_progress, &Compilation(), nullptr), 0);
  const uint32_t firstFileSector = probe.GetMetaDataEnd();
  struct Case {
    const char* what;
    uint32_t fixedStart;
  } cases[] = {{"in the meta data", 16}, {"beyond the limit", 5000000}, {"over a placed file", firstFileSector}};
  for (const Case& each : cases) {
    ERRMyList()->RemoveAll();
    IsoFolderCompilation& compilation = Compilation();
    File("c.txt").dataState = CFileItem::kNewDataAtRequiredStart;
    File("c.txt").fixedStart = each.fixedStart;
    CISOTransferItem item;
    EXPECT_EQ(item.Init(&m_progress, &compilation, nullptr), -5) << each.what;
    bool named = false;
    for (const ErrorEntry& entry : Errors()) named |= entry.code == -5 && entry.detail == L"  C.TXT";
    EXPECT_TRUE(named) << each.what;
  }
}

TEST_F(CISOTransferItemTest, AFixedStartBehindTheFilesIsWrittenThere) {
  IsoFolderCompilation& compilation = Compilation({false, true});
  File("c.txt").dataState = CFileItem::kNewDataAtRequiredStart;
  File("c.txt").fixedStart = 100;
  CISOTransferItem item;
  ASSERT_EQ(item.Init(&m_progress, &compilation, nullptr), 0);
  EXPECT_EQ(File("c.txt").GetStartSector(), 100u);
  const std::string image = m_temporary.File("fixed.iso");
  ASSERT_GT(StreamImageToFile(item, image), 0);
  EXPECT_EQ(ReadFileBytes(image).substr(100 * 2048, 5000), std::string(5000, 'x'));
}

// Equal ISO 9660 names in one directory get numbers; equal Joliet names are refused, naming
// both items.
TEST_F(CISOTransferItemTest, CollidingNamesAreMadeUniqueOrRefused) {
  IsoFolderCompilation& compilation = Compilation();
  File("a.txt").SetIsoName("SAME.TXT");
  File("b.txt").SetIsoName("SAME.TXT");
  CISOTransferItem item;
  ASSERT_EQ(item.Init(&m_progress, &compilation, nullptr), 0);
  const std::string image = m_temporary.File("names.iso");
  ASSERT_GT(StreamImageToFile(item, image), 0);
  const std::string listing = Listing(image, "-l");
  EXPECT_NE(listing.find("SAME.TXT;1"), std::string::npos) << listing;
  EXPECT_NE(listing.find("SAME_1.TXT;1"), std::string::npos) << listing;

  ERRMyList()->RemoveAll();
  IsoFolderCompilation& joliet = Compilation({true});
  File("a.txt").SetJolietName(L"same.txt");
  File("b.txt").SetJolietName(L"same.txt");
  CISOTransferItem refused;
  EXPECT_EQ(refused.Init(&m_progress, &joliet, nullptr), -1);
  ASSERT_FALSE(Errors().empty());
  bool both = false;
  uint64_t position = 0;
  ERRMyList()->GetHeadPosition(&position);
  while (const CErrorClone* entry = ERRMyList()->GetNextPosition(&position)) {
    if (entry->GetError() != -3) continue;
    EXPECT_EQ(DescriptionLine(*entry, 0), L"Two items of one directory have the same Joliet name.");
    both = DescriptionLine(*entry, 1) + DescriptionLine(*entry, 2) == L"  A.TXT  B.TXT" ||
           DescriptionLine(*entry, 1) + DescriptionLine(*entry, 2) == L"  B.TXT  A.TXT";
    EXPECT_EQ(DescriptionLine(*entry, 3), L"");
  }
  EXPECT_TRUE(both);
}

// Path table records hold 16-bit parent numbers: a tree of more than 65,535 directories is
// refused instead of recording wrong parents.
TEST_F(CISOTransferItemTest, MoreThan65535DirectoriesAreRefused) {
  for (int children : {65534, 65535}) {
    ERRMyList()->RemoveAll();
    IsoFolderCompilation& compilation = Compilation();
    IsoFolderItem* root = compilation.Root();
    root->children.clear();
    compilation.dataListA = nullptr;
    for (int index = 0; index < children; ++index) {
      root->children.push_back(
          std::make_unique<IsoFolderItem>(Folder() / "missing", "d" + std::to_string(index), true));
    }
    CISOTransferItem item;
    const int result = item.Init(&m_progress, &compilation, nullptr);
    if (children + 1 <= 65535) {
      EXPECT_EQ(result, 0);
    } else {
      EXPECT_NE(result, 0);
      bool told = false;
      for (const ErrorEntry& entry : Errors()) told |= entry.text.find(L"too many directories") != std::wstring::npos;
      EXPECT_TRUE(told);
    }
  }
}

TEST_F(CISOTransferItemTest, TheMultisessionRecordCutsTheNameAtItsField) {
  IsoFolderCompilation& compilation = Compilation();
  File("a.txt").SetIsoName("A_VERY_LONG_INFO_NAME.TXT");
  compilation.msInfoFile = &File("a.txt");
  CISOTransferItem item;
  ASSERT_EQ(item.Init(&m_progress, &compilation, nullptr), 0);
  const std::string image = m_temporary.File("ms.iso");
  ASSERT_GT(StreamImageToFile(item, image), 0);
  const std::string sector = ReadFileBytes(image).substr(15 * 2048, 2048);
  EXPECT_EQ(sector[0], 12);
  EXPECT_EQ(sector.substr(1, 12), "A_VERY_LONG_");
  const uint32_t start = File("a.txt").GetStartSector();
  EXPECT_EQ(sector.substr(13, 4), std::string(reinterpret_cast<const char*>(&start), 4));
}

// The worker reads the layout: laying out again while it runs is refused, and destroying the
// item ends the worker before the layout goes.
TEST_F(CISOTransferItemTest, ARunningProductionKeepsItsLayout) {
  IsoFolderCompilation& compilation = Compilation();
  auto item = std::make_unique<CISOTransferItem>();
  ASSERT_EQ(item->Init(&m_progress, &compilation, nullptr), 0);
  const uint64_t size = item->GetImageSize();
  ASSERT_EQ(item->Start(), 0);
  std::vector<uint8_t> buffer(64 * 1024);
  uint32_t count = 0;
  ASSERT_EQ(item->Read(buffer.data(), static_cast<uint32_t>(buffer.size()), &count), 0);
  item->SetStartAddress(1000);
  EXPECT_EQ(item->GetImageSize(), size);
  bool refused = false;
  for (const ErrorEntry& entry : Errors()) refused |= entry.text.find(L"while it is being written") != std::wstring::npos;
  EXPECT_TRUE(refused);
  item.reset();
}

TEST_F(CISOTransferItemTest, TheStartAddressMovesTheLayoutOnlyWhenItChanges) {
  IsoFolderCompilation& compilation = Compilation();
  CISOTransferItem item;
  ASSERT_EQ(item.Init(&m_progress, &compilation, nullptr), 0);
  const uint32_t directories = item.GetDirectoryStart();
  item.SetStartAddress(0);
  EXPECT_EQ(item.GetDirectoryStart(), directories);
  item.SetStartAddress(1000);
  EXPECT_TRUE(item.IsInitialised());
  EXPECT_EQ(item.GetDirectoryStart(), directories + 1000);
}

}  // namespace
