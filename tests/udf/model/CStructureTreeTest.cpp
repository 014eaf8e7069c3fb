/*
 * Builds small trees of structures, changes them and checks that positions, sizes, child order and
 * lookups come out as the links demand. Children lie end to end from where their parent begins,
 * while top-level structures keep a position of their own. Several tests read positions first so
 * that cached values exist, then call insert, reparent, erase or InvalidateAt and read again,
 * which would show a value left stale. The tree owns what is added to it, and leaves given a list
 * write their ids to it on deletion, which shows what was deleted and in which order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/AlignPadding.h"
#include "support/NullSerialisationProgress.h"
#include "support/OffsetPartition.h"
#include "support/SizedStructure.h"
#include "udf/model/CFSStructureComposite.h"
#include "udf/model/CStructureTree.h"
#include "udf/model/EraseStructure.h"

namespace {

using udf::CFSStructureComposite;
using udf::IFSStructureUDF;
using udf::IStructureIterator;

constexpr int64_t kBlock = 2048;

// A structure that is not derived from the common base, to see whether the tree asks it
// anything.
class SpyStructure : public IFSStructureUDF {
 public:
  std::wstring GetName() const override { return L"Spy"; }
  std::wstring GetOrigin() const override { return L""; }
  // Counts the query, so a lookup that merely compares the pointer leaves idQueries at 0.
  uint64_t GetId() const override {
    ++idQueries;
    return ~0ull;
  }
  int64_t GetSize(const udf::IPositionManager&, int64_t) const override { return 1; }
  bool Write(const udf::IPositionManager&, udf::IDataReceiver&, int64_t) override { return true; }
  bool WritePart(int64_t, int64_t, const udf::IPositionManager&, udf::IDataReceiver&,
                 int64_t) override {
    return true;
  }
  IFSStructureUDF* SplitAt(int64_t, const udf::IPositionManager&, int64_t) override { return this; }
  void Accept(udf::IFSStructureVisitor&) override {}

  // Mutable because GetId() is const and still has to count.
  mutable int idQueries = 0;
};

// Turns the outcome of an action into text, so that one table of expected texts can be compared
// with it. Only the message of a std::runtime_error is passed on; another exception type or none
// gives a fixed phrase that matches no expected text and so fails the comparison.
std::string FailureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::runtime_error& failure) {
    return failure.what();
  } catch (...) {
    return "another exception";
  }
  return "no exception";
}

// Lists the children in link order; a null parent stands for the top level. GetChildren hands over
// an iterator that the caller has to delete, hence the unique_ptr.
std::vector<IFSStructureUDF*> Children(const udf::CStructureTree& tree,
                                       const IFSStructureUDF* parent) {
  std::vector<IFSStructureUDF*> children;
  std::unique_ptr<IStructureIterator> child(tree.GetChildren(parent));
  for (; child->IsValid(); child->Next()) children.push_back(child->Get());
  return children;
}

// A tree with the helpers that build it the way the creator does.
class Layout {
 public:
  // Links a new leaf behind the present last child of the parent, or at position 0 of the top
  // level if the parent is null. The tree owns the leaf, so the returned pointer is good only
  // until the leaf is erased or the tree goes.
  SizedStructure* Leaf(const IFSStructureUDF* parent, int64_t size, const wchar_t* name = L"Leaf") {
    auto* leaf = new SizedStructure(size, name, &deletions);
    tree.add(parent, leaf, 0);
    return leaf;
  }
  // Composites register at the top level at 0 and are moved to where they belong.
  CFSStructureComposite* Composite(const IFSStructureUDF* parent, const wchar_t* name) {
    // The constructor has already linked the composite into the tree, so it is moved with reparent
    // below. A call of add would be refused, as it is for a structure that the tree already holds.
    auto* composite = new CFSStructureComposite(&tree, name, &progress);
    if (parent) tree.reparent(parent, composite, 0);
    return composite;
  }
  // Takes a block number, not a byte position: block 16 becomes 16 * 2048 = 32768. Block 0 would
  // leave a top-level structure where it is, since reparent reads 0 there as keeping the position.
  void Place(const IFSStructureUDF* structure, int64_t block) {
    tree.reparent(nullptr, structure, block * kBlock);
  }

  std::vector<uint64_t> deletions;  // outlives the tree, which fills it when it goes
  // Composites are given its address, so it is declared before the tree as well and is destroyed
  // after it.
  NullSerialisationProgress progress;
  udf::CStructureTree tree{kBlock};
};

class StructureTree : public ::testing::Test, protected Layout {};

// Volume (top level at block 16): A(100), Dir[B(50), D(30)], E(200).
class Nested : public Layout {
 public:
  // The order of the calls is the order of the siblings: dir has to be linked after a and before e
  // to lie between them. The leaves b and d can follow at once, because dir is already in its
  // place under the volume.
  Nested() {
    volume = Composite(nullptr, L"Volume");
    Place(volume, 16);
    a = Leaf(volume, 100, L"A");
    dir = Composite(volume, L"Dir");
    b = Leaf(dir, 50, L"B");
    d = Leaf(dir, 30, L"D");
    e = Leaf(volume, 200, L"E");
  }

  struct Expected {
    const IFSStructureUDF* structure;
    int64_t position;
    int64_t size;
  };
  // Asks for the position and the size of each entry in the order given. Besides checking, this
  // leaves the tree with cached values, which is why tests call it before they change something.
  void ExpectLayout(const std::vector<Expected>& expected) {
    for (const Expected& entry : expected) {
      SCOPED_TRACE(entry.structure->GetName());
      EXPECT_EQ(tree.GetPosition(entry.structure), entry.position);
      EXPECT_EQ(tree.GetSize(entry.structure), entry.size);
    }
  }

  CFSStructureComposite* volume = nullptr;
  CFSStructureComposite* dir = nullptr;
  SizedStructure *a = nullptr, *b = nullptr, *d = nullptr, *e = nullptr;
};

class NestedLayout : public ::testing::Test, protected Nested {};

// A position is the start of the parent plus the sizes of the earlier siblings. D lies at 32768 +
// 100 + 50 = 32918 and E at 32768 + 100 + 80 = 32948; the volume's size is 100 + 80 + 200 = 380.
TEST_F(NestedLayout, EveryStructureLiesBehindItsEarlierSiblingsInsideItsParent) {
  ExpectLayout({{volume, 32768, 380},
                {a, 32768, 100},
                {dir, 32868, 80},
                {b, 32868, 50},
                {d, 32918, 30},
                {e, 32948, 200}});
  EXPECT_EQ(volume->GetSize(tree, kBlock), 380);
  EXPECT_EQ(Composite(nullptr, L"Empty")->GetSize(tree, kBlock), 0);
}

// A changed size must shift the later siblings, what lies inside them and the sizes of the parents
// above. When A grows from 100 to 1000, Dir, B, D and E each move by 900, so Dir goes from 32868
// to 33768, and the volume grows from 380 to 1280.
TEST(StructureTreeInvalidation, InvalidatingAChangedSizeMovesWhatFollowsIt) {
  struct Case {
    const char* name;
    // A pointer to member, because the table names a leaf before any layout exists; each case then
    // picks that leaf from its own fresh Nested.
    SizedStructure* Nested::*changed;
    int64_t newSize;
    std::vector<int64_t> positionsOfDirBDE;
    int64_t volumeSize;
  };
  const Case cases[] = {
      {"first child grows", &Nested::a, 1000, {33768, 33768, 33818, 33848}, 1280},
      {"nested first child shrinks to nothing", &Nested::b, 0, {32868, 32868, 32868, 32898}, 330},
      {"nested last child grows", &Nested::d, 130, {32868, 32868, 32918, 33048}, 480},
      {"last top-level child grows", &Nested::e, 5000, {32868, 32868, 32918, 32948}, 5180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Nested layout;
    layout.ExpectLayout({{layout.e, 32948, 200}});  // fills the caches

    SizedStructure* changed = layout.*c.changed;
    changed->SetSize(c.newSize);
    // The leaf was built without a reference to the tree, so the tree has to be told that its size
    // is different now.
    layout.tree.InvalidateAt(changed);
    const std::vector<int64_t> positions = {
        layout.tree.GetPosition(layout.dir), layout.tree.GetPosition(layout.b),
        layout.tree.GetPosition(layout.d), layout.tree.GetPosition(layout.e)};
    EXPECT_EQ(positions, c.positionsOfDirBDE);
    EXPECT_EQ(layout.tree.GetSize(layout.volume), c.volumeSize);
    // The volume's start is its own placed position and does not depend on what its children
    // measure.
    EXPECT_EQ(layout.tree.GetPosition(layout.volume), 32768);
  }
}

// The size of a padding depends on where it lies. With the region at 0 the leaf ends at 100, the
// padding fills up to 2048 with 1948 bytes, and the region measures 100 + 1948 + 10 = 2058.
TEST_F(StructureTree, APaddingFollowsTheNewPositionOfThePlacedCompositeItLiesIn) {
  CFSStructureComposite* region = Composite(nullptr, L"Region");
  Leaf(region, 100);
  auto* pad = new AlignPadding(kBlock);
  tree.add(region, pad, 0);
  SizedStructure* aligned = Leaf(region, 10);
  EXPECT_EQ(tree.GetPosition(aligned), 2048);
  EXPECT_EQ(tree.GetSize(region), 2058);

  // Moving the region must renew sizes inside it, not just positions: the leaf now ends at 3100,
  // the next multiple of 2048 is 4096, so the padding shrinks to 996 and the region to 100 + 996 +
  // 10 = 1106.
  tree.reparent(nullptr, region, 3000);
  EXPECT_EQ(tree.GetSize(pad), 996);
  EXPECT_EQ(tree.GetPosition(aligned), 4096);
  EXPECT_EQ(tree.GetSize(region), 1106);
}

TEST_F(NestedLayout, AStructureMovedToTheTopLevelLiesWhereItIsPlaced) {
  ExpectLayout({{e, 32948, 200}});
  tree.reparent(nullptr, b, 65536);
  EXPECT_EQ(tree.GetPosition(b), 65536);
  // For a structure that comes out of a composite, 0 is a real position and not a request to keep
  // the old one. Dir has lost both children by now, so its size is 0 and E moves up to 32768 + 100
  // = 32868.
  tree.reparent(nullptr, d, 0);
  EXPECT_EQ(tree.GetPosition(d), 0);
  EXPECT_EQ(tree.GetSize(dir), 0);
  EXPECT_EQ(tree.GetPosition(e), 32868);
}

// This holds for a structure that is already at the top level: one placed at 4096 and moved with 0
// stays at 4096, while 8192 takes it there. The lookup by position has to follow, so it is checked
// beside GetPosition.
TEST_F(StructureTree, ReparentAtTheTopLevelKeepsThePositionForZeroAndTakesAnyOther) {
  struct Case {
    int64_t placedAt;
    int64_t movedWith;
    int64_t expected;
  };
  for (const Case& c : {Case{4096, 0, 4096}, Case{4096, 8192, 8192}, Case{0, 2048, 2048}}) {
    SizedStructure* leaf = Leaf(nullptr, 10);
    tree.reparent(nullptr, leaf, c.placedAt);
    tree.reparent(nullptr, leaf, c.movedWith);
    EXPECT_EQ(tree.GetPosition(leaf), c.expected) << c.placedAt << " moved with " << c.movedWith;
    EXPECT_EQ(tree.GetStructureAt(c.expected), leaf);
    // Empties the top level again, so that the next case starts with its own leaf alone.
    tree.erase(leaf);
  }
}

// Inside a composite the position passed to add has no effect. The second directory lies behind E
// at 32768 + 380 = 33148, and its first child begins there too, despite the 12345.
TEST_F(NestedLayout, AFirstChildBeginsAtItsParentWhateverPositionItWasGiven) {
  CFSStructureComposite* empty = Composite(volume, L"Second dir");
  SizedStructure* first = new SizedStructure(10);
  tree.add(empty, first, 12345);
  EXPECT_EQ(tree.GetPosition(first), tree.GetPosition(empty));
}

// Linking in front must also move what follows: Middle takes 32868 and pushes Dir to 32871, Front
// takes that place and pushes B to 32871 + 7 = 32878, and E ends up at 32871 + 87 = 32958.
TEST_F(NestedLayout, InsertLinksInFrontOfTheNextChild) {
  auto* front = new SizedStructure(7, L"Front");
  tree.insert(dir, front, b, 0);
  auto* middle = new SizedStructure(3, L"Middle");
  tree.insert(volume, middle, dir, 0);
  EXPECT_EQ(Children(tree, dir), (std::vector<IFSStructureUDF*>{front, b, d}));
  EXPECT_EQ(Children(tree, volume), (std::vector<IFSStructureUDF*>{a, middle, dir, e}));
  ExpectLayout({{middle, 32868, 3},
                {dir, 32871, 87},
                {front, 32871, 7},
                {b, 32878, 50},
                {d, 32928, 30},
                {e, 32958, 200}});

  // At the top level insert settles the order of the links, while the volume keeps its own
  // position. The header's 16 blocks run from 0 to 32767 and end just where the volume begins.
  auto* header = new SizedStructure(16 * kBlock, L"Header");
  tree.insert(nullptr, header, volume, 0);
  EXPECT_EQ(Children(tree, nullptr).front(), header);
  EXPECT_EQ(tree.GetPosition(volume), 32768);
  EXPECT_EQ(tree.GetStructureAt(100), header);
}

// The whole subtree moves with Dir. Other begins at 100 * 2048 = 204800 and has a leaf of 1000, so
// Dir and B come to 205800 and D to 205850. The volume loses 80 bytes, and E closes up from 32948
// to 32868.
TEST_F(NestedLayout, ReparentMovesASubtreeAndClosesTheGapItLeaves) {
  ExpectLayout({{e, 32948, 200}});
  CFSStructureComposite* other = Composite(nullptr, L"Other");
  Place(other, 100);
  Leaf(other, 1000);
  tree.reparent(other, dir, 0);
  ExpectLayout({{e, 32868, 200},
                {volume, 32768, 300},
                {dir, 205800, 80},
                {b, 205800, 50},
                {d, 205850, 30},
                {other, 204800, 1080}});

  other->Add(e);  // a structure already in the tree moves to the end of the composite
  EXPECT_EQ(Children(tree, other).back(), e);
  EXPECT_EQ(tree.GetPosition(e), 205880);
}

TEST_F(NestedLayout, EraseDeletesTheSubtreeAndTheNextSiblingTakesTheFreedPlace) {
  // The ids are copied before the erase, as b and d are gone afterwards. Dir is missing from the
  // list because a composite gets no deletions list.
  const std::vector<uint64_t> removed = {b->GetId(), d->GetId()};
  ExpectLayout({{e, 32948, 200}});
  tree.erase(dir);
  EXPECT_EQ(deletions, removed);
  EXPECT_EQ(Children(tree, volume), (std::vector<IFSStructureUDF*>{a, e}));
  EXPECT_EQ(tree.GetPosition(e), 32868);

  // With Dir already gone, taking A makes E the first child, so it begins where the volume does.
  tree.erase(a);
  EXPECT_EQ(tree.GetPosition(e), 32768);
  EXPECT_EQ(tree.GetSize(volume), 200);
}

// The last child is found through the first: taking the last one, or the only one, must leave
// the next append and the parent's size right.
TEST_F(NestedLayout, TakingTheLastChildLeavesTheNextAppendBehindTheNewLastOne) {
  // The next leaf has to link behind Dir and take the place E had, 32768 + 100 + 80 = 32948.
  tree.erase(e);
  EXPECT_EQ(tree.GetSize(volume), 180);
  SizedStructure* f = Leaf(volume, 9, L"F");
  EXPECT_EQ(Children(tree, volume), (std::vector<IFSStructureUDF*>{a, dir, f}));
  ExpectLayout({{f, 32948, 9}, {volume, 32768, 189}});

  // Taking D leaves B as first and last child at once, and taking B empties Dir. G must then
  // become a first child again and H must follow it; F, behind Dir, comes to 32868 + 9 = 32877.
  tree.erase(d);
  tree.erase(b);
  EXPECT_EQ(tree.GetSize(dir), 0);
  SizedStructure* g = Leaf(dir, 4, L"G");
  SizedStructure* h = Leaf(dir, 5, L"H");
  EXPECT_EQ(Children(tree, dir), (std::vector<IFSStructureUDF*>{g, h}));
  ExpectLayout({{g, 32868, 4}, {h, 32872, 5}, {dir, 32868, 9}, {f, 32877, 9}});
}

// Unlike the children of a composite, top-level structures do not close up when an earlier one
// goes.
TEST_F(StructureTree, ErasingTheFirstTopLevelStructureMovesNoOther) {
  SizedStructure* first = Leaf(nullptr, 100);
  SizedStructure* second = Leaf(nullptr, 100);
  tree.reparent(nullptr, second, 4096);
  tree.erase(first);
  EXPECT_EQ(tree.GetPosition(second), 4096);
}

// Top-level structures that begin at one position are told apart by identity alone: taking
// one away, by erasing or by moving it into a composite, must leave the others where they are
// found.
TEST_F(StructureTree, TakingOneOfSeveralTopLevelStructuresAtAPositionLeavesTheOthersFound) {
  SizedStructure* front = Leaf(nullptr, 0, L"Front");
  SizedStructure* middle = Leaf(nullptr, 0, L"Middle");
  SizedStructure* back = Leaf(nullptr, kBlock, L"Back");
  // Two structures of size 0 and one of a block now begin together at 4 * 2048 = 8192, so neither
  // position nor order of size can single out the one to take away.
  for (SizedStructure* structure : {front, middle, back}) Place(structure, 4);
  CFSStructureComposite* holder = Composite(nullptr, L"Holder");
  Place(holder, 100);

  // Dropping a neighbour's entry by mistake would show in the next answers: Back must still be
  // found, then Front once Back has moved, and nothing after Front is erased too.
  tree.erase(middle);
  EXPECT_EQ(tree.GetStructureAt(4 * kBlock), back);
  tree.reparent(holder, back, 0);
  EXPECT_EQ(tree.GetStructureAt(4 * kBlock), front);
  EXPECT_EQ(tree.GetPosition(back), 100 * kBlock);
  tree.erase(front);
  EXPECT_EQ(tree.GetStructureAt(4 * kBlock), nullptr);
  // Coming back to the top level has to make Back known to the lookup by position again.
  tree.reparent(nullptr, back, 4 * kBlock);
  EXPECT_EQ(tree.GetStructureAt(4 * kBlock), back);
}

// The first call sets the caller's pointer to null, so the second one passes null; the count
// staying at 1 shows that it deleted nothing more.
TEST_F(StructureTree, EraseStructureForgetsThePointerAndLeavesNullAlone) {
  SizedStructure* leaf = Leaf(nullptr, 1);
  udf::EraseStructure(tree, leaf);
  EXPECT_EQ(leaf, nullptr);
  EXPECT_EQ(deletions.size(), 1u);
  udf::EraseStructure(tree, leaf);
  EXPECT_EQ(deletions.size(), 1u);
}

// The structures are added in another order than they were created in, and first even lies inside
// third. Neither the order of adding nor the nesting would therefore give the expected list.
TEST(StructureTreeLifetime, TheDestructorDeletesStructuresInTheOrderTheyWereCreated) {
  std::vector<uint64_t> deletions;
  auto* first = new SizedStructure(1, L"first", &deletions);
  auto* second = new SizedStructure(1, L"second", &deletions);
  auto* third = new SizedStructure(1, L"third", &deletions);
  const std::vector<uint64_t> creationOrder = {first->GetId(), second->GetId(), third->GetId()};
  {
    // The inner scope ends the tree while deletions is still alive, so the list can be read
    // afterwards.
    udf::CStructureTree tree(kBlock);
    tree.add(nullptr, third, 0);
    tree.add(third, first, 0);
    tree.add(nullptr, second, 4096);
  }
  EXPECT_EQ(deletions, creationOrder);
}

// Tells how many structures were deleted before it went.
class WatchedPartition : public OffsetPartition {
 public:
  WatchedPartition(const std::vector<uint64_t>* deletions, int* deletedBeforeIt)
      : OffsetPartition(0, 0, 100), m_deletions(deletions), m_deletedBeforeIt(deletedBeforeIt) {}
  // The count has to leave through a pointer, because the partition no longer exists when the test
  // looks at it.
  ~WatchedPartition() override { *m_deletedBeforeIt = static_cast<int>(m_deletions->size()); }

 private:
  const std::vector<uint64_t>* m_deletions;
  int* m_deletedBeforeIt;
};

// Structures name their partition without owning it, so a structure that is deleted must
// still find it: the tree lets its partitions go only after the last structure.
TEST(StructureTreeLifetime, KeptPartitionsOutliveEveryStructure) {
  std::vector<uint64_t> deletions;
  // Starts at -1 so that a partition that is never destroyed can be told from one that went first,
  // which would give 0.
  int deletedBeforePartition = -1;
  {
    udf::CStructureTree tree(kBlock);
    tree.KeepPartition(std::make_unique<WatchedPartition>(&deletions, &deletedBeforePartition));
    tree.add(nullptr, new SizedStructure(1, L"first", &deletions), 0);
    tree.add(nullptr, new SizedStructure(1, L"second", &deletions), 1);
  }
  EXPECT_EQ(deletedBeforePartition, 2);
}

TEST_F(NestedLayout, IteratorsWalkTheChildrenOfTheirParentOnly) {
  std::unique_ptr<IStructureIterator> atB(tree.GetIterator(dir, b));
  ASSERT_TRUE(atB->IsValid());
  // A clone has a cursor of its own: it stays at B while the iterator it came from moves on to D
  // and then past the end, where Get() answers null.
  std::unique_ptr<IStructureIterator> copy(atB->Clone());
  atB->Next();
  EXPECT_EQ(atB->Get(), d);
  EXPECT_EQ(copy->Get(), b);
  atB->Next();
  EXPECT_FALSE(atB->IsValid());
  EXPECT_EQ(atB->Get(), nullptr);

  SizedStructure outsider(1);
  // A structure that is not a direct child of the parent named gives an invalid iterator, not an
  // exception. B is a grandchild of the volume, so that pair fails as well. Even an unknown parent
  // is accepted here, whereas GetChildren throws for it.
  for (auto [parent, structure] :
       {std::pair<const IFSStructureUDF*, const IFSStructureUDF*>{volume, b},
        {nullptr, b},
        {dir, &outsider},
        {&outsider, b}}) {
    EXPECT_FALSE(
        std::unique_ptr<IStructureIterator>(tree.GetIterator(parent, structure))->IsValid());
  }
  EXPECT_TRUE(std::unique_ptr<IStructureIterator>(tree.GetIterator(nullptr, volume))->IsValid());
  EXPECT_TRUE(tree.Check());
}

// Header at 0, the trailer placed before the data, the data composite registered at 0 and
// placed afterwards, and an empty composite left behind at 0.
class OutOfOrderLayout : public StructureTree {
 protected:
  // The resulting layout is Header from 0 to 32767, Data with three blocks from 32768 to 38911,
  // and Trailer at 512 * 2048 = 1048576. Data gets its children before its place, so their
  // positions have to follow the move.
  OutOfOrderLayout() {
    header = Leaf(nullptr, 16 * kBlock, L"Header");
    data = Composite(nullptr, L"Data");
    first = Leaf(data, kBlock, L"First");
    second = Leaf(data, kBlock, L"Second");
    third = Leaf(data, kBlock, L"Third");
    trailer = Leaf(nullptr, kBlock, L"Trailer");
    Place(trailer, 512);
    Place(data, 16);
    Composite(nullptr, L"Left behind");
  }

  SizedStructure *header = nullptr, *first = nullptr, *second = nullptr, *third = nullptr,
                 *trailer = nullptr;
  CFSStructureComposite* data = nullptr;
};

// Only where a structure begins counts here, not where it ends: 40000 lies behind the last byte of
// Data, 38911, and still gives Data, up to the byte before Trailer.
TEST_F(OutOfOrderLayout, TheTopLevelStructureAtAPositionIsTheLastThatBeginsAtOrBeforeIt) {
  const std::pair<int64_t, const IFSStructureUDF*> cases[] = {
      {-1, nullptr},           {0, header},          {32767, header},
      {32768, data},           {40000, data},        {512 * kBlock - 1, data},
      {512 * kBlock, trailer}, {2'000'000, trailer},
  };
  for (auto [position, expected] : cases) {
    EXPECT_EQ(tree.GetStructureAt(position), expected) << position;
  }
  EXPECT_EQ(udf::CStructureTree(kBlock).GetStructureAt(0), nullptr);
}

// Here a structure has to cover the position. First starts at 32768, Second at 34816 and Third at
// 36864; 38912 is the first byte behind Data and gives null, although Data is the last structure
// that begins before it.
TEST_F(OutOfOrderLayout, TheDeepestStructureCoveringAPositionIsFoundWithOrWithoutTheHint) {
  const std::pair<int64_t, const IFSStructureUDF*> cases[] = {
      {0, header},           {32767, header},         {32768, first},
      {32768 + 2047, first}, {32768 + 2048, second},  {38911, third},
      {38912, nullptr},      {512 * kBlock, trailer}, {-1, nullptr},
  };
  const IFSStructureUDF* previous = nullptr;
  for (bool withHint : {false, true}) {
    for (auto [position, expected] : cases) {
      // In the second round the hint is the answer to the previous position, which often does not
      // cover the new one, as in the step from Third to 38912. The answers must be the same as
      // without it.
      const IFSStructureUDF* found = tree.FindStructureAt(position, withHint ? previous : nullptr);
      EXPECT_EQ(found, expected) << position << (withHint ? " with hint" : "");
      previous = found;
    }
  }
}

TEST_F(OutOfOrderLayout, AStructureOfSizeZeroCoversNothing) {
  auto* empty = new SizedStructure(0, L"Nothing");
  // The empty structure and Second both begin at 34816, but only Second contains a byte there, so
  // the search has to pass over the empty one.
  tree.insert(data, empty, second, 0);
  EXPECT_EQ(tree.FindStructureAt(32768 + 2048, nullptr), second);
}

TEST_F(OutOfOrderLayout, OnlyTheTreesOwnLastAnswerIsTakenAsAHint) {
  // The spy was never added, so the tree must ignore it without calling it; the count of id
  // queries proves that.
  SpyStructure spy;
  EXPECT_EQ(tree.FindStructureAt(32768, &spy), first);
  EXPECT_EQ(spy.idQueries, 0);

  udf::CStructureTree other(kBlock);
  // Its 64 blocks cover position 34816 in the other tree. Taken as a hint unchecked, it could be
  // returned in place of Second.
  auto* foreign = new SizedStructure(64 * kBlock);
  other.add(nullptr, foreign, 0);
  EXPECT_EQ(other.FindStructureAt(0, nullptr), foreign);
  EXPECT_EQ(tree.FindStructureAt(34816, foreign), second);

  // The last answer is forgotten with its structure; its stale address is only compared.
  const IFSStructureUDF* gone = tree.FindStructureAt(36864, second);
  tree.erase(third);
  // Data now has two blocks and ends at 36864, so nothing covers that position any more.
  EXPECT_EQ(tree.FindStructureAt(36864, gone), nullptr);
  EXPECT_EQ(tree.FindStructureAt(32768, gone), first);
}

TEST_F(StructureTree, LookUpsInALargeCompositeFollowChangesOfItsChildren) {
  CFSStructureComposite* region = Composite(nullptr, L"Region");
  Place(region, 1);
  std::vector<SizedStructure*> leaves;
  // The sizes run from 1 to 50 in a mixed order, for example 1, 38 and 25 for the first three.
  // None is 0, so each leaf covers at least one byte and can be found.
  for (int i = 0; i < 100; ++i) leaves.push_back(Leaf(region, 1 + (i * 37) % 50));

  auto expectEveryLeafFound = [&] {
    std::vector<size_t> order(leaves.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // The fixed seed keeps the order the same from run to run, and the shuffling makes the lookups
    // jump about rather than go from neighbour to neighbour.
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (size_t i : order) {
      const int64_t start = tree.GetPosition(leaves[i]);
      // The last byte covered, where a lookup that is off by one would give the next leaf.
      const int64_t last = start + tree.GetSize(leaves[i]) - 1;
      EXPECT_EQ(tree.FindStructureAt(start, nullptr), leaves[i]) << i;
      EXPECT_EQ(tree.FindStructureAt(last, nullptr), leaves[i]) << i;
    }
  };
  expectEveryLeafFound();

  auto* inserted = new SizedStructure(500);
  tree.insert(region, inserted, leaves[50], 0);
  // The vector mirrors the child order, and the lambda holds it by reference, so the second check
  // sees the changes. Leaf 10 grows from 21 to 3000 bytes and moves all that follows by 2979.
  leaves.insert(leaves.begin() + 50, inserted);
  leaves[10]->SetSize(3000);
  tree.InvalidateAt(leaves[10]);
  tree.erase(leaves[90]);
  leaves.erase(leaves.begin() + 90);
  expectEveryLeafFound();
}

TEST_F(NestedLayout, FailuresCarryTheirTextsAndARefusedMoveChangesNothing) {
  SizedStructure outsider(1);
  auto* newcomer = new SizedStructure(1);
  // Each add or insert of the newcomer below has to fail, and a refused structure stays with the
  // caller. Were one accepted, both this pointer and the tree would delete it.
  std::unique_ptr<SizedStructure> owned(newcomer);
  const char* notFound = "IFSStructureUDF not found at CStructureTree::GetPosition()";
  const char* cycle = "trying to create a cycle at CStructureTree::add()";
  const char* noNext = "could not find next child CStructureTree::insert()";
  const char* noParent = "parent IFSStructureUDF not found at get_parent_node()";
  // The calls run only in the loop below. E is in the tree but is no child of Dir, so it is
  // refused as the next child just like an outsider. The text about a cycle also answers adding a
  // structure that the tree already holds.
  const std::pair<std::function<void()>, std::string> cases[] = {
      {[&] { tree.GetPosition(&outsider); }, notFound},
      {[&] { tree.GetSize(&outsider); }, notFound},
      {[&] { tree.InvalidateAt(&outsider); },
       "IFSStructureUDF not found at CStructureTree::InvalidateAt()"},
      {[&] { tree.add(dir, b, 0); }, cycle},
      {[&] { tree.insert(dir, b, d, 0); }, cycle},
      {[&] { tree.insert(dir, newcomer, &outsider, 0); }, noNext},
      {[&] { tree.insert(dir, newcomer, e, 0); }, noNext},
      {[&] { tree.reparent(dir, &outsider, 0); }, "fs not found at CStructureTree::reparent()"},
      {[&] { tree.reparent(b, volume, 0); }, cycle},
      {[&] { tree.reparent(dir, dir, 0); }, cycle},
      {[&] { tree.erase(&outsider); }, "fs not found at CStructureTree::erase()"},
      {[&] { tree.add(&outsider, newcomer, 0); }, noParent},
      {[&] { tree.insert(&outsider, newcomer, b, 0); }, noParent},
      {[&] { tree.reparent(&outsider, b, 0); }, noParent},
      {[&] { tree.GetChildren(&outsider); }, noParent},
  };
  for (const auto& [action, text] : cases) EXPECT_EQ(FailureOf(action), text);

  // Checked apart from the table, because std::invalid_argument is not a std::runtime_error and
  // FailureOf would not pass on its text.
  EXPECT_THROW(tree.add(dir, nullptr, 0), std::invalid_argument);
  EXPECT_FALSE(tree.Contains(newcomer));
  EXPECT_EQ(Children(tree, dir), (std::vector<IFSStructureUDF*>{b, d}));
  EXPECT_EQ(Children(tree, volume), (std::vector<IFSStructureUDF*>{a, dir, e}));
  ExpectLayout({{b, 32868, 50}, {d, 32918, 30}, {e, 32948, 200}, {volume, 32768, 380}});
}

}  // namespace
