// DVD-Video images of folders that ffmpeg and dvdauthor made, checked by the DVD readers of the
// field: lsdvd must list the same titles from the image as from the folder, dvdbackup must copy
// every file back unchanged, and every file must start at the sector that the information files
// name, as this test reads them itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/ImageReaders.h"
#include "support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

struct DiscCase {
  const char* name;
  const char* format;  // PAL or NTSC
  int titleSets;
};

void PrintTo(const DiscCase& c, std::ostream* os) { *os << c.name; }

const DiscCase kDiscs[] = {{"pal_one_set", "PAL", 1}, {"pal_three_sets", "PAL", 3},
                           {"ntsc_one_set", "NTSC", 1}, {"ntsc_three_sets", "NTSC", 3}};

bool HaveTools() {
  return RunCommand("command -v ffmpeg dvdauthor lsdvd dvdbackup genisoimage").exitCode == 0;
}

// dvdauthor's description of a disc with a menu in the manager and in the first title set; the
// title sets hold one to three titles of the clip with chapters, so that their tables differ.
std::string AuthoringXml(int titleSets, const std::string& clip) {
  std::ostringstream xml;
  xml << "<dvdauthor>\n <vmgm><menus><pgc><vob file=\"" << clip
      << "\"/><post>jump titleset 1 menu;</post></pgc></menus></vmgm>\n";
  for (int set = 1; set <= titleSets; ++set) {
    xml << " <titleset>\n";
    if (set == 1) xml << "  <menus><pgc><vob file=\"" << clip << "\"/><post>jump title 1;</post></pgc></menus>\n";
    xml << "  <titles>\n";
    for (int title = 1; title <= set; ++title) {
      xml << "   <pgc><vob file=\"" << clip << "\" chapters=\"0,0:01\"/>";
      if (title == set && set > 1) xml << "<vob file=\"" << clip << "\"/>";
      xml << "</pgc>\n";
    }
    xml << "  </titles>\n </titleset>\n";
  }
  xml << "</dvdauthor>\n";
  return xml.str();
}

// The four folders, made once for the whole test program: video takes a while to encode.
class DvdFolders {
 public:
  static DvdFolders& Get() {
    static DvdFolders folders;
    return folders;
  }
  fs::path Disc(const DiscCase& c) {
    auto found = m_discs.find(c.name);
    if (found != m_discs.end()) return found->second;
    const fs::path disc = fs::path(m_root.Path()) / c.name;
    const fs::path clip = Clip(c.format);
    fs::create_directories(disc / "AUDIO_TS");
    const fs::path xml = fs::path(m_root.Path()) / (std::string(c.name) + ".xml");
    std::ofstream(xml) << AuthoringXml(c.titleSets, clip.string());
    const CommandResult authored = RunCommand("VIDEO_FORMAT=" + std::string(c.format) + " dvdauthor -o " +
                                              ShellQuote(disc) + " -x " + ShellQuote(xml));
    if (authored.exitCode != 0) ADD_FAILURE() << authored.output;
    return m_discs[c.name] = disc;
  }
  fs::path Root() const { return m_root.Path(); }

 private:
  fs::path Clip(const std::string& format) {
    const fs::path clip = fs::path(m_root.Path()) / (format + ".mpg");
    if (fs::exists(clip)) return clip;
    const bool pal = format == "PAL";
    const std::string size = pal ? "720x576" : "720x480";
    const std::string rate = pal ? "25" : "30000/1001";
    const CommandResult encoded = RunCommand(
        "ffmpeg -nostdin -loglevel error -f lavfi -i testsrc=size=" + size + ":rate=" + rate +
        " -f lavfi -i sine=frequency=440 -t 2 -target " + (pal ? "pal-dvd" : "ntsc-dvd") + " -aspect 4:3 " +
        ShellQuote(clip));
    if (encoded.exitCode != 0) ADD_FAILURE() << encoded.output;
    return clip;
  }

  TemporaryFolder m_root;
  std::map<std::string, fs::path> m_discs;
};

std::vector<uint8_t> FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

uint32_t At32(const std::vector<uint8_t>& bytes, size_t offset) {
  if (offset + 4 > bytes.size()) throw std::out_of_range("IFO field beyond the file");
  return uint32_t{bytes[offset]} << 24 | uint32_t{bytes[offset + 1]} << 16 | uint32_t{bytes[offset + 2]} << 8 |
         bytes[offset + 3];
}

uint32_t At16(const std::vector<uint8_t>& bytes, size_t offset) {
  if (offset + 2 > bytes.size()) throw std::out_of_range("IFO field beyond the file");
  return uint32_t{bytes[offset]} << 8 | bytes[offset + 1];
}

