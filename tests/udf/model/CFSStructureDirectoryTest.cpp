/*
 * Checks the bytes a directory structure writes by reading them back as a list of file
 * identifiers. The fixture places entries and directories at blocks of a partition, Written
 * compares the written length with the size the directory reports, and List walks the bytes and
 * verifies tags and checksums on the way. The tests compare that list with the entries added, and
 * look at link counts, at growth over several blocks and at how a visitor sees the directory.
 */
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/DescriptorFields.h"
#include "support/NullSerialisationProgress.h"
#include "support/OffsetPartition.h"
#include "support/RecordingReceiver.h"
#include "udf/model/CFSStructureDirectory.h"
#include "udf/model/CFSStructureFE.h"
#include "udf/model/CFSStructureFID.h"
#include "udf/model/CStructExtent.h"
#include "udf/model/CStructureTree.h"
#include "udf/model/FEProxyNew.h"
#include "udf/model/IFSStructureVisitor.h"
#include "udfgen/CConstFileSystemNameBuffer.h"

namespace {

using udf::CFSStructureDirectory;
using udf::CFSStructureFE;

constexpr int64_t kBlock = 2048;
constexpr int64_t kPartitionStart = 400;
constexpr uint32_t kOsClass = 2;

// Two bytes a character, high byte first, as the name buffers are given them here; "docs" becomes
// eight bytes.
std::vector<unsigned char> BigEndian(const std::u16string& text) {
  std::vector<unsigned char> bytes;
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<unsigned char>(unit >> 8));
    bytes.push_back(static_cast<unsigned char>(unit));
  }
  return bytes;
}

// What a reader takes from one identifier of the directory's data.
struct Listed {
  uint8_t characteristics;
  uint32_t entryBlock;
  // Begins with the compression byte, 8 for one byte a character, and is empty for the parent.
  std::vector<unsigned char> identifier;
  bool operator==(const Listed&) const = default;
};

std::vector<Listed> List(const std::vector<unsigned char>& bytes) {
  std::vector<Listed> listed;
  for (size_t at = 0; at < bytes.size();) {
    const unsigned char* fid = &bytes[at];
    EXPECT_EQ(Le16(fid), 257) << at;
    const uint32_t lengthOfIdentifier = fid[19];
    const uint32_t lengthOfImplementationUse = Le16(fid + 36);
    // Fixed part, implementation use and name, rounded up to a multiple of 4: 38 + 0 + 5 = 43
    // gives 44. Leaving out the implementation use would make the walk miss the next tag.
    const size_t size = (38 + lengthOfImplementationUse + lengthOfIdentifier + 3) / 4 * 4;
    ExpectTagChecksums(std::span<const unsigned char>(fid, size), size - 16);
    // A 16-byte tag fits if it begins at 2032 in its block or earlier.
    EXPECT_LE(at % kBlock, static_cast<size_t>(kBlock - 16)) << "tag crosses a block at " << at;
    const unsigned char* identifier = fid + 38 + lengthOfImplementationUse;
    listed.push_back({fid[18], Le32(fid + 24),
                      std::vector<unsigned char>(identifier, identifier + lengthOfIdentifier)});
    at += size;
  }
  return listed;
}

class DirectoryStructure : public ::testing::Test {
 protected:
  CFSStructureFE* NewEntry(int64_t block, uint32_t fileType, uint32_t icbFlags, uint8_t hidden) {
    auto* entry = new CFSStructureFE(partition.get(), &fields, true, false, kOsClass, fileType, icbFlags,
                                     udf::FileEntryTimes{}, 20, hidden, nullptr, false);
    // Callers give a block within the partition, the tree takes a byte position counted from block
    // 0: block 1 goes to (400 + 1) * 2048.
    tree.add(nullptr, entry, (kPartitionStart + block) * kBlock);
    return entry;
  }
  CFSStructureDirectory* NewDirectory(CFSStructureFE* parent, int64_t block) {
    auto* directory = new CFSStructureDirectory(&tree, partition.get(), &fields, kOsClass, L"Directory",
                                                std::make_unique<udf::FEProxyNew>(parent),
                                                &progress);
    tree.reparent(nullptr, directory, (kPartitionStart + block) * kBlock);
    return directory;
  }
  std::vector<unsigned char> Written(CFSStructureDirectory& directory) {
    RecordingReceiver receiver;
    EXPECT_TRUE(directory.Write(tree, receiver, kBlock));
    EXPECT_EQ(static_cast<int64_t>(receiver.GetBuffer().size()), directory.GetSize(tree, kBlock));
    return receiver.GetBuffer();
  }

  udf::RevisionFields fields{udf::kUdf250, udf::kPartitionPhysical, udf::kModeNone, 0};
  NullSerialisationProgress progress;
  udf::CStructureTree tree{kBlock};
  boost::shared_ptr<OffsetPartition> partition =
      boost::make_shared<OffsetPartition>(0, kPartitionStart, 10000);
};

