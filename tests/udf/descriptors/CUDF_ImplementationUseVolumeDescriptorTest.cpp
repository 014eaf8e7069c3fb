/*
 * Checks the volume descriptor that carries the UDF LV Info, first with a revision and volume name
 * filled in, then as constructed. The body is edited through the reference GetBody returns, and
 * the bytes are taken only after that, so the tag's CRC covers the edits.
 */
#include <gtest/gtest.h>

#include "support/DescriptorFields.h"
#include "udf/descriptors/CUDF_ImplementationUseVolumeDescriptor.h"
#include "udf/descriptors/DString.h"
#include "udf/descriptors/DescriptorTagRules.h"
#include "udf/descriptors/EntityIdentifier.h"

namespace {

TEST(CUDF_ImplementationUseVolumeDescriptor, CarriesTheUdfLvInfo) {
  struct Case {
    udf::UdfRevision revision;
    uint16_t version;
    // The revision as it lies in the identifier suffix, low byte first: 0x0201 becomes 01 02.
    Bytes revisionBytes;
  } const cases[] = {
      {udf::kUdf102, 2, {0x02, 0x01}},
      {udf::kUdf201, 3, {0x01, 0x02}},
      {udf::kUdf260, 3, {0x60, 0x02}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "revision " << std::hex << c.revision.GetValue());
    // The 5 is the OS class. It is expected twice: behind the revision in the first identifier,
    // and at the start of the suffix in the implementation id.
    CUDF_ImplementationUseVolumeDescriptor iuvd(5, 0);
    iuvd.SetVersion(udf::GetDescriptorVersion(c.revision));
    iuvd.SetTagLocation(33);
    udf::ImplementationUseVolumeDescriptorBody& body = iuvd.GetBody();
    body.volumeDescriptorSequenceNumber = 1;
    udf::SetIdentifierRevision(c.revision, body.implementationIdentifier);
    const Bytes name = BigEndianUnits(u"Logical volume");
    // The count 14 is in characters, not in the bytes of the 16-bit units passed in. With true as
    // the last argument, the name is stored with 8 bits per character.
    udf::MakeDString(name.data(), 14, body.logicalVolumeIdentifier, sizeof body.logicalVolumeIdentifier, true);

    const Bytes bytes = UpdatedBytes(iuvd);
    ASSERT_EQ(bytes.size(), 512u);
    EXPECT_TRUE(iuvd.Verify());
    ExpectTag(bytes.data(), {4, c.version, 1, 33, 496});
    // ECMA-167 3/10.4 with OSTA UDF 2.2.7: the identifier's suffix is a UDF identifier suffix
    // (revision, OS class); the LV Info fills the implementation use from byte 52.
    ExpectFields(bytes.data(), 16, 512,
                 {{"volume descriptor sequence number", 16, Le(1, 4)},
                  {"implementation identifier", 20, EntityId(0, "*UDF LV Info", {c.revisionBytes[0], c.revisionBytes[1], 5})},
                  {"LVI charset", 52, Cs0()},
                  {"logical volume identifier", 116, DString8(128, "Logical volume")},
                  {"implementation id", 352, EntityId(0, "*Vexa", {5})}});
  }
}

TEST(CUDF_ImplementationUseVolumeDescriptor, ArrivesWithRevision102) {
  CUDF_ImplementationUseVolumeDescriptor iuvd(0, 1);
  const Bytes bytes = UpdatedBytes(iuvd);
  // SetIdentifierRevision was not called, so the suffix shows the constructor's default, 0x0102,
  // with OS class 0.
  EXPECT_EQ(Bytes(bytes.begin() + 20, bytes.begin() + 52), EntityId(0, "*UDF LV Info", {0x02, 0x01, 0}));
  EXPECT_EQ(Le16(&bytes[6]), 0) << "serial number with the flag set";
}

}  // namespace
