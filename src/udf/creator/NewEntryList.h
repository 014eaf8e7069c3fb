#pragma once
#include <cstddef>
#include <utility>
#include <vector>

class CFileItem;

namespace udf {

class CFSStructureFE;

// The entry of each item with new data. An image holds one per file, so they are kept as pairs in
// one array rather than in a hash table, which would cost a block of its own and a bucket for
// every file. The walk adds them; once it is done they are ordered by item address, which is both
// how the fixation takes them and how an item is found.
class NewEntryList {
 public:
  using Pair = std::pair<CFileItem*, CFSStructureFE*>;
  using Pairs = std::vector<Pair>;
  static constexpr size_t kNone = static_cast<size_t>(-1);

  void Add(CFileItem* item, CFSStructureFE* entry) { m_pairs.emplace_back(item, entry); }

  // Orders the pairs by item; an item is added once.
  void OrderByItem();
  // The place of the item's pair, or kNone; only once ordered. The host's data lists usually name
  // the items in the order their addresses run, so the place after the last one found is tried
  // before the search.
  size_t Find(const CFileItem* item) const;

  size_t Size() const { return m_pairs.size(); }
  const Pair& At(size_t place) const { return m_pairs[place]; }
  // Hands the pairs on and leaves the list empty.
  Pairs TakePairs();

 private:
  Pairs m_pairs;
  mutable size_t m_nextGuess = 0;
};

}  // namespace udf
