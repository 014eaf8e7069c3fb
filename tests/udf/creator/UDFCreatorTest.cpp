#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kelvane/CFSStructureKVLFileExtent.h"
#include "kelvane/CKVLState.h"
#include "support/CreatorRun.h"
#include "support/ErrorEntries.h"
#include "support/SampleCompilation.h"
#include "support/StructureChildren.h"
#include "udf/model/CDataReceptionBuffer.h"
#include "udf/model/CFSStructureCompositeP.h"
#include "udf/model/CFSStructureDirectory.h"
#include "udf/model/CFSStructureFE.h"
#include "udf/model/CFSStructureFID.h"
#include "udf/model/CFSStructureLJRRemapECC.h"
#include "udf/model/CFSStructurePad.h"
#include "udf/creator/CompilationWalk.h"
#include "udf/creator/IFixateSectors.h"
#include "udf/settings/ParameterRules.h"
#include "udf/descriptors/ReferenceDescriptorChecksums.h"
#include "udf/model/StructureBlocks.h"
#include "udfgen/IVexaFSExtUDFFileEntry.h"
#include "vexaerr/DiscMediaType.h"

namespace {

using Names = std::vector<std::wstring>;
constexpr int64_t kBlock = CreatorRun::kBlock;

uint32_t Le32At(const std::vector<unsigned char>& bytes, int64_t offset) { return Le32(&bytes[offset]); }

struct RegionCase {
  const char* name;
  CreatorSetting setting;
  bool metadataPartition;
  bool metadataBitmap;
  bool unallocatedBitmap;
  bool streamDirectory;
};

void PrintTo(const RegionCase& c, std::ostream* os) { *os << c.name; }

Names Expected(std::initializer_list<std::pair<bool, std::wstring>> names) {
  Names expected;
  for (const auto& [present, name] : names) {
    if (present) expected.push_back(name);
  }
  return expected;
}

// Every structure of the tree below parent that has the type, depth first.
template <class Structure>
std::vector<Structure*> Below(const udf::IStructureTree& tree, const udf::IFSStructureUDF* parent) {
  std::vector<Structure*> found;
  for (udf::IFSStructureUDF* child : ChildrenOf(tree, parent)) {
    if (auto* structure = dynamic_cast<Structure*>(child)) found.push_back(structure);
    for (Structure* deeper : Below<Structure>(tree, child)) found.push_back(deeper);
  }
  return found;
}

class CreatorRegions : public testing::TestWithParam<RegionCase> {
 protected:
  void SetUp() override {
    run = std::make_unique<CreatorRun>(GetParam().setting);
    ASSERT_TRUE(run->Create(compilation.root.get(), compilation.ListA()));
  }
  Names NamesOf(const udf::IFSStructureUDF* region) const { return ChildNames(run->tree, region); }

