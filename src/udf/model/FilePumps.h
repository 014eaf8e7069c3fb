#pragma once
#include <cstdint>
#include <string>

class PFile;

namespace udf {

class IDataReceiver;

// Passes the next count bytes of file to the receiver, in pieces of at most 64 KiB (read straight
// into the receiver's memory when it lends some). Once a read fails or comes up short, the rest
// goes out as zeros, so that every later byte keeps its offset; the pump then adds a transfer file
// error and answers false. A receiver that refuses bytes stops the pump at once.
bool PumpFileToReceiver(PFile* file, int64_t count, IDataReceiver* receiver);
// Bytes [from, to) of file; a file that cannot be positioned gives a transfer file error.
bool PumpFileRange(PFile* file, int64_t from, int64_t to, IDataReceiver* receiver);
// Writes all length bytes; false on a write error or a short write. True for a length of 0 or
// less.
bool WritePFileAll(PFile* file, const void* data, int64_t length);
// Empty for a null file or path.
std::wstring GetPFilePath(PFile* file);

}  // namespace udf
