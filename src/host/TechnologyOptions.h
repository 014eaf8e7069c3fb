#pragma once
#include <optional>
#include <string>
#include <vector>

#include "host/ProtectionRule.h"

// The largest reliability factor the generator takes; the command line refuses a larger one
// before any file is read.
inline constexpr double kLargestReliabilityFactor = 1000000.0;

// What the command line asks of the Kelvane technology. Only where the secrets are is kept:
// passwords are never taken from the command line.
struct TechnologyOptions {
  bool enabled = false;
  std::vector<ProtectionRule> rules;
  // DER files: a PKCS #8 private key and an X.509 public key, given together.
  std::string signingKeyPath;
  std::string publicKeyPath;
  // Shown beside the signing feature in the report.
  std::optional<std::string> label;
  // Unset: the passwords are typed at the terminal.
  std::optional<std::string> passwordFile;
  // Reliability data: parity or copies of the image's packets in the room the medium leaves.
  bool reliability = false;
  // The multiple of the file data that the reliability data may take; unset: the generator's
  // own choice.
  std::optional<double> reliabilityFactor;
  // The further key contribution that files in access mode 1 need.
  std::optional<std::string> accessKeyFile;

  // The files that the rules protect need password 1 (an access mode) or password 2.
  bool NeedsPassword1() const {
    for (const ProtectionRule& rule : rules) {
      if (rule.accessMode != 0) return true;
    }
    return false;
  }
  bool NeedsPassword2() const {
    for (const ProtectionRule& rule : rules) {
      if (rule.passwordFlag) return true;
    }
    return false;
  }
};
