#include "udf/model/CFSStructureUDF.h"

#include "udf/model/CDataReceptionBuffer.h"
#include "udf/model/GetErrorLibraryText.h"
#include "udf/model/IFSStructureVisitor.h"
#include "udf/model/StructureNameTable.h"

namespace udf {

namespace {

// Structures are created while the layout is built, on one thread at a time (prepare runs
// under the process-wide prepare lock), so the counter needs no lock.
uint64_t g_nextStructureId = 0;

constexpr int kOriginTextNumber = 1;

}  // namespace

CFSStructureUDF::CFSStructureUDF() : m_id(g_nextStructureId++), m_hasName(0) {}

CFSStructureUDF::CFSStructureUDF(std::wstring name) : CFSStructureUDF() {
  StoreName(std::move(name));
}

CFSStructureUDF::~CFSStructureUDF() {
  if (m_hasName) StructureNameTable::Instance().Forget(m_id);
}

void CFSStructureUDF::StoreName(std::wstring name) {
  StructureNameTable::Instance().Name(m_id, std::move(name));
  m_hasName = 1;
}

void CFSStructureUDF::NameLiteral(const wchar_t* literalName) {
  StructureNameTable::Instance().NameLiteral(m_id, literalName);
  m_hasName = 1;
}

std::wstring CFSStructureUDF::GetName() const {
  return m_hasName ? StructureNameTable::Instance().NameOf(m_id) : std::wstring();
}

std::wstring CFSStructureUDF::GetOrigin() const {
  return GetErrorLibraryText(L"UDF2", kOriginTextNumber);
}

uint64_t CFSStructureUDF::GetId() const { return m_id; }

bool CFSStructureUDF::WritePart(int64_t offset, int64_t length, const IPositionManager& pm,
                                IDataReceiver& receiver, int64_t blockSize) {
  if (length == 0) return true;
  const int64_t size = GetSize(pm, blockSize);
  if (offset < 0 || offset >= size || length < 0) return false;
  if (offset == 0 && length == size) return Write(pm, receiver, blockSize);
  if (length > size - offset) return false;

  CDataReceptionBuffer whole;
  if (!Write(pm, whole, blockSize)) return false;
  // A structure that wrote less than its size must not make us read past what it wrote.
  const std::vector<unsigned char>& bytes = whole.GetBuffer();
  if (static_cast<int64_t>(bytes.size()) - offset < length) return false;
  return receiver.Receive(bytes.data() + offset, length);
}

IFSStructureUDF* CFSStructureUDF::SplitAt(int64_t offset, const IPositionManager& pm,
                                          int64_t blockSize) {
  if (offset < 0 || offset > GetSize(pm, blockSize)) return nullptr;
  return this;
}

void CFSStructureUDF::Accept(IFSStructureVisitor& visitor) { visitor.Visit(this); }

}  // namespace udf
