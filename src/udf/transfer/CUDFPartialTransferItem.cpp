/*
 * Writes a list of layout structures to the host as one track. SetUp stores the list and derives
 * the track's length and start; GenerateData then writes structure after structure, each one
 * sending its bytes back into this item through Receive or the LendSpace and TakeBackSpace pair.
 * Those calls also advance the shared progress and note in m_refused when the host takes no more,
 * which decides whether a failure is put on the error list.
 */
#include "udf/transfer/CUDFPartialTransferItem.h"

#include <algorithm>
#include <exception>

#include "kelvane/CKVLState.h"
#include "udf/model/CFSStructureFileExtent.h"
#include "udf/model/CTeskerError.h"
#include "udf/model/IFileEntryExtents.h"
#include "udf/model/IPositionManager.h"
#include "udf/transfer/ITransferSerialisationProgress.h"
#include "udf/model/StructureBlocks.h"
#include "vexaerr/CVexaErrorList.h"

namespace udf {

namespace {

constexpr int kProductionFailed = -2;
constexpr uint64_t kPreGapBlocks = 150;
constexpr int64_t kLargestWrite = 0xFFFFFFFF;

// How many errors the calling thread's list holds.
size_t CountMyErrors() {
  const CVexaErrorList* list = ERRMyList();
  return list ? list->GetCount() : 0;
}

}  // namespace

CUDFPartialTransferItem::CUDFPartialTransferItem() = default;

CUDFPartialTransferItem::~CUDFPartialTransferItem() { End(); }

void CUDFPartialTransferItem::SetUp(const std::vector<IFSStructureUDF*>& structures,
                                    IPositionManager* pm, ITransferSerialisationProgress* progress,
                                    int64_t blockSize, bool fixedStart,
                                    CKVLState* technology) {
  m_structures = structures;
  m_technology = technology;
  m_pm = pm;
  m_progress = progress;
  m_blockSize = blockSize;
  int64_t blocks = 0;
  // An empty list never touches m_pm, so SetUp({}, nullptr, nullptr, 0, false) is valid and
  // empties the item.
  for (const IFSStructureUDF* structure : m_structures) {
    blocks += GetStructureBlockCount(*structure, *m_pm, m_blockSize);
  }
  FillSingleTrackInfo(&TrackInfo(), fixedStart ? 0 : kPreGapBlocks, static_cast<uint64_t>(blocks));
  m_fixedStart = fixedStart ? 1 : 0;
  // Without a fixed start, or without structures, the start sector stays -1.
  const bool hasStartSector = fixedStart && !m_structures.empty();
  m_fixedStartSector =
      SectorAddress(hasStartSector ? GetStructureBlock(*m_structures.front(), *m_pm, m_blockSize) : -1);
}

bool CUDFPartialTransferItem::FindStructureAtSector(int64_t sector, std::wstring& name,
                                                    int64_t& size) const {
  if (!m_pm) return false;
  // The host asks this; an exception must not reach it.
  try {
    // The search goes by byte position: sector 16 with 2048-byte blocks asks for byte 32768.
    const IFSStructureUDF* found = m_pm->FindStructureAt(sector * m_blockSize, m_lastFound);
    m_lastFound = found;
    if (!found) return false;
    name.clear();
    size = found->GetSize(*m_pm, m_blockSize);
    if (const auto* extent = dynamic_cast<const CFSStructureFileExtent*>(found)) {
      if (const IFileDataSource* source = extent->GetDataSource()) name = source->GetOrigin();
      if (const IFileEntryExtents* entry = extent->GetFileEntry()) {
        size = entry->GetRecordedLength(*m_pm, m_blockSize);
      }
    }
    // A data source with an empty origin falls back to the bracketed structure name too.
    if (name.empty()) name = L"<" + found->GetName() + L">";
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

int CUDFPartialTransferItem::SetPreGap(uint32_t) { return 0; }

int CUDFPartialTransferItem::HasFixedStart() { return m_fixedStart; }

uint32_t CUDFPartialTransferItem::GetStartAddress() {
  if (m_fixedStart) return static_cast<uint32_t>(m_fixedStartSector.GetSector());
  return CTransferChainWriteItemImpl::GetStartAddress();
}

// Bytes written after a failed structure would land at the sectors that structure should
// have filled, so production ends at the first failure.
int CUDFPartialTransferItem::GenerateData(uint32_t) {
  if (m_structures.empty() || !m_pm) return kProductionFailed;
  for (IFSStructureUDF* structure : m_structures) {
    if (!WriteReportingFailure(structure)) return kProductionFailed;
  }
  return 0;
}

bool CUDFPartialTransferItem::WriteReportingFailure(IFSStructureUDF* structure) {
  const size_t errorsBefore = CountMyErrors();
  // Cleared for each structure; Receive and LendSpace set it when the host refuses bytes or space.
  m_refused = false;
  bool written = false;
  try {
    written = WriteStructure(structure);
  } catch (...) {
    written = false;
  }
  // Without an error on the list the host would only see its track end early and could take
  // the image for good. A transfer that the host ended itself needs no error.
  if (!written && !m_refused && CountMyErrors() == errorsBefore) {
    ERRAdd(CTeskerError(L"CUDFPartialTransferItem", __LINE__, kProductionFailed));
  }
  return written;
}

bool CUDFPartialTransferItem::WriteStructure(IFSStructureUDF* structure) {
  if (m_progress) {
    // Reset comes first, since it also clears the byte count. The structure's own position is then
    // added, so the count is a position in the image, not a length. The item must be attached
    // before BeginStructure, which puts the name on it.
    m_progress->Reset();
    m_progress->AddBytes(m_pm->GetPosition(structure));
    m_progress->SetTransferItem(this);
    m_progress->BeginStructure(structure);
  }
  const bool written = m_technology ? m_technology->WriteData(*structure, *m_pm, this)
                                    : structure->Write(*m_pm, *this, m_blockSize);
  // The structure stays open in the progress after a failure; the Reset of the next write clears
  // it.
  if (!written) return false;
  if (m_progress) m_progress->EndStructure(structure);
  return true;
}

bool CUDFPartialTransferItem::Receive(const void* data, int64_t length) {
  if (length < 0) return false;
  const auto* next = static_cast<const unsigned char*>(data);
  // The host's windows take at most 2^32 - 1 bytes a write; longer data must not be cut short.
  for (int64_t remaining = length; remaining > 0;) {
    // 5368709120 bytes, for example, go out as a piece of 4294967295 and one of 1073741825.
    const auto piece = static_cast<uint32_t>(std::min(remaining, kLargestWrite));
    if (Write(next, piece) != 0) {
      m_refused = true;
      return false;
    }
    next += piece;
    remaining -= piece;
  }
  // Counted once, after the last piece was taken; a refused write adds nothing to the progress.
  CountBytes(length);
  return true;
}

// The writer fills the lent window directly and hands it back through TakeBackSpace, which counts
// only the bytes really used.
bool CUDFPartialTransferItem::LendSpace(void** space, uint32_t* room) {
  if (LendWindow(space, room)) return true;
  m_refused = true;
  return false;
}

void CUDFPartialTransferItem::TakeBackSpace(uint32_t used) {
  ReturnWindow(used);
  CountBytes(used);
}

void CUDFPartialTransferItem::CountBytes(int64_t count) {
  if (m_progress) m_progress->AddBytes(count);
}

}  // namespace udf
