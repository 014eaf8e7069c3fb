/*
 * Puts the creator's own messages on the error list. Both kinds of entry carry the same source
 * word and the caller's line; they differ in the fatal flag and the icon.
 */
#include "udf/creator/CreatorRefusal.h"

#include "portable/CTextError.h"
#include "vexaerr/CVexaErrorList.h"

namespace udf {

namespace {
constexpr const wchar_t* kSourceFile = L"UDFCreator";
constexpr uint32_t kShown = 0;
constexpr uint32_t kFatal = 1;
// The error icon, as the generator's own errors show it.
constexpr uint32_t kErrorIconResource = 30;
constexpr uint32_t kNotFatal = 0;
constexpr uint32_t kWarningIconResource = 32515;
}  // namespace

bool RefuseInCreator(const std::wstring& text, int32_t line) {
  ERRAdd(CTextError(text.c_str(), kSourceFile, line, kShown, nullptr, kFatal, kErrorIconResource));
  return false;
}

void WarnInCreator(const std::wstring& text, int32_t line) {
  ERRAdd(CTextError(text.c_str(), kSourceFile, line, kShown, nullptr, kNotFatal,
                    kWarningIconResource));
}

// A null name gives an empty pair of quotes, since a wstring must not be built from null.
std::wstring QuoteItemName(const wchar_t* name) {
  return L"\"" + std::wstring(name ? name : L"") + L"\"";
}

}  // namespace udf
