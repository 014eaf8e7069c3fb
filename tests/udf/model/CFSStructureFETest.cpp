/*
 * Checks the one-block descriptor that a file entry writes, by decoding it with a small reader of
 * its own and comparing the fields. The fixture puts the entry at block 7 of a partition, a case
 * adds extents where it wants them, and Written writes the entry and hands back the decoded
 * result. The tests cover allocation descriptors, fixed fields, extended attributes, times, unique
 * ids, the order of extents, the proxy and the limit of one block. Entries made by the fixture
 * share its revision fields, and errors go to a global list that is emptied around each test.
 */
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/DescriptorFields.h"
#include "support/ErrorEntries.h"
#include "support/OffsetPartition.h"
#include "support/RecordingReceiver.h"
#include "udf/model/CDummyDataSource.h"
#include "udf/model/CFSStructureFE.h"
#include "udf/model/CFSStructureFileExtent.h"
#include "udf/model/CStructureTree.h"
#include "udf/model/FEProxyNew.h"
#include "udf/model/udf_exception.h"
#include "udfgen/CConstFileSystemNameBuffer.h"
#include "vexaerr/CVexaErrorList.h"

namespace {

using udf::CFSStructureFE;

constexpr int64_t kBlock = 2048;
constexpr int64_t kPartitionStart = 1000;
constexpr int64_t kEntryBlock = 7;
constexpr uint32_t kOsClass = 4;
constexpr int64_t kGiB = int64_t{1} << 30;
// The length field has 30 bits and holds at most 1073741823. This is the largest multiple of the
// block size within that, 524287 blocks, so an extent cut here goes on at the start of a block.
constexpr uint32_t kLargestExtent = (1u << 30) - 2048;

const unsigned char kName[] = {0, 'd', 0, 'a', 0, 't', 0, 'a'};

// One allocation descriptor as a reader decodes it (ECMA-167 4/14.14).
struct Descriptor {
  uint32_t length;
  // The top two bits of the length field: 0 is recorded, 1 is allocated but not recorded.
  int type;
  uint32_t block;
  // Stays 0 for the short form, which has no partition field.
  uint32_t partition;
  bool operator==(const Descriptor&) const = default;
};

// The fields of a written entry that depend on its extents, read at the offsets of ECMA-167
// 4/14.9 (tag 261) and 4/14.17 (tag 266).
struct WrittenEntry {
  std::vector<unsigned char> block;
  uint16_t tagIdentifier = 0;
  uint32_t lengthOfExtendedAttributes = 0;
  uint32_t lengthOfAllocationDescriptors = 0;
  uint64_t informationLength = 0;
  uint64_t logicalBlocksRecorded = 0;
  uint16_t icbFlags = 0;
  std::vector<Descriptor> descriptors;

