#pragma once
#include <cstdint>

#include "udf/descriptors/CUDF_AbstractVAT.h"
#include "udf/descriptors/UdfRevision.h"

// The table as UDF 2.00 and later record it: a 152-byte header, then the entries.
class CUDF_VAT_201 : public CUDF_AbstractVAT {
 public:
  static constexpr uint32_t kHeaderSize = 152;
  static constexpr uint32_t kVolumeIdentifierSize = 128;

  CUDF_VAT_201(udf::UdfRevision writeRevision, udf::UdfRevision readRevision);

  // The volume's identifier as a d-string of 128 bytes; zero until set.
  unsigned char* VolumeIdentifierField() { return m_volumeIdentifier; }
  void SetCounts(uint32_t numberOfFiles, uint32_t numberOfDirectories);

  void Serialize(unsigned char* destination) const override;
  uint32_t GetSize() const override { return kHeaderSize + GetEntryBytes(); }

 private:
  udf::UdfRevision m_writeRevision;
  udf::UdfRevision m_readRevision;
  unsigned char m_volumeIdentifier[kVolumeIdentifierSize] = {};
  uint32_t m_numberOfFiles = 0;
  uint32_t m_numberOfDirectories = 0;
};
