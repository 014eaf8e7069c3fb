/*
 * Checks the error texts and the layout listing that a user gets to see. CTeskerError maps a code
 * to text and severity, RaiseTeskerError records such an error in the list behind ERRMyList() and
 * throws udf_exception with the same code, and LayoutDump prints the regions of a structure tree
 * as sector ranges.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/SizedStructure.h"
#include "udf/model/CStructureTree.h"
#include "udf/model/CTeskerError.h"
#include "udf/creator/LayoutDump.h"
#include "udf/model/udf_exception.h"
#include "vexaerr/CVexaErrorList.h"

namespace {

std::wstring Line(const IVexaError& error, uint32_t line, uint32_t length = 256) {
  // The buffer starts full of '#', so a call that writes nothing, or leaves out the terminator,
  // does not pass for an empty text.
  std::wstring buffer(length, L'#');
  error.GetDescriptionLine(line, buffer.data(), length);
  return buffer.c_str();
}

// Codes without a row, here 1 and -5, answer like 0: not fatal and no text. Icon and source stay
// the same for every code tried.
TEST(CTeskerError, AnswersTheRowOfItsCode) {
  struct Case {
    int32_t code;
    bool fatal;
    const wchar_t* text;
  } cases[] = {{0, false, L""},
               {-1, true, L"Out of memory"},
               {-2, true, L"Internal error"},
               {-3, true, L"Error creating ISO9660 file system"},
               {-4, true, L"Not enough capacity for the file system"},
               {1, false, L""},
               {-5, false, L""}};
  for (const Case& c : cases) {
    CTeskerError error(L"CFSStructureFE", 12, c.code);
    EXPECT_EQ(error.Fatal(), c.fatal) << c.code;
    EXPECT_EQ(error.GetErrorIcon(), 6u);
    EXPECT_EQ(Line(error, 0), c.text) << c.code;
    EXPECT_EQ(Line(error, 1), L"");
    EXPECT_STREQ(error.GetSource(), L"TESKER");
  }
}

TEST(CTeskerError, TextsAreCutToTheBuffer) {
  CTeskerError error(L"CUDFTransferItem2", 469, -4);
  // Four characters of room hold three of text and the terminator.
  EXPECT_EQ(Line(error, 0, 4), L"Not");
}

TEST(udf_exception, CarriesTheCodeAndItsText) {
  // Emptied first, so that the entry read back below is the one raised here.
  ERRMyList()->RemoveAll();
  try {
    RaiseTeskerError(L"CUDFTransferItem2", 469, -4);
    FAIL() << "no exception";
  } catch (const udf_exception& exception) {
    EXPECT_EQ(exception.GetCode(), -4);
    EXPECT_STREQ(exception.what(), "Not enough capacity for the file system");
  }
  CErrorClone raised;
  ASSERT_EQ(ERRMyList()->GetAt(raised, 1), 1);
  EXPECT_EQ(raised.GetError(), -4);
  EXPECT_EQ(raised.GetLine(), 469);
  EXPECT_STREQ(raised.GetErrorFile(), L"CUDFTransferItem2");
  ERRMyList()->RemoveAll();
  // A code without a row gives an empty string and not a null pointer.
  EXPECT_STREQ(udf_exception(7).what(), "");
}

TEST(LayoutDump, ListsEveryRegionWithBlocksRightAligned) {
  const int64_t block = 2048;
  udf::CStructureTree tree(block);
  // The empty region shares sector 256 with the data and gets no line, as it has no last sector to
  // print. Ranges include both ends: 1000 sectors from 256 end at 1255.
  auto* header = new SizedStructure(256 * block, L"Volume Structure");
  auto* empty = new SizedStructure(0, L"Empty Region");
  auto* data = new SizedStructure(1000 * block, L"Data");
  tree.add(nullptr, header, 0);
  tree.add(nullptr, empty, 256 * block);
  tree.add(nullptr, data, 256 * block);

  std::wostringstream text;
  udf::LayoutDump(text, {header, empty, data}, 0, 1256, tree, block);
  EXPECT_EQ(text.str(),
            L"Tesker2 FS Layout:\n"
            L"=-=-=-=-=-=-=-=-=-=-\n"
            L" Sectors to be written: 1256\n"
            L"         Session Start: Sector 0\n"
            L"      Volume Structure: Sector [0, 255] (256 Sectors)\n"
            L"                  Data: Sector [256, 1255] (1000 Sectors)\n");
}

TEST(LayoutDump, WidensForALongRegionName) {
  const int64_t block = 2048;
  udf::CStructureTree tree(block);
  // The name has 25 characters against the 21 of "Sectors to be written", so the other labels move
  // right to keep the colons in one column.
  auto* region = new SizedStructure(2 * block, L"Reliability Data Region 7");
  tree.add(nullptr, region, 16 * block);
  std::wostringstream text;
  udf::LayoutDump(text, {region}, 12345, 18, tree, block);
  EXPECT_EQ(text.str(),
            L"Tesker2 FS Layout:\n"
            L"=-=-=-=-=-=-=-=-=-=-\n"
            L"     Sectors to be written: 18\n"
            L"             Session Start: Sector 12345\n"
            L" Reliability Data Region 7: Sector [16, 17] (2 Sectors)\n");
}

}  // namespace
