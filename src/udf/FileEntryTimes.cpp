#include "udf/FileEntryTimes.h"

#include <algorithm>

#include "udfgen/CFileSystemItem.h"

namespace udf {

FileEntryTimes FileEntryTimes::OfItem(CFileSystemItem& item) {
  const CPortableTime attribute = item.GetTime13();
  return {item.GetTime14(), item.GetTime15(), attribute, attribute};
}

FileEntryTimes FileEntryTimes::AllAt(const CPortableTime& time) { return {time, time, time, time}; }

CPortableTime FileEntryTimes::Earliest() const {
  return std::min({access, modification, attribute, other});
}

}  // namespace udf
