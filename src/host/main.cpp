#include <cstdio>
#include <cstdlib>

#include "host/CommandLine.h"
#include "host/ImageMaker.h"
#include "host/Interruption.h"

namespace {

constexpr int kBadCommandLine = 2;

// Without TZ, the C library looks at /etc/localtime again on every local-time conversion, and the
// generator converts several times for each file: naming the same zone file once spares a
// hundred thousand files four hundred thousand stat calls.
void FixTimeZoneFile() { setenv("TZ", ":/etc/localtime", 0); }

}  // namespace

int main(int argc, char* argv[]) {
  const CommandLine commandLine = ParseCommandLine(argc, argv);
  switch (commandLine.action) {
    case CommandLine::Action::kShowHelp:
      std::fputs(UsageText().c_str(), stdout);
      return 0;
    case CommandLine::Action::kShowVersion:
      std::fputs(VersionText().c_str(), stdout);
      return 0;
    case CommandLine::Action::kRefuse:
      std::fprintf(stderr, "udfgen: %s\nTry 'udfgen --help' for more information.\n", commandLine.problem.c_str());
      return kBadCommandLine;
    case CommandLine::Action::kMakeImage:
      break;
  }
  FixTimeZoneFile();
  InstallInterruptHandlers();
  return ImageMaker(commandLine.options).Run();
}
