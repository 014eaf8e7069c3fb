#include <gtest/gtest.h>

#include <string>

#include "support/ParametersFromHost.h"
#include "support/TestFileItem.h"
#include "udf/settings/CBDRUsedSpace.h"
#include "udf/settings/CFakedNWA.h"
#include "udf/settings/ParameterRules.h"
#include "udfgen/CConstFileSystemNameBuffer.h"
#include "vexaerr/DiscMediaType.h"

namespace {

using namespace udf;

// Host revision indexes in the host's order, and what they give.
constexpr uint32_t kRevisionIndexes = 6;
const UdfRevision kRevisionOfIndex[kRevisionIndexes] = {kUdf102, kUdf150, kUdf201,
                                                        kUdf200, kUdf250, kUdf260};

struct MediumCase {
  const char* name;
  uint32_t mask;
  uint32_t eccBlockLength;
  // The sparing packet from revision 2.01 on; up to 2.00 it is 32 everywhere.
  uint32_t laterSparingPacket;
  uint32_t alignmentUnit;
  bool writeOnce;
};

const MediumCase kMedia[] = {
    {"CD-R/RW", 0x3000, 32, 32, 32, true},
    {"DVD-R", kMediumDvdR, 16, 16, 16, true},
    {"DVD+R", kMediumDvdPlusR, 16, 16, 16, true},
    {"DVD-RW", kMediumDvdRw, 16, 16, 16, false},
    {"DVD+RW", kMediumDvdPlusRw, 16, 16, 16, false},
    {"DVD-RAM", kMediumDvdRam, 16, 16, 16, false},
    {"DVD+R DL", kMediumDvdPlusRDl, 16, 16, 16, true},
    {"DVD-ROM", kMediumDvdRom, 16, 32, 32, false},
    {"HD DVD-R", kMediumHdDvdR, 32, 32, 32, true},
    {"HD DVD-RAM", kMediumHdDvdRam, 32, 32, 32, false},
    {"BD-R", kMediumBdR, 32, 32, 32, true},
    {"BD-RE", kMediumBdRe, 32, 32, 32, false},
};

// Per host partition code (0 physical, 1 virtual, 2 sparable), one character per host revision
// index, with the special mode none.
struct PartitionExpectation {
  uint32_t hostCode;
  uint32_t partitionType;
  const char* accessRewritable;
  const char* accessWriteOnce;
  const char* metadataRewritable;
  const char* metadataWriteOnce;
  bool makeWritable;
  bool spaceBitmap;
};

const PartitionExpectation kPartitions[] = {
    {0, kPartitionPhysical, "111111", "111111", "000011", "000011", false, false},
    {1, kPartitionVirtual, "222222", "222222", "000000", "000000", true, false},
    {2, kPartitionSparable, "333344", "222222", "000011", "000000", true, true},
};

uint32_t ExpectedPacketLength(const MediumCase& medium, uint32_t partitionType,
                              UdfRevision revision) {
  if (partitionType == kPartitionSparable)
    return revision <= kUdf200 ? 32 : medium.laterSparingPacket;
  return revision >= kUdf250 ? medium.alignmentUnit : 1;
}

uint32_t Digit(const char* digits, uint32_t index) {
  return static_cast<uint32_t>(digits[index] - '0');
}

TEST(GeneratorParameters, DerivedSizesForEveryMediumRevisionAndPartitionType) {
  for (const MediumCase& medium : kMedia) {
    for (const PartitionExpectation& partition : kPartitions) {
      for (uint32_t index = 0; index < kRevisionIndexes; ++index) {
        TestCompilation compilation;
        compilation.revisionIndex = index;
        compilation.partitionType = partition.hostCode;
        TestRecorder recorder;
        ParametersFromHost built(compilation, &recorder, medium.mask);
        const RevisionFields& fields = built->revisionFields;
        const uint32_t m = built->discTypeMask;
        const UdfRevision revision = kRevisionOfIndex[index];
        SCOPED_TRACE(std::string(medium.name) + " partition code " +
                     std::to_string(partition.hostCode) + " revision index " +
                     std::to_string(index));

        ASSERT_EQ(fields.revision, revision);
        ASSERT_EQ(fields.partitionType, partition.partitionType);
        EXPECT_EQ(m, medium.mask);
        EXPECT_EQ(EccBlockLength(m), medium.eccBlockLength);
        EXPECT_EQ(SparingPacketLength(m, revision),
                  revision <= kUdf200 ? 32u : medium.laterSparingPacket);
        EXPECT_EQ(AlignmentUnitSize(m), medium.alignmentUnit);
        EXPECT_EQ(AllocationUnitSize(m), 32u);
        EXPECT_EQ(IsWriteOnceMedium(m), medium.writeOnce);
        const uint32_t packet = ExpectedPacketLength(medium, partition.partitionType, revision);
        EXPECT_EQ(PartitionPacketLength(fields, m), packet);
        EXPECT_EQ(AnchorAreaEnd(fields, m), packet == 1 ? 257 : (257 / packet + 1) * packet);
        EXPECT_EQ(MakeWritable(fields.partitionType, fields.specialMode, m),
                  partition.makeWritable);
        EXPECT_EQ(UsesSpaceBitmap(fields.partitionType, fields.specialMode, m),
                  partition.spaceBitmap);
        const uint32_t access =
            Digit(medium.writeOnce ? partition.accessWriteOnce : partition.accessRewritable, index);
        EXPECT_EQ(GetAccessType(fields, m), access);
        const bool metadata = Digit(
            medium.writeOnce ? partition.metadataWriteOnce : partition.metadataRewritable, index);
        EXPECT_EQ(UsesMetadataPartition(fields, m), metadata);
        EXPECT_EQ(UsesMetadataBitmap(fields, m), metadata && access == kAccessOverwritable);
        EXPECT_EQ(UsesExtendedFileEntry(fields.revision), Digit("001111", index) == 1);
        EXPECT_EQ(built->osClass, Digit("005555", index));
        EXPECT_FALSE(UsesTrackLayout(m, fields.specialMode));
        EXPECT_EQ(IsNonPhysicalPartition(fields.partitionType), partition.hostCode != 0);
      }
    }
  }
}

// The special modes that lay the medium out in tracks do so on the randomly writable media, and
// on write-once BDs only when those are written with pseudo-overwrite.
TEST(GeneratorParameters, TrackLayoutByMediumAndSpecialMode) {
  struct Case {
    uint32_t mask;
    uint32_t mode;
    bool trackLayout;
  } cases[] = {
      {kMediumBdRe, kModeBD_VIDEO, true},
      {kMediumBdReDl, kModeHDDVDVideoVR, true},
      {kMediumHdDvdRam, kModeHDDVDVideoVR, true},
      {kMediumDvdPlusRw, kModeBD_VIDEO, true},
      {kMediumDvdRam, kModePseudoOverWrite, true},
      {kMediumBdRe, kModeNone, false},
      {kMediumBdRe, kModeDVDVideo, false},
      {kMediumBdRe | kMediumBdReDl, kModeBD_VIDEO, false},
      {kMediumBdR, kModeBD_VIDEO, false},
      {kMediumBdR, kModeBD_VIDEO_BDR_LOW, true},
      {kMediumBdRDl, kModePseudoOverWrite, true},
      {kMediumBdRQl | kMediumBdR, kModePseudoOverWrite, true},
      {kMediumDvdR, kModePseudoOverWrite, false},
      {kMediumDvdRw, kModeBD_VIDEO, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UsesTrackLayout(c.mask, c.mode), c.trackLayout) << c.mask << " " << c.mode;
}

TEST(GeneratorParameters, SpecialModesMakeTheMediumWritableAndChooseItsAccess) {
  struct Case {
    uint32_t mask;
    uint32_t hostMode;
    uint32_t revisionIndex;
    bool makeWritable;
    uint32_t access;
    bool spaceBitmap;
    bool metadata;
  } cases[] = {
      {kMediumDvdRam, 3, 2, true, kAccessOverwritable, true, false},
      {kMediumDvdRw, 3, 2, true, kAccessRewritable, true, false},
      {kMediumDvdR, 3, 2, true, kAccessWriteOnce, true, false},
      {kMediumBdRe, 4, 4, true, kAccessOverwritable, true, true},
      {kMediumBdR, 4, 4, false, kAccessReadOnly, false, true},
      {kMediumDvdRw, 4, 4, false, kAccessReadOnly, false, true},
      {kMediumBdR, 6, 5, true, kAccessPseudoOverwritable, false, true},
      {kMediumBdR, 6, 4, true, kAccessReadOnly, false, true},
      {kMediumDvdPlusRw, 1, 4, false, kAccessReadOnly, false, true},
  };
  for (const Case& c : cases) {
    TestCompilation compilation;
    compilation.specialMode = c.hostMode;
    compilation.revisionIndex = c.revisionIndex;
    ParametersFromHost built(compilation, nullptr, c.mask);
    const RevisionFields& fields = built->revisionFields;
    SCOPED_TRACE(std::to_string(c.mask) + " mode " + std::to_string(c.hostMode));
    EXPECT_EQ(MakeWritable(fields.partitionType, fields.specialMode, c.mask), c.makeWritable);
    EXPECT_EQ(GetAccessType(fields, c.mask), c.access);
    EXPECT_EQ(UsesSpaceBitmap(fields.partitionType, fields.specialMode, c.mask), c.spaceBitmap);
    EXPECT_EQ(UsesMetadataPartition(fields, c.mask), c.metadata);
  }
}

TEST(GeneratorParameters, CompilationSettingsArriveInTheRecord) {
  const unsigned char name[] = {0, 'V', 0, 'O', 0, 'L'};
  CConstFileSystemNameBuffer volume(name, sizeof name, 1);
  TestFileItem root, first, second, info, rollback;
  TestCompilation compilation;
  compilation.volumeId.name = &volume;
  compilation.allowsUnicodeLabels = 7;
  compilation.mediaMask = 0x1234;
  compilation.rootItem = &root;
  compilation.dataListA = &first;
  compilation.dataListB = &second;
  compilation.msInfoFile = &info;
  compilation.vmsRollbackFile = &rollback;
  compilation.revisionIndex = 2;

  ParametersFromHost built(compilation, nullptr, kMediumDvdPlusRw);
  EXPECT_EQ(built->volumeId, &volume);
  EXPECT_TRUE(built->allowUnicodeLabels);
  EXPECT_EQ(built->mediaMask, 0x1234u);
  EXPECT_EQ(built->rootItem, &root);
  EXPECT_EQ(built->dataListA, &first);
  EXPECT_EQ(built->dataListB, &second);
  EXPECT_EQ(built->msInfoFile, &info);
  EXPECT_EQ(built->vmsRollbackFile, &rollback);
  EXPECT_EQ(built->bytesPerSector, 2048);
  EXPECT_EQ(built->revisionFields.nextUniqueId, 0);
  EXPECT_EQ(built->totalCapacity, -1);
  EXPECT_FALSE(built->createIsoBridge);
  EXPECT_EQ(built->isoBridgeSource, nullptr);
  EXPECT_TRUE(built->duplicateMetaData);
  EXPECT_EQ(built->osClass, 5u);
}

TEST(GeneratorParameters, TheIsoBridgeKeepsTheCompilationAndTheRecorders) {
  TestCompilation compilation;
  compilation.wantsIsoBridge = 1;
  ParametersFromHost built(compilation, nullptr, 0x3000);
  EXPECT_TRUE(built->createIsoBridge);
  ASSERT_NE(built->isoBridgeSource, nullptr);
  EXPECT_EQ(built->isoBridgeSource->compilation, &compilation);
  EXPECT_EQ(built->isoBridgeSource->recorders, &built.recorders);
}

TEST(GeneratorParameters, MultisessionCodes) {
  struct Case {
    uint32_t code;
    uint32_t mode;
    bool reportPartitionStart;
    int64_t physicalPartitionStart;
  } cases[] = {{0, kMultiSessionBegin, true, -1},
               {1, kMultiSessionContinue, false, -5},
               {2, kMultiSessionNone, false, -1},
               {9, kMultiSessionNone, false, -1}};
  for (const Case& c : cases) {
    TestCompilation compilation;
    compilation.multiSessionMode = c.code;
    compilation.physicalPartitionStart = -5;
    ParametersFromHost built(compilation, nullptr, 0x3000);
    EXPECT_EQ(built->multiSessionMode, c.mode) << c.code;
    EXPECT_EQ(built->reportPartitionStart, c.reportPartitionStart) << c.code;
    EXPECT_EQ(built->physicalPartitionStart.GetSector(), c.physicalPartitionStart) << c.code;
  }
  TestCompilation plusVr;
  plusVr.multiSessionMode = 1;
  plusVr.specialMode = 2;
  plusVr.physicalPartitionStart = 300;
  EXPECT_EQ(
      ParametersFromHost(plusVr, nullptr, kMediumDvdPlusRw)->physicalPartitionStart.GetSector(),
      -1);
}

TEST(GeneratorParameters, SessionStartComesFromTheVolumeIdThenTheModeThenTheRecorder) {
  struct Case {
    int32_t volumeStart;
    uint32_t hostMode;
    bool withRecorder;
    int64_t sessionStart;
  } cases[] = {{77, 1, true, 77}, {-1, 1, true, 0}, {-1, 0, true, 4500}, {-1, 0, false, 900}};
  for (const Case& c : cases) {
    TestCompilation compilation;
    compilation.volumeId.startSector = c.volumeStart;
    compilation.specialMode = c.hostMode;
    TestRecorder recorder;
    recorder.sessionStart = 4500;
    ParametersFromHost built(compilation, c.withRecorder ? &recorder : nullptr, kMediumDvdR, 900);
    EXPECT_EQ(built->sessionStart.GetSector(), c.sessionStart)
        << c.volumeStart << " " << c.hostMode;
  }
}

TEST(GeneratorParameters, TotalCapacityIsTheRecordersSecondAnswerOrElseItsFirst) {
  struct Case {
    int answer;
    uint64_t first;
    uint64_t second;
    int64_t capacity;
  } cases[] = {{0, 100, 2298496, 2298496}, {0, 359847, 0, 359847}, {-1, 100, 200, -1}};
  for (const Case& c : cases) {
    TestCompilation compilation;
    TestRecorder recorder;
    recorder.capacityAnswer = c.answer;
    recorder.capacityFirst = c.first;
    recorder.capacitySecond = c.second;
    EXPECT_EQ(ParametersFromHost(compilation, &recorder, kMediumDvdR)->totalCapacity, c.capacity);
  }
}

TEST(GeneratorParameters, DuplicateMetadataAndOsClassFollowTheSpecialMode) {
  struct Case {
    uint32_t hostMode;
    uint32_t specialMode;
    bool duplicate;
    uint32_t osClass;
  } cases[] = {{0, kModeNone, true, 5},          {1, kModeDVDVideo, true, 0},
               {3, kModeDVDMinusVR, true, 0},    {4, kModeBD_VIDEO, false, 5},
               {5, kModeNone, true, 5},          {6, kModeBD_VIDEO_BDR_LOW, false, 5},
               {7, kModeHDDVDVideoVR, false, 5}, {8, kModeUnnamed6, true, 5}};
  for (const Case& c : cases) {
    TestCompilation compilation;
    compilation.specialMode = c.hostMode;
    compilation.revisionIndex = 4;
    ParametersFromHost built(compilation, nullptr, kMediumBdRe);
    EXPECT_EQ(built->revisionFields.specialMode, c.specialMode) << c.hostMode;
    EXPECT_EQ(built->duplicateMetaData, c.duplicate) << c.hostMode;
    EXPECT_EQ(built->osClass, c.osClass) << c.hostMode;
  }
}

struct LjrCase {
  uint32_t mask;
  uint32_t capability471;
  uint32_t flagWord;
  int property313;
  bool withRecorder;
  bool ljr;
};

TEST(GeneratorParameters, LayerJumpRecordingOnDualLayerMinusDiscs) {
  const LjrCase cases[] = {
      {kMediumDvdRDl, 1, 1, 0, true, true},
      {kMediumDvdRwDl, 1, 1, 0, true, true},
      {kMediumDvdRDl, 0, 0, 0, true, true},
      {kMediumDvdRwDl, 0, 0, 0, true, false},
      {kMediumDvdRDl, 2, 1, 0, true, false},
      {kMediumDvdRDl, 1, 1, TestRecorder::kNotSupported, true, false},
      {kMediumDvdRDl | kMediumDvdR, 1, 0, 0, true, false},
      {kMediumDvdPlusRDl, 1, 0, 0, true, false},
      {kMediumDvdRDl, 1, 0, 0, false, false},
  };
  for (const LjrCase& c : cases) {
    TestCompilation compilation;
    TestRecorder recorder;
    recorder.capabilities[471] = c.capability471;
    recorder.propertyAnswers[313] = c.property313;
    ParametersFromHost built(compilation, c.withRecorder ? &recorder : nullptr, c.mask, 0,
                             c.flagWord);
    EXPECT_EQ(built->ljr, c.ljr) << c.mask << " " << c.capability471 << " " << c.flagWord;
  }
}

struct PseudoOverwriteCase {
  uint32_t mask;
  uint32_t hostMultiSession;
  uint32_t revisionIndex;
  uint32_t capability460;
  uint32_t capability238;
  uint32_t capability556;
  uint32_t specialMode;
  uint32_t multiSessionMode;
  uint32_t partitionType;
};

// A write-once BD in a drive that offers pseudo-overwrite keeps one physical partition; on a blank
// disc at 2.60, or when the drive prefers it, the session is written with pseudo-overwrite.
TEST(GeneratorParameters, PseudoOverwriteOnWriteOnceBds) {
  const PseudoOverwriteCase cases[] = {
      {kMediumBdR, 0, 5, 1, 1, 0, kModePseudoOverWrite, kMultiSessionBegin, kPartitionPhysical},
      {kMediumBdR, 1, 5, 1, 1, 0, kModePseudoOverWrite, kMultiSessionBegin, kPartitionPhysical},
      {kMediumBdR, 0, 5, 1, 0, 0, kModeNone, kMultiSessionContinue, kPartitionPhysical},
      {kMediumBdRDl, 0, 4, 1, 1, 0, kModeNone, kMultiSessionBegin, kPartitionPhysical},
      {kMediumBdRDl, 1, 4, 1, 0, 1, kModePseudoOverWrite, kMultiSessionContinue,
       kPartitionPhysical},
      {kMediumBdR, 2, 5, 1, 1, 1, kModeNone, kMultiSessionNone, kPartitionPhysical},
      {kMediumBdR, 0, 5, 0, 1, 1, kModeNone, kMultiSessionBegin, kPartitionSparable},
      {kMediumBdRTl, 0, 5, 1, 1, 1, kModeNone, kMultiSessionBegin, kPartitionSparable},
  };
  for (const PseudoOverwriteCase& c : cases) {
    TestCompilation compilation;
    compilation.multiSessionMode = c.hostMultiSession;
    compilation.revisionIndex = c.revisionIndex;
    compilation.partitionType = 2;
    compilation.physicalPartitionStart = 64;
    TestRecorder recorder;
    recorder.capabilities = {
        {460, c.capability460}, {238, c.capability238}, {556, c.capability556}};
    ParametersFromHost built(compilation, &recorder, c.mask);
    SCOPED_TRACE(std::to_string(c.mask) + " multisession " + std::to_string(c.hostMultiSession));
    EXPECT_EQ(built->revisionFields.specialMode, c.specialMode);
    EXPECT_EQ(built->multiSessionMode, c.multiSessionMode);
    EXPECT_EQ(built->revisionFields.partitionType, c.partitionType);
    if (c.specialMode == kModePseudoOverWrite) {
      EXPECT_EQ(built->physicalPartitionStart.GetSector(), -1);
    }
  }
}

TEST(GeneratorParameters, BdVideoOnLowWriteOnceBdsTellsTheRecorder) {
  TestCompilation compilation;
  compilation.specialMode = 6;
  compilation.multiSessionMode = 1;
  compilation.physicalPartitionStart = 64;
  TestRecorder recorder;
  ParametersFromHost built(compilation, &recorder, kMediumBdR);
  EXPECT_EQ(built->revisionFields.specialMode, kModeBD_VIDEO_BDR_LOW);
  EXPECT_EQ(built->physicalPartitionStart.GetSector(), -1);
  ASSERT_EQ(recorder.optionsSet.size(), 1u);
  EXPECT_EQ(recorder.optionsSet[0], std::make_pair(405u, 1u));

  TestCompilation withoutRecorder;
  withoutRecorder.specialMode = 6;
  EXPECT_EQ(
      ParametersFromHost(withoutRecorder, nullptr, kMediumBdR)->physicalPartitionStart.GetSector(),
      -1);
}

TEST(GeneratorParameters, WriteOnceBdsCountUsedSpaceOthersAskTheCompilation) {
  const uint32_t bdMasks[] = {kMediumBdR, kMediumBdRDl, kMediumBdRTl, kMediumBdRQl};
  const uint32_t otherMasks[] = {kMediumBdRe, kMediumDvdR, 0x3000, kMediumHdDvdR};
  TestCompilation compilation;
  for (uint32_t mask : bdMasks) {
    ParametersFromHost built(compilation, nullptr, mask);
    EXPECT_NE(dynamic_cast<CBDRUsedSpace*>(built.provider.get()), nullptr) << mask;
  }
  for (uint32_t mask : otherMasks) {
    ParametersFromHost built(compilation, nullptr, mask);
    EXPECT_NE(dynamic_cast<CFakedNWA*>(built.provider.get()), nullptr) << mask;
  }
}

}  // namespace
