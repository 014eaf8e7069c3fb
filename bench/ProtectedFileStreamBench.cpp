// Four files of 64 MiB streamed through a partial transfer item into 64 KiB host windows: once
// as plain file extents, once protected (every sector encrypted under the password key, written
// through the technology's receiver), beside `openssl enc -aes-128-cbc` over the same bytes. The
// goals: protected at least 0.5 of the plain throughput and 0.7 of openssl's. The data is one
// sparse file, so the figures measure our path rather than the disk.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "kelvane/CFSStructureKVLFileExtent.h"
#include "kelvane/CKVLState.h"
#include "platform/PathEncoding.h"
#include "portable/CPortableFile.h"
#include "udf/model/BoundaryPadding.h"
#include "udf/model/CFSStructureComposite.h"
#include "udf/model/CFSStructureFileExtent.h"
#include "udf/model/CFSStructurePad.h"
#include "udf/model/CPFileDataSource.h"
#include "udf/model/CStructureTree.h"
#include "udf/settings/RevocationBlockSetting.h"
#include "udf/transfer/CSerialisationProgress.h"
#include "udf/transfer/CUDFPartialTransferItem.h"
#include "vexaerr/CVexaErrorList.h"

namespace {

constexpr int64_t kFileSize = int64_t{64} << 20;
constexpr int kFiles = 4;
constexpr int64_t kTotal = kFileSize * kFiles;
constexpr uint32_t kWindow = 64 << 10;
constexpr int64_t kBlock = 2048;

std::string g_folder;
std::string g_path;
std::vector<char> g_window(kWindow);

bool MakeSparseFile() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/udfgen-bench-XXXXXX";
  if (!mkdtemp(pattern.data())) return false;
  g_folder = pattern;
  g_path = g_folder + "/sparse.bin";
  const int descriptor = open(g_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (descriptor == -1) return false;
  const bool sized = ftruncate(descriptor, kTotal) == 0;
  close(descriptor);
  return sized;
}

void WarmUp() {
  const int descriptor = open(g_path.c_str(), O_RDONLY | O_CLOEXEC);
  while (read(descriptor, g_window.data(), kWindow) > 0) {
  }
  close(descriptor);
}

void RemoveSparseFile() {
  if (!g_path.empty()) unlink(g_path.c_str());
  if (!g_folder.empty()) rmdir(g_folder.c_str());
}

std::wstring WidePath() { return platform::PathFromUtf8(g_path).value_or(L""); }

int64_t ReadWindows(CTransferWriteItem& item) {
  int64_t received = 0;
  uint32_t count = 0;
  while (item.Read(g_window.data(), kWindow, &count) == 0) {
    received += count;
    if (count < kWindow) break;
  }
  return received;
}

// The data track of the four files, each followed by its padding to a block, as the creator
// lays them out; with a technology state the files are protected under password 2.
struct FileTrack {
  explicit FileTrack(bool protect) : file(WidePath().c_str(), kPortableOpenRead) {
    data = new udf::CFSStructureComposite(&tree, L"Data", &progress);
    if (protect) {
      technology = std::make_unique<udf::CKVLState>(nullptr, kBlock, 16 * kBlock);
      udf::CKVLOptions& options = technology->GetOptions();
      options.password2.Assign(L"benchmark password");
      options.revocationBlock = udf::kDefaultRevocationBlockSetting.bytes;
      options.revocationLength = udf::kDefaultRevocationBlockSetting.length;
      options.reliabilityRequested = 0;
    }
    for (int index = 0; index < kFiles; ++index) {
      auto source = std::make_unique<udf::CPFileDataSource>(&file, index * kFileSize,
                                                            (index + 1) * kFileSize, WidePath());
      if (technology) {
        auto* extent = new udf::CFSStructureKVLFileExtent(nullptr, std::move(source), nullptr, 0,
                                                          0, 1, 0);
        technology->AddFileEntry(extent, &tree, &progress);
        data->Add(extent);
      } else {
        data->Add(new udf::CFSStructureFileExtent(nullptr, std::move(source), nullptr, 0, nullptr));
      }
      data->Add(new udf::CFSStructurePad(new udf::BoundaryPadding(kBlock, 0)));
    }
    if (technology) {
      ready = technology->SetUpSecurity();
      ERRMyList()->RemoveAll();
    }
  }

  CPortableFile file;
  udf::CStructureTree tree{kBlock};
  udf::CSerialisationProgress progress{&tree, kBlock};
  udf::CFSStructureComposite* data = nullptr;
  std::unique_ptr<udf::CKVLState> technology;
  bool ready = true;
};

void Stream(benchmark::State& state, bool protect) {
  FileTrack track(protect);
  if (!track.ready) {
    state.SkipWithError("the security set-up failed");
    return;
  }
  udf::CUDFPartialTransferItem item;
  item.SetUp({track.data}, &track.tree, &track.progress, kBlock, false, track.technology.get());
  for (auto _ : state) {
    item.Start();
    const int64_t received = ReadWindows(item);
    item.End();
    if (received != kTotal) state.SkipWithError("short transfer");
  }
  state.SetBytesProcessed(state.iterations() * kTotal);
}

void PlainFiles(benchmark::State& state) { Stream(state, false); }
void ProtectedFiles(benchmark::State& state) { Stream(state, true); }

void OpensslEnc(benchmark::State& state) {
  const std::string command = "openssl enc -aes-128-cbc -nopad -K 000102030405060708090a0b0c0d0e0f "
                              "-iv 00000000000000000000000000000000 -in '" +
                              g_path + "' -out /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("openssl enc failed");
  }
  state.SetBytesProcessed(state.iterations() * kTotal);
}

}  // namespace

BENCHMARK(PlainFiles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ProtectedFiles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OpensslEnc)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!MakeSparseFile()) {
    std::perror("cannot make the sparse file");
    RemoveSparseFile();
    return 1;
  }
  WarmUp();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  RemoveSparseFile();
  return 0;
}
