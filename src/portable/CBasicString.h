#pragma once
#include <concepts>
#include <cstdint>

// Big-endian UTF-16 bytes handed to a string constructor: unitCount 16-bit units, or -1 for all
// units before the zero unit.
struct BigEndianUtf16Text {
  const unsigned char* bytes;
  int32_t unitCount = -1;
};

// A zero-terminated text of T units (wchar_t for paths, names and messages; char for 8-bit
// identifiers). The buffer only grows, and it grows to about twice what is asked, so that texts
// built a unit at a time do not reallocate at every step. Grown units start as zero and every
// store of a whole text zeros the units behind it, so that a recount of the length never runs
// into an earlier, longer text or past the buffer.
template <class T>
class CBasicString {
 public:
  CBasicString();
  CBasicString(const CBasicString& other);
  // count units of text (-1: up to its terminator); the caller guarantees that they are readable.
  explicit CBasicString(const T* text, int32_t count = -1);
  // byteCount bytes of code-page text (-1: up to the zero byte). The wide string converts them
  // and widens them byte by byte when the code page is refused; the 8-bit string keeps them as
  // they are.
  CBasicString(uint32_t codePage, const char* text, int32_t byteCount = -1);
  // Big-endian UTF-16 text. The wide string ignores the code page; the 8-bit string converts to it
  // and, when the code page is refused, keeps the low byte of each unit.
  CBasicString(uint32_t codePage, BigEndianUtf16Text text);
  virtual ~CBasicString();

  CBasicString& operator=(const CBasicString& other);

  // Makes room for n units and two terminators, growing to 2n + 2 units when it lacks them.
  void Reserve(uint32_t n);
  void SetText(const T* text);

  uint32_t GetLength() const { return m_length; }
  int32_t GetCapacity() const { return m_capacity; }
  const T* GetString() const { return m_buffer; }

  // The unit at index, unchecked.
  T GetAt(uint32_t index) const { return m_buffer[index]; }
  // Stores unit at index (growing as needed); the length then ends at the first zero unit, so
  // storing 0 shortens the text.
  void SetAt(uint32_t index, T unit);
  void AppendChar(T unit);
  // Appends text; a string's own text may be appended to it.
  CBasicString& operator+=(const T* text);

  // The first or last min(n, length) units.
  CBasicString Left(uint32_t n) const;
  CBasicString Right(uint32_t n) const;

  // The buffer, with room for n units and two terminators; the length stays as it is.
  T* GetBuffer(uint32_t n);
  // The buffer, with the text cut or extended to n units.
  T* GetBufferSetLength(uint32_t n);
  // Ends the text at n when n lies inside the buffer, else where its first zero unit is.
  void ReleaseBuffer(int32_t n = -1);

  // Formats with the wide printf rules; output beyond kFormatLimit units is cut. Answers the
  // length.
  int Format(const wchar_t* format, ...)
    requires std::same_as<T, wchar_t>;

  // 0 only when the text is exactly the one unit given, else 1.
  int DiffersFromChar(T unit) const;

  bool operator<=(const CBasicString& other) const
    requires std::same_as<T, wchar_t>;
  bool operator>(const T* text) const
    requires std::same_as<T, wchar_t>;

  static constexpr int32_t kInitialCapacity = 6;
  static constexpr uint32_t kFormatLimit = 16383;

 private:
  // Stores count units of units, zeros the rest of the buffer and sets the length to count.
  void StoreUnits(const T* units, uint32_t count);
  void Recount();

  T* m_buffer;
  int32_t m_capacity;
  uint32_t m_length;
};

// text followed by string.
CBasicString<wchar_t> ConcatWideString(const wchar_t* text, const CBasicString<wchar_t>& string);

extern template class CBasicString<wchar_t>;
extern template class CBasicString<char>;
