// Production: the image front to back on the worker thread.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "iso9660/CISO9660GeneratorError.h"
#include "iso9660/CISOTransferItem.h"
#include "portable/CTextError.h"
#include "portable/PFile.h"
#include "vexaerr/CVexaErrorList.h"
#include "udfgen/CDummyProgress.h"
#include "udfgen/CFileItem.h"
#include "udfgen/ICompilation.h"
#include "vexaerr/CVexaErrorList.h"

namespace {

constexpr const wchar_t* kSource = L"Ferrow";

// Clears the production flag however the run ends.
class ProducingFlag {
 public:
  explicit ProducingFlag(std::atomic<bool>& flag) : m_flag(flag) { m_flag = true; }
  ~ProducingFlag() { m_flag = false; }

 private:
  std::atomic<bool>& m_flag;
};

}  // namespace

// Without a progress object Produce reports to a silent one.
int CISOTransferItem::GenerateData(uint32_t) { return Produce(nullptr); }

// Needs a finished initialisation and returns -1 without it. It sets up the state shared by one
// run, lets ProduceImage write, and then puts the progress pointer back.
int CISOTransferItem::Produce(CProgress* progress) {
  if (!m_initialised) return -1;
  ProducingFlag producing(m_producing);
  try {
    m_zeroSector.assign(2048, 0);
  } catch (const std::bad_alloc&) {
    return RaiseISOError(CISO9660GeneratorOutOfMemoryError(kSource, 3526));
  }
  // A plan left from an XA layout must not reach a stream without sub-headers.
  if (m_subHeaderMap && !m_xaFlag) m_subHeaderMap.reset();
  m_zeroSubHeader = 0;
  RewindTarget();
  CDummyProgress quiet;
  CProgress* previous = m_progress;
  // The silent object lives on this stack frame, so m_progress must be set back before returning.
  m_progress = progress ? progress : &quiet;
  const int result = ProduceImage();
  m_progress = previous;
  m_zeroSector = {};
  return result;
}

// Stops at the first failing sector and returns its error. A group with no sectors writes nothing.
int CISOTransferItem::WriteGroup(const std::unique_ptr<CSectorGroup>& group) {
  for (uint32_t index = 0; index < SectorCount(group); ++index) {
    if (int result = WriteSectors(group->GetSector(index), 1, 0)) return result;
  }
  return 0;
}

// The stream has no way back, so this order must equal the layout that Prepare reckoned with.
int CISOTransferItem::ProduceImage() {
  m_currentSector = m_firstSector;
  // Fifteen sectors are skipped and the multisession sector is the sixteenth, which puts the
  // primary descriptor at offset 16. Its contents must be filled in before the groups go out.
  if (int result = SkipSectors(0, 15)) return result;
  if (int result = FillMultisessionInfo(m_compilation)) return result;
  for (const auto* group : {&m_multisession, &m_primary, &m_bootRecord, &m_supplementary, &m_terminator, &m_placeholders,
                            &m_bootCatalogue}) {
    if (int result = WriteGroup(*group)) return result;
  }
  auto write = [this](const uint8_t* sector) { return WriteSectors(sector, 1, 0); };
  if (int result = ProduceDirectorySectors(false, write)) return result;
  if (int result = WriteGroup(m_isoPathL)) return result;
  if (int result = WriteGroup(m_isoPathM)) return result;
  if (int result = ProduceDirectorySectors(true, write)) return result;
  if (int result = WriteGroup(m_jolietPathL)) return result;
  if (int result = WriteGroup(m_jolietPathM)) return result;
  if (int result = WriteBootImage()) return result;
  if (int result = WriteFileItems()) return result;
  int result = WriteExtraDataAndAdvance(m_progress);
  // Set only now, so it applies to the closing zero sectors and not to those between files.
  m_zeroSubHeader = 1;
  // Fills up to the planned size, counted from the first sector: 2048000 bytes mean 1000 sectors.
  // An error from the extra data skips the loop and is returned.
  while (result == 0 && uint64_t{m_currentSector - m_firstSector} < m_imageSize / 2048) {
    result = WriteSectors(m_zeroSector.data(), 1, 0);
  }
  return result;
}

