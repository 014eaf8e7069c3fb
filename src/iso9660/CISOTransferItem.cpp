/*
 * Drives the life of one image layout: Init gathers the compilation's settings, has Prepare build
 * the layout, then sets the track length and hands the descriptor groups to the re-write track. A
 * changed media type or start address goes through Relayout, which is Reset followed by Init with
 * the kept compilation, recorders and limit. Start and End bracket a transfer, and while one is
 * open a new layout is refused, because the workers read the same groups. The start getters form a
 * chain in which each position builds on the one before it. DescribeSector walks the data items
 * with a cursor that End rewinds.
 */
#include "iso9660/CISOTransferItem.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "iso9660/CISO9660GeneratorError.h"
#include "udf/descriptors/VMSInfoLongRecord.h"
#include "udf/descriptors/VMSInfoShortRecord.h"
#include "udf/model/BuildMultisessionInfo.h"
#include "portable/CTextError.h"
#include "udfgen/CDummyProgress.h"
#include "udfgen/CFileItem.h"
#include "udfgen/CFileSystemNameBuffer.h"
#include "udfgen/ICompilation.h"
#include "udfgen/IRecorder.h"
#include "udfgen/RecorderList.h"
#include "vexaerr/CVexaErrorList.h"
#include "vexaerr/GenEDC.h"

namespace {

constexpr const wchar_t* kSource = L"Ferrow";
constexpr uint32_t kIsoOption = 8;
constexpr uint32_t kSpecialModeOption = 13;

// A progress for the calls that have none: layouts run again by the item itself.
CDummyProgress& QuietProgress() {
  // Each thread gets its own object on first use, so layouts on different threads share no
  // progress state.
  static thread_local CDummyProgress progress;
  return progress;
}

}  // namespace

// The qualified call goes straight to the base and bypasses this class's override, which can lead
// to Relayout.
CISOTransferItem::CISOTransferItem() { CTransferItem::SetStartAddress(0); }

CISOTransferItem::~CISOTransferItem() {
  // The worker reads the layout: it must be gone before the layout is.
  CTransferWriteItem::End();
  // The re-write track sends groups of this layout; its worker ends with it.
  m_reWriteItem.reset();
  // A refusal by CheckLayoutSize leaves a layout without setting m_initialised, so ReleaseLayout
  // has to run whether or not Reset did.
  if (m_initialised) Reset(nullptr);
  ReleaseLayout();
}

