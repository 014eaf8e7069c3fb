#include "udf/model/CFSStructureClone.h"

namespace udf {

namespace {

// The mirrored structure's children are not recorded a second time. Recording resumes however
// its write ends, a thrown failure included, or every later structure would go unrecorded.
class SuppressedRecording {
 public:
  explicit SuppressedRecording(ISerialisationProgress& progress) : m_progress(progress) {
    m_progress.SuppressOn();
  }
  SuppressedRecording(const SuppressedRecording&) = delete;
  SuppressedRecording& operator=(const SuppressedRecording&) = delete;
  ~SuppressedRecording() { m_progress.SuppressOff(); }

 private:
  ISerialisationProgress& m_progress;
};

}  // namespace

CFSStructureClone::CFSStructureClone(IFSStructureUDF* mirrored, ISerialisationProgress* progress)
    : CFSStructureUDF(L"Mirror of " + mirrored->GetName()),
      m_mirrored(mirrored),
      m_progress(progress) {}

int64_t CFSStructureClone::GetSize(const IPositionManager& pm, int64_t blockSize) const {
  return m_mirrored->GetSize(pm, blockSize);
}

bool CFSStructureClone::Write(const IPositionManager& pm, IDataReceiver& receiver,
                              int64_t blockSize) {
  SuppressedRecording suppressed(*m_progress);
  return m_mirrored->Write(pm, receiver, blockSize);
}

bool CFSStructureClone::WritePart(int64_t offset, int64_t length, const IPositionManager& pm,
                                  IDataReceiver& receiver, int64_t blockSize) {
  SuppressedRecording suppressed(*m_progress);
  return m_mirrored->WritePart(offset, length, pm, receiver, blockSize);
}

}  // namespace udf
