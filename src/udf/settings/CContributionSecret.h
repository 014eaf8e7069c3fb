#pragma once
#include <cstdint>

// A 16-byte key contribution handed in by the host, or none; wiped when the object goes.
class CContributionSecret {
 public:
  static constexpr uint32_t kSize = 16;

  CContributionSecret() = default;
  CContributionSecret(const CContributionSecret& other) { *this = other; }
  CContributionSecret& operator=(const CContributionSecret& other);
  ~CContributionSecret();

  // Null clears it.
  void Assign(const uint8_t* bytes);
  void Clear();
  bool IsPresent() const { return m_present; }
  // Null when there is none.
  const uint8_t* GetBytes() const { return m_present ? m_bytes : nullptr; }

 private:
  uint8_t m_bytes[kSize] = {};
  bool m_present = false;
};
