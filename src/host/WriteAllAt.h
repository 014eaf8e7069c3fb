#pragma once
#include <cstddef>
#include <cstdint>

// Writes all length bytes at offset, however the system splits the write. False with errno set
// at the first failure; a write interrupted by a signal is taken up again.
bool WriteAllAt(int descriptor, const void* data, size_t length, uint64_t offset);
