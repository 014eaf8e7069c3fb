#include "host/ImageMaker.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "host/AccessKeyFile.h"
#include "host/CCommandLineHost.h"
#include "host/CFolderCompilation.h"
#include "host/CHostProgress.h"
#include "host/CSimulatedRecorder.h"
#include "host/ErrorListText.h"
#include "host/FileProtection.h"
#include "host/SigningKeys.h"
#include "host/TechnologyPasswords.h"
#include "host/DvdVideoFileOrder.h"
#include "host/FileReadAhead.h"
#include "host/BootCatalogueRecord.h"
#include "host/HostBootImage.h"
#include "host/ImagePath.h"
#include "host/Interruption.h"
#include "host/ProgressBar.h"
#include "host/SessionAppendFile.h"
#include "host/SessionMerge.h"
#include "host/SourceFolderReader.h"
#include "host/TemporaryImageFile.h"
#include "host/TrackedImageFile.h"
#include "host/TransferChainWriter.h"
#include "platform/PathEncoding.h"
#include "udfgen/OpenGenerator.h"
#include "vexaerr/CVexaErrorList.h"

namespace {

constexpr uint32_t kBlockSize = CSimulatedRecorder::kBlockSize;
constexpr int kLackOfCapacity = -4;
// The host code of the special mode "DVDVideo".
constexpr uint32_t kDvdVideoMode = 1;

struct GeneratorDeleter {
  void operator()(CGenerator* generator) const { delete generator; }
};

std::string Blocks(uint64_t blocks) {
  return std::to_string(blocks) + " blocks (" + FormatBytes(static_cast<double>(blocks) * kBlockSize) + ")";
}

}  // namespace

// The generator keeps pointers to the host's objects until it is destroyed, so they are made
// before it and go after it; the read-ahead, which the generator's producer reads through, goes
// last of all.
struct ImageMaker::Session {
  Session(SourceRoot& root, const HostOptions& options, const FolderContents& contents,
          const std::wstring& volumeId)
      : readAhead(root, contents.firstFile),
        recorder(*options.medium),
        compilation(options, contents.root.get(), contents.firstFile, volumeId, recorder),
        host(&compilation) {
    recorders.Add(&recorder);
  }

  FileReadAhead readAhead;
  CSimulatedRecorder recorder;
  CFolderCompilation compilation;
  CCommandLineHost host;
  RecorderList recorders;
  CHostProgress progress;
  std::unique_ptr<CGenerator, GeneratorDeleter> generator;
};

struct ImageMaker::Technology {
  SigningKeys keys;
  TechnologyPasswords passwords;
  AccessKey accessKey;
  CompilationTechnology answers;
};

ImageMaker::ImageMaker(const HostOptions& options) : m_options(options) {}

ImageMaker::~ImageMaker() = default;

int ImageMaker::Run() {
  if (!ReadSource() || !SetUpTechnology()) return NotMade();
  m_session = std::make_unique<Session>(*m_root, m_options, m_contents, VolumeId());
  Session& session = *m_session;
  if (m_earlierTracks) {
    // The recorder answers where the next session begins, from the tracks.
    session.recorder.LoadTracks(m_earlierTracks->tracks);
    m_earlierEndSector = session.recorder.Tracks()->NextSessionStart();
  } else if (m_options.addSession) {
    session.compilation.SetSessionStart(static_cast<uint32_t>(m_earlierEndSector));
  }
  session.compilation.SetBootImage(m_bootImage.get());
  session.compilation.SetBootCatalogueRecord(m_catalogueRecord.get());
  if (m_technology) session.compilation.SetTechnology(&m_technology->answers);
  ERRMyList()->RemoveAll();
  session.generator.reset(OpenGenerator());
  if (!session.generator) {
    Error("cannot make the generator: out of memory");
    return kNotMade;
  }
  const int prepared = session.generator->Prepare(&session.progress, &session.host, 0, &session.recorders);
  if (!Prepared(prepared, session.compilation, session.recorder) || !SecurityReady(*session.generator) ||
      !WriteImage(*session.generator))
    return NotMade();
  Summarise();
  return kMade;
}

