#pragma once
#include <cstddef>
#include <cstdint>

namespace udf {

// ECMA-167 1/7.2.1 (charspec).
struct CharspecRecord {
  uint8_t characterSetType;
  char characterSetInformation[63];
};

static_assert(sizeof(CharspecRecord) == 64);
static_assert(offsetof(CharspecRecord, characterSetInformation) == 1);

// CS0 as OSTA UDF 2.1.2 fixes it: type 0, "OSTA Compressed Unicode", zero padding.
CharspecRecord MakeCs0Charspec();

}  // namespace udf
