/*
 * Checks how error lists store, number and copy errors, and how an error finds its text. Errors
 * are read back from a list through a CErrorClone, so the tests see the stored values and not the
 * object that was raised. SampleError uses a source without a library text for the code tried,
 * while a class local to one test uses TRANSFER, which has one.
 */
#include <gtest/gtest.h>

#include "support/ErrorListLines.h"

#include "vexaerr/CVexaErrorList.h"
#include "vexaerr/CVexaError.h"

namespace {

class SampleError : public CVexaError {
 public:
  SampleError(int32_t line, int32_t code) : CVexaError(L"Sample", line, code) {}
  const wchar_t* GetSource() const override { return L"SAMPLE"; }
};

std::wstring Line(const IVexaError& error, uint32_t line) {
  wchar_t buffer[256];
  error.GetDescriptionLine(line, buffer, 256);
  return buffer;
}

}  // namespace

TEST(CVexaErrorList, CopyErrorsToPassesOnOnlyWhatWasAddedSinceTheLastCopy) {
  CVexaErrorList source;
  CVexaErrorList target;
  // The caller keeps this count between calls. It tells CopyErrorsTo where to go on, so the second
  // call adds errors 2 and 3 without repeating 1.
  int64_t copied = 0;
  source.Add(SampleError(1, -1));
  source.CopyErrorsTo(&target, &copied);
  source.Add(SampleError(2, -2));
  source.Add(SampleError(3, -3));
  source.CopyErrorsTo(&target, &copied);
  EXPECT_EQ(copied, 3);

  EXPECT_EQ(ErrorLines(target), (std::vector<int32_t>{1, 2, 3}));
}

TEST(CVexaErrorList, PositionsAreOneBasedAndZeroMeansNone) {
  CVexaErrorList list;
  // Starts at 7 so that a call leaving it untouched on an empty list would be noticed.
  uint64_t position = 7;
  list.GetHeadPosition(&position);
  EXPECT_EQ(position, 0u);
  CErrorClone clone;
  EXPECT_EQ(list.GetAt(clone, 0), 0);
  EXPECT_EQ(list.GetAt(clone, 1), 0);

  list.Add(SampleError(42, -5));
  list.GetHeadPosition(&position);
  ASSERT_EQ(position, 1u);
  ASSERT_EQ(list.GetAt(clone, position), 1);
  EXPECT_EQ(clone.GetError(), -5);
  EXPECT_EQ(clone.GetLine(), 42);
  EXPECT_STREQ(clone.GetSource(), L"SAMPLE");
  EXPECT_STREQ(clone.GetErrorFile(), L"Sample");
}

TEST(CVexaErrorList, ErrAddKeepsACopyThatOutlivesTheRaisedObject) {
  ERRMyList()->RemoveAll();
  {
    SampleError error(9, -9);
    // ERRAdd returns the very object it was given, not the stored copy.
    EXPECT_EQ(&ERRAdd(error), &error);
  }
  CErrorClone clone;
  ASSERT_EQ(ERRMyList()->GetAt(clone, 1), 1);
  EXPECT_EQ(clone.GetError(), -9);
  ERRMyList()->RemoveAll();
}

TEST(CVexaError, LineZeroIsTheLibraryTextOfTheCodeAndEmptyWithoutOne) {
  class TransferSample : public CVexaError {
   public:
    explicit TransferSample(int32_t code) : CVexaError(L"T", 1, code) {}
    const wchar_t* GetSource() const override { return L"TRANSFER"; }
  };
  EXPECT_FALSE(Line(TransferSample(-65), 0).empty());
  EXPECT_EQ(Line(TransferSample(-65), 1), L"");
  EXPECT_EQ(Line(TransferSample(12345), 0), L"");
  // The text depends on the source as well as the code: -65 has one under TRANSFER and none under
  // SAMPLE.
  EXPECT_EQ(Line(SampleError(1, -65), 0), L"");
}

TEST(CVexaError, GetTextFindsUntranslatedTextsByDecimalKey) {
  wchar_t buffer[64];
  EXPECT_EQ(CVexaError::GetText(L"TRANSFER", L"-65", buffer, sizeof buffer, true), 0);
  EXPECT_NE(CVexaError::GetText(L"TRANSFER", L"-65", buffer, sizeof buffer, false), 0);
  // The whole key has to match; the trailing x is not skipped to find -65.
  EXPECT_EQ(CVexaError::GetText(L"TRANSFER", L"-65x", buffer, sizeof buffer, false), 0);
  wchar_t tiny[4];
  // The size is passed in bytes, not characters. The array has four elements, so the text is cut
  // to three characters and the terminator.
  ASSERT_NE(CVexaError::GetText(L"TRANSFER", L"-65", tiny, sizeof tiny, false), 0);
  EXPECT_EQ(std::wcslen(tiny), 3u);
}

TEST(CVexaError, SerialsGrow) {
  SampleError first(1, 0);
  SampleError second(1, 0);
  EXPECT_LT(first.GetSerial(), second.GetSerial());
}
