/*
 * Drives DVDVideoAligner with the files of a made-up DVD-Video folder, one at a time and in disc
 * order, and checks the padding, log and refusal after each. AlignerRun holds the tree, the
 * partition and the aligner for one sequence, so what a call should give depends on the files
 * passed before it. Manager and TitleSet build the information bytes from which the expected
 * blocks follow, while the other files bring just a name and a size. No file data is laid out:
 * padding is read from the composite's size and positions from the log text through StartIn.
 */
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <memory>
#include <string>
#include <vector>

#include "support/DvdIfoBytes.h"
#include "support/MemoryFile.h"
#include "support/NullSerialisationProgress.h"
#include "support/SizedStructure.h"
#include "support/TestFileItem.h"
#include "udf/creator/DVDVideoAligner.h"
#include "udf/model/CFSStructureCompositeP.h"
#include "udf/model/CStructureTree.h"
#include "udf/partitions/PhysicalPartition.h"

namespace {

constexpr int64_t kBlock = 2048;

// A file of a VIDEO_TS folder: its size in blocks, and for information files their bytes.
class DvdFileItem : public TestFileItem {
 public:
  // Size and content are independent: the size in blocks is what a test claims, while content may
  // be a few bytes or none. So the manager's bytes, which speak of 2 blocks, can go with a file of
  // 3.
  DvdFileItem(std::wstring name, int64_t blocks, std::vector<uint8_t> content, bool opens)
      : m_content(std::move(content)), m_opens(opens) {
    displayName = std::move(name);
    size = blocks * kBlock;
  }
  PFile* OpenData() override { return m_opens ? new MemoryFile(m_content) : nullptr; }

 private:
  std::vector<uint8_t> m_content;
  bool m_opens;
};

struct Aligned {
  bool composite = false;
  int64_t padBlocks = 0;
  std::wstring log;
  std::wstring refusal;
};

struct AlignerRun {
  explicit AlignerRun(int64_t layerLimit = 0) : tree(kBlock), aligner(layerLimit) {
    auto* start = new SizedStructure(0, L"Start");
    tree.add(nullptr, start, 0);
    partition = boost::make_shared<udf::PhysicalPartition>(0, start, nullptr, &tree, kBlock);
  }

  Aligned Align(const std::wstring& name, int64_t blocks, std::vector<uint8_t> content = {},
                bool opens = true) {
    // The unique_ptr keeps the item at one address while the vector grows, and the item lives as
    // long as the run.
    items.push_back(std::make_unique<DvdFileItem>(name, blocks, std::move(content), opens));
    Aligned result;
    // The marker tells two outcomes apart: a file ignored for its short name leaves the log as it
    // was, while a file outside a sequence gets it emptied.
    result.log = L"(untouched)";
    udf::CFSStructureCompositeP* composite =
        aligner.Align(items.back().get(), partition.get(), &tree, &progress, kBlock, &result.log);
    result.composite = composite != nullptr;
    if (composite) result.padBlocks = tree.GetSize(composite) / kBlock;
    result.refusal = aligner.Refusal();
    return result;
  }

