#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace udf {

// Block addresses of the technology's structures and their mirrors; 0 for one that is absent.
struct KVLAnchorLocations {
  uint64_t securityInformation = 0;
  uint64_t fileTable = 0;
  uint64_t revocationBlock = 0;
  uint64_t securityInformationMirror = 0;
  uint64_t fileTableMirror = 0;
  uint64_t revocationBlockMirror = 0;
};

// The technology anchor: where a reader finds the security information, the file table and the
// revocation block, each with its mirror.
class CKVLAnchorDescriptor {
 public:
  static constexpr size_t kSize = 56;
  using Bytes = std::array<uint8_t, kSize>;

  explicit CKVLAnchorDescriptor(const KVLAnchorLocations& locations) : m_locations(locations) {}
  Bytes Encode() const;

 private:
  KVLAnchorLocations m_locations;
};

}  // namespace udf
