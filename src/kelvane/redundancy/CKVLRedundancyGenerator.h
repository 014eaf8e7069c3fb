#pragma once
#include <cstdint>
#include <vector>

#include "kelvane/redundancy/IKVLRedundancyGenerator.h"

namespace udf {

// Parity mode: reliability packet i is the XOR of the data packets i, i + rows, i + 2 rows, ...
// (wrapping round to the first ones), so one damaged packet of a group can be rebuilt. Copy
// mode: the reliability data holds every data packet row-length times over.
class CKVLRedundancyGenerator : public IKVLRedundancyGenerator {
 public:
  // The layout must settle within this many rounds of recomputing the map's size.
  static constexpr int kMaximumRounds = 9;

  bool Compute(int64_t start, int64_t length, int64_t available, int64_t packetSize) override;
  bool SetParityStart(uint64_t firstReliabilityPacket) override;
  int GetMode() const override { return m_mode; }
  uint64_t GetRowCount() const override { return m_rows; }
  uint64_t GetRowLength() const override { return m_rowLength; }
  uint64_t GetFirstDataPacket() const override { return m_firstDataPacket; }
  uint64_t GetProtectedPacketCount() const override { return m_protectedPackets; }
  uint64_t GetDataPacketCount() const override;
  std::vector<uint64_t> GetParityRowsOf(uint64_t packet) const override;
  IKVLRedundancyIterator* CreateGroupIterator() const override;
  IKVLRedundancyIterator* CreateIterator() const override;
  int GetKind() const override { return 1; }
  KVLFraction GetReliabilityRatio() const override;

  // Packets the map and its mirror take together, and the rounds the layout needed.
  uint64_t GetMapPackets() const { return m_mapPackets; }
  int GetRounds() const { return m_rounds; }
  uint64_t GetMemberRange() const { return m_memberRange; }
  uint64_t GetParityStart() const { return m_parityStart; }

  // Row index (0 <= index < rows) with its head and members.
  KVLRedundancyRow RowAt(uint64_t index) const;
  // The row a member slot belongs to; rows when it lies past the last.
  uint64_t RowOf(uint64_t slot) const;
  uint64_t SlotCount() const { return m_rows * m_rowLength; }

 private:
  bool Fail();

  uint64_t m_rows = 0;
  uint64_t m_rowLength = 0;
  uint32_t m_mode = kModeParity;
  uint64_t m_memberRange = 0;
  uint64_t m_firstDataPacket = 0;
  uint64_t m_parityStart = 0;
  uint64_t m_protectedPackets = 0;
  uint64_t m_mapPackets = 0;
  int m_rounds = 0;
};

}  // namespace udf
