#pragma once
#include <cstdint>

namespace udf {

// A logical block inside the partition with the given reference number.
class BlockAddress {
 public:
  explicit BlockAddress(uint32_t partition = 0, int64_t block = 0)
      : m_partition(partition), m_block(block) {}
  uint32_t GetPartition() const { return m_partition; }
  int64_t GetBlock() const { return m_block; }

 private:
  uint32_t m_partition;
  int64_t m_block;
};

}  // namespace udf
