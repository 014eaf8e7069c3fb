#pragma once
#include <cstdint>
#include <vector>

class CFileItem;

// Files recorded in interleaved mode share one run of sectors: every member's data goes in file
// units of the same size, and each member's units lie one period (unit + gap) apart. Member i
// starts i units into the run, so up to gap / unit + 1 members fill the gaps of the others.
class CInterleaveGroup {
 public:
  // A stretch of one member's data, in sectors from the group's start.
  struct Run {
    uint32_t start;
    uint32_t sectors;
    uint32_t member;
  };

  // The largest group that one set of fields can describe, and the largest unit and gap: the
  // record keeps each in one byte of sectors.
  static constexpr uint32_t kMostMembers = 16;
  static constexpr uint32_t kMostFieldSectors = 255;

  CInterleaveGroup(uint32_t unitSectors, uint32_t gapSectors) : m_unit(unitSectors), m_gap(gapSectors) {}

  static uint32_t MemberCapacity(uint32_t unitSectors, uint32_t gapSectors) { return gapSectors / unitSectors + 1; }

  uint32_t GetUnitSectors() const { return m_unit; }
  uint32_t GetGapSectors() const { return m_gap; }
  bool Takes(uint32_t unitSectors, uint32_t gapSectors) const;
  bool IsFull() const { return m_members.size() >= MemberCapacity(m_unit, m_gap); }
  void Add(CFileItem* item, uint64_t sectors);

  const std::vector<CFileItem*>& GetMembers() const { return m_members; }
  // Where member index starts, from the group's start.
  uint32_t GetMemberOffset(uint32_t index) const { return index * m_unit; }
  // Every member's runs in the order they lie.
  std::vector<Run> GetRuns() const;
  // The runs of one member, in the order of its data.
  std::vector<Run> GetRunsOf(uint32_t member) const;
  // Sectors from the group's start to the end of the last run.
  uint64_t GetSpan() const;

 private:
  uint32_t m_unit;
  uint32_t m_gap;
  std::vector<CFileItem*> m_members;
  std::vector<uint64_t> m_sectors;
};
