#pragma once
#include <cstdint>

// A signed span of whole seconds.
class CPortableTimeSpan {
 public:
  explicit CPortableTimeSpan(int64_t seconds) : m_seconds(seconds) {}
  // Counted in 64 bits, so a span of more than 24855 days keeps its value.
  CPortableTimeSpan(int32_t days, int32_t hours, int32_t minutes, int32_t seconds);
  virtual ~CPortableTimeSpan() = default;

  int64_t GetTimeSpan() const { return m_seconds; }

 private:
  int64_t m_seconds;
};
