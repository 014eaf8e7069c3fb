#pragma once
#include <cstdint>

// An observer of the disk files' failed system calls, for hosts that log them. Nothing in the
// generator attaches one, so by default failures are only returned.
class IPortableFileErrorSink {
 public:
  virtual ~IPortableFileErrorSink() = default;
  virtual void Report(const wchar_t* sourceFileName, int line, uint32_t systemError,
                      const wchar_t* path) = 0;
};

// The one process-wide sink (null at start), handed to each disk file that a portable file
// creates from then on. It is read without a lock: set it before files are created.
void SetPortableFileErrorSink(IPortableFileErrorSink* sink);
IPortableFileErrorSink* GetPortableFileErrorSink();
