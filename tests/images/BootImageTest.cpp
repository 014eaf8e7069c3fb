#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <iterator>
#include <optional>
#include <regex>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Ferrow/CIsolinuxBootImagePFile.h"
#include "Ferrow/CMemPFile.h"
#include "iso9660/CISOTransferItem.h"
#include "support/ImageReaders.h"
#include "support/IsoFolderCompilation.h"
#include "support/IsoImageRun.h"
#include "support/TemporaryFolder.h"
#include "udfgen/CDummyProgress.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kBootLine = "udfgen-boot-reached";
const fs::path kIsolinux = "/usr/lib/ISOLINUX/isolinux.bin";
const fs::path kSyslinuxModules = "/usr/lib/syslinux/modules/bios";

// The loader's own lines reach the serial port only once its configuration is read, so SAY
// (said while it is read) does not show there: the line is the name of a default kernel that
// does not exist, which the loader reports ("Loading udfgen-boot-reached... failed"). It then
// reboots through a module read from the disc, which ends qemu.
std::string LoaderConfig() {
  return std::string("SERIAL 0 115200\nPROMPT 0\nTIMEOUT 1\nDEFAULT ") + kBootLine + "\nONERROR reboot.c32\n";
}

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::vector<uint8_t> ReadBytes(const fs::path& path, uint64_t offset, size_t length) {
  std::vector<uint8_t> bytes(length);
  std::ifstream stream(path, std::ios::binary);
  stream.seekg(static_cast<std::streamoff>(offset));
  stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(length));
  bytes.resize(static_cast<size_t>(stream.gcount()));
  return bytes;
}

uint32_t Word(const std::vector<uint8_t>& bytes, size_t offset) {
  return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 | static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

// Where the image's boot record says the catalogue is, and where the catalogue's default entry
// says the boot image is.
struct BootPointers {
  uint32_t catalogue = 0;
  uint32_t loadSector = 0;
  std::vector<uint8_t> defaultEntry;
};

BootPointers ReadBootPointers(const fs::path& image) {
  BootPointers pointers;
  const std::vector<uint8_t> record = ReadBytes(image, 17 * 2048, 2048);
  if (record.size() < 2048 || std::memcmp(record.data() + 7, "EL TORITO SPECIFICATION", 23) != 0) return pointers;
  pointers.catalogue = Word(record, 71);
  const std::vector<uint8_t> catalogue = ReadBytes(image, uint64_t{pointers.catalogue} * 2048, 64);
  if (catalogue.size() < 64) return pointers;
  pointers.defaultEntry.assign(catalogue.begin() + 32, catalogue.end());
  pointers.loadSector = Word(catalogue, 40);
  return pointers;
}

const std::string kListing = std::string(UDFGEN_SOURCE_DIR) + "/tests/iso9660/iso_listing.py";
const std::string kIsoSideListing = std::string(UDFGEN_SOURCE_DIR) + "/tests/images/iso_side_listing.py";

std::string Listing(const std::string& script, const std::string& arguments) {
  const CommandResult result = RunCommand("/usr/bin/python3 " + ShellQuote(script) + " " + arguments);
  return result.exitCode == 0 ? result.output : "exit " + std::to_string(result.exitCode) + ": " + result.output;
}

// The tree isolinux boots from: the loader, its library and the two modules the configuration
// runs, in isolinux/.
void MakeIsolinuxTree(const fs::path& tree) {
  fs::create_directories(tree / "isolinux");
  fs::copy_file(kIsolinux, tree / "isolinux" / "isolinux.bin");
  for (const char* module : {"ldlinux.c32", "libcom32.c32", "reboot.c32"}) {
    fs::copy_file(kSyslinuxModules / module, tree / "isolinux" / module);
  }
  WriteFile(tree / "isolinux" / "isolinux.cfg", LoaderConfig());
  WriteFile(tree / "docs" / "readme.txt", "a file beside the loader\n");
}

class BootImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kIsolinux) || !fs::exists(kSyslinuxModules / "reboot.c32")) {
      GTEST_SKIP() << "isolinux and syslinux-common are not installed (scripts/install-deps installs them)";
    }
  }

  fs::path Work() const { return m_folder.Path(); }

  // qemu boots the image from its CD drive without KVM; the loader's line on the serial port
  // shows that the BIOS, the boot image and the file system it reads all worked. Skipped, not
  // failed, where qemu cannot run at all.
  void ExpectBootsToTheLine(const fs::path& image) {
    const CommandResult version = RunCommand("qemu-system-x86_64 --version");
    if (version.exitCode != 0) GTEST_SKIP() << "qemu-system-x86_64 cannot run here: " << version.output;
    const CommandResult boot = RunCommand("timeout 20 qemu-system-x86_64 -machine accel=tcg -m 64 -nic none -boot d -cdrom " +
                                          ShellQuote(image) + " -display none -serial stdio -monitor none -no-reboot");
    EXPECT_NE(boot.output.find(kBootLine), std::string::npos) << "exit " << boot.exitCode << ":\n" << boot.output;
  }

  CommandResult Udfgen(const std::string& arguments) {
    return RunCommand("timeout 60 " + ShellQuote(UDFGEN_COMMAND) + " -q " + arguments);
  }

  TemporaryFolder m_folder;
};

