#pragma once
#include <cstdint>

class CAbstractUnspecProgress {
 public:
  virtual ~CAbstractUnspecProgress() = default;
  virtual void Step() = 0;
  virtual int SetProgress(uint32_t, uint32_t) { return 0; }
  virtual int IsAborted() { return 0; }
};