  SampleCompilation compilation;
  std::unique_ptr<CreatorRun> run;
};

TEST_P(CreatorRegions, FillsEveryRegionOfTheVolume) {
  const RegionCase& c = GetParam();
  const udf::CreatorResult& result = run->result;
  for (udf::IFSStructureUDF* region :
       std::vector<udf::IFSStructureUDF*>{
           result.volumeStructure, result.sparingSection, result.beforeMetadata, result.metadata,
           result.data, result.freeSpace, result.afterData, result.spaceBitmapRegion,
           result.trailer, result.trailerLastEccBlock, result.partitionStartPadding}) {
    ASSERT_NE(region, nullptr);
    EXPECT_TRUE(run->tree.Contains(region));
  }
  EXPECT_EQ(result.multisessionInfoSector, nullptr);
  EXPECT_EQ(result.multisessionAnchor, nullptr);
  EXPECT_EQ(result.multisessionRecognition, nullptr);
  ASSERT_NE(result.fixation, nullptr);
  EXPECT_TRUE(result.fixation->Fixate());

  EXPECT_EQ(NamesOf(result.sparingSection), (Names{L"Padding", L"Sparing Section in physical partition"}));
  EXPECT_EQ(ChildrenOf(run->tree, ChildrenOf(run->tree, result.sparingSection)[1]),
            std::vector<udf::IFSStructureUDF*>{result.partitionStartPadding});
  EXPECT_EQ(NamesOf(result.beforeMetadata),
            Expected({{c.metadataPartition, L"File Entry: Meta Data File"}, {true, L"Padding before Metadata"}}));
  EXPECT_EQ(NamesOf(result.afterData),
            Expected({{c.metadataBitmap, L"File Entry: Meta Data Bitmap File"},
                      {c.metadataBitmap, L"Space Bitmap"},
                      {c.metadataBitmap, L"Padding"},
                      {c.metadataPartition, L"File Entry: Meta Data Mirror File"},
                      {true, L"Metadata Mirror"},
                      {true, L"Padding before Trailer"},
                      {true, L"Last Partition Padding"}}));
  EXPECT_EQ(NamesOf(result.spaceBitmapRegion),
            Expected({{c.unallocatedBitmap, L"Space Bitmap"}, {c.unallocatedBitmap, L"Padding"}}));
  EXPECT_TRUE(NamesOf(result.freeSpace).empty());

  const Names metadata = NamesOf(result.metadata);
  const Names opening = Expected({{true, L"File Set Descriptor"},
                                  {true, L"File Entry: Root Dir"},
                                  {c.streamDirectory, L"File Entry: System Stream Dir"},
                                  {c.streamDirectory, L"System Stream Directory"},
                                  {c.streamDirectory, L"Padding"},
                                  {true, L"File Entry: Root Dir"},
                                  {true, L"Padding"}});
  ASSERT_GE(metadata.size(), opening.size());
  EXPECT_EQ(Names(metadata.begin(), metadata.begin() + static_cast<long>(opening.size())), opening);
  const Names closing = Expected({{c.metadataPartition, L"Meta Data Padding"}, {c.metadataPartition, L"Padding"}});
  EXPECT_EQ(Names(metadata.end() - static_cast<long>(closing.size()), metadata.end()), closing);
}

// The walk gives each directory and file one entry and each directory one identifier per child
// behind the identifier of its parent.
TEST_P(CreatorRegions, MakesAnEntryAndAnIdentifierPerItem) {
  const RegionCase& c = GetParam();
  const size_t directories = SampleCompilation::kDirectories;
  const size_t files = SampleCompilation::kFiles;
  const size_t streamEntries = c.streamDirectory ? 1 : 0;
  // The root's entry is named once as the root and once by the file set; the entries of the
  // other directories and of the files, one each.
  EXPECT_EQ(Below<udf::CFSStructureFE>(run->tree, run->result.metadata).size(),
            1 + streamEntries + (directories - 1) + files);
  const std::vector<udf::CFSStructureDirectory*> directoryData =
      Below<udf::CFSStructureDirectory>(run->tree, run->result.metadata);
  EXPECT_EQ(directoryData.size(), directories + streamEntries);
  EXPECT_EQ(Below<udf::CFSStructureFID>(run->tree, run->result.metadata).size(),
            directories + streamEntries + (directories - 1) + files);
  for (udf::CFSStructureDirectory* directory : directoryData) {
    const auto identifiers = Below<udf::CFSStructureFID>(run->tree, directory);
    ASSERT_FALSE(identifiers.empty());
    EXPECT_EQ(identifiers.front()->GetCharacteristics(), udf::CFSStructureFID::kDirectory | udf::CFSStructureFID::kParent);
  }
  std::vector<CFileItem*> extentItems;
  for (const auto& [item, extent] : run->result.fileExtents) extentItems.push_back(item);
  EXPECT_EQ(extentItems, std::vector<CFileItem*>(compilation.files.begin(), compilation.files.end()));
  for (CompilationTestItem* item : compilation.files) EXPECT_EQ(item->lentNames, 0);
}

// Written one region after the other, the volume has its descriptors where readers look for
// them and reports the walk's counts.
TEST_P(CreatorRegions, WritesAVolumeWithTheWalksCounts) {
  const RegionCase& c = GetParam();
  udf::CFSStructureComposite* image = run->Compose();
  udf::CDataReceptionBuffer receiver;
  ASSERT_TRUE(image->Write(run->tree, receiver, kBlock));
  const std::vector<unsigned char>& bytes = receiver.GetBuffer();
  ASSERT_EQ(static_cast<int64_t>(bytes.size()), run->tree.GetSize(image));
  const int64_t lastBlock = static_cast<int64_t>(bytes.size()) / kBlock - 1;
  for (int64_t anchor : {int64_t{256}, lastBlock - 256, lastBlock}) {
    EXPECT_EQ(Le16(&bytes[anchor * kBlock]), 2) << anchor;
    EXPECT_EQ(Le32At(bytes, anchor * kBlock + 12), anchor);
  }
  const int64_t integrity = 128 * kBlock;
  ASSERT_EQ(Le16(&bytes[integrity]), 9);
  const int64_t partitions = Le32At(bytes, integrity + 72);
  EXPECT_EQ(partitions, c.metadataPartition ? 2 : 1);
  const int64_t implementationUse = integrity + 80 + 8 * partitions;
  EXPECT_EQ(Le32At(bytes, implementationUse + 32), SampleCompilation::kFiles);
  EXPECT_EQ(Le32At(bytes, implementationUse + 36), SampleCompilation::kDirectories);
  // Ids 16 to 24 went to the two directories and seven files below the root.
  EXPECT_EQ(Le32At(bytes, integrity + 40), udf::MapUniqueId(25));
  const int64_t partitionStart = udf::GetStructureBlock(*run->result.partitionStartPadding, run->tree, kBlock);
  EXPECT_EQ(partitionStart, udf::AnchorAreaEnd(run->parameters.revisionFields, c.setting.discType));
  EXPECT_EQ(Le32At(bytes, 34 * kBlock + 188), partitionStart) << "partition descriptor start";
}

INSTANTIATE_TEST_SUITE_P(
    Revisions, CreatorRegions,
    testing::Values(
        RegionCase{"Udf102Cd", {udf::kUdf102, udf::kPartitionPhysical, kMediumCdR}, false, false, false, false},
        RegionCase{"Udf150Dvd", {udf::kUdf150, udf::kPartitionPhysical, kMediumDvdPlusR}, false, false, false, false},
        RegionCase{"Udf200Dvd", {udf::kUdf200, udf::kPartitionPhysical, kMediumDvdR}, false, false, false, true},
        RegionCase{"Udf201Bd", {udf::kUdf201, udf::kPartitionPhysical, kMediumBdR}, false, false, false, true},
        RegionCase{"Udf250ReadOnly", {udf::kUdf250, udf::kPartitionPhysical, kMediumDvdPlusR}, true, false, false, true},
        RegionCase{"Udf260Duplicate",
                   {udf::kUdf260, udf::kPartitionPhysical, kMediumBdR, udf::kModeNone, true},
                   true, false, false, true},
        RegionCase{"Udf250Overwritable",
                   {udf::kUdf250, udf::kPartitionPhysical, kMediumDvdRam, udf::kModeDVDMinusVR},
                   true, true, true, true},
        RegionCase{"DvdVideo", {udf::kUdf102, udf::kPartitionPhysical, kMediumDvdR, udf::kModeDVDVideo},
                   false, false, false, false},
        RegionCase{"BdVideoRewritable",
                   {udf::kUdf250, udf::kPartitionPhysical, kMediumBdRe, udf::kModeBD_VIDEO, false, 100000},
                   true, true, true, true}),
    [](const testing::TestParamInfo<RegionCase>& info) { return std::string(info.param.name); });

// A later session on a dual-layer DVD-R written with layer jumps carries the ECC blocks the drive
// remaps to the medium's anchor sectors, in its trailer and in the creator's remap list; a first
// session and other media have none.
TEST(Creator, ALayerJumpSessionRemapsTheAnchorEccBlocks) {
  struct Case {
    const char* name;
    uint32_t partitionType;
    uint32_t discType;
    int64_t sessionStart;
    std::vector<std::wstring> remapped;  // the structures the remaps hold
  } cases[] = {
      {"physical", udf::kPartitionPhysical, kMediumDvdRDl, 5000,
       {L"Anchor Volume Descriptor Pointer", L"Anchor Volume Descriptor Pointer",
        L"Anchor Volume Descriptor Pointer"}},
      {"virtual", udf::kPartitionVirtual, kMediumDvdRDl, 5000,
       {L"Anchor Volume Descriptor Pointer", L"Anchor Volume Descriptor Pointer", L"File Entry: VAT ICB"}},
      {"first session", udf::kPartitionPhysical, kMediumDvdRDl, 0, {}},
      {"DVD-RW DL", udf::kPartitionPhysical, kMediumDvdRwDl, 5000, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SampleCompilation compilation;
    CreatorRun run({udf::kUdf201, c.partitionType, c.discType, udf::kModeNone, false, 4000000});
    run.parameters.ljr = true;
    run.parameters.sessionStart = udf::SectorAddress(c.sessionStart);
    ASSERT_TRUE(run.Create(compilation.root.get(), compilation.ListA()));
    std::vector<std::wstring> remapped;
    const std::vector<udf::IFSStructureUDF*> trailer = ChildrenOf(run.tree, run.result.trailer);
    for (udf::IFSStructureUDF* structure : run.remaps) {
      auto* remap = dynamic_cast<udf::CFSStructureLJRRemapECC*>(structure);
      ASSERT_NE(remap, nullptr);
      EXPECT_EQ(remap->GetName(), L"Anchor ECC (Remapped for LJR)");
      EXPECT_EQ(remap->GetSize(run.tree, CreatorRun::kBlock), 16 * CreatorRun::kBlock);
      EXPECT_NE(std::find(trailer.begin(), trailer.end(), structure), trailer.end());
      remapped.push_back(remap->GetStructure()->GetName());
    }
    EXPECT_EQ(remapped, c.remapped);
  }
}

// The entries of a virtual partition are addressed by their index in the table: the file set
// descriptor is virtual block 0, the root 1, the stream directory 2; the table's entry ends the
// session and the integrity stays open, as on a write-once disc that may be appended to.
TEST(Creator, AVirtualPartitionAddressesItsEntriesThroughTheTable) {
  SampleCompilation compilation;
  CreatorRun run({udf::kUdf201, udf::kPartitionVirtual, kMediumDvdR});
  ASSERT_TRUE(run.Create(compilation.root.get(), compilation.ListA()));
  const udf::CreatorResult& result = run.result;
  EXPECT_TRUE(ChildNames(run.tree, result.beforeMetadata).empty()) << "no padding before metadata";
  EXPECT_TRUE(ChildNames(run.tree, result.spaceBitmapRegion).empty()) << "no space bitmap";
  EXPECT_EQ(ChildNames(run.tree, result.afterData), (Names{L"Metadata Mirror", L"Padding before Trailer"}));
  const Names trailer = ChildNames(run.tree, result.trailer);
  ASSERT_GE(trailer.size(), 3u);
  EXPECT_EQ(trailer[1], L"Virtual Allocation Table");
  EXPECT_EQ(trailer[trailer.size() - 2], L"File Entry: VAT ICB");
  EXPECT_EQ(trailer.back(), L"Last Partition Padding");

  udf::CFSStructureComposite* image = run.Compose();
  ASSERT_TRUE(result.fixation->Fixate());
  udf::CDataReceptionBuffer receiver;
  ASSERT_TRUE(image->Write(run.tree, receiver, kBlock));
  const std::vector<unsigned char>& bytes = receiver.GetBuffer();
  const int64_t partitionStart = udf::GetStructureBlock(*result.partitionStartPadding, run.tree, kBlock);
  const int64_t lastBlock = static_cast<int64_t>(bytes.size()) / kBlock - 1;
  ASSERT_EQ(Le16(&bytes[lastBlock * kBlock]), 266) << "the table's entry in the last block";
  EXPECT_EQ(Le32At(bytes, lastBlock * kBlock + 12), lastBlock - partitionStart);

  const std::vector<udf::IFSStructureUDF*> metadata = ChildrenOf(run.tree, result.metadata);
  const struct {
    uint16_t tag;
    uint16_t icbFlags;
  } opening[] = {{256, 0}, {266, 0x21}, {266, 0x421}};
  for (uint32_t virtualBlock = 0; virtualBlock < 3; ++virtualBlock) {
    SCOPED_TRACE(virtualBlock);
    const int64_t at = run.tree.GetPosition(metadata[virtualBlock]);
    EXPECT_EQ(Le16(&bytes[at]), opening[virtualBlock].tag);
    EXPECT_EQ(Le32At(bytes, at + 12), virtualBlock) << "the tag names the virtual block";
    if (opening[virtualBlock].icbFlags) {
      EXPECT_EQ(Le16(&bytes[at + 16 + 18]), opening[virtualBlock].icbFlags);
    }
  }

  const int64_t integrity = 128 * kBlock;
  EXPECT_EQ(Le32At(bytes, integrity + 28), 0u) << "open";
  ASSERT_EQ(Le32At(bytes, integrity + 72), 2u);
  EXPECT_EQ(Le32At(bytes, integrity + 84), 0xFFFFFFFFu);
  EXPECT_EQ(Le32At(bytes, integrity + 92), 0xFFFFFFFFu);
}

TEST(Creator, PointsBothMetadataFilesAtTheMetadataWithoutAMirror) {
  SampleCompilation compilation;
  CreatorRun run({udf::kUdf250, udf::kPartitionPhysical, kMediumDvdPlusR});
  ASSERT_TRUE(run.Create(compilation.root.get(), compilation.ListA()));
  for (const std::wstring name : {L"File Entry: Meta Data File", L"File Entry: Meta Data Mirror File"}) {
    std::vector<udf::CFSStructureFE*> entries = Below<udf::CFSStructureFE>(run.tree, nullptr);
    auto entry = std::find_if(entries.begin(), entries.end(),
                              [&](udf::CFSStructureFE* fe) { return fe->GetName() == name; });
    ASSERT_NE(entry, entries.end()) << std::string(name.begin(), name.end());
    ASSERT_EQ((*entry)->GetExtents().size(), 1u);
    EXPECT_EQ((*entry)->GetExtents()[0]->GetStructure(), run.result.metadata);
  }
  EXPECT_TRUE(ChildrenOf(run.tree, ChildrenOf(run.tree, run.result.afterData)[1]).empty());
}

TEST(Creator, MirrorsTheMetadataInAWrapperWhenAsked) {
  SampleCompilation compilation;
  CreatorRun run({udf::kUdf260, udf::kPartitionPhysical, kMediumBdR, udf::kModeNone, true});
  ASSERT_TRUE(run.Create(compilation.root.get(), compilation.ListA()));
  const std::vector<udf::IFSStructureUDF*> afterData = ChildrenOf(run.tree, run.result.afterData);
  auto* mirrorEntry = dynamic_cast<udf::CFSStructureFE*>(afterData[0]);
  ASSERT_NE(mirrorEntry, nullptr);
  const std::vector<udf::IFSStructureUDF*> mirror = ChildrenOf(run.tree, afterData[1]);
  ASSERT_EQ(mirror.size(), 2u);
  EXPECT_EQ(mirrorEntry->GetExtents()[0]->GetStructure(), mirror[1]);
  EXPECT_EQ(ChildNames(run.tree, mirror[1]), Names{L"Mirror of Meta Data"});
  EXPECT_EQ(run.tree.GetSize(mirror[1]), run.tree.GetSize(run.result.metadata));
}

struct SparableCase {
  const char* name;
  CreatorSetting setting;
  const wchar_t* spaceName;
  // Where the entry of the non-allocatable space is named: the root or the stream directory.
  bool inRoot;
};

void PrintTo(const SparableCase& c, std::ostream* os) { *os << c.name; }

class CreatorSparable : public testing::TestWithParam<SparableCase> {
 protected:
  void SetUp() override {
    run = std::make_unique<CreatorRun>(GetParam().setting);
    ASSERT_TRUE(run->Create(compilation.root.get(), compilation.ListA()));
    inPartition = ChildrenOf(run->tree, run->result.sparingSection).at(1);
  }

  SampleCompilation compilation;
  std::unique_ptr<CreatorRun> run;
  udf::IFSStructureUDF* inPartition = nullptr;
};

// Two tables name one spare area: the first right behind the partition's start, the second in
// the trailer, so that losing either copy loses nothing.
TEST_P(CreatorSparable, PutsTheTablesAndTheSpareAreaWhereTheMapNamesThem) {
  const std::vector<udf::IFSStructureUDF*> section = ChildrenOf(run->tree, inPartition);
  ASSERT_EQ(ChildNames(run->tree, inPartition),
            (Names{L"Padding", L"Sparing Table", L"Padding", L"Padding", L"Padding"}));
  EXPECT_EQ(section[0], run->result.partitionStartPadding);
  const std::vector<udf::IFSStructureUDF*> trailer = ChildrenOf(run->tree, run->result.trailer);
  ASSERT_GE(trailer.size(), 2u);
  EXPECT_EQ(trailer[1]->GetName(), L"Sparing Table");
  EXPECT_NE(trailer[1], section[1]);

  udf::CFSStructureComposite* image = run->Compose();
  udf::CDataReceptionBuffer receiver;
  ASSERT_TRUE(image->Write(run->tree, receiver, kBlock));
  const std::vector<unsigned char>& bytes = receiver.GetBuffer();
  const int64_t packet = udf::SparingPacketLength(GetParam().setting.discType, GetParam().setting.revision);
  const int64_t map = 35 * kBlock + 440;  // the logical volume descriptor's first partition map
  ASSERT_EQ(bytes[map + 42], 2);
  EXPECT_EQ(Le16(&bytes[map + 40]), packet);
  const int64_t tables[] = {Le32At(bytes, map + 48), Le32At(bytes, map + 52)};
  EXPECT_EQ(tables[0], udf::GetStructureBlock(*section[1], run->tree, kBlock));
  EXPECT_EQ(tables[1], udf::GetStructureBlock(*trailer[1], run->tree, kBlock));
  const int64_t spareArea = udf::GetStructureBlock(*section[3], run->tree, kBlock);
  EXPECT_EQ(spareArea % packet, 0);
  EXPECT_EQ(run->tree.GetSize(section[3]), 32 * packet * kBlock);
  for (int64_t table : tables) {
    const int64_t at = table * kBlock;
    EXPECT_EQ(Le16(&bytes[at]), 0) << table;
    EXPECT_EQ(Le32At(bytes, at + 12), table);
    EXPECT_EQ(std::string(&bytes[at + 17], &bytes[at + 35]), "*UDF Sparing Table");
    EXPECT_EQ(Le16(&bytes[at + 48]), 32);
    EXPECT_EQ(Le32At(bytes, at + 56), 0xFFFFFFFFu);
    EXPECT_EQ(Le32At(bytes, at + 60), spareArea);
    EXPECT_EQ(Le32At(bytes, at + 56 + 8 * 31 + 4), spareArea + 31 * packet);
  }
}

// The sparing section is space no file may be given: one entry holds all of it, allocated and
// not recorded, and is hidden from listings.
TEST_P(CreatorSparable, MarksTheSparingSectionAsNonAllocatableSpace) {
  const SparableCase& c = GetParam();
  std::vector<udf::CFSStructureFE*> entries = Below<udf::CFSStructureFE>(run->tree, run->result.metadata);
  const std::wstring entryName = std::wstring(L"File Entry: ") + c.spaceName;
  auto entry = std::find_if(entries.begin(), entries.end(),
                            [&](udf::CFSStructureFE* fe) { return fe->GetName() == entryName; });
  ASSERT_NE(entry, entries.end());
  ASSERT_EQ((*entry)->GetExtents().size(), 1u);
  EXPECT_EQ((*entry)->GetExtents()[0]->GetStructure(), inPartition);
  EXPECT_EQ((*entry)->GetExtents()[0]->GetType(), 1);
  EXPECT_EQ((*entry)->IsStream(), !c.inRoot);

  std::vector<udf::CFSStructureDirectory*> directories =
      Below<udf::CFSStructureDirectory>(run->tree, run->result.metadata);
  auto named = [&](udf::CFSStructureDirectory* directory) {
    for (udf::CFSStructureFID* identifier : Below<udf::CFSStructureFID>(run->tree, directory)) {
      if (identifier->GetName() == std::wstring(L"FID: ") + c.spaceName) return identifier;
    }
    return static_cast<udf::CFSStructureFID*>(nullptr);
  };
  std::vector<std::wstring> holders;
  for (udf::CFSStructureDirectory* directory : directories) {
    if (udf::CFSStructureFID* identifier = named(directory)) {
      holders.push_back(directory->GetName());
      EXPECT_NE(identifier->GetCharacteristics() & udf::CFSStructureFID::kHidden, 0);
    }
  }
  EXPECT_EQ(holders, std::vector<std::wstring>{c.inRoot ? L"File Entry: Root Dir" : L"System Stream Directory"});
}

INSTANTIATE_TEST_SUITE_P(
    Revisions, CreatorSparable,
    testing::Values(
        SparableCase{"Udf150Cd", {udf::kUdf150, udf::kPartitionSparable, kMediumCdRw}, L"Non-Allocatable Space", true},
        SparableCase{"Udf201Dvd", {udf::kUdf201, udf::kPartitionSparable, kMediumDvdRw},
                     L"*UDF Non-Allocatable Space", false},
        SparableCase{"Udf260Bd", {udf::kUdf260, udf::kPartitionSparable, kMediumBdRe, udf::kModeNone, false, 100000},
                     L"*UDF Non-Allocatable Space", false}),
    [](const testing::TestParamInfo<SparableCase>& info) { return std::string(info.param.name); });

TEST(Creator, ShowsEachChildOnTheProgress) {
  SampleCompilation compilation;
  CreatorRun run;
  ASSERT_TRUE(run.Create(compilation.root.get(), compilation.ListA()));
  EXPECT_EQ(run.progress.ticks, 9);
  EXPECT_EQ(run.progress.texts.front(), L"docs");
}

TEST(Creator, AcceptsADirectoryTreeAtTheDepthLimit) {
  auto root = CompilationTestItem::Folder(L"root");
  CompilationTestItem* folder = root.get();
  for (int depth = 0; depth < udf::kMaximumDirectoryDepth; ++depth) {
    folder = folder->Add(CompilationTestItem::Folder(L"d"));
  }
  CreatorRun run;
  EXPECT_TRUE(run.Create(root.get(), nullptr));
}

// What a case does to the run before the creator starts; it answers the creator's arguments.
struct CreatorInput {
  CompilationTestItem* root;
  CFileItem* listA;
  bool fixedStart = false;
  udf::CKVLState* technology = nullptr;
  DVDVideoAligner* aligner = nullptr;
};

struct RefusalCase {
  const char* name;
  std::function<CreatorInput(CreatorRun&, SampleCompilation&)> prepare;
  bool reported = true;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

CreatorInput Plain(SampleCompilation& compilation) { return {compilation.root.get(), compilation.ListA()}; }

CreatorInput WithFirstFile(SampleCompilation& compilation, const std::function<void(CompilationTestItem&)>& change) {
  change(*compilation.files.front());
  return Plain(compilation);
}

class CreatorRefusal : public testing::TestWithParam<RefusalCase> {};

// A refused layout leaves the result and the tree as they were, with the reason on the list.
TEST_P(CreatorRefusal, LeavesNothingBehind) {
  SampleCompilation compilation;
  CreatorRun run({udf::kUdf250, udf::kPartitionPhysical, kMediumDvdPlusR});
  auto* untouched = new udf::CFSStructureComposite(&run.tree, L"Untouched", &run.serialisationProgress);
  const CreatorInput input = GetParam().prepare(run, compilation);
  EXPECT_FALSE(run.Create(input.root, input.listA, input.fixedStart, input.technology, input.aligner));
  const udf::CreatorResult& result = run.result;
  EXPECT_EQ(result.volumeStructure, nullptr);
  EXPECT_EQ(result.metadata, nullptr);
  EXPECT_EQ(result.partitionStartPadding, nullptr);
  EXPECT_EQ(result.fixation, nullptr);
  EXPECT_TRUE(result.fileExtents.empty());
  EXPECT_EQ(ChildrenOf(run.tree, nullptr), std::vector<udf::IFSStructureUDF*>{untouched});
  const std::vector<ErrorEntry> errors = ErrorEntries(*ERRMyList());
  if (GetParam().reported) {
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, L"UDFCreator");
    EXPECT_NE(errors[0].text.find(L"UDF creator: "), std::wstring::npos);
  } else {
    EXPECT_TRUE(errors.empty());
  }
  ERRMyList()->RemoveAll();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CreatorRefusal,
    testing::Values(
        RefusalCase{"SparableAtUdf102",
                    [](CreatorRun& run, SampleCompilation& c) {
                      run.parameters.revisionFields.revision = udf::kUdf102;
                      run.parameters.revisionFields.partitionType = udf::kPartitionSparable;
                      return Plain(c);
                    }},
        // UDF 1.02 has no map and no table form for it.
        RefusalCase{"VirtualAtUdf102",
                    [](CreatorRun& run, SampleCompilation& c) {
                      run.parameters.revisionFields.partitionType = udf::kPartitionVirtual;
                      run.parameters.revisionFields.revision = udf::kUdf102;
                      return Plain(c);
                    }},
        RefusalCase{"IsoBridgeWithoutCompilation",
                    [](CreatorRun& run, SampleCompilation& c) {
                      run.parameters.createIsoBridge = true;
                      return Plain(c);
                    }},
        // The file table keeps two bits of the mode: 4 would be recorded as an unprotected 0.
        RefusalCase{"AccessModeBeyondTwoBits",
                    [](CreatorRun&, SampleCompilation& c) {
                      static udf::CKVLState state(nullptr, 2048, 16 * 2048);
                      c.files.front()->SetKVLMode(4);
                      CreatorInput input = Plain(c);
                      input.technology = &state;
                      return input;
                    }},
        RefusalCase{"SpannedPartitionWithoutCapacity",
                    [](CreatorRun& run, SampleCompilation& c) {
                      run.parameters.discTypeMask = kMediumBdRe;
                      run.parameters.revisionFields.specialMode = udf::kModeBD_VIDEO;
                      return Plain(c);
                    }},
        RefusalCase{"Abort",
                    [](CreatorRun& run, SampleCompilation& c) {
                      run.progress.abortAfterTicks = 3;
                      return Plain(c);
                    },
                    false},
        RefusalCase{"RootIsAFile",
                    [](CreatorRun&, SampleCompilation& c) {
                      return CreatorInput{c.files.back(), nullptr};
                    },
                    false},
        RefusalCase{"NoRoot", [](CreatorRun&, SampleCompilation&) { return CreatorInput{nullptr, nullptr}; }},
        RefusalCase{"NameWithoutSixteenBitForm",
                    [](CreatorRun&, SampleCompilation& c) {
                      return WithFirstFile(c, [](CompilationTestItem& item) { item.withoutWideName = true; });
                    }},
        RefusalCase{"NameOfAnOddByteCount",
                    [](CreatorRun&, SampleCompilation& c) {
                      static const unsigned char odd[] = {0, 'a', 0};
                      return WithFirstFile(c, [](CompilationTestItem& item) {
                        item.wideNameOverride = std::make_unique<CConstFileSystemNameBuffer>(odd, 3, 1);
                      });
                    }},
        RefusalCase{"NameLongerThanAnIdentifier",
                    [](CreatorRun&, SampleCompilation& c) {
                      // 128 characters above U+00FF need 257 bytes with the compression byte.
                      static const std::vector<uint8_t> name =
                          CompilationTestItem::BigEndianUtf16(std::wstring(128, L'\u0141'));
                      return WithFirstFile(c, [](CompilationTestItem& item) {
                        item.wideNameOverride = std::make_unique<CConstFileSystemNameBuffer>(
                            name.data(), static_cast<uint32_t>(name.size()), 1);
                      });
                    }},
        RefusalCase{"TreeDeeperThanTheLimit",
                    [](CreatorRun&, SampleCompilation& c) {
                      CompilationTestItem* folder = c.root.get();
                      for (int depth = 0; depth <= udf::kMaximumDirectoryDepth; ++depth) {
                        folder = folder->Add(CompilationTestItem::Folder(L"d"));
                      }
                      return Plain(c);
                    }},
        RefusalCase{"DataOfAnEarlierSession",
                    [](CreatorRun&, SampleCompilation& c) {
                      return WithFirstFile(c, [](CompilationTestItem& item) { item.dataState = 2; });
                    }},
        RefusalCase{"FileTwiceInTheTree",
                    [](CreatorRun&, SampleCompilation& c) {
                      c.root->children.push_back(c.files.back());
                      return Plain(c);
                    }},
        // A list that comes back to its first file would never end.
        RefusalCase{"FileListedTwice",
                    [](CreatorRun&, SampleCompilation& c) {
                      c.files.back()->next = c.files.front();
                      return Plain(c);
                    }},
        RefusalCase{"ListedFileInNoDirectory",
                    [](CreatorRun&, SampleCompilation& c) {
                      static auto stray = CompilationTestItem::File(L"stray", 5);
                      c.files.back()->next = stray.get();
                      return Plain(c);
                    }}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

struct FileKindCase {
  const char* name;
  udf::UdfRevision revision;
  uint32_t specialMode;
  uint32_t discType;
  std::wstring fileName;
  uint8_t fileType;
  uint16_t icbFlags;
  uint32_t partitionType = udf::kPartitionPhysical;
};

void PrintTo(const FileKindCase& c, std::ostream* os) { *os << c.name; }

class CreatorFileKinds : public testing::TestWithParam<FileKindCase> {};

// Real-time files of the BD video modes are told by their names; DVD-Video files are contiguous.
// Where the entries lie in a partition of their own (metadata or virtual), every entry names its
// data in the physical one by long descriptors.
TEST_P(CreatorFileKinds, RecordsTheFileTypeAndFlags) {
  const FileKindCase& c = GetParam();
  auto root = CompilationTestItem::Folder(L"root");
  CompilationTestItem* file = root->Add(CompilationTestItem::File(c.fileName, 3));
  CreatorRun run({c.revision, c.partitionType, c.discType, c.specialMode, false, 100000});
  ASSERT_TRUE(run.Create(root.get(), file));
  run.Compose();
  ASSERT_TRUE(run.result.fixation->Fixate());
  std::vector<udf::CFSStructureFE*> entries = Below<udf::CFSStructureFE>(run.tree, run.result.metadata);
  auto entry = std::find_if(entries.begin(), entries.end(), [&](udf::CFSStructureFE* fe) {
    return fe->GetName() == L"File Entry: " + c.fileName;
  });
  ASSERT_NE(entry, entries.end());
  udf::CDataReceptionBuffer receiver;
  ASSERT_TRUE((*entry)->Write(run.tree, receiver, kBlock));
  const std::vector<unsigned char>& bytes = receiver.GetBuffer();
  EXPECT_EQ(bytes[27], c.fileType);
  EXPECT_EQ(Le16(&bytes[34]), c.icbFlags);
  // The data lies in the physical partition, reference 0.
  if (c.icbFlags & 1) {
    EXPECT_EQ(Le16(&bytes[216 + Le32(&bytes[208]) + 8]), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, CreatorFileKinds,
    testing::Values(
        FileKindCase{"ClipOnAWritableDvd", udf::kUdf250, udf::kModeBD_VIDEO, kMediumDvdPlusR, L"CLIP.M2TS", 249, 0x11},
        FileKindCase{"ClipOnABd", udf::kUdf250, udf::kModeBD_VIDEO, kMediumBdR, L"clip.m2ts", 249, 1},
        FileKindCase{"MtsInTheLowMode", udf::kUdf250, udf::kModeBD_VIDEO_BDR_LOW, kMediumBdR, L"x.MTS", 249, 1},
        FileKindCase{"ClipInTheLowModeInTheMetadataPartition", udf::kUdf250, udf::kModeBD_VIDEO_BDR_LOW,
                     kMediumDvdPlusR, L"CLIP.M2TS", 249, 0x11},
        FileKindCase{"ClipWithPseudoOverwrite", udf::kUdf260, udf::kModePseudoOverWrite, kMediumBdR, L"CLIP.M2TS",
                     5, 1},
        FileKindCase{"Dvsd", udf::kUdf250, udf::kModeBD_VIDEO, kMediumBdR, L"a.dvsd", 249, 1},
        FileKindCase{"ClipInDvdVideo", udf::kUdf201, udf::kModeDVDVideo, kMediumDvdR, L"CLIP.M2TS", 5, 0x210},
        FileKindCase{"DvdPlusVrInThePhysicalPartition", udf::kUdf201, udf::kModeDVDPlusVR, kMediumDvdPlusR,
                     L"VIDEO.VRO", 5, 0x210},
        FileKindCase{"DvdPlusVrInTheMetadataPartition", udf::kUdf250, udf::kModeDVDPlusVR, kMediumDvdPlusR,
                     L"VIDEO.VRO", 5, 0x211},
        FileKindCase{"DvdVideoInTheMetadataPartition", udf::kUdf260, udf::kModeDVDVideo, kMediumDvdR,
                     L"VTS_01_1.VOB", 5, 0x211},
        FileKindCase{"DvdPlusVrInAVirtualPartition", udf::kUdf250, udf::kModeDVDPlusVR, kMediumDvdPlusR, L"A.VRO",
                     5, 0x211, udf::kPartitionVirtual},
        FileKindCase{"ClipWithoutAMode", udf::kUdf250, udf::kModeNone, kMediumDvdPlusR, L"CLIP.M2TS", 5, 1},
        FileKindCase{"ShortName", udf::kUdf250, udf::kModeBD_VIDEO, kMediumBdR, L"m2t", 5, 1}),
    [](const testing::TestParamInfo<FileKindCase>& info) { return std::string(info.param.name); });

TEST(Creator, MarksHiddenItemsInTheirIdentifiers) {
  auto root = CompilationTestItem::Folder(L"root");
  CompilationTestItem* hidden = root->Add(CompilationTestItem::File(L"hidden", 1));
  hidden->attributes = CFileSystemItem::kHiddenAttribute;
  root->Add(CompilationTestItem::Folder(L"shown"));
  CreatorRun run;
  ASSERT_TRUE(run.Create(root.get(), hidden));
  std::vector<uint8_t> characteristics;
  for (udf::CFSStructureFID* identifier : Below<udf::CFSStructureFID>(run.tree, run.result.metadata)) {
    characteristics.push_back(identifier->GetCharacteristics());
  }
  // The root's parent, then the hidden file and the folder.
  EXPECT_EQ(characteristics, (std::vector<uint8_t>{10, 1, 2, 10}));
}

}  // namespace

namespace {

struct PartitionStartCase {
  int64_t requested;
  int64_t expected;
};

void PrintTo(const PartitionStartCase& c, std::ostream* os) { *os << "requested " << c.requested; }

class CreatorPartitionStart : public testing::TestWithParam<PartitionStartCase> {};

// A requested start below the partition's first structure widens the partition down to it; none,
// or one above, leaves it where the volume structure ends.
TEST_P(CreatorPartitionStart, FollowsTheRequestDownwards) {
  SampleCompilation compilation;
  CreatorRun run;
  run.parameters.physicalPartitionStart = udf::SectorAddress(GetParam().requested);
  ASSERT_TRUE(run.Create(compilation.root.get(), compilation.ListA()));
  udf::CFSStructureComposite* image = run.Compose();
  udf::CDataReceptionBuffer receiver;
  ASSERT_TRUE(image->Write(run.tree, receiver, kBlock));
  EXPECT_EQ(Le32At(receiver.GetBuffer(), 34 * kBlock + 188), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Requests, CreatorPartitionStart,
                         testing::Values(PartitionStartCase{-1, 257}, PartitionStartCase{0, 257},
                                         PartitionStartCase{100, 100}, PartitionStartCase{400, 257}));

}  // namespace

namespace {

// Flagged files get the protected extent and a place in the file table; the entry of a file in
// an access mode carries the suffix in its name, its identifier keeps the item's name.
TEST(UDFCreatorTechnology, FlaggedFilesAreRecordedAsProtected) {
  SampleCompilation compilation;
  CreatorRun run({udf::kUdf250, udf::kPartitionPhysical, kMediumDvdPlusR});
  udf::CKVLState technology(nullptr, 2048, 16 * 2048);
  CompilationTestItem* keyed = compilation.files[0];
  CompilationTestItem* inMode = compilation.files[2];
  keyed->SetKVLKeyFlag(1);
  inMode->SetKVLMode(2);
  ASSERT_TRUE(run.Create(compilation.root.get(), compilation.ListA(), false, &technology));
  EXPECT_EQ(technology.GetProtectedFileCount(), 2u);
  for (const auto& [item, extent] : run.result.fileExtents) {
    const auto* protectedExtent = dynamic_cast<const udf::CFSStructureKVLFileExtent*>(extent);
    const bool flagged = item == keyed || item == inMode;
    EXPECT_EQ(protectedExtent != nullptr, flagged) << item->GetName();
    if (item != inMode) continue;
    ASSERT_NE(protectedExtent, nullptr);
    EXPECT_EQ(protectedExtent->GetAccessMode(), 2);
    const auto* entry = dynamic_cast<const udf::CFSStructureFE*>(extent->GetFileEntry());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetName(), L"File Entry: onekv");
  }
}

}  // namespace
