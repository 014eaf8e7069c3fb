/*
 * Reduces the three times to plain integers and rebuilds time objects on request.
 */
#include "udf/model/FileEntryTimes.h"

#include <algorithm>

#include "udfgen/CFileSystemItem.h"

namespace udf {

FileEntryTimes::FileEntryTimes(const CPortableTime& access, const CPortableTime& modification,
                               const CPortableTime& attribute)
    : m_access(access.GetTime()),
      m_modification(modification.GetTime()),
      m_attribute(attribute.GetTime()) {}

FileEntryTimes FileEntryTimes::OfItem(CFileSystemItem& item) {
  // The order must match the constructor's: access, modification, attribute.
  return {item.GetTime14(), item.GetTime15(), item.GetTime13()};
}

FileEntryTimes FileEntryTimes::AllAt(const CPortableTime& time) { return {time, time, time}; }

CPortableTime FileEntryTimes::Earliest() const {
  // Compares the stored values, so 30, 20 and 25 give 20.
  return CPortableTime(std::min({m_access, m_modification, m_attribute}));
}

}  // namespace udf
