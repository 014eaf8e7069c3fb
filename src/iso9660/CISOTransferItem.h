#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "iso9660/CBootImageItem.h"
#include "iso9660/CDirNode.h"
#include "iso9660/CISOReWriteTransferItem.h"
#include "iso9660/CInterleaveGroup.h"
#include "iso9660/CRockRidgeContinuation.h"
#include "iso9660/CSectorAllocationMap.h"
#include "iso9660/CSectorGroup.h"
#include "iso9660/CTransferWriteFileItem.h"
#include "iso9660/ISOVolumeInfo.h"
#include "iso9660/JolietVolumeInfo.h"

class CFileItem;
class CFileSystemItem;
class CProgress;
class ICompilation;
class RecorderList;

// Turns a compilation into one ISO 9660 image (primary descriptor, Joliet or enhanced
// supplementary descriptor, Rock Ridge entries, CD-ROM XA attributes) and streams it to the
// host. Init lays the whole image out once: every meta-data sector but the directories' is built
// and kept, the directories are sized, file data is only placed; the worker then produces the
// image front to back, building each directory's records as its sectors come.
class CISOTransferItem : public CTransferWriteFileItem {
 public:
  // The largest image in sectors, and the allocation map's first size.
  static constexpr uint32_t kDefaultSectorLimit = 2663999;

  CISOTransferItem();
  // Ends a running production before anything it reads is freed.
  ~CISOTransferItem() override;

  // 0, or the code of the first failure (1 when the compilation's capacity check refuses it).
  int Init(CProgress* progress, ICompilation* compilation, RecorderList* recorders,
           uint32_t sectorLimit = kDefaultSectorLimit);
  int Reset(CProgress* progress);
  void QueryCompilation(uint32_t word);
  void SetVolumeSpaceAddend(uint32_t sectors) { m_volumeSpaceAddend = sectors; }
  virtual int WriteExtraData(CProgress*) { return 0; }
  int WriteExtraDataAndAdvance(CProgress* progress);
  virtual uint64_t GetExtraDataSize() { return 0; }
  int FillMultisessionInfo(ICompilation* compilation);
  int SkipSectors(uint32_t, uint32_t count);
  int FillTrackInfo(uint32_t length);

  // Absolute sectors of the groups; a subclass that answers one moves everything after it.
  virtual uint32_t GetDirectoryStart();
  virtual uint32_t GetJolietDirectoryStart();
  virtual uint32_t GetPathTableLStart();
  virtual uint32_t GetJolietPathTableLStart();
  virtual uint32_t GetMetaDataEnd();
  // The El Torito boot catalogue's sector; without one, where it would lie.
  virtual uint32_t GetBootCatalogueStart();
  uint32_t GetPathTableMStart();
  uint32_t GetJolietPathTableMStart();

  // The kept sectors of one part of the meta data, null before a layout and for the directories,
  // whose sectors are built only as they are written (ProduceDirectorySectors); and the sectors
  // each part takes, known as soon as the layout has sized it.
  enum class SectorGroupKind { kPrimary, kSupplementary, kTerminator, kPathL, kPathM, kJolietPathL, kJolietPathM,
                               kDirectories, kJolietDirectories, kBootRecord, kBootCatalogue };
  const CSectorGroup* GetSectorGroup(SectorGroupKind kind) const;
  uint32_t GetSectorsOf(SectorGroupKind kind) const;

  // Builds the sectors of one tree's directories in image order and hands each to sink, which
  // answers 0 to go on. 0, or the first failure: the sink's answer, or -6 when a directory's
  // records no longer fit the sectors the layout gave them.
  int ProduceDirectorySectors(bool joliet, const std::function<int(const uint8_t*)>& sink);

  // For a writer that amends a finished layout's sectors.
  CSectorGroup* GetSectorGroupForUpdate(SectorGroupKind kind) {
    return const_cast<CSectorGroup*>(GetSectorGroup(kind));
  }

  // The El Torito boot image of the last layout, or null.
  CBootImageItem* GetBootImageItem() const { return m_bootItem.get(); }

  // Where an item's data lies, as CFileItem::GetDataState answers it. A writer whose file data
  // another writer places answers for the items itself.
  virtual int GetItemDataState(CFileItem* item, uint32_t* start);

