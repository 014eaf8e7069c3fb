/*
 * Lays a session into the tracks of a medium, as the drive's session object reports them.
 * ComposePOW gathers the creator's regions into three track composites and passes them on by
 * session mode. The first session reserves tracks on an empty medium and strings everything
 * together in the file system composite, with paddings up to each track's start. A later session
 * looks for open tracks with room and places each composite there by its absolute block. Only
 * after a successful composition is the session object handed to the recorder; any other answer
 * goes back to the caller as it is.
 */
#include "udf/creator/ComposePOW.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "portable/CTextError.h"
#include "udf/creator/CreatorResult.h"
#include "udf/creator/PlaceFixedAddressFiles.h"
#include "udf/creator/PowTrackRecord.h"
#include "udf/creator/PowTrackUsage.h"
#include "udf/model/BoundaryPadding.h"
#include "udf/model/CFSStructureComposite.h"
#include "udf/model/CFSStructureCompositeP.h"
#include "udf/model/CFSStructurePad.h"
#include "udf/model/FixedPadding.h"
#include "udf/model/IPositionManager.h"
#include "udf/model/IStructureTree.h"
#include "udf/model/StructureBlocks.h"
#include "udf/settings/GeneratorParameters.h"
#include "udf/settings/ParameterRules.h"
#include "udfgen/IRecorder.h"
#include "udfgen/ISessionObject.h"
#include "vexaerr/CVexaErrorList.h"

namespace udf {

namespace {

constexpr uint32_t kSessionObjectKind = 1;
constexpr uint32_t kSessionObjectProperty = 319;
// Which end of the free space a reservation is cut from: the volume structure and metadata tracks
// come from the start, while the data track is reserved so that the trailer keeps the end.
constexpr uint32_t kFromStart = 0;
constexpr uint32_t kFromEnd = 1;
constexpr uint32_t kVolumeStructureTrack = 0;
constexpr uint32_t kMetadataTrack = 1;
constexpr uint32_t kDataTrack = 2;

// A closed last track shorter than this cannot hold a trailer with its anchor.
constexpr int64_t kMinimumTrailerTrack = 256;

// Absolute sectors where a continued disc keeps its multisession structures.
constexpr int64_t kMultisessionInfoBlock = 15;
constexpr int64_t kRecognitionBlock = 16;
constexpr int64_t kAnchorBlock = 256;

// Hosts tell the table apart by its source and line.
constexpr const wchar_t* kSource = L"compose";
// A fixed number instead of __LINE__, so that edits to this code do not change what the hosts look
// for.
constexpr int32_t kTableLine = 1159;
constexpr uint32_t kTableHidden = 1;
constexpr uint32_t kTableNotFatal = 0;
constexpr uint32_t kTableIconResource = 32513;

// What the composer needs of the tree and the parameters.
class Placement {
 public:
  Placement(IStructureTree* tree, IPositionManager* pm, GeneratorParameters* parameters)
      : m_tree(tree), m_pm(pm), m_blockSize(parameters->bytesPerSector) {}

  // Nothing is remembered here: each call asks again, which PadTo relies on while the composite
  // grows between its calls.
  int64_t Blocks(const IFSStructureUDF* structure) const {
    return GetStructureBlockCount(*structure, *m_pm, m_blockSize);
  }

  void Place(IFSStructureUDF* structure, int64_t block) const {
    const int64_t position = block * m_blockSize;
    // A structure the tree already holds, such as a track composite, is moved to the top level at
    // the new position; adding it again would enter it twice. The tree takes bytes, hence the
    // multiplication above.
    if (m_tree->Contains(structure)) {
      m_tree->reparent(nullptr, structure, position);
    } else {
      m_tree->add(nullptr, structure, position);
    }
  }

  // Pads the composite up to the block; false when it already reaches beyond it.
  bool PadTo(CFSStructureComposite* composite, int64_t block) const {
    // Works only for a composite that starts at block 0, where its size is also the next free
    // block. At 300 blocks and a target of 320 it adds 20 blocks, 40960 bytes with 2048-byte
    // sectors.
    const int64_t blocks = block - Blocks(composite);
    if (blocks < 0) return false;
    // The smart pointer frees the padding should Add throw; it lets go only once the composite has
    // it.
    auto padding = std::make_unique<CFSStructurePad>(new FixedPadding(blocks * m_blockSize));
    composite->Add(padding.get());
    padding.release();
    return true;
  }

  int64_t BlockSize() const { return m_blockSize; }

