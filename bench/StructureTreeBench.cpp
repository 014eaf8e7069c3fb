// The structure tree at the sizes of real volumes: a compilation of n structures is built the
// way the creator and the composer build it, then every structure's position is asked once,
// as the transfer items do when they write. The cost per structure must not grow with n.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "udf/model/CFSStructureComposite.h"
#include "udf/model/CStructureTree.h"
#include "udf/model/IPositionManager.h"
#include "udf/transfer/ISerialisationProgress.h"

namespace {

constexpr int64_t kBlock = 2048;
constexpr int kFilesPerFolder = 20;
constexpr int kFoldersPerGroup = 10;

class Leaf : public udf::CFSStructureUDF {
 public:
  Leaf(std::wstring name, int64_t size) : CFSStructureUDF(std::move(name)), m_size(size) {}
  int64_t GetSize(const udf::IPositionManager&, int64_t) const override { return m_size; }
  bool Write(const udf::IPositionManager&, udf::IDataReceiver&, int64_t) override { return true; }

 private:
  int64_t m_size;
};

// Aligns the next structure to a block, so sizes depend on positions as they do in images.
class BlockPadding : public udf::CFSStructureUDF {
 public:
  BlockPadding() : CFSStructureUDF(L"Padding") {}
  int64_t GetSize(const udf::IPositionManager& pm, int64_t blockSize) const override {
    const int64_t remainder = pm.GetPosition(this) % blockSize;
    return remainder == 0 ? 0 : blockSize - remainder;
  }
  bool Write(const udf::IPositionManager&, udf::IDataReceiver&, int64_t) override { return true; }
};

class NoProgress : public udf::ISerialisationProgress {
 public:
  void BeginStructure(const udf::IFSStructureUDF*) override {}
  void EndStructure(const udf::IFSStructureUDF*) override {}
  void SuppressOn() override {}
  void SuppressOff() override {}
  void SuppressOn2() override {}
  void SuppressOff2() override {}
};

NoProgress g_progress;

using Group = udf::CFSStructureComposite;

class Volume {
 public:
  // About count structures: a header and a trailer at the top level, the trailer placed before
  // the data; a partition of groups of folders, each folder holding its entry, a composite of
  // identifiers (parent and one per file) and per file an entry, the file's data and a padding
  // to the next block. Composites register at the top level and are moved into their parent.
  explicit Volume(int64_t count) {
    m_tree.add(nullptr, Counted(new Leaf(L"Volume Recognition Sequence", 16 * kBlock)), 0);
    m_tree.add(nullptr, Counted(new Leaf(L"Trailer", 256 * kBlock)), int64_t{1} << 40);
    auto* partition = Counted(new Group(&m_tree, L"Partition", &g_progress));
    std::mt19937 random(42);
    std::uniform_int_distribution<int64_t> fileSize(1, 200'000);
    for (int folder = 0; m_created < count; ++folder) {
      if (folder % kFoldersPerGroup == 0) m_group = AddGroup(partition, L"Group");
      AddFolder(folder, random, fileSize);
    }
    m_tree.reparent(nullptr, partition, 32 * kBlock);
  }

  udf::CStructureTree& Tree() { return m_tree; }
  int64_t Count() const { return m_created; }

 private:
  template <class Structure>
  Structure* Counted(Structure* structure) {
    ++m_created;
    return structure;
  }

  Group* AddGroup(Group* parent, std::wstring name) {
    auto* group = Counted(new Group(&m_tree, std::move(name), &g_progress));
    parent->Add(group);
    return group;
  }

  void AddFolder(int folder, std::mt19937& random,
                 std::uniform_int_distribution<int64_t>& fileSize) {
    const std::wstring name = L"folder" + std::to_wstring(folder);
    auto* folderGroup = Counted(new Group(&m_tree, name, &g_progress));
    m_group->Add(folderGroup);
    folderGroup->Add(Counted(new Leaf(name, kBlock)));
    auto* identifiers = Counted(new Group(&m_tree, name + L" identifiers", &g_progress));
    folderGroup->Add(identifiers);
    identifiers->Add(Counted(new Leaf(L"..", 40)));
    for (int file = 0; file < kFilesPerFolder; ++file) {
      const std::wstring fileName = L"file" + std::to_wstring(file) + L".dat";
      identifiers->Add(Counted(new Leaf(fileName, 40 + 2 * static_cast<int64_t>(fileName.size()))));
      folderGroup->Add(Counted(new Leaf(fileName, kBlock)));
      folderGroup->Add(Counted(new Leaf(fileName, fileSize(random))));
      folderGroup->Add(Counted(new BlockPadding()));
    }
  }

  udf::CStructureTree m_tree{kBlock};
  Group* m_group = nullptr;
  int64_t m_created = 0;
};

// Every structure in tree order, the order in which they are written.
void CollectInTreeOrder(const udf::CStructureTree& tree, const udf::IFSStructureUDF* parent,
                        std::vector<udf::IFSStructureUDF*>& out) {
  std::unique_ptr<udf::IStructureIterator> child(tree.GetChildren(parent));
  for (; child->IsValid(); child->Next()) {
    out.push_back(child->Get());
    CollectInTreeOrder(tree, child->Get(), out);
  }
}

void SetPerStructure(benchmark::State& state, int64_t count) {
  state.counters["per_structure"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
  state.counters["structures"] = static_cast<double>(count);
}

void BM_BuildAndAskEveryPosition(benchmark::State& state) {
  int64_t count = 0;
  for (auto _ : state) {
    Volume volume(state.range(0));
    count = volume.Count();
    std::vector<udf::IFSStructureUDF*> structures;
    structures.reserve(static_cast<size_t>(count));
    CollectInTreeOrder(volume.Tree(), nullptr, structures);
    int64_t sum = 0;
    for (const udf::IFSStructureUDF* structure : structures) {
      sum += volume.Tree().GetPosition(structure) + volume.Tree().GetSize(structure);
    }
    benchmark::DoNotOptimize(sum);
  }
  SetPerStructure(state, count);
}

// The starts of the structures that hold bytes, in tree order.
std::vector<int64_t> LeafStarts(udf::CStructureTree& tree) {
  std::vector<udf::IFSStructureUDF*> structures;
  CollectInTreeOrder(tree, nullptr, structures);
  std::vector<int64_t> starts;
  for (const udf::IFSStructureUDF* structure : structures) {
    if (tree.GetSize(structure) > 0) starts.push_back(tree.GetPosition(structure));
  }
  return starts;
}

void FindAt(benchmark::State& state, bool shuffled) {
  Volume volume(state.range(0));
  std::vector<int64_t> starts = LeafStarts(volume.Tree());
  if (shuffled) std::shuffle(starts.begin(), starts.end(), std::mt19937(7));
  for (auto _ : state) {
    const udf::IFSStructureUDF* previous = nullptr;
    for (int64_t position : starts) {
      previous = volume.Tree().FindStructureAt(position, shuffled ? nullptr : previous);
      benchmark::DoNotOptimize(previous);
    }
  }
  SetPerStructure(state, static_cast<int64_t>(starts.size()));
}

// Sector by sector, as a host that describes what it burns, with the previous answer as hint.
void BM_FindEveryStructureInOrder(benchmark::State& state) { FindAt(state, false); }
// Without a hint, in no order.
void BM_FindEveryStructureShuffled(benchmark::State& state) { FindAt(state, true); }

}  // namespace

BENCHMARK(BM_BuildAndAskEveryPosition)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindEveryStructureInOrder)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindEveryStructureShuffled)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
