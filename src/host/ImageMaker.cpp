#include "host/ImageMaker.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>

#include "host/CCommandLineHost.h"
#include "host/CFolderCompilation.h"
#include "host/CHostProgress.h"
#include "host/CSimulatedRecorder.h"
#include "host/ErrorListText.h"
#include "host/DvdVideoFileOrder.h"
#include "host/FileReadAhead.h"
#include "host/ImagePath.h"
#include "host/Interruption.h"
#include "host/ProgressBar.h"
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

ImageMaker::ImageMaker(const HostOptions& options) : m_options(options) {}

ImageMaker::~ImageMaker() = default;

int ImageMaker::Run() {
  if (!ReadSource()) return NotMade();
  m_session = std::make_unique<Session>(*m_root, m_options, m_contents, VolumeId());
  Session& session = *m_session;
  ERRMyList()->RemoveAll();
  session.generator.reset(OpenGenerator());
  if (!session.generator) {
    Error("cannot make the generator: out of memory");
    return kNotMade;
  }
  const int prepared = session.generator->Prepare(&session.progress, &session.host, 0, &session.recorders);
  if (!Prepared(prepared, session.compilation, session.recorder) || !WriteImage(*session.generator)) return NotMade();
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
  return m_contents.errors.empty() && InterruptSignal() == 0;
}

std::wstring ImageMaker::VolumeId() const {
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
  TemporaryImageFile image(m_imagePath);
  if (!image.IsOpen()) {
    Error("cannot write " + m_options.imagePath + ": " + std::strerror(image.Error()));
    return false;
  }
  std::optional<ProgressBar> bar;
  if (!m_options.quiet && isatty(STDERR_FILENO)) {
    bar.emplace(stderr, TransferChainWriter::ChainBytes(generator, kBlockSize));
  }
  TransferChainWriter writer(image, kBlockSize);
  const bool written = writer.Write(generator, bar ? &*bar : nullptr);
  if (bar) bar->Finish(writer.BytesWritten());
  const bool clean = ReportErrorList();
  if (InterruptSignal() != 0) return false;
  if (!written) Error(writer.Problem());
  if (!written || !clean) return false;
  if (!image.Commit(writer.ImageSize())) {
    Error("cannot write " + m_options.imagePath + ": " + std::strerror(image.Error()));
    return false;
  }
  m_imageBytes = writer.ImageSize();
  return true;
}

bool ImageMaker::ReportErrorList() {
  const ErrorListText text = ReadErrorList(*ERRMyList());
  if (m_options.dump) {
    for (const std::string& report : text.reports) std::fputs((report + "\n").c_str(), stdout);
    std::fflush(stdout);
  }
  for (const std::string& failure : text.failures) Error(failure);
  ERRMyList()->RemoveAll();
  return text.failures.empty();
}

void ImageMaker::Summarise() const {
  if (m_options.quiet) return;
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
