// El Torito: the boot record, the boot catalogue and the boot image's place and production.
#include <algorithm>
#include <cstring>

#include "iso9660/BootCatalogue.h"
#include "iso9660/BootRecordDescriptor.h"
#include "iso9660/CISO9660GeneratorError.h"
#include "iso9660/CISOTransferItem.h"
#include "Ferrow/CIsolinuxBootImagePFile.h"
#include "portable/CTextError.h"
#include "udfgen/CProgress.h"
#include "udfgen/ICompilation.h"
#include "vexaerr/CVexaErrorList.h"

namespace {

// Boot data takes shape in three steps that must run in order. PrepareBoot builds the boot record
// and, when the compilation supplies a catalogue template, the catalogue and boot image item,
// whose start is at first counted from the end of the metadata. FinishBoot turns that start into
// its final sector once the metadata's end is known, and WriteBootImage then pads up to it and
// writes the image. Without a boot item the last two do nothing and return 0.
constexpr const wchar_t* kSource = L"Ferrow";
// Counted from the start of the catalogue sector, not from the default entry.
constexpr uint32_t kLoadAddressOffset = 40;
constexpr uint32_t kSystemTypeOffset = 36;
constexpr uint8_t kDefaultSystemType = 6;

void PutLittleEndian32(uint8_t* field, uint32_t value) {
  for (int index = 0; index < 4; ++index) field[index] = static_cast<uint8_t>(value >> (8 * index));
}

}  // namespace

// A catalogue template takes precedence over raw boot record data. Raw data fills one sector,
// anything past 2048 bytes being dropped; with none, no boot record is created and the result is
// still 0.
int CISOTransferItem::PrepareBoot() {
  if (const uint8_t* catalogueTemplate = m_compilation->GetBootCatalogueTemplate()) {
    return PrepareBootCatalogue(catalogueTemplate);
  }
  uint32_t length = 0;
  const uint8_t* data = m_compilation->GetBootRecordData(&length);
  if (!data || length == 0) return 0;
  m_bootRecord = std::make_unique<CSectorGroup>();
  uint8_t* sector = m_bootRecord->AddSector();
  if (!sector) return RaiseISOError(CISO9660GeneratorOutOfMemoryError(kSource, 2331));
  std::memcpy(sector, data, std::min<uint32_t>(length, 2048));
  return 0;
}

int CISOTransferItem::PrepareBootCatalogue(const uint8_t* catalogueTemplate) {
  // A catalogue whose sections cannot be told would boot from whatever follows them.
  const int32_t entries = BootCatalogue(catalogueTemplate).EntryCount(BootCatalogue::kSize);
  if (entries < 0) {
    ERRAdd(CTextError(L"the boot catalogue cannot be read: a section announces more sections than follow, or "
                      L"runs past the catalogue's 2048 bytes",
                      kSource, __LINE__, 0, nullptr, 1, 0));
    return -1;
  }
  m_bootRecord = std::make_unique<CSectorGroup>();
  uint8_t* recordSector = m_bootRecord->AddSector();
  if (!recordSector) return RaiseISOError(CISO9660GeneratorOutOfMemoryError(kSource, 2276));
  m_bootCatalogue = std::make_unique<CSectorGroup>();
  uint8_t* catalogue = m_bootCatalogue->AddSector();
  if (!catalogue) return RaiseISOError(CISO9660GeneratorOutOfMemoryError(kSource, 2277));
  BootRecordDescriptor(recordSector).SetCatalogueSector(GetBootCatalogueStart());
  if (CFileItem* listed = m_compilation->GetBootCatalogueItem()) listed->SetStartSector(GetBootCatalogueStart());
  // Only the counted entries are copied, and before Build, which is handed a pointer into this
  // copy.
  std::memcpy(catalogue, catalogueTemplate, static_cast<size_t>(entries) * BootCatalogue::kEntrySize);

  uint8_t* defaultEntry = catalogue + BootCatalogue::kDefaultEntryOffset;
  m_bootItem = CBootImageItem::Build(m_compilation->GetBootImageFile(), defaultEntry, m_compilation->GetBootLabel(),
                                     m_compilation->GetBootSectorOverlay());
  if (!m_bootItem) return RaiseISOError(CISO9660GeneratorOutOfMemoryError(kSource, 2307));
  switch (m_bootItem->GetBuildStatus()) {
    case 0: break;
    case CBootImageItem::kCannotMake: return RaiseISOError(CISO9660GeneratorOutOfMemoryError(kSource, 2311));
    case CBootImageItem::kFileOperationFailed:
      return RaiseISOError(CISO9660GeneratorBootImageFileIOError(kSource, 2312));
    // No error is added here for other build statuses; the caller just gets -1.
    default: return -1;
  }
  int32_t sector = 0;
  if (!m_allocationMap->Allocate(0, &sector, m_bootItem->GetDataSize())) {
    return RaiseISOError(CISO9660GeneratorOutOfSpaceError(kSource, 2318));
  }
  m_bootItem->SetStartSector(static_cast<uint32_t>(sector));
  // Provisional value, overwritten by FinishBoot. The subtraction makes the sector-based offset
  // relative to the entry.
  PutLittleEndian32(defaultEntry + kLoadAddressOffset - BootCatalogue::kDefaultEntryOffset, static_cast<uint32_t>(sector));
  // A hard-disk image names the type of the partition it boots from, as its partition table does.
  const uint8_t partitionType = m_bootItem->GetPartitionType();
  const bool hardDisk = defaultEntry[1] == CBootImageItem::kHardDiskMedia;
  catalogue[kSystemTypeOffset] = hardDisk && partitionType != CBootImageItem::kUnknown ? partitionType : kDefaultSystemType;
  return 0;
}

// Must run only once per preparation, as the metadata's end is added to the stored start: 5 with
// an end of 300 becomes 305, and a second call would give 605.
int CISOTransferItem::FinishBoot() {
  if (!m_bootItem) return 0;
  const uint32_t start = m_bootItem->GetStartSector() + GetMetaDataEnd();
  m_bootItem->SetStartSector(start);
  // The catalogue exists whenever a boot item does, since PrepareBootCatalogue creates it first.
  PutLittleEndian32(m_bootCatalogue->GetSector(0) + kLoadAddressOffset, start);
  if (CIsolinuxBootImagePFile* isolinux = m_compilation->GetIsolinuxBootFile()) {
    // Sector 16 of an ISO 9660 volume holds its first volume descriptor.
    if (!isolinux->PatchBootInfoTable(m_firstSector + 16, start)) {
      return RaiseISOError(CISO9660GeneratorBootImageFileIOError(kSource, __LINE__));
    }
  }
  return 0;
}

int CISOTransferItem::WriteBootImage() {
  if (!m_bootItem) return 0;
  // Zero sectors fill the gap, so the image begins exactly where the catalogue says.
  while (m_currentSector < m_bootItem->GetStartSector()) {
    if (int result = WriteSectors(m_zeroSector.data(), 1, 0)) return result;
  }
  m_progress->SetCurrentItem(m_bootItem.get());
  SetName(m_bootItem->GetName());
  // Rounded up to whole sectors: 2049 bytes become 4096, while 2048 stay 2048.
  const uint64_t bytes = (static_cast<uint64_t>(m_bootItem->GetDataSize()) + 2047) / 2048 * 2048;
  return WriteFileData(m_bootItem.get(), kData, bytes) ? 0 : 1;
}
