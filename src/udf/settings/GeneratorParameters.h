#pragma once
#include <cstdint>
#include <memory>

#include "portable/CPortableTime.h"
#include "udf/transfer/ISOBridgeSource.h"
#include "udf/settings/MediumSets.h"
#include "udf/descriptors/RevisionFields.h"
#include "udf/partitions/SectorAddress.h"

class CFileItem;
class CFileSystemItem;
class CFileSystemNameBuffer;

namespace udf {
class IFakedNextWritableAddress;

enum MultiSessionMode : uint32_t {
  kMultiSessionNone = 0,
  kMultiSessionBegin = 1,
  kMultiSessionContinue = 2,
};
}  // namespace udf

// Every setting the UDF generator reads while it lays out one image, taken from the compilation
// and the recorder at the start of the prepare. Host objects are lent, not owned.
class GeneratorParameters {
 public:
  explicit GeneratorParameters(const CPortableTime& preparationTime)
      : preparationTime(preparationTime) {}

  CPortableTime preparationTime;
  // Revision, partition type, special mode and next unique id: what the descriptors read.
  udf::RevisionFields revisionFields;
  int64_t bytesPerSector = 0;
  udf::SectorAddress sessionStart{0};
  // -1: none.
  udf::SectorAddress physicalPartitionStart{-1};
  // In sectors; -1: unknown.
  int64_t totalCapacity = -1;
  uint32_t multiSessionMode = udf::kMultiSessionNone;
  // One bit per medium type (vexaerr/DiscMediaType.h).
  uint32_t discTypeMask = udf::kUnknownMediumMask;
  uint32_t mediaMask = 0;
  uint32_t osClass = 0;
  CFileSystemNameBuffer* volumeId = nullptr;
  bool allowUnicodeLabels = false;
  bool duplicateMetaData = false;
  CFileItem* msInfoFile = nullptr;
  CFileItem* vmsRollbackFile = nullptr;
  // Tell the compilation where the partition starts once the layout is made.
  bool reportPartitionStart = false;
  // The anchors are remapped for layer-jump recording.
  bool ljr = false;
  // Set by the creator when data of earlier sessions lies beyond the session start.
  bool earlierDataBeyondSessionStart = false;
  CFileSystemItem* rootItem = nullptr;
  // The first items of the host's data lists A and B; each chains on through CFileItem::GetNext.
  CFileItem* dataListA = nullptr;
  CFileItem* dataListB = nullptr;
  // Not deleted here: the UDF item's session keeps it for the multisession information.
  udf::IFakedNextWritableAddress* nextWritableAddress = nullptr;
  bool createIsoBridge = false;
  std::unique_ptr<ISOBridgeSource> isoBridgeSource;
};
