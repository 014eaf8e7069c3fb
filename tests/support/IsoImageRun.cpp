#include "support/IsoImageRun.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "iso9660/CISOTransferItem.h"

int64_t StreamImageToFile(CISOTransferItem& item, const std::string& path) {
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (file < 0) return -1;
  const uint64_t expected = item.GetImageSize() / 2048 * item.GetStreamSectorSize();
  std::vector<uint8_t> buffer(1 << 20);
  int64_t total = 0;
  bool failed = item.Start() != 0;
  while (!failed && static_cast<uint64_t>(total) < expected) {
    const auto length = static_cast<uint32_t>(std::min<uint64_t>(buffer.size(), expected - total));
    uint32_t count = 0;
    if (item.Read(buffer.data(), length, &count) != 0) {
      failed = true;
      break;
    }
    const bool zero = std::all_of(buffer.begin(), buffer.begin() + count, [](uint8_t byte) { return byte == 0; });
    if (zero) {
      ::lseek(file, count, SEEK_CUR);
    } else if (::write(file, buffer.data(), count) != static_cast<ssize_t>(count)) {
      failed = true;
    }
    total += count;
    if (count < length) break;
  }
  item.End();
  if (::ftruncate(file, total) != 0) failed = true;
  ::close(file);
  return failed ? -1 : total;
}
