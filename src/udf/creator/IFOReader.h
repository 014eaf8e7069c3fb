#pragma once
#include <cstdint>
#include <vector>

class PFile;

// Reads fixed-size fields of a DVD-Video information file. The file comes from outside: every
// read is positioned from the file's start and must deliver exactly the bytes asked for, or it
// fails and leaves the field zero. Nothing is read beyond a limit that no information file of
// the format comes near.
class IFOReader {
 public:
  explicit IFOReader(PFile* file) : m_file(file) {}

  // Exactly count bytes at offset into out; false (out zero-filled) on any failure.
  bool Read(int64_t offset, uint8_t* out, uint32_t count);
  bool ReadBigEndian16(int64_t offset, uint32_t* value);
  bool ReadBigEndian32(int64_t offset, uint32_t* value);
  // count bytes at offset, in one read.
  bool ReadBlock(int64_t offset, uint32_t count, std::vector<uint8_t>* out);

  // Information files are small; anything larger than this is not one.
  static constexpr int64_t kLargestFile = int64_t{16} << 20;

 private:
  PFile* m_file;
};

uint32_t BigEndian16At(const uint8_t* bytes);
uint32_t BigEndian32At(const uint8_t* bytes);
