/*
 * Converts the track list of an image to and from a line-based text, stores that text in a file
 * beside the image, and computes the checksum that ties the two together. Reading goes from
 * ReadTrackRecord through ParseTrackRecord to ParseTrack, and the caller's record is assigned only
 * once the whole text has passed. Writing formats the record, syncs it under a second name and
 * renames it into place. The functions that return a string use an empty one for success.
 * ImageFingerprint works on the image alone; nothing here compares its result with the stored
 * value.
 */
#include "host/TrackRecordFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <boost/crc.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "host/WriteAllAt.h"

namespace {

constexpr const char* kHeader = "udfgen tracks 1";
constexpr uint64_t kSector = 2048;
constexpr uint64_t kFingerprintSectors[] = {15, 16, 256};
// The volume descriptor sequence that the last sector's anchor names.
constexpr uint64_t kSequenceSectors = 16;
// No BD holds more tracks than this; a longer list is not a record of ours.
constexpr size_t kMostTracks = 7927;
// A record of that many tracks stays far below this.
constexpr std::streamsize kLongestRecord = 1 << 20;

std::string AtLine(int line, const std::string& problem) {
  return "line " + std::to_string(line) + ": " + problem;
}

// Digits only, so a sign is refused rather than wrapped by stoull. At most 19 digits are taken:
// the largest such number, 9999999999999999999, still fits 64 bits, so stoull cannot throw.
bool ReadNumber(std::istringstream& words, uint64_t* value) {
  std::string word;
  if (!(words >> word) || word.empty() || word.find_first_not_of("0123456789") != std::string::npos ||
      word.size() > 19)
    return false;
  *value = std::stoull(word);
  return true;
}

// Consumes a word if there is one, so it belongs after the last field. Trailing blanks, a carriage
// return included, do not count as a word.
bool AtEnd(std::istringstream& words) {
  std::string rest;
  return !(words >> rest);
}

std::string ParseTrack(std::istringstream& words, uint64_t expectedStart, uint64_t capacity,
                       CSimulatedTracks::Track* track) {
  uint64_t start = 0, length = 0, nextWritable = 0;
  std::string state;
  if (!ReadNumber(words, &start) || !ReadNumber(words, &length) || !ReadNumber(words, &nextWritable) ||
      !(words >> state) || !AtEnd(words))
    return "a track is 'track START LENGTH NEXT-WRITABLE open|closed'";
  if (state != "open" && state != "closed") return "a track is open or closed, not '" + state + "'";
  // This check must precede the next: expectedStart is 0 or the end of an accepted track, hence
  // never above capacity, so capacity - start cannot wrap. With capacity 1000 and start 600, a
  // length of 400 passes and 401 is refused.
  if (start != expectedStart) return "the track starts at " + std::to_string(start) + ", not where the one before ends (" + std::to_string(expectedStart) + ")";
  if (length == 0 || length > capacity - start) return "the track reaches beyond the medium's capacity";
  const bool open = state == "open";
  // The end itself is allowed and means a full track: start 600 and length 400 accept 600 to 1000.
  if (nextWritable < start || nextWritable > start + length)
    return "the next writable block lies outside the track";
  *track = {static_cast<uint32_t>(start), static_cast<uint32_t>(length), static_cast<uint32_t>(nextWritable), open};
  return "";
}

}  // namespace

std::string TrackRecordPath(const std::string& imagePath) { return imagePath + ".tracks"; }

std::string FormatTrackRecord(const TrackRecord& record) {
  std::ostringstream text;
  // Eight digits and the terminator. The zero padding matters because the parser insists on eight
  // digits: 0xab is written as 000000ab.
  char fingerprint[9];
  std::snprintf(fingerprint, sizeof fingerprint, "%08x", record.fingerprint);
  text << kHeader << "\nmedium " << record.medium << "\ncapacity " << record.capacity << "\nfingerprint "
       << fingerprint << "\n";
  for (const CSimulatedTracks::Track& track : record.tracks) {
    text << "track " << track.start << " " << track.length << " " << track.nextWritable << " "
         << (track.open ? "open" : "closed") << "\n";
  }
  return text.str();
}

