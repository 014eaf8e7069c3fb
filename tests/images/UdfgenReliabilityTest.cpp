#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <utility>
#include <vector>
#include <algorithm>
#include <optional>
#include <random>
#include <string>

#include "images/SampleSourceFolder.h"
#include "support/ImageReaders.h"
#include "support/ReliabilityReader.h"
#include "support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace reliability_reader;

// Without a controlling terminal, so that no run can stop to ask for a password.
CommandResult Udfgen(const std::string& arguments, const std::string& environment = "") {
  return RunCommand(environment + "setsid -w timeout 120 " + ShellQuote(UDFGEN_COMMAND) + " " + arguments + " </dev/null");
}

Bytes ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Stored as they are, so that every reader sees the folder's own bytes; no password is needed.
const std::string kTechnology = " --kelvane --protect '**/leaf.txt:no-password,digest' --protect 'readme.txt:no-password,digest'";

// Every reader lists and extracts the image as the folder it was made of.
void ExpectReadersAgree(const fs::path& image, const fs::path& source, const fs::path& scratch,
                        uint64_t sessionStart = 0) {
  if (sessionStart == 0) {
    const CommandResult info = RunUdfinfo(image);
    EXPECT_TRUE(UdfinfoAccepts(info)) << info.output;
    const CommandResult extracted = Extract7z(image, scratch / "by7z");
    ASSERT_EQ(extracted.exitCode, 0) << extracted.output;
    const CommandResult diff = DiffFolders(source, scratch / "by7z");
    EXPECT_EQ(diff.exitCode, 0) << diff.output;
  }
  if (sessionStart > 0) {
    // The one partition reaches from the first session's data to the second's, so it holds the
    // second session's volume structure, which udfinfo notes; it warns of nothing else.
    const CommandResult info =
        RunCommand("udfinfo --startblock=" + std::to_string(sessionStart) + " " + ShellQuote(image) + " 2>&1");
    EXPECT_EQ(info.exitCode, 0) << info.output;
    const std::string overlap = "udfinfo: Warning: Partition Space overlaps with other blocks\n";
    std::string warnings = info.output;
    if (const size_t at = warnings.find(overlap); at != std::string::npos) warnings.erase(at, overlap.size());
    EXPECT_EQ(warnings.find("Warning"), std::string::npos) << info.output;
  }
  const std::string options = sessionStart == 0 ? "" : "session=" + std::to_string(sessionStart);
  if (std::optional<CommandResult> listing = KernelRead(image, "udf", options)) {
    const std::optional<CommandResult> expected = KernelRead(source);
    ASSERT_TRUE(expected);
    EXPECT_EQ(listing->exitCode, 0) << listing->output;
    EXPECT_EQ(listing->output, expected->output);
  }
}

// One member of every group is damaged at once, with zeros and then with random bytes, and
// each is rebuilt from the damaged image alone. Where the last groups wrap round, a packet
// belongs to two groups; a round damages none that would leave a group two damaged members.
void ExpectEveryPacketRebuilt(const Bytes& image, const Reliability& reliability, size_t packet) {
  std::map<uint64_t, std::vector<size_t>> groupsOf;
  for (size_t r = 0; r < reliability.rows.size(); ++r) {
    for (uint64_t member : reliability.rows[r].members) groupsOf[member].push_back(r);
  }
  std::mt19937 random(7);
  for (const bool zeros : {true, false}) {
    for (uint32_t round = 0; round < reliability.rowLength; ++round) {
      Bytes damaged = image;
      std::set<size_t> damagedGroups;
      std::vector<std::pair<size_t, uint64_t>> hit;
      for (size_t r = 0; r < reliability.rows.size(); ++r) {
        const uint64_t member = reliability.rows[r].members[round];
        const std::vector<size_t>& groups = groupsOf[member];
        if (std::ranges::any_of(groups, [&](size_t g) { return damagedGroups.contains(g); })) continue;
        Bytes noise(packet, 0);
        if (!zeros) {
          for (uint8_t& byte : noise) byte = static_cast<uint8_t>(random());
        }
        PutPacket(damaged, member, noise);
        damagedGroups.insert(groups.begin(), groups.end());
        hit.emplace_back(r, member);
      }
      ASSERT_FALSE(hit.empty());
      for (const auto& [r, member] : hit) {
        ASSERT_EQ(Rebuilt(damaged, reliability.rows[r], packet, member), Packet(image, member, packet))
            << "packet " << member << (zeros ? " (zeros)" : " (random bytes)");
      }
    }
  }
}

void ExpectParityRebuildsTheImage(const fs::path& imagePath, uint64_t sessionStart, size_t atLeastBytes) {
  const Bytes image = ReadAll(imagePath);
  const Reliability reliability = ReadReliability(image, sessionStart);
  ASSERT_GT(reliability.rowCount, 0u);
  EXPECT_EQ(reliability.flags, 0) << "parity groups, not copies";
  EXPECT_TRUE(MirrorEqualsMap(image, reliability));
  const size_t packet = ParityPacketSize(image, reliability);
  ASSERT_NE(packet, 0u) << "no packet size makes the parity hold";
  EXPECT_GE(size_t{reliability.rowCount} * packet, atLeastBytes);
  for (const Row& row : reliability.rows) {
    for (uint64_t member : row.members) EXPECT_GE(member * packet, sessionStart * kBlock);
  }
  ExpectEveryPacketRebuilt(image, reliability, packet);
}

