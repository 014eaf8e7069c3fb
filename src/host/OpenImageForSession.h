#pragma once
#include <cstdint>
#include <string>

// Opens an image that a new session is written into, locked against a second run adding a
// session at the same time, and only while it still has the size it had when it was read.
// Answers the descriptor, or -1 with *error set (ESTALE: the image changed since).
int OpenImageForSession(const std::string& imagePath, int accessFlags, uint64_t expectedBytes, int* error);
