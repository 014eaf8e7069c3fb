/*
 * Appends zeroed sectors, each allocated on its own, so earlier pointers survive the list's
 * growth.
 */
#include "iso9660/CSectorGroup.h"

#include <new>

uint8_t* CSectorGroup::AddSector() {
  try {
    m_sectors.push_back(std::make_unique<Sector>());
    m_sectors.back()->fill(0);
    return m_sectors.back()->data();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
