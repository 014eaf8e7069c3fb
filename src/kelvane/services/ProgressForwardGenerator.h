#pragma once
#include "kelvane/services/CRandomNumberProvider.h"

// The pool's bytes, with a progress target that the key generation reports to through the
// mixing generator.
class ProgressForwardGenerator : public CRandomNumberProvider {
 public:
  ProgressForwardGenerator() = default;

  void SetProgressTarget(KVLDRMServices::IRandomNumberProvider* target) { m_progressTarget = target; }
  KVLDRMServices::IRandomNumberProvider* ProgressTarget() const { return m_progressTarget; }
  bool ReportProgress(uint32_t percent) override;

 private:
  KVLDRMServices::IRandomNumberProvider* m_progressTarget = nullptr;
};
