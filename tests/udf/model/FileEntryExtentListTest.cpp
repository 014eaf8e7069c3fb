#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "udf/model/FileEntryExtentList.h"

namespace {

// An extent that only knows its number and notes when it is destroyed.
class NumberedExtent : public udf::IExtent {
 public:
  NumberedExtent(int number, std::vector<int>* destroyed) : m_number(number), m_destroyed(destroyed) {}
  ~NumberedExtent() override { m_destroyed->push_back(m_number); }
  int64_t GetLength(const udf::IPositionManager&, int64_t) const override { return 0; }
  int64_t GetStartSector(const udf::IPositionManager&, int64_t) const override { return 0; }
  void GetBlockAddress(udf::BlockAddress&, const udf::IPositionManager&, int64_t) const override {}
  int GetType() const override { return m_number; }
  udf::IFSStructureUDF* GetStructure() const override { return nullptr; }

 private:
  int m_number;
  std::vector<int>* m_destroyed;
};

std::vector<int> Numbers(const udf::FileEntryExtentList& list) {
  std::vector<int> numbers;
  for (const auto& extent : list) numbers.push_back(extent->GetType());
  return numbers;
}

// Each step inserts the next number before the given index; the list moves from holding its one
// extent in itself to a block of its own, and grows that block, on the way.
TEST(FileEntryExtentList, KeepsTheOrderOfInsertionAcrossEveryGrowth) {
  struct Case {
    const char* name;
    std::vector<size_t> indexes;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"one", {0}, {0}},
      {"appended", {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}},
      {"each at the front", {0, 0, 0, 0, 0}, {4, 3, 2, 1, 0}},
      {"into the middle", {0, 1, 1, 2, 1}, {0, 4, 2, 3, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> destroyed;
    {
      udf::FileEntryExtentList list;
      EXPECT_TRUE(list.empty());
      for (size_t step = 0; step < c.indexes.size(); ++step) {
        list.insert(list.begin() + c.indexes[step],
                    std::make_unique<NumberedExtent>(static_cast<int>(step), &destroyed));
      }
      EXPECT_EQ(list.size(), c.expected.size());
      EXPECT_EQ(Numbers(list), c.expected);
      EXPECT_EQ(list.front()->GetType(), c.expected.front());
      EXPECT_TRUE(destroyed.empty());
    }
    // Every extent is destroyed once, with the list.
    EXPECT_EQ(destroyed.size(), c.expected.size());
  }
}

}  // namespace
