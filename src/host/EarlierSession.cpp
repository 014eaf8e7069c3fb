/*
 * Reads the last UDF session of an image into an EarlierSession. The path runs from the anchor at
 * the image's end through the volume descriptors and the file set to the root's file entry, then
 * recursively down the folders. The volume descriptors must be read before any block, because they
 * give the partition start that block numbers count from. Whatever does not hold up throws
 * Unreadable, which the entry function turns into the session's problem text.
 */
#include "host/EarlierSession.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <boost/crc.hpp>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

// Sectors and logical blocks share this size; ReadSequence refuses a volume where they differ, so
// block numbers can be added to sector numbers directly.
constexpr uint64_t kSector = 2048;
constexpr uint16_t kAnchorTag = 2;
constexpr uint16_t kPartitionTag = 5;
constexpr uint16_t kLogicalVolumeTag = 6;
constexpr uint16_t kTerminatingTag = 8;
constexpr uint16_t kFileSetTag = 256;
constexpr uint16_t kIdentifierTag = 257;
constexpr uint16_t kFileEntryTag = 261;
constexpr uint16_t kExtendedFileEntryTag = 266;
constexpr uint8_t kDirectoryFileType = 4;
constexpr uint8_t kDeletedIdentifier = 4;
constexpr uint8_t kParentIdentifier = 8;
// Directories nest no deeper than the generator builds them.
constexpr int kDeepestFolder = 1024;
// A volume descriptor sequence is 16 sectors in images of this program; more is not read.
constexpr uint32_t kLongestSequence = 64;

// Why the image cannot be continued; caught where the session is read.
struct Unreadable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// UDF stores numbers with the low byte first; assembling them from bytes works at any alignment
// and in any host byte order.
uint16_t Le16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }
uint32_t Le32(const uint8_t* bytes) { return Le16(bytes) | uint32_t{Le16(bytes + 2)} << 16; }
uint64_t Le64(const uint8_t* bytes) { return Le32(bytes) | uint64_t{Le32(bytes + 4)} << 32; }

// Owns the open descriptor, so it cannot be copied: two owners would close it twice.
class Image {
 public:
  explicit Image(const std::string& path) : m_descriptor(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    struct stat status {};
    if (m_descriptor < 0 || fstat(m_descriptor, &status) != 0) {
      throw Unreadable("cannot read " + path + ": " + std::strerror(errno));
    }
    if (!S_ISREG(status.st_mode)) throw Unreadable(path + " is not an image file");
    // A last part shorter than a sector is not counted: 4100 bytes give 2 sectors.
    m_sectors = static_cast<uint64_t>(status.st_size) / kSector;
  }
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  ~Image() {
    if (m_descriptor >= 0) close(m_descriptor);
  }

  uint64_t Sectors() const { return m_sectors; }

  std::vector<uint8_t> Read(uint64_t sector, uint64_t length) const {
    // The sector is tested first so that the subtraction cannot wrap. In an image of 10 sectors, a
    // read at sector 9 may take at most 2048 bytes.
    if (sector >= m_sectors || length > (m_sectors - sector) * kSector) {
      throw Unreadable("a structure points beyond the image's end");
    }
    std::vector<uint8_t> bytes(length);
    size_t done = 0;
    // pread may deliver less than asked for, so the loop continues behind what has arrived; an
    // interrupted call is simply repeated.
    while (done < length) {
      const ssize_t got = pread(m_descriptor, bytes.data() + done, length - done,
                                static_cast<off_t>(sector * kSector + done));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) throw Unreadable(std::string("cannot read the image: ") + std::strerror(errno));
      done += static_cast<size_t>(got);
    }
    return bytes;
  }

 private:
  int m_descriptor;
  uint64_t m_sectors = 0;
};

