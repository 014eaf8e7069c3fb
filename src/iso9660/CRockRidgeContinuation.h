#pragma once
#include <cstdint>
#include <vector>

// The continuation area of one directory: the Rock Ridge entries that did not fit into their
// records, in 2048-byte blocks that follow the directory's records. One record's data never
// crosses a block: a reader takes a continuation area as one piece of one block.
class CRockRidgeContinuation {
 public:
  struct Place {
    uint32_t block;
    uint32_t offset;
  };

  // Room for length bytes (at most one block); false when the length does not fit any block.
  bool Reserve(uint32_t length, Place* place);
  uint32_t GetBlockCount() const { return static_cast<uint32_t>(m_blocks.size()); }
  uint8_t* BlockData(uint32_t block) { return m_blocks[block].data(); }
  const std::vector<uint8_t>& Block(uint32_t block) const { return m_blocks[block]; }
  // The absolute sector of the first block, once the directory's place is known.
  void SetFirstSector(uint32_t sector) { m_firstSector = sector; }
  uint32_t GetBlockSector(uint32_t block) const { return m_firstSector + block; }

 private:
  std::vector<std::vector<uint8_t>> m_blocks;
  uint32_t m_used = 2048;
  uint32_t m_firstSector = 0;
};
