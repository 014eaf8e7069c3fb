#include "iso9660/ISO9660SubHeaderMap.h"

#include <iterator>

ISO9660SubHeaderMap::ISO9660SubHeaderMap() {
  m_runs.emplace(0, Run{kDefaultEnd, CSubHeader{0, 0, CSubHeader::kData, 0}});
  m_cursor = m_runs.begin();
}

int ISO9660SubHeaderMap::SetRange(int32_t first, int32_t end, CSubHeader subHeader) {
  if (first >= end) {
    m_cursor = m_runs.end();
    return 0;
  }
  // Split the runs that straddle either edge, then replace everything inside.
  auto splitAt = [this](int32_t at) {
    auto found = m_runs.upper_bound(at);
    if (found == m_runs.begin()) return;
    --found;
    if (found->first < at && found->second.end > at) {
      m_runs.emplace(at, Run{found->second.end, found->second.subHeader});
      found->second.end = at;
    }
  };
  splitAt(first);
  splitAt(end);
  m_runs.erase(m_runs.lower_bound(first), m_runs.lower_bound(end));
  auto inserted = m_runs.emplace(first, Run{end, subHeader}).first;
  // Equal sub-headers that touch become one run.
  if (auto next = std::next(inserted); next != m_runs.end() && next->first == end && next->second.subHeader == subHeader) {
    inserted->second.end = next->second.end;
    m_runs.erase(next);
  }
  if (inserted != m_runs.begin()) {
    auto previous = std::prev(inserted);
    if (previous->second.end == first && previous->second.subHeader == subHeader) {
      previous->second.end = inserted->second.end;
      m_runs.erase(inserted);
      inserted = previous;
    }
  }
  m_cursor = inserted;
  return 1;
}

ISO9660SubHeaderMap::Runs::iterator ISO9660SubHeaderMap::Find(int32_t sector) {
  if (m_cursor != m_runs.end()) {
    if (m_cursor->first <= sector && sector < m_cursor->second.end) return m_cursor;
    if (sector == m_cursor->second.end) {
      ++m_cursor;
      if (m_cursor == m_runs.end() || m_cursor->first <= sector) return m_cursor;
    }
  }
  ++m_searches;
  auto found = m_runs.upper_bound(sector);
  if (found == m_runs.begin()) return m_cursor = m_runs.end();
  --found;
  return m_cursor = (sector < found->second.end ? found : m_runs.end());
}

std::array<uint8_t, 8> ISO9660SubHeaderMap::GetSubHeader(int32_t sector) {
  std::array<uint8_t, 8> answer{};
  auto found = Find(sector);
  if (found == m_runs.end() || sector < found->first) return answer;
  const CSubHeader& header = found->second.subHeader;
  answer = {header.fileNumber, header.channel, header.submode, header.coding,
            header.fileNumber, header.channel, header.submode, header.coding};
  return answer;
}

uint32_t ISO9660SubHeaderMap::GetSameFormRun(int32_t sector, uint32_t limit) {
  if (limit == 0) return 0;
  const uint8_t form = GetSubHeader(sector)[2] & CSubHeader::kForm2;
  uint32_t count = 0;
  int32_t position = sector;
  for (auto run = m_cursor; run != m_runs.end() && (run->second.subHeader.submode & CSubHeader::kForm2) == form; ++run) {
    count += static_cast<uint32_t>(run->second.end - position);
    position = run->second.end;
    if (count >= limit) break;
  }
  return count;
}