int64_t Blocks(const fs::path& file) { return static_cast<int64_t>((fs::file_size(file) + 2047) / 2048); }

// Where each file of VIDEO_TS must start, in sectors from the start of VIDEO_TS.IFO, read from
// the information files of the folder as the DVD-Video format lays them out.
std::map<std::string, int64_t> SectorsTheIfoFilesName(const fs::path& videoTs) {
  std::map<std::string, int64_t> sectors;
  const std::vector<uint8_t> manager = FileBytes(videoTs / "VIDEO_TS.IFO");
  sectors["VIDEO_TS.IFO"] = 0;
  if (fs::exists(videoTs / "VIDEO_TS.VOB")) sectors["VIDEO_TS.VOB"] = At32(manager, 0xC0);
  sectors["VIDEO_TS.BUP"] = int64_t{At32(manager, 0x0C)} + 1 - Blocks(videoTs / "VIDEO_TS.BUP");
  const size_t titleTable = size_t{At32(manager, 0xC4)} * 2048;
  const uint32_t titles = At16(manager, titleTable);
  std::map<int, int64_t> setStarts;
  for (uint32_t title = 0; title < titles; ++title) {
    const size_t entry = titleTable + 8 + 12 * title;
    setStarts.emplace(manager.at(entry + 6), At32(manager, entry + 8));
  }
  for (const auto& [set, start] : setStarts) {
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "VTS_%02d_", set);
    const std::string name = prefix;
    const std::vector<uint8_t> titleSet = FileBytes(videoTs / (name + "0.IFO"));
    sectors[name + "0.IFO"] = start;
    if (fs::exists(videoTs / (name + "0.VOB"))) sectors[name + "0.VOB"] = start + At32(titleSet, 0xC0);
    int64_t next = start + At32(titleSet, 0xC4);
    for (int part = 1; part <= 9 && fs::exists(videoTs / (name + std::to_string(part) + ".VOB")); ++part) {
      sectors[name + std::to_string(part) + ".VOB"] = next;
      next += Blocks(videoTs / (name + std::to_string(part) + ".VOB"));
    }
    sectors[name + "0.BUP"] = start + int64_t{At32(titleSet, 0x0C)} + 1 - Blocks(videoTs / (name + "0.BUP"));
  }
  return sectors;
}

// The first sector of every file of the image's VIDEO_TS, as libudfread finds it.
std::map<std::string, int64_t> FileSectorsIn(const fs::path& image, const fs::path& target) {
  const CommandResult listing = ExtractUdfread(image, target);
  EXPECT_EQ(listing.exitCode, 0) << listing.output;
  std::map<std::string, int64_t> sectors;
  std::istringstream lines(listing.output);
  std::string kind, path, size, at;
  int64_t sector = 0;
  while (lines >> kind >> path) {
    if (kind != "f") continue;
    lines >> size >> at >> sector;
    if (path.rfind("/VIDEO_TS/", 0) == 0) sectors[path.substr(10)] = sector;
  }
  return sectors;
}

std::map<std::string, int64_t> RelativeTo(const std::map<std::string, int64_t>& sectors, const std::string& first) {
  std::map<std::string, int64_t> relative;
  for (const auto& [name, sector] : sectors) relative[name] = sector - sectors.at(first);
  return relative;
}

// lsdvd's listing of titles, lengths and chapters; the header names the device and its label,
// which the folder does not have.
std::string TitleListing(const fs::path& disc) {
  const CommandResult listed = RunCommand("lsdvd -c -Oy " + ShellQuote(disc) + " 2>/dev/null");
  EXPECT_EQ(listed.exitCode, 0) << listed.output;
  const size_t tracks = listed.output.find("'track'");
  return tracks == std::string::npos ? "<no titles>\n" + listed.output : listed.output.substr(tracks);
}

class DvdVideoImage : public testing::TestWithParam<DiscCase> {
 protected:
  void SetUp() override {
    if (!HaveTools()) GTEST_SKIP() << "ffmpeg, dvdauthor, lsdvd, dvdbackup or genisoimage is not installed";
  }
  TemporaryFolder m_work;
};