  // The interleave group the item's data was placed in; null when it lies in one run.
  const CInterleaveGroup* GetInterleaveGroupOf(CFileItem* item) const;

  // Lays the image out again with the kept compilation; refused (-1) while production runs.
  int Relayout();

  int IsType(uint32_t typeId) override { return typeId == 1; }
  int DescribeSector(uint32_t sector, wchar_t* text, uint32_t characters, uint32_t* count) override;
  int Start() override;
  int End() override;
  int SetPreGap(uint32_t blocks) override;
  void SetMediaType(uint32_t mask, uint32_t, uint32_t, uint32_t* changed) override;
  void SetStartAddress(uint32_t sector) override;
  uint32_t GetTrackCount() override { return 0; }
  int GenerateData(uint32_t mode) override;
  int CanWriteToPFile() override { return 1; }
  // Copies the data of every item that may be copied into target from *position on, in image
  // order and in whole sectors; nothing else of the image goes there. *position becomes the end
  // of the data written; a nonzero limit stops the copy before the item that would pass it and
  // sets *limitReached. 1 on success, else 0.
  int WriteToPFile(CProgress* progress, PFile* target, uint64_t* position, uint64_t limit, uint32_t* limitReached);
  int WriteToPFile(CProgress* progress, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) override;
  // The target file of WriteToPFile, whose data a later stream reads instead of the items'
  // files; null forgets it.
  void Slot27(PFile* target) { SetTargetFile(target); }
  const wchar_t* GetTypeName() override { return L"ISO 9660"; }

  bool IsInitialised() const { return m_initialised != 0; }
  uint64_t GetImageSize() const { return m_imageSize; }
  // The sector size of the stream: 2336 with CD-ROM XA, else 2048.
  uint32_t GetStreamSectorSize() const { return m_xaFlag ? 2336 : 2048; }
  const ISO9660SubHeaderMap* GetSubHeaderMap() const { return m_subHeaderMap.get(); }
  // The track that sends the first descriptors again; null until a compilation with a next
  // writable address is laid out.
  CISOReWriteTransferItem* GetReWriteItem() const { return m_reWriteItem.get(); }

 private:
  struct RecordFields;
  struct SectorPacker;

  // Layout.
  int Prepare(uint64_t* imageBytes, uint32_t recorderBlock);
  int CreateDescriptorGroups();
  int AssignSectors();
  int CheckInterleave(CFileItem* item, int kind);
  int PlaceInterleaveGroup(std::unique_ptr<CInterleaveGroup> group);
  int BuildDirectoryTree(CFileSystemItem* directory, CDirNode* parent, std::unique_ptr<CDirNode>* out, uint32_t nameSpace);
  int ListDirectory(CDirNode* node, uint32_t nameSpace, std::vector<DirNodeEntry>* entries);
  int AddBootCatalogueEntry(CFileSystemItem* directory, uint32_t nameSpace, std::vector<DirNodeEntry>* entries);
  int SortAndCheckNames(std::vector<DirNodeEntry>* entries, uint32_t nameSpace);
  static void MakeIsoNamesUnique(std::vector<DirNodeEntry>* entries);
  int LayOutTree(CDirNode* root, uint32_t* sectors);
  int AssignDirectorySectors(CDirNode* node, uint32_t* next);
  void PlaceTree(CDirNode* node, bool joliet, uint32_t start);
  int BuildDirectorySectors(CDirNode* node, const std::vector<DirNodeEntry>& entries, bool joliet, uint32_t start,
                            CRockRidgeContinuation* continuation, std::vector<CSectorGroup::Sector>* sectors);
  int WriteFileRecords(SectorPacker* packer, CFileItem* file, const RecordFields& named, CRockRidgeContinuation* continuation);
  int WriteDirectoryRecord(std::vector<uint8_t>* out, const RecordFields& fields, CRockRidgeContinuation* continuation);
  int ProduceDirectory(CDirNode* node, bool joliet, uint32_t start, std::vector<CSectorGroup::Sector>* sectors,
                       const std::function<int(const uint8_t*)>& sink);
  int WritePathTables(CDirNode* root, bool joliet, uint32_t directoryStart, std::unique_ptr<CSectorGroup>* l,
                      std::unique_ptr<CSectorGroup>* m, uint32_t* size);
  static uint32_t PathTableSize(CDirNode* root, bool joliet);
  int ResolveFileStarts();
  // El Torito: the boot record, the catalogue and the boot image's room, before any file is
  // placed; once the meta data's end is known, the image's absolute sector.
  int PrepareBoot();
  int PrepareBootCatalogue(const uint8_t* catalogueTemplate);
  int FinishBoot();
  int CheckFinalExtents(uint32_t volumeSize);
  // Takes the item's record out of the root directory's listing in its sectors.
  static void HideRecordOfItem(std::vector<CSectorGroup::Sector>* sectors, const std::vector<DirNodeEntry>& entries,
                               CFileItem* item);
  int ResolvePlacement(int kind, uint32_t* sector);
  void WritePrimaryDescriptor(uint32_t volumeSize, int enhanced);
  void WriteJolietDescriptor(uint32_t volumeSize);
  int WriteSetTerminator();
  int WritePlaceholders(uint32_t firstSector, uint32_t count);
  void PlanSubHeaders();
  void ReleaseLayout();
  // True, with the error added, while a worker may read the layout.
  bool RefuseWhileLayoutInUse();
  uint32_t VolumeSpaceSize(uint32_t volumeSize);
  // Every data item of list B, then of list A.
  void ForEachDataItem(const std::function<void(CFileItem*)>& visit);

