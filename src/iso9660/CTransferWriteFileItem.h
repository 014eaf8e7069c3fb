#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "iso9660/ISO9660SubHeaderMap.h"
#include "udfgen/CTransferChainWriteItemImpl.h"

class CFileItem;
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

 protected:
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

  std::vector<uint8_t> m_chunk;
  std::vector<uint8_t> m_converted;
};
