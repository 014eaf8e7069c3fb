/*
 * Pulls each transfer item's bytes window by window and hands the windows to a writer thread,
 * which puts them at absolute positions of the image. Write walks the chain, WriteItem brackets
 * one item between Start and End, and ReadItem moves its data. They share m_imageSize, the
 * furthest end reached so far, which is where an item without a fixed start begins. The outcome of
 * the writing thread is collected by Drain after the last item, and a failure leaves its text in
 * m_problem.
 */
#include "host/TransferChainWriter.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "host/ErrorListText.h"
#include "host/ImageWriterThread.h"
#include "host/Interruption.h"
#include "host/ProgressBar.h"
#include "host/TemporaryImageFile.h"
#include "udfgen/CGenerator.h"
#include "udfgen/CTransferItem.h"

namespace {

// The lengths count from index 1, so the sum skips index 0 and stops at the array's last index
// even if LengthCount is larger. Lengths 10 and 5 with 2048-byte blocks give 30720 bytes.
uint64_t AnnouncedBytes(CTransferItem& item, uint32_t blockSize) {
  TrackInfoRecord record;
  InitTrackInfoRecord(&record);
  if (item.GetTrackInfo(&record) != 0) return 0;
  uint64_t blocks = 0;
  const uint32_t count = std::min<uint32_t>(record.LengthCount, std::size(record.Lengths) - 1);
  for (uint32_t index = 1; index <= count; ++index) blocks += record.Lengths[index];
  return blocks * blockSize;
}

std::string ItemName(CTransferItem& item) {
  const wchar_t* name = item.GetName();
  return name && *name ? "'" + ToUtf8(name) + "'" : "a transfer item";
}

}  // namespace

TransferChainWriter::TransferChainWriter(ImageOutput image, uint32_t blockSize)
    : m_image(std::move(image)),
      m_blockSize(blockSize),
      m_writer(std::make_unique<ImageWriterThread>(m_image, m_image.CanCopy() ? kCopyWindowBytes : kWindowBytes,
                                                   kWindowCount)) {}

TransferChainWriter::~TransferChainWriter() = default;

uint64_t TransferChainWriter::ChainBytes(CGenerator& generator, uint32_t blockSize) {
  uint64_t bytes = 0;
  for (CTransferItem* item = generator.GetTransferItem(0); item; item = item->GetNextItem()) {
    bytes += AnnouncedBytes(*item, blockSize);
  }
  return bytes;
}

bool TransferChainWriter::Write(CGenerator& generator, ProgressBar* bar) {
  CTransferItem* item = generator.GetTransferItem(0);
  if (!item) return Fail("the generator gave no transfer item to read");
  for (; item; item = item->GetNextItem()) {
    if (!WriteItem(*item, bar)) return false;
  }
  if (!m_writer->Drain()) {
    if (!m_writer->SourceProblem().empty()) return Fail(m_writer->SourceProblem());
    return Fail("cannot write the image: " + std::string(std::strerror(m_image.LastError())));
  }
  return true;
}

bool TransferChainWriter::WriteItem(CTransferItem& item, ProgressBar* bar) {
  const uint64_t announced = AnnouncedBytes(item, m_blockSize);
  // With 2048-byte blocks, a fixed start of 16 means byte 32768.
  const uint64_t position = item.HasFixedStart() ? uint64_t{item.GetStartAddress()} * m_blockSize : m_imageSize;
  if (item.Start() != 0) return Fail("the generator could not start " + ItemName(item));
  uint64_t received = 0;
  const bool read = ReadItem(item, position, &received, bar);
  // End follows every successful Start, also when the read failed, so the result is looked at only
  // afterwards.
  item.End();
  if (!read) return false;
  if (received != announced) {
    return Fail("the generator delivered " + std::to_string(received) + " of the " + std::to_string(announced) +
                " bytes of " + ItemName(item));
  }
  return true;
}

bool TransferChainWriter::ReadItem(CTransferItem& item, uint64_t position, uint64_t* received, ProgressBar* bar) {
  for (;;) {
    if (InterruptSignal() != 0) return Fail("interrupted");
    unsigned char* window = m_writer->TakeWindow();
    // The size is a guess from the previous window. The larger one fits because m_copying is set
    // only for an output that can copy, whose windows were made with kCopyWindowBytes.
    const uint32_t length = m_copying ? kCopyWindowBytes : kWindowBytes;
    uint32_t count = 0;
    if (m_image.CanCopy()) m_copies.Lend(window, length);
    const bool filled = item.Read(window, length, &count) == 0 && count > 0;
    std::vector<DirectFileCopies::Copy> copies = m_image.CanCopy() ? m_copies.TakeBack(filled ? count : 0)
                                                                   : std::vector<DirectFileCopies::Copy>();
    // A copy at window offset 4096 with length 258048 reaches the end of a 262144-byte window, so
    // the next window is a large one.
    m_copying = !copies.empty() && copies.back().windowOffset + copies.back().length == length;
    if (!filled) {
      // A failed read ends the item just as the end of production does; WriteItem's comparison
      // with the announced bytes finds a shortfall.
      m_writer->GiveBack(window);
      return true;
    }
    m_writer->Submit(window, count, position + *received, std::move(copies));
    *received += count;
    m_written += count;
    // An item with a fixed start may lie before data already written, so the size must not shrink
    // to its end.
    m_imageSize = std::max(m_imageSize, position + *received);
    if (bar) bar->Update(m_written);
    // A window that production left part-filled is its last one.
    if (count < length) return true;
  }
}

bool TransferChainWriter::Fail(std::string problem) {
  m_problem = std::move(problem);
  return false;
}
