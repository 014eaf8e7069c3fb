#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/LayoutFaultCheck.h"
#include "udf/creator/LayoutFault.h"

namespace {

TEST(RequireUint32, PassesWhatThirtyTwoBitsHoldAndRefusesTheRest) {
  struct Case {
    int64_t value;
    bool fits;
  } const cases[] = {
      {0, true}, {1, true}, {0xFFFFFFFF, true}, {0x100000000, false}, {-1, false}, {INT64_MIN, false}, {INT64_MAX, false},
  };
  for (const Case& c : cases) {
    if (c.fits) {
      ERRMyList()->RemoveAll();
      EXPECT_EQ(udf::RequireUint32(c.value, "block", "Test()", L"LayoutFaultTest", 1), static_cast<uint32_t>(c.value));
      EXPECT_EQ(ERRMyList()->GetCount(), 0u);
    } else {
      EXPECT_EQ(LayoutFaultOf([&] { udf::RequireUint32(c.value, "block", "Test()", L"LayoutFaultTest", 1); },
                              L"LayoutFaultTest"),
                "block " + std::to_string(c.value) + " does not fit in 32 bits at Test()");
    }
  }
}

}  // namespace
