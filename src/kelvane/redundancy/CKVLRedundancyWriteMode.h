#pragma once
#include <cstdint>

namespace udf {

class IDataReceiver;
class IKVLRedundancyGenerator;

// Produces the reliability packets of one entry and writes them with the reliability data.
// A failure is kept: once a packet was lost the parity cannot be right any more, so every later
// write of the reliability data fails until a new pass starts.
class CKVLRedundancyWriteMode {
 public:
  CKVLRedundancyWriteMode(const IKVLRedundancyGenerator* generator, uint64_t packetSize);
  virtual ~CKVLRedundancyWriteMode() = default;
  CKVLRedundancyWriteMode(const CKVLRedundancyWriteMode&) = delete;
  CKVLRedundancyWriteMode& operator=(const CKVLRedundancyWriteMode&) = delete;

  // Called before every structure is written: keeps what is already cached.
  virtual bool Open() = 0;
  // One whole packet of the stream; bytes of it that were not written are zeros.
  virtual bool AddData(const uint8_t* packet, uint64_t number) = 0;
  // Sends every reliability packet, in order.
  virtual bool WriteCachedData(IDataReceiver* receiver) = 0;
  virtual bool NeedsData() const = 0;
  // A new pass over the image: what was collected in an earlier one is forgotten.
  virtual void BeginPass() { m_failed = false; }

  bool HasFailed() const { return m_failed; }
  uint64_t GetPacketSize() const { return m_packetSize; }
  const IKVLRedundancyGenerator* GetGenerator() const { return m_generator; }

  // XORs source into destination, packet size bytes.
  void XorPacket(const uint8_t* source, uint8_t* destination) const;

 protected:
  bool Latch() {
    m_failed = true;
    return false;
  }

  const IKVLRedundancyGenerator* m_generator;
  uint64_t m_packetSize;

 private:
  bool m_failed = false;
};

}  // namespace udf