  // Production.
  int Produce(CProgress* progress);
  int ProduceImage();
  int WriteGroup(const std::unique_ptr<CSectorGroup>& group);
  int WriteFileItems();
  int WriteBootImage();

  uint32_t m_initialised = 0;
  RecorderList* m_recorders = nullptr;
  std::unique_ptr<CSectorGroup> m_multisession, m_primary, m_supplementary, m_terminator, m_placeholders, m_isoPathM,
      m_isoPathL, m_jolietPathM, m_jolietPathL, m_bootRecord, m_bootCatalogue;
  uint32_t m_imageLength = 0;
  uint32_t m_minimumSectors = 600;
  int8_t m_gmtOffset = 0;
  uint8_t m_rockRidgeOffset = 255;
  uint8_t m_specialMode = 0;
  bool m_startAtZero = false;
  std::unique_ptr<CDirNode> m_isoTree, m_jolietTree;
  uint64_t m_extraDataSize = 0;
  uint64_t m_imageSize = 0;
  uint32_t m_placeholderCount = 0;
  uint32_t m_isoPathTableSize = 0, m_jolietPathTableSize = 0;
  uint32_t m_isoDirectorySectors = 0, m_jolietDirectorySectors = 0;
  // Where the layout put each tree's directories.
  uint32_t m_isoDirectoryStart = 0, m_jolietDirectoryStart = 0;
  // The item whose record leaves the root listings when the directories are written.
  CFileItem* m_hiddenItem = nullptr;
  // The rollback file's start moves once the directories are laid out; its record keeps the
  // start it had then.
  CFileItem* m_rollbackFile = nullptr;
  uint32_t m_rollbackRecordStart = 0;
  uint8_t m_defaultVersion = '1';
  uint32_t m_directoryTotal = 0, m_directoryCounter = 0;
  std::unique_ptr<CSectorAllocationMap> m_allocationMap;
  uint32_t m_doubleNameFlag = 0;
  std::vector<uint8_t> m_zeroSector;
  ICompilation* m_compilation = nullptr;
  ICompilation* m_initialCompilation = nullptr;
  std::unique_ptr<ISOVolumeInfo> m_volumeInfo;
  std::unique_ptr<JolietVolumeInfo> m_jolietInfo;
  CFileItem* m_describeItem = nullptr;
  bool m_describeEnd = false;
  uint32_t m_mediaTypeMask = 0x3000;
  uint32_t m_volumeSpaceAddend = 0;
  uint32_t m_sectorLimit = kDefaultSectorLimit;
  uint32_t m_versionSuffix = 1;
  uint32_t m_iso1999 = 0;
  std::atomic<bool> m_producing{false};
  // From Start to End; host's thread only.
  bool m_transferOpen = false;
  std::unique_ptr<CISOReWriteTransferItem> m_reWriteItem;
  // The interleave groups of the current layout, and the group of each member.
  std::vector<std::unique_ptr<CInterleaveGroup>> m_interleaveGroups;
  std::unordered_map<CFileItem*, size_t> m_interleaveGroupOf;
  std::unique_ptr<CBootImageItem> m_bootItem;
};
