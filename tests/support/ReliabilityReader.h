#pragma once
// Reads an image's reliability data as a reader that knows only the bytes on the disc would:
// the technology anchor names the security information, whose first record gives the map of
// groups; the map and the packets are enough to check and rebuild any one packet of a group.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace reliability_reader {

using Bytes = std::vector<uint8_t>;

inline constexpr size_t kBlock = 2048;

inline uint64_t BigEndian(const Bytes& bytes, size_t offset, size_t width) {
  uint64_t value = 0;
  for (size_t index = 0; index < width; ++index) value = value << 8 | bytes.at(offset + index);
  return value;
}

struct Row {
  uint64_t head;
  std::vector<uint64_t> members;
};

struct Reliability {
  uint32_t rowLength = 0;
  // 0 parity groups, else copies.
  uint8_t flags = 0;
  uint32_t rowCount = 0;
  uint64_t mapBlock = 0;
  uint64_t mirrorBlock = 0;
  std::vector<Row> rows;
};

// The anchor lies in the session's block 15; the addresses it and the record hold are the disc's.
inline Reliability ReadReliability(const Bytes& image, uint64_t sessionStart = 0) {
  Reliability found;
  const size_t anchor = (sessionStart + 15) * kBlock + 64;
  EXPECT_EQ(std::string(image.begin() + anchor + 4, image.begin() + anchor + 8), "KTAS");
  const size_t dsi = BigEndian(image, anchor + 8, 8) * kBlock;
  EXPECT_EQ(std::string(image.begin() + dsi + 4, image.begin() + dsi + 8), "KDSI");
  const size_t record = dsi + 288;
  found.rowLength = static_cast<uint32_t>(BigEndian(image, record, 4));
  found.flags = image.at(record + 4);
  EXPECT_EQ(image.at(record + 5), 1) << "generator kind";
  found.rowCount = static_cast<uint32_t>(BigEndian(image, record + 8, 4));
  found.mapBlock = BigEndian(image, record + 12, 8);
  found.mirrorBlock = BigEndian(image, record + 20, 8);
  size_t at = found.mapBlock * kBlock;
  for (uint32_t r = 0; r < found.rowCount; ++r) {
    Row row{BigEndian(image, at, 4), {}};
    at += 4;
    for (uint32_t j = 0; j < found.rowLength; ++j, at += 4) row.members.push_back(BigEndian(image, at, 4));
    found.rows.push_back(row);
  }
  return found;
}

// The map is written twice; a reader takes the mirror when the first copy is damaged.
inline bool MirrorEqualsMap(const Bytes& image, const Reliability& reliability) {
  const size_t mapBytes = size_t{reliability.rowCount} * (reliability.rowLength + 1) * 4;
  if (reliability.mirrorBlock <= reliability.mapBlock) return false;
  if ((reliability.mirrorBlock * kBlock) + mapBytes > image.size()) return false;
  return std::equal(image.begin() + reliability.mapBlock * kBlock,
                    image.begin() + reliability.mapBlock * kBlock + mapBytes,
                    image.begin() + reliability.mirrorBlock * kBlock);
}

// Packets beyond the image's end read as zeros, as the unwritten sectors of a disc do.
inline Bytes Packet(const Bytes& image, uint64_t number, size_t packet) {
  Bytes bytes(packet, 0);
  const size_t begin = number * packet;
  if (begin < image.size()) {
    std::copy(image.begin() + begin, image.begin() + std::min(image.size(), begin + packet), bytes.begin());
  }
  return bytes;
}

inline void PutPacket(Bytes& image, uint64_t number, const Bytes& bytes) {
  const size_t begin = number * bytes.size();
  for (size_t i = 0; i < bytes.size() && begin + i < image.size(); ++i) image[begin + i] = bytes[i];
}

inline Bytes XorOfMembers(const Bytes& image, const Row& row, size_t packet, uint64_t except) {
  Bytes sum(packet, 0);
  for (uint64_t member : row.members) {
    if (member == except) continue;
    const Bytes bytes = Packet(image, member, packet);
    for (size_t i = 0; i < packet; ++i) sum[i] ^= bytes[i];
  }
  return sum;
}

inline bool EveryParityHolds(const Bytes& image, const Reliability& reliability, size_t packet) {
  for (const Row& row : reliability.rows) {
    if (XorOfMembers(image, row, packet, UINT64_MAX) != Packet(image, row.head, packet)) return false;
  }
  return true;
}

// A member rebuilt from the others and the group's parity packet.
inline Bytes Rebuilt(const Bytes& image, const Row& row, size_t packet, uint64_t member) {
  Bytes rebuilt = XorOfMembers(image, row, packet, member);
  const Bytes parity = Packet(image, row.head, packet);
  for (size_t i = 0; i < packet; ++i) rebuilt[i] ^= parity[i];
  return rebuilt;
}

// The packet is the medium's ECC block; only the right one makes every group add up. 0: none.
inline size_t ParityPacketSize(const Bytes& image, const Reliability& reliability) {
  size_t packet = 0;
  for (size_t blocks : {16, 32}) {
    if (EveryParityHolds(image, reliability, blocks * kBlock)) {
      EXPECT_EQ(packet, 0u) << "two packet sizes fit";
      packet = blocks * kBlock;
    }
  }
  return packet;
}

}  // namespace reliability_reader
