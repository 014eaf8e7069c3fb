// The directory trees of the image: building, sorting, names, records and path tables.
#include <algorithm>
#include <cstring>
#include <ctime>
#include <deque>
#include <iterator>
#include <set>
#include <string>

#include "iso9660/BootCatalogue.h"
#include "iso9660/CISO9660GeneratorError.h"
#include "iso9660/CISOTransferItem.h"
#include "iso9660/GenRockRidgeInfo.h"
#include "iso9660/IRockRidgeAttributes.h"
#include "iso9660/IsoFieldEncoders.h"
#include "iso9660/PathTableWriter.h"
#include "portable/CTextError.h"
#include "udfgen/CFileItem.h"
#include "udfgen/CFileSystemNameBuffer.h"
#include "udfgen/CProgress.h"
#include "udfgen/ICompilation.h"
#include "vexaerr/CVexaErrorList.h"

namespace {

constexpr const wchar_t* kSource = L"Ferrow";
constexpr uint64_t kMostExtentBytes = 0xFFFFF800;  // the largest whole-sector 32-bit length
constexpr uint32_t kMostPathTableDirectories = 65535;

int RaiseText(const std::wstring& text, int32_t line, int result) {
  ERRAdd(CTextError(text.c_str(), kSource, line, 0, nullptr, 1, 0));
  return result;
}

std::wstring ItemName(CFileSystemItem* item) {
  const wchar_t* name = item ? item->GetName() : nullptr;
  return name ? name : L"";
}

// Big-endian UTF-16 to UTF-8, for names recorded as 8-bit text in an ISO 9660:1999 tree.
std::vector<uint8_t> Utf16ToUtf8(const uint8_t* bytes, uint32_t length) {
  std::vector<uint8_t> out;
  for (uint32_t index = 0; index + 1 < length; index += 2) {
    uint32_t code = (uint32_t{bytes[index]} << 8) | bytes[index + 1];
    if (code >= 0xD800 && code < 0xDC00 && index + 3 < length) {
      const uint32_t low = (uint32_t{bytes[index + 2]} << 8) | bytes[index + 3];
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
      index += 2;
    }
    if (code < 0x80) {
      out.push_back(static_cast<uint8_t>(code));
    } else if (code < 0x800) {
      out.insert(out.end(), {static_cast<uint8_t>(0xC0 | (code >> 6)), static_cast<uint8_t>(0x80 | (code & 0x3F))});
    } else if (code < 0x10000) {
      out.insert(out.end(), {static_cast<uint8_t>(0xE0 | (code >> 12)), static_cast<uint8_t>(0x80 | ((code >> 6) & 0x3F)),
                             static_cast<uint8_t>(0x80 | (code & 0x3F))});
    } else {
      out.insert(out.end(), {static_cast<uint8_t>(0xF0 | (code >> 18)), static_cast<uint8_t>(0x80 | ((code >> 12) & 0x3F)),
                             static_cast<uint8_t>(0x80 | ((code >> 6) & 0x3F)), static_cast<uint8_t>(0x80 | (code & 0x3F))});
    }
  }
  return out;
}

// Counted before a directory is listed, so that a directory of many entries is listed without its
// list growing by doubling on the way.
size_t CountChildren(CFileSystemItem* directory) {
  size_t count = 0;
  for (CFileSystemItem* child = directory->GetFirstChild(); child; child = directory->GetNextChild(child)) ++count;
  return count;
}

// The identifier an item is recorded under in a tree (without the version suffix).
std::vector<uint8_t> RecordedName(CFileSystemItem* item, uint32_t nameSpace, bool iso1999) {
  const bool utf8 = nameSpace == 0 && iso1999;
  const uint32_t space = utf8 ? 1 : nameSpace;
  std::vector<uint8_t> recorded;
  if (CFileSystemNameBuffer* name = item->GetNameBuffer(space)) {
    const uint8_t* data = name->GetData();
    if (utf8) {
      recorded = Utf16ToUtf8(data, name->GetLength());
    } else if (data) {
      recorded.assign(data, data + name->GetLength());
    }
    item->ReleaseNameBuffer(space);
  }
  return recorded;
}

// Letters without case; full stop before digits, digits before ";", ";" before letters.
int CompareIsoNames(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  const size_t length = std::max(a.size(), b.size());
  for (size_t index = 0; index < length; ++index) {
    const uint8_t x = index < a.size() ? a[index] & 0xDF : 0;
    const uint8_t y = index < b.size() ? b[index] & 0xDF : 0;
    if (x != y) return static_cast<int8_t>(x - y);
    if (x == 0) break;
  }
  return 0;
}

int CompareJolietNames(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  const size_t shorter = std::min(a.size(), b.size());
  if (int difference = std::memcmp(a.data(), b.data(), shorter)) return difference;
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

ISOCalendarTime CalendarTime(CFileSystemItem* item) {
  std::tm time{};
  item->GetTimeStruct(&time);
  return {time.tm_sec, time.tm_min, time.tm_hour, time.tm_mday, time.tm_mon, time.tm_year, time.tm_wday, time.tm_yday,
          time.tm_isdst};
}

IRockRidgeAttributes* RockRidgeOf(CFileSystemItem* item) {
  return item ? dynamic_cast<IRockRidgeAttributes*>(item->GetExtension(IRockRidgeAttributes::kExtensionType)) : nullptr;
}

}  // namespace

struct CISOTransferItem::RecordFields {
  const uint8_t* identifier = nullptr;
  uint32_t identifierLength = 0;
  bool joliet = false;
  ISOCalendarTime time{};
  uint32_t extent = 0;
  uint32_t length = 0;
  uint8_t flags = 0;
  uint32_t attributes = 0;
  uint32_t appleType = 0;
  uint32_t appleCreator = 0;
  // 0: no version suffix.
  uint8_t version = 0;
  uint8_t xaFileNumber = 0;
  GenRockRidgeInfo* rockRidge = nullptr;
  uint32_t linkCount = 1;
  // Sectors of each file unit and of the gap between them; 0 when the data lies in one run.
  uint8_t unitSectors = 0;
  uint8_t gapSectors = 0;
  // The root "." record of a tree: its Rock Ridge entries open the system-use area.
  bool treeRoot = false;
};

// A record never crosses a sector: one that does not fit into the rest of a sector opens the next.
struct CISOTransferItem::SectorPacker {
  explicit SectorPacker(std::vector<CSectorGroup::Sector>* target) : sectors(target) { sectors->clear(); }

