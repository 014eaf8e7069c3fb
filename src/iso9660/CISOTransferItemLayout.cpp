// The image plan: descriptor groups, file placement, volume size and the XA sub-header plan.
#include <algorithm>
#include <cstring>
#include <string>

#include "iso9660/CISO9660GeneratorError.h"
#include "iso9660/CISOTransferItem.h"
#include "iso9660/CInterleaveGroup.h"
#include "iso9660/IsoFieldEncoders.h"
#include "portable/CTextError.h"
#include "udfgen/CFileItem.h"
#include "udfgen/CFileSystemNameBuffer.h"
#include "udfgen/CProgress.h"
#include "udfgen/ICompilation.h"
#include "vexaerr/CVexaErrorList.h"

namespace {

constexpr const wchar_t* kSource = L"Ferrow";
constexpr uint32_t kSpecialModeOption = 13;

// The largest multiple of 2048 that fits in 32 bits, 2^32 - 2048. One byte more would round up to
// 2^32 when counted in whole sectors.
constexpr uint64_t kMostExtentBytes = 0xFFFFF800;

// Rounds up to whole sectors: 1 and 2048 bytes give 1, 2049 gives 2. Zero and negative sizes give
// 0, so a negative size never turns into a huge unsigned count.
uint64_t SectorsOf(int64_t bytes) { return bytes <= 0 ? 0 : (static_cast<uint64_t>(bytes) + 2047) / 2048; }

// A null item or a null name becomes an empty text, because a std::wstring must not be built from
// a null pointer.
std::wstring ItemName(CFileSystemItem* item) {
  const wchar_t* name = item ? item->GetName() : nullptr;
  return name ? name : L"";
}

// Puts the text on the error list and hands the result back, so a caller can report and leave in
// one statement.
int RaiseText(const std::wstring& text, int32_t line, int result) {
  ERRAdd(CTextError(text.c_str(), kSource, line, 0, nullptr, 1, 0));
  return result;
}

}  // namespace

// List B is walked before list A, and AssignSectors allocates and groups in this order. The walk
// cannot be stopped from inside: a visitor that fails has to remember it and do nothing for the
// remaining items.
void CISOTransferItem::ForEachDataItem(const std::function<void(CFileItem*)>& visit) {
  for (CFileItem* first : {m_compilation->GetDataItemListB(), m_compilation->GetDataItemListA()}) {
    for (CFileItem* item = first; item; item = item->GetNext()) visit(item);
  }
}

// Only the sectors are made here; Prepare writes the descriptors into them near its end, when
// sizes and starts are known. The supplementary group has to exist early because its sector count
// shifts everything that follows the primary descriptor.
int CISOTransferItem::CreateDescriptorGroups() {
  m_multisession = std::make_unique<CSectorGroup>();
  if (!m_multisession->AddSector()) return RaiseISOError(CISO9660GeneratorOutOfMemoryError(kSource, 2254));
  m_primary = std::make_unique<CSectorGroup>();
  if (!m_primary->AddSector()) return RaiseISOError(CISO9660GeneratorOutOfMemoryError(kSource, 2257));
  if (m_jolietInfo->wantsJoliet || m_jolietInfo->wantsEnhanced) {
    m_supplementary = std::make_unique<CSectorGroup>();
    if (!m_supplementary->AddSector()) return RaiseISOError(CISO9660GeneratorOutOfMemoryError(kSource, 2259));
  }
  return 0;
}

// Refuses what the records of an interleaved file cannot say or the placement cannot keep.
int CISOTransferItem::CheckInterleave(CFileItem* item, int kind) {
  const uint32_t unit = item->GetInterleaveUnit();
  const uint32_t gap = item->GetInterleaveGap();
  // The layout counts units and gaps in sectors, so 3000 bytes is refused. As the caller comes
  // here only with a unit above zero, passing this test also means a unit of at least one sector,
  // without which CInterleaveGroup::GetRunsOf would never finish.
  if (unit % 2048 != 0 || gap % 2048 != 0) {
    return RaiseText(L"the interleave unit and gap are not whole sectors: " + ItemName(item), __LINE__, -20);
  }
  if (CInterleaveGroup::MemberCapacity(unit / 2048, gap / 2048) > CInterleaveGroup::kMostMembers) {
    return RaiseISOError(CISO9660GeneratorGroupOverflowError(kSource, 1898, item));
  }
  if (unit / 2048 > CInterleaveGroup::kMostFieldSectors || gap / 2048 > CInterleaveGroup::kMostFieldSectors) {
    return RaiseText(L"the interleave unit or gap is longer than 255 sectors: " + ItemName(item), __LINE__, -20);
  }
  // The group goes wherever it fits; a start fixed by the item would be lost.
  if (kind != CFileItem::kNewData) {
    return RaiseText(L"an interleaved file cannot have a fixed start: " + ItemName(item), __LINE__, -20);
  }
  // Sizes up to 0xFFFFF800 pass. From 0xFFFFF801 on, the length rounded up to sectors would no
  // longer fit in 32 bits.
  if (static_cast<uint64_t>(item->GetDataSize()) > kMostExtentBytes) {
    return RaiseText(L"an interleaved file of 4 GiB or more cannot be recorded: " + ItemName(item), __LINE__, -20);
  }
  return 0;
}

