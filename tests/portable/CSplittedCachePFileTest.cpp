#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/PathEncoding.h"
#include "platform/SystemError.h"
#include "portable/CSplittedCachePFile.h"
#include "portable/FormatWideString.h"
#include "portable/TempFolders.h"
#include "support/TemporaryFolder.h"

namespace {

using namespace platform;

constexpr uint64_t kPart = 2 * 0x20000;

std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  std::mt19937 generator(42);
  for (char& byte : bytes) byte = static_cast<char>(generator());
  return bytes;
}

std::string Narrow(const std::wstring& wide) { return *PathToUtf8(wide); }

uint64_t SizeOnDisk(const std::wstring& path) {
  struct stat status;
  return stat(Narrow(path).c_str(), &status) == 0 ? static_cast<uint64_t>(status.st_size) : ~0ull;
}

std::string ReadRange(PFile& file, uint64_t offset, uint32_t length, uint32_t expectedAnswer = 0) {
  EXPECT_EQ(file.Seek(kSeekBegin, static_cast<int64_t>(offset)), 0u);
  std::string buffer(length, '\x55');
  uint32_t count = 0;
  EXPECT_EQ(file.Read(buffer.data(), length, &count), expectedAnswer);
  return buffer;
}

class CSplittedCachePFileTest : public ::testing::Test {
 protected:
  std::wstring Base() const { return m_folder.WideFile(L"cache"); }

  TemporaryFolder m_folder;
};

TEST_F(CSplittedCachePFileTest, PartsAreNamedAfterTheBaseWithThreeDigitsAtLeast) {
  CSplittedCachePFile cache(Base().c_str(), true, kPart);
  const std::pair<uint32_t, std::wstring> cases[] = {
      {0, L""}, {1, L".001"}, {2, L".002"}, {42, L".042"}, {999, L".999"}, {1000, L".1000"}};
  for (const auto& [index, suffix] : cases) EXPECT_EQ(cache.GetPartName(index), Base() + suffix);
}

TEST_F(CSplittedCachePFileTest, PartSizeIsWholeTransferUnitsWithinTheVolumeLimit) {
  const std::pair<uint64_t, uint64_t> cases[] = {
      {kPart, kPart},
      {kPart + 1000, kPart},
      {0xFFFFFFFF, 0xFFFE0000},  // the FAT limit: a last sector at 4 GiB would not fit
      {100, 0x20000},
      {0, 0x7FFFFFFFFFFE0000},  // this volume's own limit
  };
  for (const auto& [asked, partSize] : cases) {
    CSplittedCachePFile cache(Base().c_str(), true, asked);
    ASSERT_EQ(cache.GetLastError(), 0u);
    EXPECT_EQ(cache.GetPartSize(), partSize) << asked;
    EXPECT_EQ(cache.Delete(), 0u);
  }
}

// The logical stream written in uneven pieces lands in the parts in order, and reads that cross
// part boundaries join the bytes of both.
TEST_F(CSplittedCachePFileTest, PartsConcatenatedAreTheLogicalStream) {
  const std::string stream = Pattern(2 * kPart + kPart / 2 + 77);
  CSplittedCachePFile cache(Base().c_str(), true, kPart);
  ASSERT_EQ(cache.GetLastError(), 0u);
  size_t done = 0;
  for (uint32_t piece = 1; done < stream.size(); piece = piece * 3 + 511) {
    uint32_t length = static_cast<uint32_t>(std::min<size_t>(piece, stream.size() - done));
    uint32_t written = 0;
    ASSERT_EQ(cache.Write(stream.data() + done, length, &written), 0u);
    ASSERT_EQ(written, length);
    done += length;
  }
  EXPECT_EQ(cache.GetPartCount(), 3u);
  uint64_t size = 0;
  EXPECT_EQ(cache.GetSize(&size), 0u);
  EXPECT_EQ(size, stream.size());
  struct Range {
    uint64_t offset;
    uint32_t length;
  };
  for (Range r : {Range{kPart - 10, 20}, Range{0, static_cast<uint32_t>(stream.size())},
                  Range{kPart - 1, static_cast<uint32_t>(kPart + 2)}, Range{2 * kPart, 1}}) {
    SCOPED_TRACE(r.offset);
    EXPECT_TRUE(ReadRange(cache, r.offset, r.length) == stream.substr(r.offset, r.length));
  }
  // Past the stored data: what exists, then zeros, and the answer 1.
  std::string tail = ReadRange(cache, stream.size() - 5, 20, 1);
  EXPECT_TRUE(tail == stream.substr(stream.size() - 5) + std::string(15, '\0'));
  EXPECT_EQ(cache.Close(), 0u);
  std::string concatenated;
  for (uint32_t index = 0; index < 3; ++index) {
    concatenated += ReadFileBytes(Narrow(cache.GetPartName(index)));
  }
  EXPECT_TRUE(concatenated == stream);

  CSplittedCachePFile opened(Base().c_str(), false);
  ASSERT_EQ(opened.GetLastError(), 0u);
  EXPECT_EQ(opened.GetPartCount(), 3u);
  EXPECT_EQ(opened.GetPartSize(), kPart);
  EXPECT_TRUE(ReadRange(opened, kPart - 3, 6) == stream.substr(kPart - 3, 6));
  uint32_t count = 0;
  EXPECT_EQ(opened.Write("x", 1, &count), kFileErrorUnsupported);
  EXPECT_EQ(opened.Truncate(), kFileErrorUnsupported);
}

