#pragma once
#include <cstdint>
#include <vector>

#include "kelvane/redundancy/CKVLRedundancyWriteMode.h"

namespace udf {

// Holds every parity packet in memory; chosen only for small reliability data.
class CKVLRedundancyMemoryCache : public CKVLRedundancyWriteMode {
 public:
  CKVLRedundancyMemoryCache(const IKVLRedundancyGenerator* generator, uint64_t packetSize);

  bool Open() override;
  bool AddData(const uint8_t* packet, uint64_t number) override;
  bool WriteCachedData(IDataReceiver* receiver) override;
  bool NeedsData() const override { return true; }
  void BeginPass() override;

 private:
  std::vector<std::vector<uint8_t>> m_packets;
};

}  // namespace udf
