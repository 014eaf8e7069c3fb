#pragma once
#include <initializer_list>
#include <string>

namespace udf {

// A library text with its "%ls" (or "%s") placeholders replaced by the values in order and "%%"
// by "%". Texts are filled here rather than handed to printf as formats, so a text that asks
// for more values than it gets, or for other conversions, cannot read beyond them.
std::wstring FillTextPlaceholders(const std::wstring& text,
                                  std::initializer_list<std::wstring> values);

}  // namespace udf
