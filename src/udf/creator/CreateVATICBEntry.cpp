#include "udf/creator/CreateVATICBEntry.h"

#include <memory>

#include "udf/model/CFSStructureFE.h"
#include "udf/model/CFSStructureVAT.h"
#include "udf/model/CStructExtent.h"
#include "udf/settings/GeneratorParameters.h"
#include "udf/settings/ParameterRules.h"
#include "udfgen/CConstFileSystemNameBuffer.h"

namespace udf {

namespace {
// UDF 2.00 gave the table's file a type of its own; before, it was an unknown file.
constexpr uint32_t kVATFileType = 248;
constexpr uint32_t kUnknownFileType = 0;
// Short allocation descriptors; the table is one contiguous extent.
constexpr uint32_t kVATICBFlags = 32;
constexpr int kRecordedExtent = 0;
}  // namespace

CFSStructureFE* CreateVATICBEntry(IPartition* physicalPartition,
                                  const GeneratorParameters& parameters,
                                  const FileEntryTimes& creationTime, uint64_t uniqueId,
                                  CFSStructureVAT* vat) {
  const RevisionFields& fields = parameters.revisionFields;
  const CConstFileSystemNameBuffer name("VAT ICB");
  const uint32_t fileType = fields.revision > kUdf150 ? kVATFileType : kUnknownFileType;
  auto* entry = new CFSStructureFE(
      physicalPartition, &fields, UsesExtendedFileEntry(fields.revision), false,
      parameters.osClass, fileType, kVATICBFlags, creationTime, uniqueId, 0, &name,
      MakeWritable(fields.partitionType, fields.specialMode, parameters.discTypeMask));
  entry->InsertExtentAfter(std::make_unique<CStructExtent>(vat, kRecordedExtent), nullptr);
  return entry;
}

}  // namespace udf
