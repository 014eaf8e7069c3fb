#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class CHostFileItem;
class SourceRoot;

// Opens, reads and closes the small files of the data list on worker threads, ahead of the
// generator, which reads them in the same order on its one producer thread: for a folder of many
// small files those system calls, not the image, are what the transfer waits for. Only a bounded
// stretch of files after the one the generator last took is held. Whatever the read-ahead cannot
// answer for (a large file, one not reached or already passed, one that failed or changed size)
// is read the ordinary way, so every error is the one the ordinary open gives.
class FileReadAhead {
 public:
  struct Limits {
    // Files larger than this, by the size the walk found, are left to the ordinary path.
    uint64_t largestFile = 256 * 1024;
    // At most this many files and this many bytes are held after the file last taken.
    uint64_t filesAhead = 256;
    uint64_t bytesAhead = 16 * 1024 * 1024;
    // Where the source files have left the page cache, each worker waits for the disc one file at
    // a time, and only more of them keep more reads in flight: over a million small files half
    // read from the disc, six took a fifth less time than three; with every file cached the
    // extra ones mostly sleep, and took no measurable time.
    unsigned workers = 6;
  };

  // Starts reading at firstFile and registers with the root, whose files then take their data
  // from here first; the items must not change while it runs.
  FileReadAhead(SourceRoot& root, const CHostFileItem* firstFile, const Limits& limits);
  FileReadAhead(SourceRoot& root, const CHostFileItem* firstFile) : FileReadAhead(root, firstFile, Limits()) {}
  FileReadAhead(const FileReadAhead&) = delete;
  FileReadAhead& operator=(const FileReadAhead&) = delete;
  // Stops the workers after the file each is reading and waits for them.
  ~FileReadAhead();

  // The whole content of the file, as it was when a worker opened it, or nullopt when the file
  // must be opened the ordinary way. Everything held for files before it is dropped; a file
  // beyond what the workers reached moves them on to the file after it.
  std::optional<std::vector<unsigned char>> Take(const CHostFileItem& file);

  // Blocks until the workers have read every file the bounds let them read, so that a test can
  // tell which files were read before it changed them.
  void AwaitIdle();

 private:
  enum class State { kQueued, kReading, kRead, kLeftToOrdinaryPath };
  struct Slot {
    const CHostFileItem* file;
    // The bytes counted against the bound: the walk size of a file that will be read.
    uint64_t reserved;
    State state;
    std::vector<unsigned char> content;
  };

  void StartWorkers();
  void Work();
  // Adds the files after the window while the bounds allow.
  void Refill();
  bool CanRefill() const;
  bool RunningLow();
  bool IsSmall(const CHostFileItem& file) const;
  // The next file for a worker, or null.
  Slot* NextToRead();
  Slot* SlotAt(uint64_t index);
  void Finish(uint64_t index, std::optional<std::vector<unsigned char>> content);
  void DropBefore(uint64_t index);
  void MoveOnAfter(const CHostFileItem& file);
  bool Idle();

  SourceRoot& m_root;
  const Limits m_limits;
  std::mutex m_mutex;
  // Wakes the workers: there is room or a file to read, or they are to stop.
  std::condition_variable m_work;
  // Wakes whoever waits for a worker to finish a file.
  std::condition_variable m_finished;
  // The files from m_windowStart on, in data-list order; m_next follows the last of them.
  std::deque<Slot> m_window;
  uint64_t m_windowStart;
  const CHostFileItem* m_next;
  // The first file no worker took yet, unless the window has moved past it since.
  uint64_t m_nextToRead;
  uint64_t m_reservedBytes = 0;
  unsigned m_reading = 0;
  unsigned m_sleeping = 0;
  bool m_stopping = false;
  std::vector<std::thread> m_workers;
};
