/*
 * Checks the ISO 9660 side of a bridge disc: where the meta data and the volume descriptors lie,
 * what they point at, and when a layout is refused. A bridge takes its tree from a compilation and
 * its start block from a position manager. PrepareISO must succeed before sizes and bytes exist;
 * then the bridge writes the path tables and directories, and a CFSStructureISOPVD built on the
 * same bridge writes the descriptors. The cases read the written bytes back at the offsets that
 * ISO 9660 and El Torito define.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "support/ErrorEntries.h"
#include "support/IsoFolderCompilation.h"
#include "support/MemoryFile.h"
#include "support/RecordingReceiver.h"
#include "support/TemporaryFolder.h"
#include "udf/bridge/CFSStructureISOFS.h"
#include "udf/bridge/CFSStructureISOPVD.h"
#include "udf/model/IPositionManager.h"
#include "udfgen/CDummyProgress.h"
#include "vexaerr/CVexaErrorList.h"

namespace fs = std::filesystem;

namespace {

constexpr int64_t kBlock = 2048;

// Every structure lies at one block, which a test moves.
class FixedPositions : public udf::IPositionManager {
 public:
  // Counted in blocks, while GetPosition answers bytes: 300 gives 614400. It is read at each call,
  // so changing it between two prepares moves the bridge.
  int64_t block = 300;
  int64_t GetPosition(const udf::IFSStructureUDF*) const override { return block * kBlock; }
  int64_t GetSize(const udf::IFSStructureUDF*) const override { return 0; }
  void InvalidateAt(const udf::IFSStructureUDF*) const override {}
  udf::IFSStructureUDF* GetStructureAt(int64_t) const override { return nullptr; }
  udf::IFSStructureUDF* FindStructureAt(int64_t, const udf::IFSStructureUDF*) const override { return nullptr; }
};

// Counts the phases begun; once the prepare has returned, the progress is gone for good.
class PhaseCountingProgress : public CDummyProgress {
 public:
  int phases = 0;
  // Set by a case after its last prepare; a phase begun later then fails the case.
  bool gone = false;
  void BeginPhase(uint32_t) override {
    ++phases;
    EXPECT_FALSE(gone) << "the progress was used after the prepare had returned";
  }
};

// Copies the bytes because fields in these structures are often unaligned, such as the catalogue
// pointer at offset 71 of the boot record.
uint32_t LittleEndian32(const uint8_t* bytes) {
  uint32_t value = 0;
  std::memcpy(&value, bytes, 4);
  return value;
}

class BridgeTest : public ::testing::Test {
 protected:
  BridgeTest() {
    const fs::path root = fs::path(m_folder.Path()) / "tree";
    fs::create_directories(root / "folder");
    std::ofstream(root / "folder" / "file.txt") << "data";
    IsoImageOptions options;
    options.joliet = true;
    m_compilation = std::make_unique<IsoFolderCompilation>(root, options);
    // The directory records take the file's sector from its item, so it has to be set before
    // PrepareISO lays them out.
    m_compilation->Files().front()->SetStartSector(1000);
  }
  ~BridgeTest() override { ERRMyList()->RemoveAll(); }

  // The source gets bare pointers: the compilation and the progress must outlive the bridge, which
  // is why a case declares its progress first.
  std::unique_ptr<udf::CFSStructureISOFS> NewBridge(CProgress* progress = nullptr) {
    return std::make_unique<udf::CFSStructureISOFS>(
        std::make_unique<ISOBridgeSource>(ISOBridgeSource{progress, m_compilation.get(), nullptr}));
  }

  TemporaryFolder m_folder;
  std::unique_ptr<IsoFolderCompilation> m_compilation;
  FixedPositions m_pm;
};

TEST_F(BridgeTest, UnpreparedOrFailedBridgeIsEmpty) {
  auto bridge = NewBridge();
  udf::CFSStructureISOPVD descriptors(bridge.get());
  RecordingReceiver receiver;
  EXPECT_EQ(bridge->GetSize(m_pm, kBlock), 0);
  EXPECT_EQ(descriptors.GetSize(m_pm, kBlock), 0);
  EXPECT_FALSE(bridge->Write(m_pm, receiver, kBlock));
  // The descriptors of a bridge without a layout have size 0, so writing nothing counts as
  // success, whereas the bridge itself reports failure.
  EXPECT_TRUE(descriptors.Write(m_pm, receiver, kBlock));
  EXPECT_TRUE(receiver.chunks.empty());

  // The writer refuses a compilation that does not ask for an ISO 9660 image.
  m_compilation->options.erase(8);
  EXPECT_FALSE(bridge->PrepareISO(m_pm, kBlock));
  EXPECT_EQ(bridge->GetState(), udf::CFSStructureISOFS::State::kFailed);
  EXPECT_EQ(bridge->GetSize(m_pm, kBlock), 0);
  EXPECT_FALSE(bridge->Write(m_pm, receiver, kBlock));
  EXPECT_TRUE(descriptors.Write(m_pm, receiver, kBlock));
  EXPECT_TRUE(receiver.chunks.empty());
}

// Path tables of one sector each and one sector of directories per tree: the tables at 300 to
// 303, the directories at 304, the Joliet directories at 305; the descriptors point there and
// the file's records point at the sector its item reports.
TEST_F(BridgeTest, MetaDataFollowsTheStartBlockInOneRun) {
  auto bridge = NewBridge();
  ASSERT_TRUE(bridge->PrepareISO(m_pm, kBlock));
  udf::MyISOTransferItem& item = bridge->GetItem();
  EXPECT_EQ(item.GetPathTableLStart(), 300u);
  EXPECT_EQ(item.GetPathTableMStart(), 301u);
  EXPECT_EQ(item.GetJolietPathTableLStart(), 302u);
  EXPECT_EQ(item.GetJolietPathTableMStart(), 303u);
  // The root and its folder take one sector each in either tree: 304 and 305, then 306 and 307.
  // The end, 308, is the first sector after them, which makes 308 - 300 = 8 blocks.
  EXPECT_EQ(item.GetDirectoryStart(), 304u);
  EXPECT_EQ(item.GetJolietDirectoryStart(), 306u);
  EXPECT_EQ(item.GetMetaDataEnd(), 308u);
  EXPECT_EQ(bridge->GetSize(m_pm, kBlock), 8 * kBlock);

  // Two chunks are accepted and the third is refused; it is recorded too, and the bridge offers
  // nothing after it.
  RecordingReceiver refusing(2);
  EXPECT_FALSE(bridge->Write(m_pm, refusing, kBlock));
  EXPECT_EQ(refusing.chunks.size(), 3u);
  RecordingReceiver metaData;
  ASSERT_TRUE(bridge->Write(m_pm, metaData, kBlock));
  EXPECT_EQ(metaData.chunks, std::vector<int64_t>(8, kBlock));
  ASSERT_EQ(metaData.GetBuffer().size(), static_cast<size_t>(8 * kBlock));
  udf::CFSStructureISOPVD descriptors(bridge.get());
  // The primary descriptor, the Joliet one and the terminator, whose type byte is 255.
  EXPECT_EQ(descriptors.GetSize(m_pm, kBlock), 3 * kBlock);
  RecordingReceiver volume;
  ASSERT_TRUE(descriptors.Write(m_pm, volume, kBlock));
  ASSERT_EQ(volume.GetBuffer().size(), static_cast<size_t>(3 * kBlock));
  const uint8_t* primary = volume.GetBuffer().data();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(primary + 1), 5), "CD001");
  // Offset 140 holds the sector of the little-endian path table. The root's directory record
  // begins at 156, with its extent 2 bytes in.
  EXPECT_EQ(LittleEndian32(primary + 140), 300u);
  EXPECT_EQ(LittleEndian32(primary + 156 + 2), 304u);
  EXPECT_EQ(LittleEndian32(volume.GetBuffer().data() + kBlock + 140), 302u);
  EXPECT_EQ(volume.GetBuffer()[2 * kBlock], 255);
  // The folder's sector holds the file's record: its extent is the item's sector.
  const std::string folderSector(reinterpret_cast<const char*>(metaData.GetBuffer().data() + 5 * kBlock), kBlock);
  const size_t name = folderSector.find("FILE.TXT;1");
  ASSERT_NE(name, std::string::npos);
  // Block 5 of the run is sector 305, the folder's directory. A name lies 33 bytes into its
  // record, so going back 33 finds the record's start, and 2 bytes on is the extent.
  EXPECT_EQ(LittleEndian32(metaData.GetBuffer().data() + 5 * kBlock + name - 33 + 2), 1000u);
}

// The bridge's folder with a boot file of 5000 bytes and a catalogue that boots it unemulated.
class BootableFolder : public IsoFolderCompilation {
 public:
  using IsoFolderCompilation::IsoFolderCompilation;
  // Byte 0 opens the validation entry, and 0x88 at byte 32 marks the default entry as bootable.
  // The media type at byte 33 stays 0, which means no emulation. The load sector at byte 40 is
  // left 0 here for the layout to fill in.
  const uint8_t* GetBootCatalogueTemplate() override {
    catalogue[0] = 1;
    catalogue[32] = 0x88;
    return catalogue.data();
  }
  PFile* GetBootImageFile() override { return &bootFile; }

  // The catalogue and the boot file are members, so the pointers handed out stay good as long as
  // the compilation does.
  std::array<uint8_t, 2048> catalogue{};
  MemoryFile bootFile{std::vector<uint8_t>(5000, 0x42)};
};

TEST_F(BridgeTest, ABootableBridgeKeepsItsCatalogueAndBootImageAroundTheMetaData) {
  IsoImageOptions options;
  options.joliet = true;
  // Declared before the bridge, so it is still there when the bridge is destroyed.
  BootableFolder compilation(fs::path(m_folder.Path()) / "tree", options);
  compilation.Files().front()->SetStartSector(1000);
  auto bridge = std::make_unique<udf::CFSStructureISOFS>(
      std::make_unique<ISOBridgeSource>(ISOBridgeSource{nullptr, &compilation, nullptr}));
  ASSERT_TRUE(bridge->PrepareISO(m_pm, kBlock));
  udf::MyISOTransferItem& item = bridge->GetItem();
  EXPECT_EQ(item.GetBootCatalogueStart(), 300u);
  EXPECT_EQ(item.GetPathTableLStart(), 301u);
  // The catalogue moves the eight sectors of tables and directories up by one, to 301 to 308. The
  // boot image begins at this end and is not counted in it: 1 + 8 + 3 makes the 12 blocks below.
  EXPECT_EQ(item.GetMetaDataEnd(), 309u);
  // Catalogue, four path tables, two directories of each tree, three sectors of boot image.
  EXPECT_EQ(bridge->GetSize(m_pm, kBlock), 12 * kBlock);
  RecordingReceiver metaData;
  ASSERT_TRUE(bridge->Write(m_pm, metaData, kBlock));
  const std::vector<unsigned char>& bytes = metaData.GetBuffer();
  ASSERT_EQ(bytes.size(), static_cast<size_t>(12 * kBlock));
  EXPECT_EQ(bytes[32], 0x88);
  // The default entry starts at byte 32 and keeps its load sector 8 bytes in. Sector 309 is block
  // 9 of the run, where the image is compared next.
  EXPECT_EQ(LittleEndian32(bytes.data() + 40), 309u);
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 9 * kBlock, bytes.begin() + 9 * kBlock + 5000),
            std::vector<unsigned char>(5000, 0x42));
  // 5000 bytes fill two sectors and 904 bytes of a third; the remaining 1144 must be zeros and not
  // leftovers.
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 9 * kBlock + 5000, bytes.end()),
            std::vector<unsigned char>(3 * kBlock - 5000, 0));

  // The boot record follows the primary descriptor and points at the catalogue.
  udf::CFSStructureISOPVD descriptors(bridge.get());
  EXPECT_EQ(descriptors.GetSize(m_pm, kBlock), 4 * kBlock);
  RecordingReceiver volume;
  ASSERT_TRUE(descriptors.Write(m_pm, volume, kBlock));
  const uint8_t* record = volume.GetBuffer().data() + kBlock;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record + 7), 23), "EL TORITO SPECIFICATION");
  EXPECT_EQ(LittleEndian32(record + 71), 300u);
  // The Joliet descriptor, of type 2, comes third, after the boot record; the terminator stays
  // last.
  EXPECT_EQ(volume.GetBuffer()[2 * kBlock], 2);
  EXPECT_EQ(volume.GetBuffer()[3 * kBlock], 255);
}

TEST_F(BridgeTest, PreparingAgainLaysOutAtTheNewBlock) {
  PhaseCountingProgress progress;
  auto bridge = NewBridge(&progress);
  ASSERT_TRUE(bridge->PrepareISO(m_pm, kBlock));
  const int phasesOfOnePrepare = progress.phases;
  // The bridge is still prepared for block 300 here: the second prepare must drop that layout by
  // itself.
  m_pm.block = 400;
  ASSERT_TRUE(bridge->PrepareISO(m_pm, kBlock));
  EXPECT_EQ(bridge->GetState(), udf::CFSStructureISOFS::State::kPrepared);
  EXPECT_EQ(bridge->GetItem().GetPathTableLStart(), 400u);
  // Once reset in between (phase 0), then laid out as the first time.
  EXPECT_EQ(progress.phases, 2 * phasesOfOnePrepare + 1);
  // The progress object still exists, so a phase begun by the bridge's destructor would be
  // reported instead of touching freed memory.
  progress.gone = true;
  bridge.reset();
}

struct ReachCase {
  const char* name;
  int64_t metaDataBlock;
  uint32_t fileSector;
  bool accepted;
  // A part of the expected error text; an accepted case returns before it is looked at.
  const wchar_t* complaint;
};

class BridgeReach : public BridgeTest, public ::testing::WithParamInterface<ReachCase> {};

// The file's one sector ends at 2663999 at most; no sector is wrapped into 32 bits.
TEST_P(BridgeReach, AddressesBeyondTheLimitAreRefused) {
  // The start block and the file's sector are set before the prepare, since both enter the layout
  // there.
  const ReachCase& reach = GetParam();
  m_pm.block = reach.metaDataBlock;
  m_compilation->Files().front()->SetStartSector(reach.fileSector);
  auto bridge = NewBridge();
  EXPECT_EQ(bridge->PrepareISO(m_pm, kBlock), reach.accepted);
  if (reach.accepted) return;
  EXPECT_EQ(bridge->GetSize(m_pm, kBlock), 0);
  EXPECT_EQ(udf::CFSStructureISOPVD(bridge.get()).GetSize(m_pm, kBlock), 0);
  std::wstring texts;
  // The texts are joined because the complaint may stand in any entry, not just the last.
  for (const ErrorEntry& error : ErrorEntries(*ERRMyList())) texts += error.text + L"\n";
  EXPECT_NE(texts.find(reach.complaint), std::wstring::npos) << texts;
}

// The first two cases sit on either side of the limit: a one-sector file at 2663998 ends at
// 2663999 and passes, one sector later it fails. 4000000000 fits 32 unsigned bits but would turn
// negative in a signed check. Meta data from 2663995 begins below the limit, yet its 8 blocks
// would run to 2664003.
INSTANTIATE_TEST_SUITE_P(
    Cases, BridgeReach,
    ::testing::Values(ReachCase{"LastSector", 300, 2663998, true, L""},
                      ReachCase{"FileBeyond", 300, 2663999, false, L"file.txt"},
                      ReachCase{"FileFarBeyond", 300, 4000000000u, false, L"beyond sector 2663998"},
                      ReachCase{"MetaDataBeyond", 2663999, 1000, false, L"meta data would begin at sector 2663999"},
                      // The writer's own volume reaches past the limit: it refuses the layout.
                      ReachCase{"MetaDataAcrossTheLimit", 2663995, 1000, false, L"compilation to large"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
