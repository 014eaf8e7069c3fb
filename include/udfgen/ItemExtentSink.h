#pragma once
#include <cstdint>

// One extent of an item's data as the generator reports it once the layout is final: the block
// within its partition, the length in bytes and the partition's reference number.
struct ItemExtentRecord {
  uint64_t block;
  uint64_t length;
  uint32_t partition;
  uint32_t reserved;
};
static_assert(sizeof(ItemExtentRecord) == 24);

// Where a host item takes the extents of its data, between BeginExtentUpdate and
// EndExtentUpdate.
class ItemExtentSink {
 public:
  virtual ~ItemExtentSink() = default;
  // 0 when the item kept the extent.
  virtual int AddExtent(const ItemExtentRecord& record) = 0;
};
