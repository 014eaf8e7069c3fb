#pragma once
#include <array>
#include <cstdint>

// A cylinder/head/sector address. As a geometry the same triple holds the number of cylinders,
// the number of heads and the sectors per track.
struct CHS {
  uint32_t cylinder = 0;
  uint32_t head = 0;
  uint32_t sector = 0;
};

// The master boot record of the synthetic hard disk that a hard-disk emulation boot image is:
// the system's own loader, which starts the active partition, and one partition entry.
class MasterBootRecord {
 public:
  static constexpr uint32_t kSize = 512;
  static constexpr uint32_t kLabelOffset = 264;
  static constexpr uint32_t kLongestLabel = 80;
  static constexpr uint32_t kDisplayFlagOffset = 263;
  using Bytes = std::array<uint8_t, kSize>;

  // The loader with an empty partition table and the boot signature.
  static Bytes Build();
  static uint8_t* GetPartitionEntry(Bytes& record, uint32_t index);
  // Head, then sector with cylinder bits 8-9 in bits 6-7, then cylinder bits 0-7. A cylinder
  // beyond what the three bytes hold is stored as the largest they do, as disks do.
  static void EncodeCHS(uint8_t* field, const CHS& address);
  static uint64_t CHSToLBA(const CHS& address, const CHS& geometry);
  static CHS LBAToCHS(uint64_t lba, const CHS& geometry);
  // The loader shows the label instead of its banner; at most kLongestLabel Latin-1 bytes are
  // kept, in code page 437.
  static void SetBootLabel(Bytes& record, const char* label);
  static uint8_t Latin1ToCodePage437(uint8_t character);
};
