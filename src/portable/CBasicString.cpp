#include "portable/CBasicString.h"

#include <algorithm>
#include <cstdarg>
#include <cwchar>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "portable/TextConversion.h"

namespace {

template <class T>
uint32_t LengthOf(const T* text) {
  return text ? static_cast<uint32_t>(std::char_traits<T>::length(text)) : 0;
}

// The low byte of each unit before the first zero unit: the 8-bit form of a text that no code
// page converts.
std::string LowBytesOfUnits(const unsigned char* bytes) {
  std::string lowBytes;
  for (uint32_t unit = 0; ReadBigEndian16(bytes + 2 * unit) != 0; ++unit) {
    lowBytes.push_back(static_cast<char>(bytes[2 * unit + 1]));
  }
  return lowBytes;
}

}  // namespace

template <class T>
CBasicString<T>::CBasicString()
    : m_buffer(new T[kInitialCapacity]()), m_capacity(kInitialCapacity), m_length(0) {}

template <class T>
CBasicString<T>::CBasicString(const CBasicString& other) : CBasicString() {
  StoreUnits(other.m_buffer, other.m_length);
}

template <class T>
CBasicString<T>::CBasicString(const T* text, int32_t count) : CBasicString() {
  if (!text) return;
  StoreUnits(text, count < 0 ? LengthOf(text) : static_cast<uint32_t>(count));
}

template <class T>
CBasicString<T>::CBasicString(uint32_t codePage, const char* text, int32_t byteCount)
    : CBasicString() {
  if (!text) return;
  uint32_t count = byteCount < 0 ? StrLenA(text) : static_cast<uint32_t>(byteCount);
  std::vector<char> terminated(count + 1, '\0');
  std::copy_n(text, count, terminated.data());
  if constexpr (std::same_as<T, wchar_t>) {
    std::unique_ptr<wchar_t[]> wide(CodePageToWideOrWiden(
        codePage, terminated.data(), nullptr, 0, static_cast<int32_t>(count + 1)));
    if (wide) SetText(wide.get());
  } else {
    SetText(terminated.data());
  }
}

template <class T>
CBasicString<T>::CBasicString(uint32_t codePage, BigEndianUtf16Text text) : CBasicString() {
  if (!text.bytes) return;
  uint32_t count =
      text.unitCount < 0 ? StrLenBigEndianUtf16(text.bytes) : static_cast<uint32_t>(text.unitCount);
  std::vector<unsigned char> terminated(2 * size_t{count} + 2, 0);
  std::copy_n(text.bytes, 2 * size_t{count}, terminated.data());
  if constexpr (std::same_as<T, wchar_t>) {
    std::unique_ptr<wchar_t[]> wide(BigEndianUtf16ToWide(terminated.data(), nullptr, 0,
                                                          static_cast<int32_t>(count + 1)));
    SetText(wide.get());
  } else {
    std::unique_ptr<char[]> converted(
        BigEndianUtf16ToCodePage(codePage, terminated.data(), nullptr, 0));
    SetText(converted ? converted.get() : LowBytesOfUnits(terminated.data()).c_str());
  }
}

template <class T>
CBasicString<T>::~CBasicString() {
  delete[] m_buffer;
}

template <class T>
CBasicString<T>& CBasicString<T>::operator=(const CBasicString& other) {
  if (this != &other) StoreUnits(other.m_buffer, other.m_length);
  return *this;
}

template <class T>
void CBasicString<T>::Reserve(uint32_t n) {
  if (int64_t{m_capacity} >= int64_t{n} + 2) return;
  int64_t grown = 2 * int64_t{n} + 2;
  if (grown > std::numeric_limits<int32_t>::max()) throw std::length_error("CBasicString::Reserve");
  T* buffer = new T[grown]();
  std::copy_n(m_buffer, m_capacity, buffer);
  delete[] m_buffer;
  m_buffer = buffer;
  m_capacity = static_cast<int32_t>(grown);
}