// A descriptor whose tag checksum, CRC and location hold.
bool HasValidTag(const std::vector<uint8_t>& bytes, uint16_t identifier, uint32_t location) {
  // The size test comes first because the tag takes up 16 bytes. The location must match where the
  // descriptor was read: an absolute sector for anchors and volume descriptors, a block within the
  // partition for the file set and file entries.
  if (bytes.size() < 16 || Le16(bytes.data()) != identifier || Le32(&bytes[12]) != location) return false;
  uint8_t sum = 0;
  // Byte 4 holds the checksum itself and is left out of the sum, which is taken modulo 256.
  for (int i = 0; i < 16; ++i) sum = static_cast<uint8_t>(sum + (i == 4 ? 0 : bytes[i]));
  if (sum != bytes[4]) return false;
  const uint16_t crcLength = Le16(&bytes[10]);
  // The CRC length comes from the descriptor, so it is held to the bytes at hand before the CRC
  // runs over them: a 2048-byte sector allows at most 2032.
  if (16u + crcLength > bytes.size()) return false;
  boost::crc_optimal<16, 0x1021, 0, 0, false, false> crc;
  crc.process_bytes(bytes.data() + 16, crcLength);
  return crc.checksum() == Le16(&bytes[8]);
}

// The first word of a timestamp holds its type in the top 4 bits and the offset from UTC, in
// minutes, in the lower 12. Subtracting the offset gives UTC: 12:00 with offset 60 becomes 11:00.
time_t TimeOf(const uint8_t* stamp) {
  std::tm time{};
  time.tm_year = Le16(stamp + 2) - 1900;
  time.tm_mon = stamp[4] - 1;
  time.tm_mday = stamp[5];
  time.tm_hour = stamp[6];
  time.tm_min = stamp[7];
  time.tm_sec = stamp[8];
  int offset = Le16(stamp) & 0x0FFF;
  // The offset is a signed 12-bit number: 0xFC4 is 4036, less 4096 makes -60.
  if (offset & 0x800) offset -= 0x1000;
  // The offset -2047 stands for "not specified"; such a time is taken as UTC.
  const bool hasOffset = (Le16(stamp) >> 12) == 1 && offset != -2047;
  return timegm(&time) - (hasOffset ? offset * 60 : 0);
}

std::wstring NameOf(const uint8_t* identifier, size_t length) {
  std::wstring name;
  if (length == 0) return name;
  // The first byte tells the encoding: 8 for one byte per character, 16 for two bytes with the
  // high one first.
  if (identifier[0] == 8) {
    for (size_t i = 1; i < length; ++i) name.push_back(static_cast<wchar_t>(identifier[i]));
  } else if (identifier[0] == 16) {
    for (size_t i = 1; i + 1 < length; i += 2) {
      const uint32_t unit = uint32_t{identifier[i]} << 8 | identifier[i + 1];
      // A surrogate pair becomes one character, which relies on a wchar_t of 32 bits: D83D DE00
      // gives 0x1F600. A high surrogate with no unit after it is kept as it stands.
      if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < length) {
        const uint32_t low = uint32_t{identifier[i + 2]} << 8 | identifier[i + 3];
        name.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
        i += 2;
      } else {
        name.push_back(static_cast<wchar_t>(unit));
      }
    }
  } else {
    throw Unreadable("a file identifier has an unknown name encoding");
  }
  return name;
}

class SessionReader {
 public:
  SessionReader(const Image& image, EarlierSession& session) : m_image(image), m_session(session) {}

  void Read() {
    const uint32_t sequence = FindSequence();
    const uint64_t fileSet = ReadSequence(sequence);
    const std::vector<uint8_t> set = ReadBlock(fileSet);
    if (!HasValidTag(set, kFileSetTag, static_cast<uint32_t>(fileSet))) {
      throw Unreadable("the file set descriptor is damaged");
    }
    // The root folder's address starts at byte 400 of the file set with a length; its block number
    // follows at 404.
    ReadNode(Le32(&set[404]), m_session.root, 0);
  }

