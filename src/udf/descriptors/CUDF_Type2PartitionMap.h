#pragma once
#include <boost/endian/arithmetic.hpp>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "udf/descriptors/EntityIdentifier.h"
#include "udf/descriptors/UdfRevision.h"

namespace udf {

// ECMA-167 3/10.7.3 as OSTA UDF 2.2.8 to 2.2.10 fill it: the 40 bytes every UDF type-2 map
// opens with. The 24 bytes behind them belong to the map's kind.
struct Type2PartitionMapHeader {
  uint8_t partitionMapType;
  uint8_t partitionMapLength;
  uint8_t reserved[2];
  EntityIdentifierRecord partitionTypeIdentifier;
  boost::endian::little_uint16_t volumeSequenceNumber;
  boost::endian::little_uint16_t partitionNumber;
};

static_assert(sizeof(Type2PartitionMapHeader) == 40);
static_assert(offsetof(Type2PartitionMapHeader, partitionTypeIdentifier) == 4);
static_assert(offsetof(Type2PartitionMapHeader, volumeSequenceNumber) == 36);
static_assert(offsetof(Type2PartitionMapHeader, partitionNumber) == 38);

}  // namespace udf

// A 64-byte UDF type-2 partition map of volume 1, partition 0, named by its "*UDF ..."
// identifier with the revision and the OS class in the suffix.
class CUDF_Type2PartitionMap {
 public:
  static constexpr uint32_t kMapSize = 64;
  static constexpr uint32_t kTailSize = kMapSize - sizeof(udf::Type2PartitionMapHeader);

  virtual ~CUDF_Type2PartitionMap() = default;

  // A new buffer of the map's bytes; null when it cannot be allocated.
  virtual std::unique_ptr<unsigned char[]> Serialize() const;
  virtual std::unique_ptr<unsigned char[]> Serialize(uint32_t& size) const;

  void SetRevision(udf::UdfRevision revision);

 protected:
  CUDF_Type2PartitionMap(std::string_view identifier, udf::UdfRevision revision, uint8_t osClass);

  // The kTailSize bytes behind the header, into zeros.
  virtual void WriteTail(unsigned char* tail) const = 0;

 private:
  udf::Type2PartitionMapHeader m_header{};
};
