#pragma once
#include <cstdint>
#include <memory>

#include "udfgen/CConstFileSystemNameBuffer.h"
#include "udfgen/CISO9660Item.h"

class CMemPFile;
class CPatchPFile;
class ComposedPFile;
class NullPFile;
class PFile;
struct BootSectorOverlay;

// The El Torito boot image, written like a hidden file right after the meta data. Its data is
// the host's boot file, or for hard-disk emulation a synthetic disk: the system's master boot
// record, a gap up to the first partition, the host's file as that partition (its FAT boot
// sector given the disk's geometry) and a gap up to the partition's last cylinder.
class CBootImageItem : public CISO9660Item {
 public:
  static constexpr uint32_t kTypeId = 237;
  // Why a build stopped (the build status); 0 is a finished build.
  enum Exception : int32_t { kCannotMake = 1, kFileOperationFailed = 2 };
  enum PartitionType : uint8_t { kUnknown = 0, kFat12 = 1, kFat16 = 4, kFat32 = 11 };
  static constexpr uint8_t kHardDiskMedia = 4;

  // A copy shares the files of the item it was copied from.
  CBootImageItem(const CBootImageItem&) = default;
  ~CBootImageItem() override;

  // entry: the catalogue's 32-byte default entry; label and overlay may be null. The host file
  // is not owned and must outlive the item. A build that fails leaves its status in the item.
  static std::unique_ptr<CBootImageItem> Build(PFile* hostFile, const uint8_t* entry, const char* label,
                                               const BootSectorOverlay* overlay);

  int32_t GetBuildStatus() const { return m_status; }
  uint8_t GetPartitionType() const { return m_partitionType; }
  // 1 below 3 MiB.
  int IsSmallImage() const { return m_dataSize < 0x300000 ? 1 : 0; }
  uint64_t GetImageBytes() const { return m_dataSize; }
  // A new view of the data at its first byte, or null; it shares the files of the item and must
  // not outlive it. Closing it leaves them open.
  PFile* GetDataFile();

  const wchar_t* GetName() override { return L"BOOTIMAGE"; }
  int IsKindOf(uint32_t typeId) override { return typeId == kTypeId ? 1 : 0; }
  void ReservedSlot1() override {}
  int64_t GetSize() override { return 0; }
  CFileSystemItem* GetFirstChild() override { return nullptr; }
  CFileSystemItem* GetNextChild(CFileSystemItem*) override { return nullptr; }
  CFileSystemNameBuffer* GetNameBuffer(uint32_t selector) override;
  void ReleaseNameBuffer(uint32_t) override {}
  void GetTimeStruct(std::tm* time) override;
  void ReservedSlot17() override {}
  uint32_t* GetReservedStartWord() override { return &m_reservedStart; }
  uint32_t GetStartSector() override { return m_startSector; }
  void SetStartSector(uint32_t sector) override { m_startSector = sector; }
  uint32_t GetAppleType() override { return 0; }
  uint32_t GetAppleCreator() override { return 0; }
  uint32_t GetAttributes() override { return kHiddenAttribute; }
  CFileItem* GetFileItem() override { return this; }
  CFileItem* GetNext() override { return nullptr; }
  uint64_t GetReservedSize() override { return 0; }
  int64_t GetDataSize() override { return static_cast<int64_t>(m_dataSize); }
  int GetVersion() override { return 1; }
  int GetDataState(uint32_t*) override { return kNewData; }
  int GetReservedPlacement() override { return 0; }
  int QueryCopy() override { return 0; }
  uint32_t GetInterleaveUnit() override { return 0; }
  uint32_t GetInterleaveGap() override { return 0; }
  PFile* OpenData() override { return GetDataFile(); }
  PFile* OpenReserved() override { return nullptr; }
  int IsForm2Data() override { return 0; }

 private:
  CBootImageItem(PFile* hostFile, const BootSectorOverlay* overlay);
  void BuildData(const uint8_t* entry, const char* label);
  void BuildHardDisk(const char* label);

  CConstFileSystemNameBuffer m_isoName;
  CConstFileSystemNameBuffer m_jolietName;
  uint32_t m_reservedStart = 0;
  uint32_t m_startSector = 0;
  uint64_t m_dataSize = 0;
  uint64_t m_allBitsSet = 0;
  std::shared_ptr<ComposedPFile> m_dataFile;
  const BootSectorOverlay* m_overlay;
  PFile* m_hostFile;
  std::shared_ptr<CMemPFile> m_masterBootRecord;
  std::shared_ptr<NullPFile> m_leadingGap;
  std::shared_ptr<NullPFile> m_trailingGap;
  std::shared_ptr<CPatchPFile> m_patchedFile;
  int32_t m_status = 0;
  uint8_t m_partitionType = kUnknown;
};
