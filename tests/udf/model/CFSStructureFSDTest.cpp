/*
 * These tests check the file set descriptor, which names the volume and points to the root and
 * system stream directories, across revisions and special modes. The fixture places two file
 * entries in a structure tree, and each test adds a file set that refers to them, writes it into a
 * recording receiver and compares fields at fixed byte offsets. The revision fields are shared by
 * address with the entries and file sets, so a test changes them before it builds a file set.
 */
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "support/DescriptorFields.h"
#include "support/ErrorListLines.h"
#include "support/OffsetPartition.h"
#include "support/RecordingReceiver.h"
#include "udf/model/CFSStructureFE.h"
#include "udf/model/CFSStructureFSD.h"
#include "udf/model/CStructureTree.h"
#include "udfgen/CConstFileSystemNameBuffer.h"
#include "vexaerr/CVexaErrorList.h"

namespace {

using udf::CFSStructureFSD;

constexpr int64_t kBlock = 2048;
constexpr int64_t kPartitionStart = 300;
// Counted from the start of the partition, as tags record it; in the tree the file set lies at
// (300 + 4) * 2048 = 622592.
constexpr int64_t kFileSetBlock = 4;

// Turns each UTF-16 unit into two bytes, high byte first, the form the name buffer is given:
// U+0130 becomes 01 30.
std::vector<unsigned char> BigEndian(const std::u16string& text) {
  std::vector<unsigned char> bytes;
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<unsigned char>(unit >> 8));
    bytes.push_back(static_cast<unsigned char>(unit));
  }
  return bytes;
}

std::tm RecordingTime() {
  std::tm time{};
  // Years count from 1900 and months from 0, so month 2 is March. The negative tm_isdst leaves it
  // to the C library to work out daylight saving.
  time.tm_year = 2015 - 1900;
  time.tm_mon = 2;
  time.tm_mday = 14;
  time.tm_isdst = -1;
  return time;
}

// The file set at partition block 4, the root entry at 5 and the stream directory's at 6.
class FileSetStructure : public ::testing::Test {
 protected:
  void SetUp() override { ERRMyList()->RemoveAll(); }
  void TearDown() override { ERRMyList()->RemoveAll(); }

  // Adds an entry at a partition block. The file set is expected to record that block number, so
  // it must take it from the tree.
  udf::CFSStructureFE* NewEntry(int64_t block) {
    auto* entry = new udf::CFSStructureFE(partition.get(), &fields, true, false, 0, 4, 0,
                                          udf::FileEntryTimes{}, 0, 0, nullptr, false);
    tree.add(nullptr, entry, (kPartitionStart + block) * kBlock);
    return entry;
  }
  CFSStructureFSD* NewFileSet(const std::u16string& volumeId, bool withStreamDirectory,
                              bool allowUnicodeLabels = false) {
    // The bytes and the buffer over them are members, so they last beyond this call. The bytes
    // must be set first, as the buffer is made from their address. The next call replaces both, so
    // write one file set before building another.
    m_volumeId = BigEndian(volumeId);
    m_volumeIdBuffer = std::make_unique<CConstFileSystemNameBuffer>(
        m_volumeId.data(), static_cast<uint32_t>(m_volumeId.size()), 1);
    auto* fileSet = new CFSStructureFSD(partition.get(), &fields, root,
                                        withStreamDirectory ? streamDirectory : nullptr,
                                        RecordingTime(), m_volumeIdBuffer.get(), allowUnicodeLabels);
    tree.add(nullptr, fileSet, (kPartitionStart + kFileSetBlock) * kBlock);
    return fileSet;
  }
  std::vector<unsigned char> Written(CFSStructureFSD& fileSet) {
    RecordingReceiver receiver;
    EXPECT_TRUE(fileSet.Write(tree, receiver, kBlock));
    // Holds for the two-block form too: descriptor and terminator arrive together.
    EXPECT_EQ(receiver.chunks.size(), 1u) << "the whole structure in one call";
    EXPECT_EQ(static_cast<int64_t>(receiver.GetBuffer().size()), fileSet.GetSize(tree, kBlock));
    return receiver.GetBuffer();
  }

