/*
 * Reads a 16-byte key stored raw or as hex text, telling the two forms apart by length alone. The
 * local buffer is wiped on both outcomes once it has been filled, with explicit_bzero because a
 * plain memset before the end of a lifetime may be optimised away.
 */
#include "host/AccessKeyFile.h"

#include <cstring>
#include <fstream>
#include <optional>

namespace {

constexpr size_t kRawSize = 16;
constexpr size_t kHexSize = 2 * kRawSize + 1;

std::optional<uint8_t> HexDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<uint8_t>(c - 'A' + 10);
  return std::nullopt;
}

bool DecodeHex(const char* text, uint8_t* out) {
  for (size_t i = 0; i < kRawSize; ++i) {
    const std::optional<uint8_t> high = HexDigit(text[2 * i]);
    const std::optional<uint8_t> low = HexDigit(text[2 * i + 1]);
    if (!high || !low) return false;
    // The first digit is the high half: '3' and 'f' give 3 * 16 + 15 = 63.
    out[i] = static_cast<uint8_t>(*high << 4 | *low);
  }
  return text[2 * kRawSize] == '\n';
}

}  // namespace

AccessKey::~AccessKey() { explicit_bzero(bytes.data(), bytes.size()); }

bool ReadAccessKeyFile(const std::string& path, AccessKey& key, std::string& problem) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    problem = "the access key file " + path + " cannot be read";
    return false;
  }
  // One byte more than the longest form tells a longer file apart.
  char content[kHexSize + 1];
  file.read(content, sizeof content);
  const size_t got = static_cast<size_t>(file.gcount());
  // Reaching the end of the file early sets the fail bit, which is normal here; only the bad bit
  // means a read error.
  bool read = !file.bad();
  if (read && got == kRawSize) {
    std::memcpy(key.bytes.data(), content, kRawSize);
  } else if (read && got == kHexSize) {
    read = DecodeHex(content, key.bytes.data());
  } else {
    read = false;
  }
  explicit_bzero(content, sizeof content);
  if (!read) {
    // DecodeHex may have stored some bytes before it met a wrong character, so no part of a key is
    // left behind.
    explicit_bzero(key.bytes.data(), key.bytes.size());
    problem = "the access key file " + path +
              " must hold exactly 16 bytes, or 32 hex digits and a newline";
  }
  return read;
}
