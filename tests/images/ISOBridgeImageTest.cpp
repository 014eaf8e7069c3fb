#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "images/SampleSourceFolder.h"
#include "support/ImageReaders.h"
#include "support/TemporaryFolder.h"

namespace fs = std::filesystem;

namespace {

const std::string kListing = std::string(UDFGEN_SOURCE_DIR) + "/tests/iso9660/iso_listing.py";
const std::string kIsoSideListing = std::string(UDFGEN_SOURCE_DIR) + "/tests/images/iso_side_listing.py";

std::string Checked(const CommandResult& result) {
  return result.exitCode == 0 ? result.output : "exit " + std::to_string(result.exitCode) + ": " + result.output;
}

std::string Listing(const std::string& script, const std::string& arguments) {
  return Checked(RunCommand("/usr/bin/python3 " + ShellQuote(script) + " " + arguments));
}

// Each line through edit, in order.
template <class Edit>
std::string EachLine(const std::string& text, Edit edit) {
  std::istringstream in(text);
  std::string out, line;
  while (std::getline(in, line)) {
    if (std::optional<std::string> edited = edit(line)) out += *edited + "\n";
  }
  return out;
}

// A file line "f PATH SIZE" (or "f PATH SIZE MD5": two trailing fields) with the ";1" that the
// Joliet records keep after the name.
std::string WithVersion(const std::string& line, int trailingFields = 1) {
  if (line.rfind("f ", 0) != 0) return line;
  size_t end = line.size();
  for (int field = 0; field < trailingFields; ++field) end = line.find_last_of(' ', end - 1);
  return line.substr(0, end) + ";1" + line.substr(end);
}

// isoinfo prints every UTF-16 unit above U+00FF of a Joliet name as "_", the rest in ISO 8859-1.
std::string AsIsoinfoSpellsIt(const std::string& utf8) {
  std::string out;
  for (size_t index = 0; index < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[index]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    unsigned code = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (size_t more = 1; more < length; ++more) code = (code << 6) | (utf8[index + more] & 0x3F);
    out += code > 0xFF ? std::string("_") : utf8.substr(index, length);
    index += length;
  }
  return out;
}

// "PATH" -> "FIRST BLOCKS" from lines "x PATH FIRST BLOCKS" (libudfread) or xorriso's
// "File data lba: 0 , FIRST , BLOCKS , SIZE , 'PATH'".
std::map<std::string, std::string> UdfExtents(const std::string& output) {
  std::map<std::string, std::string> extents;
  std::istringstream in(output);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("x /", 0) != 0) continue;
    const size_t blocks = line.find_last_of(' ');
    const size_t first = line.find_last_of(' ', blocks - 1);
    extents[line.substr(3, first - 3)] = line.substr(first + 1);
  }
  return extents;
}

std::map<std::string, std::string> IsoExtents(const std::string& output) {
  std::map<std::string, std::string> extents;
  std::istringstream in(output);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("File data lba:", 0) != 0) continue;
    std::istringstream fields(line.substr(14));
    std::string section, first, blocks, comma;
    fields >> section >> comma >> first >> comma >> blocks;
    if (blocks == "0") continue;
    const size_t quote = line.find('\'');
    extents[line.substr(quote + 2, line.size() - quote - 3)] = first + " " + blocks;
  }
  return extents;
}

struct BridgeCase {
  const char* revision;
  const char* medium;
};

class ISOBridgeImage : public ::testing::Test {
 protected:
  ISOBridgeImage() : m_root(m_folder.Path()) {}
  fs::path Source() const { return m_root / "source"; }
  fs::path Image() const { return m_root / "image.udf"; }
  std::string Img() const { return ShellQuote(Image()); }

  // udfinfo, 7-Zip and libudfread read the UDF side as without the bridge; libudfread's answer,
  // with the extents of every file, is given back.
  CommandResult ExpectUdfSideReadsAsTheFolder() {
    EXPECT_TRUE(UdfinfoAccepts(RunUdfinfo(Image())));
    const fs::path by7z = m_root / "7z", byUdfread = m_root / "udfread";
    EXPECT_EQ(Extract7z(Image(), by7z).exitCode, 0);
    EXPECT_EQ(DiffFolders(Source(), by7z).exitCode, 0);
    const CommandResult udfread =
        RunCommand(ShellQuote(UDFREAD_EXTRACT) + " " + Img() + " " + ShellQuote(byUdfread) + " extents");
    if (udfread.exitCode == 0) {
      EXPECT_EQ(DiffFolders(Source(), byUdfread).exitCode, 0);
    }
    return udfread;
  }

  void ExpectIsoExtentsAreTheUdfExtents(const std::string& udfread, size_t files) {
    const std::map<std::string, std::string> udfExtents = UdfExtents(udfread);
    const std::map<std::string, std::string> isoExtents =
        IsoExtents(RunCommand("xorriso -indev " + Img() + " -find / -exec report_lba").output);
    EXPECT_EQ(isoExtents.size(), files);
    EXPECT_EQ(isoExtents, udfExtents);
  }

