// The split cache file writing and reading 256 MiB in 128 KiB transfers on the disk of TMPDIR,
// from page-aligned memory and from memory one byte off, which passes the staging buffer. The
// reference is dd with direct transfers of the same block size on the same disk:
//   dd if=/dev/zero of=$TMPDIR/dd.bin bs=128K count=2048 oflag=direct
//   dd if=$TMPDIR/dd.bin of=/dev/null bs=128K iflag=direct
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "portable/CSplittedCachePFile.h"
#include "portable/TempFolders.h"

namespace {

constexpr uint32_t kBlock = 128 << 10;
constexpr uint64_t kTotal = uint64_t{256} << 20;

struct FreeDeleter {
  void operator()(char* block) const { std::free(block); }
};

void Transfer(benchmark::State& state, bool reading, size_t misalignment) {
  CBasicString<wchar_t> name = MakeTempFileName(GetTempFolder().GetString(), L"bench");
  std::unique_ptr<char, FreeDeleter> memory(
      static_cast<char*>(std::aligned_alloc(4096, kBlock + 4096)));
  char* buffer = memory.get() + misalignment;
  std::memset(buffer, 0x5A, kBlock);
  CSplittedCachePFile cache(name.GetString(), true);
  if (cache.GetLastError() != 0) {
    state.SkipWithError("cannot create the cache");
    return;
  }
  uint32_t count = 0;
  for (uint64_t done = 0; done < kTotal; done += kBlock) cache.Write(buffer, kBlock, &count);
  for (auto _ : state) {
    cache.Seek(kSeekBegin, 0);
    for (uint64_t done = 0; done < kTotal; done += kBlock) {
      uint32_t answer = reading ? cache.Read(buffer, kBlock, &count)
                                : cache.Write(buffer, kBlock, &count);
      if (answer != 0) {
        state.SkipWithError("transfer failed");
        break;
      }
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotal));
  cache.Delete();
}

void BM_SplitCacheWriteAligned(benchmark::State& state) { Transfer(state, false, 0); }
void BM_SplitCacheReadAligned(benchmark::State& state) { Transfer(state, true, 0); }
void BM_SplitCacheWriteUnaligned(benchmark::State& state) { Transfer(state, false, 1); }
void BM_SplitCacheReadUnaligned(benchmark::State& state) { Transfer(state, true, 1); }

BENCHMARK(BM_SplitCacheWriteAligned)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_SplitCacheReadAligned)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_SplitCacheWriteUnaligned)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_SplitCacheReadUnaligned)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
