#pragma once
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <vector>

#include "support/SizedStructure.h"
#include "udf/model/CFSStructurePartitionMember.h"
#include "udf/model/CFSStructureVDS.h"
#include "udf/model/CStructureTree.h"
#include "udf/partitions/ExtentPartition.h"
#include "udf/model/IDataReceiver.h"
#include "udf/partitions/PhysicalPartition.h"

// A partition member of a fixed size that writes zeros: the file set descriptor, as far as the
// volume descriptors see it.
class FixedMember : public udf::CFSStructurePartitionMember {
 public:
  FixedMember(int64_t size, udf::IPartition* partition)
      : CFSStructurePartitionMember(L"File Set Descriptor", partition), m_size(size) {}
  int64_t GetSize(const udf::IPositionManager&, int64_t) const override { return m_size; }
  bool Write(const udf::IPositionManager&, udf::IDataReceiver& receiver, int64_t) override {
    std::vector<unsigned char> zeros(static_cast<size_t>(m_size));
    return receiver.Receive(zeros.data(), m_size);
  }

 private:
  int64_t m_size;
};

// What a volume descriptor sequence points at, at fixed blocks: the integrity extent (2
// blocks at 64), the physical partition 0 from 272 to 1272 holding the file set descriptor (at
// 300, block 28), the space bitmap (3000 bytes at 273, block 1), the metadata file, bitmap and
// mirror (at 400, 401 and 900: blocks 128, 129, 628) and the metadata partition 1 from 402, in
// which a second file set descriptor lies at block 20 (sector 422); the sparing tables (312
// bytes each) lie outside, at 100 and 2000.
struct VolumeLayout {
  explicit VolumeLayout(int64_t blockSize = 2048)
      : blockSize(blockSize),
        tree(blockSize),
        integrity(Place(new SizedStructure(2 * blockSize, L"Integrity"), 64)),
        partitionStart(Place(new SizedStructure(0, L"Partition Start"), 272)),
        partitionEnd(Place(new SizedStructure(0, L"Partition End"), 1272)),
        partition(boost::make_shared<udf::PhysicalPartition>(0, partitionStart, partitionEnd, &tree, blockSize)),
        fileSet(Place(new FixedMember(blockSize, partition.get()), 300)),
        spaceBitmap(Place(new SizedStructure(3000, L"Space Bitmap"), 273)),
        metadataFile(Place(new SizedStructure(blockSize, L"Metadata File"), 400)),
        metadataBitmap(Place(new SizedStructure(blockSize, L"Metadata Bitmap"), 401)),
        metadataStart(Place(new SizedStructure(0, L"Metadata Start"), 402)),
        metadataEnd(Place(new SizedStructure(0, L"Metadata End"), 450)),
        metadataMirror(Place(new SizedStructure(blockSize, L"Metadata Mirror"), 900)),
        metadataPartition(boost::make_shared<udf::ExtentPartition>(1, metadataStart, metadataEnd, false, &tree, blockSize)),
        metadataFileSet(Place(new FixedMember(blockSize, metadataPartition.get()), 422)),
        sparingTable1(Place(new SizedStructure(312, L"Sparing Table 1"), 100)),
        sparingTable2(Place(new SizedStructure(312, L"Sparing Table 2"), 2000)) {}

  template <class Structure>
  Structure* Place(Structure* structure, int64_t block) {
    tree.add(nullptr, structure, block * blockSize);
    return structure;
  }

  // Every structure; a case leaves out what it does not want.
  udf::CFSStructureVDS::References References() const {
    udf::CFSStructureVDS::References references;
    references.integrityExtent = integrity;
    references.fileSet = fileSet;
    references.spaceBitmap = spaceBitmap;
    references.metadataFile = metadataFile;
    references.metadataPartition = metadataStart;
    references.metadataMirrorFile = metadataMirror;
    references.metadataBitmapFile = metadataBitmap;
    references.sparingTable1 = sparingTable1;
    references.sparingTable2 = sparingTable2;
    return references;
  }

  int64_t blockSize;
  udf::CStructureTree tree;
  SizedStructure* integrity;
  SizedStructure* partitionStart;
  SizedStructure* partitionEnd;
  boost::shared_ptr<udf::PhysicalPartition> partition;
  FixedMember* fileSet;
  SizedStructure* spaceBitmap;
  SizedStructure* metadataFile;
  SizedStructure* metadataBitmap;
  SizedStructure* metadataStart;
  SizedStructure* metadataEnd;
  SizedStructure* metadataMirror;
  boost::shared_ptr<udf::ExtentPartition> metadataPartition;
  FixedMember* metadataFileSet;
  SizedStructure* sparingTable1;
  SizedStructure* sparingTable2;
};
