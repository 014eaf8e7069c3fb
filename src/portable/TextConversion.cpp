#include "portable/TextConversion.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <limits>
#include <optional>
#include <string>

#include "platform/CodePageConversion.h"
#include "platform/SystemError.h"

namespace {

constexpr uint16_t kReplacementCharacter = 0xFFFD;

bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The UTF-16 code units of one wide character; answers their count.
int EncodeUtf16(wchar_t character, uint16_t units[2]) {
  uint32_t value = static_cast<uint32_t>(character);
  if (value <= 0xFFFF) {
    units[0] = static_cast<uint16_t>(value);
    return 1;
  }
  if (value > 0x10FFFF) {
    units[0] = kReplacementCharacter;
    return 1;
  }
  value -= 0x10000;
  units[0] = static_cast<uint16_t>(0xD800 + (value >> 10));
  units[1] = static_cast<uint16_t>(0xDC00 + (value & 0x3FF));
  return 2;
}

// A wide text read as UTF-16 code units, its terminator included.
class Utf16Units {
 public:
  explicit Utf16Units(const wchar_t* text) : m_text(text) {}

  uint16_t Next() {
    if (m_next == m_count) {
      m_count = EncodeUtf16(*m_text++, m_units);
      m_next = 0;
    }
    return m_units[m_next++];
  }

 private:
  const wchar_t* m_text;
  uint16_t m_units[2] = {};
  int m_count = 0;
  int m_next = 0;
};

size_t LimitOf(int32_t limit) {
  return limit < 0 ? std::numeric_limits<size_t>::max() : static_cast<size_t>(limit);
}

template <class Char>
std::basic_string_view<Char> Prefix(std::basic_string_view<Char> text, int32_t limit) {
  return text.substr(0, std::min(text.size(), LimitOf(limit)));
}

template <class Char>
Char* Deliver(std::basic_string_view<Char> text, Char* destination, uint32_t destinationSize) {
  if (!destination) {
    Char* copy = new Char[text.size() + 1];
    *std::copy(text.begin(), text.end(), copy) = 0;
    return copy;
  }
  if (text.size() >= destinationSize) {
    if (destinationSize > 0) destination[0] = 0;
    platform::SetLastError(platform::kErrorInsufficientBuffer);
    return nullptr;
  }
  *std::copy(text.begin(), text.end(), destination) = 0;
  return destination;
}

std::wstring Widen(const char* text, int32_t limit) {
  std::string_view bytes = Prefix(std::string_view(text), limit);
  std::wstring wide;
  wide.reserve(bytes.size());
  for (char byte : bytes) {
    auto signExtended = static_cast<uint16_t>(static_cast<int16_t>(static_cast<signed char>(byte)));
    wide.push_back(static_cast<wchar_t>(signExtended));
  }
  return wide;
}

std::wstring DecodeBigEndianUtf16(const unsigned char* bytes, int32_t limit) {
  size_t length = StrLenBigEndianUtf16(bytes);
  size_t units = std::min(length, LimitOf(limit));
  std::wstring wide;
  for (size_t i = 0; i < units; ++i) {
    uint16_t unit = ReadBigEndian16(bytes + 2 * i);
    // i + 1 <= length, so the unit after this one is at worst the terminator.
    uint16_t following = ReadBigEndian16(bytes + 2 * (i + 1));
    if (IsHighSurrogate(unit) && IsLowSurrogate(following)) {
      if (i + 1 == units) break;
      wide.push_back(
          static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (following - 0xDC00)));
      ++i;
    } else {
      wide.push_back(static_cast<wchar_t>(unit));
    }
  }
  return wide;
}

// The system's conversion of the text, up to the first zero unit it yields.
std::optional<std::wstring> DecodeCodePage(uint32_t codePage, const char* text, int32_t byteCount) {
  int units = platform::MultiByteToWideChar(codePage, text, byteCount, nullptr, 0);
  if (units == 0) return std::nullopt;
  // One unit more than asked for, zeroed, so that a count without the zero byte still ends in one.
  std::wstring converted(units + 1, L'\0');
  platform::MultiByteToWideChar(codePage, text, byteCount, converted.data(), units);
  converted.resize(std::wcslen(converted.c_str()));
  return converted;
}

std::optional<std::string> EncodeCodePage(uint32_t codePage, const wchar_t* text) {
  int bytes = platform::WideCharToMultiByte(codePage, text, -1, nullptr, 0);
  if (bytes == 0) return std::nullopt;
  std::string converted(bytes, '\0');
  platform::WideCharToMultiByte(codePage, text, -1, converted.data(), bytes);
  converted.resize(std::strlen(converted.c_str()));
  return converted;
}

char* DeliverInCodePage(uint32_t codePage, const wchar_t* text, char* destination,
                        uint32_t destinationSize) {
  std::optional<std::string> converted = EncodeCodePage(codePage, text);
  if (!converted) return nullptr;
  return Deliver(std::string_view(*converted), destination, destinationSize);
}

}  // namespace

