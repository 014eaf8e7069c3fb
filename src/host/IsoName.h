#pragma once
#include <string>
#include <string_view>

// The 8-bit name of an entry in the ISO 9660 name space: d-characters only (upper-case letters,
// digits and "_"), a file keeping its last full stop as the separator of its extension, at most
// 30 characters for a file and 31 for a folder (interchange level 2).
std::string MakeIsoName(std::wstring_view name, bool isFolder);
