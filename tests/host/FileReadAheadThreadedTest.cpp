#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/CPreparedDataFile.h"
#include "host/FileReadAhead.h"
#include "host/HostTestFolders.h"
#include "host/SourceFolderReader.h"
#include "portable/PFile.h"

namespace {

// What the generator sees of one file: its bytes as far as they can be read, the codes of the
// reads and of the size, and where they came from.
struct Answer {
  std::string bytes;
  uint32_t readError = 0;
  uint32_t sizeError = 0;
  uint64_t size = 0;
  uint32_t lastError = 0;
  std::wstring path;
  bool fromMemory = false;

  bool operator==(const Answer& other) const {
    return bytes == other.bytes && readError == other.readError && sizeError == other.sizeError &&
           size == other.size && lastError == other.lastError && path == other.path;
  }
};

Answer OpenAndRead(CFileItem& item) {
  std::unique_ptr<PFile> file(item.OpenData());
  Answer answer;
  answer.fromMemory = dynamic_cast<CPreparedDataFile*>(file.get()) != nullptr;
  answer.sizeError = file->GetSize(&answer.size);
  char chunk[1000];
  uint32_t got = 0;
  do {
    answer.readError = file->Read(chunk, sizeof chunk, &got);
    answer.bytes.append(chunk, got);
  } while (answer.readError == 0 && got > 0);
  answer.lastError = file->GetLastError();
  answer.path = file->GetPath();
  file->Close();
  return answer;
}

// Distinct bytes for every file and every version of it, of the given length.
std::string Content(const std::string& name, size_t length, char version = 'a') {
  std::string content;
  while (content.size() < length) content += name + version + ' ';
  content.resize(length);
  return content;
}

class FileReadAheadThreadedTest : public ::testing::Test {
 protected:
  FileReadAheadThreadedTest() { std::filesystem::create_directories(m_folder.File("source")); }

  std::string Source(const std::string& relative) {
    const std::string path = m_folder.File("source/" + relative);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    return path;
  }
  // Files named f000, f001, ... of the given sizes, in data-list order.
  void MakeFiles(const std::vector<size_t>& sizes) {
    for (size_t n = 0; n < sizes.size(); ++n) WriteFileBytes(Source(Name(n)), Content(Name(n), sizes[n]));
  }
  static std::string Name(size_t n) {
    const std::string digits = std::to_string(n);
    return "d/f" + std::string(3 - digits.size(), '0') + digits;
  }

  void Walk() {
    m_root = std::make_unique<SourceRoot>(m_folder.File("source"));
    m_contents = SourceFolderReader(*m_root).Read();
    ASSERT_TRUE(m_contents.errors.empty());
    for (CHostFileItem* file = m_contents.firstFile; file; file = static_cast<CHostFileItem*>(file->GetNext())) {
      m_files.push_back(file);
    }
  }
  void Start(const FileReadAhead::Limits& limits = {}) {
    m_readAhead = std::make_unique<FileReadAhead>(*m_root, m_contents.firstFile, limits);
  }
  // An empty source folder, for the next case of a table.
  void StartOver() {
    m_readAhead.reset();
    m_files.clear();
    m_contents = FolderContents();
    m_root.reset();
    std::filesystem::remove_all(m_folder.File("source"));
    std::filesystem::create_directories(m_folder.File("source"));
  }
  static FileReadAhead::Limits Bounds(uint64_t files, uint64_t bytes) {
    FileReadAhead::Limits limits;
    limits.filesAhead = files;
    limits.bytesAhead = bytes;
    return limits;
  }

  Answer Take(size_t n) { return OpenAndRead(*m_files.at(n)); }
  std::vector<Answer> TakeAll() {
    std::vector<Answer> answers;
    for (CHostFileItem* file : m_files) answers.push_back(OpenAndRead(*file));
    return answers;
  }

