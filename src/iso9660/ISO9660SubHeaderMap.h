#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>

// The 4-byte sub-header of a CD-ROM XA sector: file number, channel, submode, coding.
struct CSubHeader {
  uint8_t fileNumber = 0;
  uint8_t channel = 0;
  uint8_t submode = 0;
  uint8_t coding = 0;

  static constexpr uint8_t kEndOfRecord = 0x01;
  static constexpr uint8_t kData = 0x08;
  static constexpr uint8_t kForm2 = 0x20;
  static constexpr uint8_t kEndOfFile = 0x80;

  bool operator==(const CSubHeader&) const = default;
};

// The sub-headers of an image as runs of sectors. Lookups walk forwards from the run found
// last, so a writer that asks sector after sector never searches the map.
class ISO9660SubHeaderMap {
 public:
  // Sectors the default data sub-header covers: [0, kDefaultEnd).
  static constexpr int32_t kDefaultEnd = 0x7FFFFFF;

  ISO9660SubHeaderMap();

  // 1 when [first, end) now carries the sub-header; 0 for an empty range.
  int SetRange(int32_t first, int32_t end, CSubHeader subHeader);
  // The sub-header and its copy, as a Mode 2 sector carries them; zero where no run lies.
  std::array<uint8_t, 8> GetSubHeader(int32_t sector);
  // Sectors from sector on whose sub-headers have its form bit, counted run by run until at
  // least limit; 0 for a limit of 0.
  uint32_t GetSameFormRun(int32_t sector, uint32_t limit);
  size_t GetRunCount() const { return m_runs.size(); }
  uint32_t GetSearchCount() const { return m_searches; }

 private:
  struct Run {
    int32_t end;
    CSubHeader subHeader;
  };
  using Runs = std::map<int32_t, Run>;

  Runs::iterator Find(int32_t sector);

  Runs m_runs;
  Runs::iterator m_cursor;
  uint32_t m_searches = 0;
};
