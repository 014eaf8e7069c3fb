#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class PFile;

// What the video manager's information file (VIDEO_TS.IFO) says about the disc's layout:
// where the manager's own parts end, where its menu objects begin, and the title table, whose
// entries give the first sector of each title set. Sectors count from the start of VIDEO_TS.IFO.
class VMGIParser {
 public:
  using TitleEntry = std::array<uint8_t, 12>;

  // Null when the file cannot be read as one: a field beyond its end, a failing read, or a
  // title table with more titles than a disc can hold.
  static std::unique_ptr<VMGIParser> Parse(PFile* file);

  // The first sector of title set n, from the first title that plays in it; -1 when no title
  // does.
  int64_t GetTitleSetStart(uint32_t titleSet) const;

  const std::vector<TitleEntry>& TitleEntries() const { return m_titleEntries; }
  uint32_t ManagerLastSector() const { return m_managerLastSector; }
  uint32_t InformationLastSector() const { return m_informationLastSector; }
  uint32_t MenuObjectsStart() const { return m_menuObjectsStart; }
  uint8_t HighestTitleSet() const { return m_highestTitleSet; }

  // Titles are numbered 1 to 99.
  static constexpr uint32_t kMostTitles = 99;

 private:
  std::vector<TitleEntry> m_titleEntries;
  uint32_t m_managerLastSector = 0;
  uint32_t m_informationLastSector = 0;
  uint32_t m_menuObjectsStart = 0;
  uint8_t m_highestTitleSet = 0;
};