struct ImageCase {
  const char* name;
  const char* revision;
  // MiB of further files beside the sample folder.
  int extraMiB;
  const char* factor;
  // Reliability data of at least this many bytes: above 16 MiB it is cached in a file.
  size_t atLeastBytes;
};

class UdfgenReliability : public ::testing::TestWithParam<ImageCase> {
 protected:
  UdfgenReliability() : m_root(m_folder.Path()) { MakeSampleFolder(Source()); }

  fs::path Source() const { return m_root / "source"; }
  fs::path Image() const { return m_root / "image.udf"; }

  void AddFiles(const fs::path& folder, int mebibytes) {
    for (int index = 0; index < mebibytes / 4; ++index) {
      WriteSourceFile(folder / ("part" + std::to_string(index) + ".bin"), SamplePattern(4 * 1024 * 1024 + 77 * index, 11 + index),
                      1500000000 + index);
    }
  }

  TemporaryFolder m_folder;
  fs::path m_root;
};

TEST_P(UdfgenReliability, ReadersSeeTheFolderAndEveryDamagedPacketIsRebuilt) {
  const ImageCase& c = GetParam();
  AddFiles(Source() / "more", c.extraMiB);
  const fs::path temporary = m_root / "temporary";
  fs::create_directory(temporary);
  const CommandResult made = Udfgen(std::string("--revision ") + c.revision + kTechnology +
                                        " --reliability --reliability-factor " + c.factor + " " + ShellQuote(Source()) +
                                        " -o " + ShellQuote(Image()),
                                    "TMPDIR=" + ShellQuote(temporary) + " ");
  ASSERT_EQ(made.exitCode, 0) << made.output;
  EXPECT_TRUE(fs::is_empty(temporary)) << "the data cached on the way is left behind";
  ExpectReadersAgree(Image(), Source(), m_root);
  ExpectParityRebuildsTheImage(Image(), 0, c.atLeastBytes);
}

INSTANTIATE_TEST_SUITE_P(Images, UdfgenReliability,
                         ::testing::Values(ImageCase{"Udf201", "2.01", 0, "1.5", 64 * 1024},
                                           ImageCase{"Udf260", "2.60", 0, "1.5", 64 * 1024},
                                           ImageCase{"FileCacheAbove16MiB", "2.01", 48, "1.45", 16 * 1024 * 1024 + 1}),
                         [](const ::testing::TestParamInfo<ImageCase>& info) { return std::string(info.param.name); });

// Room for more than one parity packet per data packet stores every data packet again: a
// damaged one is restored from its copy.
TEST_F(UdfgenReliability, WithRoomForCopiesADamagedPacketIsRestoredFromItsCopy) {
  const CommandResult made = Udfgen("--revision 2.01" + kTechnology + " --reliability --reliability-factor 3 " +
                                    ShellQuote(Source()) + " -o " + ShellQuote(Image()));
  ASSERT_EQ(made.exitCode, 0) << made.output;
  const Bytes image = ReadAll(Image());
  const Reliability reliability = ReadReliability(image);
  ASSERT_GT(reliability.rowCount, 0u);
  EXPECT_NE(reliability.flags, 0) << "copies, not parity groups";
  EXPECT_TRUE(MirrorEqualsMap(image, reliability));
  size_t packet = 0;
  for (size_t blocks : {16, 32}) {
    const bool copiesHold = std::ranges::all_of(reliability.rows, [&](const Row& row) {
      return std::ranges::all_of(row.members, [&](uint64_t copy) {
        return Packet(image, copy, blocks * kBlock) == Packet(image, row.head, blocks * kBlock);
      });
    });
    if (copiesHold) packet = blocks * kBlock;
  }
  ASSERT_NE(packet, 0u) << "no packet size makes every copy equal its packet";
  Bytes damaged = image;
  for (const Row& row : reliability.rows) PutPacket(damaged, row.head, Bytes(packet, 0));
  for (const Row& row : reliability.rows) {
    ASSERT_FALSE(row.members.empty());
    EXPECT_EQ(Packet(damaged, row.members.front(), packet), Packet(image, row.head, packet)) << "packet " << row.head;
    EXPECT_GT(row.members.front(), row.head);
  }
}

// The session starts above 0; its groups hold only its own packets, numbered from the disc's start.
TEST_F(UdfgenReliability, AnAddedSessionCarriesReliabilityDataOfItsOwn) {
  ASSERT_EQ(Udfgen("-q --revision 2.01 " + ShellQuote(Source()) + " -o " + ShellQuote(Image())).exitCode, 0);
  const fs::path more = m_root / "more";
  MakeSampleFolder(more);
  WriteSourceFile(more / "added.bin", SamplePattern(2 * 1024 * 1024 + 9, 5), 1500000000);
  const CommandResult added = Udfgen("--revision 2.01 --add-session" + kTechnology +
                                     " --reliability --reliability-factor 1.5 " + ShellQuote(more) + " -o " +
                                     ShellQuote(Image()));
  ASSERT_EQ(added.exitCode, 0) << added.output;
  const std::optional<uint64_t> reported = ReportedSessionStart(added.output);
  ASSERT_TRUE(reported) << added.output;
  const uint64_t sessionStart = *reported;
  ASSERT_GT(sessionStart, 0u);
  ExpectReadersAgree(Image(), more, m_root, sessionStart);
  ExpectParityRebuildsTheImage(Image(), sessionStart, 64 * 1024);
}

}  // namespace
