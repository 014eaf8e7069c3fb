/*
 * Turns a name and the file entry it belongs to into the bytes of one file identifier descriptor.
 * GetSize and Write both combine GetBaseSize with GetEndOfBlockExtra, so the room planned and the
 * descriptor written rest on the same figures, provided the positions have not changed in between.
 * The length of a name is found by encoding it into a scratch descriptor with the same
 * SetFileIdentifier that Write reaches through BuildFileIdentifierDescriptor. The name is often
 * borrowed from the file entry, which must therefore outlive the identifier.
 */
#include "udf/model/CFSStructureFID.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "portable/TextConversion.h"
#include "udf/descriptors/AllocationDescriptors.h"
#include "udf/model/CFSStructureFE.h"
#include "udf/model/CTeskerError.h"
#include "udf/descriptors/CUDF_FileIdentifierDescriptor.h"
#include "udf/descriptors/DString.h"
#include "udf/descriptors/DescriptorTagRules.h"
#include "udf/descriptors/EntityIdentifier.h"
#include "udf/settings/HostCodeMaps.h"
#include "udf/model/IDataReceiver.h"
#include "udf/model/IPositionManager.h"
#include "udf/descriptors/NameBufferToBigEndianUtf16.h"
#include "udf/descriptors/NameBufferToWideString.h"
#include "udf/descriptors/NameRules.h"
#include "udf/model/StructureBlocks.h"
#include "vexaerr/CVexaErrorList.h"

namespace udf {

namespace {

constexpr const wchar_t* kSourceFile = L"CFSStructureFID";
// Fixed values given to CTeskerError as the place of the error. They tell the failing step apart:
// measuring the length, a missing name, the 16-bit form or the 8-bit form.
constexpr int32_t kLengthLine = 66;
constexpr int32_t kNoNameLine = 219;
constexpr int32_t kSixteenBitNameLine = 249;
constexpr int32_t kEightBitNameLine = 268;
constexpr int kOutOfMemory = -1;
constexpr const char* kNoFileEntry = "No file entry set at CFSStructureFID::GetSize()";

constexpr uint32_t kBigEndianUnicodeEncoding = 1;
constexpr uint32_t kNarrowEncoding = 0;
constexpr uint32_t kHeldNarrowEncoding = 2;
// The first byte of a recorded name: it tells a reader whether one or two bytes per character
// follow.
constexpr unsigned char kCompression8 = 8;
constexpr unsigned char kCompression16 = 16;
// Behind the compression identifier.
constexpr uint32_t kNameRoom = CUDF_FileIdentifierDescriptor::kMaxFileIdentifierLength - 1;
constexpr int64_t kTagSize = 16;
// A multiple of 4, so adding it to the rounded base size keeps the identifier's length a multiple
// of 4. It is also larger than any room below kTagSize, so it reaches past the end of the block.
constexpr int64_t kEndOfBlockImplementationUse = 32;

// Adds the error and answers its code, so that a caller can report and return in one statement.
int Refuse(int32_t line) {
  ERRAdd(CTeskerError(kSourceFile, line, kOutOfMemory));
  return kOutOfMemory;
}

// 41 becomes 44, and 44 stays 44.
int64_t RoundUpToFour(int64_t value) { return (value + 3) / 4 * 4; }

bool IsNarrow(uint32_t encoding) {
  return encoding == kNarrowEncoding || encoding == kHeldNarrowEncoding;
}

bool FitsEightBit(const std::wstring& text) {
  // The lower bound matters where wchar_t is signed: a negative value would pass the upper bound
  // alone.
  return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= 0 && c <= 0xFF; });
}

std::vector<unsigned char> EightBitIdentifier(const std::wstring& text) {
  // A longer name is cut: of 300 characters the first 254 are kept, which makes 255 bytes with the
  // compression identifier.
  const size_t count = std::min<size_t>(text.size(), kNameRoom);
  std::vector<unsigned char> identifier(count + 1);
  identifier[0] = kCompression8;
  std::transform(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(count), identifier.begin() + 1,
                 [](wchar_t c) { return static_cast<unsigned char>(c); });
  return identifier;
}

