#include "host/CHostFileItem.h"

#include "host/CHostDataFile.h"
#include "host/SourceRoot.h"
#include "platform/PathEncoding.h"

CHostFileItem::CHostFileItem(const SourceRoot* root, std::wstring relativePath, const struct stat& status)
    : CHostItem(root, std::move(relativePath), status), m_size(status.st_size) {}

PFile* CHostFileItem::OpenData() {
  // The walk made the relative path from UTF-8 names, so it converts back.
  const std::string relative = platform::PathToUtf8(RelativePath()).value_or(std::string());
  return new CHostDataFile(Root()->OpenFile(relative), AbsolutePath());
}
