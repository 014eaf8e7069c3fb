#pragma once
#include <iterator>
#include <map>
#include <utility>
#include <vector>

#include "Ferrow/Range.h"

// An ordered map from disjoint half-open ranges to values. Inserting over existing entries
// replaces the covered parts, and entries of equal value that touch always end up as one.
template <class R, class V>
class RangeMap : public std::map<R, V, RangeCompare<R>> {
 public:
  using Map = std::map<R, V, RangeCompare<R>>;
  using iterator = typename Map::iterator;

  virtual ~RangeMap() = default;

  // Answers the entry that holds the range after the merges, or end() for an empty range.
  iterator Insert(R range, const V& value) {
    if (!(range.start < range.end)) return this->end();
    auto [first, last] = this->equal_range(range);
    std::vector<std::pair<R, V>> kept;
    for (auto it = first; it != last; ++it) {
      if (it->second == value) {
        range = R(std::min(range.start, it->first.start), std::max(range.end, it->first.end));
        continue;
      }
      if (it->first.start < range.start) kept.emplace_back(R(it->first.start, range.start), it->second);
      if (range.end < it->first.end) kept.emplace_back(R(range.end, it->first.end), it->second);
    }
    this->erase(first, last);
    for (auto& part : kept) this->emplace(part.first, std::move(part.second));
    iterator entry = this->emplace(range, value).first;
    return MergeWithNeighbours(entry);
  }

  // Removes the range from every entry it overlaps; what lies outside it stays.
  void Erase(const R& range) {
    if (!(range.start < range.end)) return;
    auto [first, last] = this->equal_range(range);
    std::vector<std::pair<R, V>> kept;
    for (auto it = first; it != last; ++it) {
      if (it->first.start < range.start) kept.emplace_back(R(it->first.start, range.start), it->second);
      if (range.end < it->first.end) kept.emplace_back(R(range.end, it->first.end), it->second);
    }
    this->erase(first, last);
    for (auto& part : kept) this->emplace(part.first, std::move(part.second));
  }

 private:
  iterator MergeWithNeighbours(iterator entry) {
    R joined = entry->first;
    if (entry != this->begin()) {
      auto before = std::prev(entry);
      if (before->first.end == joined.start && before->second == entry->second) {
        joined.start = before->first.start;
        this->erase(before);
      }
    }
    auto after = std::next(entry);
    if (after != this->end() && after->first.start == joined.end && after->second == entry->second) {
      joined.end = after->first.end;
      this->erase(after);
    }
    if (joined == entry->first) return entry;
    V value = std::move(entry->second);
    this->erase(entry);
    return this->emplace(joined, std::move(value)).first;
  }
};
