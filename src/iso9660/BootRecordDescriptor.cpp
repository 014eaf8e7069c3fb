/*
 * Lays the boot record's fixed fields into a sector the caller keeps; the catalogue address stays
 * 0 until SetCatalogueSector stores it.
 */
#include "iso9660/BootRecordDescriptor.h"

#include <cstring>

namespace {

constexpr char kBootSystemIdentifier[] = "EL TORITO SPECIFICATION";
constexpr uint32_t kBootSystemIdentifierOffset = 7;
constexpr uint32_t kCatalogueSectorOffset = 71;

}  // namespace

BootRecordDescriptor::BootRecordDescriptor(uint8_t* sector) : m_sector(sector) {
  std::memset(m_sector, 0, kSize);
  std::memcpy(m_sector + 1, "CD001", 5);
  m_sector[6] = 1;
  std::memcpy(m_sector + kBootSystemIdentifierOffset, kBootSystemIdentifier, sizeof kBootSystemIdentifier - 1);
}

void BootRecordDescriptor::SetCatalogueSector(uint32_t sector) {
  // The lowest byte goes first: sector 0x0113 is stored as 13 01 00 00.
  for (int index = 0; index < 4; ++index) {
    m_sector[kCatalogueSectorOffset + index] = static_cast<uint8_t>(sector >> (8 * index));
  }
}
