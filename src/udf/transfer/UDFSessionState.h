#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kelvane/CKVLState.h"
#include "udf/transfer/CSerialisationProgress.h"
#include "udf/model/CStructureTree.h"
#include "udf/transfer/CUDFPartialTransferItem.h"
#include "udf/creator/CreatorResult.h"
#include "udf/settings/GeneratorParameters.h"
#include "udf/settings/IFakedNextWritableAddress.h"
#include "udf/settings/MediumSets.h"
#include "udfgen/ISessionObject.h"

class CProgress;
class ICompilation;
class RecorderList;

namespace udf {
class CFSStructureComposite;
}

// What the UDF transfer item keeps of one image between its prepare and its release. Host
// objects are lent; the rest is owned.
struct UDFSessionState {
  ICompilation* compilation = nullptr;
  RecorderList* recorders = nullptr;
  // What the recorder reported at the last prepare that had one.
  uint32_t discTypeMask = udf::kUnknownMediumMask;
  std::unique_ptr<GeneratorParameters> parameters;
  // The parameters' next-writable-address provider: the parameters lend it to the structure
  // that writes the multisession information, so the session keeps it.
  std::unique_ptr<udf::IFakedNextWritableAddress> nextWritableAddress;
  // Sector of the medium -> block of the image, for the anchors remapped for layer jumps.
  std::map<int64_t, int64_t> anchorSectorMap;
  // Owns every structure.
  std::unique_ptr<udf::CStructureTree> tree;
  // Made when the compilation asks for the technology; lives as long as the layout.
  std::unique_ptr<udf::CKVLState> technology;
  // "UDF File System", owned by the tree; set means prepared.
  udf::CFSStructureComposite* rootComposite = nullptr;
  std::unique_ptr<udf::CSerialisationProgress> serialisationProgress;
  // The blocks of every counted structure group of the last prepare.
  int64_t totalBlocks = 0;
  // The prepare's progress; cleared when the item's production starts.
  CProgress* progress = nullptr;
  // The recorder's tracks that the layout of BD-R low and pseudo-overwrite sessions was made for;
  // the recorder holds it until the layout is released.
  std::unique_ptr<ISessionObject> specialModeObject;
  // Serve the second and every further structure group, in chain order.
  std::vector<std::unique_ptr<udf::CUDFPartialTransferItem>> partialItems;
  // Each extent of file data with the host item it belongs to.
  decltype(udf::CreatorResult::fileExtents) fileList;
  // The layout and parameter dumps of the last prepare.
  std::wstring logText;
  // Set while the prepare lays the image out again because the compilation asked for it.
  bool relayoutForLayoutSize = false;
};
