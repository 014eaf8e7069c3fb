/*
 * Tests an extent that takes its bytes from a replaceable data source and appears in the list of
 * the file entry it is given. The fixture writes a patterned 10000-byte file, ItemExtent wraps
 * that file in an extent, and Written collects what a structure sends to a receiver. Splits are
 * checked by writing both halves and comparing the joined bytes with the file. The extents hold
 * raw pointers to the fixture's partition and file item, so they must not outlive the fixture.
 */
#include "udf/model/CFSStructureFileExtent.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <memory>
#include <string>
#include <vector>

#include "support/DiskFileItem.h"
#include "support/MemoryFile.h"
#include "support/OffsetPartition.h"
#include "support/CallRecordingReceiver.h"
#include "support/SizedStructure.h"
#include "support/TemporaryFolder.h"
#include "support/TestFileEntry.h"
#include "udf/model/CDummyDataSource.h"
#include "udf/model/CFileItemDataSource.h"
#include "udf/model/CPFileDataSource.h"
#include "udf/model/CStructExtent.h"
#include "udf/model/CStructureTree.h"
#include "udf/descriptors/RemainingExtentLength.h"

namespace {

constexpr int64_t kBlock = 2048;

// Notes its own deletion.
class WatchedSource : public udf::CDummyDataSource {
 public:
  WatchedSource(int64_t size, bool* deleted) : CDummyDataSource(size), m_deleted(deleted) {}
  ~WatchedSource() override { *m_deleted = true; }

 private:
  bool* m_deleted;
};

// Member order matters: m_item takes its path from m_folder, so the folder has to be declared
// first. The item is told its size of 10000 before the file exists; the constructor body then
// writes exactly that many bytes.
class CFSStructureFileExtentTest : public ::testing::Test {
 protected:
  CFSStructureFileExtentTest() : m_item(m_folder.WideFile(L"data.bin"), 10000) {
    m_data = std::string(10000, '\0');
    // The product alone repeats after 256 bytes, so data shifted by a whole block would look
    // right. The quotient breaks that: byte 0 is 0, while byte 2048 is 34816 + 1, which is 1 after
    // the cast.
    for (size_t i = 0; i < m_data.size(); ++i) m_data[i] = static_cast<char>(i * 17 + i / 2039);
    WriteFileBytes(m_folder.File("data.bin"), m_data);
  }

  // The extent covers the whole file and has type 0. A null entry gives an extent that is listed
  // nowhere.
  std::unique_ptr<udf::CFSStructureFileExtent> ItemExtent(udf::IFileEntryExtents* entry,
                                                          const udf::IFSStructureUDF* after = nullptr) {
    return std::make_unique<udf::CFSStructureFileExtent>(
        m_partition.get(), std::make_unique<udf::CFileItemDataSource>(&m_item, 0, 10000), entry, 0, after);
  }

  static std::string Written(udf::IFSStructureUDF& structure, const udf::IPositionManager& pm) {
    CallRecordingReceiver receiver;
    EXPECT_TRUE(structure.Write(pm, receiver, kBlock));
    return std::string(receiver.bytes.begin(), receiver.bytes.end());
  }

