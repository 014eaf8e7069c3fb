/*
 * Checks how Rock Ridge data is cut into system-use entries and where those entries are put.
 * Entries exposes the cut pieces, Emit writes them into a directory record, and
 * CRockRidgeContinuation reserves room in 2048-byte blocks for what a record cannot hold. One
 * holder serves many records, so a reservation depends on those made before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "iso9660/GenRockRidgeInfo.h"
#include "iso9660/IRockRidgeAttributes.h"

namespace {

class Attributes : public IRockRidgeAttributes {
 public:
  std::wstring name;
  std::vector<RockRidgeLinkComponent> link;
  uint32_t GetMode() override { return 0100644; }
  uint32_t GetUserId() override { return 1; }
  uint32_t GetGroupId() override { return 2; }
  uint64_t GetDeviceNumber() override { return 0; }
  const RockRidgeLinkComponent* GetLinkComponents() override { return link.empty() ? nullptr : link.data(); }
  const wchar_t* GetNameText() override { return name.c_str(); }
  const uint8_t* GetNameComponentTypes() override {
    // Static, because the caller receives a pointer that must outlive this call.
    static const uint8_t kName[] = {4, 0};
    return kName;
  }
  uint8_t GetStampFlags() override { return 0; }
  int GetStamp(int, ISOCalendarTime*) override { return 0; }
  int GetSparseValue(uint32_t*) override { return 0; }
};

std::string Signature(const GenRockRidgeInfo::Entry& entry) { return std::string{char(entry[0]), char(entry[1])}; }

TEST(GenRockRidgeInfoTest, LongNamesAndLinksAreCutIntoEntries) {
  Attributes source;
  source.name = std::wstring(600, L'n');
  const std::string target(500, 't');
  source.link = {{0, 0, target.c_str()}, {6, 0, nullptr}};
  GenRockRidgeInfo_Real info(&source, 1, 0);
  std::vector<std::pair<std::string, size_t>> shape;
  for (const auto& entry : info.Entries()) shape.emplace_back(Signature(entry), entry.size());
  ASSERT_GE(shape.size(), 6u);
  // An NM entry is at most 255 bytes with a 5-byte header, leaving 250 for text: 600 characters
  // become 250, 250 and 100. Byte 4 is 1 while the name continues and 0 in its last piece.
  EXPECT_EQ(shape[0], (std::pair<std::string, size_t>{"NM", 255}));
  EXPECT_EQ(info.Entries()[0][4], 1);
  EXPECT_EQ(shape[1], (std::pair<std::string, size_t>{"NM", 255}));
  EXPECT_EQ(shape[2], (std::pair<std::string, size_t>{"NM", 105}));
  EXPECT_EQ(info.Entries()[2][4], 0);
  EXPECT_EQ(shape[3].first, "PX");
  // Pieces of 248, 248 and 4 bytes, one SL entry each: two pieces never fit 250 bytes.
  EXPECT_EQ(shape[4], (std::pair<std::string, size_t>{"SL", 5 + 250}));
  EXPECT_EQ(shape[5], (std::pair<std::string, size_t>{"SL", 5 + 250}));
  EXPECT_EQ(shape[6], (std::pair<std::string, size_t>{"SL", 5 + 6}));
  EXPECT_EQ(info.Entries()[4][5], 1) << "the component continues";
  EXPECT_EQ(info.Entries()[6][5], 0);
}

// Whatever the record holds, it stays within 255 bytes, and each record's continuation data
// lies inside one block.
TEST(GenRockRidgeInfoTest, RecordsStayWithin255BytesAndContinuationsInsideOneBlock) {
  CRockRidgeContinuation holder;
  for (uint32_t entriesOffset : {34u, 80u, 160u, 200u}) {
    for (size_t nameLength : {10u, 120u, 250u, 255u}) {
      Attributes source;
      source.name = std::wstring(nameLength, L'x');
      GenRockRidgeInfo_Real info(&source, 1, 0);
      // The buffer is larger than the 255-byte limit, so a record that is too long shows up in the
      // returned length.
      uint8_t record[512] = {};
      const uint32_t length = info.Emit(record, entriesOffset, 0, &holder);
      ASSERT_GT(length, 0u) << entriesOffset << " " << nameLength;
      EXPECT_LE(length, 255u);
      EXPECT_EQ(length % 2, 0u);
    }
  }
  CRockRidgeContinuation blocks;
  // Two runs of 700 end at 1400 and a third would reach 2100, so it cannot share their block. The
  // last length fills a block exactly, and one byte more is refused below.
  for (uint32_t length : {700u, 700u, 700u, 300u, 2048u}) {
    CRockRidgeContinuation::Place place{};
    ASSERT_TRUE(blocks.Reserve(length, &place));
    EXPECT_LE(place.offset + length, 2048u) << length;
  }
  CRockRidgeContinuation::Place place{};
  EXPECT_FALSE(blocks.Reserve(2049, &place));
}

TEST(GenRockRidgeInfoTest, TheRootRecordOpensWithSpAndPadsToTheSkip) {
  GenRockRidgeInfo_Identifier plain(0);
  EXPECT_EQ(Signature(plain.Entries()[0]), "SP");
  EXPECT_EQ(Signature(plain.Entries()[1]), "PX");
  EXPECT_EQ(plain.Entries()[2].size(), 237u);
  GenRockRidgeInfo_Identifier xa(14);
  // Byte 6 of SP tells readers how many bytes to skip in other records. SP takes 7 bytes and PD
  // pads the other 7, so the next entry starts at 14 here too.
  EXPECT_EQ(xa.Entries()[0][6], 14);
  EXPECT_EQ(Signature(xa.Entries()[1]), "PD");
  EXPECT_EQ(xa.Entries()[0].size() + xa.Entries()[1].size(), 14u);
}

}  // namespace
