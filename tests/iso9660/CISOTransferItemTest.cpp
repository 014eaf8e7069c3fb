#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "iso9660/CISOTransferItem.h"
#include "portable/CPortableFile.h"
#include "support/ErrorEntries.h"
#include "support/ImageReaders.h"
#include "support/MemoryFile.h"
#include "support/IsoFolderCompilation.h"
#include "support/IsoImageRun.h"
#include "support/TemporaryFolder.h"
#include "support/TestRecorder.h"
#include "udfgen/CDummyProgress.h"
#include "udfgen/RecorderList.h"
#include "vexaerr/CVexaErrorList.h"
#include "vexaerr/GenEDC.h"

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

TEST_F(CISOTransferItemTest, AnInterleaveGroupOfMoreThan16FilesIsRefused) {
  IsoFolderCompilation& compilation = Compilation();
  File("b.txt").interleaveUnit = 2048;
  File("b.txt").interleaveGap = 16 * 2048;
  CISOTransferItem item;
  EXPECT_EQ(item.Init(&m_progress, &compilation, nullptr), -7);
  EXPECT_FALSE(item.IsInitialised());
  EXPECT_TRUE(HasError(-6)) << "the prepare-failed error follows";
  EXPECT_EQ(Errors()[1].detail, L"  B.TXT") << "the group-overflow error names the file";
}

