// 1 GiB of image bytes through the technology's receiver into an image file in TMPDIR
// (unlinked at once): without reliability data, with parity in the memory cache (below 16 MiB
// of parity) and with parity in the file cache (a fifth of the data, its scratch file in
// TMPDIR as well); the reliability data's write at the end is included. The goal is parity
// within 1.5 times the time without it. The file cache merges every row once per pass of the
// stream over the groups, so its cost is that many direct transfers of the reliability data:
// compare with dd oflag=direct / iflag=direct on the same disk.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "kelvane/CKVLDataReceiver.h"
#include "kelvane/redundancy/CFSStructureKVLRedundancyData.h"
#include "kelvane/redundancy/CKVLRedundancyFileCache.h"
#include "kelvane/redundancy/CKVLRedundancyGenerator.h"
#include "kelvane/redundancy/CKVLRedundancyMemoryCache.h"
#include "kelvane/redundancy/CKVLRedundancySet.h"
#include "udf/model/CFSStructureComposite.h"
#include "udf/model/CStructureTree.h"
#include "udf/transfer/ISerialisationProgress.h"

namespace {

constexpr int64_t kBlock = 2048;
constexpr int64_t kPacket = 16 * kBlock;
constexpr int64_t kTotal = int64_t{1} << 30;
constexpr size_t kChunk = 64 << 10;

class QuietProgress : public udf::ISerialisationProgress {
 public:
  void BeginStructure(const udf::IFSStructureUDF*) override {}
  void EndStructure(const udf::IFSStructureUDF*) override {}
  void SuppressOn() override {}
  void SuppressOff() override {}
  void SuppressOn2() override {}
  void SuppressOff2() override {}
};

// The image file in TMPDIR, written as the host writes it.
class ImageFile : public udf::IDataReceiver {
 public:
  ImageFile() {
    const char* folder = std::getenv("TMPDIR");
    std::string name = std::string(folder && *folder ? folder : "/tmp") + "/redundancy-bench-XXXXXX";
    m_descriptor = mkstemp(name.data());
    if (m_descriptor >= 0) unlink(name.c_str());
  }
  ~ImageFile() override {
    if (m_descriptor >= 0) close(m_descriptor);
  }
  bool Ready() const { return m_descriptor >= 0; }
  bool Receive(const void* data, int64_t length) override {
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (length > 0) {
      const ssize_t now = write(m_descriptor, bytes, static_cast<size_t>(length));
      if (now <= 0) return false;
      bytes += now;
      length -= now;
    }
    return true;
  }

 private:
  int m_descriptor = -1;
};

std::vector<uint8_t> Source() {
  std::vector<uint8_t> bytes(16 << 20);
  std::mt19937 generator(5);
  for (auto& b : bytes) b = static_cast<uint8_t>(generator());
  return bytes;
}

enum class Parity { None, Memory, File };

void Stream(benchmark::State& state, Parity parity) {
  const std::vector<uint8_t> source = Source();
  for (auto _ : state) {
    state.PauseTiming();
    QuietProgress progress;
    udf::CStructureTree tree(kBlock);
    auto* map = new udf::CFSStructureComposite(&tree, L"map", &progress);
    auto* backup = new udf::CFSStructureComposite(&tree, L"backup", &progress);
    auto* feature = new udf::CFSStructureComposite(&tree, L"feature", &progress);
    udf::CKVLRedundancySet set(map, backup, feature, kPacket);
    if (parity != Parity::None) {
      auto generator = std::make_unique<udf::CKVLRedundancyGenerator>();
      const int64_t available = parity == Parity::Memory ? 500 * kPacket : kTotal / 5;
      generator->Compute(0, kTotal, available, kPacket);
      std::unique_ptr<udf::CKVLRedundancyWriteMode> mode;
      if (parity == Parity::Memory) {
        mode = std::make_unique<udf::CKVLRedundancyMemoryCache>(generator.get(), kPacket);
      } else {
        mode = std::make_unique<udf::CKVLRedundancyFileCache>(generator.get(), kPacket, nullptr);
      }
      set.AddEntry(std::move(generator), std::move(mode), &progress, kBlock);
      tree.reparent(nullptr, feature, kTotal);
    }
    ImageFile sink;
    if (!sink.Ready()) state.SkipWithError("no image file");
    state.ResumeTiming();

    set.BeginWrite(tree, 0);
    {
      udf::CKVLDataReceiver receiver(&sink, kBlock, {}, false, parity == Parity::None ? nullptr : &set);
      for (int64_t done = 0; done < kTotal; done += kChunk) {
        receiver.Receive(source.data() + done % source.size(), kChunk);
      }
    }
    if (parity != Parity::None) {
      set.BeginWrite(tree, kTotal);
      udf::CKVLDataReceiver receiver(&sink, kBlock, {}, false, &set);
      if (!set.GetEntries()[0]->GetData()->Write(tree, receiver, kBlock)) {
        state.SkipWithError("the reliability data could not be written");
      }
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kTotal);
}

void BM_StreamWithoutReliabilityData(benchmark::State& state) { Stream(state, Parity::None); }
void BM_StreamParityInMemory(benchmark::State& state) { Stream(state, Parity::Memory); }
void BM_StreamParityInFile(benchmark::State& state) { Stream(state, Parity::File); }

BENCHMARK(BM_StreamWithoutReliabilityData)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_StreamParityInMemory)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_StreamParityInFile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