// Answers -1 before changing any field when the compilation is null, lacks the ISO option, or a
// transfer is open. The volume records are filled before Prepare because the first sector, time
// offset and name settings are taken from them.
int CISOTransferItem::Init(CProgress* progress, ICompilation* compilation, RecorderList* recorders,
                           uint32_t sectorLimit) {
  if (!compilation || !compilation->QueryOption(kIsoOption)) return -1;
  if (RefuseWhileLayoutInUse()) return -1;
  CProgress* run = progress ? progress : &QuietProgress();
  m_progress = run;
  m_recorders = recorders;
  m_compilation = m_initialCompilation = compilation;
  m_sectorLimit = sectorLimit ? sectorLimit : kDefaultSectorLimit;
  ReleaseLayout();

  m_placeholderCount = compilation->GetPlaceholderCount();
  m_volumeInfo = std::make_unique<ISOVolumeInfo>();
  m_jolietInfo = std::make_unique<JolietVolumeInfo>();
  std::memset(m_volumeInfo.get(), 0, sizeof(ISOVolumeInfo));
  std::memset(m_jolietInfo.get(), 0, sizeof(JolietVolumeInfo));
  // The zero fill leaves month 0; -1 goes in before the compilation fills the record, so a date it
  // does not touch can be told apart.
  for (ISOCalendarTime* date : {&m_volumeInfo->creation, &m_volumeInfo->modification, &m_volumeInfo->expiration,
                                &m_volumeInfo->effective}) {
    date->month = -1;
  }
  compilation->FillISOVolumeInfo(m_volumeInfo.get());
  compilation->FillJolietVolumeInfo(m_jolietInfo.get());

  // An empty recorder list is no recorder: the mask keeps its default.
  IRecorder* recorder = recorders && recorders->GetSize() > 0 ? (*recorders)[0] : nullptr;
  if (recorder) {
    uint32_t type = 0, mask = 0x3000;
    recorder->GetMediaType(&type, &mask);
    m_mediaTypeMask = mask ? mask : 0x3000;
  }
  m_specialMode = 0;
  m_startAtZero = false;
  if (compilation->QueryOption(kSpecialModeOption)) {
    const uint32_t special = compilation->GetSpecialMode();
    if (special) m_specialMode = 6;
    // The mask is compared as a whole, not bit by bit: 0x10 together with another bit does not
    // start at zero.
    m_startAtZero = special == 2 && (m_mediaTypeMask == 0x10 || m_mediaTypeMask == 0x40000);
  }
  const uint32_t nextWritable = compilation->GetNextWritableAddress();
  // Created and appended once; later layouts refill the same item, so the track is not appended
  // twice.
  if (nextWritable && !m_reWriteItem) {
    m_reWriteItem = std::make_unique<CISOReWriteTransferItem>(15);
    AppendItem(m_reWriteItem.get());
  }
  m_extraDataSize = GetExtraDataSize();
  m_xaFlag = 0;
  m_volumeInfo->firstSector = m_startAtZero ? 0 : GetStartAddress();
  m_gmtOffset = m_volumeInfo->gmtOffset;
  const int xa = compilation->WantsXA();
  // Rock Ridge gives 14 with XA and 0 without; 255 means it is off, which a nonzero special mode
  // also forces.
  m_rockRidgeOffset = compilation->WantsRockRidge() && m_specialMode <= 0 ? (xa ? 14 : 0) : 255;
  m_versionSuffix = compilation->WantsVersionSuffix();
  // Joliet takes precedence: the enhanced descriptor is chosen only when Joliet is not wanted.
  m_iso1999 = m_jolietInfo->wantsEnhanced && !m_jolietInfo->wantsJoliet;

  ERRAdd(CISO9660GeneratorDummyFirstWriteAddrError(kSource, 3351, m_volumeInfo->firstSector));
  m_xaFlag = xa ? 1 : 0;
  // The address is read as signed: 0xFFFFFF6A is -150 and becomes 0. The message above has already
  // recorded the value before this change.
  if (static_cast<int32_t>(m_volumeInfo->firstSector) < 0) m_volumeInfo->firstSector = 0;
  m_firstSector = m_volumeInfo->firstSector;

  // Without a list the block is 2048. With one, the largest answer counts, and null entries are
  // passed over.
  uint32_t recorderBlock = 2048;
  if (recorders) {
    recorderBlock = 0;
    for (size_t index = 0; index < recorders->GetSize(); ++index) {
      if ((*recorders)[index]) recorderBlock = std::max(recorderBlock, (*recorders)[index]->QueryCapability(188, 2048, 0));
    }
  }
  m_defaultVersion = m_volumeInfo->defaultVersion ? m_volumeInfo->defaultVersion : '1';
  m_subHeaderMap = std::make_unique<ISO9660SubHeaderMap>();
  m_allocationMap = std::make_unique<CSectorAllocationMap>(static_cast<int32_t>(m_sectorLimit));

  int result = Prepare(&m_imageSize, recorderBlock);
  // ReleaseLayout also zeroes m_imageSize, so a failed layout yields a track length of 0 below. On
  // success 4,096,000 bytes give 2000 sectors.
  if (result != 0) ReleaseLayout();
  m_trackLength = static_cast<uint32_t>(m_imageSize / 2048);
  if (m_reWriteItem && nextWritable) {
    // The entries of the previous layout must go first, or their groups would be counted and sent
    // twice. The order of the list is the order of sending.
    m_reWriteItem->ResetLength();
    for (const auto* group : {&m_multisession, &m_primary, &m_bootRecord, &m_supplementary, &m_terminator}) {
      m_reWriteItem->AddGroup(group);
    }
  }
  if (result == 0) {
    FillTrackInfo(m_trackLength);
    if (!(compilation->QueryOption(kSpecialModeOption) && compilation->WantsISOBridge())) {
      const int answer = compilation->CheckLayoutSize(m_trackLength);
      // Answers 1 and 2 both refuse the size. Unlike a failure in Prepare, this leaves the
      // layout's groups in place.
      if (answer == 1 || answer == 2) result = 1;
    }
  }
  if (result != 0) {
    ERRAdd(CISO9660GeneratorPrepareFailedError(kSource, 3458));
  } else {
    m_initialised = 1;
  }
  // A new layout moves the data: what the target holds is no longer this image's.
  ForgetKeptData();
  // The pointer belongs to the caller or to the thread's quiet progress, so it is not kept beyond
  // this call.
  m_progress = nullptr;
  return result;
}

