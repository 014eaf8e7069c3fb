#include <gtest/gtest.h>

#include <string>

#include "Ferrow/CTransferFileError.h"
#include "platform/SystemError.h"
#include "vexaerr/CVexaErrorList.h"

namespace {

std::wstring Line(const IVexaError& error, uint32_t line, uint32_t length = 1024) {
  std::wstring buffer(length, L'#');
  uint32_t written = error.GetDescriptionLine(line, buffer.data(), length);
  EXPECT_EQ(written, std::wcslen(buffer.c_str()));
  return buffer.c_str();
}

TEST(CTransferFileError, LineZeroIsTheSystemMessageAndLineOneTheFile) {
  CTransferFileError error(L"CFileItemDataSource", 107, -65, platform::kErrorFileNotFound, L"/src/a.bin");
  EXPECT_EQ(Line(error, 0), platform::SystemErrorMessage(platform::kErrorFileNotFound));
  EXPECT_EQ(Line(error, 1), L"/src/a.bin");
  EXPECT_EQ(Line(error, 2), L"");
  EXPECT_STREQ(error.GetSource(), L"TRANSFER");
  EXPECT_EQ(error.GetErrorIcon(), 3u);
  EXPECT_EQ(error.GetError(), -65);
}

TEST(CTransferFileError, WithoutASystemCodeLineZeroIsTheLibraryText) {
  CTransferFileError known(L"TransferWriteFileItem", 97, -65, 0, nullptr);
  EXPECT_FALSE(Line(known, 0).empty());
  EXPECT_EQ(Line(known, 1), L"");

  CTransferFileError unknown(L"X", 1, -12345, 0, nullptr);
  EXPECT_EQ(Line(unknown, 0), L"");
}

TEST(CTransferFileError, ContinuationLinesAreIndentedAndTheCopyIsCut) {
  CTransferFileError error(L"X", 1, -65, 0, L"first\nsecond\nthird");
  EXPECT_EQ(Line(error, 1), L"first\n\tsecond\n\tthird");
  EXPECT_EQ(Line(error, 1, 10), L"first\n\tse");
  // No room for the tab after a line feed at the very end of the buffer.
  EXPECT_EQ(Line(error, 1, 7), L"first\n");
  EXPECT_EQ(error.GetDescriptionLine(1, static_cast<wchar_t*>(nullptr), 0), 0u);
}

TEST(CTransferFileError, LongFileNamesAreCutTo399Characters) {
  std::wstring name(1000, L'n');
  CTransferFileError error(L"X", 1, -65, 0, name.c_str());
  EXPECT_EQ(Line(error, 1, 2000).size(), 399u);
}

TEST(CTransferFileError, TheCopyOnTheErrorListKeepsBothLines) {
  ERRMyList()->RemoveAll();
  ERRAdd(CTransferFileError(L"TransferWriteFileItem", 140, 3, platform::kErrorAccessDenied, L"/src/locked"));
  CErrorClone clone;
  ASSERT_EQ(ERRMyList()->GetAt(clone, 1), 1);
  EXPECT_EQ(Line(clone, 0), platform::SystemErrorMessage(platform::kErrorAccessDenied));
  EXPECT_EQ(Line(clone, 1), L"/src/locked");
  EXPECT_EQ(clone.GetLine(), 140);
  ERRMyList()->RemoveAll();
}

}  // namespace