TEST_F(DirectoryStructure, BeginsWithItsParentAndListsEntriesInTheOrderTheyCome) {
  CFSStructureFE* parent = NewEntry(1, 4, 0, 0);
  CFSStructureFE* subdirectory = NewEntry(2, 4, 0, 0);
  CFSStructureFE* hiddenFile = NewEntry(3, 5, 1, 1);
  CFSStructureFE* stream = NewEntry(4, 5, 0x2400, 0);
  CFSStructureDirectory* directory = NewDirectory(parent, 10);
  const std::vector<unsigned char> docs = BigEndian(u"docs");
  const std::vector<unsigned char> secret = BigEndian(u"secret");
  const std::vector<unsigned char> streamName = BigEndian(u"*UDF Non-Allocatable Space");
  // The length counts bytes, not characters: 4 characters make 8, 6 make 12 and 26 make 52.
  const CConstFileSystemNameBuffer docsName(docs.data(), 8, 1);
  const CConstFileSystemNameBuffer secretName(secret.data(), 12, 1);
  const CConstFileSystemNameBuffer streamBuffer(streamName.data(), 52, 1);
  directory->AddEntry(std::make_unique<udf::FEProxyNew>(subdirectory), &docsName);
  directory->AddEntry(std::make_unique<udf::FEProxyNew>(hiddenFile), &secretName);
  directory->AddEntry(std::make_unique<udf::FEProxyNew>(stream), &streamBuffer);
  // Without an entry nothing is added, so the list below ends with the stream.
  directory->AddEntry(nullptr, &docsName);

  // The first number is a set of bits: 1 hidden, 2 directory, 8 parent, 16 stream. The parent
  // identifier is 8 + 2 = 10 and has no name, not even a compression byte. The second number is
  // the entry's block within the partition.
  const std::vector<Listed> expected = {
      {10, 1, {}},
      {2, 2, {8, 'd', 'o', 'c', 's'}},
      {1, 3, {8, 's', 'e', 'c', 'r', 'e', 't'}},
      {16, 4, {8, '*', 'U', 'D', 'F', ' ', 'N', 'o', 'n', '-', 'A', 'l', 'l', 'o', 'c', 'a', 't',
               'a', 'b', 'l', 'e', ' ', 'S', 'p', 'a', 'c', 'e'}},
  };
  EXPECT_EQ(List(Written(*directory)), expected);
  // An identifier that names an entry adds one link to it; the parent has its link from the
  // directory's first identifier.
  EXPECT_EQ(parent->GetLinkCount(), 1u);
  EXPECT_EQ(subdirectory->GetLinkCount(), 1u);
  EXPECT_EQ(hiddenFile->GetLinkCount(), 1u);
}

// The directory's entry describes it by its own extent, however many blocks it grows to.
TEST_F(DirectoryStructure, GrowsAcrossBlocksWithoutATagCrossingOne) {
  CFSStructureFE* entry = NewEntry(1, 4, 0, 0);
  CFSStructureDirectory* directory = NewDirectory(entry, 10);
  // Inserted while the directory has no children yet. The recorded length checked at the end shows
  // that the extent follows the directory's size and does not keep the one it had here.
  entry->InsertExtentAfter(std::make_unique<udf::CStructExtent>(directory, 0), nullptr);
  std::vector<CFSStructureFE*> children;
  std::vector<std::vector<unsigned char>> names;
  for (int i = 0; i < 150; ++i) {
    children.push_back(NewEntry(100 + i, 5, 0, 0));
    // Names of 5 to 27 characters make identifiers of 44 to 68 bytes before any implementation
    // use, so tags come to lie at different distances from the block ends.
    names.push_back(BigEndian(u"file-" + std::u16string(static_cast<size_t>(i % 23), u'x')));
  }
  for (int i = 0; i < 150; ++i) {
    // The buffer object lasts one turn, but the bytes behind it stay in names until after the
    // write.
    const CConstFileSystemNameBuffer name(names[i].data(), static_cast<uint32_t>(names[i].size()), 1);
    directory->AddEntry(std::make_unique<udf::FEProxyNew>(children[i]), &name);
  }
  const std::vector<unsigned char> bytes = Written(*directory);
  ASSERT_GT(bytes.size(), static_cast<size_t>(2 * kBlock));
  const std::vector<Listed> listed = List(bytes);
  ASSERT_EQ(listed.size(), 151u);
  // The parent is listed[0], hence the shift by one.
  for (int i = 0; i < 150; ++i) EXPECT_EQ(listed[i + 1].entryBlock, 100u + i);
  EXPECT_EQ(entry->GetRecordedLength(tree, kBlock), static_cast<int64_t>(bytes.size()));
  EXPECT_EQ(entry->GetLinkCount(), 1u) << "only the parent identifier names it here";
}

TEST_F(DirectoryStructure, IsVisitedAsAPartitionComposite) {
  // Each overload leaves its own word in kind and the last call wins, so a directory that was
  // passed on as a plain composite would show.
  struct Kind : udf::IFSStructureVisitor {
    void Visit(udf::IFSStructureUDF*) override { kind = "structure"; }
    void VisitCompositeP(udf::CFSStructureCompositeP*) override { kind = "partition composite"; }
    void VisitComposite(udf::CFSStructureComposite*) override { kind = "composite"; }
    std::string kind;
  } visitor;
  NewDirectory(NewEntry(1, 4, 0, 0), 10)->Accept(visitor);
  EXPECT_EQ(visitor.kind, "partition composite");
}

}  // namespace