int CISOTransferItem::GetItemDataState(CFileItem* item, uint32_t* start) { return item->GetDataState(start); }

// Leaves m_initialCompilation, m_recorders and m_sectorLimit standing, since Relayout passes them
// to Init again. A null progress is accepted.
int CISOTransferItem::Reset(CProgress* progress) {
  if (progress) progress->BeginPhase(0);
  ReleaseLayout();
  m_volumeInfo.reset();
  m_jolietInfo.reset();
  m_compilation = nullptr;
  m_initialised = 0;
  if (progress) progress->EndPhase();
  return 0;
}

// Empties the owning fields but keeps the volume records and the compilation. The re-write track
// holds the addresses of some of these fields; they stay valid, and an emptied one counts as zero
// sectors.
void CISOTransferItem::ReleaseLayout() {
  m_allocationMap.reset();
  m_subHeaderMap.reset();
  for (auto* group : {&m_multisession, &m_primary, &m_supplementary, &m_terminator, &m_placeholders, &m_isoPathM,
                      &m_isoPathL, &m_jolietPathM, &m_jolietPathL, &m_bootRecord, &m_bootCatalogue}) {
    group->reset();
  }
  m_bootItem.reset();
  m_isoTree.reset();
  m_jolietTree.reset();
  m_interleaveGroups.clear();
  m_interleaveGroupOf.clear();
  // Init passes here before Prepare, so an addend set earlier does not carry over into the new
  // layout.
  m_volumeSpaceAddend = 0;
  m_imageSize = 0;
  m_isoDirectorySectors = m_jolietDirectorySectors = 0;
  m_isoDirectoryStart = m_jolietDirectoryStart = 0;
  m_hiddenItem = m_rollbackFile = nullptr;
  m_rollbackRecordStart = 0;
  m_isoPathTableSize = m_jolietPathTableSize = 0;
}

void CISOTransferItem::QueryCompilation(uint32_t word) {
  // After Reset only m_initialCompilation is left, so the notice still reaches it; before the
  // first Init nothing happens.
  if (ICompilation* compilation = m_compilation ? m_compilation : m_initialCompilation) compilation->OptionChanged(word);
}

// Without a successful Init there is nothing to redo and the answer is 0. Otherwise the answer is
// Init's, and a failure there leaves the item uninitialised because Reset has already cleared the
// flag.
int CISOTransferItem::Relayout() {
  if (!m_initialised) return 0;
  if (RefuseWhileLayoutInUse()) return -1;
  ICompilation* compilation = m_initialCompilation;
  Reset(nullptr);
  return Init(nullptr, compilation, m_recorders, m_sectorLimit);
}

// Both workers read the layout's sectors: this item's production and the re-write track's.
// Laying out again under either would free what it reads.
bool CISOTransferItem::RefuseWhileLayoutInUse() {
  // m_transferOpen spans Start to End, so a layout is refused even at moments when m_producing is
  // not set. The re-write track has a transfer of its own and is asked separately.
  const bool inUse = m_producing || m_transferOpen || (m_reWriteItem && m_reWriteItem->IsTransferOpen());
  if (inUse) {
    ERRAdd(CTextError(L"the image cannot be laid out again while it is being written", kSource, __LINE__, 0,
                      nullptr, 1, 0));
  }
  return inUse;
}

