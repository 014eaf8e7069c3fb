#include "udf/settings/SetUpParameters.h"

#include "udf/settings/CBDRUsedSpace.h"
#include "udf/settings/CFakedNWA.h"
#include "udf/settings/HostCodeMaps.h"
#include "udf/settings/ParameterRules.h"
#include "udfgen/ICompilation.h"
#include "udfgen/IRecorder.h"
#include "udfgen/RecorderList.h"
#include "udfgen/VolumeIdRecord.h"

namespace udf {

namespace {

constexpr int64_t kBytesPerSector = 2048;
constexpr uint32_t kLayerJumpCapability = 471;
constexpr uint32_t kLayerJumpProperty = 313;
constexpr uint32_t kPseudoOverwriteCapability = 460;
// Bit 0 set: nothing is recorded on the medium yet.
constexpr uint32_t kBlankMediumCapability = 238;
constexpr uint32_t kPseudoOverwritePreferredCapability = 556;
constexpr uint32_t kBdrLowOption = 405;
constexpr uint32_t kHostContinueCode = 1;
constexpr uint32_t kOsClassNone = 0;
constexpr uint32_t kOsClassWindows9x = 5;

bool IsPseudoOverwriteBdR(uint32_t mask) { return mask == kMediumBdR || mask == kMediumBdRDl; }

bool IsMediumBlank(IRecorder* recorder) {
  return (recorder->QueryCapability(kBlankMediumCapability, 0, 0) & 1) != 0;
}

bool OffersPseudoOverwrite(IRecorder* recorder, uint32_t mask) {
  return recorder && IsPseudoOverwriteBdR(mask) &&
         recorder->QueryCapability(kPseudoOverwriteCapability, 0, 0) != 0;
}

bool UsesLayerJumps(IRecorder* recorder, const RecorderList* recorders, uint32_t mask) {
  if (!recorder || (mask != kMediumDvdRDl && mask != kMediumDvdRwDl)) return false;
  const bool listAllows = recorders && recorders->flagWord == 0 && mask == kMediumDvdRDl;
  if (recorder->QueryCapability(kLayerJumpCapability, 0, 0) != 1 && !listAllows) return false;
  int32_t property[2] = {};
  return recorder->GetProperty(kLayerJumpProperty, property) == 0;
}

int64_t SessionStartOf(const VolumeIdRecord& volumeId, uint32_t specialMode, IRecorder* recorder,
                       uint32_t startAddress) {
  uint32_t start = startAddress;
  if (volumeId.startSector >= 0) {
    start = static_cast<uint32_t>(volumeId.startSector);
  } else if (specialMode == kModeDVDVideo) {
    start = 0;
  } else if (recorder) {
    start = 0;
    recorder->GetSessionStart(0, &start);
  }
  return start;
}

void ReadCapacity(GeneratorParameters& parameters, IRecorder* recorder) {
  uint64_t first = 0;
  uint64_t second = 0;
  if (!recorder || recorder->GetCapacity(&first, &second) != 0) return;
  parameters.totalCapacity = static_cast<int64_t>(second != 0 ? second : first);
}

void ReadMultiSessionMode(GeneratorParameters& parameters, uint32_t hostCode) {
  parameters.multiSessionMode = MultiSessionModeFromHostCode(hostCode);
  if (parameters.multiSessionMode == kMultiSessionBegin) parameters.reportPartitionStart = true;
}

// A write-once BD that the drive writes with pseudo-overwrite keeps one physical partition, and
// a session can only begin on a blank disc.
void AdaptToPseudoOverwrite(GeneratorParameters& parameters, IRecorder* recorder) {
  if (!OffersPseudoOverwrite(recorder, parameters.discTypeMask)) return;
  if (!IsMediumBlank(recorder) && parameters.multiSessionMode == kMultiSessionBegin)
    parameters.multiSessionMode = kMultiSessionContinue;
  parameters.revisionFields.partitionType = kPartitionPhysical;
}

void ReadPhysicalPartitionStart(GeneratorParameters& parameters, ICompilation* compilation,
                                uint32_t multiSessionCode) {
  if (multiSessionCode == kHostContinueCode &&
      parameters.revisionFields.specialMode != kModeDVDPlusVR)
    parameters.physicalPartitionStart = SectorAddress(compilation->GetPhysicalPartitionStart());
}

void ReadItems(GeneratorParameters& parameters, ICompilation* compilation) {
  parameters.msInfoFile = compilation->GetMSInfoFile();
  parameters.vmsRollbackFile = compilation->GetVMSRollbackFile();
  parameters.rootItem = compilation->GetRootItem();
  parameters.dataListA = compilation->GetDataItemListA();
  parameters.dataListB = compilation->GetDataItemListB();
}

void ReadIsoBridge(GeneratorParameters& parameters, CProgress* progress, ICompilation* compilation,
                   RecorderList* recorders) {
  parameters.createIsoBridge = compilation->WantsISOBridge() != 0;
  if (parameters.createIsoBridge)
    parameters.isoBridgeSource.reset(new ISOBridgeSource{progress, compilation, recorders});
}

void ChoosePseudoOverwriteMode(GeneratorParameters& parameters, IRecorder* recorder) {
  RevisionFields& fields = parameters.revisionFields;
  if (fields.specialMode == kModeBD_VIDEO_BDR_LOW) {
    parameters.physicalPartitionStart = SectorAddress(-1);
    if (recorder) recorder->SetOption(kBdrLowOption, 1);
    return;
  }
  if (parameters.multiSessionMode == kMultiSessionNone) return;
  if (!OffersPseudoOverwrite(recorder, parameters.discTypeMask)) return;
  const bool blank = IsMediumBlank(recorder);
  if (!(fields.revision >= kUdf260 && blank) &&
      recorder->QueryCapability(kPseudoOverwritePreferredCapability, 0, 0) == 0)
    return;
  parameters.physicalPartitionStart = SectorAddress(-1);
  fields.specialMode = kModePseudoOverWrite;
  if (blank && parameters.multiSessionMode == kMultiSessionContinue)
    parameters.multiSessionMode = kMultiSessionBegin;
}

IFakedNextWritableAddress* MakeNextWritableAddressProvider(uint32_t mask, ICompilation* compilation,
                                                           IRecorder* recorder,
                                                           int64_t* totalBlocks) {
  if (mask & kBdRMedia) return new CBDRUsedSpace(recorder, totalBlocks);
  return new CFakedNWA(compilation);
}

}  // namespace

std::unique_ptr<GeneratorParameters> SetUpParameters(CProgress* progress, ICompilation* compilation,
                                                     RecorderList* recorders, int64_t* totalBlocks,
                                                     uint32_t discTypeMask, uint32_t startAddress,
                                                     IRecorder* recorder) {
  auto parameters = std::make_unique<GeneratorParameters>(CPortableTime::GetCurrentTime());
  RevisionFields& fields = parameters->revisionFields;
  fields.revision = UdfRevision::FromHostIndex(compilation->GetRevisionIndex());
  fields.partitionType = PartitionTypeFromHostCode(compilation->GetPartitionType());
  fields.specialMode = SpecialModeFromHostCode(compilation->GetSpecialMode());
  fields.nextUniqueId = 0;

  VolumeIdRecord volumeId;
  compilation->GetVolumeId(&volumeId);
  parameters->mediaMask = compilation->GetMediaMask();
  parameters->bytesPerSector = kBytesPerSector;
  parameters->ljr = UsesLayerJumps(recorder, recorders, discTypeMask);
  parameters->sessionStart =
      SectorAddress(SessionStartOf(volumeId, fields.specialMode, recorder, startAddress));
  parameters->discTypeMask = discTypeMask;
  ReadCapacity(*parameters, recorder);

  const uint32_t multiSessionCode = compilation->GetMultiSessionMode();
  ReadMultiSessionMode(*parameters, multiSessionCode);
  AdaptToPseudoOverwrite(*parameters, recorder);
  ReadPhysicalPartitionStart(*parameters, compilation, multiSessionCode);

  parameters->osClass = IsDvdVideoMode(fields.specialMode) || fields.revision <= kUdf150
                            ? kOsClassNone
                            : kOsClassWindows9x;
  parameters->volumeId = volumeId.name;
  parameters->allowUnicodeLabels = compilation->AllowsUnicodeLabels() != 0;
  parameters->duplicateMetaData = fields.specialMode != kModeBD_VIDEO &&
                                  fields.specialMode != kModeBD_VIDEO_BDR_LOW &&
                                  fields.specialMode != kModeHDDVDVideoVR;
  ReadItems(*parameters, compilation);
  ReadIsoBridge(*parameters, progress, compilation, recorders);
  ChoosePseudoOverwriteMode(*parameters, recorder);
  parameters->nextWritableAddress =
      MakeNextWritableAddressProvider(discTypeMask, compilation, recorder, totalBlocks);
  return parameters;
}

}  // namespace udf