  TemporaryFolder m_folder;
  DiskFileItem m_item;
  std::string m_data;
  boost::shared_ptr<udf::IPartition> m_partition = boost::make_shared<OffsetPartition>(0, 100, 1000);
  udf::CStructureTree m_tree{kBlock};
};

TEST_F(CFSStructureFileExtentTest, IsItsSourceUnderTheSourcesName) {
  udf::CFSStructureFileExtent zeros(m_partition.get(), std::make_unique<udf::CDummyDataSource>(5000), nullptr, 1,
                                    nullptr);
  EXPECT_EQ(zeros.GetName(), L"dummy");
  EXPECT_EQ(zeros.GetOrigin(), L"");
  EXPECT_EQ(zeros.GetSize(m_tree, kBlock), 5000);
  EXPECT_EQ(zeros.GetExtentType(), 1);
  CallRecordingReceiver part;
  // The arguments are offset and length, so this asks for bytes 1000 to 3999 of the 5000.
  EXPECT_TRUE(zeros.WritePart(1000, 3000, m_tree, part, kBlock));
  EXPECT_EQ(part.bytes, std::vector<uint8_t>(3000, 0));

  auto extent = ItemExtent(nullptr);
  EXPECT_EQ(extent->GetOrigin(), m_item.Path());
  EXPECT_EQ(Written(*extent, m_tree), m_data);
}

TEST_F(CFSStructureFileExtentTest, ANewSourceReplacesAndDeletesTheOld) {
  bool deleted = false;
  udf::CFSStructureFileExtent extent(m_partition.get(), std::make_unique<WatchedSource>(100, &deleted), nullptr, 0,
                                     nullptr);
  auto replacement = std::make_unique<udf::CDummyDataSource>(300);
  // The move below empties the unique_ptr, so the address is noted first for the comparison.
  udf::IFileDataSource* kept = replacement.get();
  extent.SetDataSource(std::move(replacement));
  EXPECT_TRUE(deleted);
  EXPECT_EQ(extent.GetDataSource(), kept);
  EXPECT_EQ(extent.GetSize(m_tree, kBlock), 300);
}

TEST_F(CFSStructureFileExtentTest, KeepsTheNameOfTheSourceItWasMadeWithAcrossReplacements) {
  auto extent = ItemExtent(nullptr);
  const std::wstring name = extent->GetName();
  EXPECT_FALSE(name.empty());
  extent->SetDataSource(std::make_unique<udf::CDummyDataSource>(300));
  // A second replacement shows that the name is not taken from whichever source is being replaced;
  // after the first one that would already be the dummy source's name.
  extent->SetDataSource(std::make_unique<udf::CDummyDataSource>(200));
  EXPECT_EQ(extent->GetName(), name);
}

// Without a structure to follow, an extent goes to the end of the list. With a listed one it goes
// directly behind it, so the third extent made lands second. A structure that the entry does not
// list counts as none, and the extent is appended.
TEST_F(CFSStructureFileExtentTest, TheFileEntryListsItBehindTheExtentOfAfter) {
  TestFileEntry entry;
  SizedStructure unlisted(10);
  auto first = ItemExtent(&entry);
  auto second = ItemExtent(&entry);
  auto between = ItemExtent(&entry, first.get());
  auto last = ItemExtent(&entry, &unlisted);
  EXPECT_EQ(entry.Structures(),
            (std::vector<udf::IFSStructureUDF*>{first.get(), between.get(), second.get(), last.get()}));
  EXPECT_EQ(entry.extents[0]->GetType(), 0);
}

// Both ends are valid cuts and leave one half empty: offset 0 keeps 0 bytes in the head and gives
// 10000 to the tail. Only offsets outside 0 to 10000 answer null, and they leave the head at its
// full size.
TEST_F(CFSStructureFileExtentTest, SplitsAtEveryPointWithAFileEntry) {
  struct Case {
    const char* name;
    int64_t offset;
    bool splits;
  };
  const Case cases[] = {
      {"start", 0, true},
      {"inside", 1234, true},
      {"block boundary", 2 * kBlock, true},
      {"end", 10000, true},
      {"before the start", -1, false},
      {"past the end", 10001, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestFileEntry entry;
    auto head = ItemExtent(&entry);
    // With a second extent in the list, a tail inserted directly behind the head can be told from
    // one appended at the end.
    auto follower = ItemExtent(&entry);
    udf::IFSStructureUDF* answer = head->SplitAt(c.offset, m_tree, kBlock);
    if (!c.splits) {
      EXPECT_EQ(answer, nullptr);
      EXPECT_EQ(head->GetSize(m_tree, kBlock), 10000);
      continue;
    }
    ASSERT_NE(answer, nullptr);
    // This must come before the answer is wrapped in a unique_ptr: if the head were returned, two
    // owners would delete the same object.
    ASSERT_NE(answer, head.get());
    std::unique_ptr<udf::IFSStructureUDF> tail(answer);
    auto* tailExtent = dynamic_cast<udf::CFSStructureFileExtent*>(answer);
    ASSERT_NE(tailExtent, nullptr);
    EXPECT_EQ(head->GetSize(m_tree, kBlock), c.offset);
    EXPECT_EQ(tail->GetSize(m_tree, kBlock), 10000 - c.offset);
    EXPECT_EQ(tailExtent->GetPartition(), m_partition.get());
    EXPECT_EQ(tailExtent->GetFileEntry(), &entry);
    EXPECT_EQ(tailExtent->GetExtentType(), 0);
    // The split enters the tail in the file entry but not in the tree, so giving it a position is
    // left to the caller.
    EXPECT_FALSE(m_tree.Contains(answer));
    EXPECT_EQ(entry.Structures(), (std::vector<udf::IFSStructureUDF*>{head.get(), answer, follower.get()}));
    EXPECT_EQ(Written(*head, m_tree) + Written(*tail, m_tree), m_data);
  }
}

// An extent that cannot be cut returns itself for an offset within its range, which tells the
// caller to move it as a whole. Null still means that the offset is out of range, so callers have
// to tell three answers apart: null, the same extent and a new tail.
TEST_F(CFSStructureFileExtentTest, MovesWholeWhenItCannotBeCut) {
  TestFileEntry entry;
  auto withoutEntry = ItemExtent(nullptr);
  MemoryFile file(std::vector<uint8_t>(5000, 1));
  udf::CFSStructureFileExtent overPFile(
      m_partition.get(), std::make_unique<udf::CPFileDataSource>(&file, 0, 5000, L"/a"), &entry, 0, nullptr);
  auto unsplittable = ItemExtent(&entry);
  unsplittable->SetSplittable(false);
  struct Case {
    const char* name;
    udf::CFSStructureFileExtent* extent;
    int64_t offset;
    bool whole;
  };
  const Case cases[] = {
      {"no file entry, inside", withoutEntry.get(), 2048, true},
      {"no file entry, past the end", withoutEntry.get(), 10001, false},
      {"file source, inside", &overPFile, 100, true},
      {"file source, past the end", &overPFile, 5001, false},
      {"not splittable, start", unsplittable.get(), 0, true},
      {"not splittable, end", unsplittable.get(), 10000, true},
      {"not splittable, past the end", unsplittable.get(), 10001, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.extent->SplitAt(c.offset, m_tree, kBlock), c.whole ? c.extent : nullptr);
  }
  EXPECT_EQ(unsplittable->GetSize(m_tree, kBlock), 10000);
  // Two of the three extents were made with the entry; a cut would have added a third listing.
  EXPECT_EQ(entry.extents.size(), 2u);
}

TEST_F(CFSStructureFileExtentTest, AStructExtentAnswersFromItsStructuresPlace) {
  // The raw pointer is released because the extent goes into the tree and is used from there.
  auto* extent = ItemExtent(nullptr).release();
  m_tree.add(nullptr, extent, 103 * kBlock);
  udf::CStructExtent allocation(extent, 1);
  EXPECT_EQ(allocation.GetLength(m_tree, kBlock), 10000);
  EXPECT_EQ(allocation.GetStartSector(m_tree, kBlock), 103);
  udf::BlockAddress address;
  allocation.GetBlockAddress(address, m_tree, kBlock);
  EXPECT_EQ(address.GetPartition(), 0u);
  // The partition starts at sector 100, so sector 103 is its block 3. Sector 50 below lies before
  // that start and has no block address, hence the exception.
  EXPECT_EQ(address.GetBlock(), 3);
  EXPECT_EQ(allocation.GetType(), 1);
  EXPECT_EQ(allocation.GetStructure(), extent);

  auto* outside = ItemExtent(nullptr).release();
  m_tree.add(nullptr, outside, 50 * kBlock);
  EXPECT_THROW(udf::CStructExtent(outside, 0).GetBlockAddress(address, m_tree, kBlock), std::invalid_argument);
}

// The result is 2^30 minus the length already used: 1073741824 for an empty extent, and 2048 once
// 1073739776 bytes are taken.
TEST(RemainingExtentLength, IsWhatTheThirtyBitLengthStillHolds) {
  EXPECT_EQ(udf::RemainingExtentLength(0), 1 << 30);
  EXPECT_EQ(udf::RemainingExtentLength((1 << 30) - 2048), 2048);
}

}  // namespace