int CISOTransferItem::WriteFileItems() {
  struct Extent {
    uint32_t start;
    uint64_t bytes;
    CFileItem* item;
    uint32_t kind;
  };
  // List order is not sector order, so reserved areas and data are collected as separate extents
  // and sorted by start.
  std::vector<Extent> extents;
  ForEachDataItem([&](CFileItem* item) {
    uint32_t ignored = 0;
    const int state = GetItemDataState(item, &ignored);
    if (state != CFileItem::kNewData && state != CFileItem::kNewDataAtRequiredStart) return;
    if (item->GetReservedSize() > 0) extents.push_back({*item->GetReservedStartWord(), item->GetReservedSize(), item, kReservedArea});
    if (item->GetDataSize() > 0) {
      extents.push_back({item->GetStartSector(), static_cast<uint64_t>(item->GetDataSize()), item, kData});
    }
  });
  std::stable_sort(extents.begin(), extents.end(), [](const Extent& a, const Extent& b) { return a.start < b.start; });
  for (const Extent& extent : extents) {
    // A group is written whole at its first member; the others lie inside it.
    const CInterleaveGroup* group = extent.kind == kData ? GetInterleaveGroupOf(extent.item) : nullptr;
    if (group && group->GetMembers().front() != extent.item) continue;
    // Gaps are filled with zero sectors: with the stream at 210 and the extent at 214, four are
    // written.
    while (m_currentSector < extent.start) {
      if (int result = WriteSectors(m_zeroSector.data(), 1, 0)) return result;
    }
    // The layout refuses overlapping extents; one behind the stream would land elsewhere.
    if (m_currentSector > extent.start) {
      return RaiseISOError(CISO9660GeneratorIllegalFileStartError(kSource, __LINE__, extent.item));
    }
    if (extent.kind == kData) SetName(extent.item->GetName());
    if (group) {
      // The data writers answer zero for failure, the opposite of the sector functions, so it is
      // turned into -1 here.
      if (!WriteInterleaveGroup(*group)) return -1;
      continue;
    }
    // The length is passed in whole sectors: 5000 bytes become 6144.
    if (!WriteFileData(extent.item, extent.kind, (extent.bytes + 2047) / 2048 * 2048)) return -1;
  }
  return 0;
}

// Returns 1 for success and 0 for failure, unlike Produce. The position is read as the start and
// updated to the end mark even when the run fails.
int CISOTransferItem::WriteToPFile(CProgress* progress, PFile* target, uint64_t* position, uint64_t limit,
                                   uint32_t* limitReached) {
  if (limitReached) *limitReached = 0;
  if (!target || !position) return 0;
  BeginFileMode(target, *position, limit);
  const int result = Produce(progress);
  *position = EndMark();
  // The limit and the target's failure are asked for before EndFileMode closes the state they
  // belong to.
  if (limitReached && LimitReached()) *limitReached = 1;
  // A target that took less than it was given is a failure, however far it got: only a full
  // target answers with the limit.
  const bool targetFailed = TargetFailed();
  EndFileMode();
  if (result != 0 || targetFailed) return 0;
  // Leaves the target positioned at the end mark; a failed seek fails the call.
  return target->Seek(kSeekBegin, static_cast<int64_t>(*position)) == 0 ? 1 : 0;
}

int CISOTransferItem::WriteToPFile(CProgress*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {
  // Words cannot carry the target and the position on this platform: the typed form does.
  ERRAdd(CTextError(L"an ISO 9660 image is written into a file only through its typed call", kSource, __LINE__, 0,
                    nullptr, 1, 0));
  return 0;
}
