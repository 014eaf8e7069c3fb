/*
 * Lays out a whole UDF image and serves it as a chain of transfer items, this one taking the first
 * group of structures and partial items the others. Prepare goes from parameters and tree through
 * creation, composition and fixation to the groups, and every step leaves its results in the
 * session object that the later calls read. ReleaseLayout takes that state down again, workers
 * first. A new start address or a request of the compilation repeats the whole path through
 * RelayoutWithCode. WriteToPFile copies chosen files aside and lets their extents read from the
 * copy.
 */
#include "udf/transfer/CUDFTransferItem2.h"

#include <algorithm>
#include <exception>
#include <sstream>

#include "portable/CTextError.h"
#include "portable/PFile.h"
#include "udf/partitions/AnchorSectorMap.h"
#include "udf/model/CFSStructureComposite.h"
#include "udf/model/CFSStructureFileExtent.h"
#include "udf/model/CFSStructurePad.h"
#include "udf/creator/CFixateSectors.h"
#include "udf/model/CPFileDataSource.h"
#include "udf/model/CWriteToPFile.h"
#include "udf/creator/Compose.h"
#include "udf/creator/ComposePOW.h"
#include "udf/creator/DVDVideoAligner.h"
#include "udf/creator/LayoutDump.h"
#include "udf/creator/LayoutFault.h"
#include "udf/settings/MediaChangeRule.h"
#include "udf/settings/ParamDump.h"
#include "udf/settings/ReadTechnologySettings.h"
#include "udf/settings/ParameterRules.h"
#include "udf/settings/SetUpParameters.h"
#include "udf/model/StructureBlocks.h"
#include "udf/creator/StructureGroup.h"
#include "udf/creator/UDFCreator.h"
#include "udf/transfer/UDFSessionState.h"
#include "udf/model/udf_exception.h"
#include "udfgen/CDummyProgress.h"
#include "udfgen/CFileItem.h"
#include "udfgen/CProgress.h"
#include "udfgen/ICompilation.h"
#include "udfgen/IRecorder.h"
#include "udfgen/RecorderList.h"
#include "udf/transfer/LoadRemappedAnchors.h"
#include "vexaerr/CVexaErrorList.h"

namespace udf {

// The temporaries of one prepare: what the creator and the composer hand on.
struct LayoutBuild {
  LayoutBuild() = default;
  LayoutBuild(const LayoutBuild&) = delete;
  LayoutBuild& operator=(const LayoutBuild&) = delete;
  // The fixation pass is owned through a plain pointer, so copying is deleted to keep it from
  // being freed twice. It goes here even when a step of the prepare throws.
  ~LayoutBuild() { delete result.fixation; }

