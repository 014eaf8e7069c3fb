/*
 * Builds a small tree of UDF regions for tests and records its parts in a CreatorResult. The
 * constructor fills the parameters, creates the regions from them and finally makes an empty file
 * system composite; it leaves groups, regions and that composite for the test to fill. Layout
 * choices follow from the partition type, disc type, special mode and revision. The composites
 * share one tree and one progress object, and those inside the partition also take a pointer to
 * one physical partition, which must therefore exist before they do.
 */
#pragma once
#include <boost/make_shared.hpp>
#include <cstdint>
#include <vector>

#include "support/NullSerialisationProgress.h"
#include "support/SizedStructure.h"
#include "udf/model/BoundaryDistPadding.h"
#include "udf/model/BoundaryPadding.h"
#include "udf/model/CFSStructureClone.h"
#include "udf/model/CFSStructureComposite.h"
#include "udf/model/CFSStructureCompositeP.h"
#include "udf/model/CFSStructurePad.h"
#include "udf/model/CFSStructureSpaceBitmap.h"
#include "udf/model/CStructureTree.h"
#include "udf/creator/CreatorResult.h"
#include "udf/model/FixedPadding.h"
#include "udf/settings/GeneratorParameters.h"
#include "udf/settings/ParameterRules.h"
#include "udf/partitions/PhysicalPartition.h"
#include "udf/creator/StructureGroup.h"

// The settings that shape the creator's regions.
struct RegionSettings {
  uint32_t discType;
  uint32_t specialMode;
  udf::UdfRevision revision;
  uint32_t partitionType;
  // In sectors, as it becomes a SectorAddress.
  int64_t sessionStart;
  int64_t totalCapacity;
};

// The regions of a small image, built in the creator's order with the creator's composites,
// paddings, partition bounds and space bitmap, but with leaves of fixed sizes where the creator
// puts descriptors: a volume structure of 288 blocks, 8 blocks of file set and directories, 96
// blocks of file data, entries of one block, a trailer of a reserve sequence (16 blocks), a
// padding to an ECC block and 256 anchors, and an ECC block of anchors.
class CreatedRegions {
 public:
  // Block size in bytes. The other sizes here are in blocks and are multiplied by it when a
  // structure is made.
  static constexpr int64_t kBlock = 2048;
  static constexpr int64_t kVolumeStructureBlocks = 288;
  static constexpr int64_t kDataBlocks = 96;

  // The parameters must be set before the regions are built, because BuildRegions and its helpers
  // read the partition type, mode and disc type from them.
  explicit CreatedRegions(const RegionSettings& settings)
      : parameters(CPortableTime(0)), tree(kBlock) {
    SetParameters(settings);
    BuildRegions();
    fileSystem = new udf::CFSStructureComposite(&tree, L"UDF File System", &progress);
  }

  // The three structures of a continued disc with a fixed start.
  void AddMultisessionSectors() {
    // The constructor does not call this, so a test for a continued disc must do so itself. The
    // structures are only stored in result and are not added to a region.
    result.multisessionInfoSector = Composite(L"Virtual Multisession Info Sector");
    result.multisessionInfoSector->Add(Leaf(1, L"Virtual Multisession Info"));
    result.multisessionAnchor = new SizedStructure(kBlock, L"Anchor Volume Descriptor Pointer");
    result.multisessionRecognition = new SizedStructure(3 * kBlock, L"Volume Recognition Sequence");
  }

  GeneratorParameters parameters;
  NullSerialisationProgress progress;
  udf::CStructureTree tree;
  udf::CreatorResult result;
  udf::CFSStructureComposite* fileSystem = nullptr;
  std::vector<udf::StructureGroup> groups;
  std::vector<udf::IFSStructureUDF*> regions;

 private:
  void SetParameters(const RegionSettings& settings) {
    parameters.revisionFields.revision = settings.revision;
    parameters.revisionFields.partitionType = settings.partitionType;
    parameters.revisionFields.specialMode = settings.specialMode;
    parameters.bytesPerSector = kBlock;
    parameters.sessionStart = udf::SectorAddress(settings.sessionStart);
    parameters.totalCapacity = settings.totalCapacity;
    parameters.discTypeMask = settings.discType;
    const uint32_t mode = settings.specialMode;
    // On by default and switched off by three modes. It takes effect only together with a metadata
    // partition, where it decides whether the mirror gets a clone.
    parameters.duplicateMetaData = mode != udf::kModeBD_VIDEO &&
                                   mode != udf::kModeBD_VIDEO_BDR_LOW &&
                                   mode != udf::kModeHDDVDVideoVR;
  }

