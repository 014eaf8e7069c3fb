#pragma once
#include <cstdint>
#include <string>

namespace udf {

class IDataReceiver;
class IFSStructureVisitor;
class IPositionManager;

// A piece of the image: it knows its name, its size and its bytes, never where it lies. Every
// size and write call receives the position manager and the block size instead.
class IFSStructureUDF {
 public:
  IFSStructureUDF() = default;
  IFSStructureUDF(const IFSStructureUDF&) = delete;
  IFSStructureUDF& operator=(const IFSStructureUDF&) = delete;
  virtual ~IFSStructureUDF() = default;

  virtual std::wstring GetName() const = 0;
  // Where the structure's bytes come from.
  virtual std::wstring GetOrigin() const = 0;
  virtual uint64_t GetId() const = 0;
  virtual int64_t GetSize(const IPositionManager& pm, int64_t blockSize) const = 0;
  // Passes every byte of the structure to the receiver, in order.
  virtual bool Write(const IPositionManager& pm, IDataReceiver& receiver, int64_t blockSize) = 0;
  // Passes bytes [offset, offset + length) of the structure.
  virtual bool WritePart(int64_t offset, int64_t length, const IPositionManager& pm,
                         IDataReceiver& receiver, int64_t blockSize) = 0;
  // The structure that begins at offset after a split; null when offset lies outside.
  virtual IFSStructureUDF* SplitAt(int64_t offset, const IPositionManager& pm,
                                   int64_t blockSize) = 0;
  virtual void Accept(IFSStructureVisitor& visitor) = 0;
};

}  // namespace udf
