#pragma once
#include <boost/endian/arithmetic.hpp>
#include <cstddef>
#include <cstdint>
#include <span>

#include "portable/CDynArray.h"
#include "udf/descriptors/AllocationDescriptors.h"
#include "udf/descriptors/CUDF_DescriptorTag.h"

namespace udf {

// ECMA-167 4/14.4: the fixed fields between the tag and the implementation use.
struct FileIdentifierBodyRecord {
  boost::endian::little_uint16_t fileVersionNumber;          // 4/14.4.2
  uint8_t fileCharacteristics;                               // 4/14.4.3
  uint8_t lengthOfFileIdentifier;                            // 4/14.4.4
  LongAllocationDescriptorRecord icb;                        // 4/14.4.5
  boost::endian::little_uint16_t lengthOfImplementationUse;  // 4/14.4.6
};

static_assert(sizeof(FileIdentifierBodyRecord) == 38 - 16);
static_assert(offsetof(FileIdentifierBodyRecord, icb) == 20 - 16);
static_assert(offsetof(FileIdentifierBodyRecord, lengthOfImplementationUse) == 36 - 16);

}  // namespace udf

// A file identifier descriptor: one name of a directory and the file entry it names. Its
// implementation use and identifier follow the fixed fields, then zeros up to a multiple of four
// bytes (ECMA-167 4/14.4.9).
class CUDF_FileIdentifierDescriptor : public CUDF_DescriptorTag {
 public:
  static constexpr uint16_t kTagIdentifier = 257;
  static constexpr uint32_t kFixedSize = kTagSize + sizeof(udf::FileIdentifierBodyRecord);
  static constexpr uint32_t kMaxFileIdentifierLength = 255;

  explicit CUDF_FileIdentifierDescriptor(int serialFlag);

  void SetFileCharacteristics(uint8_t characteristics);
  uint8_t GetFileCharacteristics() const { return m_body.fileCharacteristics; }
  // The extent of the named entry, and what OSTA UDF keeps in its implementation use.
  void SetIcb(const udf::LongAllocationDescriptorRecord& icb);
  const udf::LongAllocationDescriptorRecord& GetIcb() const { return m_body.icb; }
  // The compression identifier and the name's bytes; false (the identifier empty) for more than
  // 255 bytes or bytes that cannot be kept.
  bool SetFileIdentifier(std::span<const unsigned char> bytes);
  uint32_t GetLengthOfFileIdentifier() const;
  // False (the area empty) for more than 65535 bytes or bytes that cannot be kept.
  bool SetImplementationUse(std::span<const unsigned char> bytes);
  uint32_t GetLengthOfImplementationUse() const;

  uint32_t GetSize() const override;
  unsigned char* WriteTo(unsigned char* destination) const override;

 private:
  udf::FileIdentifierBodyRecord m_body{};
  CDynArray<unsigned char> m_implementationUse;
  CDynArray<unsigned char> m_fileIdentifier;
};
