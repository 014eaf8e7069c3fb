#include "udf/creator/UDFCreator.h"

#include <algorithm>
#include <functional>
#include <ctime>
#include <memory>

#include "udf/creator/BuildMultisessionSectors.h"
#include "udf/creator/BuildTrailer.h"
#include "udf/creator/BuildVolumeStructure.h"
#include "udf/creator/CreateVirtualPartition.h"
#include "udf/model/CFSStructureClone.h"
#include "udf/model/CFSStructureComposite.h"
#include "udf/model/CFSStructureCompositeP.h"
#include "udf/model/CFSStructureFE.h"
#include "udf/model/CFSStructureFSD.h"
#include "udf/model/CFSStructureLVI.h"
#include "udf/model/CFSStructureSpaceBitmap.h"
#include "udf/model/CFSStructureSparingTable.h"
#include "udf/model/CFSStructureVAT.h"
#include "udf/creator/CFixateSectors.h"
#include "udf/model/CItemFileHolder.h"
#include "udf/model/CStructExtent.h"
#include "udf/creator/CompilationWalk.h"
#include "udf/creator/CreatorLayoutRules.h"
#include "udf/creator/CreatorPaddings.h"
#include "udf/creator/CreatorRefusal.h"
#include "udf/creator/CreatorReleaseGuard.h"
#include "udf/creator/CreatorResult.h"
#include "udf/creator/CreatorWalkContext.h"
#include "udf/creator/NonAllocatableSpace.h"
#include "udf/creator/SparingTables.h"
#include "udf/partitions/ExtentPartition.h"
#include "udf/creator/FileDataPlacement.h"
#include "udf/creator/PlaceImportedSectors.h"
#include "udf/model/FileEntryTimes.h"
#include "udf/settings/GeneratorParameters.h"
#include "udf/model/IPositionManager.h"
#include "udf/partitions/PhysicalPartition.h"
#include "udfgen/CConstFileSystemNameBuffer.h"

namespace udf {

namespace {

constexpr uint32_t kMetadataFileType = 250;
constexpr uint32_t kMetadataMirrorFileType = 251;
constexpr uint32_t kMetadataBitmapFileType = 252;
constexpr uint32_t kStreamDirectoryFileType = 13;
constexpr uint32_t kRootFlags = 32;
constexpr uint32_t kStreamDirectoryFlags = 0x420;
constexpr uint32_t kLongAllocationForm = 1;
constexpr uint64_t kFixedUniqueId = 0;
constexpr int kRecordedExtent = 0;
constexpr int64_t kBlockAfterFirstAnchor = 257;

// The settings whose structures this generator does not build, each refused by name so that
// the host learns why no image is made.
bool AcceptsSettings(const GeneratorParameters& parameters) {
  const uint32_t partitionType = parameters.revisionFields.partitionType;
  // UDF 1.02 has no sparable partition map: the volume could not name its partition.
  if (partitionType == kPartitionSparable && parameters.revisionFields.revision < kUdf150) {
    return RefuseInCreator(L"UDF creator: the \"UDF Partition Type\" Sparable needs the \"UDF "
                           L"Revision\" 1.50 or later.", __LINE__);
  }
  if (!AcceptsVirtualPartition(parameters)) return false;
  if (parameters.createIsoBridge && !parameters.isoBridgeSource) {
    return RefuseInCreator(L"UDF creator: \"Create ISO bridge\" is set, but no compilation was "
                           L"given for the ISO 9660 side.", __LINE__);
  }
  return true;
}

class UDFCreator {
 public:
  UDFCreator(CProgress* progress, IStructureTree* tree, IPositionManager* pm,
             GeneratorParameters* parameters, bool fixedStart,
             ISerialisationProgress* serialisationProgress, CreatorResult* result,
             std::vector<IFSStructureUDF*>* remaps)
      : m_progress(progress),
        m_fixedStart(fixedStart),
        m_tree(tree),
        m_pm(pm),
        m_parameters(*parameters),
        m_serialisationProgress(serialisationProgress),
        m_remaps(remaps),
        m_result(*result),
        m_rules(DeriveCreatorLayoutRules(*parameters)),
        m_blockSize(m_rules.blockSize),
        m_times(FileEntryTimes::AllAt(parameters->preparationTime)) {
    // A time no calendar shows leaves the file set's recording time zero.
    if (!m_parameters.preparationTime.GetLocalTm(&m_localTime)) m_localTime = std::tm{};
  }