  bool fixedStart = false;
  CreatorResult result;
  // The anchors remapped for layer-jump recording.
  std::vector<IFSStructureUDF*> remaps;
  std::vector<StructureGroup> groups;
  std::vector<IFSStructureUDF*> regions;
  // Made for DVD-Video only; lives as long as the prepare.
  std::unique_ptr<DVDVideoAligner> aligner;
};

namespace {

// A layer break is chosen among the title sets' cells on a dual-layer DVD+R only, in its first
// half.
std::unique_ptr<DVDVideoAligner> MakeDvdVideoAligner(const GeneratorParameters& parameters) {
  // A capacity of 4,000,000 gives a limit of 2,000,000; every other medium passes 0.
  const int64_t layerLimit =
      parameters.discTypeMask == kMediumDvdPlusRDl ? parameters.totalCapacity / 2 : 0;
  return std::make_unique<DVDVideoAligner>(layerLimit);
}

constexpr const wchar_t* kSource = L"CUDFTransferItem2";
// These stand where other errors pass __LINE__, so the number reported stays the same when the
// code around it moves.
constexpr int32_t kLineNotUdf = 337;
constexpr int32_t kLineCreatorFailed = 435;
constexpr int32_t kLineTrackLayoutFailed = 469;
constexpr int32_t kLineFixationFailed = 518;
constexpr int32_t kLineLayoutSize = 641;
constexpr int32_t kLineLogText = 713;

// Result codes of a prepare. -2 is also what any exception other than udf_exception turns into.
constexpr int32_t kAborted = -1;
constexpr int32_t kInternalError = -2;
constexpr int32_t kLackOfCapacity = -4;

constexpr uint32_t kUdfOption = 13;
constexpr uint32_t kPseudoOverwriteCapability = 460;
constexpr uint32_t kSessionObjectProperty = 319;
// Answers of the compilation's CheckLayoutSize; any value other than these two accepts the layout.
constexpr int kLayoutRejected = 1;
constexpr int kLayoutAgain = 2;

constexpr uint32_t kReportHidden = 1;
constexpr uint32_t kReportNotFatal = 0;
constexpr uint32_t kReportIcon = 32513;

}  // namespace

CUDFTransferItem2::CUDFTransferItem2() : m_session(std::make_unique<UDFSessionState>()) {
  SetStartAddress(0);
}

CUDFTransferItem2::~CUDFTransferItem2() {
  // Transfers are ended and the items emptied while the partial items still exist. The link to the
  // first of them is cut before they are destroyed, so this item never points at a freed one.
  ReleaseLayout();
  SetNextItem(nullptr);
  m_session->partialItems.clear();
}

void CUDFTransferItem2::SetTrackTotal(uint32_t) {}

void CUDFTransferItem2::QueryCompilation(uint32_t option) {
  if (m_session->compilation) m_session->compilation->OptionChanged(option);
}

void CUDFTransferItem2::Notify() {}

int CUDFTransferItem2::Prepare(CProgress* progress, ICompilation* compilation,
                               RecorderList* recorders) {
  // The generator works with integer codes, so no exception may leave here. A half-built layout is
  // dropped on failure, but the compilation and the recorders stay noted, unlike after Reset.
  try {
    PrepareLayout(progress, compilation, recorders);
    return 0;
  } catch (const udf_exception& failure) {
    ReleaseLayout();
    return failure.GetCode();
  } catch (...) {
    ReleaseLayout();
    return kInternalError;
  }
}

void CUDFTransferItem2::PrepareLayout(CProgress* progress, ICompilation* compilation,
                                      RecorderList* recorders) {
  // A root composite left from an earlier prepare is refused, so Reset must come before each
  // further prepare, as in RelayoutWithCode and the generator's PrepareAgainWithTotals.
  if (!compilation || compilation->QueryOption(kUdfOption) == 0 || m_session->rootComposite)
    RaiseTeskerError(kSource, kLineNotUdf, kInternalError);
  IRecorder* recorder = KeepHostObjects(progress, compilation, recorders);
  SetUpParameters(recorder);
  MakeTree();
  // Must exist before the structures are created, since the creator, the composer and the items
  // are all handed the state.
  if (compilation->IsTechnologyEnabled()) MakeTechnologyState(recorder);
  LayoutBuild build;
  build.fixedStart = HasFixedStartValue(recorder);
  if (m_session->parameters->revisionFields.specialMode == kModeDVDVideo)
    build.aligner = MakeDvdVideoAligner(*m_session->parameters);
  CreateStructures(build);
  ComposeLayout(build, recorder);
  // Taken once composed: the composer reorders the list with the files it moves.
  m_session->fileList = std::move(build.result.fileExtents);
  m_session->totalBlocks = CountStructureGroupBlocks(build.groups, *m_session->tree,
                                                     m_session->parameters->bytesPerSector);
  // The anchor map, the partition start and the log text take positions from the tree, so they
  // follow the fixation.
  Fixate(build);
  MapAnchorSectors(build, recorder);
  ReportPartitionStart(build);
  WriteLogText(build);
  ServeGroups(build);
  // Stays last: it may release this layout and prepare another one from inside this call. The
  // structure pointers in build then belong to the released layout, so no later step may use them.
  CheckLayoutSize();
}

IRecorder* CUDFTransferItem2::KeepHostObjects(CProgress* progress, ICompilation* compilation,
                                              RecorderList* recorders) {
  m_session->progress = progress;
  m_session->compilation = compilation;
  m_session->recorders = recorders;
  // Only a list of exactly one recorder yields one. With none or several the result is null, the
  // later steps decide without a recorder, and the medium mask keeps the value it had.
  IRecorder* recorder = recorders && recorders->GetSize() == 1 ? (*recorders)[0] : nullptr;
  if (recorder) {
    uint32_t mediaType = 0;
    uint32_t mask = 0;
    recorder->GetMediaType(&mediaType, &mask);
    m_session->discTypeMask = mask != 0 ? mask : kUnknownMediumMask;
  }
  return recorder;
}

void CUDFTransferItem2::SetUpParameters(IRecorder* recorder) {
  UDFSessionState& session = *m_session;
  // The udf:: is needed: inside the member of the same name, the plain name would find the member
  // and not the free function.
  session.parameters =
      udf::SetUpParameters(session.progress, session.compilation, session.recorders,
                           &session.totalBlocks, session.discTypeMask, GetStartAddress(), recorder);
  // The session takes ownership while the parameters go on pointing to the object, so
  // ReleaseLayout drops the parameters before it.
  session.nextWritableAddress.reset(session.parameters->nextWritableAddress);
}

void CUDFTransferItem2::MakeTree() {
  const int64_t blockSize = m_session->parameters->bytesPerSector;
  // The tree is also the position manager that the progress points to, so it is made first.
  m_session->tree = std::make_unique<CStructureTree>(blockSize);
  m_session->serialisationProgress =
      std::make_unique<CSerialisationProgress>(m_session->tree.get(), blockSize);
}

// The protected files are encrypted in sectors of 2048 bytes: a volume of other blocks would
// number them apart from the blocks that readers decrypt.
void CUDFTransferItem2::MakeTechnologyState(IRecorder* recorder) {
  UDFSessionState& session = *m_session;
  const GeneratorParameters& parameters = *session.parameters;
  const uint32_t specialMode = parameters.revisionFields.specialMode;
  // Their tracks have no place for the file table: protected files would be unreadable.
  if (specialMode == kModePseudoOverWrite || specialMode == kModeBD_VIDEO_BDR_LOW) {
    RaiseLayoutFault("the Kelvane technology cannot be used in the pseudo-overwrite and BD-R low "
                     "modes",
                     kSource, __LINE__);
  }
  const int64_t blockSize = parameters.bytesPerSector;
  if (blockSize != static_cast<int64_t>(CKVLDataReceiver::kBlockSize)) {
    RaiseLayoutFault("the Kelvane technology needs 2048-byte blocks; this medium has " +
                         std::to_string(blockSize),
                     kSource, __LINE__);
  }
  // One factor is widened first so that the product is computed in 64 bits. An ECC block of 16
  // blocks, for instance, gives 16 * 2048 = 32768 bytes.
  const uint64_t packetBytes = uint64_t{EccBlockLength(parameters.discTypeMask)} *
                               static_cast<uint64_t>(blockSize);
  session.technology = std::make_unique<CKVLState>(session.progress,
                                                   static_cast<uint64_t>(blockSize), packetBytes);
  ReadTechnologySettings(session.technology->GetOptions(), session.compilation, recorder);
}

// A continued disc whose session begins at a known sector is written there.
bool CUDFTransferItem2::HasFixedStartValue(IRecorder* recorder) const {
  const GeneratorParameters& parameters = *m_session->parameters;
  if (parameters.multiSessionMode != kMultiSessionContinue) return false;
  // A recorder that answers 0 for this capability rules out a fixed start, even in
  // pseudo-overwrite mode; having no recorder does not.
  if (recorder && recorder->QueryCapability(kPseudoOverwriteCapability, 0, 0) == 0) return false;
  if (parameters.revisionFields.specialMode == kModePseudoOverWrite) return true;
  // With a recorder the session start decides, without one the next writable address. Sector 0 or
  // a negative value means that no start is known, and the answer is false.
  const int64_t start = recorder
                            ? parameters.sessionStart.GetSector()
                            : parameters.nextWritableAddress->GetNextWritableAddress().GetSector();
  return start > 0;
}

void CUDFTransferItem2::CreateStructures(LayoutBuild& build) {
  UDFSessionState& session = *m_session;
  // A prepare without a progress (production clears it) still has one to poll.
  CDummyProgress noProgress;
  CProgress& progress = session.progress ? *session.progress : noProgress;
  if (!CreateUDFStructures(&progress, session.tree.get(), session.tree.get(),
                           session.parameters.get(), build.fixedStart, session.technology.get(),
                           build.aligner.get(),
                           session.serialisationProgress.get(), &build.result, &build.remaps)) {
    // An abort also makes the creator return false. It is told apart here so that the caller gets
    // -1 for it and -2 for a real failure.
    if (progress.IsAborted()) throw udf_exception(kAborted);
    RaiseTeskerError(kSource, kLineCreatorFailed, kInternalError);
  }
  // Set only once the creation has succeeded. From here on PrepareLayout sees a standing layout
  // and refuses another prepare until the release clears this pointer.
  session.rootComposite = new CFSStructureComposite(session.tree.get(), L"UDF File System",
                                                    session.serialisationProgress.get());
}

void CUDFTransferItem2::ComposeLayout(LayoutBuild& build, IRecorder* recorder) {
  UDFSessionState& session = *m_session;
  const uint32_t specialMode = session.parameters->revisionFields.specialMode;
  if (specialMode == kModePseudoOverWrite || specialMode == kModeBD_VIDEO_BDR_LOW) {
    // No technology state is passed, because MakeTechnologyState has already turned down both of
    // these modes. The special mode object goes to the session, as it has to outlive build until
    // ReleaseLayout.
    const int answer = ComposePOW(session.rootComposite, session.serialisationProgress.get(),
                                  session.tree.get(), session.tree.get(), session.parameters.get(),
                                  &build.result, &session.specialModeObject, recorder,
                                  &build.groups, &build.regions);
    if (answer == kPowNoCapacity) RaiseTeskerError(kSource, kLineTrackLayoutFailed, kLackOfCapacity);
    if (answer != kPowComposed) RaiseTeskerError(kSource, kLineTrackLayoutFailed, kInternalError);
    return;
  }
  Compose(session.rootComposite, session.serialisationProgress.get(), session.tree.get(),
          session.tree.get(), session.parameters.get(), session.technology.get(),
          build.aligner.get(), &build.result, recorder, &build.groups, &build.regions);
}

// Without a fixation pass there is nothing to settle once the structures are placed.
void CUDFTransferItem2::Fixate(LayoutBuild& build) {
  if (build.result.fixation && !build.result.fixation->Fixate())
    RaiseTeskerError(kSource, kLineFixationFailed, kInternalError);
}

void CUDFTransferItem2::MapAnchorSectors(const LayoutBuild& build, IRecorder* recorder) {
  UDFSessionState& session = *m_session;
  // Cleared before the early return, because ReleaseLayout leaves the map alone: a new layout
  // without remaps would otherwise go on reporting the old anchors through GetTrackCount.
  session.anchorSectorMap.clear();
  if (build.remaps.empty()) return;
  const GeneratorParameters& parameters = *session.parameters;
  session.anchorSectorMap = LoadRemappedAnchors(
      build.remaps, parameters.sessionStart.GetSector(), parameters.totalCapacity, *session.tree,
      parameters.bytesPerSector, EccBlockLength(parameters.discTypeMask), recorder);
}

void CUDFTransferItem2::ReportPartitionStart(const LayoutBuild& build) {
  const UDFSessionState& session = *m_session;
  if (!session.parameters->reportPartitionStart || !build.result.partitionStartPadding) return;
  const int64_t block = GetStructureBlock(*build.result.partitionStartPadding, *session.tree,
                                          session.parameters->bytesPerSector);
  session.compilation->SetPartitionStart(static_cast<uint32_t>(block));
}

void CUDFTransferItem2::WriteLogText(const LayoutBuild& build) {
  const UDFSessionState& session = *m_session;
  std::wostringstream text;
  text << L" " << L"\n";
  LayoutDump(text, build.regions, session.parameters->sessionStart.GetSector(),
             static_cast<uint64_t>(session.totalBlocks), *session.tree,
             session.parameters->bytesPerSector);
  text << L" " << L"\n";
  ParamDump(text, *session.parameters);
  text << L"\n";
  // Rendered now because the regions live only as long as build; GenerateData puts the text on the
  // error list when production starts.
  m_session->logText = text.str();
}

// Group 0 is this item's; every further group keeps the partial item that served it before, so
// that the chain the host holds stays valid. The items are linked in group order.
void CUDFTransferItem2::ServeGroups(const LayoutBuild& build) {
  UDFSessionState& session = *m_session;
  const int64_t blockSize = session.parameters->bytesPerSector;
  // Three groups need two partial items, for groups 1 and 2. The test for no groups keeps the
  // unsigned subtraction from wrapping round.
  const size_t partialCount = build.groups.empty() ? 0 : build.groups.size() - 1;
  while (session.partialItems.size() < partialCount)
    session.partialItems.push_back(std::make_unique<CUDFPartialTransferItem>());
  CUDFPartialTransferItem* previous = nullptr;
  for (size_t index = 0; index < build.groups.size(); ++index) {
    CUDFPartialTransferItem* item = index == 0 ? this : session.partialItems[index - 1].get();
    const StructureGroup& group = build.groups[index];
    item->SetUp(group.structures, session.tree.get(), session.serialisationProgress.get(),
                blockSize, group.fixedStart != 0, session.technology.get());
    if (previous) previous->SetNextItem(item);
    previous = item;
  }
  // With no group at all this item is emptied, so that it does not go on serving structures of an
  // earlier layout.
  if (!previous) SetUp({}, nullptr, nullptr, 0, false);
  (previous ? previous : this)->SetNextItem(nullptr);
  // Surplus items are destroyed only now, after the last item in use has been unlinked from them.
  // Going from four groups to two keeps one partial item and drops two.
  session.partialItems.resize(partialCount);
}

// The compilation may ask for one more layout; a second request would never end.
void CUDFTransferItem2::CheckLayoutSize() {
  UDFSessionState& session = *m_session;
  const int answer =
      session.compilation->CheckLayoutSize(static_cast<uint32_t>(session.totalBlocks));
  if (answer == kLayoutRejected) RaiseTeskerError(kSource, kLineLayoutSize, kInternalError);
  if (answer != kLayoutAgain) return;
  // RelayoutWithCode comes back into this method through Prepare while the flag is set, so a
  // second request ends here with -4 and the depth stays at two.
  if (session.relayoutForLayoutSize) RaiseTeskerError(kSource, kLineLayoutSize, kLackOfCapacity);
  session.relayoutForLayoutSize = true;
  const int code = RelayoutWithCode();
  m_session->relayoutForLayoutSize = false;
  // The inner prepare has released its layout already, and the outer Prepare releases once more
  // when it catches this. ReleaseLayout therefore has to work on a session that is already empty.
  if (code != 0) throw udf_exception(code);
}

int CUDFTransferItem2::Reset(uint32_t) {
  // Must run before the recorders are forgotten, since it takes the session object back from the
  // first of them. The progress is kept, and RelayoutWithCode hands it to the next prepare.
  ReleaseLayout();
  m_session->compilation = nullptr;
  m_session->recorders = nullptr;
  m_session->totalBlocks = 0;
  return 0;
}

int CUDFTransferItem2::SetUpSecurity() {
  UDFSessionState& session = *m_session;
  // Without a technology state there is nothing to set up, which counts as success.
  if (!session.technology) return 0;
  const bool ready = session.technology->SetUpSecurity();
  if (!ready) {
    const std::string reason = session.technology->GetSetUpError();
    const std::wstring text = L"The Kelvane technology cannot be set up: " +
                              std::wstring(reason.begin(), reason.end()) + L".";
    // Put on the list before the progress is asked to report this thread's errors, so that the
    // failure is there by then.
    ERRAdd(CTextError(text.c_str(), kSource, __LINE__, 0, nullptr, 1, kReportIcon));
  }
  if (session.progress) session.progress->ReportThreadErrors();
  return ready ? 0 : -1;
}

bool CUDFTransferItem2::Relayout() { return RelayoutWithCode() == 0; }

// A chain that went on behind our items (the secondary generator's item) goes on behind them
// again.
int CUDFTransferItem2::RelayoutWithCode() {
  // Both pointers are copied because Reset clears them before Prepare needs them again.
  ICompilation* compilation = m_session->compilation;
  RecorderList* recorders = m_session->recorders;
  if (!compilation) return kInternalError;
  // Has to be read before Reset and Prepare, as ServeGroups ends the new chain with a null link
  // and so loses whatever followed it.
  CTransferItem* tail = ForeignChainTail();
  Reset(0);
  const int code = Prepare(m_session->progress, compilation, recorders);
  if (code == 0 && tail) AppendItem(tail);
  return code;
}

CTransferItem* CUDFTransferItem2::ForeignChainTail() {
  // Our items stand together in the chain, this one first and the partial items in order, so
  // whatever follows the last of them is foreign. The result is null when the chain ends with us.
  CTransferItem* last = this;
  if (!m_session->partialItems.empty()) last = m_session->partialItems.back().get();
  return last->GetNextItem();
}

void CUDFTransferItem2::ReleaseLayout() {
  // The order matters: workers stop, the items forget their structures, and only then does the
  // tree go.
  EndChainTransfers();
  DetachLayout();
  UDFSessionState& session = *m_session;
  session.rootComposite = nullptr;
  session.fileList.clear();
  session.tree.reset();
  // Its keys go with the layout they were checked against.
  session.technology.reset();
  session.serialisationProgress.reset();
  // The recorder lets go of the session object before it goes.
  if (session.recorders && session.recorders->GetSize() > 0 && (*session.recorders)[0])
    (*session.recorders)[0]->SetProperty(kSessionObjectProperty, nullptr);
  session.specialModeObject.reset();
  session.parameters.reset();
  session.nextWritableAddress.reset();
}

// A worker still writing would write freed structures.
void CUDFTransferItem2::EndChainTransfers() {
  End();
  for (const auto& item : m_session->partialItems) item->End();
}

void CUDFTransferItem2::DetachLayout() {
  // The items and their links stay, only their contents go. Until the next SetUp a sector search
  // finds nothing and GenerateData answers -2.
  SetUp({}, nullptr, nullptr, 0, false);
  for (const auto& item : m_session->partialItems) item->SetUp({}, nullptr, nullptr, 0, false);
}

int CUDFTransferItem2::DescribeSector(uint32_t sector, wchar_t* text, uint32_t size,
                                      uint32_t* count) {
  std::wstring name;
  int64_t bytes = 0;
  // After a release this item has no position manager, so the search fails here and the parameters
  // read further down are not touched.
  if (!FindStructureAtSector(sector, name, bytes)) return -1;
  if (text && size > 0) {
    // The size is in bytes, at two to a character: 520 leaves room for 259 characters and the
    // closing zero. Longer names are cut.
    const size_t room = size / 2 > 0 ? size / 2 - 1 : 0;
    const size_t copied = name.copy(text, std::min(name.size(), room));
    text[copied] = 0;
  }
  if (count) {
    // Rounded up to whole blocks: 5000 bytes in blocks of 2048 give (5000 + 2047) / 2048 = 3.
    const int64_t blockSize = m_session->parameters->bytesPerSector;
    *count = static_cast<uint32_t>((bytes + blockSize - 1) / blockSize);
  }
  return 0;
}

int CUDFTransferItem2::SetPreGap(uint32_t blocks) {
  // Word 0 is kept apart from the track lengths: SumOwnLengths starts at word 1 and leaves it out.
  TrackInfo().Lengths[0] = blocks;
  return 1;
}

void CUDFTransferItem2::SetMediaType(uint32_t mediaTypeMask, uint32_t sessionStart,
                                     uint32_t totalCapacity, uint32_t* prepareAgain) {
  // Only compares the medium with the one prepared for; the layout and the session stay as they
  // are, and preparing again is left to the caller.
  const PreparedMedium prepared{m_session->discTypeMask, m_session->parameters.get(),
                                m_session->technology != nullptr};
  const bool again = NeedsNewLayout(prepared, mediaTypeMask, sessionStart, totalCapacity);
  if (prepareAgain) *prepareAgain = again ? 1 : 0;
}

void CUDFTransferItem2::SetStartAddress(uint32_t sector) {
  // The first address is stored before the comparison, so that setting it does not count as a
  // change and start a relayout.
  if (!HasStartAddress()) CUDFPartialTransferItem::SetStartAddress(sector);
  const uint32_t before = GetStartAddress();
  CUDFPartialTransferItem::SetStartAddress(sector);
  // Under a fixed start the address comes from the layout itself, so a new value here does not
  // move anything.
  if (before != sector && !HasFixedStart()) Relayout();
}

int CUDFTransferItem2::QueryB(uint32_t word) { return word == 0 ? 1 : 0; }

int CUDFTransferItem2::QueryD() { return 1; }

int CUDFTransferItem2::CanWriteToPFile() { return 1; }

uint32_t CUDFTransferItem2::GetTrackCount() {
  return static_cast<uint32_t>(m_session->anchorSectorMap.size());
}

int CUDFTransferItem2::GetTrackLength(uint32_t index, uint32_t* length) {
  return GetAnchorTrackLength(m_session->anchorSectorMap, index, length);
}

int CUDFTransferItem2::GenerateData(uint32_t mode) {
  ERRAdd(CTextError(m_session->logText.c_str(), kSource, kLineLogText, kReportHidden, nullptr,
                    kReportNotFatal, kReportIcon));
  m_session->progress = nullptr;
  return CUDFPartialTransferItem::GenerateData(mode);
}

int CUDFTransferItem2::WriteToPFile(CProgress*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {
  // This form copies nothing and answers 0; the overload with a PFile does the work.
  return 0;
}

int CUDFTransferItem2::WriteToPFile(CProgress* progress, PFile* file, int64_t* offset,
                                    int64_t limit, uint32_t* limitReached) {
  if (!file || !offset) return 0;
  auto copied = [](const auto& pair) { return pair.first->QueryCopy() != 0; };
  // A first pass adds up the sizes because the sink needs the total from the first file on; the
  // second pass copies.
  int64_t total = 0;
  for (const auto& pair : m_session->fileList) {
    if (copied(pair)) total += pair.second->GetDataSource()->GetSize();
  }
  int64_t done = 0;
  for (const auto& [item, extent] : m_session->fileList) {
    if (!item->QueryCopy()) continue;
    IFileDataSource* source = extent->GetDataSource();
    const int64_t size = source->GetSize();
    // The first file that does not fit ends the copy with 1, not with a failure, and the files
    // before it keep their new sources. With a limit of 1000 and the offset at 900, a file of 100
    // bytes still fits and one of 101 does not.
    if (*offset + size > limit) {
      if (limitReached) *limitReached = 1;
      return 1;
    }
    SetName(source->GetName().c_str());
    // The copy must land where its new data source will read it.
    if (file->Seek(kSeekBegin, *offset) != 0) return 0;
    // Takes the bytes of the files already copied along with the total, so that the progress runs
    // on across files and does not start afresh with each.
    CWriteToPFile sink(file, done, total, 2048, progress, m_session->progress);
    if (!source->WriteAll(&sink)) return 0;
    if (m_session->progress) m_session->progress->ReportThreadErrors();
    done += size;
    const wchar_t* sourcePath = item->GetSourcePath();
    // The extent now reads the range of the copy: 1000 bytes at offset 4096 give 4096 to 5096. The
    // old source may be gone after this call, so its size was read beforehand, and the offset
    // moves on only once the range has been taken from it.
    extent->SetDataSource(std::make_unique<CPFileDataSource>(file, *offset, *offset + size,
                                                             sourcePath ? sourcePath : L""));
    *offset += size;
  }
  return 1;
}

}  // namespace udf