// A plain ISO 9660 image from the writer, the way a host that makes only ISO images asks for it.
class BootableIsoCompilation : public IsoFolderCompilation {
 public:
  BootableIsoCompilation(const fs::path& folder, const fs::path& bootFile)
      : IsoFolderCompilation(folder, IsoImageOptions{.joliet = true}) {
    std::ifstream stream(bootFile, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    CMemPFile source(bytes.data(), static_cast<uint32_t>(bytes.size()));
    m_file = std::make_unique<CIsolinuxBootImagePFile>(&source);
    m_catalogue[0] = 1;
    m_catalogue[30] = 0x55;
    m_catalogue[31] = 0xAA;
    // The validation entry's words sum to 0: 0x0001 + 0xAA55 + checksum.
    const uint16_t checksum = static_cast<uint16_t>(-(0x0001 + 0xAA55));
    m_catalogue[28] = static_cast<uint8_t>(checksum);
    m_catalogue[29] = static_cast<uint8_t>(checksum >> 8);
    m_catalogue[32] = 0x88;
    m_catalogue[38] = 4;
  }

  const uint8_t* GetBootCatalogueTemplate() override { return m_catalogue.data(); }
  PFile* GetBootImageFile() override { return m_file.get(); }
  CIsolinuxBootImagePFile* GetIsolinuxBootFile() override { return m_file.get(); }
  CFileSystemItem* GetBootCatalogueFolder() override { return m_catalogueFolder; }
  CFileItem* GetBootCatalogueItem() override { return m_catalogueItem.get(); }

  // Lists the catalogue in `folder` as `name`; `stand-in` is a file of 2048 bytes outside the
  // tree that gives the record its size and times.
  void ListCatalogue(IsoFolderItem* folder, const std::string& name, const fs::path& standIn) {
    m_catalogueFolder = folder;
    m_catalogueItem = std::make_unique<IsoFolderItem>(standIn, name, false);
  }

 private:
  IsoFolderItem* m_catalogueFolder = nullptr;
  std::unique_ptr<IsoFolderItem> m_catalogueItem;
  std::array<uint8_t, 2048> m_catalogue{};
  std::unique_ptr<CIsolinuxBootImagePFile> m_file;
};

TEST_F(BootImageTest, IsolinuxBootsFromAPlainIsoImage) {
  const fs::path tree = Work() / "tree";
  MakeIsolinuxTree(tree);
  BootableIsoCompilation compilation(tree, tree / "isolinux" / "isolinux.bin");
  CISOTransferItem item;
  CDummyProgress progress;
  ASSERT_EQ(item.Init(&progress, &compilation, nullptr), 0);
  const fs::path image = Work() / "plain.iso";
  ASSERT_GT(StreamImageToFile(item, image.string()), 0);
  const BootPointers pointers = ReadBootPointers(image);
  // The primary descriptor, the boot record, the Joliet descriptor and the terminator come first.
  EXPECT_EQ(pointers.catalogue, 20u);
  EXPECT_EQ(pointers.loadSector, item.GetMetaDataEnd());
  ExpectBootsToTheLine(image);
}

// A host of plain ISO images names the catalogue the same way: a record at its sector in both
// trees, which the path tables and every other record survive.
TEST_F(BootImageTest, PlainIsoImageListsTheCatalogueInTheFolderAsked) {
  const fs::path tree = Work() / "tree";
  MakeIsolinuxTree(tree);
  const fs::path standIn = Work() / "boot.cat";
  WriteFile(standIn, std::string(2048, '\0'));
  BootableIsoCompilation compilation(tree, tree / "isolinux" / "isolinux.bin");
  IsoFolderItem* folder = nullptr;
  for (auto& child : compilation.Root()->children) {
    if (child->Utf8Name() == "isolinux") folder = child.get();
  }
  ASSERT_NE(folder, nullptr);
  compilation.ListCatalogue(folder, "boot.cat", standIn);
  CISOTransferItem item;
  CDummyProgress progress;
  ASSERT_EQ(item.Init(&progress, &compilation, nullptr), 0);
  const fs::path image = Work() / "plain.iso";
  ASSERT_GT(StreamImageToFile(item, image.string()), 0);
  const BootPointers pointers = ReadBootPointers(image);
  ASSERT_EQ(pointers.catalogue, 20u);

  const std::vector<uint8_t> catalogue = ReadBytes(image, uint64_t{pointers.catalogue} * 2048, 2048);
  {
    std::ofstream stream(standIn, std::ios::binary);
    stream.write(reinterpret_cast<const char*>(catalogue.data()), static_cast<std::streamsize>(catalogue.size()));
  }
  fs::copy_file(standIn, tree / "isolinux" / "boot.cat");
  const std::string listing = Listing(kListing, "folder " + ShellQuote(tree));
  // The Joliet names carry the version suffix, as every other file's.
  const std::string joliet = std::regex_replace(listing, std::regex("^f (\\S+)", std::regex::ECMAScript | std::regex::multiline), "f $1;1");
  EXPECT_EQ(Listing(kListing, "pycdlib " + ShellQuote(image) + " joliet"), joliet);
  const CommandResult isoinfo = RunCommand("isoinfo -l -i " + ShellQuote(image));
  EXPECT_TRUE(std::regex_search(isoinfo.output, std::regex(" 2048 [^\n]*\\[ +20 00\\]  BOOT.CAT;1 \n"))) << isoinfo.output;
  const CommandResult report = RunCommand("xorriso -indev " + ShellQuote(image) + " -report_el_torito plain 2>&1");
  EXPECT_NE(report.output.find("El Torito cat path : /isolinux/boot.cat\n"), std::string::npos) << report.output;
}

// The udfgen options a user of mkisofs-style tools reaches for, and what genisoimage makes of
// the same loader: the boot information table must match it word for word but for the sector
// where each image keeps the loader.
TEST_F(BootImageTest, IsolinuxBootsFromTheBridgeOfAUdfImageWithGenisoimagesTable) {
  const fs::path tree = Work() / "tree";
  MakeIsolinuxTree(tree);
  const fs::path image = Work() / "bridge.udf";
  const CommandResult made = Udfgen("--iso-bridge --boot-image isolinux/isolinux.bin --boot-load-size 4 --boot-info-table " +
                                    ShellQuote(tree) + " -o " + ShellQuote(image));
  ASSERT_EQ(made.exitCode, 0) << made.output;

  // The boot record before the UDF recognition sequence and the boot image among the ISO meta
  // data leave both file systems whole.
  const CommandResult info = RunUdfinfo(image);
  EXPECT_TRUE(UdfinfoAccepts(info)) << info.output;
  const CommandResult extracted = Extract7z(image, Work() / "by7z");
  ASSERT_EQ(extracted.exitCode, 0) << extracted.output;
  const CommandResult diff = DiffFolders(tree, Work() / "by7z");
  EXPECT_EQ(diff.exitCode, 0) << diff.output;
  if (std::optional<CommandResult> folder = KernelRead(tree)) {
    const std::optional<CommandResult> iso = KernelRead(image, "iso9660");
    ASSERT_TRUE(iso);
    // The driver's note that it reads the Joliet tree is no part of the listing.
    EXPECT_EQ(std::regex_replace(iso->output, std::regex("ISOFS: [^\n]*\n"), ""), folder->output);
  }

  const BootPointers pointers = ReadBootPointers(image);
  ASSERT_EQ(pointers.defaultEntry.size(), 32u);
  EXPECT_EQ(pointers.defaultEntry[0], 0x88);
  EXPECT_EQ(pointers.defaultEntry[1], 0);
  EXPECT_EQ(pointers.defaultEntry[6] | pointers.defaultEntry[7] << 8, 4);

  const CommandResult report = RunCommand("xorriso -indev " + ShellQuote(image) + " -report_el_torito plain 2>&1");
  EXPECT_EQ(report.exitCode, 0) << report.output;
  const std::string bootLine = "El Torito boot img :   1  BIOS  y   none  0x0000  0x06      4 ";
  const size_t line = report.output.find(bootLine);
  ASSERT_NE(line, std::string::npos) << report.output;
  EXPECT_EQ(std::stoul(report.output.substr(line + bootLine.size())), pointers.loadSector) << report.output;
  const CommandResult isoinfo = RunCommand("isoinfo -d -i " + ShellQuote(image));
  EXPECT_NE(isoinfo.output.find("El Torito VD version 1 found, boot catalog is in sector " +
                                std::to_string(pointers.catalogue)),
            std::string::npos)
      << isoinfo.output;
  EXPECT_NE(isoinfo.output.find("Bootid 88 (bootable)"), std::string::npos) << isoinfo.output;
  EXPECT_NE(isoinfo.output.find("Boot media 0 (No Emulation Boot)"), std::string::npos) << isoinfo.output;

  const fs::path reference = Work() / "reference";
  fs::copy(tree, reference, fs::copy_options::recursive);
  const fs::path genisoimage = Work() / "genisoimage.iso";
  const CommandResult made2 = RunCommand("genisoimage -quiet -o " + ShellQuote(genisoimage) +
                                         " -b isolinux/isolinux.bin -c isolinux/boot.cat -no-emul-boot -boot-load-size 4"
                                         " -boot-info-table " + ShellQuote(reference) + " 2>&1");
  ASSERT_EQ(made2.exitCode, 0) << made2.output;
  const BootPointers theirs = ReadBootPointers(genisoimage);
  std::vector<uint8_t> expected = ReadBytes(genisoimage, uint64_t{theirs.loadSector} * 2048 + 8, 56);
  const std::vector<uint8_t> ours = ReadBytes(image, uint64_t{pointers.loadSector} * 2048 + 8, 56);
  ASSERT_EQ(expected.size(), 56u);
  EXPECT_EQ(Word(expected, 4), theirs.loadSector);
  for (int index = 0; index < 4; ++index) expected[4 + index] = static_cast<uint8_t>(pointers.loadSector >> (8 * index));
  EXPECT_EQ(ours, expected);

  ExpectBootsToTheLine(image);
}

// The catalogue named as mkisofs-style tools name it: every reader of the ISO side finds a file
// of 2048 bytes at the catalogue's sector, holding the catalogue, while the UDF side keeps
// exactly the source folder's files.
TEST_F(BootImageTest, BootCatalogueIsListedInTheIsoSideUnderItsPath) {
  const fs::path tree = Work() / "tree";
  MakeIsolinuxTree(tree);
  const fs::path image = Work() / "bridge.udf";
  const CommandResult made = Udfgen("--iso-bridge --rock-ridge --boot-image isolinux/isolinux.bin --boot-load-size 4 "
                                    "--boot-info-table --boot-catalog isolinux/boot.cat " + ShellQuote(tree) + " -o " +
                                    ShellQuote(image));
  ASSERT_EQ(made.exitCode, 0) << made.output;
  const CommandResult extracted = Extract7z(image, Work() / "by7z");
  ASSERT_EQ(extracted.exitCode, 0) << extracted.output;
  const CommandResult udfSide = DiffFolders(tree, Work() / "by7z");
  EXPECT_EQ(udfSide.exitCode, 0) << udfSide.output;

  const BootPointers pointers = ReadBootPointers(image);
  ASSERT_NE(pointers.catalogue, 0u);
  const std::vector<uint8_t> catalogue = ReadBytes(image, uint64_t{pointers.catalogue} * 2048, 2048);
  // xorriso takes the record that points at the catalogue for the catalogue's name.
  const CommandResult report = RunCommand("xorriso -indev " + ShellQuote(image) + " -report_el_torito plain 2>&1");
  EXPECT_NE(report.output.find("El Torito catalog  : " + std::to_string(pointers.catalogue) + "  1\n"), std::string::npos)
      << report.output;
  EXPECT_NE(report.output.find("El Torito cat path : /isolinux/boot.cat\n"), std::string::npos) << report.output;
  EXPECT_TRUE(std::regex_search(report.output, std::regex("boot img : +1 +BIOS +y +none .*\n"))) << report.output;

  // Both names of the record lead to the catalogue's bytes.
  for (const char* extract : {"-x '/ISOLINUX/BOOT.CAT;1'", "-J -x '/isolinux/boot.cat;1'"}) {
    const CommandResult bytes = RunCommand("isoinfo -i " + ShellQuote(image) + " " + extract + " | od -An -v -tx1");
    const CommandResult expected = RunCommand("dd if=" + ShellQuote(image) + " bs=2048 skip=" +
                                              std::to_string(pointers.catalogue) + " count=1 status=none | od -An -v -tx1");
    EXPECT_EQ(bytes.output, expected.output) << extract;
  }

  // The folder the ISO side must read as: the source with the catalogue beside the loader, at
  // its folder's time (the folder's own time stays as udfgen saw it).
  const fs::path folder = tree / "isolinux";
  const auto folderTime = fs::last_write_time(folder);
  {
    std::ofstream stream(folder / "boot.cat", std::ios::binary);
    stream.write(reinterpret_cast<const char*>(catalogue.data()), static_cast<std::streamsize>(catalogue.size()));
  }
  fs::permissions(folder / "boot.cat", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::last_write_time(folder / "boot.cat", folderTime);
  fs::last_write_time(folder, folderTime);
  const std::string source = ShellQuote(tree), img = ShellQuote(image);
  const std::string sizes = Listing(kListing, "folder-sizes " + source);
  // pycdlib reads the path tables too and refuses an image whose tables and directories differ.
  EXPECT_EQ(Listing(kIsoSideListing, "pycdlib " + img + " rr"), Listing(kListing, "folder " + source));
  EXPECT_EQ(Listing(kListing, "isoinfo " + img + " -R"), sizes);
  EXPECT_EQ(Listing(kListing, "xorriso " + img), sizes);
  EXPECT_EQ(Listing(kListing, "bsdtar " + img), sizes);
  if (std::optional<CommandResult> expected = KernelRead(tree)) {
    const std::optional<CommandResult> iso = KernelRead(image, "iso9660");
    ASSERT_TRUE(iso);
    EXPECT_EQ(std::regex_replace(iso->output, std::regex("ISOFS: [^\n]*\n"), ""), expected->output);
  }
  ExpectBootsToTheLine(image);
}

struct RefusedCatalogue {
  const char* arguments;
  const char* says;
};

// Each refusal comes before any image is made, and names what is wrong.
TEST_F(BootImageTest, BootCatalogueNamesThatCannotBeListedAreRefused) {
  const fs::path tree = Work() / "tree";
  MakeIsolinuxTree(tree);
  WriteFile(tree / "docs" / "BOOT.CAT", "a file of the catalogue's ISO 9660 name\n");
  const std::string boot = "--iso-bridge --boot-image isolinux/isolinux.bin ";
  const RefusedCatalogue cases[] = {
      {"--iso-bridge --boot-catalog isolinux/boot.cat", "--boot-catalog: needs --boot-image"},
      {"--boot-catalog missing/boot.cat", "its folder is not in the source folder"},
      {"--boot-catalog docs/readme.txt/boot.cat", "its folder is not in the source folder"},
      {"--boot-catalog isolinux/isolinux.cfg", "clashes with isolinux/isolinux.cfg"},
      {"--boot-catalog docs/boot.cat", "clashes with docs/BOOT.CAT"},
      {"--boot-catalog isolinux", "clashes with isolinux"},
      {"--boot-catalog /isolinux/boot.cat", "not a path inside the image"},
      {"--boot-catalog isolinux/../boot.cat", "not a path inside the image"},
      {"--boot-catalog isolinux//boot.cat", "not a path inside the image"},
      {"--boot-catalog isolinux/", "not a path inside the image"},
  };
  for (const RefusedCatalogue& refused : cases) {
    SCOPED_TRACE(refused.arguments);
    const fs::path image = Work() / "refused.udf";
    const std::string arguments = std::string(refused.arguments).rfind("--iso-bridge", 0) == 0 ? refused.arguments
                                                                                               : boot + refused.arguments;
    const CommandResult made = Udfgen(arguments + " " + ShellQuote(tree) + " -o " + ShellQuote(image));
    EXPECT_NE(made.exitCode, 0) << made.output;
    EXPECT_NE(made.output.find(refused.says), std::string::npos) << made.output;
    EXPECT_FALSE(fs::exists(image));
  }
}

struct EmulatedDisk {
  const char* emulation;
  // mkfs.fat's FAT size and cluster options and block count (KiB), and what xorriso calls the
  // emulation.
  const char* fatOptions;
  const char* kibibytes;
  const char* reported;
};

// syslinux installed in a FAT file system, booted as an emulated floppy, or as the one partition
// of a synthetic hard disk through the master boot record udfgen gives it.
TEST_F(BootImageTest, SyslinuxBootsFromAnEmulatedFloppyAndHardDisk) {
  const EmulatedDisk disks[] = {{"floppy", "-F 12", "1440", "fd1.4"}, {"hard-disk", "-F 16 -s 2", "8192", "hd"}};
  for (const EmulatedDisk& disk : disks) {
    SCOPED_TRACE(disk.emulation);
    const fs::path tree = Work() / disk.emulation / "tree";
    WriteFile(tree / "readme.txt", "beside the boot image\n");
    const fs::path fat = Work() / disk.emulation / "fat.img";
    const fs::path config = Work() / disk.emulation / "syslinux.cfg";
    WriteFile(config, LoaderConfig());
    std::string commands = std::string("mkfs.fat ") + disk.fatOptions + " -C " + ShellQuote(fat) + " " + disk.kibibytes + " >/dev/null && syslinux --install " +
                           ShellQuote(fat) + " && mcopy -i " + ShellQuote(fat) + " " + ShellQuote(config);
    for (const char* module : {"libcom32.c32", "reboot.c32"}) commands += " " + ShellQuote(kSyslinuxModules / module);
    const CommandResult prepared = RunCommand(commands + " ::/ 2>&1");
    if (prepared.exitCode == 127) GTEST_SKIP() << "dosfstools, syslinux or mtools are missing: " << prepared.output;
    ASSERT_EQ(prepared.exitCode, 0) << prepared.output;
    const fs::path image = Work() / disk.emulation / "image.udf";
    const CommandResult made = Udfgen(std::string("--iso-bridge --boot-image ") + ShellQuote(fat) + " --boot-emulation " +
                                      disk.emulation + " " + ShellQuote(tree) + " -o " + ShellQuote(image));
    ASSERT_EQ(made.exitCode, 0) << made.output;
    const CommandResult report = RunCommand("xorriso -indev " + ShellQuote(image) + " -report_el_torito plain 2>&1");
    EXPECT_TRUE(std::regex_search(report.output, std::regex(std::string("boot img : +1 +BIOS +y +") + disk.reported + " ")))
        << report.output;
    ExpectBootsToTheLine(image);
  }
}

}  // namespace
