#pragma once
#include <boost/noncopyable.hpp>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "udf/model/IFSStructureUDF.h"

namespace udf {

// The base of every structure: a name given once and an id that no other structure of the
// process shares. Subclasses give the size and the bytes. Images hold several structures per
// file and their names are read only for dumps, progress and errors, so the structure itself
// holds only its id: a given name lives in the process's name table (a literal is not copied),
// and a structure named after its content computes its name when asked.
class CFSStructureUDF : public IFSStructureUDF, private boost::noncopyable {
 public:
  explicit CFSStructureUDF(std::wstring name);
  // The literal must outlive the structure, as string literals do.
  template <size_t N>
  explicit CFSStructureUDF(const wchar_t (&literalName)[N]) : CFSStructureUDF() {
    NameLiteral(literalName);
  }
  ~CFSStructureUDF() override;

  std::wstring GetName() const override;
  std::wstring GetOrigin() const override;
  uint64_t GetId() const override;
  bool WritePart(int64_t offset, int64_t length, const IPositionManager& pm,
                 IDataReceiver& receiver, int64_t blockSize) override;
  IFSStructureUDF* SplitAt(int64_t offset, const IPositionManager& pm, int64_t blockSize) override;
  void Accept(IFSStructureVisitor& visitor) override;

 protected:
  // For a subclass whose GetName gives the name; the name stored here is then empty.
  CFSStructureUDF();
  bool HasStoredName() const { return m_hasName != 0; }
  void StoreName(std::wstring name);

 private:
  void NameLiteral(const wchar_t* literalName);

  // Every structure of every file holds this word: the id shares it with the mark of a name in
  // the name table, so that a structure without one never looks there.
  uint64_t m_id : 63;
  uint64_t m_hasName : 1;
};

}  // namespace udf
