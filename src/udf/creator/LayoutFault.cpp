#include "udf/creator/LayoutFault.h"

#include <limits>
#include <stdexcept>

#include "portable/CTextError.h"
#include "vexaerr/CVexaErrorList.h"

namespace udf {

namespace {

// The error icon, as the generator's own errors show it.
constexpr uint32_t kErrorIconResource = 30;
constexpr uint32_t kShown = 0;
constexpr uint32_t kFatal = 1;

}  // namespace

void RaiseLayoutFault(const std::string& text, const wchar_t* sourceFile, int32_t line) {
  // The texts are ASCII, so widening keeps every character.
  const std::wstring wide(text.begin(), text.end());
  ERRAdd(CTextError(wide.c_str(), sourceFile, line, kShown, nullptr, kFatal, kErrorIconResource));
  throw std::invalid_argument(text);
}

void RaiseLayoutFault(const std::wstring& text, const wchar_t* sourceFile, int32_t line) {
  ERRAdd(CTextError(text.c_str(), sourceFile, line, kShown, nullptr, kFatal, kErrorIconResource));
  std::string narrow;
  narrow.reserve(text.size());
  for (const wchar_t c : text) narrow.push_back(c >= 0 && c < 0x80 ? static_cast<char>(c) : '?');
  throw std::invalid_argument(narrow);
}

uint32_t RequireUint32(int64_t value, std::string_view what, std::string_view method,
                       const wchar_t* sourceFile, int32_t line) {
  if (value >= 0 && value <= std::numeric_limits<uint32_t>::max()) {
    return static_cast<uint32_t>(value);
  }
  RaiseLayoutFault(std::string(what) + " " + std::to_string(value) +
                       " does not fit in 32 bits at " + std::string(method),
                   sourceFile, line);
}

}  // namespace udf
