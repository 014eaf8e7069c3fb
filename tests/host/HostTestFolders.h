/*
 * Makes file system entries and sets timestamps for tests; a failed ASSERT here returns from the
 * helper alone, so the calling test runs on with the failure recorded.
 */
#pragma once
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "support/TemporaryFolder.h"

// Entries that a plain file copy would not make: FIFOs, sockets, links.
inline void MakeFifo(const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << path; }

inline void MakeSocket(const std::string& path) {
  const int descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(descriptor, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // strcpy also writes the terminating null, so the path must be strictly shorter than the field.
  ASSERT_LT(path.size(), sizeof address.sun_path) << path;
  std::strcpy(address.sun_path, path.c_str());
  EXPECT_EQ(bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
  // Closing the descriptor leaves the bound path in the folder.
  close(descriptor);
}

inline void MakeLink(const std::string& target, const std::string& path) {
  ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0) << path;
}

// Sets the times of a link itself, not of its target.
inline void SetTimes(const std::string& path, time_t accessed, time_t modified) {
  const timespec times[2] = {{accessed, 0}, {modified, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}