TEST_F(CSplittedCachePFileTest, SeekAndTruncateGrowAndCutTheParts) {
  CSplittedCachePFile cache(Base().c_str(), true, kPart);
  ASSERT_EQ(cache.Seek(kSeekBegin, 2 * kPart + kPart / 2), 0u);
  ASSERT_EQ(cache.Truncate(), 0u);
  EXPECT_EQ(SizeOnDisk(cache.GetPartName(0)), kPart);
  EXPECT_EQ(SizeOnDisk(cache.GetPartName(1)), kPart);
  EXPECT_EQ(SizeOnDisk(cache.GetPartName(2)), kPart / 2);
  EXPECT_TRUE(ReadRange(cache, kPart - 2, 4) == std::string(4, '\0'));
  uint32_t written = 0;
  ASSERT_EQ(cache.Seek(kSeekEnd, -3), 0u);
  ASSERT_EQ(cache.Write("end", 3, &written), 0u);
  EXPECT_EQ(ReadRange(cache, 2 * kPart + kPart / 2 - 3, 3), "end");

  ASSERT_EQ(cache.Seek(kSeekBegin, 2 * kPart), 0u);
  ASSERT_EQ(cache.Truncate(), 0u);
  EXPECT_EQ(cache.GetPartCount(), 2u);
  EXPECT_FALSE(FileExists(Narrow(cache.GetPartName(2))));
  uint64_t size = 0;
  EXPECT_EQ(cache.GetSize(&size), 0u);
  EXPECT_EQ(size, 2 * kPart);
  EXPECT_EQ(cache.Seek(kSeekNone, 0), kFileErrorUnsupported);
  EXPECT_EQ(cache.Seek(kSeekCurrent, -3 * static_cast<int64_t>(kPart)), kFileErrorUnsupported);
  EXPECT_EQ(cache.Clone(), nullptr);
  EXPECT_EQ(cache.Delete(), 0u);
  EXPECT_FALSE(FileExists(Narrow(Base())));
  EXPECT_FALSE(FileExists(Narrow(cache.GetPartName(1))));
}

TEST_F(CSplittedCachePFileTest, OpeningNeedsAFirstPartWithData) {
  WriteFileBytes(Narrow(Base()), "");
  CSplittedCachePFile empty(Base().c_str(), false);
  EXPECT_EQ(empty.GetLastError(), kFileErrorUnsupported);
  char buffer[4];
  uint32_t count = 0;
  EXPECT_EQ(empty.Read(buffer, sizeof(buffer), &count), 1u);
  CSplittedCachePFile missing(m_folder.WideFile(L"none").c_str(), false);
  EXPECT_EQ(missing.GetLastError(), kErrorFileNotFound);
}

