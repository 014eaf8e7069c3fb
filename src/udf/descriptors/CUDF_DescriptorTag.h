#pragma once
#include <cstdint>
#include <memory>

#include "udf/descriptors/DescriptorTagRecord.h"

// The tag of ECMA-167 3/7.2 and the base of every descriptor class: a descriptor keeps its own
// fields, writes its bytes behind the tag and answers its size; the tag computes the CRC over
// those bytes and its own checksum. Where a descriptor lies is the layout structure's business.
class CUDF_DescriptorTag {
 public:
  static constexpr uint32_t kTagSize = sizeof(udf::DescriptorTagRecord);

  // Identifier 0, version 2. A serial flag of 0 gives serial number 1, any other value 0.
  explicit CUDF_DescriptorTag(int serialFlag);
  CUDF_DescriptorTag(uint16_t identifier, uint16_t version, int serialFlag);
  virtual ~CUDF_DescriptorTag() = default;

  // The checksum matches the tag and, with a CRC length other than 0, the CRC matches that many
  // serialised bytes after the tag (a length beyond the descriptor's bytes never matches). The
  // identifier is fixed at construction, so it is always the class's own.
  virtual bool Verify() const;
  // CRC length and CRC from the serialised descriptor (left as they were when it cannot be
  // serialised), then the checksum.
  virtual void Update();
  // GetSize zero-filled bytes holding the descriptor; null when they cannot be allocated.
  virtual std::unique_ptr<unsigned char[]> CreateBuffer(uint32_t& size) const;
  virtual std::unique_ptr<unsigned char[]> Serialize(uint32_t& size) const;
  virtual std::unique_ptr<unsigned char[]> UpdateAndSerialize(uint32_t& size);
  // 16 for the bare tag; a descriptor answers its whole size.
  virtual uint32_t GetSize() const;
  // Writes the tag (a descriptor: and its body) and answers the position behind it.
  virtual unsigned char* WriteTo(unsigned char* destination) const;

  uint16_t GetTagIdentifier() const { return m_tagIdentifier; }
  uint16_t GetVersion() const { return m_descriptorVersion; }
  void SetVersion(uint16_t version) { m_descriptorVersion = version; }
  uint8_t GetChecksum() const { return m_tagChecksum; }
  uint16_t GetSerialNumber() const { return m_tagSerialNumber; }
  void SetSerialNumber(uint16_t serialNumber) { m_tagSerialNumber = serialNumber; }
  uint16_t GetCrc() const { return m_descriptorCrc; }
  uint16_t GetCrcLength() const { return m_descriptorCrcLength; }
  uint32_t GetTagLocation() const { return m_tagLocation; }
  void SetTagLocation(uint32_t location) { m_tagLocation = location; }

 protected:
  // How many of the size - 16 bytes behind the tag the CRC covers; all of them unless a
  // descriptor (the space bitmap) leaves its tail out.
  virtual uint32_t ComputeCrcLength(uint32_t size) const;

 private:
  udf::DescriptorTagRecord MakeTagRecord() const;

  uint16_t m_tagIdentifier;
  uint16_t m_descriptorVersion;
  uint8_t m_tagChecksum = 0;
  uint16_t m_tagSerialNumber;
  uint16_t m_descriptorCrc = 0;
  uint16_t m_descriptorCrcLength = 0;
  uint32_t m_tagLocation = 0;
};
