#include "support/IsoReaderSpelling.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cctype>

namespace {

std::string Utf8(const std::wstring& text) {
  std::string out;
  for (wchar_t character : text) {
    auto code = static_cast<uint32_t>(character);
    if (code < 0x80) {
      out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      out += {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
    } else if (code < 0x10000) {
      out += {static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
              static_cast<char>(0x80 | (code & 0x3F))};
    } else {
      out += {static_cast<char>(0xF0 | (code >> 18)), static_cast<char>(0x80 | ((code >> 12) & 0x3F)),
              static_cast<char>(0x80 | ((code >> 6) & 0x3F)), static_cast<char>(0x80 | (code & 0x3F))};
    }
  }
  return out;
}

// The Joliet name: at most 64 UTF-16 units of the name.
std::wstring JolietName(const std::wstring& name) {
  std::wstring out;
  size_t units = 0;
  for (wchar_t character : name) {
    const size_t width = static_cast<uint32_t>(character) > 0xFFFF ? 2 : 1;
    if (units + width > 64) break;
    out.push_back(character);
    units += width;
  }
  return out;
}

// Whether the first NM entry of the item's record stays in the record, with room for a CE entry
// behind it: 254 bytes less the record's fixed part, identifier, padding and XA entry.
bool NameInRecord(IsoFolderItem& item, bool xa) {
  const size_t identifier = item.IsoName().size() + (item.IsFolder() ? 0 : 2);
  const size_t start = 33 + identifier + (identifier % 2 ? 0 : 1) + (xa ? 14 : 0);
  const size_t name = item.Utf8Name().size();
  return name <= 250 && start + 5 + name + 28 <= 254;
}

}  // namespace

std::string SpellName(IsoFolderItem& item, IsoSpelling spelling, bool withVersion, bool xa) {
  std::string name;
  switch (spelling) {
    case IsoSpelling::kRockRidge: return item.Utf8Name();
    case IsoSpelling::kRockRidgeKernel:
      return item.Utf8Name().size() >= 254 ? item.Utf8Name().substr(0, 250) : item.Utf8Name();
    case IsoSpelling::kRockRidgeOrJoliet:
      return NameInRecord(item, xa) ? item.Utf8Name() : SpellName(item, IsoSpelling::kJoliet, false);
    case IsoSpelling::kRockRidgeOrIso:
      return NameInRecord(item, xa) ? item.Utf8Name() : SpellName(item, IsoSpelling::kIso, false);
    case IsoSpelling::kJoliet: name = Utf8(JolietName(item.WideName())); break;
    case IsoSpelling::kJolietIsoinfo:
      for (wchar_t character : JolietName(item.WideName())) {
        const auto code = static_cast<uint32_t>(character);
        name += code > 0xFFFF ? std::string("__") : code > 0xFF ? std::string("_") : Utf8(std::wstring(1, character));
      }
      break;
    case IsoSpelling::kIso: name = item.IsoName(); break;
    case IsoSpelling::kIsoLower:
      name = item.IsoName();
      for (char& unit : name) unit = static_cast<char>(std::tolower(static_cast<unsigned char>(unit)));
      break;
  }
  if (withVersion && !item.IsFolder()) name += ";1";
  return name;
}

void MaterializeSpelled(IsoFolderItem& root, const std::filesystem::path& target, IsoSpelling spelling,
                        bool withVersion, bool xa) {
  std::filesystem::create_directories(target);
  for (auto& child : root.children) {
    const std::filesystem::path path = target / SpellName(*child, spelling, withVersion, xa);
    if (child->IsFolder()) {
      MaterializeSpelled(*child, path, spelling, withVersion, xa);
    } else {
      std::filesystem::copy_file(child->SourcePath(), path);
    }
    struct stat source {};
    ::stat(child->SourcePath().c_str(), &source);
    struct timespec times[2] = {source.st_atim, source.st_mtim};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
  }
}
