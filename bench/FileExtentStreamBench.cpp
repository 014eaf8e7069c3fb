// One 1 GiB file streamed through a file extent and a partial transfer item into 64 KiB host
// windows, beside plain read() of the same file into the same window. The file is sparse, so
// the figures measure our path rather than the disk. A third run sends the data through a
// receiver that copies from the pump's own buffer, as a receiver that lends no memory does.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "SparseBenchFile.h"
#include "platform/PathEncoding.h"
#include "portable/CPortableFile.h"
#include "udf/model/CFSStructureFileExtent.h"
#include "udf/model/CPFileDataSource.h"
#include "udf/transfer/CSerialisationProgress.h"
#include "udf/model/CStructureTree.h"
#include "udf/transfer/CUDFPartialTransferItem.h"
#include "udf/model/IDataReceiver.h"
#include "udfgen/CTransferWriteItem.h"

namespace {

constexpr int64_t kFileSize = int64_t{1} << 30;
constexpr int64_t kBlock = 2048;

using bench::g_path;
using bench::g_window;
using bench::kWindow;
using bench::ReadWindows;
using bench::WidePath;

void PlainRead(benchmark::State& state) {
  for (auto _ : state) {
    const int descriptor = open(g_path.c_str(), O_RDONLY | O_CLOEXEC);
    int64_t received = 0;
    ssize_t got = 0;
    while ((got = read(descriptor, g_window.data(), kWindow)) > 0) received += got;
    close(descriptor);
    if (received != kFileSize) state.SkipWithError("short plain read");
    benchmark::DoNotOptimize(g_window.data());
  }
  state.SetBytesProcessed(state.iterations() * kFileSize);
}

// The layout of one track: the file's extent alone.
struct FileTrack {
  FileTrack() : file(WidePath().c_str(), kPortableOpenRead) {
    extent = new udf::CFSStructureFileExtent(
        nullptr, std::make_unique<udf::CPFileDataSource>(&file, 0, kFileSize, WidePath()), nullptr, 0, nullptr);
    tree.add(nullptr, extent, 0);
  }

  CPortableFile file;
  udf::CStructureTree tree{kBlock};
  udf::CSerialisationProgress progress{&tree, kBlock};
  udf::CFSStructureFileExtent* extent;
};

void FileExtentStream(benchmark::State& state) {
  FileTrack track;
  udf::CUDFPartialTransferItem item;
  item.SetUp({track.extent}, &track.tree, &track.progress, kBlock, false);
  for (auto _ : state) {
    item.Start();
    const int64_t received = ReadWindows(item);
    item.End();
    if (received != kFileSize) state.SkipWithError("short transfer");
  }
  state.SetBytesProcessed(state.iterations() * kFileSize);
}

// Writes the extent through a receiver that takes the pump's buffer and copies it into the
// host's window.
class CopyingItem : public CTransferWriteItem {
 public:
  explicit CopyingItem(FileTrack& track) : m_track(track) {}
  ~CopyingItem() override { End(); }
  CTransferItem* GetNextItem() override { return nullptr; }
  int SetPreGap(uint32_t) override { return 0; }
  int GenerateData(uint32_t) override {
    Forwarder forwarder(*this);
    return m_track.extent->Write(m_track.tree, forwarder, kBlock) ? 0 : -2;
  }

 private:
  class Forwarder : public udf::IDataReceiver {
   public:
    explicit Forwarder(CopyingItem& item) : m_item(item) {}
    bool Receive(const void* data, int64_t length) override {
      return m_item.Write(data, static_cast<uint32_t>(length)) == 0;
    }

   private:
    CopyingItem& m_item;
  };

  FileTrack& m_track;
};

void FileExtentStreamThroughBuffer(benchmark::State& state) {
  FileTrack track;
  CopyingItem item(track);
  for (auto _ : state) {
    item.Start();
    const int64_t received = ReadWindows(item);
    item.End();
    if (received != kFileSize) state.SkipWithError("short transfer");
  }
  state.SetBytesProcessed(state.iterations() * kFileSize);
}

}  // namespace

BENCHMARK(PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FileExtentStream)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FileExtentStreamThroughBuffer)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) { return bench::RunOverSparseFile(argc, argv, kFileSize); }
