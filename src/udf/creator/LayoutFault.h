#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace udf {

// A layout that cannot make a sound image: the text goes to the calling thread's error list as
// a fatal entry the host can show, then travels as std::invalid_argument, which the prepare and
// the transfer items turn into a failure code. sourceFile and line name the raising point.
[[noreturn]] void RaiseLayoutFault(const std::string& text, const wchar_t* sourceFile,
                                   int32_t line);
// The same for a text that names host items, whose names need not be ASCII; the exception
// carries the text with every character beyond ASCII as '?'.
[[noreturn]] void RaiseLayoutFault(const std::wstring& text, const wchar_t* sourceFile,
                                   int32_t line);

// The value when a 32-bit descriptor field can hold it; else a layout fault naming what did
// not fit, and where ("CFSStructureVDS::Write()").
uint32_t RequireUint32(int64_t value, std::string_view what, std::string_view method,
                       const wchar_t* sourceFile, int32_t line);

}  // namespace udf
