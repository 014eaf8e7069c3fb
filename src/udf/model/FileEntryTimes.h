#pragma once
#include <cstdint>

#include "portable/CPortableTime.h"

class CFileSystemItem;

namespace udf {

// The times a file entry records. An extended entry's creation time is the earliest of the three,
// so that it never comes after a time the entry shows. Every entry of an image holds one, so
// only the times' values are kept; the calendar forms are computed from them when written.
class FileEntryTimes {
 public:
  FileEntryTimes() = default;
  FileEntryTimes(const CPortableTime& access, const CPortableTime& modification,
                 const CPortableTime& attribute);

  // Access, modification, then the item's own time as the attribute time.
  static FileEntryTimes OfItem(CFileSystemItem& item);
  static FileEntryTimes AllAt(const CPortableTime& time);

  CPortableTime Access() const { return CPortableTime(m_access); }
  CPortableTime Modification() const { return CPortableTime(m_modification); }
  CPortableTime Attribute() const { return CPortableTime(m_attribute); }
  CPortableTime Earliest() const;

 private:
  int64_t m_access = 0;
  int64_t m_modification = 0;
  int64_t m_attribute = 0;
};

}  // namespace udf
