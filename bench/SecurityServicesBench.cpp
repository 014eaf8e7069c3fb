// The security services' bulk paths beside OpenSSL's on the same machine: AES-128-CBC over
// 2048-byte sectors (one stream at a time, and independent sectors interleaved as content
// encryption runs them), SHA-1 and the AES-hash. OpenSSL's figures come from `openssl speed -evp`
// run by this program; the ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kelvane/services/CContentAccessKey.h"
#include "kelvane/services/CContentEncryption.h"
#include "kelvane/services/CContentHashGeneratorAESHash.h"
#include "kelvane/services/CContentHashGeneratorSHA1.h"
#include "kelvane/services/FastAes.h"

namespace {

constexpr size_t kSector = 2048;
constexpr size_t kSectors = 256;  // 512 KiB per iteration, within the second-level cache
constexpr size_t kHashBuffer = 1 << 20;

// A linear congruential generator with a fixed seed, so each run works on the same bytes. The
// product wraps modulo 2^32, and the top byte is taken because the low bits of such a generator
// repeat after short periods. The first step turns 12345 into 3554416254, which gives the byte
// 211.
std::vector<uint8_t> Pattern(size_t length) {
  std::vector<uint8_t> data(length);
  uint32_t x = 12345;
  for (auto& b : data) b = static_cast<uint8_t>((x = x * 1103515245 + 12345) >> 24);
  return data;
}

// The choice goes through a static call and not through an object, so a benchmark that depends on
// one path must select it itself before its loop rather than rely on the order of the runs. An
// answer other than 1 makes the caller skip.
bool UsePath(bool processor) {
  uint32_t flags = 0;
  FastAes::QueryCryptoFeatures(&flags);
  return FastAes::SetCryptoFeatures(processor ? 1 : 0) == 1;
}

void CbcOneStream(benchmark::State& state, bool processor) {
  if (!UsePath(processor)) return state.SkipWithError("no AES instructions");
  std::vector<uint8_t> data = Pattern(kSector * kSectors);
  const uint8_t key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  uint8_t iv[16] = {};
  for (auto _ : state) {
    // The same iv array is the first and the last argument, so the sectors are run as one chain:
    // each CBC block needs the ciphertext before it, which keeps this loop serial. Source and
    // target are the same buffer, so later iterations encrypt the output of earlier ones.
    for (size_t s = 0; s < kSectors; ++s)
      FastAes::ContentCbcEncrypt(iv, key, data.data() + s * kSector, kSector, data.data() + s * kSector, iv);
    benchmark::DoNotOptimize(data.data());
  }
  // Gives the run its bytes_per_second counter, which RecordingReporter looks up; a run without it
  // is absent from the closing table's figures.
  state.SetBytesProcessed(state.iterations() * data.size());
}

void CbcInterleaved(benchmark::State& state, bool processor) {
  if (!UsePath(processor)) return state.SkipWithError("no AES instructions");
  std::vector<uint8_t> data = Pattern(kSector * kSectors);
  const uint8_t key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  // One 16-byte initial value for each sector, 4096 bytes in all; the cast below presents them as
  // rows, so sector 3 has bytes 48 to 63. With no chain between sectors, blocks of different
  // sectors can be worked on at the same time.
  std::vector<uint8_t> ivs = Pattern(16 * kSectors);
  for (auto _ : state) {
    FastAes::ContentCbcEncryptStreams(reinterpret_cast<const uint8_t(*)[16]>(ivs.data()), key, data.data(),
                                      kSector, kSectors, data.data());
    benchmark::DoNotOptimize(data.data());
  }
  state.SetBytesProcessed(state.iterations() * data.size());
}

// The whole of content encryption: per-sector initial values and the interleaved CBC.
void ContentEncryptionSectors(benchmark::State& state) {
  if (!UsePath(true)) return state.SkipWithError("no AES instructions");
  std::vector<uint8_t> data = Pattern(kSector * kSectors);
  // Declared before the encryption object that is given its address, so it is destroyed after it.
  KVLDRMServices::CContentAccessKey key;
  const uint8_t contribution[16] = {9, 8, 7};
  key.AddSecret(contribution);
  KVLDRMServices::CContentEncryption encryption;
  encryption.SetAccessKey(&key);
  uint32_t first = 0;
  for (auto _ : state) {
    encryption.Encrypt(first, data.data(), kSectors);
    // Moves on to sector numbers not yet used, 0 to 255 and then 256 to 511, so the initial values
    // are worked out for new numbers in each iteration.
    first += kSectors;
    benchmark::DoNotOptimize(data.data());
  }
  state.SetBytesProcessed(state.iterations() * data.size());
}

void Sha1(benchmark::State& state) {
  const std::vector<uint8_t> data = Pattern(kHashBuffer);
  KVLDRMServices::CContentHashGeneratorSHA1 sha1;
  uint8_t digest[20];
  for (auto _ : state) {
    // Init and Final stay inside the loop, so an iteration is one complete digest of 1 MiB.
    sha1.Init();
    sha1.Update(data.data(), kHashBuffer);
    sha1.Final(digest);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(state.iterations() * kHashBuffer);
}

void AesHash(benchmark::State& state) {
  const std::vector<uint8_t> data = Pattern(kHashBuffer);
  KVLDRMServices::CContentHashGeneratorAESHash hash;
  uint8_t digest[16];
  for (auto _ : state) {
    hash.Init();
    hash.Update(data.data(), kHashBuffer);
    hash.Final(digest);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(state.iterations() * kHashBuffer);
}

// OpenSSL's bytes per second for one algorithm and buffer size, from its machine-readable lines
// ("+F:<n>:<name>:<bytes per second>"); 0 when it cannot be run.
double OpensslSpeed(const std::string& algorithm, int bytes) {
  const std::string command = "openssl speed -evp " + algorithm + " -bytes " + std::to_string(bytes) +
                              " -seconds 3 -mr 2>/dev/null";
  // The deleter closes the stream and waits for the command on every way out. When the shell
  // starts but openssl does not, no line matches and the result stays 0.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return 0;
  char line[512];
  double speed = 0;
  while (std::fgets(line, sizeof line, pipe.get())) {
    std::string text(line);
    if (text.rfind("+F:", 0) != 0) continue;
    // Takes what follows the last colon: "+F:22:AES-128-CBC:1500000000.00" gives 1.5e9. A later
    // matching line replaces an earlier one.
    speed = std::stod(text.substr(text.rfind(':') + 1));
  }
  return speed;
}

// Keeps each run's bytes per second so that the ratios to OpenSSL can be printed at the end.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      auto found = run.counters.find("bytes_per_second");
      if (found != run.counters.end()) speeds[run.benchmark_name()] = found->second;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> speeds;
};

}  // namespace

// The names formed here, such as CbcOneStream/Table, are the keys that main looks up. Options that
// extend a name, such as UseRealTime or Arg, need the same change there.
BENCHMARK_CAPTURE(CbcOneStream, Table, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CbcOneStream, Processor, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CbcInterleaved, Table, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CbcInterleaved, Processor, true)->Unit(benchmark::kMicrosecond);
BENCHMARK(ContentEncryptionSectors)->Unit(benchmark::kMicrosecond);
BENCHMARK(Sha1)->Unit(benchmark::kMicrosecond);
BENCHMARK(AesHash)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const double opensslCbc = OpensslSpeed("aes-128-cbc", static_cast<int>(kSector));
  const double opensslSha1 = OpensslSpeed("sha1", 16384);
  auto ours = [&](const char* name) {
    auto found = reporter.speeds.find(name);
    // A benchmark left out by a filter or skipped has no entry and is printed as 0.
    return found == reporter.speeds.end() ? 0.0 : found->second;
  };
  auto line = [](const char* what, double speed, double reference) {
    std::printf("%-48s %9.1f MB/s", what, speed / 1e6);
    // A reference of 0 means there is nothing to compare with, so the ratio is left out and no
    // division by zero occurs. A speed of 3e9 against 2e9 prints 3000.0 MB/s and 1.50 x OpenSSL.
    if (reference > 0) std::printf("   %.2f x OpenSSL", speed / reference);
    std::printf("\n");
  };
  std::printf("\n");
  line("openssl speed -evp aes-128-cbc, 2048 bytes", opensslCbc, 0);
  line("openssl speed -evp sha1, 16384 bytes", opensslSha1, 0);
  line("CBC one stream, processor path", ours("CbcOneStream/Processor"), opensslCbc);
  line("CBC sectors interleaved, processor path", ours("CbcInterleaved/Processor"), opensslCbc);
  line("CBC sectors interleaved, table path", ours("CbcInterleaved/Table"), opensslCbc);
  line("content encryption (initial values included)", ours("ContentEncryptionSectors"), opensslCbc);
  line("SHA-1", ours("Sha1"), opensslSha1);
  line("AES-hash", ours("AesHash"), 0);
  return 0;
}
