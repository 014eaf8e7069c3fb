#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/FileSystemCalls.h"
#include "platform/SystemError.h"
#include "portable/CPortableFile.h"
#include "portable/CPortableInvalidFile.h"
#include "portable/IPortableFileErrorSink.h"
#include "support/TemporaryFolder.h"

namespace {

using namespace platform;

constexpr const char* kMissing = "<missing>";
constexpr const char* kOldContent = "old content";

class CPortableFileTest : public ::testing::Test {
 protected:
  std::wstring Wide(const wchar_t* name) const { return m_folder.WideFile(name); }
  std::string Native(const char* name) const { return m_folder.File(name); }

  // Reads up to 64 bytes; the answer and the bytes the count covers.
  static std::pair<uint32_t, std::string> ReadSome(PFile& file) {
    char buffer[64];
    std::memset(buffer, 0xAA, sizeof(buffer));
    uint32_t count = 0;
    uint32_t answer = file.Read(buffer, sizeof(buffer), &count);
    return {answer, std::string(buffer, count)};
  }

  static uint32_t WriteText(PFile& file, const std::string& text) {
    uint32_t written = 0;
    uint32_t answer = file.Write(text.data(), static_cast<uint32_t>(text.size()), &written);
    if (answer == 0) {
      EXPECT_EQ(written, text.size());
    }
    return answer;
  }