 private:
  // The last session's anchor lies in its last sector, or 256 sectors before it. The anchor at
  // sector 256 is not taken: an image whose end holds none may carry later sessions than the first
  // (one cut short, say), and a session built on the first would drop what they changed.
  uint32_t FindSequence() {
    const uint64_t last = m_image.Sectors();
    // In a small image the subtraction wraps to a huge number, which the test below skips: with
    // 100 sectors only sector 99 is tried.
    for (const uint64_t sector : {last - 1, last - 257}) {
      if (sector >= last) continue;
      const std::vector<uint8_t> anchor = m_image.Read(sector, kSector);
      if (HasValidTag(anchor, kAnchorTag, static_cast<uint32_t>(sector))) return Le32(&anchor[20]);
    }
    throw Unreadable("the image does not end with the anchor of a UDF session (not an image of this "
                     "program, or its last session was cut short)");
  }

  // The partition and the logical volume; answers the file set's block.
  uint64_t ReadSequence(uint32_t start) {
    bool partition = false;
    uint64_t fileSet = 0;
    bool volume = false;
    for (uint32_t sector = start; sector < start + kLongestSequence; ++sector) {
      const std::vector<uint8_t> descriptor = m_image.Read(sector, kSector);
      const uint16_t tag = Le16(descriptor.data());
      // The tag is checked against its own identifier, so this tests checksum, CRC and location.
      // Descriptors of kinds not used here must pass as well before they are ignored.
      if (!HasValidTag(descriptor, tag, sector)) throw Unreadable("a volume descriptor is damaged");
      if (tag == kTerminatingTag) break;
      if (tag == kPartitionTag) {
        // Block addresses are resolved against a single partition start, so a second partition
        // would make them ambiguous.
        if (partition) throw Unreadable("the volume has more than one partition");
        partition = true;
        m_session.partitionStart = Le32(&descriptor[188]);
      }
      if (tag == kLogicalVolumeTag) {
        volume = true;
        if (Le32(&descriptor[212]) != kSector) throw Unreadable("the volume's blocks are not 2048 bytes");
        // The domain identifier starts at byte 216; its suffix, 24 bytes in, opens with the
        // revision.
        m_session.revision = Le16(&descriptor[216 + 24]);
        // A d-string of 128 bytes whose last byte holds its used length.
        const size_t used = std::min<size_t>(descriptor[84 + 127], 127);
        m_session.volumeId = NameOf(&descriptor[84], used);
        fileSet = Le32(&descriptor[248 + 4]);
        if (Le32(&descriptor[268]) != 1) throw Unreadable("the volume has more than one partition map");
      }
    }
    if (!partition || !volume) throw Unreadable("the volume descriptors name no partition");
    return fileSet;
  }

  // Turns a block of the partition into an absolute sector: with the partition at 257, block 2 is
  // sector 259.
  std::vector<uint8_t> ReadBlock(uint64_t block) const {
    return m_image.Read(m_session.partitionStart + block, kSector);
  }

  // Fills the node from its file entry and, for a folder, comes back through ReadIdentifiers for
  // each child. The depth limit also ends a chain of folders that leads back to itself.
  void ReadNode(uint32_t block, RecordedNode& node, int depth) {
    if (depth > kDeepestFolder) throw Unreadable("the folders nest too deep");
    const std::vector<uint8_t> entry = ReadBlock(block);
    const uint16_t tag = Le16(entry.data());
    if ((tag != kFileEntryTag && tag != kExtendedFileEntryTag) || !HasValidTag(entry, tag, block)) {
      throw Unreadable("a file entry is damaged");
    }
    const bool extended = tag == kExtendedFileEntryTag;
    // The fixed part ends with two lengths of 4 bytes each, the extended attributes' and the
    // allocation descriptors', so both are found from its end.
    const size_t fixed = extended ? 216 : 176;
    const uint32_t attributes = Le32(&entry[fixed - 8]);
    const uint32_t descriptors = Le32(&entry[fixed - 4]);
    // Added in 64 bits so that large lengths cannot wrap; the slices taken below rely on this
    // bound.
    if (fixed + uint64_t{attributes} + descriptors > kSector) throw Unreadable("a file entry is damaged");
    node.entrySector = m_session.partitionStart + block;
    node.entry.assign(entry.begin(), entry.begin() + static_cast<long>(fixed + attributes + descriptors));
    node.folder = entry[16 + 11] == kDirectoryFileType;
    node.size = Le64(&entry[56]);
    // The extended entry has an additional 8-byte field before its times, which moves this one
    // from 84 to 92.
    node.modified = TimeOf(&entry[extended ? 92 : 84]);
    // ReadExtents looks at node.folder, so that must be set by now.
    const std::vector<uint8_t> data = ReadExtents(entry, fixed + attributes, descriptors, node);
    if (node.folder) ReadIdentifiers(data, node, depth);
  }

