#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "portable/PFile.h"

// A file over a byte vector whose failures are set by the test: which call fails with which
// code, how many bytes a read holds back, and whether a read claims more than it was asked for.
class ScriptedFile : public PFile {
 public:
  explicit ScriptedFile(std::vector<unsigned char> bytes) : bytes(std::move(bytes)) {}

  PFile* Clone() override { return cloneable ? new ScriptedFile(*this) : nullptr; }
  uint32_t Write(const void* buffer, uint32_t length, uint32_t* written) override {
    *written = 0;
    if (writeError) return writeError;
    uint32_t taken = length > writeShortBy ? length - writeShortBy : 0;
    if (position + taken > bytes.size()) bytes.resize(position + taken);
    std::memcpy(bytes.data() + position, buffer, taken);
    position += taken;
    *written = taken;
    return 0;
  }
  uint32_t Read(void* buffer, uint32_t length, uint32_t* read) override {
    *read = 0;
    if (readError) return readError;
    uint64_t available = position < bytes.size() ? bytes.size() - position : 0;
    uint32_t count = static_cast<uint32_t>(std::min<uint64_t>(available, length));
    count = count > readShortBy ? count - readShortBy : 0;
    std::memcpy(buffer, bytes.data() + position, count);
    position += count;
    *read = claimExtra && count ? count + claimExtra : count;
    return 0;
  }
  uint32_t GetLastError() override { return lastError; }
  uint32_t GetPosition(uint64_t* out) override {
    if (positionError) return positionError;
    *out = position;
    return 0;
  }
  uint32_t Seek(uint32_t origin, int64_t offset) override {
    if (seekError) return seekError;
    if (origin == kSeekBegin) position = static_cast<uint64_t>(offset);
    if (origin == kSeekEnd) position = bytes.size() + offset;
    if (origin == kSeekCurrent) position += offset;
    return 0;
  }
  uint32_t Close() override {
    ++closes;
    return closeError;
  }
  const wchar_t* GetPath() override { return L"/scripted"; }
  uint32_t GetSize(uint64_t* out) override {
    if (sizeError) return sizeError;
    *out = bytes.size();
    return 0;
  }
  uint32_t Truncate() override { return truncateError; }
  uint32_t Delete() override { return 0; }

  std::vector<unsigned char> bytes;
  uint64_t position = 0;
  uint32_t readError = 0, writeError = 0, seekError = 0, positionError = 0, sizeError = 0;
  uint32_t closeError = 0, truncateError = 0, lastError = 0;
  uint32_t readShortBy = 0, writeShortBy = 0, claimExtra = 0;
  bool cloneable = true;
  int closes = 0;
};

// Bytes 0, 1, 2, ... (mod 256) plus a seed, so that every offset of every piece is told apart.
inline std::vector<unsigned char> Counting(size_t length, unsigned seed = 0) {
  std::vector<unsigned char> bytes(length);
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<unsigned char>(i + seed);
  return bytes;
}