  udf::CStructureTree tree;
  NullSerialisationProgress progress;
  boost::shared_ptr<udf::PhysicalPartition> partition;
  DVDVideoAligner aligner;
  std::vector<std::unique_ptr<DvdFileItem>> items;
};

// The searched text is 9 characters long and stoll stops at the first character after the number,
// so "-> start=14" gives 14. The result -1 means that no start was logged.
int64_t StartIn(const std::wstring& log) {
  const size_t at = log.find(L"-> start=");
  return at == std::wstring::npos ? -1 : std::stoll(log.substr(at + 9));
}

// A manager of 2 + 3 + 2 blocks ending at block 9, one title set at block 10 whose menu
// objects begin at 4 and title objects at 6, ending at its block 13.
std::vector<uint8_t> Manager(uint8_t titleSets = 1, uint32_t start = 10) {
  std::vector<dvdifo::Title> titles;
  for (uint8_t set = 1; set <= titleSets; ++set) titles.push_back({set, start + (set - 1u) * 20u});
  // 9 and 1 are last sectors counted from 0, so the manager area takes 10 blocks and its
  // information file 2. The menu begins at sector 2, right behind that file.
  return dvdifo::Manager(9, 1, 2, titles);
}

std::vector<uint8_t> TitleSet(std::vector<std::vector<dvdifo::Cell>> chains = {}) {
  // Sectors count from the title set's own start. For a set at block 10 the menu objects begin at
  // 14, the title objects at 16, and last sector 13 is block 23.
  return dvdifo::TitleSet(13, 1, 4, 6, chains);
}

// One file with the result it should give. PutsEveryFileWhereTheInformationFilesSay compares pad,
// start and composite; the other tests use just the name and the blocks.
struct Step {
  std::wstring name;
  int64_t blocks;
  int64_t pad;
  int64_t start;
  bool composite;
};

TEST(DVDVideoAligner, PutsEveryFileWhereTheInformationFilesSay) {
  AlignerRun run;
  // Each pad is the gap from the next free block. VIDEO_TS.VOB leaves block 5 free and the 2-block
  // backup must end the manager area at 10, so it starts at 8 after 3 blocks. In the title set
  // VTS_01_2.VOB leaves 21 free, and the backup, ending at 24, starts at 22 after 1. VTS_01_2.VOB
  // continues the objects before it, so it gets no composite although its start is logged. The
  // lower-case backup name shows that case does not matter.
  const std::vector<Step> steps = {
      {L"VIDEO_TS/VIDEO_TS.IFO", 2, 0, 0, true}, {L"VIDEO_TS/VIDEO_TS.VOB", 3, 0, 2, true},
      {L"VIDEO_TS/VIDEO_TS.BUP", 2, 3, 8, true}, {L"VIDEO_TS/VTS_01_0.IFO", 2, 0, 10, true},
      {L"VIDEO_TS/VTS_01_0.VOB", 1, 2, 14, true}, {L"VIDEO_TS/VTS_01_1.VOB", 3, 1, 16, true},
      {L"VIDEO_TS/VTS_01_2.VOB", 2, 0, 19, false}, {L"VIDEO_TS/vts_01_0.bup", 2, 1, 22, true},
  };
  for (const Step& step : steps) {
    const bool information = step.name.find(L"IFO") != std::wstring::npos;
    const bool manager = step.name.find(L"VIDEO_TS.IFO") != std::wstring::npos;
    const Aligned aligned =
        run.Align(step.name, step.blocks, information ? (manager ? Manager() : TitleSet()) : std::vector<uint8_t>{});
    EXPECT_EQ(aligned.refusal, L"") << step.name;
    EXPECT_EQ(aligned.composite, step.composite) << step.name;
    EXPECT_EQ(aligned.padBlocks, step.pad) << step.name;
    EXPECT_EQ(StartIn(aligned.log), step.start) << step.name << ": " << aligned.log;
  }
  // The manager names one title set, so the backup of that set closes the sequence. The first
  // padding stays reachable after that.
  EXPECT_FALSE(run.aligner.InSequence());
  EXPECT_NE(run.aligner.FirstPadding(), nullptr);
  // Outside the sequence again: nothing is aligned and nothing is logged.
  const Aligned after = run.Align(L"VIDEO_TS/VTS_01_1.VOB", 1);
  EXPECT_FALSE(after.composite);
  EXPECT_EQ(after.log, L"");
}

TEST(DVDVideoAligner, LogsTheSequenceLikeTheHostExpects) {
  AlignerRun run;
  const Aligned first = run.Align(L"VIDEO_TS.IFO", 2, Manager());
  EXPECT_EQ(first.log, L"Start of DVD Video file sequence with 1 title sets.\n"
                       L"VIDEO_TS.IFO size=(2:0): pad=0 -> start=0\n");
  const Aligned menu = run.Align(L"VIDEO_TS.VOB", 3);
  EXPECT_EQ(menu.log, L"VIDEO_TS.VOB size=(3:0): pad=0 -> start=2\n");
  run.Align(L"VIDEO_TS.BUP", 2);
  run.Align(L"VTS_01_0.IFO", 3, TitleSet());
  const Aligned stray = run.Align(L"VIDEO_TS.DAT", 1);
  EXPECT_EQ(stray.refusal, L"");
  EXPECT_EQ(stray.log, L"VIDEO_TS.DAT size=(1:0): pad=0 -> start=13\n"
                       L"   Error: Illegal file found in DVD Video file sequence.\n");
}

TEST(DVDVideoAligner, NotesAnInformationFileOfAnotherLengthThanItsHeaderSays) {
  AlignerRun run;
  const Aligned aligned = run.Align(L"VIDEO_TS.IFO", 3, Manager());
  EXPECT_NE(aligned.log.find(L"Note: Length found in IFO-file (2 blocks) different from actual "
                             L"file length (3blocks)"),
            std::wstring::npos);
  EXPECT_EQ(aligned.refusal, L"");
}

TEST(DVDVideoAligner, IgnoresShortNamesWhateverTheState) {
  AlignerRun run;
  EXPECT_EQ(run.Align(L"A.IFO", 1).log, L"(untouched)");
  run.Align(L"VIDEO_TS.IFO", 2, Manager());
  // The whole name has 15 characters, so it is the part after the slash, README, that counts as
  // short. Unlike VIDEO_TS.DAT it is not even logged as a stray file, although a sequence is open.
  const Aligned aligned = run.Align(L"VIDEO_TS/README", 1);
  EXPECT_FALSE(aligned.composite);
  EXPECT_EQ(aligned.log, L"(untouched)");
}

TEST(DVDVideoAligner, FilesOutsideASequenceAreNotAligned) {
  AlignerRun run;
  const Aligned aligned = run.Align(L"VIDEO_TS.VOB", 3);
  EXPECT_FALSE(aligned.composite);
  EXPECT_EQ(aligned.log, L"");
  EXPECT_EQ(aligned.refusal, L"");
}

TEST(DVDVideoAligner, AMenuPaddedToItsSectorLogsPadAndStart) {
  AlignerRun run;
  run.Align(L"VIDEO_TS.IFO", 20, dvdifo::Manager(60, 19, 24, {{1, 100}}));
  const Aligned menu = run.Align(L"VIDEO_TS.VOB", 4);
  EXPECT_EQ(menu.padBlocks, 4);
  EXPECT_EQ(menu.log, L"VIDEO_TS.VOB size=(4:0): pad=4 -> start=24\n");
}

struct RefusalCase {
  const char* what;
  // The files before the refused one, all with content as in the good sequence.
  std::vector<Step> before;
  std::wstring name;
  int64_t blocks;
  std::vector<uint8_t> content;
  bool opens;
  std::wstring message;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.what; }

class AlignerRefusals : public testing::TestWithParam<RefusalCase> {};

// A file that cannot lie where its information files say is refused with the log's message,
// never placed elsewhere.
TEST_P(AlignerRefusals, NameTheProblem) {
  const RefusalCase& c = GetParam();
  AlignerRun run;
  for (const Step& step : c.before) {
    const bool manager = step.name == L"VIDEO_TS.IFO";
    // VTS_01_0.IFO has 12 characters with its extension at index 8, but so has VIDEO_TS.IFO, hence
    // the extra test for the manager.
    const bool titleSet = step.name.size() == 12 && step.name.substr(8) == L".IFO" && !manager;
    const Aligned aligned = run.Align(step.name, step.blocks,
                                      manager ? Manager(2) : titleSet ? TitleSet() : std::vector<uint8_t>{});
    ASSERT_EQ(aligned.refusal, L"") << step.name;
  }
  const Aligned aligned = run.Align(c.name, c.blocks, c.content, c.opens);
  EXPECT_EQ(aligned.refusal, c.message);
  EXPECT_NE(aligned.log.find(c.message), std::wstring::npos) << aligned.log;
  EXPECT_EQ(aligned.padBlocks, 0);
}

// These files end at block 10, just where Manager puts the first title set: 2 + 3 blocks, 3 of
// padding and 2 for the backup.
const std::vector<Step> kManagerFiles = {
    {L"VIDEO_TS.IFO", 2, 0, 0, true}, {L"VIDEO_TS.VOB", 3, 0, 2, true},
    {L"VIDEO_TS.BUP", 2, 3, 8, true}};

std::vector<Step> With(std::vector<Step> steps, const std::vector<Step>& more) {
  steps.insert(steps.end(), more.begin(), more.end());
  return steps;
}

// How the overlaps arise: a VIDEO_TS.IFO of 3 blocks already covers sector 2, where the menu
// should begin. VIDEO_TS.DAT at block 10 makes 11 blocks written before a set due at 10. A 5-block
// menu from block 14 leaves 19 as the next free block, past the title objects' start at 16.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlignerRefusals,
    testing::Values(
        RefusalCase{"unreadable manager", {}, L"VIDEO_TS.IFO", 2, {}, false,
                    L"Error: Read error. Unable to align files for DVD Video. "},
        RefusalCase{"garbage manager", {}, L"VIDEO_TS.IFO", 2, std::vector<uint8_t>(100, 0xFF), true,
                    L"Couldn't create a VMGIParser. Skipping DVD Video files alignment. "},
        RefusalCase{"menu before the manager's end", {{L"VIDEO_TS.IFO", 3, 0, 0, true}},
                    L"VIDEO_TS.VOB", 1, {}, true,
                    L"Error: VOB file overlaps with predecessor according to IFO."},
        RefusalCase{"title set overlapping the manager",
                    With(kManagerFiles, {{L"VIDEO_TS.DAT", 1, 0, 10, false}}), L"VTS_01_0.IFO", 2,
                    TitleSet(), true,
                    L"Error: Titleset overlap: 11 blocks written, offset of next TS: 10."},
        RefusalCase{"title set the manager does not name", kManagerFiles, L"VTS_07_0.IFO", 2,
                    TitleSet(), true, L"Error: TS not referenced in VIDEO_TS.IFO."},
        RefusalCase{"unreadable title set", kManagerFiles, L"VTS_01_0.IFO", 2, {}, false,
                    L"Error: Read error. "},
        RefusalCase{"unparsable title set", kManagerFiles, L"VTS_01_0.IFO", 2,
                    std::vector<uint8_t>(20, 1), true, L"Error: Parse error. "},
        RefusalCase{"video objects without their information file", kManagerFiles,
                    L"VTS_01_1.VOB", 2, {}, true,
                    L"Error: No matching IFO file encountered for current VOB."},
        RefusalCase{"backup without its information file", kManagerFiles, L"VTS_01_0.BUP", 2, {},
                    true, L"Error: No matching IFO file encountered for current BUP."},
        RefusalCase{"video objects of another title set",
                    With(kManagerFiles, {{L"VTS_01_0.IFO", 2, 0, 10, true}}), L"VTS_02_1.VOB", 2,
                    {}, true, L" Unexpected TS number in filename, 1 expected."},
        RefusalCase{"title objects over the menu",
                    With(kManagerFiles, {{L"VTS_01_0.IFO", 2, 0, 10, true},
                                         {L"VTS_01_0.VOB", 5, 2, 14, true}}),
                    L"VTS_01_1.VOB", 2, {}, true,
                    L"Error: VTSTTVOB file overlaps with predecessor according to IFO."}),
    [](const auto& info) {
      std::string name = info.param.what;
      // GoogleTest takes only letters, digits and underscores in a test name, so spaces and the
      // apostrophe are replaced. The cast is needed because isalnum is undefined for negative char
      // values.
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// A title table may name any sector; no disc reaches beyond 2^22 blocks, and no padding of
// terabytes is made to get there.
TEST(DVDVideoAligner, RefusesATitleSetBeyondAnyDisc) {
  AlignerRun run;
  // 0xFFFFFFF0 is 4294967280 blocks, about 8.8 TB at 2048 bytes each, so the set must be refused
  // before its padding is made.
  run.Align(L"VIDEO_TS.IFO", 2, dvdifo::Manager(9, 1, 2, {{1, 0xFFFFFFF0u}}));
  run.Align(L"VIDEO_TS.VOB", 3);
  run.Align(L"VIDEO_TS.BUP", 2);
  const Aligned aligned = run.Align(L"VTS_01_0.IFO", 2, TitleSet());
  EXPECT_NE(aligned.refusal.find(L"beyond the end of any DVD"), std::wstring::npos);
  EXPECT_EQ(aligned.padBlocks, 0);
}

TEST(DVDVideoAligner, ABackupShortOfItsSetsEndIsPaddedToIt) {
  AlignerRun run;
  for (const Step& step : kManagerFiles) run.Align(step.name, step.blocks, step.name == L"VIDEO_TS.IFO" ? Manager() : std::vector<uint8_t>{});
  run.Align(L"VTS_01_0.IFO", 2, TitleSet());
  // Title objects from block 16 to 22: the backup ends the set at block 24 as it is.
  run.Align(L"VTS_01_1.VOB", 6);
  const Aligned backup = run.Align(L"VTS_01_0.BUP", 2);
  EXPECT_EQ(backup.padBlocks, 0);
  EXPECT_EQ(StartIn(backup.log), 22);

  AlignerRun shorter;
  for (const Step& step : kManagerFiles) shorter.Align(step.name, step.blocks, step.name == L"VIDEO_TS.IFO" ? Manager() : std::vector<uint8_t>{});
  shorter.Align(L"VTS_01_0.IFO", 2, TitleSet());
  // One block from 16 leaves 17 free. The backup must begin at 24 - 2 = 22, so 5 blocks of padding
  // go in front.
  shorter.Align(L"VTS_01_1.VOB", 1);
  const Aligned padded = shorter.Align(L"VTS_01_0.BUP", 2);
  EXPECT_EQ(padded.padBlocks, 5);
  EXPECT_EQ(StartIn(padded.log), 22);
}

TEST(DVDVideoAligner, CollectsCellStartsUpToTheLayerLimitOnly) {
  // The seamless cell would lie at 16 + 2 = 18, within the limit of 20, and still must not become
  // a candidate.
  const auto chains = std::vector<std::vector<dvdifo::Cell>>{
      {{0, 0}, {dvdifo::kSeamless, 2}, {0, 3}, {0, 40}}};
  for (const int64_t limit : {int64_t{0}, int64_t{20}}) {
    AlignerRun run(limit);
    for (const Step& step : kManagerFiles) run.Align(step.name, step.blocks, step.name == L"VIDEO_TS.IFO" ? Manager() : std::vector<uint8_t>{});
    run.Align(L"VTS_01_0.IFO", 2, TitleSet(chains));
    // Title set at 10, title objects at 6 within it: cells at 16 and 19; 56 is beyond 20.
    EXPECT_EQ(run.aligner.LayerBreakCandidates(),
              limit == 0 ? std::vector<int64_t>{} : (std::vector<int64_t>{16, 19}));
  }
}

}  // namespace
