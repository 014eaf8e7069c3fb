#pragma once
#include <string>

#include "udfgen/IPasswordString.h"

// A password of the Kelvane technology; the text is wiped when the object goes.
class CPasswordString : public IPasswordString {
 public:
  CPasswordString() = default;
  CPasswordString(const CPasswordString& other) = default;
  CPasswordString& operator=(const CPasswordString& other);
  ~CPasswordString() override;

  void Assign(const wchar_t* text) override;
  const std::wstring& GetText() const { return m_text; }
  bool IsEmpty() const { return m_text.empty(); }

 private:
  void Wipe();

  std::wstring m_text;
};