  void Add(const std::vector<uint8_t>& bytes) {
    if (used + bytes.size() > 2048) {
      sectors->emplace_back();
      sectors->back().fill(0);
      used = 0;
    }
    std::memcpy(sectors->back().data() + used, bytes.data(), bytes.size());
    used += static_cast<uint32_t>(bytes.size());
  }

  std::vector<CSectorGroup::Sector>* sectors;
  uint32_t used = 2048;
  std::vector<uint8_t> record;
};

// A directory is sized as soon as its subdirectories are listed (their link counts are all its
// records need of them); only the subdirectories are kept, since the entries are listed again
// when the directory's sectors are written.
int CISOTransferItem::BuildDirectoryTree(CFileSystemItem* directory, CDirNode* parent, std::unique_ptr<CDirNode>* out,
                                         uint32_t nameSpace) {
  if (!directory) return RaiseISOError(CISO9660GeneratorPrepareFailedError(kSource, 1225));
  m_progress->Step();
  ++m_directoryTotal;
  m_progress->SetCurrentItem(directory);
  auto node = std::make_unique<CDirNode>();
  node->item = directory;
  node->parent = parent;
  std::vector<DirNodeEntry> entries;
  if (int result = ListDirectory(node.get(), nameSpace, &entries)) return result;
  node->entryCount = static_cast<uint32_t>(entries.size());
  node->children.reserve(static_cast<size_t>(
      std::count_if(entries.begin(), entries.end(), [](const DirNodeEntry& entry) { return !entry.file; })));
  for (const DirNodeEntry& entry : entries) {
    if (entry.file) continue;
    std::unique_ptr<CDirNode> child;
    if (int result = BuildDirectoryTree(entry.item, node.get(), &child, nameSpace)) return result;
    child->name = entry.name;
    node->children.push_back(std::move(child));
    ++node->linkCount;
  }
  std::vector<CSectorGroup::Sector> sectors;
  CRockRidgeContinuation continuation;
  if (int result = BuildDirectorySectors(node.get(), entries, nameSpace == 1, 0, &continuation, &sectors)) return result;
  node->sectorCount = static_cast<uint32_t>(sectors.size());
  node->continuationBlocks = continuation.GetBlockCount();
  *out = std::move(node);
  return 0;
}

// The directory's entries with their identifiers, in recorded order.
int CISOTransferItem::ListDirectory(CDirNode* node, uint32_t nameSpace, std::vector<DirNodeEntry>* entries) {
  CFileSystemItem* directory = node->item;
  // Counted first: a list grown by doubling would keep a third more room than it holds.
  entries->reserve(CountChildren(directory) + (m_bootCatalogue ? 1 : 0));
  for (CFileSystemItem* child = directory->GetFirstChild(); child; child = directory->GetNextChild(child)) {
    DirNodeEntry entry;
    entry.file = child->GetFileItem();
    entry.item = entry.file ? static_cast<CFileSystemItem*>(entry.file) : child;
    entry.name = RecordedName(entry.item, nameSpace, m_iso1999);
    if (entry.name.empty()) {
      return RaiseText(L"an item without a name in the " + std::wstring(nameSpace ? L"Joliet" : L"ISO 9660") +
                           L" name space: " + ItemName(entry.item), __LINE__, -6);
    }
    entries->push_back(std::move(entry));
  }
  if (int result = AddBootCatalogueEntry(directory, nameSpace, entries)) return result;
  return SortAndCheckNames(entries, nameSpace);
}

// The catalogue has no data of its own to place: its record points at the catalogue's sector.
int CISOTransferItem::AddBootCatalogueEntry(CFileSystemItem* directory, uint32_t nameSpace,
                                            std::vector<DirNodeEntry>* entries) {
  CFileItem* catalogue = m_compilation->GetBootCatalogueItem();
  if (!m_bootCatalogue || !catalogue || directory != m_compilation->GetBootCatalogueFolder()) return 0;
  if (catalogue->GetDataSize() != BootCatalogue::kSize) {
    return RaiseText(L"the boot catalogue's record must be 2048 bytes long: " + ItemName(catalogue), __LINE__, -6);
  }
  DirNodeEntry entry;
  entry.file = catalogue;
  entry.item = catalogue;
  entry.name = RecordedName(catalogue, nameSpace, m_iso1999);
  if (entry.name.empty()) return RaiseText(L"the boot catalogue's record has no name", __LINE__, -6);
  entries->push_back(std::move(entry));
  return 0;
}

int CISOTransferItem::SortAndCheckNames(std::vector<DirNodeEntry>* list, uint32_t nameSpace) {
  auto& entries = *list;
  const bool joliet = nameSpace == 1;
  auto compare = [joliet](const DirNodeEntry& a, const DirNodeEntry& b) {
    return (joliet ? CompareJolietNames(a.name, b.name) : CompareIsoNames(a.name, b.name)) < 0;
  };
  std::sort(entries.begin(), entries.end(), compare);
  if (!joliet) {
    MakeIsoNamesUnique(list);
    std::sort(entries.begin(), entries.end(), compare);
    return 0;
  }
  for (size_t index = 1; index < entries.size(); ++index) {
    if (CompareJolietNames(entries[index - 1].name, entries[index].name) != 0) continue;
    if (!m_doubleNameFlag) {
      RaiseISOError(CISO9660GeneratorDoubleJolietNameError(kSource, 2020, entries[index - 1].item, entries[index].item));
      m_doubleNameFlag = 1;
    }
  }
  return 0;
}

// Two records of one name in one directory would hide one of the items from every reader: the
// later ones get a number before their extension, kept within the name's length.
void CISOTransferItem::MakeIsoNamesUnique(std::vector<DirNodeEntry>* list) {
  auto& entries = *list;
  auto upper = [](const std::vector<uint8_t>& name) {
    std::string text(name.begin(), name.end());
    for (char& unit : text) unit = static_cast<char>(unit & 0xDF);
    return text;
  };
  std::set<std::string> taken;
  for (const auto& entry : entries) taken.insert(upper(entry.name));
  for (size_t index = 1; index < entries.size(); ++index) {
    if (CompareIsoNames(entries[index - 1].name, entries[index].name) != 0) continue;
    std::string name(entries[index].name.begin(), entries[index].name.end());
    const size_t dot = entries[index].file ? name.rfind('.') : std::string::npos;
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
    const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    // The longest names of interchange level 2: 30 characters for a file, 31 for a directory.
    const size_t most = std::max<size_t>(name.size(), entries[index].file ? 30 : 31);
    for (uint32_t number = 1;; ++number) {
      const std::string suffix = "_" + std::to_string(number);
      const size_t keep = most > suffix.size() + extension.size() ? most - suffix.size() - extension.size() : 0;
      const std::string candidate = base.substr(0, std::min(base.size(), keep)) + suffix + extension;
      if (taken.insert(upper({candidate.begin(), candidate.end()})).second) {
        entries[index].name.assign(candidate.begin(), candidate.end());
        break;
      }
    }
  }
}

int CISOTransferItem::WriteDirectoryRecord(std::vector<uint8_t>* out, const RecordFields& fields,
                                           CRockRidgeContinuation* continuation) {
  uint8_t record[512] = {};
  uint32_t identifierLength = fields.identifierLength;
  if (fields.version) identifierLength += fields.joliet ? 4 : 2;
  if (33 + identifierLength > 255) {
    return RaiseText(L"a directory record would be longer than 255 bytes: a name of " +
                         std::to_wstring(fields.identifierLength) + L" bytes", __LINE__, -6);
  }
  PutBothEndian32(record + 2, fields.extent);
  PutBothEndian32(record + 10, fields.length);
  PutShortDateTime(record + 18, fields.time, m_gmtOffset);
  record[25] = static_cast<uint8_t>(fields.flags | ((fields.attributes & CFileSystemItem::kHiddenAttribute) ? 1 : 0));
  record[26] = fields.unitSectors;
  record[27] = fields.gapSectors;
  PutBothEndian16(record + 28, 1);
  record[32] = static_cast<uint8_t>(identifierLength);
  std::memcpy(record + 33, fields.identifier, fields.identifierLength);
  uint32_t position = 33 + fields.identifierLength;
  if (fields.version) {
    if (fields.joliet) record[position++] = 0;
    record[position++] = ';';
    if (fields.joliet) record[position++] = 0;
    record[position++] = fields.version;
  }
  // An even identifier length is followed by a padding byte.
  position = 33 + identifierLength + ((identifierLength & 1) ? 0 : 1);
  const uint32_t systemUse = position;
  const bool rockRidge = m_rockRidgeOffset != 255;
  if (m_compilation->WantsXA() && !(rockRidge && fields.treeRoot)) {
    uint8_t* xa = record + position;
    const uint16_t attributes = (fields.flags & 2) ? 0x8D55 : (fields.attributes & 1) ? 0x1555 : 0x0D55;
    PutBigEndian16(xa + 4, attributes);
    xa[6] = 0x58;
    xa[7] = 0x41;
    xa[8] = fields.xaFileNumber;
    position += 14;
  }
  if (fields.appleType && !(rockRidge && fields.treeRoot)) {
    uint8_t* aa = record + position;
    aa[0] = 0x41;
    aa[1] = 0x41;
    aa[2] = 14;
    aa[3] = 2;
    PutLittleEndian32(aa + 4, fields.appleType);
    PutLittleEndian32(aa + 8, fields.appleCreator);
    PutBigEndian16(aa + 12, static_cast<uint16_t>(fields.attributes));
    position += 14;
  }
  if (rockRidge) {
    GenRockRidgeInfo_None none((fields.flags & 2) != 0, fields.linkCount);
    GenRockRidgeInfo* info = fields.rockRidge ? fields.rockRidge : &none;
    // Rock Ridge entries follow whatever the record holds before them (XA and Apple entries).
    const uint32_t entries = fields.treeRoot ? systemUse : position;
    const uint32_t withoutEntries = position;
    position = info->Emit(record, entries, m_specialMode, continuation);
    if (position == 0 && fields.joliet) {
      // A long Joliet name can leave no room even for a continuation entry. Readers of this tree
      // take the name from the record itself and Rock Ridge from the primary tree, so the record
      // goes without its entries rather than the image without the file.
      std::fill(record + entries, std::end(record), 0);
      position = withoutEntries;
    } else if (position == 0) {
      return RaiseText(L"the Rock Ridge entries of a record do not fit into it or its continuation area", __LINE__, -6);
    }
  } else if (m_specialMode == 6) {
    position += 6;
  }
  if (position & 1) ++position;
  if (position > 255) {
    return RaiseText(L"a directory record would be longer than 255 bytes", __LINE__, -6);
  }
  record[0] = static_cast<uint8_t>(position);
  out->assign(record, record + position);
  return 0;
}

int CISOTransferItem::WriteFileRecords(SectorPacker* packer, CFileItem* file, const RecordFields& named,
                                       CRockRidgeContinuation* continuation) {
  RecordFields fields = named;
  fields.time = CalendarTime(file);
  fields.attributes = file->GetAttributes();
  fields.appleType = file->GetAppleType();
  fields.appleCreator = file->GetAppleCreator();
  fields.xaFileNumber = static_cast<uint8_t>(file->GetXAFileNumber());
  if (m_versionSuffix && !(m_iso1999 && !fields.joliet)) {
    const int version = file->GetVersion();
    fields.version = version == 0 ? m_defaultVersion : version < 10 ? static_cast<uint8_t>('0' + version)
                                                                    : static_cast<uint8_t>(version);
  }
  std::vector<uint8_t>& record = packer->record;
  if (file->GetReservedSize() > 0) {
    fields.extent = *file->GetReservedStartWord();
    fields.length = static_cast<uint32_t>(std::min<uint64_t>(file->GetReservedSize(), kMostExtentBytes));
    fields.flags = 4;
    if (int result = WriteDirectoryRecord(&record, fields, continuation)) return result;
    packer->Add(record);
  }
  const int64_t size = file->GetDataSize();
  if (size < 0) return 0;
  fields.flags = 0;
  if (const CInterleaveGroup* group = GetInterleaveGroupOf(file)) {
    fields.unitSectors = static_cast<uint8_t>(group->GetUnitSectors());
    fields.gapSectors = static_cast<uint8_t>(group->GetGapSectors());
  }
  const int32_t override = file->GetRecordedLengthOverride();
  const uint64_t recorded = override != -1 ? static_cast<uint32_t>(override) : static_cast<uint64_t>(size);
  // A file of 4 GiB or more is recorded as several extents one after another, each record but
  // the last flagged as continued: a 32-bit length would wrap.
  uint64_t done = 0;
  uint32_t extent = file == m_rollbackFile ? m_rollbackRecordStart : file->GetStartSector();
  do {
    const uint64_t part = std::min(recorded - done, kMostExtentBytes);
    fields.extent = extent;
    fields.length = static_cast<uint32_t>(part);
    fields.flags = done + part < recorded ? 0x80 : 0;
    if (int result = WriteDirectoryRecord(&record, fields, continuation)) return result;
    packer->Add(record);
    done += part;
    extent += static_cast<uint32_t>(part / 2048);
  } while (done < recorded);
  return 0;
}

int CISOTransferItem::BuildDirectorySectors(CDirNode* node, const std::vector<DirNodeEntry>& entries, bool joliet,
                                            uint32_t start, CRockRidgeContinuation* continuation,
                                            std::vector<CSectorGroup::Sector>* sectors) {
  const bool rockRidge = m_rockRidgeOffset != 255;
  const bool root = node->parent == nullptr;
  CDirNode* parent = root ? node : node->parent;
  std::unique_ptr<GenRockRidgeInfo> own;
  if (rockRidge) {
    if (root) {
      own = std::make_unique<GenRockRidgeInfo_Identifier>(m_rockRidgeOffset);
    } else if (IRockRidgeAttributes* attributes = RockRidgeOf(node->item)) {
      own = std::make_unique<GenRockRidgeInfo_Real>(attributes, node->linkCount, m_gmtOffset, false);
    }
  }
  SectorPacker packer(sectors);
  std::vector<uint8_t>& record = packer.record;
  static const uint8_t kDot = 0x00, kDotDot = 0x01;
  RecordFields dot;
  dot.identifier = &kDot;
  dot.identifierLength = 1;
  dot.time = root ? m_volumeInfo->creation : CalendarTime(node->item);
  dot.extent = start + node->relativeSector;
  dot.length = std::max<uint32_t>(node->sectorCount, 1) * 2048;
  dot.flags = 2;
  dot.rockRidge = own.get();
  dot.linkCount = node->linkCount;
  dot.treeRoot = root;
  if (int result = WriteDirectoryRecord(&record, dot, continuation)) return result;
  packer.Add(record);
  RecordFields dotDot = dot;
  dotDot.identifier = &kDotDot;
  dotDot.time = parent->parent == nullptr ? m_volumeInfo->creation : CalendarTime(parent->item);
  dotDot.extent = start + parent->relativeSector;
  dotDot.length = std::max<uint32_t>(parent->sectorCount, 1) * 2048;
  dotDot.rockRidge = nullptr;
  dotDot.linkCount = parent->linkCount;
  dotDot.treeRoot = false;
  if (int result = WriteDirectoryRecord(&record, dotDot, continuation)) return result;
  packer.Add(record);

  auto subdirectoriesChanged = [&] {
    return RaiseText(L"a directory no longer holds the subdirectories it was laid out with: " + ItemName(node->item),
                     __LINE__, -6);
  };
  size_t nextChild = 0;
  for (const DirNodeEntry& entry : entries) {
    RecordFields fields;
    fields.identifier = entry.name.data();
    fields.identifierLength = static_cast<uint32_t>(entry.name.size());
    fields.joliet = joliet;
    CDirNode* child = nullptr;
    if (!entry.file) {
      // The subdirectories were listed in this order when the tree was built.
      if (nextChild == node->children.size() || node->children[nextChild]->item != entry.item) {
        return subdirectoriesChanged();
      }
      child = node->children[nextChild++].get();
    }
    CFileSystemItem* item = entry.item;
    std::unique_ptr<GenRockRidgeInfo> itemEntries;
    if (rockRidge) {
      if (IRockRidgeAttributes* attributes = RockRidgeOf(item)) {
        itemEntries = std::make_unique<GenRockRidgeInfo_Real>(attributes, child ? child->linkCount : 1, m_gmtOffset, true);
      }
    }
    fields.rockRidge = itemEntries.get();
    if (entry.file) {
      if (int result = WriteFileRecords(&packer, entry.file, fields, continuation)) return result;
      continue;
    }
    fields.time = CalendarTime(item);
    fields.extent = start + child->relativeSector;
    fields.length = std::max<uint32_t>(child->sectorCount, 1) * 2048;
    fields.flags = 2;
    fields.attributes = item->GetAttributes();
    fields.appleType = item->GetAppleType();
    fields.appleCreator = item->GetAppleCreator();
    fields.linkCount = child->linkCount;
    if (int result = WriteDirectoryRecord(&record, fields, continuation)) return result;
    packer.Add(record);
  }
  return nextChild == node->children.size() ? 0 : subdirectoriesChanged();
}

int CISOTransferItem::AssignDirectorySectors(CDirNode* node, uint32_t* next) {
  node->relativeSector = *next;
  *next += node->sectorCount;
  node->continuationSector = *next;
  *next += node->continuationBlocks;
  m_progress->SetProgress(++m_directoryCounter, m_directoryTotal);
  for (const auto& child : node->children) {
    if (int result = AssignDirectorySectors(child.get(), next)) return result;
  }
  return 0;
}

int CISOTransferItem::LayOutTree(CDirNode* root, uint32_t* sectors) {
  uint32_t next = 0;
  if (int result = AssignDirectorySectors(root, &next)) return result;
  *sectors = next;
  return 0;
}

// The directory items learn where their directories lie.
void CISOTransferItem::PlaceTree(CDirNode* node, bool joliet, uint32_t start) {
  if (!joliet && node->item) node->item->SetStartSector(start + node->relativeSector);
  for (const auto& child : node->children) PlaceTree(child.get(), joliet, start);
}

int CISOTransferItem::ProduceDirectorySectors(bool joliet, const std::function<int(const uint8_t*)>& sink) {
  CDirNode* root = joliet ? m_jolietTree.get() : m_isoTree.get();
  if (!root) return 0;
  std::vector<CSectorGroup::Sector> sectors;
  return ProduceDirectory(root, joliet, joliet ? m_jolietDirectoryStart : m_isoDirectoryStart, &sectors, sink);
}

// In the order the layout assigned the sectors: a directory's records, its continuation
// blocks, then its subdirectories.
int CISOTransferItem::ProduceDirectory(CDirNode* node, bool joliet, uint32_t start,
                                       std::vector<CSectorGroup::Sector>* sectors,
                                       const std::function<int(const uint8_t*)>& sink) {
  // The listing goes before the subdirectories are produced: a large directory's would otherwise
  // stay for the whole walk below it.
  {
    std::vector<DirNodeEntry> entries;
    if (int result = ListDirectory(node, joliet ? 1 : 0, &entries)) return result;
    CRockRidgeContinuation continuation;
    continuation.SetFirstSector(start + node->continuationSector);
    if (int result = BuildDirectorySectors(node, entries, joliet, start, &continuation, sectors)) return result;
    // Records that changed their length since the layout would run into the next directory.
    if (sectors->size() != node->sectorCount || continuation.GetBlockCount() != node->continuationBlocks) {
      return RaiseText(L"the records of a directory no longer fit the sectors laid out for them: " + ItemName(node->item),
                       __LINE__, -6);
    }
    // An entry added or gone since the layout would have no place, or leave one to another.
    if (entries.size() != node->entryCount) {
      return RaiseText(L"a directory no longer holds the entries it was laid out with: " + ItemName(node->item),
                       __LINE__, -6);
    }
    if (!node->parent && m_hiddenItem) HideRecordOfItem(sectors, entries, m_hiddenItem);
    for (const CSectorGroup::Sector& sector : *sectors) {
      if (int result = sink(sector.data())) return result;
    }
    for (uint32_t block = 0; block < continuation.GetBlockCount(); ++block) {
      if (int result = sink(continuation.BlockData(block))) return result;
    }
  }
  for (const auto& child : node->children) {
    if (int result = ProduceDirectory(child.get(), joliet, start, sectors, sink)) return result;
  }
  return 0;
}

namespace {

// The directories of a tree in path table order: by level, then by parent, then by name.
std::vector<CDirNode*> PathTableOrder(CDirNode* root) {
  std::vector<CDirNode*> order{root};
  for (size_t index = 0; index < order.size(); ++index) {
    for (const auto& child : order[index]->children) order.push_back(child.get());
  }
  return order;
}

const std::vector<uint8_t>* NameInParent(CDirNode* node) { return node->parent ? &node->name : nullptr; }

}  // namespace

uint32_t CISOTransferItem::PathTableSize(CDirNode* root, bool) {
  uint32_t size = 0;
  for (CDirNode* node : PathTableOrder(root)) {
    const std::vector<uint8_t>* name = NameInParent(node);
    const uint32_t length = 8 + (name ? static_cast<uint32_t>(name->size()) : 1);
    size += length + (length & 1);
  }
  return size;
}

int CISOTransferItem::WritePathTables(CDirNode* root, bool, uint32_t directoryStart, std::unique_ptr<CSectorGroup>* l,
                                      std::unique_ptr<CSectorGroup>* m, uint32_t* size) {
  const std::vector<CDirNode*> order = PathTableOrder(root);
  // Parent numbers are 16 bits wide: more directories would point at the wrong parents.
  if (order.size() > kMostPathTableDirectories) {
    return RaiseText(L"too many directories for the path table: " + std::to_wstring(order.size()) +
                         L" (at most 65535)", __LINE__, -6);
  }
  *l = std::make_unique<CSectorGroup>();
  *m = std::make_unique<CSectorGroup>();
  PathTableWriter writer(m->get(), l->get(), size);
  uint32_t number = 0;
  for (CDirNode* node : order) {
    node->number = ++number;
    static const uint8_t kRoot = 0;
    const std::vector<uint8_t>* name = NameInParent(node);
    const uint16_t parent = static_cast<uint16_t>(node->parent ? node->parent->number : 1);
    if (int result = writer.AddDirectory(name ? name->data() : &kRoot, name ? static_cast<uint8_t>(name->size()) : 1,
                                         directoryStart + node->relativeSector, parent)) {
      return result;
    }
  }
  return 0;
}

namespace {

// Bytes of a record up to its system-use area.
uint32_t RecordBaseLength(const uint8_t* record) {
  const uint32_t identifier = record[32];
  return 33 + identifier + (identifier % 2 == 0 ? 1 : 0);
}

// A record holds the item's identifier only in the tree's own form; its extent tells it in both.
bool RecordsExtentOf(const uint8_t* record, CFileItem* item) {
  uint32_t location = 0, length = 0;
  std::memcpy(&location, record + 2, 4);
  std::memcpy(&length, record + 10, 4);
  return (record[25] & 2) == 0 && location == item->GetStartSector() &&
         length == static_cast<uint32_t>(std::max<int64_t>(item->GetDataSize(), 0));
}

}  // namespace

void CISOTransferItem::HideRecordOfItem(std::vector<CSectorGroup::Sector>* sectors,
                                        const std::vector<DirNodeEntry>& entries, CFileItem* item) {
  if (!sectors || !item) return;
  if (std::none_of(entries.begin(), entries.end(), [item](const DirNodeEntry& each) { return each.file == item; })) return;
  uint32_t skipped = 0;
  for (CSectorGroup::Sector& each : *sectors) {
    uint8_t* sector = each.data();
    uint8_t* previous = nullptr;
    for (uint32_t offset = 0; offset < 2048 && sector[offset] != 0; offset += sector[offset]) {
      uint8_t* record = sector + offset;
      // "." and ".." come first and never name an item.
      const bool dotOrDotDot = skipped < 2;
      if (dotOrDotDot) ++skipped;
      if (!dotOrDotDot && RecordsExtentOf(record, item)) {
        // Folding the record into the one before hides it from every reader, but only a
        // previous record without a system-use area can take it: readers would parse the
        // folded bytes as its entries. Otherwise the record is marked hidden.
        if (previous && previous[0] == RecordBaseLength(previous) && previous[0] + record[0] <= 255) {
          previous[0] = static_cast<uint8_t>(previous[0] + record[0]);
        } else {
          record[25] |= 1;
        }
        return;
      }
      previous = record;
    }
  }
}
