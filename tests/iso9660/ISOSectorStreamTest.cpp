#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "iso9660/CISOTransferItem.h"
#include "support/ImageReaders.h"
#include "support/IsoFolderCompilation.h"
#include "support/IsoImageRun.h"
#include "support/TemporaryFolder.h"
#include "udfgen/CDummyProgress.h"
#include "vexaerr/ReferenceEdc.h"
#include "vexaerr/ReferenceSectorCheck.h"

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& path, size_t size) {
  std::ofstream out(path, std::ios::binary);
  for (size_t offset = 0; offset < size; ++offset) out.put(static_cast<char>(offset % 251 + 1));
}

uint8_t Submode(const std::vector<uint8_t>& stream, uint32_t sector) { return stream[sector * 2336u + 2]; }

// Every 2336-byte body carries its sub-header twice and the EDC of its first 2056 bytes; the
// sub-headers follow the plan: descriptors, the terminator and the last sector of every
// directory and path table group end records, each file's last sector ends the file.
TEST(ISOSectorStreamTest, XABodiesCarryTheirEdcAndThePlannedSubHeaders) {
  TemporaryFolder temporary;
  const fs::path folder = fs::path(temporary.Path()) / "tree";
  fs::create_directories(folder / "sub");
  WriteFile(folder / "one.bin", 1);
  WriteFile(folder / "three.bin", 3 * 2048 + 5);
  WriteFile(folder / "sub" / "two.bin", 4096);
  IsoFolderCompilation compilation(folder, {true, true, true});
  CISOTransferItem item;
  CDummyProgress progress;
  ASSERT_EQ(item.Init(&progress, &compilation, nullptr), 0);
  EXPECT_EQ(item.GetStreamSectorSize(), 2336u);
  TrackInfoRecord record{};
  item.GetTrackInfo(&record);
  EXPECT_EQ(record.Mode, TRM_DATA_MODE2_2336);
  const std::string path = temporary.File("stream.bin");
  ASSERT_EQ(StreamImageToFile(item, path), static_cast<int64_t>(item.GetImageSize() / 2048 * 2336));
  const std::string bytes = ReadFileBytes(path);
  const std::vector<uint8_t> stream(bytes.begin(), bytes.end());
  const uint32_t sectors = static_cast<uint32_t>(stream.size() / 2336);
  for (uint32_t sector = 0; sector < sectors; ++sector) {
    const uint8_t* body = &stream[sector * 2336u];
    ASSERT_EQ(std::vector<uint8_t>(body, body + 4), std::vector<uint8_t>(body + 4, body + 8)) << sector;
    const uint32_t stored = body[2056] | body[2057] << 8 | body[2058] << 16 | uint32_t{body[2059]} << 24;
    ASSERT_EQ(ReferenceEdc(body, 2056), stored) << sector;
  }
  EXPECT_EQ(Submode(stream, 15), 0x08);
  EXPECT_EQ(Submode(stream, 16), 0x09);  // primary descriptor
  EXPECT_EQ(Submode(stream, 17), 0x09);  // Joliet descriptor
  EXPECT_EQ(Submode(stream, 18), 0x89);  // terminator
  EXPECT_EQ(stream[18 * 2336u + 8], 0xFF);
  for (uint32_t end : {item.GetPathTableLStart(), item.GetPathTableMStart(), item.GetJolietDirectoryStart(),
                       item.GetJolietPathTableLStart(), item.GetJolietPathTableMStart(), item.GetMetaDataEnd()}) {
    EXPECT_EQ(Submode(stream, end - 1), 0x89) << end;
  }
  for (IsoFolderItem* file : compilation.Files()) {
    const uint32_t start = file->GetStartSector();
    const uint32_t count = static_cast<uint32_t>((file->GetDataSize() + 2047) / 2048);
    for (uint32_t sector = start; sector + 1 < start + count; ++sector) EXPECT_EQ(Submode(stream, sector), 0x08);
    EXPECT_EQ(Submode(stream, start + count - 1), 0x88) << file->Utf8Name();
  }
  // The padding behind the data carries zero sub-headers.
  EXPECT_EQ(std::vector<uint8_t>(stream.end() - 2336, stream.end() - 2328), std::vector<uint8_t>(8, 0));
}

