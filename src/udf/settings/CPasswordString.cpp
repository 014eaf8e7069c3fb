#include "udf/settings/CPasswordString.h"

#include <cstring>

CPasswordString& CPasswordString::operator=(const CPasswordString& other) {
  if (this != &other) Assign(other.m_text.c_str());
  return *this;
}

CPasswordString::~CPasswordString() { Wipe(); }

void CPasswordString::Assign(const wchar_t* text) {
  Wipe();
  if (text) m_text = text;
}

// Overwritten before the memory goes back, so that the text does not outlive the object.
void CPasswordString::Wipe() {
  explicit_bzero(m_text.data(), m_text.size() * sizeof(wchar_t));
  m_text.clear();
}
