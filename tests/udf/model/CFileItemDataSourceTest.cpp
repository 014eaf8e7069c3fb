#include "udf/model/CFileItemDataSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/SystemError.h"
#include "support/DiskFileItem.h"
#include "support/ErrorEntries.h"
#include "support/CallRecordingReceiver.h"
#include "support/TemporaryFolder.h"

namespace {

std::string Pattern(size_t count, int seed) {
  std::string bytes(count, '\0');
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(i * 31 + seed + i / 4093);
  return bytes;
}

std::string Received(const CallRecordingReceiver& receiver) {
  return std::string(receiver.bytes.begin(), receiver.bytes.end());
}

class CFileItemDataSourceTest : public ::testing::Test {
 protected:
  void SetUp() override { ERRMyList()->RemoveAll(); }
  void TearDown() override { ERRMyList()->RemoveAll(); }

  // An item over a new file with these bytes, claiming the given size (the file's by default).
  std::unique_ptr<DiskFileItem> MakeItem(const std::string& name, const std::string& bytes,
                                         int64_t claimedSize = -1) {
    WriteFileBytes(m_folder.File(name), bytes);
    const int64_t size = claimedSize < 0 ? static_cast<int64_t>(bytes.size()) : claimedSize;
    return std::make_unique<DiskFileItem>(m_folder.WideFile(std::wstring(name.begin(), name.end())), size);
  }