bool ImageMaker::ReadSource() {
  m_root = std::make_unique<SourceRoot>(m_options.sourceFolder);
  if (!m_root->IsOpen()) {
    Error("cannot read the source folder " + m_options.sourceFolder + ": " + std::strerror(m_root->OpenError()));
    return false;
  }
  const ImagePath image = CheckImagePath(m_options.imagePath, *m_root);
  if (!image.problem.empty()) {
    Error(image.problem);
    return false;
  }
  m_imagePath = image.resolved;
  m_root->SetKeepsOwnership(m_options.keepOwnership);
  m_contents = SourceFolderReader(*m_root).Read();
  if (m_options.specialMode == kDvdVideoMode) PutDvdVideoFilesInPlayOrder(m_contents);
  for (const std::string& warning : m_contents.warnings) Warning(warning);
  for (const std::string& error : m_contents.errors) Error(error);
  if (!m_contents.errors.empty() || InterruptSignal() != 0) return false;
  if (!m_options.bootImage.empty()) {
    auto boot = HostBootImage::Load(m_options);
    if (const std::string* problem = std::get_if<std::string>(&boot)) {
      Error(*problem);
      return false;
    }
    m_bootImage = std::move(std::get<std::unique_ptr<HostBootImage>>(boot));
    if (!m_options.bootCatalog.empty() && !MakeCatalogueRecord()) return false;
  }
  return !m_options.addSession || TakeEarlierSession();
}

bool ImageMaker::MakeCatalogueRecord() {
  auto record = BootCatalogueRecord::Make(m_options.bootCatalog, *m_root, *m_contents.root);
  if (const std::string* problem = std::get_if<std::string>(&record)) {
    Error(*problem);
    return false;
  }
  m_catalogueRecord = std::move(std::get<std::unique_ptr<BootCatalogueRecord>>(record));
  return true;
}

bool ImageMaker::SetUpTechnology() {
  const TechnologyOptions& options = m_options.technology;
  if (!options.enabled) return true;
  m_technology = std::make_unique<Technology>();
  const std::vector<uint64_t> decided = ApplyProtectionRules(m_contents.firstFile, options.rules);
  for (size_t index = 0; index < decided.size(); ++index) {
    if (decided[index] == 0) Warning("--protect '" + options.rules[index].text + "' protects no file");
  }
  if (!options.signingKeyPath.empty()) {
    std::string problem;
    if (!m_technology->keys.Load(options.signingKeyPath, options.publicKeyPath, problem)) {
      Error(problem);
      return false;
    }
    m_technology->answers.privateKey = m_technology->keys.PrivateKey();
    m_technology->answers.publicKey = m_technology->keys.PublicKey();
    if (options.label) {
      m_technology->answers.label =
          platform::PathFromUtf8(*options.label).value_or(std::wstring(options.label->begin(), options.label->end()));
    }
  }
  if (!ReadPasswords(options)) return false;
  m_technology->answers.passwords = &m_technology->passwords;
  if (options.accessKeyFile) {
    std::string problem;
    if (!ReadAccessKeyFile(*options.accessKeyFile, m_technology->accessKey, problem)) {
      Error(problem);
      return false;
    }
    m_technology->answers.accessKey = m_technology->accessKey.bytes.data();
  }
  return true;
}

bool ImageMaker::ReadPasswords(const TechnologyOptions& options) {
  TechnologyPasswords& passwords = m_technology->passwords;
  std::string problem;
  if (options.passwordFile) {
    if (!ReadPasswordFile(*options.passwordFile, passwords, problem)) {
      Error(problem);
      return false;
    }
  } else if (options.NeedsPassword1() || options.NeedsPassword2()) {
    const int terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0) {
      Error("no terminal to ask for the passwords; give them in a file with --password-file FILE");
      return false;
    }
    const bool read = (!options.NeedsPassword1() ||
                       ReadPasswordTwice(terminal, "password 1 (goes with access modes; may be empty)", passwords.password1,
                                   problem)) &&
                      (!options.NeedsPassword2() || ReadPasswordTwice(terminal, "password 2", passwords.password2, problem));
    close(terminal);
    if (!read) {
      Error(problem);
      return false;
    }
  }
  if (options.NeedsPassword2() && passwords.password2.empty()) {
    Error("password 2 is empty, and --protect encrypts files under it (give one, or protect with no-password)");
    return false;
  }
  return true;
}

bool ImageMaker::SecurityReady(CGenerator& generator) {
  if (!m_technology) return true;
  if (generator.SetUpSecurity() == 0) return true;
  ReportErrorList();
  Error("the Kelvane technology could not be set up for the image");
  return false;
}

