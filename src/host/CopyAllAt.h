#pragma once
#include <cstddef>
#include <cstdint>

// Copies length bytes of the source file from sourceOffset into the target file at
// targetOffset, inside the kernel where the two file systems allow it, through a buffer where
// they do not. Neither file's position moves. False with errno set at the first failure; ENODATA
// when the source ends before length bytes.
bool CopyAllAt(int source, uint64_t sourceOffset, int target, uint64_t targetOffset, size_t length);
