#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "support/DvdIfoBytes.h"
#include "support/MemoryFile.h"
#include "udf/creator/VMGIParser.h"
#include "udf/creator/VTSIParser.h"

namespace {

using dvdifo::Cell;
using dvdifo::kSeamless;

TEST(VMGIParser, ReadsTheHeaderAndTheTitleTable) {
  MemoryFile file(dvdifo::Manager(40, 19, 24, {{1, 100}, {2, 300}, {1, 100}, {3, 500}}));
  const auto parser = VMGIParser::Parse(&file);
  ASSERT_TRUE(parser);
  EXPECT_EQ(parser->ManagerLastSector(), 40u);
  EXPECT_EQ(parser->InformationLastSector(), 19u);
  EXPECT_EQ(parser->MenuObjectsStart(), 24u);
  EXPECT_EQ(parser->HighestTitleSet(), 3);
  EXPECT_EQ(parser->TitleEntries().size(), 4u);
  EXPECT_EQ(parser->GetTitleSetStart(2), 300);
  EXPECT_EQ(parser->GetTitleSetStart(3), 500);
  EXPECT_EQ(parser->GetTitleSetStart(4), -1);
}

TEST(VMGIParser, AManagerWithoutTitleTableHasNoTitleSets) {
  MemoryFile file(dvdifo::Manager(10, 5, 0, {}, true));
  const auto parser = VMGIParser::Parse(&file);
  ASSERT_TRUE(parser);
  EXPECT_TRUE(parser->TitleEntries().empty());
  EXPECT_EQ(parser->GetTitleSetStart(1), -1);
}

// A title count beyond what a disc can number is not a title table, however many bytes follow.
TEST(VMGIParser, RefusesMoreTitlesThanADiscNumbers) {
  std::vector<dvdifo::Title> many(VMGIParser::kMostTitles + 1, {1, 10});
  MemoryFile file(dvdifo::Manager(10, 5, 0, many));
  EXPECT_FALSE(VMGIParser::Parse(&file));
  many.pop_back();
  MemoryFile fits(dvdifo::Manager(10, 5, 0, many));
  EXPECT_TRUE(VMGIParser::Parse(&fits));
}

// Every cut of a valid file either parses (all it needs was before the cut) or is refused.
TEST(VMGIParser, TruncatedFilesAreRefusedUnlessWhatItReadsIsThere) {
  const std::vector<uint8_t> whole = dvdifo::Manager(40, 19, 24, {{1, 100}, {2, 300}});
  const size_t needed = 2048 + 8 + 2 * 12;
  for (size_t length = 0; length <= whole.size(); length += 1) {
    MemoryFile file(std::vector<uint8_t>(whole.begin(), whole.begin() + length));
    EXPECT_EQ(VMGIParser::Parse(&file) != nullptr, length >= needed) << length;
  }
}

struct FailingFileCase {
  const char* what;
  uint64_t failReadsFrom;
  uint32_t readError;
  uint32_t seekError;
};

class IFOFileFailures : public testing::TestWithParam<FailingFileCase> {};

TEST_P(IFOFileFailures, AFailingFileIsNotParsed) {
  const FailingFileCase& c = GetParam();
  MemoryFile manager(dvdifo::Manager(40, 19, 24, {{1, 100}}));
  manager.failReadsFrom = c.failReadsFrom;
  manager.readError = c.readError;
  manager.seekError = c.seekError;
  EXPECT_FALSE(VMGIParser::Parse(&manager));
  MemoryFile titleSet(dvdifo::TitleSet(99, 9, 10, 20));
  titleSet.failReadsFrom = std::min<uint64_t>(c.failReadsFrom, 0xC6);
  titleSet.readError = c.readError;
  titleSet.seekError = c.seekError;
  EXPECT_FALSE(VTSIParser::Parse(&titleSet, 2048));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IFOFileFailures,
    testing::Values(FailingFileCase{"read error in the header", 0x10, 5, 0},
                    FailingFileCase{"short read in the title table", 2050, 0, 0},
                    FailingFileCase{"read error in the title table", 2060, 23, 0},
                    FailingFileCase{"seek error", UINT64_MAX, 0, 25}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST(VTSIParser, ReadsTheHeader) {
  MemoryFile file(dvdifo::TitleSet(999, 9, 10, 20));
  const auto parser = VTSIParser::Parse(&file, 2048);
  ASSERT_TRUE(parser);
  EXPECT_EQ(parser->TitleSetLastSector(), 999u);
  EXPECT_EQ(parser->InformationLastSector(), 9u);
  EXPECT_EQ(parser->MenuObjectsStart(), 10u);
  EXPECT_EQ(parser->TitleObjectsStart(), 20u);
  MemoryFile cut(std::vector<uint8_t>(0xC7, 0));
  EXPECT_FALSE(VTSIParser::Parse(&cut, 2048));
}

struct CellCase {
  const char* what;
  uint32_t titleStart;
  std::vector<std::vector<Cell>> chains;
  std::vector<int64_t> starts;
};

class CellStarts : public testing::TestWithParam<CellCase> {};

// Cells count from the title objects; seamless cells cannot take the break; each start once.
TEST_P(CellStarts, AreCollectedFromEveryChain) {
  const CellCase& c = GetParam();
  MemoryFile file(dvdifo::TitleSet(999, 9, 10, c.titleStart, c.chains));
  const auto parser = VTSIParser::Parse(&file, 2048);
  ASSERT_TRUE(parser);
  std::vector<int64_t> starts{-7};
  parser->CollectCellStarts(&file, &starts);
  EXPECT_EQ(starts, c.starts);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CellStarts,
    testing::Values(
        CellCase{"two_chains", 20, {{{0, 0}, {0, 50}}, {{0, 80}}}, {20, 70, 100}},
        CellCase{"seamless_cells_left_out", 20, {{{kSeamless, 0}, {0, 50}, {kSeamless | 3, 60}}},
                 {70}},
        CellCase{"repeated_starts_once", 20, {{{0, 5}}, {{0, 5}, {0, 6}}}, {25, 26}},
        CellCase{"no_title_objects", 0, {{{0, 5}}}, {}},
        CellCase{"no_chains", 20, {}, {}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(VTSIParser, AChainWithoutCellTableEndsTheCollection) {
  std::vector<uint8_t> bytes = dvdifo::TitleSet(999, 9, 10, 20, {{{0, 1}}, {{0, 2}}, {{0, 3}}});
  // The second chain's cell table offset is 0.
  const size_t second = 2048 + 8 + 3 * 8 + 0xEC + 24;
  dvdifo::Put16(bytes, second + 0xE8, 0);
  MemoryFile file(bytes);
  std::vector<int64_t> starts;
  VTSIParser::Parse(&file, 2048)->CollectCellStarts(&file, &starts);
  EXPECT_EQ(starts, (std::vector<int64_t>{21}));
}

// A table claiming 65535 chains that all name one chain of 255 cells is read a bounded number of
// times and gives each start once.
TEST(VTSIParser, AHostileChainTableIsReadBoundedly) {
  std::vector<uint8_t> bytes = dvdifo::TitleSet(999, 9, 10, 20);
  const size_t table = 2048;
  dvdifo::Put16(bytes, table, 0xFFFF);
  const uint32_t chain = 8 + 8 * 0xFFFF;
  for (uint32_t index = 0; index < 0xFFFF; ++index) dvdifo::Put32(bytes, table + 8 + 8 * index + 4, chain);
  bytes.resize(table + chain + 0xEC + 24 * 255, 0);
  bytes[table + chain + 3] = 255;
  dvdifo::Put16(bytes, table + chain + 0xE8, 0xEC);
  for (uint32_t cell = 0; cell < 255; ++cell) dvdifo::Put32(bytes, table + chain + 0xEC + 24 * cell + 8, cell % 7);
  MemoryFile file(bytes);
  std::vector<int64_t> starts;
  VTSIParser::Parse(&file, 2048)->CollectCellStarts(&file, &starts);
  EXPECT_EQ(starts.size(), 7u);
  EXPECT_LE(file.readLengths.size(), 8u + 4u * VTSIParser::kMostProgramChains);
}

// Garbage of every kind: the parsers answer or refuse, and never read without bound.
TEST(IFOParsers, RandomBytesNeverCrashOrReadWithoutBound) {
  std::mt19937 random(20261230);
  for (int round = 0; round < 300; ++round) {
    std::vector<uint8_t> bytes(std::uniform_int_distribution<size_t>(0, 6000)(random));
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
    // Small sector numbers, so that the tables land inside the file now and then.
    if (bytes.size() > 0xD0 && round % 2) {
      bytes[0xC4] = bytes[0xC5] = bytes[0xC6] = 0;
      bytes[0xCC] = bytes[0xCD] = bytes[0xCE] = 0;
      bytes[0xC7] = bytes[0xCF] = static_cast<uint8_t>(random() % 3);
    }
    MemoryFile manager(bytes);
    if (const auto parser = VMGIParser::Parse(&manager)) {
      EXPECT_LE(parser->TitleEntries().size(), VMGIParser::kMostTitles);
    }
    MemoryFile titleSet(bytes);
    if (const auto parser = VTSIParser::Parse(&titleSet, 2048)) {
      std::vector<int64_t> starts;
      parser->CollectCellStarts(&titleSet, &starts);
      EXPECT_LE(starts.size(), VTSIParser::kMostProgramChains * 255u);
      EXPECT_LE(titleSet.readLengths.size(), 8u + 4u * VTSIParser::kMostProgramChains);
    }
  }
}

}  // namespace