TEST_P(DvdVideoImage, PlaysLikeItsFolderWithEveryFileWhereItsIfoSays) {
  const fs::path disc = DvdFolders::Get().Disc(GetParam());
  const fs::path image = m_work.File("dvd.udf");
  const CommandResult made = RunCommand("timeout 60 " + ShellQuote(UDFGEN_COMMAND) + " --special-mode DVDVideo -q " +
                                        ShellQuote(disc) + " -o " + ShellQuote(image));
  ASSERT_EQ(made.exitCode, 0) << made.output;

  const std::string titles = TitleListing(disc);
  EXPECT_NE(titles.find("'chapter'"), std::string::npos) << titles;
  EXPECT_EQ(TitleListing(image), titles);

  const fs::path backup = m_work.File("backup");
  const CommandResult copied = RunCommand("dvdbackup -M -i " + ShellQuote(image) + " -o " + ShellQuote(backup) +
                                          " -n DISC 2>&1");
  EXPECT_EQ(copied.exitCode, 0) << copied.output;
  const CommandResult same = DiffFolders(disc / "VIDEO_TS", backup / "DISC" / "VIDEO_TS");
  EXPECT_EQ(same.exitCode, 0) << same.output;

  const std::map<std::string, int64_t> expected = SectorsTheIfoFilesName(disc / "VIDEO_TS");
  const std::map<std::string, int64_t> placed = FileSectorsIn(image, m_work.File("udfread"));
  ASSERT_TRUE(placed.count("VIDEO_TS.IFO"));
  EXPECT_EQ(RelativeTo(placed, "VIDEO_TS.IFO"), expected);
  EXPECT_EQ(expected.size(), GetParam().titleSets == 1 ? 7u : 13u);
  // The files begin on an ECC block of the DVD.
  EXPECT_EQ(placed.at("VIDEO_TS.IFO") % 16, 0);
}

// genisoimage lays the same folder out with an ISO 9660 file system beside UDF, so its files
// begin at another absolute sector; counted from VIDEO_TS.IFO they lie at the same sectors.
TEST_P(DvdVideoImage, LaysTheFilesOutAsGenisoimageDoes) {
  const fs::path disc = DvdFolders::Get().Disc(GetParam());
  const fs::path image = m_work.File("dvd.udf");
  const fs::path reference = m_work.File("dvd.iso");
  ASSERT_EQ(RunCommand(ShellQuote(UDFGEN_COMMAND) + " --special-mode DVDVideo -q " + ShellQuote(disc) + " -o " +
                       ShellQuote(image)).exitCode, 0);
  const CommandResult made =
      RunCommand("genisoimage -quiet -dvd-video -udf -o " + ShellQuote(reference) + " " + ShellQuote(disc) + " 2>&1");
  ASSERT_EQ(made.exitCode, 0) << made.output;
  const auto ours = FileSectorsIn(image, m_work.File("ours"));
  const auto theirs = FileSectorsIn(reference, m_work.File("theirs"));
  ASSERT_TRUE(ours.count("VIDEO_TS.IFO") && theirs.count("VIDEO_TS.IFO"));
  EXPECT_EQ(RelativeTo(ours, "VIDEO_TS.IFO"), RelativeTo(theirs, "VIDEO_TS.IFO"));
}

struct BrokenCase {
  const char* what;
  void (*breakFolder)(const fs::path& videoTs);
  const char* refusal;
};

// A disc whose files cannot lie where its information files say makes no image, and the error
// names the file.
TEST(DvdVideoImages, AreNotMadeWhenAFileCannotLieWhereItsIfoSays) {
  if (!HaveTools()) GTEST_SKIP() << "ffmpeg, dvdauthor, lsdvd, dvdbackup or genisoimage is not installed";
  const BrokenCase cases[] = {
      {"cut information file",
       [](const fs::path& videoTs) { fs::resize_file(videoTs / "VTS_01_0.IFO", 100); },
       "\"VIDEO_TS/VTS_01_0.IFO\" cannot be placed where the information files say: Error: Parse error."},
      {"information file missing",
       [](const fs::path& videoTs) { fs::remove(videoTs / "VTS_01_0.IFO"); },
       "\"VIDEO_TS/VTS_01_0.VOB\" cannot be placed where the information files say: Error: No matching "
       "IFO file encountered for current VOB."},
  };
  for (const BrokenCase& c : cases) {
    TemporaryFolder work;
    const fs::path disc = fs::path(work.Path()) / "disc";
    fs::copy(DvdFolders::Get().Disc(kDiscs[0]), disc, fs::copy_options::recursive);
    c.breakFolder(disc / "VIDEO_TS");
    const fs::path image = fs::path(work.Path()) / "dvd.udf";
    const CommandResult made = RunCommand(ShellQuote(UDFGEN_COMMAND) + " --special-mode DVDVideo -q " +
                                          ShellQuote(disc) + " -o " + ShellQuote(image));
    EXPECT_EQ(made.exitCode, 1) << c.what << ": " << made.output;
    EXPECT_NE(made.output.find(c.refusal), std::string::npos) << c.what << ": " << made.output;
    EXPECT_FALSE(fs::exists(image)) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(Discs, DvdVideoImage, testing::ValuesIn(kDiscs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
