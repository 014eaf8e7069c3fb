/*
 * Checks composites, whose children are read back here from the shared CStructureTree. Volume
 * builds one small layout; the tests write it, move and insert structures or cut it, and then
 * compare child names, positions and chunk sizes. Add, InsertBefore and SplitAt change the tree
 * itself, so a move shows in NamesOf for the old parent as well as the new one.
 */
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/RecordingReceiver.h"
#include "support/RecordingSerialisationProgress.h"
#include "support/SizedStructure.h"
#include "udf/model/CFSStructureComposite.h"
#include "udf/model/CFSStructureCompositeP.h"
#include "udf/model/CFSStructurePad.h"
#include "udf/model/CStructureTree.h"
#include "udf/model/DistPadding.h"
#include "udf/model/IFSStructureVisitor.h"
#include "udf/partitions/IPartition.h"

namespace {

using udf::CFSStructureComposite;
using udf::IFSStructureUDF;

constexpr int64_t kBlock = 2048;

// A partition that is only carried along: composites never ask it anything.
class CarriedPartition : public udf::IPartition {
 public:
  uint32_t GetNumber() const override { return 0; }
  bool ContainsSector(const udf::SectorAddress&) const override { return false; }
  bool Contains(const udf::BlockAddress&) const override { return false; }
  udf::SectorAddress ToSector(const udf::BlockAddress&) const override {
    return udf::SectorAddress(0);
  }
  udf::BlockAddress ToBlock(const udf::SectorAddress&) const override {
    return udf::BlockAddress();
  }
  int64_t GetLength() const override { return 0; }
};

// A splittable structure that cannot give a tail.
class FailingSplit : public SizedStructure {
 public:
  using SizedStructure::SizedStructure;
  IFSStructureUDF* SplitAt(int64_t, const udf::IPositionManager&, int64_t) override {
    return nullptr;
  }
};

// Notes which Visit method Accept chose, which is how a structure's kind becomes visible.
class KindVisitor : public udf::IFSStructureVisitor {
 public:
  void Visit(IFSStructureUDF*) override { kinds.push_back("structure"); }
  void VisitCompositeP(udf::CFSStructureCompositeP*) override { kinds.push_back("partition"); }
  void VisitComposite(CFSStructureComposite*) override { kinds.push_back("named"); }
  std::vector<std::string> kinds;
};

// A null parent lists the top level. The tree hands out a raw iterator, which the unique_ptr here
// deletes.
std::vector<std::wstring> NamesOf(const udf::CStructureTree& tree, const IFSStructureUDF* parent) {
  std::vector<std::wstring> names;
  std::unique_ptr<udf::IStructureIterator> child(tree.GetChildren(parent));
  for (; child->IsValid(); child->Next()) names.push_back(child->Get()->GetName());
  return names;
}

// Catches std::runtime_error and what derives from it; another exception escapes and fails the
// test.
std::string FailureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::runtime_error& failure) {
    return failure.what();
  }
  return "no exception";
}

// Volume at block 16: X(10), A(100), Dir[B(50), D(30)], E(200).
class Volume {
 public:
  // Offsets that the tests rely on: X is at 0, A at 10, Dir at 110 with B at 110 and D at 160, and
  // E at 190; the total is 390.
  Volume() {
    tree.reparent(nullptr, volume, 16 * kBlock);
    volume->Add(x);
    volume->Add(a);
    volume->Add(dir);
    dir->Add(b);
    dir->Add(d);
    volume->Add(e);
  }

  CFSStructureComposite* Composite(const wchar_t* name) {
    return new CFSStructureComposite(&tree, name, &progress);
  }

  // progress and tree have to stay above the composites, since members are initialised in order of
  // declaration and the composites are built with both.
  RecordingSerialisationProgress progress;
  udf::CStructureTree tree{kBlock};
  CFSStructureComposite* volume = Composite(L"Volume");
  CFSStructureComposite* dir = Composite(L"Dir");
  SizedStructure* x = new SizedStructure(10, L"X");
  SizedStructure* a = new SizedStructure(100, L"A");
  SizedStructure* b = new SizedStructure(50, L"B");
  SizedStructure* d = new SizedStructure(30, L"D");
  SizedStructure* e = new SizedStructure(200, L"E");
};

class Composites : public ::testing::Test, protected Volume {};

TEST_F(Composites, AnEmptyCompositeHasNoSizeAndWritesNothing) {
  CFSStructureComposite* empty = Composite(L"Empty");
  RecordingReceiver receiver;
  EXPECT_TRUE(empty->IsEmpty());
  EXPECT_EQ(empty->GetSize(tree, kBlock), 0);
  EXPECT_TRUE(empty->Write(tree, receiver, kBlock));
  EXPECT_TRUE(receiver.chunks.empty());
  EXPECT_TRUE(progress.events.empty());
}