template <class T>
void CBasicString<T>::SetText(const T* text) {
  StoreUnits(text, LengthOf(text));
}

template <class T>
void CBasicString<T>::SetAt(uint32_t index, T unit) {
  Reserve(index);
  m_buffer[index] = unit;
  Recount();
}

template <class T>
void CBasicString<T>::AppendChar(T unit) {
  Reserve(m_length + 2);
  m_buffer[m_length] = unit;
  m_buffer[m_length + 1] = 0;
  m_buffer[m_length + 2] = 0;
  Recount();
}

template <class T>
CBasicString<T>& CBasicString<T>::operator+=(const T* text) {
  if (!text) return *this;
  CBasicString appended(text);
  Reserve(m_length + appended.m_length);
  std::copy_n(appended.m_buffer, appended.m_length + 1, m_buffer + m_length);
  Recount();
  return *this;
}

template <class T>
CBasicString<T> CBasicString<T>::Left(uint32_t n) const {
  return CBasicString(m_buffer, static_cast<int32_t>(std::min(n, m_length)));
}

template <class T>
CBasicString<T> CBasicString<T>::Right(uint32_t n) const {
  uint32_t count = std::min(n, m_length);
  return CBasicString(m_buffer + m_length - count, static_cast<int32_t>(count));
}

template <class T>
T* CBasicString<T>::GetBuffer(uint32_t n) {
  Reserve(n);
  return m_buffer;
}

template <class T>
T* CBasicString<T>::GetBufferSetLength(uint32_t n) {
  Reserve(n);
  m_buffer[n] = 0;
  m_length = n;
  return m_buffer;
}

template <class T>
void CBasicString<T>::ReleaseBuffer(int32_t n) {
  if (n >= 0 && n < m_capacity) {
    m_buffer[n] = 0;
    m_length = static_cast<uint32_t>(n);
  } else {
    Recount();
  }
}

template <class T>
int CBasicString<T>::Format(const wchar_t* format, ...)
  requires std::same_as<T, wchar_t>
{
  // Zeroed, so that output cut short at any point still ends in a zero unit.
  std::vector<wchar_t> working(kFormatLimit + 1, L'\0');
  va_list arguments;
  va_start(arguments, format);
  // Answers -1 when the output is cut; glibc keeps the units that fitted but writes no
  // terminator after them, which the zeroed last unit supplies.
  std::vswprintf(working.data(), working.size(), format, arguments);
  va_end(arguments);
  working.back() = L'\0';
  SetText(working.data());
  return static_cast<int>(m_length);
}

template <class T>
int CBasicString<T>::DiffersFromChar(T unit) const {
  return m_length == 1 && m_buffer[0] == unit ? 0 : 1;
}

template <class T>
bool CBasicString<T>::operator<=(const CBasicString& other) const
  requires std::same_as<T, wchar_t>
{
  return CompareWideN(m_buffer, other.m_buffer, -1) <= 0;
}

template <class T>
bool CBasicString<T>::operator>(const T* text) const
  requires std::same_as<T, wchar_t>
{
  return CompareWideN(m_buffer, text, -1) > 0;
}

template <class T>
void CBasicString<T>::StoreUnits(const T* units, uint32_t count) {
  Reserve(count);
  std::copy_n(units, count, m_buffer);
  std::fill(m_buffer + count, m_buffer + m_capacity, T{0});
  m_length = count;
}

template <class T>
void CBasicString<T>::Recount() {
  m_length = static_cast<uint32_t>(std::find(m_buffer, m_buffer + m_capacity, T{0}) - m_buffer);
}

CBasicString<wchar_t> ConcatWideString(const wchar_t* text, const CBasicString<wchar_t>& string) {
  CBasicString<wchar_t> result(text);
  result += string.GetString();
  return result;
}

template class CBasicString<wchar_t>;
template class CBasicString<char>;
