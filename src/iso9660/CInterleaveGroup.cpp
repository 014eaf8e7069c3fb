/*
 * Works out which sectors the files of one interleave group occupy, counted from the group's
 * start. Add keeps members and their sector counts in parallel lists, GetRunsOf cuts one member
 * into units, and GetRuns and GetSpan build on it. Add tests nothing, so callers ask Takes first.
 */
#include "iso9660/CInterleaveGroup.h"

#include <algorithm>

bool CInterleaveGroup::Takes(uint32_t unitSectors, uint32_t gapSectors) const {
  return !IsFull() && unitSectors == m_unit && gapSectors == m_gap;
}

void CInterleaveGroup::Add(CFileItem* item, uint64_t sectors) {
  m_members.push_back(item);
  m_sectors.push_back(sectors);
}

std::vector<CInterleaveGroup::Run> CInterleaveGroup::GetRunsOf(uint32_t member) const {
  std::vector<Run> runs;
  const uint64_t period = uint64_t{m_unit} + m_gap;
  uint64_t start = GetMemberOffset(member);
  // With unit 4, gap 12, offset 0 and 10 sectors, the runs start at 0, 16 and 32 and the last has
  // 2 sectors.
  for (uint64_t left = m_sectors[member]; left > 0; start += period) {
    const auto sectors = static_cast<uint32_t>(std::min<uint64_t>(left, m_unit));
    runs.push_back({static_cast<uint32_t>(start), sectors, member});
    left -= sectors;
  }
  return runs;
}

std::vector<CInterleaveGroup::Run> CInterleaveGroup::GetRuns() const {
  std::vector<Run> runs;
  for (uint32_t member = 0; member < m_members.size(); ++member) {
    const std::vector<Run> own = GetRunsOf(member);
    runs.insert(runs.end(), own.begin(), own.end());
  }
  std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.start < b.start; });
  return runs;
}

uint64_t CInterleaveGroup::GetSpan() const {
  uint64_t span = 0;
  for (uint32_t member = 0; member < m_members.size(); ++member) {
    const std::vector<Run> runs = GetRunsOf(member);
    // The gap behind a last unit is not counted.
    if (!runs.empty()) span = std::max<uint64_t>(span, uint64_t{runs.back().start} + runs.back().sectors);
  }
  return span;
}
