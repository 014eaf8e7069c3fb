// Four files of 64 MiB streamed through a partial transfer item into 64 KiB host windows: once
// as plain file extents, once protected (every sector encrypted under the password key, written
// through the technology's receiver), beside `openssl enc -aes-128-cbc` over the same bytes. The
// goals: protected at least 0.5 of the plain throughput and 0.7 of openssl's. The data is one
// sparse file, so the figures measure our path rather than the disk.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "kelvane/CFSStructureKVLFileExtent.h"
#include "kelvane/CKVLState.h"
#include "SparseBenchFile.h"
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
constexpr int64_t kBlock = 2048;

using bench::g_path;
using bench::g_window;
using bench::kWindow;
using bench::ReadWindows;
using bench::WidePath;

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

int main(int argc, char** argv) { return bench::RunOverSparseFile(argc, argv, kTotal); }
