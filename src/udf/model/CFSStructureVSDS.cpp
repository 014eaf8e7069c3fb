/*
 * Emits three volume structure descriptors in a row, of which only the middle one depends on the
 * revision. GetSize and Write both take the distance between descriptor starts from
 * GetDescriptorStride, so the announced size and the bytes sent agree for the same block size. The
 * whole sequence goes to the receiver in one call.
 */
#include "udf/model/CFSStructureVSDS.h"

#include <array>
#include <cstring>
#include <vector>

#include "udf/model/IDataReceiver.h"
#include "udf/descriptors/VolumeStructureDescriptor.h"

namespace udf {

namespace {

constexpr int64_t kDescriptorCount = 3;

}  // namespace

CFSStructureVSDS::CFSStructureVSDS(UdfRevision revision)
    : CFSStructureUDF(L"Volume Structure Descriptor Sequence"), m_revision(revision) {}

int64_t CFSStructureVSDS::GetSize(const IPositionManager&, int64_t blockSize) const {
  return kDescriptorCount * GetDescriptorStride(blockSize);
}

bool CFSStructureVSDS::Write(const IPositionManager& pm, IDataReceiver& receiver,
                             int64_t blockSize) {
  const std::array<VolumeStructureDescriptorRecord, kDescriptorCount> descriptors = {
      MakeVolumeStructureDescriptor(kBeginningExtendedArea),
      MakeVolumeStructureDescriptor(GetNsrIdentifier(m_revision)),
      MakeVolumeStructureDescriptor(kTerminatingExtendedArea),
  };
  const int64_t stride = GetDescriptorStride(blockSize);
  // The vector starts zeroed, which pads each descriptor: with 4096-byte blocks they start at 0,
  // 4096 and 8192, each followed by 2048 zero bytes.
  std::vector<unsigned char> blocks(static_cast<size_t>(GetSize(pm, blockSize)));
  for (size_t i = 0; i < descriptors.size(); ++i) {
    std::memcpy(blocks.data() + i * stride, &descriptors[i], sizeof descriptors[i]);
  }
  return receiver.Receive(blocks.data(), static_cast<int64_t>(blocks.size()));
}

// Every descriptor starts at a block start, so it takes the whole blocks its 2048 bytes reach
// into: one block from 2048 bytes on.
int64_t CFSStructureVSDS::GetDescriptorStride(int64_t blockSize) {
  constexpr int64_t kDescriptorSize = sizeof(VolumeStructureDescriptorRecord);
  // Rounds up to whole blocks, so blockSize must be positive: 512 gives 4 blocks or 2048 bytes,
  // 4096 gives one block.
  return (kDescriptorSize + blockSize - 1) / blockSize * blockSize;
}

}  // namespace udf
