// Makes an ISO 9660 image of a folder through the ISO transfer item, the way a host reads it:
//   iso9660-image-maker FOLDER IMAGE [--joliet] [--rock-ridge]
// The comparison script times it beside genisoimage on the same folders.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "iso9660/CISOTransferItem.h"
#include "support/IsoFolderCompilation.h"
#include "support/IsoImageRun.h"
#include "udfgen/CDummyProgress.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s FOLDER IMAGE [--joliet] [--rock-ridge]\n", argv[0]);
    return 2;
  }
  IsoImageOptions options;
  for (int index = 3; index < argc; ++index) {
    if (std::strcmp(argv[index], "--joliet") == 0) options.joliet = true;
    if (std::strcmp(argv[index], "--rock-ridge") == 0) options.rockRidge = true;
  }
  using Clock = std::chrono::steady_clock;
  auto seconds = [](Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); };
  const Clock::time_point start = Clock::now();
  IsoFolderCompilation compilation(argv[1], options);
  const double read = seconds(start);
  auto peakKiB = [] {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
  };
  const long hostKiB = peakKiB();
  CISOTransferItem item;
  CDummyProgress progress;
  if (int result = item.Init(&progress, &compilation, nullptr)) {
    std::fprintf(stderr, "layout failed: %d\n", result);
    return 1;
  }
  const double laidOut = seconds(start);
  IsoFolderReadAhead readAhead(compilation.Files());
  if (StreamImageToFile(item, argv[2]) < 0) {
    std::fprintf(stderr, "writing the image failed\n");
    return 1;
  }
  // The phases, for a profile of where the time goes: reading the folder, the layout, the stream.
  std::fprintf(stderr, "folder %.2f s, layout %.2f s, stream %.2f s; peak %ld KiB after the folder, %ld KiB in all\n",
               read, laidOut - read, seconds(start) - laidOut, hostKiB, peakKiB());
  return 0;
}
