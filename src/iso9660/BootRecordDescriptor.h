#pragma once
#include <cstdint>

// The boot record volume descriptor that points a BIOS at the boot catalogue.
class BootRecordDescriptor {
 public:
  static constexpr uint32_t kSize = 2048;

  // Fills all kSize bytes of the sector.
  explicit BootRecordDescriptor(uint8_t* sector);
  void SetCatalogueSector(uint32_t sector);

 private:
  uint8_t* m_sector;
};
