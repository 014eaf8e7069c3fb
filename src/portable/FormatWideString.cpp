#include "portable/FormatWideString.h"

#include <cstdarg>
#include <cwchar>
#include <vector>

namespace {

constexpr size_t kFirstBufferUnits = 2048;
constexpr size_t kLargestBufferUnits = 0x40000;

}  // namespace

std::wstring FormatWideString(const wchar_t* format, ...) {
  if (!format) return {};
  std::vector<wchar_t> buffer;
  for (size_t units = kFirstBufferUnits; units <= kLargestBufferUnits; units *= 2) {
    buffer.resize(units);
    va_list arguments;
    va_start(arguments, format);
    int length = std::vswprintf(buffer.data(), units, format, arguments);
    va_end(arguments);
    // A negative answer is how vswprintf says the buffer was too small.
    if (length >= 0 && static_cast<size_t>(length) < units) {
      return std::wstring(buffer.data(), static_cast<size_t>(length));
    }
  }
  return kFormatWideStringTooLong;
}
