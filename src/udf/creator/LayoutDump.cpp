#include "udf/creator/LayoutDump.h"

#include <algorithm>
#include <iomanip>

#include "udf/model/IFSStructureUDF.h"
#include "udf/model/StructureBlocks.h"

namespace udf {

std::wostream& LayoutDump(std::wostream& stream, const std::vector<IFSStructureUDF*>& regions,
                          int64_t sessionStart, uint64_t totalBlocks, const IPositionManager& pm,
                          int64_t blockSize) {
  const std::wstring sectorsLabel = L"Sectors to be written";
  size_t width = sectorsLabel.size();
  for (const IFSStructureUDF* region : regions) width = std::max(width, region->GetName().size());
  auto label = [&](const std::wstring& text) -> std::wostream& {
    return stream << L" " << std::setw(static_cast<int>(width)) << std::right << text;
  };

  stream << L"Tesker2 FS Layout:" << L'\n' << L"=-=-=-=-=-=-=-=-=-=-" << L'\n';
  label(sectorsLabel) << L": " << static_cast<uint32_t>(totalBlocks) << L'\n';
  label(L"Session Start") << L": Sector " << static_cast<int32_t>(sessionStart) << L'\n';
  for (const IFSStructureUDF* region : regions) {
    int64_t count = GetStructureBlockCount(*region, pm, blockSize);
    if (count <= 0) continue;
    int64_t first = GetStructureBlock(*region, pm, blockSize);
    label(region->GetName()) << L": Sector [" << static_cast<int32_t>(first) << L", "
                             << static_cast<int32_t>(first + count - 1) << L"] ("
                             << static_cast<uint32_t>(count) << L" Sectors)" << L'\n';
  }
  return stream;
}

}  // namespace udf
