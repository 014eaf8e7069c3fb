/*
 * Builds the Rock Ridge entries of a directory record and writes them behind the record's own
 * fields. The constructors make the entries in the order they are to be read, and Emit copies them
 * from m_entries into the record. Entries that do not fit go to the directory's continuation area,
 * with a CE entry in the record pointing there. Order therefore matters twice: it is the order a
 * reader sees, and the later entries are the ones moved out.
 */
#include "iso9660/GenRockRidgeInfo.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "iso9660/IRockRidgeAttributes.h"
#include "iso9660/IsoFieldEncoders.h"

namespace {

// A 4-byte header and three 8-byte both-endian numbers: 4 + 3 * 8 = 28.
constexpr uint32_t kCeLength = 28;
constexpr uint32_t kMostRecordLength = 255;

// The length covers the whole entry, header included, and is stored in one byte, so callers keep
// it at 255 or less. Bytes after the header start as zero.
GenRockRidgeInfo::Entry Header(char first, char second, uint32_t length) {
  GenRockRidgeInfo::Entry entry(length, 0);
  entry[0] = static_cast<uint8_t>(first);
  entry[1] = static_cast<uint8_t>(second);
  entry[2] = static_cast<uint8_t>(length);
  entry[3] = 1;
  return entry;
}

std::string Utf8(const wchar_t* text) {
  std::string bytes;
  if (!text) return bytes;
  for (const wchar_t* unit = text; *unit; ++unit) {
    auto code = static_cast<uint32_t>(*unit);
    if (code < 0x80) {
      bytes.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      // U+00E9, for example, becomes C3 A9: 0xE9 >> 6 is 3, and the low six bits are 0x29.
      bytes.push_back(static_cast<char>(0xC0 | (code >> 6)));
      bytes.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      bytes.push_back(static_cast<char>(0xE0 | (code >> 12)));
      bytes.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      bytes.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      bytes.push_back(static_cast<char>(0xF0 | (code >> 18)));
      bytes.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      bytes.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      bytes.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  return bytes;
}

}  // namespace

GenRockRidgeInfo::Entry GenRockRidgeInfo::MakeSP(uint8_t skip) {
  Entry entry = Header('S', 'P', 7);
  entry[4] = 0xBE;
  entry[5] = 0xEF;
  entry[6] = skip;
  return entry;
}

// The entry takes 8 + 10 + 85 + 134 = 237 bytes. That fits the length byte but rarely a record, so
// it usually ends up in the continuation area.
GenRockRidgeInfo::Entry GenRockRidgeInfo::MakeER() {
  static const char kIdentifier[] = "RRIP_1991A";
  static const char kDescriptor[] = "THE ROCK RIDGE INTERCHANGE PROTOCOL PROVIDES SUPPORT FOR POSIX FILE SYSTEM SEMANTICS.";
  static const char kSource[] =
      "PLEASE CONTACT DISC PUBLISHER FOR SPECIFICATION SOURCE. SEE PUBLISHER IDENTIFIER IN PRIMARY VOLUME DESCRIPTOR "
      "FOR CONTACT INFORMATION.";
  const uint32_t identifier = sizeof kIdentifier - 1, descriptor = sizeof kDescriptor - 1, source = sizeof kSource - 1;
  Entry entry = Header('E', 'R', 8 + identifier + descriptor + source);
  entry[4] = static_cast<uint8_t>(identifier);
  entry[5] = static_cast<uint8_t>(descriptor);
  entry[6] = static_cast<uint8_t>(source);
  entry[7] = 1;
  std::memcpy(&entry[8], kIdentifier, identifier);
  std::memcpy(&entry[8 + identifier], kDescriptor, descriptor);
  std::memcpy(&entry[8 + identifier + descriptor], kSource, source);
  return entry;
}

// Each number is stored in both byte orders and takes 8 bytes: 4 + 4 * 8 = 36.
GenRockRidgeInfo::Entry GenRockRidgeInfo::MakePX(uint32_t mode, uint32_t links, uint32_t user, uint32_t group) {
  Entry entry = Header('P', 'X', 36);
  PutBothEndian32(&entry[4], mode);
  PutBothEndian32(&entry[12], links);
  PutBothEndian32(&entry[20], user);
  PutBothEndian32(&entry[28], group);
  return entry;
}

GenRockRidgeInfo::Entry GenRockRidgeInfo::MakeCE(uint32_t sector, uint32_t offset, uint32_t length) {
  Entry entry = Header('C', 'E', kCeLength);
  PutBothEndian32(&entry[4], sector);
  PutBothEndian32(&entry[12], offset);
  PutBothEndian32(&entry[20], length);
  return entry;
}

GenRockRidgeInfo::Entry GenRockRidgeInfo::MakePD(uint8_t length) { return Header('P', 'D', length); }

// Returns the record's new length, or 0 on failure. With entriesOffset 34 and specialMode 0 the
// room is 220: SP (7) and PX (36) stay, ER (237) moves out, CE adds 28, and 105 is padded to 106.
// The reserved place is kept, so a later call only picks up the directory's new sector. Such a
// call needs the same offset and mode, or the rest would no longer match the reservation.
uint32_t GenRockRidgeInfo::Emit(uint8_t* record, uint32_t entriesOffset, uint8_t specialMode,
                                CRockRidgeContinuation* holder) {
  const int64_t room = std::max<int64_t>(0, 254 - int64_t{specialMode} - entriesOffset);
  uint32_t written = 0;
  size_t index = 0;
  for (; index < m_entries.size(); ++index) {
    const auto length = static_cast<uint32_t>(m_entries[index].size());
    const bool last = index + 1 == m_entries.size();
    // The last entry may use the room a CE entry would have needed.
    if (written + length + (last ? 0 : kCeLength) > room) break;
    std::memcpy(record + entriesOffset + written, m_entries[index].data(), length);
    written += length;
  }
  if (index < m_entries.size()) {
    uint32_t rest = 0;
    for (size_t other = index; other < m_entries.size(); ++other) rest += static_cast<uint32_t>(m_entries[other].size());
    // Each entry copied so far left 28 bytes free behind it, so the CE entry lacks room only when
    // the whole room is below 28.
    if (!holder || written + kCeLength > room) return 0;
    if (!m_continuation) {
      CRockRidgeContinuation::Place place{};
      if (!holder->Reserve(rest, &place)) return 0;
      m_continuation = place;
    }
    Entry ce = MakeCE(holder->GetBlockSector(m_continuation->block), m_continuation->offset, rest);
    std::memcpy(record + entriesOffset + written, ce.data(), ce.size());
    written += kCeLength;
    uint8_t* data = holder->BlockData(m_continuation->block) + m_continuation->offset;
    for (size_t other = index; other < m_entries.size(); ++other) {
      std::memcpy(data, m_entries[other].data(), m_entries[other].size());
      data += m_entries[other].size();
    }
  }
  uint32_t length = entriesOffset + written;
  // Directory records have an even length. The room ends at 254, so padding goes from 253 to 254
  // at most, unless entriesOffset was already beyond that.
  if (length & 1) record[length++] = 0;
  return length <= kMostRecordLength ? length : 0;
}

// Octal modes: a directory with read and search for everyone, or a regular file that everyone may
// only read.
GenRockRidgeInfo_None::GenRockRidgeInfo_None(bool directory, uint32_t links) {
  Add(MakePX(directory ? 040555 : 0100444, links, 0, 0));
}

// A padding entry needs at least its 4-byte header, hence the bound of 11. With offsetBase 14, SP
// and PD take 7 bytes each and PX starts at 14.
GenRockRidgeInfo_Identifier::GenRockRidgeInfo_Identifier(uint8_t offsetBase) {
  Add(MakeSP(offsetBase));
  // Some readers skip the SP entry's length in this record too: a padding entry brings the
  // next entry to that offset, where both kinds of reader find it.
  if (offsetBase >= 7 + 4) Add(MakePD(static_cast<uint8_t>(offsetBase - 7)));
  Add(MakePX(040755, 2, 0, 0));
  Add(MakeER());
}

// The name comes first and so has the best chance of staying in the record itself.
GenRockRidgeInfo_Real::GenRockRidgeInfo_Real(IRockRidgeAttributes* source, uint32_t links, int8_t gmtOffset,
                                             bool withName) {
  if (withName) AddNames(source);
  Add(MakePX(source->GetMode(), links, source->GetUserId(), source->GetGroupId()));
  AddLink(source);
  // Device number 0 means no PN entry. Otherwise the high 32 bits go first: 0x800000001 is stored
  // as 8 and 1.
  if (uint64_t device = source->GetDeviceNumber()) {
    Entry entry = Header('P', 'N', 20);
    PutBothEndian32(&entry[4], static_cast<uint32_t>(device >> 32));
    PutBothEndian32(&entry[12], static_cast<uint32_t>(device));
    Add(std::move(entry));
  }
  AddStamps(source, gmtOffset);
  uint32_t sparse = 0;
  if (source->GetSparseValue(&sparse)) {
    Entry entry = Header('S', 'F', 12);
    PutBothEndian32(&entry[4], sparse);
    Add(std::move(entry));
  }
}

void GenRockRidgeInfo_Real::AddNames(IRockRidgeAttributes* source) {
  const std::string text = Utf8(source->GetNameText());
  const uint8_t* types = source->GetNameComponentTypes();
  if (!types) return;
  size_t position = 0;
  for (const uint8_t* type = types; *type; ++type) {
    const bool another = type[1] != 0;
    if (*type == 4) {
      // An entry holds 250 bytes of name after its 5-byte head, 255 in all. A name of 300 bytes
      // gives one full entry flagged 1 (continued) and one with the last 50. An empty name still
      // gets one entry.
      do {
        const size_t remaining = text.size() - std::min(position, text.size());
        const size_t piece = std::min<size_t>(remaining, 250);
        Entry entry = Header('N', 'M', static_cast<uint32_t>(5 + piece));
        entry[4] = (remaining > 250 || another) ? 1 : 0;
        std::memcpy(&entry[5], text.data() + position, piece);
        Add(std::move(entry));
        position += piece;
      } while (position < text.size());
      ++position;  // the separator
    } else {
      Entry entry = Header('N', 'M', 5);
      entry[4] = (*type == 1 || another) ? 2 : *type == 2 ? 4 : *type == 3 ? 32 : 0;
      Add(std::move(entry));
    }
  }
}

// Works in two passes: first each component becomes one or more records of flags, length and text,
// then the records are packed into SL entries. The list ends at type 6; without a list there is no
// link.
void GenRockRidgeInfo_Real::AddLink(IRockRidgeAttributes* source) {
  const RockRidgeLinkComponent* components = source->GetLinkComponents();
  if (!components) return;
  std::vector<std::vector<uint8_t>> records;
  for (const RockRidgeLinkComponent* component = components; component->type != 6; ++component) {
    const std::string text = component->text ? component->text : "";
    static const uint8_t kTypeFlags[] = {0, 2, 4, 8, 16, 32};
    const uint8_t typeFlag = component->type < 6 ? kTypeFlags[component->type] : 0;
    size_t position = 0;
    // At most 248 bytes of text keep a record within the 250 that one entry takes. A text of 600
    // bytes becomes 248, 248 and 104, the first two flagged 1. The loop runs once for empty text
    // too, as a component may consist of its flag alone.
    do {
      const size_t piece = std::min<size_t>(text.size() - position, 248);
      std::vector<uint8_t> record(2 + piece);
      record[0] = static_cast<uint8_t>(typeFlag | (position + piece < text.size() ? 1 : 0));
      record[1] = static_cast<uint8_t>(piece);
      std::memcpy(record.data() + 2, text.data() + position, piece);
      records.push_back(std::move(record));
      position += piece;
    } while (position < text.size());
  }
  Entry current;
  auto close = [this, &current](bool more) {
    // Header wrote length 5 before any record was added, so the real size is set only here.
    // Clearing after the move makes the emptiness tests below reliable.
    current[2] = static_cast<uint8_t>(current.size());
    current[4] = more ? 1 : 0;
    Add(std::move(current));
    current.clear();
  };
  for (const auto& record : records) {
    if (!current.empty() && current.size() - 5 + record.size() > 250) close(true);
    if (current.empty()) current = Header('S', 'L', 5);
    current.insert(current.end(), record.begin(), record.end());
  }
  if (!current.empty()) close(false);
}

// Bit 7 of the flags selects 17-byte stamps instead of 7-byte ones; the lower seven bits say which
// stamps follow. Stamps carry no tag of their own, so they must go in bit order. Seven long ones
// give 5 + 7 * 17 = 124 bytes, well within the length byte.
void GenRockRidgeInfo_Real::AddStamps(IRockRidgeAttributes* source, int8_t gmtOffset) {
  const uint8_t flags = source->GetStampFlags();
  if ((flags & 0x7F) == 0) return;
  const bool longForm = flags & 0x80;
  Entry entry = Header('T', 'F', 5);
  entry[4] = flags;
  for (int index = 0; index < 7; ++index) {
    if (!(flags & (1 << index))) continue;
    ISOCalendarTime time{};
    time.month = -1;
    if (!source->GetStamp(index, &time)) continue;
    uint8_t stamp[17] = {};
    if (longForm) {
      PutDecDateTime(stamp, time, gmtOffset);
    } else {
      PutShortDateTime(stamp, time, gmtOffset);
    }
    entry.insert(entry.end(), stamp, stamp + (longForm ? 17 : 7));
  }
  entry[2] = static_cast<uint8_t>(entry.size());
  Add(std::move(entry));
}
