#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "Ferrow/CIsolinuxBootImagePFile.h"
#include "host/HostOptions.h"

// The boot file that the command line names, read into memory, and the boot catalogue that
// boots it: the image is made from this copy, so the file may change while udfgen runs.
class HostBootImage {
 public:
  static constexpr uint32_t kVirtualSectorSize = 512;
  static constexpr uint32_t kLargestLoadSize = 0xFFFF;

  // The boot image of the options, or the reason it cannot be made. The path is taken within
  // the source folder unless it is absolute.
  static std::variant<std::unique_ptr<HostBootImage>, std::string> Load(const HostOptions& options);

  const uint8_t* GetCatalogueTemplate() const { return m_catalogue.data(); }
  PFile* GetFile() { return m_file.get(); }
  // The file again when its boot information table is to be written, else null.
  CIsolinuxBootImagePFile* GetInfoTableFile() { return m_infoTable ? m_file.get() : nullptr; }

 private:
  HostBootImage(std::unique_ptr<CIsolinuxBootImagePFile> file, bool infoTable)
      : m_file(std::move(file)), m_infoTable(infoTable) {}
  void BuildCatalogue(uint8_t mediaType, uint16_t loadSize);

  std::array<uint8_t, 2048> m_catalogue{};
  std::unique_ptr<CIsolinuxBootImagePFile> m_file;
  bool m_infoTable;
};
