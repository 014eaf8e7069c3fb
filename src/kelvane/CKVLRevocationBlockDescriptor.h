#pragma once
#include <cstdint>
#include <vector>

namespace udf {

// The application revocation block as recorded: its length, then its bytes as given.
class CKVLRevocationBlockDescriptor {
 public:
  CKVLRevocationBlockDescriptor(const uint8_t* block, uint32_t length)
      : m_block(block), m_length(block ? length : 0) {}

  uint64_t Size() const { return 4 + static_cast<uint64_t>(m_length); }
  std::vector<uint8_t> Encode() const;

 private:
  const uint8_t* m_block;
  uint32_t m_length;
};

}  // namespace udf
