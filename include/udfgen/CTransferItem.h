#pragma once
#include <cstdint>
#include <utility>

#include "udfgen/CItem.h"
#include "udfgen/TrackInfoRecord.h"

class CProgress;
class CTransferChainWriteItem;

// The object through which the host pulls one stretch of the image: where it starts, its
// track record, and its bytes through Start, Read and End.
class CTransferItem : public CItem {
 public:
  CTransferItem();
  ~CTransferItem() override = default;

  virtual void SetHint(uint32_t hint);
  virtual int Start() = 0;
  virtual int Read(void* buffer, uint32_t length, uint32_t* count) = 0;
  // -3: this item cannot describe its sectors.
  virtual int DescribeSector(uint32_t sector, wchar_t* text, uint32_t characters, uint32_t* count);
  virtual int End() = 0;
  virtual CTransferItem* GetNextItem() = 0;
  virtual CTransferChainWriteItem* GetChainItem();
  virtual int GetTrackInfo(TrackInfoRecord* record);
  virtual void SetTrackInfo(const TrackInfoRecord* record);
  virtual int SetPreGap(uint32_t blocks) = 0;
  // Sets *prepareAgain to 1 when the image must be prepared again for this medium.
  virtual void SetMediaType(uint32_t mediaTypeMask, uint32_t sessionStart, uint32_t totalCapacity,
                            uint32_t* prepareAgain);
  virtual void SetStartAddress(uint32_t sector);
  virtual uint32_t GetStartAddress();
  virtual int HasStartAddress();
  virtual uint32_t GetFixedStartAddress();
  virtual int QueryA();
  virtual int HasFixedStart();
  virtual int QueryB(uint32_t word);
  virtual int QueryC();
  virtual std::pair<uint32_t, uint32_t> QueryPair();
  virtual int QueryD();
  virtual int CanWriteToPFile();
  virtual int WriteImageToPFile(CProgress* progress, uint32_t word1, uint32_t word2, uint32_t word3,
                                uint32_t word4, uint32_t word5);
  virtual void SetOptionWord(uint32_t word);
  virtual int QueryE(uint32_t word);
  virtual int QueryF();
  virtual int QueryG();
  virtual int QueryH();
  virtual int QueryI();
  virtual int QueryJ(uint32_t word);
  virtual int QueryK();
  virtual uint32_t GetTrackCount();
  virtual int GetTrackLength(uint32_t index, uint32_t* length);

  static constexpr uint32_t kNoStartAddress = 0xFFFFFFFF;

 protected:
  TrackInfoRecord& TrackInfo() { return m_trackInfo; }

 private:
  uint32_t m_startAddress = kNoStartAddress;
  TrackInfoRecord m_trackInfo;
};
