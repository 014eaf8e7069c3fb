#pragma once
#include <cstdint>

// An extension object that a host attaches to a compilation item; its type says what it is.
class IVexaFileSystemExtension {
 public:
  virtual uint32_t GetType() = 0;
  virtual ~IVexaFileSystemExtension() = default;
};