// The group's run is placed as one: each member starts its own units into it.
int CISOTransferItem::PlaceInterleaveGroup(std::unique_ptr<CInterleaveGroup> group) {
  int32_t sector = 0;
  // The span is in sectors while the map takes bytes, hence the factor 2048. The span covers the
  // units of all members and the gaps between them, so no other file is given a hole inside the
  // run.
  if (!m_allocationMap->Allocate(0, &sector, static_cast<int64_t>(group->GetSpan() * 2048))) {
    return RaiseISOError(CISO9660GeneratorOutOfMemoryError(kSource, 1916));
  }
  const std::vector<CFileItem*>& members = group->GetMembers();
  for (uint32_t index = 0; index < members.size(); ++index) {
    members[index]->SetStartSector(static_cast<uint32_t>(sector) + group->GetMemberOffset(index));
    // The group is not in the list yet, so the list's present size is the index it is about to
    // get. The push_back must therefore stay behind this loop.
    m_interleaveGroupOf[members[index]] = m_interleaveGroups.size();
  }
  m_interleaveGroups.push_back(std::move(group));
  return 0;
}

// Gives reserved areas and file data their places in the allocation map. The starts set here are
// still relative to a base that depends on the item's state; ResolveFileStarts makes them absolute
// once the meta data has its final size.
int CISOTransferItem::AssignSectors() {
  int result = 0;
  // The group being collected lives for this layout only: a group left open when the items
  // end is placed with the members it has, and a failed layout leaves nothing behind.
  std::unique_ptr<CInterleaveGroup> open;
  // Moving the group out leaves the pointer null, so the next interleaved item starts a new group.
  // With nothing open the call does nothing and returns 0, which lets it be used without a test at
  // the end of the walk.
  auto closeOpen = [&] { return open ? PlaceInterleaveGroup(std::move(open)) : 0; };
  ForEachDataItem([&](CFileItem* item) {
    // After the first error the remaining items are passed over, so that error is the one
    // returned.
    if (result) return;
    m_progress->Step();
    // Data already in 2336-byte sectors goes out as it is, which only a CD-ROM XA stream carries:
    // refuse it here rather than write it cut into 2048-byte sectors.
    if (item->IsForm2Data() && !m_xaFlag) {
      result = RaiseText(L"files of Mode 2 Form 2 sectors need CD-ROM XA: " + ItemName(item), __LINE__, -20);
      return;
    }
    // The reserved area is allocated apart from the item's data and before it. One with a fixed
    // start is not entered in the map here; CheckFinalExtents later finds out whether it lies over
    // something else.
    if (item->GetReservedSize() >= 1 && item->GetReservedFixedStart() < 0) {
      int32_t sector = 0;
      if (!m_allocationMap->Allocate(0, &sector, static_cast<int64_t>(item->GetReservedSize()))) {
        result = RaiseISOError(CISO9660GeneratorOutOfMemoryError(kSource, 1851));
        return;
      }
      *item->GetReservedStartWord() = static_cast<uint32_t>(sector);
    } else if (item->GetReservedFixedStart() >= 0) {
      *item->GetReservedStartWord() = static_cast<uint32_t>(item->GetReservedFixedStart());
    }
    uint32_t fixedStart = 0;
    const int kind = GetItemDataState(item, &fixedStart);
    // For every state but new data the start comes from the item's state. For data at a required
    // start it is also the position asked of the map further down.
    if (kind != CFileItem::kNewData) item->SetStartSector(fixedStart);
    // Only data that this image will write takes room in the map. An item in another state keeps
    // the start just set, and a negative size takes no place.
    if ((kind == CFileItem::kNewData || kind == CFileItem::kNewDataAtRequiredStart) && item->GetDataSize() >= 0) {
      item->NotifyPlaced(1);
      // An empty interleaved file has no units: it takes no sector like any empty file.
      if (item->GetInterleaveUnit() > 0 && item->GetDataSize() > 0) {
        if ((result = CheckInterleave(item, kind))) return;
        const uint32_t unit = item->GetInterleaveUnit() / 2048, gap = item->GetInterleaveGap() / 2048;
        // A group holds files of one unit and gap only. If a group with unit 8 and gap 24 is open
        // and a file with unit 8 and gap 8 comes, the open group is placed first and a new one
        // begins. Plain files in between do not close a group; they are allocated at once, while
        // the group gets its run only on closing.
        if (open && !open->Takes(unit, gap) && (result = closeOpen())) return;
        if (!open) open = std::make_unique<CInterleaveGroup>(unit, gap);
        open->Add(item, SectorsOf(item->GetDataSize()));
        if (open->IsFull()) result = closeOpen();
        return;
      }
      // The sector goes in as the wanted start and comes back as the one given. A refusal means no
      // room for freely placed data, but a bad start for data with a required one, so the two
      // raise different errors.
      int32_t sector = static_cast<int32_t>(item->GetStartSector());
      if (!m_allocationMap->Allocate(kind, &sector, item->GetDataSize())) {
        result = kind == CFileItem::kNewData ? RaiseISOError(CISO9660GeneratorOutOfMemoryError(kSource, 1878))
                                             : RaiseISOError(CISO9660GeneratorIllegalFileStartError(kSource, 1237, item));
        return;
      }
      item->SetStartSector(static_cast<uint32_t>(sector));
    }
  });
  // Places a last group that never became full. After an error it is dropped instead, and the
  // first error stays the result.
  if (result == 0) result = closeOpen();
  return result;
}

