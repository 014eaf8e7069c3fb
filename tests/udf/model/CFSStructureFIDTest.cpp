/*
 * These tests check how file identifier descriptors are laid out, by writing them through a
 * structure tree and reading the bytes back. A test makes an identifier from a name and an entry
 * proxy, adds it to the tree at a byte offset and has it written into a recording receiver, whose
 * bytes are then parsed independently of the code under test. Placement comes before writing,
 * because the tag location and sometimes the size depend on the offset. The revision fields are
 * shared by address, so tests set them before building an identifier.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/make_shared.hpp>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/DescriptorFields.h"
#include "support/ErrorListLines.h"
#include "support/NullSerialisationProgress.h"
#include "support/OffsetPartition.h"
#include "support/RecordingReceiver.h"
#include "support/SizedStructure.h"
#include "udf/model/CFSStructureCompositeP.h"
#include "udf/model/CFSStructureFE.h"
#include "udf/model/CFSStructureFID.h"
#include "udf/model/FEProxyNew.h"
#include "udf/model/FileEntryTimes.h"
#include "udf/model/CStructureTree.h"
#include "udf/descriptors/CUDF_FileIdentifierDescriptor.h"
#include "udfgen/CConstFileSystemNameBuffer.h"
#include "vexaerr/CVexaErrorList.h"

namespace {

using udf::CFSStructureFID;

// Offsets in the tree are absolute bytes: partition block 10 lies at (500 + 10) * 2048 = 1044480.
// Tags must still record 10, so a partition start above zero exposes a mix-up of the two.
constexpr int64_t kBlock = 2048;
constexpr int64_t kPartitionStart = 500;
constexpr uint8_t kOsClass = 6;
constexpr uint32_t kEntryBlock = 77;
// Needs more than 32 bits on purpose: the descriptor has room for the low half only, so 0x123 is
// what must come back.
constexpr uint64_t kEntryUniqueId = 0x5'0000'0123;

// An entry that is not a structure of the tree: it lies where it is told and counts its links.
class TestProxy : public udf::IFEProxy {
 public:
  // Keeps a reference, so the counter must outlive the proxy; the identifier takes the proxy over,
  // and the count stays readable in the fixture.
  explicit TestProxy(int& links) : m_links(links) {}
  void GetLocation(udf::BlockAddress& address, const udf::IPositionManager&, int64_t) const override {
    address = udf::BlockAddress(1, kEntryBlock);
  }
  uint32_t GetFlags() const override { return 0; }
  uint64_t GetUniqueId() const override { return kEntryUniqueId; }
  void AddLink() override { ++m_links; }
  // With no entry to read a name from, an identifier built on this proxy has to carry the name
  // itself.
  udf::CFSStructureFE* GetFileEntry() const override { return nullptr; }

 private:
  int& m_links;
};

// A name as the host hands it: big-endian UTF-16.
std::vector<unsigned char> BigEndian(const std::u16string& text) {
  std::vector<unsigned char> bytes;
  for (const char16_t unit : text) {
    // The high byte goes first. A character above U+FFFF arrives here as two surrogate units and
    // yields four bytes: U+1F600 becomes D8 3D DE 00.
    bytes.push_back(static_cast<unsigned char>(unit >> 8));
    bytes.push_back(static_cast<unsigned char>(unit));
  }
  return bytes;
}

// A file identifier descriptor as a reader walks a directory (ECMA-167 4/14.4).
struct ReadIdentifier {
  size_t at;
  size_t size;
  uint16_t tagIdentifier;
  uint32_t tagLocation;
  uint8_t characteristics;
  uint32_t lengthOfImplementationUse;
  std::vector<unsigned char> identifier;
};

// Parses the descriptor at the given offset and checks its tag on the way. The caller finds the
// next descriptor by adding the returned size, so a wrong length shows up as a bad tag further on.
ReadIdentifier ReadAt(const std::vector<unsigned char>& bytes, size_t at) {
  const unsigned char* fid = &bytes[at];
  const uint32_t lengthOfIdentifier = fid[19];
  const uint32_t lengthOfImplementationUse = Le16(fid + 36);
  // The fixed part is 38 bytes, and the total is rounded up to a multiple of 4. For "readme" the
  // identifier takes 7 bytes: 38 + 0 + 7 = 45, which becomes 48.
  const size_t size = (38 + lengthOfImplementationUse + lengthOfIdentifier + 3) / 4 * 4;
  const unsigned char* identifier = fid + 38 + lengthOfImplementationUse;
  // The checksums cover what follows the 16-byte tag, padding included, hence size - 16.
  ExpectTagChecksums(std::span<const unsigned char>(fid, size), size - 16);
  return {at, size, Le16(fid), Le32(fid + 12), fid[18], lengthOfImplementationUse,
          std::vector<unsigned char>(identifier, identifier + lengthOfIdentifier)};
}

// Builds the expected bytes: the compression code, 8 or 16 for bits per character, followed by the
// characters. The code counts towards the length, so six 8-bit characters make 7 bytes.
std::vector<unsigned char> Identifier(unsigned char compression, const std::vector<unsigned char>& name) {
  std::vector<unsigned char> identifier(1 + name.size());
  identifier[0] = compression;
  std::copy(name.begin(), name.end(), identifier.begin() + 1);
  return identifier;
}

class FileIdentifierStructure : public ::testing::Test {
 protected:
  // The error list is reached through a global call, not through the fixture, so entries left by
  // another test would otherwise be compared as if they were this test's.
  void SetUp() override { ERRMyList()->RemoveAll(); }
  void TearDown() override { ERRMyList()->RemoveAll(); }

  // The result has no position yet. It must be added to a tree before its size is asked for or it
  // is written, since both depend on where it lies.
  CFSStructureFID* NewIdentifier(const CFileSystemNameBuffer* name, uint8_t characteristics = 0) {
    return new CFSStructureFID(std::make_unique<TestProxy>(links), name, partition.get(), &fields,
                               characteristics, kOsClass);
  }
  // Alone at the start of its own block.
  CFSStructureFID* PlacedIdentifier(const CFileSystemNameBuffer* name, uint8_t characteristics = 0) {
    CFSStructureFID* identifier = NewIdentifier(name, characteristics);
    // The counter moves on with each call, so identifiers don't share a block. The first one in a
    // test gets partition block 10, a number that the field table of one test relies on.
    tree.add(nullptr, identifier, (kPartitionStart + m_nextBlock++) * kBlock);
    return identifier;
  }
  std::vector<unsigned char> Written(udf::IFSStructureUDF& structure) {
    RecordingReceiver receiver;
    EXPECT_TRUE(structure.Write(tree, receiver, kBlock));
    // The announced size has to match what is really written, as the positions of later structures
    // are worked out from it.
    EXPECT_EQ(static_cast<int64_t>(receiver.GetBuffer().size()), structure.GetSize(tree, kBlock));
    return receiver.GetBuffer();
  }
  ReadIdentifier WrittenAlone(const CFileSystemNameBuffer& name, uint8_t characteristics = 0) {
    CFSStructureFID* identifier = PlacedIdentifier(&name, characteristics);
    const std::vector<unsigned char> bytes = Written(*identifier);
    return ReadAt(bytes, 0);
  }

  int links = 0;
  udf::RevisionFields fields{udf::kUdf250, udf::kPartitionPhysical, udf::kModeNone, 0};
  udf::CStructureTree tree{kBlock};
  boost::shared_ptr<OffsetPartition> partition =
      boost::make_shared<OffsetPartition>(1, kPartitionStart, 100000);
  NullSerialisationProgress progress;

 protected:
  int64_t m_nextBlock = 10;
};

TEST_F(FileIdentifierStructure, IsNamedAfterItsOwnCopyOfTheName) {
  std::vector<unsigned char> name = BigEndian(u"readme");
  const CConstFileSystemNameBuffer buffer(name.data(), static_cast<uint32_t>(name.size()), 1);
  CFSStructureFID* identifier = PlacedIdentifier(&buffer, 0x03);
  // Wiping the caller's bytes after construction proves that the name was copied: the proxy has no
  // entry to fall back on, so a kept pointer would now show zeros.
  std::fill(name.begin(), name.end(), 0);
  EXPECT_EQ(identifier->GetName(), L"FID: readme");
}

// An identifier may read its name from the entry it names instead of keeping a copy: only where
// the entry holds the very same bytes, and never from the lent buffer, which the host reuses.
TEST_F(FileIdentifierStructure, KeepsItsNameWhetherOrNotTheEntryHoldsTheSame) {
  struct Case {
    std::u16string entryName;
    std::u16string identifierName;
  };
  // The first entry holds the same name. The second begins with the same 12 bytes but is longer,
  // so comparing only the identifier's length would wrongly accept it. The third is one character
  // short, so its 10 bytes can't supply the whole name.
  const Case cases[] = {{u"readme", u"readme"}, {u"readmekv", u"readme"}, {u"readm", u"readme"}};
  for (const Case& one : cases) {
    std::vector<unsigned char> entryBytes = BigEndian(one.entryName);
    const CConstFileSystemNameBuffer entryName(entryBytes.data(),
                                               static_cast<uint32_t>(entryBytes.size()), 1);
    auto* entry = new udf::CFSStructureFE(partition.get(), &fields, false, false, kOsClass, 5, 0,
                                          udf::FileEntryTimes{}, 20, 0, &entryName, false);
    tree.add(nullptr, entry, (kPartitionStart + m_nextBlock++) * kBlock);
    std::vector<unsigned char> name = BigEndian(one.identifierName);
    const CConstFileSystemNameBuffer buffer(name.data(), static_cast<uint32_t>(name.size()), 1);
    auto* identifier = new CFSStructureFID(std::make_unique<udf::FEProxyNew>(entry), &buffer,
                                           partition.get(), &fields, 0, kOsClass);
    tree.add(nullptr, identifier, (kPartitionStart + m_nextBlock++) * kBlock);
    // Both lent buffers are wiped before anything is read, so the name can only come from memory
    // that the structures hold themselves.
    std::fill(name.begin(), name.end(), 0);
    std::fill(entryBytes.begin(), entryBytes.end(), 0);
    EXPECT_EQ(identifier->GetName(), L"FID: readme");
    EXPECT_EQ(ReadAt(Written(*identifier), 0).identifier,
              Identifier(8, {'r', 'e', 'a', 'd', 'm', 'e'}));
    EXPECT_EQ(entry->GetLinkCount(), 1u);
  }
}

TEST_F(FileIdentifierStructure, RecordsTheNamedEntryAndItsOwnPlace) {
  const std::vector<unsigned char> name = BigEndian(u"readme");
  const CConstFileSystemNameBuffer buffer(name.data(), static_cast<uint32_t>(name.size()), 1);
  CFSStructureFID* identifier = PlacedIdentifier(&buffer, 0x03);
  EXPECT_EQ(links, 1) << "each identifier links its entry once";
  EXPECT_EQ(identifier->GetName(), L"FID: readme");
  const std::vector<unsigned char> bytes = Written(*identifier);
  // Each row gives a label, byte offset, width and expected value. The location is 10 because this
  // is the first block handed out, and L_FI is 7 for the compression code plus six letters.
  const DescriptorField fields[] = {
      {"tag identifier", 0, 2, 257},
      {"descriptor version", 2, 2, 3},
      {"tag serial number", 6, 2, 1},
      {"tag location: its block within the partition", 12, 4, 10},
      {"file version number", 16, 2, 1},
      {"file characteristics", 18, 1, 0x03},
      {"L_FI", 19, 1, 7},
      {"ICB extent length: one block", 20, 4, kBlock},
      {"ICB block", 24, 4, kEntryBlock},
      {"ICB partition", 28, 2, 1},
      {"ICB implementation use flags", 30, 2, 0},
      {"ICB unique id: its low 32 bits", 32, 4, 0x123},
      {"L_IU", 36, 2, 0},
  };
  ExpectFields(bytes, fields);
  EXPECT_EQ(ReadAt(bytes, 0).identifier, Identifier(8, {'r', 'e', 'a', 'd', 'm', 'e'}));
}

TEST_F(FileIdentifierStructure, LeavesTheUniqueIdOutAtRevision102) {
  // Must be set before the identifier is built and written below; the fixture otherwise uses 2.50,
  // where the descriptor version is 3 instead of 2.
  fields.revision = udf::kUdf102;
  const std::vector<unsigned char> name = BigEndian(u"a");
  const CConstFileSystemNameBuffer buffer(name.data(), 2, 1);
  const std::vector<unsigned char> bytes = Written(*PlacedIdentifier(&buffer));
  EXPECT_EQ(Le16(&bytes[2]), 2u);
  // Bytes 30 to 35 hold the flags and the unique id. The proxy still offers a nonzero id, so zeros
  // here mean that the revision kept it out.
  EXPECT_TRUE(std::all_of(&bytes[30], &bytes[36], [](unsigned char byte) { return byte == 0; }));
}

TEST_F(FileIdentifierStructure, StoresSixteenBitNamesInTheNarrowestFormThatHoldsThem) {
  struct Case {
    const char* what;
    std::u16string name;
    uint8_t characteristics;
    uint32_t lengthOfIdentifier;
    size_t size;
    unsigned char compression;
  };
  // Sizes follow from the identifier length: 38 + 11 = 49 rounds up to 52, and 38 + 21 = 59 to 60.
  // One wide character makes the whole name 16-bit. Characteristics 10 include the parent bit, 8,
  // and such an identifier has no name, not even a compression code. At the limit, 255 bytes hold
  // the code and either 254 narrow or 127 wide characters.
  const Case cases[] = {
      {"the parent", u"", 10, 0, 40, 0},
      {"ten Latin-1 characters", u"Caf\u00e9 menu1", 0, 11, 52, 8},
      {"the same with a character above U+00FF", u"Caf\u0100 menu1", 0, 21, 60, 16},
      {"a character above U+FFFF", u"a\U0001F600", 0, 7, 48, 16},
      {"300 Latin-1 characters keep 254", std::u16string(300, u'x'), 0, 255, 296, 8},
      {"300 wide characters keep 127", std::u16string(300, u'\u4e2d'), 0, 255, 296, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<unsigned char> name = BigEndian(c.name);
    const CConstFileSystemNameBuffer buffer(name.data(), static_cast<uint32_t>(name.size()), 1);
    const ReadIdentifier read = WrittenAlone(buffer, c.characteristics);
    EXPECT_EQ(read.identifier.size(), c.lengthOfIdentifier);
    EXPECT_EQ(read.size, c.size);
    // The parent's identifier is empty, so there is no first byte to look at.
    if (c.lengthOfIdentifier > 0) {
      EXPECT_EQ(read.identifier[0], c.compression);
    }
  }
}

// Every length from one character to beyond what the 255 bytes of the identifier hold.
TEST_F(FileIdentifierStructure, CountsEveryNameLengthUpToTheLimitOfTheIdentifier) {
  for (const char16_t character : {u'n', u'\u0101'}) {
    const bool wide = character > 0xFF;
    for (size_t length = 1; length <= 260; ++length) {
      const std::u16string text(length, character);
      const std::vector<unsigned char> name = BigEndian(text);
      const CConstFileSystemNameBuffer buffer(name.data(), static_cast<uint32_t>(name.size()), 1);
      const ReadIdentifier read = WrittenAlone(buffer);
      // The length field is a single byte: 1 + 254 * 1 and 1 + 127 * 2 both come to 255, and
      // longer names are cut to that.
      const size_t kept = std::min(length, wide ? size_t{127} : size_t{254});
      const std::vector<unsigned char> expected =
          wide ? Identifier(16, BigEndian(text.substr(0, kept)))
               : Identifier(8, std::vector<unsigned char>(kept, 'n'));
      // Stops at the first wrong length, since a counting error would otherwise repeat for
      // hundreds of names.
      ASSERT_EQ(read.identifier, expected) << length << (wide ? " wide" : " narrow");
      ASSERT_EQ(read.size, (38 + expected.size() + 3) / 4 * 4) << length;
    }
  }
}

TEST_F(FileIdentifierStructure, NeverCutsASurrogatePairInHalf) {
  struct Case {
    size_t before;
    size_t keptUnits;
  };
  // The pair sits at units before and before + 1; 127 units fit.
  const Case cases[] = {{124, 127}, {125, 127}, {126, 126}, {127, 127}};
  for (const Case& c : cases) {
    const std::u16string text = std::u16string(c.before, u'\u4e2d') + u"\U0001F600" + u"tail";
    const std::vector<unsigned char> name = BigEndian(text);
    const CConstFileSystemNameBuffer buffer(name.data(), static_cast<uint32_t>(name.size()), 1);
    const ReadIdentifier read = WrittenAlone(buffer);
    EXPECT_EQ(read.identifier, Identifier(16, BigEndian(text.substr(0, c.keptUnits)))) << c.before;
  }
}

// Names the host hands in 8-bit form are UTF-8 here.
TEST_F(FileIdentifierStructure, RecordsTheCharactersOfAnEightBitName) {
  struct Case {
    const char* what;
    const char* name;
    uint32_t specialMode;
    std::vector<unsigned char> identifier;
  };
  // Without a special mode even plain ASCII is stored with 16 bits, unlike a name handed in as
  // UTF-16, which is narrowed. In DVD-Video the characters decide: the UTF-8 bytes C3 A9 become
  // the single byte E9, while E2 82 AC is U+20AC and needs 16 bits. The last case must come out as
  // a surrogate pair.
  const Case cases[] = {
      {"plain in a mode without a host code", "abc", udf::kModeNone, {16, 0, 'a', 0, 'b', 0, 'c'}},
      {"plain in DVD-Video", "abc", udf::kModeDVDVideo, {8, 'a', 'b', 'c'}},
      {"Latin-1 in DVD-Video", "caf\xc3\xa9", udf::kModeDVDVideo, {8, 'c', 'a', 'f', 0xE9}},
      {"above U+00FF in DVD-Video", "\xe2\x82\xac", udf::kModeDVDVideo, {16, 0x20, 0xAC}},
      {"above U+FFFF", "\xf0\x9f\x98\x80", udf::kModeDVDMinusVR, {16, 0xD8, 0x3D, 0xDE, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fields.specialMode = c.specialMode;
    const CConstFileSystemNameBuffer buffer(c.name);
    EXPECT_EQ(WrittenAlone(buffer).identifier, c.identifier);
  }
}

// A run of identifiers behind a lead that puts the first one where a case wants it; each of the
// three takes 44 bytes unless it leaves less than a tag's 16 bytes before the end of its block.
TEST_F(FileIdentifierStructure, KeepsTheNextTagFromCrossingABlockBoundary) {
  const std::vector<unsigned char> name = BigEndian(u"name1");
  const CConstFileSystemNameBuffer buffer(name.data(), static_cast<uint32_t>(name.size()), 1);
  // Steps of 4 match the alignment of identifiers, and the range moves the ends of all three
  // across the boundary. With a lead of 1992 the first would end at 2036, leaving 12 bytes, so it
  // grows to 76 and ends at 2068.
  for (int64_t lead = 1900; lead <= 2048; lead += 4) {
    SCOPED_TRACE(lead);
    udf::CStructureTree runTree(kBlock);
    auto* run = new udf::CFSStructureCompositeP(&runTree, L"Run", partition.get(), &progress);
    // The run starts at partition block 20, the base for the tag locations expected below.
    runTree.reparent(nullptr, run, (kPartitionStart + 20) * kBlock);
    run->Add(new SizedStructure(lead, L"Lead"));
    for (int i = 0; i < 3; ++i) {
      run->Add(new CFSStructureFID(std::make_unique<TestProxy>(links), &buffer, partition.get(), &fields,
                                   0, kOsClass));
    }
    RecordingReceiver receiver;
    ASSERT_TRUE(run->Write(runTree, receiver, kBlock));
    const std::vector<unsigned char>& bytes = receiver.GetBuffer();
    ASSERT_EQ(static_cast<int64_t>(bytes.size()), run->GetSize(runTree, kBlock));

    size_t at = static_cast<size_t>(lead);
    for (int i = 0; i < 3; ++i) {
      const ReadIdentifier read = ReadAt(bytes, at);
      EXPECT_EQ(read.tagIdentifier, 257) << i;
      // The first starts wherever the lead ends; the ones behind it are the rule's to place.
      if (i > 0) {
        // A tag of 16 bytes fits only if it starts at 2032 or earlier within its block.
        EXPECT_LE(static_cast<int64_t>(at) % kBlock, kBlock - 16) << "tag of " << i;
      }
      EXPECT_EQ(read.tagLocation, 20 + at / kBlock) << i;
      // An end exactly on the boundary gives a room of 2048, not 0, so it calls for no growth. A
      // room of 16 is enough too, as a whole tag fits there.
      const int64_t room = kBlock - static_cast<int64_t>(at + 44) % kBlock;
      const bool grows = room < 16;
      EXPECT_EQ(read.size, grows ? 76u : 44u) << i;
      EXPECT_EQ(read.lengthOfImplementationUse, grows ? 32u : 0u) << i;
      if (grows) {
        // The 32 bytes of implementation use start at offset 38 with a flags byte, so the text
        // begins at 39. After 23 bytes of text the suffix starts at 38 + 24, and the OS class is
        // its first byte.
        EXPECT_EQ(TextAt(bytes, at + 39, 5), "*Vexa") << i;
        EXPECT_EQ(bytes[at + 38 + 24], kOsClass) << i;
      }
      at += read.size;
    }
    // The three sizes must add up to the end of the output, so nothing was written between or
    // after the identifiers.
    EXPECT_EQ(at, bytes.size());
  }
}

TEST_F(FileIdentifierStructure, GrowsOnlyWhereItWouldEndJustShortOfTheBlockEnd) {
  struct Case {
    int64_t offset;
    int64_t size;
  };
  // Adding 44 to each offset gives the end: 2004 leaves 44 bytes, 2044 leaves 4, 2048 is the
  // boundary itself, 2032 leaves exactly 16 and 2036 leaves 12. Only the rooms of 4 and 12 are too
  // small for a tag, so those two grow by 32.
  const Case cases[] = {{1960, 44}, {2000, 76}, {2004, 44}, {1988, 44}, {1992, 76}};
  const std::vector<unsigned char> name = BigEndian(u"name1");
  const CConstFileSystemNameBuffer buffer(name.data(), static_cast<uint32_t>(name.size()), 1);
  for (const Case& c : cases) {
    CFSStructureFID* identifier = NewIdentifier(&buffer);
    tree.add(nullptr, identifier, (kPartitionStart + 30) * kBlock + c.offset);
    EXPECT_EQ(identifier->GetSize(tree, kBlock), c.size) << c.offset;
  }
}

TEST_F(FileIdentifierStructure, NeedsAnEntry) {
  const CConstFileSystemNameBuffer buffer("x");
  auto* identifier = new CFSStructureFID(nullptr, &buffer, partition.get(), &fields, 0, kOsClass);
  tree.add(nullptr, identifier, kPartitionStart * kBlock);
  // Caught by hand because the message is compared as well as the type.
  try {
    identifier->GetSize(tree, kBlock);
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& failure) {
    EXPECT_STREQ(failure.what(), "No file entry set at CFSStructureFID::GetSize()");
  }
  RecordingReceiver receiver;
  // The same missing entry makes Write return false instead of throwing, and the receiver must not
  // have been given any bytes.
  EXPECT_FALSE(identifier->Write(tree, receiver, kBlock));
  EXPECT_TRUE(receiver.chunks.empty());
}

TEST_F(FileIdentifierStructure, RefusesToStoreAMissingName) {
  CUDF_FileIdentifierDescriptor descriptor(0);
  EXPECT_EQ(CFSStructureFID::SetFileIdentifier(descriptor, nullptr, 0), -1);
  EXPECT_EQ(CFSStructureFID::GetFileIdentifierLength(nullptr, udf::kModeNone, 0), -1);
  // With the parent bit set, a null name is valid and has length 0; without it, the same call
  // reports -1.
  EXPECT_EQ(CFSStructureFID::GetFileIdentifierLength(nullptr, udf::kModeNone, 8), 0)
      << "the parent has no name to store";
  // Compares the whole list in order, so an additional or missing entry fails as well.
  EXPECT_EQ(ErrorLines(*ERRMyList()), (std::vector<int32_t>{219, 219, 66}));
}

}  // namespace
