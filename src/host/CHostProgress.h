#pragma once
#include "udfgen/CDummyProgress.h"

// The prepare's progress: it shows nothing (the walk of a large folder takes a moment, the
// layout much less) and tells the generator to stop once the user interrupted the run.
class CHostProgress : public CDummyProgress {
 public:
  int IsAborted() override;
};
