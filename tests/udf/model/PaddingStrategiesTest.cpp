/*
 * Places a CFSStructurePad in a tree and checks the size its strategy gives there. Each table row
 * holds a factory for the strategy and pairs of place and expected size; PaddingAt builds a fresh
 * tree for every pair, so no pad influences another. The places sit on a boundary and one byte to
 * either side of it, where rounding mistakes would show.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "support/SizedStructure.h"
#include "udf/model/BoundaryDistPadding.h"
#include "udf/model/BoundaryPadding.h"
#include "udf/model/CFSStructurePad.h"
#include "udf/model/CStructureTree.h"
#include "udf/model/DistPadding.h"
#include "udf/model/FixedPadding.h"
#include "udf/model/PadToAddress.h"

namespace {

using udf::IFSStructureUDF;
using udf::IPaddingStrategy;

constexpr int64_t kBlock = 2048;
// The structure that the distance strategies measure from, at an unaligned byte.
constexpr int64_t kOtherAt = 1'000'001;

struct Strategy {
  const char* name;
  // Takes the other structure because that exists only once PaddingAt has built its tree;
  // strategies that need no reference ignore the argument.
  std::function<IPaddingStrategy*(const IFSStructureUDF* other)> make;
  // When set, place 1000 means byte 1001001 of the tree.
  bool fromOther;  // the pad's place is given as its distance from the other structure
  std::vector<std::pair<int64_t, int64_t>> sizeAtPlace;
};

int64_t PaddingAt(const Strategy& strategy, int64_t place) {
  udf::CStructureTree tree(kBlock);
  // Its ten bytes do not count: distances run from its start, which is why DistPadding at distance
  // 0 still expects the full 65536.
  auto* other = new SizedStructure(10, L"Other");
  tree.add(nullptr, other, kOtherAt);
  auto* pad = new udf::CFSStructurePad(strategy.make(other));
  tree.add(nullptr, pad, strategy.fromOther ? kOtherAt + place : place);
  return tree.GetSize(pad);
}

TEST(PaddingStrategies, EachGivesItsLengthAtAndAroundEveryBoundaryAndNeverANegativeOne) {
  // PadToAddress fills up to its address and gives 0 from there on: 8191 needs 1, 8193 needs 0.
  // BoundaryPadding(32768, 2048) ends 2048 bytes short of a boundary: 30721 + 32767 = 63488 =
  // 65536 - 2048. BoundaryDistPadding rounds the distance and not the address, so distance 32768
  // gives 0 although the byte itself is unaligned. A boundary of zero or less gives no padding.
  const Strategy strategies[] = {
      {"FixedPadding(0)",
       [](auto) { return new udf::FixedPadding(0); },
       false,
       {{0, 0}, {4097, 0}}},
      {"FixedPadding(5)",
       [](auto) { return new udf::FixedPadding(5); },
       false,
       {{0, 5}, {12345, 5}}},
      {"FixedPadding(-5)", [](auto) { return new udf::FixedPadding(-5); }, false, {{0, 0}}},
      {"PadToAddress(8192)",
       [](auto) { return new udf::PadToAddress(8192); },
       false,
       {{0, 8192}, {8191, 1}, {8192, 0}, {8193, 0}, {20000, 0}}},
      {"BoundaryPadding(2048, 0)",
       [](auto) { return new udf::BoundaryPadding(2048, 0); },
       false,
       {{0, 0}, {1, 2047}, {2047, 1}, {2048, 0}, {2049, 2047}, {4095, 1}, {4096, 0}, {4097, 2047}}},
      {"BoundaryPadding(32768, 2048)",
       [](auto) { return new udf::BoundaryPadding(32768, 2048); },
       false,
       {{0, 30720},
        {30719, 1},
        {30720, 0},
        {30721, 32767},
        {63487, 1},
        {63488, 0},
        {63489, 32767}}},
      {"BoundaryPadding(0, 0)",
       [](auto) { return new udf::BoundaryPadding(0, 0); },
       false,
       {{4096, 0}, {4097, 0}}},
      {"BoundaryPadding(-2048, 0)",
       [](auto) { return new udf::BoundaryPadding(-2048, 0); },
       false,
       {{4096, 0}, {4097, 0}}},
      {"DistPadding(other, 65536)",
       [](const IFSStructureUDF* other) { return new udf::DistPadding(other, 65536); },
       true,
       {{0, 65536}, {1000, 64536}, {65535, 1}, {65536, 0}, {65537, 0}, {200000, 0}}},
      {"BoundaryDistPadding(other, 32768)",
       [](const IFSStructureUDF* other) { return new udf::BoundaryDistPadding(other, 32768); },
       true,
       {{0, 0}, {1, 32767}, {32767, 1}, {32768, 0}, {32769, 32767}, {65535, 1}, {65536, 0}}},
      {"BoundaryDistPadding(other, 0)",
       [](const IFSStructureUDF* other) { return new udf::BoundaryDistPadding(other, 0); },
       true,
       {{0, 0}, {1, 0}}},
      {"BoundaryDistPadding(other, -32768)",
       [](const IFSStructureUDF* other) { return new udf::BoundaryDistPadding(other, -32768); },
       true,
       {{1, 0}, {32769, 0}}},
  };
  for (const Strategy& strategy : strategies) {
    for (auto [place, expected] : strategy.sizeAtPlace) {
      // The message names strategy and place, since one assertion serves the whole table.
      EXPECT_EQ(PaddingAt(strategy, place), expected) << strategy.name << " at " << place;
    }
  }
}

}  // namespace
