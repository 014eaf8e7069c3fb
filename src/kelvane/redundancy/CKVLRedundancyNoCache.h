#pragma once
#include <cstdint>

#include "kelvane/redundancy/CKVLRedundancyWriteMode.h"

namespace udf {

class IPositionManager;
struct KVLRedundancyRow;

// Keeps nothing: every packet that the reliability data needs is rendered again from the layout
// when the reliability data is written, exactly as the transfer renders it.
class CKVLRedundancyNoCache : public CKVLRedundancyWriteMode {
 public:
  CKVLRedundancyNoCache(const IKVLRedundancyGenerator* generator, uint64_t packetSize,
                        uint64_t blockSize, const IPositionManager* pm);

  bool Open() override { return true; }
  bool AddData(const uint8_t*, uint64_t) override { return true; }
  bool WriteCachedData(IDataReceiver* receiver) override;
  bool NeedsData() const override { return false; }

  // Packet number's bytes, as the image holds them: each top-level structure over the packet
  // renders its part, and where none lies the image holds zeros.
  bool ReadPacket(uint64_t number, IDataReceiver& receiver) const;

 private:
  bool WriteParityPacket(const KVLRedundancyRow& row, IDataReceiver* receiver) const;

  const IPositionManager* m_pm;
  uint64_t m_blockSize;
};

}  // namespace udf
