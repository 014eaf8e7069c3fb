#pragma once
#include <cstdint>

#include "udfgen/CTransferItem.h"
#include "udfgen/RecorderList.h"

class CProgress;
class IDataTrack;
class IGeneratorHost;

// The generator the host drives: prepare, then read the transfer items.
class CGenerator {
 public:
  virtual ~CGenerator() = default;
  // 0, or the failure: -1 no compilation or aborted, -2 internal error, -4 lack of capacity.
  // The progress follows the whole prepare and may be null; word is only passed on to a
  // secondary generator.
  virtual int Prepare(CProgress* progress, IGeneratorHost* host, uint32_t word,
                      RecorderList* recorders) = 0;
  virtual int ForwardSecondary(uint32_t word1, uint32_t word2, uint32_t word3, uint32_t word4,
                               uint32_t word5, uint32_t flag) = 0;
  virtual int QuerySecondary(uint32_t) { return 0; }
  virtual int GetState() = 0;
  virtual IDataTrack* GetDataTrack() = 0;
  virtual CTransferItem* GetTransferItem(uint32_t index) = 0;
  virtual int QuerySecondaryFlag() = 0;
  // The session format of a CD's table of contents: 0x00 CD-ROM, 0x20 CD-ROM XA, 255 unknown.
  virtual int GetSessionFormat() {
    CTransferItem* first = GetTransferItem(0);
    if (!first) return 255;
    TrackInfoRecord record;
    InitTrackInfoRecord(&record);
    if (first->GetTrackInfo(&record) != 0) return 255;
    return GetTrackModeClass(record.Mode) == 2 ? 0x20 : 0x00;
  }
  virtual int QueryWord() { return 0; }
  virtual void Abort() = 0;
  virtual void SetOption(uint32_t) {}
  virtual void Notify() {}
  virtual int SetUpSecurity() { return 0; }
};
