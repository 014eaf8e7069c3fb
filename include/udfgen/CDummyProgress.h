#pragma once
#include "udfgen/CProgress.h"

// A progress that shows nothing and never aborts.
class CDummyProgress : public CProgress {
 public:
  int IsAborted() override { return 0; }
  int SetCurrentItem(CItem*) override { return 0; }
  void SetText(const wchar_t*) override {}
  void BeginPhase(uint32_t) override {}
  void EndPhase() override {}
  void ReservedSlot10(uint32_t) override {}
  int ReservedSlot11(uint32_t, uint32_t) override { return 0; }
  void ReservedSlot12(uint32_t, uint32_t) override {}
  void ReservedSlot13(uint32_t) override {}
  void ReservedSlot14(uint32_t, uint32_t) override {}
  void ReservedSlot17(uint32_t) override {}
  void ReservedSlot18(uint32_t, uint32_t, uint32_t) override {}
  void ReservedSlot19(uint32_t) override {}
  void ReservedSlot20(uint32_t) override {}
  int ReservedSlot22() override { return 1; }
  void ReportError(const IVexaError&) override {}
  void ReservedSlot28(uint32_t, uint32_t) override {}
  void ReservedSlot29(uint32_t, uint32_t) override {}
  void ReservedSlot30(uint32_t, uint32_t) override {}
  void ReservedSlot31(uint32_t, uint32_t, uint32_t) override {}
  void ReservedSlot32(uint32_t, uint32_t, uint32_t) override {}
  void ReservedSlot33(uint32_t, uint32_t) override {}
  void ReservedSlot34(uint32_t, uint32_t) override {}
  void ReservedSlot35(uint32_t, uint32_t, uint32_t) override {}
};
