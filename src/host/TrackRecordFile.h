#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/CSimulatedTracks.h"

// A drive keeps the tracks of a BD-R in the disc's own management area, outside the sectors of
// the file system; an image file holds only those sectors. Where a track ends, and how far its
// written part reaches behind the last file, cannot be told from the sectors (an ECC block's tail
// of zeros and an unwritten block look the same), so the tracks are kept beside the image in
// IMAGE.tracks, as text. The record names the image's state by a fingerprint of the sectors that
// every session writes again, so that a record that belongs to another image, or to this image
// before a later session, is refused rather than believed.
struct TrackRecord {
  std::string medium;
  uint64_t capacity = 0;
  uint32_t fingerprint = 0;
  std::vector<CSimulatedTracks::Track> tracks;
};

// Where the record of the image's tracks lives.
std::string TrackRecordPath(const std::string& imagePath);

std::string FormatTrackRecord(const TrackRecord& record);
// Empty when the text is a whole, consistent record: its tracks follow each other from block 0
// to the capacity, and each next writable block lies within its track. Otherwise what is wrong with it, naming the line.
std::string ParseTrackRecord(const std::string& text, TrackRecord* record);

// Empty on success, else the problem. Writing replaces the record as a whole: a reader finds the
// old one or the new one, never a part.
std::string ReadTrackRecord(const std::string& path, TrackRecord* record);
std::string WriteTrackRecord(const std::string& path, const TrackRecord& record);

// A CRC-32 of the sectors by which each session leads to itself: the multisession sectors 15 and
// 16, the anchor at 256, the last sector's anchor and the volume descriptors it names. False when
// the image cannot be read there.
bool ImageFingerprint(int descriptor, uint64_t blocks, uint32_t* fingerprint);
bool ImageFingerprint(const std::string& imagePath, uint64_t blocks, uint32_t* fingerprint);
