/*
 * Loads the boot file, checks it against the chosen emulation and load size, and builds the El
 * Torito catalogue that describes it. Load makes its checks in turn and returns the first problem
 * as text for the user. The catalogue is filled last, from the media type and load size those
 * checks settled.
 */
#include "host/HostBootImage.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr uint8_t kNoEmulation = 0;
constexpr uint8_t kHardDisk = 4;
// The size is later handed on as a 32-bit number, so a larger file is refused before memory is
// taken for it.
constexpr uint64_t kLargestBootFile = 0xFFFFFFFF;
constexpr uint64_t kIsoSectorSize = 2048;

struct FloppySize {
  uint64_t bytes;
  uint8_t mediaType;
};
constexpr FloppySize kFloppySizes[] = {{1228800, 1}, {1474560, 2}, {2949120, 3}};

std::variant<std::vector<uint8_t>, std::string> ReadWhole(const std::filesystem::path& path) {
  std::error_code failure;
  const uint64_t size = std::filesystem::file_size(path, failure);
  if (failure) return "--boot-image: cannot read " + path.string() + ": " + failure.message();
  if (size > kLargestBootFile) return "--boot-image: " + path.string() + " is larger than 4 GiB";
  std::ifstream stream(path, std::ios::binary);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  // The size was taken before the file was opened: if the file has shrunk since, the read falls
  // short, and if it has grown, peek still finds a byte. Either way it is refused, not used in
  // part.
  if (!stream || !stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)) ||
      stream.peek() != std::char_traits<char>::eof()) {
    return "--boot-image: cannot read " + path.string() + " whole";
  }
  return bytes;
}

// The El Torito media type of the emulation, or the reason the file does not fit it.
std::variant<uint8_t, std::string> MediaType(HostOptions::BootEmulation emulation, uint64_t size) {
  switch (emulation) {
    case HostOptions::BootEmulation::kNone: return kNoEmulation;
    case HostOptions::BootEmulation::kHardDisk:
      if (size < HostBootImage::kVirtualSectorSize) {
        return std::string("--boot-emulation hard-disk: the boot image must hold at least its 512-byte boot sector");
      }
      return kHardDisk;
    case HostOptions::BootEmulation::kFloppy:
      // Only an exact size counts: 1474560 bytes give media type 2, one byte more gives the error.
      for (const FloppySize& floppy : kFloppySizes) {
        if (floppy.bytes == size) return floppy.mediaType;
      }
      return "--boot-emulation floppy: the boot image must be a floppy of 1228800, 1474560 or 2949120 bytes, not " +
             std::to_string(size);
  }
  return std::string("--boot-emulation: unknown emulation");
}

}  // namespace

std::variant<std::unique_ptr<HostBootImage>, std::string> HostBootImage::Load(const HostOptions& options) {
  const std::filesystem::path path = std::filesystem::path(options.sourceFolder) / options.bootImage;
  auto read = ReadWhole(path);
  if (auto* problem = std::get_if<std::string>(&read)) return *problem;
  const std::vector<uint8_t>& bytes = std::get<std::vector<uint8_t>>(read);
  // Without this an empty file would pass as an image without emulation and get a load size of 0.
  if (bytes.empty()) return "--boot-image: " + path.string() + " is empty";
  auto media = MediaType(options.bootEmulation, bytes.size());
  if (auto* problem = std::get_if<std::string>(&media)) return *problem;

  // A loader cannot ask for more than the image holds: the sectors past it are other files.
  const uint64_t imageSectors = (bytes.size() + kIsoSectorSize - 1) / kIsoSectorSize * (kIsoSectorSize / kVirtualSectorSize);
  // With emulation just the boot sector is loaded, and a load size in the options has no effect.
  uint16_t loadSize = 1;
  if (options.bootEmulation == HostOptions::BootEmulation::kNone) {
    // The default covers the file, up to the largest load size, while the limit counts whole
    // 2048-byte sectors. A file of 5000 bytes defaults to 10 sectors of 512 bytes, and up to 12
    // may be asked for.
    const uint64_t whole = (bytes.size() + kVirtualSectorSize - 1) / kVirtualSectorSize;
    const uint64_t asked = options.bootLoadSize.value_or(std::min<uint64_t>(whole, kLargestLoadSize));
    if (asked > imageSectors) {
      return "--boot-load-size: " + std::to_string(asked) + " sectors of 512 bytes is more than the boot image's " +
             std::to_string(imageSectors);
    }
    loadSize = static_cast<uint16_t>(asked);
  }
  if (options.bootInfoTable && bytes.size() < CIsolinuxBootImagePFile::kChecksumStart) {
    return "--boot-info-table: the boot image must hold at least " +
           std::to_string(CIsolinuxBootImagePFile::kChecksumStart) + " bytes";
  }
  CMemPFile source(bytes.data(), static_cast<uint32_t>(bytes.size()));
  auto file = std::make_unique<CIsolinuxBootImagePFile>(&source);
  // The constructor reports a failure through GetLastError, so this is asked before the object is
  // handed on.
  if (file->GetLastError() != 0) return std::string("--boot-image: out of memory for the boot image");
  std::unique_ptr<HostBootImage> image(new HostBootImage(std::move(file), options.bootInfoTable));
  image->BuildCatalogue(std::get<uint8_t>(media), loadSize);
  return image;
}

// Fills two entries of 32 bytes each, with 16-bit values stored low byte first. Bytes not set here
// stay as they were, and the checksum covers those of the first entry.
void HostBootImage::BuildCatalogue(uint8_t mediaType, uint16_t loadSize) {
  // The validation entry: x86, and a checksum that makes its sixteen words sum to 0.
  m_catalogue[0] = 1;
  m_catalogue[30] = 0x55;
  m_catalogue[31] = 0xAA;
  uint16_t sum = 0;
  // The signature bytes must be in place before this sum, and the checksum's own bytes still 0.
  // With only the bytes set above, the words 0x0001 and 0xAA55 add up to 0xAA56, and the checksum
  // is 0x55AA.
  for (int index = 0; index < 32; index += 2) sum = static_cast<uint16_t>(sum + (m_catalogue[index] | m_catalogue[index + 1] << 8));
  const auto checksum = static_cast<uint16_t>(-sum);
  m_catalogue[28] = static_cast<uint8_t>(checksum);
  m_catalogue[29] = static_cast<uint8_t>(checksum >> 8);
  // The default entry: bootable; the load segment 0 is the BIOS's 0x7C0. The writer fills in
  // the system type and where the image lies.
  m_catalogue[32] = 0x88;
  m_catalogue[33] = mediaType;
  // The load size counts sectors of 512 bytes, not the 2048-byte sectors of the disc.
  m_catalogue[38] = static_cast<uint8_t>(loadSize);
  m_catalogue[39] = static_cast<uint8_t>(loadSize >> 8);
}