  void ExpectKernelReadsAsTheFolder(std::initializer_list<const char*> fileSystems) {
    for (const char* fileSystem : fileSystems) {
      std::optional<CommandResult> listing = KernelRead(Image(), fileSystem);
      if (!listing) continue;
      const std::optional<CommandResult> expected = KernelRead(Source());
      ASSERT_TRUE(expected);
      EXPECT_EQ(listing->exitCode, 0) << listing->output;
      // The driver says so when it reads the Joliet tree; it is a note, not a complaint.
      std::string output = listing->output;
      const std::string note = "ISOFS: changing to secondary root\n";
      if (size_t at = output.find(note); at != std::string::npos) output.erase(at, note.size());
      EXPECT_EQ(output, expected->output) << fileSystem;
    }
  }

  TemporaryFolder m_folder;
  fs::path m_root;
};

// Both file systems of one image list the folder, and each file's ISO 9660 extent is the run of
// sectors its UDF entry gives: the two sides share the data.
class ISOBridgeJolietImage : public ISOBridgeImage, public ::testing::WithParamInterface<BridgeCase> {};

TEST_P(ISOBridgeJolietImage, BothSidesReadAsTheFolder) {
  MakeSampleFolder(Source());
  // The maker's time zone must not move the records' times: half an hour off a whole-hour zone.
  const CommandResult made = RunCommand("TZ=Asia/Kolkata timeout 60 " + ShellQuote(UDFGEN_COMMAND) + " --iso-bridge --revision " +
                                        GetParam().revision + " --medium " + GetParam().medium + " " +
                                        ShellQuote(Source()) + " -o " + Img());
  ASSERT_EQ(made.exitCode, 0) << made.output;

  const CommandResult udfread = ExpectUdfSideReadsAsTheFolder();
  ASSERT_EQ(udfread.exitCode, 0) << udfread.output;

  // The ISO 9660 side, under the Joliet names.
  const std::string src = ShellQuote(Source());
  const std::string withMd5 = Listing(kListing, "folder " + src);
  const std::string sizes = Listing(kListing, "folder-sizes " + src);
  EXPECT_EQ(Listing(kIsoSideListing, "pycdlib " + Img() + " joliet"), EachLine(withMd5, [](const std::string& line) { return WithVersion(line, 2); }));
  EXPECT_EQ(Listing(kListing, "isoinfo " + Img() + " -J"),
            EachLine(sizes, [](const std::string& line) { return AsIsoinfoSpellsIt(WithVersion(line)); }));
  EXPECT_EQ(Listing(kListing, "xorriso " + Img()), sizes);
  EXPECT_EQ(Listing(kListing, "bsdtar " + Img()), sizes);

  ExpectIsoExtentsAreTheUdfExtents(udfread.output, 5);
  ExpectKernelReadsAsTheFolder({"udf", "iso9660"});
}

// Files kept from the first session are not written again: the new session's ISO 9660 side
// points at their recorded data.
TEST_F(ISOBridgeImage, AnAddedSessionReadsWithTheKeptFiles) {
  MakeSampleFolder(Source());
  const std::string udfgen = "timeout 60 " + ShellQuote(UDFGEN_COMMAND) + " --iso-bridge ";
  ASSERT_EQ(RunCommand(udfgen + "-q " + ShellQuote(Source()) + " -o " + Img()).exitCode, 0);
  const fs::path added = m_root / "added";
  WriteSourceFile(added / "new.txt", "new\n", 1700000000);
  const CommandResult made = RunCommand(udfgen + "--add-session " + ShellQuote(added) + " -o " + Img());
  ASSERT_EQ(made.exitCode, 0) << made.output;
  const size_t at = made.output.find("at sector ");
  ASSERT_NE(at, std::string::npos) << made.output;
  const std::string start = std::to_string(std::stoul(made.output.substr(at + 10)));

  fs::copy(added / "new.txt", Source() / "new.txt");
  const fs::path extracted = m_root / "extracted";
  const CommandResult extract = RunCommand("xorriso -osirrox on -load sbsector " + start + " -indev " + Img() +
                                           " -extract / " + ShellQuote(extracted));
  ASSERT_EQ(extract.exitCode, 0) << extract.output;
  EXPECT_EQ(DiffFolders(Source(), extracted).exitCode, 0);
}

struct RockRidgeCase {
  const char* revision;
  const char* medium;
  bool keepOwnership;
};

class ISOBridgeRockRidgeImage : public ISOBridgeImage, public ::testing::WithParamInterface<RockRidgeCase> {};

const std::string kAttributes = std::string(UDFGEN_SOURCE_DIR) + "/tests/images/rock_ridge_attributes.py";

