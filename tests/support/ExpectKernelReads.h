#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/ImageReaders.h"

// The kernel's udf driver lists the image, mounted with options (none: ""), exactly as it lists
// the folder; where the kernel cannot be run here, nothing is checked.
inline void ExpectKernelReads(const std::filesystem::path& image, const std::filesystem::path& folder,
                              const std::string& options) {
  const std::optional<CommandResult> listing = KernelRead(image, "udf", options);
  if (!listing) return;
  const std::optional<CommandResult> expected = KernelRead(folder);
  ASSERT_TRUE(expected);
  EXPECT_EQ(listing->exitCode, 0) << listing->output;
  EXPECT_EQ(listing->output, expected->output) << options;
}
