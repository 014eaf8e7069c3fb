#include <gtest/gtest.h>

#include "kelvane/redundancy/RedundancyImage.h"
#include "support/RecordingReceiver.h"

using namespace redundancy_test;

namespace {

constexpr int64_t kPacket = 16 * kBlock;

struct RebuildCase {
  const char* name;
  ImagePlan plan;
};

ImagePlan Plan(Cache cache, int64_t startBlock, std::vector<Piece> pieces, int64_t available,
               std::vector<Piece> late = {}, udf::KVLFileCacheLimits limits = {}) {
  ImagePlan plan;
  plan.cache = cache;
  plan.sessionStartBlock = startBlock;
  plan.pieces = std::move(pieces);
  plan.lateFixedPieces = std::move(late);
  plan.availablePackets = available;
  plan.fileLimits = std::move(limits);
  return plan;
}

// Content of 40 packets that ends inside a packet, in three pieces with a hole of unwritten
// blocks, and pieces that do not end on packet boundaries.
std::vector<Piece> PiecesFrom(int64_t block) {
  return {{block, 7 * kPacket + 5 * kBlock},
          {block + 7 * 16 + 5, 13 * kPacket},
          // 11 blocks nobody writes.
          {block + 20 * 16 + 5 + 11, 19 * kPacket + 100}};
}

// Fixed sectors of a continued disc, written last, below the session start.
const std::vector<Piece> kFixedSectors = {{15, kBlock}, {16, kBlock}, {256, kBlock}};

udf::KVLFileCacheLimits FewSlots() {
  udf::KVLFileCacheLimits limits;
  // Four slots and runs of two: rows are evicted many times, and twice or more each.
  limits.slotBytes = 4 * kPacket;
  limits.runBytes = 2 * kPacket;
  return limits;
}

// The same, the second piece a protected file: parity covers the encrypted bytes.
std::vector<Piece> ProtectedPiecesFrom(int64_t block) {
  std::vector<Piece> pieces = PiecesFrom(block);
  pieces[1].protectedFile = true;
  return pieces;
}

const RebuildCase kParityCases[] = {
    {"MemoryFromZero", Plan(Cache::Memory, 0, PiecesFrom(0), 15)},
    {"MemoryAboveZero", Plan(Cache::Memory, 1024, PiecesFrom(1024), 15, kFixedSectors)},
    {"FileFromZero", Plan(Cache::File, 0, PiecesFrom(0), 15, {}, FewSlots())},
    {"FileAboveZero", Plan(Cache::File, 1024, PiecesFrom(1024), 15, kFixedSectors, FewSlots())},
    {"NoCacheFromZero", Plan(Cache::None, 0, PiecesFrom(0), 15)},
    {"NoCacheAboveZero", Plan(Cache::None, 1024, PiecesFrom(1024), 15, kFixedSectors)},
    // The first packet's first blocks lie before any structure.
    {"NoCacheNothingAtTheStart", Plan(Cache::None, 0, PiecesFrom(3), 15)},
    {"MemoryProtected", Plan(Cache::Memory, 0, ProtectedPiecesFrom(0), 15)},
    {"NoCacheProtected", Plan(Cache::None, 1024, ProtectedPiecesFrom(1024), 15, kFixedSectors)},
};

void PrintTo(const RebuildCase& c, std::ostream* os) { *os << c.name; }

class ParityRebuild : public ::testing::TestWithParam<RebuildCase> {};

void ExpectEveryParityIsTheXorOfItsGroup(const RedundancyImage& image) {
  for (const udf::KVLRedundancyRow& row : image.ReadMap()) {
    EXPECT_EQ(XorOf(image, image.Disc(), row.members, UINT64_MAX),
              image.PacketAt(image.Disc(), row.head))
        << "parity packet " << row.head;
  }
}

void ExpectRebuildable(const RedundancyImage& image) {
  const size_t rows = image.Generator().GetRowCount();
  for (Damage damage : {Damage::Zeros, Damage::RandomBytes}) {
    // Each damaged packet takes at most two groups out, so at least half the groups lose one.
    EXPECT_GE(2 * DamageAndRebuildParity(image, damage), rows);
  }
}

TEST_P(ParityRebuild, OneDamagedPacketPerGroupIsRebuiltByteIdentical) {
  RedundancyImage image(GetParam().plan);
  ASSERT_TRUE(image.Computed());
  ASSERT_EQ(image.Generator().GetMode(), udf::IKVLRedundancyGenerator::kModeParity);
  // The groups wrap round, so some packets are in two groups.
  ASSERT_GT(image.Generator().SlotCount(), image.Generator().GetProtectedPacketCount());
  EXPECT_EQ(image.Generator().GetFirstDataPacket(),
            static_cast<uint64_t>(GetParam().plan.sessionStartBlock / 16));
  ASSERT_TRUE(image.Transfer());
  ExpectEveryParityIsTheXorOfItsGroup(image);
  ExpectRebuildable(image);
}

TEST_P(ParityRebuild, AnAbortedPassLeavesNoTraceInTheNextOne) {
  RedundancyImage image(GetParam().plan);
  ASSERT_TRUE(image.Computed());
  ASSERT_TRUE(image.Transfer(2));
  ASSERT_TRUE(image.Transfer());
  ExpectEveryParityIsTheXorOfItsGroup(image);
  // And a pass after a complete one.
  ASSERT_TRUE(image.Transfer());
  ExpectEveryParityIsTheXorOfItsGroup(image);
}

// The downstream refusal of a parity packet is the write's answer, whatever the cache.
TEST_P(ParityRebuild, AReceiverThatRefusesFailsTheReliabilityDataWrite) {
  RedundancyImage image(GetParam().plan);
  ASSERT_TRUE(image.Transfer());
  RecordingReceiver refusing(0);
  udf::CKVLDataReceiver receiver(&refusing, kBlock, image.Encryptions(), false, nullptr);
  udf::CFSStructureKVLRedundancyData& data = *image.Set().GetEntries()[0]->GetData();
  EXPECT_FALSE(data.Write(image.Tree(), receiver, kBlock));
  EXPECT_EQ(refusing.chunks.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Caches, ParityRebuild, ::testing::ValuesIn(kParityCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Rendered again or collected from the stream, the protected file's packets are its encrypted
// bytes, never the plain ones.
TEST(ProtectedRebuild, ProtectedFilesAreOnTheDiscEncrypted) {
  for (const RebuildCase& c : kParityCases) {
    if (!c.plan.pieces[1].protectedFile) continue;
    RedundancyImage image(c.plan);
    ASSERT_TRUE(image.Transfer()) << c.name;
    const Bytes plain = image.PlainContent(1);
    const Bytes& disc = image.Disc();
    const auto at = static_cast<size_t>(image.ContentPosition(1));
    EXPECT_NE(Bytes(disc.begin() + at, disc.begin() + at + plain.size()), plain) << c.name;
  }
}

// Reliability data above the memory cache's 16 MiB, with the file cache's own limits.
TEST(FileCacheRebuild, ReliabilityDataAboveSixteenMebibytes) {
  RedundancyImage image(
      Plan(Cache::File, 0, {{0, 1100 * kPacket}}, 600));
  ASSERT_TRUE(image.Computed());
  ASSERT_GE(image.Generator().GetDataPacketCount() * kPacket, uint64_t{1} << 24);
  ASSERT_TRUE(image.Transfer());
  ExpectEveryParityIsTheXorOfItsGroup(image);
  EXPECT_GE(2 * DamageAndRebuildParity(image, Damage::RandomBytes),
            image.Generator().GetRowCount());
}

struct CopyCase {
  const char* name;
  int64_t startBlock;
  int64_t available;
  uint64_t copies;
};

void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

class CopyRestore : public ::testing::TestWithParam<CopyCase> {};

// The second piece is a protected file: its copies are encrypted as the packets they copy.
TEST_P(CopyRestore, EveryPacketIsRestoredFromEachOfItsCopies) {
  const CopyCase& param = GetParam();
  RedundancyImage image(Plan(Cache::None, param.startBlock,
                             {{param.startBlock, 3 * kPacket + 3 * kBlock},
                              {param.startBlock + 3 * 16 + 5, 2 * kPacket, true}},
                             param.available, param.startBlock ? kFixedSectors : std::vector<Piece>{}));
  ASSERT_TRUE(image.Computed());
  ASSERT_EQ(image.Generator().GetMode(), udf::IKVLRedundancyGenerator::kModeCopies);
  ASSERT_EQ(image.Generator().GetRowLength(), param.copies);
  ASSERT_TRUE(image.Transfer());
  const Bytes& disc = image.Disc();
  const std::vector<udf::KVLRedundancyRow> rows = image.ReadMap();
  ASSERT_EQ(rows.size(), 6u);
  for (const udf::KVLRedundancyRow& row : rows) {
    ASSERT_EQ(row.members.size(), param.copies);
    for (uint64_t copy : row.members) {
      // A damaged data packet is put back from the copy alone.
      Bytes damaged = disc;
      image.Store(damaged, row.head, Random(kPacket, static_cast<uint32_t>(copy)));
      image.Store(damaged, row.head, image.PacketAt(damaged, copy));
      EXPECT_EQ(image.PacketAt(damaged, row.head), image.PacketAt(disc, row.head))
          << "packet " << row.head << " from " << copy;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Copies, CopyRestore,
    ::testing::Values(CopyCase{"OneCopyFromZero", 0, 6 + 2, 1},
                      CopyCase{"ThreeCopiesAboveZero", 1024, 18 + 2, 3}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
