#pragma once
#include <string>

#include "host/HostOptions.h"

// The command line in the manner of mkisofs-like tools: GNU long options, one source folder and
// the image named with -o.
struct CommandLine {
  enum class Action { kMakeImage, kShowHelp, kShowVersion, kRefuse };

  Action action = Action::kMakeImage;
  HostOptions options;
  // For kRefuse: what is wrong, as one line without the program's name.
  std::string problem;
};

CommandLine ParseCommandLine(int argc, char* argv[]);

std::string UsageText();
std::string VersionText();