TEST_F(Composites, WriteWritesEveryChildInTreeOrderBetweenItsProgressCalls) {
  RecordingReceiver receiver;
  ASSERT_TRUE(volume->Write(tree, receiver, kBlock));
  // One chunk for each leaf; Dir sends none of its own and passes on those of B and D.
  EXPECT_EQ(receiver.chunks, (std::vector<int64_t>{10, 100, 50, 30, 200}));
  EXPECT_EQ(receiver.GetBuffer().size(), 390u);
  EXPECT_EQ(progress.events,
            (std::vector<std::wstring>{L"Begin X", L"End X", L"Begin A", L"End A", L"Begin Dir",
                                       L"Begin B", L"End B", L"Begin D", L"End D", L"End Dir",
                                       L"Begin E", L"End E"}));
}

TEST_F(Composites, AFailingChildFailsEveryCompositeAboveAndStopsTheWrite) {
  RecordingReceiver receiver(3);  // refuses D
  EXPECT_FALSE(volume->Write(tree, receiver, kBlock));
  // The refused 30 is still recorded, but the 200 of E is not attempted.
  EXPECT_EQ(receiver.chunks, (std::vector<int64_t>{10, 100, 50, 30}));
  EXPECT_EQ(progress.events.back(), L"Begin D");
  // X and A give two events each, then come Begin Dir, Begin B, End B and Begin D: eight. Neither
  // D nor the Dir above it gets its End.
  EXPECT_EQ(progress.events.size(), 8u);

  // A failure of the tree inside a child is a failed write too.
  SizedStructure outsider(1);
  // The pad measures from a structure that was not put into the tree.
  dir->Add(new udf::CFSStructurePad(new udf::DistPadding(&outsider, 10)));
  RecordingReceiver accepting;
  EXPECT_FALSE(volume->Write(tree, accepting, kBlock));
}

TEST_F(Composites, AddAppendsAndMovesAStructureAlreadyInTheTreeWithItsSubtree) {
  CFSStructureComposite* other = Composite(L"Other");
  tree.reparent(nullptr, other, 64 * kBlock);
  other->Add(new SizedStructure(5, L"F"));
  // dir already hangs under volume; Add takes it out there, so volume shrinks by 80 bytes to 310,
  // and B now starts after the 5 bytes of F.
  other->Add(dir);
  EXPECT_EQ(NamesOf(tree, other), (std::vector<std::wstring>{L"F", L"Dir"}));
  EXPECT_EQ(NamesOf(tree, dir), (std::vector<std::wstring>{L"B", L"D"}));
  EXPECT_EQ(NamesOf(tree, volume), (std::vector<std::wstring>{L"X", L"A", L"E"}));
  EXPECT_EQ(tree.GetPosition(b), 64 * kBlock + 5);
  EXPECT_EQ(volume->GetSize(tree, kBlock), 310);
}

TEST_F(Composites, InsertBeforeLinksInFrontOfTheIteratorsStructure) {
  volume->InsertBefore(volume->GetIterator(dir), new SizedStructure(7, L"Front of Dir"));
  volume->InsertBefore(volume->GetChildren(), new SizedStructure(1, L"First"));
  EXPECT_EQ(NamesOf(tree, volume),
            (std::vector<std::wstring>{L"First", L"X", L"A", L"Front of Dir", L"Dir", L"E"}));
  // First 1, X 10, A 100 and Front of Dir 7 make 118.
  EXPECT_EQ(tree.GetPosition(dir), 16 * kBlock + 118);

  auto* stray = new SizedStructure(1, L"Stray");
  // The inserts below fail without linking stray, so the test keeps it and has to free it.
  std::unique_ptr<SizedStructure> owned(stray);
  // B is a child of Dir, so its iterator names no child of volume; a null iterator fails in the
  // same way.
  EXPECT_EQ(FailureOf([&] { volume->InsertBefore(volume->GetIterator(b), stray); }),
            "could not find next child CStructureTree::insert()");
  EXPECT_EQ(FailureOf([&] { volume->InsertBefore(nullptr, stray); }),
            "could not find next child CStructureTree::insert()");
  // Unlike Add, InsertBefore does not move a structure that already hangs in the tree: B is
  // refused.
  EXPECT_EQ(FailureOf([&] { volume->InsertBefore(volume->GetIterator(a), b); }),
            "trying to create a cycle at CStructureTree::add()");
}

