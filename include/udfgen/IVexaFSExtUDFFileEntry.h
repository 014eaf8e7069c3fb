#pragma once
#include <cstdint>

#include "udfgen/IVexaFileSystemExtension.h"

// A UDF file entry recorded in an earlier session, kept by the host with its item.
class IVexaFSExtUDFFileEntry : public IVexaFileSystemExtension {
 public:
  static constexpr uint32_t kType = 41;

  // The recorded entry's bytes, lent by the extension.
  virtual bool GetEntry(const uint8_t** bytes, uint32_t* length) = 0;
  // The absolute sector the entry was recorded at.
  virtual uint32_t GetSector() = 0;
  virtual bool GetLocationPair(uint32_t* first, uint32_t* second) = 0;
};
