#include "portable/IPortableFileErrorSink.h"

namespace {

IPortableFileErrorSink* g_sink = nullptr;

}  // namespace

void SetPortableFileErrorSink(IPortableFileErrorSink* sink) { g_sink = sink; }

IPortableFileErrorSink* GetPortableFileErrorSink() { return g_sink; }
