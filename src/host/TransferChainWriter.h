#pragma once
#include "host/DirectFileCopies.h"
#include "host/ImageOutput.h"
#include <cstdint>
#include <memory>
#include <string>

class CGenerator;
class CTransferItem;
class ImageWriterThread;
class ProgressBar;

// Pulls the image through the generator's chain of transfer items into the image file: item 0,
// then each item's next one; for each, start, read windows until its production ends, end. An
// item with a fixed start is written at its start block (what lies between stays a hole), every
// other item right after the one before. An item that delivers less or more than its track record
// announced fails the image.
class TransferChainWriter {
 public:
  // A window moves straight from the worker into the file. 256 KiB windows are filled quickly
  // enough that the threads mostly hand them over while the other still waits awake, and they are
  // still in the cache when written; measured over many small files, 1 MiB windows were slower
  // and 64 KiB ones cost much more spinning. Eight of them let the reads run ahead of the writes.
  static constexpr uint32_t kWindowBytes = 1u << 18;
  static constexpr uint32_t kWindowCount = 8;
  // While the data of a large file is copied from its source, its windows hold nothing: only the
  // hand-over of each window to the writer costs, so they are made this much larger. The memory
  // of a window is touched only where the generator writes bytes of its own.
  static constexpr uint32_t kCopyWindowBytes = 1u << 22;

  TransferChainWriter(ImageOutput image, uint32_t blockSize);
  ~TransferChainWriter();

  // The bytes the chain announces, for the progress bar.
  static uint64_t ChainBytes(CGenerator& generator, uint32_t blockSize);

  // Where the files beneath the source folder note the reads that the image can copy from them;
  // null when the output cannot copy.
  DirectFileCopies* DirectCopies() { return m_image.CanCopy() ? &m_copies : nullptr; }

  // False with Problem() set when the image is not complete. The bar may be null.
  bool Write(CGenerator& generator, ProgressBar* bar);
  uint64_t ImageSize() const { return m_imageSize; }
  uint64_t BytesWritten() const { return m_written; }
  const std::string& Problem() const { return m_problem; }

 private:
  bool WriteItem(CTransferItem& item, ProgressBar* bar);
  // Reads until production ends; false on a write failure or an interruption.
  bool ReadItem(CTransferItem& item, uint64_t position, uint64_t* received, ProgressBar* bar);
  bool Fail(std::string problem);

  ImageOutput m_image;
  uint32_t m_blockSize;
  DirectFileCopies m_copies;
  std::unique_ptr<ImageWriterThread> m_writer;
  // The last window ended inside a file's copied data: the next one most likely holds more.
  bool m_copying = false;
  uint64_t m_imageSize = 0;
  uint64_t m_written = 0;
  std::string m_problem;
};
