/*
 * Presents the boot image as several file pieces read as one: the host's file alone, or for
 * hard-disk media a master boot record, a gap, the host's file and a trailing gap. Build creates
 * the item and turns what BuildData throws into its status. BuildHardDisk settles the geometry
 * first, because the partition entry, the gaps and the boot sector's patch are all derived from
 * it. The composed file is given its pieces as bare pointers, so the item holds them as members
 * for as long as views may read them.
 */
#include "iso9660/CBootImageItem.h"
#include <algorithm>

#include <cstring>
#include <new>

#include "Ferrow/CMemPFile.h"
#include "Ferrow/CPatchPFile.h"
#include "Ferrow/ComposedPFile.h"
#include "Ferrow/NullPFile.h"
#include "iso9660/CBootImageItemError.h"
#include "iso9660/MasterBootRecord.h"
#include "udfgen/BootSectorOverlay.h"
#include "vexaerr/CVexaErrorList.h"

namespace {

constexpr unsigned char kIsoName[] = {'B', 'O', 'O', 'T', 'I', 'M', 'A', 'G'};
constexpr unsigned char kJolietName[] = {0, 'B', 0, 'O', 0, 'O', 0, 'T', 0, 'I', 0, 'M', 0, 'A', 0, 'G'};
constexpr uint64_t kDiskSectorSize = 512;
constexpr uint32_t kLargestSmallGeometryCylinder = 1023;
constexpr uint32_t kGeometryFieldOffset = 24;

// A read of the item's data. The pieces belong to the item, so closing a read ends nothing of
// theirs: the image can be read again.
class BootImageDataView : public ComposedPFile {
 public:
  explicit BootImageDataView(const ComposedPFile& data) : ComposedPFile(data) {}
  uint32_t Close() override { return 0; }
};

void PutLittleEndian(uint8_t* field, uint64_t value, int bytes) {
  for (int index = 0; index < bytes; ++index) field[index] = static_cast<uint8_t>(value >> (8 * index));
}

// FAT12 and FAT16 carry their type text at byte 54 of the boot sector, FAT32 at byte 82. The
// result goes into the partition entry and also decides whether the boot sector's geometry is
// patched.
uint8_t PartitionTypeOf(const uint8_t* bootSector) {
  if (std::memcmp(bootSector + 54, "FAT", 3) == 0) {
    if (std::memcmp(bootSector + 57, "12", 2) == 0) return CBootImageItem::kFat12;
    if (std::memcmp(bootSector + 57, "16", 2) == 0) return CBootImageItem::kFat16;
    return CBootImageItem::kUnknown;
  }
  if (std::memcmp(bootSector + 82, "FAT32", 5) == 0) return CBootImageItem::kFat32;
  return CBootImageItem::kUnknown;
}

}  // namespace

CBootImageItem::CBootImageItem(PFile* hostFile, const BootSectorOverlay* overlay)
    : m_isoName(kIsoName, sizeof kIsoName, 0),
      m_jolietName(kJolietName, sizeof kJolietName, 1),
      m_overlay(overlay),
      m_hostFile(hostFile) {}

CBootImageItem::~CBootImageItem() = default;

std::unique_ptr<CBootImageItem> CBootImageItem::Build(PFile* hostFile, const uint8_t* entry, const char* label,
                                                      const BootSectorOverlay* overlay) {
  // The constructor is private, out of reach of make_unique. Null means there was no memory for
  // the item itself; later failures return an item with a non-zero status.
  std::unique_ptr<CBootImageItem> item(new (std::nothrow) CBootImageItem(hostFile, overlay));
  if (!item) return nullptr;
  try {
    item->BuildData(entry, label);
  } catch (Exception stopped) {
    item->m_status = stopped;
  } catch (const std::bad_alloc&) {
    item->m_status = kCannotMake;
  }
  return item;
}

void CBootImageItem::BuildData(const uint8_t* entry, const char* label) {
  m_allBitsSet = ~uint64_t{0};
  if (!m_hostFile || !entry) throw kFileOperationFailed;
  m_dataFile = std::make_shared<ComposedPFile>();
  if (entry[1] == kHardDiskMedia) {
    BuildHardDisk(label);
  } else if (m_dataFile->AppendFile(m_hostFile, 0) != 0) {
    throw kFileOperationFailed;
  }
  uint64_t size = 0;
  if (m_dataFile->GetSize(&size) != 0) throw kFileOperationFailed;
  m_dataSize = size;
}

