#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

#include "support/ParametersFromHost.h"
#include "support/TestFileItem.h"
#include "udf/settings/ParamDump.h"
#include "udfgen/CConstFileSystemNameBuffer.h"
#include "vexaerr/DiscMediaType.h"

namespace {

const CPortableTime kPreparation(2024, 3, 7, 9, 5, 4, -1);

std::wstring Dump(const GeneratorParameters& parameters) {
  std::wostringstream text;
  udf::ParamDump(text, parameters);
  return text.str();
}

TEST(ParamDump, ACompilationWithNothingSetOnAnUnknownMedium) {
  TestCompilation compilation;
  ParametersFromHost built(compilation, nullptr, 0x3000);
  built->preparationTime = kPreparation;
  EXPECT_EQ(Dump(*built.parameters),
            L"Tesker2 Parameters:\n"
            L"=-=-=-=-=-=-=-=-=-=-\n"
            L"                 PrepTime: 03-07-2024 09:05:04\n"
            L"             UDF Revision: 1.02\n"
            L"       UDF Partition Type: Physical\n"
            L"         UDF Special Mode: None\n"
            L"         Bytes per Sector: 2048\n"
            L"            Session Start: 0\n"
            L" Physical Partition Start: -1\n"
            L"           Total Capacity: -1\n"
            L"       Multi Session Mode: None\n"
            L"                Disc Type: CD-R|CD-RW\n"
            L"                 OS Class: 0\n"
            L"                Volume ID: \n"
            L"     Allow Unicode Labels: 0\n"
            L"      Duplicate Meta Data: 1\n"
            L"             MS Info File: none\n"
            L"        VMS Rollback File: none\n"
            L"        Create ISO bridge: 0\n"
            L"         ECC Block Length: 32\n"
            L"    Sparing Packet Length: 32\n"
            L"     Allocation Unit Size: 32\n"
            L"      Alignment Unit Size: 32\n"
            L"            Make Writable: 0\n"
            L"              Access Type: Read-only\n");
}

// A name buffer that answers its text as big-endian UTF-16 by the flag the dump reads.
class BigEndianName : public CConstFileSystemNameBuffer {
 public:
  using CConstFileSystemNameBuffer::CConstFileSystemNameBuffer;
  int IsBigEndianUnicode() const override { return 1; }
};

TEST(ParamDump, AContinuedSparableBdVideoDiscWithNamedMultisessionFiles) {
  const unsigned char name[] = {0,    'F',  0, 'o', 0,    't',  0,    'o',  0,    ' ',
                                0x20, 0x13, 0, ' ', 0x03, 0xA9, 0xD8, 0x3D, 0xDE, 0x00};
  BigEndianName volume(name, sizeof name, 1);
  TestFileItem info, rollback;
  info.displayName = L"MSINFO.DAT";
  rollback.displayName = L"ROLLBACK.DAT";
  TestCompilation compilation;
  compilation.revisionIndex = 4;
  compilation.partitionType = 2;
  compilation.specialMode = 4;
  compilation.multiSessionMode = 1;
  compilation.physicalPartitionStart = 4000;
  compilation.volumeId.name = &volume;
  compilation.allowsUnicodeLabels = 1;
  compilation.msInfoFile = &info;
  compilation.vmsRollbackFile = &rollback;
  compilation.wantsIsoBridge = 1;
  TestRecorder recorder;
  recorder.sessionStart = 123456;
  recorder.capacitySecond = 24438784;
  ParametersFromHost built(compilation, &recorder, kMediumBdRe | kMediumBdReDl);
  built->preparationTime = kPreparation;

  std::wostringstream text;
  text << std::setfill(L'*') << std::hex;
  udf::ParamDump(text, *built.parameters);
  EXPECT_EQ(text.str(),
            L"Tesker2 Parameters:\n"
            L"=-=-=-=-=-=-=-=-=-=-\n"
            L"                 PrepTime: 03-07-2024 09:05:04\n"
            L"             UDF Revision: 2.50\n"
            L"       UDF Partition Type: Sparable\n"
            L"         UDF Special Mode: BD_VIDEO\n"
            L"         Bytes per Sector: 2048\n"
            L"            Session Start: 123456\n"
            L" Physical Partition Start: 4000\n"
            L"           Total Capacity: 24438784\n"
            L"       Multi Session Mode: Continue\n"
            L"                Disc Type: BD-RE|BD-RE DL\n"
            L"                 OS Class: 5\n"
            L"                Volume ID: Foto \u2013 \u03A9\U0001F600\n"
            L"     Allow Unicode Labels: 1\n"
            L"      Duplicate Meta Data: 0\n"
            L"             MS Info File: \"MSINFO.DAT\"\n"
            L"        VMS Rollback File: \"ROLLBACK.DAT\"\n"
            L"        Create ISO bridge: 1\n"
            L"         ECC Block Length: 32\n"
            L"    Sparing Packet Length: 32\n"
            L"     Allocation Unit Size: 32\n"
            L"      Alignment Unit Size: 32\n"
            L"            Make Writable: 1\n"
            L"              Access Type: Overwritable\n");
  EXPECT_EQ(text.fill(), L'*');
  EXPECT_TRUE(text.flags() & std::ios::hex);
}

TEST(ParamDump, ValuesTheTablesDoNotName) {
  GeneratorParameters parameters(kPreparation);
  parameters.revisionFields.partitionType = 7;
  parameters.revisionFields.specialMode = udf::kModeUnnamed6;
  parameters.multiSessionMode = 3;
  parameters.discTypeMask = 0x80 | kMediumDvdPlusRDl;
  parameters.totalCapacity = 0x100000005;
  const unsigned char narrow[] = {'D', 'A', 'T', 'E', 'N', 0xC3, 0xA4};
  CConstFileSystemNameBuffer volume(narrow, sizeof narrow, 0);
  parameters.volumeId = &volume;
  const std::wstring text = Dump(parameters);
  EXPECT_NE(text.find(L"       UDF Partition Type: Unknown (7)\n"), std::wstring::npos) << text;
  EXPECT_NE(text.find(L"         UDF Special Mode: Unknown (6)\n"), std::wstring::npos) << text;
  EXPECT_NE(text.find(L"       Multi Session Mode: Unknown (3)\n"), std::wstring::npos) << text;
  EXPECT_NE(text.find(L"                Disc Type: Unknown (0x80)|DVD+R DL\n"), std::wstring::npos)
      << text;
  EXPECT_NE(text.find(L"           Total Capacity: 5\n"), std::wstring::npos) << text;
  EXPECT_NE(text.find(L"                Volume ID: DATEN\u00E4\n"), std::wstring::npos) << text;
}

}  // namespace
