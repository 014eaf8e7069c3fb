#pragma once
#include <array>
#include <cstdint>

#include "Ferrow/CMemPFile.h"

// An isolinux boot file held in memory, so that the ISO writer can write its boot information
// table (where the loader finds the volume descriptors and itself) without touching the host's
// file.
class CIsolinuxBootImagePFile : public CMemPFile {
 public:
  // The table: four little-endian words from this offset on, then reserved bytes up to the
  // first byte the checksum covers.
  static constexpr uint32_t kTableOffset = 8;
  static constexpr uint32_t kChecksumStart = 64;

  // A copy of the source; the status is -1 when the source cannot be read whole.
  explicit CIsolinuxBootImagePFile(PFile* source) : CMemPFile(source) {}

  // The sum of the little-endian 32-bit words from kChecksumStart to the end, the last word
  // zero-padded. False when the file cannot be read whole. The position is kept.
  virtual bool ComputeChecksum(uint32_t* out);
  // Writes the table: the primary volume descriptor's sector, the boot file's sector, the
  // file's length and the checksum, then zeros up to kChecksumStart. The position is kept.
  virtual bool PatchBootInfoTable(uint32_t primaryDescriptorSector, uint32_t bootFileSector);

 private:
  std::array<uint8_t, 2048> m_block{};
};

// True for a readable file that starts as the isolinux loader does: interrupts off, then a far
// jump into the first loaded sector (segment 0, offset 0x7C00 to 0x7CFF). The position is kept.
bool IsIsolinuxBootFile(PFile* file);
