// Bytes per second through the worker hand-over, beside a plain copy of the same bytes into
// the same window. Both copy from one source buffer into one window buffer: memcpy's speed
// depends on how the two addresses lie to each other, so the comparison must keep them.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "udfgen/CTransferWriteItem.h"

namespace {

constexpr uint64_t kTotal = 256ull << 20;
constexpr uint32_t kPiece = 64 << 10;

std::vector<uint8_t>& SourcePiece() {
  static std::vector<uint8_t> piece(kPiece, 0x5A);
  return piece;
}

std::vector<uint8_t>& Window(uint32_t size) {
  static std::vector<uint8_t> window(1 << 20);
  return window.resize(size), window;
}

class StreamingItem : public CTransferWriteItem {
 public:
  StreamingItem() : m_piece(SourcePiece()) {}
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
  const std::vector<uint8_t>& m_piece;
};

void HandOver(benchmark::State& state) {
  const auto window = static_cast<uint32_t>(state.range(0));
  std::vector<uint8_t>& buffer = Window(window);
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
  const std::vector<uint8_t>& piece = SourcePiece();
  std::vector<uint8_t>& buffer = Window(window);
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