// Null means that the item is not interleaved, and callers then treat its data as one contiguous
// extent.
const CInterleaveGroup* CISOTransferItem::GetInterleaveGroupOf(CFileItem* item) const {
  const auto found = m_interleaveGroupOf.find(item);
  return found == m_interleaveGroupOf.end() ? nullptr : m_interleaveGroups[found->second].get();
}

// Adds the base that belongs to the kind: the end of the meta data for 0, the first sector of the
// image for 1 and 4, nothing for 2, and the highest allocated sector plus the meta data for 3.
// With the meta data ending at 200, a start of 10 of kind 0 becomes 210. An unknown kind returns
// -5 and leaves the sector as it was.
int CISOTransferItem::ResolvePlacement(int kind, uint32_t* sector) {
  switch (kind) {
    case 0: *sector += GetMetaDataEnd(); return 0;
    case 1:
    case 4: *sector += m_firstSector; return 0;
    case 2: return 0;
    case 3: *sector += static_cast<uint32_t>(m_allocationMap->GetHighestAllocated()) + GetMetaDataEnd(); return 0;
    default: return -5;
  }
}

// Turns the starts into absolute sectors in place. It must run exactly once for a layout, since a
// second run would add the bases again, and only after the sizes of directories and path tables
// are fixed, because GetMetaDataEnd depends on them.
int CISOTransferItem::ResolveFileStarts() {
  int result = 0;
  ForEachDataItem([&](CFileItem* item) {
    if (result) return;
    if (item->GetReservedSize() > 0) {
      // The pointer leads to the item's own word, so resolving it changes the item directly. The
      // reserved area has its own placement kind, independent of the state of the data.
      uint32_t* word = item->GetReservedStartWord();
      if (ResolvePlacement(item->GetReservedPlacement(), word)) {
        result = RaiseISOError(CISO9660GeneratorIllegalFileStartError(kSource, 1233, item));
        return;
      }
    }
    uint32_t ignored = 0;
    uint32_t start = item->GetStartSector();
    if (ResolvePlacement(GetItemDataState(item, &ignored), &start)) {
      result = RaiseISOError(CISO9660GeneratorIllegalFileStartError(kSource, 1237, item));
      return;
    }
    item->SetStartSector(start);
  });
  return result;
}

