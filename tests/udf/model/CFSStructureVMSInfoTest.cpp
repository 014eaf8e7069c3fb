#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../../vexaerr/ReferenceEdc.h"
#include "support/ErrorEntries.h"
#include "support/OffsetPartition.h"
#include "support/RecordingReceiver.h"
#include "udf/model/CDummyDataSource.h"
#include "udf/model/CFSStructureFE.h"
#include "udf/model/CFSStructureFileExtent.h"
#include "udf/model/CFSStructureVMSInfo.h"
#include "udf/model/CImportedExtent.h"
#include "udf/model/CStructureTree.h"
#include "udf/settings/IFakedNextWritableAddress.h"
#include "udfgen/CConstFileSystemNameBuffer.h"
#include "vexaerr/CVexaErrorList.h"
#include "vexaerr/DiscMediaType.h"

namespace {

constexpr int64_t kBlock = 2048;

class FixedAddress : public udf::IFakedNextWritableAddress {
 public:
  explicit FixedAddress(int64_t sector) : m_sector(sector) {}
  udf::SectorAddress GetNextWritableAddress() override { return udf::SectorAddress(m_sector); }

 private:
  int64_t m_sector;
};

int FailingEdc(const uint8_t*, uint32_t, uint8_t*) { return 0; }

void PutLe32(std::array<uint8_t, 52>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}
void PutBe32(std::array<uint8_t, 52>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// The record's EDC over its bytes with a zero EDC field, by the slow reference.
void PutEdc(std::array<uint8_t, 52>& bytes, size_t recordStart, size_t recordLength) {
  PutLe32(bytes, recordStart + recordLength - 8,
          ReferenceEdc(bytes.data() + recordStart, recordLength));
}

struct InfoCase {
  const char* name;
  bool withInfoFile;
  std::string infoName;
  int64_t nextWritableAddress;
  uint32_t discType;
  bool withReferenced;
  // Expected: the name bytes recorded and the address in the short record.
  std::string recordedName;
  uint32_t recordedAddress;
};

void PrintTo(const InfoCase& c, std::ostream* os) { *os << c.name; }

// The information file's data at sector 5000, 4097 bytes; the referenced extent at block 7000.
class MultisessionInfo : public testing::TestWithParam<InfoCase> {
 protected:
  void SetUp() override { ERRMyList()->RemoveAll(); }
  void TearDown() override { ERRMyList()->RemoveAll(); }

  std::unique_ptr<udf::CFSStructureFE> NewInfoFile(bool withExtent) {
    const CConstFileSystemNameBuffer name("INFO");
    auto entry = std::make_unique<udf::CFSStructureFE>(
        partition.get(), &fields, false, false, 0, 5, 1,
        udf::FileEntryTimes::AllAt(CPortableTime(2020, 1, 1, 0, 0, 0, -1)), 16, 0, &name, false);
    if (withExtent) {
      entry->InsertExtentAfter(std::make_unique<udf::CImportedExtent>(partition.get(), 5000, 4097, 0),
                               nullptr);
    }
    return entry;
  }
  udf::CFSStructureFileExtent* NewReferenced(int64_t length) {
    auto* extent = new udf::CFSStructureFileExtent(
        partition.get(), std::make_unique<udf::CDummyDataSource>(length), nullptr, 0, nullptr);
    tree.add(nullptr, extent, 7000 * kBlock);
    return extent;
  }

  udf::CStructureTree tree{kBlock};
  boost::shared_ptr<OffsetPartition> partition = boost::make_shared<OffsetPartition>(0, 0, 100000);
  udf::RevisionFields fields{udf::kUdf150, udf::kPartitionPhysical, udf::kModeNone, 0};
};

TEST_P(MultisessionInfo, WritesTheTwoRecordsAndTheMarker) {
  const InfoCase& c = GetParam();
  FixedAddress provider(c.nextWritableAddress);
  udf::CFSStructureVMSInfo info(&provider, c.discType);
  if (c.withInfoFile) info.SetInfoFile(NewInfoFile(true), c.infoName);
  if (c.withReferenced) info.SetReferencedExtent(NewReferenced(100));
  RecordingReceiver receiver;
  ASSERT_TRUE(info.Write(tree, receiver, kBlock));
  EXPECT_EQ(info.GetSize(tree, kBlock), 52);

  std::array<uint8_t, 52> expected{};
  if (c.withInfoFile) {
    expected[0] = static_cast<uint8_t>(c.recordedName.size());
    std::memcpy(&expected[1], c.recordedName.data(), c.recordedName.size());
    PutLe32(expected, 13, 5000);
    PutLe32(expected, 17, 4097);
    PutBe32(expected, 28, 32);
    PutEdc(expected, 0, 32);
  }
  if (c.recordedAddress != 0) {
    PutLe32(expected, 32, c.withReferenced ? 7000 : 0);
    PutLe32(expected, 36, c.recordedAddress);
    PutBe32(expected, 44, 16);
    PutEdc(expected, 32, 16);
    PutLe32(expected, 48, 0x01020304);
  }
  ASSERT_EQ(receiver.GetBuffer().size(), 52u);
  EXPECT_EQ(std::vector<uint8_t>(receiver.GetBuffer().begin(), receiver.GetBuffer().end()),
            std::vector<uint8_t>(expected.begin(), expected.end()));
  EXPECT_EQ(std::vector<uint8_t>(receiver.GetBuffer().begin() + 48, receiver.GetBuffer().end()),
            c.recordedAddress ? (std::vector<uint8_t>{4, 3, 2, 1}) : std::vector<uint8_t>(4, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MultisessionInfo,
    testing::Values(
        InfoCase{"Nothing", false, "", 0, kMediumDvdPlusR, false, "", 0},
        InfoCase{"AddressKeptOnDvd", false, "", 1000, kMediumDvdPlusR, false, "", 1000},
        InfoCase{"AddressRoundedOnBdRe", false, "", 1000, kMediumBdRe, false, "", 1024},
        InfoCase{"AddressAlreadyRounded", false, "", 1024, kMediumBdRe, true, "", 1024},
        InfoCase{"FiveByteName", true, "ABCDE", 0, kMediumDvdPlusR, false, "ABCDE", 0},
        InfoCase{"NameCutAtTwelveBytes", true, "ABCDEFGHIJKLMNOPQRST", 1000, kMediumDvdPlusR,
                 true, "ABCDEFGHIJKL", 1000},
        InfoCase{"EmptyReferencedExtentIsSectorZero", true, "MSINFO", 2000, kMediumDvdPlusR, false,
                 "MSINFO", 2000}),
    [](const testing::TestParamInfo<InfoCase>& info) { return std::string(info.param.name); });

TEST_F(MultisessionInfo, AnEmptyReferencedExtentGivesSectorZero) {
  FixedAddress provider(1000);
  udf::CFSStructureVMSInfo info(&provider, kMediumDvdPlusR);
  info.SetReferencedExtent(NewReferenced(0));
  RecordingReceiver receiver;
  ASSERT_TRUE(info.Write(tree, receiver, kBlock));
  EXPECT_EQ(receiver.GetBuffer()[32], 0);
  EXPECT_EQ(receiver.GetBuffer()[36], 1000 & 0xFF);
}

// Information that could not be built must not reach the medium as zeros that read as "no
// session": the write fails and says so.
TEST_F(MultisessionInfo, FailsWithAnErrorWhenTheRecordsCannotBeBuilt) {
  struct Failure {
    const char* name;
    bool infoFileExtent;
    udf::RecordEdcFunction edc;
  };
  for (const Failure& failure : {Failure{"info file without extents", false, nullptr},
                                 Failure{"EDC refused", true, FailingEdc}}) {
    SCOPED_TRACE(failure.name);
    FixedAddress provider(1000);
    udf::CFSStructureVMSInfo info(&provider, kMediumDvdPlusR, failure.edc);
    info.SetInfoFile(NewInfoFile(failure.infoFileExtent), "MSINFO");
    RecordingReceiver receiver;
    EXPECT_FALSE(info.Write(tree, receiver, kBlock));
    EXPECT_TRUE(receiver.chunks.empty());
    const std::vector<ErrorEntry> errors = ErrorEntries(*ERRMyList());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].code, -1);
    ERRMyList()->RemoveAll();
  }
}

// A copy writes the same bytes from the same information file, and outlives nothing it shares.
TEST_F(MultisessionInfo, CloneWritesTheSameBytes) {
  FixedAddress provider(3000);
  auto info = std::make_unique<udf::CFSStructureVMSInfo>(&provider, kMediumDvdPlusR);
  info->SetInfoFile(NewInfoFile(true), "MSINFO");
  info->SetReferencedExtent(NewReferenced(10));
  std::unique_ptr<udf::CFSStructureVMSInfo> copy(info->Clone());
  RecordingReceiver original;
  ASSERT_TRUE(info->Write(tree, original, kBlock));
  info.reset();
  RecordingReceiver copied;
  ASSERT_TRUE(copy->Write(tree, copied, kBlock));
  EXPECT_EQ(copied.GetBuffer(), original.GetBuffer());
}

}  // namespace
