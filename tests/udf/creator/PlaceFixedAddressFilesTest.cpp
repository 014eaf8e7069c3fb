#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "support/NullSerialisationProgress.h"
#include "support/TestFileItem.h"
#include "udf/creator/CreatorResult.h"
#include "udf/creator/PlaceFixedAddressFiles.h"
#include "udf/model/BoundaryPadding.h"
#include "udf/model/CDummyDataSource.h"
#include "udf/model/CFSStructureCompositeP.h"
#include "udf/model/CFSStructureFileExtent.h"
#include "udf/model/CFSStructurePad.h"
#include "udf/model/CStructureTree.h"
#include "udf/model/FixedPadding.h"
#include "udf/model/IStructureIterator.h"
#include "udf/partitions/PhysicalPartition.h"
#include "udf/settings/GeneratorParameters.h"

namespace {

constexpr int64_t kBlock = 2048;

class DataItem : public TestFileItem {
 public:
  DataItem(std::wstring name, int64_t blocks, int32_t fixedStart = -1) : m_fixedStart(fixedStart) {
    displayName = std::move(name);
    size = blocks * kBlock;
  }
  int GetDataState(uint32_t* start) override {
    *start = static_cast<uint32_t>(m_fixedStart);
    return m_fixedStart < 0 ? kNewData : kNewDataAtRequiredStart;
  }
  int32_t GetFixedStartBlock() override { return m_fixedStart; }

 private:
  int32_t m_fixedStart;
};

// A data region as the creator leaves it: every file's extent and a padding to a block, in
// placement order, the region at the given block.
class DataRegion {
 public:
  explicit DataRegion(int64_t startBlock) : parameters(CPortableTime(0)), tree(kBlock) {
    parameters.bytesPerSector = kBlock;
    auto* start = new udf::CFSStructurePad(new udf::FixedPadding(0));
    tree.add(nullptr, start, 0);
    partition = boost::make_shared<udf::PhysicalPartition>(0, start, start, &tree, kBlock);
    result.data = new udf::CFSStructureCompositeP(&tree, L"Data", partition.get(), &progress);
    tree.reparent(nullptr, result.data, startBlock * kBlock);
  }

  void AddFile(DataItem& item) {
    auto* extent = new udf::CFSStructureFileExtent(
        partition.get(), std::make_unique<udf::CDummyDataSource>(item.size), nullptr, 0, nullptr);
    result.data->Add(extent);
    result.fileExtents.emplace_back(&item, extent);
    result.data->Add(new udf::CFSStructurePad(new udf::BoundaryPadding(kBlock, 0)));
  }

  void Place(int64_t dataStart) {
    udf::PlaceFixedAddressFiles(dataStart, &tree, &parameters, &result);
  }

  int64_t BlockOf(const DataItem& item) const {
    for (const auto& [owner, extent] : result.fileExtents) {
      if (owner == &item) return tree.GetPosition(extent) / kBlock;
    }
    return -1;
  }

  std::vector<std::wstring> ListOrder() const {
    std::vector<std::wstring> names;
    for (const auto& [owner, extent] : result.fileExtents) names.push_back(owner->GetName());
    return names;
  }

  std::wstring OwnerName(const udf::IFSStructureUDF* extent) const {
    for (const auto& [owner, listed] : result.fileExtents) {
      if (listed == extent) return owner->GetName();
    }
    return L"?";
  }

  // The region's children as "name@block" for extents and "pad:blocks" for paddings.
  std::vector<std::wstring> Children() const {
    std::vector<std::wstring> children;
    std::unique_ptr<udf::IStructureIterator> child(result.data->GetChildren());
    for (; child->IsValid(); child->Next()) {
      const udf::IFSStructureUDF* s = child->Get();
      const int64_t blocks = (tree.GetSize(s) + kBlock - 1) / kBlock;
      if (dynamic_cast<const udf::CFSStructurePad*>(s)) {
        if (blocks) children.push_back(L"pad:" + std::to_wstring(blocks));
      } else {
        children.push_back(OwnerName(s) + L"@" + std::to_wstring(tree.GetPosition(s) / kBlock));
      }
    }
    return children;
  }

