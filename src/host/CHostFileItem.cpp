/*
 * Opens a file's data for the generator, preferring content the read-ahead already holds and
 * otherwise opening the source beneath its root.
 */
#include "host/CHostFileItem.h"

#include "host/CHostDataFile.h"
#include "host/CPreparedDataFile.h"
#include "host/FileReadAhead.h"
#include "platform/PathEncoding.h"

CHostFileItem::CHostFileItem(const SourceRoot* root, const wchar_t* relativePath, const struct stat& status)
    : CHostItem(root, relativePath, status), m_size(status.st_size) {}

PFile* CHostFileItem::OpenData() {
  if (FileReadAhead* readAhead = Root()->ReadAhead()) {
    // Taking moves the content out into the new file object; an empty answer falls through to the
    // ordinary open.
    if (std::optional<std::vector<unsigned char>> content = readAhead->Take(*this)) {
      return new CPreparedDataFile(std::move(*content), AbsolutePath());
    }
  }
  // A failed open still yields an object, which carries the error.
  return new CHostDataFile(OpenSource(), AbsolutePath(), Root());
}

SourceRoot::OpenedFile CHostFileItem::OpenSource() const {
  // The walk made the relative path from UTF-8 names, so it converts back.
  const std::string relative = platform::PathToUtf8(RelativePath()).value_or(std::string());
  return Root()->OpenFile(relative);
}
