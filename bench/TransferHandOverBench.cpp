// Bytes per second through the worker hand-over, beside a plain copy of the same bytes into
// the same window.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "udfgen/CTransferWriteItem.h"

namespace {

constexpr uint64_t kTotal = 256ull << 20;
constexpr uint32_t kPiece = 64 << 10;

class StreamingItem : public CTransferWriteItem {
 public:
  StreamingItem() : m_piece(kPiece, 0x5A) {}
  ~StreamingItem() override { End(); }
  CTransferItem* GetNextItem() override { return nullptr; }
  int SetPreGap(uint32_t) override { return 0; }
  int GenerateData(uint32_t) override {
    for (uint64_t written = 0; written < kTotal; written += kPiece) {
      if (Write(m_piece.data(), kPiece) != 0) return -1;
    }
    return 0;
  }

 private:
  std::vector<uint8_t> m_piece;
};

void HandOver(benchmark::State& state) {
  const auto window = static_cast<uint32_t>(state.range(0));
  std::vector<uint8_t> buffer(window);
  for (auto _ : state) {
    StreamingItem item;
    item.Start();
    uint64_t received = 0;
    uint32_t count = window;
    while (received < kTotal && item.Read(buffer.data(), window, &count) == 0 && count > 0) received += count;
    item.End();
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotal));
}

void PlainCopy(benchmark::State& state) {
  const auto window = static_cast<uint32_t>(state.range(0));
  std::vector<uint8_t> piece(kPiece, 0x5A);
  std::vector<uint8_t> buffer(window);
  for (auto _ : state) {
    uint32_t filled = 0;
    for (uint64_t written = 0; written < kTotal; written += kPiece) {
      for (uint32_t offset = 0; offset < kPiece;) {
        uint32_t step = std::min(window - filled, kPiece - offset);
        std::memcpy(buffer.data() + filled, piece.data() + offset, step);
        offset += step;
        filled = (filled + step) % window;
      }
    }
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotal));
}

}  // namespace

BENCHMARK(HandOver)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainCopy)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
