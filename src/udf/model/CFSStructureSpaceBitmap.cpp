#include "udf/model/CFSStructureSpaceBitmap.h"

#include <algorithm>
#include <limits>

#include "udf/model/CTeskerError.h"
#include "udf/descriptors/CUDF_SpaceBitmapDescriptor.h"
#include "udf/descriptors/DescriptorTagRules.h"
#include "udf/model/DescriptorWrite.h"
#include "udf/model/IPositionManager.h"
#include "udf/model/StructureBlocks.h"
#include "vexaerr/CVexaErrorList.h"

namespace udf {

namespace {

constexpr const wchar_t* kSourceFile = L"CFSStructureSpaceBitmap";
constexpr int32_t kOutOfMemory = -1;
// What the size is taken to be while the partition's length is asked for the first time.
constexpr int64_t kProvisionalSize = 26;
constexpr int64_t kMaxRecordableBlocks = std::numeric_limits<uint32_t>::max();

// Marks the bitmap as being sized for as long as the partition's length is asked, even when
// that question throws.
class SizingScope {
 public:
  explicit SizingScope(bool& sizing) : m_sizing(sizing) { m_sizing = true; }
  ~SizingScope() { m_sizing = false; }
  SizingScope(const SizingScope&) = delete;
  SizingScope& operator=(const SizingScope&) = delete;

 private:
  bool& m_sizing;
};

}  // namespace

CFSStructureSpaceBitmap::CFSStructureSpaceBitmap(IPartition* mappedPartition,
                                                 UdfRevision revision,
                                                 IPartition* ownPartition)
    : CFSStructurePartitionMember(L"Space Bitmap", ownPartition),
      m_mappedPartition(mappedPartition),
      m_revision(revision) {}

void CFSStructureSpaceBitmap::AddFreeStructure(const IFSStructureUDF* structure) {
  m_freeStructures.push_back(structure);
}

int64_t CFSStructureSpaceBitmap::GetFreeBlockCount(const IPositionManager& pm,
                                                   int64_t blockSize) const {
  int64_t count = 0;
  for (const BlockRun& run : CollectFreeRuns(pm, blockSize, m_mappedPartition->GetLength())) {
    count += run.end - run.first;
  }
  return count;
}

int64_t CFSStructureSpaceBitmap::GetBitmapDescriptorSize(int64_t numberOfBlocks) {
  return CUDF_SpaceBitmapDescriptor::kFixedSize + (numberOfBlocks + 7) / 8;
}

int64_t CFSStructureSpaceBitmap::GetSize(const IPositionManager& pm, int64_t) const {
  // Asked again while the partition's length is being measured: that length depends on this
  // size, which must then be settled by iteration.
  if (m_sizing) {
    m_reentered = true;
    return m_cachedSize;
  }
  m_reentered = false;
  m_cachedSize = kProvisionalSize;
  int64_t length = MeasurePartition(pm);
  if (!m_reentered) {
    m_cachedSize = GetBitmapDescriptorSize(length);
    return m_cachedSize;
  }

  // Until the size answered is the size of a bitmap over the partition that this size gives.
  for (;;) {
    const int64_t size = GetBitmapDescriptorSize(length);
    const bool sizeChanged = size != m_cachedSize;
    m_cachedSize = size;
    const int64_t newLength = MeasurePartition(pm);
    if (!sizeChanged && newLength == length) break;
    length = newLength;
  }
  m_reentered = false;
  return m_cachedSize;
}

bool CFSStructureSpaceBitmap::Write(const IPositionManager& pm, IDataReceiver& receiver,
                                    int64_t blockSize) {
  const int64_t numberOfBlocks = m_mappedPartition->GetLength();
  if (numberOfBlocks < 0 || numberOfBlocks > kMaxRecordableBlocks) return false;
  const std::vector<BlockRun> runs = CollectFreeRuns(pm, blockSize, numberOfBlocks);
  for (size_t i = 1; i < runs.size(); ++i) {
    if (runs[i].first < runs[i - 1].end) return false;
  }

  CUDF_SpaceBitmapDescriptor descriptor;
  if (!descriptor.SetNumberOfBits(static_cast<uint32_t>(numberOfBlocks))) {
    ERRAdd(CTeskerError(kSourceFile, __LINE__, kOutOfMemory));
    return false;
  }
  for (const BlockRun& run : runs) {
    descriptor.MarkFree(static_cast<uint32_t>(run.first),
                        static_cast<uint32_t>(run.end - run.first));
  }
  BlockAddress own;
  GetStructureBlockAddress(own, *this, pm, blockSize);
  descriptor.SetTagLocation(static_cast<uint32_t>(own.GetBlock()));
  descriptor.SetVersion(GetDescriptorVersion(m_revision));
  return WriteDescriptorStructure(descriptor, descriptor.GetSize(), receiver, kSourceFile,
                                  __LINE__);
}

std::vector<CFSStructureSpaceBitmap::BlockRun> CFSStructureSpaceBitmap::CollectFreeRuns(
    const IPositionManager& pm, int64_t blockSize, int64_t numberOfBlocks) const {
  std::vector<BlockRun> runs;
  for (const IFSStructureUDF* structure : m_freeStructures) {
    if (const std::optional<BlockRun> run = FreeRunOf(*structure, pm, blockSize, numberOfBlocks)) {
      runs.push_back(*run);
    }
  }
  std::sort(runs.begin(), runs.end(),
            [](const BlockRun& a, const BlockRun& b) { return a.first < b.first; });
  return runs;
}

std::optional<CFSStructureSpaceBitmap::BlockRun> CFSStructureSpaceBitmap::FreeRunOf(
    const IFSStructureUDF& structure, const IPositionManager& pm, int64_t blockSize,
    int64_t numberOfBlocks) const {
  if (numberOfBlocks <= 0) return std::nullopt;
  // A block that the structure shares with its neighbour holds the neighbour's bytes too, so
  // only the blocks wholly inside it are free; blocks outside the partition have no bit.
  const int64_t position = pm.GetPosition(&structure);
  const int64_t firstSector = (position + blockSize - 1) / blockSize;
  const int64_t endSector = (position + structure.GetSize(pm, blockSize)) / blockSize;
  const int64_t partitionStart =
      m_mappedPartition->ToSector(BlockAddress(m_mappedPartition->GetNumber(), 0)).GetSector();
  const int64_t first = std::max<int64_t>(firstSector - partitionStart, 0);
  const int64_t end = std::min(endSector - partitionStart, numberOfBlocks);
  if (end <= first) return std::nullopt;
  return BlockRun{first, end};
}

int64_t CFSStructureSpaceBitmap::MeasurePartition(const IPositionManager& pm) const {
  pm.InvalidateAt(this);
  const SizingScope sizing(m_sizing);
  return m_mappedPartition->GetLength();
}

}  // namespace udf
