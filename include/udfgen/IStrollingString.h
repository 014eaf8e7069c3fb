#pragma once

// A text that a host builds piece by piece, such as an item's path from its folders' names.
class IStrollingString {
 public:
  virtual ~IStrollingString() = default;
  virtual void Append(const wchar_t* text) = 0;
};
