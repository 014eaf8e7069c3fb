#pragma once
#include <cstdint>
#include <vector>

#include "iso9660/CSectorGroup.h"

// Builds the type L and type M path tables of one tree side by side, record by record; records
// run on across sector boundaries.
class PathTableWriter {
 public:
  PathTableWriter(CSectorGroup* mGroup, CSectorGroup* lGroup, uint32_t* size);

  // 0, or the out-of-memory error's code.
  int AddDirectory(const uint8_t* identifier, uint8_t identifierLength, uint32_t extent, uint16_t parent);

 private:
  int AppendBytes(const uint8_t* lBytes, const uint8_t* mBytes, uint32_t length);

  CSectorGroup* m_mGroup;
  CSectorGroup* m_lGroup;
  uint32_t* m_size;
  uint32_t m_room = 0;
  uint8_t* m_l = nullptr;
  uint8_t* m_m = nullptr;
};
