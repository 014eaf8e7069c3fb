// One 1 GiB file streamed through a file extent and a partial transfer item into 64 KiB host
// windows, beside plain read() of the same file into the same window. The file is sparse, so
// the figures measure our path rather than the disk. A third run sends the data through a
// receiver that copies from the pump's own buffer, as a receiver that lends no memory does.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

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
  const bool sized = ftruncate(descriptor, kFileSize) == 0;
  close(descriptor);
  return sized;
}

// The first read of a sparse file fills the page cache with zero pages; every run after it
// reads from memory, so the warm-up keeps that cost out of the first benchmark.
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

// Reads windows until the item comes back short; the bytes it delivered.
int64_t ReadWindows(CTransferWriteItem& item) {
  int64_t received = 0;
  uint32_t count = 0;
  while (item.Read(g_window.data(), kWindow, &count) == 0) {
    received += count;
    if (count < kWindow) break;
  }
  return received;
}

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
