#pragma once
#include <cstdint>

#include "udf/model/IDataReceiver.h"

class CProgress;
class PFile;

// Copies the bytes it receives into a host file, reporting progress in units (blocks) and
// stopping when the host aborts.
class CWriteToPFile : public udf::IDataReceiver {
 public:
  CWriteToPFile(PFile* file, int64_t bytesDone, int64_t bytesTotal, int64_t unit, CProgress* progress,
                CProgress* abortSource);

  // False when the host aborted or the write failed or fell short; the caller stops.
  bool Receive(const void* data, int64_t length) override;

  int64_t GetBytesDone() const { return m_bytesDone; }

 private:
  PFile* m_file;
  int64_t m_bytesDone;
  int64_t m_bytesTotal;
  int64_t m_unit;
  CProgress* m_progress;
  CProgress* m_abortSource;
};