  size_t FixedSize() const { return tagIdentifier == 266 ? 216 : 176; }
  // End of the used part of the block. Less the 16 bytes of the tag, it is the length that the
  // tag's checksum covers.
  size_t DescriptorEnd() const {
    return FixedSize() + lengthOfExtendedAttributes + lengthOfAllocationDescriptors;
  }
};

WrittenEntry Decode(std::vector<unsigned char> block) {
  WrittenEntry entry;
  entry.block = std::move(block);
  // Taken from the entry, since the parameter has been moved from.
  const unsigned char* bytes = entry.block.data();
  entry.tagIdentifier = Le16(bytes);
  const bool extended = entry.tagIdentifier == 266;
  entry.icbFlags = Le16(bytes + 34);
  entry.informationLength = ReadLe64(bytes + 56);
  // The extended form has an object size at 64, which moves the number of recorded blocks back by
  // 8 bytes.
  entry.logicalBlocksRecorded = ReadLe64(bytes + (extended ? 72 : 64));
  entry.lengthOfExtendedAttributes = Le32(bytes + (extended ? 208 : 168));
  entry.lengthOfAllocationDescriptors = Le32(bytes + (extended ? 212 : 172));
  // The low three bits of the flags choose the form: 0 is short with 8 bytes a descriptor, 1 is
  // long with 16. Other values are read as short here.
  const bool longForm = (entry.icbFlags & 7) == 1;
  const size_t size = longForm ? 16 : 8;
  const size_t start = entry.FixedSize() + entry.lengthOfExtendedAttributes;
  // Descriptors begin behind the extended attributes, so a wrong length of that space would garble
  // all that is decoded here. A rest shorter than one descriptor is not read.
  for (size_t at = start; at + size <= start + entry.lengthOfAllocationDescriptors; at += size) {
    const uint32_t lengthField = Le32(bytes + at);
    // 0x40001800 gives a length of 6144 and type 1.
    entry.descriptors.push_back({lengthField & 0x3FFFFFFF, static_cast<int>(lengthField >> 30),
                                 Le32(bytes + at + 4), longForm ? Le16(bytes + at + 8) : 0u});
  }
  return entry;
}

// The zone is set for the test and put back afterwards, so that timestamps can be checked
// against a zone with a summer time.
class ZoneForTest {
 public:
  explicit ZoneForTest(const char* zone) {
    // Copied into a string, because the pointer from getenv may no longer be good after setenv.
    if (const char* saved = std::getenv("TZ")) m_saved = saved;
    setenv("TZ", zone, 1);
    // Makes the C library take over the changed variable; the destructor needs the same call after
    // putting the old value back.
    tzset();
  }
  ~ZoneForTest() {
    if (m_saved)
      setenv("TZ", m_saved->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  // Empty if TZ was not set at all, which is not the same as set to an empty string: the
  // destructor then removes the variable.
  std::optional<std::string> m_saved;
};

// What a case can vary about an entry. The defaults give an extended entry of UDF 2.50 for a plain
// file, with long descriptors and no extended attributes; a test changes just the members it is
// about.
struct EntrySetup {
  udf::RevisionFields fields{udf::kUdf250, udf::kPartitionPhysical, udf::kModeNone, 0};
  bool extended = true;
  bool withExtendedAttributes = false;
  uint32_t fileType = 5;
  uint32_t icbFlags = 1;
  udf::FileEntryTimes times = udf::FileEntryTimes::AllAt(CPortableTime(2014, 9, 28, 12, 34, 56, -1));
  uint64_t uniqueId = 20;
  uint8_t entryFlag = 0;
  bool makeWritable = false;
};

// A physical partition from block 1000 with the entry in its block 7; extents go where a case
// puts them.
class FileEntryStructure : public ::testing::Test {
 protected:
  // The list is shared by the whole process, so entries left by another test would upset the
  // counts.
  void SetUp() override { ERRMyList()->RemoveAll(); }
  void TearDown() override { ERRMyList()->RemoveAll(); }

  CFSStructureFE* NewEntry(const EntrySetup& setup) {
    // The entry is given a pointer to the fields, and setup is often a temporary, so they are
    // copied to a member that lasts as long as the fixture. The next call overwrites them: check
    // an entry before making one with other fields.
    m_fields = setup.fields;
    const CConstFileSystemNameBuffer name(kName, sizeof kName, 1);
    auto* entry = new CFSStructureFE(partition.get(), &m_fields, setup.extended,
                                     setup.withExtendedAttributes, kOsClass, setup.fileType,
                                     setup.icbFlags, setup.times, setup.uniqueId, setup.entryFlag,
                                     &name, setup.makeWritable);
    tree.add(nullptr, entry, (kPartitionStart + kEntryBlock) * kBlock);
    return entry;
  }
  udf::CFSStructureFileExtent* AddExtent(CFSStructureFE* entry, int64_t length, int64_t block,
                                         int type = 0) {
    // The constructor already puts the extent into the entry's list, and the null at the end
    // stands for no predecessor, which appends it. Adding it to the tree afterwards gives it its
    // position.
    auto* extent = new udf::CFSStructureFileExtent(
        partition.get(), std::make_unique<udf::CDummyDataSource>(length), entry, type, nullptr);
    tree.add(nullptr, extent, (kPartitionStart + block) * kBlock);
    return extent;
  }
  WrittenEntry Written(CFSStructureFE& entry) {
    RecordingReceiver receiver;
    EXPECT_TRUE(entry.Write(tree, receiver, kBlock));
    EXPECT_EQ(receiver.GetBuffer().size(), static_cast<size_t>(kBlock));
    return Decode(receiver.GetBuffer());
  }

  udf::CStructureTree tree{kBlock};
  // Partition number 2 comes back in the long descriptors. The size leaves room for the 3 GiB
  // extent, which takes 1572864 blocks.
  boost::shared_ptr<OffsetPartition> partition =
      boost::make_shared<OffsetPartition>(2, kPartitionStart, 4'000'000);

 private:
  udf::RevisionFields m_fields;
};

TEST_F(FileEntryStructure, DescribesEachExtentInTheFormItsFlagsAsk) {
  struct ExtentCase {
    int64_t length;
    int64_t block;
    int type;
  };
  struct Case {
    const char* what;
    uint32_t icbFlags;
    std::vector<ExtentCase> extents;
    uint16_t writtenFlags;
    std::vector<Descriptor> descriptors;
    uint64_t informationLength;
    uint64_t logicalBlocksRecorded;
  };
  // Blocks are rounded up, so 5000 bytes count as 3. Type 1 adds neither length nor blocks, though
  // it has a descriptor. An empty extent gives up its block number too, 50 becoming 0. One GiB is
  // a block longer than the largest extent, so its second descriptor starts at 60 + 524287.
  const Case cases[] = {
      {"no extents", 1, {}, 1, {}, 0, 0},
      {"5000 bytes", 1, {{5000, 20, 0}}, 1, {{5000, 0, 20, 2}}, 5000, 3},
      {"an allocated, unrecorded extent counts for nothing",
       1,
       {{4096, 20, 0}, {6144, 30, 1}},
       1,
       {{4096, 0, 20, 2}, {6144, 1, 30, 2}},
       4096,
       2},
      {"short form", 0x20, {{100, 40, 0}}, 0x20, {{100, 0, 40, 0}}, 100, 1},
      {"long form", 0x21, {{100, 40, 0}}, 0x21, {{100, 0, 40, 2}}, 100, 1},
      {"an empty extent is all zeros", 1, {{0, 50, 0}}, 1, {{0, 0, 0, 0}}, 0, 0},
      {"exactly the largest extent",
       1,
       {{kLargestExtent, 60, 0}},
       1,
       {{kLargestExtent, 0, 60, 2}},
       kLargestExtent,
       524287},
      {"1 GiB: the largest extent and one block",
       0,
       {{kGiB, 60, 0}},
       0,
       {{kLargestExtent, 0, 60, 0}, {2048, 0, 60 + 524287, 0}},
       kGiB,
       524288},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EntrySetup setup;
    setup.icbFlags = c.icbFlags;
    // A new entry for each case, as extents pile up in the list of the entry they are added to.
    CFSStructureFE* entry = NewEntry(setup);
    for (const ExtentCase& extent : c.extents) AddExtent(entry, extent.length, extent.block, extent.type);
    const WrittenEntry written = Written(*entry);
    EXPECT_EQ(written.icbFlags, c.writtenFlags);
    EXPECT_EQ(written.descriptors, c.descriptors);
    EXPECT_EQ(written.informationLength, c.informationLength);
    // Without streams the object size equals the information length. It is read at 64, where only
    // the extended form has it.
    EXPECT_EQ(ReadLe64(&written.block[64]), c.informationLength) << "object size";
    EXPECT_EQ(written.logicalBlocksRecorded, c.logicalBlocksRecorded);
    ExpectTagChecksums(written.block, written.DescriptorEnd() - 16);
  }
}

// Sparse data of 3 GiB: its length field would otherwise spill into the type bits.
TEST_F(FileEntryStructure, CutsAThreeGibibyteExtentIntoExtentsTheLengthFieldHolds) {
  for (const int type : {0, 1}) {
    SCOPED_TRACE(type);
    CFSStructureFE* entry = NewEntry(EntrySetup{});
    AddExtent(entry, 3 * kGiB, 100, type);
    const WrittenEntry written = Written(*entry);
    // 3 GiB is 0xC0000000: put into the field uncut, it would read as type 3 with length 0. Three
    // largest extents leave 3 * 2048 = 6144 bytes for the fourth, and all four keep the type of
    // the whole.
    const std::vector<Descriptor> expected = {
        {kLargestExtent, type, 100, 2},
        {kLargestExtent, type, 100 + 524287, 2},
        {kLargestExtent, type, 100 + 2 * 524287, 2},
        {6144, type, 100 + 3 * 524287, 2},
    };
    EXPECT_EQ(written.descriptors, expected);
    EXPECT_EQ(written.informationLength, type == 0 ? uint64_t{3} * kGiB : 0u);
    EXPECT_EQ(written.logicalBlocksRecorded, type == 0 ? 1572864u : 0u);
  }
}

TEST_F(FileEntryStructure, WritesTheFixedFieldsOfBothForms) {
  struct Case {
    bool extended;
    bool makeWritable;
    uint16_t tagIdentifier;
    size_t uniqueIdAt;
    uint32_t permissions;
  };
  // Permissions are five bits each for other, group and owner. 0x14A5 is 00101 three times, read
  // and execute; 0x7FFF sets all fifteen, which is what makeWritable brings about.
  const Case cases[] = {{true, false, 266, 200, 0x14A5}, {false, true, 261, 160, 0x7FFF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tagIdentifier);
    EntrySetup setup;
    setup.extended = c.extended;
    setup.makeWritable = c.makeWritable;
    setup.fileType = 4;
    CFSStructureFE* entry = NewEntry(setup);
    entry->AddLink();
    entry->AddLink();
    const WrittenEntry written = Written(*entry);
    // The tag location is 7, counted within the partition, not 1007. The unique id was given as 20
    // and is written 16 higher. The link count is 2 from the two AddLink calls alone, so a new
    // entry starts at 0.
    const DescriptorField fields[] = {
        {"tag identifier", 0, 2, c.tagIdentifier},
        {"descriptor version", 2, 2, 3},
        {"tag serial number", 6, 2, 1},
        {"tag location: the block within the partition", 12, 4, kEntryBlock},
        {"strategy type", 20, 2, 4},
        {"maximum number of entries", 24, 2, 1},
        {"file type", 27, 1, 4},
        {"uid", 36, 4, 0xFFFFFFFF},
        {"gid", 40, 4, 0xFFFFFFFF},
        {"permissions", 44, 4, c.permissions},
        {"file link count", 48, 2, 2},
        {"unique id", c.uniqueIdAt, 8, 36},
    };
    ExpectFields(written.block, fields);
    // The implementation identifier begins at 168 or 128, and the OS class is the first byte of
    // its suffix, 24 bytes further on.
    EXPECT_EQ(written.block[c.extended ? 192 : 152], kOsClass) << "implementation OS class";
  }
}

TEST_F(FileEntryStructure, RecordsTheExtendedAttributeSpaceOfItsRevision) {
  struct Case {
    udf::UdfRevision revision;
    bool extended;
    uint16_t version;
    uint32_t applicationAttributesLocation;
  };
  // Neither case has application attributes. Revision 1.50 says so with a location at the end of
  // the space, 132, and revision 2.50 with all bits set.
  const Case cases[] = {{udf::kUdf150, false, 2, 132}, {udf::kUdf250, true, 3, 0xFFFFFFFF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.revision.GetValue());
    EntrySetup setup;
    setup.fields.revision = c.revision;
    setup.extended = c.extended;
    setup.withExtendedAttributes = true;
    CFSStructureFE* entry = NewEntry(setup);
    AddExtent(entry, 3000, 20);
    const WrittenEntry written = Written(*entry);
    // Has to stop the test on failure, since the span below takes 132 bytes for granted.
    ASSERT_EQ(written.lengthOfExtendedAttributes, 132u);
    const std::span<const unsigned char> space(&written.block[written.FixedSize()], 132);
    // The space is a header of 24 bytes, the free space attribute up to 76 and the CGMS attribute
    // up to 132. In both attributes the revision stands 40 bytes in: 16 to the identifier and 24
    // to its suffix.
    const DescriptorField fields[] = {
        {"header tag identifier", 0, 2, 262},
        {"header version", 2, 2, c.version},
        {"header location: the entry's", 12, 4, kEntryBlock},
        {"implementation attributes location", 16, 4, 24},
        {"application attributes location", 20, 4, c.applicationAttributesLocation},
        {"free space identifier revision", 24 + 40, 2, c.revision.GetValue()},
        {"CGMS identifier revision", 76 + 40, 2, c.revision.GetValue()},
    };
    ExpectFields(space, fields);
    // The header has 24 bytes, so 8 are left behind its tag for the checksum.
    ExpectTagChecksums(space, 8);
    EXPECT_EQ(written.descriptors.size(), 1u) << "the descriptors follow the space";
    ExpectTagChecksums(written.block, written.DescriptorEnd() - 16);
  }
}

TEST_F(FileEntryStructure, FillsItsBlockWithZerosBehindTheDescriptor) {
  EntrySetup setup;
  setup.extended = false;
  setup.withExtendedAttributes = true;
  CFSStructureFE* entry = NewEntry(setup);
  for (const int64_t block : {20, 30, 40}) AddExtent(entry, 2048, block);
  const WrittenEntry written = Written(*entry);
  // Three long descriptors take 48 bytes, which makes 356; the remaining 1692 bytes of the block
  // must be zero.
  EXPECT_EQ(written.DescriptorEnd(), 176u + 132 + 48);
  EXPECT_TRUE(std::all_of(written.block.begin() + 356, written.block.end(),
                          [](unsigned char byte) { return byte == 0; }));
}

TEST_F(FileEntryStructure, RecordsEachTimeWithTheOffsetOfItsOwnInstant) {
  const std::string zone = "Europe/Berlin";
  // The C library does not complain about a zone it cannot find but falls back to UTC, and the
  // offsets below would then fail without a hint at the cause.
  ASSERT_TRUE(std::filesystem::exists("/usr/share/zoneinfo/" + zone));
  const ZoneForTest inZone(zone.c_str());
  EntrySetup setup;
  // One time in winter and two in summer: an offset worked out once, for the present or for the
  // first time, would be wrong for at least one of them.
  setup.times = {CPortableTime(2013, 1, 10, 8, 0, 0, -1), CPortableTime(2014, 7, 1, 9, 30, 0, -1),
                 CPortableTime(2014, 8, 2, 10, 0, 0, -1)};
  CFSStructureFE* entry = NewEntry(setup);
  const WrittenEntry written = Written(*entry);
  // A timestamp has 12 bytes, and the four begin at 80, 92, 104 and 116. The first two bytes are
  // type 1 for local time in the top four bits and the offset in minutes below, 60 in winter and
  // 120 in summer. The creation time is not given, so the earliest of the three stands in for it.
  const DescriptorField fields[] = {
      {"access time zone: winter", 80, 2, 0x1000 | 60},
      {"access time year", 82, 2, 2013},
      {"modification time zone: summer", 92, 2, 0x1000 | 120},
      {"modification time month", 96, 1, 7},
      {"creation time: the earliest, the access time", 106, 2, 2013},
      {"creation time hour", 110, 1, 8},
      {"attribute time month", 120, 1, 8},
  };
  ExpectFields(written.block, fields);
}

TEST_F(FileEntryStructure, WritesUniqueIdsAboveTheImageBaseAndNeverInTheReservedRange) {
  struct Case {
    int64_t base;
    uint64_t id;
    uint64_t written;
  };
  // Ids below 16 are written as they are, even with a base. Others become base + id + 16, so 100
  // and 20 give 136. The low 32 bits must not fall into 0 to 15: 4294967280 + 16 would be
  // 4294967296, whose low half is 0, so another 16 is added.
  const Case cases[] = {
      {0, 0, 0},
      {0, 15, 15},
      {0, 16, 32},
      {100, 15, 15},
      {100, 20, 136},
      {0, 4294967279, 4294967295},
      {0, 4294967280, 4294967312},
  };
  for (const Case& c : cases) {
    EntrySetup setup;
    setup.fields.nextUniqueId = c.base;
    setup.uniqueId = c.id;
    EXPECT_EQ(NewEntry(setup)->GetWrittenUniqueId(), c.written) << c.base << " + " << c.id;
  }
}

TEST_F(FileEntryStructure, KeepsItsExtentsInTheOrderTheyAreInserted) {
  CFSStructureFE* entry = NewEntry(EntrySetup{});
  udf::CFSStructureFileExtent* first = AddExtent(entry, 2048, 20);
  udf::CFSStructureFileExtent* last = AddExtent(entry, 2048, 30);
  // Naming first as the predecessor puts this extent right behind it, although last was added
  // before.
  auto* middle = new udf::CFSStructureFileExtent(
      partition.get(), std::make_unique<udf::CDummyDataSource>(100), entry, 1, first);
  tree.add(nullptr, middle, (kPartitionStart + 25) * kBlock);
  // Belongs to no entry. As the predecessor of tail it is not found in the entry's list, and tail
  // then goes to the end.
  auto* unlisted = new udf::CFSStructureFileExtent(
      partition.get(), std::make_unique<udf::CDummyDataSource>(10), nullptr, 0, nullptr);
  tree.add(nullptr, unlisted, (kPartitionStart + 40) * kBlock);
  auto* tail = new udf::CFSStructureFileExtent(
      partition.get(), std::make_unique<udf::CDummyDataSource>(10), entry, 0, unlisted);
  tree.add(nullptr, tail, (kPartitionStart + 41) * kBlock);

  std::vector<udf::IFSStructureUDF*> order;
  for (const auto& extent : entry->GetExtents()) order.push_back(extent->GetStructure());
  EXPECT_EQ(order, (std::vector<udf::IFSStructureUDF*>{first, middle, last, tail}));
  // The 100 bytes of middle are missing from the sum because it is of type 1.
  EXPECT_EQ(entry->GetRecordedLength(tree, kBlock), 2048 + 2048 + 10);
}

TEST_F(FileEntryStructure, AnswersWhatItIs) {
  struct Case {
    uint32_t fileType;
    uint32_t icbFlags;
    uint8_t entryFlag;
    bool directory;
    bool realTime;
    bool stream;
    uint32_t identifierFlags;
  };
  // The last column is a sum of bits: 1 from the entry flag, 2 for a directory, 16 for a stream. A
  // stream is told by 0x2000 in the ICB flags whatever its file type, so a stream directory gives
  // 18.
  const Case cases[] = {
      {5, 1, 0, false, false, false, 0},       {4, 0, 0, true, false, false, 2},
      {4, 0, 1, true, false, false, 3},        {249, 0x11, 0, false, true, false, 0},
      {5, 0x2400, 1, false, false, true, 17},  {4, 0x2000, 0, true, false, true, 18},
  };
  for (const Case& c : cases) {
    EntrySetup setup;
    setup.fileType = c.fileType;
    setup.icbFlags = c.icbFlags;
    setup.entryFlag = c.entryFlag;
    CFSStructureFE* entry = NewEntry(setup);
    EXPECT_EQ(entry->IsDirectory(), c.directory) << c.fileType;
    EXPECT_EQ(entry->IsRealTimeFile(), c.realTime) << c.fileType;
    EXPECT_EQ(entry->IsStream(), c.stream) << c.icbFlags;
    EXPECT_EQ(udf::FEProxyNew(entry).GetFlags(), c.identifierFlags) << c.fileType << " " << c.icbFlags;
  }
}

TEST_F(FileEntryStructure, IsNamedThroughItsProxy) {
  CFSStructureFE* entry = NewEntry(EntrySetup{});
  EXPECT_EQ(entry->GetName(), L"File Entry: data");
  udf::FEProxyNew proxy(entry);
  // The proxy keeps no count of its own: the link shows up on the entry.
  proxy.AddLink();
  EXPECT_EQ(entry->GetLinkCount(), 1u);
  EXPECT_EQ(proxy.GetFileEntry(), entry);
  EXPECT_EQ(proxy.GetUniqueId(), entry->GetWrittenUniqueId());
  udf::BlockAddress address;
  proxy.GetLocation(address, tree, kBlock);
  // The address is relative to the partition: 7 here, although the tree has the entry at block
  // 1007.
  EXPECT_EQ(address.GetBlock(), kEntryBlock);
  EXPECT_EQ(address.GetPartition(), 2u);
}

// 216 fixed bytes and 16 bytes a long descriptor: 114 descriptors fill 2040 bytes of the block.
TEST_F(FileEntryStructure, FindsADescriptorThatOutgrowsItsBlockBeforeItIsWritten) {
  struct Case {
    const char* what;
    int smallExtents;
    int64_t largeExtent;
    bool fits;
  };
  // An extent counts by the descriptors it is cut into, not as one: 3 GiB takes four, so 110 + 4 =
  // 114 just fit, while 111 + 4 = 115 would need 216 + 1840 = 2056 bytes.
  const Case cases[] = {
      {"114 descriptors", 114, 0, true},
      {"115 descriptors", 115, 0, false},
      {"110 extents and one that takes four descriptors", 110, 3 * kGiB, true},
      {"111 extents and one that takes four descriptors", 111, 3 * kGiB, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp runs once for the test, not for each case, so the errors of the case before have to be
    // cleared here.
    ERRMyList()->RemoveAll();
    CFSStructureFE* entry = NewEntry(EntrySetup{});
    // Every second block stays free, so no extent adjoins the one before it.
    for (int i = 0; i < c.smallExtents; ++i) AddExtent(entry, 2048, 100 + 2 * i);
    if (c.largeExtent) AddExtent(entry, c.largeExtent, 1000);
    RecordingReceiver receiver;
    if (c.fits) {
      EXPECT_NO_THROW(entry->CheckDescriptorFitsBlock(tree, kBlock));
      EXPECT_TRUE(entry->BuildForFixation(tree, kBlock).has_value());
      EXPECT_TRUE(entry->Write(tree, receiver, kBlock));
      EXPECT_EQ(ERRMyList()->GetCount(), 0u);
      continue;
    }
    // The same finding comes out in three ways: the check throws with code -2, building gives no
    // value, and writing returns false before a chunk is sent.
    try {
      entry->CheckDescriptorFitsBlock(tree, kBlock);
      ADD_FAILURE() << "no exception";
    } catch (const udf_exception& failure) {
      EXPECT_EQ(failure.GetCode(), -2);
    }
    EXPECT_FALSE(entry->BuildForFixation(tree, kBlock).has_value());
    EXPECT_FALSE(entry->Write(tree, receiver, kBlock));
    EXPECT_TRUE(receiver.chunks.empty()) << "nothing of the entry goes out";
    const std::vector<ErrorEntry> errors = ErrorEntries(*ERRMyList());
    // Stops here on a wrong count. The three attempts above report one error each, so none stays
    // silent and none reports twice.
    ASSERT_EQ(errors.size(), 3u) << "one for each attempt";
    for (const ErrorEntry& error : errors) {
      EXPECT_EQ(error.file, L"CFSStructureFE");
      // The message has to name the entry and the block size, so that a user can tell which file
      // is too fragmented.
      EXPECT_NE(error.text.find(L"\"data\""), std::wstring::npos) << error.text;
      EXPECT_NE(error.text.find(L"2048"), std::wstring::npos) << error.text;
    }
  }
}

}  // namespace
