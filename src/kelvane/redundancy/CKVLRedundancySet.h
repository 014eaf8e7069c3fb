#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "kelvane/CKVLRedundancyRecordDescriptor.h"
#include "kelvane/IKVLRedundancyFeed.h"
#include "kelvane/redundancy/CKVLRedundancyEntry.h"
#include "kelvane/redundancy/KVLFraction.h"

namespace udf {

class CFSStructureComposite;
class IPositionManager;
class ISerialisationProgress;

// The reliability data of one image: up to three entries, and the stream of written bytes cut
// into packets for their write modes.
//
// Packets are numbered by where their bytes lie on the disc, not by how many bytes went by:
// a session may start above 0, the structures of one image are not written in the order they
// lie (the fixed sectors of a continued disc, the second layer), and an aborted pass may be
// followed by another. Every write therefore names its position first (BeginWrite). A packet
// whose bytes arrive in pieces is handed on piece by piece, each padded with zeros: parity is
// an XOR, so the pieces add up to the packet.
class CKVLRedundancySet : public IKVLRedundancyFeed {
 public:
  static constexpr size_t kMaximumEntries = 3;

  CKVLRedundancySet(CFSStructureComposite* mapComposite, CFSStructureComposite* mapBackup,
                    CFSStructureComposite* feature, uint64_t packetSize);
  ~CKVLRedundancySet() override;
  CKVLRedundancySet(const CKVLRedundancySet&) = delete;
  CKVLRedundancySet& operator=(const CKVLRedundancySet&) = delete;

  // Takes both; false, with nothing added, when the set is full or a part is missing.
  bool AddEntry(std::unique_ptr<IKVLRedundancyGenerator> generator,
                std::unique_ptr<CKVLRedundancyWriteMode> writeMode,
                ISerialisationProgress* progress, uint64_t blockSize);
  // Before every structure is written: where its first byte lies. A write that starts where
  // the pass started begins a new pass.
  void BeginWrite(const IPositionManager& pm, int64_t position);
  // Forgets every packet collected so far.
  void BeginPass();
  // Bytes at the current position; always true (a write mode's failure shows when the
  // reliability data is written).
  bool AddData(const void* data, uint64_t length) override;
  // Hands on the packet being assembled, its missing bytes as zeros.
  void Flush();

  KVLFraction GetReliabilityRatio() const;
  const std::vector<std::unique_ptr<CKVLRedundancyEntry>>& GetEntries() const { return m_entries; }
  // One record per entry for the security information.
  std::vector<KVLRedundancyRecordFields> GetRecords(const IPositionManager& pm,
                                                    uint64_t blockSize) const;
  uint64_t GetPacketSize() const { return m_packetSize; }
  bool NeedsData() const { return m_needsData; }

 private:
  void HandOn(const uint8_t* packet, uint64_t number);

  std::vector<std::unique_ptr<CKVLRedundancyEntry>> m_entries;
  CFSStructureComposite* m_mapComposite;
  CFSStructureComposite* m_mapBackup;
  CFSStructureComposite* m_feature;
  std::vector<uint8_t> m_pending;
  uint64_t m_pendingNumber = 0;
  bool m_pendingActive = false;
  uint64_t m_packetSize;
  bool m_needsData = false;
  int64_t m_position = 0;
  // Where the current pass began, and whether it has written anything yet.
  int64_t m_passStart = -1;
  bool m_passWritten = false;
};

}  // namespace udf
