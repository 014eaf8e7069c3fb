#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/CHostDataFile.h"
#include "host/CPreparedDataFile.h"
#include "host/SourceRoot.h"
#include "portable/PFile.h"
#include "support/TemporaryFolder.h"

namespace {

// One call on a file and what it answered, as text, so that two files' answers compare whole.
struct Step {
  const char* name;
  std::function<std::string(PFile&)> call;
};

std::string Read(PFile& file, uint32_t length) {
  std::string buffer(length, '\0');
  uint32_t got = 12345;
  const uint32_t error = file.Read(buffer.data(), length, &got);
  return std::to_string(error) + " " + std::to_string(got) + " " + buffer.substr(0, got);
}

std::string Position(PFile& file) {
  uint64_t position = 12345;
  const uint32_t error = file.GetPosition(&position);
  return std::to_string(error) + " " + std::to_string(position);
}

std::string Size(PFile& file) {
  uint64_t size = 12345;
  const uint32_t error = file.GetSize(&size);
  return std::to_string(error) + " " + std::to_string(size);
}

std::string Seek(PFile& file, uint32_t origin, int64_t offset) { return std::to_string(file.Seek(origin, offset)); }

std::string Code(uint32_t code) { return std::to_string(code); }

const std::vector<Step>& Steps() {
  static const std::vector<Step> steps{
      {"size", Size},
      {"read 4", [](PFile& f) { return Read(f, 4); }},
      {"position", Position},
      {"seek on 3", [](PFile& f) { return Seek(f, kSeekCurrent, 3); }},
      {"read past the end", [](PFile& f) { return Read(f, 100); }},
      {"read at the end", [](PFile& f) { return Read(f, 5); }},
      {"seek end -2", [](PFile& f) { return Seek(f, kSeekEnd, -2); }},
      {"read the tail", [](PFile& f) { return Read(f, 10); }},
      {"seek before the start", [](PFile& f) { return Seek(f, kSeekBegin, -1); }},
      {"last error", [](PFile& f) { return Code(f.GetLastError()); }},
      {"position after a refused seek", Position},
      {"seek far beyond the end", [](PFile& f) { return Seek(f, kSeekBegin, 1000); }},
      {"read beyond the end", [](PFile& f) { return Read(f, 4); }},
      {"position beyond the end", Position},
      {"seek back past the start", [](PFile& f) { return Seek(f, kSeekCurrent, -1001); }},
      {"seek on by the largest offset", [](PFile& f) { return Seek(f, kSeekCurrent, INT64_MAX); }},
      {"seek none", [](PFile& f) { return Seek(f, kSeekNone, -5); }},
      {"unknown origin", [](PFile& f) { return Seek(f, 4, 0); }},
      {"rewind", [](PFile& f) { return Seek(f, kSeekBegin, 0); }},
      {"read all", [](PFile& f) { return Read(f, 64); }},
      {"write", [](PFile& f) {
         uint32_t written = 7;
         return Code(f.Write("x", 1, &written)) + " " + std::to_string(written);
       }},
      {"read without a buffer", [](PFile& f) {
         uint32_t got = 0;
         return Code(f.Read(nullptr, 1, &got));
       }},
      {"read without a count", [](PFile& f) {
         char byte = 0;
         return Code(f.Read(&byte, 1, nullptr));
       }},
      {"null position", [](PFile& f) { return Code(f.GetPosition(nullptr)); }},
      {"null size", [](PFile& f) { return Code(f.GetSize(nullptr)); }},
      {"clone", [](PFile& f) { return std::string(f.Clone() == nullptr ? "none" : "a clone"); }},
      {"truncate", [](PFile& f) { return Code(f.Truncate()); }},
      {"delete", [](PFile& f) { return Code(f.Delete()); }},
      {"close", [](PFile& f) { return Code(f.Close()); }},
      {"close again", [](PFile& f) { return Code(f.Close()); }},
      {"read after close", [](PFile& f) { return Read(f, 4); }},
      {"size after close", Size},
      {"position after close", Position},
      {"seek after close", [](PFile& f) { return Seek(f, kSeekBegin, 0); }},
      {"seek none after close", [](PFile& f) { return Seek(f, kSeekNone, 0); }},
      {"last error after close", [](PFile& f) { return Code(f.GetLastError()); }},
  };
  return steps;
}

std::vector<std::string> Answers(PFile& file) {
  std::vector<std::string> answers;
  for (const Step& step : Steps()) answers.push_back(std::string(step.name) + ": " + step.call(file));
  return answers;
}

// The file read into memory answers every call as the file opened on disc does.
TEST(CPreparedDataFileTest, AnswersAsTheFileOnDisc) {
  for (const std::string content : {"", "x", "0123456789abcdefghij"}) {
    SCOPED_TRACE("content \"" + content + "\"");
    TemporaryFolder folder;
    WriteFileBytes(folder.File("data"), content);
    SourceRoot root(folder.Path());
    ASSERT_TRUE(root.IsOpen());
    const std::wstring path = folder.WideFile(L"data");

    CHostDataFile onDisc(root.OpenFile("data"), path);
    CPreparedDataFile inMemory(std::vector<unsigned char>(content.begin(), content.end()), path);
    EXPECT_EQ(Answers(inMemory), Answers(onDisc));
    EXPECT_EQ(std::wstring(inMemory.GetPath()), path);
  }
}

}  // namespace
