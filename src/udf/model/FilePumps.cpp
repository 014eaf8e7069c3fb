/*
 * Moves file data to a receiver, or from memory to a file, in bounded pieces. PumpFileRange
 * positions the file and passes on to PumpFileToReceiver, which chooses between a buffer of its
 * own and memory lent by the receiver. Both ways fill their pieces through one PieceReader, whose
 * remembered failure decides the final result even when the receiver took every byte.
 */
#include "udf/model/FilePumps.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "portable/PFile.h"
#include "udf/model/FileDataError.h"
#include "udf/model/IDataReceiver.h"
#include "udf/model/ILendingReceiver.h"

namespace udf {

namespace {

constexpr int64_t kPumpPiece = 65536;
constexpr int64_t kLargestPFileTransfer = 0xFFFFFFFF;

// Fills pieces from the file; after the first failed or short read it makes no more reads and
// fills with zeros, remembering what went wrong.
class PieceReader {
 public:
  explicit PieceReader(PFile* file) : m_file(file) {}

  void Fill(void* piece, uint32_t length) {
    uint32_t got = 0;
    if (!m_failed) {
      const uint32_t error = m_file->Read(piece, length, &got);
      // Keeps the count within the piece, so that the zero fill below starts inside it.
      got = std::min(got, length);
      if (error != 0 || got != length) {
        m_failed = true;
        // A short read can come with error 0, so the file's last error is recorded instead.
        m_error = error != 0 ? error : m_file->GetLastError();
      }
    }
    // Keeps the bytes that did arrive: 300 read of 1000 leaves 700 zeros. After a failure got
    // stays 0 and the whole piece is cleared.
    if (got < length) std::memset(static_cast<unsigned char*>(piece) + got, 0, length - got);
  }

  bool Failed() const { return m_failed; }
  uint32_t GetError() const { return m_error; }

 private:
  PFile* m_file;
  bool m_failed = false;
  uint32_t m_error = 0;
};

bool PumpThroughBuffer(PieceReader& reader, int64_t count, IDataReceiver& receiver) {
  // Small ranges get a buffer of their own size; 100000 bytes go out as 65536 and then 34464.
  const int64_t bufferSize = std::min(count, kPumpPiece);
  auto buffer = std::make_unique_for_overwrite<unsigned char[]>(static_cast<size_t>(bufferSize));
  for (int64_t remaining = count; remaining > 0;) {
    const auto piece = static_cast<uint32_t>(std::min(bufferSize, remaining));
    reader.Fill(buffer.get(), piece);
    if (!receiver.Receive(buffer.get(), piece)) return false;
    remaining -= piece;
  }
  return true;
}

// Saves the copy from a buffer of our own into the receiver's memory.
bool PumpIntoLentSpace(PieceReader& reader, int64_t count, ILendingReceiver& receiver) {
  for (int64_t remaining = count; remaining > 0;) {
    void* space = nullptr;
    uint32_t room = 0;
    if (!receiver.LendSpace(&space, &room)) return false;
    const auto piece = static_cast<uint32_t>(std::min<int64_t>(room, remaining));
    if (piece > 0) reader.Fill(space, piece);
    // Space lent successfully is handed back with the number of bytes filled, even when that is 0.
    receiver.TakeBackSpace(piece);
    remaining -= piece;
  }
  return true;
}

}  // namespace

bool PumpFileToReceiver(PFile* file, int64_t count, IDataReceiver* receiver) {
  // Tested before the pointers, so an empty range succeeds even without a file or receiver.
  if (count == 0) return true;
  if (!file || !receiver || count < 0) return false;
  PieceReader reader(file);
  auto* lending = dynamic_cast<ILendingReceiver*>(receiver);
  const bool passed = lending ? PumpIntoLentSpace(reader, count, *lending)
                              : PumpThroughBuffer(reader, count, *receiver);
  // The zeros kept every later offset, but they are not the file's data: the image is bad.
  if (reader.Failed()) AddFileDataError(reader.GetError(), GetPFilePath(file));
  return passed && !reader.Failed();
}

bool PumpFileRange(PFile* file, int64_t from, int64_t to, IDataReceiver* receiver) {
  if (!file || from < 0 || to < from) return false;
  if (const uint32_t error = file->Seek(kSeekBegin, from)) {
    AddFileDataError(error, GetPFilePath(file));
    return false;
  }
  // Reading starts at the position just set, so nothing may move the file in between.
  return PumpFileToReceiver(file, to - from, receiver);
}

bool WritePFileAll(PFile* file, const void* data, int64_t length) {
  if (length <= 0) return true;
  if (!file || !data) return false;
  const auto* next = static_cast<const unsigned char*>(data);
  for (int64_t remaining = length; remaining > 0;) {
    // A single write takes a 32-bit length, so 5 GiB goes as 4294967295 bytes and then 1073741825.
    const auto piece = static_cast<uint32_t>(std::min(remaining, kLargestPFileTransfer));
    uint32_t written = 0;
    if (file->Write(next, piece, &written) != 0 || written != piece) return false;
    next += piece;
    remaining -= piece;
  }
  return true;
}

std::wstring GetPFilePath(PFile* file) {
  const wchar_t* path = file ? file->GetPath() : nullptr;
  return path ? std::wstring(path) : std::wstring();
}

}  // namespace udf
