#include "udf/descriptors/CUDF_DescriptorTag.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "udf/descriptors/DescriptorChecksums.h"

namespace {

constexpr uint16_t kInitialVersion = 2;
constexpr uint32_t kMaxCrcLength = 0xFFFF;

uint16_t SerialNumberOf(int serialFlag) { return serialFlag == 0 ? 1 : 0; }

}  // namespace

CUDF_DescriptorTag::CUDF_DescriptorTag(int serialFlag)
    : CUDF_DescriptorTag(0, kInitialVersion, serialFlag) {}

CUDF_DescriptorTag::CUDF_DescriptorTag(uint16_t identifier, uint16_t version, int serialFlag)
    : m_tagIdentifier(identifier),
      m_descriptorVersion(version),
      m_tagSerialNumber(SerialNumberOf(serialFlag)) {}

bool CUDF_DescriptorTag::Verify() const {
  uint32_t size = 0;
  const std::unique_ptr<unsigned char[]> bytes = CreateBuffer(size);
  if (!bytes) return false;
  if (udf::ComputeTagChecksum(bytes.get()) != m_tagChecksum) return false;
  if (m_descriptorCrcLength == 0) return true;
  if (m_descriptorCrcLength > size - kTagSize) return false;
  return udf::ComputeDescriptorCrc(bytes.get() + kTagSize, m_descriptorCrcLength) == m_descriptorCrc;
}

void CUDF_DescriptorTag::Update() {
  uint32_t size = 0;
  if (const std::unique_ptr<unsigned char[]> bytes = CreateBuffer(size)) {
    // The CRC never reads past the bytes the descriptor wrote, whatever length it asks for, and
    // never covers more than its 16-bit length field can say.
    const uint32_t length = std::min({ComputeCrcLength(size), size - kTagSize, kMaxCrcLength});
    m_descriptorCrcLength = static_cast<uint16_t>(length);
    m_descriptorCrc = udf::ComputeDescriptorCrc(bytes.get() + kTagSize, m_descriptorCrcLength);
  }
  const udf::DescriptorTagRecord tag = MakeTagRecord();
  m_tagChecksum = udf::ComputeTagChecksum(reinterpret_cast<const unsigned char*>(&tag));
}

std::unique_ptr<unsigned char[]> CUDF_DescriptorTag::CreateBuffer(uint32_t& size) const {
  size = GetSize();
  std::unique_ptr<unsigned char[]> bytes(new (std::nothrow) unsigned char[size]());
  if (bytes) WriteTo(bytes.get());
  return bytes;
}

std::unique_ptr<unsigned char[]> CUDF_DescriptorTag::Serialize(uint32_t& size) const {
  return CreateBuffer(size);
}

std::unique_ptr<unsigned char[]> CUDF_DescriptorTag::UpdateAndSerialize(uint32_t& size) {
  Update();
  return Serialize(size);
}

uint32_t CUDF_DescriptorTag::GetSize() const { return kTagSize; }

unsigned char* CUDF_DescriptorTag::WriteTo(unsigned char* destination) const {
  const udf::DescriptorTagRecord tag = MakeTagRecord();
  std::memcpy(destination, &tag, sizeof tag);
  return destination + sizeof tag;
}

uint32_t CUDF_DescriptorTag::ComputeCrcLength(uint32_t size) const { return size - kTagSize; }

udf::DescriptorTagRecord CUDF_DescriptorTag::MakeTagRecord() const {
  udf::DescriptorTagRecord tag{};
  tag.tagIdentifier = m_tagIdentifier;
  tag.descriptorVersion = m_descriptorVersion;
  tag.tagChecksum = m_tagChecksum;
  tag.tagSerialNumber = m_tagSerialNumber;
  tag.descriptorCrc = m_descriptorCrc;
  tag.descriptorCrcLength = m_descriptorCrcLength;
  tag.tagLocation = m_tagLocation;
  return tag;
}
