#pragma once
#include <string>

#include "udfgen/IStrollingString.h"

// The strolling string that the generators hand to an item to learn its path.
class CStrollingString : public IStrollingString {
 public:
  // A null text adds nothing.
  void Append(const wchar_t* text) override;
  const std::wstring& GetText() const { return m_text; }

 private:
  std::wstring m_text;
};