// Fixed starts and placed areas meet only here in one frame of absolute sectors: whatever lies
// over the meta data, past the image or over another area would be written at the wrong place
// or not at all.
int CISOTransferItem::CheckFinalExtents(uint32_t volumeSize) {
  struct Run {
    // The end is the first sector behind the run. Both are 64 bits wide, so a start near the
    // 32-bit limit plus a length cannot wrap round and pass the checks.
    uint64_t start, end;
    CFileItem* item;
  };
  std::vector<Run> runs;
  ForEachDataItem([&](CFileItem* item) {
    uint32_t ignored = 0;
    const int kind = GetItemDataState(item, &ignored);
    if (kind != CFileItem::kNewData && kind != CFileItem::kNewDataAtRequiredStart) return;
    // Empty areas give zero sectors and are left out, so they can neither overlap anything nor lie
    // outside the image.
    if (uint64_t reserved = SectorsOf(static_cast<int64_t>(item->GetReservedSize()))) {
      runs.push_back({*item->GetReservedStartWord(), *item->GetReservedStartWord() + reserved, item});
    }
    // An interleave group's members share its run: the first member stands for all.
    const CInterleaveGroup* group = GetInterleaveGroupOf(item);
    if (group && group->GetMembers().front() == item) {
      runs.push_back({item->GetStartSector(), item->GetStartSector() + group->GetSpan(), item});
    } else if (uint64_t data = SectorsOf(item->GetDataSize()); data && !group) {
      runs.push_back({item->GetStartSector(), item->GetStartSector() + data, item});
    }
  });
  const uint64_t metaDataEnd = GetMetaDataEnd();
  const uint64_t imageEnd = uint64_t{m_firstSector} + volumeSize;
  // Once sorted by start, comparing neighbours is enough: the loop leaves at the first overlap, so
  // until then the previous run has the highest end so far.
  std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.start < b.start; });
  for (size_t index = 0; index < runs.size(); ++index) {
    const Run& run = runs[index];
    if (run.start < metaDataEnd || run.end > imageEnd) {
      return RaiseISOError(CISO9660GeneratorIllegalFileStartError(kSource, __LINE__, run.item));
    }
    // Runs 300 to 310 and 309 to 320 collide because 309 is below 310, while a run starting at 310
    // would pass. Both items are reported, the earlier one first.
    if (index > 0 && run.start < runs[index - 1].end) {
      RaiseISOError(CISO9660GeneratorIllegalFileStartError(kSource, __LINE__, runs[index - 1].item));
      return RaiseISOError(CISO9660GeneratorIllegalFileStartError(kSource, __LINE__, run.item));
    }
  }
  return 0;
}

// A volume of 1000 sectors that begins at sector 500 is recorded as 1500 if the compilation counts
// the first sector and as 1000 if not, with the addend on top in both cases.
uint32_t CISOTransferItem::VolumeSpaceSize(uint32_t volumeSize) {
  return volumeSize + m_volumeSpaceAddend + (m_compilation->CountsFirstSector() ? m_firstSector : 0);
}