  TemporaryFolder m_folder;
};

struct Outcome {
  uint32_t readAnswer;
  const char* read;
  const char* afterRead;
  uint32_t writeAnswer;
  const char* afterWrite;
};

struct ModeCase {
  uint32_t mode;
  Outcome onExisting;
  Outcome onMissing;
};

constexpr Outcome kRefusedExisting{kErrorAccessDenied, "", kOldContent, kErrorAccessDenied,
                                   kOldContent};
constexpr Outcome kRefusedMissing{kErrorAccessDenied, "", kMissing, kErrorAccessDenied, kMissing};

const ModeCase kModeCases[] = {
    {1, {0, kOldContent, kOldContent, kErrorAccessDenied, kOldContent},
     {kErrorFileNotFound, "", kMissing, kErrorFileNotFound, kMissing}},
    {2, {kErrorAccessDenied, "", "", 0, "new"}, {kErrorAccessDenied, "", "", 0, "new"}},
    {4, {0, kOldContent, kOldContent, 0, "new content"}, {0, "", "", 0, "new"}},
    {0, kRefusedExisting, kRefusedMissing},
    {3, kRefusedExisting, kRefusedMissing},
    {5, kRefusedExisting, kRefusedMissing},
    {6, kRefusedExisting, kRefusedMissing},
    {7, kRefusedExisting, kRefusedMissing},
    {16, kRefusedExisting, kRefusedMissing},
    // Unbuffered files answer a transfer their mode does not allow with kFileErrorUnsupported.
    {8, kRefusedExisting, kRefusedMissing},
    {9, {0, kOldContent, kOldContent, kFileErrorUnsupported, kOldContent},
     {kErrorFileNotFound, "", kMissing, kFileErrorUnsupported, kMissing}},
    {10, {kFileErrorUnsupported, "", "", 0, "new"}, {kFileErrorUnsupported, "", "", 0, "new"}},
    {12, {0, kOldContent, kOldContent, 0, "new content"}, {0, "", "", 0, "new"}},
    {24, kRefusedExisting, kRefusedMissing},
};

TEST_F(CPortableFileTest, OpenModes) {
  for (const ModeCase& c : kModeCases) {
    for (bool existing : {true, false}) {
      const Outcome& expected = existing ? c.onExisting : c.onMissing;
      SCOPED_TRACE(testing::Message() << "mode " << c.mode
                                      << (existing ? " existing" : " missing"));
      auto prepare = [&] {
        std::remove(Native("f").c_str());
        if (existing) WriteFileBytes(Native("f"), kOldContent);
      };
      prepare();
      {
        CPortableFile file(Wide(L"f").c_str(), c.mode);
        auto [answer, bytes] = ReadSome(file);
        EXPECT_EQ(answer, expected.readAnswer);
        EXPECT_EQ(bytes, expected.read);
      }
      EXPECT_EQ(ReadFileBytes(Native("f")), expected.afterRead);
      prepare();
      {
        CPortableFile file(Wide(L"f").c_str(), c.mode);
        EXPECT_EQ(WriteText(file, "new"), expected.writeAnswer);
      }
      EXPECT_EQ(ReadFileBytes(Native("f")), expected.afterWrite);
    }
  }
}

TEST_F(CPortableFileTest, MapsPortableModesToDiskModes) {
  const std::pair<uint32_t, uint32_t> cases[] = {{1, 1}, {2, 2}, {4, 3}, {9, 1}, {10, 2}, {12, 3}, {28, 3},
                                                 {0, 0}, {3, 0}, {5, 0}, {7, 0}, {8, 0}, {16, 0}};
  for (auto [mode, mapped] : cases) EXPECT_EQ(MapPortableOpenMode(mode), mapped) << mode;
}

TEST_F(CPortableFileTest, MissingFileShowsOnlyOnFirstUse) {
  CPortableFile file(Wide(L"missing").c_str(), kPortableOpenRead);
  EXPECT_EQ(file.GetLastError(), 0u);
  char buffer[8];
  std::memset(buffer, 0xAA, sizeof(buffer));
  uint32_t count = 99;
  EXPECT_EQ(file.Read(buffer, sizeof(buffer), &count), kErrorFileNotFound);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(std::string(buffer, sizeof(buffer)), std::string(sizeof(buffer), '\0'));
  EXPECT_EQ(file.GetLastError(), kErrorFileNotFound);
  uint64_t size = 0;
  EXPECT_EQ(file.GetSize(&size), kErrorFileNotFound);
  EXPECT_EQ(file.Truncate(), kErrorFileNotFound);
  EXPECT_EQ(file.Delete(), kErrorFileNotFound);
  EXPECT_FALSE(FileExists(Native("missing")));
}

TEST_F(CPortableFileTest, MissingFolderAnswersTheNotFoundCodes) {
  CPortableFile file(Wide(L"no-folder/f").c_str(), kPortableOpenWrite);
  EXPECT_EQ(WriteText(file, "x"), kErrorFileNotFound);
  WriteFileBytes(Native("plain"), "x");
  CPortableFile underFile(Wide(L"plain/f").c_str(), kPortableOpenWrite);
  EXPECT_EQ(WriteText(underFile, "x"), kErrorPathNotFound);
}

TEST_F(CPortableFileTest, SeekOrigins) {
  struct Case {
    uint32_t origin;
    int64_t offset;
    uint32_t answer;
    uint64_t position;
  } cases[] = {
      {kSeekNone, 50, 0, 10},  {kSeekBegin, 30, 0, 30},  {kSeekBegin, 0, 0, 0},
      {kSeekBegin, -1, kErrorNegativeSeek, 10},          {kSeekEnd, 0, 0, 100},
      {kSeekEnd, -10, 0, 90},  {kSeekEnd, 20, 0, 120},   {kSeekEnd, -101, kErrorNegativeSeek, 10},
      {kSeekCurrent, 5, 0, 15}, {kSeekCurrent, -10, 0, 0},
      {kSeekCurrent, -11, kErrorNegativeSeek, 10},
      {4, 0, kErrorInvalidFunction, 10}, {7, 5, kErrorInvalidFunction, 10},
  };
  WriteFileBytes(Native("f"), std::string(100, 'x'));
  CPortableFile file(Wide(L"f").c_str(), kPortableOpenReadWrite);
  for (const Case& c : cases) {
    ASSERT_EQ(file.Seek(kSeekBegin, 10), 0u);
    EXPECT_EQ(file.Seek(c.origin, c.offset), c.answer) << c.origin << " " << c.offset;
    // A refused origin is no failed system call.
    EXPECT_EQ(file.GetLastError(), c.answer == kErrorNegativeSeek ? c.answer : 0u);
    uint64_t position = 0;
    EXPECT_EQ(file.GetPosition(&position), 0u);
    EXPECT_EQ(position, c.position) << c.origin << " " << c.offset;
  }
}

TEST_F(CPortableFileTest, EveryOriginAnswersTheOpenErrorWhenTheFileCannotOpen) {
  CPortableFile file(Wide(L"missing").c_str(), kPortableOpenRead);
  for (uint32_t origin = 0; origin < 8; ++origin) {
    EXPECT_EQ(file.Seek(origin, 0), kErrorFileNotFound) << origin;
  }
  uint64_t position = 0;
  EXPECT_EQ(file.GetPosition(&position), kErrorFileNotFound);
}

TEST_F(CPortableFileTest, WritingPastTheEndFillsWithZeros) {
  WriteFileBytes(Native("f"), "ab");
  CPortableFile file(Wide(L"f").c_str(), kPortableOpenReadWrite);
  ASSERT_EQ(file.Seek(kSeekEnd, 3), 0u);
  ASSERT_EQ(WriteText(file, "z"), 0u);
  file.Close();
  EXPECT_EQ(ReadFileBytes(Native("f")), std::string("ab\0\0\0z", 6));
}

TEST_F(CPortableFileTest, TruncateEndsTheFileAtThePosition) {
  struct Case {
    uint32_t mode;
    uint32_t origin;
    int64_t offset;
    uint32_t answer;
    std::string after;
  } cases[] = {
      {kPortableOpenReadWrite, kSeekBegin, 40, 0, std::string(40, 'x')},
      {kPortableOpenReadWrite, kSeekBegin, 0, 0, ""},
      {kPortableOpenReadWrite, kSeekEnd, 5, 0, std::string(100, 'x') + std::string(5, '\0')},
      {kPortableOpenWrite, kSeekNone, 0, 0, ""},
      {kPortableOpenRead, kSeekBegin, 40, kErrorAccessDenied, std::string(100, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " origin " << c.origin);
    WriteFileBytes(Native("f"), std::string(100, 'x'));
    CPortableFile file(Wide(L"f").c_str(), c.mode);
    ASSERT_EQ(file.Seek(c.origin, c.offset), 0u);
    EXPECT_EQ(file.Truncate(), c.answer);
    uint64_t size = 0;
    EXPECT_EQ(file.GetSize(&size), 0u);
    EXPECT_EQ(size, c.after.size());
    EXPECT_EQ(ReadFileBytes(Native("f")), c.after);
  }
}

TEST_F(CPortableFileTest, TruncateOfANeverOpenedFileChangesNothing) {
  WriteFileBytes(Native("f"), kOldContent);
  CPortableFile file(Wide(L"f").c_str(), kPortableOpenReadWrite);
  EXPECT_EQ(file.Truncate(), 0u);
  EXPECT_EQ(ReadFileBytes(Native("f")), kOldContent);
}

TEST_F(CPortableFileTest, DeleteClosesAndRemoves) {
  WriteFileBytes(Native("idle"), "x");
  CPortableFile idle(Wide(L"idle").c_str(), kPortableOpenRead);
  EXPECT_EQ(idle.Delete(), 0u);
  EXPECT_FALSE(FileExists(Native("idle")));

  int descriptors = OpenDescriptorCount();
  CPortableFile written(Wide(L"written").c_str(), kPortableOpenWrite);
  ASSERT_EQ(WriteText(written, "data"), 0u);
  EXPECT_EQ(OpenDescriptorCount(), descriptors + 1);
  EXPECT_EQ(written.Delete(), 0u);
  EXPECT_EQ(OpenDescriptorCount(), descriptors);
  EXPECT_FALSE(FileExists(Native("written")));
  EXPECT_EQ(written.Delete(), kErrorFileNotFound);
  EXPECT_EQ(written.GetLastError(), kErrorFileNotFound);

  CPortableFile folder(m_folder.WideFile(L"").c_str(), kPortableOpenRead);
  EXPECT_EQ(folder.Delete(), kErrorAccessDenied);
}

TEST_F(CPortableFileTest, SizeQueryLeavesAClosedFileClosed) {
  WriteFileBytes(Native("f"), kOldContent);
  CPortableFile file(Wide(L"f").c_str(), kPortableOpenReadWrite);
  int descriptors = OpenDescriptorCount();
  uint64_t size = 0;
  EXPECT_EQ(file.GetSize(&size), 0u);
  EXPECT_EQ(size, 11u);
  EXPECT_EQ(OpenDescriptorCount(), descriptors);
  EXPECT_EQ(file.GetSize(nullptr), 0u);
  ASSERT_EQ(file.Seek(kSeekEnd, 0), 0u);
  ASSERT_EQ(WriteText(file, "!"), 0u);
  EXPECT_EQ(file.GetSize(&size), 0u);
  EXPECT_EQ(size, 12u);
  EXPECT_EQ(OpenDescriptorCount(), descriptors + 1);
}

TEST_F(CPortableFileTest, WriteModeEmptiesOnlyAtTheFirstOpen) {
  WriteFileBytes(Native("f"), kOldContent);
  CPortableFile file(Wide(L"f").c_str(), kPortableOpenWrite);
  ASSERT_EQ(WriteText(file, "abcdef"), 0u);
  ASSERT_EQ(file.Close(), 0u);
  uint64_t size = 0;
  EXPECT_EQ(file.GetSize(&size), 0u);
  EXPECT_EQ(size, 6u);
  ASSERT_EQ(WriteText(file, "XY"), 0u);
  ASSERT_EQ(file.Close(), 0u);
  EXPECT_EQ(ReadFileBytes(Native("f")), "XYcdef");

  std::unique_ptr<PFile> clone(file.Clone());
  ASSERT_NE(clone, nullptr);
  ASSERT_EQ(WriteText(*clone, "12"), 0u);
  clone.reset();
  EXPECT_EQ(ReadFileBytes(Native("f")), "12cdef");

  // A new mode makes a new disk file, which empties the file again.
  EXPECT_EQ(file.SetOpenMode(kPortableOpenWrite), 0u);
  ASSERT_EQ(WriteText(file, "Z"), 0u);
  file.Close();
  EXPECT_EQ(ReadFileBytes(Native("f")), "Z");
}

TEST_F(CPortableFileTest, SetOpenModeClosesAndTheNextUseReopens) {
  WriteFileBytes(Native("f"), kOldContent);
  int descriptors = OpenDescriptorCount();
  CPortableFile file(Wide(L"f").c_str(), kPortableOpenRead);
  EXPECT_EQ(ReadSome(file).second, kOldContent);
  EXPECT_EQ(WriteText(file, "new"), kErrorAccessDenied);
  EXPECT_EQ(OpenDescriptorCount(), descriptors + 1);
  EXPECT_EQ(file.SetOpenMode(kPortableOpenReadWrite), 0u);
  EXPECT_EQ(OpenDescriptorCount(), descriptors);
  EXPECT_EQ(file.GetLastError(), 0u);
  ASSERT_EQ(WriteText(file, "new"), 0u);
  EXPECT_EQ(ReadSome(file).second, " content");
  file.Close();
  EXPECT_EQ(ReadFileBytes(Native("f")), "new content");
}

TEST_F(CPortableFileTest, NamesWithPatternAndNonAsciiCharacters) {
  struct Case {
    const wchar_t* wide;
    const char* native;
  } cases[] = {
      {L"star*name", "star*name"},
      {L"what?", "what?"},
      {L"[bracket]", "[bracket]"},
      {L"a*?[b]", "a*?[b]"},
      {L"back\\slash", "back\\slash"},
      {L"Gr\u00FC\u00DFe.txt", "Gr\xC3\xBC\xC3\x9F" "e.txt"},
      {L"\u65E5\u672C\u8A9E", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
      {L"smile \U0001F600", "smile \xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.native);
    std::wstring path = Wide(c.wide);
    CPortableFile writer(path.c_str(), kPortableOpenWrite);
    EXPECT_EQ(writer.Exists(), 0);
    ASSERT_EQ(WriteText(writer, c.native), 0u);
    writer.Close();
    EXPECT_EQ(ReadFileBytes(Native(c.native)), c.native);
    EXPECT_EQ(writer.Exists(), 1);
    EXPECT_EQ(std::wstring(writer.GetPath()), path);

    WriteFileBytes(Native(c.native), "from POSIX");
    CPortableFile reader(path.c_str(), kPortableOpenRead);
    EXPECT_EQ(ReadSome(reader).second, "from POSIX");
    EXPECT_EQ(reader.Delete(), 0u);
    EXPECT_FALSE(FileExists(Native(c.native)));
    EXPECT_EQ(writer.Exists(), 0);
  }
}

TEST_F(CPortableFileTest, ExistsTakesNoCharacterAsAPattern) {
  WriteFileBytes(Native("abc"), "x");
  for (const wchar_t* name : {L"a*", L"a?c", L"[a]bc", L"*", L"?bc", L"ab[c]"}) {
    EXPECT_EQ(CPortableFile(Wide(name).c_str(), kPortableOpenRead).Exists(), 0) << name;
  }
  EXPECT_EQ(CPortableFile(Wide(L"abc").c_str(), kPortableOpenRead).Exists(), 1);
  EXPECT_EQ(CPortableFile(L"/", kPortableOpenRead).Exists(), 1);
}

TEST_F(CPortableFileTest, UnspellableNameTouchesNothing) {
  std::wstring path = Wide(L"bad");
  path.push_back(wchar_t(0xD800));
  CPortableFile file(path.c_str(), kPortableOpenWrite);
  EXPECT_EQ(WriteText(file, "x"), kErrorInvalidName);
  EXPECT_EQ(file.Exists(), 0);
  EXPECT_EQ(file.Delete(), kErrorInvalidName);
  EXPECT_FALSE(FileExists(Native("bad")));
}

TEST_F(CPortableFileTest, FullDiskIsReportedAsAFailure) {
  if (!FileExists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  CPortableFile file(L"/dev/full", kPortableOpenReadWrite);
  uint32_t written = 99;
  EXPECT_EQ(file.Write("data", 4, &written), kErrorDiskFull);
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(file.GetLastError(), kErrorDiskFull);
}

TEST_F(CPortableFileTest, AttributesAndFolders) {
  WriteFileBytes(Native("f"), "x");
  CPortableFile file(Wide(L"f").c_str(), kPortableOpenRead);
  uint32_t attributes = 0;
  EXPECT_EQ(file.GetAttributes(&attributes), 1);
  EXPECT_EQ(attributes, kFileAttributeNormal);
  EXPECT_EQ(file.IsDirectory(), 0);
  EXPECT_EQ(file.GetAttributes(nullptr), 0);
  EXPECT_EQ(file.SetAttributes(kFileAttributeReadOnly), 1);
  EXPECT_EQ(file.GetAttributes(&attributes), 1);
  EXPECT_EQ(attributes, kFileAttributeReadOnly);

  CPortableFile folder(m_folder.WideFile(L"").c_str(), kPortableOpenRead);
  EXPECT_EQ(folder.IsDirectory(), 1);
  EXPECT_EQ(ReadSome(folder).first, kErrorAccessDenied);

  CPortableFile missing(Wide(L"missing").c_str(), kPortableOpenRead);
  EXPECT_EQ(missing.GetAttributes(&attributes), 0);
  EXPECT_EQ(missing.IsDirectory(), 0);
  EXPECT_EQ(missing.SetAttributes(kFileAttributeReadOnly), 0);
}

TEST_F(CPortableFileTest, KeepsTheFullPathName) {
  CPortableFile file(Wide(L"./sub/../f//").c_str(), kPortableOpenRead);
  EXPECT_EQ(std::wstring(file.GetPathData()), Wide(L"sub/../f"));
  EXPECT_EQ(std::wstring(file.GetPath()), Wide(L"sub/../f"));
  file.SetPath(Wide(L"g").c_str(), kPortableOpenWrite);
  ASSERT_EQ(WriteText(file, "g"), 0u);
  file.Close();
  EXPECT_EQ(ReadFileBytes(Native("g")), "g");
}

TEST_F(CPortableFileTest, VolumeOfADiskFileIsUnknownWithoutDrives) {
  CPortableFile file(Wide(L"f").c_str(), kPortableOpenRead);
  VolumeInfoRecord volume = file.GetVolumeInfo();
  EXPECT_EQ(volume.kind, VolumeInfoRecord::kUnknown);
  EXPECT_EQ(volume.letter, 0);
}

TEST_F(CPortableFileTest, InvalidFileFailsEveryUse) {
  CPortableInvalidFile file;
  EXPECT_EQ(std::wstring(file.GetPath()), L"");
  EXPECT_EQ(ReadSome(file).first, kErrorFileNotFound);
  EXPECT_EQ(WriteText(file, "x"), kErrorFileNotFound);
  EXPECT_EQ(file.Exists(), 0);
}

class RecordingSink : public IPortableFileErrorSink {
 public:
  using Entry = std::tuple<std::wstring, int, uint32_t, std::wstring>;
  void Report(const wchar_t* sourceFileName, int line, uint32_t systemError,
              const wchar_t* path) override {
    entries.emplace_back(sourceFileName, line, systemError, path);
  }
  std::vector<Entry> entries;
};

TEST_F(CPortableFileTest, AttachedSinkSeesEveryFailedCall) {
  RecordingSink sink;
  CPortableFile before(Wide(L"missing").c_str(), kPortableOpenRead);
  EXPECT_EQ(before.GetLastError(), 0u);
  SetPortableFileErrorSink(&sink);
  CPortableFile missing(Wide(L"missing").c_str(), kPortableOpenRead);
  WriteFileBytes(Native("f"), kOldContent);
  CPortableFile readOnly(Wide(L"f").c_str(), kPortableOpenRead);
  // The disk files take the sink when they are made, on first use.
  EXPECT_EQ(missing.GetLastError() + readOnly.GetLastError(), 0u);
  SetPortableFileErrorSink(nullptr);

  ReadSome(before);
  ReadSome(missing);
  WriteText(readOnly, "x");
  std::unique_ptr<PFile> clone(readOnly.Clone());
  WriteText(*clone, "x");
  const std::wstring source = L"CPortableWinPFile.cpp";
  std::vector<RecordingSink::Entry> expected = {
      {source, 275, kErrorFileNotFound, Wide(L"missing")},
      {source, 368, kErrorAccessDenied, Wide(L"f")},
  };
  EXPECT_EQ(sink.entries, expected);
}

}  // namespace
