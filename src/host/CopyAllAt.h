#pragma once
#include <cstddef>
#include <cstdint>

// Copies length bytes of the source file from sourceOffset into the target file at
// targetOffset with one copy of the bytes, inside the kernel: by its own copy between files, or
// through a pipe of the process's own, and through a buffer where neither works. Neither file's
// position moves. False with errno set at the first failure; ENODATA when the source ends before
// length bytes.
bool CopyAllAt(int source, uint64_t sourceOffset, int target, uint64_t targetOffset, size_t length);
