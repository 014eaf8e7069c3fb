/*
 * Checks half-open ranges and a map that keeps one value for each stretch of them. An insert
 * overrides what it overlaps, splits entries that stick out and joins neighbours that touch and
 * hold equal values, so the entries stay sorted and apart. Results are compared as whole entry
 * lists, which also shows a stray leftover or a missed merge.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Ferrow/RangeMap.h"

namespace {

using R = Range<int64_t>;
using Entries = std::vector<std::pair<R, char>>;

// Copies the entries in map order, so that one comparison covers ranges, values and their number.
Entries EntriesOf(const RangeMap<R, char>& map) { return Entries(map.begin(), map.end()); }

TEST(Range, IntersectAndJoin) {
  struct Case {
    R a, b, intersection, join;
  };
  // Ends are exclusive, so {0, 10} and {10, 20} share nothing but still join to {0, 20}. With one
  // value between them, as in {0, 10} and {11, 20}, they don't join, and {0, 0} stands for no
  // result.
  const Case cases[] = {
      {{0, 10}, {5, 15}, {5, 10}, {0, 15}},
      {{5, 15}, {0, 10}, {5, 10}, {0, 15}},
      {{0, 20}, {5, 10}, {5, 10}, {0, 20}},
      {{5, 10}, {0, 20}, {5, 10}, {0, 20}},
      {{0, 10}, {10, 20}, {0, 0}, {0, 20}},
      {{10, 20}, {0, 10}, {0, 0}, {0, 20}},
      {{0, 10}, {11, 20}, {0, 0}, {0, 0}},
      {{-20, -10}, {-15, 0}, {-15, -10}, {-20, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a.start << "," << c.a.end << " " << c.b.start << "," << c.b.end);
    EXPECT_EQ(R::Intersect(c.a, c.b), c.intersection);
    EXPECT_EQ(R::Join(c.a, c.b), c.join);
  }
  EXPECT_TRUE(R(7).IsEmpty());
  EXPECT_EQ(R(7), R(7, 7));
}

TEST(RangeMap, InsertsSplitReplaceAndMergeEqualNeighbours) {
  struct Step {
    R range;
    char value;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    Entries expected;
  };
  // In "middle replaced" the two A ranges first merge to 0 to 20, then B cuts that into 0 to 5 and
  // 15 to 20. In "joins an overlapped equal" the last A trims B to 10 to 15, and the two A entries
  // stay apart because B lies between them.
  const Case cases[] = {
      {"touching equals merge", {{{0, 10}, 'A'}, {{10, 20}, 'A'}}, {{{0, 20}, 'A'}}},
      {"middle replaced",
       {{{0, 10}, 'A'}, {{10, 20}, 'A'}, {{5, 15}, 'B'}},
       {{{0, 5}, 'A'}, {{5, 15}, 'B'}, {{15, 20}, 'A'}}},
      {"equal over the middle changes nothing", {{{0, 20}, 'A'}, {{5, 15}, 'A'}}, {{{0, 20}, 'A'}}},
      {"covering several", {{{0, 5}, 'A'}, {{5, 10}, 'B'}, {{10, 15}, 'C'}, {{2, 12}, 'D'}},
       {{{0, 2}, 'A'}, {{2, 12}, 'D'}, {{12, 15}, 'C'}}},
      {"joins an overlapped equal", {{{0, 10}, 'A'}, {{10, 20}, 'B'}, {{15, 30}, 'A'}},
       {{{0, 10}, 'A'}, {{10, 15}, 'B'}, {{15, 30}, 'A'}}},
      {"bridges two equals", {{{0, 5}, 'A'}, {{10, 15}, 'A'}, {{5, 10}, 'A'}}, {{{0, 15}, 'A'}}},
      {"gap kept", {{{0, 5}, 'A'}, {{10, 15}, 'A'}}, {{{0, 5}, 'A'}, {{10, 15}, 'A'}}},
      {"empty ignored", {{{0, 5}, 'A'}, {{3, 3}, 'B'}}, {{{0, 5}, 'A'}}},
      {"reversed ignored", {{{0, 5}, 'A'}, {{4, 2}, 'B'}}, {{{0, 5}, 'A'}}},
      {"whole replaced", {{{0, 5}, 'A'}, {{0, 5}, 'B'}}, {{{0, 5}, 'B'}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RangeMap<R, char> map;
    for (const Step& step : c.steps) {
      auto entry = map.Insert(step.range, step.value);
      // An empty or reversed range stores nothing and is answered with end(), so callers have to
      // check before they use the entry.
      if (step.range.start < step.range.end) {
        ASSERT_NE(entry, map.end());
        // The answer is the entry that holds the range after the merges.
        EXPECT_EQ(R::Intersect(entry->first, step.range), step.range);
        EXPECT_EQ(entry->second, step.value);
      } else {
        EXPECT_EQ(entry, map.end());
      }
    }
    EXPECT_EQ(EntriesOf(map), c.expected);
  }
}

TEST(RangeMap, EraseKeepsWhatLiesOutsideTheRange) {
  struct Case {
    const char* name;
    R erased;
    Entries expected;
  };
  // Erasing {15, 35} trims both entries, to 15 at the left and from 35 at the right. {20, 30} only
  // touches their borders and changes neither.
  const Case cases[] = {
      {"middle", {5, 15}, {{{0, 5}, 'A'}, {{15, 20}, 'A'}, {{30, 40}, 'B'}}},
      {"across two", {15, 35}, {{{0, 15}, 'A'}, {{35, 40}, 'B'}}},
      {"the gap only", {20, 30}, {{{0, 20}, 'A'}, {{30, 40}, 'B'}}},
      {"all", {-5, 50}, {}},
      {"empty", {10, 10}, {{{0, 20}, 'A'}, {{30, 40}, 'B'}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RangeMap<R, char> map;
    map.Insert({0, 20}, 'A');
    map.Insert({30, 40}, 'B');
    map.Erase(c.erased);
    EXPECT_EQ(EntriesOf(map), c.expected);
  }
}

TEST(RangeMap, LooksUpTheEntryOverlappingASector) {
  RangeMap<Range<int>, char> map;
  map.Insert({0, 0x7FFFFFF}, 'D');
  // Splits the wide entry into 0 to 16 and 17 to 0x7FFFFFF around the single sector 16.
  map.Insert({16, 17}, 'P');
  auto found = map.find(Range<int>(16, 17));
  ASSERT_NE(found, map.end());
  EXPECT_EQ(found->second, 'P');
  // A lookup matches by overlap, not by an equal key: asking for one sector gives the whole entry
  // that holds it.
  EXPECT_EQ(map.find(Range<int>(17, 18))->first, (Range<int>(17, 0x7FFFFFF)));
  // The end is exclusive, so 0x7FFFFFF itself is outside the map.
  EXPECT_EQ(map.find(Range<int>(0x7FFFFFF, 0x8000000)), map.end());
}

}  // namespace
