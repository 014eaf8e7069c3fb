#pragma once
// The sparse source file that the stream benchmarks read, in a private folder of the temporary
// directory, and the host's side of reading a transfer item in 64 KiB windows.
#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/PathEncoding.h"
#include "udfgen/CTransferWriteItem.h"

namespace bench {

inline constexpr uint32_t kWindow = 64 << 10;

inline std::string g_folder;
inline std::string g_path;
inline std::vector<char> g_window(kWindow);

inline bool MakeSparseFile(int64_t size) {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/udfgen-bench-XXXXXX";
  if (!mkdtemp(pattern.data())) return false;
  g_folder = pattern;
  g_path = g_folder + "/sparse.bin";
  const int descriptor = open(g_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (descriptor == -1) return false;
  const bool sized = ftruncate(descriptor, size) == 0;
  close(descriptor);
  return sized;
}

// The first read of a sparse file fills the page cache with zero pages; every run after it
// reads from memory, so the warm-up keeps that cost out of the first benchmark.
inline void WarmUp() {
  const int descriptor = open(g_path.c_str(), O_RDONLY | O_CLOEXEC);
  while (read(descriptor, g_window.data(), kWindow) > 0) {
  }
  close(descriptor);
}

inline void RemoveSparseFile() {
  if (!g_path.empty()) unlink(g_path.c_str());
  if (!g_folder.empty()) rmdir(g_folder.c_str());
}

inline std::wstring WidePath() { return platform::PathFromUtf8(g_path).value_or(L""); }

// Reads windows until the item comes back short; the bytes it delivered.
inline int64_t ReadWindows(CTransferWriteItem& item) {
  int64_t received = 0;
  uint32_t count = 0;
  while (item.Read(g_window.data(), kWindow, &count) == 0) {
    received += count;
    if (count < kWindow) break;
  }
  return received;
}

// The main of a benchmark that reads a sparse file of size bytes: made and warmed up before the
// benchmarks run, removed after them.
inline int RunOverSparseFile(int argc, char** argv, int64_t size) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!MakeSparseFile(size)) {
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

}  // namespace bench
