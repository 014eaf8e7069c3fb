/*
 * Builds the 40-byte header common to the type-2 maps and serializes the whole 64-byte map.
 * Serialize() copies the header, then lets the derived class add its part through WriteTail.
 */
#include "udf/descriptors/CUDF_Type2PartitionMap.h"

#include <cstring>
#include <new>

namespace {

constexpr uint8_t kType2 = 2;
constexpr uint16_t kFirstVolume = 1;

}  // namespace

CUDF_Type2PartitionMap::CUDF_Type2PartitionMap(std::string_view identifier,
                                               udf::UdfRevision revision, uint8_t osClass) {
  m_header.partitionMapType = kType2;
  m_header.partitionMapLength = kMapSize;
  m_header.partitionTypeIdentifier = udf::MakeUdfIdentifier(identifier, revision, osClass);
  // The partition number stays 0 from the initialization of m_header.
  m_header.volumeSequenceNumber = kFirstVolume;
}

std::unique_ptr<unsigned char[]> CUDF_Type2PartitionMap::Serialize() const {
  // nothrow makes a failed allocation a null pointer, and the trailing () zeroes the buffer, so
  // bytes that WriteTail leaves alone are recorded as 0.
  std::unique_ptr<unsigned char[]> bytes(new (std::nothrow) unsigned char[kMapSize]());
  if (!bytes) return bytes;
  std::memcpy(bytes.get(), &m_header, sizeof m_header);
  WriteTail(bytes.get() + sizeof m_header);
  return bytes;
}

std::unique_ptr<unsigned char[]> CUDF_Type2PartitionMap::Serialize(uint32_t& size) const {
  std::unique_ptr<unsigned char[]> bytes = Serialize();
  size = bytes ? kMapSize : 0;
  return bytes;
}

void CUDF_Type2PartitionMap::SetRevision(udf::UdfRevision revision) {
  udf::SetIdentifierRevision(revision, m_header.partitionTypeIdentifier);
}
