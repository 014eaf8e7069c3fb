/*
 * Checks how an error list is sorted into failures, reports and feature lines for the user. Each
 * test adds error objects of several classes to a list, calls ReadErrorList and looks at the three
 * groups, so an entry landing in the wrong group shows up as a wrong count or text.
 */
#include <gtest/gtest.h>

#include "Ferrow/CTransferFileError.h"
#include "host/ErrorListText.h"
#include "kelvane/CKVLFeatureReport.h"
#include "portable/CTextError.h"
#include "udf/model/CTeskerError.h"
#include "vexaerr/CVexaErrorList.h"

namespace {

TEST(ErrorListText, FailuresOnOneLineReportsAsTheirText) {
  CVexaErrorList list;
  list.Add(CTextError(L"UDF creator: the item \"a/b\" lies too deep.", L"UDFCreator", 10, 0, nullptr, 1, 30));
  list.Add(CTextError(L"Tesker2 Parameters:\n UDF Revision: 2.01\n\n", L"CUDFTransferItem2", 713, 1, nullptr, 0, 32513));
  list.Add(CTransferFileError(L"CItemFileHolder", 20, -1, 5, L"/src/secret.txt"));
  ErrorListText text = ReadErrorList(list);
  ASSERT_EQ(text.failures.size(), 2u);
  // The report was added between the two failures; it moves to its own group and the failures keep
  // their order.
  EXPECT_EQ(text.failures[0], "UDF creator: the item \"a/b\" lies too deep.");
  EXPECT_NE(text.failures[1].find("/src/secret.txt"), std::string::npos) << text.failures[1];
  ASSERT_EQ(text.reports.size(), 1u);
  // Line breaks inside a report stay, but of the two at its end one is left.
  EXPECT_EQ(text.reports[0], "Tesker2 Parameters:\n UDF Revision: 2.01\n");
}

}  // namespace

namespace {

// The internal error is dropped once another failure explains the run, here the item that does not
// fit. Without such a failure it has to be shown, or the run would fail with no reason given; two
// of them still make one line.
TEST(ErrorListText, TheGeneratorsInternalErrorOnlyStandsAlone) {
  CVexaErrorList list;
  list.Add(CTextError(L"UDF creator: the data item \"huge\" does not fit on the medium.", L"UDFCreator", 65, 0,
                      nullptr, 1, 30));
  list.Add(CTeskerError(L"CUDFTransferItem2", 435, -2));
  EXPECT_EQ(ReadErrorList(list).failures,
            std::vector<std::string>{"UDF creator: the data item \"huge\" does not fit on the medium."});

  CVexaErrorList alone;
  alone.Add(CTeskerError(L"CUDFTransferItem2", 435, -2));
  alone.Add(CTeskerError(L"CUDFTransferItem2", 469, -4));
  EXPECT_EQ(ReadErrorList(alone).failures,
            (std::vector<std::string>{"Not enough capacity for the file system"}));
}

}  // namespace

namespace {

// The technology's feature report is shown on every run, apart from the dumps that only --dump
// prints.
TEST(ErrorListText, TheFeatureReportsLinesStandApart) {
  CVexaErrorList list;
  list.Add(CTextError(L"Tesker2 Parameters:\n UDF Revision: 2.01\n", L"CUDFTransferItem2", 713, 1, nullptr, 0, 32513));
  list.Add(udf::CKVLFeatureReport(1, 1, 0, -1.0, 1, L"Studio"));
  const ErrorListText text = ReadErrorList(list);
  EXPECT_TRUE(text.failures.empty());
  ASSERT_EQ(text.reports.size(), 1u);
  // The count is asserted first because the label is looked for in the fourth line, at index 3.
  ASSERT_EQ(text.features.size(), 4u);
  EXPECT_NE(text.features[3].find("Studio"), std::string::npos) << text.features[3];
}

}  // namespace
