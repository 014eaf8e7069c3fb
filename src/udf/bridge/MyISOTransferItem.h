#pragma once
#include <cstdint>
#include <string>

#include "iso9660/CISOTransferItem.h"

namespace udf {

// The ISO 9660 writer of a UDF image's bridge. Its meta data lies in one run from the start
// block in the order: the boot catalogue of a bootable image, type L and M path tables, Joliet
// type L and M path tables, directories, Joliet directories (and then the boot image). The file
// data is the UDF side's: every item's data is taken where the UDF layout reported it (the
// item's start sector), and nothing of it is placed here.
class MyISOTransferItem : public CISOTransferItem {
 public:
  MyISOTransferItem() = default;

  void SetStartBlock(uint32_t block) { m_startBlock = block; }
  uint32_t GetStartBlock() const { return m_startBlock; }

  uint32_t GetBootCatalogueStart() override { return m_startBlock; }
  uint32_t GetPathTableLStart() override { return m_startBlock + GetSectorsOf(SectorGroupKind::kBootCatalogue); }
  uint32_t GetJolietPathTableLStart() override;
  uint32_t GetDirectoryStart() override;
  uint32_t GetJolietDirectoryStart() override;
  uint32_t GetMetaDataEnd() override;

  int GetItemDataState(CFileItem* item, uint32_t* start) override;
  // Takes the end of the compilation's file data and the first item that ISO 9660 cannot reach,
  // before a layout; an item kept from an earlier session is given its recorded start.
  void ScanItems(ICompilation* compilation);
  // Readers refuse an extent beyond the volume's end: after a layout, the descriptors' volume
  // space is made to reach the end of the file data when it falls short of it.
  void ExtendVolumeToFileData();

  // The first item whose data ends beyond the last sector ISO 9660 may address here (or, kept
  // from an earlier session, lies in more than one run), found by the last scan; empty when
  // there was none.
  const std::wstring& GetUnreachableItem() const { return m_unreachableItem; }

  // The data state of an item whose data lies where the item's start sector says.
  static constexpr int kPlacedAtStartSector = 2;

 private:
  static bool RecordedDataStart(CFileItem* item, uint32_t* start);
  void ScanItem(CFileItem* item);
  void ScanTree(CFileSystemItem* folder, int depth);

  uint32_t m_startBlock = 0;
  uint64_t m_fileDataEnd = 0;
  std::wstring m_unreachableItem;
};

}  // namespace udf
