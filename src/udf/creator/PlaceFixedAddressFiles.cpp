/*
 * Rearranges the data region so that files bound to a block start there, with later free files
 * moved into the gaps. It works on a list copy of the region's children, plans every move and
 * padding there, and only then relinks the region and reorders the pair list to match. A fault
 * raised during planning therefore leaves both as they were. A last pass asks the position manager
 * where the fixed files really ended up.
 */
#include "udf/creator/PlaceFixedAddressFiles.h"

#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "udf/creator/CreatorRefusal.h"
#include "udf/creator/CreatorResult.h"
#include "udf/creator/LayoutFault.h"
#include "udf/model/CFSStructureCompositeP.h"
#include "udf/model/CFSStructureFileExtent.h"
#include "udf/model/CFSStructurePad.h"
#include "udf/model/IPositionManager.h"
#include "udf/model/IStructureIterator.h"
#include "udf/model/PadToAddress.h"
#include "udf/settings/GeneratorParameters.h"
#include "udfgen/CFileItem.h"

namespace udf {

namespace {

constexpr const wchar_t* kSource = L"PlaceFixedAddressFiles";

// The pairs of one file, which follow each other in the list.
struct FileRun {
  // A run covers the pairs from firstPair up to, but not including, endPair, and holds at least
  // one.
  CFileItem* item = nullptr;
  size_t firstPair = 0;
  size_t endPair = 0;
  bool fixed = false;
};

// Every state other than new data counts as fixed; the start the call delivers is not used here.
bool IsFixed(CFileItem* item) {
  uint32_t start = 0;
  return item->GetDataState(&start) != CFileItem::kNewData;
}

std::vector<FileRun> GroupByFile(const FileExtentList& pairs) {
  std::vector<FileRun> runs;
  for (size_t index = 0; index < pairs.size(); ++index) {
    // Only neighbours are compared, so a file whose pairs were split by another file's would
    // become two runs.
    if (runs.empty() || runs.back().item != pairs[index].first) {
      runs.push_back({pairs[index].first, index, index, IsFixed(pairs[index].first)});
    }
    runs.back().endPair = index + 1;
  }
  return runs;
}

// Asked of every image, at the moment the most memory is in use: it makes no list of its own.
bool AnyFixed(const FileExtentList& pairs) {
  // Remembers the last item asked, so a file of many extents is asked for its state once.
  const CFileItem* asked = nullptr;
  for (const auto& [item, extent] : pairs) {
    if (item == asked) continue;
    if (IsFixed(item)) return true;
    asked = item;
  }
  return false;
}

std::wstring Named(CFileItem* item) { return QuoteItemName(item->GetName()); }

[[noreturn]] void RaiseFileFault(CFileItem* item, const std::wstring& problem, int32_t line) {
  RaiseLayoutFault(L"The file " + Named(item) + L" " + problem + L".", kSource, line);
}

// Rounds up to whole blocks: with blocks of 2048, 5000 bytes take 3 blocks and 0 bytes take none.
int64_t BlocksOf(CFileItem* item, int64_t blockSize) {
  return (item->GetDataSize() + blockSize - 1) / blockSize;
}

class FixedAddressPlacement {
 public:
  FixedAddressPlacement(int64_t dataStart, IPositionManager& pm, int64_t blockSize,
                        CreatorResult& result)
      : m_cur(dataStart), m_pm(pm), m_blockSize(blockSize), m_result(result),
        m_runs(GroupByFile(result.fileExtents)) {}