 private:
  IStructureTree* m_tree;
  IPositionManager* m_pm;
  int64_t m_blockSize;
};

CFSStructureComposite* NewTrack(IStructureTree* tree, ISerialisationProgress* progress,
                                const wchar_t* name) {
  // The composite registers itself in the tree, which owns it from here on.
  return new CFSStructureComposite(tree, name, progress);
}

void AddBoundaryPadding(CFSStructureComposite* track, int64_t eccBytes) {
  // Fills the track up to a multiple of the error correction block, so that the track's content
  // ends on a whole one.
  auto padding = std::make_unique<CFSStructurePad>(new BoundaryPadding(eccBytes, 0));
  track->Add(padding.get());
  padding.release();
}

PowTracks MakeTracks(IStructureTree* tree, ISerialisationProgress* progress,
                     const GeneratorParameters& parameters, const CreatorResult& r) {
  // Widened before multiplying, so the product is formed in 64 bits.
  const int64_t eccBytes = int64_t{EccBlockLength(parameters.discTypeMask)} *
                           parameters.bytesPerSector;
  PowTracks tracks;
  tracks.volumeStructure = NewTrack(tree, progress, L"Volume Structure Track");
  tracks.volumeStructure->Add(r.volumeStructure);
  AddBoundaryPadding(tracks.volumeStructure, eccBytes);
  tracks.metadata = NewTrack(tree, progress, L"Meta Data Track");
  // The order in the list is the order within the track. The casts give its elements one common
  // type, which a braced list in a range loop needs.
  for (IFSStructureUDF* child : {static_cast<IFSStructureUDF*>(r.sparingSection),
                                 static_cast<IFSStructureUDF*>(r.beforeMetadata),
                                 static_cast<IFSStructureUDF*>(r.metadata)})
    tracks.metadata->Add(child);
  tracks.data = NewTrack(tree, progress, L"Data Track");
  for (IFSStructureUDF* child : {static_cast<IFSStructureUDF*>(r.data),
                                 static_cast<IFSStructureUDF*>(r.spaceBitmapRegion),
                                 static_cast<IFSStructureUDF*>(r.afterData)})
    tracks.data->Add(child);
  // The volume structure and data tracks are filled up to whole error correction blocks; the
  // metadata track gets no such padding.
  AddBoundaryPadding(tracks.data, eccBytes);
  return tracks;
}

// An empty medium is one open track from block 0 on with nothing written.
bool IsEmptyMedium(ISessionObject* session, int64_t capacity, PowTrackRecord* track) {
  // On success the record describes the whole medium, and the first session cuts its tracks out of
  // it.
  if (session->GetTrackCount() != 1 || !IsTrackOpen(session, 0)) return false;
  if (!ReadPowTrackRecord(session, 0, capacity, track)) return false;
  return track->start == 0 && track->nextWritable == 0;
}

// The table goes onto the error list as hidden and not fatal, so it informs the host without
// failing the session. A track number of -1 stands for a track that was not found.
void ReportTrackUsage(const PowTrackUsage& usage, int32_t metadataTrack, int32_t dataTrack,
                      int32_t trailerTrack) {
  const std::wstring table = usage.Table(metadataTrack, dataTrack, trailerTrack);
  ERRAdd(CTextError(table.c_str(), kSource, kTableLine, kTableHidden, nullptr, kTableNotFatal,
                    kTableIconResource));
}

}  // namespace

int ComposePOW(CFSStructureComposite* fileSystem, ISerialisationProgress* progress,
               IStructureTree* tree, IPositionManager* pm, GeneratorParameters* parameters,
               CreatorResult* result, std::unique_ptr<ISessionObject>* sessionObject,
               IRecorder* recorder, std::vector<StructureGroup>* groups,
               std::vector<IFSStructureUDF*>* regions) {
  const uint32_t mode = parameters->multiSessionMode;
  if (mode == kMultiSessionNone) return kPowNotUsable;
  // Without a drive there are no tracks to lay the session into.
  if (!recorder) return kPowNotUsable;
  // The object is stored with the caller at once, so it outlives this call whatever the answer is.
  sessionObject->reset(recorder->CreateSessionObject(kSessionObjectKind));
  if (!*sessionObject) return kPowNotUsable;
  (*sessionObject)->Refresh();
  const PowTracks tracks = MakeTracks(tree, progress, *parameters, *result);
  // Stays the answer for a mode that is neither begin nor continue.
  int answer = kPowNotUsable;
  if (mode == kMultiSessionBegin) {
    answer = ComposePOWFirstSession(fileSystem, progress, tree, pm, parameters, result,
                                    sessionObject, groups, regions, tracks);
  } else if (mode == kMultiSessionContinue) {
    answer = ComposePOWNextSession(tree, pm, parameters, result, sessionObject, groups, tracks);
  }
  if (answer != kPowComposed) return answer;
  // The recorder gets a plain pointer while the caller keeps ownership, so the caller has to keep
  // the object for as long as the recorder uses it. This comes last, so a failed composition never
  // reaches the recorder.
  if (recorder->SetProperty(kSessionObjectProperty, sessionObject->get()) != 0) return kPowRefused;
  return kPowComposed;
}

int ComposePOWFirstSession(CFSStructureComposite* fileSystem, ISerialisationProgress* progress,
                           IStructureTree* tree, IPositionManager* pm,
                           GeneratorParameters* parameters, CreatorResult* result,
                           std::unique_ptr<ISessionObject>* sessionObject,
                           std::vector<StructureGroup>* groups,
                           std::vector<IFSStructureUDF*>* regions, const PowTracks& tracks) {
  ISessionObject* session = sessionObject->get();
  const Placement placement(tree, pm, parameters);
  const int64_t capacity = parameters->totalCapacity;
  // Every answer is checked before the first reservation: a reservation cannot be taken back.
  PowTrackRecord medium;
  if (!IsEmptyMedium(session, capacity, &medium)) return kPowNotUsable;

  int64_t a1 = 0;
  int64_t last = 0;
  if (!ReserveTrackChecked(session, kFromStart, kVolumeStructureTrack, medium,
                           placement.Blocks(tracks.volumeStructure), &a1, &last))
    return kPowRefused;
  // What is left after the first reservation. With a medium of 100000 blocks from block 0 and a1
  // at 320, it starts at 320 and is 99680 blocks long. Nothing is written there, so the start is
  // also the next writable block.
  PowTrackRecord rest{a1, a1, medium.start + medium.length - a1};
  // The reserve is worked out from the length of the whole medium, not of the rest, together with
  // the blocks the metadata need now.
  const int64_t m = HalfPercentReserve(medium.length, placement.Blocks(tracks.metadata));
  int64_t a2 = 0;
  if (!ReserveTrackChecked(session, kFromStart, kMetadataTrack, rest, m, &a2, &last))
    return kPowRefused;
  // The trailer gets its composite before the last reservation, because its size decides how much
  // is kept free at the end.
  CFSStructureComposite* trailerTrack = NewTrack(tree, progress, L"Trailer Track");
  trailerTrack->Add(result->trailer);
  rest = {a2, a2, medium.start + medium.length - a2};
  int64_t a3 = 0;
  int64_t b3 = 0;
  if (!ReserveTrackChecked(session, kFromEnd, kDataTrack, rest, placement.Blocks(trailerTrack),
                           &a3, &b3))
    return kPowRefused;
  // Needs a2, the first block of the data track, and runs before the data are measured, so that
  // the check below counts whatever it changes.
  PlaceFixedAddressFiles(a2, pm, parameters, result);
  // The data may fill a2 to b3, both included: with a2 at 1000 and b3 at 4999 that is 4000 blocks.
  if (placement.Blocks(tracks.data) > b3 - a2 + 1) return kPowNoCapacity;

  // Each track is added and then padded to the start of the next, so that the offsets in the
  // composite equal the reserved blocks. This holds because an empty medium starts at block 0. A
  // track that reaches beyond the next start makes PadTo fail.
  fileSystem->Add(tracks.volumeStructure);
  if (!placement.PadTo(fileSystem, a1)) return kPowRefused;
  fileSystem->Add(tracks.metadata);
  if (!placement.PadTo(fileSystem, a2)) return kPowRefused;
  fileSystem->Add(tracks.data);
  if (!placement.PadTo(fileSystem, a3)) return kPowRefused;
  fileSystem->Add(trailerTrack);
  regions->insert(regions->end(),
                  {tracks.volumeStructure, tracks.metadata, tracks.data, trailerTrack});
  groups->emplace_back(tracks.volumeStructure, 0, 1);
  groups->emplace_back(tracks.metadata, 1, 1);
  groups->emplace_back(tracks.data, 1, 1);
  // The group takes the trailer itself, while the list of regions above names the composite around
  // it.
  groups->emplace_back(result->trailer, 1, 1);
  return kPowComposed;
}

int ComposePOWNextSession(IStructureTree* tree, IPositionManager* pm,
                          GeneratorParameters* parameters, CreatorResult* result,
                          std::unique_ptr<ISessionObject>* sessionObject,
                          std::vector<StructureGroup>* groups, const PowTracks& tracks) {
  ISessionObject* session = sessionObject->get();
  const Placement placement(tree, pm, parameters);
  const int64_t capacity = parameters->totalCapacity;
  PowTrackUsage usage;
  const int64_t trailerBlocks = placement.Blocks(result->trailer);

  const uint32_t count = session->GetTrackCount();
  // One track is needed for the trailer and at least one other for the session. The check also
  // keeps count - 1 from wrapping below zero.
  if (count < 2) return kPowNoTracks;
  const uint32_t lastTrack = count - 1;
  // The last track has to be closed and long enough: a trailer of 100 blocks still needs 256, one
  // of 300 needs 300.
  if (IsTrackOpen(session, lastTrack) ||
      int64_t{session->GetTrackLength(lastTrack)} < std::max(trailerBlocks, kMinimumTrailerTrack))
    return kPowNoTracks;

  // Most free blocks first; of equal counts the track entered first, the lower one.
  std::multimap<int64_t, uint32_t, std::greater<>> openTracks;
  // Stops before the last track, which is kept for the trailer.
  for (uint32_t track = 0; track + 1 < count; ++track) {
    PowTrackRecord record;
    if (!IsTrackOpen(session, track) || !ReadPowTrackRecord(session, track, capacity, &record))
      continue;
    if (record.FreeBlocks() > 0) openTracks.emplace(record.FreeBlocks(), track);
  }
  if (openTracks.empty()) return kPowNoTracks;
  // The roomiest track takes the data, the second the volume structure and metadata. If tracks 1,
  // 2 and 3 have 500, 9000 and 9000 free blocks, the data go to track 2 and the metadata to track
  // 3.
  usage.dataTrack = static_cast<int32_t>(openTracks.begin()->second);
  int32_t metadataTrack = -1;
  if (openTracks.size() >= 2) metadataTrack = static_cast<int32_t>(std::next(openTracks.begin())->second);

  // The records read in the loop are gone by now, so the chosen tracks are read again into the
  // usage, which the reservation and the placing work with.
  if (metadataTrack >= 0 &&
      !ReadPowTrackRecord(session, static_cast<uint32_t>(metadataTrack), capacity, &usage.metadata))
    return kPowNoTracks;
  if (!ReadPowTrackRecord(session, static_cast<uint32_t>(usage.dataTrack), capacity, &usage.data))
    return kPowNoTracks;
  // Without the last track's start the trailer would have no place but block 0.
  if (!ReadPowTrackRecord(session, lastTrack, capacity, &usage.trailer)) return kPowNoTracks;
  // Reported before space is reserved, so the table shows the tracks as they were found.
  ReportTrackUsage(usage, metadataTrack, usage.dataTrack, static_cast<int32_t>(lastTrack));

  const int64_t volumeBlocks = placement.Blocks(tracks.volumeStructure);
  const int64_t need1 = volumeBlocks + placement.Blocks(tracks.metadata);
  const int64_t need2 = placement.Blocks(tracks.data);
  // Without a second open track nothing is free for the metadata, so the step below has to reserve
  // the space.
  const int64_t free1 = metadataTrack >= 0 ? usage.metadata.FreeBlocks() : 0;
  if (free1 < need1) {
    // Takes the owning pointer and not the plain one, so the object behind it may change; the
    // plain session pointer is not used from here on.
    const int answer = usage.ReserveMetaDataSpace(sessionObject, need1, need2);
    if (answer != 0) return answer;
  }
  // A recorder that rounds the reservation up may leave the data less than they need.
  if (usage.data.FreeBlocks() < need2 || usage.metadata.FreeBlocks() < need1)
    return kPowNoCapacity;

  placement.Place(tracks.volumeStructure, usage.metadata.nextWritable);
  groups->emplace_back(tracks.volumeStructure, 1, 1);
  // Shares the track with the volume structure and follows it directly: with the next writable
  // block at 5000 and 320 blocks of volume structure, the metadata start at 5320. Their groups are
  // entered in the same order.
  placement.Place(tracks.metadata, usage.metadata.nextWritable + volumeBlocks);
  groups->emplace_back(tracks.metadata, 1, 1);
  placement.Place(tracks.data, usage.data.nextWritable);
  groups->emplace_back(tracks.data, 1, 1);
  // The last track is closed, so the trailer goes to its first block and not to a next writable
  // one.
  placement.Place(result->trailer, usage.trailer.start);
  // The last argument is 0 for this group and the fixed sectors below, and 1 for the groups that
  // continue an open track at its next writable block.
  groups->emplace_back(result->trailer, 1, 0);
  if (result->multisessionRecognition) {
    placement.Place(result->multisessionRecognition, kRecognitionBlock);
    groups->emplace_back(result->multisessionRecognition, 1, 0);
  }
  if (result->multisessionAnchor) {
    placement.Place(result->multisessionAnchor, kAnchorBlock);
    groups->emplace_back(result->multisessionAnchor, 1, 0);
  }
  if (result->multisessionInfoSector) {
    placement.Place(result->multisessionInfoSector, kMultisessionInfoBlock);
    groups->emplace_back(result->multisessionInfoSector, 1, 0);
  }
  return kPowComposed;
}

}  // namespace udf