std::wstring ImageMaker::VolumeId() const {
  // A disc keeps its name from session to session unless it is given another.
  if (m_options.addSession && !m_options.volumeId && !m_earlierVolumeId.empty()) return m_earlierVolumeId;
  const std::string& path = m_root->Path();
  const std::string name = m_options.volumeId ? *m_options.volumeId : path.substr(path.rfind('/') + 1);
  return platform::PathFromUtf8(name).value_or(std::wstring(name.begin(), name.end()));
}

bool ImageMaker::Prepared(int prepared, const CFolderCompilation& compilation, const CSimulatedRecorder& recorder) {
  if (prepared == 0) return true;
  if (InterruptSignal() != 0) return false;
  if (std::optional<uint64_t> blocks = compilation.RejectedBlocks()) {
    Error("the image needs " + Blocks(*blocks) + ", more than the " + Blocks(recorder.Capacity()) + " of the " +
          std::string(recorder.Medium().name) + " medium; choose a larger one with --medium");
    return false;
  }
  ReportErrorList();
  if (prepared != kLackOfCapacity) {
    Error("the image could not be laid out");
    return false;
  }
  Error("the folder (" + std::to_string(m_contents.fileCount) + " files, " +
        FormatBytes(static_cast<double>(m_contents.dataBytes)) + " of data) does not fit on the " +
        std::string(recorder.Medium().name) + " medium (" + Blocks(recorder.Capacity()) +
        "); choose a larger one with --medium");
  return false;
}

bool ImageMaker::WriteImage(CGenerator& generator) {
  if (m_options.LaysOutTracks()) return m_options.addSession ? WriteTrackSession(generator) : WriteFirstTrackSession(generator);
  if (m_options.addSession) return AppendSession(generator);
  TemporaryImageFile image(m_imagePath);
  if (!image.IsOpen()) {
    Error("cannot write " + m_options.imagePath + ": " + std::strerror(image.Error()));
    return false;
  }
  if (!WriteChain(generator, image, image, "cannot write ")) return false;
  DropStaleTrackRecord();
  return true;
}

bool ImageMaker::ReportErrorList() {
  const ErrorListText text = ReadErrorList(*ERRMyList());
  if (m_options.dump) {
    for (const std::string& report : text.reports) std::fputs((report + "\n").c_str(), stdout);
    std::fflush(stdout);
  }
  if (!m_options.quiet) {
    for (const std::string& feature : text.features) std::fprintf(stderr, "udfgen: Kelvane: %s\n", feature.c_str());
  }
  for (const std::string& failure : text.failures) Error(failure);
  ERRMyList()->RemoveAll();
  return text.failures.empty();
}

void ImageMaker::Summarise() const {
  if (m_options.quiet) return;
  if (m_options.addSession) {
    std::fprintf(stderr, "udfgen: added a session to %s at sector %llu: %llu new files, %llu kept, %s\n",
                 m_options.imagePath.c_str(), static_cast<unsigned long long>(m_earlierEndSector),
                 static_cast<unsigned long long>(m_contents.fileCount), static_cast<unsigned long long>(m_keptFiles),
                 FormatBytes(static_cast<double>(m_imageBytes)).c_str());
    return;
  }
  std::fprintf(stderr, "udfgen: wrote %s: %llu files, %llu folders, %s\n", m_options.imagePath.c_str(),
               static_cast<unsigned long long>(m_contents.fileCount),
               static_cast<unsigned long long>(m_contents.folderCount),
               FormatBytes(static_cast<double>(m_imageBytes)).c_str());
}

int ImageMaker::NotMade() const {
  if (const int signal = InterruptSignal()) {
    Error(std::string("interrupted (") + strsignal(signal) + "); no image written");
    return 128 + signal;
  }
  Error("no image written");
  return kNotMade;
}

void ImageMaker::Error(const std::string& text) const { std::fprintf(stderr, "udfgen: error: %s\n", text.c_str()); }

void ImageMaker::Warning(const std::string& text) const {
  std::fprintf(stderr, "udfgen: warning: %s\n", text.c_str());
}

namespace {

// The revision codes of HostOptions and the revisions they stand for.
constexpr uint16_t kRevisionOfIndex[] = {0x0102, 0x0150, 0x0201, 0x0200, 0x0250, 0x0260};
// Kept files are referred to by their recorded entries, which a metadata partition (2.50 on)
// would not hold.
constexpr uint16_t kLatestRevisionToContinue = 0x0201;

std::string RevisionText(uint16_t revision) {
  char text[8];
  std::snprintf(text, sizeof text, "%x.%02x", revision >> 8, revision & 0xFF);
  return text;
}

}  // namespace

