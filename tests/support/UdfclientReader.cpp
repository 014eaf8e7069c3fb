#include "support/UdfclientReader.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Commands fed to udfclient's prompt; it reads names between double quotes, so no name used
// here may hold one.
CommandResult RunUdfclient(const fs::path& image, const fs::path& workingFolder, const std::string& commands) {
  return RunCommand("cd " + ShellQuote(workingFolder) + " && printf '%s' " + ShellQuote(commands) +
                    " | timeout 60 udfclient -b 2048 " + ShellQuote(fs::absolute(image)));
}

// The names of a listing: each line "MODE UID GID SIZE NAME", the name running to the line's end.
std::vector<std::string> ListedNames(const std::string& output, const std::string& heading) {
  std::vector<std::string> names;
  // udfclient lists the root as it starts: the listing asked for is the last.
  const size_t start = output.rfind(heading);
  if (start == std::string::npos) return names;
  std::istringstream lines(output.substr(start + heading.size()));
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line) && !line.empty() && (line[0] == 'd' || line[0] == '-')) {
    std::istringstream fields(line);
    std::string skipped;
    for (int field = 0; field < 4; ++field) fields >> skipped;
    std::string name;
    std::getline(fields >> std::ws, name);
    if (name != "." && name != "..") names.push_back(name);
  }
  return names;
}

CommandResult Failed(const std::string& why, const CommandResult& run) {
  return {run.exitCode == 0 ? 1 : run.exitCode, why + "\n" + run.output};
}

}  // namespace

CommandResult ExtractUdfclient(const fs::path& image, const fs::path& target) {
  fs::create_directories(target);
  const CommandResult top = RunUdfclient(image, target, "ls\nquit\n");
  const std::vector<std::string> volumes = ListedNames(top.output, "Directory listing of /");
  if (top.exitCode != 0 || volumes.empty()) return Failed("udfclient lists no volume", top);
  const std::string volume = "\"" + volumes.front() + "\"";
  const CommandResult inside = RunUdfclient(image, target, "cd " + volume + "\nls\nquit\n");
  if (inside.exitCode != 0) return Failed("udfclient cannot enter " + volume, inside);
  std::string copy = "cd " + volume + "\nmget";
  for (const std::string& name : ListedNames(inside.output, "Directory listing of ")) copy += " \"" + name + "\"";
  return RunUdfclient(image, target, copy + "\nquit\n");
}