  // Notes the recorded extents; answers a folder's data.
  std::vector<uint8_t> ReadExtents(const std::vector<uint8_t>& entry, size_t at, uint32_t length,
                                   RecordedNode& node) {
    const unsigned form = Le16(&entry[16 + 18]) & 7;
    std::vector<uint8_t> data;
    // The data lies in the entry itself, in place of descriptors. A file then has no extents, but
    // its bytes are kept in node.entry.
    if (form == 3) {
      if (node.folder) data.assign(entry.begin() + static_cast<long>(at), entry.begin() + static_cast<long>(at + length));
      return data;
    }
    if (form > 1) throw Unreadable("a file entry has allocation descriptors of an unknown form");
    const size_t step = form == 0 ? 8 : 16;
    for (size_t offset = 0; offset + step <= length; offset += step) {
      const uint32_t word = Le32(&entry[at + offset]);
      // The top two bits are the extent's type, the other 30 its length: 0x40000800 is type 1 with
      // 2048 bytes. Only type 0 holds recorded data.
      const uint32_t extentLength = word & 0x3FFFFFFF;
      const unsigned type = word >> 30;
      if (extentLength == 0) break;
      if (type == 3) throw Unreadable("a file entry continues its descriptors elsewhere");
      if (type != 0) continue;
      const uint64_t sector = m_session.partitionStart + uint64_t{Le32(&entry[at + offset + 4])};
      node.extents.emplace_back(sector, extentLength);
      if (node.folder) {
        // Whole sectors are read but only the extent's bytes are kept: 3000 bytes take a read of
        // 4096. Padding left in would break the identifiers that continue in the next extent.
        const std::vector<uint8_t> part = m_image.Read(sector, (extentLength + kSector - 1) / kSector * kSector);
        data.insert(data.end(), part.begin(), part.begin() + extentLength);
      }
    }
    return data;
  }

  void ReadIdentifiers(const std::vector<uint8_t>& data, RecordedNode& folder, int depth) {
    size_t offset = 0;
    while (offset + 38 <= data.size()) {
      const uint8_t* identifier = &data[offset];
      if (Le16(identifier) != kIdentifierTag) throw Unreadable("a folder's identifiers are damaged");
      const uint8_t characteristics = identifier[18];
      const size_t nameLength = identifier[19];
      const size_t useLength = Le16(identifier + 36);
      // Each identifier is padded to a multiple of 4: a 5-byte name without implementation use
      // makes 43 bytes, so the next one starts 44 further on.
      const size_t total = (38 + useLength + nameLength + 3) / 4 * 4;
      if (offset + 38 + useLength + nameLength > data.size()) throw Unreadable("a folder's identifiers are damaged");
      // The parent entry points back up the tree; following it would recurse until the depth
      // limit.
      if (!(characteristics & (kDeletedIdentifier | kParentIdentifier))) {
        RecordedNode child;
        child.name = NameOf(identifier + 38 + useLength, nameLength);
        ReadNode(Le32(identifier + 24), child, depth + 1);
        folder.children.push_back(std::move(child));
      }
      offset += total;
    }
  }

  const Image& m_image;
  EarlierSession& m_session;
};

}  // namespace

// The caller must look at problem first: after a failure the session may be partly filled.
// Exceptions other than Unreadable, such as running out of memory, pass through.
EarlierSession ReadEarlierSession(const std::string& imagePath) {
  EarlierSession session;
  try {
    const Image image(imagePath);
    session.endSector = image.Sectors();
    SessionReader(image, session).Read();
  } catch (const Unreadable& problem) {
    session.problem = problem.what();
  }
  return session;
}
