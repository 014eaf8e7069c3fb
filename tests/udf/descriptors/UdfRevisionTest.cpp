/*
 * Checks the conversion between host indexes and BCD revision values, and the comparison
 * operators.
 */
#include <gtest/gtest.h>

#include "udf/descriptors/UdfRevision.h"

namespace {

TEST(UdfRevision, HostIndexesPut201Before200AndFallBackTo102) {
  struct Case {
    uint32_t index;
    uint32_t bcd;
  } cases[] = {{0, 0x0102}, {1, 0x0150}, {2, 0x0201}, {3, 0x0200}, {4, 0x0250}, {5, 0x0260}, {6, 0x0102}, {99, 0x0102}};
  for (const Case& c : cases) EXPECT_EQ(udf::UdfRevision::FromHostIndex(c.index).GetValue(), c.bcd) << c.index;
  EXPECT_EQ(udf::kUdf200.ToHostIndex(), 3u);
  EXPECT_EQ(udf::kUdf260.ToHostIndex(), 5u);
  // A revision outside the list gives index 0, which is also that of 1.02, so converting it back
  // yields 1.02.
  EXPECT_EQ(udf::UdfRevision(0x0300).ToHostIndex(), 0u);
}

TEST(UdfRevision, ComparesByValue) {
  EXPECT_LT(udf::kUdf150, udf::kUdf200);
  EXPECT_LE(udf::kUdf201, udf::kUdf201);
  EXPECT_GT(udf::kUdf260, udf::kUdf250);
  EXPECT_NE(udf::kUdf200, udf::kUdf201);
}

}  // namespace
