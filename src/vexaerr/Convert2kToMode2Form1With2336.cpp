#include "vexaerr/Convert2kToMode2Form1With2336.h"

#include <array>
#include <cstring>

#include "vexaerr/GenEDC.h"

namespace {

constexpr size_t kSubHeaderSize = 8;
constexpr size_t kUserDataSize = 2048;
constexpr size_t kEdcOffset = kSubHeaderSize + kUserDataSize;
constexpr size_t kParityOffset = kEdcOffset + 4;

// The parity sees the sector from its header on (byte 12); the header itself is zero.
constexpr size_t kHeaderSize = 4;

// P: 86 columns (43 per byte plane of the 16-bit words) of 24 symbols, 86 bytes apart.
constexpr size_t kPColumns = 86;
constexpr size_t kPDataRows = 24;
constexpr size_t kPParitySize = 2 * kPColumns;
// Q: 52 diagonals (26 per plane) of 43 symbols, stepping 44 words along a 1118-word area
// that ends with the P parity.
constexpr size_t kQDiagonals = 52;
constexpr size_t kQDataLength = 43;
constexpr size_t kQArea = 2 * 1118;
static_assert(kParityOffset + kHeaderSize == kPColumns * kPDataRows, "P parity follows the EDC");
static_assert(kQArea == kPColumns * (kPDataRows + 2), "Q parity follows the P parity");

// GF(2^8) over x^8 + x^4 + x^3 + x^2 + 1, alpha = x.
constexpr uint8_t TimesAlpha(uint8_t value) {
  return static_cast<uint8_t>((value << 1) ^ ((value & 0x80) ? 0x1D : 0));
}

constexpr std::array<uint8_t, 256> MakeTimesAlphaTable() {
  std::array<uint8_t, 256> table{};
  for (int value = 0; value < 256; ++value) table[value] = TimesAlpha(static_cast<uint8_t>(value));
  return table;
}

// Division by alpha + 1: (alpha + 1) * v = TimesAlpha(v) ^ v is a bijection, invert it.
constexpr std::array<uint8_t, 256> MakeDivideByAlphaPlusOneTable() {
  std::array<uint8_t, 256> table{};
  for (int value = 0; value < 256; ++value) {
    const auto v = static_cast<uint8_t>(value);
    table[TimesAlpha(v) ^ v] = v;
  }
  return table;
}

constexpr std::array<uint8_t, 256> kTimesAlpha = MakeTimesAlphaTable();
constexpr std::array<uint8_t, 256> kDivideByAlphaPlusOne = MakeDivideByAlphaPlusOneTable();

// Bytes 12 to 2351 of the sector with a zero header, as the parity equations index them.
class ParityView {
 public:
  explicit ParityView(uint8_t* body) : m_body(body) {}
  uint8_t At(size_t index) const { return index < kHeaderSize ? 0 : m_body[index - kHeaderSize]; }
  void Set(size_t index, uint8_t value) { m_body[index - kHeaderSize] = value; }

 private:
  uint8_t* m_body;
};

// The two check symbols of a codeword whose parity-check rows are (1 ... 1) and
// (alpha^(n-1) ... alpha 1): the first gets weight alpha, the last weight 1.
struct CheckSymbols {
  uint8_t first;
  uint8_t last;
};

class CodewordAccumulator {
 public:
  void Add(uint8_t symbol) {
    m_sum ^= symbol;
    m_weighted = kTimesAlpha[m_weighted] ^ symbol;
  }
  CheckSymbols Finish() const {
    // After the data, each symbol still has to move past the two check positions.
    const uint8_t weighted = kTimesAlpha[kTimesAlpha[m_weighted]];
    const uint8_t first = kDivideByAlphaPlusOne[m_sum ^ weighted];
    return {first, static_cast<uint8_t>(m_sum ^ first)};
  }

 private:
  uint8_t m_sum = 0;
  uint8_t m_weighted = 0;
};

void WritePParity(ParityView view) {
  const size_t parityStart = kPColumns * kPDataRows;
  for (size_t column = 0; column < kPColumns; ++column) {
    CodewordAccumulator codeword;
    for (size_t row = 0; row < kPDataRows; ++row) codeword.Add(view.At(row * kPColumns + column));
    const CheckSymbols check = codeword.Finish();
    view.Set(parityStart + column, check.first);
    view.Set(parityStart + kPColumns + column, check.last);
  }
}

void WriteQParity(ParityView view) {
  for (size_t diagonal = 0; diagonal < kQDiagonals; ++diagonal) {
    const size_t plane = diagonal & 1;
    const size_t start = (diagonal >> 1) * kPColumns;
    CodewordAccumulator codeword;
    for (size_t step = 0; step < kQDataLength; ++step)
      codeword.Add(view.At((start + step * (kPColumns + 2)) % kQArea + plane));
    const CheckSymbols check = codeword.Finish();
    view.Set(kQArea + diagonal, check.first);
    view.Set(kQArea + kQDiagonals + diagonal, check.last);
  }
}

}  // namespace

void Convert2kToMode2Form1With2336(const uint8_t* userData, uint8_t* sector,
                                   const uint8_t* subHeader) {
  std::memmove(sector + kSubHeaderSize, userData, kUserDataSize);
  std::memcpy(sector, subHeader, kSubHeaderSize);
  const uint32_t edc = CdRomEdc(sector, kEdcOffset);
  for (size_t i = 0; i < 4; ++i) sector[kEdcOffset + i] = static_cast<uint8_t>(edc >> (8 * i));
  WritePParity(ParityView(sector));
  WriteQParity(ParityView(sector));
}
