#pragma once
#include <utility>
#include <vector>

class CFileItem;
class CFixateSectors;

namespace udf {

class CFSStructureComposite;
class CFSStructureCompositeP;
class CFSStructureFileExtent;
class CFSStructurePad;
class IFSStructureUDF;

// One extent of a file's data and the host item it belongs to.
using FileExtentPair = std::pair<CFileItem*, CFSStructureFileExtent*>;
// In placement order. One pair per extent of every file lives as long as the image is written,
// so the pairs lie side by side.
using FileExtentList = std::vector<FileExtentPair>;

// What the creator builds and leaves to the composer to place. The record owns nothing but
// where said: the structure tree owns the structures, and every pointer starts null.
struct CreatorResult {
  CFSStructureComposite* volumeStructure = nullptr;      // "Volume Structure"
  CFSStructureComposite* sparingSection = nullptr;       // "Sparing Section"
  CFSStructureComposite* beforeMetadata = nullptr;       // "Before Meta Data"
  CFSStructureCompositeP* metadata = nullptr;            // "Meta Data"
  CFSStructureCompositeP* data = nullptr;                // "Data"
  CFSStructureCompositeP* freeSpace = nullptr;           // "Partition Free Space"
  CFSStructureComposite* afterData = nullptr;            // "After Data"
  CFSStructureCompositeP* spaceBitmapRegion = nullptr;   // "Unallocated Space Bitmap"
  CFSStructureComposite* trailer = nullptr;              // "Trailer"
  CFSStructureComposite* trailerLastEccBlock = nullptr;  // "Trailer (last ECC block)"
  // The next three exist only for a continued disc with a fixed start.
  CFSStructureComposite* multisessionInfoSector = nullptr;  // "Virtual Multisession Info Sector"
  // An anchor volume descriptor pointer over the session's descriptor sequences, in no tree
  // until the composer places it.
  IFSStructureUDF* multisessionAnchor = nullptr;
  // The ISO 9660 primary descriptor structure with the bridge, else a volume recognition
  // sequence; in no tree until the composer places it.
  IFSStructureUDF* multisessionRecognition = nullptr;
  // The zero-length padding at which the physical partition begins.
  CFSStructurePad* partitionStartPadding = nullptr;
  // Owned by whoever holds the record.
  CFixateSectors* fixation = nullptr;
  FileExtentList fileExtents;
};

}  // namespace udf