  bool Run();
  // Pads the DVD-Video files to where their information files say.
  void UseAligner(DVDVideoAligner* aligner) { m_aligner = aligner; }
  // Protects the files the host flags and adds the technology's anchors.
  void UseTechnology(CKVLState* technology) { m_technology = technology; }

 private:
  template <class Composite>
  Composite* NewRegion(const wchar_t* name);
  template <class Partition>
  Partition* KeepPartition(std::unique_ptr<Partition> partition);
  CFSStructureCompositeP* NewPartitionRegion(const wchar_t* name, IPartition* partition);
  CFSStructurePad* NewLoosePadding(IPaddingStrategy* strategy);
  CFSStructureFE* NewSystemEntry(IPartition* partition, const char* name, uint32_t fileType,
                                 uint32_t icbFlags, bool extendedAttributes);

  void CreateRegions();
  bool CreatePhysicalPartition();
  void CreateVirtualPartition();
  void CreatePartitionRegions();
  void FillSparingSection();
  void CreateMetadataPartition();
  void ChoosePartitions();
  void CreateUnallocatedSpaceBitmap();
  void CreateMetadataBitmap();
  void CreateMirrorRegion();
  void CreatePaddingBeforeTrailer();
  void CreateFileSet();
  void CreateIntegrity();
  void CreatePaddingBeforeMetadata();
  void MarkFreeSpace(const IFSStructureUDF* structure);
  bool CreateVolumeStructure();
  bool WalkCompilation();
  CFixateSectors* NewFixation();
  void PlacePartitionStart();
  bool PlaceData();
  void CloseMetadata();
  void MirrorMetadata();

  CProgress* m_progress;
  bool m_fixedStart;
  IStructureTree* m_tree;
  IPositionManager* m_pm;
  GeneratorParameters& m_parameters;
  ISerialisationProgress* m_serialisationProgress;
  std::vector<IFSStructureUDF*>* m_remaps;
  CreatorResult& m_result;
  CreatorLayoutRules m_rules;
  int64_t m_blockSize;
  std::tm m_localTime{};
  FileEntryTimes m_times;

