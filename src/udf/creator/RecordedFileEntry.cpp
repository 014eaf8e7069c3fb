#include "udf/creator/RecordedFileEntry.h"

#include <algorithm>
#include <string>

#include "udf/creator/CompilationWalk.h"
#include "udf/creator/CreatorRefusal.h"
#include "udf/creator/RecordedEntryCheck.h"
#include "udf/model/FEProxyImported.h"
#include "udf/model/udf_exception.h"
#include "udf/settings/GeneratorParameters.h"
#include "udfgen/CFileItem.h"
#include "udfgen/IVexaFSExtUDFFileEntry.h"

namespace udf {

namespace {

constexpr const wchar_t* kSourceFile = L"RecordedFileEntry";
constexpr int32_t kLackOfCapacity = -4;

bool CanReferRecordedEntries(const RevisionFields& fields) {
  const bool partitionKeepsSectors =
      fields.partitionType == kPartitionPhysical || fields.partitionType == kPartitionSparable;
  return partitionKeepsSectors && fields.revision <= kUdf201;
}

void TellHost(CFileItem* item, const wchar_t* why, int32_t line) {
  WarnInCreator(L"UDF creator: the file entry kept for " + QuoteItemName(item->GetName()) +
                    L" from an earlier session " + why + L"; the item gets a new entry.",
                line);
}

// The partition of the earlier session began where the entry lies less the block it records.
bool IsInSamePartition(GeneratorParameters& parameters, IVexaFSExtUDFFileEntry& recorded,
                       const uint8_t* bytes) {
  const int64_t earlierStart =
      int64_t{recorded.GetSector()} - int64_t{GetRecordedTagLocation(bytes)};
  if (parameters.physicalPartitionStart.GetSector() <= 0) {
    parameters.physicalPartitionStart = SectorAddress(earlierStart);
  }
  return parameters.physicalPartitionStart.GetSector() == earlierStart;
}

}  // namespace

std::unique_ptr<FEProxyImported> ProxyForRecordedEntry(const CompilationWalkScope& scope,
                                                       CFileItem* item) {
  GeneratorParameters& parameters = *scope.parameters;
  if (!CanReferRecordedEntries(parameters.revisionFields)) return nullptr;
  // The type word is the contract: an extension object may come from another module, whose type
  // information a dynamic cast would not match.
  IVexaFileSystemExtension* extension = item->GetExtension(IVexaFSExtUDFFileEntry::kType);
  if (!extension || extension->GetType() != IVexaFSExtUDFFileEntry::kType) return nullptr;
  auto* recorded = static_cast<IVexaFSExtUDFFileEntry*>(extension);
  const uint8_t* bytes = nullptr;
  uint32_t length = 0;
  if (!recorded->GetEntry(&bytes, &length) ||
      !IsWholeRecordedEntry(bytes, length, parameters.revisionFields.revision)) {
    TellHost(item, L"is damaged, incomplete or of a form this revision cannot refer to",
             __LINE__);
    return nullptr;
  }
  // An entry beyond the medium cannot have been recorded there; a directory naming it would
  // point past the partition.
  const int64_t capacity = parameters.totalCapacity;
  if (capacity > 0 && int64_t{recorded->GetSector()} >= capacity) {
    RaiseTeskerError(kSourceFile, __LINE__, kLackOfCapacity);
  }
  if (!IsInSamePartition(parameters, *recorded, bytes)) {
    TellHost(item, L"lies in another partition than the other recorded entries", __LINE__);
    return nullptr;
  }
  auto proxy = std::make_unique<FEProxyImported>(recorded, scope.physicalPartition,
                                                 IsItemHidden(item) != 0);
  int64_t& base = parameters.revisionFields.nextUniqueId;
  base = std::max<int64_t>(base, static_cast<int64_t>(proxy->GetUniqueId() + 1));
  return proxy;
}

}  // namespace udf
