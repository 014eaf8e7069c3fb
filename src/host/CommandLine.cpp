/*
 * Turns the arguments into either a filled set of options or a refusal with its message, and
 * builds the help and version texts. Parser::Run feeds the options one at a time to Take, which
 * stores a value or ends the parse; Operands then checks the source folder and the rules between
 * options, which can only be judged once every option has been seen. The tables of named values
 * serve both the lookup and the help, so an entry added to one of them appears in both.
 */
#include "host/CommandLine.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <span>
#include <sstream>
#include <string_view>
#include <variant>

#include "vexaerr/DiscMediaType.h"

namespace {

constexpr uint32_t kBdrLowMode = HostOptions::kBdrLowMode;
constexpr uint32_t kBdVideoMode = 4;

// A named value of an option; `missing` says what the image would need that is not built yet.
struct NamedCode {
  std::string_view name;
  uint32_t code;
  // Empty for a value that can be had. With a text here, LookUp refuses the name and quotes the
  // text, and Availability moves the name to the help's list of values that are not available yet.
  std::string_view missing;
};

// The rows stand in the order the help prints them, which is not the order of the codes: 2.00 has
// code 3 and 2.01 has code 2. A code can therefore be compared for equality, but not to find out
// which revision is the later one.
constexpr std::array kRevisions{
    NamedCode{"1.02", 0, ""}, NamedCode{"1.50", 1, ""}, NamedCode{"2.00", 3, ""},
    NamedCode{"2.01", 2, ""}, NamedCode{"2.50", 4, ""}, NamedCode{"2.60", 5, ""},
};

// PseudoOverwriteRefusal relies on physical having code 0.
constexpr std::array kPartitionTypes{
    NamedCode{"physical", 0, ""},
    NamedCode{"sparable", 2, ""},
    NamedCode{"virtual", 1, ""},
};

// Codes 1 and 4 are repeated in kDvdVideoMode and kBdVideoMode, which the checks between options
// use, so a change here has to be made there too.
constexpr std::array kSpecialModes{
    NamedCode{"None", 0, ""},
    NamedCode{"DVDVideo", 1, ""},
    NamedCode{"DVDPlusVR", 2, ""},
    NamedCode{"DVDMinusVR", 3, ""},
    NamedCode{"BD_VIDEO", 4, ""},
    NamedCode{"BD_VIDEO_BDR_LOW", kBdrLowMode, ""},
    NamedCode{"HDDVDVideoVR", 7, ""},
};

// Operands gives this mode revision code 0, which is 1.02 in kRevisions, unless --revision was
// typed.
constexpr uint32_t kDvdVideoMode = 1;

// The values begin at 256, above every character that getopt can return for a short option or as
// ':' or '?', so the two kinds cannot collide in Take's switch. OptionText tells them apart by
// comparing with kRevisionOption, which therefore has to stay the first and lowest.
enum LongOnly : int {
  kRevisionOption = 256,
  kPartitionOption,
  kMediumOption,
  kSpecialModeOption,
  kIsoBridgeOption,
  kDumpOption,
  kVersionOption,
  kAddSessionOption,
  kRockRidgeOption,
  kKeepOwnershipOption,
  kBootImageOption,
  kBootEmulationOption,
  kBootLoadSizeOption,
  kBootInfoTableOption,
  kBootCatalogOption,
  kKelvaneOption,
  kProtectOption,
  kPasswordFileOption,
  kSigningKeyOption,
  kPublicKeyOption,
  kSigningLabelOption,
  kReliabilityOption,
  kReliabilityFactorOption,
  kPasswordOnCommandLine,
  kAccessKeyFileOption,
  kAccessKeyOnCommandLine,
};

// The enumeration's values are cast to the table's integer type so that LookUp can serve this
// option as well; Take casts the result back.
constexpr std::array kBootEmulations{
    NamedCode{"no-emul", static_cast<uint32_t>(HostOptions::BootEmulation::kNone), ""},
    NamedCode{"floppy", static_cast<uint32_t>(HostOptions::BootEmulation::kFloppy), ""},
    NamedCode{"hard-disk", static_cast<uint32_t>(HostOptions::BootEmulation::kHardDisk), ""},
};

// With a null third field, getopt_long returns the fourth one, which Take switches on. Names that
// share a code, such as the three refused password options, can only be told apart by their row,
// which m_longIndex records. The row of nulls at the end is the mark at which getopt_long stops
// searching.
constexpr option kLongOptions[] = {
    {"output", required_argument, nullptr, 'o'},
    {"revision", required_argument, nullptr, kRevisionOption},
    {"partition", required_argument, nullptr, kPartitionOption},
    {"medium", required_argument, nullptr, kMediumOption},
    {"volume-id", required_argument, nullptr, 'V'},
    {"special-mode", required_argument, nullptr, kSpecialModeOption},
    {"iso-bridge", no_argument, nullptr, kIsoBridgeOption},
    {"rock-ridge", no_argument, nullptr, kRockRidgeOption},
    {"keep-ownership", no_argument, nullptr, kKeepOwnershipOption},
    {"dump", no_argument, nullptr, kDumpOption},
    {"add-session", no_argument, nullptr, kAddSessionOption},
    {"boot-image", required_argument, nullptr, kBootImageOption},
    {"boot-emulation", required_argument, nullptr, kBootEmulationOption},
    {"boot-load-size", required_argument, nullptr, kBootLoadSizeOption},
    {"boot-info-table", no_argument, nullptr, kBootInfoTableOption},
    {"boot-catalog", required_argument, nullptr, kBootCatalogOption},
    {"kelvane", no_argument, nullptr, kKelvaneOption},
    {"protect", required_argument, nullptr, kProtectOption},
    {"password-file", required_argument, nullptr, kPasswordFileOption},
    {"access-key-file", required_argument, nullptr, kAccessKeyFileOption},
    {"signing-key", required_argument, nullptr, kSigningKeyOption},
    {"public-key", required_argument, nullptr, kPublicKeyOption},
    {"signing-label", required_argument, nullptr, kSigningLabelOption},
    {"reliability", no_argument, nullptr, kReliabilityOption},
    {"reliability-factor", required_argument, nullptr, kReliabilityFactorOption},
    // Known only to be refused. Named exactly, so that getopt does not take them for
    // abbreviations of --password-file and open a file named after the password.
    {"password", required_argument, nullptr, kPasswordOnCommandLine},
    {"password1", required_argument, nullptr, kPasswordOnCommandLine},
    {"password2", required_argument, nullptr, kPasswordOnCommandLine},
    {"access-key", required_argument, nullptr, kAccessKeyOnCommandLine},
    {"quiet", no_argument, nullptr, 'q'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersionOption},
    {nullptr, 0, nullptr, 0},
};
// The leading ':' keeps getopt quiet and tells a missing argument from an unknown option.
constexpr const char* kShortOptions = ":o:V:qh";

bool SameNameIgnoringCase(std::string_view first, std::string_view second) {
  return std::ranges::equal(first, second, [](char a, char b) {
    // tolower is undefined for negative arguments other than EOF, and a byte above 127 is negative
    // where char is signed; hence the casts.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

std::string NameList(std::span<const NamedCode> values) {
  std::string list;
  for (const NamedCode& value : values) list += (list.empty() ? "" : ", ") + std::string(value.name);
  return list;
}

// The names of the values that can be had now (available) or that wait for their code.
std::string NameList(std::span<const NamedCode> values, bool available) {
  std::string list;
  for (const NamedCode& value : values) {
    // One comparison serves both lists: an empty `missing` is wanted when available is true, a
    // filled one when it is false.
    if (value.missing.empty() == available) list += (list.empty() ? "" : ", ") + std::string(value.name);
  }
  return list;
}

// "a, b; c and d are not available yet", the help's words for a table of values.
std::string Availability(std::span<const NamedCode> values) {
  const std::string waiting = NameList(values, false);
  return NameList(values, true) + (waiting.empty() ? "" : "; not available yet: " + waiting);
}

// The option's name without what follows a '=': the value may be a password typed where it
// does not belong, and a message must not show it.
std::string OptionName(const char* argument) {
  const std::string_view text(argument);
  // Without a '=' find returns npos and substr keeps the whole text, so "--medium" stays as it is,
  // while "--medium=x" is cut to "--medium".
  return std::string(text.substr(0, text.find('=')));
}

// Begins with the colon because the option's name is put directly in front of it;
// kAccessKeyRefusal is built the same way.
constexpr const char* kPasswordRefusal =
    ": passwords are not taken from the command line, where every user of the machine can see "
    "them; give --password-file FILE or type them when asked";

constexpr const char* kAccessKeyRefusal =
    ": the access key is not taken from the command line, where every user of the machine can "
    "see it; give --access-key-file FILE";

CommandLine Refusal(std::string problem) {
  // Starts from a new CommandLine, so none of the options read so far travel with a refusal.
  CommandLine refused;
  refused.action = CommandLine::Action::kRefuse;
  refused.problem = std::move(problem);
  return refused;
}

std::string NotBuiltYet(std::string_view option, std::string_view missing) {
  return std::string(option) + ": not available yet: " + std::string(missing);
}

// The code of the named value, or the refusal that says why there is none.
std::variant<uint32_t, std::string> LookUp(std::string_view option, std::span<const NamedCode> values,
                                           std::string_view name) {
  for (const NamedCode& value : values) {
    if (!SameNameIgnoringCase(value.name, name)) continue;
    // Names the value as the table spells it, whatever case the user typed.
    if (!value.missing.empty()) return NotBuiltYet(std::string(option) + " " + std::string(value.name), value.missing);
    // Code 0 is an ordinary result, for example for revision 1.02 or special mode None. Failure is
    // therefore shown by the variant holding a string and not by a special number.
    return value.code;
  }
  return std::string(option) + ": unknown value '" + std::string(name) + "' (expected one of " + NameList(values) + ")";
}

// The option as the user wrote it, for messages about it.
std::string OptionText(int code, char* argv[]) {
  if (code >= kRevisionOption) {
    // Finds the full name in the table, so an abbreviation that getopt accepted, such as --rev, is
    // reported as --revision. Where several rows share a code, the first one is named.
    for (const option& known : kLongOptions) {
      if (known.val == code) return std::string("--") + known.name;
    }
  }
  return argv[optind - 1];
}

// Holds the state of a single parse. m_result fills up as options arrive, and two further members
// remember that certain options were typed, which the stored values alone cannot show, since a
// typed value may equal the default. Nothing resets these members, so each parse needs a new
// Parser, as ParseCommandLine makes one.
class Parser {
 public:
  Parser(int argc, char* argv[]) : m_argc(argc), m_argv(argv) {}

  CommandLine Run() {
    // getopt keeps its position in globals; 0 makes it start afresh for every parse.
    optind = 0;
    // Turns off getopt's own messages; the problem text of a refusal takes their place.
    opterr = 0;
    int code;
    // The GNU function also moves operands behind the options in argv as it scans, unless
    // POSIXLY_CORRECT is set. So options may follow the source folder, as in "udfgen folder -o
    // image", and after the loop optind is the index of the first operand.
    while ((code = getopt_long(m_argc, m_argv, kShortOptions, kLongOptions, &m_longIndex)) != -1) {
      // An empty result means go on. The first finished one ends the parse, whatever follows:
      // --help before an unknown option shows the help, and the other way round the unknown option
      // is refused.
      if (std::optional<CommandLine> finished = Take(code)) return *finished;
    }
    return Operands();
  }

 private:
  std::optional<CommandLine> Take(int code) {
    // An option given twice overwrites its earlier value; --protect is the exception, as its rules
    // add up.
    HostOptions& options = m_result.options;
    switch (code) {
      case 'o': options.imagePath = optarg; break;
      case 'V': options.volumeId = optarg; break;
      case 'q': options.quiet = true; break;
      case kDumpOption: options.dump = true; break;
      case kAddSessionOption: options.addSession = true; break;
      case kIsoBridgeOption: options.isoBridge = true; break;
      case kRockRidgeOption: options.rockRidge = true; break;
      case kKeepOwnershipOption: options.keepOwnership = true; break;
      case kBootImageOption: options.bootImage = optarg; break;
      case kBootInfoTableOption: options.bootInfoTable = true; break;
      case kBootCatalogOption:
        options.bootCatalog = optarg;
        // Remembered so that BootProblem can name an option that came without --boot-image. One
        // name is enough for the message, so a later boot option simply replaces it.
        m_bootOptionGiven = "--boot-catalog";
        break;
      case kBootEmulationOption: {
        // Code writes a plain integer, so the value passes through a local variable and becomes
        // the enumeration only after the lookup has succeeded.
        uint32_t emulation = 0;
        if (std::optional<CommandLine> refused = Code(code, kBootEmulations, &emulation)) return refused;
        options.bootEmulation = static_cast<HostOptions::BootEmulation>(emulation);
        m_bootOptionGiven = "--boot-emulation";
        break;
      }
      case kBootLoadSizeOption: return LoadSize();
      case kRevisionOption:
        // Lets Operands tell a revision the user typed from the default; DVDVideo changes the
        // default but leaves a typed revision alone. Setting it before the lookup does no harm, as
        // a failed lookup ends the parse.
        m_revisionGiven = true;
        return Code(code, kRevisions, &options.revisionIndex);
      case kPartitionOption: return Code(code, kPartitionTypes, &options.partitionType);
      case kSpecialModeOption: return Code(code, kSpecialModes, &options.specialMode);
      case kMediumOption: return Medium();
      case kKelvaneOption: options.technology.enabled = true; break;
      case kProtectOption: return Protection();
      case kPasswordFileOption: options.technology.passwordFile = optarg; break;
      case kAccessKeyFileOption: options.technology.accessKeyFile = optarg; break;
      case kSigningKeyOption: options.technology.signingKeyPath = optarg; break;
      case kPublicKeyOption: options.technology.publicKeyPath = optarg; break;
      case kSigningLabelOption: options.technology.label = optarg; break;
      case kReliabilityOption: options.technology.reliability = true; break;
      case kReliabilityFactorOption: return ReliabilityFactor();
      // The option's own name: the last argument taken may be the password itself.
      case kPasswordOnCommandLine: return Refusal(std::string("--") + kLongOptions[m_longIndex].name + kPasswordRefusal);
      case kAccessKeyOnCommandLine: return Refusal(std::string("--") + kLongOptions[m_longIndex].name + kAccessKeyRefusal);
      case 'h': return Finished(CommandLine::Action::kShowHelp);
      case kVersionOption: return Finished(CommandLine::Action::kShowVersion);
      // Returned when a required value is missing, with the option's code in optopt. The refused
      // options are looked for first, because a bare --password at the end of the line should get
      // the advice about --password-file and not a request to type the password after it.
      case ':':
        if (optopt == kPasswordOnCommandLine) return Refusal(OptionName(m_argv[optind - 1]) + kPasswordRefusal);
        if (optopt == kAccessKeyOnCommandLine) return Refusal(OptionName(m_argv[optind - 1]) + kAccessKeyRefusal);
        return Refusal(OptionName(m_argv[optind - 1]) + ": needs a value");
      // getopt's '?' ends up here. For a mistyped "--pasword=abc" the message shows "--pasword"
      // alone, as OptionName drops the rest.
      default: return Refusal(OptionName(m_argv[optind - 1]) + ": unknown option");
    }
    return std::nullopt;
  }

  std::optional<CommandLine> Code(int code, std::span<const NamedCode> values, uint32_t* target) {
    // optarg is the value of the option being taken, so this has to run before getopt_long is
    // called again. The target is written on success only.
    std::variant<uint32_t, std::string> found = LookUp(OptionText(code, m_argv), values, optarg);
    if (const std::string* problem = std::get_if<std::string>(&found)) return Refusal(*problem);
    *target = std::get<uint32_t>(found);
    return std::nullopt;
  }

  std::optional<CommandLine> LoadSize() {
    const std::string text = optarg;
    uint32_t sectors = 0;
    // The length limit comes before the conversion: five digits reach 99999 at most, so stoul can
    // neither overflow nor throw. Signs, blanks and an empty text fail here, and so does 000004,
    // because leading zeros count towards the five.
    const bool digits = !text.empty() && text.size() <= 5 && std::ranges::all_of(text, [](char c) {
      return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
    if (digits) sectors = static_cast<uint32_t>(std::stoul(text));
    // The digits alone let 0 and 65536 through, and the range test refuses them. The upper limit
    // is what the 16-bit sector count of an El Torito catalogue entry can hold.
    if (!digits || sectors == 0 || sectors > 0xFFFF) {
      return Refusal("--boot-load-size: '" + text + "' is no count of 512-byte sectors from 1 to 65535");
    }
    m_result.options.bootLoadSize = sectors;
    m_bootOptionGiven = "--boot-load-size";
    return std::nullopt;
  }

  // The boot options ask for an El Torito catalogue, which lives in the ISO 9660 side.
  std::optional<std::string> BootProblem() const {
    const HostOptions& options = m_result.options;
    std::string given = m_bootOptionGiven;
    // The table option is kept as a flag and not in m_bootOptionGiven; when both are set, the
    // message names this one.
    if (options.bootInfoTable) given = "--boot-info-table";
    // With no boot image and no other boot option there is nothing to check. The tests further
    // down can therefore take it for granted that an image was named.
    if (options.bootImage.empty()) {
      return given.empty() ? std::nullopt : std::optional<std::string>(given + ": needs --boot-image");
    }
    if (!options.isoBridge) return "--boot-image: needs --iso-bridge (the boot catalogue is part of the ISO 9660 side)";
    // The load size and the information table both concern a loader that is started without
    // emulation, so either one together with floppy or hard-disk is a contradiction.
    const bool noEmulation = options.bootEmulation == HostOptions::BootEmulation::kNone;
    if (options.bootLoadSize && !noEmulation) return "--boot-load-size: only with --boot-emulation no-emul";
    if (options.bootInfoTable && !noEmulation) return "--boot-info-table: only with --boot-emulation no-emul";
    return std::nullopt;
  }

  std::optional<CommandLine> Medium() {
    // An unknown name leaves a null medium in the options. The checks in Operands dereference that
    // pointer without a test, which works because this refusal ends the parse before they run.
    m_result.options.medium = FindMedium(optarg);
    if (m_result.options.medium) return std::nullopt;
    std::string names;
    for (const MediumProfile& medium : MediumProfiles()) names += (names.empty() ? "" : ", ") + std::string(medium.name);
    return Refusal("--medium: unknown medium '" + std::string(optarg) + "' (expected one of " + names + ")");
  }

  std::optional<CommandLine> Protection() {
    std::variant<ProtectionRule, std::string> rule = ParseProtectionRule(optarg);
    if (const std::string* problem = std::get_if<std::string>(&rule)) {
      return Refusal("--protect '" + std::string(optarg) + "': " + *problem);
    }
    // Rules have to stay in the order they were typed, as the help promises that the last matching
    // one decides.
    m_result.options.technology.rules.push_back(std::move(std::get<ProtectionRule>(rule)));
    return std::nullopt;
  }

  // strtod alone would take "nan", "inf" and trailing text; the generator multiplies the file
  // data by the factor, so only a finite number in its range is passed on.
  std::optional<CommandLine> ReliabilityFactor() {
    const std::string text = optarg;
    char* end = nullptr;
    // strtod sets errno when a result is out of range but does not clear it on success, so a value
    // left by an earlier call would make a good number look bad.
    errno = 0;
    // strtod would skip leading white space, so such a text is turned away here along with an
    // empty one. Both give NAN and leave end null.
    const double factor = text.empty() || std::isspace(static_cast<unsigned char>(text[0])) ? NAN : std::strtod(text.c_str(), &end);
    // The null test on end has to come first, since end is dereferenced next. "1.5x" fails because
    // end stops at the x, "1e999" because errno reports the overflow, and "inf" because it is not
    // finite.
    const bool number = end && *end == '\0' && errno == 0 && std::isfinite(factor);
    if (!number || factor < 0.0 || factor > kLargestReliabilityFactor) {
      return Refusal("--reliability-factor: '" + text + "' is no number from 0 to " +
                     std::to_string(static_cast<long long>(kLargestReliabilityFactor)));
    }
    m_result.options.technology.reliabilityFactor = factor;
    return std::nullopt;
  }

  // Without a factor of 1 or more the reliability data fills the room the medium leaves; an
  // image file has no end of its own, and the generator would take a whole disc's room or more.
  std::optional<std::string> ReliabilityRoomProblem() const {
    const HostOptions& options = m_result.options;
    // A capacity of 0 blocks marks a medium without a size of its own, the same mark by which
    // CSimulatedRecorder falls back on its provisional capacity.
    if (!options.technology.reliability || options.medium->capacityBlocks != 0) return std::nullopt;
    // A missing factor counts as 0, so no factor and 0.5 both lead to the refusal, while exactly 1
    // passes.
    if (options.technology.reliabilityFactor.value_or(0.0) >= 1.0) return std::nullopt;
    return "--reliability with --medium " + std::string(options.medium->name) +
           ": needs --reliability-factor of 1 or more, as an image file leaves no room of its own";
  }

  // What the technology's options lack or have too much of, if anything.
  std::optional<std::string> TechnologyProblem() const {
    const TechnologyOptions& technology = m_result.options.technology;
    // The factor is tested for having been given and not for its value, so --reliability-factor=0
    // counts as well.
    const bool any = !technology.rules.empty() || !technology.signingKeyPath.empty() ||
                     !technology.publicKeyPath.empty() || technology.label || technology.passwordFile ||
                     technology.reliability || technology.reliabilityFactor || technology.accessKeyFile;
    // Without --kelvane the other options of the technology would have no effect, so they are
    // refused and not silently ignored. The rules below apply only once it is enabled.
    if (!technology.enabled) {
      if (any) {
        return "--protect, --signing-key, --public-key, --signing-label, --password-file, --access-key-file, "
               "--reliability and --reliability-factor need --kelvane";
      }
      return std::nullopt;
    }
    if (technology.reliabilityFactor && !technology.reliability) return "--reliability-factor: needs --reliability";
    // True when exactly one of the two paths was given. After this test an empty signing key path
    // also means that there is no public key.
    if (technology.signingKeyPath.empty() != technology.publicKeyPath.empty()) {
      return "--signing-key and --public-key go together: the image records the public key beside the signature";
    }
    if (technology.label && technology.signingKeyPath.empty()) return "--signing-label: needs --signing-key";
    // A password file, an access key file or a label does not count here, since none of them alone
    // asks for anything to be done to the image.
    if (technology.rules.empty() && technology.signingKeyPath.empty() && !technology.reliability) {
      return "--kelvane: needs --protect, --signing-key or --reliability, else the image would use none of the "
             "technology";
    }
    return std::nullopt;
  }

  std::optional<CommandLine> Finished(CommandLine::Action action) {
    // Used for the help and the version, which skip Operands and so need neither a source folder
    // nor an image path.
    m_result.action = action;
    return m_result;
  }

  CommandLine Operands() {
    // getopt has left the operands at the end of argv, so the difference is their number. From
    // here on the checks run in a fixed order and only the first problem is reported.
    const int operands = m_argc - optind;
    if (operands == 0) return Refusal("no source folder given");
    if (operands > 1) return Refusal("one source folder only; also given: '" + std::string(m_argv[optind + 1]) + "'");
    m_result.options.sourceFolder = m_argv[optind];
    if (m_result.options.imagePath.empty()) return Refusal("no image file given (-o IMAGE)");
    // Only a BD-R has the tracks that this mode lays its sessions into.
    if (m_result.options.specialMode == kBdrLowMode && m_result.options.medium->discTypeMask != kMediumBdR)
      return Refusal("--special-mode BD_VIDEO_BDR_LOW: needs --medium bd-r or bd-r-pow");
    if (std::optional<CommandLine> refused = PseudoOverwriteRefusal()) return *refused;
    if (m_result.options.rockRidge && !m_result.options.isoBridge) return Refusal("--rock-ridge: needs --iso-bridge");
    // The line before has already refused Rock Ridge without the ISO side, so ownership that
    // passes here has both.
    if (m_result.options.keepOwnership && !m_result.options.rockRidge)
      return Refusal("--keep-ownership: needs --rock-ridge");
    if (std::optional<std::string> problem = BootProblem()) return Refusal(*problem);
    if (std::optional<std::string> problem = TechnologyProblem()) return Refusal(*problem);
    if (std::optional<std::string> problem = ReliabilityRoomProblem()) return Refusal(*problem);
    // Players read DVD-Video discs in UDF 1.02 only.
    if (!m_revisionGiven && m_result.options.specialMode == kDvdVideoMode) m_result.options.revisionIndex = 0;
    // The action was never changed on this path, so it is still the one a new CommandLine starts
    // with.
    return m_result;
  }

  // A drive that writes with pseudo-overwrite lays every session of a special mode out in its own
  // way; of the modes, only those meant for a BD are left to it. Its partition is a physical one.
  std::optional<CommandLine> PseudoOverwriteRefusal() const {
    const HostOptions& options = m_result.options;
    if (!options.medium->pseudoOverwrite) return std::nullopt;
    const uint32_t mode = options.specialMode;
    // Mode 0 is None, so a plain data image passes on such a medium too.
    if (mode != 0 && mode != kBdVideoMode && mode != kBdrLowMode) {
      return Refusal("--medium " + std::string(options.medium->name) +
                     ": takes --special-mode None, BD_VIDEO or BD_VIDEO_BDR_LOW");
    }
    // The help names physical, code 0, as the default, so this concerns a user who chose another
    // type.
    if (options.partitionType != 0) {
      return Refusal("--medium " + std::string(options.medium->name) + ": takes --partition physical only");
    }
    return std::nullopt;
  }

  int m_argc;
  // The caller's array, not a copy: getopt_long reorders its pointers in place, and optind counts
  // in the new order.
  char** m_argv;
  CommandLine m_result;
  bool m_revisionGiven = false;
  std::string m_bootOptionGiven;
  // The row of kLongOptions matched last. A short option leaves it unchanged, so only cases that a
  // long option leads to may read it.
  int m_longIndex = 0;
};

}  // namespace

// getopt works through global variables such as optind and optarg, so two parses must not run at
// the same time.
CommandLine ParseCommandLine(int argc, char* argv[]) { return Parser(argc, argv).Run(); }

// Names and availability come from the tables and the medium profiles and follow them without
// further work. Defaults and limits in the prose, such as revision 2.01, the 65535 sectors and the
// largest reliability factor, are typed out and have to be changed by hand along with the code.
std::string UsageText() {
  std::ostringstream text;
  text << "Usage: udfgen [OPTIONS] SOURCE-FOLDER -o IMAGE\n"
          "Makes a UDF image file of the folder's files and folders.\n\n"
          "  -o, --output=IMAGE        the image file to write\n"
          "      --revision=REVISION   UDF revision: "
       << NameList(kRevisions) << " (default 2.01; 1.02 for DVDVideo)\n"
       << "      --partition=TYPE      partition type (default physical): " << Availability(kPartitionTypes)
       << "\n"
          "      --medium=MEDIUM       the medium the image is laid out for (default "
       << DefaultMedium().name << "):\n";
  for (const MediumProfile& medium : MediumProfiles()) {
    // Pads the name to a column of 10, so "bd-r-pow" gets two blanks. A medium name may have at
    // most 10 characters: with a longer one the unsigned subtraction would wrap and building the
    // string would throw.
    text << "                              " << medium.name << std::string(10 - medium.name.size(), ' ')
         << medium.description << "\n";
  }
  text << "  -V, --volume-id=NAME      volume identifier (default: the source folder's name)\n"
          "      --special-mode=MODE   special mode (default None): " << Availability(kSpecialModes)
       << "\n"
          "      --iso-bridge          add an ISO 9660 and Joliet file system over the same files\n"
          "      --rock-ridge          give the ISO 9660 side Rock Ridge: names, modes and times as\n"
          "                            the folder has them, owned by user and group 0, without\n"
          "                            setuid and setgid bits\n"
          "      --keep-ownership      with --rock-ridge: the owners and setuid and setgid bits too\n"
          "      --boot-image=FILE     make the ISO 9660 side bootable (El Torito) from FILE, a path\n"
          "                            inside SOURCE-FOLDER or an absolute one; needs --iso-bridge\n"
          "      --boot-emulation=TYPE how the BIOS sees the boot image: no-emul (the default), floppy\n"
          "                            (an image of 1.2, 1.44 or 2.88 MB) or hard-disk (the image is\n"
          "                            the one partition of a disk whose master boot record udfgen\n"
          "                            makes)\n"
          "      --boot-load-size=N    512-byte sectors a no-emul loader is given (default: the whole\n"
          "                            file, at most 65535)\n"
          "      --boot-info-table     write the boot information table into the image's copy of a\n"
          "                            no-emul boot file, as isolinux needs; FILE is left as it is\n"
          "      --boot-catalog=PATH   list the boot catalogue in the ISO 9660 side as PATH, a path\n"
          "                            inside the image (isolinux/boot.cat) whose folder exists in\n"
          "                            SOURCE-FOLDER; without it the catalogue has no name\n"
          "      --add-session         add the folder to IMAGE, an image udfgen made before, as a new\n"
          "                            session after its end: the earlier files stay where they are\n"
          "                            and are kept unless the folder has one of the same path.\n"
          "                            Give the options the image was made with. A BD-R image laid\n"
          "                            out in tracks (BD_VIDEO_BDR_LOW, bd-r-pow) is the whole disc;\n"
          "                            the next session goes into its open track.\n"
          "      --kelvane             use the Kelvane disc security technology: protected files,\n"
          "                            a signature over the image, reliability data, or any of\n"
          "                            them together (below)\n"
          "      --protect=PATTERN[:PROTECTION,...]\n"
          "                            protect the files whose path below SOURCE-FOLDER matches\n"
          "                            PATTERN: '*' and '?' within a name, '**' across folders,\n"
          "                            '[...]' a set; a pattern without '/' matches names in every\n"
          "                            folder. Repeatable; the last match decides. A protected file\n"
          "                            is encrypted under a key that includes password 2 unless\n"
          "                            PROTECTION says otherwise:\n"
          "                              mode=N       access mode N, 0 (default) to 3; mode=1 keys\n"
          "                                           the file with a further key contribution,\n"
          "                                           which is not available yet\n"
          "                              digest       record the file's digest in the file table\n"
          "                              no-password  not under password 2: the file is listed\n"
          "                                           with its mode or digest but stored as it is\n"
          "                            A pattern with a ':' of its own ends with ':' (no protection\n"
          "                            after it means the default).\n"
          "      --password-file=FILE  the two passwords: line 1 password 1 (goes with access\n"
          "                            modes; may be empty), line 2 password 2 (encrypts the\n"
          "                            protected files); without it they are asked for at the\n"
          "                            terminal, without echo. Passwords are never taken from the\n"
          "                            command line\n"
          "      --access-key-file=FILE  the further key contribution that files in access mode 1\n"
          "                            are encrypted with: exactly 16 bytes, or 32 hex digits and\n"
          "                            a newline; never taken from the command line\n"
          "      --signing-key=FILE    sign the image with this RSA 2048-bit private key (PKCS #8,\n"
          "                            DER), e.g. from openssl genpkey -algorithm RSA -pkeyopt\n"
          "                            rsa_keygen_bits:2048 | openssl pkcs8 -topk8 -nocrypt -outform DER\n"
          "      --public-key=FILE     its public key (X.509 SubjectPublicKeyInfo, DER), whose id is\n"
          "                            recorded beside the signature; needed with --signing-key\n"
          "      --signing-label=TEXT  the name the feature report shows beside the signature\n"
          "      --reliability         add reliability data: parity over groups of the image's\n"
          "                            packets, so that one damaged packet of each group can be\n"
          "                            rebuilt, or copies of them where the room allows, in the\n"
          "                            room the medium leaves beside the files\n"
          "      --reliability-factor=F\n"
          "                            with --reliability: the files, their structures and the\n"
          "                            reliability data together take at most F times the file\n"
          "                            data (a number from 0 to 1000000, e.g. 1.5); below 1 the\n"
          "                            medium's room decides, so --medium file needs F of 1 or more\n"
          "      --dump                print the parameter and layout dumps\n"
          "  -q, --quiet               no progress bar, summary or feature report\n"
          "  -h, --help                show this help and exit\n"
          "      --version             show the version and exit\n\n"
          "Symbolic links are not recorded; FIFOs, sockets and devices are skipped; each with a\n"
          "warning. A file that cannot be read fails the run. The image is written without a\n"
          "name (under a hidden temporary one where the file system needs a name) and takes\n"
          "its name when complete.\n\n"
          "A BD-R image laid out in tracks (--special-mode BD_VIDEO_BDR_LOW, or --medium\n"
          "bd-r-pow, whose drive writes every session with pseudo-overwrite) is kept with the\n"
          "record of the disc's tracks in IMAGE.tracks, a small text file beside it: a drive keeps\n"
          "the tracks outside the file system, so the image's sectors do not hold them. Copy or\n"
          "move the two together; --add-session needs both, as the last session left them.\n\n"
          "Exit status: 0 the image was made, 1 it could not be made, 2 a bad command line.\n";
  return text.str();
}

std::string VersionText() { return std::string("udfgen ") + UDFGEN_VERSION + "\n"; }
