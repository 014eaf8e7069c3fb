/*
 * Checks file access that bypasses the page cache and therefore moves whole, aligned sectors while
 * callers use arbitrary offsets and lengths. Tests seek and transfer through the PFile interface,
 * then compare the answers with bytes read independently from disk or with a model in memory.
 * While a file is open, its size on disk may include padding up to a sector; Close or Truncate
 * cuts it to the real length, so exact comparisons with the disk come after one of them. Other
 * tests cover refused direct transfers, write errors, cloning, modes and privately created files.
 */
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/PathEncoding.h"
#include "platform/SystemError.h"
#include "portable/CPortableFile.h"
#include "portable/CPortableUnBufWinPFile.h"
#include "portable/CTmpUnBufWinPFile.h"
#include "portable/IPortableFileErrorSink.h"
#include "support/TemporaryFolder.h"

namespace {

using namespace platform;

// Without the index / 251 term the bytes would repeat every 256 and a misplaced sector would look
// right. With it, byte 0 is 7 and byte 512 is 9 for the default seed. A byte depends only on its
// index and the seed, so a shorter pattern is a prefix of a longer one.
std::string Pattern(size_t size, unsigned seed = 7) {
  std::string bytes(size, '\0');
  for (size_t index = 0; index < size; ++index) {
    bytes[index] = static_cast<char>(index * 131 + index / 251 + seed);
  }
  return bytes;
}

// Asks the file system rather than the file object, so sector padding is included. A missing file
// gives the largest value and cannot pass for an empty one.
uint64_t SizeOnDisk(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 ? static_cast<uint64_t>(status.st_size) : ~0ull;
}

// The open flags of the descriptor this process holds on path, as the kernel reports them.
std::optional<int> DescriptorFlagsOf(const std::string& path) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    // Descriptors can be closed between listing and reading, and the listing itself holds one. The
    // error overload yields an empty path for an unreadable entry, which simply does not match.
    if (std::filesystem::read_symlink(entry.path(), error) != path) continue;
    std::ifstream info("/proc/self/fdinfo/" + entry.path().filename().string());
    std::string key;
    while (info >> key) {
      if (key == "flags:") {
        std::string octal;
        info >> octal;
        // The kernel prints this field in octal, hence base 8.
        return static_cast<int>(std::stol(octal, nullptr, 8));
      }
    }
  }
  return std::nullopt;
}

// Returns the first error from the seek or the write, so callers can check for success or for a
// particular failure.
uint32_t WriteAt(PFile& file, uint64_t offset, const std::string& bytes) {
  uint32_t answer = file.Seek(kSeekBegin, static_cast<int64_t>(offset));
  if (answer != 0) return answer;
  uint32_t written = 0;
  answer = file.Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written);
  // A successful write must report the full length. After a failure the count is compared with
  // itself, which demands nothing of it.
  EXPECT_EQ(written, answer == 0 ? bytes.size() : written);
  return answer;
}

// Returns only the bytes the file reported, so comparing the result with an expected string checks
// the length at the end of the file as well as the content.
std::string ReadAt(PFile& file, uint64_t offset, uint32_t length) {
  EXPECT_EQ(file.Seek(kSeekBegin, static_cast<int64_t>(offset)), 0u);
  // The filler makes bytes that were counted but never stored differ from zeros, the likeliest
  // expected value in gaps.
  std::vector<char> buffer(length, '\x55');
  uint32_t count = 0;
  EXPECT_EQ(file.Read(buffer.data(), length, &count), 0u);
  return std::string(buffer.data(), count);
}

class CPortableUnBufWinPFileTest : public ::testing::Test {
 protected:
  std::wstring Wide(const wchar_t* name) const { return m_folder.WideFile(name); }
  std::string Native(const char* name) const { return m_folder.File(name); }

  TemporaryFolder m_folder;
};

