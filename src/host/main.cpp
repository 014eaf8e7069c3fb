#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

#include "host/CommandLine.h"
#include "host/ImageMaker.h"
#include "host/Interruption.h"

namespace {

constexpr int kBadCommandLine = 2;

// Without TZ, the C library looks at /etc/localtime again on every local-time conversion, and the
// generator converts several times for each file: naming the same zone file once spares a
// hundred thousand files four hundred thousand stat calls.
void FixTimeZoneFile() { setenv("TZ", ":/etc/localtime", 0); }

// The generator makes several small objects for every file, and nearly all of them live until the
// image is written. The C library's fast bins save nothing on such objects, but each larger request
// sweeps them together again: without them a million-file run prepares and ends about a second
// sooner.
void KeepNoFastBins() { mallopt(M_MXFAST, 0); }

// Once the image has its name, all that is left is to give back the generator's structures, several
// for every file: the system takes the whole heap back at once, where freeing them one by one
// takes a second for a million files. Only output still buffered needs writing.
[[noreturn]] void LeaveWithoutFreeing(int status) {
  std::fflush(nullptr);
  std::_Exit(status);
}

// What the system refuses on the way (memory, a thread) ends the run with lines a person can read
// instead of an abort; the temporary image is gone by the time the failure gets here.
int MakeImage(const HostOptions& options) {
  try {
    ImageMaker maker(options);
    const int status = maker.Run();
    if (status == ImageMaker::kMade) LeaveWithoutFreeing(status);
    return status;
  } catch (const std::bad_alloc&) {
    std::fputs("udfgen: error: out of memory\n", stderr);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "udfgen: error: %s\n", failure.what());
  }
  std::fputs("udfgen: error: no image written\n", stderr);
  return ImageMaker::kNotMade;
}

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
  KeepNoFastBins();
  InstallInterruptHandlers();
  return MakeImage(commandLine.options);
}
