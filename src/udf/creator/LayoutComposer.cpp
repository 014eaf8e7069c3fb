#include "udf/creator/LayoutComposer.h"

#include <algorithm>
#include <cwchar>
#include <limits>
#include <memory>
#include <stdexcept>
#include <utility>

#include "kelvane/CKVLState.h"
#include "portable/CTextError.h"
#include "udf/model/CFSStructureComposite.h"
#include "udf/model/CFSStructureCompositeP.h"
#include "udf/model/CFSStructurePad.h"
#include "udf/model/CFSStructureSpaceBitmap.h"
#include "udf/creator/CreatorResult.h"
#include "udf/creator/DvdVideoLayerBreak.h"
#include "udf/model/FixedPadding.h"
#include "udf/settings/GeneratorParameters.h"
#include "udf/model/IPositionManager.h"
#include "udf/model/IStructureTree.h"
#include "udf/settings/IsTrailerAtMediumEnd.h"
#include "udf/model/PadToAddress.h"
#include "udf/creator/PlaceFixedAddressFiles.h"
#include "udf/creator/SplitForSecondLayer.h"
#include "udf/settings/ParameterRules.h"
#include "udf/model/StructureBlocks.h"
#include "udf/model/udf_exception.h"
#include "udfgen/CFileItem.h"
#include "vexaerr/CVexaErrorList.h"

