#include "udf/settings/ParamDump.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "platform/CodePageConversion.h"
#include "portable/CBasicString.h"
#include "udf/settings/GeneratorParameters.h"
#include "udf/settings/ParameterRules.h"
#include "udfgen/CFileItem.h"
#include "udfgen/CFileSystemNameBuffer.h"
#include "vexaerr/GetTypeNameOfMedium.h"

namespace udf {

namespace {

constexpr size_t kLabelWidth = 24;
constexpr uint32_t kMediumNameCharacters = 256;

std::wstring Printed(const wchar_t* format, auto... values) {
  wchar_t text[64];
  std::swprintf(text, 64, format, values...);
  return text;
}

std::wstring PrepTimeText(const CPortableTime& time) {
  return Printed(L"%02d-%02d-%d %02d:%02d:%02d", time.GetMonth(), time.GetDay(), time.GetYear(),
                 time.GetHour(), time.GetMinute(), time.GetSecond());
}

std::wstring RevisionText(UdfRevision revision) {
  return Printed(L"%X.%02X", revision.GetValue() >> 8, revision.GetValue() & 0xFF);
}

std::wstring UnknownText(uint32_t value) { return L"Unknown (" + std::to_wstring(value) + L")"; }

std::wstring PartitionTypeText(uint32_t type) {
  switch (type) {
    case kPartitionPhysical:
      return L"Physical";
    case kPartitionSparable:
      return L"Sparable";
    case kPartitionVirtual:
      return L"Virtual";
    default:
      return UnknownText(type);
  }
}

std::wstring SpecialModeText(uint32_t mode) {
  static constexpr const wchar_t* kNames[] = {L"None",       L"DVDVideo",     L"DVDPlusVR",
                                              L"DVDMinusVR", L"BD_VIDEO",     L"BD_VIDEO_BDR_LOW",
                                              nullptr,       L"HDDVDVideoVR", L"PseudoOverWrite"};
  if (mode < std::size(kNames) && kNames[mode]) return kNames[mode];
  return UnknownText(mode);
}

std::wstring MultiSessionModeText(uint32_t mode) {
  switch (mode) {
    case kMultiSessionNone:
      return L"None";
    case kMultiSessionBegin:
      return L"Begin";
    case kMultiSessionContinue:
      return L"Continue";
    default:
      return UnknownText(mode);
  }
}

std::wstring DiscTypeText(uint32_t mask) {
  std::wstring text;
  for (uint32_t bit = 0; bit < 32; ++bit) {
    const uint32_t medium = uint32_t{1} << bit;
    if ((mask & medium) == 0) continue;
    wchar_t name[kMediumNameCharacters];
    GetTypeNameOfMedium(static_cast<DISC_MEDIA_TYPE>(medium), name, kMediumNameCharacters);
    if (!text.empty()) text += L'|';
    text += name;
  }
  return text;
}

std::wstring VolumeIdText(const CFileSystemNameBuffer* name) {
  if (!name || !name->GetData()) return std::wstring();
  if (name->IsBigEndianUnicode()) {
    const BigEndianUtf16Text units{name->GetData(), static_cast<int32_t>(name->GetLength() / 2)};
    return CBasicString<wchar_t>(platform::kCodePageSystem, units).GetString();
  }
  const auto* text = reinterpret_cast<const char*>(name->GetData());
  return CBasicString<wchar_t>(platform::kCodePageSystem, text,
                               static_cast<int32_t>(name->GetLength()))
      .GetString();
}

// A host item by its name, so that the report never shows an address.
std::wstring FileItemText(CFileItem* item) {
  if (!item) return L"none";
  const wchar_t* name = item->GetName();
  return L"\"" + std::wstring(name ? name : L"") + L"\"";
}

std::wstring FlagText(bool flag) { return flag ? L"1" : L"0"; }

std::wstring SignedText(int64_t value) { return std::to_wstring(static_cast<int32_t>(value)); }

void WriteLine(std::wostream& stream, const std::wstring& label, const std::wstring& value) {
  const size_t padding = label.size() < kLabelWidth ? kLabelWidth - label.size() : 0;
  stream << L" " << std::wstring(padding, L' ') << label << L": " << value << L'\n';
}

}  // namespace

std::wostream& ParamDump(std::wostream& stream, const GeneratorParameters& parameters) {
  const RevisionFields& fields = parameters.revisionFields;
  const uint32_t m = parameters.discTypeMask;
  stream << L"Tesker2 Parameters:" << L'\n' << L"=-=-=-=-=-=-=-=-=-=-" << L'\n';
  WriteLine(stream, L"PrepTime", PrepTimeText(parameters.preparationTime));
  WriteLine(stream, L"UDF Revision", RevisionText(fields.revision));
  WriteLine(stream, L"UDF Partition Type", PartitionTypeText(fields.partitionType));
  WriteLine(stream, L"UDF Special Mode", SpecialModeText(fields.specialMode));
  WriteLine(stream, L"Bytes per Sector", SignedText(parameters.bytesPerSector));
  WriteLine(stream, L"Session Start", SignedText(parameters.sessionStart.GetSector()));
  WriteLine(stream, L"Physical Partition Start",
            SignedText(parameters.physicalPartitionStart.GetSector()));
  WriteLine(stream, L"Total Capacity", SignedText(parameters.totalCapacity));
  WriteLine(stream, L"Multi Session Mode", MultiSessionModeText(parameters.multiSessionMode));
  WriteLine(stream, L"Disc Type", DiscTypeText(m));
  WriteLine(stream, L"OS Class", std::to_wstring(parameters.osClass));
  WriteLine(stream, L"Volume ID", VolumeIdText(parameters.volumeId));
  WriteLine(stream, L"Allow Unicode Labels", FlagText(parameters.allowUnicodeLabels));
  WriteLine(stream, L"Duplicate Meta Data", FlagText(parameters.duplicateMetaData));
  WriteLine(stream, L"MS Info File", FileItemText(parameters.msInfoFile));
  WriteLine(stream, L"VMS Rollback File", FileItemText(parameters.vmsRollbackFile));
  WriteLine(stream, L"Create ISO bridge", FlagText(parameters.createIsoBridge));
  WriteLine(stream, L"ECC Block Length", std::to_wstring(EccBlockLength(m)));
  WriteLine(stream, L"Sparing Packet Length",
            std::to_wstring(SparingPacketLength(m, fields.revision)));
  WriteLine(stream, L"Allocation Unit Size", std::to_wstring(AllocationUnitSize(m)));
  WriteLine(stream, L"Alignment Unit Size", std::to_wstring(AlignmentUnitSize(m)));
  WriteLine(stream, L"Make Writable",
            FlagText(MakeWritable(fields.partitionType, fields.specialMode, m)));
  WriteLine(stream, L"Access Type", AccessTypeName(GetAccessType(fields, m)));
  return stream;
}

}  // namespace udf
