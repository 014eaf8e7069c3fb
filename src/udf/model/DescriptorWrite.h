#pragma once
#include <cstdint>
#include <span>

class CUDF_DescriptorTag;

namespace udf {

class IDataReceiver;

// How a layout structure turns a descriptor it has just built into its blocks. sourceFile and
// line name the structure's raising point in the error list.

// Updates the descriptor and copies its bytes to the start of destination. A descriptor that
// cannot be serialised adds a CTeskerError with code -1 ("Out of memory"); one that does not fit
// the destination adds code -2 ("Internal error") and writes nothing. Either way: false.
bool PlaceDescriptor(CUDF_DescriptorTag& descriptor, std::span<unsigned char> destination,
                     const wchar_t* sourceFile, int32_t line);

// PlaceDescriptor into a zero-filled buffer of the structure's size, handed to the receiver in
// one call; answers what the receiver answers.
bool WriteDescriptorStructure(CUDF_DescriptorTag& descriptor, int64_t structureSize,
                              IDataReceiver& receiver, const wchar_t* sourceFile, int32_t line);

}  // namespace udf