  // The order of steps matters: the checks and the child list come before any move, and the pairs
  // are reordered only after the last use of the pair indexes held in the runs.
  void Run() {
    RequireFixedFilesFirst();
    ReadChildren();
    size_t free = FirstFreeRun();
    std::vector<size_t> order;
    for (size_t fixed = 0; fixed < m_runs.size() && m_runs[fixed].fixed; ++fixed) {
      const FileRun& file = m_runs[fixed];
      const int64_t target = RequiredBlock(file);
      // With the data at block 100 and a target of 110 there is room for 10 blocks. A free file of
      // 6000 bytes takes 3 and leaves 7; a next one of 20000 bytes exceeds 7 * 2048 = 14336 and
      // ends the filling, even if a smaller file follows it.
      int64_t room = target - m_cur;
      while (free < m_runs.size() && m_runs[free].item->GetDataSize() <= room * m_blockSize) {
        MoveInFront(free, file);
        order.push_back(free);
        room -= BlocksOf(m_runs[free].item, m_blockSize);
        ++free;
      }
      // Inserted behind the free files just moved and directly in front of the fixed file. It is
      // made even when no room is left, and it takes its target in bytes, not blocks.
      auto padding = std::make_unique<CFSStructurePad>(new PadToAddress(target * m_blockSize));
      m_children.insert(FirstExtent(file), padding.get());
      m_unlinkedPaddings.push_back(std::move(padding));
      order.push_back(fixed);
      // The blocks of moved free files need no adding, because the next gap begins where this
      // fixed file ends.
      m_cur = target + BlocksOf(file.item, m_blockSize);
    }
    // Every run enters the order exactly once, either in the loop above or here, so no pair is
    // lost when the list is rebuilt.
    for (; free < m_runs.size(); ++free) order.push_back(free);
    Relink();
    ReorderPairs(order);
    RequireFixedFilesInPlace();
  }

 private:
  using Children = std::list<IFSStructureUDF*>;

  // A fixed file behind a free one would be placed wherever the free files end.
  void RequireFixedFilesFirst() const {
    bool freeSeen = false;
    for (const FileRun& run : m_runs) {
      if (run.fixed && freeSeen)
        RaiseFileFault(run.item, L"must begin at a given block but follows files that may lie "
                                 L"anywhere", __LINE__);
      freeSeen = freeSeen || !run.fixed;
    }
  }

  int64_t RequiredBlock(const FileRun& file) const {
    const int64_t block = file.item->GetFixedStartBlock();
    if (block < 0) RaiseFileFault(file.item, L"must begin at a given block but names none", __LINE__);
    // If the fixed file in front starts at block 110 with 5000 bytes, it ends before block 113, so
    // a file that asks for 112 is refused and one that asks for 113 is taken.
    if (block < m_cur) {
      const std::wstring where =
          file.firstPair == 0
              ? L"before the file data begins at block " + std::to_wstring(m_cur)
              : L"before block " + std::to_wstring(m_cur) +
                    L", where the fixed file in front of it ends (fixed files must be sorted by "
                    L"block and must not overlap)";
      RaiseFileFault(file.item, L"must begin at block " + std::to_wstring(block) + L", " + where,
                     __LINE__);
    }
    return block;
  }

  // Relies on RequireFixedFilesFirst: the fixed runs form a prefix, and all runs from this index
  // on are free.
  size_t FirstFreeRun() const {
    size_t index = 0;
    while (index < m_runs.size() && m_runs[index].fixed) ++index;
    return index;
  }

  void ReadChildren() {
    std::unique_ptr<IStructureIterator> child(m_result.data->GetChildren());
    for (; child->IsValid(); child->Next()) {
      const auto position = m_children.insert(m_children.end(), child->Get());
      m_where.emplace(child->Get(), position);
    }
    // Later steps look extents up with at(), which would throw without naming the file; here the
    // fault names it.
    for (const FileExtentPair& pair : m_result.fileExtents) {
      if (!m_where.count(pair.second))
        RaiseFileFault(pair.first, L"has data outside the data region", __LINE__);
    }
  }

  Children::iterator FirstExtent(const FileRun& file) {
    return m_where.at(m_result.fileExtents[file.firstPair].second);
  }

