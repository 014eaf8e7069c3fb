/*
 * Holds a private copy of a recorded entry's bytes plus its sector and a pair of numbers, and
 * hands them out through out-parameters.
 */
#include "udf/model/ExtUDFFileEntryClone.h"

ExtUDFFileEntryClone::ExtUDFFileEntryClone(uint32_t sector, uint32_t length, const uint8_t* bytes,
                                           uint32_t first, uint32_t second)
    : m_sector(sector), m_bytes(bytes, bytes + length), m_first(first), m_second(second) {}

bool ExtUDFFileEntryClone::GetEntry(const uint8_t** bytes, uint32_t* length) {
  // Either null pointer refuses the call before anything is written.
  if (!bytes || !length) return false;
  *bytes = m_bytes.data();
  *length = static_cast<uint32_t>(m_bytes.size());
  return true;
}

bool ExtUDFFileEntryClone::GetLocationPair(uint32_t* first, uint32_t* second) {
  if (!first || !second) return false;
  *first = m_first;
  *second = m_second;
  return true;
}