  CFSStructurePad* m_partitionStartPadding = nullptr;
  CFSStructurePad* m_partitionEndPadding = nullptr;
  // Owned by the tree, as its structures outlive the creator.
  PhysicalPartition* m_physicalPartition = nullptr;
  ExtentPartition* m_metadataPartition = nullptr;
  CFSStructureVAT* m_vat = nullptr;
  IPartition* m_virtualPartition = nullptr;
  IPartition* m_filePartition = nullptr;
  IPartition* m_entryPartition = nullptr;
  CFSStructureCompositeP* m_sparingSectionInPartition = nullptr;
  SparingTables m_sparingTables;
  CFSStructureCompositeP* m_lastPartitionPadding = nullptr;
  CFSStructureCompositeP* m_metadataPadding = nullptr;
  CFSStructureCompositeP* m_paddingBeforeMetadata = nullptr;
  CFSStructureCompositeP* m_paddingBeforeTrailer = nullptr;
  CFSStructureComposite* m_metadataMirror = nullptr;
  CFSStructureFE* m_metadataFileEntry = nullptr;
  CFSStructureFE* m_metadataMirrorEntry = nullptr;
  CFSStructureFE* m_metadataBitmapEntry = nullptr;
  CFSStructureFE* m_rootEntry = nullptr;
  CFSStructureFE* m_streamEntry = nullptr;
  CFSStructureFSD* m_fileSet = nullptr;
  CFSStructureSpaceBitmap* m_unallocatedSpaceBitmap = nullptr;
  CFSStructureSpaceBitmap* m_metadataBitmap = nullptr;
  CFSStructureLVI* m_integrity = nullptr;
  VolumeStructureParts m_volumeParts;
  CreatorWalkContext m_context;
  DVDVideoAligner* m_aligner = nullptr;
  CKVLState* m_technology = nullptr;
};

bool UDFCreator::Run() {
  CreatorReleaseGuard guard(m_tree, &m_result);
  CreateRegions();
  if (!CreatePhysicalPartition()) return false;
  if (m_rules.isVirtual) CreateVirtualPartition();
  CreatePartitionRegions();
  FillSparingSection();
  if (m_rules.metadataPartition) CreateMetadataPartition();
  ChoosePartitions();
  if (m_rules.unallocatedSpaceBitmap) CreateUnallocatedSpaceBitmap();
  if (m_rules.metadataBitmap) CreateMetadataBitmap();
  CreateMirrorRegion();
  CreatePaddingBeforeTrailer();
  CreateFileSet();
  if (m_parameters.revisionFields.partitionType == kPartitionSparable) {
    m_sparingTables = AddSparingTables(m_tree, m_sparingSectionInPartition, m_parameters, m_rules);
  }
  CreateIntegrity();
  if (!m_rules.isVirtual) CreatePaddingBeforeMetadata();
  MarkFreeSpace(m_result.freeSpace);
  MarkFreeSpace(m_paddingBeforeMetadata);
  MarkFreeSpace(m_paddingBeforeTrailer);
  if (!CreateVolumeStructure() || !WalkCompilation()) return false;
  CoverSparingSection(m_context.nonAllocatableSpaceEntry, m_sparingSectionInPartition);
  m_integrity->SetCounts(m_context.nextUniqueId, m_context.directoryCount, m_context.fileCount);
  if (m_vat) {
    m_vat->SetMappedStructures(std::move(m_context.virtualAddressList), m_context.directoryCount,
                               m_context.fileCount);
  }
  PlacePartitionStart();
  if (!PlaceImportedSectors(m_context, m_physicalPartition, m_parameters, m_blockSize)) return false;
  if (!PlaceData()) return false;
  // Placing the data is the last step that looks entries up by item.
  m_result.fixation = NewFixation();
  const VirtualTrailer virtualTrailer{m_vat, m_physicalPartition, m_context.nextUniqueId};
  BuildTrailer(m_result.trailer, m_result.trailerLastEccBlock, m_parameters, m_rules,
               m_volumeParts.mainSequence, m_volumeParts.reserveSequence, m_sparingTables.second,
               m_vat ? &virtualTrailer : nullptr, m_remaps, m_technology);
  // The partition must hold the trailer's copies of the table's entry.
  if (m_vat) m_result.trailer->Add(m_lastPartitionPadding);
  if (m_rules.metadataPartition) {
    CloseMetadata();
    MirrorMetadata();
  }
  if (m_fixedStart) {
    BuildMultisessionSectors(m_tree, m_parameters, *m_volumeParts.multisessionInfo,
                             m_volumeParts.mainSequence, m_volumeParts.reserveSequence,
                             m_serialisationProgress, m_blockSize, &m_result,
                             m_volumeParts.isoBridge);
  }
  guard.Disarm();
  return true;
}

template <class Composite>
Composite* UDFCreator::NewRegion(const wchar_t* name) {
  return new Composite(m_tree, name, m_serialisationProgress);
}

template <class Partition>
Partition* UDFCreator::KeepPartition(std::unique_ptr<Partition> partition) {
  Partition* kept = partition.get();
  m_tree->KeepPartition(std::move(partition));
  return kept;
}

CFSStructureCompositeP* UDFCreator::NewPartitionRegion(const wchar_t* name, IPartition* partition) {
  return new CFSStructureCompositeP(m_tree, name, partition, m_serialisationProgress);
}

// A padding that no region holds yet: the tree owns it from the start, whatever happens before
// a region takes it.
CFSStructurePad* UDFCreator::NewLoosePadding(IPaddingStrategy* strategy) {
  auto* pad = new CFSStructurePad(strategy);
  m_tree->add(nullptr, pad, 0);
  return pad;
}

CFSStructureFE* UDFCreator::NewSystemEntry(IPartition* partition, const char* name,
                                           uint32_t fileType, uint32_t icbFlags,
                                           bool extendedAttributes) {
  const CConstFileSystemNameBuffer nameBuffer(name);
  auto* entry = new CFSStructureFE(partition, &m_parameters.revisionFields, m_rules.extendedEntries,
                                   extendedAttributes, m_parameters.osClass, fileType, icbFlags,
                                   m_times, kFixedUniqueId, 0, &nameBuffer, m_rules.makeWritable);
  m_tree->add(nullptr, entry, 0);
  return entry;
}

void UDFCreator::CreateRegions() {
  m_result.volumeStructure = NewRegion<CFSStructureComposite>(L"Volume Structure");
  m_result.sparingSection = NewRegion<CFSStructureComposite>(L"Sparing Section");
  m_result.beforeMetadata = NewRegion<CFSStructureComposite>(L"Before Meta Data");
  m_result.afterData = NewRegion<CFSStructureComposite>(L"After Data");
  m_result.trailer = NewRegion<CFSStructureComposite>(L"Trailer");
  m_result.trailerLastEccBlock = NewRegion<CFSStructureComposite>(L"Trailer (last ECC block)");
  m_partitionStartPadding = NewLoosePadding(new FixedPadding(0));
  m_partitionEndPadding = NewLoosePadding(new FixedPadding(0));
  m_result.partitionStartPadding = m_partitionStartPadding;
}

bool UDFCreator::CreatePhysicalPartition() {
  // Spanned over the medium, the partition reaches up to the trailer, wherever the composer puts
  // it; that needs the medium's size.
  const bool spansMedium = m_rules.makeWritable && m_rules.trackLayout;
  if (spansMedium && m_parameters.totalCapacity <= 0) {
    return RefuseInCreator(L"UDF creator: the partition spans the medium, but the \"Total "
                           L"Capacity\" is not known.", __LINE__);
  }
  const IFSStructureUDF* end =
      spansMedium ? static_cast<IFSStructureUDF*>(m_result.trailer) : m_partitionEndPadding;
  m_physicalPartition = KeepPartition(
      std::make_unique<PhysicalPartition>(0, m_partitionStartPadding, end, m_pm, m_blockSize));
  const int64_t sessionBlocks =
      m_parameters.totalCapacity - m_parameters.sessionStart.GetSector();
  if ((m_parameters.ljr || m_rules.isVirtual) &&
      sessionBlocks > RoundUpToMultiple(kBlockAfterFirstAnchor, m_rules.volumeAlignment)) {
    m_physicalPartition->RaiseEnd(m_parameters.totalCapacity);
  }
  return true;
}

void UDFCreator::CreateVirtualPartition() {
  m_vat = NewVirtualAllocationTable(m_parameters, m_physicalPartition);
  m_tree->add(nullptr, m_vat, 0);
  m_virtualPartition =
      KeepPartition(NewVirtualPartition(m_physicalPartition, m_vat, m_pm, m_blockSize));
}

void UDFCreator::CreatePartitionRegions() {
  m_lastPartitionPadding = NewPartitionRegion(L"Last Partition Padding", m_physicalPartition);
  m_lastPartitionPadding->Add(m_partitionEndPadding);
  m_result.metadata = NewPartitionRegion(L"Meta Data", m_physicalPartition);
  m_result.data = NewPartitionRegion(L"Data", m_physicalPartition);
  m_result.freeSpace = NewPartitionRegion(L"Partition Free Space", m_physicalPartition);
  m_result.spaceBitmapRegion = NewPartitionRegion(L"Unallocated Space Bitmap", m_physicalPartition);
}

void UDFCreator::FillSparingSection() {
  AddBoundaryPadding(*m_result.sparingSection, m_rules.volumeAlignment * m_blockSize);
  m_sparingSectionInPartition =
      NewPartitionRegion(L"Sparing Section in physical partition", m_physicalPartition);
  m_result.sparingSection->Add(m_sparingSectionInPartition);
  m_sparingSectionInPartition->Add(m_partitionStartPadding);
}

void UDFCreator::CreateMetadataPartition() {
  CFSStructurePad* endPadding = NewLoosePadding(
      new BoundaryDistPadding(m_result.metadata, m_rules.allocationUnitSize * m_blockSize));
  m_metadataPartition = KeepPartition(std::make_unique<ExtentPartition>(
      1, m_result.metadata, endPadding, true, m_pm, m_blockSize));
  m_metadataPadding = NewPartitionRegion(L"Meta Data Padding", m_metadataPartition);
  m_metadataPadding->Add(endPadding);
  m_metadataFileEntry = NewSystemEntry(m_physicalPartition, "Meta Data File", kMetadataFileType, 0,
                                       false);
  m_result.beforeMetadata->Add(m_metadataFileEntry);
  m_metadataMirrorEntry = NewSystemEntry(m_physicalPartition, "Meta Data Mirror File",
                                         kMetadataMirrorFileType, 0, false);
}

void UDFCreator::ChoosePartitions() {
  if (m_metadataPartition) {
    m_filePartition = m_metadataPartition;
  } else {
    m_filePartition = m_physicalPartition;
  }
  m_entryPartition = m_virtualPartition ? m_virtualPartition : m_filePartition;
}

void UDFCreator::CreateUnallocatedSpaceBitmap() {
  m_unallocatedSpaceBitmap =
      new CFSStructureSpaceBitmap(m_physicalPartition, m_rules.revision, m_physicalPartition);
  m_result.spaceBitmapRegion->Add(m_unallocatedSpaceBitmap);
  AddBoundaryPadding(*m_result.spaceBitmapRegion, m_blockSize);
}

void UDFCreator::CreateMetadataBitmap() {
  m_metadataBitmapEntry = NewSystemEntry(m_physicalPartition, "Meta Data Bitmap File",
                                         kMetadataBitmapFileType, 0, false);
  m_result.afterData->Add(m_metadataBitmapEntry);
  m_metadataBitmap =
      new CFSStructureSpaceBitmap(m_metadataPartition, m_rules.revision, m_physicalPartition);
  m_metadataBitmap->AddFreeStructure(m_metadataPadding);
  m_metadataBitmapEntry->InsertExtentAfter(
      std::make_unique<CStructExtent>(m_metadataBitmap, kRecordedExtent), nullptr);
  m_result.afterData->Add(m_metadataBitmap);
  AddBoundaryPadding(*m_result.afterData, m_blockSize);
}

void UDFCreator::CreateMirrorRegion() {
  if (m_metadataMirrorEntry) m_result.afterData->Add(m_metadataMirrorEntry);
  m_metadataMirror = NewRegion<CFSStructureComposite>(L"Metadata Mirror");
  m_result.afterData->Add(m_metadataMirror);
}

void UDFCreator::CreatePaddingBeforeTrailer() {
  m_paddingBeforeTrailer = NewPartitionRegion(L"Padding before Trailer", m_physicalPartition);
  AddBoundaryPadding(*m_paddingBeforeTrailer, m_rules.trailerPacket * m_blockSize);
  m_result.afterData->Add(m_paddingBeforeTrailer);
  if (!m_rules.isVirtual) m_result.afterData->Add(m_lastPartitionPadding);
}

void UDFCreator::CreateFileSet() {
  const uint32_t mode = m_rules.specialMode;
  const bool extendedAttributes =
      mode == kModeDVDVideo || mode == kModeDVDPlusVR || mode == kModeUnnamed6;
  // Entries in a virtual partition address their extents in the physical one: long descriptors.
  const uint32_t allocationForm = m_rules.isVirtual ? kLongAllocationForm : 0;
  m_rootEntry = NewSystemEntry(m_entryPartition, "Root Dir", CFSStructureFE::kDirectoryFileType,
                               kRootFlags | allocationForm, extendedAttributes);
  if (m_rules.revision >= kUdf200) {
    m_streamEntry = NewSystemEntry(m_entryPartition, "System Stream Dir", kStreamDirectoryFileType,
                                   kStreamDirectoryFlags | allocationForm, false);
  }
  m_fileSet = new CFSStructureFSD(m_entryPartition, &m_parameters.revisionFields, m_rootEntry,
                                  m_streamEntry, m_localTime, m_parameters.volumeId,
                                  m_parameters.allowUnicodeLabels);
  m_result.metadata->Add(m_fileSet);
  m_result.metadata->Add(m_rootEntry);
  if (m_streamEntry) m_result.metadata->Add(m_streamEntry);
}

void UDFCreator::CreateIntegrity() {
  m_integrity = new CFSStructureLVI(&m_parameters.revisionFields, m_rules.accessType,
                                    m_rules.metadataPartition, m_parameters.preparationTime,
                                    m_parameters.osClass, m_result.metadata, m_physicalPartition,
                                    m_unallocatedSpaceBitmap, m_metadataBitmap);
  m_tree->add(nullptr, m_integrity, 0);
}

void UDFCreator::CreatePaddingBeforeMetadata() {
  m_paddingBeforeMetadata = NewPartitionRegion(L"Padding before Metadata", m_physicalPartition);
  AddBoundaryPaddingFrom(*m_paddingBeforeMetadata, m_partitionStartPadding,
                         m_rules.alignmentUnitSize * m_blockSize);
  m_result.beforeMetadata->Add(m_paddingBeforeMetadata);
}

void UDFCreator::MarkFreeSpace(const IFSStructureUDF* structure) {
  if (m_unallocatedSpaceBitmap) m_unallocatedSpaceBitmap->AddFreeStructure(structure);
}

bool UDFCreator::CreateVolumeStructure() {
  CFSStructureVDS::References references;
  references.integrityExtent = m_integrity;
  references.fileSet = m_fileSet;
  references.spaceBitmap = m_unallocatedSpaceBitmap;
  references.metadataFile = m_metadataFileEntry;
  references.metadataPartition = m_rules.metadataPartition ? m_result.metadata : nullptr;
  references.metadataMirrorFile = m_metadataMirrorEntry;
  references.metadataBitmapFile = m_metadataBitmapEntry;
  references.sparingTable1 = m_sparingTables.first;
  references.sparingTable2 = m_sparingTables.second;
  return BuildVolumeStructure(m_tree, m_result.volumeStructure, references, m_physicalPartition,
                              m_integrity, m_parameters, m_rules, m_serialisationProgress,
                              &m_volumeParts, m_pm, m_technology);
}

bool UDFCreator::WalkCompilation() {
  CompilationWalkScope scope;
  scope.tree = m_tree;
  scope.filePartition = m_filePartition;
  scope.entryPartition = m_entryPartition;
  scope.physicalPartition = m_physicalPartition;
  scope.metadata = m_result.metadata;
  scope.parameters = &m_parameters;
  scope.rules = &m_rules;
  scope.serialisationProgress = m_serialisationProgress;
  scope.progress = m_progress;
  scope.context = &m_context;
  scope.multisessionInfo = m_volumeParts.multisessionInfo;
  scope.technology = m_technology;
  return BuildDirectoryTree(scope, m_parameters.rootItem, m_fileSet, m_rootEntry, m_streamEntry);
}

// Every item with an entry of its own in this image, in item order. The walk's list goes to the
// fixation whole: a copy would cost two pointers for every file until the image is written.
CFixateSectors* UDFCreator::NewFixation() {
  FixationPairs pairs = m_context.newEntries.TakePairs();
  if (!m_context.importedEntries.empty()) {
    pairs.insert(pairs.end(), m_context.importedEntries.begin(), m_context.importedEntries.end());
    std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
      return std::less<CFileItem*>()(a.first, b.first);
    });
  }
  return new CFixateSectors(std::move(pairs), &m_parameters, m_pm, m_physicalPartition, m_vat,
                            m_volumeParts.isoBridge);
}

