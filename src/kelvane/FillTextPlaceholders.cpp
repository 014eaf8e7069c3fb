#include "kelvane/FillTextPlaceholders.h"

namespace udf {

std::wstring FillTextPlaceholders(const std::wstring& text,
                                  std::initializer_list<std::wstring> values) {
  std::wstring out;
  auto value = values.begin();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != L'%' || i + 1 >= text.size()) {
      out += text[i];
      continue;
    }
    const size_t width = text.compare(i + 1, 2, L"ls") == 0 ? 2 : (text[i + 1] == L's' ? 1 : 0);
    if (width == 0) {
      // "%%" and unknown conversions stand for themselves, minus the doubled percent sign.
      out += text[i];
      if (text[i + 1] == L'%') ++i;
      continue;
    }
    if (value != values.end()) out += *value++;
    i += width;
  }
  return out;
}

}  // namespace udf