  GeneratorParameters parameters;
  NullSerialisationProgress progress;
  udf::CStructureTree tree;
  boost::shared_ptr<udf::PhysicalPartition> partition;
  udf::CreatorResult result;
};

TEST(PlaceFixedAddressFiles, FillsTheGapBeforeAFixedFileWithTheFreeFilesThatFit) {
  DataRegion region(900);
  DataItem fixed(L"FIXED", 20, 1000), a(L"A", 40), b(L"B", 50), c(L"C", 30);
  for (DataItem* item : {&fixed, &a, &b, &c}) region.AddFile(*item);
  region.Place(900);
  EXPECT_EQ(region.Children(), (std::vector<std::wstring>{L"A@900", L"B@940", L"pad:10",
                                                          L"FIXED@1000", L"C@1020"}));
  EXPECT_EQ(region.ListOrder(), (std::vector<std::wstring>{L"A", L"B", L"FIXED", L"C"}));
}

TEST(PlaceFixedAddressFiles, GapsOfSeveralFixedFilesAndTheirEdges) {
  struct Case {
    const char* name;
    std::vector<std::tuple<const wchar_t*, int64_t, int32_t>> files;  // name, blocks, fixed
    std::vector<std::wstring> children;
  } cases[] = {
      {"a free file first: nothing moves",
       {{L"A", 5, -1}, {L"B", 5, -1}},
       {L"A@900", L"B@905"}},
      {"required block at the data start: only empty files fit",
       {{L"F", 4, 900}, {L"EMPTY", 0, -1}, {L"A", 1, -1}},
       {L"EMPTY@900", L"F@900", L"A@904"}},
      {"two fixed files, each gap filled in list order",
       {{L"F1", 10, 950}, {L"F2", 10, 1000}, {L"A", 30, -1}, {L"B", 20, -1}, {L"C", 20, -1},
        {L"D", 5, -1}, {L"E", 30, -1}},
       {L"A@900", L"B@930", L"F1@950", L"C@960", L"D@980", L"pad:15", L"F2@1000", L"E@1010"}},
      {"a fixed file directly behind another",
       {{L"F1", 10, 900}, {L"F2", 10, 910}, {L"A", 3, -1}},
       {L"F1@900", L"F2@910", L"A@920"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataRegion region(900);
    std::vector<std::unique_ptr<DataItem>> items;
    for (const auto& [name, blocks, fixed] : c.files) {
      items.push_back(std::make_unique<DataItem>(name, blocks, fixed));
      region.AddFile(*items.back());
    }
    region.Place(900);
    EXPECT_EQ(region.Children(), c.children);
  }
}

TEST(PlaceFixedAddressFiles, UnreachableBlocksFailTheLayoutNamingTheFile) {
  struct Case {
    const char* name;
    std::vector<std::tuple<const wchar_t*, int64_t, int32_t>> files;
    const char* text;
  } cases[] = {
      {"before the data start",
       {{L"EARLY", 5, 899}},
       "The file \"EARLY\" must begin at block 899, before the file data begins at block 900."},
      {"unsorted",
       {{L"F1", 5, 1000}, {L"F2", 5, 950}},
       "The file \"F2\" must begin at block 950, before block 1005, where the fixed file in front "
       "of it ends (fixed files must be sorted by block and must not overlap)."},
      {"overlapping",
       {{L"F1", 10, 1000}, {L"F2", 5, 1009}},
       "The file \"F2\" must begin at block 1009, before block 1010, where the fixed file in "
       "front of it ends (fixed files must be sorted by block and must not overlap)."},
      {"behind a free file",
       {{L"F1", 10, 1000}, {L"A", 1, -1}, {L"F2", 5, 2000}},
       "The file \"F2\" must begin at a given block but follows files that may lie anywhere."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataRegion region(900);
    std::vector<std::unique_ptr<DataItem>> items;
    for (const auto& [name, blocks, fixed] : c.files) {
      items.push_back(std::make_unique<DataItem>(name, blocks, fixed));
      region.AddFile(*items.back());
    }
    try {
      region.Place(900);
      ADD_FAILURE() << "placed";
    } catch (const std::invalid_argument& fault) {
      EXPECT_STREQ(fault.what(), c.text);
    }
  }
}

}  // namespace
