#pragma once
#include <cstdint>

namespace udf {

// A receiver that can lend the memory its next bytes go to, so that file data is read straight
// into it rather than into a buffer of the pump's and copied from there.
class ILendingReceiver {
 public:
  virtual ~ILendingReceiver() = default;
  // Room for the next bytes of the stream (possibly none); false when the receiver takes no more.
  virtual bool LendSpace(void** space, uint32_t* room) = 0;
  // The first used bytes of the space lent last hold the stream's next bytes.
  virtual void TakeBackSpace(uint32_t used) = 0;
};

}  // namespace udf
