#pragma once
#include <cstdint>

#include "udfgen/CFileSystemItem.h"

class PFile;

// A compilation item with file data.
class CFileItem : public virtual CFileSystemItem, public virtual CItem {
 public:
  // What GetDataState answers.
  enum DataState : int { kNewData = 0, kNewDataAtRequiredStart = 1 };

  CFileItem() = default;
  CFileItem(const CFileItem&) = default;
  ~CFileItem() override = default;

  void SetKVLKeyFlag(uint8_t flag) override { m_kvlKeyFlag = flag; }
  uint8_t GetKVLKeyFlag() override { return m_kvlKeyFlag; }
  void SetKVLDigestFlag(uint8_t flag) override { m_kvlDigestFlag = flag; }
  uint8_t GetKVLDigestFlag() override { return m_kvlDigestFlag; }
  void SetKVLMode(uint32_t mode) override { m_kvlMode = mode; }
  uint32_t GetKVLMode() override { return m_kvlMode; }
  bool IsKVLModeSet() override { return m_kvlMode == 1 || m_kvlMode == 2; }

  // The next item of the host's data list.
  virtual CFileItem* GetNext() = 0;
  virtual uint64_t GetReservedSize() = 0;
  virtual int64_t GetDataSize() = 0;
  // -1: the recorded length is the data size.
  virtual int32_t GetRecordedLengthOverride() { return -1; }
  virtual int GetVersion() = 0;
  virtual int GetXAFileNumber() { return 0; }
  // kNewData, kNewDataAtRequiredStart (with *start), or anything else for data recorded in an
  // earlier session.
  virtual int GetDataState(uint32_t* start) = 0;
  virtual int GetReservedPlacement() = 0;
  // -1: none.
  virtual int32_t GetFixedStartBlock() { return -1; }
  virtual int32_t GetReservedFixedStart() { return -1; }
  virtual int QueryCopy() = 0;
  virtual uint32_t SetDataMark(uint32_t mark) {
    m_dataState = mark ? 1 : 2;
    return m_dataState;
  }
  virtual void ClearDataMark() { m_dataState = 0; }
  // 0: not interleaved.
  virtual uint32_t GetInterleaveUnit() = 0;
  virtual uint32_t GetInterleaveGap() = 0;
  // The item's data, a file the caller owns.
  virtual PFile* OpenData() = 0;
  virtual PFile* OpenReserved() = 0;
  // Nonzero: the data are 2336-byte Mode 2 Form 2 sectors.
  virtual int IsForm2Data() = 0;
  virtual void NotifyPlaced(uint32_t) {}

 private:
  uint32_t m_dataState = 0;
  uint8_t m_kvlKeyFlag = 0;
  uint8_t m_kvlDigestFlag = 0;
  uint32_t m_kvlMode = 0;
};
