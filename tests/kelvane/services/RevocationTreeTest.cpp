#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "kelvane/services/CBitReader.h"
#include "kelvane/services/CKVLRevocationTree.h"

namespace {

using Entry = std::array<uint8_t, 16>;

// Writes the pre-order bit stream of a tree, least significant bit of each byte first.
class TreeStream {
 public:
  void Bit(bool value) {
    if (m_bits % 8 == 0) bytes.push_back(0);
    if (value) bytes.back() |= static_cast<uint8_t>(1u << (m_bits % 8));
    ++m_bits;
  }
  void Node(bool left, bool right, const Entry* entry = nullptr) {
    Bit(left);
    Bit(right);
    Bit(entry != nullptr);
    if (entry)
      for (uint8_t byte : *entry)
        for (int i = 0; i < 8; ++i) Bit((byte >> i) & 1);
  }
  // depth nodes that each have only a left child, then the last node given.
  void LeftChain(size_t depth, const Entry* leafEntry) {
    for (size_t i = 0; i < depth; ++i) Node(true, false);
    Node(false, false, leafEntry);
  }
  std::vector<uint8_t> bytes;

 private:
  size_t m_bits = 0;
};

Entry MakeEntry(uint8_t first) {
  Entry e;
  for (int i = 0; i < 16; ++i) e[i] = static_cast<uint8_t>(first + i);
  return e;
}

struct LookUpResult {
  int found;
  int level;
  Entry entry;
};

LookUpResult Look(const std::vector<uint8_t>& stream, uint32_t key) {
  LookUpResult r{0, -1, {}};
  uint8_t level = 0xEE;
  r.found = LookUp(stream.data(), static_cast<uint32_t>(stream.size()), key, &level, r.entry.data());
  r.level = level;
  return r;
}

TEST(RevocationTree, LookUpByLevelsAndLeaves) {
  const Entry a = MakeEntry(0x10), b = MakeEntry(0x80);
  TreeStream empty;

  TreeStream rootLeaf;
  rootLeaf.Node(false, false, &a);

  TreeStream leftLeafOnly;
  leftLeafOnly.Node(true, false);
  leftLeafOnly.Node(false, false, &a);

  // A node with an entry and a child is passed through; its entry is never returned.
  TreeStream entryWithChild;
  entryWithChild.Node(false, true, &b);
  entryWithChild.Node(false, false, &a);

  // A leaf without an entry ends the walk without a value.
  TreeStream bareLeaves;
  bareLeaves.Node(true, true);
  bareLeaves.Node(false, false);
  bareLeaves.Node(false, false, &b);

  TreeStream deepest;  // a leaf at depth 32: every key bit used
  deepest.LeftChain(32, &a);

  struct Case {
    const char* name;
    const TreeStream& stream;
    uint32_t key;
    int found;
    int level;
    const Entry* entry;
  };
  const Case cases[] = {
      {"empty stream", empty, 0, 0, 31, nullptr},
      {"root leaf", rootLeaf, 0, 1, 32, &a},
      {"root leaf, any key", rootLeaf, 0xFFFFFFFF, 1, 32, &a},
      {"left leaf, bit 31 clear", leftLeafOnly, 0x7FFFFFFF, 1, 31, &a},
      {"left leaf, bit 31 set", leftLeafOnly, 0x80000000, 0, 31, nullptr},
      {"entry and child", entryWithChild, 0x80000000, 1, 31, &a},
      {"entry and child, other side", entryWithChild, 0, 0, 31, nullptr},
      {"bare left leaf: one more step into nothing", bareLeaves, 0, 0, 30, nullptr},
      {"right leaf", bareLeaves, 0x80000000, 1, 31, &b},
      {"depth 32, key 0", deepest, 0, 1, 0, &a},
      {"depth 32, key 1", deepest, 1, 0, 0, nullptr},
  };
  for (const auto& c : cases) {
    LookUpResult r = Look(c.stream.bytes, c.key);
    EXPECT_EQ(r.found, c.found) << c.name;
    EXPECT_EQ(r.level, c.level) << c.name;
    if (c.entry) {
      EXPECT_EQ(r.entry, *c.entry) << c.name;
    }
  }
  EXPECT_EQ(rootLeaf.bytes.size(), 17u);
}

TEST(RevocationTree, AnEntryCutShortByTheStreamStaysZero) {
  TreeStream stream;
  stream.Node(false, false);
  stream.bytes[0] |= 4;  // entry bit set, no entry bytes follow
  LookUpResult r = Look(stream.bytes, 0);
  EXPECT_EQ(r.found, 1);
  EXPECT_EQ(r.level, 32);
  EXPECT_EQ(r.entry, Entry{});
}

TEST(RevocationTree, DeepStreamsAreReadWithoutDeepRecursion) {
  const Entry a = MakeEntry(1), b = MakeEntry(2);
  // A million nested left children: reading them one stack frame each would overflow.
  TreeStream hostile;
  hostile.LeftChain(1000000, &a);
  LookUpResult r = Look(hostile.bytes, 0);
  EXPECT_EQ(r.found, 0);
  EXPECT_EQ(r.level, 0) << "the walk stops once the key bits are used up";

  // What follows a subtree too deep to reach is still read at the right place.
  TreeStream deepLeftThenRight;
  deepLeftThenRight.Node(true, true);
  deepLeftThenRight.LeftChain(40, &a);
  deepLeftThenRight.Node(false, false, &b);
  r = Look(deepLeftThenRight.bytes, 0x80000000);
  EXPECT_EQ(r.found, 1);
  EXPECT_EQ(r.level, 31);
  EXPECT_EQ(r.entry, b);

  CKVLRevocationTree tree(hostile.bytes.data(), static_cast<uint32_t>(hostile.bytes.size()));
  size_t depth = 0;
  for (auto* node = tree.GetRoot(); node; node = node->GetLeftChild()) ++depth;
  EXPECT_EQ(depth, 33u);
}

TEST(CBitReader, ReadsBitsLowFirstAndBytesAtAnyBitPosition) {
  const uint8_t data[3] = {0b10101000, 0b00000101, 0xFF};
  CBitReader reader(data, 3);
  uint32_t bits[3];
  for (auto& bit : bits) ASSERT_EQ(reader.ReadBit(&bit), 1);
  EXPECT_EQ(bits[0] + bits[1] + bits[2], 0u);
  uint8_t out[2] = {};
  // Bits 3-7 of the first byte become bits 0-4, bits 0-2 of the next become bits 5-7.
  ASSERT_EQ(reader.ReadBytes(out, 1), 1);
  EXPECT_EQ(out[0], 0b10110101);
  // 13 bits are left: one whole byte, not two.
  EXPECT_EQ(reader.ReadBytes(out, 2), 0);
  EXPECT_EQ(out[1], 0) << "a refused read moves nothing";
  ASSERT_EQ(reader.ReadBytes(out, 1), 1);
  EXPECT_EQ(out[0], 0b11100000);
  EXPECT_EQ(reader.ReadBytes(out, 0), 1);
  uint32_t bit = 7;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(reader.ReadBit(&bit), 1);
  EXPECT_EQ(reader.ReadBit(&bit), 0);
  EXPECT_EQ(bit, 1u) << "a failed read leaves the result alone";
}

TEST(CKVLRevocationTreeNode, SettingAChildReplacesOnlyAnother) {
  const Entry a = MakeEntry(3);
  CKVLRevocationTreeNode parent(nullptr);
  EXPECT_EQ(parent.GetEntry(), nullptr);
  auto* child = new CKVLRevocationTreeNode(a.data());
  parent.SetLeftChild(child);
  parent.SetLeftChild(child);
  ASSERT_EQ(parent.GetLeftChild(), child);
  EXPECT_EQ(0, std::memcmp(child->GetEntry(), a.data(), 16));
  parent.SetLeftChild(new CKVLRevocationTreeNode(nullptr));
  EXPECT_NE(parent.GetLeftChild(), nullptr);
  EXPECT_EQ(parent.GetLeftChild()->GetEntry(), nullptr);
}

}  // namespace