std::vector<unsigned char> SixteenBitIdentifier(const unsigned char* units, uint32_t count) {
  // Without units only the compression identifier is left. This also covers the data pointer of an
  // empty vector, which may be null.
  if (!units) return {kCompression16};
  // At most 127 units, 255 bytes in all. The count may come out lower, so that a surrogate pair is
  // not split at the cut.
  const uint32_t kept = CountFittingUtf16Units(units, count, kNameRoom / 2);
  std::vector<unsigned char> identifier(1 + 2 * size_t{kept});
  identifier[0] = kCompression16;
  std::copy_n(units, 2 * size_t{kept}, identifier.begin() + 1);
  return identifier;
}

// A 16-bit name is taken unit by unit; a trailing odd byte is no character and is left out.
std::vector<unsigned char> IdentifierOfSixteenBitName(const CFileSystemNameBuffer& name) {
  const unsigned char* bytes = name.GetData();
  const uint32_t units = bytes ? name.GetLength() / 2 : 0;
  // The flag is fixed at true, so the special mode has no say in the form of a 16-bit name.
  if (!NameFitsEightBit(&name, true)) return SixteenBitIdentifier(bytes, units);
  std::wstring text;
  // The units are big-endian, so the second byte is the low one: 00 41 gives the character 0x41.
  // The high byte can be dropped because the name was found to fit 8 bits.
  for (uint32_t i = 0; i < units; ++i) text.push_back(bytes[2 * i + 1]);
  return EightBitIdentifier(text);
}

// An 8-bit name is decoded first, so that a character beyond 8 bits is recorded as itself in the
// 16-bit form rather than as the bytes that encode it.
std::vector<unsigned char> IdentifierOfNarrowName(const CFileSystemNameBuffer& name,
                                                  uint32_t specialModeHostCode) {
  const std::wstring text = DecodeNarrowName(name);
  // Both tests are needed: the first brings in the mode's rule for 8-bit names, the second looks
  // at the decoded characters. U+00E9 passes the second, while U+20AC sends the name to the 16-bit
  // form.
  if (NameFitsEightBit(&name, specialModeHostCode != 0) && FitsEightBit(text)) {
    return EightBitIdentifier(text);
  }
  const std::vector<unsigned char> units = WideToBigEndianUtf16(text);
  // The units are counted after the conversion, not taken from the text's length, because a
  // character beyond 16 bits becomes two units where wchar_t has 32 bits.
  return SixteenBitIdentifier(units.data(), static_cast<uint32_t>(units.size() / 2));
}

std::vector<unsigned char> IdentifierOf(const CFileSystemNameBuffer& name,
                                        uint32_t specialModeHostCode) {
  const uint32_t encoding = name.GetEncoding();
  if (encoding == kBigEndianUnicodeEncoding) return IdentifierOfSixteenBitName(name);
  if (IsNarrow(encoding)) return IdentifierOfNarrowName(name, specialModeHostCode);
  // Any other encoding holds no text to record.
  return {NameFitsEightBit(&name, specialModeHostCode != 0) ? kCompression8 : kCompression16};
}

std::vector<unsigned char> ImplementationUse(uint32_t length, uint8_t osClass) {
  std::vector<unsigned char> bytes(length, 0);
  // The identifier is copied only when it fits whole. A shorter length stays all zeros, a longer
  // one has zeros behind the identifier, and 0 gives an empty vector.
  if (length >= sizeof(EntityIdentifierRecord)) {
    const EntityIdentifierRecord identifier = MakeImplementationIdentifier(osClass);
    const auto* identifierBytes = reinterpret_cast<const unsigned char*>(&identifier);
    std::copy_n(identifierBytes, sizeof identifier, bytes.begin());
  }
  return bytes;
}

// Whether a copy of name would hold what copy holds: the bytes and their encoding.
bool CopyHoldsName(const CCloneFileSystemNameBuffer& copy, const CFileSystemNameBuffer& name) {
  const unsigned char* data = name.GetData();
  // A name without data counts as empty, whatever length it claims.
  const uint32_t length = data ? name.GetLength() : 0;
  if (copy.GetEncoding() != name.GetEncoding() || copy.GetLength() != length) return false;
  // Two empty names are equal without a look at the bytes, which keeps a null data pointer out of
  // the comparison.
  return length == 0 || std::equal(data, data + length, copy.GetData());
}