// The sample folder with the modes and owners that Rock Ridge records: setuid and setgid files,
// a setgid and a sticky folder, a read-only file, entries of other owners than the maker, and a
// name of 104 characters.
void MakeRockRidgeFolder(const fs::path& root) {
  MakeSampleFolder(root);
  WriteSourceFile(root / "bin" / "tool", "#!/bin/sh\n", 1610000000);
  WriteSourceFile(root / "bin" / "grouped", "#!/bin/sh\n", 1620000000);
  WriteSourceFile(root / "shared" / "notes.txt", "notes\n", 1630000000);
  fs::create_directories(root / "scratch");
  // A name that fills its Joliet record, leaving no room for Rock Ridge entries as well.
  WriteSourceFile(root / "scratch" / (std::string(100, 'n') + ".txt"), "long\n", 1630000000);
  // Only root may give files away; as another user the entries keep the maker's ids. Giving a
  // file away clears its setuid and setgid bits, so the modes come after.
  for (const char* path : {"bin/tool", "shared", "shared/notes.txt"}) (void)::chown((root / path).c_str(), 1234, 5678);
  const std::pair<const char*, int> modes[] = {{"bin/tool", 04755},    {"bin/grouped", 02711}, {"shared", 02775},
                                               {"scratch", 01777},     {"readme.txt", 0444},   {"data/block.bin", 0600}};
  for (const auto& [path, mode] : modes) ASSERT_EQ(::chmod((root / path).c_str(), mode), 0) << path;
  // Folders made now would be listed with a time of day instead of a year.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_directory()) SetTimes(entry.path().string(), 1640000000, 1640000000);
  }
}

// With Rock Ridge the ISO 9660 side names every entry as the folder does and gives its mode,
// owners and times: by default owned by 0/0 without setuid and setgid bits. The maker's time zone
// must not move any time: the image is made half an hour off a whole-hour zone.
TEST_P(ISOBridgeRockRidgeImage, TheIsoSideHasTheFolderNamesModesAndTimes) {
  const RockRidgeCase& param = ISOBridgeRockRidgeImage::GetParam();
  MakeRockRidgeFolder(Source());
  const CommandResult made = RunCommand("TZ=Asia/Kolkata timeout 60 " + ShellQuote(UDFGEN_COMMAND) +
                                        " -q --iso-bridge --rock-ridge" + (param.keepOwnership ? " --keep-ownership" : "") +
                                        " --revision " + param.revision + " --medium " + param.medium + " " +
                                        ShellQuote(Source()) + " -o " + Img());
  ASSERT_EQ(made.exitCode, 0) << made.output;

  const CommandResult udfread = ExpectUdfSideReadsAsTheFolder();
  ASSERT_EQ(udfread.exitCode, 0) << udfread.output;

  const std::string src = ShellQuote(Source());
  const std::string sizes = Listing(kListing, "folder-sizes " + src);
  EXPECT_EQ(Listing(kIsoSideListing, "pycdlib " + Img() + " rr"), Listing(kListing, "folder " + src));
  EXPECT_EQ(Listing(kListing, "isoinfo " + Img() + " -R"), sizes);
  EXPECT_EQ(Listing(kListing, "xorriso " + Img()), sizes);
  EXPECT_EQ(Listing(kListing, "bsdtar " + Img()), sizes);

  const std::string policy = param.keepOwnership ? " keep" : " drop";
  EXPECT_EQ(Listing(kAttributes, "pycdlib " + Img() + " times"), Listing(kAttributes, "folder " + src + policy + " times"));
  const std::string attributes = Listing(kAttributes, "folder " + src + policy);
  for (const char* reader : {"xorriso", "bsdtar"}) {
    EXPECT_EQ(Listing(kAttributes, std::string(reader) + " " + Img()), attributes) << reader;
  }
  // isoinfo shows no setuid, setgid or sticky bit.
  EXPECT_EQ(Listing(kAttributes, "isoinfo " + Img()), Listing(kAttributes, "folder " + src + policy + " plain"));

  ExpectIsoExtentsAreTheUdfExtents(udfread.output, 9);
  // The kernel lists names, contents, sizes and modification times; it takes the Rock Ridge
  // names and times over the Joliet tree.
  ExpectKernelReadsAsTheFolder({"iso9660"});
}

INSTANTIATE_TEST_SUITE_P(OwnershipDroppedAndKept, ISOBridgeRockRidgeImage,
                         ::testing::Values(RockRidgeCase{"1.02", "dvd+r", false}, RockRidgeCase{"2.60", "bd-r", true}),
                         [](const auto& info) {
                           std::string name = std::string("Udf") + info.param.revision + "_" + info.param.medium +
                                              (info.param.keepOwnership ? "_KeepOwnership" : "_DropOwnership");
                           std::erase_if(name, [](char c) { return c == '.' || c == '+' || c == '-'; });
                           return name;
                         });

INSTANTIATE_TEST_SUITE_P(RevisionsAndMedia, ISOBridgeJolietImage,
                         ::testing::Values(BridgeCase{"1.02", "dvd+r"}, BridgeCase{"1.50", "dvd+r"},
                                           BridgeCase{"2.01", "dvd+r"}, BridgeCase{"2.60", "dvd+r"},
                                           BridgeCase{"1.02", "bd-r"}, BridgeCase{"1.50", "bd-r"},
                                           BridgeCase{"2.01", "bd-r"}, BridgeCase{"2.60", "bd-r"}),
                         [](const auto& info) {
                           std::string name = std::string("Udf") + info.param.revision + "_" + info.param.medium;
                           std::erase_if(name, [](char c) { return c == '.' || c == '+' || c == '-'; });
                           return name;
                         });

}  // namespace
