#pragma once
#include <cstdint>
#include <memory>
#include <span>

#include "udf/descriptors/CUDF_ExtendedFileEntry_Structure.h"
#include "udf/descriptors/CUDF_FileEntry_Structure.h"

// The behaviour that a file entry and an extended file entry share: the defaults every entry of
// this generator records, the two byte areas and the serialisation. Structure is
// CUDF_FileEntry_Structure or CUDF_ExtendedFileEntry_Structure.
template <class Structure, uint16_t Identifier>
class CUDF_FileEntry_Impl : public Structure {
 public:
  static constexpr uint16_t kTagIdentifier = Identifier;
  static constexpr uint32_t kFixedSize = Structure::kFixedSize;
  // No owner or group (OSTA UDF 3.3.3.1).
  static constexpr uint32_t kNoId = 0xFFFFFFFF;

  // Strategy 4 with one entry, no owner or group, checkpoint 1 and the implementation
  // identifier with the OS class.
  CUDF_FileEntry_Impl(uint8_t osClass, int serialFlag);

  // Replaces the area; false (and the area empty) when the bytes cannot be kept.
  bool SetExtendedAttributes(std::span<const unsigned char> bytes);
  // Appends one descriptor's bytes; false (and the area unchanged) when they cannot be kept.
  bool AppendAllocationDescriptor(std::span<const unsigned char> bytes);
  uint32_t GetLengthOfExtendedAttributes() const;
  uint32_t GetLengthOfAllocationDescriptors() const;

  uint32_t GetSize() const override;
  unsigned char* WriteTo(unsigned char* destination) const override;
  // A copy of the allocation descriptors; null (length 0) when there are none or the copy
  // cannot be made.
  virtual std::unique_ptr<unsigned char[]> CopyAllocationDescriptors(uint32_t& length) const;
};

using CUDF_FileEntry = CUDF_FileEntry_Impl<CUDF_FileEntry_Structure, 261>;
using CUDF_ExtendedFileEntry = CUDF_FileEntry_Impl<CUDF_ExtendedFileEntry_Structure, 266>;

extern template class CUDF_FileEntry_Impl<CUDF_FileEntry_Structure, 261>;
extern template class CUDF_FileEntry_Impl<CUDF_ExtendedFileEntry_Structure, 266>;
