/*
 * Feeds argument lists to the command line parser and checks the action, the options or the
 * problem text that comes back. Parse builds a new argument vector for each list, so a case does
 * not see the reordering done for an earlier one. Where a test expects an image to be made, it
 * usually asserts that action first and prints the problem, because the options mean little after
 * a refusal. Tests of refusals search the problem for a telling part, and those with a password in
 * the arguments also check that its value is absent.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "host/CommandLine.h"
#include "udf/settings/ReadTechnologySettings.h"

namespace {

// getopt permutes its argument vector, so every parse gets fresh copies.
CommandLine Parse(std::initializer_list<const char*> arguments) {
  // The first entry stands for the program name, which getopt skips; without it the first real
  // argument would be lost.
  std::vector<std::string> texts{"udfgen"};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of texts, so texts must not grow or change from here on.
  // Both vectors are gone once Parse returns, so what the result keeps of an argument has to be
  // its own copy.
  for (std::string& text : texts) argv.push_back(text.data());
  // The closing null follows the convention for argv and is not counted: the count passed on is
  // that of texts.
  argv.push_back(nullptr);
  return ParseCommandLine(static_cast<int>(texts.size()), argv.data());
}

// Index 2 is revision 2.01 and partition type 0 is physical. The volume identifier is unset rather
// than empty, so a later step can tell that none was given.
TEST(CommandLine, DefaultsMakeUdf201OnADvdSizedMedium) {
  CommandLine parsed = Parse({"folder", "-o", "out.udf"});
  ASSERT_EQ(parsed.action, CommandLine::Action::kMakeImage) << parsed.problem;
  EXPECT_EQ(parsed.options.sourceFolder, "folder");
  EXPECT_EQ(parsed.options.imagePath, "out.udf");
  EXPECT_EQ(parsed.options.revisionIndex, 2u);
  EXPECT_EQ(parsed.options.partitionType, 0u);
  EXPECT_EQ(parsed.options.specialMode, 0u);
  EXPECT_EQ(parsed.options.medium->name, "dvd+r");
  EXPECT_FALSE(parsed.options.volumeId);
  EXPECT_FALSE(parsed.options.dump);
  EXPECT_FALSE(parsed.options.quiet);
  EXPECT_FALSE(parsed.options.isoBridge);
  EXPECT_FALSE(parsed.options.rockRidge);
  EXPECT_FALSE(parsed.options.keepOwnership);
}

// Mixes the forms that have to work alike: a value after an equals sign or as the next argument, a
// medium name in capitals that is found as bd-r, and the source folder standing between options.
TEST(CommandLine, LongAndShortOptionsInAnyOrder) {
  CommandLine parsed = Parse({"--revision=2.50", "--medium", "BD-R", "folder", "--output=img", "-V", "Photos 2024",
                              "--dump", "-q", "--partition", "physical", "--special-mode=none", "--iso-bridge",
                              "--rock-ridge", "--keep-ownership"});
  ASSERT_EQ(parsed.action, CommandLine::Action::kMakeImage) << parsed.problem;
  EXPECT_EQ(parsed.options.revisionIndex, 4u);
  EXPECT_EQ(parsed.options.medium->name, "bd-r");
  EXPECT_EQ(parsed.options.imagePath, "img");
  EXPECT_EQ(parsed.options.volumeId, "Photos 2024");
  EXPECT_TRUE(parsed.options.dump);
  EXPECT_TRUE(parsed.options.quiet);
  EXPECT_TRUE(parsed.options.isoBridge);
  EXPECT_TRUE(parsed.options.rockRidge);
  EXPECT_TRUE(parsed.options.keepOwnership);
  EXPECT_EQ(parsed.options.sourceFolder, "folder");
}

// An explicit revision wins even when it comes before the special mode. As 2.01 is also the
// default, index 2 alone cannot tell the two apart: the parser has to know that the option was
// given, or the second case would end at index 0.
TEST(CommandLine, DvdVideoIsUdf102UnlessARevisionIsGiven) {
  EXPECT_EQ(Parse({"--special-mode", "DVDVideo", "f", "-o", "i"}).options.revisionIndex, 0u);
  EXPECT_EQ(Parse({"--revision", "2.01", "--special-mode", "DVDVideo", "f", "-o", "i"}).options.revisionIndex, 2u);
  EXPECT_EQ(Parse({"f", "-o", "i"}).options.revisionIndex, 2u);
}

TEST(CommandLine, SpecialModesMapToTheHostCodes) {
  // Only the first element names std::pair; it fixes the element type, which the bare braces after
  // it cannot do. The names are matched without regard to case, as dvdminusvr shows.
  for (auto [text, code] : {std::pair{"None", 0u}, {"DVDVideo", 1u}, {"DVDPlusVR", 2u}, {"dvdminusvr", 3u}, {"BD_VIDEO", 4u},
                            {"HDDVDVideoVR", 7u}}) {
    CommandLine parsed = Parse({"--special-mode", text, "f", "-o", "i"});
    ASSERT_EQ(parsed.action, CommandLine::Action::kMakeImage) << text << ": " << parsed.problem;
    EXPECT_EQ(parsed.options.specialMode, code) << text;
  }
}

// The host's partition codes: 0 physical, 1 virtual, 2 sparable.
TEST(CommandLine, PartitionTypesMapToTheHostCodes) {
  for (auto [text, code] : {std::pair{"physical", 0u}, {"Sparable", 2u}}) {
    CommandLine parsed = Parse({"--partition", text, "f", "-o", "i"});
    ASSERT_EQ(parsed.action, CommandLine::Action::kMakeImage) << text << ": " << parsed.problem;
    EXPECT_EQ(parsed.options.partitionType, code) << text;
  }
}

// The codes do not follow the order of the revisions: 2.00 is 3 and 2.01 is 2. Comparing two
// indexes therefore does not tell which revision is the newer.
TEST(CommandLine, RevisionsMapToTheHostCodes) {
  for (auto [text, code] : {std::pair{"1.02", 0u}, {"1.50", 1u}, {"2.00", 3u}, {"2.01", 2u}, {"2.50", 4u},
                            {"2.60", 5u}}) {
    CommandLine parsed = Parse({"--revision", text, "f", "-o", "i"});
    ASSERT_EQ(parsed.action, CommandLine::Action::kMakeImage) << text << ": " << parsed.problem;
    EXPECT_EQ(parsed.options.revisionIndex, code) << text;
  }
}

// Sessions are laid into tracks in the BD-R low mode, and by a drive with pseudo-overwrite in
// the modes left to it; a further session of either continues the disc.
TEST(CommandLine, TrackLayoutsAreTheBdrLowModeAndThePseudoOverwriteDrive) {
  struct Case {
    std::initializer_list<const char*> arguments;
    bool tracks;
  };
  // On bd-r the mode decides, so BD_VIDEO lays out no tracks there, while on bd-r-pow the same
  // mode does. Adding a session changes neither answer.
  const Case cases[] = {
      {{"--special-mode", "BD_VIDEO_BDR_LOW", "--medium", "bd-r", "f", "-o", "i"}, true},
      {{"--special-mode", "BD_VIDEO_BDR_LOW", "--medium", "bd-r", "--add-session", "f", "-o", "i"}, true},
      {{"--medium", "bd-r-pow", "f", "-o", "i"}, true},
      {{"--special-mode", "BD_VIDEO", "--medium", "bd-r-pow", "--add-session", "f", "-o", "i"}, true},
      {{"--special-mode", "BD_VIDEO_BDR_LOW", "--medium", "bd-r-pow", "f", "-o", "i"}, true},
      {{"--special-mode", "BD_VIDEO", "--medium", "bd-r", "f", "-o", "i"}, false},
      {{"--medium", "bd-r", "--add-session", "f", "-o", "i"}, false},
  };
  for (const Case& c : cases) {
    CommandLine parsed = Parse(c.arguments);
    ASSERT_EQ(parsed.action, CommandLine::Action::kMakeImage) << parsed.problem;
    // The second argument labels a failure, since the first is only an option's name.
    EXPECT_EQ(parsed.options.LaysOutTracks(), c.tracks) << *std::next(c.arguments.begin());
  }
}

TEST(CommandLine, HelpAndVersionWinOverMissingOperands) {
  EXPECT_EQ(Parse({"--help"}).action, CommandLine::Action::kShowHelp);
  // Help is met before the unknown option here, and that must be enough to show it instead of a
  // refusal.
  EXPECT_EQ(Parse({"-h", "--bogus"}).action, CommandLine::Action::kShowHelp);
  EXPECT_EQ(Parse({"--version"}).action, CommandLine::Action::kShowVersion);
  EXPECT_NE(UsageText().find("--medium"), std::string::npos);
  // Searching backwards from position 0 can match at the very start only, so this asks whether the
  // text begins with the program's name.
  EXPECT_EQ(VersionText().rfind("udfgen ", 0), 0u);
}

// The first list sets every boot option but the emulation, which then has to be kNone. The second
// names an emulation and leaves out the load size, info table and catalog, which have to stay
// unset, false and empty; load size and info table are refused together with an emulated disk.
TEST(CommandLine, BootOptionsReachTheHostOptions) {
  CommandLine plain = Parse({"--iso-bridge", "--boot-image", "isolinux/isolinux.bin", "--boot-load-size", "4",
                             "--boot-info-table", "--boot-catalog=isolinux/boot.cat", "f", "-o", "i"});
  ASSERT_EQ(plain.action, CommandLine::Action::kMakeImage) << plain.problem;
  EXPECT_EQ(plain.options.bootImage, "isolinux/isolinux.bin");
  EXPECT_EQ(plain.options.bootCatalog, "isolinux/boot.cat");
  EXPECT_EQ(plain.options.bootEmulation, HostOptions::BootEmulation::kNone);
  EXPECT_EQ(plain.options.bootLoadSize, 4u);
  EXPECT_TRUE(plain.options.bootInfoTable);
  CommandLine disk = Parse({"--iso-bridge", "--boot-image=fat.img", "--boot-emulation=Hard-Disk", "f", "-o", "i"});
  ASSERT_EQ(disk.action, CommandLine::Action::kMakeImage) << disk.problem;
  EXPECT_EQ(disk.options.bootEmulation, HostOptions::BootEmulation::kHardDisk);
  EXPECT_FALSE(disk.options.bootLoadSize);
  EXPECT_FALSE(disk.options.bootInfoTable);
  EXPECT_TRUE(disk.options.bootCatalog.empty());
}

// One refused command line and a part of the message it must give. The list does not own its
// strings' array; that array lives as long as the plain array of cases below, which would not hold
// if the cases were copied into a vector.
struct Refused {
  std::initializer_list<const char*> arguments;
  const char* problemPart;
};

TEST(CommandLine, RefusalsSayWhatIsWrong) {
  // Most cases break one rule and satisfy the others, so that the message looked for is the one
  // that comes up. When adding a case, give it a source folder and an image file unless their
  // absence is the point. The boot load size shows the limits: 0 and 65536 lie just outside 1 to
  // 65535, and 4x must not be read as 4.
  const Refused cases[] = {
      {{"-o", "i"}, "no source folder"},
      {{"f"}, "no image file given"},
      {{"f", "g", "-o", "i"}, "one source folder only"},
      {{"--bogus", "f", "-o", "i"}, "--bogus: unknown option"},
      {{"f", "-o"}, "-o: needs a value"},
      {{"--revision", "3.00", "f", "-o", "i"}, "--revision: unknown value '3.00' (expected one of 1.02"},
      {{"--medium", "floppy", "f", "-o", "i"}, "--medium: unknown medium 'floppy'"},
      {{"--special-mode", "bd_video_bdr_low", "f", "-o", "i"}, "--special-mode BD_VIDEO_BDR_LOW: needs --medium bd-r"},
      {{"--special-mode", "DVDVideo", "--medium", "bd-r-pow", "f", "-o", "i"},
       "--medium bd-r-pow: takes --special-mode None, BD_VIDEO or BD_VIDEO_BDR_LOW"},
      {{"--partition", "virtual", "--medium", "bd-r-pow", "f", "-o", "i"},
       "--medium bd-r-pow: takes --partition physical only"},
      {{"--special-mode", "Other", "f", "-o", "i"}, "--special-mode: unknown value 'Other'"},
      {{"--rock-ridge", "f", "-o", "i"}, "--rock-ridge: needs --iso-bridge"},
      {{"--iso-bridge", "--keep-ownership", "f", "-o", "i"}, "--keep-ownership: needs --rock-ridge"},
      {{"--boot-image", "b.bin", "f", "-o", "i"}, "--boot-image: needs --iso-bridge"},
      {{"--iso-bridge", "--boot-info-table", "f", "-o", "i"}, "--boot-info-table: needs --boot-image"},
      {{"--iso-bridge", "--boot-emulation", "floppy", "f", "-o", "i"}, "--boot-emulation: needs --boot-image"},
      {{"--iso-bridge", "--boot-load-size", "4", "f", "-o", "i"}, "--boot-load-size: needs --boot-image"},
      {{"--iso-bridge", "--boot-image", "b", "--boot-emulation", "cdrom", "f", "-o", "i"},
       "--boot-emulation: unknown value 'cdrom' (expected one of no-emul, floppy, hard-disk)"},
      {{"--iso-bridge", "--boot-image", "b", "--boot-load-size", "0", "f", "-o", "i"}, "--boot-load-size: '0' is no count"},
      {{"--iso-bridge", "--boot-image", "b", "--boot-load-size", "65536", "f", "-o", "i"}, "from 1 to 65535"},
      {{"--iso-bridge", "--boot-image", "b", "--boot-load-size", "4x", "f", "-o", "i"}, "'4x' is no count"},
      {{"--iso-bridge", "--boot-image", "b", "--boot-emulation", "hard-disk", "--boot-load-size", "4", "f", "-o", "i"},
       "--boot-load-size: only with --boot-emulation no-emul"},
      {{"--iso-bridge", "--boot-image", "b", "--boot-emulation", "floppy", "--boot-info-table", "f", "-o", "i"},
       "--boot-info-table: only with --boot-emulation no-emul"},
      {{"--protect", "docs/*", "f", "-o", "i"}, "need --kelvane"},
      {{"--password-file", "p", "f", "-o", "i"}, "need --kelvane"},
      {{"--kelvane", "f", "-o", "i"}, "--kelvane: needs --protect, --signing-key or --reliability"},
      {{"--reliability", "f", "-o", "i"}, "need --kelvane"},
      {{"--reliability", "--reliability-factor", "2", "f", "-o", "i"}, "need --kelvane"},
      {{"--kelvane", "--reliability-factor", "2", "f", "-o", "i"}, "--reliability-factor: needs --reliability"},
      {{"--kelvane", "--reliability", "f", "-o", "i", "--reliability-factor"}, "--reliability-factor: needs a value"},
      {{"--kelvane", "--reliability", "--medium", "file", "f", "-o", "i"},
       "--reliability with --medium file: needs --reliability-factor of 1 or more"},
      {{"--kelvane", "--reliability", "--reliability-factor", "0.5", "--medium", "file", "f", "-o", "i"},
       "--reliability with --medium file: needs --reliability-factor of 1 or more"},
      {{"--access-key-file", "k", "f", "-o", "i"}, "need --kelvane"},
      // Named exactly: an abbreviation of --access-key-file would open a file named after the key.
      {{"--kelvane", "--protect", "*", "--access-key=00112233445566778899aabbccddeeff", "f", "-o", "i"},
       "--access-key: the access key is not taken from the command line"},
      {{"--kelvane", "--signing-key", "k.der", "f", "-o", "i"}, "--signing-key and --public-key go together"},
      {{"--kelvane", "--public-key", "p.der", "--protect", "*", "f", "-o", "i"}, "go together"},
      {{"--kelvane", "--protect", "*", "--signing-label", "L", "f", "-o", "i"}, "--signing-label: needs --signing-key"},
      {{"--kelvane", "--protect", "*:mode=9", "f", "-o", "i"}, "--protect '*:mode=9': unknown protection 'mode=9'"},
  };
  for (const Refused& refused : cases) {
    CommandLine parsed = Parse(refused.arguments);
    EXPECT_EQ(parsed.action, CommandLine::Action::kRefuse) << refused.problemPart;
    // A search for a part leaves the rest of the message free to change. On failure the whole
    // problem is printed, which shows the rule that answered instead.
    EXPECT_NE(parsed.problem.find(refused.problemPart), std::string::npos) << parsed.problem;
  }
}

// The generator multiplies the file data by the factor: anything but a finite number in its
// range is refused before a file is read, naming the option and the value.
TEST(CommandLine, AReliabilityFactorIsAFiniteNumberInRange) {
  // An empty accepted value means that the text must be refused; 0 is a valid factor, so it could
  // not serve as that mark.
  struct Factor {
    const char* text;
    std::optional<double> accepted;
  };
  // The texts are picked for what a plain conversion lets through: strtod skips a leading space,
  // stops before a trailing x, reads nan and inf, and overflows at 1e400. A nan also compares
  // false with both limits, so a test for too small or too large does not catch it.
  const Factor cases[] = {
      {"0", 0.0},         {"1.5", 1.5},      {"2e1", 20.0},   {"1000000", 1000000.0},
      {"1000000.5", {}},  {"-0.5", {}},      {"nan", {}},     {"NaN", {}},
      {"inf", {}},        {"-infinity", {}}, {"1e400", {}},   {"", {}},
      {"1.5x", {}},       {" 1.5", {}},      {"1.5 ", {}},    {"one", {}},
  };
  for (const Factor& factor : cases) {
    CommandLine parsed = Parse({"--kelvane", "--reliability", "--reliability-factor", factor.text, "f", "-o", "i"});
    if (factor.accepted) {
      ASSERT_EQ(parsed.action, CommandLine::Action::kMakeImage) << factor.text << ": " << parsed.problem;
      EXPECT_EQ(parsed.options.technology.reliabilityFactor, factor.accepted) << factor.text;
      continue;
    }
    ASSERT_EQ(parsed.action, CommandLine::Action::kRefuse) << "'" << factor.text << "'";
    // The value is quoted back as typed, which for the empty text gives two quotes with nothing
    // between.
    EXPECT_NE(parsed.problem.find("--reliability-factor: '" + std::string(factor.text) + "' is no number from 0 to 1000000"),
              std::string::npos)
        << parsed.problem;
  }
  // The command line and the generator each have a constant for the limit. If just one is changed,
  // the parser would accept factors beyond the generator's range or refuse valid ones, so they are
  // held equal here.
  EXPECT_EQ(kLargestReliabilityFactor, udf::kMaximumReliabilityFactor);
}

// The technology switch is refused when nothing uses it; reliability counts as a use without a
// protection rule or a signing key. The factor stays unset, and neither password is asked for.
TEST(CommandLine, ReliabilityAloneIsAUseOfTheTechnology) {
  CommandLine parsed = Parse({"--kelvane", "--reliability", "f", "-o", "i"});
  ASSERT_EQ(parsed.action, CommandLine::Action::kMakeImage) << parsed.problem;
  EXPECT_TRUE(parsed.options.technology.reliability);
  EXPECT_FALSE(parsed.options.technology.reliabilityFactor);
  EXPECT_FALSE(parsed.options.technology.NeedsPassword1());
  EXPECT_FALSE(parsed.options.technology.NeedsPassword2());
  EXPECT_FALSE(Parse({"f", "-o", "i"}).options.technology.reliability);
}

// A repeated protect option adds a rule, and the rules keep the order given. What follows the
// colon goes into the rule's own fields: mode=2 sets accessMode and digest sets digestFlag.
TEST(CommandLine, TechnologyOptionsAreKept) {
  CommandLine parsed = Parse({"--kelvane", "--protect", "docs/**", "--protect=*.key:mode=2,digest", "--password-file",
                              "pw", "--access-key-file=ak", "--signing-key=k.der", "--public-key", "p.der", "--signing-label", "Studio", "f",
                              "-o", "i"});
  ASSERT_EQ(parsed.action, CommandLine::Action::kMakeImage) << parsed.problem;
  const TechnologyOptions& technology = parsed.options.technology;
  EXPECT_TRUE(technology.enabled);
  ASSERT_EQ(technology.rules.size(), 2u);
  EXPECT_EQ(technology.rules[0].text, "docs/**");
  EXPECT_EQ(technology.rules[1].accessMode, 2);
  EXPECT_EQ(technology.rules[1].digestFlag, 1);
  EXPECT_EQ(technology.passwordFile, "pw");
  EXPECT_EQ(technology.accessKeyFile, "ak");
  EXPECT_EQ(technology.signingKeyPath, "k.der");
  EXPECT_EQ(technology.publicKeyPath, "p.der");
  EXPECT_EQ(technology.label, "Studio");
  EXPECT_TRUE(technology.NeedsPassword1());
  EXPECT_TRUE(technology.NeedsPassword2());
  EXPECT_FALSE(Parse({"f", "-o", "i"}).options.technology.enabled);
}

TEST(CommandLine, WhichPasswordsTheProtectionsNeed) {
  struct Need {
    std::initializer_list<const char*> arguments;
    bool password1;
    bool password2;
  };
  // In these cases a mode calls for password 1, and a rule without no-password calls for password
  // 2. So mode=3 needs both, no-password with mode=1 needs only the first, and signing alone needs
  // neither.
  const Need cases[] = {
      {{"--kelvane", "--protect", "*", "f", "-o", "i"}, false, true},
      {{"--kelvane", "--protect", "*:mode=3", "f", "-o", "i"}, true, true},
      {{"--kelvane", "--protect", "*:no-password,digest", "f", "-o", "i"}, false, false},
      {{"--kelvane", "--protect", "*:no-password,mode=1", "f", "-o", "i"}, true, false},
      {{"--kelvane", "--signing-key", "k", "--public-key", "p", "f", "-o", "i"}, false, false},
  };
  for (const Need& need : cases) {
    CommandLine parsed = Parse(need.arguments);
    ASSERT_EQ(parsed.action, CommandLine::Action::kMakeImage) << parsed.problem;
    // The third argument labels a failure: it is the protection pattern, or the signing key's name
    // in the last case.
    EXPECT_EQ(parsed.options.technology.NeedsPassword1(), need.password1) << *(need.arguments.begin() + 2);
    EXPECT_EQ(parsed.options.technology.NeedsPassword2(), need.password2) << *(need.arguments.begin() + 2);
  }
}

// Whatever form a password takes on the command line, it is refused, and the refusal shows the
// option's name but never the value typed after it.
TEST(CommandLine, APasswordOnTheCommandLineIsRefusedWithoutShowingIt) {
  // The value comes joined to the option or as an argument of its own, with and without the
  // technology switch, and before or after the operands. As a separate argument it could be taken
  // for a second source folder, and a message about that must not quote it either.
  const std::initializer_list<const char*> cases[] = {
      {"--kelvane", "--protect", "*", "--password=Sesame-7", "f", "-o", "i"},
      {"--kelvane", "--protect", "*", "--password", "Sesame-7", "f", "-o", "i"},
      {"--password1", "Sesame-7", "f", "-o", "i"},
      {"--password2=Sesame-7", "f", "-o", "i"},
      {"f", "-o", "i", "--password2", "Sesame-7"},
  };
  for (const auto& arguments : cases) {
    CommandLine parsed = Parse(arguments);
    ASSERT_EQ(parsed.action, CommandLine::Action::kRefuse);
    EXPECT_NE(parsed.problem.find("passwords are not taken from the command line"), std::string::npos) << parsed.problem;
    EXPECT_NE(parsed.problem.find("--password"), std::string::npos) << parsed.problem;
    // Looks for the first part of the value only, so a shortened copy of it in the message fails
    // as well.
    EXPECT_EQ(parsed.problem.find("Sesame"), std::string::npos) << parsed.problem;
  }
  // At the end with no value, too.
  CommandLine bare = Parse({"f", "-o", "i", "--password"});
  // The missing value must not turn this into the usual message that the option needs one, which
  // would invite the user to type a password.
  EXPECT_NE(bare.problem.find("passwords are not taken from the command line"), std::string::npos) << bare.problem;
}

TEST(CommandLine, AnUnknownOrAmbiguousOptionIsNamedWithoutItsValue) {
  // The first and last are beginnings shared by several password options, the second matches no
  // option at all. Both kinds get the same answer, and the text after the equals sign must stay
  // out of it.
  for (const char* option : {"--passw=Sesame-7", "--secret-thing=Sesame-7", "--pass=Sesame-7"}) {
    CommandLine parsed = Parse({option, "f", "-o", "i"});
    ASSERT_EQ(parsed.action, CommandLine::Action::kRefuse) << option;
    EXPECT_NE(parsed.problem.find("unknown option"), std::string::npos) << parsed.problem;
    EXPECT_EQ(parsed.problem.find("Sesame"), std::string::npos) << parsed.problem;
  }
  // An abbreviation that is unambiguous still works.
  CommandLine parsed = Parse({"--kelvane", "--protect", "*", "--password-f=pw", "f", "-o", "i"});
  // The letters -f leave --password-file as the one match, so the refusal of --password does not
  // get in its way.
  ASSERT_EQ(parsed.action, CommandLine::Action::kMakeImage) << parsed.problem;
  EXPECT_EQ(parsed.options.technology.passwordFile, "pw");
}

TEST(CommandLine, HelpNamesTheTechnologyOptions) {
  const std::string usage = UsageText();
  // The space after --reliability matters: without it the entry for --reliability-factor would
  // satisfy the search by itself.
  for (const char* option : {"--kelvane", "--protect=PATTERN", "mode=N", "digest", "no-password", "--password-file=FILE",
                             "--signing-key=FILE", "--public-key=FILE", "--signing-label=TEXT", "without echo",
                             "--reliability ", "--reliability-factor=F", "one damaged packet"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

}  // namespace
