#pragma once
#include <algorithm>

// A half-open range [start, end) of signed positions: byte offsets of a file, or sector numbers.
template <class T>
struct Range {
  using ValueType = T;

  Range() = default;
  // The empty range at v, for lookups and comparisons.
  explicit Range(T v) : start(v), end(v) {}
  Range(T first, T last) : start(first), end(last) {}

  bool IsEmpty() const { return start == end; }
  bool operator==(const Range&) const = default;

  // The common part, or the empty range [0, 0) when the two do not overlap.
  static Range Intersect(const Range& a, const Range& b) {
    if (a.start < b.start && b.start < a.end) return Range(b.start, std::min(a.end, b.end));
    if (b.start <= a.start && a.start < b.end) return Range(a.start, std::min(a.end, b.end));
    return Range(0, 0);
  }
  // The range covering both when they overlap or touch, else [0, 0).
  static Range Join(const Range& a, const Range& b) {
    if (a.start < b.start && a.end >= b.start) return Range(a.start, std::max(a.end, b.end));
    if (b.start <= a.start && a.start <= b.end) return Range(b.start, std::max(a.end, b.end));
    return Range(0, 0);
  }

  T start = 0;
  T end = 0;
};

// Orders ranges that do not overlap; two ranges that overlap compare as equivalent, which is how
// a map of disjoint ranges finds the entries that overlap a given range.
template <class R>
struct RangeCompare {
  bool operator()(const R& a, const R& b) const { return a.end <= b.start; }
};