int CISOTransferItem::Start() {
  // Open before the worker exists; a refused second Start leaves the running one open.
  const bool wasOpen = m_transferOpen;
  m_transferOpen = true;
  const int result = CTransferWriteFileItem::Start();
  // Without this, a failed Start would keep layouts refused until End is called.
  if (result != 0) m_transferOpen = wasOpen;
  return result;
}

void CISOTransferItem::SetMediaType(uint32_t mask, uint32_t, uint32_t, uint32_t* changed) {
  if (changed) *changed = 0;
  if (mask == m_mediaTypeMask) return;
  // Stored before Relayout, because Init works with this field when no recorder supplies a mask.
  m_mediaTypeMask = mask;
  Relayout();
}

void CISOTransferItem::SetStartAddress(uint32_t sector) {
  // Both values must be read before the base call overwrites them. Replacing 0 by 5000 lays out
  // again, since the image's sectors are absolute; setting 5000 twice does not.
  const bool had = HasStartAddress();
  const uint32_t previous = GetStartAddress();
  CTransferItem::SetStartAddress(sector);
  if (had && previous != sector) Relayout();
}

int CISOTransferItem::SetPreGap(uint32_t blocks) {
  // FillTrackInfo writes 150 here during every successful layout, so a different pre-gap has to be
  // set after Init.
  TrackInfo().Lengths[0] = blocks;
  return 1;
}

int CISOTransferItem::FillTrackInfo(uint32_t length) {
  m_trackLength = length;
  TrackInfoRecord& record = TrackInfo();
  // The flag decides first and selects 2336-byte sectors. The second case applies when the
  // compilation wants XA while the flag is clear.
  record.Mode = m_xaFlag ? TRM_DATA_MODE2_2336
                : (m_compilation && m_compilation->WantsXA()) ? TRM_DATA_MODE2_FORM1_NOSUB
                                                                : TRM_DATA_MODE1;
  record.Control = 4;
  record.LengthCount = 1;
  record.Lengths[0] = 150;
  record.Lengths[1] = length;
  return 0;
}

int CISOTransferItem::WriteExtraDataAndAdvance(CProgress* progress) {
  const int result = WriteExtraData(progress);
  // Moves on by the size Init obtained, whatever WriteExtraData answers, so an override must write
  // just that many whole sectors: 4096 bytes move the position by 2.
  m_currentSector += static_cast<uint32_t>(m_extraDataSize / 2048);
  return result;
}

const CSectorGroup* CISOTransferItem::GetSectorGroup(SectorGroupKind kind) const {
  switch (kind) {
    case SectorGroupKind::kPrimary: return m_primary.get();
    case SectorGroupKind::kSupplementary: return m_supplementary.get();
    case SectorGroupKind::kTerminator: return m_terminator.get();
    case SectorGroupKind::kPathL: return m_isoPathL.get();
    case SectorGroupKind::kPathM: return m_isoPathM.get();
    case SectorGroupKind::kJolietPathL: return m_jolietPathL.get();
    case SectorGroupKind::kJolietPathM: return m_jolietPathM.get();
    case SectorGroupKind::kDirectories:
    case SectorGroupKind::kJolietDirectories: return nullptr;
    case SectorGroupKind::kBootRecord: return m_bootRecord.get();
    case SectorGroupKind::kBootCatalogue: return m_bootCatalogue.get();
  }
  return nullptr;
}

uint32_t CISOTransferItem::GetSectorsOf(SectorGroupKind kind) const {
  switch (kind) {
    case SectorGroupKind::kPathL:
    // Rounded up from the table's byte size, so the answer does not depend on the group having
    // been built: 2048 bytes take 1 sector, 2049 take 2.
    case SectorGroupKind::kPathM: return (m_isoPathTableSize + 2047) / 2048;
    case SectorGroupKind::kJolietPathL:
    case SectorGroupKind::kJolietPathM: return (m_jolietPathTableSize + 2047) / 2048;
    case SectorGroupKind::kDirectories: return m_isoDirectorySectors;
    case SectorGroupKind::kJolietDirectories: return m_jolietDirectorySectors;
    default: {
      const CSectorGroup* group = GetSectorGroup(kind);
      return group ? group->GetCount() : 0;
    }
  }
}

