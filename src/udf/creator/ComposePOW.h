#pragma once
#include <memory>
#include <vector>

#include "udf/creator/StructureGroup.h"

class GeneratorParameters;
class IRecorder;
class ISessionObject;

namespace udf {

class CFSStructureComposite;
class IFSStructureUDF;
class IPositionManager;
class ISerialisationProgress;
class IStructureTree;
struct CreatorResult;

// What ComposePOW answers.
enum PowAnswer : int {
  kPowComposed = 0,
  kPowNoCapacity = 1,
  kPowNotUsable = 2,
  kPowRefused = 3,
  kPowNoTracks = 4,
};

// The three tracks that every session of these modes is made of.
struct PowTracks {
  CFSStructureComposite* volumeStructure = nullptr;
  CFSStructureComposite* metadata = nullptr;
  CFSStructureComposite* data = nullptr;
};

// Lays a session out in tracks that the recorder reserves (BD-R low and pseudo-overwrite
// media): four reserved tracks on an empty medium, or the open tracks of a medium that holds
// earlier sessions. The recorder's session object is kept in *sessionObject. Answers a
// PowAnswer; the reservations that succeeded stay on the medium whatever the answer.
int ComposePOW(CFSStructureComposite* fileSystem, ISerialisationProgress* progress,
               IStructureTree* tree, IPositionManager* pm, GeneratorParameters* parameters,
               CreatorResult* result, std::unique_ptr<ISessionObject>* sessionObject,
               IRecorder* recorder, std::vector<StructureGroup>* groups,
               std::vector<IFSStructureUDF*>* regions);

int ComposePOWFirstSession(CFSStructureComposite* fileSystem, ISerialisationProgress* progress,
                           IStructureTree* tree, IPositionManager* pm,
                           GeneratorParameters* parameters, CreatorResult* result,
                           std::unique_ptr<ISessionObject>* sessionObject,
                           std::vector<StructureGroup>* groups,
                           std::vector<IFSStructureUDF*>* regions, const PowTracks& tracks);

// Lists no regions: the layout dump of a further session has none.
int ComposePOWNextSession(IStructureTree* tree, IPositionManager* pm,
                          GeneratorParameters* parameters, CreatorResult* result,
                          std::unique_ptr<ISessionObject>* sessionObject,
                          std::vector<StructureGroup>* groups, const PowTracks& tracks);

}  // namespace udf
