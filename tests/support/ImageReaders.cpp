/*
 * Runs external readers as shell commands and hands back their exit code and text. The wrappers
 * quote their paths with ShellQuote and pass one command line to RunCommand, which waits for the
 * command to end. KernelRead first looks for its tool and afterwards filters the output.
 */
#include "support/ImageReaders.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <sys/wait.h>

namespace {

// A configured path is taken without checking that it exists, so a wrong one shows up as a failing
// command and not as nullopt.
std::optional<std::filesystem::path> KernelReadTool() {
  if (const char* configured = std::getenv("UDFGEN_KERNEL_READ")) return std::filesystem::path(configured);
  for (const std::filesystem::path& candidate :
       {std::filesystem::path(UDFGEN_SOURCE_DIR) / ".." / "shared" / "tools" / "kernel-read",
        std::filesystem::path("/work/shared/tools/kernel-read")}) {
    if (std::filesystem::exists(candidate)) return candidate;
  }
  return std::nullopt;
}

// User-mode Linux now and then aborts while it powers off, after the tool has checked that the
// kernel finished its listing; the shell's line about that abort is not something the kernel saw.
std::string WithoutPowerOffAbort(const std::string& output) {
  std::istringstream lines(output);
  std::string kept;
  for (std::string line; std::getline(lines, line);) {
    // All three marks must be on the same line, so that a listing line holding just one of them is
    // kept.
    const bool abortReport = line.find(": line ") != std::string::npos && line.find(" Aborted ") != std::string::npos &&
                             line.find(" linux.uml ") != std::string::npos;
    if (!abortReport) kept += line + "\n";
  }
  // The loop ends each kept line with a newline; this takes the last one back when the output had
  // none.
  if (!output.empty() && output.back() != '\n' && !kept.empty()) kept.pop_back();
  return kept;
}

}  // namespace

std::optional<uint64_t> ReportedSessionStart(const std::string& output) {
  const std::string said = " at sector ";
  const size_t at = output.find(said);
  if (at == std::string::npos) return std::nullopt;
  // stoull stops at the first character that is no digit, and throws when no number follows the
  // phrase.
  return std::stoull(output.substr(at + said.size()));
}

CommandResult RunCommand(const std::string& command) {
  CommandResult result;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer;
  while (size_t got = fread(buffer.data(), 1, buffer.size(), pipe)) result.output.append(buffer.data(), got);
  int status = pclose(pipe);
  // A shell ended by a signal gives -1, the same code as a pipe that could not be opened.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string ShellQuote(const std::filesystem::path& path) {
  std::string quoted = "'";
  // A single quote cannot be escaped inside single quotes, so the quoting is closed, an escaped
  // quote added and the quoting reopened: a'b becomes 'a'\''b'.
  for (char c : path.string()) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

CommandResult RunUdfinfo(const std::filesystem::path& image) { return RunCommand("udfinfo " + ShellQuote(image)); }

bool UdfinfoAccepts(const CommandResult& result) {
  if (result.exitCode != 0) return false;
  // The search is for substrings anywhere in the output, so a complaint fails the image even with
  // exit code 0.
  for (const char* complaint : {"warning", "Warning", "error", "Error"}) {
    if (result.output.find(complaint) != std::string::npos) return false;
  }
  return true;
}

CommandResult Extract7z(const std::filesystem::path& image, const std::filesystem::path& target) {
  return RunCommand("7z x -y -tudf -o" + ShellQuote(target) + " " + ShellQuote(image));
}

CommandResult ExtractUdfread(const std::filesystem::path& image, const std::filesystem::path& target) {
  return RunCommand(ShellQuote(UDFREAD_EXTRACT) + " " + ShellQuote(image) + " " + ShellQuote(target));
}

CommandResult DiffFolders(const std::filesystem::path& expected, const std::filesystem::path& actual) {
  return RunCommand("diff -r " + ShellQuote(expected) + " " + ShellQuote(actual));
}

std::optional<CommandResult> KernelRead(const std::filesystem::path& folderOrImage, const std::string& fileSystem,
                                        const std::string& mountOptions) {
  std::optional<std::filesystem::path> tool = KernelReadTool();
  if (!tool) return std::nullopt;
  std::string command = ShellQuote(*tool) + " " + ShellQuote(folderOrImage);
  // The tool's arguments are positional: mount options given without a file system would land in
  // the file system's place. Both go in unquoted, so the shell splits them at spaces.
  if (!fileSystem.empty()) command += " " + fileSystem;
  if (!mountOptions.empty()) command += " " + mountOptions;
  CommandResult result = RunCommand(command);
  result.output = WithoutPowerOffAbort(result.output);
  return result;
}