  TemporaryFolder m_folder;
  std::unique_ptr<SourceRoot> m_root;
  FolderContents m_contents;
  std::vector<CHostFileItem*> m_files;
  std::unique_ptr<FileReadAhead> m_readAhead;
};

TEST_F(FileReadAheadThreadedTest, SmallFilesComeFromMemoryInOrder) {
  const std::vector<size_t> sizes{0, 1, 4096, 256 * 1024, 256 * 1024 + 1, 77, 1 << 20, 5};
  MakeFiles(sizes);
  Walk();
  Start();
  m_readAhead->AwaitIdle();
  for (size_t n = 0; n < sizes.size(); ++n) {
    SCOPED_TRACE(Name(n));
    const Answer answer = Take(n);
    EXPECT_EQ(answer.bytes, Content(Name(n), sizes[n]));
    EXPECT_EQ(answer.size, sizes[n]);
    const std::string name = Name(n);
    EXPECT_EQ(answer.path, m_root->WidePath() + L"/" + std::wstring(name.begin(), name.end()));
    EXPECT_EQ(answer.fromMemory, sizes[n] <= 256 * 1024);
  }
}

// The generator reading on its own thread while the workers fill and refill a short window.
TEST_F(FileReadAheadThreadedTest, AReaderRacingTheWorkersGetsEveryFileRight) {
  std::vector<size_t> sizes;
  for (size_t n = 0; n < 60; ++n) sizes.push_back(n * 37 % 3000);
  MakeFiles(sizes);
  Walk();
  Start(Bounds(4, 8000));
  std::vector<Answer> answers;
  std::thread producer([&] { answers = TakeAll(); });
  producer.join();
  ASSERT_EQ(answers.size(), sizes.size());
  for (size_t n = 0; n < sizes.size(); ++n) EXPECT_EQ(answers[n].bytes, Content(Name(n), sizes[n])) << Name(n);
}

// Whatever order the generator asks in, it gets the right bytes; what the read-ahead passed is
// read the ordinary way, and a file beyond its reach moves it on.
TEST_F(FileReadAheadThreadedTest, RequestsOutOfOrderStillGetTheRightBytes) {
  MakeFiles(std::vector<size_t>(14, 50));
  Walk();
  Start(Bounds(3, 1 << 20));
  struct Request {
    size_t file;
    bool fromMemory;
  };
  const Request requests[] = {
      {0, true},   // in order
      {2, true},   // a skip within the window drops file 1
      {1, false},  // passed
      {9, false},  // beyond the window: read the ordinary way, the workers move on after it
      {10, true}, {12, true},
      {4, false},  // far back
      {13, true},  {13, false},  // the same file again
  };
  for (const Request& request : requests) {
    SCOPED_TRACE(Name(request.file));
    m_readAhead->AwaitIdle();
    const Answer answer = Take(request.file);
    EXPECT_EQ(answer.bytes, Content(Name(request.file), 50));
    EXPECT_EQ(answer.fromMemory, request.fromMemory);
  }
}

// A file may be swapped, removed, grown or shrunk between the walk and its read: the generator
// then gets exactly what it gets without a read-ahead, error codes and sizes included.
TEST_F(FileReadAheadThreadedTest, FilesChangedAfterTheWalkAnswerAsWithoutReadAhead) {
  WriteFileBytes(m_folder.File("outside.txt"), "outside");
  const char* names[] = {"a-gone", "b-fifo", "c-link", "d-folder/file", "e-grown", "f-shrunk", "g-same"};
  for (const char* name : names) WriteFileBytes(Source(name), Content(name, 100));
  Walk();
  std::filesystem::remove(Source("a-gone"));
  std::filesystem::remove(Source("b-fifo"));
  MakeFifo(Source("b-fifo"));
  std::filesystem::remove(Source("c-link"));
  MakeLink(m_folder.File("outside.txt"), Source("c-link"));
  std::filesystem::remove_all(Source("d-folder"));
  std::filesystem::create_directories(m_folder.File("elsewhere"));
  WriteFileBytes(m_folder.File("elsewhere/file"), "outside");
  MakeLink(m_folder.File("elsewhere"), Source("d-folder"));
  WriteFileBytes(Source("e-grown"), Content("e-grown", 150));
  WriteFileBytes(Source("f-shrunk"), Content("f-shrunk", 60));

  Start();
  m_readAhead->AwaitIdle();
  const std::vector<Answer> withReadAhead = TakeAll();
  m_readAhead.reset();
  const std::vector<Answer> without = TakeAll();

  ASSERT_EQ(withReadAhead.size(), std::size(names));
  for (size_t n = 0; n < std::size(names); ++n) {
    SCOPED_TRACE(names[n]);
    EXPECT_TRUE(withReadAhead[n] == without[n]);
    EXPECT_FALSE(without[n].fromMemory);
  }
  for (size_t failed = 0; failed < 4; ++failed) EXPECT_NE(without[failed].readError, 0u) << names[failed];
  EXPECT_EQ(without[4].bytes, Content("e-grown", 150));
  EXPECT_EQ(without[5].size, 60u);
  // Only what the memory can answer as the disc does comes from memory.
  EXPECT_FALSE(withReadAhead[4].fromMemory);
  EXPECT_TRUE(withReadAhead[5].fromMemory);
  EXPECT_TRUE(withReadAhead[6].fromMemory);
}

// Files read ahead keep the bytes they had when read; the files after the bound must be read
// only once the generator took one, so they show what was written after the workers settled.
TEST_F(FileReadAheadThreadedTest, NoMoreThanTheBoundsAreReadAhead) {
  struct Case {
    uint64_t files;
    uint64_t bytes;
    size_t readAhead;
  };
  const Case cases[] = {{3, 1 << 20, 3}, {100, 25, 2}, {100, 1 << 20, 8}, {0, 1 << 20, 0}};
  for (const Case& bound : cases) {
    SCOPED_TRACE(std::to_string(bound.files) + " files, " + std::to_string(bound.bytes) + " bytes");
    StartOver();
    MakeFiles(std::vector<size_t>(8, 10));
    Walk();
    Start(Bounds(bound.files, bound.bytes));
    m_readAhead->AwaitIdle();
    for (size_t n = 0; n < 8; ++n) WriteFileBytes(Source(Name(n)), Content(Name(n), 10, 'b'));
    for (size_t n = 0; n < 8; ++n) {
      EXPECT_EQ(Take(n).bytes, Content(Name(n), 10, n < bound.readAhead ? 'a' : 'b')) << Name(n);
    }
  }
}

// A run that fails or is interrupted destroys the read-ahead with its workers in the middle of
// the data list; nothing may be left running, and the files read the ordinary way afterwards.
TEST_F(FileReadAheadThreadedTest, DestroyingItWhileTheWorkersReadIsClean) {
  MakeFiles(std::vector<size_t>(300, 2000));
  Walk();
  for (size_t taken : {0, 1, 40}) {
    SCOPED_TRACE(taken);
    Start(Bounds(64, 1 << 20));
    for (size_t n = 0; n < taken; ++n) EXPECT_EQ(Take(n).bytes, Content(Name(n), 2000));
    m_readAhead.reset();
    EXPECT_EQ(m_root->ReadAhead(), nullptr);
    const Answer after = Take(taken);
    EXPECT_FALSE(after.fromMemory);
    EXPECT_EQ(after.bytes, Content(Name(taken), 2000));
  }
}

TEST_F(FileReadAheadThreadedTest, AnEmptyDataListStartsAndStops) {
  Walk();
  Start();
  m_readAhead->AwaitIdle();
  m_readAhead.reset();
}

}  // namespace
