#include "platform/CodePageConversion.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <string>

#include "platform/SystemError.h"

namespace platform {
namespace {

// glibc's name for the host-order UTF-32 form of wchar_t.
constexpr const char* kWideCharset = "WCHAR_T";

std::string CharsetOfCodePage(uint32_t codePage) {
  if (codePage == kCodePageSystem || codePage == kCodePageUtf8) return "UTF-8";
  return "CP" + std::to_string(codePage);
}

class Converter {
 public:
  Converter(const std::string& to, const std::string& from)
      : m_handle(iconv_open(to.c_str(), from.c_str())) {}
  ~Converter() {
    if (IsOpen()) iconv_close(m_handle);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool IsOpen() const { return m_handle != reinterpret_cast<iconv_t>(-1); }

  // Converts every input unit; a unit the converter refuses becomes replacement and is skipped,
  // so that one odd byte costs one character and not the whole text.
  template <class Out>
  std::basic_string<Out> ConvertAll(const void* input, size_t inputBytes, size_t inputUnitBytes,
                                    Out replacement) {
    std::basic_string<Out> output;
    char* in = const_cast<char*>(static_cast<const char*>(input));
    size_t inLeft = inputBytes;
    while (inLeft > 0) {
      if (Step(&in, &inLeft, output) != static_cast<size_t>(-1) || errno == E2BIG) continue;
      output.push_back(replacement);
      size_t skipped = std::min(inputUnitBytes, inLeft);
      in += skipped;
      inLeft -= skipped;
      iconv(m_handle, nullptr, nullptr, nullptr, nullptr);
    }
    Step(nullptr, nullptr, output);
    return output;
  }

 private:
  // One iconv call into a small chunk; a null input flushes the converter's shift state.
  template <class Out>
  size_t Step(char** in, size_t* inLeft, std::basic_string<Out>& output) {
    Out chunk[256];
    char* out = reinterpret_cast<char*>(chunk);
    size_t outLeft = sizeof(chunk);
    size_t result = iconv(m_handle, in, inLeft, &out, &outLeft);
    int savedErrno = errno;
    output.append(chunk, (sizeof(chunk) - outLeft) / sizeof(Out));
    errno = savedErrno;
    return result;
  }

  iconv_t m_handle;
};

bool ArgumentsValid(const void* text, int count, const void* destination, int destinationSize) {
  // A size query (destinationSize 0) makes no use of the destination, as on the platform.
  return text != nullptr && count != 0 && count >= -1 && destinationSize >= 0 &&
         (destination != nullptr || destinationSize == 0);
}

template <class Out>
int Deliver(const std::basic_string<Out>& converted, Out* destination, int destinationSize) {
  if (destinationSize == 0) return static_cast<int>(converted.size());
  if (converted.size() > static_cast<size_t>(destinationSize)) {
    SetLastError(kErrorInsufficientBuffer);
    return 0;
  }
  std::copy(converted.begin(), converted.end(), destination);
  return static_cast<int>(converted.size());
}

int Fail(uint32_t code) {
  SetLastError(code);
  return 0;
}

}  // namespace

int MultiByteToWideChar(uint32_t codePage, const char* text, int byteCount, wchar_t* destination,
                        int destinationUnits) {
  if (!ArgumentsValid(text, byteCount, destination, destinationUnits)) {
    return Fail(kErrorInvalidParameter);
  }
  Converter converter(kWideCharset, CharsetOfCodePage(codePage));
  if (!converter.IsOpen()) return Fail(kErrorInvalidParameter);
  size_t bytes = byteCount == -1 ? std::strlen(text) + 1 : static_cast<size_t>(byteCount);
  return Deliver(converter.ConvertAll(text, bytes, 1, L'\uFFFD'), destination, destinationUnits);
}

int WideCharToMultiByte(uint32_t codePage, const wchar_t* text, int unitCount, char* destination,
                        int destinationBytes) {
  if (!ArgumentsValid(text, unitCount, destination, destinationBytes)) {
    return Fail(kErrorInvalidParameter);
  }
  Converter converter(CharsetOfCodePage(codePage), kWideCharset);
  if (!converter.IsOpen()) return Fail(kErrorInvalidParameter);
  size_t units = unitCount == -1 ? std::wcslen(text) + 1 : static_cast<size_t>(unitCount);
  return Deliver(converter.ConvertAll(text, units * sizeof(wchar_t), sizeof(wchar_t), '?'),
                 destination, destinationBytes);
}

}  // namespace platform