uint32_t StrLenA(const char* text) { return text ? static_cast<uint32_t>(std::strlen(text)) : 0; }

uint32_t StrLenW(const wchar_t* text) {
  return text ? static_cast<uint32_t>(std::wcslen(text)) : 0;
}

uint16_t ReadBigEndian16(const unsigned char* bytes) {
  return bytes ? static_cast<uint16_t>(bytes[0] << 8 | bytes[1]) : 0;
}

uint32_t StrLenBigEndianUtf16(const unsigned char* bytes) {
  if (!bytes) return 0;
  uint32_t units = 0;
  while (ReadBigEndian16(bytes + 2 * units) != 0) ++units;
  return units;
}

int CompareWideN(const wchar_t* first, const wchar_t* second, int32_t n) {
  if (!first || !second) return (first != nullptr) - (second != nullptr);
  Utf16Units firstUnits(first);
  Utf16Units secondUnits(second);
  for (size_t compared = 0; compared < LimitOf(n); ++compared) {
    uint16_t firstUnit = firstUnits.Next();
    uint16_t secondUnit = secondUnits.Next();
    if (firstUnit != secondUnit) return firstUnit < secondUnit ? -1 : 1;
    if (firstUnit == 0) break;
  }
  return 0;
}

wchar_t* CopyWideText(const wchar_t* text, wchar_t* destination, uint32_t destinationSize,
                      int32_t limit) {
  if (!text) return nullptr;
  return Deliver(Prefix(std::wstring_view(text), limit), destination, destinationSize);
}

wchar_t* CopyWideText(uint32_t, const wchar_t* text, wchar_t* destination, uint32_t destinationSize,
                      int32_t limit) {
  return CopyWideText(text, destination, destinationSize, limit);
}

wchar_t* WidenBytes(const char* text, wchar_t* destination, uint32_t destinationSize,
                    int32_t limit) {
  if (!text) return nullptr;
  return Deliver(std::wstring_view(Widen(text, limit)), destination, destinationSize);
}

wchar_t* BigEndianUtf16ToWide(const unsigned char* bytes, wchar_t* destination,
                              uint32_t destinationSize, int32_t limit) {
  if (!bytes) return nullptr;
  return Deliver(std::wstring_view(DecodeBigEndianUtf16(bytes, limit)), destination,
                 destinationSize);
}

wchar_t* BigEndianUtf16ToWide(uint32_t, const unsigned char* bytes, wchar_t* destination,
                              uint32_t destinationSize, int32_t limit) {
  return BigEndianUtf16ToWide(bytes, destination, destinationSize, limit);
}

wchar_t* CodePageToWide(uint32_t codePage, const char* text, wchar_t* destination,
                        uint32_t destinationSize, int32_t byteCount) {
  std::optional<std::wstring> converted = DecodeCodePage(codePage, text, byteCount);
  if (!converted) return nullptr;
  return Deliver(Prefix(std::wstring_view(*converted), byteCount), destination, destinationSize);
}

wchar_t* CodePageToWideOrWiden(uint32_t codePage, const char* text, wchar_t* destination,
                               uint32_t destinationSize, int32_t byteCount) {
  if (!text) return nullptr;
  // Widening stands in only for a text the system refused, never for one that did not fit.
  std::optional<std::wstring> converted = DecodeCodePage(codePage, text, byteCount);
  std::wstring wide = converted ? std::move(*converted) : Widen(text, byteCount);
  return Deliver(Prefix(std::wstring_view(wide), byteCount), destination, destinationSize);
}

char* WideToCodePage(uint32_t codePage, const wchar_t* text, char* destination,
                     uint32_t destinationSize) {
  if (!text) return nullptr;
  return DeliverInCodePage(codePage, text, destination, destinationSize);
}

char* BytesToCodePage(uint32_t codePage, const char* text, char* destination,
                      uint32_t destinationSize) {
  if (!text) return nullptr;
  return DeliverInCodePage(codePage, Widen(text, -1).c_str(), destination, destinationSize);
}

char* BigEndianUtf16ToCodePage(uint32_t codePage, const unsigned char* bytes, char* destination,
                               uint32_t destinationSize) {
  if (!bytes) return nullptr;
  return DeliverInCodePage(codePage, DecodeBigEndianUtf16(bytes, -1).c_str(), destination,
                           destinationSize);
}

std::vector<unsigned char> WideToBigEndianUtf16(std::wstring_view text) {
  std::vector<unsigned char> bytes;
  bytes.reserve(2 * text.size());
  for (wchar_t character : text) {
    uint16_t units[2];
    int count = EncodeUtf16(character, units);
    for (int i = 0; i < count; ++i) {
      bytes.push_back(static_cast<unsigned char>(units[i] >> 8));
      bytes.push_back(static_cast<unsigned char>(units[i] & 0xFF));
    }
  }
  return bytes;
}