void UDFCreator::PlacePartitionStart() {
  const int64_t requestedStart = m_parameters.physicalPartitionStart.GetSector();
  if (requestedStart > 0) m_physicalPartition->LowerStart(requestedStart);
}

bool UDFCreator::PlaceData() {
  FileDataScope scope;
  scope.aligner = m_aligner;
  scope.tree = m_tree;
  scope.data = m_result.data;
  scope.physicalPartition = m_physicalPartition;
  scope.newEntries = &m_context.newEntries;
  scope.extents = &m_result.fileExtents;
  scope.unallocatedSpaceBitmap = m_unallocatedSpaceBitmap;
  scope.parameters = &m_parameters;
  scope.rules = &m_rules;
  scope.serialisationProgress = m_serialisationProgress;
  scope.fileHolder = CItemFileHolder::MakeShared();
  scope.multisessionInfo = m_volumeParts.multisessionInfo;
  scope.technology = m_technology;
  // Most files take one extent: room for one each spares the list growing by doubling, and the
  // copy that giving back the unused part would make at the moment the most memory is in use.
  m_result.fileExtents.reserve(m_context.newEntries.Size());
  const bool placed = PlaceAllFileData(scope, m_parameters.dataListA, m_parameters.dataListB);
  // No extent is added after this; the room the list grew into beyond them is given back.
  m_result.fileExtents.shrink_to_fit();
  return placed;
}