uint32_t CISOTransferItem::GetBootCatalogueStart() {
  // Sixteen sectors precede the primary descriptor; boot record, supplementary descriptor,
  // terminator and placeholders follow it. From first sector 0, with one boot record, one
  // supplementary sector and no placeholders, the result is 20.
  return m_firstSector + 16 + 1 + SectorCount(m_bootRecord) + SectorCount(m_supplementary) + 1 + m_placeholderCount;
}
// From here each start adds the size of the part before it, so directory sectors and table sizes
// must be settled first. With a one-sector catalogue at 20, 3 directory sectors and a 2049-byte
// path table, the directories start at 21, table L at 24, table M at 26 and the Joliet directories
// at 28.
uint32_t CISOTransferItem::GetDirectoryStart() { return GetBootCatalogueStart() + SectorCount(m_bootCatalogue); }
uint32_t CISOTransferItem::GetPathTableLStart() { return GetDirectoryStart() + m_isoDirectorySectors; }
uint32_t CISOTransferItem::GetPathTableMStart() { return GetPathTableLStart() + (m_isoPathTableSize + 2047) / 2048; }
uint32_t CISOTransferItem::GetJolietDirectoryStart() { return GetPathTableMStart() + (m_isoPathTableSize + 2047) / 2048; }
uint32_t CISOTransferItem::GetJolietPathTableLStart() { return GetJolietDirectoryStart() + m_jolietDirectorySectors; }
uint32_t CISOTransferItem::GetJolietPathTableMStart() {
  return GetJolietPathTableLStart() + (m_jolietPathTableSize + 2047) / 2048;
}
// Without a Joliet tree its sizes are 0, and this equals GetJolietDirectoryStart.
uint32_t CISOTransferItem::GetMetaDataEnd() { return GetJolietPathTableMStart() + (m_jolietPathTableSize + 2047) / 2048; }

int CISOTransferItem::FillMultisessionInfo(ICompilation* compilation) {
  if (SectorCount(m_multisession) == 0) return 1;
  uint8_t* sector = m_multisession->GetSector(0);
  // Four zero bytes at the front are also the state this method leaves when there is no
  // compilation or a checksum fails.
  std::memset(sector, 0, 4);
  if (!compilation) return 0;
  udf::VMSInfoLongRecord longRecord{};
  CFileItem* info = compilation->GetMSInfoFile();
  if (info) {
    longRecord.Init();
    if (CFileSystemNameBuffer* name = info->GetNameBuffer(0)) {
      // The name field ends where the start word begins: longer names are cut there.
      const auto length = static_cast<uint32_t>(std::min<size_t>(name->GetLength(), udf::VMSInfoLongRecord::kNameBytes));
      longRecord.nameLength = static_cast<uint8_t>(length);
      std::memcpy(longRecord.name, name->GetData(), length);
      info->ReleaseNameBuffer(0);
    }
    longRecord.startSector = info->GetStartSector();
    longRecord.length = static_cast<uint32_t>(info->GetDataSize());
  }
  uint32_t next = compilation->GetNextWritableAddress();
  // For these media the address is rounded up to a multiple of 32: 1000 becomes 1024, and 1024
  // stays.
  if ((m_mediaTypeMask & 0x99420000u) && next % 32) next += 32 - next % 32;
  udf::VMSInfoShortRecord shortRecord{};
  if (next) {
    shortRecord.Init();
    // An empty rollback file is not referenced; the field then keeps what Init gave it.
    if (CFileItem* rollback = compilation->GetVMSRollbackFile(); rollback && rollback->GetDataSize() >= 1) {
      shortRecord.referencedSector = rollback->GetStartSector();
    }
    shortRecord.nextWritableAddress = next;
  }
  // The checksums cover the filled records, so they are computed after the last field is set and
  // before the copies. A record that is not wanted cannot fail.
  const bool longFailed = info && longRecord.UpdateEdc(GenEDC) == 0;
  const bool shortFailed = next && shortRecord.UpdateEdc(GenEDC) == 0;
  if (info) std::memcpy(sector, &longRecord, sizeof longRecord);
  if (next) {
    std::memcpy(sector + 32, &shortRecord, sizeof shortRecord);
    const boost::endian::little_uint32_t marker = udf::kMultisessionInfoMarker;
    std::memcpy(sector + 48, &marker, sizeof marker);
  }
  // One failed checksum is enough to blank the front of the sector, and the answer is still 0.
  if (longFailed || shortFailed) std::memset(sector, 0, 4);
  return 0;
}

