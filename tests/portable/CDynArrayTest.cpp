#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "portable/CDynArray.h"
#include "portable/CComparableDynArray.h"

namespace {

template <class T>
std::vector<T> ElementsOf(CDynArray<T>& array) {
  return std::vector<T>(array.GetData(), array.GetData() + array.GetSize());
}

CDynArray<unsigned char> OneTwoThree() {
  CDynArray<unsigned char> array;
  for (unsigned char value : {1, 2, 3}) array.Add(value);
  return array;
}

TEST(CDynArray, IndexedOperationsRefuseIndexesPastTheEnd) {
  struct Case {
    const char* what;
    int (*operation)(CDynArray<unsigned char>&);
    int answer;
    std::vector<unsigned char> after;
  };
  const Case cases[] = {
      {"RemoveAt(size)", [](CDynArray<unsigned char>& a) { return a.RemoveAt(3); }, 0, {1, 2, 3}},
      {"RemoveAt(UINT_MAX)", [](CDynArray<unsigned char>& a) { return a.RemoveAt(UINT_MAX); }, 0,
       {1, 2, 3}},
      {"RemoveAt(1)", [](CDynArray<unsigned char>& a) { return a.RemoveAt(1); }, 1, {1, 3}},
      {"InsertAt(9, size)", [](CDynArray<unsigned char>& a) { return a.InsertAt(9, 3); }, 1,
       {1, 2, 3, 9}},
      {"InsertAt(9, size + 1)", [](CDynArray<unsigned char>& a) { return a.InsertAt(9, 4); }, 0,
       {1, 2, 3}},
      {"InsertAt(9, 0)", [](CDynArray<unsigned char>& a) { return a.InsertAt(9, 0); }, 1,
       {9, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    CDynArray<unsigned char> array = OneTwoThree();
    EXPECT_EQ(c.operation(array), c.answer) << c.what;
    EXPECT_EQ(ElementsOf(array), c.after) << c.what;
  }
}

TEST(CDynArray, SetSizeZeroesNewElements) {
  CDynArray<unsigned char> bytes;
  EXPECT_EQ(bytes.SetSize(3), 1);
  EXPECT_EQ(ElementsOf(bytes), (std::vector<unsigned char>{0, 0, 0}));

  CDynArray<unsigned int> values;
  values.Add(7);
  values.SetSize(3);
  EXPECT_EQ(ElementsOf(values), (std::vector<unsigned int>{7, 0, 0}));
  values.SetSize(1);
  EXPECT_EQ(ElementsOf(values), (std::vector<unsigned int>{7}));
}

TEST(CDynArray, ANewArrayHasNoStorage) {
  CDynArray<unsigned int> array;
  EXPECT_EQ(array.GetSize(), 0u);
  EXPECT_EQ(array.GetData(), nullptr);
  array.Add(5);
  EXPECT_EQ(array.ElementAt(0), array.GetData());
  array.RemoveAll();
  EXPECT_EQ(array.GetSize(), 0u);
}

// Elements long enough to live on the heap, so that a copy taken from storage already freed
// by the growth shows.
TEST(CDynArray, AddingOrInsertingItsOwnElementCopiesItBeforeGrowing) {
  const std::string first(64, 'f');
  const std::string last(64, 'l');
  CDynArray<std::string> array;
  array.Add(first);
  array.Add(last);
  array.shrink_to_fit();
  array.Add(array[0]);
  array.shrink_to_fit();
  array.InsertAt(array[1], 0);
  EXPECT_EQ(ElementsOf(array), (std::vector<std::string>{last, first, last, first}));
}

TEST(CComparableDynArray, IsEqualComparesThisArraysBytesOnly) {
  struct Case {
    std::vector<unsigned char> own;
    std::vector<unsigned char> other;
    bool equal;
  };
  const Case cases[] = {
      {{}, {}, true},
      {{}, {1, 2}, true},
      {{1, 2}, {1, 2}, true},
      {{1, 2}, {1, 2, 3}, true},
      {{1, 2}, {1, 3}, false},
      {{1, 2, 3}, {1, 2}, false},
  };
  for (const Case& c : cases) {
    CComparableDynArray<unsigned char> own;
    CComparableDynArray<unsigned char> other;
    own.assign(c.own.begin(), c.own.end());
    other.assign(c.other.begin(), c.other.end());
    EXPECT_EQ(own.IsEqual(other), c.equal) << own.size() << " against " << other.size();
  }
}

}  // namespace
