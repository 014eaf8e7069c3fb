#pragma once
#include <boost/endian/arithmetic.hpp>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "udf/descriptors/EntityIdentifier.h"
#include "udf/descriptors/UdfRevision.h"

namespace udf {

// ECMA-167 4/14.10.8: the fields of an implementation use extended attribute before its
// implementation use bytes.
struct ImplementationUseAttributeHeaderRecord {
  boost::endian::little_uint32_t attributeType;            // 4/14.10.8.1
  uint8_t attributeSubtype;                                // 4/14.10.8.2
  uint8_t reserved[3];                                     // 4/14.10.8.3
  boost::endian::little_uint32_t attributeLength;          // 4/14.10.8.4
  boost::endian::little_uint32_t implementationUseLength;  // 4/14.10.8.5
  EntityIdentifierRecord implementationIdentifier;         // 4/14.10.8.6
};

static_assert(sizeof(ImplementationUseAttributeHeaderRecord) == 48);
static_assert(offsetof(ImplementationUseAttributeHeaderRecord, attributeLength) == 8);
static_assert(offsetof(ImplementationUseAttributeHeaderRecord, implementationIdentifier) == 16);

}  // namespace udf

// An implementation use extended attribute: type 2048, subtype 1, one of the "*UDF ..."
// identifiers, then the bytes its kind defines.
class CImplementationUseAttribute {
 public:
  static constexpr uint32_t kAttributeType = 2048;
  static constexpr uint32_t kHeaderSize = sizeof(udf::ImplementationUseAttributeHeaderRecord);

  virtual ~CImplementationUseAttribute() = default;
  // The whole attribute, header included.
  virtual uint32_t GetSize() const = 0;
  // Writes GetSize bytes and answers the position behind them.
  virtual unsigned char* WriteTo(unsigned char* destination) const;
  // Sets both lengths from the size.
  virtual void Update();

  void SetIdentifierRevision(udf::UdfRevision revision);

 protected:
  // The identifier's suffix holds a placeholder revision until the writer sets the image's.
  explicit CImplementationUseAttribute(std::string_view identifier);

  const udf::ImplementationUseAttributeHeaderRecord& GetHeader() const { return m_header; }

 private:
  udf::ImplementationUseAttributeHeaderRecord m_header{};
};
