/*
 * Collects the state of a logical volume and writes it as an integrity descriptor. Partition
 * figures gather in two parallel tables, and the fixed record is put together only when WriteTo
 * runs, so its counts match the arrays at that moment. The output is tag, record, the whole free
 * space table, the whole size table, then the implementation use.
 */
#include "udf/descriptors/CUDF_LogicalVolumeIntegrityDescriptor.h"

#include <algorithm>
#include <boost/endian/conversion.hpp>
#include <cstring>
#include <new>

namespace {

// Stores each entry as four little-endian bytes whatever the host's byte order, and returns the
// position behind the last one.
unsigned char* StoreTable(const CDynArray<unsigned int>& table, unsigned char* destination) {
  for (unsigned int entry : table) {
    boost::endian::store_little_u32(destination, entry);
    destination += sizeof(uint32_t);
  }
  return destination;
}

}  // namespace

CUDF_LogicalVolumeIntegrityDescriptor::CUDF_LogicalVolumeIntegrityDescriptor(
    uint32_t nextUniqueIdLow, uint32_t nextUniqueIdHigh, int serialFlag)
    : CUDF_DescriptorTag(kTagIdentifier, 2, serialFlag),
      m_nextUniqueId(uint64_t{nextUniqueIdHigh} << 32 | nextUniqueIdLow) {}

void CUDF_LogicalVolumeIntegrityDescriptor::SetRecordingDateAndTime(const std::tm& localTime) {
  m_recordingDateAndTime = udf::MakeUdfTimestamp(localTime);
}

void CUDF_LogicalVolumeIntegrityDescriptor::SetIntegrityType(uint32_t integrityType) {
  m_integrityType = integrityType;
}

bool CUDF_LogicalVolumeIntegrityDescriptor::AddPartition(uint32_t freeSpace, uint32_t size) {
  try {
    m_freeSpaceTable.Add(freeSpace);
  } catch (const std::bad_alloc&) {
    return false;
  }
  try {
    m_sizeTable.Add(size);
  } catch (const std::bad_alloc&) {
    // Takes back the free space entry just added. Both tables must stay equally long, since the
    // record holds a single partition count, read from the size table.
    m_freeSpaceTable.RemoveAt(static_cast<unsigned>(m_freeSpaceTable.GetSize() - 1));
    return false;
  }
  return true;
}

// The span's fixed extent settles the length at compile time, so the stored area is either empty
// or 46 bytes.
bool CUDF_LogicalVolumeIntegrityDescriptor::SetImplementationUse(
    std::span<const unsigned char, kImplementationUseLength> bytes) {
  m_implementationUse.RemoveAll();
  try {
    m_implementationUse.assign(bytes.begin(), bytes.end());
  } catch (const std::bad_alloc&) {
    m_implementationUse.RemoveAll();
    return false;
  }
  return true;
}

uint32_t CUDF_LogicalVolumeIntegrityDescriptor::GetSize() const {
  // Two partitions and a full implementation use give 80 + 2 * 2 * 4 + 46 = 142 bytes.
  return kFixedSize + 2 * GetNumberOfPartitions() * sizeof(uint32_t) +
         static_cast<uint32_t>(m_implementationUse.GetSize());
}

unsigned char* CUDF_LogicalVolumeIntegrityDescriptor::WriteTo(unsigned char* destination) const {
  unsigned char* position = CUDF_DescriptorTag::WriteTo(destination);
  const udf::LogicalVolumeIntegrityBodyRecord body = MakeBodyRecord();
  std::memcpy(position, &body, sizeof body);
  position = StoreTable(m_freeSpaceTable, position + sizeof body);
  position = StoreTable(m_sizeTable, position);
  return std::copy(m_implementationUse.begin(), m_implementationUse.end(), position);
}

udf::LogicalVolumeIntegrityBodyRecord CUDF_LogicalVolumeIntegrityDescriptor::MakeBodyRecord()
    const {
  // Zeroing leaves the next integrity extent with length 0 and the reserved bytes clear.
  udf::LogicalVolumeIntegrityBodyRecord body{};
  body.recordingDateAndTime = m_recordingDateAndTime;
  body.integrityType = m_integrityType;
  body.nextUniqueId = m_nextUniqueId;
  body.numberOfPartitions = GetNumberOfPartitions();
  body.lengthOfImplementationUse = static_cast<uint32_t>(m_implementationUse.GetSize());
  return body;
}
