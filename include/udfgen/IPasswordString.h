#pragma once

// A password of the Kelvane technology, set by the host.
class IPasswordString {
 public:
  virtual ~IPasswordString() = default;
  // Copies the whole zero-terminated text; null gives an empty password.
  virtual void Assign(const wchar_t* text) = 0;
};
