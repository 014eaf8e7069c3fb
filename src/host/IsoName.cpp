/*
 * Maps each wide character to one permitted character, then cuts the name to its limit, giving the
 * extension precedence over the stem.
 */
#include "host/IsoName.h"

#include <algorithm>

namespace {

constexpr size_t kFileNameLimit = 30;
constexpr size_t kFolderNameLimit = 31;

char DCharacter(wchar_t character) {
  if (character >= L'a' && character <= L'z') return static_cast<char>(character - L'a' + 'A');
  if ((character >= L'A' && character <= L'Z') || (character >= L'0' && character <= L'9')) {
    return static_cast<char>(character);
  }
  return '_';
}

std::string DCharacters(std::wstring_view text) {
  std::string converted(text.size(), '_');
  std::ranges::transform(text, converted.begin(), DCharacter);
  return converted;
}

}  // namespace

std::string MakeIsoName(std::wstring_view name, bool isFolder) {
  const size_t dot = isFolder ? std::wstring_view::npos : name.rfind(L'.');
  // A file without a full stop gets none added.
  if (dot == std::wstring_view::npos) return DCharacters(name).substr(0, isFolder ? kFolderNameLimit : kFileNameLimit);
  // The extension is cut first and the stem gets what is left: three characters of extension leave
  // 26 for the stem. Earlier full stops become "_", so "a.tar.gz" gives "A_TAR.GZ".
  std::string extension = DCharacters(name.substr(dot + 1)).substr(0, kFileNameLimit - 1);
  std::string stem = DCharacters(name.substr(0, dot)).substr(0, kFileNameLimit - 1 - extension.size());
  return stem + "." + extension;
}