std::string ParseTrackRecord(const std::string& text, TrackRecord* record) {
  std::istringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line != kHeader) return "not a record of tracks made by udfgen";
  TrackRecord parsed;
  bool haveMedium = false, haveCapacity = false, haveFingerprint = false;
  uint64_t nextStart = 0;
  for (int number = 2; std::getline(lines, line); ++number) {
    std::istringstream words(line);
    std::string key;
    if (!(words >> key)) return AtLine(number, "an empty line");
    // A key seen before fails its have-flag test and falls through to the "unexpected" branch, as
    // does a track ahead of the capacity it is checked against.
    if (key == "medium" && !haveMedium) {
      if (!(words >> parsed.medium) || !AtEnd(words)) return AtLine(number, "'medium NAME'");
      haveMedium = true;
    } else if (key == "capacity" && !haveCapacity) {
      if (!ReadNumber(words, &parsed.capacity) || !AtEnd(words) || parsed.capacity == 0 ||
          parsed.capacity > UINT32_MAX)
        return AtLine(number, "'capacity BLOCKS', at most 4294967295 blocks");
      haveCapacity = true;
    } else if (key == "fingerprint" && !haveFingerprint) {
      std::string hex;
      if (!(words >> hex) || hex.size() != 8 || hex.find_first_not_of("0123456789abcdef") != std::string::npos ||
          !AtEnd(words))
        return AtLine(number, "'fingerprint' and eight hexadecimal digits");
      parsed.fingerprint = static_cast<uint32_t>(std::stoul(hex, nullptr, 16));
      haveFingerprint = true;
    } else if (key == "track" && haveCapacity) {
      if (parsed.tracks.size() == kMostTracks) return AtLine(number, "more tracks than a disc holds");
      CSimulatedTracks::Track track{};
      if (std::string problem = ParseTrack(words, nextStart, parsed.capacity, &track); !problem.empty())
        return AtLine(number, problem);
      parsed.tracks.push_back(track);
      nextStart = uint64_t{track.start} + track.length;
    } else {
      return AtLine(number, "unexpected '" + key + "'");
    }
  }
  // haveCapacity needs no test here: tracks are taken only after the capacity, so a non-empty list
  // implies it.
  if (!haveMedium || !haveFingerprint || parsed.tracks.empty()) return "the record is cut short";
  // ParseTrack rules out gaps and overlaps, and this rules out a missing tail: with capacity 1000,
  // tracks 0+600 and 600+400 pass, while 0+600 alone is refused.
  if (nextStart != parsed.capacity) return "the tracks end at " + std::to_string(nextStart) + ", not at the capacity";
  *record = std::move(parsed);
  return "";
}

std::string ReadTrackRecord(const std::string& path, TrackRecord* record) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::string("cannot read ") + path + ": " + std::strerror(errno);
  std::string text(static_cast<size_t>(kLongestRecord), '\0');
  in.read(text.data(), kLongestRecord);
  text.resize(static_cast<size_t>(in.gcount()));
  // A full buffer cannot tell whether more follows, so a file of exactly this length is refused
  // too.
  if (in.gcount() == kLongestRecord) return path + ": longer than a record of tracks";
  if (std::string problem = ParseTrackRecord(text, record); !problem.empty()) return path + ": " + problem;
  return "";
}

std::string WriteTrackRecord(const std::string& path, const TrackRecord& record) {
  const std::string text = FormatTrackRecord(record);
  const std::string temporary = path + ".new";
  const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (descriptor < 0) return std::string("cannot write ") + temporary + ": " + std::strerror(errno);
  // The data is synced before the rename; otherwise a crash could leave the record's name on a
  // file whose contents never reached the disk.
  const bool written = WriteAllAt(descriptor, text.data(), text.size(), 0) && fsync(descriptor) == 0;
  // Saved at once because close may overwrite errno. Below, errno is fresh only if the write
  // succeeded and the rename failed.
  const int error = errno;
  close(descriptor);
  if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    const int failure = written ? errno : error;
    std::remove(temporary.c_str());
    return std::string("cannot write ") + path + ": " + std::strerror(failure);
  }
  return "";
}

// The order in which sectors enter the CRC is part of the result, so changing it makes stored
// fingerprints stop matching. The output is set only on success.
bool ImageFingerprint(int descriptor, uint64_t blocks, uint32_t* fingerprint) {
  boost::crc_32_type crc;
  unsigned char sector[kSector];
  auto read = [&](uint64_t block) {
    size_t done = 0;
    while (done < kSector) {
      const ssize_t got = pread(descriptor, sector + done, kSector - done, static_cast<off_t>(block * kSector + done));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      done += static_cast<size_t>(got);
    }
    return true;
  };
  auto add = [&](uint64_t block) {
    // A block past the end is skipped without failing: an image of 200 blocks contributes 15, 16
    // and 199, but not 256.
    if (block >= blocks) return true;
    if (!read(block)) return false;
    crc.process_bytes(sector, kSector);
    return true;
  };
  // Without this, blocks - 1 would wrap.
  if (blocks == 0) return false;
  for (uint64_t block : kFingerprintSectors) {
    if (!add(block)) return false;
  }
  // Must be the last read before the sequence is located: sector is shared by all reads, and bytes
  // 20 to 23 of this one give the sequence's first block, low byte first. Bytes 20 01 00 00 in hex
  // mean block 288.
  if (!add(blocks - 1)) return false;
  // The anchors alone are alike in every first session of a medium; the volume descriptors they
  // lead to carry the volume's identity and its recording time.
  const uint64_t sequence = uint64_t{sector[20]} | uint64_t{sector[21]} << 8 | uint64_t{sector[22]} << 16 |
                            uint64_t{sector[23]} << 24;
  for (uint64_t block = sequence; block < sequence + kSequenceSectors; ++block) {
    if (!add(block)) return false;
  }
  *fingerprint = crc.checksum();
  return true;
}

bool ImageFingerprint(const std::string& imagePath, uint64_t blocks, uint32_t* fingerprint) {
  const int descriptor = open(imagePath.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return false;
  const bool read = ImageFingerprint(descriptor, blocks, fingerprint);
  close(descriptor);
  return read;
}
