/*
 * Turns the host's item tree into UDF file entries and directories, appended to the metadata
 * composite in the order the walk meets them. BuildDirectoryTree starts a recursion in which
 * AddDirectory creates a directory, AddChild sends each child to AddFile or AddSubdirectory, and
 * the latter calls AddDirectory again one level deeper. The same scope is passed down through the
 * recursion; its context gathers the counters, the next unique id, the tables from items to
 * entries and the list for a virtual partition. A false or null result ends the walk at once and
 * leaves what was already added where it is.
 */
#include "udf/creator/CompilationWalk.h"

#include <cwctype>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "udf/model/CFSStructureCompositeP.h"
#include "udf/model/CFSStructureDirectory.h"
#include "udf/model/CFSStructureFE.h"
#include "udf/model/CStructExtent.h"
#include "udf/creator/CreatorLayoutRules.h"
#include "udf/creator/CreatorPaddings.h"
#include "udf/creator/CreatorRefusal.h"
#include "udf/creator/CreatorWalkContext.h"
#include "udf/creator/NonAllocatableSpace.h"
#include "udf/model/FileEntryTimes.h"
#include "udf/settings/GeneratorParameters.h"
#include "udf/descriptors/NameRules.h"
#include "udf/creator/RecordedFileEntry.h"
#include "udf/model/CFSStructureVMSInfo.h"
#include "udf/model/FEProxyImported.h"
#include "udfgen/CFileItem.h"
#include "udfgen/CFileSystemNameBuffer.h"
#include "udfgen/CProgress.h"

namespace udf {

namespace {

// The first two select one of an item's name buffers. kBigEndianUnicode shares the value 1 but is
// compared with a buffer's encoding, so the two must not be exchanged.
constexpr uint32_t kEightBitName = 0;
constexpr uint32_t kSixteenBitName = 1;
constexpr uint32_t kBigEndianUnicode = 1;
constexpr uint32_t kMaximumIdentifierBytes = 255;

constexpr uint32_t kFileType = 5;
constexpr uint32_t kShortAllocation = 0;
constexpr uint32_t kLongAllocation = 1;
// Cuts the allocation form out of the flags: 0x210 & 3 is 0, the short form, and 0x11 & 3 is 1,
// the long form.
constexpr uint32_t kAllocationFormMask = 3;
constexpr uint32_t kDvdVideoFileFlags = 0x210;
constexpr uint32_t kRealTimeFileFlags = 0x11;
constexpr int kRecordedExtent = 0;

// Borrows one of an item's name buffers and gives it back when done.
class BorrowedName {
 public:
  BorrowedName(CFileSystemItem* item, uint32_t selector)
      : m_item(item), m_selector(selector), m_name(item->GetNameBuffer(selector)) {}
  // A copy would give the same buffer back twice.
  BorrowedName(const BorrowedName&) = delete;
  BorrowedName& operator=(const BorrowedName&) = delete;
  ~BorrowedName() {
    // Without a buffer nothing was lent, so nothing is given back.
    if (m_name) m_item->ReleaseNameBuffer(m_selector);
  }
  // May be null. The pointer holds only as long as this object, which gives the buffer back when
  // it ends.
  const CFileSystemNameBuffer* Get() const { return m_name; }

