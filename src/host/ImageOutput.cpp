/*
 * Binds the three callbacks of an output to one temporary image file, captured by reference, so
 * none may be called after it is destroyed.
 */
#include "host/ImageOutput.h"

#include "host/TemporaryImageFile.h"

ImageOutput::ImageOutput(TemporaryImageFile& file)
    : m_write([&file](const void* data, size_t length, uint64_t offset) { return file.WriteAt(data, length, offset); }),
      m_error([&file] { return file.Error(); }),
      m_copy([&file](int source, uint64_t sourceOffset, size_t length, uint64_t offset) {
        return file.CopyAt(source, sourceOffset, length, offset);
      }) {}
