#pragma once
#include <cstdint>

#include "udfgen/IVexaFileSystemExtension.h"

// One extent of data recorded in an earlier session: its start sector counted from the base
// sector of the import, and its length in bytes.
struct RecordedExtentRecord {
  uint64_t sector;
  uint64_t length;
  uint8_t unused[8];
};
static_assert(sizeof(RecordedExtentRecord) == 24);

// The extents an item's data was recorded in, kept by the host with its item.
class RecordedExtentsExtension : public IVexaFileSystemExtension {
 public:
  static constexpr uint32_t kType = 28;

  virtual int GetCount() = 0;
  // 0 on success.
  virtual int GetExtent(int index, RecordedExtentRecord* record) = 0;
};