 private:
  CFileSystemItem* m_item;
  uint32_t m_selector;
  CFileSystemNameBuffer* m_name;
};

// Why the name cannot become a file identifier, if it cannot. A file identifier holds at most
// 255 bytes, its compression byte included; the identifier would otherwise be cut, and could
// then split a character or match a sibling's name.
std::optional<std::wstring> NameProblem(const CFileSystemNameBuffer* name) {
  if (!name || !name->GetData() || name->GetLength() == 0) return L"has no name";
  const uint32_t length = name->GetLength();
  const bool sixteenBit = name->GetEncoding() == kBigEndianUnicode;
  if (sixteenBit && length % 2 != 0) return L"has a name with a broken 16-bit character";
  // A 16-bit name whose characters all fit eight bits is counted at one byte per character. 400
  // bytes of such text count as 200 and pass with the compression byte as 201; 400 bytes that need
  // 16 bits count as 401 and are refused.
  const uint32_t nameBytes = sixteenBit && NameFitsEightBit(name, true) ? length / 2 : length;
  // The sum is taken in 64 bits, since a length of 0xFFFFFFFF plus one would wrap to 0 in 32 bits
  // and pass.
  if (1 + uint64_t{nameBytes} > kMaximumIdentifierBytes) {
    return L"has a name longer than a file identifier can hold (255 bytes)";
  }
  return std::nullopt;
}

// Callers return the result directly as their own failure. They pass their own line, so that the
// error points to the check that failed and not to this helper.
bool RefuseItem(CFileSystemItem* item, const std::wstring& problem, int32_t line) {
  return RefuseInCreator(L"UDF creator: the item " + QuoteItemName(item->GetName()) + L" " +
                             problem + L".",
                         line);
}

// Runs before an entry is created for the item, so a refused name leaves neither an entry nor a
// used unique id behind.
bool HasIdentifierName(CFileSystemItem* item) {
  const BorrowedName name(item, kSixteenBitName);
  if (std::optional<std::wstring> problem = NameProblem(name.Get())) {
    return RefuseItem(item, *problem, __LINE__);
  }
  return true;
}

// False only when the host has aborted; a walk without a progress object cannot be aborted here.
// The abort is tested before the item's name is shown.
bool PollProgress(CProgress* progress, CFileSystemItem* child) {
  if (!progress) return true;
  progress->Tick();
  if (progress->IsAborted()) return false;
  progress->SetText(child->GetName());
  return true;
}

bool HasExtendedAttributes(const CreatorLayoutRules& rules) {
  return rules.specialMode == kModeDVDVideo || rules.specialMode == kModeDVDPlusVR ||
         rules.specialMode == kModeUnnamed6;
}

// Compares the last four characters without regard to case: "00001.M2TS" yields "m2ts" and
// "clip.mts" yields ".mts". That is why only the three-letter extension carries its dot. A null or
// shorter name is not a real-time name.
bool IsRealTimeName(const wchar_t* displayName) {
  const std::wstring name = displayName ? displayName : L"";
  if (name.size() < 4) return false;
  std::wstring ending = name.substr(name.size() - 4);
  for (wchar_t& character : ending) character = static_cast<wchar_t>(std::towlower(character));
  return ending == L"m2ts" || ending == L".mts" || ending == L"dvsd";
}

struct FileKind {
  uint32_t fileType = kFileType;
  uint32_t icbFlags = kLongAllocation;
};

// The mode sets the type and flags first and the partitions are looked at last, so that the
// correction to long descriptors also reaches flags chosen by a mode.
FileKind ClassifyFile(const CompilationWalkScope& scope, CFileItem* item) {
  const CreatorLayoutRules& rules = *scope.rules;
  FileKind kind;
  if (rules.specialMode == kModeDVDVideo || rules.specialMode == kModeDVDPlusVR) {
    kind.icbFlags = kDvdVideoFileFlags;
  }
  const bool blurayVideo =
      rules.specialMode == kModeBD_VIDEO || rules.specialMode == kModeBD_VIDEO_BDR_LOW;
  if (blurayVideo && IsRealTimeName(item->GetName())) {
    kind.fileType = CFSStructureFE::kRealTimeFileType;
    const bool writableDvd = (scope.parameters->discTypeMask & kWritableDvdMedia) != 0;
    kind.icbFlags = writableDvd ? kRealTimeFileFlags : kLongAllocation;
  }
  // A short descriptor names a block of the entry's own partition. Where the entries live in a
  // partition of their own (metadata or virtual), their data in the physical partition can only
  // be named by long descriptors.
  if (scope.entryPartition != scope.physicalPartition &&
      (kind.icbFlags & kAllocationFormMask) == kShortAllocation) {
    // The form bits are 0 here, so the OR yields exactly the long form and keeps the other flags:
    // 0x210 becomes 0x211.
    kind.icbFlags |= kLongAllocation;
  }
  return kind;
}

// Each call uses up one unique id of the context, so the order in which entries are created
// decides their ids. The result is a raw pointer that the caller has to hand on to an owner.
CFSStructureFE* NewEntry(const CompilationWalkScope& scope, CFileSystemItem* item, FileKind kind,
                         const CFileSystemNameBuffer* name) {
  const CreatorLayoutRules& rules = *scope.rules;
  return new CFSStructureFE(scope.entryPartition, &scope.parameters->revisionFields,
                            rules.extendedEntries, HasExtendedAttributes(rules),
                            scope.parameters->osClass, kind.fileType, kind.icbFlags,
                            FileEntryTimes::OfItem(*item), scope.context->nextUniqueId++,
                            static_cast<uint8_t>(IsItemHidden(item)), name, rules.makeWritable);
}

// A required start sector makes no difference to the walk, so the value is fetched and dropped;
// both states count as new data.
bool IsNewData(CFileItem* item) {
  uint32_t requiredStart = 0;
  const int state = item->GetDataState(&requiredStart);
  return state == CFileItem::kNewData || state == CFileItem::kNewDataAtRequiredStart;
}

// Takes the name from the item and not from the entry, because the entry of a file in an access
// mode carries a suffix that must not show up in the directory.
void AddIdentifier(CFSStructureDirectory* directory, CFSStructureFE* entry, CFileSystemItem* item) {
  const BorrowedName name(item, kSixteenBitName);
  directory->AddEntry(entry, name.Get());
}

// Only a virtual partition maps its structures through a table; without one the list would keep
// a pointer for every file for nothing.
void NoteVirtualAddress(const CompilationWalkScope& scope, IFSStructureUDF* structure) {
  if (scope.rules->isVirtual) scope.context->virtualAddressList.push_back(structure);
}

// Makes the entry known to the metadata, the directory and, where there is one, the virtual
// partition's list. Recording it against its item is left to the caller, which uses a different
// table for new and for recorded data.
CFSStructureFE* AddNewEntry(const CompilationWalkScope& scope, CFSStructureDirectory* directory,
                            CFileItem* item) {
  CreatorWalkContext& context = *scope.context;
  CFSStructureFE* entry = CreateFileEntryForItem(scope, item);
  ++context.fileCount;
  scope.metadata->Add(entry);
  AddIdentifier(directory, entry, item);
  NoteVirtualAddress(scope, entry);
  return entry;
}

// Data of an earlier session is referred to where it lies: through the entry recorded with it
// when that entry can stand, else through a new entry over the recorded extents.
bool AddRecordedFile(const CompilationWalkScope& scope, CFSStructureDirectory* directory,
                     CFileItem* item) {
  CreatorWalkContext& context = *scope.context;
  // The proxy stands for an entry that is already recorded, so the file is counted and named in
  // the directory but nothing is appended to the metadata.
  if (std::unique_ptr<FEProxyImported> proxy = ProxyForRecordedEntry(scope, item)) {
    ++context.fileCount;
    const BorrowedName name(item, kSixteenBitName);
    directory->AddEntry(std::move(proxy), name.Get());
    return true;
  }
  // Tested before AddNewEntry, so that a repeated item leaves no second entry in the metadata.
  // Only items that were given a new entry are in this table; those named through a proxy have
  // returned above.
  if (context.importedEntries.count(item)) {
    return RefuseItem(item, L"appears more than once in the compilation", __LINE__);
  }
  context.importedEntries.emplace(item, AddNewEntry(scope, directory, item));
  return true;
}

// The multisession information file lies in no directory and is not counted: the information
// structure names it.
bool AddInformationFile(const CompilationWalkScope& scope, CFileItem* item) {
  CreatorWalkContext& context = *scope.context;
  // Needs new data, a first meeting and an information structure to take the entry; if one of them
  // fails the item is refused before an entry exists.
  if (!IsNewData(item) || context.informationFileAdded || !scope.multisessionInfo) {
    return RefuseItem(item, L"is the \"MS Info File\" but appears twice or has no new data",
                      __LINE__);
  }
  auto entry = std::unique_ptr<CFSStructureFE>(CreateFileEntryForItem(scope, item));
  // The table gets the raw pointer before ownership moves to the information structure below,
  // since the entry pointer is empty after the move.
  context.newEntries.Add(item, entry.get());
  context.informationFileAdded = true;
  const BorrowedName name(item, kEightBitName);
  std::string narrow;
  if (name.Get() && name.Get()->GetData()) {
    const auto* data = reinterpret_cast<const char*>(name.Get()->GetData());
    // The length is passed explicitly, so the copy does not rely on a terminating null. Without a
    // buffer the name stays empty.
    narrow.assign(data, name.Get()->GetLength());
  }
  scope.multisessionInfo->SetInfoFile(std::move(entry), std::move(narrow));
  return true;
}

bool AddFile(const CompilationWalkScope& scope, CFSStructureDirectory* directory, CFileItem* item) {
  // Comes before the name check, because this file gets no identifier in a directory and the
  // limits for identifiers do not concern it.
  if (item == scope.parameters->msInfoFile) return AddInformationFile(scope, item);
  CreatorWalkContext& context = *scope.context;
  if (!HasIdentifierName(item)) return false;
  if (!IsNewData(item)) return AddRecordedFile(scope, directory, item);
  // A second entry would get no data: the data of an item is placed once, for one entry. Met
  // again, the item also ends a host's children before they could come round once more.
  if (!context.newItemsMet.insert(item).second) {
    return RefuseItem(item, L"appears more than once in the compilation", __LINE__);
  }
  context.newEntries.Add(item, AddNewEntry(scope, directory, item));
  return true;
}

// The table of items met is needed only while the walk runs; it goes before the data is placed,
// when the most memory is in use.
void EndWalk(CreatorWalkContext& context) {
  // Swapping with an empty temporary also frees the table's buckets, which clear() may keep.
  std::unordered_set<CFileItem*>().swap(context.newItemsMet);
  context.newEntries.OrderByItem();
}

CFSStructureFE* NewDirectoryEntry(const CompilationWalkScope& scope, CFileSystemItem* node) {
  // Entries of a virtual partition lie apart from the directories they describe, so they need long
  // descriptors. Otherwise the short form is enough.
  const uint32_t icbFlags = scope.rules->isVirtual ? kLongAllocation : kShortAllocation;
  const BorrowedName name(node, kSixteenBitName);
  return NewEntry(scope, node, {CFSStructureFE::kDirectoryFileType, icbFlags}, name.Get());
}

bool AddSubdirectory(const CompilationWalkScope& scope, CFSStructureDirectory* directory,
                     CFSStructureFE* directoryEntry, CFileSystemItem* node, int depth) {
  if (!HasIdentifierName(node)) return false;
  // The root's children arrive with depth 0. A directory 1024 levels below the root arrives with
  // 1023 and passes; one level further arrives with 1024 and is refused.
  if (depth >= kMaximumDirectoryDepth) {
    return RefuseItem(node, L"lies deeper than " + std::to_wstring(kMaximumDirectoryDepth) +
                                L" directories below the root",
                      __LINE__);
  }
  CFSStructureFE* entry = NewDirectoryEntry(scope, node);
  // The entry goes into the metadata ahead of its directory, which AddDirectory appends below, and
  // so ahead of everything the directory contains.
  scope.metadata->Add(entry);
  AddIdentifier(directory, entry, node);
  NoteVirtualAddress(scope, entry);
  return AddDirectory(scope, entry, directoryEntry, node, depth + 1) != nullptr;
}

bool AddChild(const CompilationWalkScope& scope, CFSStructureDirectory* directory,
              CFSStructureFE* directoryEntry, CFileSystemItem* child, int depth) {
  if (CFileItem* item = child->GetFileItem()) return AddFile(scope, directory, item);
  return AddSubdirectory(scope, directory, directoryEntry, child, depth);
}

CFSStructureDirectory* NewDirectory(const CompilationWalkScope& scope, std::wstring name,
                                    CFSStructureFE* directoryEntry, CFSStructureFE* parentEntry) {
  auto* directory = new CFSStructureDirectory(
      scope.tree, scope.filePartition, &scope.parameters->revisionFields, scope.parameters->osClass,
      std::move(name), parentEntry,
      scope.serialisationProgress);
  // Makes the directory the data of its entry; without this extent the entry would describe
  // nothing.
  directoryEntry->InsertExtentAfter(std::make_unique<CStructExtent>(directory, kRecordedExtent),
                                    nullptr);
  scope.metadata->Add(directory);
  // A directory can end anywhere within a block, so the padding lets the next structure start on a
  // block boundary.
  AddBoundaryPadding(*scope.metadata, scope.rules->blockSize);
  return directory;
}

}  // namespace

bool BuildDirectoryTree(const CompilationWalkScope& scope, CFileSystemItem* root,
                        CFSStructurePartitionMember* fileSet, CFSStructureFE* rootEntry,
                        CFSStructureFE* streamEntry) {
  // The file set and the root entry are the first two in the virtual partition's list, ahead of
  // whatever the walk adds.
  NoteVirtualAddress(scope, fileSet);
  NoteVirtualAddress(scope, rootEntry);
  CFSStructureDirectory* streamDirectory = nullptr;
  if (scope.rules->revision >= kUdf200 && streamEntry) {
    // The stream directory has no directory above it, so its entry serves as its own parent.
    streamDirectory = NewDirectory(scope, L"System Stream Directory", streamEntry, streamEntry);
    NoteVirtualAddress(scope, streamEntry);
  }
  if (!root) return RefuseInCreator(L"UDF creator: the compilation has no root item.", __LINE__);
  // The entry is added before the walk but linked only after it, since linking needs the finished
  // root directory. The stream directory passed there is null before revision 2.00 or without a
  // stream entry.
  AddNonAllocatableSpaceEntry(scope);
  // The root is its own parent, and the depth counts from 0 here.
  CFSStructureDirectory* rootDirectory = AddDirectory(scope, rootEntry, rootEntry, root, 0);
  // Runs before the result is looked at, so the table of items met is freed after a failed walk
  // too.
  EndWalk(*scope.context);
  if (!rootDirectory) return false;
  LinkNonAllocatableSpaceEntry(scope, rootDirectory, streamDirectory);
  return true;
}

CFSStructureDirectory* AddDirectory(const CompilationWalkScope& scope, CFSStructureFE* directoryEntry,
                                    CFSStructureFE* parentEntry, CFileSystemItem* node, int depth) {
  ++scope.context->directoryCount;
  // AddChild sends files elsewhere, so within this walk only a root that is itself a file ends
  // here.
  if (node->GetFileItem()) return nullptr;
  CFSStructureDirectory* directory =
      NewDirectory(scope, directoryEntry->GetName(), directoryEntry, parentEntry);
  // Children are taken in the host's order, which thereby becomes the order of the entries in the
  // metadata. A null return drops out of all levels of the recursion.
  for (CFileSystemItem* child = node->GetFirstChild(); child; child = node->GetNextChild(child)) {
    if (!PollProgress(scope.progress, child)) return nullptr;
    if (!AddChild(scope, directory, directoryEntry, child, depth)) return nullptr;
  }
  return directory;
}

CFSStructureFE* CreateFileEntryForItem(const CompilationWalkScope& scope, CFileItem* item) {
  const BorrowedName name(item, kSixteenBitName);
  if (!scope.technology || item->GetKVLMode() == 0) return NewEntry(scope, item, ClassifyFile(scope, item), name.Get());
  // The entry of a file in an access mode is told apart by its name; its identifier keeps the
  // item's own.
  CCloneFileSystemNameBuffer entryName(name.Get());
  entryName.AppendSuffix("kv", true);
  return NewEntry(scope, item, ClassifyFile(scope, item), &entryName);
}

}  // namespace udf
