#include "udf/partitions/AnchorSectorMap.h"

#include <algorithm>
#include <iterator>

namespace udf {

namespace {

constexpr int64_t kRecognitionSector = 16;
constexpr int64_t kFirstAnchorSector = 256;
constexpr int64_t kSecondAnchorFromEnd = 257;
constexpr int64_t kLastAnchorFromEnd = 1;
constexpr size_t kMostAnchors = 3;
constexpr uint32_t kEntriesWithoutLength = 2;

}  // namespace

AnchorSectorMap MapAnchorSectors(int64_t sessionStart, int64_t totalCapacity,
                                 const std::vector<int64_t>& anchorBlocks) {
  AnchorSectorMap map;
  if (anchorBlocks.empty()) return map;
  map[kRecognitionSector] = sessionStart + kRecognitionSector;
  const int64_t sectors[kMostAnchors] = {kFirstAnchorSector, totalCapacity - kSecondAnchorFromEnd,
                                         totalCapacity - kLastAnchorFromEnd};
  const size_t count = std::min(anchorBlocks.size(), kMostAnchors);
  for (size_t index = 0; index < count; ++index) map[sectors[index]] = anchorBlocks[index];
  return map;
}

int GetAnchorTrackLength(const AnchorSectorMap& map, uint32_t index, uint32_t* length) {
  if (index == 0 || index > map.size()) return 0;
  const auto entry = std::next(map.begin(), index - 1);
  if (length) *length = index <= kEntriesWithoutLength ? 0 : static_cast<uint32_t>(entry->second);
  return 1;
}

}  // namespace udf
