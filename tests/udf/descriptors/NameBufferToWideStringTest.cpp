/*
 * Checks the conversion of name buffers to wide strings, with and without a text in front, through
 * a buffer class that reports whatever bytes and encoding a test hands it. One table serves both
 * forms: each row is converted alone and then once more behind a prefix.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "udf/descriptors/NameBufferToWideString.h"
#include "udfgen/CFileSystemNameBuffer.h"

namespace {

// Answers 0 to IsBigEndianUnicode even for encoding 1, so the 16-bit rows pass only if the
// conversion goes by GetEncoding.
class BytesNameBuffer : public CFileSystemNameBuffer {
 public:
  BytesNameBuffer(std::vector<unsigned char> bytes, uint32_t encoding)
      : m_bytes(std::move(bytes)), m_encoding(encoding) {}
  const unsigned char* GetData() const override { return m_bytes.data(); }
  uint32_t GetLength() const override { return static_cast<uint32_t>(m_bytes.size()); }
  uint32_t GetEncoding() const override { return m_encoding; }
  int IsBigEndianUnicode() const override { return 0; }

 private:
  std::vector<unsigned char> m_bytes;
  uint32_t m_encoding;
};

TEST(NameBufferToWideString, NullOrEmptyBuffersGiveAnEmptyString) {
  EXPECT_EQ(udf::NameBufferToWideString(nullptr), L"");
  const BytesNameBuffer empty({}, 0);
  EXPECT_EQ(udf::NameBufferToWideString(&empty), L"");
  EXPECT_EQ(udf::NameBufferToWideString(L"File Entry: ", nullptr), L"File Entry: ");
}

TEST(NameBufferToWideString, ConvertsEachEncoding) {
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
    uint32_t encoding;
    std::wstring expected;
  };
  // In the byte-by-byte row 0xE9 announces two continuation bytes, but 'b' is not one, so the
  // whole name falls back to widening. After 0xFDFD the string keeps its length: three units give
  // 'A' and two zeros, and the 'B' is lost.
  const Case cases[] = {
      {"narrow ASCII", {'R', 'E', 'A', 'D', 'M', 'E'}, 0, L"README"},
      {"narrow UTF-8", {'c', 0xC3, 0xA9, 'z'}, 0, L"c\u00E9z"},
      {"narrow bytes that are not UTF-8 are widened one by one", {'a', 0xE9, 'b'}, 0, L"a\u00E9b"},
      {"big-endian UTF-16", {0x00, 'A', 0x04, 0x14}, 1, L"A\u0414"},
      {"a surrogate pair becomes one character",
       {0xD8, 0x3D, 0xDE, 0x00, 0x00, '!'},
       1,
       L"\U0001F600!"},
      {"a lone surrogate is kept", {0xD8, 0x3D, 0x00, 'x'}, 1, std::wstring{wchar_t(0xD83D), L'x'}},
      {"0xFDFD ends the name, zeros follow",
       {0x00, 'A', 0xFD, 0xFD, 0x00, 'B'},
       1,
       std::wstring{L'A', 0, 0}},
      {"a surrogate before the end stays alone",
       {0xD8, 0x3D, 0xFD, 0xFD},
       1,
       std::wstring{wchar_t(0xD83D), 0}},
      {"an odd trailing byte is dropped", {0x00, 'A', 0x00}, 1, L"A"},
      {"a name held by the buffer", {'a', 'b'}, 2, L""},
      {"an empty copy", {'a'}, 3, L""},
  };
  for (const Case& c : cases) {
    BytesNameBuffer buffer(c.bytes, c.encoding);
    EXPECT_EQ(udf::NameBufferToWideString(&buffer), c.expected) << c.name;
    // Rows with an empty result must still give the prefix.
    EXPECT_EQ(udf::NameBufferToWideString(L"FID: ", &buffer), L"FID: " + c.expected) << c.name;
  }
}

}  // namespace