// File data in an XA stream: a file of 2048-byte data becomes bodies that pass the independent
// EDC and P/Q check, read in chunks across its 100 sectors with the sub-headers of its own
// sectors; a file of Form 2 sectors goes out as it is, its own sub-headers included.
TEST(ISOSectorStreamTest, XAFileDataIsCheckedBodiesOrForm2SectorsAsTheyAre) {
  TemporaryFolder temporary;
  const fs::path folder = fs::path(temporary.Path()) / "tree";
  fs::create_directories(folder);
  WriteFile(folder / "hundred.bin", 100 * 2048);
  std::string form2(5 * 2336, '\0');
  for (size_t index = 0; index < form2.size(); ++index) form2[index] = static_cast<char>(index * 7 + index / 2336);
  for (size_t sector = 0; sector < 5; ++sector) {
    const char subHeader[] = {1, 0, sector == 4 ? '\xE4' : '\x64', 0};
    for (size_t copy = 0; copy < 2; ++copy) std::memcpy(&form2[sector * 2336 + copy * 4], subHeader, 4);
  }
  WriteFileBytes((folder / "video.dat").string(), form2);
  IsoFolderCompilation compilation(folder, {false, false, true});
  for (IsoFolderItem* file : compilation.Files()) file->form2 = file->Utf8Name() == "video.dat";
  CISOTransferItem item;
  CDummyProgress progress;
  ASSERT_EQ(item.Init(&progress, &compilation, nullptr), 0);
  const std::string path = temporary.File("stream.bin");
  ASSERT_EQ(StreamImageToFile(item, path), static_cast<int64_t>(item.GetImageSize() / 2048 * 2336));
  const std::string stream = ReadFileBytes(path);
  for (IsoFolderItem* file : compilation.Files()) {
    SCOPED_TRACE(file->Utf8Name());
    const uint32_t start = file->GetStartSector();
    if (file->form2) {
      EXPECT_EQ(file->GetDataSize(), 5 * 2048);
      EXPECT_EQ(stream.substr(start * 2336u, form2.size()), form2);
      continue;
    }
    const std::string source = ReadFileBytes(file->SourcePath().string());
    for (uint32_t sector = 0; sector < 100; ++sector) {
      ReferenceBody body;
      std::memcpy(body.data(), stream.data() + (start + sector) * 2336u, body.size());
      ASSERT_TRUE(CheckBody(body).IsValid()) << sector;
      ASSERT_EQ(body[2], sector == 99 ? 0x88 : 0x08) << sector;
      ASSERT_EQ(std::string(reinterpret_cast<const char*>(body.data()) + 8, 2048), source.substr(sector * 2048u, 2048))
          << sector;
    }
  }
}

// A file of 4 GiB + 1 byte is recorded in two extents, the first flagged as continued, and the
// readers see one file of that size. The source is sparse and so is the
// image, so that no disk space goes to its zeros.
TEST(ISOSectorStreamTest, AFileOf4GiBAndOneByteIsRecordedInTwoExtents) {
  TemporaryFolder temporary;
  const fs::path folder = fs::path(temporary.Path()) / "tree";
  fs::create_directories(folder);
  constexpr int64_t kSize = (int64_t{1} << 32) + 1;
  {
    const int file = ::open((folder / "big.bin").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(file, 0);
    ASSERT_EQ(::pwrite(file, "x", 1, kSize - 1), 1);
    ::close(file);
  }
  WriteFile(folder / "after.txt", 10);
  IsoFolderCompilation compilation(folder, {true, true});
  CISOTransferItem item;
  CDummyProgress progress;
  ASSERT_EQ(item.Init(&progress, &compilation, nullptr), 0);
  const std::string image = temporary.File("big.iso");
  ASSERT_GT(StreamImageToFile(item, image), kSize);

  const CommandResult isoinfo = RunCommand("isoinfo -l -i " + ShellQuote(image));
  EXPECT_NE(isoinfo.output.find("4294965248"), std::string::npos) << isoinfo.output;
  EXPECT_NE(isoinfo.output.find("  2049 "), std::string::npos) << isoinfo.output;
  const CommandResult xorriso = RunCommand("xorriso -indev " + ShellQuote(image) + " -find /big.bin -exec lsdl");
  EXPECT_NE(xorriso.output.find(" 4294967297 "), std::string::npos) << xorriso.output;
  const CommandResult bsdtar = RunCommand("bsdtar -tvf " + ShellQuote(image));
  EXPECT_NE(bsdtar.output.find(" 4294967297 "), std::string::npos) << bsdtar.output;
  // pycdlib joins the extents: the file's last byte is the one written at 4 GiB.
  // xorriso joins the extents: the byte written at 4 GiB comes back from the second one.
  const std::string tail = temporary.File("tail.bin");
  const CommandResult cut = RunCommand("xorriso -osirrox on -indev " + ShellQuote(image) +
                                       " -extract_cut /big.bin 4294967295 2 " + ShellQuote(tail));
  EXPECT_EQ(ReadFileBytes(tail), std::string("\0x", 2)) << cut.output;
  // pycdlib opens such a file as its first extent alone.
  const CommandResult pycdlib = RunCommand("/usr/bin/python3 " + ShellQuote(std::string(UDFGEN_SOURCE_DIR) +
                                            "/tests/iso9660/pycdlib_bytes_at.py") + " " + ShellQuote(image) +
                                            " '/BIG.BIN;1' 4294965246:2");
  EXPECT_EQ(pycdlib.output, "4294965248\n0000\n");
  // The kernel reads such files too, but hashing 4 GiB in its user-mode machine takes over a
  // minute: too slow for the suite.
}

}  // namespace
