#pragma once
#include <cstdint>
#include <string>

namespace udf {

// Adds to the calling thread's list the transfer file error of file data that could not be
// read as the layout expects (code -65), with the file's error and name.
void AddFileDataError(uint32_t systemError, const std::wstring& fileName);

}  // namespace udf
