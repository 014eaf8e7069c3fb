// Bytes per second of a large file copied into an image file at offsets that lie alike within the
// kernel's copy batches (its own copy between files, what cat does) and at offsets half a page
// apart (through the writer's pipe), beside the kernel's own copy at those offsets. The source is
// written with real bytes once and stays in the page cache; the target is emptied before each
// copy, outside the timing.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "host/CopyAllAt.h"

namespace {

constexpr size_t kFileBytes = 64u << 20;

struct Files {
  Files() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/udfgen-bench-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    folder = pattern;
    source = open((folder + "/source").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    target = open((folder + "/target").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    std::vector<unsigned char> bytes(1 << 20);
    std::mt19937 random(7);
    for (size_t written = 0; written < kFileBytes; written += bytes.size()) {
      for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(random());
      if (pwrite(source, bytes.data(), bytes.size(), static_cast<off_t>(written)) < 0) std::abort();
    }
  }
  ~Files() {
    close(source);
    close(target);
    unlink((folder + "/source").c_str());
    unlink((folder + "/target").c_str());
    rmdir(folder.c_str());
  }
  std::string folder;
  int source;
  int target;
};

Files& TheFiles() {
  static Files files;
  return files;
}

void EmptyTarget(benchmark::State& state, int target) {
  state.PauseTiming();
  if (ftruncate(target, 0) != 0) state.SkipWithError("cannot empty the target");
  state.ResumeTiming();
}

// The copy as the writer thread makes it: in windows of 4 MiB.
void CopyAllAtOffset(benchmark::State& state) {
  Files& files = TheFiles();
  const auto targetOffset = static_cast<uint64_t>(state.range(0));
  constexpr size_t kWindow = 4u << 20;
  for (auto _ : state) {
    EmptyTarget(state, files.target);
    for (size_t done = 0; done < kFileBytes; done += kWindow) {
      if (!CopyAllAt(files.source, done, files.target, targetOffset + done, kWindow)) {
        state.SkipWithError("the copy failed");
        return;
      }
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
}

void KernelCopyAtOffset(benchmark::State& state) {
  Files& files = TheFiles();
  const auto targetOffset = static_cast<off_t>(state.range(0));
  for (auto _ : state) {
    EmptyTarget(state, files.target);
    off_t from = 0;
    off_t to = targetOffset;
    size_t left = kFileBytes;
    while (left > 0) {
      const ssize_t copied = copy_file_range(files.source, &from, files.target, &to, left, 0);
      if (copied <= 0) {
        state.SkipWithError("the kernel's copy failed");
        return;
      }
      left -= static_cast<size_t>(copied);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
}

}  // namespace

BENCHMARK(CopyAllAtOffset)->Arg(0)->Arg(546816)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(KernelCopyAtOffset)->Arg(0)->Arg(546816)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
