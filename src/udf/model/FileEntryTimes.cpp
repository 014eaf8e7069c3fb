#include "udf/model/FileEntryTimes.h"

#include <algorithm>

#include "udfgen/CFileSystemItem.h"

namespace udf {

FileEntryTimes::FileEntryTimes(const CPortableTime& access, const CPortableTime& modification,
                               const CPortableTime& attribute, const CPortableTime& other)
    : m_access(access.GetTime()),
      m_modification(modification.GetTime()),
      m_attribute(attribute.GetTime()),
      m_other(other.GetTime()) {}

FileEntryTimes FileEntryTimes::OfItem(CFileSystemItem& item) {
  const CPortableTime attribute = item.GetTime13();
  return {item.GetTime14(), item.GetTime15(), attribute, attribute};
}

FileEntryTimes FileEntryTimes::AllAt(const CPortableTime& time) { return {time, time, time, time}; }

CPortableTime FileEntryTimes::Earliest() const {
  return CPortableTime(std::min({m_access, m_modification, m_attribute, m_other}));
}

}  // namespace udf
