#pragma once
#include <cstdint>
#include <stdexcept>

// Carries a UDF generator error code up to the prepare, which turns it into a return code.
class udf_exception : public std::runtime_error {
 public:
  explicit udf_exception(int32_t code);
  udf_exception(const udf_exception&) = default;

  int32_t GetCode() const { return m_code; }

 private:
  int32_t m_code;
};

// Adds a CTeskerError of the code to the calling thread's list, then throws the code.
[[noreturn]] void RaiseTeskerError(const wchar_t* sourceFile, int32_t line, int32_t code);
