/*
 * Recognises an isolinux boot file by its first six bytes and fills in the boot information table
 * of a copy held in memory. PatchBootInfoTable takes the size and the sum from ComputeChecksum,
 * builds the table in a local array and writes it in one piece. Each function that moves the file
 * position holds a PositionKeeper, so that every return path puts the position back.
 */
#include "Ferrow/CIsolinuxBootImagePFile.h"

#include <cstring>

namespace {

void PutLittleEndian32(uint8_t* field, uint32_t value) {
  for (int index = 0; index < 4; ++index) field[index] = static_cast<uint8_t>(value >> (8 * index));
}

// Restores a file's position when a check or a patch is done with it.
class PositionKeeper {
 public:
  // The file must outlive the keeper. When the position cannot be read, m_valid stays false and
  // the destructor leaves the file alone, so callers test IsValid before they seek.
  explicit PositionKeeper(PFile* file) : m_file(file) { m_valid = file->GetPosition(&m_position) == 0; }
  ~PositionKeeper() {
    if (m_valid) m_file->Seek(kSeekBegin, static_cast<int64_t>(m_position));
  }
  PositionKeeper(const PositionKeeper&) = delete;
  PositionKeeper& operator=(const PositionKeeper&) = delete;
  bool IsValid() const { return m_valid; }

 private:
  PFile* m_file;
  uint64_t m_position = 0;
  bool m_valid = false;
};

}  // namespace

bool CIsolinuxBootImagePFile::ComputeChecksum(uint32_t* out) {
  if (!out) return false;
  *out = 0;
  uint64_t size = 0;
  if (GetSize(&size) != 0) return false;
  PositionKeeper keeper(this);
  if (!keeper.IsValid() || Seek(kSeekBegin, 0) != 0) return false;
  uint32_t sum = 0;
  uint64_t total = 0;
  while (total < size) {
    uint32_t read = 0;
    if (Read(m_block.data(), static_cast<uint32_t>(m_block.size()), &read) != 0 || read == 0) break;
    // Zeros after a short read pad the last word: in a 2050-byte file the second block delivers 2
    // bytes, and its first word is made of those two alone.
    if (read < m_block.size()) std::memset(m_block.data() + read, 0, m_block.size() - read);
    // Only the first block is affected: its first 64 bytes are blanked in the block, not in the
    // file, and so add nothing to the sum.
    if (total < kChecksumStart) std::memset(m_block.data(), 0, kChecksumStart - total);
    for (size_t word = 0; word < m_block.size(); word += 4) {
      // The top byte is made unsigned before its shift because a value such as 0x80 << 24 does not
      // fit a signed int. The sum wraps modulo 2^32.
      sum += m_block[word] | m_block[word + 1] << 8 | m_block[word + 2] << 16 |
             static_cast<uint32_t>(m_block[word + 3]) << 24;
    }
    total += read;
  }
  if (total != size) return false;
  *out = sum;
  return true;
}

bool CIsolinuxBootImagePFile::PatchBootInfoTable(uint32_t primaryDescriptorSector, uint32_t bootFileSector) {
  uint32_t checksum = 0;
  uint64_t size = 0;
  // The table ends at byte 64, so a shorter file would grow when it is written, and the length has
  // to fit the table's 32-bit field.
  if (GetSize(&size) != 0 || size < kChecksumStart || size > 0xFFFFFFFF) return false;
  // The sum leaves out the bytes below 64, so writing the table does not change it and a second
  // patch finds the same value.
  if (!ComputeChecksum(&checksum)) return false;
  // The reserved part of the table is cleared whole: isolinux files come with a fill pattern
  // there, and the table is defined as zero past its four words.
  uint8_t table[kChecksumStart - kTableOffset] = {};
  PutLittleEndian32(table, primaryDescriptorSector);
  PutLittleEndian32(table + 4, bootFileSector);
  PutLittleEndian32(table + 8, static_cast<uint32_t>(size));
  PutLittleEndian32(table + 12, checksum);
  PositionKeeper keeper(this);
  if (!keeper.IsValid() || Seek(kSeekBegin, kTableOffset) != 0) return false;
  uint32_t written = 0;
  return Write(table, sizeof table, &written) == 0 && written == sizeof table;
}

bool IsIsolinuxBootFile(PFile* file) {
  if (!file || file->GetLastError() != 0) return false;
  PositionKeeper keeper(file);
  if (!keeper.IsValid() || file->Seek(kSeekBegin, 0) != 0) return false;
  uint8_t start[6] = {};
  uint32_t read = 0;
  if (file->Read(start, sizeof start, &read) != 0 || read != sizeof start) return false;
  // start[2], the low byte of the jump's offset, is left untested; that is what admits the whole
  // range 0x7C00 to 0x7CFF.
  return start[0] == 0xFA && start[1] == 0xEA && start[3] == 0x7C && start[4] == 0 && start[5] == 0;
}