void CBootImageItem::BuildHardDisk(const char* label) {
  MasterBootRecord::Bytes record = MasterBootRecord::Build();
  CHS geometry{0, 64, 32};
  const CHS start{0, 1, 1};
  uint64_t fileBytes = 0;
  if (m_hostFile->GetSize(&fileBytes) != 0 || fileBytes == 0) throw kFileOperationFailed;
  uint64_t first = MasterBootRecord::CHSToLBA(start, geometry);
  // The partition holds the whole file: a last part sector is padded, not cut off.
  const uint64_t fileSectors = (fileBytes + kDiskSectorSize - 1) / kDiskSectorSize;
  // A cylinder of 64 heads by 32 sectors holds 2048 sectors, so the limit is passed when the
  // partition's data ends at sector 2097152 (1 GiB) or beyond. The start, head 1 and sector 1,
  // then moves from sector 32 to 63, which is why first is computed again.
  if ((first + fileSectors) / (uint64_t{geometry.head} * geometry.sector) > kLargestSmallGeometryCylinder) {
    geometry = {0, 255, 63};
    first = MasterBootRecord::CHSToLBA(start, geometry);
  }
  // A partition entry counts sectors in 32 bits.
  if (first + fileSectors > 0xFFFFFFFFu) throw kFileOperationFailed;
  // The partition is rounded up to whole cylinders. A file of 1474560 bytes has 2880 sectors and
  // ends before sector 2912, in cylinder 1; the last sector is then 4095 and the partition counts
  // 4064 sectors.
  const CHS endOfFile = MasterBootRecord::LBAToCHS(first + fileSectors, geometry);
  geometry.cylinder = endOfFile.cylinder + 1;
  const CHS end{geometry.cylinder - 1, geometry.head - 1, geometry.sector};
  const uint64_t last = MasterBootRecord::CHSToLBA(end, geometry);

  uint8_t* partition = MasterBootRecord::GetPartitionEntry(record, 0);
  // 0x80 marks the partition as active, the one to boot from.
  partition[0] = 0x80;
  MasterBootRecord::EncodeCHS(partition + 1, start);
  MasterBootRecord::EncodeCHS(partition + 5, end);
  PutLittleEndian(partition + 8, first, 4);
  PutLittleEndian(partition + 12, last - first + 1, 4);
  if (label) MasterBootRecord::SetBootLabel(record, label);

  uint8_t bootSector[kDiskSectorSize] = {};
  uint32_t read = 0;
  // A host file shorter than one 512-byte sector fails here.
  if (m_hostFile->Seek(kSeekBegin, 0) != 0 || m_hostFile->Read(bootSector, sizeof bootSector, &read) != 0 ||
      read != sizeof bootSector) {
    throw kFileOperationFailed;
  }
  m_partitionType = PartitionTypeOf(bootSector);
  partition[4] = m_partitionType;

  // The overlay goes on after the partition entry and the label, so it wins over both, and it must
  // be in place before the record is handed to CMemPFile. It is clipped at the sector's end: 100
  // bytes at offset 440 leave 72.
  if (m_overlay && m_overlay->bytes && m_overlay->offset < kDiskSectorSize) {
    const uint32_t room = static_cast<uint32_t>(kDiskSectorSize) - m_overlay->offset;
    std::memcpy(record.data() + m_overlay->offset, m_overlay->bytes, std::min(m_overlay->length, room));
  }
  m_masterBootRecord = std::make_shared<CMemPFile>(record.data(), static_cast<uint32_t>(record.size()));
  if (m_masterBootRecord->GetLastError() != 0) throw kCannotMake;
  // The master boot record takes sector 0, so a partition at sector 32 has 31 sectors, 15872
  // bytes, before it.
  m_leadingGap = std::make_shared<NullPFile>((first - 1) * kDiskSectorSize);
  // The disk ends with the partition's last sector, so that every sector the table claims is
  // in the image.
  const uint64_t partitionEnd = (last + 1) * kDiskSectorSize;
  const uint64_t fileEnd = first * kDiskSectorSize + fileBytes;
  // In the example of 1474560 bytes the partition ends at byte 2097152 and the file at 1490944,
  // which leaves a gap of 606208 bytes.
  if (partitionEnd > fileEnd) m_trailingGap = std::make_shared<NullPFile>(partitionEnd - fileEnd);

  PFile* partitionFile = m_hostFile;
  if (m_partitionType == kUnknown) {
    ERRAdd(CBootImageItemError(L"..\\Ferrow\\BootImageItem.cpp", 226));
  } else {
    m_patchedFile = std::make_shared<CPatchPFile>(m_hostFile);
    // The fields are sectors per track, heads and the sectors before the partition, so that the
    // boot sector agrees with the partition table. For 64 heads, 32 sectors and start 32 they read
    // 20 00 40 00 20 00 00 00.
    uint8_t fields[8] = {};
    PutLittleEndian(fields, geometry.sector, 2);
    PutLittleEndian(fields + 2, geometry.head, 2);
    PutLittleEndian(fields + 4, first, 4);
    if (!m_patchedFile->AddPatch(kGeometryFieldOffset, fields, sizeof fields)) throw kCannotMake;
    partitionFile = m_patchedFile.get();
  }
  // The order of the appends is the layout of the disk, and the lengths must add up to
  // partitionEnd for the table to hold.
  if (m_dataFile->AppendFile(m_masterBootRecord.get(), kDiskSectorSize) != 0) throw kFileOperationFailed;
  if (first > 1 && m_dataFile->AppendFile(m_leadingGap.get(), (first - 1) * kDiskSectorSize) != 0) {
    throw kFileOperationFailed;
  }
  if (m_dataFile->AppendFile(partitionFile, fileBytes) != 0) throw kFileOperationFailed;
  if (m_trailingGap && m_dataFile->AppendFile(m_trailingGap.get(), partitionEnd - fileEnd) != 0) {
    throw kFileOperationFailed;
  }
}

PFile* CBootImageItem::GetDataFile() {
  // There is no composed file when the build stopped for want of a host file or an entry.
  if (!m_dataFile) return nullptr;
  return new (std::nothrow) BootImageDataView(*m_dataFile);
}

// Both buffers are members of the item, so ReleaseNameBuffer has nothing to give back.
CFileSystemNameBuffer* CBootImageItem::GetNameBuffer(uint32_t selector) {
  switch (selector) {
    case 0: return &m_isoName;
    case 1: return &m_jolietName;
    default: return nullptr;
  }
}

void CBootImageItem::GetTimeStruct(std::tm* time) {
  if (!time) return;
  *time = std::tm{};
  // -1 leaves open whether daylight saving applies, where 0 would say that it does not.
  time->tm_isdst = -1;
}