// Writes that do not cover whole sectors read the sectors they touch, patch them and write
// them back; the disk holds whole sectors until the file is closed and cut to its length.
TEST_F(CPortableUnBufWinPFileTest, PartialSectorsAreReadPatchedAndWrittenBack) {
  // With 512-byte sectors, an offset of -2 starts the write at 510; 3 bytes then end at 513 and
  // need two sectors. A sector count of 0 means that the write does not extend the file on disk.
  struct Case {
    const char* name;
    std::string before;  // the file's content when opened
    int64_t offsetFromSectorEnd;  // where the write starts: sector size + this
    uint32_t length;
    uint32_t sectorsOnDisk;  // while the file is still open
  };
  const Case cases[] = {
      {"head of an empty file", "", -512, 10, 1},
      {"across a sector boundary", "", -2, 3, 2},
      {"inside old content", Pattern(2000, 3), -100, 50, 0},
      {"tail past old content", Pattern(700, 3), 0, 600, 3},
      {"three sectors from an odd start", Pattern(100, 3), -511, 1024, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(Native("f"), c.before);
    CPortableUnBufWinPFile file(Wide(L"f").c_str(), kWinOpenReadWrite, 0, nullptr);
    uint32_t sector = file.GetSectorSize();
    ASSERT_EQ(sector, 512u) << "the cases are drawn for 512-byte sectors";
    uint64_t offset = sector + c.offsetFromSectorEnd;
    std::string bytes = Pattern(c.length, 11);
    ASSERT_EQ(WriteAt(file, offset, bytes), 0u);
    std::string expected = c.before;
    if (expected.size() < offset + bytes.size()) expected.resize(offset + bytes.size(), '\0');
    expected.replace(offset, bytes.size(), bytes);
    // The old content may already be longer than the sectors written: in the third case the write
    // covers bytes 412 to 461, so the 2000 bytes on disk stay as they are.
    EXPECT_EQ(SizeOnDisk(Native("f")),
              std::max<uint64_t>(c.sectorsOnDisk * sector, c.before.size()));
    // The reported size is the logical one. In the boundary case it is 513 while the disk already
    // holds 1024 bytes.
    uint64_t size = 0;
    EXPECT_EQ(file.GetSize(&size), 0u);
    EXPECT_EQ(size, expected.size());
    // Asks for more than any case holds, so the read must stop at the logical end and not hand out
    // the padding behind it.
    EXPECT_TRUE(ReadAt(file, 0, 10000) == expected);
    ASSERT_EQ(file.Close(), 0u);
    EXPECT_TRUE(ReadFileBytes(Native("f")) == expected);
  }
}

// The staging buffer that carried earlier bytes must not leak them into a sector that is not on
// disk yet.
TEST_F(CPortableUnBufWinPFileTest, NewSectorsStartAsZerosWhateverWasStagedBefore) {
  CPortableUnBufWinPFile file(Wide(L"f").c_str(), kWinOpenReadWrite, 0, nullptr);
  // One byte in: the caller's memory is unaligned, so the whole body passes the staging buffer.
  std::string staged(CPortableUnBufWinPFile::kTransferUnit + 1, '\xFF');
  ASSERT_EQ(WriteAt(file, 0, staged.substr(1)), 0u);
  // Leaves a gap of two transfer units after the 0xFF bytes. The small writes then land in sectors
  // that do not exist yet, where leftovers of the staged bytes would show.
  const uint64_t far = 3 * CPortableUnBufWinPFile::kTransferUnit;
  ASSERT_EQ(WriteAt(file, far + 7, "head"), 0u);
  ASSERT_EQ(WriteAt(file, far + 4096, "tail"), 0u);
  ASSERT_EQ(file.Close(), 0u);
  std::string onDisk = ReadFileBytes(Native("f"));
  ASSERT_EQ(onDisk.size(), far + 4100);
  // Three stretches must be zero: the 7 bytes before "head", those from the end of "head" at 11 up
  // to "tail" at 4096, and the beginning of the large gap.
  EXPECT_EQ(onDisk.substr(far, 7), std::string(7, '\0'));
  EXPECT_EQ(onDisk.substr(far + 11, 4096 - 11), std::string(4096 - 11, '\0'));
  EXPECT_EQ(onDisk.substr(CPortableUnBufWinPFile::kTransferUnit, 1000), std::string(1000, '\0'));
}

// Random transfers against a byte model, with a seek past the end whose gap reads as zeros, in
// the test folder and on tmpfs.
TEST_F(CPortableUnBufWinPFileTest, RandomAccessAgreesWithAModel) {
  struct Transfer {
    bool write;
    uint64_t offset;
    uint32_t length;
  };
  // The order matters, since later reads depend on earlier writes. Once 3 bytes are written at
  // 300000, the read of 700 at 13000 finds 5 written bytes followed by zeros, and the read of 20
  // at 299990 returns only 13.
  const Transfer transfers[] = {
      {true, 4090, 12},     {false, 4000, 200},  {true, 0, 1},          {true, 8191, 2},
      {false, 8180, 30},    {true, 12290, 100},  {false, 12200, 400},   {true, 13000, 5},
      {true, 300000, 3},    {false, 13000, 700}, {false, 299990, 20},   {true, 1, 200000},
      {false, 0, 310000},   {false, 400000, 10}, {true, 511, 131073},   {false, 500, 140000},
  };
  // The null entry stands for the tmpfs pass, which has no TemporaryFolder. Its path carries the
  // process id so that test runs side by side do not share a file.
  TemporaryFolder* folders[] = {&m_folder, nullptr};
  for (TemporaryFolder* folder : folders)
  for (uint32_t flags : {0u, CPortableUnBufWinPFile::kFlagCachedTransfers}) {
    std::string path = folder ? folder->File("f") : "/dev/shm/udfgen-unbuffered-test-" +
                                                        std::to_string(getpid());
    SCOPED_TRACE(path + (flags ? " cached" : " direct"));
    std::wstring widePath = *PathFromUtf8(path);
    std::string model = Pattern(3 * 4096 + 100);
    WriteFileBytes(path, model);
    const std::string source = Pattern(400000, 5);
    {
      CPortableUnBufWinPFile file(widePath.c_str(), kWinOpenReadWrite, flags, nullptr);
      for (const Transfer& t : transfers) {
        SCOPED_TRACE(testing::Message() << (t.write ? "write " : "read ") << t.offset << "+"
                                        << t.length);
        if (t.write) {
          ASSERT_EQ(WriteAt(file, t.offset, source.substr(0, t.length)), 0u);
          // The model grows first, with zeros for any gap, because std::string::replace throws
          // when the position lies past the end.
          if (model.size() < t.offset + t.length) model.resize(t.offset + t.length, '\0');
          model.replace(t.offset, t.length, source, 0, t.length);
        } else {
          // A read that starts past the end succeeds with no bytes. It is handled apart because
          // substr would throw there.
          std::string expected = t.offset < model.size() ? model.substr(t.offset, t.length) : "";
          EXPECT_TRUE(ReadAt(file, t.offset, t.length) == expected);
        }
      }
      ASSERT_EQ(file.Close(), 0u);
      EXPECT_TRUE(ReadFileBytes(path) == model);
    }
    { CTmpUnBufWinPFile removed(widePath.c_str(), kWinOpenRead); }
    // The block above only creates and destroys a CTmpUnBufWinPFile; that alone removes the file,
    // even though it was opened for reading and nothing was transferred. It also clears the tmpfs
    // path for the next pass.
    EXPECT_FALSE(FileExists(path));
  }
}

// A write that cannot reach the disk is answered when it is attempted: at once for direct
// transfers, at the next read, seek or close for cached ones.
TEST_F(CPortableUnBufWinPFileTest, FailedWritesAreAnsweredNotLost) {
  // On Linux, /dev/full opens normally and fails writes with a full-disk error, which gives a
  // dependable failure without filling a disk.
  if (!FileExists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  uint32_t written = 0;
  char buffer[16];
  uint32_t count = 0;
  {
    CPortableUnBufWinPFile direct(L"/dev/full", kWinOpenReadWrite, 0, nullptr);
    // Shows that the opening succeeded, so the error below comes from the write itself.
    ASSERT_EQ(direct.GetLastError(), 0u);
    EXPECT_EQ(direct.Write("0123456789", 10, &written), kErrorDiskFull);
  }
  CPortableUnBufWinPFile cached(L"/dev/full", kWinOpenReadWrite,
                                CPortableUnBufWinPFile::kFlagCachedTransfers, nullptr);
  // The bytes are only held in memory at this point, so success here does not mean they are
  // stored.
  ASSERT_EQ(cached.Write("0123456789", 10, &written), 0u);
  // The error is not used up by the first call that reports it: the read, the seek and the close
  // all answer it, so a caller that checks only Close still learns of the loss.
  EXPECT_EQ(cached.Read(buffer, sizeof(buffer), &count), kErrorDiskFull);
  EXPECT_EQ(cached.Seek(kSeekBegin, 0), kErrorDiskFull);
  EXPECT_EQ(cached.Close(), kErrorDiskFull);
}

TEST_F(CPortableUnBufWinPFileTest, TransfersBypassTheCacheWhereTheFileSystemAllows) {
  CPortableFile file(Wide(L"f").c_str(), kPortableOpenReadWrite | kPortableOpenUnbuffered);
  const std::string bytes = Pattern(100000);
  ASSERT_EQ(WriteAt(file, 3, bytes), 0u);
  // The flags must be read while the file is open, since the lookup goes through this process's
  // live descriptors.
  std::optional<int> flags = DescriptorFlagsOf(Native("f"));
  ASSERT_TRUE(flags.has_value());
  // Whether O_DIRECT is accepted depends on the file system of the test folder, so a refusal skips
  // the test instead of failing it.
  if (!(*flags & O_DIRECT)) GTEST_SKIP() << "the test folder's file system refuses O_DIRECT";
  // The kernel refuses a direct transfer that is not aligned: these went through.
  EXPECT_TRUE(ReadAt(file, 3, 100000) == bytes);
  EXPECT_EQ(file.Close(), 0u);
  // The write began at offset 3, so the first 3 bytes are a gap and are left out of the
  // comparison.
  EXPECT_EQ(ReadFileBytes(Native("f")).substr(3), bytes);
}

// ramfs refuses O_DIRECT (tmpfs takes it on current kernels): the file is buffered instead and
// behaves the same. A private mount namespace gives the test a ramfs of its own.
TEST_F(CPortableUnBufWinPFileTest, FallsBackToBufferedTransfersWhereDirectOnesAreRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a ramfs needs root";
  // The mounts happen in a child process, so the test runner keeps its own view of the file
  // system.
  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // Exit codes: 0 passed, 1 failed, 77 skipped.
    if (unshare(CLONE_NEWNS) != 0) _exit(77);
    // A new namespace can still pass mounts on to the one it was copied from. Making the whole
    // tree private keeps the ramfs inside the child.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(77);
    std::string mountPoint = m_folder.File("ram");
    mkdir(mountPoint.c_str(), 0700);
    if (mount("none", mountPoint.c_str(), "ramfs", 0, nullptr) != 0) _exit(77);
    std::string path = mountPoint + "/f";
    std::wstring widePath = *PathFromUtf8(path);
    // Failed gtest expectations in the child would be recorded only in its own memory, so results
    // are collected here and handed over as the exit code.
    bool passed = true;
    {
      CPortableFile file(widePath.c_str(), kPortableOpenWrite | kPortableOpenUnbuffered);
      const std::string bytes = Pattern(5000);
      passed &= WriteAt(file, 1, bytes) == 0;
      std::optional<int> flags = DescriptorFlagsOf(path);
      // The descriptor must have been found as well: without it, a failed lookup would count as
      // proof of buffered transfers.
      passed &= flags.has_value() && !(*flags & O_DIRECT);
      passed &= file.Close() == 0;
      passed &= ReadFileBytes(path) == std::string(1, '\0') + bytes;
      CPortableFile reader(widePath.c_str(), kPortableOpenRead | kPortableOpenUnbuffered);
      passed &= ReadAt(reader, 1, 5000) == bytes;
    }
    // Both file objects have gone out of scope by now; a mount with open files cannot be detached
    // this way.
    umount(mountPoint.c_str());
    // _exit runs no destructors or exit handlers, so the fixture and gtest are torn down in the
    // parent alone.
    _exit(passed ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child killed by a signal has no exit code, so a crash fails here before the code is looked
  // at.
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no private mount namespace here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(CPortableUnBufWinPFileTest, TruncateCutsClosesAndKeepsThePosition) {
  WriteFileBytes(Native("f"), Pattern(1000));
  // Taken before the file object exists, so the counts below show exactly its own descriptor
  // coming and going.
  int descriptorsBefore = OpenDescriptorCount();
  CPortableFile file(Wide(L"f").c_str(), kPortableOpenReadWrite | kPortableOpenUnbuffered);
  ASSERT_EQ(file.Seek(kSeekBegin, 100), 0u);
  EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore + 1);
  // Cuts at the current position, here 100, and closes the descriptor. The position survives in
  // the object, and the following write continues from it.
  ASSERT_EQ(file.Truncate(), 0u);
  EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore);
  EXPECT_EQ(ReadFileBytes(Native("f")), Pattern(100));
  uint64_t value = 0;
  EXPECT_EQ(file.GetPosition(&value), 0u);
  EXPECT_EQ(value, 100u);
  // The next write reopens the file where the truncate left it.
  uint32_t written = 0;
  ASSERT_EQ(file.Write("xyz", 3, &written), 0u);
  EXPECT_EQ(file.GetSize(&value), 0u);
  EXPECT_EQ(value, 103u);
  // Truncating beyond the end extends the file with zeros.
  ASSERT_EQ(file.Seek(kSeekBegin, 5000), 0u);
  ASSERT_EQ(file.Truncate(), 0u);
  // 100 old bytes, 3 new ones and 4897 zeros make the 5000 bytes up to the position.
  EXPECT_EQ(ReadFileBytes(Native("f")), Pattern(100) + "xyz" + std::string(4897, '\0'));
}

// The position is copied once and is separate from then on. Both files stand at 10, so "cd" from
// the original lands on top of the "ab" the clone wrote there, not behind it.
TEST_F(CPortableUnBufWinPFileTest, CloneTakesThePositionAndNeitherFileLosesIt) {
  CPortableFile file(Wide(L"f").c_str(), kPortableOpenWrite | kPortableOpenUnbuffered);
  ASSERT_EQ(WriteAt(file, 0, "0123456789"), 0u);
  std::unique_ptr<PFile> clone(file.Clone());
  ASSERT_TRUE(clone);
  uint64_t position = 0;
  EXPECT_EQ(clone->GetPosition(&position), 0u);
  EXPECT_EQ(position, 10u);
  EXPECT_EQ(file.GetPosition(&position), 0u);
  EXPECT_EQ(position, 10u);
  // Neither reopen in write mode empties what is on disk.
  uint32_t written = 0;
  ASSERT_EQ(clone->Write("ab", 2, &written), 0u);
  ASSERT_EQ(clone->Close(), 0u);
  EXPECT_EQ(ReadFileBytes(Native("f")), "0123456789ab");
  ASSERT_EQ(file.Write("cd", 2, &written), 0u);
  ASSERT_EQ(file.Close(), 0u);
  EXPECT_EQ(ReadFileBytes(Native("f")), "0123456789cd");
}

TEST_F(CPortableUnBufWinPFileTest, ArgumentsAndModesThatCannotTransfer) {
  WriteFileBytes(Native("f"), "abc");
  char buffer[4];
  uint32_t count = 0;
  CPortableUnBufWinPFile reader(Wide(L"f").c_str(), kWinOpenRead, 0, nullptr);
  // The buffered CPortableWinPFile answers access denied for a write in read mode; here the mode
  // is refused as unsupported. A null position is refused here too, while the buffered class
  // accepts it.
  EXPECT_EQ(reader.Write("x", 1, &count), kFileErrorUnsupported);
  EXPECT_EQ(reader.Truncate(), kFileErrorUnsupported);
  EXPECT_EQ(reader.Read(nullptr, 1, &count), kFileErrorUnsupported);
  EXPECT_EQ(reader.Read(buffer, 1, nullptr), kFileErrorUnsupported);
  EXPECT_EQ(reader.GetPosition(nullptr), kFileErrorUnsupported);
  EXPECT_EQ(reader.Seek(7, 0), kErrorInvalidFunction);
  // The file has 3 bytes, so 4 back from the end would be -1. Going 10 past the end to 13 is
  // allowed, and a read there succeeds with a count of 0.
  EXPECT_EQ(reader.Seek(kSeekEnd, -4), kErrorNegativeSeek);
  ASSERT_EQ(reader.Seek(kSeekEnd, 10), 0u);
  EXPECT_EQ(reader.Read(buffer, 4, &count), 0u);
  EXPECT_EQ(count, 0u);
  CPortableUnBufWinPFile writer(Wide(L"g").c_str(), kWinOpenWrite, 0, nullptr);
  EXPECT_EQ(writer.Read(buffer, 1, &count), kFileErrorUnsupported);
  EXPECT_EQ(writer.Write(nullptr, 1, &count), kFileErrorUnsupported);
  // Records source, line, error and path in one string, so a single comparison checks all four and
  // the number of reports.
  struct Sink : IPortableFileErrorSink {
    void Report(const wchar_t* source, int line, uint32_t error, const wchar_t* path) override {
      reports.push_back(std::wstring(source) + L":" + std::to_wstring(line) + L":" +
                        std::to_wstring(error) + L":" + path);
    }
    std::vector<std::wstring> reports;
  } sink;
  CPortableUnBufWinPFile missing(Wide(L"missing").c_str(), kWinOpenRead, 0, &sink);
  EXPECT_EQ(missing.GetLastError(), kErrorFileNotFound);
  // The expected text contains the line in CPortableUnBufWinPFile.cpp that reports the error.
  // Moving that code up or down means updating the 308 here.
  EXPECT_EQ(sink.reports,
            std::vector<std::wstring>{L"CPortableUnBufWinPFile.cpp:308:2:" + Wide(L"missing")});
  uint64_t size = 0;
  // Later calls on a file that could not be opened keep answering the opening error rather than an
  // empty size or read.
  EXPECT_EQ(missing.GetSize(&size), kErrorFileNotFound);
  EXPECT_EQ(missing.Read(buffer, 4, &count), kErrorFileNotFound);
}

// Scratch parts are made for their owner alone and never through a name someone planted.
TEST_F(CPortableUnBufWinPFileTest, PrivateFilesAreNewAndOwnerOnly) {
  ::umask(0);
  // With the umask cleared above, nothing but the mode asked for limits the permissions; a file
  // created with 0666 would show it in the check below.
  CPortableFile made(Wide(L"p").c_str(),
                     kPortableOpenReadWrite | kPortableOpenUnbuffered | kPortableOpenPrivateNew);
  ::umask(022);
  ASSERT_EQ(made.GetLastError(), 0u);
  ASSERT_EQ(WriteAt(made, 0, "secret"), 0u);
  // Truncate closes the file, so the next write has to open an existing name again. The rule that
  // the name must be new applies to the first creation only.
  ASSERT_EQ(made.Truncate(), 0u);
  // Reopening what it made is no conflict with the name being taken.
  ASSERT_EQ(WriteAt(made, 6, "!"), 0u);
  ASSERT_EQ(made.Close(), 0u);
  struct stat status;
  ASSERT_EQ(stat(Native("p").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_EQ(ReadFileBytes(Native("p")), "secret!");

  WriteFileBytes(Native("taken"), "keep");
  // The target does not exist, so following the link would create it. The last check shows that
  // nothing was made through the link.
  ASSERT_EQ(symlink(Native("target").c_str(), Native("link").c_str()), 0);
  for (const wchar_t* name : {L"taken", L"link"}) {
    CPortableFile refused(Wide(name).c_str(),
                          kPortableOpenReadWrite | kPortableOpenUnbuffered | kPortableOpenPrivateNew);
    EXPECT_EQ(refused.GetLastError(), kErrorFileExists);
  }
  // Being refused must also leave the existing file untouched, not emptied.
  EXPECT_EQ(ReadFileBytes(Native("taken")), "keep");
  EXPECT_FALSE(FileExists(Native("target")));
}

// Each file stages through memory of its own: many files transferring at once (two split
// caches, say) never run out of staging buffers.
TEST_F(CPortableUnBufWinPFileTest, ManyFilesTransferAtOnce) {
  std::vector<std::unique_ptr<CPortableUnBufWinPFile>> files;
  for (int index = 0; index < 12; ++index) {
    std::wstring name = Wide(L"f") + std::to_wstring(index);
    files.push_back(std::make_unique<CPortableUnBufWinPFile>(name.c_str(), kWinOpenReadWrite, 0,
                                                             nullptr));
  }
  for (size_t index = 0; index < files.size(); ++index) {
    // Offset 5 forces partial sectors, and the seed differs per file. Reading starts only after
    // all files have written, so memory shared between them would show as another file's pattern.
    ASSERT_EQ(WriteAt(*files[index], 5, Pattern(3000, static_cast<unsigned>(index))), 0u) << index;
  }
  for (size_t index = 0; index < files.size(); ++index) {
    EXPECT_TRUE(ReadAt(*files[index], 5, 3000) == Pattern(3000, static_cast<unsigned>(index)));
  }
}

}  // namespace
