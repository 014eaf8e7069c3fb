#pragma once
#include "portable/CBasicString.h"
#include "udfgen/CFileSystemNameBuffer.h"

// A name buffer that holds its own copy of the name.
template <class T, uint32_t Encoding>
class CNameBufferTemplate : public CFileSystemNameBuffer {
 public:
  explicit CNameBufferTemplate(const CBasicString<T>& text) : m_text(text) {}

  const unsigned char* GetData() const override {
    return reinterpret_cast<const unsigned char*>(m_text.GetString());
  }
  uint32_t GetLength() const override { return m_text.GetLength() * sizeof(T); }
  uint32_t GetEncoding() const override { return Encoding; }
  int IsBigEndianUnicode() const override { return 0; }

 private:
  CBasicString<T> m_text;
};
