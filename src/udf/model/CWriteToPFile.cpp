#include "udf/model/CWriteToPFile.h"

#include "udf/model/FilePumps.h"
#include "udfgen/CProgress.h"

CWriteToPFile::CWriteToPFile(PFile* file, int64_t bytesDone, int64_t bytesTotal, int64_t unit,
                             CProgress* progress, CProgress* abortSource)
    : m_file(file),
      m_bytesDone(bytesDone),
      m_bytesTotal(bytesTotal),
      m_unit(unit > 0 ? unit : 1),
      m_progress(progress),
      m_abortSource(abortSource) {}

bool CWriteToPFile::Receive(const void* data, int64_t length) {
  if (m_abortSource && m_abortSource->IsAborted()) return false;
  if (!udf::WritePFileAll(m_file, data, length)) return false;
  // Counted before it is shown, so that the last piece shows the copy complete.
  m_bytesDone += length;
  if (m_progress) {
    m_progress->SetProgress(static_cast<uint32_t>(m_bytesDone / m_unit), static_cast<uint32_t>(m_bytesTotal / m_unit));
  }
  return true;
}
