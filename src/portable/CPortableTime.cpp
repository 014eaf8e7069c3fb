/*
 * Turns calendar fields, system times and file times into one count of seconds, m_value, and back.
 * The platform layer does the calendar work in both directions, while span arithmetic uses the
 * number directly. Readers convert afresh at each call and report failure as null, false, an empty
 * optional or a fixed field value.
 */
#include "portable/CPortableTime.h"

namespace {

// Callers that pass no record of their own run on one thread at a time.
std::tm g_sharedLocalTm;
// Kept apart from the local record, so a GetGmtTm call does not overwrite an earlier GetLocalTm
// result.
std::tm g_sharedGmtTm;

// std::tm counts months from 0 and years from 1900: March 2024 goes in as tm_mon 2 and tm_year
// 124.
std::tm LocalRecord(int year, int month, int day, int hour, int minute, int second,
                    int daylightSaving) {
  std::tm record{};
  record.tm_sec = second;
  record.tm_min = minute;
  record.tm_hour = hour;
  record.tm_mday = day;
  record.tm_mon = month - 1;
  record.tm_year = year - 1900;
  record.tm_isdst = daylightSaving;
  return record;
}

}  // namespace

CPortableTime::CPortableTime(int year, int month, int day, int hour, int minute, int second,
                             int daylightSaving)
    : m_value(platform::MkTime64(LocalRecord(year, month, day, hour, minute, second, daylightSaving))) {}

CPortableTime::CPortableTime(const platform::SYSTEMTIME& localTime, int daylightSaving) : m_value(0) {
  SetFromSystemTime(localTime, daylightSaving);
}

CPortableTime::CPortableTime(const platform::FILETIME& fileTime, int daylightSaving) : m_value(0) {
  SetFromFileTime(fileTime, daylightSaving);
}

CPortableTime CPortableTime::GetCurrentTime() { return CPortableTime(platform::Time64()); }

void CPortableTime::SetFromSystemTime(const platform::SYSTEMTIME& localTime, int daylightSaving) {
  m_value = platform::MkTime64(LocalRecord(localTime.wYear, localTime.wMonth, localTime.wDay,
                                           localTime.wHour, localTime.wMinute, localTime.wSecond,
                                           daylightSaving));
}

void CPortableTime::SetFromFileTime(const platform::FILETIME& fileTime, int) {
  m_value = platform::FileTimeToTime64(fileTime);
}

// The field getters convert through here into a record of their own, so they never disturb the
// shared ones.
std::optional<std::tm> CPortableTime::LocalTime() const {
  std::tm local;
  if (!platform::LocalTime64(m_value, local)) return std::nullopt;
  return local;
}

int CPortableTime::GetSecond() const {
  const std::optional<std::tm> local = LocalTime();
  return local ? local->tm_sec : 0;
}

int CPortableTime::GetMinute() const {
  const std::optional<std::tm> local = LocalTime();
  return local ? local->tm_min : 0;
}

int CPortableTime::GetHour() const {
  const std::optional<std::tm> local = LocalTime();
  return local ? local->tm_hour : 0;
}

int CPortableTime::GetDay() const {
  const std::optional<std::tm> local = LocalTime();
  return local ? local->tm_mday : 0;
}

int CPortableTime::GetMonth() const {
  const std::optional<std::tm> local = LocalTime();
  // Undoes the count from 0, which also leaves 0 free to mean failure.
  return local ? local->tm_mon + 1 : 0;
}

int CPortableTime::GetYear() const {
  const std::optional<std::tm> local = LocalTime();
  // 2000 is also a real year, so this result alone does not reveal a failed conversion.
  return local ? local->tm_year + 1900 : 2000;
}

int CPortableTime::GetDayOfWeek() const {
  const std::optional<std::tm> local = LocalTime();
  return local ? local->tm_wday : 0;
}

std::tm* CPortableTime::GetLocalTm(std::tm* record) const {
  std::tm* target = record ? record : &g_sharedLocalTm;
  return platform::LocalTime64(m_value, *target) ? target : nullptr;
}

std::tm* CPortableTime::GetGmtTm(std::tm* record) const {
  std::tm* target = record ? record : &g_sharedGmtTm;
  return platform::GmTime64(m_value, *target) ? target : nullptr;
}

std::optional<int32_t> CPortableTime::GetUtcOffsetMinutes() const {
  return platform::UtcOffsetMinutes(m_value);
}

bool CPortableTime::GetAsSystemTime(platform::SYSTEMTIME& localTime) const {
  std::tm local;
  // Nothing is stored before this check, so a failure leaves the caller's localTime as it was.
  if (!platform::LocalTime64(m_value, local)) return false;
  localTime.wYear = static_cast<uint16_t>(local.tm_year + 1900);
  localTime.wMonth = static_cast<uint16_t>(local.tm_mon + 1);
  localTime.wDayOfWeek = static_cast<uint16_t>(local.tm_wday);
  localTime.wDay = static_cast<uint16_t>(local.tm_mday);
  localTime.wHour = static_cast<uint16_t>(local.tm_hour);
  localTime.wMinute = static_cast<uint16_t>(local.tm_min);
  localTime.wSecond = static_cast<uint16_t>(local.tm_sec);
  localTime.wMilliseconds = 0;
  return true;
}

const platform::FILETIME* CPortableTime::GetAsFileTime() {
  const std::optional<platform::FILETIME> fileTime = platform::Time64ToFileTime(m_value);
  // On failure m_fileTime keeps its last good value. The pointer answered on success leads into
  // this object and must not outlive it.
  if (!fileTime) return nullptr;
  m_fileTime = *fileTime;
  return &m_fileTime;
}

// Adds plain seconds, not calendar days: one day is 86400 seconds, so across a daylight-saving
// change the local hour shifts.
CPortableTime CPortableTime::operator+(const CPortableTimeSpan& span) const {
  return CPortableTime(m_value + span.GetTimeSpan());
}

CPortableTime CPortableTime::operator-(const CPortableTimeSpan& span) const {
  return CPortableTime(m_value - span.GetTimeSpan());
}

// Negative when the argument is in fact the later time.
CPortableTimeSpan CPortableTime::operator-(const CPortableTime& earlier) const {
  return CPortableTimeSpan(m_value - earlier.m_value);
}

int32_t GetLocalTimeZoneHours() {
  // An unknown offset counts as 0. The division truncates toward zero: 330 minutes give 5, -210
  // give -3.
  return CPortableTime::GetCurrentTime().GetUtcOffsetMinutes().value_or(0) / 60;
}