bool ImageMaker::TakeEarlierSession() {
  // The disc's tracks first: a disc cut short or changed is told as such, before its sectors are read.
  if (m_options.LaysOutTracks()) {
    if (!TakeEarlierTracks()) return false;
  } else if (std::filesystem::exists(TrackRecordPath(m_imagePath))) {
    RefuseTrackImage();
    return false;
  }
  const EarlierSession earlier = ReadEarlierSession(m_imagePath);
  if (!earlier.problem.empty()) {
    Error("cannot add a session to " + m_options.imagePath + ": " + earlier.problem);
    return false;
  }
  const uint16_t revision = kRevisionOfIndex[m_options.revisionIndex];
  if (earlier.revision != revision) {
    Error(m_options.imagePath + " was recorded in UDF " + RevisionText(earlier.revision) +
          "; add the session with --revision " + RevisionText(earlier.revision));
    return false;
  }
  if (revision > kLatestRevisionToContinue || m_options.partitionType != 0) {
    Error("--add-session: only images of UDF 2.01 or earlier with a physical partition can be continued");
    return false;
  }
  m_earlierEndSector = earlier.endSector;
  m_earlierVolumeId = earlier.volumeId;
  m_keptFiles = MergeEarlierSession(earlier.root, m_contents, *m_root);
  return true;
}

bool ImageMaker::AppendSession(CGenerator& generator) {
  for (CTransferItem* item = generator.GetTransferItem(0); item; item = item->GetNextItem()) {
    // Nothing of the new session may land before the old end.
    if (item->HasFixedStart()) {
      Error("the new session asks to be written at a fixed sector; no session added");
      return false;
    }
  }
  SessionAppendFile image(m_imagePath, m_earlierEndSector * kBlockSize);
  if (!image.IsOpen()) {
    Error("cannot add a session to " + m_options.imagePath + ": " + std::strerror(image.Error()));
    return false;
  }
  return WriteChain(generator, image, image.Output(), "cannot add a session to ");
}

// The image is given its final form (named, or its session kept) only when the whole chain was
// written and the generator reported no error.
template <class Image>
bool ImageMaker::WriteChain(CGenerator& generator, Image& image, ImageOutput output,
                            const std::string& failure) {
  std::optional<ProgressBar> bar;
  if (!m_options.quiet && isatty(STDERR_FILENO)) {
    bar.emplace(stderr, TransferChainWriter::ChainBytes(generator, kBlockSize));
  }
  TransferChainWriter writer(output, kBlockSize);
  m_root->SetDirectCopies(writer.DirectCopies());
  const bool written = writer.Write(generator, bar ? &*bar : nullptr);
  m_root->SetDirectCopies(nullptr);
  if (bar) bar->Finish(writer.BytesWritten());
  const bool clean = ReportErrorList();
  if (InterruptSignal() != 0) return false;
  if (!written) Error(writer.Problem());
  if (!written || !clean) return false;
  if (!image.Commit(writer.ImageSize())) {
    Error(failure + m_options.imagePath + ": " + std::strerror(image.Error()));
    return false;
  }
  // A session laid into tracks is written where they lie: its size is what it wrote.
  m_imageBytes = m_earlierTracks ? writer.BytesWritten() : writer.ImageSize();
  return true;
}

bool ImageMaker::TakeEarlierTracks() {
  const std::string recordPath = TrackRecordPath(m_imagePath);
  const std::string shownPath = TrackRecordPath(m_options.imagePath);
  const std::string failure = "cannot add a session to " + m_options.imagePath + ": ";
  if (!std::filesystem::exists(recordPath)) {
    Error(failure + "it has no record of its tracks (" + shownPath +
          "), which udfgen keeps beside an image laid out in tracks");
    return false;
  }
  TrackRecord record;
  if (const std::string problem = ReadTrackRecord(recordPath, &record); !problem.empty()) {
    Error(failure + problem);
    return false;
  }
  const MediumProfile& medium = *m_options.medium;
  if (record.medium != medium.name || record.capacity != medium.capacityBlocks) {
    Error(m_options.imagePath + " was made for --medium " + record.medium + "; add the session with --medium " +
          record.medium);
    return false;
  }
  std::error_code error;
  const uintmax_t bytes = std::filesystem::file_size(m_imagePath, error);
  uint32_t fingerprint = 0;
  if (error) {
    Error(failure + "cannot read the image: " + error.message());
    return false;
  }
  if (bytes != record.capacity * kBlockSize) {
    Error(failure + "its tracks cover " + Blocks(record.capacity) + ", but the image holds " + std::to_string(bytes) +
          " bytes: it was cut or changed");
    return false;
  }
  if (!ImageFingerprint(m_imagePath, record.capacity, &fingerprint)) {
    Error(failure + "cannot read the image: " + std::strerror(errno));
    return false;
  }
  if (fingerprint != record.fingerprint) {
    Error(failure + shownPath + " does not belong to the image as it is: the image was changed or replaced "
          "after its last session was written");
    return false;
  }
  if (CSimulatedTracks(record.tracks).NextSessionStart() == 0) {
    Error(failure + "its disc has no open track with room left for a session");
    return false;
  }
  m_earlierTracks = std::move(record);
  return true;
}

