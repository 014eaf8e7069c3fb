#pragma once
#include <memory>
#include <string>
#include <vector>

#include "udf/model/CFSStructureComposite.h"
#include "udf/model/CFSStructureCompositeP.h"
#include "udf/transfer/CSerialisationProgress.h"
#include "udf/model/CStructureTree.h"
#include "udf/creator/CreatorResult.h"
#include "udf/settings/GeneratorParameters.h"
#include "udf/creator/CFixateSectors.h"
#include "udf/creator/UDFCreator.h"
#include "udfgen/CConstFileSystemNameBuffer.h"
#include "udfgen/CDummyProgress.h"
#include "vexaerr/CVexaErrorList.h"

// A progress that counts its ticks, keeps the texts it is shown and can answer an abort once it
// has been ticked a number of times.
class CountingProgress : public CDummyProgress {
 public:
  int abortAfterTicks = -1;
  int ticks = 0;
  std::vector<std::wstring> texts;

  void Tick() override { ++ticks; }
  int IsAborted() override { return abortAfterTicks >= 0 && ticks > abortAfterTicks; }
  void SetText(const wchar_t* text) override { texts.emplace_back(text); }
};

// The settings of one creator run that the cases vary.
struct CreatorSetting {
  udf::UdfRevision revision = udf::kUdf102;
  uint32_t partitionType = udf::kPartitionPhysical;
  uint32_t discType = 0x10;  // DVD+R
  uint32_t specialMode = udf::kModeNone;
  bool duplicateMetadata = false;
  int64_t totalCapacity = -1;
};

// The creator over a compilation, with the parameters the cases set and a fresh tree.
struct CreatorRun {
  static constexpr int64_t kBlock = 2048;

  explicit CreatorRun(const CreatorSetting& setting = {})
      : tree(kBlock), serialisationProgress(&tree, kBlock), parameters(CPortableTime(1400000000)) {
    parameters.revisionFields.revision = setting.revision;
    parameters.revisionFields.partitionType = setting.partitionType;
    parameters.revisionFields.specialMode = setting.specialMode;
    parameters.bytesPerSector = kBlock;
    parameters.discTypeMask = setting.discType;
    parameters.totalCapacity = setting.totalCapacity;
    parameters.duplicateMetaData = setting.duplicateMetadata;
    parameters.osClass = setting.revision >= udf::kUdf200 ? 5 : 0;
    parameters.volumeId = &volumeId;
  }
  ~CreatorRun() { delete result.fixation; }

  bool Create(CFileSystemItem* root, CFileItem* listA, bool fixedStart = false,
              udf::CKVLState* technology = nullptr, DVDVideoAligner* aligner = nullptr) {
    ERRMyList()->RemoveAll();
    parameters.rootItem = root;
    parameters.dataListA = listA;
    return udf::CreateUDFStructures(&progress, &tree, &tree, &parameters, fixedStart, technology,
                                    aligner, &serialisationProgress, &result, &remaps);
  }

  // The regions one after the other from block 0, in the order the composer puts them on a
  // medium without a track layout.
  udf::CFSStructureComposite* Compose() {
    auto* image = new udf::CFSStructureComposite(&tree, L"Image", &serialisationProgress);
    image->Add(result.volumeStructure);
    image->Add(result.sparingSection);
    image->Add(result.beforeMetadata);
    image->Add(result.metadata);
    image->Add(result.data);
    image->Add(result.spaceBitmapRegion);
    image->Add(result.afterData);
    image->Add(result.freeSpace);
    image->Add(result.trailer);
    image->Add(result.trailerLastEccBlock);
    return image;
  }

  udf::CStructureTree tree;
  udf::CSerialisationProgress serialisationProgress;
  CountingProgress progress;
  GeneratorParameters parameters;
  // "TEST VOLUME" as 16-bit big-endian text.
  const unsigned char volumeIdBytes[22] = {0, 'T', 0, 'E', 0, 'S', 0, 'T', 0, ' ', 0, 'V',
                                           0, 'O', 0, 'L', 0, 'U', 0, 'M', 0, 'E'};
  CConstFileSystemNameBuffer volumeId{volumeIdBytes, sizeof volumeIdBytes, 1};
  udf::CreatorResult result;
  std::vector<udf::IFSStructureUDF*> remaps;
};
