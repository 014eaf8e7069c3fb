#pragma once
#include <cstdint>

// A track description of the host's.
class IDataTrack {
 public:
  virtual ~IDataTrack() = default;
  // A copy that the caller owns.
  virtual IDataTrack* Clone() = 0;
  virtual void SetTitle(const wchar_t* title, const wchar_t* performer, uint32_t word1, uint32_t word2) = 0;
  virtual void SetTitleEx(const wchar_t* title, const wchar_t* performer, uint32_t word1, uint32_t word2,
                          uint32_t word3) = 0;
};
