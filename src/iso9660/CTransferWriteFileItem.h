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
  // The item's extent, bytes rounded up to whole sectors of user data; the sector's rest after
  // the item's data is zero. Data shorter than the item says fails, naming the file.
  bool WriteFileData(CFileItem* item, uint32_t extent, uint64_t bytes);
  // The members' data unit by unit where the group lays them, zeros between; the stream stands
  // at the group's first sector. Into a target each member's data goes whole, one after another.
  bool WriteInterleaveGroup(const CInterleaveGroup& group);

  // The file that WriteToPFile fills and that the stream then reads the kept data from; the
  // item holds on to it until told null, which also forgets what it holds. A target given to
  // WriteToPFile alone is forgotten when that run ends.
  void SetTargetFile(PFile* target);

 protected:
  // While file mode lasts nothing goes to the host: the data of items that may be copied goes
  // into target from position on, sector-rounded, until the limit (0 = none) would be passed.
  // Data already in the target from an earlier run (inside the end mark) is not written again.
  void BeginFileMode(PFile* target, uint64_t position, uint64_t limit);
  // From now on the stream takes the data inside the end mark from the target.
  void EndFileMode();
  // Each run of the stream takes the target's data from where the file mode began.
  void RewindTarget() {
    if (!m_fileMode) m_writePosition = m_targetStart;
  }
  void ForgetKeptData() {
    m_keepData = 0;
    m_endMark = m_targetStart;
  }
  uint64_t EndMark() const { return m_endMark; }
  bool LimitReached() const { return m_limitReached != 0; }
  // A target that could not be written, as opposed to one that is full up to the limit.
  bool TargetFailed() const { return m_targetFailed != 0 && m_limitReached == 0; }

  uint32_t m_xaFlag = 0;
  std::unique_ptr<ISO9660SubHeaderMap> m_subHeaderMap;
  uint32_t m_zeroSubHeader = 0;
  uint32_t m_trackLength = 0;
  CProgress* m_progress = nullptr;
  uint32_t m_currentSector = 0;
  uint32_t m_firstSector = 0;

 private:
  // Where one extent's data comes from and goes.
  struct Route {
    bool intoTarget = false;
    // The target holds the data already: read it from there, or in file mode leave it.
    bool kept = false;
    bool skip = false;
    uint64_t targetPosition = 0;
  };
  Route RouteOf(CFileItem* item, uint64_t bytes, bool form2);
  PFile* OpenSource(CFileItem* item, uint32_t extent, bool form2);
  // Fills the buffer up to length; filled says how much the source had.
  bool ReadSource(PFile* source, uint8_t* buffer, uint32_t length, uint32_t* filled, const wchar_t* name);
  int SendConverted(const uint8_t* buffer, uint32_t sectors);
  bool SkipSectorsOf(uint64_t bytes);
  bool WriteBytes(const uint8_t* buffer, uint32_t bytes, bool intoTarget, int form);
  bool CopyData(PFile* source, const wchar_t* name, uint64_t bytes, uint64_t dataBytes, const Route& route, bool form2);
  bool WriteZeroSectors(uint64_t sectors);
  bool CopySectors(PFile* source, const wchar_t* name, uint32_t sectors, uint64_t* dataLeft);

  uint32_t m_fileMode = 0;
  uint32_t m_targetFailed = 0;
  PFile* m_target = nullptr;
  // The file named through SetTargetFile: the one whose data outlives a run.
  PFile* m_cacheTarget = nullptr;
  uint64_t m_endMark = 0;
  uint64_t m_writePosition = 0;
  // Where the image's data begins in the target.
  uint64_t m_targetStart = 0;
  uint64_t m_sizeLimit = 0;
  uint32_t m_limitReached = 0;
  uint32_t m_keepData = 0;

  std::vector<uint8_t> m_chunk;
  std::vector<uint8_t> m_converted;
};
