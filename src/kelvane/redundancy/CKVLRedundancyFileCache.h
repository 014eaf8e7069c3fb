#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kelvane/redundancy/CKVLRedundancyWriteMode.h"
#include "portable/CBasicString.h"

class CSplittedCachePFile;

namespace udf {

class CKVLState;

// Memory the file cache may use: parity slots kept in memory, consecutive rows written to the
// file at once, and where the scratch file goes.
struct KVLFileCacheLimits {
  uint64_t slotBytes = 0x2000000;
  uint64_t runBytes = 0x1000000;
  // Empty: the system's temporary folder.
  std::wstring folder;
  // 0: as large as the folder's volume allows.
  uint64_t largestPart = 0;
};

// Keeps the parity packets in a split scratch file in a private temporary folder, with a
// bounded number of them in memory. A row evicted twice is XORed into what the file holds.
class CKVLRedundancyFileCache : public CKVLRedundancyWriteMode {
 public:
  CKVLRedundancyFileCache(const IKVLRedundancyGenerator* generator, uint64_t packetSize,
                          CKVLState* state, KVLFileCacheLimits limits = {});
  ~CKVLRedundancyFileCache() override;

  bool Open() override;
  bool AddData(const uint8_t* packet, uint64_t number) override;
  bool WriteCachedData(IDataReceiver* receiver) override;
  bool NeedsData() const override { return true; }
  void BeginPass() override;

  uint64_t GetSlotCount() const { return m_slotCount; }
  uint64_t GetRunLength() const { return m_runLength; }
  size_t GetCachedRowCount() const { return m_slotOfRow.size(); }
  // The scratch file's base name; empty before Open and after the file is removed.
  std::wstring GetCacheFileName() const;

 private:
  bool CreateCacheFile();
  void RemoveCacheFile();
  uint8_t* Slot(uint64_t slot) { return m_slotMemory.data() + slot * m_packetSize; }
  bool TakeSlot(uint64_t row, const uint8_t* packet);
  bool EvictRun();
  bool EvictAll();
  bool WriteRun(uint64_t firstRow, uint64_t count);
  bool SendFile(IDataReceiver* receiver);
  bool ReserveRun(uint64_t bytes);
  void ReleaseRun();

  struct FreeDeleter {
    void operator()(uint8_t* memory) const;
  };

  KVLFileCacheLimits m_limits;
  CBasicString<wchar_t> m_fileName;
  std::unique_ptr<CSplittedCachePFile> m_file;
  uint64_t m_slotCount = 0;
  uint64_t m_runLength = 0;
  std::vector<bool> m_present;
  bool m_written = false;
  std::set<uint64_t> m_freeSlots;
  std::map<uint64_t, uint64_t> m_slotOfRow;
  std::vector<uint8_t> m_slotMemory;
  // Page-aligned, so that the unbuffered parts transfer it without a staging copy.
  std::unique_ptr<uint8_t, FreeDeleter> m_runBuffer;
  uint64_t m_runCapacity = 0;
  CKVLState* m_state;
};

}  // namespace udf