int CISOTransferItem::SkipSectors(uint32_t, uint32_t count) {
  for (uint32_t index = 0; index < count; ++index) {
    // The range is filled with real sectors, so m_zeroSector must already hold a full one. The
    // first failure ends the loop.
    if (int result = WriteSectors(m_zeroSector.data(), 1, 0)) return result;
  }
  return 0;
}

int CISOTransferItem::End() {
  m_describeItem = nullptr;
  m_describeEnd = false;
  const int result = CTransferWriteItem::End();
  // Cleared only after the base End has returned, because until then the worker may still read the
  // layout.
  m_transferOpen = false;
  return result;
}

// The cursor only moves forward, so sectors must be asked in ascending order until End rewinds it.
// A sector in front of the current item gives -1 and leaves the cursor there; past the last item
// the answer is 0 with empty text.
int CISOTransferItem::DescribeSector(uint32_t sector, wchar_t* text, uint32_t characters, uint32_t* count) {
  if (!text || characters == 0) return 0;
  text[0] = 0;
  if (!m_describeItem) {
    if (m_describeEnd) return 0;
    m_describeItem = m_compilation ? m_compilation->GetDataItemListA() : nullptr;
    if (!m_describeItem) return -1;
  }
  auto describe = [&](CFileItem* item, uint32_t sectors) {
    if (count) *count = sectors;
    if (const wchar_t* path = item->GetSourcePath()) {
      const size_t length = std::wcslen(path);
      // A path that does not fit with its terminator is left out rather than cut, while count is
      // still set.
      if (length > 0 && length < characters) std::wcscpy(text, path);
    }
    return 0;
  };
  auto sectorsOf = [](CFileItem* item) {
    // Negative sizes count as 0, and a part sector counts as whole: 4097 bytes make 3 sectors.
    return static_cast<uint32_t>((std::max<int64_t>(item->GetDataSize(), 0) + 2047) / 2048);
  };
  while (m_describeItem) {
    // An interleave group's sectors belong to its members by their units, not by one run each.
    if (const CInterleaveGroup* group = GetInterleaveGroupOf(m_describeItem)) {
      const uint32_t groupStart = group->GetMembers().front()->GetStartSector();
      if (sector < groupStart) return -1;
      // Runs are relative to the group's start: with a start of 1000, sector 1010 is looked up as
      // offset 10. An offset within the span that no run covers gives -1.
      if (sector - groupStart < group->GetSpan()) {
        for (const CInterleaveGroup::Run& run : group->GetRuns()) {
          if (sector - groupStart >= run.start && sector - groupStart < run.start + run.sectors) {
            CFileItem* member = group->GetMembers()[run.member];
            return describe(member, sectorsOf(member));
          }
        }
        return -1;
      }
      // The sector lies behind the whole group, so this member is passed; the group's other
      // members repeat the same test and are passed too.
      m_describeItem = m_describeItem->GetNext();
      continue;
    }
    const uint32_t start = m_describeItem->GetStartSector();
    const uint32_t sectors = sectorsOf(m_describeItem);
    if (sector < start) return -1;
    // An empty item has no sectors, so it cannot match here and the cursor steps over it.
    if (sector < start + sectors) return describe(m_describeItem, sectors);
    m_describeItem = m_describeItem->GetNext();
  }
  // Remembers that the list is used up; otherwise the null cursor would restart the walk from the
  // first item on the next call.
  m_describeEnd = true;
  return 0;
}
