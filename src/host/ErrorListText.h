#pragma once
#include <string>
#include <string_view>
#include <vector>

class CVexaErrorList;
class IVexaError;

// The entries of an error list as a person reads them: each failure on one line, the reports
// (the parameter and layout dumps, the generator's counts) as the texts they carry.
struct ErrorListText {
  std::vector<std::string> failures;
  std::vector<std::string> reports;
  // The lines of the technology's feature report, which every run shows, not only a dump.
  std::vector<std::string> features;
};

ErrorListText ReadErrorList(const CVexaErrorList& list);

// The entry's description lines joined by ": ", or, for an entry with no text, where it was
// raised and its code.
std::string DescribeFailure(const IVexaError& error);

// Text for the terminal; a character that UTF-8 cannot carry becomes '?'.
std::string ToUtf8(std::wstring_view text);
