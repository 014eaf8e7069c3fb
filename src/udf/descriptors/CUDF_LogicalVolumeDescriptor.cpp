/*
 * Builds the logical volume descriptor and its partition map table. Each map is turned into bytes
 * and appended to one array, with a separate count, and WriteTo puts that array behind the fixed
 * fields. SetType1Map, AddSparableMap and ReplaceMaps start a new table, while the other map
 * methods extend it, so the order of calls decides which maps remain and in what sequence.
 */
#include "udf/descriptors/CUDF_LogicalVolumeDescriptor.h"

#include <cstring>
#include <new>

#include "udf/descriptors/CUDF_Type2MetadataPartitionMap.h"
#include "udf/descriptors/CUDF_Type2SparablePartitionMap.h"
#include "udf/descriptors/CUDF_Type2VirtualPartitionMap.h"

namespace {

constexpr uint8_t kType1 = 1;
constexpr uint16_t kFirstVolume = 1;

}  // namespace

CUDF_LogicalVolumeDescriptor::CUDF_LogicalVolumeDescriptor(uint8_t osClass, bool writable,
                                                           int serialFlag)
    : CUDF_DescriptorTag(kTagIdentifier, 2, serialFlag) {
  m_body.descriptorCharacterSet = udf::MakeCs0Charspec();
  // A volume that is not writable gets both the hard and the soft write-protect flag.
  m_body.domainIdentifier = udf::MakeDomainIdentifier(
      udf::kUdf102, writable ? 0 : udf::kHardWriteProtect | udf::kSoftWriteProtect);
  m_body.implementationIdentifier = udf::MakeImplementationIdentifier(osClass);
}

uint32_t CUDF_LogicalVolumeDescriptor::GetSize() const { return kFixedSize + GetMapTableLength(); }

unsigned char* CUDF_LogicalVolumeDescriptor::WriteTo(unsigned char* destination) const {
  // Length and count go into a copy, so whatever a caller stored in these two fields through
  // GetBody() never reaches the output.
  udf::LogicalVolumeDescriptorBody body = m_body;
  body.mapTableLength = GetMapTableLength();
  body.numberOfPartitionMaps = m_mapCount;
  unsigned char* position = CUDF_DescriptorTag::WriteTo(destination);
  std::memcpy(position, &body, sizeof body);
  position += sizeof body;
  // With no maps data() may be null, which memcpy must not be given even for zero bytes.
  if (!m_maps.empty()) std::memcpy(position, m_maps.data(), m_maps.size());
  return position + m_maps.size();
}

// The zeroed record leaves the partition number at 0. Afterwards the table is 6 bytes long with a
// count of 1, and GetSize() is 440 + 6 = 446.
bool CUDF_LogicalVolumeDescriptor::SetType1Map() {
  udf::Type1PartitionMapRecord map{};
  map.partitionMapType = kType1;
  map.partitionMapLength = sizeof map;
  map.volumeSequenceNumber = kFirstVolume;
  RemoveAllMaps();
  return AppendMapBytes(reinterpret_cast<const unsigned char*>(&map), sizeof map);
}

// Discards maps added earlier, unlike AddMetadataMap and AddVirtualMap, so it has to come before
// them when maps are combined.
bool CUDF_LogicalVolumeDescriptor::AddSparableMap(uint32_t tableSize, uint32_t location1,
                                                  uint32_t location2, uint8_t osClass,
                                                  uint16_t packetLength,
                                                  udf::UdfRevision revision) {
  CUDF_Type2SparablePartitionMap map(tableSize, location1, location2, osClass, packetLength);
  map.SetRevision(revision);
  return ReplaceMaps(map);
}

bool CUDF_LogicalVolumeDescriptor::AddMetadataMap(uint32_t fileLocation, uint32_t mirrorLocation,
                                                  uint32_t bitmapLocation, bool duplicate,
                                                  uint32_t allocationUnitSize,
                                                  uint16_t alignmentUnitSize, uint8_t osClass,
                                                  udf::UdfRevision revision) {
  CUDF_Type2MetadataPartitionMap map(fileLocation, mirrorLocation, bitmapLocation, duplicate,
                                     allocationUnitSize, alignmentUnitSize, osClass);
  map.SetRevision(revision);
  return AppendMap(map);
}

bool CUDF_LogicalVolumeDescriptor::AppendMap(const CUDF_Type2PartitionMap& map) {
  uint32_t size = 0;
  const std::unique_ptr<unsigned char[]> bytes = map.Serialize(size);
  // A map that cannot be serialized also takes the earlier maps with it, so no partial table is
  // left to be written.
  if (!bytes) {
    RemoveAllMaps();
    return false;
  }
  return AppendMapBytes(bytes.get(), size);
}

bool CUDF_LogicalVolumeDescriptor::ReplaceMaps(const CUDF_Type2PartitionMap& map) {
  RemoveAllMaps();
  return AppendMap(map);
}

bool CUDF_LogicalVolumeDescriptor::AddVirtualMap(uint8_t osClass, udf::UdfRevision revision) {
  CUDF_Type2VirtualPartitionMap map(osClass);
  map.SetRevision(revision);
  return AppendMap(map);
}

// The one place where the table grows. The count rises only after the bytes are in, which keeps
// both in step; it cannot be worked out from the table length because maps differ in size.
bool CUDF_LogicalVolumeDescriptor::AppendMapBytes(const unsigned char* bytes, size_t length) {
  try {
    m_maps.insert(m_maps.end(), bytes, bytes + length);
  } catch (const std::bad_alloc&) {
    RemoveAllMaps();
    return false;
  }
  ++m_mapCount;
  return true;
}

void CUDF_LogicalVolumeDescriptor::RemoveAllMaps() {
  m_maps.RemoveAll();
  m_mapCount = 0;
}
