#pragma once
#include <array>
#include <cstdint>
#include <string>

// The further key contribution that keys the files in access mode 1, as the host reads it from
// a file; never from the command line. Wiped when it goes.
struct AccessKey {
  AccessKey() = default;
  AccessKey(const AccessKey&) = delete;
  AccessKey& operator=(const AccessKey&) = delete;
  ~AccessKey();

  std::array<uint8_t, 16> bytes{};
};

// The file holds exactly the 16 bytes, or 32 hex digits and a newline. False, with the problem
// set, otherwise; the problem names the file and what is wrong with it, never a byte of it.
bool ReadAccessKeyFile(const std::string& path, AccessKey& key, std::string& problem);