// Fills the primary descriptor or, with enhanced set, the same layout in the supplementary sector.
// Type and version are both 1 for the primary and both 2 for the enhanced descriptor of ISO
// 9660:1999. Path table sizes and all starts must be final before the call.
void CISOTransferItem::WritePrimaryDescriptor(uint32_t volumeSize, int enhanced) {
  uint8_t* sector = (enhanced ? m_supplementary : m_primary)->GetSector(0);
  ISOVolumeInfo& info = *m_volumeInfo;
  const uint8_t version = enhanced ? 2 : 1;
  const bool special = m_compilation->QueryOption(kSpecialModeOption) && m_compilation->GetSpecialMode();
  sector[0] = version;
  // Five characters are copied into six zeroed bytes, so the text stays terminated even if the
  // stored identifier fills its field.
  char standard[6] = {};
  std::memcpy(standard, info.standardIdentifier[0] ? info.standardIdentifier : "CD001", 5);
  PutPaddedText(sector + 1, standard, 5);
  sector[6] = version;
  PutPaddedText(sector + 8, special ? "" : info.systemIdentifier, 32);
  MakeDCharacters(info.volumeIdentifier, static_cast<int32_t>(sizeof info.volumeIdentifier));
  PutPaddedText(sector + 40, info.volumeIdentifier, 32);
  PutBothEndian32(sector + 80, VolumeSpaceSize(volumeSize));
  PutBothEndian16(sector + 120, 1);
  PutBothEndian16(sector + 124, 1);
  // Both-endian fields hold the value twice, little-endian first: 2048 is stored as 00 08 08 00.
  PutBothEndian16(sector + 128, 2048);
  PutBothEndian32(sector + 132, m_isoPathTableSize);
  // The L table's position is stored little-endian only and the M table's big-endian only,
  // matching the byte order inside each table.
  PutLittleEndian32(sector + 140, GetPathTableLStart());
  PutBigEndian32(sector + 148, GetPathTableMStart());
  // The root record: its data length follows the root directory's own "." record.
  uint8_t* root = sector + 156;
  // 34 bytes are the 33 fixed ones of a directory record plus a one-byte name. Flag value 2 marks
  // a directory, and the root's name is a single zero byte.
  root[0] = 34;
  PutBothEndian32(root + 2, GetDirectoryStart());
  PutBothEndian32(root + 10, m_isoTree ? m_isoTree->sectorCount * 2048 : 2048);
  PutShortDateTime(root + 18, info.creation, m_gmtOffset);
  root[25] = 2;
  PutBothEndian16(root + 28, 1);
  root[32] = 1;
  const char* volumeSet = info.volumeSetIdentifier;
  if (!volumeSet[0] && special) volumeSet = "UNDEFINED";
  PutPaddedText(sector + 190, volumeSet, 128);
  PutPaddedText(sector + 318, info.publisherIdentifier, 128);
  PutPaddedText(sector + 446, info.dataPreparerIdentifier, 128);
  PutPaddedText(sector + 574, info.applicationIdentifier, 128);
  PutPaddedText(sector + 702, info.copyrightFile, 37);
  PutPaddedText(sector + 739, info.abstractFile, 37);
  PutPaddedText(sector + 776, info.bibliographicFile, 37);
  PutDecDateTime(sector + 813, info.creation, m_gmtOffset);
  PutDecDateTime(sector + 830, info.modification, m_gmtOffset);
  PutDecDateTime(sector + 847, info.expiration, m_gmtOffset);
  PutDecDateTime(sector + 864, info.effective, m_gmtOffset);
  sector[881] = version;
  PutPaddedText(sector + 1024, info.applicationUse, static_cast<int32_t>(sizeof info.applicationUse));
  // The signature lies over the start of the application text, so it must be written after it.
  // Nine bytes are the eight characters and their terminating zero.
  if (m_compilation->WantsXA()) std::memcpy(sector + 1024, "CD-XA001", 9);
}