  void BuildRegions() {
    const udf::RevisionFields& fields = parameters.revisionFields;
    const uint32_t m = parameters.discTypeMask;
    const bool isVirtual = fields.partitionType == udf::kPartitionVirtual;
    const bool metadataPartition = udf::UsesMetadataPartition(fields, m);
    const int64_t alignment = udf::AlignmentUnitSize(m);
    const int64_t ecc = udf::EccBlockLength(m);

    // These composites carry no partition and can be made at once; those from CompositeP have to
    // wait for physical.
    udf::CFSStructureComposite* volumeStructure = Composite(L"Volume Structure");
    udf::CFSStructureComposite* sparingSection = Composite(L"Sparing Section");
    udf::CFSStructureComposite* beforeMetadata = Composite(L"Before Meta Data");
    udf::CFSStructureComposite* afterData = Composite(L"After Data");
    udf::CFSStructureComposite* trailer = Composite(L"Trailer");
    udf::CFSStructureComposite* lastEcc = Composite(L"Trailer (last ECC block)");
    // Both paddings have a fixed size of 0. They serve as markers for the bounds of the partition,
    // whose positions follow from where they are added to the tree.
    auto* startPadding = new udf::CFSStructurePad(new udf::FixedPadding(0));
    auto* endPadding = new udf::CFSStructurePad(new udf::FixedPadding(0));

    // The partition ends at the trailer when it is writable and the disc uses the track layout;
    // otherwise it ends at the zero-size end padding.
    const bool spansToTrailer = udf::MakeWritable(fields.partitionType, fields.specialMode, m) &&
                                udf::UsesTrackLayout(m, fields.specialMode);
    // Must come before the first CompositeP call, which reads the pointer out of physical at that
    // moment.
    physical = boost::make_shared<udf::PhysicalPartition>(
        0, startPadding, spansToTrailer ? static_cast<udf::IFSStructureUDF*>(trailer) : endPadding,
        &tree, kBlock);

    udf::CFSStructureCompositeP* lastPartitionPadding = CompositeP(L"Last Partition Padding");
    lastPartitionPadding->Add(endPadding);
    udf::CFSStructureCompositeP* metadata = CompositeP(L"Meta Data");
    udf::CFSStructureCompositeP* data = CompositeP(L"Data");
    udf::CFSStructureCompositeP* freeSpace = CompositeP(L"Partition Free Space");
    udf::CFSStructureCompositeP* bitmapRegion = CompositeP(L"Unallocated Space Bitmap");
    // Stored while still mostly empty: the children added below reach result through the same
    // pointers.
    result.volumeStructure = volumeStructure;
    result.sparingSection = sparingSection;
    result.beforeMetadata = beforeMetadata;
    result.metadata = metadata;
    result.data = data;
    result.freeSpace = freeSpace;
    result.afterData = afterData;
    result.spaceBitmapRegion = bitmapRegion;
    result.trailer = trailer;
    result.trailerLastEccBlock = lastEcc;
    result.partitionStartPadding = startPadding;

    // Goes in before the start padding, so that the partition start lies behind the alignment.
    // With an alignment of 32 blocks, a section beginning at block 290 would be padded to block
    // 320.
    sparingSection->Add(Padding(new udf::BoundaryPadding(VolumeAlignment() * kBlock, 0)));
    udf::CFSStructureCompositeP* sparingInPartition =
        CompositeP(L"Sparing Section in physical partition");
    sparingSection->Add(sparingInPartition);
    sparingInPartition->Add(startPadding);

    // Stays null without a metadata partition, and so does mirrorEntry; the later uses depend on
    // the same condition or test the pointer.
    udf::CFSStructureCompositeP* metadataPadding = nullptr;
    udf::IFSStructureUDF* mirrorEntry = nullptr;
    if (metadataPartition) {
      metadataPadding = CompositeP(L"Meta Data Padding");
      metadataPadding->Add(
          Padding(new udf::BoundaryDistPadding(metadata, udf::AllocationUnitSize(m) * kBlock)));
      beforeMetadata->Add(Leaf(1, L"Meta Data File"));
      // Made here but added to afterData further down, because it must follow the metadata bitmap
      // entries there.
      mirrorEntry = Leaf(1, L"Meta Data Mirror File");
    }

    // Null when the layout has no space bitmap; the places that register free structures test for
    // that.
    udf::CFSStructureSpaceBitmap* bitmap = nullptr;
    if (udf::UsesSpaceBitmap(fields.partitionType, fields.specialMode, m)) {
      bitmap = new udf::CFSStructureSpaceBitmap(physical.get(), fields.revision, physical.get());
      bitmapRegion->Add(bitmap);
      // Fills up the last block, as the bitmap itself need not end on a block boundary.
      bitmapRegion->Add(Padding(new udf::BoundaryPadding(kBlock, 0)));
    }
    if (udf::UsesMetadataBitmap(fields, m)) {
      afterData->Add(Leaf(1, L"Meta Data Bitmap File"));
      afterData->Add(Leaf(1, L"Metadata Bitmap"));
    }
    if (mirrorEntry) afterData->Add(mirrorEntry);
    // Added in every layout, but it stays empty unless the metadata is duplicated.
    udf::CFSStructureComposite* mirror = Composite(L"Metadata Mirror");
    afterData->Add(mirror);
    udf::CFSStructureCompositeP* beforeTrailer = CompositeP(L"Padding before Trailer");
    beforeTrailer->Add(Padding(new udf::BoundaryPadding(TrailerPacket() * kBlock, 0)));
    afterData->Add(beforeTrailer);
    // Holds the end padding of the partition. A virtual partition gets it at the end of the
    // trailer instead, after the anchors.
    if (!isVirtual) afterData->Add(lastPartitionPadding);

    // 3 + 5 = 8 blocks. The metadata paddings have to follow these leaves, so they are added near
    // the end of this method.
    metadata->Add(Leaf(3, L"File Set and Root"));
    metadata->Add(Leaf(5, L"Directories"));

    udf::CFSStructureCompositeP* beforeMetadataPadding = nullptr;
    if (!isVirtual) {
      beforeMetadataPadding = CompositeP(L"Padding before Metadata");
      // Takes the partition's start padding as its reference, so the distance from there counts
      // and not the position in the image.
      beforeMetadataPadding->Add(
          Padding(new udf::BoundaryDistPadding(startPadding, alignment * kBlock)));
      beforeMetadata->Add(beforeMetadataPadding);
    }
    // Registers the regions that lie in the partition but hold no content. The padding before the
    // mirror is registered later, when it is made.
    if (bitmap) {
      bitmap->AddFreeStructure(freeSpace);
      bitmap->AddFreeStructure(beforeMetadataPadding);
      bitmap->AddFreeStructure(beforeTrailer);
    }

    volumeStructure->Add(Leaf(kVolumeStructureBlocks, L"Volume descriptors"));
    data->Add(Leaf(kDataBlocks, L"File data"));

    // DVD-Video leaves out the reserve sequence. For other modes, with an ECC block of 32 blocks
    // and a trailer that begins on such a boundary, the trailer has 16 blocks of reserve, 16 of
    // padding and 256 of anchors, 288 in all.
    if (fields.specialMode != udf::kModeDVDVideo) trailer->Add(Leaf(16, L"Reserve VDS"));
    trailer->Add(Padding(new udf::BoundaryPadding(ecc * kBlock, 0)));
    trailer->Add(Leaf(256, L"Anchors"));
    if (isVirtual) trailer->Add(lastPartitionPadding);
    // Exactly one ECC block long, kept apart from the trailer above.
    lastEcc->Add(Leaf(ecc, L"Anchors (last ECC block)"));

    if (metadataPartition) {
      // The padding that refers to the metadata itself comes first, then the one to an ECC
      // boundary. Both become part of the metadata region.
      metadata->Add(metadataPadding);
      metadata->Add(Padding(new udf::BoundaryPadding(ecc * kBlock, 0)));
      if (parameters.duplicateMetaData) {
        udf::CFSStructureCompositeP* wrapperPadding =
            CompositeP(L"Padding before MD Mirror Wrapper");
        wrapperPadding->Add(Padding(new udf::BoundaryPadding(alignment * kBlock, 0)));
        udf::CFSStructureCompositeP* wrapper = CompositeP(L"Metadata Mirror Wrapper");
        // Created after the last child has been added to metadata, so the source of the clone is
        // complete, paddings included.
        wrapper->Add(new udf::CFSStructureClone(metadata, &progress));
        // The padding must precede the wrapper to put the start of the mirror on an alignment
        // unit.
        mirror->Add(wrapperPadding);
        mirror->Add(wrapper);
        if (bitmap) bitmap->AddFreeStructure(wrapperPadding);
      }
    }
  }