// Only a CD-ROM XA stream carries 2336-byte sectors as they are.
TEST_F(CISOTransferItemTest, Form2DataWithoutXAIsRefusedWhenTheImageIsLaidOut) {
  IsoFolderCompilation& compilation = Compilation();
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

// The directories' records are built again when they are written: a directory that changed
// since the layout fails the stream rather than run into the sectors after it or point at a
// directory the layout did not place.
TEST_F(CISOTransferItemTest, DirectoriesThatChangedSinceTheLayoutFailTheStream) {
  for (int index = 0; index < 40; ++index) WriteFile(Folder() / "sub" / ("file " + std::to_string(index)), 1);
  struct Case {
    const char* change;
    const wchar_t* told;
    std::function<void(IsoFolderCompilation&)> before, after;
  } cases[] = {
      {"records grown", L"no longer fit",
       [](IsoFolderCompilation& compilation) {
         for (IsoFolderItem* file : compilation.Files()) file->rockRidge = false;
       },
       [](IsoFolderCompilation& compilation) {
         for (IsoFolderItem* file : compilation.Files()) file->rockRidge = true;
       }},
      {"subdirectory added", L"no longer holds the subdirectories", [](IsoFolderCompilation&) {},
       [this](IsoFolderCompilation& compilation) {
         compilation.Root()->children.push_back(std::make_unique<IsoFolderItem>(Folder() / "added", "added", true));
       }},
      {"file added", L"no longer holds the entries", [](IsoFolderCompilation&) {},
       [this](IsoFolderCompilation& compilation) {
         compilation.Root()->children.push_back(std::make_unique<IsoFolderItem>(Folder() / "added.txt", "added.txt", false));
       }},
  };
  for (const Case& each : cases) {
    ERRMyList()->RemoveAll();
    IsoFolderCompilation& compilation = Compilation({false, true});
    each.before(compilation);
    CISOTransferItem item;
    ASSERT_EQ(item.Init(&m_progress, &compilation, nullptr), 0) << each.change;
    each.after(compilation);
    EXPECT_LT(StreamImageToFile(item, m_temporary.File("changed.iso")), static_cast<int64_t>(item.GetImageSize()))
        << each.change;
    bool told = false;
    for (const ErrorEntry& entry : Errors()) told |= entry.text.find(each.told) != std::wstring::npos;
    EXPECT_TRUE(told) << each.change;
  }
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

// With a next writable address the image's first descriptors are sent again as a track of their
// own at sector 15: the same bytes the image holds there, refilled by every layout.
TEST_F(CISOTransferItemTest, TheReWriteTrackSendsTheFirstDescriptorsAgain) {
  IsoImageOptions options;
  options.joliet = 1;
  IsoFolderCompilation& compilation = Compilation(options);
  compilation.nextWritableAddress = 1001;
  CISOTransferItem item;
  ASSERT_EQ(item.Init(&m_progress, &compilation, nullptr), 0);
  CISOReWriteTransferItem* reWrite = item.GetReWriteItem();
  ASSERT_NE(reWrite, nullptr);
  EXPECT_EQ(item.GetNextItem(), reWrite);
  EXPECT_EQ(reWrite->GetFixedStartAddress(), 15u);
  EXPECT_EQ(reWrite->HasFixedStart(), 1);

  item.SetStartAddress(200);
  ASSERT_TRUE(item.IsInitialised());
  EXPECT_EQ(item.GetReWriteItem(), reWrite) << "a new layout keeps the one track";
  EXPECT_EQ(reWrite->GetNextItem(), nullptr);
  TrackInfoRecord track{};
  reWrite->GetTrackInfo(&track);
  // Multisession information, primary, supplementary and terminator.
  EXPECT_EQ(track.Lengths[1], 4u);

  const std::string image = (fs::path(m_temporary.Path()) / "image.iso").string();
  ASSERT_GT(StreamImageToFile(item, image), 0);
  ASSERT_EQ(reWrite->Start(), 0);
  std::string sent(4 * 2048 + 1, '\0');
  uint32_t count = 0;
  ASSERT_EQ(reWrite->Read(sent.data(), static_cast<uint32_t>(sent.size()), &count), 0);
  reWrite->End();
  ASSERT_EQ(count, 4u * 2048);
  sent.resize(count);
  EXPECT_EQ(sent, ReadFileBytes(image).substr(15 * 2048, 4 * 2048));
}

TEST_F(CISOTransferItemTest, WithoutANextWritableAddressThereIsNoReWriteTrack) {
  CISOTransferItem item;
  ASSERT_EQ(item.Init(&m_progress, &Compilation(), nullptr), 0);
  EXPECT_EQ(item.GetReWriteItem(), nullptr);
  EXPECT_EQ(item.GetNextItem(), nullptr);
}

// Only the data of items that may be copied goes into the target, from the caller's position on
// and in image order, each extent in whole sectors; a limit stops before the item that would
// pass it. The item still streams its whole image afterwards.
TEST_F(CISOTransferItemTest, WritingIntoATargetCopiesTheCopyableDataUpToTheLimit) {
  IsoFolderCompilation& compilation = Compilation();
  File("a.txt").copy = 1;
  File("c.txt").copy = 1;
  CISOTransferItem item;
  ASSERT_EQ(item.Init(&m_progress, &compilation, nullptr), 0);
  EXPECT_EQ(item.CanWriteToPFile(), 1);
  ASSERT_LT(File("a.txt").GetStartSector(), File("c.txt").GetStartSector());
  const std::string a(4096, 'x'), c(6144, 'x');
  const std::string expected = std::string(a.data(), 3000) + std::string(1096, '\0') +
                               std::string(c.data(), 5000) + std::string(1144, '\0');
  struct Case {
    uint64_t limit;
    uint64_t end;
    uint32_t limitReached;
  } cases[] = {{0, 100 + 4096 + 6144, 0}, {100 + 4096 + 6144, 100 + 4096 + 6144, 0}, {100 + 4096 + 6000, 100 + 4096, 1}};
  for (const Case& each : cases) {
    const std::string path = (fs::path(m_temporary.Path()) / "target.bin").string();
    std::ofstream(path, std::ios::binary) << std::string(100, 'h');
    CPortableFile target(std::wstring(path.begin(), path.end()).c_str(), kPortableOpenReadWrite);
    uint64_t position = 100;
    uint32_t reached = 7;
    ASSERT_EQ(item.WriteToPFile(&m_progress, &target, &position, each.limit, &reached), 1) << each.limit;
    EXPECT_EQ(position, each.end) << each.limit;
    EXPECT_EQ(reached, each.limitReached) << each.limit;
    target.Close();
    const std::string written = ReadFileBytes(path);
    EXPECT_EQ(written.substr(0, 100), std::string(100, 'h'));
    EXPECT_EQ(written.substr(100), expected.substr(0, each.end - 100)) << each.limit;
  }
  const std::string image = (fs::path(m_temporary.Path()) / "image.iso").string();
  ASSERT_EQ(StreamImageToFile(item, image), static_cast<int64_t>(item.GetImageSize()));
  EXPECT_EQ(ReadFileBytes(image).substr(uint64_t{File("c.txt").GetStartSector()} * 2048, 5000), std::string(5000, 'x'));
}

// A target that is full answers with the limit; a target that cannot take the data, or a file
// shorter than its item, fails the run with its error, naming the file, instead of a good
// answer over zeros.
TEST_F(CISOTransferItemTest, WritingIntoATargetFailsOnWhatWentWrongAndAnswersTheLimitOnlyWhenFull) {
  struct Case {
    const char* name;
    uint64_t targetTakes;
    size_t cutFromC;
    uint64_t limit;
    int result;
    uint32_t limitReached;
    int32_t errorLine;
  } cases[] = {
      {"room for all", UINT64_MAX, 0, 0, 1, 0, 0},
      {"the limit before c.txt", UINT64_MAX, 0, 4096 + 6000, 1, 1, 0},
      {"the target refuses part of a.txt", 1000, 0, 0, 0, 0, 220},
      {"the target is full before the limit", 4096, 0, 1 << 20, 0, 0, 220},
      {"c.txt is short", UINT64_MAX, 10, 0, 0, 0, 194},
      {"c.txt is short but beyond the limit", UINT64_MAX, 10, 4096 + 6000, 1, 1, 0},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    WriteFile(Folder() / "sub" / "c.txt", 5000);
    IsoFolderCompilation& compilation = Compilation();
    File("a.txt").copy = 1;
    File("c.txt").copy = 1;
    CISOTransferItem item;
    ASSERT_EQ(item.Init(&m_progress, &compilation, nullptr), 0);
    if (each.cutFromC) WriteFile(Folder() / "sub" / "c.txt", 5000 - each.cutFromC);
    ERRMyList()->RemoveAll();
    MemoryFile target({});
    target.writeLimit = each.targetTakes;
    target.writeError = 112;
    uint64_t position = 0;
    uint32_t reached = 7;
    EXPECT_EQ(item.WriteToPFile(&m_progress, &target, &position, each.limit, &reached), each.result);
    EXPECT_EQ(reached, each.limitReached);
    bool found = each.errorLine == 0;
    for (const ErrorEntry& entry : Errors()) {
      if (entry.file != L"TransferWriteFileItem" || entry.line == 97) continue;
      EXPECT_EQ(entry.line, each.errorLine);
      if (entry.line == 194) {
        EXPECT_NE(entry.detail.find(L"c.txt"), std::wstring::npos) << entry.detail;
      }
      found = true;
    }
    EXPECT_TRUE(found);
  }
}

// After a run into the target, the stream takes the data the target holds instead of reading
// the files again, and a later run leaves that data as it is and adds what is missing; without
// a target the files are read again.
TEST_F(CISOTransferItemTest, TheTargetServesAsACacheOfTheDataItHolds) {
  IsoFolderCompilation& compilation = Compilation();
  File("a.txt").copy = 1;
  File("c.txt").copy = 1;
  CISOTransferItem item;
  ASSERT_EQ(item.Init(&m_progress, &compilation, nullptr), 0);
  const std::string path = m_temporary.File("target.bin");
  std::ofstream(path, std::ios::binary).flush();
  CPortableFile target(std::wstring(path.begin(), path.end()).c_str(), kPortableOpenReadWrite);
  item.Slot27(&target);
  uint64_t position = 0;
  uint32_t reached = 0;
  ASSERT_EQ(item.WriteToPFile(&m_progress, &target, &position, 4096, &reached), 1);
  ASSERT_EQ(reached, 1u);
  ASSERT_EQ(position, 4096u);
  // The files change after the copy: what the target holds of them is what the image gets.
  std::ofstream(Folder() / "a.txt", std::ios::binary) << std::string(3000, 'A');
  std::ofstream(Folder() / "sub" / "c.txt", std::ios::binary) << std::string(5000, 'C');
  const uint64_t aAt = uint64_t{File("a.txt").GetStartSector()} * 2048;
  const uint64_t cAt = uint64_t{File("c.txt").GetStartSector()} * 2048;
  const std::string image = m_temporary.File("image.iso");
  ASSERT_EQ(StreamImageToFile(item, image), static_cast<int64_t>(item.GetImageSize()));
  EXPECT_EQ(ReadFileBytes(image).substr(aAt, 3000), std::string(3000, 'x'));
  EXPECT_EQ(ReadFileBytes(image).substr(cAt, 5000), std::string(5000, 'C'));

  position = 0;
  ASSERT_EQ(item.WriteToPFile(&m_progress, &target, &position, 0, &reached), 1);
  EXPECT_EQ(reached, 0u);
  EXPECT_EQ(position, 4096u + 6144u);
  const std::string cached = ReadFileBytes(path);
  EXPECT_EQ(cached.substr(0, 3000), std::string(3000, 'x'));
  EXPECT_EQ(cached.substr(4096, 5000), std::string(5000, 'C'));

  item.Slot27(nullptr);
  ASSERT_EQ(StreamImageToFile(item, image), static_cast<int64_t>(item.GetImageSize()));
  EXPECT_EQ(ReadFileBytes(image).substr(aAt, 3000), std::string(3000, 'A'));
}

// A file that lost data after the layout fails the stream, naming the file: the image would
// otherwise carry zeros where the data belongs.
TEST_F(CISOTransferItemTest, AFileShorterThanItsItemFailsTheStream) {
  IsoFolderCompilation& compilation = Compilation();
  CISOTransferItem item;
  ASSERT_EQ(item.Init(&m_progress, &compilation, nullptr), 0);
  WriteFile(Folder() / "sub" / "c.txt", 4990);
  ERRMyList()->RemoveAll();
  EXPECT_LT(StreamImageToFile(item, m_temporary.File("image.iso")), static_cast<int64_t>(item.GetImageSize()));
  bool named = false;
  for (const ErrorEntry& entry : Errors()) named |= entry.line == 194 && entry.detail.find(L"c.txt") != std::wstring::npos;
  EXPECT_TRUE(named);
}

// The multisession-information file keeps its data but leaves the root's listing: folded into
// the record before it where that record has no system-use area, else marked hidden (readers
// would parse folded bytes as Rock Ridge entries).
TEST_F(CISOTransferItemTest, TheMultisessionInformationFileLeavesTheRootListing) {
  const std::string listing = std::string(UDFGEN_SOURCE_DIR) + "/tests/iso9660/iso_listing.py";
  struct Case {
    bool joliet;
    bool rockRidge;
    const char* space;
    const char* shown;
    const char* hidden;
  } cases[] = {{false, false, "iso", "A.TXT", "B.TXT"},
               {true, false, "joliet", "a.txt", "b.txt"},
               {false, true, "rr", "a.txt", "b.txt"}};
  for (const Case& each : cases) {
    IsoImageOptions options;
    options.joliet = each.joliet;
    options.rockRidge = each.rockRidge;
    IsoFolderCompilation& compilation = Compilation(options);
    compilation.msInfoFile = &File("b.txt");
    CISOTransferItem item;
    ASSERT_EQ(item.Init(&m_progress, &compilation, nullptr), 0);
    const std::string image = (fs::path(m_temporary.Path()) / "image.iso").string();
    ASSERT_GT(StreamImageToFile(item, image), 0);
    const std::string names =
        RunCommand("/usr/bin/python3 " + ShellQuote(listing) + " pycdlib " + ShellQuote(image) + " " + each.space).output;
    EXPECT_NE(names.find(each.shown), std::string::npos) << each.space << names;
    if (each.rockRidge) {
      // Marked hidden only: readers list it still.
      const std::string flagged = Listing(image, "-R -l");
      EXPECT_NE(flagged.find("b.txt"), std::string::npos) << flagged;
    } else {
      EXPECT_EQ(names.find(each.hidden), std::string::npos) << each.space << names;
    }
    EXPECT_NE(Listing(image, each.joliet ? "-J -l" : "-l").find(each.joliet ? "a.txt" : "A.TXT"), std::string::npos);
  }
}

// Both records carry their lengths (big-endian) and an EDC over the whole record taken with the
// EDC field zero, as readers of the multisession information check them.
TEST_F(CISOTransferItemTest, TheMultisessionRecordsCarryLengthsAndCheckedEdcs) {
  IsoFolderCompilation& compilation = Compilation();
  compilation.msInfoFile = &File("b.txt");
  compilation.nextWritableAddress = 1001;
  CISOTransferItem item;
  ASSERT_EQ(item.Init(&m_progress, &compilation, nullptr), 0);
  const std::string image = m_temporary.File("ms.iso");
  ASSERT_GT(StreamImageToFile(item, image), 0);
  std::string sector = ReadFileBytes(image).substr(15 * 2048, 2048);
  auto word = [&](size_t at) { return std::string(sector.data() + at, 4); };
  EXPECT_EQ(word(28), std::string("\0\0\0\x20", 4));
  EXPECT_EQ(word(44), std::string("\0\0\0\x10", 4));
  const uint32_t next = 1001;
  EXPECT_EQ(word(36), std::string(reinterpret_cast<const char*>(&next), 4));
  EXPECT_EQ(word(48), std::string("\x04\x03\x02\x01", 4));
  for (const auto& [start, length, edc] : {std::tuple{0, 32, 24}, std::tuple{32, 16, 40}}) {
    std::string record = sector.substr(start, length);
    const std::string stored = record.substr(edc - start, 4);
    std::fill_n(record.begin() + (edc - start), 4, '\0');
    uint8_t computed[4] = {};
    ASSERT_NE(GenEDC(reinterpret_cast<const uint8_t*>(record.data()), length, computed), 0);
    EXPECT_EQ(stored, std::string(reinterpret_cast<const char*>(computed), 4)) << "record at " << start;
  }
}
