/*
 * Sums the sector counts of the added groups into the track's data length and later streams their
 * 2048-byte sectors in the order they were added.
 */
#include "iso9660/CISOReWriteTransferItem.h"

namespace {

uint32_t SectorsOf(const std::unique_ptr<CSectorGroup>* group) {
  return group && *group ? (*group)->GetCount() : 0;
}

}  // namespace

CISOReWriteTransferItem::CISOReWriteTransferItem(uint32_t startAddress) : m_startAddress(startAddress) {}

void CISOReWriteTransferItem::ResetLength() {
  m_groups.clear();
  TrackInfo().Lengths[1] = 0;
}

void CISOReWriteTransferItem::AddGroup(const std::unique_ptr<CSectorGroup>* group) {
  m_groups.push_back(group);
  TrackInfo().Lengths[1] += SectorsOf(group);
}

int CISOReWriteTransferItem::GenerateData(uint32_t) {
  for (const std::unique_ptr<CSectorGroup>* group : m_groups) {
    // The count is read through the owner again here, so an owner that is empty by now sends
    // nothing, whatever AddGroup counted.
    for (uint32_t index = 0; index < SectorsOf(group); ++index) {
      if (int result = Write((*group)->GetSector(index), 2048)) return result;
    }
  }
  return 0;
}