// The entry's own copy when it holds the same name, or null.
const CFileSystemNameBuffer* SharedName(const FileIdentifierEntry& entry,
                                        const CFileSystemNameBuffer* name) {
  // An entry can be set and still have no file entry to answer; the identifier then keeps a copy
  // of its own.
  const CFSStructureFE* fileEntry = entry ? entry.GetFileEntry() : nullptr;
  if (!fileEntry || !name) return nullptr;
  const CCloneFileSystemNameBuffer& entryName = fileEntry->GetNameBuffer();
  return CopyHoldsName(entryName, *name) ? &entryName : nullptr;
}

}  // namespace

// Members are initialised in the order of their declaration, m_entry before m_name. SharedName is
// given m_entry because the parameter has been moved from by then; declaring m_name first would
// let it read an entry not yet constructed.
CFSStructureFID::CFSStructureFID(FileIdentifierEntry entry,
                                 const CFileSystemNameBuffer* name,
                                 IPartition* partition,
                                 const RevisionFields* revisionFields, uint8_t characteristics,
                                 uint8_t osClass)
    : CFSStructurePartitionMember(partition),
      m_entry(std::move(entry)),
      m_name(SharedName(m_entry, name)),
      m_revisionFields(revisionFields),
      m_characteristics(characteristics),
      m_osClass(osClass) {
  // SharedName answers null for a missing file entry, a null name or a name that differs. From
  // here on m_name is set, and m_ownsName tells whether the destructor has to delete it.
  if (!m_name) {
    m_name = new const CCloneFileSystemNameBuffer(name);
    m_ownsName = true;
  }
  if (m_entry) m_entry.AddLink();
}

CFSStructureFID::~CFSStructureFID() {
  // A shared name is a member of the file entry and must not be deleted here.
  if (m_ownsName) delete m_name;
}

std::wstring CFSStructureFID::GetName() const {
  return NameBufferToWideString(L"FID: ", m_name);
}

int64_t CFSStructureFID::GetSize(const IPositionManager& pm, int64_t blockSize) const {
  if (!m_entry) throw std::runtime_error(kNoFileEntry);
  // The first part depends on the name alone, the second on where the identifier lies, so the
  // answer can change by 32 bytes when the layout moves it.
  const int64_t base = GetBaseSize();
  return base + GetEndOfBlockExtra(pm, blockSize, base);
}

bool CFSStructureFID::Write(const IPositionManager& pm, IDataReceiver& receiver,
                            int64_t blockSize) {
  if (!m_entry) return false;
  CUDF_FileIdentifierDescriptor descriptor(GetTagSerialFlag(m_revisionFields->specialMode));
  FileIdentifierContent content;
  content.name = m_name;
  content.characteristics = m_characteristics;
  content.osClass = m_osClass;
  // Both addresses are looked up only now, since the entry and this identifier may move until the
  // layout is final.
  m_entry.GetLocation(content.entryAddress, pm, blockSize);
  content.entryUniqueId = m_entry.GetUniqueId();
  GetStructureBlockAddress(content.ownAddress, *this, pm, blockSize);
  // Worked out afresh from the current position. If that differs from the one GetSize last saw,
  // the descriptor's length may no longer match the room planned for it.
  content.implementationUseLength =
      static_cast<uint32_t>(GetEndOfBlockExtra(pm, blockSize, GetBaseSize()));
  if (!BuildFileIdentifierDescriptor(descriptor, *m_revisionFields, content, blockSize)) {
    return false;
  }
  std::vector<unsigned char> bytes(descriptor.GetSize());
  descriptor.WriteTo(bytes.data());
  return receiver.Receive(bytes.data(), static_cast<int64_t>(bytes.size()));
}

int CFSStructureFID::SetFileIdentifier(CUDF_FileIdentifierDescriptor& descriptor,
                                       const CFileSystemNameBuffer* name,
                                       uint32_t specialModeHostCode) {
  // Cleared first, so that a refusal does not leave an earlier name in the descriptor.
  descriptor.SetFileIdentifier({});
  if (!name) return Refuse(kNoNameLine);
  // Chosen before the try block, so that a refused identifier and a lack of memory are reported
  // under the same form.
  const int32_t failureLine =
      NameFitsEightBit(name, specialModeHostCode != 0) ? kEightBitNameLine : kSixteenBitNameLine;
  try {
    if (!descriptor.SetFileIdentifier(IdentifierOf(*name, specialModeHostCode))) {
      return Refuse(failureLine);
    }
  } catch (const std::bad_alloc&) {
    return Refuse(failureLine);
  }
  return 0;
}