TEST_F(Composites, EachKindOfCompositeShowsItselfToTheVisitorAsItsKind) {
  auto partition = boost::make_shared<CarriedPartition>();
  auto* members = new udf::CFSStructureCompositeP(&tree, L"Members", partition.get(), &progress);
  EXPECT_EQ(members->GetPartition(), partition.get());
  members->Add(new SizedStructure(4));
  // The tails of both kinds of composite show themselves as plain structures, so a visitor cannot
  // tell by the kind what was cut.
  auto* tail = members->SplitAt(0, tree, kBlock);
  auto* plain = volume->SplitAt(0, tree, kBlock);

  KindVisitor visitor;
  for (IFSStructureUDF* structure : {static_cast<IFSStructureUDF*>(volume),
                                     static_cast<IFSStructureUDF*>(members), tail, plain}) {
    structure->Accept(visitor);
  }
  EXPECT_EQ(visitor.kinds,
            (std::vector<std::string>{"named", "partition", "structure", "structure"}));
}

TEST_F(Composites, SplitAtMovesTheChildrenFromTheOffsetOnIntoANewTopLevelComposite) {
  struct Case {
    const char* name;
    int64_t offset;
    std::vector<std::wstring> kept;
    std::vector<std::wstring> moved;
    std::vector<std::wstring> keptInDir;
    std::vector<std::wstring> movedOfDir;  // children of Dir's own tail, when Dir was cut
  };
  // Offset 50 falls inside A, which cannot be cut and moves whole. 170 falls inside D: Dir is cut,
  // B stays, and D moves whole into Dir's own tail, so the name Dir appears on both sides. 389 is
  // the last byte of E.
  const Case cases[] = {
      {"at the start", 0, {}, {L"X", L"A", L"Dir", L"E"}, {L"B", L"D"}, {}},
      {"inside an uncuttable child", 50, {L"X"}, {L"A", L"Dir", L"E"}, {L"B", L"D"}, {}},
      {"at the start of a child", 110, {L"X", L"A"}, {L"Dir", L"E"}, {L"B", L"D"}, {}},
      {"inside a nested composite", 170, {L"X", L"A", L"Dir"}, {L"Dir", L"E"}, {L"B"}, {L"D"}},
      {"inside the last child", 389, {L"X", L"A", L"Dir"}, {L"E"}, {L"B", L"D"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh layout for each row, since a split changes the tree.
    Volume layout;
    const size_t topLevel = NamesOf(layout.tree, nullptr).size();
    IFSStructureUDF* tail = layout.volume->SplitAt(c.offset, layout.tree, kBlock);
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(tail->GetName(), L"Volume");
    EXPECT_EQ(dynamic_cast<CFSStructureComposite*>(tail), nullptr);
    EXPECT_EQ(NamesOf(layout.tree, nullptr).size(), topLevel + 1);
    EXPECT_EQ(NamesOf(layout.tree, layout.volume), c.kept);
    EXPECT_EQ(NamesOf(layout.tree, tail), c.moved);
    EXPECT_EQ(NamesOf(layout.tree, layout.dir), c.keptInDir);
    if (!c.movedOfDir.empty()) {
      // Dir's tail is the first child of the new composite.
      std::unique_ptr<udf::IStructureIterator> dirTail(layout.tree.GetChildren(tail));
      EXPECT_EQ(NamesOf(layout.tree, dirTail->Get()), c.movedOfDir);
    }
  }
}

TEST_F(Composites, SplitAtOutsideTheCompositeOrWhereAChildCannotGiveATailGivesNothing) {
  // Offsets inside the composite run from 0 to 389.
  for (int64_t offset : {int64_t{-1}, int64_t{390}, int64_t{391}}) {
    EXPECT_EQ(volume->SplitAt(offset, tree, kBlock), nullptr) << offset;
  }
  EXPECT_EQ(Composite(L"Empty")->SplitAt(0, tree, kBlock), nullptr);

  dir->Add(new FailingSplit(20, L"F"));
  // Taken after the composites above were made, so the comparison shows what the failed split
  // alone leaves behind.
  const std::vector<std::wstring> topLevel = NamesOf(tree, nullptr);
  // Dir starts at 110 and F lies 80 bytes into it, so the offset is 10 bytes into F. The null that
  // F gives comes back through Dir and volume, and no child of Dir may have moved by then.
  EXPECT_EQ(volume->SplitAt(110 + 90, tree, kBlock), nullptr);
  EXPECT_EQ(NamesOf(tree, nullptr), topLevel);  // no empty composite left behind
  EXPECT_EQ(NamesOf(tree, dir), (std::vector<std::wstring>{L"B", L"D", L"F"}));
}

}  // namespace
