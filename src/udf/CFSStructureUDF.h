#pragma once
#include <boost/noncopyable.hpp>
#include <string>

#include "udf/IFSStructureUDF.h"

namespace udf {

// The base of every structure: a name given once and an id that no other structure of the
// process shares. Subclasses give the size and the bytes.
class CFSStructureUDF : public IFSStructureUDF, private boost::noncopyable {
 public:
  explicit CFSStructureUDF(std::wstring name);

  std::wstring GetName() const override;
  std::wstring GetOrigin() const override;
  uint64_t GetId() const override;
  bool WritePart(int64_t offset, int64_t length, const IPositionManager& pm,
                 IDataReceiver& receiver, int64_t blockSize) override;
  IFSStructureUDF* SplitAt(int64_t offset, const IPositionManager& pm, int64_t blockSize) override;
  void Accept(IFSStructureVisitor& visitor) override;

 private:
  uint64_t m_id;
  std::wstring m_name;
};

}  // namespace udf