bool CFSStructureFID::BuildFileIdentifierDescriptor(CUDF_FileIdentifierDescriptor& descriptor,
                                                    const RevisionFields& revisionFields,
                                                    const FileIdentifierContent& content,
                                                    int64_t blockSize) {
  descriptor.SetVersion(GetDescriptorVersion(revisionFields.revision));
  descriptor.SetFileCharacteristics(content.characteristics);
  // The parent bit wins over a given name: characteristics of 10, directory and parent, record
  // length 0.
  if (!content.name || (content.characteristics & kParent)) {
    descriptor.SetFileIdentifier({});
  } else if (SetFileIdentifier(descriptor, content.name,
                               SpecialModeToHostCode(revisionFields.specialMode)) != 0) {
    return false;
  }
  // The file entry takes one block, so the block size is the length of its extent.
  LongAllocationDescriptorRecord icb = MakeLongAllocationDescriptor(
      static_cast<uint32_t>(blockSize), kExtentRecordedAndAllocated, content.entryAddress);
  // Revision 1.02 leaves the id out. In the others only its low 32 bits fit the field.
  if (revisionFields.revision != kUdf102) {
    icb.implementationUseUniqueId = static_cast<uint32_t>(content.entryUniqueId);
  }
  descriptor.SetIcb(icb);
  descriptor.SetTagLocation(static_cast<uint32_t>(content.ownAddress.GetBlock()));
  if (!descriptor.SetImplementationUse(
          ImplementationUse(content.implementationUseLength, content.osClass))) {
    // SetFileIdentifier adds its own error when it fails; this failure has to be reported here.
    Refuse(__LINE__);
    return false;
  }
  descriptor.Update();
  return true;
}

int CFSStructureFID::GetFileIdentifierLength(const CFileSystemNameBuffer* name,
                                             uint32_t specialMode, uint8_t characteristics) {
  if (characteristics & kParent) return 0;
  // Only the length is read from this descriptor, so its tag serial number does not matter.
  CUDF_FileIdentifierDescriptor scratch(0);
  // A name of 10 characters gives 11 bytes in the 8-bit form and 21 in the 16-bit form.
  const int result = SetFileIdentifier(scratch, name, SpecialModeToHostCode(specialMode));
  if (result != 0) {
    // Comes on top of the error SetFileIdentifier has already added, so one failed name leaves two
    // errors.
    ERRAdd(CTeskerError(kSourceFile, kLengthLine, result));
    return result;
  }
  return static_cast<int>(scratch.GetLengthOfFileIdentifier());
}

int64_t CFSStructureFID::GetBaseSize() const {
  // The name and its form never change, and every layout pass asks for every identifier's size.
  if (m_baseSize >= 0) return m_baseSize;
  const int length =
      GetFileIdentifierLength(m_name, m_revisionFields->specialMode, m_characteristics);
  // A name that cannot be stored fails the write; until then it takes no room. Its error is
  // reported at every ask, as it would be without the remembered size.
  const int64_t size = RoundUpToFour(CUDF_FileIdentifierDescriptor::kFixedSize + std::max(length, 0));
  // The name adds at most 255 bytes to the fixed part, so 32 bits are ample. With a fixed part of
  // 38 bytes, an identifier of 11 bytes gives 49, remembered as 52.
  if (length >= 0) m_baseSize = static_cast<int32_t>(size);
  return size;
}

int64_t CFSStructureFID::GetEndOfBlockExtra(const IPositionManager& pm, int64_t blockSize,
                                            int64_t baseSize) const {
  // With blocks of 2048 bytes, a base size of 44 at position 1992 ends at 2036 and leaves 12
  // bytes, too few for a tag; the added 32 move the end to 2068, which is 20 bytes into the next
  // block. An identifier that ends exactly on a block boundary has a whole block of room and does
  // not grow, nor does one that leaves exactly 16 bytes.
  const int64_t room = blockSize - (pm.GetPosition(this) + baseSize) % blockSize;
  return room < kTagSize ? kEndOfBlockImplementationUse : 0;
}

// Every file has one of these, drawn from a pool in steps of 8 bytes: 8 bytes more are 8 MB
// more at a million files.
static_assert(sizeof(CFSStructureFID) <= 56);

}  // namespace udf
