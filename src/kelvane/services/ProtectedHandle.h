#pragma once
#include <array>
#include <cstdint>

// Names one area of the protected store. It holds no secret: only the area's number and size.
struct ProtectedHandle {
  std::array<uint8_t, 16> bytes;

  // 16 bytes of 0xFF: no area.
  static ProtectedHandle Empty() {
    ProtectedHandle handle;
    handle.bytes.fill(0xFF);
    return handle;
  }
  bool IsEmpty() const { return *this == Empty(); }
  bool operator==(const ProtectedHandle&) const = default;
};
