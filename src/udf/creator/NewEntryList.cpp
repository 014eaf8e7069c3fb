/*
 * Sorts pairs by item address, then finds an item by binary search unless a remembered place
 * already names it. Sorting, finding and taking share that place, and a lookup gives right answers
 * only after the sort.
 */
#include "udf/creator/NewEntryList.h"

#include <algorithm>
#include <functional>

namespace udf {

namespace {

bool ItemBefore(const NewEntryList::Pair& pair, const CFileItem* item) {
  // std::less orders unrelated pointers, which the built-in operator does not promise.
  return std::less<const CFileItem*>()(pair.first, item);
}

}  // namespace

void NewEntryList::OrderByItem() {
  std::sort(m_pairs.begin(), m_pairs.end(), [](const Pair& a, const Pair& b) { return ItemBefore(a, b.first); });
  m_nextGuess = 0;
}

size_t NewEntryList::Find(const CFileItem* item) const {
  size_t place = m_nextGuess;
  if (place >= m_pairs.size() || m_pairs[place].first != item) {
    const auto found = std::lower_bound(m_pairs.begin(), m_pairs.end(), item, ItemBefore);
    if (found == m_pairs.end() || found->first != item) return kNone;
    place = static_cast<size_t>(found - m_pairs.begin());
  }
  // After the last pair this equals the size, and the bounds check above then falls back to the
  // search.
  m_nextGuess = place + 1;
  return place;
}

NewEntryList::Pairs NewEntryList::TakePairs() {
  Pairs pairs = std::move(m_pairs);
  m_pairs.clear();
  m_nextGuess = 0;
  return pairs;
}

}  // namespace udf
