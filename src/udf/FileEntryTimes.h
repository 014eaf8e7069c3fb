#pragma once
#include "portable/CPortableTime.h"

class CFileSystemItem;

namespace udf {

// The times a file entry records. An extended entry's creation time is the earliest of the four,
// so that it never comes after a time the entry shows.
struct FileEntryTimes {
  CPortableTime access;
  CPortableTime modification;
  CPortableTime attribute;
  // Read only as a candidate for the creation time.
  CPortableTime other;

  // Access, modification, then the item's own time for the other two.
  static FileEntryTimes OfItem(CFileSystemItem& item);
  static FileEntryTimes AllAt(const CPortableTime& time);
  CPortableTime Earliest() const;
};

}  // namespace udf
