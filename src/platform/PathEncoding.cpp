#include "platform/PathEncoding.h"

#include <cstdint>

namespace platform {
namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;

bool IsSurrogate(char32_t value) { return value >= 0xD800 && value <= 0xDFFF; }

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

void AppendUtf8(char32_t value, std::string& out) {
  if (value < 0x80) {
    out.push_back(static_cast<char>(value));
    return;
  }
  if (value < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (value >> 6)));
  } else if (value < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (value >> 12)));
    out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (value >> 18)));
    out.push_back(static_cast<char>(0x80 | ((value >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
  }
  out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
}

// The length of the sequence a lead byte opens and the smallest value it may carry (anything
// below is an overlong form); 0 for a byte that cannot lead.
struct LeadByte {
  size_t length;
  char32_t minimum;
  char32_t bits;
};

LeadByte DecodeLead(unsigned char byte) {
  if (byte < 0x80) return {1, 0, byte};
  if ((byte & 0xE0) == 0xC0) return {2, 0x80, char32_t{byte} & 0x1F};
  if ((byte & 0xF0) == 0xE0) return {3, 0x800, char32_t{byte} & 0x0F};
  if ((byte & 0xF8) == 0xF0) return {4, 0x10000, char32_t{byte} & 0x07};
  return {0, 0, 0};
}

}  // namespace

std::optional<std::string> PathToUtf8(std::wstring_view path) {
  std::string out;
  out.reserve(path.size());
  for (wchar_t unit : path) {
    auto value = static_cast<char32_t>(static_cast<uint32_t>(unit));
    if (IsSurrogate(value) || value > kLastCodePoint) return std::nullopt;
    AppendUtf8(value, out);
  }
  return out;
}

std::optional<std::wstring> PathFromUtf8(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  for (size_t index = 0; index < bytes.size();) {
    LeadByte lead = DecodeLead(static_cast<unsigned char>(bytes[index]));
    if (lead.length == 0 || index + lead.length > bytes.size()) return std::nullopt;
    char32_t value = lead.bits;
    for (size_t next = 1; next < lead.length; ++next) {
      auto byte = static_cast<unsigned char>(bytes[index + next]);
      if (!IsContinuation(byte)) return std::nullopt;
      value = (value << 6) | (byte & 0x3F);
    }
    if (value < lead.minimum || IsSurrogate(value) || value > kLastCodePoint) return std::nullopt;
    out.push_back(static_cast<wchar_t>(value));
    index += lead.length;
  }
  return out;
}

}  // namespace platform
