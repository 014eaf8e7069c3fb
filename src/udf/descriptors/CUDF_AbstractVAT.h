#pragma once
#include <cstdint>
#include <memory>

#include "portable/CDynArray.h"

// The content of a virtual allocation table file (OSTA UDF 2.2.11): one 32-bit little-endian
// entry per virtual block, the physical block that holds it, and the fields of the revision's
// form (a trailer up to 1.50, a header from 2.00 on).
class CUDF_AbstractVAT {
 public:
  virtual ~CUDF_AbstractVAT() = default;

  // Writes exactly GetSize() bytes.
  virtual void Serialize(unsigned char* destination) const = 0;
  // A buffer of GetSize() bytes holding the table; null when it cannot be allocated.
  std::unique_ptr<unsigned char[]> CreateBuffer(uint32_t& size) const;
  virtual uint32_t GetSize() const = 0;

  // Copies the entries: entry i is the physical block of virtual block i.
  void SetEntries(const CDynArray<unsigned int>& entries);

 protected:
  uint32_t GetEntryBytes() const { return static_cast<uint32_t>(m_entries.size() * 4); }
  // Writes the entries, 4 bytes each, and answers the byte behind them.
  unsigned char* WriteEntries(unsigned char* destination) const;

 private:
  CDynArray<unsigned int> m_entries;
};
