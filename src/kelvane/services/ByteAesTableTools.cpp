// Tools that print the GF(2^8) product tables and states as C declarations, for checking tables
// by eye or building written-out copies; the cipher does not use them.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "kelvane/services/ByteAes.h"

namespace ByteAes {

bool FillProductTable(unsigned factor, uint8_t table[256]) {
  // Powers of two are repeated doublings; the others add the products they are made of.
  static const unsigned kFactors[] = {3, 4, 8, 9, 11, 13, 14, 16, 32, 64, 128};
  if (std::find(std::begin(kFactors), std::end(kFactors), factor) == std::end(kFactors)) return false;
  uint8_t doubling[256];
  for (int i = 0; i < 256; ++i) doubling[i] = Xtime(static_cast<uint8_t>(i));
  for (int i = 0; i < 256; ++i) {
    uint8_t power = static_cast<uint8_t>(i);
    uint8_t product = 0;
    for (unsigned bits = factor; bits; bits >>= 1) {
      if (bits & 1) product ^= power;
      power = doubling[power];
    }
    table[i] = product;
  }
  return true;
}

void PrintByteTable(FILE* out, const char* name, const uint8_t* table, int count) {
  std::fprintf(out, "const BYTE %s[%d]={\n", name, count);
  for (int i = 0; i < count; ++i) {
    std::fprintf(out, "0x%02x, ", table[i]);
    if (i % 16 == 15) std::fputc('\n', out);
  }
  std::fputs("};\n", out);
}

void PrintHighProductTables(FILE* out) {
  struct Named {
    unsigned factor;
    const char* name;
  };
  for (const Named& t : {Named{16, "XTIME10Tab"}, Named{32, "XTIME20Tab"}, Named{64, "XTIME40Tab"},
                         Named{128, "XTIME80Tab"}}) {
    uint8_t table[256];
    FillProductTable(t.factor, table);
    PrintByteTable(out, t.name, table, 256);
  }
}

void PrintStateByRows(FILE* out, const uint8_t state[16]) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) std::fprintf(out, "%02x ", state[4 * r + c]);
    std::fputc('\n', out);
  }
}

void PrintStateByColumns(FILE* out, const uint8_t state[16]) {
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) std::fprintf(out, "%02x ", state[4 * r + c]);
    std::fputc('\n', out);
  }
}

}  // namespace ByteAes
