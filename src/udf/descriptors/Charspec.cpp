/*
 * Makes the CS0 character set record: 23 characters without a terminator, in a record zeroed
 * beforehand.
 */
#include "udf/descriptors/Charspec.h"

#include <algorithm>
#include <string_view>

namespace udf {

CharspecRecord MakeCs0Charspec() {
  constexpr std::string_view kCs0Information = "OSTA Compressed Unicode";
  CharspecRecord record{};
  std::copy(kCs0Information.begin(), kCs0Information.end(), record.characterSetInformation);
  return record;
}

}  // namespace udf
