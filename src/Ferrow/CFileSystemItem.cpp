/*
 * Turns an item's std::tm into a CPortableTime and reduces its attribute bits to a hidden flag of
 * 1 or 0.
 */
#include "udfgen/CFileSystemItem.h"

CPortableTime CFileSystemItem::GetTime() {
  std::tm time{};
  GetTimeStruct(&time);
  // std::tm counts years from 1900 and months from 0, so 99 and 0 become 1999 and 1.
  return CPortableTime(time.tm_year + 1900, time.tm_mon + 1, time.tm_mday, time.tm_hour, time.tm_min,
                       time.tm_sec, time.tm_isdst);
}

int IsItemHidden(CFileSystemItem* item) {
  return (item->GetAttributes() & CFileSystemItem::kHiddenAttribute) ? 1 : 0;
}
