#pragma once
#include <cstdint>
#include <memory>

#include "udfgen/CAbstractUnspecProgress.h"
#include "vexaerr/CVexaErrorList.h"

class CItem;

// What the host implements to follow long operations and to receive errors. The operations
// named ReservedSlotN belong to the host; the system only gives their defaults, and keeps them
// so that every host implements the same table of operations. Hosts derive from it, so its code
// lives in this header.
class CProgress : public CAbstractUnspecProgress {
 public:
  ~CProgress() override = default;

  void Step() override { Tick(); }
  // Nonzero asks the caller to stop.
  int SetProgress(uint32_t, uint32_t) override { return 0; }
  int IsAborted() override = 0;
  virtual int SetCurrentItem(CItem* item) = 0;
  virtual void SetText(const wchar_t* text) = 0;
  virtual void BeginPhase(uint32_t phase) = 0;
  virtual void EndPhase() = 0;
  virtual void Tick() {}
  virtual int ReservedSlot9() { return 0; }
  virtual void ReservedSlot10(uint32_t) = 0;
  virtual int ReservedSlot11(uint32_t, uint32_t) = 0;
  virtual void ReservedSlot12(uint32_t, uint32_t) = 0;
  virtual void ReservedSlot13(uint32_t) = 0;
  virtual void ReservedSlot14(uint32_t, uint32_t) = 0;
  virtual void ReservedSlot15(uint32_t, uint32_t) {}
  virtual int ReservedSlot16(uint32_t) { return 0; }
  virtual void ReservedSlot17(uint32_t) = 0;
  virtual void ReservedSlot18(uint32_t, uint32_t, uint32_t) = 0;
  virtual void ReservedSlot19(uint32_t) = 0;
  virtual void ReservedSlot20(uint32_t) = 0;
  virtual void ReservedSlot21(uint32_t) {}
  virtual int ReservedSlot22() { return 0; }
  virtual void ReservedSlot23(uint32_t) {}
  virtual void ReservedSlot24(uint32_t, uint32_t, uint32_t) {}
  virtual int ReservedSlot25(uint32_t) { return 1; }
  virtual void ReportError(const IVexaError& error) = 0;
  // Hands the calling thread's errors raised since the last call to ReportError.
  virtual void ReportThreadErrors() {
    std::unique_ptr<CVexaErrorList> fresh(CreateVexaErrorList());
    if (!fresh) return;
    ERRMyList()->CopyErrorsTo(fresh.get(), &m_reportedErrors);
    uint64_t position = 0;
    fresh->GetHeadPosition(&position);
    while (position != 0) {
      CErrorClone clone;
      uint64_t current = position;
      fresh->GetNextPosition(&position);
      if (fresh->GetAt(clone, current)) ReportError(clone);
    }
  }
  virtual void ReservedSlot28(uint32_t, uint32_t) = 0;
  virtual void ReservedSlot29(uint32_t, uint32_t) = 0;
  virtual void ReservedSlot30(uint32_t, uint32_t) = 0;
  virtual void ReservedSlot31(uint32_t, uint32_t, uint32_t) = 0;
  virtual void ReservedSlot32(uint32_t, uint32_t, uint32_t) = 0;
  virtual void ReservedSlot33(uint32_t, uint32_t) = 0;
  virtual void ReservedSlot34(uint32_t, uint32_t) = 0;
  virtual void ReservedSlot35(uint32_t, uint32_t, uint32_t) = 0;
  virtual bool ReservedSlot36() { return false; }
  virtual void ReservedSlot37(uint32_t) {}
  virtual void ReservedSlot38(uint32_t) {}
  virtual int ReservedSlot39(uint32_t) { return 1; }
  virtual void ReservedSlot40(uint32_t, uint32_t, uint32_t, uint32_t) {}
  virtual int ReservedSlot41() { return 0; }

 private:
  int64_t m_reportedErrors = 0;
};