// Uses the supplementary sector, so it may be called only when Joliet is wanted. Texts come from
// the Joliet information, but the dates come from the general volume information, so both
// descriptors carry the same times.
void CISOTransferItem::WriteJolietDescriptor(uint32_t volumeSize) {
  uint8_t* sector = m_supplementary->GetSector(0);
  const JolietVolumeInfo& joliet = *m_jolietInfo;
  sector[0] = 2;
  std::memcpy(sector + 1, "CD001", 5);
  sector[6] = 1;
  PutJolietText(sector + 8, joliet.systemIdentifier, 32);
  const uint32_t copied = PutJolietText(sector + 40, joliet.volumeIdentifier, 32);
  // A name that leaves room is closed with a 16-bit zero: five characters take 10 bytes, and the
  // zero goes to offsets 50 and 51. A name of 16 characters fills the field and gets none.
  if (copied + 2 <= 32) {
    static const uint8_t kZero[2] = {0, 0};
    // PutJolietText reads its text through a name buffer, so the two zero bytes are wrapped in
    // one. Zero looks the same in either byte order.
    struct Terminator : CFileSystemNameBuffer {
      const unsigned char* GetData() const override { return kZero; }
      uint32_t GetLength() const override { return 2; }
      uint32_t GetEncoding() const override { return 1; }
      int IsBigEndianUnicode() const override { return 0; }
    } terminator;
    PutJolietText(sector + 40 + copied, &terminator, 32 - copied);
  }
  PutBothEndian32(sector + 80, VolumeSpaceSize(volumeSize));
  // The escape sequence %/E announces UCS-2 level 3, by which readers recognise a Joliet
  // descriptor.
  sector[88] = 0x25;
  sector[89] = 0x2F;
  sector[90] = 0x45;
  PutBothEndian16(sector + 120, 1);
  PutBothEndian16(sector + 124, 1);
  PutBothEndian16(sector + 128, 2048);
  PutBothEndian32(sector + 132, m_jolietPathTableSize);
  PutLittleEndian32(sector + 140, GetJolietPathTableLStart());
  PutBigEndian32(sector + 148, GetJolietPathTableMStart());
  uint8_t* root = sector + 156;
  root[0] = 34;
  PutBothEndian32(root + 2, GetJolietDirectoryStart());
  PutBothEndian32(root + 10, m_jolietTree ? m_jolietTree->sectorCount * 2048 : 2048);
  PutShortDateTime(root + 18, m_volumeInfo->creation, m_gmtOffset);
  root[25] = 2;
  PutBothEndian16(root + 28, 1);
  root[32] = 1;
  PutJolietText(sector + 190, joliet.volumeSetIdentifier, 128);
  PutJolietText(sector + 318, joliet.publisherIdentifier, 128);
  PutJolietText(sector + 446, joliet.dataPreparerIdentifier, 128);
  PutJolietText(sector + 574, joliet.applicationIdentifier, 128);
  // The field has an odd length of 37 bytes, so at most 18 whole 16-bit characters fit.
  PutJolietText(sector + 702, joliet.copyrightFile, 37);
  PutJolietText(sector + 739, joliet.abstractFile, 37);
  PutJolietText(sector + 776, joliet.bibliographicFile, 37);
  PutDecDateTime(sector + 813, m_volumeInfo->creation, m_gmtOffset);
  PutDecDateTime(sector + 830, m_volumeInfo->modification, m_gmtOffset);
  PutDecDateTime(sector + 847, m_volumeInfo->expiration, m_gmtOffset);
  PutDecDateTime(sector + 864, m_volumeInfo->effective, m_gmtOffset);
  sector[881] = 1;
  if (m_compilation->WantsXA()) std::memcpy(sector + 1024, "CD-XA001", 9);
}

int CISOTransferItem::WriteSetTerminator() {
  m_terminator = std::make_unique<CSectorGroup>();
  uint8_t* sector = m_terminator->AddSector();
  if (!sector) return RaiseISOError(CISO9660GeneratorOutOfMemoryError(kSource, 1110));
  // Type 255 ends the descriptor set; readers stop looking for further descriptors here.
  sector[0] = 0xFF;
  std::memcpy(sector + 1, "CD001", 5);
  sector[6] = 1;
  return 0;
}

int CISOTransferItem::WritePlaceholders(uint32_t firstSector, uint32_t count) {
  m_placeholders = std::make_unique<CSectorGroup>();
  for (uint32_t index = 0; index < count; ++index) {
    uint8_t* sector = m_placeholders->AddSector();
    if (!sector) return RaiseISOError(CISO9660GeneratorOutOfMemoryError(kSource, 1064));
    // Each sector begins with its own absolute number in little-endian, so sector 19 starts with
    // 13 00 00 00. The text follows with its terminating zero.
    PutLittleEndian32(sector, firstSector + index);
    std::memcpy(sector + 4, "placeholder sector", 19);
  }
  return 0;
}

