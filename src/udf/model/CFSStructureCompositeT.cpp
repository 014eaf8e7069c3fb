#include "udf/model/CFSStructureCompositeT.h"

#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "udf/model/IPositionManager.h"

namespace udf {

namespace {
constexpr const char* kSerializingFailed = "Error while serializing";
}

template <class Base>
int64_t CFSStructureCompositeT<Base>::GetSize(const IPositionManager& pm, int64_t) const {
  return IsEmpty() ? 0 : pm.GetSize(this);
}

template <class Base>
bool CFSStructureCompositeT<Base>::Write(const IPositionManager& pm, IDataReceiver& receiver,
                                         int64_t blockSize) {
  // A nested composite that fails answers false here, and its parent throws and catches again.
  try {
    std::unique_ptr<IStructureIterator> child(GetChildren());
    for (; child->IsValid(); child->Next()) {
      IFSStructureUDF* current = child->Get();
      m_progress->BeginStructure(current);
      if (!current->Write(pm, receiver, blockSize)) throw std::runtime_error(kSerializingFailed);
      m_progress->EndStructure(current);
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

template <class Base>
bool CFSStructureCompositeT<Base>::WritePart(int64_t offset, int64_t length,
                                             const IPositionManager& pm, IDataReceiver& receiver,
                                             int64_t blockSize) {
  const int64_t ownPos = pm.GetPosition(this);
  const int64_t size = GetSize(pm, blockSize);
  if (offset < 0 || offset >= size) return false;
  if (length == 0) return true;
  // A range that runs past the last child fails before anything is written, as it does for
  // every other structure: the caller must not take a short write for the whole range.
  if (length < 0 || length > size - offset) return false;

  std::unique_ptr<IStructureIterator> child(StartOfRange(offset, ownPos, pm));
  int64_t absStart = ownPos + offset;
  int64_t remaining = length;
  for (; child->IsValid() && remaining > 0; child->Next()) {
    IFSStructureUDF* current = child->Get();
    const int64_t childPos = pm.GetPosition(current);
    const int64_t childSize = current->GetSize(pm, blockSize);
    if (childSize > 0) m_childEnds.emplace(childPos - ownPos + childSize - 1, current);
    const int64_t count = std::min(childPos + childSize - absStart, remaining);
    if (count <= 0) continue;
    m_progress->BeginStructure(current);
    if (!current->WritePart(absStart - childPos, count, pm, receiver, blockSize)) {
      throw std::runtime_error(kSerializingFailed);
    }
    m_progress->EndStructure(current);
    absStart += count;
    remaining -= count;
  }
  return remaining == 0;
}

// The remembered child is only a hint: it is taken while it is still ours and begins at or
// before the range, so that a layout changed after an earlier write can never skip bytes.
template <class Base>
IStructureIterator* CFSStructureCompositeT<Base>::StartOfRange(int64_t offset, int64_t ownPos,
                                                               const IPositionManager& pm) {
  const auto cached = m_childEnds.lower_bound(offset);
  if (cached != m_childEnds.end()) {
    std::unique_ptr<IStructureIterator> start(GetIterator(cached->second));
    if (start->IsValid() && pm.GetPosition(start->Get()) - ownPos <= offset) {
      return start.release();
    }
  }
  return GetChildren();
}

template <class Base>
IFSStructureUDF* CFSStructureCompositeT<Base>::SplitAt(int64_t offset, const IPositionManager& pm,
                                                       int64_t blockSize) {
  if (!m_splittable) return Base::SplitAt(offset, pm, blockSize);
  const int64_t ownPos = pm.GetPosition(this);
  if (offset < 0 || offset > GetSize(pm, blockSize)) return nullptr;

  std::unique_ptr<IStructureIterator> child(GetChildren());
  int64_t start = 0;
  for (; child->IsValid(); child->Next()) {
    start = pm.GetPosition(child->Get()) - ownPos;
    if (offset < start + child->Get()->GetSize(pm, blockSize)) break;
  }
  if (!child->IsValid()) return nullptr;
  // Collected before anything moves: moving a child relinks its siblings.
  std::vector<IFSStructureUDF*> moving;
  for (; child->IsValid(); child->Next()) moving.push_back(child->Get());

  CFSStructureCompositeT* tail = CreateEmptyTail();
  if (!tail) return nullptr;
  // The offset falls inside that child (which therefore has bytes): its tail goes, or the
  // whole child when it cannot be cut.
  if (start < offset) {
    IFSStructureUDF* childTail = moving.front()->SplitAt(offset - start, pm, blockSize);
    if (!childTail) {
      m_tree->erase(tail);  // an empty composite left at the top level would stand at 0
      return nullptr;
    }
    moving.front() = childTail;
  }
  for (IFSStructureUDF* structure : moving) tail->Add(structure);
  return tail;
}

template <class Base>
CFSStructureCompositeT<Base>* CFSStructureCompositeT<Base>::CreateEmptyTail() const {
  if constexpr (std::is_same_v<Base, CFSStructurePartitionMember>) {
    return new (std::nothrow)
        CFSStructureCompositeT(m_tree, m_progress, this->GetName(), this->GetPartition());
  } else {
    return new (std::nothrow) CFSStructureCompositeT(m_tree, m_progress, this->GetName());
  }
}

template <class Base>
void CFSStructureCompositeT<Base>::Add(IFSStructureUDF* child) {
  if (m_tree->Contains(child)) {
    m_tree->reparent(this, child, 0);
  } else {
    m_tree->add(this, child, 0);
  }
}

template <class Base>
void CFSStructureCompositeT<Base>::InsertBefore(IStructureIterator* position,
                                                IFSStructureUDF* child) {
  std::unique_ptr<IStructureIterator> owned(position);
  // An iterator at the end names no next child, which the tree refuses.
  m_tree->insert(this, child, owned ? owned->Get() : nullptr, 0);
}

template <class Base>
bool CFSStructureCompositeT<Base>::IsEmpty() const {
  return !std::unique_ptr<IStructureIterator>(GetChildren())->IsValid();
}

template class CFSStructureCompositeT<CFSStructureUDF>;
template class CFSStructureCompositeT<CFSStructurePartitionMember>;

}  // namespace udf
