#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "kelvane/services/FastAes.h"

using Bytes = std::vector<uint8_t>;

inline Bytes FromHex(std::string_view hex) {
  Bytes bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return bytes;
}

inline std::string ToHex(const uint8_t* bytes, size_t length) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (size_t i = 0; i < length; ++i) {
    hex += digits[bytes[i] >> 4];
    hex += digits[bytes[i] & 15];
  }
  return hex;
}

inline std::string ToHex(const Bytes& bytes) { return ToHex(bytes.data(), bytes.size()); }

inline Bytes RandomBytes(size_t length, uint32_t seed) {
  std::mt19937 generator(seed);
  Bytes bytes(length);
  for (auto& b : bytes) b = static_cast<uint8_t>(generator());
  return bytes;
}

// The AES path the wrappers take, forced for one test and put back afterwards.
enum class AesPath { Table, Processor };

inline const char* PathName(const testing::TestParamInfo<AesPath>& info) {
  return info.param == AesPath::Table ? "Table" : "Processor";
}

class ForcedAesPath {
 public:
  explicit ForcedAesPath(AesPath path) {
    uint32_t flags = 0;
    FastAes::QueryCryptoFeatures(&flags);
    FastAes::GetCryptoFeatures(&m_previous);
    m_ok = FastAes::SetCryptoFeatures(path == AesPath::Processor ? 1 : 0) == 1;
  }
  ~ForcedAesPath() { FastAes::SetCryptoFeatures(m_previous); }
  bool Ok() const { return m_ok; }

 private:
  uint32_t m_previous = 0;
  bool m_ok = false;
};

#define FORCE_AES_PATH(path)                                                              \
  ForcedAesPath forced_path(path);                                                        \
  if (!forced_path.Ok()) GTEST_SKIP() << "this processor has no AES instructions"