// Plans the sub-header of each sector by position. In the submode byte 0x08 means data, 0x01 end
// of record, 0x80 end of file and 0x20 form 2. Wide ranges are laid first and the single end
// sectors over them, so that order has to be kept.
void CISOTransferItem::PlanSubHeaders() {
  const auto first = static_cast<int32_t>(m_firstSector);
  // With the image at sector 0, no boot record and one supplementary descriptor, this covers
  // sectors 16 and 17, and the terminator is sector 18.
  m_subHeaderMap->SetRange(first + 16, first + 16 + 1 + static_cast<int32_t>(SectorCount(m_bootRecord) + SectorCount(m_supplementary)),
                           {0, 0, 0x09, 0});
  const int32_t terminator = first + 16 + 1 + static_cast<int32_t>(SectorCount(m_bootRecord) + SectorCount(m_supplementary));
  m_subHeaderMap->SetRange(terminator, terminator + 1, {0, 0, 0x89, 0});
  m_subHeaderMap->SetRange(static_cast<int32_t>(GetDirectoryStart()), static_cast<int32_t>(GetMetaDataEnd()), {0, 0, 0x08, 0});
  // The ends stand in the order in which ProduceImage writes the areas, each being the start of
  // the next. If the directories start at 20 and the L table at 25, sector 24 is marked as the
  // last. An area without sectors has equal bounds and is skipped, so it does not mark its
  // neighbour's sector.
  const uint32_t ends[] = {GetPathTableLStart(), GetPathTableMStart(), GetJolietDirectoryStart(),
                           GetJolietPathTableLStart(), GetJolietPathTableMStart(), GetMetaDataEnd()};
  uint32_t start = GetDirectoryStart();
  for (uint32_t end : ends) {
    if (end > start) m_subHeaderMap->SetRange(static_cast<int32_t>(end - 1), static_cast<int32_t>(end), {0, 0, 0x89, 0});
    start = end;
  }
  // Form 2 data brings its own sub-headers; the plan still tells their sectors' form.
  auto plan = [this](uint32_t startSector, int64_t bytes, uint8_t fileNumber, uint8_t form) {
    const auto sectors = static_cast<int32_t>(SectorsOf(bytes));
    if (sectors == 0) return;
    const auto begin = static_cast<int32_t>(startSector);
    m_subHeaderMap->SetRange(begin, begin + sectors - 1, {fileNumber, 0, static_cast<uint8_t>(0x08 | form), 0});
    m_subHeaderMap->SetRange(begin + sectors - 1, begin + sectors, {fileNumber, 0, static_cast<uint8_t>(0x88 | form), 0});
  };
  // An interleaved member's sectors are its units: the last one of its last unit ends it.
  auto planInterleaved = [this](const CInterleaveGroup& group, CFileItem* item, uint8_t fileNumber) {
    const auto& members = group.GetMembers();
    const auto member = static_cast<uint32_t>(std::find(members.begin(), members.end(), item) - members.begin());
    // Runs are counted from the group's start, which is where its first member starts.
    const auto groupStart = static_cast<int32_t>(members.front()->GetStartSector());
    for (const CInterleaveGroup::Run& run : group.GetRunsOf(member)) {
      const int32_t begin = groupStart + static_cast<int32_t>(run.start);
      m_subHeaderMap->SetRange(begin, begin + static_cast<int32_t>(run.sectors), {fileNumber, 0, 0x08, 0});
    }
    // There is a last run to take because AssignSectors puts only files with data into a group.
    const CInterleaveGroup::Run last = group.GetRunsOf(member).back();
    const int32_t end = groupStart + static_cast<int32_t>(last.start + last.sectors);
    m_subHeaderMap->SetRange(end - 1, end, {fileNumber, 0, 0x88, 0});
  };
  ForEachDataItem([&](CFileItem* item) {
    if (item->GetDataSize() < 0) return;
    const auto fileNumber = static_cast<uint8_t>(item->GetXAFileNumber());
    if (const CInterleaveGroup* group = GetInterleaveGroupOf(item)) {
      planInterleaved(*group, item, fileNumber);
    } else {
      plan(item->GetStartSector(), item->GetDataSize(), fileNumber, item->IsForm2Data() ? CSubHeader::kForm2 : 0);
    }
    plan(*item->GetReservedStartWord(), static_cast<int64_t>(item->GetReservedSize()), fileNumber, 0);
  });
}

