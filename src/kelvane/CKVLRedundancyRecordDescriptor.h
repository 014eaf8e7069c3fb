#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace udf {

// One reliability entry as the security information lists it: the map's geometry and where the
// map and its mirror lie.
struct KVLRedundancyRecordFields {
  uint64_t rowLength = 0;
  bool copyMode = false;
  uint64_t rowCount = 0;
  uint64_t mapBlock = 0;
  uint64_t mapMirrorBlock = 0;
};

class CKVLRedundancyRecordDescriptor {
 public:
  static constexpr size_t kSize = 28;
  // The only generator the technology knows.
  static constexpr uint8_t kGeneratorKind = 1;
  using Bytes = std::array<uint8_t, kSize>;

  explicit CKVLRedundancyRecordDescriptor(const KVLRedundancyRecordFields& fields)
      : m_fields(fields) {}
  // All zero: the record that stands in when there is no reliability data.
  static Bytes Empty() { return Bytes{}; }
  Bytes Encode() const;

 private:
  KVLRedundancyRecordFields m_fields;
};

}  // namespace udf
