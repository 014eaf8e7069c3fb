#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// The readers that no one here wrote, run over an image file the way a user would run them.
// Each answers what the reader printed, so that a failing test shows the reader's own words.
struct CommandResult {
  int exitCode = -1;
  std::string output;  // standard output and standard error together
};

CommandResult RunCommand(const std::string& command);

// The sector udfgen's "added a session to IMAGE at sector N" names, if it said so.
std::optional<uint64_t> ReportedSessionStart(const std::string& output);

// A path quoted for the shell.
std::string ShellQuote(const std::filesystem::path& path);

// udfinfo's report; exit code 0 and no "warning" or "error" line means it accepts the image.
CommandResult RunUdfinfo(const std::filesystem::path& image);
bool UdfinfoAccepts(const CommandResult& result);

// 7-Zip extracts the image into target.
CommandResult Extract7z(const std::filesystem::path& image, const std::filesystem::path& target);

// libudfread extracts the image into target (the test program built beside the tests).
CommandResult ExtractUdfread(const std::filesystem::path& image, const std::filesystem::path& target);

// diff -r of two folders; exit code 0 when equal.
CommandResult DiffFolders(const std::filesystem::path& expected, const std::filesystem::path& actual);

// The kernel's listing of a folder, or of an image mounted with its udf or iso9660 driver;
// nullopt when the kernel reader is not installed on this machine.
std::optional<CommandResult> KernelRead(const std::filesystem::path& folderOrImage,
                                        const std::string& fileSystem = "",
                                        const std::string& mountOptions = "");
