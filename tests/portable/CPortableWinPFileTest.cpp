/*
 * Checks the buffered file class, its temporary variant and the CPortableFile wrapper around plain
 * files. The first half covers rules of behaviour: how modes, origins and null arguments are
 * answered, and what Open, Close and Clone do with the descriptor and the position. The second
 * half moves data in many chunk sizes or at scattered offsets and compares it with bytes read or
 * written independently, or with a model in memory. Files are closed before their content on disk
 * is compared, because written bytes may still be held back until then.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/SystemError.h"
#include "portable/CPortableFile.h"
#include "portable/CPortableWinPFile.h"
#include "portable/CPortableWinPTmpPFile.h"
#include "support/TemporaryFolder.h"

namespace {

using namespace platform;

// The index / 251 term keeps blocks of 256 bytes from being alike, so data that lands in the wrong
// place is noticed.
std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t index = 0; index < size; ++index) {
    bytes[index] = static_cast<char>(index * 131 + index / 251 + 7);
  }
  return bytes;
}

class CPortableWinPFileTest : public ::testing::Test {
 protected:
  std::wstring Wide(const wchar_t* name) const { return m_folder.WideFile(name); }
  std::string Native(const char* name) const { return m_folder.File(name); }

  TemporaryFolder m_folder;
};

// The refusal sticks to the object: Open, a seek that moves nothing and GetLastError all give the
// same error, and no file is created along the way.
TEST_F(CPortableWinPFileTest, UnknownModesAreRefusedAtOpening) {
  for (uint32_t mode : {0u, 4u, 7u, 0xFFFFFFFFu}) {
    CPortableWinPFile file(Wide(L"f").c_str(), mode, nullptr);
    EXPECT_EQ(file.Open(mode), kErrorAccessDenied) << mode;
    EXPECT_EQ(file.Seek(kSeekNone, 0), kErrorAccessDenied) << mode;
    EXPECT_EQ(file.GetLastError(), kErrorAccessDenied) << mode;
  }
  EXPECT_FALSE(FileExists(Native("f")));
}

TEST_F(CPortableWinPFileTest, OriginsBeyondCurrentAnswerInvalidFunction) {
  WriteFileBytes(Native("f"), "0123456789");
  CPortableWinPFile file(Wide(L"f").c_str(), kWinOpenRead, nullptr);
  ASSERT_EQ(file.Seek(kSeekBegin, 4), 0u);
  EXPECT_EQ(file.Seek(7, 0), kErrorInvalidFunction);
  // A bad origin is an argument error, answered by that call alone. It does not become the file's
  // last error and leaves the position at 4.
  EXPECT_EQ(file.GetLastError(), 0u);
  uint64_t position = 0;
  EXPECT_EQ(file.GetPosition(&position), 0u);
  EXPECT_EQ(position, 4u);
  // A null position is accepted here, unlike in CPortableUnBufWinPFile.
  EXPECT_EQ(file.GetPosition(nullptr), 0u);
}

TEST_F(CPortableWinPFileTest, NullBuffersAndCountsAreRefused) {
  WriteFileBytes(Native("f"), "abc");
  CPortableWinPFile file(Wide(L"f").c_str(), kWinOpenReadWrite, nullptr);
  char buffer[4];
  uint32_t count = 0;
  EXPECT_EQ(file.Read(nullptr, 4, &count), kFileErrorUnsupported);
  EXPECT_EQ(file.Read(buffer, 4, nullptr), kFileErrorUnsupported);
  EXPECT_EQ(file.Write(nullptr, 4, &count), kFileErrorUnsupported);
  EXPECT_EQ(file.Write("abcd", 4, nullptr), kFileErrorUnsupported);
  file.Close();
  // None of the refused writes may have reached the file; "abcd" would show here.
  EXPECT_EQ(ReadFileBytes(Native("f")), "abc");
}

TEST_F(CPortableWinPFileTest, ReopeningInTheSameModeKeepsTheHandle) {
  WriteFileBytes(Native("f"), "0123456789");
  CPortableWinPFile file(Wide(L"f").c_str(), kWinOpenRead, nullptr);
  ASSERT_EQ(file.Seek(kSeekBegin, 6), 0u);
  // Counted after the seek has opened the file, so an equal count later means one descriptor is
  // still held.
  int descriptors = OpenDescriptorCount();
  EXPECT_EQ(file.Open(kWinOpenRead), 0u);
  uint64_t position = 0;
  EXPECT_EQ(file.GetPosition(&position), 0u);
  EXPECT_EQ(position, 6u);
  // Another mode replaces the handle: the count stays the same because the old descriptor is
  // closed, and the position starts again at 0. Callers that change the mode must seek again.
  EXPECT_EQ(file.Open(kWinOpenReadWrite), 0u);
  EXPECT_EQ(OpenDescriptorCount(), descriptors);
  EXPECT_EQ(file.GetPosition(&position), 0u);
  EXPECT_EQ(position, 0u);
}

TEST_F(CPortableWinPFileTest, CloseOfAClosedFileAnswersZero) {
  CPortableWinPFile file(Wide(L"f").c_str(), kWinOpenReadWrite, nullptr);
  EXPECT_EQ(file.Close(), 0u);
  uint32_t written = 0;
  // Writing after Close opens the file again by itself. Of the two closes that follow, the second
  // finds nothing open and still answers 0.
  ASSERT_EQ(file.Write("x", 1, &written), 0u);
  EXPECT_EQ(file.Close(), 0u);
  EXPECT_EQ(file.Close(), 0u);
}

TEST_F(CPortableWinPFileTest, CloneIsClosedAndKeepsPathAndMode) {
  WriteFileBytes(Native("f"), "abc");
  CPortableWinPFile file(Wide(L"f").c_str(), kWinOpenRead, nullptr);
  int descriptors = OpenDescriptorCount();
  std::unique_ptr<PFile> clone(file.Clone());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(OpenDescriptorCount(), descriptors);
  EXPECT_EQ(std::wstring(clone->GetPath()), Wide(L"f"));
  uint32_t written = 0;
  // The clone opens itself on first use, with the read mode it took over; had it lost the mode,
  // this write could have succeeded.
  EXPECT_EQ(clone->Write("x", 1, &written), kErrorAccessDenied);
}

TEST_F(CPortableWinPFileTest, TemporaryFileIsRemovedWhenDestroyed) {
  {
    CPortableWinPTmpPFile file(Wide(L"tmp").c_str(), kWinOpenWrite);
    uint32_t written = 0;
    ASSERT_EQ(file.Write("data", 4, &written), 0u);
    EXPECT_TRUE(FileExists(Native("tmp")));
  }
  EXPECT_FALSE(FileExists(Native("tmp")));
  WriteFileBytes(Native("idle"), "x");
  { CPortableWinPTmpPFile file(Wide(L"idle").c_str(), kWinOpenRead); }
  // This file existed beforehand and was never read or written through the object, yet it is
  // removed. Naming a path in a CPortableWinPTmpPFile is enough to lose the file there.
  EXPECT_FALSE(FileExists(Native("idle")));
}

// The letter is taken from the path text alone, so the files need not exist. Its case is kept, as
// "z:" gives z, and a path without a drive leaves kind unknown and the letter 0.
TEST_F(CPortableWinPFileTest, VolumeLetterComesFromADriveComponent) {
  struct Case {
    std::wstring path;
    uint32_t kind;
    char16_t letter;
  } cases[] = {
      {L"C:/dir/file", VolumeInfoRecord::kDriveLetterKnown, u'C'},
      {L"z:", VolumeInfoRecord::kDriveLetterKnown, u'z'},
      {Wide(L"f"), VolumeInfoRecord::kUnknown, 0},
      {L"relative", VolumeInfoRecord::kUnknown, 0},
      {L"", VolumeInfoRecord::kUnknown, 0},
  };
  for (const Case& c : cases) {
    CPortableWinPFile file(c.path.c_str(), kWinOpenRead, nullptr);
    VolumeInfoRecord volume = file.GetVolumeInfo();
    EXPECT_EQ(volume.kind, c.kind);
    EXPECT_EQ(volume.letter, c.letter);
  }
}

// Chunk sizes on both sides of the page and large-block sizes the system buffers in.
const uint32_t kChunkSizes[] = {1, 7, 511, 4095, 4096, 4097, 65535, 65536, 65537, 200000};
// Two large blocks and 777 bytes, 131849 in all, so that chunks of 65536 end with a short one:
// 65536, 65536, 777.
constexpr size_t kPatternSize = 2 * 65536 + 777;

TEST_F(CPortableWinPFileTest, WrittenChunksMatchAPlainRead) {
  const std::string pattern = Pattern(kPatternSize);
  for (uint32_t chunk : kChunkSizes) {
    SCOPED_TRACE(chunk);
    CPortableFile file(Wide(L"f").c_str(), kPortableOpenWrite);
    for (size_t offset = 0; offset < pattern.size(); offset += chunk) {
      // The last chunk is cut to what is left; passing the full size would read past the pattern.
      auto length = static_cast<uint32_t>(std::min<size_t>(chunk, pattern.size() - offset));
      uint32_t written = 0;
      ASSERT_EQ(file.Write(pattern.data() + offset, length, &written), 0u);
      ASSERT_EQ(written, length);
    }
    uint64_t size = 0;
    EXPECT_EQ(file.GetSize(&size), 0u);
    EXPECT_EQ(size, pattern.size());
    ASSERT_EQ(file.Close(), 0u);
    EXPECT_TRUE(ReadFileBytes(Native("f")) == pattern);
  }
}

TEST_F(CPortableWinPFileTest, ReadChunksMatchAPlainWrite) {
  const std::string pattern = Pattern(kPatternSize);
  WriteFileBytes(Native("f"), pattern);
  for (uint32_t chunk : kChunkSizes) {
    SCOPED_TRACE(chunk);
    CPortableFile file(Wide(L"f").c_str(), kPortableOpenRead);
    std::string readBack;
    std::vector<char> buffer(chunk);
    uint32_t count = 0;
    do {
      ASSERT_EQ(file.Read(buffer.data(), chunk, &count), 0u);
      // Appended before the loop condition is tested, because the last, short read still carries
      // data. With chunks of 1 no read is short, and the loop ends on a count of 0 instead.
      readBack.append(buffer.data(), count);
    } while (count == chunk);
    EXPECT_TRUE(readBack == pattern);
    // Reading again at the end must stay a success with no bytes, not turn into an error.
    EXPECT_EQ(file.Read(buffer.data(), chunk, &count), 0u);
    EXPECT_EQ(count, 0u);
  }
}

TEST_F(CPortableWinPFileTest, RandomAccessAgreesWithAModel) {
  std::string model = Pattern(3 * 4096 + 100);
  WriteFileBytes(Native("f"), model);
  struct Transfer {
    bool write;
    uint64_t offset;
    uint32_t length;
  } transfers[] = {
      {true, 4090, 12},    {false, 4000, 200},  {true, 0, 1},        {true, 8191, 2},
      {false, 8180, 30},   {true, 12290, 100},  {false, 12200, 400}, {true, 13000, 5},
      {false, 12380, 700}, {false, 20000, 10},  {true, 1, 4096},     {false, 0, 14000},
  };
  CPortableFile file(Wide(L"f").c_str(), kPortableOpenReadWrite);
  // Starts 4000 bytes into the pattern, so a write at 0 stores other bytes than the file already
  // holds there. The 4192 bytes left cover the longest write of 4096.
  const std::string source = Pattern(8192).substr(4000);
  for (const Transfer& t : transfers) {
    SCOPED_TRACE(testing::Message() << (t.write ? "write " : "read ") << t.offset << "+"
                                    << t.length);
    ASSERT_EQ(file.Seek(kSeekBegin, static_cast<int64_t>(t.offset)), 0u);
    uint32_t count = 0;
    if (t.write) {
      ASSERT_EQ(file.Write(source.data(), t.length, &count), 0u);
      if (model.size() < t.offset) model.resize(t.offset, '\0');
      // Replaces only what exists and inserts the full length, so the model grows when a write
      // passes its end. The write of 100 at 12290 replaces 98 bytes of 12388 and leaves 12390. The
      // resize above fills a gap with zeros first, as for the write at 13000.
      model.replace(t.offset, std::min<size_t>(t.length, model.size() - t.offset), source, 0,
                    t.length);
    } else {
      std::vector<char> buffer(t.length);
      ASSERT_EQ(file.Read(buffer.data(), t.length, &count), 0u);
      std::string expected = t.offset < model.size() ? model.substr(t.offset, t.length) : "";
      // Reads across the end are short: 700 bytes at 12380 give 625, because the file then ends at
      // 13005.
      EXPECT_EQ(count, expected.size());
      EXPECT_TRUE(std::string(buffer.data(), count) == expected);
    }
  }
  file.Close();
  EXPECT_TRUE(ReadFileBytes(Native("f")) == model);
}

}  // namespace
