#include "udf/creator/NewEntryList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

using udf::NewEntryList;

// Items and entries are only compared by address here.
struct Items {
  std::array<char, 6> storage{};
  CFileItem* operator[](size_t index) { return reinterpret_cast<CFileItem*>(&storage[index]); }
};

udf::CFSStructureFE* EntryNumber(size_t number) { return reinterpret_cast<udf::CFSStructureFE*>(0x1000 + 16 * number); }

TEST(NewEntryList, FindsEveryItemInAnyOrderOfQuestions) {
  Items items;
  NewEntryList list;
  // Added out of address order, as a walk may meet them.
  for (size_t index : {3, 0, 4, 1}) list.Add(items[index], EntryNumber(index));
  list.OrderByItem();
  for (const std::vector<size_t>& order : {std::vector<size_t>{0, 1, 3, 4}, {4, 3, 1, 0}, {1, 4, 0, 3, 3}}) {
    for (size_t index : order) {
      const size_t place = list.Find(items[index]);
      ASSERT_NE(place, NewEntryList::kNone) << index;
      EXPECT_EQ(list.At(place).first, items[index]);
      EXPECT_EQ(list.At(place).second, EntryNumber(index));
    }
  }
  EXPECT_EQ(list.Find(items[2]), NewEntryList::kNone);
  EXPECT_EQ(list.Find(items[5]), NewEntryList::kNone);
  const NewEntryList::Pairs pairs = list.TakePairs();
  EXPECT_TRUE(std::is_sorted(pairs.begin(), pairs.end()));
  EXPECT_EQ(pairs.size(), 4u);
  EXPECT_EQ(list.Size(), 0u);
  EXPECT_EQ(list.Find(items[0]), NewEntryList::kNone);
}

}  // namespace