// The cache of a run lives in a folder of its own that no other user can enter, and is gone
// with it.
TEST_F(CSplittedCachePFileTest, ScratchCacheLivesInAPrivateFolderAndLeavesNothing) {
  std::wstring folder = m_folder.WideFile(L"");
  CBasicString<wchar_t> name = MakeTempFileName(folder.c_str(), L"VexaKelvaneTmp");
  ASSERT_GT(name.GetLength(), 0u);
  std::string native = Narrow(name.GetString());
  std::string privateFolder = native.substr(0, native.rfind('/'));
  EXPECT_EQ(privateFolder.substr(0, privateFolder.size() - 6), m_folder.File("VexaKelvaneTmp"));
  struct stat status;
  ASSERT_EQ(stat(privateFolder.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  {
    CSplittedCachePFile cache(name.GetString(), true, kPart);
    ASSERT_EQ(cache.GetLastError(), 0u);
    ASSERT_EQ(cache.Seek(kSeekBegin, kPart + 10), 0u);
    ASSERT_EQ(cache.Truncate(), 0u);
    for (uint32_t index = 0; index < 2; ++index) {
      ASSERT_EQ(stat(Narrow(cache.GetPartName(index)).c_str(), &status), 0);
      EXPECT_EQ(status.st_mode & 0777, 0600u);
    }
    EXPECT_EQ(cache.Delete(), 0u);
  }
  EXPECT_FALSE(FileExists(privateFolder));
  // A second name is another folder; an empty folder name means the current one.
  CBasicString<wchar_t> other = MakeTempFileName(folder.c_str(), L"VexaKelvaneTmp");
  EXPECT_NE(std::wstring(other.GetString()), std::wstring(name.GetString()));
  EXPECT_TRUE(RemoveTempFileFolder(other.GetString()));
  EXPECT_FALSE(RemoveTempFileFolder(m_folder.WideFile(L"x").c_str()));
  EXPECT_TRUE(FileExists(m_folder.Path()));
  EXPECT_EQ(MakeTempFileName(folder.c_str(), L"../escape").GetLength(), 0u);
  EXPECT_EQ(MakeTempFileName(m_folder.WideFile(L"missing/").c_str(), L"p").GetLength(), 0u);
}

// Without names the data stays readable through the open parts, nothing can be added or cut,
// a close keeps the parts, and what later takes a removed name is not this file's to delete.
TEST_F(CSplittedCachePFileTest, WithoutNamesThePartsAreStillReadAndOthersFilesAreLeftAlone) {
  std::wstring folder = m_folder.WideFile(L"");
  CBasicString<wchar_t> name = MakeTempFileName(folder.c_str(), L"cache");
  const std::string native = Narrow(name.GetString());
  const std::string privateFolder = native.substr(0, native.rfind('/'));
  const std::string bytes = Pattern(kPart + 100);
  CSplittedCachePFile cache(name.GetString(), true, kPart);
  uint32_t written = 0;
  ASSERT_EQ(cache.Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written), 0u);
  ASSERT_EQ(cache.GetPartCount(), 2u);
  EXPECT_EQ(cache.RemoveNames(), 0u);
  EXPECT_FALSE(FileExists(native));
  EXPECT_FALSE(FileExists(privateFolder));
  EXPECT_EQ(ReadRange(cache, 0, static_cast<uint32_t>(bytes.size())), bytes);
  EXPECT_EQ(cache.Seek(kSeekBegin, 3 * kPart), kFileErrorUnsupported);
  ASSERT_EQ(cache.Seek(kSeekBegin, 10), 0u);
  EXPECT_EQ(cache.Truncate(), kFileErrorUnsupported);
  // Neither a refused cut nor a close loses what was written.
  EXPECT_EQ(cache.Close(), 0u);
  EXPECT_EQ(ReadRange(cache, 0, static_cast<uint32_t>(bytes.size())), bytes);
  ASSERT_EQ(mkdir(privateFolder.c_str(), 0700), 0);
  const std::string others = Narrow(cache.GetPartName(1));
  WriteFileBytes(others, "another's");
  cache.Delete();
  EXPECT_TRUE(FileExists(others));
}

TEST_F(CSplittedCachePFileTest, PlantedPartNamesAreRefused) {
  CSplittedCachePFile cache(Base().c_str(), true, kPart);
  ASSERT_EQ(symlink(m_folder.File("target").c_str(), Narrow(cache.GetPartName(1)).c_str()), 0);
  EXPECT_EQ(cache.Seek(kSeekBegin, kPart + 1), kFileErrorUnsupported);
  EXPECT_FALSE(FileExists(m_folder.File("target")));
  CSplittedCachePFile again(Base().c_str(), true, kPart);
  EXPECT_EQ(again.GetLastError(), kErrorFileExists);
}

TEST(TempFoldersTest, TemporaryFolderAndFreeSpace) {
  CBasicString<wchar_t> folder = GetTempFolder();
  ASSERT_GT(folder.GetLength(), 0u);
  EXPECT_EQ(folder.GetAt(folder.GetLength() - 1), L'/');
  EXPECT_GT(GetTempFolderFreeSpace(), 0u);
  EXPECT_GT(GetFreeDiskSpace(L"/surely/not/here"), 0u);  // the volume of the nearest folder
  EXPECT_EQ(GetFreeDiskSpace(nullptr), 0u);
}

TEST(FormatWideStringTest, FormatsAndGrowsUpToItsLimit) {
  EXPECT_EQ(FormatWideString(L".%03d", 7), L".007");
  EXPECT_EQ(FormatWideString(L".%03d", 1000), L".1000");
  std::wstring long3000(3000, L'x');
  EXPECT_EQ(FormatWideString(L"%ls", long3000.c_str()), long3000);
  std::wstring long300000(300000, L'x');
  EXPECT_EQ(FormatWideString(L"%ls", long300000.c_str()), kFormatWideStringTooLong);
}

}  // namespace