void UDFCreator::CloseMetadata() {
  m_result.metadata->Add(m_metadataPadding);
  AddBoundaryPadding(*m_result.metadata, m_rules.eccBlockLength * m_blockSize);
  // The metadata file's one extent is the whole region, so the region must stay whole.
  m_result.metadata->SetSplittable(false);
  m_metadataFileEntry->InsertExtentAfter(
      std::make_unique<CStructExtent>(m_result.metadata, kRecordedExtent), nullptr);
}

void UDFCreator::MirrorMetadata() {
  if (!m_parameters.duplicateMetaData) {
    m_metadataMirrorEntry->InsertExtentAfter(
        std::make_unique<CStructExtent>(m_result.metadata, kRecordedExtent), nullptr);
    return;
  }
  CFSStructureCompositeP* wrapper = NewPartitionRegion(L"Metadata Mirror Wrapper", m_physicalPartition);
  wrapper->Add(new CFSStructureClone(m_result.metadata, m_serialisationProgress));
  wrapper->SetSplittable(false);
  CFSStructureCompositeP* alignment =
      NewPartitionRegion(L"Padding before MD Mirror Wrapper", m_physicalPartition);
  AddBoundaryPadding(*alignment, m_rules.alignmentUnitSize * m_blockSize);
  m_metadataMirror->Add(alignment);
  m_metadataMirror->Add(wrapper);
  m_metadataMirrorEntry->InsertExtentAfter(std::make_unique<CStructExtent>(wrapper, kRecordedExtent),
                                           nullptr);
  MarkFreeSpace(alignment);
}

}  // namespace

bool CreateUDFStructures(CProgress* progress, IStructureTree* tree, IPositionManager* pm,
                         GeneratorParameters* parameters, bool fixedStart, CKVLState* technology,
                         DVDVideoAligner* aligner, ISerialisationProgress* serialisationProgress,
                         CreatorResult* result, std::vector<IFSStructureUDF*>* remaps) {
  if (!AcceptsSettings(*parameters)) return false;
  UDFCreator creator(progress, tree, pm, parameters, fixedStart, serialisationProgress, result,
                     remaps);
  creator.UseAligner(aligner);
  creator.UseTechnology(technology);
  return creator.Run();
}

}  // namespace udf