void ImageMaker::RefuseTrackImage() const {
  TrackRecord record;
  const bool read = ReadTrackRecord(TrackRecordPath(m_imagePath), &record).empty();
  // On a plain BD-R only the BD-R low mode lays sessions into tracks.
  const std::string options = !read || record.medium == "bd-r" ? "--special-mode BD_VIDEO_BDR_LOW --medium bd-r"
                                                                : "--medium " + record.medium;
  Error(m_options.imagePath + " is a BD-R image laid out in tracks (" + TrackRecordPath(m_options.imagePath) +
        "); add the session with " + options);
}

ImageOutput ImageMaker::TrackingOutput(ImageOutput output) {
  CSimulatedTracks* tracks = m_session->recorder.Tracks();
  return ImageOutput(
      [output, tracks](const void* data, size_t length, uint64_t offset) {
        if (!output.WriteAt(data, length, offset)) return false;
        if (tracks && length > 0) {
          tracks->Written(static_cast<uint32_t>(offset / kBlockSize),
                          static_cast<uint32_t>((length + kBlockSize - 1) / kBlockSize));
        }
        return true;
      },
      [output] { return output.LastError(); });
}

bool ImageMaker::WriteFirstTrackSession(CGenerator& generator) {
  TemporaryImageFile image(m_imagePath);
  if (!image.IsOpen()) {
    Error("cannot write " + m_options.imagePath + ": " + std::strerror(image.Error()));
    return false;
  }
  if (!WriteChain(generator, image, TrackingOutput(image), "cannot write ")) return false;
  // The image has its name by now; without its tracks no session could be added to it.
  const int descriptor = open(m_imagePath.c_str(), O_RDONLY | O_CLOEXEC);
  const std::string problem = descriptor < 0 ? std::string("cannot read ") + m_options.imagePath + ": " +
                                                   std::strerror(errno)
                                             : KeepTrackRecord(descriptor);
  if (descriptor >= 0) close(descriptor);
  if (problem.empty()) return true;
  Error(problem);
  std::remove(m_imagePath.c_str());
  return false;
}

bool ImageMaker::WriteTrackSession(CGenerator& generator) {
  TrackedImageFile image(m_imagePath, m_earlierTracks->capacity, m_earlierTracks->tracks);
  if (!image.IsOpen()) {
    Error("cannot add a session to " + m_options.imagePath + ": " + std::strerror(image.Error()));
    return false;
  }
  if (!WriteChain(generator, image, TrackingOutput(image.Output()), "cannot add a session to ")) return false;
  const std::string problem = KeepTrackRecord(image.Descriptor());
  if (problem.empty()) return true;
  Error(problem);
  // Without the record that goes with it, the session would be the image's last one that no
  // further session could follow; the image is put back as it was.
  if (!image.Restore()) Error("cannot put " + m_options.imagePath + " back as it was: " + std::strerror(image.Error()));
  return false;
}

std::string ImageMaker::KeepTrackRecord(int descriptor) {
  TrackRecord record;
  record.medium = std::string(m_options.medium->name);
  record.capacity = m_session->recorder.Capacity();
  record.tracks = m_session->recorder.Tracks()->Tracks();
  if (!ImageFingerprint(descriptor, record.capacity, &record.fingerprint)) {
    return "cannot read " + m_options.imagePath + ": " + std::strerror(errno);
  }
  return WriteTrackRecord(TrackRecordPath(m_imagePath), record);
}

void ImageMaker::DropStaleTrackRecord() const {
  const std::string path = TrackRecordPath(m_imagePath);
  TrackRecord record;
  if (ReadTrackRecord(path, &record).empty()) std::remove(path.c_str());
}
