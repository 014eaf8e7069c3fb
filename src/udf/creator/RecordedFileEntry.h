#pragma once
#include <memory>

class CFileItem;

namespace udf {

class FEProxyImported;
struct CompilationWalkScope;

// For an item whose data lies in an earlier session: a proxy of the entry the host kept from
// that session, when it can stand for the item here; null when the item needs a new entry. A
// kept entry that is damaged, cut short or from another partition is not used, and the host is
// told. Taking the entry raises the image's unique id base above the entry's id.
std::unique_ptr<FEProxyImported> ProxyForRecordedEntry(const CompilationWalkScope& scope,
                                                       CFileItem* item);

}  // namespace udf
