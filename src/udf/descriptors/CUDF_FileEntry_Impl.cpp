#include "udf/descriptors/CUDF_FileEntry_Impl.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr uint16_t kStrategyDirect = 4;
constexpr uint32_t kCheckpoint = 1;

bool Assign(CDynArray<unsigned char>& area, std::span<const unsigned char> bytes) {
  try {
    area.assign(bytes.begin(), bytes.end());
  } catch (const std::bad_alloc&) {
    area.RemoveAll();
    return false;
  }
  return true;
}

}  // namespace

template <class Structure, uint16_t Identifier>
CUDF_FileEntry_Impl<Structure, Identifier>::CUDF_FileEntry_Impl(uint8_t osClass, int serialFlag)
    : Structure(Identifier, serialFlag) {
  auto& fields = this->Fields();
  fields.icbTag.strategyType = kStrategyDirect;
  fields.icbTag.maximumNumberOfEntries = 1;
  fields.uid = kNoId;
  fields.gid = kNoId;
  fields.checkpoint = kCheckpoint;
  fields.implementationIdentifier = udf::MakeImplementationIdentifier(osClass);
}

template <class Structure, uint16_t Identifier>
bool CUDF_FileEntry_Impl<Structure, Identifier>::SetExtendedAttributes(
    std::span<const unsigned char> bytes) {
  return Assign(this->ExtendedAttributes(), bytes);
}

template <class Structure, uint16_t Identifier>
bool CUDF_FileEntry_Impl<Structure, Identifier>::AppendAllocationDescriptor(
    std::span<const unsigned char> bytes) {
  auto& area = this->AllocationDescriptors();
  try {
    area.insert(area.end(), bytes.begin(), bytes.end());
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

template <class Structure, uint16_t Identifier>
uint32_t CUDF_FileEntry_Impl<Structure, Identifier>::GetLengthOfExtendedAttributes() const {
  return static_cast<uint32_t>(this->ExtendedAttributes().GetSize());
}

template <class Structure, uint16_t Identifier>
uint32_t CUDF_FileEntry_Impl<Structure, Identifier>::GetLengthOfAllocationDescriptors() const {
  return static_cast<uint32_t>(this->AllocationDescriptors().GetSize());
}

template <class Structure, uint16_t Identifier>
uint32_t CUDF_FileEntry_Impl<Structure, Identifier>::GetSize() const {
  return kFixedSize + GetLengthOfExtendedAttributes() + GetLengthOfAllocationDescriptors();
}

template <class Structure, uint16_t Identifier>
unsigned char* CUDF_FileEntry_Impl<Structure, Identifier>::WriteTo(
    unsigned char* destination) const {
  unsigned char* position = CUDF_DescriptorTag::WriteTo(destination);
  typename Structure::Body body = this->Fields();
  body.lengthOfExtendedAttributes = GetLengthOfExtendedAttributes();
  body.lengthOfAllocationDescriptors = GetLengthOfAllocationDescriptors();
  std::memcpy(position, &body, sizeof body);
  position += sizeof body;
  const auto& extendedAttributes = this->ExtendedAttributes();
  position = std::copy(extendedAttributes.begin(), extendedAttributes.end(), position);
  const auto& allocationDescriptors = this->AllocationDescriptors();
  return std::copy(allocationDescriptors.begin(), allocationDescriptors.end(), position);
}

template <class Structure, uint16_t Identifier>
std::unique_ptr<unsigned char[]> CUDF_FileEntry_Impl<Structure, Identifier>::
    CopyAllocationDescriptors(uint32_t& length) const {
  length = 0;
  const auto& area = this->AllocationDescriptors();
  if (area.empty()) return nullptr;
  std::unique_ptr<unsigned char[]> copy(new (std::nothrow) unsigned char[area.size()]);
  if (!copy) return nullptr;
  std::copy(area.begin(), area.end(), copy.get());
  length = static_cast<uint32_t>(area.size());
  return copy;
}

template class CUDF_FileEntry_Impl<CUDF_FileEntry_Structure, 261>;
template class CUDF_FileEntry_Impl<CUDF_ExtendedFileEntry_Structure, 266>;
