#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace udf_image_bytes {

constexpr int64_t kBlock = 2048;

inline uint32_t Le32(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

inline uint16_t Le16(const std::vector<uint8_t>& bytes, size_t at) {
  uint16_t value = 0;
  std::memcpy(&value, bytes.data() + at, 2);
  return value;
}

inline uint64_t Le64(const std::vector<uint8_t>& bytes, size_t at) {
  uint64_t value = 0;
  std::memcpy(&value, bytes.data() + at, 8);
  return value;
}

// The image read back by the descriptors' own fields: the partition's first block and, for the
// file entry whose information length is given, the absolute block its first allocation
// descriptor names.
class ImageBytes {
 public:
  explicit ImageBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    m_bytes.assign(std::istreambuf_iterator<char>(in), {});
  }

  int64_t PartitionStart() const {
    for (int64_t block = 16; block < std::min<int64_t>(Blocks(), 1024); ++block) {
      if (Le16(m_bytes, Offset(block)) == 5) return Le32(m_bytes, Offset(block) + 188);
    }
    return -1;
  }

  // -1 when no entry of that length lies in the partition.
  int64_t FirstDataBlock(uint64_t informationLength) const {
    const std::vector<int64_t> blocks = DataBlocks(informationLength);
    return blocks.empty() ? -1 : blocks.front();
  }

  // The absolute first block of every extent the entry lists, in its order.
  std::vector<int64_t> DataBlocks(uint64_t informationLength) const {
    std::vector<int64_t> blocks;
    const int64_t start = PartitionStart();
    for (int64_t block = start; start >= 0 && block < Blocks(); ++block) {
      const size_t at = Offset(block);
      const uint16_t tag = Le16(m_bytes, at);
      if ((tag != 261 && tag != 266) || Le32(m_bytes, at + 12) != block - start) continue;
      if (Le64(m_bytes, at + 56) != informationLength) continue;
      const bool extended = tag == 266;
      const uint32_t eaLength = Le32(m_bytes, at + (extended ? 208 : 168));
      const uint32_t adLength = Le32(m_bytes, at + (extended ? 212 : 172));
      const size_t ads = at + (extended ? 216 : 176) + eaLength;
      const uint16_t adType = Le16(m_bytes, at + 34) & 7;
      if (adType != 0 && adType != 1) return blocks;
      const size_t adSize = adType == 0 ? 8 : 16;
      for (size_t ad = ads; ad + adSize <= ads + adLength; ad += adSize)
        blocks.push_back(start + Le32(m_bytes, ad + 4));
      return blocks;
    }
    return blocks;
  }

  int64_t Blocks() const { return static_cast<int64_t>(m_bytes.size()) / kBlock; }

 private:
  static size_t Offset(int64_t block) { return static_cast<size_t>(block * kBlock); }
  std::vector<uint8_t> m_bytes;
};

}  // namespace udf_image_bytes

using udf_image_bytes::ImageBytes;
