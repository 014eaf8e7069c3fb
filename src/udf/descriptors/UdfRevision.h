#pragma once
#include <compare>
#include <cstdint>

namespace udf {

// A UDF revision in binary-coded decimal (0x0250 is 2.50); revisions compare by value.
class UdfRevision {
 public:
  constexpr UdfRevision() = default;
  constexpr explicit UdfRevision(uint32_t bcd) : m_bcd(bcd) {}

  constexpr uint32_t GetValue() const { return m_bcd; }
  constexpr auto operator<=>(const UdfRevision&) const = default;

  // The host's index: 0 1.02, 1 1.50, 2 2.01, 3 2.00, 4 2.50, 5 2.60, any other 1.02.
  static UdfRevision FromHostIndex(uint32_t index);
  // The reverse; 0 for a revision the host has no index for.
  uint32_t ToHostIndex() const;

 private:
  uint32_t m_bcd = 0x0102;
};

inline constexpr UdfRevision kUdf102{0x0102};
inline constexpr UdfRevision kUdf150{0x0150};
inline constexpr UdfRevision kUdf200{0x0200};
inline constexpr UdfRevision kUdf201{0x0201};
inline constexpr UdfRevision kUdf250{0x0250};
inline constexpr UdfRevision kUdf260{0x0260};

}  // namespace udf