  // Alignment of the partition start in blocks: the sparing packet for a sparable partition, no
  // alignment (1) below UDF 2.50, else the alignment unit of the disc.
  int64_t VolumeAlignment() const {
    const udf::RevisionFields& fields = parameters.revisionFields;
    if (fields.partitionType == udf::kPartitionSparable) {
      return udf::SparingPacketLength(parameters.discTypeMask, fields.revision);
    }
    return fields.revision < udf::kUdf250 ? 1 : udf::AlignmentUnitSize(parameters.discTypeMask);
  }
  // Like VolumeAlignment but without the revision case: below UDF 2.50 a partition that is not
  // sparable still has its trailer aligned to the alignment unit.
  int64_t TrailerPacket() const {
    const udf::RevisionFields& fields = parameters.revisionFields;
    if (fields.partitionType == udf::kPartitionSparable) {
      return udf::SparingPacketLength(parameters.discTypeMask, fields.revision);
    }
    return udf::AlignmentUnitSize(parameters.discTypeMask);
  }

  udf::CFSStructureComposite* Composite(const wchar_t* name) {
    return new udf::CFSStructureComposite(&tree, name, &progress);
  }
  // Passes on the raw partition pointer, so physical must already be set and has to outlive the
  // use of that pointer.
  udf::CFSStructureCompositeP* CompositeP(const wchar_t* name) {
    return new udf::CFSStructureCompositeP(&tree, name, physical.get(), &progress);
  }
  // Takes blocks, not bytes: Leaf(3, name) makes a structure of 6144 bytes.
  static SizedStructure* Leaf(int64_t blocks, const wchar_t* name) {
    return new SizedStructure(blocks * kBlock, name);
  }
  static udf::CFSStructurePad* Padding(udf::IPaddingStrategy* strategy) {
    return new udf::CFSStructurePad(strategy);
  }

  boost::shared_ptr<udf::PhysicalPartition> physical;
};
