/*
 * Turns a descriptor into the bytes of a layout structure. WriteDescriptorStructure makes the
 * buffer, PlaceDescriptor serialises into it, and the receiver gets it only if that worked.
 * Failures found here go through Refuse, which records the caller's source position and yields
 * false.
 */
#include "udf/model/DescriptorWrite.h"

#include <cstring>
#include <vector>

#include "udf/model/CTeskerError.h"
#include "udf/descriptors/CUDF_DescriptorTag.h"
#include "udf/model/IDataReceiver.h"
#include "vexaerr/CVexaErrorList.h"

namespace udf {

namespace {

constexpr int32_t kOutOfMemory = -1;
constexpr int32_t kInternalError = -2;

bool Refuse(const wchar_t* sourceFile, int32_t line, int32_t code) {
  ERRAdd(CTeskerError(sourceFile, line, code));
  return false;
}

}  // namespace

bool PlaceDescriptor(CUDF_DescriptorTag& descriptor, std::span<unsigned char> destination,
                     const wchar_t* sourceFile, int32_t line) {
  uint32_t size = 0;
  const std::unique_ptr<unsigned char[]> bytes = descriptor.UpdateAndSerialize(size);
  if (!bytes) return Refuse(sourceFile, line, kOutOfMemory);
  // Checked before the copy, so an oversized descriptor leaves the destination untouched.
  if (size > destination.size()) return Refuse(sourceFile, line, kInternalError);
  std::memcpy(destination.data(), bytes.get(), size);
  return true;
}

bool WriteDescriptorStructure(CUDF_DescriptorTag& descriptor, int64_t structureSize,
                              IDataReceiver& receiver, const wchar_t* sourceFile, int32_t line) {
  // Must precede the cast below, which would turn -1 into an enormous size.
  if (structureSize < 0) return Refuse(sourceFile, line, kInternalError);
  std::vector<unsigned char> blocks(static_cast<size_t>(structureSize));
  if (!PlaceDescriptor(descriptor, blocks, sourceFile, line)) return false;
  return receiver.Receive(blocks.data(), structureSize);
}

}  // namespace udf
