#pragma once
#include <cstdint>
#include <ctime>
#include <optional>

#include "platform/TimeConversion.h"
#include "portable/CPortableTimeSpan.h"

// A point in time: whole seconds since 1970-01-01 00:00:00 UTC. Values from then to
// 3000-12-31 23:59:59 UTC convert to calendar forms; a time that cannot be built is -1, and
// every conversion of a value out of that range fails.
class CPortableTime {
 public:
  CPortableTime() : m_value(0) {}
  explicit CPortableTime(int64_t value) : m_value(value) {}
  CPortableTime(const CPortableTime&) = default;
  // A local time; month 1-12. daylightSaving 1 or 0 says whether it is daylight-saving time,
  // -1 leaves that to the zone's rules (which pick one of the two readings of a repeated hour).
  CPortableTime(int year, int month, int day, int hour, int minute, int second, int daylightSaving);
  CPortableTime(const platform::SYSTEMTIME& localTime, int daylightSaving);
  CPortableTime(const platform::FILETIME& fileTime, int daylightSaving);
  virtual ~CPortableTime() = default;

  static CPortableTime GetCurrentTime();

  void SetTime(int64_t value) { m_value = value; }
  CPortableTime& operator=(const CPortableTime&) = default;
  // The fields of a local system time; the day of the week and milliseconds are not read.
  void SetFromSystemTime(const platform::SYSTEMTIME& localTime, int daylightSaving);
  // A file time is UTC already, so the flag has nothing to decide; sub-seconds are dropped.
  void SetFromFileTime(const platform::FILETIME& fileTime, int daylightSaving);
  void AssignSystemTime(const platform::SYSTEMTIME& localTime) { SetFromSystemTime(localTime, -1); }
  void AssignFileTime(const platform::FILETIME& fileTime) { SetFromFileTime(fileTime, -1); }

  // Fields of the local time; 0 (the year: 2000) when the value cannot be converted.
  int GetSecond() const;
  int GetMinute() const;
  int GetHour() const;
  int GetDay() const;
  int GetMonth() const;  // 1-12
  int GetYear() const;
  int GetDayOfWeek() const;  // 0 = Sunday

  // The local (UTC) broken-down time into the caller's record, or, given none, into one record
  // shared by the whole process that the next such call overwrites. Null on failure.
  std::tm* GetLocalTm(std::tm* record = nullptr) const;
  std::tm* GetGmtTm(std::tm* record = nullptr) const;
  // The offset of local time from UTC at this time, in minutes east of UTC.
  std::optional<int32_t> GetUtcOffsetMinutes() const;

  // The local time with milliseconds 0; false when the value cannot be converted.
  bool GetAsSystemTime(platform::SYSTEMTIME& localTime) const;
  // The file time (UTC), kept in this object until the next call; null when out of range.
  const platform::FILETIME* GetAsFileTime();
  int64_t GetTime() const { return m_value; }

  bool operator==(const CPortableTime& other) const { return m_value == other.m_value; }
  bool operator!=(const CPortableTime& other) const { return m_value != other.m_value; }
  bool operator<(const CPortableTime& other) const { return m_value < other.m_value; }
  bool operator>(const CPortableTime& other) const { return m_value > other.m_value; }
  bool operator<=(const CPortableTime& other) const { return m_value <= other.m_value; }
  bool IsEqualTo(int64_t value) const { return m_value == value; }

  CPortableTime operator+(const CPortableTimeSpan& span) const;
  CPortableTime operator-(const CPortableTimeSpan& span) const;
  CPortableTimeSpan operator-(const CPortableTime& earlier) const;

 private:
  std::optional<std::tm> LocalTime() const;

  int64_t m_value;
  platform::FILETIME m_fileTime{};
};

// The whole hours, truncated toward zero, by which local time is now ahead of UTC (+5:30
// gives 5). Timestamps want the minutes of the instant they record: GetUtcOffsetMinutes.
int32_t GetLocalTimeZoneHours();
