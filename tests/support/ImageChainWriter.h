#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "udfgen/CTransferItem.h"
#include "udfgen/TrackInfoRecord.h"

// What a burning host does with a generator's chain: start each item, read it in 64 KiB windows
// until a window comes back short, end it, and write its bytes where the item starts. Answers
// the bytes written, -1 when an item failed: a window past the end may answer a failure, so only
// an item that gave fewer bytes than its track holds counts as one.
inline int64_t WriteImageChain(CTransferItem* first, const std::filesystem::path& path,
                               int64_t blockSize = 2048) {
  constexpr uint32_t kWindow = 64 * 1024;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return -1;
  int64_t total = 0;
  int64_t position = 0;
  std::vector<uint8_t> window(kWindow);
  for (CTransferItem* item = first; item; item = item->GetNextItem()) {
    if (item->HasFixedStart()) position = int64_t{item->GetStartAddress()} * blockSize;
    if (item->Start() != 0) {
      std::fclose(file);
      return -1;
    }
    std::fseek(file, static_cast<long>(position), SEEK_SET);
    const int64_t start = position;
    uint32_t count = 0;
    while (item->Read(window.data(), kWindow, &count) == 0 && count > 0) {
      std::fwrite(window.data(), 1, count, file);
      position += count;
      total += count;
      if (count < kWindow) break;
    }
    TrackInfoRecord record;
    item->GetTrackInfo(&record);
    item->End();
    if (position - start != int64_t{record.Lengths[1]} * blockSize) {
      std::fclose(file);
      return -1;
    }
  }
  std::fclose(file);
  return total;
}
