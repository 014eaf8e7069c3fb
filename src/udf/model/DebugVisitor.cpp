#include "udf/model/DebugVisitor.h"

#include <memory>

#include "udf/model/CFSStructureComposite.h"
#include "udf/model/CFSStructureCompositeP.h"
#include "udf/model/IPositionManager.h"

namespace udf {

namespace {
constexpr uint32_t kIndentPerLevel = 2;
}

DebugVisitor::DebugVisitor(const IPositionManager* pm, int64_t blockSize)
    : m_pm(pm), m_blockSize(blockSize) {}

void DebugVisitor::Visit(IFSStructureUDF* structure) {
  // Without a block size (or a position manager) there is nothing to show positions in.
  const bool withBlocks = m_blockSize > 0 && m_pm;
  if (withBlocks) AppendBlockForm(m_pm->GetPosition(structure));
  m_text << std::wstring(m_indent, L'.') << structure->GetName();
  if (withBlocks) AppendBlockForm(structure->GetSize(*m_pm, m_blockSize));
  m_text << L'\n';
}

void DebugVisitor::VisitCompositeP(CFSStructureCompositeP* composite) {
  VisitWithChildren(composite, composite->GetChildren());
}

void DebugVisitor::VisitComposite(CFSStructureComposite* composite) {
  VisitWithChildren(composite, composite->GetChildren());
}

std::wstring DebugVisitor::GetText() const { return m_text.str(); }

void DebugVisitor::VisitWithChildren(IFSStructureUDF* composite, IStructureIterator* children) {
  std::unique_ptr<IStructureIterator> child(children);
  Visit(composite);
  m_indent += kIndentPerLevel;
  for (; child->IsValid(); child->Next()) child->Get()->Accept(*this);
  m_indent -= kIndentPerLevel;
}

// Each part as its low 32 bits, unsigned.
void DebugVisitor::AppendBlockForm(int64_t value) {
  m_text << L'(' << static_cast<uint32_t>(value / m_blockSize) << L':'
         << static_cast<uint32_t>(value % m_blockSize) << L')';
}

}  // namespace udf
