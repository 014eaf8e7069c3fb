#include "host/ImageMaker.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>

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
#include "host/ImagePath.h"
#include "host/Interruption.h"
#include "host/ProgressBar.h"
#include "host/SessionAppendFile.h"
#include "host/SessionMerge.h"
#include "host/SourceFolderReader.h"
#include "host/TemporaryImageFile.h"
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
  CompilationTechnology answers;
};

ImageMaker::ImageMaker(const HostOptions& options) : m_options(options) {}

ImageMaker::~ImageMaker() = default;

int ImageMaker::Run() {
  if (!ReadSource() || !SetUpTechnology()) return NotMade();
  m_session = std::make_unique<Session>(*m_root, m_options, m_contents, VolumeId());
  Session& session = *m_session;
  if (m_options.addSession) session.compilation.SetSessionStart(static_cast<uint32_t>(m_earlierEndSector));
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
  m_contents = SourceFolderReader(*m_root).Read();
  if (m_options.specialMode == kDvdVideoMode) PutDvdVideoFilesInPlayOrder(m_contents);
  for (const std::string& warning : m_contents.warnings) Warning(warning);
  for (const std::string& error : m_contents.errors) Error(error);
  if (!m_contents.errors.empty() || InterruptSignal() != 0) return false;
  return !m_options.addSession || TakeEarlierSession();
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
  if (m_options.addSession) return AppendSession(generator);
  TemporaryImageFile image(m_imagePath);
  if (!image.IsOpen()) {
    Error("cannot write " + m_options.imagePath + ": " + std::strerror(image.Error()));
    return false;
  }
  return WriteChain(generator, image, image, "cannot write ");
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
  const bool written = writer.Write(generator, bar ? &*bar : nullptr);
  if (bar) bar->Finish(writer.BytesWritten());
  const bool clean = ReportErrorList();
  if (InterruptSignal() != 0) return false;
  if (!written) Error(writer.Problem());
  if (!written || !clean) return false;
  if (!image.Commit(writer.ImageSize())) {
    Error(failure + m_options.imagePath + ": " + std::strerror(image.Error()));
    return false;
  }
  m_imageBytes = writer.ImageSize();
  return true;
}
