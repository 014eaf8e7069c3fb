/*
 * Both directions go through Run, which opens and closes its own iconv handle, so no shift state
 * carries over between calls. Wide text travels as the raw bytes of the platform's wchar_t.
 */
#include "support/IconvReference.h"

#include <iconv.h>

#include <vector>

namespace iconv_reference {
namespace {

std::optional<std::string> Run(const char* to, const char* from, const char* input, size_t bytes) {
  iconv_t handle = iconv_open(to, from);
  if (handle == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // Eight output bytes per input byte plus 16 spare; if that were too little, iconv would fail and
  // the answer would be nullopt.
  std::vector<char> output(bytes * 8 + 16);
  char* in = const_cast<char*>(input);
  char* out = output.data();
  size_t inLeft = bytes;
  size_t outLeft = output.size();
  // The second call, without input, writes any closing shift sequence a stateful charset needs.
  bool converted = iconv(handle, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1) &&
                   iconv(handle, nullptr, nullptr, &out, &outLeft) != static_cast<size_t>(-1);
  iconv_close(handle);
  if (!converted) return std::nullopt;
  return std::string(output.data(), out);
}

}  // namespace

std::optional<std::wstring> Decode(const char* charset, std::string_view bytes) {
  std::optional<std::string> raw = Run("WCHAR_T", charset, bytes.data(), bytes.size());
  if (!raw) return std::nullopt;
  std::wstring text(raw->size() / sizeof(wchar_t), L'\0');
  raw->copy(reinterpret_cast<char*>(text.data()), raw->size());
  return text;
}

std::optional<std::string> Encode(const char* charset, std::wstring_view text) {
  return Run(charset, "WCHAR_T", reinterpret_cast<const char*>(text.data()),
             text.size() * sizeof(wchar_t));
}

}  // namespace iconv_reference
