/*
 * Serialises a primary volume descriptor for three revisions, each with serial flag 0 and 1, and
 * compares its 512 bytes with the expected layout. The test sets the tag data, the two numbers,
 * two identifiers and the recording time. The volume sequence numbers, interchange levels and
 * character sets are never assigned here, so their expected values check what the descriptor fills
 * in itself.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "support/DescriptorFields.h"
#include "udf/descriptors/CUDF_PrimaryVolumeDescriptor.h"
#include "udf/descriptors/DString.h"
#include "udf/descriptors/DescriptorTagRules.h"

namespace {

struct RevisionCase {
  udf::UdfRevision revision;
  uint16_t version;
};

constexpr RevisionCase kRevisions[] = {{udf::kUdf102, 2}, {udf::kUdf201, 3}, {udf::kUdf260, 3}};

TEST(CUDF_PrimaryVolumeDescriptor, FieldsSitAtTheirEcmaOffsets) {
  for (const RevisionCase& c : kRevisions) {
    // The flag works in reverse: 0 is expected to give tag serial number 1, and 1 to give 0.
    for (int serialFlag : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "revision " << std::hex << c.revision.GetValue() << " flag " << serialFlag);
      CUDF_PrimaryVolumeDescriptor pvd(5, serialFlag);
      pvd.SetVersion(udf::GetDescriptorVersion(c.revision));
      pvd.SetTagLocation(32);
      udf::PrimaryVolumeDescriptorBody& body = pvd.GetBody();
      body.volumeDescriptorSequenceNumber = 0x01020304;
      body.primaryVolumeDescriptorNumber = 0x05060708;
      const Bytes name = BigEndianUnits(u"Disc");
      // The length is given in 16-bit units, 4 for "Disc", not in bytes. The final false asks for
      // the 16-bit form even though the name would fit 8 bits, hence DString16 below; its last
      // byte is 1 + 2 * 4 = 9.
      udf::MakeDString(name.data(), 4, body.volumeIdentifier, sizeof body.volumeIdentifier, false);
      udf::MakeDString8("453C645CBAC39BA3", body.volumeSetIdentifier, sizeof body.volumeSetIdentifier);
      // The top four bits hold type 1, local time, and the low twelve the offset of 120 minutes.
      // Together they are 0x1078, expected below as the bytes 0x78, 0x10; the year 2014 is 0x07DE
      // and becomes 0xDE, 0x07.
      body.recordingDateAndTime.typeAndTimezone = 0x1000 | 120;
      body.recordingDateAndTime.year = 2014;
      body.recordingDateAndTime.month = 9;
      body.recordingDateAndTime.day = 28;
      body.recordingDateAndTime.hour = 12;
      body.recordingDateAndTime.minute = 34;
      body.recordingDateAndTime.second = 56;

      const Bytes bytes = UpdatedBytes(pvd);
      ASSERT_EQ(bytes.size(), 512u);
      EXPECT_EQ(pvd.GetCrcLength(), 496);
      EXPECT_TRUE(pvd.Verify());
      // The CRC length of 496 is the whole sector less the 16-byte tag.
      ExpectTag(bytes.data(), {1, c.version, static_cast<uint16_t>(serialFlag ? 0 : 1), 32, 496});
      // ECMA-167 3/10.1.
      ExpectFields(bytes.data(), 16, 512,
                   {{"volume descriptor sequence number", 16, Le(0x01020304, 4)},
                    {"primary volume descriptor number", 20, Le(0x05060708, 4)},
                    {"volume identifier", 24, DString16(32, u"Disc")},
                    {"volume sequence number", 56, Le(1, 2)},
                    {"maximum volume sequence number", 58, Le(1, 2)},
                    {"interchange level", 60, Le(2, 2)},
                    {"maximum interchange level", 62, Le(2, 2)},
                    {"character set list", 64, Le(1, 4)},
                    {"maximum character set list", 68, Le(1, 4)},
                    {"volume set identifier", 72, DString8(128, "453C645CBAC39BA3")},
                    {"descriptor character set", 200, Cs0()},
                    {"explanatory character set", 264, Cs0()},
                    {"recording date and time", 376, {0x78, 0x10, 0xDE, 0x07, 9, 28, 12, 34, 56, 0, 0, 0}},
                    {"implementation identifier", 388, EntityId(0, "*Vexa", {5})}});
    }
  }
}

}  // namespace