  // The file's extents and the padding to a block behind its last one travel; what follows
  // up to the next file (an alignment of the next file, a fill) stays.
  void MoveInFront(size_t moving, const FileRun& fixed) {
    const FileRun& file = m_runs[moving];
    std::vector<IFSStructureUDF*> unit;
    for (size_t pair = file.firstPair; pair < file.endPair; ++pair)
      unit.push_back(m_result.fileExtents[pair].second);
    // Taken before the splices below, while the file's last extent still has its old neighbour.
    auto behind = std::next(m_where.at(unit.back()));
    const IFSStructureUDF* nextFirst =
        file.endPair < m_result.fileExtents.size() ? m_result.fileExtents[file.endPair].second
                                                   : nullptr;
    // A single structure behind the file travels along, unless it already is the first extent of
    // the next file.
    if (behind != m_children.end() && *behind != nextFirst) unit.push_back(*behind);
    const auto destination = FirstExtent(fixed);
    // Each piece goes directly in front of the fixed file, so the pieces keep their order and land
    // behind free files moved earlier. Splicing keeps list iterators valid, so m_where needs no
    // update.
    for (IFSStructureUDF* structure : unit) {
      m_children.splice(destination, m_children, m_where.at(structure));
    }
  }

  // Re-linked from the first structure that changed place on, in the new order.
  void Relink() {
    std::unique_ptr<IStructureIterator> child(m_result.data->GetChildren());
    auto wanted = m_children.begin();
    // Skips the part that is already in order, and finishes before the first Add so that the
    // region does not change under the iterator. A new padding is not in the region yet, so the
    // match ends there at the latest and every padding reaches the loop below.
    while (child->IsValid() && wanted != m_children.end() && child->Get() == *wanted) {
      child->Next();
      ++wanted;
    }
    for (; wanted != m_children.end(); ++wanted) {
      m_result.data->Add(*wanted);
      HandOverIfNew(*wanted);
    }
  }

  // The region owns a padding once it holds it.
  void HandOverIfNew(const IFSStructureUDF* structure) {
    for (auto& padding : m_unlinkedPaddings) {
      if (padding.get() == structure) {
        // The slot stays behind as null and matches no later structure.
        padding.release();
        return;
      }
    }
  }

  // Afterwards firstPair and endPair no longer fit the list, so FirstExtent and MoveInFront must
  // not be called again.
  void ReorderPairs(const std::vector<size_t>& order) {
    FileExtentList reordered;
    reordered.reserve(m_result.fileExtents.size());
    for (const size_t run : order) {
      for (size_t pair = m_runs[run].firstPair; pair < m_runs[run].endPair; ++pair)
        reordered.push_back(m_result.fileExtents[pair]);
    }
    m_result.fileExtents = std::move(reordered);
  }

  // What else lies in the region (an alignment, a fill) could still push a file off its block;
  // an image with the file elsewhere must not be reported as made.
  void RequireFixedFilesInPlace() const {
    for (size_t index = 0; index < m_result.fileExtents.size(); ++index) {
      CFileItem* item = m_result.fileExtents[index].first;
      // Only a file's first extent has to lie on the given block; its further extents are skipped.
      if (index > 0 && m_result.fileExtents[index - 1].first == item) continue;
      if (!IsFixed(item)) continue;
      const int64_t block = item->GetFixedStartBlock();
      // The position is in bytes, hence the multiplication.
      if (m_pm.GetPosition(m_result.fileExtents[index].second) != block * m_blockSize)
        RaiseFileFault(item, L"cannot begin at block " + std::to_wstring(block), __LINE__);
    }
  }

  // The first block that the fixed files placed so far leave free; at first, the start of the
  // data.
  int64_t m_cur;
  IPositionManager& m_pm;
  int64_t m_blockSize;
  CreatorResult& m_result;
  std::vector<FileRun> m_runs;
  Children m_children;
  // Finds a structure's place in m_children without a search; paddings made here are not entered.
  std::unordered_map<const IFSStructureUDF*, Children::iterator> m_where;
  // Paddings made for fixed files and not yet in the region: a file refused later in the run
  // must not leave them behind.
  std::vector<std::unique_ptr<CFSStructurePad>> m_unlinkedPaddings;
};

}  // namespace

void PlaceFixedAddressFiles(int64_t dataStartBlock, IPositionManager* pm,
                            GeneratorParameters* parameters, CreatorResult* result) {
  // Leaves before the runs, the child list and the map are built, so an image without fixed files
  // does not pay for them.
  if (!result->data || result->data->IsEmpty() || !AnyFixed(result->fileExtents)) return;
  FixedAddressPlacement(dataStartBlock, *pm, parameters->bytesPerSector, *result).Run();
}

}  // namespace udf
