/*
 * Checks the 16-byte descriptor tag: where its fields sit, what its constructors set, and how
 * Update and Verify treat the checksum and the CRC. PatternDescriptor puts a body of known bytes
 * behind the tag, so the tests can change it, shorten it or make serialising fail. The expected
 * values come from separate reference functions applied to the serialised bytes. The setters leave
 * the checksum stale, so Update has to run after the last change and before the bytes are
 * compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "udf/descriptors/CUDF_DescriptorTag.h"
#include "udf/descriptors/ReferenceDescriptorChecksums.h"

namespace {

// A descriptor with a body of its own: bodyBytes bytes of a pattern behind the tag, of which
// the CRC covers the first crcLength (all when crcLength is -1). It can be told to fail to
// serialise.
class PatternDescriptor : public CUDF_DescriptorTag {
 public:
  // The tag is given identifier 257, version 3 and serial flag 0. crcLength stays unchecked here,
  // so a test can ask for more bytes than the body has.
  PatternDescriptor(uint32_t bodyBytes, int64_t crcLength = -1)
      : CUDF_DescriptorTag(257, 3, 0), m_body(bodyBytes), m_crcLength(crcLength) {
    // The cast wraps the pattern modulo 256: 1, 8, 15 and so on. Neighbouring bytes differ, so a
    // CRC taken from a shifted range gives itself away.
    for (size_t i = 0; i < m_body.size(); ++i) m_body[i] = static_cast<unsigned char>(i * 7 + 1);
  }

  std::unique_ptr<unsigned char[]> CreateBuffer(uint32_t& size) const override {
    // Returns null without touching size, so a caller has to test the pointer before it uses the
    // size.
    if (m_failing) return nullptr;
    return CUDF_DescriptorTag::CreateBuffer(size);
  }
  // Has to equal the number of bytes WriteTo writes, tag included, or the buffer and its contents
  // disagree.
  uint32_t GetSize() const override { return kTagSize + static_cast<uint32_t>(m_body.size()); }
  unsigned char* WriteTo(unsigned char* destination) const override {
    unsigned char* body = CUDF_DescriptorTag::WriteTo(destination);
    // Returns the position one past the last body byte, which the last test compares with
    // destination + 48.
    return std::copy(m_body.begin(), m_body.end(), body);
  }

  void SetFailing(bool failing) { m_failing = failing; }
  std::vector<unsigned char>& Body() { return m_body; }

 protected:
  uint32_t ComputeCrcLength(uint32_t size) const override {
    // A negative length falls back to the base rule, which covers the whole body. Any other value
    // is passed on uncut, and the 1000 asked for with a 40-byte body shows that the limit is
    // applied outside this method.
    return m_crcLength < 0 ? CUDF_DescriptorTag::ComputeCrcLength(size) : static_cast<uint32_t>(m_crcLength);
  }

 private:
  std::vector<unsigned char> m_body;
  // Signed and wider than the 32-bit length it yields, so -1 can mean "not set" without taking a
  // valid length away.
  int64_t m_crcLength;
  bool m_failing = false;
};

std::vector<unsigned char> BytesOf(const CUDF_DescriptorTag& descriptor) {
  uint32_t size = 0;
  std::unique_ptr<unsigned char[]> bytes = descriptor.CreateBuffer(size);
  // A failed serialisation becomes an empty vector, so callers check the size before they index
  // the result.
  if (!bytes) return {};
  return std::vector<unsigned char>(bytes.get(), bytes.get() + size);
}

TEST(CUDF_DescriptorTag, WritesTheTagFieldsAtTheirOffsets) {
  CUDF_DescriptorTag tag(0x0109, 3, 0);
  tag.SetSerialNumber(0x1234);
  tag.SetTagLocation(0x89ABCDEF);
  // With no bytes behind the tag, the CRC and its length both come out as 0, as the table below
  // expects at offsets 8 and 10.
  tag.Update();
  const std::vector<unsigned char> bytes = BytesOf(tag);
  ASSERT_EQ(bytes.size(), 16u);
  EXPECT_EQ(tag.GetSize(), 16u);
  // ECMA-167 3/7.2: identifier 0, version 2, checksum 4, reserved 5, serial 6, CRC 8,
  // CRC length 10, location 12; every number little-endian.
  struct Field {
    size_t offset;
    size_t width;
    uint32_t value;
  } fields[] = {{0, 2, 0x0109}, {2, 2, 3}, {5, 1, 0}, {6, 2, 0x1234}, {8, 2, 0}, {10, 2, 0}, {12, 4, 0x89ABCDEF}};
  for (const Field& field : fields) {
    const uint32_t value = field.width == 4 ? Le32(&bytes[field.offset])
                           : field.width == 2 ? Le16(&bytes[field.offset])
                                              : bytes[field.offset];
    EXPECT_EQ(value, field.value) << "offset " << field.offset;
  }
  // The checksum at offset 4 depends on the other tag bytes, so it is left out of the table and
  // compared with the reference and with the getter.
  EXPECT_EQ(bytes[4], ReferenceTagChecksum(bytes.data()));
  EXPECT_EQ(bytes[4], tag.GetChecksum());
}

TEST(CUDF_DescriptorTag, ConstructorsSetIdentifierVersionAndSerialNumber) {
  struct Case {
    int serialFlag;
    uint16_t serialNumber;
  } cases[] = {{0, 1}, {1, 0}, {2, 0}, {-1, 0}};
  for (const Case& c : cases) {
    const CUDF_DescriptorTag flagOnly(c.serialFlag);
    EXPECT_EQ(flagOnly.GetTagIdentifier(), 0) << c.serialFlag;
    EXPECT_EQ(flagOnly.GetVersion(), 2) << c.serialFlag;
    EXPECT_EQ(flagOnly.GetSerialNumber(), c.serialNumber) << c.serialFlag;
    const CUDF_DescriptorTag full(266, 3, c.serialFlag);
    EXPECT_EQ(full.GetTagIdentifier(), 266) << c.serialFlag;
    EXPECT_EQ(full.GetVersion(), 3) << c.serialFlag;
    EXPECT_EQ(full.GetSerialNumber(), c.serialNumber) << c.serialFlag;
  }
}

TEST(CUDF_DescriptorTag, ATagWhoseBytesSumTo0x1FFGetsChecksum0xFF) {
  // 0xFF + 0xFF from the identifier, 1 from the location; version and serial number 0.
  CUDF_DescriptorTag tag(0xFFFF, 0, 1);
  tag.SetTagLocation(1);
  tag.Update();
  // The sum is reduced modulo 256: 0x1FF keeps its low byte 0xFF. Reducing it modulo 255 would
  // give 1 instead.
  EXPECT_EQ(tag.GetChecksum(), 0xFF);
  EXPECT_EQ(BytesOf(tag)[4], 0xFF);
}

TEST(CUDF_DescriptorTag, UpdateCoversTheBodyWithTheCrc) {
  struct Case {
    uint32_t bodyBytes;
    int64_t askedCrcLength;
    uint16_t crcLength;
  } cases[] = {
      {496, -1, 496},
      {3, -1, 3},
      // A space bitmap covers only the 8 bytes after its tag.
      {200, 8, 8},
      // A length beyond the descriptor's bytes is cut to them.
      {40, 1000, 40},
      {0, -1, 0},
  };
  for (const Case& c : cases) {
    PatternDescriptor descriptor(c.bodyBytes, c.askedCrcLength);
    descriptor.SetTagLocation(77);
    descriptor.Update();
    const std::vector<unsigned char> bytes = BytesOf(descriptor);
    ASSERT_EQ(bytes.size(), 16u + c.bodyBytes);
    EXPECT_EQ(Le16(&bytes[10]), c.crcLength) << c.bodyBytes;
    EXPECT_EQ(Le16(&bytes[8]), ReferenceCrc(bytes.data() + 16, c.crcLength)) << c.bodyBytes;
    EXPECT_EQ(bytes[4], ReferenceTagChecksum(bytes.data())) << c.bodyBytes;
    EXPECT_TRUE(descriptor.Verify()) << c.bodyBytes;
  }
}

TEST(CUDF_DescriptorTag, VerifyFindsChangesMadeAfterUpdate) {
  PatternDescriptor descriptor(100);
  descriptor.Update();
  ASSERT_TRUE(descriptor.Verify());

  descriptor.SetTagLocation(5);
  EXPECT_FALSE(descriptor.Verify()) << "tag changed, checksum stale";
  descriptor.Update();
  EXPECT_TRUE(descriptor.Verify());

  // Index 99 is the last byte of the 100-byte body, so this also shows that the CRC reaches the
  // end.
  descriptor.Body()[99] ^= 0x01;
  EXPECT_FALSE(descriptor.Verify()) << "body changed, CRC stale";

  descriptor.Update();
  // The tag still records a CRC length of 100 while only 10 body bytes are left. Verify has to
  // report this as a mismatch and not read past them.
  descriptor.Body().resize(10);
  EXPECT_FALSE(descriptor.Verify()) << "CRC length beyond the bytes";
}

TEST(CUDF_DescriptorTag, VerifyIgnoresBytesTheCrcDoesNotCover) {
  PatternDescriptor descriptor(100, 8);
  descriptor.Update();
  // The CRC covers body bytes 0 to 7, so index 50 lies outside it, while index 7, changed next, is
  // the last one inside.
  descriptor.Body()[50] ^= 0xFF;
  EXPECT_TRUE(descriptor.Verify());
  descriptor.Body()[7] ^= 0xFF;
  EXPECT_FALSE(descriptor.Verify());
}

TEST(CUDF_DescriptorTag, UpdateKeepsTheCrcWhenTheDescriptorCannotBeSerialised) {
  PatternDescriptor descriptor(64);
  descriptor.Update();
  const uint16_t crc = descriptor.GetCrc();
  descriptor.Body()[0] ^= 0xFF;
  descriptor.SetTagLocation(9);
  // From here CreateBuffer returns null, so Update has no body to compute a CRC from. It has to
  // keep the old CRC and the length 64 together, although the body has changed.
  descriptor.SetFailing(true);
  descriptor.Update();
  EXPECT_EQ(descriptor.GetCrc(), crc);
  EXPECT_EQ(descriptor.GetCrcLength(), 64);
  EXPECT_FALSE(descriptor.Verify());
  uint32_t size = 0;
  EXPECT_EQ(descriptor.Serialize(size), nullptr);

  // The checksum still follows the tag as it now stands.
  descriptor.SetFailing(false);
  EXPECT_EQ(descriptor.GetChecksum(), ReferenceTagChecksum(BytesOf(descriptor).data()));
}

TEST(CUDF_DescriptorTag, UpdateAndSerializeGivesTheUpdatedBytes) {
  PatternDescriptor descriptor(32);
  descriptor.SetTagLocation(0x01020304);
  uint32_t size = 0;
  const std::unique_ptr<unsigned char[]> bytes = descriptor.UpdateAndSerialize(size);
  ASSERT_NE(bytes, nullptr);
  // 16 tag bytes and 32 body bytes.
  ASSERT_EQ(size, 48u);
  EXPECT_EQ(std::vector<unsigned char>(bytes.get(), bytes.get() + size), BytesOf(descriptor));
  EXPECT_TRUE(descriptor.Verify());
  unsigned char destination[48];
  EXPECT_EQ(descriptor.WriteTo(destination), destination + 48);
}

}  // namespace
