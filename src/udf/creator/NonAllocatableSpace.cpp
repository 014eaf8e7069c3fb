/*
 * Creates, names and sizes the file entry that keeps the sparing area of a sparable partition from
 * being allocated. Creation leaves the entry in the walk context, linking picks it up there once
 * the directories are known, and covering gives it its extent. The revision alone chooses between
 * a hidden root file and a system stream. Creation and linking both ask the same test for it, so
 * the name in the entry and the name in the directory agree.
 */
#include "udf/creator/NonAllocatableSpace.h"

#include <memory>
#include <string_view>
#include <vector>

#include "udf/creator/CompilationWalk.h"
#include "udf/creator/CreatorLayoutRules.h"
#include "udf/creator/CreatorWalkContext.h"
#include "udf/model/CFSStructureCompositeP.h"
#include "udf/model/CFSStructureDirectory.h"
#include "udf/model/CFSStructureFE.h"
#include "udf/model/CStructExtent.h"
#include "udf/model/FileEntryTimes.h"
#include "udf/settings/GeneratorParameters.h"
#include "udfgen/CConstFileSystemNameBuffer.h"

namespace udf {

namespace {

constexpr std::string_view kVisibleName = "Non-Allocatable Space";
constexpr std::string_view kStreamName = "*UDF Non-Allocatable Space";
constexpr uint32_t kBigEndianUnicode = 1;
constexpr uint32_t kFileType = 5;
// System file, short allocation descriptors.
constexpr uint32_t kVisibleFlags = 0x400;
// A system stream; from 2.50 its entry lies in the metadata partition and its extent in the
// physical one, which needs long allocation descriptors.
constexpr uint32_t kStreamFlags = 0x2400;
constexpr uint32_t kStreamFlagsAcrossPartitions = 0x2401;
constexpr uint64_t kStreamUniqueId = 0;
constexpr uint8_t kHidden = 1;
constexpr int kAllocatedNotRecorded = 1;

// The name as a 16-bit big-endian name buffer holds it.
class WideName {
 public:
  // Puts a zero byte in front of each character, so "N" becomes 00 4E and the 21 characters of the
  // visible name take 42 bytes. This holds for ASCII names only.
  explicit WideName(std::string_view ascii) {
    for (char character : ascii) {
      m_bytes.push_back(0);
      m_bytes.push_back(static_cast<unsigned char>(character));
    }
  }
  // The buffer is built from a pointer into m_bytes, so both callers keep the WideName in a local
  // that outlives it.
  CConstFileSystemNameBuffer Buffer() const {
    return CConstFileSystemNameBuffer(m_bytes.data(), static_cast<uint32_t>(m_bytes.size()),
                                      kBigEndianUnicode);
  }

 private:
  std::vector<unsigned char> m_bytes;
};

// An equality test is enough: below 1.50 no entry is created, so whatever else has an entry is a
// later revision and uses the stream.
bool IsVisibleFile(const CreatorLayoutRules& rules) { return rules.revision == kUdf150; }

}  // namespace

CFSStructureFE* AddNonAllocatableSpaceEntry(const CompilationWalkScope& scope) {
  const GeneratorParameters& parameters = *scope.parameters;
  const CreatorLayoutRules& rules = *scope.rules;
  if (parameters.revisionFields.partitionType != kPartitionSparable || rules.revision < kUdf150) {
    return nullptr;
  }
  CreatorWalkContext& context = *scope.context;
  const bool visible = IsVisibleFile(rules);
  uint64_t uniqueId = kStreamUniqueId;
  // Revision 2.01 gets 0x2400 and 2.50 gets 0x2401; for 1.50 the value chosen here is replaced
  // below.
  uint32_t icbFlags = rules.revision >= kUdf250 ? kStreamFlagsAcrossPartitions : kStreamFlags;
  if (visible) {
    // Only the visible file draws an id from the walk's counter and counts as a file; the stream
    // keeps id 0 and leaves both counters alone.
    uniqueId = context.nextUniqueId++;
    icbFlags = kVisibleFlags;
    ++context.fileCount;
  }
  const WideName name(visible ? kVisibleName : kStreamName);
  const CConstFileSystemNameBuffer nameBuffer = name.Buffer();
  auto* entry = new CFSStructureFE(scope.filePartition, &parameters.revisionFields,
                                   rules.extendedEntries, false, parameters.osClass,
                                   kFileType, icbFlags,
                                   FileEntryTimes::AllAt(parameters.preparationTime), uniqueId,
                                   kHidden, &nameBuffer, rules.makeWritable);
  scope.metadata->Add(entry);
  context.nonAllocatableSpaceEntry = entry;
  return entry;
}

void LinkNonAllocatableSpaceEntry(const CompilationWalkScope& scope,
                                  CFSStructureDirectory* rootDirectory,
                                  CFSStructureDirectory* streamDirectory) {
  CFSStructureFE* entry = scope.context->nonAllocatableSpaceEntry;
  // Null here means that creation found no need for an entry, so callers need not repeat the
  // partition and revision test.
  if (!entry) return;
  const bool visible = IsVisibleFile(*scope.rules);
  CFSStructureDirectory* directory = visible ? rootDirectory : streamDirectory;
  // Without the directory that the revision calls for, the entry stays unnamed and no fault is
  // raised.
  if (!directory) return;
  const WideName name(visible ? kVisibleName : kStreamName);
  const CConstFileSystemNameBuffer nameBuffer = name.Buffer();
  directory->AddEntry(entry, &nameBuffer);
}

void CoverSparingSection(CFSStructureFE* entry, CFSStructureCompositeP* sparingSection) {
  // Lets the caller pass on the null that creation returns when the volume has no such entry.
  if (!entry || !sparingSection) return;
  entry->InsertExtentAfter(std::make_unique<CStructExtent>(sparingSection, kAllocatedNotRecorded),
                           nullptr);
}

}  // namespace udf