  udf::RevisionFields fields{udf::kUdf260, udf::kPartitionPhysical, udf::kModeNone, 0};
  udf::CStructureTree tree{kBlock};
  boost::shared_ptr<OffsetPartition> partition =
      boost::make_shared<OffsetPartition>(1, kPartitionStart, 1000);
  // The initialisers call NewEntry, which uses the fields, the tree and the partition. Members are
  // initialised in the order they are declared, so these two must stay below those three.
  udf::CFSStructureFE* root = NewEntry(5);
  udf::CFSStructureFE* streamDirectory = NewEntry(6);

 private:
  std::vector<unsigned char> m_volumeId;
  std::unique_ptr<CConstFileSystemNameBuffer> m_volumeIdBuffer;
};

TEST_F(FileSetStructure, FollowsTheRevisionAndTheSpecialMode) {
  struct Case {
    const char* what;
    udf::UdfRevision revision;
    uint32_t specialMode;
    int64_t blocks;
    uint16_t version;
    uint16_t serialNumber;
    uint16_t domainRevision;
    uint8_t domainFlags;
    uint32_t streamDirectoryBlock;
  };
  // The descriptor version is 2 up to revision 1.50 and 3 from 2.00, and the stream directory
  // appears only from 2.00, although each case supplies one. Second block, serial number and
  // domain flags vary separately: DVD-VR has two blocks but serial number 1 and no flags, while
  // mode 6 has the flags but a single block.
  const Case cases[] = {
      {"1.02 leaves the stream directory out", udf::kUdf102, udf::kModeNone, 1, 2, 1, 0x0102, 0, 0},
      {"1.50", udf::kUdf150, udf::kModeNone, 1, 2, 1, 0x0150, 0, 0},
      {"2.60", udf::kUdf260, udf::kModeNone, 1, 3, 1, 0x0260, 0, 6},
      {"DVD-Video", udf::kUdf102, udf::kModeDVDVideo, 2, 2, 0, 0x0102, 3, 0},
      {"DVD+VR", udf::kUdf200, udf::kModeDVDPlusVR, 2, 3, 0, 0x0200, 3, 6},
      {"DVD-VR", udf::kUdf201, udf::kModeDVDMinusVR, 2, 3, 1, 0x0201, 0, 6},
      {"the unnamed mode 6", udf::kUdf250, udf::kModeUnnamed6, 1, 3, 1, 0x0250, 3, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fields.revision = c.revision;
    fields.specialMode = c.specialMode;
    const std::vector<unsigned char> bytes = Written(*NewFileSet(u"VOLUME", true));
    // Has to stop the test on failure, because the checks below index into these blocks.
    ASSERT_EQ(static_cast<int64_t>(bytes.size()), c.blocks * kBlock);
    const DescriptorField table[] = {
        {"tag identifier", 0, 2, 256},
        {"descriptor version", 2, 2, c.version},
        {"tag serial number", 6, 2, c.serialNumber},
        {"tag location", 12, 4, kFileSetBlock},
        {"root directory ICB length", 400, 4, kBlock},
        {"root directory ICB block", 404, 4, 5},
        {"root directory ICB partition", 408, 2, 1},
        {"domain revision", 440, 2, c.domainRevision},
        {"domain flags", 442, 1, c.domainFlags},
        {"system stream directory ICB length", 464, 4, static_cast<uint64_t>(c.streamDirectoryBlock ? kBlock : 0)},
        {"system stream directory ICB block", 468, 4, c.streamDirectoryBlock},
    };
    ExpectFields(bytes, table);
    // The descriptor takes 512 bytes, of which 496 follow the 16-byte tag; the rest of the block
    // must be zero.
    ExpectTagChecksums(bytes, 496);
    EXPECT_TRUE(std::all_of(bytes.begin() + 512, bytes.begin() + kBlock,
                            [](unsigned char byte) { return byte == 0; }));
    // The second block holds a terminating descriptor with its own tag. It repeats the version and
    // serial number, but its location is one higher, 5 instead of 4.
    if (c.blocks == 2) {
      const std::span<const unsigned char> second(&bytes[kBlock], kBlock);
      const DescriptorField terminator[] = {
          {"terminator tag identifier", 0, 2, 8},
          {"terminator version", 2, 2, c.version},
          {"terminator serial number", 6, 2, c.serialNumber},
          {"terminator location: the next block", 12, 4, kFileSetBlock + 1},
      };
      ExpectFields(second, terminator);
      ExpectTagChecksums(second, 496);
    }
  }
}

TEST_F(FileSetStructure, NamesTheVolumeInBothIdentifiers) {
  struct Case {
    const char* what;
    std::u16string volumeId;
    uint32_t specialMode;
    bool allowUnicodeLabels;
    std::vector<unsigned char> fileSetIdentifierStart;
    uint8_t fileSetIdentifierLength;
    uint8_t logicalVolumeIdentifierLength;
  };
  // Lengths count the compression code: four characters take 1 + 4 * 2 = 9 bytes with 16 bits and
  // 5 with 8. In the 32-byte field the last byte holds the length, leaving 31 for the code and 15
  // wide characters; the larger field takes all 20, 1 + 40 = 41. The two cases with U+0130 differ
  // only in allowUnicodeLabels and must give the same bytes.
  const Case cases[] = {
      {"16-bit outside the DVD-Video modes", u"DISC", udf::kModeNone, false, {16, 0, 'D', 0, 'I'}, 9, 9},
      {"8-bit in DVD-Video", u"DISC", udf::kModeDVDVideo, false, {8, 'D', 'I', 'S'}, 5, 5},
      {"16-bit in DVD-Video for a character above 8 bits", u"D\u0130SC", udf::kModeDVDVideo, true,
       {16, 0, 'D', 0x01, 0x30}, 9, 9},
      {"a character above 8 bits is never cut to 8", u"D\u0130SC", udf::kModeDVDVideo, false,
       {16, 0, 'D', 0x01, 0x30}, 9, 9},
      {"a 20-character name fills the 32-byte field with 15", u"ABCDEFGHIJKLMNOPQRST",
       udf::kModeNone, false, {16, 0, 'A'}, 31, 41},
      {"an empty name leaves both zero", u"", udf::kModeNone, false, {0, 0, 0}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fields.specialMode = c.specialMode;
    const std::vector<unsigned char> bytes =
        Written(*NewFileSet(c.volumeId, true, c.allowUnicodeLabels));
    EXPECT_TRUE(std::equal(c.fileSetIdentifierStart.begin(), c.fileSetIdentifierStart.end(),
                           &bytes[304]));
    // The file set identifier fills bytes 304 to 335 and the logical volume identifier bytes 112
    // to 239, each with its length in the last byte.
    EXPECT_EQ(bytes[335], c.fileSetIdentifierLength);
    // Both fields must use the same compression code, even where one of them is cut short.
    EXPECT_EQ(bytes[112], c.fileSetIdentifierStart[0]);
    EXPECT_EQ(bytes[239], c.logicalVolumeIdentifierLength);
  }
}

TEST_F(FileSetStructure, NeedsTheStreamDirectoryFromRevision200) {
  fields.revision = udf::kUdf200;
  RecordingReceiver receiver;
  // At 2.00 a missing stream directory makes Write return false before the receiver gets any
  // bytes, and exactly one error is recorded.
  EXPECT_FALSE(NewFileSet(u"V", false)->Write(tree, receiver, kBlock));
  EXPECT_TRUE(receiver.chunks.empty());
  EXPECT_EQ(ErrorLines(*ERRMyList()), std::vector<int32_t>{93});
}

}  // namespace
