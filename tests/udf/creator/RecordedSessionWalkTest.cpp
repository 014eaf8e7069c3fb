#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "support/CompilationTestItem.h"
#include "support/CreatorRun.h"
#include "support/ErrorEntries.h"
#include "udf/descriptors/DescriptorChecksums.h"
#include "udf/model/ExtUDFFileEntryClone.h"
#include "udf/model/StructureBlocks.h"
#include "udf/model/udf_exception.h"
#include "vexaerr/DiscMediaType.h"

namespace {

constexpr int kRecordedData = 2;

// A whole File Entry (176 bytes, no extended attributes or descriptors) recorded at block 700 of
// its partition, with a valid tag.
std::vector<uint8_t> RecordedFileEntry(uint64_t uniqueId) {
  std::vector<uint8_t> bytes(176, 0);
  bytes[0] = 261 & 0xFF;
  bytes[1] = 261 >> 8;
  bytes[2] = 2;
  const uint32_t location = 700;
  std::memcpy(&bytes[12], &location, 4);
  for (int i = 0; i < 8; ++i) bytes[160 + i] = static_cast<uint8_t>(uniqueId >> (8 * i));
  const uint16_t crcLength = 176 - 16;
  std::memcpy(&bytes[10], &crcLength, 2);
  const uint16_t crc = udf::ComputeDescriptorCrc(bytes.data() + 16, crcLength);
  std::memcpy(&bytes[8], &crc, 2);
  bytes[4] = udf::ComputeTagChecksum(bytes.data());
  return bytes;
}

// An earlier session's items: one whose kept entry is whole, one whose entry was damaged. The
// first is referred to where it lies; the second gets a new entry over its recorded data, and
// the host is told.
TEST(RecordedSessionWalk, RefersToWholeEntriesAndRebuildsDamagedOnes) {
  const std::vector<uint8_t> whole = RecordedFileEntry(5000);
  std::vector<uint8_t> damaged = whole;
  damaged[100] ^= 1;
  // The entries were recorded at sector 1000, block 700 of a partition from sector 300.
  ExtUDFFileEntryClone wholeEntry(1000, 176, whole.data(), 0, 0);
  ExtUDFFileEntryClone damagedEntry(1001, 176, damaged.data(), 0, 0);

  auto root = CompilationTestItem::Folder(L"root");
  CompilationTestItem* kept = root->Add(CompilationTestItem::File(L"kept", 10));
  kept->dataState = kRecordedData;
  kept->extension = &wholeEntry;
  CompilationTestItem* rebuilt = root->Add(CompilationTestItem::File(L"rebuilt", 4097));
  rebuilt->dataState = kRecordedData;
  rebuilt->extension = &damagedEntry;
  rebuilt->SetStartSector(2000);
  CompilationTestItem* added = root->Add(CompilationTestItem::File(L"added", 10));

  CreatorRun run({udf::kUdf150, udf::kPartitionPhysical, kMediumDvdR});
  run.parameters.sessionStart = udf::SectorAddress(3000);
  ASSERT_TRUE(run.Create(root.get(), added));
  const std::vector<ErrorEntry> errors = ErrorEntries(*ERRMyList());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].text.find(L"\"rebuilt\""), std::wstring::npos) << errors[0].text;
  ERRMyList()->RemoveAll();

  EXPECT_EQ(run.parameters.physicalPartitionStart.GetSector(), 300);
  // New ids are written above the kept entry's.
  EXPECT_EQ(run.parameters.revisionFields.nextUniqueId, 5001);
  EXPECT_FALSE(run.parameters.earlierDataBeyondSessionStart);
  // Only the added file's data is written in this session.
  ASSERT_EQ(run.result.fileExtents.size(), 1u);
  EXPECT_EQ(run.result.fileExtents[0].first, static_cast<CFileItem*>(added));

  // Placed at block 0 on, the partition reaches down to the earlier session's start, and the
  // rebuilt entry keeps its recorded data.
  run.Compose();
  ASSERT_TRUE(run.result.fixation->Fixate());
  EXPECT_EQ(rebuilt->GetStartSector(), 2000u);
  EXPECT_GT(added->GetStartSector(), 0u);
}

// A recorded entry beyond the medium cannot be referred to: the prepare fails for lack of
// capacity, and the creator leaves nothing behind.
TEST(RecordedSessionWalk, RefusesAnEntryBeyondTheMedium) {
  const std::vector<uint8_t> whole = RecordedFileEntry(20);
  ExtUDFFileEntryClone entry(1000, 176, whole.data(), 0, 0);
  auto root = CompilationTestItem::Folder(L"root");
  CompilationTestItem* kept = root->Add(CompilationTestItem::File(L"kept", 10));
  kept->dataState = kRecordedData;
  kept->extension = &entry;
  CreatorRun run({udf::kUdf150, udf::kPartitionPhysical, kMediumDvdR, udf::kModeNone, false, 1000});
  try {
    run.Create(root.get(), nullptr);
    ADD_FAILURE() << "no lack of capacity";
  } catch (const udf_exception& failure) {
    EXPECT_EQ(failure.GetCode(), -4);
  }
  EXPECT_EQ(run.result.metadata, nullptr);
  ERRMyList()->RemoveAll();
}

}  // namespace

namespace {

// A continued disc at a fixed start gets a copy of the multisession information, a block long,
// and an anchor and recognition sequence of its own for the composer to put at the disc's start.
TEST(FixedStartSectors, ExistOnlyForAFixedStart) {
  for (const bool fixedStart : {false, true}) {
    SCOPED_TRACE(fixedStart);
    auto root = CompilationTestItem::Folder(L"root");
    CompilationTestItem* file = root->Add(CompilationTestItem::File(L"file", 10));
    CreatorRun run({udf::kUdf201, udf::kPartitionPhysical, kMediumDvdPlusRw});
    ASSERT_TRUE(run.Create(root.get(), file, fixedStart));
    const udf::CreatorResult& result = run.result;
    EXPECT_EQ(result.multisessionInfoSector != nullptr, fixedStart);
    EXPECT_EQ(result.multisessionAnchor != nullptr, fixedStart);
    EXPECT_EQ(result.multisessionRecognition != nullptr, fixedStart);
    if (!fixedStart) continue;
    EXPECT_EQ(result.multisessionInfoSector->GetSize(run.tree, CreatorRun::kBlock),
              CreatorRun::kBlock);
    EXPECT_EQ(result.multisessionAnchor->GetName(), L"Anchor Volume Descriptor Pointer");
    delete result.multisessionAnchor;
    delete result.multisessionRecognition;
  }
}

}  // namespace
