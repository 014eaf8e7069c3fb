#include "udf/model/udf_exception.h"

#include <string>

#include "udf/model/CTeskerError.h"
#include "vexaerr/CVexaErrorList.h"

namespace {

// The table texts are ASCII, so narrowing keeps every character.
std::string NarrowTableText(int32_t code) {
  std::string message;
  for (const wchar_t* unit = FindTeskerErrorEntry(code).text; *unit; ++unit) {
    message.push_back(static_cast<char>(*unit));
  }
  return message;
}

}  // namespace

udf_exception::udf_exception(int32_t code) : std::runtime_error(NarrowTableText(code)), m_code(code) {}

void RaiseTeskerError(const wchar_t* sourceFile, int32_t line, int32_t code) {
  ERRAdd(CTeskerError(sourceFile, line, code));
  throw udf_exception(code);
}
