/*
 * Runs nm over the built shared library and checks that its defined dynamic symbols come to
 * exactly one name, OpenGenerator.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/ImageReaders.h"

namespace {

// The names of the symbols that the shared library defines for others to link against.
std::vector<std::string> DefinedDynamicSymbols(const CommandResult& listing) {
  std::vector<std::string> names;
  std::istringstream lines(listing.output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string address, type, name;
    // A line counts only with three fields: "0000000000001139 T OpenGenerator" adds the name, a
    // shorter line adds nothing.
    if (fields >> address >> type >> name) names.push_back(name);
  }
  return names;
}

TEST(LibraryExports, OnlyOpenGeneratorIsExported) {
  const CommandResult listing = RunCommand("nm -D --defined-only " + ShellQuote(UDFGEN_LIBRARY));
  ASSERT_EQ(listing.exitCode, 0) << listing.output;
  EXPECT_EQ(DefinedDynamicSymbols(listing), std::vector<std::string>{"OpenGenerator"}) << listing.output;
}

}  // namespace