// Plans the whole image before a byte is written: placement, directory trees, sizes, absolute
// starts, then tables and descriptors. Each step uses results of the ones before, so the order is
// binding. The size returned is in bytes, and any nonzero result means that no usable plan exists.
int CISOTransferItem::Prepare(uint64_t* imageBytes, uint32_t recorderBlock) {
  m_progress->BeginPhase(1);
  if (int result = CreateDescriptorGroups()) return result;
  // The boot image takes its room before any file, so it lies right after the meta data.
  if (int result = PrepareBoot()) return result;
  if (int result = AssignSectors()) return result;
  m_directoryTotal = m_directoryCounter = 0;
  if (int result = BuildDirectoryTree(m_compilation->GetRootItem(), nullptr, &m_isoTree, 0)) return result;
  // Cleared between the two trees, so only what the Joliet build leaves in the flag can end the
  // preparation with -1.
  m_doubleNameFlag = 0;
  if (m_jolietInfo->wantsJoliet) {
    if (int result = BuildDirectoryTree(m_compilation->GetRootItem(), nullptr, &m_jolietTree, 1)) return result;
  }
  m_progress->EndPhase();
  if (m_doubleNameFlag) return -1;

  m_progress->BeginPhase(2);
  // Every group before the directories has its size now, so every start below is final.
  if (int result = LayOutTree(m_isoTree.get(), &m_isoDirectorySectors)) return result;
  m_isoPathTableSize = PathTableSize(m_isoTree.get(), false);
  if (m_jolietTree) {
    if (int result = LayOutTree(m_jolietTree.get(), &m_jolietDirectorySectors)) return result;
    m_jolietPathTableSize = PathTableSize(m_jolietTree.get(), true);
  }
  const uint32_t metaDataEnd = GetMetaDataEnd();
  // Allocated sectors are counted without the meta data, whose end is absolute, so the first
  // sector is taken off once. With 1000 as the highest, a first sector of 5000 and meta data up to
  // 5200, the length is 1200; the unsigned step below zero cancels out in the sum.
  const uint64_t imageLength =
      static_cast<uint64_t>(m_allocationMap->GetHighestAllocated()) - m_firstSector + metaDataEnd;
  uint64_t volumeSize = imageLength + m_extraDataSize / 2048 + 155;
  if (volumeSize < m_minimumSectors) volumeSize = m_minimumSectors;
  // Rounds up to whole recorder blocks, reckoned in KiB because a sector is 2 KiB. For a block of
  // 32768 bytes k is 32; 1000 sectors are 2000 KiB, 16 short of the next multiple, so 8 sectors
  // are added. A block below 1024 bytes makes k zero and is skipped, which also avoids dividing by
  // zero.
  if (const uint32_t k = recorderBlock / 1024; k > 0 && (2 * volumeSize) % k > 0) {
    volumeSize += ((k - (2 * volumeSize) % k) * 1024) / 2048;
  }
  // Compares the absolute end, not just the length, and stands before the size is cut to 32 bits
  // below.
  if (volumeSize + m_firstSector > m_sectorLimit) {
    return RaiseText(L"cannot assign sector, i.e. compilation to large", 1936, -20);
  }
  m_imageLength = static_cast<uint32_t>(imageLength);
  if (int result = ResolveFileStarts()) return result;
  if (int result = FinishBoot()) return result;
  if (int result = CheckFinalExtents(static_cast<uint32_t>(volumeSize))) return result;
  if (int result = WritePathTables(m_isoTree.get(), false, GetDirectoryStart(), &m_isoPathL, &m_isoPathM, &m_isoPathTableSize)) {
    return result;
  }
  m_isoDirectoryStart = GetDirectoryStart();
  PlaceTree(m_isoTree.get(), false, m_isoDirectoryStart);
  if (m_jolietTree) {
    if (int result = WritePathTables(m_jolietTree.get(), true, GetJolietDirectoryStart(), &m_jolietPathL, &m_jolietPathM,
                                     &m_jolietPathTableSize)) {
      return result;
    }
    m_jolietDirectoryStart = GetJolietDirectoryStart();
  }
  if (CFileItem* rollback = m_compilation->GetVMSRollbackFile()) {
    m_rollbackFile = rollback;
    // The start is kept before the shift by the meta data, so the two values differ by exactly
    // that amount.
    m_rollbackRecordStart = rollback->GetStartSector();
    rollback->SetStartSector(rollback->GetStartSector() + metaDataEnd);
  }
  const auto size = static_cast<uint32_t>(volumeSize);
  if (m_jolietInfo->wantsJoliet) WriteJolietDescriptor(size);
  WritePrimaryDescriptor(size, 0);
  // Both kinds would use the same supplementary sector, so the enhanced descriptor is written only
  // when Joliet is not.
  if (m_jolietInfo->wantsEnhanced && !m_jolietInfo->wantsJoliet) WritePrimaryDescriptor(size, 1);
  m_hiddenItem = m_compilation->GetMSInfoFile();
  if (int result = WriteSetTerminator()) return result;
  // The placeholders follow the 16 leading sectors, the primary descriptor, the boot record, the
  // supplementary descriptor and the terminator. This sum must match the order in ProduceImage, or
  // the numbers written into them would be wrong.
  if (int result = WritePlaceholders(m_firstSector + 16 + 1 + SectorCount(m_bootRecord) + SectorCount(m_supplementary) + 1,
                                     m_placeholderCount)) {
    return result;
  }
  *imageBytes = volumeSize * 2048;
  if (m_xaFlag) PlanSubHeaders();
  m_progress->EndPhase();
  return 0;
}
