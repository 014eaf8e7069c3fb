#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "iso9660/ISO9660SubHeaderMap.h"
#include "udfgen/CTransferChainWriteItemImpl.h"

class CFileItem;
class CInterleaveGroup;
class CProgress;
class PFile;

// A chained write item that turns kept sectors and the data of compilation items into the
// sector stream: 2048-byte sectors, or with the XA flag 2336-byte Mode 2 Form 1 bodies that
// carry the sub-headers the map plans.
class CTransferWriteFileItem : public CTransferChainWriteItemImpl {
 public:
  enum Extent : uint32_t { kReservedArea = 0, kData = 1 };

  CTransferWriteFileItem();
  ~CTransferWriteFileItem() override;

  // count sectors of 2048 bytes (2336 with form set, passed on as they are).
  int WriteSectors(const uint8_t* buffer, uint32_t count, int form);
  int WriteSectorData(const uint8_t* buffer, uint64_t bytes, int form);
  // The item's extent, bytes rounded up to whole sectors; short data is padded with zeros.
  bool WriteFileData(CFileItem* item, uint32_t extent, uint64_t bytes);
  // The members' data unit by unit where the group lays them, zeros between; the stream stands
  // at the group's first sector. Into a target each member's data goes whole, one after another.
  bool WriteInterleaveGroup(const CInterleaveGroup& group);

 protected:
  // While file mode lasts nothing goes to the host: the data of items that may be copied goes
  // into target from position on, sector-rounded, until the limit (0 = none) would be passed.
  void BeginFileMode(PFile* target, uint64_t position, uint64_t limit);
  void EndFileMode();
  uint64_t EndMark() const { return m_endMark; }
  bool LimitReached() const { return m_limitReached != 0; }

  uint32_t m_xaFlag = 0;
  std::unique_ptr<ISO9660SubHeaderMap> m_subHeaderMap;
  uint32_t m_zeroSubHeader = 0;
  uint32_t m_trackLength = 0;
  CProgress* m_progress = nullptr;
  uint32_t m_currentSector = 0;
  uint32_t m_firstSector = 0;

 private:
  PFile* OpenSource(CFileItem* item, uint32_t extent, uint64_t bytes);
  bool ReadSource(PFile* source, uint8_t* buffer, uint32_t length, PFile* file, CFileItem* item);
  int SendConverted(const uint8_t* buffer, uint32_t sectors);
  bool CopiesIntoTarget(CFileItem* item, uint64_t bytes);
  bool SkipInFileMode(uint64_t bytes);
  bool WriteBytes(const uint8_t* buffer, uint32_t bytes, bool intoTarget);
  bool WriteZeroSectors(uint64_t sectors);
  bool CopySectors(PFile* source, CFileItem* item, uint32_t sectors);

  uint32_t m_fileMode = 0;
  uint32_t m_targetFailed = 0;
  PFile* m_target = nullptr;
  uint64_t m_endMark = 0;
  uint64_t m_writePosition = 0;
  uint64_t m_sizeLimit = 0;
  uint32_t m_limitReached = 0;

  std::vector<uint8_t> m_chunk;
  std::vector<uint8_t> m_converted;
};
