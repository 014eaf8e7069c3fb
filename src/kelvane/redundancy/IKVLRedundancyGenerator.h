#pragma once
#include <cstdint>
#include <vector>

#include "kelvane/redundancy/KVLFraction.h"

namespace udf {

// One row of the reliability map: in parity mode the parity packet and the data packets it
// covers, in copy mode a data packet and the packets that hold its copies. Packet numbers count
// from the start of the disc.
struct KVLRedundancyRow {
  uint64_t head = 0;
  std::vector<uint64_t> members;
};

class IKVLRedundancyIterator {
 public:
  virtual ~IKVLRedundancyIterator() = default;
  // False once the rows are exhausted; Current is then no longer meaningful.
  virtual bool Next() = 0;
  virtual const KVLRedundancyRow& Current() const = 0;
};

// How the packets of one protected range are backed up in the space left on the track.
class IKVLRedundancyGenerator {
 public:
  static constexpr int kModeParity = 0;
  static constexpr int kModeCopies = 1;

  virtual ~IKVLRedundancyGenerator() = default;
  // Lays out the reliability data of [start, start + length) in available bytes, keeping room
  // for the map and its mirror. False when the space cannot hold a layout.
  virtual bool Compute(int64_t start, int64_t length, int64_t available, int64_t packetSize) = 0;
  // Where the reliability data begins, in packets; known only once the layout is placed.
  virtual bool SetParityStart(uint64_t firstReliabilityPacket) = 0;
  virtual int GetMode() const = 0;
  virtual uint64_t GetRowCount() const = 0;
  virtual uint64_t GetRowLength() const = 0;
  virtual uint64_t GetFirstDataPacket() const = 0;
  virtual uint64_t GetProtectedPacketCount() const = 0;
  // Number of reliability packets.
  virtual uint64_t GetDataPacketCount() const = 0;
  // The parity rows a data packet belongs to: none, one, or two where the groups wrap round.
  virtual std::vector<uint64_t> GetParityRowsOf(uint64_t packet) const = 0;
  // Iterators belong to the caller; null when there is no row to visit.
  virtual IKVLRedundancyIterator* CreateGroupIterator() const = 0;
  // Visits the rows in the order their reliability packets are written.
  virtual IKVLRedundancyIterator* CreateIterator() const = 0;
  virtual int GetKind() const = 0;
  // Reliability packets per data packet.
  virtual KVLFraction GetReliabilityRatio() const = 0;
};

}  // namespace udf