  TemporaryFolder m_folder;
};

TEST_F(CFileItemDataSourceTest, NamesTheItemAndComesFromItsPath) {
  auto item = MakeItem("a.bin", Pattern(100, 1));
  udf::CFileItemDataSource source(item.get(), 10, 60);
  EXPECT_EQ(source.GetSize(), 50);
  EXPECT_EQ(source.GetName(), L"TestFileItem");
  EXPECT_EQ(source.GetOrigin(), item->Path());
}

TEST_F(CFileItemDataSourceTest, PassesRangesInsideItsPartOfTheItem) {
  const std::string data = Pattern(10000, 2);
  auto item = MakeItem("a.bin", data);
  udf::CFileItemDataSource source(item.get(), 1000, 6000);
  struct Case {
    const char* name;
    int64_t offset;
    int64_t length;
    bool passes;
  };
  const Case cases[] = {
      {"whole", 0, 5000, true},
      {"inside", 2048, 100, true},
      {"to the end", 4000, 1000, true},
      {"empty", 5000, 0, true},
      {"one byte past its end", 4000, 1001, false},
      {"before its start", -1, 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CallRecordingReceiver receiver;
    EXPECT_EQ(source.WriteRange(&receiver, c.offset, c.length), c.passes);
    EXPECT_EQ(Received(receiver), c.passes ? data.substr(1000 + c.offset, c.length) : "");
  }
  EXPECT_EQ(ERRMyList()->GetCount(), 0u);
}

// A tail that moves to another extent still reads the same bytes of the same item.
TEST_F(CFileItemDataSourceTest, SplitsAtEveryPointOfItsRange) {
  const std::string data = Pattern(10000, 3);
  auto item = MakeItem("a.bin", data);
  struct Case {
    const char* name;
    int64_t offset;
    bool splits;
  };
  const Case cases[] = {
      {"start", 0, true},         {"inside", 777, true},      {"block boundary", 2048, true},
      {"end", 9000, true},        {"before the start", -1, false}, {"past the end", 9001, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    udf::CFileItemDataSource head(item.get(), 1000, 10000);
    std::unique_ptr<udf::IFileDataSource> tail(head.Split(c.offset));
    ASSERT_EQ(tail != nullptr, c.splits);
    if (!tail) {
      EXPECT_EQ(head.GetSize(), 9000);
      continue;
    }
    EXPECT_EQ(head.GetSize(), c.offset);
    EXPECT_EQ(tail->GetSize(), 9000 - c.offset);
    CallRecordingReceiver first;
    CallRecordingReceiver second;
    EXPECT_TRUE(head.WriteAll(&first));
    EXPECT_TRUE(tail->WriteAll(&second));
    EXPECT_EQ(Received(first) + Received(second), data.substr(1000));
    EXPECT_EQ(tail->GetOrigin(), item->Path());
  }
}

TEST_F(CFileItemDataSourceTest, KeepsTheItemsFileOpenFromRangeToRange) {
  const std::string data = Pattern(300000, 4);
  auto item = MakeItem("a.bin", data);
  udf::CFileItemDataSource head(item.get(), 0, 300000);
  std::unique_ptr<udf::IFileDataSource> tail(head.Split(200000));
  CallRecordingReceiver receiver;
  EXPECT_TRUE(head.WriteRange(&receiver, 0, 100000));
  EXPECT_TRUE(head.WriteRange(&receiver, 100000, 100000));
  EXPECT_TRUE(tail->WriteAll(&receiver));
  EXPECT_EQ(item->opens, 1);
  EXPECT_EQ(Received(receiver), data);
}

TEST_F(CFileItemDataSourceTest, ARangeOfAnotherItemOpensThatItemsFile) {
  const std::string dataA = Pattern(5000, 5);
  const std::string dataB = Pattern(7000, 6);
  auto itemA = MakeItem("a.bin", dataA);
  auto itemB = MakeItem("b.bin", dataB);
  auto holder = udf::CItemFileHolder::MakeShared();
  udf::CFileItemDataSource firstOfA(itemA.get(), 0, 1000, holder);
  udf::CFileItemDataSource allOfB(itemB.get(), 0, 7000, holder);
  udf::CFileItemDataSource restOfA(itemA.get(), 1000, 5000, holder);
  CallRecordingReceiver a;
  CallRecordingReceiver b;
  EXPECT_TRUE(firstOfA.WriteAll(&a));
  EXPECT_EQ(holder->GetHeldItem(), itemA.get());
  EXPECT_TRUE(allOfB.WriteAll(&b));
  EXPECT_TRUE(restOfA.WriteAll(&a));
  EXPECT_EQ(Received(a), dataA);
  EXPECT_EQ(Received(b), dataB);
  EXPECT_EQ(itemA->opens, 2);
  EXPECT_EQ(itemB->opens, 1);
  // The last range of an item closes its file.
  EXPECT_EQ(holder->GetHeldItem(), nullptr);
}

TEST_F(CFileItemDataSourceTest, AFailedRangeDropsTheFileAndTheNextOpensItAgain) {
  const std::string data = Pattern(300000, 7);
  auto item = MakeItem("a.bin", data);
  udf::CFileItemDataSource source(item.get(), 0, 300000);
  CallRecordingReceiver refusing;
  refusing.refuseFromCall = 0;
  EXPECT_FALSE(source.WriteRange(&refusing, 65536, 65536));
  CallRecordingReceiver receiver;
  EXPECT_TRUE(source.WriteRange(&receiver, 65536, 65536));
  EXPECT_EQ(item->opens, 2);
  EXPECT_EQ(Received(receiver), data.substr(65536, 65536));
}

TEST_F(CFileItemDataSourceTest, AFileShorterThanItsItemFailsAfterZerosAndSaysSo) {
  const std::string data = Pattern(5000, 8);
  auto item = MakeItem("short.bin", data, 5010);
  udf::CFileItemDataSource source(item.get(), 0, 5010);
  CallRecordingReceiver receiver;
  EXPECT_FALSE(source.WriteAll(&receiver));
  EXPECT_EQ(Received(receiver), data + std::string(10, '\0'));
  const auto errors = ErrorEntries(*ERRMyList());
  ASSERT_EQ(errors.size(), 2u);
  for (const ErrorEntry& error : errors) {
    EXPECT_EQ(error.file, L"CFileItemDataSource");
    EXPECT_EQ(error.line, 107);
    EXPECT_EQ(error.code, -65);
    EXPECT_EQ(error.detail, item->Path());
  }
}

TEST_F(CFileItemDataSourceTest, AFileLongerThanItsItemGivesTheItemsBytesAndAWarning) {
  const std::string data = Pattern(5010, 9);
  auto item = MakeItem("long.bin", data, 5000);
  udf::CFileItemDataSource source(item.get(), 0, 5000);
  CallRecordingReceiver receiver;
  EXPECT_TRUE(source.WriteAll(&receiver));
  EXPECT_EQ(Received(receiver), data.substr(0, 5000));
  EXPECT_EQ(ERRMyList()->GetCount(), 1u);
}

TEST_F(CFileItemDataSourceTest, AFileThatVanishedFailsWithTheSystemsReasonAndThePath) {
  auto item = MakeItem("gone.bin", Pattern(5000, 10));
  std::remove(m_folder.File("gone.bin").c_str());
  udf::CFileItemDataSource source(item.get(), 0, 5000);
  CallRecordingReceiver receiver;
  EXPECT_FALSE(source.WriteAll(&receiver));
  EXPECT_TRUE(receiver.bytes.empty());
  const auto errors = ErrorEntries(*ERRMyList());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].text, platform::SystemErrorMessage(platform::kErrorFileNotFound));
  EXPECT_EQ(errors[0].detail, item->Path());
}

TEST_F(CFileItemDataSourceTest, AnItemThatGivesNoFileFailsWithAnError) {
  TestFileItem item;
  item.size = 100;
  udf::CFileItemDataSource source(&item, 0, 100);
  CallRecordingReceiver receiver;
  EXPECT_FALSE(source.WriteAll(&receiver));
  const auto errors = ErrorEntries(*ERRMyList());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].code, -65);

  udf::CFileItemDataSource noItem(nullptr, 0, 100);
  EXPECT_FALSE(noItem.WriteAll(&receiver));
}

}  // namespace