namespace udf {

namespace {

constexpr const wchar_t* kSource = L"compose";
constexpr int32_t kInternalError = -2;
constexpr int32_t kLackOfCapacity = -4;

// Hosts tell the report apart by its source and line, as they always have.
constexpr int32_t kReportLine = 970;
constexpr uint32_t kReportHidden = 1;
constexpr uint32_t kReportNotFatal = 0;
constexpr uint32_t kReportIconResource = 32513;
constexpr size_t kReportLength = 512;

constexpr const char* kNoCapacityToSpan =
    "Tesker2: snTotalCapacity not given when trying to span the partition";
constexpr const char* kNoCapacityForTrailer =
    "Tesker2: snTotalCapacity not given when trying to put the trailer at the end of the medium";

// Absolute sectors where a continued disc keeps its multisession structures.
constexpr int64_t kMultisessionInfoBlock = 15;
constexpr int64_t kRecognitionBlock = 16;
constexpr int64_t kAnchorBlock = 256;

// A DVD-RW with a virtual partition keeps its trailer at or beyond this byte (block 65,008 at
// 2048 bytes per block), however small the image.
constexpr int64_t kVirtualTrailerAddress = 0x7EF8000;

}  // namespace

LayoutComposer::LayoutComposer(CFSStructureComposite* fileSystem, ISerialisationProgress* progress,
                               IStructureTree* tree, IPositionManager* pm,
                               GeneratorParameters* parameters, CKVLState* technology,
                               DVDVideoAligner* aligner, CreatorResult* result, IRecorder* recorder,
                               std::vector<StructureGroup>* groups,
                               std::vector<IFSStructureUDF*>* regions)
    : m_fileSystem(fileSystem),
      m_progress(progress),
      m_tree(tree),
      m_pm(pm),
      m_parameters(parameters),
      m_technology(technology),
      m_aligner(aligner),
      m_result(result),
      m_recorder(recorder),
      m_groups(groups),
      m_regions(regions),
      m_blockSize(parameters->bytesPerSector) {}

void LayoutComposer::Compose() {
  RequireRegions();
  PlaceMultisessionSectors();
  Place(m_fileSystem, SessionStart());
  BuildNewStructures();
  BuildDataTrack();
  if (m_technology) AddTechnologyStructures();
  m_regions->insert(m_regions->end(),
                    {m_result->freeSpace, m_result->spaceBitmapRegion, m_result->afterData});
  DecideTrailerPlace();
  BuildTrailerTrack();
  if (m_trackLayout) {
    SpanPartition();
  } else {
    KeepAfterDataInDataTrack();
  }
  if (!m_trailerAtEnd) m_newStructures->Add(m_trailerTrack);
  if (m_trackLayout) PlaceAfterDataTrack();
  PadVirtualTrailer();
  SplitSecondLayer();
  m_pm->InvalidateAt(m_result->spaceBitmapRegion);
  ListGroups();
  if (m_technology) AddReliabilityData();
  ChooseLayerBreak();
  RequireLayoutFits();
  ReportTransferItems();
}

// The creator makes all ten regions whatever the settings; a missing one is a fault of the
// caller, reported before anything moves.
void LayoutComposer::RequireRegions() const {
  const CreatorResult& r = *m_result;
  const IFSStructureUDF* regions[] = {
      r.volumeStructure, r.sparingSection, r.beforeMetadata,    r.metadata, r.data,
      r.freeSpace,       r.afterData,      r.spaceBitmapRegion, r.trailer,  r.trailerLastEccBlock};
  const bool complete =
      std::all_of(std::begin(regions), std::end(regions),
                  [](const IFSStructureUDF* region) { return region != nullptr; });
  if (!complete || m_blockSize <= 0) RaiseTeskerError(kSource, __LINE__, kInternalError);
}

// Placed before anything else, so that the tree owns the two structures that the creator
// registered nowhere even when a later step fails.
void LayoutComposer::PlaceMultisessionSectors() {
  const CreatorResult& r = *m_result;
  if (r.multisessionRecognition) Place(r.multisessionRecognition, kRecognitionBlock);
  if (r.multisessionAnchor) Place(r.multisessionAnchor, kAnchorBlock);
  if (r.multisessionInfoSector) Place(r.multisessionInfoSector, kMultisessionInfoBlock);
}

void LayoutComposer::BuildNewStructures() {
  const CreatorResult& r = *m_result;
  m_newStructures = NewComposite(L"New UDF Structures", {r.volumeStructure});
  m_fileSystem->Add(m_newStructures);
  m_regions->push_back(r.volumeStructure);
  m_newStructures->Add(
      NewComposite(L"Meta Data Track", {r.sparingSection, r.beforeMetadata, r.metadata}));
  m_regions->insert(m_regions->end(), {r.sparingSection, r.beforeMetadata, r.metadata});
}

void LayoutComposer::BuildDataTrack() {
  m_dataTrack = NewComposite(L"Data Track", {m_result->data});
  m_newStructures->Add(m_dataTrack);
  PlaceFixedAddressFiles(GetStructureBlock(*m_dataTrack, *m_pm, m_blockSize), m_pm, m_parameters,
                         m_result);
  m_regions->push_back(m_result->data);
}

// Placed in the data track before the trailer and the partition's span are decided, so that
// both leave room for them. The creator has recorded every protected file by now.
void LayoutComposer::AddTechnologyStructures() {
  CFSStructureComposite* anchor = m_technology->CreateStructures(m_tree, m_pm, m_progress);
  if (!anchor) RaiseTeskerError(kSource, __LINE__, kInternalError);
  m_dataTrack->Add(anchor);
  m_regions->push_back(anchor);
}

// Where the reliability data of each track joins the layout, once the groups are known. No
// reliability entries are made yet: the security information records none.
void LayoutComposer::AddReliabilityData() {}

void LayoutComposer::DecideTrailerPlace() {
  const uint32_t specialMode = m_parameters->revisionFields.specialMode;
  m_trackLayout = UsesTrackLayout(m_parameters->discTypeMask, specialMode);
  // The trailer must not go to the medium's end over data of earlier sessions.
  const bool earlierDataBehind =
      m_parameters->earlierDataBeyondSessionStart && specialMode != kModeDVDPlusVR;
  m_trailerAtEnd =
      !earlierDataBehind && (IsTrailerAtMediumEnd(*m_parameters, m_recorder) || m_trackLayout);
}

void LayoutComposer::BuildTrailerTrack() {
  const CreatorResult& r = *m_result;
  m_trailerTrack = NewComposite(L"Trailer Track", {r.trailer, r.trailerLastEccBlock});
  m_regions->push_back(m_trailerTrack);
  if (!m_trailerAtEnd) return;
  const int64_t block = TotalCapacity() - Blocks(m_trailerTrack);
  if (block < 0) RaiseTeskerError(kSource, __LINE__, kLackOfCapacity);
  Place(m_trailerTrack, block);
}

// The partition reaches the trailer: the free space takes every block that the structures
// leave between the session start and the trailer.
void LayoutComposer::SpanPartition() {
  const CreatorResult& r = *m_result;
  const int64_t capacity = TotalCapacity();
  m_afterDataTrack = NewComposite(L"AfterData Track", {r.spaceBitmapRegion, r.afterData});
  const int64_t trailerBlocks = Blocks(m_trailerTrack);
  // The bitmap is counted as one over every block from the medium's start to the trailer: never
  // smaller than the one over the partition, also when the partition begins before the session
  // (earlier sessions kept in it).
  const int64_t bitmapCovers =
      std::max<int64_t>(capacity - trailerBlocks - Blocks(r.volumeStructure), 0);
  const int64_t bitmapBytes = CFSStructureSpaceBitmap::GetBitmapDescriptorSize(bitmapCovers);
  const int64_t bitmapBlocks = (bitmapBytes + m_blockSize - 1) / m_blockSize;
  const int64_t fill = capacity - SessionStart() - trailerBlocks - Blocks(m_newStructures) -
                       Blocks(r.afterData) - bitmapBlocks;
  if (fill < 0) RaiseTeskerError(kSource, __LINE__, kLackOfCapacity);
  AddPadding(r.freeSpace, new FixedPadding(ToBytes(fill)));
  m_fileSystem->Add(r.freeSpace);
}

void LayoutComposer::KeepAfterDataInDataTrack() {
  const CreatorResult& r = *m_result;
  m_dataTrack->Add(r.spaceBitmapRegion);
  m_dataTrack->Add(r.afterData);
  m_newStructures->Add(r.freeSpace);
}

// Only once "UDF File System" is complete: a trailer that stays in the session lies in front of
// this track.
void LayoutComposer::PlaceAfterDataTrack() {
  Place(m_afterDataTrack, SessionStart() + Blocks(m_fileSystem));
}

void LayoutComposer::PadVirtualTrailer() {
  if (m_parameters->discTypeMask != kMediumDvdRw ||
      m_parameters->revisionFields.partitionType != kPartitionVirtual)
    return;
  if (m_pm->GetPosition(m_trailerTrack) >= kVirtualTrailerAddress) return;
  AddPadding(m_result->freeSpace, new PadToAddress(kVirtualTrailerAddress));
}

// Without a layer break that the drive names, the structures stay whole.
void LayoutComposer::SplitSecondLayer() {
  if (!m_parameters->ljr) return;
  m_secondLayer = SplitForSecondLayer(m_newStructures, Blocks(m_result->volumeStructure),
                                      *m_parameters, m_tree, m_pm, m_progress, m_recorder);
}

void LayoutComposer::ListGroups() {
  const CreatorResult& r = *m_result;
  m_groups->emplace_back(m_newStructures, 0, 1);
  if (m_secondLayer) m_groups->back().structures.push_back(m_secondLayer);
  if (m_trackLayout) m_groups->emplace_back(m_afterDataTrack, 1, 1);
  if (r.multisessionRecognition) m_groups->emplace_back(r.multisessionRecognition, 1, 0);
  if (r.multisessionAnchor) m_groups->emplace_back(r.multisessionAnchor, 1, 0);
  if (m_trailerAtEnd) m_groups->emplace_back(m_trailerTrack, 1, 1);
  if (r.multisessionInfoSector) m_groups->emplace_back(r.multisessionInfoSector, 1, 0);
}

void LayoutComposer::ChooseLayerBreak() const {
  if (!m_aligner) return;
  ChooseDvdVideoLayerBreak(*m_aligner, *m_groups, m_pm, m_blockSize, m_parameters->totalCapacity,
                           m_parameters->discTypeMask, m_recorder);
}

// Every group is written as one run from its first structure on. Runs that overlap would write
// one structure over another, and a run beyond the medium's last block cannot be written at all.
void LayoutComposer::RequireLayoutFits() const {
  std::vector<std::pair<int64_t, int64_t>> runs;
  auto addRun = [&](const std::vector<IFSStructureUDF*>& structures) {
    int64_t length = 0;
    for (const IFSStructureUDF* structure : structures) {
      length += structure->GetSize(*m_pm, m_blockSize);
    }
    const int64_t start = m_pm->GetPosition(structures.front());
    if (length > 0) runs.emplace_back(start, start + length);
  };
  for (const StructureGroup& group : *m_groups) {
    if (!group.structures.empty()) addRun(group.structures);
  }
  // No group writes the free space of a track layout, but the bitmap gives its blocks away.
  if (m_trackLayout) addRun({m_result->freeSpace});
  std::sort(runs.begin(), runs.end());
  const int64_t mediumEnd = m_parameters->totalCapacity > 0 ? ToBytes(m_parameters->totalCapacity)
                                                            : std::numeric_limits<int64_t>::max();
  for (size_t index = 0; index < runs.size(); ++index) {
    const bool outside = runs[index].first < 0 || runs[index].second > mediumEnd;
    const bool overlaps = index > 0 && runs[index].first < runs[index - 1].second;
    if (outside || overlaps) RaiseTeskerError(kSource, __LINE__, kLackOfCapacity);
  }
}

void LayoutComposer::ReportTransferItems() const {
  wchar_t text[kReportLength];
  std::swprintf(text, kReportLength, L"Tesker2: %u transfer items prepared.\n",
                static_cast<unsigned>(m_groups->size()));
  ERRAdd(CTextError(text, kSource, kReportLine, kReportHidden, nullptr, kReportNotFatal,
                    kReportIconResource));
}

CFSStructureComposite* LayoutComposer::NewComposite(
    const wchar_t* name, std::initializer_list<IFSStructureUDF*> children) {
  // The composite registers itself in the tree, which owns it from here on.
  auto* composite = new CFSStructureComposite(m_tree, name, m_progress);
  for (IFSStructureUDF* child : children) composite->Add(child);
  return composite;
}

void LayoutComposer::AddPadding(CFSStructureCompositeP* composite, IPaddingStrategy* strategy) {
  auto padding = std::make_unique<CFSStructurePad>(strategy);
  composite->Add(padding.get());
  padding.release();
}

void LayoutComposer::Place(IFSStructureUDF* structure, int64_t block) {
  const int64_t position = ToBytes(block);
  if (m_tree->Contains(structure)) {
    m_tree->reparent(nullptr, structure, position);
  } else {
    m_tree->add(nullptr, structure, position);
  }
}

int64_t LayoutComposer::Blocks(const IFSStructureUDF* structure) const {
  return GetStructureBlockCount(*structure, *m_pm, m_blockSize);
}

int64_t LayoutComposer::ToBytes(int64_t blocks) const {
  int64_t bytes = 0;
  if (__builtin_mul_overflow(blocks, m_blockSize, &bytes)) {
    RaiseTeskerError(kSource, __LINE__, kInternalError);
  }
  return bytes;
}

int64_t LayoutComposer::SessionStart() const { return m_parameters->sessionStart.GetSector(); }

// Checked here, so that a capacity too large to count in bytes never enters the arithmetic.
int64_t LayoutComposer::TotalCapacity() const {
  const int64_t capacity = m_parameters->totalCapacity;
  if (capacity <= 0) {
    throw std::runtime_error(m_trackLayout ? kNoCapacityToSpan : kNoCapacityForTrailer);
  }
  ToBytes(capacity);
  return capacity;
}

}  // namespace udf
