#pragma once
#include <cstdint>
#include <vector>

#include "udfgen/IVexaFSExtUDFFileEntry.h"

// The generator's own recorded-entry extension: what fixation hands each item so that the next
// session can refer to the entry instead of building it again. It keeps its own copy of the
// bytes.
class ExtUDFFileEntryClone : public IVexaFSExtUDFFileEntry {
 public:
  ExtUDFFileEntryClone(uint32_t sector, uint32_t length, const uint8_t* bytes, uint32_t first,
                       uint32_t second);

  uint32_t GetType() override { return kType; }
  bool GetEntry(const uint8_t** bytes, uint32_t* length) override;
  uint32_t GetSector() override { return m_sector; }
  bool GetLocationPair(uint32_t* first, uint32_t* second) override;

 private:
  uint32_t m_sector;
  std::vector<uint8_t> m_bytes;
  uint32_t m_first;
  uint32_t m_second;
};
